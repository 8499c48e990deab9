-- Rights: identifiers of the rights rows, the users' rights rows kept in step with their menu types, and the
-- creation of a user's database account.

-- A menu type's item and a user's rights row take their identifier from no_register when the client sends
-- none.
create or replace function orvena_db3.trg_menu_tipe_detail_imenu()
    returns trigger
    language plpgsql
as $$
begin
    new.imenu := coalesce(new.imenu, nextval('orvena_db3.no_register'));
    return new;
end
$$;

drop trigger if exists menu_tipe_detail_imenu on orvena_db3.menu_tipe_detail;
create trigger menu_tipe_detail_imenu before insert on orvena_db3.menu_tipe_detail
    for each row execute function orvena_db3.trg_menu_tipe_detail_imenu();

create or replace function orvena_db3.trg_vuser_menu_id()
    returns trigger
    language plpgsql
as $$
begin
    new.ivuser_menu := coalesce(new.ivuser_menu, nextval('orvena_db3.no_register'));
    return new;
end
$$;

drop trigger if exists vuser_menu_id on orvena_db3.vuser_menu;
create trigger vuser_menu_id before insert on orvena_db3.vuser_menu
    for each row execute function orvena_db3.trg_vuser_menu_id();

-- Every user holds one rights row per item of the user's menu type, starting with the type's rights:
-- a new user gets the rows of the type; a user whose type changes gets the rows of the new type (the old
-- ones go); an item added to a type is added to its users; an item removed goes with its rows (cascade).
-- Rights edited on a user's rows are the user's own and stay until the user's type changes. The fifth right,
-- "Tampil" (a hidden menu entry is shown and opened), goes the same way. The triggers
-- run with the rights of the administrator who changes the user or the type.
create or replace function orvena_db3.trg_vuser_hak()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    if tg_op = 'UPDATE' then
        if new.tipe is not distinct from old.tipe then
            return null;
        end if;
        delete from orvena_db3.vuser_menu where vuser = new.vuser;
    end if;
    insert into orvena_db3.vuser_menu (vuser, imenu, hak_browse, hak_input, hak_export, hak_design, hak_tampil)
    select new.vuser, d.imenu, d.hak_browse, d.hak_input, d.hak_export, d.hak_design, d.hak_tampil
    from orvena_db3.menu_tipe_detail d
    where d.tipe = new.tipe
    order by d.imenu;
    return null;
end
$$;

drop trigger if exists vuser_hak on orvena_db3.vuser;
create trigger vuser_hak after insert or update on orvena_db3.vuser
    for each row execute function orvena_db3.trg_vuser_hak();

create or replace function orvena_db3.trg_menu_tipe_detail_hak()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    if tg_op = 'UPDATE' then
        if new.tipe is not distinct from old.tipe then
            -- A renumbered item keeps its users' rows (they follow the identifier). A right taken from the
            -- type is taken from its users too; a right given to the type gives its users nothing (their
            -- own narrowed rights stay).
            update orvena_db3.vuser_menu u
            set hak_browse = case when old.hak_browse = '1' and new.hak_browse is distinct from '1'
                                  then new.hak_browse else u.hak_browse end,
                hak_input = case when old.hak_input = '1' and new.hak_input is distinct from '1'
                                 then new.hak_input else u.hak_input end,
                hak_export = case when old.hak_export = '1' and new.hak_export is distinct from '1'
                                  then new.hak_export else u.hak_export end,
                hak_design = case when old.hak_design = '1' and new.hak_design is distinct from '1'
                                  then new.hak_design else u.hak_design end,
                hak_tampil = case when old.hak_tampil = '1' and new.hak_tampil is distinct from '1'
                                  then new.hak_tampil else u.hak_tampil end
            where u.imenu = new.imenu
              and ((old.hak_browse = '1' and new.hak_browse is distinct from '1')
                   or (old.hak_input = '1' and new.hak_input is distinct from '1')
                   or (old.hak_export = '1' and new.hak_export is distinct from '1')
                   or (old.hak_design = '1' and new.hak_design is distinct from '1')
                   or (old.hak_tampil = '1' and new.hak_tampil is distinct from '1'));
            return null;
        end if;
        delete from orvena_db3.vuser_menu where imenu in (old.imenu, new.imenu);
    end if;
    insert into orvena_db3.vuser_menu (vuser, imenu, hak_browse, hak_input, hak_export, hak_design, hak_tampil)
    select u.vuser, new.imenu, new.hak_browse, new.hak_input, new.hak_export, new.hak_design, new.hak_tampil
    from orvena_db3.vuser u
    where u.tipe = new.tipe
    on conflict (vuser, imenu) do nothing;
    return null;
end
$$;

drop trigger if exists menu_tipe_detail_hak on orvena_db3.menu_tipe_detail;
create trigger menu_tipe_detail_hak after insert or update on orvena_db3.menu_tipe_detail
    for each row execute function orvena_db3.trg_menu_tipe_detail_hak();

-- Rebuilds the items of menu type p_tipe from the main window's menu ("&Buat Menu"): p_menu lists every menu
-- item in menu order as {"c": component name, "n": caption without hotkey marker, "l": group index}.
-- The type gets one row per item, in that order (new identifiers), with the four rights "1" (its "Tampil"
-- stays as it was, off for a new item); its items that
-- the menu no longer has go, and so do their users' rows. The users of the type keep their own rights on
-- the items they had; an item new to the type comes to them with no right at all. So rebuilding a type
-- never widens a user's rights. One statement: all of it or nothing.
create or replace function orvena_db3.buat_menu_tipe(p_tipe varchar, p_menu jsonb)
    returns void
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
declare
    r       record;
    v_imenu integer;
    v_baru  integer;
