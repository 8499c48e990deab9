/*
 * Tests of the "Info WIP SoftCones" screen over the fixture's March 2025 data. They cover its menu
 * entry and header, how the end date follows a typed start date, and the figures of both views for
 * one yarn. They also check the row filter, which hides rows with no figure without a new fill,
 * and a refresh with the dates reversed while the input-hours window is fully open. `openScreen`
 * types the whole of March into both date pickers, so each test starts from that period.
 */
#include "period_fixture.h"

#include "reports/tinforealisasipofrm.h"

#include <QTableWidget>

// "Info WIP SoftCones" over the fixture's March 2025: the columns its two fills give, the closings, the
// row filter that shows a 0.6 kg row, and a refresh without date check or input-hours rule.
class SoftconeTest : public PeriodTest {
public:
    static void SetUpTestSuite() { createDatabase("reports_softcone"); }

protected:
    TInfoRealisasiPOFrm *openScreen() {
        auto *screen = openEntry<TInfoRealisasiPOFrm>("InfoMutasiHasilZiridaru1", "Info WIP &SoftCones");
        if (screen) {
            typeDate(screen->dtpAwal(), QDate(2025, 3, 1));
            typeDate(screen->dtpAkhir(), QDate(2025, 3, 31));
        }
        return screen;
    }
};

// A screen opens on today's date for both ends with the filter ticked. Typing 10 February 2024 as
// the start moves the end to 29 February, the last day of that leap month. Switching between the
// two views swaps the header's second part.
TEST_F(SoftconeTest, OpensFromTheMenuWithItsHeaderAndTheMonthRule) {
    TInfoRealisasiPOFrm *screen = openEntry<TInfoRealisasiPOFrm>("InfoMutasiHasilZiridaru1", "Info WIP &SoftCones");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->headerText(), QStringLiteral("INFO WIP SOFTCONES - LAPORAN ZOROVERE SOFTCONE"));
    EXPECT_EQ(screen->stageCode(), QStringLiteral("10"));
    EXPECT_EQ(screen->startDate(), session->serverNow().date());
    EXPECT_EQ(screen->endDate(), session->serverNow().date());
    EXPECT_TRUE(screen->filterBox()->isChecked());
    typeDate(screen->dtpAwal(), QDate(2024, 2, 10));
    EXPECT_EQ(screen->endDate(), QDate(2024, 2, 29));
    QTest::mouseClick(screen->viewButton(TInfoRealisasiPOFrm::HasilProses), Qt::LeftButton);
    EXPECT_EQ(screen->headerText(), QStringLiteral("INFO WIP SOFTCONES - LAPORAN STOCK SOFTCONE"));
    QTest::mouseClick(screen->viewButton(TInfoRealisasiPOFrm::DalamProses), Qt::LeftButton);
    EXPECT_EQ(screen->headerText(), QStringLiteral("INFO WIP SOFTCONES - LAPORAN ZOROVERE SOFTCONE"));
}

