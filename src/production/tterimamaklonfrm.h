#pragma once

#include "tolldyeingscreen.h"

// 798 "Terima Maklon": the toll receipt. The processed goods come from "40-10000" into a stock place of the
// dyeing or drying stage chosen from the destination list (default "22-00000"); the items are those of the
// drying stage (or, for a "CELUP" document, of the dyeing stage). Opened with the codes "798", "40", "40".
class TTerimaMaklonFrm : public TollDyeingScreen {
    Q_OBJECT
public:
    explicit TTerimaMaklonFrm(DocumentSession &session, QWidget *parent = nullptr);
};

// The opening routine of the menu entry "798. Terima Hasil Maklon" (N798TerimaHasilMaklon1).
DocumentScreen *openTerimaMaklonFrm(const QString &menuItem, const QString &transactionCode,
                                    const QString &caption, const QStringList &stageCodes);
