/*
 * Exports one browse table to SYLK, HTML and XLSX files and reads each result back the way a
 * spreadsheet would, checking cell kinds, number and date formats, positions and column widths.
 * dyeingList builds the shared table: title markup, grouped column titles, a code column forced to
 * text, number and date columns with pictures, and a footer row. SylkSheet parses SYLK records
 * into cells, CalcSheet runs LibreOffice headless to turn the HTML into a flat OpenDocument sheet
 * and reads that, and unzipped pulls single members out of the XLSX with the unzip tool. Other
 * tests cover title-line extraction, value resolution by kind, picture-to-format translation, and
 * choosing the format from the file extension, including writes that fail.
 */
#include "core/export/exportfile.h"
#include "core/export/htmlexport.h"
#include "core/export/spreadsheetformat.h"
#include "core/export/sylkexport.h"
#include "core/export/xlsxexport.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// A SYLK reader as spreadsheet programs read the files: records split at single semicolons (";;" is one
// semicolon inside a field), C records giving cells at Y (row) and X (column), K values in quotes as text
// and others as numbers, F records attaching a P format (by index) to the cell at their Y and X.
struct SylkSheet {
    // A K value in quotes gives text with the quotes removed, and any other K value gives a
    // number; format is filled in from a later F record.
    struct Cell {
        bool isText = false;
        QString text;
        double number = 0;
        QString format; // the P format code of the cell
    };
    // The file's lines, split at CRLF, without the empty string after the final one.
    QStringList records;
    // P format codes in file order. The P field of an F record is an index into this list.
    QStringList formats;
    // Cells keyed by (row, column), both counted from 1 as SYLK counts them.
    QMap<QPair<int, int>, Cell> cells;
    // Width for each column number, read from the W field of F records.
    QMap<int, int> widths;

    // Splits at single semicolons, and a doubled ";;" adds one literal ";" to the current field.
    // For example, C;K"a;;b";X1 gives C, K"a;b" and X1.
    static QStringList fields(const QString &record) {
        QStringList out;
        QString current;
        for (int i = 0; i < record.size(); ++i) {
            if (record.at(i) == u';') {
                if (i + 1 < record.size() && record.at(i + 1) == u';') {
                    current += u';';
                    ++i;
                    continue;
                }
                out << current;
                current.clear();
            } else {
                current += record.at(i);
            }
        }
        // The last field has no semicolon after it, so it is added after the loop. An empty record
        // therefore yields one empty field, and f.at(0) below is always valid.
        out << current;
        return out;
    }

    explicit SylkSheet(const QByteArray &bytes) {
        // Every record ends with CRLF, so splitting leaves an empty last string, which is dropped.
        records = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        if (records.last().isEmpty())
            records.removeLast();
        // Row and column carry over between records: a C or F record without X or Y reuses the
        // last one seen.
        int row = 0;
        int column = 0;
        for (const QString &record : std::as_const(records)) {
            const QStringList f = fields(record);
            // A P record reads P;P followed by the code, so the code starts after its third
            // character.
            if (f.at(0) == u"P" && f.size() > 1) {
                // A P record's code runs to the end of the line: rejoin what the split took apart.
                formats << record.mid(3).replace(QLatin1String(";;"), QLatin1String(";"));
            } else if (f.at(0) == u"F") {
                // A value of -1 means this F record has no P field, and the cell's format is left
                // alone.
                int format = -1;
                for (const QString &field : f.mid(1)) {
                    if (field.startsWith(u'X'))
                        column = field.mid(1).toInt();
                    else if (field.startsWith(u'Y'))
                        row = field.mid(1).toInt();
                    else if (field.startsWith(u'P'))
                        format = field.mid(1).toInt();
                    else if (field.startsWith(u'W')) {
                        // A W field reads first column, last column, width. Only the first column
                        // and the width are kept, so W5 5 12 sets widths[5] to 12.
                        const QStringList parts = field.mid(1).split(u' ');
                        widths[parts.at(0).toInt()] = parts.at(2).toInt();
                    }
                }
                // operator[] creates the entry, so an F record alone makes isEmpty report that
                // position as filled.
                if (format >= 0)
                    cells[{row, column}].format = formats.value(format);
            } else if (f.at(0) == u"C") {
                for (const QString &field : f.mid(1)) {
                    if (field.startsWith(u'X')) {
                        column = field.mid(1).toInt();
                    } else if (field.startsWith(u'Y')) {
                        row = field.mid(1).toInt();
                    } else if (field.startsWith(u'K')) {
                        // The cell is created here if this K value is the first thing seen at the
                        // position.
                        Cell &cell = cells[{row, column}];
                        const QString value = field.mid(1);
                        if (value.startsWith(u'"')) {
                            cell.isText = true;
                            // mid(1, size - 2) drops the opening and closing quotes; fields
                            // already turned ";;" into ";".
                            cell.text = value.mid(1, value.size() - 2);
                        } else {
                            bool ok = false;
                            cell.number = value.toDouble(&ok);
                            // An unquoted K value must parse fully as a number, so text written
                            // without quotes fails here.
                            EXPECT_TRUE(ok) << "not a number: " << value.toStdString();
                        }
                    }
                }
            }
        }
    }

