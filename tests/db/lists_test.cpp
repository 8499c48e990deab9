/*
 * Checks that the database's stored stock summaries give the same figures as summing the movement
 * ledger directly. StockListsTest builds one database for the whole suite and stores months of
 * documents through a session-local helper function. It then compares each summary function's rows
 * with a hand-written formula over the ledger, as multisets, on many days and parameter sets, and
 * counts rows so that two empty results cannot pass. AnyDateBalances builds a fresh database per
 * test, posts documents out of date order and unposts some. After each step it checks every day's
 * balances and every month row against the ledger.
 */
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The stock lists of the hand-overs (795/796), the corrections (804/807) and the drying supply (793) read
// the database's summary of coloured stock per batch. Each must return exactly the rows and quantities of
// its formula summed over every movement of the ledger, on the demo department and on documents of
// several months and years (before 2017, 2017, the turn of 2018, recent months), of every family that
// moves stock at the dyeing and drying places, with signed corrections, partial hand-overs, a document
// unposted again, documents left unposted, and the open document's own lines.

namespace {

// The formulas over the ledger, as the screens summed them ($n are the lists' parameters).
const char *kHandOverByLedger =
    "with stok as ( "
    "    select b.kd_item, b.kd_sub_lokasi, b.kd_warna, b.no_batch, "
    "           sum(b.qty_in - b.qty_out) as qty, sum(b.qty_in2 - b.qty_out2) as qty2 "
    "    from orvena_db3.gd_stok b "
    "    join orvena_db3.item i on i.kd_item = b.kd_item and i.kd_jns_item = $2 "
    "    join orvena_db3.sub_lokasi l on l.kd_sub_lokasi = b.kd_sub_lokasi and l.kd_lokasi = $3 "
    "                                and l.jns_lokasi = 'LOKASI' "
    "    join orvena_db3.vi_warna_baru_2017 w on w.kd_warna = b.kd_warna "
    "    where b.tgl <= $1::date + interval '1 day' - interval '1 second' "
    "      and $1::date >= date '2017-01-01' "
    "      and b.kd_item <> '21.14581' "
    "      and ($4::date is null or b.tgl >= $4::date) "
    "    group by b.kd_item, b.kd_sub_lokasi, b.kd_warna, b.no_batch "
    "    having ($5::boolean and sum(b.qty_in2 - b.qty_out2) > 0) "
    "        or (not $5::boolean and sum(b.qty_in2 - b.qty_out2) <> 0)), "
    "own as ( "
    "    select kd_item, kd_warna, no_batch, coalesce(sum(qty2), 0) as qty2, coalesce(sum(qty7), 0) as qty7 "
    "    from orvena_db3.bukti_detail where ibukti = $6::integer "
    "    group by kd_item, kd_warna, no_batch) "
    "select i.nama_item, s.kd_item, s.kd_warna, w.warna, s.no_batch, s.kd_sub_lokasi, i.rasio, i.kd_satuan, "
    "       u.satuan, s.qty - coalesce(o.qty2, 0) as qty, s.qty2 - coalesce(o.qty7, 0) as qty2 "
    "from stok s "
    "join orvena_db3.item i on i.kd_item = s.kd_item "
    "join orvena_db3.vi_warna_baru_2017 w on w.kd_warna = s.kd_warna "
    "left join orvena_db3.satuan u on u.kd_satuan = i.kd_satuan "
    "left join own o on o.kd_item = s.kd_item and o.kd_warna = s.kd_warna "
    "                and o.no_batch is not distinct from s.no_batch";
// The summary function takes the same six parameters as the formula above, in the same order: day,
// item family, location, optional lower date bound, a flag and an optional open document. In the
// formula, the bound day + 1 day - 1 second keeps every movement up to 23:59:59 of that day, and
// any day before 2017-01-01 empties the stok part. A true flag keeps piece sums above 0, false any
// nonzero sum. The own lines' qty2 comes off qty and their qty7 off qty2, and a null document
// matches no bukti_detail line.
const char *kHandOverBySummary =
    "select * from orvena_db3.fstok_serah_terima($1::date, $2, $3, $4::date, $5::boolean, $6::integer)";

// From 2017 the production and toll movements at the stage's stock places, before that every family's at
// the colours of the colour list.
const char *kCorrectionByLedger =
    "select x.nama_item, x.kd_item, x.satuan, x.kd_satuan, x.rasio, x.kd_sub_lokasi, x.kd_warna, x.warna, "
    "       x.no_batch, sum(x.qty) as qty, sum(x.qty2) as qty2 "
    "from ( "
    "    select v.nama_item, v.kd_item, v.satuan, i.kd_satuan, v.rasio, v.kd_sub_lokasi, v.kd_warna, v.warna, "
    "           v.no_batch, v.qty, v.qty2 "
    "    from orvena_db3.vlook_koreksi_hsl_celup_kering v "
    "    join orvena_db3.item i on i.kd_item = v.kd_item "
    "    join orvena_db3.sub_lokasi l on l.kd_sub_lokasi = v.kd_sub_lokasi and l.kd_lokasi = $3 "
    "                                and l.jns_lokasi = 'LOKASI' "
    "    where $1::date >= date '2017-01-01' "
    "      and v.kd_jns_item = $2 and v.kd_lokasi = $3 "
    "      and v.tgl <= $1::date + interval '1 day' - interval '1 second' "
    "    union all "
    "    select i.nama_item, b.kd_item, u.satuan, i.kd_satuan, i.rasio, b.kd_sub_lokasi, b.kd_warna, w.warna, "
    "           b.no_batch, b.qty_in - b.qty_out, b.qty_in2 - b.qty_out2 "
    "    from orvena_db3.gd_stok b "
    "    join orvena_db3.item i on i.kd_item = b.kd_item and i.kd_jns_item = $2 "
    "    join orvena_db3.sub_lokasi l on l.kd_sub_lokasi = b.kd_sub_lokasi and l.kd_lokasi = $3 "
    "                                and l.jns_lokasi = 'LOKASI' "
    "    left join orvena_db3.satuan u on u.kd_satuan = i.kd_satuan "
    "    join orvena_db3.warna_baru w on w.kd_warna = b.kd_warna "
    "    where $1::date < date '2017-01-01' "
    "      and b.tgl <= $1::date + interval '1 day' - interval '1 second') x "
    "where ($4::text = '' "
    "       or upper(x.warna) like upper('%' || $4::text || '%') "
    "       or upper(x.nama_item) like upper('%' || $4::text || '%') "
    "       or upper(x.no_batch) like upper('%' || $4::text || '%')) "
    "group by x.nama_item, x.kd_item, x.satuan, x.kd_satuan, x.rasio, x.kd_sub_lokasi, x.kd_warna, x.warna, "
    "         x.no_batch "
    "having round(coalesce(sum(x.qty), 0), 6) + round(coalesce(sum(x.qty2), 0), 6) <> 0";
// Called with day, item family, location and a text filter. In the formula the two union branches
// exclude each other by the day: from 2017-01-01 rows come from the correction view, before it
// from gd_stok joined to warna_baru. An empty filter keeps every row; otherwise it is matched
// case-insensitively as a substring of colour, item name or batch. A group is kept when its kg and
// piece sums, each rounded to six places, do not add up to 0.
const char *kCorrectionBySummary =
    "select * from orvena_db3.fstok_koreksi_celup($1::date, $2, $3, $4::text)";

// The drying supply formula takes three parameters: item family, item and an open document. Every
// movement is keyed by characters 4 to 8 of its item code, so '21.14601' and '22.14601' share the
// base '14601'. Hand-overs (795) from 21-00000 into 22-10000 count up, and dryings (793) at
// 22-00000 without a second place count down, as do the open 793's own lines: open793's line of
// qty1 3.75 and qty2 3 takes 3.75 and 3 off its batch. The b.kd_item = $2 filter drops rows whose
// base has no such item, and zero-kg rows go too.
const char *kSupplyByLedger =
    "with gerak as ( "
    "    select substr(g.kd_item, 4, 5) as dasar, g.kd_warna, g.no_batch, g.qty_in as qty, g.qty_in2 as qty2 "
    "    from orvena_db3.gd_stok g "
    "    where g.kd_transaksi = '795' and g.kd_sub_lokasi = '22-10000' and g.kd_sub_lokasi2 = '21-00000' "
    "    union all "
    "    select substr(g.kd_item, 4, 5), g.kd_warna, g.no_batch, -g.qty_in, -g.qty_in2 "
    "    from orvena_db3.gd_stok g "
    "    where g.kd_transaksi = '793' and g.kd_sub_lokasi = '22-00000' and g.kd_sub_lokasi2 is null "
    "    union all "
    "    select substr(a.kd_item, 4, 5), a.kd_warna, a.no_batch, -coalesce(a.qty1, 0), -coalesce(a.qty2, 0) "
    "    from orvena_db3.bukti_detail a join orvena_db3.bukti b on b.ibukti = a.ibukti "
    "    where b.kd_transaksi = '793' and b.ibukti = $3::integer), "
    "sisa as ( "
    "    select dasar, kd_warna, no_batch, sum(qty) as qty, sum(qty2) as qty2 "
    "    from gerak group by dasar, kd_warna, no_batch) "
    "select c.warna, s.kd_warna, s.no_batch, s.qty2, s.qty, b.nama_item, b.kd_item "
    "from sisa s "
    "left join orvena_db3.item b on substr(b.kd_item, 4, 5) = s.dasar and b.kd_jns_item = $1 "
    "left join orvena_db3.warna_baru c on c.kd_warna = s.kd_warna "
    "where b.kd_item = $2 and s.qty <> 0";
// Takes the same three parameters in the same order; a null document matches no bukti row, so no
// own lines are taken off.
const char *kSupplyBySummary = "select * from orvena_db3.fpasokan_pengering($1, $2, $3::integer)";

// Stores a document of `code` dated `tgl` with lines given as JSON (an array of objects with the line
// columns), posted or not; returns its register number.
const char *kDocumentFunction = R"(
create function pg_temp.dok(p_kode text, p_tgl timestamp, p_post boolean, p_resep text, p_baris jsonb)
    returns integer language plpgsql as $$
declare
    h integer;
begin
    if p_kode in ('797', '798') then
        insert into orvena_db3.bukti_mkl (kd_transaksi, tgl, shift, grup, kd_div, status, jenis)
        values (p_kode, p_tgl, '1', 'A', '310', 'MUTASI', 'CELUP') returning ibukti into h;
        insert into orvena_db3.bukti_detail_mkl (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch,
                                                 qty2, qty7, rasio)
        select h, r.kd_item, r.kd_sub_lokasi, r.kd_sub_lokasi2, r.kd_warna, r.no_batch, r.qty2, r.qty7, 1.25
        from jsonb_to_recordset(p_baris) as r(kd_item text, kd_sub_lokasi text, kd_sub_lokasi2 text, kd_warna text,
                                              no_batch text, qty2 numeric, qty7 numeric);
        if p_post then
            update orvena_db3.bukti_mkl set ispost = '1' where ibukti = h;
        end if;
    elsif left(p_kode, 1) = '8' and p_kode not in ('804', '807') then
        insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status)
        values (p_kode, p_tgl, '0', 'E', '220', 'IN') returning ibukti into h;
        insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_sub_lokasi, kd_warna, no_batch, qty1, qty6, rasio)
        select h, r.kd_item, r.kd_sub_lokasi, r.kd_warna, r.no_batch, r.qty1, r.qty6, 1.25
        from jsonb_to_recordset(p_baris) as r(kd_item text, kd_sub_lokasi text, kd_warna text, no_batch text,
                                              qty1 numeric, qty6 numeric);
        if p_post then
            update orvena_db3.bukti4 set ispost = '1' where ibukti = h;
        end if;
    else
        insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, status, no_resep)
        values (p_kode, p_tgl, '1', 'A', '312', 'UJI', p_resep) returning ibukti into h;
        insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch,
                                             qty1, qty2, qty4, qty5, qty6, qty7, rasio)
        select h, r.kd_item, r.kd_sub_lokasi, r.kd_sub_lokasi2, r.kd_warna, r.no_batch, coalesce(r.qty1, 0),
               coalesce(r.qty2, 0), coalesce(r.qty4, 0), coalesce(r.qty5, 0), coalesce(r.qty6, 0),
               coalesce(r.qty7, 0), 1.25
        from jsonb_to_recordset(p_baris) as r(kd_item text, kd_sub_lokasi text, kd_sub_lokasi2 text, kd_warna text,
                                              no_batch text, qty1 numeric, qty2 numeric, qty4 numeric,
                                              qty5 numeric, qty6 numeric, qty7 numeric);
        if p_post then
            update orvena_db3.bukti set ispost = '1' where ibukti = h;
        end if;
    end if;
    return h;
