-- The warehouse issues at scale (loaded by run.sh after benchmark.sql): the stock list of the issue screens,
-- the 681 lookup, and one clerk's 20-line issue stored and posted (the stock checked again at posting).

-- Stores a 682 issue of 20 lines of the day's stock rows (a twentieth of what each row keeps on that day and
-- every later day, which is what an issue of that day may take), posts it and undoes it; returns the
-- posting's number.
create or replace function bench.keluar_20(p_tgl date)
    returns text
    language plpgsql
as $$
declare
    h integer;
    v_nota text;
begin
    insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status)
    values ('682', p_tgl + time '10:00', '0', 'E', '220', 'OUT') returning ibukti into h;
    insert into orvena_db3.bukti_detail4 (ibukti, kd_item, keterangan, kd_warna, kd_sub_lokasi, kd_sub_lokasi2, qty1,
                                          qty6, qty3, qty8, rasio, status, no_batch)
    select h, s.kd_item, s.nama_item, s.kd_warna, '30-10000', s.kd_sub_lokasi, s.qty, s.qty2, round(l.kg / 20, 4),
           round(l.pcs / 20, 4), s.rasio, 'LUSI', '-'
    from orvena_db3.flist_stok_keluar(p_tgl, '30', '30', '', '') s
    cross join lateral orvena_db3.fstok_gudang_terendah(s.kd_item, s.kd_warna, s.kd_sub_lokasi, p_tgl) l
    where l.kg > 0 and l.pcs > 0
    limit 20;
    update orvena_db3.bukti4 set ispost = '1' where ibukti = h returning no_nota into v_nota;
    raise sqlstate 'ZB001';
exception when sqlstate 'ZB001' then
    return v_nota;
end
$$;

create or replace function bench.keluar(p_tgl date)
    returns table (skenario text, ms numeric, hasil text)
    language plpgsql
as $$
declare
    v_tgl text := quote_literal(p_tgl);
begin
    skenario := 'issue stock list 682-689 (flist_stok_keluar), no filter';
    select u.ms, u.hasil into ms, hasil
    from bench.ukur(format('select * from orvena_db3.flist_stok_keluar(%s, ''30'', ''30'', '''', '''')', v_tgl)) u;
    return next;
    skenario := 'issue stock list 682-689 (flist_stok_keluar), item and colour filter';
    select u.ms, u.hasil into ms, hasil
    from bench.ukur(format('select * from orvena_db3.flist_stok_keluar(%s, ''30'', ''30'', ''BENANG 2001'', ''W'')',
                           v_tgl)) u;
    return next;
    skenario := 'issue stock list 682-689, 10 days back';
    select u.ms, u.hasil into ms, hasil
    from bench.ukur(format('select * from orvena_db3.flist_stok_keluar(%s, ''30'', ''30'', '''', '''')',
                           quote_literal(p_tgl - 10))) u;
    return next;
    skenario := '681 stock list (flist_stok_681)';
    select u.ms, u.hasil into ms, hasil from bench.ukur(format('select bench.lookup_681(%s) as baris', v_tgl), 5) u;
    return next;
    skenario := 'dyeing order stock list (flist_stok_order)';
    select u.ms, u.hasil into ms, hasil
    from bench.ukur(format('select * from orvena_db3.flist_stok_order(%s, ''30'', '''', '''')', v_tgl)) u;
    return next;
    skenario := '20-line issue stored and posted (stock checked at posting)';
    select u.ms, u.hasil into ms, hasil from bench.ukur(format('select bench.keluar_20(%s) as nota', v_tgl), 5) u;
    return next;
end
$$;

-- The 681 stock list as its screen reads it: the warehouse's stock of the document's day, no filter.
create or replace function bench.lookup_681(p_tgl date)
    returns bigint
    language sql
as $$
    select count(*) from orvena_db3.flist_stok_681(p_tgl, '', '')
$$;
