-- Demo databases made before: the pending unpost request named the first dyeing result, whose yarn went on
-- to drying, so its release was refused. A request keeps what was filed, so it is filed again for the latest
-- dyeing correction, which a supervisor can release.
with lama as (
    delete from orvena_db3.permintaan_unpost
    where status = 'BARU' and alasan = 'Salah input warna, mohon di-unpost'
    returning opr_insert)
insert into orvena_db3.permintaan_unpost (no_nota, alasan, opr_insert, jenis)
select max(b.no_nota), 'Salah input jumlah koreksi, mohon di-unpost', 'operator', 'CELUP'
from orvena_db3.bukti b
where b.kd_transaksi = '804' and b.ispost = '1' and exists (select 1 from lama)
having max(b.no_nota) is not null;
