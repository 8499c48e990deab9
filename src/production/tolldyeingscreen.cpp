/*
 * Declares and prints the toll dyeing and drying screen: a sending form and, with `receipt`, a
 * receiving form. The constructor fills one DocumentDeclaration with the browse view, header
 * fields, line columns, item, colour and place lookups, defaults, save rules and print hooks, then
 * hands it to declare(). The process kind chosen in the header selects which item kind the item
 * list offers. Colour names on the lines come from mColours, which the colour lookup fills.
 * kilograms() computes each line's kilograms when it is saved. printDocument() and the browse
 * print use the two layouts built in the reports namespace, adding the signatories from the
 * transaction type.
 */
#include "tolldyeingscreen.h"

#include "documents/documentprinting.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/report/reportbuilder.h"
#include "documents/documentsession.h"

#include <QCheckBox>
#include <QDate>

using namespace Stage;

namespace {

// Items of the kind :pjns with their unit, paired with the place :ptempat (797), or with every process
// place of the location :pjns (798, :pproses = '1'). The item "21.14581" is never sent for toll processing.
const QString kItemListSql = QStringLiteral(
    "select i.nama_item, i.kd_item, i.rasio, i.kd_satuan, s.satuan, l.kd_sub_lokasi "
    "from orvena_db3.item i "
    "left join orvena_db3.satuan s on s.kd_satuan = i.kd_satuan "
    "join orvena_db3.sub_lokasi l "
    "  on (:pproses::varchar = '1' and l.kd_lokasi = :pjns::varchar and l.jns_lokasi = 'PROSES') "
    "  or (:pproses::varchar <> '1' and l.kd_sub_lokasi = :ptempat::varchar) "
    "where i.kd_jns_item = :pjns::varchar and i.kd_item <> '21.14581' "
    "order by i.nama_item, i.kd_item, l.kd_sub_lokasi");

// The browse lists of periods from this day on read the newer view.
const QDate kNewerViewSince(2017, 1, 1);

// The three choices of the header field "jenis". printDocument prints the first two as they stand
// and prints anything else as the third, so their order matters.
const QString kProcessKinds[] = {QStringLiteral("CELUP"), QStringLiteral("PENGERING"),
                                 QStringLiteral("CELUP + PENGERING")};

// The item kind the list offers for a process kind: 797 dyeing unless "PENGERING", 798 drying unless
// "CELUP".
QString itemKind(bool receipt, const QString &jenis) {
    // Receipt gives "21" only for "CELUP", so "CELUP + PENGERING" or an empty kind gives "22".
    // Sending gives "22" only for "PENGERING", so the combined kind gives "21".
    if (receipt)
        return jenis == QLatin1String("CELUP") ? QStringLiteral("21") : QStringLiteral("22");
    return jenis == QLatin1String("PENGERING") ? QStringLiteral("22") : QStringLiteral("21");
}

namespace reports {

using namespace report;
using namespace report::build;

constexpr double Width = 190; // the half sheet and A4, 10 mm margins
// Formats for whole pieces and two-decimal kilograms used by the reports; the browse fields and
// the line footers show kilograms with Kilograms4 instead.
const QString Pieces = QStringLiteral("#,0;-#,0;-");
const QString Kilograms = QStringLiteral("#,0.00;-#,0.00;-");

// Right-aligned column whose totals row shows the sum of its field. A non-empty `group` puts it
// under a shared heading, as "JUMLAH" over Kg and Pcs.
Column summedColumn(const QString &field, const QString &title, double width, const QString &format,
                    const QString &group = {}) {
    Column c = column(field, title, width, format, Qt::AlignRight);
    c.total = ValueSource::Sum;
    c.group = group;
    return c;
}

// Left-aligned column that wraps long text such as item and colour names, optionally under a
// shared heading.
Column wrappedColumn(const QString &field, const QString &title, double width, const QString &group = {}) {
    Column c = column(field, title, width);
    c.wordWrap = true;
    c.group = group;
    return c;
}

// "label : value" on one line of the document head.
void labelled(Band &b, const QString &name, const QString &label, double x, double y, double valueWidth,
              const QString &format = {}) {
    // The label is 20 mm wide and the value starts right after it on the same 4.5 mm line. The
    // value element is named after the print-data parameter, so `name` must match that key.
    b.elements.append(text(QStringLiteral("label_") + name, label, QRectF(x, y, 20, 4.5)));
    b.elements.append(parameter(name, name, QRectF(x + 20, y, valueWidth, 4.5), format));
}

// The printed toll document: company, number, the transaction name with the process kind under it, the
// quality-document number, reference, date, division, shift and group; the lines NO, ITEM, WARNA, SATUAN
// ("PCS"), JUMLAH (QTY7), LOKASI (KD_SUB_LOKASI2); "TOTAL"; "Catatan :"; four signatures; the print stamp
// and the distribution at the page foot.
Report document() {
    Report r;
    r.name = QStringLiteral("797/798. Maklon - Dokumen");
    // Declared on the half sheet; present() may put it on A4 when printDocument is called with
    // `a4`.
    r.page.setPaper(QStringLiteral("A5"));
    r.page.marginsMm = QMarginsF(10, 8, 10, 8);
    // NO keeps counting across pages instead of restarting on each page.
    r.rowNumbering = RowNumbering::Continuous;
    Column unit = column(QStringLiteral("satuan"), QStringLiteral("SATUAN"), 18);
    // A static column prints the text held in `field`, so every row shows "PCS". Its totals cell
    // carries "TOTAL" to the left of the JUMLAH sum.
    unit.source = ValueSource::Static;
    unit.field = QStringLiteral("PCS");
    unit.totalText = QStringLiteral("TOTAL");
    // Widths add up to 9+62+40+18+25+24 = 178 mm, less than the 190 mm Width the title elements
    // span.
    r.columns = {rowNumberColumn(QStringLiteral("NO"), 9),
                 wrappedColumn(QStringLiteral("KETERANGAN"), QStringLiteral("ITEM"), 62),
                 wrappedColumn(QStringLiteral("WARNA"), QStringLiteral("WARNA"), 40),
                 unit,
                 summedColumn(QStringLiteral("QTY7"), QStringLiteral("JUMLAH"), 25, Pieces),
                 column(QStringLiteral("KD_SUB_LOKASI2"), QStringLiteral("LOKASI"), 24)};

    // 42 mm tall, enough for the last title element, the sentence at y 32 with height 5, ending at
    // 37 mm.
    Band title = band(QStringLiteral("title"), BandKind::Title, 42, font(8));
    title.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"),
                                    QRectF(0, 0, 100, 6), QString(), Qt::AlignLeft, font(10, true)));
    // Label at x 110 and the number from x 132 to 190, right-aligned so it ends at the right
    // margin.
    title.elements.append(text(QStringLiteral("labelNoNota"), QStringLiteral("No. Nota"),
                               QRectF(Width - 80, 0.5, 22, 6), Qt::AlignLeft, font(10)));
    title.elements.append(parameter(QStringLiteral("no_nota"), QStringLiteral("no_nota"),
                                    QRectF(Width - 58, 0, 58, 6), QString(), Qt::AlignRight, font(12, true)));
    title.elements.append(parameter(QStringLiteral("nama_transaksi"), QStringLiteral("nama_transaksi"),
                                    QRectF(0, 7, Width, 6), QString(), Qt::AlignHCenter,
                                    font(12, true, false, true)));
    title.elements.append(parameter(QStringLiteral("jenis_proses"), QStringLiteral("jenis_proses"),
                                    QRectF(0, 13, Width, 5), QString(), Qt::AlignHCenter, font(9, true)));
    title.elements.append(text(QStringLiteral("labelNoDoc"), QStringLiteral("No.Doc :"),
                               QRectF(140, 13, 16, 4), Qt::AlignLeft, font(7)));
    title.elements.append(parameter(QStringLiteral("doc_iso"), QStringLiteral("doc_iso"),
                                    QRectF(156, 13, 34, 4), QString(), Qt::AlignLeft, font(7)));
    // Two head lines at y 19.5 and 24.5, with labels at x 0 and 120 and their values 20 mm further
    // right.
    labelled(title, QStringLiteral("no_bukti"), QStringLiteral("No. Bukti :"), 0, 19.5, 80);
    labelled(title, QStringLiteral("tgl"), QStringLiteral("Tanggal :"), 120, 19.5, 50,
             QStringLiteral("dd mmm yyyy"));
    labelled(title, QStringLiteral("divisi"), QStringLiteral("Divisi :"), 0, 24.5, 95);
    labelled(title, QStringLiteral("shift_grup"), QStringLiteral("Shift/ Grup :"), 120, 24.5, 50);
    title.elements.append(text(QStringLiteral("kalimat"),
                               QStringLiteral("Telah diserahkan barang-barang berikut :"),
                               QRectF(0, 32, Width, 5)));

