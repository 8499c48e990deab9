/*
 * Builds the drying-results document screen. The header holds the plan reference, date, shift,
 * group, division, process kind and remark. Each line names a machine, an item, a colour and batch
 * from the drying supply, and the pieces produced. The line lookups depend on each other in order:
 * choosing a machine sets the yarn group that the item list filters by and clears everything after
 * it, choosing an item clears colour and batch, and choosing a colour brings in that batch's stock
 * pieces and kilograms. On saving, kilograms are computed as pieces times the item's ratio and
 * checked against stock. Printing reuses the dyeing layouts and browse columns under drying names.
 */
#include "hasilpengeringfrm.h"

#include "hasilcelupfrm.h"
#include "hasilcelupreports.h"
#include "documents/documentprinting.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/report/datasetrowsource.h"
#include "documents/documentsession.h"

using namespace Stage;

namespace {

// The drying supply of the line's item :vkd_benang per colour and batch: received from the dyeing stock by
// 795 into "22-10000", less what 793 dried into "22-00000", less the lines of the open document :vibukti,
// keyed by the item's base number, colour and batch; batches whose kilograms are used up are left out. The
// database reads the batches in process from its summary (fpasokan_pengering).
const QString kSupplySql = QStringLiteral(
    "select * from orvena_db3.fpasokan_pengering(:pjns::varchar, :vkd_benang::varchar, :vibukti::integer) "
    "order by warna, no_batch");

// The drying results print the layouts of the dyeing results under their own names.
report::Report dryingDocument() {
    // Each call makes a fresh copy of the dyeing layout and changes only its name, so any band or
    // column change in the dyeing originals shows up here too.
    report::Report layout = HasilCelupReports::documentLayout();
    layout.name = QStringLiteral("793. Hasil Pengeringan - Dokumen");
    return layout;
}

// The list works the same way: the dyeing browse layout under the drying name.
report::Report dryingList() {
    report::Report layout = HasilCelupReports::browseLayout();
    layout.name = QStringLiteral("793. Hasil Pengeringan - Daftar");
    return layout;
}

} // namespace

