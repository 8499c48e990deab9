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
-- per place, item and colour as of p_tgl2: the opening of p_tgl's year (awal_thn), the movement from the start
-- of that year up to the day before p_tgl (awal_tgl), and the movement from p_tgl up to the end of p_tgl2
-- (qty_in, qty_out), kilograms and pieces ("2"), from the warehouse's stock (36_stok_gudang.sql): its time
-- follows the days since the start of the year, not the years of history. The issue screen passes the
-- document date twice and reads awal_thn + awal_tgl + qty_in - qty_out as the stock of that day. Keys whose
-- figures are all 0 are left out.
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
    insert into orvena_db3.temp_lookup_gw_isi (sesi, kd_sub_lokasi, kd_item, kd_warna, tgl_stok, awal_thn, awal_tgl,
                                               qty_in, qty_out, awal_thn2, awal_tgl2, qty_in2, qty_out2)
    with tahun as (select s.kd_sub_lokasi, s.kd_item, s.kd_warna, s.kg, s.pcs, 0::numeric as kg_in,
                          0::numeric as kg_out, 0::numeric as pcs_in, 0::numeric as pcs_out
                   from orvena_db3.fsaldo_gudang(v_awal_thn) s),
         sebelum as (select g.kd_sub_lokasi, g.kd_item, g.kd_warna, 0::numeric as kg, 0::numeric as pcs,
                            g.kg_in - g.kg_out as kg_in, 0::numeric as kg_out, g.pcs_in - g.pcs_out as pcs_in,
                            0::numeric as pcs_out
                     from orvena_db3.fgerak_gudang(v_awal_thn + 1, p_tgl - 1) g),
         hari as (select g.kd_sub_lokasi, g.kd_item, g.kd_warna, 0::numeric as kg, 0::numeric as pcs,
                         0::numeric as kg_in, 0::numeric as kg_out, 0::numeric as pcs_in, 0::numeric as pcs_out,
                         g.kg_in as d_kg_in, g.kg_out as d_kg_out, g.pcs_in as d_pcs_in, g.pcs_out as d_pcs_out
                  from orvena_db3.fgerak_gudang(p_tgl, p_tgl2) g),
         semua as (select t.*, 0::numeric as d_kg_in, 0::numeric as d_kg_out, 0::numeric as d_pcs_in,
                          0::numeric as d_pcs_out from tahun t
                   union all
                   select b.*, 0, 0, 0, 0 from sebelum b
                   union all
                   select * from hari)
    select v_sesi, x.kd_sub_lokasi, x.kd_item, nullif(x.kd_warna, ''), p_tgl2, sum(x.kg), sum(x.kg_in),
           sum(x.d_kg_in), sum(x.d_kg_out), sum(x.pcs), sum(x.pcs_in), sum(x.d_pcs_in), sum(x.d_pcs_out)
    from semua x
    group by x.kd_sub_lokasi, x.kd_item, x.kd_warna
    having sum(x.kg) <> 0 or sum(x.kg_in) <> 0 or sum(x.d_kg_in) <> 0 or sum(x.d_kg_out) <> 0 or sum(x.pcs) <> 0
        or sum(x.pcs_in) <> 0 or sum(x.d_pcs_in) <> 0 or sum(x.d_pcs_out) <> 0;
end
$$;
