-- Issues of the coloured-yarn warehouse.
--
-- The dyeing orders (the "Order Celup" screen) and the cone-winding issues ("687. Jasa Kelos") share the
-- transaction code 687, the tables and the numbering. A header stored by the order screen carries
-- ORDER_CELUP = true from its first save on; the flag never changes afterwards (46_gudang_keluar.sql), the
-- browse views part the two by it, and the stock check at posting leaves the orders out (an order may
-- exceed the stock it was picked from).
alter table orvena_db3.bukti4 add column if not exists order_celup boolean not null default false;

-- The recipe rule of the issue to preparation looks a recipe up among the lines of posted issues.
create index if not exists bukti_detail4_no_bukti on orvena_db3.bukti_detail4 (no_bukti)
    where no_bukti is not null;

