/*
 * Declares and runs the hand-over screen 794, which moves softcone items from the giving stage's
 * place to "21-10000". The constructor fills one DocumentDeclaration and passes it to declare().
 * In it, the item lookup reads the softcone stock list for the stage code and the header date, and
 * copies the chosen row into the line. The save rules refuse an item already on the document,
 * derive the kilograms from the pieces and the ratio, and check places and quantities. After
 * declare, the lot field is made required and the browse formats are set. Printing reads the
 * stored lines again with their unit names.
 */
#include "pindahlokasifrm.h"

#include "documents/documentprinting.h"
#include "softconestock.h"
#include "stagedeclarations.h"
#include "stagereports.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/report/datasetrowsource.h"
#include "documents/documentsession.h"

#include <QCheckBox>

using namespace Stage;

TPindahLokasiFrm::TPindahLokasiFrm(DocumentSession &session, QWidget *parent)
    : DocumentScreen(session, parent) {
    DocumentDeclaration d;
    d.componentName = QStringLiteral("PindahLokasiFrm");
    // The browse view with the content per piece the line was handed over at (the item's ratio, or the
    // kilograms per piece of the line when the ratio is missing) and shift and group together for the list.
    d.browseView =
        QStringLiteral("(select t.*, case when coalesce(t.rasio, 0) = 0 then t.qty2 / nullif(t.qty7, 0) else "
                       "t.rasio end as rasio2, "
                       "        (coalesce(t.shift, '') || '/' || coalesce(t.grup, '')) as shift_grup "
                       " from orvena_db3.vpindahlokasifrm t) v");
    d.browseDateField = QStringLiteral("tanggal");
    const QString item = QStringLiteral("ITEM");
    const QString source = QStringLiteral("ASAL");
    const QString target = QStringLiteral("TUJUAN");
    // RASIO ISI shows the view's rasio2. Example: with rasio 0 and a line of 50 kg over 40 pcs,
    // rasio2 is 50 / 40 = 1.25. With 0 pcs, nullif makes the division NULL, so the column stays
    // empty instead of failing.
    d.browseColumns = {
        {QStringLiteral("no_nota"), 14, QStringLiteral("NO NOTA")},
        {QStringLiteral("tanggal"), 11, QStringLiteral("TANGGAL")},
        {QStringLiteral("kode_brg"), 10, QStringLiteral("Kode"), false, item},
        {QStringLiteral("nama_brg"), 21, QStringLiteral("Nama"), false, item},
        {QStringLiteral("satuan"), 6, QStringLiteral("Sat"), false, item},
        {QStringLiteral("rasio2"), 10, QStringLiteral("RASIO ISI"), false, item},
        {QStringLiteral("qty1"), 14, QStringLiteral("Qty"), false, source},
        {QStringLiteral("qty6"), 10, QStringLiteral("Pcs"), false, source},
        {QStringLiteral("lokasi"), 8, QStringLiteral("Lokasi"), false, source},
        {QStringLiteral("lokasi2"), 7, QStringLiteral("Lokasi"), false, target},
        {QStringLiteral("qty2"), 14, QStringLiteral("Qty"), false, target},
        {QStringLiteral("qty7"), 10, QStringLiteral("Pcs"), false, target},
        {QStringLiteral("no_lot"), 14, QStringLiteral("NO LOT")},
    };
    d.browseFooters = handOverBrowseFooters();

    d.headerFields = {referenceField(QStringLiteral("No. Bukti")),
                      dateField(),
                      shiftField(),
                      groupField(),
                      divisionField(),
                      remarkField()};
    d.headerLookups = {divisionLookup()};

    d.lineColumns = {
        {QStringLiteral("kd_item"), 12, QStringLiteral("KODE")},
        {QStringLiteral("keterangan"), 23, QStringLiteral("ITEM"), true},
        {QStringLiteral("kd_sub_lokasi"), 12, QStringLiteral("Lokasi"), true, source},
        {QStringLiteral("qty1"), 11, QStringLiteral("Kg"), true, source},
        {QStringLiteral("qty6"), 9, QStringLiteral("Pcs"), true, source},
        {QStringLiteral("kd_sub_lokasi2"), 12, QStringLiteral("Lokasi"), true, target},
        {QStringLiteral("qty7"), 7, QStringLiteral("Pcs"), false, target},
        {QStringLiteral("qty2"), 11, QStringLiteral("Kg"), true, target},
        {QStringLiteral("rasio"), 7, QStringLiteral("RASIO\nISI"), true},
        {QStringLiteral("kd_item2"), 9, QStringLiteral("NO LOT")},
    };
    d.lineFormats = handOverLineFormats();

    LookupDeclaration items;
    items.field = QStringLiteral("kd_item");
    items.name = QStringLiteral("QItem");
    items.sql = SoftconeStock::resultsStockListSql();
    items.columns = {{QStringLiteral("nama_item"), 35, QStringLiteral("NAMA ITEM")},
                     {QStringLiteral("kd_item"), 10, QStringLiteral("KODE")},
                     {QStringLiteral("kd_sub_lokasi"), 10, QStringLiteral("LOKASI")},
                     {QStringLiteral("qty"), 11, QStringLiteral("QTY (Kg)")},
                     {QStringLiteral("qty2"), 11, QStringLiteral("QTY (Pcs)")},
                     {QStringLiteral("rasio2"), 7, QStringLiteral("RASIO ISI")}};
    items.keyField = QStringLiteral("kd_item");
    // Only :plokasi and :psysdate are bound, from the second stage code and the header's date and
    // time; the SQL casts the date and time to a date. This list takes no document lines off.
    // Repeat items are therefore caught by the save rule instead.
    items.bind = [](DocumentScreen &screen, Dataset &list, const QString &) {
        list.setParam(QStringLiteral("plokasi"), screen.stageCode(1));
        list.setParam(QStringLiteral("psysdate"), screen.QMaster().field(QStringLiteral("tgl")).asDateTime());
        list.defineField(QStringLiteral("qty"), FieldType::Numeric).setDisplayFormat(Kilograms4);
        list.defineField(QStringLiteral("qty2"), FieldType::Numeric).setDisplayFormat(Pieces);
    };
    // The line's ratio comes from the list's rasio2, the item's content per piece. The list's qty
    // and qty2 become the source kilograms and pieces.
    items.chosen = [](DocumentScreen &, const Dataset &list, Dataset &line) {
        copyFromList(list, line,
                     {{"keterangan", "nama_item"},
                      {"qty1", "qty"},
                      {"qty6", "qty2"},
                      {"kd_sub_lokasi", "kd_sub_lokasi"},
                      {"rasio", "rasio2"},
                      {"kd_satuan", "kd_satuan"}});
    };
    d.lineLookups = {items};

    handOverTotals(d);
    d.notice = QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO ITEM DAN QTY SUDAH SESUAI !!!");

    d.headerDefaults = [](DocumentScreen &screen, Dataset &header) {
        assign(header, QStringLiteral("status"), QStringLiteral("MUTASI"));
        // Every 794 header defaults to division "311", whatever the transaction code.
        assign(header, QStringLiteral("kd_div"), QStringLiteral("311"));
        // The next document computes its list afresh.
        if (LookupList *list = screen.lookupList(QStringLiteral("kd_item"))) {
            list->hide();
            list->dataset()->close();
        }
    };
    d.lineDefaults = [](DocumentScreen &, Dataset &line) {
        zero(line, {"qty1", "qty2", "qty6", "qty7"});
        assign(line, QStringLiteral("kd_sub_lokasi2"), QStringLiteral("21-10000"));
    };

    d.lineRules = {
        SaveRule::refuse(ItemAlreadyChosen,
                         [this](const Dataset &line) {
                             return documentHasItem(this->session().connection(),
                                                    declaration().family.lineTable,
                                                    line.field(QStringLiteral("ibukti")).value(),
                                                    line.field(QStringLiteral("kd_item")).asString());
                         }),
        SaveRule::compute([](Dataset &line) {
            assign(line, QStringLiteral("qty2"),
                   roundTo(number(line, QStringLiteral("qty7")) * number(line, QStringLiteral("rasio")), 4));
        }),
        SaveRule::requireFilled(QStringLiteral("kd_item"), QStringLiteral("BARANG harus diisi !")),
        SaveRule::requireFilled(QStringLiteral("kd_sub_lokasi2"),
                                QStringLiteral("LOKASI TUJUAN harus diisi !")),
        SaveRule::refuse(QStringLiteral("LOKASI TUJUAN harus berbeda !"),
                         [](const Dataset &line) {
                             return line.field(QStringLiteral("kd_sub_lokasi2")).asString() ==
                                    line.field(QStringLiteral("kd_sub_lokasi")).asString();
                         }),
        SaveRule::requireNonZero(QStringLiteral("qty2"), QStringLiteral("QTY dipindah harus diisi !")),
        SaveRule::refuse(QStringLiteral("QTY dipindah tidak boleh lebih dari LOKASI ASAL !"),
                         [](const Dataset &line) {
                             // compared at the four decimals quantities are kept with
                             return roundTo(number(line, QStringLiteral("qty2")) -
                                                number(line, QStringLiteral("qty1")),
                                            4) > Tolerance;
                         }),
        SaveRule::requireNonZero(QStringLiteral("qty1"), QStringLiteral("QTY Barang harus ada !")),
        SaveRule::requireFilled(QStringLiteral("kd_sub_lokasi"), QStringLiteral("LOKASI harus diisi !")),
    };

    d.periodRule = PeriodRule::MonthDates;
    // The export of the list always writes HTML, whatever format the dialogue would otherwise
    // choose.
    ExportButton exportList{ExportDialogue::Variant::Xlk, QStringLiteral("SERAH TERIMA")};
    exportList.forceFormat = true;
    exportList.format = ExportDialogue::FileFormat::Html;
    d.exports = {exportList};
    d.printDocument = [this](DocumentScreen &, bool a4, bool preview) { printDocument(a4, preview); };
    // The printed and designed list pass an empty map, so this screen supplies no signatories of
    // its own for the list.
    d.printBrowse = [this](DocumentScreen &) {
        DocumentPrinting::printList(*this, StageReports::handOverList(), {});
    };
    d.designBrowse = [this](DocumentScreen &) {
        DocumentPrinting::designList(*this, StageReports::handOverList(), {});
    };

    declare(std::move(d));
    // Marks the lot (kd_item2, text of 22) as required on this screen. The 795/796 screen leaves
    // the same column without this definition.
    QDetail().defineField(QStringLiteral("kd_item2"), FieldType::Text, 22).setRequired(true);
    QBrowse()
        .defineField(QStringLiteral("tanggal"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // rasio2 is formatted with four decimals like the kilograms, matching the precision that
    // quantities are rounded to.
    for (const char *name : {"qty1", "qty2", "rasio2"})
        QBrowse().defineField(QLatin1String(name), FieldType::Numeric).setDisplayFormat(Kilograms4);
    for (const char *name : {"qty6", "qty7"})
        QBrowse().defineField(QLatin1String(name), FieldType::Numeric).setDisplayFormat(Pieces);
    previewBox()->setChecked(true);
}

void TPindahLokasiFrm::printDocument(bool a4, bool preview) {
    // Each line's unit name comes through its item's kd_satuan. The left joins keep a line whose
    // item or unit is missing, with an empty satuan.
    const DocumentPrinting::PrintedDocument document = DocumentPrinting::readDocument(
        *this, QStringLiteral("select d.*, s.satuan from orvena_db3.bukti_detail d "
                              "left join orvena_db3.item i on i.kd_item = d.kd_item "
                              "left join orvena_db3.satuan s on s.kd_satuan = i.kd_satuan "
                              "where d.ibukti = :ibukti order by d.ibukti_detail"));
    DocumentPrinting::present(*this, DocumentPrinting::layoutKey(*this, QStringLiteral("document")),
                                StageReports::handOverDocument(),
                                DocumentPrinting::documentData(*this, document), preview, a4);
}

DocumentScreen *openPindahLokasiFrm(const QString &menuItem, const QString &transactionCode,
                                    const QString &caption, const QStringList &stageCodes) {
    return openDocumentScreen([](DocumentSession &session) { return new TPindahLokasiFrm(session); },
                              menuItem, transactionCode, caption, stageCodes);
}
