-- Coloured stock per batch at the dyeing and drying stages and in the warehouse (21, 22, 30): the summary
-- `stok_batch` kept by the ledger's trigger, the balances at the end of a day read from it, and the stock lists of the hand-overs (795/796),
-- the corrections (804/807) and the drying supply (793) built on them. The lists return what the same sums
-- over every movement of the ledger return, in a time that follows the batches holding stock and the
-- movements after the day, not the years of movements.

-- What one ledger row adds to the summary: its coloured stock at its place (P: production and toll
-- dyeing, G: warehouse), and for the drying supply (K) a 795 receipt into 22-10000 from 21-00000, a
-- correction "KOREKSI3" of 22-10000 by its sign or, taken away, a 793 result into 22-00000; keyed by base
-- number, colour and batch.
drop function if exists orvena_db3.stok_batch_gerak(varchar, timestamp, varchar, varchar, varchar, varchar,
    varchar, varchar, varchar, numeric, numeric, numeric, numeric, varchar);
create or replace function orvena_db3.stok_batch_gerak(p_sumber varchar, p_tgl timestamp, p_kd_transaksi varchar,
                                                       p_kd_lokasi varchar, p_kd_sub_lokasi varchar,
                                                       p_kd_sub_lokasi2 varchar, p_kd_item varchar,
                                                       p_kd_warna varchar, p_no_batch varchar, p_qty_in numeric,
                                                       p_qty_out numeric, p_qty_in2 numeric, p_qty_out2 numeric,
                                                       p_jns_koreksi varchar)
    returns table (
        jenis         varchar,
        kd_lokasi     varchar,
        kd_sub_lokasi varchar,
        kd_item       varchar,
        kd_warna      varchar,
        no_batch      varchar,
        kg            numeric,
        pcs           numeric,
        kg_2018       numeric,
        pcs_2018      numeric)
    language sql
    immutable
as $$
    select m.jenis::varchar, m.kd_lokasi::varchar, m.kd_sub_lokasi::varchar, m.kd_item::varchar,
           p_kd_warna, p_no_batch, m.kg, m.pcs,
           case when p_tgl >= date '2018-01-01' then m.kg else 0 end,
           case when p_tgl >= date '2018-01-01' then m.pcs else 0 end
    from (select case when p_sumber in ('P', 'M') then 'P' else 'G' end as jenis, p_kd_lokasi as kd_lokasi,
                 p_kd_sub_lokasi as kd_sub_lokasi, p_kd_item as kd_item, p_qty_in - p_qty_out as kg,
                 p_qty_in2 - p_qty_out2 as pcs
          where p_sumber <> 'J'
          union all
          select 'K', '22', null, substr(p_kd_item, 4, 5), p_qty_in, p_qty_in2
          where p_sumber <> 'J' and p_kd_transaksi = '795' and p_kd_sub_lokasi = '22-10000'
            and p_kd_sub_lokasi2 = '21-00000'
          union all
          select 'K', '22', null, substr(p_kd_item, 4, 5), -p_qty_in, -p_qty_in2
          where p_sumber <> 'J' and p_kd_transaksi = '793' and p_kd_sub_lokasi = '22-00000'
            and p_kd_sub_lokasi2 is null
          union all
          select 'K', '22', null, substr(p_kd_item, 4, 5), p_qty_in - p_qty_out, p_qty_in2 - p_qty_out2
          where p_sumber <> 'J' and p_kd_transaksi in ('804', '807') and p_jns_koreksi = 'KOREKSI3'
            and p_kd_sub_lokasi = '22-10000') m
$$;

