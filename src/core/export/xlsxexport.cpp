/*
 * Writes the table as an XLSX workbook with libxlsxwriter. fillSheet lays out the sheet from row
 * 0: bold title lines, a header of group and column titles with merged cells, rows in a plain or
 * shaded band, the footer band, then the column widths. Each value goes through writeCell, which
 * writes a string, number, date serial or blank cell. Its format comes from Formats, which creates
 * each band-and-code pair once per workbook. writeXlsx builds the workbook in a temporary file
 * next to the target and renames it over the target only after the workbook closed without error.
 */
#include "xlsxexport.h"

#include "spreadsheetformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

// Where a cell sits, which decides its font, fill and border.
enum class Band { Title, Header, Body, Shaded, Footer };

// The formats of one workbook, made once per band and number format.
class Formats {
public:
    explicit Formats(lxw_workbook *workbook)
        : mWorkbook(workbook) {}

    lxw_format *get(Band band, const QString &numberFormat = QString()) {
        // The key joins band number and code, e.g. "2|#,##0.00" for a body number; the formats
        // belong to the workbook and stay valid until it is closed.
        const QString key = QString::number(int(band)) + u'|' + numberFormat;
        auto it = mFormats.constFind(key);
        if (it != mFormats.constEnd())
            return *it;
        lxw_format *format = workbook_add_format(mWorkbook);
        switch (band) {
        case Band::Title:
            format_set_bold(format);
            break;
        case Band::Header:
            format_set_bold(format);
            format_set_align(format, LXW_ALIGN_CENTER);
            format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
            format_set_bg_color(format, 0xD9D9D9);
            format_set_border(format, LXW_BORDER_THIN);
            break;
        case Band::Body:
            format_set_border(format, LXW_BORDER_THIN);
            break;
        case Band::Shaded:
            format_set_border(format, LXW_BORDER_THIN);
            format_set_bg_color(format, 0xE8E8E8);
            break;
        case Band::Footer:
            format_set_bold(format);
            format_set_border(format, LXW_BORDER_THIN);
            break;
        }
        // An empty code leaves the cell in the general format.
        if (!numberFormat.isEmpty())
            format_set_num_format(format, numberFormat.toUtf8().constData());
        mFormats.insert(key, format);
        return format;
    }

private:
    lxw_workbook *mWorkbook;
    QHash<QString, lxw_format *> mFormats;
};

void writeCell(lxw_worksheet *sheet, Formats &formats, Band band, int row, int column, const ExportCell &cell,
               const QString &picture) {
    switch (cell.type) {
    case ExportCell::Type::Empty:
        // Empty cells are still written with the band's format so borders and shading run through
        // them.
        worksheet_write_blank(sheet, row, column, formats.get(band));
        return;
    case ExportCell::Type::Text:
        worksheet_write_string(sheet, row, column, cell.text.toUtf8().constData(), formats.get(band));
        return;
    case ExportCell::Type::Number:
        worksheet_write_number(sheet, row, column, cell.number,
                               formats.get(band, spreadsheetNumberFormat(picture)));
        return;
    case ExportCell::Type::Date:
    case ExportCell::Type::DateTime: {
        const double serial = spreadsheetSerial(cell.dateTime);
        if (serial < 1) { // before 1900: spreadsheets have no such date
            // Such a date is kept as its display text.
            worksheet_write_string(sheet, row, column, cell.text.toUtf8().constData(), formats.get(band));
            return;
        }
        QString datePicture = picture;
        // A date-time without its own picture shows its time as well.
        if (datePicture.isEmpty() && cell.type == ExportCell::Type::DateTime)
            datePicture = QStringLiteral("dd mmm yyyy hh:mm");
        worksheet_write_number(sheet, row, column, serial,
                               formats.get(band, spreadsheetDateFormat(datePicture)));
        return;
    }
    }
}

