#pragma once

#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class Dataset;
class DatasetModel;
class Field;
class QLineEdit;

// One column of a data grid: the field it shows, its width in characters, its title, whether the user may
// type in it, and an optional group title drawn over it (adjacent columns with the same group share one
// group caption, as "MESIN" over "Nomer", "Jml" and "Kps").
struct GridColumn {
    GridColumn(QString field = {}, int width = 10, QString title = {}, bool readOnly = false, QString group = {})
        : field(std::move(field)), width(width), title(std::move(title)), readOnly(readOnly), group(std::move(group))
    {
    }
    QString field;
    int width = 10;
    QString title;
    bool readOnly = false;
    QString group;
};

// The two-level column titles of a data grid: group captions in the upper half over the columns that share
// them, the column titles in the lower half; a column without group fills both halves with its title.
// Clicking a title reports the section (the group band belongs to its columns too).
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

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void paintSection(QPainter *painter, const QRect &rect, int logical) const override;

private:
    QStringList mGroups;
    QStringList mTitles;
};

// Grid cell editor handling: every cell is edited as text in a line editor, so a quantity cell can hold
// "12a" and a date cell "31/02/2024" until the dataset has judged them. A value the dataset refuses (its
// message is shown by the item model through the prompt service) leaves the editor open with the text.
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
    // Whether the last commit of an editor's text was accepted by the model.
    bool lastCommitAccepted() const { return mLastCommitAccepted; }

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
//  - typing in a lookup cell (or F2 / Alt+Down there) opens the cell's list through its opener, with the
//    typed text; the cell is not edited as text;
//  - Escape on an editor drops the typed text; Escape on the grid reports cancelRequested().
// A value refused by the dataset keeps the editor open with the user's text.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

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

    // Footer line: one text per field, drawn under its column, right-aligned.
    void setFootersVisible(bool on);
    bool footersVisible() const { return mFootersVisible; }
    void setFooter(const QString &field, const QString &text);
    QString footer(const QString &field) const;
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

    // Grid font and row height in percent of the normal height of the font (100 .. 400).
    void setGridFont(const QFont &font);
    QFont gridFont() const;
    void setRowHeightPercent(int percent);
    int rowHeightPercent() const { return mRowHeightPercent; }

    // Lookup cells. The opener gets the typed text ("" when opened with F2 / Alt+Down).
    using LookupOpener = std::function<void(const QString &typedText)>;
    void setLookup(const QString &field, LookupOpener opener);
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
    // True when a cell editor is open.
    bool isEditing() const;
    // Commits an open cell editor; false when the dataset refused its text (the editor stays open).
    bool commitEditor();

signals:
    void titleClicked(const QString &field);
    void doubleClicked();
    void endOfRows();
    void cancelRequested();
    // The grid (its table) received the keyboard focus.
    void entered();

private:
    friend class DataGridView;
    class FooterBar;
    bool cellEditable(int column) const;
    void applyColumnWidths();
    void applyRowHeight();

    DataGridView *mView = nullptr;
    Dataset *mDataset = nullptr;
    DatasetModel *mModel = nullptr;
    GroupHeaderView *mHeader = nullptr;
    DataGridDelegate *mDelegate = nullptr;
    FooterBar *mFooterBar = nullptr;
    QVector<GridColumn> mColumns;
    QHash<QString, QString> mFooters;
    QHash<QString, LookupOpener> mLookups;
    bool mFootersVisible = true;
    bool mGridReadOnly = false;
    bool mColoursEnabled = false;
    QColor mEditBackground, mEditText, mReadBackground, mReadText;
    int mRowHeightPercent = 100;
};
