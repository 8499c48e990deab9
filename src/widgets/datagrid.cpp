/*
 * A data-entry table over a Dataset, built from several parts. DataGridView is the table itself.
 * GroupHeaderView can draw a group band above the column titles. DataGridDelegate edits cells
 * through a line edit and draws check-box columns. FooterBar paints per-column footer texts lined
 * up with the columns, and DataGridModel lets only "1" or "0" into check-box columns. DataGrid
 * owns the model and keeps the view's current row and the dataset's current row in step: when the
 * user leaves a row being edited it posts it, or cancels an untouched new row, and a refused post
 * puts the cursor back. Widths are kept in mRequiredWidths so columns never shrink below what
 * titles, footers and values need.
 */
#include "datagrid.h"

#include "core/dataset.h"
#include "core/datasetmodel.h"
#include "core/dberror.h"
#include "core/prompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QScrollBar>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------------------
// GroupHeaderView

GroupHeaderView::GroupHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // Clickable sections give DataGrid its titleClicked signal; with highlighting off, the current
    // column's title is not drawn as selected.
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void GroupHeaderView::setGroups(const QStringList &groups)
{
    mGroups = groups;
    // updateGeometries is needed because the header's height changes between one and two lines as
    // groups appear or disappear.
    updateGeometries();
    viewport()->update();
}

void GroupHeaderView::setTitles(const QStringList &titles)
{
    mTitles = titles;
    viewport()->update();
}

bool GroupHeaderView::hasGroups() const
{
    // One non-empty group anywhere is enough to make every section two lines tall.
    for (const QString &group : mGroups) {
        if (!group.isEmpty())
            return true;
    }
    return false;
}

QSize GroupHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // One text line plus 6 pixels of padding, doubled when any group exists: a 16-pixel font gives
    // 22 or 44 pixels.
    const int line = fontMetrics().height() + 6;
    size.setHeight(hasGroups() ? 2 * line : line);
    return size;
}

QRect GroupHeaderView::groupRect(int logical) const
{
    // A logical index outside the group list counts as having no group.
    const QString group = logical >= 0 && logical < mGroups.size() ? mGroups.at(logical) : QString();
    if (group.isEmpty() || isSectionHidden(logical))
        return {};
    // Neighbours are walked by visual index, so a band follows the columns as the user has ordered
    // them; a hidden column ends the band.
    auto sameGroup = [&](int visual) {
        const int l = logicalIndex(visual);
        return l >= 0 && l < mGroups.size() && mGroups.at(l) == group && !isSectionHidden(l);
    };
    const int visual = visualIndex(logical);
    int first = visual;
    int last = visual;
    while (first > 0 && sameGroup(first - 1))
        --first;
    while (last + 1 < count() && sameGroup(last + 1))
        ++last;
    // Viewport positions already include the horizontal scroll, so the band moves with the
    // columns.
    const int left = sectionViewportPosition(logicalIndex(first));
    const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    // The band is the upper half of the header; before the header has a height, half of its size
    // hint is used.
    const int line = (height() > 0 ? height() : sizeHint().height()) / 2;
    return QRect(left, 0, right - left, line);
}

void GroupHeaderView::paintSection(QPainter *painter, const QRect &rect, int logical) const
{
    // An invalid rectangle has nothing to paint.
    if (!rect.isValid())
        return;
    // Titles given through setTitles take precedence; past the end of that list, the model's
    // header data is used.
    const QString title = logical < mTitles.size()
                              ? mTitles.at(logical)
                              : model() ? model()->headerData(logical, orientation()).toString() : QString();
    const QString group = logical < mGroups.size() ? mGroups.at(logical) : QString();

    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logical;
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::Middle;

    // A column without a group draws its title over the full height.
    if (group.isEmpty()) {
        option.rect = rect;
        option.text = title;
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        return;
    }

    // Upper half: the group's band, drawn as one header cell over all its sections (each section paints
    // its own part of it, so no section border runs through the band); the caption is centred in the band.
    // Lower half: the column's own title.
    const int half = rect.height() / 2;
    const QRect top(rect.left(), rect.top(), rect.width(), half);
    const QRect bottom(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
    // groupRect spans every adjacent section of the group; its vertical extent is replaced by this
    // section's upper half.
    QRect band = groupRect(logical);
    band.setTop(rect.top());
    band.setHeight(half);

    painter->save();
    // Clipping to this section's upper half makes each section paint only its slice of the wide
    // band, so the slices join into one cell with one centred caption.
    painter->setClipRect(top);
    option.rect = band;
    option.text = group;
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();

    // The same option is reused for the lower half, now with the column title.
    option.rect = bottom;
    option.text = title;
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
}

// ---------------------------------------------------------------------------------------------------------
// DataGridDelegate

DataGridDelegate::DataGridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), mGrid(grid) {}

// Check-box columns get no editor; their value changes only through toggleCheckBox, from a click
// or the space bar.
QWidget *DataGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    Q_UNUSED(option)
    if (mGrid->isCheckBoxColumn(index.column()))
        return nullptr; // ticked with a click or the space bar, never typed
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    const QVariant value = index.data(Qt::EditRole);
    // Numeric edit values (double, 64-bit or int) are right-aligned in the editor, as
    // initStyleOption aligns them in the cell.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
        value.typeId() == QMetaType::Int)
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return editor;
}

// The editor starts from the edit value, not the shown text, so numbers appear without their
// display format. With a field scale of 2, 1234.5 becomes "1234.50"; without a field or scale, up
// to 15 significant digits are written. A null value gives an empty editor.
static QString editText(const QModelIndex &index, DataGrid *grid)
{
    const QVariant value = index.data(Qt::EditRole);
    if (value.isNull())
        return {};
    Field *field = nullptr;
    if (grid->dataset())
        field = grid->dataset()->findField(grid->fieldOfColumn(index.column()));
    switch (value.typeId()) {
    case QMetaType::Double: {
        const int scale = field ? field->scale() : -1;
        QString text = scale >= 0 ? QString::number(value.toDouble(), 'f', scale)
                                  : QString::number(value.toDouble(), 'g', 15);
        return text;
    }
    // Dates are written day first, as dd/MM/yyyy, with the time added for date-times.
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        return value.toString();
    }
}

void DataGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    if (!lineEdit)
        return QStyledItemDelegate::setEditorData(editor, index);
    // A refused text stays in the editor until the user changes it or leaves with Escape; while the text is
    // being assigned, the row's own refresh does not overwrite it.
    if (lineEdit->property("refusedText").toBool() || lineEdit->property("committing").toBool())
        return;
    const QString text = editText(index, mGrid);
    lineEdit->setText(text);
    // originalText lets setModelData tell a cell the user merely passed through from one whose
    // text changed.
    lineEdit->setProperty("originalText", text);
    // The whole text is selected, so the first typed character replaces the value.
    lineEdit->selectAll();
}

void DataGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    if (!lineEdit) {
        QStyledItemDelegate::setModelData(editor, model, index);
        // Editors other than line edits always count as accepted, so closeEditor never holds them
        // open.
        mLastCommitAccepted = true;
        return;
    }
    const QString text = lineEdit->text();
    if (!lineEdit->property("refusedText").toBool() && text == lineEdit->property("originalText").toString()) {
        mLastCommitAccepted = true; // passing through a cell changes nothing
        return;
    }
    // The focus leaving an editor whose text was just refused (to the message about it, or elsewhere) does
    // not offer the same text again: the user was told once and corrects it or leaves with Escape.
    if (lineEdit->property("refusedText").toBool() && text == lineEdit->property("lastRefused").toString() &&
        !lineEdit->hasFocus()) {
        mLastCommitAccepted = false;
        return;
    }
    // Blank or whitespace-only text stores a null value; any other text goes to the model
    // unchanged, which converts it and may refuse it.
    const QVariant value = text.trimmed().isEmpty() ? QVariant() : QVariant(text);
    // committing stops setEditorData from overwriting the editor while setData refreshes the row.
    lineEdit->setProperty("committing", true);
    mLastCommitAccepted = model->setData(index, value, Qt::EditRole);
    lineEdit->setProperty("committing", false);
    // A refused text is remembered, so it stays in the editor and is not offered again when the
    // focus leaves; an accepted text becomes the new original.
    lineEdit->setProperty("refusedText", !mLastCommitAccepted);
    lineEdit->setProperty("lastRefused", mLastCommitAccepted ? QString() : text);
    if (mLastCommitAccepted)
        lineEdit->setProperty("originalText", text);
}

// The style's check-box indicator size, centred in the cell. paint draws the box here and
// editorEvent tests clicks against it, so a click toggles only when it lands on the drawn box.
QRect DataGridDelegate::checkBoxRect(const QRect &cellRect) const
{
    QWidget *view = mGrid->view();
    QStyleOptionButton box;
    box.rect = cellRect;
    const QSize size = view->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, view).size();
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(cellRect.center());
    return rect;
}

void DataGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    if (!mGrid->isCheckBoxColumn(index.column()))
        return QStyledItemDelegate::paint(painter, option, index);
    // The cell's background and selection, then the box in its middle; the stored "1"/"0" is not written.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    // Qt's own check indicator is turned off so the box is drawn only once, by drawPrimitive
    // below.
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    QWidget *view = mGrid->view();
    view->style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
    QStyleOptionViewItem box = cell;
    box.rect = checkBoxRect(option.rect);
    const bool ticked = index.data(Qt::EditRole).toString() == QLatin1String("1");
    // On or Off comes only from the stored text; the focus flag is dropped from the box's own
    // state.
    box.state = (option.state & ~(QStyle::State_On | QStyle::State_Off | QStyle::State_HasFocus)) |
                (ticked ? QStyle::State_On : QStyle::State_Off);
    // A box the user cannot change is drawn disabled.
    if (!mGrid->cellEditable(index.column()))
        box.state &= ~QStyle::State_Enabled;
    view->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, view);
}

bool DataGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!mGrid->isCheckBoxColumn(index.column()))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // The toggle happens on release; a release outside the box falls to the return below, which
    // gives false.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            checkBoxRect(option.rect).contains(mouse->position().toPoint())) {
            // reportRefusedEdit signals only when the column would take input but the grid or
            // dataset is read-only.
            if (!mGrid->cellEditable(index.column()))
                mGrid->reportRefusedEdit(index.row(), index.column());
            else
                mGrid->toggleCheckBox(index.row(), index.column());
            // The click is consumed, so the view does not handle it too.
            return true;
        }
    }
    // A double click on the box is a second click, not an edit.
    return event->type() == QEvent::MouseButtonDblClick &&
           checkBoxRect(option.rect).contains(static_cast<QMouseEvent *>(event)->position().toPoint());
}

void DataGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant value = index.data(Qt::EditRole);
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
        value.typeId() == QMetaType::Int)
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    // Selected cells keep the style's selection colours.
    if (option->state & QStyle::State_Selected)
        return;
    // first is the background and second the text colour; an invalid colour leaves the style's
    // own.
    const auto colours = mGrid->cellColours(index.row(), index.column());
    if (colours.first.isValid())
        option->backgroundBrush = colours.first;
    if (colours.second.isValid())
        option->palette.setColor(QPalette::Text, colours.second);
}

// ---------------------------------------------------------------------------------------------------------
// DataGridView: the table inside a DataGrid.

class DataGridView : public QTableView
{
public:
    explicit DataGridView(DataGrid *grid) : QTableView(grid), mGrid(grid) {}

