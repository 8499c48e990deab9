#include "connection.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QTime>

#include <libpq-fe.h>
#include <poll.h>

#include <cmath>
#include <mutex>

namespace {

// Type OIDs of pg_type that the client converts.
enum : unsigned {
    BoolOid = 16,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    BpcharOid = 1042,
    VarcharOid = 1043,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestamptzOid = 1184,
    NumericOid = 1700,
};

// The header of a variable-length type modifier.
constexpr int VarHeaderSize = 4;

const QString kConnectionLost = QStringLiteral("08006");
// The first line of every lost-connection error; the server's (or libpq's) own words follow beneath.
const QString kLostText = QStringLiteral("Koneksi ke database terputus ...");

struct ResultDeleter {
    void operator()(PGresult *result) const { PQclear(result); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

QString fromUtf8(const char *text) {
    return text ? QString::fromUtf8(text) : QString();
}

QString errorField(const PGresult *result, int code) {
    return result ? fromUtf8(PQresultErrorField(result, code)).trimmed() : QString();
}

// libpq ends its own messages with a newline and sometimes prefixes them; keep the first meaningful text.
QString libpqMessage(PGconn *conn) {
    QString text = fromUtf8(conn ? PQerrorMessage(conn) : nullptr).trimmed();
    if (text.startsWith(QLatin1String("ERROR:")) || text.startsWith(QLatin1String("FATAL:")))
        text = text.mid(6).trimmed();
    return text.isEmpty() ? QStringLiteral("connection to the database server lost") : text;
}

QByteArray paramText(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? "t" : "f";
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        const QString format = dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                : QStringLiteral("yyyy-MM-dd HH:mm:ss");
        return dt.toString(format).toLatin1();
    }
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss")).toLatin1();
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isnan(d))
            return "NaN";
        // The shortest text that reads back as the same double: 0.1 goes as "0.1", not 0.1000000000000000055.
        return QString::number(d, 'g', QLocale::FloatingPointShortest).toLatin1();
    }
    case QMetaType::QByteArray:
        return value.toByteArray();
    default:
        return value.toString().toUtf8();
    }
}

// Reads `count` decimal digits; false when one is not a digit.
bool readDigits(const char *text, int count, int &out) {
    out = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// The server's ISO forms "yyyy-mm-dd" and "hh:mm:ss[.ffffff]", read directly: parsing through QDateTime's
// generic reader costs several times more on large results. Anything else (BC dates, infinity) is left to Qt.
std::optional<QDate> fastDate(const char *text, size_t length) {
    int y, m, d;
    if (length < 10 || text[4] != '-' || text[7] != '-' || !readDigits(text, 4, y) ||
        !readDigits(text + 5, 2, m) || !readDigits(text + 8, 2, d))
        return std::nullopt;
    return QDate(y, m, d);
}

std::optional<QTime> fastTime(const char *text, size_t length) {
    int h, mi, se, ms = 0;
    if (length < 8 || text[2] != ':' || text[5] != ':' || !readDigits(text, 2, h) ||
        !readDigits(text + 3, 2, mi) || !readDigits(text + 6, 2, se))
        return std::nullopt;
    size_t i = 8;
    if (i < length && text[i] == '.') {
        int scale = 100;
        for (++i; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
            ms += (text[i] - '0') * scale;
            scale /= 10;
        }
    }
    if (i != length)
        return std::nullopt;
    return QTime(h, mi, se, ms);
}

QVariant convertValue(const char *text, unsigned typeOid) {
    const QByteArray raw(text);
    switch (typeOid) {
    case BoolOid:
        return raw == "t";
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        return raw.toLongLong();
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        if (raw == "NaN")
            return std::nan("");
        return raw.toDouble();
    case DateOid:
        if (raw.size() == 10)
            if (const auto date = fastDate(raw.constData(), 10))
                return *date;
        return QDate::fromString(QString::fromLatin1(raw), Qt::ISODate);
    case TimeOid:
        if (const auto time = fastTime(raw.constData(), size_t(raw.size())))
            return *time;
        return QTime::fromString(QString::fromLatin1(raw), Qt::ISODateWithMs);
    case TimestampOid:
        if (raw.size() >= 19 && raw[10] == ' ') {
            const auto date = fastDate(raw.constData(), 10);
            const auto time = fastTime(raw.constData() + 11, size_t(raw.size() - 11));
            if (date && time)
                return QDateTime(*date, *time);
        }
        return QDateTime::fromString(QString::fromLatin1(raw), Qt::ISODateWithMs);
    case TimestamptzOid:
        return QDateTime::fromString(QString::fromLatin1(raw), Qt::ISODateWithMs).toLocalTime();
    default:
        return QString::fromUtf8(raw);
    }
}

QString quoteConninfoValue(const QString &value) {
    QString out = QStringLiteral("'");
    for (const QChar c : value) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('\'');
}

// The service files libpq reads, in its order: the user's file, then the system-wide one.
QStringList serviceFiles() {
    QStringList files;
    const QByteArray userFile = qgetenv("PGSERVICEFILE");
    if (!userFile.isEmpty())
        files << QString::fromLocal8Bit(userFile);
    else
        files << QDir::homePath() + QStringLiteral("/.pg_service.conf");
    const QByteArray sysconf = qgetenv("PGSYSCONFDIR");
    if (!sysconf.isEmpty())
        files << QString::fromLocal8Bit(sysconf) + QStringLiteral("/pg_service.conf");
    else
        files << QStringLiteral("/etc/postgresql-common/pg_service.conf");
    return files;
}

bool serviceExists(const QString &name) {
    const QString header = QLatin1Char('[') + name + QLatin1Char(']');
    for (const QString &path : serviceFiles()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&file);
        while (!in.atEnd()) {
            if (in.readLine().trimmed() == header)
                return true;
        }
    }
    return false;
}

