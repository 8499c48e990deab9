/*
 * Drives the application's main frame through its menus against a test database, checking that
 * each user's rights decide which menu entries are enabled, shown and able to open their screens.
 * One database is built for the whole suite, and logOn builds a fresh session and frame whose
 * logon step connects as the named user. openFromMenu triggers an action by name and takes the
 * resulting screen from the MDI area. The tests change rights through the rights screens or
 * through SQL, then log on again to see the effect. Changes made by one test stay in the database
 * for the tests that run after it.
 */
#include "app/screenareas.h"
#include "app/tpembelianfrm.h"
#include "period/thakmenufrm.h"
#include "period/ttipemenufrm.h"
#include "rights/menutree.h"
#include "period/tpermintaanunpostfrm.h"
#include "period/tprosesawaltahunfrm.h"
#include "rights/screenregistry.h"
#include "session/tdmfrm.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "widgets/datagrid.h"
#include "widgets/datepicker.h"
#include "core/dataset.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The main window over the demo department with the application's screens, logged on as `user`.
class PeriodMenu : public ::testing::Test {
protected:
    // The database is created once per suite, so every PeriodMenu test shares it and sees rights
    // left behind by the tests before it.
    static void SetUpTestSuite() { db = new TestDatabase("ui_period_menu"); }
    // Runs after the last test of the suite. Clearing the pointer leaves no dangling static behind
    // the deleted database.
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    // Returns a new frame for `user` over a new session in the test's temporary folder. The caller
    // stores it in `window`.
    std::unique_ptr<TPembelianFrm> logOn(const QString &user) {
        // The old frame is destroyed before the session it was built over is replaced, so no frame
        // outlives its session.
        window.reset();
        session = std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere"));
        // The options below point the frame at this registry, so the registry has to be filled
        // before the frame is constructed.
        registerScreenAreas(registry);
        TPembelianFrm::Options options;
        options.registry = &registry;
        // Replaces the interactive logon with one that uses the user name as both login and
        // password, plus a connection string for that role, and always reports success. `user` is
        // captured by value because the lambda is stored in the options and outlives this call.
        options.logonDialog = [user](TDMFrm &s, QWidget *) {
            s.logon(user, user, QString::fromStdString(db->conninfoAs(user.toStdString(), user.toStdString())));
            return true;
        };
        return std::make_unique<TPembelianFrm>(*session, options);
    }
    // Returns null when no subwindow exists or when the opened widget is not a `Screen`, so
    // callers assert on the result.
    template <class Screen>
    Screen *openFromMenu(TPembelianFrm &frame, const char *entry) {
        frame.menuAction(QLatin1String(entry))->trigger();
        // When no subwindow is active, as can happen while the frame is not shown, the last one in
        // the list is taken. With the default creation order, that is the most recently opened
        // subwindow.
        QMdiSubWindow *active = frame.mdiArea()->activeSubWindow();
        if (!active && !frame.mdiArea()->subWindowList().isEmpty())
            active = frame.mdiArea()->subWindowList().last();
        return active ? qobject_cast<Screen *>(active->widget()) : nullptr;
    }

    // An inline static needs no definition outside the class, and the captureless use inside
    // logOn's lambda reaches it directly.
    static inline TestDatabase *db = nullptr;
    // Each test gets its own folder, removed with the fixture.
    QTemporaryDir folder;
    ScreenRegistry registry;
    std::unique_ptr<TDMFrm> session;
    std::unique_ptr<TPembelianFrm> window;
};

} // namespace

