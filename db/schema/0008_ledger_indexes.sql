-- The balances read a stage's movements of the current month in one range: the ledger is indexed by stage
-- and date, carrying the summary key and the quantities, in place of the indexes by date alone and by key.
create index if not exists kartu_stok_lokasi_tgl on orvena_db3.kartu_stok (kd_lokasi, tgl)
    include (ikunci, qty_in, qty_out, qty_in2, qty_out2);
drop index if exists orvena_db3.kartu_stok_tgl;
drop index if exists orvena_db3.kartu_stok_kunci;
