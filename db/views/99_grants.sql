-- Privileges, applied after every (re)definition of routines and views.
--   velmar_operator: reads everything the client reads; writes documents, master data, unpost requests,
--     the banner, the lock row and the year balances; takes register numbers; calls the client's routines.
--     No DDL (no CREATE on any schema), no change of rights tables, no write to the ledger, its summary,
--     the counters or report rows except through the routines.
--   velmar_admin: in addition, the rights tables and the account function.
--   velmar_ledger: what the unposting routine needs.

revoke all on all tables in schema orvena_db1, orvena_db2, orvena_db3, orvena_db4, krdl02, krdl99, rekena
    from public;
revoke all on all sequences in schema orvena_db1, orvena_db2, orvena_db3, orvena_db4, krdl02, krdl99, rekena
    from public;
revoke all on all functions in schema orvena_db1, orvena_db2, orvena_db3, orvena_db4, krdl02, krdl99, rekena
    from public;
revoke create on schema public, orvena_db1, orvena_db2, orvena_db3, orvena_db4, krdl02, krdl99, rekena
    from public;

grant usage on schema orvena_db3 to velmar_ledger;
grant select on all tables in schema orvena_db1, orvena_db2, orvena_db3, orvena_db4, krdl02, krdl99, rekena
    to velmar_operator;
-- Report rows are read through their per-session views only.
revoke select on orvena_db3.temp_lookup_gw_isi, orvena_db3.sesi_laporan from velmar_operator;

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

-- Period control and the application rows.
grant insert, update on orvena_db3.permintaan_unpost to velmar_operator;
grant insert on orvena_db3.daftar_unpost to velmar_operator;
grant update on orvena_db3.tutup_buku, orvena_db3.myinfo to velmar_operator;
grant insert, delete on orvena_db3.item_saldo_dyeing, orvena_db3.item_saldo_gw to velmar_operator;
grant insert on orvena_db3.proses_awal_tahun to velmar_operator;

-- Routines the client calls, and the helpers that run with the caller's rights.
grant execute on function orvena_db3.fno_urut(varchar, varchar, timestamp), orvena_db3.fno_urut2(varchar, varchar, timestamp),
    orvena_db3.fsaldo(date, varchar), orvena_db3.fstok(varchar, varchar, date), orvena_db3.fsesi_aktif(),
    orvena_db3.cek_kunci(timestamp), orvena_db3.tolak_posting(varchar, integer) to velmar_operator;
grant execute on procedure orvena_db3.unpost(varchar), orvena_db3.proc_update_po(varchar),
    orvena_db3.proc_temp_lookup_gw(date, date) to velmar_operator;

-- Administrators.
grant insert, update, delete on orvena_db3.menu_tipe, orvena_db3.menu_tipe_detail, orvena_db3.vuser,
    orvena_db3.vuser_menu to velmar_admin;
grant execute on function orvena_db3.buat_user(varchar) to velmar_admin;

-- The unposting routine's owner.
grant select, update on orvena_db3.bukti, orvena_db3.bukti_mkl, orvena_db3.bukti4, orvena_db3.bukti2,
    orvena_db3.bukti_2017 to velmar_ledger;
grant select on orvena_db3.tutup_buku to velmar_ledger;
grant execute on function orvena_db3.cek_kunci(timestamp), orvena_db3.tolak_posting(varchar, integer)
    to velmar_ledger;
grant execute on procedure orvena_db3.proc_update_po(varchar) to velmar_ledger;
