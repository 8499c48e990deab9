/*
 * Binds four screen names to the routines that open them, each wrapped by documentRoutine, so the
 * registry can reach every issue screen of the coloured-yarn warehouse by name.
 */
#include "warehouseissuescreens.h"

#include "pengeluaranpcsfrm.h"
#include "tordercelupfrm.h"
#include "validasikeluarbbfrm.h"
#include "validasikeluarkemitrafrm.h"

#include "rights/screenregistry.h"

void registerWarehouseIssueScreens(ScreenRegistry &registry)
{
    registry.registerScreen(QStringLiteral("TValidasiKeluarBBFrm"), documentRoutine(&openValidasiKeluarBBFrm));
    registry.registerScreen(QStringLiteral("TPengeluaranPCSFrm"), documentRoutine(&openPengeluaranPCSFrm));
    registry.registerScreen(QStringLiteral("TValidasiKeluarKeMitraFrm"),
                            documentRoutine(&openValidasiKeluarKeMitraFrm));
    registry.registerScreen(QStringLiteral("TOrderCelupFrm"), documentRoutine(&openOrderCelupFrm));
}
