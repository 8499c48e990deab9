#!/usr/bin/env bash
# Usage: bench/durable.sh DATA_DIR on|off
# Restarts a cluster kept by run.sh (BENCH_KEEP=1) with fsync, synchronous_commit and full_page_writes on (as
# a department runs it) or off again (the fast load run.sh starts with); its other settings stay. run.sh
# gives them on the command line, which outranks ALTER SYSTEM, so they are changed here, not in the database.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/pg-lib.sh"
data=${1:?usage: durable.sh DATA_DIR on|off}
mode=${2:?usage: durable.sh DATA_DIR on|off}
[[ "$mode" == on || "$mode" == off ]] || { echo "on or off" >&2; exit 2; }
# the options the cluster was started with, but the data directory and the three settings
opts=$(sed -e 's/^[^ ]* "-D" "[^"]*" //' -e 's/"//g' "$data/postmaster.opts" \
    | sed -E 's/-c (fsync|synchronous_commit|full_page_writes)=(on|off)//g')
pg_as_owner "$PG_BIN/pg_ctl" -D "$data" -m fast -w stop >/dev/null
pg_as_owner "$PG_BIN/pg_ctl" -D "$data" -l "$data/server.log" -w -t 120 \
    -o "$opts -c fsync=$mode -c synchronous_commit=$mode -c full_page_writes=$mode" start >/dev/null
echo "durability $mode: $(pg_as_owner psql -X -qtA -h "$data" -p "$(grep -o -- '-p [0-9]*' <<< "$opts" | cut -d' ' -f2)" -U postgres \
    -d postgres -c "select string_agg(name || '=' || setting, ' ') from pg_settings
                    where name in ('fsync', 'synchronous_commit', 'full_page_writes')")"
