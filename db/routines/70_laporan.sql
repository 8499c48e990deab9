-- Report and work rows per session. A fill procedure stores its rows under the calling session's number
-- (fsesi), replacing that session's previous rows; the report's view shows the rows of the calling session
-- only (fsesi_aktif). So a fill and the select after it on the same connection see exactly that fill, and
-- two sessions never see each other's rows. A session's number lives in the session setting
-- zorovere.sesi_laporan and is valid only for the server process that took it; rows of sessions that have
-- ended are removed when any session takes a new number.

-- The calling session's report number, taken on first use.
create or replace function orvena_db3.fsesi()
    returns bigint
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_sesi  bigint := nullif(current_setting('zorovere.sesi_laporan', true), '')::bigint;
    v_mulai timestamptz;
begin
    if v_sesi is not null
       and exists (select 1 from orvena_db3.sesi_laporan s where s.sesi = v_sesi and s.pid = pg_backend_pid()) then
        return v_sesi;
    end if;
    select a.backend_start into v_mulai from pg_stat_activity a where a.pid = pg_backend_pid();
    -- Sessions that started before this transaction and are no longer running have ended.
    delete from orvena_db3.sesi_laporan s
    where s.mulai < now()
      and not exists (select 1 from pg_stat_activity a where a.pid = s.pid and a.backend_start = s.mulai);
    v_sesi := nextval('orvena_db3.sesi_laporan_seq');
    insert into orvena_db3.sesi_laporan (sesi, pid, mulai) values (v_sesi, pg_backend_pid(), v_mulai);
    perform set_config('zorovere.sesi_laporan', v_sesi::text, false);
    return v_sesi;
end
$$;

-- The calling session's report number, or -1 before its first fill; never takes a number.
create or replace function orvena_db3.fsesi_aktif()
    returns bigint
    language sql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
as $$
    select coalesce((select s.sesi
                     from orvena_db3.sesi_laporan s
                     where s.sesi = nullif(current_setting('zorovere.sesi_laporan', true), '')::bigint
                       and s.pid = pg_backend_pid()), -1)
$$;

-- Fills temp_lookup_gw with the stock of the coloured-yarn warehouse's stock places (stage 30, LOKASI)
-- per item and colour as of p_tgl2: the opening of p_tgl's year (awal_thn), the movement from the start of
-- that year up to the day before p_tgl (awal_tgl), and the movement from p_tgl up to the end of p_tgl2
-- (qty_in, qty_out), kilograms and pieces ("2"). The issue screen passes the document date twice and reads
-- awal_thn + awal_tgl + qty_in - qty_out as the stock of that day. Items and colours whose figures are all
-- 0 are left out.
create or replace procedure orvena_db3.proc_temp_lookup_gw(p_tgl date, p_tgl2 date)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
    v_awal_thn date := make_date(extract(year from p_tgl)::integer, 1, 1) - 1;
begin
    delete from orvena_db3.temp_lookup_gw_isi where sesi = v_sesi;
    insert into orvena_db3.temp_lookup_gw_isi (sesi, kd_item, kd_warna, tgl_stok, awal_thn, awal_tgl, qty_in,
                                               qty_out, awal_thn2, awal_tgl2, qty_in2, qty_out2)
    select v_sesi, t.kd_item, nullif(t.kd_warna, ''), p_tgl2, sum(t.awal_thn), sum(t.awal_tgl), sum(t.qty_in),
           sum(t.qty_out), sum(t.awal_thn2), sum(t.awal_tgl2), sum(t.qty_in2), sum(t.qty_out2)
    from (-- balance at the end of the previous year: the year's opening, not part of the movement to p_tgl
          select s.kd_item, s.kd_warna, s.qty_in - s.qty_out as awal_thn, s.qty_out - s.qty_in as awal_tgl,
                 0 as qty_in, 0 as qty_out, s.qty_in2 - s.qty_out2 as awal_thn2, s.qty_out2 - s.qty_in2 as awal_tgl2,
                 0 as qty_in2, 0 as qty_out2
          from orvena_db3.fsaldo(v_awal_thn, '30') s
          where s.jns_lokasi = 'LOKASI'
          union all
          -- balance at the end of the day before p_tgl: the movement since the year's start ends here
          select s.kd_item, s.kd_warna, 0, s.qty_in - s.qty_out, -s.qty_in, -s.qty_out, 0, s.qty_in2 - s.qty_out2,
                 -s.qty_in2, -s.qty_out2
          from orvena_db3.fsaldo(p_tgl - 1, '30') s
          where s.jns_lokasi = 'LOKASI'
          union all
          -- balance at the end of p_tgl2: in and out of the range
          select s.kd_item, s.kd_warna, 0, 0, s.qty_in, s.qty_out, 0, 0, s.qty_in2, s.qty_out2
          from orvena_db3.fsaldo(p_tgl2, '30') s
          where s.jns_lokasi = 'LOKASI') t
    group by t.kd_item, t.kd_warna
    having sum(t.awal_thn) <> 0 or sum(t.awal_tgl) <> 0 or sum(t.qty_in) <> 0 or sum(t.qty_out) <> 0
        or sum(t.awal_thn2) <> 0 or sum(t.awal_tgl2) <> 0 or sum(t.qty_in2) <> 0 or sum(t.qty_out2) <> 0;
end
$$;