THasilPengeringFrm::THasilPengeringFrm(DocumentSession &session, QWidget *parent)
    : DocumentScreen(session, parent) {
    // Everything the screen does is gathered into this declaration and handed over once by
    // declare() below; the extra fields on QDetail and QBrowse are defined only after that.
    DocumentDeclaration d;
    d.componentName = QStringLiteral("HasilPengeringFrm");
    // The browse columns are the dyeing screen's, matching the browse layout that dryingList
    // prints.
    d.browseColumns = THasilCelupFrm::browseColumns();
    // Sums of kilograms and pieces under the browse grid.
    d.browseFooters = {{QStringLiteral("qty1"), QStringLiteral("qty1"), Kilograms},
                       {QStringLiteral("qty2"), QStringLiteral("qty2"), Pieces}};

    d.headerFields = {
        referenceField(QStringLiteral("No. Rencana Produksi")),
        dateField(),
        shiftField(),
        groupField(),
        divisionField(),
        processKindField(),
        {QStringLiteral("keterangan"), QStringLiteral("Keterangan"), HeaderField::Kind::Text, 40}};
    d.headerLookups = {divisionLookup()};

    // The columns are grouped under MESIN (machine, count, capacity), WARNA, STOK (the batch's
    // pieces qty8 and kilograms qty7 as the supply list gave them) and QTY (pieces entered, qty2,
    // and kilograms, qty1).
    d.lineColumns = {
        {QStringLiteral("no_mesin"), 10, QStringLiteral("Nomer"), false, QStringLiteral("MESIN")},
        {QStringLiteral("qty3"), 6, QStringLiteral("Jml"), true, QStringLiteral("MESIN")},
        {QStringLiteral("qty4"), 7, QStringLiteral("Kps"), true, QStringLiteral("MESIN")},
        {QStringLiteral("kd_item"), 10, QStringLiteral("KODE")},
        {QStringLiteral("keterangan"), 19, QStringLiteral("ITEM"), true},
        {QStringLiteral("rasio"), 7, QStringLiteral("RASIO"), true},
        {QStringLiteral("kd_warna"), 6, QStringLiteral("Kode"), false, QStringLiteral("WARNA")},
        {QStringLiteral("warna"), 20, QStringLiteral("Warna"), true, QStringLiteral("WARNA")},
        {QStringLiteral("no_batch"), 10, QStringLiteral("NO BATCH"), true},
        {QStringLiteral("qty8"), 10, QStringLiteral("Qty (Pcs)"), true, QStringLiteral("STOK")},
        {QStringLiteral("qty7"), 10, QStringLiteral("Qty (Kg)"), true, QStringLiteral("STOK")},
        {QStringLiteral("qty2"), 7, QStringLiteral("Pcs"), false, QStringLiteral("QTY")},
        {QStringLiteral("qty1"), 9, QStringLiteral("Kg"), true, QStringLiteral("QTY")},
        {QStringLiteral("eff"), 8, QStringLiteral("EFF"), true},
        {QStringLiteral("kd_item2"), 11, QStringLiteral("NO LOT")},
    };
    // warna and eff are not read from the stored lines; lineCalcFields fills them for each line.
    d.calculatedLineFields = {{QStringLiteral("warna"), int(FieldType::Text)},
                              {QStringLiteral("eff"), int(FieldType::Numeric)}};
    d.lineFormats = {{QStringLiteral("qty1"), Kilograms},
                     {QStringLiteral("qty7"), Kilograms},
                     {QStringLiteral("qty2"), Pieces},
                     {QStringLiteral("qty8"), Pieces},
                     {QStringLiteral("eff"), Percent}};
    // The colour name comes from mColours by the line's colour code. Efficiency is kilograms
    // against capacity: qty1 45 with qty4 60 gives 75. A capacity of zero or less leaves eff empty
    // rather than dividing by it.
    d.lineCalcFields = [this](DocumentScreen &, Dataset &line) {
        line.field(QStringLiteral("warna"))
            .setValue(mColours.value(line.field(QStringLiteral("kd_warna")).asString()).toString(), true);
        const double capacity = number(line, QStringLiteral("qty4"));
        line.field(QStringLiteral("eff"))
            .setValue(capacity > 0 ? QVariant(number(line, QStringLiteral("qty1")) * 100 / capacity)
                                   : QVariant(),
                      true);
    };

    // Hides the item list and closes its dataset, so the next opening queries again with the
    // current yarn group instead of still showing the previous machine's items.
    auto closeItemList = [](DocumentScreen &screen) {
        if (LookupList *items = screen.lookupList(QStringLiteral("kd_item"))) {
            items->hide();
            items->dataset()->close();
        }
    };

    // Machines are the 'MESIN' sub-locations of the stage's second code, stageCode(1).
    LookupDeclaration machines;
    machines.field = QStringLiteral("no_mesin");
    machines.name = QStringLiteral("QMesin");
    machines.sql =
        QStringLiteral("select a.kode, a.spesifikasi, a.kd_benang, a.jml, a.kps, a.eff, a.kd_sub_lokasi "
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
    // Machine count and capacity come from the list, and the machine's yarn group becomes
    // mYarnGroup for the item list.
    machines.chosen = [this, closeItemList](DocumentScreen &screen, const Dataset &list, Dataset &line) {
        copyFromList(list, line, {{"qty3", "jml"}, {"qty4", "kps"}});
        mYarnGroup = list.field(QStringLiteral("kd_benang")).asString();
        // Another machine: the line's item, colour, batch and quantities start again.
        for (const char *name : {"kd_item", "keterangan", "kd_satuan", "rasio", "kd_warna", "no_batch"})
            line.field(QLatin1String(name)).clear(true);
        // Stock and produced quantities go back to zero, since they belonged to the old item.
        zero(line, {"qty8", "qty7", "qty2", "qty1"});
        closeItemList(screen);
    };

    LookupDeclaration items;
    items.field = QStringLiteral("kd_item");
    items.name = QStringLiteral("QItem");
    // Lists items of the stage's kind and the yarn group only. An empty group binds NULL, and
    // 'kd_sub_kel = NULL' matches no row, so the list stays empty until a machine is chosen. The
    // filter matches part of the code or the name; an empty filter gives '%%' and keeps every
    // item.
    items.sql = QStringLiteral(
        "select * from orvena_db3.vitemall a where a.kd_jns_item = :pjns and a.kd_sub_kel = :pkel "
        "and ((a.kd_item like '%' || :pfilter::text || '%') "
        "     or (a.nama_item like '%' || :pfilter::text || '%')) "
        "order by a.nama_item");
    items.columns = {{QStringLiteral("nama_item"), 35, QStringLiteral("NAMA ITEM")},
                     {QStringLiteral("kd_item"), 10, QStringLiteral("KODE")},
                     {QStringLiteral("satuan"), 12, QStringLiteral("SATUAN")},
                     {QStringLiteral("rasio"), 10, QStringLiteral("RASIO")}};
    items.keyField = QStringLiteral("kd_item");
    items.filter = true;
    items.bind = [this](DocumentScreen &screen, Dataset &list, const QString &filter) {
        list.setParam(QStringLiteral("pjns"), screen.stageCode(0));
        list.setParam(QStringLiteral("pkel"), mYarnGroup.isEmpty() ? QVariant() : QVariant(mYarnGroup));
        list.setParam(QStringLiteral("pfilter"), filter);
    };
    // A new item keeps the machine but drops colour, batch and quantities, because the supply list
    // is read per item.
    items.chosen = [](DocumentScreen &, const Dataset &list, Dataset &line) {
        copyFromList(list, line,
                     {{"keterangan", "nama_item"}, {"kd_satuan", "kd_satuan"}, {"rasio", "rasio"}});
        zero(line, {"qty8", "qty7", "qty2", "qty1"});
        line.field(QStringLiteral("kd_warna")).clear(true);
        line.field(QStringLiteral("no_batch")).clear(true);
    };

    LookupDeclaration supply;
    supply.field = QStringLiteral("kd_warna");
    supply.name = QStringLiteral("QWarna");
    supply.sql = kSupplySql;
    supply.columns = {{QStringLiteral("warna"), 30, QStringLiteral("WARNA")},
                      {QStringLiteral("kd_warna"), 6, QStringLiteral("KODE")},
                      {QStringLiteral("no_batch"), 12, QStringLiteral("NO BATCH")},
                      {QStringLiteral("qty2"), 10, QStringLiteral("Qty (Pcs)")},
                      {QStringLiteral("qty"), 10, QStringLiteral("Qty (Kg)")},
                      {QStringLiteral("nama_item"), 35, QStringLiteral("NAMA ITEM")},
                      {QStringLiteral("kd_item"), 10, QStringLiteral("KODE ITEM")}};
    supply.keyField = QStringLiteral("kd_warna");
    // The supply is read for the stage's item kind, the current line's item and the open
    // document's ibukti, so this document's own lines are already subtracted.
    supply.bind = [](DocumentScreen &screen, Dataset &list, const QString &) {
        list.setParam(QStringLiteral("pjns"), screen.stageCode(0));
        list.setParam(QStringLiteral("vibukti"), screen.QMaster().field(QStringLiteral("ibukti")).value());
        list.setParam(QStringLiteral("vkd_benang"),
                      screen.QDetail().field(QStringLiteral("kd_item")).asString());
        // qty and qty2 get display formats for the list grid.
        list.defineField(QStringLiteral("qty"), FieldType::Numeric).setDisplayFormat(Kilograms);
        list.defineField(QStringLiteral("qty2"), FieldType::Numeric).setDisplayFormat(Pieces);
    };
    // The colour name is remembered by its code so lineCalcFields can show it; the batch's pieces
    // and kilograms become the line's stock fields qty8 and qty7.
    supply.chosen = [this](DocumentScreen &, const Dataset &list, Dataset &line) {
        mColours.remember(list.field(QStringLiteral("kd_warna")).asString(),
                          list.field(QStringLiteral("warna")).value());
        copyFromList(list, line, {{"no_batch", "no_batch"}, {"qty8", "qty2"}, {"qty7", "qty"}});
    };
    d.lineLookups = {machines, items, supply};

    // The sums come from the stored lines of the document, so lines not yet saved are not counted.
    d.totalsSql = QStringLiteral(
        "select sum(qty2) as pcs, sum(qty1) as kg from orvena_db3.bukti_detail a where ibukti = :ibukti");
    d.lineFooters = {{QStringLiteral("pcs"), QStringLiteral("qty2"), Pieces},
                     {QStringLiteral("kg"), QStringLiteral("qty1"), Kilograms}};
    d.notice = QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO MASTER ITEM DAN QTY SUDAH SESUAI !!!");

    // A new header starts with fixed division, kind and status values.
    d.headerDefaults = [](DocumentScreen &, Dataset &header) {
        assign(header, QStringLiteral("kd_div"), QStringLiteral("313"));
        assign(header, QStringLiteral("jenis"), QStringLiteral("-"));
        assign(header, QStringLiteral("status"), QStringLiteral("IN"));
    };
    // New lines start with zero pieces and kilograms, and a zero machine count and capacity.
    d.lineDefaults = [](DocumentScreen &, Dataset &line) { zero(line, {"qty1", "qty2", "qty3", "qty4"}); };

    // Used by the two stock rules: the entered pieces and kilograms are cleared, so the user has
    // to enter them again.
    auto noQuantities = [](Dataset &line) { zero(line, {"qty2", "qty1"}); };
    // Negative stock is refused outright. Pieces above stock, such as qty2 12 against qty8 10,
    // only warn, but the quantities are still cleared.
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
        SaveRule::compute([](Dataset &line) {
            // Kilograms are pieces times the ratio, rounded to four places: 12 pieces at ratio
            // 1.25 give 15. Zero pieces give 0 kg, which the non-zero check on qty1 further down
            // this list then rejects.
            const double pieces = number(line, QStringLiteral("qty2"));
            assign(line, QStringLiteral("qty1"),
                   pieces != 0 ? roundTo(pieces * number(line, QStringLiteral("rasio")), 4) : 0.0);
        }),
        SaveRule::requireFilled(QStringLiteral("kd_item"), QStringLiteral("BARANG harus diisi !")),
        SaveRule::requireNonZero(QStringLiteral("qty1"), QStringLiteral("QTY harus diisi !")),
        SaveRule::requireFilled(QStringLiteral("kd_warna"), QStringLiteral("WARNA harus diisi !")),
        SaveRule::requireFilled(QStringLiteral("no_batch"), QStringLiteral("NO BATCH harus diisi !")),
        SaveRule::requireFilled(QStringLiteral("kd_sub_lokasi"), QStringLiteral("LOKASI harus diisi !")),
    };

    // Period dates follow the month, a procedure runs after posting, there is no SOP page, and the
    // Xlk export carries the title 'HASIL PENGERINGAN'.
    d.periodRule = PeriodRule::MonthDates;
    d.afterPostingProcedure = true;
    d.sopPage = false;
    d.exports = {ExportButton{ExportDialogue::Variant::Html},
                 ExportButton{ExportDialogue::Variant::Xlk, QStringLiteral("HASIL PENGERINGAN")}};
    // All print hooks lead to this class: the document goes through printDocument, and the list
    // and its designer use the drying list layout.
    d.printDocument = [this](DocumentScreen &, bool a4, bool preview) { printDocument(a4, preview); };
    d.printBrowse = [this](DocumentScreen &) { DocumentPrinting::printList(*this, dryingList(), {}); };
    d.designBrowse = [this](DocumentScreen &) { DocumentPrinting::designList(*this, dryingList(), {}); };

    declare(std::move(d));
    // The colour cache is attached to this screen only after the declaration is in place.
    mColours.follow(*this);
    // The lot number, shown as 'NO LOT', is a 22-character text that every line must have.
    QDetail().defineField(QStringLiteral("kd_item2"), FieldType::Text, 22).setRequired(true);
    // Browse dates and quantities get their display formats here.
    QBrowse()
        .defineField(QStringLiteral("tgl"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    QBrowse().defineField(QStringLiteral("qty1"), FieldType::Numeric).setDisplayFormat(Kilograms);
    QBrowse().defineField(QStringLiteral("qty2"), FieldType::Numeric).setDisplayFormat(Pieces);
}

void THasilPengeringFrm::printDocument(bool a4, bool preview) {
    // The lines are read again in entry order, together with their colour names. The left join
    // keeps lines whose colour code has no row in the colour table, leaving their WARNA empty.
    const DocumentPrinting::PrintedDocument document = DocumentPrinting::readDocument(
        *this, QStringLiteral("select d.*, w.warna from orvena_db3.bukti_detail d "
                              "left join orvena_db3.warna_baru w on w.kd_warna = d.kd_warna "
                              "where d.ibukti = :ibukti order by d.ibukti_detail"));
    // The layout is looked up under this screen's 'document' key, with dryingDocument() passed as
    // the original; the A4 or A5 choice and preview or direct printing are passed through.
    DocumentPrinting::present(*this, DocumentPrinting::layoutKey(*this, QStringLiteral("document")),
                                dryingDocument(), DocumentPrinting::documentData(*this, document), preview,
                                a4);
}

DocumentScreen *openHasilPengeringFrm(const QString &menuItem, const QString &transactionCode,
                                      const QString &caption, const QStringList &stageCodes) {
    // Creates the screen through the shared opener, which supplies the session; menu item,
    // transaction code, caption and stage codes go to the opener unchanged.
    return openDocumentScreen([](DocumentSession &session) { return new THasilPengeringFrm(session); },
                              menuItem, transactionCode, caption, stageCodes);
}