    // Public so that DataGrid::commitEditor can close an editor without the cursor move a hint
    // would cause.
    void closeEditorNow(QWidget *editor) { QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint); }

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        // Any edit trigger on a non-editable cell is refused. Only F2 or typing is reported to the
        // user; moves and the program's own edits are refused silently.
        if (index.isValid() && trigger != NoEditTriggers && !mGrid->cellEditable(index.column())) {
            if (isUserAttempt(trigger, event))
                mGrid->reportRefusedEdit(index.row(), index.column());
            return false;
        }
        // With no event (an edit started by the program), a check-box cell does not start editing;
        // with one, the base call lets the delegate's editorEvent toggle the box.
        if (index.isValid() && mGrid->isCheckBoxColumn(index.column()))
            return event && QTableView::edit(index, trigger, event); // a click reaches the box; no editor
        // User triggers such as a double click open no typed editor on a lookup cell;
        // AllEditTriggers, which QAbstractItemView::edit(index) uses, still opens one.
        if (index.isValid() && mGrid->hasLookup(mGrid->fieldOfColumn(index.column())) &&
            trigger != NoEditTriggers && trigger != AllEditTriggers)
            return false; // lookup cells are filled from their list
        return QTableView::edit(index, trigger, event);
    }

    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // A refused commit keeps the editor open and focused; RevertModelCache (Escape) always
        // closes it.
        if (hint != QAbstractItemDelegate::RevertModelCache && !mGrid->mDelegate->lastCommitAccepted()) {
            editor->setFocus();
            return; // the refused text stays in the open editor
        }
        // The editor is closed with NoHint, so the base class does not move the cursor itself; the
        // move follows the grid's next-editable-cell rule instead.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        switch (hint) {
        case QAbstractItemDelegate::EditNextItem:
        case QAbstractItemDelegate::SubmitModelCache:
            // Enter (SubmitModelCache) and Tab (EditNextItem) both move forward.
            moveByUser(false);
            break;
        case QAbstractItemDelegate::EditPreviousItem:
            moveByUser(true);
            break;
        default:
            break;
        }
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        // These keys are handled here only when no editor is open.
        if (state() != EditingState) {
            // Enter and plain Tab move to the next editable cell; Tab key navigation is switched
            // off in the constructor, so Qt's own Tab move never runs.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Tab && !event->modifiers())) {
                moveByUser(false);
                event->accept();
                return;
            }
            if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier))) {
                moveByUser(true);
                event->accept();
                return;
            }
            // Escape outside an editor reaches the screen through cancelRequested.
            if (key == Qt::Key_Escape) {
                emit mGrid->cancelRequested();
                event->accept();
                return;
            }
            const QModelIndex current = currentIndex();
            // Backspace and Delete on a blocked cell are reported here, because isUserAttempt does
            // not count them.
            if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && current.isValid() &&
                !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                !mGrid->cellEditable(current.column())) {
                mGrid->reportRefusedEdit(current.row(), current.column());
                event->accept();
                return;
            }
            if (current.isValid() && mGrid->isCheckBoxColumn(current.column())) {
                if (key == Qt::Key_Space && !event->modifiers()) {
                    if (!mGrid->cellEditable(current.column()))
                        mGrid->reportRefusedEdit(current.row(), current.column());
                    else
                        mGrid->toggleCheckBox(current.row(), current.column());
                    event->accept();
                    return;
                }
                const QString text = event->text();
                // Any printable character without Ctrl or Alt is swallowed, so typing never opens
                // an editor on a check-box cell.
                if (!text.isEmpty() && text.at(0).isPrint() &&
                    !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                    event->accept(); // nothing but a tick goes into a check box
                    return;
                }
            }
            if (current.isValid()) {
                const QString field = mGrid->fieldOfColumn(current.column());
                // In an editable lookup cell, a typed character opens the list with that character
                // as its starting text; F2 or Alt+Down opens it with empty text.
                if (mGrid->hasLookup(field) && mGrid->cellEditable(current.column())) {
                    const QString text = event->text();
                    const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
                    const bool opener = key == Qt::Key_F2 ||
                                        (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
                    if (printable || opener) {
                        // hasLookup has just found the entry, so the value taken here is the
                        // registered opener.
                        mGrid->mLookups.value(field.toLower())(printable ? text : QString());
                        event->accept();
                        return;
                    }
                }
            }
        }
        QTableView::keyPressEvent(event);
    }

    // Tab and Shift+Tab move between the cells of a grid the user can type in, as Enter does; in a grid
    // without an editable cell they move the focus on to the next control.
    bool focusNextPrevChild(bool next) override
    {
        if (state() != EditingState && mGrid->hasEditableCell()) {
            moveByUser(!next);
            return true;
        }
        return QTableView::focusNextPrevChild(next);
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QTableView::focusInEvent(event);
        emit mGrid->entered();
        // Tabbing into the grid enters the cell the cursor stands on once the grid has been entered.
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
            enterCell(currentIndex());
    }

    // A click that lands on a cell enters it: on another cell, on the cell the cursor already stands on, and
    // when it brings the focus into the grid (even when storing the header has just put the cursor there).
    void mousePressEvent(QMouseEvent *event) override
    {
        // The cell under the pointer is taken before the base call moves the cursor.
        const QModelIndex hit = indexAt(event->position().toPoint());
        // The second click of a double click, which the table passes on as a press, does not open the list
        // the first one opened once more; every real press may open it.
        const bool second = mInDoubleClick && mOpenedByClick.isValid() && mClickedCell == hit &&
                            mOpenedByClick.elapsed() <= QApplication::doubleClickInterval();
        QTableView::mousePressEvent(event);
        // The comparison comes after the base call has moved the cursor, so a click whose row
        // store was refused (the cursor stayed elsewhere) opens nothing.
        if (event->button() == Qt::LeftButton && hit.isValid() && currentIndex() == hit && !second &&
            enterCell(hit, true)) {
            // The timer and the cell record a click that scheduled an opening, for
            // mouseDoubleClickEvent to check.
            mOpenedByClick.start();
            mClickedCell = hit;
        }
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        const QModelIndex hit = indexAt(event->position().toPoint());
        // The first click of a double click may already have opened the list by entering the cell.
        const auto openedByClick = [&] {
            return mOpenedByClick.isValid() && mClickedCell == hit &&
                   mOpenedByClick.elapsed() <= QApplication::doubleClickInterval();
        };
        // The record is checked before and after the base call, because the base call may pass the
        // click on as a press that schedules an opening itself.
        bool opened = openedByClick();
        if (event->button() == Qt::LeftButton && hit.isValid() && !mGrid->cellEditable(hit.column()) &&
            !mGrid->isCheckBoxColumn(hit.column()))
            mGrid->reportRefusedEdit(hit.row(), hit.column());
        // (The table may pass the double click on as a press, which must not open the list again.)
        mInDoubleClick = true;
        QTableView::mouseDoubleClickEvent(event);
        mInDoubleClick = false;
        opened = opened || openedByClick();
        // The record is used only once; the next double click starts afresh.
        mOpenedByClick.invalidate();
        // A list opens here only when no click already opened it, so one double click opens it at
        // most once.
        if (!opened && event->button() == Qt::LeftButton && hit.isValid() && currentIndex() == hit)
            enterCell(hit, true);
        // Emitted for every double click, whatever the button and whether or not a cell was hit.
        emit mGrid->doubleClicked();
    }

