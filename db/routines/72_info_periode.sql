-- The period information screens' reports (db/PERIOD_INFO.md says which transaction codes and correction
-- kinds make each column). Each is a set-returning function that only reads (finfo_*): the screens read it
-- directly, so a report costs the same with one session or forty and runs on a read-only standby. The fill
-- procedures stay as thin wrappers that store a function's rows under the calling session's number (fsesi)
-- for whoever reads the report views. A report reads the stock through the summary: the opening from fsaldo (or
-- fsaldo_batch per colour and batch) at the end of the day before the start, the period's columns from the
-- ledger rows of the stage between the start and the end of the end date (one range of the index by stage
-- and date). So a fill's time follows the items and one period's movements, not the years of history.
--
-- Each view has one classifier: given a ledger row (or a summary key), the column it belongs to and the
-- amount it adds there, kilograms and pieces, signed as the column reads (an out-column holds out - in).
-- A column's closing formula (the client's) then gives the stage's position: every row of the stage's side
-- lands in exactly one column.

-- Grey yarn in process at the softcone stage (vmutasisoft0): the 799 in-process corrections at 10-10000
-- and the winding 791 at the stock places; the issue notes come from the neighbour's table separately.
create or replace function orvena_db3.finfo_kolom_soft0(p_kd_transaksi varchar, p_jns_lokasi varchar,
                                                        p_jns_koreksi varchar, p_qty_in numeric, p_qty_out numeric)
    returns table (kolom varchar, kg numeric)
    language sql
    immutable
as $$
    select x.kolom::varchar, x.kg
    from (select case
                     when p_kd_transaksi = '791' and p_jns_lokasi = 'LOKASI' then 'out_hasil'
                     when p_kd_transaksi = '799' and p_jns_lokasi = 'PROSES' then
                         case
                             when p_jns_koreksi = 'RETUR GD WARNA' or p_jns_koreksi = 'RETUR_GD_WARNA_IN' then 'in_retur'
                             when p_jns_koreksi = 'RETUR_GD_WARNA_OUT' then 'out_retur'
                             when p_jns_koreksi = 'KOREKSI1' and p_qty_in < 0 then 'in_koreksi'
                             when p_jns_koreksi = 'KOREKSI1_IN' then 'in_koreksi'
                             when p_jns_koreksi = 'KOREKSI1' and p_qty_in > 0 then 'out_koreksi'
                             when p_jns_koreksi = 'KOREKSI1_OUT' then 'out_koreksi'
                         end
                 end as kolom,
                 case
                     when p_kd_transaksi = '791' then p_qty_in - p_qty_out
                     -- the older kinds count reversed: a negative quantity adds grey yarn
                     when p_jns_koreksi in ('RETUR GD WARNA', 'KOREKSI1') and p_qty_in < 0 then p_qty_out - p_qty_in
                     when p_jns_koreksi in ('RETUR GD WARNA', 'KOREKSI1') then p_qty_in - p_qty_out
                     when p_jns_koreksi like '%\_IN' then p_qty_in
                     else p_qty_out
                 end as kg) x
    where x.kolom is not null
$$;

-- Softcone results at the stage's stock places (vmutasisoft1), rows of side LOKASI of stage 10.
create or replace function orvena_db3.finfo_kolom_soft1(p_kd_transaksi varchar, p_jns_koreksi varchar,
                                                        p_qty_in numeric, p_qty_out numeric, p_qty_in2 numeric,
                                                        p_qty_out2 numeric)
    returns table (kolom varchar, kg numeric, pcs numeric)
    language sql
    immutable
as $$
    select x.kolom::varchar,
           case when x.kolom like 'out%' then p_qty_out - p_qty_in else p_qty_in - p_qty_out end,
           case when x.kolom like 'out%' then p_qty_out2 - p_qty_in2 else p_qty_in2 - p_qty_out2 end
    from (select case
                     when p_kd_transaksi = '791' then 'in_hasil'
                     when p_kd_transaksi = '794' then 'out_st'
                     when p_jns_koreksi in ('RETUR GD WARNA2', 'RETUR_GD_WARNA2_IN') then 'in_retur'
                     when p_jns_koreksi in ('PROSES ULANG', 'PROSES_ULANG_IN') then 'in_repro'
                     when p_jns_koreksi in ('KELUAR PROSES', 'KELUAR_PROSES_OUT') then 'out_proses'
                     when p_jns_koreksi like '%\_OUT' then 'out_koreksi'
                     when p_qty_in - p_qty_out > 0 or (p_qty_in - p_qty_out = 0 and p_qty_in2 - p_qty_out2 >= 0)
                         then 'in_koreksi'
                     else 'out_koreksi'
                 end as kolom) x
$$;

-- Drying supply at 22-10000 (vmutasikering0), rows of side PROSES of stage 22.
create or replace function orvena_db3.finfo_kolom_kering0(p_kd_transaksi varchar, p_jns_koreksi varchar,
                                                          p_qty_in numeric, p_qty_out numeric, p_qty_in2 numeric,
                                                          p_qty_out2 numeric)
    returns table (kolom varchar, kg numeric, pcs numeric)
    language sql
    immutable
