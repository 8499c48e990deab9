-- The stock ledger: the rows a posted document writes (LEDGER.md gives the rules in one table), their
-- writing and removal at posting and unposting, the monthly summary kept in the same transaction, and the
-- balance functions that read the summary.

-- The ledger rows of the given documents of one family, computed from their current lines. Movements with
-- every quantity 0 write no row. Places decide the stage (kd_lokasi, the first two characters) and,
-- through their kind in sub_lokasi, whether the row belongs to the stage's process (PROSES) or its stock
-- (LOKASI); a place missing from sub_lokasi is a process place when it ends in "-10000".
create or replace function orvena_db3.kartu_baris(p_sumber varchar, p_ibukti integer[])
    returns table (
        sumber         varchar,
        ibukti         integer,
        ibukti_detail  integer,
        tgl            timestamp,
        kd_transaksi   varchar,
        no_nota        varchar,
        jns_koreksi    varchar,
        kd_item        varchar,
        kd_lokasi      varchar,
        jns_lokasi     varchar,
        kd_sub_lokasi  varchar,
        kd_sub_lokasi2 varchar,
        kd_warna       varchar,
        no_batch       varchar,
        rasio          numeric,
        diskripsi      varchar,
        qty_in         numeric,
        qty_out        numeric,
        qty_in2        numeric,
        qty_out2       numeric,
        kd_konstruksi  varchar,
        kd_item1       varchar,
        kd_item2       varchar,
        no_order       varchar,
        satuan         varchar,
        opr_insert     varchar,
        tgl_insert     timestamp)
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
begin
    if p_sumber = 'J' then
        -- Jet dyeing: balances of received orders (key "810.") and of dyed results (key "811.") per
        -- construction; kd_item1 names the balance a row adds to, kd_item2 the one it takes from.
        return query
        select 'J'::varchar, h.ibukti, d.ibukti_detail, h.tgl::timestamp, h.kd_transaksi::varchar,
               h.no_nota::varchar, ''::varchar,
               d.kd_konstruksi::varchar, '22'::varchar, r.jns::varchar, null::varchar, null::varchar,
               r.warna::varchar, null::varchar, d.rasio, d.nama_konstruksi::varchar, r.qin, r.qout, r.qin2, r.qout2,
               d.kd_konstruksi::varchar, r.kunci1::varchar, r.kunci2::varchar, d.no_order::varchar,
               d.satuan::varchar, h.opr_insert::varchar, h.tgl_insert::timestamp
        from orvena_db3.bukti2 h
        join orvena_db3.bukti_detail2 d on d.ibukti = h.ibukti
        cross join lateral (
            select '810.' || d.kd_konstruksi as kunci1, null as kunci2, null::varchar as warna, 'PROSES' as jns,
                   coalesce(d.qty1, 0) as qin, 0::numeric as qout, coalesce(d.qty2, 0) as qin2, 0::numeric as qout2
            where h.kd_transaksi = '810'
            union all
            select null, '810.' || d.kd_konstruksi, null, 'PROSES', 0, coalesce(d.qty3, 0), 0, coalesce(d.qty4, 0)
            where h.kd_transaksi = '811'
            union all
            select '811.' || d.kd_konstruksi, null, d.kd_warna, 'LOKASI', coalesce(d.qty3, 0), 0, coalesce(d.qty4, 0), 0
            where h.kd_transaksi = '811'
            union all
            select null, '811.' || d.kd_konstruksi, d.kd_warna, 'LOKASI', 0, coalesce(d.qty5, 0), 0, coalesce(d.qty6, 0)
            where h.kd_transaksi = '812'
            union all
            select '810.' || d.kd_konstruksi, null, null, 'PROSES', coalesce(d.qty7, 0), 0, coalesce(d.qty8, 0), 0
            where h.kd_transaksi = '813'
            union all
            select null, '810.' || d.kd_konstruksi, null, 'PROSES', 0, coalesce(d.qty9, 0), 0, coalesce(d.qty10, 0)
            where h.kd_transaksi = '814') r
        where h.ibukti = any (p_ibukti)
          and (r.qin <> 0 or r.qout <> 0 or r.qin2 <> 0 or r.qout2 <> 0);
        return;
    end if;

    return query
    with gerak as (
        -- production: results, their consumption of the process place, hand-overs, corrections
        select h.ibukti, h.tgl, h.kd_transaksi, h.no_nota, h.opr_insert, h.tgl_insert,
               d.ibukti_detail, d.rasio, d.keterangan, r.*
        from orvena_db3.bukti h
        join orvena_db3.bukti_detail d on d.ibukti = h.ibukti
        cross join lateral (
            -- results of the machines, into the result place
            select d.kd_sub_lokasi as tempat, null::varchar as tempat2, d.kd_item as item, d.kd_warna as warna,
                   d.no_batch as batch, ''::varchar as koreksi, null::varchar as jns,
                   coalesce(d.qty1, 0) as qin, 0::numeric as qout, coalesce(d.qty2, 0) as qin2, 0::numeric as qout2
            where h.kd_transaksi in ('791', '792', '793')
            union all
            -- the same yarn of the previous stage taken out of the stage's process place
            select left(d.kd_sub_lokasi, 2) || '-10000', d.kd_sub_lokasi,
                   case h.kd_transaksi when '792' then '10.' else '21.' end || substr(d.kd_item, 4, 20),
                   case when h.kd_transaksi = '793' then d.kd_warna end,
                   case when h.kd_transaksi = '793' then d.no_batch end,
                   '', 'PROSES', 0, coalesce(d.qty1, 0), 0, coalesce(d.qty2, 0)
            where h.kd_transaksi in ('792', '793')
            union all
            -- hand-overs: out of the source place with the handed-over kilograms and pieces
            select d.kd_sub_lokasi, d.kd_sub_lokasi2, d.kd_item, d.kd_warna, d.no_batch, '', null,
                   0, coalesce(d.qty2, 0), 0, coalesce(d.qty7, 0)
            where h.kd_transaksi in ('794', '795', '796')
            union all
            -- ... and into the next stage's process place (796 arrives in the warehouse by its receipt 881)
            select d.kd_sub_lokasi2, d.kd_sub_lokasi, d.kd_item, d.kd_warna, d.no_batch, '', null,
                   coalesce(d.qty2, 0), 0, coalesce(d.qty7, 0), 0
            where h.kd_transaksi in ('794', '795')
            union all
            -- corrections: "_OUT" kinds take away, every other kind adds its signed quantity; the softcone
            -- corrections of grey yarn in process (799 KOREKSI1 and RETUR GD WARNA kinds) belong to the
            -- stage's process place, whatever place the line names
            select case when k.dalam_proses then coalesce(left(d.kd_sub_lokasi, 2), '10') || '-10000'
                        else d.kd_sub_lokasi end,
                   case when k.dalam_proses then d.kd_sub_lokasi else d.kd_sub_lokasi2 end,
                   d.kd_item, d.kd_warna, d.no_batch, coalesce(h.no_resep, ''),
                   case when k.dalam_proses then 'PROSES' end,
                   case when h.no_resep like '%\_OUT' then 0 else coalesce(d.qty4, 0) end,
                   case when h.no_resep like '%\_OUT' then coalesce(d.qty4, 0) else 0 end,
                   case when h.no_resep like '%\_OUT' then 0 else coalesce(d.qty5, 0) end,
                   case when h.no_resep like '%\_OUT' then coalesce(d.qty5, 0) else 0 end
            from (select h.kd_transaksi = '799'
                         and h.no_resep in ('KOREKSI1', 'KOREKSI1_IN', 'KOREKSI1_OUT', 'RETUR GD WARNA',
                                            'RETUR_GD_WARNA_IN', 'RETUR_GD_WARNA_OUT') as dalam_proses) k
            where h.kd_transaksi in ('799', '804', '807')) r
        where p_sumber = 'P' and h.ibukti = any (p_ibukti)
        union all
        -- toll dyeing: out of the source place, into the destination
        select h.ibukti, h.tgl, h.kd_transaksi, h.no_nota, h.opr_insert, h.tgl_insert,
               d.ibukti_detail, d.rasio, d.keterangan, r.*
        from orvena_db3.bukti_mkl h
        join orvena_db3.bukti_detail_mkl d on d.ibukti = h.ibukti
        cross join lateral (
            select d.kd_sub_lokasi as tempat, d.kd_sub_lokasi2 as tempat2, d.kd_item as item, d.kd_warna as warna,
                   d.no_batch as batch, ''::varchar as koreksi, null::varchar as jns,
                   0::numeric as qin, coalesce(d.qty2, 0) as qout, 0::numeric as qin2, coalesce(d.qty7, 0) as qout2
            union all
            select d.kd_sub_lokasi2, d.kd_sub_lokasi, d.kd_item, d.kd_warna, d.no_batch, '', null,
                   coalesce(d.qty2, 0), 0, coalesce(d.qty7, 0), 0) r
        where p_sumber = 'M' and h.ibukti = any (p_ibukti)
        union all
        -- warehouse: receipts (8xx) into their place, issues (6xx) out of the picked stock place
        select h.ibukti, h.tgl, h.kd_transaksi, h.no_nota, h.opr_insert, h.tgl_insert,
               d.ibukti_detail, d.rasio, d.keterangan, r.*
        from orvena_db3.bukti4 h
        join orvena_db3.bukti_detail4 d on d.ibukti = h.ibukti
        cross join lateral (
            select d.kd_sub_lokasi as tempat, null::varchar as tempat2, d.kd_item as item, d.kd_warna as warna,
                   d.no_batch as batch, ''::varchar as koreksi, null::varchar as jns,
                   coalesce(d.qty1, 0) as qin, 0::numeric as qout, coalesce(d.qty6, 0) as qin2, 0::numeric as qout2
            where left(h.kd_transaksi, 1) = '8'
            union all
            select coalesce(d.kd_sub_lokasi2, d.kd_sub_lokasi),
                   case when d.kd_sub_lokasi2 is not null then d.kd_sub_lokasi end,
                   d.kd_item, d.kd_warna, d.no_batch, '', null, 0,
                   coalesce(case when h.kd_transaksi = '688' then d.qty9 else d.qty3 end, 0), 0,
                   coalesce(case when h.kd_transaksi = '688' then d.qty10 else d.qty8 end, 0)
            where left(h.kd_transaksi, 1) = '6') r
        where p_sumber = 'G' and h.ibukti = any (p_ibukti)
        union all
        -- archived warehouse documents: 331 and 333 in (333 signed), 332 out
        select h.ibukti, h.tgl, h.kd_transaksi, h.no_nota, null::varchar, null::timestamp,
               d.ibukti_detail, d.rasio, d.keterangan, r.*
        from orvena_db3.bukti_2017 h
        join orvena_db3.bukti_detail_2017 d on d.ibukti = h.ibukti
        cross join lateral (
            select d.kd_sub_lokasi as tempat, null::varchar as tempat2, d.kd_item as item, d.kd_warna as warna,
                   d.no_batch as batch, ''::varchar as koreksi, null::varchar as jns,
                   case when h.kd_transaksi = '332' then 0 else coalesce(d.qty1, 0) end as qin,
                   case when h.kd_transaksi = '332' then coalesce(d.qty1, 0) else 0 end as qout,
                   case when h.kd_transaksi = '332' then 0 else coalesce(d.qty6, 0) end as qin2,
                   case when h.kd_transaksi = '332' then coalesce(d.qty6, 0) else 0 end as qout2
            where h.kd_transaksi in ('331', '332', '333')) r
        where p_sumber = 'A' and h.ibukti = any (p_ibukti))
    select p_sumber, g.ibukti, g.ibukti_detail, g.tgl::timestamp, g.kd_transaksi::varchar, g.no_nota::varchar,
           g.koreksi::varchar,
           g.item::varchar, coalesce(left(g.tempat, 2), left(g.item, 2))::varchar,
           coalesce(g.jns,
                    case s.jns_lokasi when 'PROSES' then 'PROSES' when 'LOKASI' then 'LOKASI'
                                      when 'MESIN' then 'LOKASI' end,
                    case when g.tempat like '%-10000' then 'PROSES' else 'LOKASI' end)::varchar,
           g.tempat::varchar, g.tempat2::varchar, g.warna::varchar, g.batch::varchar, g.rasio::numeric,
           g.keterangan::varchar, g.qin::numeric, g.qout::numeric, g.qin2::numeric, g.qout2::numeric,
           null::varchar, null::varchar, null::varchar, null::varchar, null::varchar,
           g.opr_insert::varchar, g.tgl_insert::timestamp
    from gerak g
    left join orvena_db3.sub_lokasi s on s.kd_sub_lokasi = g.tempat
    where g.qin <> 0 or g.qout <> 0 or g.qin2 <> 0 or g.qout2 <> 0;
