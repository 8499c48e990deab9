#!/usr/bin/env bash
# The failover drill, under pg_auto_failover (scripts/db-ha): a monitor, a primary with the demo department
# and a synchronous standby, all on loopback. Four clerks post receipts through the connection string the
# monitor gives; each notes the number it was given once its posting was acknowledged. Then the primary's
# machine is lost (its pg_autoctl and PostgreSQL killed with SIGKILL): the monitor promotes the standby on
# its own, the clerks go on posting on it, and nothing acknowledged is lost or numbered twice. The old
# primary, started again, does not take writes: it rejoins as the new primary's standby and holds the same
# documents. Starts its own servers on free ports (as root, they run as the postgres user).
set -euo pipefail
top=${ZOROVERE_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
source "$top/scripts/pg-lib.sh"
source "$top/tests/ops/drill.sh"
export PATH="$PG_BIN:$PATH"
unset PGDATABASE PGSERVICE PGPASSWORD

work=$(mktemp -d /tmp/zorovere-failover.XXXXXX)
chmod 755 "$work"
mkdir -p "$work/config" "$work/share" "$work/run"
[[ $(id -u) -eq 0 ]] && chown postgres "$work" "$work/config" "$work/share" "$work/run"
# pg_autoctl keeps its configuration and state under these; the drill's stay in its folder.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share XDG_RUNTIME_DIR=$work/run
loops=()
cleanup() {
    for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
    for d in n1 n2 monitor; do
        [[ -d "$work/$d" ]] && "$top/scripts/db-ha" stop --data "$work/$d" >/dev/null 2>&1 || true
        pg_stop "$work/$d"
    done
    [[ -n "${DRILL_KEEP:-}" ]] || rm -rf "$work"
}
trap cleanup EXIT INT TERM
ha() { "$top/scripts/db-ha" "$@"; }
reachable() { # reachable PORT: waits until the server on PORT answers (at most 60 s)
    for ((i = 0; i < 300; i++)); do
        psql -X -qAt -h 127.0.0.1 -p "$1" -U postgres -d postgres -c "select 1" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    echo "the server on port $1 does not answer" >&2
    return 1
}
small() { # a small server: the drill's three share a machine with the other tests
    pg_as_owner tee -a "$1/postgresql.conf" >/dev/null <<'CONF'
shared_buffers = '128MB'
effective_cache_size = '1GB'
maintenance_work_mem = '64MB'
work_mem = '4MB'
CONF
}

port_m=$(pg_free_port)
port_1=$(pg_free_port)
port_2=$(pg_free_port)
while [[ $port_2 == "$port_1" || $port_2 == "$port_m" ]]; do port_2=$(pg_free_port); done

# The monitor. Its health checks are tightened for the drill (a node is given up after 8 s, not 20 s).
mkdir -p "$work/monitor" && chown postgres "$work/monitor" 2>/dev/null || true
chmod 700 "$work/monitor"
pg_as_owner "$PG_BIN/initdb" -D "$work/monitor" -U postgres -A trust -E UTF8 --locale=C.UTF-8 --data-checksums >/dev/null
small "$work/monitor"
pg_as_owner tee -a "$work/monitor/postgresql.conf" >/dev/null <<'CONF'
pgautofailover.health_check_period = 1000
pgautofailover.health_check_timeout = 2000
pgautofailover.health_check_max_retries = 2
pgautofailover.health_check_retry_delay = 1000
pgautofailover.node_considered_unhealthy_timeout = 8000
pgautofailover.primary_demote_timeout = 8000
CONF
ha monitor --data "$work/monitor" --port "$port_m" --hostname 127.0.0.1 --auth trust --ssl --no-ssl >"$work/create.log" 2>&1
ha run --data "$work/monitor"
monitor=
for ((i = 0; i < 100; i++)); do
    monitor=$(ha uri --data "$work/monitor" 2>/dev/null | sed -n 's/^ *monitor | *monitor | *//p' || true)
    [[ -n "$monitor" ]] && psql -X -qAt -d "$monitor" -c "select 1" >/dev/null 2>&1 && break
    sleep 0.2
done
echo "monitor: $monitor"

# The primary, then the department on it, then the standby, which copies it.
pg_init "$work/n1"
small "$work/n1"
ha node --data "$work/n1" --port "$port_1" --hostname 127.0.0.1 --name n1 --monitor "$monitor" --dbname zorovere \
    --auth trust --ssl --no-ssl >>"$work/create.log" 2>&1
ha run --data "$work/n1"
ha wait --data "$work/monitor" --state "n1:single" --seconds 120
reachable "$port_1"
PGHOST=127.0.0.1 PGPORT=$port_1 PGUSER=postgres "$top/scripts/db-install" zorovere --demo >/dev/null
# (The standby's copy starts at a checkpoint of the primary; one asked for now spares the wait for the next.)
(while sleep 2; do psql -X -qAt -h 127.0.0.1 -U postgres -p "$port_1" -d postgres -c checkpoint >/dev/null 2>&1; done) &
hurry=$!
ha node --data "$work/n2" --port "$port_2" --hostname 127.0.0.1 --name n2 --monitor "$monitor" --dbname zorovere \
    --auth trust --ssl --no-ssl >>"$work/create.log" 2>&1
kill "$hurry" 2>/dev/null || true
ha run --data "$work/n2"
ha wait --data "$work/monitor" --state "n1:primary n2:secondary" --seconds 180
reachable "$port_2"
ha state --data "$work/monitor"

export PGHOST=127.0.0.1 PGUSER=postgres PGPORT=$port_1
check "data checksums on the primary" "on" "$(psql -X -qAt -d postgres -c 'show data_checksums')"
check "data checksums on the standby" "on" "$(psql -X -qAt -p "$port_2" -d postgres -c 'show data_checksums')"
check "a posting waits for the standby" "1" \
    "$(psql -X -qAt -d postgres -c "select count(*) from pg_stat_replication where sync_state in ('sync', 'quorum')")"

# The clients' connection string is the one the monitor gives.
uri=$(ha uri --data "$work/monitor" | sed -n 's/^ *formation | *default | *//p')
echo "clients: $uri"
check "the string names both servers and asks for the one that takes writes" "1" \
    "$(grep -cE "^postgres://127.0.0.1:($port_1,127.0.0.1:$port_2|$port_2,127.0.0.1:$port_1)/zorovere\?target_session_attrs=read-write" <<<"$uri")"

# Four clerks post; each acknowledged posting is noted with its quantity, which is unique to it.
clerk() { # clerk N: posts until $work/stop exists
    local n=$1 i=0 out
    while [[ ! -e "$work/stop" ]]; do
        i=$((i + 1))
        local kg="$n$(printf %05d "$i").5"
        if out=$(PGUSER=operator PGPASSWORD=operator PGCONNECT_TIMEOUT=3 psql -X -q -v ON_ERROR_STOP=1 -At \
            -d "$uri" 2>>"$work/clerk$n.err" <<SQL
begin;
insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div) values ('882', localtimestamp(0), '1', 'A', '310')
    returning ibukti \gset
insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, kd_sub_lokasi, qty1, qty6)
    values (:ibukti, '30.14601', 'E05', '30-00000', $kg, 1);
update orvena_db3.bukti4 set ispost = '1' where ibukti = :ibukti returning no_nota;
commit;
SQL
        ); then
            echo "$out $kg" >>"$work/acked$n"
        else
            sleep 0.2
        fi
    done
}
for n in 1 2 3 4; do
    clerk "$n" &
    loops+=($!)
