#include "period_fixture.h"

#include "reports/tinfowipcelupfrm.h"
#include "reports/tkartustokbbfrm.h"

#include <QComboBox>
#include <QLabel>

// "Info WIP Celup" and "Info WIP Pengeringan" over the fixture's March 2025.
class DyeingTest : public PeriodTest {
public:
    static void SetUpTestSuite() { createDatabase("reports_dyeing"); }

protected:
    void TearDown() override {
        database->exec("update orvena_db1.hak_jam set jam1 = '2400', jam2 = '2400'");
        PeriodTest::TearDown();
    }
    TInfoWIPCelupFrm *openDyeing() {
        auto *screen = openEntry<TInfoWIPCelupFrm>("InfoWIP2", "Info WIP &Celup");
        if (screen)
            screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
        return screen;
    }
    TInfoWIPPengeringanFrm *openDrying() {
        auto *screen = openEntry<TInfoWIPPengeringanFrm>("InfoMutasiHasilProduksi2", "Info WIP &Pengeringan");
        if (screen)
            screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
        return screen;
    }
    static void choose(TInfoWIPCelupFrm &screen, int view, const char *grouping = nullptr) {
        QTest::mouseClick(screen.viewButton(view), Qt::LeftButton);
        if (grouping)
            screen.groupingBox()->setCurrentText(QLatin1String(grouping));
    }
};

TEST_F(DyeingTest, EveryGroupingGivesItsColumnsAndClosing) {
    TInfoWIPCelupFrm *screen = openDyeing();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->headerText(), QStringLiteral("INFO WIP CELUP"));
    struct Case {
        int view;
        const char *grouping, *key, *row, *field;
        double expected;
    };
    const QVector<Case> cases = {
        // supply of the dyeing machines per softcone item: 794 in, the 792 results take the same yarn out
        {TInfoWIPCelupFrm::DalamProses, nullptr, "kd_item", "10.14698", "MASUK1", 30},
        {TInfoWIPCelupFrm::DalamProses, nullptr, "kd_item", "10.14698", "MASUK2", 600},
        {TInfoWIPCelupFrm::DalamProses, nullptr, "kd_item", "10.14698", "KELUAR1", 42},
        {TInfoWIPCelupFrm::DalamProses, nullptr, "kd_item", "10.14698", "AKHIR1", -12},
        // results per construction: every line of the end date counts; the reprocess correction is signed
        {TInfoWIPCelupFrm::HasilProses, "PER KONSTRUKSI", "kd_item", "21.14698", "MASUK1", 42},
        {TInfoWIPCelupFrm::HasilProses, "PER KONSTRUKSI", "kd_item", "21.14698", "MASUK2", 35},
        {TInfoWIPCelupFrm::HasilProses, "PER KONSTRUKSI", "kd_item", "21.14698", "KELUAR1", 10},
        {TInfoWIPCelupFrm::HasilProses, "PER KONSTRUKSI", "kd_item", "21.14698", "KELUAR5", -1},
        {TInfoWIPCelupFrm::HasilProses, "PER KONSTRUKSI", "kd_item", "21.14698", "REPRO1", 0},
        {TInfoWIPCelupFrm::HasilProses, "PER KONSTRUKSI", "kd_item", "21.14698", "AKHIR1", 31},
        {TInfoWIPCelupFrm::HasilProses, "PER KONSTRUKSI", "kd_item", "21.14698", "AKHIR2", 26},
        // per colour and per batch the period ends before 23:59:59 of the end date
        {TInfoWIPCelupFrm::HasilProses, "PER WARNA", "warna", "MERAH MAROON", "MASUK1", 24},
        {TInfoWIPCelupFrm::HasilProses, "PER WARNA", "warna", "MERAH MAROON", "AKHIR1", 13},
        {TInfoWIPCelupFrm::HasilProses, "PER WARNA", "warna", "BIRU DONGKER", "MASUK1", 12},
        {TInfoWIPCelupFrm::HasilProses, "PER WARNA", "warna", "BIRU DONGKER", "MASUK2", 10},
        {TInfoWIPCelupFrm::HasilProses, "PER BATCH", "no_batch", "B-2", "MASUK1", 12},
        {TInfoWIPCelupFrm::HasilProses, "PER BATCH", "no_batch", "B-1", "AKHIR2", 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.field + " " + (c.grouping ? c.grouping : ""));
        choose(*screen, c.view, c.grouping);
        click(*screen, "BtnRefresh");
        const std::optional<double> got = value(*screen, c.row, c.field, c.key);
        ASSERT_TRUE(got);
        EXPECT_NEAR(*got, c.expected, 1e-9);
    }
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

TEST_F(DyeingTest, TheFilterHidesASmallRowAndTheGroupingFollowsTheView) {
    TInfoWIPCelupFrm *screen = openDyeing();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->groupingBox()->isEnabled());
    choose(*screen, TInfoWIPCelupFrm::HasilProses, "PER WARNA");
    EXPECT_TRUE(screen->groupingBox()->isEnabled());
    choose(*screen, TInfoWIPCelupFrm::DalamProses);
    EXPECT_FALSE(screen->groupingBox()->isEnabled());
    choose(*screen, TInfoWIPCelupFrm::HasilProses);
    EXPECT_EQ(screen->grouping(), QStringLiteral("PER KONSTRUKSI"));
    // 0.6 kg opening and nothing else: hidden while the filter is on, shown without it.
    screen->setPeriod(QDate(2025, 2, 2), QDate(2025, 2, 28));
    click(*screen, "BtnRefresh");
    EXPECT_FALSE(value(*screen, "21.14697", "AWAL1"));
    QTest::mouseClick(screen->filterBox(), Qt::LeftButton);
    EXPECT_NEAR(value(*screen, "21.14697", "AWAL1").value_or(-1), 0.6, 1e-9);
}

