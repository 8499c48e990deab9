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
