-- The coloured-yarn warehouse's period reports (db/PERIOD_INFO.md): stage 30, every one of its stock places
-- (ledger side LOKASI), per item and colour, openings from the warehouse's stock at the end of the day before
-- the start (fsaldo_gudang), the period from the ledger rows of the stage's stock places. Each is a
-- set-returning function that only reads (finfo_mutasigw_konstruksi, finfo_mutasigw_warna and the history of
-- one of its rows finfo_mutasigw_riwayat, finfo_mutasigw): "Info Mutasi Stok" and "Info Mutasi Stok 2" read
-- them directly, so a report costs the same with one session or forty and runs on a read-only standby. The fill
-- procedures (and the insert through vinfomutasigw) stay as thin wrappers that store a function's rows under
-- the calling session's number (fsesi) for whoever reads the report views.

-- Openings of a stage's stock places at the end of day p_tgl per item and colour ('' for none): the
-- warehouse from its own stock, any other stage from the ledger's summary.
create or replace function orvena_db3.fsaldo_tempat_stok(p_tgl date, p_kd_lokasi varchar)
    returns table (kd_item varchar, kd_warna varchar, kg numeric, pcs numeric)
    language sql
    stable
    set search_path = pg_catalog, pg_temp
as $$
    select g.kd_item, g.kd_warna, sum(g.kg), sum(g.pcs)
    from orvena_db3.fsaldo_gudang(p_tgl) g
    where p_kd_lokasi = '30'
    group by 1, 2
    union all
    select s.kd_item, s.kd_warna, sum(s.qty_in - s.qty_out), sum(s.qty_in2 - s.qty_out2)
    from orvena_db3.fsaldo(p_tgl, p_kd_lokasi) s
    where p_kd_lokasi <> '30' and s.jns_lokasi = 'LOKASI'
    group by 1, 2
$$;

-- The one classification of the warehouse's movements: the column of "Info Mutasi Stok" a ledger row of the
-- stage's stock places belongs to, by transaction code; every other row of the place in "Koreksi". The code
-- 884 serves both the validated "Lainnya/ Koreksi" and the partner returns: p_jenis, the receipt's kind
-- (NO_RESEP of its header), tells a return "DARI MITRA" apart. The code 687 serves both the cone-winding
-- issue "687. Jasa Kelos" and the dyeing orders of the "Order Celup" screen: p_order (the header's
-- ORDER_CELUP) tells an order apart. An order is no cone winding and has no column of its own: it goes where
-- every other movement that takes stock away goes, "Koreksi" (keluar6). The department's stock-movement
-- report reads the same columns (flap_kolom_gw), so a movement counts alike on both.
drop function if exists orvena_db3.finfo_kolom_gw(varchar, numeric, numeric, numeric, numeric);
drop function if exists orvena_db3.finfo_kolom_gw(varchar, varchar, numeric, numeric, numeric, numeric);
create or replace function orvena_db3.finfo_kolom_gw(p_kd_transaksi varchar, p_jenis varchar, p_order boolean,
                                                     p_qty_in numeric, p_qty_out numeric, p_qty_in2 numeric,
                                                     p_qty_out2 numeric)
    returns table (kolom varchar, kg numeric, pcs numeric)
    language sql
    immutable
as $$
    select x.kolom::varchar,
           case when x.kolom like 'keluar%' then p_qty_out - p_qty_in else p_qty_in - p_qty_out end,
           case when x.kolom like 'keluar%' then p_qty_out2 - p_qty_in2 else p_qty_in2 - p_qty_out2 end
    from (select case p_kd_transaksi
                     when '881' then 'masuk1' when '882' then 'masuk2' when '883' then 'masuk3'
                     when '884' then case when p_jenis = 'DARI MITRA' then 'masuk7' else 'masuk4' end
                     when '885' then 'masuk5' when '886' then 'masuk6'
                     when '681' then 'keluar1' when '682' then 'keluar2' when '683' then 'keluar3'
                     when '684' then 'keluar4' when '685' then 'keluar5' when '686' then 'keluar6'
                     when '689' then 'keluar7' when '688' then 'keluar8'
                     when '687' then case when p_order then 'keluar6' else 'keluar9' end
                     else case when p_qty_in - p_qty_out > 0
                                    or (p_qty_in - p_qty_out = 0 and p_qty_in2 - p_qty_out2 >= 0)
                               then 'masuk4' else 'keluar6' end
                 end as kolom) x
