/*
 * Exercises the rights lookup and the screen-opening routines against a test database and a fresh
 * session per test. The Rights fixture creates one TestDatabase for the whole suite and a new
 * TDMFrm per test, with its configuration in a temporary folder. setRights rewrites admin's rights
 * row for HasilPencelupan1, and because rights are read at logon, each change only counts after
 * the next logon call. FakeScreen stands in for a real screen. It records each call an opening
 * routine makes into an optional journal, owns an input grid and a browse grid over one model, and
 * can refuse to close. The tests cover which stored values grant a right, entries hidden at the
 * server, per-caption grid settings, MDI frames, the master, information, child and
 * single-instance routines, and the registry's handling of unknown screens.
 */
#include "core/dataset.h"
#include "rights/menutree.h"
#include "rights/rightslookup.h"
#include "rights/screenform.h"
#include "rights/screenopening.h"
#include "rights/screenregistry.h"
#include "session/gridsettings.h"
#include "session/tdmfrm.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace {

// A screen that records what the opening routine asks of it, with an input grid and a browse grid.
class FakeScreen : public QWidget, public ScreenForm {
public:
    // rightsAtCreation copies the session's flags during construction, so tests can see what the
    // opening routine had already evaluated before it called the factory. The journal may be null;
    // note then records nothing.
    FakeScreen(TDMFrm &session, QStringList *journal)
        : mJournal(journal)
        , rightsAtCreation(session.rights()) {
        // Both grids share this three-column model, so column 1 exists for the section resize in
        // the grid-settings test.
        model.setColumnCount(3);
        model.setHorizontalHeaderLabels({"KODE", "NAMA", "QTY"});
        inputGrid.setModel(&model);
        browseGrid.setModel(&model);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(&inputGrid);
        layout->addWidget(&browseGrid);
        note("create");
    }

    void showBrowsePage() override { note("browse page"); }
    void makeReadOnly() override {
        readOnly = true;
        note("read-only");
    }
    void setScreenCodes(const QStringList &list) override {
        codes = list;
        note("codes " + list.join(','));
    }
    void setHeaderText(const QString &text) override {
        header = text;
        note("header " + text);
    }
    // The suffixes "1" for the input grid and "2" for the browse grid become part of the settings
    // section names. For example, the browse grid of "792. Hasil Pencelupan" is read from "792.
    // HASIL PENCELUPAN2". const_cast is needed because the override is const but hands out mutable
    // grid pointers.
    QVector<ScreenGrid> screenGrids() const override {
        return {{const_cast<QTableView *>(&inputGrid), "1"}, {const_cast<QTableView *>(&browseGrid), "2"}};
    }
    void gridSettingsRestored() override { note("grid settings"); }

    // When true, closeEvent ignores the event, so close() returns false and the window stays open.
    bool refuseClose = false;
    bool readOnly = false;
    QStringList codes;
    QString header;
    QStandardItemModel model;
    QTableView inputGrid;
    QTableView browseGrid;
    QStringList *mJournal;
    RightsFlags rightsAtCreation;

protected:
    // Ignoring the event is what keeps a refused close from storing anything, as
    // RefusedCloseStoresNothing checks.
    void closeEvent(QCloseEvent *event) override {
        if (refuseClose)
            event->ignore();
        else
            event->accept();
    }

private:
    // Quietly does nothing when the screen was built without a journal.
    void note(const QString &what) {
        if (mJournal)
            mJournal->append(what);
    }
};

class Rights : public ::testing::Test {
protected:
    // One database serves the whole suite and tests modify its rows. SetUp therefore resets
    // HasilPencelupan1 to all "1", and other tests restore or set the rows they rely on.
    static void SetUpTestSuite() { db = new TestDatabase("test_rights"); }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    void SetUp() override {
        // A fresh session per test, configured in a new temporary folder, so configuration files
        // written by one test are never seen by the next.
        dm = std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere"));
        // Runs before any logon, so it only shapes the rights loaded by the test's first logon
        // call.
        setRights("1", "1", "1", "1");
    }

    // Sets admin's rights row of "792. Hasil Pencelupan".
    static void setRights(const char *browse, const char *input, const char *exportRight,
                          const char *design) {
        // The update joins vuser_menu to menu_tipe_detail on imenu to find admin's row for
        // HasilPencelupan1. The four values are stored exactly as given, including " " and
        // lower-case letters.
        db->exec(std::string("update orvena_db3.vuser_menu m set hak_browse = '") + browse +
                 "', hak_input = '" + input + "', hak_export = '" + exportRight + "', hak_design = '" +
                 design +
                 "' from orvena_db3.menu_tipe_detail d where d.imenu = m.imenu and m.vuser = 'admin' "
                 "and d.nama_component = 'HasilPencelupan1'");
    }