end
$$;
)";

// Ten periods from November 2016 to two days ago; in each, every demo yarn is dyed in a colour and batch of
// its own, partly handed to drying, partly dried and partly passed to the warehouse, with corrections of
// the dyeing supply and of the dyed and dried stock, toll dyeing and a warehouse receipt at a drying place.
const char *kMonths = R"(
do $$
declare
    v_hari date;
    v_i integer := 0;
    v_b integer;
    v_item text;
    v_warna text;
    v_batch text;
    v_h integer;
    v_nota text;
    v_batal text[];
begin
    foreach v_hari in array array[date '2016-11-15', date '2016-12-20', date '2017-06-10', date '2017-12-28',
                                  date '2018-01-03', date '2018-02-10', current_date - 70, current_date - 40,
                                  current_date - 10, current_date - 2] loop
        v_i := v_i + 1;
        for v_b in 1 .. 3 loop
            v_item := '1460' || v_b;
            v_warna := (array['A01', 'B02', 'C03', 'D04', 'Z01'])[1 + (v_i + v_b) % 5];
            v_batch := case when v_i = 3 and v_b = 2 then null when v_i = 4 and v_b = 3 then ''
                            else to_char(v_hari, 'DD/MM/YY') || '-' || v_b end;
            -- the dyeing supply: softcone results handed over, as much as is dyed and corrected away
            perform pg_temp.dok('791', v_hari + time '06:00', true, null, jsonb_build_array(jsonb_build_object(
                'kd_item', '10.' || v_item, 'kd_sub_lokasi', '10-00000', 'qty1', 1.25 * (40 + v_b),
                'qty2', 40 + v_b)));
            perform pg_temp.dok('794', v_hari + time '07:00', true, null, jsonb_build_array(jsonb_build_object(
                'kd_item', '10.' || v_item, 'kd_sub_lokasi', '10-00000', 'kd_sub_lokasi2', '21-10000',
                'qty2', 1.25 * (40 + v_b), 'qty7', 40 + v_b)));
            perform pg_temp.dok('792', v_hari + time '08:00', true, null, jsonb_build_array(jsonb_build_object(
                'kd_item', '21.' || v_item, 'kd_sub_lokasi', '21-00000', 'kd_warna', v_warna, 'no_batch', v_batch,
                'qty1', 50 + v_b, 'qty2', 40)));
            perform pg_temp.dok('804', v_hari + time '11:00', true, 'KOREKSI2', jsonb_build_array(jsonb_build_object(
                'kd_item', '21.' || v_item, 'kd_sub_lokasi', '21-00000', 'kd_warna', v_warna, 'no_batch', v_batch,
                'qty4', case when v_b = 2 then -2.5 else 1.25 end, 'qty5', case when v_b = 2 then -2 else 1 end)));
            perform pg_temp.dok('804', v_hari + time '11:30', true, 'KOREKSI1', jsonb_build_array(jsonb_build_object(
                'kd_item', '21.' || v_item, 'kd_sub_lokasi', '21-10000', 'qty4', -1.25 * v_b, 'qty5', -v_b)));
            perform pg_temp.dok('795', v_hari + 1 + time '14:00', v_i <> 8 or v_b <> 1, null,
                jsonb_build_array(jsonb_build_object(
                'kd_item', '21.' || v_item, 'kd_sub_lokasi', '21-00000', 'kd_sub_lokasi2', '22-10000',
                'kd_warna', v_warna, 'no_batch', v_batch, 'qty2', 25, 'qty7', 20)));
            -- The third yarn's batch is handed over to the last piece three days later.
            perform pg_temp.dok('795', v_hari + 4 + time '14:00', true, null, jsonb_build_array(jsonb_build_object(
                'kd_item', '21.' || v_item, 'kd_sub_lokasi', '21-00000', 'kd_sub_lokasi2', '22-10000',
                'kd_warna', v_warna, 'no_batch', v_batch, 'qty2', 29.25, 'qty7', 21)))
            where v_b = 3;
            -- dried, corrected and passed on; the batch whose hand-over stayed open cannot be dried, its
            -- documents stay open too
            perform pg_temp.dok('793', v_hari + 2 + time '08:00', v_i <> 8 or v_b <> 1, null,
                jsonb_build_array(jsonb_build_object(
                'kd_item', '22.' || v_item, 'kd_sub_lokasi', '22-00000', 'kd_warna', v_warna, 'no_batch', v_batch,
                'qty1', 12.5, 'qty2', 10)));
            perform pg_temp.dok('807', v_hari + 2 + time '10:00', v_i <> 8 or v_b <> 1, 'KOREKSI2', jsonb_build_array(
                jsonb_build_object('kd_item', '22.' || v_item, 'kd_sub_lokasi', '22-00000', 'kd_warna', v_warna,
                                   'no_batch', v_batch, 'qty4', -1.25, 'qty5', -1)));
            perform pg_temp.dok('796', v_hari + 3 + time '14:00', v_i <> 8 or v_b <> 1, null,
                jsonb_build_array(jsonb_build_object(
                'kd_item', '22.' || v_item, 'kd_sub_lokasi', '22-00000', 'kd_sub_lokasi2', '22-10000',
                'kd_warna', v_warna, 'no_batch', v_batch, 'qty2', 6.25, 'qty7', 5)));
        end loop;
        -- Toll dyeing of one batch and its return into the drying stock; a receipt into the warehouse.
        perform pg_temp.dok('797', v_hari + 1 + time '09:00', true, null, jsonb_build_array(jsonb_build_object(
            'kd_item', '21.14601', 'kd_sub_lokasi', '21-00000', 'kd_sub_lokasi2', '40-10000',
            'kd_warna', (array['A01', 'B02', 'C03', 'D04', 'Z01'])[1 + (v_i + 1) % 5],
            'no_batch', to_char(v_hari, 'DD/MM/YY') || '-1', 'qty2', 5, 'qty7', 4)));
        perform pg_temp.dok('798', v_hari + 2 + time '09:00', true, null, jsonb_build_array(jsonb_build_object(
            'kd_item', '22.14601', 'kd_sub_lokasi', '40-10000', 'kd_sub_lokasi2', '22-00000', 'kd_warna', 'E05',
            'no_batch', 'MKL-' || v_i, 'qty2', 5, 'qty7', 4)));
        perform pg_temp.dok('881', v_hari + 2 + time '10:00', true, null, jsonb_build_array(jsonb_build_object(
            'kd_item', '30.14602', 'kd_sub_lokasi', '30-00000', 'kd_warna', 'A01', 'no_batch', 'GW-' || v_i,
            'qty1', 2.5, 'qty6', 2)));
    end loop;
    -- A result posted and unposted again, with the supply it was dyed from: its movements leave the lists.
    v_h := pg_temp.dok('791', current_date - 6 + time '06:00', true, null, jsonb_build_array(jsonb_build_object(
        'kd_item', '10.14603', 'kd_sub_lokasi', '10-00000', 'qty1', 10, 'qty2', 8)));
    select array[no_nota] into v_batal from orvena_db3.bukti where ibukti = v_h;
    v_h := pg_temp.dok('794', current_date - 6 + time '07:00', true, null, jsonb_build_array(jsonb_build_object(
        'kd_item', '10.14603', 'kd_sub_lokasi', '10-00000', 'kd_sub_lokasi2', '21-10000', 'qty2', 10, 'qty7', 8)));
    select no_nota || v_batal into v_batal from orvena_db3.bukti where ibukti = v_h;
    v_h := pg_temp.dok('792', current_date - 5 + time '08:00', true, null, jsonb_build_array(jsonb_build_object(
        'kd_item', '21.14603', 'kd_sub_lokasi', '21-00000', 'kd_warna', 'C03', 'no_batch', 'BATAL',
        'qty1', 10, 'qty2', 8)));
    select no_nota || v_batal into v_batal from orvena_db3.bukti where ibukti = v_h;
    foreach v_nota in array v_batal loop
        call orvena_db3.unpost(v_nota);
    end loop;