begin
    perform 1 from orvena_db3.menu_tipe t where t.tipe = p_tipe for update;
    if not found then
        raise exception using errcode = 'ZV012', message = 'Tipe menu ' || coalesce(p_tipe, '') || ' tidak ada !';
    end if;
    if p_menu is null or pg_catalog.jsonb_typeof(p_menu) <> 'array' or pg_catalog.jsonb_array_length(p_menu) = 0
       or exists (select 1 from pg_catalog.jsonb_array_elements(p_menu) e
                  where coalesce(e ->> 'c', '') = '' or pg_catalog.jsonb_typeof(e -> 'l') <> 'number') then
        raise exception using errcode = 'ZV012', message = 'Daftar menu untuk tipe ' || p_tipe || ' tidak lengkap !';
    end if;
    -- Items the menu no longer has, and second rows of one item, go with their users' rows.
    delete from orvena_db3.menu_tipe_detail d
    where d.tipe = p_tipe
      and (d.nama_component is null
           or not exists (select 1 from pg_catalog.jsonb_array_elements(p_menu) e
                          where e ->> 'c' = d.nama_component)
           or exists (select 1 from orvena_db3.menu_tipe_detail e
                      where e.tipe = d.tipe and e.nama_component = d.nama_component and e.imenu < d.imenu));
    for r in select x.e ->> 'c' as c, x.e ->> 'n' as n, (x.e ->> 'l')::integer as l
             from pg_catalog.jsonb_array_elements(p_menu) with ordinality as x(e, i)
             order by x.i
    loop
        v_baru := pg_catalog.nextval('orvena_db3.no_register');
        select d.imenu into v_imenu
        from orvena_db3.menu_tipe_detail d
        where d.tipe = p_tipe and d.nama_component = r.c and d.imenu < v_baru;
        if found then
            update orvena_db3.menu_tipe_detail
            set imenu = v_baru, nama_menu = r.n, lvl = r.l,
                hak_browse = '1', hak_input = '1', hak_export = '1', hak_design = '1'
            where imenu = v_imenu;
        else
            insert into orvena_db3.menu_tipe_detail (imenu, tipe, nama_component, nama_menu, lvl, hak_browse,
                                                     hak_input, hak_export, hak_design)
            values (v_baru, p_tipe, r.c, r.n, r.l, '1', '1', '1', '1');
            update orvena_db3.vuser_menu
            set hak_browse = '0', hak_input = '0', hak_export = '0', hak_design = '0', hak_tampil = '0'
            where imenu = v_baru;
        end if;
    end loop;
end
$$;

-- The bounds of an application login's waits: a lock is waited for at most 10 seconds (the statement then
-- fails with SQLSTATE 55P03, which the program tells the user in Indonesian), and a session idle inside an
-- open transaction for a minute is ended by the server, so that no clerk's open transaction holds the
-- others' documents back for long. Settings of the login itself: a login does not inherit them from its
-- group roles. 0470_batas_tunggu.sql gave them to the logins that were there.
create or replace function orvena_db3.batasi_tunggu(p_login varchar)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    execute format('alter role %I set lock_timeout = %L', p_login, '10s');
    execute format('alter role %I set idle_in_transaction_session_timeout = %L', p_login, '1min');
end
$$;

-- Creates the database account of application user p_vuser with the user name as its first password and
-- grants it velmar_operator ("Buat User"). Only administrators may call it. The name must be a plain
-- lower-case identifier (letters, digits, underscore, starting with a letter, at most 30 characters), as
-- the logon and the user table spell it; anything else, quotes and semicolons included, is refused before
-- a statement is built, and the statements quote the name and the password besides. Words the database
-- reserves (user, all, current_user, ...) and the names it gives a meaning of its own (public, none, pg_...)
-- are refused too: such an account could not be named in a statement without quotes. The function runs as
-- velmar_akun, which may create roles and nothing else.
create or replace function orvena_db3.buat_user(p_vuser varchar)
    returns void
    language plpgsql
    security definer
    set search_path = pg_catalog, pg_temp
as $$
begin
    if not pg_catalog.pg_has_role(session_user, 'velmar_admin', 'MEMBER') then
        raise exception using errcode = '42501', message = 'Maaf, hanya administrator yang bisa membuat user !';
    end if;
    if p_vuser is null or p_vuser !~ '^[a-z][a-z0-9_]{0,29}$' then
        raise exception using
            errcode = 'ZV010',
            message = 'Nama user tidak sah: hanya huruf kecil, angka dan garis bawah, diawali huruf, '
                      || 'paling banyak 30 karakter !';
    end if;
    if p_vuser in ('public', 'none', 'current_role', 'current_user', 'session_user', 'user')
       or p_vuser like 'pg\_%'
       or exists (select 1 from pg_catalog.pg_get_keywords() k where k.word = p_vuser and k.catcode <> 'U') then
        raise exception using
            errcode = 'ZV010',
            message = 'Nama user "' || p_vuser || '" adalah kata khusus database, pilih nama lain !';
    end if;
    if exists (select 1 from pg_catalog.pg_roles where rolname = p_vuser) then
        raise exception using errcode = 'ZV011', message = 'User ' || p_vuser || ' sudah ada !';
    end if;
    execute format('create role %I login password %L', p_vuser, p_vuser);
    execute format('grant velmar_operator to %I', p_vuser);
    perform orvena_db3.batasi_tunggu(p_vuser);
end
$$;
