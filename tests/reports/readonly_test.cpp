#include "period_fixture.h"

#include "core/dberror.h"
#include "jetdyeing/jetdyeingscreens.h"
#include "reports/tinfomutasigwfrm.h"
#include "reports/tinforealisasipofrm.h"
#include "reports/tinfowipcelupfrm.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

// The period information screens on a connection that may only read, as on a standby server: every view of
// softcone, dyeing (each grouping), drying, both pages of "Info Mutasi Stok" with the history of every row
// of "Mutasi Per Warna", "Info Mutasi Stok 2" (each grouping) and WIP Jet Dyeing is refreshed with its
// "&Refresh" and shows, without a message, the rows it shows on a connection that may write. A report that
// still stored its rows before reading them would be refused by the server here.
class ReadOnlyTest : public PeriodTest {
public:
    static void SetUpTestSuite() {
        createDatabase("reports_readonly");
        addWarehouseMovements();
    }

protected:
    void SetUp() override {
        PeriodTest::SetUp();
        registerJetdyeingScreens(registry);
    }

    // What a view shows: every row's stored and computed values, in order, and the footer's totals.
    static QStringList shown(PeriodInfoScreen &screen) {
        Dataset &rows = screen.currentResult();
        if (!rows.isOpen())
            return {QStringLiteral("(tidak terbuka)")};
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < rows.fieldCount(); ++f)
                cells << rows.fieldAt(f).name() + QLatin1Char('=') + rows.valueAt(r, f).toString();
            out << cells.join(QLatin1Char('|'));
        }
        const int view = screen.currentView();
        for (const PeriodInfoFooter &footer : screen.declaration().views.at(view).footers)
            out << footer.field + QLatin1Char(' ') + screen.grid(view)->footer(footer.field);
        return out;
    }

    // The history pane of every row of "Mutasi Per Warna", the clerk going down the list with the arrow key.
    static QStringList histories(TInfoMutasiGWWarnaPage &page, int &lines) {
        QStringList out;
        Dataset &rows = page.currentResult();
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (r > 0) {
                QTest::keyClick(page.grid(0)->view(), Qt::Key_Down);
                QApplication::processEvents();
            }
            EXPECT_EQ(rows.currentRow(), r);
            out << page.historyHeading()->text();
            Dataset &history = page.QRiwayat();
            lines += history.isOpen() ? history.rowCount() : 0;
            for (int h = 0; h < history.rowCount(); ++h) {
                QStringList cells;
                for (int f = 0; f < history.fieldCount(); ++f)
                    cells << history.fieldAt(f).name() + QLatin1Char('=') + history.valueAt(h, f).toString();
                out << cells.join(QLatin1Char('|'));
            }
            out << page.historyGrid()->footer(QStringLiteral("QTY_IN")) + QLatin1Char(' ') +
                       page.historyGrid()->footer(QStringLiteral("QTY_OUT"));
        }
        return out;
    }

    struct Case {
        const char *name;
        const char *entry, *caption;
        int view;
        const char *grouping; // the screen's "CBGrup", or nothing
        bool coloursPage;     // page "Mutasi Per Warna" of "Info Mutasi Stok", with its history
        QDate start, end;
    };

    struct Seen {
        QStringList shown;    // the rows and totals (and on the page of colours every row's history)
        int rows = 0;         // rows listed
        int historyLines = 0; // lines of all the histories
        QStringList messages; // everything told meanwhile
    };

    // Opens the case's screen from the menu, chooses its view, grouping and period, and refreshes the view
    // with "&Refresh"; on the page of colours the clerk ticks "Tampilkan riwayat mutasi" first and then goes
    // down the rows.
    Seen refresh(const Case &c) {
        ScriptedPrompt told;
        Seen seen;
        PeriodInfoScreen *screen = openEntry(c.entry, c.caption);
        if (!screen) {
            ADD_FAILURE() << "not opened";
            return seen;
        }
        screen->setPeriod(c.start, c.end);
        if (QRadioButton *choice = screen->viewButton(c.view))
            QTest::mouseClick(choice, Qt::LeftButton);
        if (c.grouping)
            screen->findChild<QComboBox *>(QStringLiteral("CBGrup"))->setCurrentText(QLatin1String(c.grouping));
        if (!c.coloursPage) {
            click(*screen, "BtnRefresh");
            seen.shown = shown(*screen);
            seen.rows = screen->currentResult().isOpen() ? screen->currentResult().rowCount() : 0;
        } else {
            auto *warehouse = qobject_cast<TInfoMutasiGWFrm *>(screen);
            warehouse->pages()->setCurrentIndex(1);
            TInfoMutasiGWWarnaPage *page = warehouse->colourPage();
            QTest::mouseClick(page->historyBox(), Qt::LeftButton);
            click(*page, "BtnRefresh");
            seen.shown = shown(*page);
            seen.rows = page->currentResult().isOpen() ? page->currentResult().rowCount() : 0;
            seen.shown += histories(*page, seen.historyLines);
        }
        seen.messages = told.texts();
        return seen;
    }
};

