#include "documents.h"
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The masters under the document lines and what the verifier and the batch trace promise over the demo
// department: every line names codes of the masters, an item's kind stays while movements use it, a line that
// moves nothing is not posted, the receipts' numbering numbers receipts only, the summaries and their
// verifier agree after an ordinary unposting, and a trace from a line shows the steps of its batch. Each is
// tried as the demo's clerks try it: the operator's plain SQL and the routines the screens call.
namespace {

std::string today(PgSession &s) {
    return s.scalar("select localtimestamp(0)::text");
}

void expectRefused(const std::optional<PgSession::Failure> &failure, const std::string &sqlstate,
                   const std::string &words) {
    ASSERT_TRUE(failure) << "allowed";
    EXPECT_EQ(failure->sqlstate, sqlstate) << failure->message;
    EXPECT_NE(failure->message.find(words), std::string::npos) << failure->message;
}

} // namespace

// A line names an item (a construction on jet dyeing), a colour and places the masters hold, in every family:
// a code the masters do not have, also a known code with a trailing blank, is refused when the line is saved
// and when a saved line is changed to it, with a message that shows the code as typed; so no stock of an item
// that does not exist can be posted. The keys are the tables' own foreign keys, so they hold for any writer.
TEST(MastersKeys, EveryLineNamesCodesOfTheMasters) {
    TestDatabase db("test_db_masters_keys_lines");
    PgSession op(db.conninfoAs("operator", "operator"));
    PgSession admin(db.conninfoAs("admin", "admin"));
    PgSession super(db.conninfo());
    const std::string now = today(op);

    struct Case {
        std::string header;
        std::string code;
        Documents::Columns good; // a line the masters accept
        std::string column;      // the column given a code the masters do not hold
        std::string bad;
        std::string words; // what the refusal names
    };
    const Documents::Columns receipt{{"kd_item", "30.14601"},
                                     {"kd_sub_lokasi", "30-00000"},
                                     {"kd_warna", "A01"},
                                     {"qty1", "10"},
                                     {"qty6", "8"}};
    const Documents::Columns handOver{{"kd_item", "21.14601"},
                                      {"kd_sub_lokasi", "21-00000"},
                                      {"kd_sub_lokasi2", "22-10000"},
                                      {"no_mesin", "21-00000"},
                                      {"kd_warna", "A01"},
                                      {"qty2", "1"},
                                      {"qty7", "1"}};
    const Documents::Columns toll{{"kd_item", "22.14601"},
                                  {"kd_sub_lokasi", "40-10000"},
                                  {"kd_sub_lokasi2", "22-00000"},
                                  {"kd_warna", "A01"},
                                  {"qty2", "1"},
                                  {"qty7", "1"}};
    const Documents::Columns jet{{"kd_konstruksi", "230"},
                                 {"no_order", "ORD-JD-001"},
                                 {"satuan", "METER"},
                                 {"kd_warna", "A01"},
                                 {"qty3", "1"},
                                 {"qty4", "1"}};
    const std::vector<Case> cases = {
        {"bukti4", "884", receipt, "kd_item", "NO-SUCH-ITEM",
         "Barang \"NO-SUCH-ITEM\" tidak ada di master barang"},
        {"bukti4", "884", receipt, "kd_item", "30.14601 ", "Barang \"30.14601 \" tidak ada"},
        {"bukti4", "884", receipt, "kd_warna", "A01 ", "Warna \"A01 \" tidak ada di master warna"},
        {"bukti4", "882", receipt, "kd_warna", "QQQ", "Warna \"QQQ\""},
        {"bukti4", "882", receipt, "kd_sub_lokasi", "30-77777", "Lokasi \"30-77777\""},
        {"bukti4", "884", receipt, "kd_sub_lokasi", "30-00000 ",
         "Lokasi \"30-00000 \" tidak ada di master lokasi"},
        {"bukti4", "884", receipt, "kd_sub_lokasi2", "30-99999", "Lokasi tujuan \"30-99999\""},
        {"bukti", "795", handOver, "kd_item", "21.14601 ", "Barang \"21.14601 \""},
        {"bukti", "795", handOver, "kd_warna", "NOPE", "Warna \"NOPE\""},
        {"bukti", "795", handOver, "kd_sub_lokasi", "21-00000 ", "Lokasi \"21-00000 \""},
        {"bukti", "795", handOver, "kd_sub_lokasi2", "22-10000 ", "Lokasi tujuan \"22-10000 \""},
        {"bukti", "795", handOver, "no_mesin", "MESIN-X", "Mesin \"MESIN-X\""},
        {"bukti_mkl", "798", toll, "kd_item", "22.99999", "Barang \"22.99999\""},
        {"bukti_mkl", "798", toll, "kd_sub_lokasi", "40-10000 ", "Lokasi \"40-10000 \""},
        {"bukti_mkl", "798", toll, "kd_warna", "a01", "Warna \"a01\""},
        {"bukti2", "811", jet, "kd_konstruksi", "230 ", "Konstruksi \"230 \" tidak ada di master konstruksi"},
        {"bukti2", "811", jet, "kd_warna", "ZZ", "Warna \"ZZ\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header + " " + c.code + " " + c.column + " \"" + c.bad + "\"");
        PgSession &s = c.header == "bukti2" ? admin : op;
        const int ibukti = Documents::create(s, c.header, c.code, now, {}, {c.good});
        const std::string lines = "orvena_db3." + Documents::lineTable(c.header);

        Documents::Columns bad = c.good;
        bool replaced = false;
        for (auto &[name, value] : bad)
            if (name == c.column) {
                value = c.bad;
                replaced = true;
            }
        if (!replaced)
            bad.push_back({c.column, c.bad});
        std::string names = "ibukti", placeholders = "$1";
        PgSession::Params params{std::to_string(ibukti)};
        for (const auto &[name, value] : bad) {
            names += ", " + name;
            params.emplace_back(value);
            placeholders += ", $" + std::to_string(params.size());
        }
        expectRefused(
            s.attempt("insert into " + lines + " (" + names + ") values (" + placeholders + ")", params),
            "23503", c.words);
        expectRefused(s.attempt("update " + lines + " set " + c.column + " = $1 where ibukti = $2",
                                {c.bad, std::to_string(ibukti)}),
                      "23503", c.words);
        // Not even the superuser without the check stores it: the foreign key stands behind it.
        const std::string check = Documents::lineTable(c.header) + "_master";
        super.exec("begin");
        super.exec("alter table " + lines + " disable trigger " + check);
        const auto bySuperuser =
            super.attempt("update " + lines + " set " + c.column + " = $1 where ibukti = $2",
                          {c.bad, std::to_string(ibukti)});
        super.exec("rollback");
        ASSERT_TRUE(bySuperuser);
        EXPECT_EQ(bySuperuser->sqlstate, "23503");
        EXPECT_NE(bySuperuser->message.find("foreign key"), std::string::npos) << bySuperuser->message;
        EXPECT_EQ(
            super.scalar("select count(*) from " + lines + " where ibukti = $1 and " + c.column + " = $2",
                         {std::to_string(ibukti), c.bad}),
            "0");
        EXPECT_EQ(
            super.scalar("select count(*) from " + lines + " where ibukti = $1", {std::to_string(ibukti)}),
            "1");
    }

    // The stock of the codes refused above never came to be.
    EXPECT_EQ(super.scalar("select count(*) from orvena_db3.kartu_stok where kd_item like '%NO-SUCH%' "
                           "or kd_item <> btrim(kd_item) or kd_sub_lokasi <> btrim(kd_sub_lokasi)"),
              "0");

    // Every line table of the five families has its keys, and the demo department satisfies them all.
    const auto keys = super.rows(
        "select c.conrelid::regclass::text || '.' || a.attname || ' -> ' || c.confrelid::regclass::text, "
        "       c.convalidated "
        "from pg_constraint c join pg_attribute a on a.attrelid = c.conrelid and a.attnum = c.conkey[1] "
        "where c.contype = 'f' and c.conrelid in ('orvena_db3.bukti_detail'::regclass, "
        "  'orvena_db3.bukti_detail_mkl'::regclass, 'orvena_db3.bukti_detail4'::regclass, "
        "  'orvena_db3.bukti_detail2'::regclass, 'orvena_db3.bukti_detail_2017'::regclass) "
        "  and c.confrelid <> all (array['orvena_db3.bukti'::regclass, 'orvena_db3.bukti_mkl'::regclass, "
        "  'orvena_db3.bukti4'::regclass, 'orvena_db3.bukti2'::regclass, 'orvena_db3.bukti_2017'::regclass]) "
        "order by 1");
    std::set<std::string> found;
    for (const auto &k : keys) {
        found.insert(k[0]);
        EXPECT_EQ(k[1], "t") << k[0] << " is not validated";
    }
    std::set<std::string> expected = {
        "orvena_db3.bukti_detail2.kd_konstruksi -> orvena_db3.konstruksi_jetdyeing",
        "orvena_db3.bukti_detail2.kd_warna -> orvena_db3.kode_warna"};
    for (const std::string t : {"bukti_detail", "bukti_detail_mkl", "bukti_detail4", "bukti_detail_2017"}) {
        expected.insert("orvena_db3." + t + ".kd_item -> orvena_db3.item");
        expected.insert("orvena_db3." + t + ".kd_warna -> orvena_db3.kode_warna");
        for (const std::string c : {"kd_sub_lokasi", "kd_sub_lokasi2", "no_mesin"})
            expected.insert("orvena_db3." + t + "." + c + " -> orvena_db3.sub_lokasi");
    }
    EXPECT_EQ(found, expected);
}

