#pragma once

#include "core/report/report.h"
#include "core/report/reportrenderer.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QString>

#include <functional>

class QWidget;

namespace report {

// Puts the report's paper on `printer`: size, orientation, and the sheet's corner as the origin (the report
// keeps its own margins).
void setUpPrinter(QPrinter &printer, const PageSetup &page);

// The screen preview of a report: the print preview dialog, painting the report on the dialog's printer
// each time the preview is drawn. Turning the page in the dialog lays the report out again on the turned
// sheet; printing from the dialog prints the same report on the report's own paper (the chosen "A4" or
// "A5"), whatever paper the print dialog proposes, on a printer and in a PDF alike. The rows of `data` must
// outlive the dialog. Ctrl+P prints, as the toolbar's print button does.
class ReportPreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    ReportPreviewDialog(const Report &report, const ReportData &data, QWidget *parent = nullptr);
    ~ReportPreviewDialog() override;

    // The number of pages the last drawing produced.
    int pageCount() const { return mPageCount; }

private:
    void paint(QPrinter *printer);

    Report mReport;
    ReportData mData;
    int mPageCount = 0;
};

// Where a screen sends a finished report: the preview dialog or straight to the default printer.
enum class Destination { Preview, Printer };

// Receives the reports that previewReport and printReport (default printer) would show or print, instead
// of the dialog and the printer: tests and scripted runs install one to write the report as a PDF or read
// its texts. The rows of `data` are valid only during the call. Returns the previous presenter; an empty one
// restores the dialog and the printer.
using ReportPresenter = std::function<void(const Report &report, const ReportData &data, Destination to)>;
ReportPresenter setReportPresenter(ReportPresenter presenter);

// Shows the report in the preview dialog (or hands it to the installed presenter) and returns when the user
// closes it.
void previewReport(const Report &report, const ReportData &data, QWidget *parent = nullptr);

// The preview (Destination::Preview) or the default printer; a printer that refuses the job gives false
// with the reason in `error`.
bool presentReport(const Report &report, const ReportData &data, Destination to, QWidget *parent = nullptr,
                   QString *error = nullptr);

// Prints the report straight to the default printer (or hands it to the installed presenter), without a
// dialog. Returns false with the reason in `error` when there is no printer or the printer refuses the job.
bool printReport(const Report &report, const ReportData &data, QString *error = nullptr);
// Prints the report on `printer` (set up by the caller, e.g. from a print dialog); the report's paper is
// put on it first.
bool printReport(const Report &report, const ReportData &data, QPrinter &printer, QString *error = nullptr);

// Writes the report as a PDF file and returns its path; throws ReportError when the file cannot be written.
QString saveReportPdf(const Report &report, const ReportData &data, const QString &path);

} // namespace report
