/*
 * Three stock-movement screens for the yarn warehouse, all built on PeriodInfoScreen: each
 * constructor fills a PeriodInfoView (table expression, columns, closing formulas, footers, zero
 * filter) and a PeriodInfoDeclaration, then calls declare() before adding its own widgets.
 * TInfoMutasiGWFrm lists movements per item and colour, with a chart and a stock card, and carries
 * a TInfoMutasiGWWarnaPage as a second tab; that page lists per construction and colour and shows
 * the ledger lines of the current row below the list. TInfoMutasiGW2Frm adds a Kg and a Pcs column
 * for each movement group and a per-construction/per-colour switch that feeds both the query and
 * the stock card. The two open functions are the entry points used by the screen registry.
 */
#include "tinfomutasigwfrm.h"

#include "tkartustokbbfrm.h"

#include "core/connection.h"
#include "core/dberror.h"
#include "core/formats.h"
#include "core/prompt.h"
#include "documents/documentsession.h"
#include "rights/screenopening.h"
#include "widgets/datepicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Number pattern with a positive, a negative and a zero section: negatives go in parentheses and a
// zero shows as "-". It is used for every footer, the AWAL2 cells and the history quantities.
const QString Figure = QStringLiteral("#,##0.##;(#,##0.##);-");
// The starting text of both main screens' sort boxes; beforeRefresh hands whatever the box then
// holds to setSortText for list 0.
const QString kDefaultSort = QStringLiteral("nama_item, warna, no_batch");
const QString kEndBeforeStart = QStringLiteral("Tanggal Akhir harus LEBIH BESAR dari Tanggal Awal !");

// An end date set before the start is refused and set to the start.
void keepEndAfterStart(PeriodInfoScreen &screen) {
    // The connection's context object is the screen, so it ends with the screen, and the lambda
    // only runs while the reference it captures is alive. An empty end date is never checked.
    QObject::connect(screen.dtpAkhir(), &QDateTimeEdit::dateChanged, &screen, [&screen] {
        if (!screen.dtpAkhir()->isEmpty() && screen.endDate() < screen.startDate()) {
            showMessage(kEndBeforeStart, Prompt::Icon::Warning);
            // Blocking signals keeps setPickedDate from firing dateChanged again, which would
            // rerun this check.
            QSignalBlocker blocker(screen.dtpAkhir());
            screen.dtpAkhir()->setPickedDate(screen.startDate());
        }
    });
}

// Adds a label and a free-text ORDER BY box to the filter panel and returns the box; the caller
// keeps it in mSort so beforeRefresh can read it.
QLineEdit *addSortBox(PeriodInfoScreen &screen) {
    screen.filterPanel()->addWidget(new QLabel(QStringLiteral("Urut menurut :"), &screen));
    auto *box = new QLineEdit(kDefaultSort, &screen);
    box->setObjectName(QStringLiteral("EditUrut"));
    // The box is as wide as the clause it holds, within reason.
    const auto fit = [box] {
        // Text width plus 16 px, clamped to 160..480: a clause 300 px wide gives 316, one 500 px
        // wide gives 480, and a short one gives 160.
        box->setMinimumWidth(qBound(160, box->fontMetrics().horizontalAdvance(box->text()) + 16, 480));
    };
    fit();
    // The width is fitted again on every edit, not only once at creation.
    QObject::connect(box, &QLineEdit::textChanged, box, fit);
    screen.filterPanel()->addWidget(box);
    return box;
}

// One footer per field, all formatted with Figure.
void addFooters(PeriodInfoView &view, const QStringList &fields) {
    for (const QString &field : fields) {
        view.footers.append({field, Figure});
    }
}

