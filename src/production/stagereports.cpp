/*
 * Builds the report layouts of the softcone and hand-over stage documents and their lists as
 * Report values: page, row numbering, columns, then bands. Private helpers wrap single Column
 * settings so they can nest, and they build the common bands (company head, column heads, detail,
 * totals, remark, signatures, footers). Every public function sets r.columns before building its
 * bands, and this order is required because totals() draws its rule across r.tableWidth().
 * Positions and sizes are in millimetres within the printable width.
 */
#include "stagereports.h"

#include "core/report/reportbuilder.h"

namespace StageReports {

using namespace report;
using namespace report::build;

namespace {

const QString Kilograms = QStringLiteral("#,0.00;-#,0.00;-");
// The "#" places show up to two decimals only where they are not zero.
const QString KilogramsUpTo2 = QStringLiteral("#,0.##;-#,0.##;-");
const QString Pieces = QStringLiteral("#,0;-#,0;-");
// A single section, so a zero shows as 0 rather than a dash.
const QString Machine = QStringLiteral("#,0.##");

constexpr double PortraitWidth = 190;  // A4 and the half sheets, 10 mm margins
// 277 is 297 minus two 10 mm margins.
constexpr double LandscapeWidth = 277; // A4 landscape

// A rule of "=" signs across `width` mm at font size 8.
QString equalsRule(double width) {
    // Each sign is taken as 2 mm wide and the count is truncated, giving 95 signs for 190 mm and
    // 138 for 277 mm.
    return QString(int(width / 2), QLatin1Char('='));
}

// These modifiers take and return a copy, so they nest, as in summed(grouped(column(…), group)).
Column wrapped(Column c) {
    c.wordWrap = true;
    return c;
}

Column grouped(Column c, const QString &group) {
    c.group = group;
    return c;
}

Column summed(Column c) {
    c.total = ValueSource::Sum;
    return c;
}

Column unrepeated(Column c) {
    c.suppressRepeats = true;
    return c;
}

// The company name, its first address line and first telephone line, and a rule of "=" under them.
void addCompanyLines(Band &b, double width, double top = 0) {
    // The three lines use the left 60% and sit at top, top + 5 and top + 9, with the rule at top +
    // 13 across the full width. The whole block ends 17 mm below top, which is where the callers
    // start their next line.
    b.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"),
                                QRectF(0, top, width * 0.6, 5), QString(), Qt::AlignLeft, font(10, true)));
    b.elements.append(
        parameter(QStringLiteral("alamat1"), QStringLiteral("alamat1"), QRectF(0, top + 5, width * 0.6, 4)));
    b.elements.append(parameter(QStringLiteral("telepon1"), QStringLiteral("telepon1"),
                                QRectF(0, top + 9, width * 0.6, 4)));
    b.elements.append(text(QStringLiteral("garis"), equalsRule(width), QRectF(0, top + 13, width, 4)));
}

// The title of the lists: company lines, a rule, the caption as report name, the period and the print stamp.
Band listTitle(double width) {
    // The report name goes at 17.5, just under the company block. The period sits at left and the
    // print stamp at right on the 24 mm line.
    Band title = band(QStringLiteral("title"), BandKind::Title, 30, font(8));
    addCompanyLines(title, width);
    title.elements.append(system(QStringLiteral("judul"), SystemValue::ReportName, QRectF(0, 17.5, width, 6),
                                 QString(), Qt::AlignHCenter, font(11, true)));
    title.elements.append(
        system(QStringLiteral("periode"), SystemValue::Period, QRectF(0, 24, width * 0.6, 4)));
    title.elements.append(system(QStringLiteral("cetak"), SystemValue::PrintStamp,
                                 QRectF(width * 0.5, 24, width * 0.5, 4), QString(), Qt::AlignRight));
    return title;
}

// `height` leaves room for one or two heading levels: 6 for plain heads, 9 where columns are
// grouped.
Band columnHeads(double height) {
    Band heads =
        band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, height, font(7, true), ColumnRow::Titles);
    heads.columnBorders = true;
    return heads;
}

Band detail() {
    return band(QStringLiteral("detail"), BandKind::Detail, 4.5, font(7), ColumnRow::Cells);
}

Band totals(const Report &r) {
    // The rule spans r.tableWidth(), so the columns must be final before this is called.
    Band sums = band(QStringLiteral("jumlah"), BandKind::Summary, 5.5, font(7, true), ColumnRow::Totals);
    sums.elements.append(rule(QStringLiteral("garisJumlah"), 0, 0, r.tableWidth()));
    return sums;
}

