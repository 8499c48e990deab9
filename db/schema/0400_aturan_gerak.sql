-- The rules of movement: what each transaction code may write into the stock ledger. Every ledger row a
-- posting writes must match one row of this table (routines/31_aturan_gerak.sql checks it in the posting
-- statement); LEDGER.md documents the table. A new code or a new kind of place is a new row here, not a
-- new trigger. A row names:
--   kd_transaksi   the document's transaction code;
--   kelas          what kind of quantity the row carries: '' an ordinary movement, 'TANDA' a correction of
--                  an older kind that carries its sign in the quantity, 'IN' / 'OUT' a correction whose kind
--                  ends in "_IN" / "_OUT" (its quantity is unsigned);
--   jns_koreksi    the correction kinds the rule is for (null: any kind of its class);
--   arah           'IN' the row brings stock in (qty_in, qty_in2), 'OUT' it takes stock out (qty_out, qty_out2);
--   kd_lokasi      the stage of the row's place; jns_lokasi its side ('LOKASI' stock, 'PROSES' in process);
--   tanda_kg, tanda_pcs  '+' the quantity is never negative, '±' it may carry a sign;
--   saldo          the balance the movement draws on: 'GUDANG' the warehouse's place, item and colour;
--                  'A', 'C', 'K', 'L' the production stages' figures (routines/37_stok_produksi.sql);
--                  'G' the grey yarn in process of a softcone item; 'J810' / 'J811' the jet-dyeing order and
--                  result balances of an order; null: it draws on none (it brings stock in);
--   cek            the unit the balance is checked in when the movement lowers it: 'KG', 'PCS', 'PCS+KG'
--                  (pieces first, then kilograms), or '-' for an exception that is not checked;
--   kd_warna       an exception for one colour only (null: every colour); the rule of the colour wins;
--   alasan         why the rule exists, and for an exception why it is allowed.
set client_min_messages = warning;

create table if not exists orvena_db3.aturan_gerak (
    iaturan      integer generated always as identity primary key,
    kd_transaksi varchar(3) not null,
    kelas        varchar(5) not null default '' check (kelas in ('', 'TANDA', 'IN', 'OUT')),
    jns_koreksi  varchar(22)[],
    arah         varchar(3) not null check (arah in ('IN', 'OUT')),
    kd_lokasi    varchar(2) not null,
    jns_lokasi   varchar(6) not null check (jns_lokasi in ('LOKASI', 'PROSES')),
    tanda_kg     varchar(1) not null default '+' check (tanda_kg in ('+', '±')),
    tanda_pcs    varchar(1) not null default '+' check (tanda_pcs in ('+', '±')),
    saldo        varchar(6) check (saldo in ('GUDANG', 'A', 'C', 'K', 'L', 'G', 'J810', 'J811')),
    cek          varchar(6) check (cek in ('KG', 'PCS', 'PCS+KG', '-')),
    kd_warna     varchar(6),
    alasan       varchar(200) not null,
    check ((saldo is null) = (cek is null))
);
create unique index if not exists aturan_gerak_kunci
    on orvena_db3.aturan_gerak (kd_transaksi, kelas, arah, kd_lokasi, jns_lokasi, coalesce(kd_warna, ''),
                                coalesce(jns_koreksi, '{}'));

insert into orvena_db3.aturan_gerak (kd_transaksi, kelas, jns_koreksi, arah, kd_lokasi, jns_lokasi, tanda_kg,
                                     tanda_pcs, saldo, cek, kd_warna, alasan)
