// The main window under a clerk's mishaps: a child window closed with its own "&Close" button, a database
// server restarted under a running session, and a screen closed over a document the user may not change.
// Nothing ends the program: a restart while the program sat idle goes unnoticed, a transaction it broke is a
// message, and the next action works again.
//
// The restart runs pg_ctl on the cluster of ZOROVERE_PGDATA (scripts/pg-throwaway exports it); against
// another server the session's backends are terminated instead. Either way the suite runs alone (CTest
// RUN_SERIAL), so no other suite loses its connections.
#include "app/halamanawalpage.h"
#include "app/screenareas.h"
#include "app/tpembelianfrm.h"
#include "core/connection.h"
#include "core/dataset.h"
#include "documents/documentscreen.h"
#include "reports/periodinfoscreen.h"
#include "rights/screenregistry.h"
#include "session/tdmfrm.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QThread>

#include <iostream>
#include <memory>

namespace {

const QString kLost = QStringLiteral("Koneksi ke database terputus ...");

class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>("app_recovery");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        registerScreenAreas(registry);
    }

    void TearDown() override {
        prompt.allowUnusedAnswers();
        if (window) {
            ScriptedPrompt closing;
            closing.allowUnusedAnswers();
            for (int i = 0; i < 5; ++i)
                closing.answer(Prompt::Answer::Ok);
            window->mdiArea()->closeAllSubWindows();
            settle();
        }
        window.reset();
        session.reset();
        database.reset();
    }

    // The main window logged in as `user` (rights are read at this logon), to the test database or to the
    // login dialog's "Database" field `databaseField` when given.
    void start(const QString &user = QStringLiteral("operator"), const QString &databaseField = {}) {
        session = std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere"));
        TPembelianFrm::Options options;
        options.registry = &registry;
        options.logonDialog = [this, user, databaseField](TDMFrm &s, QWidget *) {
            ++logons;
            s.logon(user, user,
                    databaseField.isEmpty()
                        ? QString::fromStdString(database->conninfoAs(user.toStdString(), user.toStdString()))
                        : databaseField);
            return true;
        };
        window = std::make_unique<TPembelianFrm>(*session, options);
        ASSERT_TRUE(session->isConnected());
        window->resize(1280, 800);
        window->show();
    }

    // Lets queued closes and deferred deletes run.
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    QList<QMdiSubWindow *> windows() const { return window->mdiArea()->subWindowList(); }

    QWidget *openFromMenu(const QString &item) {
        const int before = windows().size();
        window->menuAction(item)->trigger();
        settle();
        if (windows().size() != before + 1)
            return nullptr;
        return windows().last()->widget();
    }

    // Restarts the database server under the running session (see the file's comment).
    void restartServer() {
        const QByteArray data = qgetenv("ZOROVERE_PGDATA");
        if (data.isEmpty()) {
            database->exec("select pg_terminate_backend(pid) from pg_stat_activity "
                           "where datname = current_database() and pid <> pg_backend_pid()");
        } else {
            QProcess pgctl;
            pgctl.start(QStringLiteral("bash"),
                        {QStringLiteral("-c"),
                         QStringLiteral("source \"$ZOROVERE_SOURCE_DIR/scripts/pg-lib.sh\" && "
                                        "pg_as_owner \"$PG_BIN/pg_ctl\" -D \"$ZOROVERE_PGDATA\" "
                                        "-l \"$ZOROVERE_PGDATA/server.log\" -m fast -w -t 60 restart")});
            ASSERT_TRUE(pgctl.waitForFinished(90000));
            ASSERT_EQ(pgctl.exitCode(), 0) << pgctl.readAllStandardError().toStdString();
        }
        QThread::msleep(200);
    }

    // Stops ("stop") or starts ("start") the database server of ZOROVERE_PGDATA.
    static void pgctl(const QString &action) {
        QProcess pgctl;
        pgctl.start(QStringLiteral("bash"),
                    {QStringLiteral("-c"),
                     QStringLiteral("source \"$ZOROVERE_SOURCE_DIR/scripts/pg-lib.sh\" && "
                                    "pg_as_owner \"$PG_BIN/pg_ctl\" -D \"$ZOROVERE_PGDATA\" "
                                    "-l \"$ZOROVERE_PGDATA/server.log\" -m fast -w -t 60 %1")
                         .arg(action)});
        ASSERT_TRUE(pgctl.waitForFinished(90000));
        ASSERT_EQ(pgctl.exitCode(), 0) << pgctl.readAllStandardError().toStdString();
    }

    // The lost-connection message: the Indonesian line alone, the server's (or libpq's) words in its detail.
    static void expectLostConnection(const QString &text, const QString &detail) {
        EXPECT_EQ(text, kLost) << text.toStdString();
        EXPECT_FALSE(detail.trimmed().isEmpty());
    }

    std::unique_ptr<TestDatabase> database;
    QTemporaryDir folder;
    ScreenRegistry registry;
    std::unique_ptr<TDMFrm> session;
    std::unique_ptr<TPembelianFrm> window;
    ScriptedPrompt prompt;
    int logons = 0;
};

