// The drop-down list of a lookup over a real dataset: number columns show their widest value whole.
#include "core/connection.h"
#include "core/dataset.h"
#include "support/testdatabase.h"
#include "widgets/lookuplist.h"

#include <QTableView>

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
