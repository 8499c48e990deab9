/*
 * One screen class serves five jet-dyeing documents: order receipt, dyeing result, issue,
 * correction in and correction out. The constructor takes the Member and fills one
 * DocumentDeclaration with that member's browse columns, header fields, line columns, lookups,
 * save rules and print hooks, then hands it to declare. Every member keeps its two quantities in
 * its own pair of qtyN fields of the shared line table, taken from kMembers. Lookup callbacks feed
 * state that later steps read: a chosen construction row fills the line and records its balance,
 * and chosen colours fill the name cache that the calculated colour field reads. Both printouts
 * are built in code as default layouts, and the layout store supplies the one actually printed.
 */
#include "jetdyeingscreen.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "core/formats.h"
#include "core/prompt.h"
#include "core/report/datasetrowsource.h"
#include "core/report/reportbuilder.h"
#include "core/report/reportlayoutstore.h"
#include "core/report/reportrenderer.h"
#include "documents/documentsession.h"
#include "rights/screenopening.h"
#include "widgets/browselist.h"
#include "widgets/datepicker.h"
#include "widgets/reportdesigner.h"
#include "widgets/reportpreview.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>

#include <cmath>

namespace {

using Member = JetDyeingScreen::Member;

// Display format of line and browse quantities, also used by the quantity footer under the lines.
const QString Quantity = QStringLiteral("0.0,0;(0.0,0);-");
// Format of the metre and piece totals shown under the browse list.
const QString PeriodTotal = QStringLiteral("#,##0.######;(#,##0.######); ");
// Format of the quantity columns in both printed reports.
const QString PrintedQuantity = QStringLiteral("#,##0.##;(#,##0.##)");

// The plain construction list, used by Order and CorrectionIn, which take nothing from a balance.
const QString kConstructions =
    QStringLiteral("select * from orvena_db3.vkonstruksi_jetdyeing order by kd_konstruksi");
// The received orders still open, per construction and order.
const QString kOrderBalance = QStringLiteral(
    "select * from orvena_db3.fsaldo_jetdyeing('810') order by satuan, kd_konstruksi, no_order");
// The dyed results still open, per construction, colour (of the older colour table) and order.
const QString kResultBalance = QStringLiteral(
    "select s.kd_konstruksi, s.nama_konstruksi, s.sub_kelompok, s.rasio, s.satuan, s.kd_warna, c.warna, "
    "s.qty, "
    "s.no_order from orvena_db3.fsaldo_jetdyeing('811') s join orvena_db3.warna c on c.kd_warna = s.kd_warna "
    "order by s.satuan, s.kd_konstruksi, s.no_order");
// The ready-made list that Issue switches to when the header date is on or after
// newerListsSince().
const QString kResultList = QStringLiteral("select * from orvena_db3.vlook_keluar_jetdyeing");
// The list CorrectionOut uses instead of the order balance from newerListsSince() on.
const QString kCorrectionList = QStringLiteral("select * from orvena_db3.vlook_koreksi_keluar_jd");
// Colours offered on Result documents dated before newerListsSince(). kNewColours serves later
// dates and is also the initial statement of the lookup.
const QString kOldColours =
    QStringLiteral("select kd_warna, warna from orvena_db3.warna where isfixed = '1' order by warna");
const QString kNewColours = QStringLiteral(
    "select kd_warna, warna from orvena_db3.warna_baru where isfixed = '1' order by jns_warna, warna");

// Choices for no_resep, which is the sender on Order and the destination on Issue.
const QStringList kDepartments = {QStringLiteral("FINISHING"), QStringLiteral("GARMENT"),
                                  QStringLiteral("PRINTING"), QStringLiteral("QA"),
                                  QStringLiteral("LAINNYA")};
// Choices for status on both corrections; a correction cannot be saved without one.
const QStringList kCorrectionKinds = {QStringLiteral("SISA ORDER"), QStringLiteral("PENYESUAIAN STOK"),
                                      QStringLiteral("STOK OPNAME"), QStringLiteral("PROSES ULANG")};

// Per-member text: the transaction code, the component name, the fixed panel text, the line fields
// holding the first and second quantity, and the status a new header gets.
struct MemberText {
    const char *code, *component, *panel, *first, *second, *status;
};
// Rows are indexed by the Member value, so their order must stay Order, Result, Issue,
// CorrectionIn, CorrectionOut. For example, Issue keeps its quantities in qty5 and qty6, and its
// new documents get the status OUT.
const MemberText kMembers[] = {
    {"810", "OrderJetDyeingFrm", "810. Terima Order Jet Dyeing", "qty1", "qty2", "IN"},
    {"811", "HasilJetDyeingFrm", "811. Hasil Jet Dyeing", "qty3", "qty4", "HASIL"},
    {"812", "KeluarJetDyeingFrm", "812. Pengeluaran Jet Dyeing", "qty5", "qty6", "OUT"},
    {"813", "KoreksiMasukJDFrm", "813. Koreksi Masuk Jet Dyeing", "qty7", "qty8", ""},
    {"814", "KoreksiKeluarJDFrm", "814. Koreksi Keluar Jet Dyeing", "qty9", "qty10", ""},
};

// Indexing is unchecked, so only the five enum values may be passed.
const MemberText &memberText(Member member) {
    return kMembers[int(member)];
}

void assign(Dataset &row, const char *field, const QVariant &value) {
    row.field(QLatin1String(field)).setValue(value, true);
}

// Each pair is target then source. For example, {"nama_konstruksi", "sub_kelompok"} writes the
// list's sub-group text into the line's name field.
void copy(const Dataset &list, Dataset &line,
          std::initializer_list<std::pair<const char *, const char *>> pairs) {
    for (const auto &[target, source] : pairs)
        line.field(QLatin1String(target)).setValue(list.field(QLatin1String(source)).value(), true);
}

double rounded(double value) {
    return std::round(value * 10000.0) / 10000.0;
}

// Takes only the date part of the header's tgl; the lookup binds compare it with
// newerListsSince().
QDate headerDate(const DocumentScreen &screen) {
    return screen.QMaster().field(QStringLiteral("tgl")).asDateTime().date();
}

// The printed document of a member (210 x 139.7 mm, margins 6.35 mm): company lines over a rule of "=",
// "No. Nota" and the number, the title and "Kode : " with the code, date, reference, division, shift and
// group, the member's extra header line and intro line; NO (per page), ITEM, SATUAN, the member's columns;
// the signatures with their roles, the distribution and the print stamp in the page footer; "Catatan :".
struct PrintedColumn {
    // The row field printed in the column, and its title.
    const char *field, *title;
    // Width in millimetres; the ITEM column gets whatever width the fixed columns and these leave
    // over.
    double width;
    // Quantity columns get PrintedQuantity and right alignment; the others get no format and left
    // alignment.
    bool quantity;
};
struct Signature {
    // The caption goes above the signature line and the role below it.
    const char *caption, *role;
};
struct DocumentLayout {
    // Printed as the document title, used in both report names, and used as the document's report
    // name when printing.
    QString title;
    QString extraLabel, extraParameter; // "Pengirim" no_resep, "Jns Koreksi" status
    // Printed above the table only when it is not empty.
    QString intro;
    // Columns printed after NO, ITEM and SATUAN, in this order.
    QVector<PrintedColumn> columns;
    // The signatures split the table width into equal slots, one per signature.
    QVector<Signature> signatures;
    // Copy distribution, printed at the left of the page footer.
    QString distribution;
};

// The per-member printed layout. A value outside the switch gives an empty layout.
DocumentLayout layoutOf(Member member) {
    // Pieces shared by several members below.
    const PrintedColumn order{"NO_ORDER", "NO ORDER", 40, false};
    const PrintedColumn colour{"WARNA", "WARNA", 34, false};
    const Signature made{"Dibuat,", "Administrasi"};
    const Signature known{"Mengetahui,", "Sub Dept Head"};
    switch (member) {
    case Member::Order:
        return {QStringLiteral("TERIMA ORDER JET DYEING"),
                QStringLiteral("Pengirim"),
                QStringLiteral("no_resep"),
                QStringLiteral("Telah diterima barang-barang berikut :"),
                {{"QTY2", "Qty", 28, true}, order},
                {made, {"Disetujui,", "Sub Dept Head"}},
                QStringLiteral("1. Arsip")};
    // Result has no extra header line and no intro sentence.
    case Member::Result:
        return {QStringLiteral("HASIL JET DYEING"),
                {},
                {},
                {},
                {order, {"QTY4", "Qty", 28, true}, colour},
                {made, {"Dibuat,", "Sub Dept Head"}},
                QStringLiteral("1. Arsip")};
    // Issue is the only member with three signatures; its receiver slot has no role text.
    case Member::Issue:
        return {QStringLiteral("PENGELUARAN HASIL JET DYEING"),
                {},
                {},
                QStringLiteral("Telah dikirim barang-barang berikut :"),
                {{"QTY6", "Qty", 28, true}, colour, order},
                {made, known, {"Penerima,", ""}},
                QStringLiteral("1. Finishing  2. Arsip")};
    case Member::CorrectionIn:
        return {QStringLiteral("KOREKSI MASUK JET DYEING"),
                QStringLiteral("Jns Koreksi"),
                QStringLiteral("status"),
                {},
                {{"QTY8", "Qty", 28, true}, colour, order},
                {made, known},
                QStringLiteral("1. Arsip")};
    case Member::CorrectionOut:
        return {QStringLiteral("KOREKSI KELUAR JET DYEING"),
                QStringLiteral("Jns Koreksi"),
                QStringLiteral("status"),
                {},
                {{"QTY10", "Qty", 28, true}, colour, order},
                {made, known},
                QStringLiteral("1. Arsip")};
    }
    // Reached only for a value outside the enum.
    return {};
}

// Builds the default document printout for a member; printDocument passes it to the layout store
// as the fallback for the ".document" key.
report::Report documentReport(Member member) {
    using namespace report;
    using namespace report::build;
    const DocumentLayout layout = layoutOf(member);
    Report r;
    // For example, "811. HASIL JET DYEING" for Result.
    r.name = QString::fromLatin1(memberText(member).code) + QStringLiteral(". ") + layout.title;
    r.page.paper = QStringLiteral("Custom");
    r.page.widthMm = 210;
    r.page.heightMm = 139.7;
    r.page.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    r.rowNumbering = RowNumbering::PerPage;
    // Printable width: 210 − 2 × 6.35 = 197.3 mm. All x positions and widths below are measured
    // within it.
    const double w = 210 - 2 * 6.35;
    r.columns.append(rowNumberColumn(QStringLiteral("NO"), 9));
    // ITEM gets what NO (9 mm), SATUAN (22 mm) and the member columns leave. For Order that is
    // 197.3 − 31 − (28 + 40) = 98.3 mm; for Result it is 197.3 − 31 − 102 = 64.3 mm.
    double rest = w - 9 - 22;
    for (const PrintedColumn &c : layout.columns)
        rest -= c.width;
    // ITEM prints NAMA_KONSTRUKSI and wraps, because its width depends on the member.
    Column item = column(QStringLiteral("NAMA_KONSTRUKSI"), QStringLiteral("ITEM"), rest);
    item.wordWrap = true;
    r.columns.append(item);
    r.columns.append(column(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 22));
    for (const PrintedColumn &c : layout.columns)
        r.columns.append(column(QLatin1String(c.field), QLatin1String(c.title), c.width,
                                c.quantity ? PrintedQuantity : QString(),
                                c.quantity ? Qt::AlignRight : Qt::AlignLeft));

    // The page header is 44 mm tall and holds every element down to the intro sentence at y 38.
    Band head = band(QStringLiteral("kepala"), BandKind::PageHeader, 44, font(8));
    head.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"),
                                   QRectF(0, 0, w * 0.6, 5), QString(), Qt::AlignLeft, font(10, true)));
    head.elements.append(
        parameter(QStringLiteral("alamat1"), QStringLiteral("alamat1"), QRectF(0, 5, w * 0.6, 4)));
    head.elements.append(
        parameter(QStringLiteral("telepon1"), QStringLiteral("telepon1"), QRectF(0, 9, w * 0.6, 4)));
    // A row of int(197.3 / 2) = 98 '=' characters across the table, under the company lines.
    head.elements.append(
        text(QStringLiteral("garis"), QString(int(w / 2), QLatin1Char('=')), QRectF(0, 13, w, 4)));
    // The number label and the number sit at the top right, beside the company lines.
    head.elements.append(text(QStringLiteral("labelNoNota"), QStringLiteral("No. Nota"),
                              QRectF(w - 80, 0.5, 22, 6), Qt::AlignLeft, font(10)));
    head.elements.append(parameter(QStringLiteral("no_nota"), QStringLiteral("no_nota"),
                                   QRectF(w - 58, 0, 58, 7), QString(), Qt::AlignRight, font(14, true)));
    head.elements.append(text(QStringLiteral("judul"), layout.title, QRectF(0, 17, w * 0.6, 6), Qt::AlignLeft,
                              font(11, true, false, true)));
    // The transaction code is right-aligned beside the title and printed after "Kode : ".
    Element code = parameter(QStringLiteral("kode"), QStringLiteral("kd_transaksi"),
                             QRectF(w * 0.6, 18, w * 0.4, 4), QString(), Qt::AlignRight);
    code.prefix = QStringLiteral("Kode : ");
    head.elements.append(code);
    // Each labelled value is a 22 mm label followed by a 70 mm value on the same row. The left
    // column starts at x 0 and the right one at half the width.
    const auto labelled = [&head](const QString &name, const QString &label, const QString &parameterName,
                                  double x, double y, const QString &format = {}) {
        head.elements.append(text(QStringLiteral("label_") + name, label, QRectF(x, y, 22, 4.5)));
        head.elements.append(parameter(name, parameterName, QRectF(x + 22, y, 70, 4.5), format));
    };
    labelled(QStringLiteral("tgl"), QStringLiteral("Tanggal :"), QStringLiteral("tgl"), 0, 24,
             QStringLiteral("dd mmm yyyy"));
    labelled(QStringLiteral("no_bukti"), QStringLiteral("No. Bukti"), QStringLiteral("no_bukti"), w / 2, 24);
    labelled(QStringLiteral("divisi"), QStringLiteral("Divisi"), QStringLiteral("divisi"), 0, 28.5);
    labelled(QStringLiteral("shift_grup"), QStringLiteral("Shift/ Grup"), QStringLiteral("shift_grup"), w / 2,
             28.5);
    // Only Order (sender) and the corrections (correction kind) print the extra line, at y 33.
    if (!layout.extraLabel.isEmpty())
        labelled(QStringLiteral("tambahan"), layout.extraLabel, layout.extraParameter, 0, 33);
    // Order and Issue print their intro sentence at y 38; the other members leave that row empty.
    if (!layout.intro.isEmpty())
        head.elements.append(text(QStringLiteral("kalimat"), layout.intro, QRectF(0, 38, w, 4.5)));
    Band heads =
        band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 6, font(7, true), ColumnRow::Titles);
    heads.columnBorders = true;
    Band rows = band(QStringLiteral("detail"), BandKind::Detail, 4.5, font(7), ColumnRow::Cells);
    // The summary band prints the document remark once, after the last line.
    Band notes = band(QStringLiteral("catatan"), BandKind::Summary, 6, font(8));
    notes.elements.append(
        text(QStringLiteral("labelCatatan"), QStringLiteral("Catatan :"), QRectF(0, 1, 18, 4.5)));
    Element remark =
        parameter(QStringLiteral("keterangan"), QStringLiteral("keterangan"), QRectF(18, 1, w - 18, 4.5));
    remark.wordWrap = true;
    notes.elements.append(remark);

    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 30, font(8));
    // Three signatures get 197.3 / 3 ≈ 65.77 mm each, and two get 98.65 mm each.
    const double columnWidth = w / layout.signatures.size();
    for (int i = 0; i < layout.signatures.size(); ++i) {
        const double x = i * columnWidth;
        const QString n = QString::number(i + 1);
        footer.elements.append(text(QStringLiteral("ttd") + n, QLatin1String(layout.signatures.at(i).caption),
                                    QRectF(x, 0, columnWidth, 4), Qt::AlignHCenter));
        footer.elements.append(text(QStringLiteral("garisTtd") + n, QStringLiteral("(.....................)"),
                                    QRectF(x, 15, columnWidth, 4), Qt::AlignHCenter));
        footer.elements.append(text(QStringLiteral("jabatan") + n,
                                    QLatin1String(layout.signatures.at(i).role),
                                    QRectF(x, 19, columnWidth, 4), Qt::AlignHCenter, font(8, false, true)));
    }
    // The distribution takes the left 60% and the print stamp the right 40%, on the row under the
    // roles.
    footer.elements.append(text(QStringLiteral("distribusi"), layout.distribution,
                                QRectF(0, 24.5, w * 0.6, 4), Qt::AlignLeft, font(7)));
    footer.elements.append(system(QStringLiteral("cetak"), SystemValue::PrintStamp,
                                  QRectF(w * 0.6, 24.5, w * 0.4, 4), QString(), Qt::AlignRight, font(7)));
    // Band order: page header, column titles, lines, remark, page footer.
    r.bands = {head, heads, rows, notes, footer};
    return r;
}

