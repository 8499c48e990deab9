#include "app/guardedapplication.h"
#include "app/inactivitymonitor.h"
#include "app/tlogondlg.h"
#include "app/screenareas.h"
#include "app/scrollingbanner.h"
#include "app/taboutbox.h"
#include "app/tpembelianfrm.h"
#include "core/dataset.h"
#include "documents/documentsession.h"
#include "rights/dispatchtable.h"
#include "rights/menutree.h"
#include "rights/screenregistry.h"
#include "session/tdmfrm.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "widgets/messageboxprompt.h"
#include "widgets/recordview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

// The program date the window is given; the status bar and the about box must both show it to the
// minute, and the update check compares the stored release date with it.
const QDateTime kProgramDate(QDate(2026, 3, 5), QTime(10, 7, 30));
// One minute in milliseconds, the unit of the injected clock and of the inactivity monitor.
constexpr qint64 kMinute = 60 * 1000;

class MainWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db = new TestDatabase("test_app"); }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    void SetUp() override {
        // Every user's update flag at '0' means no logon is refused for an old program unless a
        // test sets one.
        db->exec("update orvena_db3.vuser set iupdate = '0'");
        db->exec("update orvena_db3.myinfo set myinfo = 'Selamat datang', tgl_banner = current_date + 30, "
                 "tgl_aplikasi = timestamp '2026-01-01 00:00'");
        // A new session per test, over the fixture's temporary folder.
        dm = std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere"));
    }

    void TearDown() override {
        // The window first, then the session it was built over.
        window.reset();
        dm.reset();
    }

    // A main window whose logon dialog logs `user` on at once (or is cancelled for an empty user).
    TPembelianFrm &open(const QString &user = QStringLiteral("admin"), bool loginOnCreate = true) {
        // The callback reads `logonUser` at each logon, so a test can change it before a later
        // Login to log on as another user.
        logonUser = user;
        TPembelianFrm::Options options;
        options.logonDialog = [this](TDMFrm &session, QWidget *) {
            // Counts each time the logon dialog would open, so a test can check that a refused
            // Login never reached it.
            ++logonDialogs;
            // An empty user stands for a cancelled dialog: no session is opened.
            if (logonUser.isEmpty())
                return false;
            session.logon(logonUser, logonUser, QString::fromStdString(db->conninfo()));
            return true;
        };
        options.executableDate = [] { return kProgramDate; };
        // The window's clock returns `now`, which tests move forward to make time pass without
        // waiting.
        options.clock = [this] { return now; };
        // The fixture's registry starts empty, so entries open no screen unless a test registers
        // one.
        options.registry = &registry;
        // With false the window is built without running the logon; FormCreate or Login1Click run
        // it later.
        options.loginOnCreate = loginOnCreate;
        window = std::make_unique<TPembelianFrm>(*dm, options);
        return *window;
    }

    static TestDatabase *db;
    QTemporaryDir folder;
    std::unique_ptr<TDMFrm> dm;
    std::unique_ptr<TPembelianFrm> window;
    ScreenRegistry registry;
    QString logonUser;
    int logonDialogs = 0;
    qint64 now = 0;
};

TestDatabase *MainWindow::db = nullptr;

// The menu actions in menu order, depth first, without the frame's list of open windows.
void collectActions(const QList<QAction *> &actions, QVector<QAction *> &out) {
    for (QAction *action : actions) {
        // Actions marked "windowList" are the frame's list of open windows, which the menu tree
        // does not hold.
        if (action->property("windowList").toBool())
            continue;
        // The action is added before its submenu's actions, giving the depth-first order of
        // mainMenuItemsInOrder.
        out << action;
        if (action->menu())
            collectActions(action->menu()->actions(), out);
    }
}

} // namespace

