-- Caption of the month rows' field that names the first month of a key's next row.
insert into orvena_db3.keterangan_kolom (kolom, keterangan) values ('berikut', 'Bulan Berikutnya')
on conflict (kolom) do nothing;
