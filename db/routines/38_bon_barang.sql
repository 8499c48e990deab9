-- Keeps bon_barang_total (schema 0250_bon_barang_total.sql) and its day rows bon_barang_hari (schema
-- 0760_bon_barang_hari.sql) in step with the issue notes a statement wrote,
-- changed or removed, in that statement's transaction, in key order.
create or replace function orvena_db3.bon_barang_terap(p_gerak orvena_db3.bon_barang_total[])
    returns void
    language sql
    set search_path = pg_catalog, pg_temp
as $$
    insert into orvena_db3.bon_barang_total as t (id_bag, id_sub_bag, kd_barang, qty)
    select x.id_bag, x.id_sub_bag, x.kd_barang, sum(x.qty)
    from unnest(p_gerak) x
    group by 1, 2, 3
    order by 1, 2, 3
    on conflict (id_bag, id_sub_bag, kd_barang) do update set qty = t.qty + excluded.qty;
$$;

-- Adds the notes of the given yarns and days to the yarn's day rows from each note's day on: a day the yarn
-- had no row for gets one holding the sum of the yarn's previous day row, and the ranges (`berikut`) of that
-- yarn's rows are set again. Runs after the totals, so the yarns are locked in key order.
create or replace function orvena_db3.bon_barang_hari_terap(p_gerak orvena_db3.bon_barang_hari[])
    returns void
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_baru integer;
begin
    with g as (select g.id_bag, g.id_sub_bag, g.kd_barang, g.tgl from unnest(p_gerak) g group by 1, 2, 3, 4),
         baru as (
             insert into orvena_db3.bon_barang_hari as h (id_bag, id_sub_bag, kd_barang, tgl, qty)
             select g.id_bag, g.id_sub_bag, g.kd_barang, g.tgl, coalesce(p.qty, 0)
             from g
             left join lateral (select p.qty from orvena_db3.bon_barang_hari p
                                where p.id_bag = g.id_bag and p.id_sub_bag = g.id_sub_bag
                                  and p.kd_barang = g.kd_barang and p.tgl < g.tgl
                                order by p.tgl desc limit 1) p on true
             order by 1, 2, 3, 4
             on conflict (id_bag, id_sub_bag, kd_barang, tgl) do nothing
             returning 1)
    select count(*) into v_baru from baru;
    if v_baru > 0 then
        -- each changed row found again by its row address
        update orvena_db3.bon_barang_hari h
        set berikut = n.berikut
        from (select r.ctid as baris, r.berikut as lama,
                     lead(r.tgl, 1, 'infinity') over (partition by r.id_bag, r.id_sub_bag, r.kd_barang
                                                      order by r.tgl) as berikut
              from orvena_db3.bon_barang_hari r
              where (r.id_bag, r.id_sub_bag, r.kd_barang) in (select g.id_bag, g.id_sub_bag, g.kd_barang
                                                              from unnest(p_gerak) g)) n
        where h.ctid = n.baris and n.lama <> n.berikut;
    end if;
    update orvena_db3.bon_barang_hari h
    set qty = h.qty + x.qty
    from (select r.ctid as baris, sum(g.qty) as qty
          from unnest(p_gerak) g
          join orvena_db3.bon_barang_hari r
            on r.id_bag = g.id_bag and r.id_sub_bag = g.id_sub_bag and r.kd_barang = g.kd_barang and r.tgl >= g.tgl
          group by r.ctid) x
    where h.ctid = x.baris and x.qty <> 0;
end
$$;

create or replace function orvena_db3.trg_bon_barang_total()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_gerak orvena_db3.bon_barang_total[];
    v_hari  orvena_db3.bon_barang_hari[];
