/*
 * Implements the receipt screen shared by the warehouse receipts. receiptDeclaration builds the
 * whole document declaration (browse and line columns, lookups, defaults, save rules, printing)
 * from the Shape a subclass passes in, and declareReceipt installs it and adds the "&Ambil Data"
 * button. The Shape's Quantities decides which way kilograms and pieces are converted, both while
 * typing and at save. The lookups fill the colour and item-group caches, which the calculated line
 * fields read. openReceiptScreen creates the screen and then calls codesKnown so kinds() can use
 * the transaction code.
 */
#include "receiptscreen.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "widgets/fieldbinder.h"
#include "core/prompt.h"
#include "core/report/reportbuilder.h"
#include "documents/documentsession.h"
#include "documents/documentprinting.h"
#include "rights/screenopening.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using Stage::assign;
using Stage::number;
using Stage::roundTo;

const QString ReceiptScreen::ExportTitle = QStringLiteral("TRANSAKSI MASUK LAINNYA GW");
const QString ReceiptScreen::PeriodEndMessage =
    QStringLiteral("Tanggal Akhir harus LEBIH BESAR dari Tanggal Awal !");

namespace {

// Warnings raised by the fetch results in BtnAmbilDataClick and by the line save rules.
const QString kPosted = QStringLiteral("Maaf, sudah di-POST !, tidak bisa diubah...");
const QString kNoSource = QStringLiteral("No Nota tidak ada !");
const QString kTaken = QStringLiteral("No Nota Sudah di-Ambil Data !!, Silahkan masukkan No Nota lainnya !!");
const QString kNoConversion =
    QStringLiteral("Masih ada Master Item yang belum di-Set Item Kelompoknya !, Silahkan Hub. Bag. PPC !, "
                   "Setelah di-Set Silahkan Anda Ambil Data Ulang !");
const QString kNoRatio = QStringLiteral("CEK RASIO MASTER !");
const QString kNoItem = QStringLiteral("BARANG harus diisi !");
const QString kNoPlace = QStringLiteral("LOKASI harus diisi !");
const QString kUnknownPlace = QStringLiteral("LOKASI tidak ada !");
// Named as the line grid titles the columns: the one the clerk typed into is the one named.
const QString kNegativeKilograms = QStringLiteral("Kg tidak boleh kurang dari 0 !");
const QString kNegativePieces = QStringLiteral("Pcs tidak boleh kurang dari 0 !");

// A field counts as blank when its text is empty after trimming, so a place made only of spaces is
// missing.
bool blank(const Dataset &line, const char *field) {
    return line.field(QLatin1String(field)).asString().trimmed().isEmpty();
}

} // namespace

// Only the shape is stored here; nothing is declared until the subclass constructor calls
// declareReceipt.
ReceiptScreen::ReceiptScreen(DocumentSession &session, Shape shape, QWidget *parent)
    : DocumentScreen(session, parent), mShape(std::move(shape)) {}

