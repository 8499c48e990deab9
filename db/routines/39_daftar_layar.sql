-- Lists that screens open, as one named function each, so that the screen and bench/ send the same read.

-- The item list of the dyeing results (792) for a document of day p_tgl: per item of kind p_jns and yarn group
-- p_kel whose code or name holds p_filter, the softcones handed into dyeing (794 at PROSES, by the softcone
-- twin "10." + base) and the KOREKSI1 increases (804, and 807 booked to the dyeing supply, under the
-- softcone twin, the item itself or its drying twin "22." + base), less what 792 already dyed (LOKASI) and the
-- KOREKSI1 decreases, up to the end of the day, each rounded to 2 decimals; less the lines of document
-- p_ibukti (kilograms QTY1, pieces QTY2). Only items with pieces above zero, by name. The sums are taken
-- over the stage's summary for that day (fsaldo of stage p_lokasi), which gives what the same sums over the
-- stock card give, read once and joined to the items and their softcone twins by equality.
create or replace function orvena_db3.flist_hasil_celup(p_tgl date, p_lokasi varchar, p_jns varchar,
                                                        p_kel varchar, p_filter varchar, p_ibukti integer)
    returns table (nama_item varchar, kd_item varchar, satuan varchar, kd_satuan varchar, rasio numeric,
                   qty numeric, qty2 numeric)
    language plpgsql
    stable
    set jit = off
    set search_path = pg_catalog, pg_temp
as $$
#variable_conflict use_column
begin
    return query
    with s as materialized (
        select * from orvena_db3.fsaldo(p_tgl, p_lokasi)),
    g as (
        select k.kd_item,
               sum(k.qty_in - k.qty_out) filter (where k.kd_transaksi = '794' and k.jns_lokasi = 'PROSES') as m1,
               sum(k.qty_in2 - k.qty_out2) filter (where k.kd_transaksi = '794' and k.jns_lokasi = 'PROSES') as m2,
               sum(k.qty_in - k.qty_out) filter (where k.kd_transaksi in ('804', '807') and k.jns_koreksi = 'KOREKSI1'
                                                   and k.qty_in > 0) as m3,
               sum(k.qty_in2 - k.qty_out2) filter (where k.kd_transaksi in ('804', '807') and k.jns_koreksi = 'KOREKSI1'
                                                     and k.qty_in2 > 0) as m4,
               sum(k.qty_in - k.qty_out) filter (where k.kd_transaksi = '792' and k.jns_lokasi = 'LOKASI') as k1,
               sum(k.qty_in2 - k.qty_out2) filter (where k.kd_transaksi = '792' and k.jns_lokasi = 'LOKASI') as k2,
               sum(k.qty_out - k.qty_in) filter (where k.kd_transaksi in ('804', '807') and k.jns_koreksi = 'KOREKSI1'
                                                   and k.qty_in < 0) as r1,
               sum(k.qty_out2 - k.qty_in2) filter (where k.kd_transaksi in ('804', '807') and k.jns_koreksi = 'KOREKSI1'
                                                     and k.qty_in2 < 0) as r2
        from s k
        group by k.kd_item)
    select a.nama_item::varchar, a.kd_item::varchar, a.satuan::varchar, a.kd_satuan::varchar, a.rasio::numeric,
           (t.awmasuk1 + t.awmasuk3) - (t.awkeluar1 + t.awkoreksi1) - coalesce(b.qty1, 0),
           (t.awmasuk2 + t.awmasuk4) - (t.awkeluar2 + t.awkoreksi2) - coalesce(b.qty2, 0)
    from orvena_db3.vitemall a
    left join g tw on tw.kd_item = '10.' || substr(a.kd_item, 4, 20)
    left join g own on own.kd_item = a.kd_item
    left join g dr on dr.kd_item = '22.' || substr(a.kd_item, 4, 20)
    cross join lateral (
        select round(coalesce(tw.m1, 0), 2) as awmasuk1, round(coalesce(tw.m2, 0), 2) as awmasuk2,
               round(coalesce(tw.m3, 0) + coalesce(own.m3, 0) + coalesce(dr.m3, 0), 2) as awmasuk3,
               round(coalesce(tw.m4, 0) + coalesce(own.m4, 0) + coalesce(dr.m4, 0), 2) as awmasuk4,
               round(coalesce(own.k1, 0), 2) as awkeluar1, round(coalesce(own.k2, 0), 2) as awkeluar2,
               round(coalesce(tw.r1, 0) + coalesce(own.r1, 0) + coalesce(dr.r1, 0), 2) as awkoreksi1,
               round(coalesce(tw.r2, 0) + coalesce(own.r2, 0) + coalesce(dr.r2, 0), 2) as awkoreksi2) t
    left join (select d.kd_item, coalesce(sum(d.qty1), 0) as qty1, coalesce(sum(d.qty2), 0) as qty2
               from orvena_db3.bukti_detail d where d.ibukti = p_ibukti group by d.ibukti, d.kd_item) b
           on b.kd_item = a.kd_item
    where a.kd_jns_item = p_jns and a.kd_sub_kel = p_kel
      and ((a.kd_item like '%' || p_filter || '%') or (a.nama_item like '%' || p_filter || '%'))
      and (t.awmasuk2 + t.awmasuk4) - (t.awkeluar2 + t.awkoreksi2) > 0
    order by a.nama_item;
