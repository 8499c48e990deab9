/*
 * Lays a Report out over ReportData into pages of placed items measured in millimetres, then
 * paints those items on any device. Engine measures the column widths once, in its constructor,
 * with the device's fonts. run() then walks the rows, placing group headers, detail bands, group
 * footers and summaries, and breaks pages through ensureRoom, finishPage and startPage. All of
 * these share a cursor (mY), the page number, the group bounds, the running number and the last
 * printed values. Page-count texts are filled in only after the last page exists. render() strings
 * layOut() and paintPage() together page by page, and writePdf() prepares a PDF writer for it.
 */
#include "reportrenderer.h"

#include "core/formats.h"
#include "reportbarcode.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace report {

// The exact name is tried first. After that comes a case-insensitive scan, which returns the first
// match in the container's iteration order. An unknown name gives an invalid QVariant, which
// formatValue prints as empty text.
QVariant ReportData::parameter(const QString &name) const {
    auto it = parameters.constFind(name);
    if (it != parameters.cend())
        return it.value();
    for (auto i = parameters.cbegin(); i != parameters.cend(); ++i) {
        if (i.key().compare(name, Qt::CaseInsensitive) == 0)
            return i.value();
    }
    return {};
}

// The user name, a comma, then the time through formatDateTime's own picture syntax.
QString printStampText(const QString &user, const QDateTime &time) {
    return user + QStringLiteral(", ") + formatDateTime(time, QStringLiteral("dd mmm yyyy hh:nn"));
}

// Only text items, in placement order; lines, frames, barcodes and images are skipped.
QStringList PlacedPage::texts() const {
    QStringList result;
    for (const PlacedItem &item : items) {
        if (item.kind == PlacedItem::Kind::Text)
            result.append(item.text);
    }
    return result;
}

// As texts(), limited to items whose band name equals `band`.
QStringList PlacedPage::texts(const QString &band) const {
    QStringList result;
    for (const PlacedItem &item : items) {
        if (item.kind == PlacedItem::Kind::Text && item.band == band)
            result.append(item.text);
    }
    return result;
}

QString formatValue(const QVariant &value, const QString &picture) {
    // Both invalid and null values print as empty text, whatever the picture.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return formatDate(value.toDate(), picture.isEmpty() ? QStringLiteral("dd/mm/yyyy") : picture);
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        if (!picture.isEmpty())
            return formatDateTime(dateTime, picture);
        // With no picture, a date-time at exactly midnight prints as a date only; any other time
        // adds hours and minutes.
        return formatDateTime(dateTime, dateTime.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                                                       : QStringLiteral("dd/mm/yyyy hh:nn"));
    }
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
        // Every integer type goes through double here, so a very large 64-bit value can lose its
        // last digits.
        return formatNumber(value.toDouble(), picture);
    case QMetaType::QString: {
        const QString text = value.toString();
        if (picture.isEmpty())
            return text;
        // Only a string given a picture is treated as a number. It is tested trimmed, but when it
        // does not match it prints untrimmed.
        const QString trimmed = text.trimmed();
        // Matches "-3", "4.", ".5" and "12.34"; rejects "+1", "1e3" and "1,234". A match goes
        // through formatDecimal on the text rather than through a double.
        static const QRegularExpression decimal(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
        if (decimal.match(trimmed).hasMatch())
            return formatDecimal(trimmed, picture);
        return text;
    }
    default:
        return value.toString();
    }
}

namespace {

// Turns logical DPI into pixels per mm: at 96 dpi, 96 / 25.4 ≈ 3.78 px per mm.
constexpr double MmPerInch = 25.4;

// The whole layout pass: walks the rows, places bands and starts pages.
class Engine {
public:
    // Heights use the vertical DPI and widths the horizontal one. Without a rows model the row
    // count is 0, so run() places only the page headers, the title, the summaries and the footers.
    Engine(const Report &report, const ReportData &data, QPaintDevice &device)
        : r(report)
        , d(data)
        , mDevice(device)
        , mPxPerMm(device.logicalDpiY() / MmPerInch)
        , mPxPerMmX(device.logicalDpiX() / MmPerInch)
        , mArea(report.page.printableRectMm())
        , mRowCount(data.rows ? data.rows->rowCount() : 0) {
        mOut.pageSizeMm = report.page.pageSizeMm();
        // Runs at construction so that every later measurement sees the final column widths and
        // mTableScale.
        fitColumns();
    }

