/*
 * Checks the "Info WIP Jet Dyeing" screen, opened through its dispatch entry, against documents
 * posted once for the suite in its own database. The first test refreshes March 2020, reads each
 * construction's row in the result dataset, then toggles the row filter. The second prints reports
 * A and B to a PDF through a replaced report presenter and reads it back with pdftotext and
 * pdfinfo. The third sets the operator's rights for this menu before the screen opens. All tests
 * share the seeded database, so the third sets the rights again at its end.
 */
#include "jetdyeing_fixture.h"

#include "core/report/reportrenderer.h"
#include "jetdyeing/twip_jetdyeingfrm.h"
#include "widgets/reportpreview.h"

#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

// "Info WIP Jet Dyeing" over documents of March 2020 (nothing else is dated then): the opening from
// February, the movements of the month per construction in pieces or metres, the kilogram rule, closing
// without reprocessing, posted documents only, the row filter, and reports A and B.
class JetWipTest : public JetDyeingTest {
public:
    static void SetUpTestSuite() {
        createJetDatabase("jetdyeing_wip");
        database->exec(
            "insert into orvena_db3.konstruksi_jetdyeing (kd_konstruksi, nama_konstruksi, sub_kelompok, "
            "  satuan, rasio) values ('779', 'KAIN 779', 'UJI SISA 779', 'METER', 1), "
            "  ('780', 'KAIN 780', 'UJI SATU 780', 'METER', 1);");
        // The March documents share one timestamp; only the 811 result and the 812 output fall on
        // later days of the month.
        const std::string march = "timestamp '2020-03-10 09:00'";
        postJet("810", "timestamp '2020-02-10 09:00'", "778", "ORD-W0", "null", 5);
        postJet("810", march, "777", "ORD-W1", "null", 100); // 100 m x 0.5 = 50 kg
        postJet("810", march, "230", "ORD-W2", "null", 212); // 212 / 2.12 / 20 x 6 = 30 kg
        postJet("810", march, "778", "ORD-W3", "null", 40);  // 40 / 20 x 6 = 12 kg
        // Code 813 with status "PROSES ULANG" is reprocessing: it appears in the month's columns
        // but not in the closing.
        postJet("813", march, "778", "ORD-W3", "null", 3, "PROSES ULANG");
        postJet("811", "timestamp '2020-03-15 09:00'", "777", "ORD-W1", "'A01'", 30, "HASIL");
        postJet("812", "timestamp '2020-03-20 09:00'", "777", "ORD-W1", "'A01'", 30);
        // These two metre rows with ratio 1 serve the filter test. The name of 779's group is what
        // the printed reports must not contain once the filter is on.
        postJet("810", march, "779", "ORD-W4", "null", 0.4);
        postJet("810", march, "780", "ORD-W5", "null", 1);
        postJet("810", march, "777", "ORD-W6", "null", 500, "UJI", false);          // not posted
        postJet("810", "timestamp '2020-04-01 00:00'", "777", "ORD-W7", "null", 9); // after the period
    }

protected:
    // The row of a construction, or nothing when it is not listed.
    static bool row(TWIP_JetDyeingFrm &screen, const char *construction) {
        // A successful locate leaves the dataset on that row, and the field reads that follow
        // depend on it.
        return screen.currentResult().locate("kd_konstruksi", construction);
    }
};

TEST_F(JetWipTest, TheMonthShowsEachConstructionInItsUnitAndInKilograms) {
    TWIP_JetDyeingFrm *screen = openWip();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "INFO WIP JET DYEING");
    EXPECT_EQ(screen->headerText(), "Info WIP Jet Dyeing");
    EXPECT_TRUE(screen->perPieceAndMetre()->isChecked());
    screen->setPeriod(QDate(2020, 3, 1), QDate(2020, 3, 31));
    QTest::mouseClick(screen->button("BtnRefresh"), Qt::LeftButton);
    ASSERT_TRUE(screen->currentResult().isOpen()) << prompt.texts().join(" | ").toStdString();

    struct Case {
        const char *construction;
        const char *field;
        double value;
    };
    // In these cases odd qty fields hold pieces (778) and even ones metres (777, 779, 780), and kg
    // fields convert by the construction's ratio. For 777, the 30 m out gives 30 × 0.5 = 15 kg.
    // For 778, the closing of 5 + 40 = 45 pieces gives 45 / 20 × 6 = 13.5 kg, and the 3
    // reprocessed give 0.9 kg. 777 closes at 100 − 30 = 70 m, because the 30 m dyed on the 15th
    // leave the stock alone.
    const QVector<Case> cases = {
        {"777", "qty2", 100},      {"777", "kg1", 50},        {"777", "qty6", 30},  {"777", "kg3", 15},
        {"777", "qty_akhir2", 70}, {"777", "kg_akhir", 35},   {"230", "kg1", 30},   {"778", "qty_awl", 5},
        {"778", "qty1", 40},       {"778", "kg1", 12},        {"778", "qty3", 3},   {"778", "kg2", 0.9},
        {"778", "qty_akhir", 45},  {"778", "kg_akhir", 13.5}, {"779", "qty2", 0.4}, {"780", "qty2", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.construction) + " " + c.field);
        ASSERT_TRUE(row(*screen, c.construction));
        EXPECT_NEAR(screen->currentResult().field(c.field).asFloat(), c.value, 1e-9);
    }
    // Reprocessing and the pieces' metres stay out of the closing; the unposted 500 m and April do not count.
    ASSERT_TRUE(row(*screen, "778"));
    EXPECT_DOUBLE_EQ(screen->currentResult().field("qty_akhir2").asFloat(), 0);

    // The filter hides the row whose only figure is 0.4 m and keeps the one with 1 m.
    QTest::mouseClick(screen->filterBox(), Qt::LeftButton);
    // The row checks follow the click with no refresh, so toggling the filter takes effect on the
    // result at once.
    ASSERT_TRUE(screen->filterBox()->isChecked());
    EXPECT_FALSE(row(*screen, "779"));
    EXPECT_TRUE(row(*screen, "780"));
    EXPECT_TRUE(row(*screen, "777"));
}

