-- Issues of the coloured-yarn warehouse (681-689, 672-675, 680) and the dyeing orders (687, ORDER_CELUP).
--
-- The screens check each line against the stock its row held when it was picked. Posting checks again, in
-- the ledger (36_stok_gudang.sql, with the rules of aturan_gerak), against the warehouse's stock as it stands
-- when the posting transaction runs, so two clerks cannot both take the last kilograms of one stock row, and a
-- backdated issue cannot take what a later issue already took. The dyeing orders are checked like every issue:
-- an order's line may exceed the row it was picked from, its posting may not take the stock below nothing.
-- A 681 issue of the kind "KELUAR PROSES" is refused when one of its recipes is already on a posted 681
-- issue, or when a line has no recipe; postings that use the same recipe take a transaction-scoped lock on
-- the recipe.

-- Stock of one warehouse row (item, colour, place) at the end of day p_tgl, from the warehouse's stock, plus
-- the carried-over opening of the item and colour. p_kd_sub_lokasi null: over every stock place of the
-- warehouse.
create or replace function orvena_db3.fstok_gudang_warna(p_tgl date, p_kd_item varchar, p_kd_warna varchar,
                                                         p_kd_sub_lokasi varchar, out kg numeric,
                                                         out pcs numeric)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_tgl date := coalesce(p_tgl, 'infinity');
begin
    -- per place: the key's latest month row before the day's month plus that month's days up to the day
    select coalesce(sum(x.kg), 0), coalesce(sum(x.pcs), 0) into kg, pcs
    from (select b.kg, b.pcs
          from orvena_db3.stok_gudang g
          cross join lateral (select b.kg, b.pcs from orvena_db3.stok_gudang_bulan b
                              where b.kd_item = g.kd_item and b.kd_warna = g.kd_warna
                                and b.kd_sub_lokasi = g.kd_sub_lokasi
                                and b.bulan < date_trunc('month', v_tgl)::date
                              order by b.bulan desc limit 1) b
          where g.kd_item = p_kd_item and g.kd_warna = coalesce(p_kd_warna, '')
            and (p_kd_sub_lokasi is null or g.kd_sub_lokasi = p_kd_sub_lokasi)
          union all
          select h.kg_in - h.kg_out, h.pcs_in - h.pcs_out
          from orvena_db3.stok_gudang_hari h
          where h.kd_item = p_kd_item and h.kd_warna = coalesce(p_kd_warna, '')
            and (p_kd_sub_lokasi is null or h.kd_sub_lokasi = p_kd_sub_lokasi)
            and h.tgl >= date_trunc('month', v_tgl)::date and h.tgl <= v_tgl) x;
    select kg + coalesce(sum(r.awal1), 0), pcs + coalesce(sum(r.awal2), 0) into kg, pcs
    from orvena_db3.vsa_co_gw_2023_all r
    where r.kd_item = p_kd_item and r.kd_warna = p_kd_warna;
end
$$;

-- What a document takes from each stock row: per item, colour and place the summed kilograms and pieces
-- taken, with the item's ratio; "Z01" lines left out except on 681 and 688, and lines taking from places of
-- other locations (41, 42, 50; their stock is not kept per colour).
create or replace function orvena_db3.gudang_keluar_ambil(p_ibukti integer, p_kd_transaksi varchar)
    returns table (kd_item varchar, kd_warna varchar, kd_sub_lokasi varchar, kg numeric, pcs numeric,
                   rasio numeric)
    language sql
    stable
    set search_path = pg_catalog, pg_temp
as $$
    select d.kd_item, coalesce(d.kd_warna, '')::varchar,
           coalesce(nullif(d.kd_sub_lokasi2, ''), d.kd_sub_lokasi)::varchar,
           sum(case when p_kd_transaksi = '688' then coalesce(d.qty9, 0) else coalesce(d.qty3, 0) end),
           sum(case when p_kd_transaksi = '688' then coalesce(d.qty10, 0) else coalesce(d.qty8, 0) end),
           max(i.rasio)
    from orvena_db3.bukti_detail4 d
    left join orvena_db3.item i on i.kd_item = d.kd_item
    where d.ibukti = p_ibukti and d.kd_item is not null
      and (p_kd_transaksi in ('681', '688') or coalesce(d.kd_warna, '') <> 'Z01')
      and coalesce(nullif(d.kd_sub_lokasi2, ''), d.kd_sub_lokasi) like '30-%'
    group by 1, 2, 3
$$;