-- Brings the month rows (stok_batch_bulan) of the given batch keys in step with their movements (ibatch,
-- month, kilograms and pieces, those dated from 2018), as stok_gudang_bulan_terap does for the warehouse;
-- runs after the keys' total rows of stok_batch have been written, and so locked, in key order.
create or replace function orvena_db3.stok_batch_bulan_terap(p_gerak orvena_db3.stok_batch_bulan[])
    returns void
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_baru integer;
begin
    with g as (select distinct g.ibatch, g.bulan from unnest(p_gerak) g),
         baru as (
             insert into orvena_db3.stok_batch_bulan as b (ibatch, kd_lokasi, bulan, kg, pcs, kg_2018, pcs_2018)
             select g.ibatch, k.kd_lokasi, g.bulan, coalesce(p.kg, 0), coalesce(p.pcs, 0), coalesce(p.kg_2018, 0),
                    coalesce(p.pcs_2018, 0)
             from g
             join orvena_db3.stok_batch k on k.ibatch = g.ibatch
             left join lateral (select p.kg, p.pcs, p.kg_2018, p.pcs_2018 from orvena_db3.stok_batch_bulan p
                                where p.ibatch = g.ibatch and p.bulan < g.bulan
                                order by p.bulan desc limit 1) p on true
             order by 1, 2
             on conflict (ibatch, bulan) do nothing
             returning 1)
    select count(*) into v_baru from baru;
    if v_baru > 0 then
        -- each changed row found again by its row address: a join on the key columns may be planned as a
        -- scan of every month row of the years
        update orvena_db3.stok_batch_bulan b
        set berikut = n.berikut
        from (select r.ctid as baris, r.berikut as lama,
                     lead(r.bulan, 1, 'infinity') over (partition by r.ibatch order by r.bulan) as berikut
              from orvena_db3.stok_batch_bulan r
              where r.ibatch in (select g.ibatch from unnest(p_gerak) g)) n
        where b.ctid = n.baris and n.lama <> n.berikut;
    end if;
    -- every row from the movement's month on, read once and updated by its row address
    update orvena_db3.stok_batch_bulan b
    set kg = b.kg + x.kg, pcs = b.pcs + x.pcs, kg_2018 = b.kg_2018 + x.kg_2018, pcs_2018 = b.pcs_2018 + x.pcs_2018
    from (select r.ctid as baris, sum(g.kg) as kg, sum(g.pcs) as pcs, sum(g.kg_2018) as kg_2018,
                 sum(g.pcs_2018) as pcs_2018
          from unnest(p_gerak) g
          join orvena_db3.stok_batch_bulan r on r.ibatch = g.ibatch and r.bulan >= g.bulan
          group by r.ctid) x
    where b.ctid = x.baris and (x.kg <> 0 or x.pcs <> 0 or x.kg_2018 <> 0 or x.pcs_2018 <> 0);
end
$$;

-- Keeps the summary in step with the ledger rows written (posting) and removed (unposting) by a statement,
-- in that statement's transaction: the totals per key (stok_batch) and the month rows (stok_batch_bulan).
-- Keys are written in key order, so postings sharing batches wait for each other instead of deadlocking.
-- Runs as the summary's own role, which may write the summary only.
create or replace function orvena_db3.trg_kartu_stok_batch()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_gerak orvena_db3.stok_batch_bulan[];
    v_baris orvena_db3.kartu_stok[];
    v_arah  integer;
