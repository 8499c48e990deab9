-- "Info Mutasi Stok" carries the yarn out at the doubling partner from one period into the next: its opening
-- (AWAL1/AWAL2) is the book stock, the stock places' balance plus what was sent with 689 and has not come back
-- with 885 by the end of the day before the start, and that yarn at the partner is a figure of its own, so that
-- the book closing (AKHIR) of one period is the next period's opening and the physical stock (FISIK) stays
-- the stock places' balance (routines/72_info_periode_gw.sql, PERIOD_INFO.md).
alter table orvena_db3.vinfomutasigw1_detail_isi
    add column if not exists awal_doubling1 numeric(18, 4) not null default 0,
    add column if not exists awal_doubling2 numeric(18, 4) not null default 0;

insert into orvena_db3.keterangan_kolom (kolom, keterangan) values
    ('awal_doubling1', 'Awal di Doubling (Kg)'),
    ('awal_doubling2', 'Awal di Doubling (Pcs)')
on conflict (kolom) do nothing;

-- The yarn at the partner is read from the summary keys of the doubling's two codes (fsaldo_doubling): found
-- by stage and code, not among every key of the warehouse.
create index if not exists stok_kunci_transaksi on orvena_db3.stok_kunci (kd_lokasi, kd_transaksi);
