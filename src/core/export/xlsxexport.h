#pragma once

#include "exporttable.h"

#include <QString>

// The table as an Excel workbook (.xlsx, one sheet): title lines in bold, then group titles (merged over
// their columns) and column titles, the rows, and the footer row in bold. Numbers are numbers and dates are
// dates, each with the column's picture as its number format, so the sheet shows what the screen shows and
// computes with the values. Columns are as wide as their content (or the column's own width).
//
// Writes through a temporary file beside `path` that replaces it only when complete; false with `error`
// set when the file cannot be written.
bool writeXlsx(const ExportTable &table, const QString &path, QString *error = nullptr);
