#include "app/halamanawalpage.h"
#include "support/periodscreens.h"
#include "app/screenareas.h"
#include "app/stokminusscreen.h"
#include "app/tpembelianfrm.h"
#include "core/connection.h"
#include "core/dataset.h"
#include "core/formats.h"
#include "documents/documentscreen.h"
#include "widgets/datagrid.h"
#include "period/unpostlist.h"
#include "reports/periodinfoscreen.h"
#include "reports/tinfomutasigwfrm.h"
#include "rights/screenregistry.h"
#include "session/tdmfrm.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "widgets/datepicker.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The demo department, logged on through the main window as a user of the test's choice. The registry has
// every screen of the program; the document screens, the unpost execution and the transaction lock are
// replaced by routines that note what they were asked to open.
class StartPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new TestDatabase("test_app_start");
        // Documents saved days ago and left unposted, and a recent one; stamped as a clerk's session would
        // have stamped them then.
        db->exec("set session_replication_role = replica;"
                 "insert into orvena_db3.bukti (ibukti, kd_transaksi, tgl, ispost, tgl_insert, opr_insert) values "
                 "  (900001, '792', localtimestamp(0) - interval '3 days', '0', localtimestamp(0) - interval '3 days', 'operator'),"
                 "  (900002, '792', localtimestamp(0) - interval '4 days', '0', localtimestamp(0) - interval '4 days', 'operator'),"
                 "  (900003, '792', localtimestamp(0) - interval '6 days', '0', localtimestamp(0) - interval '6 days', 'supervisor'),"
                 "  (900004, '792', localtimestamp(0) - interval '1 day', '0', localtimestamp(0) - interval '1 day', 'operator'),"
                 "  (900005, '795', localtimestamp(0) - interval '9 days', '1', localtimestamp(0) - interval '9 days', 'operator');"
                 "insert into orvena_db3.bukti4 (ibukti, kd_transaksi, tgl, ispost, tgl_insert, opr_insert) values "
                 "  (900011, '881', localtimestamp(0) - interval '5 days', '0', localtimestamp(0) - interval '5 days', 'admin');");
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    void SetUp() override {
        db->exec("update orvena_db3.vuser set iupdate = '0'");
        dm = std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere"));
        registerScreenAreas(registry);
        for (const char *screen : {"THasilCelupFrm", "TPenerimaanHasilCelupFrm", "TUnpostFrm", "TProsesAwalTahunFrm"}) {
            const QString name = QLatin1String(screen);
            registry.registerScreen(name, [this, name](const ScreenRequest &request) -> QWidget * {
                opened << name + QLatin1Char(' ') + request.menuName + QLatin1Char(' ') +
                              request.codes.join(QLatin1Char(','));
                return nullptr;
            });
        }
    }

    void TearDown() override {
        prompt.allowUnusedAnswers();
        window.reset();
        dm.reset();
    }

    TPembelianFrm &open(const QString &user) {
        TPembelianFrm::Options options;
        options.logonDialog = [user](TDMFrm &session, QWidget *) {
            session.logon(user, user, QString::fromStdString(db->conninfo()));
            return true;
        };
        options.executableDate = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 7, 30)); };
        options.registry = &registry;
        window = std::make_unique<TPembelianFrm>(*dm, options);
        window->show();
        return *window;
    }

    // Waits for the refresh in progress (if any) to report.
    static bool settle(HalamanAwalPage &page) {
        if (!page.isRefreshing())
            return true;
        QSignalSpy spy(&page, &HalamanAwalPage::refreshed);
        return spy.wait(20000);
    }

    static const HalamanAwalRow *row(const HalamanAwalPage &page, const char *jenis, const char *kode,
                                     const char *side = nullptr) {
        for (const HalamanAwalRow &r : page.rows()) {
            if (r.jenis == QLatin1String(jenis) && r.kode == QLatin1String(kode) &&
                (!side || r.kdSubLokasi == QLatin1String(side)))
                return &r;
        }
        return nullptr;
    }

    // The oldest stamp of the code's unposted documents of `who`, as the page writes it.
    static QString since(const char *code, const char *who) {
        return QString::fromStdString(db->scalar(
            std::string("select to_char(min(tgl_insert), 'DD/MM/YYYY HH24:MI') from orvena_db3.bukti "
                        "where ispost = '0' and kd_transaksi = '") + code + "' and opr_insert = '" + who + "'"));
    }


    static TestDatabase *db;
    ScriptedPrompt prompt;
    QTemporaryDir folder;
    std::unique_ptr<TDMFrm> dm;
    std::unique_ptr<TPembelianFrm> window;
    ScreenRegistry registry;
    QStringList opened;
};

TestDatabase *StartPage::db = nullptr;

} // namespace

