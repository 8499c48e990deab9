/*
 * Checks the stock ledger of a yarn production chain against a live test database. Documents are
 * posted through the Documents helpers, and the balances are read back three ways: through copies
 * of the document screens' availability formulas, through the per-place position views, and
 * through the fsaldo and fstok summaries. The Ledger fixture seeds one item number in four kinds,
 * a grey-yarn conversion and a 1000 kg issue. Its helpers read two-column results, check a
 * position against fstok, compare the whole fsaldo summary with kartu_stok, and post signed or
 * direction-tagged corrections. Within each test the assertions depend on order, because every
 * balance builds on the documents posted before it.
 */
#include "documents.h"
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using Documents::Columns;

namespace {

// The availability formulas of the document screens, written as the screens write them, for one item
// (parameter $1) at a document date ($2). Each returns kilograms and pieces.

// Softcone results stock (the 794 hand-over list and the 799 results mode).
const char *const kSoftcone = R"(
with k as (select * from orvena_db3.vkartu_stok_p1
           where kd_lokasi = '10' and kd_item = $1 and tgl::date <= $2::date)
select (awmasuk1 + (awmasuk5 + awmasuk5in) + (awmasuk3 + awmasuk3in) + (awkoreksi1 + awkoreksi1in))
       - (awkeluar1 + (awkeluar5 + awkeluar5out) + (awkeluar3 + awkeluar3out)),
       (awmasuk2 + (awmasuk6 + awmasuk6in) + (awmasuk4 + awmasuk4in) + (awkoreksi2 + awkoreksi2in))
       - (awkeluar2 + (awkeluar6 + awkeluar6out) + (awkeluar4 + awkeluar4out))
from (select
  round(coalesce(sum(qty_in - qty_out) filter (where kd_transaksi = '791'), 0), 4) as awmasuk1,
  round(coalesce(sum(qty_in2 - qty_out2) filter (where kd_transaksi = '791'), 0), 4) as awmasuk2,
  round(coalesce(sum(qty_in - qty_out) filter (where kd_transaksi = '799' and jns_koreksi = 'RETUR GD WARNA2'), 0), 4) as awmasuk5,
  round(coalesce(sum(qty_in) filter (where kd_transaksi = '799' and jns_koreksi = 'RETUR_GD_WARNA2_IN'), 0), 4) as awmasuk5in,
  round(coalesce(sum(qty_in2 - qty_out2) filter (where kd_transaksi = '799' and jns_koreksi = 'RETUR GD WARNA2'), 0), 4) as awmasuk6,
  round(coalesce(sum(qty_in2) filter (where kd_transaksi = '799' and jns_koreksi = 'RETUR_GD_WARNA2_IN'), 0), 4) as awmasuk6in,
  round(coalesce(sum(qty_in - qty_out) filter (where kd_transaksi = '799' and jns_koreksi = 'PROSES ULANG'), 0), 4) as awmasuk3,
  round(coalesce(sum(qty_in) filter (where kd_transaksi = '799' and jns_koreksi = 'PROSES_ULANG_IN'), 0), 4) as awmasuk3in,
  round(coalesce(sum(qty_in2 - qty_out2) filter (where kd_transaksi = '799' and jns_koreksi = 'PROSES ULANG'), 0), 4) as awmasuk4,
  round(coalesce(sum(qty_in2) filter (where kd_transaksi = '799' and jns_koreksi = 'PROSES_ULANG_IN'), 0), 4) as awmasuk4in,
  round(coalesce(sum(qty_in - qty_out) filter (where kd_transaksi = '799' and jns_koreksi = 'KOREKSI2' and qty_in > 0), 0), 4) as awkoreksi1,
  round(coalesce(sum(qty_in) filter (where kd_transaksi = '799' and jns_koreksi = 'KOREKSI2_IN'), 0), 4) as awkoreksi1in,
  round(coalesce(sum(qty_in2 - qty_out2) filter (where kd_transaksi = '799' and jns_koreksi = 'KOREKSI2' and qty_in > 0), 0), 4) as awkoreksi2,
  round(coalesce(sum(qty_in2) filter (where kd_transaksi = '799' and jns_koreksi = 'KOREKSI2_IN'), 0), 4) as awkoreksi2in,
  round(coalesce(sum(qty_out - qty_in) filter (where kd_transaksi = '794'), 0), 4) as awkeluar1,
  round(coalesce(sum(qty_out2 - qty_in2) filter (where kd_transaksi = '794'), 0), 4) as awkeluar2,
  round(coalesce(sum(qty_out - qty_in) filter (where kd_transaksi = '799' and jns_koreksi = 'KELUAR PROSES'), 0), 4) as awkeluar5,
  round(coalesce(sum(qty_out) filter (where kd_transaksi = '799' and jns_koreksi = 'KELUAR_PROSES_OUT'), 0), 4) as awkeluar5out,
  round(coalesce(sum(qty_out2 - qty_in2) filter (where kd_transaksi = '799' and jns_koreksi = 'KELUAR PROSES'), 0), 4) as awkeluar6,
  round(coalesce(sum(qty_out2) filter (where kd_transaksi = '799' and jns_koreksi = 'KELUAR_PROSES_OUT'), 0), 4) as awkeluar6out,
  round(coalesce(sum(qty_out - qty_in) filter (where kd_transaksi = '799' and jns_koreksi in ('KOREKSI2', 'KEMITRAAN', 'RETUR GD WARNA2') and qty_in < 0), 0), 4) as awkeluar3,
  round(coalesce(sum(qty_out) filter (where kd_transaksi = '799' and jns_koreksi in ('KOREKSI2_OUT', 'KEMITRAAN_OUT', 'RETUR_GD_WARNA2_OUT')), 0), 4) as awkeluar3out,
  round(coalesce(sum(qty_out2 - qty_in2) filter (where kd_transaksi = '799' and jns_koreksi in ('KOREKSI2', 'KEMITRAAN', 'RETUR GD WARNA2') and qty_in < 0), 0), 4) as awkeluar4,
  round(coalesce(sum(qty_out2) filter (where kd_transaksi = '799' and jns_koreksi in ('KOREKSI2_OUT', 'KEMITRAAN_OUT', 'RETUR_GD_WARNA2_OUT')), 0), 4) as awkeluar4out
  from k) t)";