end
$$;

grant execute on function orvena_db3.flist_hasil_celup(date, varchar, varchar, varchar, varchar, integer)
    to velmar_operator;

-- The softcone stage's two balances that its screens offer (791, 794, 799), per item from the stage's
-- summary for the day (fsaldo of stage p_lokasi, every posted movement up to the end of the day). Both count
-- the two correction conventions: kinds with blanks carry a signed quantity, kinds with a direction suffix an
-- unsigned one that "_IN" adds and "_OUT" takes away. Each term is rounded to four decimals.

-- Raw (grey) yarn received and not yet wound, per item of kind p_jns with a conversion row
-- (vkonversi_item_pgd): the purchasing warehouse's issue notes to the department (bagian "H", sub-bagian "A",
-- through their totals, fbon_barang) of any of the item's warehouse codes, plus the returns from the
-- coloured-yarn warehouse and the in-process corrections that add, less what 791 wound and the corrections
-- that take away; DIFF in kilograms, unrounded.
create or replace function orvena_db3.fsaldo_benang_grey(p_tgl date, p_jns varchar)
    returns table (nama_item varchar, kd_item varchar, satuan varchar, kd_satuan varchar, rasio numeric,
                   rasio2 numeric, kd_sub_kel varchar, diff numeric)
    language plpgsql
    stable
    set jit = off
    set search_path = pg_catalog, pg_temp
as $$
#variable_conflict use_column
begin
    return query
        with kartu as (
            select k.kd_item,
                   round(coalesce(sum(k.qty_out - k.qty_in) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi = 'RETUR GD WARNA'), 0), 4) as awmasuk3,
                   round(coalesce(sum(k.qty_in) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi = 'RETUR_GD_WARNA_IN'), 0), 4) as awmasuk3in,
                   round(coalesce(sum(k.qty_out - k.qty_in) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi = 'KOREKSI1' and k.qty_in < 0), 0), 4)
                       as awkoreksi1,
                   round(coalesce(sum(k.qty_in) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi = 'KOREKSI1_IN'), 0), 4) as awkoreksi1in,
                   -- already wound
                   round(coalesce(sum(k.qty_in - k.qty_out) filter (
                       where k.kd_transaksi = '791' and k.jns_lokasi = 'LOKASI'), 0), 4) as awkeluar1,
                   -- corrections that take away; the return kind offered with "_OUT" takes away as well
                   round(coalesce(sum(k.qty_in - k.qty_out) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi = 'KOREKSI1' and k.qty_in > 0), 0), 4)
                       as awkeluar5,
                   round(coalesce(sum(k.qty_out) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi in ('KOREKSI1_OUT', 'RETUR_GD_WARNA_OUT')), 0),
                         4) as awkeluar5out
            from orvena_db3.fsaldo(p_tgl, p_jns) k
            group by k.kd_item),
        -- the notes up to the end of the day per item: each of the item's warehouse codes once
        kode as (
            select distinct c.kd_item1, k.kode
            from orvena_db3.vkonversi_item_pgd c
            cross join lateral unnest(array[c.kd_item2, c.kd_item3, c.kd_item4, c.kd_item5, c.kd_item6, c.kd_item7,
                                            c.kd_item8, c.kd_item9, c.kd_item10, c.kd_item11, c.kd_item12,
                                            c.kd_item13, c.kd_item14]) k(kode)
            where k.kode is not null),
        bon as (
            select k.kd_item1, round(sum(n.awal), 4) as awmasuk1
            from kode k
            join orvena_db3.fbon_barang('H', 'A', p_tgl + 1, p_tgl + 1) n on n.kd_barang = k.kode
            group by k.kd_item1)
        select a.nama_item::varchar, a.kd_item::varchar, a.satuan::varchar, a.kd_satuan::varchar, a.rasio::numeric,
               a.rasio2::numeric, a.kd_sub_kel::varchar,
               (coalesce(m.awmasuk1, 0) + (coalesce(k.awmasuk3, 0) + coalesce(k.awmasuk3in, 0))
                + (coalesce(k.awkoreksi1, 0) + coalesce(k.awkoreksi1in, 0)))
               - (coalesce(k.awkeluar1, 0) + (coalesce(k.awkeluar5, 0) + coalesce(k.awkeluar5out, 0)))
        from orvena_db3.vitemall a
        join orvena_db3.vkonversi_item_pgd c on c.kd_item1 = a.kd_item
        left join bon m on m.kd_item1 = a.kd_item
        left join kartu k on k.kd_item = a.kd_item
        where a.kd_jns_item = p_jns;
