-- Timed scenarios over the generated data (see README.md). Each query runs ten times after a warm-up run,
-- planned anew every time as the client sends it; the median is reported.

-- Median milliseconds of running p_sql p_ulang times, and the first row of its result as text.
create or replace function bench.ukur(p_sql text, p_ulang integer default 10, out ms numeric, out hasil text)
    language plpgsql
as $$
declare
    v_mulai timestamptz;
    v_waktu numeric[] := '{}';
begin
    execute 'select row(t.*)::text from (' || p_sql || ') t limit 1' into hasil;
    for i in 1 .. p_ulang loop
        v_mulai := clock_timestamp();
        execute 'select sum(length(t::text)) from (' || p_sql || ') t';
        v_waktu := v_waktu || extract(epoch from clock_timestamp() - v_mulai) * 1000;
    end loop;
    select round(percentile_cont(0.5) within group (order by w)::numeric, 2) into ms from unnest(v_waktu) w;
end
$$;

-- The scenarios at document date p_tgl.
create or replace function bench.jalankan(p_tgl date)
    returns table (skenario text, ms numeric, hasil text)
    language plpgsql
as $$
declare
    v_item  constant text := '30.20001';
    v_tempat constant text := '30-00000';
    v_tgl   text := quote_literal(p_tgl);
    -- The day of a list, and the latest hand-over to the warehouse and drying result up to it, as the open
    -- documents whose lines the lists take off; the dried item of the drying supply.
    v_hari     date;
    v_label    text;
    v_796      integer;
    v_793      integer;
    v_793_item text;
