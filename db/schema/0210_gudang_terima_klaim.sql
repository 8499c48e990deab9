-- The claims of the fetching warehouse receipts (bukti4_ambil) are written by the fetch alone, which runs as
-- their owner role velmar_terima; application users read them and no longer write them, so a claim moves
-- only with the lines it stands for.
set client_min_messages = warning;

do $$
begin
    if not exists (select 1 from pg_roles where rolname = 'velmar_terima') then
        create role velmar_terima nologin;
    end if;
end
$$;
alter role velmar_terima nologin nosuperuser nocreatedb nocreaterole noreplication nobypassrls;

revoke insert, update, delete, truncate on orvena_db3.bukti4_ambil
    from public, velmar_operator, velmar_supervisor, velmar_admin;
grant usage on schema orvena_db3, orvena_db4 to velmar_terima;
