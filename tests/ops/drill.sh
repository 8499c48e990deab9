# What the operations drills share (sourced, not run): checks, and documents posted as the clerks do, over
# the libpq environment's server (PGHOST, PGPORT) and its database zorovere.

failures=0
check() { # check WHAT EXPECTED ACTUAL
    if [[ "$2" == "$3" ]]; then
        echo "ok    $1"
    else
        echo "FAIL  $1: expected [$2], got [$3]"
        failures=$((failures + 1))
    fi
}

as_user() { # as_user USER SQL...: runs SQL as an application user over TCP, with its password
    PGPASSWORD=$1 psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$PGPORT" -U "$1" -d zorovere -At "${@:2}"
}
# A receipt of grey yarn into the warehouse (882), posted: its number.
receipt() {
    as_user operator <<SQL
begin;
insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div) values ('882', localtimestamp(0), '1', 'A', '310')
    returning ibukti \gset
insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, kd_sub_lokasi, qty1, qty6)
    values (:ibukti, '30.14601', 'E05', '30-00000', $1, $2);
update orvena_db3.bukti4 set ispost = '1' where ibukti = :ibukti returning no_nota;
commit;
SQL
}
# An issue to weaving (682) from the warehouse's stock place, posted: its number.
issue() {
    as_user operator <<SQL
begin;
insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div) values ('682', localtimestamp(0), '1', 'A', '310')
    returning ibukti \gset
insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, kd_sub_lokasi2, kd_sub_lokasi, qty3, qty8)
    values (:ibukti, '30.14601', 'E05', '30-00000', '30-10000', $1, $2);
update orvena_db3.bukti4 set ispost = '1' where ibukti = :ibukti returning no_nota;
commit;
SQL
}
# Posted documents per family and code, and the warehouse's stock of the yarn, as one text.
state() {
    psql -X -qAt -d zorovere -p "$1" <<'SQL'
select string_agg(f || ':' || kd_transaksi || '=' || n, ' ' order by f, kd_transaksi)
       || ' stock=' || (select coalesce(sum(kg_in - kg_out), 0)::numeric(18, 2) from orvena_db3.stok_gudang
                        where kd_item = '30.14601' and kd_warna = 'E05')
from (select 'P' f, kd_transaksi, count(*) n from orvena_db3.bukti where ispost = '1' group by 2
      union all select 'M', kd_transaksi, count(*) from orvena_db3.bukti_mkl where ispost = '1' group by 2
      union all select 'G', kd_transaksi, count(*) from orvena_db3.bukti4 where ispost = '1' group by 2
      union all select 'J', kd_transaksi, count(*) from orvena_db3.bukti2 where ispost = '1' group by 2) c
SQL
}

# Every table of the department's schemas on the server on PORT: its name, its rows and a digest of them,
# one line per table; two databases that hold the same documents, lines, ledger and summaries print the
# same text.
fingerprint() { # fingerprint PORT [DATABASE]
    psql -X -qAt -v ON_ERROR_STOP=1 -p "$1" -d "${2:-zorovere}" <<'SQL'
set default_transaction_read_only = on;
select format('select %L || '' '' || count(*) || '' '' || coalesce(md5(string_agg(t::text, E''\n'' order by t::text)), ''-'') from %I.%I t',
              n.nspname || '.' || c.relname, n.nspname, c.relname)
from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace
where c.relkind in ('r', 'p') and n.nspname like 'orvena%'
order by n.nspname, c.relname \gexec
SQL
}
