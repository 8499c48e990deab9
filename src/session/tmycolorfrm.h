#pragma once

#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class TDMFrm;

// The grid-reset dialog "Reset Grid": two samples reading "Tes Hasil" in the editable-cell and read-only-cell
// colours, buttons that recolour them, and "&Reset Grid", which puts the default grid colours back into the
// session, deletes the configuration file and the grid layout file (so every grid opens with default fonts,
// row heights and column layouts), closes, says so, and asks the main window to log in again.
class TMyColorFrm : public QDialog {
    Q_OBJECT
public:
    explicit TMyColorFrm(TDMFrm &session, QWidget *parent = nullptr);

    // Asks for a colour; nothing when cancelled. Replaceable (tests answer without a dialog).
    std::function<std::optional<QColor>(const QColor &initial)> chooseColor;

    QLineEdit *editedSample() const { return mEditedSample; }
    QLineEdit *readOnlySample() const { return mReadOnlySample; }
    QPushButton *resetButton() const { return mBtnReset; }

    // Background and text colour of a sample.
    static QColor backgroundOf(const QLineEdit *sample);
    static QColor textOf(const QLineEdit *sample);

    void BtnEditedColorClick();
    void BtnEditedFontClick();
    void BtnReadOnlyColorClick();
    void BtnReadOnlyFontClick();
    void BtnResetClick();

signals:
    // "&Reset Grid" finished: the main window runs its "Login".
    void loginRequested();

private:
    void recolour(QLineEdit *sample, bool background);
    static void paintSample(QLineEdit *sample, const QColor &background, const QColor &text);

    TDMFrm &mSession;
    QLineEdit *mEditedSample;
    QLineEdit *mReadOnlySample;
    QPushButton *mBtnReset;
};
