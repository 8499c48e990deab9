#!/usr/bin/env bash
# Usage: bench/warehouse_issues.sh DATABASE [SECONDS]     (libpq environment: PGHOST, PGPORT, PGUSER)
# 20 sessions post warehouse issues of the same two stock rows at once on a copy of DATABASE (one that
# run.sh generated, kept with BENCH_KEEP=1), for SECONDS seconds (default 20): each row gets 2,000 cones
# first, every issue takes 10 cones of each. Prints the issues per second, how many postings the stock
# check refused, the lowest balance either row reached (never below 0) and whether the issue numbers of
# each month are unique and without gaps.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
db=${1:?usage: bench/warehouse_issues.sh DATABASE [SECONDS]}
seconds=${2:-20}
copy="${db}_keluar"
PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}

dropdb --if-exists "$copy"
createdb -T "$db" "$copy"
trap 'dropdb --if-exists "$copy"' EXIT
psql -X -q -v ON_ERROR_STOP=1 -d "$copy" <<'SQL'
create schema if not exists bench;
create table bench.keluar_rows as select '30.20001'::varchar as kd_item, 'W01'::varchar as kd_warna
                                  union all select '30.20002', 'W02';
create table bench.keluar_tolak (ibukti integer);
do $$
declare h integer;
begin
    insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status)
    values ('882', localtimestamp(0) - interval '1 hour', '0', 'E', '220', 'IN') returning ibukti into h;
    insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, kd_sub_lokasi, qty1, qty6, rasio, no_batch)
    select h, r.kd_item, r.kd_warna, '30-00000', 2500 - s.kg, 2000 - s.pcs, 1.25, '-'
    from bench.keluar_rows r
    cross join lateral orvena_db3.fstok_gudang_warna(current_date, r.kd_item, r.kd_warna, '30-00000') s;
    update orvena_db3.bukti4 set ispost = '1' where ibukti = h;
end $$;
vacuum analyze orvena_db3.nomor_urut;
SQL

out=$("$PG_BIN/pgbench" -n -M extended -c 20 -j 20 -T "$seconds" -f "$top/bench/warehouse_issues.pgbench" "$copy" 2>&1) \
    || { echo "$out"; exit 1; }
tps=$(sed -n 's/^tps = \([0-9.]*\) .*/\1/p' <<<"$out")
latency=$(sed -n 's/^latency average = \(.*\)$/\1/p' <<<"$out")
echo "20 sessions: $tps issues/s (posted or refused), latency $latency"

psql -X -d "$copy" -P pager=off -c "
    select (select count(*) from orvena_db3.bukti4 where no_bukti = 'KELUAR-BENCH' and ispost = '1') as posted,
           (select count(*) from bench.keluar_tolak) as refused_by_the_stock_check" -c "
    with g as (select k.kd_item, k.kd_warna, k.tgl, k.ibukti_detail, k.qty_in - k.qty_out as kg,
                      k.qty_in2 - k.qty_out2 as pcs
               from orvena_db3.kartu_stok k join bench.keluar_rows r using (kd_item, kd_warna)
               where k.kd_sub_lokasi = '30-00000'),
         s as (select kd_item, kd_warna, sum(kg) over w as kg, sum(pcs) over w as pcs
               from g window w as (partition by kd_item, kd_warna order by tgl, ibukti_detail))
    select kd_item, kd_warna, min(kg) as lowest_kg, min(pcs) as lowest_pcs,
           (array_agg(kg order by kg))[1] >= 0 as never_below_zero
    from s group by 1, 2 order by 1, 2" -c "
    with n as (select substr(no_nota, 5, 4) as bulan, substr(no_nota, 10)::integer as nomor
               from orvena_db3.bukti4 where kd_transaksi = '682' and ispost = '1' and no_nota is not null)
    select bulan, count(*) as issues, count(distinct nomor) as numbers,
           case when count(*) = count(distinct nomor) and min(nomor) = 1 and max(nomor) = count(*)
                then 'unique, no gap' else 'DUPLICATE OR GAP' end as numbers_are
    from n group by 1 order by 1 desc limit 2"
