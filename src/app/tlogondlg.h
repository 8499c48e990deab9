#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDMFrm;

// The logon dialog: user name, password and database (preset "TVPROD"; a database name, a pg_service.conf
// service name or a full connection string). OK logs the session on; a refusal (wrong password, unknown
// user, unreachable server) shows the server's message and the dialog stays for another try. Cancel leaves
// the session as it is.
class TLogonDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLogonDlg(TDMFrm &session, QWidget *parent = nullptr);

    QLineEdit *userEdit() const { return mUser; }
    QLineEdit *passwordEdit() const { return mPassword; }
    QLineEdit *databaseEdit() const { return mDatabase; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }

    // Tries the logon; accepts the dialog when connected. Returns whether it connected.
    bool BtnOkClick();

private:
    TDMFrm &mSession;
    QLineEdit *mUser;
    QLineEdit *mPassword;
    QLineEdit *mDatabase;
    QPushButton *mOk;
    QPushButton *mCancel;
};
