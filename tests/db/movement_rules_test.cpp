#include "documents.h"
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include <string>
#include <vector>

// The rules of movement are kept by the ledger itself: whatever family, code or statement posts a document,
// a ledger row that its code may not write, a balance taken below nothing, a quantity that is no number or
// too large, a document without lines, a code changed after its lines were checked or a place whose kind
// changes under its movements is refused. Each case is driven through plain SQL as the demo's operator (the
// jet-dyeing line as its supervisor, who is shown that menu), the way a client that skips the screens would.
namespace {

const char *const kItem = "30.14603";
const char *const kColour = "E05";

class MovementRules : public ::testing::Test {
protected:
    MovementRules() : db("test_db_movement_rules"), super(db.conninfo()), op(db.conninfoAs("operator", "operator")) {}

    std::string day(int days, const std::string &time = "10:00") {
        return super.scalar("select (current_date - $1::int)::text", {std::to_string(days)}) + " " + time;
    }

    // Posts; the refusal, or nothing when it posted.
    std::optional<PgSession::Failure> tryPost(PgSession &s, const std::string &table, int ibukti) {
        return s.attempt("update orvena_db3." + table + " set ispost = '1' where ibukti = $1",
                         {std::to_string(ibukti)});
    }

    // Warehouse stock of the test's item and colour at a place, summed over the ledger.
    double warehouseKg(const std::string &place = "30-00000") {
        return num(super.scalar("select coalesce(sum(qty_in - qty_out), 0) from orvena_db3.kartu_stok "
                                "where kd_item = $1 and kd_warna = $2 and kd_sub_lokasi = $3",
                                {kItem, kColour, place}));
    }

    void receive(const std::string &kg, const std::string &pcs, int days = 10) {
        ASSERT_FALSE(tryPost(op, "bukti4",
                             Documents::create(op, "bukti4", "882", day(days), {{"status", "IN"}},
                                               {{{"kd_item", kItem},
                                                 {"kd_warna", kColour},
                                                 {"kd_sub_lokasi", "30-00000"},
                                                 {"qty1", kg},
                                                 {"qty6", pcs}}}))
                         .has_value());
    }

    TestDatabase db;
    PgSession super;
    PgSession op;
};

} // namespace

