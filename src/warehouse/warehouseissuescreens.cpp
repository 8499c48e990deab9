#include "warehouseissuescreens.h"

#include "pengeluaranpcsfrm.h"
#include "tordercelupfrm.h"
#include "validasikeluarbbfrm.h"
#include "validasikeluarkemitrafrm.h"

#include "rights/screenregistry.h"

namespace {

using IssueOpener = DocumentScreen *(*)(const QString &menuItem, const QString &transactionCode,
                                        const QString &caption, const QStringList &stageCodes);

// The dispatch entry's codes are the transaction code followed by the stage codes.
OpenRoutine issueRoutine(IssueOpener open)
{
    return [open](const ScreenRequest &request) -> QWidget * {
        return open(request.menuName, request.codes.value(0), request.caption, request.codes.mid(1));
    };
}

} // namespace

void registerWarehouseIssueScreens(ScreenRegistry &registry)
{
    registry.registerScreen(QStringLiteral("TValidasiKeluarBBFrm"), issueRoutine(&openValidasiKeluarBBFrm));
    registry.registerScreen(QStringLiteral("TPengeluaranPCSFrm"), issueRoutine(&openPengeluaranPCSFrm));
    registry.registerScreen(QStringLiteral("TValidasiKeluarKeMitraFrm"),
                            issueRoutine(&openValidasiKeluarKeMitraFrm));
    registry.registerScreen(QStringLiteral("TOrderCelupFrm"), issueRoutine(&openOrderCelupFrm));
}