TEST_F(MainWindow, MenuBarIsBuiltFromTheMenuTree) {
    // No logon: only the menu bar is looked at.
    TPembelianFrm &frm = open(QString(), false);
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Aplikasi - ZOROVERE 1 - PT. TAVOLEN"));
    QVector<QAction *> actions;
    collectActions(frm.menuBar()->actions(), actions);
    const QVector<const MenuEntry *> items = mainMenuItemsInOrder();
    // With equal counts, each action is compared with the entry at the same position.
    ASSERT_EQ(actions.size(), items.size());
    for (int i = 0; i < items.size(); ++i) {
        const MenuEntry &item = *items[i];
        QAction *action = actions[i];
        SCOPED_TRACE(item.name.toStdString());
        EXPECT_EQ(action->objectName(), item.name);
        EXPECT_EQ(action->isSeparator(), item.isSeparator());
        if (!item.isSeparator()) {
            // The entry's caption with an Alt letter of its own (the screen's caption stays the entry's).
            EXPECT_EQ(captionWithoutHotkey(action->text()), captionWithoutHotkey(item.caption));
            // The text must hold an ampersand followed by a character other than another
            // ampersand, i.e. an Alt key.
            EXPECT_TRUE(action->text().contains(QRegularExpression(QStringLiteral("&[^&]"))))
                << action->text().toStdString();
        }
        EXPECT_EQ(action->isVisible(), item.visible);
        // The entry's group index travels on the action as a property.
        EXPECT_EQ(action->property("groupIndex").toInt(), item.groupIndex);
        EXPECT_EQ(action->menu() != nullptr, !item.children.isEmpty());
        // menuAction finds the same action by the entry's name.
        EXPECT_EQ(frm.menuAction(item.name), action);
    }
}

// Each menu entry calls its screen's opening routine with its name, caption and codes.
TEST_F(MainWindow, EveryMenuEntryCallsItsOpeningRoutineWithItsCodes) {
    TPembelianFrm &frm = open(QString(), false);
    QVector<QPair<QString, ScreenRequest>> calls;
    for (const auto *table : {&dispatchTable(), &operationsWithoutMenu()}) {
        for (const DispatchEntry &entry : *table) {
            if (!entry.screenClass.isEmpty())
                registry.registerScreen(entry.screenClass,
                                        [&calls, cls = entry.screenClass](const ScreenRequest &r) {
                                            calls.append({cls, r});
                                            return nullptr;
                                        });
        }
    }
    for (const DispatchEntry &entry : dispatchTable()) {
        if (entry.screenClass.isEmpty() || entry.screenClass == QLatin1String("TMyColorFrm"))
            continue;
        SCOPED_TRACE(entry.name.toStdString());
        calls.clear();
        QAction *action = frm.menuAction(entry.name);
        ASSERT_NE(action, nullptr);
        action->trigger();
        // One trigger gives exactly one call.
        ASSERT_EQ(calls.size(), 1);
        const ScreenRequest &r = calls[0].second;
        const QString caption = findMenuEntry(entry.name)->caption;
        EXPECT_EQ(calls[0].first, entry.screenClass);
        EXPECT_EQ(r.menuName, entry.name);
        EXPECT_EQ(r.caption, caption);
        // The codes passed are those resolvedCodes derives from the entry and its caption.
        EXPECT_EQ(r.codes, resolvedCodes(entry, caption));
        EXPECT_EQ(r.session, dm.get());
        // The request carries the session and the frame's MDI area as its parent.
        EXPECT_EQ(r.frame, frm.mdiArea());
    }
    calls.clear();
    // menuItemClick opens an entry by name, as the menu does.
    frm.menuItemClick(QStringLiteral("PenerimaanBenang3"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].first, QStringLiteral("TValidasiPenyerahanBBFrm"));
    EXPECT_EQ(calls[0].second.codes, (QStringList{"876", "30", "50"}));
}

