#include "screenareas.h"

#include "rights/screenregistry.h"

// An area joins by providing its header; until then its menu entries say that the screen is not available.
#if __has_include("rights/rightsscreens.h")
#include "rights/rightsscreens.h"
#define ZOROVERE_HAS_RIGHTS_SCREENS 1
#endif
#if __has_include("documents/documentsscreens.h")
#include "documents/documentsscreens.h"
#define ZOROVERE_HAS_DOCUMENTS_SCREENS 1
#endif
#if __has_include("production/productionscreens.h")
#include "production/productionscreens.h"
#define ZOROVERE_HAS_PRODUCTION_SCREENS 1
#endif
#if __has_include("warehouse/warehousescreens.h")
#include "warehouse/warehousescreens.h"
#define ZOROVERE_HAS_WAREHOUSE_SCREENS 1
#endif
#if __has_include("jetdyeing/jetdyeingscreens.h")
#include "jetdyeing/jetdyeingscreens.h"
#define ZOROVERE_HAS_JETDYEING_SCREENS 1
#endif
#if __has_include("reports/reportsscreens.h")
#include "reports/reportsscreens.h"
#define ZOROVERE_HAS_REPORTS_SCREENS 1
#endif
#if __has_include("period/periodscreens.h")
#include "period/periodscreens.h"
#define ZOROVERE_HAS_PERIOD_SCREENS 1
#endif
#if __has_include("master/masterscreens.h")
#include "master/masterscreens.h"
#define ZOROVERE_HAS_MASTER_SCREENS 1
#endif

void registerScreenAreas([[maybe_unused]] ScreenRegistry &registry) {
#ifdef ZOROVERE_HAS_RIGHTS_SCREENS
    registerRightsScreens(registry);
#endif
#ifdef ZOROVERE_HAS_DOCUMENTS_SCREENS
    registerDocumentsScreens(registry);
#endif
#ifdef ZOROVERE_HAS_PRODUCTION_SCREENS
    registerProductionScreens(registry);
#endif
#ifdef ZOROVERE_HAS_WAREHOUSE_SCREENS
    registerWarehouseScreens(registry);
#endif
#ifdef ZOROVERE_HAS_JETDYEING_SCREENS
    registerJetdyeingScreens(registry);
#endif
#ifdef ZOROVERE_HAS_REPORTS_SCREENS
    registerReportsScreens(registry);
#endif
#ifdef ZOROVERE_HAS_PERIOD_SCREENS
    registerPeriodScreens(registry);
#endif
#ifdef ZOROVERE_HAS_MASTER_SCREENS
    registerMasterScreens(registry);
#endif
}
