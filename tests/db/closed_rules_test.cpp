#include "documents.h"
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// The rules of movement are a closed world: a ledger row that no rule names by code, correction kind and
// exact place is refused, naming the document, its line and what is not allowed; a correction booked to a
// supply draws on that supply; unposting is guarded in the same units as posting; the archived codes follow
// the warehouse's guards. Each case starts from the demo department and is sent as the screens send it (the
// header saved posted by the clerk, the unposting routine and the unpost request of the supervisor), through
// plain SQL as the demo's operator (the archived codes as the administrator).
namespace {

class ClosedRules : public ::testing::Test {
protected:
    ClosedRules()
        : db("test_db_closed_rules"), su(db.conninfo()), op(db.conninfoAs("operator", "operator")),
          sup(db.conninfoAs("supervisor", "supervisor")) {}

    // Today at the given time: after every document of the demo.
    std::string today(const std::string &time) { return su.scalar("select current_date::text") + " " + time; }

    std::optional<PgSession::Failure> post(PgSession &s, const std::string &table, int ibukti) {
        return s.attempt("update orvena_db3." + table + " set ispost = '1' where ibukti = $1",
                         {std::to_string(ibukti)});
    }

    // Kilograms and pieces of an item (and colour, batch) at a place, summed over the ledger.
    std::pair<double, double> position(const std::string &place, const std::string &item,
                                       const std::string &colour = "", const std::string &batch = "") {
        const auto r = su.rows("select coalesce(sum(qty_in - qty_out), 0), coalesce(sum(qty_in2 - qty_out2), 0) "
                               "from orvena_db3.kartu_stok where kd_sub_lokasi = $1 and kd_item = $2 "
                               "and ($3 = '' or kd_warna = $3) and ($4 = '' or no_batch = $4)",
                               {place, item, colour, batch});
        return {num(r[0][0]), num(r[0][1])};
    }

    // A production correction (799, 804, 807) of one line as the correction screens store it.
    int correction(const std::string &code, const std::string &kind, const std::string &item,
                   const std::string &place, const std::string &kg, const std::string &pcs,
                   const std::string &colour = "", const std::string &batch = "") {
        Documents::Columns line{{"kd_item", item}, {"kd_sub_lokasi", place}, {"qty4", kg}, {"qty5", pcs},
                                {"kd_item2", "LOT1"}};
        if (!colour.empty())
            line.push_back({"kd_warna", colour});
        if (!batch.empty())
            line.push_back({"no_batch", batch});
        return Documents::create(op, "bukti", code, today("10:00"),
                                 {{"no_resep", kind}, {"shift", "1"}, {"grup", "A"},
                                  {"kd_div", code == "799" ? "311" : "313"},
                                  {"status", code == "799" ? "KOREKSI_IO" : "KOREKSI"}},
                                 {line});
    }

    static void expectRefused(const std::optional<PgSession::Failure> &f, const std::string &sqlstate,
                              const std::vector<std::string> &words) {
        ASSERT_TRUE(f.has_value()) << "posted";
        EXPECT_EQ(f->sqlstate, sqlstate) << f->message;
        for (const auto &w : words)
            EXPECT_NE(f->message.find(w), std::string::npos) << w << " not in: " << f->message;
    }

    TestDatabase db;
    PgSession su, op, sup;
};

} // namespace

