/*
 * Sets the program's names, Qt's Indonesian texts and the button keys once at start-up. It also
 * routes the delivery of every event through runGuarded, so an error escaping a handler is caught
 * there.
 */
#include "guardedapplication.h"

#include "rights/screenopening.h"
#include "widgets/buttonkeys.h"
#include "widgets/qtindonesian.h"

void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("zorovere"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QtIndonesian::install();
    installButtonKeys();
}

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    runGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
