#include "sample.h"
#include "support/qtprinters.h"
#include "support/testdatabase.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "core/report/datasetrowsource.h"
#include "core/report/reportlayoutstore.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

class LayoutStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new TestDatabase("test_core_report_store");
        for (const char *role : {"layout_ani", "layout_budi"}) {
            db->exec(std::string("drop role if exists ") + role);
            db->exec(std::string("create role ") + role + " login password 'secret' in role velmar_operator");
            // Operators of the dyeing-results screen who may design its reports.
            db->exec(std::string(
                         "insert into orvena_db3.vuser (vuser, tipe, kd_div, isaktif, iupdate) values ('") +
                     role + "', 'OPERATOR', '312', '1', '0')");
            grantDesign(role, "HasilPencelupan1");
        }
    }
    static void grantDesign(const std::string &user, const std::string &menuItem, const char *right = "1") {
        db->exec(std::string("update orvena_db3.vuser_menu b set hak_design = '") + right +
                 "' from orvena_db3.menu_tipe_detail a where a.imenu = b.imenu and b.vuser = '" + user +
                 "' and a.nama_component = '" + menuItem + "'");
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    static QString conninfo(const char *user) {
        return QString::fromStdString(db->conninfoAs(user, "secret"));
    }

    static TestDatabase *db;
};

TestDatabase *LayoutStoreTest::db = nullptr;

} // namespace

// An operator stores a changed layout; another operator's screen then prints it; a reset brings the original
// back for everyone.
TEST_F(LayoutStoreTest, ChangedLayoutIsKeptForEveryone) {
    const Report original = sample::listReport();
    Connection ani;
    ani.open(conninfo("layout_ani"));
    Connection budi;
    budi.open(conninfo("layout_budi"));
    ReportLayoutStore aniStore(ani);
    ReportLayoutStore budiStore(budi);

    EXPECT_FALSE(budiStore.load(QStringLiteral("792.browse")).has_value());
    EXPECT_TRUE(budiStore.layoutFor(QStringLiteral("792.browse"), original) == original);

    Report changed = original;
    changed.column(QStringLiteral("keterangan"))->title = QStringLiteral("NAMA BENANG");
    changed.column(QStringLiteral("qty1"))->width = 31.5;
    aniStore.save(QStringLiteral("792.browse"), changed);
    EXPECT_TRUE(budiStore.layoutFor(QStringLiteral("792.browse"), original) == changed);
    const auto stamp = budiStore.stamp(QStringLiteral("792.browse"));
    ASSERT_TRUE(stamp.has_value());
    EXPECT_EQ(stamp->user, QStringLiteral("layout_ani"));
    EXPECT_TRUE(stamp->time.isValid());

    // Storing again replaces the row and its stamp; other keys stay apart.
    Report again = changed;
    again.column(QStringLiteral("keterangan"))->title = QStringLiteral("NAMA");
    budiStore.save(QStringLiteral("792.browse"), again);
    EXPECT_EQ(aniStore.load(QStringLiteral("792.browse"))->column(QStringLiteral("keterangan"))->title,
              QStringLiteral("NAMA"));
    EXPECT_EQ(aniStore.stamp(QStringLiteral("792.browse"))->user, QStringLiteral("layout_budi"));
    EXPECT_FALSE(aniStore.load(QStringLiteral("792.document")).has_value());
    EXPECT_EQ(db->scalar("select count(*) from orvena_db3.report_layout"), "1");

    aniStore.remove(QStringLiteral("792.browse"));
    EXPECT_TRUE(budiStore.layoutFor(QStringLiteral("792.browse"), original) == original);
    EXPECT_EQ(db->scalar("select count(*) from orvena_db3.report_layout"), "0");
}

// A stored layout that cannot be read does not stop printing: the screen prints its original.
TEST_F(LayoutStoreTest, UnreadableStoredLayoutFallsBackToTheOriginal) {
    db->exec("insert into orvena_db3.report_layout(report_key, layout) values"
             " ('791.browse', '{\"version\": 99}'), ('791.document', '{\"version\": 1, \"bands\": 3}')");
    Connection connection;
    connection.open(conninfo("layout_ani"));
    ReportLayoutStore store(connection);
    const Report original = sample::listReport();
    for (const char *key : {"791.browse", "791.document"}) {
        QString error;
        EXPECT_FALSE(store.load(QString::fromLatin1(key), &error).has_value()) << key;
        EXPECT_FALSE(error.isEmpty()) << key;
        EXPECT_TRUE(store.layoutFor(QString::fromLatin1(key), original) == original) << key;
    }
    db->exec("delete from orvena_db3.report_layout");
}