private:
    // Whether an edit trigger is the user's attempt to change the cell: F2 or a key that types (printable
    // text without Ctrl or Alt). Backspace, Delete and double clicks are told where they arrive; moves of
    // the cursor and the program's own edits are not attempts.
    static bool isUserAttempt(EditTrigger trigger, const QEvent *event)
    {
        switch (trigger) {
        // F2 (EditKeyPressed) always counts as an attempt.
        case EditKeyPressed:
            return true;
        case AnyKeyPressed: {
            if (!event || event->type() != QEvent::KeyPress)
                return false;
            const auto *key = static_cast<const QKeyEvent *>(event);
            if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
                return false; // told by keyPressEvent
            const QString text = key->text();
            return !text.isEmpty() && text.at(0).isPrint() &&
                   !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        }
        default:
            return false;
        }
    }

    // Enter / Tab (backwards: Shift+Tab) as the user pressed it: the next editable cell, where a lookup
    // cell opens its list; past the last row the grid reports endOfRows().
    void moveByUser(bool backwards)
    {
        // Stepping back before the first editable cell does nothing; stepping forward past the
        // last one tells the screen through endOfRows.
        if (mGrid->moveToNextEditable(backwards))
            enterCell(currentIndex());
        else if (!backwards)
            emit mGrid->endOfRows();
    }

public:
    // The user entered `cell`: a lookup cell opens its list once the move has settled (a refused store of
    // the row puts the cursor back, and then nothing opens); entered by keys, only an empty one. True when
    // an opening was scheduled.
    bool enterCell(const QModelIndex &cell, bool byClick = false)
    {
        // Only lookup cells in columns that take input right now open anything.
        if (!cell.isValid() || !mGrid->hasLookup(mGrid->fieldOfColumn(cell.column())) ||
            !mGrid->cellEditable(cell.column()))
            return false;
        // The call is queued so that it runs after the row change and any row store have finished;
        // openLookupOnEntry then checks that the cursor is still on this cell.
        QMetaObject::invokeMethod(
            this,
            [this, row = cell.row(), column = cell.column(), byClick] {
                mGrid->openLookupOnEntry(row, column, byClick);
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    DataGrid *mGrid;
    QElapsedTimer mOpenedByClick; // since a click entered a lookup cell and opened its list
    QPersistentModelIndex mClickedCell;
    bool mInDoubleClick = false; // while the table handles a double click (it may pass it on as a press)
};

// ---------------------------------------------------------------------------------------------------------
// FooterBar: the footer line under the rows, aligned with the columns.

class DataGrid::FooterBar : public QWidget
{
public:
    explicit FooterBar(DataGrid *grid) : QWidget(grid), mGrid(grid) {}

    // One line of the grid font plus 8 pixels; the layout decides the width.
    QSize sizeHint() const override { return {100, QFontMetrics(mGrid->gridFont()).height() + 8}; }

    QRect cellRect(int column) const
    {
        QTableView *view = mGrid->view();
        // The view's viewport offset inside the grid, relative to this bar, so footer cells line
        // up with the columns; sectionViewportPosition already includes the scroll.
        const int left = view->viewport()->mapTo(mGrid, QPoint(0, 0)).x() - x();
        return QRect(left + view->horizontalHeader()->sectionViewportPosition(column), 0,
                     view->horizontalHeader()->sectionSize(column), height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(mGrid->gridFont()); // the footers are read against the cells above them
        painter.fillRect(rect(), palette().button());
        QTableView *view = mGrid->view();
        const int viewportLeft = view->viewport()->mapTo(mGrid, QPoint(0, 0)).x() - x();
        // Clipping to the viewport's width keeps columns scrolled out of view from painting over
        // the bar's margins.
        painter.setClipRect(QRect(viewportLeft, 0, view->viewport()->width(), height()));
        painter.setPen(palette().color(QPalette::Mid));
        for (int column = 0; column < mGrid->mColumns.size(); ++column) {
            if (view->isColumnHidden(column))
                continue;
            const QRect cell = cellRect(column);
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            // Footer texts are looked up by the lower-case field name, as setFooter stores them.
            const QString text = mGrid->mFooters.value(mGrid->mColumns.at(column).field.toLower());
            if (!text.isEmpty()) {
                painter.setPen(palette().color(QPalette::ButtonText));
                const int margin = DataGrid::kTextMargin;
                painter.drawText(cell.adjusted(margin, 0, -margin, 0), Qt::AlignRight | Qt::AlignVCenter,
                                 text);
            }
        }
    }

private:
    DataGrid *mGrid;
};

// ---------------------------------------------------------------------------------------------------------
// DataGridModel: the dataset's item model as the grid uses it; only "1" or "0" reaches a check-box column.

namespace {

class DataGridModel : public DatasetModel
{
public:
    DataGridModel(Dataset &dataset, DataGrid *grid) : DatasetModel(dataset, grid), mGrid(grid) {}

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The check state comes from the stored text: "1" is checked, anything else unchecked.
        if (role == Qt::CheckStateRole && index.isValid() && mGrid->isCheckBoxColumn(index.column()))
            return DatasetModel::data(index, Qt::EditRole).toString() == QLatin1String("1") ? Qt::Checked
                                                                                           : Qt::Unchecked;
        // Lookup cells carry a tooltip saying how to open their list.
        if (role == Qt::ToolTipRole && index.isValid() &&
            mGrid->hasLookup(mGrid->fieldOfColumn(index.column())))
            return QStringLiteral("Daftar pilihan: masuk ke kolom ini, klik dua kali atau tekan F2");
        return DatasetModel::data(index, role);
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role == Qt::EditRole && index.isValid() && mGrid->isCheckBoxColumn(index.column())) {
            const QString text = value.toString();
            // Anything other than "1" or "0" in a check-box column shows a warning and returns
            // false, which the delegate treats as a refused text.
            if (text != QLatin1String("1") && text != QLatin1String("0")) {
                showMessage(QStringLiteral("Isian %1 hanya bisa dicentang (1) atau tidak (0): %2")
                                .arg(mGrid->titleOfColumn(index.column()), text),
                            Prompt::Icon::Warning);
                return false;
            }
        }
        return DatasetModel::setData(index, value, role);
    }

private:
    DataGrid *mGrid;
};

} // namespace

// ---------------------------------------------------------------------------------------------------------
// DataGrid

DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    mView = new DataGridView(this);
    // The group header replaces the view's default horizontal header and is parented to the view.
    mHeader = new GroupHeaderView(mView);
    mView->setHorizontalHeader(mHeader);
    mDelegate = new DataGridDelegate(this);
    mView->setItemDelegate(mDelegate);
    mView->verticalHeader()->hide();
    mView->verticalHeader()->setMinimumSectionSize(4);
    mView->setSelectionMode(QAbstractItemView::SingleSelection);
    mView->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A double click, F2 or typing starts an edit; DataGridView::edit then filters out what the
    // cell may not take.
    mView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // Tab is handled by keyPressEvent and focusNextPrevChild instead of Qt's cell navigation.
    mView->setTabKeyNavigation(false);
    // The footer bar repaints on each scroll-bar value change (connected below), so it follows
    // per-pixel scrolling.
    mView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    mFooterBar = new FooterBar(this);
    mFooterBar->setObjectName(QStringLiteral("FooterBar"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mView);
    layout->addWidget(mFooterBar);

    // Clicks on sections outside the configured columns are ignored; the signal carries the field
    // name, not the index.
    connect(mHeader, &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && section < mColumns.size())
            emit titleClicked(mColumns.at(section).field);
    });
    connect(mHeader, &QHeaderView::sectionResized, mFooterBar, qOverload<>(&QWidget::update));
    // A column keeps the room its title, group title, values and footer need, whatever the user or a stored
    // layout makes of it.
    connect(mHeader, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // mFitting is set while the grid resizes columns itself, so its own resizes are not
        // checked here.
        if (mFitting || logical < 0 || logical >= mRequiredWidths.size() ||
            size >= mRequiredWidths.at(logical))
            return;
        // Queued, because resizing inside sectionResized would re-enter this handler; the check is
        // repeated when it runs, since the required width may have changed meanwhile. Example: a
        // column dragged to 30 pixels whose title needs 52 springs back to 52.
        QMetaObject::invokeMethod(
            this,
            [this, logical] {
                const int required = logical < mRequiredWidths.size() ? mRequiredWidths.at(logical) : 0;
                if (mHeader->sectionSize(logical) < required)
                    mHeader->resizeSection(logical, required);
            },
            Qt::QueuedConnection);
    });
    connect(mHeader, &QHeaderView::geometriesChanged, mFooterBar, qOverload<>(&QWidget::update));
    connect(mView->horizontalScrollBar(), &QScrollBar::valueChanged, mFooterBar, qOverload<>(&QWidget::update));
    // The initial row height comes from the view's current font; setGridFont and
    // setRowHeightPercent apply it again.
    applyRowHeight();
}

