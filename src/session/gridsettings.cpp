/*
 * Applies and stores per-grid display settings (font, font colour, row height) and column layouts
 * (order, width, visibility, title) through an IniFile. The helpers in the anonymous namespace
 * hide the difference between the application's DataGrid, which keeps its own font and row height
 * and wraps an inner table, and a plain widget, whose settings live on the widget itself. Settings
 * are read and written under fixed key names. Layouts are written as entries numbered from 1 in
 * visual column order and read back by matching each stored column key against the model's current
 * columns.
 */
#include "gridsettings.h"

#include "core/datasetmodel.h"
#include "core/inifile.h"

#include "widgets/datagrid.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>

namespace {

// Dynamic property that remembers the percent on non-DataGrid widgets, so gridRowHeightPercent can
// read it back.
const char *const kPercentProperty = "gridRowHeightPercent";

// The table whose rows get the height: the grid itself, or the table inside the data grid.
QTableView *tableOf(const QWidget *grid) {
    if (auto *dataGrid = qobject_cast<const DataGrid *>(grid))
        return dataGrid->view();
    if (auto *table = qobject_cast<const QTableView *>(grid))
        return const_cast<QTableView *>(table);
    // Other widgets are searched for a child table; a null grid gives nullptr.
    return grid ? grid->findChild<QTableView *>() : nullptr;
}

void applyRowHeight(QWidget *grid, int percent) {
    QTableView *table = tableOf(grid);
    if (!table)
        return;
    // The normal row is the font height plus 4 pixels. With a font height of 13, normal is 17, and
    // 150 % gives 17 * 150 / 100 = 25 by integer division.
    const int normal = QFontMetrics(table->font()).height() + 4;
    // Lowers the header's own minimum so it cannot raise the computed height.
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setDefaultSectionSize(normal * percent / 100);
}

// The name by which a layout knows a column: its field when the model shows a dataset, else its number.
QString columnKey(const QAbstractItemModel *model, int column) {
    // Field names are lower-cased, and restoreGridLayout lower-cases the stored key too, so the
    // match ignores case. A column past the end of the field list falls back to its number.
    if (auto *datasetModel = qobject_cast<const DatasetModel *>(model)) {
        const QStringList fields = datasetModel->columns();
        if (column < fields.size())
            return fields.at(column).toLower();
    }
    return QString::number(column);
}

QString columnTitle(const QWidget *grid, const QAbstractItemModel *model, int column) {
    if (auto *dataGrid = qobject_cast<const DataGrid *>(grid))
        return dataGrid->titleOfColumn(column);
    return model->headerData(column, Qt::Horizontal).toString();
}

QFont fontOf(const QWidget *grid) {
    if (auto *dataGrid = qobject_cast<const DataGrid *>(grid))
        return dataGrid->gridFont();
    return grid->font();
}

void setFontOf(QWidget *grid, const QFont &font) {
    if (auto *dataGrid = qobject_cast<DataGrid *>(grid))
        dataGrid->setGridFont(font);
    else
        grid->setFont(font);
}

} // namespace

void setGridRowHeightPercent(QWidget *grid, int percent) {
    if (!grid)
        return;
    // Out-of-range values are clamped rather than refused: 50 becomes 100 and 500 becomes 400.
    percent = qBound(100, percent, 400);
    // A DataGrid keeps the percent itself and applies it, so neither the property nor
    // applyRowHeight is used for it.
    if (auto *dataGrid = qobject_cast<DataGrid *>(grid)) {
        dataGrid->setRowHeightPercent(percent);
        return;
    }
    grid->setProperty(kPercentProperty, percent);
    applyRowHeight(grid, percent);
}

int gridRowHeightPercent(const QWidget *grid) {
    if (auto *dataGrid = qobject_cast<const DataGrid *>(grid))
        return dataGrid->rowHeightPercent();
    const QVariant stored = grid ? grid->property(kPercentProperty) : QVariant();
    // A widget that was never given a percent reports the stored default, 100.
    return stored.isValid() ? stored.toInt() : kGridLine;
}

void setGridFontColor(QWidget *grid, const QColor &color) {
    // For a DataGrid the colour goes on its inner table, the widget that draws the cells. Both
    // Text and WindowText are set so the cell text and other text drawn by the widget share the
    // colour.
    QWidget *target = qobject_cast<DataGrid *>(grid) ? tableOf(grid) : grid;
    if (!target)
        return;
    QPalette palette = target->palette();
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::WindowText, color);
    target->setPalette(palette);
}

QColor gridFontColor(const QWidget *grid) {
    const QWidget *target = qobject_cast<const DataGrid *>(grid) ? tableOf(grid) : grid;
    return target ? target->palette().color(QPalette::Text) : QColor(Qt::black);
}

void readGridSettings(const IniFile &ini, const QString &section, QWidget *grid) {
    if (!grid)
        return;
    QFont font = fontOf(grid);
    int size = ini.readInteger(section, QStringLiteral("FontSize"), kGridFontSize);
    // A zero or negative stored size falls back to 8 instead of producing an unusable font.
    if (size <= 0)
        size = kGridFontSize;
    font.setPointSize(size);
    font.setFamily(ini.readString(section, QStringLiteral("FontName"), QString::fromLatin1(kGridFontName)));
    font.setBold(ini.readBool(section, QStringLiteral("FontBold"), false));
    font.setItalic(ini.readBool(section, QStringLiteral("FontItalic"), false));
    font.setStrikeOut(ini.readBool(section, QStringLiteral("FontStrikeOut"), false));
    font.setUnderline(ini.readBool(section, QStringLiteral("FontUnderLine"), false));
    setFontOf(grid, font);
    setGridFontColor(grid, ini.readColor(section, QStringLiteral("FontColor"), QColor(Qt::black)));
    // Goes through setGridRowHeightPercent, so a stored value outside 100–400 is clamped on read.
    setGridRowHeightPercent(grid, ini.readInteger(section, QStringLiteral("GridLine"), kGridLine));
}

