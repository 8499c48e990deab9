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

-- A header stored posted without a number gets its number in the same statement: the row trigger below
-- numbers every header of the five families whose ISPOST is "1" and whose NO_NOTA is empty, on insert (a
-- document saved for the first time with "Posting" ticked) and on update (posting). Numbering and posting
-- are then one statement of the client, and the counter row stays locked only for the posting's own work
-- until that transaction commits. The header guard (`<table>_jaga`) runs first (triggers fire in name
-- order), so a refused save takes no number. It numbers as velmar_nomor: logins do not call the numbering
-- themselves.
create or replace function orvena_db3.trg_nomor_posting()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    if new.ispost = '1' and coalesce(btrim(new.no_nota), '') = '' then
        if tg_table_name = 'bukti2' then
            new.no_nota := orvena_db3.fno_urut2(new.kd_transaksi, '-', new.tgl);
        else
            new.no_nota := orvena_db3.fno_urut(new.kd_transaksi, '-', new.tgl);
        end if;
    end if;
    return new;
end
$$;

do $do$
declare
    v_tabel text;
begin
    foreach v_tabel in array array['bukti', 'bukti_mkl', 'bukti4', 'bukti2', 'bukti_2017'] loop
        execute format('drop trigger if exists %I on orvena_db3.%I', v_tabel || '_nomor', v_tabel);
        execute format('create trigger %I before insert or update on orvena_db3.%I '
                       'for each row execute function orvena_db3.trg_nomor_posting()',
                       v_tabel || '_nomor', v_tabel);
    end loop;
end
$do$;
