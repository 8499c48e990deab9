/*
 * Sets up the partner master screen for one partner kind. The list reads the supplier or customer
 * view, filtered by the registration period picked in two date pickers. The single record comes
 * from orvena_db3.rekanan by its numeric code. The base MasterScreen drives the flow through the
 * overrides: canLoadBrowse checks the period, bindBrowse turns it into the :pawal and :pakhir
 * parameters, loadInput reopens the master for a searched code, and QMasterNewRecord fills the
 * defaults of a new row. The form's line edits are named after their fields, which is how editor
 * finds them.
 */
#include "trekananfrm.h"

#include "masterprinting.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/formats.h"
#include "core/prompt.h"
#include "core/report/reportbuilder.h"
#include "session/tdmfrm.h"
#include "widgets/browselist.h"
#include "widgets/datepicker.h"
#include "widgets/fieldbinder.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kPeriodWrong = QStringLiteral("Tgl. Akhir harus lebih besar dari Tgl. Awal !");
// Positive amounts get thousands separators and negatives go in parentheses, so 200000000 reads
// 200,000,000 and -5000 reads (5,000); the master and the list share this format.
const QString kCredit = QStringLiteral("#,##0;(#,##0)");

} // namespace

TRekananFrm::TRekananFrm(TDMFrm &session, const QString &partnerKind, QWidget *parent)
    : MasterScreen(session, parent)
    , mKind(partnerKind) {
    // Only the exact kind "SUPLIER" selects the supplier view; every other kind, including an
    // empty one, lists the customers.
    const QString view =
        mKind == QLatin1String("SUPLIER") ? QStringLiteral("vsuplier") : QStringLiteral("vcustomer");
    MasterDeclaration d;
    d.componentName = QStringLiteral("RekananFrm");
    // The period bounds are bound as parameters in bindBrowse, while :porder is a text placeholder
    // for the sort clause rather than a bound value.
    d.browseSql = QStringLiteral("select * from orvena_db3.") + view +
                  QStringLiteral(" where tgl_insert>=:pawal and tgl_insert<=:pakhir :porder");
    d.browseColumns = {
        {QStringLiteral("kd_rekanan"), 7, QStringLiteral("KODE")},
        {QStringLiteral("nama_rekanan"), 36, QStringLiteral("NAMA REKANAN")},
        {QStringLiteral("kota"), 25, QStringLiteral("KOTA")},
        {QStringLiteral("telepon"), 12, QStringLiteral("TELEPON")},
        {QStringLiteral("tgl_insert"), 12, QStringLiteral("TERDAFTAR")},
        {QStringLiteral("batas_kredit"), 16, QStringLiteral("BATAS KREDIT")},
    };
    d.browseCodeField = QStringLiteral("kd_rekanan");
    d.browseSpinStep = 50;
    d.masterSql = QStringLiteral("select a.* from orvena_db3.rekanan a where a.kd_rekanan=:kd_rekanan");
    d.updateTable = QStringLiteral("orvena_db3.rekanan");
    d.keyField = QStringLiteral("kd_rekanan");
    // The database draws the code from orvena_db3.kd_rekanan when the partner is stored.
    d.keyFromDatabase = true;
    d.searchCaption = QStringLiteral("Cari Rekanan");
    // The search box starts at "0", which loadInput accepts as a whole number.
    d.searchInitial = QStringLiteral("0");
    d.bandField = QStringLiteral("nama_rekanan");
    d.barcodeField = QStringLiteral("kd_rekanan");
    declare(std::move(d));
    QMaster().defineField(QStringLiteral("batas_kredit"), FieldType::Numeric).setDisplayFormat(kCredit);
    QBrowse().defineField(QStringLiteral("batas_kredit"), FieldType::Numeric).setDisplayFormat(kCredit);
    QBrowse()
        .defineField(QStringLiteral("tgl_insert"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy"));

    // The registration period.
    mStart = new DatePicker(this);
    mStart->setObjectName(QStringLiteral("vTglAwal"));
    mEnd = new DatePicker(this);
    mEnd->setObjectName(QStringLiteral("vTglAkhir"));
    QDate today = QDate::currentDate();
    // The date comes from the session's server time dataset when it is open and has a row;
    // otherwise the local clock is used.
    if (session.QTime && session.QTime->isOpen() && !session.QTime->isEmpty())
        today = session.QTime->field(QStringLiteral("jam")).asDate();
    mStart->setPickedDate(today);
    // The default period runs from today to the end of today's month.
    mEnd->setPickedDate(lastDayOfMonth(today));
    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Tgl. Awal Terdaftar"), this));
    period->addWidget(mStart);
    period->addWidget(new QLabel(QStringLiteral("S/D"), this));
    period->addWidget(mEnd);
    period->addWidget(new QLabel(QStringLiteral("Tgl. Akhir"), this));
    browseToolBar()->insertLayout(0, period);
    // Only the start picker is watched; editing the end date does not move the start.
    connect(mStart, &QDateTimeEdit::dateChanged, this, &TRekananFrm::vTglAwalChange);

    // The partner form.
    auto *form = new QFormLayout(inputArea());
    const QVector<QPair<QString, QString>> fields = {
        {QStringLiteral("nama_rekanan"), QStringLiteral("Nama Rekanan")},
        {QStringLiteral("alamat"), QStringLiteral("Alamat")},
        {QStringLiteral("kota"), QStringLiteral("Kota")},
        {QStringLiteral("kabupaten"), QStringLiteral("Kabupaten/ Kodya")},
        {QStringLiteral("propinsi"), QStringLiteral("Propinsi")},
        {QStringLiteral("negara"), QStringLiteral("Negara")},
        {QStringLiteral("kodepos"), QStringLiteral("Kodepos")},
        {QStringLiteral("hp"), QStringLiteral("Telepon/ HP")},
        {QStringLiteral("cp"), QStringLiteral("Contact Person")},
        {QStringLiteral("npwp"), QStringLiteral("NPWP")},
        {QStringLiteral("batas_kredit"), QStringLiteral("Batas Kredit (IDR)")},
        {QStringLiteral("bank_acc"), QStringLiteral("Bank/ No. Acc")},
    };
    for (const auto &[field, caption] : fields) {
        auto *edit = new QLineEdit(inputArea());
        edit->setObjectName(field);
        binder()->bindLineEdit(edit, field);
        form->addRow(caption, edit);
    }
}

QWidget *TRekananFrm::editor(const QString &field) const {
    // The name is lowercased because the edits were named with the lowercase field names, so
    // "NAMA_REKANAN" still finds the nama_rekanan edit; an unknown field gives null.
    return inputArea()->findChild<QLineEdit *>(field.toLower());
}

QVector<ScreenGrid> TRekananFrm::screenGrids() const {
    return {{wwDBGrid2(), QStringLiteral("2")}};
}

void TRekananFrm::vTglAwalChange() {
    // An empty start leaves the end date untouched.
    if (!mStart->isEmpty())
        mEnd->setPickedDate(lastDayOfMonth(mStart->pickedDate()));
}

bool TRekananFrm::canLoadBrowse() {
    // Only a start strictly after the end is refused, so a single-day period with equal dates is
    // allowed.
    if (mStart->pickedDate() > mEnd->pickedDate()) {
        showMessage(kPeriodWrong, Prompt::Icon::Warning);
        return false;
    }
    return true;
}

void TRekananFrm::bindBrowse(Dataset &list) {
    // The start is taken from midnight and the end runs to the end of its day, so partners
    // registered at any time on the last day, such as 16:30, are listed.
    list.setParam(QStringLiteral("pawal"), QDateTime(mStart->pickedDate(), QTime(0, 0)));
    list.setParam(QStringLiteral("pakhir"), endOfDay(mEnd->pickedDate()));
}

void TRekananFrm::loadInput(const QString &searchText) {
    bool ok = false;
    // Any text that is not a whole number, including empty text or "12a", fails here and aborts
    // with the conversion message before the master is touched.
    const qlonglong code = searchText.toLongLong(&ok);
    if (!ok)
        throw Abort(QStringLiteral("'%1' is not a valid integer value").arg(searchText));
    // The master is closed first so that it reopens with the new code parameter rather than
    // keeping the previous partner.
    QMaster().close();
    QMaster().setParam(QStringLiteral("kd_rekanan"), code);
    QMaster().open();
}

// These defaults fill every new partner row before the user types: its kind, the home province,
// the country, and a credit limit of 200,000,000.
void TRekananFrm::QMasterNewRecord(Dataset &master) {
    master.field(QStringLiteral("jenis")).setValue(mKind, true);
    master.field(QStringLiteral("propinsi")).setValue(HomeProvince, true);
    master.field(QStringLiteral("negara")).setValue(QStringLiteral("INDONESIA"), true);
    master.field(QStringLiteral("batas_kredit")).setValue(200000000, true);
}

report::Report TRekananFrm::browseReport() const {
    using namespace report::build;
    return MasterPrinting::listLayout(
        QStringLiteral("Master Rekanan - Daftar"),
        {column(QStringLiteral("KD_REKANAN"), QStringLiteral("KODE"), 14, QStringLiteral("0000")),
         column(QStringLiteral("NAMA_REKANAN"), QStringLiteral("NAMA REKANAN"), 55),
         column(QStringLiteral("ALAMAT"), QStringLiteral("ALAMAT"), 50),
         column(QStringLiteral("KOTA"), QStringLiteral("KOTA"), 35),
         column(QStringLiteral("TELEPON"), QStringLiteral("TELEPON"), 26)},
        true);
}
