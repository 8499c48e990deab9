/*
 * Tests the logon dialog and the password change against a live test database. It covers the
 * single-line messages for a wrong password, an unknown database, an unreachable server and empty
 * fields, and checks that a password change reaches the server only as a salted SCRAM verifier.
 * Each test installs a ScriptedPrompt, which collects the messages and their details, and drives
 * the dialogs through their field accessors and BtnOkClick, whose return value says whether the
 * dialog accepted. The database is created once per suite; each test gets a session over its own
 * temporary folder.
 */
#include "app/tchangepassworddlg.h"
#include "app/tlogondlg.h"
#include "core/connection.h"
#include "core/dberror.h"
#include "session/tdmfrm.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class Logon : public ::testing::Test {
protected:
    // One database for the suite, created before the first test and deleted after the last.
    static void SetUpTestSuite() { db = new TestDatabase("test_app_logon"); }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    // The full connection string of the test database; the dialog's database field takes it as
    // well as a plain name.
    static QString database() { return QString::fromStdString(db->conninfo()); }

    static TestDatabase *db;
    QTemporaryDir folder;
    // Declared after `folder`, so the folder exists before the session is built over its path.
    TDMFrm dm{folder.path(), QStringLiteral("zorovere")};
};

TestDatabase *Logon::db = nullptr;

} // namespace

// A wrong password says so in one line, the server's message under "Detail", and the dialog stays for
// another try.
TEST_F(Logon, WrongPasswordTriesAgainInTheDialog) {
    ScriptedPrompt prompt;
    TLogonDlg dialog(dm);
    // Before the user types, the database field holds its default and the user field is empty.
    EXPECT_EQ(dialog.databaseEdit()->text(), QStringLiteral("TVPROD"));
    EXPECT_TRUE(dialog.userEdit()->text().isEmpty());
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);

    dialog.userEdit()->setText(QStringLiteral("admin"));
    dialog.passwordEdit()->setText(QStringLiteral("bukan"));
    dialog.databaseEdit()->setText(database());
    // A failed logon returns false and leaves the dialog open for another try.
    EXPECT_FALSE(dialog.BtnOkClick());
    ASSERT_EQ(prompt.messages().size(), 1);
    // The department's words, what the server said under "Detail".
    EXPECT_EQ(prompt.messages()[0], QStringLiteral("Login gagal, nama user atau password salah !"));
    EXPECT_TRUE(
        prompt.details()[0].contains(QStringLiteral("password authentication failed for user \"admin\"")))
        << prompt.details()[0].toStdString();
    // The wrong password is left selected, so the next keystrokes replace it.
    EXPECT_EQ(dialog.passwordEdit()->selectedText(), QStringLiteral("bukan"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dm.isConnected());

    dialog.passwordEdit()->setText(QStringLiteral("admin"));
    // The second try in the same dialog succeeds; the message count below stays at 1, so success
    // adds no message.
    EXPECT_TRUE(dialog.BtnOkClick());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dm.isConnected());
    EXPECT_EQ(dm.logonUsername, QStringLiteral("admin"));
    EXPECT_EQ(prompt.messages().size(), 1);
}

// An unknown database and a server that does not answer each say so in one Indonesian line; libpq's own
// words are under "Detail".
TEST_F(Logon, UnknownDatabaseShowsTheServerMessage) {
    ScriptedPrompt prompt;
    TLogonDlg dialog(dm);
    dialog.userEdit()->setText(QStringLiteral("admin"));
    dialog.passwordEdit()->setText(QStringLiteral("admin"));
    dialog.databaseEdit()->setText(QStringLiteral("tidak_ada_database_ini"));
    // Goes through the OK button rather than BtnOkClick, so the button's connection is tested too.
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    ASSERT_EQ(prompt.messages().size(), 1);
    EXPECT_EQ(prompt.messages()[0],
              QStringLiteral("Login gagal, tidak bisa terhubung ke database tidak_ada_database_ini !"));
    EXPECT_TRUE(prompt.details()[0].contains(QStringLiteral("tidak_ada_database_ini")))
        << prompt.details()[0].toStdString();
    EXPECT_FALSE(dm.isConnected());

    // Nothing listens on the port: the server is down.
    const QString down = QStringLiteral("host=127.0.0.1 port=1 dbname=zorovere connect_timeout=5");
    dialog.databaseEdit()->setText(down);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    ASSERT_EQ(prompt.messages().size(), 2);
    // The message repeats the database field verbatim, here the whole connection string.
    EXPECT_EQ(prompt.messages()[1], QStringLiteral("Login gagal, tidak bisa terhubung ke database ") + down +
                                        QStringLiteral(" !"));
    // The server's own English text stays out of the message and appears only in the detail.
    EXPECT_FALSE(prompt.messages()[1].contains(QStringLiteral("server"))) << prompt.messages()[1].toStdString();
    // Systems word the refusal differently, so either libpq phrase is accepted.
    EXPECT_TRUE(prompt.details()[1].contains(QStringLiteral("Is the server running")) ||
                prompt.details()[1].contains(QStringLiteral("Connection refused")))
        << prompt.details()[1].toStdString();
    EXPECT_FALSE(dm.isConnected());
}

