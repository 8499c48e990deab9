#!/usr/bin/env bash
# Usage: bench/posting.sh DATABASE [SECONDS]      (libpq environment: PGHOST, PGPORT, PGUSER)
# Concurrent posting on a copy of DATABASE (a database that run.sh generated, kept with BENCH_KEEP=1):
# 1, 5 and 20 sessions each write and post documents (posting.pgbench: pairs of a receipt and a document
# taking half of it, the posting statement numbering the header; posting_client_number.pgbench: the number
# taken first in the posting transaction, as the client once did) for SECONDS seconds (default 20).
# Prints the documents per second, and checks that the numbers of the posted documents of every code and
# month are unique and run without gaps from the first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
db=${1:?usage: bench/posting.sh DATABASE [SECONDS]}
seconds=${2:-20}
copy="${db}_posting"
PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}

dropdb --if-exists "$copy"
createdb -T "$db" "$copy"
trap 'dropdb --if-exists "$copy"' EXIT
psql -X -q -d "$copy" -c "vacuum analyze orvena_db3.nomor_urut"

for script in posting posting_client_number; do
    echo "== $script.pgbench"
    for clients in 1 5 20; do
        out=$("$PG_BIN/pgbench" -n -M extended -c "$clients" -j "$clients" -T "$seconds" \
            -f "$top/bench/$script.pgbench" "$copy" 2>&1) || { echo "$out"; exit 1; }
        tps=$(sed -n 's/^tps = \([0-9.]*\) .*/\1/p' <<<"$out")
        latency=$(sed -n 's/^latency average = \(.*\)$/\1/p' <<<"$out")
        echo "$clients sessions: $tps documents/s, latency $latency"
    done
done

psql -X -d "$copy" -P pager=off -c "
    with h as (
        select kd_transaksi, tgl, no_nota, no_bukti, ispost from orvena_db3.bukti
        union all select kd_transaksi, tgl, no_nota, no_bukti, ispost from orvena_db3.bukti_mkl
        union all select kd_transaksi, tgl, no_nota, no_bukti, ispost from orvena_db3.bukti4),
    n as (
        select kd_transaksi, substr(no_nota, 5, 4) as bulan, substr(no_nota, 10)::integer as nomor
        from h
        where ispost = '1' and no_nota is not null
          and (kd_transaksi, substr(no_nota, 5, 4)) in (select kd_transaksi, to_char(tgl, 'YYMM')
                                                        from h where no_bukti = 'POSTING-BENCH'))
    select kd_transaksi, bulan, count(*) as documents, count(distinct nomor) as numbers, min(nomor), max(nomor),
           case when count(*) = count(distinct nomor) and min(nomor) = 1 and max(nomor) = count(*)
                then 'unique, no gap' else 'DUPLICATE OR GAP' end as numbers_are
    from n group by 1, 2 order by 1, 2"