TEST_F(MainWindow, ScreenNotBuiltYetSaysSo) {
    TPembelianFrm &frm = open(QString(), false);
    ScriptedPrompt prompt;
    // This entry has a screen class but nothing registered for it, so it gives the "not available"
    // message.
    frm.menuAction(QStringLiteral("HasilPencelupan1"))->trigger();
    // An entry with no action gives no message, so exactly one message is expected.
    frm.menuAction(QStringLiteral("Backup1"))->trigger(); // no action at all
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, layar 792. Hasil Pencelupan belum tersedia !"});
    // Neither entry opens a child window.
    EXPECT_TRUE(frm.mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindow, LoginAsAdminFillsStatusBarAndBanner) {
    TPembelianFrm &frm = open();
    ASSERT_TRUE(dm->isConnected());
    EXPECT_FALSE(frm.isTerminated());
    // The first panel shows the user and the database name in upper case.
    EXPECT_EQ(frm.statusPanelText(0), QStringLiteral("/ADMIN@TEST_APP"));
    EXPECT_EQ(frm.statusPanelText(1), QString());
    EXPECT_EQ(frm.statusPanelText(2), QStringLiteral("Aplikasi Tanggal : 05 Maret 2026 10:07"));
    // The server's time as the session's date-time dataset read it at logon.
    const QDateTime vnow = dm->QDateTime->field(QStringLiteral("VNOW")).asDateTime();
    EXPECT_TRUE(vnow.isValid());
    EXPECT_TRUE(frm.statusPanelText(3).startsWith(QStringLiteral("Login : ")));
    // The login time comes from the server's clock, so only its prefix and length are checked.
    EXPECT_EQ(frm.statusPanelText(3).size(), QStringLiteral("Login : 05 Mar 2026 10:07").size());
    EXPECT_EQ(frm.banner()->text(), QStringLiteral("Selamat datang"));
    // The banner has text and its last day is in the future, so it scrolls.
    EXPECT_TRUE(frm.banner()->isScrolling());
    // The inactivity monitor runs from logon onward.
    EXPECT_TRUE(frm.inactivityMonitor()->isActive());
    EXPECT_EQ(frm.loginButton()->text(), QStringLiteral("&Login"));
    EXPECT_EQ(frm.resetGridButton()->text(), QStringLiteral("Reset Grid"));
    // The datasets the logon opens.
    for (Dataset *d : {dm->QHak_jam, dm->QUserTime, dm->QUser, dm->QDateTime})
        EXPECT_TRUE(d->isOpen()) << d->objectName().toStdString();
    // The document screens print the session's company header.
    DocumentSession *documents = DocumentSession::current();
    ASSERT_NE(documents, nullptr);
    ASSERT_TRUE(bool(documents->companyHeader));
    EXPECT_EQ(documents->companyHeader().value(QStringLiteral("perusahaan")).toString(),
              QStringLiteral("PT. TAVOLEN"));
}

// Empty text: still and empty; last day before today: still; last day today: scrolls.
TEST_F(MainWindow, BannerScrollsOnlyWithTextUntilItsLastDay) {
    struct Case {
        const char *text;
        const char *lastDay;
        bool scrolls;
    };
    // The last day counts as a whole calendar day: today, or today plus 23 hours, still scrolls;
    // yesterday does not; empty text never scrolls; a null last day does not scroll.
    const Case cases[] = {
        {"Rapat jam 10", "current_date", true},
        {"Rapat jam 10", "current_date + interval '23 hours'", true},
        {"Rapat jam 10", "current_date - 1", false},
        {"", "current_date + 5", false},
        {"Rapat jam 10", "null", false},
    };
    TPembelianFrm &frm = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.lastDay);
        db->exec(std::string("update orvena_db3.myinfo set myinfo = '") + c.text +
                 "', tgl_banner = " + c.lastDay);
        // Closing the dataset makes the next logon read the changed banner row.
        dm->QMyInfo->close(); // the banner row is read afresh at this logon
        // Logs on again; no child window is open, so it is not refused.
        frm.Login1Click();
        EXPECT_EQ(frm.banner()->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(frm.banner()->isScrolling(), c.scrolls);
    }
    const QDateTime today(QDate(2026, 5, 1), QTime(9, 0));
    // Now is 9:00 and the last day starts at midnight of the same day, so the banner scrolls.
    EXPECT_TRUE(TPembelianFrm::bannerScrolls("x", today, QDateTime(QDate(2026, 5, 1), QTime(0, 0))));
    // A last day ending one minute before that midnight is yesterday, so the banner stands still.
    EXPECT_FALSE(TPembelianFrm::bannerScrolls("x", today, QDateTime(QDate(2026, 4, 30), QTime(23, 59))));
}