// Families other than the warehouse's issues name a warehouse place: none of them may take its stock. Each
// is refused by the rule of its code, naming the document's line, and the stock stays as it was.
TEST_F(MovementRules, NoOtherFamilyTakesWarehouseStock) {
    receive("350", "280");
    struct Case {
        const char *name, *table, *code, *kind;
        Documents::Columns line;
    };
    const std::vector<Case> cases = {
        {"drying hand-over", "bukti", "796", "",
         {{"kd_item", kItem}, {"kd_warna", kColour}, {"kd_sub_lokasi", "30-00000"}, {"qty2", "1000"}, {"qty7", "800"}}},
        {"dyeing correction", "bukti", "804", "KOREKSI2",
         {{"kd_item", kItem}, {"kd_warna", kColour}, {"kd_sub_lokasi", "30-00000"}, {"qty4", "-500"}, {"qty5", "-400"}}},
        {"toll dispatch", "bukti_mkl", "797", "",
         {{"kd_item", kItem},
          {"kd_warna", kColour},
          {"kd_sub_lokasi", "30-00000"},
          {"kd_sub_lokasi2", "40-10000"},
          {"qty2", "700"},
          {"qty7", "560"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Documents::Columns header;
        if (*c.kind)
            header.push_back({"no_resep", c.kind});
        const int ibukti = Documents::create(op, c.table, c.code, day(2), header, {c.line});
        const auto refused = tryPost(op, c.table, ibukti);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->sqlstate, "ZV250");
        EXPECT_NE(refused->message.find(std::string("transaksi ") + c.code), std::string::npos) << refused->message;
        EXPECT_NE(refused->message.find("baris 1"), std::string::npos) << refused->message;
        EXPECT_NE(refused->message.find("30-00000"), std::string::npos) << refused->message;
        EXPECT_DOUBLE_EQ(warehouseKg(), 350);
    }
}

// A document's code is fixed once its lines were checked under it: an 882 with a taken quantity cannot
// become a 682, a fetched 881 cannot become an 882 (its hand-over would be counted twice), and a receipt that
// drew a number for its code keeps that code.
TEST_F(MovementRules, TheCodeOfADocumentWithLinesOrANumberCannotChange) {
    const int receipt = Documents::create(op, "bukti4", "882", day(3), {{"status", "IN"}},
                                          {{{"kd_item", kItem},
                                            {"kd_warna", kColour},
                                            {"kd_sub_lokasi", "30-00000"},
                                            {"qty1", "10"},
                                            {"qty6", "8"},
                                            {"qty3", "-1000"}}});
    const auto refused = op.attempt("update orvena_db3.bukti4 set kd_transaksi = '682' where ibukti = $1",
                                    {std::to_string(receipt)});
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->sqlstate, "ZV251");
    EXPECT_NE(refused->message.find("dari 882 ke 682"), std::string::npos) << refused->message;
    EXPECT_EQ(super.scalar("select kd_transaksi from orvena_db3.bukti4 where ibukti = $1", {std::to_string(receipt)}),
              "882");

    // without lines the header may still be set to another code
    const int empty = Documents::create(op, "bukti", "794", day(3), {}, {});
    EXPECT_FALSE(op.attempt("update orvena_db3.bukti set kd_transaksi = '795' where ibukti = $1",
                            {std::to_string(empty)})
                     .has_value());

    const int numbered = Documents::create(op, "bukti4", "884", day(3), {{"status", "IN"}}, {});
    const std::string number = op.scalar("select orvena_db3.fnomor_terima($1)", {std::to_string(numbered)});
    ASSERT_EQ(number.substr(0, 3), "884");
    const auto renumbered = op.attempt("update orvena_db3.bukti4 set kd_transaksi = '883' where ibukti = $1",
                                       {std::to_string(numbered)});
    ASSERT_TRUE(renumbered.has_value());
    EXPECT_EQ(renumbered->sqlstate, "ZV251");
}

// A place's stage and side are fixed while movements use it: otherwise the same 40 kg counted at a stock
// place could be issued again once the place became a process place and back. A place nothing moved at
// may still change.
TEST_F(MovementRules, APlaceKeepsItsKindWhileMovementsUseIt) {
    receive("40", "32");
    PgSession admin(db.conninfoAs("admin", "admin"));
    const auto refused =
        admin.attempt("update orvena_db3.sub_lokasi set jns_lokasi = 'PROSES' where kd_sub_lokasi = '30-00000'");
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->sqlstate, "ZV253");
    EXPECT_EQ(super.scalar("select jns_lokasi from orvena_db3.sub_lokasi where kd_sub_lokasi = '30-00000'"), "LOKASI");

    super.exec("insert into orvena_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi, spesifikasi) "
               "values ('30', '30-00009', 'LOKASI', 'RAK BARU')");
    EXPECT_FALSE(admin.attempt("update orvena_db3.sub_lokasi set jns_lokasi = 'PROSES' where kd_sub_lokasi = '30-00009'")
                     .has_value());
}

// A dyeing order takes the warehouse's stock like every issue: it may be saved beyond the row it was picked
// from, but not posted beyond what the place holds.
TEST_F(MovementRules, ADyeingOrderCannotTakeMoreThanTheStock) {
    // 1,200 kg received with a batch, 530 kg of it issued (issues book batch "-"): 670 kg lie there
    ASSERT_FALSE(tryPost(op, "bukti4",
                         Documents::create(op, "bukti4", "882", day(10), {{"status", "IN"}},
                                           {{{"kd_item", kItem},
                                             {"kd_warna", kColour},
                                             {"no_batch", "B7"},
                                             {"kd_sub_lokasi", "30-00000"},
                                             {"qty1", "1200"},
                                             {"qty6", "960"}}}))
                     .has_value());
    ASSERT_FALSE(tryPost(op, "bukti4",
                         Documents::create(op, "bukti4", "682", day(5), {{"status", "OUT"}},
                                           {{{"kd_item", kItem},
                                             {"kd_warna", kColour},
                                             {"no_batch", "-"},
                                             {"kd_sub_lokasi", "30-10000"},
                                             {"kd_sub_lokasi2", "30-00000"},
                                             {"qty3", "530"},
                                             {"qty8", "424"}}}))
                     .has_value());
    const auto listed = super.rows("select no_batch, qty from orvena_db3.flist_stok_order($1::date, '30', '', '') "
                                   "where kd_item = $2 and kd_warna = $3",
                                   {day(1), kItem, kColour});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0][0], "-");
    EXPECT_DOUBLE_EQ(num(listed[0][1]), 670);

    // orders are a hidden entry: the supervisor is shown it
    PgSession supervisor(db.conninfoAs("supervisor", "supervisor"));
    const auto order = [&](const std::string &kg, const std::string &pcs) {
        return Documents::create(supervisor, "bukti4", "687", day(1), {{"status", "OUT"}, {"order_celup", "true"}},
                                 {{{"kd_item", kItem},
                                   {"kd_warna", kColour},
                                   {"kd_sub_lokasi", "30-10000"},
                                   {"kd_sub_lokasi2", "30-00000"},
                                   {"qty1", "670"},
                                   {"qty6", "536"},
                                   {"qty3", kg},
                                   {"qty8", pcs}}});
    };
    const auto refused = tryPost(supervisor, "bukti4", order("1000", "800"));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->sqlstate, "ZV112");
    EXPECT_NE(refused->message.find("Tidak boleh lebih dari Stok Gudang !"), std::string::npos) << refused->message;
    EXPECT_DOUBLE_EQ(warehouseKg(), 670);

    ASSERT_FALSE(tryPost(supervisor, "bukti4", order("670", "536")).has_value());
    EXPECT_DOUBLE_EQ(warehouseKg(), 0);
}

