-- The stock cards opened from the period information screens. A card lists the ledger rows its screen's row
-- counts, read over the same column classifier as the row's fill (routines/72_info_periode.sql), so that the
-- row's opening plus the card's lines is the row's closing. One function per kind of card, given the row's key
-- and the screen's period; every line keeps its ledger quantities (the card's balance is in less out).
-- Written in PL/pgSQL: the stock views are created after the routines.
set client_min_messages = warning;

drop function if exists orvena_db3.fkartu_softcone(varchar, date, date);
drop function if exists orvena_db3.fkartu_celup(varchar, varchar, boolean, varchar, varchar, date, date);
drop function if exists orvena_db3.fkartu_pengering(varchar, boolean, date, date);
drop function if exists orvena_db3.fkartu_gudang(varchar, varchar, date, timestamp);

-- Softcone results at the stage's stock places (vmutasisoft1): rows of side LOKASI of stage 10, period from
-- the start date's midnight to the end of the end date.
create function orvena_db3.fkartu_softcone(p_kd_item varchar, vsysdate date, vsysdate2 date)
    returns table (tgl timestamp, kd_item varchar, kd_warna varchar, warna varchar, no_batch varchar,
                   kd_sub_lokasi varchar, kd_sub_lokasi2 varchar, no_nota varchar, kd_transaksi varchar,
                   nama_transaksi varchar, jns_koreksi varchar, kolom varchar, qty_in numeric, qty_out numeric,
                   qty_in2 numeric, qty_out2 numeric, opr_insert varchar, tgl_insert timestamp,
                   ibukti_detail integer)
    language plpgsql
    stable
as $$
#variable_conflict use_column
begin
    return query
    select k.tgl, k.kd_item, k.kd_warna, k.warna, k.no_batch, k.kd_sub_lokasi, k.kd_sub_lokasi2, k.no_nota,
           k.kd_transaksi, k.nama_transaksi, k.jns_koreksi, m.kolom, k.qty_in, k.qty_out, k.qty_in2, k.qty_out2,
           k.opr_insert, k.tgl_insert, k.ibukti_detail
    from orvena_db3.vkartu_stok k
    cross join lateral orvena_db3.finfo_kolom_soft1(k.kd_transaksi, k.jns_koreksi, k.qty_in, k.qty_out, k.qty_in2,
                                                    k.qty_out2) m
    where k.kd_lokasi = '10' and k.jns_lokasi = 'LOKASI' and k.kd_item = p_kd_item
      and k.tgl >= vsysdate and k.tgl < vsysdate2 + 1;
end
$$;

-- The dyeing report's rows (vinfomutasicelup). p_proses false: the results at the stock places of stage
-- p_kd_jns_item; true: the supply (side PROSES). Per item (p_warna null) every row whose item has the row's
-- base number counts, as the fill folds a dyed item's supply rows (794 by the softcone twin, 792 and
-- "KOREKSI1" by the dyed item) into the softcone row; the period ends with the end date. Per colour
-- (p_no_batch "ALL") or per colour and batch (p_no_batch the batch), the colour by the name the row shows
-- ("" or null: rows without a colour), only the item's own rows count and the period ends one second before
-- the end date's midnight, as the colour rows' fill has it. Per item p_no_batch is null. 802 and 803 are
-- left out: they are not in the row's closing.
create function orvena_db3.fkartu_celup(p_kd_item varchar, p_kd_jns_item varchar, p_proses boolean,
                                        p_warna varchar, p_no_batch varchar, vsysdate date, vsysdate2 date)
    returns table (tgl timestamp, kd_item varchar, kd_warna varchar, warna varchar, no_batch varchar,
                   kd_sub_lokasi varchar, kd_sub_lokasi2 varchar, no_nota varchar, kd_transaksi varchar,
                   nama_transaksi varchar, jns_koreksi varchar, kolom varchar, qty_in numeric, qty_out numeric,
                   qty_in2 numeric, qty_out2 numeric, opr_insert varchar, tgl_insert timestamp,
                   ibukti_detail integer)
    language plpgsql
    stable
as $$
#variable_conflict use_column
begin
    return query
    select k.tgl, k.kd_item, k.kd_warna, k.warna, k.no_batch, k.kd_sub_lokasi, k.kd_sub_lokasi2, k.no_nota,
           k.kd_transaksi, k.nama_transaksi, k.jns_koreksi, m.kolom, k.qty_in, k.qty_out, k.qty_in2, k.qty_out2,
           k.opr_insert, k.tgl_insert, k.ibukti_detail
    from orvena_db3.vkartu_stok k
    cross join lateral orvena_db3.finfo_kolom_celup(p_proses, k.kd_transaksi, k.jns_koreksi, k.qty_in, k.qty_out,
                                                    k.qty_in2, k.qty_out2) m
    where k.kd_lokasi = p_kd_jns_item
      and k.jns_lokasi = case when p_proses then 'PROSES' else 'LOKASI' end
      and m.kolom not in ('masuk3', 'keluar3')
      and k.tgl >= vsysdate
      and case
              when p_no_batch is null then substr(k.kd_item, 3) = substr(p_kd_item, 3)
                                           and k.tgl < vsysdate2 + interval '1 day'
              else k.kd_item = p_kd_item
                   and coalesce(k.warna, nullif(k.kd_warna, '')) is not distinct from nullif(p_warna, '')
                   and (p_no_batch = 'ALL' or coalesce(k.no_batch, '') = p_no_batch)
                   and k.tgl < vsysdate2 + interval '1 day' - interval '1 second'
          end;