TEST_F(MainWindow, UpdateCheckCases) {
    // The same moment as the program date.
    const QDateTime release(QDate(2026, 3, 5), QTime(10, 7, 30));
    struct Case {
        const char *iupdate;
        QDateTime fileDate;
        bool refused;
    };
    // Only flag "1" checks at all; under it a file date equal to or later than the release passes,
    // and one as little as a second earlier is refused.
    const Case cases[] = {
        {"1", release, false},
        {"1", release.addMSecs(400), false},
        {"1", release.addSecs(-1), true},
        {"1", release.addDays(-30), true},
        {"0", release.addDays(-30), false},
        {"", release.addDays(-30), false},
        {"1", release.addDays(3), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.iupdate) + " " + c.fileDate.toString().toStdString());
        // A refusal is a non-empty message.
        EXPECT_EQ(!TPembelianFrm::updateCheckMessage(c.iupdate, c.fileDate, release).isEmpty(), c.refused);
    }
    // The message shows both times to the minute, with Indonesian month names.
    EXPECT_EQ(TPembelianFrm::updateCheckMessage("1", QDateTime(QDate(2026, 2, 1), QTime(8, 5)), release),
              QStringLiteral(
                  "Aplikasi anda tgl :01 Februari 2026 08:05\nAda Aplikasi Baru tgl : 05 Maret 2026 10:07\n"
                  "Silahkan UPDATE Aplikasi !"));
}

// A user under the update check with an older program gets the message and the application ends.
TEST_F(MainWindow, OutdatedProgramEndsTheApplication) {
    // Only this user is under the update check.
    db->exec("update orvena_db3.vuser set iupdate = '1' where vuser = 'operator'");
    // A release later than the program date, so this user's program is too old.
    db->exec("update orvena_db3.myinfo set tgl_aplikasi = timestamp '2026-03-06 08:00'");
    ScriptedPrompt prompt;
    TPembelianFrm &frm = open(QStringLiteral("operator"), false);
    // Built before the logon runs, so the spy sees the termination signal.
    QSignalSpy ended(&frm, &TPembelianFrm::terminated);
    // Runs the logon and the update check the window skipped at construction.
    frm.FormCreate();
    EXPECT_TRUE(frm.isTerminated());
    EXPECT_EQ(ended.count(), 1);
    // A refused program never starts the inactivity monitor.
    EXPECT_FALSE(frm.inactivityMonitor()->isActive());
    EXPECT_EQ(
        prompt.messages(),
        QStringList{"Aplikasi anda tgl :05 Maret 2026 10:07\nAda Aplikasi Baru tgl : 06 Maret 2026 08:00\n"
                    "Silahkan UPDATE Aplikasi !"});
}

TEST_F(MainWindow, CancelledLogonLeavesTheWindowWithoutSession) {
    // The empty user cancels the logon dialog.
    TPembelianFrm &frm = open(QString());
    EXPECT_EQ(logonDialogs, 1);
    EXPECT_FALSE(dm->isConnected());
    EXPECT_FALSE(frm.isTerminated());
    EXPECT_FALSE(frm.inactivityMonitor()->isActive());
    // Without a session the status bar's user panel stays empty.
    EXPECT_TRUE(frm.statusPanelText(0).isEmpty());
    // A dialog that returns without a connection ends the application.
    TPembelianFrm::Options options;
    // A dialog that reports success without logging on; the window ends itself while it is built.
    options.logonDialog = [](TDMFrm &, QWidget *) { return true; };
    TPembelianFrm other(*dm, options);
    EXPECT_TRUE(other.isTerminated());
}

// "Login" with a child window open refuses and keeps the session; with none it logs in again.
TEST_F(MainWindow, LoginWithChildWindowOpenRefuses) {
    TPembelianFrm &frm = open();
    ASSERT_EQ(logonDialogs, 1);
    ScriptedPrompt prompt;
    // An open child window is what makes Login refuse.
    QMdiSubWindow *child = frm.mdiArea()->addSubWindow(new QWidget);
    child->show();
    frm.Login1Click();
    // The toolbar button refuses as the menu slot does, each with its own message.
    frm.loginButton()->click();
    EXPECT_EQ(prompt.messages(), (QStringList{"Tutup dulu semua Form !", "Tutup dulu semua Form !"}));
    // Neither refusal reached the logon dialog.
    EXPECT_EQ(logonDialogs, 1);
    EXPECT_TRUE(dm->isConnected());
    EXPECT_EQ(dm->connection().userName(), QStringLiteral("admin"));

    child->close();
    // A closed child window is deleted later; delivering the deferred deletions empties the list
    // before the next Login.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    logonUser = QStringLiteral("supervisor");
    // The menu entry runs the same Login, now as another user.
    frm.menuAction(QStringLiteral("Login1"))->trigger();
    EXPECT_EQ(logonDialogs, 2);
    EXPECT_EQ(dm->connection().userName(), QStringLiteral("supervisor"));
    EXPECT_EQ(frm.statusPanelText(0), QStringLiteral("/SUPERVISOR@TEST_APP"));
}

