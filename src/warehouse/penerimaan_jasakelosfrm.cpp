/*
 * Configures the shared receipt screen for transaction 886, with pieces derived from kilograms and
 * all three formats the pieces one. The constructor declares the receipt, and the opening routine
 * leaves creation and kind setup to openReceiptScreen.
 */
#include "penerimaan_jasakelosfrm.h"

TPenerimaan_JasaKelosFrm::TPenerimaan_JasaKelosFrm(DocumentSession &session, QWidget *parent)
    : ReceiptScreen(session,
                    {QStringLiteral("Penerimaan_JasaKelosFrm"), Quantities::PiecesFromKilograms, true, false, {},
                     WarehouseDocument::Pieces, WarehouseDocument::Pieces, WarehouseDocument::Pieces},
                    parent) {
    // Declaring happens in the body, once ReceiptScreen has stored the shape that
    // receiptDeclaration reads.
    declareReceipt(receiptDeclaration());
}

DocumentScreen *openPenerimaan_JasaKelosFrm(const QString &menuItem, const QString &transactionCode,
                                            const QString &caption, const QStringList &stageCodes) {
    return openReceiptScreen([](DocumentSession &session) { return new TPenerimaan_JasaKelosFrm(session); },
                             menuItem, transactionCode, caption, stageCodes);
}
