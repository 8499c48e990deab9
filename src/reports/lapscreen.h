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
//  - each page's rows are read in the order its query gives: a click on a stored column's title fills and
//    reads again in that order, on a computed column it shows "Maaf, tidak bisa Urut menurut kolom ..." ;
//  - totals may come from the whole report table rather than from the rows listed (rows the list leaves
//    out still count);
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

    // A fill that calls `procedure` with the dates and reads the page in its own order afterwards.
    static std::function<void(PeriodInfoScreen &, Connection &)> orderedFill(const QString &procedure);
    // A fill that only makes the next read keep the page's own order (for a page read straight from a view).
    static std::function<void(PeriodInfoScreen &, Connection &)> orderedRead();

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
    // The footers of `view` from the whole report table: `sql` gives one row whose columns are named as the
    // grid's fields; each goes under its column through its picture in `pictures` (lower-case field names),
    // else through `picture`. Written after every read of the view.
    void setTableTotals(int view, const QString &sql, const QString &picture,
                        const QHash<QString, QString> &pictures = {});
    // The check of the input hours with a fixed message: refused (the list closes) while the server's time
    // lies within the input window.
    bool refuseInsideInputHours(const QString &message);
    // The parameters every report print gets (see above).
    void addReportParameters(report::ReportData &data);

    void viewChosen(int view) override;

private:
    struct TableTotals {
        QString sql;
        QString picture;
        QHash<QString, QString> pictures;
    };
    void pageChanged();
    void writeTableTotals(int view);

    QVector<Page> mPageList;
    QTabBar *mPages = nullptr;
    QTabBar *mInnerPages = nullptr;
    QHash<int, TableTotals> mTableTotals;
    // The dates of the pages without dates of their own while a page with its own dates is on show.
    QDate mSharedStart;
    QDate mSharedEnd;
    bool mOnOwnDates = false;
};