// Mouse movement and key presses restart the hour; a click without movement does not.
TEST_F(MainWindow, InactivityCountsFromTheLastMovementOrKeyPress) {
    TPembelianFrm &frm = open();
    InactivityMonitor *monitor = frm.inactivityMonitor();
    ASSERT_TRUE(monitor->isActive());
    // At logon the whole hour remains.
    EXPECT_EQ(monitor->remaining(), 60 * kMinute);
    QWidget *target = frm.mdiArea()->viewport();

    // At minute 59 a mouse movement restarts the hour, so 60 minutes remain.
    now = 59 * kMinute;
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), QPointF(20, 20), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    EXPECT_EQ(monitor->remaining(), 60 * kMinute);

    now = 100 * kMinute;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    // The click without movement did not restart: 60 - (100 - 59) = 19 minutes remain.
    EXPECT_EQ(monitor->remaining(), 19 * kMinute);
    // check() is false while time remains.
    EXPECT_FALSE(monitor->check());

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(target, &key);
    // A key press at minute 100 restarts the hour.
    EXPECT_EQ(monitor->remaining(), 60 * kMinute);

    now = 130 * kMinute;
    QKeyEvent system(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier);
    // A key press with Alt held does not restart: 60 - (130 - 100) = 30 minutes remain.
    QApplication::sendEvent(target, &system);
    EXPECT_EQ(monitor->remaining(), 30 * kMinute);

    // The hour passes: logout, the message, the end.
    ScriptedPrompt prompt;
    QSignalSpy ended(&frm, &TPembelianFrm::terminated);
    // Minute 160 is 60 minutes after the last restart at minute 100, so the hour has passed.
    now = 160 * kMinute;
    // check() then logs out, shows the message once and ends the window.
    EXPECT_TRUE(monitor->check());
    EXPECT_FALSE(dm->isConnected());
    EXPECT_EQ(
        prompt.messages(),
        QStringList{"Aplikasi RODEVUDI RAVU telah ditinggalkan selama 60 menit, sistem otomatis logout."});
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(frm.isTerminated());
}

// The timer itself fires after the interval when nothing happens.
TEST_F(MainWindow, InactivityTimerFiresByItself) {
    // A monitor on its own, running on its real timer rather than the injected clock.
    InactivityMonitor monitor;
    monitor.setInterval(50);
    QSignalSpy fired(&monitor, &InactivityMonitor::timedOut);
    monitor.start();
    // The 50 ms interval must fire well within two seconds of real time.
    EXPECT_TRUE(fired.wait(2000));
    // Firing stops the monitor.
    EXPECT_FALSE(monitor.isActive());
}

TEST_F(MainWindow, WindowMenuListsTheOpenChildWindows) {
    TPembelianFrm &frm = open(QString(), false);
    auto *a = new QWidget;
    a->setWindowTitle(QStringLiteral("792. HASIL PENCELUPAN"));
    auto *b = new QWidget;
    b->setWindowTitle(QStringLiteral("Master Divisi"));
    frm.mdiArea()->addSubWindow(a)->show();
    frm.mdiArea()->addSubWindow(b)->show();
    // The list of open windows is made when the menu is about to show; emitting the signal builds
    // it without opening the menu.
    emit frm.windowMenu()->aboutToShow();
    QStringList listed;
    for (QAction *action : frm.windowMenu()->actions()) {
        if (action->property("windowList").toBool() && !action->isSeparator())
            listed << action->text();
    }
    // Numbered from 1 in the order the windows were added, the number as the Alt key.
    EXPECT_EQ(listed, (QStringList{"&1 792. HASIL PENCELUPAN", "&2 Master Divisi"}));
    frm.ile1Click();
    // After ile1Click both windows share a top edge.
    EXPECT_EQ(frm.mdiArea()->subWindowList()[0]->geometry().top(),
              frm.mdiArea()->subWindowList()[1]->geometry().top());
    frm.ileHorizontally1Click();
    // After ileHorizontally1Click both windows share a left edge.
    EXPECT_EQ(frm.mdiArea()->subWindowList()[0]->geometry().left(),
              frm.mdiArea()->subWindowList()[1]->geometry().left());
    frm.mdiArea()->setActiveSubWindow(frm.mdiArea()->subWindowList()[1]);
    // Close1Click closes the active window, here the second one.
    frm.Close1Click();
    // Delivers the deferred deletion, so the list shrinks before it is counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frm.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(frm.mdiArea()->subWindowList()[0]->widget(), a);
}

