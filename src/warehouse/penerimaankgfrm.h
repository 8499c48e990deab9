#pragma once

#include "receiptscreen.h"

// 882 "Gudang Benang Grey", 883 "Retur Dari Produksi" and 884 "Retur Dari Mitra": receipts typed line by
// line. Kilograms decide: a line's pieces are its kilograms at the item's ratio ("CEK RASIO MASTER !" and
// the line kept as typed when the item has none). The receipt kind "Jns Transaksi" is offered for 883
// ("DARI PERSIAPAN", "DARI TENUN") and 884 ("DARI MITRA"); opened for 884 the header band reads "884. RETUR
// DARI MITRA".
class TPenerimaanKGFrm : public ReceiptScreen {
    Q_OBJECT
public:
    explicit TPenerimaanKGFrm(DocumentSession &session, QWidget *parent = nullptr);

    QStringList kinds() const override;
    void codesKnown() override;
};

// The opening routine of "882. Gudang Benang Grey" (HasilKelos1), "883. Retur Dari Produksi"
// (ReturDariZiridaru1) and "884. Retur Dari Mitra" (ReturDariMitra1).
DocumentScreen *openPenerimaanKGFrm(const QString &menuItem, const QString &transactionCode,
                                    const QString &caption, const QStringList &stageCodes);
