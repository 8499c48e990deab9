/*
 * Declares a MasterScreen over orvena_db3.divisi. The browse page lists the vdivisi view. Instead
 * of one row, the input page opens the whole division table. loadInput reopens that table each
 * time and only moves the cursor to the searched code, so all editing happens across every row in
 * the grid. The printed list carries the code and the long division name.
 */
#include "torganisasifrm.h"

#include "masterprinting.h"

#include "core/dataset.h"
#include "core/report/reportbuilder.h"

TOrganisasiFrm::TOrganisasiFrm(TDMFrm &session, QWidget *parent)
    : MasterScreen(session, parent) {
    MasterDeclaration d;
    d.componentName = QStringLiteral("OrganisasiFrm");
    d.browseSql = QStringLiteral("select * from orvena_db3.vdivisi :porder");
    d.browseColumns = {
        {QStringLiteral("kd_div"), 6, QStringLiteral("KODE")},
        {QStringLiteral("lnama_divisi"), 64, QStringLiteral("DIVISI")},
        {QStringLiteral("lvl"), 6, QStringLiteral("LVL")},
    };
    d.browseCodeField = QStringLiteral("kd_div");
    d.masterSql = QStringLiteral("select a.* from orvena_db3.divisi a order by a.kd_div");
    d.updateTable = QStringLiteral("orvena_db3.divisi");
    d.keyField = QStringLiteral("kd_div");
    d.searchCaption = QStringLiteral("Cari Divisi");
    d.requiredFields = {QStringLiteral("kd_div")};
    d.inputColumns = {
        {QStringLiteral("kd_div"), 5, QStringLiteral("KODE")},
        {QStringLiteral("kd_parent"), 7, QStringLiteral("PARENT")},
        {QStringLiteral("nama_divisi"), 45, QStringLiteral("NAMA DIVISI")},
        {QStringLiteral("lvl"), 6, QStringLiteral("LEVEL")},
    };
    d.bandField = QStringLiteral("nama_divisi");
    d.barcodeField = QStringLiteral("kd_div");
    declare(std::move(d));
    QMaster().defineField(QStringLiteral("kd_div")).setLabel(QStringLiteral("KODE"));
}

void TOrganisasiFrm::loadInput(const QString &searchText) {
    // Closing and then reopening re-reads every division, so the grid shows the table as it stands
    // when the search runs.
    QMaster().close();
    QMaster().open();
    // All divisions show; the searched one is the current row.
    if (!searchText.isEmpty())
        QMaster().locate(QStringLiteral("kd_div"), searchText);
}

report::Report TOrganisasiFrm::browseReport() const {
    using namespace report::build;
    // The printout has only the code and the long name; the level column of the browse grid is
    // left out.
    return MasterPrinting::listLayout(QStringLiteral("Master Divisi - Daftar"),
                                      {column(QStringLiteral("KD_DIV"), QStringLiteral("KODE"), 20),
                                       column(QStringLiteral("LNAMA_DIVISI"), QStringLiteral("DIVISI"), 120)},
                                      false);
}