$$;

-- Every ledger row of a stage's stock places (side LOKASI; every family but jet dyeing) dated from p_dari to
-- before p_sampai, with its column (finfo_kolom_gw) and its kilograms and pieces as that column reads them
-- (an out-column holds out less in). The one reading of the warehouse's movements: "Info Mutasi Stok", its
-- chart and the department's stock-movement report and issue report all sum it. A plain query, so that the
-- caller's conditions and grouping plan with it.
create or replace function orvena_db3.fgerak_gw(p_kd_lokasi varchar, p_dari timestamp, p_sampai timestamp)
    returns table (tgl timestamp, kd_item varchar, kd_warna varchar, kd_transaksi varchar, kolom varchar,
                   kg numeric, pcs numeric)
    language sql
    stable
as $$
    select k.tgl::timestamp, k.kd_item::varchar, coalesce(k.kd_warna, '')::varchar, k.kd_transaksi::varchar,
           m.kolom, m.kg, m.pcs
    from orvena_db3.kartu_stok k
    -- the header only of the rows whose column depends on it, each by its key: a join of the whole header
    -- table would read every header of the years (offset 0 keeps the planner from turning it into one)
    left join lateral (select h.no_resep, h.order_celup
                       from orvena_db3.bukti4 h
                       where k.kd_transaksi in ('884', '687') and k.sumber = 'G' and h.ibukti = k.ibukti
                       offset 0) h on true
    cross join lateral orvena_db3.finfo_kolom_gw(k.kd_transaksi, h.no_resep, coalesce(h.order_celup, false),
                                                 k.qty_in, k.qty_out, k.qty_in2, k.qty_out2) m
    where k.kd_lokasi = p_kd_lokasi and k.jns_lokasi = 'LOKASI' and k.sumber <> 'J'
      and k.tgl >= p_dari and k.tgl < p_sampai
$$;

-- The yarn out at the doubling partner at the end of day p_tgl per item and colour ('' for none): sent with
-- 689 ("Kirim", keluar7) and not back with 885 ("Terima", masuk5), kilograms and pieces. The classifier
-- counts both as out less in (keluar7 out less in, masuk5 in less out taken off), so the yarn at the partner is
-- the out less in of those two codes' rows at the stock places: the balance the ledger's trigger keeps per
-- stage, item and colour (stok_doubling_hari, routines/36_stok_doubling.sql). The day rows whose balance holds
-- at the end of the day and is not nil are one probe of their range index, whatever the day: the time follows
-- the keys holding yarn then, not the years of history nor the distance of the day. Items and colours with
-- nothing out are left out.
drop function if exists orvena_db3.fsaldo_doubling(date, varchar);
create function orvena_db3.fsaldo_doubling(p_tgl date, p_kd_lokasi varchar)
    returns table (kd_item varchar, kd_warna varchar, kg numeric, pcs numeric)
    language sql
    stable
    set search_path = pg_catalog, pg_temp
as $$
    select h.kd_item, h.kd_warna, h.kg, h.pcs
    from orvena_db3.stok_doubling_hari h
    where daterange(h.tgl, h.berikut) @> p_tgl and (h.kg <> 0 or h.pcs <> 0) and h.kd_lokasi = p_kd_lokasi
$$;

