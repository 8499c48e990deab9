/*
 * Tests the "Grafik" page of the period screens against the same screens' tables over one shared
 * test database. Each test opens a screen through the fixture's openEntry, sets a period and
 * refreshes, switches to the chart with showTab, then reads the page's series and points or drives
 * its view with mouse events. Series are compared with the column totals the "Data" page shows
 * when refreshed for each day. Printing and saving are caught by swapping the report presenter and
 * the save chooser for lambdas, and the fixture restores each hook after its click. The resulting
 * PDF is read back through the command-line tools pdfinfo, pdftotext and pdfimages.
 */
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

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QToolTip>
#include <QValueAxis>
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
    // Runs once for the suite, so every test reads the same data; the warehouse figures checked
    // below (100 on 1 March, 130 on 31 March) come from addWarehouseMovements.
    static void SetUpTestSuite() {
        createDatabase("reports_chart");
        addWarehouseMovements();
    }

protected:


    // Gives the PDF's page count; it yields 0 when pdfinfo cannot run, prints no "Pages:" line or
    // takes longer than 30 seconds, so callers fail an assertion instead of reading a missing
    // page.
    static int pdfPages(const QString &path) {
        QProcess process;
        process.start(QStringLiteral("pdfinfo"), {path});
        process.waitForFinished(30000);
        // Takes the digits after "Pages:" and any whitespace from pdfinfo's standard output.
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                                  .match(QString::fromUtf8(process.readAllStandardOutput()));
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

    // The words of a PDF page with the height of each, in points, as pdftotext -bbox reads them.
    static QVector<std::pair<QString, double>> pdfWords(const QString &path, int page) {
        // The -f and -l options limit pdftotext to the single page asked for, and "-" sends the
        // XHTML to standard output rather than to a file.
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                    QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
        process.waitForFinished(60000);
        const QString xhtml = QString::fromUtf8(process.readAllStandardOutput());
        // Groups 1 to 4 hold xMin, yMin, xMax and yMax, and group 5 holds the word's text. The
        // expression is static, so it is compiled only once.
        static const QRegularExpression word(QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        QVector<std::pair<QString, double>> words;
        for (auto it = word.globalMatch(xhtml); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // A word's height is yMax minus yMin, both in PDF points; for example, yMin 100.0 and
            // yMax 108.5 give 8.5. The text is kept exactly as pdftotext escaped it.
            words.append({m.captured(5), m.captured(4).toDouble() - m.captured(2).toDouble()});
        }
        return words;
    }

    // Opens the softcone screen with its own type and sets the period to March 2025; when
    // openEntry fails it returns nullptr, and every caller asserts on that.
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
    // Both views (0 and 1) of each of the three stage screens, with each screen's own closing
    // columns for kilograms and pieces.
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
        // Every later step uses the chart page, so a screen without one stops this test.
        ASSERT_TRUE(screen->chartPage());
        // Every row counts, small ones too.
        if (screen->filterBox()->isChecked())
            QTest::mouseClick(screen->filterBox(), Qt::LeftButton);
        // viewButton can return null for a view the screen lacks; the click is skipped then.
        if (screen->viewButton(c.view))
            QTest::mouseClick(screen->viewButton(c.view), Qt::LeftButton);
        screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
        click(*screen, "BtnRefresh");
        showTab(*screen, QStringLiteral("Grafik"));
        ASSERT_EQ(screen->pages()->currentWidget(), screen->chartPage());
        ASSERT_TRUE(screen->chartPage()->hasData());
        // The series are copied once after the full-month refresh. The day-by-day refreshes below
        // change only the table, and each day is checked against this copy.
        const QVector<PeriodChartSeries> series = screen->chartPage()->series();
        // Kilograms are series 0 and pieces are series 1, with one point per day of March.
        ASSERT_EQ(series.size(), 2);
        ASSERT_EQ(series.at(0).points.size(), 31);
        showTab(*screen, QStringLiteral("Data"));
        bool moved = false;
        for (int day = 1; day <= 31; ++day) {
            SCOPED_TRACE(day);
            // Only the end date moves, and the start stays 1 March. On day 10, for example, the
            // table shows 1 to 10 March, and its column total must match point index 9.
            typeDate(screen->dtpAkhir(), QDate(2025, 3, day));
            click(*screen, "BtnRefresh");
            const PeriodChartPoint &kg = series.at(0).points.at(day - 1);
            const PeriodChartPoint &pcs = series.at(1).points.at(day - 1);
            EXPECT_EQ(kg.day, QDate(2025, 3, day));
            EXPECT_NEAR(kg.value, columnTotal(screen->currentResult(), QLatin1String(c.kg)), 0.001);
            EXPECT_NEAR(pcs.value, columnTotal(screen->currentResult(), QLatin1String(c.pcs)), 0.001);
            // Becomes true once any day's kilograms differ from 1 March's by more than 0.5.
            moved = moved || std::abs(kg.value - series.at(0).points.first().value) > 0.5;
        }
        // The month moves the stage: the line is not flat.
        EXPECT_TRUE(moved);
        screen->close();
    }
    // No message box may appear during any of the refreshes above.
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
    // 1 January 2024 to 31 March 2025 counts both ends: 366 days of leap year 2024 plus 31 + 28 +
    // 31 days of 2025 gives 456.
    EXPECT_EQ(screen->chartPage()->messageLabel()->text(),
              QStringLiteral("Maaf, grafik hanya untuk periode paling lama 366 hari (01/01/2024 s/d 31/03/2025 = "
                             "456 hari) !"));
    EXPECT_TRUE(screen->chartPage()->messageLabel()->isVisibleTo(screen));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();

    showTab(*screen, QStringLiteral("Data"));
    // 1 April 2024 to 31 March 2025 is 365 days counted inclusively (this span has no 29
    // February), which is within the limit, so 365 points are drawn.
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
    // Before the first refresh, the page shows its prompt instead of a chart.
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
    // Setting the period alone does not redraw anything; the refresh that follows replaces the
    // March chart.
    screen->setPeriod(QDate(2020, 1, 1), QDate(2020, 1, 31));
    click(*screen, "BtnRefresh");
    showTab(*screen, QStringLiteral("Grafik"));
    EXPECT_FALSE(screen->chartPage()->hasData());
    EXPECT_EQ(screen->chartPage()->messageLabel()->text(), QStringLiteral("Tidak ada data pada periode ini"));
    EXPECT_TRUE(screen->chartPage()->messageLabel()->isVisibleTo(screen));
    EXPECT_FALSE(screen->chartPage()->chartView()->isVisibleTo(screen));
    // With nothing drawn, the PNG button is disabled, so no empty picture can be saved.
    EXPECT_FALSE(screen->chartPage()->findChild<QPushButton *>(QStringLiteral("BtnSimpanPNG"))->isEnabled());

    // Refreshed while the chart is on show, it follows at once.
    screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    showTab(*screen, QStringLiteral("Data"));
    click(*screen, "BtnRefresh");
    showTab(*screen, QStringLiteral("Grafik"));
    EXPECT_TRUE(screen->chartPage()->hasData());
    // The last point (31 March) is the month's closing, the same figure the softcone table shows
    // for the full month.
    EXPECT_NEAR(screen->chartPage()->series().at(0).points.last().value, 117 + 0.6, 1e-9);
}

