/*
 * Reads, writes and removes designer layouts in one database table, keyed by report key and stored
 * as JSON text, with every call going through the one shared connection. Reads let any DbError
 * through unchanged. Writes go through writeLayout, which turns the database's refusal for want of
 * rights into the fixed refusal message.
 */
#include "reportlayoutstore.h"

#include "core/connection.h"
#include "core/dberror.h"

namespace report {

namespace {

// A write the database refuses for want of rights: the design right (the layout guard's own refusal) or
// the table's privileges (a login outside the application's roles) give the same message for the user.
template <typename Write> void writeLayout(Write write) {
    // Only the rights refusal (state 42501) is rewritten. Any other DbError is rethrown as it
    // came, so other database errors keep their own state and message.
    try {
        write();
    } catch (const DbError &error) {
        if (error.sqlState() != QLatin1String("42501"))
            throw;
        // The new error keeps the purpose text of the refused call, so the message still says
        // which layout was being stored or removed.
        throw DbError(QStringLiteral("ZV061"), ReportLayoutStore::refusalMessage(), {}, {}, error.purpose());
    }
}

} // namespace

QString ReportLayoutStore::refusalMessage() {
    return QStringLiteral(
        "Maaf, anda tidak punya hak Design di layar ini, layout laporan tidak bisa disimpan !");
}

ReportLayoutStore::ReportLayoutStore(Connection &connection)
    : mConnection(connection) {}

std::optional<Report> ReportLayoutStore::load(const QString &key, QString *error) const {
    // The jsonb column is read back as text, so Report::fromJsonText parses the same form that
    // save() writes.
    const QueryResult result = mConnection.exec(
        QStringLiteral("select layout::text as layout from orvena_db3.report_layout where report_key = $1"),
        {key}, QStringLiteral("Membaca layout laporan %1").arg(key));
    if (result.rowCount() == 0)
        return std::nullopt;
    // A layout that fails to parse gives nothing, and its reason goes to `error` only when a
    // pointer was passed.
    return Report::fromJsonText(result.value(QStringLiteral("layout")).toString().toUtf8(), error);
}

Report ReportLayoutStore::layoutFor(const QString &key, const Report &original) const {
    // No error pointer is passed, so an unreadable stored layout falls back to `original` just as
    // a missing one does; database errors still throw.
    return load(key).value_or(original);
}

void ReportLayoutStore::save(const QString &key, const Report &layout) {
    // This is an upsert on report_key: saving again under the same key replaces only the layout
    // column.
    writeLayout([&] {
        // The database stamps the row with the session's user and its own time.
        mConnection.exec(QStringLiteral("insert into orvena_db3.report_layout (report_key, layout)"
                                        " values ($1, $2::jsonb)"
                                        " on conflict (report_key) do update set layout = excluded.layout"),
                         {key, QString::fromUtf8(layout.toJsonText())},
                         QStringLiteral("Menyimpan layout laporan %1").arg(key));
    });
}

void ReportLayoutStore::remove(const QString &key) {
    // Goes through writeLayout like save, so a refused delete gives the same refusal message.
    writeLayout([&] {
        mConnection.exec(QStringLiteral("delete from orvena_db3.report_layout where report_key = $1"), {key},
                         QStringLiteral("Menghapus layout laporan %1").arg(key));
    });
}

// Reads only the columns the database fills on each write; with no row for the key there is no
// stamp.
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