// The keywords a connection string sets (user, password, dbname ...); empty when it does not parse.
QSet<QString> conninfoKeywords(const QString &conninfo) {
    QSet<QString> keys;
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (error)
        PQfreemem(error);
    if (!options)
        return keys;
    for (PQconninfoOption *o = options; o->keyword; ++o) {
        if (o->val && *o->val)
            keys.insert(QString::fromLatin1(o->keyword));
    }
    PQconninfoFree(options);
    return keys;
}

// A connection URI ("postgresql://user@host/db") rewritten as keyword=value pairs, so more pairs can follow;
// the text unchanged when libpq cannot read it (the connect then reports why).
QString uriAsKeywords(const QString &uri) {
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(uri.toUtf8().constData(), &error);
    if (error)
        PQfreemem(error);
    if (!options)
        return uri;
    QStringList pairs;
    for (PQconninfoOption *o = options; o->keyword; ++o) {
        if (o->val && *o->val)
            pairs << QString::fromLatin1(o->keyword) + QLatin1Char('=') +
                         quoteConninfoValue(QString::fromUtf8(o->val));
    }
    PQconninfoFree(options);
    return pairs.join(QLatin1Char(' '));
}

bool isIdentifierStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}


// The options of a parsed or used connection string that carry a value.
QMap<QString, QString> conninfoValues(PQconninfoOption *options) {
    QMap<QString, QString> values;
    if (!options)
        return values;
    for (PQconninfoOption *o = options; o->keyword; ++o) {
        if (o->val && *o->val)
            values.insert(QString::fromLatin1(o->keyword), QString::fromUtf8(o->val));
    }
    PQconninfoFree(options);
    return values;
}

// A host list's ports, one per host: libpq takes one port for all hosts or one each, "" for the default.
QStringList portsPerHost(const QString &ports, qsizetype hosts) {
    QStringList list = ports.split(QLatin1Char(','));
    if (list.size() == hosts)
        return list;
    return QStringList(hosts, list.value(0));
}

} // namespace

int ResultColumn::size() const {
    if ((typeOid == VarcharOid || typeOid == BpcharOid) && typeModifier >= VarHeaderSize)
        return typeModifier - VarHeaderSize;
    return 0;
}

int ResultColumn::scale() const {
    if (typeOid == NumericOid && typeModifier >= VarHeaderSize)
        return (typeModifier - VarHeaderSize) & 0xffff;
    return -1;
}

QMetaType::Type ResultColumn::variantType() const {
    switch (typeOid) {
    case BoolOid:
        return QMetaType::Bool;
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        return QMetaType::LongLong;
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        return QMetaType::Double;
    case DateOid:
        return QMetaType::QDate;
    case TimeOid:
        return QMetaType::QTime;
    case TimestampOid:
    case TimestamptzOid:
        return QMetaType::QDateTime;
    default:
        return QMetaType::QString;
    }
}

