#pragma once

#include "jetdyeingscreen.h"

// 812 "Pengeluaran": dyed results sent out to a department ("Keluar Ke"), taken from the open result
// balance of an order and colour; more than the balance is refused.
// Opened with the codes "812", the menu caption and "22".
class TKeluarJetDyeingFrm : public JetDyeingScreen {
    Q_OBJECT
public:
    explicit TKeluarJetDyeingFrm(DocumentSession &session, QWidget *parent = nullptr);
};

// The opening routine of the menu entry "812. Pengeluaran" (Pengeluaran2).
DocumentScreen *openKeluarJetDyeingFrm(const QString &menuItem, const QString &transactionCode,
                                       const QString &caption, const QStringList &stageCodes);
