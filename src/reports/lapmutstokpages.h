#pragma once

#include "lapscreen.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The pages of the two stock-movement reports ("Laporan Mutasi Stok Dept Dyeing" and "Laporan Mutasi Stok
// Gudang Warna"): each page reads its stage's report from orvena_db3.flap_mut_stok_p1 (the columns of
// lap_mut_stok_p1, by construction name), lists the constructions its condition keeps and totals its columns
// over the whole report.
namespace LapMutStokPages {

// Quantities in the grid and its footer.
inline const QString Quantity = QStringLiteral("#,0.00;(#,0.00);-");

struct Column {
    QString field;
    QString title;
};

struct PageSpec {
    QString report;           // the stage's report of flap_mut_stok_p1: "SC", "CL" or "GW"
    QString listCondition;    // the rows listed
    QString constructionTitle; // title of NAMA_KONSTRUKSI
    QVector<Column> in;       // under PEMASUKAN
    QVector<Column> out;      // under PENGELUARAN
    QStringList totals;       // the columns the page totals over the whole report
    QString reportName;       // the proposed export name's start, also the header while the page is on show
    QString heading;          // the export's heading
};

// The view of one page.
PeriodInfoView view(const PageSpec &page);
// The page's report (the function read with the page's period) and its totals, for LapScreen::setTableTotals.
QString source(const PageSpec &page);
QVector<LapScreen::ReportTotal> totals(const PageSpec &page);

// Every quantity column of the table: the lists that test "any of the 16 quantity columns".
QString anyQuantityCondition();

} // namespace LapMutStokPages
