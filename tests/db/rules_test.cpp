/*
 * Runs the same three database rules against five document families, then checks unpost requests,
 * work-order realisation and colour flags on their own. The Rules fixture is parameterised by a
 * Family: each test instance gets its own TestDatabase and a session on its default connection.
 * Tables are named from the family's header plus Documents::lineTable. Documents::create stores an
 * unposted document and Documents::post posts it, so each test builds the state it needs before
 * probing. TransactionLock changes the lock date in tutup_buku inside its own database, so the
 * lock it sets reaches no other test.
 */
#include "documents.h"
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using Documents::Columns;

namespace {

// One document family: its header table, the transaction code written into kd_transaksi, and the
// columns of one line that the family's tables accept.
struct Family {
    const char *header;
    const char *code;
    Columns line;
};

// Line columns differ per family because each header has its own line table. bukti2 takes a
// construction, order and unit, while the others take item, location and quantities. bukti_2017 is
// exempt from the stamp checks in RegisterNumbersAndStamps.
const std::vector<Family> kFamilies = {
    {"bukti",
     "792",
     {{"kd_item", "21.14601"}, {"kd_sub_lokasi", "21-00000"}, {"qty1", "12.5"}, {"qty2", "10"}}},
    {"bukti_mkl",
     "797",
     {{"kd_item", "21.14601"},
      {"kd_sub_lokasi", "21-20000"},
      {"kd_sub_lokasi2", "40-10000"},
      {"qty2", "12.5"},
      {"qty7", "10"}}},
    {"bukti4",
     "882",
     {{"kd_item", "30.14601"}, {"kd_warna", "A01"}, {"kd_sub_lokasi", "30-00000"}, {"qty1", "12.5"}, {"qty6", "10"}}},
    {"bukti2", "810", {{"kd_konstruksi", "230"}, {"no_order", "ORD-R"}, {"satuan", "METER"}, {"qty2", "50"}}},
    {"bukti_2017",
     "331",
     {{"kd_item", "30.14601"}, {"kd_warna", "A01"}, {"kd_sub_lokasi", "30-00000"}, {"qty1", "12.5"}, {"qty6", "10"}}},
};

// Register numbers come back from Documents::create as int, but query parameters are text.
std::string str(int v) {
    return std::to_string(v);
}

class Rules : public ::testing::TestWithParam<Family> {
protected:
    Rules()
        : db("test_db_rules")
        , s(db.conninfo()) {}

    // Matches sqlstate exactly but the message only as a substring, so callers can pass a fragment
    // such as "sudah dikunci".
    void expectRefused(const std::string &sql, const PgSession::Params &params, const std::string &sqlstate,
                       const std::string &message) {
        const auto failure = s.attempt(sql, params);
        ASSERT_TRUE(failure) << sql << " was accepted";
        EXPECT_EQ(failure->sqlstate, sqlstate) << sql << ": " << failure->message;
        EXPECT_NE(failure->message.find(message), std::string::npos) << failure->message;
    }

    std::string header() const { return std::string("orvena_db3.") + GetParam().header; }
    // The line table's name comes from the header name through Documents::lineTable, so a family
    // needs no separate entry for it.
    std::string lines() const { return "orvena_db3." + Documents::lineTable(GetParam().header); }

    TestDatabase db;
    PgSession s;
};

} // namespace

