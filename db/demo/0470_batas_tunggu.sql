-- The demo users wait for a lock and stay idle in a transaction no longer than every application login.
do $$
begin
    perform orvena_db3.batasi_tunggu(u) from unnest(array['admin', 'supervisor', 'operator']) u;
end
$$;
