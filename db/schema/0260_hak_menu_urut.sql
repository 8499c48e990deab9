-- A user's rights row follows its menu type's item when the item is renumbered: rebuilding a type's items in
-- the order of the main menu gives them new identifiers, and the users' own rights stay with them.
set client_min_messages = warning;

do $$
declare
    v_nama name;
begin
    select c.conname into v_nama
    from pg_catalog.pg_constraint c
    where c.conrelid = 'orvena_db3.vuser_menu'::regclass and c.contype = 'f'
      and c.confrelid = 'orvena_db3.menu_tipe_detail'::regclass;
    if v_nama is not null then
        execute format('alter table orvena_db3.vuser_menu drop constraint %I', v_nama);
    end if;
end
$$;
alter table orvena_db3.vuser_menu add constraint vuser_menu_imenu_fkey foreign key (imenu)
    references orvena_db3.menu_tipe_detail (imenu) on update cascade on delete cascade;