int QueryResult::columnIndex(const QString &name) const {
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant QueryResult::value(const QString &name, int row) const {
    const int column = columnIndex(name);
    if (column < 0 || row < 0 || row >= rows.size())
        return {};
    return rows[row][column];
}

// The Indonesian words for a broken rule of the database, naming its fields by their captions
// (orvena_db3.keterangan_kolom). A key or a reference names its columns in the server's detail ("Key
// (kd_kel)=(10) ..."); a check is known by name from the catalogue of rules (orvena_db3.vkendala); a value
// that must be filled names its column. Read once per database and program run: they change only when the
// database is installed anew, and reading the catalogue costs more than a connect.
class RuleCaptions
{
public:
    void load(PGconn *conn) {
        static std::mutex cacheMutex;
        static QHash<QString, std::pair<QHash<QString, QString>, QHash<QString, QString>>> cache;
        const QString database = fromUtf8(PQhost(conn)) + QLatin1Char(':') + fromUtf8(PQport(conn)) +
                                 QLatin1Char('/') + fromUtf8(PQdb(conn));
        {
            std::lock_guard lock(cacheMutex);
            const auto it = cache.constFind(database);
            if (it != cache.cend()) {
                mColumns = it->first;
                mChecks = it->second;
                return;
            }
        }
        mColumns.clear();
        mChecks.clear();
        ResultPtr r(PQexec(conn, "select 'k', kolom, keterangan from orvena_db3.keterangan_kolom "
                                 "union all "
                                 "select 'c', skema || '.' || tabel || '.' || nama_kendala, keterangan "
                                 "from orvena_db3.vkendala where jenis = 'c' and keterangan is not null"));
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
            return;
        for (int row = 0; row < PQntuples(r.get()); ++row) {
            auto &target = *PQgetvalue(r.get(), row, 0) == 'k' ? mColumns : mChecks;
            target.insert(fromUtf8(PQgetvalue(r.get(), row, 1)), fromUtf8(PQgetvalue(r.get(), row, 2)));
        }
        std::lock_guard lock(cacheMutex);
        cache.insert(database, {mColumns, mChecks});
    }

    // The message for a broken rule of `result`, or nothing when it is not one or a field of it has no
    // caption (the server's own words are shown then).
    std::optional<QString> message(const PGresult *result, const QString &state) const {
        if (!state.startsWith(QLatin1String("23")))
            return std::nullopt;
        // Only the department's own tables: a session's temporary table or one in "public" keeps the server's
        // words.
        const QString schema = errorField(result, PG_DIAG_SCHEMA_NAME);
        if (schema.isEmpty() || schema == QLatin1String("public") || schema.startsWith(QLatin1String("pg_")))
            return std::nullopt;
        if (state == QLatin1String("23502")) {
            const QString caption = mColumns.value(errorField(result, PG_DIAG_COLUMN_NAME));
            if (caption.isEmpty())
                return std::nullopt;
            return caption + QStringLiteral(" harus diisi !");
        }
        if (state == QLatin1String("23514")) {
            const QString caption = mChecks.value(errorField(result, PG_DIAG_SCHEMA_NAME) + QLatin1Char('.') +
                                                  errorField(result, PG_DIAG_TABLE_NAME) + QLatin1Char('.') +
                                                  errorField(result, PG_DIAG_CONSTRAINT_NAME));
            if (caption.isEmpty())
                return std::nullopt;
            return QStringLiteral("Maaf, isian ") + caption + QStringLiteral(" tidak sah !");
        }
        static const QRegularExpression key(QStringLiteral("^Key \\(([a-z0-9_, ]+)\\)=\\((.*)\\) "));
        const auto match = key.match(errorField(result, PG_DIAG_MESSAGE_DETAIL));
        if (!match.hasMatch())
            return std::nullopt;
        const QStringList columns = match.captured(1).split(QStringLiteral(", "));
        QStringList captions;
        for (const QString &column : columns) {
            const QString caption = mColumns.value(column);
            if (caption.isEmpty())
                return std::nullopt;
            captions << caption;
        }
        const QString caption = captions.join(QStringLiteral(", "));
        // The value of a one-field key.
        const QString value =
            columns.size() == 1 ? QStringLiteral(" \"") + match.captured(2) + QLatin1Char('"') : QString();
        if (state == QLatin1String("23505") || state == QLatin1String("23P01")) {
            if (value.isEmpty())
                return QStringLiteral("Maaf, data dengan ") + caption + QStringLiteral(" yang sama sudah ada !");
            return QStringLiteral("Maaf, ") + caption + value + QStringLiteral(" sudah ada !");
        }
        if (state == QLatin1String("23503")) {
            // A row still in use is told apart from a reference to nothing by the server's first words.
            if (errorField(result, PG_DIAG_MESSAGE_PRIMARY).startsWith(QLatin1String("update or delete")))
                return QStringLiteral("Maaf, data masih dipakai (") + caption +
                       QStringLiteral("), tidak bisa dihapus atau diubah !");
            return QStringLiteral("Maaf, ") + caption + value + QStringLiteral(" tidak terdaftar !");
        }
        return std::nullopt;
    }

private:
    QHash<QString, QString> mColumns; // column name -> caption
    QHash<QString, QString> mChecks;  // "schema.table.check" -> captions of its columns
};

struct Connection::Private {
    PGconn *conn = nullptr;
    RuleCaptions ruleCaptions;
    QString conninfo;
    int depth = 0;
    // Transaction levels that a lost connection took with it; their commit fails, their rollback is a no-op.
    int lostLevels = 0;
    bool running = false;
    QString userName;
    QString databaseName;
    std::function<void()> busyHandler;
    std::mutex cancelMutex;
    PGcancel *cancelHandle = nullptr;

    void dropCancel() {
        std::lock_guard lock(cancelMutex);
        if (cancelHandle)
            PQfreeCancel(cancelHandle);
        cancelHandle = nullptr;
    }

    void finish() {
        dropCancel();
        if (conn)
            PQfinish(conn);
        conn = nullptr;
    }

    static void dropNotice(void *, const char *) {}

    // Session settings that the conversions rely on; run after every (re)connect.
    void setUpSession() {
        PQsetNoticeProcessor(conn, &Private::dropNotice, nullptr);
        PQsetClientEncoding(conn, "UTF8");
        ResultPtr r(PQexec(conn, "set datestyle to iso, ymd; set intervalstyle to iso_8601; "
                                 "select current_user, current_database()"));
        if (PQresultStatus(r.get()) == PGRES_TUPLES_OK) {
            userName = fromUtf8(PQgetvalue(r.get(), 0, 0));
            databaseName = fromUtf8(PQgetvalue(r.get(), 0, 1));
        }
        ruleCaptions.load(conn);
        std::lock_guard lock(cancelMutex);
        cancelHandle = PQgetCancel(conn);
    }

    // The connection went away: whatever transaction was open is gone with it.
    void markLost() {
        lostLevels += depth;
        depth = 0;
    }

    // Reads whatever the server sent while the session was idle. A server that stopped or restarted in the
    // meantime has said goodbye and closed the socket: the connection turns CONNECTION_BAD here, before any
    // statement is sent. Notifications and parameter reports that may also be waiting are simply consumed.
    // The server's goodbye comes as a message followed by the end of the stream: the first read takes the
    // message, a later one meets the end, so reading goes on while there is more to read.
    void readWhileIdle() {
        for (int round = 0; round < 8 && PQstatus(conn) == CONNECTION_OK; ++round) {
            const int socket = PQsocket(conn);
            if (socket < 0)
                return;
            pollfd fd{socket, POLLIN, 0};
            if (::poll(&fd, 1, 0) <= 0)
                return;
            if (!PQconsumeInput(conn))
                return;
            PQisBusy(conn); // parses what arrived, so the buffer is free for the next read
            while (PGnotify *notify = PQnotifies(conn))
                PQfreemem(notify);
        }
    }

    // Opens the connection again with the same parameters, after it was found broken.
    void reconnect(const QString &purpose) {
        dropCancel();
        PQreset(conn);
        if (PQstatus(conn) != CONNECTION_OK)
            throw DbError(QStringLiteral("08001"), kLostText, libpqMessage(conn), {}, purpose);
        setUpSession();
    }

    // Before each call. A connection found broken before anything of this call was sent is opened again and
    // the call goes ahead without a word, unless a transaction was open: its earlier statements went with
    // the old connection, so the call fails with the lost-connection message and the transaction's
    // rollback is a no-op. A connection that broke during an earlier call gets one reconnect attempt.
    void ensureConnected(const QString &purpose) {
        if (!conn)
            throw DbError(QStringLiteral("08003"), QStringLiteral("Belum terhubung ke database."), {}, {},
                          purpose);
        if (PQstatus(conn) == CONNECTION_OK) {
            readWhileIdle();
            if (PQstatus(conn) == CONNECTION_OK)
                return;
            if (depth > 0) {
                const QString reason = libpqMessage(conn);
                markLost();
                throw DbError(kConnectionLost, kLostText, reason, {}, purpose);
            }
        }
        reconnect(purpose);
    }

    // Waits for the server's answer while calling the busy handler about every 50 ms.
    ResultPtr awaitResult(const QString &purpose) {
        const int socket = PQsocket(conn);
        while (true) {
            if (!PQconsumeInput(conn))
                break;
            if (!PQisBusy(conn))
                break;
            pollfd fd{socket, POLLIN, 0};
            ::poll(&fd, 1, 50);
            if (busyHandler)
                busyHandler();
        }
        // Collect every result; the first error wins, otherwise the last result.
        ResultPtr kept;
        while (PGresult *r = PQgetResult(conn)) {
            ResultPtr result(r);
            const auto status = PQresultStatus(r);
            if (kept && PQresultStatus(kept.get()) == PGRES_FATAL_ERROR)
                continue;
            if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) {
                PQputCopyEnd(conn, "copy is not supported");
                continue;
            }
            kept = std::move(result);
            if (PQstatus(conn) == CONNECTION_BAD)
                break;
        }
        if (PQstatus(conn) == CONNECTION_BAD) {
            markLost();
            // What the server said (e.g. "terminating connection due to administrator command") and
            // what libpq saw, under the one Indonesian line.
            QString detail = errorField(kept.get(), PG_DIAG_MESSAGE_PRIMARY);
            const QString libpq = libpqMessage(conn);
            if (detail.isEmpty())
                detail = libpq;
            else if (!libpq.contains(detail))
                detail += QLatin1Char('\n') + libpq;
            const QString serverDetail = errorField(kept.get(), PG_DIAG_MESSAGE_DETAIL);
            if (!serverDetail.isEmpty())
                detail += QLatin1Char('\n') + serverDetail;
            throw DbError(kConnectionLost, kLostText, detail, {}, purpose);
        }
        return kept;
    }

    ResultPtr run(const QString &sql, const QVariantList &params, const QString &purpose) {
        if (running)
            throw DbError(
                QStringLiteral("55006"),
                QStringLiteral("Database masih mengerjakan perintah sebelumnya, tunggu sampai selesai."), {},
                {}, purpose);
        ensureConnected(purpose);

        QVector<QByteArray> texts(params.size());
        QVector<const char *> values(params.size());
        for (int i = 0; i < params.size(); ++i) {
            const QVariant &v = params[i];
            if (v.isNull() || !v.isValid()) {
                values[i] = nullptr;
            } else {
                texts[i] = paramText(v);
                values[i] = texts[i].constData();
            }
        }
        const QByteArray query = sql.toUtf8();
        running = true;
        struct Reset {
            bool &flag;
            ~Reset() { flag = false; }
        } reset{running};

        auto send = [&] {
            return PQsendQueryParams(conn, query.constData(), params.size(), nullptr, values.constData(),
                                     nullptr, nullptr, 0) != 0;
        };
        bool sent = send();
        // A socket the server had already closed refuses the statement outright, so it reached no server:
        // outside a transaction it goes once more over a new connection.
        if (!sent && PQstatus(conn) == CONNECTION_BAD && depth == 0) {
            reconnect(purpose);
            sent = send();
        }
        if (!sent) {
            if (PQstatus(conn) == CONNECTION_BAD) {
                markLost();
                throw DbError(kConnectionLost, kLostText, libpqMessage(conn), {}, purpose);
            }
            throw DbError(QStringLiteral("08000"),
                          QStringLiteral("Perintah tidak bisa dikirim ke database, silahkan coba lagi."),
                          libpqMessage(conn), {}, purpose);
        }
        ResultPtr result = awaitResult(purpose);
        const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
            return result;
        QString state = errorField(result.get(), PG_DIAG_SQLSTATE);
        QString message = errorField(result.get(), PG_DIAG_MESSAGE_PRIMARY);
        if (message.isEmpty())
            message = libpqMessage(conn);
        if (state.isEmpty())
            state = QStringLiteral("XX000");
        if (const auto words = ruleCaptions.message(result.get(), state))
            throw DbError(state, *words, {}, {}, purpose);
        throw DbError(state, message, errorField(result.get(), PG_DIAG_MESSAGE_DETAIL),
                      errorField(result.get(), PG_DIAG_MESSAGE_HINT), purpose)
            .setColumn(errorField(result.get(), PG_DIAG_COLUMN_NAME));
    }
};

