/*
 * Tests the warehouse receipt screens as a clerk uses them, on a database that ScreensTest builds
 * once for the whole suite. Each test puts source documents into that database, either through the
 * fixture's hand-over poster or by direct inserts. It then drives a screen through the fixture's
 * helpers and checks the window, the stored rows, the list grid, the exported SYLK file and the
 * printed PDF read back as text. Export and print are captured by swapping in hooks that return
 * the previous hook, which the test puts back right after the click. `prompt` has its answer set
 * before the step that asks, and the test reads the texts it showed.
 */
#include "receipts_fixture.h"

#include "support/qtprinters.h"

#include "core/report/reportrenderer.h"
#include "widgets/reportpreview.h"
#include "widgets/datepicker.h"
#include "widgets/exportdialogue.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// The receipt screens as their menu entries open them: caption, header band, the fetch button and the
// receipt kinds of each code; the day-date period, the spreadsheet export with the offer to view it, and the
// printed receipt.
class ScreensTest : public ReceiptsTest {
public:
    // Runs once per suite, so every test shares this database. The grey-yarn list test counts the
    // 882 receipts of one fixed past day, so no other test may store 882 receipts on that day.
    static void SetUpTestSuite() { createReceiptsDatabase("warehouse_receipts_screens"); }
};

TEST_F(ScreensTest, EachMenuEntryOpensItsReceiptWithItsBandFetchAndKinds) {
    // In `title`, the code is followed by the caption in capitals. An empty `band` means the
    // header panel shows "code. name" from orvena_db3.transaksi. `kinds` are the entries of the
    // "no_resep" combo, and `storedKind` is what bukti4.no_resep holds once the first line is
    // entered.
    const struct {
        const char *screenClass, *menuItem, *caption;
        QStringList codes;
        QString title, band;
        bool fetch;
        QStringList kinds;
        QString storedKind;
        QString place; // of a new line
    } entries[] = {
        {"TPenerimaanHasilCelupFrm", "HasilProduksiCelup1", "881. Hasil Produksi Celup", {"881", "30", "30"},
         "881881. HASIL PRODUKSI CELUP", "", true, {}, "", "30-00000"},
        {"TPenerimaanKGFrm", "HasilKelos1", "882. Gudang Benang Grey", {"882", "30", "30"},
         "882882. GUDANG BENANG GREY", "", false, {}, "", "30-00000"},
        {"TPenerimaanKGFrm", "ReturDariZiridaru1", "883. Retur Dari Produksi", {"883", "30", "30"},
         "883883. RETUR DARI PRODUKSI", "", false, {"DARI PERSIAPAN", "DARI TENUN"},
         "DARI PERSIAPAN", "30-00000"},
        {"TPenerimaanKGFrm", "ReturDariMitra1", "884. Retur Dari Mitra", {"884", "30", "30"},
         "884884. RETUR DARI MITRA", "884. RETUR DARI MITRA", false, {"DARI MITRA"}, "DARI MITRA", "30-00000"},
        {"TValidasiPenyerahanBBFrm", "Lainnya1", "884. Lainnya/ Koreksi", {"884", "30", "30"},
         "884884. LAINNYA/ KOREKSI", "", true, {"KOREKSI", "PROSES ULANG", "KELUAR PROSES", "LAINNYA"},
         "KELUAR PROSES", "30-00000"},
        {"TValidasiPenyerahanBBFrm", "erimaHasilDoubling1", "885. Terima Hasil Doubling", {"885", "30", "30"},
         "885885. TERIMA HASIL DOUBLING", "", true, {}, "", "30-00000"},
        {"TPenerimaan_JasaKelosFrm", "PenerimaanJasaKelos", "886. Penerimaan Jasa Kelos", {"886", "30", "30"},
         "886886. PENERIMAAN JASA KELOS", "", true, {}, "", "30-00000"},
    };
    for (const auto &e : entries) {
        SCOPED_TRACE(e.caption);
        ReceiptScreen *screen = openEntry(e.screenClass, e.menuItem, e.caption, e.codes);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->windowTitle(), e.title);
        const QString name = QString::fromStdString(database->scalar(
            "select nama_transaksi from orvena_db3.transaksi where kd_transaksi = '" +
            e.codes.value(0).toStdString() + "'"));
        // For 881 the band is empty, so the expected text is "881. " followed by its
        // nama_transaksi. Only the 884 Mitra entry gives the band outright.
        EXPECT_EQ(screen->headerPanel()->text(),
                  e.band.isEmpty() ? e.codes.value(0) + ". " + name : e.band);
        // isHidden reads only the widget's own hidden flag, so this holds even when the tab that
        // holds the button is not the current one.
        EXPECT_EQ(!screen->fetchButton()->isHidden(), e.fetch);
        auto *kind = qobject_cast<QComboBox *>(screen->headerEditor("no_resep"));
        ASSERT_TRUE(kind);
        // The kind combo is hidden exactly when the entry offers no kinds.
        EXPECT_EQ(!kind->isHidden(), !e.kinds.isEmpty());
        QStringList offered;
        for (int i = 0; i < kind->count(); ++i)
            offered << kind->itemText(i);
        EXPECT_EQ(offered, e.kinds);

        startReceipt(*screen, "REF-" + e.codes.value(0));
        // A new receipt's defaults concatenated: shift "0", grup "E", kd_div "220", status "IN".
        EXPECT_EQ(screen->QMaster().field("shift").asString() + screen->QMaster().field("grup").asString() +
                      screen->QMaster().field("kd_div").asString() + screen->QMaster().field("status").asString(),
                  "0E220IN");
        // The checks below read the header back from bukti4 by its ibukti, so entering the line
        // grid must have stored it. On failure, the prompt's texts explain why.
        ASSERT_TRUE(screen->wwDBGrid1Enter()) << prompt.texts().join(" | ").toStdString();
        EXPECT_EQ(screen->QDetail().field("kd_sub_lokasi").asString(), e.place);
        EXPECT_EQ(screen->QDetail().field("no_batch").asString(), "-");
        // The coalesce makes a receipt with no kind compare equal to an entry's empty
        // `storedKind`.
        EXPECT_EQ(database->scalar("select coalesce(no_resep, '') from orvena_db3.bukti4 where ibukti = " +
                                   screen->QMaster().field("ibukti").asString().toStdString()),
                  e.storedKind.toStdString());
        // The place list follows the location stage.
        ASSERT_TRUE(screen->openLookup("kd_sub_lokasi"));
        Dataset &places = *screen->lookupList("kd_sub_lokasi")->dataset();
        screen->lookupList("kd_sub_lokasi")->hide();
        ASSERT_FALSE(places.isEmpty());
        // Each offered place must belong to the location stage in the third code. For codes
        // {"881", "30", "30"}, every place starts with "30-".
        for (int row = 0; row < places.rowCount(); ++row)
            EXPECT_TRUE(places.valueAt(row, places.field("kd_sub_lokasi").index()).toString().startsWith(
                e.codes.value(2) + "-"));
        // Sets the answer for any prompt that closing the screen shows.
        prompt.answer(Prompt::Answer::Ok);
        screen->close();
    }
}

