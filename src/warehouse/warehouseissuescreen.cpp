/*
 * Implements the warehouse's outgoing-goods document screen in four kinds (Issue, Preparation,
 * Partner and Order), all on one DocumentScreen whose declaration varies with mKind. declaration()
 * sets the browse, header and line layout and attaches lambdas for defaults, field changes,
 * calculated fields and one save rule. That save rule is runLineRules: it sends each line to
 * settleIssueLine, settlePartnerLine or settleOrderLine, which fill in the missing quantity and
 * reject a line by throwing Abort. addControls adds a row of controls under the line grid, two
 * filter buttons in the stock list and total labels on the browse page. The recipe and direction
 * of the last line carry into new lines until a different document loads. The last shift, group
 * and division carry into new order headers, and colour names and yarn groups are cached per code.
 */
#include "warehouseissuescreen.h"

#include "warehousedocument.h"
#include "warehouseissueprinting.h"

#include "production/stagedeclarations.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "core/formats.h"
#include "core/prompt.h"
#include "documents/documentsession.h"
#include "widgets/datagrid.h"
#include "widgets/datepicker.h"
#include "widgets/fieldbinder.h"
#include "widgets/lookuplist.h"
#include "rights/screenopening.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace {

// The formats have sections for positive, negative and zero values separated by ';'. KgTotal shows
// two decimals and a dash for zero. PcsList groups whole numbers and also shows a dash for zero.
const QString KgTotal = QStringLiteral("#,0.00;-#,0.00;-");
const QString IssueFooter = QStringLiteral("#,##0.##;(#,##0.##);-");
const QString OrderQuantity = QStringLiteral("#,##0.######;(#,##0.######); ");
const QString KgList = QStringLiteral("#,##0.######;(#,##0.######); ");
const QString PcsList = QStringLiteral("#,#;(#,#);-");
const QString TooMuch = QStringLiteral("Tidak boleh lebih dari Stok Gudang !");
const QString KeluarProses = QStringLiteral("KELUAR PROSES");

double round4(double value) {
    return std::round(value * 10000.0) / 10000.0;
}
double num(const Dataset &row, const char *field) {
    return row.field(QLatin1String(field)).asFloat();
}
// Trims the value, so a code made only of spaces counts as empty in the required-field checks.
QString text(const Dataset &row, const char *field) {
    return row.field(QLatin1String(field)).asString().trimmed();
}
void put(Dataset &row, const char *field, const QVariant &value) {
    row.field(QLatin1String(field)).setValue(value, true);
}

} // namespace

double WarehouseIssueScreen::sentKilograms(double pieces, double gross, double springs, double springTare,
                                           double sacks, double sackTare) {
    const double kg = pieces * gross / springs - (pieces * springTare + sacks * sackTare / springs);
    // Formatted with "0.00" and read back.
    return QString::number(kg, 'f', 2).toDouble();
}

// declaration() declares the kd_item lookup and the ttd4 header field, so declare() runs before
// addControls, which looks both up.
WarehouseIssueScreen::WarehouseIssueScreen(DocumentSession &session, Kind kind, QWidget *parent)
    : DocumentScreen(session, parent), mKind(kind) {
    declare(declaration());
    addControls();
    // The recipe list is shared with the recipe office, which adds recipes all day: "&Refresh" reads it
    // again without closing it.
    if (LookupList *recipes = lookupList(QStringLiteral("no_bukti")))
        recipes->setRefreshEnabled(true);
    // The printed issue is looked at before it goes to paper.
    previewBox()->setChecked(true);
    // Orders show the date with the month name and the other kinds as day/month/year. Every
    // quantity column gets the same browse format for the kind.
    QBrowse().defineField(QStringLiteral("tanggal"), FieldType::DateTime)
        .setDisplayFormat(mKind == Kind::Order ? QStringLiteral("dd mmm yyyy") : QStringLiteral("dd/mm/yyyy"));
    const QString browseQuantity = mKind == Kind::Order ? OrderQuantity : IssueFooter;
    for (const char *name : {"qty1", "qty2", "qty3", "qty6", "qty7", "qty8", "qty9", "qty10"})
        QBrowse().defineField(QLatin1String(name), FieldType::Numeric).setDisplayFormat(browseQuantity);
    // The order list shows a ratio with six decimals, a negative one in brackets.
    if (mKind == Kind::Order)
        QBrowse().defineField(QStringLiteral("rasio"), FieldType::Numeric)
            .setDisplayFormat(QStringLiteral("0.000000;(0.000000)"));
    // Every reload of the browse rows recomputes the total and recipe labels.
    connect(&QBrowse(), &Dataset::rowsReset, this, [this] { refreshBrowseLabels(); });
    // A document loaded (list, number search, new) forgets the recipe and direction of the last line.
    connect(&QMaster(), &Dataset::rowsReset, this, [this] {
        // The document is identified by ibukti. A closed or empty master gives a null QVariant. A
        // reset that brings back the same document keeps the carried recipe and direction. Only a
        // different number, or a change between a document and none, clears them.
        const QVariant loaded = QMaster().isOpen() && !QMaster().isEmpty()
                                    ? QMaster().field(QStringLiteral("ibukti")).value()
                                    : QVariant();
        if (loaded != mLoadedDocument) {
            mLoadedDocument = loaded;
            mLastRecipe.clear();
            mLastDirection.clear();
        }
    });
}

// On each show the Issue kind shows the no_resep header field only when the transaction code is
// 686. The other kinds leave the field as it is.
void WarehouseIssueScreen::showEvent(QShowEvent *event) {
    DocumentScreen::showEvent(event);
    if (mKind == Kind::Issue)
        WarehouseDocument::showHeaderField(*this, QStringLiteral("no_resep"),
                                           transactionCode() == QLatin1String("686"));
}

// The header's no_resep field holds the document kind, such as KELUAR PROSES or KOREKSI, as
// headerDefaults and headerFieldChange use it. A closed header yields an empty string, which
// matches no kind.
QString WarehouseIssueScreen::issueKind() const {
    return QMaster().isOpen() ? QMaster().field(QStringLiteral("no_resep")).asString() : QString();
}

