-- Timed scenarios of the period information screens (bench/README.md "Period information"): each fill for
-- the month of the measured day and for its whole year, and one item's stock card for the month. Each runs
-- once to warm up, then five times; the median is printed.

-- Median milliseconds of running the statement p_sql (a CALL or an INSERT) p_ulang times.
create or replace function bench.ukur_isi(p_sql text, p_ulang integer default 5)
    returns numeric
    language plpgsql
as $$
declare
    v_mulai timestamptz;
    v_waktu numeric[] := '{}';
begin
    execute p_sql;
    for i in 1 .. p_ulang loop
        v_mulai := clock_timestamp();
        execute p_sql;
        v_waktu := v_waktu || extract(epoch from clock_timestamp() - v_mulai) * 1000;
    end loop;
    return (select round(percentile_cont(0.5) within group (order by w)::numeric, 2) from unnest(v_waktu) w);
end
$$;

create or replace function bench.periode(p_tgl date)
    returns table (skenario text, ms numeric)
    language plpgsql
as $$
declare
    v_bulan date := date_trunc('month', p_tgl)::date;
    v_tahun date := date_trunc('year', p_tgl)::date;
    v_isi text[] := array[
        'softcone in process (proc_temp_mutasi_softcone0)', 'call orvena_db3.proc_temp_mutasi_softcone0(%L, %L)',
        'softcone results (proc_temp_mutasi_softcone1)', 'call orvena_db3.proc_temp_mutasi_softcone1(%L, %L)',
        'dyeing results per construction (proc_celup)', 'call orvena_db3.proc_celup(%L, %L, ''21'', 1)',
        'dyeing supply (proc_celup2)', 'call orvena_db3.proc_celup2(%L, %L, ''21'', ''10'', 1)',
        'dyeing results per colour (client fill)',
        'insert into orvena_db3.vinfomutasicelup select * from orvena_db3.finfo_celup_warna(%L, %L, ''21'', 1, false)',
        'dyeing results per batch (client fill)',
        'insert into orvena_db3.vinfomutasicelup select * from orvena_db3.finfo_celup_warna(%L, %L, ''21'', 1, true)',
        'drying supply (proc_temp_mutasi_pengering0)', 'call orvena_db3.proc_temp_mutasi_pengering0(%L, %L)',
        'drying results (proc_temp_mutasi_pengering1)', 'call orvena_db3.proc_temp_mutasi_pengering1(%L, %L)',
        'warehouse per construction (proc_mutasigw_benang_info1_23)',
        'call orvena_db3.proc_mutasigw_benang_info1_23(%L, %L, 1, ''30'')',
        'warehouse movements (proc_temp_mutasi_gw)', 'call orvena_db3.proc_temp_mutasi_gw(%L, %L)',
        'warehouse 2 per item (client fill)',
        'insert into orvena_db3.vinfomutasigw select * from orvena_db3.finfo_mutasigw(%L, %L, ''30'', 1, false)',
        'warehouse 2 per colour (client fill)',
        'insert into orvena_db3.vinfomutasigw select * from orvena_db3.finfo_mutasigw(%L, %L, ''30'', 1, true)'];
    v_item text;
begin
    for i in 1 .. array_length(v_isi, 1) / 2 loop
        skenario := v_isi[2 * i - 1] || ', month';
        ms := bench.ukur_isi(format(v_isi[2 * i], v_bulan, p_tgl));
        return next;
        skenario := v_isi[2 * i - 1] || ', year';
        ms := bench.ukur_isi(format(v_isi[2 * i], v_tahun, p_tgl), 3);
        return next;
    end loop;
    -- One dyed item's stock card for the month: the card's query with its running balance.
    select k.kd_item into v_item from orvena_db3.kartu_stok k
    where k.kd_lokasi = '21' and k.tgl >= v_bulan order by k.tgl limit 1;
    skenario := 'stock card, one item, month (vkartu_stok4)';
    ms := bench.ukur_isi(format(
        'select k.*, sum(k.qty_in - k.qty_out) over w, sum(k.qty_in2 - k.qty_out2) over w '
        'from (select * from orvena_db3.vkartu_stok4 where kd_item = %L and kd_lokasi = ''21'' '
        '      and jns_lokasi = ''LOKASI'' and tgl >= %L and tgl <= %L) k '
        'window w as (order by k.tgl, k.no_nota, k.ibukti_detail rows unbounded preceding) '
        'order by k.tgl, k.no_nota, k.ibukti_detail', v_item, v_bulan::timestamp, p_tgl + interval '1 day' - interval '1 second'));
    return next;
end
$$;
