/*
 * Shows the jet-dyeing work in progress for a period, per construction, read from the server
 * function finfo_wip_jetdyeing. For each of seven stock groups the server supplies pieces and
 * metres, and kilograms() derives the kilograms on the client. The constructor declares a single
 * view: grid columns, footers, calculated fields, a zero filter, a daily end-stock chart and two
 * printed reports. Report A is landscape pieces and metres; report B is portrait kilograms. It
 * then replaces the daily and monthly print buttons with a format choice and one Print button that
 * picks the report. kGroups drives both the grid and report A, so their column orders always
 * agree.
 */
#include "twip_jetdyeingfrm.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/formats.h"
#include "core/report/reportbuilder.h"
#include "core/report/reportrenderer.h"
#include "reports/periodinfolayouts.h"
#include "rights/screenopening.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Three semicolon-separated sections: positives, negatives in parentheses, and zero shown as "-".
// The grid footers, the kilogram cell formats and every figure column of both reports share it.
const QString Quantity = QStringLiteral("0.0,0;(0.0,0);-");

// The groups of the grid and of report A: their title, the pieces and metres columns, the kilogram column.
struct Group {
    // title heads the group in the grid and printed heads it in report A. pieces, metres and kg
    // are the dataset field names of the group's three figures.
    const char *title, *printed, *pieces, *metres, *kg;
};
// The order here is the column order of the grid and of report A. For example, the first entry
// yields QTY_AWL, QTY_AWL2 and KG_AWL under "STOK AWAL".
const Group kGroups[] = {
    {"STOK AWAL", "STOK AWAL", "QTY_AWL", "QTY_AWL2", "KG_AWL"},
    {"PEMASUKAN", "MASUK", "QTY1", "QTY2", "KG1"},
    {"RE PROSES", "RE PROSES", "QTY3", "QTY4", "KG2"},
    {"PENGELUARAN", "KELUAR", "QTY5", "QTY6", "KG3"},
    {"KOREKSI MASUK", "KOREKSI (IN)", "QTY7", "QTY8", "KG4"},
    {"KOREKSI KELUAR", "KOREKSI (OUT)", "QTY9", "QTY10", "KG5"},
    {"STOK AKHIR", "STOK AKHIR", "QTY_AKHIR", "QTY_AKHIR2", "KG_AKHIR"},
};

// Folio paper, 215.9 by 330.2 mm, set as custom size, with 8 mm side margins and 12.7 mm bottom
// margin. The printable width is therefore the paper width less 16 mm, as the reports below
// compute it.
report::Report folio(const QString &name, bool landscape, double top) {
    report::Report r;
    r.name = name;
    r.page.paper = QStringLiteral("Custom");
    r.page.widthMm = 215.9;
    r.page.heightMm = 330.2;
    r.page.landscape = landscape;
    r.page.marginsMm = QMarginsF(8, top, 8, 12.7);
    return r;
}

