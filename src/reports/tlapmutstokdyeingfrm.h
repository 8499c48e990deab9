#pragma once

#include "lapscreen.h"

// "Laporan Mutasi Stok Dept Dyeing" (a hidden menu entry): opening, in, out and closing per construction of
// the softcone stock (page "Laporan Mutasi Stok SOFTCONE") and of the dyeing stage (page "Laporan Mutasi
// Stok CELUP"); each page reads its stage's report (flap_mut_stok_p1) for the dates of its own OK.
class TLapMutStokDyeingFrm : public LapScreen {
    Q_OBJECT
public:
    explicit TLapMutStokDyeingFrm(DocumentSession &session, QWidget *parent = nullptr);
};

PeriodInfoScreen *openLapMutStokDyeingFrm(const QString &menuItem, const QString &caption,
                                          const QStringList &codes);
