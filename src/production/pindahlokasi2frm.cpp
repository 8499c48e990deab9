/*
 * Declares and runs the hand-over screens 795 and 796 for coloured yarn, which move stock per
 * item, colour and batch from the giving stage's place to "22-10000". The constructor builds one
 * DocumentDeclaration and hands it to declare(). In it, the item lookup binds its parameters from
 * the screen's stage codes and the header's date and ibukti, and copies the chosen stock row into
 * the line. The save rules then recompute the handed-over kilograms and check the line. mColours
 * keeps the colour names that the calculated "warna" line field shows. Printing reads the stored
 * lines again and signs with the transaction type's signatories.
 */
#include "pindahlokasi2frm.h"

#include "documents/documentprinting.h"
#include "stagereports.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/formats.h"
#include "core/report/datasetrowsource.h"
#include "documents/documentsession.h"

#include <QCheckBox>

using namespace Stage;

namespace {

// The giving stage's coloured stock per item, place, colour and batch, up to the end of the document's day
// (:ptgl), for items of kind :pjns at the stock places of location :plokasi and colours in use from 2017;
// nothing for a document dated before 2017. :pdari (or NULL) ignores earlier movements; :ppositif keeps only
// rows with pieces above 0 (else rows with pieces other than 0); :pdeduct takes the lines of document
// :ibukti off, per item, colour and batch (kilograms handed over and pieces handed over). The database
// reads the batches holding stock from its summary (fstok_serah_terima).
const QString kStockListSql = QStringLiteral(
    "select * from orvena_db3.fstok_serah_terima(:ptgl::date, :pjns::varchar, :plokasi::varchar, "
    "    :pdari::date, :ppositif::boolean, case when :pdeduct::boolean then :ibukti::integer end) "
    "order by nama_item, warna");

} // namespace

// Uses the row's own kilograms per piece only when the row has more than 0 pieces; zero or
// negative pieces fall back to the ratio. Example: a row of 12.5 kg over 10 pcs and 4 pcs handed
// over gives 12.5 / 10 * 4 = 5.0 kg. With 0 pcs in the row, 4 pcs at ratio 1.25 also give 5.0 kg.
double TPindahLokasi2Frm::handedOverKilograms(double rowKg, double rowPieces, double pieces, double ratio) {
    if (rowPieces > 0)
        return roundTo(rowKg / rowPieces * pieces, 4);
    return roundTo(pieces * ratio, 4);
}