// Unposting a receipt whose pieces were issued since is refused, in pieces as in kilograms: directly by the
// supervisor's unposting and through a released request; the stock stays as it was.
TEST_F(ClosedRules, UnpostingAReceiptIsGuardedInPieces) {
    const auto before = position("30-00001", "30.14602", "D04");
    const int receipt = Documents::create(op, "bukti4", "884", today("09:00"),
                                          {{"status", "IN"}, {"shift", "1"}, {"grup", "A"}, {"kd_div", "310"}},
                                          {{{"kd_item", "30.14602"}, {"kd_warna", "D04"},
                                            {"kd_sub_lokasi", "30-00001"}, {"qty1", "10"}, {"qty6", "100"}}});
    ASSERT_FALSE(post(op, "bukti4", receipt).has_value());
    const int issue = Documents::create(op, "bukti4", "682", today("09:30"),
                                        {{"status", "OUT"}, {"shift", "1"}, {"grup", "A"}, {"kd_div", "310"}},
                                        {{{"kd_item", "30.14602"}, {"kd_warna", "D04"}, {"no_batch", "-"},
                                          {"kd_sub_lokasi", "42-00000"}, {"kd_sub_lokasi2", "30-00001"},
                                          {"qty3", "0"}, {"qty8", "100"}}});
    ASSERT_FALSE(post(op, "bukti4", issue).has_value());
    const std::string number =
        su.scalar("select no_nota from orvena_db3.bukti4 where ibukti = $1", {std::to_string(receipt)});

    expectRefused(sup.attempt("call orvena_db3.unpost($1, '884')", {number}), "ZV114",
                  {"30.14602", "30-00001", "Pcs"});
    op.exec("insert into orvena_db3.permintaan_unpost (no_nota, alasan, jenis) values ($1, 'salah', 'GUDANG WARNA')",
            {number});
    const auto released =
        sup.attempt("update orvena_db3.permintaan_unpost set status = 'OK' where no_nota = $1", {number});
    EXPECT_NE(su.scalar("select status from orvena_db3.permintaan_unpost where no_nota = $1", {number}), "SUKSES");
    (void)released;
    EXPECT_EQ(su.scalar("select ispost from orvena_db3.bukti4 where ibukti = $1", {std::to_string(receipt)}), "1");
    const auto after = position("30-00001", "30.14602", "D04");
    EXPECT_DOUBLE_EQ(after.first, before.first + 10);
    EXPECT_DOUBLE_EQ(after.second, before.second);

    // once the issue is unposted, the receipt can be
    ASSERT_FALSE(sup.attempt("call orvena_db3.unpost($1, '682')",
                             {su.scalar("select no_nota from orvena_db3.bukti4 where ibukti = $1",
                                        {std::to_string(issue)})})
                     .has_value());
    EXPECT_FALSE(sup.attempt("call orvena_db3.unpost($1, '884')", {number}).has_value());
    EXPECT_EQ(position("30-00001", "30.14602", "D04"), before);
}

// A toll dispatch leaves from a stock place of the dyeing or drying stage or from its place ready for toll,
// never from a supply: the dyeing machines' 21-10000 and the dryers' 22-10000 stay as they were, and what
// they hold can still be dyed and dried.
TEST_F(ClosedRules, TollDispatchNeverTakesASupply) {
    struct Case {
        const char *item, *place, *colour;
        bool allowed;
    };
    for (const Case &c : {Case{"21.14602", "21-10000", "A01", false}, Case{"22.14602", "22-10000", "D04", false},
                          Case{"21.14602", "21-20000", "A01", true}, Case{"22.14602", "22-20000", "D04", true}}) {
        SCOPED_TRACE(c.place);
        const auto before = position(c.place, c.item);
        const int ibukti = Documents::create(
            op, "bukti_mkl", "797", today("11:00"),
            {{"jenis", "CELUP"}, {"kd_div", "313"}, {"shift", "1"}, {"grup", "A"}, {"status", "MUTASI"}},
            {{{"kd_item", c.item}, {"kd_warna", c.colour}, {"kd_sub_lokasi", c.place},
              {"kd_sub_lokasi2", "40-10000"}, {"qty2", "100"}, {"qty7", "80"}}});
        const auto refused = post(op, "bukti_mkl", ibukti);
        if (c.allowed) {
            EXPECT_FALSE(refused.has_value()) << refused->message;
            continue;
        }
        expectRefused(refused, "ZV250",
                      {"797-", "baris 1", "transaksi 797 tidak boleh mengeluarkan barang dari lokasi", c.place});
        EXPECT_EQ(position(c.place, c.item), before);
    }
    // the 80 softcones waiting at 21-10000 are still dyed
    const std::string dyed = Documents::posted(
        op, "bukti", "792", today("12:00"), {{"shift", "1"}, {"grup", "A"}, {"kd_div", "313"}},
        {{{"kd_item", "21.14602"}, {"kd_warna", "A01"}, {"no_batch", "T1"}, {"kd_sub_lokasi", "21-00000"},
          {"qty1", "100"}, {"qty2", "80"}}});
    EXPECT_EQ(dyed.substr(0, 3), "792");
    EXPECT_DOUBLE_EQ(position("21-10000", "10.14602").second, 0);
}

