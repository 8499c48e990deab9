#pragma once

#include "warehouseissuescreen.h"

// The dyeing orders (687 from "Order Celup"): orders of coloured yarn that may exceed the stock they were picked from.
class TOrderCelupFrm : public WarehouseIssueScreen
{
    Q_OBJECT
public:
    explicit TOrderCelupFrm(DocumentSession &session, QWidget *parent = nullptr);
};

DocumentScreen *openOrderCelupFrm(const QString &menuItem, const QString &transactionCode, const QString &caption,
                   const QStringList &stageCodes);