end
$$;
)";

// Shares one database and two open documents across its tests; the data is stored once in
// SetUpTestSuite and read by every test, and SummaryFollowsPostingAndUnposting changes open796's
// posting state in that shared database.
class StockListsTest : public ::testing::Test {
public:
    // Runs once before the suite in a fixed order: database, cleared tutup_buku columns, helper
    // function, grey-yarn issue, the months of documents, then the two open documents, which pick
    // batches the months created.
    static void SetUpTestSuite() {
        // Heap-allocated so that it outlives each test; TearDownTestSuite deletes it.
        database = new TestDatabase("test_db_lists");
        // Clears transaksi and buku on every tutup_buku row before any document is stored, through
        // the database object rather than the session.
        database->exec("update orvena_db3.tutup_buku set transaksi = null, buku = null");
        PgSession s(database->conninfo());
        // Creates pg_temp.dok. A pg_temp function exists only in the session that made it, so
        // every call to dok goes through this s, and the tests' own sessions cannot call it. dok
        // routes by code: 797 and 798 go to bukti_mkl with qty2 and qty7, and any other code
        // starting with 8, except 804 and 807, goes to bukti4 with qty1 and qty6. The rest go to
        // bukti with all six quantities, missing ones stored as 0, and the recipe text. Every line
        // gets rasio 1.25, and ispost = '1' is set only after the lines are in.
        s.exec(kDocumentFunction);
        // grey yarn issued to the softcone section before the first day the fixture winds
        s.exec("insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, kd_barang, qty) "
               "select 'BON-L' || g.kd_barang, '2016-01-01 06:00', 'H', 'A', g.kd_barang, 100000 "
               "from orvena_db3.vitem_bon_grey g where g.kd_item in ('10.14601', '10.14602', '10.14603')");
        // Stores the ten periods. Yarn v_b of period v_i has base '1460' || v_b and takes colour 1
        // + (v_i + v_b) % 5 of the list: period 1, yarn 1 gives index 3, 'C03'. Batches read day
        // and yarn, like '15/11/16-1', except a null batch for period 3 yarn 2 and an empty one
        // for period 4 yarn 3. Period 8 (current_date - 40) leaves yarn 1's 795, 793, 807 and 796
        // unposted. The last three numbers are prepended one by one, so unpost runs on the 792
        // first, then the 794, then the 791.
        s.exec(kMonths);
        // Open documents: a 796 and a 793 with lines of batches in stock, not posted.
        open796 = s.scalar(
            "select pg_temp.dok('796', localtimestamp(0), false, null, jsonb_build_array("
            "  jsonb_build_object('kd_item', '22.14602', 'kd_sub_lokasi', '22-00000', 'kd_sub_lokasi2', "
            "    '22-10000', 'kd_warna', k.kd_warna, 'no_batch', k.no_batch, 'qty2', 2.5, 'qty7', 2))) "
            "from orvena_db3.kartu_stok k "
            "where k.kd_transaksi = '793' and k.kd_item = '22.14602' order by k.tgl desc limit 1");
        // Both open documents are stored unposted at the current time, and their register numbers
        // are kept as text. open796 takes the colour and batch of the latest 793 row of 22.14602
        // in kartu_stok. open793 takes those of the latest 795 row of 21.14601 at 22-10000, the
        // receiving side of a hand-over, so its line names a batch that was handed into drying.
        open793 = s.scalar(
            "select pg_temp.dok('793', localtimestamp(0), false, null, jsonb_build_array("
            "  jsonb_build_object('kd_item', '22.14601', 'kd_sub_lokasi', '22-00000', 'kd_warna', k.kd_warna, "
            "    'no_batch', k.no_batch, 'qty1', 3.75, 'qty2', 3))) "
            "from orvena_db3.kartu_stok k "
            "where k.kd_transaksi = '795' and k.kd_item = '21.14601' and k.kd_sub_lokasi = '22-10000' "
            "order by k.tgl desc limit 1");
        // Refreshes planner statistics after the bulk inserts and before the many summary and
        // ledger queries the tests run.
        s.exec("analyze");
    }
    // Runs once after the last test; resetting the pointer leaves no dangling address in the
    // static.
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }

