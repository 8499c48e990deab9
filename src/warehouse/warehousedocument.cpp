/*
 * Gathers what all coloured-yarn warehouse screens share: a base DocumentDeclaration that members
 * extend, the header fields and new-header values, helpers that hide or refill header editors, the
 * colour and place lookups with a place check, and the opening routine. The printing part turns a
 * PrintedShape into a report layout and prints the open document through DocumentPrinting with the
 * lines of printedLinesSql. The helpers keep no state of their own; showHeaderField and setChoices
 * return without effect until the header editor they look up exists.
 */
#include "warehousedocument.h"

#include "documents/documentprinting.h"
#include "production/stagedeclarations.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/report/reportbuilder.h"
#include "documents/documentsession.h"
#include "widgets/fieldbinder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace WarehouseDocument {

// Sets only what is common; line columns, totals and rules stay empty for the member. Example:
// component "ValidasiPenyerahanBBFrm" yields the browse view
// "orvena_db3.vvalidasipenyerahanbbfrm4".
DocumentDeclaration declaration(const QString &componentName, const QString &exportTitle,
                                const QString &periodEndMessage, bool numberAnyUnnumbered) {
    DocumentDeclaration d;
    d.componentName = componentName;
    d.browseView = QStringLiteral("orvena_db3.v") + componentName.toLower() + QStringLiteral("4");
    d.browseDateField = QStringLiteral("tanggal");
    d.family = DocumentFamily::warehouse();
    d.periodRule = PeriodRule::DayDates;
    d.periodEndMessage = periodEndMessage;
    d.numberAnyUnnumbered = numberAnyUnnumbered;
    d.exports = {ExportButton{ExportDialogue::Variant::XlkWithViewing, exportTitle}};
    d.notice = Notice;
    d.headerLookups = {Stage::divisionLookup()};
    return d;
}

// Reference, division, remark and date come from the stage helpers; only Shift and Grup are built
// here, as choice fields three wide over the lists the member passes.
QVector<HeaderField> headerFields(const QStringList &shifts, const QStringList &groups) {
    return {Stage::referenceField(QStringLiteral("No. Bukti")),
            Stage::divisionField(),
            Stage::remarkField(),
            Stage::dateField(),
            {QStringLiteral("shift"), QStringLiteral("Shift"), HeaderField::Kind::Choice, 3, shifts},
            {QStringLiteral("grup"), QStringLiteral("Grup"), HeaderField::Kind::Choice, 3, groups}};
}

HeaderField kindField(const QStringList &kinds) {
    return {QStringLiteral("no_resep"), QStringLiteral("Jns Transaksi"), HeaderField::Kind::Choice, 16, kinds,
            true};
}

void newHeaderDefaults(Dataset &header, const QString &status) {
    Stage::assign(header, QStringLiteral("status"), status);
    Stage::assign(header, QStringLiteral("shift"), QStringLiteral("0"));
    Stage::assign(header, QStringLiteral("grup"), QStringLiteral("E"));
    // The division is fixed, so every new warehouse header starts in division 220 whichever member
    // screen created it.
    Stage::assign(header, QStringLiteral("kd_div"), QStringLiteral("220"));
}

void showHeaderField(DocumentScreen &screen, const QString &field, bool shown) {
    QWidget *editor = screen.headerEditor(field);
    if (!editor)
        return;
    // The caption sits left of the editor (or of the cell holding a list's editor) in the header grid.
    auto *box = screen.findChild<QGroupBox *>(QStringLiteral("HeaderBox"));
    auto *grid = box ? qobject_cast<QGridLayout *>(box->layout()) : nullptr;
    // An editor placed straight in the box is its own grid cell; any other editor sits in a
    // container, and that container is what the grid holds and what gets hidden.
    QWidget *cell = editor->parentWidget() == box ? editor : editor->parentWidget();
    if (grid) {
        const int index = grid->indexOf(cell);
        if (index >= 0) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            // The caption is whatever widget sits one column left in the same row; for a cell in
            // column 0 that position is out of range and only the cell is toggled, as it is when
            // there is no grid or the cell is not in it.
            if (QLayoutItem *item = grid->itemAtPosition(row, column - 1); item && item->widget())
                item->widget()->setVisible(shown);
        }
    }
    cell->setVisible(shown);
}