DocumentDeclaration ReceiptScreen::receiptDeclaration() {
    using namespace WarehouseDocument;
    DocumentDeclaration d = WarehouseDocument::declaration(mShape.componentName, ExportTitle, PeriodEndMessage, true);

    const QString goods = QStringLiteral("BARANG");
    const QString colour = QStringLiteral("WARNA");
    const QString quantity = QStringLiteral("QTY");
    // The browse shows pieces from qty2, while the line grid, line footers and totals use qty6.
    d.browseColumns = {
        {QStringLiteral("no_nota"), 14, QStringLiteral("NO NOTA")},
        {QStringLiteral("tanggal"), 11, QStringLiteral("TANGGAL")},
        {QStringLiteral("jns_lainnya"), 14, QStringLiteral("JENIS")},
        {QStringLiteral("nama_divisi"), 18, QStringLiteral("NAMA DIVISI")},
        {QStringLiteral("kode_brg"), 9, QStringLiteral("Kode"), false, goods},
        {QStringLiteral("nama_brg"), 22, QStringLiteral("Nama"), false, goods},
        {QStringLiteral("satuan"), 5, QStringLiteral("Sat"), false, goods},
        {QStringLiteral("kd_warna"), 5, QStringLiteral("Kode"), false, colour},
        {QStringLiteral("warna"), 15, QStringLiteral("Warna"), false, colour},
        {QStringLiteral("rasio"), 7, QStringLiteral("RASIO")},
        {QStringLiteral("qty1"), 12, QStringLiteral("Kg"), false, quantity},
        {QStringLiteral("qty2"), 9, QStringLiteral("Pcs"), false, quantity},
        {QStringLiteral("lokasi"), 9, QStringLiteral("LOKASI")},
        GridColumn::checkBox(QStringLiteral("ispost"), 6, QStringLiteral("ISPOST")),
        {QStringLiteral("no_bukti"), 16, QStringLiteral("NO BUKTI")},
    };
    // Footer sums take the shape's browse pictures; declareReceipt gives the rows themselves the
    // line pictures.
    d.browseFooters = {{QStringLiteral("qty1"), QStringLiteral("qty1"), mShape.browseKilogramsFormat},
                       {QStringLiteral("qty2"), QStringLiteral("qty2"), mShape.browsePiecesFormat}};
    d.browsePrintShown = false;

    d.headerFields = headerFields({QStringLiteral("0")}, {QStringLiteral("E")});
    d.headerFields.append(kindField());

    const GridColumn kg{QStringLiteral("qty1"), 15, QStringLiteral("Kg"), false, quantity};
    const GridColumn pcs{QStringLiteral("qty6"), 15, QStringLiteral("Pcs"), !mShape.piecesFirst, quantity};
    d.lineColumns = {
        {QStringLiteral("kd_item"), 9, QStringLiteral("KODE")},
        {QStringLiteral("kd_sub_kel"), 14, QStringLiteral("JENIS BENANG"), true},
        {QStringLiteral("keterangan"), 32, QStringLiteral("KETERANGAN ITEM PATAL"), true},
        {QStringLiteral("rasio"), 7, QStringLiteral("RASIO"), true},
        {QStringLiteral("kd_warna"), 5, QStringLiteral("Kode"), false, colour},
        {QStringLiteral("warna"), 17, mShape.colourNameTitle, true, colour},
    };
    // With piecesFirst, pieces come before kilograms; either way the place column closes the row.
    if (mShape.piecesFirst)
        d.lineColumns << pcs << kg;
    else
        d.lineColumns << kg << pcs;
    d.lineColumns.append({QStringLiteral("kd_sub_lokasi"), 9, QStringLiteral("LOKASI")});
    // Both calculated fields are filled by lineCalcFields from the caches, keyed by kd_warna and
    // kd_item. The caches only learn codes through the colour and item lookups below.
    d.calculatedLineFields = {{QStringLiteral("kd_sub_kel"), int(FieldType::Text)},
                              {QStringLiteral("warna"), int(FieldType::Text)}};
    d.lineCalcFields = [this](DocumentScreen &, Dataset &line) {
        assign(line, QStringLiteral("warna"),
               mColours.value(line.field(QStringLiteral("kd_warna")).asString()).toString());
        assign(line, QStringLiteral("kd_sub_kel"),
               mGroups.value(line.field(QStringLiteral("kd_item")).asString()).toString());
    };
    // Kilograms and ratio show four decimals, matching the four-decimal rounding of every
    // conversion in this file.
    d.lineFormats = {{QStringLiteral("qty1"), Stage::Kilograms4},
                     {QStringLiteral("qty6"), mShape.linePiecesFormat},
                     {QStringLiteral("rasio"), QStringLiteral("#,0.0000")}};

    LookupDeclaration items;
    items.field = QStringLiteral("kd_item");
    items.name = QStringLiteral("QItem");
    // Items are limited to the kind given by stage code 0 through :vjns_brg, sorted by group and
    // then by name.
    items.sql = QStringLiteral("select a.* from orvena_db3.vitem_30_kel a where a.kd_jns_item=:vjns_brg "
                               "ORDER BY a.KD_SUB_KEL, a.NAMA_ITEM");
    items.columns = {{QStringLiteral("kd_sub_kel"), 14, QStringLiteral("JENIS BENANG")},
                     {QStringLiteral("kd_item"), 9, QStringLiteral("KODE")},
                     {QStringLiteral("nama_item"), 32, QStringLiteral("KETERANGAN ITEM PATAL")},
                     {QStringLiteral("rasio"), 7, QStringLiteral("RASIO")},
                     {QStringLiteral("satuan"), 6, QStringLiteral("SATUAN")}};
    items.keyField = QStringLiteral("kd_item");
    // The parameter is set each time the list is bound; the typed text argument is unused.
    items.bind = [](DocumentScreen &screen, Dataset &list, const QString &) {
        list.setParam(QStringLiteral("vjns_brg"), screen.stageCode(0));
    };
    // Choosing an item stores its group in mGroups for the calculated kd_sub_kel. It then copies
    // name, ratio and unit into the line, and that ratio is the one the quantity conversions read.
    items.chosen = [this](DocumentScreen &, const Dataset &list, Dataset &line) {
        mGroups.remember(list.field(QStringLiteral("kd_item")).asString(),
                         list.field(QStringLiteral("kd_sub_kel")).value());
        Stage::copyFromList(list, line,
                            {{"keterangan", "nama_item"}, {"rasio", "rasio"}, {"kd_satuan", "kd_satuan"}});
    };
    d.lineLookups = {items,
                     colourLookup([this](DocumentScreen &, const Dataset &list, Dataset &) {
                         mColours.remember(list.field(QStringLiteral("kd_warna")).asString(),
                                           list.field(QStringLiteral("warna")).value());
                     }),
                     placeLookup()};

    // Totals are summed on the server over all lines of the receipt with the given ibukti.
    d.totalsSql = QStringLiteral("select sum(qty1) as qty1, sum(qty6) as qty6 from orvena_db3.bukti_detail4 a "
                                 "where ibukti = :ibukti");
    d.lineFooters = {{QStringLiteral("qty1"), QStringLiteral("qty1"), Kilograms},
                     {QStringLiteral("qty6"), QStringLiteral("qty6"), mShape.linePiecesFormat}};

    // New headers get "IN" through newHeaderDefaults. kinds() is virtual and called when the
    // default is needed, so the subclass list decides. With no kinds, or an empty defaultKind,
    // no_resep is null.
    d.headerDefaults = [this](DocumentScreen &, Dataset &header) {
        newHeaderDefaults(header, QStringLiteral("IN"));
        const QString kind = kinds().isEmpty() ? QString() : defaultKind();
        assign(header, QStringLiteral("no_resep"), kind.isEmpty() ? QVariant() : QVariant(kind));
    };
    // Both quantities start at zero, so a pieces-led line whose kilograms are never set gets its
    // weight from the save rule.
    d.lineDefaults = [](DocumentScreen &, Dataset &line) {
        assign(line, QStringLiteral("no_batch"), QStringLiteral("-"));
        assign(line, QStringLiteral("qty6"), 0);
        assign(line, QStringLiteral("qty1"), 0);
    };
    // Only pieces-led screens convert while typing. Each change of qty6 sets qty1 to qty6 × rasio
    // rounded to four decimals, so 12 pcs at ratio 2.5 gives 30.0000 kg. A change of rasio or qty1
    // triggers nothing here.
    if (mShape.quantities == Quantities::KilogramsFromPieces) {
        d.lineFieldChange = [](DocumentScreen &, Field &field) {
            if (field.name() != QLatin1String("qty6"))
                return;
            Dataset &line = *field.dataset();
            assign(line, QStringLiteral("qty1"),
                   roundTo(number(line, QStringLiteral("qty6")) * number(line, QStringLiteral("rasio")), 4));
        };
    }
    d.lineRules = lineRules();
    // The screen argument is ignored; printing always goes through printReceipt with the chosen
    // paper and preview flags.
    d.printDocument = [this](DocumentScreen &, bool a4, bool preview) { printReceipt(a4, preview); };
    return d;
}

