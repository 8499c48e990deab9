/*
 * Builds the two print layouts for a warehouse issue and prints one of them. Both layouts share
 * the eight table columns from issueColumns. issueLayout describes its print as a PrintedShape and
 * lets WarehouseDocument::printedDocument build the report. deliveryNoteLayout assembles its own
 * report band by band: title, column heads, detail lines, totals, five signature columns and a
 * page footer. printIssue re-reads the open document, adds the parameters the layouts read by name
 * (ibukti, divN, jabN and ttdN for 1–4, and mitra), and hands the chosen layout to
 * DocumentPrinting::present together with the screen's layout key.
 */
#include "warehouseissueprinting.h"

#include "warehousedocument.h"

#include "core/connection.h"
#include "core/report/datasetrowsource.h"
#include "core/report/reportbuilder.h"
#include "documents/documentscreen.h"
#include "documents/documentprinting.h"

namespace WarehouseIssuePrinting {

using namespace report;
using namespace report::build;

namespace {

// Full-width title texts use it, each signature column is a fifth of it (190 / 5 = 38 mm), and the
// footer splits its elements by fractions of it.
constexpr double Width = 190; // 210 mm paper, 10 mm margins

// Builds the columns both layouts print, in this order: row number, item, colour, batch, KG, PCS,
// recipe number and direction. Their widths add up to 8+50+30+16+22+16+26+16 = 184 mm. Item and
// colour wrap rather than being cut off. Only KG and PCS carry a sum in the totals row. kgFormat
// sets how the KG cells print, so the issue shows four decimals and the delivery note two.
QVector<Column> issueColumns(const QString &kgFormat, const QString &kgTotalFormat) {
    Column item = column(QStringLiteral("KETERANGAN"), QStringLiteral("ITEM"), 50);
    item.wordWrap = true;
    Column colour = column(QStringLiteral("WARNA"), QStringLiteral("WARNA"), 30);
    colour.wordWrap = true;
    Column kg = column(QStringLiteral("QTY3"), QStringLiteral("KG"), 22, kgFormat, Qt::AlignRight);
    kg.total = ValueSource::Sum;
    Q_UNUSED(kgTotalFormat);
    // The sections are positive, negative and zero: up to six decimals, negatives in brackets, and
    // a single space for zero, so a line without pieces prints blank in this column.
    Column pcs = column(QStringLiteral("QTY8"), QStringLiteral("PCS"), 16, QStringLiteral("#,##0.######;(#,##0.######); "),
                        Qt::AlignRight);
    pcs.total = ValueSource::Sum;
    return {rowNumberColumn(QStringLiteral("NO"), 8),
            item,
            colour,
            column(QStringLiteral("NO_BATCH"), QStringLiteral("BATCH"), 16),
            kg,
            pcs,
            column(QStringLiteral("NO_BUKTI"), QStringLiteral("NO RESEP"), 26),
            column(QStringLiteral("STATUS"), QStringLiteral("ARAH"), 16)};
}

// One signature column: the caption above, room for the signature, the name (bold, underlined), the
// position (italic) under it. The name stands on the position's line: a long one (a partner's name of thirty
// letters takes three lines of the column) grows upward into the signature's room, never onto the position.
void signature(Band &b, int index, double x, double width, const QString &caption, const QString &name,
               const QString &position, bool fixedTexts) {
    // The index is appended to each element name (atas1, nama2, bawah3 and so on), which keeps the
    // names distinct across the five columns of one band.
    const QString n = QString::number(index);
    // A fixed column prints its caption and position as literal text and has no name element. The
    // other columns read caption, name and position from report parameters whose names are passed
    // in the same strings.
    if (fixedTexts) {
        b.elements.append(text(QStringLiteral("atas") + n, caption, QRectF(x, 0, width, 4.5), Qt::AlignHCenter));
        b.elements.append(text(QStringLiteral("bawah") + n, position, QRectF(x, 21, width, 4.5), Qt::AlignHCenter,
                               font(8, false, true)));
        return;
    }
    b.elements.append(parameter(QStringLiteral("atas") + n, caption, QRectF(x, 0, width, 4.5), QString(),
                                Qt::AlignHCenter));
    b.elements.append(parameter(QStringLiteral("nama") + n, name, QRectF(x, 9, width, 12), QString(),
                                Qt::AlignHCenter | Qt::AlignBottom, font(8, true, false, true)));
    b.elements.append(parameter(QStringLiteral("bawah") + n, position, QRectF(x, 21, width, 4.5), QString(),
                                Qt::AlignHCenter, font(8, false, true)));
}

} // namespace

// Only the report name, the opening sentence, the columns, the column under which the total
// caption sits, page numbering and one extra summary row are set here; printedDocument turns the
// shape into the report.
Report issueLayout() {
    WarehouseDocument::PrintedShape shape;
    shape.name = QStringLiteral("Pengeluaran Gudang Warna - Dokumen");
    shape.sentence = QStringLiteral("Telah diambil barang-barang berikut :");
    // "0.0000,0": four decimals with thousands separated.
    shape.columns = issueColumns(QStringLiteral("#,0.0000;(#,0.0000)"), QString());
    shape.totalUnder = QStringLiteral("NO_BATCH");
    shape.pageNumbers = true;
    // The "No. Reg" row reads the ibukti parameter, which printIssue inserts from the document
    // header.
    shape.summaryExtra = {text(QStringLiteral("labelNoReg"), QStringLiteral("No. Reg"), QRectF(0, 0.5, 18, 4.5)),
                          parameter(QStringLiteral("ibukti"), QStringLiteral("ibukti"), QRectF(18, 0.5, 40, 4.5))};
    return WarehouseDocument::printedDocument(shape);
}

Report deliveryNoteLayout() {
    Report r;
    r.name = QStringLiteral("Surat Jalan Benang Warna - Dokumen");
    r.page.setPaper(QStringLiteral("A5"));
    r.page.marginsMm = QMarginsF(10, 6.35, 10, 6.35);
    r.rowNumbering = RowNumbering::Continuous;
    r.columns = issueColumns(QStringLiteral("0.00;(0.00)"), QStringLiteral("0.00,0;(0.00,0)"));
    // The delivery note prints the word TOTAL in the batch column of the totals row, which is the
    // column just left of KG. The name is matched without regard to case.
    for (Column &c : r.columns)
        if (c.name.compare(QLatin1String("NO_BATCH"), Qt::CaseInsensitive) == 0)
            c.totalText = QStringLiteral("TOTAL");

    // The 44 mm title holds four blocks. The company block sits on the left at y 0–17.5 and the
    // centred heading and code at 18–28. The reference block sits on the right from x 125 at y
    // 0–18. The addressee is at y 29 and the remark at y 35.
    Band title = band(QStringLiteral("title"), BandKind::Title, 44, font(8));
    title.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"), QRectF(0, 0, 100, 5.5),
                                    QString(), Qt::AlignLeft, font(10, true)));
    title.elements.append(parameter(QStringLiteral("alamat1"), QStringLiteral("alamat1"), QRectF(0, 5.5, 100, 4),
                                    QString(), Qt::AlignLeft, font(7)));
    title.elements.append(parameter(QStringLiteral("telepon1"), QStringLiteral("telepon1"), QRectF(0, 9.5, 100, 4),
                                    QString(), Qt::AlignLeft, font(7)));
    title.elements.append(parameter(QStringLiteral("fax1"), QStringLiteral("fax1"), QRectF(0, 13.5, 100, 4),
                                    QString(), Qt::AlignLeft, font(7)));
    title.elements.append(text(QStringLiteral("judul"), QStringLiteral("SURAT JALAN BENANG WARNA"),
                               QRectF(0, 18, Width, 6), Qt::AlignHCenter, font(12, true, false, true)));
    title.elements.append(text(QStringLiteral("kode"), QStringLiteral("Kode : 688"), QRectF(0, 24, Width, 4),
                               Qt::AlignHCenter, font(7)));
    // Each row gives an 18 mm label at x 125 and a 47 mm value at x 143, which ends at 143 + 47 =
    // 190 = Width. The value is a parameter named like the row, and only the date passes a display
    // format.
    const struct {
        const char *name, *label, *format;
        double y;
    } right[] = {{"doc_iso", "No.Doc", "", 0}, {"no_nota", "No. Nota", "", 4.5}, {"tgl", "Tanggal", "dd mmm yyyy", 9},
                 {"no_bukti", "No. Reff", "", 13.5}};
    for (const auto &r2 : right) {
        title.elements.append(text(QStringLiteral("label_") + QLatin1String(r2.name), QLatin1String(r2.label),
                                   QRectF(125, r2.y, 18, 4.5)));
        Element value = parameter(QLatin1String(r2.name), QLatin1String(r2.name), QRectF(143, r2.y, 47, 4.5),
                                  QLatin1String(r2.format));
        // The colon is the value's prefix, so it prints inside the value's box rather than after
        // the label.
        value.prefix = QStringLiteral(": ");
        title.elements.append(value);
    }
    title.elements.append(text(QStringLiteral("labelNoPol"), QStringLiteral("No. Pol"), QRectF(125, 29, 18, 4.5)));
    // The vehicle number line takes nothing from the data: it prints only the colon.
    title.elements.append(text(QStringLiteral("noPol"), QStringLiteral(": "), QRectF(143, 29, 47, 4.5)));
    title.elements.append(text(QStringLiteral("labelKepada"), QStringLiteral("Kepada"), QRectF(0, 29, 20, 4.5)));
    // The element is named ttd4 but reads the mitra parameter. printIssue fills that parameter
    // from the header's ttd4 field.
    title.elements.append(parameter(QStringLiteral("ttd4"), QStringLiteral("mitra"), QRectF(20, 29, 100, 4.5),
                                    QString(), Qt::AlignLeft, font(9, true)));
    title.elements.append(text(QStringLiteral("labelKeterangan"), QStringLiteral("Keterangan"), QRectF(0, 35, 20, 4.5)));
    Element remark = parameter(QStringLiteral("keterangan"), QStringLiteral("keterangan"), QRectF(20, 35, 100, 4.5));
    remark.prefix = QStringLiteral(": ");
    remark.wordWrap = true;
    title.elements.append(remark);

    Band heads = band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 6, font(7, true), ColumnRow::Titles);
    heads.columnBorders = true;
    Band lines = band(QStringLiteral("detail"), BandKind::Detail, 4.5, font(7), ColumnRow::Cells);
    Band sums = band(QStringLiteral("jumlah"), BandKind::Summary, 6, font(7, true), ColumnRow::Totals);
    // The two rules span the table width, one at the top of the 6 mm totals band and one 5.5 mm
    // lower, and frame the totals row.
    sums.elements.append(rule(QStringLiteral("garisJumlah"), 0, 0, r.tableWidth()));
    sums.elements.append(rule(QStringLiteral("garisJumlah2"), 5.5, 0, r.tableWidth()));

    // Five signatures: the security check, then the transaction type's departments 3, 2, 4 and 1 with the
    // document's signatories (the fourth is the partner).
    Band signatures = band(QStringLiteral("tandaTangan"), BandKind::Summary, 28, font(8));
    // The five equal columns are 38 mm wide. The security check sits at x 0 and the departments at
    // 38, 76, 114 and 152.
    const double w = Width / 5;
    signature(signatures, 1, 0, w, QStringLiteral("Diperiksa"), QString(), QStringLiteral("Security"), true);
    // Column i + 2 reads divN, ttdN and jabN, with N taken from this order. For example, i = 2
    // gives N = 4 at x 114, which shows department 4 and the ttd4 signatory. The element names
    // still follow the column index 2–5.
    const int order[] = {3, 2, 4, 1};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(order[i]);
        signature(signatures, i + 2, w * (i + 1), w, QStringLiteral("div") + n, QStringLiteral("ttd") + n,
                  QStringLiteral("jab") + n, false);
    }
    // The distribution note takes the left half of the footer (0–95 mm). The page number, with the
    // prefix "Hal ", starts at 95 mm. The print stamp is right-aligned from 117.8 mm to 190 mm.
    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 5, font(7));
    footer.elements.append(parameter(QStringLiteral("distribusi"), QStringLiteral("distribusi"),
                                     QRectF(0, 1, Width * 0.5, 4), QString(), Qt::AlignLeft, font(7)));
    footer.elements.append(system(QStringLiteral("halaman"), SystemValue::PageNumber, QRectF(Width * 0.5, 1, 20, 4),
                                  QStringLiteral("Hal "), Qt::AlignLeft, font(7)));
    footer.elements.append(system(QStringLiteral("cetak"), SystemValue::PrintStamp,
                                  QRectF(Width * 0.62, 1, Width * 0.38, 4), QString(), Qt::AlignRight, font(7)));
    r.bands = {title, heads, lines, sums, signatures, footer};
    return r;
}

