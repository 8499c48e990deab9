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
        -- Period screens and lists over the month up to the day, as their screens read them.
        skenario := v_label || ': Info Mutasi Stok, month (finfo_mutasigw_konstruksi)';
        select u.ms, u.hasil || ' rows' into ms, hasil
        from bench.ukur(format('select count(*) from orvena_db3.finfo_mutasigw_konstruksi(%L, %L, 1, ''30'')',
                               v_hari - 30, v_hari), v_n) u;
        return next;
        skenario := v_label || ': warehouse chart, month (fgrafik_gudang)';
        select u.ms, u.hasil || ' rows' into ms, hasil
        from bench.ukur(format('select count(*) from orvena_db3.fgrafik_gudang(%L, %L, ''30'')', v_hari - 30, v_hari),
                        v_n) u;
        return next;
        skenario := v_label || ': issue browse recipe-count footer 682, month';
        select u.ms, u.hasil || ' recipes' into ms, hasil
        from bench.ukur(format('select count(resep) from (select distinct no_bukti as resep '
                               'from orvena_db3.vvalidasikeluarbbfrm4 where tanggal >= %L::date '
                               'and tanggal < %L::date + 1 and kd_transaksi = ''682'') x', v_hari - 30, v_hari),
                        v_n) u;
        return next;
        skenario := v_label || ': 792 item list, all items (fsaldo of stage 21)';
        select u.ms, u.hasil || ' keys' into ms, hasil
        from bench.ukur(format('select count(*) from orvena_db3.fsaldo(%L, ''21'')', v_hari), v_n) u;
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

-- The medians of the postings measured under each label.
drop function if exists bench.posting_median();
create or replace function bench.posting_median()
    returns table (label text, runs bigint, lines integer, posting_ms numeric, unposting_ms numeric)
    language sql
as $$
    select w.label, count(*), max(w.baris), round(percentile_cont(0.5) within group (order by w.posting)::numeric, 1),
           round(percentile_cont(0.5) within group (order by w.unposting)::numeric, 1)
    from bench.posting_waktu w
    group by w.label
    order by w.label
$$;
