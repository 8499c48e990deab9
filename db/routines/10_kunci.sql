-- Definitions below replace themselves quietly.
set client_min_messages = warning;

-- Rules shared by every document family: the transaction lock of tutup_buku and the refusal to change a
-- posted document. Both raise with their own SQLSTATE so that callers can tell them apart:
--   ZV001  the document's date lies on or before the lock date;
--   ZV002  the document is posted.

-- Refuses a document dated on or before the lock date (TRANSAKSI of tutup_buku, the last second of its
-- day). No lock row or an empty lock date locks nothing.
-- Every document write holds the lock date shared until its transaction ends, and a change of the lock
-- date holds it exclusively (tutup_buku_kunci below): a change of the lock date waits (a bounded time, without
-- queueing) for the document writes in progress, and a write that comes while the change is in progress
-- waits for it and then reads the new date (the function is volatile, so its query takes a snapshot after the wait). The lock is taken
-- as velmar_ledger: no login may take it itself (and so hold every document write back).
create or replace function orvena_db3.cek_kunci(p_tgl timestamp)
    returns void
    language plpgsql
    volatile
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_kunci timestamp;
begin
    if p_tgl is null then
        return;
    end if;
    perform pg_catalog.pg_advisory_xact_lock_shared(72910, 1);
    select transaksi into v_kunci from orvena_db3.tutup_buku where id = 1;
    if v_kunci is not null and p_tgl <= v_kunci then
        raise exception using
            errcode = 'ZV001',
            message = 'Maaf, transaksi tanggal ' || to_char(p_tgl, 'DD/MM/YYYY')
                      || ' sudah dikunci (Kunci Transaksi s/d ' || to_char(v_kunci, 'DD/MM/YYYY')
                      || ') !, tidak bisa disimpan, diubah atau dihapus...',
            detail = 'Dokumen bertanggal sampai dengan tanggal kunci transaksi tidak bisa diubah.';
    end if;
end
$$;

-- Refuses a change of a posted document; only the unposting routine may return it to unposted.
create or replace function orvena_db3.tolak_posting(p_no_nota varchar, p_ibukti integer)
    returns void
    language plpgsql
as $$
begin
    raise exception using
        errcode = 'ZV002',
        message = 'Maaf, sudah di-POST !, tidak bisa diubah...',
        detail = 'Dokumen ' || coalesce(nullif(p_no_nota, ''), 'register ' || p_ibukti)
                 || ' sudah di-POST; ubah lewat Unpost terlebih dahulu.';
end
$$;

-- The lock row: both dates move to the last second of their day, and the change is stamped.
create or replace function orvena_db3.trg_tutup_buku()
    returns trigger
    language plpgsql
as $$
begin
    new.transaksi := date_trunc('day', new.transaksi) + interval '1 day' - interval '1 second';
    new.buku := date_trunc('day', new.buku) + interval '1 day' - interval '1 second';
    new.opr_update := session_user;
    new.tgl_update := localtimestamp(0);
    return new;
end
$$;

drop trigger if exists tutup_buku_stempel on orvena_db3.tutup_buku;
create trigger tutup_buku_stempel before insert or update on orvena_db3.tutup_buku
    for each row execute function orvena_db3.trg_tutup_buku();

-- A change of the lock row waits for the document writes in progress and holds back new ones until it
-- ends (cek_kunci). It never queues for its lock: a change that waited in the lock's queue would hold back
-- every document write that came after it, for as long as one open transaction that had written (or only
-- checked) a document kept it waiting. It tries instead, every 20 ms, for as long as the session waits for
-- a lock (lock_timeout, 10 seconds for the application's logins; 10 seconds when unbounded), and then gives
-- up with SQLSTATE 55P03 and a message; the lock date stays as it was. Taken before the row is locked, so a
-- session that wrote documents and then changes the lock date in the same transaction goes ahead.
create or replace function orvena_db3.trg_tutup_buku_kunci()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_batas timestamptz := pg_catalog.clock_timestamp()
        + coalesce(nullif(pg_catalog.current_setting('lock_timeout'), '0')::interval, interval '10 seconds');
begin
    while not pg_catalog.pg_try_advisory_xact_lock(72910, 1) loop
        if pg_catalog.clock_timestamp() >= v_batas then
            raise exception using
                errcode = '55P03',
                message = 'Maaf, Kunci Transaksi belum bisa diubah: masih ada transaksi user lain yang belum '
                          || 'selesai, silahkan coba lagi !',
                detail = 'Dokumen yang sedang disimpan atau transaksi yang masih terbuka memegang Kunci Transaksi.';
        end if;
        perform pg_catalog.pg_sleep(0.02);
    end loop;
    return null;
end
$$;

drop trigger if exists tutup_buku_kunci on orvena_db3.tutup_buku;
create trigger tutup_buku_kunci before insert or update or delete on orvena_db3.tutup_buku
    for each statement execute function orvena_db3.trg_tutup_buku_kunci();

-- Who and when a row records: the session's user and the server's time. Only a superuser's session
-- (installation, transfer of older data) may give them itself; anything a client sends is replaced.
create or replace function orvena_db3.fpengguna(p_diberikan varchar)
    returns varchar
    language sql
    stable
    set search_path = pg_catalog, pg_temp
as $$
    select case when nullif(p_diberikan, '') is not null
                     and coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user),
                                  false)
                then p_diberikan
                else session_user::varchar end
$$;

create or replace function orvena_db3.fwaktu(p_diberikan timestamp)
    returns timestamp
    language sql
    stable
    set search_path = pg_catalog, pg_temp
as $$
    select case when p_diberikan is not null
                     and coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user),
                                  false)
                then p_diberikan
                else localtimestamp(0) end
$$;

-- The log of year-start runs and of changes of the purchasing forms' date tolerances: stamped by the
-- database (the tolerance log keeps its user in upper case).
create or replace function orvena_db3.trg_proses_awal_tahun()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    new.user_proses := orvena_db3.fpengguna(new.user_proses);
    new.tgl_proses := orvena_db3.fwaktu(new.tgl_proses);
    return new;
end
$$;

drop trigger if exists proses_awal_tahun_stempel on orvena_db3.proses_awal_tahun;
create trigger proses_awal_tahun_stempel before insert or update on orvena_db3.proses_awal_tahun
    for each row execute function orvena_db3.trg_proses_awal_tahun();

create or replace function orvena_db3.trg_kunci_transaksi_history()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    new.vuser_edit := upper(orvena_db3.fpengguna(new.vuser_edit));
    new.tgl_edit := orvena_db3.fwaktu(new.tgl_edit);
    return new;
end
$$;

drop trigger if exists kunci_transaksi_history_stempel on krdl99.kunci_transaksi_history;
create trigger kunci_transaksi_history_stempel before insert or update on krdl99.kunci_transaksi_history
    for each row execute function orvena_db3.trg_kunci_transaksi_history();