protected:
    // The rows one statement returns and the other does not (both ways), and the number of rows.
    static void expectSameRows(PgSession &s, const std::string &byLedger, const std::string &bySummary,
                               const PgSession::Params &params, const std::string &what) {
        // Both statements are inlined as CTEs under the same params, so they must use the same
        // numbered parameters and return the same columns in the same order. except all compares
        // multisets: a row the ledger gives twice and the summary once comes back once as 'ledger
        // only'. The label is added to both operands, so it does not affect the match.
        const auto differ = s.rows("with a as (" + byLedger + "), b as (" + bySummary +
                                       ") (select 'ledger only' as side, * from a except all "
                                       " select 'ledger only', * from b) union all "
                                       "(select 'summary only', * from b except all "
                                       " select 'summary only', * from a)",
                                   params);
        // Joins each differing row's values with ' | ', one row per line, for the failure message.
        std::string shown;
        for (const auto &row : differ) {
            for (const auto &value : row)
                shown += value + " | ";
            shown += "\n";
        }
        // EXPECT rather than ASSERT, so one differing day does not stop the remaining comparisons.
        EXPECT_TRUE(differ.empty()) << what << ":\n" << shown;
    }
    // Wraps the statement as a subquery and reads count(*) back as text; std::stoi turns it into
    // an int and throws on a non-number.
    static int count(PgSession &s, const std::string &sql, const PgSession::Params &params) {
        return std::stoi(s.scalar("select count(*) from (" + sql + ") x", params));
    }

    // Inline statics, shared by all tests of the fixture and set only in SetUpTestSuite.
    static inline TestDatabase *database = nullptr;
    // Register numbers of the unposted 796 and 793, held as text so they can be passed straight as
    // parameters.
    static inline std::string open796;
    static inline std::string open793;
};

// The days the lists are read on: before 2017, in 2017, the first days of 2018, each period's days and
// today.
const std::vector<std::string> kDays = {"2016-11-16", "2016-12-31", "2017-06-11", "2017-12-29", "2018-01-01",
                                        "2018-01-04", "2018-01-06", "2018-02-12", "2018-06-30"};

// Adds nine days counted back from today around the four recent periods, whose own days are 70,
// 40, 10 and 2 back. For the period 70 days back, the lists are read the day before it (71) and
// the day after, when its 795 is dated (69). Today is read too, giving 18 days in all.
std::vector<std::string> allDays(PgSession &s) {
    std::vector<std::string> days = kDays;
    for (int back : {71, 69, 40, 38, 10, 9, 2, 1, 0})
        days.push_back(s.scalar("select (current_date - " + std::to_string(back) + ")::text"));
    return days;
}

} // namespace

// Compares the 795 and 796 lists with the formula on each of the 18 days.
TEST_F(StockListsTest, HandOverListsEqualTheirSumsOverTheLedger) {
    PgSession s(database->conninfo());
    int rows = 0;
    for (const std::string &day : allDays(s)) {
        // 795: dyeing stock from 2018, pieces above 0, own lines not taken off; 796: drying stock, pieces
        // other than 0, the open 796's lines taken off.
        const PgSession::Params dyeing = {day, std::string("21"), std::string("21"), std::string("2018-01-01"),
                                          std::string("true"), std::nullopt};
        // The 795 parameters read the dyeing place from 2018-01-01 with pieces above 0 and a null
        // document, so nothing is taken off. The 796 parameters read the drying place with no
        // lower bound and any nonzero piece sum, and take the open 796's lines off.
        const PgSession::Params drying = {day, std::string("22"), std::string("22"), std::nullopt,
                                          std::string("false"), open796};
        expectSameRows(s, kHandOverByLedger, kHandOverBySummary, dyeing, "795 on " + day);
        expectSameRows(s, kHandOverByLedger, kHandOverBySummary, drying, "796 on " + day);
        // Row counts are summed so that the final check can tell a real match from two empty
        // results.
        rows += count(s, kHandOverBySummary, dyeing) + count(s, kHandOverBySummary, drying);
    }
    // A pass with every list empty would prove nothing, so the 36 reads must give more than 100
    // rows.
    EXPECT_GT(rows, 100);
}

