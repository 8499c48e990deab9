-- Rows of the department's monthly reports, per report session (routines/70_laporan.sql): the production
-- per yarn (lap_produksi), the stock movements per construction of the softcone and dyeing stages and of
-- the coloured-yarn warehouse (lap_mut_stok_p1, one table for the three fills) and the warehouse issues
-- per destination (lap_keluargw). The client reads them through the views of the same names without
-- "_isi", which show the calling session's rows only. Which transaction codes make which column is in
-- DEPARTMENT_REPORTS.md.

create table if not exists orvena_db3.lap_produksi_isi (
    sesi      bigint not null references orvena_db3.sesi_laporan on delete cascade,
    nama_item varchar(50),
    no_benang numeric(12, 4),
    qty1      numeric(18, 4) not null default 0,
    qty2      numeric(18, 4) not null default 0,
    qty3      numeric(18, 4) not null default 0,
    qty4      numeric(18, 4) not null default 0,
    qty5      numeric(18, 4) not null default 0,
    qty6      numeric(18, 4) not null default 0,
    qty7      numeric(18, 4) not null default 0,
    qty8      numeric(18, 4) not null default 0,
    qty9      numeric(18, 4) not null default 0,
    qty10     numeric(18, 4) not null default 0,
    ibaris    bigint generated always as identity primary key
);
create index if not exists lap_produksi_isi_sesi on orvena_db3.lap_produksi_isi (sesi);

create table if not exists orvena_db3.lap_mut_stok_p1_isi (
    sesi            bigint not null references orvena_db3.sesi_laporan on delete cascade,
    no_benang       numeric(12, 4),
    nama_konstruksi varchar(255),
    satuan          varchar(10),
    qtyawal         numeric(18, 4) not null default 0,
    qty1m           numeric(18, 4) not null default 0,
    qty2m           numeric(18, 4) not null default 0,
    qty3m           numeric(18, 4) not null default 0,
    qty4m           numeric(18, 4) not null default 0,
    qty5m           numeric(18, 4) not null default 0,
    qty6m           numeric(18, 4) not null default 0,
    qty7m           numeric(18, 4) not null default 0,
    qty1k           numeric(18, 4) not null default 0,
    qty2k           numeric(18, 4) not null default 0,
    qty3k           numeric(18, 4) not null default 0,
    qty4k           numeric(18, 4) not null default 0,
    qty5k           numeric(18, 4) not null default 0,
    qty6k           numeric(18, 4) not null default 0,
    qty7k           numeric(18, 4) not null default 0,
    qtyakhir        numeric(18, 4) not null default 0,
    ibaris          bigint generated always as identity primary key
);
create index if not exists lap_mut_stok_p1_isi_sesi on orvena_db3.lap_mut_stok_p1_isi (sesi);

create table if not exists orvena_db3.lap_keluargw_isi (
    sesi      bigint not null references orvena_db3.sesi_laporan on delete cascade,
    nama_item varchar(50),
    no_benang numeric(12, 4),
    qty1      numeric(18, 4) not null default 0,
    qty2      numeric(18, 4) not null default 0,
    qty3      numeric(18, 4) not null default 0,
    qty4      numeric(18, 4) not null default 0,
    qty5      numeric(18, 4) not null default 0,
    qty6      numeric(18, 4) not null default 0,
    qty7      numeric(18, 4) not null default 0,
    qty8      numeric(18, 4) not null default 0,
    ibaris    bigint generated always as identity primary key
);
create index if not exists lap_keluargw_isi_sesi on orvena_db3.lap_keluargw_isi (sesi);

-- The dated production list reads the results of a range of days: the ledger rows of the three result
-- codes by day.
create index if not exists kartu_stok_hasil_hari on orvena_db3.kartu_stok ((tgl::date), kd_transaksi)
    where kd_transaksi in ('791', '792', '793');
