#pragma once

// One lot of the cotton 30s (base 14601) through every step, in February 2027 (after the demo department's
// documents), for the batch tracing tests:
//   791  01/02 07:00  lot "LOT-LB", machine 10-00101          250 kg / 200 pcs
//   794  01/02 08:00  lot "LOT-LB" to 21-10000                250 kg / 200 pcs
//   792  02/02 08:00  colour A01, batch "LB-1" (machine 21-00101) 125 kg / 100 pcs, lot "LOT-LB"
//                     colour A01, batch "LB-2" (machine 21-00102) 112.5 kg / 90 pcs, lot "LOT-LB"
//   804  02/02 09:00  "KOREKSI2" on "LB-1"                    -1.25 kg / -1 pcs
//   795  03/02 08:00  "LB-1" 122.5 kg / 98 pcs, "LB-2" 112.5 kg / 90 pcs
//   793  04/02 08:00  "LB-1" 120 kg / 96 pcs,   "LB-2" 110 kg / 88 pcs
//   796  05/02 08:00  both batches on one hand-over:           230 kg / 184 pcs
//   881  06/02 08:00  fetched from the 796 (a merge: two batches in one receipt)
//   682  07/02 08:00  60 kg / 48 pcs of the item and colour, no batch ("-"), recipe "RSP-LB"
//   688  08/02 08:00  50 kg / 40 pcs to the partner "CV. MITRA LB", no batch
//   686  09/02 08:00  10 kg / 8 pcs carrying the batch "LB-1"
//   682  10/02 08:00  5 kg / 4 pcs, no batch, not posted
// Run as the superuser.
inline const char *const kTraceFixtureSql = R"SQL(
update orvena_db3.tutup_buku set transaksi = null, buku = null;
do $$
declare
    h integer;
    v_796 varchar;
    v_hasil varchar;
begin
    insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, no_bukti)
    values ('791', '2027-02-01 07:00', '1', 'A', '312', 'WO-LB') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, no_mesin, kd_item2, rasio, qty1, qty2)
    values (h, '10.14601', '10-00000', '10-00101', 'LOT-LB', 1.25, 250, 200);
    update orvena_db3.bukti set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, no_bukti)
    values ('794', '2027-02-01 08:00', '1', 'A', '312', 'ST-LB') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_item2, rasio, qty1,
                                         qty6, qty2, qty7)
    values (h, '10.14601', '10-00000', '21-10000', 'LOT-LB', 1.25, 250, 200, 250, 200);
    update orvena_db3.bukti set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, no_bukti, jenis)
    values ('792', '2027-02-02 08:00', '1', 'A', '312', 'WO-LB', '-') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, no_mesin, kd_warna, no_batch, kd_item2,
                                         rasio, qty1, qty2)
    values (h, '21.14601', '21-00000', '21-00101', 'A01', 'LB-1', 'LOT-LB', 1.25, 125, 100),
           (h, '21.14601', '21-00000', '21-00102', 'A01', 'LB-2', 'LOT-LB', 1.25, 112.5, 90);
    update orvena_db3.bukti set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, no_resep)
    values ('804', '2027-02-02 09:00', '1', 'A', '312', 'KOREKSI2') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_warna, no_batch, kd_item2, rasio,
                                         qty4, qty5)
    values (h, '21.14601', '21-00000', 'A01', 'LB-1', 'LOT-LB', 1.25, -1.25, -1);
    update orvena_db3.bukti set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, jenis)
    values ('795', '2027-02-03 08:00', '1', 'A', '312', '-') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch, rasio,
                                         qty2, qty7)
    values (h, '21.14601', '21-00000', '22-10000', 'A01', 'LB-1', 1.25, 122.5, 98),
           (h, '21.14601', '21-00000', '22-10000', 'A01', 'LB-2', 1.25, 112.5, 90);
    update orvena_db3.bukti set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, jenis)
    values ('793', '2027-02-04 08:00', '1', 'A', '313', '-') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, no_mesin, kd_warna, no_batch, kd_item2,
                                         rasio, qty1, qty2)
    values (h, '22.14601', '22-00000', '22-00101', 'A01', 'LB-1', 'LOT-LB', 1.25, 120, 96),
           (h, '22.14601', '22-00000', '22-00101', 'A01', 'LB-2', 'LOT-LB', 1.25, 110, 88);
    update orvena_db3.bukti set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, jenis)
    values ('796', '2027-02-05 08:00', '1', 'A', '313', '-') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch, rasio,
                                         qty2, qty7)
    values (h, '22.14601', '22-00000', '22-10000', 'A01', 'LB-1', 1.25, 120, 96),
           (h, '22.14601', '22-00000', '22-10000', 'A01', 'LB-2', 1.25, 110, 88);
    update orvena_db3.bukti set ispost = '1' where ibukti = h returning no_nota into v_796;

    insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, no_bukti)
    values ('881', '2027-02-06 08:00', '0', 'E', '220', 'IN', v_796) returning ibukti into h;
    select hasil into v_hasil from orvena_db3.fambil_terima(h);
    if v_hasil <> 'OK' then
        raise exception 'fetch of % gave %', v_796, v_hasil;
    end if;
    update orvena_db3.bukti4 set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status)
    values ('682', '2027-02-07 08:00', '0', 'E', '220', 'OUT') returning ibukti into h;
    insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, no_batch, kd_sub_lokasi, kd_sub_lokasi2,
                                          no_bukti, status, rasio, qty3, qty8)
    values (h, '30.14601', 'A01', '-', '30-10000', '30-00000', 'RSP-LB', 'LUSI', 1.25, 60, 48);
    update orvena_db3.bukti4 set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, ttd4)
    values ('688', '2027-02-08 08:00', '0', 'E', '220', 'OUT', 'CV. MITRA LB') returning ibukti into h;
    insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, no_batch, kd_sub_lokasi, kd_sub_lokasi2,
                                          no_bukti, status, rasio, qty3, qty8, qty9, qty10)
    values (h, '30.14601', 'A01', '-', '30-10000', '30-00000', 'RSP-MITRA', 'PAKAN', 1.25, 50, 40, 50, 40);
    update orvena_db3.bukti4 set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, no_resep)
    values ('686', '2027-02-09 08:00', '0', 'E', '220', 'OUT', 'KOREKSI') returning ibukti into h;
    insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, no_batch, kd_sub_lokasi, kd_sub_lokasi2,
                                          status, rasio, qty3, qty8)
    values (h, '30.14601', 'A01', 'LB-1', '30-10000', '30-00000', 'LAINNYA', 1.25, 10, 8);
    update orvena_db3.bukti4 set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status)
    values ('682', '2027-02-10 08:00', '0', 'E', '220', 'OUT') returning ibukti into h;
    insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, no_batch, kd_sub_lokasi, kd_sub_lokasi2,
                                          no_bukti, status, rasio, qty3, qty8)
    values (h, '30.14601', 'A01', '-', '30-10000', '30-00000', 'RSP-LB', 'LUSI', 1.25, 5, 4);
end
$$;
)SQL";
