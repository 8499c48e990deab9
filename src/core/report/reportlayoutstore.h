#pragma once

#include "report.h"

#include <QDateTime>
#include <QString>

#include <optional>

class Connection;

namespace report {

// The layouts changed in the designer, kept in orvena_db3.report_layout for every user. A screen asks for
// its layout by key ("792.browse") and prints its declared original when none is stored. Every call runs
// on the given connection and throws DbError when the database refuses it. Only a user with the design
// right of the screen (or an administrator) may store or remove a layout: the database refuses anyone else
// (SQLSTATE ZV061, refusalMessage()).
class ReportLayoutStore {
public:
    explicit ReportLayoutStore(Connection &connection);

    // Who stored a layout last, and when.
    struct Stamp {
        QString user;
        QDateTime time;
    };

    // The stored layout of `key`, or nothing when none is stored. A stored layout that cannot be read
    // (damaged, or written by a newer program) also gives nothing, with the reason in `error`.
    std::optional<Report> load(const QString &key, QString *error = nullptr) const;
    // The stored layout of `key`, or `original` when none is stored or the stored one cannot be read.
    Report layoutFor(const QString &key, const Report &original) const;
    // Stores `layout` under `key` (replacing a stored one) with the user and time of the server.
    void save(const QString &key, const Report &layout);
    // Removes the stored layout of `key`, so the screen prints its original again.
    void remove(const QString &key);
    std::optional<Stamp> stamp(const QString &key) const;

    // "Maaf, anda tidak punya hak Design di layar ini, layout laporan tidak bisa disimpan !": what a user
    // without the design right is told when storing or removing a layout.
    static QString refusalMessage();

private:
    Connection &mConnection;
};

} // namespace report