Connection::Connection()
    : d(std::make_unique<Private>()) {}

Connection::~Connection() {
    d->finish();
}

QString Connection::buildConninfo(const QString &user, const QString &password, const QString &database) {
    const QString db = database.trimmed();
    QString conninfo;
    QSet<QString> present;
    const bool uri =
        db.startsWith(QLatin1String("postgresql://")) || db.startsWith(QLatin1String("postgres://"));
    if (uri || db.contains(QLatin1Char('='))) {
        conninfo = uri ? uriAsKeywords(db) : db;
        present = conninfoKeywords(db);
    } else if (!db.isEmpty()) {
        conninfo = (serviceExists(db) ? QStringLiteral("service=") : QStringLiteral("dbname=")) +
                   quoteConninfoValue(db);
    }
    auto add = [&](const QString &key, const QString &value) {
        if (value.isEmpty() || present.contains(key))
            return;
        if (!conninfo.isEmpty())
            conninfo += QLatin1Char(' ');
        conninfo += key + QLatin1Char('=') + quoteConninfoValue(value);
    };
    add(QStringLiteral("user"), user);
    add(QStringLiteral("password"), password);
    return conninfo;
}

QString Connection::reportConninfo(const QString &reportServers) const {
    if (reportServers.trimmed().isEmpty() || !d->conn)
        return {};
    char *error = nullptr;
    QMap<QString, QString> report =
        conninfoValues(PQconninfoParse(reportServers.trimmed().toUtf8().constData(), &error));
    if (error) {
        const QString message = QString::fromUtf8(error);
        PQfreemem(error);
        throw DbError(QStringLiteral("08001"), QStringLiteral("Alamat server laporan tidak bisa dibaca !"),
                      message.trimmed(), {}, QStringLiteral("report server"));
    }
    QMap<QString, QString> options = conninfoValues(PQconninfo(d->conn));
    // The central server's hosts as this session reached them, when it named none (socket, service).
    QStringList centralHosts = options.value(QStringLiteral("host")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QString centralPorts = options.value(QStringLiteral("port"));
    if (centralHosts.isEmpty()) {
        centralHosts = {QString::fromUtf8(PQhost(d->conn))};
        centralPorts = QString::fromUtf8(PQport(d->conn));
    }
    const QStringList reportHosts =
        report.value(QStringLiteral("host")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList hosts = reportHosts;
    QStringList ports = portsPerHost(report.value(QStringLiteral("port"), centralPorts), reportHosts.size());
    const QStringList centralPortList = portsPerHost(centralPorts, centralHosts.size());
    for (qsizetype i = 0; i < centralHosts.size(); ++i) {
        hosts << centralHosts.at(i);
        ports << centralPortList.at(i);
    }
    for (const char *key : {"host", "hostaddr", "port", "target_session_attrs", "service"})
        options.remove(QString::fromLatin1(key));
    report.remove(QStringLiteral("host"));
    report.remove(QStringLiteral("hostaddr"));
    report.remove(QStringLiteral("port"));
    for (auto it = report.cbegin(); it != report.cend(); ++it)
        options.insert(it.key(), it.value());
    options.insert(QStringLiteral("host"), hosts.join(QLatin1Char(',')));
    options.insert(QStringLiteral("port"), ports.join(QLatin1Char(',')));
    // A standby first, the central server when no standby answers.
    if (!options.contains(QStringLiteral("target_session_attrs")))
        options.insert(QStringLiteral("target_session_attrs"), QStringLiteral("prefer-standby"));
    // A report server that does not answer costs seconds, not the system's two minutes.
    if (!options.contains(QStringLiteral("connect_timeout")))
        options.insert(QStringLiteral("connect_timeout"), QStringLiteral("5"));
    QStringList parts;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        parts << it.key() + QLatin1Char('=') + quoteConninfoValue(it.value());
    return parts.join(QLatin1Char(' '));
}

bool Connection::isStandby() {
    return scalar(QStringLiteral("select pg_is_in_recovery()"), {}, QStringLiteral("report server")).toBool();
}

void Connection::open(const QString &conninfo) {
    close();
    PGconn *conn = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = libpqMessage(conn);
        PQfinish(conn);
        // libpq reports no SQLSTATE for a refused login; a failed password is told apart by its message.
        // Its own (English) words are the detail.
        if (message.contains(QLatin1String("password authentication failed")))
            throw DbError(QStringLiteral("28P01"), QStringLiteral("Nama user atau password salah !"), message, {},
                          QStringLiteral("login"));
        throw DbError(QStringLiteral("08001"), QStringLiteral("Tidak bisa terhubung ke database !"), message, {},
                      QStringLiteral("login"));
    }
    d->conn = conn;
    d->conninfo = conninfo;
    d->depth = 0;
    d->lostLevels = 0;
    d->setUpSession();
}

void Connection::close() {
    d->finish();
    d->depth = 0;
    d->lostLevels = 0;
    d->userName.clear();
    d->databaseName.clear();
}

bool Connection::isOpen() const {
    return d->conn != nullptr;
}

QString Connection::userName() const {
    return d->userName;
}

QString Connection::databaseName() const {
    return d->databaseName;
}

QueryResult Connection::exec(const QString &sql, const QVariantList &params, const QString &purpose) {
    ResultPtr r = d->run(sql, params, purpose.isEmpty() ? sql : purpose);
    QueryResult result;
    PGresult *res = r.get();
    const QByteArray affected(PQcmdTuples(res));
    result.affectedRows = affected.isEmpty() ? 0 : affected.toLongLong();
    const int columnCount = PQnfields(res);
    const int rowCount = PQntuples(res);
    result.columns.resize(columnCount);
    for (int c = 0; c < columnCount; ++c) {
        ResultColumn &column = result.columns[c];
        column.name = fromUtf8(PQfname(res, c));
        column.typeOid = PQftype(res, c);
        column.typeModifier = PQfmod(res, c);
        column.tableOid = PQftable(res, c);
        column.tableColumn = PQftablecol(res, c);
    }
    result.rows.resize(rowCount);
    for (int row = 0; row < rowCount; ++row) {
        QVector<QVariant> &values = result.rows[row];
        values.resize(columnCount);
        for (int c = 0; c < columnCount; ++c) {
            const QMetaType::Type type = result.columns[c].variantType();
            if (PQgetisnull(res, row, c))
                values[c] = QVariant(QMetaType(type));
            else
                values[c] = convertValue(PQgetvalue(res, row, c), result.columns[c].typeOid);
        }
    }
    return result;
}

QueryResult Connection::execNamed(const QString &sql, const QVariantMap &params, const QString &purpose) {
    QStringList names;
    const QString positional = SqlText::toPositional(sql, &names);
    QHash<QString, QVariant> byName;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        QString key = it.key().toLower();
        if (key.startsWith(QLatin1Char(':')))
            key.remove(0, 1);
        byName.insert(key, it.value());
    }
    QVariantList values;
    for (const QString &name : names) {
        const auto it = byName.constFind(name);
        if (it == byName.cend())
            throw DatasetError("no value for the parameter :" + name.toStdString() +
                               " of: " + sql.toStdString());
        values << it.value();
    }
    return exec(positional, values, purpose.isEmpty() ? sql : purpose);
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params, const QString &purpose) {
    const QueryResult r = exec(sql, params, purpose);
    if (r.rows.isEmpty() || r.columns.isEmpty())
        return {};
    return r.rows[0][0];
}

