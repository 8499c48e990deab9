#pragma once

#include "core/connection.h"
#include "core/inifile.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Dataset;
class QWidget;
class TMyKonversi;
class TKriteria_Tanggal1_FRM;

// The rights of the screen being opened, set from the user's rights row of its menu item just before the
// screen is created; the screen reads them while it is created.
struct RightsFlags {
    bool inputRight = false;  // without it the screen's data is read-only
    bool designRight = false; // the "Design" button is shown only with it
    bool exportRight = false; // the "&Export" button is shown only with it
};

// The session data module: the one database session of the application with its logon defaults, the
// configuration file beside the program (grid colours and per-grid fonts) and the grid layout file, the
// datasets that many screens share (server clock and user, the user's rights rows, the company header,
// lookup lists) and the session-wide state that screens exchange (rights flags, grid colours, the location
// code of the location-process list). Created once at start-up, before the main window, and kept until the
// application ends.
//
// The dataset members carry the names the screens know them by; inside this class the Qt types QTime and
// QDateTime are therefore written ::QTime and ::QDateTime.
class TDMFrm : public QObject {
    Q_OBJECT
public:
    // Defaults of the "Grid Default" section, as Windows colour integers 0x00BBGGRR.
    static constexpr int kDefaultGridEdit = 65535;    // yellow
    static constexpr int kDefaultGridEditFont = 0;    // black
    static constexpr int kDefaultGridRead = 15780518; // sky blue
    static constexpr int kDefaultGridReadFont = 128;  // maroon
    static constexpr const char *kLogonDatabase = "TVPROD";

    // The module of the running program: the application folder is the executable's folder and the files
    // are named after the executable.
    explicit TDMFrm(QObject *parent = nullptr);
    // The module for a program named `applicationName` (without extension) in `applicationFolder`.
    TDMFrm(const QString &applicationFolder, const QString &applicationName, QObject *parent = nullptr);
    ~TDMFrm() override;

    // --- the session ---------------------------------------------------------------------------------------
    Connection &connection() { return *mConnection; }
    // The report server's session, opened at logon when the configuration's "Database" section names report
    // servers under "Laporan" (a connection string of the standby servers, e.g. "host=standby1"): libpq
    // takes the first standby that answers, else the central server. nullptr when none is named or none
    // answered at logon (the reports then read through connection()).
    Connection *reportConnection() { return mReportConnection.get(); }
    // The connection string the report server's session was opened with ("" without one): for readers that
    // keep a connection of their own (the start page).
    const QString &reportConninfo() const { return mReportConninfo; }
    bool isConnected() const;
    // Logon defaults: emptied user name and password, database "TVPROD".
    QString logonUsername;
    QString logonPassword;
    QString logonDatabase;
    // Connects as `user` to `database` (a database name, service name or connection string). A failure
    // (wrong password, unreachable server) throws DbError with the server's message and leaves the session
    // as it was, still connected as before when it was. On success the logon fields take the given values
    // and the after-logon loads run; a shared dataset that cannot be read then is reported through the
    // prompt service and the session stays connected.
    void logon(const QString &user, const QString &password, const QString &database);
    // Ends the session; the datasets close.
    void logoff();
    // The database name for the status bar: the typed database, or the server's database name when a
    // connection string was typed.
    QString logonDatabaseName() const;

    // --- configuration
    // ----------------------------------------------------------------------------------------- The
    // executable's folder with a trailing separator; screens load button pictures from its "Images".
    const QString &applicationFolder() const { return mApplicationFolder; }
    const QString &applicationName() const { return mApplicationName; }
    QString configurationPath() const; // application name + ".ini"
    QString gridLayoutPath() const;    // application name + "2.ini"
    IniFile &configuration() { return *mIni; }
    IniFile &gridLayoutFile() { return *mLayoutIni; }

    // The four grid colours, read from "Grid Default" at creation.
    QColor vclGridEdit;
    QColor vclGridEditFont;
    QColor vclGridRead;
    QColor vclGridReadFont;

    // Rights flags of the screen being opened.
    RightsFlags &rights() { return mRights; }
    const RightsFlags &rights() const { return mRights; }

    // Location code of the location-process list QLokasiProses.
    QString currentLocationCode;

    // Last row height (percent) and font size (points) chosen on the administration grids, and the font
    // name and colour of the transaction-type grid; 0 / empty until one is chosen.
    int adminGridRowHeight = 0;
    int adminGridFontSize = 0;
    QString adminGridFontName;
    QColor adminGridFontColor;

