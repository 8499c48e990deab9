-- The menu entries the standard menu hides: a user is shown them, and may open and write what they open,
-- only with the fifth right "Tampil" (HAK_TAMPIL '1') on the entry's rights row. The server closes them
-- too (fhak_menu, routines/65_hak_menu.sql): without "Tampil" the entry's input and design rights count for
-- nothing. The same entries the program's menu hides (a test holds the two lists equal); a hidden menu
-- of entries needs no row of its own, its entries have theirs.
set client_min_messages = warning;

create table if not exists orvena_db3.menu_tersembunyi (
    nama_component varchar(50) primary key
);

insert into orvena_db3.menu_tersembunyi (nama_component)
values ('Backup1'), ('UnpostNota1'), ('LokasiBahanBakuKimia1'),
       ('erimaKain1'), ('HasilJetDyeing1'), ('Pengeluaran2'), ('KoreksiMasuk1'), ('KoreksiKeluar1'),
       ('WIPJetDyeing1'), ('InfoMutasiStok21'), ('OrderCelup1'), ('LaporanMutasiStokDeptDyeing1'),
       ('LaporanMutasiStokGudangWarna1')
on conflict do nothing;

grant select on orvena_db3.menu_tersembunyi to velmar_operator;
