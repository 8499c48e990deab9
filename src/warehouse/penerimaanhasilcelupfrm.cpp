/*
 * Configures the receipt screen for transaction 881 with KilogramsFromPieces, so kilograms follow
 * each pieces change and are filled at save when zero. One of the three formats is the kilograms
 * picture.
 */
#include "penerimaanhasilcelupfrm.h"

TPenerimaanHasilCelupFrm::TPenerimaanHasilCelupFrm(DocumentSession &session, QWidget *parent)
    : ReceiptScreen(session,
                    {QStringLiteral("PenerimaanHasilCelupFrm"), Quantities::KilogramsFromPieces, true, false, {},
                     WarehouseDocument::Pieces, WarehouseDocument::Kilograms, WarehouseDocument::Pieces},
                    parent) {
    declareReceipt(receiptDeclaration());
}

DocumentScreen *openPenerimaanHasilCelupFrm(const QString &menuItem, const QString &transactionCode,
                                            const QString &caption, const QStringList &stageCodes) {
    // The lambda builds the concrete screen; openReceiptScreen then offers its receipt kinds.
    return openReceiptScreen([](DocumentSession &session) { return new TPenerimaanHasilCelupFrm(session); },
                             menuItem, transactionCode, caption, stageCodes);
}