Band remark(double width) {
    Band notes = band(QStringLiteral("catatan"), BandKind::Summary, 6, font(8));
    // The label takes 18 mm, and the remark parameter wraps across the remaining width - 18.
    notes.elements.append(
        text(QStringLiteral("labelCatatan"), QStringLiteral("Catatan :"), QRectF(0, 1, 18, 4.5)));
    Element value =
        parameter(QStringLiteral("keterangan"), QStringLiteral("keterangan"), QRectF(18, 1, width - 18, 4.5));
    value.wordWrap = true;
    notes.elements.append(value);
    return notes;
}

Band signatures(BandKind kind, double width, double gap = 3) {
    // Every element is moved down by `gap` and the band grows by the same amount. With the default
    // of 3, an element at y 0 lands at 3 and a 20 mm band becomes 23.
    Band b = signatureBand(QStringLiteral("tandaTangan"), kind, 3, width, font(8));
    for (Element &e : b.elements)
        e.geometry.translate(0, gap);
    b.height += gap;
    return b;
}

Band pageNumberFooter(double width) {
    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 6, font(7));
    // The page number is right-aligned in the last 50 mm, after the prefix "Hal : ".
    footer.elements.append(system(QStringLiteral("halaman"), SystemValue::PageNumber,
                                  QRectF(width - 50, 1.5, 50, 4), QStringLiteral("Hal : "), Qt::AlignRight));
    return footer;
}

// The distribution (left) and the print stamp (right) at `top` of a band.
void addDistributionAndStamp(Band &b, double width, double top) {
    // The distribution takes 62% of the width and the stamp the other 38%, so the two never
    // overlap.
    b.elements.append(parameter(QStringLiteral("distribusi"), QStringLiteral("distribusi"),
                                QRectF(0, top, width * 0.62, 4), QString(), Qt::AlignLeft, font(7)));
    b.elements.append(system(QStringLiteral("cetak"), SystemValue::PrintStamp,
                             QRectF(width * 0.62, top, width * 0.38, 4), QString(), Qt::AlignRight, font(7)));
}

// A label, a colon and a parameter on one line of a document head.
void addLabelled(Band &b, const QString &name, const QString &label, double x, double y, double labelWidth,
                 double valueWidth, const QString &format = {}) {
    // The label spans x to x + labelWidth, the colon the next 3 mm, and the value follows. For
    // no_bukti at 0 with a 20 mm label, these give 0–20, 20–23 and 23–103. The label_ and titik_
    // prefixes keep element names unique when several labelled lines share a band.
    b.elements.append(text(QStringLiteral("label_") + name, label, QRectF(x, y, labelWidth, 4.5)));
    b.elements.append(
        text(QStringLiteral("titik_") + name, QStringLiteral(":"), QRectF(x + labelWidth, y, 3, 4.5)));
    b.elements.append(parameter(name, name, QRectF(x + labelWidth + 3, y, valueWidth, 4.5), format));
}

// "No. Nota" and the document number, large, at the top right.
void addNumber(Band &b, double width, double y) {
    // Fills the last 80 mm of the width. On 190 mm, the label runs from 110 to 132 and the number
    // from 132 to 190. The label is set 0.5 mm lower to line up with the larger number font.
    b.elements.append(text(QStringLiteral("labelNoNota"), QStringLiteral("No. Nota"),
                           QRectF(width - 80, y + 0.5, 22, 6), Qt::AlignLeft, font(10)));
    b.elements.append(parameter(QStringLiteral("no_nota"), QStringLiteral("no_nota"),
                                QRectF(width - 58, y, 58, 6), QString(), Qt::AlignRight, font(12, true)));
}

void addTransactionName(Band &b, double width, double y) {
    // Full width and centred, so callers only choose the height.
    b.elements.append(parameter(QStringLiteral("nama_transaksi"), QStringLiteral("nama_transaksi"),
                                QRectF(0, y, width, 6), QString(), Qt::AlignHCenter,
                                font(12, true, false, true)));
}

void addModel(Band &b, double x, double y, double width) {
    // The parameter named prefix prints after the fixed text "Model : ".
    Element model = parameter(QStringLiteral("prefix"), QStringLiteral("prefix"), QRectF(x, y, width, 4),
                              QString(), Qt::AlignHCenter, font(7));
    model.prefix = QStringLiteral("Model : ");
    b.elements.append(model);
}

void addDocIso(Band &b, const QString &label, double x, double y) {
    // A 16 mm label and a 34 mm value, 50 mm in all from x.
    b.elements.append(text(QStringLiteral("labelNoDoc"), label, QRectF(x, y, 16, 4), Qt::AlignLeft, font(7)));
    b.elements.append(parameter(QStringLiteral("doc_iso"), QStringLiteral("doc_iso"),
                                QRectF(x + 16, y, 34, 4), QString(), Qt::AlignLeft, font(7)));
}

