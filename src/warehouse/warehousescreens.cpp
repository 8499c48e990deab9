/*
 * Registers four warehouse screens by name, each opening routine wrapped by documentRoutine, and
 * then hands the same registry to the issue-screen registration.
 */
#include "warehousescreens.h"

#include "penerimaan_jasakelosfrm.h"
#include "penerimaanhasilcelupfrm.h"
#include "penerimaankgfrm.h"
#include "validasipenyerahanbbfrm.h"
#include "warehouseissuescreens.h"

#include "rights/screenregistry.h"

void registerWarehouseScreens(ScreenRegistry &registry) {
    registry.registerScreen(QStringLiteral("TPenerimaanHasilCelupFrm"), documentRoutine(&openPenerimaanHasilCelupFrm));
    registry.registerScreen(QStringLiteral("TPenerimaanKGFrm"), documentRoutine(&openPenerimaanKGFrm));
    registry.registerScreen(QStringLiteral("TPenerimaan_JasaKelosFrm"), documentRoutine(&openPenerimaan_JasaKelosFrm));
    registry.registerScreen(QStringLiteral("TValidasiPenyerahanBBFrm"), documentRoutine(&openValidasiPenyerahanBBFrm));
    // The issue screens register through their own function, so this one call adds them alongside
    // the four screens above.
    registerWarehouseIssueScreens(registry);
}
