-- Guarantees of the stock truth that rest on the tables themselves.
set client_min_messages = warning;

-- The ledger, its summaries and the work-order realisation hold numbers only: NaN and the infinities would
-- make every total they enter NaN or infinite for good. Documents refuse them line by line (their own
-- message, routines/22_batas.sql); these constraints keep anything else from writing them. Rows already
-- holding such a value leave their constraint unvalidated (a notice says so) rather than stop the install.
do $do$
declare
    c record;
    v_nama text;
begin
    for c in
        select t.relname, a.attname
        from pg_catalog.pg_attribute a
        join pg_catalog.pg_class t on t.oid = a.attrelid
        join pg_catalog.pg_namespace n on n.oid = t.relnamespace
        where n.nspname = 'orvena_db3'
          and t.relname in ('kartu_stok', 'stok_kunci', 'stok_bulan', 'stok_batch', 'stok_jetdyeing',
                            'stok_jetdyeing_gerak', 'realisasi_po')
          and a.atttypid = 'numeric'::regtype and a.attnum > 0 and not a.attisdropped
        order by 1, 2
    loop
        v_nama := left(c.relname || '_' || c.attname || '_angka', 63);
        if not exists (select 1 from pg_catalog.pg_constraint where conname = v_nama) then
            execute format('alter table orvena_db3.%I add constraint %I check (%I is null or (%I <> ''NaN'' '
                           'and %I <> ''Infinity'' and %I <> ''-Infinity'')) not valid',
                           c.relname, v_nama, c.attname, c.attname, c.attname, c.attname);
            begin
                execute format('alter table orvena_db3.%I validate constraint %I', c.relname, v_nama);
            exception when check_violation then
                raise notice '%.% holds values that are not numbers; constraint % left unvalidated',
                    c.relname, c.attname, v_nama;
            end;
        end if;
    end loop;
end
$do$;

-- Advisory locks: the document writes wait on keys that the database's own routines take (the lock date,
-- the work orders, the recipes and stock rows of warehouse issues). A login that could take those keys
-- itself could hold every document write back, so only the owner roles whose routines take them may.
do $do$
declare
    f regprocedure;
begin
    for f in
        select p.oid::regprocedure
        from pg_catalog.pg_proc p
        where p.pronamespace = 'pg_catalog'::regnamespace and p.proname like 'pg\_%advisory\_%'
    loop
        execute format('revoke execute on function %s from public', f);
        execute format('grant execute on function %s to velmar_ledger', f);
    end loop;
end
$do$;
