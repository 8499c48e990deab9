-- The coloured-yarn warehouse's stock per stock place, item and colour (schema 0220_stok_gudang.sql): kept by
-- the ledger's trigger, read at the end of any day in a time that follows the days after that day, not the
-- years of history, and checked so that no posting or unposting leaves a place, item and colour below
-- nothing on its own day or any later day.
--
-- One rule for the whole warehouse: its stock is every ledger row of stage 30 on the side LOKASI (its stock
-- places), whatever the place; every warehouse figure counts all of them, per place where rows are per place.

-- Adds the movements of the given keys and days (kilograms and pieces in and out, signed by p_arah) to the
-- day rows and the totals, in key order.
create or replace function orvena_db3.stok_gudang_terap(p_gerak orvena_db3.stok_gudang_hari[])
    returns void
    language sql
    set search_path = pg_catalog, pg_temp
as $$
    insert into orvena_db3.stok_gudang_hari as h (kd_item, kd_warna, kd_sub_lokasi, tgl, kg_in, kg_out, pcs_in,
                                                  pcs_out)
    select g.kd_item, g.kd_warna, g.kd_sub_lokasi, g.tgl, sum(g.kg_in), sum(g.kg_out), sum(g.pcs_in), sum(g.pcs_out)
    from unnest(p_gerak) g
    group by 1, 2, 3, 4
    order by 1, 2, 3, 4
    on conflict (kd_item, kd_warna, kd_sub_lokasi, tgl) do update
    set kg_in = h.kg_in + excluded.kg_in, kg_out = h.kg_out + excluded.kg_out, pcs_in = h.pcs_in + excluded.pcs_in,
        pcs_out = h.pcs_out + excluded.pcs_out;
    insert into orvena_db3.stok_gudang as s (kd_item, kd_warna, kd_sub_lokasi, kg_in, kg_out, pcs_in, pcs_out)
    select g.kd_item, g.kd_warna, g.kd_sub_lokasi, sum(g.kg_in), sum(g.kg_out), sum(g.pcs_in), sum(g.pcs_out)
    from unnest(p_gerak) g
    group by 1, 2, 3
    order by 1, 2, 3
    on conflict (kd_item, kd_warna, kd_sub_lokasi) do update
    set kg_in = s.kg_in + excluded.kg_in, kg_out = s.kg_out + excluded.kg_out, pcs_in = s.pcs_in + excluded.pcs_in,
        pcs_out = s.pcs_out + excluded.pcs_out;
$$;

-- Brings the month rows (stok_gudang_bulan) of the given keys in step with their movements: a month the key
-- had no row for gets one holding the balance of the key's previous month row, the ranges of that key's
-- rows are set again, and every row from the movement's month on gets the movement. Runs after
-- stok_gudang_terap, which holds the keys' total rows locked, so two postings of one key take turns here too.
create or replace function orvena_db3.stok_gudang_bulan_terap(p_gerak orvena_db3.stok_gudang_hari[])
    returns void
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_baru integer;
begin
    with g as (select g.kd_item, g.kd_warna, g.kd_sub_lokasi, date_trunc('month', g.tgl)::date as bulan
               from unnest(p_gerak) g
               group by 1, 2, 3, 4),
         baru as (
             insert into orvena_db3.stok_gudang_bulan as b (kd_item, kd_warna, kd_sub_lokasi, bulan, kg, pcs)
             select g.kd_item, g.kd_warna, g.kd_sub_lokasi, g.bulan, coalesce(p.kg, 0), coalesce(p.pcs, 0)
             from g
             left join lateral (select p.kg, p.pcs from orvena_db3.stok_gudang_bulan p
                                where p.kd_item = g.kd_item and p.kd_warna = g.kd_warna
                                  and p.kd_sub_lokasi = g.kd_sub_lokasi and p.bulan < g.bulan
                                order by p.bulan desc limit 1) p on true
             order by 1, 2, 3, 4
             on conflict (kd_item, kd_warna, kd_sub_lokasi, bulan) do nothing
             returning 1)
    select count(*) into v_baru from baru;
    if v_baru > 0 then
        -- each changed row found again by its row address: a join on the key columns was planned as a
        -- scan of every month row of the years
        update orvena_db3.stok_gudang_bulan b
        set berikut = n.berikut
        from (select r.ctid as baris, r.berikut as lama,
                     lead(r.bulan, 1, 'infinity') over (partition by r.kd_item, r.kd_warna, r.kd_sub_lokasi
                                                        order by r.bulan) as berikut
              from orvena_db3.stok_gudang_bulan r
              where (r.kd_item, r.kd_warna, r.kd_sub_lokasi) in (select g.kd_item, g.kd_warna, g.kd_sub_lokasi
                                                                 from unnest(p_gerak) g)) n
        where b.ctid = n.baris and n.lama <> n.berikut;
    end if;
    -- every row from the movement's month on, read once and updated by its row address (a backdated
    -- posting moves a row per later month of its keys; a second search of each by its key read the index
    -- and the heap again)
    update orvena_db3.stok_gudang_bulan b
    set kg = b.kg + x.kg, pcs = b.pcs + x.pcs
    from (select r.ctid as baris, sum(g.kg_in - g.kg_out) as kg, sum(g.pcs_in - g.pcs_out) as pcs
          from unnest(p_gerak) g
          join orvena_db3.stok_gudang_bulan r
            on r.kd_item = g.kd_item and r.kd_warna = g.kd_warna and r.kd_sub_lokasi = g.kd_sub_lokasi
           and r.bulan >= date_trunc('month', g.tgl)::date
          group by r.ctid) x
    where b.ctid = x.baris and (x.kg <> 0 or x.pcs <> 0);
