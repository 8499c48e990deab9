#pragma once

#include "documents/documentscreen.h"

#include "stagedeclarations.h"

// 793 "Hasil Pengeringan": what the drying machines produced in one shift, built like the dyeing results
// 792. A line is chosen in three steps: the machine (its yarn group decides the items offered), the dried
// item (kind 22), then colour and batch from the drying supply: what the hand-over 795 brought from the
// dyeing stock into "22-10000", less what 793 already dried into "22-00000" and less this document's own
// lines, per base number, colour and batch. Pieces times the item's ratio give the kilograms; the results
// go to "22-00000", from which the hand-over 796 passes them to the coloured-yarn warehouse. Opened with the
// codes "793", "22" (item kind), "22" (location of machines and results), "21" (not used by the lists).
class THasilPengeringFrm : public DocumentScreen {
    Q_OBJECT
public:
    explicit THasilPengeringFrm(DocumentSession &session, QWidget *parent = nullptr);

    const QString &currentYarnGroup() const { return mYarnGroup; }

private:
    void printDocument(bool a4, bool preview);

    QString mYarnGroup;
    // The colour name of each line, read from the colour table when the lines need it.
    Stage::LineMasterValues mColours{QStringLiteral("orvena_db3.warna_baru"), QStringLiteral("kd_warna"),
                                     QStringLiteral("warna"), QStringLiteral("kd_warna")};
};

// The opening routine of the menu entry "793. Hasil Pengeringan" (HasilPengeringan1).
DocumentScreen *openHasilPengeringFrm(const QString &menuItem, const QString &transactionCode,
                                      const QString &caption, const QStringList &stageCodes);