-- "Info Mutasi Stok", page "Mutasi Per Konstruksi": per item and colour of stage vkd_jns_item's stock places.
-- The opening (awal1/awal2) is the book stock: the stock places' balance at the end of the day before the
-- start plus the yarn then out at the doubling partner (awal_doubling1/awal_doubling2), so that yarn sent to
-- the partner stays in the book closing (AKHIR) until it comes back, from period to period; the screen's
-- physical stock (FISIK) takes the yarn at the partner, that of the opening included, away again.
create or replace function orvena_db3.finfo_mutasigw_konstruksi(vsysdate date, vsysdate2 date, vrasio integer,
                                                                vkd_jns_item varchar)
    returns table (kd_item varchar, kd_jns_item varchar, nama_item varchar, kd_satuan varchar, satuan varchar,
                   kd_sub_kel varchar, warna varchar, no_batch varchar, awal1 numeric, awal2 numeric,
                   masuk1 numeric, masuk2 numeric, masuk3 numeric, masuk4 numeric, masuk5 numeric, masuk6 numeric,
                   masuk7 numeric, keluar1 numeric, keluar2 numeric, keluar3 numeric, keluar4 numeric,
                   keluar5 numeric, keluar6 numeric, keluar7 numeric, keluar8 numeric, keluar9 numeric,
                   awal_doubling1 numeric, awal_doubling2 numeric)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
    -- the period's movements are summed per item, colour and column, then spread over the columns, both in
    -- hash tables: a year of the warehouse is some 85,000 ledger rows, and sorting them per item and colour
    -- (which the planner prefers for the sixteen sums) took longer than reading them
    set enable_sort = off
as $$
#variable_conflict use_column
begin
    return query
    with awal as (select s.kd_item, s.kd_warna, sum(s.kg) as kg, sum(s.pcs) as pcs
                  from orvena_db3.fsaldo_tempat_stok(vsysdate - 1, vkd_jns_item) s
                  group by 1, 2),
         dbl as (select d.kd_item, d.kd_warna, d.kg, d.pcs
                 from orvena_db3.fsaldo_doubling(vsysdate - 1, vkd_jns_item) d),
         gerak as (select g.kd_item, g.kd_warna,
                          coalesce(sum(g.kg) filter (where g.kolom = 'masuk1'), 0) as m1,
                          coalesce(sum(g.kg) filter (where g.kolom = 'masuk2'), 0) as m2,
                          coalesce(sum(g.kg) filter (where g.kolom = 'masuk3'), 0) as m3,
                          coalesce(sum(g.kg) filter (where g.kolom = 'masuk4'), 0) as m4,
                          coalesce(sum(g.kg) filter (where g.kolom = 'masuk5'), 0) as m5,
                          coalesce(sum(g.kg) filter (where g.kolom = 'masuk6'), 0) as m6,
                          coalesce(sum(g.kg) filter (where g.kolom = 'masuk7'), 0) as m7,
                          coalesce(sum(g.kg) filter (where g.kolom = 'keluar1'), 0) as k1,
                          coalesce(sum(g.kg) filter (where g.kolom = 'keluar2'), 0) as k2,
                          coalesce(sum(g.kg) filter (where g.kolom = 'keluar3'), 0) as k3,
                          coalesce(sum(g.kg) filter (where g.kolom = 'keluar4'), 0) as k4,
                          coalesce(sum(g.kg) filter (where g.kolom = 'keluar5'), 0) as k5,
                          coalesce(sum(g.kg) filter (where g.kolom = 'keluar6'), 0) as k6,
                          coalesce(sum(g.kg) filter (where g.kolom = 'keluar7'), 0) as k7,
                          coalesce(sum(g.kg) filter (where g.kolom = 'keluar8'), 0) as k8,
                          coalesce(sum(g.kg) filter (where g.kolom = 'keluar9'), 0) as k9
                   from (select g.kd_item, g.kd_warna, g.kolom, sum(g.kg) as kg
                         from orvena_db3.fgerak_gw(vkd_jns_item, vsysdate, vsysdate2 + 1) g
                         group by 1, 2, 3) g
                   group by 1, 2),
         kunci as (select x.kd_item, x.kd_warna from awal x where x.kg <> 0 or x.pcs <> 0
                   union
                   select d.kd_item, d.kd_warna from dbl d
                   union
                   select y.kd_item, y.kd_warna from gerak y)
    select u.kd_item::varchar, a.kd_jns_item::varchar, coalesce(a.nama_item, u.kd_item)::varchar,
           a.kd_satuan::varchar, a.satuan::varchar, a.kd_sub_kel::varchar,
           coalesce(c.warna, nullif(u.kd_warna, ''))::varchar, 'ALL'::varchar,
           (coalesce(w.kg, 0) + coalesce(d.kg, 0)) / vrasio, (coalesce(w.pcs, 0) + coalesce(d.pcs, 0)) / vrasio,
           coalesce(g.m1, 0) / vrasio, coalesce(g.m2, 0) / vrasio, coalesce(g.m3, 0) / vrasio,
           coalesce(g.m4, 0) / vrasio, coalesce(g.m5, 0) / vrasio, coalesce(g.m6, 0) / vrasio,
           coalesce(g.m7, 0) / vrasio, coalesce(g.k1, 0) / vrasio, coalesce(g.k2, 0) / vrasio,
           coalesce(g.k3, 0) / vrasio, coalesce(g.k4, 0) / vrasio, coalesce(g.k5, 0) / vrasio,
           coalesce(g.k6, 0) / vrasio, coalesce(g.k7, 0) / vrasio, coalesce(g.k8, 0) / vrasio,
           coalesce(g.k9, 0) / vrasio, coalesce(d.kg, 0) / vrasio, coalesce(d.pcs, 0) / vrasio
    from kunci u
    left join orvena_db3.vitemall a on a.kd_item = u.kd_item
    left join orvena_db3.warna_baru c on c.kd_warna = u.kd_warna
    left join awal w on w.kd_item = u.kd_item and w.kd_warna = u.kd_warna
    left join dbl d on d.kd_item = u.kd_item and d.kd_warna = u.kd_warna
    left join gerak g on g.kd_item = u.kd_item and g.kd_warna = u.kd_warna;