begin
    -- Stock of one item at one place up to the end of the day, from the position view and from the summary.
    skenario := 'stock at date, one item (gd_stok)';
    select u.ms, u.hasil into ms, hasil from bench.ukur(format(
        'select sum(qty_in - qty_out) as kg, sum(qty_in2 - qty_out2) as pcs from orvena_db3.gd_stok '
        'where kd_item = %L and kd_sub_lokasi = %L and tgl <= %s::date + interval ''1 day'' - interval ''1 second''',
        v_item, v_tempat, v_tgl)) u;
    return next;
    skenario := 'stock at date, one item (fstok)';
    select u.ms, u.hasil into ms, hasil
    from bench.ukur(format('select kg, pcs from orvena_db3.fstok(%L, %L, %s)', v_item, v_tempat, v_tgl)) u;
    return next;

    -- The dyeing machines' availability list (792) for every dyed item: the screen's formula over the
    -- stock card view, and the same formula over the summary.
    skenario := 'availability list, stage 21, all items (vkartu_stok_p1)';
    select u.ms, u.hasil into ms, hasil from bench.ukur(format($q$
        select a.kd_item, s.kg, s.pcs
        from orvena_db3.vitemall a
        cross join lateral (
            select (round(coalesce(sum(k.qty_in - k.qty_out) filter (where k.kd_item = '10.' || substr(a.kd_item, 4, 20)
                          and k.kd_transaksi = '794' and k.jns_lokasi = 'PROSES'), 0), 2)
                    + round(coalesce(sum(k.qty_in - k.qty_out) filter (where k.kd_item = a.kd_item
                          and k.kd_transaksi = '804' and k.jns_koreksi = 'KOREKSI1' and k.qty_in > 0), 0), 2))
                   - (round(coalesce(sum(k.qty_in - k.qty_out) filter (where k.kd_item = a.kd_item
                          and k.kd_transaksi = '792' and k.jns_lokasi = 'LOKASI'), 0), 2)
                    + round(coalesce(sum(k.qty_out - k.qty_in) filter (where k.kd_item = a.kd_item
                          and k.kd_transaksi = '804' and k.jns_koreksi = 'KOREKSI1' and k.qty_in < 0), 0), 2)) as kg,
                   (round(coalesce(sum(k.qty_in2 - k.qty_out2) filter (where k.kd_item = '10.' || substr(a.kd_item, 4, 20)
                          and k.kd_transaksi = '794' and k.jns_lokasi = 'PROSES'), 0), 2)
                    + round(coalesce(sum(k.qty_in2 - k.qty_out2) filter (where k.kd_item = a.kd_item
                          and k.kd_transaksi = '804' and k.jns_koreksi = 'KOREKSI1' and k.qty_in2 > 0), 0), 2))
                   - (round(coalesce(sum(k.qty_in2 - k.qty_out2) filter (where k.kd_item = a.kd_item
                          and k.kd_transaksi = '792' and k.jns_lokasi = 'LOKASI'), 0), 2)
                    + round(coalesce(sum(k.qty_out2 - k.qty_in2) filter (where k.kd_item = a.kd_item
                          and k.kd_transaksi = '804' and k.jns_koreksi = 'KOREKSI1' and k.qty_in2 < 0), 0), 2)) as pcs
            from orvena_db3.vkartu_stok_p1 k
            where k.kd_item in (a.kd_item, '10.' || substr(a.kd_item, 4, 20)) and k.kd_lokasi = '21'
              and k.tgl < %s::date + 1) s
        where a.kd_jns_item = '21'
        order by a.kd_item$q$, v_tgl)) u;
    return next;
    skenario := 'availability list, stage 21, all items (fsaldo)';
    select u.ms, u.hasil into ms, hasil from bench.ukur(format($q$
        with s as materialized (select * from orvena_db3.fsaldo(%s, '21'))
        select a.kd_item,
               (round(coalesce(sum(s.qty_in - s.qty_out) filter (where s.kd_item = '10.' || substr(a.kd_item, 4, 20)
                      and s.kd_transaksi = '794' and s.jns_lokasi = 'PROSES'), 0), 2)
                + round(coalesce(sum(s.qty_in - s.qty_out) filter (where s.kd_item = a.kd_item
                      and s.kd_transaksi = '804' and s.jns_koreksi = 'KOREKSI1' and s.qty_in > 0), 0), 2))
               - (round(coalesce(sum(s.qty_in - s.qty_out) filter (where s.kd_item = a.kd_item
                      and s.kd_transaksi = '792' and s.jns_lokasi = 'LOKASI'), 0), 2)
                + round(coalesce(sum(s.qty_out - s.qty_in) filter (where s.kd_item = a.kd_item
                      and s.kd_transaksi = '804' and s.jns_koreksi = 'KOREKSI1' and s.qty_in < 0), 0), 2)) as kg,
               (round(coalesce(sum(s.qty_in2 - s.qty_out2) filter (where s.kd_item = '10.' || substr(a.kd_item, 4, 20)
                      and s.kd_transaksi = '794' and s.jns_lokasi = 'PROSES'), 0), 2)
                + round(coalesce(sum(s.qty_in2 - s.qty_out2) filter (where s.kd_item = a.kd_item
                      and s.kd_transaksi = '804' and s.jns_koreksi = 'KOREKSI1' and s.qty_in2 > 0), 0), 2))
               - (round(coalesce(sum(s.qty_in2 - s.qty_out2) filter (where s.kd_item = a.kd_item
                      and s.kd_transaksi = '792' and s.jns_lokasi = 'LOKASI'), 0), 2)
                + round(coalesce(sum(s.qty_out2 - s.qty_in2) filter (where s.kd_item = a.kd_item
                      and s.kd_transaksi = '804' and s.jns_koreksi = 'KOREKSI1' and s.qty_in2 < 0), 0), 2)) as pcs
        from orvena_db3.vitemall a
        cross join lateral (values (a.kd_item), ('10.' || substr(a.kd_item, 4, 20))) as v(kd_item)
        left join s on s.kd_item = v.kd_item
        where a.kd_jns_item = '21'
        group by a.kd_item
        order by a.kd_item$q$, v_tgl)) u;
    return next;

    -- The coloured stock lists per colour and batch of the hand-overs (795/796) and the corrections
    -- (804/807), and the drying supply of one item (793): from the summary of batches (the lists' functions),
    -- and the 795 and 793 formulas summed over the ledger as the screens once did (three runs only).
    -- Each on the day and ten days earlier (the stock of the lots in process then, less ten days of movements).
    foreach v_hari in array array[p_tgl, p_tgl - 10] loop
        v_label := case when v_hari < p_tgl then ', 10 days back' else '' end;
        v_796 := (select max(ibukti) from orvena_db3.bukti where kd_transaksi = '796' and tgl < v_hari + 1);
        v_793 := (select max(ibukti) from orvena_db3.bukti where kd_transaksi = '793' and tgl < v_hari + 1);
        -- The drying supply counts every movement, whatever the day: an item with yarn waiting for drying.
        v_793_item := (select '22.' || s.kd_item from orvena_db3.fsaldo_batch(null, '22', '{K}') s
                       order by s.kg desc, s.kd_item limit 1);
        skenario := 'stock list 795 (fstok_serah_terima)' || v_label;
        select u.ms, (select count(*) from orvena_db3.fstok_serah_terima(v_hari, '21', '21', date '2018-01-01', true,
                                                                          null)) || ' rows ' || coalesce(u.hasil, '') into ms, hasil
        from bench.ukur(format('select * from orvena_db3.fstok_serah_terima(%s, ''21'', ''21'', date ''2018-01-01'', '
                               'true, null) order by nama_item, warna', quote_literal(v_hari))) u;
        return next;
        skenario := 'stock list 796 (fstok_serah_terima)' || v_label;
        select u.ms, (select count(*) from orvena_db3.fstok_serah_terima(v_hari, '22', '22', null, false, v_796))
                     || ' rows ' || coalesce(u.hasil, '') into ms, hasil
        from bench.ukur(format('select * from orvena_db3.fstok_serah_terima(%s, ''22'', ''22'', null, false, %s) '
                               'order by nama_item, warna', quote_literal(v_hari), v_796)) u;
        return next;
        skenario := 'stock list 804 (fstok_koreksi_celup)' || v_label;
        select u.ms, (select count(*) from orvena_db3.fstok_koreksi_celup(v_hari, '21', '21', ''))
                     || ' rows ' || coalesce(u.hasil, '') into ms, hasil
        from bench.ukur(format('select * from orvena_db3.fstok_koreksi_celup(%s, %L, %L, %L) '
                               'order by nama_item, warna, no_batch', quote_literal(v_hari), '21', '21', '')) u;
        return next;
        skenario := 'stock list 807 (fstok_koreksi_celup)' || v_label;
        select u.ms, (select count(*) from orvena_db3.fstok_koreksi_celup(v_hari, '22', '22', ''))
                     || ' rows ' || coalesce(u.hasil, '') into ms, hasil
        from bench.ukur(format('select * from orvena_db3.fstok_koreksi_celup(%s, %L, %L, %L) '
                               'order by nama_item, warna, no_batch', quote_literal(v_hari), '22', '22', '')) u;
        return next;
        skenario := 'drying supply 793, one item (fpasokan_pengering)' || v_label;
        select u.ms, (select count(*) from orvena_db3.fpasokan_pengering('22', v_793_item, v_793))
                     || ' rows ' || coalesce(u.hasil, '') into ms, hasil
        from bench.ukur(format('select * from orvena_db3.fpasokan_pengering(%L, %L, %s) order by warna, no_batch',
                               '22', v_793_item, v_793)) u;
        return next;
        skenario := 'stock list 795 summed over the ledger (gd_stok)' || v_label;
        select u.ms, u.hasil into ms, hasil from bench.ukur(format($q$
            select b.kd_item, b.kd_sub_lokasi, b.kd_warna, b.no_batch, sum(b.qty_in - b.qty_out) as qty,
                   sum(b.qty_in2 - b.qty_out2) as qty2
            from orvena_db3.gd_stok b
            join orvena_db3.item i on i.kd_item = b.kd_item and i.kd_jns_item = '21'
            join orvena_db3.sub_lokasi l on l.kd_sub_lokasi = b.kd_sub_lokasi and l.kd_lokasi = '21'
                                        and l.jns_lokasi = 'LOKASI'
            join orvena_db3.vi_warna_baru_2017 w on w.kd_warna = b.kd_warna
            where b.tgl <= %s::date + interval '1 day' - interval '1 second' and b.tgl >= date '2018-01-01'
            group by b.kd_item, b.kd_sub_lokasi, b.kd_warna, b.no_batch
            having sum(b.qty_in2 - b.qty_out2) > 0$q$, quote_literal(v_hari)), 3) u;
        return next;
        skenario := 'drying supply 793 summed over the ledger (gd_stok)' || v_label;
        select u.ms, u.hasil into ms, hasil from bench.ukur(format($q$
            with gerak as (
                select substr(g.kd_item, 4, 5) as dasar, g.kd_warna, g.no_batch, g.qty_in as qty, g.qty_in2 as qty2
                from orvena_db3.gd_stok g
                where g.kd_transaksi = '795' and g.kd_sub_lokasi = '22-10000' and g.kd_sub_lokasi2 = '21-00000'
                union all
                select substr(g.kd_item, 4, 5), g.kd_warna, g.no_batch, -g.qty_in, -g.qty_in2
                from orvena_db3.gd_stok g
                where g.kd_transaksi = '793' and g.kd_sub_lokasi = '22-00000' and g.kd_sub_lokasi2 is null),
            sisa as (select dasar, kd_warna, no_batch, sum(qty) as qty, sum(qty2) as qty2
                     from gerak group by dasar, kd_warna, no_batch)
            select s.kd_warna, s.no_batch, s.qty2, s.qty, b.kd_item
            from sisa s
            left join orvena_db3.item b on substr(b.kd_item, 4, 5) = s.dasar and b.kd_jns_item = '22'
            where b.kd_item = %L and s.qty <> 0$q$, v_793_item), 3) u;
        return next;
    end loop;

    -- The warehouse stock per item and colour of the issue screens (proc_temp_lookup_gw and its list).
    skenario := 'warehouse stock per item and colour (proc_temp_lookup_gw)';
    select u.ms, u.hasil into ms, hasil from bench.ukur(format(
        'select bench.lookup_gw(%s) as baris', v_tgl), 5) u;
    return next;
end
$$;

-- Fills the warehouse lookup of the session for a day and reads it back, as the 681 screen does; returns the
-- number of rows read.
create or replace function bench.lookup_gw(p_tgl date)
    returns bigint
    language plpgsql
as $$
begin
    call orvena_db3.proc_temp_lookup_gw(p_tgl, p_tgl);
    return (select count(*) from orvena_db3.temp_lookup_gw);
end
$$;
