#include "documents.h"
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

// A document's transaction code is written only by the users with the input right of a menu item that opens
// its screen: the header, its lines and their deletion alike. Posting and unposting by the database's own
// routines go on.
TEST(MenuRights, OnlyTheInputRightOfItsTransactionWritesADocument) {
    TestDatabase db("test_db_document_rights");
    PgSession super(db.conninfo());
    PgSession op(db.conninfoAs("operator", "operator"));
    PgSession sup(db.conninfoAs("supervisor", "supervisor"));
    const Documents::Columns header = {{"shift", "1"}, {"grup", "A"}, {"kd_div", "312"}};
    const Documents::Columns line = {
        {"kd_item", "21.14601"}, {"kd_sub_lokasi", "21-00000"}, {"qty1", "12.5"}, {"qty2", "10"}};
    const int stored = Documents::create(super, "bukti", "792", "2027-03-02 08:00", header, {line});
    const std::string ibukti = std::to_string(stored);

    // The operator's input right of "792. Hasil Pencelupan" is taken away.
    super.exec("update orvena_db3.vuser_menu b set hak_input = '0' from orvena_db3.menu_tipe_detail a "
               "where a.imenu = b.imenu and b.vuser = 'operator' and a.nama_component = 'HasilPencelupan1'");
    const std::vector<std::string> refused = {
        "insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div) "
        "values ('792', '2027-03-02', '1', 'A', '312')",
        "update orvena_db3.bukti set keterangan = 'x' where ibukti = " + ibukti,
        "update orvena_db3.bukti set kd_transaksi = '792' where ibukti = " + ibukti,
        "insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, qty1, qty2) values (" + ibukti +
            ", '21.14602', '21-00000', 1, 1)",
        "update orvena_db3.bukti_detail set qty1 = 99 where ibukti = " + ibukti,
        "delete from orvena_db3.bukti_detail where ibukti = " + ibukti,
        "delete from orvena_db3.bukti where ibukti = " + ibukti,
    };
    for (const std::string &sql : refused) {
        const auto failure = op.attempt(sql);
        ASSERT_TRUE(failure) << sql;
        EXPECT_EQ(failure->sqlstate, "42501") << sql;
        EXPECT_EQ(failure->message, "Maaf, anda tidak punya hak input di transaksi 792 !") << sql;
    }
    // Nor can the document be moved to a code the operator may write.
    const auto moved = op.attempt("update orvena_db3.bukti set kd_transaksi = '795' where ibukti = " + ibukti);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->sqlstate, "42501");
    EXPECT_EQ(super.scalar("select count(*) from orvena_db3.bukti_detail where ibukti = " + ibukti), "1");

    // The supervisor keeps the right: writes, posts through the database's routines and unposts.
    sup.exec("update orvena_db3.bukti_detail set qty1 = 10 where ibukti = " + ibukti);
    const std::string number = Documents::post(sup, "bukti", stored);
    EXPECT_EQ(super.scalar("select ispost from orvena_db3.bukti where ibukti = " + ibukti), "1");
    sup.exec("call orvena_db3.unpost($1)", {number});
    EXPECT_EQ(super.scalar("select ispost from orvena_db3.bukti where ibukti = " + ibukti), "0");

    // Another code the operator may write stays open to it.
    EXPECT_FALSE(op.attempt("insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div) "
                            "values ('795', '2027-03-02', '1', 'A', '310')"));
}

// Master rows follow the input right of the master screen that keeps them.
TEST(MenuRights, OnlyTheInputRightOfItsScreenWritesMasterData) {
    TestDatabase db("test_db_master_rights");
    PgSession super(db.conninfo());
    PgSession op(db.conninfoAs("operator", "operator"));
    PgSession sup(db.conninfoAs("supervisor", "supervisor"));
    // The demo operator may not keep the transaction types; it keeps divisions and colours.
    const std::string types =
        "update orvena_db3.transaksi set nama_transaksi = nama_transaksi where kd_transaksi = '792'";
    const auto refused = op.attempt(types);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->sqlstate, "42501");
    EXPECT_EQ(refused->message, "Maaf, anda tidak punya hak input di master Jenis Transaksi !");
    EXPECT_FALSE(sup.attempt(types));
    EXPECT_FALSE(op.attempt("update orvena_db3.divisi set nama_divisi = nama_divisi where kd_div = '312'"));
    EXPECT_FALSE(op.attempt("update orvena_db3.warna_baru set warna = 'MERAH TUA' where kd_warna = 'A01'"));

    // Without the colour screen's input right the colours are closed to the operator too.
    super.exec("update orvena_db3.vuser_menu b set hak_input = '0' from orvena_db3.menu_tipe_detail a "
               "where a.imenu = b.imenu and b.vuser = 'operator' and a.nama_component = 'Warna1'");
    const auto colour = op.attempt("update orvena_db3.warna_baru set warna = 'MERAH' where kd_warna = 'A01'");
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->message, "Maaf, anda tidak punya hak input di master Warna !");
    EXPECT_EQ(super.scalar("select warna from orvena_db3.warna_baru where kd_warna = 'A01'"), "MERAH TUA");
}

