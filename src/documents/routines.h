#pragma once

#include <QDate>
#include <QString>

class Connection;

// The server routines a document screen calls, each as one statement on the session's connection. Every
// failure throws DbError.
namespace Routines {

// A new document number from the numbering function (`function` is "orvena_db3.fno_urut", or
// "orvena_db3.fno_urut2" for jet dyeing), for the transaction code, the separator "-" and the document date.
QString documentNumber(Connection &connection, const QString &function, const QString &transactionCode,
                       const QDate &date);

// The after-posting procedure of the production orders: proc_update_po(no_po).
void updateProductionOrder(Connection &connection, const QString &orderNumber);

} // namespace Routines

// Stock read from the stock position views.
namespace StockLedger {

struct Quantity {
    double kg = 0;
    double pcs = 0;
};

// Stock of one item at one sub-location up to the end of `date` (orvena_db3.gd_stok).
Quantity stockAt(Connection &connection, const QString &item, const QString &subLocation, const QDate &date);

// The join that deducts the open document's own lines from an availability list: the lines of `lineTable`
// of document :ibukti summed per item as QTY1 / QTY2, to be outer-joined on the item code under `alias`.
QString ownLinesSubquery(const QString &lineTable, const QString &alias);

} // namespace StockLedger
