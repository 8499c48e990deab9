#include "lookuplist.h"

#include "core/dataset.h"
#include "core/datasetmodel.h"
#include "core/dberror.h"
#include "core/prompt.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// How long after the Filter box closed the list takes the focus back from the screen's window.
constexpr qint64 ReclaimMs = 1500;

// The list no longer goes back to `returnFocus` nor watches its keys.
void forgetReturnFocus(QPointer<QWidget> &returnFocus, QObject *list)
{
    if (QWidget *back = returnFocus.data())
        back->removeEventFilter(list);
    returnFocus = nullptr;
}

} // namespace

LookupList::LookupList(Dataset *list, QWidget *parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint), mList(list)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // The list's dataset goes with the list, after the view that shows it.
    mList->setParent(this);
    mList->setReadOnly(true);
    mModel = new DatasetModel(*mList, this);
    mSearch = new QLineEdit(this);
    mSearch->setObjectName(QStringLiteral("LookupSearch"));
    mView = new QTableView(this);
    mView->setModel(mModel);
    mView->setSelectionBehavior(QAbstractItemView::SelectRows);
    mView->setSelectionMode(QAbstractItemView::SingleSelection);
    mView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mView->verticalHeader()->hide();
    mView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    mFilterButton = new QPushButton(tr("&Filter"), this);
    mFilterButton->setObjectName(QStringLiteral("BtnFilter"));
    mFilterButton->setVisible(false);
    mFilterButton->setAutoDefault(false);
    // Clicking "&Filter" leaves the keys with the search line, so Down and Enter go on in the rows.
    mFilterButton->setFocusPolicy(Qt::NoFocus);

    mRefreshButton = new QPushButton(tr("&Refresh"), this);
    mRefreshButton->setObjectName(QStringLiteral("BtnRefresh"));
    mRefreshButton->setVisible(false);
    mRefreshButton->setAutoDefault(false);
    mRefreshButton->setFocusPolicy(Qt::NoFocus);

    auto *top = new QHBoxLayout;
    top->addWidget(mSearch, 1);
    top->addWidget(mFilterButton);
    top->addWidget(mRefreshButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(mView, 1);

    connect(mSearch, &QLineEdit::textEdited, this, [this](const QString &text) { search(text); });
    connect(mView, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { choose(index.row()); });
    connect(mFilterButton, &QPushButton::clicked, this, &LookupList::askFilter);
    connect(mRefreshButton, &QPushButton::clicked, this, &LookupList::refresh);
    connect(mView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != mList->currentRow())
                    mList->setCurrentRow(current.row());
            });
    mSearch->installEventFilter(this);
    mView->installEventFilter(this);
    // The list is the clerk's until the keyboard goes elsewhere: a click into the grid, another field or
    // button closes it, so no list stays drawn over the screen. A message or question shown over it (a
    // modal window) does not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!isVisible() || !now || now == this || isAncestorOf(now) || QApplication::activeModalWidget() ||
            mAskingFilter)
            return;
        if (QDateTime::currentMSecsSinceEpoch() < mReclaimUntil) {
            // The Filter box just closed and the window system gave the screen's window the focus.
            QTimer::singleShot(0, this, &LookupList::reclaimFocus);
            return;
        }
        forgetReturnFocus(mReturnFocus, this);
        hide();
    });
    resize(560, 280);
}

LookupList::~LookupList()
{
    mView->setModel(nullptr);
    delete mModel;
    mModel = nullptr;
}

void LookupList::setColumns(const QVector<LookupColumn> &columns)
{
    mColumns = columns;
    QStringList fields;
    for (const LookupColumn &column : columns) {
        fields << column.field;
        if (Field *field = mList->findField(column.field))
            field->setLabel(column.title);
        else
            mList->defineField(column.field).setLabel(column.title);
    }
    mModel->setColumns(fields);
    const int character = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QHeaderView *header = mView->horizontalHeader();
    const QFontMetrics titleMetrics(header->font());
    const int titleMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
    int total = 0;
    for (int i = 0; i < columns.size(); ++i) {
        // Wide enough for its title too ("Kode WARNA").
        const int width = qMax(qMax(2, columns.at(i).width) * character + 8,
                               titleMetrics.horizontalAdvance(columns.at(i).title) + titleMargin);
        mView->setColumnWidth(i, width);
        total += width;
    }
    resize(qMin(qMax(total + 24, 240), 900), height());
}

void LookupList::setFilterEnabled(bool on)
{
    mFilterButton->setVisible(on);
}

bool LookupList::filterEnabled() const
{
    return !mFilterButton->isHidden();
}

void LookupList::setRefreshEnabled(bool on)
{
    mRefreshButton->setVisible(on);
}

bool LookupList::refreshEnabled() const
{
    return !mRefreshButton->isHidden();
}

