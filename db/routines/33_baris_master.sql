-- The masters under the document lines: the codes a line names, the colour key that both colour tables
-- feed, an item's kind while movements use it, and a posting whose lines move nothing.

-- The colour key (`kode_warna`, schema 0550) holds every code of `warna_baru` and `warna`: a new or renamed
-- colour adds its code; a deleted or renamed one takes its old code out when neither table holds it any more
-- (refused by the key's lines when a document line still names it).
create or replace function orvena_db3.trg_kode_warna()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    if tg_op in ('INSERT', 'UPDATE') and new.kd_warna is not null then
        insert into orvena_db3.kode_warna (kd_warna) values (new.kd_warna) on conflict do nothing;
    end if;
    if tg_op = 'UPDATE' then
        if new.kd_warna is not distinct from old.kd_warna then
            return null;
        end if;
    end if;
    if tg_op in ('DELETE', 'UPDATE')
       and not exists (select 1 from orvena_db3.warna_baru w where w.kd_warna = old.kd_warna)
       and not exists (select 1 from orvena_db3.warna w where w.kd_warna = old.kd_warna) then
        delete from orvena_db3.kode_warna k where k.kd_warna = old.kd_warna;
    end if;
    return null;
end
$$;
alter function orvena_db3.trg_kode_warna() owner to velmar_kode_master;

drop trigger if exists warna_baru_kode on orvena_db3.warna_baru;
create trigger warna_baru_kode after insert or delete or update of kd_warna on orvena_db3.warna_baru
    for each row execute function orvena_db3.trg_kode_warna();
drop trigger if exists warna_kode on orvena_db3.warna;
create trigger warna_kode after insert or delete or update of kd_warna on orvena_db3.warna
    for each row execute function orvena_db3.trg_kode_warna();

-- A line names codes of the masters only: its item (a construction on jet dyeing), its colour and its places
-- and machine; an empty or blank code is stored as none (null). The foreign keys (schema 0550) hold this for every writer; this check comes first to say which
-- code of the line is not known, with the code in quotes so that a trailing blank shows ("30.14601 ").
create or replace function orvena_db3.trg_baris_master()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v jsonb := pg_catalog.to_jsonb(new);
    v_kode text;
    v_ada boolean;
    v_kosong jsonb := '{}';
    k record;
begin
    for k in
        select x.kolom, x.nama, x.induk
        from (values ('kd_item', 'Barang', 'master barang'),
                     ('kd_konstruksi', 'Konstruksi', 'master konstruksi jet dyeing'),
                     ('kd_warna', 'Warna', 'master warna'),
                     ('kd_sub_lokasi', 'Lokasi', 'master lokasi'),
                     ('kd_sub_lokasi2', 'Lokasi tujuan', 'master lokasi'),
                     ('no_mesin', 'Mesin', 'master lokasi')) x(kolom, nama, induk)
    loop
        v_kode := v ->> k.kolom;
        if v_kode is null or not (v ? k.kolom) then
            continue;
        end if;
        -- an empty or blank code names nothing: the line has none (the posting says where one is needed)
        if pg_catalog.btrim(v_kode) = '' then
            v_kosong := v_kosong || pg_catalog.jsonb_build_object(k.kolom, null);
            continue;
        end if;
        if tg_op = 'UPDATE' and v_kode is not distinct from (pg_catalog.to_jsonb(old) ->> k.kolom) then
            continue;
        end if;
        v_ada := case k.kolom
                     when 'kd_item' then exists (select 1 from orvena_db3.item i where i.kd_item = v_kode)
                     when 'kd_konstruksi' then exists (select 1 from orvena_db3.konstruksi_jetdyeing j
                                                       where j.kd_konstruksi = v_kode)
                     when 'kd_warna' then exists (select 1 from orvena_db3.kode_warna w where w.kd_warna = v_kode)
                     else exists (select 1 from orvena_db3.sub_lokasi s where s.kd_sub_lokasi = v_kode) end;
        if not v_ada then
            raise exception using errcode = '23503',
                message = pg_catalog.format('Maaf, %s "%s" tidak ada di %s !, tidak bisa disimpan...',
                                            k.nama, v_kode, k.induk);
        end if;
    end loop;
    if v_kosong <> '{}'::jsonb then
        new := pg_catalog.jsonb_populate_record(new, v_kosong);
    end if;
    return new;
end
$$;
alter function orvena_db3.trg_baris_master() owner to velmar_kode_master;
grant select on orvena_db3.item, orvena_db3.sub_lokasi, orvena_db3.konstruksi_jetdyeing to velmar_kode_master;

do $do$
declare
    t text;
begin
    foreach t in array array['bukti_detail', 'bukti_detail_mkl', 'bukti_detail4', 'bukti_detail2',
                             'bukti_detail_2017'] loop
        execute format('drop trigger if exists %I on orvena_db3.%I', t || '_master', t);
        execute format('create trigger %I before insert or update on orvena_db3.%I '
                       'for each row execute function orvena_db3.trg_baris_master()', t || '_master', t);
    end loop;
end
$do$;

-- An item's kind (its stage) is fixed while ledger rows use the item: the rows were checked, and their
-- stock is counted, under it.
create or replace function orvena_db3.trg_item_jenis()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    if new.kd_jns_item is distinct from old.kd_jns_item
       and exists (select 1 from orvena_db3.kartu_stok k where k.kd_item = old.kd_item) then
        raise exception using errcode = 'ZV551',
            message = pg_catalog.format(
                'Maaf, barang %s sudah dipakai di mutasi stok: jenisnya (%s) tidak bisa diubah !',
                old.kd_item, old.kd_jns_item);
    end if;
    return new;
end
$$;
alter function orvena_db3.trg_item_jenis() owner to velmar_ledger;

drop trigger if exists item_jenis on orvena_db3.item;
create trigger item_jenis before update of kd_jns_item on orvena_db3.item
    for each row execute function orvena_db3.trg_item_jenis();

-- A posting moves something on every line: a line whose kilograms and pieces are all 0 (it writes no ledger
-- row, kartu_baris) refuses the posting, naming the document and the line (its position among the document's
-- lines and its item). Codes that write no ledger rows at all (no rule of movement) are not held to it. The
-- posting (kartu_posting) calls it once per statement with the ledger rows it has just computed, after the
-- numbering, so that the message names the number the posting drew; the refusal gives that number back.
create or replace function orvena_db3.tolak_baris_kosong(p_sumber varchar, p_ibukti integer[],
                                                         p_baris integer[])
    returns void
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_kepala text := case p_sumber when 'P' then 'bukti' when 'M' then 'bukti_mkl' when 'G' then 'bukti4'
                                   when 'J' then 'bukti2' else 'bukti_2017' end;
    v_baris text := case p_sumber when 'P' then 'bukti_detail' when 'M' then 'bukti_detail_mkl'
                                  when 'G' then 'bukti_detail4' when 'J' then 'bukti_detail2'
                                  else 'bukti_detail_2017' end;
    r record;
begin
    execute pg_catalog.format(
        'select h.ibukti, h.no_nota, l.nomor, l.barang
         from (select d.ibukti, d.ibukti_detail, %s as barang,
                      row_number() over (partition by d.ibukti order by d.ibukti_detail) as nomor
               from orvena_db3.%I d where d.ibukti = any ($1)) l
         join orvena_db3.%I h on h.ibukti = l.ibukti
         -- a hashed subplan: one pass over the lines and one over the rows, however many of each
         where l.ibukti_detail not in (select x.id from unnest($2) x(id))
           and exists (select 1 from orvena_db3.aturan_gerak a where a.kd_transaksi = h.kd_transaksi)
         order by h.ibukti, l.nomor
         limit 1',
        case when v_baris = 'bukti_detail2' then 'd.kd_konstruksi' else 'd.kd_item' end, v_baris, v_kepala)
        into r using p_ibukti, p_baris;
    if r.nomor is not null then
        raise exception using errcode = 'ZV550',
            message = pg_catalog.format(
                'Maaf, dokumen %s baris %s (%s): tidak ada Kg maupun Pcs yang dipindahkan ! Tidak bisa di-POST.',
                coalesce(nullif(pg_catalog.btrim(r.no_nota), ''), 'register ' || r.ibukti), r.nomor,
                coalesce(r.barang, '-'));
    end if;
end
$$;
alter function orvena_db3.tolak_baris_kosong(varchar, integer[], integer[]) owner to velmar_ledger;
revoke all on function orvena_db3.tolak_baris_kosong(varchar, integer[], integer[]) from public;
grant execute on function orvena_db3.tolak_baris_kosong(varchar, integer[], integer[]) to velmar_ledger;

-- The check ran once per document before, each time computing the document's ledger rows a second time.
drop function if exists orvena_db3.trg_posting_isi() cascade;