end
$$;

-- The lowest stock of one place, item and colour ('' for none) at the end of day p_tgl or of any later day,
-- kilograms and pieces each at its own lowest, with the first day on which each is reached. The days after
-- p_tgl on which the key moved are read, nothing before.
-- PL/pgSQL, so its plan is kept for the session: the guards call it once per key and statement, and a SQL
-- function would be planned again at each call.
create or replace function orvena_db3.fstok_gudang_terendah(p_kd_item varchar, p_kd_warna varchar,
                                                            p_kd_sub_lokasi varchar, p_tgl date,
                                                            out kg numeric, out tgl_kg date, out pcs numeric,
                                                            out tgl_pcs date)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
#variable_conflict use_column
begin
    with t as (select coalesce(sum(g.kg_in - g.kg_out), 0) as kg, coalesce(sum(g.pcs_in - g.pcs_out), 0) as pcs
               from orvena_db3.stok_gudang g
               where g.kd_item = p_kd_item and g.kd_warna = coalesce(p_kd_warna, '')
                 and g.kd_sub_lokasi = p_kd_sub_lokasi),
         h as (select h.tgl, h.kg_in - h.kg_out as kg, h.pcs_in - h.pcs_out as pcs
               from orvena_db3.stok_gudang_hari h
               where h.kd_item = p_kd_item and h.kd_warna = coalesce(p_kd_warna, '')
                 and h.kd_sub_lokasi = p_kd_sub_lokasi and h.tgl > p_tgl),
         -- the balance at the end of p_tgl and of every later day with a movement: the total less the
         -- movements of the days after it
         saldo as (select p_tgl as tgl, t.kg - coalesce((select sum(h.kg) from h), 0) as kg,
                          t.pcs - coalesce((select sum(h.pcs) from h), 0) as pcs
                   from t
                   union all
                   select h.tgl, t.kg - coalesce(sum(h.kg) over w, 0), t.pcs - coalesce(sum(h.pcs) over w, 0)
                   from h cross join t
                   window w as (order by h.tgl desc rows between unbounded preceding and 1 preceding))
    select k.kg, k.tgl, p.pcs, p.tgl into kg, tgl_kg, pcs, tgl_pcs
    from (select s.kg, s.tgl from saldo s order by s.kg, s.tgl limit 1) k
    cross join (select s.pcs, s.tgl from saldo s order by s.pcs, s.tgl limit 1) p;
end
$$;

-- Balances of the warehouse's stock places at the end of day p_tgl per place, item and colour ('' for none);
-- keys whose kilograms and pieces are both nil are left out. Read from whichever is nearest to the day: the
-- totals less the days after it (a recent day), the month rows of the month before plus the month's days up
-- to the day, or the month rows of the day's month less its days after the day. Either way at most the
-- keys holding stock and half a month of day rows are read, however far back the day lies.
create or replace function orvena_db3.fsaldo_gudang(p_tgl date)
    returns table (kd_sub_lokasi varchar, kd_item varchar, kd_warna varchar, kg numeric, pcs numeric)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
    -- planned with the day's value: the index on the day rows' date serves a recent day
    set plan_cache_mode = force_custom_plan
