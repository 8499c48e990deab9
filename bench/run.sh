#!/usr/bin/env bash
# Usage: bench/run.sh [YEARS [LOTS_PER_DAY]]      (defaults 10 and 120: about 3 million document lines)
# Starts a throwaway PostgreSQL cluster tuned for bulk loading, installs db/ into the database
# zorovere_bench, generates YEARS years of documents month by month up to the current month and prints the
# benchmark (bench/benchmark.sql) after the first year and after the last, at the last day of the year's or the
# years' last month (the documents of its last lots follow in the next days), with the load average of that
# moment; after each, 21 postings and unpostings of a 682 dated that day, a month, a year and five years back,
# with durability on (bench/durable.sh), their medians and 99th percentiles; at the end the figures of the
# first year and of the last side by side.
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

figures=$base/figures
mkdir -p "$figures"

# Runs one timed read, prints it as a table and keeps its rows (unaligned) under the run's label for the
# side-by-side summary at the end.
show() {
    local file=$1 sql=$2 out
    out=$(psql -X -P pager=off -c "$sql")
    printf '%s\n\n' "$out"
    awk -v t="$table" '
        NR == 2 || /^\([0-9]+ rows?\)$/ || !NF { next }
        { gsub(/ *\| */, "|"); sub(/^ +/, ""); sub(/ +$/, ""); print t "|" (NR == 1 ? "#" : "") $0 }' \
        <<< "$out" >> "$file"
    table=$((table + 1))
}

measure() {
    local label=$1 day=$2 key=$3
    local file=$figures/$key
    table=1
    : > "$file"
    psql_q -c "vacuum analyze" >/dev/null
    echo
    echo "== $label: $(psql -X -qtA -c "select (select count(*) from orvena_db3.bukti_detail) + \
        (select count(*) from orvena_db3.bukti_detail4) + (select count(*) from orvena_db3.bukti_detail_mkl) + \
        (select count(*) from orvena_db3.bukti_detail2)") document lines, \
$(psql -X -qtA -c "select count(*) from orvena_db3.kartu_stok") ledger rows, document date $day, \
load average $(cut -d' ' -f1-3 /proc/loadavg)"
    show "$file" "select * from bench.jalankan('$day')"
    show "$file" "select * from bench.penerimaan('$day')"
    show "$file" "select * from bench.keluar('$day')"
    show "$file" "select * from bench.tanggal('$day')"
    show "$file" "select * from bench.lacak('$day')"
    show "$file" "select * from bench.periode('$day')"
    echo "-- the period reads up to the 15th of the month:"
    show "$file" "select * from bench.periode('$(date -d "$day" +%Y-%m-15)')"
    show "$file" "select * from bench.grafik('$day')"
    show "$file" "select * from bench.jalankan_laporan('$day')"
    show "$file" "select * from bench.jalankan_jet('$day')"
    show "$file" "select * from bench.jalankan_periode('$day')"
    show "$file" "select * from bench.halaman_awal('$day')"
    show "$file" "select * from bench.sesi_lain('$day', 20)"
    # Postings as the department makes them, with durability on: a 20-line 682 dated the day, a month, a
    # year and five years back (the 15th of the month), stored, posted and unposted, each with its commit.
    "$top/bench/durable.sh" "$data" on
    psql_q -c "truncate bench.posting_waktu"
    local back
    for back in 0 1 12 60; do
        psql_q -c "call bench.posting_ukur('$(printf '%02d' "$back") months back', \
            case when $back = 0 then '$day'::date else bench.hari_mundur('$day', $back, true) end, 21)"
    done
    echo "-- postings with durability on (milliseconds):"
    show "$file" "select * from bench.posting_median()"
    "$top/bench/durable.sh" "$data" off
    echo "-- stock places below zero (stock_check.sql):"
    psql -X -P pager=off -f "$top/bench/stock_check.sql"
}

# The figures of the first year and of the last side by side, row by row: the scenario, then the first
# run's numbers, then the last's (texts such as a row's sample are left out).
side_by_side() {
    echo
    echo "== side by side: $1 | $2"
    awk -F'|' -v first="$figures/$3" '
        function numbers(line, header,   f, n, i, out) {
            n = split(line, f, "|"); out = ""
            for (i = 3; i <= n; i++)
                if ((header && f[i] != "hasil") || (!header && f[i] ~ /^ *-?[0-9.]+$/)) out = out " " f[i]
            return out
        }
        BEGIN { while ((getline line < first) > 0) { split(line, f, "|"); seen[f[1] "|" f[2]] = line } }
        {
            k = $1 "|" $2
            if ($2 ~ /^#/) { printf "\n  %-70s |%s |%s\n", substr($2, 2), numbers(seen[k], 1), numbers($0, 1); next }
            printf "  %-70s |%s |%s\n", $2, numbers(seen[k], 0), numbers($0, 0)
        }' "$figures/$4"
}

SECONDS=0
PGOPTIONS='-c client_min_messages=warning' psql_q -c "call bench.generate('$start', 12, $lots)"
echo "generated 1 year in ${SECONDS}s"
measure "1 year" "$(date -d "$start + 12 months - 1 day" +%F)" first

SECONDS=0
if [[ $months -gt 12 ]]; then
    next=$(date -d "$start + 12 months" +%F)
    PGOPTIONS='-c client_min_messages=warning' psql_q -c "call bench.generate('$next', $((months - 12)), $lots)"
    echo "generated $((years - 1)) more years in ${SECONDS}s"
    measure "$years years" "$(date -d "$start + $months months - 1 day" +%F)" last
    side_by_side "1 year" "$years years" first last
fi
