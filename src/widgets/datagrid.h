#pragma once

#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVariant>

#include <functional>

class Dataset;
class DatasetModel;
class Field;
class QLineEdit;

// One column of a data grid: the field it shows, its width in characters, its title, whether the user may
// type in it, an optional group title drawn over it (adjacent columns with the same group share one group
// caption, as "MESIN" over "Nomer", "Jml" and "Kps"), and how its cells are shown and edited:
//  - Text: the value through the field's display format, edited as text;
//  - CheckBox: a yes/no mark stored as "1" (ticked) and "0" (not ticked); a click on the box or the space
//    bar ticks and unticks it, and nothing else can be typed or stored through the grid.
// The width is the least the column gets: a number or date column is widened to show its widest value and
// its footer whole (see DataGrid).
struct GridColumn {
    enum class Kind { Text, CheckBox };
    GridColumn(QString field = {}, int width = 10, QString title = {}, bool readOnly = false,
               QString group = {}, Kind kind = Kind::Text)
        : field(std::move(field)), width(width), title(std::move(title)), readOnly(readOnly),
          group(std::move(group)), kind(kind)
    {
    }
    static GridColumn checkBox(QString field, int width, QString title, bool readOnly = false,
                               QString group = {})
    {
        return GridColumn(std::move(field), width, std::move(title), readOnly, std::move(group),
                          Kind::CheckBox);
    }
    QString field;
    int width = 10;
    QString title;
    bool readOnly = false;
    QString group;
    Kind kind = Kind::Text;
};

// The two-level column titles of a data grid: group captions in the upper half over the columns that share
// them, the column titles in the lower half; a column without group fills both halves with its title.
// A group's band is one cell from the left edge of its first column to the right edge of its last, with the
// caption centred in it. Clicking a title reports the section (the group band belongs to its columns too).
class GroupHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit GroupHeaderView(QWidget *parent = nullptr);
    // Group caption per logical section; empty for columns without group.
    void setGroups(const QStringList &groups);
    void setTitles(const QStringList &titles);
    const QStringList &groups() const { return mGroups; }
    bool hasGroups() const;
    // The band of the group `logical` belongs to, in viewport coordinates: from the left edge of the first
    // to the right edge of the last adjacent shown section with the same group. Empty without a group.
    QRect groupRect(int logical) const;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void paintSection(QPainter *painter, const QRect &rect, int logical) const override;

private:
    QStringList mGroups;
    QStringList mTitles;
};

// Grid cell editor handling: every text cell is edited as text in a line editor, so a quantity cell can hold
// "12a" and a date cell "31/02/2024" until the dataset has judged them. A value the dataset refuses (its
// message is shown by the item model through the prompt service) leaves the editor open with the text.
// Check-box cells have no editor: they are drawn as a box and a click on the box ticks or unticks it.
class DataGrid;
class DataGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    DataGridDelegate(DataGrid *grid);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    // Whether the last commit of an editor's text was accepted by the model.
    bool lastCommitAccepted() const { return mLastCommitAccepted; }
    // Where the box of a check-box cell is drawn within `cellRect`.
    QRect checkBoxRect(const QRect &cellRect) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    DataGrid *mGrid;
    mutable bool mLastCommitAccepted = true;
};

class DataGridView;