TEST_F(ReadOnlyTest, EveryPeriodScreenShowsOnAReadOnlyConnectionWhatItShowsOnAWritableOne) {
    const QDate today = session->serverNow().date();
    const QDate march(2025, 3, 1), marchEnd(2025, 3, 31);
    const QVector<Case> cases = {
        {"softcone in process", "InfoMutasiHasilZiridaru1", "Info WIP &SoftCones", TInfoRealisasiPOFrm::DalamProses,
         nullptr, false, march, marchEnd},
        {"softcone results", "InfoMutasiHasilZiridaru1", "Info WIP &SoftCones", TInfoRealisasiPOFrm::HasilProses,
         nullptr, false, march, marchEnd},
        {"dyeing in process", "InfoWIP2", "Info WIP &Celup", TInfoWIPCelupFrm::DalamProses, nullptr, false, march,
         marchEnd},
        {"dyeing results per construction", "InfoWIP2", "Info WIP &Celup", TInfoWIPCelupFrm::HasilProses,
         "PER KONSTRUKSI", false, march, marchEnd},
        {"dyeing results per colour", "InfoWIP2", "Info WIP &Celup", TInfoWIPCelupFrm::HasilProses, "PER WARNA",
         false, march, marchEnd},
        {"dyeing results per batch", "InfoWIP2", "Info WIP &Celup", TInfoWIPCelupFrm::HasilProses, "PER BATCH",
         false, march, marchEnd},
        {"drying in process", "InfoMutasiHasilProduksi2", "Info WIP &Pengeringan",
         TInfoWIPPengeringanFrm::DalamProses, nullptr, false, march, marchEnd},
        {"drying results", "InfoMutasiHasilProduksi2", "Info WIP &Pengeringan", TInfoWIPPengeringanFrm::HasilProses,
         nullptr, false, march, marchEnd},
        {"warehouse per construction", "InfoMutasiStok1", "Info &Mutasi Stok", 0, nullptr, false, march, marchEnd},
        {"warehouse per colour with the history", "InfoMutasiStok1", "Info &Mutasi Stok", 0, nullptr, true, march,
         marchEnd},
        {"warehouse 2 per construction", "InfoMutasiStok21", "Info Mutasi Stok &2", 0, "PER KONSTRUKSI", false,
         march, marchEnd},
        {"warehouse 2 per colour", "InfoMutasiStok21", "Info Mutasi Stok &2", 0, "PER WARNA", false, march,
         marchEnd},
        {"jet dyeing", "WIPJetDyeing1", "Info WIP Jet Dyeing", 0, nullptr, false, today.addDays(-60), today},
    };

    // First as a standby serves them: the session may not write, so a fill that stores rows is refused.
    connection->exec(QStringLiteral("set session characteristics as transaction read only"));
    try {
        connection->exec(QStringLiteral("call orvena_db3.proc_temp_mutasi_softcone1($1, $2)"), {march, marchEnd});
        ADD_FAILURE() << "the session could still store report rows";
    } catch (const DbError &error) {
        EXPECT_EQ(error.sqlState(), QStringLiteral("25006"));
    }
    QVector<Seen> readOnly;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        readOnly.append(refresh(c));
        EXPECT_TRUE(readOnly.last().messages.isEmpty()) << readOnly.last().messages.join(" | ").toStdString();
    }

    connection->exec(QStringLiteral("set session characteristics as transaction read write"));
    for (int i = 0; i < cases.size(); ++i) {
        const Case &c = cases.at(i);
        SCOPED_TRACE(c.name);
        const Seen writable = refresh(c);
        EXPECT_TRUE(writable.messages.isEmpty()) << writable.messages.join(" | ").toStdString();
        // Something to compare: every view lists rows, the page of colours histories.
        EXPECT_GT(writable.rows, 0);
        if (c.coloursPage) {
            EXPECT_GT(writable.historyLines, 0);
        }
        EXPECT_EQ(readOnly.at(i).rows, writable.rows);
        EXPECT_EQ(readOnly.at(i).shown, writable.shown);
    }
}
