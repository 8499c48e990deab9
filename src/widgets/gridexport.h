#pragma once

#include "exportdialogue.h"

#include <QPixmap>
#include <QString>

class DataGrid;
struct ExportTable;

// Turns what a data grid shows into an export: the title, the group titles and column titles, every row of
// its dataset with typed values and the columns' display pictures, and the footers.
namespace GridExport {

ExportTable table(const DataGrid &grid, const QString &title);
// Writes the grid to `path` in `format`; throws std::runtime_error with the writer's message on failure.
void write(const DataGrid &grid, const QString &path, ExportDialogue::FileFormat format, const QString &title);

// A document number as a Code 128 barcode picture `heightPoints` high (empty for an empty number).
QPixmap barcodePixmap(const QString &value, int heightPoints);

} // namespace GridExport
