#pragma once

#include "receiptscreen.h"

// 886 "Penerimaan Jasa Kelos": the warehouse receives the yarn wound by the cone-winding department, fetched
// from a posted cone-winding document 861 for "GUDANG WARNA" by its number ("&Ambil Data"). Kilograms
// decide, as on the typed receipts.
class TPenerimaan_JasaKelosFrm : public ReceiptScreen {
    Q_OBJECT
public:
    explicit TPenerimaan_JasaKelosFrm(DocumentSession &session, QWidget *parent = nullptr);
};

// The opening routine of "886. Penerimaan Jasa Kelos" (PenerimaanJasaKelos).
DocumentScreen *openPenerimaan_JasaKelosFrm(const QString &menuItem, const QString &transactionCode,
                                            const QString &caption, const QStringList &stageCodes);
