-- The rules of movement (schema 0400_aturan_gerak.sql) held where the ledger is written, whatever the
-- family, the screen or the statement that posts:
--   * every ledger row matches a rule of its transaction code (stage, side and the place itself, direction,
--     correction class and a kind the rule names, signs of kilograms and pieces): what no rule names is
--     refused, an unknown correction kind with a message of its own; it names an item and, but in jet dyeing, a
--     place of the locations master; rows of the coloured-yarn warehouse name a colour of the colour
--     master; every quantity is a number of at most 1,000,000 (kilograms, pieces or metres) either way;
--   * a document's transaction code does not change once it has lines or a number, and its number is one
--     drawn for its own code;
--   * a document without lines is not posted;
--   * a place's stage and side do not change while ledger rows use it.
-- The balance guards that run on the same rows are in 36_stok_gudang.sql (the warehouse), 37_stok_produksi.sql
-- (the production stages and the grey yarn in process) and below (jet dyeing).

-- The class of a ledger row's quantity for the rules: '' an ordinary movement; for corrections 'IN' / 'OUT'
-- by the suffix of the kind, 'TANDA' for a kind that carries its sign.
create or replace function orvena_db3.kelas_gerak(p_kd_transaksi varchar, p_jns_koreksi varchar)
    returns varchar
    language sql
    immutable
    parallel safe
as $$
    select case when p_kd_transaksi not in ('799', '804', '807') then ''
                when p_jns_koreksi like '%\_IN' then 'IN'
                when p_jns_koreksi like '%\_OUT' then 'OUT'
                else 'TANDA' end::varchar
$$;

-- The rule a ledger row falls under: the one of its code, class, direction, stage and side whose kinds name
-- the row's correction kind (ordinary movements have none) and whose places name the row's place (a rule
-- without places takes every stock place of its stage; a rule with an empty list, rows without a place),
-- the rule of its colour before the one for every colour. No row: the movement is not allowed.
-- No search_path of its own, so the planner inlines it into the per-row queries that call it (a function
-- with a SET clause is called row by row, ten times slower); it names every object with its schema.
drop function if exists orvena_db3.faturan_gerak(varchar, varchar, varchar, varchar, varchar, varchar);
create or replace function orvena_db3.faturan_gerak(p_kd_transaksi varchar, p_jns_koreksi varchar,
                                                    p_arah varchar, p_kd_lokasi varchar, p_jns_lokasi varchar,
                                                    p_kd_sub_lokasi varchar, p_kd_warna varchar)
    returns setof orvena_db3.aturan_gerak
    language sql
    stable
as $$
    select a.*
    from orvena_db3.aturan_gerak a
    where a.kd_transaksi = p_kd_transaksi
      and a.kelas = orvena_db3.kelas_gerak(p_kd_transaksi, p_jns_koreksi)
      and a.arah = p_arah and a.kd_lokasi = p_kd_lokasi and a.jns_lokasi = p_jns_lokasi
      and (a.jns_koreksi is null or p_jns_koreksi = any (a.jns_koreksi))
      and (a.tempat is null
           or coalesce(p_kd_sub_lokasi, '') = any (a.tempat)
           or (cardinality(a.tempat) = 0 and coalesce(p_kd_sub_lokasi, '') = ''))
      and (a.kd_warna is null or a.kd_warna = p_kd_warna)
    order by a.kd_warna is null
    limit 1
$$;

-- What is wrong with one ledger row (null: nothing). The line is named by the caller. Called per row, so without
-- a search_path of its own (that would be set and reset on every call); it names every object with its schema.
create or replace function orvena_db3.cek_baris_gerak(k orvena_db3.kartu_stok)
    returns varchar
    language plpgsql
    stable
as $$
declare
    v_arah  varchar := case when k.qty_in <> 0 or k.qty_in2 <> 0 then 'IN' else 'OUT' end;
    v_batas numeric := orvena_db3.batas_jumlah();
    a       orvena_db3.aturan_gerak;