values
    -- softcone winding
    ('791', '', null, 'IN', '10', 'LOKASI', '±', '+', 'G', 'KG', null,
     'hasil mesin softcone; berat bersih boleh negatif (tara lebih dari bruto), Pcs tidak'),
    ('794', '', null, 'OUT', '10', 'LOKASI', '+', '+', 'A', 'KG', null, 'serah terima dari stok hasil softcone'),
    ('794', '', null, 'IN', '21', 'PROSES', '+', '+', null, null, null, 'serah terima ke proses celup'),
    ('799', 'TANDA', '{KOREKSI1,RETUR GD WARNA}', 'IN', '10', 'PROSES', '±', '±', 'G', 'KG', null,
     'koreksi benang grey dalam proses (jenis lama, bertanda)'),
    ('799', 'IN', '{KOREKSI1_IN,RETUR_GD_WARNA_IN}', 'IN', '10', 'PROSES', '+', '+', null, null, null,
     'koreksi tambah benang grey dalam proses'),
    ('799', 'OUT', '{KOREKSI1_OUT,RETUR_GD_WARNA_OUT}', 'OUT', '10', 'PROSES', '+', '+', 'G', 'KG', null,
     'koreksi kurang benang grey dalam proses'),
    ('799', 'TANDA', null, 'IN', '10', 'LOKASI', '±', '±', 'A', 'KG', null,
     'koreksi hasil softcone (jenis lama, bertanda)'),
    ('799', 'IN', null, 'IN', '10', 'LOKASI', '+', '+', null, null, null, 'koreksi tambah hasil softcone'),
    ('799', 'OUT', null, 'OUT', '10', 'LOKASI', '+', '+', 'A', 'KG', null, 'koreksi kurang hasil softcone'),
    -- dyeing
    ('792', '', null, 'IN', '21', 'LOKASI', '+', '+', null, null, null, 'hasil pencelupan'),
    ('792', '', null, 'OUT', '21', 'PROSES', '+', '+', 'C', 'PCS', null, 'pasokan celup dipakai hasil pencelupan'),
    ('795', '', null, 'OUT', '21', 'LOKASI', '+', '+', 'L', 'PCS', null, 'serah terima dari stok hasil celup'),
    ('795', '', null, 'IN', '22', 'PROSES', '+', '+', null, null, null, 'serah terima ke proses pengeringan'),
    ('804', 'TANDA', null, 'IN', '21', 'LOKASI', '±', '±', 'L', 'PCS', null, 'koreksi stok hasil celup (bertanda)'),
    ('804', 'TANDA', null, 'IN', '21', 'PROSES', '±', '±', 'C', 'PCS', null, 'koreksi pasokan celup (bertanda)'),
    ('804', 'TANDA', '{KOREKSI3}', 'IN', '22', 'PROSES', '±', '±', 'K', 'PCS', null,
     'koreksi celup yang dibukukan ke proses pengeringan 22-10000'),
    ('804', 'IN', null, 'IN', '21', 'LOKASI', '+', '+', null, null, null, 'koreksi tambah stok hasil celup'),
    ('804', 'OUT', null, 'OUT', '21', 'LOKASI', '+', '+', 'L', 'PCS', null, 'koreksi kurang stok hasil celup'),
    -- drying
    ('793', '', null, 'IN', '22', 'LOKASI', '+', '+', null, null, null, 'hasil pengeringan'),
    ('793', '', null, 'OUT', '22', 'PROSES', '+', '+', 'K', 'PCS', null,
     'pasokan pengering dipakai hasil pengeringan'),
    ('796', '', null, 'OUT', '22', 'LOKASI', '+', '+', 'L', 'PCS', null,
     'serah terima hasil pengeringan ke gudang benang warna (diterima oleh 881)'),
    ('807', 'TANDA', null, 'IN', '22', 'LOKASI', '±', '±', 'L', 'PCS', null,
     'koreksi stok hasil pengeringan (bertanda)'),
    ('807', 'TANDA', null, 'IN', '22', 'PROSES', '±', '±', 'K', 'PCS', null, 'koreksi pasokan pengering (bertanda)'),
    ('807', 'TANDA', '{KOREKSI1}', 'IN', '21', 'PROSES', '±', '±', 'C', 'PCS', null,
     'koreksi yang dibukukan ke proses celup 21-10000'),
    ('807', 'IN', null, 'IN', '22', 'LOKASI', '+', '+', null, null, null, 'koreksi tambah stok hasil pengeringan'),
    ('807', 'OUT', null, 'OUT', '22', 'LOKASI', '+', '+', 'L', 'PCS', null,
     'koreksi kurang stok hasil pengeringan'),
    -- toll dyeing: out of the dyeing or drying stage to the toll partner, back into either stage
    ('797', '', null, 'OUT', '21', 'LOKASI', '+', '+', 'L', 'PCS', null, 'kirim maklon dari stok hasil celup'),
    ('797', '', null, 'OUT', '21', 'PROSES', '+', '+', null, null, null,
     'kirim maklon dari tempat siap kirim maklon'),
    ('797', '', null, 'OUT', '22', 'LOKASI', '+', '+', 'L', 'PCS', null, 'kirim maklon dari stok hasil pengeringan'),
    ('797', '', null, 'OUT', '22', 'PROSES', '+', '+', null, null, null,
     'kirim maklon dari tempat siap kirim maklon'),
    ('797', '', null, 'IN', '40', 'PROSES', '+', '+', null, null, null, 'benang di pencelup maklon'),
    ('798', '', null, 'OUT', '40', 'PROSES', '+', '+', null, null, null,
     'terima dari pencelup maklon; barang kembali boleh lain dari yang dikirim, saldo maklon tidak diperiksa'),
    ('798', '', null, 'IN', '21', 'LOKASI', '+', '+', null, null, null, 'hasil maklon ke stok hasil celup'),
    ('798', '', null, 'IN', '21', 'PROSES', '+', '+', null, null, null, 'hasil maklon ke proses celup'),
    ('798', '', null, 'IN', '22', 'LOKASI', '+', '+', null, null, null, 'hasil maklon ke stok hasil pengeringan'),
    ('798', '', null, 'IN', '22', 'PROSES', '+', '+', null, null, null, 'hasil maklon ke proses pengeringan'),
    -- the coloured-yarn warehouse: receipts into its stock places
    ('881', '', null, 'IN', '30', 'LOKASI', '+', '+', null, null, null, 'terima hasil produksi celup'),
    ('882', '', null, 'IN', '30', 'LOKASI', '+', '+', null, null, null, 'terima gudang benang grey'),
    ('883', '', null, 'IN', '30', 'LOKASI', '+', '+', null, null, null, 'retur dari produksi'),
    ('884', '', null, 'IN', '30', 'LOKASI', '+', '+', null, null, null, 'lainnya / koreksi / retur dari mitra'),
    ('885', '', null, 'IN', '30', 'LOKASI', '+', '+', null, null, null, 'terima hasil doubling'),
    ('886', '', null, 'IN', '30', 'LOKASI', '+', '+', null, null, null, 'penerimaan jasa kelos'),
    ('872', '', null, 'IN', '41', 'LOKASI', '+', '+', null, null, null, 'terima di gudang persiapan'),
    ('873', '', null, 'IN', '42', 'LOKASI', '+', '+', null, null, null, 'terima di gudang tenun'),
    ('876', '', null, 'IN', '50', 'LOKASI', '+', '+', null, null, null, 'terima di gudang finishing'),
    -- ... and issues out of them, checked against the stock of the place, item and colour
    ('681', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', 'KG', null,
     'ke persiapan; Pcs-nya Kg dibagi rasio, bukan jumlah cones: diperiksa dalam Kg saja'),
    ('682', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', 'PCS+KG', null, 'ke tenun'),
    ('683', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', 'PCS+KG', null, 'ke jahit / finishing'),
    ('684', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', 'PCS+KG', null, 'retur ke pencelupan'),
    ('685', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', 'PCS+KG', null, 'pengganti retur produksi'),
    ('686', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', 'PCS+KG', null, 'lainnya / koreksi'),
    ('687', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', 'PCS+KG', null, 'jasa kelos dan order celup'),
    ('688', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', 'PCS+KG', null, 'ke mitra (ambil stok)'),
    ('689', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', 'PCS+KG', null, 'surat jalan doubling'),
    ('682', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', '-', 'Z01',
     'warna Z01 dikeluarkan tanpa pemeriksaan stok (kecuali ke persiapan dan ke mitra)'),
    ('683', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', '-', 'Z01',
     'warna Z01 dikeluarkan tanpa pemeriksaan stok (kecuali ke persiapan dan ke mitra)'),
    ('684', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', '-', 'Z01',
     'warna Z01 dikeluarkan tanpa pemeriksaan stok (kecuali ke persiapan dan ke mitra)'),
    ('685', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', '-', 'Z01',
     'warna Z01 dikeluarkan tanpa pemeriksaan stok (kecuali ke persiapan dan ke mitra)'),
    ('686', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', '-', 'Z01',
     'warna Z01 dikeluarkan tanpa pemeriksaan stok (kecuali ke persiapan dan ke mitra)'),
    ('687', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', '-', 'Z01',
     'warna Z01 dikeluarkan tanpa pemeriksaan stok (kecuali ke persiapan dan ke mitra)'),
    ('689', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', '-', 'Z01',
     'warna Z01 dikeluarkan tanpa pemeriksaan stok (kecuali ke persiapan dan ke mitra)'),
    -- issues of the other departments' yarn places, from the warehouse or from their own places (stock
    -- there is not kept per colour and not checked)
    ('672', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', 'PCS+KG', null, 'keluar ke bagian lain'),
    ('673', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', 'PCS+KG', null, 'keluar ke bagian lain'),
    ('674', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', 'PCS+KG', null, 'keluar ke bagian lain'),
    ('675', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', 'PCS+KG', null, 'keluar ke bagian lain'),
    ('680', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', 'PCS+KG', null, 'keluar ke bagian lain'),
    ('672', '', null, 'OUT', '41', 'LOKASI', '+', '+', null, null, null,
     'keluar dari gudang persiapan; stoknya tidak dicatat per warna'),
    ('673', '', null, 'OUT', '42', 'LOKASI', '+', '+', null, null, null,
     'keluar dari gudang tenun; stoknya tidak dicatat per warna'),
    ('674', '', null, 'OUT', '42', 'LOKASI', '+', '+', null, null, null,
     'keluar dari gudang tenun; stoknya tidak dicatat per warna'),
    ('675', '', null, 'OUT', '50', 'LOKASI', '+', '+', null, null, null,
     'keluar dari gudang finishing; stoknya tidak dicatat per warna'),
    ('680', '', null, 'OUT', '41', 'LOKASI', '+', '+', null, null, null,
     'keluar dari gudang persiapan; stoknya tidak dicatat per warna'),
    -- archived warehouse documents, carried over as they were written
    ('331', '', null, 'IN', '30', 'LOKASI', '+', '+', null, null, null, 'arsip: terima'),
    ('333', '', null, 'IN', '30', 'LOKASI', '±', '±', null, null, null, 'arsip: koreksi bertanda'),
    ('332', '', null, 'OUT', '30', 'LOKASI', '+', '+', 'GUDANG', '-', null,
     'arsip: dipindahkan seperti aslinya, tidak diperiksa ulang'),
    -- jet dyeing: order and result balances of each order
    ('810', '', null, 'IN', '22', 'PROSES', '+', '+', null, null, null, 'terima order jet dyeing'),
    ('811', '', null, 'OUT', '22', 'PROSES', '+', '+', 'J810', 'PCS+KG', null, 'hasil jet dyeing dari saldo order'),
    ('811', '', null, 'IN', '22', 'LOKASI', '+', '+', null, null, null, 'hasil jet dyeing per warna'),
    ('812', '', null, 'OUT', '22', 'LOKASI', '+', '+', 'J811', 'PCS+KG', null, 'pengeluaran hasil jet dyeing'),
    ('813', '', null, 'IN', '22', 'PROSES', '+', '+', null, null, null, 'koreksi masuk saldo order'),
    ('814', '', null, 'OUT', '22', 'PROSES', '+', '+', 'J810', 'PCS+KG', null, 'koreksi keluar saldo order')
on conflict do nothing;

grant select on orvena_db3.aturan_gerak to public;

-- The jet-dyeing balances are checked per order from the day of a posting on.
create index if not exists kartu_stok_jet_order on orvena_db3.kartu_stok (no_order, tgl) where sumber = 'J';