// Title band, column heads, detail, "TOTAL" with the sums, the place-and-date line and the two signatures,
// the print stamp at the page foot: what reports A and B share.
void addBands(report::Report &r, const QString &title, double width) {
    using namespace report;
    using namespace report::build;
    // The title band is 24 mm high and its four elements stack at 0, 5, 11 and 17 mm. The centred
    // title and period lines span the full printable width passed in.
    Band head = band(QStringLiteral("title"), BandKind::Title, 24, font(8));
    head.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("PERUSAHAAN"),
                                   QRectF(0, 0, 120, 5), QString(), Qt::AlignLeft, font(10, true)));
    head.elements.append(parameter(QStringLiteral("usaha"), QStringLiteral("ALAMAT1"), QRectF(0, 5, 120, 4)));
    head.elements.append(
        text(QStringLiteral("judul"), title, QRectF(0, 11, width, 6), Qt::AlignHCenter, font(11, true)));
    head.elements.append(parameter(QStringLiteral("periode"), QStringLiteral("PERIODE_JD"),
                                   QRectF(0, 17, width, 4), QString(), Qt::AlignHCenter));
    Band heads =
        band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 9, font(7, true), ColumnRow::Titles);
    heads.columnBorders = true;
    Band rows = band(QStringLiteral("detail"), BandKind::Detail, 4, font(7), ColumnRow::Cells);
    Band sums = band(QStringLiteral("jumlah"), BandKind::Summary, 5, font(7, true), ColumnRow::Totals);
    // The sum rule takes r.tableWidth(), so the report's columns must already be set before
    // addBands runs, as both report builders do.
    sums.elements.append(rule(QStringLiteral("garisJumlah"), 0, 0, r.tableWidth()));
    // The signature area is split into two halves of the width. The left half holds "Mengetahui"
    // over the manager's name, and the right holds "Administrasi" over the USER parameter, each
    // with its job title below.
    Band sign = band(QStringLiteral("tandaTangan"), BandKind::Summary, 36, font(8));
    sign.elements.append(parameter(QStringLiteral("tempat"), QStringLiteral("TEMPAT_TANGGAL"),
                                   QRectF(width / 2, 3, width / 2, 4), QString(), Qt::AlignHCenter));
    const FontSpec nameFont = font(8, true, false, true);
    const double half = width / 2;
    sign.elements.append(text(QStringLiteral("labelMengetahui"), QStringLiteral("Mengetahui"),
                              QRectF(0, 8, half, 4), Qt::AlignHCenter));
    sign.elements.append(text(QStringLiteral("pengawas"), PeriodInfoLayouts::ManagerName,
                              QRectF(0, 24, half, 4), Qt::AlignHCenter, nameFont));
    sign.elements.append(text(QStringLiteral("jabatanPengawas"), QStringLiteral("Sub Dept Head Dyeing"),
                              QRectF(0, 28.5, half, 4), Qt::AlignHCenter));
    sign.elements.append(text(QStringLiteral("labelAdministrasi"), QStringLiteral("Administrasi"),
                              QRectF(half, 8, half, 4), Qt::AlignHCenter));
    sign.elements.append(parameter(QStringLiteral("pembuat"), QStringLiteral("USER"),
                                   QRectF(half, 24, half, 4), QString(), Qt::AlignHCenter, nameFont));
    sign.elements.append(text(QStringLiteral("jabatanPembuat"), QStringLiteral("Adm Dyeing"),
                              QRectF(half, 28.5, half, 4), Qt::AlignHCenter));
    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 5, font(7));
    // The print stamp sits right-aligned in the last 90 mm of the printable width.
    footer.elements.append(system(QStringLiteral("cetak"), SystemValue::PrintStamp,
                                  QRectF(width - 90, 1, 90, 4), QString(), Qt::AlignRight));
    // Bands are listed in print order; both summary bands follow the detail band, the totals
    // first.
    r.bands = {head, heads, rows, sums, sign, footer};
}

// A right-aligned figure column in the Quantity format, summed on the TOTAL row and placed under
// the given group heading. Report B passes an empty group for every column outside the KOREKSI
// pair.
report::Column figure(const char *field, const char *title, double width, const char *group) {
    report::Column c =
        report::build::column(QLatin1String(field), QLatin1String(title), width, Quantity, Qt::AlignRight);
    c.group = QLatin1String(group);
    c.total = report::ValueSource::Sum;
    return c;
}

// Report A: pieces and metres per group, Folio landscape.
report::Report piecesAndMetres() {
    // Landscape gives 330.2 - 16 = 314.2 mm of width. The columns use 14 + 48 + 7 groups × 2 × 18
    // = 314 mm of it.
    report::Report r = folio(QStringLiteral("WIP Jet Dyeing - A"), true, 7.5);
    const double width = 330.2 - 16;
    report::Column code = report::build::column(QStringLiteral("KD_KONSTRUKSI"), QStringLiteral("KODE"), 14);
    code.totalText = QStringLiteral("TOTAL");
    report::Column name =
        report::build::column(QStringLiteral("NAMA_KONSTRUKSI"), QStringLiteral("KONSTRUKSI"), 48);
    name.wordWrap = true;
    r.columns = {code, name};
    for (const Group &g : kGroups) {
        r.columns.append(figure(g.pieces, "Ptg", 18, g.printed));
        r.columns.append(figure(g.metres, "Mtr", 18, g.printed));
    }
    addBands(r, QStringLiteral("LAPORAN WIP JET DYEING"), width);
    return r;
}

