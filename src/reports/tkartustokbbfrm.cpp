/*
 * Shows the stock card of one item at one stage: the item's name, ratio, unit and barcode, its
 * lines in date order with the movements in and out, and the opening, movement and closing
 * figures. The constructor builds the widgets and binds the list to the lines dataset, whose query
 * depends on the request's stage. Refresh reopens the item row first and then the list, takes the
 * sums from the lines, fills the labels and only then enables Print. Print and Design build a
 * default layout, which a stored layout can replace, and fill it from the header, the item row and
 * the opening figures. openCard builds either card, sets its header, reads its grid settings,
 * refreshes it and then shows it.
 */
#include "tkartustokbbfrm.h"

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
#include "rights/screenregistry.h"
#include "widgets/browselist.h"
#include "widgets/datagrid.h"
#include "widgets/exportdialogue.h"
#include "widgets/gridexport.h"
#include "widgets/reportdesigner.h"
#include "widgets/reportpreview.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

const QString TKartuStokBBFrm::FigureFormat = QStringLiteral("#,##0.######;(#,##0.######); ");

namespace {

// Reads the item's row by code; BtnRefreshClick binds kd_item and reopens it on each refresh.
const QString kItemSql = QStringLiteral("select * from orvena_db3.vitemall where kd_item=:kd_item");

// The lines of the card in date order, with the running balance from the opening (SALDO1 kilograms,
// SALDO2 pieces) for the print. The database gives the lines the card's row counts, one function per kind
// of card over the same definition as the row's fill: the softcone results (stage 10), the drying stage
// (22), the coloured-yarn warehouse (30, every stock place) and otherwise the dyeing stage.
QString linesSql(const QString &stage) {
    QString source;
    // The stage code only picks the source function here. The parameters the chosen function does
    // not take are still set by bindParameters.
    if (stage == QLatin1String("10"))
        source = QStringLiteral("orvena_db3.fkartu_softcone(:kd_item::varchar, :pawal::date, :pakhir::date)");
    else if (stage == QLatin1String("22"))
        source = QStringLiteral("orvena_db3.fkartu_pengering(:kd_item::varchar, :pproses::boolean, :pawal::date, "
                                ":pakhir::date)");
    else if (stage == QLatin1String("30"))
        source = QStringLiteral("orvena_db3.fkartu_gudang(:kd_item::varchar, :pwarna::varchar, :pawal::date, "
                                ":pbatas::timestamp)");
    else
        source = QStringLiteral("orvena_db3.fkartu_celup(:kd_item::varchar, :jns_lokasi::varchar, :pproses::boolean, "
                                ":pwarna::varchar, :pbatch::varchar, :pawal::date, :pakhir::date)");
    // The window sums every row up to and including the current one, in the same order the rows
    // are returned. With an opening of 10 kg and rows (in 5, out 0) then (in 0, out 3), saldo1
    // reads 15 and then 12. no_nota and ibukti_detail break ties between rows of the same date, so
    // the running balance follows the printed order.
    return QStringLiteral("select k.*, "
                          ":pawal1::numeric + sum(k.qty_in - k.qty_out) over w as saldo1, "
                          ":pawal2::numeric + sum(k.qty_in2 - k.qty_out2) over w as saldo2 "
                          "from %1 k "
                          "window w as (order by k.tgl, k.no_nota, k.ibukti_detail rows unbounded preceding) "
                          "order by k.tgl, k.no_nota, k.ibukti_detail")
        .arg(source);
}

struct Figure {
    const char *name;
    const char *caption;
};

} // namespace

// rows in data points at a DatasetRowSource on the caller's stack, so a PrintRun must not outlive
// the method that fills it.
struct PrintRun {
    report::ReportData data;
};