// Reads the correction list for both stages and three filters on each of the 18 days, 108
// comparisons in all.
TEST_F(StockListsTest, CorrectionListsEqualTheirSumsOverTheLedger) {
    PgSession s(database->conninfo());
    int rows = 0;
    for (const std::string &day : allDays(s)) {
        for (const char *stage : {"21", "22"}) {
            for (const char *filter : {"", "merah", "/26-"}) {
                // The stage is passed twice, as item family and as location, as the formula needs.
                const PgSession::Params params = {day, std::string(stage), std::string(stage),
                                                  std::string(filter)};
                expectSameRows(s, kCorrectionByLedger, kCorrectionBySummary, params,
                               std::string(stage) + " '" + filter + "' on " + day);
                rows += count(s, kCorrectionBySummary, params);
            }
        }
    }
    // Same guard as the hand-over test: the 108 reads must give more than 100 rows.
    EXPECT_GT(rows, 100);
}

// Reads the drying supply for the three drying items, each with and without the open 793.
TEST_F(StockListsTest, DryingSupplyEqualsItsSumOverTheLedger) {
    PgSession s(database->conninfo());
    int rows = 0;
    for (const char *item : {"22.14601", "22.14602", "22.14603"}) {
        // An empty optional is sent as null, so that read takes off no own lines.
        for (const std::optional<std::string> &document : {std::optional<std::string>(), std::optional(open793)}) {
            // The order matches $1 item family, $2 item, $3 document.
            const PgSession::Params params = {std::string("22"), std::string(item), document};
            expectSameRows(s, kSupplyByLedger, kSupplyBySummary, params, item);
            rows += count(s, kSupplyBySummary, params);
        }
    }
    // The six reads must give more than 20 rows in all.
    EXPECT_GT(rows, 20);
}

// The summary follows posting and unposting at once, for the demo department's documents too.
TEST_F(StockListsTest, SummaryFollowsPostingAndUnposting) {
    // A new session, where pg_temp.dok is not visible, so the document is posted by setting ispost
    // directly, as dok itself does.
    PgSession s(database->conninfo());
    const PgSession::Params drying = {s.scalar("select current_date::text"), std::string("22"),
                                      std::string("22"), std::nullopt, std::string("false"), std::nullopt};
    // Counts the list, with no own lines taken off, before the open 796 is posted.
    const int before = count(s, kHandOverBySummary, drying);
    // Posting the open 796 moves its lines into the ledger, and the very next comparison must
    // already show them in the summary.
    s.exec("update orvena_db3.bukti set ispost = '1' where ibukti = $1", {open796});
    expectSameRows(s, kHandOverByLedger, kHandOverBySummary, drying, "after posting");
    // unpost takes the register's no_nota, not the ibukti, so the number is looked up first.
    s.exec("call orvena_db3.unpost($1)",
           {s.scalar("select no_nota from orvena_db3.bukti where ibukti = $1", {open796})});
    expectSameRows(s, kHandOverByLedger, kHandOverBySummary, drying, "after unposting");
    // After unposting, the list must have the row count it had before posting.
    EXPECT_EQ(count(s, kHandOverBySummary, drying), before);
    // Every stok_batch row must equal the sum of what stok_batch_gerak derives from the kartu_stok
    // rows with the same location, kind, place, item, colour and batch, with nulls counting as
    // equal. A row with no matching movement is compared with zeros because of the coalesce.
    EXPECT_EQ(s.scalar("select count(*) from orvena_db3.stok_batch b "
                       "where (b.kg, b.pcs, b.kg_2018, b.pcs_2018) is distinct from "
                       "      (select (coalesce(sum(m.kg), 0), coalesce(sum(m.pcs), 0), coalesce(sum(m.kg_2018), 0), "
                       "               coalesce(sum(m.pcs_2018), 0)) "
                       "       from orvena_db3.kartu_stok x "
                       "       cross join lateral orvena_db3.stok_batch_gerak(x.sumber, x.tgl, x.kd_transaksi, "
                       "           x.kd_lokasi, x.kd_sub_lokasi, x.kd_sub_lokasi2, x.kd_item, x.kd_warna, "
                       "           x.no_batch, x.qty_in, x.qty_out, x.qty_in2, x.qty_out2, x.jns_koreksi) m "
                       "       where x.kd_lokasi = b.kd_lokasi and m.jenis = b.jenis "
                       "         and m.kd_sub_lokasi is not distinct from b.kd_sub_lokasi "
                       "         and m.kd_item is not distinct from b.kd_item "
                       "         and m.kd_warna is not distinct from b.kd_warna "
                       "         and m.no_batch is not distinct from b.no_batch)"),
              "0");
}

// The corrections' list offers the stage's stock places only: a correction of the dyeing supply books to
// the process place 21-10000, which the list does not offer, though the ledger holds it there.
TEST_F(StockListsTest, CorrectionListOffersStockPlacesOnly) {
    // Reads the correction list on today's date for both stages and checks which sub-places it
    // carries.
    PgSession s(database->conninfo());
    const std::string today = s.scalar("select current_date::text");
    // The fixture's 804 corrections book to 21-10000 with nonzero quantity. If the view held none
    // there, the checks below would not exercise that place, so the test stops.
    ASSERT_NE(s.scalar("select count(*) from orvena_db3.vlook_koreksi_hsl_celup_kering "
                       "where kd_sub_lokasi = '21-10000' and qty <> 0"),
              "0");
    for (const char *stage : {"21", "22"}) {
        // No row of the list may carry a sub-place whose jns_lokasi is other than 'LOKASI'.
        EXPECT_EQ(s.scalar("select count(*) from orvena_db3.fstok_koreksi_celup($1::date, $2, $2, '') f "
                           "join orvena_db3.sub_lokasi l on l.kd_sub_lokasi = f.kd_sub_lokasi "
                           "where l.jns_lokasi <> 'LOKASI'",
                           {today, std::string(stage)}),
                  "0")
            << stage;
        // The list must not be empty either, or the first check would hold trivially.
        EXPECT_NE(s.scalar("select count(*) from orvena_db3.fstok_koreksi_celup($1::date, $2, $2, '')",
                           {today, std::string(stage)}),
                  "0")
            << stage;
    }
}

