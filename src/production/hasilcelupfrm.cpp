/*
 * Declares one document screen through a DocumentDeclaration that the constructor builds and hands
 * to declare(): the browse grid with its footers, the header fields, the line columns with the
 * calculated warna and eff, three line lookups (machine, item, colour), defaults and save rules.
 * Choosing a machine stores its kd_benang in mYarnGroup and closes the item list, so the next item
 * list is bound with that group. Choosing a colour records its name in mColourNames, which
 * lineCalcFields reads to fill warna. Printing and designing the browse build their report data
 * from QBrowse, while printing a document reads the header, lines and division name from the
 * database by ibukti.
 */
#include "hasilcelupfrm.h"

#include "hasilcelupreports.h"
#include "stagedeclarations.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "core/formats.h"
#include "core/prompt.h"
#include "core/report/datasetrowsource.h"
#include "core/report/reportlayoutstore.h"
#include "core/report/rowsource.h"
#include "documents/documentsession.h"
#include "widgets/reportdesigner.h"
#include "widgets/reportpreview.h"

#include <cmath>

namespace {

// Kilogram and piece formats are references to the stage's shared formats, so every screen of the
// stage shows them alike.
const QString &kKg = Stage::Kilograms;
const QString &kPcs = Stage::Pieces;
// kWhole shows no decimals, kPercent exactly two, and kRatio two fixed decimals plus up to two
// more.
const QString kWhole = QStringLiteral("#,0");
const QString kPercent = QStringLiteral("#,0.00");
const QString kRatio = QStringLiteral("#,0.00##");

using Stage::roundTo;

// The first row of a query result by column name (no row: an empty map).
QVariantMap firstRow(const QueryResult &result)
{
    // Values are keyed by column name; when two columns share a name, the later one overwrites the
    // earlier in the map.
    QVariantMap row;
    if (result.rowCount() == 0)
        return row;
    for (int column = 0; column < result.columns.size(); ++column)
        row.insert(result.columns.at(column).name, result.rows.first().value(column));
    return row;
}

// The current row of the screen's transaction type (QTransaksi), opened when it is not.
QVariantMap transactionRow(DocumentScreen &screen)
{
    // Values come from QTransaksi's current row, keyed by field name; an open but empty dataset
    // gives an empty map.
    Dataset &transaksi = screen.QTransaksi();
    if (!transaksi.isOpen())
        screen.openTransactionType();
    QVariantMap row;
    if (transaksi.isEmpty())
        return row;
    for (int i = 0; i < transaksi.fieldCount(); ++i)
        row.insert(transaksi.fieldAt(i).name(), transaksi.fieldAt(i).value());
    return row;
}

QVariantMap companyOf(const DocumentSession &session)
{
    // companyHeader is an optional callable; when it is unset the reports get an empty map.
    return session.companyHeader ? session.companyHeader() : QVariantMap();
}

} // namespace

// Bound by items.bind: pjns is stage code 2, plokasi stage code 0, pkel the machine's yarn group
// or null, pfilter the typed filter, psysdate the header's tgl (its time dropped by the cast to
// date), and ibukti the header's key.
QString THasilCelupFrm::itemListSql()
{
    // Per item of the kind and yarn group: softcones handed into dyeing (794 at PROSES, by the softcone
    // twin), KOREKSI1 increases (804, and 807 booked to the dyeing supply, under any item of the same base
    // number), less what 792 already dyed (LOKASI) and the KOREKSI1 decreases, up to the end of the
    // document's day; less this document's own lines; only items with pieces above zero. The database reads
    // it from the stage's summary for that day (flist_hasil_celup over fsaldo), in a time that does not grow
    // with the years of movements.
    return QStringLiteral(
        "select * from orvena_db3.flist_hasil_celup((:psysdate::timestamp)::date, :plokasi::varchar, "
        ":pjns::varchar, :pkel::varchar, :pfilter::varchar, :ibukti::integer)");
}