// The colour key holds the codes of both colour tables: a colour added on the colour screen is usable on a
// line at once, a colour of the older table too; a colour no line names leaves the key with its row, and one
// that a line names cannot be deleted from either table.
TEST(MastersKeys, TheColourKeyFollowsBothColourTables) {
    TestDatabase db("test_db_masters_keys_colours");
    PgSession op(db.conninfoAs("operator", "operator"));
    PgSession super(db.conninfo());
    const std::string now = today(op);
    const auto receiptOf = [&](const std::string &colour) {
        return op.attempt(
            "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_sub_lokasi, kd_warna, qty1, qty6) "
            "values ($1, '30.14601', '30-00000', $2, 1, 1)",
            {std::to_string(Documents::create(op, "bukti4", "884", now, {}, {})), colour});
    };

    EXPECT_TRUE(receiptOf("N01"));
    op.exec("insert into orvena_db3.warna_baru (kd_warna, warna, isfixed) values ('N01', 'BARU', '1')");
    EXPECT_FALSE(receiptOf("N01"));
    expectRefused(op.attempt("delete from orvena_db3.warna_baru where kd_warna = 'N01'"), "23503", "N01");

    super.exec("insert into orvena_db3.warna (kd_warna, warna, isfixed) values ('L77', 'LAMA', '1')");
    EXPECT_FALSE(receiptOf("L77"));
    expectRefused(super.attempt("delete from orvena_db3.warna where kd_warna = 'L77'"), "23503", "");

    op.exec("insert into orvena_db3.warna_baru (kd_warna, warna, isfixed) values ('N02', 'SEBENTAR', '1')");
    op.exec("update orvena_db3.warna_baru set kd_warna = 'N03' where kd_warna = 'N02'");
    EXPECT_TRUE(receiptOf("N02"));
    EXPECT_FALSE(receiptOf("N03"));
    op.exec("insert into orvena_db3.warna_baru (kd_warna, warna, isfixed) values ('N04', 'HAPUS', '1')");
    op.exec("delete from orvena_db3.warna_baru where kd_warna = 'N04'");
    EXPECT_TRUE(receiptOf("N04"));
    EXPECT_EQ(super.scalar("select count(*) from orvena_db3.kode_warna where kd_warna in ('N02', 'N04')"),
              "0");
    // The clerk cannot fill the key another way.
    EXPECT_TRUE(op.attempt("insert into orvena_db3.kode_warna (kd_warna) values ('N05')"));
}