// Documents dated on or before the lock date can be neither stored, changed nor deleted, header or line;
// a document after it can, and an unlocked document cannot be moved into the locked period.
TEST_P(Rules, TransactionLock) {
    const Family &f = GetParam();
    // The three dates sit around the lock set below: 16:00 on the lock day, the first moment of
    // the next day, and the day before.
    const int locked = Documents::create(s, f.header, f.code, "2027-01-10 16:00", {}, {f.line});
    const int open = Documents::create(s, f.header, f.code, "2027-01-11 00:00", {}, {f.line});
    const int postedLocked = Documents::create(s, f.header, f.code, "2027-01-09 08:00", {}, {f.line});
    // Posted before the lock is set; otherwise posting itself would fall inside the locked period.
    const std::string postedNumber = Documents::post(s, f.header, postedLocked);
    s.exec("update orvena_db3.tutup_buku set transaksi = '2027-01-10 08:00'");
    // The lock is written as 08:00 but read back as 23:59:59, so the whole day counts as locked
    // and the 16:00 document falls inside it.
    EXPECT_EQ(s.scalar("select transaksi from orvena_db3.tutup_buku"), "2027-01-10 23:59:59");

    const std::string lockedLine =
        s.scalar("select min(ibukti_detail) from " + lines() + " where ibukti = $1", {str(locked)});
    const std::string message = "sudah dikunci";
    // The last second of the lock day is still refused, so the boundary is inclusive.
    expectRefused("insert into " + header() + " (kd_transaksi, tgl) values ($1, '2027-01-10 23:59:59')",
                  {f.code}, "ZV001", message);
    expectRefused("update " + header() + " set keterangan = 'x' where ibukti = $1", {str(locked)}, "ZV001",
                  message);
    // An open document cannot be moved back into the locked period by changing its date.
    expectRefused("update " + header() + " set tgl = '2027-01-05' where ibukti = $1", {str(open)}, "ZV001",
                  message);
    expectRefused("delete from " + header() + " where ibukti = $1", {str(locked)}, "ZV001", message);
    expectRefused("insert into " + lines() + " (ibukti) values ($1)", {str(locked)}, "ZV001", message);
    expectRefused("update " + lines() + " set qty1 = 1 where ibukti_detail = $1", {lockedLine}, "ZV001",
                  message);
    expectRefused("delete from " + lines() + " where ibukti_detail = $1", {lockedLine}, "ZV001", message);
    // Unposting is also refused for a document in the locked period, with the same sqlstate as a
    // direct edit.
    expectRefused("call orvena_db3.unpost($1)", {postedNumber}, "ZV001", message);

    // The document at 00:00 on the next day lies just past the lock and accepts new lines, changes
    // and deletion.
    s.exec("insert into " + lines() + " (ibukti) values ($1)", {str(open)});
    s.exec("update " + header() + " set keterangan = 'boleh' where ibukti = $1", {str(open)});
    s.exec("delete from " + header() + " where ibukti = $1", {str(open)});
    EXPECT_EQ(s.scalar("select count(*) from " + header() + " where ibukti = $1", {str(locked)}), "1");
}

// A posted header and its lines are refused every change, also to the superuser, until the unposting
// routine returns the document to unposted.
TEST_P(Rules, PostedDocumentsAreImmutable) {
    const Family &f = GetParam();
    const int ibukti = Documents::create(s, f.header, f.code, "2027-02-01 08:00", {}, {f.line});
    const std::string number = Documents::post(s, f.header, ibukti);
    const std::string line =
        s.scalar("select min(ibukti_detail) from " + lines() + " where ibukti = $1", {str(ibukti)});
    const std::string message = "Maaf, sudah di-POST !, tidak bisa diubah...";
    expectRefused("update " + header() + " set keterangan = 'x' where ibukti = $1", {str(ibukti)}, "ZV002",
                  message);
    // Setting ispost back to '0' by hand is refused like any other change; only the unpost routine
    // returns the document to unposted.
    expectRefused("update " + header() + " set ispost = '0' where ibukti = $1", {str(ibukti)}, "ZV002",
                  message);
    expectRefused("delete from " + header() + " where ibukti = $1", {str(ibukti)}, "ZV002", message);
    expectRefused("insert into " + lines() + " (ibukti) values ($1)", {str(ibukti)}, "ZV002", message);
    expectRefused("update " + lines() + " set qty1 = 1 where ibukti_detail = $1", {line}, "ZV002", message);
    expectRefused("delete from " + lines() + " where ibukti_detail = $1", {line}, "ZV002", message);

    // The number is passed with surrounding blanks, and the unpost still finds the document.
    s.exec("call orvena_db3.unpost($1)", {" " + number + " "});
    EXPECT_EQ(s.scalar("select ispost from " + header() + " where ibukti = $1", {str(ibukti)}), "0");
    s.exec("update " + lines() + " set qty1 = 1 where ibukti_detail = $1", {line});
    s.exec("delete from " + header() + " where ibukti = $1", {str(ibukti)});
    // Deleting the header also removes its lines, so none remain under that register number.
    EXPECT_EQ(s.scalar("select count(*) from " + lines() + " where ibukti = $1", {str(ibukti)}), "0");
}

