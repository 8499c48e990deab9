#pragma once

#include "periodinfoscreen.h"

class QComboBox;

// "Info WIP Celup": the dyeing stage's supply ("Dalam Proses", per softcone item) and its results ("Hasil
// Proses") per construction, per colour or per colour and batch. Refresh is refused inside the input window
// and for a start after the end; the row filter (ticked at opening) hides the rows whose kilogram figures
// are all below 1 in magnitude; "&Kartu Stok" and a double click open the row's stock card.
class TInfoWIPCelupFrm : public PeriodInfoScreen {
    Q_OBJECT
public:
    explicit TInfoWIPCelupFrm(DocumentSession &session, QWidget *parent = nullptr);

    static constexpr int DalamProses = 0;
    static constexpr int HasilProses = 1;

    // The grouping list: "PER KONSTRUKSI", "PER WARNA", "PER BATCH".
    QComboBox *groupingBox() const { return mGrouping; }
    QString grouping() const;

protected:
    void viewChosen(int view) override;

private:
    QComboBox *mGrouping = nullptr;
};

// "Info WIP Pengeringan": the drying stage's supply ("Dalam Proses") and its results ("Hasil Proses") per
// item. No date check and no input-hours rule; the row filter starts unticked; the grid appearance is not
// kept and "Spasi (%)" and the row height do nothing here.
class TInfoWIPPengeringanFrm : public PeriodInfoScreen {
    Q_OBJECT
public:
    explicit TInfoWIPPengeringanFrm(DocumentSession &session, QWidget *parent = nullptr);

    static constexpr int DalamProses = 0;
    static constexpr int HasilProses = 1;
};

PeriodInfoScreen *openInfoWIPCelupFrm(const QString &menuItem, const QString &caption, const QStringList &codes);
PeriodInfoScreen *openInfoWIPPengeringanFrm(const QString &menuItem, const QString &caption,
                                            const QStringList &codes);
