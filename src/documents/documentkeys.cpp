// The keyboard flow of every document screen, declared once for all families: where the focus goes when a
// page is shown, the order in which Tab walks the input page (the header's fields as the member declares
// them, then the line grid, "Posting" and "&Simpan"; Ctrl+Return goes straight into the grid), the page
// keys, and the item list of a line the clerk starts with Enter. The grid's own keys (Enter and Tab from cell to cell, F2, Ctrl+Del) are the grid's and
// the line grid's; the buttons' Alt keys are their captions'.
#include "documentscreen.h"

#include "documentscreenparts.h"
#include "widgets/datepicker.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace DocumentParts;

void DocumentScreen::setUpKeyboardFlow()
{
    QWidget *previous = nullptr;
    const auto chain = [&previous](QWidget *next) {
        if (!next)
            return;
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (const HeaderField &field : std::as_const(mDeclaration.headerFields))
        chain(headerEditor(field.field));
    chain(mLineGrid->view());
    chain(mPosting);
    chain(button(QStringLiteral("BtnSimpan")));
    // The arrows beside the header's list fields are for the mouse; the keys open those lists by typing.
    for (QToolButton *drop : findChildren<QToolButton *>()) {
        if (drop->objectName().endsWith(QLatin1String("Drop")))
            drop->setFocusPolicy(Qt::NoFocus);
    }

    // Ctrl+Return: from anywhere on the input page into the line grid, as Tab past the header does (the
    // header is stored and a new document's first line starts, its first list open).
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *toLines = new QShortcut(keys, mInputPage);
        toLines->setContext(Qt::WidgetWithChildrenShortcut);
        connect(toLines, &QShortcut::activated, this, [this] {
            QTableView *view = mLineGrid->view();
            if (!view->hasFocus() && mLineGrid->isVisible())
                view->setFocus(Qt::TabFocusReason);
        });
    }

    // Ctrl+PgDown / Ctrl+PgUp: the next or previous page, wherever the focus is on the screen; a date
    // field never takes them as a step of its date.
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
    next->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this, [this] { switchPage(1); });
    auto *back = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, [this] { switchPage(-1); });
    for (QWidget *date : {static_cast<QWidget *>(mStart), static_cast<QWidget *>(mEnd)}) {
        date->installEventFilter(this);
        for (QWidget *inner : date->findChildren<QWidget *>())
            inner->installEventFilter(this);
    }
}

bool DocumentScreen::pageKeyFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !(widget == mStart || widget == mEnd || mStart->isAncestorOf(widget) || mEnd->isAncestorOf(widget)))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool pageKey = (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) &&
                         (key->modifiers() & Qt::ControlModifier);
    if (!pageKey)
        return false;
    if (event->type() == QEvent::KeyPress)
        switchPage(key->key() == Qt::Key_PageDown ? 1 : -1);
    event->accept();
    return true;
}

void DocumentScreen::switchPage(int step)
{
    const int count = mPages->count();
    int index = mPages->currentIndex();
    for (int i = 0; i < count; ++i) {
        index = (index + step + count) % count;
        if (mPages->isTabVisible(index) && mPages->isTabEnabled(index))
            break;
    }
    if (index == mPages->currentIndex())
        return;
    mPages->setCurrentIndex(index);
    focusPage();
}

void DocumentScreen::focusPage()
{
    switch (mPages->currentIndex()) {
    case InputPage: {
        QWidget *reference = mMaster->state() == Dataset::State::Insert ? headerEditor(mDeclaration.referenceField)
                                                                        : nullptr;
        if (reference && reference->isEnabled())
            reference->setFocus(Qt::OtherFocusReason);
        else if (QPushButton *add = button(QStringLiteral("BtnBaru")); add && add->isVisible() && add->isEnabled())
            add->setFocus(Qt::OtherFocusReason);
        else
            mLineGrid->view()->setFocus(Qt::OtherFocusReason);
        break;
    }
    case BrowsePage:
        mStart->setFocus(Qt::OtherFocusReason);
        break;
    default:
        mSop->setFocus(Qt::OtherFocusReason);
        break;
    }
}

void DocumentScreen::startLineByUser()
{
    if (appendLine())
        mLineGrid->enterCurrentCell();
}