Report halfSheet(const QString &name) {
    // Margins are 10 mm left and right and 8 mm top and bottom. correctionDocument and
    // partnerDocument keep these margins when they replace the paper.
    Report r;
    r.name = name;
    r.page.setPaper(QStringLiteral("A5"));
    r.page.marginsMm = QMarginsF(10, 8, 10, 8);
    return r;
}

Report landscapeList(const QString &name) {
    // Only the paper, orientation and per-page numbering are set, so the page margins stay at
    // their defaults.
    Report r;
    r.name = name;
    r.page.setPaper(QStringLiteral("A4"));
    r.page.landscape = true;
    r.rowNumbering = RowNumbering::PerPage;
    return r;
}

// The bands of a softcone stage document (results, hand-over): the title with the company, number,
// transaction, model, quality-document number, reference, date, division, shift and group and the opening
// sentence; the column heads, lines, totals, remark and signatures; the distribution and stamp footer.
void stageDocumentBands(Report &r, double titleHeight, const QString &docIsoLabel, const QString &referenceCaption,
                        const QString &sentence, double sentenceTop, int headRows)
{
    // The caller must have set r.columns, because totals(r) measures them. titleHeight and
    // sentenceTop let each document fit its opening sentence, and headRows becomes the height of
    // the column-head band. The bands come in a fixed order: title, heads, lines, totals, remark,
    // signatures, then a 5 mm page footer for distribution and stamp.
    const double w = PortraitWidth;
    Band title = band(QStringLiteral("title"), BandKind::Title, titleHeight, font(8));
    title.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"),
                                    QRectF(0, 0, 100, 6), QString(), Qt::AlignLeft, font(10, true)));
    addNumber(title, w, 0);
    addTransactionName(title, w, 7);
    addModel(title, 50, 13, 90);
    addDocIso(title, docIsoLabel, 140, 13);
    addLabelled(title, QStringLiteral("no_bukti"), referenceCaption, 0, 18.5, 20, 80);
    title.elements.append(
        text(QStringLiteral("labelTanggal"), QStringLiteral("Tanggal :"), QRectF(120, 18.5, 22, 4.5)));
    title.elements.append(parameter(QStringLiteral("tgl"), QStringLiteral("tgl"), QRectF(142, 18.5, 48, 4.5),
                                    QStringLiteral("dd mmm yyyy")));
    addLabelled(title, QStringLiteral("divisi"), QStringLiteral("Divisi"), 0, 23.5, 20, 95);
    title.elements.append(
        text(QStringLiteral("labelShiftGrup"), QStringLiteral("Shift/ Grup :"), QRectF(120, 23.5, 22, 4.5)));
    title.elements.append(
        parameter(QStringLiteral("shift_grup"), QStringLiteral("shift_grup"), QRectF(142, 23.5, 48, 4.5)));
    title.elements.append(text(QStringLiteral("kalimat"), sentence, QRectF(0, sentenceTop, w, 5)));
    r.bands = {title, columnHeads(headRows), detail(), totals(r), remark(w), signatures(BandKind::Summary, w)};
    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 5, font(7));
    addDistributionAndStamp(footer, w, 1);
    r.bands.append(footer);
}

} // namespace

Report softconeDocument() {
    Report r = halfSheet(QStringLiteral("791. Hasil Mesin Softcone - Dokumen"));
    // Continuous numbering carries the row count across pages instead of restarting it.
    r.rowNumbering = RowNumbering::Continuous;
    r.columns = {
        rowNumberColumn(QStringLiteral("NO"), 7),
        column(QStringLiteral("NO_MESIN"), QStringLiteral("MESIN"), 16),
        wrapped(column(QStringLiteral("SPESIFIKASI"), QStringLiteral("RPM"), 18)),
        column(QStringLiteral("QTY3"), QStringLiteral("SPIN"), 10, Machine, Qt::AlignRight),
        column(QStringLiteral("QTY4"), QStringLiteral("KPS"), 10, Machine, Qt::AlignRight),
        column(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 17),
        wrapped(column(QStringLiteral("KETERANGAN"), QStringLiteral("BENANG"), 38)),
        summed(column(QStringLiteral("QTY2"), QStringLiteral("PCS"), 13, Pieces, Qt::AlignRight)),
        summed(column(QStringLiteral("QTY1"), QStringLiteral("KG"), 19, Kilograms, Qt::AlignRight)),
        column(QStringLiteral("QTY_STANDAR"), QStringLiteral("KG STD"), 22, QStringLiteral("#,0.######"),
               Qt::AlignRight),
        column(QStringLiteral("STD_PSN"), QStringLiteral("%"), 18, QStringLiteral("#,0.00;-#,0.00;0.00"),
               Qt::AlignRight),
    };
    // last() is STD_PSN here, so this suffix must stay after the column list and follows whichever
    // column ends it.
    r.columns.last().suffix = QStringLiteral(" %");

    // The 38 mm title places the production sentence at 31, below the No. WO, Divisi and
    // Shift/Grup rows at 18.5 and 23.5.
    stageDocumentBands(r, 38, QStringLiteral("No. Doc :"), QStringLiteral("No. WO"),
                       QStringLiteral("Telah diproduksi barang-barang berikut :"), 31, 6);
    return r;
}

