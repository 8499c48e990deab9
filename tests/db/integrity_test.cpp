#include "documents.h"
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct Family {
    const char *header;
    const char *code;
};

// One transaction code of each family.
const Family kFamilies[] = {{"bukti", "792"}, {"bukti_mkl", "797"}, {"bukti4", "881"}, {"bukti2", "811"},
                            {"bukti_2017", "331"}};

std::string insertHeader(PgSession &s, const std::string &table, const std::string &code, const std::string &tgl) {
    return s.scalar("insert into orvena_db3." + table + " (kd_transaksi, tgl, shift, grup, kd_div) "
                    "values ($1, $2, '1', 'A', '310') returning ibukti",
                    {code, tgl});
}

void expectRefused(PgSession &s, const std::string &sql, const PgSession::Params &params,
                   const std::string &sqlstate, const std::string &words = {}) {
    const auto failure = s.attempt(sql, params);
    ASSERT_TRUE(failure) << sql << " was allowed";
    EXPECT_EQ(failure->sqlstate, sqlstate) << failure->message;
    if (!words.empty())
        EXPECT_NE(failure->message.find(words), std::string::npos) << failure->message;
}

} // namespace

// Documents are dated from 1 January 2000 to one year past the server's date, on every header table: new
// headers, changed dates and the date a document is posted with. Dates outside refuse the save and leave
// the stored document as it was.
TEST(Integrity, DocumentDatesLieWithinThePlausibleWindow) {
    TestDatabase db("test_db_integrity_dates");
    PgSession s(db.conninfo());
    s.exec("update orvena_db3.tutup_buku set transaksi = null");
    const std::string lastDay = s.scalar("select (current_date + interval '1 year')::date::text");
    const std::string dayAfter = s.scalar("select (current_date + interval '1 year' + interval '1 day')::date::text");
    struct Case {
        std::string tgl;
        bool accepted;
    };
    const std::vector<Case> cases = {{"1999-12-31 23:59:59", false}, {"2000-01-01 00:00:00", true},
                                     {lastDay + " 23:59:59", true},  {dayAfter + " 00:00:00", false},
                                     {"9999-12-31 00:00:00", false}};
    for (const Family &f : kFamilies) {
        const std::string table = std::string("orvena_db3.") + f.header;
        const std::string today = insertHeader(s, f.header, f.code, s.scalar("select current_date::text"));
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(f.header) + " " + c.tgl);
            const auto inserted = s.attempt("insert into " + table + " (kd_transaksi, tgl, shift, grup, kd_div, ispost) "
                                            "values ($1, $2, '1', 'A', '310', '0')",
                                            {std::string(f.code), c.tgl});
            const auto moved = s.attempt("update " + table + " set tgl = $1 where ibukti = $2", {c.tgl, today});
            if (c.accepted) {
                EXPECT_FALSE(inserted) << inserted->message;
                EXPECT_FALSE(moved) << moved->message;
            } else {
                ASSERT_TRUE(inserted && moved);
                EXPECT_EQ(inserted->sqlstate, "ZV200") << inserted->message;
                EXPECT_EQ(moved->sqlstate, "ZV200") << moved->message;
                EXPECT_NE(inserted->message.find("tidak wajar"), std::string::npos) << inserted->message;
            }
        }
        // Refused dates stored nothing and numbered nothing.
        EXPECT_EQ(s.scalar("select count(*) from " + table + " where tgl < '2000-01-01' or tgl > $1",
                           {lastDay + " 23:59:59"}),
                  "0");
        EXPECT_EQ(s.scalar("select count(*) from orvena_db3.nomor_urut where periode = '9912' and kd_transaksi = $1",
                           {std::string(f.code)}),
                  "0");
    }
    // Balances at any day still read.
    EXPECT_NO_THROW(s.exec("select * from orvena_db3.fsaldo(current_date + 400, '21')"));
}

