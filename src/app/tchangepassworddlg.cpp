/*
 * Changes the connected user's password without the clear password ever reaching the SQL text.
 * passwordVerifier() asks libpq to compute the SCRAM-SHA-256 verifier on the client, and
 * changePassword() sends only that verifier in an ALTER ROLE statement. The dialog first checks
 * its two fields locally, then calls changePassword(). On success it stores the new password in
 * the session's logonPassword and closes. A DbError from the server is shown, and the dialog stays
 * open for another try.
 */
#include "tchangepassworddlg.h"

#include "core/connection.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "session/tdmfrm.h"
#include "widgets/messageboxprompt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <libpq-fe.h>

QString passwordVerifier(const QString &user, const QString &password) {
    // The verifier needs a connection object only for its error text; one that never connects will do.
    PGconn *scratch = PQconnectStart("zorovere_no_connection=1");
    // PQconnectStart gives null only when libpq cannot allocate the object; the empty result then
    // makes changePassword() refuse.
    if (!scratch)
        return {};
    // The result is allocated by libpq and must go back through PQfreemem. It is null when hashing
    // fails, and the verifier then stays empty.
    char *encrypted = PQencryptPasswordConn(scratch, password.toUtf8().constData(), user.toUtf8().constData(),
                                            "scram-sha-256");
    QString verifier;
    if (encrypted) {
        verifier = QString::fromUtf8(encrypted);
        PQfreemem(encrypted);
    }
    // The connection object is freed on every path after it was created, even though it never
    // connected.
    PQfinish(scratch);
    return verifier;
}

void changePassword(Connection &connection, const QString &newPassword) {
    const QString user = connection.userName();
    const QString verifier = passwordVerifier(user, newPassword);
    // The prefix check turns away an empty result and anything not in SCRAM form, so the statement
    // never carries anything but a verifier.
    if (!verifier.startsWith(QLatin1String("SCRAM-SHA-256$")))
        throw DbError(QStringLiteral("XX000"), QStringLiteral("Password tidak bisa dienkripsi."));
    // ALTER ROLE takes no parameters; the role is quoted and the verifier holds only base64, "$" and ":".
    QString literal = verifier;
    // Any single quote is doubled, the SQL escape, so the text cannot end the literal early.
    literal.replace(QLatin1Char('\''), QLatin1String("''"));
    connection.exec(
        QStringLiteral("alter role %1 password '%2'").arg(SqlText::quoteIdentifier(user), literal), {},
        QStringLiteral("Ganti Password"));
}

TChangePasswordDlg::TChangePasswordDlg(TDMFrm &session, QWidget *parent)
    : QDialog(parent)
    , mSession(session) {
    setObjectName(QStringLiteral("ChangePasswordDlg"));
    setWindowTitle(QStringLiteral("Ganti Password"));
    setModal(true);

    mNew = new QLineEdit(this);
    mNew->setObjectName(QStringLiteral("NewPasswordEdit"));
    mNew->setEchoMode(QLineEdit::Password);
    mConfirm = new QLineEdit(this);
    mConfirm->setObjectName(QStringLiteral("ConfirmEdit"));
    mConfirm->setEchoMode(QLineEdit::Password);

    auto *form = new QFormLayout;
    // The user is shown upper-cased as a plain label and cannot be changed here.
    form->addRow(QStringLiteral("User"), new QLabel(session.logonUsername.toUpper(), this));
    form->addRow(QStringLiteral("Password Baru"), mNew);
    form->addRow(QStringLiteral("Ulangi Password"), mConfirm);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Batal"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TChangePasswordDlg::BtnOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    keepCaptionWhole(*this);
}

bool TChangePasswordDlg::BtnOkClick() {
    // An empty password is refused before any call to the server.
    if (mNew->text().isEmpty()) {
        showMessage(QStringLiteral("Password baru harus diisi !"), Prompt::Icon::Warning);
        mNew->setFocus();
        return false;
    }
    // On a mismatch the confirmation is selected, so typing again replaces it.
    if (mNew->text() != mConfirm->text()) {
        showMessage(QStringLiteral("Password baru dan ulangannya tidak sama !"), Prompt::Icon::Warning);
        mConfirm->selectAll();
        mConfirm->setFocus();
        return false;
    }
    try {
        changePassword(mSession.connection(), mNew->text());
    } catch (const DbError &error) {
        showDatabaseError(error);
        return false;
    }
    // The session keeps the new password, so a connection built later from logonPassword (such as
    // the start page's) uses it.
    mSession.logonPassword = mNew->text();
    showMessage(QStringLiteral("Password sudah diganti."));
    accept();
    return true;
}
