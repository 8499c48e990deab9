-- Definitions below replace themselves quietly.
set client_min_messages = warning;

-- Rules shared by every document family: the transaction lock of tutup_buku and the refusal to change a
-- posted document. Both raise with their own SQLSTATE so that callers can tell them apart:
--   ZV001  the document's date lies on or before the lock date;
--   ZV002  the document is posted.

-- Refuses a document dated on or before the lock date (TRANSAKSI of tutup_buku, the last second of its
-- day). No lock row or an empty lock date locks nothing.
create or replace function orvena_db3.cek_kunci(p_tgl timestamp)
    returns void
    language plpgsql
    stable
as $$
declare
    v_kunci timestamp;
begin
    if p_tgl is null then
        return;
    end if;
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