as $$
declare
    v_awal  date := date_trunc('month', p_tgl)::date;
    v_akhir date := (date_trunc('month', p_tgl) + interval '1 month')::date;
    v_cara  char := orvena_db3.saldo_cara(p_tgl);
begin
    if v_cara = 'T' then
        return query
        select x.kd_sub_lokasi::varchar, x.kd_item::varchar, x.kd_warna::varchar, sum(x.kg), sum(x.pcs)
        from (select g.kd_sub_lokasi, g.kd_item, g.kd_warna, g.kg_in - g.kg_out as kg, g.pcs_in - g.pcs_out as pcs
              from orvena_db3.stok_gudang g
              where g.kg_in <> g.kg_out or g.pcs_in <> g.pcs_out
              union all
              select h.kd_sub_lokasi, h.kd_item, h.kd_warna, h.kg_out - h.kg_in, h.pcs_out - h.pcs_in
              from orvena_db3.stok_gudang_hari h
              where h.tgl > p_tgl) x
        group by 1, 2, 3
        having sum(x.kg) <> 0 or sum(x.pcs) <> 0;
    else
        return query
        select x.kd_sub_lokasi::varchar, x.kd_item::varchar, x.kd_warna::varchar, sum(x.kg), sum(x.pcs)
        from (select b.kd_sub_lokasi, b.kd_item, b.kd_warna, b.kg, b.pcs
              from orvena_db3.stok_gudang_bulan b
              where daterange(b.bulan, b.berikut)
                        @> case when v_cara = 'S' then (v_awal - interval '1 month')::date else v_awal end
                and (b.kg <> 0 or b.pcs <> 0)
              union all
              select h.kd_sub_lokasi, h.kd_item, h.kd_warna, h.kg_in - h.kg_out, h.pcs_in - h.pcs_out
              from orvena_db3.stok_gudang_hari h
              where v_cara = 'S' and h.tgl >= v_awal and h.tgl <= p_tgl
              union all
              select h.kd_sub_lokasi, h.kd_item, h.kd_warna, h.kg_out - h.kg_in, h.pcs_out - h.pcs_in
              from orvena_db3.stok_gudang_hari h
              where v_cara = 'E' and h.tgl > p_tgl and h.tgl < v_akhir) x
        group by 1, 2, 3
        having sum(x.kg) <> 0 or sum(x.pcs) <> 0;
    end if;
end
$$;

-- The movements of the warehouse's stock places per place, item and colour from day p_dari to the end of
-- day p_sampai, kilograms and pieces in and out, read from the day rows.
create or replace function orvena_db3.fgerak_gudang(p_dari date, p_sampai date)
    returns table (kd_sub_lokasi varchar, kd_item varchar, kd_warna varchar, kg_in numeric, kg_out numeric,
                   pcs_in numeric, pcs_out numeric)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
    set plan_cache_mode = force_custom_plan
as $$
begin
    return query
    select h.kd_sub_lokasi::varchar, h.kd_item::varchar, h.kd_warna::varchar, sum(h.kg_in), sum(h.kg_out),
           sum(h.pcs_in), sum(h.pcs_out)
    from orvena_db3.stok_gudang_hari h
    where h.tgl >= p_dari and h.tgl <= p_sampai
    group by 1, 2, 3;
end
$$;

-- Keeps the warehouse's stock in step with the ledger rows a statement wrote (posting) or removed
-- (unposting), in that statement's transaction; the rows of stok_gudang it updates stay locked until the
-- transaction ends, so a second posting of the same place, item and colour waits and then reads the first
-- one's stock. A posting of any code that takes from a place, item and colour is refused (ZV112) when the
-- key's stock would go below nothing at the end of the posting's day or of any later day, in the unit the
-- movement's rule checks (aturan_gerak: pieces first, then kilograms; kilograms only; or an exception not
-- checked); receipts posted in the same statement count. A signed movement (the archived correction 333)
-- with a negative quantity takes like an issue. Unposting a document that brought yarn in is refused when
-- that yarn has been taken since: the key's kilograms and pieces must stay at or above nothing from the
-- document's day on (ZV114), the same units a posting checks.
create or replace function orvena_db3.trg_kartu_stok_gudang()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_gerak orvena_db3.stok_gudang_hari[];
    r       record;
    v_low   record;
    v_kg    boolean;
    v_ambil varchar;
    v_teks  varchar;