// A central server and its streaming hot standby, each a throwaway cluster of its own on a free port
// (scripts/pg-lib.sh, scripts/db-install with the demo department, scripts/db-standby), gone with the object.
class ServerPair {
public:
    ServerPair() {
        // A free port may be taken by another program between its choice and the server's start: a second
        // try, with new ports, tells that apart from a server that cannot start (whose log is then shown).
        for (int attempt = 0; attempt < 2 && mBase.isEmpty(); ++attempt) {
            const QString base = bash(QStringLiteral("base=$(mktemp -d /tmp/zorovere-failover.XXXXXX) && "
                                                     "chmod 755 \"$base\" && echo \"$base\""))
                                     .trimmed();
            if (base.isEmpty())
                return;
            const QString out = bash(
                QStringLiteral(
                    "unset PGDATABASE PGSERVICE PGPASSWORD PGOPTIONS; base='%1' && pg_init \"$base/primary\" && "
                    "p=$(pg_free_port) && pg_start \"$base/primary\" \"$p\" && "
                    "PGHOST=127.0.0.1 PGPORT=$p PGUSER=postgres \"$ZOROVERE_SOURCE_DIR/scripts/db-install\" "
                    "zorovere --demo >/dev/null && s=$(pg_free_port) && "
                    "\"$ZOROVERE_SOURCE_DIR/scripts/db-standby\" create --data \"$base/standby\" "
                    "--primary \"host=127.0.0.1 port=$p user=postgres\" --start \"$s\" >/dev/null && echo \"$p $s\"")
                    .arg(base),
                attempt == 0 ? Quiet : Loud);
            const QStringList parts = out.trimmed().split(QLatin1Char(' '));
            if (parts.size() == 2) {
                mBase = base;
                primaryPort = parts[0];
                standbyPort = parts[1];
            } else {
                stopAndRemove(base);
            }
        }
    }
    ~ServerPair() {
        if (!mBase.isEmpty())
            stopAndRemove(mBase);
    }
    ServerPair(const ServerPair &) = delete;
    ServerPair &operator=(const ServerPair &) = delete;

    bool isUp() const { return !mBase.isEmpty(); }
    // The central server goes away (stopped), and the standby becomes the primary.
    bool failOver() {
        return !bash(QStringLiteral("pg_stop '%1/primary' && \"$ZOROVERE_SOURCE_DIR/scripts/db-standby\" promote "
                                    "--data '%1/standby' && echo done")
                         .arg(mBase))
                    .trimmed()
                    .isEmpty();
    }
    // Stops the standby (a report server that goes away).
    void stopStandby() { bash(QStringLiteral("pg_stop '%1/standby'").arg(mBase)); }
    // Waits until the standby has replayed everything the primary wrote so far (at most 30 s).
    bool standbyCaughtUp() const {
        const QString lsn = scalar(primaryPort, QStringLiteral("select pg_current_wal_lsn()"));
        for (int i = 0; i < 300; ++i) {
            if (scalar(standbyPort, QStringLiteral("select pg_last_wal_replay_lsn() >= '%1'").arg(lsn)) ==
                QLatin1String("t"))
                return true;
            QThread::msleep(100);
        }
        return false;
    }
    // A query's first value on the server of `port`, as the superuser.
    QString scalar(const QString &port, const QString &sql) const {
        return bash(QStringLiteral("psql -X -qAt -h 127.0.0.1 -p %1 -U postgres -d zorovere -c \"%2\"").arg(port, sql))
            .trimmed();
    }

