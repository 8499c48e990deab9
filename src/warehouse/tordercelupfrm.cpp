/*
 * Builds the dyeing-order screen as a WarehouseIssueScreen of kind Order and opens it through the
 * common openDocumentScreen, so the code is not prefixed to the caption.
 */
#include "tordercelupfrm.h"

TOrderCelupFrm::TOrderCelupFrm(DocumentSession &session, QWidget *parent)
    : WarehouseIssueScreen(session, Kind::Order, parent)
{
}

DocumentScreen *openOrderCelupFrm(const QString &menuItem, const QString &transactionCode, const QString &caption,
                   const QStringList &stageCodes)
{
    return openDocumentScreen([](DocumentSession &session) { return new TOrderCelupFrm(session); }, menuItem,
                              transactionCode, caption, stageCodes);
}