    // A missing cell, or one holding a number, reads as "<not text>". No expected string equals
    // it, so the mismatch shows in the failure message.
    QString text(int row, int column) const {
        const Cell cell = cells.value({row, column});
        return cell.isText ? cell.text : QStringLiteral("<not text>");
    }
    // A position counts as empty only when no C or F record touched it.
    bool isEmpty(int row, int column) const { return !cells.contains({row, column}); }
};

// The other ExportColumn fields keep their defaults, such as kind Auto and no footer.
ExportColumn column(const QString &title, const QString &group = {}, const QString &format = {}) {
    ExportColumn c;
    c.title = title;
    c.group = group;
    c.format = format;
    return c;
}

// The dyeing-results browse list, shortened.
ExportTable dyeingList() {
    // The title markup gives two lines. Kode and Nama share the group BARANG, and Kg and Pcs share
    // QTY. Kode is forced to Text, so codes that look like numbers stay text.
    ExportTable table;
    table.title = QStringLiteral("<font size=4>792. HASIL PENCELUPAN</font><br><font size=1>01/03/2024 sd "
                                 "31/03/2024</font>");
    ExportColumn note = column(QStringLiteral("NO NOTA"));
    ExportColumn date = column(QStringLiteral("TANGGAL"));
    date.format = QStringLiteral("dd mmm yyyy");
    ExportColumn code = column(QStringLiteral("Kode"), QStringLiteral("BARANG"));
    code.kind = ExportKind::Text;
    ExportColumn name = column(QStringLiteral("Nama"), QStringLiteral("BARANG"));
    // The footers match the two rows: 1234.5 + 200.25 = 1434.75 kg and 100 + 30 = 130 pcs.
    ExportColumn kg = column(QStringLiteral("Kg"), QStringLiteral("QTY"), QStringLiteral("#,0.00;-#,0.00;-"));
    kg.footer = 1434.75;
    ExportColumn pcs = column(QStringLiteral("Pcs"), QStringLiteral("QTY"), QStringLiteral("#,0;-#,0;-"));
    pcs.footer = 130;
    ExportColumn remark = column(QStringLiteral("KETERANGAN"));
    remark.footer = QStringLiteral("Total");
    table.columns = {note, date, code, name, kg, pcs, remark};
    // Row one has a plain date and a remark holding a semicolon, quotes and markup characters, to
    // test escaping in every format. Row two has a date-time at noon and a null remark.
    table.rows = {
        {QStringLiteral("7920300001"), QDate(2024, 3, 5), QStringLiteral("22.14602"),
         QStringLiteral("BIRU TUA"), 1234.5, 100, QStringLiteral("a;b \"quoted\" <x> & y")},
        {QStringLiteral("7920300002"), QDateTime(QDate(2024, 3, 6), QTime(12, 0)), QStringLiteral("22.00001"),
         QStringLiteral("MERAH"), 200.25, 30, QVariant()},
    };
    return table;
}

TEST(ExportTable, TitleLinesComeFromTheMarkup) {
    const struct {
        const char *title;
        QStringList lines;
    } cases[] = {
        {"HASIL CELUP", {"HASIL CELUP"}},
        {"<font size=4>792. HASIL PENCELUPAN</font><br><font size=1>01/03/2024 sd 31/03/2024</font>",
         {"792. HASIL PENCELUPAN", "01/03/2024 sd 31/03/2024"}},
        {"<font size=4>A</font><BR/><font size=3>B</font><br /><font size=0>.</font>", {"A", "B", "."}},
        {"S&amp;K &lt;1&gt; &#65;&#x42;", {"S&K <1> AB"}},
        {"one\ntwo\r\n\r\nthree", {"one", "two", "three"}},
        {"", {}},
    };
    // Lines split at <br> in any case or form and at line breaks. Tags are dropped, named and
    // numeric entities (decimal and hex) are decoded, empty lines are skipped, and an empty title
    // gives no lines.
    for (const auto &c : cases) {
        ExportTable table;
        table.title = c.title;
        EXPECT_EQ(table.titleLines(), c.lines) << c.title;
    }
}