    QString primaryPort;
    QString standbyPort;

private:
    enum Failure { Loud, Quiet };
    static void stopAndRemove(const QString &base) {
        bash(QStringLiteral("pg_stop '%1/primary'; pg_stop '%1/standby'; rm -rf '%1'").arg(base));
    }
    static QString bash(const QString &script, Failure failure = Loud) {
        QProcess process;
        process.start(QStringLiteral("bash"),
                      {QStringLiteral("-c"),
                       QStringLiteral("source \"$ZOROVERE_SOURCE_DIR/scripts/pg-lib.sh\" && ") + script});
        if (!process.waitForFinished(300000) || process.exitCode() != 0) {
            const std::string message = script.toStdString() + ": " + process.readAllStandardError().toStdString();
            if (failure == Loud)
                ADD_FAILURE() << message;
            else
                std::cerr << "first try failed, trying again: " << message << '\n';
            return {};
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QString mBase;
};

} // namespace

// The login's "Database" field names the central server and its standby in one connection string. After the
// central server goes away and the standby is promoted, the running program's next action reaches the new
// primary with no message, and the clerk's typed header is saved there.
TEST_F(Recovery, AfterAFailoverTheNextActionReachesThePromotedStandby) {
    ServerPair servers;
    ASSERT_TRUE(servers.isUp());
    const QString both = QStringLiteral("host=127.0.0.1,127.0.0.1 port=%1,%2 dbname=zorovere "
                                        "target_session_attrs=read-write")
                             .arg(servers.standbyPort, servers.primaryPort);
    start(QStringLiteral("operator"), both);
    EXPECT_EQ(session->connection().scalar(QStringLiteral("select inet_server_port()")).toString(),
              servers.primaryPort);
    auto *screen = qobject_cast<DocumentScreen *>(openFromMenu(QStringLiteral("HasilPencelupan1")));
    ASSERT_TRUE(screen);
    QTest::mouseClick(screen->button(QStringLiteral("BtnBaru")), Qt::LeftButton);
    ASSERT_TRUE(screen->QMaster().isEditing());
    screen->QMaster().field("shift").setValue("1");
    screen->QMaster().field("grup").setValue("F");

    ASSERT_TRUE(servers.failOver());
    prompt.clearShown();
    ASSERT_TRUE(screen->wwDBGrid1Enter()) << prompt.texts().join(" | ").toStdString();
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(session->connection().scalar(QStringLiteral("select inet_server_port()")).toString(),
              servers.standbyPort);
    const qlonglong ibukti = screen->QMaster().field("ibukti").asInteger();
    EXPECT_EQ(servers.scalar(servers.standbyPort,
                             QStringLiteral("select shift || grup || opr_insert from orvena_db3.bukti where ibukti = %1")
                                 .arg(ibukti)),
              QStringLiteral("1Foperator"));
    // The program closes while its servers are still there.
    prompt.allowUnusedAnswers();
    prompt.answer(Prompt::Answer::Ok);
    window->mdiArea()->closeAllSubWindows();
    settle();
    window.reset();
    session.reset();
}

// The configuration names a report server. The period screens read there and say how current its data is;
// what a clerk saves still goes to the central server. A change on the central server shows on the report
// once the standby has it, and when the standby goes away the next refresh reads the central server, with no
// message.
TEST_F(Recovery, ReportsReadFromTheStandbyAndFromTheCentralServerWhenItIsGone) {
    ServerPair servers;
    ASSERT_TRUE(servers.isUp());
    {
        QFile ini(folder.filePath(QStringLiteral("zorovere.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Database]\r\nLaporan=host=127.0.0.1 port=%1\r\n").arg(servers.standbyPort).toUtf8());
    }
    start(QStringLiteral("operator"),
          QStringLiteral("host=127.0.0.1 port=%1 dbname=zorovere").arg(servers.primaryPort));
    const auto port = [](Connection &connection) {
        return connection.scalar(QStringLiteral("select inet_server_port()")).toString();
    };
    EXPECT_EQ(port(session->connection()), servers.primaryPort);
    ASSERT_TRUE(session->reportConnection());
    EXPECT_EQ(port(*session->reportConnection()), servers.standbyPort);

    auto *screen = qobject_cast<PeriodInfoScreen *>(openFromMenu(QStringLiteral("InfoMutasiHasilZiridaru1")));
    ASSERT_TRUE(screen);
    screen->setCurrentView(1);
    screen->filterBox()->setChecked(false);
    screen->setPeriod(QDate(2020, 1, 1), QDate::currentDate());
    auto *refresh = screen->findChild<QPushButton *>(QStringLiteral("BtnRefresh"));
    const auto names = [screen] {
        QStringList list;
        Dataset &rows = screen->currentResult();
        for (int row = 0; row < rows.rowCount(); ++row)
            list << rows.valueAt(row, rows.field(QStringLiteral("nama_item")).index()).toString();
        return list;
    };
    const QString onCentral = QStringLiteral(
        "select string_agg(nama_item, '|' order by kd_item) from orvena_db3.finfo_soft1('2020-01-01', current_date)");
    prompt.clearShown();
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    ASSERT_FALSE(names().isEmpty());
    EXPECT_EQ(names().join(QLatin1Char('|')), servers.scalar(servers.primaryPort, onCentral));
    EXPECT_TRUE(screen->dataUpToLabel()->isVisible());
    EXPECT_TRUE(screen->dataUpToLabel()->text().startsWith(QStringLiteral("data s/d ")))
        << screen->dataUpToLabel()->text().toStdString();

    // What a clerk saves goes to the central server, also while the reports read the standby.
    auto *document = qobject_cast<DocumentScreen *>(openFromMenu(QStringLiteral("HasilPencelupan1")));
    ASSERT_TRUE(document);
    EXPECT_EQ(port(document->QMaster().connection()), servers.primaryPort);
    document->close();
    settle();

    // The start page, read on a standby (by a user who may see it), says how current its figures are.
    {
        HalamanAwalPage page;
        QSignalSpy refreshed(&page, &HalamanAwalPage::refreshed);
        page.start(Connection::buildConninfo(
            QStringLiteral("admin"), QStringLiteral("admin"),
            QStringLiteral("host=127.0.0.1 port=%1 dbname=zorovere").arg(servers.standbyPort)));
        ASSERT_TRUE(refreshed.wait(30000));
        EXPECT_TRUE(page.statusLabel()->text().contains(QStringLiteral(", data s/d ")))
            << page.statusLabel()->text().toStdString();
        page.stop();
    }

    // Lacak Batch reads there too, and says so.
    QWidget *trace = openFromMenu(QStringLiteral("LacakBatch1"));
    ASSERT_TRUE(trace);
    const QString nota = servers.scalar(
        servers.primaryPort,
        QStringLiteral("select min(no_nota) from orvena_db3.bukti where kd_transaksi = '792' and ispost = '1'"));
    ASSERT_FALSE(nota.isEmpty());
    auto *kind = trace->findChild<QComboBox *>();
    ASSERT_TRUE(kind);
    kind->setCurrentIndex(kind->findText(QStringLiteral("No. Nota"), Qt::MatchContains));
    auto *value = trace->findChild<QLineEdit *>();
    ASSERT_TRUE(value);
    value->setText(nota);
    prompt.clearShown();
    QTest::mouseClick(trace->findChild<QPushButton *>(QStringLiteral("BtnLacak")), Qt::LeftButton);
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    auto *traceUpTo = trace->findChild<QLabel *>(QStringLiteral("LabelDataSd"));
    ASSERT_TRUE(traceUpTo);
    EXPECT_TRUE(traceUpTo->text().startsWith(QStringLiteral("data s/d "))) << traceUpTo->text().toStdString();
    trace->close();
    settle();

    // A change on the central server reaches the report once the standby has replayed it.
    servers.scalar(servers.primaryPort,
                   QStringLiteral("update orvena_db3.item set nama_item = 'BENANG BARU' where kd_item = "
                                  "(select min(kd_item) from orvena_db3.vitemall where kd_jns_item = '10')"));
    ASSERT_TRUE(servers.standbyCaughtUp());
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_TRUE(names().contains(QStringLiteral("BENANG BARU")));
    EXPECT_EQ(names().join(QLatin1Char('|')), servers.scalar(servers.primaryPort, onCentral));

    // The standby goes away: the next refresh reads the central server.
    servers.stopStandby();
    prompt.clearShown();
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(names().join(QLatin1Char('|')), servers.scalar(servers.primaryPort, onCentral));
    EXPECT_FALSE(screen->dataUpToLabel()->isVisible());
    EXPECT_EQ(port(*session->reportConnection()), servers.primaryPort);

    prompt.allowUnusedAnswers();
    window->mdiArea()->closeAllSubWindows();
    settle();
    window.reset();
    session.reset();
}

TEST_F(Recovery, CloseButtonsTakeTheirChildWindowAlongSoLoginIsFree) {
    start();
    struct Case {
        const char *menuItem;
        const char *button;
    };
    // A document screen and a master screen, each from its browse page.
    const Case cases[] = {{"HasilPencelupan1", "BtnClose2"}, {"Divisi1", "BtnClose2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.menuItem);
        QWidget *screen = openFromMenu(QLatin1String(c.menuItem));
        ASSERT_TRUE(screen);
        auto *close = screen->findChild<QPushButton *>(QLatin1String(c.button));
        ASSERT_TRUE(close);
        // A document screen opens on its input page; Ctrl+PgUp brings its browse page.
        if (!close->isVisible()) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : screen, Qt::Key_PageUp, Qt::ControlModifier);
            settle();
        }
        ASSERT_TRUE(close->isVisible());
        QTest::mouseClick(close, Qt::LeftButton);
        settle();
        EXPECT_TRUE(windows().isEmpty());

        const int before = logons;
        prompt.clearShown();
        window->menuAction(QStringLiteral("Login1"))->trigger();
        EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
        EXPECT_EQ(logons, before + 1);
    }
}

TEST_F(Recovery, AServerRestartWhileTheProgramIsIdleGoesUnnoticed) {
    start();
    auto *first = qobject_cast<DocumentScreen *>(openFromMenu(QStringLiteral("HasilPencelupan1")));
    ASSERT_TRUE(first);
    ASSERT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();

    // Twice over: the first action after each restart works, with no message.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        restartServer();
        prompt.clearShown();
        const int before = windows().size();
        EXPECT_TRUE(openFromMenu(QStringLiteral("HasilPencelupan1")));
        EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
        EXPECT_EQ(windows().size(), before + 1);

        restartServer();
        QTest::mouseClick(first->button(QStringLiteral("BtnOk")), Qt::LeftButton);
        EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
        EXPECT_TRUE(first->QBrowse().isOpen());
    }
}

