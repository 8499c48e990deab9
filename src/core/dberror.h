#pragma once

#include <QString>

#include <exception>
#include <string>

// A failure reported by the database or the connection: the one error type of the data-access layer.
// Carries what the server said (SQLSTATE, primary message, detail, hint) and what the program was doing
// (`purpose`, usually the statement). Thrown by value; the user interface catches it by const reference
// and shows it through the prompt service.
class DbError : public std::exception
{
public:
    DbError(QString sqlState, QString message, QString detail = {}, QString hint = {}, QString purpose = {});

    const QString &sqlState() const { return mSqlState; }
    const QString &message() const { return mMessage; }
    const QString &detail() const { return mDetail; }
    const QString &hint() const { return mHint; }
    const QString &purpose() const { return mPurpose; }
    // The table column the server named as the one at fault (a quantity too large), "" when none.
    const QString &column() const { return mColumn; }
    DbError &setColumn(QString column) { mColumn = std::move(column); return *this; }

    // True for SQLSTATE class 08 (connection exception): the server went away or could not be reached.
    bool isConnectionLost() const { return mSqlState.startsWith(QLatin1String("08")); }
    // The text for the user: the message, then the detail on a new line when there is one. Where the
    // server (or libpq) speaks its own English words instead, it is one Indonesian sentence and those words
    // are left to technicalText(): a connection lost or refused (class 08) or a login refused (class 28),
    // whose messages the connection writes in Indonesian with the server's words as detail, a privilege the
    // server refuses, a number the column cannot hold, a wait for a lock that timed out.
    QString userText() const;
    // What the server or the connection said in its own words, for whoever maintains the system (a message
    // box shows it under "Detail"); "" when userText() says everything.
    QString technicalText() const;

    const char *what() const noexcept override { return mWhat.c_str(); }

private:
    QString mSqlState;
    QString mMessage;
    QString mDetail;
    QString mHint;
    QString mPurpose;
    QString mColumn;
    std::string mWhat;
};

// A refusal raised by a dataset event handler or a screen rule: the action stops, the dataset stays in the
// state it was in, and the message (empty for a silent refusal) is shown to the user by whoever started the
// action. The counterpart of the original system's "show message, then Abort".
class Abort : public std::exception
{
public:
    explicit Abort(QString message = {});
    const QString &message() const { return mMessage; }
    const char *what() const noexcept override { return mWhat.c_str(); }

private:
    QString mMessage;
    std::string mWhat;
};

// A programming fault in the use of a dataset (posting while browsing, an unknown field, a substitution
// that is not on its whitelist). Never caused by user input alone.
class DatasetError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};