end
$$;

-- The drying report's rows: p_proses true the supply at the stage's process place (vmutasikering0), false
-- the dried yarn at its stock places (vmutasikering1); stage 22, the item's own rows, the period from the
-- start date's midnight to the end of the end date.
create function orvena_db3.fkartu_pengering(p_kd_item varchar, p_proses boolean, vsysdate date, vsysdate2 date)
    returns table (tgl timestamp, kd_item varchar, kd_warna varchar, warna varchar, no_batch varchar,
                   kd_sub_lokasi varchar, kd_sub_lokasi2 varchar, no_nota varchar, kd_transaksi varchar,
                   nama_transaksi varchar, jns_koreksi varchar, kolom varchar, qty_in numeric, qty_out numeric,
                   qty_in2 numeric, qty_out2 numeric, opr_insert varchar, tgl_insert timestamp,
                   ibukti_detail integer)
    language plpgsql
    stable
as $$
#variable_conflict use_column
begin
    return query
    select k.tgl, k.kd_item, k.kd_warna, k.warna, k.no_batch, k.kd_sub_lokasi, k.kd_sub_lokasi2, k.no_nota,
           k.kd_transaksi, k.nama_transaksi, k.jns_koreksi, m.kolom, k.qty_in, k.qty_out, k.qty_in2, k.qty_out2,
           k.opr_insert, k.tgl_insert, k.ibukti_detail
    from orvena_db3.vkartu_stok k
    cross join lateral (select p.kolom from orvena_db3.finfo_kolom_kering0(k.kd_transaksi, k.jns_koreksi, k.qty_in,
                                                                          k.qty_out, k.qty_in2, k.qty_out2) p
                        where p_proses
                        union all
                        select l.kolom from orvena_db3.finfo_kolom_kering1(k.kd_transaksi, k.jns_koreksi, k.qty_in,
                                                                          k.qty_out, k.qty_in2, k.qty_out2) l
                        where not p_proses) m
    where k.kd_lokasi = '22' and k.jns_lokasi = case when p_proses then 'PROSES' else 'LOKASI' end
      and k.kd_item = p_kd_item and k.tgl >= vsysdate and k.tgl < vsysdate2 + 1;
end
$$;

-- The coloured-yarn warehouse: every stock place of stage 30 (side LOKASI), the item's rows of one colour
-- (its name as the screens show it, "" rows without a colour; null: every colour), from the start date's midnight to before p_batas
-- (the screens' period end: the end date's midnight of the next day, or one second earlier for the colour
-- rows of "Info Mutasi Stok 2").
create function orvena_db3.fkartu_gudang(p_kd_item varchar, p_warna varchar, vsysdate date, p_batas timestamp)
    returns table (tgl timestamp, kd_item varchar, kd_warna varchar, warna varchar, no_batch varchar,
                   kd_sub_lokasi varchar, kd_sub_lokasi2 varchar, no_nota varchar, kd_transaksi varchar,
                   nama_transaksi varchar, jns_koreksi varchar, kolom varchar, qty_in numeric, qty_out numeric,
                   qty_in2 numeric, qty_out2 numeric, opr_insert varchar, tgl_insert timestamp,
                   ibukti_detail integer)
    language plpgsql
    stable
as $$
#variable_conflict use_column
begin
    return query
    select k.tgl, k.kd_item, k.kd_warna, k.warna, k.no_batch, k.kd_sub_lokasi, k.kd_sub_lokasi2, k.no_nota,
           k.kd_transaksi, k.nama_transaksi, k.jns_koreksi, null::varchar, k.qty_in, k.qty_out, k.qty_in2,
           k.qty_out2, k.opr_insert, k.tgl_insert, k.ibukti_detail
    from orvena_db3.vkartu_stok k
    where k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI' and k.kd_item = p_kd_item
      and (p_warna is null or coalesce(k.warna, nullif(k.kd_warna, '')) is not distinct from nullif(p_warna, ''))
      and k.tgl >= vsysdate and k.tgl < p_batas;
end
$$;

grant execute on function orvena_db3.fkartu_softcone(varchar, date, date),
    orvena_db3.fkartu_celup(varchar, varchar, boolean, varchar, varchar, date, date),
    orvena_db3.fkartu_pengering(varchar, boolean, date, date),
    orvena_db3.fkartu_gudang(varchar, varchar, date, timestamp) to velmar_operator;
