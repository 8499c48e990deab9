-- Privileges and the owners of the routines that run with their owner's rights, applied after every
-- (re)definition of routines and views.
--   velmar_operator: reads everything the client reads; writes documents, master data, the banner; files
--     unpost requests; takes register numbers; calls the client's routines. No DDL (no CREATE on any
--     schema), no change of rights tables, no period control, no write to the ledger, its summary, the
--     counters or report rows except through the routines.
--   velmar_supervisor: in addition, period control: the lock row, unposting, releasing unpost requests, the
--     direct-unpost log, the year balances and their log, the purchasing forms' date tolerances.
--   velmar_admin: in addition, the rights tables and the account function.
--   velmar_ledger, velmar_nomor, velmar_laporan, velmar_akun: own the routines with raised rights and hold
--     what those need (below); nobody logs in as them.

revoke all on all tables in schema orvena_db1, orvena_db2, orvena_db3, orvena_db4, krdl02, krdl99, rekena
    from public;
revoke all on all sequences in schema orvena_db1, orvena_db2, orvena_db3, orvena_db4, krdl02, krdl99, rekena
    from public;
revoke all on all functions in schema orvena_db1, orvena_db2, orvena_db3, orvena_db4, krdl02, krdl99, rekena
    from public;
revoke all on all procedures in schema orvena_db1, orvena_db2, orvena_db3, orvena_db4, krdl02, krdl99, rekena
    from public;
revoke create on schema public, orvena_db1, orvena_db2, orvena_db3, orvena_db4, krdl02, krdl99, rekena
    from public;

grant usage on schema orvena_db3 to velmar_ledger, velmar_nomor, velmar_laporan, velmar_akun;
grant select on all tables in schema orvena_db1, orvena_db2, orvena_db3, orvena_db4, krdl02, krdl99, rekena
    to velmar_operator;
-- Report rows are read through their per-session views only.
revoke select on orvena_db3.temp_lookup_gw_isi, orvena_db3.sesi_laporan from velmar_operator;
revoke select on orvena_db3.vmutasisoft0_isi, orvena_db3.vmutasisoft1_isi, orvena_db3.vmutasikering0_isi,
    orvena_db3.vmutasikering1_isi, orvena_db3.vinfomutasicelup_isi, orvena_db3.vinfomutasigw1_detail_isi,
    orvena_db3.temp_mutasi_gw_isi, orvena_db3.vinfomutasigw_isi from velmar_operator;
revoke select on orvena_db3.lap_produksi_isi, orvena_db3.lap_mut_stok_p1_isi, orvena_db3.lap_keluargw_isi
    from velmar_operator;
revoke select on orvena_db3.wip_jetdyeing_isi from velmar_operator;

-- Documents.
grant insert, update, delete on orvena_db3.bukti, orvena_db3.bukti_detail, orvena_db3.bukti_mkl,
    orvena_db3.bukti_detail_mkl, orvena_db3.bukti4, orvena_db3.bukti_detail4, orvena_db3.bukti2,
    orvena_db3.bukti_detail2, orvena_db3.bukti_2017, orvena_db3.bukti_detail_2017 to velmar_operator;
grant usage, select on sequence orvena_db3.no_register, orvena_db3.no_register4, orvena_db3.ibukti_mkl,
    orvena_db3.ibukti_detail4, orvena_db3.kd_rekanan, orvena_db4.no_tkt_unpost to velmar_operator;

-- Master data maintained by the master screens.
grant insert, update, delete on orvena_db3.item, orvena_db3.item_detail, orvena_db3.kelompok,
    orvena_db3.sub_kelompok, orvena_db3.merk, orvena_db3.satuan, orvena_db3.sub_lokasi, orvena_db3.lokasi_proses,
    orvena_db3.divisi, orvena_db3.transaksi, orvena_db3.rekanan, orvena_db3.warna_baru,
    orvena_db3.konversi_kel_benang to velmar_operator;

-- The application rows; unpost requests are filed by anyone ("BARU"), released by supervisors.
grant update on orvena_db3.myinfo to velmar_operator;
grant insert on orvena_db3.permintaan_unpost to velmar_operator;

