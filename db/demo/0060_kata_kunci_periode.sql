-- The demo department's period-control pass phrase: "rahsia".
insert into orvena_kunci.kata_kunci (garam, hash, opr_update, tgl_update)
select g, encode(sha256(convert_to(g || 'rahsia', 'UTF8')), 'hex'), 'admin', localtimestamp(0)
from (select md5(random()::text || clock_timestamp()::text) as g) s
on conflict (id) do nothing;
