/*
 * Declares the department's printed layouts with the report builder, and computes the softcone
 * bale figures and the two caption lines under each title. Each layout is a Report of columns plus
 * bands appended in print order. The order is a title band, column heads and detail rows from
 * tableBands, the totals band it returns, a signature block and a footer with the print stamp.
 * Quantity columns are right-aligned and summed. The two landscape layouts share landscapePairs,
 * which turns each group into a Kg/Pcs column pair, and every table is centred in the printable
 * width.
 */
#include "lapreports.h"

#include "core/formats.h"
#include "core/report/reportbuilder.h"

namespace LapReports {

using namespace report;
using namespace report::build;

namespace {

// The printed pictures: kilograms with two decimals and separators, pieces as whole numbers; negative
// values in parentheses, zero as "-".
const QString PrintedKilograms = QStringLiteral("0.0,0;(0.0,0);-");
const QString PrintedPieces = QStringLiteral("#,#;(#,#);-");

// A right-aligned column under `group` whose totals row shows the sum of `field`; `picture` is the
// number picture given to the builder.
Column quantity(const QString &field, const QString &title, const QString &group, double width,
                const QString &picture) {
    Column c = column(field, title, width, picture, Qt::AlignRight);
    c.group = group;
    c.total = ValueSource::Sum;
    return c;
}

// Item names wrap inside the column instead of widening it; `totalText`, when given, is the text
// handed to the totals row ("TOTAL", "Jumlah").
Column itemName(double width, const QString &group = {}, const QString &totalText = {}) {
    Column c = column(QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), width);
    c.group = group;
    c.wordWrap = true;
    c.totalText = totalText;
    return c;
}

// Title lines shared by the layouts: an optional company line, the report's title, the month and the period.
Band titleBand(const QString &title, double width, bool company, const FontSpec &titleFont) {
    // The band is 26 high with the company line and 20 without; the company line fills the top 5
    // and moves everything else down by 7.
    Band b = band(QStringLiteral("title"), BandKind::Title, company ? 26 : 20, font(9));
    double y = 0;
    if (company) {
        b.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"),
                                    QRectF(0, 0, width, 5), QString(), Qt::AlignLeft, font(10, true)));
        y = 7;
    }
    // The title, month and period lines sit at y, y + 7.5 and y + 12: with the company line that
    // is 7, 14.5 and 19, so the period ends at 23.5 inside the 26 band.
    b.elements.append(text(QStringLiteral("judul"), title, QRectF(0, y, width, 7), Qt::AlignHCenter, titleFont));
    b.elements.append(parameter(QStringLiteral("bulan"), QStringLiteral("bulan"), QRectF(0, y + 7.5, width, 4.5),
                                QString(), Qt::AlignHCenter, font(9, true)));
    b.elements.append(parameter(QStringLiteral("per"), QStringLiteral("per"), QRectF(0, y + 12, width, 4.5),
                                QString(), Qt::AlignHCenter));
    return b;
}

// Adds the column heads and the rows to `r`; returns the band of the column totals.
Band tableBands(Report &r) {
    Band heads = band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 10, font(8, true), ColumnRow::Titles);
    heads.columnBorders = true;
    Band rows = band(QStringLiteral("detail"), BandKind::Detail, 4.5, font(8), ColumnRow::Cells);
    rows.columnBorders = true;
    r.bands.append(heads);
    r.bands.append(rows);
    // The totals band is returned rather than appended, so the caller decides its place; both
    // callers put it right after the detail rows, before the signatures.
    Band sums = band(QStringLiteral("jumlah"), BandKind::Summary, 5, font(8, true), ColumnRow::Totals);
    sums.columnBorders = true;
    return sums;
}