    LaidOutReport run() {
        // Footer height must be known before the first page, because bottomLimit(), and through it
        // ensureRoom(), subtracts it. The footers are measured at row -1, so their field values
        // count as empty.
        mFooterHeight = 0;
        for (const Band *band : bands(BandKind::PageFooter))
            mFooterHeight += bandHeight(*band, -1);

        startPage(0);
        int groupStart = 0;
        for (int row = 0; row < mRowCount; ++row) {
            // Row 0 always opens a group when a group field is set. After that, a new group starts
            // wherever the value differs from the previous row's, which means rows must arrive
            // sorted by the group field for groups to stay whole.
            const bool groupChange =
                !r.groupField.isEmpty() &&
                (row == 0 || d.rows->value(row, r.groupField) != d.rows->value(row - 1, r.groupField));
            if (groupChange) {
                if (row > 0)
                    placeGroupFooters(groupStart, row - 1);
                groupStart = row;
                mGroupStart = row;
                // The whole group's extent is known before its first row prints, so group-scope
                // sums in a header already cover all its rows.
                mGroupEnd = groupEndFrom(row);
                if (r.rowNumbering == RowNumbering::PerGroup)
                    mRowNumber = 0;
                // The room asked for includes the detail bands of the first row, so a group header
                // never ends a page without at least its first row under it.
                double needed = 0;
                for (const Band *band : bands(BandKind::GroupHeader))
                    needed += bandHeight(*band, row);
                for (const Band *band : bands(BandKind::Detail))
                    needed += bandHeight(*band, row);
                ensureRoom(needed, row);
                for (const Band *band : bands(BandKind::GroupHeader))
                    place(*band, row);
            }
            double needed = 0;
            for (const Band *band : bands(BandKind::Detail))
                needed += bandHeight(*band, row);
            ensureRoom(needed, row);
            // Incremented before placing, so the first row of a numbering run prints 1.
            ++mRowNumber;
            for (const Band *band : bands(BandKind::Detail))
                place(*band, row);
            // Page footers and page-scope totals read this as the last row on the page.
            mLastPlacedRow = row;
        }
        // The last group has no following change to close it, so its footers are placed here.
        if (mRowCount > 0 && !r.groupField.isEmpty())
            placeGroupFooters(groupStart, mRowCount - 1);

        // This is -1 when there are no rows; rowValue then gives empty values for the summaries.
        const int lastRow = mRowCount - 1;
        // A page that holds only the end of the report (signatures, a chart) without a table row or total on
        // it gets no column titles.
        const QVector<const Band *> summaries = bands(BandKind::Summary);
        for (int i = 0; i < summaries.size(); ++i) {
            bool columns = false;
            // A summary needs column titles on a new page if it or any later summary has a column
            // row. Otherwise the break page prints no column headers.
            for (int j = i; j < summaries.size(); ++j)
                columns = columns || summaries.at(j)->columnRow != ColumnRow::None;
            // Passing lastRow + 1 as the next row leaves no data rows on a summary-only page. For
            // example, with 10 rows, first 10 and last 9 make a page count of 9 - 10 + 1 = 0.
            ensureRoom(bandHeight(*summaries.at(i), lastRow), lastRow + 1, columns);
            place(*summaries.at(i), lastRow);
        }
        // Places the last page's footers.
        finishPage();

        // The total is known only now. With 3 pages and a prefix "of ", each stored slot's text
        // becomes "of 3".
        const QString count = QString::number(mOut.pages.size());
        for (const PageCountSlot &slot : mPageCountSlots)
            mOut.pages[slot.page].items[slot.item].text = slot.prefix + count + slot.suffix;
        return mOut;
    }

private:
    // Addresses one placed page-count text by page index and item index. These indexes stay valid
    // because items are only ever appended.
    struct PageCountSlot {
        int page;
        int item;
        QString prefix;
        QString suffix;
    };

    // Visible bands of one kind, in declared order. The pointers point into r.bands and live as
    // long as the report.
    QVector<const Band *> bands(BandKind kind) const {
        QVector<const Band *> result;
        for (const Band &band : r.bands) {
            if (band.kind == kind && band.visible)
                result.append(&band);
        }
        return result;
    }

    // Scans forward while the group value stays equal. For group values A, A, B it gives 1 from
    // row 0 and 2 from row 2.
    int groupEndFrom(int row) const {
        const QVariant value = d.rows->value(row, r.groupField);
        int end = row;
        while (end + 1 < mRowCount && d.rows->value(end + 1, r.groupField) == value)
            ++end;
        return end;
    }

    void placeGroupFooters(int first, int last) {
        // Sets the bounds to the closing group, so its sums and counts cover exactly first..last.
        mGroupStart = first;
        mGroupEnd = last;
        for (const Band *band : bands(BandKind::GroupFooter)) {
            // A footer pushed to a new page gets last + 1 as that page's first row, so page-scope
            // totals there count only rows placed after it.
            ensureRoom(bandHeight(*band, last), last + 1);
            place(*band, last);
        }
    }

    // Body bands stop here, so the page footers always have their room.
    double bottomLimit() const { return mArea.bottom() - mFooterHeight; }

    // Starts a new page when `height` does not fit under what the page holds and the page already has
    // body bands. `nextRow` is the first row the new page will print; `columnTitles` whether what follows on
    // it needs the column header bands.
    void ensureRoom(double height, int nextRow, bool columnTitles = true) {
        // The 0.001 mm allows for rounding. On a page with no body band yet, a band too tall for
        // the page is placed anyway instead of breaking pages without end.
        if (mY + height <= bottomLimit() + 0.001 || !mBodyPlaced)
            return;
        finishPage();
        startPage(nextRow, columnTitles);
    }

    void startPage(int nextRow, bool columnTitles = true) {
        mOut.pages.append(PlacedPage());
        // Pages are numbered from 1, since the size is taken after the append.
        mPage = mOut.pages.size();
        mY = mArea.top();
        mBodyPlaced = false;
        // Cleared so that suppressed repeats print again at the top of each page.
        mLastValues.clear();
        mPageFirstRow = nextRow;
        if (r.rowNumbering == RowNumbering::PerPage)
            mRowNumber = 0;
        // A summary page (nextRow past the end) reads its headers from the last row; with no rows
        // this is -1 and fields print empty.
        const int contextRow = std::min(nextRow, mRowCount - 1);
        for (const Band *band : bands(BandKind::PageHeader))
            place(*band, contextRow, false);
        if (mPage == 1) {
            for (const Band *band : bands(BandKind::Title))
                place(*band, contextRow, false);
        }
        if (!columnTitles)
            return;
        // Column headers come after the page header and, on page 1, after the title.
        for (const Band *band : bands(BandKind::ColumnHeader))
            place(*band, contextRow, false);
    }

