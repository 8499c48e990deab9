#include "tlogondlg.h"

#include "core/dberror.h"
#include "core/prompt.h"
#include "session/tdmfrm.h"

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
    setWindowTitle(QStringLiteral("Logon"));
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
    form->addRow(QStringLiteral("&Username"), mUser);
    form->addRow(QStringLiteral("&Password"), mPassword);
    form->addRow(QStringLiteral("&Database"), mDatabase);

    mOk = new QPushButton(QStringLiteral("OK"), this);
    mOk->setObjectName(QStringLiteral("BtnOk"));
    mOk->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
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

    if (!mUser->text().isEmpty())
        mPassword->setFocus();
}

bool TLogonDlg::BtnOkClick() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        mSession.logon(mUser->text().trimmed(), mPassword->text(), mDatabase->text().trimmed());
    } catch (const DbError &error) {
        QGuiApplication::restoreOverrideCursor();
        showMessage(error.userText(), Prompt::Icon::Error);
        mPassword->selectAll();
        mPassword->setFocus();
        return false;
    }
    QGuiApplication::restoreOverrideCursor();
    accept();
    return true;
}
