#include "period_fixture.h"

#include "period/tinfosemuaitemfrm.h"
#include "widgets/datagrid.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

class AllItemsTest : public PeriodFixture {
public:
    static void SetUpTestSuite() {
        createDatabase("period_all_items");
        database->exec("insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_satuan) "
                       "values ('10.14609', '10', 'SC LINEN 20S', '10', 'L20', 'PC'), "
                       "       ('30.14604', '30', 'BW VISCOSE 30S', '30', 'GW-RAYON', 'PC')");
    }

protected:
    void SetUp() override {
        PeriodFixture::SetUp();
        loginAs("operator");
    }
    static void typeCell(DataGrid *grid, int row, const QString &field, const QString &text) {
        grid->setCurrentCell(row, grid->columnOfField(field));
        QTableView *view = grid->view();
        QTest::keyClick(view, Qt::Key_F2);
        const auto editors = view->findChildren<QLineEdit *>();
        ASSERT_FALSE(editors.isEmpty());
        QLineEdit *editor = editors.last(); // the one just opened
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

TEST_F(AllItemsTest, StagesPurchasingGroupingAndGroupsEachOnTheirPage) {
    auto *screen = openEntry<TInfoSemuaItemFrm>(QStringLiteral("InfoSemuaItem1"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Info Semua Item");
    // A softcone item without a dyeing counterpart shows empty later stages.
    Dataset &stages = screen->QItemProduksi();
    ASSERT_TRUE(stages.locate("kode_10", QStringLiteral("10.14609")));
    EXPECT_EQ(stages.field("kode_21").asString(), "");
    EXPECT_EQ(stages.field("nama_item_30").asString(), "");
    ASSERT_TRUE(stages.locate("kode_10", QStringLiteral("10.14601")));
    EXPECT_EQ(stages.field("kode_30").asString(), "30.14601");
    EXPECT_EQ(stages.field("kode_10").asString(), stages.valueAt(0, stages.field("kode_10").index()).toString());
    screen->TitleButtonClick(screen->gridStages(), QStringLiteral("nama_item_10"));
    EXPECT_EQ(stages.valueAt(0, stages.field("nama_item_10").index()).toString(),
              scalar("select min(nama_item_10) from orvena_db3.vitem_produksi"));
    EXPECT_EQ(screen->QKonversi().rowCount(), 3);

    // A new grouping row shows beside at once, and in the groups when that page is shown.
    screen->pages()->setCurrentIndex(TInfoSemuaItemFrm::GroupingPage);
    click(screen->BtnInsert());
    click(screen->BtnPost());
    EXPECT_EQ(prompt.messages(), QStringList{"Isian KODE harus diisi."});
    prompt.clearShown();
    Dataset &grouping = screen->QKelompok();
    typeCell(screen->gridGrouping(), grouping.currentRow(), QStringLiteral("kd_item30"), QStringLiteral("30.14604"));
    typeCell(screen->gridGrouping(), grouping.currentRow(), QStringLiteral("kd_item_benang"),
             QStringLiteral("30.14603"));
    click(screen->BtnPost());
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(scalar("select kd_item_benang from orvena_db3.konversi_kel_benang where kd_item30 = '30.14604'"),
              "30.14603");
    EXPECT_EQ(grouping.field("nm_item30").asString(), "BW VISCOSE 30S");
    ASSERT_TRUE(screen->QKelompokView().locate("kd_item30", QStringLiteral("30.14604")));
    EXPECT_EQ(screen->QKelompokView().field("nama_item").asString(), "BW RAYON 30S/1");

    screen->pages()->setCurrentIndex(TInfoSemuaItemFrm::GroupsPage);
    EXPECT_EQ(screen->QRekap().rowCount(),
              scalar("select count(*) from orvena_db3.vkonversi_item_benang30_kel").toInt());
}