begin
    if coalesce(pg_catalog.btrim(k.kd_item), '') = '' then
        return 'BARANG harus diisi';
    end if;
    if not (k.qty_in between -v_batas and v_batas and k.qty_out between -v_batas and v_batas
            and k.qty_in2 between -v_batas and v_batas and k.qty_out2 between -v_batas and v_batas) then
        return pg_catalog.format('jumlah %s Kg / %s Pcs tidak wajar (paling banyak %s per baris)',
                                 pg_catalog.trim_scale(case when v_arah = 'IN' then k.qty_in else k.qty_out end),
                                 pg_catalog.trim_scale(case when v_arah = 'IN' then k.qty_in2 else k.qty_out2 end),
                                 pg_catalog.replace(pg_catalog.to_char(v_batas, 'FM9G999G999'), ',', '.'));
    end if;
    if k.sumber <> 'J' then
        if coalesce(pg_catalog.btrim(k.kd_sub_lokasi), '') = '' then
            return 'LOKASI harus diisi';
        end if;
        if not exists (select 1 from orvena_db3.sub_lokasi s where s.kd_sub_lokasi = k.kd_sub_lokasi) then
            return pg_catalog.format('lokasi %s tidak ada di master lokasi', k.kd_sub_lokasi);
        end if;
    end if;
    if k.kd_lokasi = '30' and k.sumber <> 'J' then
        if coalesce(pg_catalog.btrim(k.kd_warna), '') = '' then
            return 'WARNA harus diisi untuk stok gudang benang warna';
        end if;
        if not exists (select 1 from orvena_db3.warna w where w.kd_warna = k.kd_warna)
           and not exists (select 1 from orvena_db3.warna_baru w where w.kd_warna = k.kd_warna) then
            return pg_catalog.format('warna %s tidak ada di master warna', k.kd_warna);
        end if;
    end if;
    select * into a
    from orvena_db3.faturan_gerak(k.kd_transaksi, k.jns_koreksi, v_arah, k.kd_lokasi, k.jns_lokasi,
                                  k.kd_sub_lokasi, k.kd_warna);
    if not found then
        -- a correction kind no rule of the code names
        if orvena_db3.kelas_gerak(k.kd_transaksi, k.jns_koreksi) <> ''
           and not exists (select 1 from orvena_db3.aturan_gerak x
                           where x.kd_transaksi = k.kd_transaksi and k.jns_koreksi = any (x.jns_koreksi)) then
            return pg_catalog.format('transaksi %s tidak mengenal jenis koreksi "%s"', k.kd_transaksi,
                                     k.jns_koreksi);
        end if;
        return pg_catalog.format('transaksi %s%s tidak boleh %s barang %s lokasi %s (tahap %s, %s)',
                                 k.kd_transaksi,
                                 case when k.jns_koreksi <> '' then ' ' || k.jns_koreksi else '' end,
                                 case when v_arah = 'IN' then 'memasukkan' else 'mengeluarkan' end,
                                 case when v_arah = 'IN' then 'ke' else 'dari' end,
                                 k.kd_sub_lokasi, k.kd_lokasi, k.jns_lokasi);
    end if;
    if a.tanda_kg = '+' and (k.qty_in < 0 or k.qty_out < 0) then
        return pg_catalog.format('Kg tidak boleh negatif (%s)', a.alasan);
    end if;
    if a.tanda_pcs = '+' and (k.qty_in2 < 0 or k.qty_out2 < 0) then
        return pg_catalog.format('Pcs tidak boleh negatif (%s)', a.alasan);
    end if;
    if coalesce(k.no_nota, '') <> '' and left(k.no_nota, 3) <> k.kd_transaksi then
        return pg_catalog.format('nomor %s bukan nomor transaksi %s', k.no_nota, k.kd_transaksi);
    end if;
    return null;
end
$$;

-- The line of a document by its position among the document's lines (1 the first saved), for messages.
create or replace function orvena_db3.furut_baris(p_sumber varchar, p_ibukti integer, p_ibukti_detail integer)
    returns bigint
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_tabel varchar := case p_sumber when 'P' then 'bukti_detail' when 'M' then 'bukti_detail_mkl'
                                     when 'G' then 'bukti_detail4' when 'J' then 'bukti_detail2'
                                     else 'bukti_detail_2017' end;
    v_urut  bigint;
begin
    execute pg_catalog.format('select count(*) from orvena_db3.%I d where d.ibukti = $1 and d.ibukti_detail <= $2',
                              v_tabel)
        into v_urut using p_ibukti, p_ibukti_detail;
    return v_urut;
