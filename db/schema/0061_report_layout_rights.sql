-- Report layouts are stored for every user, so only a user who may design the screen's reports may store,
-- replace or remove one: a user with the design right (HAK_DESIGN = '1' in the user's vuser_menu row) of a
-- menu item that opens the screen, or an administrator. The database checks it, whatever the client does.
--
-- A layout key is "<screen>.<report>" ("792.browse", "OrganisasiItemFrm.list"). The screen part names the
-- screen by its transaction code or by its form; layar_menu says which menu items open it. A screen
-- may also key its layouts by its menu item's component name ("InfoWIP2.list"), which needs no row here.
-- A screen that keys its layouts another way adds its rows in its own migration.
set client_min_messages = warning;

-- Which menu items open each screen, by the screen's transaction code or form name: the design right of a
-- report layout and the input right of a document's transaction code are looked up through it.
create table if not exists orvena_db3.layar_menu (
    layar          varchar(100) not null,
    nama_component varchar(50) not null,
    primary key (layar, nama_component)
);

insert into orvena_db3.layar_menu (layar, nama_component)
values
    -- Production stages and toll dyeing
    ('791', 'HasilMesin1'), ('794', 'PindahLokasi32'), ('799', 'Koreksi1'), ('799', 'KoreksiHSC'),
    ('792', 'HasilPencelupan1'), ('795', 'SerahTerimaHasilCelup1'), ('804', 'Koreksi2'),
    ('793', 'HasilPengeringan1'), ('796', 'PindahLokasi3'), ('807', 'Koreksi3'),
    ('797', 'N797SJMaklon1'), ('798', 'N798TerimaHasilMaklon1'),
    -- Jet dyeing
    ('810', 'erimaKain1'), ('811', 'HasilJetDyeing1'), ('812', 'Pengeluaran2'), ('813', 'KoreksiMasuk1'),
    ('814', 'KoreksiKeluar1'),
    -- Coloured-yarn warehouse: receipts, issues, dyeing orders, and the codes opened without a menu entry
    ('881', 'HasilProduksiCelup1'), ('882', 'HasilKelos1'), ('883', 'ReturDariZiridaru1'), ('884', 'Lainnya1'),
    ('884', 'ReturDariMitra1'), ('885', 'erimaHasilDoubling1'), ('886', 'PenerimaanJasaKelos'),
    ('681', 'KePersiapan1'), ('682', 'KeTenun1'), ('683', 'KeFinishing1'), ('684', 'UntukDiKelos1'),
    ('685', 'PenggantiReturZiridaru1'), ('686', 'Lainnya2'), ('687', 'N687JasaKelos1'), ('687', 'OrderCelup1'),
    ('688', 'N688KeMitra1'), ('689', 'SuratJalanDoubling1'),
    ('872', 'PenerimaanBenang1'), ('873', 'PenerimaanBenang2'), ('876', 'PenerimaanBenang3'),
    ('672', 'PemakaianBenang1'), ('673', 'KembalikanKeGW1'), ('674', 'PemakaianBenang2'),
    ('675', 'KembalikanKeGW2'), ('680', 'KembalikanKeGW3'),
    ('331', 'Masuk1'), ('332', 'Keluar2'), ('333', 'Koreksi4'),
    -- Master data
    ('OrganisasiItemFrm', 'N00KonstruksiSarung1'), ('OrganisasiItemFrm', 'BahanBakuBenang2'),
    ('OrganisasiItemFrm', 'SparepartdanPelumas1'), ('OrganisasiItemFrm', 'N22WIPPengeringan1'),
    ('OrganisasiItemFrm', 'BengkeldanPeralatan1'),
    ('DaftarWarnaFrm', 'Warna1'),
    ('OrganisasiLokasiFrm', 'LokasiBarang1'), ('OrganisasiLokasiFrm', 'LokasiBahan1'),
    ('OrganisasiLokasiFrm', 'N22LokasiProsesMesinPengeringan1'), ('OrganisasiLokasiFrm', 'LokasiBahanBakuKimia1'),
    ('JenisTransaksiFrm', 'JenisjenisTransaksiBukti1'), ('OrganisasiFrm', 'Divisi1'), ('RekananFrm', 'Suplier1')
on conflict do nothing;

grant select on orvena_db3.layar_menu to velmar_operator;

-- The check and its trigger are in routines/65_hak_menu.sql.
