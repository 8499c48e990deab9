/*
 * Tests the all-items info screen, opened as the operator, on a database seeded with a softcone
 * item that has no dyeing counterpart and a stage-30 item that is not a group. One test walks the
 * stages page, then adds a grouping row whose two codes are picked from F2 lookup lists, and
 * checks the groups page. The other test sends bad grouping codes straight to the database and
 * expects each one refused with its message and nothing stored.
 */
#include "period_fixture.h"

#include "period/tinfosemuaitemfrm.h"
#include "core/connection.h"
#include "core/dberror.h"
#include "widgets/datagrid.h"
#include "widgets/lookuplist.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

class AllItemsTest : public PeriodFixture {
public:
    // 10.14609 gets no later-stage item. 30.14604 is inserted without isjasa, so it appears in the
    // coloured-yarn list but not in the group list.
    static void SetUpTestSuite() {
        createDatabase("period_all_items");
        database->exec("insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_satuan) "
                       "values ('10.14609', '10', 'SC LINEN 20S', '10', 'L20', 'PC'), "
                       "       ('30.14604', '30', 'BW VISCOSE 30S', '30', 'GW-RAYON', 'PC')");
    }

protected:
    // The base SetUp logs in as supervisor; this replaces that session with the operator's.
    void SetUp() override {
        PeriodFixture::SetUp();
        loginAs("operator");
    }
    // Enters text into one grid cell: F2 opens the cell's line editor, its text is replaced and
    // Return commits it.
    static void typeCell(DataGrid *grid, int row, const QString &field, const QString &text) {
        grid->setCurrentCell(row, grid->columnOfField(field));
        QTableView *view = grid->view();
        QTest::keyClick(view, Qt::Key_F2);
        const auto editors = view->findChildren<QLineEdit *>();
        // A failed assertion here ends only this helper, not the calling test.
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
    // The located row 10.14601 is also row 0, so it comes first in the initial order.
    EXPECT_EQ(stages.field("kode_10").asString(), stages.valueAt(0, stages.field("kode_10").index()).toString());
    // Sorting by nama_item_10 puts the smallest name in the view into the first row.
    screen->TitleButtonClick(screen->gridStages(), QStringLiteral("nama_item_10"));
    EXPECT_EQ(stages.valueAt(0, stages.field("nama_item_10").index()).toString(),
              scalar("select min(nama_item_10) from orvena_db3.vitem_produksi"));
    EXPECT_EQ(screen->QKonversi().rowCount(), 3);

    // A new grouping row shows beside at once, and in the groups when that page is shown.
    screen->pages()->setCurrentIndex(TInfoSemuaItemFrm::GroupingPage);
    // Posting a new grouping row with no code yet is refused with the required-code message.
    click(screen->BtnInsert());
    click(screen->BtnPost());
    EXPECT_EQ(prompt.messages(), QStringList{"Isian KODE harus diisi."});
    prompt.clearShown();
    Dataset &grouping = screen->QKelompok();
    // Each code cell opens its list with F2; the typed name finds the item and Enter takes its code.
    const struct {
        const char *field, *typed, *code;
        LookupList *list;
    } cells[] = {{"kd_item30", "BW VISCOSE", "30.14604", screen->listItem30()},
                 {"kd_item_benang", "BW RAYON", "30.14603", screen->listItemBenang()}};
    for (const auto &c : cells) {
        SCOPED_TRACE(c.field);
        ASSERT_TRUE(c.list);
        screen->gridGrouping()->setCurrentCell(grouping.currentRow(),
                                               screen->gridGrouping()->columnOfField(QLatin1String(c.field)));
        QTest::keyClick(screen->gridGrouping()->view(), Qt::Key_F2);
        ASSERT_TRUE(c.list->isOpen());
        auto *search = c.list->findChild<QLineEdit *>(QStringLiteral("LookupSearch"));
        ASSERT_TRUE(search);
        QTest::keyClicks(search, QLatin1String(c.typed));
        QTest::keyClick(search, Qt::Key_Return);
        EXPECT_FALSE(c.list->isOpen());
        EXPECT_EQ(grouping.field(QLatin1String(c.field)).asString(), QLatin1String(c.code));
    }
    // The coloured-yarn list holds the stage-30 items, the group list only those marked as groups.
    EXPECT_EQ(screen->listItem30()->rowCount(),
              scalar("select count(*) from orvena_db3.item where kd_jns_item = '30'").toInt());
    EXPECT_EQ(screen->listItemBenang()->rowCount(),
              scalar("select count(*) from orvena_db3.item where kd_jns_item = '30' and isjasa = '1'").toInt());
    // 30.14604 has no isjasa, so it is absent from the group list even though the row uses it as
    // its coloured-yarn code.
    EXPECT_FALSE(screen->listItemBenang()->dataset()->locate("kd_item", QStringLiteral("30.14604")));
    // The second post, with both codes set, stores the pair and fills nm_item30 with the item's
    // name.
    click(screen->BtnPost());
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(scalar("select kd_item_benang from orvena_db3.konversi_kel_benang where kd_item30 = '30.14604'"),
              "30.14603");
    EXPECT_EQ(grouping.field("nm_item30").asString(), "BW VISCOSE 30S");
    // QKelompokView shows the group name for the new pair without a change of page.
    ASSERT_TRUE(screen->QKelompokView().locate("kd_item30", QStringLiteral("30.14604")));
    EXPECT_EQ(screen->QKelompokView().field("nama_item").asString(), "BW RAYON 30S/1");

    screen->pages()->setCurrentIndex(TInfoSemuaItemFrm::GroupsPage);
    // Showing the groups page loads QRekap with one row per row of the summary view.
    EXPECT_EQ(screen->QRekap().rowCount(),
              scalar("select count(*) from orvena_db3.vkonversi_item_benang30_kel").toInt());
}

// A grouping row that names a code of no coloured-yarn item, or a group that is no yarn-group item, is
// refused by the database with the field named, and nothing is stored; a blank group is stored as none.
TEST_F(AllItemsTest, DatabaseRefusesGroupingCodesOutsideTheirLists) {
    const struct {
        const char *statement, *message;
    } cases[] = {
        {"insert into orvena_db3.konversi_kel_benang (kd_item30, kd_item_benang) values ('30.99999', null)",
         "KODE item benang 30.99999 tidak ada di daftar item benang warna (jenis 30) !"},
        {"insert into orvena_db3.konversi_kel_benang (kd_item30, kd_item_benang) values ('10.14601', null)",
         "KODE item benang 10.14601 tidak ada di daftar item benang warna (jenis 30) !"},
        {"insert into orvena_db3.konversi_kel_benang (kd_item30, kd_item_benang) values ('30.14604', '30.14604')",
         "KODE kelompok benang 30.14604 tidak ada di daftar item kelompok benang (jenis 30, kelompok) !"},
        {"update orvena_db3.konversi_kel_benang set kd_item_benang = 'XX' where kd_item30 = '30.14601'",
         "KODE kelompok benang XX tidak ada di daftar item kelompok benang (jenis 30, kelompok) !"},
    };
    // The whole table is flattened into one string ordered by kd_item30, with a missing group
    // written as '-'. Any stored insert or update therefore changes the string.
    const QString before = scalar("select string_agg(kd_item30 || '=' || coalesce(kd_item_benang, '-'), ' ' "
                                  "order by kd_item30) from orvena_db3.konversi_kel_benang");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statement);
        try {
            // Each statement runs on the session's own connection and must throw a DbError with
            // the exact message. Returning normally is recorded as a failure.
            session->connection().exec(QLatin1String(c.statement));
            ADD_FAILURE() << "stored";
        } catch (const DbError &error) {
            EXPECT_EQ(error.message(), QLatin1String(c.message));
        }
    }
    EXPECT_EQ(scalar("select string_agg(kd_item30 || '=' || coalesce(kd_item_benang, '-'), ' ' "
                     "order by kd_item30) from orvena_db3.konversi_kel_benang"),
              before);
    // A group made of a single space is accepted and read back as null.
    session->connection().exec(QStringLiteral(
        "update orvena_db3.konversi_kel_benang set kd_item_benang = ' ' where kd_item30 = '30.14602'"));
    EXPECT_EQ(scalar("select coalesce(kd_item_benang, 'none') from orvena_db3.konversi_kel_benang "
                     "where kd_item30 = '30.14602'"),
              "none");
}
