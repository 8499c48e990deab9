/*
 * Builds the softcone WIP screen as two period views, "Dalam Proses" read from finfo_soft0 and
 * "Hasil Proses" from finfo_soft1, and hands them to declare() in one PeriodInfoDeclaration. Each
 * view gets two key columns, then kilogram and bale or piece column pairs added by pair(), closing
 * rules, a zero-row filter, print layouts and a stage chart. allOf() reads the columns already on
 * a view, so each filter is set only after that view's last pair() call. The views go into d.views
 * in index order, matching the DalamProses (0) and HasilProses (1) constants.
 */
#include "tinforealisasipofrm.h"

#include "periodinfolayouts.h"

namespace {

// Thousands grouping and two decimals; only the kilogram footers of "Dalam Proses" use it, while
// its bale footers and the kilogram footers of "Hasil Proses" take the four-decimal Kg4.
const QString Kg2 = QStringLiteral("#,0.00;-#,0.00;-");
const QString Kg4 = QStringLiteral("#,0.0000;-#,0.0000;-");
// Whole numbers with thousands grouping, for the piece footers of "Hasil Proses".
const QString Pcs = QStringLiteral("#,0;-#,0;-");
// Passed as both the kilogram and the second-unit mask to every monthly and daily layout in this
// file.
const QString PrintMask = QStringLiteral("0.0,0;(0.0,0);-");

// Kilogram and piece columns of a grid with their group, and their footers.
void pair(PeriodInfoView &view, const QString &kg, const QString &kgTitle, const QString &pcs,
          const QString &pcsTitle, const QString &group, const QString &kgFormat, const QString &pcsFormat) {
    // Both columns are 10 wide and carry the same group title. Each gets its own footer mask: in
    // "Dalam Proses", AWAL gets Kg2 and AWAL2 gets Kg4.
    view.columns.append(GridColumn(kg, 10, kgTitle, true, group));
    view.columns.append(GridColumn(pcs, 10, pcsTitle, true, group));
    view.footers.append({kg, kgFormat});
    view.footers.append({pcs, pcsFormat});
}

// Returns every column field except KD_ITEM and NAMA_ITEM, in grid order, so the zero filter
// covers each figure column. It sees only columns appended before the call.
QStringList allOf(const PeriodInfoView &view) {
    QStringList fields;
    for (const GridColumn &column : view.columns)
        if (column.field != QLatin1String("KD_ITEM") && column.field != QLatin1String("NAMA_ITEM"))
            fields << column.field;
    return fields;
}

} // namespace

