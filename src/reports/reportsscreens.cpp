#include "reportsscreens.h"

#include "departmentreportscreens.h"
#include "tinforealisasipofrm.h"
#include "tinfomutasigwfrm.h"
#include "tinfowipcelupfrm.h"
#include "tkartustokbbfrm.h"
#include "tlacakbatchfrm.h"

#include "rights/screenregistry.h"

namespace {

using PeriodOpener = PeriodInfoScreen *(*)(const QString &menuItem, const QString &caption, const QStringList &codes);

OpenRoutine routine(PeriodOpener open) {
    return [open](const ScreenRequest &request) -> QWidget * {
        return open(request.menuName, request.caption, request.codes);
    };
}

// The stock cards open from other screens: the request's menu name is the name the rights are looked up
// under (the caller's header), its codes the item, the stage, the opening pieces and kilograms, the end and
// the start date ("yyyy-MM-dd") and, for the colour card, the colour's name.
OpenRoutine cardRoutine(bool perColour) {
    return [perColour](const ScreenRequest &request) -> QWidget * {
        const QStringList &c = request.codes;
        TKartuStokBBFrm::Request card;
        card.rightsName = request.menuName;
        card.itemCode = c.value(0);
        card.stageCode = c.value(1);
        card.openingPcs = c.value(2).toDouble();
        card.openingKg = c.value(3).toDouble();
        card.end = QDate::fromString(c.value(4), Qt::ISODate);
        card.start = QDate::fromString(c.value(5), Qt::ISODate);
        card.colour = c.value(6);
        return perColour ? openKartuStokBBWarna(card) : openKartuStokBB(card);
    };
}

} // namespace

void registerReportsScreens(ScreenRegistry &registry) {
    registry.registerScreen(QStringLiteral("TInfoRealisasiPOFrm"), routine(&openInfoRealisasiPOFrm));
    registry.registerScreen(QStringLiteral("TInfoWIPCelupFrm"), routine(&openInfoWIPCelupFrm));
    registry.registerScreen(QStringLiteral("TInfoWIPPengeringanFrm"), routine(&openInfoWIPPengeringanFrm));
    registry.registerScreen(QStringLiteral("TInfoMutasiGWFrm"), routine(&openInfoMutasiGWFrm));
    registry.registerScreen(QStringLiteral("TInfoMutasiGW2Frm"), routine(&openInfoMutasiGW2Frm));
    registerDepartmentReportScreens(registry);
    registry.registerScreen(QStringLiteral("TKartuStokBBFrm"), cardRoutine(false));
    registry.registerScreen(QStringLiteral("TKartuStokBBWarnaFrm"), cardRoutine(true));
    registry.registerScreen(QStringLiteral("TLacakBatchFrm"), [](const ScreenRequest &request) -> QWidget * {
        return openLacakBatchFrm(request.menuName, request.caption, request.codes);
    });
}
