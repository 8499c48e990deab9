/*
 * Provides the shared list screen for unpost requests. One dataset reads permintaan_unpost through
 * a query with date, kind and text filters and a substitutable order clause, and a read-only grid
 * shows it. The filter button sets every parameter and reloads. Title clicks toggle the sort on
 * stored columns, and the automatic search jumps to the first row whose leftmost column starts
 * with the typed text. A banner tracks the current row. Subclasses add their buttons to buttonBar,
 * and can print the list or the current row, export the grid, or open a record dialog.
 */
#include "unpostlist.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "core/report/datasetrowsource.h"
#include "core/report/rowsource.h"
#include "core/report/reportbuilder.h"
#include "rights/screenopening.h"
#include "session/tdmfrm.h"
#include "widgets/datepicker.h"
#include "widgets/exportdialogue.h"
#include "widgets/gridexport.h"
#include "widgets/recordview.h"
#include "widgets/reportpreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The stored columns of a request, in the grid's order: the search looks into each of them, numbers and
// times as the database writes them.
const QStringList kStoredColumns = {
    QStringLiteral("jenis"),     QStringLiteral("no_tiket"),   QStringLiteral("tgl_insert"),
    QStringLiteral("opr_insert"), QStringLiteral("no_nota"),   QStringLiteral("alasan"),
    QStringLiteral("status"),    QStringLiteral("tgl_update"), QStringLiteral("opr_update"),
};

// Each stored column is cast to text and matched with like '%'||:cari||'%', joined by or. An empty
// :cari thus matches any row with a non-null column. :pfilter 0 bypasses every condition. The end
// date plus one is used as an exclusive bound, so requests made at any time on the last day still
// count.
QString listSql() {
    QStringList matches;
    for (const QString &column : kStoredColumns)
        matches << QStringLiteral("a.") + column + QStringLiteral("::text like '%' || :cari || '%'");
    return QStringLiteral(
               "select a.* from orvena_db3.permintaan_unpost a "
               "where (:pfilter = 0 or (a.tgl_insert >= cast(:tgl_awal as date) "
               "and a.tgl_insert < cast(:tgl_akhir as date) + 1 "
               "and (:pjenis = 0 or a.jenis like '%' || :jenis || '%') and (") +
           matches.join(QStringLiteral(" or ")) + QStringLiteral("))) :porder");
}

// The direction carries its leading space and is lowered: ("status", " DESC") gives "order by
// status desc".
QString orderClause(const QString &field, const QString &direction) {
    return QStringLiteral("order by ") + field + direction.toLower();
}

} // namespace

// A column with width 0 in the chosen layout is dropped, so keterangan appears only in the
// execution list. Only tgl_update and opr_update sit under the EKSEKUSI group; the rest sit under
// PERMINTAAN UNPOST.
QVector<GridColumn> UnpostList::listColumns(bool execution) {
    const struct {
        const char *field, *title;
        int requestWidth, executionWidth;
        bool executed;
    } columns[] = {{"jenis", "Jenis", 20, 15, false},       {"no_tiket", "Tiket", 10, 5, false},
                   {"tgl_insert", "Tanggal", 16, 16, false}, {"opr_insert", "Operator", 9, 9, false},
                   {"no_nota", "No. Nota", 30, 13, false},   {"alasan", "Alasan", 44, 30, false},
                   {"keterangan", "Keterangan", 0, 44, false}, {"status", "Status", 7, 7, false},
                   {"tgl_update", "Tanggal", 15, 15, true},  {"opr_update", "Operator", 10, 10, true}};
    QVector<GridColumn> grid;
    for (const auto &c : columns) {
        const int width = execution ? c.executionWidth : c.requestWidth;
        if (width == 0)
            continue;
        const QString title = QString::fromLatin1(c.title);
        grid.append({QLatin1String(c.field), width, execution ? title.toUpper() : title, true,
                     c.executed ? QStringLiteral("EKSEKUSI") : QStringLiteral("PERMINTAAN UNPOST")});
    }
    return grid;
}