TPindahLokasi2Frm::TPindahLokasi2Frm(DocumentSession &session, QWidget *parent)
    : DocumentScreen(session, parent) {
    DocumentDeclaration d;
    d.componentName = QStringLiteral("PindahLokasi2Frm");
    // Picks the view by the start of the browse period. A period starting on or after
    // newerViewSince() reads vpindahlokasi217; an earlier start reads vpindahlokasi2frm.
    d.browseViewFor = [](const QDate &start) {
        return start >= newerViewSince() ? QStringLiteral("orvena_db3.vpindahlokasi217")
                                         : QStringLiteral("orvena_db3.vpindahlokasi2frm");
    };
    d.browseDateField = QStringLiteral("tanggal");
    const QString source = QStringLiteral("ASAL");
    const QString target = QStringLiteral("TUJUAN");
    d.browseColumns = dyedHandOverBrowseColumns(true);
    d.browseColumns.append({QStringLiteral("jenis"), 20, QStringLiteral("JENIS")});
    d.browseFooters = handOverBrowseFooters();

    // The database gives the register numbers of headers and lines.
    d.family.headerSequence.clear();
    d.family.lineSequence.clear();

    d.headerFields = {referenceField(QStringLiteral("No. Bukti")),
                      dateField(),
                      shiftField(),
                      groupField(),
                      divisionField(),
                      processKindField(),
                      remarkField()};
    d.headerLookups = {divisionLookup()};

    d.lineColumns = {
        {QStringLiteral("kd_item"), 11, QStringLiteral("KODE")},
        {QStringLiteral("keterangan"), 16, QStringLiteral("ITEM"), true},
        {QStringLiteral("rasio"), 7, QStringLiteral("RASIO"), true},
        {QStringLiteral("kd_warna"), 6, QStringLiteral("Kode"), true, QStringLiteral("WARNA")},
        {QStringLiteral("warna"), 17, QString(), true, QStringLiteral("WARNA")},
        {QStringLiteral("no_batch"), 8, QStringLiteral("NO BATCH"), true},
        {QStringLiteral("kd_sub_lokasi"), 8, QStringLiteral("Lokasi"), true, source},
        {QStringLiteral("qty1"), 8, QStringLiteral("Kg"), true, source},
        {QStringLiteral("qty6"), 7, QStringLiteral("Pcs"), true, source},
        {QStringLiteral("kd_sub_lokasi2"), 9, QStringLiteral("Lokasi"), true, target},
        {QStringLiteral("qty2"), 9, QStringLiteral("Kg"), true, target},
        {QStringLiteral("qty7"), 7, QStringLiteral("Pcs"), false, target},
        {QStringLiteral("kd_item2"), 8, QStringLiteral("NO LOT")},
    };
    // "warna" is declared as a calculated Text field, and lineCalcFields fills it. lineCalcFields
    // looks up the line's kd_warna in mColours, so a code that mColours has no name for shows an
    // empty name.
    d.calculatedLineFields = {{QStringLiteral("warna"), int(FieldType::Text)}};
    d.lineFormats = handOverLineFormats();
    d.lineCalcFields = [this](DocumentScreen &, Dataset &line) {
        line.field(QStringLiteral("warna"))
            .setValue(mColours.value(line.field(QStringLiteral("kd_warna")).asString()).toString(), true);
    };

    LookupDeclaration items;
    items.field = QStringLiteral("kd_item");
    items.name = QStringLiteral("QItem");
    items.sql = kStockListSql;
    items.columns = {{QStringLiteral("nama_item"), 30, QStringLiteral("NAMA ITEM")},
                     {QStringLiteral("kd_item"), 10, QStringLiteral("Kode ITEM")},
                     {QStringLiteral("kd_warna"), 6, QStringLiteral("Kode WARNA")},
                     {QStringLiteral("warna"), 25, QStringLiteral("WARNA")},
                     {QStringLiteral("no_batch"), 8, QStringLiteral("NO BATCH")},
                     {QStringLiteral("qty"), 10, QStringLiteral("KG")},
                     {QStringLiteral("qty2"), 10, QStringLiteral("PCS")},
                     {QStringLiteral("rasio"), 7, QStringLiteral("RASIO")}};
    items.keyField = QStringLiteral("kd_item");
    // The second stage code "21" selects the dyeing variant. That variant counts movements only
    // from dyeingStockSince() and keeps rows with pieces above 0. It does not take this document's
    // own lines off. Any other code sends NULL for :pdari, keeps rows with pieces other than 0 and
    // deducts document :ibukti. ibukti is bound in both cases, but the SQL only passes it on when
    // :pdeduct is true.
    items.bind = [](DocumentScreen &screen, Dataset &list, const QString &) {
        const bool dyeing = screen.stageCode(1) == QLatin1String("21");
        list.setParam(QStringLiteral("pjns"), screen.stageCode(0));
        list.setParam(QStringLiteral("plokasi"), screen.stageCode(1));
        list.setParam(QStringLiteral("ptgl"),
                      screen.QMaster().field(QStringLiteral("tgl")).asDateTime().date());
        list.setParam(QStringLiteral("pdari"), dyeing ? QVariant(dyeingStockSince()) : QVariant());
        list.setParam(QStringLiteral("ppositif"), dyeing);
        list.setParam(QStringLiteral("pdeduct"), !dyeing);
        list.setParam(QStringLiteral("ibukti"), screen.QMaster().field(QStringLiteral("ibukti")).value());
        // Defines the list's qty and qty2 fields with the same four-decimal kilogram and piece
        // formats as the lines.
        list.defineField(QStringLiteral("qty"), FieldType::Numeric).setDisplayFormat(Kilograms4);
        list.defineField(QStringLiteral("qty2"), FieldType::Numeric).setDisplayFormat(Pieces);
    };
    // Remembers the chosen row's colour code and name in mColours, so the calculated "warna" field
    // can show the name for this line. The row's kilograms and pieces become the line's source
    // quantities qty1 and qty6. These are the figures that handedOverKilograms divides.
    items.chosen = [this](DocumentScreen &, const Dataset &list, Dataset &line) {
        mColours.remember(list.field(QStringLiteral("kd_warna")).asString(),
                          list.field(QStringLiteral("warna")).value());
        // The unit goes with the line too: the warehouse receipt reads it from a posted 796.
        copyFromList(list, line,
                     {{"keterangan", "nama_item"},
                      {"qty1", "qty"},
                      {"qty6", "qty2"},
                      {"kd_sub_lokasi", "kd_sub_lokasi"},
                      {"rasio", "rasio"},
                      {"kd_warna", "kd_warna"},
                      {"no_batch", "no_batch"},
                      {"kd_satuan", "kd_satuan"}});
    };
    d.lineLookups = {items};

    handOverTotals(d);
    d.notice = QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO MASTER ITEM DAN QTY SUDAH SESUAI !!!");

    // kd_div defaults to "310" for transaction 795 and to "313" for any other code. The open
    // lookup list is hidden and closed because its date and ibukti parameters belong to the
    // previous document.
    d.headerDefaults = [](DocumentScreen &screen, Dataset &header) {
        assign(header, QStringLiteral("status"), QStringLiteral("MUTASI"));
        assign(header, QStringLiteral("kd_div"),
               screen.transactionCode() == QLatin1String("795") ? QStringLiteral("310")
                                                                : QStringLiteral("313"));
        assign(header, QStringLiteral("jenis"), QStringLiteral("-"));
        if (LookupList *list = screen.lookupList(QStringLiteral("kd_item"))) {
            list->hide();
            list->dataset()->close();
        }
    };
    // All four quantities start at 0, and the target place defaults to "22-10000". no_batch is
    // prefilled from the header date in the pattern "dd/mm/yy/".
    d.lineDefaults = [](DocumentScreen &screen, Dataset &line) {
        zero(line, {"qty1", "qty2", "qty6", "qty7"});
        assign(line, QStringLiteral("kd_sub_lokasi2"), QStringLiteral("22-10000"));
        assign(line, QStringLiteral("no_batch"),
               formatDate(screen.QMaster().field(QStringLiteral("tgl")).asDateTime().date(),
                          QStringLiteral("dd/mm/yy/")));
    };

    // The compute rule comes before the checks on qty2, so those checks see the kilograms derived
    // from qty1, qty6 and the pieces entered in qty7 rather than a typed value.
    d.lineRules = {
        SaveRule::compute([](Dataset &line) {
            assign(line, QStringLiteral("qty2"),
                   handedOverKilograms(
                       number(line, QStringLiteral("qty1")), number(line, QStringLiteral("qty6")),
                       number(line, QStringLiteral("qty7")), number(line, QStringLiteral("rasio"))));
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
                             return roundTo(number(line, QStringLiteral("qty2")), 4) >
                                    roundTo(number(line, QStringLiteral("qty1")), 4);
                         }),
        SaveRule::requireNonZero(QStringLiteral("qty1"), QStringLiteral("QTY Barang harus ada !")),
        SaveRule::requireFilled(QStringLiteral("kd_sub_lokasi"), QStringLiteral("LOKASI harus diisi !")),
    };

    d.periodRule = PeriodRule::MonthDates;
    d.exports = {ExportButton{ExportDialogue::Variant::Xlk, QStringLiteral("SERAH TERIMA")}};
    d.printDocument = [this](DocumentScreen &, bool a4, bool preview) { printDocument(a4, preview); };
    d.printBrowse = [this](DocumentScreen &) {
        DocumentPrinting::printList(*this, StageReports::colouredHandOverList(), listSignatories());
    };
    d.designBrowse = [this](DocumentScreen &) {
        DocumentPrinting::designList(*this, StageReports::colouredHandOverList(), listSignatories());
    };

    // After this call the declaration belongs to the screen. The browse fields below set the date
    // pattern and the kilogram and piece formats for the list columns.
    declare(std::move(d));
    mColours.follow(*this);
    QBrowse()
        .defineField(QStringLiteral("tanggal"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    for (const char *name : {"qty1", "qty2"})
        QBrowse().defineField(QLatin1String(name), FieldType::Numeric).setDisplayFormat(Kilograms4);
    for (const char *name : {"qty6", "qty7"})
        QBrowse().defineField(QLatin1String(name), FieldType::Numeric).setDisplayFormat(Pieces);
    previewBox()->setChecked(true);
}

// Reads the stored lines again in their register order, joined to the colour table so each printed
// line carries its colour name.
void TPindahLokasi2Frm::printDocument(bool a4, bool preview) {
    const DocumentPrinting::PrintedDocument document = DocumentPrinting::readDocument(
        *this, QStringLiteral("select d.*, w.warna from orvena_db3.bukti_detail d "
                              "left join orvena_db3.warna_baru w on w.kd_warna = d.kd_warna "
                              "where d.ibukti = :ibukti order by d.ibukti_detail"));
    report::ReportData data = DocumentPrinting::documentData(*this, document);
    // This document is signed by the transaction type's signatories.
    const QVariantMap transaksi = DocumentPrinting::transactionType(*this);
    // Puts ttd1 to ttd3 from the transaction type into the parameters. Any signatory of the same
    // name that documentData put in for the document is overwritten.
    for (int i = 1; i <= 3; ++i)
        data.parameters.insert(QStringLiteral("ttd%1").arg(i),
                               transaksi.value(QStringLiteral("ttd%1").arg(i)));
    DocumentPrinting::present(*this, DocumentPrinting::layoutKey(*this, QStringLiteral("document")),
                                StageReports::colouredHandOverDocument(), data, preview, a4);
}

QVariantMap TPindahLokasi2Frm::listSignatories() {
    // "Mengetahui," the dyeing supervisor (the transaction type's third signatory), "Dibuat Oleh," the user.
    return {{QStringLiteral("pengawas"),
             DocumentPrinting::transactionType(*this).value(QStringLiteral("ttd3"))},
            {QStringLiteral("pembuat"), session().userName()}};
}

// Passes openDocumentScreen a factory that builds a TPindahLokasi2Frm for the session, together
// with the menu item, transaction code, caption and stage codes it opens with.
DocumentScreen *openPindahLokasi2Frm(const QString &menuItem, const QString &transactionCode,
                                     const QString &caption, const QStringList &stageCodes) {
    return openDocumentScreen([](DocumentSession &session) { return new TPindahLokasi2Frm(session); },
                              menuItem, transactionCode, caption, stageCodes);
}