    Band heads =
        band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 6, font(7, true), ColumnRow::Titles);
    heads.columnBorders = true;
    Band lines = band(QStringLiteral("detail"), BandKind::Detail, 4.5, font(7), ColumnRow::Cells);
    Band sums = band(QStringLiteral("jumlah"), BandKind::Summary, 5.5, font(7, true), ColumnRow::Totals);
    // Line over the totals, drawn only as wide as the table (178 mm here), not the full 190 mm.
    sums.elements.append(rule(QStringLiteral("garisJumlah"), 0, 0, r.tableWidth()));
    Band notes = band(QStringLiteral("catatan"), BandKind::Summary, 6, font(8));
    notes.elements.append(
        text(QStringLiteral("labelCatatan"), QStringLiteral("Catatan :"), QRectF(0, 1, 18, 4.5)));
    // The remark starts after the 18 mm label and wraps within the remaining width.
    Element remark =
        parameter(QStringLiteral("keterangan"), QStringLiteral("keterangan"), QRectF(18, 1, Width - 18, 4.5));
    remark.wordWrap = true;
    notes.elements.append(remark);
    Band signs = signatureBand(QStringLiteral("tandaTangan"), BandKind::Summary, 4, Width, font(8));
    // Every signature element moves 3 mm down and the band grows by the same 3 mm. This leaves a
    // gap under the notes while keeping the moved elements inside the band.
    for (Element &e : signs.elements)
        e.geometry.translate(0, 3);
    signs.height += 3;
    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 5, font(7));
    // Print stamp on the left half of the foot, distribution right-aligned on the right half.
    footer.elements.append(
        system(QStringLiteral("cetak"), SystemValue::PrintStamp, QRectF(0, 1, Width * 0.5, 4)));
    footer.elements.append(parameter(QStringLiteral("distribusi"), QStringLiteral("distribusi"),
                                     QRectF(Width * 0.5, 1, Width * 0.5, 4), QString(), Qt::AlignRight));
    // Bands are listed in the order the three Summary bands print: totals, then notes, then
    // signatures.
    r.bands = {title, heads, lines, sums, notes, signs, footer};
    return r;
}

