-- The production stages' stock figures (schema 0240_stok_produksi.sql): kept by the ledger's trigger beside
-- the rows, read at the end of any day in a time that follows the days after that day, and checked so that
-- no posting or unposting leaves a figure the stage screens offer below nothing on its own day or any later
-- day. The figures and the unit each is checked in:
--   A  softcone results stock per item (791, 794, the 799 results kinds as the results list counts them),
--      kilograms, with the 794 screen's tolerance of 0.0001 kg;
--   C  dyeing supply per dyed item (794 receipts of its softcone twin, 804 "KOREKSI1" and 807 "KOREKSI1" of
--      21-10000 by their sign, less the 792 results), pieces;
--   K  drying supply per base number, colour and batch (795 from "21-00000", 804 and 807 "KOREKSI3" of
--      22-10000 by their sign, less the 793 results), pieces;
--   L  stock places of the dyeing and drying stages per place, item, colour and batch (every family but jet
--      dyeing: results, hand-overs, corrections, toll dispatch and receipt, warehouse rows at those places),
--      pieces.
-- Kilograms of the supplies and the coloured stock are not checked: results and toll documents weigh their
-- pieces at the item's ratio, not at the stock's own kilograms per piece.

-- What one ledger row adds to (or, negative, takes from) the figures; '' for a missing colour or batch.
-- No search_path of its own, so the planner inlines it into the per-row queries that call it (a function
-- with a SET clause is called row by row, ten times slower); it names every object with its schema.
create or replace function orvena_db3.stok_produksi_gerak(p_sumber varchar, p_kd_transaksi varchar,
                                                          p_jns_koreksi varchar, p_kd_lokasi varchar,
                                                          p_jns_lokasi varchar, p_kd_sub_lokasi varchar,
                                                          p_kd_sub_lokasi2 varchar, p_kd_item varchar,
                                                          p_kd_warna varchar, p_no_batch varchar,
                                                          p_qty_in numeric, p_qty_out numeric,
                                                          p_qty_in2 numeric, p_qty_out2 numeric)
    returns table (
        jenis         varchar,
        kd_sub_lokasi varchar,
        kd_item       varchar,
        kd_warna      varchar,
        no_batch      varchar,
        kg            numeric,
        pcs           numeric)
    language sql
    immutable
