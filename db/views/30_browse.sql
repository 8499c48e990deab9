-- Browse views of the document screens ("v" + the screen's component name): one row per document line,
-- posted or not, with the header's number, date, shift, group and division. The screens filter them by
-- date and transaction code.

-- 791 softcone machine results. KD_SUB_LOKASI is the machine; RPM, JML and EFF are the machine's
-- specification, spindles and efficiency; QTY_STD is the standard kilograms (pieces x the item's yarn
-- content per piece) and STD_PSN the deviation from it in percent; EFF_MESIN the line's net kilograms per
-- capacity and spindle in percent; SPEED_PER_MNT(2) the kilograms (pieces) per minute of an 8-hour shift.
drop view if exists orvena_db3.vhasilsoftconesfrm cascade;
create view orvena_db3.vhasilsoftconesfrm as
select h.ibukti, h.no_nota, h.tgl, h.kd_transaksi, h.shift, h.grup,
       (coalesce(h.shift, '') || '/' || coalesce(h.grup, ''))::varchar(4) as shiftgrup, h.ispost, h.kd_div,
       v.nama_divisi, d.no_mesin as kd_sub_lokasi, m.spesifikasi as rpm, m.jml, d.qty4, m.eff, d.qty3,
       d.kd_item, d.keterangan, d.rasio, i.rasio2, d.qty2, d.qty1,
       round(d.qty2 * i.rasio2, 6) as qty_std,
       case when d.qty2 * i.rasio2 > 0 then round((d.qty1 - d.qty2 * i.rasio2) * 100 / (d.qty2 * i.rasio2), 2) end
           as std_psn,
       d.kd_item2 as no_lot, d.opr_insert, d.jam1 as jam2,
       case when d.qty3 > 0 and d.qty4 > 0 then round(d.qty1 * 100 / (d.qty4 * d.qty3), 2) end as eff_mesin,
       round(d.qty1 / 480, 4) as speed_per_mnt, round(d.qty2 / 480, 4) as speed_per_mnt2, d.ibukti_detail
from orvena_db3.bukti h
join orvena_db3.bukti_detail d on d.ibukti = h.ibukti
left join orvena_db3.sub_lokasi m on m.kd_sub_lokasi = d.no_mesin
left join orvena_db3.item i on i.kd_item = d.kd_item
left join orvena_db3.divisi v on v.kd_div = h.kd_div
where h.kd_transaksi = '791';

-- 792 dyeing results and 793 drying results. KD_SUB_LOKASI is the machine; JML and EFF the machine's count
-- and efficiency; EFF_MESIN the line's kilograms per capacity in percent; WARNA the colour's name.
drop view if exists orvena_db3.vhasilcelupfrm cascade;
create view orvena_db3.vhasilcelupfrm as
select h.ibukti, h.no_nota, h.tgl, h.kd_transaksi, h.shift, h.grup,
       (coalesce(h.shift, '') || '/' || coalesce(h.grup, ''))::varchar(4) as shiftgrup, h.ispost, h.kd_div,
       v.nama_divisi, d.no_mesin as kd_sub_lokasi, m.jml, m.eff, d.qty3, d.qty4,
       case when d.qty4 > 0 then round(d.qty1 * 100 / d.qty4, 2) end as eff_mesin,
       d.kd_item, d.keterangan, d.rasio, d.kd_warna, coalesce(w.warna, wl.warna) as warna, d.no_batch, d.qty1,
       d.qty2, d.kd_item2 as no_lot, h.jenis, d.kd_sub_lokasi as lokasi, d.ibukti_detail
from orvena_db3.bukti h
join orvena_db3.bukti_detail d on d.ibukti = h.ibukti
left join orvena_db3.sub_lokasi m on m.kd_sub_lokasi = d.no_mesin
left join orvena_db3.warna_baru w on w.kd_warna = d.kd_warna
left join orvena_db3.warna wl on wl.kd_warna = d.kd_warna
left join orvena_db3.divisi v on v.kd_div = h.kd_div
where h.kd_transaksi in ('792', '793');

drop view if exists orvena_db3.vhasilpengeringfrm cascade;
create view orvena_db3.vhasilpengeringfrm as
select * from orvena_db3.vhasilcelupfrm;

-- 794 softcone hand-overs: ASAL (QTY1/QTY6 at LOKASI) as captured, TUJUAN (QTY2/QTY7 at LOKASI2) handed over.
drop view if exists orvena_db3.vpindahlokasifrm cascade;
create view orvena_db3.vpindahlokasifrm as
select h.ibukti, h.no_nota, h.tgl as tanggal, h.kd_transaksi, h.shift, h.grup, h.kd_div, v.nama_divisi, h.ispost,
       d.kd_item as kode_brg, d.keterangan as nama_brg, s.satuan, d.rasio, d.qty1, d.qty6,
       d.kd_sub_lokasi as lokasi, d.kd_sub_lokasi2 as lokasi2, d.qty2, d.qty7, d.kd_item2 as no_lot,
       d.ibukti_detail
from orvena_db3.bukti h
join orvena_db3.bukti_detail d on d.ibukti = h.ibukti
left join orvena_db3.item i on i.kd_item = d.kd_item
left join orvena_db3.satuan s on s.kd_satuan = coalesce(d.kd_satuan, i.kd_satuan)
left join orvena_db3.divisi v on v.kd_div = h.kd_div
where h.kd_transaksi = '794';

-- 795/796 hand-overs of dyed and dried yarn, colours from the 2017 colour table (vpindahlokasi217) or the
-- older one (vpindahlokasi2frm).
drop view if exists orvena_db3.vpindahlokasi217 cascade;
create view orvena_db3.vpindahlokasi217 as
select h.ibukti, h.no_nota, h.tgl as tanggal, h.kd_transaksi, h.shift, h.grup, h.kd_div, v.nama_divisi, h.ispost,
       h.jenis, d.kd_item as kode_brg, d.keterangan as nama_brg, s.satuan, d.rasio, d.kd_warna, w.warna,
       d.no_batch, d.kd_sub_lokasi as lokasi, d.qty1, d.qty6, d.kd_sub_lokasi2 as lokasi2, d.qty2, d.qty7,
       d.kd_item2 as no_lot, d.ibukti_detail
from orvena_db3.bukti h
join orvena_db3.bukti_detail d on d.ibukti = h.ibukti
left join orvena_db3.item i on i.kd_item = d.kd_item
left join orvena_db3.satuan s on s.kd_satuan = coalesce(d.kd_satuan, i.kd_satuan)
left join orvena_db3.warna_baru w on w.kd_warna = d.kd_warna
left join orvena_db3.divisi v on v.kd_div = h.kd_div
where h.kd_transaksi in ('795', '796');

drop view if exists orvena_db3.vpindahlokasi2frm cascade;
create view orvena_db3.vpindahlokasi2frm as
select h.ibukti, h.no_nota, h.tgl as tanggal, h.kd_transaksi, h.shift, h.grup, h.kd_div, v.nama_divisi, h.ispost,
       h.jenis, d.kd_item as kode_brg, d.keterangan as nama_brg, s.satuan, d.rasio, d.kd_warna, w.warna,
       d.no_batch, d.kd_sub_lokasi as lokasi, d.qty1, d.qty6, d.kd_sub_lokasi2 as lokasi2, d.qty2, d.qty7,
       d.kd_item2 as no_lot, d.ibukti_detail
from orvena_db3.bukti h
join orvena_db3.bukti_detail d on d.ibukti = h.ibukti
left join orvena_db3.item i on i.kd_item = d.kd_item
left join orvena_db3.satuan s on s.kd_satuan = coalesce(d.kd_satuan, i.kd_satuan)
left join orvena_db3.warna w on w.kd_warna = d.kd_warna
left join orvena_db3.divisi v on v.kd_div = h.kd_div
where h.kd_transaksi in ('795', '796');

-- 799 softcone corrections: AWAL (QTY1) before, AKHIR (QTY2) after, SELISIH the change (after - before).
drop view if exists orvena_db3.vpermintaankoreksifrm cascade;
create view orvena_db3.vpermintaankoreksifrm as
select h.ibukti, h.no_nota, h.tgl as tanggal, h.kd_transaksi, h.no_resep, h.shift, h.grup, h.kd_div,
       v.nama_divisi, h.ispost, d.kd_item as kode_brg, d.keterangan as nama_brg, s.satuan,
       d.kd_sub_lokasi as lokasi, d.kd_sub_lokasi2 as lokasi2, d.qty1, d.qty2,
       coalesce(d.qty2, 0) - coalesce(d.qty1, 0) as selisih, d.qty6, d.qty7, d.qty4, d.qty5, d.rasio,
       d.kd_item2 as no_lot, d.ibukti_detail
from orvena_db3.bukti h
join orvena_db3.bukti_detail d on d.ibukti = h.ibukti
left join orvena_db3.item i on i.kd_item = d.kd_item
left join orvena_db3.satuan s on s.kd_satuan = coalesce(d.kd_satuan, i.kd_satuan)
left join orvena_db3.divisi v on v.kd_div = h.kd_div
where h.kd_transaksi = '799';

-- 804/807 dyeing and drying corrections, colours from the 2017 colour table or the older one.
drop view if exists orvena_db3.vpermintaankoreksicelup2017 cascade;
create view orvena_db3.vpermintaankoreksicelup2017 as
select h.ibukti, h.no_nota, h.tgl as tanggal, h.kd_transaksi, h.no_resep, h.shift, h.grup, h.kd_div,
       v.nama_divisi, h.ispost, d.kd_item as kode_brg, d.keterangan as nama_brg, s.satuan, d.kd_warna, w.warna,
       d.no_batch, d.kd_sub_lokasi as lokasi, d.kd_sub_lokasi2 as lokasi2, d.qty1, d.qty2,
       coalesce(d.qty2, 0) - coalesce(d.qty1, 0) as selisih, d.qty6, d.qty7, d.qty4, d.qty5, d.rasio,
       d.kd_item2 as no_lot, d.ibukti_detail
from orvena_db3.bukti h
join orvena_db3.bukti_detail d on d.ibukti = h.ibukti
left join orvena_db3.item i on i.kd_item = d.kd_item
left join orvena_db3.satuan s on s.kd_satuan = coalesce(d.kd_satuan, i.kd_satuan)
left join orvena_db3.warna_baru w on w.kd_warna = d.kd_warna
left join orvena_db3.divisi v on v.kd_div = h.kd_div
where h.kd_transaksi in ('804', '807');

drop view if exists orvena_db3.vpermintaankoreksicelupfrm cascade;
create view orvena_db3.vpermintaankoreksicelupfrm as
select h.ibukti, h.no_nota, h.tgl as tanggal, h.kd_transaksi, h.no_resep, h.shift, h.grup, h.kd_div,
       v.nama_divisi, h.ispost, d.kd_item as kode_brg, d.keterangan as nama_brg, s.satuan, d.kd_warna, w.warna,
       d.no_batch, d.kd_sub_lokasi as lokasi, d.kd_sub_lokasi2 as lokasi2, d.qty1, d.qty2,
       coalesce(d.qty2, 0) - coalesce(d.qty1, 0) as selisih, d.qty6, d.qty7, d.qty4, d.qty5, d.rasio,
       d.kd_item2 as no_lot, d.ibukti_detail
from orvena_db3.bukti h
join orvena_db3.bukti_detail d on d.ibukti = h.ibukti
left join orvena_db3.item i on i.kd_item = d.kd_item
left join orvena_db3.satuan s on s.kd_satuan = coalesce(d.kd_satuan, i.kd_satuan)
left join orvena_db3.warna w on w.kd_warna = d.kd_warna
left join orvena_db3.divisi v on v.kd_div = h.kd_div
where h.kd_transaksi in ('804', '807');

-- 797/798 toll dispatch and receipt.
drop view if exists orvena_db3.vsjmaklonfrm cascade;
create view orvena_db3.vsjmaklonfrm as
select h.ibukti, h.no_nota, h.tgl as tanggal, h.kd_transaksi, h.shift, h.grup, h.kd_div, v.nama_divisi, h.ispost,
       h.jenis, d.kd_item as kode_brg, d.keterangan as nama_brg, s.satuan, d.rasio, d.kd_warna,
       coalesce(w.warna, wl.warna) as warna, d.no_batch, d.kd_sub_lokasi as lokasi, d.qty1, d.qty6,
       d.kd_sub_lokasi2 as lokasi2, d.qty2, d.qty7, d.kd_item2 as no_lot, d.ibukti_detail
from orvena_db3.bukti_mkl h
join orvena_db3.bukti_detail_mkl d on d.ibukti = h.ibukti
left join orvena_db3.item i on i.kd_item = d.kd_item
left join orvena_db3.satuan s on s.kd_satuan = coalesce(d.kd_satuan, i.kd_satuan)
left join orvena_db3.warna_baru w on w.kd_warna = d.kd_warna
left join orvena_db3.warna wl on wl.kd_warna = d.kd_warna
left join orvena_db3.divisi v on v.kd_div = h.kd_div;

drop view if exists orvena_db3.vterimamaklonfrm cascade;
create view orvena_db3.vterimamaklonfrm as
select * from orvena_db3.vsjmaklonfrm;
