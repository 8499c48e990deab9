#include "sample.h"
#include "support/qtprinters.h"

#include "widgets/reportpreview.h"

#include <QAction>
#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace report;

// The screen preview draws every page of the report on the dialog's printer.
TEST(ReportPreview, DialogShowsEveryPage) {
    const Report r = sample::listReport();
    const VectorRowSource rows = sample::listRows(120);
    ReportData data;
    data.rows = &rows;
    data.reportName = QStringLiteral("792. HASIL PENCELUPAN");

    ReportPreviewDialog dialog(r, data);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("792. HASIL PENCELUPAN"));
    dialog.show();
    QApplication::processEvents();
    auto *preview = dialog.findChild<QPrintPreviewWidget *>();
    ASSERT_NE(preview, nullptr);
    preview->updatePreview();
    QApplication::processEvents();
    EXPECT_GE(dialog.pageCount(), 3);
    EXPECT_EQ(preview->pageCount(), dialog.pageCount());
    dialog.close();
}

// Saving as PDF gives the path back and the file holds the report on its paper.
TEST(ReportPreview, SavePdfReturnsThePath) {
    QTemporaryDir dir;
    Report r = sample::listReport();
    r.page.setPaper(QStringLiteral("A5"));
    const VectorRowSource rows = sample::listRows(10);
    ReportData data;
    data.rows = &rows;
    const QString path = dir.filePath(QStringLiteral("daftar.pdf"));
    EXPECT_EQ(saveReportPdf(r, data, path), path);
    const QString text = sample::pdfText(path);
    EXPECT_TRUE(text.contains(QLatin1String("PT. TAVOLEN")));
    EXPECT_TRUE(text.contains(QLatin1String("BENANG 10")));
    EXPECT_TRUE(text.contains(QLatin1String("Hal : 1")));
    EXPECT_NEAR(sample::pdfPageSizeMm(path).height(), 140, 0.5);
    EXPECT_THROW(saveReportPdf(r, data, QStringLiteral("/nonexistent-folder/x.pdf")), ReportError);
}

// Printing on a printer the caller set up (here one that writes a file) puts the report's paper on it and
// starts at the sheet's corner; without any printer the straight print reports why.
TEST(ReportPreview, PrintsOnAGivenPrinterAndReportsAMissingOne) {
    QTemporaryDir dir;
    Report r = sample::listReport();
    r.page.setPaper(QStringLiteral("A5"));
    const VectorRowSource rows = sample::listRows(40);
    ReportData data;
    data.rows = &rows;

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = dir.filePath(QStringLiteral("printer.pdf"));
    printer.setOutputFileName(path);
    QString error;
    ASSERT_TRUE(printReport(r, data, printer, &error)) << error.toStdString();
    EXPECT_TRUE(printer.fullPage());
    const QString info = sample::pdfInfo(path);
    EXPECT_NEAR(sample::pdfPageSizeMm(path).width(), 210, 0.5);
    EXPECT_NEAR(sample::pdfPageSizeMm(path).height(), 140, 0.5);
    EXPECT_FALSE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))));
    EXPECT_TRUE(sample::pdfText(path).contains(QLatin1String("Hal : 2")));

    if (QPrinterInfo::defaultPrinter().isNull()) {
        EXPECT_FALSE(printReport(r, data, &error));
        EXPECT_EQ(error, QStringLiteral("Printer belum tersedia !"));
    }
}

// Printing from the preview into a PDF keeps the document's paper ("A5" is the 210 x 140 mm half sheet):
// the print dialog does not put its own default sheet (US Letter in an English locale) in its place.
TEST(ReportPreview, PrintFromThePreviewKeepsThePaper) {
    QTemporaryDir dir;
    for (const char *paper : {"A5", "A4"}) {
        SCOPED_TRACE(paper);
        Report r = sample::listReport();
        r.page.setPaper(QString::fromLatin1(paper));
        const VectorRowSource rows = sample::listRows(40);
        ReportData data;
        data.rows = &rows;
        ReportPreviewDialog dialog(r, data);
        const QString path = dir.filePath(QStringLiteral("preview-%1.pdf").arg(QLatin1String(paper)));
        dialog.printer()->setOutputFileName(path);
        dialog.show();
        QApplication::processEvents();
        QAction *print = nullptr;
        for (QAction *action : dialog.findChildren<QAction *>()) {
            if (action->text() == QLatin1String("Print"))
                print = action;
        }
        ASSERT_NE(print, nullptr);
        // The user confirms the print dialog as it comes.
        QTimer::singleShot(100, [] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *printDialog = qobject_cast<QPrintDialog *>(widget))
                    printDialog->accept();
            }
        });
        print->trigger();
        QApplication::processEvents();
        const QSizeF size = sample::pdfPageSizeMm(path);
        EXPECT_NEAR(size.width(), 210, 0.5) << sample::pdfInfo(path).toStdString();
        EXPECT_NEAR(size.height(), QLatin1String(paper) == QLatin1String("A5") ? 140 : 297, 0.5);
        EXPECT_TRUE(sample::pdfText(path).contains(QLatin1String("BENANG 10")));
    }
}
