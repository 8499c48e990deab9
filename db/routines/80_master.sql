-- Master data filled by the database: a partner's code from orvena_db3.kd_rekanan when the client sends
-- none, and its registration time, set once when it is stored.
create or replace function orvena_db3.trg_rekanan()
    returns trigger
    language plpgsql
as $$
begin
    if tg_op = 'INSERT' then
        new.kd_rekanan := coalesce(new.kd_rekanan, nextval('orvena_db3.kd_rekanan'));
        new.tgl_insert := localtimestamp(0);
    else
        new.tgl_insert := old.tgl_insert;
    end if;
    return new;
end
$$;

drop trigger if exists rekanan_stempel on orvena_db3.rekanan;
create trigger rekanan_stempel before insert or update on orvena_db3.rekanan
    for each row execute function orvena_db3.trg_rekanan();