as $$
    select x.kolom::varchar,
           case when x.kolom like 'out%' then p_qty_out - p_qty_in else p_qty_in - p_qty_out end,
           case when x.kolom like 'out%' then p_qty_out2 - p_qty_in2 else p_qty_in2 - p_qty_out2 end
    from (select case
                     when p_kd_transaksi = '795' then 'in_st'
                     when p_jns_koreksi in ('PROSES ULANG', 'PROSES_ULANG_IN') then 'in_repro'
                     when p_kd_transaksi = '793' then 'out_hp'
                     else 'out_koreksi'
                 end as kolom) x
$$;

-- Dried yarn at the drying stage's stock places (vmutasikering1), rows of side LOKASI of stage 22.
create or replace function orvena_db3.finfo_kolom_kering1(p_kd_transaksi varchar, p_jns_koreksi varchar,
                                                          p_qty_in numeric, p_qty_out numeric, p_qty_in2 numeric,
                                                          p_qty_out2 numeric)
    returns table (kolom varchar, kg numeric, pcs numeric)
    language sql
    immutable
as $$
    select x.kolom::varchar,
           case when x.kolom like 'out%' then p_qty_out - p_qty_in else p_qty_in - p_qty_out end,
           case when x.kolom like 'out%' then p_qty_out2 - p_qty_in2 else p_qty_in2 - p_qty_out2 end
    from (select case
                     when p_kd_transaksi = '793' then 'in_hp'
                     when p_kd_transaksi = '796' then 'out_st'
                     when p_jns_koreksi in ('PROSES ULANG', 'PROSES_ULANG_OUT') then 'out_repro'
                     when p_jns_koreksi like '%\_OUT' then 'out_koreksi'
                     when p_qty_in - p_qty_out > 0 or (p_qty_in - p_qty_out = 0 and p_qty_in2 - p_qty_out2 >= 0)
                         then 'in_koreksi'
                     else 'out_koreksi'
                 end as kolom) x
$$;

-- The dyeing report's columns (vinfomutasicelup). Results at the stock places (side LOKASI): 792 in MASUK,
-- 795 in KELUAR1 (out - in), 804 "KOREKSI2" in KOREKSI, 804 "PROSES ULANG", "KELUAR PROSES", "LAINNYA" in
-- KELUAR5 (in - out, added by the closing), every other row of the places in KOREKSI. The dyeing supply
-- (side PROSES, p_proses): 794 in MASUK, 792 in KELUAR1 (out - in), 804 "KOREKSI1" in KOREKSI, the rest in
-- KELUAR5 (in - out).
create or replace function orvena_db3.finfo_kolom_celup(p_proses boolean, p_kd_transaksi varchar,
                                                        p_jns_koreksi varchar, p_qty_in numeric, p_qty_out numeric,
                                                        p_qty_in2 numeric, p_qty_out2 numeric)
    returns table (kolom varchar, kg numeric, pcs numeric)
    language sql
    immutable
as $$
    select x.kolom::varchar,
           case when x.kolom = 'keluar1' then p_qty_out - p_qty_in else p_qty_in - p_qty_out end,
           case when x.kolom = 'keluar1' then p_qty_out2 - p_qty_in2 else p_qty_in2 - p_qty_out2 end
    from (select case
                     when p_proses then
                         case
                             when p_kd_transaksi = '794' then 'masuk1'
                             when p_kd_transaksi = '792' then 'keluar1'
                             when p_kd_transaksi = '804' and p_jns_koreksi = 'KOREKSI1' then 'koreksi1'
                             else 'keluar5'
                         end
                     when p_kd_transaksi = '792' then 'masuk1'
                     when p_kd_transaksi = '795' then 'keluar1'
                     when p_kd_transaksi = '802' then 'masuk3'
                     when p_kd_transaksi = '803' then 'keluar3'
                     when p_kd_transaksi = '804' and p_jns_koreksi in ('PROSES ULANG', 'KELUAR PROSES', 'LAINNYA')
                         then 'keluar5'
                     else 'koreksi1'
                 end as kolom) x
$$;

-- ---------------------------------------------------------------------------------------------------------
-- Reports (and the fills that store them)
-- ---------------------------------------------------------------------------------------------------------

-- Grey yarn in process per softcone item with a conversion row: opening, issue notes, returns, corrections,
-- wound (791); bales of 181.44 kg, every figure rounded to 4 decimals as the report stores it. The report's
-- fill and the year-start balance "DP Softcone" read it; its closing is awal + in - out over the columns.
create or replace function orvena_db3.finfo_soft0(vsysdate date, vsysdate2 date)
    returns table (kd_item varchar, nama_item varchar, awal numeric, awal2 numeric, in_bon_kg numeric,
                   in_bon_ball numeric, in_retur_kg numeric, in_retur_ball numeric, in_koreksi_kg numeric,
                   in_koreksi_ball numeric, out_hasil_kg numeric, out_hasil_ball numeric, out_retur_kg numeric,
                   out_retur_ball numeric, out_koreksi_kg numeric, out_koreksi_ball numeric)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
#variable_conflict use_column
declare
    v_ball numeric := 181.44;
