#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "documents/documentsession.h"
#include "reports/lapscreen.h"
#include "reports/reportsscreens.h"
#include "rights/screenregistry.h"
#include "support/loggedontest.h"
#include "support/pdfcapture.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "warehouse/pengeluaranpcsfrm.h"
#include "widgets/datagrid.h"
#include "widgets/datepicker.h"
#include "widgets/fieldbinder.h"
#include "widgets/lookuplist.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

// The department's reports and the stock list of the issue to preparation only read, so they work on a
// server that takes no writes (a standby): over the demo department's four weeks of documents, each page of
// each report and the stock list give, on a session whose transactions are read-only, what they give on a
// writable one, without a message. A report that still stored its rows before reading them would be refused
// there. The session has a report server of its own (a second connection, read-only along with the
// session's), which the report pages read.
class ReadOnlyTest : public LoggedOnTest<> {
public:
    static void SetUpTestSuite() {
        database = new TestDatabase("department_reports_readonly");
        database->exec("update orvena_db3.vuser_menu set hak_tampil = '1' where vuser = 'operator';"
                       // no input hours: the warehouse issue report may be read at any time of the test
                       "update orvena_db1.hak_jam set jam1 = '2400', jam2 = '2400';"
                       "update orvena_db3.tutup_buku set transaksi = null, buku = null;");
    }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }

protected:
    void SetUp() override {
        logOn(database->conninfoAs("operator", "operator"));
        reportServer = std::make_unique<Connection>();
        reportServer->open(QString::fromStdString(database->conninfoAs("operator", "operator")));
        session->setReportConnection(reportServer.get());
        registerReportsScreens(registry);
    }
    void TearDown() override {
        prompt.allowUnusedAnswers();
        setReadOnly(false);
        for (const QPointer<QWidget> &screen : std::as_const(screens)) {
            if (!screen)
                continue;
            // An unposted issue of the test goes with its screen: the closing question is answered OK.
            ScriptedPrompt closing;
            closing.allowUnusedAnswers();
            closing.answer(Prompt::Answer::Ok);
            screen->close();
            delete screen.data();
        }
        logOff();
        reportServer.reset();
    }

    // Makes the later transactions of the session and its report server read-only (or writable again), as on
    // a standby, and checks that it took: the next statement runs read-only and a fill that stores rows is
    // refused.
    void setReadOnly(bool on) {
        for (Connection *link : {connection.get(), reportServer.get()}) {
            if (!link)
                continue;
            link->exec(on ? QStringLiteral("set session characteristics as transaction read only")
                          : QStringLiteral("set session characteristics as transaction read write"));
            ASSERT_EQ(link->scalar(QStringLiteral("show transaction_read_only")).toString(),
                      on ? QStringLiteral("on") : QStringLiteral("off"));
            if (!on)
                continue;
            try {
                link->exec(QStringLiteral("call orvena_db3.proc_lap_produksi(current_date, current_date)"));
                ADD_FAILURE() << "a fill that stores rows ran on the read-only session";
            } catch (const DbError &error) {
                EXPECT_EQ(error.sqlState(), QStringLiteral("25006")) << error.userText().toStdString();
            }
        }
    }

    // Types `date` ("dd/mm/yyyy") into a date box as a clerk does.
    static void typeDate(DatePicker *picker, const QDate &date) {
        QLineEdit *editor = picker->findChild<QLineEdit *>();
        ASSERT_TRUE(editor);
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(3, editor->height() / 2));
        QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(picker, date.toString(QStringLiteral("ddMMyyyy")));
        QTest::keyClick(picker, Qt::Key_Tab);
    }
    static void click(QAbstractButton *button) {
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static void clickTab(QTabBar *bar, const QString &text) {
        ASSERT_TRUE(bar && bar->isVisible());
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == text) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                return;
            }
        FAIL() << "no tab " << text.toStdString();
    }
    // The page on show as a clerk reads it: every row's cells and the footer, as shown.
    static QStringList shown(LapScreen &screen) {
        DataGrid *grid = screen.grid(screen.currentView());
        QAbstractItemModel *model = grid->view()->model();
        QStringList lines;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            lines << cells.join(QStringLiteral(" | "));
        }
        QStringList footers;
        for (int column = 0; column < model->columnCount(); ++column)
            footers << grid->footer(grid->fieldOfColumn(column));
        lines << QStringLiteral("footer: ") + footers.join(QStringLiteral(" | "));
        return lines;
    }
    // A print's text without its print stamp (the login name and the minute it was printed).
    static QString printed(QAbstractButton *button) {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("laporan.pdf"));
        {
            PdfPresenter presenter(pdf);
            click(button);
        }
        static const QRegularExpression stamp(QStringLiteral("operator, \\d\\d \\S+ \\d{4} \\d\\d:\\d\\d"));
        return pdfText(pdf).remove(stamp);
    }

    static inline TestDatabase *database = nullptr;
    std::unique_ptr<Connection> reportServer;
    ScriptedPrompt prompt;
    ScreenRegistry registry;
    QVector<QPointer<QWidget>> screens;
};