QueryResult Connection::call(const QString &routine, const QVariantList &args) {
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    if (!name.match(routine).hasMatch())
        throw DatasetError("not a routine name: " + routine.toStdString());
    QStringList placeholders;
    for (int i = 1; i <= args.size(); ++i)
        placeholders << QLatin1Char('$') + QString::number(i);
    return exec(QStringLiteral("CALL %1(%2)").arg(routine, placeholders.join(QStringLiteral(", "))), args,
                routine);
}

qlonglong Connection::nextValue(const QString &sequence) {
    // The name goes as a parameter and is resolved by the server like an unquoted name in SQL.
    return scalar(QStringLiteral("select nextval($1::regclass)"), {sequence},
                  QStringLiteral("nextval ") + sequence)
        .toLongLong();
}

void Connection::begin() {
    if (d->depth == 0)
        exec(QStringLiteral("begin"));
    else
        exec(QStringLiteral("savepoint level_%1").arg(d->depth));
    ++d->depth;
}

void Connection::commit() {
    if (d->depth == 0) {
        if (d->lostLevels > 0) {
            --d->lostLevels;
            throw DbError(kConnectionLost,
                          QStringLiteral("Koneksi ke database terputus; perubahan belum tersimpan."), {}, {},
                          QStringLiteral("commit"));
        }
        throw DatasetError("commit without a transaction");
    }
    if (d->depth == 1) {
        // After a failed commit the server has ended the transaction either way.
        --d->depth;
        exec(QStringLiteral("commit"));
    } else {
        exec(QStringLiteral("release savepoint level_%1").arg(d->depth - 1));
        --d->depth;
    }
}

