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

namespace {

// The Indonesian sentence for an error the server words in English; "" for every other error.
QString sentenceFor(const QString &state, const QString &message) {
    // The server's own refusal of a privilege names a table in English.
    if (state == QLatin1String("42501") && message.startsWith(QLatin1String("permission denied")))
        return QStringLiteral("Maaf, anda tidak berhak melakukan ini !");
    // A number the column cannot hold (too large, an infinity): the server's words name no field.
    if (state == QLatin1String("22003"))
        return QStringLiteral("Maaf, angka terlalu besar atau bukan angka yang sah !");
    // A statement that waited too long for a row or a table another session holds (lock_timeout).
    if (state == QLatin1String("55P03") && message.startsWith(QLatin1String("canceling statement")))
        return QStringLiteral("Maaf, data sedang dipakai user lain, silahkan coba lagi !");
    return {};
}

// Connection and login failures: the connection writes their message in Indonesian and keeps the server's
// (or libpq's) words as their detail.
bool isConnectionState(const QString &state) {
    return state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("28"));
}

} // namespace

QString DbError::userText() const {
    const QString sentence = sentenceFor(mSqlState, mMessage);
    if (!sentence.isEmpty())
        return sentence;
    if (isConnectionState(mSqlState) || mDetail.isEmpty())
        return mMessage;
    return mMessage + QLatin1Char('\n') + mDetail;
}

QString DbError::technicalText() const {
    if (!sentenceFor(mSqlState, mMessage).isEmpty())
        return mDetail.isEmpty() ? mMessage : mMessage + QLatin1Char('\n') + mDetail;
    if (isConnectionState(mSqlState))
        return mDetail;
    return {};
}

Abort::Abort(QString message)
    : mMessage(std::move(message))
    , mWhat(mMessage.isEmpty() ? std::string("Abort") : mMessage.toStdString()) {}
