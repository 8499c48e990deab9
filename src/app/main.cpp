// The program: splash window, session data module, main window (whose creation runs the login), the
// period dialog held hidden by the session, and the message loop until the main window closes.
#include "guardedapplication.h"
#include "screenareas.h"
#include "tpembelianfrm.h"
#include "tsplashfrm.h"

#include "core/version.h"
#include "rights/screenregistry.h"
#include "session/tdmfrm.h"
#include "widgets/messageboxprompt.h"
#include "widgets/qtindonesian.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char **argv) {
    GuardedApplication app(argc, argv);
    setUpApplication();

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Aplikasi - ZOROVERE 1 - PT. TAVOLEN"));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption noSplash(QStringLiteral("no-splash"),
                                      QStringLiteral("Start without the splash window."));
    options.addOption(noSplash);
    options.process(app);

    MessageBoxPrompt prompt;
    Prompt::install(&prompt);
    registerScreenAreas(ScreenRegistry::instance());

    {
        TSplashFrm splash;
        if (!options.isSet(noSplash))
            splash.showForAWhile();
    }

    TDMFrm session;
    TPembelianFrm window(session);
    if (window.isTerminated())
        return 0;
    QObject::connect(&window, &TPembelianFrm::terminated, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.showMaximized();
    const int status = app.exec();
    Prompt::install(nullptr);
    return status;
}
