#include "reportlayoutstore.h"

#include "core/connection.h"

namespace report {

ReportLayoutStore::ReportLayoutStore(Connection &connection)
    : mConnection(connection) {}

std::optional<Report> ReportLayoutStore::load(const QString &key, QString *error) const {
    const QueryResult result = mConnection.exec(
        QStringLiteral("select layout::text as layout from orvena_db3.report_layout where report_key = $1"),
        {key}, QStringLiteral("Membaca layout laporan %1").arg(key));
    if (result.rowCount() == 0)
        return std::nullopt;
    return Report::fromJsonText(result.value(QStringLiteral("layout")).toString().toUtf8(), error);
}

Report ReportLayoutStore::layoutFor(const QString &key, const Report &original) const {
    return load(key).value_or(original);
}

void ReportLayoutStore::save(const QString &key, const Report &layout) {
    mConnection.exec(
        QStringLiteral("insert into orvena_db3.report_layout (report_key, layout, opr_update, tgl_update)"
                       " values ($1, $2::jsonb, current_user, localtimestamp(0))"
                       " on conflict (report_key) do update set layout = excluded.layout,"
                       " opr_update = excluded.opr_update, tgl_update = excluded.tgl_update"),
        {key, QString::fromUtf8(layout.toJsonText())},
        QStringLiteral("Menyimpan layout laporan %1").arg(key));
}

void ReportLayoutStore::remove(const QString &key) {
    mConnection.exec(QStringLiteral("delete from orvena_db3.report_layout where report_key = $1"), {key},
                     QStringLiteral("Menghapus layout laporan %1").arg(key));
}

std::optional<ReportLayoutStore::Stamp> ReportLayoutStore::stamp(const QString &key) const {
    const QueryResult result = mConnection.exec(
        QStringLiteral("select opr_update, tgl_update from orvena_db3.report_layout where report_key = $1"),
        {key}, QStringLiteral("Membaca layout laporan %1").arg(key));
    if (result.rowCount() == 0)
        return std::nullopt;
    return Stamp{result.value(QStringLiteral("opr_update")).toString(),
                 result.value(QStringLiteral("tgl_update")).toDateTime()};
}

} // namespace report
