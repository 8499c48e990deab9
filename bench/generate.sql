-- Data at scale for the benchmarks: a department with many yarns and colours and years of posted documents,
-- written through the same tables, triggers, numbering and posting as the screens use (see README.md).
--
--   call bench.masters(bases, colours)            items of 4 stages per base, colours, places, machines
--   call bench.generate(first_month, months, chains_per_day)
--
-- Every working day (Monday to Saturday) `chains_per_day` yarn lots go the whole way: the purchasing warehouse's
-- issue note of grey yarn, then 791 -> 794 -> 792 -> 795 -> 793 -> 796 -> 881 -> an issue (681-687, or 689 to the
-- doubling partner, back with 885 and issued with 682), ten lines to a document. About one lot in fifty gets
-- corrections (799 with direction kinds and signed kinds before it leaves the softcone stock, 804 KOREKSI1 adding
-- to the dyeing supply or signed KOREKSI2 on the dyed stock, 807 signed KOREKSI2 on the dried stock), one in a
-- hundred goes to a partner (688) instead, one in a hundred is dyed by a partner (797 out of and 798 back into the
-- dyed stock); each month has jet dyeing (810-812) and grey-yarn receipts (882). Every step takes what the
-- previous one holds of the lot, so no place's stock goes below zero. About one document in a hundred of the last
-- five weeks stays unposted, and its lots wait there. Each month is committed on its own.

create schema if not exists bench;

create or replace procedure bench.masters(p_bases integer, p_colours integer)
    language plpgsql
as $$
begin
    insert into orvena_db3.jns_item (kd_jns_item, jns_brg)
    values ('10', 'WIP SOFTCONE'), ('21', 'WIP PENCELUPAN'), ('22', 'WIP PENGERINGAN'), ('30', 'BENANG WARNA')
    on conflict do nothing;
    insert into orvena_db3.satuan (kd_satuan, satuan) values ('PC', 'PCS') on conflict do nothing;
    insert into orvena_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item)
    values ('10', 'BENANG PRODUKSI', '10'), ('30', 'BENANG WARNA', '30') on conflict do nothing;
    insert into orvena_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel)
    select 'G' || lpad(g::text, 2, '0'), 'BENANG GRUP ' || g, '10' from generate_series(1, 10) g
    on conflict do nothing;
    insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_satuan, min_stok, isfixed,
                                 isjasa, rasio, rasio2)
    select k || '.' || (20000 + b), k, 'BENANG ' || (20000 + b), case when k = '30' then '30' else '10' end,
           'G' || lpad((b % 10 + 1)::text, 2, '0'), 'PC', 0, '0', case when k = '30' then '1' else '0' end,
           case when k = '10' then 0.05 else 1.25 end, 1.25
    from generate_series(1, p_bases) b
    cross join unnest(array['10', '21', '22', '30']) k
    on conflict do nothing;
    -- Each softcone item is wound from one grey yarn of the purchasing warehouse; a conversion row that
    -- names no grey yarn at all gets that one.
    insert into orvena_db3.konversi_item_pgd (kd_item1, kd_item2)
    select '10.' || (20000 + b), 'BG-' || (20000 + b) from generate_series(1, p_bases) b
    on conflict (kd_item1) do update set kd_item2 = excluded.kd_item2
    where num_nonnulls(konversi_item_pgd.kd_item2, konversi_item_pgd.kd_item3, konversi_item_pgd.kd_item4,
                       konversi_item_pgd.kd_item5, konversi_item_pgd.kd_item6, konversi_item_pgd.kd_item7,
                       konversi_item_pgd.kd_item8, konversi_item_pgd.kd_item9, konversi_item_pgd.kd_item10,
                       konversi_item_pgd.kd_item11, konversi_item_pgd.kd_item12, konversi_item_pgd.kd_item13,
                       konversi_item_pgd.kd_item14) = 0;
    insert into orvena_db3.konversi_kel_benang (kd_item30, kd_item_benang)
    select '30.' || (20000 + b), '30.' || (20000 + b) from generate_series(1, p_bases) b on conflict do nothing;
    insert into orvena_db3.warna_baru (kd_warna, warna, isfixed)
    select 'W' || lpad(w::text, 2, '0'), 'WARNA ' || w, '1' from generate_series(1, p_colours) w
    on conflict do nothing;
    insert into orvena_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi, kps, jml, eff, kd_benang)
    select s, s || p.akhir, p.jenis, p.kps, p.jml, 90, p.benang
    from unnest(array['10', '21', '22', '30', '40']) s
    cross join (values ('-00000', 'LOKASI', null::numeric, null::numeric, null::text),
                       ('-10000', 'PROSES', null, null, null),
                       ('-20000', 'PROSES', null, null, null)) as p(akhir, jenis, kps, jml, benang)
    union all
    -- the warehouse's second stock place
    select '30', '30-00001', 'LOKASI', null, null, 90, null
    union all
    select s, s || '-001' || lpad(m::text, 2, '0'), 'MESIN', 300, 240, 90, 'G' || lpad((m % 10 + 1)::text, 2, '0')
    from unnest(array['10', '21', '22']) s
    cross join generate_series(1, 20) m
    on conflict do nothing;
    insert into orvena_db3.konstruksi_jetdyeing (kd_konstruksi, nama_konstruksi, sub_kelompok, satuan, rasio)
    values ('230', 'KAIN 230', 'KAIN 230', 'METER', 6), ('310', 'SARUNG 310', 'SARUNG 310', 'POTONG', 6)
    on conflict do nothing;
    update orvena_db3.tutup_buku set transaksi = null, buku = null;
