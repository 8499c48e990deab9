#pragma once

#include "lapscreen.h"

// "Laporan Pengeluaran Gudang Warna": the coloured-yarn warehouse's issues per yarn and destination
// (preparation, weaving, partners, sewing and finishing) with their sum under "TOTAL"; OK is refused inside
// the input hours with the fixed "... Setelah Jam 11" message.
class TLapKeluarGWFrm : public LapScreen {
    Q_OBJECT
public:
    explicit TLapKeluarGWFrm(DocumentSession &session, QWidget *parent = nullptr);
};

PeriodInfoScreen *openLapKeluarGWFrm(const QString &menuItem, const QString &caption, const QStringList &codes);
