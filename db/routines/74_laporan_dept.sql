-- The department's monthly reports: production per yarn, stock movements per construction of the softcone
-- stage, the dyeing stage and the coloured-yarn warehouse, and the warehouse's issues per destination.
-- Each report is a set-returning function that only reads (flap_produksi, flap_mut_stok_p1 for the three
-- stages, flap_keluargw): stable, security definer of the report owner, never calling fsesi nor writing.
-- The screens read them directly, so a report costs the same with one session or forty and runs on a
-- read-only standby. A function returns its report table's columns in the table's order, sorted as the
-- screens list them (by name, then by base number); a screen reads it "with ordinality" and keeps that
-- order, and takes its totals over all rows from the same read (sum ... over ()). The fills (proc_lap_*,
-- lap_mut_stok_p1_isi_ulang) stay as thin wrappers that store a function's rows for the calling session
-- (70_laporan.sql), replacing that session's previous rows of the same table, for whoever reads the report
-- views (lap_produksi, lap_mut_stok_p1, lap_keluargw); the report functions must keep the order and types
-- of those tables' columns (numeric(18, 4) figures) for the wrappers' "select v_sesi, f.*".
-- A construction is a yarn through the stages: the base number of its item codes ("21.14601" and
-- "10.14601" are the construction 14601 at the dyeing stage), named after the stage's own item. Period
-- figures are the ledger rows dated from the first day 00:00 to the end of the last day; openings come from
-- the summary (fsaldo) at the end of the day before, so a report reads one period of movements and never
-- the whole history. DEPARTMENT_REPORTS.md lists which codes make which column.

-- A correction kind without its "_IN"/"_OUT" suffix and with blanks for underscores.
create or replace function orvena_db3.flap_jenis(p_jns_koreksi varchar)
    returns varchar
    language sql
    immutable
as $$
    select replace(regexp_replace(coalesce(p_jns_koreksi, ''), '_(IN|OUT)$', ''), '_', ' ')
$$;

-- The column of the softcone ('SC') or dyeing ('CL') stock-movement report that a movement of the stage
-- belongs to: 'M1'..'M7' (in, the value is qty_in - qty_out) or 'K1'..'K7' (out, the value is qty_out -
-- qty_in), chosen by the transaction code and the correction kind and by the direction of the movement
-- (p_bersih = its kilograms in less out); the warehouse's page reads the warehouse's one classification
-- instead (flap_kolom_gw);
-- 'X' marks the stage's own conversions (a dyeing result takes the softcone yarn out of the process place
-- and brings the dyed yarn into the stock of the same construction), which the fills net per
-- construction. A movement no column names goes to the report's corrections, so opening + in - out always
-- equals the closing stock. A correction kind is read without its "_IN"/"_OUT" suffix and with blanks for
-- underscores (flap_jenis), so "PROSES_ULANG_IN" and the older "PROSES ULANG" are one kind.
create or replace function orvena_db3.flap_kolom(p_laporan varchar, p_kd_transaksi varchar,
                                                 p_jns_koreksi varchar, p_bersih numeric)
    returns varchar
    language sql
    immutable
as $$
    select case p_laporan
        when 'SC' then
            case when p_bersih >= 0 then
                     case when p_kd_transaksi = '791' then 'M1'
                          when orvena_db3.flap_jenis(p_jns_koreksi) = 'PROSES ULANG' then 'M3'
                          when orvena_db3.flap_jenis(p_jns_koreksi) in ('RETUR GD WARNA2', 'RETUR GD WARNA')
                              then 'M4'
                          else 'M2' end
                 else
                     case when p_kd_transaksi = '794' then 'K1'
                          when orvena_db3.flap_jenis(p_jns_koreksi) = 'KELUAR PROSES' then 'K2'
                          else 'K3' end
            end
        when 'CL' then
            case when p_kd_transaksi = '792' then 'X'
                 when p_bersih >= 0 then
                     case when p_kd_transaksi = '794' then 'M1'
                          when p_kd_transaksi = '798' then 'M2'
                          else 'M5' end
                 else
                     case when p_kd_transaksi = '795' then 'K1'
                          when orvena_db3.flap_jenis(p_jns_koreksi) = 'PROSES ULANG' then 'K2'
                          when p_kd_transaksi = '797' then 'K3'
                          else 'K5' end
            end
    end
$$;

