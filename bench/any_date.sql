-- The lists and period reads of a document dated on the last day of the data (p_tgl) and dated back, each as
-- its screen sends it (loaded by run.sh after benchmark.sql and warehouse_issues.sql): side by side, the day
-- itself, and the last day and the 15th of the month one month, one year and five years before p_tgl's
-- month. A list of a past day reads the balances at the end of that day: at a month's end the month rows
-- answer alone, in the middle of a month they are read with half a month of movements. The period reads
-- (Info Mutasi Stok, the warehouse chart, the issue browse's recipe count) take the month up to the day.
-- Each read runs once to warm up, then five times (three for the days a year and more back); the median is
-- printed, and the rows of the day's read in the last column.

-- The day p_bulan months before the month of p_tgl: its last day, or its 15th (p_tengah).
create or replace function bench.hari_mundur(p_tgl date, p_bulan integer, p_tengah boolean)
    returns date
    language sql
    immutable
as $$
    select case when p_tengah
                then (date_trunc('month', p_tgl) - make_interval(months => p_bulan))::date + 14
                else (date_trunc('month', p_tgl) - make_interval(months => p_bulan - 1))::date - 1 end
$$;

-- The reads a screen sends for a day: label and text, %1$L the day, %2$L the first day of its month.
create or replace function bench.baca_layar()
    returns table (skenario text, teks text)
    language sql
    immutable
as $$
    values
        ('issue stock list 682-689 (flist_stok_keluar)',
         'select * from orvena_db3.flist_stok_keluar(%1$L::date, ''30'', ''30'', '''', '''')'),
        ('681 stock list (flist_stok_681)',
         'select * from orvena_db3.flist_stok_681(%1$L::date, '''', '''')'),
        ('dyeing order stock list (flist_stok_order)',
         'select * from orvena_db3.flist_stok_order(%1$L::date, ''30'', '''', '''')'),
        ('791 grey-yarn list, group G01 (flist_benang_grey)',
         'select * from orvena_db3.flist_benang_grey(%1$L::date, ''10'', ''G01'', '''', null)'),
        ('794 wound softcone list (flist_stok_softcone)',
         'select * from orvena_db3.flist_stok_softcone(%1$L::date, ''10'')'),
        ('799 in-process correction list (flist_koreksi_grey)',
         'select * from orvena_db3.flist_koreksi_grey(%1$L::date, ''10'')'),
        ('792 item list, group G01 (flist_hasil_celup)',
         'select * from orvena_db3.flist_hasil_celup(%1$L::date, ''21'', ''21'', ''G01'', '''', null)'),
        ('stock list 795 (fstok_serah_terima)',
         'select * from orvena_db3.fstok_serah_terima(%1$L::date, ''21'', ''21'', date ''2018-01-01'', true, null) '
         'order by nama_item, warna'),
        ('stock list 796 (fstok_serah_terima)',
         'select * from orvena_db3.fstok_serah_terima(%1$L::date, ''22'', ''22'', null, false, null) '
         'order by nama_item, warna'),
        ('stock list 804 (fstok_koreksi_celup)',
         'select * from orvena_db3.fstok_koreksi_celup(%1$L::date, ''21'', ''21'', '''') '
         'order by nama_item, warna, no_batch'),
        ('stock list 807 (fstok_koreksi_celup)',
         'select * from orvena_db3.fstok_koreksi_celup(%1$L::date, ''22'', ''22'', '''') '
         'order by nama_item, warna, no_batch'),
        ('Info Mutasi Stok, month to the day (finfo_mutasigw_konstruksi)',
         'select * from orvena_db3.finfo_mutasigw_konstruksi(%2$L::date, %1$L::date, 1, ''30'')'),
        ('warehouse chart, month to the day (fgrafik_gudang)',
         'select tgl, kelompok, kg from orvena_db3.fgrafik_gudang(%2$L::date, %1$L::date, ''30'')'),
        ('issue browse 682 recipe count, month to the day',
         'select count(resep) as jml_resep from (select distinct no_bukti as resep '
         'from orvena_db3.vvalidasikeluarbbfrm4 where tanggal >= %2$L::date '
         'and tanggal < %1$L::date + 1 and kd_transaksi = ''682'') x')
$$;

drop function if exists bench.tanggal(date);
create or replace function bench.tanggal(p_tgl date)
    returns table (skenario text, today numeric, month_end numeric, month_mid numeric, year_end numeric,
                   year_mid numeric, five_y_end numeric, five_y_mid numeric, hasil text)
    language plpgsql
as $$
declare
    v_hari date[] := array[p_tgl, bench.hari_mundur(p_tgl, 1, false), bench.hari_mundur(p_tgl, 1, true),
                           bench.hari_mundur(p_tgl, 12, false), bench.hari_mundur(p_tgl, 12, true),
                           bench.hari_mundur(p_tgl, 60, false), bench.hari_mundur(p_tgl, 60, true)];
    v_r record;
    v_ms numeric[];
    v_sql text;
    v_baris bigint;
begin
    skenario := 'days';
    hasil := array_to_string(v_hari, ' ');
    return next;
    for v_r in select * from bench.baca_layar() loop
        skenario := v_r.skenario;
        v_ms := '{}';
        begin
            for j in 1 .. array_length(v_hari, 1) loop
                v_sql := format(v_r.teks, v_hari[j], date_trunc('month', v_hari[j])::date);
                v_ms := v_ms || (select u.ms from bench.ukur(v_sql, case when j > 3 then 3 else 5 end) u);
                if j = 1 then
                    execute 'select count(*) from (' || v_sql || ') t' into v_baris;
                    hasil := v_baris || ' rows';
                end if;
            end loop;
        exception when others then
            -- a read this database does not have (routines of an earlier version)
            hasil := sqlerrm;
        end;
        today := v_ms[1];
        month_end := v_ms[2];
        month_mid := v_ms[3];
        year_end := v_ms[4];
        year_mid := v_ms[5];
        five_y_end := v_ms[6];
        five_y_mid := v_ms[7];
        return next;
    end loop;
end
$$;

-- Postings as a department runs them, each its own transaction with its commit: a 682 issue dated p_tgl of
-- up to 20 lines, each taking a twentieth of what a stock row keeps from that day on, stored and committed,
-- then posted and committed, then unposted and committed; p_n times. The times of the posting and of the
-- unposting (milliseconds, commit included) go to bench.posting_waktu.
create table if not exists bench.posting_waktu (label text, posting numeric, unposting numeric, baris integer);

create or replace procedure bench.posting_ukur(p_label text, p_tgl date, p_n integer)
    language plpgsql
as $$
declare
    h integer;
    v_nota text;
    v_mulai timestamptz;
    v_post numeric;
    v_baris integer;
begin
    for i in 1 .. p_n loop
        v_mulai := clock_timestamp();
        insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status)
        values ('682', p_tgl + time '10:00', '0', 'E', '220', 'OUT') returning ibukti into h;
        insert into orvena_db3.bukti_detail4 (ibukti, kd_item, keterangan, kd_warna, kd_sub_lokasi, kd_sub_lokasi2,
                                              qty1, qty6, qty3, qty8, rasio, status, no_batch)
        select h, s.kd_item, s.nama_item, s.kd_warna, '30-10000', s.kd_sub_lokasi, s.qty, s.qty2,
               round(l.kg / 20, 4), round(l.pcs / 20, 4), s.rasio, 'LUSI', '-'
        from orvena_db3.flist_stok_keluar(p_tgl, '30', '30', '', '') s
        cross join lateral orvena_db3.fstok_gudang_terendah(s.kd_item, s.kd_warna, s.kd_sub_lokasi, p_tgl) l
        where l.kg > 0 and l.pcs > 0
        order by s.kd_item, s.kd_warna, s.kd_sub_lokasi
        limit 20;
        get diagnostics v_baris = row_count;
        exit when v_baris = 0;
        commit;
        -- the posting statement and its commit only (the lines were stored first, as the screen does)
        v_mulai := clock_timestamp();
        update orvena_db3.bukti4 set ispost = '1' where ibukti = h returning no_nota into v_nota;
        commit;
        v_post := extract(epoch from clock_timestamp() - v_mulai) * 1000;
        v_mulai := clock_timestamp();
        call orvena_db3.unpost(v_nota);
        commit;
        insert into bench.posting_waktu values (p_label, v_post, extract(epoch from clock_timestamp() - v_mulai) * 1000,
                                             v_baris);
        commit;
    end loop;
end
$$;

-- The medians and 99th percentiles of the postings measured under each label.
drop function if exists bench.posting_median();
create or replace function bench.posting_median()
    returns table (label text, runs bigint, lines integer, posting_ms numeric, posting_p99 numeric,
                   unposting_ms numeric, unposting_p99 numeric)
    language sql
as $$
    select w.label, count(*), max(w.baris),
           round(percentile_cont(0.5) within group (order by w.posting)::numeric, 1),
           round(percentile_cont(0.99) within group (order by w.posting)::numeric, 1),
           round(percentile_cont(0.5) within group (order by w.unposting)::numeric, 1),
           round(percentile_cont(0.99) within group (order by w.unposting)::numeric, 1)
    from bench.posting_waktu w
    group by w.label
    order by w.label
$$;