// A data-aware grid over a dataset (through DatasetModel): declared columns with two-level titles, a footer
// line under the rows, title clicks, per-cell colours, a row height in percent of the normal height, and
// keyboard-first entry:
//  - Enter and Tab move to the next editable cell (Shift+Tab back); past the last editable cell of a row
//    they go to the first editable cell of the next row, and past the last row they report endOfRows()
//    (a document screen stores the line and starts the next one);
//  - a lookup cell's list opens through its opener when the user enters the empty cell with Enter, Tab,
//    Shift+Tab or a click, when the cell is double-clicked, when F2 or Alt+Down is pressed on it, and when
//    the user types there (with the typed text); the cell is not edited as text. A cell that already holds
//    a value (a default, the previous line's choice) is passed by Enter and Tab without its list; F2, a
//    click or typing still open it. The program's own moves of the current cell (a new line, a reload,
//    setCurrentCell) open no list, unless the program says so with enterCurrentCell();
//  - the space bar ticks and unticks a check-box cell;
//  - Escape on an editor drops the typed text; Escape on the grid reports cancelRequested().
// A value refused by the dataset keeps the editor open with the user's text.
//
// Widths: a column is as wide as its declared characters, and a number or date column at least as wide as
// the widest value its rows show through the field's display format (or the field's scale) and as its
// footer, so no digit is cut off or hidden behind "..."; the user cannot narrow such a column below that.
// The footers are drawn in the grid's font. Each field without a display label takes its column's title
// (or group) as label, so the dataset's messages name the column as the user sees it ("Isian Pcs ...").
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // Room in pixels left and right of a cell's or footer's text.
    static constexpr int kTextMargin = 4;

    QTableView *view() const;

    // Shows `dataset` (not owned; nullptr detaches). The grid makes its own item model.
    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return mDataset; }
    DatasetModel *datasetModel() const { return mModel; }

    // The columns in order. Read-only columns refuse typing; every column refuses typing while the dataset is
    // read-only or the grid is set read-only.
    void setColumns(const QVector<GridColumn> &columns);
    const QVector<GridColumn> &columns() const { return mColumns; }
    int columnOfField(const QString &field) const; // -1 when not shown (case-insensitive)
    QString fieldOfColumn(int column) const;
    bool isColumnReadOnly(int column) const;
    void setColumnReadOnly(const QString &field, bool readOnly);
    void setGridReadOnly(bool on);
    bool isGridReadOnly() const { return mGridReadOnly; }
    // The text a cell shows (display format applied).
    QString cellText(int row, int column) const;
    QString titleOfColumn(int column) const;
    bool isCheckBoxColumn(int column) const;
    // Ticks or unticks a check-box cell as a click on it does; false when the cell cannot be changed (not a
    // check-box cell, read-only, or refused by the dataset).
    bool toggleCheckBox(int row, int column);
    // The least width in pixels that column `column` needs to show its title, its share of a group title,
    // its values and its footer whole.
    int requiredColumnWidth(int column) const;

    // Footer line: one text per field, drawn under its column, right-aligned.
    void setFootersVisible(bool on);
    bool footersVisible() const { return mFootersVisible; }
    // `value` is the figure behind a footer that totals the column (its exact sum, before the footer's
    // picture rounds it); an export writes that figure, so the exported total is the sum of the exported rows.
    void setFooter(const QString &field, const QString &text, const QVariant &value = {});
    QString footer(const QString &field) const;
    // The figure given with the footer; a null QVariant for a footer that is only text.
    QVariant footerValue(const QString &field) const;
    void clearFooters();

    // Cell colours: when on, every cell that is not highlighted is painted with the read-only pair when its
    // column is read-only and the editable pair otherwise. Off: the style's colours.
    void setCellColours(const QColor &editBackground, const QColor &editText, const QColor &readBackground,
                        const QColor &readText);
    void setCellColoursEnabled(bool on);
    bool cellColoursEnabled() const { return mColoursEnabled; }
    // The colours a cell gets (background, text); invalid colours when the style's are used or when the
    // cell is highlighted.
    QPair<QColor, QColor> cellColours(int row, int column) const;
    // A rule that decides the colours (background, text) of single cells before the pairs above; invalid
    // colours leave the cell to the pairs (or the style). Highlighted cells keep their highlight.
    using CellColourRule = std::function<QPair<QColor, QColor>(int row, int column)>;
    void setCellColourRule(CellColourRule rule);

    // Grid font and row height in percent of the normal height of the font (100 .. 400).
    void setGridFont(const QFont &font);
    QFont gridFont() const;
    void setRowHeightPercent(int percent);
    int rowHeightPercent() const { return mRowHeightPercent; }

    // Lookup cells. The opener gets the typed text ("" when opened with F2 / Alt+Down). `opensOnEntry`, when
    // given, says whether an empty cell entered by Enter or Tab opens the list now (a column the clerk may
    // leave empty is passed); F2, a click and typing always open it.
    using LookupOpener = std::function<void(const QString &typedText)>;
    using LookupEntryRule = std::function<bool()>;
    void setLookup(const QString &field, LookupOpener opener, LookupEntryRule opensOnEntry = {});
    bool hasLookup(const QString &field) const;

    // Row selection: the whole current row is highlighted (browse lists); off, single cells.
    void setRowSelect(bool on);
    bool rowSelect() const;

    // The current cell; -1 when none.
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int column);
    // Moves the cursor to the first editable cell of the current row (or of row 0).
    void focusFirstEditableCell();
    // Moves to the next (or previous) editable cell as Enter / Tab do; false past the last row.
    bool moveToNextEditable(bool backwards = false);
    // Enters the current cell as the user's Enter does: an empty lookup cell opens its list once the move
    // has settled (the document screens' new line, started by the user, opens its item list at once).
    void enterCurrentCell();
    // True when a cell editor is open.
    bool isEditing() const;
    // Commits an open cell editor; false when the dataset refused its text (the editor stays open).
    bool commitEditor();

signals:
    void titleClicked(const QString &field);
    void doubleClicked();
    void endOfRows();
    void cancelRequested();
    // The user tried to change a cell whose column takes input, but the grid or its dataset is read-only
    // (typing, F2, Backspace or Delete, a double click, the space bar or a click on a check box): once per
    // attempt, so the screen can tell why nothing changes.
    void editRefused(int row, int column);
    // The grid (its table) received the keyboard focus.
    void entered();

private:
    friend class DataGridView;
    friend class DataGridDelegate;
    class FooterBar;
    bool cellEditable(int column) const;
    // Whether the column takes input by its declaration and field (the grid's and dataset's read-only
    // switches aside).
    bool columnTakesInput(int column) const;
    // Reports editRefused when `column` takes input but the cell cannot be edited now.
    void reportRefusedEdit(int row, int column);
    bool hasEditableCell() const;
    void applyColumnWidths();
    void applyRowHeight();
    void applyFieldLabels();
    // Widens the columns whose titles, group titles, values or footers need more room (all rows, or only
    // `row`).
    void fitColumns(int row = -1);
    int contentWidth(int column, int row) const;
    int textWidth(const QString &text) const;
    bool isFittedColumn(int column) const;
    void openLookupOnEntry(int row, int column, bool byClick = false);

    DataGridView *mView = nullptr;
    Dataset *mDataset = nullptr;
    DatasetModel *mModel = nullptr;
    GroupHeaderView *mHeader = nullptr;
    DataGridDelegate *mDelegate = nullptr;
    FooterBar *mFooterBar = nullptr;
    QVector<GridColumn> mColumns;
    QHash<QString, QString> mFooters;
    QHash<QString, QVariant> mFooterValues;
    QHash<QString, LookupOpener> mLookups;
    QHash<QString, LookupEntryRule> mLookupEntryRules;
    bool mFootersVisible = true;
    bool mGridReadOnly = false;
    bool mColoursEnabled = false;
    CellColourRule mColourRule;
    QColor mEditBackground, mEditText, mReadBackground, mReadText;
    int mRowHeightPercent = 100;
    QVector<int> mRequiredWidths; // per column, pixels; 0 where nothing is required
    bool mFitting = false;
};