void Connection::rollback() {
    if (d->depth == 0) {
        if (d->lostLevels > 0) {
            --d->lostLevels;
            return;
        }
        throw DatasetError("rollback without a transaction");
    }
    if (d->depth == 1) {
        --d->depth;
        exec(QStringLiteral("rollback"));
    } else {
        exec(QStringLiteral("rollback to savepoint level_%1").arg(d->depth - 1));
        exec(QStringLiteral("release savepoint level_%1").arg(d->depth - 1));
        --d->depth;
    }
}

int Connection::transactionDepth() const {
    return d->depth;
}

void Connection::cancel() {
    std::lock_guard lock(d->cancelMutex);
    if (!d->cancelHandle)
        return;
    char buffer[256];
    PQcancel(d->cancelHandle, buffer, sizeof buffer);
}

void Connection::setBusyHandler(std::function<void()> handler) {
    d->busyHandler = std::move(handler);
}

Transaction::Transaction(Connection &connection)
    : mConnection(connection) {
    mConnection.begin();
}

Transaction::~Transaction() {
    if (mDone)
        return;
    try {
        mConnection.rollback();
    } catch (...) {
        // A rollback that fails has nothing left to undo: the server ends a broken transaction itself.
    }
}

void Transaction::commit() {
    mDone = true;
    mConnection.commit();
}