create or replace function orvena_db3.trg_bukti4_keluar()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    r record;
begin
    if tg_op = 'INSERT' then
        if new.order_celup and new.kd_transaksi <> '687' then
            raise exception using errcode = 'ZV110',
                message = 'Order celup hanya untuk transaksi 687 !';
        end if;
        -- The order screen's menu item gives the right to store orders, the issue's menu item issues.
        if new.kd_transaksi = '687'
           and pg_catalog.pg_has_role(current_user, 'velmar_operator', 'MEMBER')
           and not orvena_db3.fhak_menu(case when new.order_celup then 'OrderCelup1' else 'N687JasaKelos1' end,
                                        'INPUT') then
            raise exception using errcode = '42501',
                message = case when new.order_celup then 'Maaf, anda tidak punya hak input di Order Celup !'
                               else 'Maaf, anda tidak punya hak input di 687. Jasa Kelos !' end;
        end if;
        return new;
    end if;

    new.order_celup := old.order_celup;
    if not (new.ispost = '1' and old.ispost = '0') or new.order_celup
       or not (new.kd_transaksi between '672' and '689') then
        return new;
    end if;

    -- One recipe on one posted issue to preparation only.
    if new.kd_transaksi = '681' and new.no_resep = 'KELUAR PROSES' then
        if exists (select 1 from orvena_db3.bukti_detail4 d
                   where d.ibukti = new.ibukti and coalesce(d.no_bukti, '') = '') then
            raise exception using errcode = 'ZV113', message = 'NO RESEP harus diisi !';
        end if;
        perform orvena_db3.kunci_posting('resep681|' || t.no_bukti)
        from (select distinct d.no_bukti from orvena_db3.bukti_detail4 d where d.ibukti = new.ibukti
              order by 1) t;
        for r in select d.no_bukti, min(h.no_nota) as no_nota
                 from orvena_db3.bukti_detail4 d
                 join orvena_db3.bukti_detail4 p on p.no_bukti = d.no_bukti and p.ibukti <> d.ibukti
                 join orvena_db3.bukti4 h on h.ibukti = p.ibukti and h.ispost = '1' and h.kd_transaksi = '681'
                 where d.ibukti = new.ibukti
                 group by d.no_bukti
                 order by d.no_bukti
                 limit 1 loop
            raise exception using errcode = 'ZV113',
                message = 'MAAF - NO.RESEP : ' || r.no_bukti || ' Sudah dipakai di NO.NOTA : ' || r.no_nota;
        end loop;
    end if;

    return new;
end
$$;

drop function if exists orvena_db3.trg_bukti4_stok_keluar() cascade;

drop trigger if exists bukti4_keluar on orvena_db3.bukti4;
create trigger bukti4_keluar before insert or update on orvena_db3.bukti4
    for each row execute function orvena_db3.trg_bukti4_keluar();

grant execute on function orvena_db3.fstok_gudang_warna(date, varchar, varchar, varchar),
    orvena_db3.gudang_keluar_ambil(integer, varchar), orvena_db3.trg_bukti4_keluar() to velmar_operator;

-- The stock list of the issue screens (682-689, 672-675, 680): per item, colour and stock place of location
-- p_lokasi the kilograms and pieces at the end of day p_tgl of the items of kind p_jns, rows whose kilograms or
-- pieces are not 0, plus the carried-over opening of the item and colour. p_item is looked for in the yarn
-- group or the item name, p_warna in the colour name, both as plain text (a quote or a percent sign is a
-- character like any other); empty texts keep every row. The warehouse (30) is read from the ledger's
-- stock (fsaldo_gudang, every stock place); the other places (41, 42, 50) from their movements.
drop function if exists orvena_db3.flist_stok_keluar(date, varchar, varchar, varchar);
create or replace function orvena_db3.flist_stok_keluar(p_tgl date, p_jns varchar, p_lokasi varchar,
                                                        p_item varchar, p_warna varchar)
    returns table (kd_sub_kel varchar, nama_item varchar, warna varchar, kd_item varchar, kd_warna varchar,
                   rasio numeric, kd_satuan varchar, satuan varchar, kd_sub_lokasi varchar, qty numeric,
                   qty2 numeric)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
