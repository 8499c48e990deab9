/*
 * Builds the monthly and daily print layouts of the period reports as report::Report values, using
 * the report builder's column, band and element helpers. Each function sets up an A4 page and its
 * fixed leading columns. It then lets addPairs append a kilogram column and a piece column for
 * every Pair, sized to share whatever width is left. The bands follow in one order: page header,
 * title, column titles, detail rows, totals, signatures and page footer. pageHeader and pageFooter
 * are shared by both layouts.
 */
#include "periodinfolayouts.h"

#include "core/report/reportbuilder.h"

namespace PeriodInfoLayouts {

using namespace report;
using namespace report::build;

namespace {

// The pairs' columns with their titles: the caption and side over "Kg" and the piece title.
void addPairs(Report &r, const QVector<Pair> &pairs, const QString &kgFormat, const QString &pcsFormat,
              const QString &pieceTitle, double width) {
    // Each pair appends two columns in its order: kilograms at `width` and pieces at 0.8 of it, so
    // one pair takes 1.8 widths, the factor that monthly and daily divide their spare width by.
    // Both columns carry the same group text, which the header prints once over them. Both are
    // totalled with ValueSource::Sum, so the totals row shows the field sums.
    for (const Pair &pair : pairs) {
        // The side on the first line, the pair's caption under it.
        const QString group = pair.side.isEmpty() ? pair.caption : pair.side + QLatin1Char('\n') + pair.caption;
        Column kg = column(pair.kgField, QStringLiteral("Kg"), width, kgFormat, Qt::AlignRight);
        kg.name = pair.kgField;
        kg.group = group;
        kg.total = ValueSource::Sum;
        r.columns.append(kg);
        // The piece column's title comes from the caller, and its width is 0.8 of the kilogram
        // width; for example, width 16 gives 12.8.
        Column pcs = column(pair.pcsField, pieceTitle, width * 0.8, pcsFormat, Qt::AlignRight);
        pcs.name = pair.pcsField;
        pcs.group = group;
        pcs.total = ValueSource::Sum;
        r.columns.append(pcs);
    }
}

// Page header shared by both layouts: the perusahaan parameter in bold 10 pt on the left, and the
// doc_iso parameter on the right after "No. Doc : ".
Band pageHeader() {
    Band head = band(QStringLiteral("kepala"), BandKind::PageHeader, 10, font(8));
    head.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"), QRectF(0, 0, 150, 5),
                                   QString(), Qt::AlignLeft, font(10, true)));
    Element doc = parameter(QStringLiteral("doc_iso"), QStringLiteral("doc_iso"), QRectF(150, 0, 120, 5), QString(),
                            Qt::AlignRight);
    doc.prefix = QStringLiteral("No. Doc : ");
    doc.spanWidth = true;
    head.elements.append(doc);
    return head;
}

// Page footer shared by both layouts: the print stamp on the left and the page number after "Hal :
// " on the right. As with the document number in the header, the right-hand element starts at 150
// and has spanWidth set.
Band pageFooter() {
    Band foot = band(QStringLiteral("kaki"), BandKind::PageFooter, 6, font(7));
    foot.elements.append(system(QStringLiteral("cetak"), SystemValue::PrintStamp, QRectF(0, 1, 120, 4)));
    Element page = system(QStringLiteral("halaman"), SystemValue::PageNumber, QRectF(150, 1, 120, 4),
                          QStringLiteral("Hal : "), Qt::AlignRight);
    page.spanWidth = true;
    foot.elements.append(page);
    return foot;
}

} // namespace

