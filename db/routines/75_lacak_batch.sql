-- Batch tracing ("Lacak Batch"): the way of a lot or a dyeing batch through the department, backward (where
-- the yarn came from) and forward (where it went), from a batch, a lot, a document number or one document
-- line. TRACE.md says which records link two steps; where none does, the tree says so instead of guessing.

drop function if exists orvena_db3.flacak_batch(varchar, varchar, varchar);
drop function if exists orvena_db3.flacak_batch(varchar, varchar, varchar, varchar, varchar);
drop function if exists orvena_db3.flacak_baris_lot(varchar[]);
drop function if exists orvena_db3.flacak_baris_batch(varchar[]);
drop function if exists orvena_db3.fsisa_lacak(varchar[]);
drop view if exists orvena_db3.vlacak_baris;
drop view if exists orvena_db3.vlacak_baris_p;
drop view if exists orvena_db3.vlacak_baris_m;
drop view if exists orvena_db3.vlacak_baris_g;
drop function if exists orvena_db3.flacak_tahap(varchar);
drop function if exists orvena_db3.flacak_nama_tahap(integer);

-- The step of the way a transaction code records, in the order the yarn passes: 10 softcone results, 15
-- their corrections, 20 hand-over to dyeing, 30 dyeing results, 35 dyeing corrections, 37 toll dyeing, 40
-- hand-over to drying, 50 drying results, 55 drying corrections, 60 hand-over to the warehouse, 70 warehouse
-- receipts, 80 warehouse issues (and the dyeing order). Null for the codes the way does not pass.
create function orvena_db3.flacak_tahap(p_kd_transaksi varchar)
    returns integer
    language sql
    immutable
as $$
    select case
        when p_kd_transaksi = '791' then 10
        when p_kd_transaksi = '799' then 15
        when p_kd_transaksi = '794' then 20
        when p_kd_transaksi = '792' then 30
        when p_kd_transaksi = '804' then 35
        when p_kd_transaksi in ('797', '798') then 37
        when p_kd_transaksi = '795' then 40
        when p_kd_transaksi = '793' then 50
        when p_kd_transaksi = '807' then 55
        when p_kd_transaksi = '796' then 60
        when p_kd_transaksi like '8__' and p_kd_transaksi not between '810' and '814' then 70
        when p_kd_transaksi like '6__' then 80
    end
$$;

-- The name of a step as the tree shows it; 69 and 81 are the warehouse documents that carry no batch and
-- are shown as possible links only.
create function orvena_db3.flacak_nama_tahap(p_tahap integer)
    returns varchar
    language sql
    immutable
as $$
    select case p_tahap
        when 10 then 'Hasil Softcone (791)'
        when 15 then 'Koreksi Hasil Softcone (799)'
        when 20 then 'Serah Terima ke Celup (794)'
        when 30 then 'Hasil Celup (792)'
        when 35 then 'Koreksi Celup (804)'
        when 37 then 'Maklon (797/798)'
        when 40 then 'Serah Terima ke Pengering (795)'
        when 50 then 'Hasil Pengeringan (793)'
        when 55 then 'Koreksi Pengering (807)'
        when 60 then 'Serah Terima ke Gudang Warna (796)'
        when 69 then 'Penerimaan Gudang Warna tanpa batch (kemungkinan)'
        when 70 then 'Penerimaan Gudang Warna'
        when 80 then 'Pengeluaran Gudang Warna'
        when 81 then 'Pengeluaran Gudang Warna tanpa batch (kemungkinan)'
    end::varchar
$$;

-- Every line of the way in one shape: its step, the lot and base number (lot key "lot|base") and the
-- colour and batch (batch key "base|colour|batch") it can be linked by, its kilograms and pieces as the
-- document records them (corrections signed by their kind: an "_OUT" kind takes away), its place or
-- machine, and the stock place a warehouse line takes from or puts into.
create view orvena_db3.vlacak_baris_p as
select 'bukti'::varchar as keluarga, h.ibukti, d.ibukti_detail, h.kd_transaksi,
       orvena_db3.flacak_tahap(h.kd_transaksi) as tahap, h.tgl, h.no_nota, h.ispost, h.no_bukti,
       d.kd_item, coalesce(nullif(btrim(d.keterangan), ''), i.nama_item)::varchar as nama_item,
       substr(d.kd_item, 4)::varchar as base, coalesce(btrim(d.kd_warna), '')::varchar as kd_warna,
       btrim(d.no_batch)::varchar as no_batch, btrim(d.kd_item2)::varchar as no_lot,
       case when h.kd_transaksi in ('791', '792', '793')
                then coalesce(nullif(btrim(d.no_mesin), ''), d.kd_sub_lokasi)
            when h.kd_transaksi in ('794', '795', '796')
                then d.kd_sub_lokasi || ' > ' || coalesce(d.kd_sub_lokasi2, '')
            else d.kd_sub_lokasi end::varchar as tempat,
       d.kd_sub_lokasi::varchar as tempat_stok,
       case when h.kd_transaksi in ('791', '792', '793') then coalesce(d.qty1, 0)
            when h.kd_transaksi in ('794', '795', '796') then coalesce(d.qty2, 0)
            else case when h.no_resep like '%\_OUT' then -1 else 1 end * coalesce(d.qty4, 0) end as kg,
       case when h.kd_transaksi in ('791', '792', '793') then coalesce(d.qty2, 0)
            when h.kd_transaksi in ('794', '795', '796') then coalesce(d.qty7, 0)
            else case when h.no_resep like '%\_OUT' then -1 else 1 end * coalesce(d.qty5, 0) end as pcs,
       case when h.kd_transaksi in ('799', '804', '807') then 'Jenis ' || coalesce(h.no_resep, '')
            when coalesce(btrim(h.no_bukti), '') <> '' then 'No. WO/Bukti ' || btrim(h.no_bukti)
       end::varchar as catatan
