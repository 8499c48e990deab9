-- Each summary key also carries its cumulative figures over the whole ledger, so the balances of a recent
-- day are the totals less the few movements after that day.
alter table orvena_db3.stok_kunci
    add column if not exists qty_in numeric(20, 4) not null default 0,
    add column if not exists qty_out numeric(20, 4) not null default 0,
    add column if not exists qty_in2 numeric(20, 4) not null default 0,
    add column if not exists qty_out2 numeric(20, 4) not null default 0;

update orvena_db3.stok_kunci k
set qty_in = b.qty_in, qty_out = b.qty_out, qty_in2 = b.qty_in2, qty_out2 = b.qty_out2
from (select distinct on (ikunci) ikunci, qty_in, qty_out, qty_in2, qty_out2
      from orvena_db3.stok_bulan
      order by ikunci, bulan desc) b
where b.ikunci = k.ikunci;
