-- The fetch of the warehouse receipts ("&Ambil Data"): the lines of a source document become the lines of
-- an unposted receipt in one unit of work. The receipts 881 and 886 also take the source document itself
-- (bukti4_ambil, its claim): one hand-over or cone-winding document is received by one receipt at most. The
-- fetch is the one writer of claims and runs as their owner (velmar_terima); it checks the caller's input
-- right of the receipt's code itself, and the transaction lock and the posted guard apply to what it writes.

drop function if exists orvena_db3.fsumber_terima(varchar, varchar) cascade;
drop function if exists orvena_db3.fambil_terima(integer) cascade;
drop function if exists orvena_db3.fambil_terima(integer, varchar) cascade;
drop function if exists orvena_db3.trg_bukti4_klaim() cascade;
drop function if exists orvena_db3.tolak_unpost_diterima(varchar) cascade;

-- The lines a receipt of code `p_kode` makes of the source document numbered `p_nota`, as they are stored:
--   881: the lines of the posted hand-over 796 of that number; the item is the yarn-group item that the
--        stage-30 code ("30." + the hand-over item's code from its fourth character) is booked under
--        (NULL when it has none), NO_BUKTI the stage-30 code; pieces are the hand-over's pieces received
--        (QTY7) and the kilograms their nominal weight at the line's ratio.
--   886: the lines of the posted cone-winding document 861 "GUDANG WARNA" of that number, booked under the
--        yarn-group item of their construction with its ratio; the kilograms as wound, the pieces the
--        kilograms at the ratio (0 where the ratio is not above 0), batch "-".
--   884, 885, 872, 873, 876: the lines of any production document of that number, posted or not, the item
--        "30." + the source code from its fourth character (stored as formed), the pieces the source's
--        QTY5 for a correction numbered "804..." and its QTY7 otherwise, the kilograms those pieces at the
--        ratio.
-- `sumber` is the source's transaction code, `kd_item30` the stage-30 code, `tanpa_rasio` true for a line
-- whose pieces could not follow from its kilograms.
create function orvena_db3.fsumber_terima(p_kode varchar, p_nota varchar)
    returns table (urut bigint, sumber varchar, kd_item30 varchar, kd_item varchar, keterangan varchar,
                   rasio numeric, kd_satuan varchar, no_batch varchar, kd_warna varchar, no_bukti varchar,
                   qty1 numeric, qty6 numeric, tanpa_rasio boolean)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
begin
    return query
    select row_number() over (order by x.ibukti_detail), '796'::varchar, x.kd_item30, v.kd_item_benang,
           v.nama_item, x.rasio, x.kd_satuan, x.no_batch, x.kd_warna, x.kd_item30,
           round(coalesce(x.qty7, 0) * coalesce(x.rasio, 0), 4), coalesce(x.qty7, 0), false
    from (select ('30.' || substr(a.kd_item, 4, 10))::varchar as kd_item30, a.rasio, a.kd_satuan, a.no_batch,
                 a.kd_warna, a.qty7, a.ibukti_detail
          from orvena_db3.bukti_detail a
          join orvena_db3.bukti b on b.ibukti = a.ibukti
          where p_kode = '881' and b.kd_transaksi = '796' and b.ispost = '1' and b.no_nota = p_nota) x
    left join orvena_db3.vkonversi_item_benang30 v on v.kd_item = x.kd_item30
    union all
    select row_number() over (order by d.idetail), '861'::varchar, d.kd_konstruksi, v.kd_item_benang,
           v.nama_item, v.rasio, null::varchar, '-'::varchar, d.kd_warna, d.kd_konstruksi,
           coalesce(d.kg, 0),
           case when v.rasio > 0 then round(coalesce(d.kg, 0) / v.rasio, 4) else 0 end,
           not coalesce(v.rasio > 0, false)
    from orvena_db4.kelos k
    join orvena_db4.kelos_detail d on d.no_reg = k.no_reg
    left join orvena_db3.vkonversi_item_benang30 v on v.kd_item = d.kd_konstruksi
    where p_kode = '886' and k.kd_transaksi = '861' and k.ispost = '1' and k.keterangan = 'GUDANG WARNA'
      and k.no_nota = p_nota
    union all
    select row_number() over (order by a.ibukti_detail), b.kd_transaksi, null::varchar,
           ('30.' || substr(a.kd_item, 4, 10))::varchar, a.keterangan, a.rasio, a.kd_satuan, a.no_batch,
           a.kd_warna, null::varchar,
           round(coalesce(case when left(p_nota, 3) = '804' then a.qty5 else a.qty7 end, 0)
                 * coalesce(a.rasio, 0), 4),
           coalesce(case when left(p_nota, 3) = '804' then a.qty5 else a.qty7 end, 0), false
    from orvena_db3.bukti_detail a
    join orvena_db3.bukti b on b.ibukti = a.ibukti
    where p_kode in ('884', '885', '872', '873', '876') and b.no_nota = p_nota;
end
$$;


-- Fetches the lines of the source document numbered `p_nomor` (blanks trimmed; NULL: the number the
-- receipt `p_ibukti` already carries in NO_BUKTI) into that unposted receipt. Returns what happened:
--   'TIDAK_ADA'  no source line: "No Nota tidak ada !";
--   'DUPLIKAT'   881/886: another warehouse document carries the number as its reference (but for an
--                unposted receipt of the same code), or another receipt holds the claim of the source (also
--                one fetching it at this moment: the second waits for the first and is refused once the
--                first is committed);
--   'KONVERSI'   881/886: a source item is not booked under a yarn-group item;
--   'BARANG'     a source line without item;
--   'OK'         the receipt's lines were replaced by `baris` new lines, `tanpa_rasio` of them without a
--                ratio to compute their pieces ("CEK RASIO MASTER !"); NO_BUKTI holds the number (and on
--                881/886 KETERANGAN too), and an 881/886 receipt holds the claim of that source instead of
--                the one it held.
-- Anything but 'OK' writes nothing: the receipt keeps its reference, its lines and its claim, so its
-- reference still names the source its lines came from. A posted receipt is refused with the posted guard's
-- error (ZV002), a user without the input right of the receipt's code with 42501.
create function orvena_db3.fambil_terima(p_ibukti integer, p_nomor varchar default null)
    returns table (hasil varchar, baris integer, tanpa_rasio integer)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_kode   varchar;
    v_lama   varchar;
    v_nomor  varchar;
    v_nota   varchar;
    v_post   varchar;
    v_sumber varchar;
    v_n      integer;
begin
    select h.kd_transaksi, h.no_bukti, h.ispost
      into v_kode, v_lama, v_post
      from orvena_db3.bukti4 h where h.ibukti = p_ibukti
       for update;
    if not found then
        raise exception 'Dokumen tidak ditemukan !' using errcode = 'ZV020';
    end if;
    -- The routine writes as its owner: the caller's own input right of the code decides, as it does for
    -- the clerk's own writes.
    if pg_catalog.pg_has_role(session_user, 'velmar_operator', 'MEMBER')
       and not pg_catalog.pg_has_role(session_user, 'velmar_admin', 'MEMBER')
       and not exists (select 1
                       from orvena_db3.layar_menu m
                       join orvena_db3.menu_tipe_detail a on a.nama_component = m.nama_component
                       join orvena_db3.vuser_menu b on b.imenu = a.imenu
                       where m.layar = v_kode and b.vuser = session_user::text and b.hak_input = '1'
                         and (b.hak_tampil = '1'
                              or not exists (select 1 from orvena_db3.menu_tersembunyi t
                                             where t.nama_component = m.nama_component))) then
        raise exception using errcode = '42501',
            message = pg_catalog.format('Maaf, anda tidak punya hak input di transaksi %s !', v_kode);
    end if;
    if v_post = '1' then
        raise exception 'Maaf, sudah di-POST !, tidak bisa diubah...' using errcode = 'ZV002';
    end if;
    v_nomor := coalesce(p_nomor, v_lama, '');
    v_nota := pg_catalog.btrim(v_nomor);
    v_sumber := case v_kode when '881' then '796' when '886' then '861' end;

    select count(*) into v_n from orvena_db3.fsumber_terima(v_kode, v_nota);
    if v_n = 0 or v_nota = '' then
        return query select 'TIDAK_ADA'::varchar, 0, 0;
        return;
    end if;

    if v_sumber is not null then
        -- Unposted receipts of the same code that carry the number (a refused fetch, a typed reference)
        -- do not keep it from the receipt that takes it: the claim decides among those.
        if exists (select 1 from orvena_db3.bukti4 b
                    where pg_catalog.btrim(b.no_bukti) = v_nota and b.ibukti <> p_ibukti
                      and not (b.kd_transaksi = v_kode and b.ispost = '0')) then
            return query select 'DUPLIKAT'::varchar, 0, 0;
            return;
        end if;
        if exists (select 1 from orvena_db3.fsumber_terima(v_kode, v_nota) s where s.kd_item is null) then
            return query select 'KONVERSI'::varchar, 0, 0;
            return;
        end if;
        -- The claim moves only when the new one is taken: a receipt fetching the same source at this
        -- moment makes this one wait for its end; once it is committed this one is refused and keeps the
        -- claim it held.
        begin
            delete from orvena_db3.bukti4_ambil a
             where a.ibukti = p_ibukti and (a.sumber, a.no_nota) is distinct from (v_sumber, v_nota);
            insert into orvena_db3.bukti4_ambil (ibukti, sumber, no_nota)
            values (p_ibukti, v_sumber, v_nota)
            on conflict do nothing;
            if not exists (select 1 from orvena_db3.bukti4_ambil a
                            where a.ibukti = p_ibukti and a.sumber = v_sumber and a.no_nota = v_nota) then
                raise exception using errcode = 'ZV120';
            end if;
        exception when sqlstate 'ZV120' then
            return query select 'DUPLIKAT'::varchar, 0, 0;
            return;
        end;
        update orvena_db3.bukti4 set no_bukti = v_nomor, keterangan = v_nota
         where ibukti = p_ibukti and (no_bukti, keterangan) is distinct from (v_nomor, v_nota);
    else
        if exists (select 1 from orvena_db3.fsumber_terima(v_kode, v_nota) s where s.kd_item is null) then
            return query select 'BARANG'::varchar, 0, 0;
            return;
        end if;
        update orvena_db3.bukti4 set no_bukti = v_nomor
         where ibukti = p_ibukti and no_bukti is distinct from v_nomor;
    end if;

    delete from orvena_db3.bukti_detail4 where ibukti = p_ibukti;
    insert into orvena_db3.bukti_detail4 (ibukti, kd_item, keterangan, rasio, kd_satuan, no_batch, kd_warna,
                                          no_bukti, qty1, qty6, kd_sub_lokasi)
    select p_ibukti, s.kd_item, s.keterangan, s.rasio, s.kd_satuan, s.no_batch, s.kd_warna, s.no_bukti,
           s.qty1, s.qty6, '30-00000'
    from orvena_db3.fsumber_terima(v_kode, v_nota) s
    order by s.urut;
    return query
        select 'OK'::varchar, count(*)::integer, (count(*) filter (where s.tanpa_rasio))::integer
        from orvena_db3.fsumber_terima(v_kode, v_nota) s;
end
$$;

-- Posting a receipt 881 or 886 (ISPOST to "1", also a receipt stored posted at once) that takes a source
-- document: the one whose number its NO_BUKTI holds, or the one it holds the claim of. Refused (ZV121) when
--   - it holds the claim of another number than its reference (the reference was changed after the fetch);
--   - the source it holds the claim of is no longer posted;
--   - another receipt holds the claim of its reference;
--   - another posted receipt of the same code carries the same reference.
-- Postings of receipts of one source take turns (a lock per source until the transaction ends), so of two
-- receipts posted at once the second sees the first. A receipt whose reference names no source document
-- and that holds no claim (lines typed by the clerk) is not checked.
create function orvena_db3.trg_bukti4_klaim()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_sumber varchar := case new.kd_transaksi when '881' then '796' else '861' end;
    v_nota   varchar := pg_catalog.btrim(coalesce(new.no_bukti, ''));
    v_klaim  varchar;
    v_lain   varchar;
begin
    if new.ispost is distinct from '1' or (tg_op = 'UPDATE' and old.ispost = '1') then
        return new;
    end if;
    if tg_op = 'UPDATE' then
        select a.no_nota into v_klaim from orvena_db3.bukti4_ambil a where a.ibukti = new.ibukti;
    end if;
    -- Lines typed without a reference are not checked; a reference must name a posted source document
    -- (one unposted since, deleted since or never posted is refused below).
    if v_klaim is null and v_nota = '' then
        return new;
    end if;
    if v_klaim is not null and v_klaim <> v_nota then
        raise exception using errcode = 'ZV121',
            message = 'Maaf, No. Bukti ' || v_nota || ' bukan No Nota yang di-Ambil Data (' || v_klaim
                      || '), silahkan Ambil Data ulang !';
    end if;
    perform orvena_db3.kunci_posting('terima|' || v_sumber || '|' || v_nota);
    if not exists (select 1 from orvena_db3.fsumber_terima(new.kd_transaksi, v_nota)) then
        raise exception using errcode = 'ZV121',
            message = 'Maaf, No Nota ' || v_nota || ' tidak ada atau belum di-POST, silahkan Ambil Data ulang !';
    end if;
    if exists (select 1 from orvena_db3.bukti4_ambil a
                where a.sumber = v_sumber and a.no_nota = v_nota and a.ibukti is distinct from new.ibukti) then
        raise exception using errcode = 'ZV121',
            message = 'Maaf, No Nota ' || v_nota || ' sudah di-Ambil Data penerimaan lain, tidak bisa di-POST !';
    end if;
    select coalesce(b.no_nota, b.ibukti::varchar) into v_lain
      from orvena_db3.bukti4 b
     where b.kd_transaksi = new.kd_transaksi and b.ispost = '1' and b.ibukti <> new.ibukti
       and pg_catalog.btrim(b.no_bukti) = v_nota
     limit 1;
    if found then
        raise exception using errcode = 'ZV121',
            message = 'Maaf, No Nota ' || v_nota || ' sudah diterima gudang di No Nota ' || v_lain
                      || ', tidak bisa di-POST lagi !';
    end if;
    return new;
end
$$;

drop trigger if exists bukti4_klaim on orvena_db3.bukti4;
create trigger bukti4_klaim before insert or update on orvena_db3.bukti4
    for each row when (new.kd_transaksi in ('881', '886'))
    execute function orvena_db3.trg_bukti4_klaim();

-- Unposting (orvena_db3.unpost) refuses (ZV122) to return a hand-over 796 numbered `p_no_nota` to unposted
-- while a posted receipt 881 took it (holds its claim or carries its number): that receipt is unposted
-- first. The cone-winding documents of 886 belong to their own application and are not unposted here.
-- It runs on every unposting, so it reads by index only: the posted hand-over of that number first (most
-- numbers are not one), then the receipts carrying the number and those holding its claim, each by its own
-- index (an OR of the two, planned once for any number, read every posted receipt).
create function orvena_db3.tolak_unpost_diterima(p_no_nota varchar)
    returns void
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_terima varchar;
begin
    if not exists (select 1 from orvena_db3.bukti s
                    where s.no_nota = p_no_nota and s.kd_transaksi = '796' and s.ispost = '1') then
        return;
    end if;
    select coalesce(t.no_nota, t.ibukti::varchar) into v_terima
      from (select r.no_nota, r.ibukti
              from orvena_db3.bukti4 r
             where pg_catalog.btrim(r.no_bukti) = p_no_nota and r.kd_transaksi = '881' and r.ispost = '1'
            union all
            select r.no_nota, r.ibukti
              from orvena_db3.bukti4_ambil a
              join orvena_db3.bukti4 r on r.ibukti = a.ibukti
             where a.sumber = '796' and a.no_nota = p_no_nota and r.kd_transaksi = '881' and r.ispost = '1') t
     order by t.no_nota
     limit 1;
    if found then
        raise exception using errcode = 'ZV122',
            message = 'Maaf, No Nota ' || p_no_nota || ' sudah diterima gudang di No Nota ' || v_terima
                      || ', unpost penerimaan itu dulu !';
    end if;
end
$$;

grant execute on function orvena_db3.fsumber_terima(varchar, varchar),
    orvena_db3.fambil_terima(integer, varchar), orvena_db3.trg_bukti4_klaim() to velmar_operator;
