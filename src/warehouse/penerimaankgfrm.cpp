/*
 * Configures the receipt screen for typed receipts 882 to 884, with pieces derived from kilograms,
 * and overrides two hooks. kinds chooses the offered receipt kinds by transaction code. codesKnown
 * adds the 884 header caption after the base class has set the kind choices.
 */
#include "penerimaankgfrm.h"

#include <QLabel>

TPenerimaanKGFrm::TPenerimaanKGFrm(DocumentSession &session, QWidget *parent)
    : ReceiptScreen(session,
                    {QStringLiteral("PenerimaanKGFrm"), Quantities::PiecesFromKilograms, false, false, {},
                     WarehouseDocument::Kilograms, WarehouseDocument::Pieces, WarehouseDocument::Pieces},
                    parent) {
    declareReceipt(receiptDeclaration());
}

QStringList TPenerimaanKGFrm::kinds() const {
    // 883 offers two kinds, 884 one, and any other code none, which hides the kind field and
    // leaves no_resep null in new headers.
    if (transactionCode() == QLatin1String("883"))
        return {QStringLiteral("DARI PERSIAPAN"), QStringLiteral("DARI TENUN")};
    if (transactionCode() == QLatin1String("884"))
        return {QStringLiteral("DARI MITRA")};
    return {};
}

void TPenerimaanKGFrm::codesKnown() {
    // The base runs first so the kind choices and field visibility are in place before the caption
    // changes.
    ReceiptScreen::codesKnown();
    if (transactionCode() == QLatin1String("884"))
        headerPanel()->setText(QStringLiteral("884. RETUR DARI MITRA"));
}

DocumentScreen *openPenerimaanKGFrm(const QString &menuItem, const QString &transactionCode,
                                    const QString &caption, const QStringList &stageCodes) {
    return openReceiptScreen([](DocumentSession &session) { return new TPenerimaanKGFrm(session); }, menuItem,
                             transactionCode, caption, stageCodes);
}