begin
    return query
    with item as (select a.kd_item, a.nama_item
                  from orvena_db3.vitemall a
                  where a.kd_item in (select g.kd_item from orvena_db3.vitem_bon_grey g)),
         bon as (select n.kd_barang, n.awal, n.masuk from orvena_db3.fbon_barang('H', 'A', vsysdate, vsysdate2) n),
         awal as (select s.kd_item,
                         sum(case when m.kolom like 'in%' then m.kg else -m.kg end) as kg
                  from orvena_db3.fsaldo(vsysdate - 1, '10') s
                  cross join lateral orvena_db3.finfo_kolom_soft0(s.kd_transaksi, s.jns_lokasi, s.jns_koreksi,
                                                                  s.qty_in, s.qty_out) m
                  group by s.kd_item),
         gerak as (select k.kd_item,
                          sum(m.kg) filter (where m.kolom = 'in_retur') as in_retur,
                          sum(m.kg) filter (where m.kolom = 'in_koreksi') as in_koreksi,
                          sum(m.kg) filter (where m.kolom = 'out_hasil') as out_hasil,
                          sum(m.kg) filter (where m.kolom = 'out_retur') as out_retur,
                          sum(m.kg) filter (where m.kolom = 'out_koreksi') as out_koreksi
                   from orvena_db3.kartu_stok k
                   cross join lateral orvena_db3.finfo_kolom_soft0(k.kd_transaksi, k.jns_lokasi, k.jns_koreksi,
                                                                   k.qty_in, k.qty_out) m
                   where k.kd_lokasi = '10' and k.sumber <> 'J' and k.tgl >= vsysdate and k.tgl < vsysdate2 + 1
                   group by k.kd_item),
         baris as (select i.kd_item, i.nama_item,
                          coalesce(b.awal, 0) + coalesce(w.kg, 0) as awal,
                          coalesce(b.masuk, 0) as in_bon,
                          coalesce(g.in_retur, 0) as in_retur, coalesce(g.in_koreksi, 0) as in_koreksi,
                          coalesce(g.out_hasil, 0) as out_hasil, coalesce(g.out_retur, 0) as out_retur,
                          coalesce(g.out_koreksi, 0) as out_koreksi
                   from item i
                   cross join lateral (select sum(x.awal) as awal, sum(x.masuk) as masuk
                                       from orvena_db3.vitem_bon_grey g
                                       join bon x on x.kd_barang = g.kd_barang
                                       where g.kd_item = i.kd_item) b
                   left join awal w on w.kd_item = i.kd_item
                   left join gerak g on g.kd_item = i.kd_item)
    select x.kd_item::varchar, x.nama_item::varchar, round(x.awal, 4), round(x.awal / v_ball, 4),
           round(x.in_bon, 4), round(x.in_bon / v_ball, 4), round(x.in_retur, 4), round(x.in_retur / v_ball, 4),
           round(x.in_koreksi, 4), round(x.in_koreksi / v_ball, 4), round(x.out_hasil, 4),
           round(x.out_hasil / v_ball, 4), round(x.out_retur, 4), round(x.out_retur / v_ball, 4),
           round(x.out_koreksi, 4), round(x.out_koreksi / v_ball, 4)
    from baris x;
end
$$;

create or replace procedure orvena_db3.proc_temp_mutasi_softcone0(vsysdate date, vsysdate2 date)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
begin
    delete from orvena_db3.vmutasisoft0_isi where sesi = v_sesi;
    insert into orvena_db3.vmutasisoft0_isi (sesi, kd_item, nama_item, awal, awal2, in_bon_kg, in_bon_ball,
                                             in_retur_kg, in_retur_ball, in_koreksi_kg, in_koreksi_ball,
                                             out_hasil_kg, out_hasil_ball, out_retur_kg, out_retur_ball,
                                             out_koreksi_kg, out_koreksi_ball)
    select v_sesi, f.* from orvena_db3.finfo_soft0(vsysdate, vsysdate2) f;
end
$$;

-- Softcone results stock per softcone item (stage 10, stock places).
create or replace function orvena_db3.finfo_soft1(vsysdate date, vsysdate2 date)
    returns table (kd_item varchar, nama_item varchar, awal numeric, awal2 numeric, in_hasil_kg numeric,
                   in_hasil_pcs numeric, in_retur_kg numeric, in_retur_pcs numeric, in_repro_kg numeric,
                   in_repro_pcs numeric, in_koreksi_kg numeric, in_koreksi_pcs numeric, out_st_kg numeric,
                   out_st_pcs numeric, out_proses_kg numeric, out_proses_pcs numeric, out_koreksi_kg numeric,
                   out_koreksi_pcs numeric)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
#variable_conflict use_column
begin
    return query
    with awal as (select s.kd_item, sum(s.qty_in - s.qty_out) as kg, sum(s.qty_in2 - s.qty_out2) as pcs
                  from orvena_db3.fsaldo(vsysdate - 1, '10') s
                  where s.jns_lokasi = 'LOKASI'
                  group by s.kd_item),
         gerak as (select k.kd_item, m.kolom, sum(m.kg) as kg, sum(m.pcs) as pcs
                   from orvena_db3.kartu_stok k
                   cross join lateral orvena_db3.finfo_kolom_soft1(k.kd_transaksi, k.jns_koreksi, k.qty_in, k.qty_out,
                                                                   k.qty_in2, k.qty_out2) m
                   where k.kd_lokasi = '10' and k.jns_lokasi = 'LOKASI' and k.sumber <> 'J'
                     and k.tgl >= vsysdate and k.tgl < vsysdate2 + 1
                   group by k.kd_item, m.kolom)
    select a.kd_item::varchar, a.nama_item::varchar, coalesce(w.kg, 0), coalesce(w.pcs, 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'in_hasil'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'in_hasil'), 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'in_retur'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'in_retur'), 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'in_repro'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'in_repro'), 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'in_koreksi'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'in_koreksi'), 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'out_st'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'out_st'), 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'out_proses'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'out_proses'), 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'out_koreksi'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'out_koreksi'), 0)
    from orvena_db3.vitemall a
    left join awal w on w.kd_item = a.kd_item
    left join gerak g on g.kd_item = a.kd_item
    where a.kd_jns_item = '10'
    group by a.kd_item, a.nama_item, w.kg, w.pcs;
