#pragma once

#include "periodinfoscreen.h"

// "Info WIP SoftCones": the softcone stage's grey yarn in process ("Dalam Proses", bales) and its wound
// results stock ("Hasil Proses", pieces) for a period, per item. No date check, no input-hours rule; the
// row filter (ticked at opening) hides the rows whose figures are all exactly 0. "&Kartu Stok" has no action.
class TInfoRealisasiPOFrm : public PeriodInfoScreen {
    Q_OBJECT
public:
    explicit TInfoRealisasiPOFrm(DocumentSession &session, QWidget *parent = nullptr);

    static constexpr int DalamProses = 0;
    static constexpr int HasilProses = 1;
};

// The opening routine of the menu entry.
PeriodInfoScreen *openInfoRealisasiPOFrm(const QString &menuItem, const QString &caption,
                                         const QStringList &codes);
