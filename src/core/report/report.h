#pragma once

#include <QFont>
#include <QJsonObject>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <optional>

// The banded report model: what a printed list or document looks like, independent of any widget or
// device. A report is a page setup, a table of columns and a list of bands; the renderer (reportrenderer.h)
// lays it out over a row source into pages. Every length is in millimetres, positions are relative to the
// band's top left corner at the left margin. Layouts are declared in code by each screen (its original) and
// may be changed in the designer and stored as JSON (toJson/fromJson).
namespace report {

// Where a band prints.
enum class BandKind {
    Title,        // once, at the top of the first page (under the page header)
    PageHeader,   // at the top of every page
    ColumnHeader, // on every page, under the page header (and the title on the first page), except a page of
                  // summary bands that draw no column row (signatures, a chart)
    GroupHeader,  // before the first row of each group
    Detail,       // once per row
    GroupFooter,  // after the last row of each group
    Summary,      // once, after the last row
    PageFooter,   // at the bottom of every page
};

// What an element or a column shows.
enum class ValueSource {
    Static,    // the element's own text
    Field,     // a column of the current row (in the detail band; elsewhere see Band)
    Parameter, // a named value the screen hands over (header fields, company, signatories)
    System,    // a value of the print run (page number, running number, print stamp, period)
    Sum,       // the sum of a column over the band's aggregate scope
    Count,     // the number of rows in the band's aggregate scope
};

enum class SystemValue {
    PageNumber, // 1, 2, ...
    PageCount,  // pages of the whole report
    RowNumber,  // the running number of the current row (restarting per Report::rowNumbering)
    PrintStamp, // user and print time, e.g. "budi, 05 Mar 2018 10:12"
    Period,     // the period of a list, e.g. "01/03/2018 s/d 31/03/2018"
    ReportName, // the report's name, usually the screen caption
};

// The rows over which sums and counts in a band are taken.
enum class AggregateScope { Report, Group, Page };

// When the running number starts again at 1.
enum class RowNumbering { Continuous, PerPage, PerGroup };

enum class ElementKind { Text, Barcode, Line, Image };

// What a band draws across the table of columns.
enum class ColumnRow {
    None,
    Titles, // the columns' titles (and their group captions in a row above when any column has a group)
    Cells,  // the row's values (detail band)
    Totals, // each column's total, or its total text
};

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    QFont toFont() const;
    static FontSpec fromFont(const QFont &font);
    bool operator==(const FontSpec &) const = default;
};

// One printed thing in a band.
struct Element {
    QString name; // identifies the element for screens and the designer ("company", "no_nota")
    ElementKind kind = ElementKind::Text;
    ValueSource source = ValueSource::Static;
    QString text; // Static: the text; Field, Parameter, Sum, Count: the column or parameter name; Image: file
    SystemValue system = SystemValue::PageNumber;
    QString format;  // number or date picture (core/formats.h); empty prints the value plainly
    QString prefix;  // printed before the value, also an empty one ("Hal : ", "Model : "); not for Static
    QString suffix;  // printed after a value (" %")
    QRectF geometry; // millimetres, relative to the band; for a Line a zero height draws a horizontal rule
                     // and a zero width a vertical one
    bool spanWidth = false;       // the element reaches to the right margin whatever its width
    std::optional<FontSpec> font; // the band's font when unset
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false; // wraps, and the band grows to fit it
    bool suppressRepeats =
        false; // Field: prints nothing when the value equals the previous row's on the page
    bool visible = true;
    double lineWidth = 0.2; // Line: pen width in mm; Text: frame width when `frame` is set
    bool frame = false;     // Text: a rectangle around the element
    bool showText = false;  // Barcode: the code printed under the bars

    bool operator==(const Element &) const = default;
};

// A column of the report's table: its title in a column-header band, its value in the detail band and its
// total in a totals band. Columns print left to right in list order from Report::tableLeft; hidden columns
// take no room.
struct Column {
    QString name;                            // identifies the column (usually the field name)
    QString title;                           // column head; "\n" breaks it into lines
    QString group;                           // caption printed over neighbouring columns of the same group
    ValueSource source = ValueSource::Field; // Field, Parameter, System (RowNumber), Static
    QString field;                           // Field: the column of the row; Static: the text
    SystemValue system = SystemValue::RowNumber;
    QString format;
    QString suffix;
    double width = 20; // mm
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool visible = true;
    bool wordWrap = false;
    bool suppressRepeats = false;
    ValueSource total = ValueSource::Static; // Sum, Count, or Static for `totalText`
    QString totalText; // printed in the totals row when the column has no sum ("JUMLAH")

    bool operator==(const Column &) const = default;
};

struct Band {
    QString name; // identifies the band ("title", "detail", "signatures")
    BandKind kind = BandKind::Detail;
    double height = 5; // mm; the band grows when a wrapping element or cell needs more
    FontSpec font;
    bool visible = true;
    ColumnRow columnRow = ColumnRow::None;
    double columnRowTop = 0;                       // where the column row starts within the band
    bool columnBorders = false;                    // boxes around the column row's cells
    AggregateScope scope = AggregateScope::Report; // of the Sum/Count elements and the totals row
    QVector<Element> elements;

    Element *element(const QString &name);
    const Element *element(const QString &name) const;
    bool operator==(const Band &) const = default;
};

struct PageSetup {
    QString paper = QStringLiteral("A4"); // "A4" (210 x 297 mm), "A5" (210 x 140 mm), or "Custom"
    double widthMm = 210;                 // portrait width and height of the sheet
    double heightMm = 297;
    bool landscape = false;
    QMarginsF marginsMm = QMarginsF(10, 10, 10, 10);

    // The department's paper choice ("Ukuran Ketas"): A4 is a full sheet 297 mm high, A5 keeps the A4
    // width and sets the height to 140 mm. Any other name leaves the size as it is and returns false.
    bool setPaper(const QString &name);
    // The sheet as it is printed (width and height swapped in landscape).
    QSizeF pageSizeMm() const;
    QRectF printableRectMm() const;
    bool operator==(const PageSetup &) const = default;
};

class Report {
public:
    QString name; // what the designer shows, e.g. "792. Hasil Celup - Daftar"
    PageSetup page;
    RowNumbering rowNumbering = RowNumbering::Continuous;
    QString groupField;       // groups consecutive rows with the same value of this column; empty: no groups
    double tableLeft = 0;     // where the first column starts, from the left margin
    double cellPadding = 0.8; // mm between a cell's border and its text
    QVector<Column> columns;
    QVector<Band> bands;

    Band *band(const QString &name);
    const Band *band(const QString &name) const;
    Column *column(const QString &name);
    const Column *column(const QString &name) const;
    // The element `elementName` of band `bandName`, or nullptr.
    Element *element(const QString &bandName, const QString &elementName);
    const Element *element(const QString &bandName, const QString &elementName) const;
    // Total width of the visible columns.
    double tableWidth() const;

    // The layout as JSON, and back. fromJson fills missing keys with their defaults and returns nothing (with
    // the reason in `error`) for JSON that is not a layout (unknown kinds, wrong types, a newer version).
    QJsonObject toJson() const;
    QByteArray toJsonText() const;
    static std::optional<Report> fromJson(const QJsonObject &json, QString *error = nullptr);
    static std::optional<Report> fromJsonText(const QByteArray &text, QString *error = nullptr);

    bool operator==(const Report &) const = default;
};

// Names of the enumerations as the JSON and the designer write them.
QString toString(BandKind kind);
QString toString(ValueSource source);
QString toString(SystemValue value);

} // namespace report
