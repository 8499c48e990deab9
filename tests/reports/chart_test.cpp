#include "period_fixture.h"
#include "support/pdfcapture.h"
#include "support/periodscreens.h"

#include "core/report/reportrenderer.h"
#include "reports/periodinfochart.h"
#include "reports/tinfomutasigwfrm.h"
#include "reports/tinforealisasipofrm.h"
#include "reports/tinfowipcelupfrm.h"
#include "widgets/exportdialogue.h"
#include "widgets/reportpreview.h"

#include <QChartView>
#include <QComboBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

// The page "Grafik" of the period screens over the fixture's March 2025: each day's point is the closing
// the screen shows when refreshed up to that day, a point leads to its rows, an empty period says so, and
// the chart prints after the report and saves as a picture.
class ChartTest : public PeriodTest {
public:
    static void SetUpTestSuite() {
        createDatabase("reports_chart");
        addWarehouseMovements();
    }

protected:


    static int pdfPages(const QString &path) {
        QProcess process;
        process.start(QStringLiteral("pdfinfo"), {path});
        process.waitForFinished(30000);
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                                  .match(QString::fromUtf8(process.readAllStandardOutput()));
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

    TInfoRealisasiPOFrm *openSoftcone() {
        auto *screen = openEntry<TInfoRealisasiPOFrm>("InfoMutasiHasilZiridaru1", "Info WIP &SoftCones");
        if (screen)
            screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
        return screen;
    }
};

TEST_F(ChartTest, EveryDaysPointIsTheClosingTheScreenShowsForThatDay) {
    struct Case {
        const char *entry;
        const char *caption;
        int view;
        const char *kg;
        const char *pcs;
    };
    const QVector<Case> cases = {
        {"InfoMutasiHasilZiridaru1", "Info WIP &SoftCones", 0, "AKHIR", "AKHIR2"},
        {"InfoMutasiHasilZiridaru1", "Info WIP &SoftCones", 1, "AKHIR", "AKHIR2"},
        {"InfoWIP2", "Info WIP &Celup", 0, "AKHIR1", "AKHIR2"},
        {"InfoWIP2", "Info WIP &Celup", 1, "AKHIR1", "AKHIR2"},
        {"InfoMutasiHasilProduksi2", "Info WIP &Pengeringan", 0, "AKHIR_KG", "AKHIR_PCS"},
        {"InfoMutasiHasilProduksi2", "Info WIP &Pengeringan", 1, "AKHIR_KG", "AKHIR_PCS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " view " + std::to_string(c.view));
        PeriodInfoScreen *screen = openEntry(c.entry, c.caption);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->chartPage());
        // Every row counts, small ones too.
        if (screen->filterBox()->isChecked())
            QTest::mouseClick(screen->filterBox(), Qt::LeftButton);
        if (screen->viewButton(c.view))
            QTest::mouseClick(screen->viewButton(c.view), Qt::LeftButton);
        screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
        click(*screen, "BtnRefresh");
        showTab(*screen, QStringLiteral("Grafik"));
        ASSERT_EQ(screen->pages()->currentWidget(), screen->chartPage());
        ASSERT_TRUE(screen->chartPage()->hasData());
        const QVector<PeriodChartSeries> series = screen->chartPage()->series();
        ASSERT_EQ(series.size(), 2);
        ASSERT_EQ(series.at(0).points.size(), 31);
        showTab(*screen, QStringLiteral("Data"));
        bool moved = false;
        for (int day = 1; day <= 31; ++day) {
            SCOPED_TRACE(day);
            typeDate(screen->dtpAkhir(), QDate(2025, 3, day));
            click(*screen, "BtnRefresh");
            const PeriodChartPoint &kg = series.at(0).points.at(day - 1);
            const PeriodChartPoint &pcs = series.at(1).points.at(day - 1);
            EXPECT_EQ(kg.day, QDate(2025, 3, day));
            EXPECT_NEAR(kg.value, columnTotal(screen->currentResult(), QLatin1String(c.kg)), 0.001);
            EXPECT_NEAR(pcs.value, columnTotal(screen->currentResult(), QLatin1String(c.pcs)), 0.001);
            moved = moved || std::abs(kg.value - series.at(0).points.first().value) > 0.5;
        }
        // The month moves the stage: the line is not flat.
        EXPECT_TRUE(moved);
        screen->close();
    }
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

// A chart covers at most 366 days: a longer period is filled and listed as before, and the chart page says
// the limit and the period's length instead of drawing, without a message box; a year is drawn.
TEST_F(ChartTest, APeriodLongerThanAYearIsSaidOnTheChartPage) {
    TInfoRealisasiPOFrm *screen = openSoftcone();
    ASSERT_TRUE(screen);
    QTest::mouseClick(screen->viewButton(TInfoRealisasiPOFrm::HasilProses), Qt::LeftButton);
    typeDate(screen->dtpAwal(), QDate(2024, 1, 1));
    typeDate(screen->dtpAkhir(), QDate(2025, 3, 31));
    click(*screen, "BtnRefresh");
    EXPECT_GT(screen->currentResult().rowCount(), 0);
    showTab(*screen, QStringLiteral("Grafik"));
    EXPECT_FALSE(screen->chartPage()->hasData());
    EXPECT_EQ(screen->chartPage()->messageLabel()->text(),
              QStringLiteral("Maaf, grafik hanya untuk periode paling lama 366 hari (01/01/2024 s/d 31/03/2025 = "
                             "456 hari) !"));
    EXPECT_TRUE(screen->chartPage()->messageLabel()->isVisibleTo(screen));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();

    showTab(*screen, QStringLiteral("Data"));
    typeDate(screen->dtpAwal(), QDate(2024, 4, 1));
    typeDate(screen->dtpAkhir(), QDate(2025, 3, 31));
    click(*screen, "BtnRefresh");
    showTab(*screen, QStringLiteral("Grafik"));
    ASSERT_TRUE(screen->chartPage()->hasData()) << screen->chartPage()->messageLabel()->text().toStdString();
    EXPECT_EQ(screen->chartPage()->series().at(0).points.size(), 365);
}

TEST_F(ChartTest, AnEmptyPeriodSaysSoAfterAFullOne) {
    TInfoRealisasiPOFrm *screen = openSoftcone();
    ASSERT_TRUE(screen);
    QTest::mouseClick(screen->viewButton(TInfoRealisasiPOFrm::HasilProses), Qt::LeftButton);
    showTab(*screen, QStringLiteral("Grafik"));
    // Not refreshed yet.
    EXPECT_EQ(screen->chartPage()->messageLabel()->text(), QStringLiteral("Tekan Refresh untuk menampilkan grafik"));
    showTab(*screen, QStringLiteral("Data"));
    click(*screen, "BtnRefresh");
    showTab(*screen, QStringLiteral("Grafik"));
    EXPECT_TRUE(screen->chartPage()->hasData());
    EXPECT_TRUE(screen->chartPage()->chartView()->isVisibleTo(screen));

    // A period before the yarn's first movement: nothing to draw, and the previous chart is gone.
    showTab(*screen, QStringLiteral("Data"));
    screen->setPeriod(QDate(2020, 1, 1), QDate(2020, 1, 31));
    click(*screen, "BtnRefresh");
    showTab(*screen, QStringLiteral("Grafik"));
    EXPECT_FALSE(screen->chartPage()->hasData());
    EXPECT_EQ(screen->chartPage()->messageLabel()->text(), QStringLiteral("Tidak ada data pada periode ini"));
    EXPECT_TRUE(screen->chartPage()->messageLabel()->isVisibleTo(screen));
    EXPECT_FALSE(screen->chartPage()->chartView()->isVisibleTo(screen));
    EXPECT_FALSE(screen->chartPage()->findChild<QPushButton *>(QStringLiteral("BtnSimpanPNG"))->isEnabled());

    // Refreshed while the chart is on show, it follows at once.
    screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    showTab(*screen, QStringLiteral("Data"));
    click(*screen, "BtnRefresh");
    showTab(*screen, QStringLiteral("Grafik"));
    EXPECT_TRUE(screen->chartPage()->hasData());
    EXPECT_NEAR(screen->chartPage()->series().at(0).points.last().value, 117 + 0.6, 1e-9);
}

TEST_F(ChartTest, HoveringShowsAPointsFigureAndAClickSelectsItsRows) {
    TInfoRealisasiPOFrm *screen = openSoftcone();
    ASSERT_TRUE(screen);
    screen->resize(1200, 700);
    screen->show();
    QTest::mouseClick(screen->viewButton(TInfoRealisasiPOFrm::HasilProses), Qt::LeftButton);
    QTest::mouseClick(screen->filterBox(), Qt::LeftButton); // every row, the other yarns too
    click(*screen, "BtnRefresh");
    showTab(*screen, QStringLiteral("Grafik"));
    PeriodChartPage *page = screen->chartPage();
    ASSERT_TRUE(page->hasData());
    QApplication::processEvents();

    // 10 March: the wound 50 kg of the test yarn.
    const int index = 9;
    const QPoint at = page->pointPosition(0, index);
    QTest::mouseMove(page->chartView()->viewport(), at);
    QApplication::processEvents();
    EXPECT_EQ(page->pointLabel()->text(), QStringLiteral("10 Mar 2025 : 150.60 Kg, 3,000.00 Pcs"));

    QTest::mouseClick(page->chartView()->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_EQ(screen->pages()->currentIndex(), 0);
    Dataset &rows = screen->currentResult();
    const QModelIndexList selected =
        screen->grid(TInfoRealisasiPOFrm::HasilProses)->view()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    rows.setCurrentRow(selected.first().row());
    EXPECT_EQ(rows.field(QStringLiteral("kd_item")).asString(), QStringLiteral("10.14698"));
    EXPECT_GT(rows.rowCount(), 1);
}

TEST_F(ChartTest, TheChartPrintsOnAPageAfterTheReportAndSavesAsAPicture) {
    TInfoRealisasiPOFrm *screen = openSoftcone();
    ASSERT_TRUE(screen);
    QTest::mouseClick(screen->viewButton(TInfoRealisasiPOFrm::HasilProses), Qt::LeftButton);
    click(*screen, "BtnRefresh");

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("bulanan.pdf"));
    const auto previous = report::setReportPresenter(
        [&](const report::Report &layout, const report::ReportData &data, report::Destination) {
            report::writePdf(layout, data, pdf);
        });
    click(*screen, "BtnPrintBulanan");
    report::setReportPresenter(previous);
    const int pages = pdfPages(pdf);
    ASSERT_GE(pages, 2);
    const QString last = pdfText(pdf, pages, pages);
    EXPECT_TRUE(last.contains(QStringLiteral("GRAFIK Stok Akhir Softcone Hasil Proses (01/03/2025 s/d 31/03/2025)")))
        << last.toStdString();
    EXPECT_FALSE(last.contains(QStringLiteral("10.14698")));
    const QString report = pdfText(pdf, 1, pages - 1);
    EXPECT_TRUE(report.contains(QStringLiteral("10.14698")));
    EXPECT_FALSE(report.contains(QStringLiteral("GRAFIK")));

    // "Simpan &PNG" on the chart page.
    showTab(*screen, QStringLiteral("Grafik"));
    QString proposed;
    const auto chooser = ExportDialogue::setSaveChooser([&](const QString &name, const QString &, const QString &) {
        proposed = name;
        return folder.filePath(QStringLiteral("grafik"));
    });
    QTest::mouseClick(screen->chartPage()->findChild<QPushButton *>(QStringLiteral("BtnSimpanPNG")), Qt::LeftButton);
    ExportDialogue::setSaveChooser(chooser);
    EXPECT_EQ(proposed, screen->headerText() + QStringLiteral(" 01 Mar 2025 sd 31 Mar 2025.png"));
    const QImage picture(folder.filePath(QStringLiteral("grafik.png")));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(1600, 900));
    bool drawn = false;
    for (int y = 0; y < picture.height() && !drawn; y += 7)
        for (int x = 0; x < picture.width() && !drawn; x += 7)
            drawn = picture.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Simpan Sukses !")});
}

TEST_F(ChartTest, TheWarehouseChartIsThePhysicalStockPerYarnGroupEveryDay) {
    auto *screen = openEntry<TInfoMutasiGWFrm>("InfoMutasiStok1", "Info &Mutasi Stok");
    ASSERT_TRUE(screen);
    screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    click(*screen, "BtnRefresh");
    // The chart comes after the screen's own pages.
    ASSERT_EQ(screen->pages()->count(), 3);
    EXPECT_EQ(screen->pages()->tabText(0), QStringLiteral("Mutasi Per Konstruksi"));
    EXPECT_EQ(screen->pages()->tabText(1), QStringLiteral("Mutasi Per Warna"));
    showTab(*screen, QStringLiteral("Grafik"));
    ASSERT_TRUE(screen->chartPage()->hasData());
    const QVector<PeriodChartSeries> series = screen->chartPage()->series();
    ASSERT_EQ(series.size(), 1);
    EXPECT_EQ(series.at(0).name, QStringLiteral("GW-COTTON"));
    ASSERT_EQ(series.at(0).points.size(), 31);
    showTab(*screen, QStringLiteral("Mutasi Per Konstruksi"));
    for (int day = 1; day <= 31; ++day) {
        SCOPED_TRACE(day);
        typeDate(screen->dtpAkhir(), QDate(2025, 3, day));
        click(*screen, "BtnRefresh");
        EXPECT_NEAR(series.at(0).points.at(day - 1).value, columnTotal(screen->currentResult(), QStringLiteral("FISIK")), 0.001);
    }
    // 100 in February; 50 in, 20 out, 10 to doubling, 4 back, 6 at the last second of March.
    EXPECT_NEAR(series.at(0).points.first().value, 100, 1e-9);
    EXPECT_NEAR(series.at(0).points.last().value, 130, 1e-9);

    // A point of the group selects the group's rows.
    screen->resize(1200, 700);
    screen->show();
    showTab(*screen, QStringLiteral("Grafik"));
    QApplication::processEvents();
    PeriodChartPage *page = screen->chartPage();
    QTest::mouseClick(page->chartView()->viewport(), Qt::LeftButton, {}, page->pointPosition(0, 30));
    QApplication::processEvents();
    EXPECT_EQ(screen->pages()->currentIndex(), 0);
    const QModelIndexList selected = screen->grid(0)->view()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    screen->currentResult().setCurrentRow(selected.first().row());
    EXPECT_EQ(screen->currentResult().field(QStringLiteral("kd_item")).asString(), QStringLiteral("30.14698"));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}
