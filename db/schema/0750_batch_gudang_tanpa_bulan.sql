-- The warehouse's batches keep their totals (stok_batch) only, no month rows: its receipts keep their batches
-- while its issues take batch "-", no list reads its batches at a past day, and the month rows made a
-- document dated years back rewrite every month since for each of its keys (routines/35_stok_batch.sql).
lock table orvena_db3.kartu_stok in share mode;

delete from orvena_db3.stok_batch_bulan where kd_lokasi = '30';
drop index if exists orvena_db3.stok_batch_bulan_rentang_30;