// Most of the description is shared. Orders drop the kind choice, the location and ISPOST browse
// columns and the notice. The partner kind adds the partner fields, the stock-taking columns and a
// different browse view.
DocumentDeclaration WarehouseIssueScreen::declaration() {
    const bool order = mKind == Kind::Order;
    const bool partner = mKind == Kind::Partner;
    const QString component = mKind == Kind::Issue         ? QStringLiteral("ValidasiKeluarBBFrm")
                              : mKind == Kind::Preparation ? QStringLiteral("PengeluaranPCSFrm")
                              : partner                    ? QStringLiteral("ValidasiKeluarKeMitraFrm")
                                                           : QStringLiteral("OrderCelupFrm");
    DocumentDeclaration d = WarehouseDocument::declaration(
        component, QStringLiteral("TRANSAKSI KELUAR LAINNYA GW"),
        partner ? QStringLiteral("Tanggal Akhir harus LEBIH BESAR dari Tanggal Awal !")
                : QStringLiteral("Tanggal Akhir harus Lebih Besar atau Sama Dengan Tanggal Awal !"),
        false);
    // The partners' browse view has a name of its own; the orders' view is the screen's name alone.
    if (partner)
        d.browseView = QStringLiteral("orvena_db3.vvalidasikeluarMITRAfrm4");
    else if (order)
        d.browseView = QStringLiteral("orvena_db3.vordercelupfrm");

    // Browse page.
    const QString goods = QStringLiteral("BARANG");
    // Entries give field, width and caption, and some add a flag and a group caption. Columns that
    // share a group caption, such as BARANG or LUSI, are grouped under it.
    d.browseColumns = {{QStringLiteral("ibukti"), 10, QStringLiteral("NO REG")},
                       {QStringLiteral("no_nota"), 14, QStringLiteral("NO NOTA")},
                       {QStringLiteral("tanggal"), 11, QStringLiteral("TANGGAL")}};
    if (partner)
        d.browseColumns.append({QStringLiteral("ttd4"), 20, QStringLiteral("NAMA MITRA")});
    if (!order)
        d.browseColumns.append({QStringLiteral("jns_lainnya"), 14, QStringLiteral("JENIS")});
    d.browseColumns.append({QStringLiteral("no_bukti"), 15, order ? QStringLiteral("NO_RESEP")
                                                                  : QStringLiteral("NO RESEP")});
    d.browseColumns.append({QStringLiteral("kode_brg"), 9, QStringLiteral("Kode"), false, goods});
    d.browseColumns.append({QStringLiteral("nama_brg"), 30, QStringLiteral("Nama"), false, goods});
    // On orders, colour and ratio carry no group caption.
    d.browseColumns.append({QStringLiteral("warna"), 15, QStringLiteral("WARNA"), false, order ? QString() : goods});
    if (!partner)
        d.browseColumns.append({QStringLiteral("rasio"), 8, QStringLiteral("RASIO"), false, order ? QString() : goods});
    if (!order)
        d.browseColumns.append({QStringLiteral("lokasi"), 9, QStringLiteral("LOKASI"), false, goods});
    // Each direction adds a Kg column and then a Pcs column: LUSI reads qty1/qty2, PAKAN qty6/qty7
    // and LAINNYA qty3/qty8. refreshBrowseLabels sums the same pairs.
    const char *pairs[3][3] = {{"qty1", "qty2", "LUSI"}, {"qty6", "qty7", "PAKAN"}, {"qty3", "qty8", "LAINNYA"}};
    for (const auto &pair : pairs) {
        d.browseColumns.append({QLatin1String(pair[0]), 11, QStringLiteral("Kg"), false, QLatin1String(pair[2])});
        d.browseColumns.append({QLatin1String(pair[1]), 5, QStringLiteral("Pcs"), false, QLatin1String(pair[2])});
    }
    if (partner) {
        d.browseColumns.append({QStringLiteral("rasio"), 8, QStringLiteral("RASIO")});
        d.browseColumns.append({QStringLiteral("qty9"), 11, QStringLiteral("Kg"), false, QStringLiteral("AMBIL STOK")});
        d.browseColumns.append({QStringLiteral("qty10"), 5, QStringLiteral("Pcs"), false, QStringLiteral("AMBIL STOK")});
    }
    if (!order)
        d.browseColumns.append(GridColumn::checkBox(QStringLiteral("ispost"), 6, QStringLiteral("ISPOST")));
    // The order footer has an empty zero section. The other kinds use IssueFooter, which shows
    // zero as "-".
    const QString footer = order ? QStringLiteral("#,##0.######;(#,##0.######);") : IssueFooter;
    for (const char *name : {"qty1", "qty2", "qty6", "qty7", "qty3", "qty8"})
        d.browseFooters.append({QLatin1String(name), QLatin1String(name), footer});
    if (partner)
        for (const char *name : {"qty9", "qty10"})
            d.browseFooters.append({QLatin1String(name), QLatin1String(name), footer});

    // Header.
    d.headerFields = WarehouseDocument::headerFields(
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
        order ? QStringList{"A", "B", "C", "D", "E", "F"} : QStringList{"A", "B", "C", "D", "E", "F", "G"});
    d.headerFields.append(
        {QStringLiteral("ibukti"), QStringLiteral("NO REG"), HeaderField::Kind::Text, 10, {}, false, true});
    // headerFields[3] is the fourth field that WarehouseDocument::headerFields built, and orders
    // caption it "Tgl.".
    if (order)
        d.headerFields[3].caption = QStringLiteral("Tgl.");
    else if (mKind == Kind::Preparation)
        d.headerFields.append(WarehouseDocument::kindField({KeluarProses, QStringLiteral("TAMBAHAN")}));
    else
        d.headerFields.append(WarehouseDocument::kindField(
            {QStringLiteral("KOREKSI"), QStringLiteral("PROSES ULANG"), KeluarProses, QStringLiteral("LAINNYA")}));
    if (partner) {
        d.headerFields.append({QStringLiteral("ttd4"), QStringLiteral("Mitra Tujuan"), HeaderField::Kind::Lookup, 30});
        d.headerFields.append({QStringLiteral("qty_berat"), QStringLiteral("Berat Bruto"), HeaderField::Kind::Text, 10});
        d.headerFields.append(
            {QStringLiteral("qty_spring"), QStringLiteral("Total Jml Spring"), HeaderField::Kind::Text, 10});
    }
    // The key column mitra is the name cut to 30 characters. addControls limits the ttd4 editor to
    // the same 30 characters.
    if (partner) {
        LookupDeclaration partners;
        partners.field = QStringLiteral("ttd4");
        partners.name = QStringLiteral("QMitra");
        // The header keeps at most 30 characters of the partner's name.
        partners.sql = QStringLiteral("select left(a.nama_mitra, 30) as mitra, a.nama_mitra, a.kd_mitra "
                                      "from orvena_db3.pabrik_mitra a order by a.nama_mitra");
        partners.columns = {{QStringLiteral("nama_mitra"), 30, QStringLiteral("NAMA_MITRA")},
                            {QStringLiteral("kd_mitra"), 8, QStringLiteral("KD_MITRA")}};
        partners.keyField = QStringLiteral("mitra");
        d.headerLookups.append(partners);
    }
    if (order)
        d.notice.clear();

    // Every new header gets status OUT. Orders are flagged order_celup and reuse the shift, group
    // and division last typed, which headerFieldChange records. The other kinds get
    // WarehouseDocument's defaults and start as KELUAR PROSES. The exception is an Issue whose
    // code is not 686, which keeps whatever the defaults set.
    d.headerDefaults = [this](DocumentScreen &screen, Dataset &header) {
        put(header, "status", QStringLiteral("OUT"));
        if (mKind == Kind::Order) {
            put(header, "order_celup", true);
            if (!mLastShift.isEmpty())
                put(header, "shift", mLastShift);
            if (!mLastGroup.isEmpty())
                put(header, "grup", mLastGroup);
            if (!mLastDivision.isEmpty())
                put(header, "kd_div", mLastDivision);
        } else {
            WarehouseDocument::newHeaderDefaults(header, QStringLiteral("OUT"));
            if (mKind != Kind::Issue || screen.transactionCode() == QLatin1String("686"))
                put(header, "no_resep", KeluarProses);
        }
        // The stock list is hidden and its dataset closed on each new header, so rows read for the
        // previous document do not stay shown.
        if (LookupList *list = screen.lookupList(QStringLiteral("kd_item"))) {
            list->hide();
            list->dataset()->close();
        }
    };
    // Field names are compared in lower case. After the 686 rule, only orders continue, and they
    // remember shift, group and division for headerDefaults.
    d.headerFieldChange = [this](DocumentScreen &, Field &field) {
        const QString name = field.name().toLower();
        // On 686 the taken kilograms are typed only for a correction ("KOREKSI").
        if (name == QLatin1String("no_resep") && mKind == Kind::Issue &&
            transactionCode() == QLatin1String("686"))
            wwDBGrid1()->setColumnReadOnly(QStringLiteral("qty3"), field.asString() != QLatin1String("KOREKSI"));
        if (mKind != Kind::Order)
            return;
        if (name == QLatin1String("shift"))
            mLastShift = field.asString();
        else if (name == QLatin1String("grup"))
            mLastGroup = field.asString();
        else if (name == QLatin1String("kd_div"))
            mLastDivision = field.asString();
    };

    // Lines.
    const QString taken = partner ? QStringLiteral("DIAMBIL ke MITRA") : QStringLiteral("DIAMBIL");
    const QString colour = QStringLiteral("WARNA");
    const QString store = order ? QStringLiteral("STOK GUDANG") : QStringLiteral("GUDANG");
    // Orders list the recipe and direction first. The fourth value marks a column read-only, which
    // the partner's qty3 shows: it starts read-only there and Edit KG unlocks it. Here only ORDER
    // Kg and Pcs are left open among the quantities.
    if (order) {
        d.lineColumns = {{QStringLiteral("no_bukti"), 15, QStringLiteral("NO RESEP")},
                         {QStringLiteral("status"), 6, QStringLiteral("ARAH")},
                         {QStringLiteral("kd_item"), 10, QStringLiteral("KODE")},
                         {QStringLiteral("keterangan"), 21, QStringLiteral("ITEM"), true},
                         {QStringLiteral("kd_warna"), 6, QStringLiteral("Kode"), true, colour},
                         {QStringLiteral("warna"), 30, QString(), true, colour},
                         {QStringLiteral("kd_sub_lokasi2"), 8, QStringLiteral("Lokasi"), true, QStringLiteral("GUDANG")},
                         {QStringLiteral("qty1"), 10, QStringLiteral("Kg"), true, store},
                         {QStringLiteral("qty6"), 7, QStringLiteral("Pcs"), true, store},
                         {QStringLiteral("qty3"), 8, QStringLiteral("Kg"), false, QStringLiteral("ORDER")},
                         {QStringLiteral("qty8"), 6, QStringLiteral("Pcs"), false, QStringLiteral("ORDER")}};
        d.calculatedLineFields = {{QStringLiteral("warna"), int(FieldType::Text)}};
    } else {
        d.lineColumns = {{QStringLiteral("kd_item"), 10, QStringLiteral("KODE")},
                         {QStringLiteral("qty8"), 7, QStringLiteral("Pcs"), false, taken},
                         {QStringLiteral("qty3"), 9, QStringLiteral("Kg"), partner, taken},
                         {QStringLiteral("kd_warna"), 6, QStringLiteral("Kode"), true, colour},
                         {QStringLiteral("warna"), 17, QString(), true, colour},
                         {QStringLiteral("kd_sub_kel"), 12, QStringLiteral("JENIS BENANG"), true},
                         {QStringLiteral("keterangan"), 25, QStringLiteral("KETERANGAN ITEM PATAL"), true}};
        if (partner) {
            d.lineColumns.append({QStringLiteral("qty9"), 9, QStringLiteral("Kg"), true, QStringLiteral("AMBIL STOK")});
            d.lineColumns.append({QStringLiteral("qty10"), 7, QStringLiteral("Pcs"), true, QStringLiteral("AMBIL STOK")});
        }
        d.lineColumns.append({QStringLiteral("rasio"), 7, QStringLiteral("RASIO"), true});
        d.lineColumns.append({QStringLiteral("qty6"), 7, QStringLiteral("Pcs"), true, store});
        d.lineColumns.append({QStringLiteral("qty1"), 9, QStringLiteral("Kg"), true, store});
        d.lineColumns.append({QStringLiteral("kd_sub_lokasi2"), 8, QStringLiteral("Lokasi"), true, store});
        if (partner) {
            d.lineColumns.append({QStringLiteral("no_bukti"), 15, QStringLiteral("NO RESEP")});
            d.lineColumns.append({QStringLiteral("status"), 8, QStringLiteral("ARAH")});
        } else {
            d.lineColumns.append({QStringLiteral("status"), 8, QStringLiteral("ARAH")});
            d.lineColumns.append({QStringLiteral("no_bukti"), 15, QStringLiteral("NO RESEP")});
        }
        d.calculatedLineFields = {{QStringLiteral("warna"), int(FieldType::Text)},
                                  {QStringLiteral("kd_sub_kel"), int(FieldType::Text)}};
    }
    // The calculated fields come from the caches: colourName and yarnGroup query the database only
    // for a code not yet seen. A choice in the stock list seeds both caches.
    d.lineCalcFields = [this](DocumentScreen &, Dataset &line) {
        line.field(QStringLiteral("warna")).setValue(colourName(text(line, "kd_warna")), true);
        if (mKind != Kind::Order)
            line.field(QStringLiteral("kd_sub_kel")).setValue(yarnGroup(text(line, "kd_item")), true);
    };
    // qty10 is captioned Pcs but uses KgList rather than PcsList, so the derived fractional pieces
    // show with up to six decimals.
    d.lineFormats = {{QStringLiteral("qty1"), KgList}, {QStringLiteral("qty3"), KgList},
                     {QStringLiteral("qty9"), KgList}, {QStringLiteral("qty6"), PcsList},
                     {QStringLiteral("qty8"), PcsList}, {QStringLiteral("qty10"), KgList},
                     {QStringLiteral("rasio"), QStringLiteral("0.000000")}};

    // A fixed three-row list built from a VALUES clause and ordered by n, so LUSI, PAKAN and
    // LAINNYA keep that order. The chosen arah goes into the line's status.
    LookupDeclaration directions;
    directions.field = QStringLiteral("status");
    directions.name = QStringLiteral("QArah");
    directions.sql = QStringLiteral("select v.arah from (values (1, 'LUSI'), (2, 'PAKAN'), (3, 'LAINNYA')) "
                                    "as v(n, arah) order by v.n");
    directions.columns = {{QStringLiteral("arah"), 10, QStringLiteral("ARAH")}};
    directions.keyField = QStringLiteral("arah");
    LookupDeclaration places = WarehouseDocument::placeLookup(QStringLiteral("kd_sub_lokasi"), false);
    // After a location is chosen, the Lokasi box under the grid takes the line's new
    // kd_sub_lokasi.
    places.chosen = [this](DocumentScreen &, const Dataset &, Dataset &) {
        if (mDestination)
            mDestination->setText(QDetail().field(QStringLiteral("kd_sub_lokasi")).asString());
    };
    d.lineLookups = {stockList(), recipeList(), directions, places};

    // Totals are read from the stored lines of the document under :ibukti, not summed in the grid.
    // Each alias feeds the footer of the column paired with it below.
    d.totalsSql = QStringLiteral("select sum(qty6) as pcs, sum(qty1) as kg, sum(qty8) as pcs2, sum(qty3) as kg2 "
                                 "from orvena_db3.bukti_detail4 a where a.ibukti = :ibukti");
    // Each footer in its column's format: "0,0" would print five cones as "05".
    d.lineFooters = {{QStringLiteral("pcs"), QStringLiteral("qty6"), PcsList},
                     {QStringLiteral("kg"), QStringLiteral("qty1"), KgList},
                     {QStringLiteral("pcs2"), QStringLiteral("qty8"), PcsList},
                     {QStringLiteral("kg2"), QStringLiteral("qty3"), KgList}};

    // A new line takes the recipe and direction of the last line that reached the save rule, a
    // location of stageCode(1) followed by "-10000", and "-" as batch. On orders the four
    // quantities start as null.
    d.lineDefaults = [this](DocumentScreen &screen, Dataset &line) {
        if (!mLastRecipe.isEmpty())
            put(line, "no_bukti", mLastRecipe);
        if (!mLastDirection.isEmpty())
            put(line, "status", mLastDirection);
        // stageCode(1) is also the vjns_lokasi parameter of the default stock list, so the default
        // location comes from the same stage value.
        put(line, "kd_sub_lokasi", screen.stageCode(1) + QStringLiteral("-10000"));
        put(line, "no_batch", QStringLiteral("-"));
        if (mKind == Kind::Order)
            for (const char *name : {"qty1", "qty3", "qty6", "qty8"})
                put(line, name, QVariant());
    };
    // Example: 12 pieces at ratio 1.25 set qty3 to 15.0. Partner and order lines get their weight
    // only when the save rule runs.
    d.lineFieldChange = [this](DocumentScreen &, Field &field) {
        // Taken kilograms follow the taken pieces at once on the issue screens.
        if ((mKind == Kind::Issue || mKind == Kind::Preparation) && field.name().toLower() == QLatin1String("qty8"))
            put(QDetail(), "qty3", round4(field.asFloat() * num(QDetail(), "rasio")));
    };
    // runLineRules is the lines' only save rule. The Abort thrown by refuse leaves it part-way
    // with its message.
    d.lineRules = {SaveRule::compute([this](Dataset &line) { runLineRules(line); })};

    // The rest of the family's departures.
    d.printDocument = [partner](DocumentScreen &screen, bool a4, bool preview) {
        WarehouseIssuePrinting::printIssue(screen, partner, a4, preview);
    };
    d.afterPostingProcedure = true;
    d.newKeepsUnposted = true;
    d.browsePrintShown = false;
    if (order) {
        d.periodRule = PeriodRule::MonthDates;
        d.periodEndMessage.clear();
        d.inputHoursRule = false;
        d.numberSearchChecksCode = false;
        d.cellColours = false;
        d.dateStaysEditable = true;
        d.sopPage = false;
        d.refreshCaption = QStringLiteral("&Ok");
        d.exports = {ExportButton{ExportDialogue::Variant::Xlk, QStringLiteral("TRANSAKSI KELUAR LAINNYA GW")}};
    } else if (partner) {
        // This needs WarehouseDocument::declaration to have given at least one export entry.
        d.exports.first().ignoresRight = true;
    }
    return d;
}

