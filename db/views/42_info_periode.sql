-- The report views of the period information screens' fill procedures: each shows the rows of the calling
-- session's last fill (routines/72_info_periode.sql), for whoever still reads them; the screens read the
-- report functions (finfo_*) directly. The dyeing report's view takes a store by position.

drop view if exists orvena_db3.vmutasisoft0 cascade;
create view orvena_db3.vmutasisoft0 as
select t.kd_item, t.nama_item, t.awal, t.awal2, t.in_bon_kg, t.in_bon_ball, t.in_retur_kg, t.in_retur_ball,
       t.in_koreksi_kg, t.in_koreksi_ball, t.out_hasil_kg, t.out_hasil_ball, t.out_retur_kg, t.out_retur_ball,
       t.out_koreksi_kg, t.out_koreksi_ball
from orvena_db3.vmutasisoft0_isi t
where t.sesi = (select orvena_db3.fsesi_aktif());

drop view if exists orvena_db3.vmutasisoft1 cascade;
create view orvena_db3.vmutasisoft1 as
select t.kd_item, t.nama_item, t.awal, t.awal2, t.in_hasil_kg, t.in_hasil_pcs, t.in_retur_kg, t.in_retur_pcs,
       t.in_repro_kg, t.in_repro_pcs, t.in_koreksi_kg, t.in_koreksi_pcs, t.out_st_kg, t.out_st_pcs,
       t.out_proses_kg, t.out_proses_pcs, t.out_koreksi_kg, t.out_koreksi_pcs
from orvena_db3.vmutasisoft1_isi t
where t.sesi = (select orvena_db3.fsesi_aktif());

drop view if exists orvena_db3.vmutasikering0 cascade;
create view orvena_db3.vmutasikering0 as
select t.kd_item, t.nama_item, t.awal_kg, t.awal_pcs, t.in_st_kg, t.in_st_pcs, t.in_repro_kg, t.in_repro_pcs,
       t.out_hp_kg, t.out_hp_pcs, t.out_koreksi_kg, t.out_koreksi_pcs
from orvena_db3.vmutasikering0_isi t
where t.sesi = (select orvena_db3.fsesi_aktif());

drop view if exists orvena_db3.vmutasikering1 cascade;
create view orvena_db3.vmutasikering1 as
select t.kd_item, t.nama_item, t.awal_kg, t.awal_pcs, t.in_hp_kg, t.in_hp_pcs, t.in_koreksi_kg, t.in_koreksi_pcs,
       t.out_st_kg, t.out_st_pcs, t.out_repro_kg, t.out_repro_pcs, t.out_koreksi_kg, t.out_koreksi_pcs
from orvena_db3.vmutasikering1_isi t
where t.sesi = (select orvena_db3.fsesi_aktif());

drop view if exists orvena_db3.vinfomutasicelup cascade;
create view orvena_db3.vinfomutasicelup as
select t.kd_item, t.kd_jns_item, t.nama_item, t.kd_satuan, t.satuan, t.awal1, t.awal2, t.koreksi1, t.koreksi2,
       t.masuk1, t.masuk2, t.repro1, t.repro2, t.masuk3, t.masuk4, t.keluar1, t.keluar2, t.keluar3, t.keluar4,
       t.kd_sub_kel, t.warna, t.no_batch, t.keluar5, t.keluar6
from orvena_db3.vinfomutasicelup_isi t
where t.sesi = (select orvena_db3.fsesi_aktif());

grant select on orvena_db3.vmutasisoft0, orvena_db3.vmutasisoft1, orvena_db3.vmutasikering0,
    orvena_db3.vmutasikering1, orvena_db3.vinfomutasicelup to velmar_operator;
grant insert on orvena_db3.vinfomutasicelup to velmar_operator;
-- The grey yarn in process of the softcone stage ("Dalam Proses" of Info WIP SoftCones, its chart and the start
-- page): the softcone items with a conversion row, each with every raw-yarn code its issue notes are booked
-- under, once (a note counts once for every item naming its code); an item naming no code has one row with no
-- code, so that its returns and corrections still count.
drop view if exists orvena_db3.vitem_bon_grey cascade;
create view orvena_db3.vitem_bon_grey as
select distinct a.kd_item, u.kd_barang
from orvena_db3.vitemall a
join orvena_db3.vkonversi_item_pgd c on c.kd_item1 = a.kd_item
left join lateral unnest(array[c.kd_item2, c.kd_item3, c.kd_item4, c.kd_item5, c.kd_item6, c.kd_item7,
                               c.kd_item8, c.kd_item9, c.kd_item10, c.kd_item11, c.kd_item12, c.kd_item13,
                               c.kd_item14]) u(kd_barang) on u.kd_barang is not null
where a.kd_jns_item = '10';

-- What the fills read through views.
grant select on orvena_db3.vitemall, orvena_db3.vkonversi_item_pgd, krdl02.vvbon_barang_nbb,
    orvena_db3.vitem_bon_grey to velmar_laporan;
grant select on orvena_db3.vitem_bon_grey to velmar_operator;

-- The coloured-yarn warehouse.
drop view if exists orvena_db3.vinfomutasigw1_detail cascade;
create view orvena_db3.vinfomutasigw1_detail as
select t.kd_item, t.kd_jns_item, t.nama_item, t.kd_satuan, t.satuan, t.kd_sub_kel, t.warna, t.no_batch, t.awal1,
       t.awal2, t.masuk1, t.masuk2, t.masuk3, t.masuk4, t.masuk5, t.masuk6, t.masuk7, t.keluar1, t.keluar2,
       t.keluar3, t.keluar4, t.keluar5, t.keluar6, t.keluar7, t.keluar8, t.keluar9, t.awal_doubling1,
       t.awal_doubling2
from orvena_db3.vinfomutasigw1_detail_isi t
where t.sesi = (select orvena_db3.fsesi_aktif());

drop view if exists orvena_db3.temp_mutasi_gw cascade;
create view orvena_db3.temp_mutasi_gw as
select t.kd_item, t.kd_warna, t.no_benang, t.warna, t.awal_thn, t.awal_tgl, t.qty_in, t.qty_in2, t.qty_out,
       t.qty_out2, t.tgl, t.no_nota, t.keterangan
from orvena_db3.temp_mutasi_gw_isi t
where t.sesi = (select orvena_db3.fsesi_aktif());

drop view if exists orvena_db3.vinfomutasigw cascade;
create view orvena_db3.vinfomutasigw as
select t.kd_item, t.kd_jns_item, t.nama_item, t.kd_satuan, t.satuan, t.awal1, t.awal2, t.masuk1, t.masuk2,
       t.masuk3, t.masuk4, t.masuk5, t.keluar1, t.keluar2, t.keluar3, t.keluar4, t.keluar5, t.keluar6, t.keluar7,
       t.kd_sub_kel, t.warna, t.no_batch
from orvena_db3.vinfomutasigw_isi t
where t.sesi = (select orvena_db3.fsesi_aktif());

grant select on orvena_db3.vinfomutasigw1_detail, orvena_db3.temp_mutasi_gw, orvena_db3.vinfomutasigw
    to velmar_operator;
grant insert on orvena_db3.vinfomutasigw to velmar_operator;