end
$$;

create or replace procedure orvena_db3.proc_mutasigw_benang_info1_23(vsysdate date, vsysdate2 date, vrasio integer,
                                                                     vkd_jns_item varchar)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
begin
    delete from orvena_db3.vinfomutasigw1_detail_isi where sesi = v_sesi;
    insert into orvena_db3.vinfomutasigw1_detail_isi (sesi, kd_item, kd_jns_item, nama_item, kd_satuan, satuan,
                                                      kd_sub_kel, warna, no_batch, awal1, awal2, masuk1, masuk2,
                                                      masuk3, masuk4, masuk5, masuk6, masuk7, keluar1, keluar2,
                                                      keluar3, keluar4, keluar5, keluar6, keluar7, keluar8, keluar9,
                                                      awal_doubling1, awal_doubling2)
    select v_sesi, f.* from orvena_db3.finfo_mutasigw_konstruksi(vsysdate, vsysdate2, vrasio, vkd_jns_item) f;
end
$$;

-- "Info Mutasi Stok", page "Mutasi Per Warna": per item and colour of the warehouse's stock places an opening
-- row ("SALDO AWAL": the stock at the end of the previous year and the movement from 1 January to the day
-- before the start), then one row per ledger line of the period (finfo_mutasigw_riwayat).
create or replace function orvena_db3.finfo_mutasigw_warna(vsysdate date, vsysdate2 date)
    returns table (kd_item varchar, kd_warna varchar, no_benang varchar, warna varchar, awal_thn numeric,
                   awal_tgl numeric, qty_in numeric, qty_in2 numeric, qty_out numeric, qty_out2 numeric,
                   tgl timestamp, no_nota varchar, keterangan varchar)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
