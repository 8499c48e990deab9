/*
 * Declares the coloured-stock correction screen to the shared document machinery. The constructor
 * fills one DocumentDeclaration with browse, header and line layout, a stock lookup and save
 * rules, hands it to declare(), and only then refines fields of the detail and browse datasets. A
 * line starts from a stock row chosen in the lookup, whose colour name is remembered in mColours
 * so the calculated colour column can be filled in. The signed correction typed into qty4/qty5 is
 * added to the starting balance to give the balance after, and the header's kind, read when a row
 * is chosen, decides the line's place through placeFor.
 */
#include "permintaankoreksicelupfrm.h"

#include "documents/documentprinting.h"
#include "stagereports.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/report/datasetrowsource.h"
#include "documents/documentsession.h"

using namespace Stage;

namespace {

// The browse list with shift and group together (for the printed list).
QString browseSource(const QString &view) {
    // Wraps the view in a subquery aliased v so the browse can read shift_grup like any other
    // column; coalesce keeps a missing shift or group from turning the whole text null, e.g. shift
    // 2 with no group gives "2/".
    return QStringLiteral("(select t.*, (coalesce(t.shift, '') || '/' || coalesce(t.grup, '')) as shift_grup "
                          " from %1 t) v")
        .arg(view);
}

// The stage's coloured stock per item, unit, ratio, place, colour and batch at its stock places up to the end
// of the document's day (:ptgl): from 2017 on the production and toll-dyeing movements, before that the stock
// positions of every family. Rows whose kilograms and pieces add up to 0 are left out. :pfilter (may be
// empty) is looked for in the colour's name, the item's name and the batch. The database reads the batches
// holding stock from its summary (fstok_koreksi_celup).
const QString kStockListSql = QStringLiteral(
    "select * from orvena_db3.fstok_koreksi_celup(:ptgl::date, :pjns::varchar, :plokasi::varchar, "
    "    :pfilter::text) "
    "order by nama_item, warna, no_batch");

} // namespace

// The first kind, "KOREKSI1", is what headerDefaults puts into a new header, so reordering this
// list changes the default.
QStringList TPermintaanKoreksiCelupFrm::kinds() {
    return {QStringLiteral("KOREKSI1"),      QStringLiteral("KOREKSI2"),     QStringLiteral("KOREKSI3"),
            QStringLiteral("KOREKSI4"),      QStringLiteral("PROSES ULANG"), QStringLiteral("KELUAR PROSES"),
            QStringLiteral("RETUR GD WARNA")};
}

// Only "KOREKSI1" and "KOREKSI3" override the row's place, each with its own fixed place code;
// every other kind, e.g. "PROSES ULANG", keeps the place of the stock row the line was taken from.
// The comparison is exact, so a kind in other casing also falls through to the row's place.
QString TPermintaanKoreksiCelupFrm::placeFor(const QString &kind, const QString &rowPlace) {
    if (kind == QLatin1String("KOREKSI1"))
        return QStringLiteral("21-10000");
    if (kind == QLatin1String("KOREKSI3"))
        return QStringLiteral("22-10000");
    return rowPlace;
}

