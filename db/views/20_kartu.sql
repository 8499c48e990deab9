-- Stock card and stock position views: posted movements only, one row per ledger row (LEDGER.md).
-- Stock of an item is sum(qty_in - qty_out) kilograms and sum(qty_in2 - qty_out2) pieces over its rows.
-- jns_koreksi is the correction kind of 799/804/807 rows and the empty string (not null) elsewhere, so a
-- test such as "jns_koreksi <> 'KOREKSI1'" keeps the other movements.

-- Every family but jet dyeing, with the card columns.
drop view if exists orvena_db3.vkartu_stok cascade;
create view orvena_db3.vkartu_stok as
select k.tgl, k.kd_item, coalesce(i.kd_jns_item, left(k.kd_item, 2))::varchar(6) as kd_jns_item, k.kd_lokasi,
       k.jns_lokasi, k.kd_transaksi, k.jns_koreksi, k.kd_warna, k.no_batch, k.kd_sub_lokasi, k.kd_sub_lokasi2,
       k.no_nota, t.nama_transaksi, k.diskripsi, k.qty_in, k.qty_out, k.qty_in2, k.qty_out2, k.ibukti,
       k.ibukti_detail, k.rasio, coalesce(w.warna, wl.warna) as warna, k.opr_insert, k.tgl_insert, k.sumber
from orvena_db3.kartu_stok k
left join orvena_db3.item i on i.kd_item = k.kd_item
left join orvena_db3.transaksi t on t.kd_transaksi = k.kd_transaksi
left join orvena_db3.warna_baru w on w.kd_warna = k.kd_warna
left join orvena_db3.warna wl on wl.kd_warna = k.kd_warna
where k.sumber <> 'J';

-- The production stages: production and toll-dyeing documents.
drop view if exists orvena_db3.vkartu_stok_p1 cascade;
create view orvena_db3.vkartu_stok_p1 as
select * from orvena_db3.vkartu_stok where sumber in ('P', 'M');

-- The coloured-yarn warehouse from 2017 on: warehouse and archived warehouse documents.
drop view if exists orvena_db3.vkartu_stok_2017 cascade;
create view orvena_db3.vkartu_stok_2017 as
select * from orvena_db3.vkartu_stok where sumber in ('G', 'A') and tgl >= timestamp '2017-01-01';

-- Stock cards of every stage (the warehouse card reads its stock place "30-00000").
drop view if exists orvena_db3.vkartu_stok4 cascade;
create view orvena_db3.vkartu_stok4 as
select * from orvena_db3.vkartu_stok;

-- Stock cards per item and colour (warna is the colour's name).
drop view if exists orvena_db3.vkartu_stok4_warna cascade;
create view orvena_db3.vkartu_stok4_warna as
select * from orvena_db3.vkartu_stok;

-- Stock positions of every family but jet dyeing: one row per movement at a place; kd_sub_lokasi2 is the
-- counterpart place of a transfer and empty for results and receipts.
drop view if exists orvena_db3.gd_stok cascade;
create view orvena_db3.gd_stok as
select k.tgl, k.kd_item, k.kd_sub_lokasi, k.kd_sub_lokasi2, k.kd_transaksi, k.kd_warna, k.no_batch, k.ibukti,
       k.rasio, k.qty_in, k.qty_out, k.qty_in2, k.qty_out2, k.kd_lokasi, k.jns_lokasi, k.jns_koreksi, k.no_nota,
       k.ibukti_detail, k.sumber
from orvena_db3.kartu_stok k
where k.sumber <> 'J';

-- Stock positions of the warehouse families.
drop view if exists orvena_db3.gd_stok4 cascade;
create view orvena_db3.gd_stok4 as
select * from orvena_db3.gd_stok where sumber in ('G', 'A');

-- Stock positions of jet dyeing (order balances keyed "810.", result balances "811.", in kd_item1 when a
-- row adds and kd_item2 when it takes) and of the places of stages 41 and 42.
drop view if exists orvena_db3.gd_stok2 cascade;
create view orvena_db3.gd_stok2 as
select k.tgl, k.kd_item, k.kd_sub_lokasi, k.kd_sub_lokasi2, k.kd_transaksi, k.kd_warna, k.no_batch, k.ibukti,
       k.rasio, k.qty_in, k.qty_out, k.qty_in2, k.qty_out2, k.kd_konstruksi, k.kd_item1, k.kd_item2, k.no_order,
       k.satuan, k.kd_lokasi, k.jns_lokasi, k.no_nota, k.ibukti_detail
from orvena_db3.kartu_stok k
where k.sumber = 'J' or (k.sumber in ('G', 'A') and k.kd_lokasi in ('41', '42'));

-- Items with the colours (and batches) they have moved in.
drop view if exists orvena_db3.vitem_warna cascade;
create view orvena_db3.vitem_warna as
select w.kd_item, w.kd_warna from orvena_db3.stok_warna w;

drop view if exists orvena_db3.vitem_warna_2017 cascade;
create view orvena_db3.vitem_warna_2017 as
select * from orvena_db3.vitem_warna;

drop view if exists orvena_db3.vitem_warna_batch cascade;
create view orvena_db3.vitem_warna_batch as
select w.kd_item, w.kd_warna, w.no_batch from orvena_db3.stok_warna_batch w;

-- Stock rows of the dyeing and drying places for the corrections 804/807: one row per posted movement of
-- the stage's items at its stock and process places, with item, unit, ratio and colour names.
drop view if exists orvena_db3.vlook_koreksi_hsl_celup_kering cascade;
create view orvena_db3.vlook_koreksi_hsl_celup_kering as
select k.tgl, i.kd_jns_item, k.kd_lokasi, k.kd_item, i.nama_item, s.satuan, i.rasio, k.kd_sub_lokasi, k.kd_warna,
       w.warna, k.no_batch, k.qty_in - k.qty_out as qty, k.qty_in2 - k.qty_out2 as qty2
from orvena_db3.kartu_stok k
join orvena_db3.item i on i.kd_item = k.kd_item
left join orvena_db3.satuan s on s.kd_satuan = i.kd_satuan
left join orvena_db3.warna_baru w on w.kd_warna = k.kd_warna
where k.sumber in ('P', 'M') and k.kd_lokasi in ('21', '22');
