/*
 * Declares two stage screens, dyeing ("Celup") and drying ("Pengeringan"), each with a "Dalam
 * Proses" view and a "Hasil Proses" view built from pair() columns, closings, a zero-row filter,
 * print layouts and a chart. On the dyeing screen the CBGrup combo drives three things: the :grup
 * parameter of its result view, the extra WARNA and NO_BATCH columns of its monthly print, and
 * whether the stock card opens the colour card. viewChosen() keeps that combo usable only on
 * "Hasil Proses" and resets it on "Dalam Proses". Both screens share stockCard(), each naming its
 * own opening kilogram and piece fields. The drying views read their tables with the period dates
 * only.
 */
#include "tinfowipcelupfrm.h"

#include "periodinfolayouts.h"
#include "tkartustokbbfrm.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace {

// Footer mask for every kilogram column on both screens: four decimals. Pcs shows whole pieces.
const QString Kg4 = QStringLiteral("#,0.0000;-#,0.0000;-");
const QString Pcs = QStringLiteral("#,0;-#,0;-");
// The dyeing layouts print kilograms with PrintKg and pieces with PrintPcs; the drying layouts
// pass PrintKg for both.
const QString PrintKg = QStringLiteral("0.0,0;(0.0,0);-");
const QString PrintPcs = QStringLiteral("#,#;(#,#);-");

// Default widths are 9 for kilograms and 6 for pieces; only the REPRO pair of dyeing "Hasil
// Proses" widens both to 10. Unlike the softcone helper, the footer masks here are fixed to Kg4
// and Pcs.
void pair(PeriodInfoView &view, const QString &kg, const QString &kgTitle, const QString &pcs,
          const QString &pcsTitle, const QString &group, int kgWidth = 9, int pcsWidth = 6) {
    view.columns.append(GridColumn(kg, kgWidth, kgTitle, true, group));
    view.columns.append(GridColumn(pcs, pcsWidth, pcsTitle, true, group));
    view.footers.append({kg, Kg4});
    view.footers.append({pcs, Pcs});
}

// The stock card of the current row: item, stage, opening pieces and kilograms, end and start.
// The side read is the one of the view on show: the supply for "Dalam Proses", the stock for "Hasil Proses".
// A row per colour (or per colour and batch) opens the colour card of that colour (and batch).
std::function<void(PeriodInfoScreen &, Dataset &)> stockCard(const char *kg, const char *pcs) {
    // kg and pcs are captured as pointers to the literal field names passed at declaration. The
    // lambda runs when the card is asked for and reads the current row at that moment.
    return [kg, pcs](PeriodInfoScreen &screen, Dataset &row) {
        TKartuStokBBFrm::Request request;
        request.rightsName = screen.headerText();
        request.itemCode = row.field(QStringLiteral("kd_item")).asString();
        request.stageCode = screen.stageCode();
        // View 0 is "Dalam Proses" on both screens, so it reads the PROSES side and any other view
        // reads LOKASI.
        request.side = screen.currentView() == 0 ? QStringLiteral("PROSES") : QStringLiteral("LOKASI");
        request.openingPcs = row.field(QLatin1String(pcs)).asFloat();
        request.openingKg = row.field(QLatin1String(kg)).asFloat();
        request.end = screen.endDate();
        request.start = screen.startDate();
        // On the drying screen the cast yields null, so grouping stays empty and the item card
        // always opens.
        const auto *dyeing = qobject_cast<TInfoWIPCelupFrm *>(&screen);
        const QString grouping = dyeing ? dyeing->grouping() : QString();
        // Example: dyeing, "Hasil Proses", PER WARNA gives side LOKASI, the colour from warna and
        // batch "ALL", then the colour card. PER BATCH takes no_batch instead of "ALL". PER
        // KONSTRUKSI, or "Dalam Proses" in any grouping, falls through to the item card.
        if (request.side == QLatin1String("LOKASI") &&
            (grouping == QLatin1String("PER WARNA") || grouping == QLatin1String("PER BATCH"))) {
            request.colour = row.field(QStringLiteral("warna")).asString();
            request.batch = grouping == QLatin1String("PER BATCH") ? row.field(QStringLiteral("no_batch")).asString()
                                                                   : QStringLiteral("ALL");
            openKartuStokBBWarna(request);
            // Returning here keeps the item card from opening after the colour card.
            return;
        }
        openKartuStokBB(request);
    };
}

