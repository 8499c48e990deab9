-- Per-session report views: each shows the rows of the calling session's last fill only (70_laporan.sql).

drop view if exists orvena_db3.temp_lookup_gw cascade;
create view orvena_db3.temp_lookup_gw as
select t.kd_item, t.kd_warna, t.tgl_stok, t.awal_thn, t.awal_tgl, t.qty_in, t.qty_out, t.awal_thn2, t.awal_tgl2,
       t.qty_in2, t.qty_out2, t.kd_sub_lokasi
from orvena_db3.temp_lookup_gw_isi t
where t.sesi = (select orvena_db3.fsesi_aktif());
