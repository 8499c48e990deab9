/*
 * Builds a SYLK spreadsheet as text records. sylkBytes walks the table in screen order: title
 * lines, group titles, column titles, rows, footer. It hands each value to SylkBuilder, which
 * keeps the cell records, collects each distinct format code once with its index, and tracks the
 * largest row and column used. finish() puts the producer, format, bounds and width records before
 * the cells, since each cell's format record names a P record by index. writeSylk stores the bytes
 * through QSaveFile.
 */
#include "sylkexport.h"

#include "spreadsheetformat.h"

#include <QHash>
#include <QSaveFile>
#include <QStringList>

#include <charconv>

namespace {

// Line breaks become blanks because a record ends at a line end, and ';' is doubled since it
// separates a record's fields.
QString sylkText(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    text.replace(QLatin1String(";"), QLatin1String(";;"));
    return u'"' + text + u'"';
}

// The shortest fixed-notation text that reads back as the same double, with '.' as decimal point
// and never an exponent; "0" on failure.
QString sylkNumber(double value) {
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, int(end - buffer));
}

class SylkBuilder {
public:
    // The index of a format record for `code`, adding it when new.
    int format(const QString &code) {
        auto it = mFormatIndex.constFind(code);
        if (it != mFormatIndex.constEnd())
            return *it;
        // Indexes follow insertion order, the order finish() writes the P records, so index 0 is
        // always "General".
        const int index = int(mFormats.size());
        mFormats << code;
        mFormatIndex.insert(code, index);
        return index;
    }

    void text(int row, int column, const QString &value) {
        // Empty texts write no record, leaving their cell empty.
        if (value.isEmpty())
            return;
        mCells << QStringLiteral("C;Y%1;X%2;K%3").arg(row).arg(column).arg(sylkText(value));
        note(row, column);
    }

    void cell(int row, int column, const ExportCell &value, const QString &picture) {
        switch (value.type) {
        case ExportCell::Type::Empty:
            return;
        case ExportCell::Type::Text:
            text(row, column, value.text);
            return;
        case ExportCell::Type::Number:
            numeric(row, column, value.number, spreadsheetNumberFormat(picture));
            return;
        case ExportCell::Type::Date:
        case ExportCell::Type::DateTime: {
            QString datePicture = picture;
            // A date-time without a picture shows its time too.
            if (datePicture.isEmpty() && value.type == ExportCell::Type::DateTime)
                datePicture = QStringLiteral("dd mmm yyyy hh:mm");
            numeric(row, column, spreadsheetSerial(value.dateTime), spreadsheetDateFormat(datePicture));
            return;
        }
        }
    }

    QByteArray finish(const QVector<int> &widths) const {
        QStringList records;
        records << QStringLiteral("ID;PCALCOOO32");
        for (const QString &code : mFormats) {
            QString escaped = code;
            escaped.replace(QLatin1String(";"), QLatin1String(";;"));
            records << QStringLiteral("P;P") + escaped;
        }
        // The bounds record names the largest row and column used, at least 1 each, so an empty
        // table still declares one cell.
        records << QStringLiteral("B;Y%1;X%2").arg(std::max(mRows, 1)).arg(std::max(mColumns, 1));
        for (int c = 0; c < widths.size(); ++c)
            records << QStringLiteral("F;W%1 %1 %2").arg(c + 1).arg(widths.at(c));
        records += mCells;
        records << QStringLiteral("E");
        return (records.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
    }

private:
    void numeric(int row, int column, double value, const QString &code) {
        // The F record comes before its C record: P names the format record by index, and FG0R
        // right-aligns the cell.
        mCells << QStringLiteral("F;P%1;FG0R;Y%2;X%3").arg(format(code)).arg(row).arg(column);
        mCells << QStringLiteral("C;Y%1;X%2;K%3").arg(row).arg(column).arg(sylkNumber(value));
        note(row, column);
    }

    void note(int row, int column) {
        mRows = std::max(mRows, row);
        mColumns = std::max(mColumns, column);
    }

    QStringList mFormats{QStringLiteral("General")};
    // Format index 0 is "General", present from the start in both the list and the index.
    QHash<QString, int> mFormatIndex{{QStringLiteral("General"), 0}};
    QStringList mCells;
    int mRows = 0;
    int mColumns = 0;
};

} // namespace

QByteArray sylkBytes(const ExportTable &table) {
    SylkBuilder sylk;
    const QVector<ExportColumn> columns = table.effectiveColumns();
    // SYLK rows count from 1. Two title lines, for example, fill rows 1 and 2 and leave row 3
    // empty; the column titles then go in row 4, or in row 5 after a group row.
    int row = 1;
    const QStringList titles = table.titleLines();
    for (const QString &line : titles)
        sylk.text(row++, 1, line);
    if (!titles.isEmpty())
        ++row; // an empty row between title and list

    if (table.hasGroups()) {
        // A group title goes only over the first column of each run: groups "", "BARANG", "BARANG"
        // write "BARANG" in column 2 alone.
        QString previous;
        for (int c = 0; c < columns.size(); ++c) {
            const QString &group = columns.at(c).group;
            if (!group.isEmpty() && group != previous)
                sylk.text(row, c + 1, group);
            previous = group;
        }
        ++row;
    }
    for (int c = 0; c < columns.size(); ++c)
        sylk.text(row, c + 1, columns.at(c).title);
    ++row;

    // row advances with each data row, so afterwards it points at the row under the last one,
    // where the footer goes.
    for (int r = 0; r < table.rows.size(); ++r, ++row) {
        const QVector<QVariant> values = table.effectiveRow(r);
        for (int c = 0; c < columns.size(); ++c) {
            const ExportColumn &column = columns.at(c);
            sylk.cell(row, c + 1, resolveExportCell(column.kind, column.format, values.at(c)), column.format);
        }
    }

    if (table.hasFooters()) {
        for (int c = 0; c < columns.size(); ++c) {
            const ExportColumn &column = columns.at(c);
            const QString picture = column.footerFormat.isEmpty() ? column.format : column.footerFormat;
            sylk.cell(row, c + 1, resolveExportCell(column.kind, picture, column.footer), picture);
        }
    }
    return sylk.finish(exportColumnWidths(table));
}

bool writeSylk(const ExportTable &table, const QString &path, QString *error) {
    const QByteArray bytes = sylkBytes(table);
    QSaveFile file(path);
    // QSaveFile writes to a temporary and replaces the file only on commit(); on any failure the
    // old file stays and the file's error text is reported.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