QVector<SaveRule> ReceiptScreen::lineRules() const {
    const bool fromPieces = mShape.quantities == Quantities::KilogramsFromPieces;
    // The quantity whose value decides whether the line needs a place.
    const QString tested = fromPieces ? QStringLiteral("qty1") : QStringLiteral("qty6");
    // Rules are listed as: item, place present, place known, quantity computation, ratio warning
    // on kilograms-led screens, then the two negative checks.
    QVector<SaveRule> rules;
    rules << SaveRule::requireFilled(QStringLiteral("kd_item"), kNoItem);
    // A place is demanded when onlyItemAndPlace() holds, or when the tested quantity is non-zero;
    // a line with that quantity at 0 may leave the place blank.
    rules << SaveRule::refuse(kNoPlace, [this, tested](const Dataset &line) {
        return blank(line, "kd_sub_lokasi") && (onlyItemAndPlace() || number(line, tested) != 0);
    });
    // A filled place is trimmed and looked up through the session connection; an unknown code
    // refuses the save.
    rules << SaveRule::refuse(kUnknownPlace, [this](const Dataset &line) {
        return !blank(line, "kd_sub_lokasi") &&
               !WarehouseDocument::placeExists(session().connection(),
                                               line.field(QStringLiteral("kd_sub_lokasi")).asString().trimmed());
    });
    if (fromPieces) {
        // Pieces-led screens fill a line saved with 0 kg with qty6 × rasio, rounded to four
        // decimals. A weight already set is kept, and nothing is computed while only item and
        // place are edited.
        rules << SaveRule{SaveRule::Kind::Compute, {},
                          [this](const Dataset &line) {
                              return !onlyItemAndPlace() && number(line, QStringLiteral("qty1")) == 0;
                          },
                          [](Dataset &line) {
                              assign(line, QStringLiteral("qty1"),
                                     roundTo(number(line, QStringLiteral("qty6")) *
                                                 number(line, QStringLiteral("rasio")),
                                             4));
                          }};
    } else {
        // Kilograms-led: with a positive ratio, pieces become qty1 / rasio rounded to four
        // decimals, so 25 kg at ratio 2.5 gives 10.0000 pcs. A zero or negative ratio skips the
        // division and leaves the pieces as typed.
        rules << SaveRule{SaveRule::Kind::Compute, {},
                          [](const Dataset &line) { return number(line, QStringLiteral("rasio")) > 0; },
                          [](Dataset &line) {
                              assign(line, QStringLiteral("qty6"),
                                     roundTo(number(line, QStringLiteral("qty1")) /
                                                 number(line, QStringLiteral("rasio")),
                                             4));
                          }};
        // Written as a negation, so a NaN ratio also warns, matching exactly the lines the
        // computation above skips.
        rules << SaveRule::warn(kNoRatio, [](const Dataset &line) {
            return !(number(line, QStringLiteral("rasio")) > 0);
        });
    }
    // Neither negative check applies while only item and place are being edited.
    rules << SaveRule::refuse(kNegativeKilograms, [this](const Dataset &line) {
        return !onlyItemAndPlace() && number(line, QStringLiteral("qty1")) < 0;
    });
    rules << SaveRule::refuse(kNegativePieces, [this](const Dataset &line) {
        return !onlyItemAndPlace() && number(line, QStringLiteral("qty6")) < 0;
    });
    return rules;
}

