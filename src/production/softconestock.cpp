#include "softconestock.h"

#include <QStringList>

namespace SoftconeStock {

namespace {

// One named term of a balance: a sum of `expression` over the stock-card balances that meet `condition`,
// rounded to four decimals, 0 when there are none.
QString term(const QString &name, const QString &expression, const QString &condition) {
    return QStringLiteral("round(coalesce(sum(%1) filter (where %2), 0), 4) as %3")
        .arg(expression, condition, name);
}

QString correction(const QString &kinds, const QString &extra = {}) {
    return QStringLiteral("k.kd_transaksi = '799' and k.jns_koreksi in (%1)%2").arg(kinds, extra);
}

// The raw-yarn balance per item of kind :pjns with a conversion row, as KG (rounded) and DIFF (unrounded
// kilograms, for pieces and bales).
QString rawYarnBalance(const QString &kind) {
    const QStringList terms = {
        // returns from the coloured-yarn warehouse (the older kind counts the other way round) ...
        term(QStringLiteral("awmasuk3"), QStringLiteral("k.qty_out - k.qty_in"),
             correction(QStringLiteral("'RETUR GD WARNA'"))),
        term(QStringLiteral("awmasuk3in"), QStringLiteral("k.qty_in"),
             correction(QStringLiteral("'RETUR_GD_WARNA_IN'"))),
        // ... and corrections that add
        term(QStringLiteral("awkoreksi1"), QStringLiteral("k.qty_out - k.qty_in"),
             correction(QStringLiteral("'KOREKSI1'"), QStringLiteral(" and k.qty_in < 0"))),
        term(QStringLiteral("awkoreksi1in"), QStringLiteral("k.qty_in"),
             correction(QStringLiteral("'KOREKSI1_IN'"))),
        // already wound
        term(QStringLiteral("awkeluar1"), QStringLiteral("k.qty_in - k.qty_out"),
             QStringLiteral("k.kd_transaksi = '791' and k.jns_lokasi = 'LOKASI'")),
        // corrections that take away; the return kind offered with "_OUT" takes away as well
        term(QStringLiteral("awkeluar5"), QStringLiteral("k.qty_in - k.qty_out"),
             correction(QStringLiteral("'KOREKSI1'"), QStringLiteral(" and k.qty_in > 0"))),
        term(QStringLiteral("awkeluar5out"), QStringLiteral("k.qty_out"),
             correction(QStringLiteral("'KOREKSI1_OUT', 'RETUR_GD_WARNA_OUT'"))),
    };
    return QStringLiteral(
               "kartu as ( "
               "    select k.kd_item, %1 "
               "    from orvena_db3.fsaldo(:psysdate::date, %2) k "
               "    group by k.kd_item), "
               // the notes up to the end of the day: their totals less the notes of the days after it
               "bon as ( "
               "    select n.kd_barang, n.awal as qty "
               "    from orvena_db3.fbon_barang('H', 'A', :psysdate::date + 1, :psysdate::date + 1) n), "
               "saldo as ( "
               "    select a.nama_item, a.kd_item, a.satuan, a.kd_satuan, a.rasio, a.rasio2, a.kd_sub_kel, "
               "           (m.awmasuk1 + (coalesce(k.awmasuk3, 0) + coalesce(k.awmasuk3in, 0)) "
               "            + (coalesce(k.awkoreksi1, 0) + coalesce(k.awkoreksi1in, 0))) "
               "           - (coalesce(k.awkeluar1, 0) + (coalesce(k.awkeluar5, 0) + "
               "coalesce(k.awkeluar5out, 0))) "
               "               as diff "
               "    from orvena_db3.vitemall a "
               "    join orvena_db3.vkonversi_item_pgd c on c.kd_item1 = a.kd_item "
               "    cross join lateral ( "
               "        select round(coalesce(sum(b.qty), 0), 4) as awmasuk1 from bon b "
               "        where b.kd_barang in (c.kd_item2, c.kd_item3, c.kd_item4, c.kd_item5, c.kd_item6, "
               "                              c.kd_item7, c.kd_item8, c.kd_item9, c.kd_item10, c.kd_item11, "
               "                              c.kd_item12, c.kd_item13, c.kd_item14)) m "
               "    left join kartu k on k.kd_item = a.kd_item "
               "    where a.kd_jns_item = %2) ")
        .arg(terms.join(QStringLiteral(", ")), kind);
}

} // namespace

QString rawYarnListSql() {
    return QStringLiteral(
               "with %1 "
               "select s.nama_item, s.kd_item, s.satuan, s.kd_satuan, s.rasio, s.rasio2, "
               "       s.kg - coalesce(o.qty1, 0) as qty, s.pcs - coalesce(o.qty2, 0) as qty2 "
               "from (select x.*, round(x.diff, 4) as kg, "
               "             case when coalesce(x.rasio2, 0) <> 0 then round(x.diff / x.rasio2, 4) "
               "                  else 0 end as pcs "
               "      from saldo x) s "
               "left join (select kd_item, coalesce(sum(qty1), 0) as qty1, coalesce(sum(qty2), 0) as qty2 "
               "           from orvena_db3.bukti_detail where ibukti = :ibukti group by ibukti, kd_item) o "
               "       on o.kd_item = s.kd_item "
               "where s.kd_sub_kel = :pkel "
               "  and ((s.kd_item like '%' || :pfilter::text || '%') "
               "       or (s.nama_item like '%' || :pfilter::text || '%')) "
               "  and not (s.kg = 0 and s.pcs = 0) "
               "order by s.nama_item")
        .arg(rawYarnBalance(QStringLiteral(":pjns")));
}

QString rawYarnCorrectionListSql() {
    return QStringLiteral(
               "with %1 "
               "select s.nama_item, s.kd_item, :plokasi || '-00000' as kd_sub_lokasi, s.satuan, s.kd_satuan, "
               "       round(s.diff, 4) as qty, round(s.diff / %2, 4) as qty2, %2::numeric as rasio2 "
               "from saldo s "
               "order by 6 desc, 7 desc, s.nama_item")
        .arg(rawYarnBalance(QStringLiteral(":plokasi")), QString::number(BaleKilograms));
}

QString resultsStockListSql() {
    // Each term in kilograms and in pieces; the pieces of the signed "KOREKSI2" rows are split by the sign
    // of their kilograms, as the kilograms are.
    struct Term {
        QString name, kg, pcs, condition;
    };
    const QString signedIn = QStringLiteral("k.qty_in - k.qty_out");
    const QString signedIn2 = QStringLiteral("k.qty_in2 - k.qty_out2");
    const QString signedOut = QStringLiteral("k.qty_out - k.qty_in");
    const QString signedOut2 = QStringLiteral("k.qty_out2 - k.qty_in2");
    const QVector<Term> incoming = {
        {QStringLiteral("awmasuk1"), signedIn, signedIn2, QStringLiteral("k.kd_transaksi = '791'")},
        {QStringLiteral("awmasuk5"), signedIn, signedIn2, correction(QStringLiteral("'RETUR GD WARNA2'"))},
        {QStringLiteral("awmasuk5in"), QStringLiteral("k.qty_in"), QStringLiteral("k.qty_in2"),
         correction(QStringLiteral("'RETUR_GD_WARNA2_IN'"))},
        {QStringLiteral("awmasuk3"), signedIn, signedIn2, correction(QStringLiteral("'PROSES ULANG'"))},
        {QStringLiteral("awmasuk3in"), QStringLiteral("k.qty_in"), QStringLiteral("k.qty_in2"),
         correction(QStringLiteral("'PROSES_ULANG_IN'"))},
        {QStringLiteral("awkoreksi1"), signedIn, signedIn2,
         correction(QStringLiteral("'KOREKSI2'"), QStringLiteral(" and k.qty_in > 0"))},
        // the remaining "_IN" kinds offered for this stock add as well
        {QStringLiteral("awkoreksi1in"), QStringLiteral("k.qty_in"), QStringLiteral("k.qty_in2"),
         correction(QStringLiteral("'KOREKSI2_IN', 'KELUAR_PROSES_IN', 'KEMITRAAN_IN'"))},
    };
    const QVector<Term> outgoing = {
        {QStringLiteral("awkeluar1"), signedOut, signedOut2, QStringLiteral("k.kd_transaksi = '794'")},
        {QStringLiteral("awkeluar5"), signedOut, signedOut2, correction(QStringLiteral("'KELUAR PROSES'"))},
        {QStringLiteral("awkeluar5out"), QStringLiteral("k.qty_out"), QStringLiteral("k.qty_out2"),
         correction(QStringLiteral("'KELUAR_PROSES_OUT'"))},
        {QStringLiteral("awkeluar3"), signedOut, signedOut2,
         correction(QStringLiteral("'KOREKSI2', 'KEMITRAAN', 'RETUR GD WARNA2'"),
                    QStringLiteral(" and k.qty_in < 0"))},
        // the remaining "_OUT" kinds offered for this stock take away as well
        {QStringLiteral("awkeluar3out"), QStringLiteral("k.qty_out"), QStringLiteral("k.qty_out2"),
         correction(
             QStringLiteral("'KOREKSI2_OUT', 'KEMITRAAN_OUT', 'RETUR_GD_WARNA2_OUT', 'PROSES_ULANG_OUT'"))},
    };
    QStringList columns, kgIn, kgOut, pcsIn, pcsOut;
    for (const Term &t : incoming) {
        columns << term(t.name, t.kg, t.condition) << term(t.name + QStringLiteral("_2"), t.pcs, t.condition);
        kgIn << QStringLiteral("coalesce(k.%1, 0)").arg(t.name);
        pcsIn << QStringLiteral("coalesce(k.%1_2, 0)").arg(t.name);
    }
    for (const Term &t : outgoing) {
        columns << term(t.name, t.kg, t.condition) << term(t.name + QStringLiteral("_2"), t.pcs, t.condition);
        kgOut << QStringLiteral("coalesce(k.%1, 0)").arg(t.name);
        pcsOut << QStringLiteral("coalesce(k.%1_2, 0)").arg(t.name);
    }
    const QString plus = QStringLiteral(" + ");
    return QStringLiteral(
               "with kartu as ( "
               "    select k.kd_item, %1 "
               "    from orvena_db3.fsaldo(:psysdate::date, :plokasi) k "
               "    group by k.kd_item) "
               "select a.nama_item, a.kd_item, :plokasi || '-00000' as kd_sub_lokasi, a.satuan, a.kd_satuan, "
               "       (%2) - (%3) as qty, (%4) - (%5) as qty2, a.rasio2 "
               "from orvena_db3.vitemall a "
               "left join kartu k on k.kd_item = a.kd_item "
               "where a.kd_jns_item = :plokasi "
               "order by 6 desc, 7 desc, a.nama_item")
        .arg(columns.join(QStringLiteral(", ")), kgIn.join(plus), kgOut.join(plus), pcsIn.join(plus),
             pcsOut.join(plus));
}

} // namespace SoftconeStock
