-- The banner row of the main window and the release date of the update check ("Info Aplikasi dan Banner").
-- Only a user with the input right of that menu entry (or an administrator) changes it, whatever statement
-- the client sends; the row records who changed it and when, from the session.
create or replace function orvena_db3.fhak_input(p_component varchar)
    returns boolean
    language sql
    stable
    set search_path = pg_catalog
as $$
    select pg_catalog.pg_has_role(current_user, 'velmar_admin', 'MEMBER')
        or exists (select 1
                   from orvena_db3.vuser_menu b
                   join orvena_db3.menu_tipe_detail a on a.imenu = b.imenu
                   where b.vuser = current_user::text
                     and a.nama_component = p_component
                     and b.hak_input = '1')
$$;

create or replace function orvena_db3.trg_myinfo_hak()
    returns trigger
    language plpgsql
    set search_path = pg_catalog, pg_temp
as $$
begin
    if not orvena_db3.fhak_input('InfoGlobal1') then
        raise exception using
            errcode = '42501',
            message = 'Maaf, anda tidak berhak mengubah Info Aplikasi dan Banner !';
    end if;
    if tg_op = 'DELETE' then
        return old;
    end if;
    new.opr_insert := orvena_db3.fpengguna(new.opr_insert);
    new.tgl_insert := orvena_db3.fwaktu(new.tgl_insert);
    return new;
end
$$;

drop trigger if exists myinfo_hak on orvena_db3.myinfo;
create trigger myinfo_hak before insert or update or delete on orvena_db3.myinfo
    for each row execute function orvena_db3.trg_myinfo_hak();

grant execute on function orvena_db3.fhak_input(varchar) to velmar_operator;