TEST_F(Recovery, AStatementAfterARestartRunsOnceOutsideATransactionAndNeverInsideOne) {
    database->exec("create table public.recovery_probe (n int); grant all on public.recovery_probe to public");
    start();
    Connection &connection = session->connection();

    // Outside a transaction the insert goes over the new connection, exactly once.
    restartServer();
    EXPECT_NO_THROW(connection.exec(QStringLiteral("insert into public.recovery_probe values (1)")));
    EXPECT_EQ(database->scalar("select string_agg(n::text, ',') from public.recovery_probe"), "1");

    // Inside a transaction the earlier insert went with the old connection: the next statement is refused with
    // the message and is not sent again, and nothing of the transaction is written.
    connection.begin();
    connection.exec(QStringLiteral("insert into public.recovery_probe values (2)"));
    restartServer();
    try {
        connection.exec(QStringLiteral("insert into public.recovery_probe values (3)"));
        ADD_FAILURE() << "a statement inside a lost transaction ran";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.isConnectionLost()) << error.what();
        expectLostConnection(error.userText(), error.technicalText());
    }
    EXPECT_THROW(connection.commit(), DbError);
    EXPECT_EQ(connection.transactionDepth(), 0);

    // The next statement runs on a new connection.
    EXPECT_NO_THROW(connection.exec(QStringLiteral("insert into public.recovery_probe values (4)")));
    EXPECT_EQ(database->scalar("select string_agg(n::text, ',' order by n) from public.recovery_probe"), "1,4");
}

