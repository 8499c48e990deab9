/*
 * Builds the two printed layouts of the dyeing results, a browse list on A4 and a single document
 * on A5, and fills the print data those layouts read. Each layout is a list of columns plus bands
 * of placed elements, and the elements name their parameters by key. browseData and documentData
 * insert values under exactly those keys, read case-blind from the company, transaction type and
 * document header rows, so a key renamed in one place must be renamed in the other. Both data
 * builders keep only a pointer to the caller's row source, so that source must live until the
 * report is rendered.
 */
#include "hasilcelupreports.h"

#include "core/report/reportbuilder.h"

namespace HasilCelupReports {

using namespace report;
using namespace report::build;

namespace {

// Kilogram format with a positive, a negative and a zero section; the zero section is a dash, so a
// zero prints as '-' rather than 0.00.
const QString Kilograms = QStringLiteral("#,0.00;-#,0.00;-");
// Whole pieces, in the same three-section form with a dash for zero.
const QString Pieces = QStringLiteral("#,0;-#,0;-");

// The value of `name` in a row given as a map, whatever the case of its keys.
QVariant valueOf(const QVariantMap &row, const QString &name) {
    // A linear scan is needed because a QVariantMap is keyed case-sensitively. Where two keys
    // differ only in case, the first in the map's key order wins, so 'NO_NOTA' is found before
    // 'no_nota'.
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    // A missing name gives an invalid QVariant, so the parameter is still inserted, only without a
    // value.
    return {};
}

// Copies the three company lines that the title bands print, under the lower-case keys their
// parameter elements use.
void addCompany(ReportData &data, const QVariantMap &company) {
    for (const char *name : {"perusahaan", "alamat1", "telepon1"})
        data.parameters.insert(QLatin1String(name), valueOf(company, QLatin1String(name)));
}

} // namespace

Report browseLayout() {
    Report r;
    r.name = QStringLiteral("792. Hasil Celup - Daftar");
    r.page.setPaper(QStringLiteral("A4"));
    // Row numbers start again on each page here, unlike the document layout's continuous
    // numbering.
    r.rowNumbering = RowNumbering::PerPage;

    // The column widths add up to 7+22+17+9+13+14+16+40+24+16+12 = 190, the same span the title
    // rule, caption and signatures use.
    r.columns.append(rowNumberColumn(QStringLiteral("NO"), 7));
    Column nota = column(QStringLiteral("NO_NOTA"), QStringLiteral("NO. NOTA"), 22);
    // The browse has one row per document line, so consecutive lines of one document repeat the
    // number; this flag asks the renderer not to print those repeats.
    nota.suppressRepeats = true;
    r.columns.append(nota);
    r.columns.append(
        column(QStringLiteral("TGL"), QStringLiteral("TANGGAL"), 17, QStringLiteral("dd mmm yyyy")));
    r.columns.append(column(QStringLiteral("GRUP"), QStringLiteral("GRUP"), 9, QString(), Qt::AlignHCenter));
    r.columns.append(column(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("MESIN"), 13));
    r.columns.append(column(QStringLiteral("JML"), QStringLiteral("SPINDLE"), 14, Pieces, Qt::AlignRight));
    r.columns.append(column(QStringLiteral("NO_LOT"), QStringLiteral("NO LOT"), 16));
    Column name = column(QStringLiteral("KETERANGAN"), QStringLiteral("NAMA BARANG"), 40);
    name.wordWrap = true;
    r.columns.append(name);
    Column colour = column(QStringLiteral("WARNA"), QStringLiteral("WARNA"), 24);
    colour.wordWrap = true;
    // The sum label sits in the column just left of the KG and PCS sums.
    colour.totalText = QStringLiteral("JUMLAH");
    r.columns.append(colour);
    Column kg = column(QStringLiteral("QTY1"), QStringLiteral("KG"), 16, Kilograms, Qt::AlignRight);
    // Only kilograms and pieces are summed; the spindle count JML is not.
    kg.total = ValueSource::Sum;
    r.columns.append(kg);
    Column pcs = column(QStringLiteral("QTY2"), QStringLiteral("PCS"), 12, Pieces, Qt::AlignRight);
    pcs.total = ValueSource::Sum;
    r.columns.append(pcs);

    // Title rows stack downward: company at 0, address at 5, telephone at 9, the '=' rule at 13,
    // caption at 17.5, then period and print stamp side by side at 24, all inside the band height
    // of 30.
    Band title = band(QStringLiteral("title"), BandKind::Title, 30, font(8));
    title.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"),
                                    QRectF(0, 0, 120, 5), QString(), Qt::AlignLeft, font(10, true)));
    title.elements.append(
        parameter(QStringLiteral("alamat1"), QStringLiteral("alamat1"), QRectF(0, 5, 120, 4)));
    title.elements.append(
        parameter(QStringLiteral("telepon1"), QStringLiteral("telepon1"), QRectF(0, 9, 120, 4)));
    title.elements.append(
        text(QStringLiteral("garis"), QString(100, QLatin1Char('=')), QRectF(0, 13, 190, 4)));
    title.elements.append(system(QStringLiteral("judul"), SystemValue::ReportName, QRectF(0, 17.5, 190, 6),
                                 QString(), Qt::AlignHCenter, font(11, true)));
    title.elements.append(system(QStringLiteral("periode"), SystemValue::Period, QRectF(0, 24, 110, 4)));
    // The period takes 0 to 110 and the stamp 110 to 190, right-aligned, so the two never overlap.
    title.elements.append(system(QStringLiteral("cetak"), SystemValue::PrintStamp, QRectF(110, 24, 80, 4),
                                 QString(), Qt::AlignRight));
    r.bands.append(title);

    Band heads =
        band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 6, font(7, true), ColumnRow::Titles);
    heads.columnBorders = true;
    r.bands.append(heads);

    r.bands.append(band(QStringLiteral("detail"), BandKind::Detail, 4.5, font(7), ColumnRow::Cells));

    Band totals = band(QStringLiteral("jumlah"), BandKind::Summary, 6, font(7, true), ColumnRow::Totals);
    // The line above the sums runs the full table width, 190 here.
    totals.elements.append(rule(QStringLiteral("garisJumlah"), 0, 0, r.tableWidth()));
    r.bands.append(totals);

    Band signatures = signatureBand(QStringLiteral("tandaTangan"), BandKind::Summary, 3, 190, font(8));
    // A little room between the sums and the signatures.
    for (Element &e : signatures.elements)
        e.geometry.translate(0, 4);
    // The elements moved down by 4, so the band grows by 4 as well; without this the lowest
    // signature line would reach past the band's bottom.
    signatures.height += 4;
    r.bands.append(signatures);

    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 6, font(7));
    // The page number spans 140 to 190, right-aligned, ending at the table's right edge.
    footer.elements.append(system(QStringLiteral("halaman"), SystemValue::PageNumber, QRectF(140, 1.5, 50, 4),
                                  QStringLiteral("Hal : "), Qt::AlignRight));
    r.bands.append(footer);
    return r;
}