// Both datasets and the layout store work on the session's connection and are owned by the card.
TKartuStokBBFrm::TKartuStokBBFrm(DocumentSession &session, const Request &request, bool perColour, QWidget *parent)
    : QWidget(parent), mSession(session), mRequest(request), mPerColour(perColour),
      mItem(std::make_unique<Dataset>(session.connection())), mLines(std::make_unique<Dataset>(session.connection())),
      mLayoutStore(std::make_unique<report::ReportLayoutStore>(session.connection())) {
    setWindowTitle(perColour ? QStringLiteral("Master Barang Gudang Warna") : QStringLiteral("Master Barang"));
    mItem->setObjectName(QStringLiteral("QItem"));
    mItem->setSql(kItemSql);
    mItem->setReadOnly(true);
    mLines->setObjectName(QStringLiteral("QKartu"));
    // The source is chosen once, from the request's stage code; refreshing later does not change
    // it.
    mLines->setSql(linesSql(request.stageCode));
    // The colour card shows the date alone; the item card shows the date and time of each line.
    mLines->defineField(QStringLiteral("tgl"), FieldType::DateTime)
        .setDisplayFormat(perColour ? QStringLiteral("dd mmm yyyy") : QStringLiteral("dd/mm/yyyy hh:nn"));
    // The four quantity fields get FigureFormat, so zero movements show as blank cells.
    for (const char *name : {"qty_in", "qty_in2", "qty_out", "qty_out2"})
        mLines->defineField(QLatin1String(name), FieldType::Numeric).setDisplayFormat(FigureFormat);

    auto *layout = new QVBoxLayout(this);
    mHeader = new QLabel(this);
    mHeader->setObjectName(QStringLiteral("PanelHeader"));
    QFont headerFont = mHeader->font();
    headerFont.setBold(true);
    // The header is bold and 1.3 times the label's default point size. openCard fills in its text.
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.3);
    mHeader->setFont(headerFont);
    mHeader->setAlignment(Qt::AlignCenter);
    layout->addWidget(mHeader);

    auto *top = new QGridLayout;
    auto addLabel = [this](const QString &text, const QString &name) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        return label;
    };
    top->addWidget(addLabel(QStringLiteral("Nama Barang"), {}), 0, 0);
    top->addWidget(addLabel({}, QStringLiteral("LabelNamaItem")), 0, 1);
    top->addWidget(addLabel(QStringLiteral("Rasio Per PCS"), {}), 1, 0);
    top->addWidget(addLabel({}, QStringLiteral("LabelRasio")), 1, 1);
    top->addWidget(addLabel(QStringLiteral("Satuan"), {}), 2, 0);
    top->addWidget(addLabel({}, QStringLiteral("LabelSatuan")), 2, 1);
    mFixed = new QCheckBox(QStringLiteral("Fixed (Stok Fisik Cocok)"), this);
    mFixed->setObjectName(QStringLiteral("CBFixed"));
    // Shown as the item has it; the card does not change the item.
    mFixed->setEnabled(false);
    top->addWidget(mFixed, 3, 0, 1, 2);
    // The barcode spans the first three rows on the right and stays empty until a refresh draws
    // it.
    top->addWidget(addLabel({}, QStringLiteral("LabelBarcode")), 0, 2, 3, 1, Qt::AlignRight);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    auto *band = new QHBoxLayout;
    auto *refresh = new QPushButton(QStringLiteral("Refresh"), this);
    refresh->setObjectName(QStringLiteral("BtnRefresh"));
    band->addWidget(refresh);
    band->addWidget(new QLabel(QStringLiteral("Stok Awal"), this));
    band->addWidget(addLabel({}, QStringLiteral("LabelAwalKg")));
    band->addWidget(addLabel({}, QStringLiteral("LabelAwalPcs")));
    band->addStretch(1);
    mFontLabel = addLabel(QStringLiteral("Spasi (%)"), QStringLiteral("Label5"));
    // The "Spasi (%)" label works as a button: eventFilter catches the mouse release on it and
    // opens the font chooser.
    mFontLabel->installEventFilter(this);
    band->addWidget(mFontLabel);
    mRowHeight = new QSpinBox(this);
    mRowHeight->setObjectName(QStringLiteral("wwDBSpinLine1"));
    // The row height is a percentage from 100 to 400 in steps of 50. Each change is applied to the
    // grid at once through the connection at the end of the constructor.
    mRowHeight->setRange(100, 400);
    mRowHeight->setSingleStep(50);
    band->addWidget(mRowHeight);
    layout->addLayout(band);

    mList = new BrowseList(this);
    mList->setDataset(mLines.get(), QStringLiteral(":porder"));
    QVector<GridColumn> columns = {
        {QStringLiteral("NO_NOTA"), 14, QStringLiteral("NO NOTA"), true},
        {QStringLiteral("TGL"), perColour ? 12 : 18, QStringLiteral("TGL"), true},
        {QStringLiteral("NAMA_TRANSAKSI"), perColour ? 15 : 29, QStringLiteral("TRANSAKSI"), true},
        {QStringLiteral("KD_SUB_LOKASI"), 9, QStringLiteral("Asal"), true, QStringLiteral("LOKASI")},
        {QStringLiteral("KD_SUB_LOKASI2"), 8, QStringLiteral("Tujuan"), true, QStringLiteral("LOKASI")},
        {QStringLiteral("QTY_IN"), 12, QStringLiteral("Kg"), true, QStringLiteral("MASUK")},
        {QStringLiteral("QTY_IN2"), 6, QStringLiteral("Pcs"), true, QStringLiteral("MASUK")},
        {QStringLiteral("QTY_OUT"), 12, QStringLiteral("Kg"), true, QStringLiteral("KELUAR")},
        {QStringLiteral("QTY_OUT2"), 7, QStringLiteral("Pcs"), true, QStringLiteral("KELUAR")}};
    // The colour card adds the colour code and name and the inserting user and time. To make room,
    // its date and transaction columns are narrower (12 and 15 against 18 and 29).
    if (perColour) {
        columns.append({QStringLiteral("KD_WARNA"), 6, QStringLiteral("KODE"), true, QStringLiteral("WARNA")});
        columns.append({QStringLiteral("WARNA"), 12, QString(), true, QStringLiteral("WARNA")});
        columns.append({QStringLiteral("OPR_INSERT"), 8, QStringLiteral("USER"), true, QStringLiteral("INSERT")});
        columns.append({QStringLiteral("TGL_INSERT"), 20, QStringLiteral("TANGGAL"), true, QStringLiteral("INSERT")});
    }
    mList->setColumns(columns);
    // The grid footer totals the four movement columns in the same format as the cells.
    mList->setFooterSums({{QStringLiteral("QTY_IN"), {}, FigureFormat},
                          {QStringLiteral("QTY_IN2"), {}, FigureFormat},
                          {QStringLiteral("QTY_OUT"), {}, FigureFormat},
                          {QStringLiteral("QTY_OUT2"), {}, FigureFormat}});
    // Sets every parameter that any of the four card functions takes. pproses is true only when
    // the side is exactly "PROSES".
    mList->bindParameters = [this](Dataset &lines) {
        lines.setParam(QStringLiteral("kd_item"), mRequest.itemCode);
        lines.setParam(QStringLiteral("jns_lokasi"), mRequest.stageCode);
        lines.setParam(QStringLiteral("pproses"), mRequest.side == QLatin1String("PROSES"));
        // The colour card reads one colour ("" the rows without one) and, at the dyeing stage, one batch or
        // every batch ("ALL"); the item card every colour.
        lines.setParam(QStringLiteral("pwarna"), mPerColour ? QVariant(mRequest.colour)
                                                            : QVariant());
        // An empty batch becomes "ALL", so the dyeing stage then reads every batch of the colour.
        lines.setParam(QStringLiteral("pbatch"),
                       mPerColour ? QVariant(mRequest.batch.isEmpty() ? QStringLiteral("ALL") : mRequest.batch)
                                  : QVariant());
        lines.setParam(QStringLiteral("pawal"), mRequest.start);
        lines.setParam(QStringLiteral("pakhir"), mRequest.end);
        // Without an explicit limit, the warehouse card runs up to midnight at the start of the
        // day after the end date. An end of 31 March gives 1 April 00:00, so the whole last day is
        // included.
        lines.setParam(QStringLiteral("pbatas"), mRequest.until.isValid()
                                                     ? mRequest.until
                                                     : QDateTime(mRequest.end.addDays(1), QTime(0, 0)));
        // The opening figures seed the running balances pawal1 and pawal2 in the lines query.
        lines.setParam(QStringLiteral("pawal1"), mRequest.openingKg);
        lines.setParam(QStringLiteral("pawal2"), mRequest.openingPcs);
    };
    layout->addWidget(mList, 1);

    auto *footer = new QGridLayout;
    footer->addWidget(new QLabel(QStringLiteral("Mutasi"), this), 0, 0);
    footer->addWidget(addLabel({}, QStringLiteral("LabelMutasiKg")), 0, 1);
    footer->addWidget(addLabel({}, QStringLiteral("LabelMutasiPcs")), 0, 2);
    footer->addWidget(new QLabel(QStringLiteral("Akhir"), this), 1, 0);
    footer->addWidget(addLabel({}, QStringLiteral("LabelAkhirKg")), 1, 1);
    footer->addWidget(addLabel({}, QStringLiteral("LabelAkhirPcs")), 1, 2);
    footer->setColumnStretch(3, 1);
    // Each footer button fills both footer rows in its own column, to the right of the stretched
    // column 3.
    auto addButton = [this, footer](const QString &text, const QString &name, int column) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(name);
        footer->addWidget(button, 0, column, 2, 1);
        return button;
    };
    // Each line is a document: "&Lacak" follows it through the department, for the users who may open
    // "Lacak Batch".
    QPushButton *trace = addButton(QStringLiteral("&Lacak"), QStringLiteral("BtnLacak"), 4);
    trace->setVisible(session.mayOpen(QStringLiteral("LacakBatch1")));
    QPushButton *design = addButton(QStringLiteral("Design"), QStringLiteral("BtnDesign"), 5);
    QPushButton *exportButton = addButton(QStringLiteral("&Export"), QStringLiteral("BtnExport"), 6);
    // Only the colour card offers export.
    exportButton->setVisible(perColour);
    QPushButton *print = addButton(QStringLiteral("&Print"), QStringLiteral("BtnPrint"), 7);
    // Print stays disabled until a refresh gets through the item and the list, at the end of
    // BtnRefreshClick.
    print->setEnabled(false);
    QPushButton *close = addButton(QStringLiteral("&Close"), QStringLiteral("BtnClose"), 8);
    layout->addLayout(footer);

    connect(refresh, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnRefreshClick(); }); });
    connect(print, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnPrintClick(); }); });
    connect(trace, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnLacakClick(); }); });
    connect(design, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnDesignClick(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnExportClick(); }); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // The grid's row height follows the spin box. openCard's setValue emits this only when the
    // value differs from the box's current one.
    connect(mRowHeight, &QSpinBox::valueChanged, this, [this](int value) { grid()->setRowHeightPercent(value); });
}

