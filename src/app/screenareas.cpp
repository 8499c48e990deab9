#include "screenareas.h"

#include "jetdyeing/jetdyeingscreens.h"
#include "master/masterscreens.h"
#include "period/periodscreens.h"
#include "production/productionscreens.h"
#include "reports/reportsscreens.h"
#include "rights/screenregistry.h"
#include "warehouse/warehousescreens.h"

// Every screen area registers its screens; a menu entry whose screen no area registers says that the screen
// is not available.
void registerScreenAreas(ScreenRegistry &registry) {
    registerProductionScreens(registry);
    registerWarehouseScreens(registry);
    registerJetdyeingScreens(registry);
    registerReportsScreens(registry);
    registerPeriodScreens(registry);
    registerMasterScreens(registry);
}
