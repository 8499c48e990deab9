-- Captions of the fields the rules of movement's table guards.
insert into orvena_db3.keterangan_kolom (kolom, keterangan) values
    ('iaturan', 'No. Aturan'),
    ('kelas', 'Kelas Mutasi'),
    ('arah', 'Arah Mutasi'),
    ('tanda_kg', 'Tanda Kg'),
    ('tanda_pcs', 'Tanda Pcs'),
    ('saldo', 'Saldo Yang Diambil'),
    ('cek', 'Satuan Pemeriksaan')
on conflict (kolom) do nothing;
