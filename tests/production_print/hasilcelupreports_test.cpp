/*
 * These tests check the dyeing-result reports: the browse list and the single printed document are
 * built with HasilCelupReports from row sources and fixed maps, then turned into pages by writePdf
 * or layOut. Each PDF is read back with the external pdftotext and pdfinfo tools, so the tests
 * need those tools on the PATH. The browse tests check page count, paper height, wording, per-page
 * row numbering and where the sums land. The document tests check both paper sizes, that the
 * document's own signatories are printed, and how a long document continues onto the next sheet.
 */
#include "support/qtprinters.h"

#include "core/report/reportrenderer.h"
#include "core/report/rowsource.h"
#include "production/hasilcelupreports.h"

#include <QBuffer>
#include <QDate>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Only standard output is returned, decoded as UTF-8, after waiting at most 30 seconds; stderr and
// the exit code are ignored, so a missing tool gives an empty string and the checks built on it
// fail.
QString run(const QString &program, const QStringList &args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of a PDF's pages `first`..`last` as pdftotext reads it, blanks squeezed to one.
QString pdfText(const QString &path, int first, int last) {
    // -f and -l bound an inclusive page range, -layout keeps each printed row on one text line in
    // column order, and "-" sends the text to standard output.
    QString text = run(QStringLiteral("pdftotext"),
                       {QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"),
                        QString::number(last), QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Only spaces and tabs are squeezed, not line breaks, so each expected string must sit on one
    // printed line while column gaps of any width still read as one space.
    return text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

// pdfinfo reports the size in points; 842 pts × 25.4 / 72 ≈ 297.0 mm. With no match an empty
// QSizeF comes back and the EXPECT_NEAR checks fail.
QSizeF pdfPageSizeMm(const QString &path) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
            .match(run(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch()
               ? QSizeF(match.captured(1).toDouble() * 25.4 / 72, match.captured(2).toDouble() * 25.4 / 72)
               : QSizeF();
}

// Yields 0 when pdfinfo is missing or prints no "Pages:" line, so the comparison with writePdf's
// count then fails.
int pdfPages(const QString &path) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Company values that the browse list prints as its heading on the first page only.
const QVariantMap Company{{"PERUSAHAAN", "PT. TAVOLEN"},
                          {"ALAMAT1", "Jl. Raya Pekalongan No. 12"},
                          {"TELEPON1", "Telp. (0285) 412345 Fax. (0285) 412346"}};

// Transaction-type values; TTD1..TTD3 are the default signatories, which the browse list prints
// but the document replaces with its header's own TTD names.
const QVariantMap Transaksi{{"KD_TRANSAKSI", "792"},
                            {"NAMA_TRANSAKSI", "HASIL CELUP"},
                            {"PREFIX", "HC-1"},
                            {"DOC_ISO", "FM-PRD-792/01"},
                            {"DISTRIBUSI", "Putih: Produksi, Merah: Gudang, Kuning: Arsip"},
                            {"DIV1", "Dibuat Oleh,"},
                            {"DIV2", "Diperiksa Oleh,"},
                            {"DIV3", "Diketahui Oleh,"},
                            {"TTD1", "SUTRISNO"},
                            {"TTD2", "WAHYUDI"},
                            {"TTD3", "HARTONO"},
                            {"JAB1", "Operator Celup"},
                            {"JAB2", "Kepala Regu"},
                            {"JAB3", "Manager Produksi"}};

// Rows of the browse view: `documents` documents of three lines each, 10 pieces of 1.25 kg a line.
VectorRowSource browseRows(int documents) {
    // Values are added in this column order. Document d gets IBUKTI 1000 + d and a five-digit
    // padded nota, so d = 0 gives "792-18-00001"; line l gets machine "21-M0(l+1)" and lot
    // "LOT-(d+1)-(l+1)". For 30 documents this gives 90 rows, summing 90 × 12.5 = 1,125.00 kg and
    // 90 × 10 = 900 pcs.
    VectorRowSource rows({"IBUKTI", "NO_NOTA", "TGL", "SHIFT", "GRUP", "KD_SUB_LOKASI", "JML", "NO_LOT",
                          "KETERANGAN", "WARNA", "QTY1", "QTY2"});
    for (int d = 0; d < documents; ++d) {
        for (int l = 0; l < 3; ++l) {
            rows.addRow(
                QVariantList{1000 + d, QStringLiteral("792-18-%1").arg(d + 1, 5, 10, QLatin1Char('0')),
                             QDateTime(QDate(2018, 3, 5), QTime(7, 30)), "1", "A",
                             QStringLiteral("21-M%1").arg(l + 1, 2, 10, QLatin1Char('0')), 24,
                             QStringLiteral("LOT-%1-%2").arg(d + 1).arg(l + 1), "BENANG TC 30/1 SOFTCONE",
                             l == 2 ? "MERAH MAROON TUA SEKALI" : "BIRU DONKER", 12.5, 10});
        }
    }
    return rows;
}

// The PCS column totals 40 + 8 + 1 = 49 and the KG column 50 + 9.6 + 1.333 = 60.933, printed as
// "60.93". The long first description is expected to spill, with its colour, batch and quantities
// on a following text line.
VectorRowSource documentLines() {
    VectorRowSource lines({"IBUKTI", "NO_MESIN", "QTY3", "QTY4", "KD_ITEM", "KETERANGAN", "KD_WARNA", "WARNA",
                           "NO_BATCH", "QTY2", "QTY1", "KD_ITEM2"});
    lines.addRow(QVariantList{1, "21-M01", 24, 60, "21.00015",
                              "BENANG TC 30/1 SOFTCONE UNTUK SARUNG TENUN MOTIF KOTAK", "B012", "BIRU DONKER",
                              "05/03/18", 40, 50.0, "LOT-1"});
    lines.addRow(QVariantList{1, "21-M02", 12, 30, "21.00016", "BENANG RAYON 40/1", "M003", "MERAH",
                              "05/03/18", 8, 9.6, "LOT-2"});
    lines.addRow(QVariantList{1, "21-M03", 24, 60, "21.00017", "BENANG KATUN 20/2", "H001", "HITAM",
                              "05/03/18", 1, 1.333, "LOT-3"});
    return lines;
}

// Header of the printed document: TGL 08:15 prints as "05 Mar 2018", SHIFT and GRUP print together
// as "1/A", and TTD1..TTD3 are the signatories that must appear in place of the transaction's
// defaults.
const QVariantMap Header{{"IBUKTI", 1},
                         {"NO_NOTA", "792-18-00007"},
                         {"NO_BUKTI", "WO/2018/03/0042"},
                         {"TGL", QDateTime(QDate(2018, 3, 5), QTime(8, 15))},
                         {"SHIFT", "1"},
                         {"GRUP", "A"},
                         {"KD_DIV", "312"},
                         {"KETERANGAN", "Celup ulang dua mesin karena belang"},
                         {"TTD1", "BUDI"},
                         {"TTD2", "ANTON"},
                         {"TTD3", "SURYA"}};

} // namespace

// The list of the browse page, written as a PDF: title, heads, rows, "JUMLAH", signatures and the page
// number on every page, word for word.
TEST(HasilCelupReports, BrowseListReadsBackWordForWord) {
    // The directory and the PDFs written into it are removed when the test ends.
    QTemporaryDir dir;
    const VectorRowSource rows = browseRows(30); // 90 lines: more than one A4 page
    const Report layout = HasilCelupReports::browseLayout();
    const ReportData data =
        HasilCelupReports::browseData(rows, "792. HASIL PENCELUPAN", "01/03/2018", "31/03/2018", Company,
                                      Transaksi, "budi, 05 Mar 2018 10:12");
    const QString path = dir.filePath("browse.pdf");
    // writePdf returns the number of pages it wrote; the test cross-checks that number against
    // pdfinfo.
    const int pages = writePdf(layout, data, path);
    ASSERT_GE(pages, 2);
    EXPECT_EQ(pdfPages(path), pages);
    const QSizeF size = pdfPageSizeMm(path);
    // Only the height is checked; 297 mm is A4 within half a millimetre.
    EXPECT_NEAR(size.height(), 297, 0.5);

    const QString first = pdfText(path, 1, 1);
    for (const char *text :
         {"PT. TAVOLEN", "Jl. Raya Pekalongan No. 12", "Telp. (0285) 412345 Fax. (0285) 412346",
          "=====", "792. HASIL PENCELUPAN", "01/03/2018 s/d 31/03/2018", "budi, 05 Mar 2018 10:12",
          "NO NO. NOTA TANGGAL GRUP MESIN", "SPINDLE NO LOT NAMA BARANG WARNA KG PCS",
          "1 792-18-00001 05 Mar 2018 A 21-M01 24 LOT-1-1", "BENANG TC 30/1", "BIRU DONKER 12.50 10",
          "2 05 Mar 2018 A 21-M02 24 LOT-1-2", "Hal : 1"})
        EXPECT_TRUE(first.contains(QLatin1String(text))) << text << "\n" << first.toStdString();
    // The sums follow the last of the 90 rows, so they cannot fall on page 1 of a list of at least
    // two pages.
    EXPECT_FALSE(first.contains(QLatin1String("JUMLAH")));

    const QString second = pdfText(path, 2, 2);
    EXPECT_TRUE(second.contains(QLatin1String("Hal : 2")));
    EXPECT_TRUE(second.contains(QLatin1String("NO NO. NOTA TANGGAL GRUP MESIN")));
    // The column heads repeat on each page, but the company heading is printed on the first page
    // only.
    EXPECT_FALSE(second.contains(QLatin1String("PT. TAVOLEN")));

    // The sums and the signatures come after the last row, wherever the pages break.
    const QString all = pdfText(path, 1, pages);
    // The lot of the last line of the last document marks the end of the rows; ASSERT_GT 0 also
    // stops the test when it is not found.
    const qsizetype lastRow = all.indexOf(QLatin1String("LOT-30-3"));
    ASSERT_GT(lastRow, 0);
    // 1,125.00 is printed with a thousands separator and two decimals; the count of 900 pcs has
    // none.
    EXPECT_GT(all.indexOf(QLatin1String("JUMLAH 1,125.00 900")), lastRow) << all.toStdString();
    for (const char *text : {"Dibuat Oleh,", "Diperiksa Oleh,", "Diketahui Oleh,", "SUTRISNO", "WAHYUDI",
                             "HARTONO", "Operator Celup", "Kepala Regu", "Manager Produksi"})
        EXPECT_GT(all.indexOf(QLatin1String(text)), lastRow) << text;
}

// Row numbers start again at 1 on every page of the list; a document number is not repeated on the lines
// of the same document but printed again at the top of a page.
TEST(HasilCelupReports, BrowseListNumbersRowsPerPage) {
    const VectorRowSource rows = browseRows(30);
    const Report layout = HasilCelupReports::browseLayout();
    const ReportData data = HasilCelupReports::browseData(rows, "792. HASIL PENCELUPAN", "01/03/2018",
                                                          "31/03/2018", Company, Transaksi, "x");
    // Laying out into an in-memory QPdfWriter at 1200 dpi gives the placed items with their
    // positions, with no file and no external tool.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    // The page setup must be applied before layOut so the layout is computed against the report's
    // paper and margins.
    applyPageSetup(layout.page, writer);
    const LaidOutReport out = layOut(layout, data, writer);
    ASSERT_GE(out.pageCount(), 2);

    // The x where the "no" column's text starts is the left margin plus the cell padding; the nota
    // column starts one "no" width further. Items are matched to these positions within 0.01.
    const double numberLeft = layout.page.marginsMm.left() + layout.cellPadding;
    const double notaLeft = numberLeft + layout.column("no")->width;
    int row = 0;
    for (const PlacedPage &page : out.pages) {
        QStringList numbers;
        QStringList notas;
        for (const PlacedItem &item : page.items) {
            // Only detail-band items count, so heads and sums that share these x positions are
            // ignored.
            if (item.band != QLatin1String("detail"))
                continue;
            if (std::abs(item.rect.left() - numberLeft) < 0.01)
                numbers.append(item.text);
            if (std::abs(item.rect.left() - notaLeft) < 0.01)
                notas.append(item.text);
        }
        QStringList expectedNumbers;
        QStringList expectedNotas;
        // i restarts on each page while row runs across pages. A nota is expected on a page's
        // first row or on the first line of each document (row % 3 == 0). For example, a page
        // starting at global row 40, the second line of a document, still expects that document's
        // nota.
        for (int i = 0; i < numbers.size(); ++i, ++row) {
            expectedNumbers.append(QString::number(i + 1));
            if (i == 0 || row % 3 == 0)
                expectedNotas.append(rows.value(row, "no_nota").toString());
        }
        EXPECT_EQ(numbers, expectedNumbers);
        EXPECT_EQ(notas, expectedNotas);
    }
    // All 90 rows must be found across the pages, so none are dropped or repeated at a page break.
    EXPECT_EQ(row, 90);
}

// The printed document on the paper of "Ukuran Ketas": head, lines with their numbers, totals, remark,
// signatures of the document under the transaction type's captions, distribution and print stamp.
TEST(HasilCelupReports, DocumentReadsBackWordForWordOnA4AndA5) {
    QTemporaryDir dir;
    const VectorRowSource lines = documentLines();
    const ReportData data = HasilCelupReports::documentData(lines, Header, Transaksi, "DYEING", Company,
                                                            "budi, 05 Mar 2018 10:12");
    // Both papers are 210 mm wide; only the expected height differs between the two passes.
    for (const auto &[paper, height] : {std::pair{"A5", 140.0}, std::pair{"A4", 297.0}}) {
        SCOPED_TRACE(paper);
        Report layout = HasilCelupReports::documentLayout();
        // A fresh layout is taken in each pass, so the A4 pass changes the default rather than the
        // previous pass's setting.
        EXPECT_EQ(layout.page.paper, QStringLiteral("A5")); // the screen's default choice
        // setPaper reports an unknown name by returning false; ASSERT then ends the test.
        ASSERT_TRUE(layout.page.setPaper(QLatin1String(paper)));
        const QString path = dir.filePath(QLatin1String(paper) + QStringLiteral(".pdf"));
        // Three lines fit on a single sheet of either paper.
        ASSERT_EQ(writePdf(layout, data, path), 1);
        const QSizeF size = pdfPageSizeMm(path);
        EXPECT_NEAR(size.width(), 210, 0.5);
        EXPECT_NEAR(size.height(), height, 0.5);

        const QString text = pdfText(path, 1, 1);
        for (const char *expected : {"PT. TAVOLEN",
                                     "No. Nota",
                                     "792-18-00007",
                                     "HASIL CELUP",
                                     "Model : HC-1",
                                     "No. Doc : FM-PRD-792/01",
                                     "No. WO : WO/2018/03/0042",
                                     "Tanggal : 05 Mar 2018",
                                     "Divisi : DYEING",
                                     "Shift/ Grup : 1/A",
                                     "Telah diproduksi barang-barang berikut :",
                                     "NO MESIN JML KPS KODE BENANG WARNA BATCH PCS KG",
                                     "1 21-M01 24 60 21.00015 BENANG TC 30/1 SOFTCONE",
                                     "BIRU DONKER 05/03/18 40 50.00",
                                     "2 21-M02 12 30 21.00016 BENANG RAYON 40/1 MERAH 05/03/18 8 9.60",
                                     "3 21-M03 24 60 21.00017 BENANG KATUN 20/2 HITAM 05/03/18 1 1.33",
                                     "49 60.93",
                                     "Catatan : Celup ulang dua mesin karena belang",
                                     "Dibuat Oleh,",
                                     "Diperiksa Oleh,",
                                     "Diketahui Oleh,",
                                     "BUDI",
                                     "ANTON",
                                     "SURYA",
                                     "Operator Celup",
                                     "Kepala Regu",
                                     "Manager Produksi",
                                     "Putih: Produksi, Merah: Gudang, Kuning: Arsip",
                                     "budi, 05 Mar 2018 10:12"})
            EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
        // The signatories are the document's, not the transaction type's defaults.
        EXPECT_FALSE(text.contains(QLatin1String("SUTRISNO")));
    }
}

// A document with many lines runs onto a second A5 sheet with the column heads again; the line numbers go
// on, and the totals and signatures come once, after the last line.
TEST(HasilCelupReports, LongDocumentContinuesOnTheNextSheet) {
    QTemporaryDir dir;
    VectorRowSource lines(
        {"NO_MESIN", "QTY3", "QTY4", "KD_ITEM", "KETERANGAN", "WARNA", "NO_BATCH", "QTY2", "QTY1"});
    // 30 identical lines; the totals on the last sheet are 30 × 2 = 60 pcs and 30 × 2.5 = 75.00
    // kg.
    for (int i = 0; i < 30; ++i)
        lines.addRow(QVariantList{"21-M01", 24, 60, "21.00015", "BENANG", "BIRU", "05/03/18", 2, 2.5});
    const ReportData data = HasilCelupReports::documentData(lines, Header, Transaksi, "DYEING", Company, "x");
    const QString path = dir.filePath("long.pdf");
    // The layout's default paper is used, which the previous test shows is A5.
    const int pages = writePdf(HasilCelupReports::documentLayout(), data, path);
    ASSERT_GE(pages, 2);
    const QString second = pdfText(path, 2, 2);
    EXPECT_TRUE(second.contains(QLatin1String("NO MESIN JML KPS KODE BENANG WARNA BATCH PCS KG")));
    // The introductory sentence belongs to the first sheet's head only; continuation sheets repeat
    // just the column heads.
    EXPECT_FALSE(second.contains(QLatin1String("Telah diproduksi")));
    const QString last = pdfText(path, pages, pages);
    // Line numbers keep counting across sheets, so the last line is numbered 30.
    EXPECT_TRUE(last.contains(QLatin1String("30 21-M01")));
    EXPECT_TRUE(last.contains(QLatin1String("60 75.00")));
    EXPECT_TRUE(last.contains(QLatin1String("Manager Produksi")));
    // The signatures come only after the last line, so a two-sheet document has none on sheet one.
    EXPECT_FALSE(pdfText(path, 1, 1).contains(QLatin1String("Manager Produksi")));
}