as $$
    select m.jenis::varchar, coalesce(m.tempat, '')::varchar, coalesce(m.item, '')::varchar, coalesce(m.warna, '')::varchar,
           coalesce(m.batch, '')::varchar, m.kg, m.pcs
    from (
        -- A: softcone results stock per item
        select 'A' as jenis, '10-00000' as tempat, p_kd_item as item, null::varchar as warna,
               null::varchar as batch, a.f * (p_qty_in - p_qty_out) + a.g * p_qty_in + a.h * p_qty_out as kg,
               a.f * (p_qty_in2 - p_qty_out2) + a.g * p_qty_in2 + a.h * p_qty_out2 as pcs
        from (select case when p_kd_transaksi in ('791', '794') then 1
                          when p_kd_transaksi <> '799' then 0
                          when p_jns_koreksi in ('PROSES ULANG', 'KELUAR PROSES') then 1
                          when p_jns_koreksi = 'KOREKSI2' and p_qty_in <> 0 then 1
                          when p_jns_koreksi = 'KEMITRAAN' and p_qty_in < 0 then 1
                          when p_jns_koreksi = 'RETUR GD WARNA2' and p_qty_in < 0 then 2
                          when p_jns_koreksi = 'RETUR GD WARNA2' then 1
                          else 0 end as f,
                     case when p_kd_transaksi = '799'
                           and p_jns_koreksi in ('RETUR_GD_WARNA2_IN', 'PROSES_ULANG_IN', 'KOREKSI2_IN',
                                                 'KELUAR_PROSES_IN', 'KEMITRAAN_IN') then 1 else 0 end as g,
                     case when p_kd_transaksi = '799'
                           and p_jns_koreksi in ('KELUAR_PROSES_OUT', 'KOREKSI2_OUT', 'KEMITRAAN_OUT',
                                                 'RETUR_GD_WARNA2_OUT', 'PROSES_ULANG_OUT') then -1 else 0 end
                         as h) a
        where p_kd_lokasi = '10' and (a.f <> 0 or a.g <> 0 or a.h <> 0)
        union all
        -- G: the ledger's share of the grey yarn in process per softcone item (the issue notes are the
        -- other share, read by fstok_grey_terendah): the winding 791 takes it, the grey-yarn corrections of
        -- 10-10000 give and take it (the older kinds read reversed)
        select 'G', '10-10000', p_kd_item, null, null, g.f * (p_qty_in - p_qty_out) + g.h * p_qty_out + g.i * p_qty_in,
               g.f * (p_qty_in2 - p_qty_out2) + g.h * p_qty_out2 + g.i * p_qty_in2
        from (select case when p_kd_transaksi = '791' and p_jns_lokasi = 'LOKASI' then -1
                          when p_kd_transaksi = '799' and p_jns_lokasi = 'PROSES'
                               and p_jns_koreksi in ('KOREKSI1', 'RETUR GD WARNA') then -1
                          else 0 end as f,
                     case when p_kd_transaksi = '799' and p_jns_lokasi = 'PROSES'
                           and p_jns_koreksi in ('KOREKSI1_OUT', 'RETUR_GD_WARNA_OUT') then -1 else 0 end as h,
                     case when p_kd_transaksi = '799' and p_jns_lokasi = 'PROSES'
                           and p_jns_koreksi in ('KOREKSI1_IN', 'RETUR_GD_WARNA_IN') then 1 else 0 end as i) g
        where p_kd_lokasi = '10' and (g.f <> 0 or g.h <> 0 or g.i <> 0)
        union all
        -- C: dyeing supply per dyed item
        select 'C', '21-10000', '21.' || substr(p_kd_item, 4, 20), null, null,
               c.f * (p_qty_in - p_qty_out), c.f * (p_qty_in2 - p_qty_out2)
        from (select case when p_kd_transaksi = '794' and p_jns_lokasi = 'PROSES' and left(p_kd_item, 3) = '10.'
                          then 1
                          when p_kd_transaksi in ('804', '807') and p_jns_koreksi = 'KOREKSI1' then 1
                          when p_kd_transaksi = '792' and p_jns_lokasi = 'LOKASI' and left(p_kd_item, 3) = '21.'
                          then -1
                          else 0 end as f) c
        where p_kd_lokasi = '21' and c.f <> 0
        union all
        -- K: drying supply per base number, colour and batch
        select 'K', '22-10000', '22.' || substr(p_kd_item, 4, 5), p_kd_warna, p_no_batch, p_qty_in, p_qty_in2
        where p_kd_lokasi = '22' and p_kd_transaksi = '795' and p_kd_sub_lokasi = '22-10000'
          and p_kd_sub_lokasi2 = '21-00000'
        union all
        select 'K', '22-10000', '22.' || substr(p_kd_item, 4, 5), p_kd_warna, p_no_batch, -p_qty_in, -p_qty_in2
        where p_kd_lokasi = '22' and p_kd_transaksi = '793' and p_kd_sub_lokasi = '22-00000'
          and p_kd_sub_lokasi2 is null
        union all
        -- the corrections booked to the drying supply, by their sign
        select 'K', '22-10000', '22.' || substr(p_kd_item, 4, 5), p_kd_warna, p_no_batch, p_qty_in - p_qty_out,
               p_qty_in2 - p_qty_out2
        where p_kd_lokasi = '22' and p_kd_transaksi in ('804', '807') and p_jns_koreksi = 'KOREKSI3'
          and p_kd_sub_lokasi = '22-10000'
        union all
        -- L: the dyeing and drying stages' stock places per item, colour and batch
        select 'L', p_kd_sub_lokasi, p_kd_item, p_kd_warna, p_no_batch, p_qty_in - p_qty_out, p_qty_in2 - p_qty_out2
        where p_kd_lokasi in ('21', '22') and p_jns_lokasi = 'LOKASI') m
    where p_sumber <> 'J' and (m.kg <> 0 or m.pcs <> 0)