// Grey yarn in process at the softcone stage (the 791 list), kilograms only.
const char *const kGreyYarn = R"(
with k as (select * from orvena_db3.vkartu_stok_p1
           where kd_lokasi = '10' and kd_item = $1 and tgl::date <= $2::date)
select round((awmasuk1 + (awmasuk3 + awmasuk3in) + (awkoreksi1 + awkoreksi1in))
             - (awkeluar1 + (awkeluar5 + awkeluar5out)), 4)
from (select
  (select round(coalesce(sum(b.qty), 0), 4) from krdl02.vvbon_barang_nbb b
   join orvena_db3.vkonversi_item_pgd v on b.kd_barang in (v.kd_item2, v.kd_item3, v.kd_item4)
   where v.kd_item1 = $1 and b.id_bag = 'H' and b.id_sub_bag = 'A' and b.tgl::date <= $2::date) as awmasuk1,
  round(coalesce(sum(qty_out - qty_in) filter (where kd_transaksi = '799' and jns_koreksi = 'RETUR GD WARNA'), 0), 4) as awmasuk3,
  round(coalesce(sum(qty_in) filter (where kd_transaksi = '799' and jns_koreksi = 'RETUR_GD_WARNA_IN'), 0), 4) as awmasuk3in,
  round(coalesce(sum(qty_out - qty_in) filter (where kd_transaksi = '799' and jns_koreksi = 'KOREKSI1' and qty_in < 0), 0), 4) as awkoreksi1,
  round(coalesce(sum(qty_in) filter (where kd_transaksi = '799' and jns_koreksi = 'KOREKSI1_IN'), 0), 4) as awkoreksi1in,
  round(coalesce(sum(qty_in - qty_out) filter (where kd_transaksi = '791' and jns_lokasi = 'LOKASI'), 0), 4) as awkeluar1,
  round(coalesce(sum(qty_in - qty_out) filter (where kd_transaksi = '799' and jns_koreksi = 'KOREKSI1' and qty_in > 0), 0), 4) as awkeluar5,
  round(coalesce(sum(qty_out) filter (where kd_transaksi = '799' and jns_koreksi = 'KOREKSI1_OUT'), 0), 4) as awkeluar5out
  from k) t)";

// Supply of the dyeing machines (the 792 list) for a dyed item; $3 is the open document, whose lines are
// deducted. The same formula over the summary (fsaldo) instead of the card view is kDyeingFast.
const char *const kDyeingTerms = R"(
select round(coalesce(sum(qty_in - qty_out) filter (where kd_item = '10.' || substr($1, 4, 20)
             and kd_transaksi = '794' and jns_lokasi = 'PROSES'), 0), 2) as awmasuk1,
       round(coalesce(sum(qty_in2 - qty_out2) filter (where kd_item = '10.' || substr($1, 4, 20)
             and kd_transaksi = '794' and jns_lokasi = 'PROSES'), 0), 2) as awmasuk2,
       round(coalesce(sum(qty_in - qty_out) filter (where kd_item = $1 and kd_transaksi = '804'
             and jns_koreksi = 'KOREKSI1' and qty_in > 0), 0), 2) as awmasuk3,
       round(coalesce(sum(qty_in2 - qty_out2) filter (where kd_item = $1 and kd_transaksi = '804'
             and jns_koreksi = 'KOREKSI1' and qty_in2 > 0), 0), 2) as awmasuk4,
       round(coalesce(sum(qty_in - qty_out) filter (where kd_item = $1 and kd_transaksi = '792'
             and jns_lokasi = 'LOKASI'), 0), 2) as awkeluar1,
       round(coalesce(sum(qty_in2 - qty_out2) filter (where kd_item = $1 and kd_transaksi = '792'
             and jns_lokasi = 'LOKASI'), 0), 2) as awkeluar2,
       round(coalesce(sum(qty_out - qty_in) filter (where kd_item = $1 and kd_transaksi = '804'
             and jns_koreksi = 'KOREKSI1' and qty_in < 0), 0), 2) as awkoreksi1,
       round(coalesce(sum(qty_out2 - qty_in2) filter (where kd_item = $1 and kd_transaksi = '804'
             and jns_koreksi = 'KOREKSI1' and qty_in2 < 0), 0), 2) as awkoreksi2
)";

// Wraps kDyeingTerms around a FROM clause supplied by the caller, so the card view and the summary
// share one formula. Kilograms are the hand-over plus positive corrections, less 792 output and
// negative corrections, less the open document's lines. source must hold the row source and its
// own where clause and may use $1 and $2; $3 is the open document's ibukti.
std::string dyeingList(const std::string &source) {
    // The left join keeps the row when the open document has no line for $1, and coalesce then
    // deducts 0; only lines with kd_item = $1 are counted. The outer where tests pieces before
    // that deduction, so an item without pieces yields no row, which pair turns into {0, 0}.
    return "select (s.awmasuk1 + s.awmasuk3) - (s.awkeluar1 + s.awkoreksi1) - coalesce(b.qty1, 0), "
           "       (s.awmasuk2 + s.awmasuk4) - (s.awkeluar2 + s.awkoreksi2) - coalesce(b.qty2, 0) "
           "from (" +
           std::string(kDyeingTerms) + " from " + source +
           ") s "
           "left join (select kd_item, coalesce(sum(qty1), 0) as qty1, coalesce(sum(qty2), 0) as qty2 "
           "           from orvena_db3.bukti_detail where ibukti = $3::integer group by ibukti, kd_item) b "
           "       on b.kd_item = $1 "
           "where (s.awmasuk2 + s.awmasuk4) - (s.awkeluar2 + s.awkoreksi2) > 0";
}

