/*
 * A Qt screen for period reports: a start and end date, one or more views each backed by a Dataset
 * and a BrowseList, and buttons to refresh, filter, sort, search, export, print, design, open a
 * stock card or trace a batch. declare() builds the views; openPeriodInfoScreen then applies
 * rights, codes, header and grid settings before showing the screen. A refresh first runs
 * canRefresh (fillCurrent: checks, parameters, optional fill), then the read, both inside
 * runLongFill, which shows a cancellable progress box after a delay. mFilling, shared by these,
 * blocks a second fill and closing mid-fill. An optional chart page is read per view for its last
 * refreshed period.
 */
#include "periodinfoscreen.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "core/formats.h"
#include "core/prompt.h"
#include "core/report/datasetrowsource.h"
#include "core/report/reportlayoutstore.h"
#include "core/report/reportrenderer.h"
#include "documents/documentsession.h"
#include "rights/menutree.h"
#include "rights/screenopening.h"
#include "rights/screenregistry.h"
#include "widgets/datepicker.h"
#include "widgets/reportdesigner.h"
#include "widgets/reportpreview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

// How long, in milliseconds, runLongFill waits before showing its progress box. It is static, so
// every screen shares the same value.
int PeriodInfoScreen::progressDelayMs = 700;

namespace {

// The names substituted into each view's "select * from <table> t :vfilter :vorder".
// allowSubstitution limits each one to the values it was given.
const QString kOrder = QStringLiteral(":vorder");
const QString kFilter = QStringLiteral(":vfilter");
const QString NoChartYet = QStringLiteral("Tekan Refresh untuk menampilkan grafik");

// Dispatches on the exception's dynamic type. An Abort with an empty message shows nothing, which
// is how a quiet refusal, such as a cancelled read, passes through.
void showDbError(const std::exception &error) {
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        showDatabaseError(*db);
    else if (const auto *abort = dynamic_cast<const Abort *>(&error)) {
        if (!abort->message().isEmpty())
            showMessage(abort->message(), Prompt::Icon::Warning);
    } else
        showMessage(QString::fromUtf8(error.what()), Prompt::Icon::Error);
}

// 57014 is PostgreSQL's query_canceled state, taken here as the user's cancel; callers keep quiet
// about it instead of showing an error.
bool isCancelled(const DbError &error) {
    return error.sqlState() == QLatin1String("57014");
}

} // namespace

// The state of one view: its result, its list and what its filter clause is.
struct PeriodInfoScreen::ViewState {
    // Owned by the state; the list is parented to mStack and is deleted explicitly by the
    // destructor.
    std::unique_ptr<Dataset> result;
    BrowseList *list = nullptr;
    QString filterClause; // "where not (...)"; the substitution's only non-empty value
    // The parameters of the last refresh (the dates and the member's own), bound at every read of the rows
    // (refresh, sorting, filter, search) so that they all show the period that was refreshed.
    QVariantMap params;
};

// Builds the fixed widgets only; no view exists until declare() runs. mTransaksi reads the row for
// the declaration's report code, is opened in setScreenCodes, and its fields become print
// parameters.
PeriodInfoScreen::PeriodInfoScreen(DocumentSession &session, QWidget *parent)
    : QWidget(parent), mSession(session),
      mTransaksi(std::make_unique<Dataset>(session.connection())),
      mLayoutStore(std::make_unique<report::ReportLayoutStore>(session.connection())) {
    // Kept off here: openPeriodInfoScreen turns it on only after setup succeeds, and deletes the
    // screen itself if setup throws.
    setAttribute(Qt::WA_DeleteOnClose, false);
    mTransaksi->setObjectName(QStringLiteral("QTransaksi"));
    mTransaksi->setSql(
        QStringLiteral("select a.* from orvena_db3.vtransaksi a where a.kd_transaksi=:kd_transaksi"));
    mTransaksi->setReadOnly(true);

    auto *layout = new QVBoxLayout(this);
    mHeaderPanel = new QLabel(this);
    mHeaderPanel->setObjectName(QStringLiteral("PanelHeader"));
    mHeaderPanel->setAlignment(Qt::AlignCenter);
    QFont headerFont = mHeaderPanel->font();
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.4);
    headerFont.setBold(true);
    mHeaderPanel->setFont(headerFont);
    layout->addWidget(mHeaderPanel);
    mItemKind = new QLabel(this);
    mItemKind->setObjectName(QStringLiteral("LabelJnsBrg"));
    mItemKind->setAlignment(Qt::AlignRight);
    layout->addWidget(mItemKind);

    // Filter panel, grid and buttons: the body of the screen (its first page when it has more).
    mBody = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(mBody);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mBody, 1);
    auto *filter = new QWidget(mBody);
    filter->setObjectName(QStringLiteral("PanelFilter"));
    // Two lines: the period and the filters, then the buttons and the row height, so that a screen with
    // filters of its own still fits the frame.
    auto *filterLines = new QVBoxLayout(filter);
    filterLines->setContentsMargins(0, 0, 0, 0);
    auto *filterLayout = new QHBoxLayout;
    filterLines->addLayout(filterLayout);
    auto *toolsLayout = new QHBoxLayout;
    filterLines->addLayout(toolsLayout);
    filterLayout->addWidget(new QLabel(QStringLiteral("Tgl. Awal"), filter));
    mStart = new DatePicker(filter);
    mStart->setObjectName(QStringLiteral("dtpAwal"));
    mStart->showMonthNames();
    filterLayout->addWidget(mStart);
    filterLayout->addWidget(new QLabel(QStringLiteral("Tgl. Akhir"), filter));
    mEnd = new DatePicker(filter);
    mEnd->setObjectName(QStringLiteral("dtpAkhir"));
    mEnd->showMonthNames();
    filterLayout->addWidget(mEnd);
    // Hidden until declare() finds more than one named view to choose between.
    mViewChoice = new QGroupBox(QStringLiteral("Jenis WIP"), filter);
    mViewChoice->setObjectName(QStringLiteral("RGJenisWIP"));
    new QHBoxLayout(mViewChoice);
    mViewChoice->hide();
    filterLayout->addWidget(mViewChoice);
    mMemberPanel = new QHBoxLayout;
    filterLayout->addLayout(mMemberPanel);
    mFilterBox = new QCheckBox(filter);
    mFilterBox->setObjectName(QStringLiteral("CBFilter"));
    filterLayout->addWidget(mFilterBox);
    auto addButton = [this](QWidget *parent, QHBoxLayout *to, const QString &text, const QString &name) {
        auto *button = new QPushButton(text, parent);
        button->setObjectName(name);
        to->addWidget(button);
        return button;
    };
    filterLayout->addStretch(1);
    QPushButton *refresh = addButton(filter, toolsLayout, QStringLiteral("&Refresh"), QStringLiteral("BtnRefresh"));
    QPushButton *find = addButton(filter, toolsLayout, QStringLiteral("&Mode Cari"), QStringLiteral("BtnCari"));
    QPushButton *oke = addButton(filter, toolsLayout, QStringLiteral("&Oke"), QStringLiteral("BtnOke"));
    // A click on this label opens the font choice; the click is caught in eventFilter, because a
    // QLabel has no clicked signal.
    mFontLabel = new QLabel(QStringLiteral("Spasi (%)"), filter);
    mFontLabel->setObjectName(QStringLiteral("Label5"));
    mFontLabel->setCursor(Qt::PointingHandCursor);
    mFontLabel->installEventFilter(this);
    toolsLayout->addWidget(mFontLabel);
    // The grid's row height in percent, from 100 to 400 in steps of 100; restoreGridSettings and
    // setCurrentView set it with its signal blocked.
    mRowHeight = new QSpinBox(filter);
    mRowHeight->setObjectName(QStringLiteral("wwDBSpinLine1"));
    mRowHeight->setRange(100, 400);
    mRowHeight->setSingleStep(100);
    mRowHeight->setValue(100);
    toolsLayout->addWidget(mRowHeight);
    toolsLayout->addStretch(1);
    // Reports read from a standby say how current its data is.
    mDataUpTo = new QLabel(filter);
    mDataUpTo->setObjectName(QStringLiteral("LabelDataSd"));
    mDataUpTo->hide();
    toolsLayout->addWidget(mDataUpTo);
    bodyLayout->addWidget(filter);

    mResultRow = new QHBoxLayout;
    mStack = new QStackedWidget(mBody);
    mResultRow->addWidget(mStack, 1);
    bodyLayout->addLayout(mResultRow, 1);

    auto *footer = new QWidget(mBody);
    footer->setObjectName(QStringLiteral("PanelFooter"));
    // The footer's button row; buildView inserts each view's navigator at position 0.
    mButtons = new QHBoxLayout(footer);
    mButtons->setContentsMargins(0, 0, 0, 0);
    mButtons->addStretch(1);
    QPushButton *card = addButton(footer, mButtons, QStringLiteral("&Kartu Stok"), QStringLiteral("BtnKartuStok"));
    QPushButton *trace = addButton(footer, mButtons, QStringLiteral("&Lacak"), QStringLiteral("BtnLacak"));
    // Hidden at first; showTraceButton shows it only when the current view traces and the user may
    // open the trace screen.
    trace->hide();
    QPushButton *design = addButton(footer, mButtons, QStringLiteral("Design"), QStringLiteral("BtnDesign"));
    QPushButton *exportButton = addButton(footer, mButtons, QStringLiteral("&Export"), QStringLiteral("BtnExport"));
    QPushButton *daily = addButton(footer, mButtons, QStringLiteral("&Print Harian"), QStringLiteral("BtnPrintHarian"));
    QPushButton *monthly =
        addButton(footer, mButtons, QStringLiteral("Print &Bulanan"), QStringLiteral("BtnPrintBulanan"));
    QPushButton *close = addButton(footer, mButtons, QStringLiteral("&Close"), QStringLiteral("BtnClose"));
    bodyLayout->addWidget(footer);

    // Every handler goes through runGuarded. Close is connected straight to QWidget::close, so
    // closeEvent can still refuse it during a fill.
    connect(refresh, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnRefreshClick(); }); });
    connect(find, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnCariClick(); }); });
    connect(oke, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnOkeClick(); }); });
    connect(mFilterBox, &QCheckBox::clicked, this, [this] { runGuarded([this] { FilterClick(); }); });
    connect(mRowHeight, &QSpinBox::valueChanged, this,
            [this](int value) { runGuarded([this, value] { RowHeightChange(value); }); });
    connect(card, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnKartuStokClick(); }); });
    connect(trace, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnLacakClick(); }); });
    connect(design, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnDesignClick(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnExportClick(); }); });
    connect(daily, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnPrintHarianClick(); }); });
    connect(monthly, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnPrintBulananClick(); }); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Setting the start date moves the end date. setScreenCodes and setPeriod block this signal so
    // that the end date they set is kept.
    connect(mStart, &QDateTimeEdit::dateChanged, this, [this] { StartDateChange(); });
}