TEST(ExportTable, ValuesResolveByKind) {
    const struct {
        ExportKind kind;
        const char *picture;
        QVariant value;
        ExportCell::Type type;
        const char *text;
    } cases[] = {
        {ExportKind::Auto, "#,0.00;-#,0.00;-", 1234.5, ExportCell::Type::Number, "1,234.50"},
        {ExportKind::Auto, "#,0;-#,0;-", 0, ExportCell::Type::Number, "-"},
        {ExportKind::Auto, "", qlonglong(12), ExportCell::Type::Number, "12"},
        {ExportKind::Auto, "", true, ExportCell::Type::Number, "1"},
        {ExportKind::Auto, "", QStringLiteral("120.500"), ExportCell::Type::Text, "120.500"},
        {ExportKind::Number, "#,0.000", QStringLiteral("120.500"), ExportCell::Type::Number, "120.500"},
        {ExportKind::Number, "", QStringLiteral("n/a"), ExportCell::Type::Text, "n/a"},
        {ExportKind::Text, "", 22.5, ExportCell::Type::Text, "22.5"},
        {ExportKind::Text, "", QStringLiteral("22.14602"), ExportCell::Type::Text, "22.14602"},
        {ExportKind::Auto, "", QDate(2024, 3, 5), ExportCell::Type::Date, "05 Mar 2024"},
        {ExportKind::Auto, "dd/mm/yyyy", QDate(2024, 3, 5), ExportCell::Type::Date, "05/03/2024"},
        {ExportKind::Auto, "", QDateTime(QDate(2024, 3, 5), QTime(9, 7)), ExportCell::Type::DateTime,
         "05 Mar 2024 09:07"},
        {ExportKind::Date, "dd mmm yyyy", QStringLiteral("05/03/2024"), ExportCell::Type::Date,
         "05 Mar 2024"},
        {ExportKind::Auto, "", QVariant(), ExportCell::Type::Empty, ""},
        {ExportKind::Auto, "", QString(), ExportCell::Type::Empty, ""},
        {ExportKind::Auto, "", std::nan(""), ExportCell::Type::Empty, ""},
    };
    // Auto chooses by the value's type: numbers and booleans become Number, strings Text, QDate
    // Date and QDateTime DateTime, while null, a null string or NaN become Empty. Number keeps
    // text that does not parse as Text, Text keeps numbers as text, and Date reads "05/03/2024" as
    // 5 March. The picture shapes the shown text, so 0 under "#,0;-#,0;-" shows its zero section
    // "-".
    for (const auto &c : cases) {
        const ExportCell cell = resolveExportCell(c.kind, c.picture, c.value);
        EXPECT_EQ(cell.type, c.type) << c.value.toString().toStdString();
        EXPECT_EQ(cell.text.toStdString(), c.text) << c.value.toString().toStdString();
    }
    // Serials count days the way spreadsheets do, with the time of day as a fraction: 18:00 is
    // 0.75 of a day, so 1 Mar 1900 at 18:00 is 61.75.
    EXPECT_DOUBLE_EQ(spreadsheetSerial(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), 45356);
    EXPECT_DOUBLE_EQ(spreadsheetSerial(QDateTime(QDate(1900, 3, 1), QTime(18, 0))), 61.75);
}

TEST(SpreadsheetFormat, PicturesBecomeFormatCodes) {
    const struct {
        const char *picture;
        const char *code;
    } numbers[] = {
        {"#,0.00;-#,0.00;-", "#,##0.00;-#,##0.00;-"},
        {"#,0;-#,0;-", "#,##0;-#,##0;-"},
        {"#,#", "#,##0"},
        {"#,##0.00;(#,##0.00)", "#,##0.00;(#,##0.00)"},
        {"#,##0.######;(#,##0.######);", "#,##0.######;(#,##0.######);"},
        {"0.0,0;(0.0,0);-", "#,##0.00;(#,##0.00);-"},
        {"0.00,0;(0.00,0);-", "#,##0.000;(#,##0.000);-"},
        {"#,0.0000;(#,0.0000)", "#,##0.0000;(#,##0.0000)"},
        {"0.000000;(0.000000)", "0.000000;(0.000000)"},
        {"000", "000"},
        {"#.##", "0.##"},
        {"Rp #,0", "\"Rp \"#,##0"},
        {"0 \"kg\"", "0\" kg\""},
        {"#,0;;Nol", "#,##0;;\"Nol\""},
        {"", "General"},
    };
    // A comma among digits becomes the #,##0 grouping, and "0.0,0" reads as two decimals with
    // grouping. Literal text is put in double quotes, an empty section stays empty, and an empty
    // picture becomes General.
    for (const auto &c : numbers)
        EXPECT_EQ(spreadsheetNumberFormat(c.picture).toStdString(), c.code) << c.picture;

    const struct {
        const char *picture;
        const char *code;
    } dates[] = {
        {"dd mmm yyyy", "dd mmm yyyy"}, {"dd mmmm yyyy HH:MM", "dd mmmm yyyy hh:mm"},
        {"dd/mm/yy", "dd/mm/yy"},       {"dd-mm-yyyy", "dd-mm-yyyy"},
        {"dd Mon yyyy", "dd mmm yyyy"}, {"hh:nn:ss", "hh:mm:ss"},
        {"MMMM YYYY", "mmmm yyyy"},     {"dd.mm.yyyy", "dd\".\"mm\".\"yyyy"},
        {"\"Tgl \"dd", "\"Tgl \"dd"},   {"", "dd mmm yyyy"},
    };
    // Both MM after hours and nn give minutes, Mon gives mmm, upper case is lowered, a "."
    // separator is quoted, and an empty picture falls back to dd mmm yyyy.
    for (const auto &c : dates)
        EXPECT_EQ(spreadsheetDateFormat(c.picture).toStdString(), c.code) << c.picture;
}

