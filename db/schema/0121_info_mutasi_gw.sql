-- Report rows of the coloured-yarn warehouse's period screens, per session (views in
-- views/42_info_periode.sql, fills in routines/72_info_periode.sql).

create table if not exists orvena_db3.vinfomutasigw1_detail_isi (
    sesi        bigint not null references orvena_db3.sesi_laporan on delete cascade,
    kd_item     varchar(50) not null,
    kd_jns_item varchar(6),
    nama_item   varchar(255),
    kd_satuan   varchar(2),
    satuan      varchar(12),
    kd_sub_kel  varchar(12),
    warna       varchar(50),
    no_batch    varchar(50),
    awal1       numeric(18, 4) not null default 0,
    awal2       numeric(18, 4) not null default 0,
    masuk1      numeric(18, 4) not null default 0,
    masuk2      numeric(18, 4) not null default 0,
    masuk3      numeric(18, 4) not null default 0,
    masuk4      numeric(18, 4) not null default 0,
    masuk5      numeric(18, 4) not null default 0,
    masuk6      numeric(18, 4) not null default 0,
    masuk7      numeric(18, 4) not null default 0,
    keluar1     numeric(18, 4) not null default 0,
    keluar2     numeric(18, 4) not null default 0,
    keluar3     numeric(18, 4) not null default 0,
    keluar4     numeric(18, 4) not null default 0,
    keluar5     numeric(18, 4) not null default 0,
    keluar6     numeric(18, 4) not null default 0,
    keluar7     numeric(18, 4) not null default 0,
    keluar8     numeric(18, 4) not null default 0,
    keluar9     numeric(18, 4) not null default 0,
    ibaris      bigint generated always as identity primary key
);
create index if not exists vinfomutasigw1_detail_isi_sesi on orvena_db3.vinfomutasigw1_detail_isi (sesi);

create table if not exists orvena_db3.temp_mutasi_gw_isi (
    sesi       bigint not null references orvena_db3.sesi_laporan on delete cascade,
    kd_item    varchar(50) not null,
    kd_warna   varchar(6),
    no_benang  varchar(255),
    warna      varchar(50),
    awal_thn   numeric(18, 4) not null default 0,
    awal_tgl   numeric(18, 4) not null default 0,
    qty_in     numeric(18, 4) not null default 0,
    qty_in2    numeric(18, 4) not null default 0,
    qty_out    numeric(18, 4) not null default 0,
    qty_out2   numeric(18, 4) not null default 0,
    tgl        timestamp(0),
    no_nota    varchar(22),
    keterangan varchar(255),
    ibaris     bigint generated always as identity primary key
);
create index if not exists temp_mutasi_gw_isi_sesi on orvena_db3.temp_mutasi_gw_isi (sesi);

-- Filled by the client by position: its 22 columns first.
create table if not exists orvena_db3.vinfomutasigw_isi (
    kd_item     varchar(50),
    kd_jns_item varchar(6),
    nama_item   varchar(255),
    kd_satuan   varchar(2),
    satuan      varchar(12),
    awal1       numeric(18, 4),
    awal2       numeric(18, 4),
    masuk1      numeric(18, 4),
    masuk2      numeric(18, 4),
    masuk3      numeric(18, 4),
    masuk4      numeric(18, 4),
    masuk5      numeric(18, 4),
    keluar1     numeric(18, 4),
    keluar2     numeric(18, 4),
    keluar3     numeric(18, 4),
    keluar4     numeric(18, 4),
    keluar5     numeric(18, 4),
    keluar6     numeric(18, 4),
    keluar7     numeric(18, 4),
    kd_sub_kel  varchar(12),
    warna       varchar(50),
    no_batch    varchar(50),
    sesi        bigint not null references orvena_db3.sesi_laporan on delete cascade,
    ibaris      bigint generated always as identity primary key
);
create index if not exists vinfomutasigw_isi_sesi on orvena_db3.vinfomutasigw_isi (sesi);