Report monthly(const QString &name, const QString &title, const QVector<Pair> &pairs, const QString &kgFormat,
               const QString &pcsFormat, Signatures signatures, const QString &pieceTitle, bool numbered,
               const QVector<std::pair<QString, QString>> &details) {
    Report r;
    r.name = name;
    // A4 landscape with 8 on each side leaves 297 - 16 = 281 of width, the figure that the title,
    // the period line and the width calculation below all use.
    r.page.setPaper(QStringLiteral("A4"));
    r.page.landscape = true;
    r.page.marginsMm = QMarginsF(8, 8, 8, 8);
    if (numbered)
        r.columns.append(rowNumberColumn(QStringLiteral("NO"), 7));
    r.columns.append(column(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 18));
    Column item = column(QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), 50);
    item.wordWrap = true;
    item.totalText = QStringLiteral("TOTAL");
    r.columns.append(item);
    // Each detail is a text column of width 20 after NAMA ITEM, in the given order, and each one
    // shrinks the room left for the pairs.
    for (const auto &[field, caption] : details)
        r.columns.append(column(field, caption, 20));
    // Room left for the pairs is 281 minus KODE (18) and NAMA ITEM (50), minus NO when numbered,
    // minus 20 per detail. For example, a numbered layout with two details gives 281 - 68 - 7 - 40
    // = 166.
    const double room = 281 - 68 - (numbered ? 7 : 0) - 20 * details.size();
    // Each pair takes 1.8 widths, capped at 16; an empty pair list skips the division. For
    // example, 166 / (5 * 1.8) = 18.4 gives 16, while 166 / (8 * 1.8) gives 11.5.
    const double width = pairs.isEmpty() ? 15 : qMin(16.0, room / (pairs.size() * 1.8));
    addPairs(r, pairs, kgFormat, pcsFormat, pieceTitle, width);

    // The order of the bands is the print order: the shared header, then the title with the
    // periode parameter centred under it. After that come the column titles, one detail band per
    // row and the totals; these three draw the report's columns with borders.
    r.bands.append(pageHeader());
    Band head = band(QStringLiteral("judul"), BandKind::Title, 14, font(9));
    head.elements.append(text(QStringLiteral("judul"), title, QRectF(0, 0, 281, 6), Qt::AlignHCenter,
                              font(12, true)));
    head.elements.append(parameter(QStringLiteral("periode"), QStringLiteral("periode"), QRectF(0, 7, 281, 5),
                                   QString(), Qt::AlignHCenter));
    r.bands.append(head);
    Band titles = band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 10, font(7, true), ColumnRow::Titles);
    titles.columnBorders = true;
    r.bands.append(titles);
    Band detail = band(QStringLiteral("rinci"), BandKind::Detail, 4.5, font(7), ColumnRow::Cells);
    detail.columnBorders = true;
    r.bands.append(detail);
    Band total = band(QStringLiteral("total"), BandKind::Summary, 5, font(7, true), ColumnRow::Totals);
    total.columnBorders = true;
    r.bands.append(total);

    // The signature block is a second Summary band after the totals: the place name and the long
    // end date on the right, then two signature columns at x 20 and x 190.
    Band sign = band(QStringLiteral("tandaTangan"), BandKind::Summary, 32, font(8));
    Element place = parameter(QStringLiteral("tempat"), QStringLiteral("tgl_akhir_panjang"), QRectF(190, 2, 90, 4));
    place.prefix = PlaceName + QStringLiteral(", ");
    sign.elements.append(place);
    // Fixed prints set captions, the manager's name and the printing user. ReportCode takes every
    // name and title from the div2/ttd2/jab2 and div1/jab1 parameters, keeping only the user from
    // the login.
    if (signatures == Signatures::Fixed) {
        sign.elements.append(text(QStringLiteral("mengetahui"), QStringLiteral("Mengetahui,"), QRectF(20, 7, 70, 4),
                                  Qt::AlignHCenter));
        sign.elements.append(text(QStringLiteral("manajer"), ManagerName, QRectF(20, 24, 70, 4), Qt::AlignHCenter,
                                  font(8, true, false, true)));
        sign.elements.append(text(QStringLiteral("jabatan1"), QStringLiteral("Manager Produksi"),
                                  QRectF(20, 28, 70, 4), Qt::AlignHCenter));
        sign.elements.append(text(QStringLiteral("dibuat"), QStringLiteral("Dibuat Oleh,"), QRectF(190, 7, 70, 4),
                                  Qt::AlignHCenter));
        sign.elements.append(parameter(QStringLiteral("pembuat"), QStringLiteral("user"), QRectF(190, 24, 70, 4),
                                       QString(), Qt::AlignHCenter, font(8, true, false, true)));
        sign.elements.append(text(QStringLiteral("jabatan2"), QStringLiteral("Admin MIS Dyeing"),
                                  QRectF(190, 28, 70, 4), Qt::AlignHCenter));
    } else {
        sign.elements.append(parameter(QStringLiteral("div2"), QStringLiteral("div2"), QRectF(20, 7, 70, 4),
                                       QString(), Qt::AlignHCenter));
        sign.elements.append(parameter(QStringLiteral("ttd2"), QStringLiteral("ttd2"), QRectF(20, 24, 70, 4),
                                       QString(), Qt::AlignHCenter, font(8, true, false, true)));
        sign.elements.append(parameter(QStringLiteral("jab2"), QStringLiteral("jab2"), QRectF(20, 28, 70, 4),
                                       QString(), Qt::AlignHCenter));
        sign.elements.append(parameter(QStringLiteral("div1"), QStringLiteral("div1"), QRectF(190, 7, 70, 4),
                                       QString(), Qt::AlignHCenter));
        sign.elements.append(parameter(QStringLiteral("pembuat"), QStringLiteral("user"), QRectF(190, 24, 70, 4),
                                       QString(), Qt::AlignHCenter, font(8, true, false, true)));
        sign.elements.append(parameter(QStringLiteral("jab1"), QStringLiteral("jab1"), QRectF(190, 28, 70, 4),
                                       QString(), Qt::AlignHCenter));
    }
    r.bands.append(sign);
    r.bands.append(pageFooter());
    return r;
}

