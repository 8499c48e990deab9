-- The checks that the stock summaries agree with the ledger, and the ledger with the posted documents: one
-- row per check with the number of keys that differ (0 when it holds). `scripts/db-verify` prints them after a
-- restore, a move or an upgrade; the tests run the same checks after their steps. Each summary (the key totals
-- and their month rows, the warehouse's, the production stages' and the batches' totals, day and month rows,
-- the colours and batches, jet dyeing's balances, the yarn at the doubling partner, the issue notes' totals)
-- is recomputed from the ledger rows with the database's own definitions (the functions its triggers apply)
-- and compared key by key; the year-start balances are stored results of a run, not summaries, and are not
-- compared. It only reads, so it runs on a hot standby too; it reads every ledger row, so it is for checks,
-- not for screens.
drop function if exists orvena_db3.fverifikasi();
create function orvena_db3.fverifikasi()
    returns table (pemeriksaan text, selisih bigint)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
#variable_conflict use_column
begin
    -- The ledger rows every posted document of the five families writes, against the ledger.
    return query
    with p as (select 'P'::varchar s, coalesce(array_agg(ibukti), '{}') a from orvena_db3.bukti where ispost = '1'
               union all select 'M', coalesce(array_agg(ibukti), '{}') from orvena_db3.bukti_mkl where ispost = '1'
               union all select 'G', coalesce(array_agg(ibukti), '{}') from orvena_db3.bukti4 where ispost = '1'
               union all select 'J', coalesce(array_agg(ibukti), '{}') from orvena_db3.bukti2 where ispost = '1'
               union all select 'A', coalesce(array_agg(ibukti), '{}') from orvena_db3.bukti_2017 where ispost = '1'),
         r as (select k.sumber, k.ibukti, k.ibukti_detail, k.tgl, k.kd_transaksi, k.no_nota, k.jns_koreksi, k.kd_item,
                      k.kd_lokasi, k.jns_lokasi, k.kd_sub_lokasi, k.kd_sub_lokasi2, k.kd_warna, k.no_batch, k.qty_in,
                      k.qty_out, k.qty_in2, k.qty_out2, k.kd_konstruksi, k.kd_item1, k.kd_item2, k.no_order, k.satuan
               from p cross join lateral orvena_db3.kartu_baris(p.s, p.a) k
               where k.qty_in <> 0 or k.qty_out <> 0 or k.qty_in2 <> 0 or k.qty_out2 <> 0),
         l as (select k.sumber, k.ibukti, k.ibukti_detail, k.tgl, k.kd_transaksi, k.no_nota, k.jns_koreksi, k.kd_item,
                      k.kd_lokasi, k.jns_lokasi, k.kd_sub_lokasi, k.kd_sub_lokasi2, k.kd_warna, k.no_batch, k.qty_in,
                      k.qty_out, k.qty_in2, k.qty_out2, k.kd_konstruksi, k.kd_item1, k.kd_item2, k.no_order, k.satuan
               from orvena_db3.kartu_stok k)
    select 'ledger=posted_documents', count(*)
    from ((select * from r except all select * from l) union all (select * from l except all select * from r)) d;

    -- The key summary: its totals, and the totals through every month in which a key moved.
    return query
    select 'stok_kunci', count(*)
    from orvena_db3.stok_kunci k
    full join (select ikunci, sum(qty_in) i, sum(qty_out) o, sum(qty_in2) i2, sum(qty_out2) o2
               from orvena_db3.kartu_stok where ikunci is not null group by ikunci) x using (ikunci)
    where coalesce(k.qty_in, 0) <> coalesce(x.i, 0) or coalesce(k.qty_out, 0) <> coalesce(x.o, 0)
       or coalesce(k.qty_in2, 0) <> coalesce(x.i2, 0) or coalesce(k.qty_out2, 0) <> coalesce(x.o2, 0);

    return query
    select 'ledger_rows_keyed', count(*)
    from orvena_db3.kartu_stok k left join orvena_db3.stok_kunci s on s.ikunci = k.ikunci
    where k.sumber <> 'J' and (s.ikunci is null or s.kd_item <> coalesce(k.kd_item, '')
          or s.kd_sub_lokasi <> coalesce(k.kd_sub_lokasi, '') or s.kd_transaksi <> k.kd_transaksi
          or s.jns_koreksi <> k.jns_koreksi);

    -- A month row stays when a backdated unposting takes its month's last movement away: it then holds the
    -- key's totals through the months before, as every reader of the month rows (the latest row up to a
    -- month) takes it; so each row, moved in or kept, holds the totals through its month.
    return query
    with m as (select ikunci, date_trunc('month', tgl)::date bulan, sum(qty_in) i, sum(qty_out) o, sum(qty_in2) i2,
                      sum(qty_out2) o2
               from orvena_db3.kartu_stok where ikunci is not null group by 1, 2),
         k as (select ikunci, bulan from m union select ikunci, bulan from orvena_db3.stok_bulan),
         c as (select k.ikunci, k.bulan, sum(coalesce(m.i, 0)) over w i, sum(coalesce(m.o, 0)) over w o,
                      sum(coalesce(m.i2, 0)) over w i2, sum(coalesce(m.o2, 0)) over w o2
               from k left join m using (ikunci, bulan)
               window w as (partition by k.ikunci order by k.bulan))
    select 'stok_bulan', count(*)
    from c full join orvena_db3.stok_bulan b using (ikunci, bulan)
    where b.ikunci is null
       or b.qty_in <> c.i or b.qty_out <> c.o or b.qty_in2 <> c.i2 or b.qty_out2 <> c.o2;

    -- Colours and batches of stages 21, 22 and 30 (a missing place, colour or batch is a key of its own).
    return query
    select 'stok_batch', count(*)
    from (select b.jenis, b.kd_lokasi, coalesce(b.kd_sub_lokasi, E'\x01') s, coalesce(b.kd_item, E'\x01') i,
                 coalesce(b.kd_warna, E'\x01') w, coalesce(b.no_batch, E'\x01') n, b.kg, b.pcs, b.kg_2018, b.pcs_2018
          from orvena_db3.stok_batch b) b
    full join (select m.jenis, m.kd_lokasi, coalesce(m.kd_sub_lokasi, E'\x01') s, coalesce(m.kd_item, E'\x01') i,
                      coalesce(m.kd_warna, E'\x01') w, coalesce(m.no_batch, E'\x01') n, sum(m.kg) kg, sum(m.pcs) pcs,
                      sum(m.kg_2018) kg_2018, sum(m.pcs_2018) pcs_2018
               from orvena_db3.kartu_stok x
               cross join lateral orvena_db3.stok_batch_gerak(x.sumber, x.tgl, x.kd_transaksi, x.kd_lokasi,
                                                              x.kd_sub_lokasi, x.kd_sub_lokasi2, x.kd_item, x.kd_warna,
                                                              x.no_batch, x.qty_in, x.qty_out, x.qty_in2, x.qty_out2,
                                                              x.jns_koreksi) m
               where x.kd_lokasi in ('21', '22', '30')
               group by 1, 2, 3, 4, 5, 6) r using (jenis, kd_lokasi, s, i, w, n)
    where coalesce(b.kg, 0) <> coalesce(r.kg, 0) or coalesce(b.pcs, 0) <> coalesce(r.pcs, 0)
       or coalesce(b.kg_2018, 0) <> coalesce(r.kg_2018, 0) or coalesce(b.pcs_2018, 0) <> coalesce(r.pcs_2018, 0);

    return query
    select 'stok_warna', count(*)
    from (select distinct kd_item, kd_warna from orvena_db3.kartu_stok
          where sumber <> 'J' and kd_item is not null and kd_warna is not null) l
    where not exists (select 1 from orvena_db3.stok_warna w where w.kd_item = l.kd_item and w.kd_warna = l.kd_warna);

    return query
    select 'stok_warna_batch', count(*)
    from (select distinct kd_item, kd_warna, no_batch from orvena_db3.kartu_stok
          where sumber <> 'J' and kd_item is not null and kd_warna is not null and no_batch is not null) l
    where not exists (select 1 from orvena_db3.stok_warna_batch w
                      where w.kd_item = l.kd_item and w.kd_warna = l.kd_warna and w.no_batch = l.no_batch);

    -- The warehouse's stock places, in total and per day.
    return query
    with l as (select coalesce(kd_item, '') kd_item, coalesce(kd_warna, '') kd_warna,
                      coalesce(kd_sub_lokasi, '') kd_sub_lokasi, tgl::date tgl,
                      sum(qty_in) kg_in, sum(qty_out) kg_out, sum(qty_in2) pcs_in, sum(qty_out2) pcs_out
               from orvena_db3.kartu_stok where sumber <> 'J' and kd_lokasi = '30' and jns_lokasi = 'LOKASI'
               group by 1, 2, 3, 4)
    select 'stok_gudang_hari', count(*)
    from orvena_db3.stok_gudang_hari h full join l using (kd_item, kd_warna, kd_sub_lokasi, tgl)
    where coalesce(h.kg_in - h.kg_out, 0) <> coalesce(l.kg_in - l.kg_out, 0)
       or coalesce(h.pcs_in - h.pcs_out, 0) <> coalesce(l.pcs_in - l.pcs_out, 0);

    return query
    select 'stok_gudang', count(*)
    from orvena_db3.stok_gudang g
    full join (select coalesce(kd_item, '') kd_item, coalesce(kd_warna, '') kd_warna,
                      coalesce(kd_sub_lokasi, '') kd_sub_lokasi, sum(qty_in) kg_in, sum(qty_out) kg_out,
                      sum(qty_in2) pcs_in, sum(qty_out2) pcs_out
               from orvena_db3.kartu_stok where sumber <> 'J' and kd_lokasi = '30' and jns_lokasi = 'LOKASI'
               group by 1, 2, 3) t using (kd_item, kd_warna, kd_sub_lokasi)
    where coalesce(g.kg_in - g.kg_out, 0) <> coalesce(t.kg_in - t.kg_out, 0)
       or coalesce(g.pcs_in - g.pcs_out, 0) <> coalesce(t.pcs_in - t.pcs_out, 0);

    -- The production stages' figures, per day and in total (the ledger read once for both).
    return query
    with l as materialized (
             select m.jenis, m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch, x.tgl::date tgl, sum(m.kg) kg,
                    sum(m.pcs) pcs
             from orvena_db3.kartu_stok x
             cross join lateral orvena_db3.stok_produksi_gerak(x.sumber, x.kd_transaksi, x.jns_koreksi, x.kd_lokasi,
                                                               x.jns_lokasi, x.kd_sub_lokasi, x.kd_sub_lokasi2,
                                                               x.kd_item, x.kd_warna, x.no_batch, x.qty_in, x.qty_out,
                                                               x.qty_in2, x.qty_out2) m
             where x.sumber <> 'J' and x.kd_lokasi in ('10', '21', '22')
             group by 1, 2, 3, 4, 5, 6),
         t as (select jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, sum(kg) kg, sum(pcs) pcs from l
               group by 1, 2, 3, 4, 5)
    select 'stok_produksi_hari', (select count(*)
                                  from orvena_db3.stok_produksi_hari h
                                  full join l using (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, tgl)
                                  where coalesce(h.kg, 0) <> coalesce(l.kg, 0) or coalesce(h.pcs, 0) <> coalesce(l.pcs, 0))
    union all
    select 'stok_produksi', (select count(*)
                             from orvena_db3.stok_produksi p
                             full join t using (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch)
                             where coalesce(p.kg, 0) <> coalesce(t.kg, 0) or coalesce(p.pcs, 0) <> coalesce(t.pcs, 0));

    -- The month rows: per key and month in which it moved (and every month it kept a row for), the balance at
    -- the end of that month, and the first month of the key's next row. Against the day rows checked above for
    -- the warehouse and the production stages, against the ledger for the batches.
    return query
    with d as (select kd_item, kd_warna, kd_sub_lokasi, date_trunc('month', tgl)::date bulan,
                      sum(kg_in - kg_out) kg, sum(pcs_in - pcs_out) pcs
               from orvena_db3.stok_gudang_hari group by 1, 2, 3, 4),
         k as (select kd_item, kd_warna, kd_sub_lokasi, bulan from d
               union select kd_item, kd_warna, kd_sub_lokasi, bulan from orvena_db3.stok_gudang_bulan),
         c as (select k.*, sum(coalesce(d.kg, 0)) over w kg, sum(coalesce(d.pcs, 0)) over w pcs,
                      lead(k.bulan, 1, 'infinity') over w berikut
               from k left join d using (kd_item, kd_warna, kd_sub_lokasi, bulan)
               window w as (partition by k.kd_item, k.kd_warna, k.kd_sub_lokasi order by k.bulan))
    select 'stok_gudang_bulan', count(*)
    from c full join orvena_db3.stok_gudang_bulan b using (kd_item, kd_warna, kd_sub_lokasi, bulan)
    where b.bulan is null or c.kg <> b.kg or c.pcs <> b.pcs or c.berikut <> b.berikut;

    return query
    with d as (select jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, date_trunc('month', tgl)::date bulan,
                      sum(kg) kg, sum(pcs) pcs
               from orvena_db3.stok_produksi_hari group by 1, 2, 3, 4, 5, 6),
         k as (select jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, bulan from d
               union select jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, bulan from orvena_db3.stok_produksi_bulan),
         c as (select k.*, sum(coalesce(d.kg, 0)) over w kg, sum(coalesce(d.pcs, 0)) over w pcs,
                      lead(k.bulan, 1, 'infinity') over w berikut
               from k left join d using (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, bulan)
               window w as (partition by k.jenis, k.kd_sub_lokasi, k.kd_item, k.kd_warna, k.no_batch order by k.bulan))
    select 'stok_produksi_bulan', count(*)
    from c full join orvena_db3.stok_produksi_bulan b using (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, bulan)
    where b.bulan is null or c.kg <> b.kg or c.pcs <> b.pcs or c.berikut <> b.berikut;

    return query
    with d as (select b.ibatch, date_trunc('month', x.tgl)::date bulan, sum(m.kg) kg, sum(m.pcs) pcs,
                      sum(m.kg_2018) kg_2018, sum(m.pcs_2018) pcs_2018
               from orvena_db3.kartu_stok x
               cross join lateral orvena_db3.stok_batch_gerak(x.sumber, x.tgl, x.kd_transaksi, x.kd_lokasi,
                                                              x.kd_sub_lokasi, x.kd_sub_lokasi2, x.kd_item, x.kd_warna,
                                                              x.no_batch, x.qty_in, x.qty_out, x.qty_in2, x.qty_out2,
                                                              x.jns_koreksi) m
               join orvena_db3.stok_batch b
                 on b.jenis = m.jenis and b.kd_lokasi = m.kd_lokasi
                and coalesce(b.kd_sub_lokasi, E'\x01') = coalesce(m.kd_sub_lokasi, E'\x01')
                and coalesce(b.kd_item, E'\x01') = coalesce(m.kd_item, E'\x01')
                and coalesce(b.kd_warna, E'\x01') = coalesce(m.kd_warna, E'\x01')
                and coalesce(b.no_batch, E'\x01') = coalesce(m.no_batch, E'\x01')
               -- the warehouse keeps no month rows of its batches
               where x.kd_lokasi in ('21', '22')
               group by 1, 2),
         k as (select ibatch, bulan from d union select ibatch, bulan from orvena_db3.stok_batch_bulan),
         c as (select k.*, sum(coalesce(d.kg, 0)) over w kg, sum(coalesce(d.pcs, 0)) over w pcs,
                      sum(coalesce(d.kg_2018, 0)) over w kg_2018, sum(coalesce(d.pcs_2018, 0)) over w pcs_2018,
                      lead(k.bulan, 1, 'infinity') over w berikut
               from k left join d using (ibatch, bulan)
               window w as (partition by k.ibatch order by k.bulan))
    select 'stok_batch_bulan', count(*)
    from c full join orvena_db3.stok_batch_bulan b using (ibatch, bulan)
    where b.bulan is null or c.kg <> b.kg or c.pcs <> b.pcs or c.kg_2018 <> b.kg_2018 or c.pcs_2018 <> b.pcs_2018
       or c.berikut <> b.berikut;

    -- Jet dyeing: the balances per order and the movements per construction.
    return query
    select 'stok_jetdyeing', count(*)
    from orvena_db3.stok_jetdyeing s
    full join (select left(coalesce(kd_item1, kd_item2), 3) saldo, coalesce(kd_konstruksi, '') kd_konstruksi,
                      coalesce(satuan, '') satuan, coalesce(kd_warna, '') kd_warna, coalesce(no_order, '') no_order,
                      sum(qty_in) i, sum(qty_out) o, sum(qty_in2) i2, sum(qty_out2) o2
               from orvena_db3.kartu_stok where sumber = 'J' group by 1, 2, 3, 4, 5) x
        using (saldo, kd_konstruksi, satuan, kd_warna, no_order)
    where coalesce(s.qty_in, 0) <> coalesce(x.i, 0) or coalesce(s.qty_out, 0) <> coalesce(x.o, 0)
       or coalesce(s.qty_in2, 0) <> coalesce(x.i2, 0) or coalesce(s.qty_out2, 0) <> coalesce(x.o2, 0);

    return query
    select 'stok_jetdyeing_gerak', count(*)
    from orvena_db3.stok_jetdyeing_gerak g
    full join (select coalesce(k.kd_konstruksi, '') kd_konstruksi, coalesce(k.satuan, '') satuan, j.jenis,
                      sum(k.qty_in) i, sum(k.qty_out) o, sum(k.qty_in2) i2, sum(k.qty_out2) o2
               from orvena_db3.kartu_stok k
               left join orvena_db3.bukti2 h on h.ibukti = k.ibukti
               cross join lateral (select orvena_db3.fjenis_gerak_jet(k.kd_transaksi, k.kd_item1, h.status) jenis) j
               where k.sumber = 'J' and j.jenis is not null
               group by 1, 2, 3) x using (kd_konstruksi, satuan, jenis)
    where coalesce(g.qty_in, 0) <> coalesce(x.i, 0) or coalesce(g.qty_out, 0) <> coalesce(x.o, 0)
       or coalesce(g.qty_in2, 0) <> coalesce(x.i2, 0) or coalesce(g.qty_out2, 0) <> coalesce(x.o2, 0);

    -- The yarn at the doubling partner: its totals and its day rows (the balance at the end of each day, the
    -- key's next day with a row) against the doubling's 689 and 885 rows at the stock places.
    return query
    with l as (select kd_lokasi, coalesce(kd_item, '') kd_item, coalesce(kd_warna, '') kd_warna, tgl::date tgl,
                      sum(qty_out - qty_in) kg, sum(qty_out2 - qty_in2) pcs
               from orvena_db3.kartu_stok
               where kd_transaksi in ('689', '885') and jns_lokasi = 'LOKASI' and sumber <> 'J'
               group by 1, 2, 3, 4),
         h as (select h.kd_lokasi, h.kd_item, h.kd_warna, h.tgl, h.kg, h.pcs, h.berikut,
                      lead(h.tgl, 1, 'infinity') over (partition by h.kd_lokasi, h.kd_item, h.kd_warna
                                                       order by h.tgl) lanjut
               from orvena_db3.stok_doubling_hari h),
         d as (select h.kg hkg, h.pcs hpcs, h.berikut, h.lanjut,
                      sum(coalesce(l.kg, 0)) over w skg, sum(coalesce(l.pcs, 0)) over w spcs
               from l full join h using (kd_lokasi, kd_item, kd_warna, tgl)
               window w as (partition by kd_lokasi, kd_item, kd_warna order by tgl))
    select 'stok_doubling_hari', count(*)
    from d
    where d.hkg is null or d.hkg <> d.skg or d.hpcs <> d.spcs or d.berikut <> d.lanjut
    union all
    select 'stok_doubling', count(*)
    from orvena_db3.stok_doubling s
    full join (select kd_lokasi, kd_item, kd_warna, sum(kg) kg, sum(pcs) pcs from l group by 1, 2, 3) t
        using (kd_lokasi, kd_item, kd_warna)
    where coalesce(s.kg, 0) <> coalesce(t.kg, 0) or coalesce(s.pcs, 0) <> coalesce(t.pcs, 0);

    -- The grey-yarn issue notes' totals per yarn.
    return query
    select 'bon_barang_total', count(*)
    from orvena_db3.bon_barang_total t
    full join (select id_bag, id_sub_bag, kd_barang, sum(qty) qty from krdl02.bon_barang group by 1, 2, 3) b
        using (id_bag, id_sub_bag, kd_barang)
    where coalesce(t.qty, 0) <> coalesce(b.qty, 0);

    -- Their sums at the end of each day with notes, and the ranges from day row to day row.
    return query
    with n as (select id_bag, id_sub_bag, kd_barang, tgl::date tgl, sum(qty) qty
               from krdl02.bon_barang group by 1, 2, 3, 4),
         h as (select h.*, lead(h.tgl, 1, 'infinity') over (partition by h.id_bag, h.id_sub_bag, h.kd_barang
                                                             order by h.tgl) lanjut
               from orvena_db3.bon_barang_hari h),
         d as (select h.qty hqty, h.berikut, h.lanjut, sum(coalesce(n.qty, 0)) over w sqty
               from n full join h using (id_bag, id_sub_bag, kd_barang, tgl)
               window w as (partition by id_bag, id_sub_bag, kd_barang order by tgl))
    select 'bon_barang_hari', count(*)
    from d
    where d.hqty is null or d.hqty <> d.sqty or d.berikut <> d.lanjut;
end
$$;

revoke all on function orvena_db3.fverifikasi() from public;
grant execute on function orvena_db3.fverifikasi() to velmar_admin;