begin
    return query
    with s as materialized (select x.kd_item, x.kd_warna, x.kd_sub_lokasi, x.kg as qty, x.pcs as qty2
                            from orvena_db3.fsaldo_gudang(p_tgl) x
                            where p_lokasi = '30'
                            union all
                            select b.kd_item, b.kd_warna, b.kd_sub_lokasi, sum(b.qty_in - b.qty_out),
                                   sum(b.qty_in2 - b.qty_out2)
                            from orvena_db3.gd_stok4 b
                            where p_lokasi <> '30' and b.kd_lokasi = p_lokasi and b.tgl < p_tgl + 1
                            group by 1, 2, 3),
         t as (select a.kd_sub_kel, a.nama_item, d.warna, a.kd_item, d.kd_warna, a.rasio, a.kd_satuan, a.satuan,
                      s.kd_sub_lokasi, s.qty, s.qty2
               from s
               join orvena_db3.vitem_30_kel a on a.kd_item = s.kd_item
               join orvena_db3.sub_lokasi c on c.kd_sub_lokasi = s.kd_sub_lokasi
               join orvena_db3.vi_warna_baru_2017 d on d.kd_warna = s.kd_warna
               where c.jns_lokasi = 'LOKASI' and a.kd_jns_item = p_jns
                 and (s.qty <> 0 or s.qty2 <> 0)
                 and (strpos(coalesce(a.kd_sub_kel, ''), coalesce(p_item, '')) > 0
                      or strpos(coalesce(a.nama_item, ''), coalesce(p_item, '')) > 0)
                 and strpos(coalesce(d.warna, ''), coalesce(p_warna, '')) > 0)
    select t.kd_sub_kel, t.nama_item, t.warna, t.kd_item, t.kd_warna, t.rasio, t.kd_satuan, t.satuan,
           t.kd_sub_lokasi, coalesce(t.qty, 0) + coalesce(r.awal1, 0), coalesce(t.qty2, 0) + coalesce(r.awal2, 0)
    from t
    left join orvena_db3.vsa_co_gw_2023_all r on r.kd_item = t.kd_item and r.kd_warna = t.kd_warna
    order by t.kd_sub_kel, t.nama_item, t.warna;
end
$$;

-- The stock list of the dyeing orders: per item, colour, batch and stock place, the kilograms and pieces
-- at the end of day p_tgl of the items of kind p_jns, rows with kilograms above 0 (the pieces may be 0 or
-- below); the texts filter the item name and the colour name as above. The warehouse is read from its stock
-- per place, item and colour (fsaldo_gudang, batch "-": what an order takes is booked without batch, so a
-- list per batch would offer yarn that issues already took). The dyeing or drying stage whose own kind the
-- list shows is read from the batches' stock (fsaldo_batch); the stock places of every other stage, the
-- dyeing and drying stages' for warehouse yarn included, hold little or nothing of the kind and are read per
-- place and item of the kind through the ledger's index on place and item: a few index probes, whatever the
-- day (the batches' stock of a past day would read half a month of the stage's movements to find none).
create or replace function orvena_db3.flist_stok_order(p_tgl date, p_jns varchar, p_item varchar,
                                                       p_warna varchar)
    returns table (kd_item varchar, nama_item varchar, warna varchar, kd_warna varchar, no_batch varchar,
                   kd_satuan varchar, kd_sub_lokasi varchar, rasio numeric, qty numeric, qty2 numeric)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
declare
    v_lain varchar[];
begin
    select coalesce(array_agg(l.kd_sub_lokasi::varchar), '{}') into v_lain
    from orvena_db3.sub_lokasi l
    where l.jns_lokasi = 'LOKASI' and l.kd_lokasi <> '30' and not (l.kd_lokasi in ('21', '22') and l.kd_lokasi = p_jns);
    return query
    with s as (select b.kd_item, b.kd_warna, b.no_batch, b.kd_sub_lokasi, b.kg, b.pcs
               from (select '21'::varchar as kd_lokasi union all select '22') t
               cross join lateral orvena_db3.fsaldo_batch(p_tgl, t.kd_lokasi, '{P,G}') b
               where t.kd_lokasi = p_jns
               union all
               -- the warehouse keeps its stock per place, item and colour: issues and orders take batch "-"
               select g.kd_item, g.kd_warna, '-'::varchar, g.kd_sub_lokasi, g.kg, g.pcs
               from orvena_db3.fsaldo_gudang(p_tgl) g
               union all
               -- per stock place and item, through the ledger's index on place and item: these places hold
               -- little of it
               select g.kd_item, g.kd_warna, g.no_batch, g.kd_sub_lokasi, g.kg, g.pcs
               from orvena_db3.item i
               cross join lateral (select x.kd_item, x.kd_warna, x.no_batch, x.kd_sub_lokasi,
                                          sum(x.qty_in - x.qty_out) as kg, sum(x.qty_in2 - x.qty_out2) as pcs
                                   from orvena_db3.kartu_stok x
                                   where x.kd_sub_lokasi = any (v_lain) and x.kd_item = i.kd_item and x.sumber <> 'J'
                                     and x.tgl < p_tgl + 1
                                   group by 1, 2, 3, 4) g
               where i.kd_jns_item = p_jns)
    select * from (
        select a.kd_item, a.nama_item, d.warna, s.kd_warna, s.no_batch, a.kd_satuan, s.kd_sub_lokasi, a.rasio,
               sum(s.kg) as qty, sum(s.pcs) as qty2
        from s
        join orvena_db3.item a on a.kd_item = s.kd_item
        join orvena_db3.sub_lokasi c on c.kd_sub_lokasi = s.kd_sub_lokasi
        join orvena_db3.warna_baru d on d.kd_warna = s.kd_warna
        where c.jns_lokasi = 'LOKASI' and a.kd_jns_item = p_jns
        group by a.kd_item, a.nama_item, d.warna, s.kd_warna, s.no_batch, a.kd_satuan, s.kd_sub_lokasi, a.rasio
        having sum(s.kg) > 0
        order by a.nama_item, d.warna, s.no_batch) x
    where strpos(coalesce(x.nama_item, ''), coalesce(p_item, '')) > 0
      and strpos(coalesce(x.warna, ''), coalesce(p_warna, '')) > 0;
