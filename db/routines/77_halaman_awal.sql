-- The stock figures below nothing (there should be none), one row per kept figure: the production stages'
-- (stok_produksi: softcone results in kilograms, the others in pieces) and the warehouse's places, items and
-- colours (stok_gudang); `kode` is the stage. The start page's red tiles and the screen they open read these
-- very rows, ordered by stage, place, item, colour and batch. Only users with the input right of "Halaman
-- Awal" (HalamanAwal1) may read them.
drop function if exists orvena_db3.fstok_minus();
create or replace function orvena_db3.fstok_minus()
    returns table (
        kode          varchar,
        kd_sub_lokasi varchar,
        kd_item       varchar,
        kd_warna      varchar,
        no_batch      varchar,
        kg            numeric,
        pcs           numeric)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
begin
    if not orvena_db3.fhak_menu('HalamanAwal1', 'INPUT') then
        raise exception using
            errcode = '42501',
            message = 'Maaf, anda tidak punya hak Halaman Awal !';
    end if;
    -- Softcone results are checked in kilograms (0.0001 kg tolerance), the supplies and the coloured stock of
    -- the stages in pieces, the warehouse in kilograms and pieces.
    return query
    select m.* from (
        select (case p.jenis when 'A' then '10' when 'C' then '21' when 'K' then '22'
                     else substr(p.kd_sub_lokasi, 1, 2) end)::varchar as kode,
               p.kd_sub_lokasi::varchar as kd_sub_lokasi, p.kd_item::varchar as kd_item,
               nullif(p.kd_warna, '')::varchar as kd_warna, nullif(p.no_batch, '')::varchar as no_batch,
               p.kg as kg, p.pcs as pcs
        from orvena_db3.stok_produksi p
        -- the grey yarn's figure G holds the ledger's share only (the issue notes are read apart): not a stock
        where p.jenis <> 'G' and (p.kg < 0 or p.pcs < 0)
          and case when p.jenis = 'A' then p.kg < -0.0001 else round(p.pcs, 4) < 0 end
        union all
        select '30', g.kd_sub_lokasi::varchar, g.kd_item::varchar, nullif(g.kd_warna, '')::varchar,
               null, g.kg_in - g.kg_out, g.pcs_in - g.pcs_out
        from orvena_db3.stok_gudang g
        where g.kg_in < g.kg_out or g.pcs_in < g.pcs_out) m
    order by m.kode, m.kd_sub_lokasi, m.kd_item, m.kd_warna nulls first, m.no_batch nulls first;
end
$$;

revoke all on function orvena_db3.fstok_minus() from public;
grant execute on function orvena_db3.fstok_minus() to velmar_operator;

-- The supervisor's start page: every figure of its tiles in one call, read from the summaries and from the
-- few rows that are open now (unposted documents, unpost requests), never from the ledger's history.
--
-- Rows by `jenis`:
--   'MINUS'      a stock figure below nothing (there should be none): the kept production figures
--                (stok_produksi: softcone results in kilograms, the others in pieces) and the warehouse's
--                places, items and colours (stok_gudang); `kode` is the stage;
--   'WIP'        per stage and side the stock at the end of today, as the stage's period screen closes it:
--                softcone results (10 LOKASI), dyeing supply and results (21 PROSES, 21 LOKASI), drying
--                supply and results (22 PROSES, 22 LOKASI), the coloured-yarn warehouse (30, every place),
--                and the grey yarn in process of the softcone stage (10 PROSES): what Info WIP SoftCones closes
--                its "Dalam Proses" view with, kilograms, and bales of 181.44 kg in `pcs`;
--   'BELUM_POST' per transaction code and operator the documents saved more than two days ago and not
--                posted: how many, and since when (the oldest); `tgl_awal` and `tgl_akhir` the first and the
--                last of their document dates, the period in which the code's screen lists them;
--   'PERMINTAAN' the unpost requests not released yet ("BARU"): how many, since when; `tgl_awal` and
--                `tgl_akhir` the first and the last day they were filed on, the period the list filters by;
--   'KUNCI'      the transaction lock date, who set it and when.
-- Only users with the input right of the menu item "Halaman Awal" (HalamanAwal1) may read it.
drop function if exists orvena_db3.fhalaman_awal();
create or replace function orvena_db3.fhalaman_awal()
    returns table (
        jenis         varchar,
        kode          varchar,
        kd_sub_lokasi varchar,
        kd_item       varchar,
        kd_warna      varchar,
        no_batch      varchar,
        kg            numeric,
        pcs           numeric,
        jumlah        bigint,
        opr           varchar,
        sejak         timestamp,
        tgl_awal      date,
        tgl_akhir     date)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
declare
    v_hari  date := localtimestamp(0)::date;
    v_batas timestamp := localtimestamp(0) - interval '2 days';
