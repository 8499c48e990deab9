-- Jet dyeing balances kept by the posting, so that the lists and the work-in-process fill read them in a
-- time that does not grow with the years of history.
--
-- stok_jetdyeing: per balance ("810" received orders, "811" dyed results), construction, unit, colour and
-- order, the ledger's in and out over all posted jet-dyeing documents. Open balances (pieces or metres not
-- adding up to 0) have an index of their own: the lists read only those.
create table if not exists orvena_db3.stok_jetdyeing (
    saldo         varchar(3) not null,
    kd_konstruksi varchar(6) not null,
    satuan        varchar(10) not null,
    kd_warna      varchar(6) not null,
    no_order      varchar(50) not null,
    qty_in        numeric not null default 0,
    qty_out       numeric not null default 0,
    qty_in2       numeric not null default 0,
    qty_out2      numeric not null default 0,
    primary key (saldo, kd_konstruksi, satuan, kd_warna, no_order)
);
create index if not exists stok_jetdyeing_terbuka on orvena_db3.stok_jetdyeing (saldo)
    where qty_in2 <> qty_out2;

-- stok_jetdyeing_gerak: per construction, unit and kind of movement ("810" received, "811" dyed, "812" sent
-- out, "813" incoming correction, "813U" reprocessing (an incoming correction of the kind "PROSES ULANG"),
-- "814" outgoing correction), the totals of the posted movements; the work-in-process fill takes its
-- opening from them less the movements from the period's start on.
create table if not exists orvena_db3.stok_jetdyeing_gerak (
    kd_konstruksi varchar(6) not null,
    satuan        varchar(10) not null,
    jenis         varchar(4) not null,
    qty_in        numeric not null default 0,
    qty_out       numeric not null default 0,
    qty_in2       numeric not null default 0,
    qty_out2      numeric not null default 0,
    primary key (kd_konstruksi, satuan, jenis)
);

-- The jet-dyeing movements of a period, and those dated after now, are read by date.
create index if not exists kartu_stok_jet_tgl on orvena_db3.kartu_stok (tgl) where sumber = 'J';

-- The work table of the jet-dyeing work in process, per report session (read through the view
-- orvena_db3.wip_jetdyeing). Of each pair the first counts pieces, the second metres.
create table if not exists orvena_db3.wip_jetdyeing_isi (
    sesi            bigint not null references orvena_db3.sesi_laporan on delete cascade,
    kd_konstruksi   varchar(10),
    nama_konstruksi varchar(100),
    qty_awl         numeric not null default 0,
    qty_awl2        numeric not null default 0,
    qty1            numeric not null default 0,
    qty2            numeric not null default 0,
    qty3            numeric not null default 0,
    qty4            numeric not null default 0,
    qty5            numeric not null default 0,
    qty6            numeric not null default 0,
    qty7            numeric not null default 0,
    qty8            numeric not null default 0,
    qty9            numeric not null default 0,
    qty10           numeric not null default 0,
    qty11           numeric not null default 0,
    qty12           numeric not null default 0,
    qty13           numeric not null default 0,
    qty14           numeric not null default 0,
    qty15           numeric not null default 0,
    qty_akhir       numeric not null default 0,
    qty_akhir2      numeric not null default 0,
    rasio2          numeric,
    satuan          varchar(15),
    ibaris          bigint generated always as identity primary key
);
create index if not exists wip_jetdyeing_isi_sesi on orvena_db3.wip_jetdyeing_isi (sesi);

-- The balances of what is posted already.
insert into orvena_db3.stok_jetdyeing (saldo, kd_konstruksi, satuan, kd_warna, no_order, qty_in, qty_out, qty_in2,
                                       qty_out2)
select left(coalesce(k.kd_item1, k.kd_item2), 3), coalesce(k.kd_konstruksi, ''), coalesce(k.satuan, ''),
       coalesce(k.kd_warna, ''), coalesce(k.no_order, ''), sum(k.qty_in), sum(k.qty_out), sum(k.qty_in2),
       sum(k.qty_out2)
from orvena_db3.kartu_stok k
where k.sumber = 'J'
group by 1, 2, 3, 4, 5
on conflict do nothing;

insert into orvena_db3.stok_jetdyeing_gerak (kd_konstruksi, satuan, jenis, qty_in, qty_out, qty_in2, qty_out2)
select coalesce(k.kd_konstruksi, ''), coalesce(k.satuan, ''),
       case when k.kd_transaksi = '811' then '811'
            when k.kd_transaksi = '813' and h.status = 'PROSES ULANG' then '813U'
            else k.kd_transaksi end,
       sum(k.qty_in), sum(k.qty_out), sum(k.qty_in2), sum(k.qty_out2)
from orvena_db3.kartu_stok k
join orvena_db3.bukti2 h on h.ibukti = k.ibukti
where k.sumber = 'J' and (k.kd_transaksi <> '811' or k.kd_item1 is not null)
group by 1, 2, 3
on conflict do nothing;
