#pragma once

#include "exporttable.h"

#include <QByteArray>
#include <QString>

// The table as an HTML page (UTF-8): the title markup as the caller gave it, then one <table> with the group
// title row (when any), the column title row, the rows and the footer row. Cells show the display texts;
// number and date cells also carry their value and format for spreadsheet programs (sdval/sdnum for
// LibreOffice, x:num for Excel), so a spreadsheet that opens the file gets numbers and dates, not texts,
// whatever its language.
QByteArray htmlBytes(const ExportTable &table);

// Writes the file at once (replacing it atomically); false with `error` set when it cannot be written.
bool writeHtml(const ExportTable &table, const QString &path, QString *error = nullptr);
