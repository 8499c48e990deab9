#pragma once

#include "jetdyeingscreen.h"

// 814 "Koreksi Keluar": an outgoing correction of an order's open balance, of a chosen kind.
// Opened with the codes "814", the menu caption and "22".
class TKoreksiKeluarJDFrm : public JetDyeingScreen {
    Q_OBJECT
public:
    explicit TKoreksiKeluarJDFrm(DocumentSession &session, QWidget *parent = nullptr);
};

// The opening routine of the menu entry "814. Koreksi Keluar" (KoreksiKeluar1).
DocumentScreen *openKoreksiKeluarJDFrm(const QString &menuItem, const QString &transactionCode,
                                       const QString &caption, const QStringList &stageCodes);