TEST_F(ChartTest, HoveringShowsAPointsFigureAndAClickSelectsItsRows) {
    TInfoRealisasiPOFrm *screen = openSoftcone();
    ASSERT_TRUE(screen);
    // The screen is given a size and shown so that pointPosition maps to real viewport pixels and
    // the synthetic mouse events reach the chart view.
    screen->resize(1200, 700);
    screen->show();
    QTest::mouseClick(screen->viewButton(TInfoRealisasiPOFrm::HasilProses), Qt::LeftButton);
    // Clicking the filter box toggles it from its opening state, so the other yarns' rows stay in
    // the table.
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
    // every figure with its unit, pieces whole
    EXPECT_EQ(page->pointLabel()->text(), QStringLiteral("10 Mar 2025 : 150.60 Kg, 3,000 Pcs"));

    // Clicking the hovered point switches to page 0 and selects exactly one row of the view's
    // grid.
    QTest::mouseClick(page->chartView()->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_EQ(screen->pages()->currentIndex(), 0);
    Dataset &rows = screen->currentResult();
    const QModelIndexList selected =
        screen->grid(TInfoRealisasiPOFrm::HasilProses)->view()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    rows.setCurrentRow(selected.first().row());
    EXPECT_EQ(rows.field(QStringLiteral("kd_item")).asString(), QStringLiteral("10.14698"));
    // The table holds other rows as well, so the single selection picks out the test yarn rather
    // than the only row there is.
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
    // setReportPresenter returns the presenter in place. The replacement writes the report to a
    // PDF in the temporary folder, and the previous presenter is restored as soon as the print
    // click returns.
    const auto previous = report::setReportPresenter(
        [&](const report::Report &layout, const report::ReportData &data, report::Destination) {
            report::writePdf(layout, data, pdf);
        });
    click(*screen, "BtnPrintBulanan");
    report::setReportPresenter(previous);
    const int pages = pdfPages(pdf);
    ASSERT_GE(pages, 2);
    // The last page must hold only the chart: its title with the period, and none of the table's
    // item codes or column titles.
    const QString last = pdfText(pdf, pages, pages);
    EXPECT_TRUE(last.contains(QStringLiteral("GRAFIK Stok Akhir Softcone Hasil Proses (01/03/2025 s/d 31/03/2025)")))
        << last.toStdString();
    EXPECT_FALSE(last.contains(QStringLiteral("10.14698")));
    // Pages 1 to pages - 1 are the report itself, and the chart title must not appear among them.
    const QString report = pdfText(pdf, 1, pages - 1);
    EXPECT_TRUE(report.contains(QStringLiteral("10.14698")));
    EXPECT_FALSE(report.contains(QStringLiteral("GRAFIK")));
    // The chart's page carries no column titles of the table before it.
    EXPECT_TRUE(report.contains(QStringLiteral("PEMASUKAN")));
    EXPECT_FALSE(last.contains(QStringLiteral("PEMASUKAN"))) << last.toStdString();
    EXPECT_FALSE(last.contains(QStringLiteral("PENGELUARAN"))) << last.toStdString();
    // Its picture is laid out at the 8 pixels a millimetre (203 per inch) its text was sized for.
    QProcess images;
    // pdfimages -list limited to the last page prints one header row and then one row per image,
    // in the columns named below.
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QStringLiteral("-f"), QString::number(pages),
                                               QStringLiteral("-l"), QString::number(pages), pdf});
    ASSERT_TRUE(images.waitForFinished(60000));
    const QStringList listed = QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'));
    bool found = false;
    for (const QString &line : listed) {
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        if (parts.size() < 14 || parts.at(0) != QString::number(pages) || parts.at(2) != QLatin1String("image"))
            continue;
        found = true;
        // Column 12 is the x-ppi: 8 pixels per millimetre times 25.4 is about 203.2 per inch, with
        // a tolerance of 3.
        EXPECT_NEAR(parts.at(12).toDouble(), 8 * 25.4, 3) << line.toStdString();
    }
    EXPECT_TRUE(found) << listed.join('\n').toStdString();

    // "Simpan &PNG" on the chart page.
    showTab(*screen, QStringLiteral("Grafik"));
    QString proposed;
    // The chooser records the file name the screen proposes and returns a path without an
    // extension; the picture is then found at grafik.png, so the saving code adds the extension.
    const auto chooser = ExportDialogue::setSaveChooser([&](const QString &name, const QString &, const QString &) {
        proposed = name;
        return folder.filePath(QStringLiteral("grafik"));
    });
    QTest::mouseClick(screen->chartPage()->findChild<QPushButton *>(QStringLiteral("BtnSimpanPNG")), Qt::LeftButton);
    ExportDialogue::setSaveChooser(chooser);
    // The proposed name is the screen's header text followed by the period in "dd Mmm yyyy sd dd
    // Mmm yyyy" form.
    EXPECT_EQ(proposed, screen->headerText() + QStringLiteral(" 01 Mar 2025 sd 31 Mar 2025.png"));
    const QImage picture(folder.filePath(QStringLiteral("grafik.png")));
    ASSERT_FALSE(picture.isNull());
    // The saved picture has a fixed size of 1600 by 900, whatever the size of the screen.
    EXPECT_EQ(picture.size(), QSize(1600, 900));
    bool drawn = false;
    // Samples every seventh pixel in both directions, and a single non-white sample counts as
    // drawn.
    for (int y = 0; y < picture.height() && !drawn; y += 7)
        for (int x = 0; x < picture.width() && !drawn; x += 7)
            drawn = picture.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(drawn);
    // The save's success message is the only prompt of the whole test.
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
    // The warehouse chart has one series per yarn group, and the fixture's only group here is
    // GW-COTTON.
    ASSERT_EQ(series.size(), 1);
    EXPECT_EQ(series.at(0).name, QStringLiteral("GW-COTTON"));
    ASSERT_EQ(series.at(0).points.size(), 31);
    showTab(*screen, QStringLiteral("Mutasi Per Konstruksi"));
    // As in the stage test, each day's point must equal the FISIK total of the table refreshed
    // from 1 March up to that day.
    for (int day = 1; day <= 31; ++day) {
        SCOPED_TRACE(day);
        typeDate(screen->dtpAkhir(), QDate(2025, 3, day));
        click(*screen, "BtnRefresh");
        EXPECT_NEAR(series.at(0).points.at(day - 1).value, columnTotal(screen->currentResult(), QStringLiteral("FISIK")), 0.001);
    }
    // 100 in February; 50 in, 20 out, 10 to doubling, 4 back, 6 at the last second of March.
    EXPECT_NEAR(series.at(0).points.first().value, 100, 1e-9);
    // 100 + 50 - 20 - 10 + 4 + 6 = 130 on 31 March.
    EXPECT_NEAR(series.at(0).points.last().value, 130, 1e-9);

    // A point of the group selects the group's rows.
    screen->resize(1200, 700);
    screen->show();
    showTab(*screen, QStringLiteral("Grafik"));
    QApplication::processEvents();
    PeriodChartPage *page = screen->chartPage();
    // Point index 30 is 31 March; clicking it returns to the per-construction page and selects the
    // group's row there.
    QTest::mouseClick(page->chartView()->viewport(), Qt::LeftButton, {}, page->pointPosition(0, 30));
    QApplication::processEvents();
    EXPECT_EQ(screen->pages()->currentIndex(), 0);
    const QModelIndexList selected = screen->grid(0)->view()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    screen->currentResult().setCurrentRow(selected.first().row());
    EXPECT_EQ(screen->currentResult().field(QStringLiteral("kd_item")).asString(), QStringLiteral("30.14698"));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

