#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class Connection;
class DataGrid;
class Dataset;
class QWidget;

// What a document screen needs from the logged-in session: the connection, the rights flags of the screen
// being opened, the server clock, the input-hours window, the print stamp, the four grid colours, the grid
// settings store and the font dialog. One instance lives while the session is connected; the application
// installs it after the login (setCurrent) and fills the hooks from the session data module; tests build one
// over their own connection. Everything the hooks leave unset falls back to the database and to defaults.
class DocumentSession
{
public:
    explicit DocumentSession(Connection &connection);
    virtual ~DocumentSession();

    static DocumentSession *current();
    // Installs `session` (not owned) as the current one and returns the previous.
    static DocumentSession *setCurrent(DocumentSession *session);

    Connection &connection() const { return mConnection; }
    // Where reports that only read are read: the report server (a standby) when the application set one up,
    // else the session's connection. Nothing that writes is ever sent there.
    Connection &reportConnection() const { return mReportConnection ? *mReportConnection : mConnection; }
    void setReportConnection(Connection *connection) { mReportConnection = connection; }
    // How current the report server's data is: "data s/d 10:42:13" (the day too when it is not today) when
    // the reports are read from a standby, "" when they are read from the central server. Throws DbError.
    QString reportDataUpTo() const;
    // The same for any connection: "" on a server that is not a standby. The time is the central server's
    // (what the standby has replayed), never the standby's clock; " (TERTINGGAL)" follows it when that is
    // more than kStandbyLagLimitSeconds ago (the standby is cut off or far behind).
    static QString dataUpTo(Connection &connection);
    static constexpr int kStandbyLagLimitSeconds = 60;

    // Rights of the logged-in user per menu item, read once from the rights tables into the same rows the
    // session data module keeps (QMenuUser) and looked up by the shell's one rule (lookupRights: a right is
    // granted only by "1"; a menu item without a row grants nothing). lookUpRights sets the three flags for
    // one menu item.
    void loadRights();
    void lookUpRights(const QString &menuItem);
    // The rights rows themselves (read on first use), to look up another menu item's rights without
    // changing the flags of the screen being opened.
    const Dataset &menuUser();
    // Whether a screen may offer a way into the screen of `menuItem` (mayOpenEntry); false when the rights
    // cannot be read.
    bool mayOpen(const QString &menuItem);
    bool inputRight = false;
    bool exportRight = false;
    bool designRight = false;

    // The server's date and time (QTime.JAM, read afresh) and the logged-in user.
    virtual QDateTime serverNow() const;
    QString userName() const;
    // "user, dd mmm yyyy hh:mm" of a freshly read clock, the month in Indonesian (VUSER_CETAK).
    virtual QString printStamp() const;

    // The input-hours window: the server's time of day as hhmm (QUserTime.VJAM) and JAM1 / JAM2 of
    // orvena_db1.hak_jam (empty when there is no row).
    struct InputWindow {
        QString now, from, to;
    };
    virtual InputWindow inputWindow() const;

    // Grid colours (editable background and text, read-only background and text); defaults yellow / black,
    // sky blue / maroon.
    QColor editBackground{0xFF, 0xFF, 0x00};
    QColor editText{0, 0, 0};
    QColor readBackground{0xA6, 0xCA, 0xF0};
    QColor readText{0x80, 0, 0};

    // Per-grid settings under a section ("792. HASIL PENCELUPAN2"): font and row height.
    std::function<void(const QString &section, DataGrid &grid)> readGridSettings;
    std::function<void(const QString &section, const DataGrid &grid)> writeGridSettings;
    // The font dialog; nothing when cancelled.
    std::function<std::optional<QFont>(const QFont &initial)> chooseFont;
    // Puts a new screen into the main frame (a child window); the default shows it as a top-level window.
    std::function<void(QWidget *screen)> showScreen;
    // The company header printed on documents and lists (PERUSAHAAN, ALAMAT1, TELEPON1 ... as the session
    // data module's company row has them); the application fills it from that row. Unset: nothing printed.
    std::function<QVariantMap()> companyHeader;

private:
    Connection &mConnection;
    Connection *mReportConnection = nullptr;
    std::unique_ptr<Dataset> mMenuUser;
    bool mRightsLoaded = false;
};
