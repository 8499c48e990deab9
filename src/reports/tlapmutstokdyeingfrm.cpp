/*
 * Declares a stock mutation screen with two pages, softcone (report "SC") and dyeing (report
 * "CL"). Each page is described by a PageSpec that gives its list condition, its in and out
 * columns with headings, its totals and its print names. LapMutStokPages turns each spec into a
 * view, a data source and totals. The index of each view in d.views is the index used by
 * setTableTotals and declarePages, so those three lists must keep the same order.
 */
#include "tlapmutstokdyeingfrm.h"

#include "lapmutstokpages.h"

using LapMutStokPages::PageSpec;

namespace {

// Opening, five in, five out and closing quantity fields; one list serves as the totals of both
// pages.
const QStringList ProductionTotals{"qtyawal", "qty1m", "qty2m", "qty3m", "qty4m", "qty5m",   "qty1k",
                                   "qty2k",   "qty3k", "qty4k", "qty5k", "qtyakhir"};

} // namespace

TLapMutStokDyeingFrm::TLapMutStokDyeingFrm(DocumentSession &session, QWidget *parent) : LapScreen(session, parent) {
    setWindowTitle(QStringLiteral("Laporan Mutasi Stok Dept Dyeing"));
    PageSpec softcone;
    softcone.report = QStringLiteral("SC");
    // Opening and closing are truncated before the test. For example, a row with opening 0.4, no
    // movement and closing 0.4 is not listed.
    softcone.listCondition = QStringLiteral(
        "trunc(qtyawal) <> 0 or qty1m <> 0 or qty2m <> 0 or qty3m <> 0 or qty4m <> 0 or qty1k <> 0 or qty2k <> 0 "
        "or qty3k <> 0 or trunc(qtyakhir) <> 0");
    softcone.constructionTitle = QStringLiteral("KONSTRUKSI");
    // Each pair gives a report field and its column heading.
    softcone.in = {{"QTY1M", "GUDANG~BENANG GREY"},
                   {"QTY2M", "KOREKSI~MASUK"},
                   {"QTY3M", "PROSES~ULANG"},
                   {"QTY4M", "RETURN~GUDANG WARNA"}};
    softcone.out = {{"QTY1K", "CELUP"}, {"QTY2K", "KELUAR~PROSES KE GW"}, {"QTY3K", "KOREKSI~KELUAR"}};
    softcone.totals = ProductionTotals;
    softcone.reportName = QStringLiteral("Laporan Mutasi Stok Softcone");
    softcone.heading = QStringLiteral("LAPORAN MUTASI STOK SOFTCONE DEPT DYEING");

    PageSpec dyeing;
    dyeing.report = QStringLiteral("CL");
    dyeing.listCondition = LapMutStokPages::anyQuantityCondition();
    dyeing.constructionTitle = QStringLiteral("KONSTRUKSI");
    // Toll dyeing moves dyed yarn out of the stage and back: its columns show so that the row adds up.
    dyeing.in = {{"QTY1M", "SOFTCONE"}, {"QTY2M", "TERIMA~MAKLON"}, {"QTY5M", "KOREKSI~MASUK"}};
    dyeing.out = {{"QTY1K", "GUDANG WARNA"},
                  {"QTY2K", "PROSES ULANG"},
                  {"QTY3K", "KIRIM~MAKLON"},
                  {"QTY5K", "KOREKSI~KELUAR"}};
    dyeing.totals = ProductionTotals;
    dyeing.reportName = QStringLiteral("Laporan Mutasi Stok Celup");
    dyeing.heading = QStringLiteral("LAPORAN MUTASI STOK CELUP DEPT DYEING");

    PeriodInfoDeclaration d;
    d.componentName = QStringLiteral("LapMutStokDyeingFrm");
    // Softcone becomes view 0 and dyeing view 1.
    d.views = {LapMutStokPages::view(softcone), LapMutStokPages::view(dyeing)};
    d.filterInitiallyOn = false;
    declare(d);
    // Both pages use the shared Quantity picture for their footers.
    setTableTotals(0, LapMutStokPages::source(softcone), LapMutStokPages::totals(softcone),
                   LapMutStokPages::Quantity);
    setTableTotals(1, LapMutStokPages::source(dyeing), LapMutStokPages::totals(dyeing),
                   LapMutStokPages::Quantity);
    // Each page shows exactly one view; the two empty strings give this screen no print button
    // labels.
    declarePages({{QStringLiteral("Laporan Mutasi Stok SOFTCONE"), {0}, {}, false},
                  {QStringLiteral("Laporan Mutasi Stok CELUP"), {1}, {}, false}},
                 QString(), QString());
}

PeriodInfoScreen *openLapMutStokDyeingFrm(const QString &menuItem, const QString &caption,
                                          const QStringList &codes) {
    return openPeriodInfoScreen([](DocumentSession &session) { return new TLapMutStokDyeingFrm(session); },
                                menuItem, caption, codes);
}
