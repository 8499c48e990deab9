/*
 * Turns a PageSpec into the grid view of one stage's page over orvena_db3.flap_mut_stok_p1. view
 * takes its read from LapScreen::reportRead, fed by source and totals. It then lays out the
 * construction, unit and opening columns, the page's in and out columns under their group heads,
 * and the closing column. Every quantity cell uses the Quantity picture.
 */
#include "lapmutstokpages.h"

#include "lapscreen.h"

namespace LapMutStokPages {

PeriodInfoView view(const PageSpec &page) {
    PeriodInfoView v;
    v.table = LapScreen::reportRead(source(page), page.listCondition, totals(page));
    v.columns = {{QStringLiteral("NAMA_KONSTRUKSI"), 25, page.constructionTitle, true},
                 {QStringLiteral("SATUAN"), 7, QStringLiteral("SATUAN"), true},
                 {QStringLiteral("QTYAWAL"), 15, QStringLiteral("AWAL"), true}};
    v.cellFormats.append({QStringLiteral("QTYAWAL"), Quantity});
    const auto add = [&v](const QVector<Column> &columns, const QString &group) {
        for (const Column &c : columns) {
            v.columns.append(GridColumn(c.field, 14, c.title, true, group));
            v.cellFormats.append({c.field, Quantity});
        }
    };
    add(page.in, QStringLiteral("PEMASUKAN"));
    add(page.out, QStringLiteral("PENGELUARAN"));
    v.columns.append(GridColumn(QStringLiteral("QTYAKHIR"), 15, QStringLiteral("AKHIR"), true));
    v.cellFormats.append({QStringLiteral("QTYAKHIR"), Quantity});
    v.exportForcesHtml = true;
    v.exportTitle = page.heading;
    v.headerText = page.reportName;
    return v;
}

// The :tgl_awal and :tgl_akhir placeholders stay named; LapScreen binds them from the period
// recorded at each refresh.
QString source(const PageSpec &page) {
    // The stage's code is the page's constant.
    return QStringLiteral("orvena_db3.flap_mut_stok_p1('%1', :tgl_awal, :tgl_akhir)").arg(page.report);
}

// Each listed column is summed under its own name, so reportRead adds e.g. "sum(QTYAWAL) over ()
// as jumlah_qtyawal".
QVector<LapScreen::ReportTotal> totals(const PageSpec &page) {
    QVector<LapScreen::ReportTotal> sums;
    for (const QString &column : page.totals)
        sums.append({column, column});
    return sums;
}

// Joins 16 tests with "or" (qtyawal, qty1m to qty7m, qty1k to qty7k, qtyakhir), so a row is kept
// when any one of them is nonzero.
QString anyQuantityCondition() {
    QStringList tests{QStringLiteral("qtyawal <> 0")};
    for (int i = 1; i <= 7; ++i)
        tests << QStringLiteral("qty%1m <> 0").arg(i);
    for (int i = 1; i <= 7; ++i)
        tests << QStringLiteral("qty%1k <> 0").arg(i);
    tests << QStringLiteral("qtyakhir <> 0");
    return tests.join(QStringLiteral(" or "));
}

} // namespace LapMutStokPages
