/*
 * A read-only browse list over a Dataset: a grid and a one-row search table share a stacked
 * widget, with a banner above and navigator buttons below. setDataset attaches the rows. refresh
 * and runSearch both end in open, which reloads through the optional bindParameters and runQuery
 * hooks and then rebuilds the footer sums and banner in updateSummary. Search mode swaps the grid
 * for the search row, whose cells become typed query conditions. The hooks canRefresh and
 * canSearch can veto a reload, and afterScroll runs after the banner follows the current row.
 */
#include "browselist.h"

#include "gridexport.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/formats.h"
#include "core/prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Picture for the record counts in the banner, shared by updateSummary and QBrowseAfterScroll.
const QString kCountPicture = QStringLiteral("#,#");

} // namespace

// Only one of the grid and the search row shows at a time, since both sit in the stack. The grid
// stays read-only with whole-row selection except while searching.
BrowseList::BrowseList(QWidget *parent)
    : QWidget(parent) {
    mBanner = new QLabel(this);
    mBanner->setObjectName(QStringLiteral("Banner"));
    mGrid = new DataGrid(this);
    mGrid->setObjectName(QStringLiteral("wwDBGrid2"));
    mGrid->setGridReadOnly(true);
    mGrid->setRowSelect(true);
    mSearchRow = new QTableWidget(1, 0, this);
    mSearchRow->setObjectName(QStringLiteral("SearchRow"));
    mSearchRow->verticalHeader()->hide();
    mStack = new QStackedWidget(this);
    mStack->addWidget(mGrid);
    mStack->addWidget(mSearchRow);

    mNavigator = new QWidget(this);
    mNavigator->setObjectName(QStringLiteral("Navigator"));
    auto *navigatorLayout = new QHBoxLayout(mNavigator);
    navigatorLayout->setContentsMargins(0, 0, 0, 0);
    // Pairs of caption and object name. The connections below look the buttons up by these names,
    // so a renamed entry leaves its button unconnected.
    const QVector<QPair<QString, QString>> moves = {
        {QStringLiteral("|<"), QStringLiteral("NavFirst")},
        {QStringLiteral("<<"), QStringLiteral("NavPriorPage")},
        {QStringLiteral(">>"), QStringLiteral("NavNextPage")},
        {QStringLiteral(">|"), QStringLiteral("NavLast")},
        {QStringLiteral("Tandai"), QStringLiteral("NavBookmark")},
        {QStringLiteral("Kembali"), QStringLiteral("NavGotoBookmark")}};
    for (const auto &[caption, name] : moves) {
        auto *button = new QToolButton(mNavigator);
        button->setText(caption);
        button->setObjectName(name);
        navigatorLayout->addWidget(button);
    }
    connect(navigatorButton(QStringLiteral("NavFirst")), &QToolButton::clicked, this, &BrowseList::first);
    // The page buttons step ten rows, clamped at either end by moveBy.
    connect(navigatorButton(QStringLiteral("NavPriorPage")), &QToolButton::clicked, this,
            [this] { moveBy(-10); });
    connect(navigatorButton(QStringLiteral("NavNextPage")), &QToolButton::clicked, this,
            [this] { moveBy(10); });
    connect(navigatorButton(QStringLiteral("NavLast")), &QToolButton::clicked, this, &BrowseList::last);
    connect(navigatorButton(QStringLiteral("NavBookmark")), &QToolButton::clicked, this,
            &BrowseList::saveBookmark);
    connect(navigatorButton(QStringLiteral("NavGotoBookmark")), &QToolButton::clicked, this,
            &BrowseList::restoreBookmark);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mBanner);
    layout->addWidget(mStack, 1);
    layout->addWidget(mNavigator);

    // A click on a column title re-sorts by that field and reloads through sortBy.
    connect(mGrid, &DataGrid::titleClicked, this, [this](const QString &field) { sortBy(field); });
    connect(mGrid, &DataGrid::doubleClicked, this, &BrowseList::rowActivated);
}

BrowseList::~BrowseList() = default;

// Returns null when no navigator button has that object name.
QToolButton *BrowseList::navigatorButton(const QString &objectName) const {
    return mNavigator->findChild<QToolButton *>(objectName);
}

// A null dataset is passed on to the grid and nothing else happens. Otherwise the rows are made
// read-only and the order variable is applied with an empty sort field.
void BrowseList::setDataset(Dataset *dataset, const QString &orderVariable) {
    mDataset = dataset;
    mOrderVariable = orderVariable;
    mSortClause.clear();
    mGrid->setDataset(dataset);
    if (!dataset)
        return;
    dataset->setReadOnly(true);
    if (!orderVariable.isEmpty())
        dataset->setOrderBy(orderVariable, QString());
    // Replaces any afterScroll the dataset already had. The banner updates first, then the list's
    // own afterScroll hook runs.
    dataset->afterScroll = [this](Dataset &) {
        QBrowseAfterScroll();
        if (afterScroll)
            afterScroll();
    };
}