// Administrators and supervisors hold the right and see the page after login; an operator sees none, its
// menu entry is off, and the server refuses the figures to an operator who asks for them another way.
TEST_F(StartPage, OnlyUsersWithTheRightSeeThePage) {
    for (const auto &[user, shown] : {std::pair{"admin", true}, {"supervisor", true}, {"operator", false}}) {
        SCOPED_TRACE(user);
        TPembelianFrm &frm = open(QLatin1String(user));
        ASSERT_TRUE(frm.startDock());
        EXPECT_EQ(frm.startDock()->isVisible(), shown);
        EXPECT_EQ(frm.menuAction(QStringLiteral("HalamanAwal1"))->isEnabled(), shown);
        EXPECT_EQ(frm.startPage()->isRefreshing(), shown);
        ASSERT_TRUE(settle(*frm.startPage()));
        EXPECT_EQ(frm.startPage()->tiles().isEmpty(), !shown);
        // The menu entry brings a closed page back for a user with the right, and does nothing otherwise.
        frm.startDock()->close();
        frm.menuAction(QStringLiteral("HalamanAwal1"))->trigger();
        EXPECT_EQ(frm.startDock()->isVisible(), shown);
        ASSERT_TRUE(settle(*frm.startPage()));
        window.reset();
    }
    Connection clerk;
    clerk.open(QString::fromStdString(db->conninfoAs("operator", "operator")));
    try {
        clerk.exec(QStringLiteral("select * from orvena_db3.fhalaman_awal()"));
        ADD_FAILURE() << "an operator read the start page's figures";
    } catch (const DbError &error) {
        EXPECT_EQ(error.sqlState(), QStringLiteral("42501"));
        EXPECT_TRUE(error.userText().contains(QStringLiteral("Maaf, anda tidak punya hak Halaman Awal !")))
            << error.userText().toStdString();
    }
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

// Every work-in-process tile opens its stage's period screen, whose closing over today equals the tile; a
// result wound or grey yarn issued tomorrow is not in today's figures, and the screen's closing over
// tomorrow has it (the wound kilograms leave the grey yarn in process and join the softcone results).
TEST_F(StartPage, WorkInProcessEqualsTheClosingOfTheScreenItOpens) {
    db->exec("do $$ declare h integer; begin "
             "insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, status) "
             "values ('791', current_date + 1 + time '08:00', '1', 'A', '311', 'IN') returning ibukti into h; "
             "insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, qty1, qty2, rasio) "
             "values (h, '10.14601', '10-00000', 5, 100, 0.05); "
             "update orvena_db3.bukti set ispost = '1' where ibukti = h; end $$");
    // grey yarn issued this morning, late tonight and tomorrow; a note of another department stays out
    db->exec("insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, kd_barang, qty, satuan) values "
             "  ('BON-UJI-1', current_date + time '06:15', 'H', 'A', 'BG-C30-001', 250.5, 'KG'),"
             "  ('BON-UJI-2', current_date + time '23:59:59', 'H', 'A', 'BG-C40-001', 40.25, 'KG'),"
             "  ('BON-UJI-3', current_date + 1 + time '00:00', 'H', 'A', 'BG-R30-001', 7, 'KG'),"
             "  ('BON-UJI-4', current_date + time '09:00', 'G', 'A', 'BG-R30-001', 900, 'KG')");
    TPembelianFrm &frm = open(QStringLiteral("supervisor"));
    HalamanAwalPage &page = *frm.startPage();
    ASSERT_TRUE(settle(page));
    struct Case {
        const char *tile, *stage, *side;
        int view;
        const char *kg, *pcs;
        double tomorrowKg, tomorrowPcs; // what tomorrow's rows add to the closing (stage 10 only)
        const char *line;               // how the tile names the figure
    };
    // The grey yarn's screen rounds each item's columns to four decimals; the tile rounds the sum.
    const double tolerance = 1e-3;
    const Case cases[] = {
        {"TileWip10", "10", "PROSES", 0, "AKHIR", "AKHIR2", 7 - 5, (7 - 5) / 181.44, "Dalam Proses: "},
        {"TileWip10", "10", "LOKASI", 1, "AKHIR", "AKHIR2", 5, 100, "Hasil Proses: "},
        {"TileWip21", "21", "PROSES", 0, "AKHIR1", "AKHIR2", 0, 0, "Dalam Proses: "},
        {"TileWip21", "21", "LOKASI", 1, "AKHIR1", "AKHIR2", 0, 0, "Hasil Proses: "},
        {"TileWip22", "22", "PROSES", 0, "AKHIR_KG", "AKHIR_PCS", 0, 0, "Dalam Proses: "},
        {"TileWip22", "22", "LOKASI", 1, "AKHIR_KG", "AKHIR_PCS", 0, 0, "Hasil Proses: "},
        {"TileWip30", "30", "LOKASI", 0, "FISIK", nullptr, 0, 0, "Stok: "},
    };
    // the grey yarn in process holds this morning's and tonight's notes, not tomorrow's
    const HalamanAwalRow *grey = row(page, "WIP", "10", "PROSES");
    ASSERT_TRUE(grey);
    EXPECT_GT(grey->kg, 250.5 + 40.25);
    EXPECT_NEAR(grey->pcs, grey->kg / 181.44, 1e-4);
    ASSERT_TRUE(page.tile(QStringLiteral("TileWip10")));
    EXPECT_TRUE(page.tile(QStringLiteral("TileWip10"))
                    ->text()
                    .startsWith(QStringLiteral("10. SoftCone\nDalam Proses: %1 Kg / %2 Ball\nHasil Proses: ")
                                    .arg(formatNumber(grey->kg, QStringLiteral("#,##0.00")),
                                         formatNumber(grey->pcs, QStringLiteral("#,##0.##")))))
        << page.tile(QStringLiteral("TileWip10"))->text().toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tile) + " " + c.side);
        const HalamanAwalRow *figure = row(page, "WIP", c.stage, c.side);
        ASSERT_TRUE(figure);
        QPushButton *tile = page.tile(QLatin1String(c.tile));
        ASSERT_TRUE(tile);
        const int before = frm.mdiArea()->subWindowList().size();
        QTest::mouseClick(tile, Qt::LeftButton);
        ASSERT_EQ(frm.mdiArea()->subWindowList().size(), before + 1) << prompt.texts().join(" | ").toStdString();
        auto *screen = qobject_cast<PeriodInfoScreen *>(frm.mdiArea()->subWindowList().last()->widget());
        ASSERT_TRUE(screen);
        // Opened from its tile, the screen shows at once today's closing of every item: on its first view,
        // the tile's figure.
        EXPECT_EQ(screen->startDate(), QDate::currentDate());
        EXPECT_EQ(screen->endDate(), QDate::currentDate());
        EXPECT_FALSE(screen->filterBox()->isChecked());
        ASSERT_TRUE(screen->currentResult().isOpen());
        if (c.view == 0)
            EXPECT_NEAR(columnTotal(screen->currentResult(), QLatin1String(c.kg)), figure->kg, tolerance);
        screen->setPeriod(QDate::currentDate(), QDate::currentDate());
        screen->filterBox()->setChecked(false);
        if (QRadioButton *view = screen->viewButton(c.view))
            QTest::mouseClick(view, Qt::LeftButton);
        QTest::mouseClick(screen->button(QStringLiteral("BtnRefresh")), Qt::LeftButton);
        EXPECT_NEAR(columnTotal(screen->currentResult(), QLatin1String(c.kg)), figure->kg, tolerance);
        if (c.pcs)
            EXPECT_NEAR(columnTotal(screen->currentResult(), QLatin1String(c.pcs)), figure->pcs, tolerance);
        if (QLatin1String(c.stage) == QLatin1String("10")) {
            screen->setPeriod(QDate::currentDate(), QDate::currentDate().addDays(1));
            QTest::mouseClick(screen->button(QStringLiteral("BtnRefresh")), Qt::LeftButton);
            EXPECT_NEAR(columnTotal(screen->currentResult(), QLatin1String(c.kg)), figure->kg + c.tomorrowKg, tolerance);
            EXPECT_NEAR(columnTotal(screen->currentResult(), QLatin1String(c.pcs)), figure->pcs + c.tomorrowPcs, tolerance);
        }
        EXPECT_TRUE(tile->text().contains(QLatin1String(c.line) + formatNumber(figure->kg, QStringLiteral("#,##0.00")) +
                                          QStringLiteral(" Kg / ")))
            << tile->text().toStdString();
        frm.mdiArea()->closeAllSubWindows();
    }
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

