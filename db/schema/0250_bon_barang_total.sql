-- The issue notes of the purchasing warehouse summed per department, section and yarn, kept by a trigger on
-- the notes (routines/38_bon_barang.sql): the grey yarn issued up to a day is the total less the notes dated
-- after it, read through the notes' index on their date, so the softcone stage's "in process" report does
-- not read every note since the first one. Written only by the trigger, as the role below.
set client_min_messages = warning;

do $$
begin
    if not exists (select 1 from pg_roles where rolname = 'velmar_stok_bon') then
        create role velmar_stok_bon nologin;
    end if;
end
$$;
alter role velmar_stok_bon nologin nosuperuser nocreatedb nocreaterole noreplication nobypassrls;

create table if not exists orvena_db3.bon_barang_total (
    id_bag     varchar(2) not null,
    id_sub_bag varchar(2) not null,
    kd_barang  varchar(50) not null,
    qty        numeric(20, 4) not null default 0,
    primary key (id_bag, id_sub_bag, kd_barang)
);

create index if not exists bon_barang_tgl on krdl02.bon_barang (tgl);

lock table krdl02.bon_barang in share mode;
insert into orvena_db3.bon_barang_total (id_bag, id_sub_bag, kd_barang, qty)
select b.id_bag, b.id_sub_bag, b.kd_barang, sum(b.qty)
from krdl02.bon_barang b
group by 1, 2, 3
on conflict do nothing;
