/*
 * Prints the stage screens' documents and browse lists into a PDF in a temporary folder, then
 * reads that PDF back with the pdftotext, pdfinfo and pdftoppm tools to check its texts and page
 * height. SetUp swaps the report presenter for one that records whether a preview was asked for
 * and how many pages were written. Every print in these tests therefore lands in the same
 * print.pdf, and each print overwrites the one before. The 791 and 794 cases post their own
 * documents through the screens before printing. The other stage cases print the highest-numbered
 * posted document of each code that is already stored. The last case stores a designer layout and
 * removes it again.
 */
#include "stages_fixture.h"

#include "core/report/reportlayoutstore.h"
#include "production/hasilpengeringfrm.h"
#include "production/hasilsoftconesfrm.h"
#include "production/permintaankoreksicelupfrm.h"
#include "production/permintaankoreksifrm.h"
#include "production/pindahlokasi2frm.h"
#include "production/pindahlokasifrm.h"
#include "production/stagereports.h"
#include "widgets/reportpreview.h"

#include "core/formats.h"
#include "widgets/datepicker.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

// The printed documents of 791 and 794 rendered to PDF and read back, and the softcone results' list. With
// ZOROVERE_DOCS_DIR set, a PNG of each document's first page is written there.
class PrintTest : public StagesTest {
public:
    // One database for the whole suite, so rights and layouts changed by a test must be put back
    // by that test.
    static void SetUpTestSuite() { createDatabase("production_stages_print"); }

protected:
    void SetUp() override {
        StagesTest::SetUp();
        // The presenter writes the PDF instead of showing or printing anything, and it keeps the
        // previous presenter so TearDown can restore it.
        previousPresenter = report::setReportPresenter(
            [this](const report::Report &report, const report::ReportData &data, report::Destination to) {
                // Preview versus printer is only recorded; both destinations produce the same PDF.
                shownPreview = to == report::Destination::Preview;
                // pages holds the writer's page count, which the tests check as one page for the
                // 791 and 794 documents.
                pages = report::writePdf(report, data, pdf());
            });
    }
    void TearDown() override {
        // The lambda captures this fixture, so it must be uninstalled before the fixture is
        // destroyed, or a later print would call into a dead object.
        report::setReportPresenter(previousPresenter);
        StagesTest::TearDown();
    }

    // A fixed name inside the per-test temporary folder; each print replaces the file.
    QString pdf() const { return folder.filePath(QStringLiteral("print.pdf")); }

    // Only standard output is returned, after waiting at most 30 seconds. If the tool is missing
    // or fails, the result is empty, so the text checks fail instead of the test crashing.
    static QString run(const QString &program, const QStringList &arguments) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // The PDF's text with runs of blanks squeezed to one.
    QString text() const {
        // With -layout, pdftotext pads columns with spaces. Squeezing the blanks lets the expected
        // strings use single spaces, as in "PCS KG KG STD %".
        return run("pdftotext", {"-layout", pdf(), "-"}).replace(QRegularExpression("[ \\t]+"), " ");
    }
    QSizeF pageSizeMm() const {
        // pdfinfo reports the page size in points.
        const QRegularExpressionMatch match =
            QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(run("pdfinfo", {pdf()}));
        // Points are converted to millimetres at 25.4 mm per 72 pt; for example, 841.89 pt gives
        // 297 mm, the A4 height checked below. When there is no match, an empty size is returned,
        // whose height of 0 fails the EXPECT_NEAR checks.
        return match.hasMatch() ? QSizeF(match.captured(1).toDouble() * 25.4 / 72,
                                         match.captured(2).toDouble() * 25.4 / 72)
                                : QSizeF();
    }
    // Writes a picture only when ZOROVERE_DOCS_DIR is set, so normal runs produce no files.
    void keepPicture(const QString &name) const {
        const QString target = qEnvironmentVariable("ZOROVERE_DOCS_DIR");
        // An empty or unset variable skips the picture.
        if (target.isEmpty())
            return;
        // The picture is page 1 only, at 110 dpi. With -singlefile the output is name.png, with no
        // page suffix.
        run("pdftoppm",
            {"-png", "-r", "110", "-f", "1", "-l", "1", "-singlefile", pdf(), QDir(target).filePath(name)});
    }