// "Mengetahui" over the supervisor and "Sub Dept Head Dyeing", and the second caption over the printing
// user and "Adm Dyeing", each in one half of `width`.
Band signatureBlock(double width, const QString &firstCaption, const QString &secondCaption) {
    Band sign = band(QStringLiteral("tandaTangan"), BandKind::Summary, 32, font(8));
    const FontSpec nameFont = font(8, true, false, true);
    // Each caption, name and title is centred in its half: with a width of 190, the supervisor
    // block spans 0 to 95 and the maker's 95 to 190.
    const double half = width / 2;
    sign.elements.append(text(QStringLiteral("labelMengetahui"), firstCaption, QRectF(0, 6, half, 4),
                              Qt::AlignHCenter));
    sign.elements.append(parameter(QStringLiteral("pengawas"), QStringLiteral("pengawas"), QRectF(0, 22, half, 4),
                                   QString(), Qt::AlignHCenter, nameFont));
    sign.elements.append(text(QStringLiteral("jabatanPengawas"), QStringLiteral("Sub Dept Head Dyeing"),
                              QRectF(0, 26.5, half, 4), Qt::AlignHCenter, font(8, false, true)));
    sign.elements.append(text(QStringLiteral("labelDibuat"), secondCaption, QRectF(half, 6, half, 4),
                              Qt::AlignHCenter));
    sign.elements.append(parameter(QStringLiteral("pembuat"), QStringLiteral("pembuat"), QRectF(half, 22, half, 4),
                                   QString(), Qt::AlignHCenter, nameFont));
    sign.elements.append(text(QStringLiteral("jabatanPembuat"), QStringLiteral("Adm Dyeing"),
                              QRectF(half, 26.5, half, 4), Qt::AlignHCenter, font(8, false, true)));
    return sign;
}

Band stampFooter(double width) {
    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 6, font(7));
    // The stamp box is 90 wide and ends at the right edge of the printable width.
    footer.elements.append(system(QStringLiteral("cetak"), SystemValue::PrintStamp, QRectF(width - 90, 1.5, 90, 4),
                                  QString(), Qt::AlignRight));
    return footer;
}

// The landscape list of the production and issue reports: NO, NAMA ITEM and four Kg/Pcs pairs.
Report landscapePairs(const QString &name, const QString &title,
                      const QVector<std::pair<QString, QStringList>> &pairs) {
    Report r;
    r.name = name;
    r.page.setPaper(QStringLiteral("A4"));
    r.page.landscape = true;
    // The width is read after the paper and orientation are set, so it is the landscape printable
    // width.
    const double width = r.page.printableRectMm().width();
    r.columns.append(rowNumberColumn(QStringLiteral("NO"), 10));
    r.columns.append(itemName(65, QString(), QStringLiteral("TOTAL")));
    for (const auto &[group, fields] : pairs) {
        // A group's second line ("HASIL DEPT DYEING" / "Serah Terima Ke Gudang Warna") reads across the
        // heads of its two columns.
        const QStringList lines = group.split(QLatin1Char('\n'));
        // A group without a newline has an empty second line, so `split` is -1 and the heads are
        // plain "Kg" and "Pcs". "Serah Terima Ke Gudang Warna" has " Ke " at 12, giving "Serah
        // Terima\nKg" and "Ke Gudang Warna\nPcs".
        const QString second = lines.value(1);
        const int split = second.indexOf(QLatin1String(" Ke "));
        const QString kgHead = split < 0 ? QString() : second.left(split) + QLatin1Char('\n');
        const QString pcsHead = split < 0 ? QString() : second.mid(split + 1) + QLatin1Char('\n');
        // The group's first line is the column group; `fields.value` yields an empty field name
        // when the pair lists fewer than two fields.
        r.columns.append(quantity(fields.value(0), kgHead + QStringLiteral("Kg"), lines.value(0), 27, PrintedKilograms));
        r.columns.append(
            quantity(fields.value(1), pcsHead + QStringLiteral("Pcs"), lines.value(0), split < 0 ? 20 : 32, PrintedPieces));
    }
    // qMax keeps a table wider than the printable width at the left margin instead of moving it to
    // a negative offset.
    r.tableLeft = qMax(0.0, (width - r.tableWidth()) / 2);
    r.bands.append(titleBand(title, width, true, font(12, true)));
    Band sums = tableBands(r);
    r.bands.append(sums);
    r.bands.append(signatureBlock(width, QStringLiteral("Mengetahui,"), QStringLiteral("Dibuat Oleh,")));
    r.bands.append(stampFooter(width));
    return r;
}

} // namespace

// Worked example: 362.88 kg at count 30 gives 2 bales and 30 × 181.44 × 768 / 453.6 = 9216 metres
// per bale, so 18432 metres. Zero kilograms gives 0 bales and 0 metres whatever the count; the
// count is never divided by.
SoftconeBales softconeBales(double softconeKilograms, double yarnCount) {
    SoftconeBales b;
    b.bales = softconeKilograms / BaleKilograms;
    b.metresPerBale = yarnCount * BaleKilograms * BaleMetreFactor / BaleMetreDivisor;
    b.productionMetres = b.metresPerBale * b.bales;
    return b;
}

