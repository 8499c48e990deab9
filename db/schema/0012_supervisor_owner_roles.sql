-- Group roles of period control and the owners of the routines that run with their owner's rights.
--   velmar_supervisor  supervisors: the lock date, unposting, releasing unpost requests, the year balances
--                      and the purchasing forms' date tolerances; administrators are supervisors too, and
--                      may make other users supervisors ("grant velmar_supervisor to NAME");
--   velmar_ledger      (0003) owns posting, unposting and the work-order realisation;
--   velmar_nomor       owns the document numbering;
--   velmar_laporan     owns the report-session routines and the report fills;
--   velmar_akun        owns the account function; may create roles (and nothing else).
-- None of them is a superuser or can log in; views/99_grants.sql gives each what its routines need.
set client_min_messages = warning;

do $$
declare
    r text;
begin
    foreach r in array array['velmar_supervisor', 'velmar_nomor', 'velmar_laporan', 'velmar_akun'] loop
        if not exists (select 1 from pg_roles where rolname = r) then
            execute format('create role %I nologin', r);
        end if;
    end loop;
end
$$;

alter role velmar_ledger nologin nosuperuser nocreatedb nocreaterole noreplication nobypassrls;
alter role velmar_nomor nologin nosuperuser nocreatedb nocreaterole noreplication nobypassrls;
alter role velmar_laporan nologin nosuperuser nocreatedb nocreaterole noreplication nobypassrls;
alter role velmar_akun nologin nosuperuser nocreatedb createrole noreplication nobypassrls;
alter role velmar_supervisor nologin nosuperuser nocreatedb nocreaterole noreplication nobypassrls;

grant velmar_operator to velmar_supervisor;
grant velmar_supervisor to velmar_admin with admin option;

-- The report sessions tell ended sessions from running ones by their start time, which the statistics
-- show to other roles only with this predefined role.
grant pg_read_all_stats to velmar_laporan;
