/*
 * Declares a stock mutation screen with two pages: the coloured-yarn warehouse (report "GW",
 * listed by yarn type) and the dyeing stage (report "CL", listed by construction). Each page is a
 * PageSpec that LapMutStokPages turns into a view, a source and totals. The order of views in
 * d.views fixes the indexes 0 and 1 used by setTableTotals and declarePages afterwards.
 */
#include "tlapmutstokgwfrm.h"

#include "lapmutstokpages.h"

using LapMutStokPages::PageSpec;

namespace {

// Opening, six in, seven out and closing quantity fields; both pages use this list for their
// totals.
const QStringList WarehouseTotals{"qtyawal", "qty1m", "qty2m", "qty3m", "qty4m", "qty5m", "qty6m",   "qty1k",
                                  "qty2k",   "qty3k", "qty4k", "qty5k", "qty6k", "qty7k", "qtyakhir"};

} // namespace

TLapMutStokGWFrm::TLapMutStokGWFrm(DocumentSession &session, QWidget *parent) : LapScreen(session, parent) {
    setWindowTitle(QStringLiteral("Laporan Mutasi Stok Gudang Warna"));
    PageSpec warehouse;
    warehouse.report = QStringLiteral("GW");
    warehouse.listCondition = LapMutStokPages::anyQuantityCondition();
    warehouse.constructionTitle = QStringLiteral("JENIS BENANG");
    // Each pair gives a report field and its heading, in column order.
    warehouse.in = {{"QTY1M", "PENCELUPAN"},         {"QTY2M", "GUDANG BENANG GREY~DAN DOUBLING"},
                    {"QTY3M", "RETUR~DARI MITRA"},   {"QTY4M", "RETUR~DARI PERSIAPAN"},
                    {"QTY5M", "JASA~KELOS"},         {"QTY6M", "KOREKSI~MASUK"}};
    warehouse.out = {{"QTY1K", "PERSIAPAN"},      {"QTY2K", "PERTENUNAN"},
                     {"QTY3K", "WO/~KEMITRAAN"},  {"QTY4K", "RETUR~KE CELUP"},
                     {"QTY5K", "KE JAHIT/ FINISHING/~DESAIN/ DOUBLING"},
                     {"QTY6K", "JASA~KELOS"},     {"QTY7K", "KOREKSI~KELUAR"}};
    warehouse.totals = WarehouseTotals;
    warehouse.reportName = QStringLiteral("Laporan Mutasi Stok Gudang Warna");
    warehouse.heading = QStringLiteral("LAPORAN MUTASI STOK GUDANG WARNA DEPT DYEING");

    PageSpec dyeing;
    dyeing.report = QStringLiteral("CL");
    dyeing.listCondition = LapMutStokPages::anyQuantityCondition();
    dyeing.constructionTitle = QStringLiteral("KONSTRUKSI");
    // After the first in column and the first two out columns, the dyeing page's columns use their
    // field names as headings.
    dyeing.in = {{"QTY1M", "SOFTCONE"}, {"QTY2M", "QTY2M"}, {"QTY3M", "QTY3M"}, {"QTY4M", "QTY4M"}, {"QTY5M", "QTY5M"}};
    dyeing.out = {{"QTY1K", "GUDANG WARNA"}, {"QTY2K", "PROSES ULANG"}, {"QTY3K", "QTY3K"}, {"QTY4K", "QTY4K"},
                  {"QTY5K", "QTY5K"}};
    // The dyeing page takes the warehouse list of totals, including qty6m, qty6k and qty7k, which
    // it shows no column for.
    dyeing.totals = WarehouseTotals;
    dyeing.reportName = QStringLiteral("Laporan Mutasi Stok Celup");
    dyeing.heading = QStringLiteral("LAPORAN MUTASI STOK CELUP DEPT DYEING");

    PeriodInfoDeclaration d;
    d.componentName = QStringLiteral("LapMutStokGWFrm");
    d.views = {LapMutStokPages::view(warehouse), LapMutStokPages::view(dyeing)};
    d.filterInitiallyOn = false;
    declare(d);
    setTableTotals(0, LapMutStokPages::source(warehouse), LapMutStokPages::totals(warehouse),
                   LapMutStokPages::Quantity);
    setTableTotals(1, LapMutStokPages::source(dyeing), LapMutStokPages::totals(dyeing),
                   LapMutStokPages::Quantity);
    // One view per page: view 0 on the warehouse page and view 1 on the dyeing page.
    declarePages({{QStringLiteral("Laporan Mutasi Stok Gudang Warna"), {0}, {}, false},
                  {QStringLiteral("Laporan Mutasi Stok"), {1}, {}, false}},
                 QString(), QString());
}

PeriodInfoScreen *openLapMutStokGWFrm(const QString &menuItem, const QString &caption, const QStringList &codes) {
    return openPeriodInfoScreen([](DocumentSession &session) { return new TLapMutStokGWFrm(session); }, menuItem,
                                caption, codes);
}