    // A posted 791 document of 40 springs, 92.6 kg net, through the screen.
    QString postWindingResult(THasilSoftConesFrm &screen) {
        // The WO number and note entered here reappear on the print as "No. WO" and "Catatan".
        newDocument(screen, prompt, {{"no_bukti", "WO-UJI-791"}, {"keterangan", "Mesin 1 diganti jarum"}});
        EXPECT_TRUE(choose(screen, "no_mesin", "kd_sub_lokasi", "10-00101"));
        EXPECT_TRUE(choose(screen, "kd_item", "kd_item", "10.14699"));
        Dataset &line = screen.QDetail();
        // The figures are a 100 kg gross, 3 crates and 40 pieces, which give the 92.60 kg net
        // printed below.
        line.field("qty6").setValue(100);
        line.field("qty5").setValue(3);
        line.field("qty2").setValue(40);
        line.field("kd_item2").setValue("LOT-UJI");
        EXPECT_TRUE(screen.saveLine()) << prompt.texts().join(" | ").toStdString();
        // post returns the new document number, which starts with the transaction code.
        return post(screen, prompt);
    }

    // Each test gets its own temporary folder, which is removed with the fixture.
    QTemporaryDir folder;
    // The presenter that was in force before SetUp.
    report::ReportPresenter previousPresenter;
    // Reset by the cases that print more than once, so that each print's result is read on its
    // own.
    bool shownPreview = false;
    int pages = 0;
};

TEST_F(PrintTest, SoftconeResultsDocumentAndList) {
    auto *screen = open<THasilSoftConesFrm>(&openHasilSoftConesFrm, "HasilMesin1", "791. Hasil Mesin",
                                            {"791", "10", "10"});
    ASSERT_TRUE(screen);
    const QString number = postWindingResult(*screen);
    ASSERT_TRUE(number.startsWith("791"));

    // With the box ticked, the print goes to the preview destination.
    screen->previewBox()->setChecked(true);
    ASSERT_TRUE(screen->paperA5()->isChecked()) << "A5 by default";
    // The A5 choice yields a page 140 mm high, as the check on page size below shows.
    screen->BtnPrintInputClick();
    ASSERT_EQ(pages, 1);
    EXPECT_TRUE(shownPreview);
    keepPicture(QStringLiteral("791-hasil-mesin-softcone"));
    EXPECT_NEAR(pageSizeMm().height(), 140, 0.5);
    const QString printed = text();
    // The date is printed in the form "dd mmm yyyy", so it is built from the stored tgl with the
    // same pattern.
    const QString date = formatDate(screen->QMaster().field("tgl").asDateTime().date(), "dd mmm yyyy");
    for (const QString &expected :
         {QStringLiteral("PT. TAVOLEN"), QStringLiteral("No. Nota"), number,
          QStringLiteral("HASIL MESIN SOFTCONE"), QStringLiteral("Model : F-791"),
          QStringLiteral("No. Doc : DOC/DY/791"), QStringLiteral("No. WO : WO-UJI-791"),
          QStringLiteral("Tanggal : ") + date, QStringLiteral("Divisi : SOFTCONE"),
          QStringLiteral("Shift/ Grup : 1/A"), QStringLiteral("Telah diproduksi barang-barang berikut :"),
          QStringLiteral("NO MESIN RPM SPIN KPS KODE BENANG PCS KG KG STD %"),
          QStringLiteral("1 10-00101 1200 RPM 60 6 10.14699"), QStringLiteral("40 92.60 50 85.20 %"),
          QStringLiteral("Catatan : Mesin 1 diganti jarum"), QStringLiteral("Dibuat Diperiksa Disetujui"),
          QStringLiteral("ANDI BUDI CITRA"), QStringLiteral("1. Arsip 2. PPC"), QStringLiteral("operator, ")})
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n" << printed.toStdString();

    // Straight to the printer on A4 when "Preview" is not ticked.
    screen->previewBox()->setChecked(false);
    // The A4 choice is then read back as a 297 mm page height.
    screen->paperA4()->setChecked(true);
    screen->BtnPrintInputClick();
    EXPECT_FALSE(shownPreview);
    EXPECT_NEAR(pageSizeMm().height(), 297, 0.5);

    // The list of the browse page.
    screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
    // The browse list must be loaded with OK before it can be printed.
    screen->BtnOkClick();
    screen->BtnPrintBrowseClick();
    EXPECT_TRUE(shownPreview);
    // The list shows the net as "92.6", while the document shows "92.60".
    const QString list = text();
    for (const QString &expected :
         {QStringLiteral("791. HASIL MESIN"),
          QStringLiteral("NO NO. NOTA TANGGAL GRUP MESIN SPINDLE KPS KODE NAMA BARANG PCS KG KG STD (%)"),
          number, QStringLiteral("92.6 50 85.20 %"), QStringLiteral("Hal : 1"), QStringLiteral(" s/d ")})
        EXPECT_TRUE(list.contains(expected)) << expected.toStdString() << "\n" << list.toStdString();
}