// The entries of period control and rights administration are offered to the users who hold their input
// right: administrators everything, supervisors period control, clerks only the unpost requests; "Lacak
// Batch" to whoever holds its input right (here taken from the supervisor).
TEST_F(PeriodMenu, EntriesAreEnabledByTheUsersInputRight) {
    // Catches every prompt the frame raises so none blocks the run. Its texts are printed if the
    // request screen fails to open.
    ScriptedPrompt prompt;
    prompt.allowUnusedAnswers();
    // Listed in the same order as each case's `enabled` vector below.
    const char *const entries[] = {"ipeMenu1", "OtoritasUser1", "PermintaanUnpost1",
                                   "EksekusiUnpost1", "ProsesAwalTahun1", "InfoSemuaItem1", "LacakBatch1"};
    // Sets the supervisor's input right on "LacakBatch1" by joining that user's rows in vuser_menu
    // to the menu type detail on imenu.
    const auto lacakRight = [](const char *value) {
        db->exec(std::string("update orvena_db3.vuser_menu m set hak_input = '") + value +
                 "' from orvena_db3.menu_tipe_detail d where d.imenu = m.imenu and m.vuser = 'supervisor' "
                 "and d.nama_component = 'LacakBatch1'");
    };
    // With the right taken away, the supervisor row expects "LacakBatch1" disabled while the
    // operator row expects it enabled.
    lacakRight("0");
    const struct {
        const char *user;
        QVector<bool> enabled; // in the order of `entries`
    } cases[] = {
        {"admin", {true, true, true, true, true, true, true}},
        {"supervisor", {false, false, true, true, true, true, false}},
        {"operator", {false, false, true, false, false, true, true}},
    };
    // Each case logs on anew. logOn itself drops the previous frame before the next one is built.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        window = logOn(QLatin1String(c.user));
        // A failed connection stops the test, since the menu states would mean nothing without it.
        ASSERT_TRUE(session->isConnected());
        for (int i = 0; i < int(std::size(entries)); ++i)
            EXPECT_EQ(window->menuAction(QLatin1String(entries[i]))->isEnabled(), c.enabled[i]) << entries[i];
    }
    // Gives the right back, so the tests that follow run with the supervisor holding it.
    lacakRight("1");
    // An enabled entry opens its screen in the frame.
    auto *request = openFromMenu<TPermintaanUnpostFrm>(*window, "PermintaanUnpost1");
    // On failure, prints every prompt text and the number of subwindows to show why the screen did
    // not open.
    ASSERT_TRUE(request) << prompt.texts().join(" | ").toStdString() << window->mdiArea()->subWindowList().size();
    // Screens opened from the menu fill the frame: their MDI subwindow is maximized.
    EXPECT_TRUE(request->parentWidget()->isMaximized());
    // The frame goes before the fixture's session is destroyed.
    window.reset();
}

