#include "period_fixture.h"
#include "support/periodscreens.h"

#include "reports/lapscreen.h"
#include "reports/periodinfochart.h"

#include <QChartView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

// The page "Grafik" of "Laporan Produksi Dept Dyeing" over the fixture's March 2025 and these results:
// dyeing of "UJI PERIODE" on a document marked "PROSES ULANG" 3 kg / 2 pcs (11 Mar, beside its 24 kg of
// plain dyeing), of "UJI SISA" 2 kg / 1 pcs (12 Mar, its only result: the report does not list the row), and a
// softcone result of "UJI PERIODE" 30 kg / 600 pcs dated 3 March, posted after all the others ("UJI SISA"
// has a dyeing supply of 5 kg / 5 pcs by a correction of 28 February).
class ProductionChartTest : public PeriodTest {
public:
    static void SetUpTestSuite() {
        createDatabase("reports_chart_produksi");
        // the dyeing supply of "UJI SISA", made up by a correction before the month
        post("804", "2025-02-28 08:00", "KOREKSI1", "('21.14697', '21-10000', null, null, null, 0, 0, 5, 5, 0, 0)");
        reprocessing("2025-03-11 09:00", "('21.14698', 3, 2)");
        reprocessing("2025-03-12 09:00", "('21.14697', 2, 1)");
        post("791", "2025-03-03 08:00", "", "('10.14698', '10-00000', null, null, null, 30, 600, 0, 0, 0, 0)");
    }

protected:
    // A posted dyeing result (792) on a document marked "PROSES ULANG": lines (kd_item, qty1, qty2).
    static void reprocessing(const std::string &time, const std::string &lines) {
        database->exec("do $$ declare h integer; begin "
                       "insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, status, jenis) "
                       "values ('792', timestamp '" + time + "', '1', 'A', '312', 'UJI', 'PROSES ULANG') "
                       "returning ibukti into h; "
                       "insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_warna, no_batch, "
                       "  qty1, qty2, rasio) "
                       "select h, v.kd_item, '21-00000', 'A01', 'B-R', v.kg, v.pcs, 1.25 from (values " + lines +
                       ") as v(kd_item, kg, pcs); "
                       "update orvena_db3.bukti set ispost = '1', no_nota = orvena_db3.fno_urut(kd_transaksi, '-', tgl) "
                       "where ibukti = h; end $$;");
    }

    static void clickTab(QTabBar *bar, const QString &text) {
        ASSERT_TRUE(bar);
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == text) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                return;
            }
        FAIL() << "no tab " << text.toStdString();
    }
    // The sum of `column` over the whole report of the days `from` to `to`, listed or not.
    double tableTotal(const QString &column, const QDate &from, const QDate &to) {
        const QueryResult result = connection->exec(
            QStringLiteral("select coalesce(sum(%1), 0) from orvena_db3.flap_produksi($1, $2)").arg(column),
            {from, to});
        return result.rows.at(0).at(0).toDouble();
    }
    // The fields of the selected rows of the grid on show.
    static QStringList selected(PeriodInfoScreen &screen, const QString &field) {
        QStringList values;
        for (const QModelIndex &index : screen.grid(screen.currentView())->view()->selectionModel()->selectedRows()) {
            screen.currentResult().setCurrentRow(index.row());
            values << screen.currentResult().field(field).asString();
        }
        return values;
    }
    LapScreen *openReport() {
        auto *screen = openEntry<LapScreen>("LaporanZiridaru1", "Laporan Produksi Dept Dyeing");
        if (screen) {
            screen->resize(1400, 800);
            screen->show();
        }
        return screen;
    }
};

