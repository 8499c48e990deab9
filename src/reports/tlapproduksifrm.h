#pragma once

#include "lapscreen.h"

// "Laporan Produksi Dept Dyeing": page "Format 1" reads the production report (flap_produksi, the columns
// of lap_produksi) for the dates and shows it on the inner pages "Lap Produksi" (output per stage; a yarn
// with reprocessing only is not listed and not in the footer) and "BOP Softcone" (softcone output in bales
// and metres; the kilogram total over the whole report), prints "&Print" and "&Print2"; page "Format 2"
// lists vlap_prod_dyeing by process, day and item for dates of its own.
class TLapProduksiFrm : public LapScreen {
    Q_OBJECT
public:
    explicit TLapProduksiFrm(DocumentSession &session, QWidget *parent = nullptr);

protected:
    void viewChosen(int view) override;

private:
    // Reads the other inner page of "Format 1" again, for the same period, after one was refreshed (one
    // report, two pages).
    void readSiblingPage(int view);
    bool mReadingSibling = false;
};

PeriodInfoScreen *openLapProduksiFrm(const QString &menuItem, const QString &caption, const QStringList &codes);
