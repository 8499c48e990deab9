#include "sample.h"
#include "support/qtprinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace report;

namespace {

// The texts a band placed in one column of the table on a page (by the column's left edge), top to bottom.
QStringList columnTexts(const Report &r, const PlacedPage &page, const QString &band,
                        const QString &columnName) {
    double x = r.page.marginsMm.left() + r.tableLeft;
    for (const Column &c : r.columns) {
        if (c.name == columnName)
            break;
        if (c.visible)
            x += c.width;
    }
    QStringList texts;
    for (const PlacedItem &item : page.items) {
        if (item.kind == PlacedItem::Kind::Text && item.band == band &&
            std::abs(item.rect.left() - x - r.cellPadding) < 0.01)
            texts.append(item.text);
    }
    return texts;
}

int detailRows(const Report &r, const PlacedPage &page) {
    return int(columnTexts(r, page, QStringLiteral("detail"), QStringLiteral("no")).size());
}

} // namespace

// A long list breaks onto several pages: the column heads and the page footer repeat on every page, the title
// prints once, every row prints exactly once and the totals come after the last row.
TEST(ReportPagination, LongListRepeatsHeadsAndNumbersPages) {
    const Report r = sample::listReport();
    const VectorRowSource rows = sample::listRows(100);
    const LaidOutReport out = sample::layOutForPdf(r, sample::listData(&rows));

    ASSERT_GE(out.pageCount(), 2);
    int printed = 0;
    for (int p = 0; p < out.pageCount(); ++p) {
        const PlacedPage &page = out.pages.at(p);
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(page.texts(QStringLiteral("heads")),
                  QStringList({"NO", "NO. NOTA", "TANGGAL", "NAMA BARANG", "KG", "PCS"}));
        EXPECT_EQ(page.texts(QStringLiteral("footer")), QStringList{QStringLiteral("Hal : %1").arg(p + 1)});
        EXPECT_EQ(page.texts(QStringLiteral("title")).isEmpty(), p > 0);
        EXPECT_EQ(page.texts(QStringLiteral("totals")).isEmpty(), p < out.pageCount() - 1);
        printed += detailRows(r, page);
        // Nothing printed below the page footer's top or past the sheet.
        for (const PlacedItem &item : page.items) {
            if (item.band == QLatin1String("detail")) {
                EXPECT_LE(item.rect.bottom(), 297 - 10 - 6 + 0.001);
            }
        }
    }
    EXPECT_EQ(printed, 100);

    const PlacedPage &first = out.pages.first();
    EXPECT_EQ(first.texts(QStringLiteral("title")),
              QStringList({"PT. TAVOLEN", "792. HASIL CELUP", "01/03/2018 s/d 31/03/2018",
                           "budi, 05 Mar 2018 10:12"}));
    EXPECT_EQ(out.pages.last().texts(QStringLiteral("totals")), QStringList({"JUMLAH", "125.00", "100"}));
}

// The running number starts again at 1 on every page, or runs on over the pages, as the layout says.
TEST(ReportPagination, RunningNumberRestartsPerLayoutRule) {
    const VectorRowSource rows = sample::listRows(100);
    for (const RowNumbering numbering : {RowNumbering::PerPage, RowNumbering::Continuous}) {
        Report r = sample::listReport();
        r.rowNumbering = numbering;
        const LaidOutReport out = sample::layOutForPdf(r, sample::listData(&rows));
        ASSERT_GE(out.pageCount(), 2);
        int expected = 0;
        for (const PlacedPage &page : out.pages) {
            if (numbering == RowNumbering::PerPage)
                expected = 0;
            for (const QString &number : columnTexts(r, page, QStringLiteral("detail"), QStringLiteral("no")))
                EXPECT_EQ(number, QString::number(++expected));
        }
        if (numbering == RowNumbering::Continuous) {
            EXPECT_EQ(expected, 100);
        }
    }
}

// A document number is printed on the first of its lines only, and again at the top of a new page.
TEST(ReportPagination, RepeatedValuesAreSuppressedWithinAPage) {
    const Report r = sample::listReport();
    const VectorRowSource rows = sample::listRows(100);
    const LaidOutReport out = sample::layOutForPdf(r, sample::listData(&rows));
    ASSERT_GE(out.pageCount(), 2);

    int row = 0;
    for (const PlacedPage &page : out.pages) {
        const int count = detailRows(r, page);
        QStringList expected;
        for (int i = 0; i < count; ++i, ++row) {
            if (i == 0 || row % 3 == 0)
                expected.append(rows.value(row, QStringLiteral("no_nota")).toString());
        }
        EXPECT_EQ(columnTexts(r, page, QStringLiteral("detail"), QStringLiteral("no_nota")), expected);
    }
}

