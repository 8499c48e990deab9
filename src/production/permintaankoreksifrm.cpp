/*
 * Builds the softcone correction screen in one of two modes from a single DocumentDeclaration: the
 * mode picks the kinds offered, the stock list's query, the piece unit and its format, and whether
 * bales follow the kilograms. Lines start from a stock row. On save, rules refuse a repeated item,
 * non-positive quantities and, for an outgoing kind, more than the row's stock, then compute the
 * balance after with the sign taken from the header kind's suffix. A module-wide guarded pointer
 * keeps to one correction screen at a time, and an extra button prints the partner layout from the
 * same data.
 */
#include "permintaankoreksifrm.h"

#include "documents/documentprinting.h"
#include "softconestock.h"
#include "stagedeclarations.h"
#include "stagereports.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/prompt.h"
#include "core/report/datasetrowsource.h"
#include "documents/documentsession.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

using namespace Stage;

namespace {

// The direction of a kind is read only from its suffix: "KOREKSI2_IN" is incoming, "KOREKSI2_OUT"
// outgoing, and a kind with neither suffix is neither.
bool isIncoming(const QString &kind) {
    return kind.endsWith(QLatin1String("_IN"));
}

bool isOutgoing(const QString &kind) {
    return kind.endsWith(QLatin1String("_OUT"));
}

// The open correction screen, of either mode.
QPointer<DocumentScreen> gOpenCorrection;

} // namespace

TPermintaanKoreksiFrm::Mode TPermintaanKoreksiFrm::modeOf(const QString &code) {
    return code == QLatin1String("DALAM_PROSES") ? Mode::InProcess : Mode::Results;
}

// Each kind offered ends in _IN or _OUT, which is where the save rules take the sign from; the
// first of each list, e.g. "KOREKSI1_IN" in process, is the header default.
QStringList TPermintaanKoreksiFrm::kinds(Mode mode) {
    if (mode == Mode::InProcess)
        return {QStringLiteral("KOREKSI1_IN"), QStringLiteral("KOREKSI1_OUT"),
                QStringLiteral("RETUR_GD_WARNA_IN"), QStringLiteral("RETUR_GD_WARNA_OUT")};
    return {QStringLiteral("KOREKSI2_IN"),        QStringLiteral("KOREKSI2_OUT"),
            QStringLiteral("PROSES_ULANG_IN"),    QStringLiteral("PROSES_ULANG_OUT"),
            QStringLiteral("RETUR_GD_WARNA2_IN"), QStringLiteral("RETUR_GD_WARNA2_OUT"),
            QStringLiteral("KELUAR_PROSES_IN"),   QStringLiteral("KELUAR_PROSES_OUT"),
            QStringLiteral("KEMITRAAN_IN"),       QStringLiteral("KEMITRAAN_OUT")};
}

