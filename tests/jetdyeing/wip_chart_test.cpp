#include "jetdyeing_fixture.h"
#include "support/periodscreens.h"

#include "core/dataset.h"
#include "core/formats.h"
#include "jetdyeing/twip_jetdyeingfrm.h"
#include "reports/periodinfochart.h"
#include "widgets/datagrid.h"
#include "widgets/datepicker.h"

#include <QChartView>
#include <QItemSelectionModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

// The page "Grafik" of "Info WIP Jet Dyeing": the closing stock ("STOK AKHIR") in kilograms, pieces and
// metres at the end of every day of March 2020, over these documents:
//   778 (pieces, 6 kg per 20): 5 received in February, "PROSES ULANG" 3 (8 Mar), 40 received (10 Mar), 2
//        corrected out (25 Mar);
//   777 (metres, 0.5 kg per metre): 100 received (3 Mar), 60 dyed (14 Mar), 30 sent out (20 Mar), 4 corrected
//        in (22 Mar), 7 received at 31 Mar 23:59:59, 9 on 1 April, 500 not posted;
//   230 (metres, 212 m = 30 kg): 212 received (5 Mar), and 10.6 received on 4 March, posted last.
class JetWipChartTest : public JetDyeingTest {
public:
    static void SetUpTestSuite() {
        createJetDatabase("jetdyeing_chart");
        postJet("810", "timestamp '2020-02-10 09:00'", "778", "ORD-C0", "null", 5);
        postJet("810", "timestamp '2020-03-03 09:00'", "777", "ORD-C1", "null", 100);
        postJet("810", "timestamp '2020-03-05 09:00'", "230", "ORD-C2", "null", 212);
        postJet("813", "timestamp '2020-03-08 09:00'", "778", "ORD-C0", "null", 3, "PROSES ULANG");
        postJet("810", "timestamp '2020-03-10 09:00'", "778", "ORD-C3", "null", 40);
        postJet("811", "timestamp '2020-03-14 09:00'", "777", "ORD-C1", "'A01'", 60, "HASIL");
        postJet("812", "timestamp '2020-03-20 09:00'", "777", "ORD-C1", "'A01'", 30, "OUT");
        postJet("813", "timestamp '2020-03-22 09:00'", "777", "ORD-C1", "null", 4, "SISA ORDER");
        postJet("814", "timestamp '2020-03-25 09:00'", "778", "ORD-C3", "null", 2, "SISA ORDER");
        postJet("810", "timestamp '2020-03-31 23:59:59'", "777", "ORD-C4", "null", 7);
        postJet("810", "timestamp '2020-04-01 00:00'", "777", "ORD-C5", "null", 9);
        postJet("810", "timestamp '2020-03-12 09:00'", "777", "ORD-C6", "null", 500, "UJI", false);
        postJet("810", "timestamp '2020-03-04 09:00'", "230", "ORD-C7", "null", 10.6); // backdated
    }

protected:
    static void refresh(PeriodInfoScreen &screen) {
        ASSERT_TRUE(screen.button(QStringLiteral("BtnRefresh")));
        QTest::mouseClick(screen.button(QStringLiteral("BtnRefresh")), Qt::LeftButton);
    }
    TWIP_JetDyeingFrm *openMarch() {
        TWIP_JetDyeingFrm *screen = openWip();
        if (screen)
            screen->setPeriod(QDate(2020, 3, 1), QDate(2020, 3, 31));
        return screen;
    }
};

