#include "app/scrollingbanner.h"
#include "app/tpembelianfrm.h"
#include "rights/screenregistry.h"
#include "session/tdmfrm.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

// The picture of the main window in the README: admin logged in on the demo department. Taken only when
// ZOROVERE_SCREENSHOT names the file to write (offscreen, QWidget::grab).
TEST(Screenshot, MainWindowAfterLoginAsAdmin) {
    const QString target = qEnvironmentVariable("ZOROVERE_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "set ZOROVERE_SCREENSHOT to the file to write";

    TestDatabase db("TVPROD");
    QTemporaryDir folder;
    TDMFrm session(folder.path(), QStringLiteral("zorovere"));
    ScreenRegistry registry;
    TPembelianFrm::Options options;
    options.registry = &registry;
    options.logonDialog = [&db](TDMFrm &s, QWidget *) {
        s.logon(QStringLiteral("admin"), QStringLiteral("admin"), QString::fromStdString(db.conninfo()));
        return true;
    };
    TPembelianFrm window(session, options);
    ASSERT_TRUE(session.isConnected());
    window.resize(1280, 720);
    window.show();
    // Let the banner text scroll in from the right.
    if (window.banner()->isScrolling())
        QTest::qWait(7000);
    ASSERT_TRUE(window.grab().save(target));
}
