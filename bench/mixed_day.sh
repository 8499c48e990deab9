#!/usr/bin/env bash
# Usage: bench/mixed_day.sh DATABASE [SECONDS [CLIENTS]]   (defaults 60 s, 20 clients; libpq environment:
#        PGHOST, PGPORT, PGUSER)
# A mixed day of the department on a copy of DATABASE (one that run.sh generated, kept with BENCH_KEEP=1),
# dropped afterwards (MIXED_KEEP_COPY=1 keeps it): CLIENTS pgbench sessions, each a clerk's long-lived
# connection, pick the actions of a shift at random by their weights (bench/mixed_day/*.pgbench: browse a
# month, open the 792, 791, issue and 681 lists, save and post 10-line 791, 882 and 682 documents, now and
# then a month's period screen), documents dated now. The browse lists and fills take one of the last
# MIXED_MONTHS whole months (default 3). The actions are paced at MIXED_RATE actions a second over all
# clients (default CLIENTS / 2: every clerk one action every two seconds); MIXED_RATE=0 runs them back to
# back, as fast as the server answers.
# Prints per action the runs, actions per second and the 50th, 95th and 99th percentiles and the slowest,
# in milliseconds, from pgbench's per-transaction log (a paced action's time counts from its scheduled
# start, so waiting for a busy server counts); the first run of each action on each connection (a new
# session's plans and caches) is left out of the percentiles and shown apart. Then how many 682 postings the
# stock check refused, and the issued stock rows' lowest balance at the end (every document is dated today,
# and the stock check keeps the balance of the issue's day and every later day from going below zero).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
db=${1:?usage: bench/mixed_day.sh DATABASE [SECONDS [CLIENTS]]}
seconds=${2:-60}
clients=${3:-20}
months=${MIXED_MONTHS:-3}
rate=${MIXED_RATE:-$(awk -v c="$clients" 'BEGIN { print c / 2 }')}
copy="${db}_campur"
PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
day=$(date +%F)

# action name, script, weight (how often a clerk does it among the others), limit in ms for its 99th percentile
actions=(
    "browse 792, one month|browse_792|8|100"
    "browse 881, one month|browse_881|8|100"
    "792 item list (flist_hasil_celup)|list_792|10|100"
    "791 grey-yarn list (flist_benang_grey)|list_791|6|100"
    "issue stock list (flist_stok_keluar)|list_keluar|10|100"
    "681 stock list (flist_stok_681)|lookup_681|5|100"
    "791 of 10 lines saved and posted|save_791|6|100"
    "882 of 10 lines saved and posted|save_882|4|100"
    "682 of 10 lines saved and posted|save_682|10|100"
    "period read, dyeing (finfo_wip_celup)|fill_celup|2|300"
    "period read, warehouse (finfo_mutasigw_konstruksi)|fill_gw|2|300"
)

work=$(mktemp -d /tmp/zorovere-campur.XXXXXX)
dropdb --if-exists "$copy" 2>/dev/null
createdb -T "$db" "$copy"
[[ ${MIXED_KEEP_COPY:-} == 1 ]] || trap 'dropdb --if-exists "$copy" 2>/dev/null; rm -rf "$work"' EXIT

# The stock rows the day's issues and receipts draw on: 100 rows of the issue list of the day holding at
# least 20 cones, chosen at random (the same ones for the same data).
psql -X -q -v ON_ERROR_STOP=1 -d "$copy" -v hari="$day" <<'SQL'
set client_min_messages = warning;
create schema if not exists bench;
select setseed(0.42) \g /dev/null
create table bench.campur_stok as
select row_number() over (order by s.kd_item, s.kd_warna, s.kd_sub_lokasi)::integer as n, s.*
from (select s.kd_item, s.nama_item, s.kd_warna, s.kd_sub_lokasi, s.rasio, s.kd_satuan, s.qty, s.qty2
      from (select s.*
            from orvena_db3.flist_stok_keluar(:'hari', '30', '30', '', '') s
            where s.qty2 >= 20 and s.qty > 0
            order by s.kd_item, s.kd_warna, s.kd_sub_lokasi) s
      order by random()
      limit 100) s;
create table bench.campur_tolak (ibukti integer, waktu timestamptz default clock_timestamp());
-- The purchasing warehouse's issue notes of the day's grey yarn to the softcone section, early in the
-- morning: 5,000 kg of every softcone item's first raw-yarn code, so the day's 791 postings wind what was
-- issued (a winding takes the grey yarn in process, which the database keeps from going below zero).
insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, kd_barang, nama_barang, qty, satuan)
select 'BON-CAMPUR-' || c.kd_item1, :'hari'::date + time '06:30', 'H', 'A', c.kd_item2, 'BENANG GREY', 5000, 'KG'
from orvena_db3.konversi_item_pgd c
where c.kd_item2 is not null;
-- The posting of an issue; a refusal of the stock check is counted and leaves the document unposted.
create function bench.campur_posting(p_ibukti integer)
    returns integer
    language plpgsql
as $$
begin
    update orvena_db3.bukti4 set ispost = '1' where ibukti = p_ibukti;
    return 1;
exception when sqlstate 'ZV112' then
    insert into bench.campur_tolak (ibukti) values (p_ibukti);
    return 0;
