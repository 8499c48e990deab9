-- Cone-winding documents of the cone-winding department not yet received by the warehouse: a posted one
-- for the warehouse (886 fetches it), one still unposted and one posted for another destination (neither
-- can be fetched).
insert into orvena_db4.kelos (no_reg, no_nota, kd_transaksi, ispost, keterangan, tgl) values
    (2, '861-DEMO-0002', '861', '1', 'GUDANG WARNA', current_date - 1),
    (3, '861-DEMO-0003', '861', '0', 'GUDANG WARNA', current_date),
    (4, '861-DEMO-0004', '861', '1', 'PERSIAPAN', current_date - 1);
insert into orvena_db4.kelos_detail (no_reg, kd_konstruksi, kd_warna, kg) values
    (2, '30.14601', 'A01', 50),
    (2, '30.14603', 'C03', 37.5),
    (3, '30.14602', 'B02', 25),
    (4, '30.14601', 'A01', 12.5);