// The printed list of the browse page: company, `heading` with the period; rows NO, NO. NOTA, BARANG (Kode,
// Nama), WARNA, JUMLAH (Kg QTY2, Pcs QTY7); "TOTAL"; "Mengetahui," the supervisor ("Sub Dept Head Dyeing")
// and "Dibuat Oleh," the user ("Adm Dyeing"); the print stamp at the page foot.
Report list(const QString &heading) {
    Report r;
    r.name = QStringLiteral("797/798. Maklon - Daftar");
    // Without its own margins the list takes the page's default margins. Its columns add up to
    // 9+26+18+46+34+30+27 = 190 mm, the full Width.
    r.page.setPaper(QStringLiteral("A4"));
    r.rowNumbering = RowNumbering::Continuous;
    // The colour column sits just left of the two sums, so its totals cell carries "TOTAL".
    Column colour = wrappedColumn(QStringLiteral("WARNA"), QStringLiteral("WARNA"), 34);
    colour.totalText = QStringLiteral("TOTAL");
    r.columns = {
        rowNumberColumn(QStringLiteral("NO"), 9),
        column(QStringLiteral("NO_NOTA"), QStringLiteral("NO. NOTA"), 26),
        wrappedColumn(QStringLiteral("KODE_BRG"), QStringLiteral("Kode"), 18, QStringLiteral("BARANG")),
        wrappedColumn(QStringLiteral("NAMA_BRG"), QStringLiteral("Nama"), 46, QStringLiteral("BARANG")),
        colour,
        summedColumn(QStringLiteral("QTY2"), QStringLiteral("Kg"), 30, Kilograms, QStringLiteral("JUMLAH")),
        summedColumn(QStringLiteral("QTY7"), QStringLiteral("Pcs"), 27, Pieces, QStringLiteral("JUMLAH"))};

    Band title = band(QStringLiteral("title"), BandKind::Title, 22, font(8));
    title.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"),
                                    QRectF(0, 0, 120, 5), QString(), Qt::AlignLeft, font(10, true)));
    // The caption comes from the caller: "TERIMA HASIL MAKLON" on receipt, "SURAT JALAN MAKLON"
    // when sending.
    title.elements.append(
        text(QStringLiteral("judul"), heading, QRectF(0, 7, Width, 6), Qt::AlignHCenter, font(11, true)));
    title.elements.append(system(QStringLiteral("periode"), SystemValue::Period, QRectF(0, 13.5, Width, 4),
                                 QString(), Qt::AlignHCenter));
    Band heads =
        band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 9, font(7, true), ColumnRow::Titles);
    heads.columnBorders = true;
    Band rows = band(QStringLiteral("detail"), BandKind::Detail, 4.5, font(7), ColumnRow::Cells);
    Band sums = band(QStringLiteral("jumlah"), BandKind::Summary, 5.5, font(7, true), ColumnRow::Totals);
    sums.elements.append(rule(QStringLiteral("garisJumlah"), 0, 0, r.tableWidth()));

    // Two 95 mm blocks side by side at x 0 and 95. Each has a caption at y 4, room to sign, the
    // name parameter at y 20 and the fixed role at y 24.5.
    Band sign = band(QStringLiteral("tandaTangan"), BandKind::Summary, 30, font(8));
    const FontSpec nameFont = font(8, true, false, true);
    const FontSpec roleFont = font(8, false, true);
    const double half = Width / 2;
    const struct {
        const char *caption, *parameter, *role;
        double x;
    } blocks[] = {{"Mengetahui,", "pengawas", "Sub Dept Head Dyeing", 0},
                  {"Dibuat Oleh,", "pembuat", "Adm Dyeing", half}};
    for (const auto &b : blocks) {
        // The parameter name serves both as the name element and as its data key. The "label_" and
        // "jabatan_" prefixes keep the other two element names of each block distinct.
        const QString p = QLatin1String(b.parameter);
        sign.elements.append(text(QStringLiteral("label_") + p, QLatin1String(b.caption),
                                  QRectF(b.x, 4, half, 4), Qt::AlignHCenter));
        sign.elements.append(
            parameter(p, p, QRectF(b.x, 20, half, 4), QString(), Qt::AlignHCenter, nameFont));
        sign.elements.append(text(QStringLiteral("jabatan_") + p, QLatin1String(b.role),
                                  QRectF(b.x, 24.5, half, 4), Qt::AlignHCenter, roleFont));
    }
    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 6, font(7));
    // Stamp right-aligned from x 100 to 190.
    footer.elements.append(system(QStringLiteral("cetak"), SystemValue::PrintStamp,
                                  QRectF(Width - 90, 1.5, 90, 4), QString(), Qt::AlignRight));
    r.bands = {title, heads, rows, sums, sign, footer};
    return r;
}

} // namespace reports

} // namespace

