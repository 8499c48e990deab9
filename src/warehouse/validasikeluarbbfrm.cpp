/*
 * Builds the warehouse issue screen as a WarehouseIssueScreen of kind Issue and opens it through
 * WarehouseDocument::openScreen, which puts the transaction code in front of the caption.
 */
#include "validasikeluarbbfrm.h"

#include "warehousedocument.h"

TValidasiKeluarBBFrm::TValidasiKeluarBBFrm(DocumentSession &session, QWidget *parent)
    : WarehouseIssueScreen(session, Kind::Issue, parent)
{
}

DocumentScreen *openValidasiKeluarBBFrm(const QString &menuItem, const QString &transactionCode, const QString &caption,
                   const QStringList &stageCodes)
{
    return WarehouseDocument::openScreen([](DocumentSession &session) { return new TValidasiKeluarBBFrm(session); }, menuItem,
                              transactionCode, caption, stageCodes);
}
