-- The rules of movement as a closed world: every rule names the places it is for and every correction kind
-- it takes, so a ledger row that no rule names (an unknown kind, a process place the code is not meant for,
-- a result booked to a machine) is refused. A rule now also says:
--   tempat       the exact places its rows may name; null: every stock place of its stage (side LOKASI
--                only, a machine counting as a stock place: each such place keeps its own balance or the
--                stage's figure counts them all); '{}': its rows name no place (jet dyeing keeps its
--                balances per order);
--   jns_koreksi  for a correction class ('TANDA', 'IN', 'OUT') the kinds it takes, always named; ordinary
--                movements have none.
-- A movement that lowers a place draws on a balance (saldo) that counts it, or its rule says why the place
-- keeps none (saldo and cek null on an 'OUT' rule: the toll partner, the places ready for toll, the other
-- departments' yarn places).
set client_min_messages = warning;

alter table orvena_db3.aturan_gerak add column if not exists tempat varchar(12)[];

delete from orvena_db3.aturan_gerak;

drop index if exists orvena_db3.aturan_gerak_kunci;
create unique index aturan_gerak_kunci
    on orvena_db3.aturan_gerak (kd_transaksi, kelas, arah, kd_lokasi, jns_lokasi, coalesce(kd_warna, ''),
                                coalesce(jns_koreksi, '{}'), coalesce(tempat, '{*}'));

alter table orvena_db3.aturan_gerak
    add constraint aturan_gerak_tempat check (tempat is not null or jns_lokasi = 'LOKASI'),
    add constraint aturan_gerak_jenis check ((kelas = '') = (jns_koreksi is null)),
    add constraint aturan_gerak_jenis_ada check (jns_koreksi is null or cardinality(jns_koreksi) > 0);

insert into orvena_db3.aturan_gerak (kd_transaksi, kelas, jns_koreksi, arah, kd_lokasi, jns_lokasi, tempat,
                                     tanda_kg, tanda_pcs, saldo, cek, kd_warna, alasan)
values
    -- softcone winding: results at the softcone stock place, which its figure A counts
    ('791', '', null, 'IN', '10', 'LOKASI', '{10-00000}', '±', '+', 'G', 'KG', null,
     'hasil mesin softcone dari benang grey dalam proses; berat bersih boleh negatif (tara lebih dari bruto), Pcs tidak'),
    ('794', '', null, 'OUT', '10', 'LOKASI', '{10-00000}', '+', '+', 'A', 'KG', null,
     'serah terima dari stok hasil softcone'),
    ('794', '', null, 'IN', '21', 'PROSES', '{21-10000}', '+', '+', null, null, null,
     'serah terima ke pasokan celup'),
    ('799', 'TANDA', '{KOREKSI1,RETUR GD WARNA}', 'IN', '10', 'PROSES', '{10-10000}', '±', '±', 'G', 'KG', null,
     'koreksi benang grey dalam proses (jenis lama, bertanda; dibaca terbalik)'),
    ('799', 'IN', '{KOREKSI1_IN,RETUR_GD_WARNA_IN}', 'IN', '10', 'PROSES', '{10-10000}', '+', '+', null, null, null,
     'koreksi tambah benang grey dalam proses'),
    ('799', 'OUT', '{KOREKSI1_OUT,RETUR_GD_WARNA_OUT}', 'OUT', '10', 'PROSES', '{10-10000}', '+', '+', 'G', 'KG',
     null, 'koreksi kurang benang grey dalam proses'),
    ('799', 'TANDA', '{KOREKSI2,PROSES ULANG,KELUAR PROSES,RETUR GD WARNA2,KEMITRAAN}', 'IN', '10', 'LOKASI',
     '{10-00000}', '±', '±', 'A', 'KG', null, 'koreksi hasil softcone (jenis lama, bertanda)'),
    ('799', 'IN', '{KOREKSI2_IN,PROSES_ULANG_IN,RETUR_GD_WARNA2_IN,KELUAR_PROSES_IN,KEMITRAAN_IN}', 'IN', '10',
     'LOKASI', '{10-00000}', '+', '+', null, null, null, 'koreksi tambah hasil softcone'),
    ('799', 'OUT', '{KOREKSI2_OUT,PROSES_ULANG_OUT,RETUR_GD_WARNA2_OUT,KELUAR_PROSES_OUT,KEMITRAAN_OUT}', 'OUT',
     '10', 'LOKASI', '{10-00000}', '+', '+', 'A', 'KG', null, 'koreksi kurang hasil softcone'),
    -- dyeing: the supply at 21-10000 (figure C), results at the dyeing stock place
    ('792', '', null, 'IN', '21', 'LOKASI', '{21-00000}', '+', '+', null, null, null, 'hasil pencelupan'),
    ('792', '', null, 'OUT', '21', 'PROSES', '{21-10000}', '+', '+', 'C', 'PCS', null,
     'pasokan celup dipakai hasil pencelupan'),
    ('795', '', null, 'OUT', '21', 'LOKASI', null, '+', '+', 'L', 'PCS', null, 'serah terima dari stok hasil celup'),
    ('795', '', null, 'IN', '22', 'PROSES', '{22-10000}', '+', '+', null, null, null,
     'serah terima ke pasokan pengering'),
    ('804', 'TANDA', '{KOREKSI2,KOREKSI4,PROSES ULANG,KELUAR PROSES,RETUR GD WARNA,LAINNYA}', 'IN', '21', 'LOKASI',
     null, '±', '±', 'L', 'PCS', null, 'koreksi stok hasil celup (bertanda; LAINNYA jenis lama)'),
    ('804', 'TANDA', '{KOREKSI1}', 'IN', '21', 'PROSES', '{21-10000}', '±', '±', 'C', 'PCS', null,
     'koreksi pasokan celup 21-10000 (bertanda)'),
    ('804', 'TANDA', '{KOREKSI3}', 'IN', '22', 'PROSES', '{22-10000}', '±', '±', 'K', 'PCS', null,
     'koreksi pasokan pengering 22-10000 (bertanda)'),
    -- drying: the supply at 22-10000 (figure K, per base number, colour and batch), results at the drying
    -- stock place, which the supply's figure counts (a result booked to a machine would not be)
    ('793', '', null, 'IN', '22', 'LOKASI', '{22-00000}', '+', '+', null, null, null, 'hasil pengeringan'),
    ('793', '', null, 'OUT', '22', 'PROSES', '{22-10000}', '+', '+', 'K', 'PCS', null,
     'pasokan pengering dipakai hasil pengeringan'),
    ('796', '', null, 'OUT', '22', 'LOKASI', null, '+', '+', 'L', 'PCS', null,
     'serah terima hasil pengeringan ke gudang benang warna (diterima oleh 881)'),
    ('807', 'TANDA', '{KOREKSI2,KOREKSI4,PROSES ULANG,KELUAR PROSES,RETUR GD WARNA,LAINNYA}', 'IN', '22', 'LOKASI',
     null, '±', '±', 'L', 'PCS', null, 'koreksi stok hasil pengeringan (bertanda; LAINNYA jenis lama)'),
    ('807', 'TANDA', '{KOREKSI1}', 'IN', '21', 'PROSES', '{21-10000}', '±', '±', 'C', 'PCS', null,
     'koreksi pasokan celup 21-10000 (bertanda)'),
    ('807', 'TANDA', '{KOREKSI3}', 'IN', '22', 'PROSES', '{22-10000}', '±', '±', 'K', 'PCS', null,
     'koreksi pasokan pengering 22-10000 (bertanda)'),
    -- toll dyeing: out of a stock place of the dyeing or drying stage, or out of its place ready for toll,
    -- to the toll partner; back into a stock place of either stage
    ('797', '', null, 'OUT', '21', 'LOKASI', null, '+', '+', 'L', 'PCS', null, 'kirim maklon dari stok hasil celup'),
    ('797', '', null, 'OUT', '21', 'PROSES', '{21-20000}', '+', '+', null, null, null,
     'kirim maklon dari tempat siap kirim maklon; stoknya tidak dicatat (daftar barang SJ Maklon tanpa saldo)'),
    ('797', '', null, 'OUT', '22', 'LOKASI', null, '+', '+', 'L', 'PCS', null,
     'kirim maklon dari stok hasil pengeringan'),
    ('797', '', null, 'OUT', '22', 'PROSES', '{22-20000}', '+', '+', null, null, null,
     'kirim maklon dari tempat siap kirim maklon; stoknya tidak dicatat (daftar barang SJ Maklon tanpa saldo)'),
    ('797', '', null, 'IN', '40', 'PROSES', '{40-10000}', '+', '+', null, null, null, 'benang di pencelup maklon'),
    ('798', '', null, 'OUT', '40', 'PROSES', '{40-10000}', '+', '+', null, null, null,
     'terima dari pencelup maklon; barang kembali boleh lain dari yang dikirim, saldo maklon tidak diperiksa'),
    ('798', '', null, 'IN', '21', 'LOKASI', null, '+', '+', null, null, null, 'hasil maklon ke stok hasil celup'),
    ('798', '', null, 'IN', '22', 'LOKASI', null, '+', '+', null, null, null,
     'hasil maklon ke stok hasil pengeringan'),
    -- the coloured-yarn warehouse: receipts into its stock places
    ('881', '', null, 'IN', '30', 'LOKASI', null, '+', '+', null, null, null, 'terima hasil produksi celup'),
    ('882', '', null, 'IN', '30', 'LOKASI', null, '+', '+', null, null, null, 'terima gudang benang grey'),
    ('883', '', null, 'IN', '30', 'LOKASI', null, '+', '+', null, null, null, 'retur dari produksi'),
    ('884', '', null, 'IN', '30', 'LOKASI', null, '+', '+', null, null, null, 'lainnya / koreksi / retur dari mitra'),
    ('885', '', null, 'IN', '30', 'LOKASI', null, '+', '+', null, null, null, 'terima hasil doubling'),
    ('886', '', null, 'IN', '30', 'LOKASI', null, '+', '+', null, null, null, 'penerimaan jasa kelos'),
    ('872', '', null, 'IN', '41', 'LOKASI', null, '+', '+', null, null, null, 'terima di gudang persiapan'),
    ('873', '', null, 'IN', '42', 'LOKASI', null, '+', '+', null, null, null, 'terima di gudang tenun'),
    ('876', '', null, 'IN', '50', 'LOKASI', null, '+', '+', null, null, null, 'terima di gudang finishing'),
    -- ... and issues out of them, checked against the stock of the place, item and colour
    ('681', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', 'KG', null,
     'ke persiapan; Pcs-nya Kg dibagi rasio, bukan jumlah cones: diperiksa dalam Kg saja'),
    ('682', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', 'PCS+KG', null, 'ke tenun'),
    ('683', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', 'PCS+KG', null, 'ke jahit / finishing'),
    ('684', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', 'PCS+KG', null, 'retur ke pencelupan'),
    ('685', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', 'PCS+KG', null, 'pengganti retur produksi'),
    ('686', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', 'PCS+KG', null, 'lainnya / koreksi'),
    ('687', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', 'PCS+KG', null,
     'jasa kelos dan order celup'),
    ('688', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', 'PCS+KG', null, 'ke mitra (ambil stok)'),
    ('689', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', 'PCS+KG', null, 'surat jalan doubling'),
    ('682', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', '-', 'Z01',
     'warna Z01 dikeluarkan tanpa pemeriksaan stok (kecuali ke persiapan dan ke mitra)'),
    ('683', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', '-', 'Z01',
     'warna Z01 dikeluarkan tanpa pemeriksaan stok (kecuali ke persiapan dan ke mitra)'),
    ('684', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', '-', 'Z01',
     'warna Z01 dikeluarkan tanpa pemeriksaan stok (kecuali ke persiapan dan ke mitra)'),
    ('685', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', '-', 'Z01',
     'warna Z01 dikeluarkan tanpa pemeriksaan stok (kecuali ke persiapan dan ke mitra)'),
    ('686', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', '-', 'Z01',
     'warna Z01 dikeluarkan tanpa pemeriksaan stok (kecuali ke persiapan dan ke mitra)'),
    ('687', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', '-', 'Z01',
     'warna Z01 dikeluarkan tanpa pemeriksaan stok (kecuali ke persiapan dan ke mitra)'),
    ('689', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', '-', 'Z01',
     'warna Z01 dikeluarkan tanpa pemeriksaan stok (kecuali ke persiapan dan ke mitra)'),
    -- issues of the other departments' yarn places, from the warehouse or from their own places (stock
    -- there is not kept per colour and not checked)
    ('672', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', 'PCS+KG', null, 'keluar ke bagian lain'),
    ('673', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', 'PCS+KG', null, 'keluar ke bagian lain'),
    ('674', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', 'PCS+KG', null, 'keluar ke bagian lain'),
    ('675', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', 'PCS+KG', null, 'keluar ke bagian lain'),
    ('680', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', 'PCS+KG', null, 'keluar ke bagian lain'),
    ('672', '', null, 'OUT', '41', 'LOKASI', null, '+', '+', null, null, null,
     'keluar dari gudang persiapan; stoknya tidak dicatat per warna'),
    ('673', '', null, 'OUT', '42', 'LOKASI', null, '+', '+', null, null, null,
     'keluar dari gudang tenun; stoknya tidak dicatat per warna'),
    ('674', '', null, 'OUT', '42', 'LOKASI', null, '+', '+', null, null, null,
     'keluar dari gudang tenun; stoknya tidak dicatat per warna'),
    ('675', '', null, 'OUT', '50', 'LOKASI', null, '+', '+', null, null, null,
     'keluar dari gudang finishing; stoknya tidak dicatat per warna'),
    ('680', '', null, 'OUT', '41', 'LOKASI', null, '+', '+', null, null, null,
     'keluar dari gudang persiapan; stoknya tidak dicatat per warna'),
    -- archived warehouse documents: under the warehouse's rules and guards like every other code
    ('331', '', null, 'IN', '30', 'LOKASI', null, '+', '+', null, null, null, 'arsip: terima'),
    ('332', '', null, 'OUT', '30', 'LOKASI', null, '+', '+', 'GUDANG', 'PCS+KG', null,
     'arsip: keluar, diperiksa seperti setiap pengeluaran'),
    ('333', '', null, 'IN', '30', 'LOKASI', null, '±', '±', 'GUDANG', 'PCS+KG', null,
     'arsip: koreksi bertanda; yang negatif diperiksa seperti pengeluaran'),
    -- jet dyeing: order and result balances of each order (rows name no place)
    ('810', '', null, 'IN', '22', 'PROSES', '{}', '+', '+', null, null, null, 'terima order jet dyeing'),
    ('811', '', null, 'OUT', '22', 'PROSES', '{}', '+', '+', 'J810', 'PCS+KG', null,
     'hasil jet dyeing dari saldo order'),
    ('811', '', null, 'IN', '22', 'LOKASI', '{}', '+', '+', null, null, null, 'hasil jet dyeing per warna'),
    ('812', '', null, 'OUT', '22', 'LOKASI', '{}', '+', '+', 'J811', 'PCS+KG', null, 'pengeluaran hasil jet dyeing'),
    ('813', '', null, 'IN', '22', 'PROSES', '{}', '+', '+', null, null, null, 'koreksi masuk saldo order'),
    ('814', '', null, 'OUT', '22', 'PROSES', '{}', '+', '+', 'J810', 'PCS+KG', null, 'koreksi keluar saldo order');

insert into orvena_db3.keterangan_kolom (kolom, keterangan) values ('tempat', 'Lokasi Aturan')
on conflict (kolom) do nothing;
