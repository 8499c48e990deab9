/*
 * Builds report model pieces in code: fonts, elements, columns and bands with the settings most
 * layouts need. The text, parameter, field and system elements all go through valueElement, which
 * fills the shared fields and sets a top vertical alignment when none is given. Columns take
 * lowercased field names. signatureBand combines band() and parameter() into a row of equal
 * signature blocks.
 */
#include "reportbuilder.h"

namespace report::build {

namespace {

// Adds AlignTop only when no vertical flag is set, so AlignRight becomes AlignRight|AlignTop,
// while AlignBottom or AlignVCenter are kept as given.
Qt::Alignment topAligned(Qt::Alignment alignment) {
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignTop;
    return alignment;
}

// `what` goes into Element::text, which means the static text, the parameter name or the column
// name depending on `source`; kind stays Text.
Element valueElement(const QString &name, ValueSource source, const QString &what, const QRectF &rect,
                     const QString &format, Qt::Alignment alignment, std::optional<FontSpec> font) {
    Element e;
    e.name = name;
    e.source = source;
    e.text = what;
    e.geometry = rect;
    e.format = format;
    e.alignment = topAligned(alignment);
    e.font = std::move(font);
    return e;
}

} // namespace

FontSpec font(double pointSize, bool bold, bool italic, bool underline) {
    FontSpec f;
    f.pointSize = pointSize;
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    return f;
}

Element text(const QString &name, const QString &text, const QRectF &rect, Qt::Alignment alignment,
             std::optional<FontSpec> font) {
    return valueElement(name, ValueSource::Static, text, rect, QString(), alignment, std::move(font));
}

Element parameter(const QString &name, const QString &parameter, const QRectF &rect, const QString &format,
                  Qt::Alignment alignment, std::optional<FontSpec> font) {
    return valueElement(name, ValueSource::Parameter, parameter, rect, format, alignment, std::move(font));
}

Element field(const QString &name, const QString &column, const QRectF &rect, const QString &format,
              Qt::Alignment alignment, std::optional<FontSpec> font) {
    return valueElement(name, ValueSource::Field, column, rect, format, alignment, std::move(font));
}

// System values carry no text or format; the value kind and the prefix (e.g. "Hal : ") are set
// after the common fields.
Element system(const QString &name, SystemValue value, const QRectF &rect, const QString &prefix,
               Qt::Alignment alignment, std::optional<FontSpec> font) {
    Element e =
        valueElement(name, ValueSource::System, QString(), rect, QString(), alignment, std::move(font));
    e.system = value;
    e.prefix = prefix;
    return e;
}

Element rule(const QString &name, double y, double x, double width, double lineWidth) {
    Element e;
    e.name = name;
    e.kind = ElementKind::Line;
    // A zero height makes the element a horizontal rule at y.
    e.geometry = QRectF(x, y, width, 0);
    // A width of zero or less marks the rule to reach the right margin, so rule("line", 10, 0, 0,
    // 0.2) spans from the left margin across.
    e.spanWidth = width <= 0;
    e.lineWidth = lineWidth;
    return e;
}

// The barcode takes its value from the named parameter; showText stays false, so no code is
// printed under the bars.
Element barcode(const QString &name, const QString &parameter, const QRectF &rect) {
    Element e;
    e.name = name;
    e.kind = ElementKind::Barcode;
    e.source = ValueSource::Parameter;
    e.text = parameter;
    e.geometry = rect;
    return e;
}

Column column(const QString &field, const QString &title, double width, const QString &format,
              Qt::Alignment alignment) {
    Column c;
    // Name and field are lowercased, so column("NoNota", ...) yields a column named "nonota"
    // reading field "nonota".
    c.name = field.toLower();
    c.field = field.toLower();
    c.title = title;
    c.width = width;
    c.format = format;
    c.alignment = topAligned(alignment);
    return c;
}

// The running-number column is named "no" and right-aligned; it reads no field, and its value is
// the row number.
Column rowNumberColumn(const QString &title, double width) {
    Column c;
    c.name = QStringLiteral("no");
    c.title = title;
    c.source = ValueSource::System;
    c.system = SystemValue::RowNumber;
    c.width = width;
    c.alignment = Qt::AlignRight | Qt::AlignTop;
    return c;
}

Band band(const QString &name, BandKind kind, double height, const FontSpec &font, ColumnRow columnRow) {
    Band b;
    b.name = name;
    b.kind = kind;
    b.height = height;
    b.font = font;
    b.columnRow = columnRow;
    return b;
}

Band signatureBand(const QString &name, BandKind kind, int count, double width, const FontSpec &font) {
    // The default 8 pt gives 8 * 0.3528 * 1.4 ≈ 3.95 mm per line.
    const double lineHeight = font.pointSize * 0.3528 * 1.4; // points to millimetres, with line spacing
    const double nameTop = lineHeight + 12;                  // room for the signature
    // Division line, 12 mm for the signature, then the name and position lines plus 2 mm: at 8 pt,
    // 3.95 + 12 + 7.90 + 2 ≈ 25.85 mm.
    Band b = band(name, kind, nameTop + 2 * lineHeight + 2, font);
    // max avoids dividing by zero; with count 0 the loop adds nothing, while count 3 on width 180
    // gives 60 mm columns.
    const double columnWidth = width / std::max(count, 1);
    FontSpec nameFont = font;
    nameFont.bold = true;
    nameFont.underline = true;
    FontSpec positionFont = font;
    positionFont.italic = true;
    // Signature i gets three centred parameter elements, each named after the parameter it prints:
    // div1 at the top, ttd1 (bold, underlined) under the signature space, and jab1 (italic) below
    // it.
    for (int i = 1; i <= count; ++i) {
        const double x = (i - 1) * columnWidth;
        const QString n = QString::number(i);
        b.elements.append(parameter(QStringLiteral("div") + n, QStringLiteral("div") + n,
                                    QRectF(x, 0, columnWidth, lineHeight), QString(), Qt::AlignHCenter));
        b.elements.append(parameter(QStringLiteral("ttd") + n, QStringLiteral("ttd") + n,
                                    QRectF(x, nameTop, columnWidth, lineHeight), QString(), Qt::AlignHCenter,
                                    nameFont));
        b.elements.append(parameter(QStringLiteral("jab") + n, QStringLiteral("jab") + n,
                                    QRectF(x, nameTop + lineHeight, columnWidth, lineHeight), QString(),
                                    Qt::AlignHCenter, positionFont));
    }
    return b;
}

} // namespace report::build
