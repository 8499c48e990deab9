// The drop-down list of a lookup over a real dataset: number columns show their widest value whole.
#include "core/connection.h"
#include "core/dataset.h"
#include "support/testdatabase.h"
#include "widgets/lookuplist.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

TEST(LookupList, NumberColumnsShowTheirWidestValueWhole) {
    TestDatabase database("widgets_lookuplist");
    Connection connection;
    connection.open(QString::fromStdString(database.conninfo()));
    auto *rows = new Dataset(connection);
    rows->setSql("select * from (values ('CL COTTON', 1234567.5::numeric(18, 4), -3640::numeric(18, 0)), "
                 "('CL RAYON', 2.25::numeric(18, 4), 12::numeric(18, 0))) as v(nama_item, qty, qty2)");
    rows->defineField("qty", FieldType::Numeric).setDisplayFormat("#,0.0000;-#,0.0000;-");
    rows->defineField("qty2", FieldType::Numeric).setDisplayFormat("#,0;-#,0;-");
    LookupList list(rows);
    list.setColumns({{"nama_item", 20, "NAMA ITEM"}, {"qty", 4, "KG"}, {"qty2", 2, "PCS"}});
    ASSERT_TRUE(list.open());
    const QFontMetrics metrics(list.view()->font());
    const struct {
        int column;
        const char *field;
        QString widest;
    } cases[] = {{1, "qty", "1,234,567.5000"}, {2, "qty2", "-3,640"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(list.text(0, c.field), c.widest);
        EXPECT_GE(list.view()->columnWidth(c.column), metrics.horizontalAdvance(c.widest) + 8);
    }
    int total = 0;
    for (int column = 0; column < 3; ++column)
        total += list.view()->columnWidth(column);
    EXPECT_GE(list.width(), total) << "the list is as wide as its columns";
    list.hide();
}

// The search line finds a row by any column the list shows: the first column's beginning first, then any
// column's beginning, then any column holding the text; typed into the line as a clerk types it.
TEST(LookupList, TheSearchLineMatchesEveryShownColumn) {
    TestDatabase database("widgets_lookuplist_search");
    Connection connection;
    connection.open(QString::fromStdString(database.conninfo()));
    auto *rows = new Dataset(connection);
    rows->setSql("select * from (values ('CL COTTON 30', 'A01', 'MERAH'), ('CL RAYON 40', 'B02', 'HIJAU'), "
                 "('B02 TWIST', 'C03', 'BIRU'), ('CL POLY', 'D04', 'KUNING TUA')) as v(nama_item, kd_warna, warna)");
    LookupList list(rows);
    list.setColumns({{"nama_item", 20, "NAMA ITEM"}, {"kd_warna", 6, "KODE"}, {"warna", 12, "WARNA"}});
    ASSERT_TRUE(list.open());
    auto *line = list.findChild<QLineEdit *>(QStringLiteral("LookupSearch"));
    ASSERT_NE(line, nullptr);
    const struct {
        const char *typed;
        int row; // -1: none
    } cases[] = {{"b02", 2},   // the first column's beginning wins
                 {"hij", 1},   // another column's beginning
                 {"tua", 3},   // held inside a column
                 {"rayon", 1}, // held inside the first column
                 {"zz", -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        list.view()->setCurrentIndex(list.view()->model()->index(0, 0));
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, QLatin1String(c.typed));
        if (c.row >= 0)
            EXPECT_EQ(list.view()->currentIndex().row(), c.row);
        EXPECT_EQ(list.search(QLatin1String(c.typed)), c.row >= 0);
    }
    list.hide();
}