    void finishPage() {
        // Footers sit at the bottom of the printable area, however full the page is, and read the
        // last row placed.
        mY = bottomLimit();
        for (const Band *band : bands(BandKind::PageFooter))
            place(*band, mLastPlacedRow, false);
    }

    // --- values ------------------------------------------------------------------------------------------

    // Rows [first, last] that sums and counts in a band of this scope run over.
    std::pair<int, int> scopeRows(AggregateScope scope) const {
        switch (scope) {
        case AggregateScope::Group:
            return {mGroupStart, mGroupEnd};
        case AggregateScope::Page:
            // At a page footer this covers exactly the rows printed on the page.
            return {mPageFirstRow, mLastPlacedRow};
        case AggregateScope::Report:
            break;
        }
        return {0, mRowCount - 1};
    }

    double sum(const QString &column, AggregateScope scope) const {
        const auto [first, last] = scopeRows(scope);
        double total = 0;
        // Bounds are clamped, so a -1 start or an end past the last row just shortens the loop.
        for (int row = std::max(first, 0); row <= last && row < mRowCount; ++row) {
            const QVariant value = d.rows->value(row, column);
            if (value.isNull())
                continue;
            bool ok = false;
            // Strings are parsed after trimming. Nulls and text that is not a number are skipped,
            // so "12", " 3.5 " and "abc" sum to 15.5.
            const double number = value.typeId() == QMetaType::QString
                                      ? value.toString().trimmed().toDouble(&ok)
                                      : value.toDouble(&ok);
            if (ok)
                total += number;
        }
        return total;
    }

    int count(AggregateScope scope) const {
        const auto [first, last] = scopeRows(scope);
        // The range is clamped to the rows that exist, and never goes below 0.
        return std::max(0, std::min(last, mRowCount - 1) - std::max(first, 0) + 1);
    }

    QVariant rowValue(int row, const QString &column) const {
        // Out-of-range rows, including -1, and a missing model all give an invalid value, which
        // prints as empty.
        if (!d.rows || row < 0 || row >= mRowCount)
            return {};
        return d.rows->value(row, column);
    }

    QString systemText(SystemValue value, const QString &format) const {
        switch (value) {
        case SystemValue::PageNumber:
            return formatValue(mPage, format);
        case SystemValue::PageCount:
            // A placeholder while measuring and placing; run() writes the real count through the
            // page-count slots.
            return QStringLiteral("0"); // replaced once the pages are counted
        case SystemValue::RowNumber:
            return formatValue(mRowNumber, format);
        case SystemValue::PrintStamp:
            // Print stamp, period and report name print as given and ignore the element's picture.
            return d.printStamp;
        case SystemValue::Period:
            return d.period;
        case SystemValue::ReportName:
            return d.reportName;
        }
        return {};
    }

    // The text an element prints for `row` in `band`: its prefix, the value and its suffix.
    QString elementText(const Element &element, const Band &band, int row) const {
        QString value;
        switch (element.source) {
        case ValueSource::Static:
            // Fixed text gets no prefix or suffix.
            return element.text;
        case ValueSource::Field:
            value = formatValue(rowValue(row, element.text), element.format);
            break;
        case ValueSource::Parameter:
            value = formatValue(d.parameter(element.text), element.format);
            break;
        case ValueSource::System:
            value = systemText(element.system, element.format);
            break;
        case ValueSource::Sum:
            value = formatValue(sum(element.text, band.scope), element.format);
            break;
        case ValueSource::Count:
            value = formatValue(count(band.scope), element.format);
            break;
        }
        // Prefix and suffix are added even when the value is empty, unlike table cells.
        return element.prefix + value + element.suffix;
    }

    QString cellText(const Column &column, int row) const {
        QString value;
        switch (column.source) {
        case ValueSource::Static:
            // A fixed column prints its field string as the cell text.
            return column.field;
        case ValueSource::Field:
            value = formatValue(rowValue(row, column.field), column.format);
            break;
        case ValueSource::Parameter:
            value = formatValue(d.parameter(column.field), column.format);
            break;
        case ValueSource::System:
            value = systemText(column.system, column.format);
            break;
        case ValueSource::Sum:
        case ValueSource::Count:
            // Sums and counts belong in total rows, so they leave a body cell empty.
            break;
        }
        // The suffix is added only to a non-empty value, so an empty cell stays blank.
        return value.isEmpty() ? value : value + column.suffix;
    }

    QString totalText(const Column &column, const Band &band) const {
        switch (column.total) {
        case ValueSource::Sum: {
            const QString value = formatValue(sum(column.field, band.scope), column.format);
            return value.isEmpty() ? value : value + column.suffix;
        }
        case ValueSource::Count:
            // A count ignores the column's picture.
            return formatValue(count(band.scope), QString());
        default:
            // Any other total source prints the column's fixed total text, for example a label.
            return column.totalText;
        }
    }