end
$$;

-- Adds (p_arah 1) or takes away (p_arah -1) the ledger rows of the given documents in the monthly
-- summary and the keys' totals. The caller holds the locks of the rows' keys. A new month row starts from
-- the key's cumulative figures before that month; then every month row from the document's month on takes
-- the change.
create or replace function orvena_db3.stok_terap(p_sumber varchar, p_ibukti integer[], p_arah integer)
    returns void
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    if p_arah > 0 then
        insert into orvena_db3.stok_bulan (ikunci, bulan, qty_in, qty_out, qty_in2, qty_out2)
        select d.ikunci, d.bulan, coalesce(p.qty_in, 0), coalesce(p.qty_out, 0), coalesce(p.qty_in2, 0),
               coalesce(p.qty_out2, 0)
        from (select distinct k.ikunci, date_trunc('month', k.tgl)::date as bulan
              from orvena_db3.kartu_stok k
              where k.sumber = p_sumber and k.ibukti = any (p_ibukti) and k.ikunci is not null) d
        left join lateral (select b.*
                           from orvena_db3.stok_bulan b
                           where b.ikunci = d.ikunci and b.bulan < d.bulan
                           order by b.bulan desc
                           limit 1) p on true
        order by d.ikunci, d.bulan
        on conflict do nothing;
    end if;

    update orvena_db3.stok_bulan s
    set qty_in = s.qty_in + p_arah * x.qty_in,
        qty_out = s.qty_out + p_arah * x.qty_out,
        qty_in2 = s.qty_in2 + p_arah * x.qty_in2,
        qty_out2 = s.qty_out2 + p_arah * x.qty_out2
    from (select b.ikunci, b.bulan, sum(d.qty_in) as qty_in, sum(d.qty_out) as qty_out,
                 sum(d.qty_in2) as qty_in2, sum(d.qty_out2) as qty_out2
          from (select k.ikunci, date_trunc('month', k.tgl)::date as bulan, sum(k.qty_in) as qty_in,
                       sum(k.qty_out) as qty_out, sum(k.qty_in2) as qty_in2, sum(k.qty_out2) as qty_out2
                from orvena_db3.kartu_stok k
                where k.sumber = p_sumber and k.ibukti = any (p_ibukti) and k.ikunci is not null
                group by 1, 2) d
          join orvena_db3.stok_bulan b on b.ikunci = d.ikunci and b.bulan >= d.bulan
          group by b.ikunci, b.bulan) x
    where s.ikunci = x.ikunci and s.bulan = x.bulan;

    update orvena_db3.stok_kunci k
    set qty_in = k.qty_in + p_arah * d.qty_in,
        qty_out = k.qty_out + p_arah * d.qty_out,
        qty_in2 = k.qty_in2 + p_arah * d.qty_in2,
        qty_out2 = k.qty_out2 + p_arah * d.qty_out2
    from (select x.ikunci, sum(x.qty_in) as qty_in, sum(x.qty_out) as qty_out, sum(x.qty_in2) as qty_in2,
                 sum(x.qty_out2) as qty_out2
          from orvena_db3.kartu_stok x
          where x.sumber = p_sumber and x.ibukti = any (p_ibukti) and x.ikunci is not null
          group by x.ikunci) d
    where k.ikunci = d.ikunci;
