#pragma once

#include "lapscreen.h"

// "Laporan Mutasi Stok Gudang Warna" (a hidden menu entry): opening, in, out and closing per construction of
// the coloured-yarn warehouse (page "Laporan Mutasi Stok Gudang Warna") and of the dyeing stage (page
// "Laporan Mutasi Stok"), each read from its stage's report (flap_mut_stok_p1).
class TLapMutStokGWFrm : public LapScreen {
    Q_OBJECT
public:
    explicit TLapMutStokGWFrm(DocumentSession &session, QWidget *parent = nullptr);
};

PeriodInfoScreen *openLapMutStokGWFrm(const QString &menuItem, const QString &caption, const QStringList &codes);
