-- Definitions below replace themselves quietly.
set client_min_messages = warning;

-- Limits on what a document may hold, checked before anything else of a write (the triggers are named so
-- that they fire first):
--   ZV200  a document date outside 1 January 2000 .. one year past the server's date;
--   ZV201  a line quantity that is no number (NaN, an infinity), larger than any line can be (1,000,000 in
--          any unit, orvena_db3.batas_jumlah), or negative where it means nothing (what a warehouse issue or
--          dyeing order takes, a receipt brings in, a hand-over or toll document moves; corrections carry a
--          sign); a header quantity, an item's ratio or a grey-yarn issue note that is no number;
--   ZV202  a document number the client gives itself: numbers come from the server's numbering only.

-- The largest quantity one line or ledger row may carry, in any unit. A line of a truck load is some 30,000 kg and a
-- jet-dyeing order some tens of thousands of metres; three million lines of this size still sum below the
-- 10^14 that the report columns (numeric(18,4)) hold.
create or replace function orvena_db3.batas_jumlah()
    returns numeric
    language sql
    immutable
    parallel safe
as $$ select 1000000::numeric $$;

-- Refuses a document date outside the plausible window: from 1 January 2000 to the end of the day one year
-- after the server's date.
create or replace function orvena_db3.cek_tanggal_dokumen(p_tgl timestamp)
    returns void
    language plpgsql
    stable
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_akhir date := (current_date + interval '1 year')::date;
begin
    if p_tgl is not null and (p_tgl < timestamp '2000-01-01' or p_tgl >= v_akhir + 1) then
        raise exception using
            errcode = 'ZV200',
            message = 'Maaf, tanggal ' || to_char(p_tgl, 'DD/MM/YYYY') || ' tidak wajar (harus antara '
                      || '01/01/2000 s/d ' || to_char(v_akhir, 'DD/MM/YYYY') || ') !, tidak bisa disimpan...';
    end if;
end
$$;

-- Headers: the date window, and the number. A number is given by the posting (trigger <header>_nomor) or
-- by the numbering of an unposted receipt (fnomor_terima, run as velmar_nomor); a client may neither
-- store a header with a number of its own nor change one. Only a superuser's session (installation,
-- transfer of older data) writes numbers itself.
create or replace function orvena_db3.trg_dokumen_batas()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_nomor_baru boolean;
begin
    if tg_op = 'INSERT' then
        perform orvena_db3.cek_tanggal_dokumen(new.tgl);
        v_nomor_baru := coalesce(btrim(new.no_nota), '') <> '';
    else
        if new.tgl is distinct from old.tgl then
            perform orvena_db3.cek_tanggal_dokumen(new.tgl);
        end if;
        v_nomor_baru := coalesce(btrim(new.no_nota), '') is distinct from coalesce(btrim(old.no_nota), '');
    end if;
    if v_nomor_baru and current_user <> 'velmar_nomor'
       and not coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user), false) then
        raise exception using
            errcode = 'ZV202',
            message = 'Maaf, No. Nota diberikan oleh server, tidak bisa diisi atau diubah !',
            detail = 'No. Nota "' || coalesce(new.no_nota, '') || '" tidak disimpan.';
    end if;
    return new;
end
$$;

-- Lines: every numeric column holds a number (no NaN, no infinity; numeric(18,4) columns refuse the
-- infinities already on conversion), and the quantities an issue or a dyeing order takes from stock
-- (QTY3/QTY8, on 688 QTY9/QTY10) are not negative. Corrections keep their signed quantities.
do $do$
declare
    f record;
    v_cek text;
