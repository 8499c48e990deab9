// The rules the database keeps (keys, references, checks, values that must be filled) told to the user in
// Indonesian, naming the field: every rule of the installed schema has its fields captioned, and a broken
// rule of each kind reaches the client as one Indonesian sentence instead of the server's English.
#include "core/connection.h"
#include "support/qtprinters.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

// gtest makes a new fixture object for each test, so every test gets its own Connection, while the
// static database is shared by the whole suite.
class RulesTest : public ::testing::Test {
protected:
    // One TestDatabase serves every test of the suite; it is built before the first test runs and
    // deleted after the last one.
    static void SetUpTestSuite() { sDatabase = new TestDatabase("core_rules"); }
    // The pointer is reset after delete so that a later read finds null rather than a freed
    // object.
    static void TearDownTestSuite() {
        delete sDatabase;
        sDatabase = nullptr;
    }
    // Opened from the shared database's connection string, so the statements of each test run in a
    // session of their own.
    void SetUp() override { mConnection.open(QString::fromStdString(sDatabase->conninfo())); }

    static TestDatabase *sDatabase;
    Connection mConnection;
};

// Stays null until SetUpTestSuite runs.
TestDatabase *RulesTest::sDatabase = nullptr;

} // namespace

TEST_F(RulesTest, EveryRuleOfTheInstalledSchemaNamesItsFields) {
    // The rules as the catalogues hold them, counted apart from the view the client reads.
    const QString rules = QStringLiteral(
        "with t as (select r.oid from pg_class r join pg_namespace n on n.oid = r.relnamespace "
        "           where r.relkind in ('r', 'p') and n.nspname not in ('pg_catalog', 'information_schema', "
        "             'public') and n.nspname not like 'pg\\_%') "
        "select (select count(*) from pg_constraint c join t on t.oid = c.conrelid "
        "        where c.contype in ('p', 'u', 'f', 'c', 'x')) "
        "     + (select count(*) from pg_index x join t on t.oid = x.indrelid where x.indisunique "
        "        and not exists (select 1 from pg_constraint c where c.conindid = x.indexrelid)) "
        "     + (select count(*) from pg_attribute a join t on t.oid = a.attrelid "
        "        where a.attnum > 0 and not a.attisdropped and a.attnotnull)");
    // The expected count is the sum of three parts, all taken on ordinary and partitioned tables
    // outside the system schemas and public: constraints of kind primary key, unique, foreign key,
    // check or exclusion; unique indexes that back no constraint; and NOT NULL columns that are
    // not dropped.
    const qlonglong expected = mConnection.scalar(rules).toLongLong();
    // A floor of 500 catches an empty or partly installed schema, where the equality below would
    // pass with two small counts.
    EXPECT_GT(expected, 500);
    // The view the client reads must hold exactly as many rows as the catalogues hold rules.
    EXPECT_EQ(mConnection.scalar(QStringLiteral("select count(*) from orvena_db3.vkendala")).toLongLong(), expected);
    // Only rows whose caption is null or empty come back. Each is labelled by schema, table, rule
    // name and column, so the failure message points at each one.
    const QueryResult uncaptioned = mConnection.exec(QStringLiteral(
        "select skema || '.' || tabel || ' ' || nama_kendala || kolom as rule from orvena_db3.vkendala "
        "where keterangan is null or keterangan = '' order by 1"));
    // Every uncaptioned rule is collected so that a single failure lists them all, instead of
    // stopping at the first.
    QStringList missing;
    for (int row = 0; row < uncaptioned.rowCount(); ++row)
        missing << uncaptioned.value("rule", row).toString();
    EXPECT_TRUE(missing.isEmpty()) << "without a caption in orvena_db3.keterangan_kolom: "
                                   << missing.join(", ").toStdString();
}