// Portrait counterpart of monthly. It is always numbered, has one BENANG column and piece columns
// titled "Spring", prints the long end date under the title, and puts blank signature lines over
// the two given titles.
Report daily(const QString &name, const QString &title, const QVector<Pair> &pairs, const QString &kgFormat,
             const QString &pcsFormat, const QString &leftTitle, const QString &rightTitle) {
    Report r;
    r.name = name;
    r.page.setPaper(QStringLiteral("A4"));
    r.page.marginsMm = QMarginsF(8, 8, 8, 8);
    r.columns.append(rowNumberColumn(QStringLiteral("NO"), 7));
    Column yarn = column(QStringLiteral("BENANG"), QStringLiteral("BENANG"), 56);
    yarn.wordWrap = true;
    yarn.totalText = QStringLiteral("TOTAL");
    r.columns.append(yarn);
    // With a printable width of 194 (210 less both margins of 8), the room after NO (7) and BENANG
    // (56) is 131. It is shared at 1.8 widths per pair and capped at 14. For example, 4 pairs give
    // 131 / 7.2 = 18.2, so 14; 6 pairs give 131 / 10.8 = 12.1.
    const double width = pairs.isEmpty() ? 14 : qMin(14.0, (194 - 63) / (pairs.size() * 1.8));
    addPairs(r, pairs, kgFormat, pcsFormat, QStringLiteral("Spring"), width);

    r.bands.append(pageHeader());
    Band head = band(QStringLiteral("judul"), BandKind::Title, 14, font(9));
    head.elements.append(text(QStringLiteral("judul"), title, QRectF(0, 0, 194, 6), Qt::AlignHCenter,
                              font(12, true)));
    head.elements.append(parameter(QStringLiteral("tanggal"), QStringLiteral("tgl_akhir_panjang"),
                                   QRectF(0, 7, 194, 5), QString(), Qt::AlignHCenter));
    r.bands.append(head);
    Band titles = band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 10, font(7, true), ColumnRow::Titles);
    titles.columnBorders = true;
    r.bands.append(titles);
    Band detail = band(QStringLiteral("rinci"), BandKind::Detail, 4.5, font(7), ColumnRow::Cells);
    detail.columnBorders = true;
    r.bands.append(detail);
    Band total = band(QStringLiteral("total"), BandKind::Summary, 5, font(7, true), ColumnRow::Totals);
    total.columnBorders = true;
    r.bands.append(total);
    // Signature block: "Mengetahui," and "Dibuat Oleh," at x 10 and x 114, a dotted line to sign
    // on at 20, and the caller's two titles just under it.
    Band sign = band(QStringLiteral("tandaTangan"), BandKind::Summary, 30, font(8));
    sign.elements.append(text(QStringLiteral("mengetahui"), QStringLiteral("Mengetahui,"), QRectF(10, 4, 70, 4),
                              Qt::AlignHCenter));
    sign.elements.append(text(QStringLiteral("dibuat"), QStringLiteral("Dibuat Oleh,"), QRectF(114, 4, 70, 4),
                              Qt::AlignHCenter));
    const QString line = QStringLiteral("[ ......................... ]");
    sign.elements.append(text(QStringLiteral("garis1"), line, QRectF(10, 20, 70, 4), Qt::AlignHCenter));
    sign.elements.append(text(QStringLiteral("garis2"), line, QRectF(114, 20, 70, 4), Qt::AlignHCenter));
    sign.elements.append(text(QStringLiteral("jabatan1"), leftTitle, QRectF(10, 24, 70, 4), Qt::AlignHCenter));
    sign.elements.append(text(QStringLiteral("jabatan2"), rightTitle, QRectF(114, 24, 70, 4), Qt::AlignHCenter));
    r.bands.append(sign);
    r.bands.append(pageFooter());
    return r;
}

} // namespace PeriodInfoLayouts