// The printed browse list: the title of the member's document and the period, the lines NO, NO. NOTA,
// TANGGAL, KODE, KONSTRUKSI, SATUAN, the quantity (with the colour on 811 and 812) and NO BUKTI, "TOTAL" with
// the quantity's sum, the print stamp and the page number at the foot.
report::Report listReport(Member member) {
    using namespace report;
    using namespace report::build;
    const DocumentLayout layout = layoutOf(member);
    Report r;
    r.name = QString::fromLatin1(memberText(member).code) + QStringLiteral(". ") + layout.title +
             QStringLiteral(" - Daftar");
    // A4 landscape with continuous numbering, so row numbers keep counting across pages.
    r.page.setPaper(QStringLiteral("A4"));
    r.page.landscape = true;
    r.rowNumbering = RowNumbering::Continuous;
    // Fixed width used to place the title and footer elements; the table itself may be narrower.
    const double w = 277;
    Column code = column(QStringLiteral("KODE_BRG"), QStringLiteral("KODE"), 18);
    Column name = column(QStringLiteral("NAMA_BRG"), QStringLiteral("KONSTRUKSI"), 70);
    name.wordWrap = true;
    Column unit = column(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 22);
    // The totals row shows "TOTAL" in the SATUAN cell.
    unit.totalText = QStringLiteral("TOTAL");
    // The field name is the member's second quantity in upper case, for example "QTY4" on Result.
    // It is the only column that gets a sum.
    Column quantity = column(QString::fromLatin1(memberText(member).second).toUpper(), QStringLiteral("QTY"),
                             28, PrintedQuantity, Qt::AlignRight);
    quantity.total = ValueSource::Sum;
    r.columns = {
        rowNumberColumn(QStringLiteral("NO"), 10),
        column(QStringLiteral("NO_NOTA"), QStringLiteral("NO. NOTA"), 30),
        column(QStringLiteral("TANGGAL"), QStringLiteral("TANGGAL"), 22, QStringLiteral("dd/mm/yyyy")),
        code,
        name,
        unit,
        quantity};
    // Result and Issue add WARNA before NO BUKTI, so their table is 35 mm wider.
    if (member == Member::Result || member == Member::Issue)
        r.columns.append(column(QStringLiteral("WARNA"), QStringLiteral("WARNA"), 35));
    // The browse's order number is printed under the title NO BUKTI.
    r.columns.append(column(QStringLiteral("NO_ORDER"), QStringLiteral("NO BUKTI"), 40));

    Band title = band(QStringLiteral("title"), BandKind::Title, 20, font(8));
    title.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"),
                                    QRectF(0, 0, 120, 5), QString(), Qt::AlignLeft, font(10, true)));
    title.elements.append(
        text(QStringLiteral("judul"), layout.title, QRectF(0, 7, w, 6), Qt::AlignHCenter, font(11, true)));
    title.elements.append(system(QStringLiteral("periode"), SystemValue::Period, QRectF(0, 13.5, w, 4),
                                 QString(), Qt::AlignHCenter));
    Band heads =
        band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 6, font(7, true), ColumnRow::Titles);
    heads.columnBorders = true;
    Band rows = band(QStringLiteral("detail"), BandKind::Detail, 4.5, font(7), ColumnRow::Cells);
    Band sums = band(QStringLiteral("jumlah"), BandKind::Summary, 5.5, font(7, true), ColumnRow::Totals);
    // The rule spans r.tableWidth(), so it must be added after every column has been appended.
    sums.elements.append(rule(QStringLiteral("garisJumlah"), 0, 0, r.tableWidth()));
    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 6, font(7));
    footer.elements.append(
        system(QStringLiteral("cetak"), SystemValue::PrintStamp, QRectF(0, 1.5, w / 2, 4)));
    // Page number at the right of the footer, printed after "Hal : ".
    footer.elements.append(system(QStringLiteral("halaman"), SystemValue::PageNumber,
                                  QRectF(w - 50, 1.5, 50, 4), QStringLiteral("Hal : "), Qt::AlignRight));
    r.bands = {title, heads, rows, sums, footer};
    return r;
}

} // namespace