from orvena_db3.bukti h
join orvena_db3.bukti_detail d on d.ibukti = h.ibukti
left join orvena_db3.item i on i.kd_item = d.kd_item
where h.kd_transaksi in ('791', '792', '793', '794', '795', '796', '799', '804', '807');

create view orvena_db3.vlacak_baris_m as
select 'bukti_mkl'::varchar as keluarga, h.ibukti, d.ibukti_detail, h.kd_transaksi,
       orvena_db3.flacak_tahap(h.kd_transaksi) as tahap, h.tgl, h.no_nota, h.ispost, h.no_bukti,
       d.kd_item, coalesce(nullif(btrim(d.keterangan), ''), i.nama_item)::varchar as nama_item,
       substr(d.kd_item, 4)::varchar as base, coalesce(btrim(d.kd_warna), '')::varchar as kd_warna,
       btrim(d.no_batch)::varchar as no_batch, ''::varchar as no_lot,
       (d.kd_sub_lokasi || ' > ' || coalesce(d.kd_sub_lokasi2, ''))::varchar as tempat,
       d.kd_sub_lokasi::varchar as tempat_stok,
       coalesce(d.qty2, 0) as kg, coalesce(d.qty7, 0) as pcs,
       case when coalesce(btrim(h.no_bukti), '') <> '' then 'No. Bukti ' || btrim(h.no_bukti) end::varchar
           as catatan
from orvena_db3.bukti_mkl h
join orvena_db3.bukti_detail_mkl d on d.ibukti = h.ibukti
left join orvena_db3.item i on i.kd_item = d.kd_item
where h.kd_transaksi in ('797', '798');

-- Issues name the stock place they take from in KD_SUB_LOKASI2 (KD_SUB_LOKASI when empty) and their
-- destination in KD_SUB_LOKASI; 688 takes QTY9/QTY10 from stock and names its partner in TTD4.
create view orvena_db3.vlacak_baris_g as
select 'bukti4'::varchar as keluarga, h.ibukti, d.ibukti_detail, h.kd_transaksi,
       orvena_db3.flacak_tahap(h.kd_transaksi) as tahap, h.tgl, h.no_nota, h.ispost, h.no_bukti,
       d.kd_item, coalesce(nullif(btrim(d.keterangan), ''), i.nama_item)::varchar as nama_item,
       substr(d.kd_item, 4)::varchar as base, coalesce(btrim(d.kd_warna), '')::varchar as kd_warna,
       btrim(d.no_batch)::varchar as no_batch, ''::varchar as no_lot,
       case when h.kd_transaksi like '6%'
                then coalesce(nullif(btrim(d.kd_sub_lokasi2), ''), d.kd_sub_lokasi) || ' > '
                     || coalesce(d.kd_sub_lokasi, '')
            else d.kd_sub_lokasi end::varchar as tempat,
       case when h.kd_transaksi like '6%' then coalesce(nullif(btrim(d.kd_sub_lokasi2), ''), d.kd_sub_lokasi)
            else d.kd_sub_lokasi end::varchar as tempat_stok,
       case when h.kd_transaksi = '688' then coalesce(d.qty9, 0)
            when h.kd_transaksi like '6%' then coalesce(d.qty3, 0)
            else coalesce(d.qty1, 0) end as kg,
       case when h.kd_transaksi = '688' then coalesce(d.qty10, 0)
            when h.kd_transaksi like '6%' then coalesce(d.qty8, 0)
            else coalesce(d.qty6, 0) end as pcs,
       case when h.kd_transaksi like '6%'
                then concat_ws(', ', case when coalesce(btrim(d.no_bukti), '') <> ''
                                          then 'Resep ' || btrim(d.no_bukti) end,
                               case when h.kd_transaksi = '688' and coalesce(btrim(h.ttd4), '') <> ''
                                    then 'Mitra ' || btrim(h.ttd4) end,
                               case when coalesce(btrim(h.no_resep), '') <> '' then btrim(h.no_resep) end)
            when coalesce(btrim(h.no_bukti), '') <> '' then 'Rujukan ' || btrim(h.no_bukti)
       end::varchar as catatan
from orvena_db3.bukti4 h
join orvena_db3.bukti_detail4 d on d.ibukti = h.ibukti
left join orvena_db3.item i on i.kd_item = d.kd_item
where orvena_db3.flacak_tahap(h.kd_transaksi) is not null;