// Report B: kilograms per figure, Folio portrait.
report::Report kilogramsReport() {
    report::Report r = folio(QStringLiteral("WIP Jet Dyeing - B"), false, 10);
    // Portrait gives 215.9 - 16 = 199.9 mm of width. The columns take 14 + 46 + 4 × 20 + 2 × 19 +
    // 21 = 199 mm.
    const double width = 215.9 - 16;
    report::Column code = report::build::column(QStringLiteral("KD_KONSTRUKSI"), QStringLiteral("KODE"), 14);
    code.totalText = QStringLiteral("TOTAL");
    report::Column name =
        report::build::column(QStringLiteral("NAMA_KONSTRUKSI"), QStringLiteral("KONSTRUKSI"), 46);
    name.wordWrap = true;
    r.columns = {code,
                 name,
                 figure("KG_AWL", "STOK AWAL", 20, ""),
                 figure("KG1", "MASUK", 20, ""),
                 figure("KG2", "RE PROSES", 20, ""),
                 figure("KG3", "KELUAR", 20, ""),
                 figure("KG4", "Masuk", 19, "KOREKSI"),
                 figure("KG5", "Keluar", 19, "KOREKSI"),
                 figure("KG_AKHIR", "STOK AKHIR", 21, "")};
    addBands(r, QStringLiteral("LAPORAN WIP JET DYEING PER KILO GRAM"), width);
    return r;
}

} // namespace

// Three rules are checked in turn, and a later match overwrites an earlier one. METER outside
// construction 230 gives metres × ratio. Construction 230 in any unit gives metres / 2.12 / 20 ×
// ratio. POTONG gives pieces / 20 × ratio, even on 230. Any other unit outside 230 returns an
// empty QVariant, which the chart reads as 0. Examples: 100 m at ratio 0.5 gives 50. Construction
// 230 with 212 m at ratio 1 gives 5. 40 pieces at ratio 0.3 gives 0.6.
QVariant TWIP_JetDyeingFrm::kilograms(const QString &construction, const QString &unit, double pieces,
                                      double metres, double ratio) {
    QVariant kg;
    if (unit == QLatin1String("METER") && construction != QLatin1String("230"))
        kg = metres * ratio;
    if (construction == QLatin1String("230"))
        kg = metres / 2.12 / 20 * ratio;
    if (unit == QLatin1String("POTONG"))
        kg = pieces / 20 * ratio;
    return kg;
}