// The database fills register numbers the client leaves empty and stamps who stored a header and when;
// the stamps cannot be overwritten.
TEST_P(Rules, RegisterNumbersAndStamps) {
    const Family &f = GetParam();
    // ibukti is passed explicitly as null, so the database must fill it even when the column is
    // named in the insert.
    const std::string ibukti = s.scalar("insert into " + header() +
                                            " (ibukti, kd_transaksi, tgl) "
                                            "values (null, $1, '2027-02-01') returning ibukti",
                                        {f.code});
    EXPECT_FALSE(ibukti.empty());
    EXPECT_FALSE(s.scalar("insert into " + lines() +
                              " (ibukti_detail, ibukti) values (null, $1) "
                              "returning ibukti_detail",
                          {ibukti})
                     .empty());
    // bukti_2017 is checked only for register numbers; the stamp checks below do not apply to it.
    if (std::string(f.header) == "bukti_2017")
        return;
    // opr_insert records the login of the session that stored the row, here the one opened on
    // db.conninfo().
    EXPECT_EQ(s.scalar("select opr_insert from " + header() + " where ibukti = $1", {ibukti}), "postgres");
    EXPECT_EQ(
        s.scalar("select tgl_insert::date = current_date from " + header() + " where ibukti = $1", {ibukti}),
        "t");
    // The update is not refused, but the stamps keep their values.
    s.exec("update " + header() + " set opr_insert = 'someone', tgl_insert = '2000-01-01' where ibukti = $1",
           {ibukti});
    EXPECT_EQ(s.scalar("select opr_insert from " + header() + " where ibukti = $1", {ibukti}), "postgres");
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, Rules, ::testing::ValuesIn(kFamilies),
                         [](const auto &info) { return std::string(info.param.header); });

// Unpost requests: stamped when filed; released "OK", the database unposts the document and records
// "SUKSES" with the time and the executor; a release that cannot be carried out is refused and changes
// nothing; a "SUKSES" request is final.
TEST(UnpostRequests, ReleasedRequestsAreCarriedOut) {
    TestDatabase db("test_db_unpost_requests");
    PgSession s(db.conninfo());
    const std::string number = Documents::posted(
        s, "bukti", "792", "2027-02-02 08:00", {},
        {{{"kd_item", "21.14601"}, {"kd_sub_lokasi", "21-00000"}, {"qty1", "12.5"}, {"qty2", "10"}}});
    // The ticket starts as BARU and takes its kd_transaksi, 792, from the document the number
    // names.
    const std::string ticket = s.scalar("insert into orvena_db3.permintaan_unpost (no_nota, alasan, jenis) "
                                        "values ($1, 'salah warna', 'CELUP') returning no_tiket",
                                        {number});
    EXPECT_EQ(s.scalar("select status || '|' || kd_transaksi || '|' || (tgl_insert is not null) "
                       "from orvena_db3.permintaan_unpost where no_tiket = $1",
                       {ticket}),
              "BARU|792|true");

    // Releasing with 'OK' makes the database unpost the document and rewrite the status to SUKSES
    // in the same statement.
    s.exec("update orvena_db3.permintaan_unpost set status = 'OK', opr_update = 'supervisor', "
           "pesan_admin = 'silakan' where no_tiket = $1",
           {ticket});
    EXPECT_EQ(s.scalar("select status || '|' || opr_update || '|' || (tgl_update is not null) "
                       "from orvena_db3.permintaan_unpost where no_tiket = $1",
                       {ticket}),
              "SUKSES|supervisor|true");
    EXPECT_EQ(s.scalar("select ispost from orvena_db3.bukti where no_nota = $1", {number}), "0");
    // Unposting also removes the document's rows from the stock card view.
    EXPECT_EQ(s.scalar("select count(*) from orvena_db3.vkartu_stok where no_nota = $1", {number}), "0");

    // Once the status is SUKSES, any further update of the request is refused.
    const auto again = s.attempt(
        "update orvena_db3.permintaan_unpost set pesan_admin = 'lagi' where no_tiket = $1", {ticket});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->message, "Status SUKSES tidak bisa dieksekusi lagi !");

    // This number names no stored document, so releasing the request is refused with ZV003 and its
    // status stays BARU.
    const std::string unknown = s.scalar("insert into orvena_db3.permintaan_unpost (no_nota, alasan, jenis) "
                                         "values ('792-9912-0001', 'tidak ada', 'CELUP') returning no_tiket");
    const auto refused =
        s.attempt("update orvena_db3.permintaan_unpost set status = 'OK' where no_tiket = $1", {unknown});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->sqlstate, "ZV003");
    EXPECT_EQ(refused->message, "No. Nota 792-9912-0001 tidak ditemukan !");
    EXPECT_EQ(s.scalar("select status from orvena_db3.permintaan_unpost where no_tiket = $1", {unknown}),
              "BARU");

    // A number made only of blanks is refused as if no number were given.
    const auto noReason =
        s.attempt("insert into orvena_db3.daftar_unpost (no_nota, alasan) values ('   ', '-')");
    ASSERT_TRUE(noReason) << "a number of blanks is no number";
}

