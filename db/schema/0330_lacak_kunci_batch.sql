-- Batch tracing looks the lines of a batch up by its whole key (base number, colour, batch): a batch that
-- holds a day's whole dyeing names a hundred keys, and reading the batch alone for each of them read every
-- line of the day. The key index serves the lookups by batch alone too, so it takes the batch index's place.
create index if not exists bukti_detail_batch_kunci
    on orvena_db3.bukti_detail (btrim(no_batch), substr(kd_item, 4), coalesce(btrim(kd_warna), ''));
drop index if exists orvena_db3.bukti_detail_batch;
create index if not exists bukti_detail4_batch_kunci
    on orvena_db3.bukti_detail4 (btrim(no_batch), substr(kd_item, 4), coalesce(btrim(kd_warna), ''));
drop index if exists orvena_db3.bukti_detail4_batch;
create index if not exists bukti_detail_mkl_batch_kunci
    on orvena_db3.bukti_detail_mkl (btrim(no_batch), substr(kd_item, 4), coalesce(btrim(kd_warna), ''));
drop index if exists orvena_db3.bukti_detail_mkl_batch;