TEST_F(JetWipChartTest, EveryDaysPointIsTheClosingTheScreenShowsWithThatDayAsEnd) {
    TWIP_JetDyeingFrm *screen = openMarch();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->chartPage());
    refresh(*screen);
    showTab(*screen, QStringLiteral("Grafik"));
    ASSERT_TRUE(screen->chartPage()->hasData());
    const QVector<PeriodChartSeries> series = screen->chartPage()->series();
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(series.at(0).name, QStringLiteral("Kg"));
    EXPECT_EQ(series.at(1).name, QStringLiteral("Ptg"));
    EXPECT_EQ(series.at(2).name, QStringLiteral("Mtr"));
    for (const PeriodChartSeries &line : series)
        ASSERT_EQ(line.points.size(), 31);

    // The figures of the first and the last day, reckoned by hand.
    struct Known {
        int day;
        double kg, pieces, metres;
    };
    const QVector<Known> known = {
        {1, 1.5, 5, 0},                                    // February's 5 pieces
        {4, 1.5 + 50 + 1.5, 5, 110.6},                     // the backdated 10.6 m of 230
        {8, 1.5 + 50 + 31.5, 5, 322.6},                    // reprocessing leaves the stock alone
        {14, 13.5 + 50 + 31.5, 45, 322.6},                 // nor do the dyed results
        {31, 12.9 + 40.5 + 31.5, 43, 81 + 222.6},          // 777: 100 - 30 + 4 + 7 (at 23:59:59)
    };
    for (const Known &k : known) {
        SCOPED_TRACE(k.day);
        EXPECT_NEAR(series.at(0).points.at(k.day - 1).value, k.kg, 1e-9);
        EXPECT_NEAR(series.at(1).points.at(k.day - 1).value, k.pieces, 1e-9);
        EXPECT_NEAR(series.at(2).points.at(k.day - 1).value, k.metres, 1e-9);
    }

    // Each day against the screen refreshed up to that day: the rows' closing and the footer under it.
    showTab(*screen, QStringLiteral("Data"));
    const struct {
        int line;
        const char *field;
    } columns[] = {{0, "KG_AKHIR"}, {1, "QTY_AKHIR"}, {2, "QTY_AKHIR2"}};
    for (int day = 1; day <= 31; ++day) {
        SCOPED_TRACE(day);
        screen->dtpAkhir()->setPickedDate(QDate(2020, 3, day));
        refresh(*screen);
        for (const auto &c : columns) {
            SCOPED_TRACE(c.field);
            const PeriodChartPoint &point = series.at(c.line).points.at(day - 1);
            EXPECT_EQ(point.day, QDate(2020, 3, day));
            EXPECT_NEAR(point.value, columnTotal(screen->currentResult(), QLatin1String(c.field)), 1e-9);
            EXPECT_EQ(formatNumber(point.value, QStringLiteral("0.0,0;(0.0,0);-")),
                      screen->grid(0)->footer(QLatin1String(c.field)));
        }
    }
    // A later start gives the same closings for the days it covers.
    screen->setPeriod(QDate(2020, 3, 15), QDate(2020, 3, 31));
    refresh(*screen);
    showTab(*screen, QStringLiteral("Grafik"));
    const QVector<PeriodChartSeries> later = screen->chartPage()->series();
    ASSERT_EQ(later.at(0).points.size(), 17);
    for (int i = 0; i < 17; ++i)
        for (int line = 0; line < 3; ++line)
            EXPECT_NEAR(later.at(line).points.at(i).value, series.at(line).points.at(14 + i).value, 1e-9);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

TEST_F(JetWipChartTest, AnEmptyPeriodSaysSoBetweenFullOnes) {
    TWIP_JetDyeingFrm *screen = openMarch();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->chartPage());
    refresh(*screen);
    showTab(*screen, QStringLiteral("Grafik"));
    EXPECT_TRUE(screen->chartPage()->hasData());

    // Before the first document: no stock and no movement.
    showTab(*screen, QStringLiteral("Data"));
    screen->setPeriod(QDate(2019, 1, 1), QDate(2019, 1, 31));
    refresh(*screen);
    showTab(*screen, QStringLiteral("Grafik"));
    EXPECT_FALSE(screen->chartPage()->hasData());
    EXPECT_EQ(screen->chartPage()->messageLabel()->text(), PeriodChartPage::NoData);
    EXPECT_TRUE(screen->chartPage()->messageLabel()->isVisibleTo(screen));

    // A month without movements still has the stock it carries over.
    showTab(*screen, QStringLiteral("Data"));
    screen->setPeriod(QDate(2020, 6, 1), QDate(2020, 6, 30));
    refresh(*screen);
    showTab(*screen, QStringLiteral("Grafik"));
    ASSERT_TRUE(screen->chartPage()->hasData());
    EXPECT_NEAR(screen->chartPage()->series().at(2).points.first().value, 81 + 9 + 222.6, 1e-9);
    EXPECT_NEAR(screen->chartPage()->series().at(2).points.last().value, 81 + 9 + 222.6, 1e-9);
    EXPECT_TRUE(screen->chartPage()->series().at(0).points.last().keys.isEmpty());
}

TEST_F(JetWipChartTest, APointSelectsTheConstructionsThatMovedThatDay) {
    TWIP_JetDyeingFrm *screen = openMarch();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->chartPage());
    screen->resize(1200, 700);
    screen->show();
    refresh(*screen);
    showTab(*screen, QStringLiteral("Grafik"));
    PeriodChartPage *page = screen->chartPage();
    ASSERT_TRUE(page->hasData());
    QApplication::processEvents();
    const struct {
        int day;
        QStringList constructions;
    } cases[] = {
        {8, {"778"}},          // the reprocessing: no change of stock, but the construction moved
        {14, {"777"}},         // the dyed results
        {4, {"230"}},          // the backdated receipt
        {31, {"777"}},         // the last second of the month
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day);
        showTab(*screen, QStringLiteral("Grafik"));
        QApplication::processEvents();
        const QPoint at = page->pointPosition(0, c.day - 1);
        if (c.day == 8) {
            QTest::mouseMove(page->chartView()->viewport(), at);
            QApplication::processEvents();
            EXPECT_EQ(page->pointLabel()->text(), QStringLiteral("08 Mar 2020 : 83.00 Kg, 5 Ptg, 322.60 Mtr"));
        }
        QTest::mouseClick(page->chartView()->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(screen->pages()->currentIndex(), 0);
        QStringList selected;
        for (const QModelIndex &index : screen->grid(0)->view()->selectionModel()->selectedRows()) {
            screen->currentResult().setCurrentRow(index.row());
            selected << screen->currentResult().field(QStringLiteral("kd_konstruksi")).asString();
        }
        EXPECT_EQ(selected, c.constructions);
    }
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}
