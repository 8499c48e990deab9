-- Jet dyeing: the balances the posting keeps (stok_jetdyeing, stok_jetdyeing_gerak), the open balances as
-- of now for the documents' lists, and the work-in-process fill.

-- The kind of movement of a jet-dyeing ledger row for stok_jetdyeing_gerak: its transaction code, "813U"
-- for an incoming correction of the kind "PROSES ULANG" (reprocessing); NULL for the row of an 811 line
-- that takes from the order balance (the other row of the line counts the result).
-- No search_path of its own, so the planner inlines it into the per-row queries that call it (a function
-- with a SET clause is called row by row, ten times slower); it names every object with its schema.
create or replace function orvena_db3.fjenis_gerak_jet(p_kd_transaksi varchar, p_kd_item1 varchar,
                                                       p_status varchar)
    returns varchar
    language sql
    immutable
as $$
    select case when p_kd_transaksi = '811' and p_kd_item1 is null then null
                when p_kd_transaksi = '813' and p_status = 'PROSES ULANG' then '813U'
                else p_kd_transaksi end::varchar
$$;

-- Keeps the balances in step with the ledger rows of jet dyeing, as posting writes them and unposting
-- removes them (in the same transaction). Runs with the rights of the posting's owner.
create or replace function orvena_db3.trg_kartu_stok_jet()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    r      orvena_db3.kartu_stok;
    v_arah integer;
    v_jenis varchar;
begin
    if tg_op = 'INSERT' then
        r := new;
        v_arah := 1;
    else
        r := old;
        v_arah := -1;
    end if;
    insert into orvena_db3.stok_jetdyeing as s (saldo, kd_konstruksi, satuan, kd_warna, no_order, qty_in,
                                                qty_out, qty_in2, qty_out2)
    values (left(coalesce(r.kd_item1, r.kd_item2), 3), coalesce(r.kd_konstruksi, ''), coalesce(r.satuan, ''),
            coalesce(r.kd_warna, ''), coalesce(r.no_order, ''), v_arah * r.qty_in, v_arah * r.qty_out,
            v_arah * r.qty_in2, v_arah * r.qty_out2)
    on conflict (saldo, kd_konstruksi, satuan, kd_warna, no_order) do update
        set qty_in = s.qty_in + excluded.qty_in, qty_out = s.qty_out + excluded.qty_out,
            qty_in2 = s.qty_in2 + excluded.qty_in2, qty_out2 = s.qty_out2 + excluded.qty_out2;

    v_jenis := orvena_db3.fjenis_gerak_jet(r.kd_transaksi, r.kd_item1,
                                           (select h.status from orvena_db3.bukti2 h where h.ibukti = r.ibukti));
    if v_jenis is not null then
        insert into orvena_db3.stok_jetdyeing_gerak as g (kd_konstruksi, satuan, jenis, qty_in, qty_out, qty_in2,
                                                          qty_out2)
        values (coalesce(r.kd_konstruksi, ''), coalesce(r.satuan, ''), v_jenis, v_arah * r.qty_in,
                v_arah * r.qty_out, v_arah * r.qty_in2, v_arah * r.qty_out2)
        on conflict (kd_konstruksi, satuan, jenis) do update
            set qty_in = g.qty_in + excluded.qty_in, qty_out = g.qty_out + excluded.qty_out,
                qty_in2 = g.qty_in2 + excluded.qty_in2, qty_out2 = g.qty_out2 + excluded.qty_out2;
    end if;
    return null;
end
$$;

drop trigger if exists kartu_stok_jet_masuk on orvena_db3.kartu_stok;
create trigger kartu_stok_jet_masuk after insert on orvena_db3.kartu_stok
    for each row when (new.sumber = 'J') execute function orvena_db3.trg_kartu_stok_jet();
drop trigger if exists kartu_stok_jet_keluar on orvena_db3.kartu_stok;
create trigger kartu_stok_jet_keluar after delete on orvena_db3.kartu_stok
    for each row when (old.sumber = 'J') execute function orvena_db3.trg_kartu_stok_jet();

