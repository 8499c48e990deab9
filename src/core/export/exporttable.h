#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// What an export writes: a list as the screen shows it, independent of the file format.
//
//   title lines             (from `title`)
//   group titles            (only when a column has a group: "BARANG" over "Kode", "Nama", "Sat")
//   column titles
//   rows                    (typed values, each column with its display picture)
//   footer                  (only when a column has a footer: sums or texts)

// How a column's values are written.
enum class ExportKind {
    Auto,   // by the value: numbers (and booleans as 1/0) as numbers, QDate/QDateTime as dates, else text
    Text,   // always text, as displayed (item codes such as "22.14602" stay text)
    Number, // numbers; text that reads as a plain decimal number ("120.500") becomes a number too
    Date,   // dates; text that reads as a date ("05/03/2024") becomes a date too
};

struct ExportColumn {
    QString title;
    // A caption over a run of adjacent columns with the same group; empty for none.
    QString group;
    // The display picture: a number picture ("#,0.00;-#,0.00;-") for numbers, a date picture
    // ("dd mmm yyyy") for dates (core/formats.h). Empty: numbers in their shortest form, dates "dd mmm yyyy",
    // date-times "dd mmm yyyy hh:mm".
    QString format;
    ExportKind kind = ExportKind::Auto;
    // Width in characters; 0 fits the column to its content.
    int width = 0;
    // The footer cell: a number (written like the column's numbers, with `footerFormat` or else `format`)
    // or a text; null for an empty footer cell.
    QVariant footer;
    QString footerFormat;
};

struct ExportTable {
    // The title. The HTML writer puts it in as it stands, so it may carry markup
    // ("<font size=4>792. HASIL PENCELUPAN</font><br><font size=1>01/03/2024 sd 31/03/2024</font>");
    // spreadsheets get its text lines (titleLines()).
    QString title;
    QVector<ExportColumn> columns;
    // One value per column; a shorter row leaves its last cells empty, extra values are ignored.
    QVector<QVector<QVariant>> rows;
    // Adds a first column "No" with the running number of each row.
    bool rowNumbers = false;
    // Shades every second row.
    bool alternateShading = false;

    // The title as plain lines: breaks at "<br>" and line ends, markup dropped, entities decoded, blank
    // lines left out.
    QStringList titleLines() const;
    bool hasGroups() const;
    bool hasFooters() const;
    // The columns as written, with the "No" column first when rowNumbers is on.
    QVector<ExportColumn> effectiveColumns() const;
    // The values of row `row` matching effectiveColumns().
    QVector<QVariant> effectiveRow(int row) const;
};

// One value resolved for writing.
struct ExportCell {
    enum class Type { Empty, Number, Date, DateTime, Text };
    Type type = Type::Empty;
    double number = 0;
    QDateTime dateTime; // Date and DateTime
    QString text;       // Text: the text; other types: the display text through the picture
};

// Resolves `value` for a column (with `picture` as its display picture).
ExportCell resolveExportCell(ExportKind kind, const QString &picture, const QVariant &value);

// A spreadsheet date serial number: days since 30 December 1899 with the time as fraction of a day.
double spreadsheetSerial(const QDateTime &value);

// The width in characters a column needs for its title and the display texts of its values and footer,
// between 4 and 60; or the column's own width when set.
QVector<int> exportColumnWidths(const ExportTable &table);