// The list must be open, hold rows and have a current row, and that row's note number must not be
// blank after trimming. The number is then passed with the code "NOTA" to the trace screen through
// the registry.
void TKartuStokBBFrm::BtnLacakClick() {
    if (!mLines->isOpen() || mLines->isEmpty() || mLines->currentRow() < 0) {
        showMessage(QStringLiteral("Tidak ada baris yang akan dilacak, Refresh dulu !"), Prompt::Icon::Warning);
        return;
    }
    const QString number = mLines->field(QStringLiteral("no_nota")).asString().trimmed();
    if (number.isEmpty()) {
        showMessage(QStringLiteral("Baris ini tidak mencatat NO NOTA, tidak bisa dilacak !"), Prompt::Icon::Warning);
        return;
    }
    ScreenRequest request;
    request.menuName = QStringLiteral("LacakBatch1");
    request.caption = QStringLiteral("Lacak Batch");
    request.codes = {QStringLiteral("NOTA"), number};
    ScreenRegistry::instance().open(QStringLiteral("TLacakBatchFrm"), request);
}

// Members are destroyed before the QWidget base deletes its children. Deleting the list here makes
// sure it goes before the lines dataset it is bound to. Deleting a child also detaches it from its
// parent, so the base does not delete it a second time.
TKartuStokBBFrm::~TKartuStokBBFrm() {
    delete mList;
}

