#pragma once

#include "documents/documentscreen.h"

#include "stagedeclarations.h"

#include <QDate>

// 795 "Serah Terima Hasil Celup" (dyeing stock to the drying process place) and 796 "Serah Terima Hasil
// Pengeringan" (drying stock to the coloured-yarn warehouse): hand-overs of coloured yarn per colour and
// batch. Each line takes one row of the giving stage's stock (item, place, colour, batch) with its
// kilograms and pieces, the pieces handed over and an optional lot; the kilograms handed over are the
// pieces at the row's own kilograms per piece. Every line goes to "22-10000". Header and line register
// numbers are given by the database when the rows are stored. A posted 796 is fetched by the warehouse
// receipt 881, which reads the lines' name, ratio, unit, batch, colour and handed-over quantities.
// Opened with the codes "795", "21", "21" or "796", "22", "22" (item kind, location of the giving stage).
class TPindahLokasi2Frm : public DocumentScreen {
    Q_OBJECT
public:
    explicit TPindahLokasi2Frm(DocumentSession &session, QWidget *parent = nullptr);

    // The stock list is filled only for documents dated from this day on.
    static QDate stockListSince() { return QDate(2017, 1, 1); }
    // The browse list reads the newer view for periods starting from this day on.
    static QDate newerViewSince() { return QDate(2017, 1, 1); }
    // The dyeing stock list (795) ignores movements before this day.
    static QDate dyeingStockSince() { return QDate(2018, 1, 1); }

    // Kilograms handed over for `pieces` of a stock row of `rowKg` / `rowPieces`: at the row's own
    // kilograms per piece, or at the item's `ratio` when the row has no pieces.
    static double handedOverKilograms(double rowKg, double rowPieces, double pieces, double ratio);

private:
    void printDocument(bool a4, bool preview);
    // The signatories of the printed list.
    QVariantMap listSignatories();

    // The colour name of each line, read from the colour table when the lines need it.
    Stage::LineMasterValues mColours{QStringLiteral("orvena_db3.warna_baru"), QStringLiteral("kd_warna"),
                                     QStringLiteral("warna"), QStringLiteral("kd_warna")};
};

// The opening routine of the menu entries "795. Serah Terima Hasil Celup" (SerahTerimaHasilCelup1) and "796.
// Serah Terima Hasil Pengeringan" (PindahLokasi3).
DocumentScreen *openPindahLokasi2Frm(const QString &menuItem, const QString &transactionCode,
                                     const QString &caption, const QStringList &stageCodes);
