-- How current a report server's data is, read by every session: the time on the central server up to which
-- the standby has replayed everything, never the standby's own clock. While the standby streams and has
-- replayed all the central server reported as written at its last message, that message's time (the
-- central server's clock; it sends one at least every half minute while idle); otherwise the commit time
-- of the last transaction it replayed. `tertinggal` is how long ago that was. On the central server itself:
-- standby false and no time. The receiver's positions are readable by pg_read_all_stats only, so the
-- function runs as a role of its own that holds just that.
do $$
begin
    if not exists (select 1 from pg_catalog.pg_roles where rolname = 'velmar_pantau') then
        create role velmar_pantau nologin;
    end if;
end
$$;
grant pg_read_all_stats to velmar_pantau;
grant usage on schema orvena_db3 to velmar_pantau;

create or replace function orvena_db3.data_sd(out standby boolean, out data_sd timestamptz, out tertinggal interval)
    language sql
    stable
    security definer
    set search_path = pg_catalog, pg_temp
as $$
    select s.standby, s.t, case when s.t is not null then pg_catalog.clock_timestamp() - s.t end
    from (select pg_catalog.pg_is_in_recovery() as standby,
                 case when not pg_catalog.pg_is_in_recovery() then null
                      when r.status = 'streaming' and r.latest_end_lsn is not null
                           and pg_catalog.pg_last_wal_replay_lsn() >= r.latest_end_lsn
                      then greatest(r.last_msg_send_time, pg_catalog.pg_last_xact_replay_timestamp())
                      else pg_catalog.pg_last_xact_replay_timestamp() end as t
          from (select 1) one
          left join pg_catalog.pg_stat_wal_receiver r on true) s
$$;
alter function orvena_db3.data_sd() owner to velmar_pantau;
revoke all on function orvena_db3.data_sd() from public;
grant execute on function orvena_db3.data_sd() to velmar_operator;
