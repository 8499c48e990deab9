/*
 * Turns table values into typed export cells and derives the layout that the file writers share.
 * resolveExportCell first classifies a value by its variant type as a number, date, date-time,
 * text or empty cell, then applies the column's ExportKind to force text or to parse text as a
 * number or date. ExportTable can add a leading row-number column to both its columns and its
 * rows, keeping the two aligned. exportColumnWidths measures formatted text across titles, footers
 * and rows to size each column.
 */
#include "exporttable.h"

#include "core/formats.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Numeric references are replaced first, either decimal or hex ("&#65;" and "&#x41;" both give
// "A"); one that fails to parse, is zero or is at or above 0x110000 stays literal. "&amp;" is
// replaced last, so "&amp;lt;" ends as "&lt;" and not "<".
QString decodeEntities(QString text) {
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9a-fA-F]+);"));
    QString out;
    int last = 0;
    auto it = numeric.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        bool ok = false;
        const char32_t code = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
        out += ok && code > 0 && code < 0x110000 ? QString::fromUcs4(&code, 1) : m.captured(0);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    out.replace(QLatin1String("&nbsp;"), QLatin1String(" "), Qt::CaseInsensitive);
    out.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
    out.replace(QLatin1String("&gt;"), QLatin1String(">"), Qt::CaseInsensitive);
    out.replace(QLatin1String("&quot;"), QLatin1String("\""), Qt::CaseInsensitive);
    out.replace(QLatin1String("&apos;"), QLatin1String("'"), Qt::CaseInsensitive);
    out.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);
    return out;
}

// Bool is left out here because autoCell handles it before this check, as 0 or 1.
bool isNumberType(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Matches only a plain decimal with an optional sign and surrounding spaces: " -12.5 " gives
// -12.5, and ".5" and "5." also match, while "1e3" and "1,000" give nullopt.
std::optional<double> plainDecimal(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

ExportCell numberCell(double value, const QString &picture) {
    ExportCell cell;
    // NaN or infinity gives an Empty cell; a finite value keeps both the number and its text
    // formatted by the picture.
    if (!std::isfinite(value))
        return cell;
    cell.type = ExportCell::Type::Number;
    cell.number = value;
    cell.text = formatNumber(value, picture);
    return cell;
}

ExportCell dateCell(const QDateTime &value, bool withTime, const QString &picture) {
    ExportCell cell;
    // An invalid date-time gives an Empty cell; without a picture the text uses a date, or
    // date-and-time, default.
    if (!value.isValid())
        return cell;
    cell.type = withTime ? ExportCell::Type::DateTime : ExportCell::Type::Date;
    cell.dateTime = value;
    const QString defaultPicture =
        withTime ? QStringLiteral("dd mmm yyyy hh:mm") : QStringLiteral("dd mmm yyyy");
    cell.text = formatDateTime(value, picture.isEmpty() ? defaultPicture : picture);
    return cell;
}

ExportCell textCell(const QString &text) {
    ExportCell cell;
    // An empty string gives an Empty cell, not an empty Text cell.
    if (text.isEmpty())
        return cell;
    cell.type = ExportCell::Type::Text;
    cell.text = text;
    return cell;
}

ExportCell autoCell(const QString &picture, const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::Bool)
        return numberCell(value.toBool() ? 1 : 0, picture);
    if (isNumberType(value))
        return numberCell(value.toDouble(), picture);
    if (value.typeId() == QMetaType::QDate)
        return dateCell(QDateTime(value.toDate(), QTime(0, 0)), false, picture);
    if (value.typeId() == QMetaType::QDateTime)
        return dateCell(value.toDateTime(), true, picture);
    return textCell(value.toString());
}

} // namespace