// Card-view variant: rows at kd_lokasi '21' up to the whole of day $2, because tgl is cast to a
// date. It reads both the dyed item and its '10.' twin; for example '21.15001' also reads
// '10.15001', since substr($1, 4, 20) drops the three-character prefix.
const std::string kDyeing =
    dyeingList("orvena_db3.vkartu_stok_p1 where kd_lokasi = '21' "
               "and kd_item in ($1, '10.' || substr($1, 4, 20)) and tgl::date <= $2::date");
// Summary variant with the same item filter. fsaldo takes the date and location as arguments, so
// the date limit sits in the call rather than in a where clause. The test expects both variants to
// give the same pair.
const std::string kDyeingFast = dyeingList("orvena_db3.fsaldo($2::date, '21') "
                                           "where kd_item in ($1, '10.' || substr($1, 4, 20))");

// Supply of the drying machines (the 793 list) per base, colour and batch; $2 is the open document.
const char *const kDrying = R"(
select a.qty, a.qty2
from (select item, sum(qty) as qty, sum(qty2) as qty2
      from (select (substr(kd_item, 4, 5) || '.' || kd_warna || '.' || no_batch) as item, qty_in as qty,
                   qty_in2 as qty2
            from orvena_db3.gd_stok
            where kd_transaksi = '795' and kd_sub_lokasi = '22-10000' and kd_sub_lokasi2 = '21-00000'
            union all
            select (substr(kd_item, 4, 5) || '.' || kd_warna || '.' || no_batch), -qty_in, -qty_in2
            from orvena_db3.gd_stok
            where kd_transaksi = '793' and kd_sub_lokasi = '22-00000' and kd_sub_lokasi2 is null
            union all
            select (substr(a.kd_item, 4, 5) || '.' || a.kd_warna || '.' || a.no_batch), -a.qty1, -a.qty2
            from orvena_db3.bukti_detail a, orvena_db3.bukti b
            where b.kd_transaksi = '793' and a.ibukti = b.ibukti and b.ibukti = $2::integer) x
      group by item) a
where a.item = $1)";

// Fixture giving each test a fresh database and session; the constructor seeds the reference data
// every test relies on.
class Ledger : public ::testing::Test {
protected:
    // Runs before each test, so every test starts from the same seeded items, conversion and
    // issue.
    Ledger()
        : db("test_db_ledger")
        , s(db.conninfo()) {
        // Creates item number 15001 in kinds 10, 21, 22 and 30. Codes such as '21.15001' then
        // match the '10.' || substr twin rule of the dyeing formula and the substr(kd_item, 4, 5)
        // key of the drying formula. Kind 10 gets rasio 0.05, the others 1.25; rasio2 is 1.25 for
        // all four.
        s.exec("insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_satuan, "
               "min_stok,"
               " isfixed, rasio, rasio2) "
               "select k || '.15001', k, 'UJI 15001', '10', 'C30', 'PC', 0, '0', "
               "       case when k = '10' then 0.05 else 1.25 end, 1.25 "
               "from unnest(array['10', '21', '22', '30']) k");
        // Links grey yarn BG-15001 to softcone item 10.15001 through kd_item2, one of the three
        // columns kGreyYarn's join accepts.
        s.exec(
            "insert into orvena_db3.konversi_item_pgd (kd_item1, kd_item2) values ('10.15001', 'BG-15001')");
        // A 1000 kg issue on 1 February under id_bag 'H' and id_sub_bag 'A'. It precedes every
        // document in the tests, so it is kGreyYarn's awmasuk1 at every later date.
        s.exec("insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, kd_barang, qty) "
               "values ('BON-U1', '2027-02-01 08:00', 'H', 'A', 'BG-15001', 1000)");
    }

    // Runs a query and returns the first row's first two columns through num; later rows are
    // ignored. An empty result gives {0, 0}, which is what the dyeing formula's where clause
    // produces for an item without pieces.
    std::array<double, 2> pair(const std::string &sql, const PgSession::Params &params) {
        const auto r = s.rows(sql, params);
        if (r.empty())
            return {0, 0};
        return {num(r[0][0]), num(r[0][1])};
    }

    // Stock of the item at a place up to the end of a day: the position view and the summary agree.
    std::array<double, 2> position(const std::string &item, const std::string &place,
                                   const std::string &day) {
        // Sums raw movements through the last second of the day: day + 1 day - 1 second. For
        // example '2027-03-05' covers up to 2027-03-05 23:59:59, so a document timed 23:59:59
        // counts on its own day.
        const auto viewed =
            pair("select coalesce(sum(qty_in - qty_out), 0), coalesce(sum(qty_in2 - qty_out2), 0) "
                 "from orvena_db3.gd_stok where kd_item = $1 and kd_sub_lokasi = $2 "
                 "and tgl <= $3::date + interval '1 day' - interval '1 second'",
                 {item, place, day});
        // fstok is asked for the same item, place and day; its first row supplies kg and pcs.
        const auto summed = pair("select kg, pcs from orvena_db3.fstok($1, $2, $3)", {item, place, day});
        // A mismatch is reported but does not stop the test. The caller's expectation checks the
        // view's figures, and these two lines check that the summary agrees with them.
        EXPECT_DOUBLE_EQ(viewed[0], summed[0]) << item << " at " << place;
        EXPECT_DOUBLE_EQ(viewed[1], summed[1]) << item << " at " << place;
        // Always returns the view's figures, never fstok's.
        return viewed;
    }