// The kilograms a line moves, rounded to 4 decimals. With source pieces present it scales the
// source's weight per piece: 50 kg over 20 pcs, moving 8 pcs, gives 2.5 × 8 = 20 kg. With zero or
// negative source pieces it falls back to the item ratio: 8 pcs × 1.25 gives 10 kg.
double TollDyeingScreen::kilograms(double kgSource, double piecesSource, double pieces, double ratio) {
    if (piecesSource > 0)
        return roundTo(kgSource / piecesSource * pieces, 4);
    return roundTo(pieces * ratio, 4);
}

TollDyeingScreen::TollDyeingScreen(DocumentSession &session, bool receipt, const QString &componentName,
                                   QWidget *parent)
    : DocumentScreen(session, parent)
    , mReceipt(receipt) {
    DocumentDeclaration d;
    d.componentName = componentName;
    d.family = DocumentFamily::tollDyeing();
    // Periods starting on or after kNewerViewSince read the fixed newer view. Earlier periods read
    // "orvena_db3.v" followed by the lower-cased component name.
    d.browseViewFor = [componentName](const QDate &start) {
        return start >= kNewerViewSince ? QStringLiteral("orvena_db3.vsjmaklonfrm")
                                        : QStringLiteral("orvena_db3.v") + componentName.toLower();
    };
    d.browseDateField = QStringLiteral("tanggal");
    const QString source = QStringLiteral("ASAL");
    const QString target = QStringLiteral("TUJUAN");
    d.browseColumns = dyedHandOverBrowseColumns(false);
    d.browseFooters = handOverBrowseFooters();

    // "jenis" is an 18-wide choice of the three process kinds; the item lookup reads it each time
    // the list is bound.
    d.headerFields = {referenceField(QStringLiteral("No. Bukti")),
                      {QStringLiteral("jenis"),
                       QStringLiteral("Jenis"),
                       HeaderField::Kind::Choice,
                       18,
                       {kProcessKinds[0], kProcessKinds[1], kProcessKinds[2]}},
                      dateField(),
                      shiftField(),
                      groupField(),
                      divisionField(),
                      remarkField()};
    d.headerLookups = {divisionLookup()};

    // Receipt makes KODE 11 wide instead of 6 and changes the fourth value of the target place and
    // target kilograms columns. The last value groups columns under WARNA, ASAL or TUJUAN.
    d.lineColumns = {
        {QStringLiteral("kd_item"), receipt ? 11 : 6, QStringLiteral("KODE")},
        {QStringLiteral("keterangan"), 16, QStringLiteral("ITEM"), true},
        {QStringLiteral("rasio"), 7, QStringLiteral("RASIO"), true},
        {QStringLiteral("kd_warna"), 6, receipt ? QStringLiteral("Kode") : QStringLiteral("KODE"), false,
         QStringLiteral("WARNA")},
        {QStringLiteral("warna"), 17, QStringLiteral("Warna"), true, QStringLiteral("WARNA")},
        {QStringLiteral("kd_sub_lokasi"), 8, QStringLiteral("Lokasi"), true, source},
        {QStringLiteral("qty1"), 8, QStringLiteral("Kg"), true, source},
        {QStringLiteral("qty6"), 7, QStringLiteral("Pcs"), true, source},
        {QStringLiteral("kd_sub_lokasi2"), 9, QStringLiteral("Lokasi"), !receipt, target},
        {QStringLiteral("qty2"), 9, QStringLiteral("Kg"), !receipt, target},
        {QStringLiteral("qty7"), 7, QStringLiteral("Pcs"), false, target},
        {QStringLiteral("kd_item2"), 8, QStringLiteral("NO LOT")},
    };
    // "warna" is a calculated text field, not stored on the line. Each calculation looks the
    // line's colour code up in mColours and shows the name found there.
    d.calculatedLineFields = {{QStringLiteral("warna"), int(FieldType::Text)}};
    d.lineFormats = handOverLineFormats();
    d.lineCalcFields = [this](DocumentScreen &, Dataset &line) {
        line.field(QStringLiteral("warna"))
            .setValue(mColours.value(line.field(QStringLiteral("kd_warna")).asString()).toString(), true);
    };

    LookupDeclaration items;
    items.field = QStringLiteral("kd_item");
    items.name = QStringLiteral("QItem");
    items.sql = kItemListSql;
    items.columns = {{QStringLiteral("nama_item"), 30, QStringLiteral("NAMA ITEM")},
                     {QStringLiteral("kd_item"), 10, QStringLiteral("Kode ITEM")},
                     {QStringLiteral("rasio"), 7, QStringLiteral("RASIO")}};
    items.keyField = QStringLiteral("kd_item");
    // Binding happens with the current header, so changing "jenis" changes the item kind. Receipt
    // passes pproses '1', so the query ignores ptempat and pairs each item with every PROSES place
    // of that kind. Sending pairs items only with ptempat, e.g. "21-20000" for kind "21".
    items.bind = [receipt](DocumentScreen &screen, Dataset &list, const QString &) {
        const QString kind = itemKind(receipt, screen.QMaster().field(QStringLiteral("jenis")).asString());
        list.setParam(QStringLiteral("pjns"), kind);
        list.setParam(QStringLiteral("pproses"), receipt ? QStringLiteral("1") : QStringLiteral("0"));
        list.setParam(QStringLiteral("ptempat"), kind + QStringLiteral("-20000"));
    };
    // Choosing an item resets the source quantities to zero. Only a sending line also takes the
    // listed place as its source. A receiving line keeps the source set by lineDefaults.
    items.chosen = [receipt](DocumentScreen &, const Dataset &list, Dataset &line) {
        copyFromList(list, line,
                     {{"keterangan", "nama_item"}, {"rasio", "rasio"}, {"kd_satuan", "kd_satuan"}});
        zero(line, {"qty1", "qty6"});
        if (!receipt)
            copyFromList(list, line, {{"kd_sub_lokasi", "kd_sub_lokasi"}});
    };

    LookupDeclaration colours;
    colours.field = QStringLiteral("kd_warna");
    colours.name = QStringLiteral("QWarna");
    colours.sql = QStringLiteral(
        "select a.kd_warna, a.warna from orvena_db3.warna_baru a where a.isfixed = '1' order by a.warna");
    colours.columns = {{QStringLiteral("kd_warna"), 6, QStringLiteral("KD_WARNA")},
                       {QStringLiteral("warna"), 30, QStringLiteral("WARNA")}};
    colours.keyField = QStringLiteral("kd_warna");
    // Storing code and name lets lineCalcFields show the chosen colour's name without another
    // query.
    colours.chosen = [this](DocumentScreen &, const Dataset &list, Dataset &) {
        mColours.remember(list.field(QStringLiteral("kd_warna")).asString(),
                          list.field(QStringLiteral("warna")).value());
    };
    d.lineLookups = {items, colours};
    // Only receipt lets the user pick a target place, from the LOKASI places of locations 21 and
    // 22.
    if (receipt) {
        LookupDeclaration places;
        places.field = QStringLiteral("kd_sub_lokasi2");
        places.name = QStringLiteral("QLokasi");
        places.sql = QStringLiteral("select * from orvena_db3.sub_lokasi where jns_lokasi='LOKASI' and "
                                    "kd_lokasi in ('21','22') order by kd_sub_lokasi");
        places.columns = {{QStringLiteral("kd_sub_lokasi"), 12, QStringLiteral("LOKASI")},
                          {QStringLiteral("jns_lokasi"), 10, QStringLiteral("JENIS")}};
        places.keyField = QStringLiteral("kd_sub_lokasi");
        d.lineLookups.append(places);
    }

    // Sums of the current document's stored lines, shown under the source and target pieces and
    // kilograms columns.
    d.totalsSql =
        QStringLiteral("select sum(qty6) as pcsaw, sum(qty1) as kgaw, sum(qty7) as pcs, sum(qty2) as kg "
                       "from orvena_db3.bukti_detail_mkl a where ibukti = :ibukti");
    d.lineFooters = {{QStringLiteral("pcsaw"), QStringLiteral("qty6"), Pieces},
                     {QStringLiteral("kgaw"), QStringLiteral("qty1"), Kilograms4},
                     {QStringLiteral("pcs"), QStringLiteral("qty7"), Pieces},
                     {QStringLiteral("kg"), QStringLiteral("qty2"), Kilograms4}};
    d.notice = QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO MASTER ITEM DAN QTY SUDAH SESUAI !!!");

    // A new header gets status "MUTASI". An item list still open is hidden and its dataset closed,
    // so it is read again with the new header's process kind.
    d.headerDefaults = [](DocumentScreen &screen, Dataset &header) {
        assign(header, QStringLiteral("status"), QStringLiteral("MUTASI"));
        if (LookupList *list = screen.lookupList(QStringLiteral("kd_item"))) {
            list->hide();
            list->dataset()->close();
        }
    };
    // Quantities start at zero. Receipt fixes the source to TollPlace and the target to
    // "22-00000". Sending fixes only the target to TollPlace and leaves the source to the item
    // lookup.
    d.lineDefaults = [receipt](DocumentScreen &, Dataset &line) {
        zero(line, {"qty1", "qty2", "qty6", "qty7"});
        if (receipt) {
            assign(line, QStringLiteral("kd_sub_lokasi"), TollPlace);
            assign(line, QStringLiteral("kd_sub_lokasi2"), QStringLiteral("22-00000"));
        } else {
            assign(line, QStringLiteral("kd_sub_lokasi2"), TollPlace);
        }
    };

    // The compute rule comes first so qty2 is filled before requireNonZero checks it. For example,
    // a line with qty7 0 gets qty2 0 and is refused with "QTY dipindah harus diisi !".
    d.lineRules = {
        SaveRule::compute([](Dataset &line) {
            assign(line, QStringLiteral("qty2"),
                   kilograms(number(line, QStringLiteral("qty1")), number(line, QStringLiteral("qty6")),
                             number(line, QStringLiteral("qty7")), number(line, QStringLiteral("rasio"))));
        }),
        SaveRule::requireFilled(QStringLiteral("kd_item"), QStringLiteral("BARANG harus diisi !")),
        SaveRule::requireFilled(QStringLiteral("kd_sub_lokasi2"),
                                QStringLiteral("LOKASI TUJUAN harus diisi !")),
        SaveRule::refuse(QStringLiteral("LOKASI TUJUAN harus berbeda !"),
                         [](const Dataset &line) {
                             // Two empty places would compare equal, but the target is already
                             // required by the rule before. An empty source with a filled target
                             // passes here and is caught by the last rule.
                             return line.field(QStringLiteral("kd_sub_lokasi2")).asString() ==
                                    line.field(QStringLiteral("kd_sub_lokasi")).asString();
                         }),
        SaveRule::requireNonZero(QStringLiteral("qty2"), QStringLiteral("QTY dipindah harus diisi !")),
        SaveRule::requireFilled(QStringLiteral("kd_sub_lokasi"), QStringLiteral("LOKASI harus diisi !")),
    };

    d.periodRule = PeriodRule::MonthDates;
    d.exports = {ExportButton{ExportDialogue::Variant::Xlk, QStringLiteral("SERAH TERIMA")}};
    d.printDocument = [this](DocumentScreen &, bool a4, bool preview) { printDocument(a4, preview); };
    // The same caption is used for printing and designing the list, so the designed layout matches
    // the printed one.
    const QString heading =
        receipt ? QStringLiteral("TERIMA HASIL MAKLON") : QStringLiteral("SURAT JALAN MAKLON");
    d.printBrowse = [this, heading](DocumentScreen &) {
        DocumentPrinting::printList(*this, reports::list(heading), listSignatories());
    };
    d.designBrowse = [this, heading](DocumentScreen &) {
        DocumentPrinting::designList(*this, reports::list(heading), listSignatories());
    };

    declare(std::move(d));
    mColours.follow(*this);
    // Browse fields are redefined after declare() so dates show as day/month/year, kilograms with
    // four decimals and pieces as whole numbers.
    QBrowse()
        .defineField(QStringLiteral("tanggal"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    for (const char *name : {"qty1", "qty2"})
        QBrowse().defineField(QLatin1String(name), FieldType::Numeric).setDisplayFormat(Kilograms4);
    for (const char *name : {"qty6", "qty7"})
        QBrowse().defineField(QLatin1String(name), FieldType::Numeric).setDisplayFormat(Pieces);
    previewBox()->setChecked(true);
}

void TollDyeingScreen::printDocument(bool a4, bool preview) {
    // The left join keeps lines whose colour code has no row in warna_baru; their warna comes back
    // empty. Lines print in entry order by ibukti_detail.
    const DocumentPrinting::PrintedDocument document = DocumentPrinting::readDocument(
        *this, QStringLiteral("select d.*, w.warna from orvena_db3.bukti_detail_mkl d "
                              "left join orvena_db3.warna_baru w on w.kd_warna = d.kd_warna "
                              "where d.ibukti = :ibukti order by d.ibukti_detail"));
    report::ReportData data = DocumentPrinting::documentData(*this, document);
    // Signed by the transaction type's four signatories.
    const QVariantMap transaksi = DocumentPrinting::transactionType(*this);
    // Copies twelve parameters, ttd1..ttd4, div1..div4 and jab1..jab4, from the transaction type
    // under the same names.
    for (int i = 1; i <= 4; ++i)
        for (const char *name : {"ttd", "div", "jab"})
            data.parameters.insert(QLatin1String(name) + QString::number(i),
                                   transaksi.value(QLatin1String(name) + QString::number(i)));
    const QString jenis = document.header.value(QStringLiteral("jenis")).toString();
    // "CELUP" and "PENGERING" print as stored. Any other value, the combined kind or an empty one,
    // prints as "CELUP + PENGERING".
    data.parameters.insert(QStringLiteral("jenis_proses"),
                           jenis == kProcessKinds[0] || jenis == kProcessKinds[1] ? jenis : kProcessKinds[2]);
    // The stored layout under the "document" key is looked up through layoutKey, with
    // reports::document() as the declared layout. `preview` and `a4` come from the screen's
    // choices.
    DocumentPrinting::present(*this, DocumentPrinting::layoutKey(*this, QStringLiteral("document")),
                                reports::document(), data, preview, a4);
}

// The keys match the parameter names in the signature band of reports::list.
QVariantMap TollDyeingScreen::listSignatories() {
    // "Mengetahui," the dyeing supervisor (the transaction type's third signatory), "Dibuat Oleh," the user.
    return {{QStringLiteral("pengawas"),
             DocumentPrinting::transactionType(*this).value(QStringLiteral("ttd3"))},
            {QStringLiteral("pembuat"), session().userName()}};
}
