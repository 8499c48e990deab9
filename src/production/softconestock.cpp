#include "softconestock.h"

// Each list is one named function of the database (routines/39_daftar_layar.sql), so that the screen and
// bench/ send the same read.
namespace SoftconeStock {

QString rawYarnListSql() {
    return QStringLiteral("select * from orvena_db3.flist_benang_grey(:psysdate::date, :pjns::varchar, "
                          ":pkel::varchar, :pfilter::varchar, :ibukti::integer)");
}

QString rawYarnCorrectionListSql() {
    return QStringLiteral("select * from orvena_db3.flist_koreksi_grey(:psysdate::date, :plokasi::varchar)");
}

QString resultsStockListSql() {
    return QStringLiteral("select * from orvena_db3.flist_stok_softcone(:psysdate::date, :plokasi::varchar)");
}

} // namespace SoftconeStock
