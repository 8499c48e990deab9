/*
 * Builds the report data that the document screen prints and hands it to the renderer. baseData()
 * gathers the parameters common to every print: company lines, the transaction type's captions,
 * three signatories and the print stamp. documentData() extends it for one document read again
 * with readDocument(), and listData() extends it for the browse list. present() swaps in the
 * stored layout for the key, optionally sets the paper, and sends the report to the preview or the
 * printer. The screen's print buttons at the end call the declaration's hooks and show database
 * errors.
 */
#include "documentprinting.h"
#include "documentscreenparts.h"

#include <QCheckBox>
#include <QRadioButton>

#include "core/connection.h"
#include "core/dataset.h"
#include "core/prompt.h"
#include "core/report/datasetrowsource.h"
#include "core/report/reportlayoutstore.h"
#include "documents/documentscreen.h"
#include "documents/documentsession.h"
#include "widgets/reportdesigner.h"
#include "widgets/reportpreview.h"

namespace DocumentPrinting {

QString layoutKey(const DocumentScreen &screen, const QString &what) {
    // For transaction code "791" and what "document", the key is "791.document".
    return screen.transactionCode() + QLatin1Char('.') + what;
}

void present(DocumentScreen &screen, const QString &key, const report::Report &original,
             const report::ReportData &data, bool preview, std::optional<bool> a4) {
    report::Report layout = report::ReportLayoutStore(screen.session().connection()).layoutFor(key, original);
    // With no a4 value the layout's paper is left unchanged; true gives A4, false gives A5.
    if (a4)
        layout.page.setPaper(*a4 ? QStringLiteral("A4") : QStringLiteral("A5"));
    QString error;
    // On failure presentReport fills `error`, which is then shown as a warning.
    if (!report::presentReport(layout, data,
                               preview ? report::Destination::Preview : report::Destination::Printer, &screen,
                               &error))
        showMessage(error, Prompt::Icon::Warning);
}

namespace {

// Runs `use` with the list data of the current browse list (none when it was not opened).
void withListData(DocumentScreen &screen, const QVariantMap &extra,
                  const std::function<void(const report::ReportData &)> &use) {
    // Both row sources are built before the choice is made, so whichever one is referenced stays
    // alive while `use` runs.
    const report::DatasetRowSource rows(screen.QBrowse());
    const report::VectorRowSource none;
    report::ReportData data =
        listData(screen, screen.QBrowse().isOpen() ? static_cast<const report::RowSource &>(rows) : none);
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        data.parameters.insert(it.key(), it.value());
    use(data);
}

} // namespace

void printList(DocumentScreen &screen, const report::Report &original, const QVariantMap &extra) {
    withListData(screen, extra, [&](const report::ReportData &data) {
        // Always previewed, with the paper left as the layout has it.
        present(screen, layoutKey(screen, QStringLiteral("browse")), original, data, true);
    });
}

void designList(DocumentScreen &screen, const report::Report &original, const QVariantMap &extra) {
    // Database errors raised while reading the list data or the layout store are shown instead of
    // propagating.
    try {
        withListData(screen, extra, [&](const report::ReportData &data) {
            report::ReportLayoutStore store(screen.session().connection());
            report::ReportDesigner::design(store, layoutKey(screen, QStringLiteral("browse")), original, data,
                                           &screen);
        });
    } catch (const DbError &error) {
        showDatabaseError(error);
    }
}

QVariantMap rowOf(const QueryResult &result, int row) {
    QVariantMap values;
    // A row out of range gives an empty map, for example row 0 of a result without rows.
    if (row < 0 || row >= result.rowCount())
        return values;
    for (int column = 0; column < result.columns.size(); ++column)
        values.insert(result.columns.at(column).name, result.rows.at(row).value(column));
    return values;
}

QVariantMap transactionType(DocumentScreen &screen) {
    Dataset &transaksi = screen.QTransaksi();
    // The dataset is opened through the screen when closed; if it is still empty, an empty map
    // results.
    if (!transaksi.isOpen())
        screen.openTransactionType();
    QVariantMap values;
    if (transaksi.isEmpty())
        return values;
    for (int i = 0; i < transaksi.fieldCount(); ++i)
        values.insert(transaksi.fieldAt(i).name(), transaksi.fieldAt(i).value());
    return values;
}

QString divisionName(Connection &connection, const QString &code) {
    return connection
        .scalar(QStringLiteral("select nama_divisi from orvena_db3.divisi where kd_div = $1"), {code},
                QStringLiteral("division name"))
        .toString();
}

report::ReportData baseData(DocumentScreen &screen, const QVariantMap &signatories) {
    report::ReportData data;
    DocumentSession &session = screen.session();
    if (session.companyHeader) {
        const QVariantMap company = session.companyHeader();
        for (auto it = company.cbegin(); it != company.cend(); ++it)
            data.parameters.insert(it.key().toLower(), it.value());
    }
    const QVariantMap transaksi = transactionType(screen);
    // A name missing from the transaction type is still inserted, with an invalid value.
    for (const char *name : {"nama_transaksi", "doc_iso", "prefix", "distribusi"})
        data.parameters.insert(QLatin1String(name), transaksi.value(QLatin1String(name)));
    // The loop runs 1 to 3, giving div1..div3 and jab1..jab3 from the transaction type and
    // ttd1..ttd3 from `signatories`.
    for (int i = 1; i <= 3; ++i) {
        const QString n = QString::number(i);
        data.parameters.insert(QStringLiteral("div") + n, transaksi.value(QStringLiteral("div") + n));
        data.parameters.insert(QStringLiteral("jab") + n, transaksi.value(QStringLiteral("jab") + n));
        data.parameters.insert(QStringLiteral("ttd") + n, signatories.value(QStringLiteral("ttd") + n));
    }
    data.printStamp = session.printStamp();
    return data;
}

PrintedDocument readDocument(DocumentScreen &screen, const QString &linesSql) {
    Connection &connection = screen.session().connection();
    const QVariant ibukti = screen.QMaster().field(QStringLiteral("ibukti")).value();
    PrintedDocument document;
    // Row 0 of the header table's row for this ibukti; when no row is found the header map is
    // empty.
    document.header = rowOf(connection.exec(QStringLiteral("select a.* from %1 a where a.ibukti = $1")
                                                .arg(screen.declaration().family.headerTable),
                                            {ibukti}, QStringLiteral("document for printing")));
    // The result sits behind a unique_ptr, so the row source built over *lines keeps a stable
    // target when the PrintedDocument is moved out.
    document.lines = std::make_unique<QueryResult>(connection.execNamed(
        linesSql, {{QStringLiteral("ibukti"), ibukti}}, QStringLiteral("lines for printing")));
    document.rows = std::make_unique<report::QueryResultRowSource>(*document.lines);
    return document;
}

report::ReportData documentData(DocumentScreen &screen, const PrintedDocument &document) {
    // The header row serves as the signatories, so ttd1..ttd3 come from the document itself.
    report::ReportData data = baseData(screen, document.header);
    // Only a pointer is stored, so `document` must outlive the returned data.
    data.rows = document.rows.get();
    data.reportName = data.parameters.value(QStringLiteral("nama_transaksi")).toString();
    for (const char *name : {"no_nota", "no_bukti", "tgl", "keterangan", "shift", "grup"})
        data.parameters.insert(QLatin1String(name), document.header.value(QLatin1String(name)));
    data.parameters.insert(QStringLiteral("divisi"),
                           divisionName(screen.session().connection(),
                                        document.header.value(QStringLiteral("kd_div")).toString()));
    // Shift "2" and group "B" give "2/B"; empty values still keep the slash.
    data.parameters.insert(QStringLiteral("shift_grup"),
                           document.header.value(QStringLiteral("shift")).toString() + QLatin1Char('/') +
                               document.header.value(QStringLiteral("grup")).toString());
    return data;
}

report::ReportData listData(DocumentScreen &screen, const report::RowSource &rows) {
    report::ReportData data = baseData(screen, transactionType(screen));
    data.rows = &rows;
    data.reportName = screen.screenCaption();
    // The two period texts are joined with " s/d " between them.
    data.period = screen.periodText(false) + QStringLiteral(" s/d ") + screen.periodText(true);
    return data;
}

} // namespace DocumentPrinting

// The print buttons of the document screen.

using namespace DocumentTexts;

void DocumentScreen::BtnPrintBrowseClick()
{
    // An invalid period is warned about and nothing is printed.
    if (!periodValid()) {
        showMessage(kPeriodWrong, Prompt::Icon::Warning);
        return;
    }
    if (mDeclaration.printBrowse) {
        try {
            mDeclaration.printBrowse(*this);
        } catch (const DbError &error) {
            showError(error);
        }
    }
}

void DocumentScreen::BtnDesign2Click()
{
    if (mDeclaration.designBrowse)
        mDeclaration.designBrowse(*this);
}

void DocumentScreen::BtnPrintInputClick()
{
    // Nothing happens without a print hook or without an open, non-empty header.
    if (!mDeclaration.printDocument || !mMaster->isOpen() || mMaster->isEmpty())
        return;
    try {
        // The A4 box picks the paper; the report is previewed when the declaration always previews
        // or when the preview box is checked.
        mDeclaration.printDocument(*this, mA4->isChecked(),
                                   mDeclaration.printsStraightToPreview || mPreview->isChecked());
    } catch (const DbError &error) {
        showError(error);
    }
}
