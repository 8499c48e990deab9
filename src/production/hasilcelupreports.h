#pragma once

#include "core/report/report.h"
#include "core/report/reportrenderer.h"

#include <QString>
#include <QVariantMap>

// The printed reports of the dyeing-results screen (792): the list of the browse page and the document of
// the input page, as declared originals for the report designer, and the print data built from what the
// screen holds. The drying-results screen prints the same layouts.
namespace HasilCelupReports {

// Keys of the layouts in the layout store.
inline const QString BrowseKey = QStringLiteral("792.browse");
inline const QString DocumentKey = QStringLiteral("792.document");

// The list of the browse page (A4): company lines, a rule, the screen caption, the period and the print
// stamp; one row per document line with a running number that starts again on every page; "JUMLAH" with
// the kilogram and piece sums; the three signatures of the transaction type; "Hal : " and the page number.
// Rows are those of the browse view: NO_NOTA, TGL, GRUP, KD_SUB_LOKASI, JML, NO_LOT, KETERANGAN, WARNA,
// QTY1, QTY2.
report::Report browseLayout();

// The document of the input page, on A5 paper (the screen sets A4 or A5 from "Ukuran Ketas"): the document
// head, one row per line with its number, the piece and kilogram totals, the remark, the three signatures
// and, at the page foot, the distribution and the print stamp. Lines are the document's lines: NO_MESIN,
// QTY3, QTY4, KD_ITEM, KETERANGAN, WARNA (the colour name), NO_BATCH, QTY2, QTY1.
report::Report documentLayout();

// The print data of the list. `company` is the company header row (PERUSAHAAN, ALAMAT1, TELEPON1),
// `transaksi` the transaction type row (DIV1..DIV3, TTD1..TTD3, JAB1..JAB3 are its signatures), `caption`
// the window caption, `start` and `end` the period as the date fields show it, `printStamp` VUSER_CETAK read
// from the server just before printing. Names in the rows are matched without regard to case.
report::ReportData browseData(const report::RowSource &rows, const QString &caption, const QString &start,
                              const QString &end, const QVariantMap &company, const QVariantMap &transaksi,
                              const QString &printStamp);

// The print data of the document: `header` is the document header as read again for printing (NO_NOTA,
// NO_BUKTI, TGL, SHIFT, GRUP, KETERANGAN, TTD1..TTD3), `transaksi` the transaction type row (NAMA_TRANSAKSI,
// DOC_ISO, PREFIX, DISTRIBUSI, DIV1..DIV3, JAB1..JAB3), `divisionName` the name of the header's division.
report::ReportData documentData(const report::RowSource &lines, const QVariantMap &header,
                                const QVariantMap &transaksi, const QString &divisionName,
                                const QVariantMap &company, const QString &printStamp);

} // namespace HasilCelupReports