-- The column of the warehouse's page for a column of "Info Mutasi Stok" (finfo_kolom_gw): the page reads the
-- warehouse's one classification of movements (fgerak_gw), so that a movement counts alike on both screens.
-- Two columns of "Info Mutasi Stok" share one of the page where the page's title names both (the doubling's
-- receipt 885 beside the grey yarn, its dispatch 689 beside sewing and finishing); "Pengganti Retur Produksi"
-- (685) and "Koreksi" (686, the dyeing orders, every movement no column names) are its "KOREKSI KELUAR".
create or replace function orvena_db3.flap_kolom_gw(p_kolom varchar)
    returns varchar
    language sql
    immutable
as $$
    select case p_kolom
        when 'masuk1' then 'M1'
        when 'masuk2' then 'M2'
        when 'masuk5' then 'M2'
        when 'masuk7' then 'M3'
        when 'masuk3' then 'M4'
        when 'masuk6' then 'M5'
        when 'masuk4' then 'M6'
        when 'keluar1' then 'K1'
        when 'keluar2' then 'K2'
        when 'keluar8' then 'K3'
        when 'keluar4' then 'K4'
        when 'keluar3' then 'K5'
        when 'keluar7' then 'K5'
        when 'keluar9' then 'K6'
        else 'K7' end::varchar
$$;

-- Opening, movements by column and closing per construction of one report's stage ('SC': the softcone
-- stage's stock (stage 10, LOKASI), 'CL': the dyeing stage (21) with its process places, 'GW': the
-- coloured-yarn warehouse's stock places (stage 30, LOKASI), each movement in the column of its
-- classification on "Info Mutasi Stok"), kilograms, for the days p_awal to p_akhir. Constructions without any
-- figure are left out. The stage's conversions ('X') net to nothing per construction; a remainder goes to
-- the corrections (M5/K5), so akhir is always the stock of the stage at the end of p_akhir.
-- The opening is the summary's totals less the movements from p_awal on when p_awal lies in the last
-- three months of the stage's movements (the usual monthly report: a few months of rows), otherwise the
-- summary's balances at the end of the day before (fsaldo); neither grows with the years of history.
create or replace function orvena_db3.flap_mutasi_stok(p_laporan varchar, p_awal date, p_akhir date)
    returns table (kd_dasar varchar, awal numeric, m1 numeric, m2 numeric, m3 numeric, m4 numeric, m5 numeric,
                   m6 numeric, m7 numeric, k1 numeric, k2 numeric, k3 numeric, k4 numeric, k5 numeric,
                   k6 numeric, k7 numeric, akhir numeric)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
    set jit = off
    set plan_cache_mode = force_custom_plan
as $$
declare
    v_lokasi    varchar := case p_laporan when 'SC' then '10' when 'CL' then '21' when 'GW' then '30' end;
    v_sisi      varchar := case p_laporan when 'SC' then 'LOKASI' when 'GW' then 'LOKASI' end;
    v_terakhir  timestamp;
    v_dari_kini boolean;