// Balances at any date read from the month rows: the warehouse's stock, the batches' stock of every kind and
// stage, and the production stages' figures equal their sums over the ledger at the end of every day from
// nine months back to today, after documents spread over several months, documents dated months behind
// later ones, and documents unposted months after their day; and the month rows themselves equal what the
// ledger gives per key and month.
namespace {

// Creates pg_temp.selisih(day), which returns one row per key where a stored balance for the end
// of that day differs from the ledger. Both figures are given as kg + pcs / 1000, so 50 kg and 40
// pieces give 50.04. Through the full joins, a key missing on one side shows a null there. The
// ledger is read up to tgl < day + 1, so the whole day counts, and sumber 'J' rows are left out of
// the warehouse and batch parts.
const char *kAnyDateDifferences = R"(
create function pg_temp.selisih(p_tgl date) returns table (apa text, kunci text, ledger numeric, ringkas numeric)
    language sql as $$
    with gudang_l as (select kd_sub_lokasi, kd_item, coalesce(kd_warna, '') as kd_warna, sum(qty_in - qty_out) as kg,
                             sum(qty_in2 - qty_out2) as pcs
                      from orvena_db3.kartu_stok
                      where sumber <> 'J' and kd_lokasi = '30' and jns_lokasi = 'LOKASI' and tgl < p_tgl + 1
                      group by 1, 2, 3
                      having sum(qty_in - qty_out) <> 0 or sum(qty_in2 - qty_out2) <> 0),
         gudang as (select 'gudang' as apa, coalesce(l.kd_sub_lokasi, g.kd_sub_lokasi) || ' ' ||
                           coalesce(l.kd_item, g.kd_item) || ' ' || coalesce(l.kd_warna, g.kd_warna) as kunci,
                           l.kg + l.pcs / 1000 as ledger, g.kg + g.pcs / 1000 as ringkas
                    from gudang_l l
                    full join orvena_db3.fsaldo_gudang(p_tgl) g
                      on g.kd_sub_lokasi = l.kd_sub_lokasi and g.kd_item = l.kd_item and g.kd_warna = l.kd_warna
                    where l.kg is distinct from g.kg or l.pcs is distinct from g.pcs),
         warna as (select 'gudang warna' as apa, k.kd_item || ' ' || k.kd_warna as kunci,
                          sum(k.kg) as ledger, w.kg as ringkas
                   from gudang_l k
                   cross join lateral orvena_db3.fstok_gudang_warna(p_tgl, k.kd_item, k.kd_warna, null) w
                   where k.kd_item not in (select r.kd_item from orvena_db3.vsa_co_gw_2023_all r)
                   group by k.kd_item, k.kd_warna, w.kg
                   having sum(k.kg) <> w.kg),
         batch_l as (select t.tahap, t.jenis, t.dari, m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch,
                            sum(m.kg) as kg, sum(m.pcs) as pcs
                     from (values ('21', '{P,G}'::varchar[], null::date), ('22', '{P,G}', null), ('30', '{P,G}', null),
                                  ('21', '{P}', date '2018-01-01'), ('22', '{K}', null)) t(tahap, jenis, dari)
                     join orvena_db3.kartu_stok x on x.kd_lokasi = t.tahap and x.tgl < p_tgl + 1
                                                 and (t.dari is null or x.tgl >= t.dari)
                     cross join lateral (
                         select case when x.sumber in ('P', 'M') then 'P' else 'G' end as jenis, x.kd_sub_lokasi,
                                x.kd_item, x.qty_in - x.qty_out as kg, x.qty_in2 - x.qty_out2 as pcs
                         union all
                         select 'K', null, substr(x.kd_item, 4, 5), x.qty_in, x.qty_in2
                         where x.kd_transaksi = '795' and x.kd_sub_lokasi = '22-10000' and x.kd_sub_lokasi2 = '21-00000'
                         union all
                         select 'K', null, substr(x.kd_item, 4, 5), -x.qty_in, -x.qty_in2
                         where x.kd_transaksi = '793' and x.kd_sub_lokasi = '22-00000' and x.kd_sub_lokasi2 is null) g
                     cross join lateral (select g.kd_sub_lokasi, g.kd_item, x.kd_warna, x.no_batch, g.kg, g.pcs) m
                     where x.sumber <> 'J' and g.jenis = any (t.jenis)
                     group by 1, 2, 3, 4, 5, 6, 7
                     having sum(m.kg) <> 0 or sum(m.pcs) <> 0),
         batch_s as (select t.tahap, t.jenis, t.dari, s.*
                     from (select distinct b.tahap, b.jenis, b.dari from batch_l b
                           union select '21', '{P,G}'::varchar[], null::date union select '22', '{P,G}', null
                           union select '30', '{P,G}', null union select '21', '{P}', date '2018-01-01'
                           union select '22', '{K}', null) t
                     cross join lateral orvena_db3.fsaldo_batch(p_tgl, t.tahap, t.jenis, null, t.dari) s),
         batch as (select concat_ws(' ', 'batch', coalesce(l.tahap, s.tahap), coalesce(l.jenis, s.jenis)::text,
                                    coalesce(l.dari, s.dari)::text) as apa,
                          concat_ws(' ', coalesce(l.kd_sub_lokasi, s.kd_sub_lokasi), coalesce(l.kd_item, s.kd_item),
                                    coalesce(l.kd_warna, s.kd_warna), coalesce(l.no_batch, s.no_batch)) as kunci,
                          l.kg + l.pcs / 1000, s.kg + s.pcs / 1000
                   from batch_l l
                   full join batch_s s
                     on s.tahap = l.tahap and s.jenis = l.jenis and s.dari is not distinct from l.dari
                    and s.kd_sub_lokasi is not distinct from l.kd_sub_lokasi and s.kd_item is not distinct from l.kd_item
                    and s.kd_warna is not distinct from l.kd_warna and s.no_batch is not distinct from l.no_batch
                   where l.kg is distinct from s.kg or l.pcs is distinct from s.pcs),
         produksi_l as (select m.jenis, m.kd_sub_lokasi, m.kd_item, m.kd_warna, m.no_batch, sum(m.kg) as kg,
                               sum(m.pcs) as pcs
                        from orvena_db3.kartu_stok x
                        cross join lateral orvena_db3.stok_produksi_gerak(x.sumber, x.kd_transaksi, x.jns_koreksi,
                            x.kd_lokasi, x.jns_lokasi, x.kd_sub_lokasi, x.kd_sub_lokasi2, x.kd_item, x.kd_warna,
                            x.no_batch, x.qty_in, x.qty_out, x.qty_in2, x.qty_out2) m
                        where x.tgl < p_tgl + 1 and x.kd_lokasi in ('10', '21', '22')
                        group by 1, 2, 3, 4, 5
                        having sum(m.kg) <> 0 or sum(m.pcs) <> 0),
         produksi_s as (select j.jenis, s.*
                        from unnest('{A,C,G,K,L}'::varchar[]) j(jenis)
                        cross join lateral orvena_db3.fsaldo_produksi(p_tgl, j.jenis) s),
         produksi as (select 'produksi ' || coalesce(l.jenis, s.jenis),
                             concat_ws(' ', coalesce(l.kd_sub_lokasi, s.kd_sub_lokasi), coalesce(l.kd_item, s.kd_item),
                                       coalesce(l.kd_warna, s.kd_warna), coalesce(l.no_batch, s.no_batch)),
                             l.kg + l.pcs / 1000, s.kg + s.pcs / 1000
                      from produksi_l l
                      full join produksi_s s
                        on s.jenis = l.jenis and s.kd_sub_lokasi = l.kd_sub_lokasi and s.kd_item = l.kd_item
                       and s.kd_warna = l.kd_warna and s.no_batch = l.no_batch
                      where l.kg is distinct from s.kg or l.pcs is distinct from s.pcs)
    select * from gudang union all select * from warna union all select * from batch union all select * from produksi
$$;
)";