// The kd_item lookup reads one of three stock functions depending on the kind. All of them take
// the document date and the item and colour filters. Order and the default kinds add the goods
// stage, and the default adds the location stage too. The default branch covers both Issue and
// Partner.
LookupDeclaration WarehouseIssueScreen::stockList() {
    LookupDeclaration items;
    items.field = QStringLiteral("kd_item");
    items.name = QStringLiteral("QItem");
    switch (mKind) {
    case Kind::Preparation:
        // The warehouse stock as of the document's date, read (not stored) whenever the list opens.
        items.sql = QStringLiteral(
            "select * from orvena_db3.flist_stok_681(:tgl::date, :item::varchar, :warna::varchar)");
        break;
    case Kind::Order:
        items.sql = QStringLiteral("select * from orvena_db3.flist_stok_order(:tgl::date, :vjns_brg::varchar, "
                                   ":item::varchar, :warna::varchar)");
        break;
    default:
        items.sql = QStringLiteral("select * from orvena_db3.flist_stok_keluar(:tgl::date, :vjns_brg::varchar, "
                                   ":vjns_lokasi::varchar, :item::varchar, :warna::varchar)");
    }
    if (mKind == Kind::Order)
        items.columns = {{QStringLiteral("nama_item"), 35, QStringLiteral("NAMA ITEM")},
                         {QStringLiteral("warna"), 12, QStringLiteral("WARNA")},
                         {QStringLiteral("no_batch"), 10, QStringLiteral("NO BATCH")},
                         {QStringLiteral("kd_item"), 10, QStringLiteral("KODE")},
                         {QStringLiteral("kd_sub_lokasi"), 10, QStringLiteral("LOKASI")},
                         {QStringLiteral("qty"), 6, QStringLiteral("KG")},
                         {QStringLiteral("qty2"), 6, QStringLiteral("PCS")}};
    else
        items.columns = {{QStringLiteral("kd_sub_kel"), 12, QStringLiteral("JENIS BENANG")},
                         {QStringLiteral("nama_item"), 30, QStringLiteral("KETERANGAN ITEM PATAL")},
                         {QStringLiteral("warna"), 15, QStringLiteral("WARNA")},
                         {QStringLiteral("kd_item"), 10, QStringLiteral("KODE")},
                         {QStringLiteral("rasio"), 7, QStringLiteral("RASIO")},
                         {QStringLiteral("kd_sub_lokasi"), 9, QStringLiteral("LOKASI")},
                         {QStringLiteral("qty2"), 8, QStringLiteral("PCS")},
                         {QStringLiteral("qty"), 10, QStringLiteral("KG")}};
    if (mKind == Kind::Preparation)
        items.columns.append({QStringLiteral("tgl_stok"), 11, QStringLiteral("TGL_STOK")});
    items.keyField = QStringLiteral("kd_item");
    // Each parameter is set only where the kind's SQL names it: Preparation has no vjns_brg or
    // vjns_lokasi, and Order has no vjns_lokasi. The date comes from the header's tgl each time
    // the list binds. The filters come from the two filter buttons.
    items.bind = [this](DocumentScreen &screen, Dataset &list, const QString &) {
        const QDate date = screen.QMaster().field(QStringLiteral("tgl")).asDateTime().date();
        list.setParam(QStringLiteral("tgl"), date);
        if (mKind != Kind::Preparation) {
            list.setParam(QStringLiteral("vjns_brg"), screen.stageCode(0));
            if (mKind != Kind::Order)
                list.setParam(QStringLiteral("vjns_lokasi"), screen.stageCode(1));
        }
        list.setParam(QStringLiteral("item"), mItemFilter);
        list.setParam(QStringLiteral("warna"), mColourFilter);
        list.defineField(QStringLiteral("qty"), FieldType::Numeric).setDisplayFormat(KgList);
        list.defineField(QStringLiteral("qty2"), FieldType::Numeric).setDisplayFormat(PcsList);
    };
    // The colour name and yarn group of the chosen row go into the caches, so lineCalcFields need
    // not query for them. Orders do not read the list's kd_sub_kel.
    items.chosen = [this](DocumentScreen &, const Dataset &list, Dataset &line) {
        mColourNames.insert(list.field(QStringLiteral("kd_warna")).asString(),
                            list.field(QStringLiteral("warna")).asString());
        if (mKind != Kind::Order)
            mYarnGroups.insert(list.field(QStringLiteral("kd_item")).asString(),
                               list.field(QStringLiteral("kd_sub_kel")).asString());
        put(line, "keterangan", list.field(QStringLiteral("nama_item")).value());
        put(line, "rasio", list.field(QStringLiteral("rasio")).value());
        // The stock quantities are renamed on copy: the list's qty (kg) goes to qty1 and qty2
        // (pieces) to qty6. These are the limits that settleIssueLine and settlePartnerLine check
        // against.
        put(line, "qty1", list.field(QStringLiteral("qty")).value());
        put(line, "qty6", list.field(QStringLiteral("qty2")).value());
        put(line, "kd_warna", list.field(QStringLiteral("kd_warna")).value());
        put(line, "kd_sub_lokasi2", list.field(QStringLiteral("kd_sub_lokasi")).value());
        put(line, "kd_satuan", list.field(QStringLiteral("kd_satuan")).value());
        put(line, "no_batch", QStringLiteral("-"));
        // Preparation keeps the stock date of the chosen row in the line's jam1.
        if (mKind == Kind::Preparation)
            put(line, "jam1", list.field(QStringLiteral("tgl_stok")).value());
        // On Issue and Preparation a new item clears the taken amounts, so amounts typed against
        // another item's stock are not carried over. Partner lines keep theirs.
        if (mKind == Kind::Issue || mKind == Kind::Preparation) {
            put(line, "qty8", 0);
            put(line, "qty3", 0);
        }
        line.field(QStringLiteral("warna")).setValue(colourName(text(line, "kd_warna")), true);
    };
    return items;
}

