-- The coloured-yarn warehouse's stock, kept beside the ledger by its trigger (routines/36_stok_gudang.sql):
-- every stock place of stage 30 (ledger side LOKASI) per item and colour ('' for none),
--   stok_gudang       the cumulative kilograms and pieces in and out over the whole ledger, one row per
--                     place, item and colour: the stock of now, and the row a posting locks;
--   stok_gudang_hari  the same per day on which the key moved: the stock at the end of any day is the
--                     total less the days after it, and a check of "this day and every later day" reads the
--                     days of one key from that day on.
-- A posting, an unposting or a backdated document corrects both at once; nothing needs a rebuild. Both are
-- written only by the ledger's trigger, as the role below.
-- The batches of the warehouse (the dyeing orders' list) are kept in stok_batch like those of stages 21 and
-- 22; its rows of stage 30 are filled here for the ledger already written.
set client_min_messages = warning;

do $$
begin
    if not exists (select 1 from pg_roles where rolname = 'velmar_stok_gudang') then
        create role velmar_stok_gudang nologin;
    end if;
end
$$;
alter role velmar_stok_gudang nologin nosuperuser nocreatedb nocreaterole noreplication nobypassrls;

create table if not exists orvena_db3.stok_gudang (
    kd_item       varchar(50) not null,
    kd_warna      varchar(6) not null,
    kd_sub_lokasi varchar(12) not null,
    kg_in         numeric(20, 4) not null default 0,
    kg_out        numeric(20, 4) not null default 0,
    pcs_in        numeric(20, 4) not null default 0,
    pcs_out       numeric(20, 4) not null default 0,
    primary key (kd_item, kd_warna, kd_sub_lokasi)
);
alter table orvena_db3.stok_gudang set (fillfactor = 70);

create table if not exists orvena_db3.stok_gudang_hari (
    kd_item       varchar(50) not null,
    kd_warna      varchar(6) not null,
    kd_sub_lokasi varchar(12) not null,
    tgl           date not null,
    kg_in         numeric(20, 4) not null default 0,
    kg_out        numeric(20, 4) not null default 0,
    pcs_in        numeric(20, 4) not null default 0,
    pcs_out       numeric(20, 4) not null default 0,
    primary key (kd_item, kd_warna, kd_sub_lokasi, tgl)
);
-- The days after a given day, for the balances of every key at that day.
create index if not exists stok_gudang_hari_tgl on orvena_db3.stok_gudang_hari (tgl);
alter table orvena_db3.stok_gudang_hari set (fillfactor = 80);

-- The movements of one stage in a period (the period fills of the warehouse, the batches after a day).
create index if not exists kartu_stok_lokasi_tgl on orvena_db3.kartu_stok (kd_lokasi, tgl);

lock table orvena_db3.kartu_stok in share mode;
insert into orvena_db3.stok_gudang_hari (kd_item, kd_warna, kd_sub_lokasi, tgl, kg_in, kg_out, pcs_in, pcs_out)
select coalesce(x.kd_item, ''), coalesce(x.kd_warna, ''), coalesce(x.kd_sub_lokasi, ''), x.tgl::date,
       sum(x.qty_in), sum(x.qty_out), sum(x.qty_in2), sum(x.qty_out2)
from orvena_db3.kartu_stok x
where x.sumber <> 'J' and x.kd_lokasi = '30' and x.jns_lokasi = 'LOKASI'
group by 1, 2, 3, 4
on conflict do nothing;
insert into orvena_db3.stok_gudang (kd_item, kd_warna, kd_sub_lokasi, kg_in, kg_out, pcs_in, pcs_out)
select h.kd_item, h.kd_warna, h.kd_sub_lokasi, sum(h.kg_in), sum(h.kg_out), sum(h.pcs_in), sum(h.pcs_out)
from orvena_db3.stok_gudang_hari h
group by 1, 2, 3
on conflict do nothing;

insert into orvena_db3.stok_batch (jenis, kd_lokasi, kd_sub_lokasi, kd_item, kd_warna, no_batch, kg, pcs, kg_2018,
                                   pcs_2018)
select case when x.sumber in ('P', 'M') then 'P' else 'G' end, x.kd_lokasi, x.kd_sub_lokasi, x.kd_item, x.kd_warna,
       x.no_batch, sum(x.qty_in - x.qty_out), sum(x.qty_in2 - x.qty_out2),
       coalesce(sum(x.qty_in - x.qty_out) filter (where x.tgl >= date '2018-01-01'), 0),
       coalesce(sum(x.qty_in2 - x.qty_out2) filter (where x.tgl >= date '2018-01-01'), 0)
from orvena_db3.kartu_stok x
where x.sumber <> 'J' and x.kd_lokasi = '30'
group by 1, 2, 3, 4, 5, 6
on conflict do nothing;

-- The issue to preparation's stock lookup is kept per stock place.
alter table orvena_db3.temp_lookup_gw_isi add column if not exists kd_sub_lokasi varchar(12);