// A menu entry the standard menu hides is shown and opened only with its "Tampil" right: the operator is
// refused "Order Celup" and does not see the jet-dyeing menu; the administrator gives the operator "Tampil"
// on "Order Celup" and "811. Hasil Jet Dyeing" in "Otoritas User", and at the next logon the operator sees
// them (with the jet-dyeing menu around the one) and opens "Order Celup"; the other hidden entries stay
// hidden. "Tampil" taken from the operator's menu type in "Tipe Menu" is taken from the operator too.
TEST_F(PeriodMenu, HiddenEntriesShowAndOpenOnlyWithTheirTampilRight) {
    ScriptedPrompt prompt;
    prompt.allowUnusedAnswers();
    auto visible = [this](const char *entry) { return window->menuAction(QLatin1String(entry))->isVisible(); };
    // The administrator of the demo is shown them all; a supervisor too.
    QStringList hidden;
    // Collects every non-separator entry that the standard menu definition hides, in menu order.
    for (const MenuEntry *entry : mainMenuItemsInOrder())
        if (!entry->visible && !entry->isSeparator())
            hidden << entry->name;
    // Without "OrderCelup1" among the hidden entries, the rest of the test would check nothing.
    ASSERT_TRUE(hidden.contains("OrderCelup1"));
    for (const char *user : {"admin", "supervisor"}) {
        SCOPED_TRACE(user);
        window = logOn(QLatin1String(user));
        for (const char *entry : {"JetDyeing1", "HasilJetDyeing1", "WIPJetDyeing1", "InfoMutasiStok21", "OrderCelup1",
                                  "LaporanMutasiStokDeptDyeing1", "LaporanMutasiStokGudangWarna1", "UnpostNota1"})
            EXPECT_TRUE(visible(entry)) << entry;
        // "Backup1" stays hidden even for these two users.
        EXPECT_FALSE(visible("Backup1"));
    }

    window = logOn(QStringLiteral("operator"));
    for (const QString &entry : hidden)
        EXPECT_FALSE(window->menuAction(entry)->isVisible()) << entry.toStdString();
    prompt.clearShown();
    // Triggering a hidden action directly must still be refused with a message, and no subwindow
    // may open.
    window->menuAction(QStringLiteral("OrderCelup1"))->trigger(); // its shortcut, say
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, anda tidak berhak membuka menu Order Celup !"});
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());

    // The administrator shows the operator two of them.
    prompt.clearShown();
    // Logging the administrator on destroys the operator's frame.
    window = logOn(QStringLiteral("admin"));
    auto *users = openFromMenu<THakMenuFrm>(*window, "OtoritasUser1");
    ASSERT_TRUE(users);
    // BtnOk is pressed before the browse is searched for the operator's row.
    QTest::mouseClick(users->button(QStringLiteral("BtnOk")), Qt::LeftButton);
    ASSERT_TRUE(users->QBrowse().locate(QStringLiteral("vuser"), QStringLiteral("operator")));
    users->pages()->setCurrentIndex(RightsScreen::InputPage);
    DataGrid *grid = users->wwDBGrid1();
    // A missing column would give -1 here, and the cell moves below would then edit nothing.
    ASSERT_GE(grid->columnOfField(QStringLiteral("hak_tampil")), 0);
    for (const char *entry : {"OrderCelup1", "HasilJetDyeing1"}) {
        SCOPED_TRACE(entry);
        // The imenu comes from the OPERATOR menu type by component name. An empty result converts
        // to 0, and the locate that follows then fails the assertion.
        const int imenu = QString::fromStdString(
                              db->scalar(std::string("select imenu from orvena_db3.menu_tipe_detail where tipe = "
                                                     "'OPERATOR' and nama_component = '") + entry + "'"))
                              .toInt();
        ASSERT_TRUE(users->QDetail().locate(QStringLiteral("imenu"), imenu));
        grid->setCurrentCell(users->QDetail().currentRow(), grid->columnOfField(QStringLiteral("hak_tampil")));
        // F2 opens the cell editor. The last visible QLineEdit under the view is taken to be that
        // editor.
        QTest::keyClick(grid->view(), Qt::Key_F2);
        QLineEdit *editor = nullptr;
        for (QLineEdit *line : grid->view()->findChildren<QLineEdit *>())
            if (line->isVisibleTo(grid->view()))
                editor = line;
        ASSERT_TRUE(editor);
        // Selecting everything first makes the typed "1" replace the old value instead of being
        // appended to it.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("1"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Each entry is saved before the next one is edited.
        QTest::mouseClick(users->button(QStringLiteral("BtnSave")), Qt::LeftButton);
    }
    // No message during the two saves means neither save reported an error.
    EXPECT_EQ(prompt.messages(), QStringList());
    window->mdiArea()->closeAllSubWindows();

    window = logOn(QStringLiteral("operator"));
    for (const QString &entry : hidden) {
        // "JetDyeing1" becomes visible as well, because it is the menu around "HasilJetDyeing1".
        const bool shown = entry == "OrderCelup1" || entry == "HasilJetDyeing1" || entry == "JetDyeing1";
        EXPECT_EQ(window->menuAction(entry)->isVisible(), shown) << entry.toStdString();
    }
    prompt.clearShown();
    window->menuAction(QStringLiteral("OrderCelup1"))->trigger();
    EXPECT_EQ(prompt.messages(), QStringList());
    // Exactly one subwindow opens. Its screen is identified by class name, since its header is not
    // included here.
    ASSERT_EQ(window->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(window->mdiArea()->subWindowList().first()->widget()->metaObject()->className(),
              QStringLiteral("TOrderCelupFrm"));
    window->mdiArea()->closeAllSubWindows();

    // "Tampil" on the type: given, it is not passed on; taken, it is taken from the type's users.
    window = logOn(QStringLiteral("admin"));
    auto *types = openFromMenu<TTipeMenuFrm>(*window, "ipeMenu1");
    ASSERT_TRUE(types);
    QTest::mouseClick(types->button(QStringLiteral("BtnOk")), Qt::LeftButton);
    ASSERT_TRUE(types->QBrowse().locate(QStringLiteral("tipe"), QStringLiteral("OPERATOR")));
    types->pages()->setCurrentIndex(RightsScreen::InputPage);
    DataGrid *typeGrid = types->wwDBGrid1();
    // "1" is saved first, then "0". After each save, the type's stored value must equal what was
    // typed.
    for (const char *value : {"1", "0"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(types->QDetail().locate(QStringLiteral("nama_component"), QStringLiteral("OrderCelup1")));
        typeGrid->setCurrentCell(types->QDetail().currentRow(), typeGrid->columnOfField(QStringLiteral("hak_tampil")));
        QTest::keyClick(typeGrid->view(), Qt::Key_F2);
        QLineEdit *editor = nullptr;
        for (QLineEdit *line : typeGrid->view()->findChildren<QLineEdit *>())
            if (line->isVisibleTo(typeGrid->view()))
                editor = line;
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QLatin1String(value));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::mouseClick(types->button(QStringLiteral("BtnSave")), Qt::LeftButton);
        EXPECT_EQ(db->scalar("select hak_tampil from orvena_db3.menu_tipe_detail where tipe = 'OPERATOR' and "
                             "nama_component = 'OrderCelup1'"),
                  value);
    }
    EXPECT_EQ(prompt.messages(), QStringList());
    // Joins the operator's nonzero "Tampil" rights to their component names. Only
    // "HasilJetDyeing1=1" remains: giving "1" on the type added nothing for the operator, and
    // taking it back with "0" removed the operator's own "OrderCelup1" grant.
    EXPECT_EQ(db->scalar("select string_agg(d.nama_component || '=' || u.hak_tampil, ',' order by d.nama_component) "
                         "from orvena_db3.vuser_menu u join orvena_db3.menu_tipe_detail d on d.imenu = u.imenu "
                         "where u.vuser = 'operator' and u.hak_tampil <> '0'"),
              "HasilJetDyeing1=1");
    window->mdiArea()->closeAllSubWindows();
    // At this logon, "OrderCelup1" is hidden again while "HasilJetDyeing1" keeps its individual
    // grant.
    window = logOn(QStringLiteral("operator"));
    EXPECT_FALSE(window->menuAction(QStringLiteral("OrderCelup1"))->isVisible());
    EXPECT_TRUE(window->menuAction(QStringLiteral("HasilJetDyeing1"))->isVisible());
    window.reset();
}