// The field names must match QBrowse's columns, because the number formats defined at the end of
// the constructor are looked up by these names.
QVector<GridColumn> THasilCelupFrm::browseColumns()
{
    return {
        {QStringLiteral("no_nota"), 13, QStringLiteral("Nomer")},
        {QStringLiteral("tgl"), 10, QStringLiteral("Tanggal")},
        {QStringLiteral("shiftgrup"), 5, QStringLiteral("Shift")},
        {QStringLiteral("kd_sub_lokasi"), 6, QStringLiteral("Mesin")},
        {QStringLiteral("jml"), 5, QStringLiteral("Jml")},
        {QStringLiteral("eff"), 9, QStringLiteral("Eff")},
        {QStringLiteral("qty3"), 6, QStringLiteral("Jml")},
        {QStringLiteral("qty4"), 7, QStringLiteral("Kps")},
        {QStringLiteral("eff_mesin"), 9, QStringLiteral("Eff")},
        {QStringLiteral("kd_item"), 8, QStringLiteral("Kode")},
        {QStringLiteral("keterangan"), 11, QStringLiteral("Nama")},
        {QStringLiteral("rasio"), 7, QStringLiteral("RASIO")},
        {QStringLiteral("warna"), 19, QStringLiteral("WARNA")},
        {QStringLiteral("no_batch"), 9, QStringLiteral("NO BATCH")},
        {QStringLiteral("qty1"), 12, QStringLiteral("Kg")},
        {QStringLiteral("qty2"), 5, QStringLiteral("Pcs")},
        {QStringLiteral("no_lot"), 10, QStringLiteral("NO_LOT")},
        {QStringLiteral("jenis"), 22, QStringLiteral("JENIS")},
    };
}