TWIP_JetDyeingFrm::TWIP_JetDyeingFrm(DocumentSession &session, QWidget *parent)
    : PeriodInfoScreen(session, parent) {
    PeriodInfoView view;
    // The server function takes the period's bounds through the :tgl_awal and :tgl_akhir
    // parameters.
    view.table = QStringLiteral("orvena_db3.finfo_wip_jetdyeing(:tgl_awal, :tgl_akhir)");
    view.columns = {{QStringLiteral("KD_KONSTRUKSI"), 10, QStringLiteral("KODE"), true},
                    {QStringLiteral("NAMA_KONSTRUKSI"), 45, QStringLiteral("KONSTRUKSI"), true}};
    // Each group adds Ptg, Mtr and Kg columns under its title, with a footer in the Quantity
    // format for each of the three.
    for (const Group &g : kGroups) {
        const QString group = QLatin1String(g.title);
        view.columns.append(GridColumn(QLatin1String(g.pieces), 10, QStringLiteral("Ptg"), true, group));
        view.columns.append(GridColumn(QLatin1String(g.metres), 10, QStringLiteral("Mtr"), true, group));
        view.columns.append(GridColumn(QLatin1String(g.kg), 10, QStringLiteral("Kg"), true, group));
        for (const char *field : {g.pieces, g.metres, g.kg})
            view.footers.append({QLatin1String(field), Quantity});
        // The field names are copied into QStrings and captured by value, so each calculated field
        // keeps its own group's names after the loop moves on.
        const QString pieces = QLatin1String(g.pieces), metres = QLatin1String(g.metres);
        // The group's kg field is calculated per row from kd_konstruksi, satuan, rasio2 and that
        // group's own pieces and metres fields.
        view.calculated.append({QLatin1String(g.kg),
                                [pieces, metres](Dataset &row) {
                                    return kilograms(row.field(QStringLiteral("kd_konstruksi")).asString(),
                                                     row.field(QStringLiteral("satuan")).asString(),
                                                     row.field(pieces).asFloat(), row.field(metres).asFloat(),
                                                     row.field(QStringLiteral("rasio2")).asFloat());
                                },
                                FieldType::Numeric});
    }
    // The hidden kilograms of the further figures.
    view.calculated.append({QStringLiteral("KG6"),
                            [](Dataset &row) {
                                return kilograms(row.field(QStringLiteral("kd_konstruksi")).asString(),
                                                 row.field(QStringLiteral("satuan")).asString(),
                                                 row.field(QStringLiteral("qty11")).asFloat(),
                                                 row.field(QStringLiteral("qty12")).asFloat(),
                                                 row.field(QStringLiteral("rasio2")).asFloat());
                            },
                            FieldType::Numeric});
    // All eight kilogram fields get the Quantity format, KG6 included.
    for (const QString &field :
         {QStringLiteral("KG_AWL"), QStringLiteral("KG1"), QStringLiteral("KG2"), QStringLiteral("KG3"),
          QStringLiteral("KG4"), QStringLiteral("KG5"), QStringLiteral("KG6"), QStringLiteral("KG_AKHIR")})
        view.cellFormats.append({field, Quantity});
    // The zero filter tests the four opening and closing stock fields and QTY1 to QTY15. QTY11 to
    // QTY15 are tested even though no group shows them. The filter starts off, as
    // filterInitiallyOn is set false below.
    QStringList tested{QStringLiteral("QTY_AWL"), QStringLiteral("QTY_AWL2"), QStringLiteral("QTY_AKHIR"),
                       QStringLiteral("QTY_AKHIR2")};
    for (int i = 1; i <= 15; ++i)
        tested << QStringLiteral("QTY%1").arg(i);
    view.filter = {tested, PeriodInfoFilter::Test::IntegerPartZero};
    view.exportTitle = QStringLiteral("WIP JET DYEING");
    // The daily print slot gets report A and the monthly slot, set further down, gets report B.
    // BtnPrintClick chooses between them.
    view.daily = {QStringLiteral("WIP_JetDyeingFrm.a"), [] { return piecesAndMetres(); }};
    // "STOK AKHIR" at the end of every day: pieces and metres per construction from the server, weighed here
    // by the kilogram rule, construction by construction as the grid's rows are; a point leads to the
    // constructions that moved on its day.
    view.chart.title = QStringLiteral("Stok Akhir WIP Jet Dyeing");
    view.chart.keyField = QStringLiteral("kd_konstruksi");
    // The chart lays out one zero point per day for each of the three series, from start to end
    // inclusive; a 31-day period gives 31 points each. With an invalid start or an end before
    // start there are no points, and every row is then skipped.
    view.chart.read = [](PeriodInfoScreen &, Connection &connection, const QDate &start, const QDate &end) {
        const QueryResult rows = connection.exec(
            QStringLiteral("select tgl, kd_konstruksi, satuan, rasio, ptg, mtr, gerak "
                           "from orvena_db3.fgrafik_jet($1, $2)"),
            {start, end}, QStringLiteral("fgrafik_jet"));
        PeriodChartSeries kg{QStringLiteral("Kg"), false, {}};
        PeriodChartSeries pieces{QStringLiteral("Ptg"), true, {}, QStringLiteral("Ptg / Mtr")};
        PeriodChartSeries metres{QStringLiteral("Mtr"), true, {}};
        if (start.isValid() && end >= start)
            for (QDate day = start; day <= end; day = day.addDays(1))
                for (PeriodChartSeries *line : {&kg, &pieces, &metres})
                    line->points.append({day, 0, {}, {}});
        for (const QVector<QVariant> &row : rows.rows) {
            // The index is the row's day offset from start. Rows dated outside the period are
            // dropped. The check uses kg's size, which equals that of the other two series, since
            // all three got the same days.
            const qint64 index = start.daysTo(row.at(0).toDate());
            if (index < 0 || index >= kg.points.size())
                continue;
            const QString construction = row.at(1).toString();
            const double ptg = row.at(4).toDouble(), mtr = row.at(5).toDouble();
            pieces.points[index].value += ptg;
            metres.points[index].value += mtr;
            // Unlike the grid, which reads rasio2, the chart weighs each row by the ratio the
            // chart function returns.
            kg.points[index].value +=
                kilograms(construction, row.at(2).toString(), ptg, mtr, row.at(3).toDouble()).toDouble();
            // A construction moving on a given day may appear on several rows, so its key can be
            // appended to that point more than once.
            if (row.at(6).toBool())
                for (PeriodChartSeries *line : {&kg, &pieces, &metres})
                    line->points[index].keys.append(construction.trimmed());
        }
        return QVector<PeriodChartSeries>{kg, pieces, metres};
    };
    view.monthly = {QStringLiteral("WIP_JetDyeingFrm.b"), [] { return kilogramsReport(); }};

    PeriodInfoDeclaration d;
    d.componentName = QStringLiteral("WIP_JetDyeingFrm");
    d.views = {view};
    d.filterInitiallyOn = false;
    d.exportAlways = true;
    // PERIODE_JD feeds the "periode" line of the title band, built from the start and end dates.
    // TEMPAT_TANGGAL feeds the signature band: the place name and the end date with its full month
    // name.
    d.printParameters = [](PeriodInfoScreen &screen, report::ReportData &data) {
        data.parameters.insert(
            QStringLiteral("PERIODE_JD"),
            QStringLiteral("Periode :  ") + formatDate(screen.startDate(), QStringLiteral("dd mmm yyyy")) +
                QStringLiteral(" s/d ") + formatDate(screen.endDate(), QStringLiteral("dd mmm yyyy")));
        data.parameters.insert(QStringLiteral("TEMPAT_TANGGAL"),
                               PeriodInfoLayouts::PlaceName + QStringLiteral(", ") +
                                   formatDate(screen.endDate(), QStringLiteral("dd mmmm yyyy")));
    };
    declare(d);

    // Each inherited button is fetched by name and used only if found, so a missing one is simply
    // skipped.
    if (QPushButton *refresh = button(QStringLiteral("BtnRefresh")))
        refresh->setText(QStringLiteral("OK"));
    // "Format Laporan" and "&Print" in place of the daily and monthly prints; no stock card.
    auto *format = new QGroupBox(QStringLiteral("Format Laporan"), this);
    format->setObjectName(QStringLiteral("FormatLaporan"));
    auto *formatLayout = new QHBoxLayout(format);
    mPerPieceAndMetre = new QRadioButton(QStringLiteral("Per Potong + Meter"), format);
    mPerKilogram = new QRadioButton(QStringLiteral("Per KG"), format);
    // "Per Potong + Meter" starts checked, so Print gives report A until "Per KG" is picked.
    mPerPieceAndMetre->setChecked(true);
    formatLayout->addWidget(mPerPieceAndMetre);
    formatLayout->addWidget(mPerKilogram);
    filterPanel()->addWidget(format);
    for (const char *name : {"BtnPrintHarian", "BtnPrintBulanan", "BtnKartuStok"})
        if (QPushButton *b = button(QLatin1String(name)))
            b->hide();
    auto *print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("BtnPrint"));
    // Print is placed just before Close in Close's row, but only when that row is a box layout.
    // Otherwise Print stays an unplaced child of the screen.
    if (QPushButton *close = button(QStringLiteral("BtnClose")))
        if (auto *row = qobject_cast<QBoxLayout *>(close->parentWidget()->layout()))
            row->insertWidget(row->indexOf(close), print);
    connect(print, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnPrintClick(); }); });
}

// Besides the inherited handling, the text also goes to the header panel, and the window title
// takes it in upper case.
void TWIP_JetDyeingFrm::setHeaderText(const QString &text) {
    PeriodInfoScreen::setHeaderText(text);
    headerPanel()->setText(text);
    setWindowTitle(text.toUpper());
}

// "Per KG" runs the monthly print, declared with report B; otherwise the daily print runs,
// declared with report A.
void TWIP_JetDyeingFrm::BtnPrintClick() {
    if (mPerKilogram->isChecked())
        BtnPrintBulananClick();
    else
        BtnPrintHarianClick();
}

// Builds the screen through openPeriodInfoScreen, which receives the screen factory with the menu
// name, caption and codes.
PeriodInfoScreen *openWIP_JetDyeingFrm(const QString &menuItem, const QString &caption,
                                       const QStringList &codes) {
    return openPeriodInfoScreen([](DocumentSession &session) { return new TWIP_JetDyeingFrm(session); },
                                menuItem, caption, codes);
}