// Creates pg_temp.selisih_bulan(), which checks the stored month rows themselves. Each warehouse,
// production and batch month row must hold the balance up to its month's end. Its berikut must be
// the key's next stored month, found with lead, or 'infinity' for the last. Warehouse and batch
// rows are checked against the ledger, and production rows against the stok_produksi_hari days
// before the month's end.
const char *kAnyDateMonthRows = R"(
-- The month rows as the ledger gives them: per key and month moved, the balance at the month's end and the
-- key's next month moved. Rows of months whose movements cancel out may stay (an unposted document's month):
-- their balance must still be the ledger's, and the range must reach the next month row.
create function pg_temp.selisih_bulan() returns table (apa text, kunci text)
    language sql as $$
    with g as (select kd_item, kd_warna, kd_sub_lokasi, bulan, berikut, kg, pcs,
                      lead(bulan, 1, 'infinity') over (partition by kd_item, kd_warna, kd_sub_lokasi
                                                       order by bulan) as lanjut
               from orvena_db3.stok_gudang_bulan)
    select 'gudang bulan', concat_ws(' ', g.kd_item, g.kd_warna, g.kd_sub_lokasi, g.bulan)
    from g
    cross join lateral (select coalesce(sum(x.qty_in - x.qty_out), 0) as kg, coalesce(sum(x.qty_in2 - x.qty_out2), 0) as pcs
                        from orvena_db3.kartu_stok x
                        where x.sumber <> 'J' and x.kd_lokasi = '30' and x.jns_lokasi = 'LOKASI'
                          and x.kd_item = g.kd_item and coalesce(x.kd_warna, '') = g.kd_warna
                          and x.kd_sub_lokasi = g.kd_sub_lokasi
                          and x.tgl < (g.bulan + interval '1 month')) l
    where g.kg <> l.kg or g.pcs <> l.pcs or g.berikut <> g.lanjut
    union all
    select 'produksi bulan', concat_ws(' ', p.jenis, p.kd_sub_lokasi, p.kd_item, p.kd_warna, p.no_batch, p.bulan)
    from (select p.*, lead(p.bulan, 1, 'infinity') over (partition by p.jenis, p.kd_sub_lokasi, p.kd_item, p.kd_warna,
                                                                      p.no_batch order by p.bulan) as lanjut,
                 (select coalesce(sum(h.kg), 0) from orvena_db3.stok_produksi_hari h
                  where h.jenis = p.jenis and h.kd_sub_lokasi = p.kd_sub_lokasi and h.kd_item = p.kd_item
                    and h.kd_warna = p.kd_warna and h.no_batch = p.no_batch
                    and h.tgl < p.bulan + interval '1 month') as kg_hari
          from orvena_db3.stok_produksi_bulan p) p
    where p.kg <> p.kg_hari or p.berikut <> p.lanjut
    union all
    select 'batch bulan', concat_ws(' ', k.jenis, k.kd_lokasi, k.kd_sub_lokasi, k.kd_item, k.kd_warna, k.no_batch,
                                    b.bulan)
    from (select b.*, lead(b.bulan, 1, 'infinity') over (partition by b.ibatch order by b.bulan) as lanjut
          from orvena_db3.stok_batch_bulan b) b
    join orvena_db3.stok_batch k on k.ibatch = b.ibatch
    where b.berikut <> b.lanjut
       or (b.kg, b.pcs, b.kg_2018) <> (
              select coalesce(sum(m.kg), 0), coalesce(sum(m.pcs), 0), coalesce(sum(m.kg_2018), 0)
              from orvena_db3.kartu_stok x
              cross join lateral orvena_db3.stok_batch_gerak(x.sumber, x.tgl, x.kd_transaksi, x.kd_lokasi,
                  x.kd_sub_lokasi, x.kd_sub_lokasi2, x.kd_item, x.kd_warna, x.no_batch, x.qty_in, x.qty_out,
                  x.qty_in2, x.qty_out2, x.jns_koreksi) m
              where x.kd_lokasi = k.kd_lokasi and x.tgl < b.bulan + interval '1 month'
                and x.kd_warna is not distinct from k.kd_warna and x.no_batch is not distinct from k.no_batch
                and m.jenis = k.jenis and m.kd_sub_lokasi is not distinct from k.kd_sub_lokasi
                and m.kd_item is not distinct from k.kd_item)
$$;
)";

// Posts a dyeing lot of softcone item 10.<base> wound and handed over on `wound` days back, dyed in colour and
// batch on `dyed` days back; handed to drying on `handed` days back and dried the same day when not null.
const char *kAnyDateLot = R"(
create function pg_temp.lot(p_dasar text, p_warna text, p_batch text, p_wound int, p_dyed int, p_handed int)
    returns text[] language plpgsql as $$
declare
    v_nota text[] := '{}';
    h integer;
begin
    h := pg_temp.dok('791', current_date - p_wound + time '06:00', true, null, jsonb_build_array(jsonb_build_object(
        'kd_item', '10.' || p_dasar, 'kd_sub_lokasi', '10-00000', 'qty1', 10, 'qty2', 8)));
    v_nota := v_nota || (select no_nota::text from orvena_db3.bukti where ibukti = h);
    h := pg_temp.dok('794', current_date - p_wound + time '07:00', true, null, jsonb_build_array(jsonb_build_object(
        'kd_item', '10.' || p_dasar, 'kd_sub_lokasi', '10-00000', 'kd_sub_lokasi2', '21-10000', 'qty2', 10, 'qty7', 8)));
    v_nota := v_nota || (select no_nota::text from orvena_db3.bukti where ibukti = h);
    h := pg_temp.dok('792', current_date - p_dyed + time '08:00', true, null, jsonb_build_array(jsonb_build_object(
        'kd_item', '21.' || p_dasar, 'kd_sub_lokasi', '21-00000', 'kd_warna', p_warna, 'no_batch', p_batch,
        'qty1', 10, 'qty2', 8)));
    v_nota := v_nota || (select no_nota::text from orvena_db3.bukti where ibukti = h);
    if p_handed is not null then
        h := pg_temp.dok('795', current_date - p_handed + time '09:00', true, null, jsonb_build_array(jsonb_build_object(
            'kd_item', '21.' || p_dasar, 'kd_sub_lokasi', '21-00000', 'kd_sub_lokasi2', '22-10000', 'kd_warna', p_warna,
            'no_batch', p_batch, 'qty1', 10, 'qty2', 7.5, 'qty6', 8, 'qty7', 6)));
        v_nota := v_nota || (select no_nota::text from orvena_db3.bukti where ibukti = h);
        h := pg_temp.dok('793', current_date - p_handed + time '10:00', true, null, jsonb_build_array(jsonb_build_object(
            'kd_item', '22.' || p_dasar, 'kd_sub_lokasi', '22-00000', 'kd_warna', p_warna, 'no_batch', p_batch,
            'qty1', 5, 'qty2', 4)));
        v_nota := v_nota || (select no_nota::text from orvena_db3.bukti where ibukti = h);
    end if;
    return v_nota;
end
$$;
)";

// Creates pg_temp.gudang. A receipt, code 882, puts the line at p_tempat with qty1 and qty6 and
// status IN. Any other code gets status OUT, with the line at 30-10000, p_tempat as second place,
// and qty3 and qty8. The document is posted at once and its no_nota returned.
const char *kAnyDateStore = R"(
-- A warehouse receipt (882) or issue (682) of 30.<base> in a colour at a stock place, `days` back; the number.
create function pg_temp.gudang(p_kode text, p_dasar text, p_warna text, p_tempat text, p_days int, p_kg numeric,
                               p_pcs numeric)
    returns text language plpgsql as $$