DataGrid::~DataGrid()
{
    // Deletes the model and drops every connection to the dataset; the dataset itself is not
    // owned.
    setDataset(nullptr);
}

QTableView *DataGrid::view() const
{
    return mView;
}

void DataGrid::setDataset(Dataset *dataset)
{
    // The view is detached before the model is deleted, so it never keeps a pointer to a deleted
    // model.
    if (mModel) {
        mView->setModel(nullptr);
        delete mModel;
        mModel = nullptr;
    }
    // Every connection from the old dataset to this grid goes, including the row-following lambdas
    // below.
    if (mDataset)
        disconnect(mDataset, nullptr, this, nullptr);
    mDataset = dataset;
    // With a null dataset the grid stays empty and has no model.
    if (!dataset)
        return;
    mModel = new DataGridModel(*dataset, this);
    QStringList fields;
    for (const GridColumn &column : mColumns)
        fields << column.field;
    // The model's columns are the grid columns' fields in order, so view column i is mColumns[i].
    mModel->setColumns(fields);
    mView->setModel(mModel);
    applyFieldLabels();
    applyColumnWidths();
    // A new set of rows re-applies labels and refits every column; a changed row only widens
    // columns for that row.
    connect(dataset, &Dataset::rowsReset, this, [this] {
        applyFieldLabels();
        fitColumns();
    });
    connect(dataset, &Dataset::rowChanged, this, [this](int row) { fitColumns(row); });

    // The grid's current row follows the dataset's, and a row change made in the grid moves the dataset:
    // leaving a row that is being edited stores it first, as data-entry grids do; a refused store keeps the
    // cursor on that row.
    connect(dataset, &Dataset::currentRowChanged, this, [this](int row) {
        // Nothing happens for -1 or when the view is already on that row. Blocking the selection
        // model keeps this move by the program from reaching the handler below, which would move
        // the dataset again.
        if (row < 0 || row == mView->currentIndex().row())
            return;
        const int column = qMax(0, mView->currentIndex().column());
        QSignalBlocker block(mView->selectionModel());
        mView->setCurrentIndex(mModel->index(row, column));
    });
    connect(mView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // The rows already match, as after the dataset moved the view, so there is nothing
                // to do.
                if (!mDataset || !current.isValid() || current.row() == mDataset->currentRow())
                    return;
                // A new row nothing was typed into is left behind, as a clerk who moved away means.
                if (mDataset->state() == Dataset::State::Insert && !mDataset->isModified() && previous.isValid()) {
                    // A new row with nothing typed is cancelled instead of posted; since the
                    // cancel may remove a row, the target row is set only if it still exists.
                    mDataset->cancel();
                    if (current.row() < mDataset->rowCount())
                        mDataset->setCurrentRow(current.row());
                    return;
                }
                // The check on previous keeps the first current index of a fresh view from
                // posting.
                if (mDataset->isEditing() && previous.isValid()) {
                    try {
                        mDataset->post();
                    } catch (const Abort &refusal) {
                        // An empty refusal message shows nothing; a database error is shown
                        // through showDatabaseError. In both cases the dataset stays in edit.
                        if (!refusal.message().isEmpty())
                            showMessage(refusal.message(), Prompt::Icon::Warning);
                    } catch (const DbError &error) {
                        showDatabaseError(error);
                    }
                    // Still editing means the store failed. The view's cursor goes back to the
                    // dataset's row, queued because the selection model is still in the middle of
                    // changing its current index.
                    if (mDataset->isEditing()) {
                        QMetaObject::invokeMethod(
                            this,
                            [this, row = mDataset->currentRow(), column = current.column()] {
                                QSignalBlocker block(mView->selectionModel());
                                mView->setCurrentIndex(mModel->index(row, column));
                            },
                            Qt::QueuedConnection);
                        return;
                    }
                }
                // A view row past the dataset's rows does not move the dataset.
                if (current.row() < mDataset->rowCount())
                    mDataset->setCurrentRow(current.row());
            });
}

void DataGrid::setColumns(const QVector<GridColumn> &columns)
{
    // Titles and groups always go to the header; the field list reaches the model only when one
    // exists, otherwise setDataset picks it up later.
    mColumns = columns;
    QStringList fields, titles, groups;
    for (const GridColumn &column : columns) {
        fields << column.field;
        titles << column.title;
        groups << column.group;
    }
    mHeader->setTitles(titles);
    mHeader->setGroups(groups);
    if (mModel) {
        mModel->setColumns(fields);
        applyFieldLabels();
        applyColumnWidths();
    }
    mFooterBar->update();
}

