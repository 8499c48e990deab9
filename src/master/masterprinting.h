#pragma once

#include "core/report/report.h"
#include "core/report/reportrenderer.h"

#include <QString>
#include <QVector>

#include <functional>

class QWidget;
class TDMFrm;

namespace report {
class ReportLayoutStore;
}

// Printing and designing the lists and cards of the master screens.
namespace MasterPrinting {

// Shows a printed list or card: the screen preview by default. Tests install their own presenter and get
// what would have been shown; the previous presenter is returned (nullptr restores the preview).
using Presenter = std::function<void(const report::Report &report, const report::ReportData &data)>;
Presenter setPresenter(Presenter presenter);
void present(const report::Report &report, const report::ReportData &data, QWidget *parent);

// "Design": opens the report designer on the layout in use for `key` (stored, else `original`); a saved
// layout is kept for every user in `store`. Replaceable like the presenter.
using Designer = std::function<void(report::ReportLayoutStore &store, const QString &key,
                                    const report::Report &original, const report::ReportData &data)>;
Designer setDesigner(Designer designer);
void design(report::ReportLayoutStore &store, const QString &key, const report::Report &original,
            const report::ReportData &data, QWidget *parent);

// A printed master list on A4: the title band carries the report name (element "judul") and the print
// stamp ("cetak"); with `companyHeader` the company's name, first address line and first telephone line
// (parameters "perusahaan", "alamat1", "telepon1") and a rule of "=" come above it. Column heads, one row
// per list row numbered from 1 (the first column, titled "NO"), and "Hal : " with the page number ("#,#")
// in the page footer.
report::Report listLayout(const QString &name, const QVector<report::Column> &columns, bool companyHeader);

// The print stamp VUSER_CETAK of the session's clock, read afresh; "" without a session.
QString printStamp(TDMFrm &session);
// The company header row (PERUSAHAAN, ALAMAT1, TELEPON1) as parameters of a print run.
void addCompany(TDMFrm &session, report::ReportData &data);

} // namespace MasterPrinting
