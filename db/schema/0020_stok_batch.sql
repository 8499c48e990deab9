-- Coloured stock per batch at the dyeing and drying stages (21, 22), kept beside the ledger: one row per
-- place, item, colour and batch with the cumulative kilograms and pieces of its movements, so that the
-- lists per colour and batch read the batches that hold stock instead of every movement since the first
-- document. `jenis` separates what the lists add up: "P" the production and toll-dyeing rows, "G" the
-- warehouse rows at those places, "K" the drying supply per base number (kd_item holds the five
-- characters after the stage: 795 receipts into 22-10000 from 21-00000 less 793 results into 22-00000).
-- kg_2018/pcs_2018 count the movements dated from 1 January 2018 only (the dyeing hand-over's list starts
-- there). A missing place, colour or batch is a key of its own (NULL), as in a GROUP BY of the ledger.
-- The table is written only by the ledger's trigger (routines/35_stok_batch.sql), as the role below.
set client_min_messages = warning;

do $$
begin
    if not exists (select 1 from pg_roles where rolname = 'velmar_stok_batch') then
        create role velmar_stok_batch nologin;
    end if;
end
$$;

create table if not exists orvena_db3.stok_batch (
    jenis         varchar(1) not null,
    kd_lokasi     varchar(6) not null,
    kd_sub_lokasi varchar(12),
    kd_item       varchar(50),
    kd_warna      varchar(6),
    no_batch      varchar(50),
    kg            numeric(20, 4) not null default 0,
    pcs           numeric(20, 4) not null default 0,
    kg_2018       numeric(20, 4) not null default 0,
    pcs_2018      numeric(20, 4) not null default 0,
    ibatch        bigint generated always as identity primary key
);
create unique index if not exists stok_batch_kunci
    on orvena_db3.stok_batch (jenis, kd_lokasi, kd_sub_lokasi, kd_item, kd_warna, no_batch) nulls not distinct;
-- The batches that hold stock now (all dates, and from 2018 on): the lists start from them.
create index if not exists stok_batch_sisa on orvena_db3.stok_batch (jenis, kd_lokasi, kd_sub_lokasi)
    where kg <> 0 or pcs <> 0;
create index if not exists stok_batch_sisa_2018 on orvena_db3.stok_batch (jenis, kd_lokasi, kd_sub_lokasi)
    where kg_2018 <> 0 or pcs_2018 <> 0;
alter table orvena_db3.stok_batch set (fillfactor = 70);

-- The rows of the ledger already written.
lock table orvena_db3.kartu_stok in share mode;
insert into orvena_db3.stok_batch (jenis, kd_lokasi, kd_sub_lokasi, kd_item, kd_warna, no_batch, kg, pcs, kg_2018,
                                   pcs_2018)
select m.jenis, m.kd_lokasi, m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch, sum(m.kg), sum(m.pcs),
       coalesce(sum(m.kg) filter (where m.tgl >= date '2018-01-01'), 0),
       coalesce(sum(m.pcs) filter (where m.tgl >= date '2018-01-01'), 0)
from orvena_db3.kartu_stok x
cross join lateral (
    select case when x.sumber in ('P', 'M') then 'P' else 'G' end as jenis, x.kd_lokasi, x.kd_sub_lokasi,
           x.kd_item, x.kd_warna, x.no_batch, x.qty_in - x.qty_out as kg, x.qty_in2 - x.qty_out2 as pcs, x.tgl
    union all
    select 'K', '22', null, substr(x.kd_item, 4, 5), x.kd_warna, x.no_batch, x.qty_in, x.qty_in2, x.tgl
    where x.kd_transaksi = '795' and x.kd_sub_lokasi = '22-10000' and x.kd_sub_lokasi2 = '21-00000'
    union all
    select 'K', '22', null, substr(x.kd_item, 4, 5), x.kd_warna, x.no_batch, -x.qty_in, -x.qty_in2, x.tgl
    where x.kd_transaksi = '793' and x.kd_sub_lokasi = '22-00000' and x.kd_sub_lokasi2 is null) m
where x.sumber <> 'J' and x.kd_lokasi in ('21', '22')
group by 1, 2, 3, 4, 5, 6;
