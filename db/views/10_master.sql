-- Views over the master data that the session's shared lists and the lookups read.

drop view if exists orvena_db3.vitemall cascade;
create view orvena_db3.vitemall as
select i.kd_item, i.nama_item, i.kd_jns_item, i.kd_kel, i.kd_sub_kel, i.kd_satuan, s.satuan, i.lead_time,
       i.min_stok, i.rasio, i.rasio2, i.isfixed, i.no_benang, i.diskripsi
from orvena_db3.item i
left join orvena_db3.satuan s on s.kd_satuan = i.kd_satuan;

drop view if exists orvena_db3.vitemall2 cascade;
create view orvena_db3.vitemall2 as
select i.kd_item, i.nama_item, s.satuan, i.lead_time, i.min_stok, k.nama_kelompok, sk.nama_sub_kelompok,
       m.nama_merk, i.no_part, i.rasio, i.rasio2, i.kd_jns_item
from orvena_db3.item i
left join orvena_db3.satuan s on s.kd_satuan = i.kd_satuan
left join orvena_db3.kelompok k on k.kd_kel = i.kd_kel
left join orvena_db3.sub_kelompok sk on sk.kd_sub_kel = i.kd_sub_kel
left join orvena_db3.merk m on m.kd_merk = i.kd_merk;

-- Coloured-yarn items with their yarn group, for the warehouse item lists.
drop view if exists orvena_db3.vitem_30_kel cascade;
create view orvena_db3.vitem_30_kel as
select i.kd_sub_kel, i.kd_item, i.nama_item, i.rasio, s.satuan, i.kd_satuan, i.kd_jns_item
from orvena_db3.item i
left join orvena_db3.satuan s on s.kd_satuan = i.kd_satuan;

-- Every yarn through the stages: the softcone item with the items of the same base number at 21, 22, 30.
drop view if exists orvena_db3.vitem_produksi cascade;
create view orvena_db3.vitem_produksi as
select a.kd_item as kode_10, a.nama_item as nama_item_10, a.kd_sub_kel as kd_sub_kel_10,
       b.kd_item as kode_21, b.nama_item as nama_item_21, b.kd_sub_kel as kd_sub_kel_21,
       c.kd_item as kode_22, c.nama_item as nama_item_22, c.kd_sub_kel as kd_sub_kel_22,
       d.kd_item as kode_30, d.nama_item as nama_item_30, d.kd_sub_kel as kd_sub_kel_30
from orvena_db3.item a
left join orvena_db3.item b on b.kd_item = '21.' || substr(a.kd_item, 4)
left join orvena_db3.item c on c.kd_item = '22.' || substr(a.kd_item, 4)
left join orvena_db3.item d on d.kd_item = '30.' || substr(a.kd_item, 4)
where a.kd_jns_item = '10';

-- Places and machines; KODE is the code after the stage prefix ("21-00101" gives "00101").
drop view if exists orvena_db3.vlokasiall cascade;
create view orvena_db3.vlokasiall as
select l.kd_lokasi, l.kd_sub_lokasi, l.jns_lokasi, l.spesifikasi, l.kps, l.satuan, l.eff, l.jml, l.kd_benang,
       substr(l.kd_sub_lokasi, 4, 9)::varchar(9) as kode
from orvena_db3.sub_lokasi l;

-- Divisions; LNAMA_DIVISI is the name indented by two blanks per level below the first.
drop view if exists orvena_db3.vdivisi cascade;
create view orvena_db3.vdivisi as
select d.kd_div, (repeat(' ', 2 * greatest(coalesce(d.lvl, 1) - 1, 0)) || coalesce(d.nama_divisi, ''))::varchar(80)
           as lnama_divisi,
       d.nama_divisi, d.lvl, d.kd_parent
from orvena_db3.divisi d;

drop view if exists orvena_db3.vtransaksi cascade;
create view orvena_db3.vtransaksi as
select t.kd_transaksi, t.nama_transaksi, t.prefix, t.pheader, t.pline, t.distribusi, t.ttd1, t.ttd2, t.ttd3,
       t.ttd4, t.div1, t.div2, t.div3, t.div4, t.jab1, t.jab2, t.jab3, t.jab4, t.doc_iso
