#pragma once

#include <QObject>
#include <QPointer>

class QMainWindow;
class QMenu;
class QMenuBar;

// The main window's menu by keys, as the department's clerks reach it: every menu title and entry has its
// Alt letter (underlined), and Alt pressed and released alone, or F10, opens the first menu of the bar, from
// where the arrows, the letters and Return go on.
namespace MenuKeys {

// Gives every title and entry of `bar`, and of the menus under it, an accelerator letter that is unique
// among its shown siblings. A caption that has one ("C&lose") keeps it. A document entry ("682. Ke Tenun")
// takes the last digit of its transaction code, so that the clerk types the code's last figure; the others
// take the first free initial of their words, then any free letter or digit. Hidden entries come last, so
// they never take a letter from a shown one. Only the action texts change, never the captions the screens
// are opened with.
void assignAccelerators(QMenuBar *bar);
void assignAccelerators(QMenu *menu);

// The accelerated caption for `caption` among `used` letters (lower case); adds the letter taken.
QString withAccelerator(const QString &caption, QString &used);

// Watches the application's keys for `window`:
//  - Alt alone (pressed and released with no other key between) and F10 open the first shown menu of its
//    bar while the window is active and no popup or dialog is up;
//  - an Alt letter goes to the child window the clerk works in when a shown button there carries it
//    ("Ba&tal", "&Lacak", "&Refresh"), and to the menu bar's title (or the frame) only otherwise: a letter
//    is never ambiguous between the screen in use and the frame around it.
class KeyRouter : public QObject
{
public:
    explicit KeyRouter(QMainWindow *window);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool openFirstMenu();
    QPointer<QMainWindow> mWindow;
    bool mAltAlone = false;
};

} // namespace MenuKeys
