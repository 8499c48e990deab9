-- Month rows beside the day rows of the warehouse's stock, the production stages' figures and the batches'
-- stock: per key and per month in which it moved, the balance at the end of that month, and the first month
-- of the key's next month row (`berikut`, 'infinity' for its latest). A month row stands for the key's
-- balance at the end of every month from `bulan` up to the month before `berikut`, so the balances of every
-- key at the end of any month are the rows whose range holds that month: one index probe (a GiST index on
-- the range, of the rows whose balance is not nil) that reads the keys holding stock then, however far back.
-- A balance at the end of a day is then the month rows of the month before plus that month's day rows up to
-- the day (or the month's rows less its days after the day), never the years of rows after the day.
--
-- Written only by the ledger's triggers, in the posting transaction, after the key's total row (locked in
-- key order); a backdated posting or unposting corrects the month rows of its month and of every later month
-- of the key at once (routines 35, 36, 37). The rows of the ledger already written are filled here.
set client_min_messages = warning;

create table if not exists orvena_db3.stok_gudang_bulan (
    kd_item       varchar(50) not null,
    kd_warna      varchar(6) not null,
    kd_sub_lokasi varchar(12) not null,
    bulan         date not null,
    berikut       date not null default 'infinity',
    kg            numeric(20, 4) not null default 0,
    pcs           numeric(20, 4) not null default 0,
    primary key (kd_item, kd_warna, kd_sub_lokasi, bulan)
);
create index if not exists stok_gudang_bulan_rentang on orvena_db3.stok_gudang_bulan
    using gist (daterange(bulan, berikut)) where kg <> 0 or pcs <> 0;
alter table orvena_db3.stok_gudang_bulan set (fillfactor = 80);

create table if not exists orvena_db3.stok_produksi_bulan (
    jenis         varchar(1) not null,
    kd_sub_lokasi varchar(12) not null,
    kd_item       varchar(50) not null,
    kd_warna      varchar(6) not null,
    no_batch      varchar(50) not null,
    bulan         date not null,
    berikut       date not null default 'infinity',
    kg            numeric(20, 4) not null default 0,
    pcs           numeric(20, 4) not null default 0,
    primary key (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, bulan)
);
create index if not exists stok_produksi_bulan_rentang on orvena_db3.stok_produksi_bulan
    using gist (daterange(bulan, berikut)) where kg <> 0 or pcs <> 0;
alter table orvena_db3.stok_produksi_bulan set (fillfactor = 80);

-- Per batch key of stok_batch, with the key's stage; kg_2018/pcs_2018 count the movements dated from
-- 1 January 2018 only. One range index per stage: the warehouse's receipts keep their batches while its
-- issues take batch "-", so the warehouse holds ever more batches whose balance is not nil, and a list of
-- the dyeing or drying stage must not read them.
create table if not exists orvena_db3.stok_batch_bulan (
    ibatch    bigint not null references orvena_db3.stok_batch (ibatch),
    kd_lokasi varchar(6) not null,
    bulan     date not null,
    berikut  date not null default 'infinity',
    kg       numeric(20, 4) not null default 0,
    pcs      numeric(20, 4) not null default 0,
    kg_2018  numeric(20, 4) not null default 0,
    pcs_2018 numeric(20, 4) not null default 0,
    primary key (ibatch, bulan)
);
create index if not exists stok_batch_bulan_rentang_21 on orvena_db3.stok_batch_bulan
    using gist (daterange(bulan, berikut)) where kd_lokasi = '21' and (kg <> 0 or pcs <> 0 or kg_2018 <> 0 or pcs_2018 <> 0);
create index if not exists stok_batch_bulan_rentang_22 on orvena_db3.stok_batch_bulan
    using gist (daterange(bulan, berikut)) where kd_lokasi = '22' and (kg <> 0 or pcs <> 0 or kg_2018 <> 0 or pcs_2018 <> 0);
create index if not exists stok_batch_bulan_rentang_30 on orvena_db3.stok_batch_bulan
    using gist (daterange(bulan, berikut)) where kd_lokasi = '30' and (kg <> 0 or pcs <> 0 or kg_2018 <> 0 or pcs_2018 <> 0);
alter table orvena_db3.stok_batch_bulan set (fillfactor = 80);

lock table orvena_db3.kartu_stok in share mode;

insert into orvena_db3.stok_gudang_bulan (kd_item, kd_warna, kd_sub_lokasi, bulan, berikut, kg, pcs)
select m.kd_item, m.kd_warna, m.kd_sub_lokasi, m.bulan,
       lead(m.bulan, 1, 'infinity') over w,
       sum(m.kg) over (w rows unbounded preceding), sum(m.pcs) over (w rows unbounded preceding)
from (select h.kd_item, h.kd_warna, h.kd_sub_lokasi, date_trunc('month', h.tgl)::date as bulan,
             sum(h.kg_in - h.kg_out) as kg, sum(h.pcs_in - h.pcs_out) as pcs
      from orvena_db3.stok_gudang_hari h
      group by 1, 2, 3, 4) m
window w as (partition by m.kd_item, m.kd_warna, m.kd_sub_lokasi order by m.bulan)
on conflict do nothing;

insert into orvena_db3.stok_produksi_bulan (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, bulan, berikut, kg,
                                            pcs)
select m.jenis, m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch, m.bulan,
       lead(m.bulan, 1, 'infinity') over w,
       sum(m.kg) over (w rows unbounded preceding), sum(m.pcs) over (w rows unbounded preceding)
from (select h.jenis, h.kd_sub_lokasi, h.kd_item, h.kd_warna, h.no_batch, date_trunc('month', h.tgl)::date as bulan,
             sum(h.kg) as kg, sum(h.pcs) as pcs
      from orvena_db3.stok_produksi_hari h
      group by 1, 2, 3, 4, 5, 6) m
window w as (partition by m.jenis, m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch order by m.bulan)
on conflict do nothing;

-- The batches' movements as the summary's trigger counts them (stok_batch_gerak), per key and month.
insert into orvena_db3.stok_batch_bulan (ibatch, kd_lokasi, bulan, berikut, kg, pcs, kg_2018, pcs_2018)
select b.ibatch, b.kd_lokasi, m.bulan, lead(m.bulan, 1, 'infinity') over w,
       sum(m.kg) over (w rows unbounded preceding), sum(m.pcs) over (w rows unbounded preceding),
       sum(m.kg_2018) over (w rows unbounded preceding), sum(m.pcs_2018) over (w rows unbounded preceding)
from (select g.jenis, g.kd_lokasi, g.kd_sub_lokasi, g.kd_item, g.kd_warna, g.no_batch,
             date_trunc('month', g.tgl)::date as bulan, sum(g.kg) as kg, sum(g.pcs) as pcs,
             coalesce(sum(g.kg) filter (where g.tgl >= date '2018-01-01'), 0) as kg_2018,
             coalesce(sum(g.pcs) filter (where g.tgl >= date '2018-01-01'), 0) as pcs_2018
      from orvena_db3.kartu_stok x
      cross join lateral (
          select case when x.sumber in ('P', 'M') then 'P' else 'G' end as jenis, x.kd_lokasi, x.kd_sub_lokasi,
                 x.kd_item, x.kd_warna, x.no_batch, x.qty_in - x.qty_out as kg, x.qty_in2 - x.qty_out2 as pcs, x.tgl
          union all
          select 'K', '22', null, substr(x.kd_item, 4, 5), x.kd_warna, x.no_batch, x.qty_in, x.qty_in2, x.tgl
          where x.kd_transaksi = '795' and x.kd_sub_lokasi = '22-10000' and x.kd_sub_lokasi2 = '21-00000'
          union all
          select 'K', '22', null, substr(x.kd_item, 4, 5), x.kd_warna, x.no_batch, -x.qty_in, -x.qty_in2, x.tgl
          where x.kd_transaksi = '793' and x.kd_sub_lokasi = '22-00000' and x.kd_sub_lokasi2 is null) g
      where x.sumber <> 'J' and x.kd_lokasi in ('21', '22', '30')
      group by 1, 2, 3, 4, 5, 6, 7) m
-- keys with missing parts compared as equal (chr(1) for null), so that the join can hash
join orvena_db3.stok_batch b
  on b.jenis = m.jenis and b.kd_lokasi = m.kd_lokasi
 and coalesce(b.kd_sub_lokasi, chr(1)) = coalesce(m.kd_sub_lokasi, chr(1))
 and coalesce(b.kd_item, chr(1)) = coalesce(m.kd_item, chr(1))
 and coalesce(b.kd_warna, chr(1)) = coalesce(m.kd_warna, chr(1))
 and coalesce(b.no_batch, chr(1)) = coalesce(m.no_batch, chr(1))
window w as (partition by b.ibatch order by m.bulan)
on conflict do nothing;

analyze orvena_db3.stok_gudang_bulan;
analyze orvena_db3.stok_produksi_bulan;
analyze orvena_db3.stok_batch_bulan;

-- The days of one figure after (or in a month before) a given day.
create index if not exists stok_produksi_hari_tgl on orvena_db3.stok_produksi_hari (jenis, tgl);
