# Shared helpers for the private PostgreSQL clusters (sourced, not run).
# As root the server runs as the `postgres` user; otherwise as the calling user.

PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}

# Runs a command as the cluster's owner, from a folder that owner can enter.
pg_as_owner() {
    if [[ $(id -u) -eq 0 ]]; then
        (cd / && runuser -u postgres -- "$@")
    else
        (cd / && "$@")
    fi
}

# Prints a free TCP port on 127.0.0.1. It is drawn below the kernel's range of ephemeral ports: a port in
# that range may be taken as the local end of any outgoing connection (the tests' own clients) between
# this check and the server's bind, and the server then fails with "Address already in use".
pg_free_port() {
    local port low=32768 high
    read -r low _ </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || true
    high=$((low - 1))
    ((high > 39999)) && high=39999
    ((high < 11000)) && high=39999
    for port in $(shuf -i 10000-"$high" -n 50); do
        if ! (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    echo "no free port found" >&2
    return 1
}

# pg_init DATADIR: creates a cluster with trust authentication on loopback and the socket, with data
# checksums (a page damaged on disk is reported when it is read, and by pgBackRest when it is backed up)
# and the server's watchdog loaded (pg_server_conf).
pg_init() {
    local data=$1
    mkdir -p "$data"
    if [[ $(id -u) -eq 0 ]]; then
        chown postgres:postgres "$data"
    fi
    chmod 700 "$data"
    pg_as_owner "$PG_BIN/initdb" -D "$data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 --data-checksums >/dev/null
    pg_server_conf "$data"
    # The superuser connects without a password (scripts and tests), also for base backups and streaming
    # replication; application users log in with theirs, so a wrong password is refused as it would be on
    # the central server.
    pg_as_owner tee "$data/pg_hba.conf" >/dev/null <<'HBA'
local   all           postgres                  trust
host    all           postgres   127.0.0.1/32   trust
local   replication   postgres                  trust
host    replication   postgres   127.0.0.1/32   trust
local   all   all                       scram-sha-256
host    all   all        127.0.0.1/32   scram-sha-256
HBA
}

# pg_server_conf DATADIR: what every server of the department loads: pg_cron, which runs the watchdog that
# ends a clerk's session holding the others back (scripts/db-install puts the watchdog into the database
# `postgres`), in background workers of the server itself (no login, no password).
pg_server_conf() {
    local data=$1
    grep -q '^# zorovere server settings' "$data/postgresql.conf" 2>/dev/null && return 0
    pg_as_owner tee -a "$data/postgresql.conf" >/dev/null <<'CONF'
# zorovere server settings
shared_preload_libraries = 'pg_cron'
cron.database_name = 'postgres'
cron.use_background_workers = on
cron.log_run = off
max_worker_processes = 16
CONF
}

# pg_start DATADIR PORT [extra server options]: starts the server, socket in the data folder.
pg_start() {
    local data=$1 port=$2
    shift 2
    # pg_ctl hands -o to a shell: the folder is quoted there, and for the list setting (a name with a
    # space is one folder in double quotes).
    local socket=${data//\'/\'\\\'\'}
    if ! pg_as_owner "$PG_BIN/pg_ctl" -D "$data" -l "$data/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $port -c 'unix_socket_directories=\"$socket\"' $*" start >/dev/null; then
        # Why it did not start is in the server's own log: show its end where the caller's errors go.
        echo "the server in $data did not start on port $port; the end of its log:" >&2
        tail -n 15 "$data/server.log" >&2 || true
        return 1
    fi
}

pg_stop() {
    local data=$1
    pg_as_owner "$PG_BIN/pg_ctl" -D "$data" -m fast -w stop >/dev/null 2>&1 || true
}