bool DataGrid::isCheckBoxColumn(int column) const
{
    return column >= 0 && column < mColumns.size() && mColumns.at(column).kind == GridColumn::Kind::CheckBox;
}

bool DataGrid::toggleCheckBox(int row, int column)
{
    if (!mModel || !isCheckBoxColumn(column) || !cellEditable(column) || row < 0 || row >= mModel->rowCount())
        return false;
    const QModelIndex index = mModel->index(row, column);
    // Anything other than "1" counts as unticked and becomes "1".
    const bool ticked = index.data(Qt::EditRole).toString() == QLatin1String("1");
    const QString value = ticked ? QStringLiteral("0") : QStringLiteral("1");
    // The model or the dataset may refuse the value; the cell is repainted either way, so a
    // refused toggle still shows the old state.
    const bool stored = mModel->setData(index, value, Qt::EditRole);
    mView->viewport()->update(mView->visualRect(index));
    return stored;
}

void DataGrid::applyFieldLabels()
{
    // The dataset's messages name a field by its label; a field the screen gave none is known to the user by
    // its column's title.
    if (!mDataset)
        return;
    for (const GridColumn &column : std::as_const(mColumns)) {
        Field *field = mDataset->findField(column.field);
        // A column without a title gives its group as the label.
        const QString caption = column.title.trimmed().isEmpty() ? column.group : column.title;
        // Only fields without a label are named here, so labels the screen set stay.
        if (field && field->label().isEmpty() && !caption.trimmed().isEmpty())
            field->setLabel(caption.trimmed());
    }
}