void LookupList::refresh()
{
    try {
        runRequery();
    } catch (const DbError &error) {
        showDatabaseError(error);
    }
    if (mModel->rowCount() > 0) {
        mView->setCurrentIndex(mModel->index(0, 0));
        search(mSearch->text());
    }
    if (isVisible())
        mSearch->setFocus();
}

void LookupList::runRequery()
{
    if (requery)
        requery(*mList, mFilter);
    else {
        mList->close();
        mList->open();
    }
    // Titles come from the declared columns whatever the query's labels.
    for (const LookupColumn &column : mColumns) {
        if (Field *field = mList->findField(column.field))
            field->setLabel(column.title);
    }
    fitNumberColumns();
}

void LookupList::fitNumberColumns()
{
    // A quantity the clerk chooses by is shown whole: a number column is widened to its widest value as
    // the field's display format prints it (the largest and the smallest value print the most characters).
    const QFontMetrics metrics(mView->font());
    for (int column = 0; column < mColumns.size(); ++column) {
        const Field *field = mList->findField(mColumns.at(column).field);
        if (!field || (field->type() != FieldType::Numeric && field->type() != FieldType::Integer))
            continue;
        QVariant largest, smallest;
        for (int row = 0; row < mList->rowCount(); ++row) {
            const QVariant value = mList->valueAt(row, field->index());
            if (value.isNull() || !value.isValid())
                continue;
            if (!largest.isValid() || value.toDouble() > largest.toDouble())
                largest = value;
            if (!smallest.isValid() || value.toDouble() < smallest.toDouble())
                smallest = value;
        }
        int width = 0;
        for (const QVariant &value : {largest, smallest}) {
            if (value.isValid())
                width = qMax(width, metrics.horizontalAdvance(field->displayTextOf(value)) + 10);
        }
        if (width > mView->columnWidth(column))
            mView->setColumnWidth(column, width);
    }
    // The list grows with its columns, as far as the screen allows.
    int total = 0;
    for (int column = 0; column < mColumns.size(); ++column)
        total += mView->columnWidth(column);
    int widest = 1200;
    if (const QScreen *screen = this->screen())
        widest = qMax(widest, screen->availableGeometry().width() - 40);
    if (total + 24 > width())
        resize(qMin(total + 24, widest), height());
}

void LookupList::reload()
{
    runRequery();
}

bool LookupList::open(const QString &typedText, const QRect &anchorRect)
{
    try {
        runRequery();
    } catch (const DbError &error) {
        showDatabaseError(error);
        return false;
    } catch (const Abort &refusal) {
        if (!refusal.message().isEmpty())
            showMessage(refusal.message(), Prompt::Icon::Warning);
        return false;
    }
    mAnchorRect = anchorRect;
    if (anchorRect.isValid()) {
        QPoint at = anchorRect.bottomLeft();
        if (QScreen *screen = QGuiApplication::screenAt(at)) {
            const QRect available = screen->availableGeometry();
            if (at.y() + height() > available.bottom())
                at.setY(anchorRect.top() - height());
            at.setX(qMin(at.x(), available.right() - width()));
        }
        move(at);
    }
    if (!isVisible()) {
        QWidget *focus = QApplication::focusWidget();
        forgetReturnFocus(mReturnFocus, this);
        mReturnFocus = focus && focus->window() != window() ? focus : nullptr;
        // Escape where the list was opened from (the grid cell keeps the keyboard on some desktops) closes
        // the list first.
        if (mReturnFocus)
            mReturnFocus->installEventFilter(this);
    }
    mSearch->setText(typedText);
    if (mModel->rowCount() > 0)
        mView->setCurrentIndex(mModel->index(0, 0));
    if (!typedText.isEmpty())
        search(typedText);
    show();
    raise();
    activateWindow();
    mSearch->setFocus();
    mSearch->end(false);
    setProperty("openedAt", QDateTime::currentMSecsSinceEpoch());
    // While it is open, a click anywhere else in the application closes it (see eventFilter).
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
    return true;
}

bool LookupList::search(const QString &text)
{
    if (text.isEmpty() || mColumns.isEmpty())
        return false;
    // The first column that begins with the text, then any shown column that begins with it, then any
    // shown column that holds it: a colour code typed into the item list ("B02") finds its row too.
    const auto matches = [&](int row, int column, bool anywhere) {
        const QString shown = this->text(row, mColumns.at(column).field);
        return anywhere ? shown.contains(text, Qt::CaseInsensitive) : shown.startsWith(text, Qt::CaseInsensitive);
    };
    const auto found = [&](int row) {
        mView->setCurrentIndex(mModel->index(row, 0));
        mView->scrollTo(mModel->index(row, 0));
        return true;
    };
    const int rows = mList->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (matches(row, 0, false))
            return found(row);
    }
    for (const bool anywhere : {false, true}) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < mColumns.size(); ++column) {
                if (matches(row, column, anywhere))
                    return found(row);
            }
        }
    }
    return false;
}

