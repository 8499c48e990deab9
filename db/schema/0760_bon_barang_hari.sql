-- The grey yarn issued by the purchasing warehouse's notes up to the end of any day, per department, section
-- and yarn, kept beside the totals (bon_barang_total) by the notes' trigger (routines/38_bon_barang.sql): per
-- day on which the yarn had notes, the notes' sum up to the end of that day, and `berikut`, the yarn's next
-- day with a row ('infinity' for its latest), so that the row stands for every day from `tgl` to the day
-- before `berikut`. A yarn's sum at the end of any day is one probe of the key, whatever the day: the totals
-- less the notes after a day read every note since, five years of them for a day five years back. (Every
-- yarn's sum stays above nil, so a range index over the rows would hold all of them, and a probe of it read
-- thousands of pages at ten years.)
set client_min_messages = warning;

create table if not exists orvena_db3.bon_barang_hari (
    id_bag     varchar(2) not null,
    id_sub_bag varchar(2) not null,
    kd_barang  varchar(50) not null,
    tgl        date not null,
    berikut    date not null default 'infinity',
    qty        numeric(20, 4) not null default 0,
    primary key (id_bag, id_sub_bag, kd_barang, tgl)
);
alter table orvena_db3.bon_barang_hari set (fillfactor = 80);

lock table krdl02.bon_barang in share mode;
insert into orvena_db3.bon_barang_hari (id_bag, id_sub_bag, kd_barang, tgl, berikut, qty)
select h.id_bag, h.id_sub_bag, h.kd_barang, h.tgl,
       lead(h.tgl, 1, 'infinity') over w, sum(h.qty) over (w rows unbounded preceding)
from (select b.id_bag, b.id_sub_bag, b.kd_barang, b.tgl::date as tgl, sum(b.qty) as qty
      from krdl02.bon_barang b
      group by 1, 2, 3, 4) h
window w as (partition by h.id_bag, h.id_sub_bag, h.kd_barang order by h.tgl)
on conflict do nothing;
