-- Unposting and what hangs on posting: the realisation of work orders, the unposting routine, and the
-- unpost requests that the database carries out as soon as they are released.

-- Recomputes the realisation of work order p_no_po: for every transaction code, the number of posted
-- documents and lines that carry the work-order number as their reference (NO_BUKTI), their kilograms and
-- pieces and their first and last date. The quantities are the ones each document books: results and
-- receipts their kilograms and pieces, hand-overs and toll documents what was handed over, corrections the
-- correction, issues and dyeing orders what was taken, jet dyeing the pair of its transaction code. The
-- document screens run it after posting; unposting runs it too, so the table always matches the posted
-- documents. An empty number does nothing. Two recomputations of one work order (two postings, two
-- unpostings of its documents) take turns: the second waits for the first's transaction and then counts
-- what that one committed.
create or replace procedure orvena_db3.proc_update_po(p_no_po varchar)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_no_po varchar := btrim(p_no_po);
begin
    if v_no_po is null or v_no_po = '' then
        return;
    end if;
    perform pg_catalog.pg_advisory_xact_lock(72911, pg_catalog.hashtext(v_no_po));
    delete from orvena_db3.realisasi_po where no_po = v_no_po;
    insert into orvena_db3.realisasi_po (no_po, kd_transaksi, jml_nota, jml_baris, qty_kg, qty_pcs, tgl_awal,
                                         tgl_akhir, tgl_update)
    select v_no_po, q.kd_transaksi, count(distinct q.ibukti), count(*), coalesce(sum(q.kg), 0),
           coalesce(sum(q.pcs), 0), min(q.tgl), max(q.tgl), localtimestamp(0)
    from (select h.ibukti, h.tgl, h.kd_transaksi,
                 case when h.kd_transaksi in ('794', '795', '796') then d.qty2
                      when h.kd_transaksi in ('799', '804', '807') then d.qty4 else d.qty1 end as kg,
                 case when h.kd_transaksi in ('794', '795', '796') then d.qty7
                      when h.kd_transaksi in ('799', '804', '807') then d.qty5 else d.qty2 end as pcs
          from orvena_db3.bukti h
          join orvena_db3.bukti_detail d on d.ibukti = h.ibukti
          where h.no_bukti = v_no_po and h.ispost = '1'
          union all
          select h.ibukti, h.tgl, h.kd_transaksi, d.qty2, d.qty7
          from orvena_db3.bukti_mkl h
          join orvena_db3.bukti_detail_mkl d on d.ibukti = h.ibukti
          where h.no_bukti = v_no_po and h.ispost = '1'
          union all
          select h.ibukti, h.tgl, h.kd_transaksi,
                 case when left(h.kd_transaksi, 1) = '6' then d.qty3 else d.qty1 end,
                 case when left(h.kd_transaksi, 1) = '6' then d.qty8 else d.qty6 end
          from orvena_db3.bukti4 h
          join orvena_db3.bukti_detail4 d on d.ibukti = h.ibukti
          where h.no_bukti = v_no_po and h.ispost = '1'
          union all
          select h.ibukti, h.tgl, h.kd_transaksi, d.qty1, d.qty6
          from orvena_db3.bukti_2017 h
          join orvena_db3.bukti_detail_2017 d on d.ibukti = h.ibukti
          where h.no_bukti = v_no_po and h.ispost = '1'
          union all
          select h.ibukti, h.tgl, h.kd_transaksi,
                 case h.kd_transaksi when '810' then d.qty1 when '811' then d.qty3 when '812' then d.qty5
                                     when '813' then d.qty7 else d.qty9 end,
                 case h.kd_transaksi when '810' then d.qty2 when '811' then d.qty4 when '812' then d.qty6
                                     when '813' then d.qty8 else d.qty10 end
          from orvena_db3.bukti2 h
          join orvena_db3.bukti_detail2 d on d.ibukti = h.ibukti
          where h.no_bukti = v_no_po and h.ispost = '1') q
    group by q.kd_transaksi;
end
$$;

