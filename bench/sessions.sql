-- A report's cost with other sessions' report rows present (bench/README.md "Reports with forty sessions").
-- The screens read each report straight from a function that only reads; the fill procedures that store
-- the same rows per session remain for whoever reads the scratch tables. For each report of the month of
-- the measured day: the function read as the screen reads it, and the fill with the read of its view, first
-- alone and then with p_sesi other sessions' rows in the scratch table (as other clerks' fills leave them).
-- Each runs once to warm up, then five times; the median is printed. The other sessions' rows are removed
-- again at the end.

-- Median milliseconds of running p_sql (statements separated by ';' run in turn) p_ulang times.
create or replace function bench.ukur_sesi(p_sql text[], p_ulang integer default 5)
    returns numeric
    language plpgsql
as $$
declare
    v_mulai timestamptz;
    v_waktu numeric[] := '{}';
    v_sql text;
begin
    foreach v_sql in array p_sql loop
        execute v_sql;
    end loop;
    for i in 1 .. p_ulang loop
        v_mulai := clock_timestamp();
        foreach v_sql in array p_sql loop
            execute v_sql;
        end loop;
        v_waktu := v_waktu || extract(epoch from clock_timestamp() - v_mulai) * 1000;
    end loop;
    return (select round(percentile_cont(0.5) within group (order by w)::numeric, 2) from unnest(v_waktu) w);
end
$$;

create or replace function bench.sesi_lain(p_tgl date, p_sesi integer default 20)
    returns table (laporan text, baca_sendiri numeric, isi_sendiri numeric, baca_dengan_lain numeric,
                   isi_dengan_lain numeric, baris_lain bigint)
    language plpgsql
as $$
declare
    v_awal date := date_trunc('month', p_tgl)::date;
    v_r record;
    v_fungsi text;
    v_kolom text;
    v_baca text;
    v_isi text[];
begin
    for v_r in
        select * from (values
            ('softcone in process', 'orvena_db3.finfo_soft0(%1$L, %2$L)', 'orvena_db3.vmutasisoft0_isi',
             'call orvena_db3.proc_temp_mutasi_softcone0(%1$L, %2$L)', 'orvena_db3.vmutasisoft0'),
            ('softcone results', 'orvena_db3.finfo_soft1(%1$L, %2$L)', 'orvena_db3.vmutasisoft1_isi',
             'call orvena_db3.proc_temp_mutasi_softcone1(%1$L, %2$L)', 'orvena_db3.vmutasisoft1'),
            ('dyeing results per batch', 'orvena_db3.finfo_wip_celup(%1$L, %2$L, ''21'', 1, ''PER BATCH'')',
             'orvena_db3.vinfomutasicelup_isi',
             'insert into orvena_db3.vinfomutasicelup select * from orvena_db3.finfo_celup_warna(%1$L, %2$L, ''21'', 1, true)',
             'orvena_db3.vinfomutasicelup'),
            ('drying supply', 'orvena_db3.finfo_kering0(%1$L, %2$L)', 'orvena_db3.vmutasikering0_isi',
             'call orvena_db3.proc_temp_mutasi_pengering0(%1$L, %2$L)', 'orvena_db3.vmutasikering0'),
            ('drying results', 'orvena_db3.finfo_kering1(%1$L, %2$L)', 'orvena_db3.vmutasikering1_isi',
             'call orvena_db3.proc_temp_mutasi_pengering1(%1$L, %2$L)', 'orvena_db3.vmutasikering1'),
            ('warehouse movements per colour', 'orvena_db3.finfo_mutasigw_warna(%1$L, %2$L)', 'orvena_db3.temp_mutasi_gw_isi',
             'call orvena_db3.proc_temp_mutasi_gw(%1$L, %2$L)', 'orvena_db3.temp_mutasi_gw'),
            ('department report, warehouse', 'orvena_db3.flap_mut_stok_p1(''GW'', %1$L, %2$L)',
             'orvena_db3.lap_mut_stok_p1_isi', 'call orvena_db3.proc_lap_mut_stok_p1_gw(%1$L, %2$L)',
             'orvena_db3.lap_mut_stok_p1'),
            ('production report', 'orvena_db3.flap_produksi(%1$L, %2$L)', 'orvena_db3.lap_produksi_isi',
             'call orvena_db3.proc_lap_produksi(%1$L, %2$L)', 'orvena_db3.lap_produksi'),
            ('warehouse issues report', 'orvena_db3.flap_keluargw(%1$L, %2$L)', 'orvena_db3.lap_keluargw_isi',
             'call orvena_db3.proc_lap_keluargw(%1$L, %2$L)', 'orvena_db3.lap_keluargw'),
            ('681 stock lookup', 'orvena_db3.flookup_gw(%2$L, %2$L)', 'orvena_db3.temp_lookup_gw_isi',
             'call orvena_db3.proc_temp_lookup_gw(%2$L, %2$L)', 'orvena_db3.temp_lookup_gw')
        ) as s(laporan, fungsi, isi, prosedur, tampilan)
    loop
        laporan := v_r.laporan;
        begin
            v_fungsi := format(v_r.fungsi, v_awal, p_tgl);
            v_baca := 'select sum(length(t::text)) from ' || v_fungsi || ' t';
            v_isi := array[format(v_r.prosedur, v_awal, p_tgl),
                           'select sum(length(t::text)) from ' || v_r.tampilan || ' t'];
            baca_sendiri := bench.ukur_sesi(array[v_baca]);
            isi_sendiri := bench.ukur_sesi(v_isi);
            -- Other sessions' rows: what their fills of the same month left, under session numbers held by
            -- this server process (so that no fill takes them for rows of an ended session).
            insert into orvena_db3.sesi_laporan (sesi, pid, mulai)
            select -s, pg_backend_pid(), a.backend_start
            from generate_series(1, p_sesi) s
            cross join pg_stat_activity a
            where a.pid = pg_backend_pid()
            on conflict do nothing;
            execute format('create temp table bench_kolom as select * from %s f limit 0', v_fungsi);
            select string_agg(quote_ident(a.attname), ', ' order by a.attnum) into v_kolom
            from pg_attribute a
            where a.attrelid = 'bench_kolom'::regclass and a.attnum > 0;
            drop table bench_kolom;
            execute format('insert into %s (sesi, %s) select s.s, f.* from generate_series(-%s, -1) s(s) '
                           'cross join %s f', v_r.isi, v_kolom, p_sesi, v_fungsi);
            get diagnostics baris_lain = row_count;
            execute format('analyze %s', v_r.isi);
            baca_dengan_lain := bench.ukur_sesi(array[v_baca]);
            isi_dengan_lain := bench.ukur_sesi(v_isi);
            execute format('delete from %s where sesi < 0', v_r.isi);
        exception when others then
            raise notice '%: %', v_r.laporan, sqlerrm;
            baca_sendiri := null;
            isi_sendiri := null;
            baca_dengan_lain := null;
            isi_dengan_lain := null;
            baris_lain := null;
        end;
        return next;
    end loop;
end
$$;