TEST_F(JetWipTest, ReportsAAndBPrintTheRowsOnShowOnFolio) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath("wip.pdf");
    // The presenter writes every report to the one PDF path instead of showing it. The previous
    // presenter it returns is put back at the end.
    const report::ReportPresenter previous =
        report::setReportPresenter([&](const report::Report &report, const report::ReportData &data,
                                       report::Destination) { report::writePdf(report, data, pdf); });
    TWIP_JetDyeingFrm *screen = openWip();
    ASSERT_TRUE(screen);
    screen->setPeriod(QDate(2020, 3, 1), QDate(2020, 3, 31));
    QTest::mouseClick(screen->button("BtnRefresh"), Qt::LeftButton);
    // The filter stays on for both formats, so 779's 0.4 kg is left out of the kilogram total.
    // Received is 50 + 30 + 12 + 1 = 93.00, and the closing is 1.50 + 93.00 − 15.00 = 79.50, with
    // the 0.90 of reprocessing not subtracted.
    QTest::mouseClick(screen->filterBox(), Qt::LeftButton);
    // Runs an external tool with a 30 s limit and folds each run of spaces and tabs into one, so
    // the expected lines match whatever spacing the layout gives.
    const auto printed = [&pdf](const QStringList &arguments) {
        QProcess process;
        process.start(arguments.first(), arguments.mid(1));
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput()).replace(QRegularExpression("[ \\t]+"), " ");
    };
    struct Case {
        QRadioButton *format;
        QStringList expected;
        const char *pageSize;
    };
    const QVector<Case> cases = {
        {screen->perPieceAndMetre(),
         {"LAPORAN WIP JET DYEING", "Periode : 01 Mar 2020 s/d 31 Mar 2020",
          "STOK AWAL MASUK RE PROSES KELUAR", "KOREKSI (IN) KOREKSI (OUT) STOK AKHIR", "UJI POLOS 777",
          "TOTAL", "Mengetahui", "Administrasi", "Sub Dept Head Dyeing", "Adm Dyeing", "31 Maret 2020"},
         "936 x 612"},
        {screen->perKilogram(),
         {"LAPORAN WIP JET DYEING PER KILO GRAM", "STOK AWAL MASUK RE PROSES KELUAR", "Masuk Keluar",
          "777 UJI POLOS 777 - 50.00 - 15.00 - - 35.00", "TOTAL 1.50 93.00 0.90 15.00 - - 79.50"},
         "612 x 936"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format->text().toStdString());
        // The format chosen before printing decides which report the print button produces, and
        // each print overwrites the same file.
        QTest::mouseClick(c.format, Qt::LeftButton);
        QTest::mouseClick(screen->button("BtnPrint"), Qt::LeftButton);
        const QString text = printed({"pdftotext", "-layout", pdf, "-"});
        for (const QString &e : c.expected)
            EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains("UJI SISA 779")) << "the filtered row is not printed";
        // pdfinfo gives the page size as width x height, so report A is expected in landscape and
        // report B in portrait.
        EXPECT_TRUE(printed({"pdfinfo", pdf}).contains(QLatin1String(c.pageSize)))
            << printed({"pdfinfo", pdf}).toStdString();
    }
    report::setReportPresenter(previous);
}

// "&Export" is offered on this screen whatever the user's export right; "Design" follows the design right.
TEST_F(JetWipTest, ExportShowsWithoutTheExportRight) {
    // The session reads its rights once: set before the first opening.
    database->exec("update orvena_db3.vuser_menu u set hak_export = '0', hak_design = '1' "
                   "from orvena_db3.menu_tipe_detail m where m.imenu = u.imenu and u.vuser = 'operator' "
                   "and m.nama_component = 'WIPJetDyeing1'");
    TWIP_JetDyeingFrm *screen = openWip();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(session->exportRight);
    // The export button is visible although exportRight is false, while the design button follows
    // hak_design.
    EXPECT_TRUE(screen->button("BtnExport")->isVisibleTo(screen));
    EXPECT_TRUE(screen->button("BtnDesign")->isVisibleTo(screen));
    // Sets export on and design off for the operator on this menu, since the suite's other tests
    // read the same database.
    database->exec("update orvena_db3.vuser_menu u set hak_export = '1', hak_design = '0' "
                   "from orvena_db3.menu_tipe_detail m where m.imenu = u.imenu and u.vuser = 'operator' "
                   "and m.nama_component = 'WIPJetDyeing1'");
}
