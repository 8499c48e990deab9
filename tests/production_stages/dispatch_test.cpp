/*
 * Checks that each production-stage entry registered by registerProductionScreens opens a
 * DocumentScreen with the expected class and title. Its transaction code must be the caption's
 * first three characters, and its stage codes must match the case's list in order. The fixture's
 * openEntry records each screen it opens in the shared screens list, so the loop's screens are
 * still held when the last correction entry is asked for.
 */
#include "stages_fixture.h"

#include "production/permintaankoreksifrm.h"
#include "production/pindahlokasi2frm.h"
#include "production/productionscreens.h"
#include "rights/dispatchtable.h"
#include "rights/screenregistry.h"

// The production screens open from the main window's dispatch entries with the entries' codes.
class DispatchTest : public StagesTest {
public:
    // Runs once for the suite, so every test here shares the database created under this name.
    static void SetUpTestSuite() { createDatabase("production_stages_dispatch"); }

protected:
    // Returns whatever the registry opened, which may be null. Only results that cast to
    // DocumentScreen are kept in screens; a null or other widget is passed back unrecorded.
    QWidget *openEntry(ScreenRegistry &registry, const char *name, const char *caption) {
        QWidget *opened = registry.openEntry(QLatin1String(name), QLatin1String(caption));
        if (auto *screen = qobject_cast<DocumentScreen *>(opened))
            screens.append(screen);
        return opened;
    }
};

TEST_F(DispatchTest, EveryStageEntryOpensItsScreenWithItsCodes) {
    ScreenRegistry registry;
    registerProductionScreens(registry);
    struct Case {
        const char *entry, *caption, *screenClass, *title;
        // Expected values of stageCode(0), stageCode(1) and so on; the lists differ in length, two
        // for 794 and three for 792 and 793.
        QStringList codes;
    };
    const QVector<Case> cases = {
        {"HasilMesin1", "791. Hasil Mesin", "THasilSoftConesFrm", "791. HASIL MESIN", {"10", "10"}},
        {"PindahLokasi32",
         "794. Serah Terima Hasil Softcones",
         "TPindahLokasiFrm",
         "794. SERAH TERIMA HASIL SOFTCONES",
         {"10", "10"}},
        {"HasilPencelupan1",
         "792. Hasil Pencelupan",
         "THasilCelupFrm",
         "792. HASIL PENCELUPAN",
         {"21", "21", "21"}},
        {"SerahTerimaHasilCelup1",
         "795. Serah Terima Hasil Celup",
         "TPindahLokasi2Frm",
         "795. SERAH TERIMA HASIL CELUP",
         {"21", "21"}},
        {"Koreksi2", "804. Koreksi", "TPermintaanKoreksiCelupFrm", "804. KOREKSI", {"21", "21"}},
        {"HasilPengeringan1",
         "793. Hasil Pengeringan",
         "THasilPengeringFrm",
         "793. HASIL PENGERINGAN",
         {"22", "22", "21"}},
        {"PindahLokasi3",
         "796. Serah Terima Hasil Pengeringan",
         "TPindahLokasi2Frm",
         "796. SERAH TERIMA HASIL PENGERINGAN",
         {"22", "22"}},
        {"Koreksi3", "807. Koreksi", "TPermintaanKoreksiCelupFrm", "807. KOREKSI", {"22", "22"}},
        {"KoreksiHSC",
         "799. Koreksi Hasil Proses",
         "TPermintaanKoreksiFrm",
         "799. KOREKSI HASIL PROSES",
         {"10", "10", "HASIL_PROSES"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        auto *screen = qobject_cast<DocumentScreen *>(openEntry(registry, c.entry, c.caption));
        ASSERT_TRUE(screen);
        EXPECT_STREQ(screen->metaObject()->className(), c.screenClass);
        EXPECT_EQ(screen->windowTitle(), c.title);
        // "791. Hasil Mesin" gives "791".
        EXPECT_EQ(screen->transactionCode(), QString::fromLatin1(c.caption).left(3));
        for (int i = 0; i < c.codes.size(); ++i)
            EXPECT_EQ(screen->stageCode(i), c.codes.at(i));
    }

    // While a correction screen is open, the other correction entry opens nothing.
    EXPECT_EQ(openEntry(registry, "Koreksi1", "799. Koreksi Dalam Proses"), nullptr);
}
