#pragma once

#include "warehouseissuescreen.h"

// The issues 682-687 and 689 of the warehouse (and 672-675, 680, opened without a menu entry).
class TValidasiKeluarBBFrm : public WarehouseIssueScreen
{
    Q_OBJECT
public:
    explicit TValidasiKeluarBBFrm(DocumentSession &session, QWidget *parent = nullptr);
};

DocumentScreen *openValidasiKeluarBBFrm(const QString &menuItem, const QString &transactionCode, const QString &caption,
                   const QStringList &stageCodes);
