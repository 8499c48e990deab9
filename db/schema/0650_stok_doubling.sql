-- The yarn out at the doubling partner, kept beside the ledger by its trigger (routines/36_stok_doubling.sql)
-- as a balance of its own per stage, item and colour ('' for none): what the stage's stock places sent with
-- 689 and did not get back with 885 (kilograms and pieces out less in of those two codes' rows, side LOKASI,
-- every family but jet dyeing).
--   stok_doubling       the balance of now, one row per key: the row a posting locks;
--   stok_doubling_hari  per day on which the key moved, the balance at the end of that day, and `berikut`, the
--                       key's next day with a row ('infinity' for its latest): the row stands for the balance
--                       at the end of every day from `tgl` to the day before `berikut`.
-- The keys holding yarn at the end of any day are then one probe of a range index over the day rows whose
-- balance is not nil (a few dozen at any time, however long the history), never the years of rows after the
-- day nor every key's month rows. A posting or unposting, backdated too, corrects the key's rows from its day
-- on at once; rows are never removed.
set client_min_messages = warning;

create table if not exists orvena_db3.stok_doubling (
    kd_lokasi varchar(6) not null,
    kd_item   varchar(50) not null,
    kd_warna  varchar(6) not null,
    kg        numeric(20, 4) not null default 0,
    pcs       numeric(20, 4) not null default 0,
    primary key (kd_lokasi, kd_item, kd_warna)
);

create table if not exists orvena_db3.stok_doubling_hari (
    kd_lokasi varchar(6) not null,
    kd_item   varchar(50) not null,
    kd_warna  varchar(6) not null,
    tgl       date not null,
    berikut   date not null default 'infinity',
    kg        numeric(20, 4) not null default 0,
    pcs       numeric(20, 4) not null default 0,
    primary key (kd_lokasi, kd_item, kd_warna, tgl)
);
create index if not exists stok_doubling_hari_rentang on orvena_db3.stok_doubling_hari
    using gist (daterange(tgl, berikut)) where kg <> 0 or pcs <> 0;
alter table orvena_db3.stok_doubling_hari set (fillfactor = 80);

comment on table orvena_db3.stok_doubling is
    'Yarn out at the doubling partner per stage, item and colour: 689 sent less 885 back (kg, pcs).';
comment on table orvena_db3.stok_doubling_hari is
    'Yarn out at the doubling partner at the end of each day from tgl to before berikut, per stage, item, colour.';

lock table orvena_db3.kartu_stok in share mode;

insert into orvena_db3.stok_doubling_hari (kd_lokasi, kd_item, kd_warna, tgl, berikut, kg, pcs)
select m.kd_lokasi, m.kd_item, m.kd_warna, m.tgl, lead(m.tgl, 1, 'infinity') over w,
       sum(m.kg) over (w rows unbounded preceding), sum(m.pcs) over (w rows unbounded preceding)
from (select x.kd_lokasi, coalesce(x.kd_item, '') as kd_item, coalesce(x.kd_warna, '') as kd_warna,
             x.tgl::date as tgl, sum(x.qty_out - x.qty_in) as kg, sum(x.qty_out2 - x.qty_in2) as pcs
      from orvena_db3.kartu_stok x
      where x.kd_transaksi in ('689', '885') and x.jns_lokasi = 'LOKASI' and x.sumber <> 'J'
        and x.kd_lokasi is not null
      group by 1, 2, 3, 4) m
window w as (partition by m.kd_lokasi, m.kd_item, m.kd_warna order by m.tgl)
on conflict do nothing;

insert into orvena_db3.stok_doubling (kd_lokasi, kd_item, kd_warna, kg, pcs)
select h.kd_lokasi, h.kd_item, h.kd_warna, h.kg, h.pcs
from orvena_db3.stok_doubling_hari h
where h.berikut = 'infinity'
on conflict do nothing;

analyze orvena_db3.stok_doubling;
analyze orvena_db3.stok_doubling_hari;