begin
    -- the rows written count in, the rows removed out
    if tg_op = 'INSERT' then
        v_baris := array(select b from baru b where b.kd_lokasi in ('21', '22', '30'));
        v_arah := 1;
    else
        v_baris := array(select l from lama l where l.kd_lokasi in ('21', '22', '30'));
        v_arah := -1;
    end if;
    with m as (
        select m.jenis, m.kd_lokasi, m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch,
               date_trunc('month', x.tgl)::date as bulan, v_arah * sum(m.kg) as kg, v_arah * sum(m.pcs) as pcs,
               v_arah * sum(m.kg_2018) as kg_2018, v_arah * sum(m.pcs_2018) as pcs_2018
        from unnest(v_baris) x
        cross join lateral orvena_db3.stok_batch_gerak(x.sumber, x.tgl, x.kd_transaksi, x.kd_lokasi,
                                                       x.kd_sub_lokasi, x.kd_sub_lokasi2, x.kd_item, x.kd_warna,
                                                       x.no_batch, x.qty_in, x.qty_out, x.qty_in2,
                                                       x.qty_out2, x.jns_koreksi) m
        group by 1, 2, 3, 4, 5, 6, 7),
    t as (
        insert into orvena_db3.stok_batch as s (jenis, kd_lokasi, kd_sub_lokasi, kd_item, kd_warna, no_batch,
                                                kg, pcs, kg_2018, pcs_2018)
        select m.jenis, m.kd_lokasi, m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch, sum(m.kg), sum(m.pcs),
               sum(m.kg_2018), sum(m.pcs_2018)
        from m
        group by 1, 2, 3, 4, 5, 6
        order by 1, 2, 3, 4, 5, 6
        on conflict (jenis, kd_lokasi, kd_sub_lokasi, kd_item, kd_warna, no_batch) do update
        set kg = s.kg + excluded.kg, pcs = s.pcs + excluded.pcs, kg_2018 = s.kg_2018 + excluded.kg_2018,
            pcs_2018 = s.pcs_2018 + excluded.pcs_2018
        returning s.ibatch, s.jenis, s.kd_lokasi, s.kd_sub_lokasi, s.kd_item, s.kd_warna, s.no_batch)
    select array_agg(row (t.ibatch, t.kd_lokasi, m.bulan, 'infinity', m.kg, m.pcs, m.kg_2018,
                          m.pcs_2018)::orvena_db3.stok_batch_bulan)
    into v_gerak
    from m
    -- on keys a hash join can match (a missing value as a character no code holds): "is not distinct from"
    -- would pair every row with every row, quadratic in the rows of one posting
    join t on t.jenis = m.jenis and t.kd_lokasi = m.kd_lokasi
          and coalesce(t.kd_sub_lokasi, E'\x01') = coalesce(m.kd_sub_lokasi, E'\x01')
          and coalesce(t.kd_item, E'\x01') = coalesce(m.kd_item, E'\x01')
          and coalesce(t.kd_warna, E'\x01') = coalesce(m.kd_warna, E'\x01')
          and coalesce(t.no_batch, E'\x01') = coalesce(m.no_batch, E'\x01')
    -- the warehouse's batches keep their totals only: its receipts keep their batches while its issues take
    -- batch "-", no list reads its batches at a past day, and month rows of them made a document dated years
    -- back rewrite every month since for each of its keys
    where m.kd_lokasi in ('21', '22');
    if v_gerak is not null then
        perform orvena_db3.stok_batch_bulan_terap(v_gerak);
    end if;
    return null;
end
$$;

drop trigger if exists kartu_stok_batch_tambah on orvena_db3.kartu_stok;
create trigger kartu_stok_batch_tambah after insert on orvena_db3.kartu_stok
    referencing new table as baru
    for each statement execute function orvena_db3.trg_kartu_stok_batch();
drop trigger if exists kartu_stok_batch_hapus on orvena_db3.kartu_stok;
create trigger kartu_stok_batch_hapus after delete on orvena_db3.kartu_stok
    referencing old table as lama
    for each statement execute function orvena_db3.trg_kartu_stok_batch();

