-- The five document families: a header table keyed by its register number IBUKTI and a line table keyed
-- by IBUKTI_DETAIL, both in orvena_db3. Register numbers come from the family's sequence (assigned by the
-- database on insert when the client sends none); quantities carry four decimals, ratios six.
--   production   bukti      / bukti_detail        791-796, 799, 804, 807
--   toll dyeing  bukti_mkl  / bukti_detail_mkl    797, 798
--   warehouse    bukti4     / bukti_detail4       881-886, 681-689, 872, 873, 876, 672-675, 680
--   jet dyeing   bukti2     / bukti_detail2       810-814
--   archived     bukti_2017 / bukti_detail_2017   331-333

create sequence if not exists orvena_db3.no_register4;
create sequence if not exists orvena_db3.ibukti_mkl;
create sequence if not exists orvena_db3.ibukti_detail4;

create table if not exists orvena_db3.bukti (
    ibukti       integer primary key,
    no_nota      varchar(20),
    kd_transaksi varchar(3) not null,
    tgl          timestamp(0) not null,
    keterangan   varchar(255),
    ispost       varchar(1) not null default '0' check (ispost in ('0', '1')),
    no_bukti     varchar(25),
    ttd1         varchar(30),
    ttd2         varchar(30),
    ttd3         varchar(30),
    ttd4         varchar(30),
    shift        varchar(1),
    grup         varchar(1),
    kd_div       varchar(5),
    status       varchar(10),
    tgl_insert   timestamp(0),
    opr_insert   varchar(30),
    jenis        varchar(20),
    jns_bng      varchar(22),
    no_resep     varchar(22),
    qty_resep    numeric(18, 4)
);

create table if not exists orvena_db3.bukti_detail (
    ibukti_detail  integer primary key,
    ibukti         integer not null references orvena_db3.bukti on delete cascade,
    kd_item        varchar(20),
    keterangan     varchar(255),
    kd_sub_lokasi  varchar(12),
    kd_sub_lokasi2 varchar(12),
    kd_satuan      varchar(2),
    kd_warna       varchar(6),
    no_batch       varchar(50),
    no_mesin       varchar(12),
    kd_item2       varchar(22),
    rasio          numeric(18, 6),
    qty1           numeric(18, 4),
    qty2           numeric(18, 4),
    qty3           numeric(18, 4),
    qty4           numeric(18, 4),
    qty5           numeric(18, 4),
    qty6           numeric(18, 4),
    qty7           numeric(18, 4),
    qty8           numeric(18, 4),
    qty9           numeric(18, 4),
    qty10          numeric(18, 4),
    status         varchar(10),
    no_bukti       varchar(22),
    opr_insert     varchar(30),
    jam1           timestamp(0),
    kd_div         varchar(6),
    tgl_insert     timestamp(0)
);

create table if not exists orvena_db3.bukti_mkl (
    ibukti       integer primary key,
    no_nota      varchar(20),
    kd_transaksi varchar(3) not null,
    tgl          timestamp(0) not null,
    keterangan   varchar(255),
    ispost       varchar(1) not null default '0' check (ispost in ('0', '1')),
    no_bukti     varchar(25),
    ttd1         varchar(30),
    ttd2         varchar(30),
    ttd3         varchar(30),
    ttd4         varchar(30),
    shift        varchar(1),
    grup         varchar(1),
    kd_div       varchar(5),
    status       varchar(10),
    tgl_insert   timestamp(0),
    opr_insert   varchar(30),
    jenis        varchar(20)
);

create table if not exists orvena_db3.bukti_detail_mkl (like orvena_db3.bukti_detail including defaults);
alter table orvena_db3.bukti_detail_mkl add primary key (ibukti_detail);
alter table orvena_db3.bukti_detail_mkl
    add foreign key (ibukti) references orvena_db3.bukti_mkl on delete cascade;

create table if not exists orvena_db3.bukti4 (
    ibukti       integer primary key,
    no_nota      varchar(20),
    kd_transaksi varchar(3) not null,
    tgl          timestamp(0) not null,
    keterangan   varchar(255),
    ispost       varchar(1) not null default '0' check (ispost in ('0', '1')),
    no_bukti     varchar(25),
    ttd1         varchar(30),
    ttd2         varchar(30),
    ttd3         varchar(30),
    ttd4         varchar(30),
    shift        varchar(1),
    grup         varchar(1),
    kd_div       varchar(5),
    status       varchar(10),
    tgl_insert   timestamp(0),
    opr_insert   varchar(30),
    no_resep     varchar(22),
    qty_berat    numeric(18, 4),
    qty_spring   numeric(18, 4)
);