// The member's first quantity field, for example "qty3" on Result.
QString JetDyeingScreen::firstQuantity() const {
    return QLatin1String(memberText(mMember).first);
}

// The member's second quantity field, which holds the quantity shown, checked and totalled. For
// example, it is "qty4" on Result.
QString JetDyeingScreen::secondQuantity() const {
    return QLatin1String(memberText(mMember).second);
}

// Fills one declaration for the member, declares it, and then adjusts the browse fields, hides the
// paper and preview controls, and adds the period-total labels under the browse list.
JetDyeingScreen::JetDyeingScreen(DocumentSession &session, Member member, QWidget *parent)
    : DocumentScreen(session, parent)
    , mMember(member) {
    const MemberText &t = memberText(member);
    const QString second = QLatin1String(t.second);
    // Flags for the member branches below.
    const bool result = member == Member::Result, issue = member == Member::Issue;
    const bool correction = member == Member::CorrectionIn || member == Member::CorrectionOut;

    DocumentDeclaration d;
    d.componentName = QLatin1String(t.component);
    // All five members share one browse view and the QMaster2 / QDetail2 datasets; kd_transaksi is
    // what tells the documents apart (see updatePeriodTotals).
    d.browseView = QStringLiteral("orvena_db3.vorderjetdyeingfrm");
    d.browseDateField = QStringLiteral("tanggal");
    d.family = DocumentFamily::jetDyeing();
    d.headerDatasetName = QStringLiteral("QMaster2");
    d.lineDatasetName = QStringLiteral("QDetail2");
    d.fixedHeaderPanelText = QLatin1String(t.panel);

    // Browse grid.
    const QString construction = QStringLiteral("KONSTRUKSI");
    // Code and name share the KONSTRUKSI group title.
    d.browseColumns = {{QStringLiteral("no_nota"), 14, QStringLiteral("NO NOTA")},
                       GridColumn::checkBox(QStringLiteral("ispost"), 5, QStringLiteral("POST")),
                       {QStringLiteral("tanggal"), 11, QStringLiteral("TANGGAL")},
                       {QStringLiteral("kode_brg"), 11, QStringLiteral("Kode"), false, construction},
                       {QStringLiteral("nama_brg"), 24, QStringLiteral("Nama"), false, construction}};
    // Order shows qty2, its second quantity, with the unit under MASUK, followed by its order
    // number and sender.
    if (member == Member::Order) {
        d.browseColumns +=
            {{QStringLiteral("grup"), 8, QStringLiteral("GRUP")},
             {QStringLiteral("shift"), 8, QStringLiteral("SHIFT")},
             {QStringLiteral("qty2"), 10, QStringLiteral("Qty"), false, QStringLiteral("MASUK")},
             {QStringLiteral("satuan"), 10, QStringLiteral("Satuan"), false, QStringLiteral("MASUK")},
             {QStringLiteral("no_order"), 20, QStringLiteral("NO BUKTI")},
             {QStringLiteral("no_resep"), 22, QStringLiteral("PENGIRIM")}};
    } else {
        d.browseColumns.append({QStringLiteral("satuan"), 10, QStringLiteral("SATUAN")});
        // Corrections show the bare quantity; Result and Issue group the quantity with the colour
        // under HASIL.
        if (correction) {
            d.browseColumns.append({second, 10, QStringLiteral("QTY")});
        } else {
            d.browseColumns +=
                {{second, 10, QStringLiteral("Qty"), false, QStringLiteral("HASIL")},
                 {QStringLiteral("warna"), 20, QStringLiteral("Warna"), false, QStringLiteral("HASIL")}};
        }
        d.browseColumns += {{QStringLiteral("no_order"), 20, QStringLiteral("NO BUKTI")},
                            {QStringLiteral("grup"), 8, QStringLiteral("GRUP")},
                            {QStringLiteral("shift"), 8, QStringLiteral("SHIFT")}};
        // Issue shows its destination under KELUAR KE; the others show the division name.
        d.browseColumns.append(issue
                                   ? GridColumn(QStringLiteral("no_resep"), 15, QStringLiteral("KELUAR KE"))
                                   : GridColumn(QStringLiteral("nama_divisi"), 15, QStringLiteral("DIVISI")));
    }
    d.browseFootersShown = false;

    // Header.
    d.headerFields = {{QStringLiteral("no_bukti"), QString(), HeaderField::Kind::Text, 22},
                      {QStringLiteral("tgl"), QStringLiteral("Tgl."), HeaderField::Kind::DateTime, 16},
                      {QStringLiteral("kd_div"), QStringLiteral("Divisi"), HeaderField::Kind::Lookup, 5},
                      {QStringLiteral("shift"),
                       QStringLiteral("Shift"),
                       HeaderField::Kind::Choice,
                       3,
                       {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                        QStringLiteral("4")}},
                      {QStringLiteral("grup"),
                       QStringLiteral("Grup"),
                       HeaderField::Kind::Choice,
                       3,
                       {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                        QStringLiteral("E"), QStringLiteral("F")}}};
    // The same no_resep field serves both as Order's sender and as Issue's destination; only its
    // label differs.
    if (member == Member::Order || issue)
        d.headerFields.append({QStringLiteral("no_resep"),
                               issue ? QStringLiteral("Keluar Ke") : QStringLiteral("Pengirim Order"),
                               HeaderField::Kind::Choice, 14, kDepartments});
    if (correction)
        d.headerFields.append({QStringLiteral("status"), QStringLiteral("Jenis Koreksi"),
                               HeaderField::Kind::Choice, 20, kCorrectionKinds});
    d.headerFields.append(
        {QStringLiteral("keterangan"), QStringLiteral("Keterangan"), HeaderField::Kind::Memo, 40});
    // Division lookup for kd_div, listing code and name.
    LookupDeclaration divisions;
    divisions.field = QStringLiteral("kd_div");
    divisions.name = QStringLiteral("QDivisi");
    divisions.sql =
        QStringLiteral("select a.kd_div, a.nama_divisi from orvena_db3.divisi a order by a.kd_div");
    divisions.columns = {{QStringLiteral("kd_div"), 5, QStringLiteral("KODE")},
                         {QStringLiteral("nama_divisi"), 40, QStringLiteral("DIVISI")}};
    divisions.keyField = QStringLiteral("kd_div");
    d.headerLookups = {divisions};

    // Lines.
    const QString colourGroup = result ? QStringLiteral("WARNA") : QStringLiteral("KELUAR");
    d.lineColumns = {{QStringLiteral("kd_konstruksi"), 6, QStringLiteral("Kode"), true, construction}};
    // CorrectionIn shows sub_kelompok as the name. The others show nama_konstruksi, 30 wide on
    // CorrectionOut and 35 on the rest.
    if (member == Member::CorrectionIn)
        d.lineColumns.append(
            {QStringLiteral("sub_kelompok"), 20, QStringLiteral("Nama"), false, construction});
    else
        d.lineColumns.append({QStringLiteral("nama_konstruksi"), member == Member::CorrectionOut ? 30 : 35,
                              QStringLiteral("Nama"), true, construction});
    switch (member) {
    case Member::Order:
        d.lineColumns +=
            {{second, 10, QStringLiteral("Qty"), false, QStringLiteral("MASUK")},
             {QStringLiteral("satuan"), 10, QStringLiteral("Satuan"), true, QStringLiteral("MASUK")},
             {QStringLiteral("no_order"), 20, QStringLiteral("NO BUKTI")}};
        break;
    case Member::Result:
        d.lineColumns += {{QStringLiteral("satuan"), 10, QStringLiteral("Satuan"), true},
                          {QStringLiteral("no_order"), 20, QStringLiteral("NO BUKTI")},
                          {second, 10, QStringLiteral("QTY")},
                          {QStringLiteral("kd_warna"), 6, QStringLiteral("Kode"), false, colourGroup},
                          {QStringLiteral("warna"), 15, QStringLiteral("Nama Warna"), true, colourGroup}};
        break;
    case Member::Issue:
        d.lineColumns += {{QStringLiteral("satuan"), 10, QStringLiteral("Satuan"), true},
                          {second, 10, QStringLiteral("Qty"), false, colourGroup},
                          {QStringLiteral("warna"), 15, QStringLiteral("Warna"), true, colourGroup},
                          {QStringLiteral("no_order"), 20, QStringLiteral("NO BUKTI")}};
        break;
    case Member::CorrectionIn:
    case Member::CorrectionOut:
        // Each correction gives the quantity its own direction label.
        d.lineColumns +=
            {{QStringLiteral("satuan"), 10, QStringLiteral("Satuan"), true},
             {second, 10,
              member == Member::CorrectionIn ? QStringLiteral("QTY\n(Masuk)")
                                             : QStringLiteral("KELUAR\n(Qty)")},
             {QStringLiteral("no_order"), 25, QStringLiteral("NO BUKTI"), member == Member::CorrectionOut}};
        break;
    }
    // warna is calculated, not stored. lineCalcFields fills it through colourName from the line's
    // kd_warna, so it comes from the cache or from a database read.
    d.calculatedLineFields = {{QStringLiteral("warna"), int(FieldType::Text)}};
    d.lineCalcFields = [this](DocumentScreen &, Dataset &line) {
        line.field(QStringLiteral("warna"))
            .setValue(colourName(line.field(QStringLiteral("kd_warna")).asString()), true);
    };
    d.lineFormats = {{second, Quantity}};

    // The construction list.
    LookupDeclaration constructions;
    // Construction lookup on kd_konstruksi. Its list, and what a chosen row fills in, depend on
    // the member.
    constructions.field = QStringLiteral("kd_konstruksi");
    constructions.name = QStringLiteral("QKonstruksi");
    constructions.keyField = QStringLiteral("kd_konstruksi");
    const QString code = QStringLiteral("kd_konstruksi"), subGroup = QStringLiteral("sub_kelompok");
    // Order and CorrectionIn pick from the plain construction list. Result picks from the
    // received-order balance ('810'), Issue from the dyed-result balance ('811') and CorrectionOut
    // from the order balance.
    switch (member) {
    case Member::Order:
        constructions.sql = kConstructions;
        constructions.columns = {{code, 6, QStringLiteral("KODE KONSTRUKSI")},
                                 {subGroup, 50, QStringLiteral("NAMA KONSTRUKSI")}};
        break;
    case Member::Result:
        constructions.sql = kOrderBalance;
        constructions.columns = {{code, 6, QStringLiteral("KODE")},
                                 {subGroup, 50, QStringLiteral("KONSTRUKSI")},
                                 {QStringLiteral("no_order"), 50, QStringLiteral("NO BUKTI")},
                                 {QStringLiteral("qty"), 10, QStringLiteral("QTY")},
                                 {QStringLiteral("satuan"), 10, QStringLiteral("SATUAN")}};
        break;
    case Member::Issue:
        // Issue starts from the result balance; the bind replaces it with kResultList for newer
        // documents.
        mConstructionSql = kResultBalance;
        constructions.sql = kResultBalance;
        constructions.columns = {{code, 6, QStringLiteral("KODE")},
                                 {subGroup, 20, QStringLiteral("KONSTRUKSI")},
                                 {QStringLiteral("warna"), 20, QStringLiteral("WARNA")},
                                 {QStringLiteral("satuan"), 10, QStringLiteral("SATUAN")},
                                 {QStringLiteral("qty"), 10, QStringLiteral("QTY")},
                                 {QStringLiteral("no_order"), 25, QStringLiteral("NO BUKTI")}};
        // Read afresh at every entry; documents from 2017 on read the ready-made list, after showing its
        // statement. An earlier document keeps the statement last used.
        constructions.bind = [this](DocumentScreen &screen, Dataset &list, const QString &) {
            if (headerDate(screen) >= newerListsSince())
                mConstructionSql = kResultList;
            showMessage(mConstructionSql);
            list.setSql(mConstructionSql);
        };
        break;
    case Member::CorrectionIn:
        constructions.sql = kConstructions;
        constructions.columns = {{code, 6, QStringLiteral("KODE")},
                                 {QStringLiteral("nama_konstruksi"), 20, QStringLiteral("KONSTRUKSI")},
                                 {QStringLiteral("satuan"), 10, QStringLiteral("SATUAN")}};
        break;
    case Member::CorrectionOut:
        mConstructionSql = kOrderBalance;
        constructions.sql = kOrderBalance;
        constructions.columns = {{code, 6, QStringLiteral("KODE")},
                                 {subGroup, 20, QStringLiteral("KONSTRUKSI")},
                                 {QStringLiteral("satuan"), 10, QStringLiteral("SATUAN")},
                                 {QStringLiteral("qty"), 10, QStringLiteral("QTY")},
                                 {QStringLiteral("no_order"), 25, QStringLiteral("NO BUKTI")}};
        constructions.bind = [this](DocumentScreen &screen, Dataset &list, const QString &) {
            // Unlike Issue, CorrectionOut chooses its list again from the date on every entry, so
            // it can switch both ways.
            mConstructionSql = headerDate(screen) >= newerListsSince() ? kCorrectionList : kOrderBalance;
            list.setSql(mConstructionSql);
        };
        break;
    }
    // For Order and CorrectionIn the line takes only the name, sub-group, ratio and unit. These
    // lists carry no balance, so mPickedBalance is left as it was.
    constructions.chosen = [this, member](DocumentScreen &, const Dataset &list, Dataset &line) {
        if (member == Member::Order || member == Member::CorrectionIn) {
            copy(list, line,
                 {{"nama_konstruksi", "sub_kelompok"},
                  {"sub_kelompok", "sub_kelompok"},
                  {"rasio", "rasio"},
                  {"satuan", "satuan"}});
            return;
        }
        // The balance-based members also take the order number, which later ties the line to its
        // balance in availableBalance.
        copy(list, line,
             {{"nama_konstruksi", "sub_kelompok"},
              {"satuan", "satuan"},
              {"no_order", "no_order"},
              {"rasio", "rasio"}});
        // CorrectionOut does not take sub_kelompok from the list.
        if (member != Member::CorrectionOut)
            copy(list, line, {{"sub_kelompok", "sub_kelompok"}});
        // Issue stores the picked colour's name in the cache, so the calculated warna field needs
        // no database read.
        if (member == Member::Issue) {
            const QString colour = list.field(QStringLiteral("kd_warna")).asString();
            mColourNames.insert(colour, list.field(QStringLiteral("warna")).asString());
            copy(list, line, {{"kd_warna", "kd_warna"}});
        }
        // Keeps the picked row's open quantity; headerDefaults resets it to 0 for a new document.
        mPickedBalance = list.field(QStringLiteral("qty")).asFloat();
    };
    d.lineLookups = {constructions};
    // Result picks a colour; the bind chooses the older or newer colour table by the header date.
    if (result) {
        LookupDeclaration colours;
        colours.field = QStringLiteral("kd_warna");
        colours.name = QStringLiteral("QWarna");
        colours.sql = kNewColours;
        colours.columns = {{QStringLiteral("warna"), 30, QStringLiteral("WARNA")},
                           {QStringLiteral("kd_warna"), 6, QStringLiteral("KODE")}};
        colours.keyField = QStringLiteral("kd_warna");
        colours.bind = [](DocumentScreen &screen, Dataset &list, const QString &) {
            const bool older = headerDate(screen) < newerListsSince();
            list.setSql(older ? kOldColours : kNewColours);
            showMessage(older ? kOldColours + QStringLiteral(" <= tabel lama")
                              : QStringLiteral("Tabel baru"));
        };
        // Caches the chosen name so the calculated warna field shows it at once.
        colours.chosen = [this](DocumentScreen &, const Dataset &list, Dataset &) {
            mColourNames.insert(list.field(QStringLiteral("kd_warna")).asString(),
                                list.field(QStringLiteral("warna")).asString());
        };
        d.lineLookups.append(colours);
    }
    // CorrectionIn picks its order number from every order the stock table has recorded.
    if (member == Member::CorrectionIn) {
        LookupDeclaration orders;
        orders.field = QStringLiteral("no_order");
        orders.name = QStringLiteral("QNo_Order");
        // Every order number the jet-dyeing line has moved, from its balances.
        orders.sql =
            QStringLiteral("select distinct no_order from orvena_db3.stok_jetdyeing where no_order <> '' "
                           "order by no_order");
        orders.columns = {{QStringLiteral("no_order"), 25, QStringLiteral("NO BUKTI")}};
        orders.keyField = QStringLiteral("no_order");
        d.lineLookups.append(orders);
    }

    // Totals of the open document under the quantity column.
    d.totalsSql = QStringLiteral("select sum(%1) as qty_a, sum(%2) as qty_b from orvena_db3.bukti_detail2 a "
                                 "where ibukti = :ibukti")
                      .arg(QLatin1String(t.first), second);
    // Only the second sum is shown, under the second quantity column.
    d.lineFooters = {{QStringLiteral("qty_b"), second, Quantity}};

    // Defaults and rules.
    d.headerDefaults = [this, member](DocumentScreen &screen, Dataset &header) {
        assign(header, "status", QLatin1String(memberText(member).status));
        mPickedBalance = 0;
        // The construction list is read afresh for the new document.
        if (LookupList *list = screen.lookupList(QStringLiteral("kd_konstruksi"))) {
            list->hide();
            list->dataset()->close();
        }
    };
    // A new line starts with both quantities at 0. Order lines also zero qty4 to qty7, which are
    // Result's and Issue's fields on the same table.
    d.lineDefaults = [member](DocumentScreen &, Dataset &line) {
        const MemberText &m = memberText(member);
        line.field(QLatin1String(m.first)).setValue(0, true);
        line.field(QLatin1String(m.second)).setValue(0, true);
        if (member == Member::Order)
            for (const char *name : {"qty4", "qty5", "qty6", "qty7"})
                line.field(QLatin1String(name)).setValue(0, true);
    };
    // Issue needs a destination; this check runs in the group declared to run first.
    if (issue)
        d.headerRulesBeforeGroup = {
            SaveRule::requireFilled(QStringLiteral("no_resep"), QStringLiteral("Tujuan harus diisi !"))};
    if (correction)
        d.headerRules = {
            SaveRule::requireFilled(QStringLiteral("status"), QStringLiteral("Jenis Koreksi harus diisi !"))};
    d.lineRules = {
        SaveRule::requireFilled(QStringLiteral("kd_konstruksi"), QStringLiteral("KONSTRUKSI harus diisi !")),
        SaveRule::requireFilled(QStringLiteral("satuan"), QStringLiteral("SATUAN harus diisi !"))};
    // Result and Issue refuse a line whose rounded quantity exceeds the rounded available balance.
    // With a balance of 100 and other lines taking 30, a quantity of 70.00004 rounds to 70 and
    // passes, while 70.5 is refused.
    if (result || issue)
        d.lineRules.append(SaveRule::refuse(
            result ? QStringLiteral("Hasil tidak boleh lebih besar penerimaan !")
                   : QStringLiteral("Pengeluaran tidak boleh lebih besar dari Hasil !"),
            [this, second](const Dataset &line) {
                return rounded(line.field(second).asFloat()) > rounded(availableBalance(line));
            }));

    // Departures of the family.
    d.periodRule = PeriodRule::MonthDates;
    d.cellColours = false;
    // Corrections are not held to the input-hours window.
    d.inputHoursRule = !correction;
    d.inputHoursMessage = QStringLiteral("Silahkan buka browse setelah pukul 11:59");
    d.inputHoursMessageNamesEnd = false;
    d.refreshCaption = QStringLiteral("&Ok");
    d.numberSearchChecksScreenCode = true;
    d.dateStaysEditable = true;
    d.printsStraightToPreview = true;
    // The export carries the header panel's text as its title.
    d.exports = {ExportButton{ExportDialogue::Variant::Xlk, QLatin1String(t.panel)}};
    // The document print ignores both flags the hook passes.
    d.printDocument = [this](DocumentScreen &, bool, bool) { printDocument(); };
    d.printBrowse = [this](DocumentScreen &) { printList(false); };
    d.designBrowse = [this](DocumentScreen &) { printList(true); };

    declare(std::move(d));

    // The browse shows tanggal as a date. All ten quantity fields get the same format, though each
    // member shows only one of them.
    QBrowse()
        .defineField(QStringLiteral("tanggal"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    for (int i = 1; i <= 10; ++i)
        QBrowse().defineField(QStringLiteral("qty%1").arg(i), FieldType::Numeric).setDisplayFormat(Quantity);
    // The paper is fixed, the document goes straight to the preview.
    if (auto *paper = findChild<QWidget *>(QStringLiteral("UkuranKetas")))
        paper->hide();
    previewBox()->hide();

    // The period totals under the browse list.
    mTotalMetres = new QLabel(this);
    mTotalMetres->setObjectName(QStringLiteral("LabelTotalMeter"));
    mTotalPieces = new QLabel(this);
    mTotalPieces->setObjectName(QStringLiteral("LabelTotalPotong"));
    // The totals row is inserted right below the browse list only when its parent uses a box
    // layout; otherwise the labels stay unplaced.
    if (auto *layout = qobject_cast<QBoxLayout *>(browseList()->parentWidget()->layout())) {
        auto *totals = new QHBoxLayout;
        totals->addStretch();
        totals->addWidget(mTotalMetres);
        totals->addSpacing(24);
        totals->addWidget(mTotalPieces);
        layout->insertLayout(layout->indexOf(browseList()) + 1, totals);
    }
    // The totals are computed once now, and again after every browse refresh through runGuarded.
    updatePeriodTotals();
    connect(browseList(), &BrowseList::refreshed, this,
            [this] { runGuarded([this] { updatePeriodTotals(); }); });
}

// Sums the second quantity of posted documents with this screen's transaction code, dated from the
// start date to before the day after the end date, split by the METER and POTONG units. For
// example, a period of the 1st to the 31st runs up to midnight of the next month's 1st. With the
// browse closed, both totals show 0.
void JetDyeingScreen::updatePeriodTotals() {
    double metres = 0, pieces = 0;
    if (QBrowse().isOpen()) {
        const QueryResult totals = session().connection().execNamed(
            QStringLiteral("select coalesce(sum(a.%1) filter (where a.satuan = 'METER'), 0) as mtr, "
                           "       coalesce(sum(a.%1) filter (where a.satuan = 'POTONG'), 0) as ptg "
                           "from orvena_db3.bukti_detail2 a join orvena_db3.bukti2 t on t.ibukti = a.ibukti "
                           "where t.tgl >= :pawal and t.tgl < :pakhir and t.kd_transaksi = :kd_transaksi "
                           "  and t.ispost = '1'")
                .arg(secondQuantity()),
            {{QStringLiteral("pawal"), QDateTime(vTglAwal()->pickedDate(), QTime(0, 0))},
             {QStringLiteral("pakhir"), QDateTime(vTglAkhir()->pickedDate().addDays(1), QTime(0, 0))},
             {QStringLiteral("kd_transaksi"), transactionCode()}},
            QStringLiteral("period totals"));
        metres = totals.value(QStringLiteral("mtr")).toDouble();
        pieces = totals.value(QStringLiteral("ptg")).toDouble();
    }
    mTotalMetres->setText(QStringLiteral("Total (Mtr) : ") + formatNumber(metres, PeriodTotal));
    mTotalPieces->setText(QStringLiteral("Total (Ptg) : ") + formatNumber(pieces, PeriodTotal));
}

// Asks the server for the balance the line's quantity may not exceed, as one scalar query.
double JetDyeingScreen::availableBalance(const Dataset &line) const {
    const QString second = secondQuantity();
    // The balance of the line's own order, construction, unit (and, for an issue, colour) as it stands now,
    // less the other stored lines of the open document that take from it.
    QString sql =
        QStringLiteral("select coalesce((select sum(s.qty) from orvena_db3.fsaldo_jetdyeing($6) s "
                       "                 where s.kd_konstruksi = $3 and coalesce(s.no_order, '') = $4 "
                       "                   and coalesce(s.satuan, '') = $5%2), 0) "
                       "     - coalesce((select sum(%1) from orvena_db3.bukti_detail2 "
                       "                 where ibukti = $1 and ibukti_detail is distinct from $2 and kd_konstruksi = $3 "
                       "                   and coalesce(no_order, '') = $4 and coalesce(satuan, '') = $5%3), 0)")
            .arg(second,
                 mMember == Member::Issue ? QStringLiteral(" and coalesce(s.kd_warna, '') = $7") : QString(),
                 mMember == Member::Issue ? QStringLiteral(" and coalesce(kd_warna, '') = $7") : QString());
    // $6 selects the balance: '811' (dyed results) for Issue, '810' (received orders) for Result.
    // "is distinct from $2" leaves the line itself out even when it is new and has no id. For
    // example, a balance of 100 with another stored line of 30 leaves 70.
    QVariantList values{line.field(QStringLiteral("ibukti")).value(),
                        line.field(QStringLiteral("ibukti_detail")).value(),
                        line.field(QStringLiteral("kd_konstruksi")).asString(),
                        line.field(QStringLiteral("no_order")).asString(),
                        line.field(QStringLiteral("satuan")).asString(),
                        mMember == Member::Issue ? QStringLiteral("811") : QStringLiteral("810")};
    if (mMember == Member::Issue)
        values.append(line.field(QStringLiteral("kd_warna")).asString());
    return session()
        .connection()
        .scalar(sql, values, QStringLiteral("balance of the line's order"))
        .toDouble();
}

// Returns a colour name from the cache, or reads it with warna_baru taking precedence over warna.
// An empty code gives an empty name without any read.
QString JetDyeingScreen::colourName(const QString &code) {
    if (code.isEmpty())
        return {};
    const auto known = mColourNames.constFind(code);
    if (known != mColourNames.constEnd())
        return *known;
    Connection &connection = session().connection();
    // Not read inside another unit of work, whose failure it could cause.
    if (connection.transactionDepth() > 0)
        return {};
    // A code found in neither table is cached as an empty name. A database error returns empty and
    // caches nothing.
    try {
        const QString name =
            connection
                .scalar(QStringLiteral(
                            "select coalesce((select warna from orvena_db3.warna_baru where kd_warna = $1), "
                            "(select warna from orvena_db3.warna where kd_warna = $1))"),
                        {code}, QStringLiteral("colour name"))
                .toString();
        mColourNames.insert(code, name);
        return name;
    } catch (const DbError &) {
        return {};
    }
}

// Prints or designs the browse list from the browse rows, with the company header, the period and
// the print stamp as report data.
void JetDyeingScreen::printList(bool design) {
    const report::DatasetRowSource rows(QBrowse());
    const report::VectorRowSource none;
    report::ReportData data;
    if (session().companyHeader) {
        const QVariantMap company = session().companyHeader();
        // Keys are lowercased so that, for example, PERUSAHAAN fills the "perusahaan" parameter of
        // the layouts.
        for (auto it = company.cbegin(); it != company.cend(); ++it)
            data.parameters.insert(it.key().toLower(), it.value());
    }
    // A closed browse prints an empty list instead of reading the closed dataset.
    data.rows = QBrowse().isOpen() ? static_cast<const report::RowSource *>(&rows) : &none;
    data.reportName = screenCaption();
    // The period reads as the start text, then " s/d ", then the end text.
    data.period = periodText(false) + QStringLiteral(" s/d ") + periodText(true);
    data.printStamp = session().printStamp();
    report::ReportLayoutStore store(session().connection());
    // Layouts are kept per transaction code, so each member keeps its own list layout.
    const QString key = transactionCode() + QStringLiteral(".browse");
    // The designer gets the built-in layout as its default.
    if (design) {
        report::ReportDesigner::design(store, key, listReport(mMember), data, this);
        return;
    }
    report::previewReport(store.layoutFor(key, listReport(mMember)), data, this);
}

// Reads the document's header and lines again from the database and previews them with the
// member's document layout.
void JetDyeingScreen::printDocument() {
    Connection &connection = session().connection();
    const QVariant ibukti = QMaster().field(QStringLiteral("ibukti")).value();
    const QueryResult header = connection.exec(
        QStringLiteral("select h.*, v.nama_divisi from orvena_db3.bukti2 h "
                       "left join orvena_db3.divisi v on v.kd_div = h.kd_div where h.ibukti = $1"),
        {ibukti}, QStringLiteral("document for printing"));
    // Lines print in their stored order; the colour name comes from warna_baru when present,
    // otherwise from warna.
    const QueryResult lines = connection.exec(
        QStringLiteral("select d.*, coalesce(w.warna, wl.warna) as warna from orvena_db3.bukti_detail2 d "
                       "left join orvena_db3.warna_baru w on w.kd_warna = d.kd_warna "
                       "left join orvena_db3.warna wl on wl.kd_warna = d.kd_warna "
                       "where d.ibukti = $1 order by d.ibukti_detail"),
        {ibukti}, QStringLiteral("lines for printing"));
    // With no header row the method returns quietly, without any message.
    if (header.rowCount() == 0)
        return;
    const report::QueryResultRowSource rows(lines);
    report::ReportData data;
    if (session().companyHeader) {
        const QVariantMap company = session().companyHeader();
        for (auto it = company.cbegin(); it != company.cend(); ++it)
            data.parameters.insert(it.key().toLower(), it.value());
    }
    // Every header column becomes a parameter under its own name, for example no_nota, tgl,
    // no_bukti, kd_transaksi, keterangan, no_resep and status. These are inserted after the
    // company values, so a header column with the same name replaces a company value.
    for (int column = 0; column < header.columns.size(); ++column)
        data.parameters.insert(header.columns.at(column).name, header.rows.at(0).value(column));
    data.parameters.insert(QStringLiteral("divisi"), header.value(QStringLiteral("nama_divisi")));
    // For example, shift 1 and group A print as "1/A".
    data.parameters.insert(QStringLiteral("shift_grup"), header.value(QStringLiteral("shift")).toString() +
                                                             QLatin1Char('/') +
                                                             header.value(QStringLiteral("grup")).toString());
    data.rows = &rows;
    data.reportName = layoutOf(mMember).title;
    data.printStamp = session().printStamp();
    // The layout is looked up under the transaction code plus ".document", with documentReport as
    // the default.
    const report::Report layout =
        report::ReportLayoutStore(connection)
            .layoutFor(transactionCode() + QStringLiteral(".document"), documentReport(mMember));
    QString error;
    // A failed preview shows its error text as a warning.
    if (!report::presentReport(layout, data, report::Destination::Preview, this, &error))
        showMessage(error, Prompt::Icon::Warning);
}
