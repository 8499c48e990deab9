-- The start page's menu item for a demo department installed before it existed (a new one has it in its
-- menu already): administrators and supervisors see the page, operators do not.
insert into orvena_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, hak_browse, hak_input, hak_export,
                                         hak_design)
select t.tipe, 'HalamanAwal1', 'Halaman Awal', 1, '1', case when t.tipe = 'OPERATOR' then '0' else '1' end,
       '0', '0'
from orvena_db3.menu_tipe t
where t.tipe in ('ADMINISTRATOR', 'SUPERVISOR', 'OPERATOR')
  and not exists (select 1 from orvena_db3.menu_tipe_detail d
                  where d.tipe = t.tipe and d.nama_component = 'HalamanAwal1');