// A correction booked to a supply draws on it: the dyeing supply counts 804 and 807 "KOREKSI1" at 21-10000,
// the drying supply 804 and 807 "KOREKSI3" at 22-10000, so a correction taking more than the supply holds is
// refused and one within it leaves the results less to take. Other kinds belong to the stock places and are
// refused at a supply.
TEST_F(ClosedRules, CorrectionsDrawOnTheSupplyTheyTakeFrom) {
    // 21-10000 holds 80 softcones of 14602 for dyeing
    expectRefused(post(op, "bukti", correction("804", "KOREKSI2", "21.14602", "21-10000", "-100", "-80")), "ZV250",
                  {"baris 1", "transaksi 804 KOREKSI2 tidak boleh memasukkan barang ke lokasi 21-10000"});
    expectRefused(post(op, "bukti", correction("807", "KOREKSI1", "22.14602", "21-10000", "-106.25", "-85")), "ZV240",
                  {"pasokan celup", "21.14602", "21-10000"});
    ASSERT_FALSE(post(op, "bukti", correction("807", "KOREKSI1", "22.14602", "21-10000", "-6.25", "-5")).has_value());
    const auto dye = [&](const std::string &pcs) {
        return post(op, "bukti",
                    Documents::create(op, "bukti", "792", today("12:00"),
                                      {{"shift", "1"}, {"grup", "A"}, {"kd_div", "313"}},
                                      {{{"kd_item", "21.14602"}, {"kd_warna", "A01"}, {"no_batch", "T1"},
                                        {"kd_sub_lokasi", "21-00000"}, {"qty1", "100"}, {"qty2", pcs}}}));
    };
    expectRefused(dye("80"), "ZV240", {"pasokan celup", "21.14602"});
    EXPECT_FALSE(dye("75").has_value());
    EXPECT_EQ(su.scalar("select coalesce(trim_scale(sum(pcs)), 0) from orvena_db3.fsaldo_produksi(current_date, 'C') "
                        "where kd_item = '21.14602'"),
              "0");

    // 22-10000 holds 10 pieces of 14602 in D04, batch 21/11/26, for drying
    const std::string batch = su.scalar("select no_batch from orvena_db3.kartu_stok where kd_sub_lokasi = '22-10000' "
                                        "and kd_item = '21.14602' and kd_warna = 'D04' order by no_batch limit 1");
    expectRefused(post(op, "bukti", correction("807", "KOREKSI4", "22.14602", "22-10000", "-12.5", "-10", "D04", batch)),
                  "ZV250", {"transaksi 807 KOREKSI4 tidak boleh memasukkan barang ke lokasi 22-10000"});
    expectRefused(post(op, "bukti", correction("804", "KOREKSI3", "21.14602", "22-10000", "-13.75", "-11", "D04", batch)),
                  "ZV240", {"pasokan pengering", "D04", batch});
    ASSERT_FALSE(
        post(op, "bukti", correction("804", "KOREKSI3", "21.14602", "22-10000", "-3.75", "-3", "D04", batch)).has_value());
    // the dryer's list and its guard both see the 7 pieces left
    EXPECT_EQ(su.scalar("select trim_scale(qty2) from orvena_db3.fpasokan_pengering('22', '22.14602', 0) "
                        "where kd_warna = 'D04' and no_batch = $1",
                        {batch}),
              "7");
    const auto dry = [&](const std::string &pcs) {
        return post(op, "bukti",
                    Documents::create(op, "bukti", "793", today("13:00"),
                                      {{"shift", "1"}, {"grup", "A"}, {"kd_div", "313"}},
                                      {{{"kd_item", "22.14602"}, {"kd_warna", "D04"}, {"no_batch", batch},
                                        {"kd_sub_lokasi", "22-00000"}, {"qty1", "10"}, {"qty2", pcs}}}));
    };
    expectRefused(dry("8"), "ZV240", {"pasokan pengering"});
    EXPECT_FALSE(dry("7").has_value());
    EXPECT_DOUBLE_EQ(position("22-10000", "21.14602", "D04", batch).second, 0);
}