// Every numeric column of every line table refuses NaN and the infinities, on insert and on change; the
// stock of a posted document stays a number. The ledger and its summaries refuse them too.
TEST(Integrity, LineQuantitiesAreNumbers) {
    TestDatabase db("test_db_integrity_nan");
    PgSession s(db.conninfo());
    for (const Family &f : kFamilies) {
        const std::string lines = "orvena_db3." + Documents::lineTable(f.header);
        const std::string ibukti = insertHeader(s, f.header, f.code, "2027-03-10 08:00");
        const std::string line =
            s.scalar("insert into " + lines + " (ibukti, qty1, qty2) values ($1, 1, 1) returning ibukti_detail",
                     {ibukti});
        const auto columns = s.rows("select column_name from information_schema.columns "
                                    "where table_schema = 'orvena_db3' and table_name = $1 "
                                    "and data_type = 'numeric' order by ordinal_position",
                                    {Documents::lineTable(f.header)});
        ASSERT_GE(columns.size(), 10u);
        for (const auto &column : columns) {
            for (const char *value : {"NaN", "Infinity", "-Infinity"}) {
                SCOPED_TRACE(lines + "." + column[0] + " = " + value);
                const auto inserted = s.attempt("insert into " + lines + " (ibukti, " + column[0] +
                                                    ") values ($1, $2::numeric)",
                                                {ibukti, std::string(value)});
                const auto changed = s.attempt("update " + lines + " set " + column[0] +
                                                   " = $1::numeric where ibukti_detail = $2",
                                               {std::string(value), line});
                ASSERT_TRUE(inserted && changed);
                if (std::string(value) == "NaN") {
                    EXPECT_EQ(inserted->sqlstate, "ZV201");
                    EXPECT_EQ(changed->sqlstate, "ZV201");
                    std::string field = column[0];
                    for (char &c : field)
                        c = char(toupper(c));
                    EXPECT_NE(inserted->message.find(field), std::string::npos) << inserted->message;
                } else {
                    // numeric(18,4) cannot hold an infinity; either way the line is refused.
                    EXPECT_TRUE(inserted->sqlstate == "ZV201" || inserted->sqlstate == "22003")
                        << inserted->sqlstate << " " << inserted->message;
                }
            }
        }
        EXPECT_EQ(s.scalar("select count(*) from " + lines + " where ibukti = $1", {ibukti}), "1");
        EXPECT_EQ(s.scalar("select qty1::float8 || ' ' || qty2::float8 from " + lines + " where ibukti_detail = $1",
                           {line}),
                  "1 1");
    }
    for (const char *sql : {"update orvena_db3.stok_kunci set qty_in = 'NaN'",
                            "update orvena_db3.stok_bulan set qty_out2 = 'NaN'",
                            "update orvena_db3.kartu_stok set qty_in = 'NaN'",
                            "update orvena_db3.stok_batch set kg = 'NaN'",
                            "update orvena_db3.stok_jetdyeing set qty_in = 'Infinity'"}) {
        SCOPED_TRACE(sql);
        expectRefused(s, sql, {}, "23514");
    }

    // A posting after the refusals books numbers only.
    PgSession op(db.conninfoAs("operator", "operator"));
    Documents::posted(op, "bukti", "792", "2027-03-11 08:00", {{"shift", "1"}, {"grup", "A"}, {"kd_div", "312"}},
                      {{{"kd_item", "21.14601"}, {"kd_sub_lokasi", "21-00000"}, {"kd_warna", "A01"},
                        {"qty1", "12.5"}, {"qty2", "10"}}});
    EXPECT_EQ(s.scalar("select count(*) from orvena_db3.stok_kunci where qty_in = 'NaN' or qty_out = 'NaN' "
                       "or qty_in2 = 'NaN' or qty_out2 = 'NaN'"),
              "0");
}

