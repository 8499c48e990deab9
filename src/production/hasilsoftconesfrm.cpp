/*
 * Builds the entry screen for a shift's winding-machine results: the constructor fills one
 * DocumentDeclaration with browse and line columns, header fields, three line lookups, defaults,
 * save rules and print hooks, then passes it to declare. Picking a machine stores its yarn group
 * in mYarnGroup and closes the item list, so the item query next runs for that group. Picking a
 * machine or item also caches its spesifikasi or rasio2, which the line calculation reads. A save
 * rule derives each line's net kilograms through netWeight from the header's crate weight. After
 * declaring, the constructor adds a sub-location band above the grid and a "Kg" label beside the
 * crate-weight editor.
 */
#include "hasilsoftconesfrm.h"

#include "documents/documentprinting.h"
#include "softconestock.h"
#include "stagedeclarations.h"
#include "stagereports.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/report/datasetrowsource.h"
#include "documents/documentsession.h"
#include "widgets/fieldbinder.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Stage;

namespace {

// Four decimals for kilograms, ratios and the standard; the browse footer for qty1 uses the same
// pattern but with "-" as its last section.
const QString kFourDecimals = QStringLiteral("#,0.0000;-#,0.0000;");
// Used only for the capacity column qty4.
const QString kWhole = QStringLiteral("#,0.##;-#,0.##;");

} // namespace

// Worked example: gross 50, 2 crates at 1.8, 20 pieces at 0.05 gives 50 - 3.6 - 1 = 45.4.
double THasilSoftConesFrm::netWeight(double gross, double crates, double crateWeight, double pieces,
                                     double springWeight) {
    // With no pieces the result is 0, whatever the scale shows; the "QTY harus diisi" rule on qty1
    // is listed after the compute rule that calls this.
    if (pieces == 0)
        return 0;
    // Rounded to four places to match the four-decimal display of qty1.
    return roundTo(gross - crateWeight * crates - pieces * springWeight, 4);
}

