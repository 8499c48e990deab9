/*
 * Keeps one process-wide current session and answers the document screens' questions about the
 * logged-in user. Menu rights are read lazily into one dataset that later lookups reuse until
 * loadRights runs again. The session also reports the server clock, the standby report server's
 * data freshness, the print stamp and the input hours window. Each of these is a fresh query on
 * the session's connection.
 */
#include "documentsession.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "core/report/reportrenderer.h"
#include "rights/rightslookup.h"

#include <QWidget>

namespace {
// The session returned by current(); it stays null until setCurrent is called.
DocumentSession *gCurrent = nullptr;
}

DocumentSession::DocumentSession(Connection &connection) : mConnection(connection) {}

DocumentSession::~DocumentSession()
{
    // Cleared only when this session is the current one, so destroying any other session leaves
    // the pointer alone.
    if (gCurrent == this)
        gCurrent = nullptr;
}

DocumentSession *DocumentSession::current()
{
    return gCurrent;
}

// Returns the previous session so a caller can put it back afterwards.
DocumentSession *DocumentSession::setCurrent(DocumentSession *session)
{
    DocumentSession *previous = gCurrent;
    gCurrent = session;
    return previous;
}

void DocumentSession::loadRights()
{
    // Reset first, so if open() throws the next lookup loads again instead of reading a
    // half-loaded dataset.
    mRightsLoaded = false;
    if (!mMenuUser) {
        mMenuUser = std::make_unique<Dataset>(mConnection);
        mMenuUser->setObjectName(QStringLiteral("QMenuUser"));
        mMenuUser->setSql(
            QStringLiteral("select a.nama_component, b.hak_browse, b.hak_input, b.hak_export, b.hak_design, b.hak_tampil "
                           "from orvena_db3.menu_tipe_detail a, orvena_db3.vuser_menu b "
                           "where a.imenu=b.imenu and b.vuser=:vuser"));
    }
    // The dataset and its SQL are built once; each call only rebinds the user's name and reopens
    // it.
    mMenuUser->close();
    mMenuUser->setParam(QStringLiteral("vuser"), userName());
    mMenuUser->open();
    mRightsLoaded = true;
}

void DocumentSession::lookUpRights(const QString &menuItem)
{
    if (!mRightsLoaded)
        loadRights();
    // Runs before the flags are copied, so if it throws, inputRight, designRight and exportRight
    // keep their previous values.
    refuseHiddenEntry(*mMenuUser, menuItem);
    const RightsFlags rights = lookupRights(*mMenuUser, menuItem);
    inputRight = rights.inputRight;
    designRight = rights.designRight;
    exportRight = rights.exportRight;
}

const Dataset &DocumentSession::menuUser()
{
    if (!mRightsLoaded)
        loadRights();
    return *mMenuUser;
}

bool DocumentSession::mayOpen(const QString &menuItem)
{
    try {
        // A database error while loading or reading the rights counts as no access rather than
        // propagating.
        return mayOpenEntry(menuUser(), menuItem);
    } catch (const DbError &) {
        return false;
    }
}

QDateTime DocumentSession::serverNow() const
{
    return mConnection.scalar(QStringLiteral("select localtimestamp(0)"), {}, QStringLiteral("server clock"))
        .toDateTime();
}

QString DocumentSession::userName() const
{
    return mConnection.userName();
}

QString DocumentSession::reportDataUpTo() const
{
    if (!mReportConnection)
        return {};
    return dataUpTo(*mReportConnection);
}

QString DocumentSession::dataUpTo(Connection &connection)
{
    // The central server's time up to which the standby holds everything (orvena_db3.data_sd: its last
    // message while streaming and caught up, else the last transaction replayed), shown in the standby's
    // local time zone; never the standby's own clock. Past the limit the line says the data lag behind.
    const QueryResult state = connection.exec(
        QStringLiteral("select d.standby, localtimestamp as jam, d.data_sd::timestamp as data_sd, "
                       "coalesce(extract(epoch from d.tertinggal), 0)::integer as tertinggal "
                       "from orvena_db3.data_sd() d"),
        {}, QStringLiteral("report server"));
    // No row, or a server that is not a standby, gives empty text.
    if (state.rowCount() == 0 || !state.value(QStringLiteral("standby")).toBool())
        return {};
    const QDateTime upTo = state.value(QStringLiteral("data_sd")).toDateTime();
    // A null data_sd gives the lag marker with no time.
    if (!upTo.isValid())
        return QStringLiteral("data s/d - (TERTINGGAL)");
    const QDate today = state.value(QStringLiteral("jam")).toDateTime().date();
    // Only the time is shown (for example "data s/d 14:05:09") when data_sd falls on the server's
    // current date; otherwise the full date is shown too.
    QString text = QStringLiteral("data s/d ") + upTo.toString(upTo.date() == today ? QStringLiteral("HH:mm:ss")
                                                                                    : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // tertinggal is the lag in whole seconds, 0 when null; more than kStandbyLagLimitSeconds
    // appends the marker.
    if (state.value(QStringLiteral("tertinggal")).toInt() > kStandbyLagLimitSeconds)
        text += QStringLiteral(" (TERTINGGAL)");
    return text;
}

QString DocumentSession::printStamp() const
{
    // The month is named in Indonesian here, not by the server's to_char, which knows only English.
    return report::printStampText(userName(), serverNow());
}

DocumentSession::InputWindow DocumentSession::inputWindow() const
{
    InputWindow window;
    // The server time as four digits, 24-hour clock: 7:45 pm gives "1945".
    window.now = mConnection.scalar(QStringLiteral("select to_char(localtimestamp,'hh24mi')")).toString();
    const QueryResult hours =
        mConnection.exec(QStringLiteral("select jam1, jam2 from orvena_db1.hak_jam"), {}, QStringLiteral("input hours"));
    // Without a row in hak_jam, from and to keep their default values.
    if (hours.rowCount() > 0) {
        window.from = hours.value(QStringLiteral("jam1")).toString();
        window.to = hours.value(QStringLiteral("jam2")).toString();
    }
    return window;
}
