/*
 * Runs `scripts/db-install --demo` three times against a fresh database named after the process
 * id. The first run must apply the migrations, including the demo documents. The second run must
 * print nothing. The third run follows a corrupted checksum of the repeatable migration: it must
 * reapply routines and views, leave the stock ledger totals unchanged, and restore grants that the
 * operator login can use.
 */
#include "pgsession.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Without the environment variable, three path components are stripped from `__FILE__`, so
// `/src/tests/db/install_test.cpp` becomes `/src`.
std::string sourceDir() {
    if (const char *dir = std::getenv("ZOROVERE_SOURCE_DIR"); dir && *dir)
        return dir;
    std::string file = __FILE__; // <source>/tests/db/install_test.cpp
    for (int i = 0; i < 3; ++i)
        file = file.substr(0, file.find_last_of('/'));
    return file;
}

struct Installation {
    int status;
    std::string output;
};

Installation install(const std::string &database) {
    // The script path is quoted so a source directory with spaces still runs. Stderr is merged so
    // failures show up in the assertion messages.
    const std::string command = "'" + sourceDir() + "/scripts/db-install' " + database + " --demo 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, "cannot run " + command};
    std::string output;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), int(buffer.size()), pipe))
        output += buffer.data();
    const int status = pclose(pipe);
    // The status is -1 when the script did not exit normally.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

} // namespace

// db/ applies to an empty database, applies nothing the second time, and its routines and views apply
// again over a database that holds data.
TEST(Install, AppliesOnEmptyAndExistingDatabases) {
    // The pid suffix keeps concurrent runs apart. Dropping first clears a database left behind by
    // an interrupted run.
    const std::string name = "test_db_install_" + std::to_string(getpid());
    PgSession admin("dbname=postgres");
    admin.exec("drop database if exists " + name);

    const Installation first = install(name);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("demo/0002_documents.sql"), std::string::npos) << first.output;

    const Installation second = install(name);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output, "") << "nothing is applied twice";

    {
        PgSession s("dbname=" + name);
        // Row count and net quantity are packed into one string so a single comparison covers
        // both.
        const std::string before =
            s.scalar("select count(*) || '/' || sum(qty_in - qty_out) from orvena_db3.kartu_stok");
        // A checksum that no longer matches makes the installer treat the repeatable migration as
        // changed.
        s.exec("update public.zorovere_migrations set checksum = 'changed' where name = 'repeatable'");
        const Installation again = install(name);
        ASSERT_EQ(again.status, 0) << again.output;
        EXPECT_NE(again.output.find("routines and views"), std::string::npos) << again.output;
        EXPECT_EQ(s.scalar("select count(*) || '/' || sum(qty_in - qty_out) from orvena_db3.kartu_stok"),
                  before);
        PgSession op("dbname=" + name + " user=operator password=operator");
        EXPECT_NE(op.scalar("select count(*) from orvena_db3.gd_stok"), "0") << "grants are applied again";
    }
    // `with (force)` ends any connections still open to the database before it is dropped.
    admin.exec("drop database if exists " + name + " with (force)");
}