int DataGrid::columnOfField(const QString &field) const
{
    for (int i = 0; i < mColumns.size(); ++i) {
        // Matching ignores case; with duplicate fields the first match wins.
        if (mColumns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString DataGrid::fieldOfColumn(int column) const
{
    return column >= 0 && column < mColumns.size() ? mColumns.at(column).field : QString();
}

bool DataGrid::isColumnReadOnly(int column) const
{
    // A column outside the list counts as read-only.
    return column < 0 || column >= mColumns.size() || mColumns.at(column).readOnly;
}

void DataGrid::setColumnReadOnly(const QString &field, bool readOnly)
{
    const int column = columnOfField(field);
    if (column >= 0) {
        mColumns[column].readOnly = readOnly;
        mView->viewport()->update();
    }
}

void DataGrid::setGridReadOnly(bool on)
{
    mGridReadOnly = on;
    mView->viewport()->update();
}

bool DataGrid::hasEditableCell() const
{
    for (int column = 0; column < mColumns.size(); ++column) {
        if (cellEditable(column) && !mView->isColumnHidden(column))
            return true;
    }
    return false;
}

bool DataGrid::cellEditable(int column) const
{
    // A cell is editable only when all of these hold: a dataset exists, neither the grid nor the
    // dataset is read-only, and the column takes input.
    return mDataset && !mGridReadOnly && !mDataset->isReadOnly() && columnTakesInput(column);
}

bool DataGrid::columnTakesInput(int column) const
{
    if (isColumnReadOnly(column) || !mDataset)
        return false;
    Field *field = mDataset->findField(fieldOfColumn(column));
    // A column whose field the dataset does not have takes no input.
    return field && !field->isReadOnly() && !field->isCalculated();
}

void DataGrid::reportRefusedEdit(int row, int column)
{
    // Only blocks caused by the grid or dataset being read-only are reported; a column that never
    // takes input is refused silently.
    if (columnTakesInput(column) && !cellEditable(column))
        emit editRefused(row, column);
}

QString DataGrid::cellText(int row, int column) const
{
    if (!mModel)
        return {};
    return mModel->data(mModel->index(row, column), Qt::DisplayRole).toString();
}

QString DataGrid::titleOfColumn(int column) const
{
    return column >= 0 && column < mColumns.size() ? mColumns.at(column).title : QString();
}

void DataGrid::setFootersVisible(bool on)
{
    mFootersVisible = on;
    mFooterBar->setVisible(on);
}

void DataGrid::setFooter(const QString &field, const QString &text, const QVariant &value)
{
    mFooters.insert(field.toLower(), text);
    // An invalid or null value removes the stored value, so footerValue then gives an invalid
    // QVariant.
    if (value.isValid() && !value.isNull())
        mFooterValues.insert(field.toLower(), value);
    else
        mFooterValues.remove(field.toLower());
    const int column = columnOfField(field);
    // A footer wider than its column widens the column now and records that width as required, so
    // a later resize by the user cannot cut the text.
    if (column >= 0 && !text.isEmpty() && mHeader->sectionSize(column) < textWidth(text)) {
        mRequiredWidths.resize(mColumns.size());
        mRequiredWidths[column] = qMax(mRequiredWidths.at(column), textWidth(text));
        // mFitting keeps the sectionResized handler from treating this resize as the user's.
        mFitting = true;
        mHeader->resizeSection(column, mRequiredWidths.at(column));
        mFitting = false;
    }
    mFooterBar->update();
}

QString DataGrid::footer(const QString &field) const
{
    return mFooters.value(field.toLower());
}

QVariant DataGrid::footerValue(const QString &field) const
{
    return mFooterValues.value(field.toLower());
}

void DataGrid::clearFooters()
{
    mFooters.clear();
    mFooterValues.clear();
    mFooterBar->update();
}

void DataGrid::setCellColours(const QColor &editBackground, const QColor &editText, const QColor &readBackground,
                              const QColor &readText)
{
    mEditBackground = editBackground;
    mEditText = editText;
    mReadBackground = readBackground;
    mReadText = readText;
    mView->viewport()->update();
}

void DataGrid::setCellColoursEnabled(bool on)
{
    mColoursEnabled = on;
    mView->viewport()->update();
}

void DataGrid::setCellColourRule(CellColourRule rule)
{
    mColourRule = std::move(rule);
    mView->viewport()->update();
}

QPair<QColor, QColor> DataGrid::cellColours(int row, int column) const
{
    // With neither fixed colours nor a rule, the style decides.
    if (!mColoursEnabled && !mColourRule)
        return {};
    // Selected cells keep the selection colours.
    if (mView->selectionModel() && mView->selectionModel()->isSelected(mModel->index(row, column)))
        return {};
    if (mColourRule) {
        const auto colours = mColourRule(row, column);
        // The rule's result is used when it sets either colour, or when fixed colours are off;
        // otherwise the fixed colours apply.
        if (colours.first.isValid() || colours.second.isValid() || !mColoursEnabled)
            return colours;
    }
    // The fixed colours follow the column's own read-only flag, not the state of the dataset or
    // field.
    if (isColumnReadOnly(column))
        return {mReadBackground, mReadText};
    return {mEditBackground, mEditText};
}

void DataGrid::setGridFont(const QFont &font)
{
    mView->setFont(font);
    // The footer bar shares the grid font, so its sums read against the cells above them.
    mFooterBar->setFont(font);
    mFooterBar->updateGeometry();
    // Widths are counted in characters of the font, so a new font needs new widths and a new row
    // height.
    applyColumnWidths();
    applyRowHeight();
}

QFont DataGrid::gridFont() const
{
    return mView->font();
}

void DataGrid::setRowHeightPercent(int percent)
{
    // Clamped to 100–400 percent. Example: a 16-pixel line gives 20 pixels, and 150 percent makes
    // 30-pixel rows.
    mRowHeightPercent = qBound(100, percent, 400);
    applyRowHeight();
}

void DataGrid::applyRowHeight()
{
    const int normal = QFontMetrics(mView->font()).height() + 4;
    mView->verticalHeader()->setDefaultSectionSize(normal * mRowHeightPercent / 100);
}

void DataGrid::applyColumnWidths()
{
    const QFontMetrics metrics(mView->font());
    // The unit is the advance of '0', and widths under 2 count as 2. Example: width 10 with a
    // 7-pixel digit gives 70 pixels plus twice kTextMargin.
    const int character = metrics.horizontalAdvance(QLatin1Char('0'));
    mFitting = true;
    for (int i = 0; i < mColumns.size(); ++i)
        mView->setColumnWidth(i, qMax(2, mColumns.at(i).width) * character + 2 * kTextMargin);
    mFitting = false;
    // Required widths start at zero and are rebuilt from the content by fitColumns.
    mRequiredWidths.fill(0, mColumns.size());
    fitColumns();
}

int DataGrid::textWidth(const QString &text) const
{
    // The text's advance, plus the margin on both sides, plus 2 pixels.
    return QFontMetrics(mView->font()).horizontalAdvance(text) + 2 * kTextMargin + 2;
}

bool DataGrid::isFittedColumn(int column) const
{
    // Check-box columns, and columns whose field the dataset does not have, are not measured from
    // their content.
    if (!mDataset || column < 0 || column >= mColumns.size() || isCheckBoxColumn(column))
        return false;
    return mDataset->findField(mColumns.at(column).field) != nullptr;
}

int DataGrid::contentWidth(int column, int row) const
{
    // Numbers: the largest and the smallest value print the most digits, separators and signs through the
    // display format; dates: a value with a time prints longer than one without.
    const Field *field = mDataset->findField(mColumns.at(column).field);
    const int rows = mModel->rowCount();
    const int from = row >= 0 ? row : 0;
    // A row of 0 or more measures only that row; -1 measures every row.
    const int to = row >= 0 ? qMin(row + 1, rows) : rows;
    QVariant widest, narrowest;
    const bool number = field->type() == FieldType::Integer || field->type() == FieldType::Numeric;
    const bool date = field->type() == FieldType::Date || field->type() == FieldType::DateTime ||
                      field->type() == FieldType::Time;
    if (!number && !date) {
        // Text: the widest shown value. Only values about as long as the longest so far are measured.
        int longest = 0;
        int width = 0;
        for (int r = from; r < to; ++r) {
            const QString text = mModel->index(r, column).data(Qt::DisplayRole).toString();
            // A text shorter than three quarters of the longest so far is skipped: after 20
            // characters, texts of 14 or fewer are not measured, while 15 is.
            if (text.isEmpty() || text.size() * 4 < longest * 3)
                continue;
            longest = qMax(longest, int(text.size()));
            width = qMax(width, textWidth(text));
        }
        return width;
    }
    for (int r = from; r < to; ++r) {
        const QVariant value = mModel->index(r, column).data(Qt::EditRole);
        if (value.isNull() || !value.isValid())
            continue;
        // For numbers only the largest and smallest values are kept; both go through the field's
        // display text, since a negative minimum may print wider than the maximum.
        if (number) {
            const double v = value.toDouble();
            if (!widest.isValid() || v > widest.toDouble())
                widest = value;
            if (!narrowest.isValid() || v < narrowest.toDouble())
                narrowest = value;
        } else if (!widest.isValid() ||
                   (value.typeId() == QMetaType::QDateTime && value.toDateTime().time() != QTime(0, 0))) {
            // For dates the first value is kept until a date-time whose time is not midnight turns
            // up; that value ends the scan.
            widest = value;
            if (value.typeId() == QMetaType::QDateTime && value.toDateTime().time() != QTime(0, 0))
                break;
        }
    }
    int width = 0;
    for (const QVariant &value : {widest, narrowest}) {
        if (value.isValid())
            width = qMax(width, textWidth(field->displayTextOf(value)));
    }
    return width;
}

void DataGrid::fitColumns(int row)
{
    if (!mModel || !mDataset || mColumns.isEmpty())
        return;
    mRequiredWidths.resize(mColumns.size());
    mFitting = true;
    for (int column = 0; column < mColumns.size(); ++column) {
        const bool fitted = isFittedColumn(column);
        const QString footerText = mFooters.value(mColumns.at(column).field.toLower());
        // Measuring one row only ever widens a column, keeping the previous requirement; a full
        // refit starts again from zero.
        int required = row >= 0 ? mRequiredWidths.at(column) : 0;
        if (fitted)
            required = qMax(required, contentWidth(column, row));
        if (!footerText.isEmpty())
            required = qMax(required, textWidth(footerText));
        // A check-box column needs the indicator width, measured on a 100-pixel cell, plus
        // margins.
        if (isCheckBoxColumn(column))
            required = qMax(required, mDelegate->checkBoxRect(QRect(0, 0, 100, 100)).width() + 2 * kTextMargin);
        // The column's own title is read whole too ("SHIFT", "NO BATCH"); a group title spans several columns.
        const QString title = mColumns.at(column).title;
        if (!title.isEmpty())
            required = qMax(required, QFontMetrics(mHeader->font()).horizontalAdvance(title) +
                                          2 * mHeader->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, mHeader) + 4);
        mRequiredWidths[column] = required;
        // Columns are only ever widened here, never narrowed.
        if (mHeader->sectionSize(column) < required)
            mHeader->resizeSection(column, required);
    }

    // A group title spans the columns that share it: when they are together narrower than the title, each
    // of them takes its share of what is missing.
    const QFontMetrics metrics(mHeader->font());
    const int margin = 2 * mHeader->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, mHeader) + 4;
    // A group is a run of adjacent columns with the same group text, in column order; ungrouped
    // runs are skipped.
    for (int first = 0; first < mColumns.size();) {
        const QString group = mColumns.at(first).group;
        int last = first;
        while (last + 1 < mColumns.size() && mColumns.at(last + 1).group == group)
            ++last;
        if (!group.isEmpty()) {
            QVector<int> shown;
            int width = 0;
            for (int column = first; column <= last; ++column) {
                if (mView->isColumnHidden(column))
                    continue;
                shown << column;
                width += mHeader->sectionSize(column);
            }
            const int missing = metrics.horizontalAdvance(group) + margin - width;
            for (int i = 0; missing > 0 && i < shown.size(); ++i) {
                const int column = shown.at(i);
                // What is missing is spread evenly, and the first columns take the remainder: 10
                // pixels over 3 columns gives 4, 3 and 3.
                const int share = missing / shown.size() + (i < missing % shown.size() ? 1 : 0);
                const int size = mHeader->sectionSize(column) + share;
                // Raising the required width keeps a later resize by the user from cutting the
                // group title.
                mRequiredWidths[column] = qMax(mRequiredWidths.at(column), size);
                mHeader->resizeSection(column, size);
            }
        }
        first = last + 1;
    }
    mFitting = false;
    mFooterBar->update();
}


int DataGrid::requiredColumnWidth(int column) const
{
    return column >= 0 && column < mRequiredWidths.size() ? mRequiredWidths.at(column) : 0;
}

void DataGrid::openLookupOnEntry(int row, int column, bool byClick)
{
    // enterCell queues this call, so the cursor must still be on the cell and no editor may be
    // open.
    if (currentRow() != row || currentColumn() != column || isEditing())
        return;
    const QString field = fieldOfColumn(column);
    // Nothing opens while the view is not visible.
    if (!hasLookup(field) || !cellEditable(column) || !mView->isVisible())
        return;
    // A chosen value is passed by the keys that move on; the clerk who wants another presses F2 or types.
    if (!byClick && mDataset && mDataset->isOpen() && row == mDataset->currentRow()) {
        // A non-blank value stops an opening by keys; a click still opens the list.
        if (const Field *value = mDataset->findField(field); value && !value->isNull() &&
                                                           !value->asString().trimmed().isEmpty())
            return;
        // An optional rule for each field can also stop an opening by keys.
        if (const LookupEntryRule rule = mLookupEntryRules.value(field.toLower()); rule && !rule())
            return;
    }
    // The move was undone in between, as when storing the header failed and the cursor went back to it.
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != mView && !mView->isAncestorOf(focus))
        return;
    // The list opens with empty text, unlike the typed-character opening in keyPressEvent.
    mLookups.value(field.toLower())(QString());
}

