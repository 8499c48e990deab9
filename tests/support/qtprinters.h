#pragma once

// Lets GoogleTest print Qt values in failure messages as text instead of byte dumps. Include it in a test
// file before the assertions that compare QString, QStringList or QVariant.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString &value, std::ostream *out) {
    *out << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QStringList &value, std::ostream *out) {
    *out << '{';
    for (qsizetype i = 0; i < value.size(); ++i)
        *out << (i ? ", " : "") << '"' << value[i].toStdString() << '"';
    *out << '}';
}

inline void PrintTo(const QVariant &value, std::ostream *out) {
    if (value.isNull())
        *out << "NULL(" << (value.metaType().name() ? value.metaType().name() : "invalid") << ')';
    else
        *out << value.metaType().name() << '(' << value.toString().toStdString() << ')';
}