-- The open balances of jet dyeing as of now, per construction (with its name, sub-group and ratio), unit,
-- colour and order: p_saldo "810" the received orders (no colour), "811" the dyed results. The same figures
-- as sum(qty_in2 - qty_out2) over gd_stok2 rows dated up to now, read from the open balances less the
-- movements dated after now (to the second, as documents are dated); balances of 0 are left out.
drop function if exists orvena_db3.fsaldo_jetdyeing(varchar) cascade; -- the lists of 34_maklon_jet.sql follow
create function orvena_db3.fsaldo_jetdyeing(p_saldo varchar)
    returns table (kd_konstruksi varchar, nama_konstruksi varchar, sub_kelompok varchar, rasio numeric,
                   satuan varchar, kd_warna varchar, no_order varchar, qty numeric)
    language sql
    stable
    set search_path = pg_catalog, pg_temp
as $$
    with saldo as (
        select s.kd_konstruksi, s.satuan, s.kd_warna, s.no_order, s.qty_in2 - s.qty_out2 as qty
        from orvena_db3.stok_jetdyeing s
        where s.saldo = p_saldo and s.qty_in2 <> s.qty_out2
        union all
        select coalesce(k.kd_konstruksi, ''), coalesce(k.satuan, ''), coalesce(k.kd_warna, ''),
               coalesce(k.no_order, ''), k.qty_out2 - k.qty_in2
        from orvena_db3.kartu_stok k
        where k.sumber = 'J' and k.tgl > localtimestamp(0)
          and left(coalesce(k.kd_item1, k.kd_item2), 3) = p_saldo),
    jumlah as (
        select x.kd_konstruksi, x.satuan, x.kd_warna, x.no_order, sum(x.qty) as qty
        from saldo x
        group by 1, 2, 3, 4
        having sum(x.qty) <> 0)
    select a.kd_konstruksi::varchar, a.nama_konstruksi::varchar, a.sub_kelompok::varchar, a.rasio,
           nullif(j.satuan, '')::varchar, nullif(j.kd_warna, '')::varchar, nullif(j.no_order, '')::varchar, j.qty
    from jumlah j
    join orvena_db3.konstruksi_jetdyeing a on a.kd_konstruksi = j.kd_konstruksi
$$;
grant execute on function orvena_db3.fsaldo_jetdyeing(varchar) to velmar_operator;

-- The jet-dyeing line's figures from the start of p_dari on, as the work-in-process fill and its chart count
-- them: one opening row per construction and unit (jenis 'AWAL', no time: the stock at the start of p_dari,
-- read from the totals less the movements from p_dari on) and every movement from p_dari on with its kind
-- (fjenis_gerak_jet) and its pieces or metres signed as it changes the line (qty_in2 - qty_out2). `stok`
-- tells whether a row changes the stock: the opening, received orders (810), cloth sent out (812) and the
-- corrections (813, 814); reprocessing ("813U") moves cloth the line holds already and the dyed results
-- (811) are the same cloth in another state, so neither does. The row of an 811 line that takes from the
-- order balance (kind NULL) is left out.
create or replace function orvena_db3.fgerak_jet(p_dari date)
    returns table (kd_konstruksi varchar, satuan varchar, jenis varchar, tgl timestamp, qty numeric,
                   stok boolean)
    language sql
    stable
as $$
    with jenis_stok (jenis) as (values ('810'::varchar), ('812'), ('813'), ('814')),
    gerak as (
        select coalesce(k.kd_konstruksi, '')::varchar as kd_konstruksi, coalesce(k.satuan, '')::varchar as satuan,
               orvena_db3.fjenis_gerak_jet(k.kd_transaksi, k.kd_item1, h.status) as jenis, k.tgl::timestamp as tgl,
               k.qty_in2 - k.qty_out2 as qty
        from orvena_db3.kartu_stok k
        join orvena_db3.bukti2 h on h.ibukti = k.ibukti
        where k.sumber = 'J' and k.tgl >= p_dari),
    awal as (
        select g.kd_konstruksi::varchar as kd_konstruksi, g.satuan::varchar as satuan, g.qty_in2 - g.qty_out2 as qty
        from orvena_db3.stok_jetdyeing_gerak g
        where g.jenis in (select j.jenis from jenis_stok j)
        union all
        select m.kd_konstruksi, m.satuan, -m.qty
        from gerak m
        where m.jenis in (select j.jenis from jenis_stok j))
    select a.kd_konstruksi, a.satuan, 'AWAL'::varchar, null::timestamp, sum(a.qty), true
    from awal a
    group by 1, 2
    union all
    select m.kd_konstruksi, m.satuan, m.jenis, m.tgl, m.qty, m.jenis in (select j.jenis from jenis_stok j)
    from gerak m
    where m.jenis is not null
