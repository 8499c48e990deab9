#include "documents.h"
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

// Report rows belong to the session that filled them: a fill and the select after it on the same
// connection see that fill only, a second fill replaces the first, and no other session sees them, not
// even one that sets the session number of another.
TEST(Reports, RowsArePerSession) {
    TestDatabase db("test_db_reports");
    PgSession super(db.conninfo());
    // 100 cones received on 1 August, 40 issued on 2 August.
    Documents::posted(super, "bukti4", "882", "2027-08-01 10:00", {},
                      {{{"kd_item", "30.14601"},
                        {"kd_warna", "E05"},
                        {"kd_sub_lokasi", "30-00000"},
                        {"qty1", "125"},
                        {"qty6", "100"}}});
    Documents::posted(super, "bukti4", "682", "2027-08-02 10:00", {},
                      {{{"kd_item", "30.14601"},
                        {"kd_warna", "E05"},
                        {"kd_sub_lokasi2", "30-00000"},
                        {"kd_sub_lokasi", "30-10000"},
                        {"qty3", "50"},
                        {"qty8", "40"}}});

    PgSession a(db.conninfoAs("operator", "operator"));
    PgSession b(db.conninfoAs("operator", "operator"));
    PgSession c(db.conninfoAs("supervisor", "supervisor"));
    const std::string stock =
        "select tgl_stok::date || ' ' || (awal_thn + awal_tgl + qty_in - qty_out)::float8 || ' ' "
        "|| (awal_thn2 + awal_tgl2 + qty_in2 - qty_out2)::float8 "
        "from orvena_db3.temp_lookup_gw where kd_item = '30.14601' and kd_warna = 'E05'";
    const std::string count = "select count(*) from orvena_db3.temp_lookup_gw";

    a.exec("call orvena_db3.proc_temp_lookup_gw('2027-08-01', '2027-08-01')");
    b.exec("call orvena_db3.proc_temp_lookup_gw('2027-08-02', '2027-08-02')");
    EXPECT_EQ(a.scalar(stock), "2027-08-01 125 100");
    EXPECT_EQ(b.scalar(stock), "2027-08-02 75 60");
    EXPECT_EQ(c.scalar(count), "0");
    EXPECT_EQ(a.scalar("select count(distinct tgl_stok) from orvena_db3.temp_lookup_gw"), "1");

    a.exec("call orvena_db3.proc_temp_lookup_gw('2027-08-02', '2027-08-02')");
    EXPECT_EQ(a.scalar(stock), "2027-08-02 75 60");
    EXPECT_EQ(a.scalar("select count(*) from orvena_db3.temp_lookup_gw where tgl_stok <> '2027-08-02'"), "0");

    // The opening of the year and the movement before the day are told apart.
    a.exec("call orvena_db3.proc_temp_lookup_gw('2028-01-05', '2028-01-05')");
    EXPECT_EQ(
        a.scalar("select awal_thn::float8 || ' ' || awal_tgl::float8 || ' ' || qty_in::float8 || ' ' || "
                 "qty_out::float8 from orvena_db3.temp_lookup_gw where kd_item = '30.14601' "
                 "and kd_warna = 'E05'"),
        "75 0 0 0");

    const std::string numberOfA = a.scalar("select current_setting('zorovere.sesi_laporan')");
    c.exec("select set_config('zorovere.sesi_laporan', $1, false)", {numberOfA});
    EXPECT_EQ(c.scalar(count), "0");
}

// The charts of the period screens draw one point per day: a client may ask for at most 366 days, a whole
// leap year; a longer period is refused before anything is read, with the limit in the message.
TEST(Charts, PeriodsAreBoundedToAYear) {
    TestDatabase db("test_db_chart_periods");
    PgSession op(db.conninfoAs("operator", "operator"));
    const char *charts[] = {"select count(*) from orvena_db3.fgrafik_tahap('CELUP1', $1, $2, '21')",
                            "select count(*) from orvena_db3.fgrafik_tahap('SOFT0', $1, $2)",
                            "select count(*) from orvena_db3.fgrafik_gudang($1, $2)",
                            "select count(*) from orvena_db3.fgrafik_jet($1, $2)",
                            "select count(*) from orvena_db3.fgrafik_produksi($1, $2)"};
    const struct {
        const char *from, *to, *days; // days of an accepted period, "" when refused
        const char *message;
    } periods[] = {
        {"2028-01-01", "2028-12-31", "366", ""},
        {"2027-03-01", "2027-03-01", "1", ""},
        {"2027-03-02", "2027-03-01", "0", ""},
        {"2027-01-01", "2028-01-02", "",
         "Maaf, grafik hanya untuk periode paling lama 366 hari (01/01/2027 s/d 02/01/2028 = 367 hari) !"},
        {"2000-01-01", "2999-12-31", "",
         "Maaf, grafik hanya untuk periode paling lama 366 hari (01/01/2000 s/d 31/12/2999 = 365243 hari) !"},
    };
    for (const char *chart : charts) {
        for (const auto &p : periods) {
            SCOPED_TRACE(std::string(chart) + " " + p.from + " - " + p.to);
            const auto failure = op.attempt(chart, {std::string(p.from), std::string(p.to)});
            if (*p.days) {
                ASSERT_FALSE(failure) << failure->message;
                // One row per day where the chart has one line.
                if (std::string(chart).find("tahap") != std::string::npos)
                    EXPECT_EQ(op.scalar(chart, {std::string(p.from), std::string(p.to)}), p.days);
            } else {
                ASSERT_TRUE(failure) << "accepted";
                EXPECT_EQ(failure->sqlstate, "ZV260");
                EXPECT_EQ(failure->message, p.message);
            }
        }
    }
}
