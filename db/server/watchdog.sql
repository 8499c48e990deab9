-- The server's watchdog: no application login keeps the others waiting for long, whatever it sends.
-- Installed by scripts/db-install into the database where pg_cron runs its jobs (cron.database_name,
-- `postgres`), once per server; it watches the sessions of every database of the server. Every minute
-- pg_cron starts zorovere.jaga, which looks every 2 seconds for a session of an application login (a
-- member of velmar_operator that is not a superuser) that
--   * has sat idle inside an open transaction for longer than the limit, or
--   * is a clerk's (not a supervisor's: period work such as a year start may rightly run long) and holds
--     something another session waits for, and has held its transaction (or, outside one, its
--     session-level lock) for longer than the limit,
-- and ends it (pg_terminate_backend): its transaction rolls back and what it held is free. The limits are
-- in zorovere.batas (one minute); each ending is noted in zorovere.jaga_catatan. A login's own settings
-- (idle_in_transaction_session_timeout, lock_timeout) cannot switch this off: it runs as the superuser, in
-- a background worker of the server.
create extension if not exists pg_cron;
create schema if not exists zorovere;
revoke all on schema zorovere from public;

create table if not exists zorovere.batas (
    satu boolean primary key default true check (satu),
    tahan interval not null default '1 minute',      -- holding what others wait for
    diam interval not null default '1 minute'        -- idle inside an open transaction
);
insert into zorovere.batas default values on conflict do nothing;

create table if not exists zorovere.jaga_catatan (
    waktu timestamptz not null default clock_timestamp(),
    pid integer not null,
    usename name,
    datname name,
    alasan text not null,
    mulai timestamptz,
    query text
);

-- Ends the sessions that hold others back now; the number ended.
create or replace function zorovere.jaga_sekali() returns integer
language plpgsql
set search_path = pg_catalog, pg_temp
as $$
declare
    b zorovere.batas;
    r record;
    n integer := 0;
begin
    select * into b from zorovere.batas;
    for r in
        with klerk as (
            select a.pid, a.usename, a.datname, a.state, a.state_change, a.xact_start, a.query,
                   not coalesce(pg_has_role(a.usesysid, s.oid, 'MEMBER'), false) as klerk
            from pg_stat_activity a
            join pg_roles l on l.oid = a.usesysid and not l.rolsuper
            join pg_roles o on o.rolname = 'velmar_operator'
            left join pg_roles s on s.rolname = 'velmar_supervisor'
            where a.backend_type = 'client backend' and a.pid <> pg_backend_pid()
              and pg_has_role(a.usesysid, o.oid, 'MEMBER')),
        penunggu as (
            select unnest(pg_blocking_pids(w.pid)) as pid
            from pg_stat_activity w
            where w.wait_event_type = 'Lock' and w.backend_type = 'client backend')
        select k.pid, k.usename, k.datname, k.xact_start, k.state_change, k.query, case when k.state like 'idle in transaction%' and k.state_change < now() - b.diam
                         then 'diam dalam transaksi' else 'menahan sesi lain' end as alasan
        from klerk k
        where (k.state like 'idle in transaction%' and k.state_change < now() - b.diam)
           or (k.klerk and k.pid in (select pid from penunggu)
               and coalesce(k.xact_start, k.state_change) < now() - b.tahan)
    loop
        if pg_terminate_backend(r.pid) then
            insert into zorovere.jaga_catatan (pid, usename, datname, alasan, mulai, query)
            values (r.pid, r.usename, r.datname, r.alasan, coalesce(r.xact_start, r.state_change), left(r.query, 1000));
            n := n + 1;
        end if;
    end loop;
    return n;
end
$$;

-- Watches for `detik` seconds, every 2 seconds (a pg_cron job a minute keeps it going without a gap).
-- (No SET clause: a procedure with one cannot commit; every name is qualified instead.)
create or replace procedure zorovere.jaga(detik integer default 58)
language plpgsql
as $$
declare
    sampai timestamptz := pg_catalog.clock_timestamp() + pg_catalog.make_interval(secs => detik);
begin
    loop
        perform zorovere.jaga_sekali();
        commit;
        exit when pg_catalog.clock_timestamp() >= sampai;
        perform pg_catalog.pg_sleep(2);
    end loop;
end
$$;

revoke all on function zorovere.jaga_sekali() from public;
revoke all on procedure zorovere.jaga(integer) from public;

select cron.unschedule(jobid) from cron.job where jobname = 'zorovere-jaga';
select cron.schedule('zorovere-jaga', '* * * * *', 'call zorovere.jaga(58)');
