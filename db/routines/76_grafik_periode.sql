-- The charts of the period information screens: a stage's closing stock at the end of every day of a period,
-- over the same classifiers as the screens' fills (db/PERIOD_INFO.md), so that a day's point equals the
-- closing total the screen shows when filled with that day as its end date.
--
-- Each chart reads the opening once from the summary (fsaldo at the end of the day before the start) and
-- the ledger rows of the stage over the period once (one range of the index by stage and date), sums the
-- rows per day and runs the days' sums on from the opening. Its time follows the stage's keys and one
-- period's movements, never the years of history.
--
-- One row per day from p_dari to p_sampai (none when the start is after the end): the closing kilograms and
-- pieces (bales on the softcone's grey yarn in process) summed over the screen's items, and the items that
-- moved on that day (the grid rows behind the day's change), as they are keyed in the screen's rows.

-- A chart draws a point per day and reads a period's movements once: a client may ask for at most 366 days (a
-- whole leap year), so that no statement of a chart reads or sorts years of movements into temporary files.
-- A longer period is refused (ZV260) with the limit and the period's length; the period screens show the
-- message on their chart page.
create or replace function orvena_db3.cek_periode_grafik(p_dari date, p_sampai date)
    returns void
    language plpgsql
    immutable
    set search_path = pg_catalog
as $$
declare
    c_batas constant integer := 366;
begin
    if p_sampai - p_dari + 1 > c_batas then
        raise exception using
            errcode = 'ZV260',
            message = 'Maaf, grafik hanya untuk periode paling lama ' || c_batas || ' hari ('
                      || to_char(p_dari, 'DD/MM/YYYY') || ' s/d ' || to_char(p_sampai, 'DD/MM/YYYY') || ' = '
                      || (p_sampai - p_dari + 1) || ' hari) !';
    end if;
end
$$;

grant execute on function orvena_db3.cek_periode_grafik(date, date) to velmar_laporan, velmar_operator;

create or replace function orvena_db3.fgrafik_tahap(p_grafik varchar, p_dari date, p_sampai date,
                                                    p_kd_lokasi varchar default null)
    returns table (tgl date, kg numeric, pcs numeric, items varchar[])
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
#variable_conflict use_column
declare
    v_ball  numeric := 181.44;
    -- stage, side and the item kind of the screen's rows
    v_lokasi varchar := case when p_grafik = 'SOFT0' or p_grafik = 'SOFT1' then '10'
                             when p_grafik like 'KERING_' then '22'
                             else coalesce(p_kd_lokasi, '21') end;
    v_sisi   varchar := case when p_grafik in ('KERING0', 'CELUP0') then 'PROSES' else 'LOKASI' end;
    v_jenis  varchar := case p_grafik when 'SOFT0' then '10' when 'SOFT1' then '10' when 'KERING0' then '21'
                                      when 'KERING1' then '22' when 'CELUP0' then '10'
                                      else coalesce(p_kd_lokasi, '21') end;
begin
    if p_grafik is null or p_grafik not in ('SOFT0', 'SOFT1', 'KERING0', 'KERING1', 'CELUP0', 'CELUP1') then
        raise exception 'Grafik % tidak dikenal.', p_grafik using errcode = '22023';
    end if;
    if p_dari is null or p_sampai is null or p_dari > p_sampai then
        return;
    end if;
    perform orvena_db3.cek_periode_grafik(p_dari, p_sampai);

    return query
    with jenis as (select a.kd_item from orvena_db3.vitemall a where a.kd_jns_item = v_jenis),
         -- grey yarn in process: the items and their raw-yarn codes
         item0 as (select distinct g.kd_item from orvena_db3.vitem_bon_grey g where p_grafik = 'SOFT0'),
         item0_bon as (select g.kd_item, g.kd_barang from orvena_db3.vitem_bon_grey g
                       where g.kd_barang is not null and p_grafik = 'SOFT0'),
         bon_awal as (select n.kd_barang, n.awal as qty
                      from orvena_db3.fbon_barang('H', 'A', p_dari, p_dari) n
                      where p_grafik = 'SOFT0'),
         saldo as materialized (select s.* from orvena_db3.fsaldo(p_dari - 1, v_lokasi) s),
         -- the opening at the end of the day before the start, summed over the screen's items
         awal as (select sum(b.qty) as kg, sum(b.qty) / v_ball as pcs
                  from item0_bon i join bon_awal b on b.kd_barang = i.kd_barang
                  union all
                  select sum(x.kg), sum(x.kg) / v_ball
                  from saldo s
                  cross join lateral orvena_db3.finfo_kolom_soft0(s.kd_transaksi, s.jns_lokasi, s.jns_koreksi,
                                                                  s.qty_in, s.qty_out) m
                  cross join lateral (select case when m.kolom like 'in%' then m.kg else -m.kg end as kg) x
                  where p_grafik = 'SOFT0' and s.kd_item in (select i.kd_item from item0 i)
                  union all
                  select sum(s.qty_in - s.qty_out), sum(s.qty_in2 - s.qty_out2)
                  from saldo s
                  where p_grafik <> 'SOFT0' and s.jns_lokasi = v_sisi
                    and (case when p_grafik like 'CELUP_' then v_jenis || substr(s.kd_item, 3) else s.kd_item end)
                        in (select j.kd_item from jenis j)),
         -- the period's rows of the stage, each signed as the closing counts it, keyed as the screen's row
         baris as (select k.tgl, k.kd_item, k.kd_transaksi, k.jns_lokasi, k.jns_koreksi, k.qty_in, k.qty_out,
                          k.qty_in2, k.qty_out2
                   from orvena_db3.kartu_stok k
                   where k.kd_lokasi = v_lokasi and k.sumber <> 'J' and k.tgl >= p_dari and k.tgl < p_sampai + 1
                     and (p_grafik = 'SOFT0' or k.jns_lokasi = v_sisi)),
         bon as (select b.tgl::date as hari, b.kd_barang, sum(b.qty) as qty
                 from krdl02.bon_barang b
                 where b.tgl >= p_dari and b.tgl < p_sampai + 1 and b.id_bag = 'H' and b.id_sub_bag = 'A'
                   and p_grafik = 'SOFT0'
                 group by 1, 2),
         gerak as (select b.hari, i.kd_item, b.qty as kg, b.qty / v_ball as pcs
                   from item0_bon i
                   join bon b on b.kd_barang = i.kd_barang
                   union all
                   select k.tgl::date, k.kd_item, x.kg, x.kg / v_ball
                   from baris k
                   cross join lateral orvena_db3.finfo_kolom_soft0(k.kd_transaksi, k.jns_lokasi, k.jns_koreksi,
                                                                   k.qty_in, k.qty_out) m
                   cross join lateral (select case when m.kolom like 'in%' then m.kg else -m.kg end as kg) x
                   where p_grafik = 'SOFT0' and k.kd_item in (select i.kd_item from item0 i)
                   union all
                   select k.tgl::date, k.kd_item,
                          case when m.kolom like 'in%' then m.kg else -m.kg end,
                          case when m.kolom like 'in%' then m.pcs else -m.pcs end
                   from baris k
                   cross join lateral (select * from orvena_db3.finfo_kolom_soft1(k.kd_transaksi, k.jns_koreksi,
                                           k.qty_in, k.qty_out, k.qty_in2, k.qty_out2)
                                       where p_grafik = 'SOFT1'
                                       union all
                                       select * from orvena_db3.finfo_kolom_kering0(k.kd_transaksi, k.jns_koreksi,
                                           k.qty_in, k.qty_out, k.qty_in2, k.qty_out2)
                                       where p_grafik = 'KERING0'
                                       union all
                                       select * from orvena_db3.finfo_kolom_kering1(k.kd_transaksi, k.jns_koreksi,
                                           k.qty_in, k.qty_out, k.qty_in2, k.qty_out2)
                                       where p_grafik = 'KERING1') m
                   where p_grafik in ('SOFT1', 'KERING0', 'KERING1') and k.kd_item in (select j.kd_item from jenis j)
                   union all
                   -- the dyeing supply counts a dyed item's row for the softcone item of the same base number;
                   -- 802/803 stay out of the movements as the closing leaves them out
                   select k.tgl::date, v_jenis || substr(k.kd_item, 3),
                          case m.kolom when 'keluar1' then -m.kg else m.kg end,
                          case m.kolom when 'keluar1' then -m.pcs else m.pcs end
                   from baris k
                   cross join lateral orvena_db3.finfo_kolom_celup(p_grafik = 'CELUP0', k.kd_transaksi,
                                                                   k.jns_koreksi, k.qty_in, k.qty_out, k.qty_in2,
                                                                   k.qty_out2) m
                   where p_grafik like 'CELUP_' and m.kolom not in ('masuk3', 'keluar3')
                     and v_jenis || substr(k.kd_item, 3) in (select j.kd_item from jenis j)),
         hari as (select g.hari, sum(g.kg) as kg, sum(g.pcs) as pcs,
                         array_agg(distinct g.kd_item order by g.kd_item)
                             filter (where g.kg <> 0 or g.pcs <> 0) as items
                  from gerak g
                  group by g.hari),
         pembuka as (select coalesce(sum(a.kg), 0) as kg, coalesce(sum(a.pcs), 0) as pcs from awal a)
    select d.d::date,
           p.kg + coalesce(sum(h.kg) over w, 0),
           p.pcs + coalesce(sum(h.pcs) over w, 0),
           coalesce(h.items, '{}')::varchar[]
    from generate_series(p_dari, p_sampai, interval '1 day') d(d)
    cross join pembuka p
    left join hari h on h.hari = d.d::date
    window w as (order by d.d rows unbounded preceding)
    order by 1;
end
$$;

grant execute on function orvena_db3.fgrafik_tahap(varchar, date, date, varchar) to velmar_laporan, velmar_operator;

-- The coloured-yarn warehouse's stock per item group (kd_sub_kel; '' for an item without one) at the end of
-- every day of a period: the stock places' balance ("FISIK" of "Info Mutasi Stok"), from the warehouse's
-- stock at the end of the day before the start and the period's rows of its stock places, each counted in its
-- column as the fill counts it. Only groups with stock or a movement in the period are given.
create or replace function orvena_db3.fgrafik_gudang(p_dari date, p_sampai date, p_kd_lokasi varchar default '30')
    returns table (tgl date, kelompok varchar, kg numeric, pcs numeric)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
#variable_conflict use_column
begin
    if p_dari is null or p_sampai is null or p_dari > p_sampai then
        return;
    end if;
    perform orvena_db3.cek_periode_grafik(p_dari, p_sampai);
    return query
    with awal as (select coalesce(a.kd_sub_kel, '') as kelompok, sum(s.kg) as kg, sum(s.pcs) as pcs
                  from orvena_db3.fsaldo_tempat_stok(p_dari - 1, p_kd_lokasi) s
                  left join orvena_db3.vitemall a on a.kd_item = s.kd_item
                  group by 1),
         gerak as (select m.tgl::date as hari, coalesce(a.kd_sub_kel, '') as kelompok,
                          sum(case when m.kolom like 'keluar%' then -m.kg else m.kg end) as kg,
                          sum(case when m.kolom like 'keluar%' then -m.pcs else m.pcs end) as pcs
                   from orvena_db3.fgerak_gw(p_kd_lokasi, p_dari, p_sampai + 1) m
                   left join orvena_db3.vitemall a on a.kd_item = m.kd_item
                   group by 1, 2),
         kelompok as (select w.kelompok from awal w where w.kg <> 0 or w.pcs <> 0
                      union
                      select g.kelompok from gerak g)
    select d.d::date, u.kelompok::varchar,
           coalesce(w.kg, 0) + coalesce(sum(g.kg) over w, 0),
           coalesce(w.pcs, 0) + coalesce(sum(g.pcs) over w, 0)
    from kelompok u
    cross join generate_series(p_dari, p_sampai, interval '1 day') d(d)
    left join awal w on w.kelompok = u.kelompok
    left join gerak g on g.kelompok = u.kelompok and g.hari = d.d::date
    window w as (partition by u.kelompok order by d.d rows unbounded preceding)
    order by 2, 1;
end
$$;

grant execute on function orvena_db3.fgrafik_gudang(date, date, varchar) to velmar_laporan, velmar_operator;

-- The jet-dyeing line's closing stock ("STOK AKHIR" of "Info WIP Jet Dyeing") per construction at the end of
-- every day of a period, in pieces (constructions counted in "POTONG") and metres (any other unit), from
-- fgerak_jet: the opening at the start of p_dari and the period's movements that change the stock, summed
-- per day and run on. The construction's unit and ratio come with it, so that the client weighs the pieces
-- and metres by the screen's own kilogram rule. `gerak` marks the days the construction moved at all
-- (received, reprocessed, sent out, corrected or dyed). Only constructions with stock or a movement in the
-- period are given.
create or replace function orvena_db3.fgrafik_jet(p_dari date, p_sampai date)
    returns table (tgl date, kd_konstruksi varchar, satuan varchar, rasio numeric, ptg numeric, mtr numeric,
                   gerak boolean)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
#variable_conflict use_column
begin
    if p_dari is null or p_sampai is null or p_dari > p_sampai then
        return;
    end if;
    perform orvena_db3.cek_periode_grafik(p_dari, p_sampai);
    return query
    with baris as materialized (
        select g.kd_konstruksi, g.satuan = 'POTONG' as potong, g.jenis, g.tgl, g.qty, g.stok
        from orvena_db3.fgerak_jet(p_dari) g
        where g.tgl is null or g.tgl < p_sampai + 1),
    awal as (
        select b.kd_konstruksi, sum(b.qty) filter (where b.potong) as ptg, sum(b.qty) filter (where not b.potong) as mtr
        from baris b
        where b.jenis = 'AWAL'
        group by 1),
    hari as (
        select b.kd_konstruksi, b.tgl::date as hari,
               sum(b.qty) filter (where b.stok and b.potong) as ptg,
               sum(b.qty) filter (where b.stok and not b.potong) as mtr,
               bool_or(b.qty <> 0) as gerak
        from baris b
        where b.jenis <> 'AWAL'
        group by 1, 2),
    konstruksi as (
        select a.kd_konstruksi from awal a where coalesce(a.ptg, 0) <> 0 or coalesce(a.mtr, 0) <> 0
        union
        select h.kd_konstruksi from hari h)
    select d.d::date, u.kd_konstruksi, k.satuan::varchar, k.rasio,
           coalesce(a.ptg, 0) + coalesce(sum(h.ptg) over w, 0),
           coalesce(a.mtr, 0) + coalesce(sum(h.mtr) over w, 0),
           coalesce(h.gerak, false)
    from konstruksi u
    cross join generate_series(p_dari, p_sampai, interval '1 day') d(d)
    left join awal a on a.kd_konstruksi = u.kd_konstruksi
    left join orvena_db3.konstruksi_jetdyeing k on k.kd_konstruksi = u.kd_konstruksi
    left join hari h on h.kd_konstruksi = u.kd_konstruksi and h.hari = d.d::date
    window w as (partition by u.kd_konstruksi order by d.d rows unbounded preceding)
    order by 2, 1;
end
$$;

grant execute on function orvena_db3.fgrafik_jet(date, date) to velmar_laporan, velmar_operator;

-- The production of every day of a period per column of the production report ("Laporan Produksi": 1
-- softcone, 3 dyeing, 9 dyeing of reprocessing documents, 5 drying, 7 hand-overs to the coloured-yarn
-- warehouse), from fproduksi_hasil as the report's fill counts it, so that a day's point is that column's
-- total of the report filled for that day alone. One row per day and column, kilograms and pieces, and the
-- yarns that produced in that column that day: as the report's rows name them (nama_dasar: the softcone item's
-- name, else the dyed or dried item's, else the base number) and as the dated list names them (nama_item:
-- the producing item's own name).
create or replace function orvena_db3.fgrafik_produksi(p_dari date, p_sampai date)
    returns table (tgl date, kolom integer, kg numeric, pcs numeric, nama_dasar varchar[], nama_item varchar[])
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
#variable_conflict use_column
begin
    if p_dari is null or p_sampai is null or p_dari > p_sampai then
        return;
    end if;
    perform orvena_db3.cek_periode_grafik(p_dari, p_sampai);
    return query
    with hasil as (
        select h.tgl::date as hari, h.kolom, h.kd_item, sum(h.kg) as kg, sum(h.pcs) as pcs
        from orvena_db3.fproduksi_hasil(p_dari, p_sampai) h
        group by 1, 2, 3),
    hari as (
        select h.hari, h.kolom, sum(h.kg) as kg, sum(h.pcs) as pcs,
               array_agg(distinct coalesce(i10.nama_item, i21.nama_item, i22.nama_item, substr(h.kd_item, 4))
                         order by coalesce(i10.nama_item, i21.nama_item, i22.nama_item, substr(h.kd_item, 4)))
                   filter (where h.kg <> 0 or h.pcs <> 0) as nama_dasar,
               array_agg(distinct i.nama_item order by i.nama_item)
                   filter (where (h.kg <> 0 or h.pcs <> 0) and i.nama_item is not null) as nama_item
        from hasil h
        left join orvena_db3.item i on i.kd_item = h.kd_item
        left join orvena_db3.item i10 on i10.kd_item = '10.' || substr(h.kd_item, 4)
        left join orvena_db3.item i21 on i21.kd_item = '21.' || substr(h.kd_item, 4)
        left join orvena_db3.item i22 on i22.kd_item = '22.' || substr(h.kd_item, 4)
        group by 1, 2)
    select d.d::date, c.kolom, coalesce(h.kg, 0), coalesce(h.pcs, 0),
           coalesce(h.nama_dasar, '{}')::varchar[], coalesce(h.nama_item, '{}')::varchar[]
    from generate_series(p_dari, p_sampai, interval '1 day') d(d)
    cross join (values (1), (3), (9), (5), (7)) c(kolom)
    left join hari h on h.hari = d.d::date and h.kolom = c.kolom
    order by 2, 1;
end
$$;

grant execute on function orvena_db3.fgrafik_produksi(date, date) to velmar_laporan, velmar_operator;

-- Both read with the reports' owner, as the fills they follow do.
alter function orvena_db3.fgrafik_tahap(varchar, date, date, varchar) owner to velmar_laporan;
alter function orvena_db3.fgrafik_gudang(date, date, varchar) owner to velmar_laporan;
alter function orvena_db3.fgrafik_jet(date, date) owner to velmar_laporan;
alter function orvena_db3.fgrafik_produksi(date, date) owner to velmar_laporan;
