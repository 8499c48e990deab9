-- Every document line names its item, colour and places by the masters' codes: foreign keys from the line
-- tables of the five families to `item`, the colours and `sub_lokasi`, so that no line (and no stock) can
-- name a code the masters do not hold, "30.14601 " with a trailing blank as little as "NO-SUCH-ITEM". A line
-- that names none (an empty colour, no second place) keeps null.
--
-- Colours live in two tables: `warna_baru` (kept by the colour screen) and `warna` (the colours of the
-- documents before 2017). A line may name either, so the key is `kode_warna`, every code of the two, kept by
-- their triggers (routines/33_baris_master.sql); a code leaves it only when neither table holds it and no
-- line names it.
--
-- Lines already stored that name a code missing from the masters (documents from before the masters were
-- kept here) leave their constraint unvalidated, with a notice, rather than stop the upgrade: new and changed
-- lines are held to it all the same.
set client_min_messages = warning;

do $$
begin
    if not exists (select 1 from pg_roles where rolname = 'velmar_kode_master') then
        create role velmar_kode_master nologin;
    end if;
end
$$;
alter role velmar_kode_master nologin nosuperuser nocreatedb nocreaterole noreplication nobypassrls;
grant usage on schema orvena_db3 to velmar_kode_master;

create table if not exists orvena_db3.kode_warna (
    kd_warna varchar(6) primary key
);
insert into orvena_db3.kode_warna (kd_warna)
select kd_warna from orvena_db3.warna_baru
union
select kd_warna from orvena_db3.warna
on conflict do nothing;

revoke all on orvena_db3.kode_warna from public;
grant select on orvena_db3.kode_warna to velmar_operator;
grant select, insert, delete on orvena_db3.kode_warna to velmar_kode_master;
grant select on orvena_db3.warna, orvena_db3.warna_baru to velmar_kode_master;

do $do$
declare
    c record;
    v_nama text;
begin
    for c in
        select t.tabel, k.kolom, k.induk, k.kunci
        from unnest(array['bukti_detail', 'bukti_detail_mkl', 'bukti_detail4', 'bukti_detail_2017']) t(tabel)
        cross join (values ('kd_item', 'item', 'kd_item'),
                           ('kd_warna', 'kode_warna', 'kd_warna'),
                           ('kd_sub_lokasi', 'sub_lokasi', 'kd_sub_lokasi'),
                           ('kd_sub_lokasi2', 'sub_lokasi', 'kd_sub_lokasi'),
                           ('no_mesin', 'sub_lokasi', 'kd_sub_lokasi')) k(kolom, induk, kunci)
        union all
        select 'bukti_detail2', 'kd_warna', 'kode_warna', 'kd_warna'
        union all
        select 'bukti_detail2', 'kd_konstruksi', 'konstruksi_jetdyeing', 'kd_konstruksi'
    loop
        v_nama := left(c.tabel || '_' || c.kolom || '_master', 63);
        if not exists (select 1 from pg_catalog.pg_constraint where conname = v_nama) then
            execute format('alter table orvena_db3.%I add constraint %I foreign key (%I) '
                           'references orvena_db3.%I (%I) not valid',
                           c.tabel, v_nama, c.kolom, c.induk, c.kunci);
            begin
                execute format('alter table orvena_db3.%I validate constraint %I', c.tabel, v_nama);
            exception when foreign_key_violation then
                raise notice '%.% names codes missing from %; constraint % left unvalidated',
                    c.tabel, c.kolom, c.induk, v_nama;
            end;
        end if;
    end loop;
end
$do$;

-- The captions of the line columns that got a key here and had none (the rest have theirs already).
insert into orvena_db3.keterangan_kolom (kolom, keterangan) values
    ('kd_sub_lokasi2', 'Sub Lokasi Tujuan'),
    ('no_mesin', 'Mesin')
on conflict do nothing;