Report softconeList() {
    // An A4 portrait list. Its column widths add up to 190, the full PortraitWidth.
    Report r;
    r.name = QStringLiteral("791. Hasil Mesin Softcone - Daftar");
    r.page.setPaper(QStringLiteral("A4"));
    r.rowNumbering = RowNumbering::PerPage;
    r.columns = {
        rowNumberColumn(QStringLiteral("NO"), 8),
        unrepeated(column(QStringLiteral("NO_NOTA"), QStringLiteral("NO. NOTA"), 24)),
        column(QStringLiteral("TGL"), QStringLiteral("TANGGAL"), 17, QStringLiteral("dd/mm/yyyy")),
        column(QStringLiteral("GRUP"), QStringLiteral("GRUP"), 9, QString(), Qt::AlignHCenter),
        column(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("MESIN"), 14),
        column(QStringLiteral("JML"), QStringLiteral("SPINDLE"), 12, Machine, Qt::AlignRight),
        column(QStringLiteral("QTY4"), QStringLiteral("KPS"), 10, Machine, Qt::AlignRight),
        column(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 15),
        wrapped(column(QStringLiteral("KETERANGAN"), QStringLiteral("NAMA BARANG"), 30)),
        column(QStringLiteral("QTY2"), QStringLiteral("PCS"), 11, Pieces, Qt::AlignRight),
        column(QStringLiteral("QTY1"), QStringLiteral("KG"), 14, KilogramsUpTo2, Qt::AlignRight),
        column(QStringLiteral("QTY_STD"), QStringLiteral("KG STD"), 14, KilogramsUpTo2, Qt::AlignRight),
        column(QStringLiteral("STD_PSN"), QStringLiteral("(%)"), 12, QStringLiteral("#,0.00;-#,0.00;0.00"),
               Qt::AlignRight),
    };
    // As in softconeDocument, the suffix lands on the last column, STD_PSN.
    r.columns.last().suffix = QStringLiteral(" %");
    r.bands = {listTitle(PortraitWidth), columnHeads(6), detail(),
               signatures(BandKind::Summary, PortraitWidth, 6), pageNumberFooter(PortraitWidth)};
    return r;
}

Report handOverDocument() {
    // The head is a page header, so on a multi-page document the company, number, date and
    // sentence repeat above the lines of each page.
    Report r = halfSheet(QStringLiteral("794. Serah Terima Hasil Softcones - Dokumen"));
    r.rowNumbering = RowNumbering::PerPage;
    r.columns = {
        rowNumberColumn(QStringLiteral("NO"), 8),
        wrapped(column(QStringLiteral("KETERANGAN"), QStringLiteral("ITEM"), 62)),
        column(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 18),
        grouped(column(QStringLiteral("QTY1"), QStringLiteral("Qty"), 24, KilogramsUpTo2, Qt::AlignRight),
                QStringLiteral("ASAL")),
        grouped(column(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("Lokasi"), 21),
                QStringLiteral("ASAL")),
        grouped(column(QStringLiteral("QTY2"), QStringLiteral("Qty"), 24, KilogramsUpTo2, Qt::AlignRight),
                QStringLiteral("TUJUAN")),
        grouped(column(QStringLiteral("KD_SUB_LOKASI2"), QStringLiteral("Lokasi"), 21),
                QStringLiteral("TUJUAN")),
    };

    const double w = PortraitWidth;
    // Everything above the lines is repeated on every page.
    Band head = band(QStringLiteral("kepala"), BandKind::PageHeader, 44, font(8));
    addCompanyLines(head, w);
    addTransactionName(head, w, 17);
    addModel(head, 50, 23, 90);
    addNumber(head, w, 27.5);
    addDocIso(head, QStringLiteral("No. Doc :"), 0, 28.5);
    head.elements.append(
        text(QStringLiteral("labelTanggal"), QStringLiteral("Tanggal :"), QRectF(60, 28.5, 17, 4.5)));
    head.elements.append(parameter(QStringLiteral("tgl"), QStringLiteral("tgl"), QRectF(77, 28.5, 35, 4.5),
                                   QStringLiteral("dd mmm yyyy")));
    addLabelled(head, QStringLiteral("no_bukti"), QStringLiteral("No. Bukti"), 0, 33.5, 17, 40);
    head.elements.append(
        text(QStringLiteral("labelShiftGrup"), QStringLiteral("Shift/ Grup :"), QRectF(60, 33.5, 22, 4.5)));
    head.elements.append(
        parameter(QStringLiteral("shift_grup"), QStringLiteral("shift_grup"), QRectF(82, 33.5, 20, 4.5)));
    addLabelled(head, QStringLiteral("divisi"), QStringLiteral("Divisi"), 110, 33.5, 12, 65);
    head.elements.append(text(QStringLiteral("kalimat"),
                              QStringLiteral("Telah diterima barang-barang berikut :"),
                              QRectF(0, 39, w, 4.5)));
    r.bands = {head, columnHeads(9), detail(), remark(w)};

    // The signatures become the page footer with a 1 mm gap. The distribution line is placed at
    // the signature band's old height, and 5 mm are added so its 4 mm line fits below the
    // signatures.
    Band footer = signatures(BandKind::PageFooter, w, 1);
    addDistributionAndStamp(footer, w, footer.height);
    footer.height += 5;
    r.bands.append(footer);
    return r;
}

