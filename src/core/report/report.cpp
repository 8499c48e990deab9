/*
 * Reads and writes a report layout (page setup, columns and bands of elements) as JSON and offers
 * lookups into it. Each enumeration has a table of JSON names: nameOf() writes from it and
 * Reader::enumValue() reads from it. The writers omit empty strings and false flags that the
 * readers restore as defaults. All reading goes through one Reader that keeps going after a fault
 * but remembers only the first, so fromJson() yields a layout only when the whole document read
 * without fault.
 */
#include "report.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <utility>

namespace report {

namespace {

// The version written into stored layouts; a layout of a newer version is not read.
constexpr int LayoutVersion = 1;

// Pairs an enumerator with its JSON spelling; the tables below are searched linearly in both
// directions.
template <typename E> struct EnumName {
    E value;
    const char *name;
};

// An enumerator missing from its table is written by nameOf() as an empty name and is then refused
// on reading as an unknown value.
constexpr EnumName<BandKind> BandKindNames[] = {
    {BandKind::Title, "title"},
    {BandKind::PageHeader, "pageHeader"},
    {BandKind::ColumnHeader, "columnHeader"},
    {BandKind::GroupHeader, "groupHeader"},
    {BandKind::Detail, "detail"},
    {BandKind::GroupFooter, "groupFooter"},
    {BandKind::Summary, "summary"},
    {BandKind::PageFooter, "pageFooter"},
};
constexpr EnumName<ValueSource> ValueSourceNames[] = {
    {ValueSource::Static, "static"}, {ValueSource::Field, "field"}, {ValueSource::Parameter, "parameter"},
    {ValueSource::System, "system"}, {ValueSource::Sum, "sum"},     {ValueSource::Count, "count"},
};
constexpr EnumName<SystemValue> SystemValueNames[] = {
    {SystemValue::PageNumber, "pageNumber"}, {SystemValue::PageCount, "pageCount"},
    {SystemValue::RowNumber, "rowNumber"},   {SystemValue::PrintStamp, "printStamp"},
    {SystemValue::Period, "period"},         {SystemValue::ReportName, "reportName"},
};
constexpr EnumName<AggregateScope> ScopeNames[] = {
    {AggregateScope::Report, "report"}, {AggregateScope::Group, "group"}, {AggregateScope::Page, "page"}};
constexpr EnumName<RowNumbering> NumberingNames[] = {{RowNumbering::Continuous, "continuous"},
                                                     {RowNumbering::PerPage, "perPage"},
                                                     {RowNumbering::PerGroup, "perGroup"}};
constexpr EnumName<ElementKind> ElementKindNames[] = {{ElementKind::Text, "text"},
                                                      {ElementKind::Barcode, "barcode"},
                                                      {ElementKind::Line, "line"},
                                                      {ElementKind::Image, "image"}};
constexpr EnumName<ColumnRow> ColumnRowNames[] = {{ColumnRow::None, "none"},
                                                  {ColumnRow::Titles, "titles"},
                                                  {ColumnRow::Cells, "cells"},
                                                  {ColumnRow::Totals, "totals"}};

// Gives an empty string for a value not in the table rather than failing.
template <typename E, std::size_t N> QString nameOf(const EnumName<E> (&names)[N], E value) {
    for (const auto &entry : names) {
        if (entry.value == value)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

// Reads the JSON layout, remembering the first fault. Missing keys give defaults; a key of the wrong type or
// an unknown name is a fault.
class Reader {
public:
    // The first fault's text; empty while everything read so far was valid.
    QString error;

    bool ok() const { return error.isEmpty(); }

    // Later faults are ignored, so the reported text always describes the first problem met in
    // reading order.
    void fail(const QString &what) {
        if (error.isEmpty())
            error = what;
    }

    // A missing or null key gives `fallback` without a fault; a non-string value reads as empty
    // text and is reported as an unknown value.
    template <typename E, std::size_t N>
    E enumValue(const QJsonObject &json, const char *key, const EnumName<E> (&names)[N], E fallback) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return fallback;
        const QString text = value.toString();
        for (const auto &entry : names) {
            if (text == QLatin1String(entry.name))
                return entry.value;
        }
        fail(QStringLiteral("unknown value \"%1\" for \"%2\"").arg(text, QLatin1String(key)));
        return fallback;
    }

    // A value of the wrong type is reported and `fallback` is returned in its place.
    QString string(const QJsonObject &json, const char *key, const QString &fallback = {}) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return fallback;
        if (!value.isString())
            fail(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
        return value.toString(fallback);
    }

    double number(const QJsonObject &json, const char *key, double fallback) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return fallback;
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            fail(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
        return value.toDouble(fallback);
    }

    bool boolean(const QJsonObject &json, const char *key, bool fallback) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return fallback;
        if (!value.isBool())
            fail(QStringLiteral("\"%1\" is not true or false").arg(QLatin1String(key)));
        return value.toBool(fallback);
    }

    // A missing or null key gives an empty object, so every read from it falls back to its
    // default; only a present value of another type is a fault.
    QJsonObject object(const QJsonObject &json, const char *key) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull() && !value.isObject())
            fail(QStringLiteral("\"%1\" is not an object").arg(QLatin1String(key)));
        return value.toObject();
    }