    // --- column widths -----------------------------------------------------------------------------------

    // A little room beside a measured text for the rounding of glyph positions between devices, in mm.
    static constexpr double Slack = 0.3;

    // A printed column is as wide as the widest of its values, its total and its title lines (at least its
    // declared width), and a group caption's columns together as wide as the caption's widest line, so that
    // no figure or caption is cut. A table that then runs past the right margin gives its wrapping columns
    // back down to their widest word, and when that is not enough the whole table is printed in a smaller
    // type, every width shrinking with it.
    void fitColumns() {
        const int n = r.columns.size();
        // Hidden columns keep width 0, so they add nothing to any total below.
        mWidth.fill(0, n);
        QVector<double> wrapMinimum(n, 0);
        const double pad = r.cellPadding;
        for (int i = 0; i < n; ++i) {
            const Column &column = r.columns.at(i);
            if (!column.visible)
                continue;
            double text = 0;
            double words = 0;
            for (const Band &band : r.bands) {
                if (!band.visible)
                    continue;
                switch (band.columnRow) {
                case ColumnRow::None:
                    break;
                case ColumnRow::Titles:
                    for (const QString &line : column.title.split(QLatin1Char('\n'))) {
                        text = std::max(text, textWidth(line, band.font));
                        words = std::max(words, widestWord(line, band.font));
                    }
                    break;
                case ColumnRow::Cells:
                    // Every row of every visible column is formatted and measured, so the cost
                    // grows with rows × columns.
                    for (int row = 0; row < mRowCount; ++row) {
                        const QString value = measuredCellText(column, row);
                        // A wrapping column's cells count only by their widest word; a single-line
                        // column needs its whole text.
                        if (column.wordWrap)
                            words = std::max(words, widestWord(value, band.font));
                        else
                            text = std::max(text, textWidth(value, band.font));
                    }
                    break;
                case ColumnRow::Totals: {
                    // Measured over the whole report: a group's or a page's total is rarely wider.
                    Band whole = band;
                    whole.scope = AggregateScope::Report;
                    text = std::max(text, textWidth(totalText(column, whole), band.font));
                    break;
                }
                }
            }
            // For a declared 20 mm, a 25 mm text and 1 mm padding, the width is max(20, 25 + 2 +
            // 0.3) = 27.3 mm.
            mWidth[i] = std::max(column.width, text + 2 * pad + Slack);
            // A wrapping column can shrink later down to its widest word or its title or total
            // text. A single-line column can give nothing back.
            wrapMinimum[i] = column.wordWrap ? std::max(text, words) + 2 * pad + Slack : mWidth[i];
        }

        // Group captions: the columns of a caption share what the caption needs beyond their widths.
        for (int i = 0; i < n;) {
            const Column &column = r.columns.at(i);
            if (!column.visible || column.group.isEmpty()) {
                ++i;
                continue;
            }
            // Hidden columns inside a caption's run are skipped without ending it.
            const QVector<int> run = groupRun(i);
            double needed = 0;
            for (const Band &band : r.bands) {
                if (band.visible && band.columnRow == ColumnRow::Titles)
                    for (const QString &line : column.group.split(QLatin1Char('\n')))
                        needed = std::max(needed, textWidth(line, band.font) + 2 * pad + Slack);
            }
            double span = 0;
            for (int j : run)
                span += mWidth[j];
            // The shortfall is shared evenly. A caption needing 60 mm over 20 + 25 mm columns adds
            // 7.5 mm to each. Raising wrapMinimum keeps the shrink step below from taking this
            // back.
            if (needed > span) {
                for (int j : run) {
                    mWidth[j] += (needed - span) / run.size();
                    wrapMinimum[j] = std::max(wrapMinimum[j], mWidth[j]);
                }
            }
            // Resumes after the run, so each caption is measured once.
            i = run.last() + 1;
        }

        const double room = mArea.width() - r.tableLeft;
        double total = 0;
        for (double w : mWidth)
            total += w;
        // Nothing more is done when the table fits, or when the table start leaves no room at all.
        if (total <= room + 0.001 || room <= 0)
            return;
        double giveable = 0;
        for (int i = 0; i < n; ++i)
            giveable += mWidth[i] - std::min(mWidth[i], wrapMinimum[i]);
        const double excess = total - room;
        if (giveable > 0) {
            // Every column gives the same share of its spare. With 10 mm too wide and 40 mm spare,
            // each gives a quarter of its own spare.
            const double share = std::min(1.0, excess / giveable);
            for (int i = 0; i < n; ++i)
                mWidth[i] -= (mWidth[i] - std::min(mWidth[i], wrapMinimum[i])) * share;
            total -= std::min(excess, giveable);
        }
        // Shrinking the type: for a room of 180 mm, a total of 220 mm and 6 visible columns at 2.3
        // mm fixed each (13.8 mm), the scale is 166.2 / 206.2 ≈ 0.806.
        if (total > room + 0.001) {
            // The text shrinks with the type; the padding around it stays.
            const double fixed = 2 * pad + Slack;
            double fixedTotal = 0;
            for (int i = 0; i < n; ++i)
                if (r.columns.at(i).visible)
                    fixedTotal += fixed;
            // When even the fixed parts do not fit, the widths are left as they are and the table
            // runs past the margin.
            if (total - fixedTotal <= 0 || room - fixedTotal <= 0)
                return;
            // tableFont applies the same factor to the point size, so the text stays in step with
            // its narrower columns.
            mTableScale = (room - fixedTotal) / (total - fixedTotal);
            for (int i = 0; i < n; ++i)
                if (r.columns.at(i).visible)
                    mWidth[i] = (mWidth[i] - fixed) * mTableScale + fixed;
        }
    }

