#include "documentsession.h"

#include "core/connection.h"

#include <QWidget>

namespace {
DocumentSession *gCurrent = nullptr;
}

DocumentSession::DocumentSession(Connection &connection) : mConnection(connection) {}

DocumentSession::~DocumentSession()
{
    if (gCurrent == this)
        gCurrent = nullptr;
}

DocumentSession *DocumentSession::current()
{
    return gCurrent;
}

DocumentSession *DocumentSession::setCurrent(DocumentSession *session)
{
    DocumentSession *previous = gCurrent;
    gCurrent = session;
    return previous;
}

void DocumentSession::loadRights()
{
    mRights.clear();
    const QueryResult rows = mConnection.execNamed(
        QStringLiteral("select a.nama_component, b.hak_browse, b.hak_input, b.hak_export, b.hak_design "
                       "from orvena_db3.menu_tipe_detail a, orvena_db3.vuser_menu b "
                       "where a.imenu=b.imenu and b.vuser=:vuser"),
        {{QStringLiteral("vuser"), userName()}}, QStringLiteral("rights of the user"));
    for (int row = 0; row < rows.rowCount(); ++row) {
        auto granted = [&](const char *column) {
            return rows.value(QLatin1String(column), row).toString() == QLatin1String("1");
        };
        Rights rights;
        rights.browse = granted("hak_browse");
        rights.input = granted("hak_input");
        rights.exportList = granted("hak_export");
        rights.design = granted("hak_design");
        mRights.insert(rows.value(QStringLiteral("nama_component"), row).toString(), rights);
    }
    mRightsLoaded = true;
}

DocumentSession::Rights DocumentSession::rightsOf(const QString &menuItem) const
{
    return mRights.value(menuItem);
}

void DocumentSession::lookUpRights(const QString &menuItem)
{
    if (!mRightsLoaded)
        loadRights();
    const Rights rights = rightsOf(menuItem);
    inputRight = rights.input;
    designRight = rights.design;
    exportRight = rights.exportList;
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

QString DocumentSession::printStamp() const
{
    return mConnection
        .scalar(QStringLiteral("select current_user||', '||to_char(localtimestamp,'dd Mon yyyy hh24:mi')"), {},
                QStringLiteral("print stamp"))
        .toString();
}

DocumentSession::InputWindow DocumentSession::inputWindow() const
{
    InputWindow window;
    window.now = mConnection.scalar(QStringLiteral("select to_char(localtimestamp,'hh24mi')")).toString();
    const QueryResult hours =
        mConnection.exec(QStringLiteral("select jam1, jam2 from orvena_db1.hak_jam"), {}, QStringLiteral("input hours"));
    if (hours.rowCount() > 0) {
        window.from = hours.value(QStringLiteral("jam1")).toString();
        window.to = hours.value(QStringLiteral("jam2")).toString();
    }
    return window;
}
