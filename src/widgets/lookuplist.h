#pragma once

#include <QFrame>
#include <QPointer>
#include <QVariant>
#include <QVector>

#include <functional>

class Dataset;
class DatasetModel;
class QLineEdit;
class QPushButton;
class QTableView;

// One column of a lookup list: field, width in characters, title.
struct LookupColumn {
    LookupColumn(QString field = {}, int width = 10, QString title = {})
        : field(std::move(field)), width(width), title(std::move(title))
    {
    }
    QString field;
    int width = 10;
    QString title;
};

// A drop-down list of rows of a read-only dataset with several columns, for choosing one value: the
// machine, colour and item lists of the document lines, the division list of a header. Number columns
// widen to show their widest value whole.
//
// open() re-queries the list (through the requery handler, which sets the dataset's parameters and opens
// it), shows it under the anchor and puts the typed text into its search line, which moves to the first
// row whose first column begins with the text, else to the first whose shown columns begin with it or hold it
// (case-insensitive). Enter or a double click chooses the
// current row and reports it through the chosen handler with the dataset on that row; Escape closes it
// without a choice. With a filter (setFilterEnabled), "&Filter" asks for a text ("Filter" / "Filter : ")
// through the prompt service and re-queries with it; the text is kept for the next opening.
class LookupList : public QFrame
{
    Q_OBJECT
public:
    // Takes `list` over: it becomes the list's child.
    explicit LookupList(Dataset *list, QWidget *parent = nullptr);
    ~LookupList() override;

    Dataset *dataset() const { return mList; }
    void setColumns(const QVector<LookupColumn> &columns);
    const QVector<LookupColumn> &columns() const { return mColumns; }

    void setFilterEnabled(bool on);
    bool filterEnabled() const;
    // "&Refresh": reads the rows again with the filter kept (rows another clerk added since the list was
    // read), back on the first row that the search line's text finds.
    void setRefreshEnabled(bool on);
    bool refreshEnabled() const;
    void refresh();
    const QString &filterText() const { return mFilter; }
    void setFilterText(const QString &text) { mFilter = text; }

    // Opens the dataset with the current filter text; the default reopens the dataset as it is set.
    std::function<void(Dataset &list, const QString &filter)> requery;
    // A row was chosen: the dataset stands on it.
    std::function<void(Dataset &list)> chosen;

    // Re-queries and shows the list under `anchorRect` (global coordinates; empty: where it is).
    // Database errors are shown through the prompt service and the list stays closed.
    bool open(const QString &typedText = {}, const QRect &anchorRect = {});
    bool isOpen() const { return isVisible(); }

    // Runs the requery without showing the list (a list that must be fresh before a check).
    void reload();
    // Moves to the first row whose first column begins with `text`, else to the first row where any shown
    // column begins with it, else where any holds it; false when none does.
    bool search(const QString &text);
    // Chooses a row (as Enter does); false for a row that does not exist.
    bool choose(int row);
    // Chooses the first row whose `field` equals `value`; false when none does.
    bool chooseWhere(const QString &field, const QVariant &value);
    // Asks for the filter text and re-queries, as "&Filter" does. The list stays open and keeps the
    // keyboard, also where the window system gives the focus to the screen's window when the box closes.
    void askFilter();
    // Runs `ask` (a filter box of the list's owner and the list's reload, as the stock list's "Filter &Item")
    // as "&Filter" runs its own: the list stays open and takes the keyboard back after the box.
    void askKeepingTheList(const std::function<void()> &ask);

    QTableView *view() const { return mView; }
    int rowCount() const;
    // The text a cell shows, by row and field.
    QString text(int row, const QString &field) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The focus goes back to where the list was opened from (the grid cell or the header field), so Tab
    // and Enter go on from there.
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runRequery();
    void fitNumberColumns();

    Dataset *mList;
    DatasetModel *mModel = nullptr;
    QVector<LookupColumn> mColumns;
    QLineEdit *mSearch = nullptr;
    QTableView *mView = nullptr;
    QPushButton *mFilterButton = nullptr;
    QPushButton *mRefreshButton = nullptr;
    QString mFilter;
    QPointer<QWidget> mReturnFocus;
    // While the Filter box is up, and for a moment after it closed: the window system hands the focus back
    // to the screen's window rather than to this frameless list, and the list takes it back instead of
    // closing (a click elsewhere still closes it).
    bool mAskingFilter = false;
    qint64 mReclaimUntil = 0;
    void reclaimFocus();
    // The cell the list was opened for, in screen coordinates (empty when opened without one).
    QRect mAnchorRect;
};