done
sleep 8

# The primary's machine is lost: its keeper and its server, at once.
tree() { # tree PID: the process and all its descendants
    local c
    echo "$1"
    for c in $(pgrep -P "$1"); do tree "$c"; done
}
server=$(pg_as_owner head -1 "$work/n1/postmaster.pid")
victims=$(for p in $(pgrep -f "pg_autoctl run --pgdata $work/n1\$") "$server"; do tree "$p"; done | sort -u)
lost=$(date +%s.%N)
kill -STOP $victims 2>/dev/null || true
kill -KILL $victims 2>/dev/null || true
echo "primary lost: $(wc -w <<<"$victims") processes killed"
ha wait --data "$work/monitor" --state "n2:wait_primary" --seconds 120
promoted=$(date +%s.%N)
echo "standby promoted $(awk -v a="$lost" -v b="$promoted" 'BEGIN { printf "%.1f", b - a }') s after the loss"
before_restart=$(cat "$work"/acked* | wc -l)
sleep 5
check "the clerks post on the new primary" "yes" "$([[ $(cat "$work"/acked* | wc -l) -gt $before_restart ]] && echo yes || echo no)"

# The old primary's machine comes back: its keeper asks the monitor before taking writes, and rejoins.
pg_stop "$work/n1"
ha run --data "$work/n1"
ha wait --data "$work/monitor" --state "n1:secondary n2:primary" --seconds 180
sleep 3
touch "$work/stop"
for pid in "${loops[@]}"; do wait "$pid" || true; done
loops=()

check "the old primary is a standby now" "t" "$(psql -X -qAt -p "$port_1" -d postgres -c 'select pg_is_in_recovery()')"
check "the old primary refuses a posting" "1" \
    "$(PGPORT=$port_1 receipt 1 1 2>&1 | grep -c 'read-only transaction')"

# Nothing acknowledged is lost, and no number is given twice.
cat "$work"/acked* | sort >"$work/acked"
acked=$(wc -l <"$work/acked")
echo "acknowledged postings: $acked"
[[ $acked -gt 20 ]] || failures=$((failures + 1))
psql -X -qAt -p "$port_2" -d zorovere -F ' ' -c "select b.no_nota, trim_scale(d.qty1) from orvena_db3.bukti4 b
    join orvena_db3.bukti_detail4 d using (ibukti) where b.kd_transaksi = '882' and b.ispost = '1'" | sort >"$work/held"
check "acknowledged postings missing on the new primary" "0" "$(comm -23 "$work/acked" "$work/held" | wc -l)"
check "numbers given twice" "0" \
    "$(psql -X -qAt -p "$port_2" -d zorovere -c "select count(*) - count(distinct no_nota) from orvena_db3.bukti4")"
PGPORT=$port_2 "$top/scripts/db-verify" zorovere || failures=$((failures + 1))
lsn=$(psql -X -qAt -p "$port_2" -d postgres -c "select pg_current_wal_lsn()")
for ((i = 0; i < 300; i++)); do
    [[ "$(psql -X -qAt -p "$port_1" -d postgres -c "select pg_last_wal_replay_lsn() >= '$lsn'")" == "t" ]] && break
    sleep 0.1
done
check "the rejoined server holds the new primary's documents" "$(state "$port_2")" "$(state "$port_1")"

echo "failover drill: $failures failure(s)"
[[ $failures -eq 0 ]]