    // Each call logs on again with the test database's connection string and rereads the rights
    // rows.
    void logon() { dm->logon("admin", "admin", QString::fromStdString(db->conninfo())); }

    // The default caption keeps its hotkey marker, so the routines' marker stripping and
    // upper-casing are exercised.
    ScreenRequest request(const QString &caption = QStringLiteral("792. &Hasil Pencelupan")) {
        ScreenRequest r;
        r.session = dm.get();
        r.menuName = QStringLiteral("HasilPencelupan1");
        r.caption = caption;
        r.codes = QStringList{"792", "21", "21", "21"};
        return r;
    }

    // The factory ignores the request and builds a FakeScreen on this test's session. The journal
    // pointer is captured by value, so the list must outlive every screen the factory creates.
    ScreenFactory factory(QStringList *journal = nullptr) {
        return [this, journal](const ScreenRequest &) { return new FakeScreen(*dm, journal); };
    }

    static TestDatabase *db;
    QTemporaryDir folder;
    std::unique_ptr<TDMFrm> dm;
};

TestDatabase *Rights::db = nullptr;

} // namespace

// Only "1" grants; HAK_BROWSE grants nothing and keeps nothing from being opened.
TEST_F(Rights, OnlyOneGrants) {
    struct Case {
        const char *browse, *input, *exportRight, *design;
        bool wantInput, wantExport, wantDesign;
    };
    // Only the exact value "1" grants. {"1","Y","T","1"} yields design only, and {"1"," ","y","t"}
    // yields nothing. Browse "0" in the second case still leaves input, export and design granted.
    const Case cases[] = {
        {"1", "1", "0", "1", true, false, true},   {"0", "1", "1", "1", true, true, true},
        {"1", "Y", "T", "1", false, false, true},  {"1", "0", "1", "0", false, true, false},
        {"1", " ", "y", "t", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.browse) + c.input + c.exportRight + c.design);
        setRights(c.browse, c.input, c.exportRight, c.design);
        logon();
        // Reads from the session's QMenuUser data, which was loaded by the logon just before.
        const RightsFlags flags = lookupRights(*dm->QMenuUser, QStringLiteral("HasilPencelupan1"));
        EXPECT_EQ(flags.inputRight, c.wantInput);
        EXPECT_EQ(flags.exportRight, c.wantExport);
        EXPECT_EQ(flags.designRight, c.wantDesign);
    }
}

// Whether another screen may offer a way into an entry's screen: its input right, and for an entry the
// standard menu hides also its "Tampil" right.
TEST_F(Rights, AWayIntoAnotherScreenNeedsItsInputRightAndForAHiddenEntryTampil) {
    struct Case {
        const char *entry, *input, *shown;
        bool offered;
    };
    // HasilPencelupan1 is shown in the menu, so its input right alone decides.
    // LaporanMutasiStokDeptDyeing1 is hidden in the menu tree, so it needs both input and
    // hak_tampil set to "1".
    const Case cases[] = {
        {"HasilPencelupan1", "1", "0", true},
        {"HasilPencelupan1", "0", "1", false},
        {"LaporanMutasiStokDeptDyeing1", "1", "0", false},
        {"LaporanMutasiStokDeptDyeing1", "0", "1", false},
        {"LaporanMutasiStokDeptDyeing1", "1", "1", true},
    };
    // Like setRights, but it writes hak_input and hak_tampil for any named entry.
    const auto set = [](const char *entry, const char *input, const char *shown) {
        db->exec(std::string("update orvena_db3.vuser_menu m set hak_input = '") + input + "', hak_tampil = '" +
                 shown + "' from orvena_db3.menu_tipe_detail d where d.imenu = m.imenu and m.vuser = 'admin' "
                 "and d.nama_component = '" + entry + "'");
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.input + c.shown);
        set(c.entry, c.input, c.shown);
        logon();
        EXPECT_EQ(mayOpenEntry(*dm->QMenuUser, QLatin1String(c.entry)), c.offered);
    }
    set("HasilPencelupan1", "1", "0");
}