    // Every key of the summary at a date against the ledger rows summed directly.
    void expectSummaryMatchesLedger(const std::string &day) {
        // Builds the summary side f from fsaldo at day and the ledger side p from kartu_stok, both
        // grouped by the same seven keys, and counts keys whose four sums differ. On the ledger
        // side null keys become '', colour is kept only for kd_lokasi '30', and rows with sumber
        // 'J' are left out; fsaldo must group the same way to match. tgl < day + 1 takes every
        // moment of the day.
        const std::string mismatches = s.scalar(
            "with f as (select kd_lokasi, kd_sub_lokasi, kd_item, kd_warna, jns_lokasi, kd_transaksi, "
            "jns_koreksi, "
            "                  sum(qty_in) i, sum(qty_out) o, sum(qty_in2) i2, sum(qty_out2) o2 "
            "           from orvena_db3.fsaldo($1::date) group by 1, 2, 3, 4, 5, 6, 7), "
            "     p as (select coalesce(kd_lokasi, '') kd_lokasi, coalesce(kd_sub_lokasi, '') kd_sub_lokasi, "
            "                  coalesce(kd_item, '') kd_item, "
            "                  case when kd_lokasi = '30' then coalesce(kd_warna, '') else '' end kd_warna, "
            "                  coalesce(jns_lokasi, '') jns_lokasi, kd_transaksi, jns_koreksi, "
            "                  sum(qty_in) i, sum(qty_out) o, sum(qty_in2) i2, sum(qty_out2) o2 "
            "           from orvena_db3.kartu_stok where sumber <> 'J' and tgl < $1::date + 1 "
            "           group by 1, 2, 3, 4, 5, 6, 7) "
            "select count(*) from f full join p using (kd_lokasi, kd_sub_lokasi, kd_item, kd_warna, "
            "jns_lokasi, "
            "                                          kd_transaksi, jns_koreksi) "
            "where coalesce(f.i, 0) <> coalesce(p.i, 0) or coalesce(f.o, 0) <> coalesce(p.o, 0) "
            "   or coalesce(f.i2, 0) <> coalesce(p.i2, 0) or coalesce(f.o2, 0) <> coalesce(p.o2, 0)",
            {day});
        // Missing sums are coalesced to 0, so a key present on only one side counts as a mismatch
        // unless all its sums are zero. scalar returns text, hence the comparison with the string
        // "0".
        EXPECT_EQ(mismatches, "0") << "summary against ledger at " << day;
    }

    // Posts one 'bukti' document of the given code with no_resep set to kind, kilograms in qty4
    // and pieces in qty5. Signs are passed through unchanged, so a signed correction such as
    // KOREKSI2 -2.5 is written with its minus. Returns what Documents::posted returns, the same
    // kind of value the chain test later hands to unpost.
    std::string correction(const std::string &code, const std::string &tgl, const std::string &kind,
                           const std::string &item, const std::string &place, const std::string &kg,
                           const std::string &pcs, const Columns &more = {}) {
        Columns line{{"kd_item", item}, {"kd_sub_lokasi", place}, {"qty4", kg}, {"qty5", pcs}};
        // Extra columns such as kd_warna and no_batch are appended after the four fixed ones.
        line.insert(line.end(), more.begin(), more.end());
        return Documents::posted(s, "bukti", code, tgl, {{"no_resep", kind}}, {line});
    }

    // Declared before s, so it is constructed first; s is built from db.conninfo(), and reversing
    // these two declarations would call conninfo on an object not yet constructed.
    TestDatabase db;
    PgSession s;
};

} // namespace