#variable_conflict use_column
declare
    v_tahun date := make_date(extract(year from vsysdate)::integer, 1, 1) - 1;
begin
    return query
    with thn as (select s.kd_item, s.kd_warna, s.kg from orvena_db3.fsaldo_tempat_stok(v_tahun, '30') s),
         hari as (select s.kd_item, s.kd_warna, s.kg from orvena_db3.fsaldo_tempat_stok(vsysdate - 1, '30') s)
    select b.kd_item::varchar, nullif(b.kd_warna, '')::varchar, coalesce(a.nama_item, b.kd_item)::varchar,
           c.warna::varchar, coalesce(t.kg, 0), b.kg - coalesce(t.kg, 0), 0::numeric, 0::numeric, 0::numeric,
           0::numeric, vsysdate::timestamp, null::varchar, 'SALDO AWAL'::varchar
    from (select x.kd_item, x.kd_warna, sum(x.kg) as kg
          from (select t1.kd_item, t1.kd_warna, t1.kg from hari t1
                union all
                select t2.kd_item, t2.kd_warna, 0 from thn t2) x
          group by 1, 2) b
    left join thn t on t.kd_item = b.kd_item and t.kd_warna = b.kd_warna
    left join orvena_db3.vitemall a on a.kd_item = b.kd_item
    left join orvena_db3.warna_baru c on c.kd_warna = b.kd_warna
    where b.kg <> 0 or coalesce(t.kg, 0) <> 0;
    return query
    select * from orvena_db3.finfo_mutasigw_riwayat(vsysdate, vsysdate2, null, null, true);
end
$$;

-- The ledger lines of the warehouse's stock places in the period as "Mutasi Per Warna" lists them: those of
-- item p_kd_item in colour p_kd_warna (no colour for NULL), the history of one row of the page; p_semua
-- gives every item's and colour's.
create or replace function orvena_db3.finfo_mutasigw_riwayat(vsysdate date, vsysdate2 date, p_kd_item varchar,
                                                             p_kd_warna varchar, p_semua boolean default false)
    returns table (kd_item varchar, kd_warna varchar, no_benang varchar, warna varchar, awal_thn numeric,
                   awal_tgl numeric, qty_in numeric, qty_in2 numeric, qty_out numeric, qty_out2 numeric,
                   tgl timestamp, no_nota varchar, keterangan varchar)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
#variable_conflict use_column
begin
    -- Two statements, so that each is planned for what it reads: the one item by its index, or the period.
    if p_semua then
        return query
        select k.kd_item::varchar, k.kd_warna::varchar, coalesce(a.nama_item, k.kd_item)::varchar, c.warna::varchar,
               0::numeric, 0::numeric, k.qty_in::numeric, k.qty_in2::numeric, k.qty_out::numeric,
               k.qty_out2::numeric, k.tgl::timestamp, k.no_nota::varchar,
               coalesce(t.nama_transaksi, k.kd_transaksi)::varchar
        from orvena_db3.kartu_stok k
        left join orvena_db3.vitemall a on a.kd_item = k.kd_item
        left join orvena_db3.warna_baru c on c.kd_warna = k.kd_warna
        left join orvena_db3.transaksi t on t.kd_transaksi = k.kd_transaksi
        where k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI' and k.sumber <> 'J'
          and k.tgl >= vsysdate and k.tgl < vsysdate2 + 1;
    else
        return query
        select k.kd_item::varchar, k.kd_warna::varchar, coalesce(a.nama_item, k.kd_item)::varchar, c.warna::varchar,
               0::numeric, 0::numeric, k.qty_in::numeric, k.qty_in2::numeric, k.qty_out::numeric,
               k.qty_out2::numeric, k.tgl::timestamp, k.no_nota::varchar,
               coalesce(t.nama_transaksi, k.kd_transaksi)::varchar
        from orvena_db3.kartu_stok k
        left join orvena_db3.vitemall a on a.kd_item = k.kd_item
        left join orvena_db3.warna_baru c on c.kd_warna = k.kd_warna
        left join orvena_db3.transaksi t on t.kd_transaksi = k.kd_transaksi
        where k.kd_item = p_kd_item and k.kd_warna is not distinct from p_kd_warna
          and k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI' and k.sumber <> 'J'
          and k.tgl >= vsysdate and k.tgl < vsysdate2 + 1;
    end if;