THasilCelupFrm::THasilCelupFrm(DocumentSession &session, QWidget *parent) : DocumentScreen(session, parent)
{
    DocumentDeclaration d;
    d.componentName = QStringLiteral("HasilCelupFrm");
    d.browseColumns = browseColumns();
    // Footers under qty1 and qty2 show their totals in the kilogram and piece formats.
    d.browseFooters = {{QStringLiteral("qty1"), QStringLiteral("qty1"), kKg},
                       {QStringLiteral("qty2"), QStringLiteral("qty2"), kPcs}};

    d.headerFields = {
        Stage::referenceField(QStringLiteral("No. Rencana Produksi")),
        Stage::dateField(),
        Stage::shiftField(),
        Stage::groupField(),
        Stage::divisionField(),
        Stage::processKindField(),
        {QStringLiteral("keterangan"), QStringLiteral("Keterangan"), HeaderField::Kind::Text, 40},
    };
    d.headerLookups = {Stage::divisionLookup()};

    d.lineColumns = {
        {QStringLiteral("no_mesin"), 10, QStringLiteral("Nomer"), false, QStringLiteral("MESIN")},
        {QStringLiteral("qty3"), 6, QStringLiteral("Jml"), true, QStringLiteral("MESIN")},
        {QStringLiteral("qty4"), 7, QStringLiteral("Kps"), true, QStringLiteral("MESIN")},
        {QStringLiteral("kd_item"), 10, QStringLiteral("KODE")},
        {QStringLiteral("keterangan"), 19, QStringLiteral("ITEM"), true},
        {QStringLiteral("qty8"), 10, QStringLiteral("Qty (Pcs)"), true, QStringLiteral("STOK")},
        {QStringLiteral("qty7"), 10, QStringLiteral("Qty (Kg)"), true, QStringLiteral("STOK")},
        {QStringLiteral("rasio"), 7, QStringLiteral("RASIO"), true},
        {QStringLiteral("kd_warna"), 6, QStringLiteral("Kode"), false, QStringLiteral("WARNA")},
        {QStringLiteral("warna"), 20, QStringLiteral("Warna"), true, QStringLiteral("WARNA")},
        {QStringLiteral("no_batch"), 10, QStringLiteral("NO BATCH")},
        {QStringLiteral("qty2"), 7, QStringLiteral("Pcs"), false, QStringLiteral("QTY")},
        {QStringLiteral("qty1"), 9, QStringLiteral("Kg"), true, QStringLiteral("QTY")},
        {QStringLiteral("eff"), 8, QStringLiteral("EFF"), true},
        {QStringLiteral("kd_item2"), 11, QStringLiteral("NO LOT")},
    };
    // warna and eff are not stored; lineCalcFields fills them for every line.
    d.calculatedLineFields = {{QStringLiteral("warna"), int(FieldType::Text)},
                              {QStringLiteral("eff"), int(FieldType::Numeric)}};
    // The eff format's empty third section leaves a zero efficiency blank.
    d.lineFormats = {
        {QStringLiteral("qty1"), kKg},     {QStringLiteral("qty7"), kKg},
        {QStringLiteral("qty2"), kPcs},    {QStringLiteral("qty8"), kPcs},
        {QStringLiteral("qty3"), kWhole},  {QStringLiteral("qty4"), kWhole},
        {QStringLiteral("rasio"), kRatio}, {QStringLiteral("eff"), QStringLiteral("#,0.00;-#,0.00;")}};
    // warna is the name that mColourNames holds for the line's kd_warna, or an empty string when
    // the code is unknown.
    d.lineCalcFields = [this](DocumentScreen &, Dataset &line) {
        line.field(QStringLiteral("warna"))
            .setValue(mColourNames.value(line.field(QStringLiteral("kd_warna")).asString()).toString(), true);
        // eff is kilograms per hundred of capacity: qty1 45 with qty4 60 gives 75; a capacity of
        // zero or below gives null, which avoids a division by zero.
        const double capacity = line.field(QStringLiteral("qty4")).asFloat();
        line.field(QStringLiteral("eff"))
            .setValue(capacity > 0 ? QVariant(line.field(QStringLiteral("qty1")).asFloat() * 100 / capacity)
                                   : QVariant(),
                      true);
    };

    // Lists only the MESIN locations of the stage's location (stage code 1), ordered by
    // sub-location.
    LookupDeclaration machines;
    machines.field = QStringLiteral("no_mesin");
    machines.name = QStringLiteral("QMesin");
    machines.sql = QStringLiteral("select a.kode, a.spesifikasi, a.kd_benang, a.jml, a.kps, a.eff, a.kd_sub_lokasi "
                                  "from orvena_db3.vlokasiall a where a.kd_lokasi = :kd_lokasi "
                                  "and a.jns_lokasi = 'MESIN' order by a.kd_sub_lokasi");
    machines.columns = {{QStringLiteral("kode"), 10, QStringLiteral("KODE")},
                        {QStringLiteral("spesifikasi"), 25, QStringLiteral("SPESIFIKASI")},
                        {QStringLiteral("kd_benang"), 12, QStringLiteral("BENANG")},
                        {QStringLiteral("jml"), 5, QStringLiteral("JML")},
                        {QStringLiteral("kps"), 7, QStringLiteral("KPS")},
                        {QStringLiteral("eff"), 8, QStringLiteral("EFF")}};
    machines.keyField = QStringLiteral("kd_sub_lokasi");
    machines.bind = [](DocumentScreen &screen, Dataset &list, const QString &) {
        list.setParam(QStringLiteral("kd_lokasi"), screen.stageCode(1));
    };
    // Copying jml and kps into qty3 and qty4 supplies the capacity that eff divides by.
    machines.chosen = [this](DocumentScreen &screen, const Dataset &list, Dataset &line) {
        line.field(QStringLiteral("qty3")).setValue(list.field(QStringLiteral("jml")).value(), true);
        line.field(QStringLiteral("qty4")).setValue(list.field(QStringLiteral("kps")).value(), true);
        mYarnGroup = list.field(QStringLiteral("kd_benang")).asString();
        // The item list is computed afresh for the machine's yarn group.
        if (LookupList *items = screen.lookupList(QStringLiteral("kd_item"))) {
            // Hiding and closing the item list forces its next opening to run the query again with
            // the new pkel.
            items->hide();
            items->dataset()->close();
        }
    };

    LookupDeclaration items;
    items.field = QStringLiteral("kd_item");
    items.name = QStringLiteral("QItem");
    items.sql = itemListSql();
    items.columns = {{QStringLiteral("nama_item"), 35, QStringLiteral("NAMA ITEM")},
                     {QStringLiteral("kd_item"), 10, QStringLiteral("KODE")},
                     {QStringLiteral("satuan"), 12, QStringLiteral("SATUAN")},
                     {QStringLiteral("rasio"), 5, QStringLiteral("RASIO")},
                     {QStringLiteral("qty2"), 15, QStringLiteral("QTY (Pcs)")},
                     {QStringLiteral("qty"), 15, QStringLiteral("QTY (Kg)")}};
    items.keyField = QStringLiteral("kd_item");
    // With filter set, bind receives the typed text and passes it to the query as pfilter.
    items.filter = true;
    items.bind = [this](DocumentScreen &screen, Dataset &list, const QString &filter) {
        list.setParam(QStringLiteral("pjns"), screen.stageCode(2));
        list.setParam(QStringLiteral("plokasi"), screen.stageCode(0));
        // Before any machine is chosen, pkel is sent as null rather than as an empty string.
        list.setParam(QStringLiteral("pkel"), mYarnGroup.isEmpty() ? QVariant() : QVariant(mYarnGroup));
        list.setParam(QStringLiteral("pfilter"), filter);
        list.setParam(QStringLiteral("psysdate"), screen.QMaster().field(QStringLiteral("tgl")).asDateTime());
        list.setParam(QStringLiteral("ibukti"), screen.QMaster().field(QStringLiteral("ibukti")).value());
        // qty and qty2 are defined as numeric on the list before it opens, so they show in the
        // kilogram and piece formats.
        list.defineField(QStringLiteral("qty"), FieldType::Numeric).setDisplayFormat(kKg);
        list.defineField(QStringLiteral("qty2"), FieldType::Numeric).setDisplayFormat(kPcs);
    };
    // The item's stock in pieces and kilograms goes into qty8 and qty7, which the save rules
    // compare against.
    items.chosen = [](DocumentScreen &, const Dataset &list, Dataset &line) {
        line.field(QStringLiteral("keterangan")).setValue(list.field(QStringLiteral("nama_item")).value(), true);
        line.field(QStringLiteral("kd_satuan")).setValue(list.field(QStringLiteral("kd_satuan")).value(), true);
        line.field(QStringLiteral("qty8")).setValue(list.field(QStringLiteral("qty2")).value(), true);
        line.field(QStringLiteral("qty7")).setValue(list.field(QStringLiteral("qty")).value(), true);
        line.field(QStringLiteral("rasio")).setValue(list.field(QStringLiteral("rasio")).value(), true);
    };

    LookupDeclaration colours;
    colours.field = QStringLiteral("kd_warna");
    colours.name = QStringLiteral("QWarna");
    // Only colours marked isfixed '1' are offered, sorted by name.
    colours.sql = QStringLiteral(
        "select a.warna, a.kd_warna from orvena_db3.warna_baru a where a.isfixed = '1' order by a.warna");
    colours.columns = {{QStringLiteral("warna"), 30, QStringLiteral("WARNA")},
                       {QStringLiteral("kd_warna"), 6, QStringLiteral("KODE")}};
    colours.keyField = QStringLiteral("kd_warna");
    colours.chosen = [this](DocumentScreen &, const Dataset &list, Dataset &line) {
        // Remembering the code and name lets lineCalcFields show the name when the line is
        // calculated again.
        mColourNames.remember(list.field(QStringLiteral("kd_warna")).asString(),
                              list.field(QStringLiteral("warna")).value());
        Stage::assign(line, QStringLiteral("warna"), list.field(QStringLiteral("warna")).value());
    };
    d.lineLookups = {machines, items, colours};

    // Sums only this document's lines; the pcs and kg totals appear under the qty2 and qty1
    // columns.
    d.totalsSql = QStringLiteral(
        "select sum(qty2) as pcs, sum(qty1) as kg from orvena_db3.bukti_detail a where ibukti = :ibukti");
    d.lineFooters = {{QStringLiteral("pcs"), QStringLiteral("qty2"), kPcs},
                     {QStringLiteral("kg"), QStringLiteral("qty1"), kKg}};
    d.notice = QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO MASTER ITEM DAN QTY SUDAH SESUAI !!!");

    d.headerDefaults = [](DocumentScreen &screen, Dataset &header) {
        // Transaction 793 defaults to division 313; every other transaction code defaults to 312.
        header.field(QStringLiteral("kd_div"))
            .setValue(screen.transactionCode() == QLatin1String("793") ? QStringLiteral("313") : QStringLiteral("312"),
                      true);
        header.field(QStringLiteral("jenis")).setValue(QStringLiteral("-"), true);
        header.field(QStringLiteral("status")).setValue(QStringLiteral("IN"), true);
    };
    // A new line starts with all four quantities at zero and its batch set to the header's tgl
    // formatted as dd/mm/yy.
    d.lineDefaults = [](DocumentScreen &screen, Dataset &line) {
        for (const char *quantity : {"qty1", "qty2", "qty3", "qty4"})
            line.field(QLatin1String(quantity)).setValue(0, true);
        line.field(QStringLiteral("no_batch"))
            .setValue(formatDate(screen.QMaster().field(QStringLiteral("tgl")).asDateTime().date(),
                                 QStringLiteral("dd/mm/yy")),
                      true);
    };

    // Shared by the first two rules, so that a refused or warned line has its pieces and kilograms
    // cleared.
    auto zeroQuantities = [](Dataset &line) {
        line.field(QStringLiteral("qty2")).setValue(0, true);
        line.field(QStringLiteral("qty1")).setValue(0, true);
    };
    // The stock checks come first, with qty8 being the item's stock in pieces; the compute rule
    // then derives qty1 from qty2 before the field checks.
    d.lineRules = {
        SaveRule::refuse(QStringLiteral("QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!"),
                         [](const Dataset &line) { return line.field(QStringLiteral("qty8")).asFloat() < 0; },
                         zeroQuantities),
        SaveRule::warn(QStringLiteral("QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!"),
                       [](const Dataset &line) {
                           // A stock of 10 pieces with a result of 12 triggers the warning and
                           // clears the quantities.
                           return line.field(QStringLiteral("qty8")).asFloat() <
                                  line.field(QStringLiteral("qty2")).asFloat();
                       },
                       zeroQuantities),
        SaveRule::compute([](Dataset &line) {
            // qty1 is qty2 times rasio, rounded to four places: 12 pieces at 1.25 give 15.0; zero
            // pieces give 0.0 without reading the ratio, and a zero ratio makes the later QTY
            // check refuse the line.
            const double pieces = line.field(QStringLiteral("qty2")).asFloat();
            line.field(QStringLiteral("qty1"))
                .setValue(pieces != 0 ? roundTo(pieces * line.field(QStringLiteral("rasio")).asFloat(), 4) : 0.0,
                          true);
        }),
        SaveRule::requireFilled(QStringLiteral("kd_item"), QStringLiteral("BARANG harus diisi !")),
        SaveRule::requireNonZero(QStringLiteral("qty1"), QStringLiteral("QTY harus diisi !")),
        SaveRule::requireFilled(QStringLiteral("kd_warna"), QStringLiteral("WARNA harus diisi !")),
        SaveRule::requireFilled(QStringLiteral("no_batch"), QStringLiteral("NO BATCH harus diisi !")),
        SaveRule::requireFilled(QStringLiteral("kd_sub_lokasi"), QStringLiteral("LOKASI harus diisi !")),
    };

    d.printBrowse = [this](DocumentScreen &) { printList(); };
    d.printDocument = [this](DocumentScreen &, bool a4, bool preview) { printDocument(a4, preview); };
    d.designBrowse = [this](DocumentScreen &) { designList(); };

    d.afterPostingProcedure = true;
    d.sopPage = false;
    d.exports = {ExportButton{ExportDialogue::Variant::Html},
                 ExportButton{ExportDialogue::Variant::Xlk, QStringLiteral("HASIL CELUP")}};

    declare(std::move(d));
    mColourNames.follow(*this);
    // kd_item2, shown as NO LOT, is a required text of up to 22 characters on every line.
    QDetail().defineField(QStringLiteral("kd_item2"), FieldType::Text, 22).setRequired(true);
    // The browse shows tgl as a date only.
    QBrowse().defineField(QStringLiteral("tgl"), FieldType::DateTime).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    QBrowse().defineField(QStringLiteral("qty1"), FieldType::Numeric).setDisplayFormat(kKg);
    QBrowse().defineField(QStringLiteral("qty2"), FieldType::Numeric).setDisplayFormat(kPcs);
    // Machine counts and capacities are whole numbers, efficiencies percentages, ratios kilograms per piece.
    for (const char *whole : {"jml", "qty3", "qty4"})
        QBrowse().defineField(QLatin1String(whole), FieldType::Numeric).setDisplayFormat(kWhole);
    for (const char *percent : {"eff", "eff_mesin"})
        QBrowse().defineField(QLatin1String(percent), FieldType::Numeric).setDisplayFormat(kPercent);
    QBrowse().defineField(QStringLiteral("rasio"), FieldType::Numeric).setDisplayFormat(kRatio);
}