QString monthLine(const QDate &end) {
    // The two spaces after "Bulan" are part of the printed line.
    return QStringLiteral("Bulan  ") + formatDate(end, QStringLiteral("mmmm yyyy"));
}

QString periodLine(const QDate &start, const QDate &end) {
    const QString picture = QStringLiteral("dd mmm yyyy");
    return QStringLiteral("(Per : ") + formatDate(start, picture) + QStringLiteral(" s/d ") +
           formatDate(end, picture) + QStringLiteral(")");
}

// Portrait A4 with two column groups side by side, so each printed row pairs the softcone figures
// with the dyeing figures of the same row.
Report productionReport() {
    Report r;
    r.name = QStringLiteral("Laporan Produksi Dept Dyeing - Produksi");
    r.page.setPaper(QStringLiteral("A4"));
    const double width = r.page.printableRectMm().width();
    const QString softcone = QStringLiteral("I. SOFTCONE");
    const QString dyeing = QStringLiteral("II. CELUP");
    // Only the softcone name column carries "Jumlah", so the totals row shows that label once, at
    // the left of the table.
    r.columns.append(itemName(50, softcone, QStringLiteral("Jumlah")));
    r.columns.append(quantity(QStringLiteral("QTY2"), QStringLiteral("Pcs"), softcone, 20, PrintedPieces));
    r.columns.append(quantity(QStringLiteral("QTY1"), QStringLiteral("Kg"), softcone, 25, PrintedKilograms));
    Column dyedName = itemName(50, dyeing);
    // The second item column is renamed NAMA_ITEM_CELUP so the layout holds two distinctly named
    // item columns.
    dyedName.name = QStringLiteral("NAMA_ITEM_CELUP");
    r.columns.append(dyedName);
    r.columns.append(quantity(QStringLiteral("QTY8"), QStringLiteral("Pcs"), dyeing, 20, PrintedPieces));
    r.columns.append(quantity(QStringLiteral("QTY7"), QStringLiteral("Kg"), dyeing, 25, PrintedKilograms));
    r.tableLeft = qMax(0.0, (width - r.tableWidth()) / 2);
    r.bands.append(titleBand(QStringLiteral("L A P O R A N  P R O D U K S I"), width, false, font(14, true)));
    r.bands.append(tableBands(r));
    r.bands.append(signatureBlock(width, QStringLiteral("Mengetahui"), QStringLiteral("Administrasi")));
    r.bands.append(stampFooter(width));
    return r;
}

Report productionReport2() {
    // Only the fourth group has a second line, so its heads read "Serah Terima\nKg" and "Ke Gudang
    // Warna\nPcs" with a 32-wide pieces column; the other pairs are plain Kg 27 and Pcs 20.
    Report r = landscapePairs(
        QStringLiteral("Laporan Produksi Dept Dyeing - Produksi 2"), QStringLiteral("LAPORAN ZOROVERE DEPT DYEING"),
        {{QStringLiteral("HASIL SOFTCONE"), {QStringLiteral("QTY1"), QStringLiteral("QTY2")}},
         {QStringLiteral("HASIL MESIN CELUP"), {QStringLiteral("QTY3"), QStringLiteral("QTY4")}},
         {QStringLiteral("HASIL MESIN PENGERING"), {QStringLiteral("QTY5"), QStringLiteral("QTY6")}},
         {QStringLiteral("HASIL DEPT DYEING\nSerah Terima Ke Gudang Warna"),
          {QStringLiteral("QTY7"), QStringLiteral("QTY8")}}});
    return r;
}

Report warehouseIssueReport() {
    // No group here has a second line, so every pair is a plain Kg column 27 wide and a Pcs column
    // 20 wide.
    return landscapePairs(
        QStringLiteral("Laporan Pengeluaran Gudang Warna"), QStringLiteral("LAPORAN PENGELUARAN GUDANG WARNA"),
        {{QStringLiteral("KE PERSIAPAN"), {QStringLiteral("QTY1"), QStringLiteral("QTY2")}},
         {QStringLiteral("KE TENUN"), {QStringLiteral("QTY3"), QStringLiteral("QTY4")}},
         {QStringLiteral("KE MITRA"), {QStringLiteral("QTY5"), QStringLiteral("QTY6")}},
         {QStringLiteral("KE JAHIT / FINISHING"), {QStringLiteral("QTY7"), QStringLiteral("QTY8")}}});
}

} // namespace LapReports
