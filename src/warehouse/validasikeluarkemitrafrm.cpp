/*
 * Builds the partner-issue screen as a WarehouseIssueScreen of kind Partner; its opening routine
 * goes through WarehouseDocument::openScreen, so the window caption begins with the transaction
 * code.
 */
#include "validasikeluarkemitrafrm.h"

#include "warehousedocument.h"

TValidasiKeluarKeMitraFrm::TValidasiKeluarKeMitraFrm(DocumentSession &session, QWidget *parent)
    : WarehouseIssueScreen(session, Kind::Partner, parent)
{
}

DocumentScreen *openValidasiKeluarKeMitraFrm(const QString &menuItem, const QString &transactionCode, const QString &caption,
                   const QStringList &stageCodes)
{
    return WarehouseDocument::openScreen([](DocumentSession &session) { return new TValidasiKeluarKeMitraFrm(session); }, menuItem,
                              transactionCode, caption, stageCodes);
}
