/*
 * Maintains the sub-locations (locations, processes and machines) of the one location code given
 * at construction. The constructor declares the browse view, the single-record query, the table
 * written back, the key, required fields and columns, then adds two pick lists: the kind from a
 * fixed list of three and the yarn group from the sub-groups of group "10". The browse list, the
 * input record, new records, the header and the report name are all tied to that location code.
 */
#include "torganisasilokasifrm.h"

#include "masterprinting.h"

#include "core/dataset.h"
#include "core/report/reportbuilder.h"

#include <QLabel>

TOrganisasiLokasiFrm::TOrganisasiLokasiFrm(TDMFrm &session, const QString &locationCode, QWidget *parent)
    : MasterScreen(session, parent)
    , mLocationCode(locationCode) {
    // Caption shared by the last five columns of both the browse and the input columns.
    const QString group = QStringLiteral("KHUSUS MESIN/ PROSES");
    MasterDeclaration d;
    d.componentName = QStringLiteral("OrganisasiLokasiFrm");
    // The kd_lokasi parameter is filled in bindBrowse, so the list only ever shows rows of this
    // screen's location.
    d.browseSql = QStringLiteral("select * from orvena_db3.vlokasiall where kd_lokasi=:kd_lokasi :porder");
    d.browseColumns = {
        {QStringLiteral("jns_lokasi"), 10, QStringLiteral("JENIS")},
        {QStringLiteral("kd_sub_lokasi"), 16, QStringLiteral("LOKASI/ MESIN")},
        {QStringLiteral("kd_benang"), 5, QStringLiteral("BENANG")},
        {QStringLiteral("spesifikasi"), 36, QStringLiteral("Spesifikasi"), false, group},
        {QStringLiteral("kps"), 10, QStringLiteral("Kapasitas"), false, group},
        {QStringLiteral("satuan"), 12, QStringLiteral("Satuan"), false, group},
        {QStringLiteral("eff"), 7, QStringLiteral("Eff"), false, group},
        {QStringLiteral("jml"), 7, QStringLiteral("Jumlah"), false, group},
    };
    d.browseCodeField = QStringLiteral("kd_sub_lokasi");
    // The record is found by both keys: kd_lokasi from the screen's location code and
    // kd_sub_lokasi from the search text, as set in loadInput.
    d.masterSql = QStringLiteral("select a.* from orvena_db3.sub_lokasi a "
                                 "where a.kd_lokasi=:kd_lokasi and a.kd_sub_lokasi=:kd_sub_lokasi");
    d.updateTable = QStringLiteral("orvena_db3.sub_lokasi");
    d.keyField = QStringLiteral("kd_sub_lokasi");
    d.searchCaption = QStringLiteral("Cari Lokasi");
    d.requiredFields = {QStringLiteral("kd_sub_lokasi"), QStringLiteral("jns_lokasi")};
    d.inputColumns = {
        {QStringLiteral("kd_sub_lokasi"), 13, QStringLiteral("LOKASI/ MESIN")},
        {QStringLiteral("jns_lokasi"), 10, QStringLiteral("JENIS")},
        {QStringLiteral("kd_benang"), 8, QStringLiteral("BENANG")},
        {QStringLiteral("spesifikasi"), 27, QStringLiteral("Spesifikasi"), false, group},
        {QStringLiteral("kps"), 9, QStringLiteral("Kapasitas"), false, group},
        {QStringLiteral("satuan"), 10, QStringLiteral("Satuan"), false, group},
        {QStringLiteral("eff"), 5, QStringLiteral("Eff"), false, group},
        {QStringLiteral("jml"), 6, QStringLiteral("Jumlah"), false, group},
    };
    d.bandField = QStringLiteral("kd_sub_lokasi");
    d.barcodeField = QStringLiteral("kd_sub_lokasi");
    d.exportKind = MasterExportKind::XlkMaster;
    d.exportAlwaysShown = true;
    declare(std::move(d));
    // The master fields get the same captions as their columns.
    QMaster().defineField(QStringLiteral("kd_sub_lokasi")).setLabel(QStringLiteral("LOKASI/ MESIN"));
    QMaster().defineField(QStringLiteral("jns_lokasi")).setLabel(QStringLiteral("JENIS"));
    // The three quantities are numeric on both the browse list and the master record, so they show
    // with thousands separators and up to two decimals, e.g. 1234.5 as "1,234.5".
    for (Dataset *dataset : {&QBrowse(), &QMaster()})
        for (const char *number : {"kps", "eff", "jml"})
            dataset->defineField(QLatin1String(number), FieldType::Numeric)
                .setDisplayFormat(QStringLiteral("#,0.##"));

    // The kind: the three kinds in this order.
    MasterLookup kinds;
    kinds.name = QStringLiteral("QJenisLokasi");
    // The urut column only fixes the order LOKASI, PROSES, MESIN, which alphabetical sorting would
    // not give.
    kinds.sql = QStringLiteral("select k.jns_lokasi from (values (1, 'LOKASI'), (2, 'PROSES'), (3, 'MESIN')) "
                               "as k(urut, jns_lokasi) order by k.urut");
    kinds.columns = {{QStringLiteral("jns_lokasi"), 10, QStringLiteral("JENIS")}};
    kinds.chosen = [this](Dataset &list) {
        assign(QMaster(), QStringLiteral("jns_lokasi"), list.field(QStringLiteral("jns_lokasi")).value());
    };
    addLookup(QStringLiteral("jns_lokasi"), kinds);

    // The yarn group of a machine, from the yarn groups (the sub-groups of group "10"), read afresh each
    // time.
    MasterLookup yarns;
    yarns.name = QStringLiteral("QBenang");
    yarns.sql = QStringLiteral("select a.kd_sub_kel, a.nama_sub_kelompok from orvena_db3.sub_kelompok a "
                               "where a.kd_kel = '10' order by a.kd_sub_kel");
    yarns.columns = {{QStringLiteral("kd_sub_kel"), 6, QStringLiteral("KODE")},
                     {QStringLiteral("nama_sub_kelompok"), 30, QStringLiteral("BENANG")}};
    yarns.chosen = [this](Dataset &list) {
        // The sub-group code, not its name, is stored in kd_benang.
        assign(QMaster(), QStringLiteral("kd_benang"), list.field(QStringLiteral("kd_sub_kel")).value());
    };
    addLookup(QStringLiteral("kd_benang"), yarns);

    // Typing in either grid column opens that column's list with the typed text; the field is
    // captured by value so each lambda keeps its own column.
    for (const QString &field : {QStringLiteral("jns_lokasi"), QStringLiteral("kd_benang")})
        wwDBGrid1()->setLookup(field, [this, field](const QString &typed) { openLookup(field, typed); });
}