TPermintaanKoreksiCelupFrm::TPermintaanKoreksiCelupFrm(DocumentSession &session, QWidget *parent)
    : DocumentScreen(session, parent) {
    DocumentDeclaration d;
    d.componentName = QStringLiteral("PermintaanKoreksiCelupFrm");
    d.browseView = browseSource(QStringLiteral("orvena_db3.vpermintaankoreksicelup2017"));
    // Picks the view by the start of the browsed period: on or after newerViewsSince() the newer
    // view, before it the older one; both go through browseSource so the columns and shift_grup
    // stay the same.
    d.browseViewFor = [](const QDate &start) {
        return browseSource(start >= newerViewsSince()
                                ? QStringLiteral("orvena_db3.vpermintaankoreksicelup2017")
                                : QStringLiteral("orvena_db3.vpermintaankoreksicelupfrm"));
    };
    d.browseDateField = QStringLiteral("tanggal");
    const QString goods = QStringLiteral("BARANG");
    d.browseColumns = {
        {QStringLiteral("no_nota"), 14, QStringLiteral("NO NOTA")},
        {QStringLiteral("tanggal"), 11, QStringLiteral("TANGGAL")},
        {QStringLiteral("no_resep"), 12, QStringLiteral("JENIS")},
        {QStringLiteral("kode_brg"), 9, QStringLiteral("Kode"), false, goods},
        {QStringLiteral("nama_brg"), 17, QStringLiteral("Nama"), false, goods},
        {QStringLiteral("warna"), 20, QStringLiteral("WARNA")},
        {QStringLiteral("satuan"), 6, QStringLiteral("Sat"), false, goods},
        {QStringLiteral("lokasi"), 10, QStringLiteral("LOKASI")},
        {QStringLiteral("qty1"), 7, QStringLiteral("Qty"), false, QStringLiteral("AWAL")},
        {QStringLiteral("selisih"), 7, QStringLiteral("Qty"), false, QStringLiteral("KOREKSI")},
        {QStringLiteral("qty2"), 7, QStringLiteral("Qty"), false, QStringLiteral("AKHIR")},
        {QStringLiteral("no_lot"), 16, QStringLiteral("NO LOT")},
    };
    d.browseFootersShown = false;
    d.browseFooters.clear();
    // The database gives the lines' register numbers.
    d.family.lineSequence.clear();

    d.headerFields = {referenceField(QStringLiteral("No. Bukti")),
                      dateField(),
                      shiftField(),
                      groupField(),
                      divisionField(),
                      {QStringLiteral("no_resep"), QStringLiteral("Jenis Transaksi"),
                       HeaderField::Kind::Choice, 22, kinds(), true},
                      remarkField()};
    d.headerLookups = {divisionLookup()};

    const QString change = QStringLiteral("IN (OUT)");
    d.lineColumns = {
        {QStringLiteral("kd_item"), 14, QStringLiteral("KODE")},
        {QStringLiteral("keterangan"), 30, QStringLiteral("ITEM"), true},
        {QStringLiteral("rasio"), 7, QStringLiteral("RASIO"), true},
        {QStringLiteral("kd_warna"), 6, QStringLiteral("Kode"), true, QStringLiteral("WARNA")},
        {QStringLiteral("warna"), 20, QString(), true, QStringLiteral("WARNA")},
        {QStringLiteral("no_batch"), 10, QStringLiteral("NO BATCH"), true},
        {QStringLiteral("kd_sub_lokasi"), 12, QStringLiteral("Lokasi"), true, QStringLiteral("AWAL")},
        {QStringLiteral("qty1"), 8, QStringLiteral("Kg"), true, QStringLiteral("AWAL")},
        {QStringLiteral("qty6"), 6, QStringLiteral("Pcs"), true, QStringLiteral("AWAL")},
        {QStringLiteral("qty4"), 10, QStringLiteral("Kg"), false, change},
        {QStringLiteral("qty5"), 5, QStringLiteral("Pcs"), false, change},
        {QStringLiteral("qty2"), 8, QStringLiteral("Kg"), true, QStringLiteral("AKHIR")},
        {QStringLiteral("qty7"), 6, QStringLiteral("Pcs"), true, QStringLiteral("AKHIR")},
        {QStringLiteral("kd_item2"), 14, QStringLiteral("NO LOT")},
    };
    // warna is a calculated line field, not a stored column; lineCalcFields fills it with the name
    // mColours holds for the line's kd_warna.
    d.calculatedLineFields = {{QStringLiteral("warna"), int(FieldType::Text)}};
    d.lineFormats = {{QStringLiteral("qty1"), Kilograms},
                     {QStringLiteral("qty2"), Kilograms},
                     {QStringLiteral("qty4"), Kilograms},
                     {QStringLiteral("qty6"), Pieces},
                     {QStringLiteral("qty5"), Pieces},
                     {QStringLiteral("qty7"), Pieces},
                     {QStringLiteral("rasio"), QStringLiteral("#,0.00##")}};
    d.lineCalcFields = [this](DocumentScreen &, Dataset &line) {
        line.field(QStringLiteral("warna"))
            .setValue(mColours.value(line.field(QStringLiteral("kd_warna")).asString()).toString(), true);
    };

    LookupDeclaration items;
    items.field = QStringLiteral("kd_item");
    items.name = QStringLiteral("QItem");
    items.sql = kStockListSql;
    items.columns = {{QStringLiteral("nama_item"), 35, QStringLiteral("NAMA ITEM")},
                     {QStringLiteral("kd_item"), 10, QStringLiteral("KODE")},
                     {QStringLiteral("rasio"), 10, QStringLiteral("RASIO")},
                     {QStringLiteral("kd_warna"), 6, QStringLiteral("WARNA")},
                     {QStringLiteral("warna"), 20, QStringLiteral("WARNA")},
                     {QStringLiteral("no_batch"), 8, QStringLiteral("NO BATCH")},
                     {QStringLiteral("qty"), 15, QStringLiteral("KG")},
                     {QStringLiteral("qty2"), 15, QStringLiteral("PCS")}};
    items.keyField = QStringLiteral("kd_item");
    items.filter = true;
    // The item kind and place come from the first two stage codes the screen was opened with, the
    // day from the header's tgl with its time dropped, and pfilter from what was typed in the
    // lookup. qty and qty2 are defined as numeric here so the list shows them as kilograms and
    // pieces.
    items.bind = [](DocumentScreen &screen, Dataset &list, const QString &filter) {
        list.setParam(QStringLiteral("pjns"), screen.stageCode(0));
        list.setParam(QStringLiteral("plokasi"), screen.stageCode(1));
        list.setParam(QStringLiteral("ptgl"),
                      screen.QMaster().field(QStringLiteral("tgl")).asDateTime().date());
        list.setParam(QStringLiteral("pfilter"), filter);
        list.defineField(QStringLiteral("qty"), FieldType::Numeric).setDisplayFormat(Kilograms);
        list.defineField(QStringLiteral("qty2"), FieldType::Numeric).setDisplayFormat(Pieces);
    };
    // The colour name is remembered under its code before the row is copied, so it is known when
    // the line's colour is worked out from kd_warna. The row's qty and qty2 become the balance
    // before (qty1, qty6); the place uses the header's kind at this moment, so changing the kind
    // later does not move lines already taken.
    items.chosen = [this](DocumentScreen &screen, const Dataset &list, Dataset &line) {
        mColours.remember(list.field(QStringLiteral("kd_warna")).asString(),
                          list.field(QStringLiteral("warna")).value());
        copyFromList(list, line,
                     {{"keterangan", "nama_item"},
                      {"qty1", "qty"},
                      {"qty6", "qty2"},
                      {"rasio", "rasio"},
                      {"kd_warna", "kd_warna"},
                      {"no_batch", "no_batch"},
                      {"kd_satuan", "kd_satuan"}});
        assign(line, QStringLiteral("kd_sub_lokasi"),
               placeFor(screen.QMaster().field(QStringLiteral("no_resep")).asString(),
                        list.field(QStringLiteral("kd_sub_lokasi")).asString()));
    };
    d.lineLookups = {items};

    // The footer totals sum only the corrections (qty4 kilograms, qty5 pieces) of the document's
    // lines stored in bukti_detail, not the balances.
    d.totalsSql = QStringLiteral(
        "select sum(qty5) as pcs, sum(qty4) as kg from orvena_db3.bukti_detail a where ibukti = :ibukti");
    d.lineFooters = {{QStringLiteral("pcs"), QStringLiteral("qty5"), Pieces},
                     {QStringLiteral("kg"), QStringLiteral("qty4"), Kilograms}};
    d.notice = QStringLiteral(
        ">>> UNTUK PROSES ULANG DAN KELUAR PROSES (MENGURANGI STOK), INPUT QTY DIBERI TANDA MINUS ( - ) !!!");

    // Any open stock list is hidden and its dataset closed, since its rows were read for an
    // earlier header's day.
    d.headerDefaults = [](DocumentScreen &screen, Dataset &header) {
        assign(header, QStringLiteral("status"), QStringLiteral("KOREKSI"));
        assign(header, QStringLiteral("kd_div"), QStringLiteral("313"));
        assign(header, QStringLiteral("no_resep"), kinds().constFirst());
        if (LookupList *list = screen.lookupList(QStringLiteral("kd_item"))) {
            list->hide();
            list->dataset()->close();
        }
    };
    // All six quantities start at 0 rather than empty, so balanceAfter adds numbers from the first
    // keystroke.
    d.lineDefaults = [](DocumentScreen &, Dataset &line) {
        zero(line, {"qty1", "qty2", "qty4", "qty5", "qty6", "qty7"});
    };

    // The balance after (AKHIR) is the balance before (AWAL) plus the signed correction: shown as soon as
    // either changes, and set again when the line is saved.
    const auto balanceAfter = [](Dataset &line) {
        // Example: a balance of 120.5 kg and a correction of -20.25 kg give 100.25 kg after; 10
        // pieces and -2 give 8. Rounding to four places keeps float sums from showing stray
        // digits.
        assign(line, QStringLiteral("qty2"),
               roundTo(number(line, QStringLiteral("qty1")) + number(line, QStringLiteral("qty4")), 4));
        assign(line, QStringLiteral("qty7"),
               roundTo(number(line, QStringLiteral("qty6")) + number(line, QStringLiteral("qty5")), 4));
    };
    // qty2 and qty7, which balanceAfter writes, are not inputs, so its own writes do not call back
    // into this handler.
    d.lineFieldChange = [balanceAfter](DocumentScreen &, Field &field) {
        static const QStringList inputs = {QStringLiteral("qty1"), QStringLiteral("qty4"), QStringLiteral("qty6"),
                                           QStringLiteral("qty5")};
        if (inputs.contains(field.name(), Qt::CaseInsensitive))
            balanceAfter(*field.dataset());
    };
    // The balance is worked out again before the required-field checks, so a line saved without
    // any field change still carries qty1 + qty4 and qty6 + qty5.
    d.lineRules = {
        SaveRule::compute(balanceAfter),
        SaveRule::requireFilled(QStringLiteral("kd_item"), QStringLiteral("BARANG harus diisi !")),
        SaveRule::requireFilled(QStringLiteral("kd_sub_lokasi"), QStringLiteral("LOKASI harus diisi !")),
    };

    d.periodRule = PeriodRule::MonthDates;
    d.exports = {ExportButton{ExportDialogue::Variant::Xlk, QStringLiteral("TRANSAKSI LAINNYA CELUP")}};
    d.printsStraightToPreview = true;
    // Both print flags are ignored; the document always goes through printDocument to the preview.
    d.printDocument = [this](DocumentScreen &, bool, bool) { printDocument(); };
    d.printBrowse = [this](DocumentScreen &) {
        DocumentPrinting::printList(*this, StageReports::correctionList(), {});
    };
    d.designBrowse = [this](DocumentScreen &) {
        DocumentPrinting::designList(*this, StageReports::correctionList(), {});
    };

    // These definitions come after declare() and apply to the datasets it set up. kd_item2, the
    // lot number, is not filled from the stock row, so it must be typed before a line can be
    // posted.
    declare(std::move(d));
    mColours.follow(*this);
    QDetail().defineField(QStringLiteral("kd_item"), FieldType::Text, 20).setRequired(true);
    QDetail().defineField(QStringLiteral("kd_item2"), FieldType::Text, 22).setRequired(true);
    QBrowse()
        .defineField(QStringLiteral("tanggal"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    for (const char *name : {"qty1", "qty2", "selisih"})
        QBrowse().defineField(QLatin1String(name), FieldType::Numeric).setDisplayFormat(Kilograms);
    hidePaperChoice(*this);
}

// Reads the lines in register order with unit and colour names joined in. selisih is qty2 - qty1
// with missing values taken as 0, e.g. 100.25 after and 120.5 before give -20.25.
void TPermintaanKoreksiCelupFrm::printDocument() {
    const DocumentPrinting::PrintedDocument document = DocumentPrinting::readDocument(
        *this,
        QStringLiteral("select d.*, s.satuan, w.warna, coalesce(d.qty2, 0) - coalesce(d.qty1, 0) as selisih "
                       "from orvena_db3.bukti_detail d "
                       "left join orvena_db3.item i on i.kd_item = d.kd_item "
                       "left join orvena_db3.satuan s on s.kd_satuan = i.kd_satuan "
                       "left join orvena_db3.warna_baru w on w.kd_warna = d.kd_warna "
                       "where d.ibukti = :ibukti order by d.ibukti_detail"));
    DocumentPrinting::present(*this, DocumentPrinting::layoutKey(*this, QStringLiteral("document")),
                                StageReports::correctionDocument(true),
                                DocumentPrinting::documentData(*this, document), true);
}

// Each call builds a new screen through openDocumentScreen; unlike the softcone correction, no
// guard here limits how many are open.
DocumentScreen *openPermintaanKoreksiCelupFrm(const QString &menuItem, const QString &transactionCode,
                                              const QString &caption, const QStringList &stageCodes) {
    return openDocumentScreen(
        [](DocumentSession &session) { return new TPermintaanKoreksiCelupFrm(session); }, menuItem,
        transactionCode, caption, stageCodes);
}