TEST_F(ReadOnlyTest, EveryReportPageAndTheStockListReadTheSameOnAReadOnlySession) {
    struct Page {
        const char *tab;   // the page's tab ("" for a report of one page)
        const char *inner; // its inner tab, or ""
        std::vector<const char *> prints;
    };
    struct Report {
        const char *entry;
        const char *caption;
        std::vector<Page> pages;
    };
    const std::vector<Report> reports = {
        {"LaporanZiridaru1",
         "Laporan Produksi Dept Dyeing",
         {{"Format 1", "Lap Produksi", {"BtnPrintHarian", "BtnPrintBulanan"}},
          {"Format 1", "BOP Softcone", {"BtnPrintHarian"}}}},
        {"LaporanMutasiStokDeptDyeing1",
         "Laporan Mutasi Stok Dept Dyeing",
         {{"Laporan Mutasi Stok SOFTCONE", "", {}}, {"Laporan Mutasi Stok CELUP", "", {}}}},
        {"LaporanMutasiStokGudangWarna1",
         "Laporan Mutasi Stok Gudang Warna",
         {{"Laporan Mutasi Stok Gudang Warna", "", {}}, {"Laporan Mutasi Stok", "", {}}}},
        {"LapKeluarGWFrm", "Laporan Pengeluaran Gudang Warna", {{"", "", {"BtnPrintHarian"}}}},
    };
    // The demo's four weeks up to today, and a month long before them (nothing listed: the totals are read
    // on their own).
    const QDate today = session->serverNow().date();
    const std::vector<std::pair<QDate, QDate>> periods = {{today.addDays(-40), today},
                                                          {QDate(2019, 1, 1), QDate(2019, 1, 31)}};

    // What a clerk sees on every page of `report` for every period: the rows and footer the page shows when
    // chosen (another page's OK may have read it already) and after its "OK", and its prints.
    const auto read = [&](const Report &report) {
        std::map<std::string, QStringList> seen;
        auto *screen = qobject_cast<LapScreen *>(
            registry.openEntry(QLatin1String(report.entry), QLatin1String(report.caption)));
        screens.append(screen);
        if (!screen) {
            ADD_FAILURE() << report.entry << " did not open";
            return seen;
        }
        screen->resize(1800, 900);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen));
        for (const auto &[start, end] : periods) {
            typeDate(screen->dtpAwal(), start);
            typeDate(screen->dtpAkhir(), end);
            for (const Page &page : report.pages) {
                const std::string key =
                    start.toString(Qt::ISODate).toStdString() + " " + page.tab + " " + page.inner;
                if (*page.tab)
                    clickTab(screen->pageBar(), QLatin1String(page.tab));
                if (*page.inner)
                    clickTab(screen->innerPageBar(), QLatin1String(page.inner));
                seen[key + " chosen"] = shown(*screen);
                click(screen->button(QStringLiteral("BtnRefresh")));
                seen[key + " OK"] = shown(*screen);
                EXPECT_EQ(&screen->currentResult().connection(), reportServer.get())
                    << key << " not read on the report server";
                for (const char *print : page.prints)
                    seen[key + " " + print] = QStringList{printed(screen->button(QLatin1String(print)))};
            }
        }
        return seen;
    };

    for (const Report &report : reports) {
        SCOPED_TRACE(report.caption);
        prompt.clearShown();
        const std::map<std::string, QStringList> writable = read(report);
        EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
        // The recent period lists rows on every page.
        for (const auto &[key, lines] : writable) {
            if (key.find(periods.front().first.toString(Qt::ISODate).toStdString()) == 0 &&
                key.find(" OK") != std::string::npos) {
                EXPECT_GT(lines.size(), 1) << key;
            }
        }

        setReadOnly(true);
        prompt.clearShown();
        const std::map<std::string, QStringList> readOnly = read(report);
        EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
        setReadOnly(false);
        ASSERT_EQ(readOnly.size(), writable.size());
        for (const auto &[key, lines] : writable)
            EXPECT_EQ(readOnly.at(key), lines) << key;
    }

    // The issue to preparation: a clerk on a line of today's new issue opens the stock list with F2. On the
    // read-only session it lists the same stock of the day.
    DocumentScreen *issue = openPengeluaranPCSFrm(QStringLiteral("KePersiapan1"), QStringLiteral("681"),
                                                  QStringLiteral("681. Ke Persiapan"),
                                                  {QStringLiteral("30"), QStringLiteral("30")});
    screens.append(issue);
    ASSERT_TRUE(issue);
    issue->resize(1280, 720);
    issue->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(issue));
    issue->activateWindow();
    issue->BtnBaruClick();
    issue->QMaster().field("shift").setValue("1");
    issue->QMaster().field("grup").setValue("A");
    issue->headerBinder()->refresh();
    ASSERT_TRUE(issue->wwDBGrid1Enter()) << prompt.texts().join(" | ").toStdString();
    const auto stockList = [&] {
        QStringList rows;
        QTableView *grid = issue->wwDBGrid1()->view();
        grid->setFocus();
        grid->setCurrentIndex(
            grid->model()->index(0, issue->wwDBGrid1()->columnOfField(QStringLiteral("kd_item"))));
        prompt.clearShown();
        QTest::keyClick(grid, Qt::Key_F2);
        QApplication::processEvents();
        LookupList *list = issue->lookupList(QStringLiteral("kd_item"));
        EXPECT_TRUE(list && list->isVisible());
        EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
        if (!list)
            return rows;
        Dataset &stock = *list->dataset();
        for (int row = 0; row < stock.rowCount(); ++row) {
            stock.setCurrentRow(row);
            QStringList cells;
            for (const char *field : {"kd_item", "kd_warna", "kd_sub_lokasi", "qty", "qty2", "tgl_stok"})
                cells << stock.field(QLatin1String(field)).asString();
            rows << cells.join(QStringLiteral(" | "));
        }
        QTest::keyClick(list, Qt::Key_Escape);
        QApplication::processEvents();
        return rows;
    };
    const QStringList writable = stockList();
    EXPECT_FALSE(writable.isEmpty());
    setReadOnly(true);
    EXPECT_EQ(stockList(), writable);
    setReadOnly(false);
}