end
$$;

-- The winding results' item list (791): grey yarn not yet wound (fsaldo_benang_grey) of items of kind p_jns
-- in yarn group p_kel whose code or name holds p_filter, up to the end of day p_tgl, less the lines of
-- document p_ibukti (kilograms QTY1, pieces QTY2); pieces are the kilograms over the item's yarn per piece
-- (RASIO2; 0 pieces without it). Items whose kilograms and pieces are both 0 are left out; by name.
create or replace function orvena_db3.flist_benang_grey(p_tgl date, p_jns varchar, p_kel varchar,
                                                        p_filter varchar, p_ibukti integer)
    returns table (nama_item varchar, kd_item varchar, satuan varchar, kd_satuan varchar, rasio numeric,
                   rasio2 numeric, qty numeric, qty2 numeric)
    language plpgsql
    stable
    set jit = off
    set search_path = pg_catalog, pg_temp
as $$
#variable_conflict use_column
begin
    return query
        select s.nama_item, s.kd_item, s.satuan, s.kd_satuan, s.rasio, s.rasio2,
               s.kg - coalesce(o.qty1, 0), s.pcs - coalesce(o.qty2, 0)
        from (select x.*, round(x.diff, 4) as kg,
                     case when coalesce(x.rasio2, 0) <> 0 then round(x.diff / x.rasio2, 4) else 0 end as pcs
              from orvena_db3.fsaldo_benang_grey(p_tgl, p_jns) x) s
        left join (select d.kd_item, coalesce(sum(d.qty1), 0) as qty1, coalesce(sum(d.qty2), 0) as qty2
                   from orvena_db3.bukti_detail d where d.ibukti = p_ibukti group by d.ibukti, d.kd_item) o
               on o.kd_item = s.kd_item
        where s.kd_sub_kel = p_kel
          and (s.kd_item like '%' || coalesce(p_filter, '') || '%'
               or s.nama_item like '%' || coalesce(p_filter, '') || '%')
          and not (s.kg = 0 and s.pcs = 0)
        order by s.nama_item;
end
$$;

-- The in-process correction list (799 "DALAM_PROSES"): every item of kind p_lokasi with a conversion row,
-- whatever its balance, up to the end of day p_tgl, nothing deducted; QTY2 in bales of 181.44 kg, RASIO2 the
-- bale's weight; the place p_lokasi-00000; largest kilograms first.
create or replace function orvena_db3.flist_koreksi_grey(p_tgl date, p_lokasi varchar)
    returns table (nama_item varchar, kd_item varchar, kd_sub_lokasi varchar, satuan varchar, kd_satuan varchar,
                   qty numeric, qty2 numeric, rasio2 numeric)
    language plpgsql
    stable
    set jit = off
    set search_path = pg_catalog, pg_temp
