#pragma once

#include <QDate>
#include <QString>

class Connection;

// The server routines a document screen calls, each as one statement on the session's connection. Every
// failure throws DbError.
namespace Routines {

// Numbers the unposted warehouse receipt `ibukti` on the server, in the caller's transaction, and returns
// its number (the one it has when it has one already): orvena_db3.fnomor_terima.
QString numberUnpostedReceipt(Connection &connection, qlonglong ibukti);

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
