#include "datagrid.h"

#include "core/dataset.h"
#include "core/datasetmodel.h"
#include "core/dberror.h"
#include "core/prompt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------------------
// GroupHeaderView

GroupHeaderView::GroupHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void GroupHeaderView::setGroups(const QStringList &groups)
{
    mGroups = groups;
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
    for (const QString &group : mGroups) {
        if (!group.isEmpty())
            return true;
    }
    return false;
}

QSize GroupHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    const int line = fontMetrics().height() + 6;
    size.setHeight(hasGroups() ? 2 * line : line);
    return size;
}

void GroupHeaderView::paintSection(QPainter *painter, const QRect &rect, int logical) const
{
    if (!rect.isValid())
        return;
    const QString title = logical < mTitles.size()
                              ? mTitles.at(logical)
                              : model() ? model()->headerData(logical, orientation()).toString() : QString();
    const QString group = logical < mGroups.size() ? mGroups.at(logical) : QString();

    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logical;
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::Middle;

    if (group.isEmpty()) {
        option.rect = rect;
        option.text = title;
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        return;
    }

    // Upper half: this section's share of the group band; the caption is centred over the whole run of
    // adjacent sections with the same group and clipped to this section.
    const int half = rect.height() / 2;
    QRect top(rect.left(), rect.top(), rect.width(), half);
    QRect bottom(rect.left(), rect.top() + half, rect.width(), rect.height() - half);

    int visual = visualIndex(logical);
    int first = visual;
    int last = visual;
    while (first > 0) {
        int l = logicalIndex(first - 1);
        if (l < 0 || l >= mGroups.size() || mGroups.at(l) != group || isSectionHidden(l))
            break;
        --first;
    }
    while (last + 1 < count()) {
        int l = logicalIndex(last + 1);
        if (l < 0 || l >= mGroups.size() || mGroups.at(l) != group || isSectionHidden(l))
            break;
        ++last;
    }
    const int spanLeft = sectionViewportPosition(logicalIndex(first));
    const int spanRight = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    QRect span(spanLeft, top.top(), spanRight - spanLeft, top.height());

    option.rect = top;
    option.text.clear();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    painter->save();
    painter->setClipRect(top);
    // Hide the section borders inside the group band.
    if (visual > first)
        painter->fillRect(QRect(top.left(), top.top() + 1, 2, top.height() - 2), palette().button());
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(span, Qt::AlignCenter, group);
    painter->restore();

    option.rect = bottom;
    option.text = title;
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
}

// ---------------------------------------------------------------------------------------------------------
// DataGridDelegate

DataGridDelegate::DataGridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), mGrid(grid) {}

QWidget *DataGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    Q_UNUSED(option)
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    const QVariant value = index.data(Qt::EditRole);
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
        value.typeId() == QMetaType::Int)
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return editor;
}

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
    // A refused text stays in the editor until the user changes it or leaves with Escape.
    if (lineEdit->property("refusedText").toBool())
        return;
    const QString text = editText(index, mGrid);
    lineEdit->setText(text);
    lineEdit->setProperty("originalText", text);
    lineEdit->selectAll();
}

void DataGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    if (!lineEdit) {
        QStyledItemDelegate::setModelData(editor, model, index);
        mLastCommitAccepted = true;
        return;
    }
    const QString text = lineEdit->text();
    if (!lineEdit->property("refusedText").toBool() && text == lineEdit->property("originalText").toString()) {
        mLastCommitAccepted = true; // passing through a cell changes nothing
        return;
    }
    const QVariant value = text.trimmed().isEmpty() ? QVariant() : QVariant(text);
    mLastCommitAccepted = model->setData(index, value, Qt::EditRole);
    lineEdit->setProperty("refusedText", !mLastCommitAccepted);
    if (mLastCommitAccepted)
        lineEdit->setProperty("originalText", text);
}

void DataGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant value = index.data(Qt::EditRole);
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
        value.typeId() == QMetaType::Int)
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    if (option->state & QStyle::State_Selected)
        return;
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

    void closeEditorNow(QWidget *editor) { QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint); }

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        if (index.isValid() && trigger != NoEditTriggers && !mGrid->cellEditable(index.column()))
            return false;
        if (index.isValid() && mGrid->hasLookup(mGrid->fieldOfColumn(index.column())) &&
            trigger != NoEditTriggers && trigger != AllEditTriggers)
            return false; // lookup cells are filled from their list
        return QTableView::edit(index, trigger, event);
    }

    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        if (hint != QAbstractItemDelegate::RevertModelCache && !mGrid->mDelegate->lastCommitAccepted()) {
            editor->setFocus();
            return; // the refused text stays in the open editor
        }
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        switch (hint) {
        case QAbstractItemDelegate::EditNextItem:
        case QAbstractItemDelegate::SubmitModelCache:
            if (!mGrid->moveToNextEditable(false))
                emit mGrid->endOfRows();
            break;
        case QAbstractItemDelegate::EditPreviousItem:
            mGrid->moveToNextEditable(true);
            break;
        default:
            break;
        }
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if (state() != EditingState) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Tab && !event->modifiers())) {
                if (!mGrid->moveToNextEditable(false))
                    emit mGrid->endOfRows();
                event->accept();
                return;
            }
            if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier))) {
                mGrid->moveToNextEditable(true);
                event->accept();
                return;
            }
            if (key == Qt::Key_Escape) {
                emit mGrid->cancelRequested();
                event->accept();
                return;
            }
            const QModelIndex current = currentIndex();
            if (current.isValid()) {
                const QString field = mGrid->fieldOfColumn(current.column());
                if (mGrid->hasLookup(field) && mGrid->cellEditable(current.column())) {
                    const QString text = event->text();
                    const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
                    const bool opener = key == Qt::Key_F2 ||
                                        (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
                    if (printable || opener) {
                        mGrid->mLookups.value(field.toLower())(printable ? text : QString());
                        event->accept();
                        return;
                    }
                }
            }
        }
        QTableView::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QTableView::focusInEvent(event);
        emit mGrid->entered();
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        QTableView::mouseDoubleClickEvent(event);
        emit mGrid->doubleClicked();
    }

private:
    DataGrid *mGrid;
};

// ---------------------------------------------------------------------------------------------------------
// FooterBar: the footer line under the rows, aligned with the columns.

class DataGrid::FooterBar : public QWidget
{
public:
    explicit FooterBar(DataGrid *grid) : QWidget(grid), mGrid(grid) {}

    QSize sizeHint() const override { return {100, fontMetrics().height() + 8}; }

    QRect cellRect(int column) const
    {
        QTableView *view = mGrid->view();
        const int left = view->viewport()->mapTo(mGrid, QPoint(0, 0)).x() - x();
        return QRect(left + view->horizontalHeader()->sectionViewportPosition(column), 0,
                     view->horizontalHeader()->sectionSize(column), height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        QTableView *view = mGrid->view();
        const int viewportLeft = view->viewport()->mapTo(mGrid, QPoint(0, 0)).x() - x();
        painter.setClipRect(QRect(viewportLeft, 0, view->viewport()->width(), height()));
        painter.setPen(palette().color(QPalette::Mid));
        for (int column = 0; column < mGrid->mColumns.size(); ++column) {
            if (view->isColumnHidden(column))
                continue;
            const QRect cell = cellRect(column);
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            const QString text = mGrid->mFooters.value(mGrid->mColumns.at(column).field.toLower());
            if (!text.isEmpty()) {
                painter.setPen(palette().color(QPalette::ButtonText));
                painter.drawText(cell.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
            }
        }
    }

private:
    DataGrid *mGrid;
};

// ---------------------------------------------------------------------------------------------------------
// DataGrid

DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    mView = new DataGridView(this);
    mHeader = new GroupHeaderView(mView);
    mView->setHorizontalHeader(mHeader);
    mDelegate = new DataGridDelegate(this);
    mView->setItemDelegate(mDelegate);
    mView->verticalHeader()->hide();
    mView->verticalHeader()->setMinimumSectionSize(4);
    mView->setSelectionMode(QAbstractItemView::SingleSelection);
    mView->setSelectionBehavior(QAbstractItemView::SelectItems);
    mView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    mView->setTabKeyNavigation(false);
    mView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    mFooterBar = new FooterBar(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mView);
    layout->addWidget(mFooterBar);

    connect(mHeader, &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && section < mColumns.size())
            emit titleClicked(mColumns.at(section).field);
    });
    connect(mHeader, &QHeaderView::sectionResized, mFooterBar, qOverload<>(&QWidget::update));
    connect(mHeader, &QHeaderView::geometriesChanged, mFooterBar, qOverload<>(&QWidget::update));
    connect(mView->horizontalScrollBar(), &QScrollBar::valueChanged, mFooterBar, qOverload<>(&QWidget::update));
    applyRowHeight();
}

DataGrid::~DataGrid()
{
    setDataset(nullptr);
}