end
$$;

-- The stock list of the issue to preparation (681) for the day p_tgl: the warehouse's stock of that day
-- (flookup_gw; with p_tgl null the session's last fill of temp_lookup_gw by proc_temp_lookup_gw instead)
-- per stock place, item and colour, kilograms as the year's opening plus the movements up to the day,
-- pieces the kilograms divided by the ratio, rounded; filtered as above. A line takes its kilograms from
-- the place of the row picked. For a day it only reads, so the list opens on a read-only server too.
create or replace function orvena_db3.flist_stok_681(p_tgl date, p_item varchar, p_warna varchar)
    returns table (kd_sub_kel varchar, nama_item varchar, warna varchar, kd_item varchar, kd_warna varchar,
                   rasio numeric, kd_satuan varchar, satuan varchar, kd_sub_lokasi varchar, qty numeric,
                   qty2 numeric, tgl_stok timestamp)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
begin
    return query
    select b.kd_sub_kel, b.nama_item, w.warna, a.kd_item, a.kd_warna, b.rasio, b.kd_satuan, b.satuan,
           a.kd_sub_lokasi, a.stok_kg,
           case when coalesce(b.rasio, 0) > 0 then round(a.stok_kg / b.rasio) else 0 end, a.tgl_stok::timestamp
    from (select substr(g.kd_item, 1, 8)::varchar as kd_item, g.kd_warna, g.kd_sub_lokasi, g.tgl_stok,
                 sum(g.awal_thn) + sum(g.awal_tgl) + sum(g.qty_in) - sum(g.qty_out) as stok_kg
          from (select t.kd_item, t.kd_warna, t.kd_sub_lokasi, t.tgl_stok, t.awal_thn, t.awal_tgl, t.qty_in,
                       t.qty_out
                from orvena_db3.temp_lookup_gw t
                where p_tgl is null
                union all
                select f.kd_item, f.kd_warna, f.kd_sub_lokasi, f.tgl_stok, f.awal_thn, f.awal_tgl, f.qty_in,
                       f.qty_out
                from orvena_db3.flookup_gw(p_tgl, p_tgl) f
                where p_tgl is not null) g
          group by 1, 2, 3, 4) a
    join orvena_db3.vitem_30_kel b on b.kd_item = a.kd_item
    left join orvena_db3.vi_warna_baru_2017 w on w.kd_warna = a.kd_warna
    where a.stok_kg <> 0
      and (strpos(coalesce(b.kd_sub_kel, ''), coalesce(p_item, '')) > 0
           or strpos(coalesce(b.nama_item, ''), coalesce(p_item, '')) > 0)
      and strpos(coalesce(w.warna, ''), coalesce(p_warna, '')) > 0
    order by b.kd_sub_kel, b.nama_item, w.warna, a.kd_sub_lokasi;
end
$$;

-- The same list over the session's last fill of temp_lookup_gw (proc_temp_lookup_gw).
create or replace function orvena_db3.flist_stok_681(p_item varchar, p_warna varchar)
    returns table (kd_sub_kel varchar, nama_item varchar, warna varchar, kd_item varchar, kd_warna varchar,
                   rasio numeric, kd_satuan varchar, satuan varchar, kd_sub_lokasi varchar, qty numeric,
                   qty2 numeric, tgl_stok timestamp)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
begin
    return query select l.* from orvena_db3.flist_stok_681(null::date, p_item, p_warna) l;
end
$$;

grant execute on function orvena_db3.flist_stok_keluar(date, varchar, varchar, varchar, varchar),
    orvena_db3.flist_stok_order(date, varchar, varchar, varchar), orvena_db3.flist_stok_681(varchar, varchar),
    orvena_db3.flist_stok_681(date, varchar, varchar) to velmar_operator;
