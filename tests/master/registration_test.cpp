#include "master/masterscreens.h"
#include "rights/dispatchtable.h"
#include "rights/screenregistry.h"

#include <gtest/gtest.h>

#include <QSet>

// Every menu entry and operation that opens a master-data screen finds its opening routine.
TEST(MasterRegistration, EveryMasterEntryOfTheDispatchHasARoutine) {
    ScreenRegistry registry;
    registerMasterScreens(registry);
    const QSet<QString> master = {"TOrganisasiItemFrm", "TOrganisasiLokasiFrm", "TRekananFrm",
                                  "TJenisTransaksiFrm", "TOrganisasiFrm",       "TDaftarWarnaFrm",
                                  "TJnsBarangFrm"};
    for (const QString &screen : master)
        EXPECT_TRUE(registry.isRegistered(screen)) << screen.toStdString();
    int entries = 0;
    for (const auto *table : {&dispatchTable(), &operationsWithoutMenu()}) {
        for (const DispatchEntry &entry : *table) {
            if (!master.contains(entry.screenClass))
                continue;
            ++entries;
            EXPECT_TRUE(registry.isRegistered(entry.screenClass)) << entry.name.toStdString();
        }
    }
    EXPECT_EQ(entries, 14); // 5 item kinds, 4 locations, partners, types, divisions, colours, item kinds
}