LookupDeclaration WarehouseIssueScreen::recipeList() {
    LookupDeclaration recipes;
    recipes.field = QStringLiteral("no_bukti");
    recipes.name = QStringLiteral("QResep");
    // The list starts empty (no recipe number is empty); "&Filter" looks for its text in the numbers.
    recipes.sql = QStringLiteral("select * from %1 a where case when :filter::varchar = '' then a.no_resep = '' "
                                 "else strpos(a.no_resep, :filter::varchar) > 0 end order by a.no_resep")
                      .arg(mKind == Kind::Preparation ? QStringLiteral("orvena_db3.vresep681")
                                                      : QStringLiteral("orvena_db3.vresep"));
    recipes.columns = {{QStringLiteral("no_resep"), 16, QStringLiteral("NO_RESEP")},
                       {QStringLiteral("versi"), 16, QStringLiteral("NO.Reg")},
                       {QStringLiteral("kp"), 8, QStringLiteral("KP")},
                       {QStringLiteral("tgl"), 12, QStringLiteral("TANGGAL")},
                       {QStringLiteral("konstruksi"), 20, QStringLiteral("KONSTRUKSI")},
                       {QStringLiteral("corak"), 20, QStringLiteral("CORAK")},
                       {QStringLiteral("no_desain"), 10, QStringLiteral("NO REG.")}};
    recipes.keyField = QStringLiteral("no_resep");
    recipes.filter = true;
    // Only an issue for the process needs a recipe on each line; elsewhere Enter passes the empty cell.
    recipes.opensOnEntry = [this](DocumentScreen &) { return issueKind() == KeluarProses; };
    recipes.bind = [](DocumentScreen &, Dataset &list, const QString &filter) {
        list.setParam(QStringLiteral("filter"), filter);
    };
    return recipes;
}