// Signs: results never bring negative pieces (a softcone result may weigh less than its tare), receipts
// and issues never carry negative quantities, whatever column the client filled.
TEST_F(MovementRules, ResultsNeverPostNegativePieces) {
    struct Case {
        const char *code, *place, *item, *kg, *pcs;
        bool posts;
    };
    const std::vector<Case> cases = {
        {"791", "10-00000", "10.14601", "-2", "4", true},
        {"791", "10-00000", "10.14601", "5", "-4", false},
        {"792", "21-00000", "21.14601", "5", "-4", false},
        {"793", "22-00000", "22.14601", "5", "-4", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.kg + " kg " + c.pcs + " pcs");
        const int ibukti = Documents::create(
            op, "bukti", c.code, day(1), {},
            {{{"kd_item", c.item}, {"kd_warna", "A01"}, {"kd_sub_lokasi", c.place}, {"qty1", c.kg}, {"qty2", c.pcs}}});
        const auto result = tryPost(op, "bukti", ibukti);
        EXPECT_EQ(!result.has_value(), c.posts) << (result ? result->message : "posted");
        if (result) {
            EXPECT_EQ(result->sqlstate, "ZV250");
            EXPECT_NE(result->message.find("Pcs tidak boleh negatif"), std::string::npos) << result->message;
        }
    }
}

// The jet-dyeing balances of an order: a result cannot take more than the order holds, an issue no more
// than the order's results of that colour, and the order that was used cannot be unposted.
TEST_F(MovementRules, JetDyeingBalancesNeverGoBelowNothing) {
    PgSession supervisor(db.conninfoAs("supervisor", "supervisor"));
    // the demo's order ORD-JD-001: 500 m received, 10 m in and 5 m out by correction, 300 m dyed in A01
    // and 200 m of them sent out
    const auto jet = [&](const std::string &code, const std::string &colour, const std::string &qtyColumn,
                         const std::string &metres) {
        Documents::Columns line{{"kd_konstruksi", "230"}, {"no_order", "ORD-JD-001"}, {"satuan", "METER"},
                                {qtyColumn, metres}};
        if (!colour.empty())
            line.push_back({"kd_warna", colour});
        return Documents::create(supervisor, "bukti2", code, day(1), {}, {line});
    };
    const auto issue = tryPost(supervisor, "bukti2", jet("812", "A01", "qty6", "5000"));
    ASSERT_TRUE(issue.has_value());
    EXPECT_EQ(issue->sqlstate, "ZV240");
    EXPECT_NE(issue->message.find("ORD-JD-001"), std::string::npos) << issue->message;
    EXPECT_NE(issue->message.find("-4900"), std::string::npos) << issue->message;

    const auto result = tryPost(supervisor, "bukti2", jet("811", "A01", "qty4", "300"));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->sqlstate, "ZV240");

    ASSERT_FALSE(tryPost(supervisor, "bukti2", jet("812", "A01", "qty6", "100")).has_value());
    EXPECT_TRUE(tryPost(supervisor, "bukti2", jet("812", "A01", "qty6", "1")).has_value());

    // the order's receipt was used by its results: unposting it is refused
    const std::string order = super.scalar("select no_nota from orvena_db3.bukti2 where kd_transaksi = '810'");
    const auto unposted = supervisor.attempt("call orvena_db3.unpost($1)", {order});
    ASSERT_TRUE(unposted.has_value());
    EXPECT_EQ(unposted->sqlstate, "ZV241");
}

