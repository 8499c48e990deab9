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
    if (mDetail.isEmpty())
        return mMessage;
    return mMessage + QLatin1Char('\n') + mDetail;
}

Abort::Abort(QString message)
    : mMessage(std::move(message))
    , mWhat(mMessage.isEmpty() ? std::string("Abort") : mMessage.toStdString()) {}