UnpostList::UnpostList(TDMFrm &session, const QString &title, const QVector<GridColumn> &columns,
                       const QStringList &kinds, QWidget *parent)
    : QWidget(parent)
    , mSession(session) {
    setAttribute(Qt::WA_DeleteOnClose);

    mMaster = new Dataset(session.connection(), this);
    mMaster->setObjectName(QStringLiteral("QMaster"));
    mMaster->setSql(listSql());
    // This holds every clause reload is ever handed: empty, ticket descending, and ascending and
    // descending for each of the nine stored columns, 20 in all.
    QStringList orders{QString(), QStringLiteral("order by no_tiket desc")};
    for (const QString &column : kStoredColumns)
        orders << orderClause(column, QStringLiteral(" ASC")) << orderClause(column, QStringLiteral(" DESC"));
    mMaster->allowSubstitution(QStringLiteral(":porder"), orders);
    mMaster->setSubstitution(QStringLiteral(":porder"), QString());
    mMaster->setUpdateTable(QStringLiteral("orvena_db3.permintaan_unpost"), QStringLiteral("no_tiket"));
    mMaster->defineField(QStringLiteral("no_tiket"), FieldType::Integer);
    mMaster->defineField(QStringLiteral("tgl_insert"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd mmm yyyy hh:mm"));
    mMaster->defineField(QStringLiteral("tgl_update"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd mmm yyyy hh:mm"));
    mMaster->defineField(QStringLiteral("no_nota")).setLabel(QStringLiteral("No. Nota")).setSize(30);
    mMaster->defineField(QStringLiteral("alasan"))
        .setLabel(QStringLiteral("Alasan"))
        .setSize(255)
        .setRequired(true);
    mMaster->defineField(QStringLiteral("pesan_admin")).setLabel(QStringLiteral("Pesan Admin")).setSize(255);
    // The reason with the executor's message as stored, for display only: while a release is typed, or
    // after the database refused it, the list shows the request as it is stored, not the message the form
    // still holds for another try.
    mMaster->defineField(QStringLiteral("keterangan"), FieldType::Text, 255);
    // The stored helper reads the row's stored value while editing, not the edited one. With
    // alasan "salah harga" and message "ok" the result is "salah harga-->ok"; an empty message
    // gives an empty keterangan.
    mMaster->calcFields = [](Dataset &row) {
        const auto stored = [&row](const QString &name) {
            const Field &field = row.field(name);
            return row.state() == Dataset::State::Edit ? row.valueAt(row.currentRow(), field.index()).toString()
                                                       : field.asString();
        };
        const QString message = stored(QStringLiteral("pesan_admin"));
        row.field(QStringLiteral("keterangan"))
            .setValue(message.isEmpty() ? QString()
                                        : stored(QStringLiteral("alasan")) + QStringLiteral("-->") + message);
    };
    // Reopening and moving rows both refresh the "Data ke … dari …" banner.
    connect(mMaster, &Dataset::rowsReset, this, &UnpostList::updateBanner);
    connect(mMaster, &Dataset::currentRowChanged, this, &UnpostList::updateBanner);

    mHeader = new QLabel(title, this);
    mHeader->setObjectName(QStringLiteral("PanelHeader"));
    QFont headerFont = mHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSize(headerFont.pointSize() + 4);
    mHeader->setFont(headerFont);
    mHeader->setAlignment(Qt::AlignCenter);

    auto *pages = new QTabWidget(this);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    pages->addTab(page, QStringLiteral("&Daftar Permintaan UNPOST"));

    // In the group title, "&&" shows a literal "&" instead of marking a mnemonic.
    auto *dates = new QGroupBox(kinds.isEmpty() ? QStringLiteral("Filter Tanggal")
                                                : QStringLiteral("Filter Tanggal && Jenis"),
                                page);
    mStart = new DatePicker(dates);
    mStart->setObjectName(QStringLiteral("dtpAwal"));
    mEnd = new DatePicker(dates);
    mEnd->setObjectName(QStringLiteral("dtpAkhir"));
    mDateFilter = new QCheckBox(QStringLiteral("Ikutkan Filter &Tanggal"), dates);
    mDateFilter->setObjectName(QStringLiteral("cbTanggal"));
    // Checked and disabled, so the user cannot switch off the date filter; BtnFilterClick always
    // sends pfilter 1.
    mDateFilter->setChecked(true);
    mDateFilter->setEnabled(false);
    auto *dateRow = new QHBoxLayout(dates);
    dateRow->addWidget(new QLabel(QStringLiteral("Filter Tanggal"), dates));
    dateRow->addWidget(mStart);
    dateRow->addWidget(new QLabel(QStringLiteral("S/D"), dates));
    dateRow->addWidget(mEnd);
    if (!kinds.isEmpty()) {
        mKind = new QComboBox(dates);
        mKind->setObjectName(QStringLiteral("cbJenis"));
        // The kind text is editable and matched with like, so partial kinds work.
        mKind->setEditable(true);
        mKind->addItems(kinds);
        mKind->setCurrentIndex(0);
        dateRow->addWidget(mKind);
    }
    dateRow->addWidget(mDateFilter);

    auto *search = new QGroupBox(QStringLiteral("Cari Data"), page);
    mSearch = new QLineEdit(search);
    mSearch->setObjectName(QStringLiteral("ECari"));
    mAutomatic = new QCheckBox(QStringLiteral("&Otomatis"), search);
    mAutomatic->setObjectName(QStringLiteral("cbOtomatis"));
    mFilter = new QPushButton(QStringLiteral("Filte&r"), search);
    mFilter->setObjectName(QStringLiteral("BtnFilter"));
    mFilter->setAutoDefault(false);
    auto *searchRow = new QHBoxLayout(search);
    searchRow->addWidget(mSearch, 1);
    searchRow->addWidget(mAutomatic);
    searchRow->addWidget(mFilter);

    auto *filters = new QHBoxLayout;
    filters->addWidget(dates);
    filters->addWidget(search, 1);

    mGrid = new DataGrid(page);
    mGrid->setObjectName(QStringLiteral("wwDBGrid1"));
    mGrid->setColumns(columns);
    mGrid->setDataset(mMaster);
    mGrid->setFootersVisible(false);
    mGrid->setGridReadOnly(true);
    mGrid->setRowSelect(true);

    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(filters);
    pageLayout->addWidget(mGrid, 1);

    mBanner = new QLabel(QStringLiteral("Jml. Record"), this);
    mBanner->setObjectName(QStringLiteral("LabelRecord"));
    mButtons = new QHBoxLayout;
    mSpacing = new QSpinBox(this);
    mSpacing->setObjectName(QStringLiteral("SpinSpasi"));
    // Spacing runs from 125% to 900% in steps of 100, starts at 225%, and is passed straight to
    // the grid's row height.
    mSpacing->setRange(125, 900);
    mSpacing->setSingleStep(100);
    mSpacing->setValue(225);
    mSpacing->setSuffix(QStringLiteral("%"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(mBanner);
    bottom->addStretch();
    bottom->addLayout(mButtons);
    bottom->addSpacing(12);
    bottom->addWidget(new QLabel(QStringLiteral("Spasi Tabel :"), this));
    bottom->addWidget(mSpacing);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mHeader);
    layout->addWidget(pages, 1);
    layout->addLayout(bottom);

    // Date handlers return while mSettingDates is set, so programmatic date changes do not trigger
    // the start-moves-end or end-check rules.
    connect(mStart, &QDateTimeEdit::dateChanged, this, [this] { dtpAwalChange(); });
    connect(mEnd, &QDateTimeEdit::dateChanged, this, [this] { dtpAkhirChange(); });
    // Filter and title clicks run inside runGuarded because they reopen the dataset.
    connect(mFilter, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnFilterClick(); }); });
    connect(mGrid, &DataGrid::titleClicked, this,
            [this](const QString &field) { runGuarded([this, field] { wwDBGrid1TitleButtonClick(field); }); });
    connect(mGrid, &DataGrid::doubleClicked, this, [this] { wwDBGrid1DblClick(); });
    connect(mAutomatic, &QCheckBox::clicked, this, &UnpostList::cbOtomatisClick);
    connect(mSearch, &QLineEdit::textChanged, this, &UnpostList::ECariChange);
    connect(mSpacing, &QSpinBox::valueChanged, mGrid, &DataGrid::setRowHeightPercent);
    resize(900, 560);
}

UnpostList::~UnpostList() {
    // The grid goes before the dataset it shows.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

// Every show resets both dates to today and reapplies the spacing.
void UnpostList::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    TabSheet1Show();
}

bool UnpostList::guarded(const std::function<void()> &action) const {
    return runGuarded(action);
}

// Returns empty when there is no clock dataset or no connection. Reopening fetches a fresh
// vuser_cetak for this printout.
QString UnpostList::printStamp() const {
    Dataset *clock = mSession.QDateTime;
    if (!clock || !mSession.isConnected())
        return {};
    clock->close();
    clock->open();
    return clock->field(QStringLiteral("vuser_cetak")).asString();
}

void UnpostList::TabSheet1Show() {
    QDate today = QDate::currentDate();
    // The local date is only a fallback: a clock query that fails inside guarded leaves it in
    // place.
    guarded([this, &today] {
        Dataset *clock = mSession.QDateTime;
        if (!clock)
            return;
        clock->close();
        clock->open();
        today = clock->field(QStringLiteral("vnow")).asDateTime().date();
    });
    // Both pickers are set under mSettingDates so the start change does not push the end to the
    // month's last day.
    mSettingDates = true;
    mStart->setPickedDate(today);
    mEnd->setPickedDate(today);
    mSettingDates = false;
    mGrid->setRowHeightPercent(mSpacing->value());
}

// A new start moves the end to the last day of its month. Day 14 of a 30-day month gives an end on
// day 30.
void UnpostList::dtpAwalChange() {
    if (mSettingDates || mStart->isEmpty())
        return;
    const QDate start = mStart->pickedDate();
    mSettingDates = true;
    mEnd->setPickedDate(QDate(start.year(), start.month(), start.daysInMonth()));
    mSettingDates = false;
}

void UnpostList::dtpAkhirChange() {
    if (mSettingDates || mEnd->isEmpty() || mStart->isEmpty())
        return;
    // An end before the start is warned about and set back to the start.
    if (mEnd->pickedDate() < mStart->pickedDate()) {
        showMessage(QStringLiteral("Tanggal Akhir harus LEBIH BESAR dari Tanggal Awal !"), Prompt::Icon::Warning);
        mSettingDates = true;
        mEnd->setPickedDate(mStart->pickedDate());
        mSettingDates = false;
    }
}

// Walks the header in visual order and skips hidden sections, so a column the user dragged to the
// left counts as leftmost. Returns empty when every column is hidden.
QString UnpostList::leftmostField() const {
    const QHeaderView *header = mGrid->view()->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            return mGrid->fieldOfColumn(logical);
    }
    return {};
}

void UnpostList::reload(const QString &order) {
    mGrid->setUpdatesEnabled(false);
    // The scope guard re-enables grid updates even if open throws; mOpenedOnce is then set only
    // after a successful open.
    const auto restore = qScopeGuard([this] { mGrid->setUpdatesEnabled(true); });
    mMaster->close();
    mMaster->setSubstitution(QStringLiteral(":porder"), order);
    mMaster->open();
    mOpenedOnce = true;
    updateBanner();
}

void UnpostList::BtnFilterClick() {
    // An inverted range is corrected through the same warning before the parameters are read.
    if (mEnd->pickedDate() < mStart->pickedDate())
        dtpAkhirChange();
    mMaster->setParam(QStringLiteral("pfilter"), 1);
    mMaster->setParam(QStringLiteral("tgl_awal"), mStart->pickedDate());
    mMaster->setParam(QStringLiteral("tgl_akhir"), mEnd->pickedDate());
    mMaster->setParam(QStringLiteral("pjenis"), mKind ? 1 : 0);
    mMaster->setParam(QStringLiteral("jenis"), mKind ? mKind->currentText() : QString());
    mMaster->setParam(QStringLiteral("cari"), mSearch->text());
    // The first filter sorts by ticket descending. Later filters sort ascending by the leftmost
    // column when it is a stored one; keterangan is not stored and falls back to the ticket order.
    QString order = QStringLiteral("order by no_tiket desc");
    if (mOpenedOnce) {
        const QString field = leftmostField();
        if (kStoredColumns.contains(field))
            order = orderClause(field, QStringLiteral(" ASC"));
    }
    // mFiltered makes later title clicks keep these parameters. Clearing mDirection makes the next
    // title click sort ascending.
    mFiltered = true;
    mDirection.clear();
    reload(order);
}

void UnpostList::wwDBGrid1TitleButtonClick(const QString &field) {
    const QString name = field.toLower();
    if (!kStoredColumns.contains(name)) {
        showMessage(QStringLiteral("Maaf, tidak bisa diurutkan menurut ") + field + QStringLiteral(" !"),
                    Prompt::Icon::Warning);
        return;
    }
    // The toggle starts at ASC from an empty direction, then alternates DESC, ASC on each click,
    // whichever column is clicked.
    mDirection = mDirection == QLatin1String(" ASC") ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    // Before any filter, the parameters are cleared and pfilter is 0, so sorting shows the whole
    // table.
    if (!mFiltered) {
        mMaster->setParam(QStringLiteral("pfilter"), 0);
        mMaster->setParam(QStringLiteral("tgl_awal"), QVariant());
        mMaster->setParam(QStringLiteral("tgl_akhir"), QVariant());
        mMaster->setParam(QStringLiteral("pjenis"), 0);
        mMaster->setParam(QStringLiteral("jenis"), QString());
        mMaster->setParam(QStringLiteral("cari"), QString());
    }
    reload(orderClause(name, mDirection));
}

// The hint is shown only when ticking the box; focus goes to the search box either way.
void UnpostList::cbOtomatisClick() {
    if (mAutomatic->isChecked())
        showMessage(QStringLiteral("Mencari data pada kolom paling kiri.") + QLatin1Char('\r') +
                    QStringLiteral("Urutkan data terlebih dahulu supaya mudah mencari !"));
    mSearch->setFocus();
}

void UnpostList::ECariChange(const QString &text) {
    if (!mAutomatic->isChecked() || !mMaster->isOpen() || text.isEmpty())
        return;
    const Field *field = mMaster->findField(leftmostField());
    if (!field)
        return;
    // A linear scan from the top over display text, case-insensitive, so dates match as formatted.
    // The first hit becomes current; no match leaves the row unchanged.
    for (int row = 0; row < mMaster->rowCount(); ++row) {
        if (field->displayTextOf(mMaster->valueAt(row, field->index())).startsWith(text, Qt::CaseInsensitive)) {
            mMaster->setCurrentRow(row);
            return;
        }
    }
}

void UnpostList::updateBanner() {
    if (!mMaster->isOpen() || mMaster->isEmpty()) {
        mBanner->setText(QStringLiteral("Jml. Record"));
        return;
    }
    // currentRow is zero-based: row 2 of 10 reads "Data ke 3 dari 10 data".
    mBanner->setText(QStringLiteral("Data ke ") + QString::number(mMaster->currentRow() + 1) +
                     QStringLiteral(" dari ") + QString::number(mMaster->rowCount()) + QStringLiteral(" data"));
}

RecordView *UnpostList::openRecordDialog(const QVector<RecordViewField> &fields, int buttons) {
    auto *view = new RecordView(mMaster, fields, buttons, this);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(QStringLiteral("Record View"));
    // Saving or cancelling ends the dialog.
    connect(mMaster, &Dataset::stateChanged, view, [view](Dataset::State state) {
        if (state == Dataset::State::Browse)
            view->accept();
    });
    // Closing the window while still editing cancels the edit, so no half-typed change survives
    // the dialog. The view deletes itself when closed.
    connect(view, &QDialog::finished, this, [this] {
        if (mMaster->isEditing())
            mMaster->cancel();
    });
    view->open();
    return view;
}

RecordView *UnpostList::wwDBGrid1DblClick() {
    if (!mMaster->isOpen() || mMaster->isEmpty())
        return nullptr;
    QVector<RecordViewField> fields;
    // A read-only view of every grid column, with widths capped at 60 and Prior/Next stepping
    // through rows.
    for (const GridColumn &column : mGrid->columns())
        fields.append({column.field, column.title, qMin(column.width, 60), true});
    return openRecordDialog(fields, RecordView::Prior | RecordView::Next);
}

QString UnpostList::BtnExportClick() {
    ExportDialogue::Request request;
    request.variant = ExportDialogue::Variant::Xlk;
    request.headerText = mHeader->text();
    request.startText = mStart->shownText();
    request.endText = mEnd->shownText();
    request.title = mHeader->text();
    request.listOpen = mMaster->isOpen();
    // The format is forced to HTML. The header and date texts go along for the file's heading, and
    // the dialogue's result is returned unchanged.
    request.forceFormat = true;
    request.forcedFormat = ExportDialogue::FileFormat::Html;
    request.write = [this](const QString &path, ExportDialogue::FileFormat format, const QString &title) {
        GridExport::write(*mGrid, path, format, title);
    };
    return ExportDialogue::run(request);
}

void UnpostList::printList(bool currentOnly) {
    using namespace report;
    using namespace report::build;
    // The stamp is fetched before layout so the footer's print stamp reflects this run.
    const QString stamp = printStamp();
    Report layout;
    layout.name = QStringLiteral("PERMINTAAN UNPOST BUKTI");
    layout.page.setPaper(QStringLiteral("A4"));
    layout.columns = {column(QStringLiteral("no_tiket"), QStringLiteral("NO. TIKET"), 16),
                      column(QStringLiteral("tgl_insert"), QStringLiteral("TANGGAL"), 26,
                             QStringLiteral("dd mmm yyyy hh:mm")),
                      column(QStringLiteral("opr_insert"), QStringLiteral("OPERATOR"), 18),
                      column(QStringLiteral("no_nota"), QStringLiteral("NO. NOTA"), 26),
                      column(QStringLiteral("alasan"), QStringLiteral("ALASAN"), 40),
                      column(QStringLiteral("status"), QStringLiteral("STATUS"), 14),
                      column(QStringLiteral("tgl_update"), QStringLiteral("TANGGAL"), 26,
                             QStringLiteral("dd mmm yyyy hh:mm")),
                      column(QStringLiteral("opr_update"), QStringLiteral("OPERATOR"), 18, QString(),
                             Qt::AlignRight)};
    Band title = band(QStringLiteral("title"), BandKind::Title, 22, build::font(8));
    title.elements.append(text(QStringLiteral("judul"), QStringLiteral("PERMINTAAN UNPOST BUKTI"),
                               QRectF(0, 0, 190, 7), Qt::AlignHCenter, build::font(12, true)));
    title.elements.append(text(QStringLiteral("kode"), QStringLiteral("Kode : 000"), QRectF(0, 8, 190, 5),
                               Qt::AlignHCenter));
    title.elements.append(text(QStringLiteral("permintaan"), QStringLiteral("PERMINTAAN UNPOST"),
                               QRectF(0, 15, 126, 5), Qt::AlignHCenter, build::font(8, true)));
    // Column widths place the group headings: 16+26+18+26+40 = 126 spans the request columns, and
    // 14+26+18 = 58 from 126 spans status, tgl_update and opr_update.
    title.elements.append(text(QStringLiteral("eksekusi"), QStringLiteral("EKSEKUSI"), QRectF(126, 15, 58, 5),
                               Qt::AlignHCenter, build::font(8, true)));
    layout.bands.append(title);
    Band heads = band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 6, build::font(8, true), ColumnRow::Titles);
    heads.columnBorders = true;
    layout.bands.append(heads);
    layout.bands.append(band(QStringLiteral("detail"), BandKind::Detail, 5, build::font(8), ColumnRow::Cells));
    Band summary = band(QStringLiteral("akhir"), BandKind::Summary, 8, build::font(8, true));
    summary.elements.append(text(QStringLiteral("akhirLaporan"), QStringLiteral("** A K H I R **"),
                                 QRectF(0, 2, 190, 5), Qt::AlignHCenter));
    layout.bands.append(summary);
    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 6, build::font(7));
    footer.elements.append(system(QStringLiteral("cetak"), SystemValue::PrintStamp, QRectF(0, 1.5, 100, 4)));
    footer.elements.append(system(QStringLiteral("halaman"), SystemValue::PageNumber, QRectF(140, 1.5, 50, 4),
                                  QStringLiteral("Hal : "), Qt::AlignRight));
    layout.bands.append(footer);

    DatasetRowSource rows(*mMaster);
    VectorRowSource current(mMaster->fieldNames());
    ReportData data;
    // With the dataset closed, data.rows stays unset for the whole-list printout.
    if (mMaster->isOpen())
        data.rows = &rows;
    // The memo copies only the current row into a one-row source; a closed or empty list prints no
    // rows.
    if (currentOnly) {
        if (mMaster->isOpen() && !mMaster->isEmpty()) {
            QVariantList values;
            for (const QString &name : mMaster->fieldNames())
                values << mMaster->field(name).value();
            current.addRow(values);
        }
        data.rows = &current;
    }
    data.reportName = layout.name;
    data.printStamp = stamp;
    previewReport(layout, data, this);
}
