-- The fills of the coloured-yarn warehouse's period screens (db/PERIOD_INFO.md): stage 30, every one of its
-- stock places (ledger side LOKASI), per item and colour, openings from the warehouse's stock at the end of the
-- day before the start (fsaldo_gudang), the period from the ledger rows of the stage's stock places.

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

-- Receipts and issues of the warehouse by transaction code; every other row of the place in "Koreksi". The
-- code 884 serves both the validated "Lainnya/ Koreksi" and the partner returns: p_jenis, the receipt's
-- kind (NO_RESEP of its header), tells a return "DARI MITRA" apart.
drop function if exists orvena_db3.finfo_kolom_gw(varchar, numeric, numeric, numeric, numeric);
create or replace function orvena_db3.finfo_kolom_gw(p_kd_transaksi varchar, p_jenis varchar, p_qty_in numeric,
                                                     p_qty_out numeric, p_qty_in2 numeric, p_qty_out2 numeric)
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
                     when '689' then 'keluar7' when '688' then 'keluar8' when '687' then 'keluar9'
                     else case when p_qty_in - p_qty_out > 0
                                    or (p_qty_in - p_qty_out = 0 and p_qty_in2 - p_qty_out2 >= 0)
                               then 'masuk4' else 'keluar6' end
                 end as kolom) x
$$;

-- "Info Mutasi Stok", page "Mutasi Per Konstruksi": per item and colour of stage vkd_jns_item's stock places.
create or replace procedure orvena_db3.proc_mutasigw_benang_info1_23(vsysdate date, vsysdate2 date, vrasio integer,
                                                                     vkd_jns_item varchar)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
begin
    delete from orvena_db3.vinfomutasigw1_detail_isi where sesi = v_sesi;
    insert into orvena_db3.vinfomutasigw1_detail_isi (sesi, kd_item, kd_jns_item, nama_item, kd_satuan, satuan,
                                                      kd_sub_kel, warna, no_batch, awal1, awal2, masuk1, masuk2,
                                                      masuk3, masuk4, masuk5, masuk6, masuk7, keluar1, keluar2,
                                                      keluar3, keluar4, keluar5, keluar6, keluar7, keluar8, keluar9)
    with awal as (select s.kd_item, s.kd_warna, s.kg, s.pcs
                  from orvena_db3.fsaldo_tempat_stok(vsysdate - 1, vkd_jns_item) s),
         gerak as (select k.kd_item, coalesce(k.kd_warna, '') as kd_warna, m.kolom, sum(m.kg) as kg
                   from orvena_db3.kartu_stok k
                   left join orvena_db3.bukti4 h on k.kd_transaksi = '884' and k.sumber = 'G'
                                                 and h.ibukti = k.ibukti
                   cross join lateral orvena_db3.finfo_kolom_gw(k.kd_transaksi, h.no_resep, k.qty_in, k.qty_out,
                                                                k.qty_in2, k.qty_out2) m
                   where k.kd_lokasi = vkd_jns_item and k.jns_lokasi = 'LOKASI' and k.sumber <> 'J'
                     and k.tgl >= vsysdate and k.tgl < vsysdate2 + 1
                   group by 1, 2, 3),
         kunci as (select x.kd_item, x.kd_warna from awal x where x.kg <> 0 or x.pcs <> 0
                   union
                   select y.kd_item, y.kd_warna from gerak y)
    select v_sesi, u.kd_item, a.kd_jns_item, coalesce(a.nama_item, u.kd_item), a.kd_satuan, a.satuan, a.kd_sub_kel,
           coalesce(c.warna, nullif(u.kd_warna, '')), 'ALL',
           coalesce(max(w.kg), 0) / vrasio, coalesce(max(w.pcs), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'masuk1'), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'masuk2'), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'masuk3'), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'masuk4'), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'masuk5'), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'masuk6'), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'masuk7'), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'keluar1'), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'keluar2'), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'keluar3'), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'keluar4'), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'keluar5'), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'keluar6'), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'keluar7'), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'keluar8'), 0) / vrasio,
           coalesce(sum(g.kg) filter (where g.kolom = 'keluar9'), 0) / vrasio
    from kunci u
    left join orvena_db3.vitemall a on a.kd_item = u.kd_item
    left join orvena_db3.warna_baru c on c.kd_warna = u.kd_warna
    left join awal w on w.kd_item = u.kd_item and w.kd_warna = u.kd_warna
    left join gerak g on g.kd_item = u.kd_item and g.kd_warna = u.kd_warna
    group by u.kd_item, u.kd_warna, a.kd_jns_item, a.nama_item, a.kd_satuan, a.satuan, a.kd_sub_kel, c.warna;