bool LookupList::choose(int row)
{
    if (row < 0 || row >= mList->rowCount())
        return false;
    mList->setCurrentRow(row);
    hide();
    if (chosen) {
        try {
            chosen(*mList);
        } catch (const Abort &refusal) {
            if (!refusal.message().isEmpty())
                showMessage(refusal.message(), Prompt::Icon::Warning);
        } catch (const DbError &error) {
            showDatabaseError(error);
        }
    }
    return true;
}

bool LookupList::chooseWhere(const QString &fieldName, const QVariant &value)
{
    Field *field = mList->findField(fieldName);
    if (!field)
        return false;
    const int column = mList->fieldNames().indexOf(field->name());
    for (int row = 0; row < mList->rowCount(); ++row) {
        if (mList->valueAt(row, column) == value ||
            mList->valueAt(row, column).toString() == value.toString())
            return choose(row);
    }
    return false;
}

void LookupList::askFilter()
{
    askKeepingTheList([this] {
        const std::optional<QString> text = Prompt::instance().input(tr("Filter"), tr("Filter : "), mFilter);
        if (!text)
            return;
        mFilter = *text;
        try {
            runRequery();
        } catch (const DbError &error) {
            showDatabaseError(error);
        }
        if (mModel->rowCount() > 0)
            mView->setCurrentIndex(mModel->index(0, 0));
    });
}

void LookupList::askKeepingTheList(const std::function<void()> &ask)
{
    mAskingFilter = true;
    try {
        ask();
    } catch (...) {
        mAskingFilter = false;
        throw;
    }
    mAskingFilter = false;
    // The rows found start at the first, for Down and Enter.
    if (mModel->rowCount() > 0 && !mView->currentIndex().isValid())
        mView->setCurrentIndex(mModel->index(0, 0));
    // The keys go on in the list, filtered or not: Down moves through the rows found, Enter chooses. The
    // box's closing may give the focus to the screen's window a moment later (the window system's choice,
    // not the clerk's): the list takes it back then.
    if (isVisible()) {
        mReclaimUntil = QDateTime::currentMSecsSinceEpoch() + ReclaimMs;
        reclaimFocus();
    }
}

void LookupList::reclaimFocus()
{
    if (!isVisible())
        return;
    raise();
    activateWindow();
    mSearch->setFocus();
}

int LookupList::rowCount() const
{
    return mList->isOpen() ? mList->rowCount() : 0;
}

QString LookupList::text(int row, const QString &fieldName) const
{
    for (int i = 0; i < mColumns.size(); ++i) {
        if (mColumns.at(i).field.compare(fieldName, Qt::CaseInsensitive) == 0)
            return mModel->data(mModel->index(row, i)).toString();
    }
    return {};
}

void LookupList::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    mReclaimUntil = 0;
    qApp->removeEventFilter(this);
    if (QWidget *back = mReturnFocus.data()) {
        forgetReturnFocus(mReturnFocus, this);
        if (back->isVisible()) {
            back->window()->activateWindow();
            back->setFocus(Qt::OtherFocusReason);
        }
    }
}

void LookupList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool LookupList::eventFilter(QObject *watched, QEvent *event)
{
    // The clerk's own click or key ends the moment in which the list takes the focus back.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) && mReclaimUntil &&
        watched->isWidgetType() && watched != this && !isAncestorOf(static_cast<QWidget *>(watched)) &&
        !QApplication::activeModalWidget() && event->spontaneous())
        mReclaimUntil = 0;
    // A click outside the list (into the grid, on a field or a button) closes it and goes on to where it
    // was aimed; the keyboard stays where the click puts it. A modal message or question over the list
    // leaves it open.
    if (event->type() == QEvent::MouseButtonPress && isVisible() && watched->isWidgetType()) {
        auto *target = static_cast<QWidget *>(watched);
        // The second click of the double click that opened the list, on the same cell, leaves it open; a
        // quick click anywhere else closes it.
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        const bool second = mReturnFocus && (target == mReturnFocus || mReturnFocus->isAncestorOf(target)) &&
                            (!mAnchorRect.isValid() || mAnchorRect.contains(at)) &&
                            QDateTime::currentMSecsSinceEpoch() - property("openedAt").toLongLong() <=
                                QApplication::doubleClickInterval();
        if (target != this && !isAncestorOf(target) && !second && !QApplication::activeModalWidget()) {
            forgetReturnFocus(mReturnFocus, this);
            hide();
            target->window()->activateWindow();
        }
        return false;
    }
    if (watched != mSearch && watched != mView) {
        // The widget the list was opened from.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
            isVisible()) {
            hide();
            return true;
        }
        return QFrame::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            choose(mView->currentIndex().row());
            return true;
        case Qt::Key_Escape:
            hide();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (watched == mSearch) {
                QCoreApplication::sendEvent(mView, event);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}