declare
    h integer;
begin
    insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status)
    values (p_kode, current_date - p_days + time '11:00', '0', 'E', '220', case when p_kode = '882' then 'IN' else 'OUT' end)
    returning ibukti into h;
    if p_kode = '882' then
        insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_sub_lokasi, kd_warna, qty1, qty6, rasio)
        values (h, '30.' || p_dasar, p_tempat, p_warna, p_kg, p_pcs, 1.25);
    else
        insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, qty3, qty8, rasio)
        values (h, '30.' || p_dasar, '30-10000', p_tempat, p_warna, p_kg, p_pcs, 1.25);
    end if;
    update orvena_db3.bukti4 set ispost = '1' where ibukti = h;
    return (select no_nota from orvena_db3.bukti4 where ibukti = h);
end
$$;
)";

// Unlike StockListsTest, this fixture is built per test: gtest constructs a new instance for each
// TEST_F, so each test gets its own database and session.
class AnyDateBalances : public ::testing::Test {
protected:
    // db is declared before s, so it is constructed first, which s needs for db.conninfo().
    AnyDateBalances() : db("test_db_any_date"), s(db.conninfo()) {
        // As in the suite fixture, the tutup_buku columns are cleared before any document is
        // stored.
        db.exec("update orvena_db3.tutup_buku set transaksi = null, buku = null");
        // All pg_temp functions are made in s, the only session that can call them, and dok before
        // the two functions that call it.
        s.exec(kDocumentFunction);
        // selisih has four parts: warehouse balances against fsaldo_gudang, per item and colour
        // against fstok_gudang_warna, batch stock against fsaldo_batch, and production figures
        // against fsaldo_produksi for kinds A, C, G, K and L. The batch part covers five stage,
        // kind and start combinations. Sumber P or M counts as kind P and anything else as G, and
        // kind K is built per base from 795 hand-overs in and 793 dryings out. The five
        // combinations are queried even when the ledger yields no row for them.
        s.exec(kAnyDateDifferences);
        // Month rows of months whose movements cancel out may remain, as after an unposting, and
        // selisih_bulan still requires their balance and berikut to be right.
        s.exec(kAnyDateMonthRows);
        // pg_temp.lot returns the register numbers in posting order: 791, 794 and 792, then 795
        // and 793 when p_handed is given.
        s.exec(kAnyDateLot);
        s.exec(kAnyDateStore);
        // The grey-yarn issue is dated 400 days back, before the earliest lot at 260 days.
        s.exec("insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, kd_barang, qty) "
               "select 'BON-AD' || g.kd_barang, current_date - 400 + time '06:00', 'H', 'A', g.kd_barang, 100000 "
               "from orvena_db3.vitem_bon_grey g where g.kd_item in ('10.14601', '10.14602', '10.14603')");
    }

    // Every day from 280 days back to tomorrow: the rows where a balance differs from the ledger's.
    void expectLedgerOnEveryDay(const std::string &when) {
        // Checks 282 days, from 280 days back to tomorrow, plus the month rows; nulls pad
        // selisih_bulan's two columns to the five of the day rows. The limit applies to the whole
        // union, so at most 20 differing rows are shown.
        const auto differ = s.rows("select d::date, x.* from generate_series(current_date - 280, current_date + 1, "
                                   "interval '1 day') d cross join lateral pg_temp.selisih(d::date) x "
                                   "union all select null, x.*, null, null from pg_temp.selisih_bulan() x limit 20");
        std::string shown;
        for (const auto &row : differ) {
            for (const auto &value : row)
                shown += value + " | ";
            shown += "\n";
        }
        // when names the step in the failure message.
        EXPECT_TRUE(differ.empty()) << when << ":\n" << shown;
    }

    // Constructed before s and destroyed after it, by declaration order.
    TestDatabase db;
    PgSession s;
};

} // namespace

// Each step posts or unposts documents, then checks every day and every month row; later steps
// reach back into months that already hold rows.
TEST_F(AnyDateBalances, MonthRowsFollowBackdatedPostingsAndUnpostings) {
    // Lots and warehouse movements spread over nine months, in date order.
    s.exec("select pg_temp.lot('14601', 'A01', 'AD-1', 260, 255, 200)");
    s.exec("select pg_temp.gudang('882', '14601', 'A01', '30-00000', 250, 50, 40)");
    s.exec("select pg_temp.gudang('882', '14602', 'A01', '30-00001', 240, 30, 24)");
    // Issues 30 kg and 24 pieces of 30.14601 with 30-00000 as second place, 150 days after its
    // receipt.
    s.exec("select pg_temp.gudang('682', '14601', 'A01', '30-00000', 100, 30, 24)");
    s.exec("select pg_temp.lot('14602', 'C03', 'AD-2', 60, 58, 20)");
    // The third lot stays in the dyeing stock: p_handed is null, so it gets no 795 or 793.
    s.exec("select pg_temp.lot('14603', 'A01', 'AD-3', 15, 14, null)");
    // Checks the state with every document posted in date order.
    expectLedgerOnEveryDay("in date order");

    // Dated months behind the later ones: a receipt, a lot dyed and handed over, an issue.
    const std::string receipt = s.scalar("select pg_temp.gudang('882', '14601', 'A01', '30-00000', 180, 20, 16)");
    // The returned array is cast to text, an array literal that the unposting step splices back in
    // as a text[].
    const std::string backLot = s.scalar("select pg_temp.lot('14603', 'C03', 'AD-4', 175, 170, 150)::text");
    // An issue dated 130 days back, earlier than documents already posted at 60 and 15 days back.
    s.exec("select pg_temp.gudang('682', '14602', 'A01', '30-00001', 130, 10, 8)");
    expectLedgerOnEveryDay("after backdated postings");

    // Unposted months after their day: the backdated receipt, the backdated lot (latest document first),
    // and the drying of the first lot.
    s.exec("call orvena_db3.unpost($1)", {receipt});
    // Unposts the backdated lot latest first: ordinality numbers its documents in posting order
    // and the descending array_agg reverses it, so the 793, 795, 792, 794 and 791 run in that
    // order.
    s.exec("do $$ declare n text; begin foreach n in array (select array_agg(x order by o desc) from unnest(" +
           std::string("'") + backLot +
           "'::text[]) with ordinality u(x, o)) loop call orvena_db3.unpost(n); end loop; end $$");
    // Of the lots' 793s, only the first lot's is dated 200 days back, so the scalar returns that
    // drying's no_nota.
    s.exec("call orvena_db3.unpost($1)", {s.scalar("select no_nota from orvena_db3.bukti where kd_transaksi = '793' "
                                                   "and tgl::date = current_date - 200")});
    // Month rows touched by the unpostings must still match the ledger on every day.
    expectLedgerOnEveryDay("after unpostings");

    // Posted again later, into months that now hold rows of nothing but cancelled movements.
    s.exec("select pg_temp.gudang('882', '14601', 'A01', '30-00000', 185, 7, 5)");
    // Lot AD-5, dyed 171 days back and handed over at 160, is posted into the months around the
    // unposted AD-4.
    s.exec("select pg_temp.lot('14603', 'C03', 'AD-5', 178, 171, 160)");
    // The final check after posting into those months again.
    expectLedgerOnEveryDay("after posting again");
}
