/*
 * Provides a fixed list report, rows that fill it, and PDF readers for the preview and print
 * tests. The readers run the external pdftotext and pdfinfo tools and parse their standard output,
 * so those tests need both tools installed.
 */
#pragma once

// A list layout for the preview and designer tests: a title, column heads, numbered rows, totals and
// "Hal : #" at the page foot.
#include "core/report/reportbuilder.h"
#include "core/report/rowsource.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>

namespace sample {

inline report::Report listReport() {
    using namespace report;
    using namespace report::build;
    Report r;
    r.name = QStringLiteral("Daftar contoh");
    r.rowNumbering = RowNumbering::PerPage;
    // The number column takes no field from the rows; only the next three columns match the field
    // names that listRows declares.
    r.columns.append(rowNumberColumn(QStringLiteral("NO"), 10));
    r.columns.append(column(QStringLiteral("NO_NOTA"), QStringLiteral("NO. NOTA"), 30));
    r.columns.append(column(QStringLiteral("KETERANGAN"), QStringLiteral("NAMA BARANG"), 60));
    Column kg =
        column(QStringLiteral("QTY1"), QStringLiteral("KG"), 25, QStringLiteral("#,0.00"), Qt::AlignRight);
    // Every row holds 1.25 kg, so 10 rows total 12.5 on the summary band.
    kg.total = ValueSource::Sum;
    r.columns.append(kg);

    Band title = band(QStringLiteral("title"), BandKind::Title, 12, font(8));
    title.elements.append(text(QStringLiteral("company"), QStringLiteral("PT. TAVOLEN"), QRectF(0, 0, 100, 5),
                               Qt::AlignLeft, font(10, true)));
    // Shows whatever name the caller puts in ReportData, as the preview test does with reportName.
    title.elements.append(system(QStringLiteral("caption"), SystemValue::ReportName, QRectF(0, 6, 190, 5)));
    r.bands.append(title);
    Band heads = band(QStringLiteral("heads"), BandKind::ColumnHeader, 6, font(8, true), ColumnRow::Titles);
    heads.columnBorders = true;
    r.bands.append(heads);
    r.bands.append(band(QStringLiteral("detail"), BandKind::Detail, 5, font(8), ColumnRow::Cells));
    r.bands.append(band(QStringLiteral("totals"), BandKind::Summary, 6, font(8, true), ColumnRow::Totals));
    Band footer = band(QStringLiteral("footer"), BandKind::PageFooter, 6, font(8));
    // The "Hal : " prefix goes before the page number, giving the "Hal : 2" text that the print
    // test looks for.
    footer.elements.append(system(QStringLiteral("page"), SystemValue::PageNumber, QRectF(150, 1, 40, 5),
                                  QStringLiteral("Hal : "), Qt::AlignRight));
    r.bands.append(footer);
    return r;
}

inline report::VectorRowSource listRows(int count) {
    report::VectorRowSource rows(
        {QStringLiteral("NO_NOTA"), QStringLiteral("KETERANGAN"), QStringLiteral("QTY1")});
    for (int i = 0; i < count; ++i)
        rows.addRow(QVariantList{QStringLiteral("792-18-%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                                 QStringLiteral("BENANG %1").arg(i + 1), 1.25});
    return rows;
}

inline QString pdfText(const QString &path) {
    QProcess process;
    // The "-" argument sends the text to standard output. If the tool is missing or times out, the
    // result is empty and every contains check fails.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString pdfInfo(const QString &path) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Width and height in millimetres of the first page, as pdfinfo reports them in points.
inline QSizeF pdfPageSizeMm(const QString &path) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(pdfInfo(path));
    // An empty QSizeF is 0 x 0, so size checks fail instead of crashing.
    if (!match.hasMatch())
        return {};
    // Converts points to mm at 72 points and 25.4 mm per inch: 595.28 pt gives 210 mm.
    return QSizeF(match.captured(1).toDouble() * 25.4 / 72, match.captured(2).toDouble() * 25.4 / 72);
}

} // namespace sample
