-- Timed scenarios of the jet-dyeing screens (see README.md): the open-balance lists of 811 (orders) and 812
-- (dyed results, the ready-made list), and the work-in-process fill and read for the month of p_tgl.
create or replace function bench.jalankan_jet(p_tgl date)
    returns table (skenario text, ms numeric, hasil text)
    language plpgsql
as $$
declare
    v_awal text := quote_literal(date_trunc('month', p_tgl)::date);
    v_akhir text := quote_literal(p_tgl);
begin
    skenario := 'jet dyeing 811 order balance list (fsaldo_jetdyeing)';
    select b.ms, b.hasil into ms, hasil
    from bench.ukur('select * from orvena_db3.fsaldo_jetdyeing(''810'') order by satuan, kd_konstruksi, no_order') b;
    return next;
    skenario := 'jet dyeing 812 result balance list (vlook_keluar_jetdyeing)';
    select b.ms, b.hasil into ms, hasil from bench.ukur('select * from orvena_db3.vlook_keluar_jetdyeing') b;
    return next;
    skenario := 'jet dyeing 811 order balance summed over the ledger (gd_stok2)';
    select b.ms, b.hasil into ms, hasil
    from bench.ukur('select a.kd_konstruksi, b.no_order, sum(b.qty_in2 - b.qty_out2) as qty '
                    'from orvena_db3.vkonstruksi_jetdyeing a join orvena_db3.gd_stok2 b '
                    '  on a.kd_konstruksi = b.kd_konstruksi '
                    'where b.tgl <= localtimestamp and (b.kd_item1 like ''810%'' or b.kd_item2 like ''810%'') '
                    'group by 1, 2 having sum(b.qty_in2 - b.qty_out2) <> 0', 3) b;
    return next;
    skenario := 'jet dyeing work in process, one month (finfo_wip_jetdyeing, as its screen reads it)';
    select b.ms, b.hasil into ms, hasil
    from bench.ukur('select * from orvena_db3.finfo_wip_jetdyeing(' || v_awal || ', ' || v_akhir || ')') b;
    return next;
end
$$;

drop function if exists bench.wip_jet(date, date);