// While the server is down, an action says so in one Indonesian line, with what libpq said under "Detail";
// once it is up again, the next action works.
TEST_F(Recovery, AServerThatIsDownSaysSoInOneLineWithItsWordsUnderDetail) {
    if (qEnvironmentVariableIsEmpty("ZOROVERE_PGDATA"))
        GTEST_SKIP() << "needs the cluster of ZOROVERE_PGDATA to stop";
    start();
    auto *screen = qobject_cast<DocumentScreen *>(openFromMenu(QStringLiteral("HasilPencelupan1")));
    ASSERT_TRUE(screen);
    pgctl(QStringLiteral("stop"));
    prompt.clearShown();
    QTest::mouseClick(screen->button(QStringLiteral("BtnOk")), Qt::LeftButton);
    const QStringList messages = prompt.messages();
    const QStringList details = prompt.details();
    pgctl(QStringLiteral("start"));
    ASSERT_EQ(messages.size(), 1) << prompt.texts().join(" | ").toStdString();
    expectLostConnection(messages.first(), details.first());
    EXPECT_TRUE(details.first().contains(QStringLiteral("server")) ||
                details.first().contains(QStringLiteral("connection")))
        << details.first().toStdString();

    prompt.clearShown();
    QTest::mouseClick(screen->button(QStringLiteral("BtnOk")), Qt::LeftButton);
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_TRUE(screen->QBrowse().isOpen());
}

