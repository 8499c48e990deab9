-- Timed scenarios of the period information screens (bench/README.md "Period information"): each report as
-- its screen reads it (the function the screen selects from, with the screen's arguments), from the first
-- day of the measured day's month and from 1 January, up to that day (run.sh measures a month's last day and
-- its 15th), and one item's stock card for the month. Each runs once to warm up, then five times (three for
-- the year); the median is printed.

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
    -- label and the screen's read, %1$L its first day, %2$L its last
    v_baca text[] := array[
        'Info Realisasi PO, softcone in process (finfo_soft0)',
        'select * from orvena_db3.finfo_soft0(%1$L::date, %2$L::date)',
        'Info Realisasi PO, softcone results (finfo_soft1)',
        'select * from orvena_db3.finfo_soft1(%1$L::date, %2$L::date)',
        'Info WIP Celup, in process (finfo_wip_celup DALAM PROSES)',
        'select * from orvena_db3.finfo_wip_celup(%1$L::date, %2$L::date, ''21'', 1, ''DALAM PROSES'')',
        'Info WIP Celup, results per construction (finfo_wip_celup)',
        'select * from orvena_db3.finfo_wip_celup(%1$L::date, %2$L::date, ''21'', 1, ''PER KONSTRUKSI'')',
        'Info WIP Celup, results per colour (finfo_wip_celup)',
        'select * from orvena_db3.finfo_wip_celup(%1$L::date, %2$L::date, ''21'', 1, ''PER WARNA'')',
        'Info WIP Celup, results per batch (finfo_wip_celup)',
        'select * from orvena_db3.finfo_wip_celup(%1$L::date, %2$L::date, ''21'', 1, ''PER BATCH'')',
        'Info WIP Celup, drying supply (finfo_kering0)',
        'select * from orvena_db3.finfo_kering0(%1$L::date, %2$L::date)',
        'Info WIP Celup, drying results (finfo_kering1)',
        'select * from orvena_db3.finfo_kering1(%1$L::date, %2$L::date)',
        'Info Mutasi Stok, per construction (finfo_mutasigw_konstruksi)',
        'select * from orvena_db3.finfo_mutasigw_konstruksi(%1$L::date, %2$L::date, 1, ''30'')',
        'Info Mutasi Stok, per colour page (finfo_mutasigw_warna)',
        'select * from (select a.* from (select t.kd_item, t.no_benang, t.kd_warna, y.warna, '
        '(sum(t.awal_thn)+sum(t.awal_tgl)) as awal, sum(t.qty_in) as qty_in, sum(t.qty_out) as qty_out '
        'from orvena_db3.finfo_mutasigw_warna(%1$L::date, %2$L::date) t '
        'left join orvena_db3.warna_baru y on y.kd_warna = t.kd_warna '
        'group by t.kd_item, t.no_benang, t.kd_warna, y.warna) a) t',
        'Info Mutasi Stok 2, per item (finfo_mutasigw)',
        'select * from orvena_db3.finfo_mutasigw(%1$L::date, %2$L::date, ''30'', 1, false)',
        'Info Mutasi Stok 2, per colour (finfo_mutasigw)',
        'select * from orvena_db3.finfo_mutasigw(%1$L::date, %2$L::date, ''30'', 1, true)'];
    v_item text;
begin
    for i in 1 .. array_length(v_baca, 1) / 2 loop
        skenario := v_baca[2 * i - 1] || ', month';
        ms := bench.ukur_isi('select sum(length(t::text)) from (' || format(v_baca[2 * i], v_bulan, p_tgl) || ') t');
        return next;
        skenario := v_baca[2 * i - 1] || ', year';
        ms := bench.ukur_isi('select sum(length(t::text)) from (' || format(v_baca[2 * i], v_tahun, p_tgl) || ') t',
                             3);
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