as $$
#variable_conflict use_column
begin
    return query
        select s.nama_item, s.kd_item, (p_lokasi || '-00000')::varchar, s.satuan, s.kd_satuan, round(s.diff, 4),
               round(s.diff / 181.44, 4), 181.44::numeric
        from orvena_db3.fsaldo_benang_grey(p_tgl, p_lokasi) s
        order by 6 desc, 7 desc, s.nama_item;
end
$$;

-- Wound softcones in the stage's stock (794, and 799 "HASIL_PROSES"): 791 results, the returns, reprocessing
-- and corrections that add, less the hand-overs 794 and the corrections that take away, kilograms and pieces
-- (the pieces of a signed "KOREKSI2" row go by the sign of its kilograms), up to the end of day p_tgl. Every
-- item of kind p_lokasi, zero and negative balances included, at the place p_lokasi-00000; largest
-- kilograms first, then largest pieces, then name.
create or replace function orvena_db3.flist_stok_softcone(p_tgl date, p_lokasi varchar)
    returns table (nama_item varchar, kd_item varchar, kd_sub_lokasi varchar, satuan varchar, kd_satuan varchar,
                   qty numeric, qty2 numeric, rasio2 numeric)
    language plpgsql
    stable
    set jit = off
    set search_path = pg_catalog, pg_temp
