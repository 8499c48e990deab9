#include "reportpreview.h"

#include <QPageLayout>
#include <QAction>
#include <QCoreApplication>
#include <QPrinterInfo>

namespace report {

void setUpPrinter(QPrinter &printer, const PageSetup &page) {
    applyPageSetup(page, printer);
    // After the page layout, which would otherwise put the printer back in its margin mode.
    printer.setFullPage(true);
}

namespace {

// The report's paper turned the way the printer holds it now (the user may have turned the page in the
// preview). The sheet itself stays the report's: the print dialog puts its own default paper on the
// printer (US Letter in an English locale), which must not replace the chosen "A4" or "A5".
PageSetup pageOf(const QPrinter &printer, const PageSetup &declared) {
    PageSetup page = declared;
    page.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    return page;
}

ReportPresenter &presenter() {
    static ReportPresenter current;
    return current;
}

} // namespace

ReportPresenter setReportPresenter(ReportPresenter next) {
    ReportPresenter previous = std::move(presenter());
    presenter() = std::move(next);
    return previous;
}

ReportPreviewDialog::ReportPreviewDialog(const Report &report, const ReportData &data, QWidget *parent)
    : QPrintPreviewDialog(parent)
    , mReport(report)
    , mData(data) {
    // QPrintPreviewDialog keeps its own printer when created without one; the report's paper goes on it.
    setUpPrinter(*printer(), report.page);
    setWindowTitle(data.reportName.isEmpty() ? report.name : data.reportName);
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportPreviewDialog::paint);
    // The preview prints by key: Ctrl+P is the toolbar's print button, whatever has the focus in the dialog.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction *action : findChildren<QAction *>()) {
        if (action->text() == printText || action->text() == QLatin1String("Print")) {
            action->setShortcut(QKeySequence::Print);
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
            break;
        }
    }
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

void ReportPreviewDialog::paint(QPrinter *target) {
    Report laidOut = mReport;
    laidOut.page = pageOf(*target, mReport.page);
    setUpPrinter(*target, laidOut.page);
    try {
        mPageCount = report::render(laidOut, mData, *target);
    } catch (const ReportError &) {
        mPageCount = 0;
    }
}

void previewReport(const Report &report, const ReportData &data, QWidget *parent) {
    if (presenter()) {
        presenter()(report, data, Destination::Preview);
        return;
    }
    ReportPreviewDialog dialog(report, data, parent);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

bool presentReport(const Report &report, const ReportData &data, Destination to, QWidget *parent,
                   QString *error) {
    if (to == Destination::Preview) {
        previewReport(report, data, parent);
        return true;
    }
    return printReport(report, data, error);
}

bool printReport(const Report &report, const ReportData &data, QString *error) {
    if (presenter()) {
        presenter()(report, data, Destination::Printer);
        return true;
    }
    if (QPrinterInfo::defaultPrinter().isNull()) {
        if (error)
            *error = QStringLiteral("Printer belum tersedia !");
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    return printReport(report, data, printer, error);
}

bool printReport(const Report &report, const ReportData &data, QPrinter &printer, QString *error) {
    setUpPrinter(printer, report.page);
    printer.setDocName(data.reportName.isEmpty() ? report.name : data.reportName);
    try {
        render(report, data, printer);
    } catch (const ReportError &) {
        if (error)
            *error = QStringLiteral("Cetak Gagal !");
        return false;
    }
    return true;
}

QString saveReportPdf(const Report &report, const ReportData &data, const QString &path) {
    writePdf(report, data, path);
    return path;
}

} // namespace report
