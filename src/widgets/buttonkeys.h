#pragma once

#include <QObject>

class QAbstractButton;
class QWidget;

// The keyboard for every button of the program, watched once for the whole application:
//  - Return (or Enter) on a focused push or tool button presses it, on a screen as in a dialog (Qt presses
//    only a dialog's buttons on Return; on a screen only Space did);
//  - every button of a dialog has its key: a caption without a marked letter gets the first letter of its
//    words (then of any of its letters) that no other control of the dialog uses, so Alt with that letter
//    presses it ("&Simpan", "Bata&l" beside "&Baru");
//  - buttons carry their picture from the desktop's icon theme (buttonpictures.h).
// installButtonKeys() puts it on the running application (once; later calls do nothing). The program calls
// it at start-up; screen tests call it through their fixtures.
class ButtonKeys : public QObject {
    Q_OBJECT
public:
    explicit ButtonKeys(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

void installButtonKeys();
// Takes it off the running application again (a test of Qt's own dialogs as Qt makes them).
void removeButtonKeys();

// Gives every push button of `window` without a marked letter one of its own (see ButtonKeys). Letters
// already marked on the window's buttons, labels, check boxes and group boxes are left to them.
void giveButtonsKeys(QWidget *window);

// The letter `button`'s caption marks with "&" (upper case), or a null character when none.
QChar markedLetter(const QString &caption);