TEST_F(ProductionChartTest, EveryDaysPointIsEachStagesTotalOfTheReportForThatDay) {
    LapScreen *screen = openReport();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->chartPage());
    screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    click(*screen, "BtnRefresh");
    showTab(*screen, QStringLiteral("Grafik"));
    PeriodChartPage *page = screen->chartPage();
    ASSERT_TRUE(page->hasData());
    const QVector<PeriodChartSeries> series = page->series();
    const struct {
        const char *name, *kg, *pcs;
    } stages[] = {{"HASIL SOFTCONE", "QTY1", "QTY2"},
                  {"HASIL MESIN CELUP", "QTY3", "QTY4"},
                  {"HSL CELUP REPROSES", "QTY9", "QTY10"},
                  {"HASIL MESIN PENGERING", "QTY5", "QTY6"},
                  {"SERAH TERIMA KE GUDANG WARNA", "QTY7", "QTY8"}};
    ASSERT_EQ(series.size(), 5);
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(series.at(s).name, QLatin1String(stages[s].name));
        ASSERT_EQ(series.at(s).points.size(), 31);
    }
    // Hovered, a day shows each stage's kilograms and its pieces, each with its unit.
    EXPECT_TRUE(page->pointText(9).contains(QStringLiteral("HASIL SOFTCONE: 50.00 Kg (1,000 Pcs)")))
        << page->pointText(9).toStdString();

    // Each day alone: the report's footer under each stage's kilograms and the day's whole report.
    showTab(*screen, QStringLiteral("Data"));
    for (int day = 1; day <= 31; ++day) {
        SCOPED_TRACE(day);
        screen->setPeriod(QDate(2025, 3, day), QDate(2025, 3, day));
        click(*screen, "BtnRefresh");
        for (int s = 0; s < 5; ++s) {
            SCOPED_TRACE(stages[s].name);
            const PeriodChartPoint &point = series.at(s).points.at(day - 1);
            EXPECT_EQ(point.day, QDate(2025, 3, day));
            EXPECT_NEAR(point.value, tableTotal(QLatin1String(stages[s].kg), point.day, point.day), 1e-9);
            // The list leaves out a yarn whose only result of the day is reprocessing (12 March), and its
            // footer with it; the chart counts what was produced.
            if (!(day == 12 && s == 2))
                EXPECT_EQ(formatNumber(point.value, QStringLiteral("#,0.0000;(#,0.0000);-")), // the column's format
                          screen->grid(0)->footer(QLatin1String(stages[s].kg)));
            const double pieces = tableTotal(QLatin1String(stages[s].pcs), point.day, point.day);
            EXPECT_EQ(point.note, pieces == 0 ? QString() : formatNumber(pieces, "#,0;-#,0") + " Pcs");
        }
    }
    // The figures that make it: the backdated softcone, both reprocessings, drying, the hand-over.
    const struct {
        int series, day;
        double kg;
        QStringList keys;
    } known[] = {{0, 3, 30, {"UJI PERIODE 10"}},
                 {0, 10, 50, {"UJI PERIODE 10"}},
                 {1, 11, 24, {"UJI PERIODE 10"}},
                 {2, 11, 3, {"UJI PERIODE 10"}},
                 {2, 12, 2, {"UJI SISA 10"}},
                 {1, 31, 18, {"UJI PERIODE 10"}},
                 {3, 22, 9, {"UJI PERIODE 10"}},
                 {4, 25, 4, {"UJI PERIODE 10"}},
                 {4, 24, 0, {}}};
    for (const auto &k : known) {
        SCOPED_TRACE(std::to_string(k.series) + " " + std::to_string(k.day));
        EXPECT_NEAR(series.at(k.series).points.at(k.day - 1).value, k.kg, 1e-9);
        EXPECT_EQ(series.at(k.series).points.at(k.day - 1).keys, k.keys);
    }
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

