#pragma once

#include <QDialog>

class TDMFrm;

// The about box: the application's name, its version and build, and the database it is connected to.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(TDMFrm *session, QWidget *parent = nullptr);
    // The lines shown, for tests.
    QString aboutText() const { return mText; }

private:
    QString mText;
};