    // The visible columns from `first` on that carry its group caption, side by side.
    QVector<int> groupRun(int first) const {
        // The run ends at the first visible column with a different caption.
        QVector<int> run{first};
        const QString &group = r.columns.at(first).group;
        for (int j = first + 1; j < r.columns.size(); ++j) {
            if (!r.columns.at(j).visible)
                continue;
            if (r.columns.at(j).group != group)
                break;
            run.append(j);
        }
        return run;
    }

    // `column` must be an element of r.columns itself, since its index comes from its address. An
    // index outside mWidth falls back to the declared width.
    int columnIndex(const Column &column) const { return int(&column - r.columns.constData()); }
    double width(const Column &column) const { return mWidth.value(columnIndex(column), column.width); }

    // The font of a band's column row, made smaller with the table when the table had to shrink.
    FontSpec tableFont(const Band &band) const {
        FontSpec font = band.font;
        // The same factor that narrowed the columns in fitColumns.
        font.pointSize *= mTableScale;
        return font;
    }

    // The text a cell prints for `row`, with the running number at its widest.
    QString measuredCellText(const Column &column, int row) const {
        if (column.source == ValueSource::System && column.system == SystemValue::RowNumber) {
            // A running number is measured at the row count, its largest value; 1200 rows measure
            // "1200" plus the suffix.
            const QString value = formatValue(mRowCount, column.format);
            return value.isEmpty() ? value : value + column.suffix;
        }
        return cellText(column, row);
    }

    double textWidth(const QString &text, const FontSpec &font) const {
        if (text.isEmpty())
            return 0;
        // Measured on the target device, then turned into mm with the horizontal DPI; the widest
        // line counts.
        const QFontMetricsF metrics(font.toFont(), &mDevice);
        double widest = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest / mPxPerMmX;
    }

    double widestWord(const QString &text, const FontSpec &font) const {
        double widest = 0;
        // Words are separated by any run of whitespace; text with no word gives 0.
        for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            widest = std::max(widest, textWidth(word, font));
        return widest;
    }

    // --- measuring ---------------------------------------------------------------------------------------

    double lineHeight(const FontSpec &font) const {
        const QFontMetricsF metrics(font.toFont(), &mDevice);
        // The font's full line height in mm, by the vertical DPI.
        return metrics.height() / mPxPerMm;
    }