end
$$;

-- Checks the ledger rows a posting statement wrote against the rules; the first row that breaks one refuses
-- the whole statement (ZV250), naming the document, the line and the rule.
create or replace function orvena_db3.trg_kartu_stok_aturan()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    r record;
begin
    for r in select b.sumber, b.ibukti, b.ibukti_detail, b.no_nota, b.kd_transaksi, b.kd_item, x.salah
             from baru b
             cross join lateral (select orvena_db3.cek_baris_gerak(b) as salah) x
             where x.salah is not null
             order by b.ibukti, b.ibukti_detail
             limit 1 loop
        raise exception using errcode = 'ZV250',
            message = pg_catalog.format('Maaf, dokumen %s baris %s%s: %s ! Tidak bisa di-POST.',
                                        coalesce(nullif(r.no_nota, ''), r.kd_transaksi || ' (register ' || r.ibukti || ')'),
                                        orvena_db3.furut_baris(r.sumber, r.ibukti, r.ibukti_detail),
                                        coalesce(' (' || nullif(r.kd_item, '') || ')', ''), r.salah);
    end loop;
    return null;
end
$$;

-- Named to fire before the balance guards of the same statement (kartu_stok_gudang_tambah, ...).
drop trigger if exists kartu_stok_aturan on orvena_db3.kartu_stok;
create trigger kartu_stok_aturan after insert on orvena_db3.kartu_stok
    referencing new table as baru
    for each statement execute function orvena_db3.trg_kartu_stok_aturan();

-- Document headers of every family: the transaction code is fixed once the document has lines or a number
-- (its lines were checked under it, its number drawn for it), and a document is posted only with lines.
-- The line table is the trigger's argument.
create or replace function orvena_db3.trg_dokumen_kode()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_ada boolean;
begin
    -- a header stored posted at once has no lines yet
    if tg_op = 'INSERT' then
        if new.ispost = '1' then
            raise exception using errcode = 'ZV252',
                message = 'Maaf, dokumen tanpa baris tidak bisa di-POST ! Isi barisnya dulu.';
        end if;
        return new;
    end if;
    if new.kd_transaksi is distinct from old.kd_transaksi then
        execute pg_catalog.format('select exists (select 1 from orvena_db3.%I d where d.ibukti = $1)', tg_argv[0])
            into v_ada using old.ibukti;
        if v_ada or coalesce(pg_catalog.btrim(old.no_nota), '') <> '' then
            raise exception using errcode = 'ZV251',
                message = pg_catalog.format(
                    'Maaf, kode transaksi dokumen %s tidak bisa diubah dari %s ke %s: dokumen sudah %s ! '
                    'Buat dokumen baru dengan kode %s.',
                    coalesce(nullif(pg_catalog.btrim(old.no_nota), ''), 'register ' || old.ibukti),
                    old.kd_transaksi, new.kd_transaksi,
                    case when v_ada then 'punya baris' else 'punya nomor' end, new.kd_transaksi);
        end if;
    end if;
    if new.ispost = '1' and old.ispost is distinct from '1' then
        execute pg_catalog.format('select exists (select 1 from orvena_db3.%I d where d.ibukti = $1)', tg_argv[0])
            into v_ada using new.ibukti;
        if not v_ada then
            raise exception using errcode = 'ZV252',
                message = 'Maaf, dokumen tanpa baris tidak bisa di-POST ! Isi barisnya dulu.';
        end if;
    end if;
    return new;
end
$$;

do $do$
declare
    f record;
begin
    for f in select * from (values ('bukti', 'bukti_detail'), ('bukti_mkl', 'bukti_detail_mkl'),
                                   ('bukti4', 'bukti_detail4'), ('bukti2', 'bukti_detail2'),
                                   ('bukti_2017', 'bukti_detail_2017')) v(kepala, baris) loop
        execute format('drop trigger if exists %I on orvena_db3.%I', f.kepala || '_kode', f.kepala);
        execute format('create trigger %I before insert or update on orvena_db3.%I '
                       'for each row execute function orvena_db3.trg_dokumen_kode(%L)',
                       f.kepala || '_kode', f.kepala, f.baris);
    end loop;
end
$do$;

