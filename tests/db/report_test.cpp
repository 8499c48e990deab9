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