    double textHeight(const QString &text, const FontSpec &font, double widthMm, bool wrap,
                      int wrapFlag = Qt::TextWordWrap) const {
        if (!wrap)
            return lineHeight(font) * std::max<qsizetype>(1, text.count(QLatin1Char('\n')) + 1);
        const QFontMetricsF metrics(font.toFont(), &mDevice);
        // Wraps at the box width (at least 1 px) in an unbounded height. The result is never less
        // than one line.
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, std::max(1.0, widthMm * mPxPerMmX), 1e7),
                                                   wrapFlag | Qt::AlignLeft | Qt::AlignTop, text);
        return std::max(bounds.height() / mPxPerMm, lineHeight(font));
    }

    double elementWidth(const Element &element) const {
        // A full-width element reaches from its x to the right margin.
        if (element.spanWidth)
            return std::max(0.0, mArea.right() - (mArea.left() + element.geometry.x()));
        // A rule drawn under the whole table as declared (the total lines) follows the table as printed,
        // widened to its values or shrunk to the page.
        if (element.kind == ElementKind::Line && element.geometry.height() == 0 && r.tableWidth() > 0 &&
            std::abs(element.geometry.x() - r.tableLeft) < 0.01 &&
            std::abs(element.geometry.width() - r.tableWidth()) < 0.01)
            return printedTableWidth();
        // Otherwise the declared width, which for a vertical rule is 0.
        return element.geometry.width();
    }

    double printedTableWidth() const {
        double width = 0;
        for (const Column &column : r.columns)
            if (column.visible)
                width += this->width(column);
        return width;
    }

    bool hasGroupRow() const {
        for (const Column &column : r.columns) {
            if (column.visible && !column.group.isEmpty())
                return true;
        }
        return false;
    }

    // The height of the row of group captions over the titles: the tallest caption, wrapped over the width
    // of its columns.
    double groupRowHeight(const FontSpec &font) const {
        // At least one line high, with padding above and below.
        const double pad = r.cellPadding;
        double height = lineHeight(font);
        for (int i = 0; i < r.columns.size();) {
            const Column &column = r.columns.at(i);
            if (!column.visible || column.group.isEmpty()) {
                ++i;
                continue;
            }
            const QVector<int> run = groupRun(i);
            double span = 0;
            for (int j : run)
                span += mWidth.value(j);
            // Each caption wraps inside its run's width less the padding.
            height = std::max(height, textHeight(column.group, font, span - 2 * pad, true));
            i = run.last() + 1;
        }
        return height + 2 * pad;
    }

    double columnRowHeight(const Band &band, int row) const {
        const double pad = r.cellPadding;
        const FontSpec font = tableFont(band);
        // One line plus padding is the floor for cells and totals.
        double height = lineHeight(font) + 2 * pad;
        switch (band.columnRow) {
        case ColumnRow::None:
            return 0;
        case ColumnRow::Titles: {
            double titles = 0;
            for (const Column &column : r.columns) {
                if (column.visible)
                    titles = std::max(titles, textHeight(column.title, font, width(column) - 2 * pad, true));
            }
            // The tallest wrapped title sets the height, and the caption row is added on top.
            height = titles + 2 * pad;
            if (hasGroupRow())
                height += groupRowHeight(font);
            return height;
        }
        case ColumnRow::Cells:
            for (const Column &column : r.columns) {
                // Only wrapping columns can make a body row taller; single-line cells always stay
                // one line.
                if (column.visible && column.wordWrap)
                    height = std::max(
                        height, textHeight(cellText(column, row), font, width(column) - 2 * pad, true) + 2 * pad);
            }
            return height;
        case ColumnRow::Totals:
            return height;
        }
        return height;
    }

    // A run of one sign ("=====") drawn as a line across its box, as wide as the box whatever the type.
    static bool isDrawnLine(const QString &text) {
        // Needs at least three characters, all the same sign: "---" and "===" match, "ab" and
        // "-=-" do not.
        if (text.size() < 3 || text.at(0).isLetterOrNumber() || text.at(0).isSpace())
            return false;
        return std::all_of(text.cbegin(), text.cend(), [&](QChar c) { return c == text.at(0); });
    }

    // How a text element breaks its text: at words when it wraps or when the text is wider than its box,
    // anywhere when even a single word is wider than the box; 0 when it prints on its lines as they are.
    // A text is never cut at the edge of its box (the band grows for the extra lines instead), except a
    // drawn line, which ends at the box's edge.
    int wrapFlag(const Element &element, const QString &text, const FontSpec &font) const {
        const double width = elementWidth(element);
        // A drawn line keeps flag 0 and so is cut at its box's edge instead of wrapping.
        if (!element.wordWrap && isDrawnLine(text))
            return 0;
        const bool fits = width <= 0 || textWidth(text, font) <= width + 0.001;
        if (!element.wordWrap && fits)
            return 0;
        if (width > 0 && widestWord(text, font) > width + 0.001)
            return Qt::TextWrapAnywhere;
        return Qt::TextWordWrap;
    }

    double bandHeight(const Band &band, int row) const {
        // The declared height is a floor; the band only ever grows.
        double height = band.height;
        if (band.columnRow != ColumnRow::None)
            height = std::max(height, band.columnRowTop + columnRowHeight(band, row));
        for (const Element &element : band.elements) {
            if (!element.visible || element.kind != ElementKind::Text)
                continue;
            const FontSpec font = element.font.value_or(band.font);
            const QString text = elementText(element, band, row);
            const int wrap = wrapFlag(element, text, font);
            // Text that fits on its own lines keeps its declared box and does not grow the band.
            if (!wrap)
                continue;
            const double needed = textHeight(text, font, elementWidth(element), true, wrap);
            // An element at y 5 mm with a 4 mm box whose text needs 9 mm makes the band at least
            // 14 mm.
            height = std::max(height, element.geometry.y() + std::max(needed, element.geometry.height()));
        }
        return height;
    }

    // --- placing -----------------------------------------------------------------------------------------

    PlacedItem &add(PlacedItem item, const Band &band) {
        // Every item records the band it came from, which texts(band) filters on.
        item.band = band.name;
        PlacedPage &page = mOut.pages.last();
        page.items.append(std::move(item));
        // The returned reference is valid only until the next item is appended.
        return page.items.last();
    }

    void addText(const Band &band, const QRectF &rect, const QString &text, const FontSpec &font, int flags) {
        PlacedItem item;
        item.kind = PlacedItem::Kind::Text;
        item.rect = rect;
        item.text = text;
        item.font = font;
        item.flags = flags;
        add(std::move(item), band);
    }

    void addRect(const Band &band, const QRectF &rect, double lineWidth) {
        PlacedItem item;
        item.kind = PlacedItem::Kind::Rect;
        item.rect = rect;
        item.lineWidth = lineWidth;
        add(std::move(item), band);
    }

    // Places `band` at the current position for `row` and moves down by its height.
    void place(const Band &band, int row, bool body = true) {
        // Measured before placing, so vertical rules can stretch to the grown height.
        const double height = bandHeight(band, row);
        const double top = mY;
        if (band.columnRow != ColumnRow::None)
            placeColumnRow(band, row, top + band.columnRowTop);
        for (const Element &element : band.elements) {
            if (element.visible)
                placeElement(band, element, row, top, height);
        }
        mY += height;
        // Only body bands mark the page as holding content for ensureRoom.
        if (body)
            mBodyPlaced = true;
    }

    void placeElement(const Band &band, const Element &element, int row, double top, double bandHeight) {
        const QRectF &g = element.geometry;
        const double x = mArea.left() + g.x();
        const double width = elementWidth(element);
        const FontSpec font = element.font.value_or(band.font);
        switch (element.kind) {
        case ElementKind::Line: {
            PlacedItem item;
            item.kind = PlacedItem::Kind::Line;
            item.lineWidth = element.lineWidth;
            double height = g.height();
            // A vertical rule as tall as the band grows with it.
            if (width == 0 && g.y() + height >= band.height - 0.001)
                height = bandHeight - g.y();
            item.rect = QRectF(x, top + g.y(), width, height);
            add(std::move(item), band);
            return;
        }
        case ElementKind::Image: {
            PlacedItem item;
            item.kind = PlacedItem::Kind::Image;
            item.rect = QRectF(x, top + g.y(), width, g.height());
            // For an image the text carries the file path, which is loaded only when painting.
            item.text = element.text;
            add(std::move(item), band);
            return;
        }
        case ElementKind::Barcode: {
            const QString value = elementText(element, band, row);
            // A barcode with no value places nothing.
            if (value.isEmpty())
                return;
            PlacedItem item;
            item.kind = PlacedItem::Kind::Barcode;
            item.rect = QRectF(x, top + g.y(), width, g.height());
            item.text = value;
            item.font = font;
            // Flag 1 asks paintPage to print the value under the bars.
            item.flags = element.showText ? 1 : 0;
            add(std::move(item), band);
            return;
        }
        case ElementKind::Text:
            break;
        }

        QString text = elementText(element, band, row);
        if (element.source == ValueSource::Field && element.suppressRepeats) {
            const QString key = band.name + QLatin1Char('/') + element.name + QLatin1Char('/') + element.text;
            // The unsuppressed text is stored, so a run of equal values prints only once per page:
            // "A", "A", "A", "B" prints "A", blank, blank, "B".
            const bool repeated = mLastValues.contains(key) && mLastValues.value(key) == text;
            mLastValues.insert(key, text);
            if (repeated)
                text.clear();
        }
        double height = g.height();
        const int wrap = wrapFlag(element, text, font);
        if (wrap)
            height = std::max(height, textHeight(text, font, width, true, wrap));
        const QRectF rect(x, top + g.y(), width, height);
        // The frame is drawn even when the text is empty or suppressed.
        if (element.frame)
            addRect(band, rect, element.lineWidth);
        if (text.isEmpty())
            return;
        int flags = int(element.alignment) | wrap;
        addText(band, rect, text, font, flags);
        if (element.source == ValueSource::System && element.system == SystemValue::PageCount)
            mPageCountSlots.append({int(mOut.pages.size() - 1), int(mOut.pages.last().items.size() - 1),
                                    element.prefix, element.suffix});
    }

    void placeColumnRow(const Band &band, int row, double top) {
        const double pad = r.cellPadding;
        const double height = columnRowHeight(band, row);
        const FontSpec font = tableFont(band);
        double x = mArea.left() + r.tableLeft;

        if (band.columnRow == ColumnRow::Titles) {
            const bool groups = hasGroupRow();
            // All grouped columns share one caption-row height, so their titles line up.
            const double groupHeight = groups ? groupRowHeight(font) : 0;
            for (int i = 0; i < r.columns.size(); ++i) {
                const Column &column = r.columns.at(i);
                if (!column.visible)
                    continue;
                if (!column.group.isEmpty()) {
                    // The group caption spans this column and the visible neighbours of the same group.
                    const bool first = [&] {
                        for (int j = i - 1; j >= 0; --j) {
                            if (r.columns.at(j).visible)
                                return r.columns.at(j).group != column.group;
                        }
                        return true;
                    }();
                    if (first) {
                        double span = 0;
                        for (int j : groupRun(i))
                            span += mWidth.value(j);
                        const QRectF groupRect(x, top, span, groupHeight);
                        if (band.columnBorders)
                            addRect(band, groupRect, 0.2);
                        addText(band, groupRect.adjusted(pad, pad, -pad, -pad), column.group, font,
                                Qt::AlignCenter | Qt::TextWordWrap);
                    }
                }
                // A grouped column's title starts below the caption row; an ungrouped title uses
                // the whole height of the row.
                const double titleTop = column.group.isEmpty() ? top : top + groupHeight;
                const QRectF cell(x, titleTop, width(column), top + height - titleTop);
                if (band.columnBorders)
                    addRect(band, cell, 0.2);
                if (!column.title.isEmpty()) {
                    addText(band, cell.adjusted(pad, pad, -pad, -pad), column.title, font,
                            Qt::AlignCenter | Qt::TextWordWrap);
                }
                x += width(column);
            }
            return;
        }

        for (const Column &column : r.columns) {
            if (!column.visible)
                continue;
            const QRectF cell(x, top, width(column), height);
            x += width(column);
            if (band.columnBorders)
                addRect(band, cell, 0.2);
            QString text;
            int flags = int(column.alignment);
            if (band.columnRow == ColumnRow::Cells) {
                text = cellText(column, row);
                if (column.suppressRepeats) {
                    // Keyed by column name; the key is cleared per page like the element keys.
                    const QString key = QStringLiteral("column/") + column.name;
                    const bool repeated = mLastValues.contains(key) && mLastValues.value(key) == text;
                    mLastValues.insert(key, text);
                    if (repeated)
                        text.clear();
                }
                flags |= column.wordWrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
            } else {
                text = totalText(column, band);
                // A group's total may still be wider than its column.
                flags = int((column.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop) | Qt::TextDontClip |
                        Qt::TextSingleLine;
            }
            if (!text.isEmpty())
                addText(band, cell.adjusted(pad, pad, -pad, -pad), text, font, flags);
        }
    }

    const Report &r;
    const ReportData &d;
    QPaintDevice &mDevice;
    const double mPxPerMm;
    const double mPxPerMmX;
    const QRectF mArea;
    const int mRowCount;

    LaidOutReport mOut;
    QVector<PageCountSlot> mPageCountSlots;
    // The top of the next band on the current page, in mm.
    double mY = 0;
    double mFooterHeight = 0;
    // 1-based number of the current page; 0 before the first page.
    int mPage = 0;
    bool mBodyPlaced = false;
    int mRowNumber = 0;
    int mPageFirstRow = 0;
    // -1 until the first row is placed.
    int mLastPlacedRow = -1;
    int mGroupStart = 0;
    int mGroupEnd = -1;
    // The last text printed per suppress-repeats key on the current page.
    QHash<QString, QString> mLastValues;
    QVector<double> mWidth; // each column's printed width (fitColumns), 0 for hidden ones
    double mTableScale = 1; // how much smaller the column rows print when the table had to shrink
};

} // namespace

