#pragma once

#include "exporttable.h"

#include <QByteArray>
#include <QString>

// The table as a SYLK spreadsheet (the department's ".XLK" files), records separated by CR LF:
//
//   ID;PCALCOOO32                    the producer record
//   P;PGeneral / P;P#,##0.00;;...    the number formats of the columns (";" doubled inside)
//   F;W1 1 12                        column widths in characters
//   C;Y1;X1;K"TITLE"                 title lines, then an empty row
//   C;Y3;X2;K"BARANG"                group titles (when any), column titles
//   F;P2;FG0R;Y5;X3                  the format of the next cell
//   C;Y5;X3;K1234.5                  numbers as numbers ("." decimal point), dates as serial numbers
//   C;Y5;X1;K"22.14602"              texts in double quotes, ";" doubled, line breaks as blanks
//   ...                              the footer row under the last row
//   E
//
// The producer name "CALCOOO32" tells LibreOffice that semicolons inside texts are doubled, as Excel and
// Gnumeric read them anyway. The text is UTF-8, the encoding LibreOffice reads on this platform.
QByteArray sylkBytes(const ExportTable &table);

// Writes the file at once (replacing it atomically); false with `error` set when it cannot be written.
bool writeSylk(const ExportTable &table, const QString &path, QString *error = nullptr);
