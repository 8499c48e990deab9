/*
 * Builds the dyeing production screen from three views. View 0 shows output per stage and view 1
 * shows softcone bales; both read flap_produksi under the page "Format 1". View 2 reads
 * vlap_prod_dyeing under "Format 2" with its own date parameters. Because views 0 and 1 show one
 * report, refreshing one marks the other as behind and hands over the period. The other view is
 * then read only when it is chosen, and its rereading is kept from marking the first view behind
 * again. Views 0 and 2 also get a daily chart built from fgrafik_produksi.
 */
#include "tlapproduksifrm.h"

#include "lapreports.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/formats.h"
#include "rights/screenopening.h"
#include "widgets/browselist.h"

#include <QHash>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

const QString GridKg = QStringLiteral("#,0.0000;(#,0.0000);-");
const QString GridPcs = QStringLiteral("#,0;(#,0);-");
const QString Bales = QStringLiteral("#,0.0000;(#,0.0000);-");

// The report (the columns of lap_produksi, by name) and the yarns Format 1 lists.
const QString Report = QStringLiteral("orvena_db3.flap_produksi(:tgl_awal, :tgl_akhir)");
// A yarn whose output is only in QTY9 or QTY10 (reprocessing) matches none of these, so it is not
// listed.
const QString Listed = QStringLiteral(
    "qty1 <> 0 or qty2 <> 0 or qty3 <> 0 or qty4 <> 0 or qty5 <> 0 or qty6 <> 0 or qty7 <> 0 or qty8 <> 0");
// View 1's footer sums qty1 over the whole report.
const QVector<LapScreen::ReportTotal> BaleTotals{{QStringLiteral("qty1"), QStringLiteral("qty1")}};

// Computed afresh on each call from the row's qty1 and no_benang; each of the three calculated
// fields calls it separately.
LapReports::SoftconeBales balesOf(Dataset &row) {
    return LapReports::softconeBales(row.field(QStringLiteral("qty1")).asFloat(),
                                     row.field(QStringLiteral("no_benang")).asFloat());
}

// Shared by views 0 and 1 so that both have the same daily and monthly prints and the same export
// title.
void prints(PeriodInfoView &view) {
    view.daily = {QStringLiteral("LapProduksiFrm.print"), [] { return LapReports::productionReport(); }};
    view.monthly = {QStringLiteral("LapProduksiFrm.print2"), [] { return LapReports::productionReport2(); }};
    view.exportForcesHtml = true;
    view.exportTitle = QStringLiteral("LAPORAN ZOROVERE DEPT DYEING");
}

// The output of every day of the period per stage, kilograms (pieces on hover), as the report counts it:
// Format 1's five columns, Format 2's dated list without the hand-overs it does not list. A point leads to
// the rows of the yarns that produced in that stage on its day, named as the page names them.
PeriodInfoChart productionChart(bool dated) {
    PeriodInfoChart chart;
    chart.title = QStringLiteral("Hasil Produksi per Hari");
    chart.keyField = dated ? QStringLiteral("item") : QStringLiteral("nama_item");
    // Each result row holds date, column number, kilograms, pieces and two tab-joined name lists;
    // the column number picks the series.
    chart.read = [dated](PeriodInfoScreen &, Connection &connection, const QDate &start, const QDate &end) {
        const QueryResult rows = connection.exec(
            QStringLiteral("select tgl, kolom, kg, pcs, array_to_string(nama_dasar, chr(9)), "
                           "array_to_string(nama_item, chr(9)) from orvena_db3.fgrafik_produksi($1, $2)"),
            {start, end}, QStringLiteral("fgrafik_produksi"));
        // The array order is the series order, so reprocessing (9) comes before the dryer (5).
        const struct {
            int column;
            const char *name;
        } stages[] = {{1, "HASIL SOFTCONE"},
                      {3, "HASIL MESIN CELUP"},
                      {9, "HSL CELUP REPROSES"},
                      {5, "HASIL MESIN PENGERING"},
                      {7, "SERAH TERIMA KE GUDANG WARNA"}};
        QVector<PeriodChartSeries> series;
        QHash<int, int> lineOf;
        for (const auto &stage : stages) {
            // The dated chart has no hand-over series. For the undated chart, lineOf maps 1→0,
            // 3→1, 9→2, 5→3 and 7→4.
            if (dated && stage.column == 7)
                continue;
            lineOf.insert(stage.column, int(series.size()));
            series.append({QLatin1String(stage.name), false, {}, QStringLiteral("Kg")});
        }
        for (const QVector<QVariant> &row : rows.rows) {
            // Rows for a column with no series, such as 7 in the dated chart, are dropped.
            const auto line = lineOf.constFind(row.at(1).toInt());
            if (line == lineOf.constEnd())
                continue;
            const double pieces = row.at(3).toDouble();
            // The dated chart keys its points by the sixth field and the undated chart by the
            // fifth, matching keyField. Pieces of zero give no hover text.
            series[*line].points.append(
                {row.at(0).toDate(), row.at(2).toDouble(),
                 row.at(dated ? 5 : 4).toString().split(QLatin1Char('\t'), Qt::SkipEmptyParts),
                 pieces == 0 ? QString() : formatNumber(pieces, QStringLiteral("#,0;-#,0")) + QStringLiteral(" Pcs")});
        }
        return series;
    };
    return chart;
}

} // namespace