Report handOverList() {
    // The QTY1 picture "#,#" prints whole numbers only. NAMA_DIVISI has no title and sits beside
    // the DIVISI code.
    Report r = landscapeList(QStringLiteral("794. Serah Terima Hasil Softcones - Daftar"));
    r.columns = {
        rowNumberColumn(QStringLiteral("NO"), 9),
        unrepeated(column(QStringLiteral("NO_NOTA"), QStringLiteral("NO. NOTA"), 28)),
        column(QStringLiteral("TANGGAL"), QStringLiteral("TANGGAL"), 20, QStringLiteral("dd/mm/yyyy")),
        column(QStringLiteral("KD_DIV"), QStringLiteral("DIVISI"), 12),
        wrapped(column(QStringLiteral("NAMA_DIVISI"), QString(), 30)),
        column(QStringLiteral("SHIFT_GRUP"), QStringLiteral("SHIFT/GRUP"), 22, QString(), Qt::AlignHCenter),
        column(QStringLiteral("KODE_BRG"), QStringLiteral("KODE"), 20),
        wrapped(column(QStringLiteral("NAMA_BRG"), QStringLiteral("NAMA BARANG"), 60)),
        column(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 18),
        column(QStringLiteral("QTY1"), QStringLiteral("QTY"), 24, QStringLiteral("#,#"), Qt::AlignRight),
        column(QStringLiteral("LOKASI"), QStringLiteral("LOKASI"), 20),
    };
    r.bands = {listTitle(LandscapeWidth), columnHeads(6), detail(),
               signatures(BandKind::Summary, LandscapeWidth, 6), pageNumberFooter(LandscapeWidth)};
    return r;
}

Report colouredHandOverDocument() {
    Report r = halfSheet(QStringLiteral("795/796. Serah Terima - Dokumen"));
    r.rowNumbering = RowNumbering::Continuous;
    // A Static column prints the text held in `field`, so every line shows "PCS" under SATUAN.
    Column unit;
    unit.name = QStringLiteral("satuan");
    unit.title = QStringLiteral("SATUAN");
    unit.source = ValueSource::Static;
    unit.field = QStringLiteral("PCS");
    unit.width = 16;
    Column itemName = wrapped(column(QStringLiteral("KETERANGAN"), QStringLiteral("ITEM"), 50));
    Column batch = column(QStringLiteral("NO_BATCH"), QStringLiteral("BATCH"), 20);
    // totalText puts "TOTAL" in the batch column of the totals row, two columns left of the summed
    // piece counts.
    batch.totalText = QStringLiteral("TOTAL");
    r.columns = {
        rowNumberColumn(QStringLiteral("NO"), 8),
        itemName,
        wrapped(column(QStringLiteral("WARNA"), QStringLiteral("WARNA"), 30)),
        batch,
        unit,
        summed(grouped(column(QStringLiteral("QTY6"), QStringLiteral("ASAL"), 20, Pieces, Qt::AlignRight),
                       QStringLiteral("JUMLAH"))),
        summed(grouped(column(QStringLiteral("QTY7"), QStringLiteral("TUJUAN"), 20, Pieces, Qt::AlignRight),
                       QStringLiteral("JUMLAH"))),
        column(QStringLiteral("KD_SUB_LOKASI2"), QStringLiteral("LOKASI"), 22),
    };

    // The 9 mm column heads hold the JUMLAH group over ASAL and TUJUAN.
    stageDocumentBands(r, 36, QStringLiteral("No.Doc :"), QStringLiteral("No. Bukti"),
                       QStringLiteral("Telah diserahkan barang-barang berikut :"), 30, 9);
    return r;
}

