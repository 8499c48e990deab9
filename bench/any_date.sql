-- The stock lists for a document dated today, one month, one year and five years before the last day of the
-- data (loaded by run.sh after benchmark.sql and warehouse_issues.sql): each list of a past day reads the
-- balances at the end of that day, which the month rows give in the same time whatever the distance.
create or replace function bench.tanggal(p_tgl date)
    returns table (skenario text, ms numeric, hasil text)
    language plpgsql
as $$
declare
    v_hari  date;
    v_label text;
    v_n     integer;
begin
    foreach v_hari in array array[p_tgl, p_tgl - 30, p_tgl - 365, p_tgl - 1826] loop
        v_label := case p_tgl - v_hari when 0 then 'today' when 30 then '1 month back' when 365 then '1 year back'
                   else '5 years back' end;
        v_n := case when p_tgl - v_hari > 400 then 3 else 5 end;
        skenario := v_label || ': issue stock list 682-689 (flist_stok_keluar)';
        select u.ms, (select count(*) from orvena_db3.flist_stok_keluar(v_hari, '30', '30', '', '')) || ' rows'
        into ms, hasil
        from bench.ukur(format('select * from orvena_db3.flist_stok_keluar(%L, ''30'', ''30'', '''', '''')', v_hari),
                        v_n) u;
        return next;
        skenario := v_label || ': 681 lookup (proc_temp_lookup_gw and flist_stok_681)';
        select u.ms, u.hasil || ' rows' into ms, hasil
        from bench.ukur(format('select bench.lookup_681(%L) as baris', v_hari), v_n) u;
        return next;
        skenario := v_label || ': dyeing order stock list (flist_stok_order)';
        select u.ms, (select count(*) from orvena_db3.flist_stok_order(v_hari, '30', '', '')) || ' rows'
        into ms, hasil
        from bench.ukur(format('select * from orvena_db3.flist_stok_order(%L, ''30'', '''', '''')', v_hari), v_n) u;
        return next;
        skenario := v_label || ': stock list 795 (fstok_serah_terima)';
        select u.ms, (select count(*) from orvena_db3.fstok_serah_terima(v_hari, '21', '21', date '2018-01-01', true,
                                                                          null)) || ' rows'
        into ms, hasil
        from bench.ukur(format('select * from orvena_db3.fstok_serah_terima(%L, ''21'', ''21'', date ''2018-01-01'', '
                               'true, null)', v_hari), v_n) u;
        return next;
        skenario := v_label || ': stock list 796 (fstok_serah_terima)';
        select u.ms, (select count(*) from orvena_db3.fstok_serah_terima(v_hari, '22', '22', null, false, null))
                     || ' rows'
        into ms, hasil
        from bench.ukur(format('select * from orvena_db3.fstok_serah_terima(%L, ''22'', ''22'', null, false, null)',
                               v_hari), v_n) u;
        return next;
        skenario := v_label || ': stock list 804 (fstok_koreksi_celup)';
        select u.ms, (select count(*) from orvena_db3.fstok_koreksi_celup(v_hari, '21', '21', '')) || ' rows'
        into ms, hasil
        from bench.ukur(format('select * from orvena_db3.fstok_koreksi_celup(%L, ''21'', ''21'', '''')', v_hari),
                        v_n) u;
        return next;
        skenario := v_label || ': stock list 807 (fstok_koreksi_celup)';
        select u.ms, (select count(*) from orvena_db3.fstok_koreksi_celup(v_hari, '22', '22', '')) || ' rows'
        into ms, hasil
        from bench.ukur(format('select * from orvena_db3.fstok_koreksi_celup(%L, ''22'', ''22'', '''')', v_hari),
                        v_n) u;
        return next;
        skenario := v_label || ': production figures, coloured stock L (fsaldo_produksi)';
        select u.ms, (select count(*) from orvena_db3.fsaldo_produksi(v_hari, 'L')) || ' rows' into ms, hasil
        from bench.ukur(format('select * from orvena_db3.fsaldo_produksi(%L, ''L'')', v_hari), v_n) u;
        return next;
    end loop;
end
$$;