TEST(SylkExport, WritesCellsThatASpreadsheetReadsBack) {
    const QByteArray bytes = sylkBytes(dyeingList());
    ASSERT_TRUE(bytes.startsWith("ID;P")); // what spreadsheet programs recognise the format by
    EXPECT_TRUE(bytes.endsWith("\r\nE\r\n"));
    // No blank line appears anywhere, so no record is empty.
    EXPECT_FALSE(bytes.contains("\n\n"));
    const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Each line must start with one of the record types ID, P, B, F, C or E.
    for (const QString &line : lines)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^(ID|P|B|F|C|E)(;|$)")).match(line).hasMatch())
            << line.toStdString();

    SylkSheet sheet(bytes);
    // Title lines, an empty row, then the two title rows.
    EXPECT_EQ(sheet.text(1, 1), "792. HASIL PENCELUPAN");
    EXPECT_EQ(sheet.text(2, 1), "01/03/2024 sd 31/03/2024");
    EXPECT_TRUE(sheet.isEmpty(3, 1));
    EXPECT_EQ(sheet.text(4, 3), "BARANG");
    EXPECT_TRUE(sheet.isEmpty(4, 4)); // a group is named once, over its first column
    EXPECT_EQ(sheet.text(4, 5), "QTY");
    const QStringList titles = {"NO NOTA", "TANGGAL", "Kode", "Nama", "Kg", "Pcs", "KETERANGAN"};
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(sheet.text(5, c + 1), titles.at(c));

    // Rows: texts stay texts (also number-like codes), numbers are numbers with their format, dates serials.
    EXPECT_EQ(sheet.text(6, 1), "7920300001");
    EXPECT_EQ(sheet.text(6, 3), "22.14602");
    EXPECT_EQ(sheet.text(6, 7), "a;b \"quoted\" <x> & y");
    // Numbers are unquoted K values, and their picture is translated as spreadsheetNumberFormat
    // translates it.
    const SylkSheet::Cell kg = sheet.cells.value({6, 5});
    EXPECT_FALSE(kg.isText);
    EXPECT_DOUBLE_EQ(kg.number, 1234.5);
    EXPECT_EQ(kg.format, "#,##0.00;-#,##0.00;-");
    const SylkSheet::Cell pcs = sheet.cells.value({6, 6});
    EXPECT_DOUBLE_EQ(pcs.number, 100);
    EXPECT_EQ(pcs.format, "#,##0;-#,##0;-");
    // Dates go out as serial numbers with the date format attached, not as text.
    const SylkSheet::Cell date = sheet.cells.value({6, 2});
    EXPECT_FALSE(date.isText);
    EXPECT_DOUBLE_EQ(date.number, 45356);
    EXPECT_EQ(date.format, "dd mmm yyyy");
    EXPECT_DOUBLE_EQ(sheet.cells.value({7, 2}).number, 45357.5); // noon
    EXPECT_DOUBLE_EQ(sheet.cells.value({7, 5}).number, 200.25);
    EXPECT_TRUE(sheet.isEmpty(7, 7)); // a null value leaves the cell empty

    // Footer under the last row.
    EXPECT_DOUBLE_EQ(sheet.cells.value({8, 5}).number, 1434.75);
    EXPECT_EQ(sheet.cells.value({8, 5}).format, "#,##0.00;-#,##0.00;-");
    EXPECT_DOUBLE_EQ(sheet.cells.value({8, 6}).number, 130);
    EXPECT_EQ(sheet.text(8, 7), "Total");
    // NO NOTA has no footer, so nothing is written under it.
    EXPECT_TRUE(sheet.isEmpty(8, 1));

    // Widths fitted to the content.
    EXPECT_EQ(sheet.widths.value(1), 11); // "7920300001" and one character more
    EXPECT_EQ(sheet.widths.value(4), 9);  // "BIRU TUA"
}

TEST(SylkExport, PlainListWithRowNumbersAndNoTitle) {
    ExportTable table;
    table.rowNumbers = true;
    ExportColumn name = column(QStringLiteral("NAMA"));
    ExportColumn qty = column(QStringLiteral("QTY"));
    qty.format = QStringLiteral("#,0.0000;-#,0.0000;-");
    table.columns = {name, qty};
    // The first row's name holds a CRLF, and the second row has fewer values than there are
    // columns.
    table.rows = {{QStringLiteral("A\r\nB"), -0.5}, {QStringLiteral("C")}};
    SylkSheet sheet(sylkBytes(table));
    // With rowNumbers a "No" column comes first and shifts the others right, and without a title
    // the column titles take row 1.
    EXPECT_EQ(sheet.text(1, 1), "No");
    EXPECT_EQ(sheet.text(1, 2), "NAMA");
    // Row numbers count from 1 and are written as numbers.
    EXPECT_DOUBLE_EQ(sheet.cells.value({2, 1}).number, 1);
    EXPECT_EQ(sheet.text(2, 2), "A B"); // no line break inside a record
    EXPECT_DOUBLE_EQ(sheet.cells.value({2, 3}).number, -0.5);
    EXPECT_DOUBLE_EQ(sheet.cells.value({3, 1}).number, 2);
    EXPECT_TRUE(sheet.isEmpty(3, 3)); // the short row
    EXPECT_TRUE(sheet.isEmpty(4, 1)); // no footer
}

// Even a table with no columns and no rows gets the ID header and the E end record.
TEST(SylkExport, EmptyTableStillMakesAFile) {
    ExportTable table;
    const QByteArray bytes = sylkBytes(table);
    EXPECT_TRUE(bytes.startsWith("ID;P"));
    EXPECT_TRUE(bytes.endsWith("E\r\n"));
}