void setChoices(DocumentScreen &screen, const QString &field, const QStringList &choices) {
    auto *combo = qobject_cast<QComboBox *>(screen.headerEditor(field));
    if (!combo)
        return;
    // Blocking keeps the index changes that clear() and addItem() emit from being delivered while
    // the list is rebuilt; each choice is both the shown text and the item data, and the binder is
    // refreshed only once the list is complete.
    QSignalBlocker block(combo);
    combo->clear();
    for (const QString &choice : choices)
        combo->addItem(choice, choice);
    screen.headerBinder()->refresh();
}

// Offers only rows with isfixed '1', sorted by colour name, keyed on kd_warna to match the line
// field; `chosen` is stored as given and may be empty.
LookupDeclaration colourLookup(std::function<void(DocumentScreen &, const Dataset &, Dataset &)> chosen) {
    LookupDeclaration colours;
    colours.field = QStringLiteral("kd_warna");
    colours.name = QStringLiteral("QWarna");
    colours.sql = QStringLiteral(
        "select a.warna, a.kd_warna from orvena_db3.warna_baru a where a.isfixed = '1' order by a.warna");
    colours.columns = {{QStringLiteral("warna"), 25, QStringLiteral("WARNA")},
                       {QStringLiteral("kd_warna"), 6, QStringLiteral("KODE")}};
    colours.keyField = QStringLiteral("kd_warna");
    colours.chosen = std::move(chosen);
    return colours;
}

LookupDeclaration placeLookup(const QString &field, bool storageOnly) {
    LookupDeclaration places;
    places.field = field;
    places.name = QStringLiteral("QLokasi");
    // Both queries filter on kd_lokasi = :vjns_lokasi; storageOnly further keeps only jns_lokasi
    // 'LOKASI'. Rows come in place-code order.
    places.sql = storageOnly ? QStringLiteral("select * from orvena_db3.sub_lokasi where jns_lokasi='LOKASI' "
                                              "and kd_lokasi=:vjns_lokasi order by kd_sub_lokasi")
                             : QStringLiteral("select * from orvena_db3.sub_lokasi where kd_lokasi=:vjns_lokasi "
                                              "order by kd_sub_lokasi");
    places.columns = {{QStringLiteral("kd_sub_lokasi"), 12, QStringLiteral("LOKASI")},
                      {QStringLiteral("jns_lokasi"), 12, QStringLiteral("JENIS")}};
    places.keyField = QStringLiteral("kd_sub_lokasi");
    // Set each time the list is bound, from the screen's stage code for its declaration's
    // lineLocationStage, so one lookup lists different places on screens with different location
    // stages.
    places.bind = [](DocumentScreen &screen, Dataset &list, const QString &) {
        list.setParam(QStringLiteral("vjns_lokasi"), screen.stageCode(screen.declaration().lineLocationStage));
    };
    return places;
}

// A count above zero, so a place code stored twice still counts as existing; the code goes in as
// the positional parameter $1, not spliced into the SQL.
bool placeExists(Connection &connection, const QString &place) {
    return connection
               .scalar(QStringLiteral("select count(*) from orvena_db3.sub_lokasi where kd_sub_lokasi = $1"),
                       {place}, QStringLiteral("place exists"))
               .toLongLong() > 0;
}

DocumentScreen *openScreen(const std::function<DocumentScreen *(DocumentSession &)> &create,
                           const QString &menuItem, const QString &transactionCode, const QString &caption,
                           const QStringList &stageCodes) {
    // The menu captions begin with the code already: the code shows twice in the window caption.
    return openDocumentScreen(create, menuItem, transactionCode, transactionCode + caption, stageCodes);
}

// ---------------------------------------------------------------------------------------------------------
// Printing

using namespace report;
using namespace report::build;