TEST_F(MainWindow, InfoAndClosingDateRecordViews) {
    TPembelianFrm &frm = open();
    std::unique_ptr<RecordView> info(frm.createInfoGlobalView());
    ASSERT_NE(info, nullptr);
    // The info view edits its one row in place: Edit and Post, but no Insert or Next.
    EXPECT_NE(info->button(RecordView::Edit), nullptr);
    EXPECT_NE(info->button(RecordView::Post), nullptr);
    EXPECT_EQ(info->button(RecordView::Insert), nullptr);
    EXPECT_EQ(info->button(RecordView::Next), nullptr);
    EXPECT_EQ(info->findChild<QLineEdit *>(QStringLiteral("myinfo"))->text(),
              QStringLiteral("Selamat datang"));

    // With true, only the "transaksi" field is editable; with false below, only "buku". The
    // updating operator is read-only in both.
    std::unique_ptr<RecordView> tutup(frm.createTutupBukuView(true));
    ASSERT_NE(tutup, nullptr);
    EXPECT_EQ(tutup->windowTitle(), QStringLiteral("TUTUP PERSEDIAAN"));
    EXPECT_FALSE(tutup->findChild<QLineEdit *>(QStringLiteral("transaksi"))->isReadOnly());
    EXPECT_TRUE(tutup->findChild<QLineEdit *>(QStringLiteral("buku"))->isReadOnly());
    EXPECT_TRUE(tutup->findChild<QLineEdit *>(QStringLiteral("opr_update"))->isReadOnly());
    tutup.reset();
    std::unique_ptr<RecordView> buku(frm.createTutupBukuView(false));
    EXPECT_TRUE(buku->findChild<QLineEdit *>(QStringLiteral("transaksi"))->isReadOnly());
    EXPECT_FALSE(buku->findChild<QLineEdit *>(QStringLiteral("buku"))->isReadOnly());

    // The caption's number, "21" here, becomes the session's current location code.
    std::unique_ptr<RecordView> places(frm.createLokasiProsesView(QStringLiteral("&21. Lokasi Proses")));
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(dm->currentLocationCode, QStringLiteral("21"));
    EXPECT_NE(places->button(RecordView::Insert), nullptr);
}

TEST_F(MainWindow, AboutBoxNamesTheApplication) {
    TPembelianFrm &frm = open();
    // The about box built over the session names the application and the logged-on user in upper
    // case.
    TAboutBox about(dm.get(), &frm);
    EXPECT_TRUE(about.aboutText().contains(QStringLiteral("ZOROVERE 1")));
    EXPECT_TRUE(about.aboutText().contains(QStringLiteral("ADMIN")));
}

// "About" from the Window menu says when the program was built as the status bar says the program's date
// (the month in Indonesian), not in the compiler's English ("Dec 13 2026").
TEST_F(MainWindow, AboutGivesTheBuildDateInIndonesian) {
    TPembelianFrm &frm = open();
    QString shown;
    // Fires inside the about box's modal loop; Return closes it so trigger() returns.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<TAboutBox *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        shown = box->aboutText();
        QTest::keyClick(box, Qt::Key_Return);
    });
    frm.menuAction(QStringLiteral("About1"))->trigger();
    // A two-digit day, an Indonesian month name, a four-digit year and the time to the minute,
    // ending the line.
    static const QRegularExpression built(
        QStringLiteral("Versi [^,\\n]*, dibuat (\\d{2}) (Januari|Februari|Maret|April|Mei|Juni|Juli|Agustus|September|"
                       "Oktober|November|Desember) (\\d{4}) \\d{2}:\\d{2}\n"));
    const QRegularExpressionMatch match = built.match(shown);
    EXPECT_TRUE(match.hasMatch()) << shown.toStdString();
    // No English month abbreviation followed by a space.
    static const QRegularExpression english(QStringLiteral("\\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "));
    EXPECT_FALSE(english.match(shown).hasMatch()) << shown.toStdString();
    // The same time as the status bar's program date, to the minute.
    const QString statusDate = frm.statusPanelText(2).mid(QStringLiteral("Aplikasi Tanggal : ").size());
    EXPECT_EQ(statusDate, QStringLiteral("05 Maret 2026 10:07"));
    EXPECT_TRUE(shown.contains(QStringLiteral("dibuat ") + statusDate + QLatin1Char('\n'))) << shown.toStdString();
}

