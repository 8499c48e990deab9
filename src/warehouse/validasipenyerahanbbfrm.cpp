/*
 * Configures a receipt screen that fetches its lines, shows pieces before kilograms and derives
 * kilograms from pieces; for code 884 it offers the transaction kinds and relaxes the line rules
 * on a KOREKSI header.
 */
#include "validasipenyerahanbbfrm.h"

#include "core/dataset.h"

// In order: fetch on, pieces first, colour column titled "Item", and whole-number formats for line
// pieces and for both browse quantities, browse kilograms included.
TValidasiPenyerahanBBFrm::TValidasiPenyerahanBBFrm(DocumentSession &session, QWidget *parent)
    : ReceiptScreen(session,
                    {QStringLiteral("ValidasiPenyerahanBBFrm"), Quantities::KilogramsFromPieces, true, true,
                     QStringLiteral("Item"), WarehouseDocument::Pieces, WarehouseDocument::Pieces,
                     WarehouseDocument::Pieces},
                    parent) {
    declareReceipt(receiptDeclaration());
}

QStringList TValidasiPenyerahanBBFrm::kinds() const {
    if (transactionCode() != QLatin1String("884"))
        return {};
    return {QStringLiteral("KOREKSI"), QStringLiteral("PROSES ULANG"), QStringLiteral("KELUAR PROSES"),
            QStringLiteral("LAINNYA")};
}

// Returned for every code, including those where kinds() is empty.
QString TValidasiPenyerahanBBFrm::defaultKind() const {
    return QStringLiteral("KELUAR PROSES");
}

// Reads the kind from the open header's NO_RESEP; with no open header the reduced rules never
// apply.
bool TValidasiPenyerahanBBFrm::onlyItemAndPlace() const {
    return transactionCode() == QLatin1String("884") && QMaster().isOpen() &&
           QMaster().field(QStringLiteral("no_resep")).asString() == QLatin1String("KOREKSI");
}

DocumentScreen *openValidasiPenyerahanBBFrm(const QString &menuItem, const QString &transactionCode,
                                            const QString &caption, const QStringList &stageCodes) {
    return openReceiptScreen([](DocumentSession &session) { return new TValidasiPenyerahanBBFrm(session); },
                             menuItem, transactionCode, caption, stageCodes);
}