TLapProduksiFrm::TLapProduksiFrm(DocumentSession &session, QWidget *parent) : LapScreen(session, parent) {
    setWindowTitle(QStringLiteral("Laporan Produksi Dept Dyeing"));

    PeriodInfoView production;
    production.table = reportRead(Report, Listed);
    production.columns = {{QStringLiteral("NAMA_ITEM"), 25, QStringLiteral("NAMA ITEM"), true}};
    const struct {
        const char *kg, *pcs, *group;
        int kgWidth, pcsWidth;
    } pairs[] = {{"QTY1", "QTY2", "HASIL SOFTCONE", 15, 10},
                 {"QTY3", "QTY4", "HASIL MESIN~CELUP", 15, 10},
                 {"QTY9", "QTY10", "HSL CELUP~REPROSES", 12, 12},
                 {"QTY5", "QTY6", "HASIL MESIN~PENGERING", 15, 10},
                 {"QTY7", "QTY8", "HASIL DEPT DYEING~(Serah Terima ke Gudang Warna)", 15, 10}};
    // Each stage adds a Kg and a Pcs column under its group heading.
    for (const auto &p : pairs) {
        production.columns.append(GridColumn(p.kg, p.kgWidth, QStringLiteral("Kg"), true, p.group));
        production.columns.append(GridColumn(p.pcs, p.pcsWidth, QStringLiteral("Pcs"), true, p.group));
        // Each footer in its column's format: a total reads as the cells above it do.
        production.footers.append({p.kg, GridKg});
        production.footers.append({p.pcs, GridPcs});
        production.cellFormats.append({p.kg, GridKg});
        production.cellFormats.append({p.pcs, GridPcs});
    }
    prints(production);
    production.chart = productionChart(false);

    PeriodInfoView bales;
    // Reads the same report and condition as view 0, adding the qty1 sum.
    bales.table = reportRead(Report, Listed, BaleTotals);
    bales.columns = {{QStringLiteral("NAMA_ITEM"), 25, QStringLiteral("NAMA ITEM"), true},
                     {QStringLiteral("QTY1"), 15, QStringLiteral("Kg"), true},
                     {QStringLiteral("sc_bale"), 10, QStringLiteral("Ball"), true},
                     {QStringLiteral("sc_bale_mtr"), 10, QStringLiteral("Ball~per Meter"), true},
                     {QStringLiteral("sc_prod_bale_mtr"), 12, QStringLiteral("Produksi~per Meter"), true}};
    bales.calculated = {
        {QStringLiteral("sc_bale"), [](Dataset &row) { return QVariant(balesOf(row).bales); }, FieldType::Numeric},
        {QStringLiteral("sc_bale_mtr"), [](Dataset &row) { return QVariant(balesOf(row).metresPerBale); },
         FieldType::Numeric},
        {QStringLiteral("sc_prod_bale_mtr"), [](Dataset &row) { return QVariant(balesOf(row).productionMetres); },
         FieldType::Numeric}};
    // Only bales and production metres have footers; metres per bale has none.
    bales.footers = {{QStringLiteral("sc_bale"), Bales}, {QStringLiteral("sc_prod_bale_mtr"), Bales}};
    bales.cellFormats = {{QStringLiteral("QTY1"), GridKg},
                         {QStringLiteral("sc_bale"), Bales},
                         {QStringLiteral("sc_bale_mtr"), QStringLiteral("#,0.00;(#,0.00);-")},
                         {QStringLiteral("sc_prod_bale_mtr"), QStringLiteral("#,0.000;(#,0.000);-")}};
    prints(bales);

    PeriodInfoView daily;
    // The date parameters are bound by bindParameters, set after declare.
    daily.table = QStringLiteral("(select * from orvena_db3.vlap_prod_dyeing where tgl between :pawal and :pakhir "
                                 "order by proses, tgl, item)");
    daily.columns = {{QStringLiteral("TGL"), 18, QStringLiteral("TGL"), true},
                     {QStringLiteral("ITEM"), 32, QStringLiteral("ITEM"), true},
                     {QStringLiteral("PROSES"), 15, QStringLiteral("PROSES"), true},
                     {QStringLiteral("QTY1"), 10, QStringLiteral("KG"), true, QStringLiteral("QTY")},
                     {QStringLiteral("QTY2"), 10, QStringLiteral("PCS"), true, QStringLiteral("QTY")}};
    daily.cellFormats = {{QStringLiteral("QTY1"), GridKg}, {QStringLiteral("QTY2"), GridPcs}};
    daily.exportForcesHtml = true;
    daily.exportTitle = QStringLiteral("LAPORAN ZOROVERE DEPT DYEING (FORMAT 2)");
    daily.chart = productionChart(true);

    PeriodInfoDeclaration d;
    d.componentName = QStringLiteral("LapProduksiFrm");
    d.reportCode = QStringLiteral("L02");
    d.views = {production, bales, daily};
    d.filterInitiallyOn = false;
    d.printParameters = [this](PeriodInfoScreen &, report::ReportData &data) { addReportParameters(data); };
    declare(d);
    // The bound dates are read from startDate and endDate at each refresh of view 2.
    list(2)->bindParameters = [this](Dataset &rows) {
        rows.setParam(QStringLiteral("pawal"), startDate());
        rows.setParam(QStringLiteral("pakhir"), endDate());
    };
    // Only view 1 gets table totals; view 0's footers come from production.footers.
    setTableTotals(1, Report, BaleTotals, Bales);
    // Only the two views that share the report are tracked.
    for (int view : {0, 1})
        connect(list(view), &BrowseList::refreshed, this, [this, view] { pageRefreshed(view); });
    // Format 1 holds views 0 and 1 as inner pages with these names; Format 2 holds view 2.
    declarePages({{QStringLiteral("Format 1"), {0, 1}, {QStringLiteral("Lap Produksi"), QStringLiteral("BOP Softcone")}},
                  {QStringLiteral("Format 2"), {2}, {}, true}},
                 QStringLiteral("&Print"), QStringLiteral("Print&2"));
}

