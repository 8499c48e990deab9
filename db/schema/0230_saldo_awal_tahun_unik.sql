-- One year-start balance per year, grouping, item and colour. Two runs of one year that overlapped could
-- store a grouping's balances twice; such copies are the same run's figures written again, so the row
-- written last is kept and the earlier copies go before the keys are made unique. A missing colour counts
-- as one colour of its own (nulls not distinct).
set client_min_messages = warning;

delete from orvena_db3.item_saldo_dyeing d
using orvena_db3.item_saldo_dyeing n
where n.tahun = d.tahun
  and n.pengelompokan = d.pengelompokan
  and n.kd_item = d.kd_item
  and n.kd_warna is not distinct from d.kd_warna
  and n.isaldo > d.isaldo;

delete from orvena_db3.item_saldo_gw d
using orvena_db3.item_saldo_gw n
where n.tahun = d.tahun
  and n.kd_item = d.kd_item
  and n.kd_warna is not distinct from d.kd_warna
  and n.isaldo > d.isaldo;

create unique index if not exists item_saldo_dyeing_kunci
    on orvena_db3.item_saldo_dyeing (tahun, pengelompokan, kd_item, kd_warna) nulls not distinct;
create unique index if not exists item_saldo_gw_kunci
    on orvena_db3.item_saldo_gw (tahun, kd_item, kd_warna) nulls not distinct;
