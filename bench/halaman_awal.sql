-- Timed scenario of the supervisor's start page (bench/README.md "Start page"): the one server call that gives
-- every tile's figures. It reads the summaries as of today and the open documents and requests, so its time
-- should stay flat from one year to ten. Runs once to warm up, then ten times; the median and the fastest run
-- are printed (the fastest is the one to compare on a busy machine), with how many rows of each kind it
-- returned.
create or replace function bench.halaman_awal(p_tgl date)
    returns table (skenario text, ms numeric, hasil text)
    language plpgsql
as $$
declare
    v_mulai timestamptz;
    v_waktu numeric[] := '{}';
    v_hasil text;
begin
    perform count(*) from orvena_db3.fhalaman_awal();
    for i in 1 .. 10 loop
        v_mulai := clock_timestamp();
        perform count(*) from orvena_db3.fhalaman_awal();
        v_waktu := v_waktu || extract(epoch from clock_timestamp() - v_mulai) * 1000;
    end loop;
    select string_agg(j.jenis || ' ' || j.n, ', ' order by j.jenis) into v_hasil
    from (select f.jenis, count(*) as n from orvena_db3.fhalaman_awal() f group by f.jenis) j;
    skenario := 'start page, every tile (fhalaman_awal), median';
    ms := (select round(percentile_cont(0.5) within group (order by w)::numeric, 2) from unnest(v_waktu) w);
    hasil := v_hasil;
    return next;
    skenario := 'start page, every tile (fhalaman_awal), fastest';
    ms := (select round(min(w), 2) from unnest(v_waktu) w);
    return next;
    -- The list a red tile opens, as its screen reads it (one stage's rows below nothing).
    skenario := 'stock below nothing, warehouse (fstok_minus), as the red tile opens it';
    select u.ms, u.hasil into ms, hasil
    from bench.ukur('select m.* from orvena_db3.fstok_minus() m where m.kode = ''30''') u;
    return next;
end
$$;