// The realisation of a work order follows its posted documents, also when one is unposted.
TEST(WorkOrders, RealisationFollowsPostingAndUnposting) {
    TestDatabase db("test_db_work_orders");
    PgSession s(db.conninfo());
    const Columns line{
        {"kd_item", "21.14601"}, {"kd_sub_lokasi", "21-00000"}, {"qty1", "12.5"}, {"qty2", "10"}};
    // The two posted documents carry three lines between them: 3 × 12.5 = 37.5 kg and 3 × 10 = 30
    // pieces. The unposted third document is left out, giving 2|3|37.5|30.
    const std::string first =
        Documents::posted(s, "bukti", "792", "2027-02-03 08:00", {{"no_bukti", "WO-U1"}}, {line, line});
    Documents::posted(s, "bukti", "792", "2027-02-04 08:00", {{"no_bukti", "WO-U1"}}, {line});
    Documents::create(s, "bukti", "792", "2027-02-05 08:00", {{"no_bukti", "WO-U1"}}, {line});
    s.exec("call orvena_db3.proc_update_po('WO-U1')");
    EXPECT_EQ(
        s.scalar("select jml_nota || '|' || jml_baris || '|' || qty_kg::float8 || '|' || qty_pcs::float8 "
                 "from orvena_db3.realisasi_po where no_po = 'WO-U1' and kd_transaksi = '792'"),
        "2|3|37.5|30");
    // Unposting the two-line document leaves one document with one line of 12.5 kg; realisasi_po
    // follows without another call to proc_update_po.
    s.exec("call orvena_db3.unpost($1)", {first});
    EXPECT_EQ(s.scalar("select jml_nota || '|' || qty_kg::float8 from orvena_db3.realisasi_po "
                       "where no_po = 'WO-U1' and kd_transaksi = '792'"),
              "1|12.5");
}

// A colour's approval and CW mark are ticks: any other value would hide the colour from every document's
// colour list, so the database refuses it whatever client writes the row.
TEST(Colours, FlagsAreOneOrZero) {
    TestDatabase db("test_db_colour_flags");
    PgSession op(db.conninfoAs("operator", "operator"));
    struct Case {
        const char *sql;
        bool accepted;
    };
    // Only '0' and '1' are accepted. A lowercase 'l', a blank and 'y' are refused for either flag.
    const Case cases[] = {
        {"update orvena_db3.warna_baru set isfixed = '0' where kd_warna = 'A01'", true},
        {"update orvena_db3.warna_baru set isfixed = '1' where kd_warna = 'A01'", true},
        {"update orvena_db3.warna_baru set isfixed = 'l' where kd_warna = 'A01'", false},
        {"update orvena_db3.warna_baru set isfixed = ' ' where kd_warna = 'A01'", false},
        {"update orvena_db3.warna_baru set cw = '1' where kd_warna = 'A01'", true},
        {"update orvena_db3.warna_baru set cw = 'y' where kd_warna = 'A01'", false},
    };
    for (const Case &c : cases) {
        const auto failure = op.attempt(c.sql);
        // A missing failure means the statement was accepted, so !failure is compared with the
        // expected outcome.
        EXPECT_EQ(!failure, c.accepted) << c.sql;
        if (failure) {
            // 23514 is PostgreSQL's check_violation, so the refusal comes from a check constraint.
            EXPECT_EQ(failure->sqlstate, "23514") << c.sql;
        }
    }
    // The last accepted writes set isfixed and cw to '1', and the refused ones changed nothing,
    // giving "11".
    EXPECT_EQ(op.scalar("select isfixed || cw from orvena_db3.warna_baru where kd_warna = 'A01'"), "11");
}
