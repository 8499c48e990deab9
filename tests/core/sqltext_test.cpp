// Named parameters to positional ones, identifier quoting and the login's connection strings: pure text, no
// server needed.
#include "core/connection.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The input SQL, its expected rewrite, and the parameter names in the order their numbers were
// handed out.
struct PositionalCase {
    const char *sql;
    const char *expected;
    QStringList names;
};

TEST(SqlTextTest, ToPositionalSkipsLiteralsCommentsAndCasts) {
    // Names ignore case and a repeated name reuses its number, so :x and :X both become $1.
    // Nothing inside string literals, quoted identifiers, comments (block comments nest), dollar
    // quotes or after a :: cast is taken, and a lone colon or an unterminated literal is left
    // unchanged.
    const PositionalCase cases[] = {
        {"select * from t where a = :a and b = :B", "select * from t where a = $1 and b = $2", {"a", "b"}},
        {"where a = :x or b = :X or c = :y", "where a = $1 or b = $1 or c = $2", {"x", "y"}},
        {"select ':a' || :b", "select ':a' || $1", {"b"}},
        {"select 'it''s :a' , :b", "select 'it''s :a' , $1", {"b"}},
        {"select E'\\' :a' , :b", "select E'\\' :a' , $1", {"b"}},
        {"select \":a\" from t where x=:x", "select \":a\" from t where x=$1", {"x"}},
        {"select 1 -- :a\n, :b", "select 1 -- :a\n, $1", {"b"}},
        {"select /* :a /* :b */ :c */ :d", "select /* :a /* :b */ :c */ $1", {"d"}},
        {"select :a::date, x::text", "select $1::date, x::text", {"a"}},
        {"select $$ :a $$, $q$ :b $q$, :c", "select $$ :a $$, $q$ :b $q$, $1", {"c"}},
        {"select orvena_db3.Fno_urut(:0,:1,:2) as fno_urut",
         "select orvena_db3.Fno_urut($1,$2,$3) as fno_urut",
         {"0", "1", "2"}},
        {"select a.*, a.rowid from :myparam where a.isfixed = '1'",
         "select a.*, a.rowid from $1 where a.isfixed = '1'",
         {"myparam"}},
        {"select ':' || x, y : z", "select ':' || x, y : z", {}},
        {"select 'unterminated :a", "select 'unterminated :a", {}},
    };
    for (const auto &c : cases) {
        // A fresh list for each case, since toPositional fills it with the lowercased names, first
        // seen first.
        QStringList names;
        EXPECT_EQ(SqlText::toPositional(QString::fromUtf8(c.sql), &names), QString::fromUtf8(c.expected))
            << c.sql;
        EXPECT_EQ(names, c.names) << c.sql;
    }
}

// The text is wrapped in double quotes and every inner quote is doubled, so separators and spaces
// stay inside one identifier.
TEST(SqlTextTest, QuoteIdentifierDoublesQuotes) {
    EXPECT_EQ(SqlText::quoteIdentifier("qty1"), "\"qty1\"");
    EXPECT_EQ(SqlText::quoteIdentifier("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(SqlText::quoteIdentifier("x; drop table t"), "\"x; drop table t\"");
}

// libpq is pointed at a service file of the test's own. PGSERVICEFILE names it, and PGSYSCONFDIR
// names a folder that is never created, so no system service file is found; both variables are
// restored afterwards.
class ConninfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mDir.isValid());
        QFile file(mDir.filePath("pg_service.conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file has two sections, TVPROD and test. The second header has spaces around it, and
        // the first line is a comment.
        file.write(
            "# the department's server\n[TVPROD]\nhost=dbserver\ndbname=produksi\n\n  [test]  \ndbname=x\n");
        file.close();
        // qgetenv gives a null array for an unset variable, and restore uses that to unset it
        // again rather than set it to an empty value.
        mOldServiceFile = qgetenv("PGSERVICEFILE");
        mOldSysconf = qgetenv("PGSYSCONFDIR");
        qputenv("PGSERVICEFILE", file.fileName().toLocal8Bit());
        qputenv("PGSYSCONFDIR", mDir.filePath("none").toLocal8Bit());
    }
    void TearDown() override {
        restore("PGSERVICEFILE", mOldServiceFile);
        restore("PGSYSCONFDIR", mOldSysconf);
    }
    static void restore(const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QTemporaryDir mDir;
    QByteArray mOldServiceFile;
    QByteArray mOldSysconf;
};

// A name that matches a service section becomes service=, and any other plain name becomes
// dbname=. Values are single-quoted, with a quote or backslash escaped by a backslash, and an
// empty password is left out. A connection string or URI given as the database keeps its own user
// or password and is given only what it lacks, and all-empty input gives an empty string.
TEST_F(ConninfoTest, BuildsFromServiceDatabaseOrConnectionString) {
    struct Case {
        const char *user, *password, *database, *expected;
    } cases[] = {
        {"budi", "rahasia", "TVPROD", "service='TVPROD' user='budi' password='rahasia'"},
        {"budi", "rahasia", "test", "service='test' user='budi' password='rahasia'"},
        {"budi", "rahasia", "produksi", "dbname='produksi' user='budi' password='rahasia'"},
        {"budi", "it's\\x", "produksi", "dbname='produksi' user='budi' password='it\\'s\\\\x'"},
        {"budi", "", "produksi", "dbname='produksi' user='budi'"},
        {"budi", "pw", "host=h dbname=d", "host=h dbname=d user='budi' password='pw'"},
        {"budi", "pw", "host=h dbname=d user=ani", "host=h dbname=d user=ani password='pw'"},
        {"budi", "pw", "host=h password=x dbname=d", "host=h password=x dbname=d user='budi'"},
        {"budi", "pw", "postgresql://ani@dbserver:5433/produksi",
         "user='ani' dbname='produksi' host='dbserver' port='5433' password='pw'"},
        {"", "", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Connection::buildConninfo(c.user, c.password, c.database), QString::fromUtf8(c.expected))
            << c.database;
}

// With PGSYSCONFDIR moved to etc, its pg_service.conf becomes the system file. GUDANG is found
// there, while the lowercase name matches no section and falls back to dbname.
TEST_F(ConninfoTest, SystemServiceFileIsFoundThroughSysconfdir) {
    QDir(mDir.path()).mkdir("etc");
    QFile file(mDir.filePath("etc/pg_service.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[GUDANG]\ndbname=gudang\n");
    file.close();
    qputenv("PGSYSCONFDIR", mDir.filePath("etc").toLocal8Bit());
    EXPECT_EQ(Connection::buildConninfo("u", "", "GUDANG"), "service='GUDANG' user='u'");
    EXPECT_EQ(Connection::buildConninfo("u", "", "gudang"), "dbname='gudang' user='u'");
}

} // namespace