// The card's period is the screen's own dates, and its rights are looked up under the screen's
// header text. Pieces come from awal2 and kilograms from awal1, which matches GW2's Kg/Pcs
// pairing. The colour stays unset; callers that want the colour card set it.
TKartuStokBBFrm::Request cardRequest(PeriodInfoScreen &screen, Dataset &row) {
    TKartuStokBBFrm::Request request;
    request.rightsName = screen.headerText();
    request.itemCode = row.field(QStringLiteral("kd_item")).asString();
    request.stageCode = screen.stageCode();
    request.openingPcs = row.field(QStringLiteral("awal2")).asFloat();
    request.openingKg = row.field(QStringLiteral("awal1")).asFloat();
    request.end = screen.endDate();
    request.start = screen.startDate();
    return request;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Page "Mutasi Per Konstruksi"
// ---------------------------------------------------------------------------------------------------------

TInfoMutasiGWFrm::TInfoMutasiGWFrm(DocumentSession &session, QWidget *parent) : PeriodInfoScreen(session, parent) {
    setWindowTitle(QStringLiteral("Info Mutasi Stok"));
    PeriodInfoView view;
    // The named parameters are filled by the base screen from its dates plus what params returns;
    // the fixed 1 is passed as it stands.
    view.table = QStringLiteral("orvena_db3.finfo_mutasigw_konstruksi(:tgl_awal, :tgl_akhir, 1, :kd_jns_item)");
    view.params = [](PeriodInfoScreen &screen) {
        return QVariantMap{{QStringLiteral("kd_jns_item"), screen.stageCode()}};
    };
    // Each column is visible; the optional last argument is the group header that adjacent columns
    // share.
    auto col = [&view](const char *field, int width, const char *title, const char *group = "") {
        view.columns.append(GridColumn(QLatin1String(field), width, QLatin1String(title), true, QLatin1String(group)));
    };
    col("KD_ITEM", 9, "KODE");
    col("KD_SUB_KEL", 12, "JENIS BENANG");
    col("NAMA_ITEM", 28, "KETERANGAN ITEM PATAL");
    col("WARNA", 9, "WARNA");
    col("AWAL1", 10, "AWAL");
    col("MASUK1", 10, "Pencelupan", "MASUK");
    col("MASUK2", 10, "Gudang~Benang Grey", "MASUK");
    col("MASUK3", 10, "Retur~dari Produksi", "MASUK");
    col("MASUK6", 10, "Jasa Kelos", "MASUK");
    col("MASUK7", 10, "Retur~dari Mitra", "MASUK");
    col("MASUK4", 10, "Koreksi", "MASUK");
    col("KELUAR1", 10, "Persiapan", "KELUAR");
    col("KELUAR2", 10, "Tenun", "KELUAR");
    col("KELUAR3", 10, "Jahit dan~Finishing", "KELUAR");
    col("KELUAR4", 10, "Retur~ke Pencelupan", "KELUAR");
    col("KELUAR5", 10, "Pengganti~Retur Produksi", "KELUAR");
    col("KELUAR9", 10, "Jasa Kelos", "KELUAR");
    col("KELUAR8", 10, "Kemitraan", "KELUAR");
    col("KELUAR6", 10, "Koreksi", "KELUAR");
    col("AKHIR", 10, "AKHIR");
    col("AWAL_DOUBLING1", 10, "Awal", "DOUBLING");
    col("KELUAR7", 10, "Kirim", "DOUBLING");
    col("MASUK5", 10, "Terima", "DOUBLING");
    col("SISADOUBLING", 10, "Sisa", "DOUBLING");
    col("FISIK", 10, "FISIK");
    // The opening is the book's (the stock places and the yarn then at the doubling partner, AWAL_DOUBLING1),
    // so that yarn sent to doubling stays in the book closing until it comes back, period after period; the
    // yarn at the partner (SISADOUBLING) starts from what was out at the opening, and the physical stock
    // (FISIK) is the stock places' balance.
    view.closings = {{QStringLiteral("AKHIR"),
                      {"AWAL1", "MASUK1", "MASUK2", "MASUK3", "MASUK4", "MASUK6", "MASUK7"},
                      {"KELUAR1", "KELUAR2", "KELUAR3", "KELUAR4", "KELUAR5", "KELUAR6", "KELUAR8", "KELUAR9"}},
                     {QStringLiteral("SISADOUBLING"), {"AWAL_DOUBLING1", "KELUAR7"}, {"MASUK5"}},
                     {QStringLiteral("FISIK"),
                      {"AWAL1", "MASUK1", "MASUK2", "MASUK3", "MASUK4", "MASUK6", "MASUK7", "MASUK5"},
                      {"KELUAR1", "KELUAR2", "KELUAR3", "KELUAR4", "KELUAR5", "KELUAR6", "KELUAR8", "KELUAR9",
                       "KELUAR7", "AWAL_DOUBLING1"}}};
    QStringList quantities;
    // The quantity columns are picked only by width 10; the text columns are 9, 12 and 28 wide.
    // Giving a quantity column another width would drop it from the footers and the zero filter.
    for (const GridColumn &column : std::as_const(view.columns))
        if (column.width == 10)
            quantities << column.field;
    addFooters(view, quantities);
    // AWAL2 has no grid column here, but its cells still get Figure.
    view.cellFormats.append({QStringLiteral("AWAL2"), Figure});
    QStringList tested = quantities;
    // With "Yang ada stoknya saja" ticked, rows are tested on every quantity column with the
    // ExactZero test.
    view.filter = {tested, PeriodInfoFilter::Test::ExactZero};
    view.exportVariant = ExportDialogue::Variant::Html;

    // The stock places' balance per item group, one line per group; a point leads to the group's rows.
    view.chart.title = QStringLiteral("Stok Fisik Gudang Warna per Jenis Benang");
    view.chart.keyField = QStringLiteral("kd_sub_kel");
    // The query's rows must come grouped by kelompok: a new series starts whenever the group
    // differs from the last point's key, so rows A, A, B, A would give three series. An empty
    // group keeps an empty key but is shown as "(tanpa jenis)".
    view.chart.read = [](PeriodInfoScreen &screen, Connection &connection, const QDate &start, const QDate &end) {
        const QueryResult days = connection.exec(
            QStringLiteral("select tgl, kelompok, kg from orvena_db3.fgrafik_gudang($1, $2, $3)"),
            {start, end, screen.stageCode()}, QStringLiteral("fgrafik_gudang"));
        QVector<PeriodChartSeries> groups;
        for (const QVector<QVariant> &row : days.rows) {
            const QString group = row.at(1).toString();
            // Each series gets its first point right after it is made, so points.last() always has
            // an element here.
            if (groups.isEmpty() || groups.last().points.last().keys.value(0) != group)
                groups.append({group.isEmpty() ? QStringLiteral("(tanpa jenis)") : group, false, {}});
            groups.last().points.append({row.at(0).toDate(), row.at(2).toDouble(), {group}});
        }
        return groups;
    };

    PeriodInfoDeclaration d;
    d.componentName = QStringLiteral("InfoMutasiGWFrm");
    d.views = {view};
    d.filterCaption = QStringLiteral("Yang ada stoknya saja");
    d.filterInitiallyOn = false;
    d.dateCheck = true;
    // The sort box is read at each refresh, so an edit takes effect on the next refresh. Its
    // result is whatever setSortText returns.
    d.beforeRefresh = [this](PeriodInfoScreen &) { return setSortText(0, mSort->text()); };
    // The rows are per item and colour: the colour card of the row's colour. The card lists the stock places'
    // lines, so it opens with the stock places' balance (the book's opening less the yarn at the partner) and
    // closes at FISIK.
    d.stockCard = [](PeriodInfoScreen &screen, Dataset &row) {
        TKartuStokBBFrm::Request request = cardRequest(screen, row);
        // Example: awal1 100 kg with awal_doubling1 30 kg opens the card at 70 kg; pieces are
        // reduced the same way.
        request.openingKg -= row.field(QStringLiteral("awal_doubling1")).asFloat();
        request.openingPcs -= row.field(QStringLiteral("awal_doubling2")).asFloat();
        request.colour = row.field(QStringLiteral("warna")).asString();
        openKartuStokBBWarna(request);
    };
    declare(d);
    mSort = addSortBox(*this);
    keepEndAfterStart(*this);

    // The page is a full PeriodInfoScreen of its own, with its own data and rights, shown as the
    // second tab.
    mColourPage = new TInfoMutasiGWWarnaPage(session, this);
    addPage(mColourPage, QStringLiteral("Mutasi Per Warna"), QStringLiteral("Mutasi Per Konstruksi"));
    // The page's "&Close" (and Escape on the page) closes the whole screen, as on the first page.
    QPushButton *pageClose = mColourPage->button(QStringLiteral("BtnClose"));
    // Removes every connection from the button's clicked signal to the page, so the page's own
    // close reaction no longer runs.
    disconnect(pageClose, &QPushButton::clicked, mColourPage, nullptr);
    connect(pageClose, &QPushButton::clicked, this, &QWidget::close);
    // Scoped to the page and its children, so Escape on the first page is not captured twice.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), mColourPage);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, pageClose, &QPushButton::click);
    // Runs on every switch to tab 1, so the page's period is reset each time, dropping dates
    // chosen on it before. Example: a first-page start on the 17th gives the 1st through the last
    // day of that month.
    connect(pages(), &QTabWidget::currentChanged, this, [this](int index) {
        if (index != 1)
            return;
        // The page starts on the month of the first page's start.
        const QDate first(startDate().year(), startDate().month(), 1);
        mColourPage->setPeriod(first, lastDayOfMonth(first));
    });
}

// Both pages get the same codes, so the colour page filters like the first.
void TInfoMutasiGWFrm::setScreenCodes(const QStringList &codes) {
    PeriodInfoScreen::setScreenCodes(codes);
    mColourPage->setScreenCodes(codes);
}

// Called only from openInfoMutasiGWFrm after the screen is open; it passes the session's export
// and design rights to the colour page.
void TInfoMutasiGWFrm::applyPageRights(bool exportRight, bool designRight) {
    mColourPage->applyRights(exportRight, designRight);
}

// ---------------------------------------------------------------------------------------------------------
// Page "Mutasi Per Warna"
// ---------------------------------------------------------------------------------------------------------

TInfoMutasiGWWarnaPage::TInfoMutasiGWWarnaPage(DocumentSession &session, QWidget *parent)
    : PeriodInfoScreen(session, parent), mHistory(std::make_unique<Dataset>(session.reportConnection())) {
    // Makes the page an embedded child widget, not a top-level window.
    setWindowFlags(Qt::Widget);
    PeriodInfoView view;
    // Per construction and colour from the session's warehouse movements, always by construction.
    view.table = QStringLiteral(
        "(select a.* from (select t.kd_item, t.no_benang, t.kd_warna, y.warna, "
        "(sum(t.awal_thn)+sum(t.awal_tgl)) as awal, sum(t.qty_in) as qty_in, sum(t.qty_out) as qty_out "
        "from orvena_db3.finfo_mutasigw_warna(:tgl_awal, :tgl_akhir) t "
        "left join orvena_db3.warna_baru y on y.kd_warna = t.kd_warna "
        "group by t.kd_item, t.no_benang, t.kd_warna, y.warna) a)");
    view.columns = {{QStringLiteral("NO_BENANG"), 30, QStringLiteral("KONSTRUKSI"), true},
                    {QStringLiteral("WARNA"), 20, QStringLiteral("WARNA"), true},
                    {QStringLiteral("AWAL"), 20, QStringLiteral("AWAL"), true},
                    {QStringLiteral("QTY_IN"), 20, QStringLiteral("MASUK"), true},
                    {QStringLiteral("QTY_OUT"), 20, QStringLiteral("KELUAR"), true},
                    {QStringLiteral("CQTY_AKHIR"), 20, QStringLiteral("AKHIR"), true}};
    // CQTY_AKHIR = AWAL + QTY_IN − QTY_OUT, e.g. 50 + 20 − 15 = 55.
    view.closings = {{QStringLiteral("CQTY_AKHIR"), {"AWAL", "QTY_IN"}, {"QTY_OUT"}}};
    addFooters(view, {"AWAL", "QTY_IN", "QTY_OUT", "CQTY_AKHIR"});
    view.filter = {{"AWAL", "QTY_IN", "QTY_OUT", "CQTY_AKHIR"}, PeriodInfoFilter::Test::ExactZero};
    view.exportVariant = ExportDialogue::Variant::Html;
    PeriodInfoDeclaration d;
    d.componentName = QStringLiteral("InfoMutasiGWFrm.warna");
    d.views = {view};
    d.filterCaption = QStringLiteral("Yang ada stoknya saja");
    // Unlike the main screens, the zero filter starts ticked, and grid settings are not kept.
    d.filterInitiallyOn = true;
    d.dateCheck = true;
    d.keepsGridSettings = false;
    declare(d);
    // Sorting is fixed; the page has no sort box.
    setSortText(0, QStringLiteral("no_benang"));
    keepEndAfterStart(*this);
    // Header, item-kind label, stock-card, print and design buttons are hidden; the page offers
    // none of them.
    headerPanel()->hide();
    itemKindLabel()->hide();
    button(QStringLiteral("BtnKartuStok"))->hide();
    button(QStringLiteral("BtnPrintHarian"))->hide();
    button(QStringLiteral("BtnPrintBulanan"))->hide();
    button(QStringLiteral("BtnDesign"))->hide();

    mShowHistory = new QCheckBox(QStringLiteral("Tampilkan riwayat mutasi"), this);
    mShowHistory->setObjectName(QStringLiteral("CBRiwayat"));
    filterPanel()->addWidget(mShowHistory);
    mHistory->setObjectName(QStringLiteral("QRiwayat"));
    // The ledger lines of the row's item and colour (a row without a colour: the lines without one) in the
    // period on show, read where the list is read (the report server, when there is one).
    mHistory->setSql(QStringLiteral("select * from orvena_db3.finfo_mutasigw_riwayat(:tgl_awal, :tgl_akhir, "
                                    ":pkd_item, :pkd_warna) t where t.keterangan NOT LIKE '%SALDO AWAL%' "
                                    "order by t.tgl, t.no_nota"));
    mHistory->setReadOnly(true);
    mHistory->defineField(QStringLiteral("tgl"), FieldType::DateTime).setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    // Both quantity fields take Figure, so the history grid shows numbers the same way as the
    // footers set in loadHistory.
    for (const char *name : {"qty_in", "qty_out"})
        mHistory->defineField(QLatin1String(name), FieldType::Numeric).setDisplayFormat(Figure);
    mHistoryPane = new QWidget(this);
    mHistoryPane->setObjectName(QStringLiteral("PanelRiwayat"));
    auto *paneLayout = new QVBoxLayout(mHistoryPane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    mHistoryHeading = new QLabel(mHistoryPane);
    mHistoryHeading->setObjectName(QStringLiteral("LabelRiwayat"));
    paneLayout->addWidget(mHistoryHeading);
    mHistoryGrid = new DataGrid(mHistoryPane);
    mHistoryGrid->setObjectName(QStringLiteral("wwDBGridRiwayat"));
    mHistoryGrid->setGridReadOnly(true);
    mHistoryGrid->setDataset(mHistory.get());
    mHistoryGrid->setColumns({{QStringLiteral("TGL"), 15, QStringLiteral("WAKTU"), true},
                              {QStringLiteral("NO_NOTA"), 15, QStringLiteral("NO NOTA"), true},
                              {QStringLiteral("QTY_IN"), 10, QStringLiteral("MASUK"), true},
                              {QStringLiteral("QTY_OUT"), 10, QStringLiteral("KELUAR"), true},
                              {QStringLiteral("KETERANGAN"), 20, QStringLiteral("KETERANGAN"), true}});
    paneLayout->addWidget(mHistoryGrid, 1);
    // The pane starts hidden and only the checkbox shows it, but the history is still loaded on
    // every row move.
    mHistoryPane->hide();
    resultRow()->addWidget(mHistoryPane, 1);
    connect(mShowHistory, &QCheckBox::toggled, mHistoryPane, &QWidget::setVisible);
    // Each move of list 0's current row reloads the history for the new row, through runGuarded.
    list(0)->afterScroll = [this] { runGuarded([this] { loadHistory(); }); };
}

// Members are destroyed after this body and child widgets after that, in the QWidget destructor,
// so without this delete the grid would outlive the dataset that mHistory owns.
TInfoMutasiGWWarnaPage::~TInfoMutasiGWWarnaPage() {
    // The history grid goes before the history it shows.
    delete mHistoryGrid;
}

// Closes the history and clears its footers first, so a closed or empty list leaves an empty grid
// and heading.
void TInfoMutasiGWWarnaPage::loadHistory() {
    Dataset &rows = result(0);
    mHistory->close();
    mHistoryGrid->clearFooters();
    if (!rows.isOpen() || rows.isEmpty()) {
        mHistoryHeading->clear();
        return;
    }
    // The period is the same parameters list 0 was read with, so the history matches the row's
    // figures.
    const QVariantMap period = readParameters(0);
    mHistory->setParam(QStringLiteral("tgl_awal"), period.value(QStringLiteral("tgl_awal")));
    mHistory->setParam(QStringLiteral("tgl_akhir"), period.value(QStringLiteral("tgl_akhir")));
    mHistory->setParam(QStringLiteral("pkd_item"), rows.field(QStringLiteral("kd_item")).value());
    // A row without a colour passes a null kd_warna.
    mHistory->setParam(QStringLiteral("pkd_warna"), rows.field(QStringLiteral("kd_warna")).value());
    mHistory->open();
    mHistoryHeading->setText(rows.field(QStringLiteral("no_benang")).asString() + QStringLiteral(" - ") +
                             rows.field(QStringLiteral("warna")).asString());
    // The sums cover only the rows the query returned, which exclude SALDO AWAL lines, so the
    // footers are the period's movements.
    const double in = mHistory->sum(QStringLiteral("qty_in"));
    const double out = mHistory->sum(QStringLiteral("qty_out"));
    mHistoryGrid->setFooter(QStringLiteral("QTY_IN"), formatNumber(in, Figure), in);
    mHistoryGrid->setFooter(QStringLiteral("QTY_OUT"), formatNumber(out, Figure), out);
}

// ---------------------------------------------------------------------------------------------------------
// Info Mutasi Stok 2
// ---------------------------------------------------------------------------------------------------------

TInfoMutasiGW2Frm::TInfoMutasiGW2Frm(DocumentSession &session, QWidget *parent) : PeriodInfoScreen(session, parent) {
    setWindowTitle(QStringLiteral("Info Mutasi Stok 2"));
    PeriodInfoView view;
    view.table =
        QStringLiteral("orvena_db3.finfo_mutasigw(:tgl_awal, :tgl_akhir, :kd_jns_item, 1, :per_warna)");
    view.params = [](PeriodInfoScreen &screen) {
        // The cast holds because this params function belongs only to this screen's view. It runs
        // at refresh, after mGrouping exists.
        const bool perColour =
            static_cast<TInfoMutasiGW2Frm &>(screen).groupingBox()->currentText() == QLatin1String("PER WARNA");
        return QVariantMap{{QStringLiteral("kd_jns_item"), screen.stageCode()},
                           {QStringLiteral("per_warna"), perColour}};
    };
    view.columns = {{QStringLiteral("KD_ITEM"), 9, QStringLiteral("KODE"), true},
                    {QStringLiteral("KD_SUB_KEL"), 12, QStringLiteral("JENIS BENANG"), true},
                    {QStringLiteral("NAMA_ITEM"), 28, QStringLiteral("KETERANGAN ITEM PATAL"), true},
                    {QStringLiteral("WARNA"), 9, QStringLiteral("WARNA"), true}};
    // Each tuple adds a Kg and a Pcs column under one group header, with a footer for each: eight
    // quantity columns in all.
    for (const auto &[kg, pcs, group] : {std::tuple{"AWAL1", "AWAL2", "AWAL"}, std::tuple{"MASUK1", "MASUK2", "MASUK"},
                                         std::tuple{"KELUAR1", "KELUAR2", "KELUAR"},
                                         std::tuple{"AKHIR", "AKHIR2", "AKHIR"}}) {
        view.columns.append(GridColumn(QLatin1String(kg), 10, QStringLiteral("Kg"), true, QLatin1String(group)));
        view.columns.append(GridColumn(QLatin1String(pcs), 10, QStringLiteral("Pcs"), true, QLatin1String(group)));
        addFooters(view, {QLatin1String(kg), QLatin1String(pcs)});
    }
    // Kilograms and pieces close separately: AKHIR = AWAL1 + MASUK1 − KELUAR1, and AKHIR2 the same
    // for the pieces columns.
    view.closings = {{QStringLiteral("AKHIR"), {"AWAL1", "MASUK1"}, {"KELUAR1"}},
                     {QStringLiteral("AKHIR2"), {"AWAL2", "MASUK2"}, {"KELUAR2"}}};
    view.filter = {{"AWAL1", "AWAL2", "MASUK1", "MASUK2", "KELUAR1", "KELUAR2", "AKHIR", "AKHIR2"},
                   PeriodInfoFilter::Test::ExactZero};
    view.exportVariant = ExportDialogue::Variant::Html;
    PeriodInfoDeclaration d;
    d.componentName = QStringLiteral("InfoMutasiGW2Frm");
    d.views = {view};
    d.filterCaption = QStringLiteral("Yang ada stoknya saja");
    d.filterInitiallyOn = false;
    d.dateCheck = true;
    d.beforeRefresh = [this](PeriodInfoScreen &) { return setSortText(0, mSort->text()); };
    d.stockCard = [this](PeriodInfoScreen &screen, Dataset &row) {
        TKartuStokBBFrm::Request request = cardRequest(screen, row);
        // Both this check and params compare the combo's literal text, so renaming the item would
        // send both back to the construction behaviour.
        if (mGrouping->currentText() == QLatin1String("PER WARNA")) {
            // The colour rows' period ends one second before the end date's last second.
            request.colour = row.field(QStringLiteral("warna")).asString();
            request.until = QDateTime(screen.endDate(), QTime(23, 59, 59));
            openKartuStokBBWarna(request);
        } else {
            // Per construction: the plain card, with no colour and no until.
            openKartuStokBB(request);
        }
    };
    declare(d);
    // Created after declare(), so params and stockCard, which read it, only use it later at
    // refresh or on a card request.
    mGrouping = new QComboBox(this);
    mGrouping->setObjectName(QStringLiteral("CBGrup"));
    mGrouping->addItems({QStringLiteral("PER KONSTRUKSI"), QStringLiteral("PER WARNA")});
    filterPanel()->addWidget(mGrouping);
    mSort = addSortBox(*this);
    keepEndAfterStart(*this);
}

PeriodInfoScreen *openInfoMutasiGWFrm(const QString &menuItem, const QString &caption, const QStringList &codes) {
    // The session is read before opening. Rights reach the colour page only if a session exists
    // and the opened screen really is a TInfoMutasiGWFrm.
    DocumentSession *session = DocumentSession::current();
    PeriodInfoScreen *screen = openPeriodInfoScreen(
        [](DocumentSession &s) { return new TInfoMutasiGWFrm(s); }, menuItem, caption, codes);
    if (auto *gw = qobject_cast<TInfoMutasiGWFrm *>(screen); gw && session)
        gw->applyPageRights(session->exportRight, session->designRight);
    return screen;
}

// No extra rights step here; the screen has one page.
PeriodInfoScreen *openInfoMutasiGW2Frm(const QString &menuItem, const QString &caption, const QStringList &codes) {
    return openPeriodInfoScreen([](DocumentSession &s) { return new TInfoMutasiGW2Frm(s); }, menuItem, caption,
                                codes);
}