// A menu entry the standard menu hides is closed at the server too to a user without its "Tampil" right,
// whatever input right the user's row holds: the demo operator, with the input right but no "Tampil" of
// Order Celup and of the jet-dyeing entries, stores no dyeing order and no jet-dyeing document through SQL.
// Given "Tampil" by an administrator, it does; the entries of the standard menu are not concerned.
TEST(MenuRights, AHiddenEntryWithoutItsShowRightIsClosedAtTheServer) {
    TestDatabase db("test_db_hidden_entries");
    PgSession super(db.conninfo());
    PgSession op(db.conninfoAs("operator", "operator"));
    PgSession admin(db.conninfoAs("admin", "admin"));
    const struct {
        const char *component;
        std::string sql;
        const char *message;
    } cases[] = {
        {"OrderCelup1",
         "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, no_resep, order_celup) "
         "values ('687', '2027-03-02 08:00', '1', 'A', '310', 'ORDER', true)",
         "Maaf, anda tidak punya hak input di Order Celup !"},
        {"erimaKain1",
         "insert into orvena_db3.bukti2 (kd_transaksi, tgl, shift, grup, kd_div) "
         "values ('810', '2027-03-02 08:00', '1', 'A', '220')",
         "Maaf, anda tidak punya hak input di transaksi 810 !"},
        {"HasilJetDyeing1",
         "insert into orvena_db3.bukti2 (kd_transaksi, tgl, shift, grup, kd_div) "
         "values ('811', '2027-03-02 08:00', '1', 'A', '220')",
         "Maaf, anda tidak punya hak input di transaksi 811 !"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.component);
        ASSERT_EQ(super.scalar("select b.hak_input || b.hak_tampil from orvena_db3.vuser_menu b "
                               "join orvena_db3.menu_tipe_detail a on a.imenu = b.imenu "
                               "where b.vuser = 'operator' and a.nama_component = $1",
                               {std::string(c.component)}),
                  "10");
        const auto refused = op.attempt(c.sql);
        ASSERT_TRUE(refused) << "stored without the Tampil right";
        EXPECT_EQ(refused->sqlstate, "42501");
        EXPECT_EQ(refused->message, c.message);
        admin.exec("update orvena_db3.vuser_menu b set hak_tampil = '1' from orvena_db3.menu_tipe_detail a "
                   "where a.imenu = b.imenu and b.vuser = 'operator' and a.nama_component = $1",
                   {std::string(c.component)});
        const auto accepted = op.attempt(c.sql);
        EXPECT_FALSE(accepted) << accepted->message;
    }
    // A jet-dyeing document the operator may now write is posted, and the hidden entry's posting follows the
    // right too: taken away again, the document cannot be posted.
    const int stored = Documents::create(op, "bukti2", "810", "2027-03-03 08:00", {},
                                         {{{"kd_konstruksi", "230"}, {"no_order", "ORD-T"}, {"satuan", "METER"},
                                           {"qty2", "100"}}});
    admin.exec("update orvena_db3.vuser_menu b set hak_tampil = '0' from orvena_db3.menu_tipe_detail a "
               "where a.imenu = b.imenu and b.vuser = 'operator' and a.nama_component = 'erimaKain1'");
    const auto posting = op.attempt("update orvena_db3.bukti2 set ispost = '1' where ibukti = $1",
                                    {std::to_string(stored)});
    ASSERT_TRUE(posting);
    EXPECT_EQ(posting->sqlstate, "42501");
    EXPECT_EQ(super.scalar("select ispost from orvena_db3.bukti2 where ibukti = $1", {std::to_string(stored)}),
              "0");
    // An order an administrator stored is neither changed, given lines, posted nor deleted by the operator
    // without "Tampil" of Order Celup, though the operator may write 687 issues.
    admin.exec("update orvena_db3.vuser_menu b set hak_tampil = '0' from orvena_db3.menu_tipe_detail a "
               "where a.imenu = b.imenu and b.vuser = 'operator' and a.nama_component = 'OrderCelup1'");
    const std::string order = admin.scalar(
        "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, no_resep, order_celup) "
        "values ('687', '2027-03-04 08:00', '1', 'A', '310', 'ORDER', true) returning ibukti");
    const std::string line = admin.scalar(
        "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, kd_sub_lokasi, qty3, qty8) "
        "values ($1, '30.14601', 'A01', '30-00000', 10, 8) returning ibukti_detail",
        {order});
    for (const std::string &sql :
         {"update orvena_db3.bukti4 set keterangan = 'x' where ibukti = " + order,
          "update orvena_db3.bukti4 set ispost = '1' where ibukti = " + order,
          "update orvena_db3.bukti_detail4 set qty3 = 99 where ibukti_detail = " + line,
          "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, kd_sub_lokasi, qty3, qty8) values (" +
              order + ", '30.14602', 'A01', '30-00000', 1, 1)",
          "delete from orvena_db3.bukti_detail4 where ibukti = " + order,
          "delete from orvena_db3.bukti4 where ibukti = " + order}) {
        SCOPED_TRACE(sql);
        const auto failure = op.attempt(sql);
        ASSERT_TRUE(failure) << "the operator wrote an order without the Tampil right";
        EXPECT_EQ(failure->sqlstate, "42501");
        EXPECT_EQ(failure->message, "Maaf, anda tidak punya hak input di Order Celup !");
    }
    EXPECT_EQ(super.scalar("select count(*) || ispost from orvena_db3.bukti4 b "
                           "join orvena_db3.bukti_detail4 d using (ibukti) where b.ibukti = " + order +
                           " group by ispost"),
              "10");
    EXPECT_FALSE(op.attempt("insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div) "
                            "values ('687', '2027-03-04 08:00', '1', 'A', '310')"));

    // The standard menu's entries need no "Tampil": the operator's dyeing results go on.
    EXPECT_FALSE(op.attempt("insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div) "
                            "values ('792', '2027-03-02', '1', 'A', '312')"));
}
