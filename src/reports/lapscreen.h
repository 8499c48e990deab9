#pragma once

#include "periodinfoscreen.h"

#include <QDate>
#include <QHash>
#include <QStringList>

class QTabBar;

// The department's monthly reports ("Laporan Produksi Dept Dyeing", the two stock-movement reports and
// "Laporan Pengeluaran Gudang Warna") on the period information frame. What they share beyond the frame:
//  - the refresh button reads "OK"; there is no search mode, no row filter box and no stock card;
//  - the frame's views are the report's pages, chosen on a tab bar above the grid (a second bar for pages
//    inside a page); a page may keep dates of its own;
//  - a page reads its report straight from a function of the period that only reads (reportRead, no
//    `fill`), on the report server when there is one: a report runs on a read-only standby and costs the
//    same however many sessions read it;
//  - each page's rows are read in the order the report gives them: a click on a stored column's title reads
//    again in that order, on a computed column it shows "Maaf, tidak bisa Urut menurut kolom ..." ;
//  - totals may come from the whole report rather than from the rows listed (rows the list leaves out still
//    count);
//  - the prints get "bulan" ("Bulan  " and the end date's month), "per" ("(Per : " start " s/d " end ")"),
//    "perusahaan", "pengawas" (TTD2 of the report code's signatories) and "pembuat" (the login name).
class LapScreen : public PeriodInfoScreen {
    Q_OBJECT
public:
    explicit LapScreen(DocumentSession &session, QWidget *parent = nullptr);

    // The page tabs (nullptr until declared) and, for a page with inner pages, its inner tabs.
    QTabBar *pageBar() const { return mPages; }
    QTabBar *innerPageBar() const { return mInnerPages; }
    // Chooses a page as a click on its tab does.
    void choosePage(int page, int innerPage = 0);

    // A total of a page over the whole report: the footer of `field` is the sum of `expression` (over the
    // report's columns).
    struct ReportTotal {
        QString field;
        QString expression;
    };
    // The `table` of a page that reads the report function `source` ("orvena_db3.flap_produksi(:tgl_awal,
    // :tgl_akhir)", bound with the period of the page's rows): the rows `condition` keeps, in the order the
    // function gives them, each carrying the `totals` over all of the function's rows, so that one read gives
    // both. A page with totals declares them again with setTableTotals().
    static QString reportRead(const QString &source, const QString &condition, const QVector<ReportTotal> &totals = {});

protected:
    // A page of the report: the frame's view `views` (one, or several shown as inner pages) under `name`.
    struct Page {
        QString name;
        QVector<int> views;
        QStringList innerNames;
        // Whether the page keeps dates of its own, set to the server's date each time it is shown.
        bool ownDates = false;
    };
    // After declare(): the pages, and the captions of the two print buttons ("" hides a button).
    void declarePages(const QVector<Page> &pages, const QString &firstPrint, const QString &secondPrint);
    // The footers of `view` from the whole report `source` (as given to reportRead with `totals`): each total
    // goes under its column through its picture in `pictures` (lower-case field names), else through
    // `picture`. Written after every read of the view, from the rows read; when the page lists no row the
    // report is summed on its own.
    void setTableTotals(int view, const QString &source, const QVector<ReportTotal> &totals, const QString &picture,
                        const QHash<QString, QString> &pictures = {});
    // The rows of `to` are read for the period of those of `from` (a page reading the same report as another).
    void shareReadPeriod(int from, int to);
    // The check of the input hours with a fixed message: refused (the list closes) while the server's time
    // lies within the input window.
    bool refuseInsideInputHours(const QString &message);
    // The parameters every report print gets (see above).
    void addReportParameters(report::ReportData &data);

    void viewChosen(int view) override;

private:
    struct TableTotals {
        QString source;
        QVector<ReportTotal> totals;
        QString picture;
        QHash<QString, QString> pictures;
    };
    void pageChanged();
    void writeTableTotals(int view);
    void bindReadPeriod(int view, Dataset &rows) const;

    QVector<Page> mPageList;
    QTabBar *mPages = nullptr;
    QTabBar *mInnerPages = nullptr;
    QHash<int, TableTotals> mTableTotals;
    // Per view, the period of its last refresh, which its reads bind (:tgl_awal, :tgl_akhir).
    QHash<int, QPair<QDate, QDate>> mReadPeriods;
    // The dates of the pages without dates of their own while a page with its own dates is on show.
    QDate mSharedStart;
    QDate mSharedEnd;
    bool mOnOwnDates = false;
};