from orvena_db3.transaksi t;

drop view if exists orvena_db3.vsop cascade;
create view orvena_db3.vsop as
select t.kd_transaksi, t.nama_transaksi, t.sinopsis
from orvena_db3.transaksi t;

drop view if exists orvena_db3.vresep cascade;
create view orvena_db3.vresep as
select r.no_resep, r.versi, r.kp, r.tgl, r.konstruksi, r.corak, r.no_desain
from orvena_db3.resep r;

-- Recipes offered on the issue to preparation (681): the same recipes.
drop view if exists orvena_db3.vresep681 cascade;
create view orvena_db3.vresep681 as
select * from orvena_db3.vresep;

-- Colours in use from 2017 on.
drop view if exists orvena_db3.vi_warna_baru_2017 cascade;
create view orvena_db3.vi_warna_baru_2017 as
select w.kd_warna, w.warna, w.jns_warna, w.isfixed
from orvena_db3.warna_baru w;

drop view if exists orvena_db3.vkonversi_item_pgd cascade;
create view orvena_db3.vkonversi_item_pgd as
select * from orvena_db3.konversi_item_pgd;

-- The grouping of coloured-yarn items (KD_ITEM = KD_ITEM30, the warehouse item code) under yarn-group items.
drop view if exists orvena_db3.vkonversi_item_benang30 cascade;
create view orvena_db3.vkonversi_item_benang30 as
select k.kd_item30::varchar(50) as kd_item, k.kd_item30, a.kd_sub_kel as kd_sub_kel30, a.nama_item as nama_item30,
       a.rasio as rasio30, k.kd_item_benang, b.kd_sub_kel, b.nama_item, b.rasio
from orvena_db3.konversi_kel_benang k
left join orvena_db3.item a on a.kd_item = k.kd_item30
left join orvena_db3.item b on b.kd_item = k.kd_item_benang;

drop view if exists orvena_db3.vkonversi_item_benang30_kel cascade;
create view orvena_db3.vkonversi_item_benang30_kel as
select distinct k.kd_item_benang, b.kd_sub_kel, b.nama_item, b.rasio
from orvena_db3.konversi_kel_benang k
left join orvena_db3.item b on b.kd_item = k.kd_item_benang
where k.kd_item_benang is not null;

drop view if exists orvena_db3.vkonstruksi_jetdyeing cascade;
create view orvena_db3.vkonstruksi_jetdyeing as
select k.kd_konstruksi, k.nama_konstruksi, k.sub_kelompok, k.kelompok, k.no_benang, k.rasio, k.satuan
from orvena_db3.konstruksi_jetdyeing k;

drop view if exists orvena_db3.vsuplier cascade;
create view orvena_db3.vsuplier as
select r.kd_rekanan, r.nama_rekanan, r.alamat,
       concat_ws(', ', nullif(r.kota, ''), nullif(r.kabupaten, ''))::varchar(112) as kota, r.telepon, r.negara,
       r.npwp, r.batas_kredit, r.alamat2, r.tgl_insert
from orvena_db3.rekanan r
where r.jenis = 'SUPLIER';

drop view if exists orvena_db3.vcustomer cascade;
create view orvena_db3.vcustomer as
select r.kd_rekanan, r.nama_rekanan, r.alamat,
       concat_ws(', ', nullif(r.kota, ''), nullif(r.kabupaten, ''))::varchar(112) as kota, r.telepon, r.negara,
       r.npwp, r.batas_kredit, r.alamat2, r.tgl_insert
from orvena_db3.rekanan r
where r.jenis is distinct from 'SUPLIER';

-- Raw yarn issued by the purchasing warehouse to the departments (bagian/sub-bagian).
drop view if exists krdl02.vvbon_barang_nbb cascade;
create view krdl02.vvbon_barang_nbb as
select b.no_bon, b.tgl, b.id_bag, b.id_sub_bag, b.kd_barang, b.nama_barang, b.qty, b.satuan
from krdl02.bon_barang b;
