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
    set jit = off
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
    v_awal_thn date := make_date(extract(year from p_tgl)::integer, 1, 1) - 1;
begin
    delete from orvena_db3.temp_lookup_gw_isi where sesi = v_sesi;
    insert into orvena_db3.temp_lookup_gw_isi (sesi, kd_item, kd_warna, tgl_stok, awal_thn, awal_tgl, qty_in,
                                               qty_out, awal_thn2, awal_tgl2, qty_in2, qty_out2)
    with tahun as (select s.kd_item, s.kd_warna, sum(s.qty_in - s.qty_out) as kg, sum(s.qty_in2 - s.qty_out2) as pcs
                   from orvena_db3.fsaldo(v_awal_thn, '30') s
                   where s.jns_lokasi = 'LOKASI'
                   group by 1, 2),
         sebelum as (select s.kd_item, s.kd_warna, sum(s.qty_in - s.qty_out) as kg,
                            sum(s.qty_in2 - s.qty_out2) as pcs, sum(s.qty_in) as kg_in, sum(s.qty_out) as kg_out,
                            sum(s.qty_in2) as pcs_in, sum(s.qty_out2) as pcs_out
                     from orvena_db3.fsaldo(p_tgl - 1, '30') s
                     where s.jns_lokasi = 'LOKASI'
                     group by 1, 2),
         sampai as (select s.kd_item, s.kd_warna, sum(s.qty_in) as kg_in, sum(s.qty_out) as kg_out,
                           sum(s.qty_in2) as pcs_in, sum(s.qty_out2) as pcs_out
                    from orvena_db3.fsaldo(p_tgl2, '30') s
                    where s.jns_lokasi = 'LOKASI'
                    group by 1, 2)
    select v_sesi, c.kd_item, nullif(c.kd_warna, ''), p_tgl2,
           coalesce(a.kg, 0), coalesce(b.kg, 0) - coalesce(a.kg, 0),
           c.kg_in - coalesce(b.kg_in, 0), c.kg_out - coalesce(b.kg_out, 0),
           coalesce(a.pcs, 0), coalesce(b.pcs, 0) - coalesce(a.pcs, 0),
           c.pcs_in - coalesce(b.pcs_in, 0), c.pcs_out - coalesce(b.pcs_out, 0)
    from sampai c
    left join sebelum b on b.kd_item = c.kd_item and b.kd_warna = c.kd_warna
    left join tahun a on a.kd_item = c.kd_item and a.kd_warna = c.kd_warna
    where coalesce(a.kg, 0) <> 0 or coalesce(b.kg, 0) <> 0 or c.kg_in <> coalesce(b.kg_in, 0)
       or c.kg_out <> coalesce(b.kg_out, 0) or coalesce(a.pcs, 0) <> 0 or coalesce(b.pcs, 0) <> 0
       or c.pcs_in <> coalesce(b.pcs_in, 0) or c.pcs_out <> coalesce(b.pcs_out, 0);
end
$$;
