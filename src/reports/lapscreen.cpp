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

// The page's rows are read in the order its query gives, whatever title was clicked.
void keepOwnOrder(PeriodInfoScreen &screen) {
    screen.currentResult().setOrderBy(kOrder, QString());
}

} // namespace

LapScreen::LapScreen(DocumentSession &session, QWidget *parent) : PeriodInfoScreen(session, parent) {}

std::function<void(PeriodInfoScreen &, Connection &)> LapScreen::orderedFill(const QString &procedure) {
    return [procedure](PeriodInfoScreen &screen, Connection &connection) {
        connection.call(procedure, {screen.startDate(), screen.endDate()});
        keepOwnOrder(screen);
    };
}

std::function<void(PeriodInfoScreen &, Connection &)> LapScreen::orderedRead() {
    return [](PeriodInfoScreen &screen, Connection &) { keepOwnOrder(screen); };
}

void LapScreen::declarePages(const QVector<Page> &pages, const QString &firstPrint, const QString &secondPrint) {
    mPageList = pages;
    button(QStringLiteral("BtnRefresh"))->setText(QStringLiteral("OK"));
    for (const char *name : {"BtnCari", "BtnOke", "BtnKartuStok"})
        button(QString::fromLatin1(name))->hide();
    filterBox()->hide();
    if (auto *choice = findChild<QGroupBox *>(QStringLiteral("RGJenisWIP")))
        choice->hide();
    const auto caption = [this](const char *name, const QString &text) {
        QPushButton *b = button(QString::fromLatin1(name));
        b->setText(text);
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
        inner = inner || page.views.size() > 1;
    }
    mPages->setVisible(pages.size() > 1);
    box->insertWidget(gridAt, mPages);
    if (inner) {
        mInnerPages = new QTabBar(this);
        mInnerPages->setObjectName(QStringLiteral("TabHalamanDalam"));
        mInnerPages->setExpanding(false);
        mInnerPages->setShape(QTabBar::RoundedSouth);
        box->insertWidget(gridAt + 2, mInnerPages);
        connect(mInnerPages, &QTabBar::currentChanged, this, [this] { runGuarded([this] { pageChanged(); }); });
    }
    connect(mPages, &QTabBar::currentChanged, this, [this] { runGuarded([this] { pageChanged(); }); });
    for (int view = 0; view < declaration().views.size(); ++view)
        connect(list(view), &BrowseList::refreshed, this,
                [this, view] { runGuarded([this, view] { writeTableTotals(view); }); });
    mSharedStart = startDate();
    mSharedEnd = endDate();
    pageChanged();
}

void LapScreen::choosePage(int page, int innerPage) {
    mPages->setCurrentIndex(page);
    if (mInnerPages && mInnerPages->isVisible())
        mInnerPages->setCurrentIndex(innerPage);
}

void LapScreen::pageChanged() {
    const int pageIndex = qMax(0, mPages->currentIndex());
    const Page &page = mPageList.at(pageIndex);
    int inner = 0;
    if (mInnerPages) {
        const bool rebuild = mInnerPages->count() != page.innerNames.size() ||
                             (mInnerPages->count() > 0 && mInnerPages->tabText(0) != page.innerNames.value(0));
        if (rebuild) {
            QSignalBlocker blocker(mInnerPages);
            while (mInnerPages->count() > 0)
                mInnerPages->removeTab(0);
            for (const QString &name : page.innerNames)
                mInnerPages->addTab(name);
            mInnerPages->setCurrentIndex(0);
        }
        mInnerPages->setVisible(page.views.size() > 1);
        inner = qBound(0, mInnerPages->currentIndex(), int(page.views.size()) - 1);
    }
    if (page.ownDates) {
        if (!mOnOwnDates) {
            mSharedStart = startDate();
            mSharedEnd = endDate();
        }
        const QDate today = session().serverNow().date();
        setPeriod(today, today);
        mOnOwnDates = true;
    } else if (mOnOwnDates) {
        setPeriod(mSharedStart, mSharedEnd);
        mOnOwnDates = false;
    }
    setCurrentView(page.views.value(inner));
}

void LapScreen::viewChosen(int view) {
    PeriodInfoScreen::viewChosen(view);
}

void LapScreen::setTableTotals(int view, const QString &sql, const QString &picture,
                               const QHash<QString, QString> &pictures) {
    mTableTotals.insert(view, {sql, picture, pictures});
}

void LapScreen::writeTableTotals(int view) {
    const auto it = mTableTotals.constFind(view);
    if (it == mTableTotals.cend() || !result(view).isOpen())
        return;
    try {
        const QueryResult totals = session().connection().exec(it->sql, {}, QStringLiteral("report totals"));
        for (const ResultColumn &column : totals.columns) {
            const double total = totals.value(column.name).toDouble();
            grid(view)->setFooter(column.name,
                                  formatNumber(total, it->pictures.value(column.name.toLower(), it->picture)), total);
        }
    } catch (const DbError &error) {
        if (error.isConnectionLost())
            throw;
        showMessage(error.userText(), Prompt::Icon::Error);
    }
}

bool LapScreen::refuseInsideInputHours(const QString &message) {
    DocumentSession::InputWindow window;
    try {
        window = session().inputWindow();
    } catch (const DbError &error) {
        if (error.isConnectionLost())
            throw;
        showMessage(error.userText(), Prompt::Icon::Error);
        return true;
    }
    bool nowRead = false, fromRead = false, toRead = false;
    const int now = window.now.trimmed().toInt(&nowRead);
    const int from = window.from.trimmed().toInt(&fromRead);
    const int to = window.to.trimmed().toInt(&toRead);
    if (!(nowRead && fromRead && toRead) || now < from || now > to)
        return false;
    showMessage(message, Prompt::Icon::Warning);
    currentList()->clear();
    return true;
}

void LapScreen::addReportParameters(report::ReportData &data) {
    QVariantMap &p = data.parameters;
    p.insert(QStringLiteral("bulan"), LapReports::monthLine(endDate()));
    p.insert(QStringLiteral("per"), LapReports::periodLine(startDate(), endDate()));
    p.insert(QStringLiteral("pembuat"), session().userName());
    Dataset &signatures = QTransaksi();
    if (signatures.isOpen() && !signatures.isEmpty())
        p.insert(QStringLiteral("pengawas"), signatures.field(QStringLiteral("ttd2")).value());
}