begin
    if v_lokasi is null then
        raise exception 'Laporan % tidak dikenal', p_laporan;
    end if;
    select max(x.tgl) into v_terakhir from orvena_db3.kartu_stok x where x.kd_lokasi = v_lokasi;
    v_dari_kini := v_terakhir is null or p_awal >= date_trunc('month', v_terakhir) - interval '2 months';
    return query
    -- the warehouse's stock places are read from their own summary per place, item and colour
    -- (stok_gudang), which holds the same ledger rows in a tenth of the keys of the stage's summary
    with awal_saldo as (
        select substr(s.kd_item, 4)::varchar as kd_dasar, sum(s.qty_in - s.qty_out) as kg
        from orvena_db3.fsaldo(p_awal - 1, v_lokasi) s
        where not v_dari_kini and p_laporan <> 'GW' and (v_sisi is null or s.jns_lokasi = v_sisi)
        group by 1
        union all
        select substr(g.kd_item, 4)::varchar, sum(g.kg)
        from orvena_db3.fsaldo_gudang(p_awal - 1) g
        where not v_dari_kini and p_laporan = 'GW'
        group by 1),
    total as (
        select substr(k.kd_item, 4)::varchar as kd_dasar, sum(k.qty_in - k.qty_out) as kg
        from orvena_db3.stok_kunci k
        where v_dari_kini and p_laporan <> 'GW' and k.kd_lokasi = v_lokasi
          and (v_sisi is null or k.jns_lokasi = v_sisi)
        group by 1
        union all
        select substr(g.kd_item, 4)::varchar, sum(g.kg_in - g.kg_out)
        from orvena_db3.stok_gudang g
        where v_dari_kini and p_laporan = 'GW'
        group by 1),
    -- the movements from p_awal on (to the end of p_akhir, or all of them when the opening is the totals less
    -- them): the production stages' grouped by what flap_kolom reads, the warehouse's by their column
    kasar as (
        select substr(x.kd_item, 4)::varchar as kd_dasar, x.kd_transaksi, x.jns_koreksi,
               x.qty_in - x.qty_out >= 0 as masuk, null::varchar as kolom, x.tgl < p_akhir + 1 as dalam,
               sum(x.qty_in - x.qty_out) as kg
        from orvena_db3.kartu_stok x
        where p_laporan <> 'GW' and x.kd_lokasi = v_lokasi and x.tgl >= p_awal
          and (v_dari_kini or x.tgl < p_akhir + 1) and x.ikunci is not null
          and (v_sisi is null or x.jns_lokasi = v_sisi)
        group by 1, 2, 3, 4, 5, 6
        union all
        select substr(g.kd_item, 4)::varchar, null, null, null, orvena_db3.flap_kolom_gw(g.kolom),
               g.tgl < p_akhir + 1, sum(case when g.kolom like 'keluar%' then -g.kg else g.kg end)
        from orvena_db3.fgerak_gw(v_lokasi, p_awal,
                                  case when v_dari_kini then 'infinity'::timestamp else p_akhir + 1 end) g
        where p_laporan = 'GW'
        group by 1, 5, 6),
    awal as (
        select coalesce(t.kd_dasar, a.kd_dasar) as kd_dasar,
               coalesce(t.kg, 0) + coalesce(a.kg, 0) - coalesce(a.sesudah, 0) as kg
        from total t
        full join (select k.kd_dasar, null::numeric as kg, sum(k.kg) as sesudah
                   from kasar k where v_dari_kini group by 1
                   union all
                   select s.kd_dasar, s.kg, 0 from awal_saldo s) a on a.kd_dasar = t.kd_dasar),
    gerak as (
        select k.kd_dasar,
               coalesce(k.kolom, orvena_db3.flap_kolom(p_laporan, k.kd_transaksi, k.jns_koreksi,
                                                       case when k.masuk then 1 else -1 end)) as kolom,
               k.kg
        from kasar k
        where k.dalam),
    baris as (
        select g.kd_dasar,
               coalesce(sum(g.kg) filter (where g.kolom = 'X'), 0) as sisa,
               coalesce(sum(g.kg) filter (where g.kolom = 'M1'), 0) as m1,
               coalesce(sum(g.kg) filter (where g.kolom = 'M2'), 0) as m2,
               coalesce(sum(g.kg) filter (where g.kolom = 'M3'), 0) as m3,
               coalesce(sum(g.kg) filter (where g.kolom = 'M4'), 0) as m4,
               coalesce(sum(g.kg) filter (where g.kolom = 'M5'), 0) as m5,
               coalesce(sum(g.kg) filter (where g.kolom = 'M6'), 0) as m6,
               coalesce(sum(g.kg) filter (where g.kolom = 'M7'), 0) as m7,
               coalesce(-sum(g.kg) filter (where g.kolom = 'K1'), 0) as k1,
               coalesce(-sum(g.kg) filter (where g.kolom = 'K2'), 0) as k2,
               coalesce(-sum(g.kg) filter (where g.kolom = 'K3'), 0) as k3,
               coalesce(-sum(g.kg) filter (where g.kolom = 'K4'), 0) as k4,
               coalesce(-sum(g.kg) filter (where g.kolom = 'K5'), 0) as k5,
               coalesce(-sum(g.kg) filter (where g.kolom = 'K6'), 0) as k6,
               coalesce(-sum(g.kg) filter (where g.kolom = 'K7'), 0) as k7,
               sum(g.kg) as bersih
        from gerak g
        group by g.kd_dasar)
    select coalesce(b.kd_dasar, a.kd_dasar), coalesce(a.kg, 0),
           coalesce(b.m1, 0), coalesce(b.m2, 0), coalesce(b.m3, 0), coalesce(b.m4, 0),
           coalesce(b.m5 + greatest(b.sisa, 0), 0), coalesce(b.m6, 0), coalesce(b.m7, 0),
           coalesce(b.k1, 0), coalesce(b.k2, 0), coalesce(b.k3, 0), coalesce(b.k4, 0),
           coalesce(b.k5 + greatest(-b.sisa, 0), 0), coalesce(b.k6, 0), coalesce(b.k7, 0),
           coalesce(a.kg, 0) + coalesce(b.bersih, 0)
    from baris b
    full join awal a on a.kd_dasar = b.kd_dasar
    where coalesce(a.kg, 0) <> 0 or b.kd_dasar is not null;
