#pragma once

#include "report.h"

// Short hands for declaring layouts in code: each returns one element, column or band with the properties
// most layouts need; the caller changes the rest on the result. Rectangles are in millimetres relative to
// the band (x from the left margin).
namespace report::build {

FontSpec font(double pointSize, bool bold = false, bool italic = false, bool underline = false);

// A fixed text.
Element text(const QString &name, const QString &text, const QRectF &rect,
             Qt::Alignment alignment = Qt::AlignLeft, std::optional<FontSpec> font = std::nullopt);
// A value handed over by the screen, with an optional picture and a prefix printed before it.
Element parameter(const QString &name, const QString &parameter, const QRectF &rect,
                  const QString &format = {}, Qt::Alignment alignment = Qt::AlignLeft,
                  std::optional<FontSpec> font = std::nullopt);
// A column of the current row.
Element field(const QString &name, const QString &column, const QRectF &rect, const QString &format = {},
              Qt::Alignment alignment = Qt::AlignLeft, std::optional<FontSpec> font = std::nullopt);
// A value of the print run (page number, print stamp, period, report name).
Element system(const QString &name, SystemValue value, const QRectF &rect, const QString &prefix = {},
               Qt::Alignment alignment = Qt::AlignLeft, std::optional<FontSpec> font = std::nullopt);
// A horizontal rule at `y`, from `x` to the right margin (or `width` long when given).
Element rule(const QString &name, double y, double x = 0, double width = 0, double lineWidth = 0.2);
// A Code 128 barcode of a parameter's value.
Element barcode(const QString &name, const QString &parameter, const QRectF &rect);

// A table column showing a row's column through a picture.
Column column(const QString &field, const QString &title, double width, const QString &format = {},
              Qt::Alignment alignment = Qt::AlignLeft);
// The running-number column.
Column rowNumberColumn(const QString &title, double width);

Band band(const QString &name, BandKind kind, double height, const FontSpec &font = FontSpec(),
          ColumnRow columnRow = ColumnRow::None);

// The signature block of the department's documents and lists: `count` columns side by side across
// `width` mm, each with the department caption (parameter "div<n>") at the top, the signatory's name
// ("ttd<n>", bold and underlined) under the room for the signature, and the position ("jab<n>", italic)
// under the name.
Band signatureBand(const QString &name, BandKind kind, int count, double width, const FontSpec &font);

} // namespace report::build