end
$$;

create or replace procedure orvena_db3.proc_temp_mutasi_gw(vsysdate date, vsysdate2 date)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
begin
    delete from orvena_db3.temp_mutasi_gw_isi where sesi = v_sesi;
    insert into orvena_db3.temp_mutasi_gw_isi (sesi, kd_item, kd_warna, no_benang, warna, awal_thn, awal_tgl,
                                               qty_in, qty_in2, qty_out, qty_out2, tgl, no_nota, keterangan)
    select v_sesi, f.* from orvena_db3.finfo_mutasigw_warna(vsysdate, vsysdate2) f;
end
$$;

-- "Info Mutasi Stok 2": per item (p_per_warna false) or per item and colour of kind p_kd_jns_item, the stage's
-- stock (side LOKASI) in kilograms and pieces, read by the screen and stored for the session by
--     insert into orvena_db3.vinfomutasigw select * from orvena_db3.finfo_mutasigw(...)
-- Per item every line of the end date counts; per colour the period ends one second before the end date's
-- midnight. Only rows with an opening or a movement.
create or replace function orvena_db3.finfo_mutasigw(vsysdate date, vsysdate2 date, p_kd_jns_item varchar,
                                                     p_rasio integer, p_per_warna boolean)
    returns table (kd_item varchar, kd_jns_item varchar, nama_item varchar, kd_satuan varchar, satuan varchar,
                   awal1 numeric, awal2 numeric, masuk1 numeric, masuk2 numeric, masuk3 numeric, masuk4 numeric,
                   masuk5 numeric, keluar1 numeric, keluar2 numeric, keluar3 numeric, keluar4 numeric,
                   keluar5 numeric, keluar6 numeric, keluar7 numeric, kd_sub_kel varchar, warna varchar,
                   no_batch varchar)
    language plpgsql
    stable
    set jit = off
as $$
#variable_conflict use_column
declare
    v_batas timestamp := case when p_per_warna then vsysdate2 + interval '1 day' - interval '1 second'
                              else vsysdate2 + interval '1 day' end;
begin
    return query
    with awal as (select s.kd_item, case when p_per_warna then s.kd_warna else '' end as kd_warna,
                         sum(s.kg) as kg, sum(s.pcs) as pcs
                  from orvena_db3.fsaldo_tempat_stok(vsysdate - 1, p_kd_jns_item) s
                  group by 1, 2),
         gerak as (select k.kd_item, case when p_per_warna then coalesce(k.kd_warna, '') else '' end as kd_warna,
                          sum(k.qty_in) as kg_in, sum(k.qty_in2) as pcs_in, sum(k.qty_out) as kg_out,
                          sum(k.qty_out2) as pcs_out
                   from orvena_db3.kartu_stok k
                   where k.kd_lokasi = p_kd_jns_item and k.jns_lokasi = 'LOKASI' and k.sumber <> 'J'
                     and k.tgl >= vsysdate and k.tgl < v_batas
                   group by 1, 2),
         kunci as (select x.kd_item, x.kd_warna from awal x where x.kg <> 0 or x.pcs <> 0
                   union
                   select y.kd_item, y.kd_warna from gerak y)
    select u.kd_item::varchar, a.kd_jns_item::varchar, a.nama_item::varchar, a.kd_satuan::varchar, a.satuan::varchar,
           coalesce(w.kg, 0) / p_rasio, coalesce(w.pcs, 0) / p_rasio,
           coalesce(g.kg_in, 0) / p_rasio, coalesce(g.pcs_in, 0) / p_rasio, 0::numeric, 0::numeric, 0::numeric,
           coalesce(g.kg_out, 0) / p_rasio, coalesce(g.pcs_out, 0) / p_rasio,
           0::numeric, 0::numeric, 0::numeric, 0::numeric, 0::numeric,
           a.kd_sub_kel::varchar,
           (case when p_per_warna then coalesce(c.warna, nullif(u.kd_warna, '')) else 'ALL' end)::varchar,
           'ALL'::varchar
    from kunci u
    join orvena_db3.vitemall a on a.kd_item = u.kd_item and a.kd_jns_item = p_kd_jns_item
    left join orvena_db3.warna_baru c on c.kd_warna = u.kd_warna
    left join awal w on w.kd_item = u.kd_item and w.kd_warna = u.kd_warna
    left join gerak g on g.kd_item = u.kd_item and g.kd_warna = u.kd_warna
    order by a.nama_item, 21;