void fillSheet(lxw_worksheet *sheet, Formats &formats, const ExportTable &table) {
    const QVector<ExportColumn> columns = table.effectiveColumns();
    // libxlsxwriter counts rows and columns from 0.
    int row = 0;
    const QStringList titles = table.titleLines();
    for (const QString &line : titles)
        worksheet_write_string(sheet, row++, 0, line.toUtf8().constData(), formats.get(Band::Title));
    // One empty row separates the title from the list.
    if (!titles.isEmpty())
        ++row;

    if (table.hasGroups()) {
        lxw_format *header = formats.get(Band::Header);
        for (int c = 0; c < columns.size();) {
            const QString &group = columns.at(c).group;
            // A column without a group fills both header rows with its title, merged vertically.
            if (group.isEmpty()) {
                worksheet_merge_range(sheet, row, c, row + 1, c, columns.at(c).title.toUtf8().constData(),
                                      header);
                ++c;
                continue;
            }
            int span = 1;
            while (c + span < columns.size() && columns.at(c + span).group == group)
                ++span;
            // A merged range needs more than one cell, so a group over a single column is written
            // as a plain cell.
            if (span > 1)
                worksheet_merge_range(sheet, row, c, row, c + span - 1, group.toUtf8().constData(), header);
            else
                worksheet_write_string(sheet, row, c, group.toUtf8().constData(), header);
            // The column titles go into the second header row under their group.
            for (int i = c; i < c + span; ++i)
                worksheet_write_string(sheet, row + 1, i, columns.at(i).title.toUtf8().constData(), header);
            c += span;
        }
        // Two header rows are used whenever any column has a group.
        row += 2;
    } else {
        for (int c = 0; c < columns.size(); ++c)
            worksheet_write_string(sheet, row, c, columns.at(c).title.toUtf8().constData(),
                                   formats.get(Band::Header));
        ++row;
    }

    for (int r = 0; r < table.rows.size(); ++r, ++row) {
        const QVector<QVariant> values = table.effectiveRow(r);
        // Every second row, counting from 0 the odd ones, gets the shaded band when shading is on.
        const Band band = table.alternateShading && r % 2 == 1 ? Band::Shaded : Band::Body;
        for (int c = 0; c < columns.size(); ++c) {
            const ExportColumn &column = columns.at(c);
            writeCell(sheet, formats, band, row, c,
                      resolveExportCell(column.kind, column.format, values.at(c)), column.format);
        }
    }

    if (table.hasFooters()) {
        for (int c = 0; c < columns.size(); ++c) {
            const ExportColumn &column = columns.at(c);
            const QString picture = column.footerFormat.isEmpty() ? column.format : column.footerFormat;
            writeCell(sheet, formats, Band::Footer, row, c,
                      resolveExportCell(column.kind, picture, column.footer), picture);
        }
    }

    const QVector<int> widths = exportColumnWidths(table);
    // One character is added to each width as room.
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, c, c, widths.at(c) + 1, nullptr);
}

} // namespace

bool writeXlsx(const ExportTable &table, const QString &path, QString *error) {
    const QFileInfo target(path);
    // The temporary lies in the target's directory, named after it with a random suffix in place
    // of XXXXXX, so the final rename stays on one file system.
    QTemporaryFile temporary(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!temporary.open()) {
        if (error)
            *error = temporary.errorString();
        return false;
    }
    // Opening creates the file under a unique name; it is closed again so libxlsxwriter can write
    // it by name.
    temporary.close();
    // encodeName gives the name in the local file-system encoding the C library expects.
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());

    lxw_workbook *workbook = workbook_new(temporaryName.constData());
    // On every failure return below, the temporary file is still removed when it goes out of
    // scope.
    if (!workbook) {
        if (error)
            *error = QStringLiteral("Cannot create the workbook");
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    Formats formats(workbook);
    fillSheet(sheet, formats, table);
    // workbook_close writes the whole file and frees the workbook with its formats; write errors
    // surface only here.
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    // QTemporaryFile creates the file readable by its owner only; this gives the finished workbook
    // read access for group and others.
    QFile::setPermissions(temporary.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // The rename puts the finished file in place in one step; when it fails the target is left as
    // it was.
    if (std::rename(temporaryName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) !=
        0) {
        if (error)
            *error = QStringLiteral("Cannot replace %1").arg(path);
        return false;
    }
    // The file now lives under the target name, so the temporary must not be removed.
    temporary.setAutoRemove(false);
    return true;
}