// The dialog speaks the department's language; empty fields are refused before the server is asked, and the
// user's input stays in place.
TEST_F(Logon, CaptionsAreIndonesianAndEmptyFieldsAreRefused) {
    ScriptedPrompt prompt;
    TLogonDlg dialog(dm);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Login"));
    auto *form = dialog.findChild<QFormLayout *>();
    ASSERT_NE(form, nullptr);
    QStringList labels;
    for (QWidget *field :
         {static_cast<QWidget *>(dialog.userEdit()), static_cast<QWidget *>(dialog.passwordEdit()),
          static_cast<QWidget *>(dialog.databaseEdit())})
        labels << qobject_cast<QLabel *>(form->labelForField(field))->text();
    // Each field's label, with its Alt key marked by "&".
    EXPECT_EQ(labels, (QStringList{"&Nama User", "&Password", "&Database"}));
    EXPECT_EQ(dialog.okButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Batal"));

    dialog.passwordEdit()->setText(QStringLiteral("admin"));
    // The user name is empty here, so the first refusal names it.
    EXPECT_FALSE(dialog.BtnOkClick());
    dialog.userEdit()->setText(QStringLiteral("admin"));
    dialog.databaseEdit()->clear();
    // With the user name filled, the empty database field gives the second refusal; neither
    // attempt reaches the server.
    EXPECT_FALSE(dialog.BtnOkClick());
    EXPECT_EQ(prompt.messages(), (QStringList{"Nama User harus diisi !", "Database harus diisi !"}));
    EXPECT_FALSE(dm.isConnected());
    // A refusal does not clear what the user already typed.
    EXPECT_EQ(dialog.passwordEdit()->text(), QStringLiteral("admin"));

    dialog.databaseEdit()->setText(database());
    EXPECT_TRUE(dialog.BtnOkClick());
    EXPECT_TRUE(dm.isConnected());
}

// The new password reaches the server only as its SCRAM verifier; the account then logs in with it.
TEST_F(Logon, ChangePasswordSendsTheVerifierOnly) {
    // The verifier is computed locally from the role name and the password; its prefix is the
    // SCRAM method and iteration count.
    const QString verifier = passwordVerifier(QStringLiteral("someone"), QStringLiteral("Rahasia-123"));
    EXPECT_TRUE(verifier.startsWith(QStringLiteral("SCRAM-SHA-256$4096:"))) << verifier.toStdString();
    EXPECT_FALSE(verifier.contains(QStringLiteral("Rahasia")));
    // Two verifiers of the same password differ because each draws a new salt.
    EXPECT_NE(verifier, passwordVerifier(QStringLiteral("someone"), QStringLiteral("Rahasia-123"))); // salted

    // A role name with a space, so the change must quote the name; any leftover role from an
    // earlier run is dropped first.
    db->exec("drop role if exists \"Ganti Pw\"; create role \"Ganti Pw\" login password 'lama'");
    {
        // The inner block ends this connection's lifetime before the stored password is read.
        Connection connection;
        connection.open(
            Connection::buildConninfo(QStringLiteral("Ganti Pw"), QStringLiteral("lama"), database()));
        // A password holding a quote and a statement separator; logging on with it later shows it
        // was stored as one whole password.
        changePassword(connection, QStringLiteral("baru'; drop table x; --"));
    }
    // The catalogue holds a SCRAM verifier, whose first 14 characters are the method name and its
    // "$".
    EXPECT_EQ(db->scalar("select left(rolpassword, 14) from pg_authid where rolname = 'Ganti Pw'"),
              "SCRAM-SHA-256$");
    Connection again;
    // The old password no longer opens a connection.
    EXPECT_THROW(
        again.open(Connection::buildConninfo(QStringLiteral("Ganti Pw"), QStringLiteral("lama"), database())),
        DbError);
    again.open(Connection::buildConninfo(QStringLiteral("Ganti Pw"),
                                         QStringLiteral("baru'; drop table x; --"), database()));
    EXPECT_TRUE(again.isOpen());
    again.close();
    // The role is dropped so the next run starts without it.
    db->exec("drop role \"Ganti Pw\"");
}

TEST_F(Logon, ChangePasswordDialogRefusesEmptyOrDifferentPasswords) {
    // The change dialog is built over a logged-on session.
    dm.logon(QStringLiteral("admin"), QStringLiteral("admin"), database());
    ScriptedPrompt prompt;
    TChangePasswordDlg dialog(dm);
    // Both fields empty gives the first refusal; two different passwords give the second.
    EXPECT_FALSE(dialog.BtnOkClick());
    dialog.newPasswordEdit()->setText(QStringLiteral("satu"));
    dialog.confirmEdit()->setText(QStringLiteral("dua"));
    EXPECT_FALSE(dialog.BtnOkClick());
    EXPECT_EQ(prompt.messages(),
              (QStringList{"Password baru harus diisi !", "Password baru dan ulangannya tidak sama !"}));
    // A refused change leaves the dialog not accepted.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}