-- Period control.
grant update on orvena_db3.permintaan_unpost to velmar_supervisor;
grant insert on orvena_db3.daftar_unpost to velmar_supervisor;
grant update on orvena_db3.tutup_buku to velmar_supervisor;
grant insert, delete on orvena_db3.item_saldo_dyeing, orvena_db3.item_saldo_gw to velmar_supervisor;
grant insert on orvena_db3.proses_awal_tahun to velmar_supervisor;
grant insert, update, delete on krdl99.kunci_transaksi to velmar_supervisor;
grant insert on krdl99.kunci_transaksi_history to velmar_supervisor;
grant execute on procedure orvena_db3.unpost(varchar), orvena_db3.unpost(varchar, varchar) to velmar_supervisor;

-- Routines the client calls, and the helpers that run with the caller's rights.
grant execute on function orvena_db3.fsaldo(date, varchar), orvena_db3.fstok(varchar, varchar, date), orvena_db3.fsesi_aktif(),
    orvena_db3.cek_kunci(timestamp), orvena_db3.tolak_posting(varchar, integer),
    orvena_db3.fpengguna(varchar), orvena_db3.fwaktu(timestamp) to velmar_operator;
grant execute on procedure orvena_db3.proc_update_po(varchar), orvena_db3.proc_temp_lookup_gw(date, date)
    to velmar_operator;
grant execute on function orvena_db3.flookup_gw(date, date) to velmar_operator;

-- Administrators.
grant insert, update, delete on orvena_db3.menu_tipe, orvena_db3.menu_tipe_detail, orvena_db3.vuser,
    orvena_db3.vuser_menu to velmar_admin;
grant execute on function orvena_db3.buat_user(varchar),
    orvena_db3.buat_menu_tipe(varchar, jsonb) to velmar_admin;

