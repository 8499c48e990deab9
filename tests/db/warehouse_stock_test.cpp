#include "documents.h"
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <string>

// The coloured-yarn warehouse's stock: every stock place counts, a line takes from a place that holds its
// yarn, and no posting or unposting leaves a place, item and colour below nothing on its own day or any later
// day. Each test works on an item and colour of its own that the demo department never moved, dated in the
// days before today (the demo keeps the period before 90 days ago locked).
namespace {

const char *const kItem = "30.14603";
const char *const kColour = "E05";

class WarehouseStock : public ::testing::Test {
protected:
    WarehouseStock() : db("test_db_warehouse_stock"), super(db.conninfo()) {}

    // The day `days` before today, as the document screens store a date with its time.
    std::string day(int days, const std::string &time = "10:00") {
        return super.scalar("select (current_date - $1::int)::text", {std::to_string(days)}) + " " + time;
    }

    int receipt(const std::string &tgl, const std::string &place, const std::string &kg, const std::string &pcs) {
        const int ibukti = Documents::create(super, "bukti4", "882", tgl, {},
                                             {{{"kd_item", kItem},
                                               {"kd_warna", kColour},
                                               {"kd_sub_lokasi", place},
                                               {"qty1", kg},
                                               {"qty6", pcs}}});
        Documents::post(super, "bukti4", ibukti);
        return ibukti;
    }

    // An unposted issue of `code` taking kilograms and pieces from `place`.
    int issue(PgSession &s, const std::string &code, const std::string &tgl, const std::string &place,
              const std::string &kg, const std::string &pcs) {
        return Documents::create(s, "bukti4", code, tgl, {},
                                 {{{"kd_item", kItem},
                                   {"kd_warna", kColour},
                                   {"kd_sub_lokasi2", place},
                                   {"kd_sub_lokasi", "30-10000"},
                                   {"qty3", kg},
                                   {"qty8", pcs}}});
    }

    // Posts like the screens do; the refusal's message, or "" when it posted.
    std::string tryPost(PgSession &s, int ibukti) {
        try {
            Documents::post(s, "bukti4", ibukti);
            return "";
        } catch (const std::exception &e) {
            return e.what();
        }
    }

    // Kilograms at a place at the end of a day, summed over the ledger itself.
    double ledgerKg(const std::string &place, const std::string &tgl) {
        return num(super.scalar("select coalesce(sum(qty_in - qty_out), 0) from orvena_db3.kartu_stok "
                                "where kd_item = $1 and kd_warna = $2 and kd_sub_lokasi = $3 and tgl < $4::date + 1",
                                {kItem, kColour, place, tgl}));
    }

    TestDatabase db;
    PgSession super;
};

} // namespace

// Issue everything today, then try to take the same yarn again on an earlier day: the stock of that day
// is still there, but the issues of the later days have taken it, so the backdated issue is refused. The
// same issue dated on the day after the receipt fits only what the later issue left.
TEST_F(WarehouseStock, ABackdatedIssueCannotTakeWhatALaterIssueTook) {
    receipt(day(10), "30-00000", "100", "80");
    ASSERT_EQ(tryPost(super, issue(super, "682", day(0), "30-00000", "70", "56")), "");

    const std::string refused = tryPost(super, issue(super, "682", day(5), "30-00000", "40", "32"));
    EXPECT_NE(refused.find("Tidak boleh lebih dari Stok Gudang !"), std::string::npos) << refused;
    EXPECT_NE(refused.find("sudah dikeluarkan sesudahnya"), std::string::npos) << refused;

    EXPECT_EQ(tryPost(super, issue(super, "683", day(5), "30-00000", "30", "24")), "");
    for (const int days : {10, 5, 0})
        EXPECT_DOUBLE_EQ(ledgerKg("30-00000", day(days)), days == 10 ? 100 : days == 5 ? 70 : 0);
}

// Yarn kept at two stock places: every list shows both, and an issue takes from the place it names, so
// taking the whole of one place and then the other leaves both at nothing, never below.
TEST_F(WarehouseStock, EachPlaceHoldsItsOwnYarn) {
    receipt(day(4), "30-00000", "60", "48");
    receipt(day(4), "30-00001", "40", "32");

    super.exec("call orvena_db3.proc_temp_lookup_gw($1::date, $1::date)", {day(2)});
    const auto rows681 = super.rows("select kd_sub_lokasi, qty from orvena_db3.flist_stok_681('', '') "
                                    "where kd_item = $1 and kd_warna = $2 order by 1",
                                    {kItem, kColour});
    ASSERT_EQ(rows681.size(), 2u);
    EXPECT_EQ(rows681[0][0], "30-00000");
    EXPECT_DOUBLE_EQ(num(rows681[0][1]), 60);
    EXPECT_EQ(rows681[1][0], "30-00001");
    EXPECT_DOUBLE_EQ(num(rows681[1][1]), 40);
    const auto rows = super.rows("select kd_sub_lokasi, qty from orvena_db3.flist_stok_keluar($1::date, '30', '30', "
                                 "'', '') where kd_item = $2 and kd_warna = $3 order by 1",
                                 {day(2), kItem, kColour});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(num(rows[0][1]) + num(rows[1][1]), 100);

    // 681 takes per place too: the total of both places is more than the first one holds.
    const std::string refused = tryPost(super, issue(super, "681", day(2), "30-00000", "100", "80"));
    EXPECT_NE(refused.find("lokasi 30-00000"), std::string::npos) << refused;
    ASSERT_EQ(tryPost(super, issue(super, "681", day(2), "30-00000", "60", "48")), "");
    ASSERT_EQ(tryPost(super, issue(super, "682", day(1), "30-00001", "40", "32")), "");
    EXPECT_NE(tryPost(super, issue(super, "682", day(1), "30-00001", "0.5", "0")), "");
    EXPECT_DOUBLE_EQ(ledgerKg("30-00000", day(0)), 0);
    EXPECT_DOUBLE_EQ(ledgerKg("30-00001", day(0)), 0);
}

