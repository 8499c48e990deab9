#pragma once

#include "warehouseissuescreen.h"

// The issue to preparation (681): stock of the day from flist_stok_681 (flookup_gw), the kinds "KELUAR PROSES"
// and "TAMBAHAN", one recipe per posted issue.
class TPengeluaranPCSFrm : public WarehouseIssueScreen
{
    Q_OBJECT
public:
    explicit TPengeluaranPCSFrm(DocumentSession &session, QWidget *parent = nullptr);
};

DocumentScreen *openPengeluaranPCSFrm(const QString &menuItem, const QString &transactionCode, const QString &caption,
                   const QStringList &stageCodes);