QVector<ScreenGrid> TKartuStokBBFrm::screenGrids() const {
    // The grid is registered under "1", the same suffix used for the settings key windowTitle() +
    // "1".
    return {{mList->grid(), QStringLiteral("1")}};
}

DataGrid *TKartuStokBBFrm::grid() const {
    return mList->grid();
}

QLabel *TKartuStokBBFrm::label(const QString &objectName) const {
    return findChild<QLabel *>(objectName);
}

QPushButton *TKartuStokBBFrm::button(const QString &objectName) const {
    return findChild<QPushButton *>(objectName);
}

// A database error while reading the item is shown and leaves every figure as it was, but a lost
// connection is passed on to the caller. An item code with no row leaves the dataset's empty
// fields in the labels.
bool TKartuStokBBFrm::BtnRefreshClick() {
    try {
        mItem->close();
        mItem->setParam(QStringLiteral("kd_item"), mRequest.itemCode);
        mItem->open();
    } catch (const DbError &error) {
        if (error.isConnectionLost())
            throw;
        showDatabaseError(error);
        return false;
    }
    label(QStringLiteral("LabelNamaItem"))->setText(mItem->field(QStringLiteral("nama_item")).asString());
    label(QStringLiteral("LabelRasio"))->setText(mItem->field(QStringLiteral("rasio2")).displayText());
    label(QStringLiteral("LabelSatuan"))->setText(mItem->field(QStringLiteral("satuan")).asString());
    // The box is ticked only when isfixed reads exactly "1".
    mFixed->setChecked(mItem->field(QStringLiteral("isfixed")).asString() == QLatin1String("1"));
    label(QStringLiteral("LabelBarcode"))->setPixmap(GridExport::barcodePixmap(mRequest.itemCode, 14));
    // If the list fails to refresh, the sums, the figure labels and the Print button keep their
    // previous state.
    if (!mList->refresh())
        return false;
    // The sums cover the loaded lines. Movement is in minus out, so 50 kg in and 20 kg out gives a
    // movement of 30 kg.
    mInKg = mLines->sum(QStringLiteral("qty_in"));
    mInPcs = mLines->sum(QStringLiteral("qty_in2"));
    mOutKg = mLines->sum(QStringLiteral("qty_out"));
    mOutPcs = mLines->sum(QStringLiteral("qty_out2"));
    label(QStringLiteral("LabelAwalKg"))->setText(formatNumber(mRequest.openingKg, FigureFormat));
    label(QStringLiteral("LabelAwalPcs"))->setText(formatNumber(mRequest.openingPcs, FigureFormat));
    label(QStringLiteral("LabelMutasiKg"))->setText(formatNumber(mInKg - mOutKg, FigureFormat));
    label(QStringLiteral("LabelMutasiPcs"))->setText(formatNumber(mInPcs - mOutPcs, FigureFormat));
    label(QStringLiteral("LabelAkhirKg"))->setText(formatNumber(closingKg(), FigureFormat));
    label(QStringLiteral("LabelAkhirPcs"))->setText(formatNumber(closingPcs(), FigureFormat));
    button(QStringLiteral("BtnPrint"))->setEnabled(true);
    return true;
}

