#pragma once

#include "dberror.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

// The column of a query result as the server describes it.
struct ResultColumn {
    QString name;        // lower case, as PostgreSQL returns unquoted identifiers
    unsigned typeOid = 0;
    int typeModifier = -1;
    unsigned tableOid = 0;   // the table the column comes from; 0 for computed columns
    int tableColumn = 0;     // its column number in that table; 0 for computed columns
    // Declared length of a character column (varchar(n), bpchar(n)); 0 when unlimited or not text.
    int size() const;
    // Declared scale of a numeric column (numeric(p,s)); -1 when unconstrained or not numeric.
    int scale() const;
    QMetaType::Type variantType() const;
};

// A fully read query result. Values are converted to QVariant by column type:
// integers -> qlonglong, numeric/float -> double, date -> QDate, timestamp -> QDateTime, time -> QTime,
// boolean -> bool, everything else -> QString. SQL NULL is a null QVariant of the column's type.
class QueryResult
{
public:
    QVector<ResultColumn> columns;
    QVector<QVector<QVariant>> rows;
    long long affectedRows = 0;

    int columnIndex(const QString &name) const; // case-insensitive; -1 when missing
    int rowCount() const { return rows.size(); }
    // Value of the first row's column `name`; a null QVariant when there is no row.
    QVariant value(const QString &name, int row = 0) const;
};

// The application's one database session over libpq. Values reach SQL only as bound parameters ($1, $2 ...
// in `exec`, or :name through `execNamed` and the datasets). Every failure throws DbError.
//
// A connection the server closed while the session was idle (a server restart overnight) is found before the
// next statement is sent: it is opened again with the same parameters and the statement runs as if nothing
// happened, except inside a transaction, whose earlier work went with the old connection.
// A connection lost while a statement ran (or inside a transaction) makes the failing call throw DbError
// with SQLSTATE class 08, the message "Koneksi ke database terputus ..." and the server's (or libpq's) words
// as its detail; that statement is never sent again, and the next call tries to reconnect once with the
// same parameters before it runs (a failed reconnect says the same, with libpq's reason as the detail).
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Builds a libpq connection string from the login dialog's fields. `database` may be a database name,
    // a pg_service.conf service name (tried when a service of that name exists), or a full connection string
    // (anything containing "=", or a "postgresql://" URI), in which case user and password are added only when
    // not already in it. Values are quoted for libpq.
    static QString buildConninfo(const QString &user, const QString &password, const QString &database);

    // The connection string of the report server for this open session: the hosts of `reportServers` (a
    // connection string naming the standby servers, e.g. "host=standby1 port=5432") tried first, then the
    // central server's hosts as this session has them, with target_session_attrs=prefer-standby (libpq picks
    // the first standby that answers, else the central server) and a connect timeout of 5 s unless given;
    // database, user, password and the rest as this session's. "" when `reportServers` is empty. Throws
    // DbError when it cannot be parsed.
    QString reportConninfo(const QString &reportServers) const;
    // Whether the server of this connection is a standby (read-only, in recovery).
    bool isStandby();

    // Connects; throws DbError with the server's message (e.g. a wrong password) and stays closed.
    void open(const QString &conninfo);
    void close();
    bool isOpen() const;

    // The logged-in database user (current_user) and the database name, as the server reports them.
    QString userName() const;
    QString databaseName() const;

    // Runs one statement with positional parameters ($1 ...). A null QVariant binds NULL; QDate binds
    // "yyyy-MM-dd", QDateTime "yyyy-MM-dd HH:mm:ss", double with full precision, bool "t"/"f".
    // `purpose` names the action for the error message (defaults to the SQL text).
    QueryResult exec(const QString &sql, const QVariantList &params = {}, const QString &purpose = {});
    // Runs one statement with named parameters (:name, see SqlText); names are case-insensitive.
    QueryResult execNamed(const QString &sql, const QVariantMap &params, const QString &purpose = {});
    // First value of the first row, or a null QVariant.
    QVariant scalar(const QString &sql, const QVariantList &params = {}, const QString &purpose = {});
    // `CALL routine($1, ...)`: `routine` is a constant of the program (schema-qualified procedure name);
    // anything but a plain or schema-qualified name throws DatasetError. Returns the row of INOUT/OUT
    // arguments (no rows for a procedure without them).
    QueryResult call(const QString &routine, const QVariantList &args = {});
    // nextval of a sequence given by the program (e.g. "orvena_db3.no_register").
    qlonglong nextValue(const QString &sequence);

    // Transactions. Nesting is allowed: an inner begin opens a savepoint, so an inner failure rolls back only
    // its own work. Prefer the RAII Transaction class below.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const;

    // Asks the server to cancel the statement in progress; safe to call from the busy handler or another
    // thread. The cancelled call throws DbError with SQLSTATE 57014.
    void cancel();
    // Called repeatedly (about every 50 ms) while a statement runs, so the user interface can keep painting
    // and offer Cancel. Empty by default.
    void setBusyHandler(std::function<void()> handler);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// One unit of work: begins on construction, commits with commit(), rolls back in the destructor otherwise.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Connection &mConnection;
    bool mDone = false;
};

// SQL text helpers shared by the connection and the datasets.
namespace SqlText {
// Replaces each :name outside string literals, quoted identifiers, comments and "::" casts with $n, and
// returns the names in order of their number ($1 = names[0]); a name used twice gets one number.
// Names are returned in lower case.
QString toPositional(const QString &sql, QStringList *names);
// Calls `replace` with each :name (lower case, without the colon) found where toPositional finds them and puts
// its result in place of ":name"; a name for which it returns nothing stays as written.
QString replaceNames(const QString &sql, const std::function<std::optional<QString>(const QString &)> &replace);
// Quotes an identifier for SQL ("a""b"); the one place identifiers are quoted.
QString quoteIdentifier(const QString &identifier);
} // namespace SqlText
