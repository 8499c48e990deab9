#pragma once

#include "tolldyeingscreen.h"

// 797 "SJ Maklon": the toll dispatch note. Items of the dyeing stage's toll place "21-20000" (or, for a
// "PENGERING" document, of the drying stage's "22-20000") go to "40-10000". Opened with the codes "797",
// "21", "21".
class TSJMaklonFrm : public TollDyeingScreen {
    Q_OBJECT
public:
    explicit TSJMaklonFrm(DocumentSession &session, QWidget *parent = nullptr);
};

// The opening routine of the menu entry "797. SJ Maklon" (N797SJMaklon1).
DocumentScreen *openSJMaklonFrm(const QString &menuItem, const QString &transactionCode,
                                const QString &caption, const QStringList &stageCodes);