begin
    for f in
        select *
        from (values ('bukti', 'bukti_detail'), ('bukti_mkl', 'bukti_detail_mkl'), ('bukti4', 'bukti_detail4'),
                     ('bukti2', 'bukti_detail2'), ('bukti_2017', 'bukti_detail_2017')) as v(kepala, baris)
    loop
        select string_agg(format($c$
    if new.%1$I = 'NaN' or new.%1$I = 'Infinity' or new.%1$I = '-Infinity' then
        raise exception using errcode = 'ZV201', column = %1$L,
            message = 'Maaf, %2$s harus diisi angka (bukan ' || new.%1$I || ') !';
    end if;%3$s$c$, a.attname, upper(a.attname),
            -- quantities no larger than a line can plausibly be (orvena_db3.batas_jumlah, written in as it
            -- stands: the line's writer may be any owner of a routine)
            case when a.attname like 'qty%' then format($q$
    if abs(new.%1$I) > %3$s then
        raise exception using errcode = 'ZV201', column = %1$L,
            message = 'Maaf, %2$s terlalu besar ('
                      || pg_catalog.rtrim(pg_catalog.to_char(pg_catalog.trim_scale(new.%1$I),
                                                             'FM999,999,999,999,999,990.9999'), '.')
                      || '): paling banyak %4$s per baris !';
    end if;$q$, a.attname, upper(a.attname), orvena_db3.batas_jumlah(),
                to_char(orvena_db3.batas_jumlah(), 'FM9,999,999')) else '' end),
            '' order by a.attnum)
        into v_cek
        from pg_catalog.pg_attribute a
        where a.attrelid = ('orvena_db3.' || f.baris)::regclass and a.attnum > 0 and not a.attisdropped
          and a.atttypid = 'numeric'::regtype;

        -- What a receipt brings in and a hand-over or toll document moves is never negative either: only
        -- corrections carry a sign. (A softcone result may be saved with its tare above the gross weight.)
        if f.baris = 'bukti_detail' then
            v_cek := v_cek || $c$
    if (new.qty2 < 0 or new.qty7 < 0)
       and (select h.kd_transaksi from orvena_db3.bukti h where h.ibukti = new.ibukti) in ('794', '795', '796') then
        raise exception using errcode = 'ZV201', column = case when new.qty2 < 0 then 'qty2' else 'qty7' end,
            message = 'Maaf, ' || case when new.qty2 < 0 then 'QTY2' else 'QTY7' end || ' tidak boleh negatif !';
    end if;$c$;
        elsif f.baris = 'bukti_detail_mkl' then
            v_cek := v_cek || $c$
    if new.qty2 < 0 or new.qty7 < 0 then
        raise exception using errcode = 'ZV201', column = case when new.qty2 < 0 then 'qty2' else 'qty7' end,
            message = 'Maaf, ' || case when new.qty2 < 0 then 'QTY2' else 'QTY7' end || ' tidak boleh negatif !';
    end if;$c$;
        elsif f.baris = 'bukti_detail4' then
            v_cek := v_cek || $c$
    if (new.qty1 < 0 or new.qty6 < 0)
       and (select left(h.kd_transaksi, 1) from orvena_db3.bukti4 h where h.ibukti = new.ibukti) = '8' then
        raise exception using errcode = 'ZV201', column = case when new.qty1 < 0 then 'qty1' else 'qty6' end,
            message = 'Maaf, ' || case when new.qty1 < 0 then 'QTY1' else 'QTY6' end || ' tidak boleh negatif !';
    end if;$c$;
            v_cek := v_cek || $c$
    if (new.qty3 < 0 or new.qty8 < 0 or new.qty9 < 0 or new.qty10 < 0)
       and (select left(h.kd_transaksi, 1) from orvena_db3.bukti4 h where h.ibukti = new.ibukti) = '6' then
        raise exception using errcode = 'ZV201',
            column = case when new.qty3 < 0 then 'qty3' when new.qty8 < 0 then 'qty8'
                          when new.qty9 < 0 then 'qty9' else 'qty10' end,
            message = 'Maaf, ' || case when new.qty3 < 0 then 'QTY3' when new.qty8 < 0 then 'QTY8'
                                       when new.qty9 < 0 then 'QTY9' else 'QTY10' end
                      || ' tidak boleh negatif !';
    end if;$c$;
        end if;

        execute format($f$
create or replace function orvena_db3.%1$I()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $b$
begin%2$s
    return new;
end
$b$$f$, 'trg_' || f.baris || '_angka', v_cek);
        execute format('drop trigger if exists %I on orvena_db3.%I', f.baris || '_angka', f.baris);
        execute format('create trigger %I before insert or update on orvena_db3.%I '
                       'for each row execute function orvena_db3.%I()',
                       f.baris || '_angka', f.baris, 'trg_' || f.baris || '_angka');
        execute format('drop trigger if exists %I on orvena_db3.%I', f.kepala || '_batas', f.kepala);
        execute format('create trigger %I before insert or update on orvena_db3.%I '
                       'for each row execute function orvena_db3.trg_dokumen_batas()',
                       f.kepala || '_batas', f.kepala);
    end loop;
end
$do$;

-- Numbers that are no number (NaN, an infinity) in the columns named as the trigger's arguments: header
-- quantities, item ratios, the grey-yarn issue notes. One such value would make every sum over it NaN for
-- good (a total kept beside the rows included).
create or replace function orvena_db3.trg_angka_wajar()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_baris jsonb := pg_catalog.to_jsonb(new);
    v_kolom text;
    v_nilai text;
begin
    foreach v_kolom in array tg_argv loop
        v_nilai := v_baris ->> v_kolom;
        if v_nilai in ('NaN', 'Infinity', '-Infinity') then
            raise exception using errcode = 'ZV201',
                message = 'Maaf, ' || upper(v_kolom) || ' harus diisi angka (bukan ' || v_nilai || ') !';
        end if;
    end loop;
    return new;
end
$$;

do $do$
declare
    t record;
begin
    for t in select c.oid::regclass as tabel, c.relname,
                    array_agg(a.attname::text order by a.attnum) as kolom
             from pg_catalog.pg_class c
             join pg_catalog.pg_namespace n on n.oid = c.relnamespace
             join pg_catalog.pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped
                                           and a.atttypid = 'numeric'::regtype
             where (n.nspname, c.relname) in (('orvena_db3', 'bukti'), ('orvena_db3', 'bukti_mkl'),
                                              ('orvena_db3', 'bukti4'), ('orvena_db3', 'bukti2'),
                                              ('orvena_db3', 'bukti_2017'), ('orvena_db3', 'item'),
                                              ('krdl02', 'bon_barang'))
             group by c.oid, c.relname loop
        execute format('drop trigger if exists %I on %s', t.relname || '_angka', t.tabel);
        execute format('create trigger %I before insert or update on %s for each row '
                       'execute function orvena_db3.trg_angka_wajar(%s)',
                       t.relname || '_angka', t.tabel,
                       (select string_agg(quote_literal(k), ', ') from unnest(t.kolom) k));
    end loop;
end
$do$;

-- Numbers one unposted warehouse receipt (register p_ibukti) in the caller's transaction and returns the
-- number; a header that has one already keeps it. The counter row stays locked until that transaction
-- ends, so a receipt saved with it keeps a gapless number and a rollback gives it back. The caller needs
-- the input right of the document's transaction code, as for saving it. It serves the receipts only
-- (881-886, 872, 873, 876, the codes numbered before posting): any other document is refused before a
-- number is drawn, so no number of its code is spent.
create or replace function orvena_db3.fnomor_terima(p_ibukti integer)
    returns varchar
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    h record;
    v_nomor varchar;
begin
    select b.kd_transaksi, b.tgl, b.no_nota, b.ispost into h
    from orvena_db3.bukti4 b where b.ibukti = p_ibukti for update;
    if not found then
        raise exception using errcode = 'ZV003', message = 'Dokumen register ' || coalesce(p_ibukti::text, '')
                                                            || ' tidak ditemukan !';
    end if;
    if h.kd_transaksi not in ('881', '882', '883', '884', '885', '886', '872', '873', '876') then
        raise exception using errcode = 'ZV552',
            message = 'Maaf, dokumen transaksi ' || coalesce(h.kd_transaksi, '') || ' bukan penerimaan gudang: '
                      || 'nomornya diberikan saat di-POST !';
    end if;
    if coalesce(btrim(h.no_nota), '') <> '' then
        return h.no_nota;
    end if;
    if pg_catalog.pg_has_role(session_user, 'velmar_operator', 'MEMBER')
       and not pg_catalog.pg_has_role(session_user, 'velmar_admin', 'MEMBER')
       and not exists (select 1
                       from orvena_db3.layar_menu m
                       join orvena_db3.menu_tipe_detail a on a.nama_component = m.nama_component
                       join orvena_db3.vuser_menu u on u.imenu = a.imenu
                       where m.layar = h.kd_transaksi and u.vuser = session_user::text and u.hak_input = '1'
                         and (u.hak_tampil = '1'
                              or not exists (select 1 from orvena_db3.menu_tersembunyi t
                                             where t.nama_component = m.nama_component))) then
        raise exception using
            errcode = '42501',
            message = 'Maaf, anda tidak punya hak input di transaksi ' || h.kd_transaksi || ' !';
    end if;
    v_nomor := orvena_db3.fno_urut(h.kd_transaksi, '-', h.tgl);
    update orvena_db3.bukti4 set no_nota = v_nomor where ibukti = p_ibukti;
    return v_nomor;
end
$$;

grant execute on function orvena_db3.fnomor_terima(integer) to velmar_operator;
grant execute on function orvena_db3.cek_tanggal_dokumen(timestamp) to velmar_operator, velmar_ledger, velmar_nomor;

-- Posting keys: transaction-scoped advisory locks by which postings of the warehouse documents that must see
-- each other take turns: the recipe of a 681 issue to preparation ("resep681|<recipe>") and the source
-- document of a receipt 881/886 ("terima|<source code>|<number>"). A key is a text; its lock is its hash.
create or replace function orvena_db3.fkunci_posting(p_kunci text)
    returns bigint
    language sql
    immutable
    set search_path = pg_catalog
as $$
    select pg_catalog.hashtextextended(p_kunci, 0)
$$;

-- The keys are taken by the database's own routine only: this trigger, which runs as velmar_ledger (the one
-- role that may take advisory locks), takes them for the warehouse header being posted in its statement,
-- before the checks that rely on them run (bukti4_keluar for the recipes, bukti4_klaim for the sources; the
-- trigger's name puts it before them and after the rights and posted-document guards). It is no routine a
-- login can call or attach to a table of its own, so a key is held only while that header's posting is.
-- Keys are taken in the order of their texts; a posting waits for another posting of the same key.
create or replace function orvena_db3.trg_bukti4_jaga_kunci()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    if new.ispost is distinct from '1' or (tg_op = 'UPDATE' and old.ispost = '1') then
        return new;
    end if;
    if new.kd_transaksi = '681' and tg_op = 'UPDATE' then
        perform pg_catalog.pg_advisory_xact_lock(orvena_db3.fkunci_posting('resep681|' || t.no_bukti))
        from (select distinct d.no_bukti
              from orvena_db3.bukti_detail4 d
              where d.ibukti = new.ibukti and coalesce(d.no_bukti, '') <> ''
              order by 1) t;
    elsif new.kd_transaksi in ('881', '886') and pg_catalog.btrim(coalesce(new.no_bukti, '')) <> '' then
        perform pg_catalog.pg_advisory_xact_lock(orvena_db3.fkunci_posting(
            'terima|' || case new.kd_transaksi when '881' then '796' else '861' end || '|'
            || pg_catalog.btrim(new.no_bukti)));
    end if;
    return new;
end
$$;

grant execute on function orvena_db3.fkunci_posting(text) to velmar_ledger;

drop trigger if exists bukti4_jaga_kunci on orvena_db3.bukti4;
create trigger bukti4_jaga_kunci before insert or update on orvena_db3.bukti4
    for each row execute function orvena_db3.trg_bukti4_jaga_kunci();

-- What the posting checks call where they rely on a key: a warehouse posting key is confirmed when the
-- session's posting in progress holds it (taken by bukti4_jaga_kunci above), and refused otherwise (42501),
-- so that a login cannot take or hold one from a statement or a trigger of its own. The year-start run of a
-- grouping and year ("awal_tahun|<grouping>|<year>") is a supervisor's statement: its key is taken here,
-- for supervisors only, and holds back only another run of the same grouping and year.
create or replace function orvena_db3.kunci_posting(p_kunci text)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
declare
    v_kunci bigint := orvena_db3.fkunci_posting(p_kunci);
begin
    if p_kunci like 'awal\_tahun|%' and pg_catalog.pg_has_role(session_user, 'velmar_supervisor', 'MEMBER') then
        perform pg_catalog.pg_advisory_xact_lock(v_kunci);
        return;
    end if;
    if p_kunci is null
       or not (p_kunci like 'resep681|%' or p_kunci like 'terima|%')
       or not exists (select 1
                      from pg_catalog.pg_locks l
                      where l.locktype = 'advisory' and l.pid = pg_catalog.pg_backend_pid() and l.granted
                        and l.mode = 'ExclusiveLock' and l.objsubid = 1
                        and l.classid = ((v_kunci >> 32) & 4294967295)::oid
                        and l.objid = (v_kunci & 4294967295)::oid) then
        raise exception using errcode = '42501', message = 'Maaf, kunci ini hanya untuk posting dokumen !';
    end if;
end
$$;

grant execute on function orvena_db3.kunci_posting(text) to velmar_operator;