LaidOutReport layOut(const Report &report, const ReportData &data, QPaintDevice &device) {
    // Each Engine lays out one report once.
    return Engine(report, data, device).run();
}

void paintPage(QPainter &painter, const LaidOutReport &laidOut, int pageIndex) {
    // An out-of-range page index paints nothing.
    if (pageIndex < 0 || pageIndex >= laidOut.pages.size())
        return;
    QPaintDevice *device = painter.device();
    const double sx = device->logicalDpiX() / MmPerInch;
    const double sy = device->logicalDpiY() / MmPerInch;
    // Converts mm to this painter's device pixels, so a layout measured on one device can be
    // painted on another.
    auto toDevice = [&](const QRectF &mm) {
        return QRectF(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy);
    };

    painter.save();
    for (const PlacedItem &item : laidOut.pages.at(pageIndex).items) {
        const QRectF rect = toDevice(item.rect);
        switch (item.kind) {
        case PlacedItem::Kind::Text:
            painter.setFont(item.font.toFont());
            painter.setPen(Qt::black);
            painter.drawText(rect, item.flags, item.text);
            break;
        case PlacedItem::Kind::Line:
            // Pens are at least 1 px wide, so thin rules stay visible on low-resolution devices.
            painter.setPen(QPen(Qt::black, std::max(1.0, item.lineWidth * sx)));
            // A line runs from corner to corner: horizontal when its height is 0, vertical when
            // its width is 0.
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case PlacedItem::Kind::Rect:
            painter.setPen(QPen(Qt::black, std::max(1.0, item.lineWidth * sx)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
            break;
        case PlacedItem::Kind::Barcode:
            drawBarcode(painter, rect, item.text, item.flags != 0, item.font.toFont());
            break;
        case PlacedItem::Kind::Image: {
            // The file is loaded on every paint. A file that cannot be read leaves nothing, and a
            // loaded image is scaled into its box keeping its aspect, anchored at the top-left.
            const QImage image(item.text);
            if (!image.isNull()) {
                const QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(rect.topLeft(), size), image);
            }
            break;
        }
        }
    }
    // Pen, brush and font changes do not leak to the caller.
    painter.restore();
}

void applyPageSetup(const PageSetup &page, QPagedPaintDevice &device) {
    QPageSize size;
    // Only exactly 210 × 297 mm is mapped to the standard A4 size.
    if (page.widthMm == 210 && page.heightMm == 297)
        size = QPageSize(QPageSize::A4);
    else
        // A named custom size: the department's "A5" is 210 x 140 mm, not the standard 148 x 210 mm sheet.
        size =
            QPageSize(QSizeF(page.widthMm, page.heightMm), QPageSize::Millimeter,
                      QStringLiteral("%1 (%2 x %3 mm)").arg(page.paper).arg(page.widthMm).arg(page.heightMm),
                      QPageSize::ExactMatch);
    const QPageLayout layout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    device.setPageLayout(layout);
}

int render(const Report &report, const ReportData &data, QPagedPaintDevice &device) {
    // Laid out on the same device it paints on, so the measured text widths match the printed
    // ones.
    const LaidOutReport laidOut = layOut(report, data, device);
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError("the report cannot be drawn on its device");
    for (int page = 0; page < laidOut.pageCount(); ++page) {
        // The first page needs no newPage; each later one does.
        if (page > 0 && !device.newPage())
            throw ReportError("the device refused a new page");
        paintPage(painter, laidOut, page);
    }
    painter.end();
    // The count of pages actually painted.
    return laidOut.pageCount();
}

int writePdf(const Report &report, const ReportData &data, const QString &path) {
    QPdfWriter writer(path);
    // At 1200 dpi one mm is 1200 / 25.4 ≈ 47.2 px, which keeps text measurement fine-grained.
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("ZOROVERE"));
    writer.setTitle(data.reportName.isEmpty() ? report.name : data.reportName);
    // Applied before render, so the painter starts on pages of the report's size.
    applyPageSetup(report.page, writer);
    try {
        return render(report, data, writer);
    } catch (const ReportError &) {
        // Only ReportError is rewrapped with the file path; any other exception passes through
        // unchanged.
        throw ReportError(QStringLiteral("cannot write the PDF file %1").arg(path).toStdString());
    }
}

} // namespace report
