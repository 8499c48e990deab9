#pragma once

#include "documents/documentscreen.h"

// 794 "Serah Terima Hasil Softcones": hands wound softcones from the softcone stock ("10-00000") over into
// the dyeing process place ("21-10000"), from which the dyeing results 792 draw. Each line takes one item
// of the softcone stock list (every softcone item with its balance on the document's day), the pieces
// handed over and the lot; the kilograms are the pieces at the item's standard content per piece. An item
// may be on a document only once. Opened with the codes "794", "10", "10" (the second is the giving stage).
class TPindahLokasiFrm : public DocumentScreen {
    Q_OBJECT
public:
    explicit TPindahLokasiFrm(DocumentSession &session, QWidget *parent = nullptr);

    // The kilograms that may be handed over beyond the captured source quantity (rounding of the source).
    static constexpr double Tolerance = 0.0001;

private:
    void printDocument(bool a4, bool preview);
};

// The opening routine of the menu entry "794. Serah Terima Hasil Softcones" (PindahLokasi32).
DocumentScreen *openPindahLokasiFrm(const QString &menuItem, const QString &transactionCode,
                                    const QString &caption, const QStringList &stageCodes);
