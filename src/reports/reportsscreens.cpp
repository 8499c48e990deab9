#include "reportsscreens.h"

#include "tinforealisasipofrm.h"
#include "tinfomutasigwfrm.h"
#include "tinfowipcelupfrm.h"

#include "rights/screenregistry.h"

namespace {

using PeriodOpener = PeriodInfoScreen *(*)(const QString &menuItem, const QString &caption, const QStringList &codes);

OpenRoutine routine(PeriodOpener open) {
    return [open](const ScreenRequest &request) -> QWidget * {
        return open(request.menuName, request.caption, request.codes);
    };
}

} // namespace

void registerReportsScreens(ScreenRegistry &registry) {
    registry.registerScreen(QStringLiteral("TInfoRealisasiPOFrm"), routine(&openInfoRealisasiPOFrm));
    registry.registerScreen(QStringLiteral("TInfoWIPCelupFrm"), routine(&openInfoWIPCelupFrm));
    registry.registerScreen(QStringLiteral("TInfoWIPPengeringanFrm"), routine(&openInfoWIPPengeringanFrm));
    registry.registerScreen(QStringLiteral("TInfoMutasiGWFrm"), routine(&openInfoMutasiGWFrm));
    registry.registerScreen(QStringLiteral("TInfoMutasiGW2Frm"), routine(&openInfoMutasiGW2Frm));
}
