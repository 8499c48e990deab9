#include "sample.h"
#include "support/qtprinters.h"
#include "support/testdatabase.h"

#include "core/connection.h"
#include "core/dataset.h"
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
        }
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