begin
    -- the notes written count in, the notes removed out; a change is both (a statement's transition tables
    -- are named only for the events they exist for)
    if tg_op = 'INSERT' then
        select array_agg(row (b.id_bag, b.id_sub_bag, b.kd_barang, b.qty)::orvena_db3.bon_barang_total),
               array_agg(row (b.id_bag, b.id_sub_bag, b.kd_barang, b.tgl::date, 'infinity'::date,
                              b.qty)::orvena_db3.bon_barang_hari)
        into v_gerak, v_hari from baru b;
    elsif tg_op = 'DELETE' then
        select array_agg(row (l.id_bag, l.id_sub_bag, l.kd_barang, -l.qty)::orvena_db3.bon_barang_total),
               array_agg(row (l.id_bag, l.id_sub_bag, l.kd_barang, l.tgl::date, 'infinity'::date,
                              -l.qty)::orvena_db3.bon_barang_hari)
        into v_gerak, v_hari from lama l;
    else
        select array_agg(row (x.id_bag, x.id_sub_bag, x.kd_barang, x.qty)::orvena_db3.bon_barang_total),
               array_agg(row (x.id_bag, x.id_sub_bag, x.kd_barang, x.tgl::date, 'infinity'::date,
                              x.qty)::orvena_db3.bon_barang_hari)
        into v_gerak, v_hari
        from (select b.id_bag, b.id_sub_bag, b.kd_barang, b.tgl, b.qty from baru b
              union all
              select l.id_bag, l.id_sub_bag, l.kd_barang, l.tgl, -l.qty from lama l) x;
    end if;
    if v_gerak is not null then
        perform orvena_db3.bon_barang_terap(v_gerak);
        perform orvena_db3.bon_barang_hari_terap(v_hari);
    end if;
    return null;
end
$$;

drop trigger if exists bon_barang_total_tambah on krdl02.bon_barang;
create trigger bon_barang_total_tambah after insert on krdl02.bon_barang
    referencing new table as baru for each statement execute function orvena_db3.trg_bon_barang_total();
drop trigger if exists bon_barang_total_ubah on krdl02.bon_barang;
create trigger bon_barang_total_ubah after update on krdl02.bon_barang
    referencing old table as lama new table as baru for each statement execute function orvena_db3.trg_bon_barang_total();
drop trigger if exists bon_barang_total_hapus on krdl02.bon_barang;
create trigger bon_barang_total_hapus after delete on krdl02.bon_barang
    referencing old table as lama for each statement execute function orvena_db3.trg_bon_barang_total();

-- The grey yarn of the notes of one department and section per yarn: issued before day p_dari (awal) and
-- from p_dari to the end of p_sampai (masuk); per yarn of the totals, its day rows holding the sums at the end
-- of the day before p_dari and at the end of p_sampai, two probes of the day rows' key each, whatever the
-- days. Yarns whose sums are nil at both days are left out.
create or replace function orvena_db3.fbon_barang(p_id_bag varchar, p_id_sub_bag varchar, p_dari date,
                                                  p_sampai date)
    returns table (kd_barang varchar, awal numeric, masuk numeric)
    language sql
    stable
    set search_path = pg_catalog, pg_temp
as $$
    select t.kd_barang::varchar, coalesce(a.qty, 0), coalesce(s.qty, 0) - coalesce(a.qty, 0)
    from orvena_db3.bon_barang_total t
    left join lateral (select h.qty from orvena_db3.bon_barang_hari h
                       where h.id_bag = t.id_bag and h.id_sub_bag = t.id_sub_bag and h.kd_barang = t.kd_barang
                         and h.tgl <= p_dari - 1
                       order by h.tgl desc limit 1) a on true
    left join lateral (select h.qty from orvena_db3.bon_barang_hari h
                       where h.id_bag = t.id_bag and h.id_sub_bag = t.id_sub_bag and h.kd_barang = t.kd_barang
                         and h.tgl <= p_sampai
                       order by h.tgl desc limit 1) s on true
    where t.id_bag = p_id_bag and t.id_sub_bag = p_id_sub_bag
      and (coalesce(a.qty, 0) <> 0 or coalesce(s.qty, 0) <> 0)
$$;

alter function orvena_db3.trg_bon_barang_total() owner to velmar_stok_bon;
grant usage on schema orvena_db3 to velmar_stok_bon;
grant select, insert, update on orvena_db3.bon_barang_total, orvena_db3.bon_barang_hari to velmar_stok_bon;
grant execute on function orvena_db3.bon_barang_terap(orvena_db3.bon_barang_total[]),
    orvena_db3.bon_barang_hari_terap(orvena_db3.bon_barang_hari[]) to velmar_stok_bon;
grant select on orvena_db3.bon_barang_total, orvena_db3.bon_barang_hari, krdl02.bon_barang to velmar_laporan;
grant execute on function orvena_db3.fbon_barang(varchar, varchar, date, date) to velmar_operator, velmar_laporan;