// The whole path 791 -> 794 -> 792 -> 795 -> 793 -> 796 -> 881 -> 682/688, with corrections of both
// conventions, read through the screens' formulas, the position views and the summary.
TEST_F(Ledger, DocumentChainGivesTheStockOfEveryStage) {
    // Softcone: 200 springs (250 kg) wound; results corrected +5/+4 (KOREKSI2_IN), -2.5/-2 (signed KOREKSI2),
    // 1.25/1 out (KOREKSI2_OUT) and +2.5/+2 (signed KOREKSI2): 253.75 kg, 203 pieces.
    Documents::posted(
        s, "bukti", "791", "2027-03-02 07:00", {},
        {{{"kd_item", "10.15001"}, {"kd_sub_lokasi", "10-00000"}, {"qty1", "250"}, {"qty2", "200"}}});
    // Softcone corrections traced through kSoftcone: KOREKSI2_IN 5/4 lands in awkoreksi1in and
    // awkoreksi2in.
    correction("799", "2027-03-02 09:00", "KOREKSI2_IN", "10.15001", "10-00000", "5", "4");
    // A negative KOREKSI2 matches the qty_in < 0 filter and enters awkeluar3 as qty_out - qty_in =
    // 2.5, a decrease.
    correction("799", "2027-03-02 09:10", "KOREKSI2", "10.15001", "10-00000", "-2.5", "-2");
    // KOREKSI2_OUT enters awkeluar3out and awkeluar4out as 1.25 and 1.
    correction("799", "2027-03-02 09:20", "KOREKSI2_OUT", "10.15001", "10-00000", "1.25", "1");
    // A positive KOREKSI2 matches qty_in > 0 and enters awkoreksi1 and awkoreksi2. Total: 250 + 5
    // + 2.5 - 2.5 - 1.25 = 253.75 kg and 200 + 4 + 2 - 2 - 1 = 203 pieces.
    correction("799", "2027-03-02 09:30", "KOREKSI2", "10.15001", "10-00000", "2.5", "2");
    // Grey yarn in process: 1000 kg issued, 250 wound; corrections +10 (KOREKSI1_IN), signed KOREKSI1 -4
    // (an increase) and +3 (a decrease), signed RETUR GD WARNA -6 (an increase), RETUR_GD_WARNA_IN +2,
    // KOREKSI1_OUT 1: 768 kg.
    correction("799", "2027-03-02 10:00", "KOREKSI1_IN", "10.15001", "10-00000", "10", "0.0551");
    // A negative KOREKSI1 matches qty_in < 0 and adds qty_out - qty_in = 4 to awkoreksi1. That is
    // an increase in this formula, the opposite of the softcone convention.
    correction("799", "2027-03-02 10:10", "KOREKSI1", "10.15001", "10-00000", "-4", "-0.022");
    // A positive KOREKSI1 enters awkeluar5 and removes 3 kg.
    correction("799", "2027-03-02 10:20", "KOREKSI1", "10.15001", "10-00000", "3", "0.0165");
    // RETUR GD WARNA is summed as qty_out - qty_in, so -6 adds 6 kg to awmasuk3.
    correction("799", "2027-03-02 10:30", "RETUR GD WARNA", "10.15001", "10-00000", "-6", "-0.0331");
    // RETUR_GD_WARNA_IN adds 2 kg through awmasuk3in.
    correction("799", "2027-03-02 10:40", "RETUR_GD_WARNA_IN", "10.15001", "10-00000", "2", "0.011");
    // KOREKSI1_OUT removes 1 kg through awkeluar5out. Total: 1000 + 6 + 2 + 4 + 10 - (250 + 3 + 1)
    // = 768, where 250 is the wound quantity taken in awkeluar1.
    correction("799", "2027-03-02 10:50", "KOREKSI1_OUT", "10.15001", "10-00000", "1", "0.0055");

    // The corrections are timed after midnight of 2 March but still count, because tgl is cast to
    // a date before the comparison with $2.
    EXPECT_EQ(pair(kSoftcone, {"10.15001", "2027-03-02"}), (std::array<double, 2>{253.75, 203}));
    // scalar returns text, which num converts before the double comparison.
    EXPECT_DOUBLE_EQ(num(s.scalar(kGreyYarn, {"10.15001", "2027-03-02"})), 768);
    // A day before every document: each filtered sum is empty, coalesce makes it 0, and the
    // formula returns a row of zeros rather than no row.
    EXPECT_EQ(pair(kSoftcone, {"10.15001", "2027-03-01"}), (std::array<double, 2>{0, 0}));

    // 794 at the last second of 5 March: 160 springs, 200 kg to the dyeing process place. It counts on
    // documents dated 5 March whatever their time, not on those of 4 March.
    Documents::posted(s, "bukti", "794", "2027-03-05 23:59:59", {},
                      {{{"kd_item", "10.15001"},
                        {"kd_sub_lokasi", "10-00000"},
                        {"kd_sub_lokasi2", "21-10000"},
                        {"qty1", "253.75"},
                        {"qty6", "203"},
                        {"qty2", "200"},
                        {"qty7", "160"}}});
    // The 794 timed 23:59:59 on 5 March is not counted on the 4th.
    EXPECT_EQ(pair(kSoftcone, {"10.15001", "2027-03-04"}), (std::array<double, 2>{253.75, 203}));
    // On the 5th, awkeluar1 takes 200 kg and 160 pieces of the hand-over, leaving 253.75 - 200 =
    // 53.75 and 203 - 160 = 43.
    EXPECT_EQ(pair(kSoftcone, {"10.15001", "2027-03-05"}), (std::array<double, 2>{53.75, 43}));
    // On the 4th there are no pieces at location 21, so the where clause drops the row and pair
    // reports {0, 0}.
    EXPECT_EQ(pair(kDyeing, {"21.15001", "2027-03-04", "0"}), (std::array<double, 2>{0, 0}))
        << "no supply is listed before the hand-over's day";
    // The query for 21.15001 picks up the 794 rows of 10.15001 at jns_lokasi 'PROSES' through the
    // '10.' twin rule.
    EXPECT_EQ(pair(kDyeing, {"21.15001", "2027-03-05", "0"}), (std::array<double, 2>{200, 160}))
        << "the dyed item counts the hand-over of its softcone twin";

    // Dyeing supply corrected with signed KOREKSI1 on the process place: +6.25/+5 and -2.5/-2.
    correction("804", "2027-03-05 00:00", "KOREKSI1", "21.15001", "21-10000", "6.25", "5");
    // A negative KOREKSI1 enters awkoreksi1 and awkoreksi2 as qty_out - qty_in.
    correction("804", "2027-03-05 08:00", "KOREKSI1", "21.15001", "21-10000", "-2.5", "-2");
    // 200 + 6.25 - 2.5 = 203.75 kg and 160 + 5 - 2 = 163 pieces.
    EXPECT_EQ(pair(kDyeing, {"21.15001", "2027-03-05", "0"}), (std::array<double, 2>{203.75, 163}));

    // 792: 150 cones dyed, 187.5 kg, colour A01, batch 06/03/30.
    Documents::posted(s, "bukti", "792", "2027-03-06 08:00", {{"jenis", "-"}},
                      {{{"kd_item", "21.15001"},
                        {"kd_sub_lokasi", "21-00000"},
                        {"kd_warna", "A01"},
                        {"no_batch", "06/03/30"},
                        {"qty2", "150"},
                        {"qty1", "187.5"},
                        {"rasio", "1.25"}}});
    // The 792 enters awkeluar1 and awkeluar2 at jns_lokasi 'LOKASI': 203.75 - 187.5 = 16.25 and
    // 163 - 150 = 13.
    EXPECT_EQ(pair(kDyeing, {"21.15001", "2027-03-06", "0"}), (std::array<double, 2>{16.25, 13}));
    // The summary variant must agree with the card view on the same day.
    EXPECT_EQ(pair(kDyeingFast, {"21.15001", "2027-03-06", "0"}), (std::array<double, 2>{16.25, 13}));
    // On the day before the 792 the summary still shows 203.75/163, so fsaldo keeps to its date
    // argument.
    EXPECT_EQ(pair(kDyeingFast, {"21.15001", "2027-03-05", "0"}), (std::array<double, 2>{203.75, 163}));

    // The open, unposted document's own lines reduce the list at once, and nothing else sees them.
    const int open = Documents::create(s, "bukti", "792", "2027-03-06 09:00", {},
                                       {{{"kd_item", "21.15001"},
                                         {"kd_sub_lokasi", "21-00000"},
                                         {"kd_warna", "A01"},
                                         {"no_batch", "06/03/30"},
                                         {"qty2", "3"},
                                         {"qty1", "3.75"}}});
    // create leaves the document unposted and returns its ibukti, which becomes $3. Its 3.75/3 is
    // subtracted only here, through bukti_detail: 16.25 - 3.75 = 12.5 and 13 - 3 = 10.
    EXPECT_EQ(pair(kDyeing, {"21.15001", "2027-03-06", std::to_string(open)}),
              (std::array<double, 2>{12.5, 10}));
    // The join with the open lines sits outside the source, so the summary variant deducts them
    // the same way.
    EXPECT_EQ(pair(kDyeingFast, {"21.15001", "2027-03-06", std::to_string(open)}),
              (std::array<double, 2>{12.5, 10}));

    // 795: 140 cones of the batch to drying at the batch's 1.25 kg per cone; a signed KOREKSI2 takes 2 cones.
    Documents::posted(s, "bukti", "795", "2027-03-06 15:00", {{"jenis", "-"}},
                      {{{"kd_item", "21.15001"},
                        {"kd_warna", "A01"},
                        {"no_batch", "06/03/30"},
                        {"kd_sub_lokasi", "21-00000"},
                        {"qty1", "187.5"},
                        {"qty6", "150"},
                        {"kd_sub_lokasi2", "22-10000"},
                        {"qty7", "140"},
                        {"qty2", "175"}}});
    // Colour and batch are passed as extra columns, so the correction is booked against that
    // batch.
    correction("804", "2027-03-06 16:00", "KOREKSI2", "21.15001", "21-00000", "-2.5", "-2",
               {{"kd_warna", "A01"}, {"no_batch", "06/03/30"}});

    // 793: 130 cones dried; 807 KOREKSI3 on the drying process place does not enter the drying supply.
    Documents::posted(s, "bukti", "793", "2027-03-07 08:00", {{"jenis", "-"}},
                      {{{"kd_item", "22.15001"},
                        {"kd_sub_lokasi", "22-00000"},
                        {"kd_warna", "A01"},
                        {"no_batch", "06/03/30"},
                        {"qty2", "130"},
                        {"qty1", "162.5"},
                        {"rasio", "1.25"}}});
    // 807 is not among kDrying's kd_transaksi filters, which take only '795' and '793' rows from
    // gd_stok, so the drying supply stays at 12.5/10.
    correction("807", "2027-03-07 09:00", "KOREKSI3", "22.15001", "22-10000", "1.25", "1",
               {{"kd_warna", "A01"}, {"no_batch", "06/03/30"}});
    // The key is substr(kd_item, 4, 5) || '.' || colour || '.' || batch. kDrying has no date
    // parameter, so every row of the key counts whatever its date. 795 rows in at 22-10000 less
    // 793 rows at 22-00000 give 175 - 162.5 = 12.5 kg and 140 - 130 = 10 cones.
    EXPECT_EQ(pair(kDrying, {"15001.A01.06/03/30", "0"}), (std::array<double, 2>{12.5, 10}));
    // An open 793 for the same batch; kDrying deducts its bukti_detail lines only when its ibukti
    // is passed as $2.
    const int dryingOpen = Documents::create(s, "bukti", "793", "2027-03-07 10:00", {},
                                             {{{"kd_item", "22.15001"},
                                               {"kd_sub_lokasi", "22-00000"},
                                               {"kd_warna", "A01"},
                                               {"no_batch", "06/03/30"},
                                               {"qty2", "4"},
                                               {"qty1", "5"}}});
    // 12.5 - 5 = 7.5 kg and 10 - 4 = 6 cones.
    EXPECT_EQ(pair(kDrying, {"15001.A01.06/03/30", std::to_string(dryingOpen)}),
              (std::array<double, 2>{7.5, 6}));

    // 796: 120 cones to the warehouse, which receives them with 881 and issues 50 cones (682) and, to a
    // partner, 11.6 kg / 9.28 cones taken from stock (688 books what it took, not what it sent).
    Documents::posted(s, "bukti", "796", "2027-03-07 14:00", {{"jenis", "-"}},
                      {{{"kd_item", "22.15001"},
                        {"kd_warna", "A01"},
                        {"no_batch", "06/03/30"},
                        {"kd_sub_lokasi", "22-00000"},
                        {"qty1", "162.5"},
                        {"qty6", "130"},
                        {"kd_sub_lokasi2", "22-10000"},
                        {"qty7", "120"},
                        {"qty2", "150"}}});
    // 881 is a bukti4 document with that table's column layout; it receives 150 kg and 120 cones
    // at 30-00000.
    Documents::posted(s, "bukti4", "881", "2027-03-08 10:00", {},
                      {{{"kd_item", "30.15001"},
                        {"kd_warna", "A01"},
                        {"no_batch", "06/03/30"},
                        {"qty6", "120"},
                        {"qty1", "150"},
                        {"kd_sub_lokasi", "30-00000"},
                        {"rasio", "1.25"}}});
    // 682 issues qty8 = 50 cones and qty3 = 62.5 kg from 30-00000.
    Documents::posted(s, "bukti4", "682", "2027-03-09 09:00", {},
                      {{{"kd_item", "30.15001"},
                        {"kd_warna", "A01"},
                        {"kd_sub_lokasi2", "30-00000"},
                        {"kd_sub_lokasi", "30-10000"},
                        {"qty1", "150"},
                        {"qty6", "120"},
                        {"qty8", "50"},
                        {"qty3", "62.5"},
                        {"status", "LUSI"}}});
    // 688 is expected to book qty9 and qty10 (11.6 kg, 9.28 cones) rather than qty3 and qty8 (12
    // and 10). The 30-00000 balance below rests on that: 150 - 62.5 - 11.6 = 75.9 kg and 120 - 50
    // - 9.28 = 60.72 cones.
    Documents::posted(s, "bukti4", "688", "2027-03-09 10:00", {},
                      {{{"kd_item", "30.15001"},
                        {"kd_warna", "A01"},
                        {"kd_sub_lokasi2", "30-00000"},
                        {"kd_sub_lokasi", "30-10000"},
                        {"qty8", "10"},
                        {"qty3", "12"},
                        {"qty9", "11.6"},
                        {"qty10", "9.28"},
                        {"status", "LAINNYA"}}});

    // Positions of every stage, kilograms and pieces.
    const std::string end = "2027-03-31";
    // Each call also asserts that fstok agrees with gd_stok for that item and place.
    EXPECT_EQ(position("10.15001", "10-00000", end), (std::array<double, 2>{53.75, 43}));
    EXPECT_EQ(position("10.15001", "21-10000", end), (std::array<double, 2>{12.5, 10}));
    EXPECT_EQ(position("21.15001", "21-10000", end), (std::array<double, 2>{3.75, 3}));
    EXPECT_EQ(position("21.15001", "21-00000", end), (std::array<double, 2>{10, 8}));
    EXPECT_EQ(position("21.15001", "22-10000", end), (std::array<double, 2>{12.5, 10}));
    // The 807 KOREKSI3 appears in this position even though it stayed out of the drying supply.
    EXPECT_EQ(position("22.15001", "22-10000", end), (std::array<double, 2>{1.25, 1}));
    EXPECT_EQ(position("22.15001", "22-00000", end), (std::array<double, 2>{12.5, 10}));
    EXPECT_EQ(position("30.15001", "30-00000", end), (std::array<double, 2>{75.9, 60.72}));
    // On 8 March, before the 682 and 688 of the 9th, only the 881 receipt counts.
    EXPECT_EQ(position("30.15001", "30-00000", "2027-03-08"), (std::array<double, 2>{150, 120}));

    // A document dated in an earlier month, posted later, corrects every later balance at once; unposting
    // takes it back.
    const std::string late = Documents::posted(
        s, "bukti", "791", "2027-02-15 07:00", {},
        {{{"kd_item", "10.15001"}, {"kd_sub_lokasi", "10-00000"}, {"qty1", "10"}, {"qty2", "8"}}});
    // An earlier-dated 791 raises the March figures at once: 253.75 + 10 = 263.75 and 203 + 8 =
    // 211.
    EXPECT_EQ(pair(kSoftcone, {"10.15001", "2027-03-04"}), (std::array<double, 2>{263.75, 211}));
    // 53.75 + 10 = 63.75 kg and 43 + 8 = 51 pieces.
    EXPECT_EQ(position("10.15001", "10-00000", end), (std::array<double, 2>{63.75, 51}));
    // In February only the late document is in the position, giving 10/8.
    EXPECT_EQ(position("10.15001", "10-00000", "2027-02-20"), (std::array<double, 2>{10, 8}));
    // Compares the summary with the raw rows on the day before the late date, on it, at March
    // dates around the 794 and 792, and on a day after every document.
    for (const char *day :
         {"2027-02-14", "2027-02-15", "2027-03-01", "2027-03-05", "2027-03-06", "2027-04-30"})
        expectSummaryMatchesLedger(day);
    // unpost takes the number returned by posted, not the ibukti.
    s.exec("call orvena_db3.unpost($1)", {late});
    // The position is back to its value before the late posting.
    EXPECT_EQ(position("10.15001", "10-00000", end), (std::array<double, 2>{53.75, 43}));
    // The summary must drop the late figures too, not only the views.
    for (const char *day : {"2027-02-15", "2027-03-05", "2027-04-30"})
        expectSummaryMatchesLedger(day);
}

