-- Timed scenarios of the period screens' charts (bench/README.md "Period charts"): each stage's closing day by
-- day (orvena_db3.fgrafik_tahap), the jet-dyeing line's closing per construction (fgrafik_jet) and the
-- production per stage (fgrafik_produksi), each for the month of the measured day and for the year up to it. Each runs once
-- to warm up, then five times (three for the year); the median is printed. Uses bench.ukur_isi
-- (period_info.sql).

create or replace function bench.grafik(p_tgl date)
    returns table (skenario text, ms numeric)
    language plpgsql
as $$
declare
    v_bulan date := date_trunc('month', p_tgl)::date;
    v_tahun date := p_tgl - 364;
    v_grafik text[] := array['SOFT0', 'SOFT1', 'CELUP0', 'CELUP1', 'KERING0', 'KERING1'];
    v_kode text;
begin
    foreach v_kode in array v_grafik loop
        skenario := 'chart ' || v_kode || ', month';
        ms := bench.ukur_isi(format('select count(*) from orvena_db3.fgrafik_tahap(%L, %L, %L, ''21'')',
                                    v_kode, v_bulan, p_tgl));
        return next;
        skenario := 'chart ' || v_kode || ', year';
        ms := bench.ukur_isi(format('select count(*) from orvena_db3.fgrafik_tahap(%L, %L, %L, ''21'')',
                                    v_kode, v_tahun, p_tgl), 3);
        return next;
    end loop;
    foreach v_kode in array array['fgrafik_jet', 'fgrafik_produksi'] loop
        skenario := 'chart ' || v_kode || ', month';
        ms := bench.ukur_isi(format('select count(*) from orvena_db3.%I(%L, %L)', v_kode, v_bulan, p_tgl));
        return next;
        skenario := 'chart ' || v_kode || ', year';
        ms := bench.ukur_isi(format('select count(*) from orvena_db3.%I(%L, %L)', v_kode, v_tahun, p_tgl), 3);
        return next;
    end loop;
end
$$;
