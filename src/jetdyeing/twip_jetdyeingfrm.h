#pragma once

#include "reports/periodinfoscreen.h"

class QRadioButton;

// "Info WIP Jet Dyeing": per construction, what the jet-dyeing line held and moved in a period (opening,
// received, reprocessed, sent out, incoming and outgoing corrections, closing), each in pieces and metres
// (as `finfo_wip_jetdyeing` reads them) and converted to kilograms by the kilogram rule.
// The row filter "Yang ada transaksinya saja" hides rows whose figures all truncate to 0. "&Print" previews
// report A (pieces and metres, Folio landscape) or B (kilograms, Folio portrait) as "Format Laporan" says.
class TWIP_JetDyeingFrm : public PeriodInfoScreen {
    Q_OBJECT
public:
    explicit TWIP_JetDyeingFrm(DocumentSession &session, QWidget *parent = nullptr);

    // The kilogram rule, in order (a later step overwrites an earlier one): a construction counted in metres
    // other than "230" weighs its metres × `ratio`; construction "230", whatever its unit, its metres ÷ 2.12
    // ÷ 20 × `ratio`; a construction counted in pieces its pieces ÷ 20 × `ratio`. Nothing (null) for a row
    // that meets none of them.
    static QVariant kilograms(const QString &construction, const QString &unit, double pieces, double metres,
                              double ratio);

    QRadioButton *perPieceAndMetre() const { return mPerPieceAndMetre; }
    QRadioButton *perKilogram() const { return mPerKilogram; }
    void BtnPrintClick();
    // The header shows the caption; the window caption is the same text in capitals.
    void setHeaderText(const QString &text) override;

private:
    QRadioButton *mPerPieceAndMetre = nullptr;
    QRadioButton *mPerKilogram = nullptr;
};

PeriodInfoScreen *openWIP_JetDyeingFrm(const QString &menuItem, const QString &caption,
                                       const QStringList &codes);