    // --- per-grid settings (configuration file) and column layouts (grid layout file)
    // ----------------------- Applies the font and row height stored under `section` to `grid`, an item view
    // or the data grid (title is not used).
    void ProcReadIni(const QString &title, const QString &section, QWidget *grid);
    // Stores the grid's font and row height under `section`.
    void ProcWtiteIni(const QString &title, const QString &section, const QWidget *grid);
    // Restores / stores the column layout of `grid` (a table or the data grid) under `section` of the grid
    // layout file.
    void restoreGridLayout(const QString &section, QWidget *grid);
    void storeGridLayout(const QString &section, const QWidget *grid);

    // --- shared datasets
    // -----------------------------------------------------------------------------------------
    Dataset *QTime = nullptr;
    Dataset *QUserTime = nullptr;
    Dataset *QDateTime = nullptr;
    Dataset *QHak_jam = nullptr;
    Dataset *QUser = nullptr;
    Dataset *QMenuUser = nullptr;
    Dataset *QMyInfo = nullptr;
    Dataset *Perusahaan = nullptr;
    Dataset *QSatuan = nullptr;
    Dataset *QJnsItem = nullptr;
    Dataset *QMU = nullptr;
    Dataset *QDivisi = nullptr;
    Dataset *QItemAll = nullptr;
    Dataset *QWarna = nullptr;
    Dataset *QResep = nullptr;
    Dataset *QKonstruksi = nullptr;
    Dataset *QMitra_Kerja = nullptr;
    Dataset *QBenang = nullptr;
    Dataset *QLokasiProses = nullptr;
    Dataset *QLookLokasiProses = nullptr;
    Dataset *QTutupBuku = nullptr;
    Dataset *RekGL = nullptr;

    // Returns the posted document `noNota` to unposted (the server's unpost procedure).
    void QUnPost(const QString &noNota);

    // The two amount-in-words converters: Indonesian with "Rupiah", English with "Dollar".
    TMyKonversi *MyKonversi1 = nullptr;
    TMyKonversi *MyKonversi2 = nullptr;

    // The period dialog: created once, after the main window, with both dates on the date part of the server
    // time read last (QTime.JAM; no date without a session), then kept hidden for the whole run.
    TKriteria_Tanggal1_FRM *createKriteriaTanggal();
    TKriteria_Tanggal1_FRM *kriteriaTanggal() const { return mKriteriaTanggal.get(); }

    // --- shared tools
    // ------------------------------------------------------------------------------------------ Asks where
    // to save an export (default extension "Html", filter HTML / Excel); "" when cancelled. Replaceable
    // (tests answer without a dialog).
    std::function<QString(QWidget *parent, const QString &proposedName)> chooseExportFile;
    // Asks where to save a picture (default extension "BMP"); "" when cancelled. Replaceable.
    std::function<QString(QWidget *parent, const QString &proposedName)> choosePictureFile;
    // Asks for a grid font; nothing when cancelled. Replaceable.
    std::function<std::optional<QFont>(QWidget *parent, const QFont &initial)> chooseFont;
    // Opens a file with its associated program; false when that failed. Replaceable.
    std::function<bool(const QString &path)> startFile;

    // --- events
    // --------------------------------------------------------------------------------------------------
    void DataModuleCreate();
    void DataModuleDestroy();
    // The after-logon loads, in order; only on a connected session.
    void OSAfterLogOn();
    void QMyInfoBeforePost(Dataset &dataset);
    void QTutupBukuBeforePost(Dataset &dataset);
    void QLokasiProsesBeforeQuery(Dataset &dataset);
    void QLokasiProsesNewRecord(Dataset &dataset);

    // The last second of the day of `value`: a closing date's stored time.
    static ::QDateTime lastSecondOfDay(const ::QDateTime &value);

signals:
    // After every successful logon (the after-logon loads have run).
    void loggedOn();
    // After the session ended.
    void loggedOff();

private:
    void createDatasets();
    void reopen(Dataset *dataset);

    void openReportServer();

    std::unique_ptr<Connection> mConnection;
    std::unique_ptr<Connection> mReportConnection;
    QString mReportConninfo;
    std::unique_ptr<IniFile> mIni;
    std::unique_ptr<IniFile> mLayoutIni;
    QString mApplicationFolder;
    QString mApplicationName;
    QString mConnectedDatabase;
    RightsFlags mRights;
    std::unique_ptr<TKriteria_Tanggal1_FRM> mKriteriaTanggal;
};
