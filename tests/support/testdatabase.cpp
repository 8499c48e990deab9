/*
 * Creates and drops a PostgreSQL database for each test suite through libpq, copying it from a
 * template whose name comes from ZOROVERE_TEST_TEMPLATE or falls back to a fixed name. Each public
 * call opens its own short-lived connection. The connection and result handles sit in unique_ptrs
 * with deleters, so PQfinish and PQclear run even when run or connect throws. Creating and
 * dropping go through the "postgres" database, because PostgreSQL cannot drop or create a database
 * from a session connected to it.
 */
#include "testdatabase.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

std::string templateName()
{
    const char *t = std::getenv("ZOROVERE_TEST_TEMPLATE");
    // An unset variable and an empty one both fall back to the default template.
    return t && *t ? t : "zorovere_template";
}

// Doubles each embedded double quote inside the surrounding quotes, so that a"b becomes "a""b" and
// the name cannot end the identifier early.
std::string quoteIdent(const std::string &name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

struct ConnCloser {
    void operator()(PGconn *c) const { PQfinish(c); }
};
struct ResultClearer {
    void operator()(PGresult *r) const { PQclear(r); }
};
using Conn = std::unique_ptr<PGconn, ConnCloser>;
using Result = std::unique_ptr<PGresult, ResultClearer>;

Conn connect(const std::string &conninfo)
{
    Conn c(PQconnectdb(conninfo.c_str()));
    // PQconnectdb returns an object even when it fails, so the status is checked; the unique_ptr
    // still finishes that object when the throw leaves.
    if (PQstatus(c.get()) != CONNECTION_OK)
        throw std::runtime_error("cannot connect (" + conninfo + "): " + PQerrorMessage(c.get()));
    return c;
}

Result run(PGconn *c, const std::string &sql)
{
    Result r(PQexec(c, sql.c_str()));
    auto status = PQresultStatus(r.get());
    // COMMAND_OK covers statements that return no rows and TUPLES_OK covers queries; any other
    // status throws, with the SQL in the message.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(sql + ": " + PQerrorMessage(c));
    return r;
}

} // namespace

TestDatabase::TestDatabase(std::string name)
    : mName(std::move(name))
{
    auto admin = connect("dbname=postgres");
    // "with (force)" ends other sessions on a leftover database of the same name, which would
    // otherwise block the drop.
    run(admin.get(), "drop database if exists " + quoteIdent(mName) + " with (force)");
    run(admin.get(), "create database " + quoteIdent(mName) + " template " + quoteIdent(templateName()));
}

TestDatabase::~TestDatabase()
{
    // Every failure is swallowed here, because an exception leaving a destructor would terminate
    // the test run.
    try {
        auto admin = connect("dbname=postgres");
        run(admin.get(), "drop database if exists " + quoteIdent(mName) + " with (force)");
    } catch (...) {
        // A database left behind goes with the throwaway cluster.
    }
}

// Escapes single quotes and backslashes with a backslash inside single quotes, so a user or
// password with spaces stays one conninfo value: O'H becomes 'O\'H'.
static std::string conninfoValue(const std::string &v)
{
    std::string out = "'";
    for (char c : v) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

std::string TestDatabase::conninfo() const { return "dbname=" + conninfoValue(mName); }

std::string TestDatabase::conninfoAs(const std::string &user, const std::string &password) const
{
    return conninfo() + " user=" + conninfoValue(user) + " password=" + conninfoValue(password);
}

void TestDatabase::exec(const std::string &sql) const
{
    auto c = connect(conninfo());
    run(c.get(), sql);
}

std::string TestDatabase::scalar(const std::string &sql) const
{
    auto c = connect(conninfo());
    auto r = run(c.get(), sql);
    // No row and a NULL both give "", so a caller cannot tell either of them apart from an empty
    // text value.
    if (PQntuples(r.get()) == 0 || PQgetisnull(r.get(), 0, 0))
        return {};
    return PQgetvalue(r.get(), 0, 0);
}