end
$$;

create or replace procedure orvena_db3.proc_temp_mutasi_softcone1(vsysdate date, vsysdate2 date)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
begin
    delete from orvena_db3.vmutasisoft1_isi where sesi = v_sesi;
    insert into orvena_db3.vmutasisoft1_isi (sesi, kd_item, nama_item, awal, awal2, in_hasil_kg, in_hasil_pcs,
                                             in_retur_kg, in_retur_pcs, in_repro_kg, in_repro_pcs, in_koreksi_kg,
                                             in_koreksi_pcs, out_st_kg, out_st_pcs, out_proses_kg, out_proses_pcs,
                                             out_koreksi_kg, out_koreksi_pcs)
    select v_sesi, f.* from orvena_db3.finfo_soft1(vsysdate, vsysdate2) f;
end
$$;

-- Drying supply per dyed item (stage 22, side PROSES).
create or replace function orvena_db3.finfo_kering0(vsysdate date, vsysdate2 date)
    returns table (kd_item varchar, nama_item varchar, awal_kg numeric, awal_pcs numeric, in_st_kg numeric,
                   in_st_pcs numeric, in_repro_kg numeric, in_repro_pcs numeric, out_hp_kg numeric,
                   out_hp_pcs numeric, out_koreksi_kg numeric, out_koreksi_pcs numeric)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
#variable_conflict use_column
begin
    return query
    with awal as (select s.kd_item, sum(s.qty_in - s.qty_out) as kg, sum(s.qty_in2 - s.qty_out2) as pcs
                  from orvena_db3.fsaldo(vsysdate - 1, '22') s
                  where s.jns_lokasi = 'PROSES'
                  group by s.kd_item),
         gerak as (select k.kd_item, m.kolom, sum(m.kg) as kg, sum(m.pcs) as pcs
                   from orvena_db3.kartu_stok k
                   cross join lateral orvena_db3.finfo_kolom_kering0(k.kd_transaksi, k.jns_koreksi, k.qty_in,
                                                                     k.qty_out, k.qty_in2, k.qty_out2) m
                   where k.kd_lokasi = '22' and k.jns_lokasi = 'PROSES' and k.sumber <> 'J'
                     and k.tgl >= vsysdate and k.tgl < vsysdate2 + 1
                   group by k.kd_item, m.kolom)
    select a.kd_item::varchar, a.nama_item::varchar, coalesce(w.kg, 0), coalesce(w.pcs, 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'in_st'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'in_st'), 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'in_repro'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'in_repro'), 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'out_hp'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'out_hp'), 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'out_koreksi'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'out_koreksi'), 0)
    from orvena_db3.vitemall a
    left join awal w on w.kd_item = a.kd_item
    left join gerak g on g.kd_item = a.kd_item
    where a.kd_jns_item = '21'
    group by a.kd_item, a.nama_item, w.kg, w.pcs;
end
$$;

create or replace procedure orvena_db3.proc_temp_mutasi_pengering0(vsysdate date, vsysdate2 date)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
begin
    delete from orvena_db3.vmutasikering0_isi where sesi = v_sesi;
    insert into orvena_db3.vmutasikering0_isi (sesi, kd_item, nama_item, awal_kg, awal_pcs, in_st_kg, in_st_pcs,
                                               in_repro_kg, in_repro_pcs, out_hp_kg, out_hp_pcs, out_koreksi_kg,
                                               out_koreksi_pcs)
    select v_sesi, f.* from orvena_db3.finfo_kering0(vsysdate, vsysdate2) f;
end
$$;

-- Dried yarn per dried item (stage 22, stock places).
create or replace function orvena_db3.finfo_kering1(vsysdate date, vsysdate2 date)
    returns table (kd_item varchar, nama_item varchar, awal_kg numeric, awal_pcs numeric, in_hp_kg numeric,
                   in_hp_pcs numeric, in_koreksi_kg numeric, in_koreksi_pcs numeric, out_st_kg numeric,
                   out_st_pcs numeric, out_repro_kg numeric, out_repro_pcs numeric, out_koreksi_kg numeric,
                   out_koreksi_pcs numeric)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
