-- Timed scenarios of period control (see README.md): the year start's closing balances per group, replaced
-- in one call each, for the closing of the measured day's year and of the year before it.

create or replace function bench.jalankan_periode(p_tgl date)
    returns table (skenario text, ms numeric, baris bigint)
    language plpgsql
as $$
declare
    v_tahun   integer;
    v_mulai   timestamptz;
    v_waktu   numeric[];
    v_kelompok text;
begin
    foreach v_tahun in array array[extract(year from p_tgl)::integer + 1, extract(year from p_tgl)::integer] loop
        foreach v_kelompok in array array['SOFTCONE0', 'SOFTCONE1', 'PENGERING0', 'PENGERING1', 'GW'] loop
            v_waktu := '{}';
            execute 'call orvena_db3.proc_saldo_awal_tahun($1, $2)' using v_tahun, v_kelompok; -- warm-up
            for i in 1 .. 5 loop
                v_mulai := clock_timestamp();
                execute 'call orvena_db3.proc_saldo_awal_tahun($1, $2)' using v_tahun, v_kelompok;
                v_waktu := v_waktu || extract(epoch from clock_timestamp() - v_mulai) * 1000;
            end loop;
            skenario := 'year start ' || v_tahun || ' (closing ' || (v_tahun - 1) || '), ' || v_kelompok;
            select round(percentile_cont(0.5) within group (order by w)::numeric, 2) into ms from unnest(v_waktu) w;
            if v_kelompok = 'GW' then
                select count(*) into baris from orvena_db3.item_saldo_gw where tahun = v_tahun;
            else
                select count(*) into baris from orvena_db3.item_saldo_dyeing
                where tahun = v_tahun and pengelompokan = v_kelompok;
            end if;
            return next;
        end loop;
    end loop;
end
$$;
