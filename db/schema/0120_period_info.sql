-- Report rows of the period information screens, per session (see README "Report rows per session"): each
-- table holds the rows of the calling session's last fill, read through its view in views/42_info_periode.sql.
-- Quantities are kilograms and pieces (bales on the grey-yarn view) at four decimals.

create table if not exists orvena_db3.vmutasisoft0_isi (
    sesi             bigint not null references orvena_db3.sesi_laporan on delete cascade,
    kd_item          varchar(50) not null,
    nama_item        varchar(255),
    awal             numeric(18, 4) not null default 0,
    awal2            numeric(18, 4) not null default 0,
    in_bon_kg        numeric(18, 4) not null default 0,
    in_bon_ball      numeric(18, 4) not null default 0,
    in_retur_kg      numeric(18, 4) not null default 0,
    in_retur_ball    numeric(18, 4) not null default 0,
    in_koreksi_kg    numeric(18, 4) not null default 0,
    in_koreksi_ball  numeric(18, 4) not null default 0,
    out_hasil_kg     numeric(18, 4) not null default 0,
    out_hasil_ball   numeric(18, 4) not null default 0,
    out_retur_kg     numeric(18, 4) not null default 0,
    out_retur_ball   numeric(18, 4) not null default 0,
    out_koreksi_kg   numeric(18, 4) not null default 0,
    out_koreksi_ball numeric(18, 4) not null default 0,
    ibaris           bigint generated always as identity primary key
);
create index if not exists vmutasisoft0_isi_sesi on orvena_db3.vmutasisoft0_isi (sesi);

create table if not exists orvena_db3.vmutasisoft1_isi (
    sesi            bigint not null references orvena_db3.sesi_laporan on delete cascade,
    kd_item         varchar(50) not null,
    nama_item       varchar(255),
    awal            numeric(18, 4) not null default 0,
    awal2           numeric(18, 4) not null default 0,
    in_hasil_kg     numeric(18, 4) not null default 0,
    in_hasil_pcs    numeric(18, 4) not null default 0,
    in_retur_kg     numeric(18, 4) not null default 0,
    in_retur_pcs    numeric(18, 4) not null default 0,
    in_repro_kg     numeric(18, 4) not null default 0,
    in_repro_pcs    numeric(18, 4) not null default 0,
    in_koreksi_kg   numeric(18, 4) not null default 0,
    in_koreksi_pcs  numeric(18, 4) not null default 0,
    out_st_kg       numeric(18, 4) not null default 0,
    out_st_pcs      numeric(18, 4) not null default 0,
    out_proses_kg   numeric(18, 4) not null default 0,
    out_proses_pcs  numeric(18, 4) not null default 0,
    out_koreksi_kg  numeric(18, 4) not null default 0,
    out_koreksi_pcs numeric(18, 4) not null default 0,
    ibaris          bigint generated always as identity primary key
);
create index if not exists vmutasisoft1_isi_sesi on orvena_db3.vmutasisoft1_isi (sesi);

create table if not exists orvena_db3.vmutasikering0_isi (
    sesi            bigint not null references orvena_db3.sesi_laporan on delete cascade,
    kd_item         varchar(50) not null,
    nama_item       varchar(255),
    awal_kg         numeric(18, 4) not null default 0,
    awal_pcs        numeric(18, 4) not null default 0,
    in_st_kg        numeric(18, 4) not null default 0,
    in_st_pcs       numeric(18, 4) not null default 0,
    in_repro_kg     numeric(18, 4) not null default 0,
    in_repro_pcs    numeric(18, 4) not null default 0,
    out_hp_kg       numeric(18, 4) not null default 0,
    out_hp_pcs      numeric(18, 4) not null default 0,
    out_koreksi_kg  numeric(18, 4) not null default 0,
    out_koreksi_pcs numeric(18, 4) not null default 0,
    ibaris          bigint generated always as identity primary key
);
create index if not exists vmutasikering0_isi_sesi on orvena_db3.vmutasikering0_isi (sesi);

create table if not exists orvena_db3.vmutasikering1_isi (
    sesi            bigint not null references orvena_db3.sesi_laporan on delete cascade,
    kd_item         varchar(50) not null,
    nama_item       varchar(255),
    awal_kg         numeric(18, 4) not null default 0,
    awal_pcs        numeric(18, 4) not null default 0,
    in_hp_kg        numeric(18, 4) not null default 0,
    in_hp_pcs       numeric(18, 4) not null default 0,
    in_koreksi_kg   numeric(18, 4) not null default 0,
    in_koreksi_pcs  numeric(18, 4) not null default 0,
    out_st_kg       numeric(18, 4) not null default 0,
    out_st_pcs      numeric(18, 4) not null default 0,
    out_repro_kg    numeric(18, 4) not null default 0,
    out_repro_pcs   numeric(18, 4) not null default 0,
    out_koreksi_kg  numeric(18, 4) not null default 0,
    out_koreksi_pcs numeric(18, 4) not null default 0,
    ibaris          bigint generated always as identity primary key
);
create index if not exists vmutasikering1_isi_sesi on orvena_db3.vmutasikering1_isi (sesi);

-- The dyeing report, filled by the procedures and by the client's own insert-selects by position (its 24
-- columns first; the session and the key after them).
create table if not exists orvena_db3.vinfomutasicelup_isi (
    kd_item     varchar(50),
    kd_jns_item varchar(6),
    nama_item   varchar(255),
    kd_satuan   varchar(2),
    satuan      varchar(12),
    awal1       numeric(18, 4),
    awal2       numeric(18, 4),
    koreksi1    numeric(18, 4),
    koreksi2    numeric(18, 4),
    masuk1      numeric(18, 4),
    masuk2      numeric(18, 4),
    repro1      numeric(18, 4),
    repro2      numeric(18, 4),
    masuk3      numeric(18, 4),
    masuk4      numeric(18, 4),
    keluar1     numeric(18, 4),
    keluar2     numeric(18, 4),
    keluar3     numeric(18, 4),
    keluar4     numeric(18, 4),
    kd_sub_kel  varchar(12),
    warna       varchar(50),
    no_batch    varchar(50),
    keluar5     numeric(18, 4),
    keluar6     numeric(18, 4),
    sesi        bigint not null references orvena_db3.sesi_laporan on delete cascade,
    ibaris      bigint generated always as identity primary key
);
create index if not exists vinfomutasicelup_isi_sesi on orvena_db3.vinfomutasicelup_isi (sesi);
