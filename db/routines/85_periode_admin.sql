-- Period control on the year-start screen: the pass phrase that guards the year-start run and the change
-- of the lock date, and the year's opening balances of the production stages and the coloured-yarn
-- warehouse.
set client_min_messages = warning;

-- True when p_kata is the period-control pass phrase (compared exactly, through its salted hash). Without
-- a stored pass phrase nothing matches. Supervisors and administrators only.
create or replace function orvena_db3.fcek_kata_kunci(p_kata varchar)
    returns boolean
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_garam varchar;
    v_hash  varchar;
begin
    if not pg_catalog.pg_has_role(session_user, 'velmar_supervisor', 'MEMBER') then
        raise exception using errcode = '42501',
            message = 'Maaf, hanya supervisor yang bisa memakai kata kunci periode !';
    end if;
    select k.garam, k.hash into v_garam, v_hash from orvena_kunci.kata_kunci k where k.id = 1;
    if v_hash is null or p_kata is null then
        return false;
    end if;
    return pg_catalog.encode(pg_catalog.sha256(pg_catalog.convert_to(v_garam || p_kata, 'UTF8')), 'hex')
           = v_hash;
end
$$;

-- Replaces the pass phrase with p_baru (six lower-case letters) after checking the current one (not asked
-- while none is stored). Administrators only; a new salt every time.
create or replace procedure orvena_db3.ganti_kata_kunci(p_lama varchar, p_baru varchar)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_garam varchar := pg_catalog.md5(pg_catalog.random()::text || pg_catalog.clock_timestamp()::text);
begin
    if not pg_catalog.pg_has_role(session_user, 'velmar_admin', 'MEMBER') then
        raise exception using errcode = '42501',
            message = 'Maaf, hanya administrator yang bisa mengganti kata kunci periode !';
    end if;
    if exists (select 1 from orvena_kunci.kata_kunci k where k.id = 1)
       and not orvena_db3.fcek_kata_kunci(p_lama) then
        raise exception using errcode = 'ZV020', message = 'Kata kunci salah!!';
    end if;
    if p_baru is null or p_baru !~ '^[a-z]{6}$' then
        raise exception using errcode = 'ZV021', message = 'Kata kunci harus enam huruf kecil !';
    end if;
    insert into orvena_kunci.kata_kunci as k (garam, hash, opr_update, tgl_update)
    values (v_garam, pg_catalog.encode(pg_catalog.sha256(pg_catalog.convert_to(v_garam || p_baru, 'UTF8')), 'hex'),
            session_user, pg_catalog.localtimestamp(0))
    on conflict (id) do update set garam = excluded.garam, hash = excluded.hash,
                                   opr_update = excluded.opr_update, tgl_update = excluded.tgl_update;
end
$$;

-- Stores the closing of year p_tahun - 1 as the opening of p_tahun for one grouping, replacing that year's
-- balances of the grouping in the caller's transaction (so a failure keeps the previous ones):
--   SOFTCONE0 / SOFTCONE1    softcone in process / softcone results: the closings of "Dalam Proses" (grey yarn
--                            in process, kilograms and bales) and "Hasil Proses" of Info WIP SoftCones,
--   PENGERING0 / PENGERING1  drying in process / drying results: the closings of Info WIP Pengeringan,
-- one item_saldo_dyeing row per item, colour "ALL", kilograms in B00 and pieces (bales) in B01; and
--   GW                       the coloured-yarn warehouse's stock places (stage 30),
-- one item_saldo_gw row per item and colour. Items (and colours) whose closing is nil get no row. Each
-- production grouping reads its report's own definition (finfo_soft0, the column classifiers finfo_kolom_*
-- over the ledger summary's balances at the end of 31 December), so a stored balance is the report's closing
-- on that day, read in a time that does not grow with the years. Supervisors and administrators only (42501); a year outside 1901-9999 or an unknown
-- grouping is refused (ZV022, ZV023). Runs of one year and grouping take turns: a second run waits until
-- the first one's transaction ends and then replaces what it stored (the balances are unique per year,
-- grouping, item and colour).
create or replace procedure orvena_db3.proc_saldo_awal_tahun(p_tahun integer, p_kelompok varchar)
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_tgl    date;
    v_lokasi varchar;
    v_sisi   varchar;