// Reads the document again through WarehouseDocument::printedLinesSql rather than using the rows
// on screen. It turns the result into report data and adds the parameters the layouts name.
void printIssue(DocumentScreen &screen, bool deliveryNote, bool a4, bool preview) {
    const DocumentPrinting::PrintedDocument document =
        DocumentPrinting::readDocument(screen, WarehouseDocument::printedLinesSql());
    ReportData data = DocumentPrinting::documentData(screen, document);
    // ibukti is copied from the header so that the issue's "No. Reg" element has a value.
    data.parameters.insert(QStringLiteral("ibukti"), document.header.value(QStringLiteral("ibukti")));
    const QVariantMap transaksi = DocumentPrinting::transactionType(screen);
    // For each department N from 1 to 4, the caption (divN) and the position (jabN) come from the
    // transaction type, and the signatory (ttdN) comes from the document header. The delivery
    // note's signature columns read exactly these names.
    for (int i = 1; i <= 4; ++i) {
        const QString n = QString::number(i);
        data.parameters.insert(QStringLiteral("div") + n, transaksi.value(QStringLiteral("div") + n));
        data.parameters.insert(QStringLiteral("jab") + n, transaksi.value(QStringLiteral("jab") + n));
        data.parameters.insert(QStringLiteral("ttd") + n, document.header.value(QStringLiteral("ttd") + n));
    }
    // On partner documents the header's ttd4 holds the partner, so it is exposed again as mitra
    // for the delivery note's "Kepada" line.
    data.parameters.insert(QStringLiteral("mitra"), document.header.value(QStringLiteral("ttd4")));
    DocumentPrinting::present(screen, DocumentPrinting::layoutKey(screen, QStringLiteral("document")),
                                deliveryNote ? deliveryNoteLayout() : issueLayout(), data, preview, a4);
}

} // namespace WarehouseIssuePrinting
