#include "warehousescreens.h"

#include "penerimaan_jasakelosfrm.h"
#include "penerimaanhasilcelupfrm.h"
#include "penerimaankgfrm.h"
#include "validasipenyerahanbbfrm.h"
#include "warehouseissuescreens.h"

#include "rights/screenregistry.h"

namespace {

using DocumentOpener = DocumentScreen *(*)(const QString &menuItem, const QString &transactionCode,
                                           const QString &caption, const QStringList &stageCodes);

// The dispatch entry's codes are the transaction code followed by the item and location stage codes.
OpenRoutine routine(DocumentOpener open) {
    return [open](const ScreenRequest &request) -> QWidget * {
        return open(request.menuName, request.codes.value(0), request.caption, request.codes.mid(1));
    };
}

} // namespace

void registerWarehouseScreens(ScreenRegistry &registry) {
    registry.registerScreen(QStringLiteral("TPenerimaanHasilCelupFrm"), routine(&openPenerimaanHasilCelupFrm));
    registry.registerScreen(QStringLiteral("TPenerimaanKGFrm"), routine(&openPenerimaanKGFrm));
    registry.registerScreen(QStringLiteral("TPenerimaan_JasaKelosFrm"), routine(&openPenerimaan_JasaKelosFrm));
    registry.registerScreen(QStringLiteral("TValidasiPenyerahanBBFrm"), routine(&openValidasiPenyerahanBBFrm));
    registerWarehouseIssueScreens(registry);
}