$$;
revoke all on function orvena_db3.fgerak_jet(date) from public;
grant execute on function orvena_db3.fgerak_jet(date) to velmar_laporan;

-- The jet-dyeing work in process for the days p_awal to p_akhir (both whole days), one row per construction,
-- as "Info WIP Jet Dyeing" reads it: opening stock at the start of p_awal, received (810), reprocessed (813
-- "PROSES ULANG"), sent out (812), incoming (other 813) and outgoing (814) corrections, the dyed results
-- (811, in qty11/qty12) and the closing stock = opening + received + incoming corrections - sent out -
-- outgoing corrections; qty13 to qty15 are nil. A line counted in "POTONG" goes into the pieces column of
-- each pair, any other unit into the metres column. Reprocessing moves cloth the line holds already: it is
-- not part of the stock. The opening and the movements are fgerak_jet's, so the chart of the screen counts
-- as the report does; the opening is read from the totals less the movements from p_awal on, so a recent
-- period costs the same whatever the length of the history.
create or replace function orvena_db3.finfo_wip_jetdyeing(p_awal date, p_akhir date)
    returns table (kd_konstruksi varchar, nama_konstruksi varchar, qty_awl numeric, qty_awl2 numeric,
                   qty1 numeric, qty2 numeric, qty3 numeric, qty4 numeric, qty5 numeric, qty6 numeric,
                   qty7 numeric, qty8 numeric, qty9 numeric, qty10 numeric, qty11 numeric, qty12 numeric,
                   qty13 numeric, qty14 numeric, qty15 numeric, qty_akhir numeric, qty_akhir2 numeric,
                   rasio2 numeric, satuan varchar)
    language plpgsql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
as $$
#variable_conflict use_column
declare
    v_akhir timestamp := p_akhir + interval '1 day' - interval '1 second';