create table if not exists orvena_db3.bukti_detail4 (like orvena_db3.bukti_detail including defaults);
alter table orvena_db3.bukti_detail4 add primary key (ibukti_detail);
alter table orvena_db3.bukti_detail4
    add foreign key (ibukti) references orvena_db3.bukti4 on delete cascade;

create table if not exists orvena_db3.bukti2 (
    ibukti       integer primary key,
    no_nota      varchar(22),
    kd_transaksi varchar(3) not null,
    tgl          timestamp(0) not null,
    keterangan   varchar(255),
    ispost       varchar(1) not null default '0' check (ispost in ('0', '1')),
    no_bukti     varchar(22),
    ttd1         varchar(30),
    ttd2         varchar(30),
    ttd3         varchar(30),
    ttd4         varchar(30),
    shift        varchar(1),
    grup         varchar(1),
    kd_div       varchar(5),
    status       varchar(30),
    tgl_insert   timestamp(0),
    opr_insert   varchar(30),
    no_resep     varchar(22),
    qty_resep    numeric(18, 4)
);

create table if not exists orvena_db3.bukti_detail2 (
    ibukti_detail   integer primary key,
    ibukti          integer not null references orvena_db3.bukti2 on delete cascade,
    kd_konstruksi   varchar(6),
    nama_konstruksi varchar(50),
    sub_kelompok    varchar(50),
    kd_warna        varchar(6),
    no_order        varchar(50),
    satuan          varchar(10),
    rasio           numeric(18, 6),
    qty1            numeric(18, 4),
    qty2            numeric(18, 4),
    qty3            numeric(18, 4),
    qty4            numeric(18, 4),
    qty5            numeric(18, 4),
    qty6            numeric(18, 4),
    qty7            numeric(18, 4),
    qty8            numeric(18, 4),
    qty9            numeric(18, 4),
    qty10           numeric(18, 4)
);

create table if not exists orvena_db3.bukti_2017 (
    ibukti       integer primary key,
    no_nota      varchar(20),
    kd_transaksi varchar(3) not null,
    tgl          timestamp(0) not null,
    keterangan   varchar(255),
    ispost       varchar(1) not null default '0' check (ispost in ('0', '1')),
    no_bukti     varchar(25),
    ttd1         varchar(30),
    ttd2         varchar(30),
    ttd3         varchar(30),
    ttd4         varchar(30),
    shift        varchar(1),
    grup         varchar(1),
    kd_div       varchar(5),
    status       varchar(10),
    no_resep     varchar(22)
);

create table if not exists orvena_db3.bukti_detail_2017 (like orvena_db3.bukti_detail including defaults);
alter table orvena_db3.bukti_detail_2017 add primary key (ibukti_detail);
alter table orvena_db3.bukti_detail_2017
    add foreign key (ibukti) references orvena_db3.bukti_2017 on delete cascade;

-- Document numbers are unique within a family; browse lists read a period of one transaction code;
-- the warehouse receipts look up the source number typed as reference, the realisation of a work order
-- reads the documents carrying its number.
do $$
declare
    h text;
begin
    foreach h in array array['bukti', 'bukti_mkl', 'bukti4', 'bukti2', 'bukti_2017'] loop
        execute format('create unique index if not exists %I on orvena_db3.%I (no_nota) '
                       'where no_nota is not null and no_nota <> %L', h || '_no_nota', h, '');
        execute format('create index if not exists %I on orvena_db3.%I (kd_transaksi, tgl)',
                       h || '_transaksi_tgl', h);
        execute format('create index if not exists %I on orvena_db3.%I (no_bukti)', h || '_no_bukti', h);
    end loop;
    foreach h in array array['bukti_detail', 'bukti_detail_mkl', 'bukti_detail4', 'bukti_detail2',
                             'bukti_detail_2017'] loop
        execute format('create index if not exists %I on orvena_db3.%I (ibukti)', h || '_ibukti', h);
    end loop;
end
$$;