-- Returns the posted document numbered p_no_nota of transaction code p_kd_transaksi (any code when null)
-- to unposted: its ledger rows go and the realisation of its work order is recomputed. A document that is
-- already unposted stays as it is. Numbers are unique per family only, so the number (and code) must name
-- exactly one document of all families: refused with ZV003 when none has it, with ZV203 when more than one
-- has it, and with ZV001 when the document lies within the transaction lock. Runs as velmar_ledger, the
-- one role the document guards let change a posted header.
create or replace procedure orvena_db3.unpost(p_no_nota varchar, p_kd_transaksi varchar)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_no_nota varchar := btrim(p_no_nota);
    v_kd      varchar := nullif(btrim(p_kd_transaksi), '');
    v_po      varchar[] := '{}';
    v_sebagian varchar[];
    v_ada     boolean := false;
    v_satu    varchar;
    v_kode    text;
    v_jumlah  integer;
begin
    if v_no_nota is null or v_no_nota = '' then
        raise exception using errcode = 'ZV003', message = 'No. Nota harus diisi !';
    end if;
    -- A hand-over that a posted warehouse receipt took stays posted until that receipt is unposted.
    perform orvena_db3.tolak_unpost_diterima(v_no_nota);

    select count(*), string_agg(d.kd_transaksi, ', ' order by d.kd_transaksi) into v_jumlah, v_kode
    from (select kd_transaksi from orvena_db3.bukti where no_nota = v_no_nota
          union all select kd_transaksi from orvena_db3.bukti_mkl where no_nota = v_no_nota
          union all select kd_transaksi from orvena_db3.bukti4 where no_nota = v_no_nota
          union all select kd_transaksi from orvena_db3.bukti2 where no_nota = v_no_nota
          union all select kd_transaksi from orvena_db3.bukti_2017 where no_nota = v_no_nota) d
    where v_kd is null or d.kd_transaksi = v_kd;
    if v_jumlah > 1 then
        raise exception using
            errcode = 'ZV203',
            message = 'No. Nota ' || v_no_nota || ' dipakai oleh lebih dari satu dokumen (transaksi ' || v_kode
                      || '), tidak bisa di-unpost !';
    end if;

    with u as (update orvena_db3.bukti set ispost = '0'
               where no_nota = v_no_nota and ispost = '1' and (v_kd is null or kd_transaksi = v_kd)
               returning no_bukti)
    select array_agg(no_bukti) into v_sebagian from u;
    v_po := v_po || coalesce(v_sebagian, '{}');
    with u as (update orvena_db3.bukti_mkl set ispost = '0'
               where no_nota = v_no_nota and ispost = '1' and (v_kd is null or kd_transaksi = v_kd)
               returning no_bukti)
    select array_agg(no_bukti) into v_sebagian from u;
    v_po := v_po || coalesce(v_sebagian, '{}');
    with u as (update orvena_db3.bukti4 set ispost = '0'
               where no_nota = v_no_nota and ispost = '1' and (v_kd is null or kd_transaksi = v_kd)
               returning no_bukti)
    select array_agg(no_bukti) into v_sebagian from u;
    v_po := v_po || coalesce(v_sebagian, '{}');
    with u as (update orvena_db3.bukti2 set ispost = '0'
               where no_nota = v_no_nota and ispost = '1' and (v_kd is null or kd_transaksi = v_kd)
               returning no_bukti)
    select array_agg(no_bukti) into v_sebagian from u;
    v_po := v_po || coalesce(v_sebagian, '{}');
    with u as (update orvena_db3.bukti_2017 set ispost = '0'
               where no_nota = v_no_nota and ispost = '1' and (v_kd is null or kd_transaksi = v_kd)
               returning no_bukti)
    select array_agg(no_bukti) into v_sebagian from u;
    v_po := v_po || coalesce(v_sebagian, '{}');

    v_ada := v_jumlah > 0;
    if not v_ada then
        raise exception using errcode = 'ZV003',
            message = 'No. Nota ' || v_no_nota || ' tidak ditemukan !';
    end if;

    -- Work orders in a fixed order, so that two unpostings sharing them cannot wait for each other.
    for v_satu in select distinct btrim(x) from unnest(v_po) x where btrim(x) <> '' order by 1 loop
        call orvena_db3.proc_update_po(v_satu);
    end loop;
