#include "validasikeluarbbfrm.h"

TValidasiKeluarBBFrm::TValidasiKeluarBBFrm(DocumentSession &session, QWidget *parent)
    : WarehouseIssueScreen(session, Kind::Issue, parent)
{
}

DocumentScreen *openValidasiKeluarBBFrm(const QString &menuItem, const QString &transactionCode, const QString &caption,
                   const QStringList &stageCodes)
{
    return openDocumentScreen([](DocumentSession &session) { return new TValidasiKeluarBBFrm(session); }, menuItem,
                              transactionCode, caption, stageCodes);
}
