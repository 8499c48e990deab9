/*
 * Builds the A4 list layout shared by the master screens and gathers the print stamp and company
 * header for a print run. Preview and designer calls go through two replaceable function objects,
 * each a function-local static. present() and design() call the installed one when it is set, else
 * the real preview or designer. A setter swaps in a new one and returns the old, so a caller can
 * put it back afterwards.
 */
#include "masterprinting.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "core/report/reportbuilder.h"
#include "core/report/reportlayoutstore.h"
#include "session/tdmfrm.h"
#include "widgets/reportdesigner.h"
#include "widgets/reportpreview.h"

namespace MasterPrinting {

using namespace report;
using namespace report::build;

namespace {

// One presenter for the whole program, created empty on first use; an empty one means present()
// falls back to the screen preview.
Presenter &presenter() {
    static Presenter current;
    return current;
}

Designer &designer() {
    static Designer current;
    return current;
}

} // namespace

// Returns the presenter that was installed so the caller can restore it; passing an empty function
// restores the preview.
Presenter setPresenter(Presenter next) {
    Presenter previous = presenter();
    presenter() = std::move(next);
    return previous;
}

void present(const Report &report, const ReportData &data, QWidget *parent) {
    if (presenter())
        presenter()(report, data);
    else
        previewReport(report, data, parent);
}

Designer setDesigner(Designer next) {
    Designer previous = designer();
    designer() = std::move(next);
    return previous;
}

// An installed designer replaces the report designer entirely and the dialogue's parent is not
// passed to it.
void design(ReportLayoutStore &store, const QString &key, const Report &original, const ReportData &data,
            QWidget *parent) {
    if (designer()) {
        designer()(store, key, original, data);
        return;
    }
    ReportDesigner::design(store, key, original, data, parent);
}

Report listLayout(const QString &name, const QVector<Column> &columns, bool companyHeader) {
    Report r;
    r.name = name;
    r.page.setPaper(QStringLiteral("A4"));
    r.rowNumbering = RowNumbering::Continuous;
    r.columns.append(rowNumberColumn(QStringLiteral("NO"), 10));
    r.columns += columns;

    // The company lines take the top 18 mm, so the title shifts down. With the header the band is
    // 32 high, "judul" sits at 18 and "cetak" at 26. Without it the band is 14 high, "judul" sits
    // at 0 and "cetak" at 8.
    const double top = companyHeader ? 18 : 0;
    Band title = band(QStringLiteral("title"), BandKind::Title, top + 14, font(8));
    if (companyHeader) {
        title.elements.append(parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"),
                                        QRectF(0, 0, 120, 5), QString(), Qt::AlignLeft, font(10, true)));
        title.elements.append(
            parameter(QStringLiteral("alamat1"), QStringLiteral("alamat1"), QRectF(0, 5, 120, 4)));
        title.elements.append(
            parameter(QStringLiteral("telepon1"), QStringLiteral("telepon1"), QRectF(0, 9, 120, 4)));
        title.elements.append(
            text(QStringLiteral("garis"), QString(100, QLatin1Char('=')), QRectF(0, 13, 190, 4)));
    }
    title.elements.append(system(QStringLiteral("judul"), SystemValue::ReportName, QRectF(0, top, 190, 7),
                                 QString(), Qt::AlignHCenter, font(11, true)));
    title.elements.append(system(QStringLiteral("cetak"), SystemValue::PrintStamp,
                                 QRectF(100, top + 8, 90, 4), QString(), Qt::AlignRight));
    r.bands.append(title);

    Band heads =
        band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 6, font(8, true), ColumnRow::Titles);
    heads.columnBorders = true;
    r.bands.append(heads);
    r.bands.append(band(QStringLiteral("detail"), BandKind::Detail, 5, font(8), ColumnRow::Cells));

    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 6, font(7));
    Element page = system(QStringLiteral("halaman"), SystemValue::PageNumber, QRectF(140, 1.5, 50, 4),
                          QStringLiteral("Hal : "), Qt::AlignRight);
    page.format = QStringLiteral("#,#");
    footer.elements.append(page);
    r.bands.append(footer);
    return r;
}

// Returns "" when the session has no clock dataset or no connection.
QString printStamp(TDMFrm &session) {
    if (!session.QTime || !session.isConnected())
        return {};
    // Closing and reopening makes the clock query run again, so the stamp is current rather than
    // the value from an earlier open.
    session.QTime->close();
    session.QTime->open();
    return session.QTime->field(QStringLiteral("vuser_cetak")).asString();
}

// Adds nothing when there is no company dataset, it cannot be opened, or it holds no row; the
// layout's company parameters then stay unset.
void addCompany(TDMFrm &session, ReportData &data) {
    Dataset *company = session.Perusahaan;
    if (!company)
        return;
    if (!company->isOpen() && session.isConnected())
        company->open();
    if (!company->isOpen() || company->isEmpty())
        return;
    for (const char *name : {"perusahaan", "alamat1", "telepon1"})
        data.parameters.insert(QLatin1String(name), company->field(QLatin1String(name)).value());
}

} // namespace MasterPrinting
