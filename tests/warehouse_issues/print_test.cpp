/*
 * Tests the printing of warehouse issue documents by reading back what was printed. SetUp installs
 * a report presenter that catches every print request, records where it was sent and writes the
 * report to one PDF in a temporary folder. pdftotext then reads that PDF back, so the tests check
 * either the laid-out text or the position of each word. Each test fills and posts a document
 * through its screen, then presses the print button. TearDown puts back the presenter that was
 * there before.
 */
#include "issues_fixture.h"

#include "core/formats.h"
#include "core/report/report.h"
#include "core/report/reportrenderer.h"
#include "widgets/reportpreview.h"

#include <QCheckBox>
#include <QDir>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// The printed issue and the partners' delivery note, rendered to PDF and read back; the 681 input page as
// the clerk sees it. With ZOROVERE_DOCS_DIR set, pictures of them are written there.
class IssuePrintTest : public IssuesTest {
public:
    // Runs once for the whole suite, so these two receipts are stock shared by every test below.
    static void SetUpTestSuite() {
        createIssuesDatabase("warehouse_issues_print");
        receive("30.14698", "D04", 200, 80);
        receive("30.14699", "A01", 100, 80);
    }

protected:
    void SetUp() override {
        IssuesTest::SetUp();
        // The lambda captures this, so it must not stay installed after the fixture is gone; the
        // previous presenter is kept for TearDown to restore.
        previousPresenter = report::setReportPresenter(
            [this](const report::Report &report, const report::ReportData &data, report::Destination to) {
                destination = to;
                // Whatever the destination, the report is written to the same PDF, so preview and
                // printer requests can both be read back; pages keeps the page count for the
                // assertions.
                pages = report::writePdf(report, data, pdf());
            });
    }
    void TearDown() override {
        // The presenter is restored before the base TearDown runs.
        report::setReportPresenter(previousPresenter);
        IssuesTest::TearDown();
    }
    // Every print overwrites this one file, so each test reads only its latest print.
    QString pdf() const { return folder.filePath(QStringLiteral("print.pdf")); }
    static QString run(const QString &program, const QStringList &arguments) {
        QProcess process;
        process.start(program, arguments);
        // Waits at most 30 seconds; if the tool is missing or hangs, the output is short or empty
        // and the text checks fail instead of blocking.
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    QString text() const {
        // -layout keeps the columns on one line, and runs of blanks become one space, so an
        // expected row such as "NO ITEM WARNA BATCH ..." matches whatever padding the layout used.
        return run("pdftotext", {"-layout", pdf(), "-"}).replace(QRegularExpression("[ \\t]+"), " ");
    }
    void keepPicture(const QString &name) const {
        // Pictures are made only when the variable is set: page 1 at 110 dpi, and -singlefile
        // makes the file name plus ".png", with no page suffix.
        const QString target = qEnvironmentVariable("ZOROVERE_DOCS_DIR");
        if (!target.isEmpty())
            run("pdftoppm", {"-png", "-r", "110", "-f", "1", "-l", "1", "-singlefile", pdf(),
                             QDir(target).filePath(name)});
    }

    QTemporaryDir folder;
    report::ReportPresenter previousPresenter;
    int pages = 0;
    // Kept empty until a print request reaches the presenter, so a press that never printed can be
    // told apart from either destination.
    std::optional<report::Destination> destination;
};

TEST_F(IssuePrintTest, DeliveryNoteToThePartner) {
    TValidasiKeluarKeMitraFrm *screen = openPartner();
    ASSERT_TRUE(screen);
    newDocument(*screen, prompt,
                {{"no_bukti", "SJ-UJI-01"}, {"keterangan", "Kirim ke mitra"}, {"ttd4", "CV. TENUN MITRA ABADI"},
                 {"qty_berat", 250}, {"qty_spring", 100}});
    // The figures are written through QLocale so that their decimal separator is the one the
    // fields parse.
    screen->springTare()->setText(QLocale().toString(0.12));
    screen->sackCount()->setText(QLocale().toString(2));
    screen->sackTare()->setText(QLocale().toString(0.12));
    ASSERT_TRUE(pick(*screen, "MITRA", "HITAM"));
    screen->QDetail().field("qty8").setValue(40);
    screen->QDetail().field("status").setValue("LUSI");
    screen->QDetail().field("no_bukti").setValue("RSP-0003");
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    const QString number = post(*screen, prompt);
    ASSERT_TRUE(number.startsWith("688-"));

    // With preview ticked the presenter still writes the PDF, so the preview path is the one read
    // back here.
    screen->previewBox()->setChecked(true);
    screen->BtnPrintInputClick();
    ASSERT_EQ(pages, 1);
    keepPicture(QStringLiteral("688-surat-jalan"));
    const QString printed = text();
    // The expected date comes from the stored header date, formatted with the same format string,
    // not from the clock.
    const QString date = formatDate(screen->QMaster().field("tgl").asDateTime().date(), "dd mmm yyyy");
    // The failure message prints the missing fragment and the whole text.
    for (const QString &expected :
         {QStringLiteral("PT. TAVOLEN"), QStringLiteral("SURAT JALAN BENANG WARNA"), QStringLiteral("Kode : 688"),
          QStringLiteral("No. Nota : ") + number, QStringLiteral("Tanggal : ") + date,
          QStringLiteral(": SJ-UJI-01"), QStringLiteral("No. Pol :"),
          QStringLiteral("Kepada CV. TENUN MITRA ABADI"), QStringLiteral("Keterangan : Kirim ke mitra"),
          QStringLiteral("NO ITEM WARNA BATCH KG PCS NO RESEP ARAH"),
          QStringLiteral("1 BW MITRA 24 UJI HITAM PEKAT - 95.20 40 RSP-0003 LUSI"), QStringLiteral("Diperiksa"),
          QStringLiteral("Security"), QStringLiteral("Hal 1")})
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n" << printed.toStdString();
}

TEST_F(IssuePrintTest, PrintedIssueAndTheInputPageOfTheIssueToPreparation) {
    TPengeluaranPCSFrm *screen = openPreparation();
    ASSERT_TRUE(screen);
    // The screen must be shown so that the grab below has painted widgets.
    showOnScreen(*screen);
    newDocument(*screen, prompt, {{"no_bukti", "PRS-UJI-01"}, {"keterangan", "Untuk persiapan lusi"}});
    ASSERT_TRUE(pick(*screen, "UJI", "MERAH"));
    typeInto(*screen, "qty8", "12");
    screen->QDetail().field("status").setValue("LUSI");
    screen->QDetail().field("no_bukti").setValue("RSP-0002");
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    ASSERT_TRUE(screen->appendLine());
    ASSERT_TRUE(pick(*screen, "UJI", "MERAH"));
    typeInto(*screen, "qty8", "8");
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    // The footer is refreshed before the grab so the picture shows the totals.
    screen->wwDBGrid1UpdateFooter();
    const QString target = qEnvironmentVariable("ZOROVERE_DOCS_DIR");
    if (!target.isEmpty())
        EXPECT_TRUE(screen->grab().save(QDir(target).filePath("681-input.png")));

    const QString number = post(*screen, prompt);
    // The preview box is not touched here; the presenter writes the PDF for either destination.
    screen->BtnPrintInputClick();
    ASSERT_EQ(pages, 1);
    const QString printed = text();
    // 12 pieces at 15.0000 kg make 1.25 kg a piece, so the second line's 8 pieces add 10 kg: TOTAL
    // 25.0000 kg and 20 pieces.
    for (const QString &expected :
         {QStringLiteral("Telah diambil barang-barang berikut :"), QStringLiteral("No. Bukti : PRS-UJI-01"),
          QStringLiteral("NO ITEM WARNA BATCH KG PCS NO RESEP ARAH"),
          QStringLiteral("1 BW COTTON 30S/1 UJI MERAH MAROON - 15.0000 12 RSP-0002 LUSI"),
          QStringLiteral("TOTAL 25.0000 20"), QStringLiteral("Catatan : Untuk persiapan lusi"),
          QStringLiteral("No. Reg ") + screen->QMaster().field("ibukti").asString(), number})
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n" << printed.toStdString();
}

// A partner's name of the full thirty letters, of the widest letters, prints whole on the delivery note,
// on the printer's sheet and on the preview's coarser one, whose letters come out wider: under "Kepada" and
// in its signature column, where it stands above the column's caption ("Mitra") and never runs onto it.
TEST_F(IssuePrintTest, DeliveryNotePrintsTheLongestPartnerNameWhole) {
    TValidasiKeluarKeMitraFrm *screen = openPartner();
    ASSERT_TRUE(screen);
    // Thirty characters made mostly of W and M, the widest letters, so any clipping shows.
    const QString partner = QStringLiteral("CV. WWWWWWWWWWWWWWWWWWWWW MMMM");
    ASSERT_EQ(partner.size(), 30);
    newDocument(*screen, prompt,
                {{"no_bukti", "SJ-UJI-02"}, {"keterangan", "Kirim ke mitra"}, {"ttd4", partner},
                 {"qty_berat", 250}, {"qty_spring", 100}});
    ASSERT_TRUE(pick(*screen, "MITRA", "HITAM"));
    screen->QDetail().field("qty8").setValue(40);
    screen->QDetail().field("status").setValue("LUSI");
    screen->QDetail().field("no_bukti").setValue("RSP-0004");
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    post(*screen, prompt);

    // At 96 dpi the device grid is coarse and letters come out wider; 1200 dpi stands for the
    // printer.
    for (int resolution : {96, 1200}) {
        SCOPED_TRACE(resolution);
        QRectF box; // where the partner's name is printed, in millimetres from the sheet's corner
        QRectF signatureColumn; // the partner's signature column, likewise (its left and right edges)
        // This presenter replaces the fixture's one for this test only; TearDown still restores
        // the presenter saved in SetUp.
        report::setReportPresenter([&](const report::Report &layout, const report::ReportData &data,
                                       report::Destination) {
            // Element geometry is measured from the margins, so it is shifted by the left and top
            // margins into sheet coordinates. If the element is missing, box stays empty and the
            // check below fails.
            const report::Element *name = layout.element(QStringLiteral("title"), QStringLiteral("ttd4"));
            if (name)
                box = name->geometry.translated(layout.page.marginsMm.left(), layout.page.marginsMm.top());
            if (const report::Element *signed4 = layout.element(QStringLiteral("tandaTangan"), QStringLiteral("nama4")))
                signatureColumn = signed4->geometry.translated(layout.page.marginsMm.left(), layout.page.marginsMm.top());
            QPdfWriter writer(pdf());
            // The resolution is set before the page setup and the render, which lay out at that
            // resolution.
            writer.setResolution(resolution);
            report::applyPageSetup(layout.page, writer);
            pages = report::render(layout, data, writer);
        });
        // Reset so that a count left from the previous resolution cannot pass the check.
        pages = 0;
        screen->previewBox()->setChecked(true);
        screen->BtnPrintInputClick();
        ASSERT_EQ(pages, 1);
        ASSERT_FALSE(box.isEmpty());
        // Every word of the name stands inside the name's box: nothing of it is cut at the box's edge.
        const QString words = run("pdftotext", {"-bbox", pdf(), "-"});
        QStringList inside;
        static const QRegularExpression word(
            "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>");
        for (auto it = word.globalMatch(words); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // One point is 25.4/72 mm, so xMin 72 gives 25.4 mm.
            const double mm = 25.4 / 72;
            // The name under "Kepada" (the signatures below name the partner too).
            const double top = m.captured(2).toDouble() * mm;
            // Keeps only words of the name whose top lies from 1 mm above to 10 mm below the box's
            // top; this skips the same words in the signatures.
            if (!partner.split(' ').contains(m.captured(4)) || top < box.top() - 1 || top > box.top() + 10)
                continue;
            // Both edges allow 0.2 mm for rounding between the layout and the extracted positions.
            EXPECT_GE(m.captured(1).toDouble() * mm, box.left() - 0.2) << m.captured(4).toStdString();
            EXPECT_LE(m.captured(3).toDouble() * mm, box.right() + 0.2) << m.captured(4).toStdString();
            inside << m.captured(4);
        }
        // Joined in reading order, the words must give the whole name, so a dropped or clipped
        // word fails.
        EXPECT_EQ(inside.join(' ').toStdString(), partner.toStdString());

        ASSERT_FALSE(signatureColumn.isEmpty());
        // Same as the first pattern, but it also captures yMax, which the overlap check needs.
        static const QRegularExpression placed(
            "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
        QStringList signedName;
        // A captionTop of -1 means no caption was found.
        double nameBottom = 0, captionTop = -1;
        for (auto it = placed.globalMatch(words); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const double mm = 25.4 / 72;
            const double left = m.captured(1).toDouble() * mm, top = m.captured(2).toDouble() * mm;
            const double right = m.captured(3).toDouble() * mm, bottom = m.captured(4).toDouble() * mm;
            // below the header's name, within the signature column
            if (top < box.bottom() + 10 || left < signatureColumn.left() - 0.2 || right > signatureColumn.right() + 0.2)
                continue;
            // Any word "Mitra" in the column is taken as the caption.
            if (m.captured(5) == QLatin1String("Mitra"))
                captionTop = top;
            else if (QString(partner).remove(' ').contains(m.captured(5))) {
                signedName << m.captured(5);
                // Tracks the lowest bottom edge over all the name's pieces, since the last printed
                // line is the one that could touch the caption.
                nameBottom = std::max(nameBottom, bottom);
            }
        }
        // (a word wider than the column breaks where it must)
        EXPECT_EQ(signedName.join(QString()).toStdString(), QString(partner).remove(' ').toStdString());
        ASSERT_GE(captionTop, 0) << "no caption under the partner's signature";
        // The name's bottom may pass the caption's top by at most 0.05 mm.
        EXPECT_LE(nameBottom, captionTop + 0.05) << "the name runs onto its caption";
        const QString printed = text();
        EXPECT_TRUE(printed.contains(QStringLiteral("Keterangan : Kirim ke mitra"))) << printed.toStdString();
    }
}

// Every issue screen opens with "Preview" ticked, so "&Print" shows the document on screen first; unticked,
// it goes to the printer.
TEST_F(IssuePrintTest, TheIssueScreensOpenWithPreviewTickedAndPrintToThePreview) {
    const struct {
        const char *code;
        std::function<DocumentScreen *()> open;
    } cases[] = {
        {"681", [this] { return openPreparation(); }},
        {"682", [this] { return openIssue("682"); }},
        {"686", [this] { return openIssue("686"); }},
        {"687", [this] { return openOrder(); }},
        {"688", [this] { return openPartner(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        DocumentScreen *screen = c.open();
        ASSERT_TRUE(screen);
        showOnScreen(*screen);
        EXPECT_TRUE(screen->previewBox()->isChecked());
        // A bare header is inserted directly with SQL and its ibukti returned, so each screen has
        // a document to print without typing any lines.
        const QString ibukti = QString::fromStdString(scalar(
            std::string("insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, ispost) "
                        "values ('") + c.code + "', localtimestamp(0), '0', 'E', '220', 'OUT', '0') returning ibukti"));
        // Switches to the input page before loading, which is where the print button is pressed.
        screen->pages()->setCurrentIndex(DocumentScreen::InputPage);
        screen->loadDocument(ibukti.toLongLong(), QString());
        ASSERT_EQ(screen->QMaster().field("ibukti").asString(), ibukti);
        // The order matters: the first pass prints with preview as the screen opened, and the
        // second unticks it with one click, so swapping the order would test the wrong state.
        for (const bool preview : {true, false}) {
            // Cleared so that the previous pass's destination cannot satisfy this pass.
            destination.reset();
            if (!preview)
                QTest::mouseClick(screen->previewBox(), Qt::LeftButton);
            QTest::mouseClick(screen->button("BtnPrintInput"), Qt::LeftButton);
            // On failure the prompt texts show what the screen said instead of printing.
            ASSERT_TRUE(destination.has_value()) << prompt.texts().join(" | ").toStdString();
            EXPECT_EQ(*destination, preview ? report::Destination::Preview : report::Destination::Printer);
        }
    }
}