$$;

-- Adds the movements of the given keys and days to the totals and the day rows, totals first and in key
-- order, so that two postings of one key take turns on its total row and cannot deadlock.
create or replace function orvena_db3.stok_produksi_terap(p_gerak orvena_db3.stok_produksi_hari[])
    returns void
    language sql
    set search_path = pg_catalog, pg_temp
as $$
    insert into orvena_db3.stok_produksi as s (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, kg, pcs)
    select g.jenis, g.kd_sub_lokasi, g.kd_item, g.kd_warna, g.no_batch, sum(g.kg), sum(g.pcs)
    from unnest(p_gerak) g
    group by 1, 2, 3, 4, 5
    order by 1, 2, 3, 4, 5
    on conflict (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch) do update
    set kg = s.kg + excluded.kg, pcs = s.pcs + excluded.pcs;
    insert into orvena_db3.stok_produksi_hari as h (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, tgl, kg, pcs)
    select g.jenis, g.kd_sub_lokasi, g.kd_item, g.kd_warna, g.no_batch, g.tgl, sum(g.kg), sum(g.pcs)
    from unnest(p_gerak) g
    group by 1, 2, 3, 4, 5, 6
    order by 1, 2, 3, 4, 5, 6
    on conflict (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, tgl) do update
    set kg = h.kg + excluded.kg, pcs = h.pcs + excluded.pcs;
$$;

-- Brings the month rows (stok_produksi_bulan) of the given keys in step with their movements, as
-- stok_gudang_bulan_terap does for the warehouse; runs after stok_produksi_terap, which holds the keys'
-- total rows locked.
create or replace function orvena_db3.stok_produksi_bulan_terap(p_gerak orvena_db3.stok_produksi_hari[])
    returns void
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_baru integer;
begin
    with g as (select g.jenis, g.kd_sub_lokasi, g.kd_item, g.kd_warna, g.no_batch,
                      date_trunc('month', g.tgl)::date as bulan
               from unnest(p_gerak) g
               group by 1, 2, 3, 4, 5, 6),
         baru as (
             insert into orvena_db3.stok_produksi_bulan as b (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch,
                                                              bulan, kg, pcs)
             select g.jenis, g.kd_sub_lokasi, g.kd_item, g.kd_warna, g.no_batch, g.bulan, coalesce(p.kg, 0),
                    coalesce(p.pcs, 0)
             from g
             left join lateral (select p.kg, p.pcs from orvena_db3.stok_produksi_bulan p
                                where p.jenis = g.jenis and p.kd_sub_lokasi = g.kd_sub_lokasi
                                  and p.kd_item = g.kd_item and p.kd_warna = g.kd_warna
                                  and p.no_batch = g.no_batch and p.bulan < g.bulan
                                order by p.bulan desc limit 1) p on true
             order by 1, 2, 3, 4, 5, 6
             on conflict (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, bulan) do nothing
             returning 1)
    select count(*) into v_baru from baru;
    if v_baru > 0 then
        -- each changed row found again by its row address: a join on the key columns was planned as a
        -- scan of every month row of the years
        update orvena_db3.stok_produksi_bulan b
        set berikut = n.berikut
        from (select r.ctid as baris, r.berikut as lama,
                     lead(r.bulan, 1, 'infinity') over (partition by r.jenis, r.kd_sub_lokasi, r.kd_item,
                                                                     r.kd_warna, r.no_batch
                                                        order by r.bulan) as berikut
              from orvena_db3.stok_produksi_bulan r
              where (r.jenis, r.kd_sub_lokasi, r.kd_item, r.kd_warna, r.no_batch)
                    in (select g.jenis, g.kd_sub_lokasi, g.kd_item, g.kd_warna, g.no_batch from unnest(p_gerak) g)) n
        where b.ctid = n.baris and n.lama <> n.berikut;
    end if;
    -- every row from the movement's month on, read once and updated by its row address
    update orvena_db3.stok_produksi_bulan b
    set kg = b.kg + x.kg, pcs = b.pcs + x.pcs
    from (select r.ctid as baris, sum(g.kg) as kg, sum(g.pcs) as pcs
          from unnest(p_gerak) g
          join orvena_db3.stok_produksi_bulan r
            on r.jenis = g.jenis and r.kd_sub_lokasi = g.kd_sub_lokasi and r.kd_item = g.kd_item
           and r.kd_warna = g.kd_warna and r.no_batch = g.no_batch and r.bulan >= date_trunc('month', g.tgl)::date
          group by r.ctid) x
    where b.ctid = x.baris and (x.kg <> 0 or x.pcs <> 0);