// The division's name stands beside its code: the default division of a new receipt, a code typed over it,
// a code that names no division (no name), and the stored receipt.
TEST_F(ScreensTest, TheDivisionShowsItsNameBesideItsCode) {
    const auto nameOf = [](const char *code) {
        return QString::fromStdString(
            database->scalar(std::string("select nama_divisi from orvena_db3.divisi where kd_div = '") + code + "'"));
    };
    // Both names must exist; otherwise the empty label expected for "999" would prove nothing.
    ASSERT_FALSE(nameOf("220").isEmpty());
    ASSERT_FALSE(nameOf("313").isEmpty());
    ReceiptScreen *screen = open881();
    ASSERT_TRUE(screen);
    startReceipt(*screen, "REF-DIV");
    QLabel *name = screen->divisionNameLabel();
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(name->text(), nameOf("220"));
    auto *division = qobject_cast<QLineEdit *>(screen->headerEditor("kd_div"));
    ASSERT_TRUE(division);
    // Tab leaves the field, which is when the typed code is looked up.
    const auto typeDivision = [&](const char *code) {
        division->setFocus();
        division->selectAll();
        QTest::keyClicks(division, QLatin1String(code));
        QTest::keyClick(division, Qt::Key_Tab);
        QApplication::processEvents();
    };
    // "999" names no division, so the label is cleared rather than keeping "220"'s name.
    typeDivision("999");
    EXPECT_EQ(name->text(), QString());
    typeDivision("313");
    EXPECT_EQ(name->text(), nameOf("313"));
    ASSERT_TRUE(screen->wwDBGrid1Enter()) << prompt.texts().join(" | ").toStdString();
    const QString stored = screen->QMaster().field("ibukti").asString();
    EXPECT_EQ(database->scalar("select kd_div from orvena_db3.bukti4 where ibukti = " + stored.toStdString()),
              "313");
    // The name still shows after the receipt has been stored with the typed division.
    EXPECT_EQ(name->text(), nameOf("313"));
    prompt.answer(Prompt::Answer::Ok);
    screen->close();
}