-- A place's stage and side (a machine counts as a stock place) are fixed while ledger rows use it: the
-- rows were checked, and their stock is counted, under them.
create or replace function orvena_db3.trg_sub_lokasi_jenis()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    if (coalesce(new.kd_lokasi, '') is distinct from coalesce(old.kd_lokasi, '')
        or case new.jns_lokasi when 'MESIN' then 'LOKASI' else new.jns_lokasi end
           is distinct from case old.jns_lokasi when 'MESIN' then 'LOKASI' else old.jns_lokasi end)
       and exists (select 1 from orvena_db3.kartu_stok k where k.kd_sub_lokasi = old.kd_sub_lokasi) then
        raise exception using errcode = 'ZV253',
            message = pg_catalog.format(
                'Maaf, lokasi %s sudah dipakai di mutasi stok: tahap dan jenisnya (%s, %s) tidak bisa diubah !',
                old.kd_sub_lokasi, old.kd_lokasi, old.jns_lokasi);
    end if;
    return new;
end
$$;

drop trigger if exists sub_lokasi_jenis on orvena_db3.sub_lokasi;
create trigger sub_lokasi_jenis before update of kd_lokasi, jns_lokasi on orvena_db3.sub_lokasi
    for each row execute function orvena_db3.trg_sub_lokasi_jenis();
alter function orvena_db3.trg_sub_lokasi_jenis() owner to velmar_ledger;

-- Jet dyeing: the order balance ("810") and the result balance ("811") of an order, per construction, unit
-- and colour, never below nothing at the end of a posting's day or of any later day; unposting a document
-- whose balance a later document used is refused. Read: the key's total and the order's rows from the day on.
create or replace function orvena_db3.fsaldo_jet_terendah(p_saldo varchar, p_kd_konstruksi varchar,
                                                          p_satuan varchar, p_kd_warna varchar,
                                                          p_no_order varchar, p_tgl date,
                                                          out kg numeric, out pcs numeric, out tgl date)
    language sql
    stable
    set search_path = pg_catalog, pg_temp
as $$
    with t as (select coalesce(sum(s.qty_in - s.qty_out), 0) as kg, coalesce(sum(s.qty_in2 - s.qty_out2), 0) as pcs
               from orvena_db3.stok_jetdyeing s
               where s.saldo = p_saldo and s.kd_konstruksi = p_kd_konstruksi and s.satuan = p_satuan
                 and s.kd_warna = p_kd_warna and s.no_order = p_no_order),
         h as (select x.tgl::date as tgl, sum(x.qty_in - x.qty_out) as kg, sum(x.qty_in2 - x.qty_out2) as pcs
               from orvena_db3.kartu_stok x
               where x.sumber = 'J' and coalesce(x.no_order, '') = p_no_order and x.tgl >= p_tgl + 1
                 and left(coalesce(x.kd_item1, x.kd_item2), 3) = p_saldo
                 and coalesce(x.kd_konstruksi, '') = p_kd_konstruksi and coalesce(x.satuan, '') = p_satuan
                 and coalesce(x.kd_warna, '') = p_kd_warna
               group by 1),
         saldo as (select p_tgl as tgl, t.kg - coalesce((select sum(h.kg) from h), 0) as kg,
                          t.pcs - coalesce((select sum(h.pcs) from h), 0) as pcs
                   from t
                   union all
                   select h.tgl, t.kg - coalesce(sum(h.kg) over w, 0), t.pcs - coalesce(sum(h.pcs) over w, 0)
                   from h cross join t
                   window w as (order by h.tgl desc rows between unbounded preceding and 1 preceding))
    select s.kg, s.pcs, s.tgl from saldo s order by least(round(s.pcs, 4), round(s.kg, 4)), s.tgl limit 1
$$;

create or replace function orvena_db3.trg_kartu_stok_jet_cek()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    r       record;
    v_low   record;
    v_baris orvena_db3.kartu_stok[];