// An item's kind, like a place's, stays while ledger rows use it: the clerk with the item-master right cannot
// make the softcone yarn 10.14602 a sarong construction for one posting and back. An item nothing moved yet
// may still be given another kind.
TEST(MastersKeys, AnItemsKindIsFixedWhileMovementsUseIt) {
    TestDatabase db("test_db_masters_keys_kind");
    PgSession op(db.conninfoAs("operator", "operator"));
    PgSession super(db.conninfo());

    expectRefused(op.attempt("update orvena_db3.item set kd_jns_item = '00' where kd_item = '10.14602'"),
                  "ZV551", "barang 10.14602 sudah dipakai di mutasi stok");
    expectRefused(super.attempt("update orvena_db3.item set kd_jns_item = '21' where kd_item = '30.14601'"),
                  "ZV551", "jenisnya (30) tidak bisa diubah");
    EXPECT_EQ(super.scalar("select kd_jns_item from orvena_db3.item where kd_item = '10.14602'"), "10");
    // other columns of a used item stay editable
    EXPECT_FALSE(
        op.attempt("update orvena_db3.item set nama_item = nama_item || ' X' where kd_item = '10.14602'"));
    // a place's kind stays fixed while movements use it
    expectRefused(
        op.attempt("update orvena_db3.sub_lokasi set jns_lokasi = 'PROSES' where kd_sub_lokasi = '30-00000'"),
        "ZV253", "30-00000");

    super.exec("insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_satuan, "
               "min_stok, "
               "isfixed) select '10.77777', '10', 'BARU', kd_kel, kd_sub_kel, kd_satuan, 0, '0' "
               "from orvena_db3.item where kd_item = '10.14602'");
    EXPECT_FALSE(op.attempt("update orvena_db3.item set kd_jns_item = '00' where kd_item = '10.77777'"));
}

