-- Every posting updates the totals of its summary keys and the month rows of their latest months: room
-- left on each page lets those updates stay on their page (no index entry, no scattered versions).
alter table orvena_db3.stok_kunci set (fillfactor = 50);
alter table orvena_db3.stok_bulan set (fillfactor = 70);
