-- The colours and batches every item has moved in, kept by the posting transaction (a pair once seen stays):
-- the per-colour and per-batch lists of the information screens start from them.
create table if not exists orvena_db3.stok_warna (
    kd_item  varchar(50) not null,
    kd_warna varchar(6) not null,
    primary key (kd_item, kd_warna)
);

create table if not exists orvena_db3.stok_warna_batch (
    kd_item  varchar(50) not null,
    kd_warna varchar(6) not null,
    no_batch varchar(50) not null,
    primary key (kd_item, kd_warna, no_batch)
);

insert into orvena_db3.stok_warna (kd_item, kd_warna)
select distinct kd_item, kd_warna from orvena_db3.kartu_stok
where sumber <> 'J' and kd_item is not null and kd_warna is not null
on conflict do nothing;
insert into orvena_db3.stok_warna_batch (kd_item, kd_warna, no_batch)
select distinct kd_item, kd_warna, no_batch from orvena_db3.kartu_stok
where sumber <> 'J' and kd_item is not null and kd_warna is not null and no_batch is not null
on conflict do nothing;