QTableView *DataGrid::view() const
{
    return mView;
}

void DataGrid::setDataset(Dataset *dataset)
{
    if (mModel) {
        mView->setModel(nullptr);
        delete mModel;
        mModel = nullptr;
    }
    if (mDataset)
        disconnect(mDataset, nullptr, this, nullptr);
    mDataset = dataset;
    if (!dataset)
        return;
    mModel = new DatasetModel(*dataset, this);
    QStringList fields;
    for (const GridColumn &column : mColumns)
        fields << column.field;
    mModel->setColumns(fields);
    mView->setModel(mModel);
    applyColumnWidths();

    // The grid's current row follows the dataset's, and a row change made in the grid moves the dataset:
    // leaving a row that is being edited stores it first, as data-entry grids do; a refused store keeps the
    // cursor on that row.
    connect(dataset, &Dataset::currentRowChanged, this, [this](int row) {
        if (row < 0 || row == mView->currentIndex().row())
            return;
        const int column = qMax(0, mView->currentIndex().column());
        QSignalBlocker block(mView->selectionModel());
        mView->setCurrentIndex(mModel->index(row, column));
    });
    connect(mView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (!mDataset || !current.isValid() || current.row() == mDataset->currentRow())
                    return;
                if (mDataset->isEditing() && previous.isValid()) {
                    try {
                        mDataset->post();
                    } catch (const Abort &refusal) {
                        if (!refusal.message().isEmpty())
                            showMessage(refusal.message(), Prompt::Icon::Warning);
                    } catch (const DbError &error) {
                        showMessage(error.userText(), Prompt::Icon::Error);
                    }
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
                if (current.row() < mDataset->rowCount())
                    mDataset->setCurrentRow(current.row());
            });
}

void DataGrid::setColumns(const QVector<GridColumn> &columns)
{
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
        applyColumnWidths();
    }
    mFooterBar->update();
}

int DataGrid::columnOfField(const QString &field) const
{
    for (int i = 0; i < mColumns.size(); ++i) {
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

bool DataGrid::cellEditable(int column) const
{
    if (mGridReadOnly || isColumnReadOnly(column) || !mDataset || mDataset->isReadOnly())
        return false;
    Field *field = mDataset->findField(fieldOfColumn(column));
    return field && !field->isReadOnly() && !field->isCalculated();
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

void DataGrid::setFooter(const QString &field, const QString &text)
{
    mFooters.insert(field.toLower(), text);
    mFooterBar->update();
}

QString DataGrid::footer(const QString &field) const
{
    return mFooters.value(field.toLower());
}

void DataGrid::clearFooters()
{
    mFooters.clear();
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

QPair<QColor, QColor> DataGrid::cellColours(int row, int column) const
{
    if (!mColoursEnabled)
        return {};
    if (mView->selectionModel() && mView->selectionModel()->isSelected(mModel->index(row, column)))
        return {};
    if (isColumnReadOnly(column))
        return {mReadBackground, mReadText};
    return {mEditBackground, mEditText};
}

void DataGrid::setGridFont(const QFont &font)
{
    mView->setFont(font);
    applyColumnWidths();
    applyRowHeight();
}

QFont DataGrid::gridFont() const
{
    return mView->font();
}

void DataGrid::setRowHeightPercent(int percent)
{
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
    const int character = metrics.horizontalAdvance(QLatin1Char('0'));
    for (int i = 0; i < mColumns.size(); ++i)
        mView->setColumnWidth(i, qMax(2, mColumns.at(i).width) * character + 8);
    mFooterBar->update();
}

void DataGrid::setLookup(const QString &field, LookupOpener opener)
{
    mLookups.insert(field.toLower(), std::move(opener));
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
    int row = qMax(0, currentRow());
    int column = currentColumn();
    const int columns = mColumns.size();
    const int rows = mModel->rowCount();
    for (;;) {
        column += backwards ? -1 : 1;
        if (column >= columns) {
            column = 0;
            ++row;
        } else if (column < 0) {
            column = columns - 1;
            --row;
        }
        if (row >= rows || row < 0)
            return false;
        if (cellEditable(column) && !mView->isColumnHidden(column)) {
            setCurrentCell(row, column);
            // A refused store of the row keeps the cursor where it was.
            return true;
        }
    }
}

bool DataGrid::isEditing() const
{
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
    mDelegate->setModelData(editor, mModel, index);
    if (!mDelegate->lastCommitAccepted())
        return false;
    mView->closeEditorNow(editor);
    return true;
}