// The pictures of the request screen, the year-start screen and the user rights screen in docs/. Taken only
// when ZOROVERE_SCREENSHOT_DIR names the folder to write them to.
TEST_F(PeriodMenu, Screenshots) {
    // With the variable unset or empty, the test is skipped rather than failed.
    const QString target = qEnvironmentVariable("ZOROVERE_SCREENSHOT_DIR");
    if (target.isEmpty())
        GTEST_SKIP() << "set ZOROVERE_SCREENSHOT_DIR to the folder to write";
    ScriptedPrompt prompt;
    prompt.allowUnusedAnswers();
    // Gives every unpost request the kind "CELUP", so the filter below shows rows. The change
    // stays in the shared database.
    db->exec("update orvena_db3.permintaan_unpost set jenis = 'CELUP'");
    window = logOn(QStringLiteral("supervisor"));
    // A fixed size keeps the pictures the same size from run to run.
    window->resize(1280, 760);
    window->show();

    auto *request = openFromMenu<TPermintaanUnpostFrm>(*window, "PermintaanUnpost1");
    ASSERT_TRUE(request);
    request->cbJenis()->setCurrentText(QStringLiteral("CELUP"));
    // The filter covers the last forty days up to today.
    request->dtpAwal()->setPickedDate(QDate::currentDate().addDays(-40));
    request->dtpAkhir()->setPickedDate(QDate::currentDate());
    QTest::mouseClick(request->BtnFilter(), Qt::LeftButton);
    // Lets the filtered grid repaint before the frame is grabbed.
    QApplication::processEvents();
    ASSERT_TRUE(window->grab().save(QDir(target).filePath(QStringLiteral("permintaan-unpost.png"))));
    window->mdiArea()->closeAllSubWindows();

    auto *yearStart = openFromMenu<TProsesAwalTahunFrm>(*window, "ProsesAwalTahun1");
    ASSERT_TRUE(yearStart);
    QTest::mouseClick(yearStart->BtnAwalTahun(), Qt::LeftButton);
    // Picks the year after the current one.
    yearStart->cbTahun()->setEditText(QString::number(QDate::currentDate().year() + 1));
    for (auto g : {TProsesAwalTahunFrm::SoftconeProcess, TProsesAwalTahunFrm::SoftconeResult,
                   TProsesAwalTahunFrm::DryingProcess, TProsesAwalTahunFrm::DryingResult,
                   TProsesAwalTahunFrm::Warehouse})
        yearStart->groupBox(g)->setChecked(true);
    // Queues a typed answer for a prompt raised during processing.
    prompt.type(QStringLiteral("rahsia"));
    QTest::mouseClick(yearStart->BtnProses(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(window->grab().save(QDir(target).filePath(QStringLiteral("proses-awal-tahun.png"))));
    window->mdiArea()->closeAllSubWindows();

    window = logOn(QStringLiteral("admin"));
    window->resize(1280, 760);
    window->show();
    auto *users = openFromMenu<THakMenuFrm>(*window, "OtoritasUser1");
    ASSERT_TRUE(users);
    // The rights screen is maximized explicitly, because this frame was shown before the screen
    // opened.
    users->parentWidget()->showMaximized();
    QTest::mouseClick(users->button(QStringLiteral("BtnOk")), Qt::LeftButton);
    users->QBrowse().locate(QStringLiteral("vuser"), QStringLiteral("operator"));
    users->pages()->setCurrentIndex(RightsScreen::InputPage);
    QApplication::processEvents();
    ASSERT_TRUE(window->grab().save(QDir(target).filePath(QStringLiteral("hak-menu.png"))));
    // The frame is destroyed before the fixture's session.
    window.reset();
}
