/*
 * Builds the report definition, rows and data that the report tests share, and wraps the pdftotext
 * and pdfinfo tools to read a written PDF back. The builders text, value, system, column and band
 * each fill one struct. listReport assembles them, listRows supplies the rows, and listData wraps
 * a row source with parameters and header texts. layOutForPdf lays a report out without writing a
 * file.
 */
#pragma once

// A small list layout and its rows, shared by the report tests: a title on the first page, column heads on
// every page, one detail row per line with a running number, totals and a page footer "Hal : #".
#include "core/report/report.h"
#include "core/report/reportrenderer.h"
#include "core/report/rowsource.h"

#include <QBuffer>
#include <QDate>
#include <QPdfWriter>
#include <QProcess>
#include <QString>

namespace sample {

inline report::Element text(const QString &name, const QString &value, QRectF geometry,
                            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    report::Element e;
    e.name = name;
    e.text = value;
    e.geometry = geometry;
    e.alignment = alignment;
    return e;
}

// `what` is stored in the element's text and names the field or parameter that `source` reads
// from.
inline report::Element value(const QString &name, report::ValueSource source, const QString &what,
                             QRectF geometry, const QString &format = {}) {
    report::Element e;
    e.name = name;
    e.source = source;
    e.text = what;
    e.geometry = geometry;
    e.format = format;
    return e;
}

// The prefix carries the footer's "Hal : ", which the PDF test expects to find before the page
// number.
inline report::Element system(const QString &name, report::SystemValue value, QRectF geometry,
                              const QString &prefix = {}) {
    report::Element e;
    e.name = name;
    e.source = report::ValueSource::System;
    e.system = value;
    e.geometry = geometry;
    e.prefix = prefix;
    return e;
}

// The field always equals the name, and AlignTop is always OR-ed in, so callers pass only the
// horizontal alignment.
inline report::Column column(const QString &name, const QString &title, double width,
                             const QString &format = {}, Qt::Alignment alignment = Qt::AlignLeft) {
    report::Column c;
    c.name = name;
    c.field = name;
    c.title = title;
    c.width = width;
    c.format = format;
    c.alignment = alignment | Qt::AlignTop;
    return c;
}

inline report::Band band(const QString &name, report::BandKind kind, double height,
                         report::ColumnRow row = report::ColumnRow::None) {
    report::Band b;
    b.name = name;
    b.kind = kind;
    b.height = height;
    b.columnRow = row;
    return b;
}

// The column widths add up to 10+30+25+50+25+20 = 160 mm, while the title elements reach 190 mm.
// Only KG and PCS carry sums, shown on the JUMLAH line of NAMA BARANG.
inline report::Report listReport() {
    using namespace report;
    Report r;
    r.name = QStringLiteral("Daftar contoh");
    r.rowNumbering = RowNumbering::PerPage;

    Column number;
    number.name = QStringLiteral("no");
    number.title = QStringLiteral("NO");
    number.source = ValueSource::System;
    number.system = SystemValue::RowNumber;
    number.width = 10;
    number.alignment = Qt::AlignRight | Qt::AlignTop;
    r.columns.append(number);
    Column nota = column(QStringLiteral("no_nota"), QStringLiteral("NO. NOTA"), 30);
    nota.suppressRepeats = true;
    r.columns.append(nota);
    r.columns.append(
        column(QStringLiteral("tgl"), QStringLiteral("TANGGAL"), 25, QStringLiteral("dd mmm yyyy")));
    Column name = column(QStringLiteral("keterangan"), QStringLiteral("NAMA BARANG"), 50);
    name.totalText = QStringLiteral("JUMLAH");
    r.columns.append(name);
    Column kg = column(QStringLiteral("qty1"), QStringLiteral("KG"), 25, QStringLiteral("#,0.00;-#,0.00;-"),
                       Qt::AlignRight);
    kg.total = ValueSource::Sum;
    r.columns.append(kg);
    Column pcs = column(QStringLiteral("qty2"), QStringLiteral("PCS"), 20, QStringLiteral("#,0;-#,0;-"),
                        Qt::AlignRight);
    pcs.total = ValueSource::Sum;
    r.columns.append(pcs);

    Band title = band(QStringLiteral("title"), BandKind::Title, 20);
    // The element asks for "perusahaan" while listData stores "PERUSAHAAN"; the PDF test expects
    // "PT. TAVOLEN" on page 1, so it relies on this lookup matching.
    title.elements.append(value(QStringLiteral("company"), ValueSource::Parameter,
                                QStringLiteral("perusahaan"), QRectF(0, 0, 100, 5)));
    title.elements.append(system(QStringLiteral("caption"), SystemValue::ReportName, QRectF(0, 6, 190, 5)));
    title.elements.append(system(QStringLiteral("period"), SystemValue::Period, QRectF(0, 12, 100, 5)));
    title.elements.append(system(QStringLiteral("stamp"), SystemValue::PrintStamp, QRectF(100, 12, 90, 5)));
    title.elements.back().alignment = Qt::AlignRight | Qt::AlignTop;
    r.bands.append(title);

    Band heads = band(QStringLiteral("heads"), BandKind::ColumnHeader, 6, ColumnRow::Titles);
    heads.columnBorders = true;
    r.bands.append(heads);

    Band detail = band(QStringLiteral("detail"), BandKind::Detail, 5, ColumnRow::Cells);
    r.bands.append(detail);

    Band totals = band(QStringLiteral("totals"), BandKind::Summary, 6, ColumnRow::Totals);
    Element rule;
    rule.name = QStringLiteral("rule");
    rule.kind = ElementKind::Line;
    rule.geometry = QRectF(0, 0, 0, 0);
    rule.spanWidth = true;
    totals.elements.append(rule);
    r.bands.append(totals);

    Band footer = band(QStringLiteral("footer"), BandKind::PageFooter, 6);
    footer.elements.append(system(QStringLiteral("page"), SystemValue::PageNumber, QRectF(150, 1, 40, 5),
                                  QStringLiteral("Hal : ")));
    r.bands.append(footer);
    return r;
}

// `count` lines, three to a document: NO_NOTA "792-18-0001" ..., quantities 1.25 kg and 1 piece each.
inline report::VectorRowSource listRows(int count) {
    // The header names are upper case while the columns name lower-case fields; the PDF test's
    // "BENANG 1" shows that these still pair up.
    report::VectorRowSource rows({QStringLiteral("NO_NOTA"), QStringLiteral("TGL"),
                                  QStringLiteral("KETERANGAN"), QStringLiteral("QTY1"),
                                  QStringLiteral("QTY2")});
    for (int i = 0; i < count; ++i) {
        // Every three rows share one note number: i = 0..2 give 792-18-0001, i = 3 gives
        // 792-18-0002, and 100 rows end at 792-18-0034. The descriptions run from BENANG 1 to
        // BENANG count.
        rows.addRow(QVariantList{QStringLiteral("792-18-%1").arg(i / 3 + 1, 4, 10, QLatin1Char('0')),
                                 QDate(2018, 3, 5), QStringLiteral("BENANG %1").arg(i + 1), 1.25, 1});
    }
    return rows;
}

inline report::ReportData listData(const report::RowSource *rows) {
    report::ReportData data;
    // Only the pointer is stored, so the row source must outlive every use of the returned data;
    // tests pass nullptr when they need no rows.
    data.rows = rows;
    data.parameters.insert(QStringLiteral("PERUSAHAAN"), QStringLiteral("PT. TAVOLEN"));
    data.reportName = QStringLiteral("792. HASIL CELUP");
    data.period = QStringLiteral("01/03/2018 s/d 31/03/2018");
    data.printStamp = QStringLiteral("budi, 05 Mar 2018 10:12");
    return data;
}

// Lays a report out the way a PDF is written (1200 dpi).
inline report::LaidOutReport layOutForPdf(const report::Report &r, const report::ReportData &data) {
    // The PDF goes into an in-memory buffer that is dropped on return, so only the returned layout
    // survives.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    // The page setup is applied before layOut, so the layout is measured against the report's
    // paper on this writer.
    report::applyPageSetup(r.page, writer);
    return report::layOut(r, data, writer);
}

// The text of a PDF as pdftotext reads it, from page `first` to `last` (1-based; 0 for all pages).
inline QString pdfText(const QString &path, int first = 0, int last = 0) {
    QStringList args;
    // When `first` is 0, `last` is ignored, so callers give both or neither.
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l")
             << QString::number(last);
    // "-" sends the text to standard output, which is read below; -layout keeps each printed line
    // on one output line.
    args << QStringLiteral("-layout") << path << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), args);
    // If the tool is absent or runs past 30 seconds, the text read here is empty or partial, and
    // the callers' contains checks fail.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The output of `pdfinfo` for a PDF (pages, page size).
inline QString pdfInfo(const QString &path) {
    QProcess process;
    // Its report includes the "Pages:" and "Page size:" lines that the PDF test parses.
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace sample
