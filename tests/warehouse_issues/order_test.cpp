#include "issues_fixture.h"

#include "core/formats.h"
#include "widgets/datagrid.h"

#include <QLabel>

// The dyeing orders (687 from "Order Celup"): the settlement of ordered kilograms and pieces against the
// picked stock row, no limit by that row on a line but the warehouse's stock at posting, and their own browse
// list apart from the 687 cone-winding issues.
class OrderTest : public IssuesTest {
public:
    static void SetUpTestSuite() {
        createIssuesDatabase("warehouse_issues_order");
        receive("30.14699", "A01", 50, 40);
        receive("30.14699", "B02", 8, 0);
        receive("30.14699", "C03", 50, 40);
    }
};

TEST_F(OrderTest, OrderedQuantitiesAreSettledAgainstThePickedRowAndMayExceedIt) {
    struct Case {
        const char *colour;
        QVariant kg, pcs; // typed; null: left empty
        QString refusal;
        double savedKg, savedPcs, savedRatio;
    };
    const QVector<Case> cases = {
        {"MERAH", QVariant(), 10, "", 12.5, 10, 1.25},
        {"MERAH", 25, QVariant(), "", 25, 20, 1.25},
        {"MERAH", 99, 10, "", 12.5, 10, 1.25},
        {"MERAH", 60, QVariant(), "", 60, 48, 1.25}, // above the 50 kg of the row
        {"BIRU", 4, QVariant(), "", 4, 0, 1.25},
        {"BIRU", QVariant(), 3, "", 3.75, 3, 1.25},   // pieces at the item's ratio
        {"MERAH", QVariant(), QVariant(), "QTY harus diisi !", 0, 0, 1.25},
    };
    TOrderCelupFrm *screen = openOrder();
    ASSERT_TRUE(screen);
    newDocument(*screen, prompt, {{"kd_div", "220"}});
    EXPECT_EQ(screen->QMaster().field("status").asString(), "OUT");
    Dataset &line = screen->QDetail();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.colour) + " " + c.kg.toString().toStdString() + " kg " +
                     c.pcs.toString().toStdString() + " pcs");
        ASSERT_TRUE(pick(*screen, "UJI", c.colour));
        EXPECT_EQ(line.field("kd_sub_lokasi").asString(), "30-10000");
        line.field("qty3").setValue(c.kg);
        line.field("qty8").setValue(c.pcs);
        prompt.clearShown();
        EXPECT_EQ(screen->saveLine(), c.refusal.isEmpty());
        EXPECT_EQ(prompt.messages(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        EXPECT_DOUBLE_EQ(line.field("qty3").asFloat(), c.savedKg);
        EXPECT_DOUBLE_EQ(line.field("qty8").asFloat(), c.savedPcs);
        EXPECT_DOUBLE_EQ(line.field("rasio").asFloat(), c.savedRatio);
        if (!c.refusal.isEmpty())
            line.cancel();
        ASSERT_TRUE(screen->appendLine());
    }
    line.cancel();
    // The lines may exceed the row they were picked from, but posting takes the stock: 110 kg of red where
    // 50 kg lie is refused, and nothing is numbered.
    prompt.clearShown();
    screen->postingBox()->setChecked(true);
    EXPECT_FALSE(screen->BtnSimpanClick());
    EXPECT_TRUE(screen->QMaster().field("no_nota").asString().isEmpty());
    EXPECT_TRUE(prompt.texts().join(" | ").contains(QStringLiteral("Tidak boleh lebih dari Stok Gudang !")))
        << prompt.texts().join(" | ").toStdString();
    // Once the warehouse holds the red yarn, and the blue pieces its row held by weight only, the same order
    // posts.
    receive("30.14699", "A01", 60, 48);
    receive("30.14699", "B02", 0, 3);
    EXPECT_FALSE(post(*screen, prompt).isEmpty()) << prompt.texts().join(" | ").toStdString();
}

TEST_F(OrderTest, OrdersAndConeWindingIssuesOfCode687KeepToTheirOwnLists) {
    TOrderCelupFrm *orders = openOrder();
    ASSERT_TRUE(orders);
    newDocument(*orders, prompt, {{"kd_div", "220"}});
    ASSERT_TRUE(pick(*orders, "UJI", "HIJAU"));
    orders->QDetail().field("qty8").setValue(2);
    orders->QDetail().field("status").setValue("LUSI");
    orders->QDetail().field("no_bukti").setValue("RSP-0001");
    ASSERT_TRUE(orders->saveLine()) << prompt.texts().join(" | ").toStdString();
    // The next order line remembers recipe and direction.
    ASSERT_TRUE(orders->appendLine());
    EXPECT_EQ(orders->QDetail().field("no_bukti").asString(), "RSP-0001");
    EXPECT_EQ(orders->QDetail().field("status").asString(), "LUSI");
    orders->QDetail().cancel();
    post(*orders, prompt);

    TValidasiKeluarBBFrm *issues = openIssue("687");
    ASSERT_TRUE(issues);
    newDocument(*issues, prompt);
    ASSERT_TRUE(pick(*issues, "UJI", "HIJAU"));
    issues->QDetail().field("qty8").setValue(3);
    issues->QDetail().field("status").setValue("PAKAN");
    ASSERT_TRUE(issues->saveLine()) << prompt.texts().join(" | ").toStdString();
    post(*issues, prompt);

    for (DocumentScreen *screen : {static_cast<DocumentScreen *>(orders), static_cast<DocumentScreen *>(issues)}) {
        screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
        QTest::mouseClick(screen->button("BtnOk"), Qt::LeftButton);
    }
    // Every order line of the day, and only those.
    EXPECT_EQ(std::to_string(orders->QBrowse().rowCount()),
              scalar("select count(*) from orvena_db3.bukti_detail4 d join orvena_db3.bukti4 h using (ibukti) "
                     "where h.order_celup"));
    EXPECT_FALSE(orders->QBrowse().locate("ibukti", issues->QMaster().field("ibukti").value()));
    EXPECT_TRUE(orders->totalLabel()->text().startsWith("Total : ")) << orders->totalLabel()->text().toStdString();
    {   // the order list's ratio: six decimals, a negative one in brackets
        const Field &ratio = orders->QBrowse().field("rasio");
        EXPECT_EQ(ratio.displayFormat(), "0.000000;(0.000000)");
        DataGrid *list = orders->wwDBGrid2();
        const int column = list->columnOfField("rasio");
        ASSERT_GE(column, 0);
        const double shown = orders->QBrowse().valueAt(0, ratio.index()).toDouble();
        EXPECT_EQ(list->cellText(0, column), formatNumber(shown, "0.000000;(0.000000)"));
        EXPECT_EQ(ratio.displayTextOf(-1.25), "(1.250000)");
    }
    ASSERT_EQ(issues->QBrowse().rowCount(), 1);
    EXPECT_DOUBLE_EQ(issues->QBrowse().field("qty7").asFloat(), 3);
    EXPECT_EQ(scalar("select string_agg(order_celup::text, ',' order by ibukti) from orvena_db3.bukti4 "
                     "where kd_transaksi = '687'"),
              "true,true,false");
}