// Under the line grid this adds Edit KG (except on orders), the recipe-order box, the Lokasi box
// with its drop button and, on the partner screen, the spring tare, sack count and sack tare
// inputs. It also adds two filter buttons in the stock list and the total labels under the browse
// list.
void WarehouseIssueScreen::addControls() {
    DataGrid *grid = wwDBGrid1();
    QBoxLayout *box = Stage::boxHolding(grid);
    auto *row = new QHBoxLayout;
    if (box)
        box->insertLayout(box->indexOf(grid) + 1, row);
    QWidget *host = grid->parentWidget();

    if (mKind != Kind::Order) {
        mEditKg = new QCheckBox(QStringLiteral("Edit KG"), host);
        mEditKg->setObjectName(QStringLiteral("CheckBoxEditKG"));
        row->addWidget(mEditKg);
        // Only the partner screen ties Edit KG to the grid, where checking it makes qty3 editable.
        // On Issue and Preparation the box is only read by settleIssueLine, where a checked box
        // skips every derivation and check.
        connect(mEditKg, &QCheckBox::toggled, this, [this](bool on) {
            if (mKind == Kind::Partner)
                wwDBGrid1()->setColumnReadOnly(QStringLiteral("qty3"), !on);
        });
    }
    mRecipeOrder = new QCheckBox(QStringLiteral("Urut No. Resep"), host);
    mRecipeOrder->setObjectName(QStringLiteral("CheckBox1"));
    row->addWidget(mRecipeOrder);
    connect(mRecipeOrder, &QCheckBox::clicked, this, [this] { runGuarded([this] { CheckBox1Click(); }); });

    row->addWidget(new QLabel(QStringLiteral("Lokasi"), host));
    mDestination = new QLineEdit(host);
    mDestination->setObjectName(QStringLiteral("LookLokasi"));
    // Wide enough for 12 zero digits plus 12 pixels.
    mDestination->setMaximumWidth(12 * fontMetrics().horizontalAdvance(QLatin1Char('0')) + 12);
    row->addWidget(mDestination);
    auto *drop = new QToolButton(host);
    drop->setArrowType(Qt::DownArrow);
    drop->setObjectName(QStringLiteral("LookLokasiDrop"));
    row->addWidget(drop);
    // The location list opens only for a line being edited or an existing line, not for an empty
    // grid.
    connect(drop, &QToolButton::clicked, this, [this] {
        runGuarded([this] {
            if (QDetail().isOpen() && (QDetail().isEditing() || !QDetail().isEmpty()))
                openLookup(QStringLiteral("kd_sub_lokasi"));
        });
    });
    // Typed text is written into the current line, and the line is put in edit mode first when
    // needed. No line, or text equal to the stored value, does nothing, so leaving the box
    // unchanged does not start an edit.
    connect(mDestination, &QLineEdit::editingFinished, this, [this] {
        runGuarded([this] {
            if (!QDetail().isOpen() || (!QDetail().isEditing() && QDetail().isEmpty()))
                return;
            if (mDestination->text() == QDetail().field(QStringLiteral("kd_sub_lokasi")).asString())
                return;
            if (!QDetail().isEditing())
                QDetail().edit();
            QDetail().field(QStringLiteral("kd_sub_lokasi")).setValue(mDestination->text().trimmed());
        });
    });
    // The box follows the current line through row moves, reloads and edits, and is cleared when
    // there is no line.
    auto showDestination = [this] {
        mDestination->setText(QDetail().isOpen() && (QDetail().isEditing() || !QDetail().isEmpty())
                                  ? QDetail().field(QStringLiteral("kd_sub_lokasi")).asString()
                                  : QString());
    };
    connect(&QDetail(), &Dataset::currentRowChanged, this, showDestination);
    connect(&QDetail(), &Dataset::rowsReset, this, showDestination);
    connect(&QDetail(), &Dataset::rowChanged, this, showDestination);

    if (mKind == Kind::Partner) {
        // Initial values are shown in the user's locale, for example 0.12 as "0,12" where the
        // decimal sign is a comma. readScreenNumber reads them back.
        auto addValue = [&](const QString &caption, const QString &name, double initial) {
            row->addWidget(new QLabel(caption, host));
            auto *edit = new QLineEdit(QLocale().toString(initial), host);
            edit->setObjectName(name);
            edit->setMaximumWidth(8 * fontMetrics().horizontalAdvance(QLatin1Char('0')) + 12);
            row->addWidget(edit);
            return edit;
        };
        mSpringTare = addValue(QStringLiteral("Berat Spring"), QStringLiteral("EditBeratSpring"), 0.12);
        mSackCount = addValue(QStringLiteral("Jml Karung"), QStringLiteral("EditJmlKarung"), 1);
        mSackTare = addValue(QStringLiteral("Berat karung"), QStringLiteral("EditBeratKarung"), 0.12);
    }
    row->addStretch(1);

    // The stock list's two filter buttons.
    if (LookupList *list = lookupList(QStringLiteral("kd_item"))) {
        // The buttons go into the first sub-layout of the list's own layout. If that is not a box
        // layout they are not added.
        if (auto *top = list->layout() && list->layout()->count() > 0
                            ? qobject_cast<QBoxLayout *>(list->layout()->itemAt(0)->layout())
                            : nullptr) {
            auto *item = new QPushButton(QStringLiteral("Filter &Item"), list);
            item->setObjectName(QStringLiteral("LookItemUserButton1"));
            item->setAutoDefault(false);
            auto *colour = new QPushButton(QStringLiteral("Filter &Warna"), list);
            colour->setObjectName(QStringLiteral("LookItemUserButton2"));
            colour->setAutoDefault(false);
            top->addWidget(item);
            top->addWidget(colour);
            connect(item, &QPushButton::clicked, this, [this] { runGuarded([this] { LookItemUserButton1Click(); }); });
            connect(colour, &QPushButton::clicked, this,
                    [this] { runGuarded([this] { LookItemUserButton2Click(); }); });
        }
    }

    // The browse page's total labels.
    QBoxLayout *browseBox = Stage::boxHolding(browseList());
    mTotalLabel = new QLabel(browseList()->parentWidget());
    mTotalLabel->setObjectName(QStringLiteral("LabelTotal"));
    mRecipeLabel = new QLabel(browseList()->parentWidget());
    mRecipeLabel->setObjectName(QStringLiteral("LabelResep"));
    if (browseBox) {
        auto *labels = new QHBoxLayout;
        labels->addWidget(mTotalLabel);
        labels->addWidget(mRecipeLabel);
        labels->addStretch(1);
        browseBox->insertLayout(browseBox->indexOf(browseList()) + 1, labels);
    }
    // Only Issue and Preparation show the recipe count. refreshBrowseLabels fills it in the
    // default branch, which covers exactly these two kinds.
    mRecipeLabel->setVisible(mKind == Kind::Issue || mKind == Kind::Preparation);
    // Matches the 30-character partner key of the QMitra lookup.
    if (auto *partnerName = qobject_cast<QLineEdit *>(headerEditor(QStringLiteral("ttd4"))))
        partnerName->setMaxLength(30);
}

