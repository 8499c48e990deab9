/*
 * Drives the 792 screen's print, design and export buttons and checks what comes out. SetUp
 * installs a report presenter that does not show or print. Instead it writes each handed-over
 * report to a numbered PDF in a temporary folder and records the destination. pdftotext and
 * pdfinfo read those files back, so the tests need these tools on the path. Most tests first post
 * a two-line document and open the browse page over a period wide enough for every document, then
 * press a button and compare the PDF text, the page height or the exported file. Presenters,
 * designer runners and export hooks are swapped in and put back at the end.
 */
#include "hasilcelup_fixture.h"

#include "core/formats.h"
#include "core/report/reportrenderer.h"
#include "production/hasilcelupreports.h"
#include "widgets/datagrid.h"
#include "widgets/exportdialogue.h"
#include "widgets/reportdesigner.h"
#include "widgets/reportpreview.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// Returns only the standard output that arrived within 30 seconds; a program that cannot start
// yields an empty string.
QString run(const QString &program, const QStringList &args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of a PDF as pdftotext lays it out, blanks squeezed to one.
QString pdfText(const QString &path) {
    QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Squeezing runs of blanks lets one expected string span layout columns whose widths vary with
    // the content.
    return text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

double pdfPageHeightMm(const QString &path) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+[0-9.]+ x ([0-9.]+) pts"))
            .match(run(QStringLiteral("pdfinfo"), {path}));
    // pdfinfo reports points, and one point is 1/72 inch. An A4 height of about 842 pts becomes
    // 842 × 25.4 / 72 ≈ 297 mm. No match gives 0, which fails any height check.
    return match.hasMatch() ? match.captured(1).toDouble() * 25.4 / 72 : 0;
}

// The company header fields the reports print at the top; SetUp and switchUser hand them to each
// new session.
const QVariantMap Company{{"PERUSAHAAN", "PT. TAVOLEN"},
                          {"ALAMAT1", "Jl. Raya Pekajangan No. 1"},
                          {"TELEPON1", "Telp. (0285) 000000 Fax. (0285) 000001"}};

// A report the screen handed over instead of showing or printing it, written as a PDF.
struct Printed {
    QString path;
    report::Destination destination;
    // The page count that writePdf returns.
    int pages = 0;
};

} // namespace

// The 792 screen as an operator prints it: the reports go through the screen's own path to a presenter
// that writes each one as a PDF, read back with pdftotext.
class HasilCelupPrintTest : public HasilCelupTest {
protected:
    void SetUp() override {
        HasilCelupTest::SetUp();
        // The header comes from the session, so every new session, as in switchUser, needs it set
        // again.
        session->companyHeader = [] { return Company; };
        previousPresenter = report::setReportPresenter(
            [this](const report::Report &layout, const report::ReportData &data, report::Destination to) {
                Printed out;
                // Files are numbered by how many came before, so the first report is report1.pdf
                // and printed[i] holds the i-th report handed over.
                out.path = folder.filePath(QStringLiteral("report%1.pdf").arg(printed.size() + 1));
                out.destination = to;
                out.pages = report::writePdf(layout, data, out.path);
                printed.append(out);
            });
    }
    void TearDown() override {
        // Put back before the base TearDown closes the screen.
        report::setReportPresenter(previousPresenter);
        HasilCelupTest::TearDown();
    }

    // Logs in as another user (the open screen is closed first).
    void switchUser(const std::string &user) {
        // The same closing as in TearDown answers OK to the unposted-document question, because
        // the session the screen belongs to is about to go.
        if (screen) {
            ScriptedPrompt closing;
            closing.allowUnusedAnswers();
            closing.answer(Prompt::Answer::Ok);
            screen->close();
            delete screen.data();
        }
        DocumentSession::setCurrent(previous);
        session.reset();
        connection.reset();
        loginAs(user);
        session->companyHeader = [] { return Company; };
    }

