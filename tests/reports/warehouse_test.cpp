#include "period_fixture.h"

#include "reports/tinfomutasigwfrm.h"
#include "reports/tkartustokbbfrm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

// "Info Mutasi Stok" (both pages, the history) and "Info Mutasi Stok 2" over known warehouse movements of
// "30.14698" in colour A01 ("MERAH MAROON"): 881 100 kg / 80 pcs (10 Feb), in March 881 50 / 40 (5th), 682
// 20 / 16 (6th), 689 to doubling 10 / 8 (7th), 885 back from doubling 4 / 3 (20th), 881 6 / 5 at 31 March
// 23:59:59.
class WarehouseTest : public PeriodTest {
public:
    static void SetUpTestSuite() {
        createDatabase("reports_warehouse");
        addWarehouseMovements();
    }

protected:
    TInfoMutasiGWFrm *openScreen() {
        auto *screen = openEntry<TInfoMutasiGWFrm>("InfoMutasiStok1", "Info &Mutasi Stok");
        if (screen)
            screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
        return screen;
    }
};

TEST_F(WarehouseTest, ThePageOfConstructionsGivesReceiptsIssuesDoublingAndPhysicalStock) {
    TInfoMutasiGWFrm *screen = openScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->sortBox()->text(), QStringLiteral("nama_item, warna, no_batch"));
    click(*screen, "BtnRefresh");
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
    ASSERT_TRUE(screen->currentResult().isOpen());
    struct Case {
        const char *field;
        double expected;
    };
    for (const Case &c : {Case{"AWAL1", 100}, Case{"AWAL2", 80}, Case{"MASUK1", 56}, Case{"KELUAR2", 20},
                          Case{"KELUAR7", 10}, Case{"MASUK5", 4}, Case{"AKHIR", 136}, Case{"SISADOUBLING", 6},
                          Case{"FISIK", 130}}) {
        SCOPED_TRACE(c.field);
        EXPECT_NEAR(value(*screen, "30.14698", c.field).value_or(-999), c.expected, 1e-9);
    }
    EXPECT_EQ(screen->currentResult().field(QStringLiteral("warna")).asString(), QStringLiteral("MERAH MAROON"));
    // The physical stock is the stock place's balance.
    EXPECT_EQ(database->scalar("select sum(qty_in - qty_out) from orvena_db3.gd_stok where kd_item = '30.14698' "
                               "and kd_sub_lokasi = '30-00000' and tgl < date '2025-04-01'"),
              "130.0000");
}

TEST_F(WarehouseTest, ATypedSortThatIsNotAColumnIsRefusedWithoutRunning) {
    TInfoMutasiGWFrm *screen = openScreen();
    ASSERT_TRUE(screen);
    click(*screen, "BtnRefresh");
    ASSERT_TRUE(screen->currentResult().isOpen());
    screen->sortBox()->setText(QStringLiteral("nama_item; delete from orvena_db3.item"));
    ScriptedPrompt shown;
    click(*screen, "BtnRefresh");
    EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("Maaf, tidak bisa Urut menurut nama_item; delete from "
                                                        "orvena_db3.item !")});
    EXPECT_TRUE(screen->currentResult().isOpen());
    screen->sortBox()->setText(QStringLiteral("warna desc, kd_item"));
    click(*screen, "BtnRefresh");
    EXPECT_EQ(shown.texts().size(), 1);
}

TEST_F(WarehouseTest, ThePageOfColoursShowsTheHistoryOfItsRow) {
    TInfoMutasiGWFrm *screen = openScreen();
    ASSERT_TRUE(screen);
    screen->pages()->setCurrentIndex(1);
    TInfoMutasiGWWarnaPage *page = screen->colourPage();
    EXPECT_EQ(page->startDate(), QDate(2025, 3, 1));
    EXPECT_EQ(page->endDate(), QDate(2025, 3, 31));
    QTest::mouseClick(page->historyBox(), Qt::LeftButton);
    EXPECT_TRUE(page->historyPane()->isVisible());
    click(*page, "BtnRefresh");
    ASSERT_TRUE(page->currentResult().locate(QStringLiteral("kd_item"), QStringLiteral("30.14698")));
    for (const auto &[field, expected] : {std::pair{"AWAL", 100.0}, std::pair{"QTY_IN", 60.0},
                                          std::pair{"QTY_OUT", 30.0}, std::pair{"CQTY_AKHIR", 130.0}}) {
        SCOPED_TRACE(field);
        EXPECT_NEAR(page->currentResult().field(QLatin1String(field)).asFloat(), expected, 1e-9);
    }
    EXPECT_EQ(page->historyHeading()->text(), QStringLiteral("BW UJI PERIODE - MERAH MAROON"));
    EXPECT_EQ(page->QRiwayat().rowCount(), 5);
    EXPECT_EQ(page->historyGrid()->footer(QStringLiteral("QTY_IN")), QStringLiteral("60"));
    EXPECT_EQ(page->historyGrid()->footer(QStringLiteral("QTY_OUT")), QStringLiteral("30"));
}

TEST_F(WarehouseTest, InfoMutasiStok2CountsTheLastSecondPerItemButNotPerColour) {
    auto *screen = openEntry<TInfoMutasiGW2Frm>("InfoMutasiStok21", "Info Mutasi Stok &2");
    ASSERT_TRUE(screen);
    screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    struct Case {
        const char *grouping;
        double in, closing;
    };
    for (const Case &c : {Case{"PER KONSTRUKSI", 60, 130}, Case{"PER WARNA", 54, 124}}) {
        SCOPED_TRACE(c.grouping);
        screen->groupingBox()->setCurrentText(QLatin1String(c.grouping));
        click(*screen, "BtnRefresh");
        EXPECT_NEAR(value(*screen, "30.14698", "MASUK1").value_or(-1), c.in, 1e-9);
        EXPECT_NEAR(value(*screen, "30.14698", "KELUAR1").value_or(-1), 30, 1e-9);
        EXPECT_NEAR(value(*screen, "30.14698", "AKHIR").value_or(-1), c.closing, 1e-9);
    }
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

TEST_F(WarehouseTest, AnEndBeforeTheStartIsSetBackToTheStart) {
    TInfoMutasiGWFrm *screen = openScreen();
    ASSERT_TRUE(screen);
    ScriptedPrompt shown;
    screen->dtpAkhir()->setPickedDate(QDate(2025, 2, 1));
    EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("Tanggal Akhir harus LEBIH BESAR dari Tanggal Awal !")});
    EXPECT_EQ(screen->endDate(), QDate(2025, 3, 1));
}