TEST_F(ScreensTest, TheDayPeriodRefusesAnEndBeforeTheStartAndTheListExportsWithAnOfferToView) {
    // One hand-over line: 10 pieces, 12.5 kg, ratio 1.25, colour A01, batch UJI-S1.
    const QString number = postHandOver("(10, 12.5, 1.25, 'A01', 'UJI-S1')");
    ReceiptScreen *screen = open881();
    ASSERT_TRUE(screen);
    fetchInto(*screen, number);
    // Posting is checked before the save, so the saved receipt is stored as posted.
    screen->postingBox()->setChecked(true);
    click(*screen, "BtnSimpan");
    screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);

    const QDate today = QDate::currentDate();
    EXPECT_EQ(screen->vTglAwal()->pickedDate(), today);
    EXPECT_EQ(screen->vTglAkhir()->pickedDate(), today);
    // An end before the start is refused with this message, and the end goes back to today.
    screen->vTglAkhir()->setPickedDate(today.addDays(-1));
    EXPECT_EQ(prompt.messages(), QStringList{"Tanggal Akhir harus LEBIH BESAR dari Tanggal Awal !"});
    EXPECT_EQ(screen->vTglAkhir()->pickedDate(), today);
    // A new start moves the end to it, so the end has to be set back to today for the period to
    // cover the receipt.
    screen->vTglAwal()->setPickedDate(today.addDays(-3));
    EXPECT_EQ(screen->vTglAkhir()->pickedDate(), today.addDays(-3)) << "a new start sets the end to it";
    screen->vTglAkhir()->setPickedDate(today);

    click(*screen, "BtnOk");
    EXPECT_TRUE(screen->QBrowse().locate("no_bukti", number));
    EXPECT_TRUE(screen->button("BtnPrintBrowse")->isHidden());

    QTemporaryDir folder;
    QString proposed, opened;
    // The chooser records the name the screen proposes, in the form "name .extension", and saves
    // into the temporary folder instead of asking.
    const auto previousChooser = ExportDialogue::setSaveChooser(
        [&](const QString &name, const QString &extension, const QString &) {
            proposed = name + " ." + extension;
            return folder.filePath("terima.XLK");
        });
    const auto previousOpener = ExportDialogue::setFileOpener([&](const QString &path) { opened = path; });
    prompt.clearShown();
    // "Yes" to the offer to view the file, so the file opener receives the written path.
    prompt.answer(Prompt::Answer::Yes);
    click(*screen, "BtnExport");
    ExportDialogue::setSaveChooser(previousChooser);
    ExportDialogue::setFileOpener(previousOpener);
    EXPECT_EQ(prompt.questions(), QStringList{"Ekspor Data Sukses, Lihat Hasil ?"});
    // The dates' slashes cannot stand in a file name.
    EXPECT_EQ(proposed.toStdString(),
              (screen->headerPanel()->text() + " " + today.addDays(-3).toString("dd-MM-yyyy") + " sd " +
               today.toString("dd-MM-yyyy") + ".xlK .XLK")
                  .toStdString());
    EXPECT_EQ(opened, folder.filePath("terima.XLK"));
    QFile written(opened);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(written.readAll());
    EXPECT_TRUE(content.contains("TRANSAKSI MASUK LAINNYA GW"));
    EXPECT_TRUE(content.contains(number));
}