namespace SqlText {

QString replaceNames(const QString &sql,
                     const std::function<std::optional<QString>(const QString &)> &replace) {
    QString out;
    out.reserve(sql.size() + 16);
    const int n = sql.size();
    int i = 0;
    auto copyUntil = [&](int end) {
        out += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            // A string literal; '' is an escaped quote, and E'...' also escapes with a backslash.
            const bool backslashes = i > 0 &&
                                     (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e')) &&
                                     (i < 2 || !isIdentifierChar(sql[i - 2]));
            int j = i + 1;
            while (j < n) {
                if (backslashes && sql[j] == QLatin1Char('\\')) {
                    j += 2;
                    continue;
                }
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            copyUntil(qMin(j + 1, n));
        } else if (c == QLatin1Char('"')) {
            int j = sql.indexOf(QLatin1Char('"'), i + 1);
            copyUntil(j < 0 ? n : j + 1);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int j = sql.indexOf(QLatin1Char('\n'), i);
            copyUntil(j < 0 ? n : j + 1);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            // Block comments nest.
            int depth = 0;
            int j = i;
            while (j < n) {
                if (sql[j] == QLatin1Char('/') && j + 1 < n && sql[j + 1] == QLatin1Char('*')) {
                    ++depth;
                    j += 2;
                } else if (sql[j] == QLatin1Char('*') && j + 1 < n && sql[j + 1] == QLatin1Char('/')) {
                    j += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++j;
                }
            }
            copyUntil(qMin(j, n));
        } else if (c == QLatin1Char('$') && (i == 0 || !isIdentifierChar(sql[i - 1]))) {
            // A dollar-quoted string ($$...$$ or $tag$...$tag$); "$1" is left alone.
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const bool tagged = j < n && sql[j] == QLatin1Char('$') && (j == i + 1 || !sql[i + 1].isDigit());
            if (tagged) {
                const QString tag = sql.mid(i, j - i + 1);
                const int close = sql.indexOf(tag, j + 1);
                copyUntil(close < 0 ? n : close + tag.size());
            } else {
                copyUntil(i + 1);
            }
        } else if (c == QLatin1Char(':')) {
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
                copyUntil(i + 2); // a cast
                continue;
            }
            if (i + 1 < n && sql[i + 1] == QLatin1Char('=')) {
                copyUntil(i + 2); // an assignment
                continue;
            }
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            if (j == i + 1) {
                copyUntil(i + 1);
                continue;
            }
            const std::optional<QString> replacement = replace(sql.mid(i + 1, j - i - 1).toLower());
            if (replacement) {
                out += *replacement;
                i = j;
            } else {
                copyUntil(j);
            }
        } else if (isIdentifierStart(c) || c.isDigit()) {
            // Whole words at once, so an identifier's inner "$" is not taken for a dollar quote.
            int j = i + 1;
            while (j < n && isIdentifierChar(sql[j]))
                ++j;
            copyUntil(j);
        } else {
            copyUntil(i + 1);
        }
    }
    return out;
}

QString toPositional(const QString &sql, QStringList *names) {
    QStringList found;
    const QString out = replaceNames(sql, [&](const QString &name) -> std::optional<QString> {
        int number = found.indexOf(name);
        if (number < 0) {
            found << name;
            number = found.size() - 1;
        }
        return QLatin1Char('$') + QString::number(number + 1);
    });
    if (names)
        *names = found;
    return out;
}

QString quoteIdentifier(const QString &identifier) {
    QString out = identifier;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace SqlText