// "Ukuran Ketas": A4 is 297 mm high, A5 keeps the width and is 140 mm high, so the same list needs more
// pages.
TEST(ReportPagination, PaperHeightFollowsTheChoice) {
    const VectorRowSource rows = sample::listRows(100);
    struct Case {
        const char *paper;
        QSizeF size;
    };
    int pagesA4 = 0;
    for (const Case &c : {Case{"A4", QSizeF(210, 297)}, Case{"A5", QSizeF(210, 140)}}) {
        Report r = sample::listReport();
        ASSERT_TRUE(r.page.setPaper(QString::fromLatin1(c.paper)));
        const LaidOutReport out = sample::layOutForPdf(r, sample::listData(&rows));
        EXPECT_EQ(out.pageSizeMm, c.size) << c.paper;
        for (const PlacedPage &page : out.pages) {
            for (const PlacedItem &item : page.items)
                EXPECT_LE(item.rect.bottom(), c.size.height() - 10 + 0.001) << c.paper;
        }
        if (QLatin1String(c.paper) == QLatin1String("A4")) {
            pagesA4 = out.pageCount();
        } else {
            EXPECT_GT(out.pageCount(), pagesA4);
        }
    }

    Report landscape = sample::listReport();
    landscape.page.landscape = true;
    EXPECT_EQ(sample::layOutForPdf(landscape, sample::listData(&rows)).pageSizeMm, QSizeF(297, 210));
    EXPECT_FALSE(landscape.page.setPaper(QStringLiteral("Folio")));
}

// A wrapping cell makes its row taller; the rows under it move down.
TEST(ReportPagination, WrappedCellsGrowTheirRow) {
    Report r = sample::listReport();
    r.column(QStringLiteral("keterangan"))->wordWrap = true;
    VectorRowSource wide(sample::listRows(0).columnNames());
    wide.addRow(QVariantList{"792-18-0001", QDate(2018, 3, 5),
                             "BENANG KATUN 40/2 MERCERISED GASSED WARNA MERAH TUA UNTUK SARUNG TENUN", 1.25,
                             1});
    wide.addRow(QVariantList{"792-18-0001", QDate(2018, 3, 5), "PENDEK", 1.25, 1});
    const LaidOutReport out = sample::layOutForPdf(r, sample::listData(&wide));

    QVector<QRectF> numbers;
    for (const PlacedItem &item : out.pages.first().items) {
        if (item.band == QLatin1String("detail") && std::abs(item.rect.left() - 10 - r.cellPadding) < 0.01)
            numbers.append(item.rect);
    }
    ASSERT_EQ(numbers.size(), 2);
    const double rowOffset = numbers.at(1).top() - numbers.at(0).top();
    EXPECT_GT(rowOffset, 2 * r.band(QStringLiteral("detail"))->height);
}

// A total line drawn as wide as the declared table follows the table as printed: under a figure wider than
// its column it reaches the table's right edge; other lines keep their own width.
TEST(ReportPagination, ATotalLineAsWideAsTheTableFollowsTheWidenedTable) {
    Report r = sample::listReport();
    Band *totals = r.band(QStringLiteral("totals"));
    totals->elements.clear();
    const double declared = r.tableWidth();
    Element under;
    under.name = QStringLiteral("garisJumlah");
    under.kind = ElementKind::Line;
    under.geometry = QRectF(0, 0, declared, 0);
    totals->elements.append(under);
    Element shortLine = under;
    shortLine.name = QStringLiteral("garisPendek");
    shortLine.geometry = QRectF(0, 5.5, 40, 0);
    totals->elements.append(shortLine);
    VectorRowSource wide(sample::listRows(0).columnNames());
    wide.addRow(QVariantList{"792-18-0001", QDate(2018, 3, 5), "PENDEK", 123456789012345.25, 123456789012345.0});
    const LaidOutReport out = sample::layOutForPdf(r, sample::listData(&wide));

    double tableRight = 0;
    QVector<QRectF> lines;
    for (const PlacedItem &item : out.pages.first().items) {
        if (item.band == QLatin1String("totals") && item.kind == PlacedItem::Kind::Line)
            lines.append(item.rect);
        if (item.band == QLatin1String("heads") && item.kind == PlacedItem::Kind::Rect)
            tableRight = std::max(tableRight, item.rect.right());
    }
    ASSERT_EQ(lines.size(), 2);
    ASSERT_GT(tableRight, r.page.marginsMm.left() + declared + 1) << "the figures widen the table";
    EXPECT_NEAR(lines.at(0).right(), tableRight, 0.01);
    EXPECT_NEAR(lines.at(1).width(), 40, 0.01);
}

