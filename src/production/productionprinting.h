#pragma once

#include "core/report/report.h"
#include "core/report/reportrenderer.h"
#include "core/report/rowsource.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class Connection;
class DocumentScreen;
class QueryResult;
class QWidget;

// How the production stage screens print: the print data they share (company lines, the transaction
// type's captions, the document's signatories, the division name) and the way a finished report reaches the
// user, the screen preview or the printer.
namespace ProductionPrinting {

// Shows a report on the screen preview (`preview`) or prints it straight to the default printer; a printer
// that refuses the job is reported through the prompt service. Tests install their own presenter and get
// what would have been shown; the previous presenter is returned (an empty one restores the default).
using Presenter =
    std::function<void(const report::Report &report, const report::ReportData &data, bool preview)>;
Presenter setPresenter(Presenter presenter);
void present(const report::Report &report, const report::ReportData &data, bool preview, QWidget *parent);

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

// The paper of the document reports: A4 or the half sheet ("A5") of the paper choice.
void setPaper(report::Report &report, bool a4);

} // namespace ProductionPrinting