namespace {

constexpr double Width = 190; // 210 mm paper, 10 mm margins

// Label at x, value parameter `name` at x + labelWidth, both 4.5 mm high. Example: "No. Bukti" at
// x 0 with label width 20 and value width 80 puts the number between 20 and 100.
void addLabelled(Band &b, const QString &name, const QString &label, double x, double y, double labelWidth,
                 double valueWidth, const QString &format = {}) {
    b.elements.append(text(QStringLiteral("label_") + name, label, QRectF(x, y, labelWidth, 4.5)));
    b.elements.append(parameter(name, name, QRectF(x + labelWidth, y, valueWidth, 4.5), format));
}

} // namespace

// Bands go title, column heads, lines, totals, notes, the optional extra band, signatures, then
// the page footer; the summary bands print in the order they are appended.
Report printedDocument(const PrintedShape &shape) {
    Report r;
    r.name = shape.name;
    r.page.setPaper(QStringLiteral("A5"));
    // Side margins of 10 mm leave the 190 mm Width every element is placed across; A4 is chosen
    // only when printing.
    r.page.marginsMm = QMarginsF(10, 6.35, 10, 6.35);
    r.rowNumbering = RowNumbering::Continuous;
    r.columns = shape.columns;
    // Case is ignored, so a totalUnder of "ITEM" matches a column named "item"; each matching
    // column gets the TOTAL text, and with no match the totals row has no label.
    for (Column &c : r.columns) {
        if (c.name.compare(shape.totalUnder, Qt::CaseInsensitive) == 0)
            c.totalText = QStringLiteral("TOTAL");
    }

    // The 34 mm title holds rows at 0 (company, No. Nota), 7 (transaction name), 13 (Model, No.
    // Doc), 18.5 (No. Bukti, Tanggal), 23.5 (Divisi, Shift/ Grup) and 29, where the 5 mm sentence
    // ends exactly at 34.
    Band title = band(QStringLiteral("title"), BandKind::Title, 34, font(8));
    title.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"),
                                    QRectF(0, 0, 100, 6), QString(), Qt::AlignLeft, font(10, true)));
    title.elements.append(text(QStringLiteral("labelNoNota"), QStringLiteral("No. Nota"),
                               QRectF(Width - 80, 0.5, 22, 6), Qt::AlignLeft, font(10)));
    // The value box runs from 132 to 190 and is right-aligned, so the number ends at the right
    // margin, with its label starting at 110.
    title.elements.append(parameter(QStringLiteral("no_nota"), QStringLiteral("no_nota"),
                                    QRectF(Width - 58, 0, 58, 6), QString(), Qt::AlignRight, font(12, true)));
    title.elements.append(parameter(QStringLiteral("nama_transaksi"), QStringLiteral("nama_transaksi"),
                                    QRectF(0, 7, Width, 6), QString(), Qt::AlignHCenter,
                                    font(12, true, false, true)));
    Element model = parameter(QStringLiteral("prefix"), QStringLiteral("prefix"), QRectF(50, 13, 90, 4),
                              QString(), Qt::AlignHCenter, font(7));
    model.prefix = QStringLiteral("Model : ");
    title.elements.append(model);
    title.elements.append(
        text(QStringLiteral("labelNoDoc"), QStringLiteral("No. Doc :"), QRectF(140, 13, 16, 4), Qt::AlignLeft,
             font(7)));
    title.elements.append(parameter(QStringLiteral("doc_iso"), QStringLiteral("doc_iso"), QRectF(156, 13, 34, 4),
                                    QString(), Qt::AlignLeft, font(7)));
    addLabelled(title, QStringLiteral("no_bukti"), QStringLiteral("No. Bukti :"), 0, 18.5, 20, 80);
    addLabelled(title, QStringLiteral("tgl"), QStringLiteral("Tanggal :"), 120, 18.5, 22, 48,
                QStringLiteral("dd mmm yyyy"));
    addLabelled(title, QStringLiteral("divisi"), QStringLiteral("Divisi :"), 0, 23.5, 20, 95);
    addLabelled(title, QStringLiteral("shift_grup"), QStringLiteral("Shift/ Grup :"), 120, 23.5, 22, 48);
    title.elements.append(text(QStringLiteral("kalimat"), shape.sentence, QRectF(0, 29, Width, 5)));

    Band heads = band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 6, font(7, true), ColumnRow::Titles);
    heads.columnBorders = true;
    Band lines = band(QStringLiteral("detail"), BandKind::Detail, 4.5, font(7), ColumnRow::Cells);
    Band sums = band(QStringLiteral("jumlah"), BandKind::Summary, 5.5, font(7, true), ColumnRow::Totals);
    // r.columns is already assigned above, so tableWidth reflects the shape's columns; keep this
    // after that assignment.
    sums.elements.append(rule(QStringLiteral("garisJumlah"), 0, 0, r.tableWidth()));
    Band notes = band(QStringLiteral("catatan"), BandKind::Summary, 6, font(8));
    notes.elements.append(text(QStringLiteral("labelCatatan"), QStringLiteral("Catatan :"), QRectF(0, 1, 18, 4.5)));
    Element remark = parameter(QStringLiteral("keterangan"), QStringLiteral("keterangan"),
                               QRectF(18, 1, Width - 18, 4.5));
    remark.wordWrap = true;
    notes.elements.append(remark);
    r.bands = {title, heads, lines, sums, notes};
    // An empty summaryExtra adds no band, so no blank 5 mm strip appears before the signatures.
    if (!shape.summaryExtra.isEmpty()) {
        Band extra = band(QStringLiteral("tambahan"), BandKind::Summary, 5, font(8));
        extra.elements = shape.summaryExtra;
        r.bands.append(extra);
    }
    Band signatures = signatureBand(QStringLiteral("tandaTangan"), BandKind::Summary, 3, Width, font(8));
    // Each signature element moves 3 mm down and the band grows by the same 3 mm, leaving a gap
    // above the signatures without cutting off their bottom.
    for (Element &e : signatures.elements)
        e.geometry.translate(0, 3);
    signatures.height += 3;
    r.bands.append(signatures);

    // DISTRIBUSI fills the left half (0 to 95), the optional page number takes 95 to 115, and the
    // print stamp is right-aligned from 117.8 to 190 (0.62 and 0.38 of Width).
    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 5, font(7));
    footer.elements.append(parameter(QStringLiteral("distribusi"), QStringLiteral("distribusi"),
                                     QRectF(0, 1, Width * 0.5, 4), QString(), Qt::AlignLeft, font(7)));
    if (shape.pageNumbers)
        footer.elements.append(system(QStringLiteral("halaman"), SystemValue::PageNumber,
                                      QRectF(Width * 0.5, 1, 20, 4), QStringLiteral("Hal "), Qt::AlignLeft,
                                      font(7)));
    footer.elements.append(system(QStringLiteral("cetak"), SystemValue::PrintStamp,
                                  QRectF(Width * 0.62, 1, Width * 0.38, 4), QString(), Qt::AlignRight, font(7)));
    r.bands.append(footer);
    return r;
}

QString printedLinesSql() {
    // The colour name comes from warna_baru when a row matches there, otherwise from warna; the
    // left joins keep lines with a colour in neither table, with WARNA null.
    return QStringLiteral("select d.*, coalesce(w.warna, wl.warna) as warna "
                          "from orvena_db3.bukti_detail4 d "
                          "left join orvena_db3.warna_baru w on w.kd_warna = d.kd_warna "
                          "left join orvena_db3.warna wl on wl.kd_warna = d.kd_warna "
                          "where d.ibukti = :ibukti order by d.ibukti_detail");
}

// Re-reads header and lines through DocumentPrinting with printedLinesSql, turns them into report
// data and passes them with the built layout, the preview flag and the paper choice under the
// screen's "document" layout key.
void printDocument(DocumentScreen &screen, const report::Report &layout, bool a4, bool preview) {
    const DocumentPrinting::PrintedDocument document = DocumentPrinting::readDocument(screen, printedLinesSql());
    const report::ReportData data = DocumentPrinting::documentData(screen, document);
    DocumentPrinting::present(screen, DocumentPrinting::layoutKey(screen, QStringLiteral("document")), layout,
                                data, preview, a4);
}

} // namespace WarehouseDocument
