-- Totals of the grey-yarn issue notes that a note without a number (NaN) made NaN for good, even after the
-- note was deleted: summed again from the notes. Such notes are refused from now on (trg_angka_wajar).
update orvena_db3.bon_barang_total t
set qty = coalesce((select sum(b.qty)
                    from krdl02.bon_barang b
                    where b.id_bag = t.id_bag and b.id_sub_bag = t.id_sub_bag and b.kd_barang = t.kd_barang), 0)
where t.qty = 'NaN';
