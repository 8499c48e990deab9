-- What the start page looks for without reading history: the unposted headers of every family and the
-- open unpost requests are few at any time, and a stock figure below nothing should never be there at all,
-- so each has a partial index that holds only those rows.
do $$
declare
    h text;
begin
    foreach h in array array['bukti', 'bukti_mkl', 'bukti4', 'bukti2'] loop
        execute format('create index if not exists %I on orvena_db3.%I (kd_transaksi) where ispost = ''0''',
                       h || '_belum_post', h);
    end loop;
end
$$;

create index if not exists permintaan_unpost_baru on orvena_db3.permintaan_unpost (tgl_insert)
    where status = 'BARU';

create index if not exists stok_produksi_minus on orvena_db3.stok_produksi (jenis)
    where kg < 0 or pcs < 0;

create index if not exists stok_gudang_minus on orvena_db3.stok_gudang (kd_sub_lokasi)
    where kg_in < kg_out or pcs_in < pcs_out;