Report colouredHandOverList() {
    Report r;
    // An A4 portrait list with continuous numbering; the quantities are summed under the ASAL and
    // TUJUAN groups.
    r.name = QStringLiteral("795/796. Serah Terima - Daftar");
    r.page.setPaper(QStringLiteral("A4"));
    r.rowNumbering = RowNumbering::Continuous;
    Column batch = column(QStringLiteral("NO_BATCH"), QStringLiteral("NO. BATCH"), 18);
    batch.totalText = QStringLiteral("TOTAL");
    r.columns = {
        rowNumberColumn(QStringLiteral("NO"), 8),
        column(QStringLiteral("NO_NOTA"), QStringLiteral("NO. NOTA"), 24),
        grouped(column(QStringLiteral("KODE_BRG"), QStringLiteral("Kode"), 16), QStringLiteral("BARANG")),
        grouped(wrapped(column(QStringLiteral("NAMA_BRG"), QStringLiteral("Nama"), 32)),
                QStringLiteral("BARANG")),
        wrapped(column(QStringLiteral("WARNA"), QStringLiteral("WARNA"), 26)),
        batch,
        summed(grouped(column(QStringLiteral("QTY1"), QStringLiteral("Kg"), 17, Kilograms, Qt::AlignRight),
                       QStringLiteral("ASAL"))),
        summed(grouped(column(QStringLiteral("QTY6"), QStringLiteral("Pcs"), 12, Pieces, Qt::AlignRight),
                       QStringLiteral("ASAL"))),
        summed(grouped(column(QStringLiteral("QTY2"), QStringLiteral("Kg"), 17, Kilograms, Qt::AlignRight),
                       QStringLiteral("TUJUAN"))),
        summed(grouped(column(QStringLiteral("QTY7"), QStringLiteral("Pcs"), 12, Pieces, Qt::AlignRight),
                       QStringLiteral("TUJUAN"))),
    };

    const double w = PortraitWidth;
    // The heading is a fixed title rather than the report name, with the period centred under it.
    Band title = band(QStringLiteral("title"), BandKind::Title, 22, font(8));
    title.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"),
                                    QRectF(0, 0, 120, 5), QString(), Qt::AlignLeft, font(10, true)));
    title.elements.append(text(QStringLiteral("judul"), QStringLiteral("SERAH TERIMA KE GUDANG WARNA"),
                               QRectF(0, 7, w, 6), Qt::AlignHCenter, font(11, true)));
    title.elements.append(system(QStringLiteral("periode"), SystemValue::Period, QRectF(0, 13.5, w, 4),
                                 QString(), Qt::AlignHCenter));
    r.bands = {title, columnHeads(9), detail(), totals(r)};

    // "Mengetahui," the dyeing supervisor; "Dibuat Oleh," the user who prints.
    Band sign = band(QStringLiteral("tandaTangan"), BandKind::Summary, 30, font(8));
    FontSpec nameFont = font(8, true, false, true);
    const double half = w / 2;
    sign.elements.append(text(QStringLiteral("labelMengetahui"), QStringLiteral("Mengetahui,"),
                              QRectF(0, 4, half, 4), Qt::AlignHCenter));
    sign.elements.append(parameter(QStringLiteral("pengawas"), QStringLiteral("pengawas"),
                                   QRectF(0, 20, half, 4), QString(), Qt::AlignHCenter, nameFont));
    sign.elements.append(text(QStringLiteral("jabatanPengawas"), QStringLiteral("Sub Dept Head Dyeing"),
                              QRectF(0, 24.5, half, 4), Qt::AlignHCenter, font(8, false, true)));
    sign.elements.append(text(QStringLiteral("labelDibuat"), QStringLiteral("Dibuat Oleh,"),
                              QRectF(half, 4, half, 4), Qt::AlignHCenter));
    sign.elements.append(parameter(QStringLiteral("pembuat"), QStringLiteral("pembuat"),
                                   QRectF(half, 20, half, 4), QString(), Qt::AlignHCenter, nameFont));
    sign.elements.append(text(QStringLiteral("jabatanPembuat"), QStringLiteral("Adm Dyeing"),
                              QRectF(half, 24.5, half, 4), Qt::AlignHCenter, font(8, false, true)));
    r.bands.append(sign);

    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 6, font(7));
    // The print stamp is right-aligned in the last 90 mm of the page footer.
    footer.elements.append(system(QStringLiteral("cetak"), SystemValue::PrintStamp,
                                  QRectF(w - 90, 1.5, 90, 4), QString(), Qt::AlignRight));
    r.bands.append(footer);
    return r;
}