end
$$;

-- The lowest balance of one key at the end of day p_tgl or of any later day, kilograms and pieces each at
-- its own lowest, with the first day on which each is reached. Reads the key's total and its days after
-- p_tgl, nothing before.
-- PL/pgSQL, so its plan is kept for the session: the guards call it once per key and statement, and a SQL
-- function would be planned again at each call.
create or replace function orvena_db3.fstok_produksi_terendah(p_jenis varchar, p_kd_sub_lokasi varchar,
                                                              p_kd_item varchar, p_kd_warna varchar,
                                                              p_no_batch varchar, p_tgl date,
                                                              out kg numeric, out tgl_kg date, out pcs numeric,
                                                              out tgl_pcs date)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
#variable_conflict use_column
begin
    with t as (select coalesce(sum(s.kg), 0) as kg, coalesce(sum(s.pcs), 0) as pcs
               from orvena_db3.stok_produksi s
               where s.jenis = p_jenis and s.kd_sub_lokasi = p_kd_sub_lokasi and s.kd_item = p_kd_item
                 and s.kd_warna = coalesce(p_kd_warna, '') and s.no_batch = coalesce(p_no_batch, '')),
         h as (select h.tgl, h.kg, h.pcs
               from orvena_db3.stok_produksi_hari h
               where h.jenis = p_jenis and h.kd_sub_lokasi = p_kd_sub_lokasi and h.kd_item = p_kd_item
                 and h.kd_warna = coalesce(p_kd_warna, '') and h.no_batch = coalesce(p_no_batch, '')
                 and h.tgl > p_tgl),
         -- the balance at the end of p_tgl and of every later day with a movement: the total less the
         -- movements of the days after it
         saldo as (select p_tgl as tgl, t.kg - coalesce((select sum(h.kg) from h), 0) as kg,
                          t.pcs - coalesce((select sum(h.pcs) from h), 0) as pcs
                   from t
                   union all
                   select h.tgl, t.kg - coalesce(sum(h.kg) over w, 0), t.pcs - coalesce(sum(h.pcs) over w, 0)
                   from h cross join t
                   window w as (order by h.tgl desc rows between unbounded preceding and 1 preceding))
    select k.kg, k.tgl, p.pcs, p.tgl into kg, tgl_kg, pcs, tgl_pcs
    from (select s.kg, s.tgl from saldo s order by s.kg, s.tgl limit 1) k
    cross join (select s.pcs, s.tgl from saldo s order by s.pcs, s.tgl limit 1) p;
end
$$;

-- The lowest grey yarn in process of one softcone item at the end of day p_tgl or of any later day, in
-- kilograms, with the first day it is reached: the issue notes of the department's softcone section booked
-- under the item's raw-yarn codes (vitem_bon_grey) plus the ledger's share (figure G). Reads the totals and
-- the notes and day rows after p_tgl. Null for an item without a raw-yarn code: it has no grey-yarn balance
-- (the winding list offers only items with one).
create or replace function orvena_db3.fstok_grey_terendah(p_kd_item varchar, p_tgl date, out kg numeric,
                                                          out tgl date)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