// What an issue or a dyeing order takes from stock is never negative; corrections keep their signed
// quantities, the older kinds carrying the direction in the sign.
TEST(Integrity, QuantitiesThatMoveStockAreNeverNegative) {
    TestDatabase db("test_db_integrity_negative");
    PgSession op(db.conninfoAs("operator", "operator"));
    // What an issue or order takes, a receipt brings in, a hand-over or toll document moves.
    struct Case {
        const char *header;
        const char *code;
        const char *column;
        const char *field;
    };
    for (const Case &c : {Case{"bukti4", "681", "qty3", "QTY3"}, Case{"bukti4", "682", "qty8", "QTY8"},
                          Case{"bukti4", "688", "qty9", "QTY9"}, Case{"bukti4", "688", "qty10", "QTY10"},
                          Case{"bukti4", "687", "qty3", "QTY3"}, Case{"bukti4", "882", "qty1", "QTY1"},
                          Case{"bukti4", "881", "qty6", "QTY6"}, Case{"bukti", "796", "qty2", "QTY2"},
                          Case{"bukti", "795", "qty7", "QTY7"}, Case{"bukti_mkl", "797", "qty2", "QTY2"},
                          Case{"bukti_mkl", "798", "qty7", "QTY7"}}) {
        SCOPED_TRACE(std::string(c.code) + " " + c.column);
        const std::string lines = "orvena_db3." + Documents::lineTable(c.header);
        const int ibukti = Documents::create(op, c.header, c.code, "2027-03-10 08:00",
                                             {{"shift", "1"}, {"grup", "A"}, {"kd_div", "310"}}, {});
        expectRefused(op, "insert into " + lines + " (ibukti, kd_item, kd_warna, " + c.column +
                              ") values ($1, '30.14601', 'A01', -1000)",
                      {std::to_string(ibukti)}, "ZV201", c.field);
        const std::string line = op.scalar("insert into " + lines + " (ibukti, kd_item, kd_warna, " + c.column +
                                               ") values ($1, '30.14601', 'A01', 1) returning ibukti_detail",
                                           {std::to_string(ibukti)});
        expectRefused(op, "update " + lines + " set " + c.column + " = -0.0001 where ibukti_detail = $1", {line},
                      "ZV201", "negatif");
        EXPECT_EQ(op.scalar(std::string("select ") + c.column + "::float8 from " + lines + " where ibukti = $1",
                            {std::to_string(ibukti)}),
                  "1");
    }
    // Older correction kinds are signed by design.
    EXPECT_NO_THROW(Documents::posted(op, "bukti", "799", "2027-03-10 09:00",
                                      {{"shift", "1"}, {"grup", "A"}, {"kd_div", "311"}, {"no_resep", "KOREKSI2"}},
                                      {{{"kd_item", "10.14601"}, {"kd_sub_lokasi", "10-00000"}, {"qty4", "-2.5"},
                                        {"qty5", "-2"}}}));
}

// Numbers are the server's: no header table takes a number from a client, on insert or on change, and a
// client cannot take numbers from the counters itself. A header holding a number it gave itself can no
// longer block the postings that follow.
TEST(Integrity, OnlyTheServerNumbersDocuments) {
    TestDatabase db("test_db_integrity_numbers");
    PgSession op(db.conninfoAs("admin", "admin"));
    for (const Family &f : kFamilies) {
        SCOPED_TRACE(f.header);
        const std::string table = std::string("orvena_db3.") + f.header;
        const std::string code = f.code;
        const std::string next = code + "-2703-0001";
        for (const char *ispost : {"0", "1"})
            expectRefused(op,
                          "insert into " + table + " (kd_transaksi, tgl, shift, grup, kd_div, ispost, no_nota) "
                          "values ($1, '2027-03-10 08:00', '1', 'A', '310', $2, $3)",
                          {code, std::string(ispost), next}, "ZV202", "No. Nota");
        // a line that moves a little: a document is posted with lines that move something only
        const auto withLine = [&](const std::string &ibukti) {
            const std::map<std::string, std::string> lines = {
                {"bukti", "(ibukti, kd_item, kd_sub_lokasi, kd_warna, no_batch, qty1, qty2) "
                          "values ($1, '21.14601', '21-00000', 'A01', 'UJI', 1.25, 1)"},
                {"bukti_mkl", "(ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch, qty2, qty7) "
                              "values ($1, '21.14601', '21-00000', '40-10000', 'A01', '18/11/26', 1.25, 1)"},
                {"bukti4", "(ibukti, kd_item, kd_sub_lokasi, kd_warna, qty1, qty6) "
                           "values ($1, '30.14601', '30-00000', 'A01', 1, 1)"},
                {"bukti2", "(ibukti, kd_konstruksi, no_order, satuan, kd_warna, qty3, qty4) "
                           "values ($1, '230', 'ORD-JD-001', 'METER', 'A01', 0, 1)"},
                {"bukti_2017", "(ibukti, kd_item, kd_sub_lokasi, kd_warna, qty1, qty6) "
                               "values ($1, '30.14601', '30-00000', 'A01', 1, 1)"}};
            op.exec("insert into orvena_db3." + Documents::lineTable(f.header) + " " + lines.at(f.header), {ibukti});
            return ibukti;
        };
        const std::string ibukti = withLine(insertHeader(op, f.header, code, "2027-03-10 08:00"));
        expectRefused(op, "update " + table + " set no_nota = $1 where ibukti = $2", {next, ibukti}, "ZV202");
        expectRefused(op, "update " + table + " set no_nota = $1, ispost = '1' where ibukti = $2", {next, ibukti},
                      "ZV202");
        // The posting numbers it, and the next header gets the next number.
        op.exec("update " + table + " set ispost = '1' where ibukti = $1", {ibukti});
        EXPECT_EQ(op.scalar("select no_nota from " + table + " where ibukti = $1", {ibukti}), next);
        expectRefused(op, "update " + table + " set no_nota = null where ibukti = $1", {ibukti}, "ZV202");
        const std::string second = withLine(insertHeader(op, f.header, code, "2027-03-11 08:00"));
        op.exec("update " + table + " set ispost = '1' where ibukti = $1", {second});
        EXPECT_EQ(op.scalar("select no_nota from " + table + " where ibukti = $1", {second}), code + "-2703-0002");
    }
    for (const char *sql : {"select orvena_db3.fno_urut('881', '-', '2027-03-10')",
                            "select orvena_db3.fno_urut2('810', '-', '2027-03-10')"})
        expectRefused(op, sql, {}, "42501");
    EXPECT_EQ(op.scalar("select count(*) from orvena_db3.nomor_urut where periode = '2703' and nomor > 2"), "0");
}

