#pragma once

#include "periodinfoscreen.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The pages of the two stock-movement reports ("Laporan Mutasi Stok Dept Dyeing" and "Laporan Mutasi Stok
// Gudang Warna"): each page fills the one table orvena_db3.lap_mut_stok_p1 through its procedure, lists the
// constructions its condition keeps ("ORDER BY NAMA_konstruksi") and totals its columns over the whole table.
namespace LapMutStokPages {

// Quantities in the grid and its footer.
inline const QString Quantity = QStringLiteral("#,0.00;(#,0.00);-");

struct Column {
    QString field;
    QString title;
};

struct PageSpec {
    QString procedure;        // orvena_db3.proc_lap_mut_stok_p1_...
    QString listCondition;    // the rows listed
    QString constructionTitle; // title of NAMA_KONSTRUKSI
    QVector<Column> in;       // under PEMASUKAN
    QVector<Column> out;      // under PENGELUARAN
    QStringList totals;       // the columns the page's totals query sums
    QString reportName;       // the proposed export name's start, also the header while the page is on show
    QString heading;          // the export's heading
};

// The view of one page.
PeriodInfoView view(const PageSpec &page);
// The page's totals query: one row with sum(<column>) as <column> for each total.
QString totalsSql(const PageSpec &page);

// Every quantity column of the table: the lists that test "any of the 16 quantity columns".
QString anyQuantityCondition();

} // namespace LapMutStokPages
