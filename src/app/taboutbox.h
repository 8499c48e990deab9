#pragma once

#include <QDateTime>
#include <QDialog>

class TDMFrm;

// The about box: the application's name, its version and build, and the database it is connected to. The
// build is told by `programDate`, the running program's date that the status bar shows too ("Aplikasi
// Tanggal"), so the two agree to the minute; without one, the time this box was compiled.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(TDMFrm *session, QWidget *parent = nullptr, const QDateTime &programDate = {});
    // The lines shown, for tests.
    QString aboutText() const { return mText; }

private:
    QString mText;
};