end
$$;
vacuum analyze;
SQL
nstok=$(psql -X -qtA -d "$copy" -c "select count(*) from bench.campur_stok")
if [[ $nstok -eq 0 ]]; then
    echo "the issue list of $day holds no row of 20 cones or more: nothing to issue" >&2
    exit 1
fi

args=()
for a in "${actions[@]}"; do
    IFS='|' read -r _ script weight _ <<<"$a"
    args+=(-f "$top/bench/mixed_day/$script.pgbench@$weight")
done
[[ $rate != 0 ]] && args+=(-R "$rate")
threads=$(( clients < 4 ? clients : 4 ))
set +e
out=$(cd "$work" && "$PG_BIN/pgbench" -n -M extended -c "$clients" -j "$threads" -T "$seconds" --log \
      --log-prefix="$work/tx" -D hari="$day" -D bulan="$months" -D nstok="$nstok" "${args[@]}" "$copy" 2>&1)
status=$?
set -e
if [[ $status -ne 0 ]] || grep -q "aborted" <<<"$out"; then
    echo "pgbench reported errors (exit $status):"
    grep -E "aborted|ERROR|error" <<<"$out" | sort | uniq -c | head -20
fi
echo "$clients clients, $seconds s, $( [[ $rate == 0 ]] && echo "unpaced" || echo "paced at $rate actions/s" ), day $day, months $months back"
grep -E "^(number of transactions actually processed|latency average|rate limit schedule lag|tps)" <<<"$out" || true

names=$(for i in "${!actions[@]}"; do IFS='|' read -r name _ _ limit <<<"${actions[$i]}"; \
        printf "(%d, '%s', %d)," "$i" "$name" "$limit"; done)
cat "$work"/tx.* > "$work/all.log"
psql -X -q -v ON_ERROR_STOP=1 -d "$copy" -P pager=off <<SQL
create temporary table tx (client integer, nr integer, us text, script integer, epoch bigint, epoch_us integer,
                           lag bigint);
\copy tx (client, nr, us, script, epoch, epoch_us$( [[ $rate != 0 ]] && echo ", lag")) from '$work/all.log' with (delimiter ' ')
create temporary table action (script integer, name text, limit_ms integer);
insert into action values ${names%,};
with t as (select script, us::bigint / 1000.0 as ms,
                  row_number() over (partition by client, script order by epoch, epoch_us) = 1 as first
           from tx where us ~ '^[0-9]+$')
select a.name as action, count(*) filter (where not t.first) as runs,
       round(count(*) / $seconds.0, 2) as per_s,
       round(percentile_cont(0.50) within group (order by t.ms) filter (where not t.first)::numeric, 1) as p50_ms,
       round(percentile_cont(0.95) within group (order by t.ms) filter (where not t.first)::numeric, 1) as p95_ms,
       round(percentile_cont(0.99) within group (order by t.ms) filter (where not t.first)::numeric, 1) as p99_ms,
       round(max(t.ms) filter (where not t.first), 1) as max_ms,
       case when count(*) filter (where not t.first) = 0 then 'no runs'
            when percentile_cont(0.99) within group (order by t.ms) filter (where not t.first) < a.limit_ms
            then 'under ' || a.limit_ms || ' ms' else 'OVER ' || a.limit_ms || ' ms' end as p99_goal,
       round(percentile_cont(0.50) within group (order by t.ms) filter (where t.first)::numeric, 1)
           as first_run_p50_ms
from action a left join t on t.script = a.script
group by a.script, a.name, a.limit_ms
order by a.script;
select count(*) as actions, round(count(*) / $seconds.0, 2) as per_s,
       count(*) filter (where us !~ '^[0-9]+$') as not_done
from tx;
SQL

psql -X -d "$copy" -P pager=off -c "
    select (select count(*) from orvena_db3.bukti4 where no_bukti like 'HARI-CAMPUR%' and kd_transaksi = '682'
                                                     and ispost = '1') as issues_682_posted,
           (select count(*) from bench.campur_tolak) as refused_by_the_stock_check,
           (select count(*) from orvena_db3.bukti4 where no_bukti like 'HARI-CAMPUR%' and kd_transaksi = '882'
                                                     and ispost = '1') as receipts_882_posted,
           (select count(*) from orvena_db3.bukti where no_bukti like 'HARI-CAMPUR%' and kd_transaksi = '791'
                                                    and ispost = '1') as results_791_posted" -c "
    with dok as (select ibukti from orvena_db3.bukti4 where no_bukti like 'HARI-CAMPUR%'),
         baris as (select s.n, k.ibukti in (select ibukti from dok) as hari_ini,
                          k.qty_in - k.qty_out as kg, k.qty_in2 - k.qty_out2 as pcs
                   from orvena_db3.kartu_stok k
                   join bench.campur_stok s using (kd_item, kd_warna, kd_sub_lokasi)
                   where k.sumber = 'G'),
         akhir as (select n, bool_or(hari_ini) as hari_ini, sum(kg) as kg, sum(pcs) as pcs from baris group by n)
    select count(*) as stock_rows, count(*) filter (where hari_ini) as moved_today, min(kg) as lowest_kg_now,
           min(pcs) as lowest_pcs_now, coalesce(min(kg) >= 0 and min(pcs) >= 0, true) as never_below_zero
    from akhir"