// An open dataset feeds a report directly: its rows, by field name in any case, with its calculated fields.
TEST_F(LayoutStoreTest, DatasetRowsFeedAReport) {
    Connection connection;
    connection.open(QString::fromStdString(db->conninfo()));
    Dataset lines(connection);
    lines.setSql(QStringLiteral(
        "select * from (values ('792-18-0001', date '2018-03-05', 'BENANG A', 1.25::numeric(12,2), 1),"
        " ('792-18-0001', date '2018-03-05', 'BENANG B', 2.50::numeric(12,2), 2))"
        " as t(no_nota, tgl, keterangan, qty1, qty2) order by keterangan"));
    lines.open();
    const DatasetRowSource rows(lines);
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_TRUE(rows.hasColumn(QStringLiteral("QTY1")));
    EXPECT_FALSE(rows.hasColumn(QStringLiteral("warna")));
    EXPECT_EQ(rows.value(1, QStringLiteral("KETERANGAN")), QVariant(QStringLiteral("BENANG B")));
    EXPECT_FALSE(rows.value(0, QStringLiteral("warna")).isValid());

    const LaidOutReport out = sample::layOutForPdf(sample::listReport(), sample::listData(&rows));
    EXPECT_EQ(out.pages.first().texts(QStringLiteral("totals")), QStringList({"JUMLAH", "3.75", "3"}));
    EXPECT_TRUE(out.pages.first().texts(QStringLiteral("detail")).contains(QStringLiteral("05 Mar 2018")));
}

// Only a user with the design right of a menu item that opens the screen, or an administrator, may store,
// replace or remove its layout; the server refuses everyone else and stamps what it stores itself.
TEST_F(LayoutStoreTest, OnlyTheScreensDesignersMayStoreItsLayout) {
    const Report original = sample::listReport();
    Report changed = original;
    changed.column(QStringLiteral("keterangan"))->title = QStringLiteral("NAMA BENANG");
    struct Case {
        const char *user;
        const char *password;
        const char *key;
        bool allowed;
    } cases[] = {
        {"operator", "operator", "792.browse", false},             // no design right at all
        {"supervisor", "supervisor", "792.browse", false},         // every menu item, but no design right
        {"layout_ani", "secret", "792.browse", true},              // design right on "792. Hasil Pencelupan"
        {"layout_ani", "secret", "HasilPencelupan1.daftar", true}, // keyed by the menu item itself
        {"layout_ani", "secret", "793.browse", false},             // another screen
        {"layout_ani", "secret", "OrganisasiItemFrm.list", false},
        {"layout_budi", "secret", "OrganisasiItemFrm.list", true}, // design right on "10. WIP SoftCone"
        {"admin", "admin", "793.browse", true},
        {"admin", "admin", "Lain.list", true}, // administrators may store any layout
    };
    grantDesign("layout_budi", "BahanBakuBenang2");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.key);
        const QString key = QString::fromLatin1(c.key);
        Connection connection;
        connection.open(QString::fromStdString(db->conninfoAs(c.user, c.password)));
        ReportLayoutStore store(connection);
        const std::string stored =
            std::string("select layout::text from orvena_db3.report_layout where report_key = '") + c.key +
            "'";
        // Storing anew, replacing a stored layout, and removing one.
        for (int step = 0; step < 3; ++step) {
            db->exec("delete from orvena_db3.report_layout");
            if (step > 0)
                db->exec(std::string("insert into orvena_db3.report_layout (report_key, layout) values ('") +
                         c.key + "', '{}')");
            const std::string before = db->scalar(stored);
            try {
                if (step < 2)
                    store.save(key, changed);
                else
                    store.remove(key);
                EXPECT_TRUE(c.allowed) << "step " << step;
                EXPECT_EQ(db->scalar(stored).empty(), step == 2) << "step " << step;
                if (step < 2)
                    EXPECT_EQ(
                        db->scalar("select opr_update from orvena_db3.report_layout where report_key = '" +
                                   std::string(c.key) + "'"),
                        c.user);
            } catch (const DbError &error) {
                EXPECT_FALSE(c.allowed) << error.userText().toStdString();
                EXPECT_EQ(error.sqlState(), QStringLiteral("ZV061"));
                EXPECT_EQ(error.userText(), ReportLayoutStore::refusalMessage());
                EXPECT_EQ(db->scalar(stored), before) << "step " << step;
            }
        }
    }
    db->exec("delete from orvena_db3.report_layout");

    // The stamp is the server's, whatever the statement says.
    Connection ani;
    ani.open(conninfo("layout_ani"));
    ani.exec(
        QStringLiteral("insert into orvena_db3.report_layout (report_key, layout, opr_update, tgl_update)"
                       " values ('792.browse', '{}', 'admin', '2001-01-01')"));
    EXPECT_EQ(db->scalar("select opr_update || ' ' || (tgl_update > localtimestamp - interval '1 hour')"
                         " from orvena_db3.report_layout"),
              "layout_ani true");
    // The right is the user's own: the user cannot hand it to itself.
    EXPECT_THROW(ani.exec(QStringLiteral("update orvena_db3.vuser_menu set hak_design = '1'")), DbError);
    db->exec("delete from orvena_db3.report_layout");
}
