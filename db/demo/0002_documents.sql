-- Four weeks of posted documents along the whole path, dated relative to today: every three days each
-- yarn is wound (791), handed to dyeing (794), dyed (792), handed to drying (795), dried (793), handed to
-- the coloured-yarn warehouse (796), received there (881) and issued (682); besides, corrections of both
-- conventions (799, 804, 807), toll dyeing (797/798), further warehouse receipts and issues (882, 886, 681,
-- 688), a few jet-dyeing documents, one unposted document of today and one pending unpost request.
-- Every captured stock figure on a line is the stock of that moment.
set client_min_messages = warning;

-- Stock of an item at a place up to the end of a day, optionally of one colour and batch.
create function pg_temp.stok(p_item varchar, p_tempat varchar, p_warna varchar, p_batch varchar, p_tgl date,
                             out kg numeric, out pcs numeric)
    language sql
as $$
    select coalesce(sum(qty_in - qty_out), 0), coalesce(sum(qty_in2 - qty_out2), 0)
    from orvena_db3.gd_stok
    where kd_item = p_item and kd_sub_lokasi = p_tempat and (p_warna is null or kd_warna = p_warna)
      and (p_batch is null or no_batch = p_batch) and tgl < p_tgl + 1
$$;

-- A new unposted header of a document family with the transaction type's signatories.
create function pg_temp.kepala(p_tabel varchar, p_kode varchar, p_tgl timestamp, p_no_bukti varchar,
                               p_div varchar, p_status varchar, p_shift varchar, p_grup varchar)
    returns integer
    language plpgsql
as $$
declare
    v_ibukti integer;
begin
    execute format('insert into orvena_db3.%I (kd_transaksi, tgl, no_bukti, kd_div, status, shift, grup, ttd1, ttd2,'
                   ' ttd3, ttd4, keterangan)'
                   ' select $1, $2, $3, $4, $5, $6, $7, t.ttd1, t.ttd2, t.ttd3, t.ttd4, $8'
                   ' from orvena_db3.transaksi t where t.kd_transaksi = $1 returning ibukti', p_tabel)
        into v_ibukti
        using p_kode, p_tgl, p_no_bukti, p_div, p_status, p_shift, p_grup, 'Data contoh ' || p_kode;
    return v_ibukti;
end
$$;

-- Posts a header as the document screens do: number and posted flag in one save, then the work order's
-- realisation for the screens that run it.
create function pg_temp.posting(p_tabel varchar, p_ibukti integer)
    returns varchar
    language plpgsql
as $$
declare
    v_no_nota  varchar;
    v_no_bukti varchar;
    v_kode     varchar;
begin
    execute format('update orvena_db3.%I set ispost = ''1'', no_nota = orvena_db3.%I(kd_transaksi, ''-'', tgl)'
                   ' where ibukti = $1 returning no_nota, no_bukti, kd_transaksi',
                   p_tabel, case when p_tabel = 'bukti2' then 'fno_urut2' else 'fno_urut' end)
        into v_no_nota, v_no_bukti, v_kode
        using p_ibukti;
    if v_kode in ('791', '792', '793') or left(v_kode, 1) = '6' then
        call orvena_db3.proc_update_po(v_no_bukti);
    end if;
    return v_no_nota;
end
$$;

do $$
declare
    c        integer;
    d        date;
    y        record;
    h        integer;
    v_batch  varchar;
    v_nota   varchar;
    v_kg     numeric;
    v_pcs    numeric;
    v_wo     varchar;
    v_nomor  integer := 0;