void WarehouseIssueScreen::LookItemUserButton1Click() {
    askStockFilter(QStringLiteral("Filter Item"), QStringLiteral("Item : "), mItemFilter);
}

void WarehouseIssueScreen::LookItemUserButton2Click() {
    askStockFilter(QStringLiteral("Filter Warna"), QStringLiteral("Warna : "), mColourFilter);
}

// filter is a reference to mItemFilter or mColourFilter. A cancelled prompt keeps the old value
// and does not reload. A new value reaches the SQL through stockList's bind when the list reloads.
void WarehouseIssueScreen::askStockFilter(const QString &caption, const QString &label, QString &filter) {
    LookupList *list = lookupList(QStringLiteral("kd_item"));
    const auto ask = [&] {
        const std::optional<QString> typed = Prompt::instance().input(caption, label, filter);
        if (!typed)
            return;
        filter = *typed;
        if (list)
            list->reload();
    };
    // The stock list stays open with the keyboard after the box, as after its own "&Filter".
    if (list)
        list->askKeepingTheList(ask);
    else
        ask();
}

// Orders the lines by recipe number and then by line id, or by line id alone.
void WarehouseIssueScreen::CheckBox1Click() {
    readLines(mRecipeOrder->isChecked() ? QStringLiteral(" order by a.no_bukti, a.ibukti_detail")
                                        : QStringLiteral(" order by a.ibukti_detail"));
}

// The SQL is always replaced, but a line being edited is not refreshed away. The new order shows
// the next time the lines are read.
void WarehouseIssueScreen::readLines(const QString &order) {
    QDetail().setSql(QStringLiteral("select a.* from orvena_db3.bukti_detail4 a where ibukti = :ibukti") + order);
    if (QDetail().isOpen() && !QDetail().isEditing())
        QDetail().refresh();
}