// A posting moves kilograms or pieces on every line: a document whose line moves neither (an 882 of 0 kg /
// 0 pcs, in every family) is not posted and keeps no number, the message names the document and the line; the
// lines stay as typed, and once the line moves something the posting takes the number the refusal named (none
// was lost). A line of pieces only, or kilograms only, moves something.
TEST(MastersKeys, ALineThatMovesNothingIsNotPosted) {
    TestDatabase db("test_db_masters_keys_empty");
    PgSession op(db.conninfoAs("operator", "operator"));
    PgSession admin(db.conninfoAs("admin", "admin"));
    const std::string now = today(op);

    struct Case {
        std::string header;
        std::string code;
        Documents::Columns header_;
        Documents::Columns first; // a line that moves something, or nothing when empty
        Documents::Columns empty; // the line that moves nothing
        std::string kg, pcs;      // its quantity columns, given a movement afterwards
    };
    const std::vector<Case> cases = {
        {"bukti4",
         "882",
         {{"status", "IN"}},
         {},
         {{"kd_item", "30.14601"},
          {"kd_sub_lokasi", "30-00000"},
          {"kd_warna", "A01"},
          {"qty1", "0"},
          {"qty6", "0"}},
         "qty1",
         "qty6"},
        {"bukti4",
         "884",
         {{"status", "IN"}},
         {{"kd_item", "30.14602"},
          {"kd_sub_lokasi", "30-00000"},
          {"kd_warna", "D04"},
          {"qty1", "0"},
          {"qty6", "3"}},
         {{"kd_item", "30.14601"}, {"kd_sub_lokasi", "30-00000"}, {"kd_warna", "A01"}},
         "qty1",
         "qty6"},
        {"bukti",
         "791",
         {},
         {{"kd_item", "10.14601"}, {"kd_sub_lokasi", "10-00000"}, {"qty1", "2.5"}, {"qty2", "0"}},
         {{"kd_item", "10.14602"}, {"kd_sub_lokasi", "10-00000"}, {"qty1", "0"}, {"qty2", "0"}},
         "qty1",
         "qty2"},
        {"bukti_mkl",
         "798",
         {},
         {},
         {{"kd_item", "22.14601"},
          {"kd_sub_lokasi", "40-10000"},
          {"kd_sub_lokasi2", "22-00000"},
          {"kd_warna", "A01"},
          {"qty2", "0"},
          {"qty7", "0"}},
         "qty2",
         "qty7"},
        {"bukti2",
         "810",
         {{"status", "IN"}, {"no_resep", "FINISHING"}},
         {},
         {{"kd_konstruksi", "230"},
          {"no_order", "ORD-NOL"},
          {"satuan", "METER"},
          {"qty1", "0"},
          {"qty2", "0"}},
         "qty1",
         "qty2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header + " " + c.code);
        PgSession &s = c.header == "bukti2" ? admin : op;
        std::vector<Documents::Columns> lines;
        if (!c.first.empty())
            lines.push_back(c.first);
        lines.push_back(c.empty);
        const int ibukti = Documents::create(s, c.header, c.code, now, c.header_, lines);
        const std::string id = std::to_string(ibukti);
        const std::string header = "orvena_db3." + c.header;
        const std::string lineTable = "orvena_db3." + Documents::lineTable(c.header);

        const auto refused = s.attempt("update " + header + " set ispost = '1' where ibukti = $1", {id});
        const std::string line = "baris " + std::to_string(lines.size());
        expectRefused(refused, "ZV550", line);
        ASSERT_TRUE(refused);
        EXPECT_NE(refused->message.find("tidak ada Kg maupun Pcs yang dipindahkan"), std::string::npos);
        const auto at = refused->message.find("dokumen " + c.code + "-");
        ASSERT_NE(at, std::string::npos) << refused->message;
        const std::string named = refused->message.substr(at + 8, 13);
        EXPECT_EQ(
            s.scalar("select ispost || coalesce(no_nota, '-') from " + header + " where ibukti = $1", {id}),
            "0-");
        EXPECT_EQ(s.scalar("select count(*) from " + lineTable + " where ibukti = $1", {id}),
                  std::to_string(lines.size()));
        const std::string source = c.header == "bukti"       ? "P"
                                   : c.header == "bukti_mkl" ? "M"
                                   : c.header == "bukti4"    ? "G"
                                                             : "J";
        EXPECT_EQ(s.scalar("select count(*) from orvena_db3.kartu_stok where sumber = $1 and ibukti = $2",
                           {source, id}),
                  "0");

        // Pieces only move something.
        s.exec("update " + lineTable + " set " + c.pcs + " = 4 where ibukti = $1 and coalesce(" + c.kg +
                   ", 0) = 0 and coalesce(" + c.pcs + ", 0) = 0",
               {id});
        EXPECT_EQ(Documents::post(s, c.header, ibukti), named);
    }
}

// The receipts' numbering (an unposted warehouse receipt is numbered when it is saved) numbers the receipts
// 881-886, 872, 873 and 876 only: called for an issue it is refused before a number is drawn, so the issue's
// numbers stay gapless, and the issue is numbered by its posting.
TEST(MastersKeys, TheReceiptNumberServesReceiptsOnly) {
    TestDatabase db("test_db_masters_keys_receipt_number");
    PgSession op(db.conninfoAs("operator", "operator"));
    PgSession admin(db.conninfoAs("admin", "admin"));
    PgSession super(db.conninfo());
    const std::string now = today(op);
    const std::string period = super.scalar("select to_char(localtimestamp, 'YYMM')");
    const auto counter = [&](const std::string &code) {
        return super.scalar("select coalesce(max(nomor), 0) from orvena_db3.nomor_urut "
                            "where kd_transaksi = $1 and periode = $2",
                            {code, period});
    };
    // As the screen numbers a receipt: the same statement.
    const auto number = [](PgSession &s, int ibukti) {
        return s.attempt("select orvena_db3.fnomor_terima($1) as no_nota", {std::to_string(ibukti)});
    };

    for (const std::string code :
         {"681", "682", "683", "684", "685", "686", "687", "688", "689", "672", "673", "674", "675", "680"}) {
        SCOPED_TRACE(code);
        PgSession &s = code == "682" ? op : admin;
        const std::string before = counter(code);
        const int ibukti = Documents::create(s, "bukti4", code, now, {{"status", "OUT"}}, {});
        expectRefused(number(s, ibukti), "ZV552", "transaksi " + code + " bukan penerimaan gudang");
        EXPECT_EQ(super.scalar("select coalesce(no_nota, '-') from orvena_db3.bukti4 where ibukti = $1",
                               {std::to_string(ibukti)}),
                  "-");
        EXPECT_EQ(counter(code), before);
    }

    for (const std::string code : {"881", "882", "883", "884", "885", "886", "872", "873", "876"}) {
        SCOPED_TRACE(code);
        PgSession &s = code[1] == '8' ? op : admin;
        const int ibukti = Documents::create(s, "bukti4", code, now, {{"status", "IN"}}, {});
        const std::string next = std::to_string(std::stoi(counter(code)) + 1);
        ASSERT_FALSE(number(s, ibukti));
        const std::string given =
            super.scalar("select no_nota from orvena_db3.bukti4 where ibukti = $1", {std::to_string(ibukti)});
        EXPECT_EQ(given.substr(0, 4), code + "-");
        EXPECT_EQ(std::stoi(given.substr(given.size() - 4)), std::stoi(next)) << given;
    }
}

// The verifier's checks are one database function. After the supervisor unposts the only 688 on its key (as
// "Unpost Nota" does), the key's month row stays with the totals of the months before (nothing), as every
// reader of the month rows reads it, and the verifier agrees; so does scripts/db-verify. Posting it again
// agrees too. A month row or a key total that really differs from the ledger is still found.
TEST(MastersKeys, TheVerifierAgreesAfterAnUnpost) {
    TestDatabase db("test_db_masters_keys_verifier");
    PgSession sup(db.conninfoAs("supervisor", "supervisor"));
    PgSession super(db.conninfo());
    const auto differences = [&] {
        std::map<std::string, std::string> out;
        for (const auto &r : super.rows("select pemeriksaan, selisih from orvena_db3.fverifikasi()"))
            if (r[1] != "0")
                out[r[0]] = r[1];
        return out;
    };
    const auto dbVerify = [&] {
        const char *source = std::getenv("ZOROVERE_SOURCE_DIR");
        if (!source)
            return -1;
        return std::system(
            ("\"" + std::string(source) + "/scripts/db-verify\" " + db.name() + " >/dev/null").c_str());
    };
    const std::map<std::string, std::string> none;
    ASSERT_EQ(differences(), none);
    EXPECT_GE(std::stoi(super.scalar("select count(*) from orvena_db3.fverifikasi()")), 17);

    const std::string key =
        super.scalar("select ikunci from orvena_db3.kartu_stok where no_nota = '688-2612-0001'");
    ASSERT_FALSE(key.empty());
    ASSERT_EQ(
        super.scalar("select count(distinct no_nota) from orvena_db3.kartu_stok where ikunci = $1", {key}),
        "1");
    sup.exec("call orvena_db3.unpost($1)", {std::string("688-2612-0001")});
    EXPECT_EQ(super.scalar("select count(*) from orvena_db3.kartu_stok where ikunci = $1", {key}), "0");
    EXPECT_EQ(super.scalar("select string_agg(trim_scale(qty_in) || '/' || trim_scale(qty_out) || '/' "
                           "|| trim_scale(qty_in2) || '/' || trim_scale(qty_out2), ',') "
                           "from orvena_db3.stok_bulan where ikunci = $1",
                           {key}),
              "0/0/0/0");
    EXPECT_EQ(differences(), none);
    EXPECT_EQ(dbVerify(), 0);

    super.exec("update orvena_db3.bukti4 set ispost = '1' where no_nota = '688-2612-0001'");
    EXPECT_EQ(differences(), none);
    EXPECT_EQ(dbVerify(), 0);

    super.exec("update orvena_db3.stok_bulan set qty_out = qty_out + 1 where ikunci = $1", {key});
    super.exec("update orvena_db3.stok_kunci set qty_in2 = qty_in2 + 1 where ikunci = $1", {key});
    EXPECT_EQ(differences(), (std::map<std::string, std::string>{{"stok_bulan", "1"}, {"stok_kunci", "1"}}));
    EXPECT_NE(dbVerify(), 0);

    // The yarn at the doubling partner: a day row and a total that no 689 or 885 stands behind.
    super.exec("update orvena_db3.stok_bulan set qty_out = qty_out - 1 where ikunci = $1", {key});
    super.exec("update orvena_db3.stok_kunci set qty_in2 = qty_in2 - 1 where ikunci = $1", {key});
    ASSERT_EQ(differences(), none);
    super.exec("insert into orvena_db3.stok_doubling_hari (kd_lokasi, kd_item, kd_warna, tgl, kg, pcs) "
               "values ('30', '30.14601', 'A01', '2026-12-01', 5, 4)");
    super.exec("insert into orvena_db3.stok_doubling (kd_lokasi, kd_item, kd_warna, kg, pcs) "
               "values ('30', '30.14602', 'A01', 3, 2)");
    EXPECT_EQ(differences(),
              (std::map<std::string, std::string>{{"stok_doubling", "1"}, {"stok_doubling_hari", "1"}}));
    EXPECT_NE(dbVerify(), 0);

    // The grey yarn's issue notes per day: a day row no note stands behind, and one note's day row changed.
    super.exec("delete from orvena_db3.stok_doubling_hari where kd_item = '30.14601' and tgl = '2026-12-01'");
    super.exec("delete from orvena_db3.stok_doubling where kd_item = '30.14602'");
    ASSERT_EQ(differences(), none);
    super.exec("insert into orvena_db3.bon_barang_hari (id_bag, id_sub_bag, kd_barang, tgl, qty) "
               "values ('H', 'A', 'GREY-NONE', '2026-12-01', 7)");
    EXPECT_EQ(differences(), (std::map<std::string, std::string>{{"bon_barang_hari", "1"}}));
    EXPECT_NE(dbVerify(), 0);
}

// Lacak Batch from any line of a batch (a dyeing result, the dyeing correction 804-2612-0002 dated after the
// hand-over to drying, the hand-overs, the drying result, the receipt) and from a document number shows every
// step, every document and the same input, rest and loss per step as the trace of the batch from its Info WIP
// Celup row (batch, item and colour); only the way the steps face differs.
TEST(MastersKeys, ATraceFromALineShowsTheStepsOfItsBatch) {
    TestDatabase db("test_db_masters_keys_trace");
    PgSession op(db.conninfoAs("operator", "operator"));
    const std::string nodes =
        "select tahap, jenis, coalesce(no_nota, ''), trim_scale(kg)::text, trim_scale(pcs)::text, "
        "coalesce(trim_scale(kg_masuk)::text, ''), coalesce(trim_scale(kg_sisa)::text, ''), "
        "coalesce(trim_scale(kg_susut)::text, '') "
        "from orvena_db3.flacak_batch($1, $2, $3, $4, $5) where jenis in ('TAHAP', 'DOKUMEN')";
    const auto tree = [&](const PgSession::Params &p) {
        const auto rows = op.rows(nodes, p);
        return std::multiset<PgSession::Row>(rows.begin(), rows.end());
    };
    const std::string colour = op.scalar("select warna from orvena_db3.warna_baru where kd_warna = 'A01'");
    const auto batch = tree({"BATCH", "03/12/26", std::nullopt, "21.14601", colour});
    std::set<std::string> steps;
    for (const auto &n : batch)
        steps.insert(n[0]);
    ASSERT_EQ(steps, (std::set<std::string>{"10", "20", "30", "35", "40", "50", "60", "70", "81"}));

    const auto lines =
        op.rows("select keluarga, ibukti_detail::text, no_nota from orvena_db3.vlacak_baris "
                "where no_batch = '03/12/26' and base = '14601' and kd_warna = 'A01' and tahap >= 30 "
                "order by tahap");
    ASSERT_EQ(lines.size(), 6u);
    for (const auto &l : lines) {
        SCOPED_TRACE(l[2]);
        EXPECT_EQ(tree({"BARIS", l[1], l[0], std::nullopt, std::nullopt}), batch);
        EXPECT_EQ(tree({"NOTA", l[2], std::nullopt, std::nullopt, std::nullopt}), batch);
    }
    // the correction's own tree: the 795 before the 793, each with its rest
    const auto fromCorrection = op.rows(
        "select tahap || ' ' || arah || ' ' || coalesce(trim_scale(kg_sisa)::text, '') "
        "from orvena_db3.flacak_batch('NOTA', '804-2612-0002') where jenis = 'TAHAP' and tahap in (40, 50)");
    EXPECT_EQ(fromCorrection, (std::vector<PgSession::Row>{{"40 MAJU 10"}, {"50 MAJU 12.5"}}));
}