THasilSoftConesFrm::THasilSoftConesFrm(DocumentSession &session, QWidget *parent)
    : DocumentScreen(session, parent) {
    DocumentDeclaration d;
    d.componentName = QStringLiteral("HasilSoftConesFrm");
    // Band captions that group the browse columns below.
    const QString nota = QStringLiteral("NOTA");
    const QString machine = QStringLiteral("MESIN TERPASANG");
    const QString yarn = QStringLiteral("BENANG");
    const QString master = QStringLiteral("RASIO MASTER");
    const QString quantity = QStringLiteral("QTY");
    d.browseColumns = {
        {QStringLiteral("no_nota"), 14, QStringLiteral("Nomer"), false, nota},
        {QStringLiteral("tgl"), 11, QStringLiteral("Tanggal"), false, nota},
        {QStringLiteral("shiftgrup"), 5, QStringLiteral("Shift"), false, nota},
        {QStringLiteral("kd_sub_lokasi"), 7, QStringLiteral("Mesin"), false, machine},
        {QStringLiteral("rpm"), 10, QStringLiteral("Rpm"), false, machine},
        {QStringLiteral("jml"), 4, QStringLiteral("Jml"), false, machine},
        {QStringLiteral("qty4"), 6, QStringLiteral("Kps"), false, machine},
        {QStringLiteral("eff"), 10, QStringLiteral("Eff"), false, machine},
        {QStringLiteral("qty3"), 10, QStringLiteral("MESIN\nTERPAKAI")},
        {QStringLiteral("kd_item"), 8, QStringLiteral("Kode"), false, yarn},
        {QStringLiteral("keterangan"), 12, QStringLiteral("Nama"), false, yarn},
        {QStringLiteral("rasio"), 7, QStringLiteral("Spring"), false, master},
        {QStringLiteral("rasio2"), 7, QStringLiteral("isi"), false, master},
        {QStringLiteral("qty2"), 5, QStringLiteral("Pcs"), false, quantity},
        {QStringLiteral("qty1"), 12, QStringLiteral("Hasil (Kg)"), false, quantity},
        {QStringLiteral("rasio3"), 7, QStringLiteral("Rasio"), false, quantity},
        {QStringLiteral("qty_std"), 10, QStringLiteral("Std (Kg)"), false, quantity},
        {QStringLiteral("std_psn"), 6, QStringLiteral("%"), false, quantity},
        {QStringLiteral("no_lot"), 10, QStringLiteral("NO LOT")},
        {QStringLiteral("opr_insert"), 20, QStringLiteral("OPERATOR")},
    };
    // The browse grid totals the pieces and the net kilograms of the listed lines.
    d.browseFooters = {
        {QStringLiteral("qty2"), QStringLiteral("qty2"), Pieces},
        {QStringLiteral("qty1"), QStringLiteral("qty1"), QStringLiteral("#,0.0000;-#,0.0000;-")}};

    // qty_resep holds the crate weight per crate, which the net-weight rule reads from the header.
    d.headerFields = {referenceField(QStringLiteral("No. Rencana Produksi")),
                      dateField(),
                      shiftField(),
                      groupField(),
                      divisionField(),
                      {QStringLiteral("qty_resep"), QStringLiteral("Berat Krat"), HeaderField::Kind::Text, 6},
                      remarkField()};
    d.headerLookups = {divisionLookup()};

    const QString scale = QStringLiteral("PENIMBANGAN");
    const QString spring = QStringLiteral("QTY SPRING");
    // Every column flagged true here is filled from a lookup or by the line calculation; the
    // operator types only the machine, item, crates, gross, pieces, operator and lot.
    d.lineColumns = {
        {QStringLiteral("no_mesin"), 7, QStringLiteral("Nomer"), false, QStringLiteral("MESIN")},
        {QStringLiteral("rpm"), 9, QStringLiteral("Rpm"), true, QStringLiteral("MESIN")},
        {QStringLiteral("qty3"), 5, QStringLiteral("Spindle"), true, QStringLiteral("MESIN")},
        {QStringLiteral("qty4"), 7, QStringLiteral("Kps"), true, QStringLiteral("MESIN")},
        {QStringLiteral("kd_item"), 10, QStringLiteral("KODE")},
        {QStringLiteral("keterangan"), 16, QStringLiteral("ITEM"), true},
        {QStringLiteral("qty7"), 10, QStringLiteral("Qty (Kg)"), true, QStringLiteral("STOK")},
        {QStringLiteral("qty8"), 10, QStringLiteral("Qty (Pcs)"), true, QStringLiteral("STOK")},
        {QStringLiteral("qty5"), 6, QStringLiteral("Krat"), false, scale},
        {QStringLiteral("qty6"), 11, QStringLiteral("Bruto (Kg)"), false, scale},
        {QStringLiteral("rasio"), 7, QStringLiteral("Spring"), true, master},
        {QStringLiteral("rasio2"), 7, QStringLiteral("ISI"), true, master},
        {QStringLiteral("qty2"), 6, QStringLiteral("Pcs"), false, spring},
        {QStringLiteral("qty1"), 9, QStringLiteral("Net (Kg)"), true, spring},
        {QStringLiteral("rasio3"), 7, QStringLiteral("Rasio"), true, spring},
        {QStringLiteral("qty_standar"), 8, QStringLiteral("Std (Kg)"), true, spring},
        {QStringLiteral("std_psn"), 6, QStringLiteral("%"), true, spring},
        {QStringLiteral("opr_insert"), 15, QStringLiteral("OPERATOR")},
        {QStringLiteral("kd_item2"), 12, QStringLiteral("NO LOT")},
        {QStringLiteral("eff"), 10, QStringLiteral("EFF"), true},
    };
    // Calculated fields, rewritten by lineCalcFields below rather than typed.
    d.calculatedLineFields = {{QStringLiteral("rpm"), int(FieldType::Text)},
                              {QStringLiteral("rasio2"), int(FieldType::Numeric)},
                              {QStringLiteral("rasio3"), int(FieldType::Numeric)},
                              {QStringLiteral("qty_standar"), int(FieldType::Numeric)},
                              {QStringLiteral("std_psn"), int(FieldType::Numeric)},
                              {QStringLiteral("eff"), int(FieldType::Numeric)}};
    d.lineFormats = {
        {QStringLiteral("qty1"), kFourDecimals},   {QStringLiteral("qty6"), kFourDecimals},
        {QStringLiteral("qty7"), kFourDecimals},   {QStringLiteral("qty2"), Pieces},
        {QStringLiteral("qty8"), Pieces},          {QStringLiteral("qty5"), Pieces},
        {QStringLiteral("qty3"), Pieces},          {QStringLiteral("qty4"), kWhole},
        {QStringLiteral("rasio"), kFourDecimals},  {QStringLiteral("rasio2"), kFourDecimals},
        {QStringLiteral("rasio3"), kFourDecimals}, {QStringLiteral("qty_standar"), kFourDecimals},
        {QStringLiteral("std_psn"), Percent},      {QStringLiteral("eff"), Percent}};
    // Recomputes the derived line fields from the typed quantities and the two master caches; each
    // ratio becomes empty when its divisor would be zero.
    d.lineCalcFields = [this](DocumentScreen &, Dataset &line) {
        const double net = number(line, QStringLiteral("qty1"));
        const double pieces = number(line, QStringLiteral("qty2"));
        const double spindles = number(line, QStringLiteral("qty3"));
        const double capacity = number(line, QStringLiteral("qty4"));
        // The item's yarn content per piece from the cache; an item not in the cache yields 0, so
        // the standard is 0 and std_psn stays empty.
        const double content =
            mYarnContents.value(line.field(QStringLiteral("kd_item")).asString()).toDouble();
        const double standard = pieces * content;
        line.field(QStringLiteral("rpm"))
            .setValue(mMachineSpecs.value(line.field(QStringLiteral("no_mesin")).asString()).toString(),
                      true);
        line.field(QStringLiteral("rasio2")).setValue(content, true);
        // Kilograms per piece: 45.4 kg over 20 pieces gives 2.27.
        line.field(QStringLiteral("rasio3"))
            .setValue(net > 0 && pieces != 0 ? QVariant(net / pieces) : QVariant(), true);
        // Efficiency against the machine's capacity times its spindles: 45.4 kg with kps 5 and 10
        // spindles gives 45.4 * 100 / 50 = 90.8.
        line.field(QStringLiteral("eff"))
            .setValue(spindles > 0 && capacity > 0 ? QVariant(net * 100 / (capacity * spindles)) : QVariant(),
                      true);
        // Standard kilograms: 20 pieces at content 2.0 gives 40, and std_psn is (45.4 - 40) * 100
        // / 40 = 13.5.
        line.field(QStringLiteral("qty_standar")).setValue(standard, true);
        line.field(QStringLiteral("std_psn"))
            .setValue(standard > 0 ? QVariant((net - standard) * 100 / standard) : QVariant(), true);
    };

    // Machines of the screen's second stage code, offered for the line's machine number.
    LookupDeclaration machines;
    machines.field = QStringLiteral("no_mesin");
    machines.name = QStringLiteral("QMesin");
    machines.sql = QStringLiteral("select a.kd_sub_lokasi, a.kd_benang, a.spesifikasi, a.jml, a.kps, a.eff "
                                  "from orvena_db3.vlokasiall a where a.kd_lokasi = :kd_lokasi "
                                  "and a.jns_lokasi = 'MESIN' order by a.kd_sub_lokasi");
    machines.columns = {{QStringLiteral("kd_sub_lokasi"), 10, QStringLiteral("MESIN")},
                        {QStringLiteral("kd_benang"), 12, QStringLiteral("BENANG")},
                        {QStringLiteral("spesifikasi"), 25, QStringLiteral("SPESIFIKASI")},
                        {QStringLiteral("jml"), 5, QStringLiteral("JML")},
                        {QStringLiteral("kps"), 7, QStringLiteral("KPS")},
                        {QStringLiteral("eff"), 8, QStringLiteral("EFF")}};
    machines.keyField = QStringLiteral("kd_sub_lokasi");
    machines.bind = [](DocumentScreen &screen, Dataset &list, const QString &) {
        list.setParam(QStringLiteral("kd_lokasi"), screen.stageCode(1));
    };
    // Caches the machine's spesifikasi so the Rpm column can show it, and copies the spindle count
    // and capacity into qty3 and qty4.
    machines.chosen = [this](DocumentScreen &screen, const Dataset &list, Dataset &line) {
        mMachineSpecs.remember(list.field(QStringLiteral("kd_sub_lokasi")).asString(),
                               list.field(QStringLiteral("spesifikasi")).value());
        copyFromList(list, line, {{"qty3", "jml"}, {"qty4", "kps"}});
        // The item lookup's bind reads this group; hiding and closing the list forces a fresh
        // query for the new group instead of reusing the old rows.
        mYarnGroup = list.field(QStringLiteral("kd_benang")).asString();
        // The item list is computed afresh for the machine's yarn group.
        if (LookupList *items = screen.lookupList(QStringLiteral("kd_item"))) {
            items->hide();
            items->dataset()->close();
        }
    };

    // Places of the same location, typed 'LOKASI' rather than 'MESIN'; it shares the machines'
    // binding and is opened from the band's drop button.
    LookupDeclaration places;
    places.field = QStringLiteral("kd_sub_lokasi");
    places.name = QStringLiteral("QLokasi");
    places.sql =
        QStringLiteral("select a.kd_sub_lokasi from orvena_db3.vlokasiall a where a.kd_lokasi = :kd_lokasi "
                       "and a.jns_lokasi = 'LOKASI' order by a.kd_sub_lokasi");
    places.columns = {{QStringLiteral("kd_sub_lokasi"), 12, QStringLiteral("LOKASI")}};
    places.keyField = QStringLiteral("kd_sub_lokasi");
    places.bind = machines.bind;

    // Raw-yarn items with their balances; filter lets the typed text narrow the list through
    // pfilter.
    LookupDeclaration items;
    items.field = QStringLiteral("kd_item");
    items.name = QStringLiteral("QItem");
    items.sql = SoftconeStock::rawYarnListSql();
    items.columns = {{QStringLiteral("nama_item"), 35, QStringLiteral("NAMA ITEM")},
                     {QStringLiteral("kd_item"), 10, QStringLiteral("KODE")},
                     {QStringLiteral("satuan"), 12, QStringLiteral("SATUAN")},
                     {QStringLiteral("rasio"), 5, QStringLiteral("Rasio Spring")},
                     {QStringLiteral("rasio2"), 5, QStringLiteral("Rasio ISI")},
                     {QStringLiteral("qty"), 15, QStringLiteral("QTY (Kg)")},
                     {QStringLiteral("qty2"), 15, QStringLiteral("QTY (Pcs)")}};
    items.keyField = QStringLiteral("kd_item");
    items.filter = true;
    items.bind = [this](DocumentScreen &screen, Dataset &list, const QString &filter) {
        list.setParam(QStringLiteral("pjns"), screen.stageCode(0));
        // Before any machine is chosen the group parameter is null.
        list.setParam(QStringLiteral("pkel"), mYarnGroup.isEmpty() ? QVariant() : QVariant(mYarnGroup));
        list.setParam(QStringLiteral("pfilter"), filter);
        // The header's date and document id go to the query along with the kind and group.
        list.setParam(QStringLiteral("psysdate"), screen.QMaster().field(QStringLiteral("tgl")).asDateTime());
        list.setParam(QStringLiteral("ibukti"), screen.QMaster().field(QStringLiteral("ibukti")).value());
        // qty and qty2 are declared numeric so they show with four decimals.
        list.defineField(QStringLiteral("qty"), FieldType::Numeric).setDisplayFormat(kFourDecimals);
        list.defineField(QStringLiteral("qty2"), FieldType::Numeric).setDisplayFormat(kFourDecimals);
    };
    // Caches the item's content per piece for the line calculation, then copies the name, spring
    // weight, unit and the stock kilograms and pieces into qty7 and qty8, which the save rules
    // check.
    items.chosen = [this](DocumentScreen &, const Dataset &list, Dataset &line) {
        mYarnContents.remember(list.field(QStringLiteral("kd_item")).asString(),
                               list.field(QStringLiteral("rasio2")).value());
        copyFromList(list, line,
                     {{"keterangan", "nama_item"},
                      {"rasio", "rasio"},
                      {"kd_satuan", "kd_satuan"},
                      {"qty7", "qty"},
                      {"qty8", "qty2"}});
    };
    d.lineLookups = {machines, places, items};

    // Totals of crates, gross kilograms and pieces over this document's stored lines, shown under
    // qty5, qty6 and qty2.
    d.totalsSql = QStringLiteral("select sum(qty5) as krat, sum(qty6) as kg, sum(qty2) as pcs "
                                 "from orvena_db3.bukti_detail a where ibukti = :ibukti");
    d.lineFooters = {{QStringLiteral("krat"), QStringLiteral("qty5"), Pieces},
                     {QStringLiteral("kg"), QStringLiteral("qty6"), kFourDecimals},
                     {QStringLiteral("pcs"), QStringLiteral("qty2"), Pieces}};
    d.notice = QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO ITEM DAN QTY SUDAH SESUAI !!!");

    // New documents start with status IN, a crate weight of 1.8 and division 311.
    d.headerDefaults = [](DocumentScreen &, Dataset &header) {
        assign(header, QStringLiteral("status"), QStringLiteral("IN"));
        assign(header, QStringLiteral("qty_resep"), 1.8);
        assign(header, QStringLiteral("kd_div"), QStringLiteral("311"));
    };
    // A new line starts with zero quantities; its operator is the one from the last saved line, or
    // the session user before any line is saved.
    d.lineDefaults = [this](DocumentScreen &screen, Dataset &line) {
        zero(line, {"qty1", "qty2", "qty3", "qty4", "qty5", "qty6"});
        assign(line, QStringLiteral("opr_insert"),
               mLastOperator.isEmpty() ? screen.session().userName() : mLastOperator);
        assign(line, QStringLiteral("jam1"), screen.session().serverNow());
    };

    // On a refused or warned save, pieces and net are cleared so the operator enters them again.
    auto noQuantities = [](Dataset &line) { zero(line, {"qty2", "qty1"}); };
    // A negative stock piece count refuses the line; more pieces than the stock holds draws a
    // warning; then net kilograms and the carried operator are computed and the required fields
    // checked.
    d.lineRules = {
        SaveRule::refuse(
            QStringLiteral("QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!"),
            [](const Dataset &line) { return number(line, QStringLiteral("qty8")) < 0; }, noQuantities),
        SaveRule::warn(
            QStringLiteral("QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!"),
            [](const Dataset &line) {
                return number(line, QStringLiteral("qty8")) < number(line, QStringLiteral("qty2"));
            },
            noQuantities),
        SaveRule::compute([this](Dataset &line) {
            // The line's rasio (copied from the item's spring ratio) is the spring weight per
            // piece, and the header's qty_resep the crate weight.
            assign(line, QStringLiteral("qty1"),
                   netWeight(number(line, QStringLiteral("qty6")), number(line, QStringLiteral("qty5")),
                             QMaster().field(QStringLiteral("qty_resep")).asFloat(),
                             number(line, QStringLiteral("qty2")), number(line, QStringLiteral("rasio"))));
        }),
        SaveRule::compute(
            [this](Dataset &line) { mLastOperator = line.field(QStringLiteral("opr_insert")).asString(); }),
        SaveRule::requireFilled(QStringLiteral("kd_item"), QStringLiteral("BARANG harus diisi !")),
        SaveRule::requireNonZero(QStringLiteral("qty1"), QStringLiteral("QTY harus diisi !")),
        SaveRule::requireFilled(QStringLiteral("kd_sub_lokasi"), QStringLiteral("LOKASI harus diisi !")),
    };

    d.periodRule = PeriodRule::MonthDates;
    d.afterPostingProcedure = true;
    d.sopPage = false;
    d.exports = {ExportButton{ExportDialogue::Variant::Xlk, QStringLiteral("HASIL MESIN SOFTCONES")}};
    d.printDocument = [this](DocumentScreen &, bool a4, bool preview) { printDocument(a4, preview); };
    d.printBrowse = [this](DocumentScreen &) {
        DocumentPrinting::printList(*this, StageReports::softconeList(), {});
    };
    d.designBrowse = [this](DocumentScreen &) {
        DocumentPrinting::designList(*this, StageReports::softconeList(), {});
    };

    // The calls below follow declare and attach the master caches and extra field settings.
    declare(std::move(d));
    // Lets each cache read its master values for the keys the lines carry.
    mMachineSpecs.follow(*this);
    mYarnContents.follow(*this);
    // The lot number is a required text field of up to 22 characters.
    QDetail().defineField(QStringLiteral("kd_item2"), FieldType::Text, 22).setRequired(true);
    QBrowse()
        .defineField(QStringLiteral("tgl"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    QBrowse().defineField(QStringLiteral("qty1"), FieldType::Numeric).setDisplayFormat(kFourDecimals);
    QBrowse().defineField(QStringLiteral("qty2"), FieldType::Numeric).setDisplayFormat(Pieces);
    QBrowse().defineField(QStringLiteral("rasio3"), FieldType::Numeric).setDisplayFormat(kFourDecimals);
    // The browse recomputes kilograms per piece the same way the lines do.
    QBrowse().calcFields = [](Dataset &row) {
        const double net = number(row, QStringLiteral("qty1"));
        const double pieces = number(row, QStringLiteral("qty2"));
        row.field(QStringLiteral("rasio3"))
            .setValue(net > 0 && pieces != 0 ? QVariant(net / pieces) : QVariant(), true);
    };
    addSubLocationBand();

    // "Berat Krat" ... "Kg".
    if (QWidget *crate = headerEditor(QStringLiteral("qty_resep"))) {
        auto *grid = qobject_cast<QGridLayout *>(crate->parentWidget()->layout());
        const int index = grid ? grid->indexOf(crate) : -1;
        if (index >= 0) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            grid->removeWidget(crate);
            auto *cell = new QWidget(crate->parentWidget());
            auto *cellLayout = new QHBoxLayout(cell);
            cellLayout->setContentsMargins(0, 0, 0, 0);
            cellLayout->addWidget(crate);
            cellLayout->addWidget(new QLabel(QStringLiteral("Kg"), cell));
            cellLayout->addStretch();
            grid->addWidget(cell, row, column);
        }
    }
}

// Puts a read-only sub-location editor and a drop button at the front of the box layout holding
// the notice label; without that layout nothing is added and subLocationEditor stays null.
void THasilSoftConesFrm::addSubLocationBand() {
    QWidget *notice = findChild<QLabel *>(QStringLiteral("LabelNotice"));
    QBoxLayout *bar = boxHolding(notice);
    if (!bar)
        return;
    mSubLocation = new QLineEdit(wwDBGrid1()->parentWidget());
    mSubLocation->setObjectName(QStringLiteral("EditSubLokasi"));
    mSubLocation->setReadOnly(true);
    // Room for 14 digits plus 12 pixels: with a 7-pixel '0' the editor is at most 110 pixels wide.
    mSubLocation->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14 + 12);
    auto *drop = new QToolButton(wwDBGrid1()->parentWidget());
    drop->setObjectName(QStringLiteral("EditSubLokasiDrop"));
    drop->setArrowType(Qt::DownArrow);
    auto *binder = new FieldBinder(&QDetail(), this);
    // The editor shows the current detail line's kd_sub_lokasi and follows the line as the cursor
    // moves.
    binder->bindDisplay(mSubLocation, QStringLiteral("kd_sub_lokasi"));
    // The place list opens only for an editable grid with an open detail set and a current line.
    connect(drop, &QToolButton::clicked, this, [this] {
        // Only a line that can still be changed takes another place.
        if (wwDBGrid1()->isGridReadOnly() || !QDetail().isOpen() || QDetail().currentRow() < 0)
            return;
        openLookup(QStringLiteral("kd_sub_lokasi"));
    });
    // Inserted at indices 0 to 3, so label, editor, button and a 12-pixel gap come before the
    // band's existing contents.
    bar->insertWidget(0, new QLabel(QStringLiteral("Lokasi"), wwDBGrid1()->parentWidget()));
    bar->insertWidget(1, mSubLocation);
    bar->insertWidget(2, drop);
    bar->insertSpacing(3, 12);
}

