-- The rules the database keeps on the tables of the department's schemas, one row each, with the captions of
-- the fields they guard (orvena_db3.keterangan_kolom): primary and unique keys, unique indexes, foreign keys,
-- checks and exclusions by name (kolom empty), and every column that must be filled (jenis 'n', nama_kendala
-- empty, kolom the column). keterangan is null when a field of the rule has no caption. The client reads the
-- view at each connect and words a broken rule in Indonesian with it.
create or replace view orvena_db3.vkendala as
with tabel as (
    select r.oid, n.nspname::varchar as skema, r.relname::varchar as tabel
    from pg_catalog.pg_class r
    join pg_catalog.pg_namespace n on n.oid = r.relnamespace
    where r.relkind in ('r', 'p')
      and n.nspname not in ('pg_catalog', 'information_schema', 'public')
      and n.nspname not like 'pg\_%')
select t.skema, t.tabel, c.conname::varchar as nama_kendala, c.contype::varchar as jenis, ''::varchar as kolom,
       (select case when count(*) > 0 and count(*) = count(k.keterangan)
                    then string_agg(k.keterangan, ', ' order by u.urut) end
        from unnest(c.conkey) with ordinality as u(attnum, urut)
        join pg_catalog.pg_attribute a on a.attrelid = c.conrelid and a.attnum = u.attnum
        left join orvena_db3.keterangan_kolom k on k.kolom = a.attname)::varchar as keterangan
from pg_catalog.pg_constraint c
join tabel t on t.oid = c.conrelid
where c.contype in ('p', 'u', 'f', 'c', 'x')
union all
select t.skema, t.tabel, i.relname::varchar, 'u', '',
       (select case when count(*) > 0 and count(*) = count(k.keterangan)
                    then string_agg(k.keterangan, ', ' order by u.urut) end
        from unnest(x.indkey::int2[]) with ordinality as u(attnum, urut)
        join pg_catalog.pg_attribute a on a.attrelid = x.indrelid and a.attnum = u.attnum
        left join orvena_db3.keterangan_kolom k on k.kolom = a.attname
        where u.attnum > 0)::varchar
from pg_catalog.pg_index x
join pg_catalog.pg_class i on i.oid = x.indexrelid
join tabel t on t.oid = x.indrelid
where x.indisunique
  and not exists (select 1 from pg_catalog.pg_constraint c where c.conindid = x.indexrelid and c.conrelid = x.indrelid)
union all
select t.skema, t.tabel, '', 'n', a.attname::varchar, k.keterangan
from pg_catalog.pg_attribute a
join tabel t on t.oid = a.attrelid
left join orvena_db3.keterangan_kolom k on k.kolom = a.attname
where a.attnum > 0 and not a.attisdropped and a.attnotnull;