namespace {

// The key a caption's "&" marks, in lower case; none without one ("&&" is an ampersand).
QChar accelerator(const QString &text) {
    // Stops one short of the end, so a trailing "&" marks nothing.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            // "&&" is skipped as a pair, so "Save && &Close" gives 'c', not '&'.
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return {};
}

// Every entry shown in `menu` and its submenus has a key of its own there.
void expectOwnKeys(const QMenu &menu, const QString &path) {
    // Each key maps to the first entry's text that took it, so a clash names both entries.
    QHash<QChar, QString> taken;
    for (QAction *action : menu.actions()) {
        // Separators and hidden entries are skipped: Alt cannot reach them.
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QChar key = accelerator(action->text());
        if (!key.isNull()) {
            EXPECT_FALSE(taken.contains(key)) << path.toStdString() << ": \"" << action->text().toStdString()
                                              << "\" and \"" << taken.value(key).toStdString() << "\"";
            taken.insert(key, action->text());
        }
        // Each submenu is checked on its own, with its own keys, under a longer path for the
        // failure message.
        if (action->menu())
            expectOwnKeys(*action->menu(), path + QStringLiteral(" > ") + action->text());
    }
}

} // namespace

// Alt and a letter reach one entry: in every menu of the menu bar (the Window menu with its list of open
// windows too) and in a child window's own menu, no two entries share their key.
TEST_F(MainWindow, EveryMenuEntryHasAKeyOfItsOwn) {
    TPembelianFrm &frm = open();
    // A child window, so both the Window menu's list and the child's own menu have entries.
    QMdiSubWindow *child = frm.mdiArea()->addSubWindow(new QLabel(QStringLiteral("882")));
    child->setWindowTitle(QStringLiteral("882. TERIMA DARI GUDANG GREY"));
    child->show();
    QMenu *windows = frm.windowMenu();
    ASSERT_TRUE(windows);
    // Opening the menu and processing events builds the list of open windows; hiding it afterwards
    // leaves the list in place.
    windows->popup(QPoint(0, 0)); // the list of open windows is made as the menu opens
    QApplication::processEvents();
    windows->hide();
    for (QAction *top : frm.menuBar()->actions())
        if (top->menu() && top->isVisible())
            expectOwnKeys(*top->menu(), top->text());
    const QList<QAction *> listed = windows->actions();
    EXPECT_TRUE(std::any_of(listed.cbegin(), listed.cend(), [](QAction *a) {
        return a->text() == QStringLiteral("&1 882. TERIMA DARI GUDANG GREY");
    }));
    // The child window's own menu must keep its keys apart too.
    ASSERT_TRUE(child->systemMenu());
    expectOwnKeys(*child->systemMenu(), QStringLiteral("882"));
}

namespace {

// The title the window system puts in a window's title bar: Qt's X11 and Wayland integrations add the
// application's display name, when the program gave one, after every title that does not end with it.
QString shownTitle(const QWidget &window) {
    const QString name = QGuiApplication::applicationDisplayName();
    const QString title = window.windowTitle();
    // An application without its own display name, or a title already ending with it, is shown
    // unchanged.
    if (name == QGuiApplication::applicationName() || title.endsWith(name))
        return title;
    // Otherwise "Ledger" in a program displayed as "Books" shows as "Ledger — Books".
    return title + QString::fromUtf8(" \u2014 ") + name;
}

// The room the style's title bar leaves for the caption of `window` at its width.
int captionRoom(const QWidget &window) {
    QStyleOptionTitleBar bar;
    bar.initFrom(&window);
    bar.text = window.windowTitle();
    // The buttons of an ordinary top-level window, which take room from the caption.
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    // The bar is as wide as the window and as high as the style's title bar.
    bar.rect = QRect(0, 0, window.width(), window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, &window));
    // The style's label area is what the caption has left after the buttons.
    return window.style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, &window).width();
}

int boldWidth(const QWidget &window, const QString &text) {
    // The window's font made bold, the wider of the two for the same text.
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(text);
}

} // namespace