// The search row gets one cell per grid column with the same titles, so runSearch can map a cell's
// column index straight to the grid's field.
void BrowseList::setColumns(const QVector<GridColumn> &columns) {
    mGrid->setColumns(columns);
    mSearchRow->setColumnCount(columns.size());
    QStringList titles;
    for (const GridColumn &column : columns)
        titles << column.title;
    mSearchRow->setHorizontalHeaderLabels(titles);
}

// Only stores the footers; their sums appear at the next updateSummary.
void BrowseList::setFooterSums(const QVector<BrowseFooter> &footers) {
    mFooters = footers;
}

// A DbError goes to showDatabaseError, and an Abort shows its message only when it has one. An
// Abort with an empty message, or any other exception, shows nothing.
void BrowseList::showError(const std::exception &error) const {
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        showDatabaseError(*db);
    else if (const auto *refusal = dynamic_cast<const Abort *>(&error);
             refusal && !refusal->message().isEmpty())
        showMessage(refusal->message(), Prompt::Icon::Warning);
}

// Leaves search mode and drops all search conditions before reloading, so a refresh always reads
// the whole list and recounts it.
bool BrowseList::refresh() {
    if (!mDataset)
        return false;
    if (canRefresh && !canRefresh())
        return false;
    leaveSearchMode();
    mDataset->setQueryConditions({});
    return open(true);
}

// Only DbError and Abort are caught; any other exception leaves this method without a summary
// update or the refreshed signal.
bool BrowseList::open(bool recount) {
    bool loaded = false;
    // A dataset replaces its rows only once the query has answered, so without the close the rows of the
    // last load stay on show when this one fails.
    const auto failed = [this] {
        if (!mKeepsRowsOnFailure)
            mDataset->close();
    };
    try {
        // With mKeepsRowsOnFailure set the dataset is never closed here, so a failed load leaves
        // the earlier rows on show.
        if (!mKeepsRowsOnFailure)
            mDataset->close();
        if (bindParameters)
            bindParameters(*mDataset);
        if (runQuery)
            runQuery([this] { mDataset->open(); });
        else
            mDataset->open();
        mDataset->first();
        loaded = true;
    } catch (const DbError &error) {
        failed();
        showError(error);
    } catch (const Abort &refusal) {
        failed();
        showError(refusal);
    }
    // After a failure the summary is always rebuilt: on a closed dataset that empties the banner
    // and footers, and on kept rows it recomputes them.
    if (recount || !loaded)
        updateSummary();
    if (loaded)
        emit refreshed();
    return loaded;
}

void BrowseList::clear() {
    leaveSearchMode();
    if (mDataset)
        mDataset->close();
    updateSummary();
}

// For each footer it sums the field, or uses 0 when the dataset lacks it, and keeps the sum in
// mSums under the lowercased field name. The text goes under underField when that is set. For
// example, field "Berat" with underField "Jumlah" shows the sum of Berat in the Jumlah column. The
// column's own display format wins over footer.format only when mFootersInColumnPictures is set.
void BrowseList::updateSummary() {
    mSums.clear();
    mGrid->clearFooters();
    if (!mDataset || !mDataset->isOpen()) {
        mBanner->clear();
        return;
    }
    for (const BrowseFooter &footer : std::as_const(mFooters)) {
        const double value = mDataset->findField(footer.field) ? mDataset->sum(footer.field) : 0;
        mSums.insert(footer.field.toLower(), value);
        const QString under = footer.underField.isEmpty() ? footer.field : footer.underField;
        const Field *column = mFootersInColumnPictures ? mDataset->findField(under) : nullptr;
        const QString picture =
            column && !column->displayFormat().isEmpty() ? column->displayFormat() : footer.format;
        mGrid->setFooter(under, formatNumber(value, picture), value);
    }
    mBanner->setText(QStringLiteral("Data : ") + formatNumber(mDataset->rowCount(), kCountPicture) +
                     QStringLiteral(" Records"));
}

// Shows the position one-based, so row index 0 reads "Record ke 1". Nothing changes on a closed or
// empty dataset.
void BrowseList::QBrowseAfterScroll() {
    if (!mDataset || !mDataset->isOpen() || mDataset->isEmpty())
        return;
    mBanner->setText(QStringLiteral("Record ke ") + QString::number(mDataset->currentRow() + 1) +
                     QStringLiteral(" dari ") + formatNumber(mDataset->rowCount(), kCountPicture) +
                     QStringLiteral(" Records"));
}

// If setOrderBy throws, the sort clause and the rows are left as they were.
bool BrowseList::sortBy(const QString &field) {
    if (!mDataset)
        return false;
    try {
        mDataset->setOrderBy(mOrderVariable, field);
    } catch (const Abort &refusal) {
        showError(refusal);
        return false;
    } catch (const DbError &error) {
        showError(error);
        return false;
    }
    mSortClause = QStringLiteral("order by ") + field.toLower();
    return refresh();
}