begin
    for c in 0..7 loop
        d := current_date - 27 + 3 * c;
        v_wo := 'WO-' || to_char(d, 'YYMMDD');
        v_batch := to_char(d + 1, 'DD/MM/YY');
        for y in select * from (values (1, '14601', 'A01'), (2, '14602', case when c % 2 = 0 then 'B02' else 'D04' end),
                                       (3, '14603', 'C03')) as t(n, base, warna) loop
            -- 791: 200 springs wound, 250 kg net (4 crates of 1.8 kg, springs of 0.05 kg)
            h := pg_temp.kepala('bukti', '791', d + time '07:00', v_wo, '311', 'IN', '1', 'A');
            update orvena_db3.bukti set qty_resep = 1.8 where ibukti = h;
            select coalesce((select sum(b.qty) from krdl02.vvbon_barang_nbb b
                              join orvena_db3.konversi_item_pgd k on k.kd_item2 = b.kd_barang
                              where k.kd_item1 = '10.' || y.base and b.tgl < d + 1), 0)
                   - coalesce((select sum(x.qty_in - x.qty_out) from orvena_db3.vkartu_stok_p1 x
                               where x.kd_item = '10.' || y.base and x.kd_transaksi = '791'), 0)
                   + coalesce((select sum(x.qty_in - x.qty_out) from orvena_db3.vkartu_stok_p1 x
                               where x.kd_item = '10.' || y.base and x.kd_transaksi = '799'
                                 and x.jns_lokasi = 'PROSES'), 0)
            into v_kg;
            insert into orvena_db3.bukti_detail (ibukti, no_mesin, qty3, qty4, kd_item, keterangan, qty7, qty8, qty5,
                                                 qty6, rasio, qty2, qty1, opr_insert, kd_item2, kd_sub_lokasi, kd_satuan)
            select h, m.kd_sub_lokasi, m.jml, m.kps, i.kd_item, i.nama_item, v_kg, round(v_kg / i.rasio2, 4), 4,
                   267.2, i.rasio, 200, 250, 'OPERATOR ' || chr(64 + y.n), 'LOT-' || y.base || '-' || c, '10-00000',
                   i.kd_satuan
            from orvena_db3.item i, orvena_db3.sub_lokasi m
            where i.kd_item = '10.' || y.base and m.kd_sub_lokasi = '10-0010' || y.n;
            perform pg_temp.posting('bukti', h);

            -- 794: 160 springs (200 kg) to the dyeing process place
            h := pg_temp.kepala('bukti', '794', d + time '10:00', 'ST-' || to_char(d, 'YYMMDD'), '311', 'MUTASI',
                                '1', 'A');
            select s.kg, s.pcs into v_kg, v_pcs from pg_temp.stok('10.' || y.base, '10-00000', null, null, d) s;
            insert into orvena_db3.bukti_detail (ibukti, kd_item, keterangan, kd_sub_lokasi, qty1, qty6,
                                                 kd_sub_lokasi2, qty7, qty2, rasio, kd_item2, kd_satuan)
            select h, i.kd_item, i.nama_item, '10-00000', v_kg, v_pcs, '21-10000', 160, 200, i.rasio2,
                   'LOT-' || y.base || '-' || c, i.kd_satuan
            from orvena_db3.item i where i.kd_item = '10.' || y.base;
            perform pg_temp.posting('bukti', h);

            -- 792: 150 cones dyed, 187.5 kg, in the cycle's colour and a batch of the day
            h := pg_temp.kepala('bukti', '792', (d + 1) + time '08:00', v_wo, '312', 'IN', '2', 'B');
            update orvena_db3.bukti set jenis = '-' where ibukti = h;
            select s.kg, s.pcs into v_kg, v_pcs from pg_temp.stok('10.' || y.base, '21-10000', null, null, d + 1) s;
            insert into orvena_db3.bukti_detail (ibukti, no_mesin, qty3, qty4, kd_item, keterangan, qty8, qty7, rasio,
                                                 kd_warna, no_batch, qty2, qty1, kd_item2, kd_sub_lokasi, kd_satuan)
            select h, m.kd_sub_lokasi, m.jml, m.kps, i.kd_item, i.nama_item, v_pcs, v_kg, i.rasio, y.warna, v_batch,
                   150, 187.5, 'LOT-' || y.base || '-' || c, '21-00000', i.kd_satuan
            from orvena_db3.item i, orvena_db3.sub_lokasi m
            where i.kd_item = '21.' || y.base and m.kd_sub_lokasi = '21-0010' || y.n;
            perform pg_temp.posting('bukti', h);

            -- 795: 140 cones of the batch to drying, at the batch's own kilograms per cone
            h := pg_temp.kepala('bukti', '795', (d + 1) + time '14:00', 'ST-' || to_char(d + 1, 'YYMMDD'), '310',
                                'MUTASI', '2', 'B');
            update orvena_db3.bukti set jenis = '-' where ibukti = h;
            select s.kg, s.pcs into v_kg, v_pcs from pg_temp.stok('21.' || y.base, '21-00000', y.warna, v_batch, d + 1) s;
            insert into orvena_db3.bukti_detail (ibukti, kd_item, keterangan, rasio, kd_warna, no_batch, kd_sub_lokasi,
                                                 qty1, qty6, kd_sub_lokasi2, qty7, qty2, kd_satuan)
            select h, i.kd_item, i.nama_item, i.rasio, y.warna, v_batch, '21-00000', v_kg, v_pcs, '22-10000', 140,
                   round(v_kg / v_pcs * 140, 4), i.kd_satuan
            from orvena_db3.item i where i.kd_item = '21.' || y.base;
            perform pg_temp.posting('bukti', h);

            -- 793: 130 cones dried, 162.5 kg
            h := pg_temp.kepala('bukti', '793', (d + 2) + time '08:00', v_wo, '313', 'IN', '1', 'C');
            update orvena_db3.bukti set jenis = '-' where ibukti = h;
            select s.kg, s.pcs into v_kg, v_pcs from pg_temp.stok('21.' || y.base, '22-10000', y.warna, v_batch, d + 2) s;
            insert into orvena_db3.bukti_detail (ibukti, no_mesin, qty3, qty4, kd_item, keterangan, rasio, kd_warna,
                                                 no_batch, qty8, qty7, qty2, qty1, kd_item2, kd_sub_lokasi, kd_satuan)
            select h, m.kd_sub_lokasi, m.jml, m.kps, i.kd_item, i.nama_item, i.rasio, y.warna, v_batch, v_pcs, v_kg,
                   130, 162.5, 'LOT-' || y.base || '-' || c, '22-00000', i.kd_satuan
            from orvena_db3.item i, orvena_db3.sub_lokasi m
            where i.kd_item = '22.' || y.base and m.kd_sub_lokasi = '22-0010' || y.n;
            perform pg_temp.posting('bukti', h);

            -- 796: 120 cones to the coloured-yarn warehouse
            h := pg_temp.kepala('bukti', '796', (d + 2) + time '14:00', 'ST-' || to_char(d + 2, 'YYMMDD'), '313',
                                'MUTASI', '1', 'C');
            update orvena_db3.bukti set jenis = '-' where ibukti = h;
            select s.kg, s.pcs into v_kg, v_pcs from pg_temp.stok('22.' || y.base, '22-00000', y.warna, v_batch, d + 2) s;
            insert into orvena_db3.bukti_detail (ibukti, kd_item, keterangan, rasio, kd_warna, no_batch, kd_sub_lokasi,
                                                 qty1, qty6, kd_sub_lokasi2, qty7, qty2, kd_satuan)
            select h, i.kd_item, i.nama_item, i.rasio, y.warna, v_batch, '22-00000', v_kg, v_pcs, '22-10000', 120,
                   round(v_kg / v_pcs * 120, 4), i.kd_satuan
            from orvena_db3.item i where i.kd_item = '22.' || y.base;
            v_nota := pg_temp.posting('bukti', h);

            -- 881: the warehouse receives the hand-over, 120 cones at the item's 1.25 kg
            if d + 2 <= current_date then
                h := pg_temp.kepala('bukti4', '881', (d + 2) + time '16:00', v_nota, '220', 'IN', '0', 'E');
                update orvena_db3.bukti4 set keterangan = v_nota where ibukti = h;
                insert into orvena_db3.bukti_detail4 (ibukti, kd_item, keterangan, rasio, kd_satuan, no_batch, kd_warna,
                                                      no_bukti, qty6, qty1, kd_sub_lokasi)
                select h, k.kd_item_benang, k.nama_item, k.rasio, i.kd_satuan, v_batch, y.warna, k.kd_item30, 120,
                       120 * k.rasio, '30-00000'
                from orvena_db3.vkonversi_item_benang30 k
                join orvena_db3.item i on i.kd_item = k.kd_item_benang
                where k.kd_item = '30.' || y.base;
                perform pg_temp.posting('bukti4', h);
            end if;

            -- 682: 50 cones to weaving the next day
            if d + 3 <= current_date then
                h := pg_temp.kepala('bukti4', '682', (d + 3) + time '09:00', 'SPB-' || to_char(d + 3, 'YYMMDD'), '220',
                                    'OUT', '0', 'E');
                select s.kg, s.pcs into v_kg, v_pcs
                from pg_temp.stok('30.' || y.base, '30-00000', y.warna, null, d + 3) s;
                insert into orvena_db3.bukti_detail4 (ibukti, kd_item, keterangan, rasio, kd_warna, kd_sub_lokasi2,
                                                      qty1, qty6, qty8, qty3, status, no_bukti, kd_sub_lokasi, no_batch,
                                                      kd_satuan)
                select h, i.kd_item, i.nama_item, i.rasio, y.warna, '30-00000', v_kg, v_pcs, 50, 50 * i.rasio,
                       case when y.n = 2 then 'PAKAN' else 'LUSI' end, 'RSP-0002', '30-10000', '-', i.kd_satuan
                from orvena_db3.item i where i.kd_item = '30.' || y.base;
                perform pg_temp.posting('bukti4', h);
            end if;
        end loop;

        -- Corrections of both conventions, dated the cycle's third day.
        if c = 2 then
            -- softcone results of 14601 found 4 springs over (new convention)
            h := pg_temp.kepala('bukti', '799', (d + 2) + time '11:00', 'KRK-' || c, '311', 'KOREKSI_IO', '1', 'A');
            update orvena_db3.bukti set no_resep = 'KOREKSI2_IN', qty_resep = 0 where ibukti = h;
            select s.kg, s.pcs into v_kg, v_pcs from pg_temp.stok('10.14601', '10-00000', null, null, d + 2) s;
            insert into orvena_db3.bukti_detail (ibukti, kd_item, keterangan, kd_sub_lokasi, qty1, qty6, qty4, qty5,
                                                 rasio, qty2, qty7, kd_item2)
            select h, i.kd_item, i.nama_item, '10-00000', v_kg, v_pcs, 5, 4, i.rasio2, v_kg + 5, v_pcs + 4, 'LOT-K1'
            from orvena_db3.item i where i.kd_item = '10.14601';
            perform pg_temp.posting('bukti', h);
        elsif c = 3 then
            -- softcone results of 14602 found 2 springs short (older signed convention)
            h := pg_temp.kepala('bukti', '799', (d + 2) + time '11:00', 'KRK-' || c, '311', 'KOREKSI_IO', '1', 'A');
            update orvena_db3.bukti set no_resep = 'KOREKSI2', qty_resep = 0 where ibukti = h;
            select s.kg, s.pcs into v_kg, v_pcs from pg_temp.stok('10.14602', '10-00000', null, null, d + 2) s;
            insert into orvena_db3.bukti_detail (ibukti, kd_item, keterangan, kd_sub_lokasi, qty1, qty6, qty4, qty5,
                                                 rasio, qty2, qty7, kd_item2)
            select h, i.kd_item, i.nama_item, '10-00000', v_kg, v_pcs, -2.5, -2, i.rasio2, v_kg - 2.5, v_pcs - 2,
                   'LOT-K2'
            from orvena_db3.item i where i.kd_item = '10.14602';
            perform pg_temp.posting('bukti', h);
        elsif c = 4 then
            -- grey yarn of 14603 in process found 50 kg over (in-process mode, bales of 181.44 kg)
            h := pg_temp.kepala('bukti', '799', (d + 2) + time '11:00', 'KRK-' || c, '311', 'KOREKSI_IO', '1', 'A');
            update orvena_db3.bukti set no_resep = 'KOREKSI1_IN', qty_resep = 0 where ibukti = h;
            insert into orvena_db3.bukti_detail (ibukti, kd_item, keterangan, kd_sub_lokasi, qty1, qty6, qty4, qty5,
                                                 rasio, qty2, qty7, kd_item2)
            select h, i.kd_item, i.nama_item, '10-00000', 0, 0, 50, round(50 / 181.44, 4), 181.44, 50,
                   round(50 / 181.44, 4), 'LOT-K3'
            from orvena_db3.item i where i.kd_item = '10.14603';
            perform pg_temp.posting('bukti', h);
            -- five more cones of 14603 ready for dyeing (signed KOREKSI1 onto the process place)
            h := pg_temp.kepala('bukti', '804', (d + 2) + time '11:30', 'KRK-' || c, '313', 'KOREKSI', '2', 'B');
            update orvena_db3.bukti set no_resep = 'KOREKSI1' where ibukti = h;
            insert into orvena_db3.bukti_detail (ibukti, kd_item, keterangan, rasio, kd_warna, no_batch, kd_sub_lokasi,
                                                 qty1, qty6, qty4, qty5, qty2, qty7, kd_item2)
            select h, i.kd_item, i.nama_item, i.rasio, null, null, '21-10000', 0, 0, 6.25, 5, 6.25, 5, 'LOT-K4'
            from orvena_db3.item i where i.kd_item = '21.14603';
            perform pg_temp.posting('bukti', h);
        elsif c = 5 then
            -- two dyed cones of 14601 damaged (signed KOREKSI2 on the batch), one dried cone of 14602 likewise
            h := pg_temp.kepala('bukti', '804', (d + 2) + time '11:30', 'KRK-' || c, '313', 'KOREKSI', '2', 'B');
            update orvena_db3.bukti set no_resep = 'KOREKSI2' where ibukti = h;
            select s.kg, s.pcs into v_kg, v_pcs
            from pg_temp.stok('21.14601', '21-00000', 'A01', v_batch, d + 2) s;
            insert into orvena_db3.bukti_detail (ibukti, kd_item, keterangan, rasio, kd_warna, no_batch, kd_sub_lokasi,
                                                 qty1, qty6, qty4, qty5, qty2, qty7, kd_item2)
            select h, i.kd_item, i.nama_item, i.rasio, 'A01', v_batch, '21-00000', v_kg, v_pcs, -2.5, -2, v_kg - 2.5,
                   v_pcs - 2, 'LOT-K5'
            from orvena_db3.item i where i.kd_item = '21.14601';
            perform pg_temp.posting('bukti', h);
            h := pg_temp.kepala('bukti', '807', (d + 2) + time '15:00', 'KRK-' || c, '313', 'KOREKSI', '1', 'C');
            update orvena_db3.bukti set no_resep = 'KOREKSI2' where ibukti = h;
            select s.kg, s.pcs into v_kg, v_pcs
            from pg_temp.stok('22.14602', '22-00000', 'D04', v_batch, d + 2) s;
            insert into orvena_db3.bukti_detail (ibukti, kd_item, keterangan, rasio, kd_warna, no_batch, kd_sub_lokasi,
                                                 qty1, qty6, qty4, qty5, qty2, qty7, kd_item2)
            select h, i.kd_item, i.nama_item, i.rasio, 'D04', v_batch, '22-00000', v_kg, v_pcs, -1.25, -1,
                   v_kg - 1.25, v_pcs - 1, 'LOT-K6'
            from orvena_db3.item i where i.kd_item = '22.14602';
            perform pg_temp.posting('bukti', h);
        end if;
    end loop;

    -- Toll dyeing: 10 dyed cones sent out for drying, returned dried.
    h := pg_temp.kepala('bukti_mkl', '797', (current_date - 9) + time '09:00', 'SJ-MKL-01', '310', 'MUTASI', '1', 'A');
    update orvena_db3.bukti_mkl set jenis = 'CELUP + PENGERING' where ibukti = h;
    insert into orvena_db3.bukti_detail_mkl (ibukti, kd_item, keterangan, rasio, kd_warna, kd_sub_lokasi, qty1, qty6,
                                             kd_sub_lokasi2, qty7, qty2, kd_satuan)
    select h, i.kd_item, i.nama_item, i.rasio, 'A01', '21-20000', 0, 0, '40-10000', 10, 12.5, i.kd_satuan
    from orvena_db3.item i where i.kd_item = '21.14601';
    perform pg_temp.posting('bukti_mkl', h);
    h := pg_temp.kepala('bukti_mkl', '798', (current_date - 4) + time '09:00', 'SJ-MKL-01', '310', 'MUTASI', '1', 'A');
    update orvena_db3.bukti_mkl set jenis = 'CELUP + PENGERING' where ibukti = h;
    insert into orvena_db3.bukti_detail_mkl (ibukti, kd_item, keterangan, rasio, kd_warna, kd_sub_lokasi, qty1, qty6,
                                             kd_sub_lokasi2, qty7, qty2, kd_satuan)
    select h, i.kd_item, i.nama_item, i.rasio, 'A01', '40-10000', 0, 0, '22-00000', 10, 12.5, i.kd_satuan
    from orvena_db3.item i where i.kd_item = '22.14601';
    perform pg_temp.posting('bukti_mkl', h);

    -- Warehouse: grey-yarn receipt, cone-winding service receipt, an issue to preparation and one to a partner.
    h := pg_temp.kepala('bukti4', '882', (current_date - 7) + time '10:00', 'BPB-0001', '220', 'IN', '0', 'E');
    insert into orvena_db3.bukti_detail4 (ibukti, kd_item, keterangan, rasio, kd_satuan, no_batch, kd_warna, qty1, qty6,
                                          kd_sub_lokasi)
    select h, i.kd_item, i.nama_item, i.rasio, i.kd_satuan, '-', 'D04', 40, 32, '30-00001'
    from orvena_db3.item i where i.kd_item = '30.14602';
    perform pg_temp.posting('bukti4', h);

    h := pg_temp.kepala('bukti4', '886', (current_date - 3) + time '10:00', '861-DEMO-0001', '220', 'IN', '0', 'E');
    update orvena_db3.bukti4 set keterangan = '861-DEMO-0001' where ibukti = h;
    insert into orvena_db3.bukti_detail4 (ibukti, kd_item, keterangan, rasio, kd_satuan, no_batch, kd_warna, no_bukti,
                                          qty1, qty6, kd_sub_lokasi)
    select h, k.kd_item_benang, k.nama_item, k.rasio, 'PC', '-', d.kd_warna, d.kd_konstruksi, d.kg, d.kg / k.rasio,
           '30-00000'
    from orvena_db4.kelos_detail d
    join orvena_db3.vkonversi_item_benang30 k on k.kd_item = d.kd_konstruksi
    where d.no_reg = 1;
    perform pg_temp.posting('bukti4', h);

    h := pg_temp.kepala('bukti4', '681', (current_date - 2) + time '09:00', 'SPB-PRS-01', '220', 'OUT', '0', 'E');
    update orvena_db3.bukti4 set no_resep = 'KELUAR PROSES' where ibukti = h;
    select s.kg, s.pcs into v_kg, v_pcs from pg_temp.stok('30.14603', '30-00000', 'C03', null, current_date - 2) s;
    insert into orvena_db3.bukti_detail4 (ibukti, kd_item, keterangan, rasio, kd_warna, kd_sub_lokasi2, qty1, qty6, qty8,
                                          qty3, status, no_bukti, kd_sub_lokasi, no_batch, kd_satuan, jam1)
    select h, i.kd_item, i.nama_item, i.rasio, 'C03', '30-00000', v_kg, v_pcs, 24, 30, 'LUSI', 'RSP-0001',
           '30-10000', '-', i.kd_satuan, current_date - 2
    from orvena_db3.item i where i.kd_item = '30.14603';
    perform pg_temp.posting('bukti4', h);

    h := pg_temp.kepala('bukti4', '688', (current_date - 1) + time '09:00', 'SJ-MITRA-01', '220', 'OUT', '0', 'E');
    update orvena_db3.bukti4
    set no_resep = 'KELUAR PROSES', ttd4 = 'CV. TENUN MITRA ABADI', qty_berat = 26, qty_spring = 20
    where ibukti = h;
    select s.kg, s.pcs into v_kg, v_pcs from pg_temp.stok('30.14601', '30-00000', 'A01', null, current_date - 1) s;
    insert into orvena_db3.bukti_detail4 (ibukti, kd_item, keterangan, rasio, kd_warna, kd_sub_lokasi2, qty1, qty6, qty8,
                                          qty3, qty9, qty10, status, no_bukti, kd_sub_lokasi, no_batch, kd_satuan)
    select h, i.kd_item, i.nama_item, i.rasio, 'A01', '30-00000', v_kg, v_pcs, 20, 23.59, 23.59, 18.872, 'LAINNYA',
           'RSP-0003', '30-10000', '-', i.kd_satuan
    from orvena_db3.item i where i.kd_item = '30.14601';
    perform pg_temp.posting('bukti4', h);

    -- Jet dyeing: an order of 500 m received, 300 m dyed, 200 m sent out, corrections in and out.
    for c, v_nomor in select * from (values (10, 810), (8, 811), (6, 812), (5, 813), (4, 814)) as t(hari, kode) loop
        h := pg_temp.kepala('bukti2', v_nomor::varchar, (current_date - c) + time '09:00', 'JD-' || v_nomor, '313',
                            case v_nomor when 810 then 'IN' when 811 then 'HASIL' when 812 then 'OUT'
                                         when 813 then 'SISA ORDER' else 'STOK OPNAME' end, '1', 'A');
        update orvena_db3.bukti2
        set no_resep = case v_nomor when 810 then 'FINISHING' when 812 then 'GARMENT' end
        where ibukti = h;
        insert into orvena_db3.bukti_detail2 (ibukti, kd_konstruksi, nama_konstruksi, sub_kelompok, kd_warna, no_order,
                                              satuan, rasio, qty1, qty2, qty3, qty4, qty5, qty6, qty7, qty8, qty9, qty10)
        select h, k.kd_konstruksi, k.sub_kelompok, k.sub_kelompok,
               case when v_nomor in (811, 812) then 'A01' end, 'ORD-JD-001', k.satuan, k.rasio,
               0, case when v_nomor = 810 then 500 else 0 end,
               0, case when v_nomor = 811 then 300 else 0 end,
               0, case when v_nomor = 812 then 200 else 0 end,
               0, case when v_nomor = 813 then 10 else 0 end,
               0, case when v_nomor = 814 then 5 else 0 end
        from orvena_db3.konstruksi_jetdyeing k where k.kd_konstruksi = '230';
        perform pg_temp.posting('bukti2', h);
    end loop;

    -- Today's softcone result, not yet posted.
    h := pg_temp.kepala('bukti', '791', current_date + time '07:00', 'WO-' || to_char(current_date, 'YYMMDD'), '311',
                        'IN', '1', 'A');
    update orvena_db3.bukti set qty_resep = 1.8 where ibukti = h;
    insert into orvena_db3.bukti_detail (ibukti, no_mesin, qty3, qty4, kd_item, keterangan, qty7, qty8, qty5, qty6,
                                         rasio, qty2, qty1, opr_insert, kd_item2, kd_sub_lokasi, kd_satuan)
    select h, '10-00101', 60, 6, i.kd_item, i.nama_item, 0, 0, 2, 138.6, i.rasio, 100, 125, 'OPERATOR A', 'LOT-BARU',
           '10-00000', i.kd_satuan
    from orvena_db3.item i where i.kd_item = '10.14601';
end
$$;

-- A request to unpost the latest dyeing correction, filed and not yet released. (Every dyeing result of
-- the demo went on to drying, so releasing a request for one is refused until its hand-over is unposted.)
insert into orvena_db3.permintaan_unpost (no_nota, alasan, opr_insert, jenis)
select max(no_nota), 'Salah input jumlah koreksi, mohon di-unpost', 'operator', 'CELUP'
from orvena_db3.bukti where kd_transaksi = '804' and ispost = '1';
