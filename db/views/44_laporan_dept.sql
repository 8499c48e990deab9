-- The department's monthly reports (74_laporan_dept.sql): the per-session views of the report rows, the
-- dated production list, and the rights of the reports and their fills.

drop view if exists orvena_db3.lap_produksi cascade;
create view orvena_db3.lap_produksi as
select t.nama_item, t.no_benang, t.qty1, t.qty2, t.qty3, t.qty4, t.qty5, t.qty6, t.qty7, t.qty8, t.qty9, t.qty10
from orvena_db3.lap_produksi_isi t
where t.sesi = (select orvena_db3.fsesi_aktif());

drop view if exists orvena_db3.lap_mut_stok_p1 cascade;
create view orvena_db3.lap_mut_stok_p1 as
select t.no_benang, t.nama_konstruksi, t.satuan, t.qtyawal, t.qty1m, t.qty2m, t.qty3m, t.qty4m, t.qty5m, t.qty6m,
       t.qty7m, t.qty1k, t.qty2k, t.qty3k, t.qty4k, t.qty5k, t.qty6k, t.qty7k, t.qtyakhir
from orvena_db3.lap_mut_stok_p1_isi t
where t.sesi = (select orvena_db3.fsesi_aktif());

drop view if exists orvena_db3.lap_keluargw cascade;
create view orvena_db3.lap_keluargw as
select t.nama_item, t.no_benang, t.qty1, t.qty2, t.qty3, t.qty4, t.qty5, t.qty6, t.qty7, t.qty8
from orvena_db3.lap_keluargw_isi t
where t.sesi = (select orvena_db3.fsesi_aktif());

-- Production per day, item and process: the results of softcone winding (791, "SOFTCONE"), dyeing (792,
-- "CELUP", or "CELUP REPROSES" on documents marked "PROSES ULANG") and drying (793, "PENGERINGAN"),
-- kilograms (QTY1) and pieces (QTY2). TGL is the document's day; a condition on TGL reads only the rows
-- of those days (the header of each dyeing result is looked up by its key, never all headers).
drop view if exists orvena_db3.vlap_prod_dyeing cascade;
create view orvena_db3.vlap_prod_dyeing as
select x.tgl, i.nama_item as item, x.proses, x.qty1, x.qty2
from (select k.tgl::date as tgl, k.kd_item,
             (case k.kd_transaksi
                  when '791' then 'SOFTCONE'
                  when '793' then 'PENGERINGAN'
                  else case when (select h.jenis from orvena_db3.bukti h where h.ibukti = k.ibukti) = 'PROSES ULANG'
                            then 'CELUP REPROSES' else 'CELUP' end
              end)::varchar(20) as proses,
             sum(k.qty_in - k.qty_out) as qty1, sum(k.qty_in2 - k.qty_out2) as qty2
      from orvena_db3.kartu_stok k
      where k.kd_transaksi in ('791', '792', '793') and k.jns_lokasi = 'LOKASI' and k.sumber = 'P'
      group by 1, 2, 3) x
left join orvena_db3.item i on i.kd_item = x.kd_item;

-- Rights: the reports and their fills run as the report owner (velmar_laporan); the client reads the
-- reports (flap_mut_stok_p1, flap_produksi, flap_keluargw); whoever still fills calls the fills and reads the
-- views.
revoke all on function orvena_db3.flap_jenis(varchar), orvena_db3.flap_kolom(varchar, varchar, varchar, numeric),
    orvena_db3.flap_kolom_gw(varchar), orvena_db3.flap_mutasi_stok(varchar, date, date),
    orvena_db3.flap_mut_stok_p1(varchar, date, date), orvena_db3.flap_produksi(date, date),
    orvena_db3.flap_keluargw(date, date) from public;
alter function orvena_db3.flap_mut_stok_p1(varchar, date, date) owner to velmar_laporan;
alter function orvena_db3.flap_produksi(date, date) owner to velmar_laporan;
alter function orvena_db3.flap_keluargw(date, date) owner to velmar_laporan;
grant execute on function orvena_db3.flap_mut_stok_p1(varchar, date, date), orvena_db3.flap_produksi(date, date),
    orvena_db3.flap_keluargw(date, date) to velmar_laporan, velmar_operator;
revoke all on procedure orvena_db3.lap_mut_stok_p1_isi_ulang(varchar, date, date),
    orvena_db3.proc_lap_mut_stok_p1_sc(date, date), orvena_db3.proc_lap_mut_stok_p1_cl(date, date),
    orvena_db3.proc_lap_mut_stok_p1_gw(date, date), orvena_db3.proc_lap_produksi(date, date),
    orvena_db3.proc_lap_keluargw(date, date) from public;
alter procedure orvena_db3.proc_lap_mut_stok_p1_sc(date, date) owner to velmar_laporan;
alter procedure orvena_db3.proc_lap_mut_stok_p1_cl(date, date) owner to velmar_laporan;
alter procedure orvena_db3.proc_lap_mut_stok_p1_gw(date, date) owner to velmar_laporan;
alter procedure orvena_db3.proc_lap_produksi(date, date) owner to velmar_laporan;
alter procedure orvena_db3.proc_lap_keluargw(date, date) owner to velmar_laporan;
grant execute on function orvena_db3.flap_jenis(varchar), orvena_db3.flap_kolom(varchar, varchar, varchar, numeric),
    orvena_db3.flap_kolom_gw(varchar), orvena_db3.flap_mutasi_stok(varchar, date, date) to velmar_laporan;
grant execute on procedure orvena_db3.lap_mut_stok_p1_isi_ulang(varchar, date, date) to velmar_laporan;
grant execute on procedure orvena_db3.proc_lap_mut_stok_p1_sc(date, date),
    orvena_db3.proc_lap_mut_stok_p1_cl(date, date), orvena_db3.proc_lap_mut_stok_p1_gw(date, date),
    orvena_db3.proc_lap_produksi(date, date), orvena_db3.proc_lap_keluargw(date, date) to velmar_operator;
grant usage on schema orvena_db3 to velmar_laporan;
grant select, insert, delete on orvena_db3.lap_produksi_isi, orvena_db3.lap_mut_stok_p1_isi,
    orvena_db3.lap_keluargw_isi to velmar_laporan;
grant select on orvena_db3.item, orvena_db3.bukti to velmar_laporan;
