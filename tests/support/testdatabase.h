#pragma once

#include <string>

// A fresh database for one test suite, copied from the template that scripts/test loads with db/ and the
// demo department (ZOROVERE_TEST_TEMPLATE). The server comes from the libpq environment (PGHOST, PGPORT,
// PGUSER). The database is dropped when the object goes.
class TestDatabase
{
public:
    // Creates database `name` (replacing a leftover of that name) from the template.
    explicit TestDatabase(std::string name);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    const std::string &name() const { return mName; }
    // Connection string of the superuser on this database.
    std::string conninfo() const;
    // Connection string of an application user with a password on this database.
    std::string conninfoAs(const std::string &user, const std::string &password) const;

    // Runs SQL as the superuser on this database; throws std::runtime_error with the server's message.
    void exec(const std::string &sql) const;
    // First column of the first row of a query as text ("" for no row or NULL).
    std::string scalar(const std::string &sql) const;

private:
    std::string mName;
};