// Each navigator was moved into the footer's layout, so deleting its list does not take it along
// and it is deleted here. The results are deleted afterwards, when mViews is destroyed.
PeriodInfoScreen::~PeriodInfoScreen() {
    // The lists go before the results they show.
    for (const auto &view : mViews) {
        delete view->list->navigator();
        delete view->list;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Declaration
// ---------------------------------------------------------------------------------------------------------

void PeriodInfoScreen::declare(const PeriodInfoDeclaration &declaration) {
    // Called once, before setScreenCodes; view i uses index i in mViews, in the stack and as its
    // radio button's id.
    mDeclaration = declaration;
    mFilterBox->setText(declaration.filterCaption);
    mFilterBox->setChecked(declaration.filterInitiallyOn);
    auto *choiceLayout = static_cast<QHBoxLayout *>(mViewChoice->layout());
    auto *group = new QButtonGroup(mViewChoice);
    for (int i = 0; i < declaration.views.size(); ++i) {
        buildView(i);
        // A view without a name gets no radio button, so only code can choose it, through
        // setCurrentView.
        if (!declaration.views.at(i).name.isEmpty()) {
            auto *radio = new QRadioButton(declaration.views.at(i).name, mViewChoice);
            radio->setObjectName(QStringLiteral("RBView%1").arg(i));
            group->addButton(radio, i);
            choiceLayout->addWidget(radio);
        }
    }
    // Shown only when there are at least two buttons; the first one, if any, starts checked,
    // matching stack index 0.
    mViewChoice->setVisible(group->buttons().size() > 1);
    if (QAbstractButton *first = group->button(0))
        first->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this,
            [this](int id) { runGuarded([this, id] { setCurrentView(id); }); });
    mStack->setCurrentIndex(0);
    // Each view's filter substitution follows the box's initial state before any read.
    for (int i = 0; i < int(mViews.size()); ++i)
        applyFilter(i);
    // A print button with no print behind it on any view is not offered (a member may give it another
    // print of its own afterwards).
    bool daily = false, monthly = false;
    for (const PeriodInfoView &view : declaration.views) {
        daily = daily || !view.daily.isEmpty();
        monthly = monthly || !view.monthly.isEmpty();
    }
    button(QStringLiteral("BtnPrintHarian"))->setVisible(daily);
    button(QStringLiteral("BtnPrintBulanan"))->setVisible(monthly);
    mHasLayouts = daily || monthly;
    if (!mHasLayouts)
        button(QStringLiteral("BtnDesign"))->hide();
    bool traced = false;
    for (const PeriodInfoView &view : declaration.views)
        traced = traced || !view.trace.isEmpty();
    // Tracing needs a view that declares a trace and the right to open LacakBatch1.
    mTraceAllowed = traced && mSession.mayOpen(QStringLiteral("LacakBatch1"));
    showTraceButton();

    // The chart page, when a view has a chart: read for the period of the view's last refresh, when shown.
    mFilledPeriods.resize(int(mViews.size()));
    bool charted = false;
    for (const PeriodInfoView &view : declaration.views)
        charted = charted || !view.chart.isEmpty();
    // Without any chart there is no tab widget; a member's addPage may still create one.
    if (!charted)
        return;
    mChartPage = new PeriodChartPage(this);
    mChartPage->clear(NoChartYet);
    addPage(mChartPage, QStringLiteral("Grafik"), QStringLiteral("Data"));
    // The chart is read lazily: only when its tab is shown, or after a refresh while it is shown.
    connect(mPages, &QTabWidget::currentChanged, this, [this] {
        if (mPages->currentWidget() == mChartPage)
            runGuarded([this] { loadChart(); });
    });
    connect(mChartPage, &PeriodChartPage::pointChosen, this,
            [this](const QStringList &keys) { runGuarded([this, keys] { selectRows(keys); }); });
    connect(mChartPage, &PeriodChartPage::saveRequested, this, [this] { runGuarded([this] { BtnSimpanPngClick(); }); });
    for (int i = 0; i < int(mViews.size()); ++i) {
        // After a refresh of view i, its period is recorded. If view i's chart was on show, it is
        // marked stale with -1 so that loadChart reads it again.
        connect(mViews.at(i)->list, &BrowseList::refreshed, this, [this, i] {
            mFilledPeriods[i] = {startDate(), endDate()};
            if (mChartView == i)
                mChartView = -1;
            if (mPages->currentWidget() == mChartPage)
                runGuarded([this] { loadChart(); });
        });
    }
}

// ---------------------------------------------------------------------------------------------------------
// Chart
// ---------------------------------------------------------------------------------------------------------

PeriodInfoChart PeriodInfoScreen::stageChart(const QString &code, const QString &title, const QString &pieceName) {
    PeriodInfoChart chart;
    chart.title = title;
    chart.read = [code, pieceName](PeriodInfoScreen &screen, Connection &connection, const QDate &start,
                                   const QDate &end) {
        const QueryResult days = connection.exec(
            QStringLiteral("select tgl, kg, pcs, array_to_string(items, chr(9)) as items "
                           "from orvena_db3.fgrafik_tahap($1, $2, $3, $4)"),
            {code, start, end, screen.stageCode()}, QStringLiteral("fgrafik_tahap"));
        PeriodChartSeries kg{QStringLiteral("Kg"), false, {}};
        PeriodChartSeries pcs{pieceName, true, {}};
        for (const QVector<QVariant> &row : days.rows) {
            const QDate day = row.at(0).toDate();
            const QStringList keys = row.at(3).toString().split(QLatin1Char('\t'), Qt::SkipEmptyParts);
            kg.points.append({day, row.at(1).toDouble(), keys});
            pcs.points.append({day, row.at(2).toDouble(), keys});
        }
        return QVector<PeriodChartSeries>{kg, pcs};
    };
    return chart;
}

// mChartView names the view whose chart the page holds, so repeated calls read nothing. An empty
// chart is cached with its message. A view not yet refreshed is not cached, so it is read once its
// period exists. The read uses the report connection and the period of the view's last refresh,
// not the dates now on screen.
void PeriodInfoScreen::loadChart() {
    if (!mChartPage || mChartView == mCurrentView)
        return;
    const PeriodInfoChart &chart = mDeclaration.views.at(mCurrentView).chart;
    if (chart.isEmpty()) {
        mChartPage->clear(QStringLiteral("Tampilan ini tidak mempunyai grafik"));
        mChartView = mCurrentView;
        return;
    }
    const auto [start, end] = mFilledPeriods.value(mCurrentView);
    if (!start.isValid() || !end.isValid()) {
        mChartPage->clear(NoChartYet);
        return;
    }
    QVector<PeriodChartSeries> series;
    try {
        series = chart.read(*this, mSession.reportConnection(), start, end);
    } catch (const DbError &error) {
        // A lost connection is passed up. Any other error is shown on the page and leaves
        // mChartView unchanged, so the next call tries again.
        if (error.isConnectionLost())
            throw;
        mChartPage->clear(error.userText());
        // A period longer than a chart may cover (the server's limit) is said on the chart page only.
        if (error.sqlState() != QLatin1String("ZV260"))
            showDbError(error);
        return;
    }
    mChartPage->setChart(chart.title + QStringLiteral(" (") + start.toString(QStringLiteral("dd/MM/yyyy")) +
                             QStringLiteral(" s/d ") + end.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(")"),
                         series);
    mChartView = mCurrentView;
}

// Makes sure the current view's chart is loaded, then saves it under the header and the shown
// dates. Returns savePng's result, or an empty string when there is no chart page.
QString PeriodInfoScreen::BtnSimpanPngClick() {
    if (!mChartPage)
        return {};
    loadChart();
    return mChartPage->savePng(headerText() + QLatin1Char(' ') + mStart->shownText() + QStringLiteral(" sd ") +
                               mEnd->shownText());
}

// Called when a chart point is chosen: it switches to the data page, then selects every row whose
// trimmed key field is among the keys, and makes the first match current. ClearAndSelect with no
// match clears the selection. Dataset row numbers are used as the table model's rows.
void PeriodInfoScreen::selectRows(const QStringList &keys) {
    Dataset &rows = currentResult();
    DataGrid *shown = grid(mCurrentView);
    if (mPages)
        mPages->setCurrentWidget(mBody);
    if (!rows.isOpen())
        return;
    const Field *key = rows.findField(mDeclaration.views.at(mCurrentView).chart.keyField);
    if (!key)
        return;
    QTableView *table = shown->view();
    QItemSelection selection;
    int first = -1;
    const int columns = table->model()->columnCount();
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (!keys.contains(rows.valueAt(row, key->index()).toString().trimmed()))
            continue;
        if (first < 0)
            first = row;
        selection.select(table->model()->index(row, 0), table->model()->index(row, columns - 1));
    }
    if (first >= 0)
        rows.setCurrentRow(first);
    table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// The SQL for a field: a closing field becomes its plus parts less its minus parts, each coalesced
// to 0; any other field is just coalesced. For example, plus {awal, masuk} and minus {keluar}
// gives (coalesce(awal, 0) + coalesce(masuk, 0) - coalesce(keluar, 0)), with quoted, lower-cased
// names. No plus parts starts from 0.
QString PeriodInfoScreen::closingExpression(const PeriodInfoView &view, const QString &field) const {
    for (const PeriodInfoClosing &closing : view.closings) {
        if (closing.field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        QStringList parts;
        for (const QString &name : closing.plus)
            parts << QStringLiteral("coalesce(%1, 0)").arg(SqlText::quoteIdentifier(name.toLower()));
        QString text = QStringLiteral("(") + (parts.isEmpty() ? QStringLiteral("0") : parts.join(" + "));
        for (const QString &name : closing.minus)
            text += QStringLiteral(" - coalesce(%1, 0)").arg(SqlText::quoteIdentifier(name.toLower()));
        return text + QStringLiteral(")");
    }
    return QStringLiteral("coalesce(%1, 0)").arg(SqlText::quoteIdentifier(field.toLower()));
}

// Drops the rows in which every filter field is zero. For example, fields a and b give "where not
// (a = 0 and b = 0)". With IntegerPartZero a value such as 0.4 counts as zero through trunc. No
// fields gives an empty clause, so the filter changes nothing.
QString PeriodInfoScreen::filterClause(int index) const {
    const PeriodInfoView &view = mDeclaration.views.at(index);
    if (view.filter.fields.isEmpty())
        return {};
    QStringList tests;
    for (const QString &field : view.filter.fields) {
        const QString value = closingExpression(view, field);
        tests << (view.filter.test == PeriodInfoFilter::Test::IntegerPartZero
                      ? QStringLiteral("trunc(%1) = 0").arg(value)
                      : QStringLiteral("%1 = 0").arg(value));
    }
    return QStringLiteral("where not (") + tests.join(QStringLiteral(" and ")) + QStringLiteral(")");
}

void PeriodInfoScreen::buildView(int index) {
    const PeriodInfoView &view = mDeclaration.views.at(index);
    auto state = std::make_unique<ViewState>();
    // A view over rows its fill stores is read on the fill's session; a report that only reads goes to the
    // report server.
    state->result =
        std::make_unique<Dataset>(view.fill ? mSession.connection() : mSession.reportConnection());
    Dataset &result = *state->result;
    result.setObjectName(QStringLiteral("QView%1").arg(index));
    // The table name is the member's constant; the filter and order are the frame's own texts.
    result.setSql(QStringLiteral("select * from ") + view.table + QStringLiteral(" t :vfilter :vorder"));
    // The dates are null until a refresh binds the real ones through bindParameters.
    result.setParam(QStringLiteral("tgl_awal"), QVariant());
    result.setParam(QStringLiteral("tgl_akhir"), QVariant());
    state->filterClause = filterClause(index);
    // The filter may only be empty or this view's own clause.
    result.allowSubstitution(kFilter, {QString(), state->filterClause});
    result.setSubstitution(kFilter, QString());
    // Closing fields are defined here as numeric and computed on the client by calcFields, not
    // read from the table.
    for (const PeriodInfoClosing &closing : view.closings)
        result.defineField(closing.field, FieldType::Numeric);
    QHash<QString, QString> formats;
    for (const PeriodInfoFooter &footer : view.footers)
        formats.insert(footer.field.toLower(), footer.format);
    // Cell formats come after the footer formats, so they win for the same field.
    for (const auto &[field, format] : view.cellFormats)
        formats.insert(field.toLower(), format);
    for (auto it = formats.cbegin(); it != formats.cend(); ++it) {
        bool closing = false;
        for (const PeriodInfoClosing &c : view.closings)
            closing = closing || c.field.compare(it.key(), Qt::CaseInsensitive) == 0;
        // A closing field is already defined, so only the others are defined here.
        if (!closing)
            result.defineField(it.key(), FieldType::Numeric);
        result.field(it.key()).setDisplayFormat(it.value());
    }
    for (const PeriodInfoCalculated &calculated : view.calculated)
        result.defineField(calculated.field, calculated.type);
    const QVector<PeriodInfoClosing> closings = view.closings;
    const QVector<PeriodInfoCalculated> calculated = view.calculated;
    if (!closings.isEmpty() || !calculated.isEmpty()) {
        // The lists are captured by value. Calculated fields are set first, then closings: plus
        // fields minus minus fields, rounded to four decimals, so 1.23456 becomes 1.2346.
        result.calcFields = [closings, calculated](Dataset &rows) {
            for (const PeriodInfoCalculated &c : calculated)
                rows.field(c.field).setValue(c.value(rows));
            for (const PeriodInfoClosing &closing : closings) {
                double value = 0;
                for (const QString &name : closing.plus)
                    value += rows.field(name).asFloat();
                for (const QString &name : closing.minus)
                    value -= rows.field(name).asFloat();
                rows.field(closing.field).setValue(std::round(value * 10000.0) / 10000.0);
            }
        };
    }

    state->list = new BrowseList(mStack);
    state->list->setObjectName(QStringLiteral("List%1").arg(index));
    state->list->grid()->setObjectName(QStringLiteral("wwDBGrid%1").arg(index + 1));
    // The list sorts through the :vorder substitution.
    state->list->setDataset(&result, kOrder);
    // "~" in a title or group breaks the line in the department's grids; the header here has one line per
    // level, so it reads as a blank.
    QVector<GridColumn> columns = view.columns;
    for (GridColumn &column : columns) {
        column.title.replace(QLatin1Char('~'), QLatin1Char(' '));
        column.group.replace(QLatin1Char('~'), QLatin1Char(' '));
    }
    state->list->setColumns(columns);
    QVector<BrowseFooter> footers;
    for (const PeriodInfoFooter &footer : view.footers)
        footers.append({footer.field, {}, footer.format});
    state->list->setFooterSums(footers);
    // Refresh and sorting run the fill first; a refused or failed fill keeps what is on show. A view read
    // straight from a set-returning function is computed by the read itself, which therefore runs as a long
    // fill too (progress box, "Batal") and keeps the last rows on show when it fails or is stopped.
    state->list->canRefresh = [this] { return fillCurrent(); };
    // The raw pointer stays valid because the state is moved into mViews, and its unique_ptr keeps
    // the address for the screen's life.
    ViewState *kept = state.get();
    state->list->bindParameters = [kept](Dataset &rows) {
        for (auto it = kept->params.cbegin(); it != kept->params.cend(); ++it)
            rows.setParam(it.key(), it.value());
    };
    // The read runs inside runLongFill on the result's own connection. A cancel becomes an Abort
    // with no message, which stops the read quietly.
    state->list->runQuery = [this, kept](const std::function<void()> &open) {
        try {
            runLongFill([&open](Connection &) { open(); }, &kept->result->connection());
        } catch (const DbError &error) {
            if (!error.isConnectionLost() && isCancelled(error))
                throw Abort();
            throw;
        }
    };
    state->list->setKeepsRowsOnFailure(true);
    // Activating a row opens the stock card, like the Kartu Stok button.
    connect(state->list, &BrowseList::rowActivated, this,
            [this] { runGuarded([this] { BtnKartuStokClick(); }); });
    connect(state->list, &BrowseList::refreshed, this, [this, kept] {
        // How current the rows just read are, when they came from a standby.
        QString upTo;
        // Only rows read on the report connection have an age; otherwise the label is cleared and
        // hidden.
        if (&kept->result->connection() == &mSession.reportConnection()) {
            try {
                upTo = mSession.reportDataUpTo();
            } catch (const DbError &) {
                // The rows are on show; only their age is unknown.
            }
        }
        mDataUpTo->setText(upTo);
        mDataUpTo->setVisible(!upTo.isEmpty());
    });
    connect(state->list, &BrowseList::refreshed, this, &PeriodInfoScreen::refreshed);
    // Moving the navigator into the footer's button row, as the frame has it.
    mButtons->insertWidget(0, state->list->navigator());
    state->list->navigator()->setVisible(index == 0);
    mStack->addWidget(state->list);
    mViews.push_back(std::move(state));
}

// ---------------------------------------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------------------------------------

void PeriodInfoScreen::setScreenCodes(const QStringList &codes) {
    // The first code is the stage code, used by the item-kind lookup and by stageChart. Errors
    // other than a lost connection are shown for the transaction row and ignored for the item
    // kind.
    mStageCode = codes.value(0);
    if (!mDeclaration.reportCode.isEmpty()) {
        try {
            mTransaksi->setParam(QStringLiteral("kd_transaksi"), mDeclaration.reportCode);
            mTransaksi->open();
        } catch (const DbError &error) {
            if (error.isConnectionLost())
                throw;
            showDbError(error);
        }
    }
    try {
        const QueryResult kind = mSession.connection().exec(
            QStringLiteral("select jns_brg from orvena_db3.jns_item where kd_jns_item = $1"), {mStageCode},
            QStringLiteral("item kind"));
        mItemKind->setText(kind.value(QStringLiteral("jns_brg")).toString());
    } catch (const DbError &error) {
        if (error.isConnectionLost())
            throw;
    }
    // Both dates start on the server's date.
    const QDate today = mSession.serverNow().date();
    // Blocking the start date's signal keeps StartDateChange from pushing the end date to the
    // month's end.
    QSignalBlocker blocker(mStart);
    mStart->setPickedDate(today);
    mEnd->setPickedDate(today);
}

void PeriodInfoScreen::setHeaderText(const QString &text) {
    // The header is always shown in capitals, so headerText returns the upper-cased text.
    mHeaderPanel->setText(text.toUpper());
}

QString PeriodInfoScreen::headerText() const {
    return mHeaderPanel->text();
}

void PeriodInfoScreen::applyRights(bool exportRight, bool designRight) {
    // Export shows with the user's right, or always when the declaration says so.
    button(QStringLiteral("BtnExport"))->setVisible(exportRight || mDeclaration.exportAlways);
    // "Design" edits the views' print layouts: none, nothing to design.
    button(QStringLiteral("BtnDesign"))->setVisible(designRight && mHasLayouts);
}

// An empty list unless the declaration keeps grid settings; the grids are numbered from 1, as the
// settings keys in restore and store are.
QVector<ScreenGrid> PeriodInfoScreen::screenGrids() const {
    QVector<ScreenGrid> grids;
    if (!mDeclaration.keepsGridSettings)
        return grids;
    for (int i = 0; i < int(mViews.size()); ++i)
        grids.append({mViews.at(i)->list->grid(), QString::number(i + 1)});
    return grids;
}

void PeriodInfoScreen::restoreGridSettings() {
    // Each grid's settings are read under the window title plus its number. The row-height box
    // then takes the current grid's height with its signal blocked, so RowHeightChange does not
    // write it back.
    if (!mDeclaration.keepsGridSettings || !mSession.readGridSettings)
        return;
    for (int i = 0; i < int(mViews.size()); ++i)
        mSession.readGridSettings(windowTitle() + QString::number(i + 1), *grid(i));
    QSignalBlocker blocker(mRowHeight);
    mRowHeight->setValue(grid(mCurrentView)->rowHeightPercent());
}

void PeriodInfoScreen::storeGridSettings() {
    if (!mDeclaration.keepsGridSettings || !mSession.writeGridSettings)
        return;
    for (int i = 0; i < int(mViews.size()); ++i)
        mSession.writeGridSettings(windowTitle() + QString::number(i + 1), *grid(i));
}

// runLongFill processes events during a fill, so a close can arrive in the middle of one; it is
// refused, because the fill still uses this screen.
void PeriodInfoScreen::closeEvent(QCloseEvent *event) {
    if (mFilling) {
        event->ignore();
        return;
    }
    runGuarded([this] { storeGridSettings(); });
    event->accept();
}

// ---------------------------------------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------------------------------------

QDate PeriodInfoScreen::startDate() const {
    return mStart->pickedDate();
}

QDate PeriodInfoScreen::endDate() const {
    return mEnd->pickedDate();
}

void PeriodInfoScreen::setPeriod(const QDate &start, const QDate &end) {
    QSignalBlocker blocker(mStart);
    mStart->setPickedDate(start);
    mEnd->setPickedDate(end);
}

// The first call creates the tabs, puts them in mBody's place and makes mBody the first tab. Once
// a chart page exists, other pages go in front of it and tab 0 takes firstTitle.
void PeriodInfoScreen::addPage(QWidget *page, const QString &title, const QString &firstTitle) {
    if (!mPages) {
        mPages = new QTabWidget(this);
        mPages->setObjectName(QStringLiteral("PageControl1"));
        layout()->replaceWidget(mBody, mPages);
        mPages->addTab(mBody, firstTitle);
    }
    if (mChartPage && page != mChartPage) {
        // The member's pages come before the chart, and the first page takes the member's title.
        mPages->setTabText(0, firstTitle);
        mPages->insertTab(mPages->indexOf(mChartPage), page, title);
        return;
    }
    mPages->addTab(page, title);
}

// Found by object name; null for a view without a name.
QRadioButton *PeriodInfoScreen::viewButton(int view) const {
    return mViewChoice->findChild<QRadioButton *>(QStringLiteral("RBView%1").arg(view));
}

// An index out of range is ignored. The old view leaves search mode and hides its navigator, then
// the radio, row height, trace button and header follow the new view, and an open chart page
// reloads.
void PeriodInfoScreen::setCurrentView(int view) {
    if (view < 0 || view >= int(mViews.size()))
        return;
    if (list(mCurrentView)->isSearchMode())
        list(mCurrentView)->leaveSearchMode();
    list(mCurrentView)->navigator()->hide();
    mCurrentView = view;
    mStack->setCurrentIndex(view);
    list(view)->navigator()->show();
    if (QRadioButton *radio = viewButton(view); radio && !radio->isChecked())
        radio->setChecked(true);
    {
        QSignalBlocker blocker(mRowHeight);
        mRowHeight->setValue(grid(view)->rowHeightPercent());
    }
    showTraceButton();
    viewChosen(view);
    if (mChartPage && mPages->currentWidget() == mChartPage)
        loadChart();
}

void PeriodInfoScreen::showTraceButton() {
    if (QPushButton *trace = button(QStringLiteral("BtnLacak")))
        trace->setVisible(mTraceAllowed && !mDeclaration.views.at(mCurrentView).trace.isEmpty());
}

void PeriodInfoScreen::viewChosen(int view) {
    const QString header = mDeclaration.views.at(view).headerText;
    if (!header.isEmpty())
        setHeaderText(header);
}

// findChildren also finds buttons inside pages such as an embedded screen. Each found button is
// walked up to its nearest PeriodInfoScreen, and only one whose nearest is this screen is
// returned; otherwise it returns null.
QPushButton *PeriodInfoScreen::button(const QString &objectName) const {
    // The screen's own button, not one of a page it holds.
    const QList<QPushButton *> buttons = findChildren<QPushButton *>(objectName);
    for (QPushButton *found : buttons) {
        QWidget *owner = found->parentWidget();
        while (owner && !qobject_cast<const PeriodInfoScreen *>(owner))
            owner = owner->parentWidget();
        if (owner == this)
            return found;
    }
    return nullptr;
}

BrowseList *PeriodInfoScreen::list(int view) const {
    return mViews.at(view)->list;
}

DataGrid *PeriodInfoScreen::grid(int view) const {
    return list(view)->grid();
}

Dataset &PeriodInfoScreen::result(int view) const {
    return *mViews.at(view)->result;
}

// A copy of the parameters bound at the view's last refresh; empty before the first one.
QVariantMap PeriodInfoScreen::readParameters(int view) const {
    return mViews.at(view)->params;
}

bool PeriodInfoScreen::isSearchMode() const {
    return currentList()->isSearchMode();
}

QString PeriodInfoScreen::sortClause() const {
    return currentList()->sortClause();
}

// Every change of the start date overrides the end date picked before; an empty start leaves it
// alone.
void PeriodInfoScreen::StartDateChange() {
    if (!mStart->isEmpty())
        mEnd->setPickedDate(lastDayOfMonth(mStart->pickedDate()));
}

// ---------------------------------------------------------------------------------------------------------
// Refresh, fill, sort, filter, search
// ---------------------------------------------------------------------------------------------------------

bool PeriodInfoScreen::inputHoursRefuse() {
    DocumentSession::InputWindow window;
    try {
        window = mSession.inputWindow();
    } catch (const DbError &error) {
        showDbError(error);
        return true;
    }
    bool okNow = false, okFrom = false, okTo = false;
    const int now = window.now.trimmed().toInt(&okNow);
    const int from = window.from.trimmed().toInt(&okFrom);
    const int to = window.to.trimmed().toInt(&okTo);
    if (!okNow || !okFrom || !okTo)
        return false;
    if (from <= now && now <= to) {
        showMessage(mDeclaration.inputHoursMessage + window.to.trimmed(), Prompt::Icon::Warning);
        // The result closes.
        currentList()->clear();
        return true;
    }
    return false;
}

// The checks run in order: no second fill, the input hours, the date order, the declaration's own
// check. The parameters are stored before the fill; a member's entries override the dates with the
// same name. A view with no fill returns true at once, and its read does the long work in
// runQuery.
bool PeriodInfoScreen::fillCurrent() {
    if (mFilling)
        return false;
    if (mDeclaration.inputHoursRule && inputHoursRefuse())
        return false;
    if (mDeclaration.dateCheck && startDate() > endDate()) {
        showMessage(mDeclaration.dateCheckMessage, Prompt::Icon::Warning);
        return false;
    }
    if (mDeclaration.beforeRefresh && !mDeclaration.beforeRefresh(*this))
        return false;
    const PeriodInfoView &view = mDeclaration.views.at(mCurrentView);
    QVariantMap params{{QStringLiteral("tgl_awal"), startDate()}, {QStringLiteral("tgl_akhir"), endDate()}};
    if (view.params) {
        const QVariantMap more = view.params(*this);
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            params.insert(it.key(), it.value());
    }
    mViews.at(mCurrentView)->params = params;
    if (!view.fill)
        return true;
    try {
        runLongFill([this, &view](Connection &connection) { view.fill(*this, connection); });
    } catch (const DbError &error) {
        if (error.isConnectionLost())
            throw;
        // A user's cancel says nothing, while other errors are shown; both keep the rows on show.
        if (!isCancelled(error))
            showDbError(error);
        return false;
    } catch (const Abort &refusal) {
        showDbError(refusal);
        return false;
    }
    return true;
}

// Runs `work` on `on`, or on the session's connection. A handler is installed on the connection
// for the duration; it shows the cancellable box once progressDelayMs has passed, and cancels the
// connection at most once. Restore is declared after the locals its handler captures, so it clears
// the handler, mFilling and the box first, even when work throws.
void PeriodInfoScreen::runLongFill(const std::function<void(Connection &)> &work, Connection *on) {
    Connection &connection = on ? *on : mSession.connection();
    mFilling = true;
    QElapsedTimer clock;
    clock.start();
    bool cancelled = false;
    QProgressDialog *progress = nullptr;
    connection.setBusyHandler([&] {
        if (!progress && clock.elapsed() >= progressDelayMs) {
            progress = new QProgressDialog(QStringLiteral("Sedang mengisi laporan ..."), QStringLiteral("Batal"),
                                           0, 0, this);
            progress->setObjectName(QStringLiteral("ProgressFill"));
            progress->setWindowTitle(windowTitle());
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setMinimumDuration(0);
            connect(progress, &QProgressDialog::canceled, progress, [&] {
                if (!cancelled) {
                    cancelled = true;
                    connection.cancel();
                }
            });
            mProgress = progress;
            progress->show();
        }
        // Until the progress box stands in front, the user's clicks wait; after that the box is modal.
        QCoreApplication::processEvents(progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    });
    struct Restore {
        Connection &connection;
        bool &filling;
        QProgressDialog *&progress;
        ~Restore() {
            connection.setBusyHandler({});
            filling = false;
            delete progress;
        }
    } restore{connection, mFilling, progress};
    work(connection);
}

std::function<void(PeriodInfoScreen &, Connection &)> PeriodInfoScreen::procedureFill(const QString &procedure,
                                                                                     const QVariantList &more) {
    // The procedure gets the start and end date first, then `more` in its order.
    return [procedure, more](PeriodInfoScreen &screen, Connection &connection) {
        QVariantList args{screen.startDate(), screen.endDate()};
        args += more;
        connection.call(procedure, args);
    };
}

bool PeriodInfoScreen::BtnRefreshClick() {
    // refresh runs canRefresh, which is fillCurrent, before reading.
    return currentList()->refresh();
}

bool PeriodInfoScreen::TitleClick(const QString &field) {
    return currentList()->sortBy(field);
}

void PeriodInfoScreen::applyFilter(int view) {
    const ViewState &state = *mViews.at(view);
    state.result->setSubstitution(kFilter, mFilterBox->isChecked() ? state.filterClause : QString());
}

// The substitution changes on every view. Only the shown, open view is read again; a closed one
// takes the filter at its next refresh.
void PeriodInfoScreen::FilterClick() {
    for (int i = 0; i < int(mViews.size()); ++i)
        applyFilter(i);
    BrowseList *shown = currentList();
    if (!shown->dataset()->isOpen())
        return;
    // The rows of the last fill are read again with or without the filter; no new fill.
    auto fill = shown->canRefresh;
    // canRefresh is cleared for this one refresh so that no fill runs and the rows of the last
    // fill are read again.
    shown->canRefresh = nullptr;
    shown->refresh();
    shown->canRefresh = fill;
}

void PeriodInfoScreen::BtnCariClick() {
    currentList()->startSearch();
}

bool PeriodInfoScreen::BtnOkeClick() {
    return currentList()->runSearch();
}

// Each comma-separated piece must be a name with an optional asc or desc, naming a field of the
// result that is read from SQL. Closing and calculated fields exist only on the client, so they
// are refused with an Abort. For example, "kd_item desc, nama" gives "order by" with kd_item desc
// and nama, quoted. An empty text makes one empty piece and is refused.
QString PeriodInfoScreen::sortText(int view, const QString &text) const {
    Dataset &rows = result(view);
    static const QRegularExpression part(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)(?:\\s+(asc|desc))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList clauses;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &piece : parts) {
        const QRegularExpressionMatch match = part.match(piece);
        const Field *field = match.hasMatch() ? rows.findField(match.captured(1)) : nullptr;
        bool computed = false;
        for (const PeriodInfoClosing &closing : mDeclaration.views.at(view).closings)
            computed = computed || (field && closing.field.compare(field->name(), Qt::CaseInsensitive) == 0);
        for (const PeriodInfoCalculated &calculated : mDeclaration.views.at(view).calculated)
            computed = computed || (field && calculated.field.compare(field->name(), Qt::CaseInsensitive) == 0);
        if (!field || computed || (rows.isOpen() && field->isCalculated()))
            throw Abort(QStringLiteral("Maaf, tidak bisa Urut menurut ") + piece.trimmed() + QStringLiteral(" !"));
        QString clause = SqlText::quoteIdentifier(field->name());
        if (!match.captured(2).isEmpty())
            clause += QLatin1Char(' ') + match.captured(2).toLower();
        clauses << clause;
    }
    return QStringLiteral("order by ") + clauses.join(QStringLiteral(", "));
}

// Before the first read the result has no columns, so a zero-row probe with null parameters learns
// them, and they are defined as text so that sortText can find them. The order substitution is
// then limited to this clause and set. A refusal is shown and returns false.
bool PeriodInfoScreen::setSortText(int view, const QString &text) {
    Dataset &rows = result(view);
    try {
        if (!rows.isOpen()) {
            // The columns are known from the table itself before the first fill (under "limit 0" a
            // set-returning function is described, not run).
            Dataset probe(mSession.connection());
            probe.setSql(QStringLiteral("select * from ") + mDeclaration.views.at(view).table +
                         QStringLiteral(" t limit 0"));
            for (const QString &name : {QStringLiteral("tgl_awal"), QStringLiteral("tgl_akhir")})
                probe.setParam(name, QVariant());
            if (const PeriodInfoView &declared = mDeclaration.views.at(view); declared.params) {
                const QVariantMap more = declared.params(*this);
                for (auto it = more.cbegin(); it != more.cend(); ++it)
                    probe.setParam(it.key(), QVariant());
            }
            probe.open();
            for (const QString &name : probe.fieldNames())
                if (!rows.findField(name))
                    rows.defineField(name, FieldType::Text);
        }
        const QString clause = sortText(view, text);
        rows.allowSubstitution(kOrder, {clause});
        rows.setSubstitution(kOrder, clause);
    } catch (const Abort &refusal) {
        showDbError(refusal);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Appearance
// ---------------------------------------------------------------------------------------------------------

bool PeriodInfoScreen::eventFilter(QObject *watched, QEvent *event) {
    // A mouse release on the font label counts as a click and is consumed; every other event goes
    // on as usual.
    if (watched == mFontLabel && event->type() == QEvent::MouseButtonRelease) {
        runGuarded([this] { FontLabelClick(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Does nothing unless the declaration turns font and height on. A font chooser from the session is
// preferred over the Qt dialog, and cancelling leaves the grid's font as it is.
void PeriodInfoScreen::FontLabelClick() {
    if (!mDeclaration.fontAndHeightActive)
        return;
    DataGrid *shown = grid(mCurrentView);
    std::optional<QFont> font;
    if (mSession.chooseFont) {
        font = mSession.chooseFont(shown->gridFont());
    } else {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, shown->gridFont(), this);
        if (ok)
            font = chosen;
    }
    if (font)
        shown->setGridFont(*font);
}

void PeriodInfoScreen::RowHeightChange(int percent) {
    if (!mDeclaration.fontAndHeightActive)
        return;
    grid(mCurrentView)->setRowHeightPercent(percent);
}

// ---------------------------------------------------------------------------------------------------------
// Export, print, design, stock card
// ---------------------------------------------------------------------------------------------------------

QString PeriodInfoScreen::BtnExportClick() {
    const PeriodInfoView &view = mDeclaration.views.at(mCurrentView);
    ExportDialogue::Request request;
    request.variant = view.exportVariant;
    request.headerText = headerText();
    request.startText = mStart->shownText();
    request.endText = mEnd->shownText();
    request.title = view.exportTitle;
    if (view.exportForcesHtml) {
        request.forceFormat = true;
        request.forcedFormat = ExportDialogue::FileFormat::Html;
    }
    return currentList()->exportList(request);
}

QString PeriodInfoScreen::currentHeader() const {
    return headerText();
}

// The order of the steps sets precedence: company header, then the transaction row's fields, then
// the screen's fixed keys, then the declaration's printParameters last, each able to overwrite
// earlier keys. All keys are upper-cased. A failed print stamp is skipped unless the connection is
// lost.
void PeriodInfoScreen::fillPrintData(report::ReportData &data) {
    data.reportName = headerText();
    data.period = mStart->shownText() + QStringLiteral(" s/d ") + mEnd->shownText();
    QVariantMap &p = data.parameters;
    if (mSession.companyHeader) {
        const QVariantMap company = mSession.companyHeader();
        for (auto it = company.cbegin(); it != company.cend(); ++it)
            p.insert(it.key().toUpper(), it.value());
    }
    if (mTransaksi->isOpen() && !mTransaksi->isEmpty()) {
        for (int i = 0; i < mTransaksi->fieldCount(); ++i)
            p.insert(mTransaksi->fieldAt(i).name().toUpper(), mTransaksi->fieldAt(i).value());
    }
    p.insert(QStringLiteral("HEADER"), headerText());
    p.insert(QStringLiteral("TGL_AWAL"), mStart->shownText());
    p.insert(QStringLiteral("TGL_AKHIR"), mEnd->shownText());
    p.insert(QStringLiteral("TGL_AKHIR_PANJANG"), formatDate(endDate(), QStringLiteral("dd mmmm yyyy")));
    p.insert(QStringLiteral("PERIODE"), data.period);
    p.insert(QStringLiteral("USER"), mSession.userName());
    try {
        data.printStamp = mSession.printStamp();
    } catch (const DbError &error) {
        if (error.isConnectionLost())
            throw;
    }
    if (mDeclaration.printParameters)
        mDeclaration.printParameters(*this, data);
}

// Nothing happens for an empty layout, and a closed result is refused with a message. A stored
// layout for the key is used, with a fallback to the declared original if the store fails.
void PeriodInfoScreen::print(const PeriodInfoLayout &layout) {
    if (layout.isEmpty())
        return;
    Dataset &rows = currentResult();
    if (!rows.isOpen()) {
        showMessage(QStringLiteral("Tabel belum di-OPEN !"), Prompt::Icon::Warning);
        return;
    }
    const report::Report original = layout.original();
    report::Report used = original;
    try {
        used = mLayoutStore->layoutFor(layout.key, original);
    } catch (const DbError &error) {
        if (error.isConnectionLost())
            throw;
    }
    // The chart of the view follows the report on a page of its own.
    QTemporaryDir pictures;
    const PeriodInfoChart &chart = mDeclaration.views.at(mCurrentView).chart;
    if (mChartPage && !chart.isEmpty()) {
        loadChart();
        if (mChartPage->hasData() && pictures.isValid()) {
            const QString file = pictures.filePath(QStringLiteral("grafik.png"));
            // Room left on a page for the chart: the printable height less 1 and less each
            // repeated band. For example, landscape A4 with margins of 8 gives 194 - 1 - (10 + 10
            // + 6) = 167, and a picture of 281 * 8 by (167 - 9) * 8 pixels.
            const QRectF area = used.page.printableRectMm();
            double room = area.height() - 1;
            for (const report::Band &band : used.bands)
                if (band.visible && (band.kind == report::BandKind::PageHeader ||
                                     band.kind == report::BandKind::ColumnHeader ||
                                     band.kind == report::BandKind::PageFooter))
                    room -= band.height;
            // The chart is added only when over 40 is left and the picture saved. It goes in a
            // last Summary band as a 7-high title and the picture below it from 8. The file is in
            // a temporary directory removed when print returns.
            if (room > 40 && mChartPage->picture(QSize(int(area.width() * 8), int((room - 9) * 8))).save(file)) {
                report::Band page;
                page.name = QStringLiteral("grafik");
                page.kind = report::BandKind::Summary;
                page.height = room;
                report::Element title;
                title.name = QStringLiteral("grafik_judul");
                title.text = QStringLiteral("GRAFIK ") + mChartPage->title();
                title.geometry = QRectF(0, 0, area.width(), 7);
                title.font = report::FontSpec{};
                title.font->pointSize = 10;
                title.font->bold = true;
                report::Element picture;
                picture.name = QStringLiteral("grafik_gambar");
                picture.kind = report::ElementKind::Image;
                picture.text = file;
                picture.geometry = QRectF(0, 8, area.width(), room - 9);
                page.elements = {title, picture};
                used.bands.append(page);
            }
        }
    }
    report::DatasetRowSource source(rows);
    report::ReportData data;
    data.rows = &source;
    fillPrintData(data);
    report::previewReport(used, data, this);
}

void PeriodInfoScreen::BtnPrintHarianClick() {
    print(mDeclaration.views.at(mCurrentView).daily);
}

void PeriodInfoScreen::BtnPrintBulananClick() {
    print(mDeclaration.views.at(mCurrentView).monthly);
}

// Designs the monthly layout, or the daily one when there is no monthly. The print data is filled,
// so the designer's preview has the same parameters as print.
void PeriodInfoScreen::BtnDesignClick() {
    const PeriodInfoView &view = mDeclaration.views.at(mCurrentView);
    const PeriodInfoLayout &layout = view.monthly.isEmpty() ? view.daily : view.monthly;
    if (layout.isEmpty())
        return;
    report::DatasetRowSource source(currentResult());
    report::ReportData data;
    data.rows = &source;
    fillPrintData(data);
    report::ReportDesigner::design(*mLayoutStore, layout.key, layout.original(), data, this);
}

// Runs only with a declared stock card and an open, non-empty result, whose current row the member
// reads.
void PeriodInfoScreen::BtnKartuStokClick() {
    if (!mDeclaration.stockCard)
        return;
    Dataset &rows = currentResult();
    if (!rows.isOpen() || rows.isEmpty())
        return;
    mDeclaration.stockCard(*this, rows);
}

void PeriodInfoScreen::BtnLacakClick() {
    const PeriodInfoTrace &trace = mDeclaration.views.at(mCurrentView).trace;
    if (trace.isEmpty() || !mTraceAllowed)
        return;
    Dataset &rows = currentResult();
    if (!rows.isOpen() || rows.isEmpty() || rows.currentRow() < 0) {
        showMessage(QStringLiteral("Tidak ada baris yang akan dilacak, Refresh dulu !"), Prompt::Icon::Warning);
        return;
    }
    // An empty value, "-" or "ALL" marks a row without a single batch and is refused, with the
    // view's own message if it has one.
    const QString value = rows.field(trace.field).asString().trimmed();
    if (value.isEmpty() || value == QLatin1String("-") || value.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
        showMessage(trace.missing.isEmpty()
                        ? QStringLiteral("Baris ini tidak mencatat %1, tidak bisa dilacak !").arg(trace.field)
                        : trace.missing,
                    Prompt::Icon::Warning);
        return;
    }
    ScreenRequest request;
    request.menuName = QStringLiteral("LacakBatch1");
    request.caption = QStringLiteral("Lacak Batch");
    // The codes are kind, value and family; the item and the colour are added only when both field
    // names are declared.
    request.codes = {trace.kind, value, trace.family};
    if (!trace.itemField.isEmpty() && !trace.colourField.isEmpty())
        request.codes << rows.field(trace.itemField).asString().trimmed()
                      << rows.field(trace.colourField).asString().trimmed();
    ScreenRegistry::instance().open(QStringLiteral("TLacakBatchFrm"), request);
}

// ---------------------------------------------------------------------------------------------------------
// Opening routine
// ---------------------------------------------------------------------------------------------------------

PeriodInfoScreen *openPeriodInfoScreen(const std::function<PeriodInfoScreen *(DocumentSession &)> &create,
                                       const QString &menuItem, const QString &caption,
                                       const QStringList &codes) {
    // Without a current session nothing opens. The order of setup matters: rights before
    // setScreenCodes, and the header after them. The first '&' is removed from the caption, so
    // "&Stok" becomes "Stok". A title already set by create is kept, and "%1" in the opening
    // header takes the caption.
    DocumentSession *session = DocumentSession::current();
    if (!session)
        return nullptr;
    session->lookUpRights(menuItem);
    PeriodInfoScreen *screen = create(*session);
    if (!screen)
        return nullptr;
    try {
        QString menuCaption = caption;
        const int marker = menuCaption.indexOf(QLatin1Char('&'));
        if (marker >= 0)
            menuCaption.remove(marker, 1);
        screen->setMenuCaption(menuCaption);
        screen->applyRights(session->exportRight, session->designRight);
        screen->setWindowTitle(screen->windowTitle().isEmpty() ? menuCaption : screen->windowTitle());
        screen->setScreenCodes(codes);
        const QString opening = screen->declaration().openingHeader;
        screen->setHeaderText(opening.contains(QLatin1String("%1")) ? opening.arg(menuCaption) : opening);
        screen->restoreGridSettings();
    } catch (...) {
        delete screen;
        throw;
    }
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (session->showScreen)
        session->showScreen(screen);
    else
        screen->show();
    return screen;
}