begin
    if not orvena_db3.fhak_menu('HalamanAwal1', 'INPUT') then
        raise exception using
            errcode = '42501',
            message = 'Maaf, anda tidak punya hak Halaman Awal !';
    end if;

    -- Figures below nothing: the rows the screen "Stok di Bawah Nol" lists, in its order.
    return query
    select 'MINUS'::varchar, m.kode, m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch, m.kg, m.pcs,
           null::bigint, null::varchar, null::timestamp, null::date, null::date
    from orvena_db3.fstok_minus() m;

    -- Work in process at the end of today.
    -- The grey yarn in process is the issue notes of the items' raw-yarn codes (their totals less the notes
    -- dated after today, one range of the notes' date index) and the stage's in-process returns and
    -- corrections less the wound results, classified from the balances of stage 10 as the report's fill
    -- classifies its rows.
    return query
    with saldo10 as materialized (select * from orvena_db3.fsaldo(v_hari, '10')),
         item0 as (select distinct g.kd_item from orvena_db3.vitem_bon_grey g),
         item0_bon as (select g.kd_item, g.kd_barang from orvena_db3.vitem_bon_grey g where g.kd_barang is not null),
         bon as (select x.kd_barang, sum(x.qty) as qty
                 from (select t.kd_barang, t.qty
                       from orvena_db3.bon_barang_total t
                       where t.id_bag = 'H' and t.id_sub_bag = 'A' and t.qty <> 0
                       union all
                       select n.kd_barang, -n.qty
                       from krdl02.bon_barang n
                       where n.tgl >= v_hari + 1 and n.id_bag = 'H' and n.id_sub_bag = 'A') x
                 group by x.kd_barang),
         grey as (select sum(b.qty) as kg
                  from item0_bon i join bon b on b.kd_barang = i.kd_barang
                  union all
                  select sum(case when m.kolom like 'in%' then m.kg else -m.kg end)
                  from saldo10 s
                  cross join lateral orvena_db3.finfo_kolom_soft0(s.kd_transaksi, s.jns_lokasi, s.jns_koreksi,
                                                                  s.qty_in, s.qty_out) m
                  where s.kd_item in (select i.kd_item from item0 i))
    select 'WIP'::varchar, s.kd_lokasi::varchar, s.jns_lokasi::varchar, null::varchar, null::varchar,
           null::varchar, coalesce(sum(s.qty_in - s.qty_out), 0), coalesce(sum(s.qty_in2 - s.qty_out2), 0),
           null::bigint, null::varchar, null::timestamp, null::date, null::date
    from (select * from saldo10 x where x.jns_lokasi = 'LOKASI'
          union all
          select * from orvena_db3.fsaldo(v_hari, '21')
          union all
          select * from orvena_db3.fsaldo(v_hari, '22')) s
    where s.jns_lokasi in ('PROSES', 'LOKASI')
    group by s.kd_lokasi, s.jns_lokasi
    union all
    select 'WIP', '10', 'PROSES', null, null, null, round(coalesce(sum(g.kg), 0), 4),
           round(coalesce(sum(g.kg), 0) / 181.44, 4), null, null, null, null, null
    from grey g;
    -- The warehouse's stock at the end of today is its total less the days after today, summed over every
    -- place, item and colour (what fsaldo_gudang gives per key, without building the keys).
    return query
    select 'WIP'::varchar, '30'::varchar, 'LOKASI'::varchar, null::varchar, null::varchar, null::varchar,
           coalesce(sum(g.kg), 0), coalesce(sum(g.pcs), 0), null::bigint, null::varchar, null::timestamp,
           null::date, null::date
    from (select sum(t.kg_in - t.kg_out) as kg, sum(t.pcs_in - t.pcs_out) as pcs
          from orvena_db3.stok_gudang t
          union all
          select sum(h.kg_out - h.kg_in), sum(h.pcs_out - h.pcs_in)
          from orvena_db3.stok_gudang_hari h
          where h.tgl > v_hari) g;

    -- Documents left unposted: saved (or, for older rows without a stamp, dated) more than two days ago.
    return query
    select 'BELUM_POST'::varchar, d.kd_transaksi::varchar, null::varchar, null::varchar, null::varchar,
           null::varchar, null::numeric, null::numeric, count(*), coalesce(d.opr_insert, '')::varchar,
           min(d.saat), min(d.tgl)::date, max(d.tgl)::date
    from (select b.kd_transaksi, b.opr_insert, coalesce(b.tgl_insert, b.tgl) as saat, b.tgl
          from orvena_db3.bukti b where b.ispost = '0'
          union all
          select b.kd_transaksi, b.opr_insert, coalesce(b.tgl_insert, b.tgl), b.tgl
          from orvena_db3.bukti_mkl b where b.ispost = '0'
          union all
          select b.kd_transaksi, b.opr_insert, coalesce(b.tgl_insert, b.tgl), b.tgl
          from orvena_db3.bukti4 b where b.ispost = '0'
          union all
          select b.kd_transaksi, b.opr_insert, coalesce(b.tgl_insert, b.tgl), b.tgl
          from orvena_db3.bukti2 b where b.ispost = '0') d
    where d.saat < v_batas
    group by d.kd_transaksi, d.opr_insert;

    return query
    select 'PERMINTAAN'::varchar, null::varchar, null::varchar, null::varchar, null::varchar, null::varchar,
           null::numeric, null::numeric, count(*), null::varchar, min(r.tgl_insert), min(r.tgl_insert)::date,
           max(r.tgl_insert)::date
    from orvena_db3.permintaan_unpost r
    where r.status = 'BARU';

    return query
    select 'KUNCI'::varchar, null::varchar, null::varchar, null::varchar, null::varchar, null::varchar,
           null::numeric, null::numeric, null::bigint, t.opr_update::varchar, t.transaksi::timestamp,
           null::date, null::date
    from (select 1) as one
    left join orvena_db3.tutup_buku t on true;
end
$$;

revoke all on function orvena_db3.fhalaman_awal() from public;
grant execute on function orvena_db3.fhalaman_awal() to velmar_operator;