-- Balances at the end of day p_tgl (every movement when NULL) per place, item, colour and batch of stage
-- p_kd_lokasi, summing the summary's kinds p_jenis ('{P}', '{P,G}' or '{K}'), at the places p_tempat
-- (all when NULL), counting only movements dated from p_dari when given; rows whose kilograms and pieces
-- are both 0 are left out. As a GROUP BY over the ledger, a missing place, colour or batch is a group of
-- its own. Stages 21 and 22 (p_dari NULL or 1 January 2018) are read from the summary, whichever way
-- reads the fewest ledger rows (saldo_cara): the batches holding stock now less the stage's movements after
-- a recent day, or the batches holding stock at the end of the month before (their month rows) plus the
-- stage's movements of the day's month up to the day, or those at the end of the day's month less the
-- month's movements after the day; so a document of five years ago costs what one of last week does. The
-- warehouse (30), which no list reads per batch at a past day, keeps no month rows of its batches: its
-- batches holding stock now less its movements after the day. Other stages, and another p_dari, are summed
-- over the ledger.
create or replace function orvena_db3.fsaldo_batch(p_tgl date, p_kd_lokasi varchar, p_jenis varchar[],
                                                   p_tempat varchar[] default null, p_dari date default null)
    returns table (
        kd_sub_lokasi varchar,
        kd_item       varchar,
        kd_warna      varchar,
        no_batch      varchar,
        kg            numeric,
        pcs           numeric)
    language plpgsql
    stable
    set jit = off
    set search_path = pg_catalog, pg_temp
    set plan_cache_mode = force_custom_plan
as $$
declare
    v_batas timestamp := p_tgl + 1;
    v_awal  date := date_trunc('month', p_tgl)::date;
    v_akhir date := (date_trunc('month', p_tgl) + interval '1 month')::date;
    -- the warehouse keeps no month rows of its batches (trg_kartu_stok_batch)
    v_cara  char := case when p_kd_lokasi = '30' then 'T' else orvena_db3.saldo_cara(p_tgl) end;
    v_2018  boolean := p_dari is not null;
    v_dari  timestamp;
    v_sampai timestamp;
