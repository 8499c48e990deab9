#pragma once

#include "documents/documentscreen.h"
#include "production/stagedeclarations.h"

class QLineEdit;

// 791 "Hasil Mesin": what the soft-cone winding machines produced in one shift. Each line names the machine,
// the softcone item (kind 10) chosen from the raw-yarn balance of the machine's yarn group, the lot, the
// crates and gross weight on the scale and the pieces wound; the net kilograms are the gross less the crates
// at the header's crate weight and the springs at the item's spring weight. The results go into the
// softcone stock ("10-00000" by default, chosen on the band above the grid), from which the hand-over 794
// draws. Opened with the codes "791", "10" (item kind and stock-card location), "10" (location of the
// machines and places).
class THasilSoftConesFrm : public DocumentScreen {
    Q_OBJECT
public:
    explicit THasilSoftConesFrm(DocumentSession &session, QWidget *parent = nullptr);

    // The yarn group of the last machine chosen: the item list offers only its items.
    const QString &currentYarnGroup() const { return mYarnGroup; }
    // The operator carried to the next new line (the last line saved), empty before the first.
    const QString &lastOperator() const { return mLastOperator; }
    // The sub-location editor on the band above the line grid.
    QLineEdit *subLocationEditor() const { return mSubLocation; }

    // Net kilograms of a line: gross, less the crates at `crateWeight` each, less the pieces' springs at
    // `springWeight` each; 0 when no pieces were wound.
    static double netWeight(double gross, double crates, double crateWeight, double pieces,
                            double springWeight);

private:
    void addSubLocationBand();
    void printDocument(bool a4, bool preview);

    QString mYarnGroup;
    QString mLastOperator;
    // The machine's speed ("Rpm", its spesifikasi column) and the item's yarn content per piece (RASIO2, the
    // standard) of each line, read from the masters when the lines need them.
    Stage::LineMasterValues mMachineSpecs{QStringLiteral("orvena_db3.sub_lokasi"),
                                          QStringLiteral("kd_sub_lokasi"), QStringLiteral("spesifikasi"),
                                          QStringLiteral("no_mesin")};
    Stage::LineMasterValues mYarnContents{QStringLiteral("orvena_db3.item"), QStringLiteral("kd_item"),
                                          QStringLiteral("rasio2"), QStringLiteral("kd_item")};
    QLineEdit *mSubLocation = nullptr;
};

// The opening routine of the menu entry "791. Hasil Mesin" (HasilMesin1).
DocumentScreen *openHasilSoftConesFrm(const QString &menuItem, const QString &transactionCode,
                                      const QString &caption, const QStringList &stageCodes);