#variable_conflict use_column
begin
    return query
    with awal as (select s.kd_item, sum(s.qty_in - s.qty_out) as kg, sum(s.qty_in2 - s.qty_out2) as pcs
                  from orvena_db3.fsaldo(vsysdate - 1, '22') s
                  where s.jns_lokasi = 'LOKASI'
                  group by s.kd_item),
         gerak as (select k.kd_item, m.kolom, sum(m.kg) as kg, sum(m.pcs) as pcs
                   from orvena_db3.kartu_stok k
                   cross join lateral orvena_db3.finfo_kolom_kering1(k.kd_transaksi, k.jns_koreksi, k.qty_in,
                                                                     k.qty_out, k.qty_in2, k.qty_out2) m
                   where k.kd_lokasi = '22' and k.jns_lokasi = 'LOKASI' and k.sumber <> 'J'
                     and k.tgl >= vsysdate and k.tgl < vsysdate2 + 1
                   group by k.kd_item, m.kolom)
    select a.kd_item::varchar, a.nama_item::varchar, coalesce(w.kg, 0), coalesce(w.pcs, 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'in_hp'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'in_hp'), 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'in_koreksi'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'in_koreksi'), 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'out_st'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'out_st'), 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'out_repro'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'out_repro'), 0),
           coalesce(sum(g.kg) filter (where g.kolom = 'out_koreksi'), 0),
           coalesce(sum(g.pcs) filter (where g.kolom = 'out_koreksi'), 0)
    from orvena_db3.vitemall a
    left join awal w on w.kd_item = a.kd_item
    left join gerak g on g.kd_item = a.kd_item
    where a.kd_jns_item = '22'
    group by a.kd_item, a.nama_item, w.kg, w.pcs;
end
$$;

create or replace procedure orvena_db3.proc_temp_mutasi_pengering1(vsysdate date, vsysdate2 date)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
begin
    delete from orvena_db3.vmutasikering1_isi where sesi = v_sesi;
    insert into orvena_db3.vmutasikering1_isi (sesi, kd_item, nama_item, awal_kg, awal_pcs, in_hp_kg, in_hp_pcs,
                                               in_koreksi_kg, in_koreksi_pcs, out_st_kg, out_st_pcs, out_repro_kg,
                                               out_repro_pcs, out_koreksi_kg, out_koreksi_pcs)
    select v_sesi, f.* from orvena_db3.finfo_kering1(vsysdate, vsysdate2) f;
end
$$;

-- The dyeing report per item: p_proses false gives the results at the stock places of stage p_kd_jns_item
-- for its items; true gives the supply (side PROSES of stage p_kd_jns_item) for the items of kind
-- p_kd_jns_item2, a row of the stage's own kind counting for the item of the same base number. Quantities
-- are divided by p_rasio.
create or replace function orvena_db3.finfo_celup(vsysdate date, vsysdate2 date, p_kd_jns_item varchar,
                                                  p_kd_jns_item2 varchar, p_rasio integer, p_proses boolean)
    returns table (kd_item varchar, kd_jns_item varchar, nama_item varchar, kd_satuan varchar, satuan varchar,
                   awal1 numeric, awal2 numeric, koreksi1 numeric, koreksi2 numeric, masuk1 numeric,
                   masuk2 numeric, repro1 numeric, repro2 numeric, masuk3 numeric, masuk4 numeric,
                   keluar1 numeric, keluar2 numeric, keluar3 numeric, keluar4 numeric, kd_sub_kel varchar,
                   warna varchar, no_batch varchar, keluar5 numeric, keluar6 numeric)
    language plpgsql
    stable
    set jit = off
as $$
#variable_conflict use_column
begin
    return query
    with sisi as (select case when p_proses then 'PROSES' else 'LOKASI' end as jns_lokasi,
                         case when p_proses then p_kd_jns_item2 else p_kd_jns_item end as jenis),
         awal as (select s.jenis || substr(k.kd_item, 3) as kd_item, sum(k.qty_in - k.qty_out) as kg,
                         sum(k.qty_in2 - k.qty_out2) as pcs
                  from sisi s
                  cross join orvena_db3.fsaldo(vsysdate - 1, p_kd_jns_item) k
                  where k.jns_lokasi = s.jns_lokasi
                  group by 1),
         gerak as (select s.jenis || substr(k.kd_item, 3) as kd_item, m.kolom, sum(m.kg) as kg, sum(m.pcs) as pcs
                   from sisi s
                   cross join orvena_db3.kartu_stok k
                   cross join lateral orvena_db3.finfo_kolom_celup(p_proses, k.kd_transaksi, k.jns_koreksi, k.qty_in,
                                                                   k.qty_out, k.qty_in2, k.qty_out2) m
                   where k.kd_lokasi = p_kd_jns_item and k.jns_lokasi = s.jns_lokasi and k.sumber <> 'J'
                     and k.tgl >= vsysdate and k.tgl < vsysdate2 + 1
                   group by 1, 2)
    select a.kd_item::varchar, a.kd_jns_item::varchar, a.nama_item::varchar, a.kd_satuan::varchar,
           a.satuan::varchar,
           coalesce(w.kg, 0) / p_rasio, coalesce(w.pcs, 0) / p_rasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'koreksi1'), 0) / p_rasio,
           coalesce(sum(g.pcs) filter (where g.kolom = 'koreksi1'), 0) / p_rasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'masuk1'), 0) / p_rasio,
           coalesce(sum(g.pcs) filter (where g.kolom = 'masuk1'), 0) / p_rasio,
           0::numeric, 0::numeric,
           coalesce(sum(g.kg) filter (where g.kolom = 'masuk3'), 0) / p_rasio,
           coalesce(sum(g.pcs) filter (where g.kolom = 'masuk3'), 0) / p_rasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'keluar1'), 0) / p_rasio,
           coalesce(sum(g.pcs) filter (where g.kolom = 'keluar1'), 0) / p_rasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'keluar3'), 0) / p_rasio,
           coalesce(sum(g.pcs) filter (where g.kolom = 'keluar3'), 0) / p_rasio,
           a.kd_sub_kel::varchar, 'ALL'::varchar, 'ALL'::varchar,
           coalesce(sum(g.kg) filter (where g.kolom = 'keluar5'), 0) / p_rasio,
           coalesce(sum(g.pcs) filter (where g.kolom = 'keluar5'), 0) / p_rasio
    from sisi s
    join orvena_db3.vitemall a on a.kd_jns_item = s.jenis
    left join awal w on w.kd_item = a.kd_item
    left join gerak g on g.kd_item = a.kd_item
    group by a.kd_item, a.kd_jns_item, a.nama_item, a.kd_satuan, a.satuan, a.kd_sub_kel, w.kg, w.pcs
    order by a.kd_jns_item, a.nama_item;
