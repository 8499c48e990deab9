#pragma once

#include "exporttable.h"

#include <QByteArray>
#include <QString>

// The table as an HTML page (UTF-8): the title markup as the caller gave it, then one <table> with the
// column widths, the group title row (when any), the column title row, the rows and the footer row. Cells
// show the display texts and tell spreadsheet programs what they hold, whatever the program's language:
// number cells their value (sdval/sdnum for LibreOffice, x:num for Excel); date cells their value with a
// date format (LibreOffice: its built-in ISO date; Excel: the column's date picture through a class of the
// page's style sheet); text cells the text format "@", so item codes ("22.14602") and numbers with leading
// zeros ("00123") stay text. Each column is as wide as its widest text (exportColumnWidths), so no number or
// date shows as ###.
QByteArray htmlBytes(const ExportTable &table);

// Writes the file at once (replacing it atomically); false with `error` set when it cannot be written.
bool writeHtml(const ExportTable &table, const QString &path, QString *error = nullptr);
