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
-- Rights edited on a user's rows are the user's own and stay until the user's type changes. The triggers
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
    insert into orvena_db3.vuser_menu (vuser, imenu, hak_browse, hak_input, hak_export, hak_design)
    select new.vuser, d.imenu, d.hak_browse, d.hak_input, d.hak_export, d.hak_design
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
        if new.tipe is not distinct from old.tipe and new.imenu = old.imenu then
            return null;
        end if;
        delete from orvena_db3.vuser_menu where imenu = old.imenu;
    end if;
    insert into orvena_db3.vuser_menu (vuser, imenu, hak_browse, hak_input, hak_export, hak_design)
    select u.vuser, new.imenu, new.hak_browse, new.hak_input, new.hak_export, new.hak_design
    from orvena_db3.vuser u
    where u.tipe = new.tipe
    on conflict (vuser, imenu) do nothing;
    return null;
end
$$;

drop trigger if exists menu_tipe_detail_hak on orvena_db3.menu_tipe_detail;
create trigger menu_tipe_detail_hak after insert or update on orvena_db3.menu_tipe_detail
    for each row execute function orvena_db3.trg_menu_tipe_detail_hak();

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
end
$$;