end
$$;

create or replace procedure bench.generate(p_awal date, p_bulan integer, p_rantai integer)
    language plpgsql
as $$
declare
    v_bases   integer := (select count(*) from orvena_db3.item where kd_jns_item = '10' and kd_item like '10.2%');
    v_colours integer := (select count(*) from orvena_db3.warna_baru where kd_warna like 'W%');
    v_bulan   date;
    v_m       integer;
begin
    for v_m in 0 .. p_bulan - 1 loop
        v_bulan := (p_awal + make_interval(months => v_m))::date;

        -- The lots of the month: day, running number within the day, yarn, colour, cones.
        create temporary table lot on commit drop as
        select row_number() over ()::integer as n, d::date as hari, r as urut,
               '2' || lpad((1 + (hashint4(d::date - date '2000-01-01' + r * 7919) & 2147483647) % v_bases)::text, 4, '0')
                   as base,
               'W' || lpad((1 + (hashint4(r * 31 + extract(day from d)::integer) & 2147483647) % v_colours)::text, 2, '0')
                   as warna,
               (150 + (hashint4(r + extract(doy from d)::integer * 1000) & 2147483647) % 100)::numeric as pcs,
               r % 100 as nasib, (r - 1) / 10 as grup
        from generate_series(v_bulan, (v_bulan + interval '1 month' - interval '1 day')::date, interval '1 day') d
        cross join generate_series(1, p_rantai) r
        where extract(isodow from d) < 7;

        -- A lot's corrections and what each stage passes on: every stage takes exactly what the previous one
        -- holds of the lot. The softcone correction (799) and the corrections of the dyed (804 KOREKSI2) and
        -- dried (807) stock come before the lot leaves the place they correct, so a decrease leaves less to
        -- hand over and nothing goes below zero; a correction of the dyeing supply (804 KOREKSI1) only adds.
        create temporary table lot_qty on commit drop as
        select l.n, k799.kind as kind799, k804.kind as kind804, k.*,
               l.pcs * 1.25 + k.kg799 as kg794, l.pcs + k.pcs799 as pcs794,
               l.pcs * 1.25 + k.kg799 + k.kg804 as kg795, l.pcs + k.pcs799 + k.pcs804 as pcs795,
               l.pcs * 1.25 + k.kg799 + k.kg804 + k.kg807 as kg796, l.pcs + k.pcs799 + k.pcs804 + k.pcs807 as pcs796
        from lot l
        cross join lateral (select (array['KOREKSI2_IN', 'KOREKSI2', 'KOREKSI2_OUT', 'KOREKSI1_IN'])[1 + l.grup % 4]
                                   as kind) k799
        cross join lateral (select (array['KOREKSI1', 'KOREKSI2'])[1 + l.grup % 2] as kind) k804
        cross join lateral (
            select case when l.nasib not in (7, 57) then 0
                        when k799.kind = 'KOREKSI2_IN' then 2.5 when k799.kind = 'KOREKSI2_OUT' then -2.5
                        when k799.kind = 'KOREKSI2' then case when l.n % 2 = 0 then -2.5 else 2.5 end
                        else 0 end as kg799,
                   case when l.nasib not in (7, 57) then 0
                        when k799.kind = 'KOREKSI2_IN' then 2 when k799.kind = 'KOREKSI2_OUT' then -2
                        when k799.kind = 'KOREKSI2' then case when l.n % 2 = 0 then -2 else 2 end
                        else 0 end as pcs799,
                   case when l.nasib in (23, 73) and k804.kind = 'KOREKSI2'
                        then case when l.n % 2 = 0 then -2.5 else 2.5 end else 0 end as kg804,
                   case when l.nasib in (23, 73) and k804.kind = 'KOREKSI2'
                        then case when l.n % 2 = 0 then -2 else 2 end else 0 end as pcs804,
                   case when l.nasib = 41 then case when l.n % 2 = 0 then -2.5 else 2.5 end else 0 end as kg807,
                   case when l.nasib = 41 then case when l.n % 2 = 0 then -2 else 2 end else 0 end as pcs807) k;

        -- One step of the way per row: the code, its date, its family, the document it goes on (ten lots to a
        -- document of the same code and day), the kind of a correction and the kilograms and pieces the step
        -- moves (a correction: its own quantity, as the line carries it). About one lot in a hundred is dyed
        -- by a partner: sent from the dyed stock (797) and received back into it (798) before it goes on. A lot
        -- waits a day in the softcone stock, two in the dyed stock, a day in the drying supply and in the dried
        -- stock, two in the warehouse.
        create temporary table langkah on commit drop as
        select l.*, s.kode, s.tgl, s.keluarga, s.kind, s.kg, s.qpcs
        from lot l
        join lot_qty q on q.n = l.n
        cross join lateral (
            select '791' as kode, l.hari + time '07:00' as tgl, 'P' as keluarga, null::text as kind,
                   l.pcs * 1.25 as kg, l.pcs as qpcs
            union all select '799', l.hari + time '09:00', 'P', q.kind799,
                             case when q.kind799 = 'KOREKSI2' then q.kg799 else 2.5 end,
                             case when q.kind799 = 'KOREKSI2' then q.pcs799 else 2 end
                      where l.nasib in (7, 57)
            union all select '794', l.hari + 1 + time '10:00', 'P', null, q.kg794, q.pcs794
            union all select '792', l.hari + 2 + time '08:00', 'P', null, q.kg794, q.pcs794
            union all select '797', l.hari + 2 + time '09:00', 'M', null, q.kg794, q.pcs794 where l.nasib = 91
            union all select '798', l.hari + 2 + time '10:00', 'M', null, q.kg794, q.pcs794 where l.nasib = 91
            union all select '804', l.hari + 2 + time '11:00', 'P', q.kind804,
                             case when q.kind804 = 'KOREKSI2' then q.kg804 else 2.5 end,
                             case when q.kind804 = 'KOREKSI2' then q.pcs804 else 2 end
                      where l.nasib in (23, 73)
            union all select '795', l.hari + 4 + time '14:00', 'P', null, q.kg795, q.pcs795
            union all select '793', l.hari + 5 + time '08:00', 'P', null, q.kg795, q.pcs795
            union all select '807', l.hari + 5 + time '11:00', 'P', 'KOREKSI2', q.kg807, q.pcs807 where l.nasib = 41
            union all select '796', l.hari + 6 + time '14:00', 'P', null, q.kg796, q.pcs796
            union all select '881', l.hari + 6 + time '16:00', 'G', null, q.kg796, q.pcs796
            union all select case when l.nasib = 13 then '688'
                                  else (array['681', '682', '683', '684', '685', '686', '687', '689'])[1 + l.urut % 8]
                             end, l.hari + 8 + time '09:00', 'G', null, q.kg796, q.pcs796
            -- yarn sent to the doubling partner (689) comes back doubled (885) four days later and is then
            -- issued to the weaving preparation (682), as a department's doubling goes
            union all select '885', l.hari + 12 + time '09:00', 'G', null, q.kg796, q.pcs796
                      where l.nasib <> 13 and l.urut % 8 = 7
            union all select '682', l.hari + 14 + time '09:00', 'G', null, q.kg796, q.pcs796
                      where l.nasib <> 13 and l.urut % 8 = 7) s;

        -- About one document in a hundred of the last five weeks stays unposted (older ones have been posted
        -- long since); it holds its lots back: they go no further than that step.
        create temporary table dok on commit drop as
        select kode, tgl, grup, keluarga, ibukti, ibukti % 101 = 0 and tgl >= current_date - 35 as konsep
        from (select kode, tgl, grup, keluarga,
                     case when keluarga = 'M' then nextval('orvena_db3.ibukti_mkl')
                          else nextval('orvena_db3.no_register') end::integer as ibukti
              from (select distinct kode, tgl, grup, keluarga from langkah) x) y;

        delete from langkah l
        using (select l2.n, min(l2.tgl) as henti
               from langkah l2
               join dok d on d.kode = l2.kode and d.tgl = l2.tgl and d.grup = l2.grup
               where d.konsep
               group by l2.n) h
        where l.n = h.n and l.tgl > h.henti;
        delete from dok d
        where not exists (select 1 from langkah l where l.kode = d.kode and l.tgl = d.tgl and l.grup = d.grup);

        insert into orvena_db3.bukti (ibukti, kd_transaksi, tgl, no_bukti, shift, grup, kd_div, status, jenis, no_resep)
        select d.ibukti, d.kode, d.tgl, 'WO-' || to_char(d.tgl, 'YYMMDD'), '1', 'A',
               case d.kode when '791' then '311' when '792' then '312' when '793' then '313' else '310' end,
               case when d.kode in ('791', '792', '793') then 'IN' when d.kode in ('794', '795', '796') then 'MUTASI'
                    when d.kode = '799' then 'KOREKSI_IO' else 'KOREKSI' end,
               '-',
               case d.kode when '799' then (array['KOREKSI2_IN', 'KOREKSI2', 'KOREKSI2_OUT', 'KOREKSI1_IN'])[1 + d.grup % 4]
                           when '804' then (array['KOREKSI1', 'KOREKSI2'])[1 + d.grup % 2]
                           when '807' then 'KOREKSI2' end
        from dok d where d.keluarga = 'P';

        insert into orvena_db3.bukti_mkl (ibukti, kd_transaksi, tgl, no_bukti, shift, grup, kd_div, status, jenis)
        select d.ibukti, d.kode, d.tgl, 'SJ-' || to_char(d.tgl, 'YYMMDD'), '1', 'A', '310', 'MUTASI', 'CELUP'
        from dok d where d.keluarga = 'M';

        insert into orvena_db3.bukti4 (ibukti, kd_transaksi, tgl, no_bukti, shift, grup, kd_div, status, no_resep)
        -- a receipt of the dyeing's hand-overs typed in without its reference (the reference of one that is
        -- fetched names a posted hand-over)
        select d.ibukti, d.kode, d.tgl, case when d.kode <> '881' then 'SPB-' || to_char(d.tgl, 'YYMMDD') end,
               '0', 'E', '220', case when left(d.kode, 1) = '8' then 'IN' else 'OUT' end,
               case when d.kode in ('681', '686') then 'KELUAR PROSES' end
        from dok d where d.keluarga = 'G';

        -- The purchasing warehouse's issue notes of grey yarn to the department (bagian H, sub-bagian A): one
        -- per lot, early on the day it is wound, of what the 791 winds, in one of the grey-yarn codes of the
        -- softcone item's conversion row. So the grey yarn in process rises with the note and falls back with
        -- the 791 (an unposted 791 leaves it in process), and never goes below zero.
        insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, kd_barang, nama_barang, qty, satuan)
        select 'BON-' || to_char(l.hari, 'YYMMDD') || '-' || lpad(l.urut::text, 4, '0'), l.hari + time '06:30', 'H',
               'A', g.kode[1 + l.n % cardinality(g.kode)], 'BENANG GREY ' || l.base, l.pcs * 1.25, 'KG'
        from lot l
        join orvena_db3.konversi_item_pgd c on c.kd_item1 = '10.' || l.base
        cross join lateral (select array_remove(array[c.kd_item2, c.kd_item3, c.kd_item4, c.kd_item5, c.kd_item6,
                                                      c.kd_item7, c.kd_item8, c.kd_item9, c.kd_item10, c.kd_item11,
                                                      c.kd_item12, c.kd_item13, c.kd_item14], null) as kode) g
        where cardinality(g.kode) > 0;

        -- Lines: each code writes the columns its screen writes. Results carry the kilograms in QTY1 and the
        -- pieces in QTY2, hand-overs the kilograms in QTY2 and the pieces in QTY7 (QTY1/QTY6 the source's
        -- captured stock), corrections their quantity in QTY4/QTY5.
        insert into orvena_db3.bukti_detail (ibukti, kd_item, keterangan, kd_sub_lokasi, kd_sub_lokasi2, kd_warna,
                                             no_batch, no_mesin, kd_item2, rasio, qty1, qty2, qty3, qty4, qty5, qty6,
                                             qty7, kd_satuan)
        select d.ibukti,
               case when l.kode in ('791', '794', '799') then '10.' when l.kode in ('793', '796', '807') then '22.'
                    else '21.' end || l.base,
               'BENANG ' || l.base,
               case l.kode when '791' then '10-00000' when '794' then '10-00000' when '792' then '21-00000'
                           when '795' then '21-00000' when '793' then '22-00000' when '796' then '22-00000'
                           when '799' then '10-00000'
                           when '804' then case when l.kind = 'KOREKSI1' then '21-10000' else '21-00000' end
                           else '22-00000' end,
               case l.kode when '794' then '21-10000' when '795' then '22-10000' when '796' then '22-10000' end,
               case when l.kode in ('791', '794', '799') or l.kind = 'KOREKSI1' then null else l.warna end,
               case when l.kode in ('791', '794', '799') or l.kind = 'KOREKSI1' then null
                    else to_char(l.hari + 1, 'DD/MM/YY') end,
               case l.kode when '791' then '10' when '792' then '21' when '793' then '22' end
                   || '-001' || lpad((1 + l.n % 20)::text, 2, '0'),
               'LOT-' || l.n, 1.25,
               case when l.kode in ('799', '804', '807') then 0 else l.kg end,
               case when l.kode in ('791', '792', '793') then l.qpcs when l.kode in ('799', '804', '807') then 0
                    else l.kg end,
               0, case when l.kode in ('799', '804', '807') then l.kg end,
               case when l.kode in ('799', '804', '807') then l.qpcs end,
               case when l.kode in ('799', '804', '807') then 0 else l.qpcs end,
               case when l.kode in ('799', '804', '807') then 0 else l.qpcs end, 'PC'
        from langkah l
        join dok d on d.kode = l.kode and d.tgl = l.tgl and d.grup = l.grup
        where l.keluarga = 'P';

        insert into orvena_db3.bukti_detail_mkl (ibukti, kd_item, keterangan, kd_sub_lokasi, kd_sub_lokasi2, kd_warna,
                                                 no_batch, qty2, qty7, rasio)
        select d.ibukti, '21.' || l.base, 'BENANG ' || l.base,
               case when l.kode = '797' then '21-00000' else '40-10000' end,
               case when l.kode = '797' then '40-10000' else '21-00000' end,
               l.warna, to_char(l.hari + 1, 'DD/MM/YY'), l.kg, l.qpcs, 1.25
        from langkah l
        join dok d on d.kode = l.kode and d.tgl = l.tgl and d.grup = l.grup
        where l.keluarga = 'M';

        insert into orvena_db3.bukti_detail4 (ibukti, kd_item, keterangan, kd_sub_lokasi, kd_sub_lokasi2, kd_warna,
                                              no_batch, rasio, qty1, qty6, qty3, qty8, qty9, qty10, status, no_bukti,
                                              kd_satuan)
        select d.ibukti, '30.' || l.base, 'BENANG ' || l.base,
               case when left(l.kode, 1) = '8' then '30-00000' else '30-10000' end,
               case when left(l.kode, 1) = '6' then '30-00000' end,
               l.warna, to_char(l.hari + 1, 'DD/MM/YY'), 1.25,
               l.kg, l.qpcs, l.kg, l.qpcs, l.kg, l.qpcs,
               case when left(l.kode, 1) = '6' then (array['LUSI', 'PAKAN', 'LAINNYA'])[1 + l.n % 3] end,
               case when left(l.kode, 1) = '6' then 'RSP-' || to_char(l.hari, 'YYMM') || '-' || l.n end, 'PC'
        from langkah l
        join dok d on d.kode = l.kode and d.tgl = l.tgl and d.grup = l.grup
        where l.keluarga = 'G';

        -- Toll dyeing, jet dyeing and a grey-yarn receipt, once a month.
        perform bench.bulanan(v_bulan + 14);

        -- Posting, but for the recent documents left unposted.
        update orvena_db3.bukti set ispost = '1', no_nota = orvena_db3.fno_urut(kd_transaksi, '-', tgl)
        where ibukti in (select ibukti from dok where keluarga = 'P' and not konsep);
        update orvena_db3.bukti_mkl set ispost = '1', no_nota = orvena_db3.fno_urut(kd_transaksi, '-', tgl)
        where ibukti in (select ibukti from dok where keluarga = 'M' and not konsep);
        update orvena_db3.bukti4 set ispost = '1', no_nota = orvena_db3.fno_urut(kd_transaksi, '-', tgl)
        where ibukti in (select ibukti from dok where keluarga = 'G' and not konsep);
        commit;
        -- Fresh statistics now and then, as autovacuum would give a department growing a month at a time:
        -- this one session keeps its triggers' plans, and plans made on the first, small months slow every
        -- later month (8, 11, 16, 17 s for the first four months without; 9 s each with).
        if v_m < 3 or v_m % 6 = 5 then
            analyze;
            commit;
        end if;
        raise notice 'bench: % posted', to_char(v_bulan, 'YYYY-MM');
    end loop;