begin
    if tg_op = 'INSERT' then
        select array_agg(row (coalesce(x.kd_item, ''), coalesce(x.kd_warna, ''), coalesce(x.kd_sub_lokasi, ''),
                              x.tgl::date, x.qty_in, x.qty_out, x.qty_in2, x.qty_out2)::orvena_db3.stok_gudang_hari)
        into v_gerak
        from baru x
        where x.sumber <> 'J' and x.kd_lokasi = '30' and x.jns_lokasi = 'LOKASI';
        if v_gerak is null then
            return null;
        end if;
        perform orvena_db3.stok_gudang_terap(v_gerak);
        perform orvena_db3.stok_gudang_bulan_terap(v_gerak);
        -- Every key the statement takes from, whatever the code, in the unit its rule checks (a rule '-' is an
        -- exception that is not checked), from the first day it takes on.
        for r in select x.kd_item, x.kd_warna, x.kd_sub_lokasi, min(x.tgl::date) as tgl,
                        min(x.kd_transaksi) as kd_transaksi, sum(x.qty_out - least(x.qty_in, 0)) as kg,
                        sum(x.qty_out2 - least(x.qty_in2, 0)) as pcs, bool_or(a.cek like 'PCS%') as cek_pcs
                 from baru x
                 cross join lateral orvena_db3.faturan_gerak(x.kd_transaksi, x.jns_koreksi,
                                                             case when x.qty_in <> 0 or x.qty_in2 <> 0 then 'IN'
                                                                  else 'OUT' end,
                                                             x.kd_lokasi, x.jns_lokasi, x.kd_sub_lokasi, x.kd_warna) a
                 where x.sumber <> 'J' and x.kd_lokasi = '30' and x.jns_lokasi = 'LOKASI'
                   and (x.qty_out <> 0 or x.qty_out2 <> 0 or x.qty_in < 0 or x.qty_in2 < 0) and a.cek <> '-'
                 group by x.kd_item, x.kd_warna, x.kd_sub_lokasi
                 order by 1, 2, 3 loop
            select * into v_low from orvena_db3.fstok_gudang_terendah(coalesce(r.kd_item, ''), coalesce(r.kd_warna, ''),
                                                                       coalesce(r.kd_sub_lokasi, ''), r.tgl);
            v_ambil := null;
            v_kg := true;
            if r.cek_pcs and round(v_low.pcs, 4) < 0 then
                v_ambil := case when r.kd_transaksi = '688' then 'QTY PCS (Ambil Stok) ' else '' end;
                v_kg := false;
            elsif round(v_low.kg, 4) < 0 then
                v_ambil := case when r.kd_transaksi = '688' then 'QTY KG (Ambil Stok) ' else '' end;
            end if;
            continue when v_ambil is null;
            v_teks := pg_catalog.format('%s, warna %s, lokasi %s: stok %s Kg / %s Pcs, diambil %s Kg / %s Pcs',
                                        r.kd_item, coalesce(nullif(r.kd_warna, ''), '-'), r.kd_sub_lokasi,
                                        pg_catalog.trim_scale(round(v_low.kg + r.kg, 4)),
                                        pg_catalog.trim_scale(round(v_low.pcs + r.pcs, 4)),
                                        pg_catalog.trim_scale(round(r.kg, 4)), pg_catalog.trim_scale(round(r.pcs, 4)));
            -- The stock ran short on a later day: documents posted after this one's date took it.
            if (case when v_kg then v_low.tgl_kg else v_low.tgl_pcs end) > r.tgl then
                v_teks := v_teks || pg_catalog.format(
                    '; sudah dikeluarkan sesudahnya, stok tanggal %s akan menjadi %s %s',
                    pg_catalog.to_char(case when v_kg then v_low.tgl_kg else v_low.tgl_pcs end, 'DD/MM/YYYY'),
                    pg_catalog.trim_scale(round(case when v_kg then v_low.kg else v_low.pcs end, 4)),
                    case when v_kg then 'Kg' else 'Pcs' end);
            end if;
            raise exception using errcode = 'ZV112',
                message = v_ambil || 'Tidak boleh lebih dari Stok Gudang ! (' || v_teks || ')';
        end loop;
        return null;
    end if;

    select array_agg(row (coalesce(x.kd_item, ''), coalesce(x.kd_warna, ''), coalesce(x.kd_sub_lokasi, ''),
                          x.tgl::date, -x.qty_in, -x.qty_out, -x.qty_in2, -x.qty_out2)::orvena_db3.stok_gudang_hari)
    into v_gerak
    from lama x
    where x.sumber <> 'J' and x.kd_lokasi = '30' and x.jns_lokasi = 'LOKASI';
    if v_gerak is null then
        return null;
    end if;
    perform orvena_db3.stok_gudang_terap(v_gerak);
    perform orvena_db3.stok_gudang_bulan_terap(v_gerak);
    for r in select g.kd_item, g.kd_warna, g.kd_sub_lokasi, min(g.tgl) as tgl
             from unnest(v_gerak) g
             group by 1, 2, 3
             having sum(g.kg_in - g.kg_out) < 0 or sum(g.pcs_in - g.pcs_out) < 0
             order by 1, 2, 3 loop
        select * into v_low from orvena_db3.fstok_gudang_terendah(r.kd_item, r.kd_warna, r.kd_sub_lokasi, r.tgl);
        if round(v_low.kg, 4) < 0 or round(v_low.pcs, 4) < 0 then
            v_kg := round(v_low.kg, 4) < 0;
            raise exception using errcode = 'ZV114',
                message = pg_catalog.format(
                    'Maaf, stok %s warna %s di lokasi %s sudah dikeluarkan: tanpa dokumen ini stok tanggal %s '
                    'menjadi %s %s ! Batalkan (unpost) dulu pengeluarannya.',
                    r.kd_item, coalesce(nullif(r.kd_warna, ''), '-'), r.kd_sub_lokasi,
                    pg_catalog.to_char(case when v_kg then v_low.tgl_kg else v_low.tgl_pcs end, 'DD/MM/YYYY'),
                    pg_catalog.trim_scale(round(case when v_kg then v_low.kg else v_low.pcs end, 4)),
                    case when v_kg then 'Kg' else 'Pcs' end);
        end if;
    end loop;
    return null;