// The database closes the same entries the menu hides (without their "Tampil" right, their input and design
// rights count for nothing at the server): every hidden entry that opens something, and nothing else.
TEST_F(Rights, TheServerClosesTheEntriesTheMenuHides) {
    // Collects leaf entries the menu hides, skipping separators. Backup1 and UnpostNota1 are
    // included, while JetDyeing1 (it has children) and N10 (a separator) are not.
    QStringList hidden;
    for (const MenuEntry *entry : mainMenuItemsInOrder())
        if (!entry->visible && !entry->isSeparator() && entry->children.isEmpty())
            hidden << entry->name;
    // QStringList::sort is case-sensitive by default, which for these ASCII names orders them the
    // same way as collate "C" on the server. The two joined strings can then be compared directly.
    hidden.sort();
    EXPECT_EQ(QString::fromStdString(db->scalar("select string_agg(nama_component, ',' order by nama_component "
                                                "collate \"C\") from orvena_db3.menu_tersembunyi")),
              hidden.join(QLatin1Char(',')));
}

// No rights row, or no session at all: nothing granted, no message.
TEST_F(Rights, MissingRowOrNoSessionGrantsNothing) {
    // Captures any message the lookup would show, so the test can require that none appeared.
    ScriptedPrompt prompt;
    // Before any logon the session holds no rights data, and the lookup grants nothing.
    const RightsFlags none = lookupRights(*dm->QMenuUser, QStringLiteral("HasilPencelupan1"));
    EXPECT_FALSE(none.inputRight || none.exportRight || none.designRight);

    // Removes admin's row for KeTenun1 only. KeFinishing1 still grants input below, which shows
    // that a missing row affects only its own entry.
    db->exec(
        "delete from orvena_db3.vuser_menu m using orvena_db3.menu_tipe_detail d where d.imenu = m.imenu "
        "and m.vuser = 'admin' and d.nama_component = 'KeTenun1'");
    logon();
    const RightsFlags missing = lookupRights(*dm->QMenuUser, QStringLiteral("KeTenun1"));
    EXPECT_FALSE(missing.inputRight || missing.exportRight || missing.designRight);
    EXPECT_TRUE(lookupRights(*dm->QMenuUser, QStringLiteral("KeFinishing1")).inputRight);
    EXPECT_TRUE(prompt.texts().isEmpty());
}

// Rights are read at logon: a change made while logged in applies after the next logon.
TEST_F(Rights, ChangesApplyAtTheNextLogon) {
    setRights("1", "0", "0", "0");
    logon();
    // The row now grants everything, but the session still holds the data from the earlier logon,
    // so input stays false until the second logon.
    setRights("1", "1", "1", "1");
    evaluateRights(*dm, QStringLiteral("HasilPencelupan1"));
    EXPECT_FALSE(dm->rights().inputRight);
    logon();
    evaluateRights(*dm, QStringLiteral("HasilPencelupan1"));
    EXPECT_TRUE(dm->rights().inputRight);
    EXPECT_TRUE(dm->rights().exportRight);
    EXPECT_TRUE(dm->rights().designRight);
}

