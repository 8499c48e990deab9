-- Timed scenarios of the department's monthly reports (see README.md): each report as its screen reads it
-- (the function it selects from) for the month up to the measuring day and up to the 15th, and the dated
-- production list of that month. Each runs ten times after a warm-up run; the median is reported.

-- Median milliseconds of p_isi (a CALL) followed by p_baca (a query), and the number of rows p_baca read.
create or replace function bench.ukur_isi(p_isi text, p_baca text, p_ulang integer default 10,
                                          out ms numeric, out hasil text)
    language plpgsql
as $$
declare
    v_mulai timestamptz;
    v_waktu numeric[] := '{}';
    v_baris bigint;
begin
    execute p_isi;
    execute 'select count(*) from (' || p_baca || ') t' into v_baris;
    hasil := v_baris || ' rows';
    for i in 1 .. p_ulang loop
        v_mulai := clock_timestamp();
        execute p_isi;
        execute 'select sum(length(t::text)) from (' || p_baca || ') t';
        v_waktu := v_waktu || extract(epoch from clock_timestamp() - v_mulai) * 1000;
    end loop;
    select round(percentile_cont(0.5) within group (order by w)::numeric, 2) into ms from unnest(v_waktu) w;
end
$$;

create or replace function bench.jalankan_laporan(p_tgl date)
    returns table (skenario text, ms numeric, hasil text)
    language plpgsql
as $$
declare
    v_awal text := quote_literal(date_trunc('month', p_tgl)::date);
    v_akhir text := quote_literal(p_tgl);
    v_tengah text := quote_literal(date_trunc('month', p_tgl)::date + 14);
    v_isi record;
begin
    -- each report as its screen reads it: the function the screen selects from, month to the day and to the
    -- 15th of the month
    for v_isi in
        select * from (values
            ('Laporan Produksi (flap_produksi)', 'select * from orvena_db3.flap_produksi(%s, %s)'),
            ('Mutasi Stok softcone (flap_mut_stok_p1 SC)',
             'select * from orvena_db3.flap_mut_stok_p1(''SC'', %s, %s)'),
            ('Mutasi Stok dyeing (flap_mut_stok_p1 CL)',
             'select * from orvena_db3.flap_mut_stok_p1(''CL'', %s, %s)'),
            ('Mutasi Stok warehouse (flap_mut_stok_p1 GW)',
             'select * from orvena_db3.flap_mut_stok_p1(''GW'', %s, %s)'),
            ('warehouse issues (flap_keluargw)', 'select * from orvena_db3.flap_keluargw(%s, %s)'))
            as x(label, baca)
    loop
        skenario := v_isi.label || ', month';
        select u.ms, u.hasil into ms, hasil from bench.ukur(format(v_isi.baca, v_awal, v_akhir)) u;
        return next;
        skenario := v_isi.label || ', to the 15th';
        select u.ms, u.hasil into ms, hasil from bench.ukur(format(v_isi.baca, v_awal, v_tengah)) u;
        return next;
    end loop;
    skenario := 'vlap_prod_dyeing, one month';
    select u.ms, u.hasil into ms, hasil
    from bench.ukur(format('select * from orvena_db3.vlap_prod_dyeing where tgl between %s and %s '
                           'order by proses, tgl, item', v_awal, v_akhir)) u;
    hasil := null;
    return next;
end
$$;