// With the program's own set-up, the title bars show each window's caption as it is, the program's name
// not added again: the main window exactly "Aplikasi - ZOROVERE 1 - PT. TAVOLEN"; the lists' Filter box,
// the pass phrase's box and the password and login dialogs are wide enough for their whole caption.
TEST_F(MainWindow, TitleBarsShowTheCaptionsWhole) {
    // Saved because setUpApplication changes the application's name and version; they are put back
    // at the end.
    const QString previousName = QCoreApplication::applicationName();
    const QString previousVersion = QCoreApplication::applicationVersion();
    setUpApplication();
    MessageBoxPrompt boxes;
    // Real message boxes for this test, so the dialogs open as the program shows them; the
    // previous prompt is put back at the end.
    Prompt *previousPrompt = Prompt::install(&boxes);
    TPembelianFrm &frm = open();
    frm.show();
    EXPECT_EQ(shownTitle(frm), QStringLiteral("Aplikasi - ZOROVERE 1 - PT. TAVOLEN"));

    QStringList seen;
    // Each call arms one timer for the next modal dialog: it records the shown title, checks the
    // room, and Escape closes the dialog so the waiting call returns.
    const auto inspectNextDialog = [&] {
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_TRUE(dialog);
            const QString title = shownTitle(*dialog);
            seen << title;
            EXPECT_EQ(title, dialog->windowTitle());
            // The style's label area must hold the whole title in bold.
            EXPECT_GE(captionRoom(*dialog), boldWidth(*dialog, title)) << title.toStdString() << " " << dialog->width();
            // and the room the program keeps for a window manager's title bar, whose face and buttons are
            // often larger than the style's (an input box lays itself out only as it is shown)
            EXPECT_GE(dialog->width(), captionWidth(*dialog, title)) << title.toStdString();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    };
    inspectNextDialog();
    // The Filter input box.
    Prompt::instance().input(QStringLiteral("Filter"), QStringLiteral("Filter : "), QString());
    inspectNextDialog();
    // The pass phrase box.
    askSecret(QStringLiteral("Input Required"), QStringLiteral("Masukan kata kunci:"));
    inspectNextDialog();
    // The password change dialog from the menu.
    frm.menuAction(QStringLiteral("GantiPassword1"))->trigger();
    inspectNextDialog();
    {
        // The logon dialog, run modally over the main window.
        TLogonDlg logon(*dm, &frm);
        logon.exec();
    }
    // The titles in order show that each timer caught its own dialog.
    EXPECT_EQ(seen, (QStringList{"Filter", "Input Required", "Ganti Password", "Login"}));

    Prompt::install(previousPrompt);
    QCoreApplication::setApplicationName(previousName);
    QCoreApplication::setApplicationVersion(previousVersion);
}

// With the screen areas built in, a menu entry opens its screen as a child window of the frame, with the
// user's rights and the grid settings of the session's files; closing it stores them there.
TEST_F(MainWindow, MenuOpensABuiltScreenInTheFrame) {
    registerScreenAreas(registry);
    // Without the built dyeing screen the test has nothing to open.
    if (!registry.isRegistered(QStringLiteral("THasilCelupFrm")))
        GTEST_SKIP() << "the dyeing-results screen is not built in";
    TPembelianFrm &frm = open();
    ScriptedPrompt prompt;
    // The screen's prompts may be given answers it never asks for.
    prompt.allowUnusedAnswers();
    frm.menuAction(QStringLiteral("HasilPencelupan1"))->trigger();
    ASSERT_EQ(frm.mdiArea()->subWindowList().size(), 1);
    QWidget *screen = frm.mdiArea()->subWindowList()[0]->widget();
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("792. HASIL PENCELUPAN"));
    // An open screen refuses Login as any child window does.
    frm.Login1Click();
    EXPECT_EQ(prompt.messages().value(0), QStringLiteral("Tutup dulu semua Form !"));
    frm.mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frm.mdiArea()->subWindowList().isEmpty());
    // Closing the screen stored its settings in the session's configuration and grid layout files.
    EXPECT_TRUE(dm->configuration().hasSection(QStringLiteral("792. HASIL PENCELUPAN2")));
    EXPECT_TRUE(dm->gridLayoutFile().hasSection(QStringLiteral("792. HASIL PENCELUPAN2")));
}