QString TKartuStokBBFrm::layoutKey() const {
    // The two cards store their designed layouts under separate keys, so a design made for one
    // card does not change the other.
    return mPerColour ? QStringLiteral("KartuStokBBWarnaFrm.kartu") : QStringLiteral("KartuStokBBFrm.kartu");
}

// Builds the default A4 print of the card. It has a row-number column, the note, date and
// transaction columns, and three Kg/Pcs pairs for in, out and balance, followed by the title,
// column-header, detail, summary and page-footer bands.
report::Report TKartuStokBBFrm::printLayout() const {
    using namespace report;
    using namespace report::build;
    // Unlike FigureFormat, this print format has no zero section.
    const QString figure = QStringLiteral("#,##.##;(#,##.##)");
    Report r;
    r.name = windowTitle() + QStringLiteral(" - Kartu Stok");
    r.page.setPaper(QStringLiteral("A4"));
    r.page.marginsMm = QMarginsF(8, 8, 8, 8);
    r.columns.append(rowNumberColumn(QStringLiteral("NO"), 8));
    r.columns.append(column(QStringLiteral("NO_NOTA"), QStringLiteral("NOTA"), 26));
    r.columns.append(column(QStringLiteral("TGL"), QStringLiteral("TANGGAL"), 24, QStringLiteral("dd mmm yyyy hh:nn")));
    Column kind = column(QStringLiteral("NAMA_TRANSAKSI"), QStringLiteral("TRANSAKSI"), 34);
    kind.wordWrap = true;
    kind.totalText = QStringLiteral("Total");
    r.columns.append(kind);
    struct Pair {
        const char *field, *title, *group;
        bool sum;
    };
    // Only the in and out pairs are totalled. The balance pair is left without a total because its
    // last row already holds the closing balance.
    for (const Pair &p : {Pair{"QTY_IN", "Kg", "MASUK", true}, Pair{"QTY_IN2", "Pcs", "MASUK", true},
                          Pair{"QTY_OUT", "Kg", "KELUAR", true}, Pair{"QTY_OUT2", "Pcs", "KELUAR", true},
                          Pair{"SALDO1", "Kg", "SALDO", false}, Pair{"SALDO2", "Pcs", "SALDO", false}}) {
        Column c = column(QLatin1String(p.field), QLatin1String(p.title), 17, figure, Qt::AlignRight);
        c.group = QLatin1String(p.group);
        if (p.sum)
            c.total = ValueSource::Sum;
        r.columns.append(c);
    }
    // The title band is 46 high; its lowest elements, the opening figures, end at 42.
    Band title = band(QStringLiteral("judul"), BandKind::Title, 46, report::build::font(8));
    title.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"), QRectF(0, 0, 150, 5),
                                    QString(), Qt::AlignLeft, report::build::font(10, true)));
    title.elements.append(parameter(QStringLiteral("alamat1"), QStringLiteral("alamat1"), QRectF(0, 5, 150, 4)));
    title.elements.append(parameter(QStringLiteral("telepon1"), QStringLiteral("telepon1"), QRectF(0, 9, 150, 4)));
    // A rule of 110 "=" characters under the company lines.
    title.elements.append(text(QStringLiteral("garis"), QString(110, QLatin1Char('=')), QRectF(0, 13, 194, 4)));
    title.elements.append(parameter(QStringLiteral("judul"), QStringLiteral("header"), QRectF(0, 18, 194, 6),
                                    QString(), Qt::AlignHCenter, report::build::font(11, true)));
    title.elements.append(system(QStringLiteral("periode"), SystemValue::Period, QRectF(0, 24, 194, 4), QString(),
                                 Qt::AlignHCenter));
    Element name = parameter(QStringLiteral("nama_item"), QStringLiteral("nama_item"), QRectF(0, 30, 194, 4));
    name.prefix = QStringLiteral("Nama Barang : ");
    title.elements.append(name);
    Element ratio = parameter(QStringLiteral("rasio"), QStringLiteral("rasio2"), QRectF(0, 34, 194, 4));
    ratio.prefix = QStringLiteral("Rasio Kg/Pcs : ");
    title.elements.append(ratio);
    Element kg = parameter(QStringLiteral("awal_kg"), QStringLiteral("awal_kg"), QRectF(0, 38, 80, 4), figure);
    kg.prefix = QStringLiteral("Stok Awal : ");
    kg.suffix = QStringLiteral(" Kg");
    title.elements.append(kg);
    Element pcs = parameter(QStringLiteral("awal_pcs"), QStringLiteral("awal_pcs"), QRectF(80, 38, 60, 4), figure);
    pcs.suffix = QStringLiteral(" Pcs");
    title.elements.append(pcs);
    r.bands.append(title);
    Band heads = band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 9, report::build::font(7, true), ColumnRow::Titles);
    heads.columnBorders = true;
    r.bands.append(heads);
    Band detail = band(QStringLiteral("rinci"), BandKind::Detail, 4.5, report::build::font(7), ColumnRow::Cells);
    detail.columnBorders = true;
    r.bands.append(detail);
    Band total = band(QStringLiteral("total"), BandKind::Summary, 5, report::build::font(7, true), ColumnRow::Totals);
    total.columnBorders = true;
    r.bands.append(total);
    Band foot = band(QStringLiteral("kaki"), BandKind::PageFooter, 6, report::build::font(7));
    Element page = system(QStringLiteral("halaman"), SystemValue::PageNumber, QRectF(100, 1, 94, 4),
                          QStringLiteral("Hal : "), Qt::AlignRight);
    foot.elements.append(page);
    r.bands.append(foot);
    return r;
}

