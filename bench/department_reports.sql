-- Timed scenarios of the department's monthly reports (see README.md): each fill for the month that ends at
-- the measuring day, followed by the read of its rows as the report screen reads them, and the dated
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
    v_isi record;
begin
    for v_isi in
        select * from (values
            ('proc_lap_produksi + read', 'proc_lap_produksi',
             'select * from orvena_db3.lap_produksi where qty1 <> 0 or qty2 <> 0 or qty3 <> 0 or qty4 <> 0 '
             'or qty5 <> 0 or qty6 <> 0 or qty7 <> 0 or qty8 <> 0 order by nama_item'),
            ('proc_lap_mut_stok_p1_sc + read', 'proc_lap_mut_stok_p1_sc',
             'select * from orvena_db3.lap_mut_stok_p1 order by nama_konstruksi'),
            ('proc_lap_mut_stok_p1_cl + read', 'proc_lap_mut_stok_p1_cl',
             'select * from orvena_db3.lap_mut_stok_p1 order by nama_konstruksi'),
            ('proc_lap_mut_stok_p1_gw + read', 'proc_lap_mut_stok_p1_gw',
             'select * from orvena_db3.lap_mut_stok_p1 order by nama_konstruksi'),
            ('proc_lap_keluargw + read', 'proc_lap_keluargw',
             'select * from orvena_db3.lap_keluargw order by nama_item')) as x(label, isi, baca)
    loop
        skenario := v_isi.label;
        select u.ms, u.hasil into ms, hasil
        from bench.ukur_isi(format('call orvena_db3.%s(%s, %s)', v_isi.isi, v_awal, v_akhir), v_isi.baca) u;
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
