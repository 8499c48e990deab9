#pragma once

#include "receiptscreen.h"

// 881 "Hasil Produksi Celup": the warehouse receives the coloured yarn of a posted drying hand-over 796,
// fetched by its number ("&Ambil Data"). Pieces decide: a line's kilograms are its pieces at the line's
// ratio whenever the pieces change, and a line saved with 0 kg gets that weight.
class TPenerimaanHasilCelupFrm : public ReceiptScreen {
    Q_OBJECT
public:
    explicit TPenerimaanHasilCelupFrm(DocumentSession &session, QWidget *parent = nullptr);
};

// The opening routine of "881. Hasil Produksi Celup" (HasilProduksiCelup1).
DocumentScreen *openPenerimaanHasilCelupFrm(const QString &menuItem, const QString &transactionCode,
                                            const QString &caption, const QStringList &stageCodes);