// The company header's keys are uppercased before they are inserted. The item's name and ratio are
// null when the item dataset is not open, and the period runs from the start date to the end date
// in "dd mmm yyyy" form.
void TKartuStokBBFrm::fillPrintData(PrintRun &run) {
    report::ReportData &data = run.data;
    data.reportName = mHeader->text();
    data.period = formatDate(mRequest.start, QStringLiteral("dd mmm yyyy")) + QStringLiteral(" s/d ") +
                  formatDate(mRequest.end, QStringLiteral("dd mmm yyyy"));
    if (mSession.companyHeader) {
        const QVariantMap company = mSession.companyHeader();
        for (auto it = company.cbegin(); it != company.cend(); ++it)
            data.parameters.insert(it.key().toUpper(), it.value());
    }
    data.parameters.insert(QStringLiteral("HEADER"), mHeader->text());
    data.parameters.insert(QStringLiteral("NAMA_ITEM"), mItem->isOpen() ? mItem->field("nama_item").value() : QVariant());
    data.parameters.insert(QStringLiteral("RASIO2"), mItem->isOpen() ? mItem->field("rasio2").value() : QVariant());
    data.parameters.insert(QStringLiteral("AWAL_KG"), mRequest.openingKg);
    data.parameters.insert(QStringLiteral("AWAL_PCS"), mRequest.openingPcs);
}