// The documents left unposted for more than two days per code, with who and since when; the lock date and
// the open unpost requests; each tile opens its screen by click or by key, as its menu entry does.
TEST_F(StartPage, UnpostedDocumentsRequestsAndLockOpenTheirScreens) {
    db->exec("update orvena_db3.tutup_buku set transaksi = timestamp '2026-06-30 23:59:59'");
    const QString locker = QString::fromStdString(db->scalar("select opr_update from orvena_db3.tutup_buku"));
    const std::string requested =
        db->scalar("select count(*) from orvena_db3.permintaan_unpost where status = 'BARU'");
    TPembelianFrm &frm = open(QStringLiteral("supervisor"));
    HalamanAwalPage &page = *frm.startPage();
    ASSERT_TRUE(settle(page));

    const QString since3 = since("792", "operator");
    QPushButton *t792 = page.tile(QStringLiteral("TileBelumPost792"));
    ASSERT_TRUE(t792);
    EXPECT_EQ(t792->text(),
              QStringLiteral("792: 3 dokumen belum di-POST > 2 hari\n"
                             "operator: 2 dok. sejak %1\nsupervisor: 1 dok. sejak %2")
                  .arg(since3, since("792", "supervisor")));
    QPushButton *t881 = page.tile(QStringLiteral("TileBelumPost881"));
    ASSERT_TRUE(t881);
    EXPECT_TRUE(t881->text().startsWith(QStringLiteral("881: 1 dokumen belum di-POST > 2 hari\nadmin: 1 dok. sejak ")));
    EXPECT_FALSE(page.tile(QStringLiteral("TileBelumPost795"))); // posted
    // the same documents as the tables hold
    EXPECT_EQ(db->scalar("select count(*) from orvena_db3.bukti where kd_transaksi = '792' and ispost = '0' "
                         "and tgl_insert < localtimestamp(0) - interval '2 days'"),
              "3");

    QPushButton *lock = page.tile(QStringLiteral("TileKunci"));
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->text(), QStringLiteral("Kunci Transaksi s/d 30/06/2026\noleh ") + locker);
    QPushButton *requests = page.tile(QStringLiteral("TilePermintaan"));
    ASSERT_TRUE(requests);
    EXPECT_TRUE(requests->text().startsWith(
        QStringLiteral("Permintaan Unpost: %1 belum dieksekusi").arg(QString::fromStdString(requested))));

    QTest::mouseClick(t792, Qt::LeftButton);
    t881->setFocus();
    QTest::keyClick(t881, Qt::Key_Space);
    QTest::mouseClick(lock, Qt::LeftButton);
    requests->setFocus();
    QTest::keyClick(requests, Qt::Key_Space);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("THasilCelupFrm HasilPencelupan1 792,21,21,21"),
                                   QStringLiteral("TPenerimaanHasilCelupFrm HasilProduksiCelup1 881,30,30"),
                                   QStringLiteral("TProsesAwalTahunFrm ProsesAwalTahun1 "),
                                   QStringLiteral("TUnpostFrm EksekusiUnpost1 ")}));

    // Posting one of them and filing a request shows at the next refresh (F5 on the page).
    db->exec("set session_replication_role = replica; update orvena_db3.bukti set ispost = '1' where ibukti = 900002");
    QTest::keyClick(page.refreshButton(), Qt::Key_F5);
    ASSERT_TRUE(page.isRefreshing());
    ASSERT_TRUE(settle(page));
    ASSERT_TRUE(page.tile(QStringLiteral("TileBelumPost792")));
    EXPECT_TRUE(page.tile(QStringLiteral("TileBelumPost792"))
                    ->text()
                    .startsWith(QStringLiteral("792: 2 dokumen belum di-POST > 2 hari\n")));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