// Groups: a header before and a footer with the group's sum after each document; numbers restart per group.
TEST(ReportPagination, GroupsPrintHeadersFootersAndTheirSums) {
    Report r = sample::listReport();
    r.groupField = QStringLiteral("no_nota");
    r.rowNumbering = RowNumbering::PerGroup;
    Band header = sample::band(QStringLiteral("docHead"), BandKind::GroupHeader, 5);
    header.elements.append(sample::value(QStringLiteral("nota"), ValueSource::Field,
                                         QStringLiteral("no_nota"), QRectF(0, 0, 60, 5)));
    Band footer = sample::band(QStringLiteral("docFoot"), BandKind::GroupFooter, 5);
    footer.scope = AggregateScope::Group;
    Element sum = sample::value(QStringLiteral("kg"), ValueSource::Sum, QStringLiteral("qty1"),
                                QRectF(0, 0, 60, 5), QStringLiteral("#,0.00"));
    sum.prefix = QStringLiteral("Sub total : ");
    footer.elements.append(sum);
    r.bands.insert(2, header);
    r.bands.insert(4, footer);

    const VectorRowSource rows = sample::listRows(7); // documents of 3, 3 and 1 lines
    const LaidOutReport out = sample::layOutForPdf(r, sample::listData(&rows));
    ASSERT_EQ(out.pageCount(), 1);
    const PlacedPage &page = out.pages.first();
    EXPECT_EQ(page.texts(QStringLiteral("docHead")),
              QStringList({"792-18-0001", "792-18-0002", "792-18-0003"}));
    EXPECT_EQ(page.texts(QStringLiteral("docFoot")),
              QStringList({"Sub total : 3.75", "Sub total : 3.75", "Sub total : 1.25"}));
    EXPECT_EQ(columnTexts(r, page, QStringLiteral("detail"), QStringLiteral("no")),
              QStringList({"1", "2", "3", "1", "2", "3", "1"}));
    EXPECT_EQ(page.texts(QStringLiteral("totals")), QStringList({"JUMLAH", "8.75", "7"}));
}

// "Hal : 2 / 3": the page count is known only after the last page and is filled in on every page.
TEST(ReportPagination, PageCountAndPageSums) {
    Report r = sample::listReport();
    Band *footer = r.band(QStringLiteral("footer"));
    footer->scope = AggregateScope::Page;
    footer->elements.first().suffix = QStringLiteral(" /");
    footer->elements.append(
        sample::system(QStringLiteral("pages"), SystemValue::PageCount, QRectF(180, 1, 10, 5)));
    footer->elements.append(
        sample::value(QStringLiteral("pageCount"), ValueSource::Count, QString(), QRectF(0, 1, 40, 5)));

    const VectorRowSource rows = sample::listRows(100);
    const LaidOutReport out = sample::layOutForPdf(r, sample::listData(&rows));
    ASSERT_GE(out.pageCount(), 2);
    const QString pages = QString::number(out.pageCount());
    for (int p = 0; p < out.pageCount(); ++p) {
        const PlacedPage &page = out.pages.at(p);
        EXPECT_EQ(page.texts(QStringLiteral("footer")),
                  QStringList({QStringLiteral("Hal : %1 /").arg(p + 1), pages,
                               QString::number(detailRows(r, page))}));
    }
}

// An empty list still prints its title, heads, totals and footer on one page.
TEST(ReportPagination, EmptyListPrintsOnePage) {
    const Report r = sample::listReport();
    const VectorRowSource rows = sample::listRows(0);
    const LaidOutReport out = sample::layOutForPdf(r, sample::listData(&rows));
    ASSERT_EQ(out.pageCount(), 1);
    EXPECT_EQ(out.pages.first().texts(QStringLiteral("totals")), QStringList({"JUMLAH", "-", "-"}));
    EXPECT_EQ(out.pages.first().texts(QStringLiteral("footer")), QStringList{"Hal : 1"});

    ReportData noRows = sample::listData(nullptr);
    EXPECT_EQ(sample::layOutForPdf(r, noRows).pageCount(), 1);
}

// Hidden columns take no room: the next column moves left into their place.
TEST(ReportPagination, HiddenColumnsTakeNoRoom) {
    Report r = sample::listReport();
    r.column(QStringLiteral("tgl"))->visible = false;
    const VectorRowSource rows = sample::listRows(1);
    const LaidOutReport out = sample::layOutForPdf(r, sample::listData(&rows));
    const PlacedPage &page = out.pages.first();
    EXPECT_EQ(page.texts(QStringLiteral("heads")),
              QStringList({"NO", "NO. NOTA", "NAMA BARANG", "KG", "PCS"}));
    EXPECT_EQ(columnTexts(r, page, QStringLiteral("detail"), QStringLiteral("keterangan")),
              QStringList{"BENANG 1"});
}

// Values print through number and date pictures; numeric text keeps its digits.
TEST(ReportFormat, ValuesThroughPictures) {
    struct Case {
        QVariant value;
        const char *picture;
        const char *expected;
    };
    const Case cases[] = {
        {1234.5, "#,0.00;-#,0.00;-", "1,234.50"},
        {0.0, "#,0.00;-#,0.00;-", "-"},
        {-3, "#,0;-#,0;-", "-3"},
        {qlonglong(12), "", "12"},
        {QStringLiteral("12345678901234.125"), "#,0.000", "12,345,678,901,234.125"},
        {QStringLiteral("ABC"), "#,0.00", "ABC"},
        {QDate(2018, 3, 5), "dd mmm yyyy", "05 Mar 2018"},
        {QDate(2018, 3, 5), "", "05/03/2018"},
        {QDateTime(QDate(2018, 3, 5), QTime(14, 7)), "", "05/03/2018 14:07"},
        {QVariant(), "#,0", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromLatin1(c.picture)), QString::fromLatin1(c.expected))
            << c.value.toString().toStdString() << " " << c.picture;
}