TEST_F(ProductionChartTest, APointSelectsItsYarnsOnEachPageAndOtherPagesHaveNoChart) {
    LapScreen *screen = openReport();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->chartPage());
    screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    click(*screen, "BtnRefresh");
    showTab(*screen, QStringLiteral("Grafik"));
    PeriodChartPage *page = screen->chartPage();
    ASSERT_TRUE(page->hasData());
    QApplication::processEvents();

    // Format 1: the dyeing point of 11 March leads to the yarn's row.
    QTest::mouseClick(page->chartView()->viewport(), Qt::LeftButton, {}, page->pointPosition(1, 10));
    QApplication::processEvents();
    EXPECT_EQ(screen->pages()->currentIndex(), 0);
    EXPECT_EQ(selected(*screen, QStringLiteral("nama_item")), QStringList{QStringLiteral("UJI PERIODE 10")});

    // "BOP Softcone" has none.
    clickTab(screen->innerPageBar(), QStringLiteral("BOP Softcone"));
    showTab(*screen, QStringLiteral("Grafik"));
    EXPECT_FALSE(page->hasData());
    EXPECT_EQ(page->messageLabel()->text(), QStringLiteral("Tampilan ini tidak mempunyai grafik"));

    // Format 2, on dates of its own: the dated list's processes, its points each process's kilograms of the
    // day, and a point leads to the rows of its items.
    showTab(*screen, QStringLiteral("Data"));
    clickTab(screen->pageBar(), QStringLiteral("Format 2"));
    screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    click(*screen, "BtnRefresh");
    Dataset &rows = screen->currentResult();
    ASSERT_TRUE(rows.isOpen());
    showTab(*screen, QStringLiteral("Grafik"));
    ASSERT_TRUE(page->hasData());
    const QVector<PeriodChartSeries> series = page->series();
    const QStringList processes{"SOFTCONE", "CELUP", "CELUP REPROSES", "PENGERINGAN"};
    ASSERT_EQ(series.size(), 4);
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(processes.at(s).toStdString());
        ASSERT_EQ(series.at(s).points.size(), 31);
        for (int day = 1; day <= 31; ++day) {
            double listed = 0;
            for (int row = 0; row < rows.rowCount(); ++row) {
                rows.setCurrentRow(row);
                if (rows.field(QStringLiteral("proses")).asString() == processes.at(s) &&
                    rows.field(QStringLiteral("tgl")).asDate() == QDate(2025, 3, day))
                    listed += rows.field(QStringLiteral("qty1")).asFloat();
            }
            EXPECT_NEAR(series.at(s).points.at(day - 1).value, listed, 1e-9) << day;
        }
    }
    QApplication::processEvents();
    QTest::mouseClick(page->chartView()->viewport(), Qt::LeftButton, {}, page->pointPosition(2, 11));
    QApplication::processEvents();
    EXPECT_EQ(screen->pages()->currentIndex(), 0);
    EXPECT_EQ(selected(*screen, QStringLiteral("item")), QStringList{QStringLiteral("UJI SISA 21")});
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

TEST_F(ProductionChartTest, AnEmptyPeriodSaysSoAfterAFullOne) {
    LapScreen *screen = openReport();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->chartPage());
    screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    click(*screen, "BtnRefresh");
    showTab(*screen, QStringLiteral("Grafik"));
    EXPECT_TRUE(screen->chartPage()->hasData());
    showTab(*screen, QStringLiteral("Data"));
    screen->setPeriod(QDate(2019, 3, 1), QDate(2019, 3, 31));
    click(*screen, "BtnRefresh");
    showTab(*screen, QStringLiteral("Grafik"));
    EXPECT_FALSE(screen->chartPage()->hasData());
    EXPECT_EQ(screen->chartPage()->messageLabel()->text(), PeriodChartPage::NoData);
    showTab(*screen, QStringLiteral("Data"));
    screen->setPeriod(QDate(2025, 3, 10), QDate(2025, 3, 10));
    click(*screen, "BtnRefresh");
    showTab(*screen, QStringLiteral("Grafik"));
    ASSERT_TRUE(screen->chartPage()->hasData());
    EXPECT_NEAR(screen->chartPage()->series().at(0).points.at(0).value, 50, 1e-9);
}