end
$$;

-- One report's constructions as the stock-movement pages show them (the columns of lap_mut_stok_p1, in its
-- order): the construction's yarn count and name (its stage item's, else its base number), kilograms, and
-- the figures of flap_mutasi_stok rounded as the table stores them; by name, and by base number between
-- constructions of one name, which is the order the pages list them in.
create or replace function orvena_db3.flap_mut_stok_p1(p_laporan varchar, p_awal date, p_akhir date)
    returns table (no_benang numeric, nama_konstruksi varchar, satuan varchar, qtyawal numeric, qty1m numeric,
                   qty2m numeric, qty3m numeric, qty4m numeric, qty5m numeric, qty6m numeric, qty7m numeric,
                   qty1k numeric, qty2k numeric, qty3k numeric, qty4k numeric, qty5k numeric, qty6k numeric,
                   qty7k numeric, qtyakhir numeric)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
#variable_conflict use_column
declare
    v_lokasi varchar := case p_laporan when 'SC' then '10' when 'CL' then '21' else '30' end;
begin
    return query
    select i.no_benang::numeric(12, 4), coalesce(i.nama_item, m.kd_dasar)::varchar, 'KG'::varchar,
           m.awal::numeric(18, 4), m.m1::numeric(18, 4), m.m2::numeric(18, 4), m.m3::numeric(18, 4),
           m.m4::numeric(18, 4), m.m5::numeric(18, 4), m.m6::numeric(18, 4), m.m7::numeric(18, 4),
           m.k1::numeric(18, 4), m.k2::numeric(18, 4), m.k3::numeric(18, 4), m.k4::numeric(18, 4),
           m.k5::numeric(18, 4), m.k6::numeric(18, 4), m.k7::numeric(18, 4), m.akhir::numeric(18, 4)
    from orvena_db3.flap_mutasi_stok(p_laporan, p_awal, p_akhir) m
    left join orvena_db3.item i on i.kd_item = v_lokasi || '.' || m.kd_dasar
    order by 2, m.kd_dasar;
end
$$;

-- Replaces the session's rows of lap_mut_stok_p1 with one report's constructions (flap_mut_stok_p1);
-- called by the three fills below, with their owner's rights.
create or replace procedure orvena_db3.lap_mut_stok_p1_isi_ulang(p_laporan varchar, p_awal date, p_akhir date)
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
begin
    delete from orvena_db3.lap_mut_stok_p1_isi where sesi = v_sesi;
    insert into orvena_db3.lap_mut_stok_p1_isi (sesi, no_benang, nama_konstruksi, satuan, qtyawal, qty1m, qty2m,
                                                qty3m, qty4m, qty5m, qty6m, qty7m, qty1k, qty2k, qty3k, qty4k,
                                                qty5k, qty6k, qty7k, qtyakhir)
    select v_sesi, f.* from orvena_db3.flap_mut_stok_p1(p_laporan, p_awal, p_akhir) f;
end
$$;

-- Stock movements of the softcone stage's stock for the days vsysdate to vsysdate2.
create or replace procedure orvena_db3.proc_lap_mut_stok_p1_sc(vsysdate date, vsysdate2 date)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    call orvena_db3.lap_mut_stok_p1_isi_ulang('SC', vsysdate, vsysdate2);
end
$$;

-- Stock movements of the dyeing stage (softcone yarn waiting at its process places and dyed stock).
create or replace procedure orvena_db3.proc_lap_mut_stok_p1_cl(vsysdate date, vsysdate2 date)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    call orvena_db3.lap_mut_stok_p1_isi_ulang('CL', vsysdate, vsysdate2);
end
$$;

-- Stock movements of the coloured-yarn warehouse.
create or replace procedure orvena_db3.proc_lap_mut_stok_p1_gw(vsysdate date, vsysdate2 date)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    call orvena_db3.lap_mut_stok_p1_isi_ulang('GW', vsysdate, vsysdate2);
end
$$;