// Unposted documents of every family are in no stock view; posting brings their movements, unposting
// takes them away again with their summary figures.
TEST_F(Ledger, OnlyPostedDocumentsMove) {
    // One document per header table: the table, the document code and one line of columns.
    struct Family {
        const char *header;
        const char *code;
        Columns line;
    };
    // Five families in five header tables. Each line carries the columns its table uses; bukti2
    // uses construction, order and unit instead of an item.
    const std::vector<Family> families = {
        {"bukti",
         "792",
         {{"kd_item", "21.15001"}, {"kd_sub_lokasi", "21-00000"}, {"qty1", "12.5"}, {"qty2", "10"}}},
        {"bukti_mkl",
         "798",
         {{"kd_item", "22.15001"},
          {"kd_sub_lokasi", "40-10000"},
          {"kd_sub_lokasi2", "22-00000"},
          {"qty2", "12.5"},
          {"qty7", "10"}}},
        {"bukti4",
         "882",
         {{"kd_item", "30.15001"}, {"kd_warna", "A01"}, {"kd_sub_lokasi", "30-00000"}, {"qty1", "12.5"}, {"qty6", "10"}}},
        {"bukti2",
         "810",
         {{"kd_konstruksi", "230"}, {"no_order", "ORD-U"}, {"satuan", "METER"}, {"qty2", "100"}}},
        {"bukti_2017",
         "331",
         {{"kd_item", "30.15001"}, {"kd_warna", "A01"}, {"kd_sub_lokasi", "30-00000"}, {"qty1", "12.5"}, {"qty6", "10"}}},
    };
    // Every stock view and table that is searched for rows carrying a given ibukti.
    const char *const views[] = {"vkartu_stok",        "vkartu_stok_p1", "vkartu_stok_2017", "vkartu_stok4",
                                 "vkartu_stok4_warna", "gd_stok",        "gd_stok2",         "gd_stok4"};
    // Counts a document's rows across all views. The same ibukti may belong to a document of
    // another family, so callers compare counts with a baseline rather than expect zero.
    const auto rowsOf = [&](int ibukti) {
        int n = 0;
        for (const char *view : views)
            n += std::stoi(
                s.scalar(std::string("select count(*) from orvena_db3.") + view + " where ibukti = $1",
                         {std::to_string(ibukti)}));
        return n;
    };
    // Grand totals of fsaldo through the end of the year, joined into one string so that a single
    // comparison catches a change in any of the four sums.
    const std::string totals =
        "select coalesce(sum(qty_in), 0) || '/' || coalesce(sum(qty_out), 0) || '/' || "
        "coalesce(sum(qty_in2), 0) || '/' || coalesce(sum(qty_out2), 0) "
        "from orvena_db3.fsaldo('2027-12-31')";
    // The dyeing supply the results take from (the 792 document of two lines).
    Documents::bringYarn(s, "794", "15001", "", "", 20, "2027-03-31");
    // Taken after bringYarn, so only documents created from here on can move it.
    const std::string before = s.scalar(totals);
    // Creates an unposted document dated 1 April and counts kartu_stok rows with its ibukti at
    // that exact time. The time filter keeps out rows of another family's document that shares the
    // ibukti.
    const auto unposted = [&](const Family &f) {
        const int ibukti = Documents::create(s, f.header, f.code, "2027-04-01 10:00", {}, {f.line});
        return s.scalar(
            "select count(*) from orvena_db3.kartu_stok where ibukti = $1 and tgl = '2027-04-01 10:00'",
            {std::to_string(ibukti)});
    };
    // No family's unposted document may reach kartu_stok.
    for (const auto &f : families)
        EXPECT_EQ(unposted(f), "0") << f.header;
    for (const auto &f : families) {
        // SCOPED_TRACE labels every failure in this loop with the header table.
        SCOPED_TRACE(f.header);
        // Register numbers of different families may coincide: compare with the rows already there.
        const int ibukti = Documents::create(s, f.header, f.code, "2027-04-02 10:00", {}, {f.line, f.line});
        // The baseline before posting; it includes any rows of other families that share this
        // ibukti.
        const int others = rowsOf(ibukti);
        // post returns the document number, which unpost later takes.
        const std::string number = Documents::post(s, f.header, ibukti);
        // Posting must add at least one row to some view.
        EXPECT_GT(rowsOf(ibukti), others);
        s.exec("call orvena_db3.unpost($1)", {number});
        // Unposting must remove exactly what posting added, returning the count to the baseline.
        EXPECT_EQ(rowsOf(ibukti), others);
        // ispost || no_nota joins the flag and the number: after unposting the flag must be '0'
        // and no_nota must still hold the number post returned.
        EXPECT_EQ(s.scalar("select ispost || no_nota from orvena_db3." + std::string(f.header) +
                               " where ibukti = $1",
                           {std::to_string(ibukti)}),
                  "0" + number)
            << "unposting keeps the number";
    }
    // Documents that were created, posted and unposted must leave the yearly totals unchanged.
    EXPECT_EQ(s.scalar(totals), before);
}

