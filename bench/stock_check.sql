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

-- Nor does the grey yarn in process (the 791 list's balance) of any softcone item: the issue notes of its
-- grey-yarn codes add, the 791 at the stock place takes away, the grey-yarn corrections and returns of 799
-- count as that list counts them; the balance after every moment, kilograms.
with bon as (
    select c.kd_item1 as kd_item, n.tgl, n.qty as kg
    from krdl02.vvbon_barang_nbb n
    join orvena_db3.vkonversi_item_pgd c
      on n.kd_barang in (c.kd_item2, c.kd_item3, c.kd_item4, c.kd_item5, c.kd_item6, c.kd_item7, c.kd_item8,
                         c.kd_item9, c.kd_item10, c.kd_item11, c.kd_item12, c.kd_item13, c.kd_item14)
    where n.id_bag = 'H' and n.id_sub_bag = 'A'),
gerak as (
    select kd_item, tgl, kg from bon
    union all
    select k.kd_item, k.tgl,
           case when k.kd_transaksi = '791' then k.qty_out - k.qty_in
                when k.jns_koreksi in ('KOREKSI1', 'RETUR GD WARNA') then k.qty_out - k.qty_in
                when k.jns_koreksi in ('KOREKSI1_IN', 'RETUR_GD_WARNA_IN') then k.qty_in
                else -k.qty_out end
    from orvena_db3.gd_stok k
    where k.kd_lokasi = '10'
      and ((k.kd_transaksi = '791' and k.jns_lokasi = 'LOKASI')
           or (k.kd_transaksi = '799' and k.jns_koreksi in ('KOREKSI1', 'RETUR GD WARNA', 'KOREKSI1_IN',
                                                             'RETUR_GD_WARNA_IN', 'KOREKSI1_OUT',
                                                             'RETUR_GD_WARNA_OUT')))),
saldo as (
    select kd_item, tgl, sum(sum(kg)) over (partition by kd_item order by tgl) as kg
    from gerak group by kd_item, tgl)
select 'grey yarn in process' as balance, count(*) filter (where kg < 0) as negative_moments, min(kg) as lowest_kg,
       (select count(*) from bon) as issue_notes, count(distinct kd_item) as items
from saldo;