TEST_F(DyeingTest, RefreshIsRefusedInsideTheInputWindowAndForAReversedRange) {
    database->exec("update orvena_db1.hak_jam set jam1 = '0700', jam2 = '0800'");
    TInfoWIPCelupFrm *screen = openDyeing();
    ASSERT_TRUE(screen);
    const QString refusal = QStringLiteral("Waktunya input data !!! Silahkan Browse lagi Setelah Jam 0800");
    struct Case {
        const char *now;
        bool refused;
    };
    for (const Case &c : {Case{"0659", false}, Case{"0700", true}, Case{"0730", true}, Case{"0800", true},
                          Case{"0801", false}}) {
        SCOPED_TRACE(c.now);
        session->now = QLatin1String(c.now);
        ScriptedPrompt shown;
        click(*screen, "BtnRefresh");
        EXPECT_EQ(shown.texts(), c.refused ? QStringList{refusal} : QStringList{});
        EXPECT_EQ(screen->currentResult().isOpen(), !c.refused);
    }
    session->now = QStringLiteral("1200");
    click(*screen, "BtnRefresh");
    ASSERT_TRUE(screen->currentResult().isOpen());
    screen->setPeriod(QDate(2025, 3, 31), QDate(2025, 3, 1));
    ScriptedPrompt shown;
    click(*screen, "BtnRefresh");
    EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("Tgl. Akhir harus lebih besar dari Tgl. Awal !")});
    // The previous result stays.
    EXPECT_TRUE(screen->currentResult().isOpen());
}

TEST_F(DyeingTest, TheStockCardOfARowClosesWhereTheRowCloses) {
    TInfoWIPCelupFrm *screen = openDyeing();
    ASSERT_TRUE(screen);
    choose(*screen, TInfoWIPCelupFrm::HasilProses);
    click(*screen, "BtnRefresh");
    ASSERT_TRUE(screen->currentResult().locate(QStringLiteral("kd_item"), QStringLiteral("21.14698")));
    click(*screen, "BtnKartuStok");
    TKartuStokBBFrm *card = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<TKartuStokBBFrm *>(widget); found && found->isVisible())
            card = found;
    ASSERT_TRUE(card);
    screens.append(card);
    EXPECT_EQ(card->headerPanel()->text(), QStringLiteral("MASTER BARANG 21.14698"));
    EXPECT_NEAR(card->closingKg(), 31, 1e-9);
    EXPECT_NEAR(card->closingPcs(), 26, 1e-9);
    // Every line of the end date is on the card, the 23:59:59 one too.
    EXPECT_EQ(card->QKartu().rowCount(), 5);
    EXPECT_EQ(card->label(QStringLiteral("LabelAkhirKg"))->text(), QStringLiteral("31"));
    EXPECT_TRUE(card->button(QStringLiteral("BtnPrint"))->isEnabled());
}

TEST_F(DyeingTest, DryingGivesBothViewsAndFillsAReversedRange) {
    TInfoWIPPengeringanFrm *screen = openDrying();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->headerText(), QStringLiteral("INFO WIP PENGERINGAN - LAPORAN STOCK CELUP"));
    EXPECT_FALSE(screen->filterBox()->isChecked());
    struct Case {
        int view;
        const char *row, *field;
        double expected;
    };
    const QVector<Case> cases = {
        {TInfoWIPPengeringanFrm::DalamProses, "21.14698", "IN_ST_KG", 10},
        {TInfoWIPPengeringanFrm::DalamProses, "21.14698", "IN_ST_PCS", 8},
        {TInfoWIPPengeringanFrm::DalamProses, "21.14698", "OUT_HP_KG", 9},
        {TInfoWIPPengeringanFrm::DalamProses, "21.14698", "AKHIR_KG", 1},
        {TInfoWIPPengeringanFrm::DalamProses, "21.14698", "AKHIR_PCS", 1},
        {TInfoWIPPengeringanFrm::HasilProses, "22.14698", "IN_HP_KG", 9},
        {TInfoWIPPengeringanFrm::HasilProses, "22.14698", "OUT_ST_KG", 4},
        {TInfoWIPPengeringanFrm::HasilProses, "22.14698", "OUT_ST_PCS", 3},
        {TInfoWIPPengeringanFrm::HasilProses, "22.14698", "AKHIR_KG", 5},
        {TInfoWIPPengeringanFrm::HasilProses, "22.14698", "AKHIR_PCS", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.field);
        QTest::mouseClick(screen->viewButton(c.view), Qt::LeftButton);
        click(*screen, "BtnRefresh");
        EXPECT_NEAR(value(*screen, c.row, c.field).value_or(-999), c.expected, 1e-9);
    }
    EXPECT_EQ(screen->headerText(), QStringLiteral("INFO WIP PENGERINGAN - LAPORAN ZOROVERE CONEDYEING"));
    screen->setPeriod(QDate(2025, 3, 31), QDate(2025, 3, 1));
    click(*screen, "BtnRefresh");
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_TRUE(screen->currentResult().isOpen());
}

TEST_F(DyeingTest, TheStockCardOpensThroughTheRegistryWithItsCodes) {
    ScreenRequest request;
    request.menuName = QStringLiteral("INFO WIP CELUP");
    request.codes = {"21.14698", "21", "0", "0", "2025-03-31", "2025-03-01"};
    auto *card = qobject_cast<TKartuStokBBFrm *>(registry.open(QStringLiteral("TKartuStokBBFrm"), request));
    ASSERT_TRUE(card);
    screens.append(card);
    // Without a side the card shows every line of the stage.
    EXPECT_EQ(card->QKartu().rowCount(), 5);
    EXPECT_NEAR(card->closingKg(), 31, 1e-9);
}
