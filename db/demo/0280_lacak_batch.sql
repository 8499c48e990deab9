-- Lacak Batch for a demo department installed before it existed (a new one has it in its menu already): every
-- type may open it, as the other reports under "Laporan".
insert into orvena_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, hak_browse, hak_input, hak_export,
                                         hak_design)
select t.tipe, 'LacakBatch1', 'Lacak Batch', 0, '1', '1', '1',
       case when t.tipe = 'ADMINISTRATOR' then '1' else '0' end
from orvena_db3.menu_tipe t
where t.tipe in ('ADMINISTRATOR', 'SUPERVISOR', 'OPERATOR')
  and not exists (select 1 from orvena_db3.menu_tipe_detail d
                  where d.tipe = t.tipe and d.nama_component = 'LacakBatch1');