    QJsonArray array(const QJsonObject &json, const char *key) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull() && !value.isArray())
            fail(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
        return value.toArray();
    }

    // Starts from `fallback` so an absent key keeps that field; the size check runs on the final
    // value, so a non-positive fallback size with no "size" key is a fault as well.
    FontSpec font(const QJsonObject &json, const FontSpec &fallback) {
        FontSpec font = fallback;
        font.family = string(json, "family", fallback.family);
        font.pointSize = number(json, "size", fallback.pointSize);
        font.bold = boolean(json, "bold", fallback.bold);
        font.italic = boolean(json, "italic", fallback.italic);
        font.underline = boolean(json, "underline", fallback.underline);
        if (font.pointSize <= 0)
            fail(QStringLiteral("a font size must be above 0"));
        return font;
    }

    // A missing or empty list gives a null rectangle without a fault; otherwise exactly four
    // entries are needed, and a non-number is reported and read as 0.
    QRectF rect(const QJsonObject &json) {
        const QJsonArray values = array(json, "geometry");
        if (values.isEmpty())
            return {};
        if (values.size() != 4) {
            fail(QStringLiteral("\"geometry\" needs x, y, width and height"));
            return {};
        }
        double v[4];
        for (int i = 0; i < 4; ++i) {
            if (!values.at(i).isDouble())
                fail(QStringLiteral("\"geometry\" holds a value that is not a number"));
            v[i] = values.at(i).toDouble();
        }
        return QRectF(v[0], v[1], v[2], v[3]);
    }

    // Each axis replaces only its own bits of `fallback`. Example: fallback AlignLeft |
    // AlignVCenter with "align" "right" and no "valign" gives AlignRight | AlignVCenter.
    Qt::Alignment alignment(const QJsonObject &json, Qt::Alignment fallback) {
        Qt::Alignment result = fallback;
        const QString horizontal = string(json, "align");
        if (horizontal == QLatin1String("left"))
            result = (result & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
        else if (horizontal == QLatin1String("center"))
            result = (result & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter;
        else if (horizontal == QLatin1String("right"))
            result = (result & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight;
        else if (!horizontal.isEmpty())
            fail(QStringLiteral("unknown alignment \"%1\"").arg(horizontal));
        const QString vertical = string(json, "valign");
        if (vertical == QLatin1String("top"))
            result = (result & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
        else if (vertical == QLatin1String("middle"))
            result = (result & ~Qt::AlignVertical_Mask) | Qt::AlignVCenter;
        else if (vertical == QLatin1String("bottom"))
            result = (result & ~Qt::AlignVertical_Mask) | Qt::AlignBottom;
        else if (!vertical.isEmpty())
            fail(QStringLiteral("unknown alignment \"%1\"").arg(vertical));
        return result;
    }
};

QJsonValue number(double value) {
    // Written in the shortest form that reads back as the same double.
    return value;
}

// Family and size are always written; style flags only when set, since the reader takes a missing
// flag as false.
QJsonObject fontJson(const FontSpec &font) {
    QJsonObject json;
    json.insert(QStringLiteral("family"), font.family);
    json.insert(QStringLiteral("size"), number(font.pointSize));
    if (font.bold)
        json.insert(QStringLiteral("bold"), true);
    if (font.italic)
        json.insert(QStringLiteral("italic"), true);
    if (font.underline)
        json.insert(QStringLiteral("underline"), true);
    return json;
}

// Both axes are always written, so a stored layout never depends on a default alignment. Right
// wins over centre when both bits are set, and no horizontal bit gives left; bottom, middle and
// top follow the same order.
void insertAlignment(QJsonObject &json, Qt::Alignment alignment) {
    if (alignment & Qt::AlignRight)
        json.insert(QStringLiteral("align"), QStringLiteral("right"));
    else if (alignment & Qt::AlignHCenter)
        json.insert(QStringLiteral("align"), QStringLiteral("center"));
    else
        json.insert(QStringLiteral("align"), QStringLiteral("left"));
    if (alignment & Qt::AlignBottom)
        json.insert(QStringLiteral("valign"), QStringLiteral("bottom"));
    else if (alignment & Qt::AlignVCenter)
        json.insert(QStringLiteral("valign"), QStringLiteral("middle"));
    else
        json.insert(QStringLiteral("valign"), QStringLiteral("top"));
}

// Empty strings are left out; the readers give an empty string for a missing key, so the value
// reads back the same.
void insertIf(QJsonObject &json, const char *key, const QString &value) {
    if (!value.isEmpty())
        json.insert(QLatin1String(key), value);
}

// "system" is written only for system values, though readElement reads it whenever present;
// "visible" is written only when false, matching the reader's default of true.
QJsonObject elementJson(const Element &element) {
    QJsonObject json;
    insertIf(json, "name", element.name);
    json.insert(QStringLiteral("kind"), nameOf(ElementKindNames, element.kind));
    json.insert(QStringLiteral("source"), nameOf(ValueSourceNames, element.source));
    insertIf(json, "text", element.text);
    if (element.source == ValueSource::System)
        json.insert(QStringLiteral("system"), nameOf(SystemValueNames, element.system));
    insertIf(json, "format", element.format);
    insertIf(json, "prefix", element.prefix);
    insertIf(json, "suffix", element.suffix);
    const QRectF &g = element.geometry;
    json.insert(QStringLiteral("geometry"),
                QJsonArray{number(g.x()), number(g.y()), number(g.width()), number(g.height())});
    if (element.spanWidth)
        json.insert(QStringLiteral("spanWidth"), true);
    if (element.font)
        json.insert(QStringLiteral("font"), fontJson(*element.font));
    insertAlignment(json, element.alignment);
    if (element.wordWrap)
        json.insert(QStringLiteral("wordWrap"), true);
    if (element.suppressRepeats)
        json.insert(QStringLiteral("suppressRepeats"), true);
    if (!element.visible)
        json.insert(QStringLiteral("visible"), false);
    json.insert(QStringLiteral("lineWidth"), number(element.lineWidth));
    if (element.frame)
        json.insert(QStringLiteral("frame"), true);
    if (element.showText)
        json.insert(QStringLiteral("showText"), true);
    return json;
}

// Numeric and enum fallbacks come from a default-constructed Element, so a missing key leaves that
// default.
Element readElement(Reader &reader, const QJsonObject &json) {
    Element element;
    element.name = reader.string(json, "name");
    element.kind = reader.enumValue(json, "kind", ElementKindNames, element.kind);
    element.source = reader.enumValue(json, "source", ValueSourceNames, element.source);
    element.text = reader.string(json, "text");
    element.system = reader.enumValue(json, "system", SystemValueNames, element.system);
    element.format = reader.string(json, "format");
    element.prefix = reader.string(json, "prefix");
    element.suffix = reader.string(json, "suffix");
    element.geometry = reader.rect(json);
    element.spanWidth = reader.boolean(json, "spanWidth", false);
    // Read only when the key exists, so an element without one keeps its default font member; a
    // null "font" gives a FontSpec with default fields.
    if (json.contains(QStringLiteral("font")))
        element.font = reader.font(reader.object(json, "font"), FontSpec());
    element.alignment = reader.alignment(json, element.alignment);
    element.wordWrap = reader.boolean(json, "wordWrap", false);
    element.suppressRepeats = reader.boolean(json, "suppressRepeats", false);
    element.visible = reader.boolean(json, "visible", true);
    element.lineWidth = reader.number(json, "lineWidth", element.lineWidth);
    element.frame = reader.boolean(json, "frame", false);
    element.showText = reader.boolean(json, "showText", false);
    return element;
}

// The total is written only when it is not Static, and readColumn defaults it to Static, so that
// case reads back the same.
QJsonObject columnJson(const Column &column) {
    QJsonObject json;
    json.insert(QStringLiteral("name"), column.name);
    json.insert(QStringLiteral("title"), column.title);
    insertIf(json, "group", column.group);
    json.insert(QStringLiteral("source"), nameOf(ValueSourceNames, column.source));
    insertIf(json, "field", column.field);
    if (column.source == ValueSource::System)
        json.insert(QStringLiteral("system"), nameOf(SystemValueNames, column.system));
    insertIf(json, "format", column.format);
    insertIf(json, "suffix", column.suffix);
    json.insert(QStringLiteral("width"), number(column.width));
    insertAlignment(json, column.alignment);
    if (!column.visible)
        json.insert(QStringLiteral("visible"), false);
    if (column.wordWrap)
        json.insert(QStringLiteral("wordWrap"), true);
    if (column.suppressRepeats)
        json.insert(QStringLiteral("suppressRepeats"), true);
    if (column.total != ValueSource::Static)
        json.insert(QStringLiteral("total"), nameOf(ValueSourceNames, column.total));
    insertIf(json, "totalText", column.totalText);
    return json;
}

Column readColumn(Reader &reader, const QJsonObject &json) {
    Column column;
    column.name = reader.string(json, "name");
    column.title = reader.string(json, "title");
    column.group = reader.string(json, "group");
    column.source = reader.enumValue(json, "source", ValueSourceNames, column.source);
    column.field = reader.string(json, "field");
    column.system = reader.enumValue(json, "system", SystemValueNames, column.system);
    column.format = reader.string(json, "format");
    column.suffix = reader.string(json, "suffix");
    column.width = reader.number(json, "width", column.width);
    column.alignment = reader.alignment(json, column.alignment);
    column.visible = reader.boolean(json, "visible", true);
    column.wordWrap = reader.boolean(json, "wordWrap", false);
    column.suppressRepeats = reader.boolean(json, "suppressRepeats", false);
    column.total = reader.enumValue(json, "total", ValueSourceNames, ValueSource::Static);
    column.totalText = reader.string(json, "totalText");
    // The column is still built; the layout as a whole is refused by fromJson().
    if (column.width < 0)
        reader.fail(QStringLiteral("column \"%1\" has a negative width").arg(column.name));
    return column;
}

// columnRowTop and columnBorders are written only for a band with a column row, since readBand
// defaults them to 0 and false.
QJsonObject bandJson(const Band &band) {
    QJsonObject json;
    json.insert(QStringLiteral("name"), band.name);
    json.insert(QStringLiteral("kind"), nameOf(BandKindNames, band.kind));
    json.insert(QStringLiteral("height"), number(band.height));
    json.insert(QStringLiteral("font"), fontJson(band.font));
    if (!band.visible)
        json.insert(QStringLiteral("visible"), false);
    if (band.columnRow != ColumnRow::None) {
        json.insert(QStringLiteral("columnRow"), nameOf(ColumnRowNames, band.columnRow));
        json.insert(QStringLiteral("columnRowTop"), number(band.columnRowTop));
        if (band.columnBorders)
            json.insert(QStringLiteral("columnBorders"), true);
    }
    json.insert(QStringLiteral("scope"), nameOf(ScopeNames, band.scope));
    QJsonArray elements;
    for (const Element &element : band.elements)
        elements.append(elementJson(element));
    json.insert(QStringLiteral("elements"), elements);
    return json;
}

// A missing "font" gives an empty object and so a default FontSpec. A non-object entry in
// "elements" is reported and skipped so the rest are still checked.
Band readBand(Reader &reader, const QJsonObject &json) {
    Band band;
    band.name = reader.string(json, "name");
    band.kind = reader.enumValue(json, "kind", BandKindNames, band.kind);
    band.height = reader.number(json, "height", band.height);
    band.font = reader.font(reader.object(json, "font"), FontSpec());
    band.visible = reader.boolean(json, "visible", true);
    band.columnRow = reader.enumValue(json, "columnRow", ColumnRowNames, ColumnRow::None);
    band.columnRowTop = reader.number(json, "columnRowTop", 0);
    band.columnBorders = reader.boolean(json, "columnBorders", false);
    band.scope = reader.enumValue(json, "scope", ScopeNames, AggregateScope::Report);
    for (const QJsonValue &value : reader.array(json, "elements")) {
        if (!value.isObject()) {
            reader.fail(QStringLiteral("an element of band \"%1\" is not an object").arg(band.name));
            continue;
        }
        band.elements.append(readElement(reader, value.toObject()));
    }
    if (band.height < 0)
        reader.fail(QStringLiteral("band \"%1\" has a negative height").arg(band.name));
    return band;
}

// Returns a pointer into `items`, valid only while the vector is not changed.
template <typename T, typename Pred> T *findIn(QVector<T> &items, Pred pred) {
    for (T &item : items) {
        if (pred(item))
            return &item;
    }
    return nullptr;
}

} // namespace

QFont FontSpec::toFont() const {
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// pointSizeF() is not positive for a font sized in pixels; the spec then keeps its default point
// size.
FontSpec FontSpec::fromFont(const QFont &font) {
    FontSpec spec;
    spec.family = font.family();
    spec.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : spec.pointSize;
    spec.bold = font.bold();
    spec.italic = font.italic();
    spec.underline = font.underline();
    return spec;
}

// Band and element names match with case and the first match wins; column names match without
// regard to case.
Element *Band::element(const QString &name) {
    return findIn(elements, [&](const Element &e) { return e.name == name; });
}

// Delegates to the non-const lookup, which only reads.
const Element *Band::element(const QString &name) const {
    return const_cast<Band *>(this)->element(name);
}

// Accepts only "A4" and "A5" in any case, storing the canonical spelling and its size in
// millimetres; any other name returns false and leaves the setup unchanged.
bool PageSetup::setPaper(const QString &name) {
    if (name.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0) {
        paper = QStringLiteral("A4");
        widthMm = 210;
        heightMm = 297;
        return true;
    }
    if (name.compare(QLatin1String("A5"), Qt::CaseInsensitive) == 0) {
        paper = QStringLiteral("A5");
        widthMm = 210;
        heightMm = 140;
        return true;
    }
    return false;
}

// Landscape swaps the stored sizes: A4 in landscape gives 297 by 210 mm.
QSizeF PageSetup::pageSizeMm() const {
    return landscape ? QSizeF(heightMm, widthMm) : QSizeF(widthMm, heightMm);
}

// Example: A4 portrait with 10 mm on every side gives a rectangle at (10, 10) of 190 by 277 mm.
QRectF PageSetup::printableRectMm() const {
    return QRectF(QPointF(0, 0), pageSizeMm()).marginsRemoved(marginsMm);
}

Band *Report::band(const QString &name) {
    return findIn(bands, [&](const Band &b) { return b.name == name; });
}

const Band *Report::band(const QString &name) const {
    return const_cast<Report *>(this)->band(name);
}

Column *Report::column(const QString &name) {
    return findIn(columns, [&](const Column &c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
}

const Column *Report::column(const QString &name) const {
    return const_cast<Report *>(this)->column(name);
}

Element *Report::element(const QString &bandName, const QString &elementName) {
    Band *b = band(bandName);
    return b ? b->element(elementName) : nullptr;
}

const Element *Report::element(const QString &bandName, const QString &elementName) const {
    return const_cast<Report *>(this)->element(bandName, elementName);
}

// Only visible columns count, so hidden ones take no room in the table.
double Report::tableWidth() const {
    double width = 0;
    for (const Column &column : columns) {
        if (column.visible)
            width += column.width;
    }
    return width;
}

QJsonObject Report::toJson() const {
    QJsonObject json;
    // Always written, since fromJson() reads a missing version as 0 and refuses it.
    json.insert(QStringLiteral("version"), LayoutVersion);
    json.insert(QStringLiteral("name"), name);
    QJsonObject pageJson;
    pageJson.insert(QStringLiteral("paper"), page.paper);
    pageJson.insert(QStringLiteral("width"), number(page.widthMm));
    pageJson.insert(QStringLiteral("height"), number(page.heightMm));
    pageJson.insert(QStringLiteral("orientation"),
                    page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    const QMarginsF &m = page.marginsMm;
    pageJson.insert(QStringLiteral("margins"),
                    QJsonArray{number(m.left()), number(m.top()), number(m.right()), number(m.bottom())});
    json.insert(QStringLiteral("page"), pageJson);
    json.insert(QStringLiteral("rowNumbering"), nameOf(NumberingNames, rowNumbering));
    insertIf(json, "groupField", groupField);
    json.insert(QStringLiteral("tableLeft"), number(tableLeft));
    json.insert(QStringLiteral("cellPadding"), number(cellPadding));
    QJsonArray columnsJson;
    for (const Column &column : columns)
        columnsJson.append(columnJson(column));
    json.insert(QStringLiteral("columns"), columnsJson);
    QJsonArray bandsJson;
    for (const Band &band : bands)
        bandsJson.append(bandJson(band));
    json.insert(QStringLiteral("bands"), bandsJson);
    return json;
}

QByteArray Report::toJsonText() const {
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

std::optional<Report> Report::fromJson(const QJsonObject &json, QString *error) {
    Reader reader;
    Report report;
    // Read as a number, so 1.0 is accepted; a missing version counts as 0 and, like anything above
    // LayoutVersion, is a fault.
    const double version = reader.number(json, "version", 0);
    if (version < 1 || version > LayoutVersion)
        reader.fail(QStringLiteral("layout version %1 is not known").arg(version));
    report.name = reader.string(json, "name");

    const QJsonObject pageJson = reader.object(json, "page");
    report.page.paper = reader.string(pageJson, "paper", report.page.paper);
    report.page.widthMm = reader.number(pageJson, "width", report.page.widthMm);
    report.page.heightMm = reader.number(pageJson, "height", report.page.heightMm);
    // An unknown orientation is reported and treated as portrait.
    const QString orientation = reader.string(pageJson, "orientation", QStringLiteral("portrait"));
    if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
        reader.fail(QStringLiteral("unknown orientation \"%1\"").arg(orientation));
    report.page.landscape = orientation == QLatin1String("landscape");
    const QJsonArray margins = reader.array(pageJson, "margins");
    // An empty list keeps the default margins and any size other than four is a fault; a
    // non-numeric entry reads as 0.
    if (!margins.isEmpty()) {
        if (margins.size() != 4)
            reader.fail(QStringLiteral("\"margins\" needs left, top, right and bottom"));
        else
            report.page.marginsMm = QMarginsF(margins.at(0).toDouble(), margins.at(1).toDouble(),
                                              margins.at(2).toDouble(), margins.at(3).toDouble());
    }
    // Checked after the margins are applied. Example: A5 portrait (210 by 140 mm) with 75 mm left
    // and right leaves 60 mm and passes; 110 mm each leaves -10 and fails.
    if (report.page.widthMm <= 0 || report.page.heightMm <= 0)
        reader.fail(QStringLiteral("the paper needs a width and a height"));
    const QRectF printable = report.page.printableRectMm();
    if (printable.width() <= 0 || printable.height() <= 0)
        reader.fail(QStringLiteral("the margins leave no room on the paper"));

    report.rowNumbering = reader.enumValue(json, "rowNumbering", NumberingNames, report.rowNumbering);
    report.groupField = reader.string(json, "groupField");
    // tableLeft falls back to 0, while cellPadding keeps the struct's own default.
    report.tableLeft = reader.number(json, "tableLeft", 0);
    report.cellPadding = reader.number(json, "cellPadding", report.cellPadding);
    // Columns and bands keep their JSON order; a non-object entry is reported and skipped.
    for (const QJsonValue &value : reader.array(json, "columns")) {
        if (!value.isObject()) {
            reader.fail(QStringLiteral("a column is not an object"));
            continue;
        }
        report.columns.append(readColumn(reader, value.toObject()));
    }
    for (const QJsonValue &value : reader.array(json, "bands")) {
        if (!value.isObject()) {
            reader.fail(QStringLiteral("a band is not an object"));
            continue;
        }
        report.bands.append(readBand(reader, value.toObject()));
    }
    // Reading always runs to the end; any fault discards the whole report.
    if (!reader.ok()) {
        if (error)
            *error = reader.error;
        return std::nullopt;
    }
    return report;
}

std::optional<Report> Report::fromJsonText(const QByteArray &text, QString *error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    // A syntax error is reported in the parser's words; valid JSON whose top level is not an
    // object gets its own message.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                         ? parseError.errorString()
                         : QStringLiteral("the layout is not an object");
        return std::nullopt;
    }
    return fromJson(document.object(), error);
}

// The JSON name of the value, or an empty string for one not in its table.
QString toString(BandKind kind) {
    return nameOf(BandKindNames, kind);
}

QString toString(ValueSource source) {
    return nameOf(ValueSourceNames, source);
}

QString toString(SystemValue value) {
    return nameOf(SystemValueNames, value);
}

} // namespace report