// A receipt whose yarn has been issued cannot be unposted until the issue is; then it can.
TEST_F(WarehouseStock, UnpostingAReceiptWhoseYarnWasIssuedIsRefused) {
    const int received = receipt(day(6), "30-00000", "50", "40");
    const int issued = issue(super, "682", day(3), "30-00000", "30", "24");
    ASSERT_EQ(tryPost(super, issued), "");
    const std::string receiptNumber =
        super.scalar("select no_nota from orvena_db3.bukti4 where ibukti = $1", {std::to_string(received)});
    const std::string issueNumber =
        super.scalar("select no_nota from orvena_db3.bukti4 where ibukti = $1", {std::to_string(issued)});

    PgSession supervisor(db.conninfoAs("supervisor", "supervisor"));
    const auto refused = supervisor.attempt("call orvena_db3.unpost($1)", {receiptNumber});
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->sqlstate, "ZV114");
    EXPECT_NE(refused->message.find("sudah dikeluarkan"), std::string::npos) << refused->message;
    EXPECT_EQ(super.scalar("select ispost from orvena_db3.bukti4 where ibukti = $1", {std::to_string(received)}),
              "1");

    EXPECT_FALSE(supervisor.attempt("call orvena_db3.unpost($1)", {issueNumber}).has_value());
    EXPECT_FALSE(supervisor.attempt("call orvena_db3.unpost($1)", {receiptNumber}).has_value());
    EXPECT_DOUBLE_EQ(ledgerKg("30-00000", day(0)), 0);
}

// Two clerks post issues of the last kilograms at the same moment: each fits the stock alone, both together
// do not; the second waits for the first and is refused.
TEST_F(WarehouseStock, TwoClerksCannotBothTakeTheLastKilograms) {
    receipt(day(3), "30-00000", "50", "40");
    PgSession a(db.conninfoAs("operator", "operator"));
    PgSession b(db.conninfoAs("operator", "operator"));
    const int first = issue(a, "682", day(1), "30-00000", "30", "24");
    const int second = issue(b, "683", day(2), "30-00000", "30", "24");

    a.exec("begin");
    a.exec("update orvena_db3.bukti4 set ispost = '1' "
           "where ibukti = $1",
           {std::to_string(first)});
    b.send("update orvena_db3.bukti4 set ispost = '1' "
           "where ibukti = " +
           std::to_string(second));
    EXPECT_TRUE(b.busy());
    a.exec("commit");
    const auto refused = b.finish();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->sqlstate, "ZV112");
    EXPECT_DOUBLE_EQ(ledgerKg("30-00000", day(0)), 20);
}

// The warehouse's stock kept beside the ledger equals the ledger at every day, after postings, backdated
// documents and unpostings, and the lists read the same figures.
TEST_F(WarehouseStock, TheKeptStockEqualsTheLedgerOnEveryDay) {
    receipt(day(9), "30-00000", "80", "64");
    receipt(day(7), "30-00001", "20", "16");
    const int issued = issue(super, "682", day(2), "30-00000", "25", "20");
    ASSERT_EQ(tryPost(super, issued), "");
    ASSERT_EQ(tryPost(super, issue(super, "686", day(8), "30-00000", "5", "4")), "");
    PgSession supervisor(db.conninfoAs("supervisor", "supervisor"));
    supervisor.exec("call orvena_db3.unpost($1)",
                    {super.scalar("select no_nota from orvena_db3.bukti4 where ibukti = $1",
                                  {std::to_string(issued)})});

    const char *const differences = R"(
        with l as (select kd_sub_lokasi, kd_item, coalesce(kd_warna, '') as kd_warna, sum(qty_in - qty_out) as kg,
                          sum(qty_in2 - qty_out2) as pcs
                   from orvena_db3.kartu_stok
                   where sumber <> 'J' and kd_lokasi = '30' and jns_lokasi = 'LOKASI' and tgl < $1::date + 1
                   group by 1, 2, 3
                   having sum(qty_in - qty_out) <> 0 or sum(qty_in2 - qty_out2) <> 0)
        select count(*) from l full join orvena_db3.fsaldo_gudang($1::date) g
          on g.kd_sub_lokasi = l.kd_sub_lokasi and g.kd_item = l.kd_item and g.kd_warna = l.kd_warna
        where l.kg is distinct from g.kg or l.pcs is distinct from g.pcs)";
    for (int days = 12; days >= 0; --days)
        EXPECT_EQ(super.scalar(differences, {day(days)}), "0") << day(days);
    EXPECT_EQ(super.scalar("select count(*) from orvena_db3.stok_gudang g full join (select kd_sub_lokasi, kd_item, "
                           "coalesce(kd_warna, '') as kd_warna, sum(qty_in) i, sum(qty_out) o from "
                           "orvena_db3.kartu_stok where sumber <> 'J' and kd_lokasi = '30' and jns_lokasi = 'LOKASI' "
                           "group by 1, 2, 3) l using (kd_sub_lokasi, kd_item, kd_warna) "
                           "where g.kg_in is distinct from coalesce(l.i, 0) or g.kg_out is distinct from coalesce(l.o, 0)"),
              "0");
}