// The tiles that count documents open their screens on the period that holds them: the code's document
// screen lists its unposted documents, the unpost execution the open requests; each figure equals what the
// opened screen lists.
TEST_F(StartPage, UnpostedAndRequestTilesOpenOnWhatTheyCount) {
    registerScreenAreas(registry); // the real screens this time
    // Lines for the unposted dyeing results, so that their screen's list shows them; a request filed weeks ago.
    db->exec("set session_replication_role = replica;"
             "insert into orvena_db3.bukti_detail (ibukti_detail, ibukti, kd_item, kd_sub_lokasi, kd_warna, qty1, qty2) "
             "select 900100 + ibukti - 900000, ibukti, '21.14601', '21-00000', 'A01', 10, 8 from orvena_db3.bukti "
             "where ibukti between 900001 and 900004;"
             "insert into orvena_db3.permintaan_unpost (no_tiket, no_nota, alasan, opr_insert, status, jenis, tgl_insert) "
             "values (990001, '792-UJI-0001', 'salah berat', 'operator', 'BARU', 'CELUP', "
             "localtimestamp(0) - interval '20 days')");
    TPembelianFrm &frm = open(QStringLiteral("supervisor"));
    HalamanAwalPage &page = *frm.startPage();
    ASSERT_TRUE(settle(page));

    struct Case {
        const char *tile;
        std::string period;  // the first and last day of what the tile counts
        std::string counted; // the register numbers (tickets) it counts, in order
    };
    const Case cases[] = {
        {"TileBelumPost792",
         db->scalar("select min(tgl)::date || ' ' || max(tgl)::date from orvena_db3.bukti where kd_transaksi = '792' "
                    "and ispost = '0' and tgl_insert < localtimestamp(0) - interval '2 days'"),
         db->scalar("select string_agg(ibukti::text, ',' order by ibukti) from orvena_db3.bukti where kd_transaksi = "
                    "'792' and ispost = '0' and tgl_insert < localtimestamp(0) - interval '2 days'")},
        {"TilePermintaan",
         db->scalar("select min(tgl_insert)::date || ' ' || max(tgl_insert)::date from orvena_db3.permintaan_unpost "
                    "where status = 'BARU'"),
         db->scalar("select string_agg(no_tiket::text, ',' order by no_tiket) from orvena_db3.permintaan_unpost "
                    "where status = 'BARU'")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tile);
        QPushButton *tile = page.tile(QLatin1String(c.tile));
        ASSERT_TRUE(tile);
        const int before = frm.mdiArea()->subWindowList().size();
        QTest::mouseClick(tile, Qt::LeftButton);
        ASSERT_EQ(frm.mdiArea()->subWindowList().size(), before + 1) << prompt.texts().join(" | ").toStdString();
        QWidget *screen = frm.mdiArea()->subWindowList().last()->widget();
        QDate from, to;
        Dataset *listed = nullptr;
        QString key;
        if (auto *documents = qobject_cast<DocumentScreen *>(screen)) {
            from = documents->vTglAwal()->pickedDate();
            to = documents->vTglAkhir()->pickedDate();
            listed = &documents->QBrowse();
            key = QStringLiteral("ibukti");
        } else if (auto *requests = qobject_cast<UnpostList *>(screen)) {
            from = requests->dtpAwal()->pickedDate();
            to = requests->dtpAkhir()->pickedDate();
            listed = &requests->QMaster();
            key = QStringLiteral("no_tiket");
        }
        ASSERT_TRUE(listed) << screen->metaObject()->className();
        EXPECT_EQ((from.toString(Qt::ISODate) + QLatin1Char(' ') + to.toString(Qt::ISODate)).toStdString(), c.period);
        ASSERT_TRUE(listed->isOpen());
        QStringList shown;
        for (int row = 0; row < listed->rowCount(); ++row)
            shown << listed->valueAt(row, listed->field(key).index()).toString();
        for (const QString &counted : QString::fromStdString(c.counted).split(QLatin1Char(',')))
            EXPECT_TRUE(shown.contains(counted)) << counted.toStdString() << " not in " << shown.join(',').toStdString();
    }
    // what the tiles say is what they counted
    EXPECT_TRUE(page.tile(QStringLiteral("TilePermintaan"))
                    ->text()
                    .startsWith(QStringLiteral("Permintaan Unpost: %1 belum dieksekusi")
                                    .arg(QString::fromStdString(cases[1].counted).split(QLatin1Char(',')).size())));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
    db->exec("delete from orvena_db3.permintaan_unpost where no_tiket = 990001;"
             "set session_replication_role = replica;"
             "delete from orvena_db3.bukti_detail where ibukti_detail between 900101 and 900104");
}