end
$$;

drop trigger if exists kartu_stok_gudang_tambah on orvena_db3.kartu_stok;
create trigger kartu_stok_gudang_tambah after insert on orvena_db3.kartu_stok
    referencing new table as baru
    for each statement execute function orvena_db3.trg_kartu_stok_gudang();
drop trigger if exists kartu_stok_gudang_hapus on orvena_db3.kartu_stok;
create trigger kartu_stok_gudang_hapus after delete on orvena_db3.kartu_stok
    referencing old table as lama
    for each statement execute function orvena_db3.trg_kartu_stok_gudang();

alter function orvena_db3.trg_kartu_stok_gudang() owner to velmar_stok_gudang;
grant usage on schema orvena_db3 to velmar_stok_gudang;
grant select, insert, update on orvena_db3.stok_gudang, orvena_db3.stok_gudang_hari, orvena_db3.stok_gudang_bulan
    to velmar_stok_gudang;
grant select on orvena_db3.stok_gudang, orvena_db3.stok_gudang_hari, orvena_db3.stok_gudang_bulan
    to velmar_laporan, velmar_ledger;
revoke all on function orvena_db3.stok_gudang_terap(orvena_db3.stok_gudang_hari[]) from public;
revoke all on function orvena_db3.stok_gudang_bulan_terap(orvena_db3.stok_gudang_hari[]) from public;
grant execute on function orvena_db3.stok_gudang_terap(orvena_db3.stok_gudang_hari[]),
    orvena_db3.stok_gudang_bulan_terap(orvena_db3.stok_gudang_hari[]),
    orvena_db3.fstok_gudang_terendah(varchar, varchar, varchar, date) to velmar_stok_gudang;
grant execute on function orvena_db3.fstok_gudang_terendah(varchar, varchar, varchar, date),
    orvena_db3.fsaldo_gudang(date), orvena_db3.fgerak_gudang(date, date)
    to velmar_operator, velmar_laporan,
    velmar_ledger;
