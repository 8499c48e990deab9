-- The fetch of the warehouse receipts ("&Ambil Data"): the lines of a source document become the lines of
-- an unposted receipt in one unit of work. The routine runs with the caller's rights, so the input right of
-- the receipt's code, the transaction lock and the posted guard apply to what it writes.

drop function if exists orvena_db3.fsumber_terima(varchar, varchar) cascade;
drop function if exists orvena_db3.fambil_terima(integer) cascade;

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

-- Fetches the lines of the source document whose number the receipt `p_ibukti` carries in NO_BUKTI
-- (blanks trimmed). Returns what happened and leaves the receipt's lines as they were unless it is 'OK':
--   'TIDAK_ADA'  no source line: "No Nota tidak ada !";
--   'DUPLIKAT'   881/886: another warehouse document carries the number as its reference, or another
--                receipt has already fetched it (also one fetching it at this moment: the second waits for
--                the first and is refused once the first is committed);
--   'KONVERSI'   881/886: a source item is not booked under a yarn-group item;
--   'BARANG'     a source line without item;
--   'OK'         the receipt's lines were replaced by `baris` new lines, `tanpa_rasio` of them without a
--                ratio to compute their pieces ("CEK RASIO MASTER !").
-- On 881 and 886 every outcome but 'TIDAK_ADA' also puts the number into the header's KETERANGAN. A posted
-- receipt is refused with the posted guard's error (ZV002).
create function orvena_db3.fambil_terima(p_ibukti integer)
    returns table (hasil varchar, baris integer, tanpa_rasio integer)
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_kode  varchar;
    v_nota  varchar;
    v_post  varchar;
    v_ambil boolean;
    v_n     integer;
begin
    select h.kd_transaksi, btrim(coalesce(h.no_bukti, '')), h.ispost
      into v_kode, v_nota, v_post
      from orvena_db3.bukti4 h where h.ibukti = p_ibukti
       for update;
    if not found then
        raise exception 'Dokumen tidak ditemukan !' using errcode = 'ZV020';
    end if;
    if v_post = '1' then
        raise exception 'Maaf, sudah di-POST !, tidak bisa diubah...' using errcode = 'ZV002';
    end if;
    v_ambil := v_kode in ('881', '886');

    select count(*) into v_n from orvena_db3.fsumber_terima(v_kode, v_nota);
    if v_n = 0 or v_nota = '' then
        return query select 'TIDAK_ADA'::varchar, 0, 0;
        return;
    end if;

    if v_ambil then
        update orvena_db3.bukti4 set keterangan = v_nota
         where ibukti = p_ibukti and keterangan is distinct from v_nota;
        if exists (select 1 from orvena_db3.bukti4 b
                    where b.no_bukti = v_nota and b.ibukti <> p_ibukti) then
            return query select 'DUPLIKAT'::varchar, 0, 0;
            return;
        end if;
        if exists (select 1 from orvena_db3.fsumber_terima(v_kode, v_nota) s where s.kd_item is null) then
            return query select 'KONVERSI'::varchar, 0, 0;
            return;
        end if;
        delete from orvena_db3.bukti4_ambil where ibukti = p_ibukti;
        insert into orvena_db3.bukti4_ambil (ibukti, sumber, no_nota)
        values (p_ibukti, case v_kode when '881' then '796' else '861' end, v_nota)
        on conflict (sumber, no_nota) do nothing;
        if not found then
            return query select 'DUPLIKAT'::varchar, 0, 0;
            return;
        end if;
    elsif exists (select 1 from orvena_db3.fsumber_terima(v_kode, v_nota) s where s.kd_item is null) then
        return query select 'BARANG'::varchar, 0, 0;
        return;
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

grant execute on function orvena_db3.fsumber_terima(varchar, varchar), orvena_db3.fambil_terima(integer)
    to velmar_operator;