Report documentLayout() {
    Report r;
    r.name = QStringLiteral("792. Hasil Celup - Dokumen");
    r.page.setPaper(QStringLiteral("A5"));
    // Only the document layout sets margins; the browse layout keeps the page's own.
    r.page.marginsMm = QMarginsF(10, 8, 10, 8);
    // Numbering runs on across pages, since a document's lines form one list.
    r.rowNumbering = RowNumbering::Continuous;

    // These widths also sum to 190: 8+16+10+12+18+44+26+18+16+22.
    r.columns.append(rowNumberColumn(QStringLiteral("NO"), 8));
    r.columns.append(column(QStringLiteral("NO_MESIN"), QStringLiteral("MESIN"), 16));
    // Machine count and capacity show up to two decimals, with no dash section for zero.
    r.columns.append(
        column(QStringLiteral("QTY3"), QStringLiteral("JML"), 10, QStringLiteral("#,0.##"), Qt::AlignRight));
    r.columns.append(
        column(QStringLiteral("QTY4"), QStringLiteral("KPS"), 12, QStringLiteral("#,0.##"), Qt::AlignRight));
    r.columns.append(column(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 18));
    Column yarn = column(QStringLiteral("KETERANGAN"), QStringLiteral("BENANG"), 44);
    yarn.wordWrap = true;
    r.columns.append(yarn);
    Column colour = column(QStringLiteral("WARNA"), QStringLiteral("WARNA"), 26);
    colour.wordWrap = true;
    r.columns.append(colour);
    r.columns.append(column(QStringLiteral("NO_BATCH"), QStringLiteral("BATCH"), 18));
    // Pieces come before kilograms here, the reverse of the browse list.
    Column pcs = column(QStringLiteral("QTY2"), QStringLiteral("PCS"), 16, Pieces, Qt::AlignRight);
    pcs.total = ValueSource::Sum;
    r.columns.append(pcs);
    // This format has no zero section, unlike Kilograms, so a zero sum prints as a number rather
    // than a dash.
    Column kg =
        column(QStringLiteral("QTY1"), QStringLiteral("KG"), 22, QStringLiteral("#,0.00"), Qt::AlignRight);
    kg.total = ValueSource::Sum;
    r.columns.append(kg);

    Band title = band(QStringLiteral("title"), BandKind::Title, 35, font(8));
    title.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"),
                                    QRectF(0, 0, 100, 6), QString(), Qt::AlignLeft, font(10, true)));
    title.elements.append(text(QStringLiteral("labelNoNota"), QStringLiteral("No. Nota"),
                               QRectF(110, 0.5, 22, 6), Qt::AlignLeft, font(10)));
    // The note number is right-aligned from 132 to 190, after its label at 110 to 132.
    title.elements.append(parameter(QStringLiteral("no_nota"), QStringLiteral("no_nota"),
                                    QRectF(132, 0, 58, 6), QString(), Qt::AlignRight, font(12, true)));
    // The transaction type's name, which documentData also sets as the report name.
    title.elements.append(parameter(QStringLiteral("nama_transaksi"), QStringLiteral("nama_transaksi"),
                                    QRectF(0, 7, 190, 6), QString(), Qt::AlignHCenter,
                                    font(12, true, false, true)));
    Element model = parameter(QStringLiteral("prefix"), QStringLiteral("prefix"), QRectF(50, 13, 90, 4),
                              QString(), Qt::AlignHCenter, font(7));
    // The element reads the parameter keyed 'prefix' and prints it after the fixed text 'Model :
    // '; the parameter key and the element's prefix are separate things that share a word.
    model.prefix = QStringLiteral("Model : ");
    title.elements.append(model);
    title.elements.append(text(QStringLiteral("labelNoDoc"), QStringLiteral("No. Doc :"),
                               QRectF(140, 13, 16, 4), Qt::AlignLeft, font(7)));
    title.elements.append(parameter(QStringLiteral("doc_iso"), QStringLiteral("doc_iso"),
                                    QRectF(156, 13, 34, 4), QString(), Qt::AlignLeft, font(7)));
    // Labels, colons and values form two rows, at 18.5 and 23: the left half holds WO number and
    // division, the right half from 120 holds date and shift/group.
    title.elements.append(
        text(QStringLiteral("labelNoWo"), QStringLiteral("No. WO"), QRectF(0, 18.5, 20, 5)));
    title.elements.append(text(QStringLiteral("titikNoWo"), QStringLiteral(":"), QRectF(20, 18.5, 3, 5)));
    title.elements.append(
        parameter(QStringLiteral("no_bukti"), QStringLiteral("no_bukti"), QRectF(23, 18.5, 80, 5)));
    title.elements.append(
        text(QStringLiteral("labelTanggal"), QStringLiteral("Tanggal :"), QRectF(120, 18.5, 22, 5)));
    title.elements.append(parameter(QStringLiteral("tgl"), QStringLiteral("tgl"), QRectF(142, 18.5, 48, 5),
                                    QStringLiteral("dd mmm yyyy")));
    title.elements.append(
        text(QStringLiteral("labelDivisi"), QStringLiteral("Divisi"), QRectF(0, 23, 20, 5)));
    title.elements.append(text(QStringLiteral("titikDivisi"), QStringLiteral(":"), QRectF(20, 23, 3, 5)));
    title.elements.append(
        parameter(QStringLiteral("divisi"), QStringLiteral("divisi"), QRectF(23, 23, 95, 5)));
    title.elements.append(
        text(QStringLiteral("labelShiftGrup"), QStringLiteral("Shift/ Grup :"), QRectF(120, 23, 22, 5)));
    title.elements.append(
        parameter(QStringLiteral("shift_grup"), QStringLiteral("shift_grup"), QRectF(142, 23, 48, 5)));
    // The fixed sentence at 29 fills the band to its height of 35.
    title.elements.append(text(QStringLiteral("kalimat"),
                               QStringLiteral("Telah diproduksi barang-barang berikut :"),
                               QRectF(0, 29, 190, 5)));
    r.bands.append(title);

    Band heads =
        band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 6, font(7, true), ColumnRow::Titles);
    heads.columnBorders = true;
    r.bands.append(heads);

    r.bands.append(band(QStringLiteral("detail"), BandKind::Detail, 4.5, font(7), ColumnRow::Cells));

    Band totals = band(QStringLiteral("jumlah"), BandKind::Summary, 5.5, font(7, true), ColumnRow::Totals);
    totals.elements.append(rule(QStringLiteral("garisJumlah"), 0, 0, r.tableWidth()));
    r.bands.append(totals);

    Band notes = band(QStringLiteral("catatan"), BandKind::Summary, 6, font(8));
    notes.elements.append(
        text(QStringLiteral("labelCatatan"), QStringLiteral("Catatan :"), QRectF(0, 1, 18, 4.5)));
    // The remark wraps within 18 to 190.
    Element remark =
        parameter(QStringLiteral("keterangan"), QStringLiteral("keterangan"), QRectF(18, 1, 172, 4.5));
    remark.wordWrap = true;
    notes.elements.append(remark);
    r.bands.append(notes);

    // Unlike the browse list's signature band, this one is not shifted down; it follows the remark
    // directly.
    r.bands.append(signatureBand(QStringLiteral("tandaTangan"), BandKind::Summary, 3, 190, font(8)));

    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 5, font(7));
    // Distribution on the left from 0 to 125, print stamp right-aligned from 125 to 190.
    footer.elements.append(
        parameter(QStringLiteral("distribusi"), QStringLiteral("distribusi"), QRectF(0, 1, 125, 4)));
    footer.elements.append(system(QStringLiteral("cetak"), SystemValue::PrintStamp, QRectF(125, 1, 65, 4),
                                  QString(), Qt::AlignRight));
    r.bands.append(footer);
    return r;
}

