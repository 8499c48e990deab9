/*
 * An application-wide event filter that acts on three kinds of event. On a bare Return it presses
 * a focused push or tool button. On Polish it gives a button its theme picture. On Show it gives a
 * dialog's unmarked push buttons a free Alt letter. installButtonKeys keeps a single filter per
 * application by looking for a direct child with the object name the constructor sets, and
 * removeButtonKeys finds that child the same way and deletes it. giveButtonsKeys first collects
 * every letter the window already marks, then hands out free letters to the push buttons in the
 * order findChildren returns them.
 */
#include "buttonkeys.h"

#include "buttonpictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

// The object name is how installButtonKeys and removeButtonKeys find the installed filter; with
// another name each install call would add another filter.
ButtonKeys::ButtonKeys(QObject *parent) : QObject(parent) {
    setObjectName(QStringLiteral("ButtonKeys"));
}

namespace {

bool isReturn(const QKeyEvent &key) {
    // The keypad flag is masked out so that Enter on the number pad counts as Return; Shift, Ctrl
    // or Alt with it makes it no Return here.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

// Qt presses a dialog's push button on Return by itself (its auto-default), and a button that is the
// dialog's default; every other focused push or tool button is pressed here.
bool pressesByItself(const QAbstractButton &button) {
    // Tool buttons have no auto-default, so they always fall through to false and are pressed by
    // the filter.
    if (auto *push = qobject_cast<const QPushButton *>(&button))
        return push->autoDefault() || push->isDefault();
    return false;
}

} // namespace

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Only push and tool buttons are handled; check boxes and radio buttons are
        // QAbstractButtons too, but they keep Qt's own keys.
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)))
            break;
        // Buttons Qt already presses on Return are left to Qt, so a dialog button is not clicked
        // twice by one key.
        if (!isReturn(*static_cast<QKeyEvent *>(event)) || pressesByItself(*button))
            break;
        // The filter sees key presses for the whole application, so a hidden, disabled or
        // unfocused button is not pressed.
        if (!button->isEnabled() || !button->isVisible() || !button->hasFocus())
            break;
        // Returning true consumes the key, so neither the button nor its parents act on the same
        // Return again.
        button->click();
        return true;
    }
    // Polish comes before a widget is first shown, so a button has its picture from its first
    // paint; giveButtonPicture leaves a button that already has an icon alone.
    case QEvent::Polish:
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            giveButtonPicture(button);
        break;
    // Runs on every show, including a dialog shown again; captions already marked are skipped, so
    // a repeat run only marks buttons that are still unmarked.
    case QEvent::Show:
        if (auto *dialog = qobject_cast<QDialog *>(watched))
            giveButtonsKeys(dialog);
        break;
    default:
        break;
    }
    // Events that are not consumed above go on to their target as usual.
    return QObject::eventFilter(watched, event);
}

void installButtonKeys() {
    QCoreApplication *application = QCoreApplication::instance();
    // With no application yet, or with the filter already installed, the call does nothing, so
    // repeated calls leave one filter.
    if (!application || application->findChild<ButtonKeys *>(QStringLiteral("ButtonKeys"), Qt::FindDirectChildrenOnly))
        return;
    // Search paths and theme are set before the filter exists, so the first Polish already finds
    // pictures.
    useIconTheme();
    // The application owns the filter; deleting it later, as removeButtonKeys does, also takes it
    // off Qt's list of event filters.
    application->installEventFilter(new ButtonKeys(application));
}

void removeButtonKeys() {
    // When no filter was installed, findChild gives null and deleting null does nothing.
    if (QCoreApplication *application = QCoreApplication::instance())
        delete application->findChild<ButtonKeys *>(QStringLiteral("ButtonKeys"), Qt::FindDirectChildrenOnly);
}

// Finds the first '&' that is not part of "&&" and returns the next character in upper case; the
// loop stops one short of the end, so a trailing '&' marks nothing. Example: "Bata&l" gives 'L',
// "A && B" gives a null character.
QChar markedLetter(const QString &caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i; // "&&" is a plain ampersand
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return QChar();
}

namespace {

// The caption with the letter at `at` marked.
QString marked(const QString &caption, qsizetype at) {
    // Inserting before `at` makes that character the mnemonic: "Simpan" with 0 gives "&Simpan".
    QString out = caption;
    out.insert(at, QLatin1Char('&'));
    return out;
}

// Where in `caption` the first free letter lies: the first letters of its words first, then any letter;
// -1 when every letter is taken.
qsizetype freeLetter(const QString &caption, const QSet<QChar> &taken) {
    // The first pass takes only letters that begin a word, at the start or after a character that
    // is neither a letter nor a digit. Example: "Buat Menu" with B taken gives 5, the 'M'.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const bool wordStart = i == 0 || !caption.at(i - 1).isLetterOrNumber();
        if (wordStart && caption.at(i).isLetter() && !taken.contains(caption.at(i).toUpper()))
            return i;
    }
    // The second pass takes any letter: "Baru" with B taken gives 1, the 'a'.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i).isLetter() && !taken.contains(caption.at(i).toUpper()))
            return i;
    }
    return -1;
}

} // namespace

void giveButtonsKeys(QWidget *window) {
    if (!window)
        return;
    // Letters are kept in upper case, so 'a' and 'A' count as one key.
    QSet<QChar> taken;
    auto note = [&](const QString &caption) {
        const QChar letter = markedLetter(caption);
        if (!letter.isNull())
            taken.insert(letter);
    };
    // Buttons of every kind are noted, check and radio buttons included, so their letters stay
    // theirs.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        note(button->text());
    // A label's letter counts only when it has a buddy, since only then does Alt with it move the
    // focus.
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->buddy())
            note(label->text());
    }
    for (QGroupBox *box : window->findChildren<QGroupBox *>())
        note(box->title());
    // New letters go only to push buttons; empty captions, captions already marked and buttons
    // hidden within the window are passed over.
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        const QString caption = button->text();
        if (caption.isEmpty() || !markedLetter(caption).isNull() || !button->isVisibleTo(window))
            continue;
        const qsizetype at = freeLetter(caption, taken);
        // When no letter is free, the button stays without a key.
        if (at < 0)
            continue;
        // The letter is noted at once, so later buttons in this loop cannot get it.
        taken.insert(caption.at(at).toUpper());
        button->setText(marked(caption, at));
    }
}