// The start page while the server is down: F5 (from a child window) says so on the page, without a message
// box, keeps the last figures and says how old they are, minute by minute; with the server back the next F5
// shows new figures.
TEST_F(Recovery, TheStartPageSaysTheServerIsDownAndHowOldItsFiguresAre) {
    if (qEnvironmentVariableIsEmpty("ZOROVERE_PGDATA"))
        GTEST_SKIP() << "needs the cluster of ZOROVERE_PGDATA to stop";
    start(QStringLiteral("supervisor"));
    HalamanAwalPage *page = window->startPage();
    ASSERT_TRUE(page);
    auto settlePage = [page] {
        if (!page->isRefreshing())
            return true;
        QSignalSpy spy(page, &HalamanAwalPage::refreshed);
        return spy.wait(30000);
    };
    ASSERT_TRUE(settlePage());
    QDateTime now(QDate(2026, 12, 14), QTime(8, 0, 5));
    page->setClock([&now] { return now; });
    auto *edit = new QLineEdit;
    window->mdiArea()->addSubWindow(edit)->show();
    QApplication::setActiveWindow(window.get());
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F5);
    ASSERT_TRUE(settlePage());
    ASSERT_EQ(page->statusLabel()->text(), QStringLiteral("Diperbarui 14/12/2026 08:00:05"));
    const QStringList tiles = [page] {
        QStringList texts;
        for (QPushButton *tile : page->tiles())
            texts << tile->text();
        return texts;
    }();
    ASSERT_FALSE(tiles.isEmpty());

    pgctl(QStringLiteral("stop"));
    now = now.addSecs(17 * 60);
    QTest::keyClick(edit, Qt::Key_F5);
    const bool failed = settlePage();
    const QString down = page->statusLabel()->text();
    now = now.addSecs(60);
    // the age goes on without a refresh
    if (auto *age = page->findChild<QTimer *>(QStringLiteral("AgeTimer"))) {
        age->setInterval(10);
        QTest::qWait(100);
    }
    const QString later = page->statusLabel()->text();
    pgctl(QStringLiteral("start"));
    ASSERT_TRUE(failed);
    EXPECT_EQ(down, QStringLiteral("Gagal memuat data: Koneksi ke database terputus ...\n"
                                   "Data diperbarui 14/12/2026 08:00:05 (17 menit yang lalu)"));
    EXPECT_EQ(later, QStringLiteral("Gagal memuat data: Koneksi ke database terputus ...\n"
                                    "Data diperbarui 14/12/2026 08:00:05 (18 menit yang lalu)"));
    QStringList kept;
    for (QPushButton *tile : page->tiles())
        kept << tile->text();
    EXPECT_EQ(kept, tiles);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();

    now = now.addSecs(60);
    QTest::keyClick(edit, Qt::Key_F5);
    ASSERT_TRUE(settlePage());
    EXPECT_EQ(page->statusLabel()->text(), QStringLiteral("Diperbarui 14/12/2026 08:19:05"));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