// When already searching, only the cells are emptied. Otherwise the grid's column widths are
// copied so each search cell lines up with its column.
void BrowseList::startSearch() {
    if (!mSearchClearsFooter.isEmpty())
        mGrid->setFooter(mSearchClearsFooter, QString());
    if (mSearchMode) {
        for (int column = 0; column < mSearchRow->columnCount(); ++column)
            mSearchRow->setItem(0, column, new QTableWidgetItem);
        return;
    }
    mSearchMode = true;
    mGrid->setRowSelect(false);
    for (int column = 0; column < mSearchRow->columnCount(); ++column) {
        mSearchRow->setItem(0, column, new QTableWidgetItem);
        mSearchRow->setColumnWidth(column, mGrid->view()->columnWidth(column));
    }
    mStack->setCurrentWidget(mSearchRow);
    mSearchRow->setCurrentCell(0, 0);
    emit searchModeChanged(true);
}

// Returns early when not searching, so searchModeChanged(false) is never sent twice.
void BrowseList::leaveSearchMode() {
    if (!mSearchMode)
        return;
    mSearchMode = false;
    mStack->setCurrentWidget(mGrid);
    mGrid->setRowSelect(true);
    emit searchModeChanged(false);
}

// Blank cells are skipped, so an all-blank row queries the whole list. Numeric and integer fields
// must parse as numbers, and date fields as dates. A bad entry warns and returns false while still
// in search mode, with nothing queried. Other fields, and fields the dataset lacks, are matched as
// text.
bool BrowseList::runSearch() {
    if (!mSearchMode || !mDataset)
        return false;
    if (canSearch && !canSearch())
        return false;
    QVariantMap conditions;
    for (int column = 0; column < mSearchRow->columnCount(); ++column) {
        QTableWidgetItem *item = mSearchRow->item(0, column);
        const QString text = item ? item->text().trimmed() : QString();
        if (text.isEmpty())
            continue;
        const QString field = mGrid->fieldOfColumn(column);
        const Field *f = mDataset->findField(field);
        QVariant value = text;
        if (f && (f->type() == FieldType::Numeric || f->type() == FieldType::Integer)) {
            const auto number = parseNumber(text);
            if (!number) {
                showMessage(QStringLiteral("Isian kolom ") + mGrid->titleOfColumn(column) +
                                QStringLiteral(" bukan angka : ") + text,
                            Prompt::Icon::Warning);
                return false;
            }
            value = *number;
        } else if (f && (f->type() == FieldType::Date || f->type() == FieldType::DateTime)) {
            const auto date = parseDate(text);
            if (!date) {
                showMessage(QStringLiteral("Isian kolom ") + mGrid->titleOfColumn(column) +
                                QStringLiteral(" bukan tanggal : ") + text,
                            Prompt::Icon::Warning);
                return false;
            }
            value = *date;
        }
        conditions.insert(field, value);
    }
    mDataset->setQueryConditions(conditions);
    leaveSearchMode();
    return open(mRecountAfterSearch);
}

// Clamps to the first and last rows: from row 3 of 8, moveBy(10) lands on row 7 and moveBy(-10) on
// row 0.
void BrowseList::moveBy(int rows) {
    if (!mDataset || !mDataset->isOpen() || mDataset->isEmpty())
        return;
    mDataset->setCurrentRow(qBound(0, mDataset->currentRow() + rows, mDataset->rowCount() - 1));
}

void BrowseList::first() {
    if (mDataset && mDataset->isOpen() && !mDataset->isEmpty())
        mDataset->first();
}

void BrowseList::last() {
    if (mDataset && mDataset->isOpen() && !mDataset->isEmpty())
        mDataset->last();
}

// Stores -1 without an open dataset. restoreBookmark then ignores it, as it does a row beyond the
// current count after a smaller reload.
void BrowseList::saveBookmark() {
    mBookmark = mDataset && mDataset->isOpen() ? mDataset->currentRow() : -1;
}

void BrowseList::restoreBookmark() {
    if (mDataset && mDataset->isOpen() && mBookmark >= 0 && mBookmark < mDataset->rowCount())
        mDataset->setCurrentRow(mBookmark);
}

// Exports what the grid shows. A closed list raises an Abort that carries a message.
void BrowseList::writeList(const QString &path, ExportDialogue::FileFormat format,
                           const QString &title) const {
    if (!mDataset || !mDataset->isOpen())
        throw Abort(QStringLiteral("Tabel belum di-OPEN !"));
    GridExport::write(*mGrid, path, format, title);
}

// The write callback captures this list, and the dialogue's result string is returned unchanged.
QString BrowseList::exportList(ExportDialogue::Request request) const {
    request.listOpen = mDataset && mDataset->isOpen();
    request.write = [this](const QString &path, ExportDialogue::FileFormat format, const QString &title) {
        writeList(path, format, title);
    };
    return ExportDialogue::run(request);
}