void ReceiptScreen::declareReceipt(DocumentDeclaration d) {
    declare(std::move(d));
    // The caches start following the screen once the declaration is installed, and lineCalcFields
    // reads them from then on.
    mColours.follow(*this);
    mGroups.follow(*this);
    QBrowse()
        .defineField(QStringLiteral("tanggal"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // The rows show each line's weight and pieces as the input page does; only the footer sums take the
    // browse footer pictures.
    QBrowse().defineField(QStringLiteral("qty1"), FieldType::Numeric).setDisplayFormat(Stage::Kilograms4);
    QBrowse().defineField(QStringLiteral("qty2"), FieldType::Numeric).setDisplayFormat(mShape.linePiecesFormat);
    // The preview box starts checked, so printing opens as a preview unless the clerk clears it.
    previewBox()->setChecked(true);

    // "&Ambil Data" under the header fields.
    auto *box = findChild<QGroupBox *>(QStringLiteral("HeaderBox"));
    // The button goes into a new row under the last header row, in column 1, left-aligned. It is
    // created for every shape and merely hidden when the shape does not fetch.
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    mFetch = new QPushButton(QStringLiteral("&Ambil Data"), box);
    mFetch->setObjectName(QStringLiteral("BtnAmbilData"));
    // Not auto-default, so it never becomes the default button that Enter would press.
    mFetch->setAutoDefault(false);
    grid->addWidget(mFetch, grid->rowCount(), 1, Qt::AlignLeft);
    mFetch->setVisible(mShape.fetch);
    connect(mFetch, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnAmbilDataClick(); }); });
}