end
$$;

-- "Hasil Proses" per construction.
create or replace procedure orvena_db3.proc_celup(vsysdate date, vsysdate2 date, kd_jns_item varchar,
                                                  vrasio integer)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
begin
    delete from orvena_db3.vinfomutasicelup_isi where sesi = v_sesi;
    insert into orvena_db3.vinfomutasicelup_isi
    select f.*, v_sesi from orvena_db3.finfo_celup(vsysdate, vsysdate2, kd_jns_item, kd_jns_item, vrasio, false) f;
end
$$;

-- "Dalam Proses": the supply of stage kd_jns_item per item of kind kd_jns_item2.
create or replace procedure orvena_db3.proc_celup2(vsysdate date, vsysdate2 date, kd_jns_item varchar,
                                                   kd_jns_item2 varchar, vrasio integer)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
begin
    delete from orvena_db3.vinfomutasicelup_isi where sesi = v_sesi;
    insert into orvena_db3.vinfomutasicelup_isi
    select f.*, v_sesi from orvena_db3.finfo_celup(vsysdate, vsysdate2, kd_jns_item, kd_jns_item2, vrasio, true) f;
end
$$;

-- The rows of the dyeing report per colour (p_per_batch false) or per colour and batch, results at the stock
-- places of stage p_kd_jns_item, read by the screen through finfo_wip_celup and stored for the session by
--     insert into orvena_db3.vinfomutasicelup select * from orvena_db3.finfo_celup_warna(...)
-- The period ends one second before the end date's midnight: a movement stamped 23:59:59 on the end date is
-- outside. Only item, colour (and batch) rows with an opening or a movement are given; the colour is the
-- colour's name (warna_baru), the batch "ALL" per colour.
create or replace function orvena_db3.finfo_celup_warna(vsysdate date, vsysdate2 date, p_kd_jns_item varchar,
                                                        p_rasio integer, p_per_batch boolean)
    returns table (kd_item varchar, kd_jns_item varchar, nama_item varchar, kd_satuan varchar, satuan varchar,
                   awal1 numeric, awal2 numeric, koreksi1 numeric, koreksi2 numeric, masuk1 numeric,
                   masuk2 numeric, repro1 numeric, repro2 numeric, masuk3 numeric, masuk4 numeric,
                   keluar1 numeric, keluar2 numeric, keluar3 numeric, keluar4 numeric, kd_sub_kel varchar,
                   warna varchar, no_batch varchar, keluar5 numeric, keluar6 numeric)
    language plpgsql
    stable
    set jit = off
as $$
#variable_conflict use_column
declare
    v_tempat varchar[] := orvena_db3.tempat_stok(p_kd_jns_item);
    -- per colour and batch the period ends one second before the end date's midnight
    v_akhir  timestamp := vsysdate2 + interval '1 day' - interval '1 second';