begin
    with kode as (select g.kd_barang from orvena_db3.vitem_bon_grey g
                  where g.kd_item = p_kd_item and g.kd_barang is not null),
         t as (select coalesce((select sum(s.kg) from orvena_db3.stok_produksi s
                                where s.jenis = 'G' and s.kd_sub_lokasi = '10-10000' and s.kd_item = p_kd_item
                                  and s.kd_warna = '' and s.no_batch = ''), 0)
                      + coalesce((select sum(b.qty) from orvena_db3.bon_barang_total b
                                  where b.id_bag = 'H' and b.id_sub_bag = 'A'
                                    and b.kd_barang in (select k.kd_barang from kode k)), 0) as kg),
         h as (select x.tgl, sum(x.kg) as kg
               from (select h.tgl, h.kg from orvena_db3.stok_produksi_hari h
                     where h.jenis = 'G' and h.kd_sub_lokasi = '10-10000' and h.kd_item = p_kd_item
                       and h.kd_warna = '' and h.no_batch = '' and h.tgl > p_tgl
                     union all
                     select b.tgl::date, b.qty from krdl02.bon_barang b
                     where b.id_bag = 'H' and b.id_sub_bag = 'A' and b.kd_barang in (select k.kd_barang from kode k)
                       and b.tgl >= p_tgl + 1) x
               group by x.tgl),
         saldo as (select p_tgl as tgl, t.kg - coalesce((select sum(h.kg) from h), 0) as kg
                   from t
                   union all
                   select h.tgl, t.kg - coalesce(sum(h.kg) over w, 0)
                   from h cross join t
                   window w as (order by h.tgl desc rows between unbounded preceding and 1 preceding))
    select s.kg, s.tgl into kg, tgl from saldo s where exists (select 1 from kode) order by s.kg, s.tgl limit 1;
end
$$;

-- Balances of the figures of one kind at the end of day p_tgl per key; keys whose kilograms and pieces are
-- both nil are left out. Read as fsaldo_gudang reads the warehouse (saldo_cara): the totals less the days
-- after a recent day, else the month rows of the month before or of the day's month and that month's days.
create or replace function orvena_db3.fsaldo_produksi(p_tgl date, p_jenis varchar)
    returns table (kd_sub_lokasi varchar, kd_item varchar, kd_warna varchar, no_batch varchar, kg numeric,
                   pcs numeric)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
    set plan_cache_mode = force_custom_plan
as $$
declare
    v_awal  date := date_trunc('month', p_tgl)::date;
    v_akhir date := (date_trunc('month', p_tgl) + interval '1 month')::date;
    v_cara  char := orvena_db3.saldo_cara(p_tgl);
begin
    if v_cara = 'T' then
        return query
        select x.kd_sub_lokasi::varchar, x.kd_item::varchar, x.kd_warna::varchar, x.no_batch::varchar, sum(x.kg),
               sum(x.pcs)
        from (select s.kd_sub_lokasi, s.kd_item, s.kd_warna, s.no_batch, s.kg, s.pcs
              from orvena_db3.stok_produksi s
              where s.jenis = p_jenis and (s.kg <> 0 or s.pcs <> 0)
              union all
              select h.kd_sub_lokasi, h.kd_item, h.kd_warna, h.no_batch, -h.kg, -h.pcs
              from orvena_db3.stok_produksi_hari h
              where h.jenis = p_jenis and h.tgl > p_tgl) x
        group by 1, 2, 3, 4
        having sum(x.kg) <> 0 or sum(x.pcs) <> 0;
    else
        return query
        select x.kd_sub_lokasi::varchar, x.kd_item::varchar, x.kd_warna::varchar, x.no_batch::varchar, sum(x.kg),
               sum(x.pcs)
        from (select b.kd_sub_lokasi, b.kd_item, b.kd_warna, b.no_batch, b.kg, b.pcs
              from orvena_db3.stok_produksi_bulan b
              where daterange(b.bulan, b.berikut)
                        @> case when v_cara = 'S' then (v_awal - interval '1 month')::date else v_awal end
                and (b.kg <> 0 or b.pcs <> 0) and b.jenis = p_jenis
              union all
              select h.kd_sub_lokasi, h.kd_item, h.kd_warna, h.no_batch, h.kg, h.pcs
              from orvena_db3.stok_produksi_hari h
              where v_cara = 'S' and h.jenis = p_jenis and h.tgl >= v_awal and h.tgl <= p_tgl
              union all
              select h.kd_sub_lokasi, h.kd_item, h.kd_warna, h.no_batch, -h.kg, -h.pcs
              from orvena_db3.stok_produksi_hari h
              where v_cara = 'E' and h.jenis = p_jenis and h.tgl > p_tgl and h.tgl < v_akhir) x
        group by 1, 2, 3, 4
        having sum(x.kg) <> 0 or sum(x.pcs) <> 0;
    end if;