end
$$;

-- The monthly documents that are not part of a lot's way: a jet-dyeing order with its result and issue, a
-- grey-yarn receipt; all posted.
create or replace function bench.bulanan(p_hari date)
    returns void
    language plpgsql
as $$
declare
    h integer;
    v_kode varchar;
begin
    for v_kode in select unnest(array['810', '811', '812']) loop
        insert into orvena_db3.bukti2 (kd_transaksi, tgl, shift, grup, kd_div, status)
        values (v_kode, p_hari + time '10:00', '1', 'A', '313',
                case v_kode when '810' then 'IN' when '811' then 'HASIL' else 'OUT' end) returning ibukti into h;
        insert into orvena_db3.bukti_detail2 (ibukti, kd_konstruksi, nama_konstruksi, no_order, satuan, kd_warna,
                                              qty1, qty2, qty3, qty4, qty5, qty6)
        select h, '230', 'KAIN 230', 'ORD-' || to_char(p_hari, 'YYMM') || '-' || g, 'METER', 'W01',
               0, case when v_kode = '810' then 500 else 0 end, 0, case when v_kode = '811' then 400 else 0 end,
               0, case when v_kode = '812' then 300 else 0 end
        from generate_series(1, 3) g;
        update orvena_db3.bukti2 set ispost = '1', no_nota = orvena_db3.fno_urut2(kd_transaksi, '-', tgl)
        where ibukti = h;
    end loop;
    -- The orders of the month before are closed: the rest of their results goes out (812) and the rest of
    -- the orders is corrected away (814 "SISA ORDER"), so that open balances do not pile up over the years.
    for v_kode in select unnest(array['812', '814']) loop
        insert into orvena_db3.bukti2 (kd_transaksi, tgl, shift, grup, kd_div, status)
        values (v_kode, p_hari + time '11:30', '1', 'A', '313', case v_kode when '812' then 'OUT' else 'SISA ORDER' end)
        returning ibukti into h;
        insert into orvena_db3.bukti_detail2 (ibukti, kd_konstruksi, nama_konstruksi, no_order, satuan, kd_warna,
                                              qty5, qty6, qty9, qty10)
        select h, '230', 'KAIN 230', 'ORD-' || to_char(p_hari - interval '1 month', 'YYMM') || '-' || g, 'METER',
               case when v_kode = '812' then 'W01' end, 0, case when v_kode = '812' then 100 else 0 end,
               0, case when v_kode = '814' then 100 else 0 end
        from generate_series(1, 3) g
        where exists (select 1 from orvena_db3.stok_jetdyeing s
                      where s.no_order = 'ORD-' || to_char(p_hari - interval '1 month', 'YYMM') || '-' || g);
        -- nothing left to close: a document without lines is not posted
        if not exists (select 1 from orvena_db3.bukti_detail2 d where d.ibukti = h) then
            delete from orvena_db3.bukti2 where ibukti = h;
            continue;
        end if;
        update orvena_db3.bukti2 set ispost = '1', no_nota = orvena_db3.fno_urut2(kd_transaksi, '-', tgl)
        where ibukti = h;
    end loop;
    insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status)
    values ('882', p_hari + time '11:00', '0', 'E', '220', 'IN') returning ibukti into h;
    insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_sub_lokasi, kd_warna, qty1, qty6, rasio, no_batch)
    select h, i.kd_item, '30-00001', 'W02', 40, 32, 1.25, '-'
    from generate_series(1, 5) g join orvena_db3.item i on i.kd_item = '30.' || (20000 + g);
    update orvena_db3.bukti4 set ispost = '1', no_nota = orvena_db3.fno_urut(kd_transaksi, '-', tgl) where ibukti = h;
end
$$;
