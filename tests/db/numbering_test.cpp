#include "documents.h"
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <thread>

// Eight sessions post documents of two codes at once, each taking its number in the posting transaction;
// every fifth transaction rolls back after taking a number. The numbers of the committed documents are
// unique, begin with their code and the document's year and month, and run without gaps from 0001 per
// code and month.
TEST(Numbering, UniqueAndGaplessUnderConcurrentPosting) {
    TestDatabase db("test_db_numbering");
    constexpr int kSessions = 8;
    constexpr int kDocuments = 30;
    std::mutex errorsMutex;
    std::vector<std::string> errors;

    {
        // The dyeing supply the 792 results take from, and the drying supply of the 793 results.
        PgSession s(db.conninfo());
        Documents::bringYarn(s, "794", "14601", "", "", kSessions * kDocuments, "2027-04-30");
        Documents::bringYarn(s, "795", "14602", "", "", kSessions * kDocuments, "2027-04-30");
    }

    std::vector<std::thread> threads;
    for (int t = 0; t < kSessions; ++t) {
        threads.emplace_back([&, t] {
            try {
                PgSession s(db.conninfo());
                for (int i = 0; i < kDocuments; ++i) {
                    const std::string code = (i + t) % 3 == 0 ? "793" : "792";
                    const std::string tgl = i % 4 == 0 ? "2027-06-01 08:00" : "2027-05-20 08:00";
                    s.exec("begin");
                    const std::string ibukti =
                        s.scalar("insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div) "
                                 "values ($1, $2, '1', 'A', '312') returning ibukti",
                                 {code, tgl});
                    // the 792 results take the dyeing supply, the 793 results the drying supply
                    s.exec("insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, qty1, qty2) "
                           "values ($1, $2, $3, 1.25, 1)",
                           {ibukti, code == "792" ? "21.14601" : "22.14602", code == "792" ? "21-00000" : "22-00000"});
                    const std::string number =
                        s.scalar("select orvena_db3.fno_urut($1, '-', $2)", {code, tgl});
                    s.exec("update orvena_db3.bukti set no_nota = $1, ispost = '1' where ibukti = $2",
                           {number, ibukti});
                    s.exec((i + t) % 5 == 4 ? "rollback" : "commit");
                }
            } catch (const std::exception &e) {
                std::lock_guard lock(errorsMutex);
                errors.push_back(e.what());
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    ASSERT_TRUE(errors.empty()) << errors.front();

    PgSession s(db.conninfo());
    const auto rows = s.rows("select kd_transaksi, to_char(tgl, 'YYMM'), no_nota from orvena_db3.bukti "
                             "where tgl >= '2027-05-01' order by no_nota");
    int rolledBack = 0;
    for (int t = 0; t < kSessions; ++t)
        for (int i = 0; i < kDocuments; ++i)
            rolledBack += (i + t) % 5 == 4;
    ASSERT_EQ(int(rows.size()), kSessions * kDocuments - rolledBack);

    std::set<std::string> numbers;
    std::map<std::string, std::vector<int>> byCodeAndMonth;
    for (const auto &row : rows) {
        const std::string &number = row[2];
        EXPECT_TRUE(numbers.insert(number).second) << "duplicate " << number;
        ASSERT_EQ(number.substr(0, 9), row[0] + "-" + row[1] + "-") << number;
        byCodeAndMonth[row[0] + "-" + row[1]].push_back(std::stoi(number.substr(9)));
    }
    EXPECT_EQ(byCodeAndMonth.size(), 4u);
    for (auto &[key, running] : byCodeAndMonth) {
        std::sort(running.begin(), running.end());
        for (size_t k = 0; k < running.size(); ++k)
            ASSERT_EQ(running[k], int(k) + 1) << "gap in " << key;
    }
}

// The number's form, the jet-dyeing function sharing the counters, and a code the function refuses.
TEST(Numbering, FormAndRefusal) {
    TestDatabase db("test_db_numbering_form");
    PgSession s(db.conninfo());
    EXPECT_EQ(s.scalar("select orvena_db3.fno_urut('881', '-', timestamp '2027-01-31 23:00')"),
              "881-2701-0001");
    EXPECT_EQ(s.scalar("select orvena_db3.fno_urut('881', '-', date '2027-01-05')"), "881-2701-0002");
    EXPECT_EQ(s.scalar("select orvena_db3.fno_urut2('810', '-', '2027-01-05')"), "810-2701-0001");
    EXPECT_EQ(s.scalar("select orvena_db3.fno_urut('810', '-', '2027-01-05')"), "810-2701-0002");
    s.exec("update orvena_db3.nomor_urut set nomor = 9999 where kd_transaksi = '881'");
    EXPECT_EQ(s.scalar("select orvena_db3.fno_urut('881', '-', '2027-01-05')"), "881-2701-10000");
    for (const char *bad : {"88", "8810", "8'1"}) {
        const auto failure =
            s.attempt("select orvena_db3.fno_urut($1, '-', '2027-01-05')", {std::string(bad)});
        ASSERT_TRUE(failure) << bad;
        EXPECT_EQ(failure->sqlstate, "ZV004");
    }
}

// A header is numbered by the statement that stores it posted, in every family: posted at its first save,
// or posted later by setting ISPOST alone. An unposted header stays without number, a number already given
// is kept, and a posting that rolls back gives its number back.
TEST(Numbering, TheStatementThatStoresAHeaderPostedNumbersIt) {
    TestDatabase db("test_db_numbering_posting");
    PgSession s(db.conninfo());
    struct Family {
        const char *table;
        const char *code;
    };
    const Family families[] = {{"bukti", "792"}, {"bukti_mkl", "797"}, {"bukti4", "881"}, {"bukti2", "811"},
                               {"bukti_2017", "331"}};
    for (const Family &f : families) {
        SCOPED_TRACE(f.table);
        const std::string table = std::string("orvena_db3.") + f.table;
        const std::string code = f.code;
        const auto insert = [&](const std::string &ispost) {
            return s.scalar("insert into " + table + " (kd_transaksi, tgl, shift, grup, kd_div, ispost) "
                            "values ($1, '2027-03-10 08:00', '1', 'A', '310', $2) returning ibukti",
                            {code, ispost});
        };
        const auto number = [&](const std::string &ibukti) {
            return s.scalar("select coalesce(no_nota, '') from " + table + " where ibukti = $1", {ibukti});
        };

        // stored posted at its first save, it would be a posted document without lines
        const auto atOnce = s.attempt("insert into " + table + " (kd_transaksi, tgl, shift, grup, kd_div, ispost) "
                                      "values ($1, '2027-03-10 08:00', '1', 'A', '310', '1')",
                                      {code});
        ASSERT_TRUE(atOnce.has_value());
        EXPECT_EQ(atOnce->sqlstate, "ZV252");
        // a line that moves a little (a posting moves something on every line): the numbering is what is
        // looked at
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
            s.exec("insert into orvena_db3." + Documents::lineTable(f.table) + " " + lines.at(f.table), {ibukti});
            return ibukti;
        };
        const std::string first = withLine(insert("0"));
        s.exec("update " + table + " set ispost = '1' where ibukti = $1", {first});
        EXPECT_EQ(number(first), code + "-2703-0001");

        const std::string later = withLine(insert("0"));
        EXPECT_EQ(number(later), "");
        s.exec("begin");
        s.exec("update " + table + " set ispost = '1' where ibukti = $1", {later});
        EXPECT_EQ(number(later), code + "-2703-0002");
        s.exec("rollback");
        EXPECT_EQ(number(later), "");
        s.exec("update " + table + " set ispost = '1' where ibukti = $1", {later});
        EXPECT_EQ(number(later), code + "-2703-0002");

        const std::string given = withLine(insert("0"));
        s.exec("update " + table + " set no_nota = $1, ispost = '1' where ibukti = $2",
               {code + "-2703-0077", given});
        EXPECT_EQ(number(given), code + "-2703-0077");
    }
}

// Twenty sessions post documents of four codes at once, each with one statement that only ticks the
// posted flag; every fifth transaction rolls back. The committed documents are numbered uniquely and
// without gaps per code and month.
TEST(Numbering, PostingStatementsOfManySessionsGiveUniqueGaplessNumbers) {
    TestDatabase db("test_db_numbering_concurrent_posting");
    constexpr int kSessions = 20;
    constexpr int kDocuments = 15;
    const std::string codes[] = {"792", "793", "795", "796"};
    std::mutex errorsMutex;
    std::vector<std::string> errors;
    // Every posting moves one cone (a posting moves something on every line): what each code takes from,
    // brought the month before. 14601: dried stock (22-00000), then again the dyeing supply (21-10000);
    // 14602: the drying supply (22-10000); 14603: the dyed stock (21-00000).
    const int cones = kSessions * kDocuments / 4 + 1;
    {
        PgSession s(db.conninfo());
        Documents::bringYarn(s, "793", "14601", "", "", cones, "2027-03-31");
        Documents::bringYarn(s, "794", "14601", "", "", cones, "2027-03-31");
        Documents::bringYarn(s, "795", "14602", "", "", cones, "2027-03-31");
        Documents::bringYarn(s, "792", "14603", "", "", cones, "2027-03-31");
    }
    const std::map<std::string, std::string> lines = {
        {"792", "(ibukti, kd_item, kd_sub_lokasi, qty1, qty2) values ($1, '21.14601', '21-00000', 1.25, 1)"},
        {"793", "(ibukti, kd_item, kd_sub_lokasi, qty1, qty2) values ($1, '22.14602', '22-00000', 1.25, 1)"},
        {"795", "(ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, qty2, qty7) "
                "values ($1, '21.14603', '21-00000', '22-10000', 1.25, 1)"},
        {"796", "(ibukti, kd_item, kd_sub_lokasi, qty2, qty7) values ($1, '22.14601', '22-00000', 1.25, 1)"}};
    std::vector<std::thread> threads;
    for (int t = 0; t < kSessions; ++t) {
        threads.emplace_back([&, t] {
            try {
                PgSession s(db.conninfo());
                for (int i = 0; i < kDocuments; ++i) {
                    const std::string &code = codes[(i + t) % 4];
                    const std::string ibukti =
                        s.scalar("insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div) "
                                 "values ($1, '2027-04-02 08:00', '1', 'A', '312') returning ibukti",
                                 {code});
                    s.exec("insert into orvena_db3.bukti_detail " + lines.at(code), {ibukti});
                    const bool back = (i + t) % 5 == 4;
                    if (back)
                        s.exec("begin");
                    s.exec("update orvena_db3.bukti set ispost = '1' where ibukti = $1", {ibukti});
                    if (back) {
                        s.exec("rollback");
                        s.exec("delete from orvena_db3.bukti where ibukti = $1", {ibukti});
                    }
                }
            } catch (const std::exception &e) {
                std::lock_guard lock(errorsMutex);
                errors.push_back(e.what());
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    ASSERT_TRUE(errors.empty()) << errors.front();

    PgSession s(db.conninfo());
    const auto rows = s.rows("select kd_transaksi, no_nota from orvena_db3.bukti "
                             "where tgl >= '2027-04-01' and ispost = '1' order by no_nota");
    int rolledBack = 0;
    for (int t = 0; t < kSessions; ++t)
        for (int i = 0; i < kDocuments; ++i)
            rolledBack += (i + t) % 5 == 4;
    ASSERT_EQ(int(rows.size()), kSessions * kDocuments - rolledBack);
    std::map<std::string, std::vector<int>> byCode;
    for (const auto &row : rows) {
        ASSERT_EQ(row[1].substr(0, 9), row[0] + "-2704-") << row[1];
        byCode[row[0]].push_back(std::stoi(row[1].substr(9)));
    }
    EXPECT_EQ(byCode.size(), 4u);
    for (auto &[code, running] : byCode) {
        std::sort(running.begin(), running.end());
        for (size_t k = 0; k < running.size(); ++k)
            ASSERT_EQ(running[k], int(k) + 1) << "gap or duplicate in " << code;
    }
}