end
$$;

-- The posted documents that took from a key between day p_dari and the end of day p_sampai, latest first
-- (the ones to unpost before the document that brought the yarn in), at most three, as one text.
create or replace function orvena_db3.fstok_produksi_pengambil(p_jenis varchar, p_kd_sub_lokasi varchar,
                                                               p_kd_item varchar, p_kd_warna varchar,
                                                               p_no_batch varchar, p_dari date, p_sampai date)
    returns varchar
    language sql
    stable
    set search_path = pg_catalog, pg_temp
as $$
    select string_agg(d.no_nota, ', ' order by d.tgl desc, d.no_nota desc)
    from (select x.no_nota, max(x.tgl) as tgl
          from orvena_db3.kartu_stok x
          cross join lateral orvena_db3.stok_produksi_gerak(x.sumber, x.kd_transaksi, x.jns_koreksi, x.kd_lokasi,
                                                            x.jns_lokasi, x.kd_sub_lokasi, x.kd_sub_lokasi2,
                                                            x.kd_item, x.kd_warna, x.no_batch, x.qty_in, x.qty_out,
                                                            x.qty_in2, x.qty_out2) m
          where x.kd_lokasi = case p_jenis when 'A' then '10' when 'G' then '10' when 'C' then '21' when 'K' then '22'
                                           else left(p_kd_sub_lokasi, 2) end
            and x.tgl >= p_dari and x.tgl < p_sampai + 1 and x.sumber <> 'J'
            and m.jenis = p_jenis and m.kd_sub_lokasi = p_kd_sub_lokasi and m.kd_item = p_kd_item
            and m.kd_warna = coalesce(p_kd_warna, '') and m.no_batch = coalesce(p_no_batch, '')
            and case when p_jenis in ('A', 'G') then m.kg else m.pcs end < 0
          group by x.no_nota
          order by 2 desc, 1 desc
          limit 3) d
$$;

-- Keeps the figures in step with the ledger rows a statement wrote (posting) or removed (unposting), in
-- that statement's transaction, and refuses the statement when a key it lowers would end below nothing on
-- the document's day or any later day. A posting is refused when it takes more than the key holds (ZV240;
-- on a later day: later documents already took that yarn, so a backdated posting cannot take it again);
-- an unposting when yarn it brought was taken by a later document (ZV241, naming that document). A posting
-- is checked per day it lowers a key (a key it raises on balance on every day is not read); an unposting
-- per key it lowers on balance. The total rows it updates stay locked until the transaction ends, so a
-- second posting of the same key waits and then reads the first one's figures.
create or replace function orvena_db3.trg_kartu_stok_produksi()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_gerak  orvena_db3.stok_produksi_hari[];
    r        record;
    v_low    record;
    v_nilai  numeric;
    v_tgl    date;
    v_satuan varchar;
    v_nama   varchar;
    v_kunci  varchar;
    v_ambil  varchar;