TEST_F(PrintTest, SoftconeHandOverDocument) {
    auto *winding = open<THasilSoftConesFrm>(&openHasilSoftConesFrm, "HasilMesin1", "791. Hasil Mesin",
                                             {"791", "10", "10"});
    ASSERT_TRUE(winding);
    // The hand-over needs the posted winding result as its stock.
    ASSERT_FALSE(postWindingResult(*winding).isEmpty());

    auto *screen = open<TPindahLokasiFrm>(&openPindahLokasiFrm, "PindahLokasi32",
                                          "794. Serah Terima Hasil Softcones", {"794", "10", "10"});
    ASSERT_TRUE(screen);
    newDocument(*screen, prompt, {{"no_bukti", "ST-UJI-794"}, {"keterangan", "Untuk order celup merah"}});
    ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "10.14699"));
    // The hand-over line moves 40 pieces of the yarn just produced.
    screen->QDetail().field("qty7").setValue(40);
    screen->QDetail().field("kd_item2").setValue("LOT-UJI");
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    const QString number = post(*screen, prompt);
    ASSERT_TRUE(number.startsWith("794"));

    // "Preview" is left untouched here, so the default setting is what is tested.
    screen->BtnPrintInputClick();
    ASSERT_EQ(pages, 1);
    EXPECT_TRUE(shownPreview) << "\"Preview\" is ticked by default";
    keepPicture(QStringLiteral("794-serah-terima-hasil-softcones"));
    EXPECT_NEAR(pageSizeMm().height(), 140, 0.5);
    const QString printed = text();
    const QString date = formatDate(screen->QMaster().field("tgl").asDateTime().date(), "dd mmm yyyy");
    for (const QString &expected : {QStringLiteral("PT. TAVOLEN"),
                                    QStringLiteral("Jl. Raya Pekajangan No. 1"),
                                    QStringLiteral("===="),
                                    QStringLiteral("SERAH TERIMA HASIL SOFTCONES"),
                                    QStringLiteral("Model : F-794"),
                                    QStringLiteral("No. Nota"),
                                    number,
                                    QStringLiteral("No. Doc : DOC/DY/794"),
                                    QStringLiteral("Tanggal : ") + date,
                                    QStringLiteral("No. Bukti : ST-UJI-794"),
                                    QStringLiteral("Shift/ Grup : 1/A"),
                                    QStringLiteral("Divisi : SOFTCONE"),
                                    QStringLiteral("Telah diterima barang-barang berikut :"),
                                    QStringLiteral("ASAL TUJUAN"),
                                    QStringLiteral("NO ITEM SATUAN"),
                                    QStringLiteral("Qty Lokasi Qty Lokasi"),
                                    QStringLiteral("1 SC COTTON 30S/1 UJI PCS "),
                                    QStringLiteral(" 10-00000 50 21-10000"),
                                    QStringLiteral("Catatan : Untuk order celup merah"),
                                    QStringLiteral("ANDI BUDI CITRA"),
                                    QStringLiteral("Adm Softcone Kepala Regu Sub Dept Head Dyeing"),
                                    QStringLiteral("1. Arsip 2. Pencelupan"),
                                    QStringLiteral("operator, ")})
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n" << printed.toStdString();
}

