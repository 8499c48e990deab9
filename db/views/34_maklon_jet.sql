-- Jet dyeing: the work-in-process rows of the calling session, the ready-made lists of 812 and 814 over
-- the open balances, and the rights on the balances and the work table.

drop view if exists orvena_db3.wip_jetdyeing cascade;
create view orvena_db3.wip_jetdyeing as
select w.kd_konstruksi, w.nama_konstruksi, w.qty_awl, w.qty_awl2, w.qty1, w.qty2, w.qty3, w.qty4, w.qty5, w.qty6,
       w.qty7, w.qty8, w.qty9, w.qty10, w.qty11, w.qty12, w.qty13, w.qty14, w.qty15, w.qty_akhir, w.qty_akhir2,
       w.rasio2, w.satuan
from orvena_db3.wip_jetdyeing_isi w
where w.sesi = (select orvena_db3.fsesi_aktif());

-- The dyed-results balance per construction, colour and order (812 list) and the order balance per
-- construction and order (814 list), as of now; balances of 0 are left out. Read from the open balances
-- (fsaldo_jetdyeing), not by summing every movement since the first document.
drop view if exists orvena_db3.vlook_keluar_jetdyeing cascade;
create view orvena_db3.vlook_keluar_jetdyeing as
select s.kd_konstruksi, s.nama_konstruksi, s.sub_kelompok, s.rasio, s.satuan, s.kd_warna, c.warna, s.qty,
       s.no_order
from orvena_db3.fsaldo_jetdyeing('811') s
left join orvena_db3.warna_baru c on c.kd_warna = s.kd_warna;

drop view if exists orvena_db3.vlook_koreksi_keluar_jd cascade;
create view orvena_db3.vlook_koreksi_keluar_jd as
select s.kd_konstruksi, s.nama_konstruksi, s.sub_kelompok, s.rasio, s.satuan, s.qty, s.no_order
from orvena_db3.fsaldo_jetdyeing('810') s;

-- The posting keeps the balances (the trigger runs with its rights); the work-in-process fill reads them.
grant select, insert, update on orvena_db3.stok_jetdyeing, orvena_db3.stok_jetdyeing_gerak to velmar_ledger;
grant select on orvena_db3.stok_jetdyeing_gerak, orvena_db3.kartu_stok, orvena_db3.bukti2,
    orvena_db3.konstruksi_jetdyeing to velmar_laporan;
grant select, insert, delete on orvena_db3.wip_jetdyeing_isi to velmar_laporan;
grant execute on function orvena_db3.fjenis_gerak_jet(varchar, varchar, varchar) to velmar_ledger, velmar_laporan,
    velmar_operator;