// Fills the closing of field with awal, masuk, repro, koreksi and keluar5 in the first list and
// keluar alone in the second. The argument order lets the kilogram and piece closings below differ
// only in their suffixes.
PeriodInfoClosing dyeingClosing(const char *field, const char *awal, const char *masuk, const char *repro,
                                const char *koreksi, const char *keluar, const char *keluar5) {
    return {QLatin1String(field), {awal, masuk, repro, koreksi, keluar5}, {keluar}};
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Dyeing
// ---------------------------------------------------------------------------------------------------------

TInfoWIPCelupFrm::TInfoWIPCelupFrm(DocumentSession &session, QWidget *parent) : PeriodInfoScreen(session, parent) {
    setWindowTitle(QStringLiteral("Info WIP Celup"));
    using PeriodInfoLayouts::Pair;
    // AKHIR1 is built from the kilogram fields (suffixes 1 and 5) and AKHIR2 from the piece fields
    // (suffixes 2 and 6). Both views share this closing.
    const QVector<PeriodInfoClosing> closings = {
        dyeingClosing("AKHIR1", "AWAL1", "MASUK1", "REPRO1", "KOREKSI1", "KELUAR1", "KELUAR5"),
        dyeingClosing("AKHIR2", "AWAL2", "MASUK2", "REPRO2", "KOREKSI2", "KELUAR2", "KELUAR6")};
    // Tests only kilogram fields, and REPRO1 is not among them. It uses IntegerPartZero rather
    // than the ExactZero of the drying views. Both dyeing views share it.
    const PeriodInfoFilter filter{{"AWAL1", "MASUK1", "KELUAR1", "KELUAR5", "KOREKSI1", "AKHIR1"},
                                  PeriodInfoFilter::Test::IntegerPartZero};
    // Joins the name, colour and batch with single spaces. A row with name "X", colour "Y" and an
    // empty batch gives "X Y " with a trailing space.
    const QVector<PeriodInfoCalculated> yarn = {
        {QStringLiteral("BENANG"), [](Dataset &row) {
             return QVariant(row.field("nama_item").asString() + QLatin1Char(' ') + row.field("warna").asString() +
                             QLatin1Char(' ') + row.field("no_batch").asString());
         }}};
    // Shared by both dyeing views under one key; the last two arguments are the titles that sign
    // the daily sheet.
    const PeriodInfoLayout daily{QStringLiteral("InfoWIPCelupFrm.harian"), [] {
                                     return PeriodInfoLayouts::daily(
                                         QStringLiteral("Info WIP Celup - Harian"),
                                         QStringLiteral("LAPORAN WIP PENCELUPAN"),
                                         {Pair{"AWAL", "AWAL1", "AWAL2", ""}, Pair{"ZOROVERE", "MASUK1", "MASUK2", ""},
                                          Pair{"REPROSES", "REPRO1", "REPRO2", ""},
                                          Pair{"LAINNYA", "KOREKSI1", "KOREKSI2", ""},
                                          Pair{"KELUAR", "KELUAR1", "KELUAR2", ""},
                                          Pair{"KE LAINNYA", "KELUAR5", "KELUAR6", ""},
                                          Pair{"AKHIR", "AKHIR1", "AKHIR2", ""}},
                                         PrintKg, PrintPcs, QStringLiteral("Sub Dept Head Dyeing"),
                                         QStringLiteral("Adm Dyeing"));
                                 }};
    // A row per colour (or per colour and batch) prints its colour (and batch) beside the item's name.
    const PeriodInfoLayout monthly{QStringLiteral("InfoWIPCelupFrm.bulanan"), [this] {
                                       // Runs at print time, so it reads the view and grouping in
                                       // force then. Because it captures this, the layout must not
                                       // be built after the screen is gone.
                                       QVector<std::pair<QString, QString>> details;
                                       // Example: "Hasil Proses" with PER BATCH gives perItem
                                       // false, so both WARNA and NO_BATCH are added. "Dalam
                                       // Proses" stays per item even if the combo text were PER
                                       // BATCH.
                                       const bool perItem = currentView() != HasilProses ||
                                                            grouping() == QLatin1String("PER KONSTRUKSI");
                                       if (!perItem)
                                           details.append({QStringLiteral("WARNA"), QStringLiteral("WARNA")});
                                       if (!perItem && grouping() == QLatin1String("PER BATCH"))
                                           details.append({QStringLiteral("NO_BATCH"), QStringLiteral("NO BATCH")});
                                       // Unlike the drying layouts, this one signs by report code,
                                       // prints "Pcs" as the second unit and passes the per-row
                                       // detail columns.
                                       return PeriodInfoLayouts::monthly(
                                           QStringLiteral("Info WIP Celup - Bulanan"),
                                           QStringLiteral("LAPORAN STOK PENCELUPAN"),
                                           {Pair{"AWAL", "AWAL1", "AWAL2", ""},
                                            Pair{"HASIL ZOROVERE", "MASUK1", "MASUK2", ""},
                                            Pair{"REPROSES", "REPRO1", "REPRO2", ""},
                                            Pair{"KE PENGERINGAN", "KELUAR1", "KELUAR2", ""},
                                            Pair{"KE LAINNYA", "KELUAR5", "KELUAR6", ""},
                                            Pair{"KOREKSI", "KOREKSI1", "KOREKSI2", ""},
                                            Pair{"AKHIR", "AKHIR1", "AKHIR2", ""}},
                                           PrintKg, PrintPcs, PeriodInfoLayouts::Signatures::ReportCode,
                                           QStringLiteral("Pcs"), true, details);
                                   }};

    PeriodInfoView b0;
    b0.name = QStringLiteral("Dalam Proses");
    // The supply per softcone item; "Hasil Proses" per item, colour or batch as "CBGrup" says at the refresh.
    b0.table = QStringLiteral("orvena_db3.finfo_wip_celup(:tgl_awal, :tgl_akhir, :kd_jns_item, 1, 'DALAM PROSES')");
    // Binds :kd_jns_item from the stage code at each refresh; the grouping argument is fixed to
    // 'DALAM PROSES' in the table text itself.
    b0.params = [](PeriodInfoScreen &screen) {
        return QVariantMap{{QStringLiteral("kd_jns_item"), screen.stageCode()}};
    };
    b0.columns = {{QStringLiteral("KD_ITEM"), 11, QStringLiteral("KODE"), true},
                  {QStringLiteral("NAMA_ITEM"), 47, QStringLiteral("NAMA ITEM"), true}};
    pair(b0, "AWAL1", "Kg", "AWAL2", "Pcs", "AWAL");
    pair(b0, "MASUK1", "Kg", "MASUK2", "Pcs", "DARI SOFTCONES~(Masuk)");
    pair(b0, "KELUAR1", "Kg", "KELUAR2", "Pcs", "HASIL CELUP~(Keluar)");
    pair(b0, "KELUAR5", "Kg", "KELUAR6", "Pcs", "KE LAINNYA~(Keluar)");
    pair(b0, "KOREKSI1", "Kg", "KOREKSI2", "Pcs", "KOREKSI");
    pair(b0, "AKHIR1", "Kg", "AKHIR2", "Pcs", "AKHIR");
    b0.closings = closings;
    b0.filter = filter;
    b0.calculated = yarn;
    // Export writes the grid on show, "Dalam Proses" too, under the one title of the screen: the result
    // grid of "Hasil Proses" may hold another period's figures (or none) while "Dalam Proses" is on show,
    // and a file of figures the clerk is not looking at would be a wrong result.
    b0.exportTitle = QStringLiteral("HASIL ZOROVERE CELUP");
    b0.daily = daily;
    b0.monthly = monthly;

    PeriodInfoView b1;
    b1.name = QStringLiteral("Hasil Proses");
    // :grup takes the combo's text, for example "PER BATCH", so the same function yields rows per
    // item, per colour or per batch.
    b1.table = QStringLiteral("orvena_db3.finfo_wip_celup(:tgl_awal, :tgl_akhir, :kd_jns_item, 1, :grup)");
    // The static_cast assumes the screen is a TInfoWIPCelupFrm, which holds because this view is
    // declared only in that constructor.
    b1.params = [](PeriodInfoScreen &screen) {
        return QVariantMap{{QStringLiteral("kd_jns_item"), screen.stageCode()},
                           {QStringLiteral("grup"), static_cast<TInfoWIPCelupFrm &>(screen).grouping()}};
    };
    // WARNA and NO_BATCH are always present on this view, whatever grouping the rows come back in.
    b1.columns = {{QStringLiteral("KD_ITEM"), 9, QStringLiteral("KODE"), true},
                  {QStringLiteral("NAMA_ITEM"), 23, QStringLiteral("NAMA ITEM"), true},
                  {QStringLiteral("WARNA"), 14, QStringLiteral("WARNA"), true},
                  {QStringLiteral("NO_BATCH"), 9, QStringLiteral("NO BATCH"), true}};
    pair(b1, "AWAL1", "Kg", "AWAL2", "Pcs", "AWAL");
    pair(b1, "MASUK1", "Kg", "MASUK2", "Pcs", "HASIL CELUP~(Masuk)");
    // The only pair that overrides the default widths: 10 for both kilograms and pieces.
    pair(b1, "REPRO1", "Kg", "REPRO2", "Pcs", "HASIL CELUP~(Reproses)", 10, 10);
    pair(b1, "KELUAR1", "Kg", "KELUAR2", "Pcs", "KE PENGERINGAN~(Keluar)");
    pair(b1, "KELUAR5", "Kg", "KELUAR6", "Pcs", "KE LAINNYA~(Keluar)");
    pair(b1, "KOREKSI1", "Kg", "KOREKSI2", "Pcs", "LAINNYA");
    pair(b1, "AKHIR1", "Kg", "AKHIR2", "Pcs", "AKHIR");
    b1.closings = closings;
    // Per batch a row names the dyeing batch "Lacak Batch" follows, of the row's item and colour.
    b1.trace = {QStringLiteral("NO_BATCH"), QStringLiteral("BATCH"), {},
                QStringLiteral("Baris ini tidak mencatat NO BATCH: pilih PER BATCH untuk melacak batch !"),
                QStringLiteral("KD_ITEM"), QStringLiteral("WARNA")};
    b1.filter = filter;
    b1.calculated = yarn;
    // Same export title as "Dalam Proses"; only the grid on show differs.
    b1.exportTitle = QStringLiteral("HASIL ZOROVERE CELUP");
    b1.daily = daily;
    b1.monthly = monthly;

    // The chart counts the stage per item; per colour (and batch) its rows are the same items'.
    b0.chart = stageChart(QStringLiteral("CELUP0"), QStringLiteral("Stok Akhir Celup Dalam Proses"));
    b1.chart = stageChart(QStringLiteral("CELUP1"), QStringLiteral("Stok Akhir Celup Hasil Proses"));

    PeriodInfoDeclaration d;
    d.componentName = QStringLiteral("InfoWIPCelupFrm");
    // Report code L02. Date check and input-hours rule are switched on here and not on the drying
    // declaration.
    d.reportCode = QStringLiteral("L02");
    d.views = {b0, b1};
    d.filterInitiallyOn = true;
    d.dateCheck = true;
    d.inputHoursRule = true;
    // The stock card reads the opening from awal1 for kilograms and awal2 for pieces.
    d.stockCard = stockCard("awal1", "awal2");
    declare(d);

    // The combo is made after declare(), named CBGrup, and starts disabled on PER KONSTRUKSI
    // (index 0).
    mGrouping = new QComboBox(this);
    mGrouping->setObjectName(QStringLiteral("CBGrup"));
    mGrouping->addItems({QStringLiteral("PER KONSTRUKSI"), QStringLiteral("PER WARNA"), QStringLiteral("PER BATCH")});
    mGrouping->setEnabled(false);
    // Placed on the filter panel beside the shared controls.
    filterPanel()->addWidget(mGrouping);
}

// Returns the combo text as shown, so the spellings compared in stockCard, the monthly layout and
// the :grup parameter must match the addItems strings exactly.
QString TInfoWIPCelupFrm::grouping() const {
    return mGrouping->currentText();
}

// The base switch runs first. Leaving "Hasil Proses" resets the combo to PER KONSTRUKSI, so
// returning to it starts per item.
void TInfoWIPCelupFrm::viewChosen(int view) {
    PeriodInfoScreen::viewChosen(view);
    if (view == DalamProses)
        mGrouping->setCurrentIndex(0);
    mGrouping->setEnabled(view == HasilProses);
}

// ---------------------------------------------------------------------------------------------------------
// Drying
// ---------------------------------------------------------------------------------------------------------

TInfoWIPPengeringanFrm::TInfoWIPPengeringanFrm(DocumentSession &session, QWidget *parent)
    : PeriodInfoScreen(session, parent) {
    setWindowTitle(QStringLiteral("Info WIP Pengeringan"));
    using PeriodInfoLayouts::Pair;
    // Same as pair() but with both widths fixed at 10 and the Kg4 and Pcs footers.
    auto add = [](PeriodInfoView &view, const QString &kg, const QString &kgTitle, const QString &pcs,
                  const QString &pcsTitle, const QString &group) {
        view.columns.append(GridColumn(kg, 10, kgTitle, true, group));
        view.columns.append(GridColumn(pcs, 10, pcsTitle, true, group));
        view.footers.append({kg, Kg4});
        view.footers.append({pcs, Pcs});
    };

    PeriodInfoView c0;
    c0.name = QStringLiteral("Dalam Proses");
    // No parameters: the table takes only the two period dates.
    c0.table = QStringLiteral("orvena_db3.finfo_kering0(:tgl_awal, :tgl_akhir)");
    c0.columns = {{QStringLiteral("KD_ITEM"), 10, QStringLiteral("KODE"), true},
                  {QStringLiteral("NAMA_ITEM"), 25, QStringLiteral("NAMA ITEM"), true}};
    add(c0, "AWAL_KG", "KG", "AWAL_PCS", "PCS", "AWAL");
    add(c0, "IN_ST_KG", "Hasil~Prod (Kg)", "IN_ST_PCS", "Hasil~Prod (Pcs)", "PEMASUKAN");
    add(c0, "IN_REPRO_KG", "Reproses~(Kg)", "IN_REPRO_PCS", "Reproses~(Pcs)", "PEMASUKAN");
    add(c0, "OUT_HP_KG", "Ke Pengering~(Kg)", "OUT_HP_PCS", "Ke Pengering~(Pcs)", "PENGELUARAN");
    add(c0, "OUT_KOREKSI_KG", "Koreksi~(Kg)", "OUT_KOREKSI_PCS", "Koreksi~(Pcs)", "PENGELUARAN");
    add(c0, "AKHIR_KG", "KG", "AKHIR_PCS", "PCS", "AKHIR");
    // AKHIR_KG draws on the opening, production and reprocess receipts against the dryer and
    // correction issues; AKHIR_PCS mirrors it in pieces.
    c0.closings = {{QStringLiteral("AKHIR_KG"), {"AWAL_KG", "IN_ST_KG", "IN_REPRO_KG"}, {"OUT_HP_KG", "OUT_KOREKSI_KG"}},
                   {QStringLiteral("AKHIR_PCS"),
                    {"AWAL_PCS", "IN_ST_PCS", "IN_REPRO_PCS"},
                    {"OUT_HP_PCS", "OUT_KOREKSI_PCS"}}};
    // Ten figure columns, every pair except AKHIR, each tested with ExactZero.
    c0.filter = {{"AWAL_KG", "AWAL_PCS", "IN_ST_KG", "IN_ST_PCS", "IN_REPRO_KG", "IN_REPRO_PCS", "OUT_HP_KG",
                  "OUT_HP_PCS", "OUT_KOREKSI_KG", "OUT_KOREKSI_PCS"},
                 PeriodInfoFilter::Test::ExactZero};
    // Set on both drying views.
    c0.exportForcesHtml = true;
    c0.headerText = QStringLiteral("Info WIP Pengeringan - LAPORAN STOCK CELUP");
    c0.monthly = {QStringLiteral("InfoWIPPengeringanFrm.bulanan0"), [] {
                      return PeriodInfoLayouts::monthly(
                          QStringLiteral("Info WIP Pengeringan - Dalam Proses"), QStringLiteral("LAPORAN STOCK CELUP"),
                          {Pair{"AWAL", "AWAL_KG", "AWAL_PCS", ""},
                           Pair{"HASIL ZOROVERE", "IN_ST_KG", "IN_ST_PCS", "PEMASUKAN"},
                           Pair{"RE PROSES", "IN_REPRO_KG", "IN_REPRO_PCS", "PEMASUKAN"},
                           Pair{"KE PENGERINGAN", "OUT_HP_KG", "OUT_HP_PCS", "PENGELUARAN"},
                           Pair{"KOREKSI", "OUT_KOREKSI_KG", "OUT_KOREKSI_PCS", "PENGELUARAN"},
                           Pair{"AKHIR", "AKHIR_KG", "AKHIR_PCS", ""}},
                          PrintKg, PrintKg, PeriodInfoLayouts::Signatures::Fixed);
                  }};

    PeriodInfoView c1;
    c1.name = QStringLiteral("Hasil Proses");
    // As with "Dalam Proses", the table takes only the two period dates.
    c1.table = QStringLiteral("orvena_db3.finfo_kering1(:tgl_awal, :tgl_akhir)");
    c1.columns = {{QStringLiteral("KD_ITEM"), 15, QStringLiteral("KODE"), true},
                  {QStringLiteral("NAMA_ITEM"), 25, QStringLiteral("NAMA ITEM"), true}};
    add(c1, "AWAL_KG", "Kg", "AWAL_PCS", "Pcs", "AWAL");
    add(c1, "IN_HP_KG", "Hasil~Pengering (Kg)", "IN_HP_PCS", "Hasil~Pengering (Pcs)", "PEMASUKAN");
    add(c1, "IN_KOREKSI_KG", "Koreksi~(Kg)", "IN_KOREKSI_PCS", "Koreksi~(Pcs)", "PEMASUKAN");
    add(c1, "OUT_ST_KG", "Ke G.Warna~(Kg)", "OUT_ST_PCS", "Ke G.Warna~(Pcs)", "PENGELUARAN");
    add(c1, "OUT_REPRO_KG", "Reproses~(Kg)", "OUT_REPRO_PCS", "Reproses~(Psc)", "PENGELUARAN");
    add(c1, "OUT_KOREKSI_KG", "Koreksi~(Kg)", "OUT_KOREKSI_PCS", "Koreksi~(Pcs)", "PENGELUARAN");
    add(c1, "AKHIR_KG", "Kg", "AKHIR_PCS", "Pcs", "AKHIR");
    // Three fields in the opening and receipt list and three issue fields, once for kilograms and
    // once for pieces.
    c1.closings = {{QStringLiteral("AKHIR_KG"),
                    {"AWAL_KG", "IN_HP_KG", "IN_KOREKSI_KG"},
                    {"OUT_ST_KG", "OUT_REPRO_KG", "OUT_KOREKSI_KG"}},
                   {QStringLiteral("AKHIR_PCS"),
                    {"AWAL_PCS", "IN_HP_PCS", "IN_KOREKSI_PCS"},
                    {"OUT_ST_PCS", "OUT_REPRO_PCS", "OUT_KOREKSI_PCS"}}};
    // Twelve figure columns, leaving out the AKHIR pair.
    c1.filter = {{"AWAL_KG", "AWAL_PCS", "IN_HP_KG", "IN_HP_PCS", "IN_KOREKSI_KG", "IN_KOREKSI_PCS", "OUT_ST_KG",
                  "OUT_ST_PCS", "OUT_REPRO_KG", "OUT_REPRO_PCS", "OUT_KOREKSI_KG", "OUT_KOREKSI_PCS"},
                 PeriodInfoFilter::Test::ExactZero};
    c1.exportForcesHtml = true;
    c1.headerText = QStringLiteral("Info WIP Pengeringan - LAPORAN ZOROVERE CONEDYEING");
    c1.monthly = {QStringLiteral("InfoWIPPengeringanFrm.bulanan1"), [] {
                      return PeriodInfoLayouts::monthly(
                          QStringLiteral("Info WIP Pengeringan - Hasil Proses"),
                          QStringLiteral("LAPORAN ZOROVERE CONEDYEING"),
                          {Pair{"AWAL", "AWAL_KG", "AWAL_PCS", ""},
                           Pair{"KE PENGERINGAN", "IN_HP_KG", "IN_HP_PCS", "PEMASUKAN"},
                           Pair{"KOREKSI", "IN_KOREKSI_KG", "IN_KOREKSI_PCS", "PEMASUKAN"},
                           Pair{"KE GD.WARNA", "OUT_ST_KG", "OUT_ST_PCS", "PENGELUARAN"},
                           Pair{"PROSES ULANG", "OUT_KOREKSI_KG", "OUT_KOREKSI_PCS", "PENGELUARAN"},
                           Pair{"AKHIR", "AKHIR_KG", "AKHIR_PCS", ""}},
                          PrintKg, PrintKg, PeriodInfoLayouts::Signatures::Fixed);
                  }};

    // KERING0 and KERING1 pick the stage; neither chart passes a unit.
    c0.chart = stageChart(QStringLiteral("KERING0"), QStringLiteral("Stok Akhir Pengeringan Dalam Proses"));
    c1.chart = stageChart(QStringLiteral("KERING1"), QStringLiteral("Stok Akhir Pengeringan Hasil Proses"));

    PeriodInfoDeclaration d;
    d.componentName = QStringLiteral("InfoWIPPengeringanFrm");
    d.reportCode = QStringLiteral("L03");
    d.views = {c0, c1};
    d.openingHeader = QStringLiteral("%1 - LAPORAN STOCK CELUP");
    // Unlike the other two screens, the zero-row filter starts unticked, and grid settings and the
    // font and height controls are switched off.
    d.filterInitiallyOn = false;
    d.keepsGridSettings = false;
    d.fontAndHeightActive = false;
    // On this screen stockCard always opens the item card, reading awal_kg and awal_pcs.
    d.stockCard = stockCard("awal_kg", "awal_pcs");
    declare(d);
}

// Both factories build their screen on the given session without a parent and pass the menu item,
// caption and codes through unchanged.
PeriodInfoScreen *openInfoWIPCelupFrm(const QString &menuItem, const QString &caption, const QStringList &codes) {
    return openPeriodInfoScreen([](DocumentSession &session) { return new TInfoWIPCelupFrm(session); }, menuItem,
                                caption, codes);
}

PeriodInfoScreen *openInfoWIPPengeringanFrm(const QString &menuItem, const QString &caption,
                                            const QStringList &codes) {
    return openPeriodInfoScreen([](DocumentSession &session) { return new TInfoWIPPengeringanFrm(session); },
                                menuItem, caption, codes);
}
