-- The child-window actions of the Window menu in the department's words, in the menu rows of every menu type
-- that still holds the English captions.
update orvena_db3.menu_tipe_detail m
set nama_menu = v.baru
from (values ('Cascade1', 'Cascade', 'Bertumpuk'), ('ile1', 'Tile Vertically', 'Berjajar Tegak'),
             ('ileHorizontally1', 'Tile Horizontally', 'Berjajar Mendatar'), ('Close1', 'Close', 'Tutup')) as v(komponen, lama, baru)
where m.nama_component = v.komponen and m.nama_menu = v.lama;
