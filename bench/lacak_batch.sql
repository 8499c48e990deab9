-- Timed start points of "Lacak Batch" at document date p_tgl (see README.md): a batch, a lot, a dyeing
-- result, a hand-over to the warehouse, a receipt and an issue line of the day before p_tgl (so that every
-- step after it is there), and the busiest lot number of the whole history (the generator uses its lot
-- numbers again every day). Median of ten runs after a warm-up run, in milliseconds; "hasil" the number of
-- nodes.
create or replace function bench.lacak(p_tgl date)
    returns table (skenario text, ms numeric, hasil text)
    language plpgsql
as $$
declare
    v_hari  date;
    v_batch text;
    v_lot   text;
    v_792   text;
    v_796   text;
    v_881   text;
    v_baris text;
    v_ramai text;
begin
    select max(h.tgl)::date - 3 into v_hari from orvena_db3.bukti h
    where h.kd_transaksi = '792' and h.ispost = '1' and h.tgl < p_tgl + 1;
    select btrim(d.no_batch), btrim(d.kd_item2), h.no_nota into v_batch, v_lot, v_792
    from orvena_db3.bukti h join orvena_db3.bukti_detail d on d.ibukti = h.ibukti
    where h.kd_transaksi = '792' and h.ispost = '1' and h.tgl >= v_hari and h.tgl < v_hari + 1
    order by d.ibukti_detail limit 1;
    select h.no_nota into v_796 from orvena_db3.bukti h
    where h.kd_transaksi = '796' and h.ispost = '1' and h.tgl >= v_hari and h.tgl < v_hari + 2
    order by h.tgl limit 1;
    select h.no_nota into v_881 from orvena_db3.bukti4 h
    where h.kd_transaksi = '881' and h.ispost = '1' and h.tgl >= v_hari and h.tgl < v_hari + 3
    order by h.tgl limit 1;
    select d.ibukti_detail::text into v_baris
    from orvena_db3.bukti4 h join orvena_db3.bukti_detail4 d on d.ibukti = h.ibukti
    where h.kd_transaksi like '6%' and h.ispost = '1' and h.tgl >= v_hari and h.tgl < v_hari + 4
    order by h.tgl, d.ibukti_detail limit 1;
    select btrim(d.kd_item2) into v_ramai from orvena_db3.bukti_detail d
    where d.kd_item2 is not null group by btrim(d.kd_item2) order by count(*) desc limit 1;

    for skenario, ms, hasil in
        select x.s, u.ms, (select count(*)::text from orvena_db3.flacak_batch(x.j, x.v, x.k))
        from (values ('trace, batch ' || v_batch, 'BATCH', v_batch, null),
                     ('trace, lot ' || v_lot, 'LOT', v_lot, null),
                     ('trace, dyeing result ' || v_792, 'NOTA', v_792, null),
                     ('trace, hand-over to the warehouse ' || v_796, 'NOTA', v_796, null),
                     ('trace, warehouse receipt ' || v_881, 'NOTA', v_881, null),
                     ('trace, issue line ' || v_baris, 'BARIS', v_baris, 'bukti4'),
                     ('trace, busiest lot ' || v_ramai, 'LOT', v_ramai, null)) as x(s, j, v, k)
        cross join lateral bench.ukur(format('select * from orvena_db3.flacak_batch(%L, %L, %L)', x.j, x.v, x.k)) u
    loop
        return next;
    end loop;
end
$$;
