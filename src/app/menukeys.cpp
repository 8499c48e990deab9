/*
 * Gives menu captions unique Alt letters and routes Alt keys between the focused child window and
 * the main window's menu bar. assignAccelerators hands a bar's or menu's actions to assignAmong.
 * That collects the letters already marked, letters the shown unmarked entries before the hidden
 * ones through withAccelerator, then recurses into submenus, each with its own set of used
 * letters. KeyRouter is an application-wide event filter owned by the window. Its only state is
 * whether Alt was pressed with no key after it; it opens the first menu when that Alt is released,
 * or on F10.
 */
#include "menukeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

namespace MenuKeys {

namespace {

// The letter a caption already marks with "&" (not "&&"), lower case; a null QChar without one.
QChar markedLetter(const QString &caption)
{
    // The bound i + 1 < size keeps a trailing "&" from counting as a mark; a "&&" is an escaped
    // ampersand, and both its characters are skipped.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return caption.at(i + 1).toLower();
    }
    return {};
}

void assignAmong(const QList<QAction *> &actions)
{
    QString used;
    QList<QAction *> shown, hidden, unmarked;
    for (QAction *action : actions) {
        // Separators and actions flagged "windowList" neither take a letter nor block one.
        if (action->isSeparator() || action->property("windowList").toBool())
            continue;
        const QChar marked = markedLetter(action->text());
        // Marked letters are collected across all siblings before any are assigned, so an unmarked
        // entry never takes a letter that a later sibling already marks.
        if (!marked.isNull())
            used += marked;
        else
            (action->isVisible() ? shown : hidden) << action;
    }
    for (QAction *action : std::as_const(shown))
        action->setText(withAccelerator(action->text(), used));
    for (QAction *action : std::as_const(hidden))
        action->setText(withAccelerator(action->text(), used));
    for (QAction *action : actions) {
        if (QMenu *sub = action->menu())
            assignAccelerators(sub);
    }
}

} // namespace

QString withAccelerator(const QString &caption, QString &used)
{
    if (!markedLetter(caption).isNull())
        return caption;
    QList<qsizetype> candidates;
    static const QRegularExpression code(QStringLiteral("^\\d{3}\\."));
    // Candidate order for "682. Ke Tenun": index 2 (the '2') first, because the caption starts
    // with a three-digit code. Then the word initials 'K' (5) and 'T' (8), then every letter or
    // digit. Duplicates are simply skipped as used.
    if (code.match(caption).hasMatch())
        candidates << 2;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i).isLetter() && (i == 0 || !caption.at(i - 1).isLetterOrNumber()))
            candidates << i;
    }
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i).isLetterOrNumber())
            candidates << i;
    }
    for (qsizetype i : std::as_const(candidates)) {
        const QChar letter = caption.at(i).toLower();
        if (used.contains(letter))
            continue;
        used += letter;
        QString text = caption;
        // Ampersands are doubled so they still show literally. For example, "Save &" with 's' free
        // becomes "&Save &&".
        text.replace(QLatin1String("&"), QLatin1String("&&"));
        // Every "&" before position i was doubled.
        const qsizetype shift = caption.left(i).count(u'&');
        return text.insert(i + shift, u'&');
    }
    // With every candidate used, the caption stays unmarked and `used` is unchanged.
    return caption;
}

void assignAccelerators(QMenuBar *bar)
{
    assignAmong(bar->actions());
}

void assignAccelerators(QMenu *menu)
{
    assignAmong(menu->actions());
}

KeyRouter::KeyRouter(QMainWindow *window) : QObject(window), mWindow(window)
{
    qApp->installEventFilter(this);
}

// The shown, enabled button of the child window holding the focus whose Alt letter is `key`'s.
static QAbstractButton *childButtonFor(const QKeyEvent *key)
{
    // Shift and keypad are masked out, so Alt+Shift+letter matches too; any Ctrl or Meta makes the
    // modifiers differ and the key passes.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::AltModifier || key->key() == Qt::Key_Alt)
        return nullptr;
    // While a popup or dialog is up, Alt letters are left to it.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return nullptr;
    QMdiSubWindow *child = nullptr;
    for (QWidget *w = QApplication::focusWidget(); w && !child; w = w->parentWidget())
        child = qobject_cast<QMdiSubWindow *>(w);
    if (!child)
        return nullptr;
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(key->key())));
    for (QAbstractButton *button : child->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && button->isEnabled() && button->shortcut() == wanted)
            return button;
    }
    return nullptr;
}

bool KeyRouter::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched)
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::ShortcutOverride) {
        // The child's button takes the letter: the frame's shortcuts do not see it.
        if (childButtonFor(key)) {
            event->accept();
            return true;
        }
        return false;
    }
    if (type == QEvent::KeyPress) {
        if (key->key() == Qt::Key_Alt && !key->isAutoRepeat()) {
            mAltAlone = true;
            return false;
        }
        // Any other key between the Alt press and its release clears the flag, so Alt+letter or
        // Alt+Tab never opens the menu on release.
        mAltAlone = false;
        if (QAbstractButton *button = childButtonFor(key)) {
            // As the button's own Alt letter does: the focus to it, then its click.
            button->setFocus(Qt::ShortcutFocusReason);
            button->animateClick();
            return true;
        }
        if (key->key() == Qt::Key_F10 && !key->modifiers())
            return openFirstMenu();
        return false;
    }
    if (key->key() != Qt::Key_Alt || key->isAutoRepeat())
        return false;
    const bool alone = mAltAlone;
    mAltAlone = false;
    // The Alt release is consumed only when a menu was actually activated; otherwise it passes on
    // as usual.
    return alone && openFirstMenu();
}

bool KeyRouter::openFirstMenu()
{
    // Does nothing when the window is gone (the QPointer is null), not active, or covered by a
    // popup or dialog, and lets the key pass on.
    if (!mWindow || !mWindow->isActiveWindow() || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget())
        return false;
    QMenuBar *bar = mWindow->menuBar();
    for (QAction *action : bar->actions()) {
        if (action->isVisible() && action->isEnabled() && action->menu()) {
            bar->setActiveAction(action);
            return true;
        }
    }
    return false;
}

} // namespace MenuKeys