// What a line must name before it moves stock, and how large it may be. Refused lines leave the stock as it
// was; a quantity that is no number or too large is refused when the line is saved already.
TEST_F(MovementRules, LinesNameWhatTheyMoveAndStayWithinBounds) {
    receive("100", "80");
    struct Case {
        const char *name, *code;
        Documents::Columns line;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {"issue without item", "682",
         {{"kd_warna", kColour}, {"kd_sub_lokasi", "30-10000"}, {"kd_sub_lokasi2", "30-00000"}, {"qty3", "5"}},
         "BARANG harus diisi"},
        {"issue from an empty second place", "682",
         {{"kd_item", kItem}, {"kd_warna", kColour}, {"kd_sub_lokasi", ""}, {"kd_sub_lokasi2", ""}, {"qty3", "5"}},
         "LOKASI harus diisi"},
        {"issue from the warehouse's process place", "682",
         {{"kd_item", kItem}, {"kd_warna", kColour}, {"kd_sub_lokasi", "30-10000"}, {"qty3", "5"}, {"qty8", "4"}},
         "tidak boleh mengeluarkan barang dari lokasi 30-10000"},
        {"receipt without colour", "882", {{"kd_item", kItem}, {"kd_sub_lokasi", "30-00000"}, {"qty1", "5"}},
         "WARNA harus diisi"},
        {"receipt at the warehouse's process place", "882",
         {{"kd_item", kItem}, {"kd_warna", kColour}, {"kd_sub_lokasi", "30-10000"}, {"qty1", "10"}},
         "tidak boleh memasukkan barang ke lokasi 30-10000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int ibukti = Documents::create(op, "bukti4", c.code, day(1), {{"status", "OUT"}}, {c.line});
        const auto refused = tryPost(op, "bukti4", ibukti);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->sqlstate, "ZV250");
        EXPECT_NE(refused->message.find(c.expected), std::string::npos) << refused->message;
    }
    EXPECT_DOUBLE_EQ(warehouseKg(), 100);
    EXPECT_DOUBLE_EQ(warehouseKg("30-10000"), 0);

    const int header = Documents::create(op, "bukti4", "882", day(1), {{"status", "IN"}}, {});
    for (const char *value : {"99999999999999", "1000001", "NaN"}) {
        SCOPED_TRACE(value);
        const auto refused = op.attempt("insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, "
                                        "kd_sub_lokasi, qty1) values ($1, $2, $3, '30-00000', $4::numeric)",
                                        {std::to_string(header), kItem, kColour, value});
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->sqlstate, "ZV201");
    }
    for (const std::string &statement :
         {std::string("update orvena_db3.bukti4 set qty_berat = 'NaN' where ibukti = ") + std::to_string(header),
          std::string("update orvena_db3.item set rasio = 'NaN' where kd_item = '30.14603'")}) {
        SCOPED_TRACE(statement);
        const auto refused = super.attempt(statement);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->sqlstate, "ZV201");
    }
    const auto note = super.attempt("insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, kd_barang, qty) "
                                    "values ('B-NAN', now(), 'H', 'A', 'C30', 'NaN')");
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->sqlstate, "ZV201");
}

