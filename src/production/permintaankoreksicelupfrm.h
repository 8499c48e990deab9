#pragma once

#include "documents/documentscreen.h"

#include "stagedeclarations.h"

#include <QDate>

// 804 (dyeing) and 807 (drying) corrections of the coloured stock per colour and batch. The header's kind
// ("Jenis Transaksi", NO_RESEP) is one of the kinds with blanks, whose quantities carry their own sign: a
// minus takes away. Each line takes one stock row with its balance ("AWAL"), the signed correction
// ("IN (OUT)") and the balance after it ("AKHIR"); the kind decides the place the line is booked to
// ("KOREKSI1" the dyeing process place, "KOREKSI3" the drying process place, any other the row's own
// place). Line register numbers are given by the database. Opened with "804", "21", "21" or "807", "22",
// "22" (item kind and location).
class TPermintaanKoreksiCelupFrm : public DocumentScreen {
    Q_OBJECT
public:
    explicit TPermintaanKoreksiCelupFrm(DocumentSession &session, QWidget *parent = nullptr);

    static QStringList kinds();
    // The place a line of `kind` is booked to, for a stock row at `rowPlace`.
    static QString placeFor(const QString &kind, const QString &rowPlace);
    // The stock list and the browse list read the newer views for dates from this day on.
    static QDate newerViewsSince() { return QDate(2017, 1, 1); }

private:
    void printDocument();

    // The colour name of each line, read from the colour table when the lines need it.
    Stage::LineMasterValues mColours{QStringLiteral("orvena_db3.warna_baru"), QStringLiteral("kd_warna"),
                                     QStringLiteral("warna"), QStringLiteral("kd_warna")};
};

// The opening routine of the menu entries "804. Koreksi" (Koreksi2) and "807. Koreksi" (Koreksi3).
DocumentScreen *openPermintaanKoreksiCelupFrm(const QString &menuItem, const QString &transactionCode,
                                              const QString &caption, const QStringList &stageCodes);
