-- The schemas of the department's database, the one-row table `dual` that queries written for it select
-- from, and the group role that every application user is granted.
create schema if not exists orvena_db1;
create schema if not exists orvena_db2;
create schema if not exists orvena_db3;
create schema if not exists orvena_db4;
create schema if not exists krdl02;
create schema if not exists krdl99;
create schema if not exists rekena;

create or replace view public.dual as select 'X'::varchar(1) as dummy;

do $$
begin
    if not exists (select 1 from pg_roles where rolname = 'velmar_operator') then
        create role velmar_operator nologin;
    end if;
end
$$;

grant usage on schema public, orvena_db1, orvena_db2, orvena_db3, orvena_db4, krdl02, krdl99, rekena
    to velmar_operator;
grant select on public.dual to velmar_operator;