end
$$;

-- The ledger rows of the given documents (kartu_baris) with their summary key: place, item, side, code,
-- correction kind and the signs of qty_in and qty_in2, '' for a missing value; the colour only at the
-- coloured-yarn warehouse (stage 30), where stock is kept per item and colour; the production stages keep
-- colours with their batches, which the summary leaves to the ledger. Its row type is the type of the same
-- name, which the posting keeps its rows in.
drop function if exists orvena_db3.kartu_baris_kunci(varchar, integer[]);
drop type if exists orvena_db3.kartu_baris_kunci;
create type orvena_db3.kartu_baris_kunci as (
    sumber         varchar,
    ibukti         integer,
    ibukti_detail  integer,
    tgl            timestamp,
    kd_transaksi   varchar,
    no_nota        varchar,
    jns_koreksi    varchar,
    kd_item        varchar,
    kd_lokasi      varchar,
    jns_lokasi     varchar,
    kd_sub_lokasi  varchar,
    kd_sub_lokasi2 varchar,
    kd_warna       varchar,
    no_batch       varchar,
    rasio          numeric,
    diskripsi      varchar,
    qty_in         numeric,
    qty_out        numeric,
    qty_in2        numeric,
    qty_out2       numeric,
    kd_konstruksi  varchar,
    kd_item1       varchar,
    kd_item2       varchar,
    no_order       varchar,
    satuan         varchar,
    opr_insert     varchar,
    tgl_insert     timestamp,
    k_lokasi       varchar,
    k_sub_lokasi   varchar,
    k_item         varchar,
    k_warna        varchar,
    k_jns_lokasi   varchar,
    k_tanda_in     smallint,
    k_tanda_in2    smallint);