TEST(HtmlExport, WritesTheTitleMarkupAndTheTable) {
    const ExportTable table = dyeingList();
    const QString html = QString::fromUtf8(htmlBytes(table));
    // The title is written as raw markup, not split into lines as SYLK splits it.
    EXPECT_TRUE(html.contains(table.title)); // as the caller gave it
    EXPECT_TRUE(html.contains("charset=utf-8"));
    const auto has = [&](const char *pattern) {
        return QRegularExpression(QString::fromLatin1(pattern)).match(html).hasMatch();
    };
    // A column without a group spans both title rows, and a group's title spans its columns with
    // colspan.
    EXPECT_TRUE(has("<th rowspan=\"2\" width=\"\\d+\" nowrap>NO NOTA</th>"));
    EXPECT_TRUE(html.contains("<th colspan=\"2\">BARANG</th>"));
    EXPECT_TRUE(html.contains("<th colspan=\"2\">QTY</th>"));
    EXPECT_TRUE(has("<th width=\"\\d+\" nowrap>Kode</th>"));
    EXPECT_TRUE(html.contains(">1,234.50</td>"));
    // sdval and x:num carry the raw value for the spreadsheet, while the cell shows the formatted
    // text.
    EXPECT_TRUE(html.contains("sdval=\"1234.5\""));
    EXPECT_TRUE(html.contains("x:num=\"1234.5\""));
    EXPECT_TRUE(html.contains(">05 Mar 2024</td>"));
    EXPECT_TRUE(html.contains(">22.14602</td>"));
    // Quotes, angle brackets and ampersands are escaped as HTML entities.
    EXPECT_TRUE(html.contains(">a;b &quot;quoted&quot; &lt;x&gt; &amp; y</td>"));
    EXPECT_TRUE(html.contains(">1,434.75</th>"));
    EXPECT_TRUE(html.contains(">130</th>"));
    EXPECT_TRUE(html.contains(">Total</th>"));
    // The zero section of the kilogram picture shows "-".
    ExportTable zero = table;
    zero.rows = {{QString(), QVariant(), QString(), QString(), 0.0, 0}};
    // The zero value still carries its raw 0 and the translated format, while the cell shows the
    // zero section.
    EXPECT_TRUE(QString::fromUtf8(htmlBytes(zero))
                    .contains("sdval=\"0\" sdnum=\"1033;1033;#,##0.00;-#,##0.00;-\" "
                              "x:num=\"0\">-</td>"));
    // Rows in order, footer last.
    EXPECT_LT(html.indexOf("7920300001"), html.indexOf("7920300002"));
    EXPECT_LT(html.indexOf("7920300002"), html.indexOf(">Total</th>"));
}

// Every cell tells a spreadsheet what it holds: text stays text (the text format "@" for Excel and
// LibreOffice), dates are date values with a date format, numbers are values; every column is as wide as its
// widest text.
TEST(HtmlExport, CellsCarryTheirKindAndColumnsTheirWidth) {
    ExportTable table = dyeingList();
    // An extra row of texts that look like numbers or dates (leading zeros, trailing zeros, an
    // exponent), plus a year-end date and a large number.
    table.rows.append({QStringLiteral("00123"), QDate(2024, 12, 31), QStringLiteral("10.00100"),
                       QStringLiteral("HIJAU"), 1234567.891, 1, QStringLiteral("1e5")});
    const QString html = QString::fromUtf8(htmlBytes(table));
    // Returns the attribute text of the first <td> whose content is exactly the shown text.
    const auto cell = [&](const QString &shown) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<td([^>]*)>") + QRegularExpression::escape(shown) + "</td>")
                .match(html);
        EXPECT_TRUE(m.hasMatch()) << shown.toStdString();
        return m.captured(1);
    };
    // Text, also where it reads as a number or a date.
    for (const QString &text :
         {QStringLiteral("7920300001"), QStringLiteral("00123"), QStringLiteral("22.14602"),
          QStringLiteral("10.00100"), QStringLiteral("1e5"), QStringLiteral("BIRU TUA")}) {
        const QString attributes = cell(text);
        // Text cells carry the teks class and the "@" text format, and no sdval, so no program
        // reads them as numbers.
        EXPECT_TRUE(attributes.contains(" class=\"teks\" sdnum=\"1033;1033;@\""))
            << text.toStdString() << attributes.toStdString();
        EXPECT_FALSE(attributes.contains("sdval")) << text.toStdString();
    }
    EXPECT_TRUE(html.contains(".teks {mso-number-format:\"\\@\";}"));
    // Dates and date-times: the serial number with a date format for each program.
    EXPECT_EQ(cell("05 Mar 2024"), " nowrap class=\"tgl0\" align=\"right\" sdval=\"45356\" "
                                   "sdnum=\"1033;1033;YYYY-MM-DD\" x:num=\"45356\"");
    // The month shows as Des, and 31 Dec 2024 is 301 days after 5 Mar 2024: 45356 + 301 = 45657.
    EXPECT_EQ(cell("31 Des 2024"), " nowrap class=\"tgl0\" align=\"right\" sdval=\"45657\" "
                                   "sdnum=\"1033;1033;YYYY-MM-DD\" x:num=\"45657\"");
    // Row two's date-time keeps its noon as .5 in the value, even though the column's picture
    // shows only the date.
    EXPECT_TRUE(cell("06 Mar 2024").contains("sdval=\"45357.5\" sdnum=\"1033;1033;YYYY-MM-DD\""));
    EXPECT_TRUE(html.contains(".tgl0 {mso-number-format:\"dd\\ mmm\\ yyyy\";}"));
    // Numbers.
    EXPECT_TRUE(cell("1,234,567.89").contains("sdval=\"1234567.891\""));
    // Column widths: one <col> per column, each wide enough for its widest text at 9 pixels a character.
    const QVector<int> widths = exportColumnWidths(table);
    QRegularExpressionMatchIterator cols = QRegularExpression("<col width=\"(\\d+)\"").globalMatch(html);
    int c = 0;
    while (cols.hasNext()) {
        const int pixels = cols.next().captured(1).toInt();
        ASSERT_LT(c, widths.size());
        EXPECT_GE(pixels, widths.at(c) * 9) << "column " << c;
        ++c;
    }
    // There must be exactly one <col> per column: the ASSERT_LT above rules out extra ones, and
    // this check rules out missing ones.
    EXPECT_EQ(c, table.columns.size());
    // The Kg width counts the formatted text, which has 12 characters, not the raw value.
    EXPECT_GE(widths.at(4), QStringLiteral("1,234,567.89").size());
}