-- The results of the production stages in the days p_dari to p_sampai, one row per ledger row with its time,
-- item and column of the production report: 1 softcone results 791, 3 dyeing results 792, 9 dyeing results
-- 792 of a document marked "PROSES ULANG" (reprocessing), 5 drying results 793 (each in at the stage's stock
-- places), 7 hand-overs of dried yarn to the coloured-yarn warehouse 796 (out of the dried stock, counted as
-- a positive hand-over); kilograms and pieces. The production report and its chart both read it, each
-- summing as it needs (per yarn, per day).
create or replace function orvena_db3.fproduksi_hasil(p_dari date, p_sampai date)
    returns table (tgl timestamp, kd_item varchar, kolom integer, kg numeric, pcs numeric)
    language sql
    stable
as $$
    select x.tgl::timestamp, x.kd_item::varchar,
           case x.kd_transaksi
               when '791' then 1
               when '792' then case when x.ibukti in (select h.ibukti from orvena_db3.bukti h
                                                      where h.kd_transaksi = '792' and h.tgl >= p_dari
                                                        and h.tgl < p_sampai + 1 and h.jenis = 'PROSES ULANG')
                                    then 9 else 3 end
               when '793' then 5
               else 7 end,
           case when x.kd_transaksi = '796' then x.qty_out - x.qty_in else x.qty_in - x.qty_out end,
           case when x.kd_transaksi = '796' then x.qty_out2 - x.qty_in2 else x.qty_in2 - x.qty_out2 end
    from orvena_db3.kartu_stok x
    where x.kd_lokasi in ('10', '21', '22') and x.tgl >= p_dari and x.tgl < p_sampai + 1
      and x.sumber = 'P' and x.kd_transaksi in ('791', '792', '793', '796')
      and (x.jns_lokasi = 'LOKASI' or x.kd_transaksi = '796')
$$;
revoke all on function orvena_db3.fproduksi_hasil(date, date) from public;
grant execute on function orvena_db3.fproduksi_hasil(date, date) to velmar_laporan;

-- Production of the days p_awal to p_akhir per yarn (base number), named after its softcone item (the
-- columns of lap_produksi, in its order): the columns of fproduksi_hasil, softcone results (qty1/qty2),
-- dyeing results (qty3/qty4; those of documents marked "PROSES ULANG" in qty9/qty10 instead), drying results
-- (qty5/qty6) and the hand-overs of dried yarn to the coloured-yarn warehouse (qty7/qty8). Yarns without
-- production in the range are left out. By name, and by base number between yarns of one name.
create or replace function orvena_db3.flap_produksi(p_awal date, p_akhir date)
    returns table (nama_item varchar, no_benang numeric, qty1 numeric, qty2 numeric, qty3 numeric, qty4 numeric,
                   qty5 numeric, qty6 numeric, qty7 numeric, qty8 numeric, qty9 numeric, qty10 numeric)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
    set plan_cache_mode = force_custom_plan
as $$
#variable_conflict use_column
begin
    return query
    with gerak as (
        select substr(h.kd_item, 4) as kd_dasar, h.kolom, sum(h.kg) as kg, sum(h.pcs) as pcs
        from orvena_db3.fproduksi_hasil(p_awal, p_akhir) h
        group by 1, 2),
    baris as (
        select g.kd_dasar,
               coalesce(sum(g.kg) filter (where g.kolom = 1), 0) as qty1,
               coalesce(sum(g.pcs) filter (where g.kolom = 1), 0) as qty2,
               coalesce(sum(g.kg) filter (where g.kolom = 3), 0) as qty3,
               coalesce(sum(g.pcs) filter (where g.kolom = 3), 0) as qty4,
               coalesce(sum(g.kg) filter (where g.kolom = 5), 0) as qty5,
               coalesce(sum(g.pcs) filter (where g.kolom = 5), 0) as qty6,
               coalesce(sum(g.kg) filter (where g.kolom = 7), 0) as qty7,
               coalesce(sum(g.pcs) filter (where g.kolom = 7), 0) as qty8,
               coalesce(sum(g.kg) filter (where g.kolom = 9), 0) as qty9,
               coalesce(sum(g.pcs) filter (where g.kolom = 9), 0) as qty10
        from gerak g
        where g.kolom is not null
        group by g.kd_dasar)
    select coalesce(i10.nama_item, i21.nama_item, i22.nama_item, b.kd_dasar)::varchar,
           coalesce(i10.no_benang, i21.no_benang, i22.no_benang)::numeric(12, 4), b.qty1::numeric(18, 4),
           b.qty2::numeric(18, 4), b.qty3::numeric(18, 4), b.qty4::numeric(18, 4), b.qty5::numeric(18, 4),
           b.qty6::numeric(18, 4), b.qty7::numeric(18, 4), b.qty8::numeric(18, 4), b.qty9::numeric(18, 4),
           b.qty10::numeric(18, 4)
    from baris b
    left join orvena_db3.item i10 on i10.kd_item = '10.' || b.kd_dasar
    left join orvena_db3.item i21 on i21.kd_item = '21.' || b.kd_dasar
    left join orvena_db3.item i22 on i22.kd_item = '22.' || b.kd_dasar
    order by 1, b.kd_dasar;
