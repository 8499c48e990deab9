/*
 * The logon dialog fills its fields from the session's last user, password and database. OK checks
 * that the user and database are not blank, then calls the session's logon() under a wait cursor.
 * A DbError turns into refusalText() as the message, with the error's technicalText() as its
 * detail, and the password is selected for another try. Success accepts the dialog.
 */
#include "tlogondlg.h"

#include "core/dberror.h"
#include "core/prompt.h"
#include "session/tdmfrm.h"
#include "widgets/messageboxprompt.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLogonDlg::TLogonDlg(TDMFrm &session, QWidget *parent)
    : QDialog(parent)
    , mSession(session) {
    setObjectName(QStringLiteral("LogonDlg"));
    setWindowTitle(QStringLiteral("Login"));
    setModal(true);

    mUser = new QLineEdit(session.logonUsername, this);
    mUser->setObjectName(QStringLiteral("UserEdit"));
    mPassword = new QLineEdit(session.logonPassword, this);
    mPassword->setObjectName(QStringLiteral("PasswordEdit"));
    mPassword->setEchoMode(QLineEdit::Password);
    mDatabase = new QLineEdit(session.logonDatabase, this);
    mDatabase->setObjectName(QStringLiteral("DatabaseEdit"));
    mDatabase->setMinimumWidth(220);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Nama User"), mUser);
    form->addRow(QStringLiteral("&Password"), mPassword);
    form->addRow(QStringLiteral("&Database"), mDatabase);

    mOk = new QPushButton(QStringLiteral("OK"), this);
    mOk->setObjectName(QStringLiteral("BtnOk"));
    mOk->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Batal"), this);
    mCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(mOk, &QPushButton::clicked, this, &TLogonDlg::BtnOkClick);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    keepCaptionWhole(*this);

    // With a user name already filled in, typing starts in the password field.
    if (!mUser->text().isEmpty())
        mPassword->setFocus();
}

QString TLogonDlg::refusalText(const DbError &error, const QString &database) {
    QString text;
    // 28P01 (invalid password) and 28000 (invalid authorization) are the PostgreSQL SQLSTATEs for
    // a refused login; every other state reads as a failure to reach the database.
    if (error.sqlState() == QLatin1String("28P01") || error.sqlState() == QLatin1String("28000"))
        text = QStringLiteral("Login gagal, nama user atau password salah !");
    else
        text = QStringLiteral("Login gagal, tidak bisa terhubung ke database %1 !").arg(database);
    // A refusal without words of the server's own (a rule of the session, in Indonesian) goes beneath.
    if (error.technicalText().isEmpty() && !error.userText().trimmed().isEmpty())
        text += QLatin1Char('\n') + error.userText().trimmed();
    return text;
}

bool TLogonDlg::BtnOkClick() {
    if (mUser->text().trimmed().isEmpty()) {
        showMessage(QStringLiteral("Nama User harus diisi !"), Prompt::Icon::Warning);
        mUser->setFocus();
        return false;
    }
    if (mDatabase->text().trimmed().isEmpty()) {
        showMessage(QStringLiteral("Database harus diisi !"), Prompt::Icon::Warning);
        mDatabase->setFocus();
        return false;
    }
    // Every path after this point restores the override cursor exactly once, which keeps the
    // set/restore pair balanced.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The user and database are trimmed but the password is not, so blanks at its ends stay
        // part of it.
        mSession.logon(mUser->text().trimmed(), mPassword->text(), mDatabase->text().trimmed());
    } catch (const DbError &error) {
        // Restored before the message box, so the box does not open under a wait cursor.
        QGuiApplication::restoreOverrideCursor();
        Prompt::instance().detailedMessage(refusalText(error, mDatabase->text().trimmed()),
                                           error.technicalText(), Prompt::Icon::Error);
        mPassword->selectAll();
        mPassword->setFocus();
        return false;
    }
    QGuiApplication::restoreOverrideCursor();
    accept();
    return true;
}
