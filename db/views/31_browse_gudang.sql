-- Browse views and lists of the warehouse and jet-dyeing screens: one row per document line, posted or
-- not; the screens filter them by date (TANGGAL) and transaction code.

-- Receipts (881-886, 872, 873, 876): QTY1 kilograms, QTY2 pieces (the line's QTY6), JNS_LAINNYA the
-- receipt kind, NO_BUKTI the reference typed on the header.
drop view if exists orvena_db3.vpenerimaanhasilcelupfrm4 cascade;
create view orvena_db3.vpenerimaanhasilcelupfrm4 as
select h.ibukti, h.no_nota, h.tgl as tanggal, h.kd_transaksi, h.shift, h.grup, h.kd_div, v.nama_divisi, h.ispost,
       h.no_resep as jns_lainnya, h.no_bukti, d.kd_item as kode_brg, d.keterangan as nama_brg, s.satuan, d.rasio,
       d.kd_warna, coalesce(w.warna, wl.warna) as warna, d.no_batch, d.qty1, d.qty6 as qty2,
       d.kd_sub_lokasi as lokasi, d.ibukti_detail
from orvena_db3.bukti4 h
join orvena_db3.bukti_detail4 d on d.ibukti = h.ibukti
left join orvena_db3.item i on i.kd_item = d.kd_item
left join orvena_db3.satuan s on s.kd_satuan = coalesce(d.kd_satuan, i.kd_satuan)
left join orvena_db3.warna_baru w on w.kd_warna = d.kd_warna
left join orvena_db3.warna wl on wl.kd_warna = d.kd_warna
left join orvena_db3.divisi v on v.kd_div = h.kd_div
where left(h.kd_transaksi, 1) = '8';

drop view if exists orvena_db3.vpenerimaankgfrm4 cascade;
create view orvena_db3.vpenerimaankgfrm4 as select * from orvena_db3.vpenerimaanhasilcelupfrm4;
drop view if exists orvena_db3.vpenerimaan_jasakelosfrm4 cascade;
create view orvena_db3.vpenerimaan_jasakelosfrm4 as select * from orvena_db3.vpenerimaanhasilcelupfrm4;
drop view if exists orvena_db3.vvalidasipenyerahanbbfrm4 cascade;
create view orvena_db3.vvalidasipenyerahanbbfrm4 as select * from orvena_db3.vpenerimaanhasilcelupfrm4;

-- Issues and dyeing orders (681-689, 672-675, 680): the taken quantities in the pair of the line's
-- direction, QTY1/QTY2 kilograms and pieces for "LUSI", QTY6/QTY7 for "PAKAN", QTY3/QTY8 otherwise
-- ("LAINNYA"); LOKASI the warehouse place taken from; JNS_LAINNYA the issue kind; NO_BUKTI the recipe.
-- The partners' issue (688) adds the partner (TTD4) and what was taken from stock (QTY9, QTY10).
drop view if exists orvena_db3.vvalidasikeluarmitrafrm4 cascade;
create view orvena_db3.vvalidasikeluarmitrafrm4 as
select h.ibukti, h.no_nota, h.tgl as tanggal, h.kd_transaksi, h.shift, h.grup, h.kd_div, v.nama_divisi, h.ispost,
       h.no_resep as jns_lainnya, h.ttd4, d.no_bukti, d.status as arah, d.kd_item as kode_brg,
       d.keterangan as nama_brg, s.satuan, d.rasio, d.kd_warna, coalesce(w.warna, wl.warna) as warna, d.no_batch,
       coalesce(d.kd_sub_lokasi2, d.kd_sub_lokasi) as lokasi, d.kd_sub_lokasi as lokasi2,
       case when d.status = 'LUSI' then d.qty3 else 0 end as qty1,
       case when d.status = 'LUSI' then d.qty8 else 0 end as qty2,
       case when d.status = 'PAKAN' then d.qty3 else 0 end as qty6,
       case when d.status = 'PAKAN' then d.qty8 else 0 end as qty7,
       case when d.status in ('LUSI', 'PAKAN') then 0 else d.qty3 end as qty3,
       case when d.status in ('LUSI', 'PAKAN') then 0 else d.qty8 end as qty8,
       d.qty9, d.qty10, d.ibukti_detail
from orvena_db3.bukti4 h
join orvena_db3.bukti_detail4 d on d.ibukti = h.ibukti
left join orvena_db3.item i on i.kd_item = d.kd_item
left join orvena_db3.satuan s on s.kd_satuan = coalesce(d.kd_satuan, i.kd_satuan)
left join orvena_db3.warna_baru w on w.kd_warna = d.kd_warna
left join orvena_db3.warna wl on wl.kd_warna = d.kd_warna
left join orvena_db3.divisi v on v.kd_div = h.kd_div
where left(h.kd_transaksi, 1) = '6';

drop view if exists orvena_db3.vvalidasikeluarbbfrm4 cascade;
create view orvena_db3.vvalidasikeluarbbfrm4 as select * from orvena_db3.vvalidasikeluarmitrafrm4;
drop view if exists orvena_db3.vpengeluaranpcsfrm4 cascade;
create view orvena_db3.vpengeluaranpcsfrm4 as select * from orvena_db3.vvalidasikeluarmitrafrm4;
drop view if exists orvena_db3.vordercelupfrm cascade;
create view orvena_db3.vordercelupfrm as select * from orvena_db3.vvalidasikeluarmitrafrm4;

-- The warehouse's carried-over opening per item and colour. The ledger holds every movement from the
-- first document on, so nothing is carried over: the view is empty and the lists add nothing.
drop view if exists orvena_db3.vsa_co_gw_2023_all cascade;
create view orvena_db3.vsa_co_gw_2023_all as
select w.kd_item, w.kd_warna, 0::numeric as awal1, 0::numeric as awal2
from orvena_db3.stok_warna w
where false;

-- Jet dyeing: every document line with the quantity pairs of all codes.
drop view if exists orvena_db3.vorderjetdyeingfrm cascade;
create view orvena_db3.vorderjetdyeingfrm as
select h.ibukti, h.no_nota, h.tgl as tanggal, h.kd_transaksi, h.status, h.shift, h.grup, h.kd_div, v.nama_divisi,
       h.ispost, h.no_resep, d.kd_konstruksi as kode_brg, coalesce(d.nama_konstruksi, d.sub_kelompok) as nama_brg,
       d.sub_kelompok, d.no_order, d.satuan, d.kd_warna, coalesce(w.warna, wl.warna) as warna, d.rasio, d.qty1,
       d.qty2, d.qty3, d.qty4, d.qty5, d.qty6, d.qty7, d.qty8, d.qty9, d.qty10, d.ibukti_detail
from orvena_db3.bukti2 h
join orvena_db3.bukti_detail2 d on d.ibukti = h.ibukti
left join orvena_db3.warna_baru w on w.kd_warna = d.kd_warna
left join orvena_db3.warna wl on wl.kd_warna = d.kd_warna
left join orvena_db3.divisi v on v.kd_div = h.kd_div;

-- The dyed-results balance per construction, colour and order (812 list) and the order balance per
-- construction and order (814 list), up to now; balances of 0 are left out.
drop view if exists orvena_db3.vlook_keluar_jetdyeing cascade;
create view orvena_db3.vlook_keluar_jetdyeing as
select * from (
    select a.kd_konstruksi, a.nama_konstruksi, a.sub_kelompok, a.rasio, b.satuan, b.kd_warna, c.warna,
           sum(b.qty_in2 - b.qty_out2) as qty, b.no_order
    from orvena_db3.vkonstruksi_jetdyeing a
    join orvena_db3.gd_stok2 b on b.kd_konstruksi = a.kd_konstruksi
    left join orvena_db3.warna_baru c on c.kd_warna = b.kd_warna
    where b.tgl <= localtimestamp and (b.kd_item1 like '811%' or b.kd_item2 like '811%')
    group by a.kd_konstruksi, a.nama_konstruksi, a.sub_kelompok, a.rasio, b.satuan, b.kd_warna, c.warna, b.no_order
) x
where qty <> 0;

drop view if exists orvena_db3.vlook_koreksi_keluar_jd cascade;
create view orvena_db3.vlook_koreksi_keluar_jd as
select * from (
    select a.kd_konstruksi, a.nama_konstruksi, a.sub_kelompok, a.rasio, b.satuan,
           sum(b.qty_in2 - b.qty_out2) as qty, b.no_order
    from orvena_db3.vkonstruksi_jetdyeing a
    join orvena_db3.gd_stok2 b on b.kd_konstruksi = a.kd_konstruksi
    where b.tgl <= localtimestamp and (b.kd_item1 like '810%' or b.kd_item2 like '810%')
    group by a.kd_konstruksi, a.nama_konstruksi, a.sub_kelompok, a.rasio, b.satuan, b.no_order
) x
where qty <> 0;
