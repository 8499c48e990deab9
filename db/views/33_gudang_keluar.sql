-- Browse views of the warehouse issues and of the dyeing orders. The dyeing orders and the cone-winding
-- issues share the code 687; the header's ORDER_CELUP tells them apart (0110_gudang_keluar.sql): the order
-- screen lists only orders, the issue screens never list them.
drop view if exists orvena_db3.vvalidasikeluarbbfrm4 cascade;
create view orvena_db3.vvalidasikeluarbbfrm4 as
select v.*
from orvena_db3.vvalidasikeluarmitrafrm4 v
where not exists (select 1 from orvena_db3.bukti4 h where h.ibukti = v.ibukti and h.order_celup);

drop view if exists orvena_db3.vpengeluaranpcsfrm4 cascade;
create view orvena_db3.vpengeluaranpcsfrm4 as select * from orvena_db3.vvalidasikeluarbbfrm4;

drop view if exists orvena_db3.vordercelupfrm cascade;
create view orvena_db3.vordercelupfrm as
select v.*
from orvena_db3.vvalidasikeluarmitrafrm4 v
where exists (select 1 from orvena_db3.bukti4 h where h.ibukti = v.ibukti and h.order_celup);

grant select on orvena_db3.vvalidasikeluarbbfrm4, orvena_db3.vpengeluaranpcsfrm4, orvena_db3.vordercelupfrm
    to velmar_operator;
