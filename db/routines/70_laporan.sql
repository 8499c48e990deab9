-- Report and work rows per session. A report the client reads is best a function that only reads, read
-- directly (flookup_gw below, the department's reports in 74_laporan_dept.sql): it costs the same for any
-- number of sessions and runs on a read-only standby; its fill stays as a wrapper for whoever reads the
-- report table. A fill procedure stores its rows under the calling session's number (fsesi), replacing that
-- session's previous rows; the report's view shows the rows of the calling session only (fsesi_aktif). So a
-- fill and the select after it on the same connection see exactly that fill, and two sessions never see
-- each other's rows. A session's number lives in the session setting zorovere.sesi_laporan and is valid only
-- for the server process that took it; rows of sessions that have ended are removed when any session takes
-- a new number.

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

-- The stock of the coloured-yarn warehouse's stock places (stage 30, LOKASI) per place, item and colour as
-- of p_tgl2 (the columns of temp_lookup_gw, in the order its fill stores them): the opening of p_tgl's year
-- (awal_thn), the movement from the start of that year up to the day before p_tgl (awal_tgl), and the
-- movement from p_tgl up to the end of p_tgl2 (qty_in, qty_out), kilograms and pieces ("2"), from the
-- warehouse's stock (36_stok_gudang.sql), for the keys holding stock (kilograms or pieces) at the end of
-- p_tgl2: its time follows those keys and the days after p_tgl2, not the years of history. Only reads: the
-- issue screen's stock list (flist_stok_681) reads it for the document's date, awal_thn + awal_tgl + qty_in
-- - qty_out being the stock of that day.
create or replace function orvena_db3.flookup_gw(p_tgl date, p_tgl2 date)
    returns table (kd_sub_lokasi varchar, kd_item varchar, kd_warna varchar, tgl_stok timestamp, awal_thn numeric,
                   awal_tgl numeric, qty_in numeric, qty_out numeric, awal_thn2 numeric, awal_tgl2 numeric,
                   qty_in2 numeric, qty_out2 numeric)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
    set jit = off
as $$
#variable_conflict use_column
declare
    v_awal_thn date := make_date(extract(year from p_tgl)::integer, 1, 1) - 1;
begin
    return query
    with akhir as (select s.kd_sub_lokasi, s.kd_item, s.kd_warna, s.kg, s.pcs
                   from orvena_db3.fsaldo_gudang(p_tgl2) s),
         -- per key holding stock, its days of the year up to p_tgl2: before p_tgl, and from p_tgl on
         hari as (select a.*, x.*
                  from akhir a
                  cross join lateral (
                      select coalesce(sum(h.kg_in - h.kg_out) filter (where h.tgl < p_tgl), 0) as kg_sebelum,
                             coalesce(sum(h.pcs_in - h.pcs_out) filter (where h.tgl < p_tgl), 0) as pcs_sebelum,
                             coalesce(sum(h.kg_in) filter (where h.tgl >= p_tgl), 0) as kg_in,
                             coalesce(sum(h.kg_out) filter (where h.tgl >= p_tgl), 0) as kg_out,
                             coalesce(sum(h.pcs_in) filter (where h.tgl >= p_tgl), 0) as pcs_in,
                             coalesce(sum(h.pcs_out) filter (where h.tgl >= p_tgl), 0) as pcs_out
                      from orvena_db3.stok_gudang_hari h
                      where h.kd_item = a.kd_item and h.kd_warna = a.kd_warna and h.kd_sub_lokasi = a.kd_sub_lokasi
                        and h.tgl > v_awal_thn and h.tgl <= p_tgl2) x)
    -- the opening of the year is the closing less the year's movements up to p_tgl2
    select h.kd_sub_lokasi::varchar, h.kd_item::varchar, nullif(h.kd_warna, '')::varchar, p_tgl2::timestamp(0),
           (h.kg - (h.kg_sebelum + h.kg_in - h.kg_out))::numeric(18, 4), h.kg_sebelum::numeric(18, 4),
           h.kg_in::numeric(18, 4), h.kg_out::numeric(18, 4),
           (h.pcs - (h.pcs_sebelum + h.pcs_in - h.pcs_out))::numeric(18, 4), h.pcs_sebelum::numeric(18, 4),
           h.pcs_in::numeric(18, 4), h.pcs_out::numeric(18, 4)
    from hari h;
end
$$;

-- Fills temp_lookup_gw for the calling session with flookup_gw's rows.
create or replace procedure orvena_db3.proc_temp_lookup_gw(p_tgl date, p_tgl2 date)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
begin
    delete from orvena_db3.temp_lookup_gw_isi where sesi = v_sesi;
    insert into orvena_db3.temp_lookup_gw_isi (sesi, kd_sub_lokasi, kd_item, kd_warna, tgl_stok, awal_thn, awal_tgl,
                                               qty_in, qty_out, awal_thn2, awal_tgl2, qty_in2, qty_out2)
    select v_sesi, f.* from orvena_db3.flookup_gw(p_tgl, p_tgl2) f;
end
$$;
