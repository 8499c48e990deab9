/*
 * Checks that the warehouse area's registration opens each issue entry of the menu as a
 * DocumentScreen of the expected class, carrying its title, transaction code and stage codes.
 * openEntry asks the registry for a screen by entry name and caption, and the test walks a table
 * of cases. For each case it shows the screen, checks whether the "no_resep" header editor is
 * visible, and closes the screen again.
 */
#include "issues_fixture.h"

#include "rights/dispatchtable.h"
#include "rights/screenregistry.h"
#include "warehouse/warehousescreens.h"

#include <QLabel>

// The issue screens open from the warehouse menu's "Pengeluaran" entries and the hidden "Order Celup" with
// the entries' codes, through the warehouse area's registration.
class IssueDispatchTest : public IssuesTest {
public:
    static void SetUpTestSuite() { createIssuesDatabase("warehouse_issues_dispatch"); }

protected:
    DocumentScreen *openEntry(ScreenRegistry &registry, const char *name, const char *caption) {
        // qobject_cast yields null when the registry opens nothing or a widget that is not a
        // DocumentScreen; only non-null screens are appended to the fixture's screens.
        auto *screen = qobject_cast<DocumentScreen *>(registry.openEntry(QLatin1String(name), QLatin1String(caption)));
        if (screen)
            screens.append(screen);
        return screen;
    }
};

TEST_F(IssueDispatchTest, EveryIssueEntryOpensItsScreenWithItsCodes) {
    ScreenRegistry registry;
    registerWarehouseScreens(registry);
    struct Case {
        const char *entry, *caption, *screenClass, *title, *code;
        bool kindShown;
    };
    // Each title is the code followed by the upper-cased caption, e.g. "682" + "682. KE TENUN".
    // "Order Celup" is the exception: its title has no code prefix, and its code is 687.
    const QVector<Case> cases = {
        {"KePersiapan1", "681. Ke Persiapan", "TPengeluaranPCSFrm", "681681. KE PERSIAPAN", "681", true},
        {"KeTenun1", "682. Ke Tenun", "TValidasiKeluarBBFrm", "682682. KE TENUN", "682", false},
        {"Lainnya2", "686. Lainnya/ Koreksi", "TValidasiKeluarBBFrm", "686686. LAINNYA/ KOREKSI", "686", true},
        {"N687JasaKelos1", "687. Jasa Kelos", "TValidasiKeluarBBFrm", "687687. JASA KELOS", "687", false},
        {"N688KeMitra1", "688. Ke Mitra", "TValidasiKeluarKeMitraFrm", "688688. KE MITRA", "688", true},
        {"SuratJalanDoubling1", "689. Surat Jalan Doubling", "TValidasiKeluarBBFrm",
         "689689. SURAT JALAN DOUBLING", "689", false},
        {"OrderCelup1", "Order Celup", "TOrderCelupFrm", "ORDER CELUP", "687", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        DocumentScreen *screen = openEntry(registry, c.entry, c.caption);
        ASSERT_TRUE(screen);
        EXPECT_STREQ(screen->metaObject()->className(), c.screenClass);
        EXPECT_EQ(screen->windowTitle(), c.title);
        EXPECT_EQ(screen->transactionCode(), c.code);
        EXPECT_EQ(screen->stageCode(0), "30");
        EXPECT_EQ(screen->stageCode(1), "30");
        screen->show();
        QWidget *kind = screen->headerEditor("no_resep");
        // A missing editor counts as not shown, so cases expecting false pass whether the field is
        // absent or hidden.
        EXPECT_EQ(kind && !kind->isHidden(), c.kindShown) << "the field Jns Transaksi";
        screen->close();
    }
}
