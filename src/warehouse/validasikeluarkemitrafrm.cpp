#include "validasikeluarkemitrafrm.h"

TValidasiKeluarKeMitraFrm::TValidasiKeluarKeMitraFrm(DocumentSession &session, QWidget *parent)
    : WarehouseIssueScreen(session, Kind::Partner, parent)
{
}

DocumentScreen *openValidasiKeluarKeMitraFrm(const QString &menuItem, const QString &transactionCode, const QString &caption,
                   const QStringList &stageCodes)
{
    return openDocumentScreen([](DocumentSession &session) { return new TValidasiKeluarKeMitraFrm(session); }, menuItem,
                              transactionCode, caption, stageCodes);
}
