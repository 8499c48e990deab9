#!/usr/bin/env bash
# The TLS drill: the README's set-up for connections on the department's network, on loopback. A CA and a
# server certificate made with the README's openssl commands, the README's ssl settings and pg_hba.conf
# (the postgres user on the local socket by peer, everyone else over TLS with a password, anything
# unencrypted refused). The administrator's scripts then run as the README says, as the postgres user over
# the local socket: db-install, db-backup setup, check and base, db-restore pitr --start. A clerk reaches
# the database with sslmode=verify-full against the CA; a connection without TLS is refused.
# Starts its own cluster on a free port; it needs root (the scripts run as the postgres user).
set -euo pipefail
top=${ZOROVERE_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
source "$top/scripts/pg-lib.sh"
source "$top/tests/ops/drill.sh"
export PATH="$PG_BIN:$PATH"
unset PGDATABASE PGSERVICE PGPASSWORD PGHOST PGPORT PGUSER

if [[ $(id -u) -ne 0 ]]; then
    echo "tls drill: runs as root only (the scripts run as the postgres user, peer on the socket); skipped"
    exit 0
fi
work=$(mktemp -d /tmp/zorovere-tls.XXXXXX)
chmod 755 "$work"
chown postgres "$work"
cleanup() {
    for d in "$work/data" "$work/restored"; do [[ -d "$d" ]] && pg_stop "$d"; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
data=$work/data

# Certificates, as the README makes them (the server's name here: localhost, 127.0.0.1).
mkdir "$work/ca"
(
    cd "$work/ca"
    openssl req -new -x509 -days 3650 -nodes -subj "/CN=TAVOLEN Dyeing CA" -keyout ca.key -out ca.crt 2>/dev/null
    openssl req -new -nodes -subj "/CN=localhost" -keyout server.key -out server.csr 2>/dev/null
    openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 825 -out server.crt \
        -extfile <(echo subjectAltName=DNS:localhost,IP:127.0.0.1) 2>/dev/null
)
pg_init "$data"
install -o postgres -g postgres -m 600 "$work/ca/server.crt" "$work/ca/server.key" "$data/"
pg_as_owner tee -a "$data/postgresql.conf" >/dev/null <<'CONF'
ssl = on
ssl_cert_file = 'server.crt'
ssl_key_file = 'server.key'
ssl_min_protocol_version = 'TLSv1.2'
CONF
pg_as_owner tee "$data/pg_hba.conf" >/dev/null <<'HBA'
local     all          postgres                     peer
local     replication  postgres                     peer
hostssl   zorovere     all        127.0.0.1/32      scram-sha-256
hostnossl all          all        0.0.0.0/0         reject
HBA
port=$(pg_free_port)
pg_start "$data" "$port"

# The administrator's commands, as postgres on the local socket (here in the server's folder).
admin() { (cd / && runuser -u postgres -- env PGHOST="$data" PGPORT="$port" PATH="$PATH" "$@"); }
admin "$top/scripts/db-install" zorovere --demo >/dev/null
conf=$work/pgbackrest.conf
admin "$top/scripts/db-backup" --config "$conf" setup --dir "$work/backup" --data "$data" --port "$port" --archive-timeout 60
pg_stop "$data"
pg_start "$data" "$port"
admin "$top/scripts/db-backup" --config "$conf" check
admin "$top/scripts/db-backup" --config "$conf" base

# A clerk over TLS, verifying the server against the CA; and without TLS, refused.
clerk() { # clerk SSLMODE SQL
    PGPASSWORD=operator PGSSLROOTCERT="$work/ca/ca.crt" PGCONNECT_TIMEOUT=10 psql -X -qAt -v ON_ERROR_STOP=1 \
        -d "host=127.0.0.1 port=$port dbname=zorovere user=operator sslmode=$1" -c "$2" 2>&1
}
check "a clerk connects with verify-full, encrypted" "t" \
    "$(clerk verify-full "select ssl from pg_stat_ssl where pid = pg_backend_pid()")"
check "a connection without TLS is refused" "1" \
    "$(clerk disable "select 1" | grep -c 'no encryption\|rejects connection')"
check "a clerk posts over TLS" "1" "$(clerk verify-full "$(cat <<'SQL'
with b as (insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div)
           values ('882', localtimestamp(0), '1', 'A', '310') returning ibukti)
select count(*) from b
SQL
)")"
point=$(admin psql -X -qAt -d postgres -c "select clock_timestamp()")
before=$(PGHOST=$data admin bash -c "source '$top/tests/ops/drill.sh'; state $port")
sleep 1.2
clerk verify-full "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div)
                   values ('882', localtimestamp(0), '1', 'A', '310')" >/dev/null
admin "$top/scripts/db-backup" --config "$conf" switch-wal

# A restore started by the script waits on the restored server's socket, not over TCP.
port_r=$(pg_free_port)
admin "$top/scripts/db-restore" --config "$conf" pitr --data "$work/restored" --time "$point" --start "$port_r"
check "the restored server holds the documents" "$before" \
    "$(admin bash -c "export PGHOST='$work/restored'; source '$top/tests/ops/drill.sh'; state $port_r")"

echo "tls drill: $failures failure(s)"
[[ $failures -eq 0 ]]
