-- The demo's administrator and supervisor are shown the hidden entries that open built screens: the
-- jet-dyeing menu, Info Mutasi Stok 2, Order Celup, the two stock-movement reports and Unpost Nota, on their
-- menu types and on their own rights rows. The operator sees the standard menu.
update orvena_db3.menu_tipe_detail
set hak_tampil = '1'
where tipe in ('ADMINISTRATOR', 'SUPERVISOR')
  and nama_component in ('JetDyeing1', 'erimaKain1', 'HasilJetDyeing1', 'Pengeluaran2', 'N10', 'KoreksiMasuk1',
                         'KoreksiKeluar1', 'N11', 'WIPJetDyeing1', 'InfoMutasiStok21', 'OrderCelup1',
                         'LaporanMutasiStokDeptDyeing1', 'LaporanMutasiStokGudangWarna1', 'UnpostNota1');
update orvena_db3.vuser_menu u
set hak_tampil = '1'
from orvena_db3.menu_tipe_detail d
where d.imenu = u.imenu and d.hak_tampil = '1' and u.vuser in ('admin', 'supervisor');
