#pragma once

#include "receiptscreen.h"

// 884 "Lainnya/ Koreksi" and 885 "Terima Hasil Doubling" (and 872, 873, 876, which no menu entry opens):
// the warehouse confirms yarn delivered on a document another department wrote, fetching the lines of any
// production document by its number ("&Ambil Data"; the same number may be fetched into several receipts)
// and adjusting them. Pieces come before kilograms in the grid, both editable; kilograms follow the pieces
// at the ratio. For 884 the kinds "KOREKSI", "PROSES ULANG", "KELUAR PROSES" (the default) and "LAINNYA";
// a "KOREKSI" line needs only its item and place.
class TValidasiPenyerahanBBFrm : public ReceiptScreen {
    Q_OBJECT
public:
    explicit TValidasiPenyerahanBBFrm(DocumentSession &session, QWidget *parent = nullptr);

    QStringList kinds() const override;
    QString defaultKind() const override;

protected:
    bool onlyItemAndPlace() const override;
};

// The opening routine of "884. Lainnya/ Koreksi" (Lainnya1), "885. Terima Hasil Doubling"
// (erimaHasilDoubling1) and the operations 872, 873 and 876.
DocumentScreen *openValidasiPenyerahanBBFrm(const QString &menuItem, const QString &transactionCode,
                                            const QString &caption, const QStringList &stageCodes);
