-- The period-control pass phrase that the year-start run and the change of the lock date ask for. Only its
-- salted hash is kept, in a schema of its own that no application role can read; the routines of
-- routines/85_periode_admin.sql compare and change it as the owner role velmar_kunci.
set client_min_messages = warning;

do $$
begin
    if not exists (select 1 from pg_roles where rolname = 'velmar_kunci') then
        create role velmar_kunci nologin;
    end if;
end
$$;
alter role velmar_kunci nologin nosuperuser nocreatedb nocreaterole noreplication nobypassrls;

create schema if not exists orvena_kunci;
revoke all on schema orvena_kunci from public;

create table if not exists orvena_kunci.kata_kunci (
    garam      varchar(32) not null,
    hash       varchar(64) not null,
    opr_update varchar(30),
    tgl_update timestamp(0),
    id         smallint primary key default 1 check (id = 1)
);
revoke all on orvena_kunci.kata_kunci from public;
grant usage on schema orvena_kunci to velmar_kunci;
grant select, insert, update on orvena_kunci.kata_kunci to velmar_kunci;