// The other stage documents and lists print from the demo department's posted documents.
TEST_F(PrintTest, OtherStageDocumentsAndLists) {
    // One row per screen: its code, how it opens, the texts its document must contain, and its
    // page height in mm.
    struct Case {
        const char *code;
        std::function<DocumentScreen *()> open;
        QStringList texts;
        double pageHeight;
    };
    const QVector<Case> cases = {
        {"793",
         [this] {
             // The extra fourth argument is passed only to this screen's opener.
             return open<THasilPengeringFrm>(&openHasilPengeringFrm, "HasilPengeringan1",
                                             "793. Hasil Pengeringan", {"793", "22", "22", "21"});
         },
         {"HASIL PENGERINGAN", "Telah diproduksi barang-barang berikut :",
          "NO MESIN JML KPS KODE BENANG WARNA BATCH PCS KG", "Catatan :"},
         140},
        {"796",
         [this] {
             return open<TPindahLokasi2Frm>(&openPindahLokasi2Frm, "PindahLokasi3",
                                            "796. Serah Terima Hasil Pengeringan", {"796", "22", "22"});
         },
         {"SERAH TERIMA HASIL PENGERINGAN", "No.Doc :", "Telah diserahkan barang-barang berikut :", "JUMLAH",
          "TOTAL", " PCS ", "22-10000", "Catatan :"},
         140},
        {"799",
         [this] {
             // The fourth argument, HASIL_PROSES, selects this correction's kind.
             return open<TPermintaanKoreksiFrm>(&openPermintaanKoreksiFrm, "KoreksiHSC",
                                                "799. Koreksi Hasil Proses",
                                                {"799", "10", "10", "HASIL_PROSES"});
         },
         {"KOREKSI SOFTCONE", "Telah diterima barang-barang berikut :", "AWAL AKHIR",
          "Qty Lokasi Qty Selisih"},
         139.7},
        {"804",
         [this] {
             return open<TPermintaanKoreksiCelupFrm>(&openPermintaanKoreksiCelupFrm, "Koreksi2",
                                                     "804. Koreksi", {"804", "21", "21"});
         },
         {"KOREKSI PENCELUPAN", "NO ITEM WARNA SATUAN", "AWAL AKHIR"},
         139.7},
    };
    // The order of the cases matters: the screens are looked up by position further down.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        DocumentScreen *screen = c.open();
        ASSERT_TRUE(screen);
        // max(no_nota) picks the highest-numbered posted document of the code. An empty result
        // stops the case on the next line.
        const QString number = QString::fromStdString(database->scalar(
            std::string("select max(no_nota) from orvena_db3.bukti where ispost = '1' and kd_transaksi = '") +
            c.code + "'"));
        ASSERT_FALSE(number.isEmpty());
        // Loads that stored document into the input page, so the print reflects it.
        screen->loadDocument(0, number);
        // The corrections are always previewed: they offer no "Preview" box that would say otherwise.
        const bool alwaysPreviewed = c.code == std::string("799") || c.code == std::string("804");
        // For 799 and 804 the box is hidden, yet checking it below is harmless, and they still
        // preview.
        EXPECT_EQ(screen->previewBox()->isHidden(), alwaysPreviewed);
        screen->previewBox()->setChecked(true);
        // The page count and destination are reset so that a value left from the previous case
        // cannot pass this one.
        pages = 0;
        shownPreview = false;
        screen->BtnPrintInputClick();
        // At least one page is required, since corrections may run over more than one page.
        ASSERT_GE(pages, 1);
        EXPECT_TRUE(shownPreview);
        // Corrections measure 139.7 mm against 140 for the other documents, and both checks allow
        // 0.5 mm either way.
        EXPECT_NEAR(pageSizeMm().height(), c.pageHeight, 0.5);
        const QString printed = text();
        EXPECT_TRUE(printed.contains(number));
        for (const QString &expected : c.texts)
            EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n"
                                                    << printed.toStdString();
    }

    // The partner print of 799 and the lists of the hand-overs and corrections.
    auto *corrections = qobject_cast<TPermintaanKoreksiFrm *>(screens.at(2).data());
    // screens.at(2) is expected to be the third screen opened in this test, the 799 case; the cast
    // confirms it.
    ASSERT_TRUE(corrections);
    // The partner print replaces print.pdf, and each expected text is then read from it.
    corrections->BtnPrintMitraClick();
    for (const QString &expected : {QStringLiteral("MUTASI HASIL SOFTCONE"), QStringLiteral("Kode : 799"),
                                    QStringLiteral("Telah diserahkan barang-barang berikut :"),
                                    QStringLiteral("NO ITEM Qty (Kg) Qty (Pcs)")})
        EXPECT_TRUE(text().contains(expected)) << expected.toStdString();

    struct ListCase {
        // The position of the screen in screens: 1 is the 796 case and 2 is the 799 case.
        int screen;
        QStringList texts;
    };
    for (const ListCase &c :
         {ListCase{1,
                   {"SERAH TERIMA KE GUDANG WARNA", "Mengetahui,", "Dibuat Oleh,", "Sub Dept Head Dyeing",
                    "Adm Dyeing", "operator", "TOTAL"}},
          ListCase{2,
                   {"799. KOREKSI HASIL PROSES", "NO. NOTA TANGGAL DIVISI SHIFT/GRUP KODE NAMA BARANG SATUAN",
                    "LOKASI AWAL AKHIR SELISIH", "Hal : 1"}}}) {
        DocumentScreen *screen = screens.at(c.screen);
        screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
        // A range from 40 days back to today, so that the stored posted documents fall inside it.
        screen->vTglAwal()->setPickedDate(QDate::currentDate().addDays(-40));
        screen->vTglAkhir()->setPickedDate(QDate::currentDate());
        screen->BtnOkClick();
        // An empty list would print only headings, so rows are required first.
        ASSERT_GT(screen->QBrowse().rowCount(), 0);
        screen->BtnPrintBrowseClick();
        const QString printed = text();
        for (const QString &expected : c.texts)
            EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n"
                                                    << printed.toStdString();
    }
}

