-- No session of an application user may hold the others back for long: every login of the application
-- (a member of velmar_operator) waits for a lock at most 10 seconds, and a session that stays idle inside
-- an open transaction for a minute is ended by the server, which frees whatever it held. Settings of a
-- login (not of its group roles, which a login does not inherit settings from); accounts made later get
-- them from buat_user (routines/60_hak.sql, orvena_db3.batasi_tunggu).
do $$
declare
    r record;
begin
    for r in select l.rolname
             from pg_catalog.pg_roles l
             where l.rolcanlogin and not l.rolsuper
               and pg_catalog.pg_has_role(l.oid, 'velmar_operator', 'MEMBER')
             order by 1
    loop
        execute format('alter role %I set lock_timeout = %L', r.rolname, '10s');
        execute format('alter role %I set idle_in_transaction_session_timeout = %L', r.rolname, '1min');
    end loop;
end
$$;