end
$$;

-- "Info Mutasi Stok", page "Mutasi Per Warna", and its history: per item and colour of the warehouse's stock
-- places an opening row ("SALDO AWAL": the stock at the end of the previous year and the movement from 1
-- January to the day before the start), then one row per ledger line of the period.
create or replace procedure orvena_db3.proc_temp_mutasi_gw(vsysdate date, vsysdate2 date)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
    v_tahun date := make_date(extract(year from vsysdate)::integer, 1, 1) - 1;
begin
    delete from orvena_db3.temp_mutasi_gw_isi where sesi = v_sesi;
    insert into orvena_db3.temp_mutasi_gw_isi (sesi, kd_item, kd_warna, no_benang, warna, awal_thn, awal_tgl, tgl,
                                               keterangan)
    with thn as (select s.kd_item, s.kd_warna, s.kg from orvena_db3.fsaldo_tempat_stok(v_tahun, '30') s),
         tgl as (select s.kd_item, s.kd_warna, s.kg from orvena_db3.fsaldo_tempat_stok(vsysdate - 1, '30') s)
    select v_sesi, b.kd_item, nullif(b.kd_warna, ''), coalesce(a.nama_item, b.kd_item), c.warna,
           coalesce(t.kg, 0), b.kg - coalesce(t.kg, 0), vsysdate, 'SALDO AWAL'
    from (select x.kd_item, x.kd_warna, sum(x.kg) as kg
          from (select t1.kd_item, t1.kd_warna, t1.kg from tgl t1
                union all
                select t2.kd_item, t2.kd_warna, 0 from thn t2) x
          group by 1, 2) b
    left join thn t on t.kd_item = b.kd_item and t.kd_warna = b.kd_warna
    left join orvena_db3.vitemall a on a.kd_item = b.kd_item
    left join orvena_db3.warna_baru c on c.kd_warna = b.kd_warna
    where b.kg <> 0 or coalesce(t.kg, 0) <> 0;
    insert into orvena_db3.temp_mutasi_gw_isi (sesi, kd_item, kd_warna, no_benang, warna, qty_in, qty_in2, qty_out,
                                               qty_out2, tgl, no_nota, keterangan)
    select v_sesi, k.kd_item, k.kd_warna, coalesce(a.nama_item, k.kd_item), c.warna, k.qty_in, k.qty_in2, k.qty_out,
           k.qty_out2, k.tgl, k.no_nota, coalesce(t.nama_transaksi, k.kd_transaksi)
    from orvena_db3.kartu_stok k
    left join orvena_db3.vitemall a on a.kd_item = k.kd_item
    left join orvena_db3.warna_baru c on c.kd_warna = k.kd_warna
    left join orvena_db3.transaksi t on t.kd_transaksi = k.kd_transaksi
    where k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI' and k.sumber <> 'J'
      and k.tgl >= vsysdate and k.tgl < vsysdate2 + 1;
end
$$;

-- "Info Mutasi Stok 2": per item (p_per_warna false) or per item and colour of kind p_kd_jns_item, the stage's
-- stock (side LOKASI) in kilograms and pieces, for the client's own fill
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
alter function orvena_db3.trg_vinfomutasigw_isi() owner to velmar_laporan;
grant select, insert, delete on orvena_db3.vinfomutasigw1_detail_isi, orvena_db3.temp_mutasi_gw_isi,
    orvena_db3.vinfomutasigw_isi to velmar_laporan;
grant select on orvena_db3.transaksi, orvena_db3.warna_baru to velmar_laporan;
grant select (ibukti, no_resep) on orvena_db3.bukti4 to velmar_laporan;
grant execute on function orvena_db3.finfo_kolom_gw(varchar, varchar, numeric, numeric, numeric, numeric) to velmar_laporan,
    velmar_operator;
grant execute on function orvena_db3.finfo_mutasigw(date, date, varchar, integer, boolean),
    orvena_db3.fsaldo_tempat_stok(date, varchar) to velmar_operator, velmar_laporan;
grant execute on procedure orvena_db3.proc_mutasigw_benang_info1_23(date, date, integer, varchar),
    orvena_db3.proc_temp_mutasi_gw(date, date) to velmar_operator;
