-- Batch tracing (routines/75_lacak_batch.sql, TRACE.md) looks lines up by lot, by batch and, for the
-- warehouse issues that carry no batch, by item and colour. The lookups compare the trimmed values.
create index if not exists bukti_detail_lot on orvena_db3.bukti_detail (btrim(kd_item2), substr(kd_item, 4));
create index if not exists bukti_detail_batch on orvena_db3.bukti_detail (btrim(no_batch));
create index if not exists bukti_detail_mkl_batch on orvena_db3.bukti_detail_mkl (btrim(no_batch));
create index if not exists bukti_detail4_batch on orvena_db3.bukti_detail4 (btrim(no_batch));
-- the warehouse lines per item and colour, and the issue lines without batch
create index if not exists bukti_detail4_item_warna on orvena_db3.bukti_detail4 (kd_item, coalesce(btrim(kd_warna), ''));
create index if not exists bukti_detail4_tanpa_batch on orvena_db3.bukti_detail4 (kd_item, coalesce(btrim(kd_warna), ''))
    where coalesce(btrim(no_batch), '') in ('', '-');