begin
    -- a posting that takes from a balance, an unposting that takes back what was brought in
    if tg_op = 'INSERT' then
        v_baris := array(select b from baru b where b.sumber = 'J' and (b.qty_out <> 0 or b.qty_out2 <> 0));
    else
        v_baris := array(select l from lama l where l.sumber = 'J' and (l.qty_in <> 0 or l.qty_in2 <> 0));
    end if;
    for r in select left(coalesce(x.kd_item1, x.kd_item2), 3) as saldo, coalesce(x.kd_konstruksi, '') as kd_konstruksi,
                    coalesce(x.satuan, '') as satuan, coalesce(x.kd_warna, '') as kd_warna,
                    coalesce(x.no_order, '') as no_order, min(x.tgl::date) as tgl, min(x.no_nota) as no_nota
             from unnest(v_baris) x
             group by 1, 2, 3, 4, 5
             order by 1, 2, 3, 4, 5 loop
        select * into v_low
        from orvena_db3.fsaldo_jet_terendah(r.saldo, r.kd_konstruksi, r.satuan, r.kd_warna, r.no_order, r.tgl);
        if round(v_low.pcs, 4) < 0 or round(v_low.kg, 4) < 0 then
            raise exception using errcode = case when tg_op = 'INSERT' then 'ZV240' else 'ZV241' end,
                message = pg_catalog.format(
                    'Maaf, saldo %s order %s konstruksi %s%s tidak cukup: %s stok tanggal %s menjadi %s %s ! %s',
                    case r.saldo when '810' then 'terima order' else 'hasil jet dyeing' end, r.no_order,
                    r.kd_konstruksi, case when r.kd_warna <> '' then ' warna ' || r.kd_warna else '' end,
                    case when tg_op = 'INSERT' then 'dengan dokumen ' || r.no_nota
                         else 'tanpa dokumen ' || r.no_nota end,
                    pg_catalog.to_char(v_low.tgl, 'DD/MM/YYYY'),
                    pg_catalog.trim_scale(round(case when round(v_low.pcs, 4) < 0 then v_low.pcs else v_low.kg end, 4)),
                    case when round(v_low.pcs, 4) < 0 then coalesce(nullif(r.satuan, ''), 'Pcs') else 'Kg' end,
                    case when tg_op = 'INSERT' then 'Tidak bisa di-POST.'
                         else 'Batalkan (unpost) dulu dokumen yang memakainya.' end);
        end if;
    end loop;
    return null;
end
$$;

-- After the per-row triggers that keep stok_jetdyeing (kartu_stok_jet_masuk / _keluar).
drop trigger if exists kartu_stok_jet_cek_tambah on orvena_db3.kartu_stok;
create trigger kartu_stok_jet_cek_tambah after insert on orvena_db3.kartu_stok
    referencing new table as baru
    for each statement execute function orvena_db3.trg_kartu_stok_jet_cek();
drop trigger if exists kartu_stok_jet_cek_hapus on orvena_db3.kartu_stok;
create trigger kartu_stok_jet_cek_hapus after delete on orvena_db3.kartu_stok
    referencing old table as lama
    for each statement execute function orvena_db3.trg_kartu_stok_jet_cek();
alter function orvena_db3.trg_kartu_stok_jet_cek() owner to velmar_ledger;

-- The posting (velmar_ledger) and the warehouse's balance guard (velmar_stok_gudang) read the rules; the
-- client reads them for its messages and lists.
grant select on orvena_db3.aturan_gerak to velmar_ledger, velmar_stok_gudang, velmar_operator, velmar_laporan;
grant select on orvena_db3.sub_lokasi, orvena_db3.warna, orvena_db3.warna_baru, orvena_db3.stok_jetdyeing,
    orvena_db3.bukti_detail, orvena_db3.bukti_detail_mkl, orvena_db3.bukti_detail4, orvena_db3.bukti_detail2,
    orvena_db3.bukti_detail_2017 to velmar_ledger;
grant execute on function orvena_db3.batas_jumlah(), orvena_db3.kelas_gerak(varchar, varchar),
    orvena_db3.faturan_gerak(varchar, varchar, varchar, varchar, varchar, varchar, varchar)
    to velmar_ledger, velmar_stok_gudang, velmar_operator, velmar_laporan;
grant execute on function orvena_db3.cek_baris_gerak(orvena_db3.kartu_stok),
    orvena_db3.furut_baris(varchar, integer, integer),
    orvena_db3.fsaldo_jet_terendah(varchar, varchar, varchar, varchar, varchar, date) to velmar_ledger;
