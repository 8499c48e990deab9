#!/usr/bin/env bash
# The restore drill, small, on pgBackRest (scripts/db-backup, scripts/db-restore): a central server whose WAL
# is archived into a repository, the demo department, a full backup verified as it is taken; documents
# posted after it, the time noted, more documents posted and one of the earlier ones unposted; a logical
# dump. Then the moment between the postings is restored into a new server (a folder with a space in its
# name), and the dump into a third one: each restored database's summaries agree with its ledger
# (scripts/db-verify) and it holds exactly the documents posted before its point. A dump restored over an
# existing database is refused and changes no role. A time without its zone is refused. Copies of the
# repository with one archived WAL segment cut short, and with a backup file's page overwritten, are
# refused at once, naming the damaged file, and nothing is restored from them.
# Starts its own throwaway clusters on free ports (as root, the servers run as the postgres user).
set -euo pipefail
top=${ZOROVERE_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
source "$top/scripts/pg-lib.sh"
source "$top/tests/ops/drill.sh"
export PATH="$PG_BIN:$PATH"
unset PGDATABASE PGSERVICE PGPASSWORD

work=$(mktemp -d /tmp/zorovere-drill.XXXXXX)
chmod 755 "$work"
backups="$work/backup"
conf="$work/pgbackrest.conf"
cleanup() {
    for d in "$work"/data-* "$work/data b"; do [[ -d "$d" ]] && pg_stop "$d"; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The central server: archiving into the repository, then the department.
pg_init "$work/data-a"
port_a=$(pg_free_port)
pg_start "$work/data-a" "$port_a"
export PGHOST=127.0.0.1 PGUSER=postgres PGPORT=$port_a
"$top/scripts/db-backup" --config "$conf" setup --dir "$backups" --data "$work/data-a" --port "$port_a" \
    --archive-timeout 60
pg_stop "$work/data-a"
pg_start "$work/data-a" "$port_a"
"$top/scripts/db-backup" --config "$conf" check
check "archiving is on after the restart" "on" "$(psql -X -qAt -d postgres -c 'show archive_mode')"
check "data checksums on the central server" "on" "$(psql -X -qAt -d postgres -c 'show data_checksums')"
"$top/scripts/db-install" zorovere --demo >/dev/null

receipt 125 100 >/dev/null
"$top/scripts/db-backup" --config "$conf" base
first=$(receipt 250 200)
issue 50 40 >/dev/null
before=$(state "$port_a")
before_all=$(fingerprint "$port_a")
point=$(psql -X -qAt -d postgres -c "select clock_timestamp()")
sleep 1.2
receipt 62.5 50 >/dev/null
issue 25 20 >/dev/null
PGPASSWORD=supervisor psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$PGPORT" -U supervisor -d zorovere \
    -c "call orvena_db3.unpost('$first')"
after=$(state "$port_a")
after_all=$(fingerprint "$port_a")
[[ "$before" != "$after" ]] || { echo "FAIL  the postings after the point changed nothing"; exit 1; }
"$top/scripts/db-backup" --config "$conf" dump zorovere
"$top/scripts/db-backup" --config "$conf" switch-wal
check "the central server's summaries agree with its ledger" "0" "$("$top/scripts/db-verify" zorovere >/dev/null; echo $?)"

# A time without its zone is refused before anything is written.
refused=$("$top/scripts/db-restore" --config "$conf" pitr --data "$work/data-x" --time "${point:0:19}" 2>&1 || true)
check "a time without its zone is refused" "1" "$(grep -c 'has no zone' <<<"$refused")"
check "nothing was written for it" "no" "$([[ -e "$work/data-x" ]] && echo yes || echo no)"

# The moment between the postings, into a new server whose folder has a space in its name.
port_b=$(pg_free_port)
"$top/scripts/db-restore" --config "$conf" pitr --data "$work/data b" --time "$point" --start "$port_b"
PGPORT=$port_b "$top/scripts/db-verify" zorovere || failures=$((failures + 1))
check "the restored point holds the documents posted before it" "$before" "$(state "$port_b")"
check "the restored point's documents, lines, ledger and summaries, table by table" "$before_all" "$(fingerprint "$port_b")"
check "the restored server archives nowhere" "off" "$(psql -X -qAt -p "$port_b" -d postgres -c 'show archive_mode')"
check "the restored server takes postings" "1" \
    "$(PGPORT=$port_b; receipt 1.25 1 | grep -c '^882-')"
pg_stop "$work/data b"

# The logical dump, into a third server that has never seen the department's roles.
pg_init "$work/data-c"
port_c=$(pg_free_port)
pg_start "$work/data-c" "$port_c"
dump=$(ls "$backups"/dump/*-zorovere.dump)
PGPORT=$port_c "$top/scripts/db-restore" dump --file "$dump"
PGPORT=$port_c "$top/scripts/db-verify" zorovere || failures=$((failures + 1))
check "the dump holds every document posted" "$after" "$(state "$port_c")"
check "the dump's documents, lines, ledger and summaries, table by table" "$after_all" "$(fingerprint "$port_c")"
check "the dump brings the clerks' bounded waits" "10s" \
    "$(PGPASSWORD=operator psql -X -qAt -h 127.0.0.1 -p "$port_c" -U operator -d zorovere -c 'show lock_timeout')"
# Over the existing database: refused, and the operator's new password and settings stay.
psql -X -q -p "$port_c" -d postgres -c "alter role operator password 'baru'" -c "alter role operator set lock_timeout = '7s'"
refused=$(PGPORT=$port_c "$top/scripts/db-restore" dump --file "$dump" 2>&1 || true)
check "a dump over an existing database is refused" "1" "$(grep -c 'exists already' <<<"$refused")"
check "the refused restore changed no role" "7s" \
    "$(PGPASSWORD=baru psql -X -qAt -h 127.0.0.1 -p "$port_c" -U operator -d zorovere -c 'show lock_timeout')"
pg_stop "$work/data-c"

# Damaged copies of the repository: refused at once, the damaged file named, nothing restored.
damaged() { # damaged NAME: a copy of the repository and a configuration that names it
    cp -a "$backups" "$work/$1"
    sed "s|^repo1-path=.*|repo1-path=$work/$1|" "$conf" >"$work/$1.conf"
}
damaged cut
segment=$(find "$work/cut/archive" -name '0000000100000000000000*.gz' | sort | tail -2 | head -1)
truncate -s $(($(stat -c %s "$segment") / 2)) "$segment"
SECONDS=0
out=$("$top/scripts/db-restore" --config "$work/cut.conf" pitr --data "$work/data-d" --start "$(pg_free_port)" 2>&1) &&
    failures=$((failures + 1))
echo "$out" | tail -n 4
check "a WAL segment cut short is named" "1" "$(grep -c "$(basename "${segment%%-*}")" <<<"$out" | awk '{ print ($1 > 0) }')"
check "nothing is restored from it" "no" "$([[ -e "$work/data-d/PG_VERSION" ]] && echo yes || echo no)"
check "it is refused at once" "yes" "$([[ $SECONDS -lt 60 ]] && echo yes || echo no)"
damaged page
file=$(find "$work/page/backup" -path '*/pg_data/base/*' -size +20k -name '[0-9]*' | sort | head -1)
printf '\xff%.0s' $(seq 8192) | dd of="$file" bs=8192 seek=1 conv=notrunc status=none
out=$("$top/scripts/db-restore" --config "$work/page.conf" pitr --data "$work/data-e" 2>&1) && failures=$((failures + 1))
echo "$out" | tail -n 4
check "a backup file with a page overwritten is named" "1" "$(grep -c "$(basename "$file")" <<<"$out" | awk '{ print ($1 > 0) }')"
check "nothing is restored from it" "no" "$([[ -e "$work/data-e/PG_VERSION" ]] && echo yes || echo no)"
check "the repository itself still verifies" "0" "$("$top/scripts/db-backup" --config "$conf" verify >/dev/null; echo $?)"

# The nightly run: a second full backup, verified, a dump, and retention (nothing is old enough to go).
"$top/scripts/db-backup" --config "$conf" nightly zorovere
check "the repository keeps both full backups" "2" \
    "$("$top/scripts/db-backup" --config "$conf" info | grep -c 'full backup:')"

echo "restore drill: $failures failure(s)"
[[ $failures -eq 0 ]]