// Grid settings come from the sections caption + 1 / 2 and go back there when the screen closes; of two
// windows with the same caption the one closed last wins.
TEST_F(Rights, GridSettingsRestoredOnOpenAndStoredOnClose) {
    {
        // The file is written before logon with CRLF lines, for the browse grid's section only.
        // The input grid's section is absent, and the test expects that grid to stay at point size
        // 8.
        QFile file(dm->configurationPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[792. HASIL PENCELUPAN2]\r\nFontSize=12\r\nGridLine=150\r\n");
    }
    logon();
    auto *first = static_cast<FakeScreen *>(openInformationScreen(request(), factory()));
    // The same request opened twice gives two distinct windows, because information screens are
    // not limited to one instance.
    auto *second = static_cast<FakeScreen *>(openInformationScreen(request(), factory()));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->browseGrid.font().pointSize(), 12);
    // GridLine from the file is applied as the browse grid's row height percent.
    EXPECT_EQ(gridRowHeightPercent(&first->browseGrid), 150);
    EXPECT_EQ(first->inputGrid.font().pointSize(), 8);

    // QPointer clears itself when its widget is deleted, which shows that an accepted close
    // schedules deletion.
    QPointer<QWidget> firstAlive(first), secondAlive(second);
    QFont font = second->browseGrid.font();
    font.setPointSize(9);
    second->browseGrid.setFont(font);
    setGridRowHeightPercent(&second->browseGrid, 200);
    second->browseGrid.horizontalHeader()->resizeSection(1, 211);
    // The second window is stored first, with size 9, height 200 and column width 211. The first
    // window is closed later with size 11 and its restored 150 height, so its values overwrite the
    // section: FontSize 11, GridLine 150.
    second->close();
    font.setPointSize(11);
    first->browseGrid.setFont(font);
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstAlive.isNull());
    EXPECT_TRUE(secondAlive.isNull());

    EXPECT_EQ(dm->configuration().readInteger(QStringLiteral("792. HASIL PENCELUPAN2"),
                                              QStringLiteral("FontSize"), 0),
              11);
    EXPECT_EQ(dm->configuration().readInteger(QStringLiteral("792. HASIL PENCELUPAN2"),
                                              QStringLiteral("GridLine"), 0),
              150);
    // The input grid is stored on close as well, under suffix "1", with its size 8.
    EXPECT_EQ(dm->configuration().readInteger(QStringLiteral("792. HASIL PENCELUPAN1"),
                                              QStringLiteral("FontSize"), 0),
              8);
    // Column layout goes to a separate grid layout file, under the same section name.
    EXPECT_TRUE(dm->gridLayoutFile().hasSection(QStringLiteral("792. HASIL PENCELUPAN2")));

    // A new window restores the size 11 written by the last close.
    std::unique_ptr<QWidget> third(openInformationScreen(request(), factory()));
    EXPECT_EQ(static_cast<FakeScreen *>(third.get())->browseGrid.font().pointSize(), 11);
}

TEST_F(Rights, RefusedCloseStoresNothing) {
    logon();
    std::unique_ptr<QWidget> opened(openInformationScreen(request(), factory()));
    auto *screen = static_cast<FakeScreen *>(opened.get());
    screen->refuseClose = true;
    QFont font = screen->browseGrid.font();
    font.setPointSize(14);
    screen->browseGrid.setFont(font);
    // An ignored close stores nothing, and the section stays absent until an accepted close.
    EXPECT_FALSE(screen->close());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(dm->configuration().hasSection(QStringLiteral("792. HASIL PENCELUPAN2")));
    screen->refuseClose = false;
    EXPECT_TRUE(screen->close());
    EXPECT_EQ(dm->configuration().readInteger(QStringLiteral("792. HASIL PENCELUPAN2"),
                                              QStringLiteral("FontSize"), 0),
              14);
    // The accepted close has already scheduled deletion, so ownership is given up before the
    // deferred delete is run.
    opened.release(); // freed on close
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Child windows go into the frame; closing the frame's window stores the settings too.
TEST_F(Rights, ChildWindowsLiveInTheFrame) {
    logon();
    QMdiArea frame;
    ScreenRequest r = request();
    // With a frame set, the routine places the screen inside an MDI subwindow of that frame.
    r.frame = &frame;
    auto *screen = static_cast<FakeScreen *>(openInformationScreen(r, factory()));
    ASSERT_EQ(frame.subWindowList().size(), 1);
    EXPECT_EQ(frame.subWindowList().first()->widget(), screen);
    QFont font = screen->inputGrid.font();
    font.setPointSize(13);
    screen->inputGrid.setFont(font);
    // Closing through the frame still stores the input grid's 13 under suffix "1".
    frame.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.subWindowList().isEmpty());
    EXPECT_EQ(dm->configuration().readInteger(QStringLiteral("792. HASIL PENCELUPAN1"),
                                              QStringLiteral("FontSize"), 0),
              13);
}

TEST_F(Rights, MasterRoutineCaptionsAndAlwaysBrowses) {
    // With input "0" for Divisi1, the master routine makes the screen read-only.
    db->exec("update orvena_db3.vuser_menu m set hak_input = '0' from orvena_db3.menu_tipe_detail d "
             "where d.imenu = m.imenu and m.vuser = 'admin' and d.nama_component = 'Divisi1'");
    logon();
    QStringList journal;
    ScreenRequest r = request(QStringLiteral("&Divisi"));
    r.menuName = QStringLiteral("Divisi1");
    r.codes = QStringList{""};
    std::unique_ptr<QWidget> master(openMasterScreen(r, factory(&journal)));
    auto *screen = static_cast<FakeScreen *>(master.get());
    // The title gets a "Master " prefix and the hotkey marker is removed, while the header is the
    // upper-case caption without the marker.
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Master Divisi"));
    EXPECT_EQ(screen->header, QStringLiteral("DIVISI"));
    EXPECT_TRUE(screen->readOnly);
    // Order of calls: read-only, browse page, header, codes, and grid settings restored last. The
    // single empty code joins to "codes ".
    EXPECT_EQ(journal, (QStringList{"create", "read-only", "browse page", "header DIVISI", "codes ",
                                    "grid settings"}));
    EXPECT_TRUE(screen->isVisible());

    // With false as the third argument the title is the bare caption, without the prefix.
    std::unique_ptr<QWidget> plain(openMasterScreen(r, factory(), false));
    EXPECT_EQ(plain->windowTitle(), QStringLiteral("Divisi"));
}

