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