begin
    if not pg_catalog.pg_has_role(current_user, 'velmar_supervisor', 'MEMBER') then
        raise exception using errcode = '42501',
            message = 'Maaf, hanya supervisor yang bisa memproses saldo awal tahun !';
    end if;
    if p_tahun is null or p_tahun < 1901 or p_tahun > 9999 then
        raise exception using errcode = 'ZV022',
            message = 'Tahun ' || coalesce(p_tahun::text, '') || ' tidak sah, isi tahun 1901 sampai 9999 !';
    end if;
    v_tgl := pg_catalog.make_date(p_tahun - 1, 12, 31);
    case p_kelompok
        when 'SOFTCONE0' then v_lokasi := '10'; v_sisi := 'PROSES';
        when 'SOFTCONE1' then v_lokasi := '10'; v_sisi := 'LOKASI';
        when 'PENGERING0' then v_lokasi := '22'; v_sisi := 'PROSES';
        when 'PENGERING1' then v_lokasi := '22'; v_sisi := 'LOKASI';
        when 'GW' then v_lokasi := '30'; v_sisi := 'LOKASI';
        else
            raise exception using errcode = 'ZV023',
                message = 'Pengelompokan ' || coalesce(p_kelompok, '') || ' tidak dikenal !';
    end case;
    -- Held to the end of the caller's transaction; the statements below read what a run before committed.
    perform orvena_db3.kunci_posting('awal_tahun|' || p_kelompok || '|' || p_tahun::text);

    if p_kelompok = 'GW' then
        delete from orvena_db3.item_saldo_gw where tahun = p_tahun;
        insert into orvena_db3.item_saldo_gw (kd_item, kd_warna, tahun, b00)
        select s.kd_item, s.kd_warna, p_tahun, sum(s.kg)
        from orvena_db3.fsaldo_tempat_stok(v_tgl, v_lokasi) s
        group by s.kd_item, s.kd_warna
        having sum(s.kg) <> 0
        order by s.kd_item, s.kd_warna;
    elsif p_kelompok = 'SOFTCONE0' then
        -- The grey yarn in process: the closing of "Dalam Proses" of the softcone report on 31 December
        -- (issue notes, returns, corrections, less the wound yarn), kilograms and bales.
        delete from orvena_db3.item_saldo_dyeing where tahun = p_tahun and pengelompokan = p_kelompok;
        insert into orvena_db3.item_saldo_dyeing (kd_item, kd_warna, tahun, b00, b01, pengelompokan)
        select f.kd_item, 'ALL', p_tahun, f.kg, f.ball, p_kelompok
        from (select x.kd_item,
                     x.awal + x.in_bon_kg + x.in_retur_kg + x.in_koreksi_kg - x.out_hasil_kg - x.out_retur_kg
                         - x.out_koreksi_kg as kg,
                     x.awal2 + x.in_bon_ball + x.in_retur_ball + x.in_koreksi_ball - x.out_hasil_ball
                         - x.out_retur_ball - x.out_koreksi_ball as ball
              from orvena_db3.finfo_soft0(v_tgl, v_tgl) x) f
        where f.kg <> 0 or f.ball <> 0
        order by f.kd_item;
    else
        -- The closing of the stage's report on 31 December: every balance key of the side through the
        -- report's column classifier, in-columns adding and out-columns taking away, for the report's items.
        delete from orvena_db3.item_saldo_dyeing where tahun = p_tahun and pengelompokan = p_kelompok;
        insert into orvena_db3.item_saldo_dyeing (kd_item, kd_warna, tahun, b00, b01, pengelompokan)
        select s.kd_item, 'ALL', p_tahun,
               sum(case when m.kolom like 'out%' then -m.kg else m.kg end),
               sum(case when m.kolom like 'out%' then -m.pcs else m.pcs end), p_kelompok
        from orvena_db3.fsaldo(v_tgl, v_lokasi) s
        join orvena_db3.vitemall a on a.kd_item = s.kd_item
            and a.kd_jns_item = case p_kelompok when 'SOFTCONE1' then '10' when 'PENGERING0' then '21' else '22' end
        cross join lateral (select c.kolom, c.kg, c.pcs
                            from orvena_db3.finfo_kolom_soft1(s.kd_transaksi, s.jns_koreksi, s.qty_in, s.qty_out,
                                                              s.qty_in2, s.qty_out2) c
                            where p_kelompok = 'SOFTCONE1'
                            union all
                            select c.kolom, c.kg, c.pcs
                            from orvena_db3.finfo_kolom_kering0(s.kd_transaksi, s.jns_koreksi, s.qty_in, s.qty_out,
                                                                s.qty_in2, s.qty_out2) c
                            where p_kelompok = 'PENGERING0'
                            union all
                            select c.kolom, c.kg, c.pcs
                            from orvena_db3.finfo_kolom_kering1(s.kd_transaksi, s.jns_koreksi, s.qty_in, s.qty_out,
                                                                s.qty_in2, s.qty_out2) c
                            where p_kelompok = 'PENGERING1') m
        where s.jns_lokasi = v_sisi
        group by s.kd_item
        having sum(case when m.kolom like 'out%' then -m.kg else m.kg end) <> 0
            or sum(case when m.kolom like 'out%' then -m.pcs else m.pcs end) <> 0
        order by s.kd_item;
    end if;
end
$$;

-- A run is logged only for a year that can have balances (1901-9999, as proc_saldo_awal_tahun takes them).
create or replace function orvena_db3.trg_proses_awal_tahun_tahun()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    if new.tahun is null or new.tahun < 1901 or new.tahun > 9999 then
        raise exception using errcode = 'ZV022',
            message = 'Tahun ' || coalesce(new.tahun::text, '') || ' tidak sah, isi tahun 1901 sampai 9999 !';
    end if;
    return new;
end
$$;

drop trigger if exists proses_awal_tahun_tahun on orvena_db3.proses_awal_tahun;
create trigger proses_awal_tahun_tahun before insert or update on orvena_db3.proses_awal_tahun
    for each row execute function orvena_db3.trg_proses_awal_tahun_tahun();

revoke all on function orvena_db3.fcek_kata_kunci(varchar) from public;
revoke all on procedure orvena_db3.ganti_kata_kunci(varchar, varchar) from public;
revoke all on procedure orvena_db3.proc_saldo_awal_tahun(integer, varchar) from public;
alter function orvena_db3.fcek_kata_kunci(varchar) owner to velmar_kunci;
alter procedure orvena_db3.ganti_kata_kunci(varchar, varchar) owner to velmar_kunci;
grant usage on schema orvena_db3 to velmar_kunci;
grant execute on function orvena_db3.fcek_kata_kunci(varchar) to velmar_supervisor, velmar_kunci;
grant execute on procedure orvena_db3.ganti_kata_kunci(varchar, varchar) to velmar_admin;
grant execute on procedure orvena_db3.proc_saldo_awal_tahun(integer, varchar) to velmar_supervisor;