// Nothing happens before the lines have been opened. A stored layout replaces the default one; any
// other database error while reading it is ignored and the default layout is used.
void TKartuStokBBFrm::BtnPrintClick() {
    if (!mLines->isOpen())
        return;
    report::Report layout = printLayout();
    try {
        layout = mLayoutStore->layoutFor(layoutKey(), layout);
    } catch (const DbError &error) {
        if (error.isConnectionLost())
            throw;
    }
    // The running number starts again with every print.
    report::DatasetRowSource rows(*mLines);
    PrintRun run;
    run.data.rows = &rows;
    fillPrintData(run);
    report::previewReport(layout, run.data, this);
}

// Unlike Print, Design does not check that the lines are open. The designer gets the default
// layout together with the current data.
void TKartuStokBBFrm::BtnDesignClick() {
    report::DatasetRowSource rows(*mLines);
    PrintRun run;
    run.data.rows = &rows;
    fillPrintData(run);
    report::ReportDesigner::design(*mLayoutStore, layoutKey(), printLayout(), run.data, this);
}

// The export heading is the card header followed by the item name. The name is empty when the item
// dataset is not open. The written file puts the header in a larger font above the name.
QString TKartuStokBBFrm::BtnExportClick() {
    const QString name = mItem->isOpen() ? mItem->field(QStringLiteral("nama_item")).asString() : QString();
    ExportDialogue::Request request;
    request.variant = ExportDialogue::Variant::Html;
    request.headerText = mHeader->text() + QStringLiteral(" ") + name;
    request.write = [this, name](const QString &path, ExportDialogue::FileFormat format, const QString &) {
        mList->writeList(path, format,
                         QStringLiteral("<font size=4>") + mHeader->text() + QStringLiteral("</font><br><font size=1>") +
                             name + QStringLiteral("</font>"));
    };
    return mList->exportList(request);
}

