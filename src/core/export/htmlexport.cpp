#include "htmlexport.h"

#include "spreadsheetformat.h"

#include <QSaveFile>

#include <algorithm>
#include <charconv>

namespace {

QString escaped(const QString &text) {
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    out.replace(u'\n', QLatin1String("<br>"));
    return out;
}

QString attribute(const QString &text) {
    return text.toHtmlEscaped(); // also escapes the double quote
}

QString plainNumber(double value) {
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return ec == std::errc() ? QString::fromLatin1(buffer, int(end - buffer)) : QStringLiteral("0");
}

// Spreadsheet formats of the cells, written once as classes in the page's style sheet: Excel reads
// mso-number-format from there (a text cell stays text, "22.14602" and "00123" as typed; a date cell shows
// its date).
class CellStyles {
public:
    QString textClass() {
        mText = true;
        return QStringLiteral("teks");
    }
    // The class of an Excel date format code ("dd mmm yyyy").
    QString dateClass(const QString &code) {
        int index = mDateCodes.indexOf(code);
        if (index < 0) {
            mDateCodes << code;
            index = int(mDateCodes.size()) - 1;
        }
        return QStringLiteral("tgl%1").arg(index);
    }
    QString styleSheet() const {
        QString css;
        if (mText)
            css += QStringLiteral(".teks {mso-number-format:\"\\@\";}\n");
        for (int i = 0; i < mDateCodes.size(); ++i)
            css += QStringLiteral(".tgl%1 {mso-number-format:\"%2\";}\n")
                       .arg(i)
                       .arg(excelCode(mDateCodes.at(i)));
        return css;
    }

private:
    // Excel's way of writing a code in a style: every character that is not a letter escaped.
    static QString excelCode(const QString &code) {
        QString out;
        for (QChar c : code) {
            if (!c.isLetter())
                out += u'\\';
            out += c;
        }
        return out;
    }
    bool mText = false;
    QStringList mDateCodes;
};

// The picture a date cell shows through: the column's, or for a date-time without one "dd mmm yyyy hh:mm".
QString datePictureOf(const ExportCell &cell, const QString &picture) {
    if (picture.isEmpty() && cell.type == ExportCell::Type::DateTime)
        return QStringLiteral("dd mmm yyyy hh:mm");
    return picture;
}

// LibreOffice reads a cell's value from sdval and its format from sdnum, but keeps only the formats it has
// built in (a code of its own is dropped and the cell shows the bare serial number). So dates get the
// built-in ISO codes, which every language has: with the time when the picture shows one.
QString libreOfficeDateCode(const QString &datePicture) {
    return datePicture.contains(u'h', Qt::CaseInsensitive) ? QStringLiteral("YYYY-MM-DD HH:MM:SS")
                                                           : QStringLiteral("YYYY-MM-DD");
}

QString cellHtml(const ExportCell &cell, const QString &picture, const char *tag, const QString &extra,
                 CellStyles &styles) {
    const QString open = QLatin1String("<") + QLatin1String(tag);
    const QString close = QLatin1String("</") + QLatin1String(tag) + QLatin1String(">");
    switch (cell.type) {
    case ExportCell::Type::Empty:
        return open + extra + QLatin1String(">&nbsp;") + close;
    case ExportCell::Type::Text:
        // Text stays text: "22.14602" is an item code, "00123" keeps its zeros.
        return open + extra + QStringLiteral(" class=\"%1\" sdnum=\"1033;1033;@\"").arg(styles.textClass()) +
               u'>' + escaped(cell.text) + close;
    case ExportCell::Type::Number: {
        const QString number = plainNumber(cell.number);
        const QString attributes =
            QStringLiteral(" align=\"right\" sdval=\"%1\" sdnum=\"1033;1033;%2\" x:num=\"%1\"")
                .arg(number, attribute(spreadsheetNumberFormat(picture)));
        return open + extra + attributes + u'>' + escaped(cell.text) + close;
    }
    case ExportCell::Type::Date:
    case ExportCell::Type::DateTime: {
        const QString datePicture = datePictureOf(cell, picture);
        const QString number = plainNumber(spreadsheetSerial(cell.dateTime));
        const QString attributes =
            QStringLiteral(" class=\"%1\" align=\"right\" sdval=\"%2\" sdnum=\"1033;1033;%3\" x:num=\"%2\"")
                .arg(styles.dateClass(spreadsheetDateFormat(datePicture)), number,
                     libreOfficeDateCode(datePicture));
        return open + extra + attributes + u'>' + escaped(cell.text) + close;
    }
    }
    return {};
}

// A column width in characters as pixels (a character of a 10-point font, and the cell's padding).
int widthPixels(int characters) {
    return characters * 9 + 12;
}

} // namespace