TEST_F(RulesTest, EachKindOfBrokenRuleIsOneIndonesianSentenceNamingTheField) {
    // A statement that must break a rule, the SQLSTATE it must raise, and the exact sentence
    // userText must give.
    struct Case {
        const char *statement;
        const char *state;
        const char *text;
    };
    // There is one case per rule kind: unique on one column and on a column pair, foreign key,
    // check, and not null on two tables. The second insert copies an existing row's user and menu
    // under a new key, so only the pair's uniqueness can fail.
    const Case cases[] = {
        {"insert into orvena_db3.menu_tipe (tipe) values ('OPERATOR')", "23505",
         "Maaf, Tipe Menu \"OPERATOR\" sudah ada !"},
        {"insert into orvena_db3.vuser_menu (ivuser_menu, vuser, imenu, hak_browse) "
         "select 987654321, vuser, imenu, '1' from orvena_db3.vuser_menu order by ivuser_menu limit 1",
         "23505", "Maaf, data dengan User, Menu yang sama sudah ada !"},
        {"insert into orvena_db3.vuser_menu (ivuser_menu, vuser, imenu) values (987654322, 'operator', -5)",
         "23503", "Maaf, Menu \"-5\" tidak terdaftar !"},
        {"insert into orvena_db3.myinfo (id) values (2)", "23514", "Maaf, isian ID tidak sah !"},
        {"insert into orvena_db3.menu_tipe (tipe, keterangan) values (null, 'tanpa nama')", "23502",
         "Tipe Menu harus diisi !"},
        {"insert into orvena_db3.keterangan_kolom (kolom) values ('kolom_baru')", "23502",
         "Keterangan harus diisi !"},
    };
    for (const Case &c : cases) {
        // Every failure in this iteration is tagged with the statement that caused it.
        SCOPED_TRACE(c.statement);
        try {
            // If exec returns normally, the rule let the row in, and that is a failure in itself;
            // the checks live in the catch.
            mConnection.exec(QString::fromUtf8(c.statement));
            ADD_FAILURE() << "the rule let the statement through";
        } catch (const DbError &error) {
            // The PostgreSQL codes: 23505 is unique, 23503 foreign key, 23514 check, 23502 not
            // null.
            EXPECT_EQ(error.sqlState(), QLatin1String(c.state));
            EXPECT_EQ(error.userText(), QString::fromUtf8(c.text));
        }
    }
    // A table of this session's own, outside the department's schemas, keeps the server's words.
    mConnection.exec(QStringLiteral("create temporary table coba (id integer primary key)"));
    // The first row succeeds; repeating it breaks the primary key.
    mConnection.exec(QStringLiteral("insert into coba values (1)"));
    try {
        mConnection.exec(QStringLiteral("insert into coba values (1)"));
        ADD_FAILURE() << "duplicate accepted";
    } catch (const DbError &error) {
        // Only the constraint name is checked, so whatever else the server's message says does not
        // matter.
        EXPECT_TRUE(error.userText().contains(QStringLiteral("coba_pkey"))) << error.userText().toStdString();
    }
}

// Rules of tables made after the connect are worded as well: keys and references by the columns the server
// names.
TEST_F(RulesTest, AReferencedRowThatCannotGoIsToldAsStillInUse) {
    // The tables are made after the connection was opened, and the child's kd_item references the
    // parent's primary key.
    for (const char *statement :
         {"create table orvena_db4.uji_induk (kd_item varchar(20) primary key)",
          "create table orvena_db4.uji_anak (no_nota varchar(20) primary key, "
          "  kd_item varchar(20) not null references orvena_db4.uji_induk)",
          "insert into orvena_db4.uji_induk values ('10.14601')",
          "insert into orvena_db4.uji_anak values ('881-0001', '10.14601')"})
        mConnection.exec(QString::fromUtf8(statement));
    // Deleting a parent row that the child still points to must fail as a foreign key violation,
    // told as still in use and naming the column's caption.
    try {
        mConnection.exec(QStringLiteral("delete from orvena_db4.uji_induk"));
        ADD_FAILURE() << "a referenced row went";
    } catch (const DbError &error) {
        EXPECT_EQ(error.sqlState(), QLatin1String("23503"));
        EXPECT_EQ(error.userText(), QStringLiteral("Maaf, data masih dipakai (Kode Item), tidak bisa dihapus atau diubah !"));
    }
    // This is the same constraint seen from the child's side: the missing value is quoted in the
    // sentence.
    try {
        mConnection.exec(QStringLiteral("insert into orvena_db4.uji_anak values ('881-0002', '10.99999')"));
        ADD_FAILURE() << "a reference to nothing was stored";
    } catch (const DbError &error) {
        EXPECT_EQ(error.userText(), QStringLiteral("Maaf, Kode Item \"10.99999\" tidak terdaftar !"));
    }
    // The child goes first, because PostgreSQL refuses to drop a table that is still referenced
    // unless CASCADE is given.
    mConnection.exec(QStringLiteral("drop table orvena_db4.uji_anak"));
    mConnection.exec(QStringLiteral("drop table orvena_db4.uji_induk"));
}