void WarehouseIssueScreen::refreshBrowseLabels() {
    // Nothing is done while the labels do not exist.
    if (!mTotalLabel)
        return;
    const Dataset &rows = QBrowse();
    if (!rows.isOpen()) {
        mTotalLabel->clear();
        mRecipeLabel->clear();
        return;
    }
    // A field the browse view lacks counts as 0.
    auto sum = [&rows](const char *field) {
        return rows.findField(QLatin1String(field)) ? rows.sum(QLatin1String(field)) : 0.0;
    };
    // Kg adds the three direction weights (qty1, qty6, qty3) and pcs adds the three piece columns.
    // For example, 10 + 5.5 + 0 gives 15.5 Kg.
    const double kg = sum("qty1") + sum("qty6") + sum("qty3");
    const double pcs = sum("qty2") + sum("qty7") + sum("qty8");
    switch (mKind) {
    // The pieces read as the footers under the piece columns show them (fractions of a cone included).
    case Kind::Partner:
        // The partner label shows two totals: what was sent to partners (the three direction
        // pairs) and what left stock (qty9 and qty10).
        mTotalLabel->setText(QStringLiteral("Total[Mitra] :") + formatNumber(kg, KgTotal) + QStringLiteral(" Kg,") +
                             formatNumber(pcs, IssueFooter) + QStringLiteral(" Pcs      <<##>>") +
                             QStringLiteral("Total[Ambil Stok] :") +
                             formatNumber(sum("qty9"), KgTotal) + QStringLiteral(" Kg,") +
                             formatNumber(sum("qty10"), IssueFooter) + QStringLiteral(" Pcs"));
        break;
    case Kind::Order:
        // Orders format both numbers with an empty zero section.
        mTotalLabel->setText(QStringLiteral("Total : ") + formatNumber(kg, QStringLiteral("#,##0.######;(#,##0.######);")) +
                             QStringLiteral(" Kg,   ") +
                             formatNumber(pcs, QStringLiteral("#,##0.######;(#,##0.######);")) + QStringLiteral(" Pcs"));
        break;
    default: {
        mTotalLabel->setText(QStringLiteral("Total : ") + formatNumber(kg, KgTotal) + QStringLiteral(" Kg,   ") +
                             formatNumber(pcs, IssueFooter) + QStringLiteral(" Pcs"));
        // The recipes are counted by the database for the browse period and this transaction code,
        // not from the browse rows. The end bound is before the day after the end date, so the
        // whole last day counts.
        const QVariant recipes = session().connection().scalar(
            // the period as a range of the header's date, so the index on code and date reads the period only
            QStringLiteral("select count(resep) as jml_resep from (select distinct no_bukti as resep "
                           "from orvena_db3.vvalidasikeluarbbfrm4 where tanggal >= $1::date "
                           "and tanggal < $2::date + 1 and kd_transaksi = $3) x"),
            {vTglAwal()->pickedDate(), vTglAkhir()->pickedDate(), transactionCode()},
            QStringLiteral("recipes of the period"));
        mRecipeLabel->setText(recipes.toString() + QStringLiteral("  Resep"));
    }
    }
}

// warna_baru is asked first, with warna as the fallback. A code found in neither caches an empty
// name, so it is not asked again.
QString WarehouseIssueScreen::colourName(const QString &code) {
    if (code.isEmpty())
        return {};
    auto it = mColourNames.constFind(code);
    if (it != mColourNames.constEnd())
        return *it;
    const QString name = session().connection()
                             .scalar(QStringLiteral("select coalesce((select warna from orvena_db3.warna_baru "
                                                    "where kd_warna = $1), (select warna from orvena_db3.warna "
                                                    "where kd_warna = $1))"),
                                     {code}, QStringLiteral("colour name"))
                             .toString();
    mColourNames.insert(code, name);
    return name;
}

// A code with no item row caches an empty group and is not queried again.
QString WarehouseIssueScreen::yarnGroup(const QString &item) {
    if (item.isEmpty())
        return {};
    auto it = mYarnGroups.constFind(item);
    if (it != mYarnGroups.constEnd())
        return *it;
    const QString group = session().connection()
                              .scalar(QStringLiteral("select kd_sub_kel from orvena_db3.item where kd_item = $1"),
                                      {item}, QStringLiteral("yarn group"))
                              .toString();
    mYarnGroups.insert(item, group);
    return group;
}

// Every refusal throws Abort with the message. Code after a refuse call is not reached, so the
// settle methods only return true when nothing was refused.
void WarehouseIssueScreen::refuse(const QString &message) {
    throw Abort(message);
}

// The recipe and direction are recorded before any check, so even a refused line seeds the next
// new line. Only checkRecipe clears the recipe again. Preparation checks its recipe after
// settleIssueLine has passed.
void WarehouseIssueScreen::runLineRules(Dataset &line) {
    mLastRecipe = text(line, "no_bukti");
    mLastDirection = text(line, "status");
    switch (mKind) {
    case Kind::Order:
        settleOrderLine(line);
        return;
    case Kind::Partner:
        settlePartnerLine(line);
        return;
    default:
        settleIssueLine(line);
        if (mKind == Kind::Preparation)
            checkRecipe(line);
    }
}

// With Edit KG checked the line is taken as typed, with no derivation and no checks. On a 686
// correction the quantities stay as typed and the zero-quantity check is skipped, but the required
// fields and the stock limit still apply.
bool WarehouseIssueScreen::settleIssueLine(Dataset &line) {
    if (mEditKg && mEditKg->isChecked())
        return true;
    const bool correction = transactionCode() == QLatin1String("686") && issueKind() == QLatin1String("KOREKSI");
    if (!correction) {
        const double kg = num(line, "qty3"), pcs = num(line, "qty8");
        const double stockKg = num(line, "qty1"), stockPcs = num(line, "qty6"), ratio = num(line, "rasio");
        if (kg != 0 && stockKg > 0 && stockPcs == 0) {
            // Stock held as weight only: issued with "Edit KG".
            put(line, "qty8", 0);
            put(line, "qty3", 0);
        } else if (kg != 0 && pcs == 0 && stockKg > 0 && stockPcs != 0) {
            // Weight typed without pieces: the pieces of that weight at the item's ratio, the weight follows.
            const double derived = ratio > 0 ? round4(kg / ratio) : 0;
            // Example: 7 kg at ratio 2.5 gives 2.8 pieces and a weight of 7.0. A ratio of 0 or
            // below gives 0 pieces and 0 kg, which the QTY check then refuses.
            put(line, "qty8", derived);
            put(line, "qty3", round4(derived * ratio));
        } else {
            // Pieces drive the weight, which also replaces a typed weight when pieces are given.
            // For example, 8 pieces at ratio 2.5 give 20 kg.
            put(line, "qty3", round4(pcs * ratio));
        }
    }
    if (text(line, "kd_item").isEmpty())
        refuse(QStringLiteral("BARANG harus diisi !"));
    if (!correction && round4(num(line, "qty3")) == 0)
        refuse(QStringLiteral("QTY harus diisi !"));
    if (text(line, "status").isEmpty())
        refuse(QStringLiteral("ARAH harus diisi !"));
    if (text(line, "kd_sub_lokasi").isEmpty())
        refuse(QStringLiteral("LOKASI harus diisi !"));
    // On the Issue kind a line with colour code Z01 skips the stock limit. Otherwise pieces and
    // weight are each compared with stock at four decimals.
    const bool exempt = mKind == Kind::Issue && text(line, "kd_warna") == QLatin1String("Z01");
    if (!exempt && (round4(num(line, "qty8")) > round4(num(line, "qty6")) ||
                    round4(num(line, "qty3")) > round4(num(line, "qty1"))))
        refuse(TooMuch);
    return true;
}

