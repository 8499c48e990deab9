#pragma once

#include "warehouseissuescreen.h"

// The issue to partner firms (688): the partner, the sent weight from the gross weight less the tare, the delivery note.
class TValidasiKeluarKeMitraFrm : public WarehouseIssueScreen
{
    Q_OBJECT
public:
    explicit TValidasiKeluarKeMitraFrm(DocumentSession &session, QWidget *parent = nullptr);
};

DocumentScreen *openValidasiKeluarKeMitraFrm(const QString &menuItem, const QString &transactionCode, const QString &caption,
                   const QStringList &stageCodes);
