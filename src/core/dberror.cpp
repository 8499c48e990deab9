#include "dberror.h"

#include <utility>

DbError::DbError(QString sqlState, QString message, QString detail, QString hint, QString purpose)
    : mSqlState(std::move(sqlState))
    , mMessage(std::move(message))
    , mDetail(std::move(detail))
    , mHint(std::move(hint))
    , mPurpose(std::move(purpose)) {
    QString what = mMessage;
    if (!mSqlState.isEmpty())
        what = mSqlState + QLatin1String(": ") + what;
    if (!mDetail.isEmpty())
        what += QLatin1String(" (") + mDetail + QLatin1Char(')');
    if (!mPurpose.isEmpty())
        what += QLatin1String(" [") + mPurpose + QLatin1Char(']');
    mWhat = what.toStdString();
}

QString DbError::userText() const {
    QString text = mMessage;
    // The server's own refusal of a privilege is English and names a table: say what it means first, and keep
    // its words beneath for whoever maintains the rights.
    if (mSqlState == QLatin1String("42501") && mMessage.startsWith(QLatin1String("permission denied")))
        text = QStringLiteral("Maaf, anda tidak berhak melakukan ini !") + QLatin1Char('\n') + mMessage;
    // A number the column cannot hold (too large, an infinity): the server's words name no field.
    if (mSqlState == QLatin1String("22003"))
        text = QStringLiteral("Maaf, angka terlalu besar atau bukan angka yang sah !") + QLatin1Char('\n') + mMessage;
    // The server's own words when a statement waited too long for a row or a table another session holds
    // (lock_timeout): what the user can do about it comes first.
    if (mSqlState == QLatin1String("55P03") && mMessage.startsWith(QLatin1String("canceling statement")))
        text = QStringLiteral("Maaf, data sedang dipakai user lain, silahkan coba lagi !") + QLatin1Char('\n') +
               mMessage;
    if (mDetail.isEmpty())
        return text;
    return text + QLatin1Char('\n') + mDetail;
}

Abort::Abort(QString message)
    : mMessage(std::move(message))
    , mWhat(mMessage.isEmpty() ? std::string("Abort") : mMessage.toStdString()) {}