// F5 refreshes the page wherever the focus is in the main window: in a child window too.
TEST_F(StartPage, F5RefreshesFromAnywhereInTheMainWindow) {
    TPembelianFrm &frm = open(QStringLiteral("supervisor"));
    HalamanAwalPage &page = *frm.startPage();
    ASSERT_TRUE(settle(page));
    auto *edit = new QLineEdit;
    QMdiSubWindow *child = frm.mdiArea()->addSubWindow(edit);
    child->show();
    QApplication::setActiveWindow(&frm);
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_TRUE(page.isRefreshing());
    ASSERT_TRUE(settle(page));
    EXPECT_TRUE(page.statusLabel()->text().startsWith(QStringLiteral("Diperbarui ")));
    // and from the page itself, as before
    page.refreshButton()->setFocus();
    QTest::keyClick(page.refreshButton(), Qt::Key_F5);
    EXPECT_TRUE(page.isRefreshing());
    ASSERT_TRUE(settle(page));
}

// Alt+R on a screen presses the screen's own "&Refresh" (Info WIP Celup), not the page's "&Refresh (F5)"
// beside the frame; with the keyboard back on the page, Alt+R refreshes the page again.
TEST_F(StartPage, AltRBelongsToTheScreenThatHasTheKeyboard) {
    TPembelianFrm &frm = open(QStringLiteral("supervisor"));
    HalamanAwalPage &page = *frm.startPage();
    ASSERT_TRUE(settle(page));
    QApplication::setActiveWindow(&frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    prompt.allowUnusedAnswers();
    frm.menuAction(QStringLiteral("InfoWIP2"))->trigger();
    ASSERT_FALSE(frm.mdiArea()->subWindowList().isEmpty());
    QWidget *screen = frm.mdiArea()->subWindowList().last()->widget();
    auto *screenRefresh = screen->findChild<QPushButton *>(QStringLiteral("BtnRefresh"));
    ASSERT_NE(screenRefresh, nullptr);
    ASSERT_EQ(screenRefresh->text(), QStringLiteral("&Refresh"));
    QSignalSpy screenPressed(screenRefresh, &QPushButton::clicked);
    QSignalSpy pagePressed(page.refreshButton(), &QPushButton::clicked);

    QWidget *inside = nullptr; // the first field of the screen that takes the keyboard
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !qobject_cast<QPushButton *>(w)) {
            inside = w;
            break;
        }
    }
    ASSERT_NE(inside, nullptr);
    frm.mdiArea()->setActiveSubWindow(frm.mdiArea()->subWindowList().last());
    inside->setFocus();
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(screen->isAncestorOf(focus) || focus == screen);
    QTest::keyClick(focus, Qt::Key_R, Qt::AltModifier);
    QTest::qWait(300); // a key's press is an animated click
    EXPECT_EQ(screenPressed.count(), 1);
    EXPECT_EQ(pagePressed.count(), 0);
    EXPECT_FALSE(page.isRefreshing());

    page.refreshButton()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), page.refreshButton());
    QTest::keyClick(page.refreshButton(), Qt::Key_R, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(pagePressed.count(), 1);
    EXPECT_EQ(screenPressed.count(), 1);
    ASSERT_TRUE(settle(page));
}

