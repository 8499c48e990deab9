#pragma once

#include "report.h"
#include "rowsource.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

#include <stdexcept>

class QPaintDevice;
class QPagedPaintDevice;
class QPainter;

namespace report {

// A print run that cannot be done (no room to paint, a PDF file that cannot be written).
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a screen hands to a print run besides the layout.
struct ReportData {
    const RowSource *rows = nullptr; // the detail rows; none prints the bands without detail
    QVariantMap parameters;          // named values (header fields, company lines, signatories); names are
                                     // matched without regard to case
    QString reportName;              // SystemValue::ReportName, usually the window caption
    QString period;                  // SystemValue::Period
    QString printStamp;              // SystemValue::PrintStamp, the user and print time from the server
                                     // (printStampText)

    QVariant parameter(const QString &name) const;
};

// The print stamp VUSER_CETAK: "user, dd mmm yyyy hh:nn" with the Indonesian short month name
// ("operator, 03 Mei 2024 07:05"), from the user and the time the server gave.
QString printStampText(const QString &user, const QDateTime &time);

// One thing placed on a page, in millimetres from the sheet's top left corner.
struct PlacedItem {
    enum class Kind { Text, Line, Rect, Barcode, Image };
    Kind kind = Kind::Text;
    QRectF rect;          // Line: from the top left to the bottom right corner
    QString text;         // Text: what is printed; Barcode: the encoded value; Image: the file
    FontSpec font;        // Text, Barcode (its human-readable line)
    int flags = 0;        // Text: Qt alignment, Qt::TextWordWrap, Qt::TextDontClip; Barcode: 1 shows the code
    double lineWidth = 0; // Line, Rect: pen width in mm
    QString band;         // the band that placed it, for tests and the designer
};

struct PlacedPage {
    QVector<PlacedItem> items;
    // The printed texts of the page in the order they were placed.
    QStringList texts() const;
    // The texts placed by one band (in order).
    QStringList texts(const QString &band) const;
};

// A report laid out into pages, ready to paint on any device.
struct LaidOutReport {
    QSizeF pageSizeMm;
    QVector<PlacedPage> pages;
    int pageCount() const { return pages.size(); }
};

// Lays out `report` over `data` into pages. Text is measured on `device`, whose resolution decides where
// words wrap, so lay out on the device that will be painted (render() does). Rows are never split: a row
// that does not fit under the rows already on a page moves to the next page; a row taller than a page is
// cut at the page's foot.
LaidOutReport layOut(const Report &report, const ReportData &data, QPaintDevice &device);

// Draws page `pageIndex` of `laidOut` with `painter`, whose device's origin is the sheet's top left corner.
void paintPage(QPainter &painter, const LaidOutReport &laidOut, int pageIndex);

// Gives `device` the report's paper size and orientation, with no margins of its own (the report keeps its
// margins), so that painting starts at the sheet's corner.
void applyPageSetup(const PageSetup &page, QPagedPaintDevice &device);

// Lays out and paints the whole report on `device`, starting a new sheet for each page after the first.
// The device must already have the page setup (applyPageSetup) and nothing painted on it yet. Returns the
// number of pages; throws ReportError when the device cannot be painted on.
int render(const Report &report, const ReportData &data, QPagedPaintDevice &device);

// Writes the report to a PDF file at `path` and returns the number of pages; throws ReportError when the
// file cannot be written.
int writePdf(const Report &report, const ReportData &data, const QString &path);

// A value as a report prints it: numbers through a number picture, dates and times through a date picture,
// text as it stands (a numeric text with a number picture is formatted as a number without losing digits).
// An empty picture prints numbers plainly and dates as "dd/mm/yyyy" (with "hh:nn" when a time is set).
QString formatValue(const QVariant &value, const QString &picture);

} // namespace report
