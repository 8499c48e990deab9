-- Guards of the five document families, one set of trigger functions per family generated from the
-- templates below (the families differ only in their tables, sequences and stamp columns):
--   header, before insert/update/delete: register number from the family's sequence when the client sends
--     none; TGL_INSERT and OPR_INSERT stamped on insert and kept afterwards; the transaction lock on the
--     old and the new date; a posted header is refused any change but the unposting routine's (run as
--     velmar_ledger) and is never deleted;
--   line, before insert/update/delete: register number when none is sent; TGL_INSERT/OPR_INSERT filled when
--     empty; the owning header is read FOR SHARE, so a line cannot slip into a document being posted, and
--     its posted flag and its date (transaction lock) decide;
--   header, after update (per statement): headers posted by the statement write their ledger rows, headers
--     unposted remove them (kartu_posting).

do $do$
declare
    f record;
begin
    for f in
        select *
        from (values ('bukti', 'bukti_detail', 'orvena_db3.no_register', 'orvena_db3.no_register', 'P', true, true),
                     ('bukti_mkl', 'bukti_detail_mkl', 'orvena_db3.ibukti_mkl', 'orvena_db3.no_register', 'M', true, true),
                     ('bukti4', 'bukti_detail4', 'orvena_db3.no_register', 'orvena_db3.no_register', 'G', true, true),
                     ('bukti2', 'bukti_detail2', 'orvena_db3.no_register4', 'orvena_db3.no_register4', 'J', true, false),
                     ('bukti_2017', 'bukti_detail_2017', 'orvena_db3.no_register', 'orvena_db3.no_register', 'A', false, true))
            as v(kepala, baris, seq_kepala, seq_baris, sumber, stempel_kepala, stempel_baris)
    loop
        execute format($f$
create or replace function orvena_db3.%1$I()
    returns trigger
    language plpgsql
as $b$
begin
    if tg_op = 'INSERT' then
        if new.ibukti is null then
            new.ibukti := nextval(%3$L::regclass);
        end if;
        new.ispost := coalesce(new.ispost, '0');
        %4$s
        perform orvena_db3.cek_kunci(new.tgl);
        return new;
    elsif tg_op = 'UPDATE' then
        if old.ispost = '1' and current_user <> 'velmar_ledger' then
            perform orvena_db3.tolak_posting(old.no_nota, old.ibukti);
        end if;
        if new.ibukti <> old.ibukti then
            raise exception using errcode = 'ZV005', message = 'Nomor register dokumen tidak bisa diubah !';
        end if;
        %5$s
        perform orvena_db3.cek_kunci(old.tgl);
        if new.tgl is distinct from old.tgl then
            perform orvena_db3.cek_kunci(new.tgl);
        end if;
        return new;
    else
        if old.ispost = '1' then
            perform orvena_db3.tolak_posting(old.no_nota, old.ibukti);
        end if;
        perform orvena_db3.cek_kunci(old.tgl);
        return old;
    end if;
end
$b$;
$f$, 'trg_' || f.kepala || '_jaga', f.kepala, f.seq_kepala,
            case when f.stempel_kepala
                then 'new.tgl_insert := localtimestamp(0); new.opr_insert := session_user;' else '' end,
            case when f.stempel_kepala
                then 'new.tgl_insert := old.tgl_insert; new.opr_insert := old.opr_insert;' else '' end);

        execute format($f$
create or replace function orvena_db3.%1$I()
    returns trigger
    language plpgsql
as $b$
declare
    v_ispost  varchar(1);
    v_tgl     timestamp;
    v_no_nota varchar(22);
    v_ibukti  integer;
begin
    if tg_op = 'INSERT' then
        if new.ibukti_detail is null then
            new.ibukti_detail := nextval(%3$L::regclass);
        end if;
        %4$s
    end if;
    foreach v_ibukti in array case tg_op
                                  when 'INSERT' then array[new.ibukti]
                                  when 'DELETE' then array[old.ibukti]
                                  else array[old.ibukti, nullif(new.ibukti, old.ibukti)] end loop
        continue when v_ibukti is null;
        select h.ispost, h.tgl, h.no_nota into v_ispost, v_tgl, v_no_nota
        from orvena_db3.%2$I h where h.ibukti = v_ibukti for share;
        -- A header already gone is one whose deletion cascades to its lines; it was checked itself.
        if found then
            if v_ispost = '1' then
                perform orvena_db3.tolak_posting(v_no_nota, v_ibukti);
            end if;
            perform orvena_db3.cek_kunci(v_tgl);
        end if;
    end loop;
    if tg_op = 'DELETE' then
        return old;
    end if;
    return new;
end
$b$;
$f$, 'trg_' || f.baris || '_jaga', f.kepala, f.seq_baris,
            case when f.stempel_baris
                then 'new.tgl_insert := coalesce(new.tgl_insert, localtimestamp(0));
        new.opr_insert := coalesce(nullif(new.opr_insert, ''''), session_user);' else '' end);

        execute format($f$
create or replace function orvena_db3.%1$I()
    returns trigger
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $b$
declare
    v_lama      integer[] := array(select l.ibukti from lama l where l.ispost = '1');
    v_baru      integer[] := array(select b.ibukti from baru b where b.ispost = '1');
    v_posting   integer[] := array(select unnest(v_baru) except select unnest(v_lama));
    v_unposting integer[] := array(select unnest(v_lama) except select unnest(v_baru));
begin
    if cardinality(v_unposting) > 0 then
        perform orvena_db3.kartu_posting(%2$L, v_unposting, -1);
    end if;
    if cardinality(v_posting) > 0 then
        perform orvena_db3.kartu_posting(%2$L, v_posting, 1);
    end if;
    return null;
end
$b$;
$f$, 'trg_' || f.kepala || '_posting', f.sumber);

        execute format('drop trigger if exists %I on orvena_db3.%I', f.kepala || '_jaga', f.kepala);
        execute format('create trigger %I before insert or update or delete on orvena_db3.%I '
                       'for each row execute function orvena_db3.%I()',
                       f.kepala || '_jaga', f.kepala, 'trg_' || f.kepala || '_jaga');
        execute format('drop trigger if exists %I on orvena_db3.%I', f.baris || '_jaga', f.baris);
        execute format('create trigger %I before insert or update or delete on orvena_db3.%I '
                       'for each row execute function orvena_db3.%I()',
                       f.baris || '_jaga', f.baris, 'trg_' || f.baris || '_jaga');
        execute format('drop trigger if exists %I on orvena_db3.%I', f.kepala || '_posting', f.kepala);
        execute format('create trigger %I after update on orvena_db3.%I '
                       'referencing old table as lama new table as baru '
                       'for each statement execute function orvena_db3.%I()',
                       f.kepala || '_posting', f.kepala, 'trg_' || f.kepala || '_posting');
    end loop;
end
$do$;
