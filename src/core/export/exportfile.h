#pragma once

#include "exporttable.h"

#include <QString>

// The file formats of the exports.
enum class ExportFormat {
    Sylk, // the SYLK spreadsheet of the ".XLK" files
    Html, // an HTML table
    Xlsx, // an Excel workbook
};

// The format a file name asks for by its extension, in any case: ".xlk" and ".slk" SYLK; ".htm", ".html"
// and ".xls" HTML (an "Excel File|*.XLS" choice has always written the HTML table); ".xlsx" a workbook;
// `fallback` for any other or no extension.
ExportFormat exportFormatForFile(const QString &path, ExportFormat fallback = ExportFormat::Sylk);

// Writes the table in `format`; false with `error` set when the file cannot be written. A failed write
// leaves an existing file as it was.
bool writeExport(const ExportTable &table, const QString &path, ExportFormat format,
                 QString *error = nullptr);
// Writes the table in the format its file name asks for (SYLK for an unknown extension).
bool writeExport(const ExportTable &table, const QString &path, QString *error = nullptr);
