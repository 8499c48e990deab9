#include "app/screenareas.h"
#include "app/tpembelianfrm.h"
#include "period/thakmenufrm.h"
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
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The main window over the demo department with the application's screens, logged on as `user`.
class PeriodMenu : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db = new TestDatabase("ui_period_menu"); }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    std::unique_ptr<TPembelianFrm> logOn(const QString &user) {
        window.reset();
        session = std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere"));
        registerScreenAreas(registry);
        TPembelianFrm::Options options;
        options.registry = &registry;
        options.logonDialog = [user](TDMFrm &s, QWidget *) {
            s.logon(user, user, QString::fromStdString(db->conninfoAs(user.toStdString(), user.toStdString())));
            return true;
        };
        return std::make_unique<TPembelianFrm>(*session, options);
    }
    template <class Screen>
    Screen *openFromMenu(TPembelianFrm &frame, const char *entry) {
        frame.menuAction(QLatin1String(entry))->trigger();
        QMdiSubWindow *active = frame.mdiArea()->activeSubWindow();
        if (!active && !frame.mdiArea()->subWindowList().isEmpty())
            active = frame.mdiArea()->subWindowList().last();
        return active ? qobject_cast<Screen *>(active->widget()) : nullptr;
    }

    static inline TestDatabase *db = nullptr;
    QTemporaryDir folder;
    ScreenRegistry registry;
    std::unique_ptr<TDMFrm> session;
    std::unique_ptr<TPembelianFrm> window;
};

} // namespace

// The entries of period control and rights administration are offered to the users who hold their input
// right: administrators everything, supervisors period control, clerks only the unpost requests.
TEST_F(PeriodMenu, EntriesAreEnabledByTheUsersInputRight) {
    ScriptedPrompt prompt;
    prompt.allowUnusedAnswers();
    const char *const entries[] = {"ipeMenu1", "OtoritasUser1", "PermintaanUnpost1",
                                   "EksekusiUnpost1", "ProsesAwalTahun1", "InfoSemuaItem1"};
    const struct {
        const char *user;
        QVector<bool> enabled; // in the order of `entries`
    } cases[] = {
        {"admin", {true, true, true, true, true, true}},
        {"supervisor", {false, false, true, true, true, true}},
        {"operator", {false, false, true, false, false, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        window = logOn(QLatin1String(c.user));
        ASSERT_TRUE(session->isConnected());
        for (int i = 0; i < int(std::size(entries)); ++i)
            EXPECT_EQ(window->menuAction(QLatin1String(entries[i]))->isEnabled(), c.enabled[i]) << entries[i];
    }
    // An enabled entry opens its screen in the frame.
    auto *request = openFromMenu<TPermintaanUnpostFrm>(*window, "PermintaanUnpost1");
    ASSERT_TRUE(request) << prompt.texts().join(" | ").toStdString() << window->mdiArea()->subWindowList().size();
    EXPECT_TRUE(request->parentWidget()->isMaximized());
    window.reset();
}

// The pictures of the request screen, the year-start screen and the user rights screen in docs/. Taken only
// when ZOROVERE_SCREENSHOT_DIR names the folder to write them to.
TEST_F(PeriodMenu, Screenshots) {
    const QString target = qEnvironmentVariable("ZOROVERE_SCREENSHOT_DIR");
    if (target.isEmpty())
        GTEST_SKIP() << "set ZOROVERE_SCREENSHOT_DIR to the folder to write";
    ScriptedPrompt prompt;
    prompt.allowUnusedAnswers();
    db->exec("update orvena_db3.permintaan_unpost set jenis = 'CELUP'");
    window = logOn(QStringLiteral("supervisor"));
    window->resize(1280, 760);
    window->show();

    auto *request = openFromMenu<TPermintaanUnpostFrm>(*window, "PermintaanUnpost1");
    ASSERT_TRUE(request);
    request->cbJenis()->setCurrentText(QStringLiteral("CELUP"));
    request->dtpAwal()->setPickedDate(QDate::currentDate().addDays(-40));
    request->dtpAkhir()->setPickedDate(QDate::currentDate());
    QTest::mouseClick(request->BtnFilter(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(window->grab().save(QDir(target).filePath(QStringLiteral("permintaan-unpost.png"))));
    window->mdiArea()->closeAllSubWindows();

    auto *yearStart = openFromMenu<TProsesAwalTahunFrm>(*window, "ProsesAwalTahun1");
    ASSERT_TRUE(yearStart);
    QTest::mouseClick(yearStart->BtnAwalTahun(), Qt::LeftButton);
    yearStart->cbTahun()->setEditText(QString::number(QDate::currentDate().year() + 1));
    for (auto g : {TProsesAwalTahunFrm::SoftconeProcess, TProsesAwalTahunFrm::SoftconeResult,
                   TProsesAwalTahunFrm::DryingProcess, TProsesAwalTahunFrm::DryingResult,
                   TProsesAwalTahunFrm::Warehouse})
        yearStart->groupBox(g)->setChecked(true);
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
    users->parentWidget()->showMaximized();
    QTest::mouseClick(users->button(QStringLiteral("BtnOk")), Qt::LeftButton);
    users->QBrowse().locate(QStringLiteral("vuser"), QStringLiteral("operator"));
    users->pages()->setCurrentIndex(RightsScreen::InputPage);
    QApplication::processEvents();
    ASSERT_TRUE(window->grab().save(QDir(target).filePath(QStringLiteral("hak-menu.png"))));
    window.reset();
}
