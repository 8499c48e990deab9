-- The production stages' stock figures, kept beside the ledger by its trigger (routines/37_stok_produksi.sql),
-- one key per figure the stage screens read (jenis):
--   A  the softcone results stock per item (the 794 list and the 799 results list), at "10-00000";
--   C  the dyeing supply per dyed item (the 792 list: 794 receipts of the softcone twin, 804 "KOREKSI1",
--      less the 792 results), at "21-10000";
--   K  the drying supply per base number, colour and batch (the 793 list: 795 receipts from "21-00000" less
--      the 793 results), at "22-10000";
--   L  the stock places of the dyeing and drying stages per place, item, colour and batch (the 795/796
--      lists, the 804/807 lists, the toll dispatch's source).
-- stok_produksi holds the cumulative kilograms and pieces of a key (the stock of now, and the row a posting
-- locks), stok_produksi_hari the same per day on which the key moved, so the balance at the end of any day is
-- the total less the days after it. '' stands for a missing colour or batch. Written only by the ledger's
-- trigger, as the role below.
set client_min_messages = warning;

do $$
begin
    if not exists (select 1 from pg_roles where rolname = 'velmar_stok_produksi') then
        create role velmar_stok_produksi nologin;
    end if;
end
$$;
alter role velmar_stok_produksi nologin nosuperuser nocreatedb nocreaterole noreplication nobypassrls;

create table if not exists orvena_db3.stok_produksi (
    jenis         varchar(1) not null,
    kd_sub_lokasi varchar(12) not null,
    kd_item       varchar(50) not null,
    kd_warna      varchar(6) not null,
    no_batch      varchar(50) not null,
    kg            numeric(20, 4) not null default 0,
    pcs           numeric(20, 4) not null default 0,
    primary key (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch)
);
alter table orvena_db3.stok_produksi set (fillfactor = 70);

create table if not exists orvena_db3.stok_produksi_hari (
    jenis         varchar(1) not null,
    kd_sub_lokasi varchar(12) not null,
    kd_item       varchar(50) not null,
    kd_warna      varchar(6) not null,
    no_batch      varchar(50) not null,
    tgl           date not null,
    kg            numeric(20, 4) not null default 0,
    pcs           numeric(20, 4) not null default 0,
    primary key (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, tgl)
);
alter table orvena_db3.stok_produksi_hari set (fillfactor = 80);

-- The rows of the ledger already written, by the same rule as the trigger's.
create or replace function pg_temp.stok_produksi_gerak(p_sumber varchar, p_kd_transaksi varchar,
                                                          p_jns_koreksi varchar, p_kd_lokasi varchar,
                                                          p_jns_lokasi varchar, p_kd_sub_lokasi varchar,
                                                          p_kd_sub_lokasi2 varchar, p_kd_item varchar,
                                                          p_kd_warna varchar, p_no_batch varchar,
                                                          p_qty_in numeric, p_qty_out numeric,
                                                          p_qty_in2 numeric, p_qty_out2 numeric)
    returns table (
        jenis         varchar,
        kd_sub_lokasi varchar,
        kd_item       varchar,
        kd_warna      varchar,
        no_batch      varchar,
        kg            numeric,
        pcs           numeric)
    language sql
    immutable
    set search_path = pg_catalog, pg_temp
as $$
    select m.jenis::varchar, coalesce(m.tempat, '')::varchar, coalesce(m.item, '')::varchar, coalesce(m.warna, '')::varchar,
           coalesce(m.batch, '')::varchar, m.kg, m.pcs
    from (
        -- A: softcone results stock per item
        select 'A' as jenis, '10-00000' as tempat, p_kd_item as item, null::varchar as warna,
               null::varchar as batch, a.f * (p_qty_in - p_qty_out) + a.g * p_qty_in + a.h * p_qty_out as kg,
               a.f * (p_qty_in2 - p_qty_out2) + a.g * p_qty_in2 + a.h * p_qty_out2 as pcs
        from (select case when p_kd_transaksi in ('791', '794') then 1
                          when p_kd_transaksi <> '799' then 0
                          when p_jns_koreksi in ('PROSES ULANG', 'KELUAR PROSES') then 1
                          when p_jns_koreksi = 'KOREKSI2' and p_qty_in <> 0 then 1
                          when p_jns_koreksi = 'KEMITRAAN' and p_qty_in < 0 then 1
                          when p_jns_koreksi = 'RETUR GD WARNA2' and p_qty_in < 0 then 2
                          when p_jns_koreksi = 'RETUR GD WARNA2' then 1
                          else 0 end as f,
                     case when p_kd_transaksi = '799'
                           and p_jns_koreksi in ('RETUR_GD_WARNA2_IN', 'PROSES_ULANG_IN', 'KOREKSI2_IN',
                                                 'KELUAR_PROSES_IN', 'KEMITRAAN_IN') then 1 else 0 end as g,
                     case when p_kd_transaksi = '799'
                           and p_jns_koreksi in ('KELUAR_PROSES_OUT', 'KOREKSI2_OUT', 'KEMITRAAN_OUT',
                                                 'RETUR_GD_WARNA2_OUT', 'PROSES_ULANG_OUT') then -1 else 0 end
                         as h) a
        where p_kd_lokasi = '10' and (a.f <> 0 or a.g <> 0 or a.h <> 0)
        union all
        -- C: dyeing supply per dyed item
        select 'C', '21-10000', '21.' || substr(p_kd_item, 4, 20), null, null,
               c.f * (p_qty_in - p_qty_out), c.f * (p_qty_in2 - p_qty_out2)
        from (select case when p_kd_transaksi = '794' and p_jns_lokasi = 'PROSES' and left(p_kd_item, 3) = '10.'
                          then 1
                          when p_kd_transaksi = '804' and p_jns_koreksi = 'KOREKSI1' and left(p_kd_item, 3) = '21.'
                          then 1
                          when p_kd_transaksi = '792' and p_jns_lokasi = 'LOKASI' and left(p_kd_item, 3) = '21.'
                          then -1
                          else 0 end as f) c
        where p_kd_lokasi = '21' and c.f <> 0
        union all
        -- K: drying supply per base number, colour and batch
        select 'K', '22-10000', '22.' || substr(p_kd_item, 4, 5), p_kd_warna, p_no_batch, p_qty_in, p_qty_in2
        where p_kd_lokasi = '22' and p_kd_transaksi = '795' and p_kd_sub_lokasi = '22-10000'
          and p_kd_sub_lokasi2 = '21-00000'
        union all
        select 'K', '22-10000', '22.' || substr(p_kd_item, 4, 5), p_kd_warna, p_no_batch, -p_qty_in, -p_qty_in2
        where p_kd_lokasi = '22' and p_kd_transaksi = '793' and p_kd_sub_lokasi = '22-00000'
          and p_kd_sub_lokasi2 is null
        union all
        -- L: the dyeing and drying stages' stock places per item, colour and batch
        select 'L', p_kd_sub_lokasi, p_kd_item, p_kd_warna, p_no_batch, p_qty_in - p_qty_out, p_qty_in2 - p_qty_out2
        where p_kd_lokasi in ('21', '22') and p_jns_lokasi = 'LOKASI') m
    where p_sumber <> 'J' and (m.kg <> 0 or m.pcs <> 0)
$$;

lock table orvena_db3.kartu_stok in share mode;
insert into orvena_db3.stok_produksi_hari (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, tgl, kg, pcs)
select m.jenis, m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch, x.tgl::date, sum(m.kg), sum(m.pcs)
from orvena_db3.kartu_stok x
cross join lateral pg_temp.stok_produksi_gerak(x.sumber, x.kd_transaksi, x.jns_koreksi, x.kd_lokasi, x.jns_lokasi,
                                               x.kd_sub_lokasi, x.kd_sub_lokasi2, x.kd_item, x.kd_warna,
                                               x.no_batch, x.qty_in, x.qty_out, x.qty_in2, x.qty_out2) m
where x.sumber <> 'J' and x.kd_lokasi in ('10', '21', '22')
group by 1, 2, 3, 4, 5, 6
on conflict do nothing;
insert into orvena_db3.stok_produksi (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, kg, pcs)
select h.jenis, h.kd_sub_lokasi, h.kd_item, h.kd_warna, h.no_batch, sum(h.kg), sum(h.pcs)
from orvena_db3.stok_produksi_hari h
group by 1, 2, 3, 4, 5
on conflict do nothing;
