#pragma once

#include "jetdyeingscreen.h"

// 813 "Koreksi Masuk": an incoming correction of an order's balance, of a chosen kind ("PROSES ULANG"
// marks reprocessing).
// Opened with the codes "813", the menu caption and "22".
class TKoreksiMasukJDFrm : public JetDyeingScreen {
    Q_OBJECT
public:
    explicit TKoreksiMasukJDFrm(DocumentSession &session, QWidget *parent = nullptr);
};

// The opening routine of the menu entry "813. Koreksi Masuk" (KoreksiMasuk1).
DocumentScreen *openKoreksiMasukJDFrm(const QString &menuItem, const QString &transactionCode,
                                      const QString &caption, const QStringList &stageCodes);