begin
    if p_kd_lokasi not in ('21', '22', '30') or (p_dari is not null and p_dari <> date '2018-01-01') then
        return query
        select m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch, sum(m.kg), sum(m.pcs)
        from orvena_db3.kartu_stok x
        cross join lateral orvena_db3.stok_batch_gerak(x.sumber, x.tgl, x.kd_transaksi, x.kd_lokasi, x.kd_sub_lokasi,
                                                       x.kd_sub_lokasi2, x.kd_item, x.kd_warna, x.no_batch, x.qty_in,
                                                       x.qty_out, x.qty_in2, x.qty_out2, x.jns_koreksi) m
        where x.kd_lokasi = p_kd_lokasi and (p_tgl is null or x.tgl < v_batas)
          and (p_dari is null or x.tgl >= p_dari)
          and m.jenis = any (p_jenis) and (p_tempat is null or m.kd_sub_lokasi = any (p_tempat))
        group by 1, 2, 3, 4
        having sum(m.kg) <> 0 or sum(m.pcs) <> 0;
    elsif v_cara = 'T' then
        -- the batches holding stock now, less the movements after the day
        v_dari := greatest(v_batas, p_dari);
        return query
        select s.kd_sub_lokasi, s.kd_item, s.kd_warna, s.no_batch, sum(s.kg), sum(s.pcs)
        from (select b.kd_sub_lokasi, b.kd_item, b.kd_warna, b.no_batch, b.kg, b.pcs
              from orvena_db3.stok_batch b
              where not v_2018 and b.jenis = any (p_jenis) and b.kd_lokasi = p_kd_lokasi
                and (p_tempat is null or b.kd_sub_lokasi = any (p_tempat))
                and (b.kg <> 0 or b.pcs <> 0)
              union all
              select b.kd_sub_lokasi, b.kd_item, b.kd_warna, b.no_batch, b.kg_2018, b.pcs_2018
              from orvena_db3.stok_batch b
              where v_2018 and b.jenis = any (p_jenis) and b.kd_lokasi = p_kd_lokasi
                and (p_tempat is null or b.kd_sub_lokasi = any (p_tempat))
                and (b.kg_2018 <> 0 or b.pcs_2018 <> 0)
              union all
              select m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch, -m.kg, -m.pcs
              from orvena_db3.kartu_stok x
              cross join lateral orvena_db3.stok_batch_gerak(x.sumber, x.tgl, x.kd_transaksi, x.kd_lokasi,
                                                             x.kd_sub_lokasi, x.kd_sub_lokasi2, x.kd_item, x.kd_warna,
                                                             x.no_batch, x.qty_in, x.qty_out, x.qty_in2,
                                                             x.qty_out2, x.jns_koreksi) m
              where p_tgl is not null and x.kd_lokasi = p_kd_lokasi and x.tgl >= v_dari
                and m.jenis = any (p_jenis) and (p_tempat is null or m.kd_sub_lokasi = any (p_tempat))) s
        group by 1, 2, 3, 4
        having sum(s.kg) <> 0 or sum(s.pcs) <> 0;
    else
        -- the month rows at the end of the month before ('S') or of the day's month ('E'), and the day's
        -- month's movements up to the day (added) or after it (taken off)
        if v_cara = 'S' then
            v_dari := v_awal;
            v_sampai := v_batas;
        else
            v_dari := v_batas;
            v_sampai := v_akhir;
        end if;
        v_dari := greatest(v_dari, p_dari);
        return query
        select s.kd_sub_lokasi, s.kd_item, s.kd_warna, s.no_batch, sum(s.kg), sum(s.pcs)
        from (select k.kd_sub_lokasi, k.kd_item, k.kd_warna, k.no_batch,
                     case when v_2018 then b.kg_2018 else b.kg end as kg,
                     case when v_2018 then b.pcs_2018 else b.pcs end as pcs
              from orvena_db3.stok_batch_bulan b
              join orvena_db3.stok_batch k on k.ibatch = b.ibatch
              where daterange(b.bulan, b.berikut)
                        @> case when v_cara = 'S' then (v_awal - interval '1 month')::date else v_awal end
                and b.kd_lokasi = p_kd_lokasi and (b.kg <> 0 or b.pcs <> 0 or b.kg_2018 <> 0 or b.pcs_2018 <> 0)
                and k.jenis = any (p_jenis) and k.kd_lokasi = p_kd_lokasi
                and (p_tempat is null or k.kd_sub_lokasi = any (p_tempat))
              union all
              select m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch,
                     case when v_cara = 'S' then m.kg else -m.kg end, case when v_cara = 'S' then m.pcs else -m.pcs end
              from orvena_db3.kartu_stok x
              cross join lateral orvena_db3.stok_batch_gerak(x.sumber, x.tgl, x.kd_transaksi, x.kd_lokasi,
                                                             x.kd_sub_lokasi, x.kd_sub_lokasi2, x.kd_item, x.kd_warna,
                                                             x.no_batch, x.qty_in, x.qty_out, x.qty_in2,
                                                             x.qty_out2, x.jns_koreksi) m
              where x.kd_lokasi = p_kd_lokasi and x.tgl >= v_dari and x.tgl < v_sampai
                and m.jenis = any (p_jenis) and (p_tempat is null or m.kd_sub_lokasi = any (p_tempat))) s
        group by 1, 2, 3, 4
        having sum(s.kg) <> 0 or sum(s.pcs) <> 0;
    end if;
end
$$;

-- The stock places (kind LOKASI) of a stage.
create or replace function orvena_db3.tempat_stok(p_kd_lokasi varchar)
    returns varchar[]
    language sql
    stable
as $$
    select coalesce(array_agg(l.kd_sub_lokasi::varchar), '{}')
    from orvena_db3.sub_lokasi l
    where l.kd_lokasi = p_kd_lokasi and l.jns_lokasi = 'LOKASI'
$$;

