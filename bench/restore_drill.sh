#!/usr/bin/env bash
# Usage: bench/restore_drill.sh [DATABASE]     (default zorovere_bench; libpq environment: PGHOST, PGPORT,
#        PGUSER of a cluster that run.sh kept, BENCH_KEEP=1 bench/run.sh 10)
# The restore drill and the standby at the size of the generated years, on the kept cluster itself (it
# posts a few hundred receipts into DATABASE, and leaves archiving off again at the end):
#   1. WAL archiving into a pgBackRest repository (scripts/db-backup setup, a restart, check), a full backup
#      verified as it is taken (scripts/db-backup base), timed, with its size;
#   2. receipts posted, every table noted, the time noted, more receipts posted, every table noted again,
#      a logical dump, timed, with its size;
#   3. a point-in-time restore to the noted time into a new server (scripts/db-restore pitr --start), timed;
#      scripts/db-verify on it, timed; every document, line, ledger row and summary equals those at the time;
#   4. the dump restored into a new server (scripts/db-restore dump), timed, verified, and every table equal
#      to the end of step 2;
#   5. a streaming standby (scripts/db-standby create), timed; then receipts of ten lines posted by 10
#      sessions for DRILL_SECONDS (default 60) at DRILL_RATE documents a second (default 5) and as fast as
#      they go, sampling the standby's lag every second (replay_lag of pg_stat_replication and the bytes
#      not yet replayed): the largest of each, and how long the standby takes to catch up once the load ends.
# Prints one table of figures, and exits 1 when a restored database differs in any table or db-verify finds
# a difference. Everything it starts (servers in /tmp, the backup folder) goes at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/pg-lib.sh"
source "$top/tests/ops/drill.sh"
db=${1:-zorovere_bench}
seconds=${DRILL_SECONDS:-60}
rate=${DRILL_RATE:-5}
export PGHOST=${PGHOST:-127.0.0.1} PGUSER=${PGUSER:-postgres}
: "${PGPORT:?set PGPORT to the port of the kept bench cluster}"
primary_port=$PGPORT
psql_p() { psql -X -qAt -v ON_ERROR_STOP=1 -p "$primary_port" "$@"; }

