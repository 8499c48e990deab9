-- Each production item with up to three of its purchasing counterparts ("Konversi Item" of the all-items
-- information): the production item's group and name, and each counterpart's code, yarn group and name
-- where the item list knows it.
drop view if exists orvena_db3.vkonversi_item_nama cascade;
create view orvena_db3.vkonversi_item_nama as
select k.kd_item1::varchar(20) as kd_item1, a.kd_sub_kel::varchar(12) as kd_sub_kel,
       a.nama_item::varchar(50) as nama_item1,
       k.kd_item2::varchar(20) as kd_item2, b2.kd_sub_kel::varchar(50) as benang2, b2.nama_item::varchar(80) as nama_item2,
       k.kd_item3::varchar(20) as kd_item3, b3.kd_sub_kel::varchar(50) as benang3, b3.nama_item::varchar(80) as nama_item3,
       k.kd_item4::varchar(20) as kd_item4, b4.kd_sub_kel::varchar(50) as benang4, b4.nama_item::varchar(80) as nama_item4
from orvena_db3.konversi_item_pgd k
left join orvena_db3.item a on a.kd_item = k.kd_item1
left join orvena_db3.item b2 on b2.kd_item = k.kd_item2
left join orvena_db3.item b3 on b3.kd_item = k.kd_item3
left join orvena_db3.item b4 on b4.kd_item = k.kd_item4;
grant select on orvena_db3.vkonversi_item_nama to velmar_operator;
