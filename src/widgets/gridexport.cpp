/*
 * Turns a data grid into the export library's table and writes it, and draws barcode pictures.
 * table copies each grid column's title, group and width and takes the format and text kind from
 * the dataset field of the same name. It then reads the footers and copies every row's values in
 * column order. write hands that table to writeExport in the chosen format.
 */
#include "gridexport.h"

#include "datagrid.h"

#include "core/dataset.h"
#include "core/export/exportfile.h"
#include "core/export/exporttable.h"
#include "core/formats.h"
#include "core/report/reportbarcode.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <stdexcept>

namespace GridExport {

ExportTable table(const DataGrid &grid, const QString &title)
{
    ExportTable table;
    table.title = title;
    Dataset *dataset = grid.dataset();
    QVector<int> fieldIndexes;
    for (const GridColumn &column : grid.columns()) {
        ExportColumn out;
        out.title = column.title;
        out.group = column.group;
        out.width = column.width;
        // -1 marks a column with no field in the dataset; its cells export as empty values.
        int index = -1;
        if (dataset) {
            if (Field *field = dataset->findField(column.field)) {
                index = dataset->fieldNames().indexOf(field->name());
                out.format = field->displayFormat();
                if (field->type() == FieldType::Text)
                    out.kind = ExportKind::Text;
            }
        }
        fieldIndexes << index;
        const QString footer = grid.footer(column.field);
        const QVariant total = grid.footerValue(column.field);
        // A grid total takes precedence. Otherwise a footer text that parses as a number is
        // written as that number, and any other text is written as it stands.
        if (total.isValid()) {
            // A total is written as the exact figure, in the picture of the column's own cells: what the
            // rows above it add up to, not the footer's rounded text.
            out.footer = total.toDouble();
            out.footerFormat = out.format;
        } else if (!footer.isEmpty()) {
            if (const auto number = parseNumber(footer)) {
                out.footer = *number;
                out.footerFormat = out.format;
            } else {
                out.footer = footer;
            }
        }
        table.columns << out;
    }
    if (dataset && dataset->isOpen()) {
        for (int row = 0; row < dataset->rowCount(); ++row) {
            QVector<QVariant> values;
            for (int index : std::as_const(fieldIndexes))
                values << (index >= 0 ? dataset->valueAt(row, index) : QVariant());
            table.rows << values;
        }
    }
    // Footers keep the text shown when the grid's footer is a formatted sum ("1,234.50" or "-").
    for (int i = 0; i < table.columns.size(); ++i) {
        ExportColumn &column = table.columns[i];
        const QString shown = grid.footer(grid.columns().at(i).field);
        if (grid.footerValue(grid.columns().at(i).field).isValid())
            continue;
        if (column.footer.typeId() == QMetaType::Double && !column.format.isEmpty() &&
            formatNumber(column.footer.toDouble(), column.format) != shown)
            column.footer = shown;
    }
    return table;
}

void write(const DataGrid &grid, const QString &path, ExportDialogue::FileFormat format, const QString &title)
{
    ExportFormat out = ExportFormat::Sylk;
    switch (format) {
    case ExportDialogue::FileFormat::Sylk: out = ExportFormat::Sylk; break;
    case ExportDialogue::FileFormat::Html: out = ExportFormat::Html; break;
    case ExportDialogue::FileFormat::Xlsx: out = ExportFormat::Xlsx; break;
    }
    QString error;
    // A failure becomes an exception carrying writeExport's message, the throw-on-failure
    // behaviour ExportDialogue::Request::write expects of a writer.
    if (!writeExport(table(grid, title), path, out, &error))
        throw std::runtime_error(error.toStdString());
}

QPixmap barcodePixmap(const QString &value, int heightPoints)
{
    if (value.isEmpty())
        return {};
    // Height converts points to pixels at 96 per 72 and adds 8, with 12 at least: 30 points gives
    // 48 pixels. Width grows by 11 per character plus 35, with 80 at least: five characters give
    // 90.
    const int height = qMax(12, heightPoints * 96 / 72 + 8);
    const int width = qMax(80, int(value.size()) * 11 + 35);
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    report::drawBarcode(painter, QRectF(0, 0, width, height), value, false, QFont());
    return pixmap;
}

} // namespace GridExport
