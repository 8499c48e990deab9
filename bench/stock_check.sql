-- No stock place goes below zero: for every place of the stages 10, 21, 22, 30 and the partner (40), per
-- item, colour and batch, the balance after every moment at which it moved (all movements of that moment
-- taken together), kilograms and pieces. Prints one line per place: how many moments left a negative
-- balance (must be 0) and the lowest balances seen.
with saldo as (
    select k.kd_sub_lokasi, k.kd_item, k.kd_warna, k.no_batch, k.tgl,
           sum(sum(k.qty_in - k.qty_out)) over w as kg,
           sum(sum(k.qty_in2 - k.qty_out2)) over w as pcs
    from orvena_db3.gd_stok k
    where k.kd_lokasi in ('10', '21', '22', '30', '40')
    group by k.kd_sub_lokasi, k.kd_item, k.kd_warna, k.no_batch, k.tgl
    window w as (partition by k.kd_sub_lokasi, k.kd_item, k.kd_warna, k.no_batch order by k.tgl))
select kd_sub_lokasi as place,
       count(*) filter (where kg < 0 or pcs < 0) as negative_moments,
       min(kg) as lowest_kg, min(pcs) as lowest_pcs,
       count(distinct (kd_item, kd_warna, no_batch)) as keys
from saldo
group by kd_sub_lokasi
order by kd_sub_lokasi;