begin
    return query
    -- One pass over the period's movements at the stage's stock side gives every column per key and what
    -- the period moved at the stock places; the opening is the closing at the end date (the batches holding
    -- stock, less the few movements after it) less that.
    with gerak as (
                  select k.kd_item, coalesce(k.kd_warna, '') as kd_warna,
                         case when p_per_batch then coalesce(k.no_batch, '') else 'ALL' end as no_batch,
                         coalesce(sum(k.qty_in - k.qty_out) filter (where k.sumber in ('P', 'M')
                                                                      and k.kd_sub_lokasi = any (v_tempat)), 0)
                             as periode_kg,
                         coalesce(sum(k.qty_in2 - k.qty_out2) filter (where k.sumber in ('P', 'M')
                                                                        and k.kd_sub_lokasi = any (v_tempat)), 0)
                             as periode_pcs,
                         count(*) filter (where k.tgl < v_akhir) > 0 as bergerak,
                         coalesce(sum(m.kg) filter (where m.kolom = 'koreksi1' and k.tgl < v_akhir), 0) as koreksi1,
                         coalesce(sum(m.pcs) filter (where m.kolom = 'koreksi1' and k.tgl < v_akhir), 0) as koreksi2,
                         coalesce(sum(m.kg) filter (where m.kolom = 'masuk1' and k.tgl < v_akhir), 0) as masuk1,
                         coalesce(sum(m.pcs) filter (where m.kolom = 'masuk1' and k.tgl < v_akhir), 0) as masuk2,
                         coalesce(sum(m.kg) filter (where m.kolom = 'masuk3' and k.tgl < v_akhir), 0) as masuk3,
                         coalesce(sum(m.pcs) filter (where m.kolom = 'masuk3' and k.tgl < v_akhir), 0) as masuk4,
                         coalesce(sum(m.kg) filter (where m.kolom = 'keluar1' and k.tgl < v_akhir), 0) as keluar1,
                         coalesce(sum(m.pcs) filter (where m.kolom = 'keluar1' and k.tgl < v_akhir), 0) as keluar2,
                         coalesce(sum(m.kg) filter (where m.kolom = 'keluar3' and k.tgl < v_akhir), 0) as keluar3,
                         coalesce(sum(m.pcs) filter (where m.kolom = 'keluar3' and k.tgl < v_akhir), 0) as keluar4,
                         coalesce(sum(m.kg) filter (where m.kolom = 'keluar5' and k.tgl < v_akhir), 0) as keluar5,
                         coalesce(sum(m.pcs) filter (where m.kolom = 'keluar5' and k.tgl < v_akhir), 0) as keluar6
                  from orvena_db3.kartu_stok k
                  cross join lateral orvena_db3.finfo_kolom_celup(false, k.kd_transaksi, k.jns_koreksi, k.qty_in,
                                                                  k.qty_out, k.qty_in2, k.qty_out2) m
                  where k.kd_lokasi = p_kd_jns_item and k.jns_lokasi = 'LOKASI' and k.sumber <> 'J'
                    and k.tgl >= vsysdate and k.tgl < vsysdate2 + 1
                  group by 1, 2, 3),
         akhir as (select b.kd_item, coalesce(b.kd_warna, '') as kd_warna,
                          case when p_per_batch then coalesce(b.no_batch, '') else 'ALL' end as no_batch,
                          sum(b.kg) as kg, sum(b.pcs) as pcs
                   from orvena_db3.fsaldo_batch(vsysdate2, p_kd_jns_item, '{P}', v_tempat) b
                   group by 1, 2, 3),
         baris as (select coalesce(g.kd_item, t.kd_item) as kd_item, coalesce(g.kd_warna, t.kd_warna) as kd_warna,
                          coalesce(g.no_batch, t.no_batch) as no_batch,
                          coalesce(t.kg, 0) - coalesce(g.periode_kg, 0) as awal1,
                          coalesce(t.pcs, 0) - coalesce(g.periode_pcs, 0) as awal2,
                          coalesce(g.bergerak, false) as bergerak, g.koreksi1, g.koreksi2, g.masuk1, g.masuk2,
                          g.masuk3, g.masuk4, g.keluar1, g.keluar2, g.keluar3, g.keluar4, g.keluar5, g.keluar6
                   from gerak g
                   full join akhir t on t.kd_item = g.kd_item and t.kd_warna = g.kd_warna and t.no_batch = g.no_batch)
    select a.kd_item::varchar, a.kd_jns_item::varchar, a.nama_item::varchar, a.kd_satuan::varchar,
           a.satuan::varchar,
           u.awal1 / p_rasio, u.awal2 / p_rasio,
           coalesce(u.koreksi1, 0) / p_rasio, coalesce(u.koreksi2, 0) / p_rasio,
           coalesce(u.masuk1, 0) / p_rasio, coalesce(u.masuk2, 0) / p_rasio,
           0::numeric, 0::numeric,
           coalesce(u.masuk3, 0) / p_rasio, coalesce(u.masuk4, 0) / p_rasio,
           coalesce(u.keluar1, 0) / p_rasio, coalesce(u.keluar2, 0) / p_rasio,
           coalesce(u.keluar3, 0) / p_rasio, coalesce(u.keluar4, 0) / p_rasio,
           a.kd_sub_kel::varchar, coalesce(c.warna, nullif(u.kd_warna, ''))::varchar, u.no_batch::varchar,
           coalesce(u.keluar5, 0) / p_rasio, coalesce(u.keluar6, 0) / p_rasio
    from baris u
    join orvena_db3.vitemall a on a.kd_item = u.kd_item and a.kd_jns_item = p_kd_jns_item
    left join orvena_db3.warna_baru c on c.kd_warna = u.kd_warna
    where u.bergerak or u.awal1 <> 0 or u.awal2 <> 0
    order by a.kd_jns_item, a.nama_item, 21, 22;
end
$$;

-- "Info WIP Celup" as the screen reads it, one view at a time (p_tampilan): 'DALAM PROSES' the supply of
-- stage p_kd_jns_item per softcone item (as proc_celup2 with kind '10'), 'PER KONSTRUKSI' the results per
-- item (as proc_celup), 'PER WARNA' and 'PER BATCH' the results per colour, or per colour and batch
-- (finfo_celup_warna). Anything else is refused.
create or replace function orvena_db3.finfo_wip_celup(vsysdate date, vsysdate2 date, p_kd_jns_item varchar,
                                                      p_rasio integer, p_tampilan varchar)
    returns table (kd_item varchar, kd_jns_item varchar, nama_item varchar, kd_satuan varchar, satuan varchar,
                   awal1 numeric, awal2 numeric, koreksi1 numeric, koreksi2 numeric, masuk1 numeric,
                   masuk2 numeric, repro1 numeric, repro2 numeric, masuk3 numeric, masuk4 numeric,
                   keluar1 numeric, keluar2 numeric, keluar3 numeric, keluar4 numeric, kd_sub_kel varchar,
                   warna varchar, no_batch varchar, keluar5 numeric, keluar6 numeric)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