end
$$;

-- The number alone: the one document of any family that carries it.
create or replace procedure orvena_db3.unpost(p_no_nota varchar)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    call orvena_db3.unpost(p_no_nota, null::varchar);
end
$$;

-- Unpost requests: a new request is stamped by the database (ticket, time, requester, "BARU"); a request
-- released as "OK" is carried out at once: its document is unposted and the request becomes "SUKSES" with
-- the time and the executor. A request that cannot be carried out (unknown number, locked period) refuses
-- the release with the unposting's message. A "SUKSES" request is final. Only supervisors release (also
-- when filing); a request keeps what was filed (number, reason, kind, requester, time), and its stamps are
-- the database's, not the client's.
create or replace function orvena_db3.trg_permintaan_unpost()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_pelaksana varchar := new.opr_update;
    v_waktu     timestamp := new.tgl_update;
begin
    if tg_op = 'INSERT' then
        new.no_tiket := coalesce(new.no_tiket, nextval('orvena_db4.no_tkt_unpost'));
        new.tgl_insert := orvena_db3.fwaktu(new.tgl_insert);
        new.opr_insert := orvena_db3.fpengguna(new.opr_insert);
        new.status := coalesce(nullif(new.status, ''), 'BARU');
        new.tgl_update := null;
        new.opr_update := null;
    else
        if old.status = 'SUKSES' then
            raise exception using errcode = 'ZV006', message = 'Status SUKSES tidak bisa dieksekusi lagi !';
        end if;
        new.no_tiket := old.no_tiket;
        new.kd_transaksi := old.kd_transaksi;
        new.no_nota := old.no_nota;
        new.alasan := old.alasan;
        new.jenis := old.jenis;
        new.tgl_insert := old.tgl_insert;
        new.opr_insert := old.opr_insert;
        new.tgl_update := old.tgl_update;
        new.opr_update := old.opr_update;
        new.status := coalesce(nullif(new.status, ''), old.status);
    end if;
    if new.status not in ('BARU', 'OK') then
        raise exception using
            errcode = 'ZV007',
            message = 'Status permintaan unpost "' || new.status || '" tidak bisa diisi, hanya BARU atau OK !';
    end if;
    if new.status = 'OK' and not pg_catalog.pg_has_role(current_user, 'velmar_supervisor', 'USAGE') then
        raise exception using
            errcode = '42501',
            message = 'Maaf, hanya supervisor yang bisa mengeksekusi permintaan unpost !';
    end if;
    new.kd_transaksi := coalesce(new.kd_transaksi, left(btrim(new.no_nota), 3));
    if new.status = 'OK' then
        call orvena_db3.unpost(new.no_nota, new.kd_transaksi);
        new.status := 'SUKSES';
        new.tgl_update := orvena_db3.fwaktu(v_waktu);
        new.opr_update := orvena_db3.fpengguna(v_pelaksana);
    end if;
    return new;
end
$$;

drop trigger if exists permintaan_unpost_eksekusi on orvena_db3.permintaan_unpost;
create trigger permintaan_unpost_eksekusi before insert or update on orvena_db3.permintaan_unpost
    for each row execute function orvena_db3.trg_permintaan_unpost();

-- The direct-unpost log (supervisors): a ticket when the client sends none; the time and the user are the
-- database's.
create or replace function orvena_db3.trg_daftar_unpost()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    new.no_tiket := coalesce(new.no_tiket, nextval('orvena_db4.no_tkt_unpost'));
    new.tgl_insert := orvena_db3.fwaktu(new.tgl_insert);
    new.opr_insert := orvena_db3.fpengguna(new.opr_insert);
    return new;
end
$$;

drop trigger if exists daftar_unpost_stempel on orvena_db3.daftar_unpost;
create trigger daftar_unpost_stempel before insert on orvena_db3.daftar_unpost
    for each row execute function orvena_db3.trg_daftar_unpost();