// Jet dyeing balances per order: received orders ("810") and dyed results ("811").
TEST_F(Ledger, JetDyeingBalances) {
    // Posts a bukti2 document of the given code with the order's fixed construction, order and
    // unit columns, followed by the code-specific quantities.
    const auto jet = [&](const char *code, const std::string &day, const Columns &line) {
        Columns full{{"kd_konstruksi", "230"}, {"no_order", "ORD-U"}, {"satuan", "METER"}};
        full.insert(full.end(), line.begin(), line.end());
        Documents::posted(s, "bukti2", code, day, {}, {full});
    };
    // Receipt of 500 into order ORD-U, with qty1 zero.
    jet("810", "2027-05-01 08:00", {{"qty1", "0"}, {"qty2", "500"}});
    // 300 move out of the 810 balance into the 811 balance.
    jet("811", "2027-05-02 08:00", {{"qty4", "300"}, {"kd_warna", "A01"}});
    // 200 reduce the 811 balance.
    jet("812", "2027-05-03 08:00", {{"qty6", "200"}, {"kd_warna", "A01"}});
    // 10 are added back to the 810 balance.
    jet("813", "2027-05-04 08:00", {{"qty8", "10"}});
    // 5 are taken from the 810 balance.
    jet("814", "2027-05-05 08:00", {{"qty10", "5"}});
    // Sums qty_in2 - qty_out2 in gd_stok2 for the order where kd_item1 or kd_item2 starts with the
    // key. The key is matched as a prefix through like $1 || '%', so one query serves both
    // balances.
    const auto balance = [&](const char *key) {
        return s.scalar("select sum(qty_in2 - qty_out2) from orvena_db3.gd_stok2 "
                        "where kd_konstruksi = '230' and no_order = 'ORD-U' "
                        "and (kd_item1 like $1 || '%' or kd_item2 like $1 || '%')",
                        {key});
    };
    // 500 - 300 + 10 - 5 = 205.
    EXPECT_DOUBLE_EQ(num(balance("810")), 500 - 300 + 10 - 5);
    // 300 - 200 = 100; the 813 and 814 quantities do not reach this balance.
    EXPECT_DOUBLE_EQ(num(balance("811")), 300 - 200);
}
