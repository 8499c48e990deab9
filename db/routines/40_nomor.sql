-- Document numbering. A number is the transaction code, the separator, the year and month of the document
-- date as YYMM, the separator and a running number of at least four digits: "792-2503-0001". The running
-- number counts per transaction code and month. Taking a number locks the counter row of its code and
-- month until the taking transaction ends: a concurrent session waits for it, and a transaction that rolls
-- back gives its number back. Numbers of documents whose saving transaction commits are therefore unique
-- and without gaps, provided the number is taken in the same transaction as the header save that stores
-- it (a number taken in a transaction of its own is committed at once and is lost if the save then fails).
create or replace function orvena_db3.fno_urut(p_kd_transaksi varchar, p_pemisah varchar, p_tgl timestamp)
    returns varchar
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_periode varchar(4) := to_char(coalesce(p_tgl, localtimestamp), 'YYMM');
    v_pemisah varchar := coalesce(p_pemisah, '-');
    v_nomor   integer;
begin
    if p_kd_transaksi is null or p_kd_transaksi !~ '^[0-9A-Z]{3}$' then
        raise exception using
            errcode = 'ZV004',
            message = 'Kode transaksi "' || coalesce(p_kd_transaksi, '') || '" tidak sah untuk penomoran !';
    end if;
    insert into orvena_db3.nomor_urut as n (kd_transaksi, periode, nomor)
    values (p_kd_transaksi, v_periode, 1)
    on conflict (kd_transaksi, periode) do update set nomor = n.nomor + 1
    returning n.nomor into v_nomor;
    return p_kd_transaksi || v_pemisah || v_periode || v_pemisah
           || case when v_nomor < 10000 then lpad(v_nomor::text, 4, '0') else v_nomor::text end;
end
$$;

-- The numbering of the jet-dyeing documents: the same numbers, from the same counters.
create or replace function orvena_db3.fno_urut2(p_kd_transaksi varchar, p_pemisah varchar, p_tgl timestamp)
    returns varchar
    language sql
    volatile
as $$
    select orvena_db3.fno_urut(p_kd_transaksi, p_pemisah, p_tgl)
$$;