// A document without lines is never posted or numbered, in any family; neither is a receipt whose
// reference names a hand-over that no longer exists.
TEST_F(MovementRules, NothingIsPostedWithoutLinesOrWithAReferenceToNothing) {
    for (const std::string &table : std::vector<std::string>{"bukti", "bukti4", "bukti_mkl"}) {
        SCOPED_TRACE(table);
        const int ibukti = Documents::create(op, table, table == "bukti4" ? "682" : table == "bukti" ? "794" : "797",
                                             day(1), {}, {});
        const auto refused = tryPost(op, table, ibukti);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->sqlstate, "ZV252");
        EXPECT_EQ(super.scalar("select coalesce(no_nota, '') || ispost from orvena_db3." + table + " where ibukti = $1",
                               {std::to_string(ibukti)}),
                  "0");
    }

    const int receipt = Documents::create(op, "bukti4", "881", day(1), {{"status", "IN"}, {"no_bukti", "796-9999-0001"}},
                                          {{{"kd_item", kItem},
                                            {"kd_warna", kColour},
                                            {"kd_sub_lokasi", "30-00000"},
                                            {"qty1", "5"},
                                            {"qty6", "4"}}});
    const auto refused = tryPost(op, "bukti4", receipt);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->sqlstate, "ZV121");
    EXPECT_DOUBLE_EQ(warehouseKg(), 0);
}

// The grey yarn in process of a softcone item (its issue notes, less what was wound, with the grey-yarn
// corrections) is re-checked when a winding result posts: one result cannot wind more than was issued,
// and one backdated result cannot take what later results already wound.
TEST_F(MovementRules, WindingCannotTakeMoreGreyYarnThanWasIssued) {
    const auto winding = [&](int days, const std::string &kg) {
        return Documents::create(op, "bukti", "791", day(days), {},
                                 {{{"kd_item", "10.14601"}, {"kd_sub_lokasi", "10-00000"}, {"qty1", kg}, {"qty2", "1"}}});
    };
    const auto greyYarn = [&](int days) {
        return num(super.scalar("select kg from orvena_db3.fstok_grey_terendah('10.14601', current_date - $1::int)",
                                {std::to_string(days)}));
    };
    const double available = greyYarn(1);
    ASSERT_GT(available, 0);

    const auto refused = tryPost(op, "bukti", winding(1, std::to_string(available + 10)));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->sqlstate, "ZV240");
    EXPECT_NE(refused->message.find("benang grey dalam proses 10.14601"), std::string::npos) << refused->message;
    EXPECT_NE(refused->message.find("-10 Kg"), std::string::npos) << refused->message;

    ASSERT_FALSE(tryPost(op, "bukti", winding(1, std::to_string(available))).has_value());
    EXPECT_DOUBLE_EQ(greyYarn(1), 0);
    // a day earlier there was grey yarn, but the result of the day after wound it
    const auto backdated = tryPost(op, "bukti", winding(2, "1"));
    ASSERT_TRUE(backdated.has_value());
    EXPECT_EQ(backdated->sqlstate, "ZV240");
}

// LEDGER.md documents the rules table row by row: the rows it shows are the rows the database holds.
TEST_F(MovementRules, TheLedgerDocumentationShowsTheRulesTable) {
    const char *source = std::getenv("ZOROVERE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream file(std::string(source) + "/db/LEDGER.md");
    ASSERT_TRUE(file.good());
    std::vector<std::string> documented;
    bool inside = false;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("<!-- aturan_gerak", 0) == 0)
            inside = true;
        else if (line.rfind("<!-- /aturan_gerak", 0) == 0)
            inside = false;
        else if (inside && line.rfind("| ", 0) == 0 && line.rfind("| Code", 0) != 0)
            documented.push_back(line);
    }
    std::vector<std::string> held;
    for (const auto &row : super.rows(
             "select '| ' || kd_transaksi || ' | ' || coalesce(nullif(kelas, ''), '–') || ' | ' "
             "       || coalesce(array_to_string(jns_koreksi, ', '), '–') || ' | ' || arah || ' | ' || kd_lokasi "
             "       || ' ' || jns_lokasi || ' | ' "
             "       || case when tempat is null then 'every stock place' when cardinality(tempat) = 0 then 'none' "
             "               else array_to_string(tempat, ', ') end "
             "       || ' | ' || tanda_kg || ' ' || tanda_pcs || ' | ' || coalesce(saldo, '–') "
             "       || ' | ' || coalesce(cek, '–') || ' | ' || coalesce(kd_warna, '–') || ' | ' || alasan || ' |' "
             "from orvena_db3.aturan_gerak "
             "order by kd_transaksi, arah desc, kd_lokasi, jns_lokasi, kelas, coalesce(kd_warna, ''), "
             "         coalesce(array_to_string(jns_koreksi, ', '), ''), coalesce(array_to_string(tempat, ', '), '')"))
        held.push_back(row[0]);
    EXPECT_EQ(documented, held);
}
