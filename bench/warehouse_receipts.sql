-- Timed scenarios of the warehouse receipt screens at document date p_tgl (see README.md): what the screens
-- send for opening the item list, a month's browse refresh, the fetch of a 50-line hand-over and the save and
-- posting of a 20-line receipt. The writing scenarios run in sub-transactions that are rolled back, so the
-- generated data stays as it was. Median of ten runs after a warm-up run, in milliseconds.

create or replace function bench.penerimaan(p_tgl date)
    returns table (skenario text, ms numeric, hasil text)
    language plpgsql
as $$
declare
    v_awal   date := date_trunc('month', p_tgl)::date;
    v_item   text[] := '{}';
    v_item_l text[] := '{}';
    v_ambil  numeric[] := '{}';
    v_simpan numeric[] := '{}';
    v_hasil_ambil  text;
    v_hasil_simpan text;
    v_nota   text;
    v_h      integer;
    v_t      timestamptz;
begin
    skenario := 'receipt item list, stage 30 (vitem_30_kel)';
    select u.ms, u.hasil into ms, hasil from bench.ukur(
        'select a.* from orvena_db3.vitem_30_kel a where a.kd_jns_item = ''30'' order by a.kd_sub_kel, a.nama_item') u;
    return next;

    skenario := 'receipt browse refresh, 881, one month (vpenerimaanhasilcelupfrm4)';
    select u.ms, u.hasil into ms, hasil from bench.ukur(format(
        'select * from orvena_db3.vpenerimaanhasilcelupfrm4 where tanggal >= %L::timestamp '
        'and tanggal <= %L::timestamp + interval ''1 day'' - interval ''1 second'' and kd_transaksi = ''881''',
        v_awal, p_tgl)) u;
    return next;
    select count(*)::text into hasil from orvena_db3.vpenerimaanhasilcelupfrm4
    where tanggal >= v_awal and tanggal < p_tgl + 1 and kd_transaksi = '881';
    skenario := '  rows of that month';
    ms := null;
    return next;

    begin
        -- A posted hand-over of 50 dried yarns, their warehouse items booked under themselves.
        select array_agg(kd_item order by kd_item) into v_item
        from (select kd_item from orvena_db3.item where kd_jns_item = '22' order by kd_item limit 50) i;
        insert into orvena_db3.konversi_kel_benang (kd_item30, kd_item_benang)
        select '30.' || substr(k, 4), '30.' || substr(k, 4) from unnest(v_item) k
        on conflict (kd_item30) do nothing;
        -- The dried yarn it hands over, brought into the drying stock by a correction first: a hand-over
        -- cannot take what the stock does not hold.
        insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, status, jenis, no_resep)
        values ('807', p_tgl + time '11:00', '1', 'A', '313', 'KOREKSI', '-', 'KOREKSI2') returning ibukti into v_h;
        insert into orvena_db3.bukti_detail (ibukti, kd_item, keterangan, rasio, kd_satuan, no_batch, kd_warna,
                                             kd_sub_lokasi, qty4, qty5)
        select v_h, i.kd_item, i.nama_item, i.rasio, i.kd_satuan, 'BENCH', null, '22-00000', 12 * i.rasio, 12
        from orvena_db3.item i where i.kd_item = any (v_item);
        update orvena_db3.bukti set ispost = '1' where ibukti = v_h;
        insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, status, jenis)
        values ('796', p_tgl + time '12:00', '1', 'A', '313', 'MUTASI', '-') returning ibukti into v_h;
        insert into orvena_db3.bukti_detail (ibukti, kd_item, keterangan, rasio, kd_satuan, no_batch, kd_warna,
                                             kd_sub_lokasi, kd_sub_lokasi2, qty1, qty6, qty2, qty7)
        select v_h, i.kd_item, i.nama_item, i.rasio, i.kd_satuan, 'BENCH', null, '22-00000', '22-10000', 0, 0,
               12 * i.rasio, 12
        from orvena_db3.item i where i.kd_item = any (v_item);
        update orvena_db3.bukti set ispost = '1' where ibukti = v_h returning no_nota into v_nota;

        -- The fetch of the hand-over into a new receipt, as "&Ambil Data" sends it.
        for i in 0 .. 10 loop
            begin
                insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, ispost, no_bukti)
                values ('881', p_tgl + time '16:00', '0', 'E', '220', 'IN', '0', v_nota) returning ibukti into v_h;
                v_t := clock_timestamp();
                select f.hasil || ' ' || f.baris into v_hasil_ambil from orvena_db3.fambil_terima(v_h) f;
                if i > 0 then
                    v_ambil := v_ambil || extract(epoch from clock_timestamp() - v_t) * 1000;
                end if;
                raise exception 'bench_rollback';
            exception when raise_exception then
                if sqlerrm <> 'bench_rollback' then
                    raise;
                end if;
            end;
        end loop;

        -- A receipt of 20 typed lines stored line by line, numbered by a later save and posted, as the
        -- screen sends it (one statement per save).
        select array_agg(kd_item order by kd_item) into v_item_l
        from (select kd_item from orvena_db3.item where kd_jns_item = '30' order by kd_item limit 20) i;
        for i in 0 .. 10 loop
            begin
                v_t := clock_timestamp();
                insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, ispost, no_bukti)
                values ('882', p_tgl + time '10:00', '0', 'E', '220', 'IN', '0', 'BPB-BENCH') returning ibukti into v_h;
                for j in 1 .. 20 loop
                    insert into orvena_db3.bukti_detail4 (ibukti, kd_item, keterangan, rasio, kd_satuan, no_batch,
                                                          kd_warna, qty1, qty6, kd_sub_lokasi)
                    select v_h, i2.kd_item, i2.nama_item, i2.rasio, i2.kd_satuan, '-', 'W01', 25,
                           round(25 / nullif(i2.rasio, 0), 4), '30-00000'
                    from orvena_db3.item i2 where i2.kd_item = v_item_l[j];
                end loop;
                update orvena_db3.bukti4 set no_nota = orvena_db3.fno_urut('882', '-', p_tgl + time '10:00')
                where ibukti = v_h;
                update orvena_db3.bukti4 set ispost = '1' where ibukti = v_h;
                if i > 0 then
                    v_simpan := v_simpan || extract(epoch from clock_timestamp() - v_t) * 1000;
                end if;
                select count(*) || ' ledger rows' into v_hasil_simpan from orvena_db3.kartu_stok where ibukti = v_h;
                raise exception 'bench_rollback';
            exception when raise_exception then
                if sqlerrm <> 'bench_rollback' then
                    raise;
                end if;
            end;
        end loop;
        raise exception 'bench_rollback';
    exception when raise_exception then
        if sqlerrm <> 'bench_rollback' then
            raise;
        end if;
    end;

    skenario := 'receipt fetch of a 50-line hand-over (fambil_terima)';
    select round(percentile_cont(0.5) within group (order by w)::numeric, 2) into ms from unnest(v_ambil) w;
    hasil := v_hasil_ambil;
    return next;
    skenario := 'receipt of 20 lines: header, lines, numbering, posting';
    select round(percentile_cont(0.5) within group (order by w)::numeric, 2) into ms from unnest(v_simpan) w;
    hasil := v_hasil_simpan;
    return next;
end
$$;