// Every tile shows its whole text at the usual window sizes, with the page as wide as it opens and as
// narrow as the user can drag it: long lines (a place, an item, a colour and a batch below nothing, in bold)
// wrap within the tile, and the tile is as tall as they need.
TEST_F(StartPage, EveryTileShowsItsWholeText) {
    db->exec("insert into orvena_db3.stok_produksi (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, kg, pcs) "
             "values ('L', '21-00000', '21.14601', 'ZZ8', 'B-UJI-PANJANG-2026-12-0001', 1234567.89, -2345),"
             "       ('L', '21-00000', '21.14602', 'ZZ8', 'B-UJI-PANJANG-2026-12-0002', 12.5, -7)");
    TPembelianFrm &frm = open(QStringLiteral("supervisor"));
    HalamanAwalPage &page = *frm.startPage();
    ASSERT_TRUE(settle(page));
    ASSERT_TRUE(page.tile(QStringLiteral("TileMinus21")));
    for (const QSize &size : {QSize(1000, 700), QSize(1024, 768), QSize(1280, 800), QSize(1366, 768),
                              QSize(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        frm.resize(size);
        for (int narrow = 0; narrow < 2; ++narrow) {
        SCOPED_TRACE(narrow ? "narrowest" : "as laid out");
        if (narrow)
            frm.resizeDocks({frm.startDock()}, {0}, Qt::Horizontal);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        for (QPushButton *tile : page.tiles()) {
            SCOPED_TRACE(tile->objectName().toStdString());
            QStyleOptionButton option;
            option.initFrom(tile);
            const QRect area = tile->style()->subElementRect(QStyle::SE_PushButtonContents, &option, tile);
            const QFontMetrics metrics(tile->font());
            for (const QString &word : tile->text().split(QRegularExpression(QStringLiteral("\\s+")),
                                                          Qt::SkipEmptyParts))
                EXPECT_LE(metrics.horizontalAdvance(word), area.width()) << word.toStdString();
            const QRect needed = metrics.boundingRect(QRect(0, 0, area.width(), 100000),
                                                      Qt::AlignLeft | Qt::TextWordWrap, tile->text());
            EXPECT_LE(needed.height(), area.height()) << tile->text().toStdString() << " in " << area.width()
                                                      << "x" << area.height();
            // and the tile's text is within the page's width (the page scrolls up and down only)
            QScrollArea *scroll = nullptr;
            for (QWidget *up = tile->parentWidget(); up && !scroll; up = up->parentWidget())
                scroll = qobject_cast<QScrollArea *>(up);
            ASSERT_TRUE(scroll);
            const QRect shown(tile->mapTo(scroll->viewport(), area.topLeft()), area.size());
            EXPECT_GE(shown.left(), 0);
            EXPECT_LE(shown.right(), scroll->viewport()->width()) << "cut at the page's edge";
            EXPECT_GT(tile->width(), 0);
        }
        }
    }
    // the alarm is bold: what was measured is the face it is drawn in
    EXPECT_TRUE(page.tile(QStringLiteral("TileMinus21"))->font().bold());
    db->exec("delete from orvena_db3.stok_produksi where kd_warna = 'ZZ8'");
}

// A stock figure below nothing (written past the postings' checks, straight into the summary) comes first,
// in red, and opens the list of its stage's figures below nothing.
TEST_F(StartPage, StockBelowNothingIsShownFirst) {
    TPembelianFrm &frm = open(QStringLiteral("admin"));
    HalamanAwalPage &page = *frm.startPage();
    ASSERT_TRUE(settle(page));
    EXPECT_FALSE(page.tiles().first()->objectName().startsWith(QStringLiteral("TileMinus")));
    db->exec("insert into orvena_db3.stok_gudang (kd_item, kd_warna, kd_sub_lokasi, kg_in, kg_out, pcs_in, pcs_out) "
             "values ('30.14601', 'ZZ9', '30-00000', 2, 9.5, 0, 0);"
             "insert into orvena_db3.stok_produksi (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, kg, pcs) "
             "values ('L', '21-00000', '21.14601', 'ZZ9', 'B-UJI', 1, -2),"
             "       ('A', '10-00000', '10.UJI99', '', '', -0.00005, 0);"); // within the softcone tolerance
    QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(settle(page));
    ASSERT_GE(page.tiles().size(), 3);
    QPushButton *first = page.tiles().first();
    EXPECT_EQ(first->objectName(), QStringLiteral("TileMinus21"));
    EXPECT_EQ(first->text(), QStringLiteral("STOK DI BAWAH NOL ! 21. Pencelupan\n"
                                            "21-00000 21.14601 warna ZZ9 batch B-UJI: 1.00 Kg / -2 Pcs"));
    EXPECT_EQ(page.tiles()[1]->objectName(), QStringLiteral("TileMinus30"));
    EXPECT_EQ(page.tiles()[1]->text(), QStringLiteral("STOK DI BAWAH NOL ! 30. Gudang Benang Warna\n"
                                                      "30-00000 30.14601 warna ZZ9: -7.50 Kg / 0 Pcs"));
    EXPECT_FALSE(page.tile(QStringLiteral("TileMinus10")));
    EXPECT_TRUE(first->styleSheet().contains(QStringLiteral("#c00000")));
    first = page.tiles()[1];
    const int before = frm.mdiArea()->subWindowList().size();
    QTest::mouseClick(first, Qt::LeftButton);
    ASSERT_EQ(frm.mdiArea()->subWindowList().size(), before + 1);
    auto *list = qobject_cast<StokMinusScreen *>(frm.mdiArea()->subWindowList().last()->widget());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->stage(), "30");
    db->exec("delete from orvena_db3.stok_gudang where kd_warna = 'ZZ9';"
             "delete from orvena_db3.stok_produksi where kd_warna = 'ZZ9' or kd_item = '10.UJI99'");
}

// The place behind a red tile is found on the screen the tile opens, with the tile's figures: a place of the
// warehouse below nothing while the item's colour is above nothing over all places (so the stage's period
// screen, which sums the places, shows nothing wrong). The clerk reaches the tile by Tab and opens it with
// Return (from Window > Halaman Awal, which puts the keyboard on the first tile); the list shows exactly the
// stage's rows below nothing, the tile's first line current, and each line
// of the tile is a row of the list with the same kilograms and pieces. Refresh keeps the row; a second tile
// shows its stage in the same list.
TEST_F(StartPage, TheRedTileOpensTheRowsBehindItsAlarm) {
    db->exec("insert into orvena_db3.stok_gudang (kd_item, kd_warna, kd_sub_lokasi, kg_in, kg_out, pcs_in, pcs_out) "
             "values ('30.14601', 'ZZ7', '30-00000', 2, 9.5, 4, 5),"
             "       ('30.14601', 'ZZ7', '30-00001', 40, 0, 30, 0),"  // the colour's total is above nothing
             "       ('30.14602', 'ZZ7', '30-00001', 1, 1.25, 0, 0);"
             "insert into orvena_db3.stok_produksi (jenis, kd_sub_lokasi, kd_item, kd_warna, no_batch, kg, pcs) "
             "values ('L', '21-00000', '21.14601', 'ZZ7', 'B-UJI7', 1, -2)");
    TPembelianFrm &frm = open(QStringLiteral("supervisor"));
    HalamanAwalPage &page = *frm.startPage();
    ASSERT_TRUE(settle(page));
    QPushButton *tile = page.tile(QStringLiteral("TileMinus30"));
    ASSERT_TRUE(tile);
    const QStringList lines = tile->text().split(QLatin1Char('\n')).mid(1);
    ASSERT_EQ(lines, (QStringList{"30-00000 30.14601 warna ZZ7: -7.50 Kg / -1 Pcs",
                                  "30-00001 30.14602 warna ZZ7: -0.25 Kg / 0 Pcs"}));

    QApplication::setActiveWindow(&frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    QApplication::processEvents(); // the new tiles show
    // Window > Halaman Awal puts the keyboard on the first tile (the first alarm); Tab goes on to the next.
    // (a page that was closed refreshes first and waits on its refresh button; the entry again then)
    frm.menuAction(QStringLiteral("HalamanAwal1"))->trigger();
    ASSERT_TRUE(settle(page));
    QApplication::processEvents();
    frm.menuAction(QStringLiteral("HalamanAwal1"))->trigger();
    EXPECT_EQ(QApplication::focusWidget(), page.tiles().first());
    QStringList passed;
    for (int i = 0; i < 60 && QApplication::focusWidget() != tile; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        passed << QApplication::focusWidget()->metaObject()->className() + QLatin1Char(' ') +
                      QApplication::focusWidget()->objectName();
    }
    ASSERT_EQ(QApplication::focusWidget(), tile) << "the tile is not reached by Tab: "
                                                  << passed.join(QStringLiteral(", ")).toStdString();
    const int before = frm.mdiArea()->subWindowList().size();
    QTest::keyClick(tile, Qt::Key_Return);
    ASSERT_EQ(frm.mdiArea()->subWindowList().size(), before + 1);
    auto *list = qobject_cast<StokMinusScreen *>(frm.mdiArea()->activeSubWindow()->widget());
    ASSERT_TRUE(list);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();

    // What the grid shows, row by row, in the tile's words.
    const auto shownRows = [list] {
        QStringList rows;
        QAbstractItemModel *model = list->grid()->view()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            rows << cells[0] + QLatin1Char(' ') + cells[1] +
                        (cells[2].isEmpty() ? QString() : QStringLiteral(" warna ") + cells[2]) +
                        (cells[3].isEmpty() ? QString() : QStringLiteral(" batch ") + cells[3]) +
                        QStringLiteral(": %1 Kg / %2 Pcs").arg(cells[4], cells[5]);
        }
        return rows;
    };
    const auto currentRow = [list] {
        QTableView *view = list->grid()->view();
        const QModelIndex current = view->currentIndex();
        return current.isValid() ? view->model()->index(current.row(), 0).data().toString() + QLatin1Char(' ') +
                                       view->model()->index(current.row(), 1).data().toString() + QLatin1Char(' ') +
                                       view->model()->index(current.row(), 4).data().toString()
                                 : QString();
    };
    EXPECT_EQ(shownRows(), lines);
    EXPECT_EQ(currentRow(), "30-00000 30.14601 -7.50");
    EXPECT_TRUE(list->grid()->view()->selectionModel()->isRowSelected(list->grid()->view()->currentIndex().row(),
                                                                        QModelIndex()));
    EXPECT_TRUE(list->grid()->view()->hasFocus());
    // the place's own figure, not its colour's total over the places
    EXPECT_EQ(db->scalar("select sum(kg_in - kg_out) from orvena_db3.stok_gudang where kd_item = '30.14601' "
                         "and kd_warna = 'ZZ7'"),
              "32.5000");

    // Down to the second row, Refresh by its key: the row stays current.
    QTest::keyClick(list->grid()->view(), Qt::Key_Down);
    QTest::keyClick(list->grid()->view(), Qt::Key_R, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(currentRow(), "30-00001 30.14602 -0.25");
    EXPECT_EQ(shownRows(), lines);

    // The dyeing stage's tile shows its rows in the same list.
    QPushButton *dyeing = page.tile(QStringLiteral("TileMinus21"));
    ASSERT_TRUE(dyeing);
    dyeing->setFocus();
    QTest::keyClick(dyeing, Qt::Key_Return);
    EXPECT_EQ(frm.mdiArea()->subWindowList().size(), before + 1);
    EXPECT_EQ(list->stage(), "21");
    EXPECT_EQ(shownRows(), dyeing->text().split(QLatin1Char('\n')).mid(1));
    EXPECT_EQ(currentRow(), "21-00000 21.14601 1.00");
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
    db->exec("delete from orvena_db3.stok_gudang where kd_warna = 'ZZ7';"
             "delete from orvena_db3.stok_produksi where kd_warna = 'ZZ7'");
}

// A refresh waits for the server on its own connection: while it waits the window takes input; a refused
// refresh is written on the page (no message box) and keeps the last figures; the next one shows new ones.
TEST_F(StartPage, RefreshNeverBlocksTheWindowAndReportsFailuresOnThePage) {
    TPembelianFrm &frm = open(QStringLiteral("supervisor"));
    HalamanAwalPage &page = *frm.startPage();
    ASSERT_TRUE(settle(page));
    const int tiles = page.tiles().size();
    ASSERT_GT(tiles, 0);

    Connection owner;
    owner.open(QString::fromStdString(db->conninfo()));
    owner.begin();
    owner.exec(QStringLiteral("lock table orvena_db3.stok_produksi in access exclusive mode"));
    QApplication::setActiveWindow(&frm);
    page.refreshButton()->setFocus();
    QTest::keyClick(page.refreshButton(), Qt::Key_F5);
    ASSERT_TRUE(page.isRefreshing());
    EXPECT_EQ(page.statusLabel()->text(), QStringLiteral("Memuat data ..."));
    // the page's statement waits for the lock (the owner's transaction sees the activity of the moment only
    // after its statistics snapshot is cleared)
    bool waiting = false;
    for (int i = 0; i < 500 && !waiting; ++i) {
        owner.exec(QStringLiteral("select pg_stat_clear_snapshot()"));
        waiting = owner.scalar(QStringLiteral("select count(*) from pg_stat_activity where wait_event_type = 'Lock' "
                                              "and query like '%fhalaman_awal%'"))
                      .toInt() == 1;
        QTest::qWait(20);
    }
    ASSERT_TRUE(waiting);
    // meanwhile the window answers: a child window takes typing, the refresh button another press
    auto *edit = new QLineEdit;
    QMdiSubWindow *child = frm.mdiArea()->addSubWindow(edit);
    child->show();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("792-2612"));
    EXPECT_EQ(edit->text(), QStringLiteral("792-2612"));
    QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(page.isRefreshing());
    EXPECT_EQ(page.tiles().size(), tiles);
    owner.commit();
    ASSERT_TRUE(settle(page));
    EXPECT_TRUE(page.statusLabel()->text().startsWith(QStringLiteral("Diperbarui "))) << page.statusLabel()->text().toStdString();

    // the right taken away: the server refuses, the page says so and keeps its tiles
    db->exec("update orvena_db3.vuser_menu m set hak_input = '0' from orvena_db3.menu_tipe_detail d "
             "where d.imenu = m.imenu and m.vuser = 'supervisor' and d.nama_component = 'HalamanAwal1'");
    QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(settle(page));
    EXPECT_TRUE(page.statusLabel()->text().startsWith(QStringLiteral("Gagal memuat data: ")));
    EXPECT_TRUE(page.statusLabel()->text().contains(QStringLiteral("Maaf, anda tidak punya hak Halaman Awal !")))
        << page.statusLabel()->text().toStdString();
    EXPECT_EQ(page.tiles().size(), tiles);
    // given back: the next refresh shows figures again
    db->exec("update orvena_db3.vuser_menu m set hak_input = '1' from orvena_db3.menu_tipe_detail d "
             "where d.imenu = m.imenu and m.vuser = 'supervisor' and d.nama_component = 'HalamanAwal1'");
    QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(settle(page));
    EXPECT_TRUE(page.statusLabel()->text().startsWith(QStringLiteral("Diperbarui ")));
    EXPECT_EQ(page.interval(), HalamanAwalPage::kDefaultInterval);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

// Closing the window while a refresh waits ends the wait at once and loses nothing.
TEST_F(StartPage, ClosingWhileARefreshWaits) {
    Connection owner;
    owner.open(QString::fromStdString(db->conninfo()));
    owner.begin();
    owner.exec(QStringLiteral("lock table orvena_db3.stok_produksi in access exclusive mode"));
    TPembelianFrm &frm = open(QStringLiteral("admin"));
    ASSERT_TRUE(frm.startPage()->isRefreshing());
    QElapsedTimer clock;
    clock.start();
    window.reset();
    EXPECT_LT(clock.elapsed(), 5000);
    owner.rollback();
}

// The picture of the start page in the README: the supervisor logged in on the demo department with the
// documents above left unposted. Taken only when ZOROVERE_SCREENSHOT names the file to write.
TEST_F(StartPage, Picture) {
    const QString target = qEnvironmentVariable("ZOROVERE_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "set ZOROVERE_SCREENSHOT to the file to write";
    TPembelianFrm &frm = open(QStringLiteral("supervisor"));
    frm.resize(1280, 720);
    ASSERT_TRUE(settle(*frm.startPage()));
    QTest::qWait(200);
    ASSERT_TRUE(frm.grab().save(target));
}