Report correctionDocument(bool colour) {
    // The name depends on `colour`. The paper set by halfSheet is then replaced by a custom 210 ×
    // 139.7 mm page, while its margins are kept.
    Report r = halfSheet(colour ? QStringLiteral("804/807. Koreksi - Dokumen")
                                : QStringLiteral("799. Koreksi - Dokumen"));
    r.page.paper = QStringLiteral("Custom");
    r.page.widthMm = 210;
    r.page.heightMm = 139.7;
    r.rowNumbering = RowNumbering::PerPage;
    r.columns.append(rowNumberColumn(QStringLiteral("NO"), 8));
    // With colour, the WARNA column (26) is added, ITEM narrows from 64 to 44 and Selisih from 28
    // to 22. The columns total 180 mm either way.
    r.columns.append(wrapped(column(QStringLiteral("KETERANGAN"), QStringLiteral("ITEM"), colour ? 44 : 64)));
    if (colour)
        r.columns.append(wrapped(column(QStringLiteral("WARNA"), QStringLiteral("WARNA"), 26)));
    r.columns.append(column(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 16));
    r.columns.append(
        grouped(column(QStringLiteral("QTY1"), QStringLiteral("Qty"), 22, KilogramsUpTo2, Qt::AlignRight),
                QStringLiteral("AWAL")));
    r.columns.append(grouped(column(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("Lokasi"), 20),
                             QStringLiteral("AWAL")));
    r.columns.append(
        grouped(column(QStringLiteral("QTY2"), QStringLiteral("Qty"), 22, KilogramsUpTo2, Qt::AlignRight),
                QStringLiteral("AKHIR")));
    // The difference picture drops trailing zero decimals, and its third section prints a dash for
    // zero.
    r.columns.append(grouped(column(QStringLiteral("SELISIH"), QStringLiteral("Selisih"), colour ? 22 : 28,
                                    QStringLiteral("#,0.##;-#,0.##;-"), Qt::AlignRight),
                             QStringLiteral("AKHIR")));

    const double w = PortraitWidth;
    // A 40 mm page header repeats on every page. The transaction name takes the left 60% and the
    // model the right 40% at nearly the same height.
    Band head = band(QStringLiteral("kepala"), BandKind::PageHeader, 40, font(8));
    addCompanyLines(head, w);
    head.elements.append(parameter(QStringLiteral("nama_transaksi"), QStringLiteral("nama_transaksi"),
                                   QRectF(0, 17, w * 0.6, 6), QString(), Qt::AlignLeft,
                                   font(11, true, false, true)));
    addModel(head, w * 0.6, 18.5, w * 0.4);
    addNumber(head, w, 23.5);
    head.elements.append(
        text(QStringLiteral("labelTanggal"), QStringLiteral("Tanggal :"), QRectF(0, 24.5, 17, 4.5)));
    head.elements.append(parameter(QStringLiteral("tgl"), QStringLiteral("tgl"), QRectF(17, 24.5, 35, 4.5),
                                   QStringLiteral("dd mmm yyyy")));
    addLabelled(head, QStringLiteral("no_bukti"), QStringLiteral("No. Bukti"), 55, 24.5, 17, 40);
    head.elements.append(
        text(QStringLiteral("labelShiftGrup"), QStringLiteral("Shift/ Grup"), QRectF(0, 29.5, 18, 4.5)));
    head.elements.append(
        parameter(QStringLiteral("shift_grup"), QStringLiteral("shift_grup"), QRectF(18, 29.5, 20, 4.5)));
    addLabelled(head, QStringLiteral("divisi"), QStringLiteral("Divisi"), 55, 29.5, 17, 70);
    head.elements.append(text(QStringLiteral("kalimat"),
                              QStringLiteral("Telah diterima barang-barang berikut :"),
                              QRectF(0, 35, w, 4.5)));
    r.bands = {head, columnHeads(9), detail(), remark(w)};

    // Same footer construction as handOverDocument: signatures, then distribution and stamp in 5
    // mm added under them.
    Band footer = signatures(BandKind::PageFooter, w, 1);
    addDistributionAndStamp(footer, w, footer.height);
    footer.height += 5;
    r.bands.append(footer);
    return r;
}

