#pragma once

#include "documents/documentscreen.h"

#include "stagedeclarations.h"

#include <QString>

// The toll-dyeing documents: 797 "SJ Maklon" sends dyeing or drying items to the toll place "40-10000",
// 798 "Terima Maklon" brings the processed goods back into a stock place of the dyeing or drying stage.
// Both keep their records in `bukti_mkl` / `bukti_detail_mkl` (header register numbers from `ibukti_mkl`)
// and are built alike: the header's process kind ("JENIS": "CELUP", "PENGERING", "CELUP + PENGERING")
// chooses the item list; each line takes an item, a colour, the pieces sent or received and an optional lot;
// the kilograms are the pieces at the item's ratio, computed on save (a typed figure is replaced). Neither
// screen captures or checks a stock balance: the source quantities stay 0.
class TollDyeingScreen : public DocumentScreen {
    Q_OBJECT
public:
    // The toll place: the destination of every 797 line and the source of every 798 line.
    static inline const QString TollPlace = QStringLiteral("40-10000");

    // Kilograms of a line: `kgSource` / `piecesSource` × `pieces` when the source counts pieces, otherwise
    // the pieces at the item's `ratio` (always, since these screens keep the source at 0).
    static double kilograms(double kgSource, double piecesSource, double pieces, double ratio);

protected:
    // `receipt`: 798 (else 797). `componentName` names the browse view of periods before 2017.
    TollDyeingScreen(DocumentSession &session, bool receipt, const QString &componentName,
                     QWidget *parent = nullptr);

private:
    void printDocument(bool a4, bool preview);
    QVariantMap listSignatories();

    bool mReceipt = false;
    // The colour name of each line, read from the colour table when the lines need it.
    Stage::LineMasterValues mColours{QStringLiteral("orvena_db3.warna_baru"), QStringLiteral("kd_warna"),
                                     QStringLiteral("warna"), QStringLiteral("kd_warna")};
};