// On view 2 the two print buttons are hidden; on view 0 or 1, a view left behind is read now.
void TLapProduksiFrm::viewChosen(int view) {
    LapScreen::viewChosen(view);
    for (const char *name : {"BtnPrintHarian", "BtnPrintBulanan"})
        button(QString::fromLatin1(name))->setVisible(view != 2);
    if (view < 2 && mBehind[view])
        readBehindPage(view);
}

void TLapProduksiFrm::pageRefreshed(int view) {
    // Set while a view is being reread, so that reading it does not mark the other view behind
    // again.
    if (mReadingBehind)
        return;
    mBehind[view] = false;
    // For example, refreshing view 0 clears mBehind[0], sets mBehind[1] and gives view 1 view 0's
    // period.
    mBehind[1 - view] = true;
    shareReadPeriod(view, 1 - view);
}

void TLapProduksiFrm::readBehindPage(int view) {
    // The flag is cleared before the refresh, so the view is not reread again when it is chosen
    // later.
    mBehind[view] = false;
    BrowseList *page = list(view);
    // The rollback restores mReadingBehind when this method returns.
    const QScopedValueRollback<bool> reading(mReadingBehind, true);
    const auto refresh = page->canRefresh;
    // canRefresh is cleared for this one refresh so that the handed-over period is read without
    // its check; it is put back afterwards.
    page->canRefresh = nullptr;
    page->refresh();
    page->canRefresh = refresh;
}

// Each opening builds a new screen for the session that openPeriodInfoScreen passes in.
PeriodInfoScreen *openLapProduksiFrm(const QString &menuItem, const QString &caption, const QStringList &codes) {
    return openPeriodInfoScreen([](DocumentSession &session) { return new TLapProduksiFrm(session); }, menuItem,
                                caption, codes);
}