Report partnerDocument() {
    // The halfSheet paper is replaced by the same custom 210 × 139.7 mm page as
    // correctionDocument. The column widths add up to 190, the full PortraitWidth.
    Report r = halfSheet(QStringLiteral("799. Mutasi Hasil Softcone - Mitra"));
    r.page.paper = QStringLiteral("Custom");
    r.page.widthMm = 210;
    r.page.heightMm = 139.7;
    r.rowNumbering = RowNumbering::PerPage;
    r.columns = {
        rowNumberColumn(QStringLiteral("NO"), 10),
        wrapped(column(QStringLiteral("KETERANGAN"), QStringLiteral("ITEM"), 110)),
        column(QStringLiteral("QTY4"), QStringLiteral("Qty (Kg)"), 35, KilogramsUpTo2, Qt::AlignRight),
        column(QStringLiteral("QTY5"), QStringLiteral("Qty (Pcs)"), 35,
               QStringLiteral("#,0.####;-#,0.####;-"), Qt::AlignRight),
    };

    const double w = PortraitWidth;
    Band head = band(QStringLiteral("kepala"), BandKind::PageHeader, 36, font(8));
    addCompanyLines(head, w);
    // The title and the code line are fixed text here, not parameters.
    head.elements.append(text(QStringLiteral("judul"), QStringLiteral("MUTASI HASIL SOFTCONE"),
                              QRectF(0, 17, w * 0.6, 6), Qt::AlignLeft, font(11, true, false, true)));
    head.elements.append(text(QStringLiteral("kode"), QStringLiteral("Kode : 799"), QRectF(0, 23, 40, 4),
                              Qt::AlignLeft, font(7)));
    // The number block starts at 17, level with the title on the left.
    addNumber(head, w, 17);
    head.elements.append(
        text(QStringLiteral("labelTanggal"), QStringLiteral("Tanggal :"), QRectF(110, 24, 17, 4.5)));
    head.elements.append(parameter(QStringLiteral("tgl"), QStringLiteral("tgl"), QRectF(127, 24, 63, 4.5),
                                   QStringLiteral("dd mmm yyyy")));
    head.elements.append(
        text(QStringLiteral("labelShiftGrup"), QStringLiteral("Shift/ Grup"), QRectF(0, 27.5, 18, 4.5)));
    head.elements.append(
        parameter(QStringLiteral("shift_grup"), QStringLiteral("shift_grup"), QRectF(18, 27.5, 20, 4.5)));
    addLabelled(head, QStringLiteral("divisi"), QStringLiteral("Divisi"), 55, 27.5, 17, 70);
    head.elements.append(text(QStringLiteral("kalimat"),
                              QStringLiteral("Telah diserahkan barang-barang berikut :"),
                              QRectF(0, 31.5, w, 4.5)));
    r.bands = {head, columnHeads(6), detail(), remark(w)};

    // Same footer construction as the other documents: signatures with a 1 mm gap, then
    // distribution and stamp in 5 mm added under them.
    Band footer = signatures(BandKind::PageFooter, w, 1);
    addDistributionAndStamp(footer, w, footer.height);
    footer.height += 5;
    r.bands.append(footer);
    return r;
}

Report correctionList() {
    // The column widths add up to 277, the full LandscapeWidth. The differences use "#,#", so they
    // print without decimals, and the third section prints 0 for zero.
    Report r = landscapeList(QStringLiteral("Koreksi - Daftar"));
    r.columns = {
        rowNumberColumn(QStringLiteral("NO"), 9),
        unrepeated(column(QStringLiteral("NO_NOTA"), QStringLiteral("NO. NOTA"), 27)),
        column(QStringLiteral("TANGGAL"), QStringLiteral("TANGGAL"), 19, QStringLiteral("dd/mm/yyyy")),
        column(QStringLiteral("KD_DIV"), QStringLiteral("DIVISI"), 11),
        wrapped(column(QStringLiteral("NAMA_DIVISI"), QString(), 26)),
        column(QStringLiteral("SHIFT_GRUP"), QStringLiteral("SHIFT/GRUP"), 21, QString(), Qt::AlignHCenter),
        column(QStringLiteral("KODE_BRG"), QStringLiteral("KODE"), 18),
        wrapped(column(QStringLiteral("NAMA_BRG"), QStringLiteral("NAMA BARANG"), 46)),
        column(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 16),
        column(QStringLiteral("LOKASI"), QStringLiteral("LOKASI"), 18),
        column(QStringLiteral("QTY1"), QStringLiteral("AWAL"), 22, KilogramsUpTo2, Qt::AlignRight),
        column(QStringLiteral("QTY2"), QStringLiteral("AKHIR"), 22, KilogramsUpTo2, Qt::AlignRight),
        column(QStringLiteral("SELISIH"), QStringLiteral("SELISIH"), 22, QStringLiteral("#,#;-#,#;0"),
               Qt::AlignRight),
    };
    // Same band layout as the other lists: title, heads, lines, signatures 6 mm down and a
    // page-number footer, with no totals.
    r.bands = {listTitle(LandscapeWidth), columnHeads(6), detail(),
               signatures(BandKind::Summary, LandscapeWidth, 6), pageNumberFooter(LandscapeWidth)};
    return r;
}

} // namespace StageReports
