-- The warehouse's ledger rows of the doubling partner's two codes (689 sent, 885 back) by stage and date,
-- with what the yarn at the partner is summed from: the movements after a recent day are read from this
-- index alone instead of every warehouse row after that day.
set client_min_messages = warning;

create index if not exists kartu_stok_doubling on orvena_db3.kartu_stok (kd_lokasi, tgl)
    include (kd_item, kd_warna, jns_lokasi, sumber, qty_in, qty_out, qty_in2, qty_out2)
    where kd_transaksi in ('689', '885');
