#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

// The banner and the release date of the update check belong to the users with the input right of
// "Info Aplikasi dan Banner": the server refuses the others, whatever statement they send, and records who
// changed the row.
TEST(Banner, OnlyTheInputRightOfItsMenuEntryChangesIt) {
    TestDatabase db("test_db_banner");
    PgSession super(db.conninfo());
    PgSession op(db.conninfoAs("operator", "operator"));
    PgSession sup(db.conninfoAs("supervisor", "supervisor"));

    for (const char *sql : {"update orvena_db3.myinfo set myinfo = 'dibajak'",
                            "update orvena_db3.myinfo set tgl_aplikasi = timestamp '2000-01-01'"}) {
        const auto refused = op.attempt(sql);
        ASSERT_TRUE(refused) << sql;
        EXPECT_EQ(refused->sqlstate, "42501");
        EXPECT_EQ(refused->message, "Maaf, anda tidak berhak mengubah Info Aplikasi dan Banner !");
    }
    EXPECT_NE(super.scalar("select myinfo from orvena_db3.myinfo"), "dibajak");

    sup.exec("update orvena_db3.myinfo set myinfo = 'Selamat bekerja', opr_insert = 'admin', "
             "tgl_insert = timestamp '2000-01-01'");
    EXPECT_EQ(super.scalar("select myinfo || '|' || opr_insert || '|' || (tgl_insert > localtimestamp - "
                           "interval '5 minutes') from orvena_db3.myinfo"),
              "Selamat bekerja|supervisor|true");

    // An administrator gives the operator the input right of the entry: the server follows the rights row.
    super.exec("update orvena_db3.vuser_menu b set hak_input = '1' from orvena_db3.menu_tipe_detail a "
               "where a.imenu = b.imenu and b.vuser = 'operator' and a.nama_component = 'InfoGlobal1'");
    EXPECT_FALSE(op.attempt("update orvena_db3.myinfo set myinfo = 'Shift pagi'"));
    EXPECT_EQ(super.scalar("select myinfo || '|' || opr_insert from orvena_db3.myinfo"), "Shift pagi|operator");
}
