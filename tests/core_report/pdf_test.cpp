/*
 * Checks the sample list report written as a PDF, using the external pdfinfo and pdftotext tools:
 * the page count, which texts land on which page, the paper size, and the error for a path that
 * cannot be written. The barcode case lays the report out in memory, looks for the placed barcode
 * item, then paints page 0 into an image and scans one row of pixels across the bars.
 */
#include "sample.h"
#include "support/qtprinters.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Width and height in millimetres of the first page, as pdfinfo reports them in points.
QSizeF pdfPageSize(const QString &path) {
    const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch match = size.match(sample::pdfInfo(path));
    // A missing size line gives an empty QSizeF, so the size checks then fail instead of reading
    // garbage.
    if (!match.hasMatch())
        return {};
    // One point is 1/72 inch and an inch is 25.4 mm, so A4's 595.28 x 841.89 pts comes out as
    // about 210 x 297 mm.
    return QSizeF(match.captured(1).toDouble() * 25.4 / 72, match.captured(2).toDouble() * 25.4 / 72);
}

} // namespace

// A list written as a PDF reads back with its texts on the right pages, on the chosen paper.
TEST(ReportPdf, ListReadsBackPageByPage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Report r = sample::listReport();
    const VectorRowSource rows = sample::listRows(100);
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    // writePdf returns the page count; 100 detail rows of 5 mm each need 500 mm, more than one 297
    // mm sheet, so there must be at least two pages.
    const int pages = writePdf(r, sample::listData(&rows), path);
    ASSERT_GE(pages, 2);
    EXPECT_TRUE(
        sample::pdfInfo(path).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pages))));

    const QString first = sample::pdfText(path, 1, 1);
    for (const char *text :
         {"PT. TAVOLEN", "792. HASIL CELUP", "01/03/2018 s/d 31/03/2018", "budi, 05 Mar 2018 10:12",
          "NO. NOTA", "NAMA BARANG", "792-18-0001", "05 Mar 2018", "BENANG 1", "1.25", "Hal : 1"})
        EXPECT_TRUE(first.contains(QLatin1String(text))) << text;
    EXPECT_FALSE(first.contains(QLatin1String("Hal : 2")));

    const QString second = sample::pdfText(path, 2, 2);
    EXPECT_TRUE(second.contains(QLatin1String("Hal : 2")));
    EXPECT_TRUE(second.contains(QLatin1String("NAMA BARANG")));
    // The title band prints only on the first page, while the column heads repeat on every page.
    EXPECT_FALSE(second.contains(QLatin1String("PT. TAVOLEN")));

    const QString last = sample::pdfText(path, pages, pages);
    // 100 rows of 1.25 kg and 1 piece sum to 125.00 and 100; pdftotext's -layout keeps them on the
    // caption's line, which this regex needs.
    EXPECT_TRUE(last.contains(QRegularExpression(QStringLiteral("JUMLAH\\s+125.00\\s+100"))));
    EXPECT_TRUE(last.contains(QLatin1String("BENANG 100")));

    const QSizeF size = pdfPageSize(path);
    EXPECT_NEAR(size.width(), 210, 0.5);
    EXPECT_NEAR(size.height(), 297, 0.5);
}

TEST(ReportPdf, A5SheetIs140MillimetresHigh) {
    QTemporaryDir dir;
    Report r = sample::listReport();
    r.page.setPaper(QStringLiteral("A5"));
    const VectorRowSource rows = sample::listRows(10);
    const QString path = dir.filePath(QStringLiteral("a5.pdf"));
    writePdf(r, sample::listData(&rows), path);
    const QSizeF size = pdfPageSize(path);
    EXPECT_NEAR(size.width(), 210, 0.5);
    EXPECT_NEAR(size.height(), 140, 0.5);
    EXPECT_TRUE(sample::pdfText(path).contains(QLatin1String("BENANG 10")));
}

// A barcode element draws bars (filled shapes) but no text of its own.
TEST(ReportPdf, BarcodeDrawsBars) {
    QTemporaryDir dir;
    Report r = sample::listReport();
    Element barcode;
    barcode.name = QStringLiteral("barcode");
    barcode.kind = ElementKind::Barcode;
    barcode.source = ValueSource::Parameter;
    barcode.text = QStringLiteral("no_nota");
    barcode.geometry = QRectF(120, 0, 70, 8);
    r.band(QStringLiteral("title"))->elements.append(barcode);
    ReportData data = sample::listData(nullptr);
    // The barcode takes its value from the parameter named in its text, so that parameter is added
    // here; listData(nullptr) supplies no rows.
    data.parameters.insert(QStringLiteral("no_nota"), QStringLiteral("792-18-0001"));

    const LaidOutReport out = sample::layOutForPdf(r, data);
    bool found = false;
    for (const PlacedItem &item : out.pages.first().items)
        found =
            found || (item.kind == PlacedItem::Kind::Barcode && item.text == QLatin1String("792-18-0001"));
    EXPECT_TRUE(found);

    // Rendered to an image, the barcode's area holds dark bars and light gaps.
    QImage image(QSize(2100, 2970), QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    {
        QPainter painter(&image);
        paintPage(painter, out, 0);
    }
    int dark = 0;
    int changes = 0;
    // The 10 mm added to element coordinates is the offset this test assumes between the page edge
    // and the band origin; 4 mm is half the 8 mm bar height, so the scan runs along row 140.
    const int y = int((10 + 4) * 10); // the middle of the bars, 10 pixels a millimetre
    bool previous = false;
    // Scans x = 1300 to 1999, which is the barcode's 120 to 190 mm span moved by the same 10 mm.
    for (int x = (10 + 120) * 10; x < (10 + 190) * 10; ++x) {
        const bool isDark = qGray(image.pixel(x, y)) < 128;
        dark += isDark;
        changes += isDark != previous;
        previous = isDark;
    }
    EXPECT_GT(dark, 100);
    // At least 100 dark pixels and more than 20 light/dark transitions tell bars apart from an
    // empty area or a single solid block.
    EXPECT_GT(changes, 20);
}

TEST(ReportPdf, UnwritablePathThrows) {
    const Report r = sample::listReport();
    EXPECT_THROW(writePdf(r, sample::listData(nullptr), QStringLiteral("/nonexistent-folder/x.pdf")),
                 ReportError);
}