TEST(HtmlExport, ShadingAndRowNumbers) {
    ExportTable table;
    table.rowNumbers = true;
    table.alternateShading = true;
    table.columns = {column(QStringLiteral("NAMA"))};
    table.rows = {{QStringLiteral("A")}, {QStringLiteral("B")}, {QStringLiteral("C")}};
    const QString html = QString::fromUtf8(htmlBytes(table));
    // With alternate shading, exactly one of the three data rows carries a background colour.
    EXPECT_EQ(html.count("<tr bgcolor="), 1);
    EXPECT_TRUE(QRegularExpression("<th width=\"\\d+\" nowrap>No</th><th width=\"\\d+\" nowrap>NAMA</th>")
                    .match(html)
                    .hasMatch());
    // The row number cell stands just before the name cell, which carries the text format.
    EXPECT_TRUE(html.contains(">3</td><td nowrap class=\"teks\" sdnum=\"1033;1033;@\">C</td>"));
}

// A sheet as LibreOffice Calc reads an exported file: the file converted headless to a flat OpenDocument
// spreadsheet, then each cell's value type, value and shown text, and each column's width.
struct CalcSheet {
    struct Cell {
        QString type;  // "string", "float", "date", ... ("" for an empty cell)
        QString value; // office:value or office:date-value
        QString text;  // as shown
    };
    // Rows in file order, each holding the cells of one table:table-row, with repeated cells
    // expanded.
    QVector<QVector<Cell>> rows;
    // The width in inches of each column, looked up through the column's style name.
    QVector<double> columnWidthsInches;
    // Set when the conversion or the reading fails, and the other members are then left empty.
    QString error;

    // The first of the two names found on PATH, or empty when neither is; the test skips in that
    // case.
    static QString soffice() {
        for (const char *name : {"soffice", "libreoffice"}) {
            const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
            if (!path.isEmpty())
                return path;
        }
        return {};
    }

    CalcSheet(const QString &htmlPath, const QString &folder) {
        QProcess convert;
        convert.setWorkingDirectory(folder);
        // A profile inside the folder keeps the conversion out of any existing user profile, and
        // the HTML (StarCalc) filter makes Calc read the file as a spreadsheet.
        convert.start(soffice(),
                      {QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/profile"),
                       QStringLiteral("--headless"), QStringLiteral("--infilter=HTML (StarCalc)"),
                       QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"),
                       folder, htmlPath});
        // Waits at most 180000 ms, which is three minutes.
        if (!convert.waitForFinished(180000)) {
            error = QStringLiteral("soffice did not finish");
            return;
        }
        // The output takes the input's base name, so daftar.html becomes daftar.fods.
        QFile file(folder + u'/' + QFileInfo(htmlPath).completeBaseName() + QStringLiteral(".fods"));
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("no converted file: ") + QString::fromUtf8(convert.readAllStandardError());
            return;
        }
        // Maps a column style name to its width; a style not yet seen gives 0.
        QHash<QString, double> columnStyles;
        QXmlStreamReader xml(&file);
        // The name of the style:style last opened; its column properties belong to it.
        QString style;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.qualifiedName() == u"style:style") {
                style = a.value(QStringLiteral("style:name")).toString();
            } else if (xml.qualifiedName() == u"style:table-column-properties") {
                // Widths are read as inches by stripping "in", so "0.889in" becomes 0.889.
                columnStyles[style] =
                    a.value(QStringLiteral("style:column-width")).toString().remove("in").toDouble();
            } else if (xml.qualifiedName() == u"table:table-column") {
                // A repeated column is counted as many columns, and the list stops growing at 64
                // entries.
                const int repeat =
                    std::max(1, a.value(QStringLiteral("table:number-columns-repeated")).toInt());
                for (int i = 0; i < repeat && columnWidthsInches.size() < 64; ++i)
                    columnWidthsInches
                        << columnStyles.value(a.value(QStringLiteral("table:style-name")).toString());
            } else if (xml.qualifiedName() == u"table:table-row") {
                // Starts a new row, and the cells that follow are appended to it.
                rows.append(QVector<Cell>());
            } else if (xml.qualifiedName() == u"table:table-cell" ||
                       xml.qualifiedName() == u"table:covered-table-cell") {
                Cell cell;
                cell.type = a.value(QStringLiteral("office:value-type")).toString();
                cell.value = a.hasAttribute(QStringLiteral("office:date-value"))
                                 ? a.value(QStringLiteral("office:date-value")).toString()
                                 : a.value(QStringLiteral("office:value")).toString();
                // The repeat count is clamped to 1 through 64, so a missing attribute, which reads
                // as 0, counts once.
                const int repeat =
                    std::clamp(a.value(QStringLiteral("table:number-columns-repeated")).toInt(), 1, 64);
                // Covered cells lie under a merged cell and have no paragraphs, so only real cells
                // read text.
                if (xml.qualifiedName() == u"table:table-cell") {
                    // The shown text is the cell's paragraphs.
                    while (!xml.atEnd() &&
                           !(xml.isEndElement() && xml.qualifiedName() == u"table:table-cell")) {
                        xml.readNext();
                        if (xml.isCharacters() && !xml.isWhitespace())
                            cell.text += xml.text();
                    }
                    cell.text = cell.text.trimmed();
                }
                for (int i = 0; i < repeat; ++i)
                    rows.last().append(cell);
            }
        }
    }

    // The sheet as text, a line per row, for failure messages.
    QString describe() const {
        // Each cell is written as type:text=value, with cells joined by " | ".
        QStringList lines;
        for (const auto &r : rows) {
            QStringList cells;
            for (const Cell &cell : r)
                cells << cell.type + u':' + cell.text + u'=' + cell.value;
            lines << cells.join(QStringLiteral(" | "));
        }
        return lines.join(u'\n');
    }

    // The row whose first cell shows `first`.
    const QVector<Cell> *row(const QString &first) const {
        // The first match wins, and rows with no cells are passed over.
        for (const auto &r : rows) {
            if (!r.isEmpty() && r.first().text == first)
                return &r;
        }
        return nullptr;
    }
};

