/*
 * Thin wrappers that each run one server statement on the given connection, plus one helper that
 * only builds SQL text for a caller to embed: receipt numbering, the production-order procedure, a
 * stock sum and an own-lines subquery.
 */
#include "routines.h"

#include "core/connection.h"
#include "core/formats.h"

namespace Routines {

QString numberUnpostedReceipt(Connection &connection, qlonglong ibukti)
{
    // The scalar comes back as a QVariant and is turned into text, so a null result gives an empty
    // string.
    return connection
        .scalar(QStringLiteral("select orvena_db3.fnomor_terima($1) as no_nota"), {ibukti},
                QStringLiteral("document number"))
        .toString();
}

void updateProductionOrder(Connection &connection, const QString &orderNumber)
{
    connection.call(QStringLiteral("orvena_db3.proc_update_po"), {orderNumber});
}

} // namespace Routines

namespace StockLedger {

Quantity stockAt(Connection &connection, const QString &item, const QString &subLocation, const QDate &date)
{
    // Sums qty_in − qty_out as kg and qty_in2 − qty_out2 as pcs over rows dated up to
    // endOfDay(date). The coalesce gives 0 and 0 when nothing matches.
    const QueryResult result = connection.exec(
        QStringLiteral("select coalesce(sum(qty_in-qty_out),0) as kg, coalesce(sum(qty_in2-qty_out2),0) as pcs "
                       "from orvena_db3.gd_stok where kd_item=$1 and kd_sub_lokasi=$2 and tgl<=$3"),
        {item, subLocation, endOfDay(date)}, QStringLiteral("stock of an item"));
    return {result.value(QStringLiteral("kg")).toDouble(), result.value(QStringLiteral("pcs")).toDouble()};
}

QString ownLinesSubquery(const QString &lineTable, const QString &alias)
{
    // :ibukti stays a named placeholder, so the caller's query must bind it.
    return QStringLiteral("(select kd_item, coalesce(sum(qty1),0) as qty1, coalesce(sum(qty2),0) as qty2 "
                          "from %1 where ibukti = :ibukti group by ibukti, kd_item) %2")
        .arg(lineTable, alias);
}

} // namespace StockLedger
