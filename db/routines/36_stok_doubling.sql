-- The yarn out at the doubling partner per stage, item and colour (schema 0650_stok_doubling.sql): kept by
-- the ledger's trigger, read at the end of any day by one probe of the day rows holding yarn (fsaldo_doubling,
-- routines/72_info_periode_gw.sql). The movements are the rows of the two codes of the doubling (689 sent,
-- 885 back) at the stage's stock places (side LOKASI), every family but jet dyeing: out less in.

-- Adds the movements of the given keys and days (kilograms and pieces, out less in, signed by the caller) to
-- the key's total and to its day rows from each movement's day on. The total rows are written first and in
-- key order, so two postings of one key take turns; a day the key had no row for gets one holding the
-- balance of the key's previous day row, and the ranges (`berikut`) of that key's rows are set again.
create or replace function orvena_db3.stok_doubling_terap(p_gerak orvena_db3.stok_doubling_hari[])
    returns void
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_baru integer;
begin
    insert into orvena_db3.stok_doubling as s (kd_lokasi, kd_item, kd_warna, kg, pcs)
    select g.kd_lokasi, g.kd_item, g.kd_warna, sum(g.kg), sum(g.pcs)
    from unnest(p_gerak) g
    group by 1, 2, 3
    order by 1, 2, 3
    on conflict (kd_lokasi, kd_item, kd_warna) do update
    set kg = s.kg + excluded.kg, pcs = s.pcs + excluded.pcs;

    with g as (select g.kd_lokasi, g.kd_item, g.kd_warna, g.tgl
               from unnest(p_gerak) g
               group by 1, 2, 3, 4),
         baru as (
             insert into orvena_db3.stok_doubling_hari as h (kd_lokasi, kd_item, kd_warna, tgl, kg, pcs)
             select g.kd_lokasi, g.kd_item, g.kd_warna, g.tgl, coalesce(p.kg, 0), coalesce(p.pcs, 0)
             from g
             left join lateral (select p.kg, p.pcs from orvena_db3.stok_doubling_hari p
                                where p.kd_lokasi = g.kd_lokasi and p.kd_item = g.kd_item
                                  and p.kd_warna = g.kd_warna and p.tgl < g.tgl
                                order by p.tgl desc limit 1) p on true
             order by 1, 2, 3, 4
             on conflict (kd_lokasi, kd_item, kd_warna, tgl) do nothing
             returning 1)
    select count(*) into v_baru from baru;
    if v_baru > 0 then
        -- each changed row found again by its row address
        update orvena_db3.stok_doubling_hari h
        set berikut = n.berikut
        from (select r.ctid as baris, r.berikut as lama,
                     lead(r.tgl, 1, 'infinity') over (partition by r.kd_lokasi, r.kd_item, r.kd_warna
                                                      order by r.tgl) as berikut
              from orvena_db3.stok_doubling_hari r
              where (r.kd_lokasi, r.kd_item, r.kd_warna) in (select g.kd_lokasi, g.kd_item, g.kd_warna
                                                             from unnest(p_gerak) g)) n
        where h.ctid = n.baris and n.lama <> n.berikut;
    end if;
    update orvena_db3.stok_doubling_hari h
    set kg = h.kg + x.kg, pcs = h.pcs + x.pcs
    from (select r.ctid as baris, sum(g.kg) as kg, sum(g.pcs) as pcs
          from unnest(p_gerak) g
          join orvena_db3.stok_doubling_hari r
            on r.kd_lokasi = g.kd_lokasi and r.kd_item = g.kd_item and r.kd_warna = g.kd_warna and r.tgl >= g.tgl
          group by r.ctid) x
    where h.ctid = x.baris and (x.kg <> 0 or x.pcs <> 0);
end
$$;

-- The ledger's trigger: a statement that writes (posting) or removes (unposting) rows of the doubling's
-- codes brings the balance in step in the same transaction.
create or replace function orvena_db3.trg_kartu_stok_doubling()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_gerak orvena_db3.stok_doubling_hari[];
begin
    if tg_op = 'INSERT' then
        select array_agg(row (x.kd_lokasi, coalesce(x.kd_item, ''), coalesce(x.kd_warna, ''), x.tgl::date,
                              'infinity'::date, x.qty_out - x.qty_in,
                              x.qty_out2 - x.qty_in2)::orvena_db3.stok_doubling_hari)
        into v_gerak
        from baru x
        where x.kd_transaksi in ('689', '885') and x.jns_lokasi = 'LOKASI' and x.sumber <> 'J'
          and x.kd_lokasi is not null;
    else
        select array_agg(row (x.kd_lokasi, coalesce(x.kd_item, ''), coalesce(x.kd_warna, ''), x.tgl::date,
                              'infinity'::date, x.qty_in - x.qty_out,
                              x.qty_in2 - x.qty_out2)::orvena_db3.stok_doubling_hari)
        into v_gerak
        from lama x
        where x.kd_transaksi in ('689', '885') and x.jns_lokasi = 'LOKASI' and x.sumber <> 'J'
          and x.kd_lokasi is not null;
    end if;
    if v_gerak is not null then
        perform orvena_db3.stok_doubling_terap(v_gerak);
    end if;
    return null;
end
$$;

drop trigger if exists kartu_stok_doubling_tambah on orvena_db3.kartu_stok;
create trigger kartu_stok_doubling_tambah after insert on orvena_db3.kartu_stok
    referencing new table as baru
    for each statement execute function orvena_db3.trg_kartu_stok_doubling();
drop trigger if exists kartu_stok_doubling_hapus on orvena_db3.kartu_stok;
create trigger kartu_stok_doubling_hapus after delete on orvena_db3.kartu_stok
    referencing old table as lama
    for each statement execute function orvena_db3.trg_kartu_stok_doubling();

-- Written as the warehouse's summaries are, by their own role; read by the reports.
alter function orvena_db3.trg_kartu_stok_doubling() owner to velmar_stok_gudang;
grant select, insert, update on orvena_db3.stok_doubling, orvena_db3.stok_doubling_hari to velmar_stok_gudang;
grant select on orvena_db3.stok_doubling, orvena_db3.stok_doubling_hari to velmar_laporan, velmar_ledger;
revoke all on function orvena_db3.stok_doubling_terap(orvena_db3.stok_doubling_hari[]) from public;
grant execute on function orvena_db3.stok_doubling_terap(orvena_db3.stok_doubling_hari[]) to velmar_stok_gudang;