ReportData browseData(const RowSource &rows, const QString &caption, const QString &start, const QString &end,
                      const QVariantMap &company, const QVariantMap &transaksi, const QString &printStamp) {
    ReportData data;
    // Only the address of rows is stored; the caller's source must outlive the returned data.
    data.rows = &rows;
    data.reportName = caption;
    // With start 'A' and end 'B' the period reads 'A s/d B'; the strings are used exactly as the
    // date fields show them.
    data.period = start + QStringLiteral(" s/d ") + end;
    data.printStamp = printStamp;
    addCompany(data, company);
    // Nine parameters, div1, ttd1, jab1 through div3, ttd3, jab3, all taken from the transaction
    // type, because one list spans many documents.
    for (int i = 1; i <= 3; ++i) {
        for (const char *prefix : {"div", "ttd", "jab"}) {
            const QString name = QLatin1String(prefix) + QString::number(i);
            data.parameters.insert(name, valueOf(transaksi, name));
        }
    }
    return data;
}

ReportData documentData(const RowSource &lines, const QVariantMap &header, const QVariantMap &transaksi,
                        const QString &divisionName, const QVariantMap &company, const QString &printStamp) {
    ReportData data;
    data.rows = &lines;
    // The report name comes from the transaction type here, not from the window caption as in the
    // list.
    data.reportName = valueOf(transaksi, QStringLiteral("nama_transaksi")).toString();
    data.printStamp = printStamp;
    addCompany(data, company);
    for (const char *name : {"no_nota", "no_bukti", "tgl", "keterangan"})
        data.parameters.insert(QLatin1String(name), valueOf(header, QLatin1String(name)));
    for (const char *name : {"nama_transaksi", "doc_iso", "prefix", "distribusi"})
        data.parameters.insert(QLatin1String(name), valueOf(transaksi, QLatin1String(name)));
    data.parameters.insert(QStringLiteral("divisi"), divisionName);
    // Shift and group are joined with '/', so shift 2 and group B print '2/B'; when both are
    // missing the value is a bare '/'.
    data.parameters.insert(QStringLiteral("shift_grup"),
                           valueOf(header, QStringLiteral("shift")).toString() + QLatin1Char('/') +
                               valueOf(header, QStringLiteral("grup")).toString());
    // The document's own signatories under the transaction type's department and position captions.
    for (int i = 1; i <= 3; ++i) {
        const QString n = QString::number(i);
        data.parameters.insert(QStringLiteral("div") + n, valueOf(transaksi, QStringLiteral("div") + n));
        data.parameters.insert(QStringLiteral("ttd") + n, valueOf(header, QStringLiteral("ttd") + n));
        data.parameters.insert(QStringLiteral("jab") + n, valueOf(transaksi, QStringLiteral("jab") + n));
    }
    return data;
}

} // namespace HasilCelupReports