// A layout saved from the designer replaces the declared one for that screen's prints.
TEST_F(PrintTest, ListsPrintTheLayoutSavedFromTheDesigner) {
    auto *screen = open<THasilSoftConesFrm>(&openHasilSoftConesFrm, "HasilMesin1", "791. Hasil Mesin",
                                            {"791", "10", "10"});
    ASSERT_TRUE(screen);
    // A copy of the declared softcone list, with one column's title changed so it can be
    // recognised in the print.
    report::Report changed = StageReports::softconeList();
    changed.column(QStringLiteral("KETERANGAN"))->title = QStringLiteral("BENANG SOFTCONE");
    // Storing a layout takes the design right of the screen.
    database->exec("update orvena_db3.vuser_menu b set hak_design = '1' from orvena_db3.menu_tipe_detail a"
                   " where a.imenu = b.imenu and b.vuser = 'operator' and a.nama_component = 'HasilMesin1'");
    // The layout store works on the fixture's connection.
    report::ReportLayoutStore store(*connection);
    // The key is the transaction code followed by ".browse", which the browse print looks up.
    store.save(QStringLiteral("791.browse"), changed);
    screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
    screen->BtnOkClick();
    screen->BtnPrintBrowseClick();
    EXPECT_TRUE(text().contains("BENANG SOFTCONE"));
    // Removing the layout and then the right puts the suite's data back. The next print uses the
    // declared layout again.
    store.remove(QStringLiteral("791.browse"));
    database->exec("update orvena_db3.vuser_menu b set hak_design = '0' from orvena_db3.menu_tipe_detail a"
                   " where a.imenu = b.imenu and b.vuser = 'operator' and a.nama_component = 'HasilMesin1'");
    screen->BtnPrintBrowseClick();
    EXPECT_TRUE(text().contains("NAMA BARANG"));
}