TEST_F(SoftconeTest, BothViewsGiveTheirColumnsAndClosings) {
    TInfoRealisasiPOFrm *screen = openScreen();
    ASSERT_TRUE(screen);
    struct Case {
        int view;
        const char *field;
        double expected;
    };
    // The closings are sums of the columns above them. In process: 300 + 181.44 + 4 + 10 - 50 =
    // 445.44. Results: 100 + 50 + 2 - 30 - 5 = 117 kg, and 2000 + 1000 + 40 - 600 - 100 = 2340
    // pcs.
    const QVector<Case> cases = {
        // grey yarn in process: 400 issued less 100 wound before March; 181.44 issued (1 bale); the older
        // return kind with -4 adds 4; "KOREKSI1_IN" adds 10; 50 wound
        {TInfoRealisasiPOFrm::DalamProses, "AWAL", 300},
        {TInfoRealisasiPOFrm::DalamProses, "IN_BON_KG", 181.44},
        {TInfoRealisasiPOFrm::DalamProses, "IN_BON_BALL", 1},
        {TInfoRealisasiPOFrm::DalamProses, "IN_RETUR_KG", 4},
        {TInfoRealisasiPOFrm::DalamProses, "IN_KOREKSI_KG", 10},
        {TInfoRealisasiPOFrm::DalamProses, "OUT_HASIL_KG", 50},
        {TInfoRealisasiPOFrm::DalamProses, "OUT_RETUR_KG", 0},
        {TInfoRealisasiPOFrm::DalamProses, "OUT_KOREKSI_KG", 0},
        {TInfoRealisasiPOFrm::DalamProses, "AKHIR", 445.44},
        // softcone results: April's 791 is outside
        {TInfoRealisasiPOFrm::HasilProses, "AWAL", 100},
        {TInfoRealisasiPOFrm::HasilProses, "AWAL2", 2000},
        {TInfoRealisasiPOFrm::HasilProses, "IN_HASIL_KG", 50},
        {TInfoRealisasiPOFrm::HasilProses, "IN_HASIL_PCS", 1000},
        {TInfoRealisasiPOFrm::HasilProses, "IN_REPRO_KG", 2},
        {TInfoRealisasiPOFrm::HasilProses, "IN_REPRO_PCS", 40},
        {TInfoRealisasiPOFrm::HasilProses, "OUT_ST_KG", 30},
        {TInfoRealisasiPOFrm::HasilProses, "OUT_ST_PCS", 600},
        {TInfoRealisasiPOFrm::HasilProses, "OUT_KOREKSI_KG", 5},
        {TInfoRealisasiPOFrm::HasilProses, "OUT_KOREKSI_PCS", 100},
        {TInfoRealisasiPOFrm::HasilProses, "IN_KOREKSI_KG", 0},
        {TInfoRealisasiPOFrm::HasilProses, "AKHIR", 117},
        {TInfoRealisasiPOFrm::HasilProses, "AKHIR2", 2340},
    };
    // Starting at -1 forces a switch and refresh on the first case. Because the cases are grouped
    // by view, each view is filled only once.
    int shown = -1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        if (shown != c.view) {
            QTest::mouseClick(screen->viewButton(c.view), Qt::LeftButton);
            click(*screen, "BtnRefresh");
            shown = c.view;
        }
        const std::optional<double> got = value(*screen, "10.14698", c.field);
        ASSERT_TRUE(got);
        EXPECT_NEAR(*got, c.expected, 1e-9);
    }
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
    // The footer totals the closing column too.
    EXPECT_FALSE(screen->grid(TInfoRealisasiPOFrm::HasilProses)->footer(QStringLiteral("AKHIR")).isEmpty());
}

TEST_F(SoftconeTest, TheFilterShowsASmallRowAndHidesEmptyOnes) {
    TInfoRealisasiPOFrm *screen = openScreen();
    ASSERT_TRUE(screen);
    QTest::mouseClick(screen->viewButton(TInfoRealisasiPOFrm::HasilProses), Qt::LeftButton);
    click(*screen, "BtnRefresh");
    // The yarn's 0.6 kg opening shows that a figure below one still counts as a figure for the
    // filter.
    EXPECT_NEAR(value(*screen, "10.14697", "AWAL").value_or(-1), 0.6, 1e-9);
    const int filtered = screen->currentResult().rowCount();
    // Every shown row has a figure; unticking shows the empty ones as well without a new fill.
    const QString before = screen->grid(TInfoRealisasiPOFrm::HasilProses)->footer(QStringLiteral("AWAL"));
    QTest::mouseClick(screen->filterBox(), Qt::LeftButton);
    EXPECT_FALSE(screen->filterBox()->isChecked());
    const int all = screen->currentResult().rowCount();
    EXPECT_GT(all, filtered);
    EXPECT_EQ(screen->grid(TInfoRealisasiPOFrm::HasilProses)->footer(QStringLiteral("AWAL")), before);
    QTest::mouseClick(screen->filterBox(), Qt::LeftButton);
    EXPECT_EQ(screen->currentResult().rowCount(), filtered);
}

TEST_F(SoftconeTest, RefreshesAReversedRangeAndInsideTheInputWindow) {
    // Hours '0000' to '2359' open the input window for the whole day. The refresh runs inside it,
    // and the window is set to '2400' afterwards.
    database->exec("update orvena_db1.hak_jam set jam1 = '0000', jam2 = '2359'");
    TInfoRealisasiPOFrm *screen = openScreen();
    ASSERT_TRUE(screen);
    // The start is after the end. The test only requires that the refresh opens its result without
    // any message.
    screen->setPeriod(QDate(2025, 3, 31), QDate(2025, 3, 1));
    click(*screen, "BtnRefresh");
    database->exec("update orvena_db1.hak_jam set jam1 = '2400', jam2 = '2400'");
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_TRUE(screen->currentResult().isOpen());
}