// An unposted warehouse receipt is numbered by the server in the transaction that saves it: a rollback
// gives the number back, a number once given stays, posting keeps it. Only a user with the input right of
// the receipt's code numbers it.
TEST(Integrity, UnpostedReceiptsAreNumberedByTheServer) {
    TestDatabase db("test_db_integrity_receipt_number");
    PgSession op(db.conninfoAs("operator", "operator"));
    const int receipt = Documents::create(op, "bukti4", "881", "2027-03-10 08:00",
                                          {{"shift", "1"}, {"grup", "A"}, {"kd_div", "310"}},
                                          {{{"kd_item", "30.14601"}, {"kd_sub_lokasi", "30-00000"},
                                            {"kd_warna", "A01"}, {"qty1", "1"}, {"qty6", "1"}}});
    const std::string ibukti = std::to_string(receipt);
    const auto number = [&] {
        return op.scalar("select coalesce(no_nota, '') from orvena_db3.bukti4 where ibukti = $1", {ibukti});
    };
    op.exec("begin");
    EXPECT_EQ(op.scalar("select orvena_db3.fnomor_terima($1)", {ibukti}), "881-2703-0001");
    op.exec("rollback");
    EXPECT_EQ(number(), "");
    op.exec("begin");
    EXPECT_EQ(op.scalar("select orvena_db3.fnomor_terima($1)", {ibukti}), "881-2703-0001");
    // The screen's save sends the number it was given back unchanged.
    op.exec("update orvena_db3.bukti4 set no_nota = '881-2703-0001', shift = '2' where ibukti = $1", {ibukti});
    op.exec("commit");
    EXPECT_EQ(op.scalar("select orvena_db3.fnomor_terima($1)", {ibukti}), "881-2703-0001");
    op.exec("update orvena_db3.bukti4 set ispost = '1' where ibukti = $1", {ibukti});
    EXPECT_EQ(number(), "881-2703-0001");

    // Without the input right of 881 nothing is numbered.
    TestDatabase &d = db;
    d.exec("update orvena_db3.vuser_menu u set hak_input = '0' from orvena_db3.menu_tipe_detail a "
           "join orvena_db3.layar_menu m on m.nama_component = a.nama_component "
           "where a.imenu = u.imenu and m.layar = '881' and u.vuser = 'operator'");
    const std::string other = std::to_string(
        std::stoi(d.scalar("insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div) "
                           "values ('881', '2027-03-11 08:00', '1', 'A', '310') returning ibukti")));
    expectRefused(op, "select orvena_db3.fnomor_terima($1)", {other}, "42501");
    EXPECT_EQ(d.scalar("select coalesce(no_nota, '') from orvena_db3.bukti4 where ibukti = " + other), "");
}