-- The hand-overs' stock list (795/796): the giving stage's coloured stock per item, place, colour and batch
-- up to the end of day p_tgl, for items of kind p_jns at the stock places of stage p_lokasi and colours in
-- use from 2017; nothing for a day before 2017. p_dari (or NULL) leaves out earlier movements; p_positif
-- keeps rows with pieces above 0, otherwise rows with pieces other than 0; the lines of document p_ibukti
-- (NULL: none) are taken off per item, colour and batch (kilograms and pieces handed over).
create or replace function orvena_db3.fstok_serah_terima(p_tgl date, p_jns varchar, p_lokasi varchar,
                                                         p_dari date, p_positif boolean, p_ibukti integer)
    returns table (
        nama_item     varchar,
        kd_item       varchar,
        kd_warna      varchar,
        warna         varchar,
        no_batch      varchar,
        kd_sub_lokasi varchar,
        rasio         numeric,
        kd_satuan     varchar,
        satuan        varchar,
        qty           numeric,
        qty2          numeric)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
begin
    return query
        with stok as (
            select s.*
            from orvena_db3.fsaldo_batch(p_tgl, p_lokasi, '{P,G}', orvena_db3.tempat_stok(p_lokasi), p_dari) s
            join orvena_db3.item i on i.kd_item = s.kd_item and i.kd_jns_item = p_jns
            where p_tgl >= date '2017-01-01' and s.kd_item <> '21.14581'
              and ((p_positif and s.pcs > 0) or (not p_positif and s.pcs <> 0))),
        own as (
            select d.kd_item, d.kd_warna, d.no_batch, coalesce(sum(d.qty2), 0) as qty2, coalesce(sum(d.qty7), 0) as qty7
            from orvena_db3.bukti_detail d
            where d.ibukti = p_ibukti
            group by d.kd_item, d.kd_warna, d.no_batch)
        select i.nama_item::varchar, s.kd_item::varchar, s.kd_warna::varchar, w.warna::varchar, s.no_batch::varchar,
               s.kd_sub_lokasi::varchar, i.rasio::numeric, i.kd_satuan::varchar, u.satuan::varchar,
               s.kg - coalesce(o.qty2, 0), s.pcs - coalesce(o.qty7, 0)
        from stok s
        join orvena_db3.item i on i.kd_item = s.kd_item
        join orvena_db3.vi_warna_baru_2017 w on w.kd_warna = s.kd_warna
        left join orvena_db3.satuan u on u.kd_satuan = i.kd_satuan
        left join own o on o.kd_item = s.kd_item and o.kd_warna = s.kd_warna and o.no_batch is not distinct from s.no_batch;
end
$$;

-- The corrections' stock list (804/807): the stage's coloured stock per item, unit, ratio, place, colour and
-- batch up to the end of day p_tgl, at the stock places of stage p_lokasi, for items of kind p_jns; from
-- 2017 the production and toll-dyeing movements, before that every family's at colours of the colour list.
-- Rows whose kilograms and pieces add up to 0 are left out. p_filter (may be empty) is looked for in the
-- colour's name, the item's name and the batch.
create or replace function orvena_db3.fstok_koreksi_celup(p_tgl date, p_jns varchar, p_lokasi varchar,
                                                          p_filter text)
    returns table (
        nama_item     varchar,
        kd_item       varchar,
        satuan        varchar,
        kd_satuan     varchar,
        rasio         numeric,
        kd_sub_lokasi varchar,
        kd_warna      varchar,
        warna         varchar,
        no_batch      varchar,
        qty           numeric,
        qty2          numeric)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
begin
    return query
        select i.nama_item::varchar, s.kd_item::varchar, u.satuan::varchar, i.kd_satuan::varchar, i.rasio::numeric,
               s.kd_sub_lokasi::varchar, s.kd_warna::varchar, w.warna::varchar, s.no_batch::varchar, s.kg, s.pcs
        from orvena_db3.fsaldo_batch(p_tgl, p_lokasi,
                                     case when p_tgl >= date '2017-01-01' then '{P}' else '{P,G}' end::varchar[],
                                     orvena_db3.tempat_stok(p_lokasi)) s
        join orvena_db3.item i on i.kd_item = s.kd_item and i.kd_jns_item = p_jns
        left join orvena_db3.satuan u on u.kd_satuan = i.kd_satuan
        left join orvena_db3.warna_baru w on w.kd_warna = s.kd_warna
        where (p_tgl >= date '2017-01-01' or w.kd_warna is not null)
          and (coalesce(p_filter, '') = ''
               or upper(w.warna) like upper('%' || p_filter || '%')
               or upper(i.nama_item) like upper('%' || p_filter || '%')
               or upper(s.no_batch) like upper('%' || p_filter || '%'))
          and round(s.kg, 6) + round(s.pcs, 6) <> 0;
