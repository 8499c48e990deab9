/*
 * Chooses an export format from a file's extension and hands the table to the SYLK, HTML or XLSX
 * writer.
 */
#include "exportfile.h"

#include "htmlexport.h"
#include "sylkexport.h"
#include "xlsxexport.h"

#include <QFileInfo>

ExportFormat exportFormatForFile(const QString &path, ExportFormat fallback) {
    // The suffix is lowercased, so "REPORT.XLS" gives "xls" and therefore Html.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"xlk" || extension == u"slk")
        return ExportFormat::Sylk;
    if (extension == u"htm" || extension == u"html" || extension == u"xls")
        return ExportFormat::Html;
    if (extension == u"xlsx")
        return ExportFormat::Xlsx;
    return fallback;
}

bool writeExport(const ExportTable &table, const QString &path, ExportFormat format, QString *error) {
    switch (format) {
    case ExportFormat::Sylk:
        return writeSylk(table, path, error);
    case ExportFormat::Html:
        return writeHtml(table, path, error);
    case ExportFormat::Xlsx:
        return writeXlsx(table, path, error);
    }
    // Reached only for a value outside the enum; returns false and leaves `error` untouched.
    return false;
}

bool writeExport(const ExportTable &table, const QString &path, QString *error) {
    return writeExport(table, path, exportFormatForFile(path), error);
}
