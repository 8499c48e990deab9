#pragma once

#include <QDialog>

class DbError;
class QLineEdit;
class QPushButton;
class TDMFrm;

// The logon dialog "Login": "Nama User", "Password" and "Database" (preset "TVPROD"; a database name, a
// pg_service.conf service name or a full connection string), "OK" and "Batal". OK logs the session on; an
// empty user name or database is refused with "Nama User harus diisi !" / "Database harus diisi !"; a
// refusal of the server says "Login gagal, nama user atau password salah !" (wrong password or unknown user)
// or "Login gagal, tidak bisa terhubung ke database <database> !" (anything else), with what the server or
// libpq said in its own words under the box's "Detail" (a refusal the server words itself, in Indonesian,
// beneath the line), and the dialog stays for another try with the password selected. "Batal" leaves the
// session as it is.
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

    // The message for a logon the server or the connection refused; what goes under its "Detail" is the
    // error's technicalText().
    static QString refusalText(const DbError &error, const QString &database);

private:
    TDMFrm &mSession;
    QLineEdit *mUser;
    QLineEdit *mPassword;
    QLineEdit *mDatabase;
    QPushButton *mOk;
    QPushButton *mCancel;
};
