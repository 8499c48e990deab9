#!/usr/bin/env bash
# The standby drill: a primary with the demo department and a streaming hot standby made by
# scripts/db-standby. Documents posted on the primary appear on the standby once it has caught up, and the
# reports that only read (the charts, the balances, the department's reports, the 681 stock list) give the
# same figures on both; a write, a posting and a
# report fill (it writes the session's report rows) are refused on the standby. Then the primary goes away,
# the standby is promoted, and a libpq connection string that names both servers reaches the new primary,
# which takes postings.
# Starts its own throwaway clusters on free ports (as root, the servers run as the postgres user).
set -euo pipefail
top=${ZOROVERE_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
source "$top/scripts/pg-lib.sh"
source "$top/tests/ops/drill.sh"
export PATH="$PG_BIN:$PATH"
unset PGDATABASE PGSERVICE PGPASSWORD

work=$(mktemp -d /tmp/zorovere-standby.XXXXXX)
chmod 755 "$work"
cleanup() {
    for d in "$work"/data-*; do [[ -d "$d" ]] && pg_stop "$d"; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

pg_init "$work/data-primary"
port_p=$(pg_free_port)
pg_start "$work/data-primary" "$port_p"
export PGHOST=127.0.0.1 PGUSER=postgres PGPORT=$port_p
"$top/scripts/db-install" zorovere --demo >/dev/null
receipt 125 100 >/dev/null

port_s=$(pg_free_port)
"$top/scripts/db-standby" create --data "$work/data-standby" \
    --primary "host=127.0.0.1 port=$port_p user=postgres" --start "$port_s"
check "the standby is in recovery" "t" "$(psql -X -qAt -p "$port_s" -d postgres -c 'select pg_is_in_recovery()')"

# Postings on the primary reach the standby.
receipt 250 200 >/dev/null
issue 50 40 >/dev/null
lsn=$(psql -X -qAt -d postgres -c "select pg_current_wal_lsn()")
caught_up=no
for ((i = 0; i < 300; i++)); do
    if [[ "$(psql -X -qAt -p "$port_s" -d postgres -c "select pg_last_wal_replay_lsn() >= '$lsn'")" == "t" ]]; then
        caught_up=yes
        break
    fi
    sleep 0.1
done
check "the standby catches up" "yes" "$caught_up"
check "the standby holds the primary's documents" "$(state "$port_p")" "$(state "$port_s")"
PGPORT=$port_s "$top/scripts/db-verify" zorovere || failures=$((failures + 1))
PGPORT=$port_s "$top/scripts/db-standby" status
reports="select string_agg(concat_ws(':', tgl, kelompok, kg::numeric(18, 2)), ' ' order by tgl, kelompok)
             from orvena_db3.fgrafik_gudang(current_date - 30, current_date);
         select string_agg(concat_ws(':', tgl, kg::numeric(18, 2), pcs::numeric(18, 2)), ' ' order by tgl)
             from orvena_db3.fgrafik_tahap('CELUP1', current_date - 30, current_date, '21');
         select string_agg(concat_ws(':', kd_sub_lokasi, kd_item, kd_warna, (qty_in - qty_out)::numeric(18, 2)), ' '
                           order by kd_sub_lokasi, kd_item, kd_warna, kd_transaksi, jns_lokasi)
             from orvena_db3.fsaldo(current_date, '30');
         select string_agg(concat_ws(':', kd_sub_lokasi, kd_item, kd_warna, qty, qty2), ' '
                           order by kd_sub_lokasi, kd_item, kd_warna)
             from orvena_db3.flist_stok_681(current_date, '', '');
         select string_agg(concat_ws(':', nama_konstruksi, qtyawal, qty1m, qty1k, qtyakhir), ' ' order by ordinality)
             from orvena_db3.flap_mut_stok_p1('GW', current_date - 30, current_date) with ordinality;
         select string_agg(concat_ws(':', nama_item, qty1, qty3, qty7), ' ' order by ordinality)
             from orvena_db3.flap_produksi(current_date - 30, current_date) with ordinality;
         select string_agg(concat_ws(':', nama_item, qty1, qty3), ' ' order by ordinality)
             from orvena_db3.flap_keluargw(current_date - 30, current_date) with ordinality;"
on_primary=$(as_user operator -c "$reports")
on_standby=$(PGPORT=$port_s as_user operator -c "$reports")
[[ -n "$on_primary" ]] || failures=$((failures + 1))
check "the reports that only read give the same figures on the standby" "$on_primary" "$on_standby"

# How current the standby is: the central server's time, never the standby's clock. Caught up and
# streaming, within a minute of now; cut off from the central server (its stream stopped) while a receipt is
# posted there, the time of the last transaction it replayed, before that receipt, and growing older.
data_sd() { PGPORT=$port_s as_user operator -F '|' -c "select standby, data_sd, tertinggal < interval '1 minute' from orvena_db3.data_sd()"; }
check "the standby is current" "t|t" "$(data_sd | cut -d'|' -f1,3)"
check "the central server is no standby" "f||" "$(as_user operator -F '|' -c "select standby, data_sd, tertinggal from orvena_db3.data_sd()")"
conninfo=$(psql -X -qAt -p "$port_s" -d postgres -c "show primary_conninfo")
psql -X -q -p "$port_s" -d postgres -c "alter system set primary_conninfo = ''" -c "select pg_reload_conf()" >/dev/null
for ((i = 0; i < 100; i++)); do
    [[ -z "$(psql -X -qAt -p "$port_s" -d postgres -c "select status from pg_stat_wal_receiver")" ]] && break
    sleep 0.1
done
sleep 1.5
posted_at=$(psql -X -qAt -d postgres -c "select clock_timestamp()")
receipt 10 8 >/dev/null
replayed=$(psql -X -qAt -p "$port_s" -d postgres -c "select pg_last_xact_replay_timestamp()")
check "cut off, the standby's data reach the last transaction it replayed" "$replayed" "$(data_sd | cut -d'|' -f2)"
check "which is before the receipt posted since" "t" \
    "$(psql -X -qAt -d postgres -c "select '$replayed'::timestamptz < '$posted_at'::timestamptz")"
psql -X -q -p "$port_s" -d postgres -v c="$conninfo" <<'SQL' >/dev/null
alter system set primary_conninfo = :'c';
select pg_reload_conf();
SQL
lsn=$(psql -X -qAt -d postgres -c "select pg_current_wal_lsn()")
for ((i = 0; i < 300; i++)); do
    [[ "$(psql -X -qAt -p "$port_s" -d postgres -c "select pg_last_wal_replay_lsn() >= '$lsn'")" == "t" ]] && break
    sleep 0.1
done
check "streaming again, the standby is current" "t|t" "$(data_sd | cut -d'|' -f1,3)"

# Nothing is written on the standby.
refused() { # the SQLSTATE of a statement an operator sends to the standby
    PGPORT=$port_s PGPASSWORD=operator psql -X -q -h 127.0.0.1 -p "$port_s" -U operator -d zorovere \
        -v ON_ERROR_STOP=1 -v VERBOSITY=verbose -c "$1" 2>&1 | sed -n 's/^ERROR:  \([0-9A-Z]\{5\}\):.*/\1/p' | head -1
}
check "a document is refused on the standby" "25006" \
    "$(refused "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div) values ('882', localtimestamp(0), '1', 'A', '310')")"
check "a posting is refused on the standby" "25006" \
    "$(refused "update orvena_db3.bukti4 set ispost = '1' where ispost = '0'")"
check "a report fill (it writes rows) is refused on the standby" "25006" \
    "$(refused "call orvena_db3.proc_temp_lookup_gw(current_date - 30, current_date)")"

# Failover: both servers in one connection string; the one that takes writes answers.
both="host=127.0.0.1,127.0.0.1 port=$port_s,$port_p dbname=zorovere user=postgres target_session_attrs=read-write"
check "before the failover the string reaches the primary" "$port_p" "$(psql -X -qAt -d "$both" -c 'select inet_server_port()')"
pg_stop "$work/data-primary"
"$top/scripts/db-standby" promote --data "$work/data-standby"
check "after the promotion the string reaches the new primary" "$port_s" \
    "$(psql -X -qAt -d "$both" -c 'select inet_server_port()')"
check "the new primary takes postings" "1" "$(PGPORT=$port_s; receipt 62.5 50 | grep -c '^882-')"
PGPORT=$port_s "$top/scripts/db-verify" zorovere || failures=$((failures + 1))

echo "standby drill: $failures failure(s)"
[[ $failures -eq 0 ]]
