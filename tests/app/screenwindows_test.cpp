#include "app/screenareas.h"
#include "app/tpembelianfrm.h"
#include "core/dataset.h"
#include "rights/dispatchtable.h"
#include "rights/menutree.h"
#include "rights/screenregistry.h"
#include "session/tdmfrm.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "widgets/datagrid.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QLineEdit>
#include <QDialog>

#include <memory>

namespace {

// The main window over the demo department with every screen of the application, as admin.
class ScreenWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db = new TestDatabase("test_app_screens"); }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    void SetUp() override {
        session = std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere"));
        registerScreenAreas(registry);
        TPembelianFrm::Options options;
        options.registry = &registry;
        options.logonDialog = [](TDMFrm &s, QWidget *) {
            s.logon(QStringLiteral("admin"), QStringLiteral("admin"), QString::fromStdString(db->conninfo()));
            return true;
        };
        window = std::make_unique<TPembelianFrm>(*session, options);
        window->resize(1280, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override {
        if (window) {
            window->mdiArea()->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        window.reset();
        session.reset();
    }

    // The child window the menu entry `name` opened, or nullptr.
    QMdiSubWindow *openFromMenu(const QString &name) {
        QAction *action = window->menuAction(name);
        if (!action)
            return nullptr;
        action->trigger();
        QApplication::processEvents();
        return window->mdiArea()->activeSubWindow();
    }

    static inline TestDatabase *db = nullptr;
    QTemporaryDir folder;
    ScreenRegistry registry;
    std::unique_ptr<TDMFrm> session;
    std::unique_ptr<TPembelianFrm> window;
};

// The menu entries that open a child window of the frame.
QVector<DispatchEntry> childEntries(const ScreenRegistry &registry) {
    QVector<DispatchEntry> entries;
    for (const DispatchEntry &entry : dispatchTable()) {
        if ((entry.window == WindowKind::Child || entry.window == WindowKind::SingleChild) &&
            registry.isRegistered(entry.screenClass))
            entries << entry;
    }
    return entries;
}

} // namespace

// Every screen of the menu opens maximised in the frame, also the single-instance ones when they are shown
// again after the clerk made them small.
TEST_F(ScreenWindows, EveryScreenOpensMaximised) {
    ScriptedPrompt prompt;
    prompt.allowUnusedAnswers();
    for (const DispatchEntry &entry : childEntries(registry)) {
        SCOPED_TRACE(entry.name.toStdString());
        QMdiSubWindow *child = openFromMenu(entry.name);
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->isMaximized());
        EXPECT_GE(child->widget()->height(), window->mdiArea()->viewport()->height() / 2);
        if (entry.window == WindowKind::SingleChild) {
            child->showNormal();
            child->resize(300, 200);
            QMdiSubWindow *again = openFromMenu(entry.name);
            EXPECT_EQ(again, child);
            EXPECT_TRUE(child->isMaximized());
        }
        window->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