QByteArray htmlBytes(const ExportTable &table) {
    const QVector<ExportColumn> columns = table.effectiveColumns();
    // Each column as wide as its widest text, also as a spreadsheet shows its dates (ISO, see above).
    QVector<int> widths = exportColumnWidths(table);
    for (int r = 0; r < table.rows.size(); ++r) {
        const QVector<QVariant> values = table.effectiveRow(r);
        for (int c = 0; c < columns.size(); ++c) {
            const ExportCell cell = resolveExportCell(columns.at(c).kind, columns.at(c).format, values.at(c));
            if (cell.type == ExportCell::Type::Date || cell.type == ExportCell::Type::DateTime)
                widths[c] = std::max<int>(
                    widths[c],
                    int(libreOfficeDateCode(datePictureOf(cell, columns.at(c).format)).size()) + 1);
        }
    }
    const QStringList lines = table.titleLines();
    CellStyles styles;
    QString html;
    html += QLatin1String("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n");
    // No number or date shows as ###.
    html += QLatin1String("<colgroup>");
    for (int c = 0; c < columns.size(); ++c)
        html += QStringLiteral("<col width=\"%1\" style=\"width:%2pt\">")
                    .arg(widthPixels(widths.at(c)))
                    .arg(widthPixels(widths.at(c)) * 3 / 4);
    html += QLatin1String("</colgroup>\n");
    const auto titleCell = [&](int c, const QString &span) {
        return QStringLiteral("<th%1 width=\"%2\" nowrap>%3</th>")
            .arg(span)
            .arg(widthPixels(widths.at(c)))
            .arg(escaped(columns.at(c).title));
    };

    const bool groups = table.hasGroups();
    if (groups) {
        html += QLatin1String("<tr>");
        for (int c = 0; c < columns.size();) {
            const QString &group = columns.at(c).group;
            if (group.isEmpty()) {
                html += titleCell(c, QStringLiteral(" rowspan=\"2\""));
                ++c;
                continue;
            }
            int span = 1;
            while (c + span < columns.size() && columns.at(c + span).group == group)
                ++span;
            html += QStringLiteral("<th colspan=\"%1\">%2</th>").arg(span).arg(escaped(group));
            c += span;
        }
        html += QLatin1String("</tr>\n");
    }
    html += QLatin1String("<tr>");
    for (int c = 0; c < columns.size(); ++c) {
        if (!groups || !columns.at(c).group.isEmpty())
            html += titleCell(c, QString());
    }
    html += QLatin1String("</tr>\n");

    for (int r = 0; r < table.rows.size(); ++r) {
        const QVector<QVariant> values = table.effectiveRow(r);
        html += table.alternateShading && r % 2 == 1 ? QLatin1String("<tr bgcolor=\"#E8E8E8\">")
                                                     : QLatin1String("<tr>");
        for (int c = 0; c < columns.size(); ++c) {
            const ExportColumn &column = columns.at(c);
            html += cellHtml(resolveExportCell(column.kind, column.format, values.at(c)), column.format, "td",
                             QStringLiteral(" nowrap"), styles);
        }
        html += QLatin1String("</tr>\n");
    }

    if (table.hasFooters()) {
        html += QLatin1String("<tr>");
        for (const ExportColumn &column : columns) {
            const QString picture = column.footerFormat.isEmpty() ? column.format : column.footerFormat;
            html += cellHtml(resolveExportCell(column.kind, picture, column.footer), picture, "th",
                             QStringLiteral(" nowrap"), styles);
        }
        html += QLatin1String("</tr>\n");
    }
    html += QLatin1String("</table>\n</body>\n</html>\n");

    QString head;
    head += QLatin1String("<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n<head>\n"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n");
    head += QStringLiteral("<title>%1</title>\n").arg(escaped(lines.join(u' ')));
    const QString css = styles.styleSheet();
    if (!css.isEmpty())
        head += QLatin1String("<style>\n") + css + QLatin1String("</style>\n");
    head += QLatin1String("</head>\n<body>\n");
    if (!table.title.isEmpty())
        head += table.title + QLatin1String("\n");
    return (head + html).toUtf8();
}

bool writeHtml(const ExportTable &table, const QString &path, QString *error) {
    const QByteArray bytes = htmlBytes(table);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