create function orvena_db3.kartu_baris_kunci(p_sumber varchar, p_ibukti integer[])
    returns setof orvena_db3.kartu_baris_kunci
    language sql
    stable
    rows 20
as $$
    select b.*, coalesce(b.kd_lokasi, ''), coalesce(b.kd_sub_lokasi, ''), coalesce(b.kd_item, ''),
           case when b.kd_lokasi = '30' then coalesce(b.kd_warna, '') else '' end, coalesce(b.jns_lokasi, ''),
           sign(b.qty_in)::smallint, sign(b.qty_in2)::smallint
    from orvena_db3.kartu_baris(p_sumber, p_ibukti) b
$$;

-- Writes (p_arah 1, posting) or removes (p_arah -1, unposting) the ledger rows of the given documents of
-- one family and keeps the monthly summary in step. Summary keys are locked in key order, so two postings
-- that share keys wait for each other instead of deadlocking; the whole runs in the posting transaction.
-- The rows are computed once into an array of the routine. It runs as velmar_ledger and reads or writes no
-- object the caller could create: every name has its schema, and the search path ends with pg_temp.
create or replace function orvena_db3.kartu_posting(p_sumber varchar, p_ibukti integer[], p_arah integer)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_baris orvena_db3.kartu_baris_kunci[];
begin
    if p_arah > 0 then
        v_baris := array(select b from orvena_db3.kartu_baris_kunci(p_sumber, p_ibukti) b);
        perform orvena_db3.tolak_baris_kosong(p_sumber, p_ibukti,
                                              array(select b.ibukti_detail from unnest(v_baris) b));

        if p_sumber <> 'J' then
            insert into orvena_db3.stok_kunci (kd_lokasi, kd_sub_lokasi, kd_item, kd_warna, jns_lokasi,
                                               kd_transaksi, jns_koreksi, tanda_in, tanda_in2)
            select distinct b.k_lokasi, b.k_sub_lokasi, b.k_item, b.k_warna, b.k_jns_lokasi, b.kd_transaksi,
                            b.jns_koreksi, b.k_tanda_in, b.k_tanda_in2
            from unnest(v_baris) b
            order by 1, 2, 3, 4, 5, 6, 7, 8, 9
            on conflict do nothing;

            perform 1
            from orvena_db3.stok_kunci k
            where k.ikunci in (select k2.ikunci
                               from unnest(v_baris) b
                               join orvena_db3.stok_kunci k2
                                 on k2.kd_lokasi = b.k_lokasi and k2.kd_sub_lokasi = b.k_sub_lokasi
                                and k2.kd_item = b.k_item and k2.kd_warna = b.k_warna
                                and k2.jns_lokasi = b.k_jns_lokasi and k2.kd_transaksi = b.kd_transaksi
                                and k2.jns_koreksi = b.jns_koreksi and k2.tanda_in = b.k_tanda_in
                                and k2.tanda_in2 = b.k_tanda_in2)
            order by k.ikunci
            for update of k;

            insert into orvena_db3.stok_warna (kd_item, kd_warna)
            select distinct b.kd_item, b.kd_warna
            from unnest(v_baris) b
            where b.kd_item is not null and b.kd_warna is not null
            order by 1, 2
            on conflict do nothing;
            insert into orvena_db3.stok_warna_batch (kd_item, kd_warna, no_batch)
            select distinct b.kd_item, b.kd_warna, b.no_batch
            from unnest(v_baris) b
            where b.kd_item is not null and b.kd_warna is not null and b.no_batch is not null
            order by 1, 2, 3
            on conflict do nothing;
        end if;

        insert into orvena_db3.kartu_stok (sumber, ibukti, ibukti_detail, tgl, kd_transaksi, no_nota, jns_koreksi,
                                           kd_item, kd_lokasi, jns_lokasi, kd_sub_lokasi, kd_sub_lokasi2, kd_warna,
                                           no_batch, rasio, diskripsi, qty_in, qty_out, qty_in2, qty_out2,
                                           kd_konstruksi, kd_item1, kd_item2, no_order, satuan, opr_insert,
                                           tgl_insert, ikunci)
        select b.sumber, b.ibukti, b.ibukti_detail, b.tgl, b.kd_transaksi, b.no_nota, b.jns_koreksi, b.kd_item,
               b.kd_lokasi, b.jns_lokasi, b.kd_sub_lokasi, b.kd_sub_lokasi2, b.kd_warna, b.no_batch, b.rasio,
               b.diskripsi, b.qty_in, b.qty_out, b.qty_in2, b.qty_out2, b.kd_konstruksi, b.kd_item1, b.kd_item2,
               b.no_order, b.satuan, b.opr_insert, b.tgl_insert, k.ikunci
        from unnest(v_baris) b
        left join orvena_db3.stok_kunci k
          on p_sumber <> 'J'
         and k.kd_lokasi = b.k_lokasi and k.kd_sub_lokasi = b.k_sub_lokasi and k.kd_item = b.k_item
         and k.kd_warna = b.k_warna and k.jns_lokasi = b.k_jns_lokasi and k.kd_transaksi = b.kd_transaksi
         and k.jns_koreksi = b.jns_koreksi and k.tanda_in = b.k_tanda_in and k.tanda_in2 = b.k_tanda_in2;

        perform orvena_db3.stok_terap(p_sumber, p_ibukti, 1);
    else
        perform 1
        from orvena_db3.stok_kunci k
        where k.ikunci in (select distinct x.ikunci
                           from orvena_db3.kartu_stok x
                           where x.sumber = p_sumber and x.ibukti = any (p_ibukti))
        order by k.ikunci
        for update of k;

        perform orvena_db3.stok_terap(p_sumber, p_ibukti, -1);

        delete from orvena_db3.kartu_stok x where x.sumber = p_sumber and x.ibukti = any (p_ibukti);
    end if;
