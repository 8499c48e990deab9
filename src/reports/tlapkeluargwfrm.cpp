/*
 * Builds the coloured-yarn warehouse issue screen as one period view over flap_keluargw. It lists
 * each yarn that has any nonzero quantity, with a Kg and a Pcs column for each of four
 * destinations and two TOTAL columns that sum them. The constructor first fills the view's
 * columns, formats, footer pictures and sum expressions in one pass over the destinations. It then
 * declares the view with a refresh guard for the input hours, and registers the table totals and
 * the single print page using the same report and sums.
 */
#include "tlapkeluargwfrm.h"

#include "lapreports.h"

namespace {

// The footers' pictures, and the cells'.
const QString Kg = QStringLiteral("0.00,0;(0.00,0);-");
// Kg is the default footer picture passed to setTableTotals; Pcs replaces it for the pieces
// fields, which are keyed by lowercase name in pictures.
const QString Pcs = QStringLiteral("0,0;(0,0);-");
const QString CellKg = QStringLiteral("#,0.00;(#,0.00);-");
const QString CellPcs = QStringLiteral("#,0;(#,0);-");

} // namespace

TLapKeluarGWFrm::TLapKeluarGWFrm(DocumentSession &session, QWidget *parent) : LapScreen(session, parent) {
    setWindowTitle(QStringLiteral("Laporan Pengeluaran Gudang Warna"));
    PeriodInfoView issues;
    // The report: the columns of lap_keluargw, by name.
    const QString report = QStringLiteral("orvena_db3.flap_keluargw(:tgl_awal, :tgl_akhir)");
    issues.columns = {{QStringLiteral("NAMA_ITEM"), 25, QStringLiteral("NAMA ITEM"), true}};
    QHash<QString, QString> pictures;
    // Each entry gives the kilogram field, the pieces field and the group heading shown over both;
    // the array order is the column order left to right.
    const struct {
        const char *kg, *pcs, *group;
    } destinations[] = {{"QTY1", "QTY2", "KE PERSIAPAN"},
                        {"QTY3", "QTY4", "KE TENUN"},
                        {"QTY5", "QTY6", "KE MITRA"},
                        {"QTY7", "QTY8", "KE JAHIT / FINISHING"}};
    QStringList kilograms, pieces;
    QVector<ReportTotal> sums;
    for (const auto &d : destinations) {
        issues.columns.append(GridColumn(d.kg, 15, QStringLiteral("Kg"), true, d.group));
        issues.columns.append(GridColumn(d.pcs, 10, QStringLiteral("Pcs"), true, d.group));
        issues.cellFormats.append({d.kg, CellKg});
        issues.cellFormats.append({d.pcs, CellPcs});
        // Only the pieces fields get a picture here; the kilogram fields are left to the Kg
        // picture given at setTableTotals.
        pictures.insert(QString::fromLatin1(d.pcs).toLower(), Pcs);
        kilograms << QString::fromLatin1(d.kg);
        pieces << QString::fromLatin1(d.pcs);
        // Each quantity field is summed as itself, under its lowercase name.
        for (const char *field : {d.kg, d.pcs})
            sums.append({QString::fromLatin1(field).toLower(), QString::fromLatin1(field).toLower()});
    }
    // The TOTAL columns are the sum of the four destinations.
    issues.columns.append(GridColumn(QStringLiteral("tot_kg"), 10, QStringLiteral("KG"), true, QStringLiteral("TOTAL")));
    issues.columns.append(
        GridColumn(QStringLiteral("tot_pcs"), 10, QStringLiteral("PCS"), true, QStringLiteral("TOTAL")));
    // tot_kg closes over QTY1, QTY3, QTY5 and QTY7, and tot_pcs over the even fields, as the loop
    // collected them.
    issues.closings = {{QStringLiteral("tot_kg"), kilograms, {}}, {QStringLiteral("tot_pcs"), pieces, {}}};
    issues.cellFormats.append({QStringLiteral("tot_kg"), CellKg});
    issues.cellFormats.append({QStringLiteral("tot_pcs"), CellPcs});
    // Worked example: a row with qty1 10, qty3 5, qty5 0 and qty7 2.5 gets tot_kg 17.5.
    sums.append({QStringLiteral("tot_kg"), QStringLiteral("qty1 + qty3 + qty5 + qty7")});
    sums.append({QStringLiteral("tot_pcs"), QStringLiteral("qty2 + qty4 + qty6 + qty8")});
    // A yarn whose eight quantities are all zero is not read, so it shows no row and adds nothing
    // to the footers.
    issues.table = reportRead(report, QStringLiteral("qty1 <> 0 or qty2 <> 0 or qty3 <> 0 or qty4 <> 0 or qty5 <> 0 "
                                                     "or qty6 <> 0 or qty7 <> 0 or qty8 <> 0"),
                              sums);
    pictures.insert(QStringLiteral("tot_pcs"), Pcs);
    issues.exportForcesHtml = true;
    issues.exportTitle = QStringLiteral("LAPORAN PENGELUARAN GUDANG WARNA");
    issues.daily = {QStringLiteral("LapKeluarGWFrm.print"), [] { return LapReports::warehouseIssueReport(); }};

    PeriodInfoDeclaration d;
    d.componentName = QStringLiteral("LapKeluarGWFrm");
    d.reportCode = QStringLiteral("L02");
    d.views = {issues};
    d.filterInitiallyOn = false;
    // Returning false stops the refresh, which happens when refuseInsideInputHours refuses with
    // the given message.
    d.beforeRefresh = [this](PeriodInfoScreen &) {
        return !refuseInsideInputHours(
            QStringLiteral("Waktunya input data !!! Silahkan Browse lagi Setelah Jam 11"));
    };
    d.printParameters = [this](PeriodInfoScreen &, report::ReportData &data) { addReportParameters(data); };
    declare(d);
    // Totals for view 0 use the same report and sum expressions as its table, so the footers match
    // the rows that are read.
    setTableTotals(0, report, sums, Kg, pictures);
    declarePages({{QString(), {0}, {}, false}}, QStringLiteral("&Print"), QString());
}

PeriodInfoScreen *openLapKeluarGWFrm(const QString &menuItem, const QString &caption, const QStringList &codes) {
    return openPeriodInfoScreen([](DocumentSession &session) { return new TLapKeluarGWFrm(session); }, menuItem,
                                caption, codes);
}
