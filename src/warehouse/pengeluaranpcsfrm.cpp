/*
 * Binds the preparation issue screen to WarehouseIssueScreen with Kind::Preparation. Its opening
 * routine calls WarehouseDocument::openScreen directly, without the codesKnown step that
 * openReceiptScreen adds for receipts.
 */
#include "pengeluaranpcsfrm.h"

#include "warehousedocument.h"

TPengeluaranPCSFrm::TPengeluaranPCSFrm(DocumentSession &session, QWidget *parent)
    : WarehouseIssueScreen(session, Kind::Preparation, parent)
{
}

DocumentScreen *openPengeluaranPCSFrm(const QString &menuItem, const QString &transactionCode, const QString &caption,
                   const QStringList &stageCodes)
{
    return WarehouseDocument::openScreen([](DocumentSession &session) { return new TPengeluaranPCSFrm(session); }, menuItem,
                              transactionCode, caption, stageCodes);
}