begin
    case p_tampilan
        when 'DALAM PROSES' then
            return query select * from orvena_db3.finfo_celup(vsysdate, vsysdate2, p_kd_jns_item, '10', p_rasio, true);
        when 'PER KONSTRUKSI' then
            return query select * from orvena_db3.finfo_celup(vsysdate, vsysdate2, p_kd_jns_item, p_kd_jns_item,
                                                              p_rasio, false);
        when 'PER WARNA', 'PER BATCH' then
            return query select * from orvena_db3.finfo_celup_warna(vsysdate, vsysdate2, p_kd_jns_item, p_rasio,
                                                                    p_tampilan = 'PER BATCH');
        else
            raise exception using errcode = '22023',
                message = 'Tampilan ' || coalesce(p_tampilan, '') || ' tidak dikenal !';
    end case;
end
$$;

-- A store of the dyeing report through its view replaces the session's previous rows.
create or replace function orvena_db3.trg_vinfomutasicelup_isi()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    delete from orvena_db3.vinfomutasicelup_isi where sesi = orvena_db3.fsesi();
    return null;
end
$$;
drop trigger if exists vinfomutasicelup_isi_ganti on orvena_db3.vinfomutasicelup_isi;
create trigger vinfomutasicelup_isi_ganti before insert on orvena_db3.vinfomutasicelup_isi
    for each statement execute function orvena_db3.trg_vinfomutasicelup_isi();
alter table orvena_db3.vinfomutasicelup_isi alter column sesi set default orvena_db3.fsesi();

-- Owners and rights.
alter function orvena_db3.finfo_soft0(date, date) owner to velmar_laporan;
alter function orvena_db3.finfo_soft1(date, date) owner to velmar_laporan;
alter function orvena_db3.finfo_kering0(date, date) owner to velmar_laporan;
alter function orvena_db3.finfo_kering1(date, date) owner to velmar_laporan;
alter function orvena_db3.finfo_wip_celup(date, date, varchar, integer, varchar) owner to velmar_laporan;
alter procedure orvena_db3.proc_temp_mutasi_softcone0(date, date) owner to velmar_laporan;
alter procedure orvena_db3.proc_temp_mutasi_softcone1(date, date) owner to velmar_laporan;
alter procedure orvena_db3.proc_temp_mutasi_pengering0(date, date) owner to velmar_laporan;
alter procedure orvena_db3.proc_temp_mutasi_pengering1(date, date) owner to velmar_laporan;
alter procedure orvena_db3.proc_celup(date, date, varchar, integer) owner to velmar_laporan;
alter procedure orvena_db3.proc_celup2(date, date, varchar, varchar, integer) owner to velmar_laporan;
alter function orvena_db3.trg_vinfomutasicelup_isi() owner to velmar_laporan;
grant select, insert, delete on orvena_db3.vmutasisoft0_isi, orvena_db3.vmutasisoft1_isi,
    orvena_db3.vmutasikering0_isi, orvena_db3.vmutasikering1_isi, orvena_db3.vinfomutasicelup_isi to velmar_laporan;
grant usage on schema krdl02 to velmar_laporan;
grant execute on function orvena_db3.finfo_kolom_soft0(varchar, varchar, varchar, numeric, numeric),
    orvena_db3.finfo_kolom_soft1(varchar, varchar, numeric, numeric, numeric, numeric),
    orvena_db3.finfo_kolom_kering0(varchar, varchar, numeric, numeric, numeric, numeric),
    orvena_db3.finfo_kolom_kering1(varchar, varchar, numeric, numeric, numeric, numeric),
    orvena_db3.finfo_kolom_celup(boolean, varchar, varchar, numeric, numeric, numeric, numeric),
    orvena_db3.finfo_celup(date, date, varchar, varchar, integer, boolean)
    to velmar_laporan, velmar_operator;
grant execute on function orvena_db3.finfo_soft0(date, date), orvena_db3.finfo_soft1(date, date),
    orvena_db3.finfo_kering0(date, date), orvena_db3.finfo_kering1(date, date),
    orvena_db3.finfo_wip_celup(date, date, varchar, integer, varchar)
    to velmar_laporan, velmar_operator;
-- The dyeing report per colour and batch reads the batch summary.
grant execute on function orvena_db3.finfo_celup_warna(date, date, varchar, integer, boolean),
    orvena_db3.fsaldo_batch(date, varchar, varchar[], varchar[], date), orvena_db3.tempat_stok(varchar),
    orvena_db3.stok_batch_gerak(varchar, timestamp, varchar, varchar, varchar, varchar, varchar, varchar, varchar,
                                numeric, numeric, numeric, numeric, varchar)
    to velmar_laporan;
grant select on orvena_db3.stok_batch, orvena_db3.stok_batch_bulan, orvena_db3.sub_lokasi to velmar_laporan;
grant execute on function orvena_db3.finfo_celup_warna(date, date, varchar, integer, boolean),
    orvena_db3.fsesi() to velmar_operator;
grant execute on procedure orvena_db3.proc_temp_mutasi_softcone0(date, date),
    orvena_db3.proc_temp_mutasi_softcone1(date, date), orvena_db3.proc_temp_mutasi_pengering0(date, date),
    orvena_db3.proc_temp_mutasi_pengering1(date, date), orvena_db3.proc_celup(date, date, varchar, integer),
    orvena_db3.proc_celup2(date, date, varchar, varchar, integer) to velmar_operator;