void THasilCelupFrm::printList()
{
    // Each browse row becomes a report row, so the printout follows the grid's current rows and
    // their order.
    const report::DatasetRowSource rows(QBrowse());
    const report::ReportData data =
        HasilCelupReports::browseData(rows, screenCaption(), periodText(false), periodText(true),
                                      companyOf(session()), transactionRow(*this), session().printStamp());
    // The layout stored on the connection under BrowseKey is used, with browseLayout() given as
    // the default.
    const report::ReportLayoutStore store(session().connection());
    report::previewReport(store.layoutFor(HasilCelupReports::BrowseKey, HasilCelupReports::browseLayout()),
                          data, this);
}

void THasilCelupFrm::printDocument(bool a4, bool preview)
{
    Connection &connection = session().connection();
    // The header, lines and division are read from the database by the document's key, not from
    // the screen's datasets.
    const QVariant ibukti = QMaster().field(QStringLiteral("ibukti")).value();
    const QVariantMap header = firstRow(connection.exec(
        QStringLiteral("select a.* from orvena_db3.bukti a where a.ibukti = $1"), {ibukti},
        QStringLiteral("document for printing")));
    // With no stored header row for this key, nothing is printed and nothing is shown.
    if (header.isEmpty())
        return;
    // Lines come in ibukti_detail order; the left join keeps a line whose colour code has no
    // match, with a null colour name.
    const QueryResult lines = connection.exec(
        QStringLiteral("select a.*, w.warna from orvena_db3.bukti_detail a "
                       "left join orvena_db3.warna_baru w on w.kd_warna = a.kd_warna "
                       "where a.ibukti = $1 order by a.ibukti_detail"),
        {ibukti}, QStringLiteral("lines for printing"));
    // The division name is looked up from the header's kd_div; when no row matches, toString()
    // gives an empty string.
    const QString division =
        connection
            .scalar(QStringLiteral("select nama_divisi from orvena_db3.vdivisi where kd_div = $1"),
                    {header.value(QStringLiteral("kd_div"))}, QStringLiteral("division name"))
            .toString();
    const report::QueryResultRowSource rows(lines);
    const report::ReportData data = HasilCelupReports::documentData(
        rows, header, transactionRow(*this), division, companyOf(session()), session().printStamp());

    const report::ReportLayoutStore store(connection);
    report::Report layout =
        store.layoutFor(HasilCelupReports::DocumentKey, HasilCelupReports::documentLayout());
    // The stored or default layout's paper is overridden by the caller's choice of A4 or A5.
    layout.page.setPaper(a4 ? QStringLiteral("A4") : QStringLiteral("A5"));
    const report::Destination to = preview ? report::Destination::Preview : report::Destination::Printer;
    QString error;
    // A failure to present the report is shown as a warning with the report's error text.
    if (!report::presentReport(layout, data, to, this, &error))
        showMessage(error, Prompt::Icon::Warning);
}

void THasilCelupFrm::designList()
{
    // Unlike printList, database errors raised while reading the layout or building the data are
    // caught here and shown.
    try {
        const report::DatasetRowSource rows(QBrowse());
        const report::ReportData data = HasilCelupReports::browseData(
            rows, screenCaption(), periodText(false), periodText(true), companyOf(session()),
            transactionRow(*this), session().printStamp());
        report::ReportLayoutStore store(session().connection());
        report::ReportDesigner::design(store, HasilCelupReports::BrowseKey, HasilCelupReports::browseLayout(),
                                       data, this);
    } catch (const DbError &error) {
        showDatabaseError(error);
    }
}

DocumentScreen *openHasilCelupFrm(const QString &menuItem, const QString &transactionCode, const QString &caption,
                                  const QStringList &stageCodes)
{
    // The lambda lets openDocumentScreen construct the screen for the given session; the menu
    // item, transaction code, caption and stage codes are passed through unchanged.
    return openDocumentScreen([](DocumentSession &session) { return new THasilCelupFrm(session); }, menuItem,
                              transactionCode, caption, stageCodes);
}
