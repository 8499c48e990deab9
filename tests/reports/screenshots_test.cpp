/*
 * Tests that write PNG pictures of the period screens, the dyeing screen's printed monthly report,
 * a stock card and the production chart, each over the fixture's March 2025 data. `SetUp` reads
 * the target folder from the environment first and skips the whole test when it is empty, so the
 * fixture's own setup runs only when pictures are wanted. Each test opens a screen from the menu,
 * sets the period, refreshes and hands the widget to `save`, which sizes and shows it before
 * grabbing.
 */
#include "period_fixture.h"

#include "core/report/reportrenderer.h"
#include "reports/tinfomutasigwfrm.h"
#include "reports/tinfowipcelupfrm.h"
#include "reports/tkartustokbbfrm.h"
#include "widgets/reportpreview.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QTabWidget>

// The pictures of the period screens in the README, over the fixture's March 2025. Taken only when
// ZOROVERE_SCREENSHOTS names the folder to write (offscreen, QWidget::grab).
class ScreenshotsTest : public PeriodTest {
public:
    static void SetUpTestSuite() {
        createDatabase("reports_screenshots");
        addWarehouseMovements();
    }

protected:
    // The environment check comes before `PeriodTest::SetUp`, so a skipped run never starts the
    // fixture.
    void SetUp() override {
        folder = qEnvironmentVariable("ZOROVERE_SCREENSHOTS");
        if (folder.isEmpty())
            GTEST_SKIP() << "set ZOROVERE_SCREENSHOTS to the folder to write";
        PeriodTest::SetUp();
    }
    void save(QWidget *widget, const char *name) {
        // A fixed 1280 by 640 size keeps every picture the same size whatever the screen's own
        // default.
        widget->resize(1280, 640);
        widget->show();
        // Pending events are processed so that layout and painting have finished before `grab`
        // copies the widget.
        QApplication::processEvents();
        EXPECT_TRUE(widget->grab().save(folder + QLatin1Char('/') + QLatin1String(name)));
    }
    QString folder;
};

TEST_F(ScreenshotsTest, PeriodScreens) {
    auto *dyeing = openEntry<TInfoWIPCelupFrm>("InfoWIP2", "Info WIP &Celup");
    ASSERT_TRUE(dyeing);
    dyeing->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    QTest::mouseClick(dyeing->viewButton(TInfoWIPCelupFrm::HasilProses), Qt::LeftButton);
    dyeing->groupingBox()->setCurrentText(QStringLiteral("PER WARNA"));
    click(*dyeing, "BtnRefresh");
    save(dyeing, "info-wip-celup.png");

    // The printed monthly report of the dyeing screen, at 110 dots per inch.
    std::optional<report::LaidOutReport> laid;
    // The presenter is swapped only while the print button runs and is put back right after, so
    // other tests keep the normal preview.
    const auto previous = report::setReportPresenter(
        [&](const report::Report &layout, const report::ReportData &data, report::Destination) {
            // A landscape A4 page at 110 dpi: 297 / 25.4 * 110 gives 1286 pixels across and 210 /
            // 25.4 * 110 gives 909 down.
            QImage page(int(297 / 25.4 * 110), int(210 / 25.4 * 110), QImage::Format_RGB32);
            // 110 / 0.0254 is about 4330 dots per metre, so layout measured in millimetres lands
            // on the same scale as the pixel size.
            page.setDotsPerMeterX(int(110 / 0.0254));
            page.setDotsPerMeterY(int(110 / 0.0254));
            page.fill(Qt::white);
            laid = report::layOut(layout, data, page);
            QPainter painter(&page);
            report::paintPage(painter, *laid, 0);
            painter.end();
            EXPECT_TRUE(page.save(folder + QStringLiteral("/info-wip-celup-bulanan.png")));
        });
    click(*dyeing, "BtnPrintBulanan");
    report::setReportPresenter(previous);
    // `laid` is set only inside the presenter, so this proves the print button reached it.
    ASSERT_TRUE(laid);

    // The grid's current row is moved to the colour first, before the stock card for that yarn is
    // requested.
    ASSERT_TRUE(dyeing->currentResult().locate(QStringLiteral("warna"), QStringLiteral("MERAH MAROON")));
    TKartuStokBBFrm::Request request;
    request.rightsName = dyeing->headerText();
    request.itemCode = QStringLiteral("21.14698");
    request.stageCode = QStringLiteral("21");
    request.side = QStringLiteral("LOKASI");
    request.start = QDate(2025, 3, 1);
    request.end = QDate(2025, 3, 31);
    TKartuStokBBFrm *card = openKartuStokBB(request);
    ASSERT_TRUE(card);
    screens.append(card);
    save(card, "kartu-stok.png");

    auto *warehouse = openEntry<TInfoMutasiGWFrm>("InfoMutasiStok1", "Info &Mutasi Stok");
    ASSERT_TRUE(warehouse);
    warehouse->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    warehouse->pages()->setCurrentIndex(1);
    TInfoMutasiGWWarnaPage *page = warehouse->colourPage();
    QTest::mouseClick(page->historyBox(), Qt::LeftButton);
    click(*page, "BtnRefresh");
    page->currentResult().locate(QStringLiteral("kd_item"), QStringLiteral("30.14698"));
    // The history is loaded explicitly for the row just located, so the picture shows that item's
    // movements.
    page->loadHistory();
    save(warehouse, "info-mutasi-stok-riwayat.png");
}

TEST_F(ScreenshotsTest, PeriodChart) {
    auto *softcone = openEntry("InfoMutasiHasilZiridaru1", "Info WIP &SoftCones");
    ASSERT_TRUE(softcone);
    softcone->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    QTest::mouseClick(softcone->viewButton(1), Qt::LeftButton);
    click(*softcone, "BtnRefresh");
    softcone->pages()->setCurrentWidget(softcone->chartPage());
    save(softcone, "grafik-stok-softcone.png");
}

TEST_F(ScreenshotsTest, ProductionChart) {
    auto *report = openEntry<PeriodInfoScreen>("LaporanZiridaru1", "Laporan Produksi Dept Dyeing");
    ASSERT_TRUE(report);
    report->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    click(*report, "BtnRefresh");
    ASSERT_TRUE(report->chartPage());
    report->pages()->setCurrentWidget(report->chartPage());
    save(report, "grafik-produksi.png");
}