    // Posts a document of two lines (two machines, two yarn groups) and returns its number.
    QString postTwoLineDocument() {
        screen->BtnBaruClick();
        screen->QMaster().field("no_bukti").setValue("WO/792/0042");
        screen->QMaster().field("shift").setValue("1");
        screen->QMaster().field("grup").setValue("A");
        screen->QMaster().field("keterangan").setValue("Mesin dua dicuci sebelum celup");
        screen->headerBinder()->refresh();
        // The reference is set by hand so that the printed document can be checked for it as "No.
        // WO". Entering the grid stores the header.
        EXPECT_TRUE(screen->wwDBGrid1Enter()) << prompt.texts().join(" | ").toStdString();
        fillLine("21-00101", "21.14601", "A01", 12, "LOT-B1");
        // appendLine starts the second line after the first, and saveLine stores the second.
        // Saving with the posting box checked then posts the document and assigns the no_nota that
        // is returned.
        EXPECT_TRUE(screen->appendLine()) << prompt.texts().join(" | ").toStdString();
        fillLine("21-00103", "21.14603", "B02", 8, "LOT-B2");
        EXPECT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
        screen->postingBox()->setChecked(true);
        EXPECT_TRUE(screen->BtnSimpanClick()) << prompt.texts().join(" | ").toStdString();
        return screen->QMaster().field("no_nota").asString();
    }

    // The browse page over a period that holds every document, refreshed.
    void refreshAll() {
        // The two date pickers bound the browse query, and BtnOkClick runs it.
        screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
        screen->vTglAwal()->setPickedDate(QDate(2000, 1, 1));
        screen->vTglAkhir()->setPickedDate(QDate(2099, 12, 31));
        screen->BtnOkClick();
        ASSERT_TRUE(screen->QBrowse().isOpen());
    }

    QString scalar(const std::string &sql) const { return QString::fromStdString(database->scalar(sql)); }

    QTemporaryDir folder;
    QVector<Printed> printed;
    report::ReportPresenter previousPresenter;
};