end
$$;

-- How a balance at the end of day p_tgl is read with the fewest rows of movements (days of the ledger or
-- of a summary's day rows): 'T' the totals less the days
-- after it, 'S' the month rows of the month before plus the month's days up to it, 'E' the month rows of its
-- month less the month's days after it.
create or replace function orvena_db3.saldo_cara(p_tgl date)
    returns char
    language sql
    stable
    set search_path = pg_catalog, pg_temp
as $$
    select case when p_tgl is null or current_date - p_tgl <= least(p_tgl - m.awal + 1, m.akhir - 1 - p_tgl) then 'T'
                when p_tgl - m.awal + 1 <= m.akhir - 1 - p_tgl then 'S'
                else 'E' end
    from (select date_trunc('month', p_tgl)::date as awal,
                 (date_trunc('month', p_tgl) + interval '1 month')::date as akhir) m
$$;

-- Balances at the end of day p_tgl of every summary key (of one stage when p_kd_lokasi is given): the
-- cumulative in and out, kilograms and pieces, of the posted movements dated up to that day, per place,
-- item, ledger side, transaction, correction kind and sign class, at the warehouse (stage 30) also per
-- colour ('' stands for a missing place or item, and for the colour elsewhere). It covers every family but
-- jet dyeing and returns what a sum over vkartu_stok / gd_stok restricted to "trunc(tgl) <= p_tgl" returns
-- per such group, in a time that does not grow with the ledger's length:
--   a day in the stage's latest month of movements or later, or a day nearer today than its month's ends:
--   the keys' totals less the movements after the day (one range of the ledger);
--   an earlier day nearer its month's start: each key's latest month row before the day's month plus the
--   movements of that month up to the day (one range of the ledger);
--   an earlier day nearer its month's end: each key's latest month row up to the day's month less the
--   movements of that month after the day.
-- Give the stage: without it every stage's movements of the range are read.
create or replace function orvena_db3.fsaldo(p_tgl date, p_kd_lokasi varchar default null)
    returns table (
        kd_lokasi     varchar,
        kd_sub_lokasi varchar,
        kd_item       varchar,
        kd_warna      varchar,
        jns_lokasi    varchar,
        kd_transaksi  varchar,
        jns_koreksi   varchar,
        qty_in        numeric,
        qty_out       numeric,
        qty_in2       numeric,
        qty_out2      numeric)
    language plpgsql
    stable
    set jit = off
as $$
declare
    v_awal     date := date_trunc('month', p_tgl::timestamp)::date;
    v_akhir    timestamp := p_tgl + 1;
    v_terakhir timestamp;
    v_lokasi   varchar;
    v_cara     char;
begin
    if p_kd_lokasi is null then
        for v_lokasi in select distinct k.kd_lokasi from orvena_db3.stok_kunci k loop
            return query select * from orvena_db3.fsaldo(p_tgl, v_lokasi);
        end loop;
        return;
    end if;

    select max(x.tgl) into v_terakhir from orvena_db3.kartu_stok x where x.kd_lokasi = p_kd_lokasi;
    v_cara := orvena_db3.saldo_cara(p_tgl);
    if v_terakhir is null or v_akhir > date_trunc('month', v_terakhir) or v_cara = 'T' then
        return query
        select k.kd_lokasi, k.kd_sub_lokasi, k.kd_item, k.kd_warna, k.jns_lokasi, k.kd_transaksi, k.jns_koreksi,
               k.qty_in - coalesce(m.qty_in, 0), k.qty_out - coalesce(m.qty_out, 0),
               k.qty_in2 - coalesce(m.qty_in2, 0), k.qty_out2 - coalesce(m.qty_out2, 0)
        from orvena_db3.stok_kunci k
        left join (select x.ikunci, sum(x.qty_in) as qty_in, sum(x.qty_out) as qty_out,
                          sum(x.qty_in2) as qty_in2, sum(x.qty_out2) as qty_out2
                   from orvena_db3.kartu_stok x
                   where x.kd_lokasi = p_kd_lokasi and x.tgl >= v_akhir and x.ikunci is not null
                   group by x.ikunci) m on m.ikunci = k.ikunci
        where k.kd_lokasi = p_kd_lokasi;
    elsif v_cara = 'E' then
        return query
        select k.kd_lokasi, k.kd_sub_lokasi, k.kd_item, k.kd_warna, k.jns_lokasi, k.kd_transaksi, k.jns_koreksi,
               coalesce(c.qty_in, 0) - coalesce(m.qty_in, 0), coalesce(c.qty_out, 0) - coalesce(m.qty_out, 0),
               coalesce(c.qty_in2, 0) - coalesce(m.qty_in2, 0), coalesce(c.qty_out2, 0) - coalesce(m.qty_out2, 0)
        from orvena_db3.stok_kunci k
        left join lateral (select b.qty_in, b.qty_out, b.qty_in2, b.qty_out2
                           from orvena_db3.stok_bulan b
                           where b.ikunci = k.ikunci and b.bulan <= v_awal
                           order by b.bulan desc
                           limit 1) c on true
        left join (select x.ikunci, sum(x.qty_in) as qty_in, sum(x.qty_out) as qty_out,
                          sum(x.qty_in2) as qty_in2, sum(x.qty_out2) as qty_out2
                   from orvena_db3.kartu_stok x
                   where x.kd_lokasi = p_kd_lokasi and x.tgl >= v_akhir and x.tgl < v_awal + interval '1 month'
                     and x.ikunci is not null
                   group by x.ikunci) m on m.ikunci = k.ikunci
        where k.kd_lokasi = p_kd_lokasi;
    else
        return query
        select k.kd_lokasi, k.kd_sub_lokasi, k.kd_item, k.kd_warna, k.jns_lokasi, k.kd_transaksi, k.jns_koreksi,
               coalesce(c.qty_in, 0) + coalesce(m.qty_in, 0), coalesce(c.qty_out, 0) + coalesce(m.qty_out, 0),
               coalesce(c.qty_in2, 0) + coalesce(m.qty_in2, 0), coalesce(c.qty_out2, 0) + coalesce(m.qty_out2, 0)
        from orvena_db3.stok_kunci k
        left join lateral (select b.qty_in, b.qty_out, b.qty_in2, b.qty_out2
                           from orvena_db3.stok_bulan b
                           where b.ikunci = k.ikunci and b.bulan < v_awal
                           order by b.bulan desc
                           limit 1) c on true
        left join (select x.ikunci, sum(x.qty_in) as qty_in, sum(x.qty_out) as qty_out,
                          sum(x.qty_in2) as qty_in2, sum(x.qty_out2) as qty_out2
                   from orvena_db3.kartu_stok x
                   where x.kd_lokasi = p_kd_lokasi and x.tgl >= v_awal and x.tgl < v_akhir
                     and x.ikunci is not null
                   group by x.ikunci) m on m.ikunci = k.ikunci
        where k.kd_lokasi = p_kd_lokasi;
    end if;
end
$$;

-- Stock of one item at one place at the end of day p_tgl, kilograms and pieces, from the summary, read as
-- fsaldo reads it (the item's totals less its later movements, or its month rows plus the day's month).
create or replace function orvena_db3.fstok(p_kd_item varchar, p_kd_sub_lokasi varchar, p_tgl date,
                                            out kg numeric, out pcs numeric)
    language plpgsql
    stable
    set jit = off
as $$
declare
    v_awal     date := date_trunc('month', p_tgl::timestamp)::date;
    v_akhir    timestamp := p_tgl + 1;
    v_terakhir timestamp;
begin
    select max(x.tgl) into v_terakhir
    from orvena_db3.kartu_stok x
    where x.kd_sub_lokasi = p_kd_sub_lokasi and x.kd_item = p_kd_item;
    if v_terakhir is null then
        kg := 0;
        pcs := 0;
    elsif v_akhir > date_trunc('month', v_terakhir) then
        select coalesce(sum(k.qty_in - k.qty_out), 0), coalesce(sum(k.qty_in2 - k.qty_out2), 0) into kg, pcs
        from orvena_db3.stok_kunci k
        where k.kd_item = p_kd_item and k.kd_sub_lokasi = p_kd_sub_lokasi;
        select kg - coalesce(sum(x.qty_in - x.qty_out), 0), pcs - coalesce(sum(x.qty_in2 - x.qty_out2), 0)
        into kg, pcs
        from orvena_db3.kartu_stok x
        where x.kd_sub_lokasi = p_kd_sub_lokasi and x.kd_item = p_kd_item and x.tgl >= v_akhir
          and x.ikunci is not null;
    else
        select coalesce(sum(c.qty_in - c.qty_out), 0), coalesce(sum(c.qty_in2 - c.qty_out2), 0) into kg, pcs
        from orvena_db3.stok_kunci k
        cross join lateral (select b.qty_in, b.qty_out, b.qty_in2, b.qty_out2
                            from orvena_db3.stok_bulan b
                            where b.ikunci = k.ikunci and b.bulan < v_awal
                            order by b.bulan desc
                            limit 1) c
        where k.kd_item = p_kd_item and k.kd_sub_lokasi = p_kd_sub_lokasi;
        select kg + coalesce(sum(x.qty_in - x.qty_out), 0), pcs + coalesce(sum(x.qty_in2 - x.qty_out2), 0)
        into kg, pcs
        from orvena_db3.kartu_stok x
        where x.kd_sub_lokasi = p_kd_sub_lokasi and x.kd_item = p_kd_item and x.tgl >= v_awal
          and x.tgl < v_akhir and x.ikunci is not null;
    end if;
end
$$;

-- Every reader of balances at a day chooses its way with it, with the caller's rights.
grant execute on function orvena_db3.saldo_cara(date) to velmar_operator, velmar_laporan, velmar_ledger,
    velmar_stok_gudang, velmar_stok_produksi, velmar_stok_batch;
