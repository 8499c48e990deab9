/*
 * Extends PeriodInfoScreen into a paged report screen. declarePages hides the lookup controls and
 * adds a page tab bar, plus an inner one when some page has several views. It also wraps each
 * list's refresh so the read keeps the query's own order and records the period it was made for.
 * Reads built by reportRead carry window sums named jumlah_<field>, which writeTableTotals copies
 * into the grid footer after every refresh; when no row is listed, it sums the whole report in a
 * separate query. A page on its own dates shows today, and the shared period comes back when it is
 * left.
 */
#include "lapscreen.h"

#include "lapreports.h"

#include "core/connection.h"
#include "core/dberror.h"
#include "core/formats.h"
#include "core/prompt.h"
#include "core/report/reportrenderer.h"
#include "documents/documentsession.h"
#include "rights/screenopening.h"
#include "widgets/datepicker.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

const QString kOrder = QStringLiteral(":vorder");

const QString kStart = QStringLiteral("tgl_awal");
const QString kEnd = QStringLiteral("tgl_akhir");

// The page's rows are read in the order its query gives, whatever title was clicked.
void keepOwnOrder(Dataset &rows) {
    rows.setOrderBy(kOrder, QString());
}

// The column of a read carrying the total of `field` (reportRead).
QString totalColumn(const QString &field) {
    // For example "QTYAWAL" becomes "jumlah_qtyawal", the alias reportRead gives its window sum
    // and writeTableTotals looks up.
    return QStringLiteral("jumlah_") + field.toLower();
}

} // namespace

LapScreen::LapScreen(DocumentSession &session, QWidget *parent) : PeriodInfoScreen(session, parent) {}

// The window sums run in the inner select, before the outer condition filters rows, so they total
// the whole report, not just the listed rows. With totals {QTY1} the columns become "r.*,
// sum(QTY1) over () as jumlah_qty1"; with no totals only r.* is read.
QString LapScreen::reportRead(const QString &source, const QString &condition, const QVector<ReportTotal> &totals) {
    // "with ordinality" numbers the rows in the order the function returns them: the order of the page.
    QString columns = QStringLiteral("r.*");
    for (const ReportTotal &total : totals)
        columns += QStringLiteral(", sum(%1) over () as %2").arg(total.expression, totalColumn(total.field));
    return QStringLiteral("(select * from (select ") + columns + QStringLiteral(" from ") + source +
           QStringLiteral(" with ordinality r) r where (") + condition + QStringLiteral(") order by r.ordinality)");
}

// A view that has never refreshed through the wrapped canRefresh has no recorded period, and its
// parameters are left untouched.
void LapScreen::bindReadPeriod(int view, Dataset &rows) const {
    const auto period = mReadPeriods.constFind(view);
    if (period == mReadPeriods.cend())
        return;
    rows.setParam(kStart, period->first);
    rows.setParam(kEnd, period->second);
}

// Lets a read of `to` bind the period last read for `from`; nothing changes when `from` has none.
void LapScreen::shareReadPeriod(int from, int to) {
    if (mReadPeriods.contains(from))
        mReadPeriods.insert(to, mReadPeriods.value(from));
}