-- Owners of the routines that run with their owner's rights. Each holds what its routines need and no
-- more; every such routine pins its search path and names its objects with their schemas.
-- Posting, unposting and the work-order realisation: the ledger, its summary, the posted flag of headers.
alter function orvena_db3.kartu_posting(varchar, integer[], integer) owner to velmar_ledger;
alter function orvena_db3.trg_bukti_posting() owner to velmar_ledger;
alter function orvena_db3.trg_bukti_mkl_posting() owner to velmar_ledger;
alter function orvena_db3.trg_bukti4_posting() owner to velmar_ledger;
alter function orvena_db3.trg_bukti2_posting() owner to velmar_ledger;
alter function orvena_db3.trg_bukti_2017_posting() owner to velmar_ledger;
alter procedure orvena_db3.unpost(varchar) owner to velmar_ledger;
alter procedure orvena_db3.unpost(varchar, varchar) owner to velmar_ledger;
-- The lock date's lock, and the warehouse issues' locks (advisory locks are the owners' only, 0200).
alter function orvena_db3.cek_kunci(timestamp) owner to velmar_ledger;
alter function orvena_db3.trg_tutup_buku_kunci() owner to velmar_ledger;
alter function orvena_db3.kunci_posting(text) owner to velmar_ledger;
alter function orvena_db3.trg_bukti4_jaga_kunci() owner to velmar_ledger;
alter procedure orvena_db3.proc_update_po(varchar) owner to velmar_ledger;
grant select on orvena_db3.bukti, orvena_db3.bukti_detail, orvena_db3.bukti_mkl, orvena_db3.bukti_detail_mkl,
    orvena_db3.bukti4, orvena_db3.bukti_detail4, orvena_db3.bukti2, orvena_db3.bukti_detail2,
    orvena_db3.bukti_2017, orvena_db3.bukti_detail_2017, orvena_db3.sub_lokasi, orvena_db3.tutup_buku
    to velmar_ledger;
grant update (ispost) on orvena_db3.bukti, orvena_db3.bukti_mkl, orvena_db3.bukti4, orvena_db3.bukti2,
    orvena_db3.bukti_2017 to velmar_ledger;
grant select, insert, delete on orvena_db3.kartu_stok, orvena_db3.realisasi_po to velmar_ledger;
grant select, insert, update on orvena_db3.stok_kunci, orvena_db3.stok_bulan to velmar_ledger;
grant select, insert on orvena_db3.stok_warna, orvena_db3.stok_warna_batch to velmar_ledger;
grant execute on function orvena_db3.cek_kunci(timestamp), orvena_db3.tolak_posting(varchar, integer),
    orvena_db3.kartu_baris(varchar, integer[]), orvena_db3.kartu_baris_kunci(varchar, integer[]),
    orvena_db3.stok_terap(varchar, integer[], integer) to velmar_ledger;

-- Document numbering: the counters.
alter function orvena_db3.fno_urut(varchar, varchar, timestamp) owner to velmar_nomor;
alter function orvena_db3.fno_urut2(varchar, varchar, timestamp) owner to velmar_nomor;
grant select, insert, update on orvena_db3.nomor_urut to velmar_nomor;
-- Numbering at posting and of the unposted receipts: the receipts' headers, the rights of their callers.
alter function orvena_db3.trg_nomor_posting() owner to velmar_nomor;
alter function orvena_db3.fnomor_terima(integer) owner to velmar_nomor;
grant select, update (no_nota) on orvena_db3.bukti4 to velmar_nomor;
grant select on orvena_db3.layar_menu, orvena_db3.menu_tipe_detail, orvena_db3.vuser_menu,
    orvena_db3.menu_tersembunyi to velmar_nomor;
grant execute on function orvena_db3.cek_kunci(timestamp), orvena_db3.tolak_posting(varchar, integer),
    orvena_db3.fhak_input_layar(varchar), orvena_db3.tolak_tanpa_hak_input(varchar, varchar)
    to velmar_nomor;

-- Report sessions and fills: the session numbers and the report rows, and the summary the fills read.
alter function orvena_db3.fsesi() owner to velmar_laporan;
alter function orvena_db3.fsesi_aktif() owner to velmar_laporan;
alter function orvena_db3.flookup_gw(date, date) owner to velmar_laporan;
alter procedure orvena_db3.proc_temp_lookup_gw(date, date) owner to velmar_laporan;
grant select, insert, delete on orvena_db3.sesi_laporan, orvena_db3.temp_lookup_gw_isi to velmar_laporan;
grant usage on sequence orvena_db3.sesi_laporan_seq to velmar_laporan;
grant select on orvena_db3.kartu_stok, orvena_db3.stok_kunci, orvena_db3.stok_bulan to velmar_laporan;
grant execute on function orvena_db3.fsaldo(date, varchar) to velmar_laporan;

-- Accounts: velmar_akun may create roles (0012) and reads the role catalogue as everyone does.
alter function orvena_db3.buat_user(varchar) owner to velmar_akun;
alter function orvena_db3.batasi_tunggu(varchar) owner to velmar_akun;

-- The warehouse receipts' fetch: the claims of source documents, the receipts' headers and lines, and what
-- their guards read. The unposting routine reads the claims to keep a received hand-over posted.
alter function orvena_db3.fambil_terima(integer, varchar) owner to velmar_terima;
grant select, insert, delete on orvena_db3.bukti4_ambil to velmar_terima;
grant select on orvena_db3.bukti4, orvena_db3.bukti_detail4, orvena_db3.bukti, orvena_db3.bukti_detail,
    orvena_db4.kelos, orvena_db4.kelos_detail, orvena_db3.vkonversi_item_benang30, orvena_db3.layar_menu,
    orvena_db3.menu_tipe_detail, orvena_db3.vuser_menu, orvena_db3.menu_tersembunyi, orvena_db3.tutup_buku
    to velmar_terima;
grant update (no_bukti, keterangan) on orvena_db3.bukti4 to velmar_terima;
grant insert, delete on orvena_db3.bukti_detail4 to velmar_terima;
grant usage on sequence orvena_db3.no_register to velmar_terima;
grant execute on function orvena_db3.fsumber_terima(varchar, varchar), orvena_db3.cek_kunci(timestamp),
    orvena_db3.tolak_posting(varchar, integer), orvena_db3.fpengguna(varchar), orvena_db3.fwaktu(timestamp),
    orvena_db3.tolak_tanpa_hak_input(varchar, varchar), orvena_db3.fhak_input_layar(varchar),
    orvena_db3.fhak_menu(varchar, varchar) to velmar_terima;
grant select on orvena_db3.bukti4_ambil to velmar_ledger;
grant execute on function orvena_db3.tolak_unpost_diterima(varchar) to velmar_ledger;

-- The production stages' balance guard reads the grey yarn's issue notes and the softcone items' raw-yarn codes.
grant select on orvena_db3.bon_barang_total, krdl02.bon_barang, orvena_db3.vitem_bon_grey
    to velmar_stok_produksi;