begin
    if tg_op = 'INSERT' then
        select array_agg(row (m.jenis, m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch, x.tgl::date, m.kg,
                              m.pcs)::orvena_db3.stok_produksi_hari)
        into v_gerak
        from baru x
        cross join lateral orvena_db3.stok_produksi_gerak(x.sumber, x.kd_transaksi, x.jns_koreksi, x.kd_lokasi,
                                                          x.jns_lokasi, x.kd_sub_lokasi, x.kd_sub_lokasi2,
                                                          x.kd_item, x.kd_warna, x.no_batch, x.qty_in, x.qty_out,
                                                          x.qty_in2, x.qty_out2) m
        where x.sumber <> 'J' and x.kd_lokasi in ('10', '21', '22');
    else
        select array_agg(row (m.jenis, m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch, x.tgl::date, -m.kg,
                              -m.pcs)::orvena_db3.stok_produksi_hari)
        into v_gerak
        from lama x
        cross join lateral orvena_db3.stok_produksi_gerak(x.sumber, x.kd_transaksi, x.jns_koreksi, x.kd_lokasi,
                                                          x.jns_lokasi, x.kd_sub_lokasi, x.kd_sub_lokasi2,
                                                          x.kd_item, x.kd_warna, x.no_batch, x.qty_in, x.qty_out,
                                                          x.qty_in2, x.qty_out2) m
        where x.sumber <> 'J' and x.kd_lokasi in ('10', '21', '22');
    end if;
    if v_gerak is null then
        return null;
    end if;
    perform orvena_db3.stok_produksi_terap(v_gerak);
    perform orvena_db3.stok_produksi_bulan_terap(v_gerak);

    -- the keys to check and the first day to check each from: for a posting every day on which the
    -- statement lowers the key, for an unposting the key's days when the statement lowers it on balance
    for r in select d.jenis, d.kd_sub_lokasi, d.kd_item, d.kd_warna, d.no_batch,
                    min(d.tgl) filter (where tg_op = 'DELETE' or d.turun < 0) as tgl
             from (select g.jenis, g.kd_sub_lokasi, g.kd_item, g.kd_warna, g.no_batch, g.tgl,
                          case when g.jenis in ('A', 'G') then sum(g.kg) else sum(g.pcs) end as turun,
                          sum(case when g.jenis in ('A', 'G') then sum(g.kg) else sum(g.pcs) end)
                              over (partition by g.jenis, g.kd_sub_lokasi, g.kd_item, g.kd_warna, g.no_batch)
                              as bersih
                   from unnest(v_gerak) g
                   group by 1, 2, 3, 4, 5, 6) d
             group by 1, 2, 3, 4, 5
             having case when tg_op = 'INSERT' then min(d.turun) < 0 else min(d.bersih) < 0 end
             order by 1, 2, 3, 4, 5 loop
        if r.jenis = 'G' then
            select g.kg, g.tgl as tgl_kg into v_low from orvena_db3.fstok_grey_terendah(r.kd_item, r.tgl) g;
            continue when v_low.kg is null or round(v_low.kg, 4) >= 0;
            v_nilai := v_low.kg;
            v_tgl := v_low.tgl_kg;
            v_satuan := 'Kg';
        else
            select * into v_low
            from orvena_db3.fstok_produksi_terendah(r.jenis, r.kd_sub_lokasi, r.kd_item, r.kd_warna, r.no_batch,
                                                    r.tgl);
        end if;
        if r.jenis = 'G' then
            null;
        elsif r.jenis = 'A' then
            continue when v_low.kg >= -0.0001;
            v_nilai := v_low.kg;
            v_tgl := v_low.tgl_kg;
            v_satuan := 'Kg';
        else
            continue when round(v_low.pcs, 4) >= 0;
            v_nilai := v_low.pcs;
            v_tgl := v_low.tgl_pcs;
            v_satuan := 'Pcs';
        end if;
        v_nama := case r.jenis when 'A' then 'Stok hasil softcone' when 'G' then 'Stok benang grey dalam proses'
                               when 'C' then 'Stok pasokan celup'
                               when 'K' then 'Stok pasokan pengering' else 'Stok' end;
        v_kunci := pg_catalog.format('%s %s%s%s di lokasi %s', v_nama, r.kd_item,
                                     case when r.kd_warna <> '' then ' warna ' || r.kd_warna else '' end,
                                     case when r.no_batch <> '' then ' batch ' || r.no_batch else '' end,
                                     r.kd_sub_lokasi);
        if tg_op = 'INSERT' then
            -- short on a later day: what this document takes, documents of the days after it already took
            v_ambil := case when v_tgl > r.tgl
                            then orvena_db3.fstok_produksi_pengambil(r.jenis, r.kd_sub_lokasi, r.kd_item,
                                                                     r.kd_warna, r.no_batch, r.tgl + 1, v_tgl) end;
            raise exception using errcode = 'ZV240',
                message = pg_catalog.format(
                    'Maaf, %s tidak cukup: %sdengan dokumen ini stok tanggal %s menjadi %s %s ! '
                    'Tidak bisa di-POST.',
                    lower(left(v_kunci, 1)) || substr(v_kunci, 2),
                    case when v_tgl > r.tgl
                         then 'stok itu sudah diambil dokumen sesudahnya'
                              || coalesce(' (' || v_ambil || ')', '') || ', '
                         else '' end,
                    pg_catalog.to_char(v_tgl, 'DD/MM/YYYY'), pg_catalog.trim_scale(round(v_nilai, 4)), v_satuan);
        end if;
        v_ambil := orvena_db3.fstok_produksi_pengambil(r.jenis, r.kd_sub_lokasi, r.kd_item, r.kd_warna,
                                                       r.no_batch, r.tgl, v_tgl);
        raise exception using errcode = 'ZV241',
            message = pg_catalog.format(
                'Maaf, %s sudah diambil%s: tanpa dokumen ini stok tanggal %s menjadi %s %s ! '
                'Batalkan (unpost) dulu %s.',
                v_kunci, coalesce(' oleh ' || v_ambil, ''), pg_catalog.to_char(v_tgl, 'DD/MM/YYYY'),
                pg_catalog.trim_scale(round(v_nilai, 4)), v_satuan,
                coalesce(v_ambil, 'dokumen yang mengambilnya'));
    end loop;
    return null;