// A correction kind that no rule of the code names is refused, whatever its suffix or case, and the softcone
// results stay as they were for the hand-over that follows.
TEST_F(ClosedRules, UnknownCorrectionKindsAreRefused) {
    const auto before = position("10-00000", "10.14602");
    struct Case {
        const char *kind, *kg, *pcs;
    };
    for (const Case &c : {Case{"LAINNYA", "-405", "-324"}, Case{"FOO_OUT", "397.5", "318"},
                          Case{"KOREKSI3", "-397.5", "-318"}, Case{"KOREKSI4", "-397.5", "-318"},
                          Case{"", "-397.5", "-318"}, Case{"koreksi2_out", "397.5", "318"},
                          Case{"KOREKSI2_OUT ", "397.5", "318"}}) {
        SCOPED_TRACE(c.kind);
        expectRefused(post(op, "bukti", correction("799", c.kind, "10.14602", "10-00000", c.kg, c.pcs)), "ZV250",
                      {"baris 1", "(10.14602)", std::string("transaksi 799 tidak mengenal jenis koreksi \"") + c.kind + "\""});
        EXPECT_EQ(position("10-00000", "10.14602"), before);
    }
    // a kind of the results mode at the grey yarn's place, and the reverse, are not allowed either
    expectRefused(post(op, "bukti", correction("799", "KOREKSI2_OUT", "10.14602", "10-10000", "1", "1")), "ZV250",
                  {"transaksi 799 KOREKSI2_OUT tidak boleh mengeluarkan barang dari lokasi 10-10000"});
    EXPECT_FALSE(post(op, "bukti", correction("799", "KOREKSI2_OUT", "10.14602", "10-00000", "1", "1")).has_value());
}

// A drying result is booked to the drying stock place, the one place the dryer's supply counts; booked to a
// machine it is refused, and the supply at 22-10000 stays for the results that are.
TEST_F(ClosedRules, DryingResultsGoToTheDryingStockPlace) {
    const std::string batch = su.scalar("select no_batch from orvena_db3.kartu_stok where kd_sub_lokasi = '22-10000' "
                                        "and kd_item = '21.14603' and kd_warna = 'C03' order by no_batch limit 1");
    const auto supply = position("22-10000", "21.14603", "C03", batch);
    const auto dry = [&](const std::string &place, const std::string &pcs) {
        return post(op, "bukti",
                    Documents::create(op, "bukti", "793", today("13:00"),
                                      {{"shift", "1"}, {"grup", "A"}, {"kd_div", "313"}},
                                      {{{"kd_item", "22.14603"}, {"kd_warna", "C03"}, {"no_batch", batch},
                                        {"no_mesin", "22-00101"}, {"kd_sub_lokasi", place},
                                        {"qty1", "1250"}, {"qty2", pcs}}}));
    };
    expectRefused(dry("22-00101", "1000"), "ZV250",
                  {"transaksi 793 tidak boleh memasukkan barang ke lokasi 22-00101"});
    expectRefused(dry("22-00000", "1000"), "ZV240", {"pasokan pengering"});
    EXPECT_EQ(position("22-10000", "21.14603", "C03", batch), supply);
    EXPECT_FALSE(dry("22-00000", "10").has_value());
}

// The archived warehouse codes post under the warehouse's rules and guards: an archived issue, or an archived
// correction taking stock away, cannot take a place below nothing, also for the administrator.
TEST_F(ClosedRules, ArchivedCodesFollowTheWarehouseGuards) {
    PgSession admin(db.conninfoAs("admin", "admin"));
    const auto before = position("30-00000", "30.14603", "C03");
    const auto archived = [&](const std::string &code, const std::string &kg, const std::string &pcs) {
        return post(admin, "bukti_2017",
                    Documents::create(admin, "bukti_2017", code, today("14:00"), {{"status", "IN"}},
                                      {{{"kd_item", "30.14603"}, {"kd_warna", "C03"}, {"kd_sub_lokasi", "30-00000"},
                                        {"qty1", kg}, {"qty6", pcs}}}));
    };
    expectRefused(archived("332", "5000", "4000"), "ZV112", {"30.14603", "C03", "30-00000"});
    expectRefused(archived("333", "-5000", "-4000"), "ZV112", {"30.14603", "C03", "30-00000"});
    EXPECT_EQ(position("30-00000", "30.14603", "C03"), before);
    EXPECT_FALSE(archived("331", "5", "4").has_value());
    EXPECT_FALSE(archived("333", "-5", "-4").has_value());
    EXPECT_FALSE(archived("332", "2.5", "2").has_value());
    const auto after = position("30-00000", "30.14603", "C03");
    EXPECT_DOUBLE_EQ(after.first, before.first - 2.5);
    EXPECT_DOUBLE_EQ(after.second, before.second - 2);
}
