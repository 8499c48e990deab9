#pragma once

#include <QDialog>

class Connection;
class QLineEdit;
class QPushButton;
class TDMFrm;

// Sets a new password for the connected user. The password never travels as clear SQL text: its
// SCRAM-SHA-256 verifier is computed here and the statement carries only the verifier. Throws DbError when
// the server refuses.
void changePassword(Connection &connection, const QString &newPassword);

// The SCRAM-SHA-256 verifier of a password, as the server stores it ("SCRAM-SHA-256$4096:..."); empty when
// it cannot be computed.
QString passwordVerifier(const QString &user, const QString &password);

// The change-password dialog of "Ganti Password": the new password twice. OK changes it when both agree
// and are not empty; otherwise it says why and stays open.
class TChangePasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TChangePasswordDlg(TDMFrm &session, QWidget *parent = nullptr);

    QLineEdit *newPasswordEdit() const { return mNew; }
    QLineEdit *confirmEdit() const { return mConfirm; }

    // Changes the password; accepts the dialog when done. Returns whether it was changed.
    bool BtnOkClick();

private:
    TDMFrm &mSession;
    QLineEdit *mNew;
    QLineEdit *mConfirm;
};
