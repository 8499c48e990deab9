-- The ledger's share of the grey yarn in process per softcone item (figure G of stok_produksi, kept by the
-- ledger's trigger from now on, routines/37_stok_produksi.sql), taken from the ledger as it stands: the
-- winding 791 takes grey yarn, the grey-yarn corrections of 10-10000 give it (the "_IN" kinds) or take it
-- (the "_OUT" kinds), the older kinds read reversed.
with g as (
    select coalesce(x.kd_item, '') as kd_item, x.tgl::date as tgl,
           case when x.kd_transaksi = '791' and x.jns_lokasi = 'LOKASI' then -(x.qty_in - x.qty_out)
                when x.jns_koreksi in ('KOREKSI1', 'RETUR GD WARNA') then -(x.qty_in - x.qty_out)
                when x.jns_koreksi in ('KOREKSI1_OUT', 'RETUR_GD_WARNA_OUT') then -x.qty_out
                else x.qty_in end as kg,
           case when x.kd_transaksi = '791' and x.jns_lokasi = 'LOKASI' then -(x.qty_in2 - x.qty_out2)
                when x.jns_koreksi in ('KOREKSI1', 'RETUR GD WARNA') then -(x.qty_in2 - x.qty_out2)
                when x.jns_koreksi in ('KOREKSI1_OUT', 'RETUR_GD_WARNA_OUT') then -x.qty_out2
                else x.qty_in2 end as pcs
    from orvena_db3.kartu_stok x
    where x.sumber <> 'J' and x.kd_lokasi = '10'
      and ((x.kd_transaksi = '791' and x.jns_lokasi = 'LOKASI')
           or (x.kd_transaksi = '799' and x.jns_lokasi = 'PROSES'
               and x.jns_koreksi in ('KOREKSI1', 'RETUR GD WARNA', 'KOREKSI1_OUT', 'RETUR_GD_WARNA_OUT',
                                     'KOREKSI1_IN', 'RETUR_GD_WARNA_IN'))))
insert into orvena_db3.stok_produksi_hari (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, tgl, kg, pcs)
select 'G', '10-10000', g.kd_item, '', '', g.tgl, sum(g.kg), sum(g.pcs)
from g
group by g.kd_item, g.tgl
on conflict do nothing;

insert into orvena_db3.stok_produksi (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, kg, pcs)
select h.jenis, h.kd_sub_lokasi, h.kd_item, h.kd_warna, h.no_batch, sum(h.kg), sum(h.pcs)
from orvena_db3.stok_produksi_hari h
where h.jenis = 'G'
group by 1, 2, 3, 4, 5
on conflict do nothing;