void LapScreen::declarePages(const QVector<Page> &pages, const QString &firstPrint, const QString &secondPrint) {
    mPageList = pages;
    // The refresh button becomes "OK", while the search, confirm and stock-card buttons and the
    // filter box are hidden.
    button(QStringLiteral("BtnRefresh"))->setText(QStringLiteral("OK"));
    for (const char *name : {"BtnCari", "BtnOke", "BtnKartuStok"})
        button(QString::fromLatin1(name))->hide();
    filterBox()->hide();
    // The WIP choice is optional on the form, so it is only hidden when present.
    if (auto *choice = findChild<QGroupBox *>(QStringLiteral("RGJenisWIP")))
        choice->hide();
    const auto caption = [this](const char *name, const QString &text) {
        QPushButton *b = button(QString::fromLatin1(name));
        b->setText(text);
        // An empty caption hides that print button, so a page set with one print shows only one
        // button.
        b->setVisible(!text.isEmpty());
    };
    caption("BtnPrintHarian", firstPrint);
    caption("BtnPrintBulanan", secondPrint);

    auto *box = static_cast<QVBoxLayout *>(layout());
    const int gridAt = box->count() - 2; // the grids stand above the footer
    mPages = new QTabBar(this);
    mPages->setObjectName(QStringLiteral("TabHalaman"));
    mPages->setExpanding(false);
    bool inner = false;
    for (const Page &page : pages) {
        mPages->addTab(page.name);
        // The inner bar is only built when at least one page has more than one view.
        inner = inner || page.views.size() > 1;
    }
    // With a single page the outer bar is kept but hidden.
    mPages->setVisible(pages.size() > 1);
    box->insertWidget(gridAt, mPages);
    if (inner) {
        mInnerPages = new QTabBar(this);
        mInnerPages->setObjectName(QStringLiteral("TabHalamanDalam"));
        mInnerPages->setExpanding(false);
        mInnerPages->setShape(QTabBar::RoundedSouth);
        // After mPages goes in at gridAt, the grids move to gridAt + 1, so the inner bar at gridAt
        // + 2 lands below them, hence its south-facing tabs.
        box->insertWidget(gridAt + 2, mInnerPages);
        connect(mInnerPages, &QTabBar::currentChanged, this, [this] { runGuarded([this] { pageChanged(); }); });
    }
    connect(mPages, &QTabBar::currentChanged, this, [this] { runGuarded([this] { pageChanged(); }); });
    for (int view = 0; view < declaration().views.size(); ++view) {
        connect(list(view), &BrowseList::refreshed, this,
                [this, view] { runGuarded([this, view] { writeTableTotals(view); }); });
        // A refresh (OK, or a title clicked) reads the page in its own order for the dates on show; every
        // read of a page, its own refresh or one following another page's, binds the period of that refresh.
        BrowseList *rows = list(view);
        // The list's own canRefresh runs first; if it refuses, neither the order nor the period is
        // recorded.
        rows->canRefresh = [this, view, refresh = rows->canRefresh] {
            if (refresh && !refresh())
                return false;
            keepOwnOrder(result(view));
            // Records the dates on show at refresh time; a later change of the date pickers does
            // not alter what re-reads of this view bind.
            mReadPeriods.insert(view, {startDate(), endDate()});
            return true;
        };
        rows->bindParameters = [this, view, bind = rows->bindParameters](Dataset &dataset) {
            if (bind)
                bind(dataset);
            // The recorded period is bound after the list's own binder, so it overrides any dates
            // that binder set.
            bindReadPeriod(view, dataset);
        };
    }
    // Seeds the shared period before the first pageChanged, which replaces it if the first page
    // runs on its own dates.
    mSharedStart = startDate();
    mSharedEnd = endDate();
    // Shows the first page's view and applies its dates without waiting for a tab change.
    pageChanged();
}

void LapScreen::choosePage(int page, int innerPage) {
    mPages->setCurrentIndex(page);
    // The inner index is ignored when there is no inner bar or when it is hidden because the
    // current page has one view.
    if (mInnerPages && mInnerPages->isVisible())
        mInnerPages->setCurrentIndex(innerPage);
}

void LapScreen::pageChanged() {
    // currentIndex is -1 with no tabs, which falls back to page 0; declarePages must therefore
    // have been given at least one page.
    const int pageIndex = qMax(0, mPages->currentIndex());
    const Page &page = mPageList.at(pageIndex);
    int inner = 0;
    if (mInnerPages) {
        // Rebuilds only when the count or the first name differs, so two pages sharing the same
        // inner names keep the current inner tab.
        const bool rebuild = mInnerPages->count() != page.innerNames.size() ||
                             (mInnerPages->count() > 0 && mInnerPages->tabText(0) != page.innerNames.value(0));
        if (rebuild) {
            // Blocking signals keeps the removal and re-adding of tabs from re-entering
            // pageChanged.
            QSignalBlocker blocker(mInnerPages);
            while (mInnerPages->count() > 0)
                mInnerPages->removeTab(0);
            for (const QString &name : page.innerNames)
                mInnerPages->addTab(name);
            mInnerPages->setCurrentIndex(0);
        }
        mInnerPages->setVisible(page.views.size() > 1);
        // Clamps the inner tab to the page's views: a page with one view always shows view 0.
        inner = qBound(0, mInnerPages->currentIndex(), int(page.views.size()) - 1);
    }
    if (page.ownDates) {
        // The shared period is saved only when coming from a shared-date page, so moving between
        // two own-date pages does not save today as shared.
        if (!mOnOwnDates) {
            mSharedStart = startDate();
            mSharedEnd = endDate();
        }
        // Today comes from the server clock, not the workstation's.
        const QDate today = session().serverNow().date();
        setPeriod(today, today);
        mOnOwnDates = true;
    } else if (mOnOwnDates) {
        setPeriod(mSharedStart, mSharedEnd);
        mOnOwnDates = false;
    }
    // QVector::value yields view 0 when the page has no view at `inner`.
    setCurrentView(page.views.value(inner));
}