TPermintaanKoreksiFrm::TPermintaanKoreksiFrm(DocumentSession &session, Mode mode, QWidget *parent)
    : DocumentScreen(session, parent)
    , mMode(mode) {
    const bool inProcess = mode == Mode::InProcess;
    // In process the pieces are bales, worked out by dividing kilograms and so usually fractional;
    // they get the four-decimal kilogram format, while finished pieces use the pieces format.
    const QString pieces = inProcess ? QStringLiteral("Ball") : QStringLiteral("Pcs");
    const QString pieceFormat = inProcess ? Kilograms4 : Pieces;

    DocumentDeclaration d;
    d.componentName = QStringLiteral("PermintaanKoreksiFrm");
    d.browseView =
        QStringLiteral("(select t.*, (coalesce(t.shift, '') || '/' || coalesce(t.grup, '')) as shift_grup "
                       " from orvena_db3.vpermintaankoreksifrm t) v");
    d.browseDateField = QStringLiteral("tanggal");
    const QString goods = QStringLiteral("BARANG");
    d.browseColumns = {
        {QStringLiteral("no_nota"), 14, QStringLiteral("NO NOTA")},
        {QStringLiteral("tanggal"), 11, QStringLiteral("TANGGAL")},
        {QStringLiteral("no_resep"), 10, QStringLiteral("JENIS")},
        {QStringLiteral("kode_brg"), 11, QStringLiteral("Kode"), false, goods},
        {QStringLiteral("nama_brg"), 24, QStringLiteral("Nama"), false, goods},
        {QStringLiteral("satuan"), 6, QStringLiteral("Sat"), false, goods},
        {QStringLiteral("lokasi"), 8, QStringLiteral("Lokasi")},
        {QStringLiteral("qty1"), 12, QStringLiteral("Qty"), false, QStringLiteral("AWAL")},
        {QStringLiteral("selisih"), 12, QStringLiteral("Qty"), false, QStringLiteral("KOREKSI")},
        {QStringLiteral("qty2"), 12, QStringLiteral("Qty"), false, QStringLiteral("AKHIR")},
        {QStringLiteral("no_lot"), 14, QStringLiteral("NO LOT")},
    };
    d.browseFootersShown = false;
    d.browseFooters.clear();
    d.fixedHeaderPanelText = inProcess ? QStringLiteral("799. KOREKSI DALAM PROSES SOFTCONE")
                                       : QStringLiteral("799. KOREKSI HASIL PROSES SOFTCONE");

    d.headerFields = {referenceField(QStringLiteral("No. Bukti")),
                      dateField(),
                      shiftField(),
                      groupField(),
                      divisionField(),
                      {QStringLiteral("no_resep"), QStringLiteral("Jenis Transaksi"),
                       HeaderField::Kind::Choice, 22, kinds(mode), true},
                      remarkField()};
    d.headerLookups = {divisionLookup()};

    d.lineColumns = {
        {QStringLiteral("kd_item"), 11, QStringLiteral("KODE")},
        {QStringLiteral("keterangan"), 24, QStringLiteral("ITEM"), true},
        {QStringLiteral("kd_sub_lokasi"), 11, QStringLiteral("Lokasi"), true, QStringLiteral("AWAL")},
        {QStringLiteral("qty1"), 12, QStringLiteral("Kg"), true, QStringLiteral("AWAL")},
        {QStringLiteral("qty6"), 12, pieces, true, QStringLiteral("AWAL")},
        {QStringLiteral("qty4"), 12, QStringLiteral("Kg"), false, QStringLiteral("QTY")},
        {QStringLiteral("qty5"), 12, pieces, inProcess, QStringLiteral("QTY")},
        {QStringLiteral("rasio"), 7, QStringLiteral("RASIO\nISI"), true},
        {QStringLiteral("qty2"), 12, QStringLiteral("Kg"), true, QStringLiteral("AKHIR")},
        {QStringLiteral("qty7"), 12, pieces, true, QStringLiteral("AKHIR")},
        {QStringLiteral("kd_item2"), 11, QStringLiteral("NO LOT")},
    };
    d.lineFormats = {{QStringLiteral("qty1"), Kilograms4},
                     {QStringLiteral("qty2"), Kilograms4},
                     {QStringLiteral("qty4"), Kilograms4},
                     {QStringLiteral("qty6"), pieceFormat},
                     {QStringLiteral("qty5"), pieceFormat},
                     {QStringLiteral("qty7"), pieceFormat},
                     {QStringLiteral("rasio"), QStringLiteral("#,0.00##")}};
    if (inProcess) {
        // The bales follow the kilograms at every assignment.
        d.lineFieldChange = [](DocumentScreen &, Field &field) {
            // Bales are kilograms divided by SoftconeStock::BaleKilograms: a correction of exactly
            // two bales' weight gives qty5 = 2, half a bale's weight gives 0.5.
            if (field.name() == QLatin1String("qty4"))
                field.dataset()
                    ->field(QStringLiteral("qty5"))
                    .setValue(field.asFloat() / SoftconeStock::BaleKilograms, true);
        };
    }

    LookupDeclaration items;
    items.field = QStringLiteral("kd_item");
    items.name = QStringLiteral("QItem");
    // The two modes read different stock queries, both bound with the same two parameters below.
    items.sql = inProcess ? SoftconeStock::rawYarnCorrectionListSql() : SoftconeStock::resultsStockListSql();
    items.columns = {{QStringLiteral("nama_item"), 35, QStringLiteral("NAMA ITEM")},
                     {QStringLiteral("kd_item"), 10, QStringLiteral("KODE")},
                     {QStringLiteral("kd_sub_lokasi"), 10, QStringLiteral("LOKASI")},
                     {QStringLiteral("qty"), 15, QStringLiteral("KG")},
                     {QStringLiteral("qty2"), 15, inProcess ? QStringLiteral("BALL") : QStringLiteral("PCS")},
                     {QStringLiteral("rasio2"), 7, QStringLiteral("RASIO ISI")}};
    items.keyField = QStringLiteral("kd_item");
    // The place comes from the second stage code and psysdate is the header's full date and time;
    // the typed filter is ignored, as this lookup does not set filter.
    items.bind = [pieceFormat](DocumentScreen &screen, Dataset &list, const QString &) {
        list.setParam(QStringLiteral("plokasi"), screen.stageCode(1));
        list.setParam(QStringLiteral("psysdate"), screen.QMaster().field(QStringLiteral("tgl")).asDateTime());
        list.defineField(QStringLiteral("qty"), FieldType::Numeric).setDisplayFormat(Kilograms4);
        list.defineField(QStringLiteral("qty2"), FieldType::Numeric).setDisplayFormat(pieceFormat);
    };
    // The row's balance becomes the line's starting balance (qty1 kilograms, qty6 pieces or bales)
    // and its place is copied as is; the kind only decides the sign later.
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

    d.totalsSql = QStringLiteral(
        "select sum(qty5) as pcs, sum(qty4) as kg from orvena_db3.bukti_detail a where ibukti = :ibukti");
    d.lineFooters = {{QStringLiteral("pcs"), QStringLiteral("qty5"), pieceFormat},
                     {QStringLiteral("kg"), QStringLiteral("qty4"), Kilograms4}};
    d.notice = QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO ITEM DAN QTY SUDAH SESUAI !!!");

    // A new header is a KOREKSI_IO document with qty_resep 0, division 311 and the mode's first
    // kind; a stock list left from an earlier header is hidden and closed, since its rows were
    // read for that header's date.
    d.headerDefaults = [mode](DocumentScreen &screen, Dataset &header) {
        assign(header, QStringLiteral("status"), QStringLiteral("KOREKSI_IO"));
        assign(header, QStringLiteral("qty_resep"), 0);
        assign(header, QStringLiteral("kd_div"), QStringLiteral("311"));
        assign(header, QStringLiteral("no_resep"), kinds(mode).constFirst());
        if (LookupList *list = screen.lookupList(QStringLiteral("kd_item"))) {
            list->hide();
            list->dataset()->close();
        }
    };
    d.lineDefaults = [](DocumentScreen &, Dataset &line) {
        zero(line, {"qty1", "qty2", "qty4", "qty5", "qty6", "qty7"});
    };

    const QString notPositive = QStringLiteral("QTY harus diisi NILAI Positif !");
    // Each refusal takes the message shown and a test that returns true when the line must not be
    // saved. Both quantity tests are written as not greater than 0, so 0 and negative values are
    // refused: the direction comes only from the kind.
    d.lineRules = {
        SaveRule::refuse(ItemAlreadyChosen,
                         [this](const Dataset &line) {
                             // The item counts as already chosen when the family's line table
                             // holds the same kd_item under this line's ibukti, read through the
                             // session's connection.
                             return documentHasItem(this->session().connection(),
                                                    declaration().family.lineTable,
                                                    line.field(QStringLiteral("ibukti")).value(),
                                                    line.field(QStringLiteral("kd_item")).asString());
                         }),
        SaveRule::refuse(notPositive,
                         [](const Dataset &line) { return !(number(line, QStringLiteral("qty4")) > 0); }),
        SaveRule::refuse(notPositive,
                         [](const Dataset &line) { return !(number(line, QStringLiteral("qty5")) > 0); }),
        SaveRule::refuse(QStringLiteral("QTY Koreksi OUT lebih dari QTY Stok !"),
                         [this](const Dataset &line) {
                             // Only outgoing kinds are checked against stock, using the header's
                             // current kind.
                             if (!isOutgoing(QMaster().field(QStringLiteral("no_resep")).asString()))
                                 return false;
                             // Values are rounded to four places before comparing, so float noise
                             // does not refuse an exact match. Pieces are checked in both modes,
                             // kilograms only for results: with 50 kg and 4 pcs in stock, an OUT
                             // of 60 kg or of 5 pcs is refused; in process only the bales count.
                             const bool piecesShort = roundTo(number(line, QStringLiteral("qty6")), 4) <
                                                      roundTo(number(line, QStringLiteral("qty5")), 4);
                             const bool kilogramsShort = roundTo(number(line, QStringLiteral("qty1")), 4) <
                                                         roundTo(number(line, QStringLiteral("qty4")), 4);
                             return piecesShort || (mMode == Mode::Results && kilogramsShort);
                         }),
        SaveRule::compute([this](Dataset &line) {
            // A kind without _IN or _OUT leaves qty2 and qty7 as they were. Otherwise the balance
            // after is the start plus or minus the correction, e.g. 100 kg with a KOREKSI2_OUT of
            // 12.5 gives 87.5 kg, with KOREKSI2_IN 112.5 kg.
            const QString kind = QMaster().field(QStringLiteral("no_resep")).asString();
            const double sign = isIncoming(kind) ? 1 : isOutgoing(kind) ? -1 : 0;
            if (sign == 0)
                return;
            assign(line, QStringLiteral("qty2"),
                   roundTo(number(line, QStringLiteral("qty1")) + sign * number(line, QStringLiteral("qty4")),
                           4));
            assign(line, QStringLiteral("qty7"),
                   roundTo(number(line, QStringLiteral("qty6")) + sign * number(line, QStringLiteral("qty5")),
                           4));
        }),
        SaveRule::requireFilled(QStringLiteral("kd_item"), QStringLiteral("BARANG harus diisi !")),
        SaveRule::requireFilled(QStringLiteral("kd_sub_lokasi"), QStringLiteral("LOKASI harus diisi !")),
    };

    d.periodRule = PeriodRule::MonthDates;
    d.exports = {ExportButton{ExportDialogue::Variant::Xlk, QStringLiteral("TRANSAKSI LAINNYA SOFTCONES")}};
    d.printsStraightToPreview = true;
    // Both print flags are ignored; Print uses the correction layout, and Print Mitra the partner
    // layout.
    d.printDocument = [this](DocumentScreen &, bool, bool) { printDocument(false); };
    d.printBrowse = [this](DocumentScreen &) {
        DocumentPrinting::printList(*this, StageReports::correctionList(), {});
    };
    d.designBrowse = [this](DocumentScreen &) {
        DocumentPrinting::designList(*this, StageReports::correctionList(), {});
    };

    // kd_item2, the lot number, is not set from the stock row and must be typed before a line is
    // posted.
    declare(std::move(d));
    QDetail().defineField(QStringLiteral("kd_item2"), FieldType::Text, 22).setRequired(true);
    QBrowse()
        .defineField(QStringLiteral("tanggal"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    for (const char *name : {"qty1", "qty2", "selisih"})
        QBrowse().defineField(QLatin1String(name), FieldType::Numeric).setDisplayFormat(Kilograms4);
    hidePaperChoice(*this);

    // "Print &Mitra" beside the document's "&Print".
    if (QPushButton *print = button(QStringLiteral("BtnPrintInput"))) {
        auto *partner = new QPushButton(QStringLiteral("Print &Mitra"), print->parentWidget());
        partner->setObjectName(QStringLiteral("BtnPrintMitra"));
        partner->setAutoDefault(false);
        // The new button goes right after Print in the layout holding it; without such a layout it
        // is only a child of Print's parent, and without a BtnPrintInput button none is made.
        if (QBoxLayout *bar = boxHolding(print))
            bar->insertWidget(bar->indexOf(print) + 1, partner);
        connect(partner, &QPushButton::clicked, this, &TPermintaanKoreksiFrm::BtnPrintMitraClick);
    }
}

void TPermintaanKoreksiFrm::BtnPrintMitraClick() {
    // With no document open or none selected there is nothing to print; database errors while
    // reading the lines are shown to the user.
    if (!QMaster().isOpen() || QMaster().isEmpty())
        return;
    try {
        printDocument(true);
    } catch (const DbError &error) {
        showDatabaseError(error);
    }
}

void TPermintaanKoreksiFrm::printDocument(bool partner) {
    const DocumentPrinting::PrintedDocument document = DocumentPrinting::readDocument(
        *this, QStringLiteral("select d.*, s.satuan, coalesce(d.qty2, 0) - coalesce(d.qty1, 0) as selisih "
                              "from orvena_db3.bukti_detail d "
                              "left join orvena_db3.item i on i.kd_item = d.kd_item "
                              "left join orvena_db3.satuan s on s.kd_satuan = i.kd_satuan "
                              "where d.ibukti = :ibukti order by d.ibukti_detail"));
    DocumentPrinting::present(
        *this,
        DocumentPrinting::layoutKey(*this, partner ? QStringLiteral("mitra") : QStringLiteral("document")),
        partner ? StageReports::partnerDocument() : StageReports::correctionDocument(false),
        DocumentPrinting::documentData(*this, document), true);
}

DocumentScreen *openPermintaanKoreksiFrm(const QString &menuItem, const QString &transactionCode,
                                         const QString &caption, const QStringList &stageCodes) {
    // gOpenCorrection is a QPointer, so it turns null once the open screen is destroyed and
    // another may then be opened. A missing third stage code gives an empty text and so the
    // results mode.
    if (gOpenCorrection)
        return nullptr;
    const TPermintaanKoreksiFrm::Mode mode = TPermintaanKoreksiFrm::modeOf(stageCodes.value(2));
    DocumentScreen *screen = openDocumentScreen(
        [mode](DocumentSession &session) { return new TPermintaanKoreksiFrm(session, mode); }, menuItem,
        transactionCode, caption, stageCodes);
    // Also stored when openDocumentScreen returns nullptr, which leaves the guard clear.
    gOpenCorrection = screen;
    return screen;
}