void DataGrid::enterCurrentCell()
{
    // For screens that place the cursor themselves and still want a lookup cell to behave as if
    // the user entered it.
    mView->enterCell(mView->currentIndex());
}

void DataGrid::setLookup(const QString &field, LookupOpener opener, LookupEntryRule opensOnEntry)
{
    // Keys are lower-cased so any spelling of the field matches; a null entry rule removes an
    // earlier one.
    mLookups.insert(field.toLower(), std::move(opener));
    if (opensOnEntry)
        mLookupEntryRules.insert(field.toLower(), std::move(opensOnEntry));
    else
        mLookupEntryRules.remove(field.toLower());
}

bool DataGrid::hasLookup(const QString &field) const
{
    return mLookups.contains(field.toLower());
}

void DataGrid::setRowSelect(bool on)
{
    mView->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

bool DataGrid::rowSelect() const
{
    return mView->selectionBehavior() == QAbstractItemView::SelectRows;
}

int DataGrid::currentRow() const
{
    return mView->currentIndex().isValid() ? mView->currentIndex().row() : -1;
}

int DataGrid::currentColumn() const
{
    return mView->currentIndex().isValid() ? mView->currentIndex().column() : -1;
}

void DataGrid::setCurrentCell(int row, int column)
{
    if (!mModel)
        return;
    mView->setCurrentIndex(mModel->index(row, column));
}

void DataGrid::focusFirstEditableCell()
{
    if (!mModel)
        return;
    // The row is the view's current row, or else the dataset's, and never below 0.
    const int row = qMax(0, currentRow() >= 0 ? currentRow() : (mDataset ? mDataset->currentRow() : 0));
    for (int column = 0; column < mColumns.size(); ++column) {
        if (cellEditable(column) && !mView->isColumnHidden(column)) {
            setCurrentCell(row, column);
            return;
        }
    }
}

bool DataGrid::moveToNextEditable(bool backwards)
{
    if (!mModel || mModel->rowCount() == 0)
        return false;
    // The scan starts from the current cell; with no current cell the column is -1, so a forward
    // scan begins at column 0.
    int row = qMax(0, currentRow());
    int column = currentColumn();
    const int columns = mColumns.size();
    const int rows = mModel->rowCount();
    for (;;) {
        // The scan wraps to the next or previous row. Example: with 3 columns and the cursor on
        // row 0, column 2, a forward step reaches row 1, column 0.
        column += backwards ? -1 : 1;
        if (column >= columns) {
            column = 0;
            ++row;
        } else if (column < 0) {
            column = columns - 1;
            --row;
        }
        // Stepping outside the rows in either direction means no move and false.
        if (row >= rows || row < 0)
            return false;
        // When no column is editable, the scan runs off the rows and returns false.
        if (cellEditable(column) && !mView->isColumnHidden(column)) {
            setCurrentCell(row, column);
            // A refused store of the row keeps the cursor where it was.
            return true;
        }
    }
}

bool DataGrid::isEditing() const
{
    // Any widget standing on the current index counts as an open editor.
    return mView->isPersistentEditorOpen(mView->currentIndex()) || mView->indexWidget(mView->currentIndex());
}

bool DataGrid::commitEditor()
{
    if (!isEditing())
        return true;
    const QModelIndex index = mView->currentIndex();
    QWidget *editor = mView->indexWidget(index);
    if (!editor)
        return true;
    // The delegate's commit is reused, so the refusal rules and the "passed through" check are the
    // same as when the user leaves the cell.
    mDelegate->setModelData(editor, mModel, index);
    // After a refusal the editor stays open with its text, and false tells the caller to stop.
    if (!mDelegate->lastCommitAccepted())
        return false;
    // The editor closes without a move hint, so the cursor stays where it is.
    mView->closeEditorNow(editor);
    return true;
}
