#pragma once

#include "core/report/report.h"
#include "core/report/reportrenderer.h"
#include "core/report/rowsource.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class Connection;
class DocumentScreen;
class QueryResult;
class QWidget;

// How every document screen prints, whatever its family (production stages, toll dyeing, warehouse): the
// print data they share (company lines, the transaction type's captions, the document's signatories, the
// division name) and the way a finished report reaches the user, the screen preview or the printer.
// The screen's own print buttons ("&Print" on both pages, "Design") are in documentprinting.cpp too;
// a member declares only its layouts and the data they read.
namespace DocumentPrinting {

// The key of a screen's layout in the layout store: the transaction code, "." and what is printed
// ("791.document", "791.browse", "799.mitra").
QString layoutKey(const DocumentScreen &screen, const QString &what);

// Prints with the layout in use for `key` (the one stored from the designer, else `original`): on the
// screen preview (`preview`) or straight to the default printer, on A4 or the half sheet when `a4` is given.
// A printer that refuses the job is reported through the prompt service. Tests take the reports with
// report::setReportPresenter.
void present(DocumentScreen &screen, const QString &key, const report::Report &original,
             const report::ReportData &data, bool preview, std::optional<bool> a4 = std::nullopt);

// The browse page's printed list ("&Print"), always previewed, and its designer ("Design"), over the
// current browse list with listData and the `extra` parameters.
void printList(DocumentScreen &screen, const report::Report &original, const QVariantMap &extra = {});
void designList(DocumentScreen &screen, const report::Report &original, const QVariantMap &extra = {});

// A row of a query result as a map of its columns (lower-case names).
QVariantMap rowOf(const QueryResult &result, int row = 0);
// The current row of the screen's transaction type (QTransaksi), opened when needed.
QVariantMap transactionType(DocumentScreen &screen);
// The name of a division ("" when unknown).
QString divisionName(Connection &connection, const QString &code);

// The print data every printed document and list of these screens starts from: the company lines
// (parameters "perusahaan", "alamat1", "telepon1"), the transaction type's name, document number, model,
// distribution ("nama_transaksi", "doc_iso", "prefix", "distribusi") and signature captions ("div1".."div3",
// "jab1".."jab3"), the signatories "ttd1".."ttd3" (of `signatories`, the document header or the
// transaction type), and the print stamp read afresh from the server.
report::ReportData baseData(DocumentScreen &screen, const QVariantMap &signatories);

// The open document read again for printing: its header row and its lines (`linesSql` with :ibukti bound),
// held for the print run.
struct PrintedDocument {
    QVariantMap header;
    std::unique_ptr<QueryResult> lines;
    std::unique_ptr<report::QueryResultRowSource> rows;
};
PrintedDocument readDocument(DocumentScreen &screen, const QString &linesSql);

// The document data of a printed document: baseData with the document's own signatories, the header's
// number, reference, date, remark, the division's name ("divisi") and "shift_grup" as shift "/" group.
report::ReportData documentData(DocumentScreen &screen, const PrintedDocument &document);

// The list data of a printed list: baseData with the transaction type's signatories, the screen caption as
// report name, the period as "Tgl. Awal" + " s/d " + "Tgl. Akhir", and the browse list as rows.
report::ReportData listData(DocumentScreen &screen, const report::RowSource &rows);

} // namespace DocumentPrinting
