/*
 * Checks that the banner record view, opened from the main window's menu, lets only a user with
 * that entry's input right edit and post the banner text. Each case logs a user on through an
 * injected logon callback into a new session and arms a zero-delay timer that drives the modal
 * record view once it runs. It then triggers the menu action and reads the stored banner back from
 * the test database. SetUp turns the update check off and resets the banner row, so logon never
 * ends the window and no case depends on an earlier one.
 */
#include "app/tpembelianfrm.h"
#include "session/tdmfrm.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "widgets/recordview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// "File > Info Aplikasi dan Banner" keeps the banner and the release date of the update check; only a user
// with the input right of the menu entry changes them.
class InfoBanner : public ::testing::Test {
protected:
    // One test database serves the whole suite; it is created once here and deleted in
    // TearDownTestSuite.
    static void SetUpTestSuite() { db = new TestDatabase("test_app_banner"); }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    void SetUp() override {
        // With every user's update flag at '0' the update check refuses nobody, and a banner end
        // date in the future keeps the banner row valid.
        db->exec("update orvena_db3.vuser set iupdate = '0'");
        db->exec("update orvena_db3.myinfo set myinfo = 'Selamat datang', tgl_banner = current_date + 30, "
                 "tgl_aplikasi = timestamp '2026-01-01 00:00'");
    }

    // The main window with `user` logged on.
    std::unique_ptr<TPembelianFrm> logOn(const QString &user) {
        // A new session for each logon, over the fixture's temporary folder, so nothing carries
        // over from the previous case.
        session = std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere"));
        TPembelianFrm::Options options;
        // Replaces the logon dialog: logs on with the user name as the password against the test
        // database and reports success.
        options.logonDialog = [user](TDMFrm &s, QWidget *) {
            s.logon(user, user, QString::fromStdString(db->conninfo()));
            return true;
        };
        // A fixed program date, so the outcome does not depend on when the test binary was built.
        options.executableDate = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0)); };
        return std::make_unique<TPembelianFrm>(*session, options);
    }

    static inline TestDatabase *db = nullptr;
    QTemporaryDir folder;
    std::unique_ptr<TDMFrm> session;
};

} // namespace

TEST_F(InfoBanner, OnlyTheInputRightChangesTheBanner) {
    struct Case {
        const char *user;
        bool editable;
        const char *stored; // the banner afterwards
    };
    const Case cases[] = {
        {"operator", false, "Selamat datang"},
        {"supervisor", true, "Selamat datang lagi"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        // The supervisor case changes the banner, so each case starts again from the same text.
        db->exec("update orvena_db3.myinfo set myinfo = 'Selamat datang'");
        ScriptedPrompt prompt;
        std::unique_ptr<TPembelianFrm> frm = logOn(QLatin1String(c.user));
        ASSERT_TRUE(session->isConnected());

        bool seen = false;
        bool fieldReadOnly = false, editEnabled = false;
        // The record view is modal: the clerk types into it while it runs.
        QTimer::singleShot(0, [&] {
            auto *view = qobject_cast<RecordView *>(QApplication::activeModalWidget());
            if (!view)
                return;
            seen = true;
            auto *banner = view->findChild<QLineEdit *>(QStringLiteral("myinfo"));
            fieldReadOnly = banner->isReadOnly();
            editEnabled = view->button(RecordView::Edit)->isEnabled();
            // Edit is clicked and text typed for both users: for the user without the right, Post
            // must then leave the stored text as it was.
            QTest::mouseClick(view->button(RecordView::Edit), Qt::LeftButton);
            banner->setFocus();
            QTest::keyClick(banner, Qt::Key_End);
            QTest::keyClicks(banner, QStringLiteral(" lagi"));
            QTest::mouseClick(view->button(RecordView::Post), Qt::LeftButton);
            // Rejecting ends the modal loop, so trigger() below returns.
            view->reject();
        });
        frm->menuAction(QStringLiteral("InfoGlobal1"))->trigger();

        ASSERT_TRUE(seen) << "the record view did not open";
        EXPECT_EQ(fieldReadOnly, !c.editable);
        EXPECT_EQ(editEnabled, c.editable);
        // Neither case may show any message, not even a refusal; the texts are printed when one
        // appears.
        EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
        EXPECT_EQ(db->scalar("select myinfo from orvena_db3.myinfo"), c.stored);
        // The window goes before the session it was built over.
        frm.reset();
        session.reset();
    }
}