ExportCell resolveExportCell(ExportKind kind, const QString &picture, const QVariant &value) {
    ExportCell cell = autoCell(picture, value);
    switch (kind) {
    case ExportKind::Auto:
        return cell;
    // Text keeps the already formatted text and only retypes the cell: a Number cell for 3.5
    // becomes Text holding formatNumber's output.
    case ExportKind::Text:
        if (cell.type != ExportCell::Type::Empty)
            cell.type = ExportCell::Type::Text;
        return cell;
    case ExportKind::Number:
        // Only Text cells are converted: "42" becomes the number 42, while text that is not a
        // plain decimal stays Text.
        if (cell.type == ExportCell::Type::Text) {
            if (const auto number = plainDecimal(cell.text))
                return numberCell(*number, picture);
        }
        return cell;
    case ExportKind::Date:
        if (cell.type == ExportCell::Type::Text) {
            // Text that parseDate accepts becomes a date-only cell at midnight; any other text
            // stays Text.
            if (const auto date = parseDate(cell.text))
                return dateCell(QDateTime(*date, QTime(0, 0)), false, picture);
        }
        return cell;
    }
    return cell;
}

// Days since 1899-12-30 plus the fraction of the day: 1900-01-01 12:00 gives 2 + 0.5 = 2.5.
double spreadsheetSerial(const QDateTime &value) {
    static const QDate base(1899, 12, 30);
    return double(base.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

QStringList ExportTable::titleLines() const {
    // The title is split at <br>, \r\n, \n or \r; each piece loses its tags, has entities decoded
    // and whitespace simplified, and empty lines are dropped, so "Sales<br><b>North</b>" gives
    // "Sales" and "North".
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>|\\r\\n|\\n|\\r"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QStringList lines;
    for (QString line : title.split(breaks)) {
        line = decodeEntities(line.remove(tags)).simplified();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

bool ExportTable::hasGroups() const {
    for (const ExportColumn &column : columns) {
        if (!column.group.isEmpty())
            return true;
    }
    return false;
}

bool ExportTable::hasFooters() const {
    for (const ExportColumn &column : columns) {
        // A footer counts only when it is valid and not null.
        if (column.footer.isValid() && !column.footer.isNull())
            return true;
    }
    return false;
}

QVector<ExportColumn> ExportTable::effectiveColumns() const {
    if (!rowNumbers)
        return columns;
    // The number column is titled "No", with kind Number and picture "0".
    ExportColumn number;
    number.title = QStringLiteral("No");
    number.kind = ExportKind::Number;
    number.format = QStringLiteral("0");
    QVector<ExportColumn> all{number};
    all += columns;
    return all;
}

QVector<QVariant> ExportTable::effectiveRow(int row) const {
    // An out-of-range row gives an empty vector; resizing pads or cuts it to the column count so
    // that indices match effectiveColumns, and then the 1-based row number goes in front.
    QVector<QVariant> values = rows.value(row);
    values.resize(columns.size());
    if (rowNumbers)
        values.prepend(row + 1);
    return values;
}

QVector<int> exportColumnWidths(const ExportTable &table) {
    const QVector<ExportColumn> columns = table.effectiveColumns();
    QVector<int> widths(columns.size(), 0);
    for (int c = 0; c < columns.size(); ++c) {
        const ExportColumn &column = columns.at(c);
        // Footers use footerFormat when it is set, and the column's format when it is not.
        const QString footerPicture = column.footerFormat.isEmpty() ? column.format : column.footerFormat;
        widths[c] = std::max<int>(column.title.size(),
                                  resolveExportCell(column.kind, footerPicture, column.footer).text.size());
    }
    for (int r = 0; r < table.rows.size(); ++r) {
        const QVector<QVariant> values = table.effectiveRow(r);
        for (int c = 0; c < columns.size(); ++c) {
            const ExportColumn &column = columns.at(c);
            widths[c] = std::max<int>(
                widths[c], resolveExportCell(column.kind, column.format, values.at(c)).text.size());
        }
    }
    for (int c = 0; c < columns.size(); ++c)
        widths[c] = columns.at(c).width > 0 ? columns.at(c).width : std::clamp(widths[c] + 1, 4, 60);
    return widths;
}