// The release on the font label is consumed here, so it goes no further; every other event takes
// the normal route.
bool TKartuStokBBFrm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == mFontLabel && event->type() == QEvent::MouseButtonRelease) {
        runGuarded([this] { FontLabelClick(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The session's own font chooser is used when it has one, otherwise the standard font dialog.
// Cancelling leaves the grid font unchanged.
void TKartuStokBBFrm::FontLabelClick() {
    std::optional<QFont> font;
    if (mSession.chooseFont) {
        font = mSession.chooseFont(grid()->gridFont());
    } else {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, grid()->gridFont(), this);
        if (ok)
            font = chosen;
    }
    if (font)
        grid()->setGridFont(*font);
}

// The grid settings are saved under windowTitle() + "1", the key openCard reads them from, and the
// close always goes ahead.
void TKartuStokBBFrm::closeEvent(QCloseEvent *event) {
    if (mSession.writeGridSettings)
        mSession.writeGridSettings(windowTitle() + QStringLiteral("1"), *grid());
    event->accept();
}

namespace {

// Without a current session nothing is built and null is returned. Rights are looked up before
// Design's visibility is taken from designRight.
TKartuStokBBFrm *openCard(const TKartuStokBBFrm::Request &request, bool perColour) {
    DocumentSession *session = DocumentSession::current();
    if (!session)
        return nullptr;
    session->lookUpRights(request.rightsName);
    TKartuStokBBFrm *card = perColour ? new TKartuStokBBWarnaFrm(*session, request)
                                      : new TKartuStokBBFrm(*session, request);
    card->button(QStringLiteral("BtnDesign"))->setVisible(session->designRight);
    // For the item card, the title "Master Barang" and the code "X1" give the header "MASTER
    // BARANG X1".
    card->headerPanel()->setText(card->windowTitle().toUpper() + QStringLiteral(" ") + request.itemCode);
    if (session->readGridSettings)
        session->readGridSettings(card->windowTitle() + QStringLiteral("1"), *card->grid());
    // The spin box takes the row height stored in the grid settings that were just read.
    card->rowHeightBox()->setValue(card->grid()->rowHeightPercent());
    // The card deletes itself on close, so the returned pointer is only valid until the user
    // closes it.
    card->setAttribute(Qt::WA_DeleteOnClose);
    // The first refresh runs before the card is shown. The card is shown even when that refresh
    // fails, with Print still disabled.
    runGuarded([card] { card->BtnRefreshClick(); });
    if (session->showScreen)
        session->showScreen(card);
    else
        card->show();
    return card;
}

} // namespace

// Opens the item card, which reads every colour.
TKartuStokBBFrm *openKartuStokBB(const TKartuStokBBFrm::Request &request) {
    return openCard(request, false);
}

// Opens the colour card for the request's colour and batch.
TKartuStokBBFrm *openKartuStokBBWarna(const TKartuStokBBFrm::Request &request) {
    return openCard(request, true);
}