// The exported list opened in a real spreadsheet program: item codes and numbers with leading zeros stay
// text, dates are dates (not serial numbers), numbers are numbers, and every column is wide enough for what
// it shows (no ###).
TEST(HtmlExport, OpensInASpreadsheetWithTextDatesAndNumbers) {
    if (CalcSheet::soffice().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    ExportTable table = dyeingList();
    // Without a title, the sheet starts with the column titles.
    table.title.clear();
    table.rows.append({QStringLiteral("00123"), QDate(2024, 12, 31), QStringLiteral("10.00100"),
                       QStringLiteral("HIJAU"), 1234567.891, 1, QStringLiteral("05/03/2024")});
    // An extra column with a date-time picture; only the first row gets a value, and the other
    // rows stay short.
    ExportColumn input = column(QStringLiteral("TGL INPUT"));
    input.format = QStringLiteral("dd mmm yyyy hh:mm");
    table.columns.append(input);
    table.rows[0].append(QDateTime(QDate(2024, 3, 5), QTime(8, 30)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("daftar.html"));
    // writeHtml is given a real file, because the converter reads from disk.
    ASSERT_TRUE(writeHtml(table, path));
    const CalcSheet sheet(path, dir.path());
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();

    // Columns count from 0: NO NOTA 0, TANGGAL 1, Kode 2, Kg 4, Pcs 5, KETERANGAN 6 and TGL INPUT
    // 7.
    const struct {
        const char *first;
        int column;
        const char *type;
        const char *value; // the value, or the text for strings
    } cases[] = {
        {"7920300001", 0, "string", "7920300001"},
        {"7920300001", 1, "date", "2024-03-05"},
        {"7920300001", 2, "string", "22.14602"},
        {"7920300001", 4, "float", "1234.5"},
        {"7920300001", 5, "float", "100"},
        {"7920300001", 7, "date", "2024-03-05T08:30:00"},
        {"7920300002", 1, "date", "2024-03-06T12:00:00"}, // shown as the column's dates, without the time
        {"7920300002", 2, "string", "22.00001"},
        {"00123", 0, "string", "00123"},
        {"00123", 1, "date", "2024-12-31"},
        {"00123", 2, "string", "10.00100"},
        {"00123", 6, "string", "05/03/2024"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " column " + std::to_string(c.column));
        const auto *row = sheet.row(QString::fromLatin1(c.first));
        ASSERT_NE(row, nullptr) << sheet.describe().toStdString();
        ASSERT_GT(row->size(), c.column);
        const CalcSheet::Cell &cell = row->at(c.column);
        EXPECT_EQ(cell.type, QString::fromLatin1(c.type)) << cell.text.toStdString();
        // Strings are compared by their shown text, and other types by their office value.
        EXPECT_EQ(cell.type == u"string" ? cell.text : cell.value, QString::fromLatin1(c.value));
        // A date that shows only digits with an optional fraction means the date format was lost.
        if (cell.type == u"date")
            EXPECT_FALSE(cell.text.contains(QRegularExpression("^\\d+(\\.\\d+)?$")))
                << "shown as a serial number";
    }
    // Wide enough: at least 0.09 inch (a digit of a 10-point font) for every character shown in the column.
    for (const auto &row : sheet.rows) {
        // Columns beyond the widths that were read are skipped.
        for (int c = 0; c < row.size() && c < sheet.columnWidthsInches.size(); ++c) {
            // Empty and string cells are skipped, and only cells shown as numbers or dates are
            // held to the width rule.
            if (row.at(c).type.isEmpty() || row.at(c).type == u"string")
                continue;
            EXPECT_GE(sheet.columnWidthsInches.at(c), 0.09 * row.at(c).text.size())
                << "column " << c << " shows " << row.at(c).text.toStdString();
        }
    }
}

// Writes one archive member to stdout with unzip -p. A missing tool or member, or a run longer
// than 30 s, gives an empty or partial array.
QByteArray unzipped(const QString &zip, const QString &member) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    unzip.waitForFinished(30000);
    return unzip.readAllStandardOutput();
}

TEST(XlsxExport, WritesAWorkbookWithNumbersAndDates) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hasil.xlsx"));
    QString error;
    ASSERT_TRUE(writeXlsx(dyeingList(), path, &error)) << error.toStdString();

    QProcess test;
    // unzip -tq tests the whole archive, and exit code 0 means every member checked out.
    test.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), path});
    ASSERT_TRUE(test.waitForFinished(30000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();

    const QString sheet = QString::fromUtf8(unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    const QString strings = QString::fromUtf8(unzipped(path, QStringLiteral("xl/sharedStrings.xml")));
    const QString styles = QString::fromUtf8(unzipped(path, QStringLiteral("xl/styles.xml")));
    ASSERT_FALSE(sheet.isEmpty());
    // Rows 1-2 title, 4-5 titles, 6-7 rows, 8 footer (1-based, as the sheet counts).
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"E6\"[^>]*><v>1234.5</v></c>")));
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"F6\"[^>]*><v>100</v></c>")));
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"B6\"[^>]*><v>45356</v></c>")));
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"B7\"[^>]*><v>45357.5</v></c>")));
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"E8\"[^>]*><v>1434.75</v></c>")));
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"C6\"[^>]*t=\"s\"[^>]*>"))); // the code is text
    // The group BARANG is merged across C4:D4, and NO NOTA, which has no group, down A4:A5.
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"C4:D4\"/>"));
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A4:A5\"/>"));
    // Shared strings are escaped as XML, so the remark holds &lt;, &gt; and &amp;, while its
    // quotes stay as they are.
    for (const char *text : {"792. HASIL PENCELUPAN", "01/03/2024 sd 31/03/2024", "BARANG", "22.14602",
                             "a;b \"quoted\" &lt;x&gt; &amp; y", "Total"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
    // Pictures reach styles.xml translated into format codes.
    EXPECT_TRUE(styles.contains("formatCode=\"#,##0.00;-#,##0.00;-\""));
    EXPECT_TRUE(styles.contains("formatCode=\"dd mmm yyyy\""));
}

TEST(ExportFile, FormatFollowsTheExtension) {
    const struct {
        const char *name;
        ExportFormat fallback;
        ExportFormat expected;
    } cases[] = {
        {"792 01 Mar 2024 sd 31 Mar 2024.xlK", ExportFormat::Html, ExportFormat::Sylk},
        {"a.XLK", ExportFormat::Html, ExportFormat::Sylk},
        {"a.slk", ExportFormat::Html, ExportFormat::Sylk},
        {"a.html", ExportFormat::Sylk, ExportFormat::Html},
        {"a.HTM", ExportFormat::Sylk, ExportFormat::Html},
        {"a.xls", ExportFormat::Sylk, ExportFormat::Html},
        {"a.xlsx", ExportFormat::Sylk, ExportFormat::Xlsx},
        {"a.txt", ExportFormat::Html, ExportFormat::Html},
        {"noextension", ExportFormat::Sylk, ExportFormat::Sylk},
    };
    // The extension decides regardless of case: xlk and slk give SYLK; html, htm and xls give
    // HTML; xlsx gives XLSX. Any other extension, or none, takes the fallback.
    for (const auto &c : cases)
        EXPECT_EQ(exportFormatForFile(c.name, c.fallback), c.expected) << c.name;

    QTemporaryDir dir;
    const ExportTable table = dyeingList();
    const struct {
        const char *name;
        QByteArray start;
    } written[] = {{"list.xlk", "ID;P"}, {"list.xls", "<html"}, {"list.html", "<html"}, {"list.xlsx", "PK"}};
    // Each file starts with its format's signature: the SYLK ID record, an html tag, or PK for the
    // zip container of XLSX.
    for (const auto &w : written) {
        QString error;
        ASSERT_TRUE(writeExport(table, dir.filePath(w.name), &error)) << error.toStdString();
        QFile file(dir.filePath(w.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(w.start)) << w.name;
    }
    // A forced format wins over the name (HTML under an XLK name).
    ASSERT_TRUE(writeExport(table, dir.filePath("forced.xlk"), ExportFormat::Html));
    QFile forced(dir.filePath("forced.xlk"));
    ASSERT_TRUE(forced.open(QIODevice::ReadOnly));
    EXPECT_TRUE(forced.readAll().startsWith("<html"));
}

TEST(ExportFile, AFailedWriteReportsAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const ExportTable table = dyeingList();
    for (ExportFormat format : {ExportFormat::Sylk, ExportFormat::Html, ExportFormat::Xlsx}) {
        QString error;
        // A path under folders that do not exist fails for every format and fills the error text.
        EXPECT_FALSE(writeExport(table, dir.filePath("missing/folder/list.xlk"), format, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // A folder where the file should be: nothing can replace it, and it stays.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.xlsx"));
    EXPECT_FALSE(writeExport(table, dir.filePath("taken.xlsx")));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.xlsx")).isDir());
    // QDir::Files leaves out the taken.xlsx folder, so any count above zero is a file that the
    // failed write made.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0); // no temporary file left behind
}

} // namespace