void LapScreen::viewChosen(int view) {
    PeriodInfoScreen::viewChosen(view);
}

void LapScreen::setTableTotals(int view, const QString &source, const QVector<ReportTotal> &totals,
                               const QString &picture, const QHash<QString, QString> &pictures) {
    // `pictures` is keyed by lowercase field name and overrides `picture` for that field.
    mTableTotals.insert(view, {source, totals, picture, pictures});
}

void LapScreen::writeTableTotals(int view) {
    const auto it = mTableTotals.constFind(view);
    Dataset &rows = result(view);
    // Views without declared totals, or whose read is not open, keep their footers as they are.
    if (it == mTableTotals.cend() || !rows.isOpen())
        return;
    QHash<QString, double> sums;
    if (!rows.isEmpty()) {
        for (const ReportTotal &total : it->totals) {
            const Field *column = rows.findField(totalColumn(total.field));
            // Every row carries the same window sum, so the first row is enough; a missing column
            // counts as 0.
            sums.insert(total.field, column ? rows.valueAt(0, column->index()).toDouble() : 0.0);
        }
    } else {
        // No row listed: the rows the page leaves out may still count.
        QStringList columns;
        for (const ReportTotal &total : it->totals)
            columns << QStringLiteral("sum(%1) as %2").arg(total.expression, totalColumn(total.field));
        // The fallback runs on the list's connection with both dates cleared first, then the
        // recorded period is bound, so a view with no recorded period sums with null dates.
        Dataset whole(rows.connection());
        whole.setSql(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") +
                     it->source + QStringLiteral(" r"));
        whole.setParam(kStart, QVariant());
        whole.setParam(kEnd, QVariant());
        bindReadPeriod(view, whole);
        try {
            runLongFill([&whole](Connection &) { whole.open(); }, &rows.connection());
        } catch (const DbError &error) {
            // A lost connection propagates. A state of "57014" returns silently, and any other
            // error is shown; in both cases the footer is left unwritten.
            if (error.isConnectionLost())
                throw;
            if (error.sqlState() != QLatin1String("57014"))
                showDatabaseError(error);
            return;
        }
        for (const ReportTotal &total : it->totals)
            sums.insert(total.field, whole.field(totalColumn(total.field)).asFloat());
    }
    for (const ReportTotal &total : it->totals) {
        const double sum = sums.value(total.field);
        // The picture is looked up by the lowercase field, e.g. "QTYAWAL" checks "qtyawal", and
        // otherwise falls back to the default picture.
        grid(view)->setFooter(total.field,
                              formatNumber(sum, it->pictures.value(total.field.toLower(), it->picture)), sum);
    }
}

// Returns true when reading must be refused: after a database error other than a lost connection,
// or when the current hour lies within the input window, bounds included. With a window from 8 to
// 17, hour 10 or 17 is refused and 18 is allowed. Any value that does not parse as a number allows
// the read.
bool LapScreen::refuseInsideInputHours(const QString &message) {
    DocumentSession::InputWindow window;
    try {
        window = session().inputWindow();
    } catch (const DbError &error) {
        if (error.isConnectionLost())
            throw;
        showDatabaseError(error);
        return true;
    }
    bool nowRead = false, fromRead = false, toRead = false;
    const int now = window.now.trimmed().toInt(&nowRead);
    const int from = window.from.trimmed().toInt(&fromRead);
    const int to = window.to.trimmed().toInt(&toRead);
    if (!(nowRead && fromRead && toRead) || now < from || now > to)
        return false;
    showMessage(message, Prompt::Icon::Warning);
    // Clearing the current list keeps rows read earlier from staying on show under the warning.
    currentList()->clear();
    return true;
}

void LapScreen::addReportParameters(report::ReportData &data) {
    QVariantMap &p = data.parameters;
    p.insert(QStringLiteral("bulan"), LapReports::monthLine(endDate()));
    p.insert(QStringLiteral("per"), LapReports::periodLine(startDate(), endDate()));
    p.insert(QStringLiteral("pembuat"), session().userName());
    // "pengawas" is set only when QTransaksi is open with a row, from its ttd2 field; otherwise
    // the parameter stays unset, and "perusahaan" is never set here.
    Dataset &signatures = QTransaksi();
    if (signatures.isOpen() && !signatures.isEmpty())
        p.insert(QStringLiteral("pengawas"), signatures.field(QStringLiteral("ttd2")).value());
}