void ReceiptScreen::codesKnown() {
    // kinds() fills no_resep's choices, and the field shows only when at least one kind is
    // offered.
    const QStringList offered = kinds();
    WarehouseDocument::setChoices(*this, QStringLiteral("no_resep"), offered);
    WarehouseDocument::showHeaderField(*this, QStringLiteral("no_resep"), !offered.isEmpty());
}

void ReceiptScreen::BtnAmbilDataClick() {
    Dataset &header = QMaster();
    // Nothing happens without an open header, with an empty header not being edited, or with a
    // read-only one.
    if (!header.isOpen() || (header.isEmpty() && !header.isEditing()) || header.isReadOnly())
        return;
    // The number typed in "No. Bukti" becomes the receipt's reference only with the lines it names: the
    // header is saved with the reference it had (a new receipt with none), and the fetch stores the new one
    // when it succeeds. A refused fetch thus leaves reference, lines and claim as they were.
    if (header.isEditing() && !headerBinder()->commit())
        return;
    Field &reference = header.field(QStringLiteral("no_bukti"));
    const QVariant typed = reference.value();
    if (header.isEditing()) {
        // In Edit the stored reference is the current row's saved value; a new record has none, so
        // it is saved null. The typed number survives in `typed` for the server call.
        reference.setValue(header.state() == Dataset::State::Edit
                               ? header.valueAt(header.currentRow(), reference.index())
                               : QVariant(),
                           true);
        // If saving fails and editing is still open, the typed number goes back into the field so
        // it is not lost.
        if (!storeHeader()) {
            if (header.isEditing())
                reference.setValue(typed, true);
            return;
        }
    }
    // The posted check comes after saving, so header changes are stored even when the fetch is
    // refused.
    if (header.field(QStringLiteral("ispost")).asString() == QLatin1String("1")) {
        showMessage(kPosted, Prompt::Icon::Warning);
        return;
    }
    // A pending line edit is cancelled because the lines are reloaded after the fetch.
    if (QDetail().isEditing())
        QDetail().cancel();
    // The key is read only after the header has been stored.
    const qlonglong ibukti = header.field(QStringLiteral("ibukti")).asInteger();
    QString result;
    int withoutRatio = 0;
    try {
        // The server function gets the receipt key and the typed number. It returns a result code
        // in "hasil" and, in "tanpa_rasio", a count of lines without a ratio.
        const QueryResult fetched =
            session().connection().exec(QStringLiteral("select * from orvena_db3.fambil_terima($1, $2)"),
                                        {ibukti, typed.toString()},
                                        QStringLiteral("fetch the source document's lines"));
        result = fetched.value(QStringLiteral("hasil")).toString();
        withoutRatio = fetched.value(QStringLiteral("tanpa_rasio")).toInt();
    } catch (const DbError &error) {
        // After a database error the result stays empty, so no result warning follows, but the
        // document is still reloaded.
        showDatabaseError(error);
    }
    // The header's reference and remark and the lines as the server now holds them.
    loadDocument(ibukti, QString());
    // Each known code has its own warning, and "OK" warns only when some line lacks a ratio; any
    // other code, including the empty one, adds nothing.
    if (result == QLatin1String("TIDAK_ADA"))
        showMessage(kNoSource, Prompt::Icon::Warning);
    else if (result == QLatin1String("DUPLIKAT"))
        showMessage(kTaken, Prompt::Icon::Warning);
    else if (result == QLatin1String("KONVERSI"))
        showMessage(kNoConversion, Prompt::Icon::Warning);
    else if (result == QLatin1String("BARANG"))
        showMessage(kNoItem, Prompt::Icon::Warning);
    else if (result == QLatin1String("OK") && withoutRatio > 0)
        showMessage(kNoRatio, Prompt::Icon::Warning);
}