end
$$;

-- Stores flap_produksi's rows for the calling session (lap_produksi).
create or replace procedure orvena_db3.proc_lap_produksi(vsysdate date, vsysdate2 date)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
begin
    delete from orvena_db3.lap_produksi_isi where sesi = v_sesi;
    insert into orvena_db3.lap_produksi_isi (sesi, nama_item, no_benang, qty1, qty2, qty3, qty4, qty5, qty6,
                                             qty7, qty8, qty9, qty10)
    select v_sesi, f.* from orvena_db3.flap_produksi(vsysdate, vsysdate2) f;
end
$$;

-- Issues of the coloured-yarn warehouse in the days p_awal to p_akhir per yarn (the columns of lap_keluargw,
-- in its order), kilograms and pieces taken out of its stock places by destination, in the columns of the
-- warehouse's one classification (fgerak_gw, as "Info Mutasi Stok" and the warehouse's stock-movement page
-- count them): preparation 681 (qty1/qty2), weaving 682 (qty3/qty4), partners 688 (qty5/qty6), sewing and
-- finishing 683 (qty7/qty8). Yarns without such issues are left out. By name, and by base number between
-- yarns of one name.
create or replace function orvena_db3.flap_keluargw(p_awal date, p_akhir date)
    returns table (nama_item varchar, no_benang numeric, qty1 numeric, qty2 numeric, qty3 numeric, qty4 numeric,
                   qty5 numeric, qty6 numeric, qty7 numeric, qty8 numeric)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
    set plan_cache_mode = force_custom_plan
as $$
#variable_conflict use_column
begin
    return query
    with baris as (
        select substr(g.kd_item, 4) as kd_dasar,
               coalesce(sum(g.kg) filter (where g.kolom = 'keluar1'), 0) as qty1,
               coalesce(sum(g.pcs) filter (where g.kolom = 'keluar1'), 0) as qty2,
               coalesce(sum(g.kg) filter (where g.kolom = 'keluar2'), 0) as qty3,
               coalesce(sum(g.pcs) filter (where g.kolom = 'keluar2'), 0) as qty4,
               coalesce(sum(g.kg) filter (where g.kolom = 'keluar8'), 0) as qty5,
               coalesce(sum(g.pcs) filter (where g.kolom = 'keluar8'), 0) as qty6,
               coalesce(sum(g.kg) filter (where g.kolom = 'keluar3'), 0) as qty7,
               coalesce(sum(g.pcs) filter (where g.kolom = 'keluar3'), 0) as qty8
        from orvena_db3.fgerak_gw('30', p_awal, p_akhir + 1) g
        where g.kolom in ('keluar1', 'keluar2', 'keluar8', 'keluar3')
        group by 1)
    select coalesce(i.nama_item, b.kd_dasar)::varchar, i.no_benang::numeric(12, 4), b.qty1::numeric(18, 4),
           b.qty2::numeric(18, 4), b.qty3::numeric(18, 4), b.qty4::numeric(18, 4), b.qty5::numeric(18, 4),
           b.qty6::numeric(18, 4), b.qty7::numeric(18, 4), b.qty8::numeric(18, 4)
    from baris b
    left join orvena_db3.item i on i.kd_item = '30.' || b.kd_dasar
    order by 1, b.kd_dasar;
end
$$;

-- Stores flap_keluargw's rows for the calling session (lap_keluargw).
create or replace procedure orvena_db3.proc_lap_keluargw(vsysdate date, vsysdate2 date)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
begin
    delete from orvena_db3.lap_keluargw_isi where sesi = v_sesi;
    insert into orvena_db3.lap_keluargw_isi (sesi, nama_item, no_benang, qty1, qty2, qty3, qty4, qty5, qty6, qty7,
                                             qty8)
    select v_sesi, f.* from orvena_db3.flap_keluargw(vsysdate, vsysdate2) f;
end
$$;
