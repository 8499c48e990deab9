#pragma once

#include "core/report/reportrenderer.h"
#include "widgets/reportpreview.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Prints read back as text: what a clerk's print would preview is written to a PDF instead, and the PDF's
// text is read as pdftotext lays it out. (Header only: the suites without prints link no widgets for it.)

// The text of pages `first` to `last` of a PDF (0: from the first, to the last), runs of blanks squeezed to one.
inline QString pdfText(const QString &path, int first = 0, int last = 0) {
    QStringList arguments;
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        arguments << QStringLiteral("-l") << QString::number(last);
    arguments << QStringLiteral("-layout") << path << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    process.waitForFinished(60000);
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    return QString::fromUtf8(process.readAllStandardOutput()).replace(blanks, QStringLiteral(" "));
}

// While it lives, every print the program previews is written to `path`.
class PdfPresenter {
public:
    explicit PdfPresenter(const QString &path)
        : mPrevious(report::setReportPresenter(
              [path](const report::Report &r, const report::ReportData &data, report::Destination) {
                  report::writePdf(r, data, path);
              })) {}
    ~PdfPresenter() { report::setReportPresenter(mPrevious); }
    PdfPresenter(const PdfPresenter &) = delete;
    PdfPresenter &operator=(const PdfPresenter &) = delete;

private:
    report::ReportPresenter mPrevious;
};