create view orvena_db3.vlacak_baris as
select * from orvena_db3.vlacak_baris_p
union all
select * from orvena_db3.vlacak_baris_m
union all
select * from orvena_db3.vlacak_baris_g;

-- The lines of a trace's lots (keys "lot|base": the production lines that record the lot) and of its batch
-- keys ("base|colour|batch": every family's lines). Each key is looked up on its own through the indexes of
-- the lot and of the batch key, never by lot or batch alone (a batch of a day's whole dyeing holds a hundred
-- keys); the subqueries stay per key ("offset 0") so that the planner cannot trade the lookups for a scan of
-- every line.
create function orvena_db3.flacak_baris_lot(p_lot varchar[])
    returns setof orvena_db3.vlacak_baris
    language sql
    stable
as $$
    select b.*
    from (select distinct split_part(x, '|', 1) as no_lot, split_part(x, '|', 2) as base from unnest(p_lot) x) l
    cross join lateral (select * from orvena_db3.vlacak_baris_p p
                        where p.no_lot = l.no_lot and p.base = l.base offset 0) b
$$;

create function orvena_db3.flacak_baris_batch(p_kunci varchar[])
    returns setof orvena_db3.vlacak_baris
    language sql
    stable
as $$
    select b.*
    from (select distinct split_part(x, '|', 1) as base, split_part(x, '|', 2) as kd_warna,
                          split_part(x, '|', 3) as no_batch
          from unnest(p_kunci) x) k
    cross join lateral (select * from orvena_db3.vlacak_baris v
                        where v.no_batch = k.no_batch and v.base = k.base and v.kd_warna = k.kd_warna offset 0) b
$$;

-- What the way's lines leave at the stages between its steps, kilograms, each stage under the step that takes
-- from it: 20 the softcone stock (stage 10, LOKASI), 30 the dyeing supply (21, PROSES), 40 the dyed stock (21,
-- LOKASI) with what is out at the toll dyer (40), 50 the drying supply (22, PROSES), 60 the dried stock (22,
-- LOKASI), 70 what the hand-overs to the warehouse (796) sent and no receipt has taken yet (none claimed the
-- hand-over, none names it as its reference). The lines come as "source|IBUKTI|IBUKTI_DETAIL|ISPOST" (source
-- as the ledger names the families: P production, M toll dyeing, G warehouse). Their rows are the ledger's:
-- a posted line's the ledger holds (read by its document's key), a line not yet posted the rows its posting
-- will write (kartu_baris, the ledger's own rules), so that it counts here as it counts in the steps. A supply
-- counts its cones: a result takes out of it what the yarn weighs after the machine, so once the last cone is
-- through, the supply's kilograms are the machine's loss, not yarn; the cones still waiting weigh what the
-- cones that came in weighed.
create function orvena_db3.fsisa_lacak(p_baris varchar[])
    returns table (langkah integer, kg numeric)
    language sql
    stable
as $$
    with baris as materialized (
        select split_part(x, '|', 1) as sumber, split_part(x, '|', 2)::integer as ibukti,
               split_part(x, '|', 3)::integer as ibukti_detail, split_part(x, '|', 4) = '1' as ispost
        from unnest(p_baris) x),
    dok as (
        select distinct b.sumber, b.ibukti, b.ispost from baris b),
    r as materialized (
        select k.ibukti_detail, k.sumber::varchar as sumber, k.kd_transaksi::varchar as kd_transaksi,
               k.no_nota::varchar as no_nota, k.kd_lokasi::varchar as kd_lokasi,
               k.jns_lokasi::varchar as jns_lokasi, k.qty_in::numeric as qty_in, k.qty_out::numeric as qty_out,
               k.qty_in2::numeric as qty_in2, k.qty_out2::numeric as qty_out2
        from dok d
        join orvena_db3.kartu_stok k on k.sumber = d.sumber and k.ibukti = d.ibukti
        where d.ispost
        union all
        select b.ibukti_detail, b.sumber, b.kd_transaksi, b.no_nota, b.kd_lokasi, b.jns_lokasi, b.qty_in,
               b.qty_out, b.qty_in2, b.qty_out2
        from (select d.sumber, array_agg(d.ibukti) as ibukti from dok d where not d.ispost group by 1) u
        cross join lateral orvena_db3.kartu_baris(u.sumber, u.ibukti) b),
    gerak as (
        select r.* from r where exists (select 1 from baris b where b.sumber = r.sumber
                                                              and b.ibukti_detail = r.ibukti_detail)),
    tahap as (
        select case when g.kd_lokasi = '10' and g.jns_lokasi = 'LOKASI' then 20
                    when g.kd_lokasi = '21' and g.jns_lokasi = 'PROSES' then 30
                    when (g.kd_lokasi = '21' and g.jns_lokasi = 'LOKASI') or g.kd_lokasi = '40' then 40
                    when g.kd_lokasi = '22' and g.jns_lokasi = 'PROSES' then 50
                    when g.kd_lokasi = '22' and g.jns_lokasi = 'LOKASI' then 60 end as langkah,
               g.qty_in, g.qty_out, g.qty_in2, g.qty_out2
        from gerak g)
    select t.langkah,
           round(case when t.langkah in (30, 50)
                           and sum(t.qty_in2) filter (where t.qty_in > 0 and t.qty_in2 > 0) > 0
                      then sum(t.qty_in2 - t.qty_out2) * sum(t.qty_in) filter (where t.qty_in > 0 and t.qty_in2 > 0)
                           / sum(t.qty_in2) filter (where t.qty_in > 0 and t.qty_in2 > 0)
                      else sum(t.qty_in - t.qty_out) end, 4)
    from tahap t
    where t.langkah is not null
    group by 1
    union all
    select 70, sum(g.qty_out - g.qty_in)
    from gerak g
    where g.kd_transaksi = '796'
      and not exists (select 1 from orvena_db3.bukti4_ambil a where a.sumber = '796' and a.no_nota = g.no_nota)
      and not exists (select 1 from orvena_db3.bukti4 h
                      where btrim(h.no_bukti) = btrim(g.no_nota) and h.kd_transaksi like '8%')
$$;

-- The tree of a start point, one row per node in the order it shows, each after its parent:
--   p_jenis 'BATCH' (a dyeing batch), 'LOT' (a softcone lot), 'NOTA' (a document number of any family
--   but jet dyeing) or 'BARIS' (one line: p_nilai its IBUKTI_DETAIL, p_keluarga its line family
--   'bukti', 'bukti_mkl' or 'bukti4'). A batch may be narrowed to one item and colour, as a row of a period
--   screen per batch names them: p_kd_item an item of the batch (its base number counts, as the batch key
--   links the stages), p_warna the colour as the row shows it (its name, its code when it has none, '' for
--   lines without a colour); null narrows nothing. The batch number alone is used again for other items and
--   colours.
-- Nodes: jenis 'ARAH' (id 1 "Titik awal", 2 "Asal (mundur)", 3 "Tujuan (maju)"), 'TAHAP' (a step: what
-- went in, kg_masuk, is what the step before it on the way put out; kg_sisa what of it is still at the stage
-- between the two (fsisa_lacak); kg_susut and persen_susut the loss, what went in less what the step put out
-- less what is still there),
-- 'DOKUMEN' (one line of a document: date, number, place or machine, colour, batch, lot, kilograms and
-- pieces, posted or not) and 'CATATAN' (where the records do not link further, and lists cut short).
-- A start point that names nothing gives no rows; an unknown kind is refused (ZV280), and so is a user
-- without the input right of "Lacak Batch" (42501).
create function orvena_db3.flacak_batch(p_jenis varchar, p_nilai varchar, p_keluarga varchar default null,
                                         p_kd_item varchar default null, p_warna varchar default null)
    returns table (id integer, induk integer, arah varchar, tahap integer, jenis varchar, uraian varchar,
                   tgl timestamp, no_nota varchar, kd_transaksi varchar, nama_transaksi varchar,
                   tempat varchar, kd_item varchar, nama_item varchar, no_lot varchar, kd_warna varchar,
                   warna varchar, no_batch varchar, kg numeric, pcs numeric, ispost varchar, keluarga varchar,
                   ibukti integer, ibukti_detail integer, kg_masuk numeric, kg_sisa numeric, kg_susut numeric,
                   persen_susut numeric, catatan varchar)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    -- At most this many lines per step; a step with more says how many are left out.
    c_batas constant integer := 100;
    v_jenis varchar := upper(btrim(coalesce(p_jenis, '')));
    v_nilai varchar := btrim(coalesce(p_nilai, ''));
    v_base varchar := substr(btrim(p_kd_item), 4);
    v_warna varchar := btrim(p_warna);
    v_mulai orvena_db3.vlacak_baris[];
    v_tahap0 integer;
    v_t0 timestamp;
    v_t1 timestamp;
    -- the dates of the first step of the start's batch keys, for a document or a line (null otherwise)
    v_k0 timestamp;
    v_k1 timestamp;
    v_lot varchar[];
    v_kunci varchar[];
    v_baris integer;
    -- the batches of the way also hold yarn of other lots, or its lots went into other batches too
    v_campur boolean;
    -- the start named more lines than are traced
    v_dipotong boolean;
begin
    -- The screen opens only with the input right of "Lacak Batch"; whoever calls the tree another way is
    -- held to the same right (the function runs as its owner, so the caller is the session's user).
    if not (pg_catalog.pg_has_role(session_user, 'velmar_admin', 'MEMBER')
            or exists (select 1
                       from orvena_db3.vuser_menu b
                       join orvena_db3.menu_tipe_detail a on a.imenu = b.imenu
                       where b.vuser = session_user::text and a.nama_component = 'LacakBatch1'
                         and b.hak_input = '1')) then
        raise exception using errcode = '42501', message = 'Maaf, anda tidak berhak membuka menu Lacak Batch !';
    end if;
    if v_jenis not in ('BATCH', 'LOT', 'NOTA', 'BARIS') then
        raise exception 'Maaf, titik awal "%" tidak dikenal !', p_jenis using errcode = 'ZV280';
    end if;
    if v_nilai = '' or (v_jenis = 'BATCH' and v_nilai = '-') then
        return;
    end if;

    if v_jenis = 'BATCH' then
        select array_agg(b) into v_mulai from orvena_db3.vlacak_baris b
        where b.no_batch = v_nilai and b.tahap is not null
          and (v_base is null or b.base = v_base)
          and (v_warna is null
               or coalesce((select btrim(w.warna) from orvena_db3.warna_baru w
                            where w.kd_warna = b.kd_warna), b.kd_warna) = v_warna);
    elsif v_jenis = 'LOT' then
        select array_agg(b) into v_mulai from orvena_db3.vlacak_baris_p b
        where b.no_lot = v_nilai and b.tahap in (10, 15, 20, 30);
    elsif v_jenis = 'NOTA' then
        select array_agg(b) into v_mulai from orvena_db3.vlacak_baris b
        where b.no_nota = v_nilai and b.tahap is not null;
    else
        if v_nilai !~ '^[0-9]{1,9}$' then
            return;
        end if;
        v_baris := v_nilai::integer;
        select array_agg(b) into v_mulai from orvena_db3.vlacak_baris b
        where b.keluarga = lower(btrim(coalesce(p_keluarga, ''))) and b.ibukti_detail = v_baris
          and b.tahap is not null;
    end if;
    if v_mulai is null then
        return;
    end if;

    -- A batch or lot starts at the first step that records it; a number used on many lines (a lot number
    -- used again over the years) starts from its latest lines.
    select min(s.tahap) into v_tahap0 from unnest(v_mulai) s;
    select array_agg(s order by s.tgl desc, s.ibukti_detail) into v_mulai from unnest(v_mulai) s
    where s.tahap = v_tahap0;
    v_dipotong := cardinality(v_mulai) > c_batas;
    if v_dipotong then
        v_mulai := v_mulai[1:c_batas];
    end if;
    select min(s.tgl), max(s.tgl) into v_t0, v_t1 from unnest(v_mulai) s;

    -- The lots of the start (softcone steps and dyeing results record one) and its batch keys (from the
    -- dyeing results on, where a real batch is recorded: "-" is none).
    select coalesce(array_agg(distinct s.no_lot || '|' || s.base), '{}') into v_lot
    from unnest(v_mulai) s where s.tahap <= 30 and coalesce(s.no_lot, '') <> '';
    select coalesce(array_agg(distinct s.base || '|' || s.kd_warna || '|' || s.no_batch), '{}') into v_kunci
    from unnest(v_mulai) s where s.tahap >= 30 and coalesce(s.no_batch, '') not in ('', '-');

    -- A document or a line of a batch is traced as its batch is: the batch's steps are dated from the batch's
    -- first step (normally its dyeing results), not from the line, so a correction dated after the hand-over
    -- that followed the dyeing still shows that hand-over, and its lots are those of the batch's dyeing.
    if v_jenis in ('NOTA', 'BARIS') and v_tahap0 >= 30 and cardinality(v_kunci) > 0 then
        select min(b.tgl), max(b.tgl) into v_k0, v_k1
        from (select b.tgl, b.tahap, min(b.tahap) over () as pertama
              from orvena_db3.flacak_baris_batch(v_kunci) b
              where b.tahap is not null) b
        where b.tahap = b.pertama;
    end if;

    -- Forward from a lot: the batches its dyeing results made. Backward from a batch: the lots its dyeing
    -- results were dyed from.
    if v_tahap0 < 30 then
        -- the nearest dyeing results after the start
        v_kunci := v_kunci || coalesce((
            select array_agg(distinct k.kunci) from (
                select b.base || '|' || b.kd_warna || '|' || b.no_batch as kunci
                from orvena_db3.flacak_baris_lot(v_lot) b
                where b.tahap = 30 and b.tgl >= v_t0::date and coalesce(b.no_batch, '') not in ('', '-')
                order by b.tgl, b.ibukti_detail
                limit c_batas) k), '{}');
    elsif v_tahap0 >= 30 and cardinality(v_kunci) > 0 then
        v_lot := v_lot || coalesce((
            select array_agg(distinct l.lot) from (
                select b.no_lot || '|' || b.base as lot
                from orvena_db3.flacak_baris_batch(v_kunci) b
                where b.tahap = 30 and b.tgl < coalesce(v_k1, v_t1)::date + 1 and coalesce(b.no_lot, '') <> ''
                order by b.tgl desc, b.ibukti_detail
                limit c_batas) l), '{}');
    end if;
    if v_tahap0 < 30 then
        -- The code, not the step, so that the planner knows how many dyeing results there are and reads
        -- the batch index instead of every dyeing result's header.
        v_campur := exists (select 1 from orvena_db3.flacak_baris_batch(v_kunci) b
                            where b.kd_transaksi = '792'
                              and not (coalesce(b.no_lot, '') || '|' || b.base = any (v_lot)));
    else
        v_campur := exists (select 1 from orvena_db3.flacak_baris_lot(v_lot) b
                            where b.tahap = 30 and b.tgl < coalesce(v_k1, v_t1)::date + 1
                              and not (b.base || '|' || b.kd_warna || '|' || coalesce(b.no_batch, '') = any (v_kunci)));
    end if;

    return query
    with
    -- The start's lines: the document or line named, or every line of the first step that records the
    -- batch or lot.
    awal as (
        select s.*, false as kandidat from unnest(v_mulai) s
    ),
    lain as (
        -- the softcone steps by lot (and the dyeing results when the start is a lot)
        select b.*, false as kandidat
        from orvena_db3.flacak_baris_lot(v_lot) b
        where b.tahap in (10, 15, 20) or (b.tahap = 30 and v_tahap0 < 30)
        union all
        -- from the dyeing results on by batch key
        select b.*, false
        from orvena_db3.flacak_baris_batch(v_kunci) b
        where b.tahap >= 30 and not (b.tahap = 30 and v_tahap0 < 30)
    ),
    terkait as (
        select * from awal
        union all
        select l.* from lain l
        where l.tahap <> v_tahap0
          and case when v_k0 is not null and l.tahap >= 30 then l.tgl >= v_k0::date
                   when v_k0 is not null then l.tgl < v_k1::date + 1
                   else (l.tahap < v_tahap0 and l.tgl < v_t1::date + 1)
                        or (l.tahap > v_tahap0 and l.tgl >= v_t0::date) end
    ),
    -- Issues carry no batch ("-"): those of the received item and colour from the same stock place since
    -- the receipt may have taken it, and are shown as possible only.
    kandidat_keluar as (
        select distinct on (g.ibukti_detail) g.*, true as kandidat
        from (select r.kd_item, r.kd_warna, r.tempat_stok, min(r.tgl) as tgl
              from terkait r where r.tahap = 70 and v_tahap0 <= 70
              group by r.kd_item, r.kd_warna, r.tempat_stok) r
        cross join lateral (
            select d.ibukti_detail
            from orvena_db3.bukti_detail4 d
            join orvena_db3.bukti4 h on h.ibukti = d.ibukti
            where d.kd_item = r.kd_item and coalesce(btrim(d.kd_warna), '') = r.kd_warna
              and coalesce(btrim(d.no_batch), '') in ('', '-') and h.kd_transaksi like '6%'
              and coalesce(nullif(btrim(d.kd_sub_lokasi2), ''), d.kd_sub_lokasi) = r.tempat_stok
              and h.tgl >= r.tgl
            order by h.tgl, d.ibukti_detail
            limit c_batas) k
        join orvena_db3.vlacak_baris_g g on g.ibukti_detail = k.ibukti_detail
    ),
    -- Backward from an issue without batch: the receipts of its item and colour at its stock place up to
    -- its date.
    kandidat_terima as (
        select distinct on (g.ibukti_detail) g.*, true as kandidat
        from awal s
        cross join lateral (
            select d.ibukti_detail
            from orvena_db3.bukti_detail4 d
            join orvena_db3.bukti4 h on h.ibukti = d.ibukti
            where d.kd_item = s.kd_item and coalesce(btrim(d.kd_warna), '') = s.kd_warna
              and d.kd_sub_lokasi = s.tempat_stok and orvena_db3.flacak_tahap(h.kd_transaksi) = 70
              and h.tgl <= s.tgl
            order by h.tgl desc, d.ibukti_detail
            limit c_batas) k
        join orvena_db3.vlacak_baris_g g on g.ibukti_detail = k.ibukti_detail
        where s.tahap = 80 and coalesce(s.no_batch, '') in ('', '-')
    ),
    semua as (
        select t.*, t.tahap as langkah from terkait t
        union all
        select k.*, 81 from kandidat_keluar k
        where not exists (select 1 from terkait t where t.keluarga = k.keluarga and t.ibukti_detail = k.ibukti_detail)
        union all
        select k.*, 69 from kandidat_terima k
    ),
    urut as (
        select a.*,
               case when a.langkah < v_tahap0 or a.langkah = 69 then 'MUNDUR'
                    when a.langkah > v_tahap0 then 'MAJU' else 'AWAL' end::varchar as arah_,
               row_number() over (partition by a.langkah
                                  order by case when a.langkah < v_tahap0 or a.langkah = 69
                                                then -extract(epoch from a.tgl) else extract(epoch from a.tgl) end,
                                           a.ibukti_detail) as nomor
        from semua a
    ),
    tahap_ as (
        select u.langkah, min(u.arah_)::varchar as arah_, sum(u.kg) as kg, sum(u.pcs) as pcs, count(*) as n
        from urut u group by u.langkah
    ),
    -- What went into a step of the way: what the step before it on the way put out. Issues have none:
    -- what the warehouse did not issue stays in its stock.
    tahap1 as (
        select t.*,
               case when (t.langkah = 40 and v_campur and v_tahap0 < 30)
                         or (t.langkah = 30 and v_campur and v_tahap0 >= 30) then null
                    when t.langkah in (20, 30, 40, 50, 60, 70) then
                   (select p.langkah from tahap_ p
                    where p.langkah in (10, 20, 30, 40, 50, 60, 70) and p.langkah < t.langkah
                    order by p.langkah desc limit 1) end as dari
        from tahap_ t
    ),
    -- What is still at the stages between the step the input came from and the step: the stock or supply
    -- the way's lines leave there (their ledger rows, posted or not, as the steps count them), each stage
    -- once, under the step that takes from it (fsisa_lacak); read once for the whole tree.
    sisa as materialized (
        select s.langkah, s.kg
        from (select coalesce(array_agg(case t.keluarga when 'bukti' then 'P' when 'bukti_mkl' then 'M' else 'G' end
                                        || '|' || t.ibukti || '|' || t.ibukti_detail || '|' || coalesce(t.ispost, '0')),
                              '{}') as baris
              from terkait t) d
        cross join lateral orvena_db3.fsisa_lacak(d.baris) s
    ),
    tahap2 as (
        select t.*, p.kg as masuk,
               (select sum(x.kg) from sisa x where x.langkah > t.dari and x.langkah <= t.langkah) as sisa
        from tahap1 t
        left join tahap_ p on p.langkah = t.dari
    ),
    simpul as (
        -- directions
        select x.arah_ as arah_, x.id_ as id_, null::integer as induk_, 'ARAH'::varchar as jenis_, null::integer as langkah,
               x.nama::varchar as uraian_, x.kunci1, -100000 as kunci2, 0 as kunci3, 0::bigint as kunci4,
               null::timestamp as tgl_, null::varchar as no_nota_, null::varchar as kd_transaksi_,
               null::varchar as tempat_, null::varchar as kd_item_, null::varchar as nama_item_,
               null::varchar as no_lot_, null::varchar as kd_warna_, null::varchar as no_batch_,
               null::numeric as kg_, null::numeric as pcs_, null::varchar as ispost_, null::varchar as keluarga_,
               null::integer as ibukti_, null::integer as ibukti_detail_, null::numeric as masuk_,
               null::numeric as sisa_,
               null::varchar as catatan_
        from (values ('AWAL', 1, 'Titik awal', 1), ('MUNDUR', 2, 'Asal (mundur)', 2),
                     ('MAJU', 3, 'Tujuan (maju)', 3)) as x(arah_, id_, nama, kunci1)
        union all
        -- steps
        select t.arah_, 100 + t.langkah, case t.arah_ when 'AWAL' then 1 when 'MUNDUR' then 2 else 3 end,
               'TAHAP', t.langkah, orvena_db3.flacak_nama_tahap(t.langkah),
               case t.arah_ when 'AWAL' then 1 when 'MUNDUR' then 2 else 3 end,
               case when t.arah_ = 'MUNDUR' then -t.langkah else t.langkah end, 0, 0,
               null, null, null, null, null, null, null, null, null, t.kg, t.pcs, null, null, null, null,
               t.masuk, case when t.masuk is not null then coalesce(t.sisa, 0) end,
               case when t.langkah = 40 and v_campur and v_tahap0 < 30 then
                        'Batch hasil celup lot ini juga berisi benang lot lain: susut tidak dihitung'
                    when t.langkah = 30 and v_campur and v_tahap0 >= 30 then
                        'Lot asal juga dicelup ke batch lain: susut celup tidak dihitung per batch'
                    when t.langkah = 81 then
                        'Pengeluaran gudang tidak mencatat batch: pengeluaran barang dan warna yang sama dari '
                        || 'lokasi stok yang sama sejak penerimaan, belum tentu dari batch ini'
                    when t.langkah = 69 then
                        'Pengeluaran ini tidak mencatat batch: penerimaan barang dan warna yang sama di lokasi '
                        || 'stok yang sama sampai tanggal pengeluaran, belum tentu asalnya'
               end
        from tahap2 t
        union all
        -- lines
        select u.arah_, 1000 + (row_number() over (order by u.langkah, u.nomor))::integer, 100 + u.langkah,
               'DOKUMEN', u.langkah,
               coalesce(nullif(btrim(u.no_nota), ''), 'Reg ' || u.ibukti)::varchar,
               case u.arah_ when 'AWAL' then 1 when 'MUNDUR' then 2 else 3 end,
               case when u.arah_ = 'MUNDUR' then -u.langkah else u.langkah end, 1, u.nomor,
               u.tgl, u.no_nota, u.kd_transaksi, u.tempat, u.kd_item, u.nama_item, nullif(u.no_lot, ''),
               nullif(u.kd_warna, ''), u.no_batch, u.kg, u.pcs, u.ispost, u.keluarga, u.ibukti, u.ibukti_detail,
               null, null, u.catatan
        from urut u where u.nomor <= c_batas
        union all
        -- steps cut short
        select t.arah_, 200 + t.langkah, 100 + t.langkah, 'CATATAN', t.langkah,
               ('... dan ' || (t.n - c_batas) || ' baris lain tidak ditampilkan')::varchar,
               case t.arah_ when 'AWAL' then 1 when 'MUNDUR' then 2 else 3 end,
               case when t.arah_ = 'MUNDUR' then -t.langkah else t.langkah end, 2, 0,
               null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null,
               null, null
        from tahap_ t where t.n > c_batas
        union all
        -- a start named on more lines than are traced
        select 'AWAL', 302, 1, 'CATATAN', null,
               ('Titik awal tercatat di lebih dari ' || c_batas || ' baris: yang dilacak ' || c_batas
                || ' baris terbaru')::varchar, 1, 1000, 0, 0,
               null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null,
               null, null
        where v_dipotong
        union all
        -- where the records link no further back
        select 'MUNDUR', 301, 2, 'CATATAN', null, x.teks::varchar, 2, 1000, 0, 0,
               null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null,
               null, null
        from (select case
                  when min(t.langkah) filter (where t.langkah < 69) = 10 or v_tahap0 = 10 then
                      'Bon barang benang grey tidak mencatat lot: asal sebelum hasil softcone tidak bisa dilacak'
                  when v_tahap0 between 30 and 60 and cardinality(v_lot) = 0 then
                      'Hasil celup tidak mencatat NO LOT: asal softcone tidak bisa dilacak'
                  when v_tahap0 = 70 and not exists (select 1 from tahap_ t2 where t2.langkah < 70) then
                      'Tidak ada dokumen produksi dengan barang, warna dan batch ini: asal penerimaan tidak bisa dilacak'
                  when v_tahap0 between 20 and 60
                       and not exists (select 1 from tahap_ t2 where t2.langkah < v_tahap0) then
                      'Tidak ada dokumen sebelumnya yang mencatat lot atau batch ini: asal tidak bisa dilacak'
              end as teks
              from tahap_ t) x
        where x.teks is not null
    )
    select s.id_::integer, s.induk_::integer, s.arah_::varchar, s.langkah::integer, s.jenis_::varchar,
           s.uraian_::varchar, s.tgl_::timestamp, s.no_nota_::varchar, s.kd_transaksi_::varchar,
           tr.nama_transaksi::varchar, s.tempat_::varchar, s.kd_item_::varchar, s.nama_item_::varchar,
           s.no_lot_::varchar, s.kd_warna_::varchar, w.warna::varchar, s.no_batch_::varchar, s.kg_::numeric,
           s.pcs_::numeric, s.ispost_::varchar, s.keluarga_::varchar, s.ibukti_::integer,
           s.ibukti_detail_::integer, s.masuk_::numeric, s.sisa_::numeric, (s.masuk_ - s.kg_ - s.sisa_)::numeric,
           case when s.masuk_ <> 0 then round((s.masuk_ - s.kg_ - s.sisa_) / s.masuk_ * 100, 2) end::numeric,
           s.catatan_::varchar
    from simpul s
    left join orvena_db3.transaksi tr on tr.kd_transaksi = s.kd_transaksi_
    left join orvena_db3.warna_baru w on w.kd_warna = s.kd_warna_
    where s.jenis_ <> 'ARAH' or exists (select 1 from simpul c where c.induk_ = s.id_)
    order by s.kunci1, s.kunci2, s.kunci3, s.kunci4;
end
$$;

alter function orvena_db3.flacak_batch(varchar, varchar, varchar, varchar, varchar) owner to velmar_laporan;
grant select on orvena_db3.vlacak_baris, orvena_db3.vlacak_baris_p, orvena_db3.vlacak_baris_m,
    orvena_db3.vlacak_baris_g, orvena_db3.transaksi, orvena_db3.warna_baru, orvena_db3.bukti4,
    orvena_db3.bukti_detail4 to velmar_laporan;
-- the caller's right of "Lacak Batch"
grant select on orvena_db3.vuser_menu, orvena_db3.menu_tipe_detail to velmar_laporan;
grant execute on function orvena_db3.flacak_tahap(varchar), orvena_db3.flacak_nama_tahap(integer)
    to velmar_laporan, velmar_operator;
revoke all on function orvena_db3.flacak_baris_lot(varchar[]), orvena_db3.flacak_baris_batch(varchar[]),
    orvena_db3.fsisa_lacak(varchar[]) from public;
grant execute on function orvena_db3.flacak_baris_lot(varchar[]), orvena_db3.flacak_baris_batch(varchar[]),
    orvena_db3.fsisa_lacak(varchar[]), orvena_db3.kartu_baris(varchar, integer[]) to velmar_laporan;
-- what the way's lines leave at the stages: their ledger rows (for a line not yet posted kartu_baris reads
-- every family's lines and the places' kinds) and the claims of the receipts that fetched hand-overs
grant select on orvena_db3.bukti_detail, orvena_db3.bukti_mkl, orvena_db3.bukti_detail_mkl, orvena_db3.bukti_2017,
    orvena_db3.bukti_detail_2017, orvena_db3.sub_lokasi, orvena_db3.bukti4_ambil to velmar_laporan;
grant execute on function orvena_db3.flacak_batch(varchar, varchar, varchar, varchar, varchar) to velmar_operator;