void TOrganisasiLokasiFrm::setHeaderText(const QString &text) {
    // The text passed in is ignored; the header always shows the location code, e.g. "GD1" gives
    // "MASTER GD1".
    Q_UNUSED(text)
    headerPanel()->setText(QStringLiteral("MASTER ") + mLocationCode);
}

void TOrganisasiLokasiFrm::bindBrowse(Dataset &list) {
    list.setParam(QStringLiteral("kd_lokasi"), mLocationCode);
}

void TOrganisasiLokasiFrm::loadInput(const QString &searchText) {
    // Closing first makes open run the query again with the new parameters.
    QMaster().close();
    QMaster().setParam(QStringLiteral("kd_lokasi"), mLocationCode);
    QMaster().setParam(QStringLiteral("kd_sub_lokasi"), searchText);
    QMaster().open();
}

void TOrganisasiLokasiFrm::QMasterNewRecord(Dataset &master) {
    // A new record belongs to this screen's location, so after saving it matches both the browse
    // filter and the master query.
    master.field(QStringLiteral("kd_lokasi")).setValue(mLocationCode, true);
    // The kind starts as LOKASI, the first of the three kinds.
    master.field(QStringLiteral("jns_lokasi")).setValue(QStringLiteral("LOKASI"), true);
}

QString TOrganisasiLokasiFrm::reportName() const {
    return QStringLiteral("MASTER ") + mLocationCode;
}

report::Report TOrganisasiLokasiFrm::browseReport() const {
    using namespace report::build;
    // Lists only the sub-location code and its kind.
    return MasterPrinting::listLayout(QStringLiteral("Master Lokasi - Daftar"),
                                      {column(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("LOKASI"), 40),
                                       column(QStringLiteral("JNS_LOKASI"), QStringLiteral("JENIS"), 30)},
                                      false);
}
