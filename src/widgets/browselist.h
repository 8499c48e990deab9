#pragma once

#include "datagrid.h"
#include "exportdialogue.h"

#include <QHash>
#include <QWidget>

#include <functional>

class Dataset;
class QLabel;
class QStackedWidget;
class QTableWidget;
class QToolButton;

// A sum over the rows of a browse list, shown in the footer under the grid column `underField` (the summed
// field itself when empty) through the number picture `format`.
struct BrowseFooter {
    QString field;
    QString underField;
    QString format;
};

// The browse list of a document or master screen: a read-only dataset shown in a data grid with its banner
// line, footer sums, sorting by a click on a column title, search by example and a page navigator. The screen
// keeps its own buttons ("Oke"/"&Ok", "&Mode Cari", "&Oke", "&Export") and calls the operations below from
// them; whatever differs between screens (the period, the transaction code, the input-hours rule) comes in
// through the hooks.
//
//  - refresh(): asks canRefresh, leaves search mode, drops the search conditions, binds the parameters, opens
//    the list on its first row, and shows "Data : " + row count ("#,#") + " Records" and the footer sums.
//  - Moving in the list shows "Record ke " + row number + " dari " + row count ("#,#") + " Records".
//  - sortBy(field): "order by" + the field through the dataset's sort substitution, then refresh(); a field
//    that is not a column of the query is refused with "Maaf, tidak bisa Urut menurut kolom " + field + " !"
//    and the previous order stays.
//  - startSearch() shows one empty row in which the user types a value per column (a second call empties
//    it); runSearch() asks canSearch, turns the typed values into bound conditions (text as a prefix or with
//    the user's % and _, numbers by equality, dates by the whole day), opens the list with them, and
//    recomputes banner and sums unless recounting after a search is off (master screens).
//  - The navigator moves 10 rows back or forward, to the first or last row, and saves and restores one
//    bookmark (a row number).
//
// Database errors and refusals are shown through the prompt service; the list is then left as it was or
// closed, never half-loaded.
class BrowseList : public QWidget {
    Q_OBJECT
public:
    explicit BrowseList(QWidget *parent = nullptr);
    ~BrowseList() override;

    // The list (not owned). Its SQL carries the sort substitution `orderVariable` (e.g. ":porder"), which
    // starts empty; the dataset is made read-only.
    void setDataset(Dataset *dataset, const QString &orderVariable = QStringLiteral(":porder"));
    Dataset *dataset() const { return mDataset; }
    void setColumns(const QVector<GridColumn> &columns);
    void setFooterSums(const QVector<BrowseFooter> &footers);
    const QVector<BrowseFooter> &footerSums() const { return mFooters; }
    // Whether running a search recomputes the banner and the sums (on by default).
    void setRecountAfterSearch(bool on) { mRecountAfterSearch = on; }
    // A footer emptied when search mode starts (the screens with a "NILAI" column).
    void setSearchClearsFooter(const QString &field) { mSearchClearsFooter = field; }
    // Whether a footer takes the picture of the column it stands under (when that column has one), so that it
    // reads as the sum of the values shown above it; off by default (the footer's own picture).
    void setFootersInColumnPictures(bool on) { mFootersInColumnPictures = on; }

    DataGrid *grid() const { return mGrid; }
    QLabel *banner() const { return mBanner; }
    QTableWidget *searchRow() const { return mSearchRow; }
    // The navigator: a row of buttons "NavFirst", "NavPriorPage", "NavNextPage", "NavLast", "NavBookmark",
    // "NavGotoBookmark", under the grid unless the screen moves it into its own button bar (adding it to
    // another layout reparents it).
    QWidget *navigator() const { return mNavigator; }
    QToolButton *navigatorButton(const QString &objectName) const;

    // Refusals checked before the list is loaded (refresh and sorting); false stops without loading.
    std::function<bool()> canRefresh;
    // Refusals checked before a search runs; false keeps search mode with the typed values.
    std::function<bool()> canSearch;
    // Sets the list's bound parameters before every opening.
    std::function<void(Dataset &list)> bindParameters;
    // Runs after every move in the list, once the banner shows the row.
    std::function<void()> afterScroll;
    // Runs the list's query (`open`), e.g. as a long read with a progress box; it may throw DbError, or Abort
    // with an empty message for a load the user stopped (nothing is shown).
    std::function<void(const std::function<void()> &open)> runQuery;
    // A load that fails or is stopped leaves the rows of the last load on show (off: the list is closed).
    void setKeepsRowsOnFailure(bool on) { mKeepsRowsOnFailure = on; }

    // "Oke": loads the list. False when refused or when the database failed (the list is then closed).
    bool refresh();
    // "&Mode Cari".
    void startSearch();
    // "&Oke" in search mode; false when refused, when a value does not fit its column, or not in search mode.
    bool runSearch();
    // Leaves search mode without running it.
    void leaveSearchMode();
    bool isSearchMode() const { return mSearchMode; }
    // A click on the title of the column showing `field`.
    bool sortBy(const QString &field);
    // "" or "order by <field>".
    const QString &sortClause() const { return mSortClause; }
    // Closes the list and empties banner and footers.
    void clear();
    // Banner "Data : n Records" and the footer sums of the rows loaded.
    void updateSummary();
    // The banner for the current row.
    void QBrowseAfterScroll();
    // The sum of a footer field as last computed (0 when not loaded).
    double sum(const QString &field) const { return mSums.value(field.toLower()); }

    // Navigator.
    void moveBy(int rows);
    void first();
    void last();
    void saveBookmark();
    void restoreBookmark();
    int bookmark() const { return mBookmark; }

    // Writes the list as the grid shows it (titles, rows, footers) in `format` under `title`. Throws Abort
    // ("Tabel belum di-OPEN !") when the list is not loaded and std::runtime_error when writing fails.
    void writeList(const QString &path, ExportDialogue::FileFormat format, const QString &title) const;
    // Runs an export dialogue over this list (the request's listOpen and write are filled in here);
    // returns the path written, "" when cancelled or failed.
    QString exportList(ExportDialogue::Request request) const;

signals:
    // The list was loaded (refresh, sorting or search).
    void refreshed();
    // A row was double-clicked.
    void rowActivated();
    void searchModeChanged(bool on);

private:
    bool open(bool recount);
    void showError(const std::exception &error) const;

    Dataset *mDataset = nullptr;
    QString mOrderVariable;
    QString mSortClause;
    bool mKeepsRowsOnFailure = false;
    QVector<BrowseFooter> mFooters;
    QHash<QString, double> mSums;
    QString mSearchClearsFooter;
    bool mFootersInColumnPictures = false;
    bool mRecountAfterSearch = true;
    bool mSearchMode = false;
    int mBookmark = -1;

    QLabel *mBanner = nullptr;
    QStackedWidget *mStack = nullptr;
    DataGrid *mGrid = nullptr;
    QTableWidget *mSearchRow = nullptr;
    QWidget *mNavigator = nullptr;
};
