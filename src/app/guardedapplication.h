#pragma once

#include <QApplication>

// The program's application object. Every event and every queued signal passes through notify(); an error
// that a handler let through (a database error, a refusal, a fault of the program) becomes a message there
// instead of ending the program. The screens and the shell guard their own handlers (runGuarded); this is
// the net under whatever a handler misses.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The program's names and Qt's own texts in Indonesian, set once before any window. No display name is
// given: Qt's window-system integrations add one after every window title that does not end with it ("Aplikasi
// - ZOROVERE 1 - PT. TAVOLEN — ZOROVERE 1", "Filter — ZOROVERE 1"), so each window's caption is shown as
// it is and the dialogs are as wide as their own caption. The keys and pictures of every button
// (ButtonKeys) are set up here too.
void setUpApplication();
