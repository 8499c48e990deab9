/*
 * Holds the application's database session. It owns the main connection, an optional second
 * connection for reports, and the shared datasets, created as children of the object and bound to
 * the main connection. It also owns two ini files in the executable's folder: one for
 * configuration and grid settings, one for grid layouts. The constructor builds the datasets,
 * creates the number-to-words converters, installs default dialog hooks and then opens the ini
 * files. logon opens the connection, the report server and the shared datasets, in that order,
 * before announcing loggedOn. logoff closes the datasets and both connections.
 */
#include "tdmfrm.h"

#include "gridsettings.h"

#include "core/dataset.h"
#include "core/formats.h"
#include "core/prompt.h"
#include "core/report/reportrenderer.h"
#include "util/tkriteria_tanggal1_frm.h"
#include "util/tmykonversi.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QUrl>

namespace {

// Both ini files live next to the executable, so their location follows wherever it runs from.
QString executableFolder() {
    return QDir(QCoreApplication::applicationDirPath()).absolutePath();
}

// completeBaseName drops only the last suffix: "app.exe" gives "app" and "my.app.exe" gives
// "my.app".
QString executableName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// Separators are normalised to '/' and one trailing '/' is ensured, so file names can be appended
// directly: "C:\prog" becomes "C:/prog/".
QString withTrailingSeparator(const QString &folder) {
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

TDMFrm::TDMFrm(QObject *parent)
    : TDMFrm(executableFolder(), executableName(), parent) {}

// The body runs after the member initialisers, so the connection already exists when
// createDatasets binds each dataset to it.
TDMFrm::TDMFrm(const QString &applicationFolder, const QString &applicationName, QObject *parent)
    : QObject(parent)
    , mConnection(std::make_unique<Connection>())
    , mApplicationFolder(withTrailingSeparator(applicationFolder))
    , mApplicationName(applicationName) {
    setObjectName(QStringLiteral("DMFrm"));
    createDatasets();
    MyKonversi1 = new TMyKonversi(TBahasa::Indonesia, QStringLiteral("Rupiah"), this);
    MyKonversi1->setObjectName(QStringLiteral("MyKonversi1"));
    MyKonversi2 = new TMyKonversi(TBahasa::Inggris, QStringLiteral("Dollar"), this);
    MyKonversi2->setObjectName(QStringLiteral("MyKonversi2"));

    // Each file hook returns an empty string when the dialog is cancelled, and callers must treat
    // empty as "no file". The default suffix is added only when the typed name has none.
    chooseExportFile = [](QWidget *parent, const QString &proposedName) {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("Html"));
        dialog.setNameFilters(
            {QStringLiteral("HTML File (*.HTML *.html)"), QStringLiteral("Excel File (*.XLS *.xls)")});
        dialog.selectFile(proposedName);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    choosePictureFile = [](QWidget *parent, const QString &proposedName) {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("BMP"));
        dialog.setNameFilters({QStringLiteral("Bitmap (*.BMP *.bmp)")});
        dialog.selectFile(proposedName);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    // Returns nullopt on cancel, so a caller can tell a cancel from choosing the initial font
    // again.
    chooseFont = [](QWidget *parent, const QFont &initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, parent);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
    // Opens the file with the desktop's associated program and reports whether that could be
    // started.
    startFile = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    // Runs last, once the folder and name the ini paths are built from are set.
    DataModuleCreate();
}

TDMFrm::~TDMFrm() {
    // The date-criteria form is freed before the ini files are closed.
    mKriteriaTanggal.reset();
    DataModuleDestroy();
}

// Opens both ini files and reads the four grid colours from section "Grid Default". A missing key
// falls back to a Windows-format default converted by colorFromWindows. Logon data is reset so
// that only logon fills it.
void TDMFrm::DataModuleCreate() {
    mIni = std::make_unique<IniFile>(configurationPath());
    mLayoutIni = std::make_unique<IniFile>(gridLayoutPath());
    const QString section = QStringLiteral("Grid Default");
    vclGridEdit =
        mIni->readColor(section, QStringLiteral("vclGridEdit"), IniFile::colorFromWindows(kDefaultGridEdit));
    vclGridEditFont = mIni->readColor(section, QStringLiteral("vclGridEditFont"),
                                      IniFile::colorFromWindows(kDefaultGridEditFont));
    vclGridRead =
        mIni->readColor(section, QStringLiteral("vclGridRead"), IniFile::colorFromWindows(kDefaultGridRead));
    vclGridReadFont = mIni->readColor(section, QStringLiteral("vclGridReadFont"),
                                      IniFile::colorFromWindows(kDefaultGridReadFont));
    logonUsername.clear();
    logonPassword.clear();
    logonDatabase = QString::fromLatin1(kLogonDatabase);
}

void TDMFrm::DataModuleDestroy() {
    // Every write went to the files at once; there is nothing to flush.
    mIni.reset();
    mLayoutIni.reset();
}

QString TDMFrm::configurationPath() const {
    // With folder "C:/prog/" and name "app" this gives "C:/prog/app.ini"; the layout file is
    // "C:/prog/app2.ini".
    return mApplicationFolder + mApplicationName + QStringLiteral(".ini");
}

QString TDMFrm::gridLayoutPath() const {
    return mApplicationFolder + mApplicationName + QStringLiteral("2.ini");
}

void TDMFrm::createDatasets() {
    // Every dataset is a direct child of the session, so logoff's direct-children search reaches
    // each of them and they are freed with the session.
    auto make = [this](const char *name, const QString &sql) {
        auto *dataset = new Dataset(*mConnection, this);
        dataset->setObjectName(QString::fromLatin1(name));
        dataset->setSql(sql);
        return dataset;
    };

    // The server clock and the logged-in user. A user without a row in vuser still gets the clock. The
    // print stamp VUSER_CETAK ("user, dd mmm yyyy hh:mm") is made here from both, so that its month is
    // Indonesian whatever the server's language ("03 Mei 2024", not the server's "03 May 2024").
    QTime =
        make("QTime", QStringLiteral("select current_user::varchar(30) as vuser, localtimestamp(0) as jam, "
                                     "b.kd_div from dual a "
                                     "left join orvena_db3.vuser b on b.vuser = current_user"));
    // A calculated field filled per record by calcFields from vuser and jam, 49 characters wide.
    QTime->defineField(QStringLiteral("vuser_cetak"), FieldType::Text, 49);
    QTime->calcFields = [](Dataset &clock) {
        clock.field(QStringLiteral("vuser_cetak"))
            .setValue(report::printStampText(clock.field(QStringLiteral("vuser")).asString(),
                                             clock.field(QStringLiteral("jam")).asDateTime()));
    };
    QUserTime = make("QUserTime", QStringLiteral("select (current_user || ', ' || to_char(localtimestamp(0), "
                                                 "'dd Mon yyyy hh24:mi'))::varchar(49) as vuser, "
                                                 "to_char(localtimestamp(0), 'dd Mon yyyy hh24:mi') as vtgl, "
                                                 "to_char(localtimestamp(0), 'hh24mi') as vjam from dual"));
    QDateTime =
        make("QDateTime",
             QStringLiteral("select localtimestamp(0) as vnow, (current_user || ', ' || "
                            "to_char(localtimestamp(0), 'dd/mm/yyyy hh24:mi'))::varchar(48) as vuser_cetak, "
                            "to_char(localtimestamp(0), 'dd-mm-yyyy') as tgl, "
                            "current_user::varchar(30) as \"user\" from dual"));
    QHak_jam = make("QHak_jam", QStringLiteral("select jam1, jam2, tgl_aplikasi from orvena_db1.hak_jam"));
    QUser = make("QUser",
                 QStringLiteral("select a.*, b.nama_divisi from orvena_db3.vuser a "
                                "join orvena_db3.divisi b on a.kd_div = b.kd_div where a.vuser = :vuser"));
    // Starts with no SQL; OSAfterLogOn gives it its query once the user is known.
    QMenuUser = make("QMenuUser", QString());
    QMyInfo = make("QMyInfo", QStringLiteral("select a.* from orvena_db3.myinfo a"));
    // Posted edits are written to this table and keyed by "id".
    QMyInfo->setUpdateTable(QStringLiteral("orvena_db3.myinfo"), QStringLiteral("id"));
    QMyInfo->beforePost = [this](Dataset &d) { QMyInfoBeforePost(d); };

    Perusahaan = make("Perusahaan",
                      QStringLiteral("select 'PT. TAVOLEN'::varchar(29) as perusahaan, "
                                     "'Jl. Raya Pekajangan No. 1'::varchar(36) as alamat1, "
                                     "''::varchar(29) as alamat2, ''::varchar(32) as alamat3, "
                                     "'Telp. (0285) 000000  Fax. (0285) 000001'::varchar(47) as telepon1, "
                                     "''::varchar(47) as telepon2, ''::varchar(47) as telepon3, "
                                     "'www.tavolen.co.id'::varchar(23) as website, ''::varchar(22) as email, "
                                     "'00.000.000.0-000'::varchar(16) as npwp from dual"));

    QSatuan = make("QSatuan", QStringLiteral("select a.* from orvena_db3.satuan a order by a.satuan"));
    QSatuan->setUpdateTable(QStringLiteral("orvena_db3.satuan"), QStringLiteral("kd_satuan"));
    QSatuan->defineField(QStringLiteral("kd_satuan"), FieldType::Text, 2)
        .setLabel(QStringLiteral("KODE"))
        .setRequired(true);
    QJnsItem = make("QJnsItem", QStringLiteral("select * from orvena_db3.jns_item order by kd_jns_item"));
    QMU = make("QMU", QStringLiteral("select a.* from orvena_db3.mu a"));
    QMU->defineField(QStringLiteral("kurs"), FieldType::Numeric)
        .setDisplayFormat(QStringLiteral("#,##0.00;(#,##0.00)"));

    QDivisi = make("QDivisi", QStringLiteral("select a.* from orvena_db3.vdivisi a"));
    QDivisi->defineField(QStringLiteral("kd_div"), FieldType::Text, 5)
        .setLabel(QStringLiteral("KODE"))
        .setRequired(true);
    QDivisi->defineField(QStringLiteral("lnama_divisi"), FieldType::Text, 80)
        .setLabel(QStringLiteral("DIVISI"));
    QDivisi->defineField(QStringLiteral("nama_divisi"), FieldType::Text, 50)
        .setLabel(QStringLiteral("NAMA DIVISI"));
    QDivisi->setReadOnly(true);

    QItemAll = make("QItemAll", QStringLiteral("select a.* from orvena_db3.vitemall a"));
    QItemAll->defineField(QStringLiteral("nama_item"), FieldType::Text, 50)
        .setLabel(QStringLiteral("NAMA ITEM"))
        .setRequired(true);
    QItemAll->defineField(QStringLiteral("kd_item"), FieldType::Text, 50)
        .setLabel(QStringLiteral("KODE"))
        .setRequired(true);
    QItemAll->setReadOnly(true);

    // :myparam is replaced by a table expression, and only the two allowed values can be
    // substituted. The default is the first one.
    QWarna = make("QWarna", QStringLiteral("select a.* from :myparam where a.isfixed = '1' order by warna"));
    QWarna->allowSubstitution(QStringLiteral("myparam"), {QStringLiteral("orvena_db3.warna_baru a"),
                                                          QStringLiteral("orvena_db3.warna a")});
    QWarna->setSubstitution(QStringLiteral("myparam"), QStringLiteral("orvena_db3.warna_baru a"));
    QWarna->defineField(QStringLiteral("kd_warna"), FieldType::Text, 6)
        .setLabel(QStringLiteral("KODE"))
        .setRequired(true);

    // Screens that look recipes up register the conditions they use with allowSubstitution(":myparam").
    QResep = make("QResep", QStringLiteral("select * from orvena_db3.vresep where :myparam"));
    // Until a screen registers more, the only allowed condition is the default one.
    QResep->allowSubstitution(QStringLiteral("myparam"), {QStringLiteral("NO_RESEP LIKE ''")});
    QResep->setSubstitution(QStringLiteral("myparam"), QStringLiteral("NO_RESEP LIKE ''"));
    QResep->defineField(QStringLiteral("versi"), FieldType::Text, 18).setLabel(QStringLiteral("NO.Reg"));
    QResep->defineField(QStringLiteral("tgl"), FieldType::DateTime)
        .setLabel(QStringLiteral("TANGGAL"))
        .setDisplayFormat(QStringLiteral("dd mmm yyyy"));
    QResep->defineField(QStringLiteral("no_desain"), FieldType::Numeric)
        .setLabel(QStringLiteral("NO REG."))
        .setRequired(true);

    QKonstruksi =
        make("QKonstruksi", QStringLiteral("select * from orvena_db2.konstruksi order by nama_konstruksi"));
    QKonstruksi->defineField(QStringLiteral("kd_konstruksi"), FieldType::Text, 6)
        .setLabel(QStringLiteral("KODE"))
        .setRequired(true);

    QMitra_Kerja = make("QMitra_Kerja", QStringLiteral("select * from orvena_db3.pabrik_mitra"));
    QMitra_Kerja->setReadOnly(true);

    QBenang = make("QBenang", QStringLiteral("select * from orvena_db3.sub_kelompok where kd_kel = '10'"));
    QBenang->defineField(QStringLiteral("kd_sub_kel"), FieldType::Text, 12)
        .setLabel(QStringLiteral("KODE"))
        .setRequired(true);
    QBenang->defineField(QStringLiteral("nama_sub_kelompok"), FieldType::Text, 50)
        .setLabel(QStringLiteral("BENANG"))
        .setRequired(true);

    QLokasiProses =
        make("QLokasiProses",
             QStringLiteral("select a.* from orvena_db3.lokasi_proses a where kd_lokasi = :kd_lokasi "
                            "order by a.lokasi, a.proses"));
    // Rows are keyed by ilokasi_proses when edits are posted.
    QLokasiProses->setUpdateTable(QStringLiteral("orvena_db3.lokasi_proses"),
                                  QStringLiteral("ilokasi_proses"));
    // Both hooks read currentLocationCode: the query filters on it and new rows get it. It must
    // therefore be set before the dataset is opened or a row is added.
    QLokasiProses->beforeOpen = [this](Dataset &d) { QLokasiProsesBeforeQuery(d); };
    QLokasiProses->newRecord = [this](Dataset &d) { QLokasiProsesNewRecord(d); };

    QLookLokasiProses =
        make("QLookLokasiProses",
             QStringLiteral("select a.lokasi || ' ' || a.proses as mylokasi, a.lokasi, a.proses, "
                            "a.kd_lokasi from orvena_db3.lokasi_proses a order by a.lokasi, a.proses"));
    QLookLokasiProses->defineField(QStringLiteral("mylokasi"), FieldType::Text, 61)
        .setLabel(QStringLiteral("LOKASI"));

    QTutupBuku = make("QTutupBuku", QStringLiteral("select a.* from orvena_db3.tutup_buku a"));
    QTutupBuku->setUpdateTable(QStringLiteral("orvena_db3.tutup_buku"), QStringLiteral("id"));
    QTutupBuku->defineField(QStringLiteral("transaksi"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd mmm yyyy hh:mm"));
    QTutupBuku->defineField(QStringLiteral("buku"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd mmm yyyy hh:mm"));
    QTutupBuku->beforePost = [this](Dataset &d) { QTutupBukuBeforePost(d); };

    RekGL = make("RekGL", QStringLiteral(
                              "select a.kd_rek_gl, coalesce(lpad(' ', 2 * (a.lvl - 1)), '') || "
                              "a.nama_rekening as nama_rekening, a.lvl, a.isdetail, "
                              "a.nama_rekening as lnama_rekening from rekena.rek_gl a order by a.kd_rek_gl"));
}

bool TDMFrm::isConnected() const {
    return mConnection->isOpen();
}

void TDMFrm::logon(const QString &user, const QString &password, const QString &database) {
    // When the connection is already open, the new account is tried on a throw-away connection
    // before the running one is closed.
    const QString conninfo = Connection::buildConninfo(user, password, database);
    if (mConnection->isOpen()) {
        // Try the new account first, so a refused logon leaves the running session alone.
        Connection probe;
        probe.open(conninfo);
        probe.close();
        mConnection->close();
    }
    mConnection->open(conninfo);
    // The logon fields are stored only after the connection opens; a failed open leaves the
    // previous values.
    logonUsername = user;
    logonPassword = password;
    logonDatabase = database;
    mConnectedDatabase = mConnection->databaseName();
    // The report server is opened before the shared datasets, and a failure there never stops the
    // logon.
    openReportServer();
    try {
        OSAfterLogOn();
    } catch (const DbError &error) {
        // The session is connected; a shared dataset that cannot be read is reported as such.
        showDatabaseError(error);
    }
    // Emitted even when OSAfterLogOn reported a database error.
    emit loggedOn();
}

void TDMFrm::logoff() {
    // Does nothing when not connected, so loggedOff is emitted once per open session.
    if (!mConnection->isOpen())
        return;
    // Datasets are closed before the connection they read from. Only direct children are closed.
    for (Dataset *dataset : findChildren<Dataset *>(QString(), Qt::FindDirectChildrenOnly))
        dataset->close();
    mReportConnection.reset();
    mReportConninfo.clear();
    mConnection->close();
    emit loggedOff();
}

void TDMFrm::openReportServer() {
    mReportConnection.reset();
    mReportConninfo.clear();
    // An empty "Laporan" entry under "Database" means no report connection, and reports use the
    // main one.
    const QString servers = mIni->readString(QStringLiteral("Database"), QStringLiteral("Laporan")).trimmed();
    if (servers.isEmpty())
        return;
    try {
        auto reports = std::make_unique<Connection>();
        const QString conninfo = mConnection->reportConninfo(servers);
        reports->open(conninfo);
        mReportConnection = std::move(reports);
        // The conninfo is kept only after the report connection has opened, so an empty
        // mReportConninfo means reports share the logon session.
        mReportConninfo = conninfo;
    } catch (const DbError &) {
        // Neither a standby nor the central server answered a second session: the reports read through
        // the logon's own session, as without a report server.
    }
}

QString TDMFrm::logonDatabaseName() const {
    // A logon string containing '=' is a key=value connection string, so the name the connection
    // reported is returned instead when it is known.
    if (logonDatabase.contains(QLatin1Char('=')) && !mConnectedDatabase.isEmpty())
        return mConnectedDatabase;
    return logonDatabase;
}

void TDMFrm::reopen(Dataset *dataset) {
    // Closing first forces a fresh read even when the dataset is already open.
    dataset->close();
    dataset->open();
}

void TDMFrm::OSAfterLogOn() {
    if (!isConnected())
        return;
    // Datasets opened with "if not open" keep their rows across logons. QTime and QMU are read
    // again each time.
    if (!Perusahaan->isOpen())
        Perusahaan->open();
    reopen(QTime);
    if (!QMyInfo->isOpen())
        QMyInfo->open();
    reopen(QMU);
    if (!QSatuan->isOpen())
        QSatuan->open();
    if (!QJnsItem->isOpen())
        QJnsItem->open();

    // QUser and QMenuUser are filtered by the user QTime reports, so QTime must be reopened before
    // them.
    const QString user = QTime->field(QStringLiteral("vuser")).asString();
    QUser->close();
    QUser->setParam(QStringLiteral("vuser"), user);
    QUser->open();

    // Blocks QMenuUser's signals while it is closed, given new SQL and reopened, so connected
    // views do not react to the intermediate states.
    const QSignalBlocker quiet(QMenuUser);
    QMenuUser->close();
    QMenuUser->setSql(
        QStringLiteral("select a.nama_component, b.hak_browse, b.hak_input, b.hak_export, b.hak_design, b.hak_tampil "
                       "from orvena_db3.menu_tipe_detail a, orvena_db3.vuser_menu b where a.imenu = b.imenu "
                       "and b.vuser = :vuser"));
    QMenuUser->setParam(QStringLiteral("vuser"), user);
    QMenuUser->open();
}

void TDMFrm::QMyInfoBeforePost(Dataset &dataset) {
    // The clock is read again so the operator and time stamped on the row are the server's current
    // ones.
    reopen(QTime);
    dataset.field(QStringLiteral("opr_insert")).setValue(QTime->field(QStringLiteral("vuser")).value(), true);
    dataset.field(QStringLiteral("tgl_insert")).setValue(QTime->field(QStringLiteral("jam")).value(), true);
}

::QDateTime TDMFrm::lastSecondOfDay(const ::QDateTime &value) {
    // An invalid value passes through unchanged; a valid one is replaced by endOfDay of its date.
    if (!value.isValid())
        return value;
    return endOfDay(value.date());
}

void TDMFrm::QTutupBukuBeforePost(Dataset &dataset) {
    // Both closing dates are moved to the end of their day before posting; null fields stay null.
    for (const QString &name : {QStringLiteral("transaksi"), QStringLiteral("buku")}) {
        Field &field = dataset.field(name);
        if (!field.isNull())
            field.setValue(lastSecondOfDay(field.asDateTime()), true);
    }
}

void TDMFrm::QLokasiProsesBeforeQuery(Dataset &dataset) {
    dataset.setParam(QStringLiteral("kd_lokasi"), currentLocationCode);
}

void TDMFrm::QLokasiProsesNewRecord(Dataset &dataset) {
    dataset.field(QStringLiteral("kd_lokasi")).setValue(currentLocationCode, true);
}

void TDMFrm::QUnPost(const QString &noNota) {
    // Passes the note number as the only argument of the server routine.
    mConnection->call(QStringLiteral("orvena_db3.unpost"), {noNota});
}

TKriteria_Tanggal1_FRM *TDMFrm::createKriteriaTanggal() {
    // Created once, on first call. The server date is taken only when the clock has a row,
    // otherwise an invalid QDate is passed. Later calls return the same form and ignore any newer
    // clock reading.
    if (!mKriteriaTanggal) {
        const bool clockRead = QTime->isOpen() && !QTime->isEmpty();
        const QDate serverDate = clockRead ? QTime->field(QStringLiteral("jam")).asDate() : QDate();
        mKriteriaTanggal = std::make_unique<TKriteria_Tanggal1_FRM>(serverDate);
        mKriteriaTanggal->setObjectName(QStringLiteral("Kriteria_Tanggal1_FRM"));
    }
    return mKriteriaTanggal.get();
}

void TDMFrm::ProcReadIni(const QString &title, const QString &section, QWidget *grid) {
    // Grid settings go to the configuration file; the title is not used.
    Q_UNUSED(title)
    readGridSettings(*mIni, section, grid);
}

void TDMFrm::ProcWtiteIni(const QString &title, const QString &section, const QWidget *grid) {
    Q_UNUSED(title)
    writeGridSettings(*mIni, section, grid);
}

void TDMFrm::restoreGridLayout(const QString &section, QWidget *grid) {
    ::restoreGridLayout(*mLayoutIni, section, grid);
}

void TDMFrm::storeGridLayout(const QString &section, const QWidget *grid) {
    ::storeGridLayout(*mLayoutIni, section, grid);
}