// Along the bottom each labelled day's tick sits on that day's point, for a month, for one day (its point
// in the middle) and for a period reaching past today (drawn up to today); every line is against a scale
// titled with its unit (kilograms left, pieces right), from nothing up past its highest figure.
TEST_F(ChartTest, DayTicksSitOnTheirPointsAndEachScaleIsTitledWithItsUnit) {
    // Today is read from the local clock, as the chart's own cut-off is; the cases reaching past
    // today depend on it.
    const QDate today = QDate::currentDate();
    struct Case {
        const char *entry, *caption;
        int view;
        QDate start, end;
        QStringList scales; // the title of each line's scale, "L " or "R " for its side
    };
    // The expected scales are kilograms on the left and pieces on the right for the stage screens;
    // the warehouse screen has kilograms only.
    const QStringList kgPcs{"L Kg", "R Pcs"};
    const Case cases[] = {
        {"InfoMutasiHasilZiridaru1", "Info WIP &SoftCones", 1, QDate(2025, 3, 1), QDate(2025, 3, 31), kgPcs},
        {"InfoMutasiHasilZiridaru1", "Info WIP &SoftCones", 1, QDate(2025, 3, 10), QDate(2025, 3, 10), kgPcs},
        {"InfoMutasiHasilZiridaru1", "Info WIP &SoftCones", 1, today.addDays(-3), today.addDays(7), kgPcs},
        {"InfoWIP2", "Info WIP &Celup", 1, QDate(2025, 3, 1), QDate(2025, 3, 31), kgPcs},
        {"InfoMutasiStok1", "Info &Mutasi Stok", 0, QDate(2025, 3, 1), QDate(2025, 3, 31), {"L Kg"}},
        {"InfoMutasiStok1", "Info &Mutasi Stok", 0, QDate(2025, 3, 10), QDate(2025, 3, 10), {"L Kg"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + c.start.toString(Qt::ISODate).toStdString() + " " +
                     c.end.toString(Qt::ISODate).toStdString());
        PeriodInfoScreen *screen = openEntry(c.entry, c.caption);
        ASSERT_TRUE(screen);
        screen->resize(1200, 700);
        screen->show();
        if (screen->viewButton(c.view))
            QTest::mouseClick(screen->viewButton(c.view), Qt::LeftButton);
        screen->setPeriod(c.start, c.end);
        click(*screen, "BtnRefresh");
        showTab(*screen, QStringLiteral("Grafik"));
        QApplication::processEvents();
        PeriodChartPage *page = screen->chartPage();
        ASSERT_TRUE(page->hasData()) << page->messageLabel()->text().toStdString();
        const QVector<PeriodChartSeries> series = page->series();
        const QVector<PeriodChartPoint> &points = series.at(0).points;
        // Points stop at today. For today - 3 to today + 7, last is today and there are 4 points;
        // for March 2025 there are 30 + 1 = 31.
        const QDate last = std::min(c.end, today);
        ASSERT_EQ(points.size(), c.start.daysTo(last) + 1);
        EXPECT_EQ(points.last().day, last);
        QChart *chart = page->chartView()->chart();
        const QList<QAbstractAxis *> along = chart->axes(Qt::Horizontal);
        ASSERT_EQ(along.size(), 1);
        auto *days = qobject_cast<QCategoryAxis *>(along.first());
        ASSERT_TRUE(days) << "the days' axis has no ticks of its own";
        EXPECT_EQ(days->titleText(), QStringLiteral("Tanggal"));
        const QStringList labels = days->categoriesLabels();
        ASSERT_FALSE(labels.isEmpty());
        // At most 13 days are labelled, so a long period gets a thinned set of ticks.
        EXPECT_LE(labels.size(), 13);
        auto *drawn = chart->series().first();
        for (const QString &label : labels) {
            // A category's end value is the x position of its tick. It must be a whole number that
            // indexes a point, and the label must read that point's day as dd/MM.
            const double at = days->endValue(label);
            const int index = int(std::lround(at));
            ASSERT_NEAR(at, index, 1e-9) << label.toStdString();
            ASSERT_GE(index, 0);
            ASSERT_LT(index, points.size());
            EXPECT_EQ(label, points.at(index).day.toString(QStringLiteral("dd/MM")));
            // Maps the tick's x position into chart coordinates through the first series, then
            // into the scene and the view, and compares the result with the point's pixel to
            // within one pixel.
            const double tick = chart->mapToPosition(QPointF(at, 0), drawn).x();
            EXPECT_NEAR(page->chartView()->mapFromScene(chart->mapToScene(QPointF(tick, 0))).x(),
                        page->pointPosition(0, index).x(), 1.0)
                << label.toStdString();
        }
        // With one day, the chart has a single tick and the single point sits at the centre of the
        // plot area, to within two pixels.
        if (points.size() == 1) {
            // one day: one tick, its point in the middle of the plot
            EXPECT_EQ(labels.size(), 1);
            const QPointF middle = chart->mapToScene(chart->plotArea().center());
            EXPECT_NEAR(page->pointPosition(0, 0).x(), page->chartView()->mapFromScene(middle).x(), 2.0);
        }
        QStringList scales;
        for (int s = 0; s < series.size(); ++s) {
            // Each series must be attached to exactly one vertical value axis.
            const QList<QAbstractAxis *> attached = chart->axes(Qt::Vertical, chart->series().at(s));
            ASSERT_EQ(attached.size(), 1);
            auto *scale = qobject_cast<QValueAxis *>(attached.first());
            ASSERT_TRUE(scale);
            // The side is read from the axis alignment. The list gets one entry per distinct side
            // and title, so series that share a scale are listed once.
            const QString side = scale->alignment() == Qt::AlignLeft ? QStringLiteral("L ") : QStringLiteral("R ");
            if (!scales.contains(side + scale->titleText()))
                scales << side + scale->titleText();
            // Every scale starts at zero or below and spans every point of its series.
            EXPECT_LE(scale->min(), 0);
            for (const PeriodChartPoint &point : series.at(s).points) {
                EXPECT_GE(scale->max(), point.value);
                EXPECT_LE(scale->min(), point.value);
            }
        }
        EXPECT_EQ(scales, c.scales);
        screen->close();
    }
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

// A period that starts after today has nothing drawn yet, and says so.
TEST_F(ChartTest, APeriodAfterTodaySaysItHasNotBegun) {
    TInfoRealisasiPOFrm *screen = openSoftcone();
    ASSERT_TRUE(screen);
    QTest::mouseClick(screen->viewButton(TInfoRealisasiPOFrm::HasilProses), Qt::LeftButton);
    // A period starting tomorrow has no day up to today, so the page shows NotYet instead of a
    // chart.
    screen->setPeriod(QDate::currentDate().addDays(1), QDate::currentDate().addDays(10));
    click(*screen, "BtnRefresh");
    showTab(*screen, QStringLiteral("Grafik"));
    EXPECT_FALSE(screen->chartPage()->hasData());
    EXPECT_EQ(screen->chartPage()->messageLabel()->text(), PeriodChartPage::NotYet);
    EXPECT_TRUE(screen->chartPage()->messageLabel()->isVisibleTo(screen));
}

// A click on a day nothing moved on says so under the chart, takes the old tip away and stays on the chart.
TEST_F(ChartTest, AClickOnADayWithoutMovementSaysSoAndClearsTheTip) {
    // A shown and sized screen is needed here too, so the mouse positions land on the plotted
    // points.
    TInfoRealisasiPOFrm *screen = openSoftcone();
    ASSERT_TRUE(screen);
    screen->resize(1200, 700);
    screen->show();
    QTest::mouseClick(screen->viewButton(TInfoRealisasiPOFrm::HasilProses), Qt::LeftButton);
    click(*screen, "BtnRefresh");
    showTab(*screen, QStringLiteral("Grafik"));
    PeriodChartPage *page = screen->chartPage();
    ASSERT_TRUE(page->hasData());
    QApplication::processEvents();
    const int chartIndex = screen->pages()->currentIndex();
    const QVector<PeriodChartPoint> &points = page->series().at(0).points;
    int quiet = -1;
    for (int i = 0; i < points.size() && quiet < 0; ++i)
        if (points.at(i).keys.isEmpty() && i != 9)
            quiet = i;
    ASSERT_GE(quiet, 0);
    // 10 March moved: its tip is up
    QTest::mouseMove(page->chartView()->viewport(), QPoint(2, 2));
    QApplication::processEvents();
    QTest::mouseMove(page->chartView()->viewport(), page->pointPosition(0, 9));
    QApplication::processEvents();
    ASSERT_TRUE(page->pointLabel()->text().startsWith(QStringLiteral("10 Mar 2025 : ")));
    const QPoint at = page->pointPosition(0, quiet);
    QTest::mouseMove(page->chartView()->viewport(), at);
    QApplication::processEvents();
    QTest::mouseClick(page->chartView()->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    // The click on a quiet day leaves the chart's tab in front, where a day with movement would
    // switch to the table.
    EXPECT_EQ(screen->pages()->currentIndex(), chartIndex);
    EXPECT_EQ(page->pointLabel()->text(),
              formatDate(points.at(quiet).day, QStringLiteral("dd mmm yyyy")) + QStringLiteral(" : ") +
                  PeriodChartPage::NoMovement);
    // The tooltip from the earlier hover must be gone.
    EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

// Drawn for print, the chart's title, axes' labels and titles and legend are text of at least 8 points; the
// print lays the chart's picture out at the resolution its text was sized for (8 pixels a millimetre).
TEST_F(ChartTest, ThePrintedChartsTextIsAtLeastEightPoints) {
    TInfoRealisasiPOFrm *screen = openSoftcone();
    ASSERT_TRUE(screen);
    QTest::mouseClick(screen->viewButton(TInfoRealisasiPOFrm::HasilProses), Qt::LeftButton);
    click(*screen, "BtnRefresh");
    showTab(*screen, QStringLiteral("Grafik"));
    PeriodChartPage *page = screen->chartPage();
    ASSERT_TRUE(page->hasData());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The room a chart gets on an A4 page, portrait and landscape.
    for (const QSizeF &mm : {QSizeF(190, 240), QSizeF(277, 160)}) {
        SCOPED_TRACE(std::to_string(int(mm.width())) + " mm");
        const QString pdf = folder.filePath(QStringLiteral("grafik-%1.pdf").arg(int(mm.width())));
        {
            // The writer and painter live only inside this block. Their destruction finishes the
            // PDF before pdftotext reads it.
            QPdfWriter writer(pdf);
            writer.setResolution(1200);
            // The page is the room plus 10 mm margins on each side, so the paintable area is
            // exactly the room asked for.
            writer.setPageSize(QPageSize(QSizeF(mm.width() + 20, mm.height() + 20), QPageSize::Millimeter));
            writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
            QPainter painter(&writer);
            // The target rectangle is in device pixels at 1200 per inch. For example, 190 mm /
            // 25.4 × 1200 ≈ 8976 pixels wide.
            page->render(painter, QRectF(0, 0, mm.width() / 25.4 * 1200, mm.height() / 25.4 * 1200));
        }
        const auto words = pdfWords(pdf, 1);
        QStringList texts;
        for (const auto &[text, height] : words) {
            texts << text;
            // Each word's height, in points, must reach 8, whether it is a title, an axis label or
            // a legend entry.
            EXPECT_GE(height, 8.0) << text.toStdString();
        }
        for (const char *expected : {"Kg", "Pcs", "Tanggal", "01/03", "31/03", "Stok"})
            EXPECT_TRUE(texts.contains(QLatin1String(expected))) << expected << ": " << texts.join(' ').toStdString();
    }
}