// Reads the lines with the machine's spesifikasi and computes the standard and its percentage in
// SQL by the same formulas as lineCalcFields, taking rasio2 from the item master; the left joins
// keep lines whose machine or item has no master row, with those values empty.
void THasilSoftConesFrm::printDocument(bool a4, bool preview) {
    const DocumentPrinting::PrintedDocument document = DocumentPrinting::readDocument(
        *this, QStringLiteral(
                   "select d.*, m.spesifikasi, d.qty2 * i.rasio2 as qty_standar, "
                   "       case when d.qty2 * i.rasio2 > 0 "
                   "            then (d.qty1 - d.qty2 * i.rasio2) * 100 / (d.qty2 * i.rasio2) end as std_psn "
                   "from orvena_db3.bukti_detail d "
                   "left join orvena_db3.sub_lokasi m on m.kd_sub_lokasi = d.no_mesin "
                   "left join orvena_db3.item i on i.kd_item = d.kd_item "
                   "where d.ibukti = :ibukti order by d.ibukti_detail"));
    DocumentPrinting::present(*this, DocumentPrinting::layoutKey(*this, QStringLiteral("document")),
                                StageReports::softconeDocument(),
                                DocumentPrinting::documentData(*this, document), preview, a4);
}

// The menu opener hands a factory for this screen, with the menu item, transaction code, caption
// and stage codes, to openDocumentScreen.
DocumentScreen *openHasilSoftConesFrm(const QString &menuItem, const QString &transactionCode,
                                      const QString &caption, const QStringList &stageCodes) {
    return openDocumentScreen([](DocumentSession &session) { return new THasilSoftConesFrm(session); },
                              menuItem, transactionCode, caption, stageCodes);
}
