#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

// The demo department is coherent: users with one rights row per menu item, in menu order; posted
// documents along the whole path with their numbers; no stock place below zero; browsing allowed at any
// time of day.
TEST(Demo, DepartmentIsCoherent) {
    TestDatabase db("test_db_demo");
    PgSession s(db.conninfo());

    const auto menu = s.rows("select nama_component, lvl from orvena_db3.menu_tipe_detail "
                             "where tipe = 'ADMINISTRATOR' order by imenu");
    ASSERT_EQ(menu.size(), 107u);
    EXPECT_EQ(menu.front(), (PgSession::Row{"File1", "0"}));
    EXPECT_EQ(menu[1], (PgSession::Row{"ipeMenu1", "1"}));
    EXPECT_EQ(menu.back(), (PgSession::Row{"Close1", "1"}));
    EXPECT_EQ(s.scalar("select count(distinct nama_component) from orvena_db3.menu_tipe_detail "
                       "where tipe = 'ADMINISTRATOR'"),
              "107");
    for (const char *user : {"admin", "supervisor", "operator"}) {
        EXPECT_EQ(
            s.scalar("select count(*) from orvena_db3.vuser_menu where vuser = $1", {std::string(user)}),
            "107")
            << user;
        PgSession login(db.conninfoAs(user, user));
        EXPECT_EQ(
            login.scalar("select count(*) from orvena_db3.vuser u join orvena_db3.divisi d using (kd_div) "
                         "where u.vuser = current_user"),
            "1");
    }
    EXPECT_EQ(s.scalar("select m.hak_input || m.hak_design from orvena_db3.vuser_menu m "
                       "join orvena_db3.menu_tipe_detail d using (imenu) "
                       "where m.vuser = 'operator' and d.nama_component = 'HasilPencelupan1'"),
              "10");

    // Every document code of the path has posted documents, numbered with their code.
    for (const char *code : {"791", "794", "792", "795", "793", "796", "881", "682", "799", "804", "807"})
        EXPECT_NE(s.scalar("select count(*) from orvena_db3.bukti where kd_transaksi = $1 and ispost = '1' "
                           "union all select count(*) from orvena_db3.bukti4 where kd_transaksi = $1 and "
                           "ispost = '1' order by 1 desc limit 1",
                           {std::string(code)}),
                  "0")
            << code;
    EXPECT_EQ(
        s.scalar("select count(*) from (select no_nota, kd_transaksi, ispost from orvena_db3.bukti union all "
                 "select no_nota, kd_transaksi, ispost from orvena_db3.bukti4 union all "
                 "select no_nota, kd_transaksi, ispost from orvena_db3.bukti2) d "
                 "where ispost = '1' and (no_nota is null or left(no_nota, 3) <> kd_transaksi)"),
        "0");
    EXPECT_EQ(
        s.scalar("select count(*) from orvena_db3.bukti where ispost = '0' and tgl::date = current_date"),
        "1");
    EXPECT_EQ(s.scalar("select count(*) from orvena_db3.bukti where tgl < current_date - 35"), "0");

    // Stock places hold no negative stock: per batch at the production stages, per item and colour in the
    // warehouse (whose issues take from an item and colour, not a batch).
    EXPECT_EQ(
        s.scalar(
            "select count(*) from (select kd_sub_lokasi, kd_item, kd_warna, "
            "       case when kd_lokasi = '30' then '' else no_batch end "
            "from orvena_db3.gd_stok where kd_lokasi in ('10', '21', '22', '30') and jns_lokasi = 'LOKASI' "
            "group by 1, 2, 3, 4 having sum(qty_in - qty_out) < 0 or sum(qty_in2 - qty_out2) < 0) n"),
        "0");
    EXPECT_NE(s.scalar("select count(*) from orvena_db3.realisasi_po"), "0");

    // The input window contains no time of day, so browsing is never refused.
    EXPECT_EQ(
        s.scalar(
            "select count(*) from orvena_db1.hak_jam h, generate_series(0, 23) hh, generate_series(0, 59) mm "
            "where h.jam1::integer <= hh * 100 + mm and hh * 100 + mm <= h.jam2::integer"),
        "0");
}