TEST_F(Rights, SingleInstanceScreenIsShownAgainUntilClosed) {
    logon();
    QPointer<QWidget> instance;
    int created = 0;
    // Counts factory calls, so the test can prove the second open created nothing.
    ScreenFactory create = [&](const ScreenRequest &) {
        ++created;
        return new FakeScreen(*dm, nullptr);
    };
    ScreenRequest r = request(QStringLiteral("Tipe Menu"));
    QWidget *first = openSingleInstanceScreen(r, instance, create);
    // While instance still points at a live window, the routine returns that window without
    // calling the factory.
    QWidget *again = openSingleInstanceScreen(r, instance, create);
    EXPECT_EQ(first, again);
    EXPECT_EQ(created, 1);
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deleting the closed window clears the QPointer, so the next call creates a new screen and
    // the count reaches 2.
    EXPECT_TRUE(instance.isNull());
    std::unique_ptr<QWidget> fresh(openSingleInstanceScreen(r, instance, create));
    EXPECT_EQ(created, 2);
}

TEST_F(Rights, RegistryOpensRegisteredScreensAndExplainsTheOthers) {
    ScreenRegistry registry;
    ScriptedPrompt prompt;
    // An unregistered class name returns null and shows one message built from the caption without
    // its hotkey marker.
    EXPECT_EQ(registry.open(QStringLiteral("THasilCelupFrm"), request()), nullptr);
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, layar 792. Hasil Pencelupan belum tersedia !"});

    QStringList seen;
    registry.registerScreen(QStringLiteral("THasilCelupFrm"), [&](const ScreenRequest &r) {
        // The registered factory receives the request as given: the caption still has its '&' and
        // the codes are in their original order.
        seen << r.menuName << r.caption << r.codes;
        return nullptr;
    });
    EXPECT_TRUE(registry.isRegistered(QStringLiteral("THasilCelupFrm")));
    registry.open(QStringLiteral("THasilCelupFrm"), request());
    EXPECT_EQ(seen, (QStringList{"HasilPencelupan1", "792. &Hasil Pencelupan", "792", "21", "21", "21"}));
    // Once the class is registered, no further message is shown.
    EXPECT_EQ(prompt.messages().size(), 1);
}

// Information screens: rights, codes, caption in upper case. Screens without rights lookup leave the flags.
TEST_F(Rights, InformationAndPlainChildRoutines) {
    setRights("1", "1", "1", "0");
    logon();
    QStringList journal;
    ScreenRequest r = request(QStringLiteral("Info WIP &Celup"));
    r.menuName = QStringLiteral("HasilPencelupan1");
    r.codes = QStringList{"21"};
    std::unique_ptr<QWidget> info(openInformationScreen(r, factory(&journal)));
    auto *screen = static_cast<FakeScreen *>(info.get());
    // The information routine upper-cases the caption after removing the marker.
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("INFO WIP CELUP"));
    EXPECT_EQ(screen->codes, QStringList{"21"});
    // Rights are evaluated before the factory runs, so the screen already sees export true and
    // design false. Input "1" keeps it from being made read-only.
    EXPECT_TRUE(screen->rightsAtCreation.exportRight);
    EXPECT_FALSE(screen->rightsAtCreation.designRight);
    EXPECT_FALSE(journal.contains(QStringLiteral("read-only")));

    // rights() gives a writable reference. Setting every flag here, then opening Warna1 through
    // the child routine, shows that routine leaves the flags as it found them.
    dm->rights() = RightsFlags{true, true, true};
    r.menuName = QStringLiteral("Warna1");
    std::unique_ptr<QWidget> child(openChildScreen(r, factory()));
    EXPECT_TRUE(static_cast<FakeScreen *>(child.get())->rightsAtCreation.designRight);
    // The child routine shows the window it creates.
    EXPECT_TRUE(child->isVisible());
}
