#pragma once

#include "lapscreen.h"

// "Laporan Produksi Dept Dyeing": page "Format 1" reads the production report (flap_produksi, the columns
// of lap_produksi) for the dates and shows it on the inner pages "Lap Produksi" (output per stage; a yarn
// with reprocessing only is not listed and not in the footer) and "BOP Softcone" (softcone output in bales
// and metres; the kilogram total over the whole report), prints "&Print" and "Print&2"; page "Format 2"
// lists vlap_prod_dyeing by process, day and item for dates of its own.
class TLapProduksiFrm : public LapScreen {
    Q_OBJECT
public:
    explicit TLapProduksiFrm(DocumentSession &session, QWidget *parent = nullptr);

protected:
    void viewChosen(int view) override;

private:
    // The inner pages of "Format 1" show one report: a refresh of one leaves the other behind, to be read for
    // the same period when it is shown (not before, so that a refresh reads the report once).
    void pageRefreshed(int view);
    void readBehindPage(int view);
    bool mBehind[2] = {false, false};
    bool mReadingBehind = false;
};

PeriodInfoScreen *openLapProduksiFrm(const QString &menuItem, const QString &caption, const QStringList &codes);
