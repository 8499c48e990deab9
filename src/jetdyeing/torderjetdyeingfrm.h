#pragma once

#include "jetdyeingscreen.h"

// 810 "Terima Order": cloth sent in by a department ("Pengirim Order"), per construction and order number;
// each line adds to the order's balance.
// Opened with the codes "810", the menu caption and "22".
class TOrderJetDyeingFrm : public JetDyeingScreen {
    Q_OBJECT
public:
    explicit TOrderJetDyeingFrm(DocumentSession &session, QWidget *parent = nullptr);
};

// The opening routine of the menu entry "810. Terima Order" (erimaKain1).
DocumentScreen *openOrderJetDyeingFrm(const QString &menuItem, const QString &transactionCode,
                                      const QString &caption, const QStringList &stageCodes);
