#!/usr/bin/env bash
# The restore drill, small: a central server with WAL archiving and the demo department; a base backup;
# documents posted after it, the time noted, more documents posted and one of the earlier ones unposted;
# a logical dump. Then the point in time between the postings is restored into a new server, and the dump
# into a third one: each restored database's summaries agree with its ledger (scripts/db-verify), and its
# documents are exactly those posted before its point. Retention keeps the newest base backup and drops the
# WAL it does not need; a point before every kept backup is refused with a message.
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
cleanup() {
    for d in "$work"/data-*; do [[ -d "$d" ]] && pg_stop "$d"; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The central server: archiving on, then the department.
pg_init "$work/data-a"
port_a=$(pg_free_port)
pg_start "$work/data-a" "$port_a"
export PGHOST=127.0.0.1 PGUSER=postgres PGPORT=$port_a
"$top/scripts/db-backup" setup --dir "$backups" --archive-timeout 60
pg_stop "$work/data-a"
pg_start "$work/data-a" "$port_a"
check "archiving is on after the restart" "on" "$(psql -X -qAt -d postgres -c 'show archive_mode')"
"$top/scripts/db-install" zorovere --demo >/dev/null

receipt 125 100 >/dev/null
"$top/scripts/db-backup" base --dir "$backups"
first=$(receipt 250 200)
issue 50 40 >/dev/null
before=$(state "$port_a")
point=$(psql -X -qAt -d postgres -c "select clock_timestamp()")
sleep 1.2
receipt 62.5 50 >/dev/null
issue 25 20 >/dev/null
PGPASSWORD=supervisor psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$PGPORT" -U supervisor -d zorovere \
    -c "call orvena_db3.unpost('$first')"
after=$(state "$port_a")
[[ "$before" != "$after" ]] || { echo "FAIL  the postings after the point changed nothing"; exit 1; }
"$top/scripts/db-backup" dump --dir "$backups" zorovere
"$top/scripts/db-backup" switch-wal --dir "$backups"
check "the central server's summaries agree with its ledger" "0" "$("$top/scripts/db-verify" zorovere >/dev/null; echo $?)"

# The point in time between the postings, into a new server.
port_b=$(pg_free_port)
"$top/scripts/db-restore" pitr --dir "$backups" --data "$work/data-b" --time "$point" --start "$port_b"
PGPORT=$port_b "$top/scripts/db-verify" zorovere || failures=$((failures + 1))
check "the restored point holds the documents posted before it" "$before" "$(state "$port_b")"
check "the restored server archives nowhere" "off" "$(psql -X -qAt -p "$port_b" -d postgres -c 'show archive_mode')"
check "the restored server takes postings" "1" \
    "$(PGPORT=$port_b; receipt 1.25 1 | grep -c '^882-')"

# The logical dump, into a third server that has never seen the department's roles.
pg_init "$work/data-c"
port_c=$(pg_free_port)
pg_start "$work/data-c" "$port_c"
PGPORT=$port_c "$top/scripts/db-restore" dump --file "$(ls "$backups"/dump/*-zorovere.dump)"
PGPORT=$port_c "$top/scripts/db-verify" zorovere || failures=$((failures + 1))
check "the dump holds every document posted" "$after" "$(state "$port_c")"
check "the dump brings the clerks' bounded waits" "10s" \
    "$(PGPASSWORD=operator psql -X -qAt -h 127.0.0.1 -p "$port_c" -U operator -d zorovere -c 'show lock_timeout')"

# Retention: a second base backup, then only the newest is kept and the WAL before it goes.
"$top/scripts/db-backup" base --dir "$backups"
"$top/scripts/db-backup" prune --dir "$backups" --keep-days 0
check "one base backup is kept" "1" "$(find "$backups/base" -mindepth 1 -maxdepth 1 -type d | wc -l)"
kept=$(find "$backups/base" -mindepth 1 -maxdepth 1 -type d)
start_wal=$(sed -n 's/^start_wal=//p' "$kept/info")
check "no archived segment before the kept backup's start" "0" \
    "$(find "$backups/wal" -name '0*.gz' ! -name '*.backup.gz' -printf '%f\n' | awk -v s="$start_wal" '$0 < s' | wc -l)"
refused=$("$top/scripts/db-restore" pitr --dir "$backups" --data "$work/data-d" --time "$point" 2>&1 || true)
check "a point before every kept backup is refused" "1" "$(grep -c 'no base backup' <<<"$refused")"

echo "restore drill: $failures failure(s)"
[[ $failures -eq 0 ]]