TInfoRealisasiPOFrm::TInfoRealisasiPOFrm(DocumentSession &session, QWidget *parent)
    : PeriodInfoScreen(session, parent) {
    setWindowTitle(QStringLiteral("Info WIP SOFTCONE"));
    using PeriodInfoLayouts::Pair;

    // Figures come per item for the :tgl_awal to :tgl_akhir period, in kilograms and bales.
    PeriodInfoView a0;
    a0.name = QStringLiteral("Dalam Proses");
    a0.table = QStringLiteral("orvena_db3.finfo_soft0(:tgl_awal, :tgl_akhir)");
    a0.columns = {{QStringLiteral("KD_ITEM"), 10, QStringLiteral("KODE"), true},
                  {QStringLiteral("NAMA_ITEM"), 20, QStringLiteral("NAMA ITEM"), true}};
    pair(a0, "AWAL", "KG", "AWAL2", "BALL", "AWAL", Kg2, Kg4);
    pair(a0, "IN_BON_KG", "BON~GREY (KG)", "IN_BON_BALL", "BON~GREY (BALL)", "PEMASUKAN", Kg2, Kg4);
    pair(a0, "IN_RETUR_KG", "RETUR~GW (KG)", "IN_RETUR_BALL", "RETUR~GW (BALL)", "PEMASUKAN", Kg2, Kg4);
    pair(a0, "IN_KOREKSI_KG", "KOREKSI~(KG)", "IN_KOREKSI_BALL", "KOREKSI~(BALL)", "PEMASUKAN", Kg2, Kg4);
    pair(a0, "OUT_HASIL_KG", "HASIL PROD~(KG)", "OUT_HASIL_BALL", "HASIL PROD~(BALL)", "PENGELUARAN", Kg2, Kg4);
    pair(a0, "OUT_RETUR_KG", "RETUR~(KG)", "OUT_RETUR_BALL", "RETUR~(BALL)", "PENGELUARAN", Kg2, Kg4);
    pair(a0, "OUT_KOREKSI_KG", "KOREKSI~(KG)", "OUT_KOREKSI_BALL", "KOREKSI~(BALL)", "PENGELUARAN", Kg2, Kg4);
    pair(a0, "AKHIR", "KG", "AKHIR2", "BALL", "AKHIR", Kg2, Kg4);
    // Each closing names its field, then a list holding the opening and every PEMASUKAN field and
    // a list holding every PENGELUARAN field. Kilograms and bales are kept apart: AKHIR uses only
    // _KG fields and AKHIR2 only _BALL fields.
    a0.closings = {{QStringLiteral("AKHIR"),
                    {"AWAL", "IN_BON_KG", "IN_RETUR_KG", "IN_KOREKSI_KG"},
                    {"OUT_HASIL_KG", "OUT_RETUR_KG", "OUT_KOREKSI_KG"}},
                   {QStringLiteral("AKHIR2"),
                    {"AWAL2", "IN_BON_BALL", "IN_RETUR_BALL", "IN_KOREKSI_BALL"},
                    {"OUT_HASIL_BALL", "OUT_RETUR_BALL", "OUT_KOREKSI_BALL"}}};
    // Built after the eight pair() calls, so the list holds all 16 figure columns, from AWAL to
    // AKHIR2.
    a0.filter = {allOf(a0), PeriodInfoFilter::Test::ExactZero};
    a0.exportTitle = QStringLiteral("DALAM ZOROVERE SOFTCONES");
    a0.headerText = QStringLiteral("Info WIP Softcones - LAPORAN ZOROVERE SOFTCONE");
    // The layout is built by the lambda only when it is asked for under this key. "Ball" is passed
    // as the last argument, which the "Hasil Proses" call leaves out.
    a0.monthly = {QStringLiteral("InfoRealisasiPOFrm.bulanan0"), [] {
                      return PeriodInfoLayouts::monthly(
                          QStringLiteral("Info WIP Softcones - Dalam Proses"),
                          QStringLiteral("LAPORAN ZOROVERE SOFTCONE"),
                          {Pair{"AWAL", "AWAL", "AWAL2", ""},
                           Pair{"BON GREY", "IN_BON_KG", "IN_BON_BALL", "PEMASUKAN"},
                           Pair{"RETUR G. WARNA", "IN_RETUR_KG", "IN_RETUR_BALL", "PEMASUKAN"},
                           Pair{"KOREKSI", "IN_KOREKSI_KG", "IN_KOREKSI_BALL", "PEMASUKAN"},
                           Pair{"HASIL ZOROVERE", "OUT_HASIL_KG", "OUT_HASIL_BALL", "PENGELUARAN"},
                           Pair{"KOREKSI", "OUT_KOREKSI_KG", "OUT_KOREKSI_BALL", "PENGELUARAN"},
                           Pair{"AKHIR", "AKHIR", "AKHIR2", ""}},
                          PrintMask, PrintMask, PeriodInfoLayouts::Signatures::Fixed, QStringLiteral("Ball"));
                  }};

    // Same shape as "Dalam Proses", but with pieces instead of bales, wider key columns (15 and
    // 30), an extra PEMASUKAN pair for REPRO and Kg4 on kilogram footers.
    PeriodInfoView a1;
    a1.name = QStringLiteral("Hasil Proses");
    a1.table = QStringLiteral("orvena_db3.finfo_soft1(:tgl_awal, :tgl_akhir)");
    a1.columns = {{QStringLiteral("KD_ITEM"), 15, QStringLiteral("KODE"), true},
                  {QStringLiteral("NAMA_ITEM"), 30, QStringLiteral("NAMA ITEM"), true}};
    pair(a1, "AWAL", "KG", "AWAL2", "PCS", "AWAL", Kg4, Pcs);
    pair(a1, "IN_HASIL_KG", "HASIL~PROD (KG)", "IN_HASIL_PCS", "HASIL PROD~(PCS)", "PEMASUKAN", Kg4, Pcs);
    pair(a1, "IN_RETUR_KG", "RETUR~GW (KG)", "IN_RETUR_PCS", "RETUR~GW (PCS)", "PEMASUKAN", Kg4, Pcs);
    pair(a1, "IN_REPRO_KG", "REPRO~(KG)", "IN_REPRO_PCS", "REPRO~(PCS)", "PEMASUKAN", Kg4, Pcs);
    pair(a1, "IN_KOREKSI_KG", "KOREKSI~(KG)", "IN_KOREKSI_PCS", "KOREKSI~(PCS)", "PEMASUKAN", Kg4, Pcs);
    pair(a1, "OUT_ST_KG", "CELUP~(KG)", "OUT_ST_PCS", "CELUP~(PCS)", "PENGELUARAN", Kg4, Pcs);
    pair(a1, "OUT_PROSES_KG", "REPRO~(KG)", "OUT_PROSES_PCS", "REPRO~(PCS)", "PENGELUARAN", Kg4, Pcs);
    pair(a1, "OUT_KOREKSI_KG", "KOREKSI~(KG)", "OUT_KOREKSI_PCS", "KOREKSI~(PCS)", "PENGELUARAN", Kg4, Pcs);
    pair(a1, "AKHIR", "KG", "AKHIR2", "PCS", "AKHIR", Kg4, Pcs);
    // AKHIR draws on five opening and receipt fields and three issue fields; AKHIR2 draws on the
    // matching _PCS fields.
    a1.closings = {{QStringLiteral("AKHIR"),
                    {"AWAL", "IN_HASIL_KG", "IN_RETUR_KG", "IN_REPRO_KG", "IN_KOREKSI_KG"},
                    {"OUT_ST_KG", "OUT_PROSES_KG", "OUT_KOREKSI_KG"}},
                   {QStringLiteral("AKHIR2"),
                    {"AWAL2", "IN_HASIL_PCS", "IN_RETUR_PCS", "IN_REPRO_PCS", "IN_KOREKSI_PCS"},
                    {"OUT_ST_PCS", "OUT_PROSES_PCS", "OUT_KOREKSI_PCS"}}};
    // Covers the 18 figure columns of the nine pairs.
    a1.filter = {allOf(a1), PeriodInfoFilter::Test::ExactZero};
    a1.exportTitle = QStringLiteral("HASIL ZOROVERE SOFTCONES");
    a1.headerText = QStringLiteral("Info WIP Softcones - LAPORAN STOCK SOFTCONE");
    a1.monthly = {QStringLiteral("InfoRealisasiPOFrm.bulanan1"), [] {
                      return PeriodInfoLayouts::monthly(
                          QStringLiteral("Info WIP Softcones - Hasil Proses"), QStringLiteral("LAPORAN STOCK SOFTCONE"),
                          {Pair{"AWAL", "AWAL", "AWAL2", ""},
                           Pair{"PROD SOFTCONE", "IN_HASIL_KG", "IN_HASIL_PCS", "PEMASUKAN"},
                           Pair{"RETUR G. WARNA", "IN_RETUR_KG", "IN_RETUR_PCS", "PEMASUKAN"},
                           Pair{"PROSES ULANG", "IN_REPRO_KG", "IN_REPRO_PCS", "PEMASUKAN"},
                           Pair{"KOREKSI", "IN_KOREKSI_KG", "IN_KOREKSI_PCS", "PEMASUKAN"},
                           Pair{"PROSES CELUP", "OUT_ST_KG", "OUT_ST_PCS", "PENGELUARAN"},
                           Pair{"KELUAR PROSES", "OUT_PROSES_KG", "OUT_PROSES_PCS", "PENGELUARAN"},
                           Pair{"KOREKSI", "OUT_KOREKSI_KG", "OUT_KOREKSI_PCS", "PENGELUARAN"},
                           Pair{"AKHIR", "AKHIR", "AKHIR2", ""}},
                          PrintMask, PrintMask, PeriodInfoLayouts::Signatures::Fixed);
                  }};
    // The daily layout prints the in-process result's opening, wound output, corrections and closing.
    a0.daily = {QStringLiteral("InfoRealisasiPOFrm.harian0"), [] {
                    return PeriodInfoLayouts::daily(
                        QStringLiteral("Info WIP Softcones - Harian"), QStringLiteral("LAPORAN WIP SOFTCONE"),
                        {Pair{"AWAL", "AWAL", "AWAL2", ""},
                         Pair{"ZOROVERE", "OUT_HASIL_KG", "OUT_HASIL_BALL", ""},
                         Pair{"LAINNYA", "IN_KOREKSI_KG", "IN_KOREKSI_BALL", ""},
                         Pair{"AKHIR", "AKHIR", "AKHIR2", ""}},
                        PrintMask, PrintMask, QStringLiteral("Sub Dept Head Dyeing"), QStringLiteral("Adm Dyeing"));
                }};
    // BENANG is set only on "Dalam Proses" and returns the row's nama_item value as it is.
    a0.calculated = {{QStringLiteral("BENANG"), [](Dataset &row) { return row.field("nama_item").value(); }}};

    // SOFT0 and SOFT1 pick the stage; only the in-process chart passes "Ball" as its unit.
    a0.chart = stageChart(QStringLiteral("SOFT0"), QStringLiteral("Stok Akhir Softcone Dalam Proses"),
                          QStringLiteral("Ball"));
    a1.chart = stageChart(QStringLiteral("SOFT1"), QStringLiteral("Stok Akhir Softcone Hasil Proses"));

    PeriodInfoDeclaration d;
    d.componentName = QStringLiteral("InfoRealisasiPOFrm");
    // Report code L01, the same one both views are filed under.
    d.reportCode = QStringLiteral("L01");
    d.views = {a0, a1};
    d.openingHeader = QStringLiteral("%1 - LAPORAN ZOROVERE SOFTCONE");
    // The zero-row filter starts ticked, so rows whose figures are all exactly 0 are hidden from
    // the first refresh.
    d.filterInitiallyOn = true;
    declare(d);
}

// The factory lambda builds the screen on the session it is given, without a parent, and
// openPeriodInfoScreen gets it together with the menu item, caption and codes.
PeriodInfoScreen *openInfoRealisasiPOFrm(const QString &menuItem, const QString &caption, const QStringList &codes) {
    return openPeriodInfoScreen([](DocumentSession &session) { return new TInfoRealisasiPOFrm(session); }, menuItem,
                                caption, codes);
}