end
$$;

drop trigger if exists kartu_stok_produksi_tambah on orvena_db3.kartu_stok;
create trigger kartu_stok_produksi_tambah after insert on orvena_db3.kartu_stok
    referencing new table as baru
    for each statement execute function orvena_db3.trg_kartu_stok_produksi();
drop trigger if exists kartu_stok_produksi_hapus on orvena_db3.kartu_stok;
create trigger kartu_stok_produksi_hapus after delete on orvena_db3.kartu_stok
    referencing old table as lama
    for each statement execute function orvena_db3.trg_kartu_stok_produksi();

alter function orvena_db3.trg_kartu_stok_produksi() owner to velmar_stok_produksi;
grant usage on schema orvena_db3 to velmar_stok_produksi;
grant select, insert, update on orvena_db3.stok_produksi, orvena_db3.stok_produksi_hari,
    orvena_db3.stok_produksi_bulan to velmar_stok_produksi;
grant select on orvena_db3.kartu_stok to velmar_stok_produksi;
grant select on orvena_db3.stok_produksi, orvena_db3.stok_produksi_hari, orvena_db3.stok_produksi_bulan
    to velmar_laporan, velmar_ledger;
revoke all on function orvena_db3.stok_produksi_terap(orvena_db3.stok_produksi_hari[]) from public;
revoke all on function orvena_db3.stok_produksi_bulan_terap(orvena_db3.stok_produksi_hari[]) from public;
grant execute on function orvena_db3.stok_produksi_terap(orvena_db3.stok_produksi_hari[]),
    orvena_db3.stok_produksi_bulan_terap(orvena_db3.stok_produksi_hari[]),
    orvena_db3.fstok_produksi_pengambil(varchar, varchar, varchar, varchar, varchar, date, date)
    to velmar_stok_produksi;
grant execute on function orvena_db3.stok_produksi_gerak(varchar, varchar, varchar, varchar, varchar, varchar,
    varchar, varchar, varchar, varchar, numeric, numeric, numeric, numeric),
    orvena_db3.fstok_produksi_terendah(varchar, varchar, varchar, varchar, varchar, date),
    orvena_db3.fsaldo_produksi(date, varchar), orvena_db3.fstok_grey_terendah(varchar, date)
    to velmar_stok_produksi, velmar_operator, velmar_laporan, velmar_ledger;
grant usage on schema krdl02 to velmar_stok_produksi;
