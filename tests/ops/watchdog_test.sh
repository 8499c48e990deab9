#!/usr/bin/env bash
# The watchdog drill: no clerk keeps the others waiting past the server's limit (a minute), whatever SQL the
# clerk sends. One operator switches off the login's own limits, posts a receipt inside an open transaction
# and stays idle; a second operator locks the jet-dyeing documents' table outright and stays busy. Meanwhile
# another clerk keeps posting receipts and reading jet-dyeing documents, waiting each time at most the
# login's 10 seconds. The server's watchdog (db/server/watchdog.sql, run by pg_cron) ends both holders
# within the limit and notes why; the clerk's postings and reads go through again, and the held postings
# are rolled back whole. (Meanwhile db-install installs a database named "dbname=postgres" as that name.)
# Starts its own cluster on a free port (as root, it runs as the postgres user).
set -euo pipefail
top=${ZOROVERE_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
source "$top/scripts/pg-lib.sh"
source "$top/tests/ops/drill.sh"
export PATH="$PG_BIN:$PATH"
unset PGDATABASE PGSERVICE PGPASSWORD

work=$(mktemp -d /tmp/zorovere-watchdog.XXXXXX)
chmod 755 "$work"
holders=()
fd_a=
fd_b=
cleanup() {
    if [[ -n "$fd_a" ]]; then exec {fd_a}>&-; fi
    if [[ -n "$fd_b" ]]; then exec {fd_b}>&-; fi
    for pid in "${holders[@]}"; do kill "$pid" 2>/dev/null || true; done
    pg_stop "$work/data"
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

pg_init "$work/data"
port=$(pg_free_port)
pg_start "$work/data" "$port"
export PGHOST=127.0.0.1 PGUSER=postgres PGPORT=$port
"$top/scripts/db-install" zorovere --demo >/dev/null
check "the watchdog is scheduled" "zorovere-jaga|* * * * *" \
    "$(psql -X -qAt -d postgres -c "select jobname || '|' || schedule from cron.job")"
limit=$(psql -X -qAt -d postgres -c "select extract(epoch from greatest(tahan, diam))::integer from zorovere.batas")
check "the limit is a minute" "60" "$limit"

# Meanwhile, a database whose name looks like a connection string is installed as that name.
"$top/scripts/db-install" 'dbname=postgres' >"$work/odd-name.log" 2>&1 &
odd=$!

psql -X -q -d zorovere -c "create role operator2 login password 'operator2'" -c "grant velmar_operator to operator2" \
    -c "select orvena_db3.batasi_tunggu('operator2')" >/dev/null
# Two clerks' sessions, each a psql reading statements from a pipe that stays open.
mkfifo "$work/a" "$work/b"
PGPASSWORD=operator psql -X -q -At -h 127.0.0.1 -p "$port" -U operator -d zorovere <"$work/a" >"$work/a.out" 2>&1 &
holders+=($!)
PGPASSWORD=operator2 psql -X -q -At -h 127.0.0.1 -p "$port" -U operator2 -d zorovere <"$work/b" >"$work/b.out" 2>&1 &
holders+=($!)
exec {fd_a}>"$work/a" {fd_b}>"$work/b"

# The operator: no limits of the login's own, a posting inside an open transaction, then idle.
cat >&"$fd_a" <<'SQL'
set idle_in_transaction_session_timeout = 0;
set lock_timeout = 0;
set statement_timeout = 0;
begin;
insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div) values ('882', localtimestamp(0), '1', 'A', '310')
    returning ibukti \gset
insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, kd_sub_lokasi, qty1, qty6)
    values (:ibukti, '30.14601', 'E05', '30-00000', 777.25, 1);
update orvena_db3.bukti4 set ispost = '1' where ibukti = :ibukti returning 'held ' || no_nota;
SQL
# The second operator: the jet-dyeing documents' table locked outright, and busy.
cat >&"$fd_b" <<'SQL'
set statement_timeout = 0;
begin;
lock table orvena_db3.bukti2 in access exclusive mode;
select 'locked';
select pg_sleep(600);
SQL
held_at=$(date +%s)
for ((i = 0; i < 100; i++)); do
    grep -q '^held ' "$work/a.out" 2>/dev/null && grep -q '^locked' "$work/b.out" 2>/dev/null && break
    sleep 0.1
done
check "the operator holds a posting" "1" "$(grep -c '^held ' "$work/a.out" || true)"
check "the second operator holds the table" "1" "$(grep -c '^locked' "$work/b.out" || true)"

# Other clerks try, as clerks do, until they go through: one posts receipts, one reads jet-dyeing documents
# (each try waits at most the login's 10 seconds), for at most three minutes.
until_through() { # until_through COMMAND...: prints the time it first went through
    local start=$SECONDS
    until "$@" >/dev/null 2>>"$work/clerk.err"; do
        ((SECONDS - start < 180)) || return 0
        sleep 0.5
    done
    date +%s
}
until_through receipt 10 1 >"$work/posted_at" &
poster=$!
until_through as_user operator -c "select count(*) from orvena_db3.bukti2" >"$work/read_at" &
reader=$!
wait "$poster" "$reader" || true
posted_at=$(cat "$work/posted_at")
read_at=$(cat "$work/read_at")
echo "the clerk posted after $((posted_at - held_at)) s and read after $((read_at - held_at)) s"
check "the clerk waited, bounded by the login's lock wait" "1" \
    "$(grep -c 'canceling statement due to lock timeout\|Maaf, data sedang dipakai' "$work/clerk.err" | awk '{ print ($1 > 0) }')"
check "the clerk's posting went through within the limit" "yes" \
    "$([[ -n "$posted_at" && $((posted_at - held_at)) -le $((limit + 15)) ]] && echo yes || echo no)"
check "the clerk's read went through within the limit" "yes" \
    "$([[ -n "$read_at" && $((read_at - held_at)) -le $((limit + 15)) ]] && echo yes || echo no)"
psql -X -qAt -d postgres -c "select usename || ' ended after ' || round(extract(epoch from waktu - mulai)) || ' s: ' || alasan
                               from zorovere.jaga_catatan order by waktu"
check "no holder was ended before the limit" "0" \
    "$(psql -X -qAt -d postgres -c "select count(*) from zorovere.jaga_catatan where waktu - mulai < interval '1 minute'")"
check "the watchdog's notes" "diam dalam transaksi:operator menahan sesi lain:operator2" \
    "$(psql -X -qAt -d postgres -c "select string_agg(alasan || ':' || usename, ' ' order by alasan) from zorovere.jaga_catatan")"
check "the held posting was rolled back whole" "0" \
    "$(psql -X -qAt -d zorovere -c "select count(*) from orvena_db3.bukti_detail4 where qty1 = 777.25")"
"$top/scripts/db-verify" zorovere || failures=$((failures + 1))

wait "$odd" || { cat "$work/odd-name.log"; failures=$((failures + 1)); }
check "a database named 'dbname=postgres' gets the schema" "1" \
    "$(psql -X -qAt -d "dbname='dbname=postgres'" -c "select count(*) from pg_namespace where nspname = 'orvena_db3'")"
check "the database postgres does not" "0" \
    "$(psql -X -qAt -d postgres -c "select count(*) from pg_namespace where nspname = 'orvena_db3'")"

echo "watchdog drill: $failures failure(s)"
[[ $failures -eq 0 ]]