void ReceiptScreen::printReceipt(bool a4, bool preview) {
    using namespace report::build;
    // The printed layout has a row number, wrapped item and colour, batch, summed pieces and
    // kilograms, and place. Negatives print in brackets, and zero pieces print as "-".
    WarehouseDocument::PrintedShape shape;
    shape.name = QStringLiteral("Penerimaan Gudang Warna - Dokumen");
    shape.sentence = QStringLiteral("Telah diterima barang-barang berikut :");
    report::Column item = column(QStringLiteral("KETERANGAN"), QStringLiteral("ITEM"), 55);
    item.wordWrap = true;
    report::Column colour = column(QStringLiteral("WARNA"), QStringLiteral("WARNA"), 30);
    colour.wordWrap = true;
    report::Column pieces =
        column(QStringLiteral("QTY6"), QStringLiteral("PCS"), 20, QStringLiteral("#.#,#;(#.#,#);-"), Qt::AlignRight);
    pieces.total = report::ValueSource::Sum;
    report::Column kilograms = column(QStringLiteral("QTY1"), QStringLiteral("KG"), 26,
                                      QStringLiteral("#,0.0000;(#,0.0000)"), Qt::AlignRight);
    kilograms.total = report::ValueSource::Sum;
    shape.columns = {rowNumberColumn(QStringLiteral("NO"), 8),
                     item,
                     colour,
                     column(QStringLiteral("NO_BATCH"), QStringLiteral("BATCH"), 22),
                     pieces,
                     kilograms,
                     column(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("LOKASI"), 22)};
    // The totals row is placed under the batch column.
    shape.totalUnder = QStringLiteral("NO_BATCH");
    WarehouseDocument::printDocument(*this, WarehouseDocument::printedDocument(shape), a4, preview);
}

DocumentScreen *openReceiptScreen(const std::function<ReceiptScreen *(DocumentSession &)> &create,
                                  const QString &menuItem, const QString &transactionCode,
                                  const QString &caption, const QStringList &stageCodes) {
    DocumentScreen *screen = WarehouseDocument::openScreen(
        [&create](DocumentSession &session) -> DocumentScreen * { return create(session); }, menuItem,
        transactionCode, caption, stageCodes);
    // A null screen, or one that is not a ReceiptScreen, skips codesKnown. Otherwise kinds are
    // offered once openScreen has returned, when transactionCode() holds the code that kinds()
    // compares.
    if (auto *receipt = qobject_cast<ReceiptScreen *>(screen))
        receipt->codesKnown();
    return screen;
}
