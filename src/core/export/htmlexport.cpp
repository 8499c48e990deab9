#include "htmlexport.h"

#include "spreadsheetformat.h"

#include <QSaveFile>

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

QString cellHtml(const ExportCell &cell, const QString &picture, const char *tag, const QString &extra) {
    const QString open = QLatin1String("<") + QLatin1String(tag);
    const QString close = QLatin1String("</") + QLatin1String(tag) + QLatin1String(">");
    switch (cell.type) {
    case ExportCell::Type::Empty:
        return open + extra + QLatin1String(">&nbsp;") + close;
    case ExportCell::Type::Text:
        return open + extra + u'>' + escaped(cell.text) + close;
    case ExportCell::Type::Number:
    case ExportCell::Type::Date:
    case ExportCell::Type::DateTime: {
        double value = cell.number;
        QString code;
        if (cell.type == ExportCell::Type::Number) {
            code = spreadsheetNumberFormat(picture);
        } else {
            value = spreadsheetSerial(cell.dateTime);
            QString datePicture = picture;
            if (datePicture.isEmpty() && cell.type == ExportCell::Type::DateTime)
                datePicture = QStringLiteral("dd mmm yyyy hh:mm");
            code = spreadsheetDateFormat(datePicture);
        }
        const QString number = plainNumber(value);
        QString attributes = QStringLiteral(" align=\"right\" sdval=\"%1\" sdnum=\"1033;1033;%2\"")
                                 .arg(number, attribute(code));
        if (cell.type == ExportCell::Type::Number)
            attributes += QStringLiteral(" x:num=\"%1\"").arg(number);
        return open + extra + attributes + u'>' + escaped(cell.text) + close;
    }
    }
    return {};
}

} // namespace

QByteArray htmlBytes(const ExportTable &table) {
    const QVector<ExportColumn> columns = table.effectiveColumns();
    const QStringList lines = table.titleLines();
    QString html;
    html += QLatin1String("<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n<head>\n"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n");
    html += QStringLiteral("<title>%1</title>\n").arg(escaped(lines.join(u' ')));
    html += QLatin1String("</head>\n<body>\n");
    if (!table.title.isEmpty())
        html += table.title + QLatin1String("\n");
    html += QLatin1String("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n");

    const bool groups = table.hasGroups();
    if (groups) {
        html += QLatin1String("<tr>");
        for (int c = 0; c < columns.size();) {
            const QString &group = columns.at(c).group;
            if (group.isEmpty()) {
                html += QStringLiteral("<th rowspan=\"2\">%1</th>").arg(escaped(columns.at(c).title));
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
    for (const ExportColumn &column : columns) {
        if (!groups || !column.group.isEmpty())
            html += QStringLiteral("<th nowrap>%1</th>").arg(escaped(column.title));
    }
    html += QLatin1String("</tr>\n");

    for (int r = 0; r < table.rows.size(); ++r) {
        const QVector<QVariant> values = table.effectiveRow(r);
        html += table.alternateShading && r % 2 == 1 ? QLatin1String("<tr bgcolor=\"#E8E8E8\">")
                                                     : QLatin1String("<tr>");
        for (int c = 0; c < columns.size(); ++c) {
            const ExportColumn &column = columns.at(c);
            html += cellHtml(resolveExportCell(column.kind, column.format, values.at(c)), column.format, "td",
                             QStringLiteral(" nowrap"));
        }
        html += QLatin1String("</tr>\n");
    }

    if (table.hasFooters()) {
        html += QLatin1String("<tr>");
        for (const ExportColumn &column : columns) {
            const QString picture = column.footerFormat.isEmpty() ? column.format : column.footerFormat;
            html += cellHtml(resolveExportCell(column.kind, picture, column.footer), picture, "th",
                             QStringLiteral(" nowrap"));
        }
        html += QLatin1String("</tr>\n");
    }
    html += QLatin1String("</table>\n</body>\n</html>\n");
    return html.toUtf8();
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