as $$
#variable_conflict use_column
begin
    return query
        -- each term in kilograms and in pieces, rounded on its own; the pieces of a signed "KOREKSI2" row are
        -- split by the sign of its kilograms, as the kilograms are
        with kartu as (
            select k.kd_item,
                   round(coalesce(sum(k.qty_in - k.qty_out) filter (
                       where k.kd_transaksi = '791'), 0), 4) as awmasuk1,
                   round(coalesce(sum(k.qty_in2 - k.qty_out2) filter (
                       where k.kd_transaksi = '791'), 0), 4) as awmasuk1_2,
                   round(coalesce(sum(k.qty_in - k.qty_out) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi in ('RETUR GD WARNA2')), 0), 4) as awmasuk5,
                   round(coalesce(sum(k.qty_in2 - k.qty_out2) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi in ('RETUR GD WARNA2')), 0), 4) as awmasuk5_2,
                   round(coalesce(sum(k.qty_in) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi in ('RETUR_GD_WARNA2_IN')), 0), 4)
                       as awmasuk5in,
                   round(coalesce(sum(k.qty_in2) filter (
                       where k.kd_transaksi = '799'
                         and k.jns_koreksi in ('RETUR_GD_WARNA2_IN')), 0), 4) as awmasuk5in_2,
                   round(coalesce(sum(k.qty_in - k.qty_out) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi in ('PROSES ULANG')), 0), 4) as awmasuk3,
                   round(coalesce(sum(k.qty_in2 - k.qty_out2) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi in ('PROSES ULANG')), 0), 4) as awmasuk3_2,
                   round(coalesce(sum(k.qty_in) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi in ('PROSES_ULANG_IN')), 0), 4) as awmasuk3in,
                   round(coalesce(sum(k.qty_in2) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi in ('PROSES_ULANG_IN')), 0), 4) as awmasuk3in_2,
                   round(coalesce(sum(k.qty_in - k.qty_out) filter (
                       where k.kd_transaksi = '799'
                         and k.jns_koreksi in ('KOREKSI2') and k.qty_in > 0), 0), 4) as awkoreksi1,
                   round(coalesce(sum(k.qty_in2 - k.qty_out2) filter (
                       where k.kd_transaksi = '799'
                         and k.jns_koreksi in ('KOREKSI2') and k.qty_in > 0), 0), 4) as awkoreksi1_2,
                   round(coalesce(sum(k.qty_in) filter (
                       where k.kd_transaksi = '799'
                         and k.jns_koreksi in ('KOREKSI2_IN', 'KELUAR_PROSES_IN', 'KEMITRAAN_IN'))
                       , 0), 4) as awkoreksi1in,
                   round(coalesce(sum(k.qty_in2) filter (
                       where k.kd_transaksi = '799'
                         and k.jns_koreksi in ('KOREKSI2_IN', 'KELUAR_PROSES_IN', 'KEMITRAAN_IN'))
                       , 0), 4) as awkoreksi1in_2,
                   round(coalesce(sum(k.qty_out - k.qty_in) filter (
                       where k.kd_transaksi = '794'), 0), 4) as awkeluar1,
                   round(coalesce(sum(k.qty_out2 - k.qty_in2) filter (
                       where k.kd_transaksi = '794'), 0), 4) as awkeluar1_2,
                   round(coalesce(sum(k.qty_out - k.qty_in) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi in ('KELUAR PROSES')), 0), 4) as awkeluar5,
                   round(coalesce(sum(k.qty_out2 - k.qty_in2) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi in ('KELUAR PROSES')), 0), 4) as awkeluar5_2,
                   round(coalesce(sum(k.qty_out) filter (
                       where k.kd_transaksi = '799' and k.jns_koreksi in ('KELUAR_PROSES_OUT')), 0), 4)
                       as awkeluar5out,
                   round(coalesce(sum(k.qty_out2) filter (
                       where k.kd_transaksi = '799'
                         and k.jns_koreksi in ('KELUAR_PROSES_OUT')), 0), 4) as awkeluar5out_2,
                   round(coalesce(sum(k.qty_out - k.qty_in) filter (
                       where k.kd_transaksi = '799'
                         and k.jns_koreksi in ('KOREKSI2', 'KEMITRAAN', 'RETUR GD WARNA2') and k.qty_in < 0)
                       , 0), 4) as awkeluar3,
                   round(coalesce(sum(k.qty_out2 - k.qty_in2) filter (
                       where k.kd_transaksi = '799'
                         and k.jns_koreksi in ('KOREKSI2', 'KEMITRAAN', 'RETUR GD WARNA2') and k.qty_in < 0)
                       , 0), 4) as awkeluar3_2,
                   round(coalesce(sum(k.qty_out) filter (
                       where k.kd_transaksi = '799'
                         and k.jns_koreksi in ('KOREKSI2_OUT', 'KEMITRAAN_OUT', 'RETUR_GD_WARNA2_OUT',
                                               'PROSES_ULANG_OUT'))
                       , 0), 4) as awkeluar3out,
                   round(coalesce(sum(k.qty_out2) filter (
                       where k.kd_transaksi = '799'
                         and k.jns_koreksi in ('KOREKSI2_OUT', 'KEMITRAAN_OUT', 'RETUR_GD_WARNA2_OUT',
                                               'PROSES_ULANG_OUT'))
                       , 0), 4) as awkeluar3out_2
            from orvena_db3.fsaldo(p_tgl, p_lokasi) k
            group by k.kd_item)
        select a.nama_item::varchar, a.kd_item::varchar, (p_lokasi || '-00000')::varchar, a.satuan::varchar,
               a.kd_satuan::varchar,
               (coalesce(k.awmasuk1, 0) + coalesce(k.awmasuk5, 0) + coalesce(k.awmasuk5in, 0)
                + coalesce(k.awmasuk3, 0) + coalesce(k.awmasuk3in, 0) + coalesce(k.awkoreksi1, 0)
                + coalesce(k.awkoreksi1in, 0))
               - (coalesce(k.awkeluar1, 0) + coalesce(k.awkeluar5, 0) + coalesce(k.awkeluar5out, 0)
                  + coalesce(k.awkeluar3, 0) + coalesce(k.awkeluar3out, 0)),
               (coalesce(k.awmasuk1_2, 0) + coalesce(k.awmasuk5_2, 0) + coalesce(k.awmasuk5in_2, 0)
                + coalesce(k.awmasuk3_2, 0) + coalesce(k.awmasuk3in_2, 0) + coalesce(k.awkoreksi1_2, 0)
                + coalesce(k.awkoreksi1in_2, 0))
               - (coalesce(k.awkeluar1_2, 0) + coalesce(k.awkeluar5_2, 0) + coalesce(k.awkeluar5out_2, 0)
                  + coalesce(k.awkeluar3_2, 0) + coalesce(k.awkeluar3out_2, 0)),
               a.rasio2::numeric
        from orvena_db3.vitemall a
        left join kartu k on k.kd_item = a.kd_item
        where a.kd_jns_item = p_lokasi
        order by 6 desc, 7 desc, a.nama_item;
end
$$;

grant execute on function orvena_db3.fsaldo_benang_grey(date, varchar),
    orvena_db3.flist_benang_grey(date, varchar, varchar, varchar, integer),
    orvena_db3.flist_koreksi_grey(date, varchar), orvena_db3.flist_stok_softcone(date, varchar)
    to velmar_operator;
