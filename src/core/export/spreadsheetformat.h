#pragma once

#include <QString>

// Format codes that spreadsheet programs (LibreOffice, Excel) understand, for the pictures of this program
// (core/formats.h), so an exported number or date shows as it does on the screen while keeping its value.

// A number picture as a spreadsheet code: "#,0.00;-#,0.00;-" gives "#,##0.00;-#,##0.00;\"-\"",
// "0.0,0;(0.0,0);-" gives "#,##0.00;(#,##0.00);\"-\"". Each section keeps its sign handling, decimals and
// separators; text before and after the digits is kept (quoted where needed), text between digits is
// dropped. Every section shows at least one integer digit ("#,#" gives "#,##0", never an empty cell for 0).
// An empty picture gives "General".
QString spreadsheetNumberFormat(const QString &picture);

// A date picture as a spreadsheet code: "dd mmm yyyy" stays, "dd Mon yyyy" gives "dd mmm yyyy",
// "hh:nn" gives "hh:mm", "dd mmmm yyyy HH:MM" gives "dd mmmm yyyy hh:mm". Month names then come from the
// spreadsheet's language. An empty picture gives "dd mmm yyyy".
QString spreadsheetDateFormat(const QString &picture);