void writeGridSettings(IniFile &ini, const QString &section, const QWidget *grid) {
    if (!grid)
        return;
    const QFont font = fontOf(grid);
    ini.writeInteger(section, QStringLiteral("FontSize"), font.pointSize());
    ini.writeColor(section, QStringLiteral("FontColor"), gridFontColor(grid));
    ini.writeString(section, QStringLiteral("FontName"), font.family());
    ini.writeBool(section, QStringLiteral("FontBold"), font.bold());
    ini.writeBool(section, QStringLiteral("FontItalic"), font.italic());
    ini.writeBool(section, QStringLiteral("FontStrikeOut"), font.strikeOut());
    ini.writeBool(section, QStringLiteral("FontUnderLine"), font.underline());
    ini.writeInteger(section, QStringLiteral("GridLine"), gridRowHeightPercent(grid));
}

void storeGridLayout(IniFile &ini, const QString &section, const QWidget *grid) {
    const QTableView *table = tableOf(grid);
    const QAbstractItemModel *model = table ? table->model() : nullptr;
    if (!model)
        return;
    const QHeaderView *header = table->horizontalHeader();
    const int count = model->columnCount();
    // The section is erased first, so entries from an earlier layout with more columns do not
    // linger past the new Count.
    ini.eraseSection(section);
    ini.writeInteger(section, QStringLiteral("Count"), count);
    // Walks visual positions and records the logical column at each one. If the user dragged
    // logical column 3 to the front, Column1 holds column 3's key and its width, visibility and
    // title.
    for (int visual = 0; visual < count; ++visual) {
        const int logical = header->logicalIndex(visual);
        const QString n = QString::number(visual + 1);
        ini.writeString(section, QStringLiteral("Column") + n, columnKey(model, logical));
        ini.writeInteger(section, QStringLiteral("Width") + n, header->sectionSize(logical));
        ini.writeBool(section, QStringLiteral("Visible") + n, !header->isSectionHidden(logical));
        // Titles are stored simplified, matching the comparison made on restore.
        ini.writeString(section, QStringLiteral("Title") + n, columnTitle(grid, model, logical).simplified());
    }
}

void restoreGridLayout(const IniFile &ini, const QString &section, QWidget *grid) {
    QTableView *table = tableOf(grid);
    QAbstractItemModel *model = table ? table->model() : nullptr;
    if (!model || !ini.hasSection(section))
        return;
    struct Stored {
        int logical;
        int width;
        bool visible;
        QString title;
    };
    const int columns = model->columnCount();
    // A missing Count gives 0, so nothing is restored.
    const int count = ini.readInteger(section, QStringLiteral("Count"), 0);
    QVector<Stored> stored;
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        const QString key = ini.readString(section, QStringLiteral("Column") + n).toLower();
        // A stored key with no matching column is dropped. The first matching column wins.
        for (int c = 0; c < columns; ++c) {
            if (columnKey(model, c) == key) {
                // A missing width reads as 0 and later leaves the width alone. A missing Visible
                // flag counts as shown.
                stored.append({c, ini.readInteger(section, QStringLiteral("Width") + n, 0),
                               ini.readBool(section, QStringLiteral("Visible") + n, true),
                               ini.readString(section, QStringLiteral("Title") + n)});
                break;
            }
        }
    }

    // Titles first: the data grid lays its columns out again when they change.
    if (auto *dataGrid = qobject_cast<DataGrid *>(grid)) {
        QVector<GridColumn> gridColumns = dataGrid->columns();
        bool changed = false;
        for (const Stored &s : stored) {
            // Only non-empty titles that differ are applied. setColumns runs at most once, and
            // only when something changed.
            if (s.logical < gridColumns.size() && !s.title.isEmpty() &&
                gridColumns[s.logical].title != s.title) {
                gridColumns[s.logical].title = s.title;
                changed = true;
            }
        }
        if (changed)
            dataGrid->setColumns(gridColumns);
    } else {
        for (const Stored &s : stored) {
            // The comparison uses the simplified current title, so a title that differs only in
            // whitespace is not written back.
            if (!s.title.isEmpty() && s.title != columnTitle(grid, model, s.logical).simplified())
                model->setHeaderData(s.logical, Qt::Horizontal, s.title);
        }
    }

    QHeaderView *header = table->horizontalHeader();
    // Each known column is moved to the next position from 0 in stored order. Columns the layout
    // does not know are pushed after them. For example, if the stored order is b, a and the model
    // has a, b, c, the result is b, a, c.
    int place = 0;
    for (const Stored &s : stored) {
        header->moveSection(header->visualIndex(s.logical), place++);
        if (s.width > 0)
            header->resizeSection(s.logical, s.width);
        header->setSectionHidden(s.logical, !s.visible);
    }
}
