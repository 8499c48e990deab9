-- Keeps bon_barang_total (schema 0250_bon_barang_total.sql) in step with the issue notes a statement wrote,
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

create or replace function orvena_db3.trg_bon_barang_total()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_gerak orvena_db3.bon_barang_total[];
begin
    if tg_op = 'INSERT' then
        select array_agg(row (b.id_bag, b.id_sub_bag, b.kd_barang, b.qty)::orvena_db3.bon_barang_total)
        into v_gerak from baru b;
    elsif tg_op = 'DELETE' then
        select array_agg(row (l.id_bag, l.id_sub_bag, l.kd_barang, -l.qty)::orvena_db3.bon_barang_total)
        into v_gerak from lama l;
    else
        select array_agg(x.r) into v_gerak
        from (select row (b.id_bag, b.id_sub_bag, b.kd_barang, b.qty)::orvena_db3.bon_barang_total as r from baru b
              union all
              select row (l.id_bag, l.id_sub_bag, l.kd_barang, -l.qty)::orvena_db3.bon_barang_total from lama l) x;
    end if;
    if v_gerak is not null then
        perform orvena_db3.bon_barang_terap(v_gerak);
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
-- from p_dari to the end of p_sampai (masuk); the totals less the notes dated from p_dari on.
create or replace function orvena_db3.fbon_barang(p_id_bag varchar, p_id_sub_bag varchar, p_dari date,
                                                  p_sampai date)
    returns table (kd_barang varchar, awal numeric, masuk numeric)
    language sql
    stable
    set search_path = pg_catalog, pg_temp
as $$
    select x.kd_barang::varchar, sum(x.awal), sum(x.masuk)
    from (select t.kd_barang, t.qty as awal, 0::numeric as masuk
          from orvena_db3.bon_barang_total t
          where t.id_bag = p_id_bag and t.id_sub_bag = p_id_sub_bag and t.qty <> 0
          union all
          select b.kd_barang, -b.qty, case when b.tgl < p_sampai + 1 then b.qty else 0 end
          from krdl02.bon_barang b
          where b.tgl >= p_dari and b.id_bag = p_id_bag and b.id_sub_bag = p_id_sub_bag) x
    group by 1
$$;

alter function orvena_db3.trg_bon_barang_total() owner to velmar_stok_bon;
grant usage on schema orvena_db3 to velmar_stok_bon;
grant select, insert, update on orvena_db3.bon_barang_total to velmar_stok_bon;
grant execute on function orvena_db3.bon_barang_terap(orvena_db3.bon_barang_total[]) to velmar_stok_bon;
grant select on orvena_db3.bon_barang_total, krdl02.bon_barang to velmar_laporan;
grant execute on function orvena_db3.fbon_barang(varchar, varchar, date, date) to velmar_operator, velmar_laporan;