// Numbers are unique per header table only. An unpost request and the unposting name the document by its
// number and transaction code, so releasing the request for a receipt leaves a hand-over with the same
// number posted; a number alone that names two documents is refused, and nothing is unposted.
TEST(Integrity, UnpostingAffectsExactlyTheDocumentMeant) {
    TestDatabase db("test_db_integrity_unpost");
    PgSession op(db.conninfoAs("operator", "operator"));
    PgSession sup(db.conninfoAs("supervisor", "supervisor"));
    PgSession su(db.conninfo());
    const std::string number =
        Documents::posted(op, "bukti4", "881", "2027-03-10 08:00", {{"shift", "1"}, {"grup", "A"}, {"kd_div", "310"}},
                          {{{"kd_item", "30.14601"}, {"kd_sub_lokasi", "30-00000"}, {"kd_warna", "A01"},
                            {"qty1", "100"}, {"qty6", "80"}}});
    // An older hand-over carrying the same number (transferred data).
    const std::string handOver = su.scalar("insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, "
                                           "no_nota) values ('796', '2027-03-09 08:00', '1', 'A', '312', $1) "
                                           "returning ibukti",
                                           {number});
    su.exec("insert into orvena_db3.bukti_detail (ibukti, kd_item) values ($1, '22.14601')", {handOver});
    // transferred as it was, posted: the posting's own checks are not run again on it
    su.exec("set session_replication_role = replica");
    su.exec("update orvena_db3.bukti set ispost = '1' where ibukti = $1", {handOver});
    su.exec("set session_replication_role = origin");
    const auto posted = [&](const std::string &table, const std::string &code) {
        return su.scalar("select ispost from orvena_db3." + table + " where no_nota = $1 and kd_transaksi = $2",
                         {number, code});
    };

    expectRefused(sup, "call orvena_db3.unpost($1)", {number}, "ZV203", number);
    EXPECT_EQ(posted("bukti4", "881"), "1");
    EXPECT_EQ(posted("bukti", "796"), "1");

    op.exec("insert into orvena_db3.permintaan_unpost (no_nota, alasan, jenis) values ($1, 'salah', 'GUDANG WARNA')",
            {number});
    sup.exec("update orvena_db3.permintaan_unpost set status = 'OK' where no_nota = $1", {number});
    EXPECT_EQ(su.scalar("select status from orvena_db3.permintaan_unpost where no_nota = $1", {number}), "SUKSES");
    EXPECT_EQ(posted("bukti4", "881"), "0");
    EXPECT_EQ(posted("bukti", "796"), "1");
    EXPECT_EQ(su.scalar("select count(*) from orvena_db3.kartu_stok k join orvena_db3.bukti4 h using (ibukti) "
                        "where h.no_nota = $1",
                        {number}),
              "0");

    expectRefused(sup, "call orvena_db3.unpost($1, '792')", {number}, "ZV003");
    sup.exec("call orvena_db3.unpost($1, '796')", {number});
    EXPECT_EQ(posted("bukti", "796"), "0");
    // A number only one document carries still unposts by itself.
    const std::string single =
        Documents::posted(op, "bukti4", "881", "2027-03-12 08:00", {{"shift", "1"}, {"grup", "A"}, {"kd_div", "310"}},
                          {{{"kd_item", "30.14601"}, {"kd_sub_lokasi", "30-00000"}, {"kd_warna", "A01"},
                            {"qty1", "1"}, {"qty6", "1"}}});
    sup.exec("call orvena_db3.unpost($1)", {single});
    EXPECT_EQ(su.scalar("select ispost from orvena_db3.bukti4 where no_nota = $1", {single}), "0");
}

// The locks the database's guarantees rest on are the database's own: no login takes advisory locks, so
// none can hold the document writes back; the document writes, the lock date and the warehouse postings
// keep taking theirs.
TEST(Integrity, OnlyTheDatabaseTakesItsLocks) {
    TestDatabase db("test_db_integrity_locks");
    for (const char *user : {"operator", "supervisor", "admin"}) {
        SCOPED_TRACE(user);
        PgSession s(db.conninfoAs(user, user));
        for (const char *sql : {"select pg_advisory_lock(72910, 1)", "select pg_advisory_xact_lock(72910, 1)",
                                "select pg_try_advisory_lock(72910, 1)", "select pg_advisory_lock_shared(72910, 1)",
                                "select pg_advisory_xact_lock(1)", "select pg_try_advisory_xact_lock(7)",
                                "select orvena_db3.kunci_posting('terima|796|796-2703-0001')",
                                "select orvena_db3.kunci_posting('resep681|R1')"})
            expectRefused(s, sql, {}, "42501");
    }
    PgSession op(db.conninfoAs("operator", "operator"));
    PgSession sup(db.conninfoAs("supervisor", "supervisor"));
    // The year-start run's key is the supervisors' only.
    expectRefused(op, "select orvena_db3.kunci_posting('awal_tahun|GUDANG|2026')", {}, "42501");
    op.exec("begin");
    Documents::create(op, "bukti", "792", "2027-03-10 08:00", {{"shift", "1"}, {"grup", "A"}, {"kd_div", "312"}},
                      {});
    // The change of the lock date waits for the document write in progress.
    sup.send("update orvena_db3.tutup_buku set transaksi = '2027-03-10'");
    usleep(300000);
    EXPECT_TRUE(sup.busy());
    op.exec("commit");
    EXPECT_FALSE(sup.finish());
    expectRefused(op, "insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div) "
                      "values ('792', '2027-03-10 09:00', '1', 'A', '312')",
                  {}, "ZV001");
}