namespace {

// The cells of a SYLK file: row -> column -> the value as written (a number, or the text without quotes).
QMap<int, QMap<int, QString>> sylkCells(const QString &content) {
    QMap<int, QMap<int, QString>> cells;
    // A cell record reads C;Y<row>;X<column>;K<value>. Lines split on CRLF that are not cell
    // records are skipped.
    static const QRegularExpression cell(QStringLiteral("^C;Y(\\d+);X(\\d+);K(.*)$"));
    for (const QString &line : content.split(QStringLiteral("\r\n"))) {
        const auto match = cell.match(line);
        if (!match.hasMatch())
            continue;
        QString value = match.captured(3);
        // A quoted text loses its first and last characters, so K"Kg" yields Kg. A later record
        // for the same row and column overwrites the earlier one.
        if (value.startsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        cells[match.captured(1).toInt()][match.captured(2).toInt()] = value;
    }
    return cells;
}

} // namespace

// The grey-yarn receipts' list shows each line's kilograms and pieces with their fractions; its footers sum
// them in the pictures of their columns, so that they read as the sums of what is shown, and the exported
// total row holds the exact sums of the exported rows.
TEST_F(ScreensTest, TheGreyYarnListShowsFractionsAndItsExportedTotalsAddUpTheRows) {
    const struct {
        const char *kg, *pcs;
    } lines[] = {{"12.3", "9.84"}, {"25", "20"}};
    // Two grey-yarn receipts stored straight in bukti4 on 2024-02-10, holding kilograms in qty1
    // and pieces in qty6: 12.3 kg with 9.84 pieces, and 25 kg with 20 pieces.
    for (const auto &line : lines)
        database->exec(std::string("do $$ declare h integer; begin "
                                   "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status) "
                                   "values ('882', timestamp '2024-02-10 09:00', '0', 'E', '220', 'IN') "
                                   "returning ibukti into h; "
                                   "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, keterangan, rasio, "
                                   "  kd_sub_lokasi, kd_warna, no_batch, qty1, qty6) "
                                   "values (h, '30.14699', 'BENANG UJI', 1.25, '30-00000', 'A01', '-', ") +
                       line.kg + ", " + line.pcs + "); end $$;");
    ReceiptScreen *screen =
        openEntry("TPenerimaanKGFrm", "HasilKelos1", "882. Gudang Benang Grey", {"882", "30", "30"});
    ASSERT_TRUE(screen);
    screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
    screen->vTglAwal()->setPickedDate(QDate(2024, 2, 10));
    screen->vTglAkhir()->setPickedDate(QDate(2024, 2, 10));
    click(*screen, "BtnOk");
    ASSERT_EQ(screen->QBrowse().rowCount(), 2) << prompt.texts().join(" | ").toStdString();

    DataGrid *list = screen->wwDBGrid2();
    QStringList kg, pcs;
    for (int row = 0; row < 2; ++row) {
        kg << list->view()->model()->index(row, list->columnOfField("qty1")).data().toString();
        pcs << list->view()->model()->index(row, list->columnOfField("qty2")).data().toString();
    }
    // Sorted because the test does not fix the list's row order. As strings, "20.00" sorts before
    // "9.84".
    kg.sort();
    pcs.sort();
    // Kilograms are shown with four decimals and pieces with two.
    EXPECT_EQ(kg, (QStringList{"12.3000", "25.0000"}));
    EXPECT_EQ(pcs, (QStringList{"20.00", "9.84"}));
    // The footers use the same pictures: 12.3 + 25 = 37.3 shows as "37.3000", and 9.84 + 20 =
    // 29.84.
    EXPECT_EQ(list->footer("qty1"), "37.3000");
    EXPECT_EQ(list->footer("qty2"), "29.84");

    QTemporaryDir folder;
    const auto previousChooser = ExportDialogue::setSaveChooser(
        [&](const QString &, const QString &, const QString &) { return folder.filePath("grey.XLK"); });
    const auto previousOpener = ExportDialogue::setFileOpener([](const QString &) {});
    prompt.clearShown();
    // "No" to viewing, so the file is only written.
    prompt.answer(Prompt::Answer::No);
    click(*screen, "BtnExport");
    ExportDialogue::setSaveChooser(previousChooser);
    ExportDialogue::setFileOpener(previousOpener);
    EXPECT_EQ(prompt.questions(), QStringList{"Ekspor Data Sukses, Lihat Hasil ?"});

    QFile written(folder.filePath("grey.XLK"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const auto cells = sylkCells(QString::fromUtf8(written.readAll()));
    ASSERT_FALSE(cells.isEmpty());
    // QMap keeps its keys sorted, so the last key is the bottom row, which holds the totals.
    const int footerRow = cells.lastKey();
    for (const char *title : {"Kg", "Pcs"}) {
        SCOPED_TRACE(title);
        int titleRow = 0, column = 0;
        // The outer loop stops after the first row that holds the title; a second match within
        // that same row would win.
        for (auto r = cells.cbegin(); r != cells.cend() && !column; ++r)
            for (auto c = r->cbegin(); c != r->cend(); ++c)
                if (c.value() == QLatin1String(title)) {
                    titleRow = r.key();
                    column = c.key();
                }
        ASSERT_GT(column, 0);
        double rows = 0;
        // Sums the data rows between the title and the totals. A missing cell adds 0, because an
        // empty string converts to 0.
        for (int r = titleRow + 1; r < footerRow; ++r)
            rows += cells.value(r).value(column).toDouble();
        EXPECT_NEAR(rows, std::string(title) == "Kg" ? 37.3 : 29.84, 1e-9);
        // The exported total must equal the exact sum of the exported rows, not just a rounded
        // figure.
        EXPECT_NEAR(cells.value(footerRow).value(column).toDouble(), rows, 1e-9);
    }
}

// The printed receipt, read back from PDF. With ZOROVERE_SCREENSHOTS set, the input page and the receipt are
// kept as pictures in that folder.
TEST_F(ScreensTest, ThePrintedReceiptListsTheLinesWithTheirTotals) {
    // Two lines: 120 pieces with 150 kg, and 80 pieces with 100 kg. The printed total row
    // therefore reads 200 pieces and 250.0000 kg.
    const QString number =
        postHandOver("(120, 150, 1.25, 'A01', 'UJI-P1'), (80, 100, 1.25, 'D04', 'UJI-P2')");
    ReceiptScreen *screen = open881();
    ASSERT_TRUE(screen);
    fetchInto(*screen, number);
    screen->postingBox()->setChecked(true);
    click(*screen, "BtnSimpan");
    const QString receipt = screen->QMaster().field("no_nota").asString();
    ASSERT_TRUE(receipt.startsWith("881-"));

    QTemporaryDir folder;
    const QString pdf = folder.filePath("terima.pdf");
    bool preview = false;
    // The presenter writes the report to the PDF instead of showing it, and records whether it was
    // sent to preview.
    const auto previous = report::setReportPresenter(
        [&](const report::Report &report, const report::ReportData &data, report::Destination to) {
            preview = to == report::Destination::Preview;
            report::writePdf(report, data, pdf);
        });
    click(*screen, "BtnPrintInput");
    report::setReportPresenter(previous);
    EXPECT_TRUE(preview);
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    text.waitForFinished(30000);
    // Runs of spaces and tabs from the layout mode collapse to one space, so the expected lines
    // compare word by word.
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).replace(QRegularExpression("[ \\t]+"), " ");
    for (const QString &expected :
         {QStringLiteral("Telah diterima barang-barang berikut :"), receipt, QStringLiteral("No. Bukti : ") + number,
          QStringLiteral("BW COTTON 30S/1 UJI MERAH MAROON UJI-P1 120 150.0000 30-00000"),
          QStringLiteral("TOTAL 200 250.0000"), QStringLiteral("Catatan : ") + number,
          QStringLiteral("Shift/ Grup : 0/E")})
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n" << printed.toStdString();

    // Without this variable, no pictures are kept.
    const QString target = qEnvironmentVariable("ZOROVERE_SCREENSHOTS");
    if (target.isEmpty())
        return;
    // Clears the grid's focus so the picture shows it without keyboard focus.
    screen->wwDBGrid1()->view()->clearFocus();
    QApplication::processEvents();
    ASSERT_TRUE(screen->grab().save(QDir(target).filePath("881-input.png")));
    // Renders only page one at 80 dpi. With -singlefile, pdftoppm names the file prefix.png with
    // no page number, which is the name checked next.
    QProcess::execute("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf,
                                   QDir(target).filePath("881-document")});
    EXPECT_TRUE(QFile::exists(QDir(target).filePath("881-document.png")));
}