work=$(mktemp -d /tmp/zorovere-bench-drill.XXXXXX)
chmod 755 "$work"
backups="$work/backup"
conf="$work/pgbackrest.conf"
differences=0
data=$(psql_p -d postgres -c "show data_directory")
cleanup() {
    for d in "$work"/data-*; do [[ -d "$d" ]] && pg_stop "$d"; done
    psql_p -d postgres -c "select pg_drop_replication_slot(slot_name) from pg_replication_slots
                           where slot_name = 'drill'" >/dev/null 2>&1 || true
    psql_p -d postgres -c "alter system reset archive_mode" -c "alter system reset archive_command" \
        -c "alter system reset archive_timeout" >/dev/null 2>&1 || true
    pg_as_owner "$PG_BIN/pg_ctl" -D "$data" -m fast -w -t 300 restart >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

figures=()
figure() { figures+=("$1|$2"); echo "drill: $1: $2"; }
elapsed() { # elapsed COMMAND...: runs it, prints its seconds
    local start=$SECONDS
    "$@" >"$work/last.log" 2>&1 || { cat "$work/last.log" >&2; return 1; }
    echo $((SECONDS - start))
}
same() { # same WHAT EXPECTED ACTUAL: a figure "equal", or the tables that differ (and the drill fails)
    if [[ "$2" == "$3" ]]; then
        figure "$1" "equal"
    else
        differences=$((differences + 1))
        figure "$1" "DIFFER: $(diff <(echo "$2") <(echo "$3") | grep '^[<>]' | cut -d' ' -f1-3 | tr '\n' ';')"
    fi
}
figure "database size" "$(psql_p -d postgres -c "select pg_size_pretty(pg_database_size('$db'))")"
figure "ledger rows" "$(psql_p -d "$db" -c "select count(*) from orvena_db3.kartu_stok")"

# The stock rows the receipts take their items from (as bench/mixed_day.sh does) and one receipt of ten lines.
psql_p -d "$db" -v hari="$(date +%F)" <<'SQL'
set client_min_messages = warning;
create schema if not exists bench;
drop table if exists bench.drill_stok;
create table bench.drill_stok as
select row_number() over (order by s.kd_item, s.kd_warna, s.kd_sub_lokasi)::integer as n, s.*
from (select s.kd_item, s.nama_item, s.kd_warna, s.kd_sub_lokasi, s.rasio, s.kd_satuan
      from orvena_db3.flist_stok_keluar(:'hari', '30', '30', '', '') s
      where s.qty2 >= 20 and s.qty > 0
      order by s.kd_item, s.kd_warna, s.kd_sub_lokasi
      limit 100) s;
SQL
nstok=$(psql_p -d "$db" -c "select count(*) from bench.drill_stok")
[[ $nstok -gt 0 ]] || { echo "no warehouse stock row to receive onto" >&2; exit 1; }
cat >"$work/receipt.pgbench" <<'SQL'
insert into orvena_db3.bukti4 (kd_transaksi, tgl, no_bukti, shift, grup, kd_div, status, ispost)
values ('882', localtimestamp(0), 'DRILL', '0', 'E', '220', 'IN', '0')
returning ibukti \gset
\set r random(1, :nstok)
insert into orvena_db3.bukti_detail4 (ibukti, kd_item, keterangan, rasio, kd_satuan, no_batch, kd_warna, qty1, qty6,
                                      kd_sub_lokasi)
select :ibukti::integer, s.kd_item, s.nama_item, s.rasio, s.kd_satuan, '-', s.kd_warna, 10 * s.rasio, 10,
       s.kd_sub_lokasi
from bench.drill_stok s where s.n between :r::integer and :r::integer + 9;
update orvena_db3.bukti4 set ispost = '1' where ibukti = :ibukti::integer;
SQL
receipts() { # receipts N: N receipts, one session
    "$PG_BIN/pgbench" -n -M extended -c 1 -t "$1" -D nstok="$nstok" -f "$work/receipt.pgbench" \
        -p "$primary_port" "$db" >/dev/null
}

# 1. Archiving and the base backup.
"$top/scripts/db-backup" --config "$conf" setup --dir "$backups" --data "$data" --port "$primary_port" >/dev/null
pg_as_owner "$PG_BIN/pg_ctl" -D "$data" -m fast -w -t 300 restart >/dev/null
"$top/scripts/db-backup" --config "$conf" check >/dev/null
t=$(elapsed "$top/scripts/db-backup" --config "$conf" base)
figure "full backup and verify (pgBackRest, gzip -1)" "$t s, $(du -sh "$backups/backup" | cut -f1)"

# 2. Postings on both sides of a point, and the dump.
receipts 100
before=$(fingerprint "$primary_port" "$db")
point=$(psql_p -d postgres -c "select clock_timestamp()")
sleep 1.2
receipts 100
after=$(fingerprint "$primary_port" "$db")
t=$(elapsed "$top/scripts/db-backup" --config "$conf" dump "$db")
figure "logical dump (pg_dump -Fc, globals)" "$t s, $(du -sh "$backups/dump" | cut -f1)"
"$top/scripts/db-backup" --config "$conf" switch-wal >/dev/null
figure "archived WAL since the base backup" "$(du -sh "$backups/archive" | cut -f1)"

# 3. Point in time.
port_b=$(pg_free_port)
t=$(elapsed "$top/scripts/db-restore" --config "$conf" pitr --data "$work/data-pitr" --time "$point" --start "$port_b")
figure "point-in-time restore (verify, restore, replay, promote)" "$t s"
t=$(elapsed env PGPORT="$port_b" "$top/scripts/db-verify" "$db") || differences=$((differences + 1))
figure "db-verify of the restored database" "${t:-FAILED} s"
same "every table at the point" "$before" "$(fingerprint "$port_b" "$db")"
pg_stop "$work/data-pitr"

# 4. The dump into a new server.
pg_init "$work/data-dump"
port_c=$(pg_free_port)
pg_start "$work/data-dump" "$port_c" -c maintenance_work_mem=512MB
t=$(elapsed env PGPORT="$port_c" "$top/scripts/db-restore" dump --file "$(ls "$backups"/dump/*-"$db".dump)")
figure "restore of the dump (pg_restore, analyze)" "$t s"
t=$(elapsed env PGPORT="$port_c" "$top/scripts/db-verify" "$db") || differences=$((differences + 1))
figure "db-verify of the dump" "${t:-FAILED} s"
same "every table in the dump" "$after" "$(fingerprint "$port_c" "$db")"
pg_stop "$work/data-dump"

# 5. The standby and its lag under postings.
port_s=$(pg_free_port)
t=$(elapsed "$top/scripts/db-standby" create --data "$work/data-standby" --slot drill \
    --primary "host=127.0.0.1 port=$primary_port user=postgres" --start "$port_s")
figure "standby made (pg_basebackup, start, streaming)" "$t s"
lag_under() { # lag_under LABEL [pgbench rate args]: load for $seconds, sampling the lag
    local label=$1
    shift
    "$PG_BIN/pgbench" -n -M extended -c 10 -j 4 -T "$seconds" "$@" -D nstok="$nstok" -f "$work/receipt.pgbench" \
        -p "$primary_port" "$db" >"$work/load.log" 2>&1 &
    local load=$! max_ms=0 max_bytes=0 ms bytes
    while kill -0 "$load" 2>/dev/null; do
        read -r ms bytes < <(psql_p -d postgres -F ' ' -c "select coalesce(round(extract(epoch from replay_lag) * 1000), 0),
            pg_wal_lsn_diff(pg_current_wal_lsn(), replay_lsn) from pg_stat_replication limit 1") || true
        ((${ms:-0} > max_ms)) && max_ms=${ms:-0}
        ((${bytes:-0} > max_bytes)) && max_bytes=${bytes:-0}
        sleep 1
    done
    wait "$load" || { cat "$work/load.log" >&2; return 1; }
    local lsn start=$SECONDS
    lsn=$(psql_p -d postgres -c "select pg_current_wal_lsn()")
    until [[ "$(psql -X -qAt -p "$port_s" -d postgres -c "select pg_last_wal_replay_lsn() >= '$lsn'")" == "t" ]]; do
        ((SECONDS - start < 900)) || { echo "the standby did not catch up in 15 minutes" >&2; return 1; }
        sleep 0.1
    done
    local tps
    tps=$(sed -n 's/^tps = \([0-9.]*\) .*/\1/p' "$work/load.log")
    figure "standby lag, $label ($tps documents/s)" \
        "replay lag at most $max_ms ms, $((max_bytes / 1024)) kB behind at most, caught up $((SECONDS - start)) s after"
}
lag_under "10 sessions paced at $rate receipts/s" -R "$rate"
lag_under "10 sessions unpaced"

echo
echo "| Step | Figure |"
echo "|---|---|"
for f in "${figures[@]}"; do echo "| ${f%%|*} | ${f#*|} |"; done
echo
if ((differences > 0)); then
    echo "restore drill: $differences difference(s)" >&2
    exit 1
fi
