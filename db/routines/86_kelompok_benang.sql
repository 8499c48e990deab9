-- The grouping of coloured-yarn items under yarn-group items ("Pengelompokan Item Benang"): a row names a
-- coloured-yarn item (stage 30) and, or not, the yarn-group item it is booked under (a stage-30 item marked
-- as a group, ISJASA "1"). Any other code is refused with the field named, whoever writes the row; a blank
-- group is stored as none.
set client_min_messages = warning;

create or replace function orvena_db3.trg_konversi_kel_benang_kode()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    new.kd_item30 := nullif(pg_catalog.btrim(new.kd_item30), '');
    new.kd_item_benang := nullif(pg_catalog.btrim(new.kd_item_benang), '');
    if new.kd_item30 is null then
        raise exception using errcode = 'ZV030', message = 'Isian KODE item benang harus diisi.';
    end if;
    if not exists (select 1 from orvena_db3.item i where i.kd_item = new.kd_item30 and i.kd_jns_item = '30') then
        raise exception using errcode = 'ZV030',
            message = 'KODE item benang ' || new.kd_item30 || ' tidak ada di daftar item benang warna (jenis 30) !';
    end if;
    if new.kd_item_benang is not null
       and not exists (select 1 from orvena_db3.item i
                       where i.kd_item = new.kd_item_benang and i.kd_jns_item = '30' and i.isjasa = '1') then
        raise exception using errcode = 'ZV031',
            message = 'KODE kelompok benang ' || new.kd_item_benang
                      || ' tidak ada di daftar item kelompok benang (jenis 30, kelompok) !';
    end if;
    return new;
end
$$;

drop trigger if exists konversi_kel_benang_kode on orvena_db3.konversi_kel_benang;
create trigger konversi_kel_benang_kode before insert or update on orvena_db3.konversi_kel_benang
    for each row execute function orvena_db3.trg_konversi_kel_benang_kode();