end
$$;

-- The drying supply of item p_kd_item (of kind p_jns) per colour and batch: received from the dyeing stock
-- by 795 into 22-10000, less what 793 dried into 22-00000, less the lines of the open document p_ibukti,
-- keyed by the item's base number, colour and batch, every movement counted; batches whose kilograms are
-- used up are left out.
create or replace function orvena_db3.fpasokan_pengering(p_jns varchar, p_kd_item varchar, p_ibukti integer)
    returns table (
        warna     varchar,
        kd_warna  varchar,
        no_batch  varchar,
        qty2      numeric,
        qty       numeric,
        nama_item varchar,
        kd_item   varchar)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
begin
    return query
        with gerak as (
            select s.kd_item as dasar, s.kd_warna, s.no_batch, s.kg as qty, s.pcs as qty2
            from orvena_db3.fsaldo_batch(null, '22', '{K}') s
            union all
            select substr(a.kd_item, 4, 5), a.kd_warna, a.no_batch, -coalesce(a.qty1, 0), -coalesce(a.qty2, 0)
            from orvena_db3.bukti_detail a
            join orvena_db3.bukti b on b.ibukti = a.ibukti
            where b.kd_transaksi = '793' and b.ibukti = p_ibukti),
        sisa as (
            select g.dasar, g.kd_warna, g.no_batch, sum(g.qty) as qty, sum(g.qty2) as qty2
            from gerak g
            group by g.dasar, g.kd_warna, g.no_batch)
        select c.warna::varchar, s.kd_warna::varchar, s.no_batch::varchar, s.qty2, s.qty, b.nama_item::varchar,
               b.kd_item::varchar
        from sisa s
        left join orvena_db3.item b on substr(b.kd_item, 4, 5) = s.dasar and b.kd_jns_item = p_jns
        left join orvena_db3.warna_baru c on c.kd_warna = s.kd_warna
        where b.kd_item = p_kd_item and s.qty <> 0;
end
$$;

-- The summary is written by its trigger only, as its own role; the lists are the client's.
alter function orvena_db3.trg_kartu_stok_batch() owner to velmar_stok_batch;
grant usage on schema orvena_db3 to velmar_stok_batch;
grant select, insert, update on orvena_db3.stok_batch, orvena_db3.stok_batch_bulan to velmar_stok_batch;
revoke all on function orvena_db3.stok_batch_bulan_terap(orvena_db3.stok_batch_bulan[]) from public;
grant execute on function orvena_db3.stok_batch_bulan_terap(orvena_db3.stok_batch_bulan[]) to velmar_stok_batch;
grant execute on function orvena_db3.stok_batch_gerak(varchar, timestamp, varchar, varchar, varchar, varchar,
    varchar, varchar, varchar, numeric, numeric, numeric, numeric, varchar) to velmar_stok_batch;
grant execute on function orvena_db3.stok_batch_gerak(varchar, timestamp, varchar, varchar, varchar, varchar,
    varchar, varchar, varchar, numeric, numeric, numeric, numeric, varchar),
    orvena_db3.fsaldo_batch(date, varchar, varchar[], varchar[], date), orvena_db3.tempat_stok(varchar),
    orvena_db3.fstok_serah_terima(date, varchar, varchar, date, boolean, integer),
    orvena_db3.fstok_koreksi_celup(date, varchar, varchar, text),
    orvena_db3.fpasokan_pengering(varchar, varchar, integer) to velmar_operator;