end
$$;

-- A store through the view replaces the session's previous rows.
create or replace function orvena_db3.trg_vinfomutasigw_isi()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    delete from orvena_db3.vinfomutasigw_isi where sesi = orvena_db3.fsesi();
    return null;
end
$$;
drop trigger if exists vinfomutasigw_isi_ganti on orvena_db3.vinfomutasigw_isi;
create trigger vinfomutasigw_isi_ganti before insert on orvena_db3.vinfomutasigw_isi
    for each statement execute function orvena_db3.trg_vinfomutasigw_isi();
alter table orvena_db3.vinfomutasigw_isi alter column sesi set default orvena_db3.fsesi();

alter procedure orvena_db3.proc_mutasigw_benang_info1_23(date, date, integer, varchar) owner to velmar_laporan;
alter procedure orvena_db3.proc_temp_mutasi_gw(date, date) owner to velmar_laporan;
alter function orvena_db3.finfo_mutasigw_konstruksi(date, date, integer, varchar) owner to velmar_laporan;
alter function orvena_db3.finfo_mutasigw_warna(date, date) owner to velmar_laporan;
alter function orvena_db3.finfo_mutasigw_riwayat(date, date, varchar, varchar, boolean) owner to velmar_laporan;
alter function orvena_db3.trg_vinfomutasigw_isi() owner to velmar_laporan;
grant select, insert, delete on orvena_db3.vinfomutasigw1_detail_isi, orvena_db3.temp_mutasi_gw_isi,
    orvena_db3.vinfomutasigw_isi to velmar_laporan;
grant select on orvena_db3.transaksi, orvena_db3.warna_baru to velmar_laporan;
grant select (ibukti, no_resep, order_celup) on orvena_db3.bukti4 to velmar_laporan;
grant execute on function orvena_db3.finfo_kolom_gw(varchar, varchar, boolean, numeric, numeric, numeric, numeric),
    orvena_db3.fgerak_gw(varchar, timestamp, timestamp), orvena_db3.fsaldo_doubling(date, varchar)
    to velmar_laporan, velmar_operator;
grant execute on function orvena_db3.finfo_mutasigw(date, date, varchar, integer, boolean),
    orvena_db3.fsaldo_tempat_stok(date, varchar) to velmar_operator, velmar_laporan;
grant execute on procedure orvena_db3.proc_mutasigw_benang_info1_23(date, date, integer, varchar),
    orvena_db3.proc_temp_mutasi_gw(date, date) to velmar_operator;
grant execute on function orvena_db3.finfo_mutasigw_konstruksi(date, date, integer, varchar),
    orvena_db3.finfo_mutasigw_warna(date, date),
    orvena_db3.finfo_mutasigw_riwayat(date, date, varchar, varchar, boolean) to velmar_operator;