// Reads the box in the user's locale first and in the C locale if that fails, so a dot decimal is
// accepted even where the locale uses a comma. A box that neither locale reads refuses with its
// caption.
bool WarehouseIssueScreen::readScreenNumber(QLineEdit *editor, const QString &caption, double &value) {
    bool ok = false;
    const QString typed = editor->text().trimmed();
    value = QLocale().toDouble(typed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(typed, &ok);
    if (!ok)
        refuse(caption + QStringLiteral(" tidak valid !"));
    return ok;
}

// Unless Edit KG is checked, the sent weight qty3 is computed from the pieces qty8, the header's
// gross weight and spring count, and the three tare boxes (see sentKilograms). The header checks
// come first so the division by the spring count never sees zero.
bool WarehouseIssueScreen::settlePartnerLine(Dataset &line) {
    if (!(mEditKg && mEditKg->isChecked())) {
        const Field &grossField = QMaster().field(QStringLiteral("qty_berat"));
        const Field &springField = QMaster().field(QStringLiteral("qty_spring"));
        if (grossField.isNull())
            refuse(QStringLiteral("Berat Bruto tidak valid !"));
        if (springField.isNull() || springField.asFloat() == 0)
            refuse(QStringLiteral("Total Jml Spring tidak valid !"));
        double springTare = 0, sacks = 0, sackTare = 0;
        readScreenNumber(mSpringTare, QStringLiteral("Berat Spring"), springTare);
        readScreenNumber(mSackCount, QStringLiteral("Jml Karung"), sacks);
        readScreenNumber(mSackTare, QStringLiteral("Berat karung"), sackTare);
        put(line, "qty3", sentKilograms(num(line, "qty8"), grossField.asFloat(), springField.asFloat(), springTare,
                                         sacks, sackTare));
    }
    const double sent = num(line, "qty3");
    const double ratio = num(line, "rasio");
    // The stock taken always equals the sent weight. Its pieces are that weight over the ratio, so
    // 18.8 kg at ratio 2.5 gives 7.52 pieces. A ratio of 0 or below makes the pieces equal the kg.
    put(line, "qty10", round4(ratio > 0 ? sent / ratio : sent));
    put(line, "qty9", sent);
    if (text(line, "kd_item").isEmpty())
        refuse(QStringLiteral("BARANG harus diisi !"));
    if (text(line, "status").isEmpty())
        refuse(QStringLiteral("ARAH harus diisi !"));
    if (text(line, "kd_sub_lokasi").isEmpty())
        refuse(QStringLiteral("LOKASI harus diisi !"));
    // Only the stock-taking columns are checked against stock; qty8 and qty3 are not.
    if (round4(num(line, "qty10")) > round4(num(line, "qty6")))
        refuse(QStringLiteral("QTY PCS (Ambil Stok) Tidak boleh lebih dari Stok Gudang !"));
    if (round4(num(line, "qty9")) > round4(num(line, "qty1")))
        refuse(QStringLiteral("QTY KG (Ambil Stok) Tidak boleh lebih dari Stok Gudang !"));
    return true;
}

// Order lines are derived from the stock's average weight per piece, which is written back as the
// ratio. Example: with stock of 50 kg and 20 pieces, 4 pieces give 50/20*4 = 10 kg, and 10 kg
// typed without pieces gives 10*20/50 = 4 pieces. Weight-only stock sets the pieces to 0. With
// both values typed and piece stock present, the weight is recomputed from the pieces. With no
// piece stock it uses the stored ratio. Orders check neither direction nor stock limit.
bool WarehouseIssueScreen::settleOrderLine(Dataset &line) {
    const double kg = num(line, "qty3"), pcs = num(line, "qty8");
    const double stockKg = num(line, "qty1"), stockPcs = num(line, "qty6"), ratio = num(line, "rasio");
    if (kg == 0 && pcs != 0 && stockPcs > 0) {
        put(line, "qty3", round4(stockKg / stockPcs * pcs));
        put(line, "rasio", stockKg / stockPcs);
    } else if (kg != 0 && stockKg > 0 && stockPcs == 0) {
        put(line, "qty8", 0);
    } else if (kg != 0 && pcs == 0 && stockKg > 0 && stockPcs != 0) {
        put(line, "qty8", round4(kg * stockPcs / stockKg));
        put(line, "rasio", stockKg / stockPcs);
    } else if (stockPcs > 0) {
        put(line, "qty3", round4(stockKg / stockPcs * pcs));
        put(line, "rasio", stockKg / stockPcs);
    } else {
        put(line, "qty3", round4(pcs * ratio));
    }
    if (text(line, "kd_item").isEmpty())
        refuse(QStringLiteral("BARANG harus diisi !"));
    if (round4(num(line, "qty3")) == 0)
        refuse(QStringLiteral("QTY harus diisi !"));
    if (text(line, "kd_sub_lokasi").isEmpty())
        refuse(QStringLiteral("LOKASI harus diisi !"));
    return true;
}

// Applies only to KELUAR PROSES. The line needs a recipe, and a recipe already on a posted 681
// document other than this one is refused, naming the lowest nota number found.
bool WarehouseIssueScreen::checkRecipe(Dataset &line) {
    if (issueKind() != KeluarProses)
        return true;
    const QString recipe = text(line, "no_bukti");
    if (recipe.isEmpty())
        refuse(QStringLiteral("NO RESEP harus diisi !"));
    const QVariant usedOn = session().connection().scalar(
        QStringLiteral("select min(b.no_nota) from orvena_db3.bukti4 b, orvena_db3.bukti_detail4 d "
                       "where (b.ibukti=d.ibukti) and b.ispost='1' and (kd_transaksi = '681') "
                       "and d.no_bukti is not null and d.no_bukti=$1 and b.ibukti <> $2"),
        {recipe, QMaster().field(QStringLiteral("ibukti")).value()}, QStringLiteral("recipe already issued"));
    if (usedOn.isNull())
        return true;
    // The recipe is cleared from the line and from mLastRecipe before refusing, so the next new
    // line does not inherit it.
    put(line, "no_bukti", QVariant());
    mLastRecipe.clear();
    refuse(QStringLiteral(">>> I N F O R M A S I <<<\n\nMAAF - NO.RESEP : ") + recipe +
           QStringLiteral("\n\nSudah dipakai di NO.NOTA : ") + usedOn.toString() +
           QStringLiteral("\n\nSilahkan Anda Pilih NO.RESEP yang LAINNYA...\n\n"
                          ">>> Terima Kasih Anda sudah membaca INFORMASI ini <<<"));
    return false;
}
