#!/usr/bin/env bash
# Usage: bench/run.sh [YEARS [LOTS_PER_DAY]]      (defaults 10 and 120: about 3 million document lines)
# Starts a throwaway PostgreSQL cluster tuned for bulk loading, installs db/ into the database
# zorovere_bench, generates YEARS years of documents month by month up to the current month and prints the
# benchmark (bench/benchmark.sql) after the first year and after the last, at the last day of the year's or the
# years' last month (the documents of its last lots follow in the next days).
# BENCH_KEEP=1 keeps the cluster running at the end and prints how to reach it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/pg-lib.sh"
years=${1:-10}
lots=${2:-120}

base=$(mktemp -d /tmp/zorovere-bench.XXXXXX)
chmod 755 "$base"
data="$base/data"
cleanup() {
    if [[ "${BENCH_KEEP:-}" == "1" ]]; then
        echo "cluster kept: export PGHOST=127.0.0.1 PGPORT=$port PGUSER=postgres  (stop: $PG_BIN/pg_ctl -D $data stop)"
    else
        pg_stop "$data"
        rm -rf "$base"
    fi
}
pg_init "$data"
port=$(pg_free_port)
trap cleanup EXIT INT TERM
pg_start "$data" "$port" -c fsync=off -c synchronous_commit=off -c full_page_writes=off \
    -c shared_buffers=2GB -c work_mem=64MB -c maintenance_work_mem=512MB -c max_wal_size=16GB \
    -c checkpoint_timeout=30min
export PGHOST=127.0.0.1 PGPORT=$port PGUSER=postgres PGDATABASE=zorovere_bench

psql_q() { psql -X -q -v ON_ERROR_STOP=1 "$@"; }
"$top/scripts/db-install" zorovere_bench >/dev/null
psql_q -f "$top/bench/generate.sql" -f "$top/bench/benchmark.sql" -f "$top/bench/period_info.sql" -f "$top/bench/grafik_periode.sql" \
    -f "$top/bench/department_reports.sql" -f "$top/bench/jetdyeing.sql" \
    -f "$top/bench/warehouse_receipts.sql" -f "$top/bench/warehouse_issues.sql" -f "$top/bench/period.sql" \
    -f "$top/bench/halaman_awal.sql" -f "$top/bench/lacak_batch.sql" -f "$top/bench/any_date.sql" \
    -f "$top/bench/sessions.sql"
psql_q -c "call bench.masters(250, 60)"

start=$(date -d "$(date +%Y-%m-01) - $years years" +%F)
months=$((years * 12))

measure() {
    local label=$1 day=$2
    psql_q -c "vacuum analyze" >/dev/null
    echo
    echo "== $label: $(psql -X -qtA -c "select (select count(*) from orvena_db3.bukti_detail) + \
        (select count(*) from orvena_db3.bukti_detail4) + (select count(*) from orvena_db3.bukti_detail_mkl) + \
        (select count(*) from orvena_db3.bukti_detail2)") document lines, \
$(psql -X -qtA -c "select count(*) from orvena_db3.kartu_stok") ledger rows, document date $day"
    psql -X -P pager=off -c "select * from bench.jalankan('$day')"
    psql -X -P pager=off -c "select * from bench.penerimaan('$day')"
    psql -X -P pager=off -c "select * from bench.keluar('$day')"
    psql -X -P pager=off -c "select * from bench.tanggal('$day')"
    psql -X -P pager=off -c "select * from bench.lacak('$day')"
    psql -X -P pager=off -c "select * from bench.periode('$day')"
    echo "-- the period reads up to the 15th of the month:"
    psql -X -P pager=off -c "select * from bench.periode('$(date -d "$day" +%Y-%m-15)')"
    psql -X -P pager=off -c "select * from bench.grafik('$day')"
    psql -X -P pager=off -c "select * from bench.jalankan_laporan('$day')"
    psql -X -P pager=off -c "select * from bench.jalankan_jet('$day')"
    psql -X -P pager=off -c "select * from bench.jalankan_periode('$day')"
    psql -X -P pager=off -c "select * from bench.halaman_awal('$day')"
    psql -X -P pager=off -c "select * from bench.sesi_lain('$day', 20)"
    echo "-- stock places below zero (stock_check.sql):"
    psql -X -P pager=off -f "$top/bench/stock_check.sql"
}

SECONDS=0
PGOPTIONS='-c client_min_messages=warning' psql_q -c "call bench.generate('$start', 12, $lots)"
echo "generated 1 year in ${SECONDS}s"
measure "1 year" "$(date -d "$start + 12 months - 1 day" +%F)"

SECONDS=0
if [[ $months -gt 12 ]]; then
    next=$(date -d "$start + 12 months" +%F)
    PGOPTIONS='-c client_min_messages=warning' psql_q -c "call bench.generate('$next', $((months - 12)), $lots)"
    echo "generated $((years - 1)) more years in ${SECONDS}s"
    measure "$years years" "$(date -d "$start + $months months - 1 day" +%F)"
fi
