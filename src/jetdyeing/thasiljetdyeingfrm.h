#pragma once

#include "jetdyeingscreen.h"

// 811 "Hasil Jet Dyeing": dyed results per order and colour, taken from the order's open balance; a
// result above the balance is refused.
// Opened with the codes "811", the menu caption and "22".
class THasilJetDyeingFrm : public JetDyeingScreen {
    Q_OBJECT
public:
    explicit THasilJetDyeingFrm(DocumentSession &session, QWidget *parent = nullptr);
};

// The opening routine of the menu entry "811. Hasil Jet Dyeing" (HasilJetDyeing1).
DocumentScreen *openHasilJetDyeingFrm(const QString &menuItem, const QString &transactionCode,
                                      const QString &caption, const QStringList &stageCodes);