TEST_F(HasilCelupPrintTest, BrowsePrintShowsTheListedRowsOnThePreviewWordForWord) {
    open792();
    const QString number = postTwoLineDocument();
    refreshAll();
    ASSERT_TRUE(screen->QBrowse().locate("no_nota", number));

    // An end before the start is refused before anything is printed.
    screen->vTglAkhir()->setPickedDate(QDate(1999, 12, 31));
    // Only the messages shown from here on are compared.
    prompt.clearShown();
    screen->button("BtnPrintBrowse")->click();
    EXPECT_EQ(prompt.messages(), QStringList{"Tgl. Akhir harus lebih besar dari Tgl. Awal !"});
    EXPECT_TRUE(printed.isEmpty());

    screen->vTglAkhir()->setPickedDate(QDate(2099, 12, 31));
    screen->button("BtnPrintBrowse")->click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].destination, report::Destination::Preview);
    // The list prints on a page about 297 mm tall, even though the document's paper choice starts
    // on A5.
    EXPECT_NEAR(pdfPageHeightMm(printed[0].path), 297, 0.5);
    const QString text = pdfText(printed[0].path);

    Dataset &browse = screen->QBrowse();
    // Totals are formatted from the browse dataset itself, so the JUMLAH line is checked against
    // what the list holds. In each format the third section, "-", is what a zero prints.
    const QString kg = formatNumber(browse.sum("qty1"), "#,0.00;-#,0.00;-");
    const QString pcs = formatNumber(browse.sum("qty2"), "#,0;-#,0;-");
    const QString today = report::formatValue(screen->QMaster().field("tgl").value(), "dd mmm yyyy");
    for (const QString &expected :
         {QStringLiteral("PT. TAVOLEN"),
          QStringLiteral("Jl. Raya Pekajangan No. 1"),
          QStringLiteral("Telp. (0285) 000000 Fax. (0285) 000001"),
          QStringLiteral("====="),
          QStringLiteral("792. HASIL PENCELUPAN"),
          QStringLiteral("01/01/2000 s/d 31/12/2099"),
          QStringLiteral("operator, "),
          QStringLiteral("NO NO. NOTA TANGGAL GRUP MESIN"),
          QStringLiteral("SPINDLE NO LOT NAMA BARANG WARNA KG PCS"),
          number + QStringLiteral(" ") + today +
              QStringLiteral(" A 21-00101 240 LOT-B1 CL COTTON 30S/1 MERAH MAROON 15.00 12"),
          today + QStringLiteral(" A 21-00103 160 LOT-B2"),
          QStringLiteral("BIRU DONGKER 10.00 8"),
          QStringLiteral("JUMLAH ") + kg + QStringLiteral(" ") + pcs,
          QStringLiteral("Dibuat"),
          QStringLiteral("Diperiksa"),
          QStringLiteral("Disetujui"),
          QStringLiteral("ANDI"),
          QStringLiteral("BUDI"),
          QStringLiteral("CITRA"),
          QStringLiteral("Operator"),
          QStringLiteral("Kepala Regu"),
          QStringLiteral("Sub Dept Head Dyeing"),
          QStringLiteral("Hal : 1")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // One printed row per listed row: the document's number only on its first line.
    EXPECT_EQ(text.count(number), 1);
}

TEST_F(HasilCelupPrintTest, DocumentPrintReadsTheStoredDocumentOnTheChosenPaperAndDestination) {
    open792();
    // A new document that is not stored yet prints nothing.
    screen->BtnBaruClick();
    // A document that is only being inserted is not stored yet, so pressing print hands nothing to
    // the presenter.
    ASSERT_EQ(screen->QMaster().state(), Dataset::State::Insert);
    screen->button("BtnPrintInput")->click();
    EXPECT_TRUE(printed.isEmpty());
    screen->BtnBatalClick();

    const QString number = postTwoLineDocument();
    const QString ibukti = screen->QMaster().field("ibukti").asString();
    // Changed in the database after the screen read it: the print reads the document again.
    // (The posted guard is switched off for this one change.)
    database->exec("set session_replication_role = replica; "
                   "update orvena_db3.bukti set keterangan = 'Celup ulang mesin dua', ttd1 = 'SITI' "
                   "where ibukti = " +
                   ibukti.toStdString() + "; set session_replication_role = origin;");
    const QString date = report::formatValue(screen->QMaster().field("tgl").value(), "dd mmm yyyy");

    EXPECT_TRUE(screen->paperA5()->isChecked()); // "Ukuran Ketas" starts on A5
    struct Case {
        bool a4, preview;
        double heightMm;
        report::Destination destination;
    };
    // Each case sets the paper and the preview box. Unchecked preview sends the report to the
    // printer. A5 gives a page about 140 mm tall and A4 about 297 mm, and the last case shows that
    // A4 can also be previewed.
    const Case cases[] = {{false, true, 140, report::Destination::Preview},
                          {true, false, 297, report::Destination::Printer},
                          {true, true, 297, report::Destination::Preview}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a4 ? "A4" : "A5");
        (c.a4 ? screen->paperA4() : screen->paperA5())->setChecked(true);
        screen->previewBox()->setChecked(c.preview);
        // Counting before the click makes sure that each click hands over exactly one report.
        const qsizetype before = printed.size();
        screen->button("BtnPrintInput")->click();
        ASSERT_EQ(printed.size(), before + 1);
        const Printed &out = printed.last();
        EXPECT_EQ(out.destination, c.destination);
        EXPECT_NEAR(pdfPageHeightMm(out.path), c.heightMm, 0.5);
        const QString text = pdfText(out.path);
        // The note and the signatory come from the row changed in the database, which shows the
        // print reads the document afresh. The totals are 12 + 8 = 20 pieces and 15.00 + 10.00 =
        // 25.00 kg.
        for (const QString &expected : {QStringLiteral("PT. TAVOLEN"),
                                        QStringLiteral("No. Nota"),
                                        number,
                                        QStringLiteral("HASIL PENCELUPAN"),
                                        QStringLiteral("Model : F-792"),
                                        QStringLiteral("No. Doc : DOC/DY/792"),
                                        QStringLiteral("No. WO : WO/792/0042"),
                                        QStringLiteral("Tanggal : ") + date,
                                        QStringLiteral("Divisi : PENCELUPAN"),
                                        QStringLiteral("Shift/ Grup : 1/A"),
                                        QStringLiteral("Telah diproduksi barang-barang berikut :"),
                                        QStringLiteral("NO MESIN JML KPS KODE BENANG WARNA BATCH PCS KG"),
                                        QStringLiteral("1 21-00101 240 300 21.14601"),
                                        QStringLiteral("MERAH MAROON"),
                                        QStringLiteral("12 15.00"),
                                        QStringLiteral("2 21-00103 160 200 21.14603"),
                                        QStringLiteral("BIRU DONGKER"),
                                        QStringLiteral("8 10.00"),
                                        QStringLiteral("20 25.00"),
                                        QStringLiteral("Catatan : Celup ulang mesin dua"),
                                        QStringLiteral("SITI"),
                                        QStringLiteral("BUDI"),
                                        QStringLiteral("Sub Dept Head Dyeing"),
                                        QStringLiteral("1. Arsip 2. PPC"),
                                        QStringLiteral("operator, ")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        // The document's own signatory, not the transaction type's.
        EXPECT_FALSE(text.contains(QStringLiteral("ANDI")));
    }
}

TEST_F(HasilCelupPrintTest, DesignedListIsKeptForEveryoneAndResetRestoresTheOriginal) {
    // Only the admin login is checked to see the design button. The layout it saves is stored
    // under the report key alone, so other users print it too.
    switchUser("admin");
    open792();
    ASSERT_FALSE(screen->button("BtnDesign2")->isHidden());
    refreshAll();

    // Renames the column of a field in the designer's column table, then saves or cancels.
    auto renameColumn = [](const QString &field, const QString &title, bool keep) {
        // Each call builds a runner that the designer calls in place of its dialogue. The runner
        // retitles every row whose field matches, ignoring case, then saves or rejects.
        return [=](report::ReportDesigner &designer) {
            QTableWidget *table = designer.columnTable();
            for (int row = 0; row < table->rowCount(); ++row) {
                if (table->item(row, report::ReportDesigner::FieldColumn)
                        ->text()
                        .compare(field, Qt::CaseInsensitive) == 0)
                    table->item(row, report::ReportDesigner::TitleColumn)->setText(title);
            }
            if (keep)
                designer.save();
            else
                designer.reject();
        };
    };
    const std::string stored =
        "select count(*) from orvena_db3.report_layout where report_key = '792.browse'";

    // Cancelled: nothing kept.
    auto previousRunner = report::ReportDesigner::setRunner(renameColumn("KETERANGAN", "NAMA BENANG", false));
    screen->button("BtnDesign2")->click();
    EXPECT_EQ(scalar(stored), "0");

    report::ReportDesigner::setRunner(renameColumn("KETERANGAN", "NAMA BENANG", true));
    screen->button("BtnDesign2")->click();
    // Saving stores one row and records who saved it.
    EXPECT_EQ(scalar(stored), "1") << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(scalar("select opr_update from orvena_db3.report_layout where report_key = '792.browse'"),
              "admin");

    // Another user, on a screen opened afresh, prints the stored layout.
    switchUser("operator");
    open792();
    refreshAll();
    screen->button("BtnPrintBrowse")->click();
    ASSERT_EQ(printed.size(), 1);
    QString text = pdfText(printed.last().path);
    // The operator's print shows the stored title on the KETERANGAN column.
    EXPECT_TRUE(text.contains("NO LOT NAMA BENANG WARNA")) << text.toStdString();
    EXPECT_FALSE(text.contains("NAMA BARANG"));

    // The designer's reset puts the original back; saving it removes the stored layout.
    switchUser("admin");
    open792();
    report::ReportDesigner::setRunner([](report::ReportDesigner &designer) {
        // The designer opens on the stored layout, so the renamed title is seen before the reset.
        EXPECT_EQ(designer.layout().column("keterangan")->title, "NAMA BENANG");
        designer.resetToOriginal();
        designer.save();
    });
    screen->button("BtnDesign2")->click();
    report::ReportDesigner::setRunner(previousRunner);
    // Saving the original removes the stored row instead of keeping a copy, and the next print
    // shows the original title again.
    EXPECT_EQ(scalar(stored), "0");
    refreshAll();
    screen->button("BtnPrintBrowse")->click();
    ASSERT_EQ(printed.size(), 2);
    text = pdfText(printed.last().path);
    EXPECT_TRUE(text.contains("NO LOT NAMA BARANG WARNA")) << text.toStdString();
}

// The export dialogues write the format the chosen name asks for by the exports' one rule: ".xls" is the
// HTML table whichever "&Export" button chose it, ".xlk" and ".slk" SYLK, ".xlsx" a workbook.
TEST_F(HasilCelupPrintTest, ExportsWriteTheFormatOfTheChosenName) {
    open792();
    postTwoLineDocument();
    refreshAll();
    QString chosen;
    // The save chooser returns whatever chosen holds at call time, so each case only has to set
    // it. The opener does nothing, so no exported file is opened.
    auto previousChooser = ExportDialogue::setSaveChooser(
        [&](const QString &, const QString &, const QString &) { return chosen; });
    auto previousOpener = ExportDialogue::setFileOpener([](const QString &) {});
    struct Case {
        int button;
        const char *name;
        const char *starts;
    };
    // Buttons 0 and 1 are the two "&Export" buttons, and starts holds the first bytes of the file:
    // "<" for an HTML table, "ID;P" for SYLK, "PK" for the zip container of a workbook. The format
    // follows the name's extension, with case ignored as in "xlk.XLK", not the button.
    const Case cases[] = {{0, "html.xls", "<"},   {1, "xlk.xls", "<"},    {0, "html.xlk", "ID;P"},
                          {1, "xlk.slk", "ID;P"}, {1, "xlk.XLK", "ID;P"}, {0, "html.xlsx", "PK"},
                          {0, "html.html", "<"},  {1, "xlk.htm", "<"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        chosen = folder.filePath(QString::fromLatin1(c.name));
        // Only button 0 asks whether to view the result. Allowing unused answers keeps a leftover
        // No from failing the cases that ask nothing.
        prompt.allowUnusedAnswers();
        if (c.button == 0)
            prompt.answer(Prompt::Answer::No); // "Ekspor Data Sukses, Lihat Hasil ?"
        screen->BtnExportClick(c.button);
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        EXPECT_TRUE(content.startsWith(c.starts)) << content.left(40).toStdString();
        // HTML output must hold the posted rows, checked here by the first line's lot.
        if (content.startsWith("<")) {
            EXPECT_TRUE(content.contains("LOT-B1"));
        }
    }
    ExportDialogue::setSaveChooser(previousChooser);
    ExportDialogue::setFileOpener(previousOpener);
}

// The pictures of the README: the browse page with rows, the input page with lines and the printed
// document. Taken only when ZOROVERE_SCREENSHOTS names the folder to write them to (offscreen grabs; the
// document through pdftoppm at 80 dpi).
TEST_F(HasilCelupPrintTest, Screenshots) {
    const QString target = qEnvironmentVariable("ZOROVERE_SCREENSHOTS");
    // Skipped by default, so ordinary runs write no pictures.
    if (target.isEmpty())
        GTEST_SKIP() << "set ZOROVERE_SCREENSHOTS to the folder to write the pictures to";
    ASSERT_TRUE(QDir().mkpath(target));

    open792();
    // A fixed size gives pictures of the same size on every run.
    screen->resize(1640, 660);
    screen->show();
    const QString number = postTwoLineDocument();
    refreshAll();
    // Lets layout and painting finish before the grab.
    QApplication::processEvents();
    ASSERT_TRUE(screen->grab().save(QDir(target).filePath("792-browse.png")));

    ASSERT_TRUE(screen->QBrowse().locate("no_nota", number));
    // Double-clicking the located row opens that document on the input page.
    screen->wwDBGrid2DblClick();
    ASSERT_EQ(screen->pages()->currentIndex(), DocumentScreen::InputPage);
    QApplication::processEvents();
    ASSERT_TRUE(screen->grab().save(QDir(target).filePath("792-input.png")));

    screen->paperA5()->setChecked(true);
    screen->previewBox()->setChecked(true);
    screen->button("BtnPrintInput")->click();
    ASSERT_EQ(printed.size(), 1);
    const QString stem = QDir(target).filePath("792-document");
    // With -singlefile, pdftoppm writes the one page to the stem plus ".png" at 80 dpi.
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                       QStringLiteral("-singlefile"), printed[0].path, stem});
    EXPECT_TRUE(QFile::exists(stem + QStringLiteral(".png")));
}