begin
    return query
    with gerak as materialized (
        select * from orvena_db3.fgerak_jet(p_awal)),
    awal as (
        select m.kd_konstruksi, m.satuan, m.qty from gerak m where m.jenis = 'AWAL'),
    periode as (
        select m.kd_konstruksi, m.satuan,
               sum(m.qty) filter (where m.jenis = '810') as masuk,
               sum(m.qty) filter (where m.jenis = '813U') as proses_ulang,
               -sum(m.qty) filter (where m.jenis = '812') as keluar,
               sum(m.qty) filter (where m.jenis = '813') as koreksi_masuk,
               -sum(m.qty) filter (where m.jenis = '814') as koreksi_keluar,
               sum(m.qty) filter (where m.jenis = '811') as hasil
        from gerak m
        where m.jenis <> 'AWAL' and m.tgl <= v_akhir
        group by 1, 2),
    per_satuan as (
        select coalesce(a.kd_konstruksi, p.kd_konstruksi) as kd_konstruksi,
               coalesce(a.satuan, p.satuan) = 'POTONG' as potong,
               coalesce(a.qty, 0) as awal, coalesce(p.masuk, 0) as masuk, coalesce(p.proses_ulang, 0) as ulang,
               coalesce(p.keluar, 0) as keluar, coalesce(p.koreksi_masuk, 0) as kmasuk,
               coalesce(p.koreksi_keluar, 0) as kkeluar, coalesce(p.hasil, 0) as hasil
        from awal a
        full join periode p on p.kd_konstruksi = a.kd_konstruksi and p.satuan = a.satuan),
    angka as (
        select x.kd_konstruksi,
               sum(x.awal) filter (where x.potong) as awal1, sum(x.awal) filter (where not x.potong) as awal2,
               sum(x.masuk) filter (where x.potong) as masuk1, sum(x.masuk) filter (where not x.potong) as masuk2,
               sum(x.ulang) filter (where x.potong) as ulang1, sum(x.ulang) filter (where not x.potong) as ulang2,
               sum(x.keluar) filter (where x.potong) as keluar1,
               sum(x.keluar) filter (where not x.potong) as keluar2,
               sum(x.kmasuk) filter (where x.potong) as kmasuk1,
               sum(x.kmasuk) filter (where not x.potong) as kmasuk2,
               sum(x.kkeluar) filter (where x.potong) as kkeluar1,
               sum(x.kkeluar) filter (where not x.potong) as kkeluar2,
               sum(x.hasil) filter (where x.potong) as hasil1, sum(x.hasil) filter (where not x.potong) as hasil2
        from per_satuan x
        group by 1),
    baris as (
        select coalesce(k.kd_konstruksi, n.kd_konstruksi) as kd_konstruksi,
               coalesce(k.sub_kelompok, k.nama_konstruksi, n.kd_konstruksi) as nama_konstruksi,
               coalesce(n.awal1, 0) as awal1, coalesce(n.awal2, 0) as awal2, coalesce(n.masuk1, 0) as masuk1,
               coalesce(n.masuk2, 0) as masuk2, coalesce(n.ulang1, 0) as ulang1, coalesce(n.ulang2, 0) as ulang2,
               coalesce(n.keluar1, 0) as keluar1, coalesce(n.keluar2, 0) as keluar2,
               coalesce(n.kmasuk1, 0) as kmasuk1, coalesce(n.kmasuk2, 0) as kmasuk2,
               coalesce(n.kkeluar1, 0) as kkeluar1, coalesce(n.kkeluar2, 0) as kkeluar2,
               coalesce(n.hasil1, 0) as hasil1, coalesce(n.hasil2, 0) as hasil2, k.rasio, k.satuan
        from orvena_db3.konstruksi_jetdyeing k
        full join angka n on n.kd_konstruksi = k.kd_konstruksi)
    select b.kd_konstruksi::varchar, b.nama_konstruksi::varchar, b.awal1, b.awal2, b.masuk1, b.masuk2, b.ulang1,
           b.ulang2, b.keluar1, b.keluar2, b.kmasuk1, b.kmasuk2, b.kkeluar1, b.kkeluar2, b.hasil1, b.hasil2,
           0::numeric, 0::numeric, 0::numeric,
           b.awal1 + b.masuk1 + b.kmasuk1 - b.keluar1 - b.kkeluar1,
           b.awal2 + b.masuk2 + b.kmasuk2 - b.keluar2 - b.kkeluar2, b.rasio::numeric, b.satuan::varchar
    from baris b;
end
$$;

-- The work in process stored under the calling session's number for whoever reads orvena_db3.wip_jetdyeing.
create or replace procedure orvena_db3.proc_wip_jetdyeing(p_awal date, p_akhir date)
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_sesi bigint := orvena_db3.fsesi();
begin
    delete from orvena_db3.wip_jetdyeing_isi where sesi = v_sesi;
    insert into orvena_db3.wip_jetdyeing_isi (sesi, kd_konstruksi, nama_konstruksi, qty_awl, qty_awl2, qty1, qty2,
                                              qty3, qty4, qty5, qty6, qty7, qty8, qty9, qty10, qty11, qty12, qty13,
                                              qty14, qty15, qty_akhir, qty_akhir2, rasio2, satuan)
    select v_sesi, f.* from orvena_db3.finfo_wip_jetdyeing(p_awal, p_akhir) f;
end
$$;
grant execute on procedure orvena_db3.proc_wip_jetdyeing(date, date) to velmar_operator;
alter procedure orvena_db3.proc_wip_jetdyeing(date, date) owner to velmar_laporan;
alter function orvena_db3.finfo_wip_jetdyeing(date, date) owner to velmar_laporan;
grant execute on function orvena_db3.finfo_wip_jetdyeing(date, date) to velmar_operator;
