-- The caption of the "Tampil" right, which a rule guards (a value that must be filled) like the other rights.
insert into orvena_db3.keterangan_kolom (kolom, keterangan) values ('hak_tampil', 'Hak Tampil')
on conflict (kolom) do nothing;