TEST_F(Recovery, ClosingOverAnUnsavedDocumentAfterARestartDeletesItAndCloses) {
    start();
    auto *screen = qobject_cast<DocumentScreen *>(openFromMenu(QStringLiteral("HasilPencelupan1")));
    ASSERT_TRUE(screen);
    QTest::mouseClick(screen->button(QStringLiteral("BtnBaru")), Qt::LeftButton);
    ASSERT_TRUE(screen->QMaster().isEditing());
    screen->QMaster().field("shift").setValue("1");
    screen->QMaster().field("grup").setValue("A");
    ASSERT_TRUE(screen->wwDBGrid1Enter()) << prompt.texts().join(" | ").toStdString();
    const std::string ibukti = std::to_string(screen->QMaster().field("ibukti").asInteger());

    restartServer();
    prompt.clearShown();
    prompt.answer(Prompt::Answer::Ok);
    window->menuAction(QStringLiteral("Close1"))->trigger();
    settle();
    EXPECT_EQ(prompt.questions(), QStringList{"Data belum di POSTING/ Disimpan akan terhapus !"});
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_EQ(database->scalar("select count(*) from orvena_db3.bukti where ibukti = " + ibukti), "0");
}

TEST_F(Recovery, ClosingOverAColleaguesDocumentWithoutTheInputRightJustCloses) {
    database->exec(
        "update orvena_db3.vuser_menu u set hak_input = '0' from orvena_db3.menu_tipe_detail d "
        "where d.imenu = u.imenu and d.nama_component = 'HasilPencelupan1' and u.vuser = 'operator'");
    database->exec(
        "insert into orvena_db3.bukti (ibukti, kd_transaksi, tgl, ispost, shift, grup, kd_div, status, "
        "jenis) "
        "values (910001, '792', localtimestamp(0), '0', '2', 'B', '312', 'IN', '-');"
        "insert into orvena_db3.bukti_detail (ibukti_detail, ibukti, kd_item, keterangan, kd_sub_lokasi, "
        "no_mesin, kd_warna, rasio, qty1, qty2, kd_item2, no_batch) values "
        "(910002, 910001, '21.14601', 'COTTON 30S', '21-00000', '21-00101', 'A01', 1.25, 10, 8, 'LOT-C', "
        "'B-1')");
    start();
    auto *screen = qobject_cast<DocumentScreen *>(openFromMenu(QStringLiteral("HasilPencelupan1")));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->QMaster().isReadOnly());
    QTest::mouseClick(screen->button(QStringLiteral("BtnOk")), Qt::LeftButton);
    ASSERT_TRUE(screen->QBrowse().locate("ibukti", 910001)) << prompt.texts().join(" | ").toStdString();
    screen->wwDBGrid2DblClick();
    ASSERT_EQ(screen->QMaster().field("ibukti").asInteger(), 910001);

    prompt.clearShown();
    prompt.answer(Prompt::Answer::Ok); // in case a question still comes
    QTest::mouseClick(screen->button(QStringLiteral("BtnClose1")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(prompt.questions().isEmpty());
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_EQ(database->scalar("select count(*) from orvena_db3.bukti where ibukti = 910001"), "1");
}
