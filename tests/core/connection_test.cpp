// The database session against a real server: conversions, errors, transactions, cancel and lost connections.
#include "core/connection.h"
#include "support/qtprinters.h"
#include "support/testdatabase.h"

#include <QMap>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cmath>

namespace {

// Each test gets a fresh fixture and so its own Connection, while one TestDatabase is shared by
// the whole suite; conn_t is created once and emptied before every test, so the fixed ids the
// tests insert (1, 2, 3, 9) never collide with rows a previous test left.
class ConnectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The table is created once for the suite; tests rely on SetUp's delete rather than
        // recreating it.
        sDatabase = new TestDatabase("core_connection");
        sDatabase->exec("create table conn_t (id integer primary key, name varchar(10), qty numeric(12,3))");
    }
    static void TearDownTestSuite() {
        // The pointer is reset so that a later SetUpTestSuite starts from nullptr again.
        delete sDatabase;
        sDatabase = nullptr;
    }
    void SetUp() override {
        // The session must be open before the delete can run; every test starts connected and with
        // conn_t empty.
        mConnection.open(QString::fromStdString(sDatabase->conninfo()));
        mConnection.exec("delete from conn_t");
    }

    static TestDatabase *sDatabase;
    Connection mConnection;
};

// Stays nullptr until SetUpTestSuite runs.
TestDatabase *ConnectionTest::sDatabase = nullptr;

TEST_F(ConnectionTest, ConvertsValuesByColumnType) {
    // One row covers each converted type; tsf and tf check that 250 ms and 500 ms survive, and the
    // two typed nulls check that a null keeps its column's type.
    const QueryResult r = mConnection.exec(
        "select 1::int4 as i, 2::int8 as l, 1.250::numeric(10,3) as n, 0.5::float8 as f, true as b, "
        "'2024-02-29'::date as d, '2024-02-29 13:14:15'::timestamp as ts, '07:08:09'::time as t, "
        "'2024-02-29 13:14:15.25'::timestamp as tsf, '07:08:09.5'::time as tf, "
        "'abc'::varchar(7) as v, 'x'::char(3) as c, null::numeric as nn, null::date as nd");
    ASSERT_EQ(r.rowCount(), 1);
    // The lookup uses "I" for column i, so value() is expected to match names without regard to
    // case; int4 and int8 both come back as qlonglong.
    EXPECT_EQ(r.value("I"), QVariant(qlonglong(1)));
    EXPECT_EQ(r.value("l"), QVariant(qlonglong(2)));
    // numeric(10,3) arrives as a double, so 1.250 compares equal to 1.25.
    EXPECT_EQ(r.value("n"), QVariant(1.25));
    EXPECT_EQ(r.value("f"), QVariant(0.5));
    EXPECT_EQ(r.value("b"), QVariant(true));
    EXPECT_EQ(r.value("d"), QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(r.value("ts"), QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15))));
    EXPECT_EQ(r.value("t"), QVariant(QTime(7, 8, 9)));
    EXPECT_EQ(r.value("tsf"), QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 250))));
    EXPECT_EQ(r.value("tf"), QVariant(QTime(7, 8, 9, 500)));
    EXPECT_EQ(r.value("v"), QVariant(QString("abc")));
    // char(3) keeps its padding: 'x' becomes "x" followed by two spaces, unlike varchar.
    EXPECT_EQ(r.value("c"), QVariant(QString("x  ")));
    // A null is expected to be a null QVariant that still carries its column's type: Double for
    // numeric, QDate for date.
    EXPECT_TRUE(r.value("nn").isNull());
    EXPECT_EQ(r.value("nn").typeId(), QMetaType::Double);
    EXPECT_TRUE(r.value("nd").isNull());
    EXPECT_EQ(r.value("nd").typeId(), QMetaType::QDate);
    // Column metadata: numeric(10,3) gives scale 3, varchar(7) and char(3) give sizes 7 and 3, and
    // int4, with no declared length or scale, reports size 0 and scale -1.
    EXPECT_EQ(r.columns[r.columnIndex("n")].scale(), 3);
    EXPECT_EQ(r.columns[r.columnIndex("v")].size(), 7);
    EXPECT_EQ(r.columns[r.columnIndex("c")].size(), 3);
    EXPECT_EQ(r.columns[r.columnIndex("i")].size(), 0);
    EXPECT_EQ(r.columns[r.columnIndex("i")].scale(), -1);
}

TEST_F(ConnectionTest, ParametersRoundTripVerbatim) {
    // Quotes, a line-comment marker and an opening block comment would break the statement if
    // spliced into the SQL text, so an equal round trip shows the value travels as a parameter.
    const QString tricky = "a'b\";--x/*";
    const QueryResult r =
        mConnection.exec("select $1::text as s, $2::date as d, $3::timestamp as ts, $4::numeric as n, "
                         "$5::bool as b, $6::text as z",
                         {tricky, QDate(2024, 1, 31), QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)), 0.1,
                          false, QVariant()});
    EXPECT_EQ(r.value("s"), QVariant(tricky));
    EXPECT_EQ(r.value("d"), QVariant(QDate(2024, 1, 31)));
    EXPECT_EQ(r.value("ts"), QVariant(QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59))));
    // A double 0.1 is not exactly 0.1 in binary; numeric text of "0.1" means the double is
    // expected to reach the server in its shortest decimal form.
    EXPECT_EQ(mConnection.scalar("select $1::numeric::text", {0.1}), QVariant(QString("0.1")));
    EXPECT_EQ(r.value("b"), QVariant(false));
    // An invalid QVariant as the sixth parameter is expected to arrive as SQL null.
    EXPECT_TRUE(r.value("z").isNull());

    // Named parameters are matched without regard to case: :A, :a and the key "a" bind the same
    // value, and the key "B" binds :b; a name used twice binds the same value at both places.
    const QueryResult named = mConnection.execNamed("select :A::text as a, :b::int as b, :a::text as again",
                                                    {{"a", "x"}, {"B", 5}});
    EXPECT_EQ(named.value("a"), QVariant(QString("x")));
    EXPECT_EQ(named.value("again"), QVariant(QString("x")));
    EXPECT_EQ(named.value("b"), QVariant(qlonglong(5)));
    // A placeholder with no entry in the map is refused with DatasetError rather than DbError.
    EXPECT_THROW(mConnection.execNamed("select :missing", {}), DatasetError);
}

TEST_F(ConnectionTest, ErrorsCarryServerFields) {
    // Row id 1 now exists, so the next insert breaks the primary key.
    mConnection.exec("insert into conn_t values (1, 'a', 1)");
    try {
        // The third argument becomes the error's purpose; in the second try, with none given, the
        // purpose is the statement text.
        mConnection.exec("insert into conn_t values (1, 'b', 2)", {}, "simpan baris");
        FAIL() << "duplicate key accepted";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_TRUE(e.message().contains("duplicate key")) << e.message().toStdString();
        EXPECT_TRUE(e.detail().contains("(id)=(1)")) << e.detail().toStdString();
        EXPECT_EQ(e.purpose(), "simpan baris");
        // For a unique violation userText joins message and detail with a newline; states 42501
        // and 55P03 below get a fixed sentence instead.
        EXPECT_EQ(e.userText(), e.message() + "\n" + e.detail());
        EXPECT_FALSE(e.isConnectionLost());
    }
    try {
        mConnection.exec("select no_such_column from conn_t");
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), "42703");
        EXPECT_EQ(e.purpose(), "select no_such_column from conn_t");
    }
}

TEST_F(ConnectionTest, NestedTransactionsRollBackOnlyTheirOwnWork) {
    {
        // outer opens the transaction and inner adds a nested level, so the depth counts both.
        Transaction outer(mConnection);
        mConnection.exec("insert into conn_t values (1, 'outer', 1)");
        {
            Transaction inner(mConnection);
            EXPECT_EQ(mConnection.transactionDepth(), 2);
            mConnection.exec("insert into conn_t values (2, 'inner', 1)");
            // The duplicate fails inside the inner level only; leaving its scope without commit
            // rolls back to its savepoint, undoing id 2, keeping id 1 and leaving the outer
            // transaction usable.
            EXPECT_THROW(mConnection.exec("insert into conn_t values (2, 'dup', 1)"), DbError);
        } // rolled back to the savepoint
        EXPECT_EQ(mConnection.transactionDepth(), 1);
        {
            // This inner level commits, so id 3 survives the outer commit and the names read
            // "outer,kept".
            Transaction inner(mConnection);
            mConnection.exec("insert into conn_t values (3, 'kept', 1)");
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(mConnection.transactionDepth(), 0);
    EXPECT_EQ(mConnection.scalar("select string_agg(name, ',' order by id) from conn_t"),
              QVariant("outer,kept"));

    {
        // A Transaction destroyed without commit rolls back, so id 9 is gone afterwards.
        Transaction dropped(mConnection);
        mConnection.exec("insert into conn_t values (9, 'gone', 1)");
    }
    EXPECT_EQ(mConnection.scalar("select count(*) from conn_t where id = 9"), QVariant(qlonglong(0)));
}

TEST_F(ConnectionTest, CallAndNextValue) {
    // The inout parameter comes back as a result column, so call() is expected to yield total = 2
    // + 3 = 5.
    mConnection.exec("create or replace procedure conn_add(a int, inout total int) language plpgsql as "
                     "$$ begin total := a + total; end $$");
    mConnection.exec("create sequence if not exists conn_seq");
    const QueryResult r = mConnection.call("public.conn_add", {2, 3});
    EXPECT_EQ(r.value("total"), QVariant(qlonglong(5)));
    // A name that carries SQL text is refused with DatasetError, so conn_t is not dropped.
    EXPECT_THROW(mConnection.call("conn_add(1,1); drop table conn_t; --"), DatasetError);
    // A schema-qualified, upper-case name is accepted; two draws on the same sequence differ by
    // one.
    const qlonglong first = mConnection.nextValue("public.CONN_SEQ");
    EXPECT_EQ(mConnection.nextValue("conn_seq"), first + 1);
    // An unknown sequence passes the name check and fails on the server with DbError.
    EXPECT_THROW(mConnection.nextValue("no_such_seq"), DbError);
}

TEST_F(ConnectionTest, BusyHandlerRunsAndCancelStopsTheStatement) {
    int calls = 0;
    // The handler runs while the statement waits; on its third call it cancels, so pg_sleep(10)
    // ends early with 57014 instead of sleeping ten seconds.
    mConnection.setBusyHandler([&] {
        if (++calls == 3)
            mConnection.cancel();
    });
    try {
        mConnection.exec("select pg_sleep(10)");
        FAIL() << "not cancelled";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), "57014");
    }
    EXPECT_GE(calls, 3);
    // The handler is cleared with an empty function, and the session must still answer after the
    // cancel.
    mConnection.setBusyHandler({});
    EXPECT_EQ(mConnection.scalar("select 1"), QVariant(qlonglong(1)));
}

TEST_F(ConnectionTest, LostConnectionThrowsClass08AndTheNextCallReconnects) {
    // The pid lets another session terminate this backend and later shows that the reconnection
    // reached a new one.
    const qlonglong pid = mConnection.scalar("select pg_backend_pid()").toLongLong();
    // An open transaction at the moment of loss must not survive: depth drops to 0 and commit
    // fails.
    mConnection.begin();
    Connection other;
    other.open(QString::fromStdString(sDatabase->conninfo()));
    other.exec("select pg_terminate_backend($1)", {pid});
    // Gives the server time to end the backend before the next statement.
    QThread::msleep(100);
    try {
        mConnection.exec("select 1");
        FAIL() << "no error on a dead connection";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.sqlState().toStdString();
    }
    EXPECT_EQ(mConnection.transactionDepth(), 0);
    // The transaction went with the connection: committing it must not report success.
    EXPECT_THROW(mConnection.commit(), DbError);
    // The next call reconnects on its own, to a backend with a different pid.
    EXPECT_NE(mConnection.scalar("select pg_backend_pid()").toLongLong(), pid);
    EXPECT_TRUE(mConnection.isOpen());
}

// The report server's connection string: the named standby hosts first, then the central server as this
// session reached it, each with its port; the session's database and user; libpq picks a standby when one
// answers, else the central server. A host that does not answer is passed over.
TEST_F(ConnectionTest, TheReportServersComeFirstThenTheCentralServer) {
    // Parses a conninfo string with libpq into a keyword-to-value map, dropping empty values;
    // libpq's error text is freed, and a failed parse gives an empty map.
    const auto options = [](const QString &conninfo) {
        QMap<QString, QString> values;
        char *error = nullptr;
        PQconninfoOption *parsed = PQconninfoParse(conninfo.toUtf8().constData(), &error);
        if (error)
            PQfreemem(error);
        for (PQconninfoOption *o = parsed; o && o->keyword; ++o)
            if (o->val && *o->val)
                values.insert(QString::fromLatin1(o->keyword), QString::fromUtf8(o->val));
        PQconninfoFree(parsed);
        return values;
    };
    // Blank input yields an empty string instead of a connection string.
    EXPECT_EQ(mConnection.reportConninfo(QStringLiteral("  ")), QString());

    struct Case {
        const char *servers;
        QStringList hosts; // the report hosts, before the central server's
        QStringList ports;
        const char *attrs;
    };
    // An empty expected port means that standby takes the central server's port, the last one in
    // the list; prefer-standby applies when the input names no target_session_attrs, and URI form
    // is accepted.
    const Case cases[] = {
        {"host=standby1", {"standby1"}, {""}, "prefer-standby"},
        {"host=s1,s2 port=5433", {"s1", "s2"}, {"5433", "5433"}, "prefer-standby"},
        {"host=s1,s2 port=5433,5434 target_session_attrs=standby", {"s1", "s2"}, {"5433", "5434"}, "standby"},
        {"postgresql://s1:6000/?connect_timeout=2", {"s1"}, {"6000"}, "prefer-standby"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.servers);
        const QMap<QString, QString> got = options(mConnection.reportConninfo(QString::fromLatin1(c.servers)));
        const QStringList hosts = got.value("host").split(',');
        const QStringList ports = got.value("port").split(',');
        // The central server is appended after the report hosts, so there is one host more than
        // the input names, each with its own port.
        ASSERT_EQ(hosts.size(), c.hosts.size() + 1);
        EXPECT_EQ(hosts.mid(0, c.hosts.size()), c.hosts);
        EXPECT_EQ(hosts.size(), ports.size());
        for (qsizetype i = 0; i < c.ports.size(); ++i)
            EXPECT_EQ(ports.at(i), c.ports.at(i).isEmpty() ? ports.last() : c.ports.at(i));
        EXPECT_EQ(got.value("target_session_attrs"), QLatin1String(c.attrs));
        EXPECT_EQ(got.value("dbname"), QString::fromStdString(sDatabase->name()));
        EXPECT_EQ(got.value("user"), mConnection.userName());
        // connect_timeout is expected in every result, including when the URI sets 2.
        EXPECT_FALSE(got.value("connect_timeout").isEmpty());
    }
    // An unknown keyword makes the string invalid and raises DbError.
    EXPECT_THROW(mConnection.reportConninfo(QStringLiteral("host=s1 tidak_ada=1")), DbError);

    // A standby that does not answer: the report session reaches the central server.
    Connection reports;
    // Nothing answers on port 1, so libpq passes over that host to the central server, which is
    // not a standby.
    reports.open(mConnection.reportConninfo(QStringLiteral("host=127.0.0.1 port=1")));
    EXPECT_EQ(reports.scalar("select current_database()").toString(), QString::fromStdString(sDatabase->name()));
    EXPECT_FALSE(reports.isStandby());
}

TEST_F(ConnectionTest, WrongPasswordStaysClosed) {
    // The role is created only when missing, so a rerun against the same cluster does not fail.
    sDatabase->exec("do $$ begin if not exists (select from pg_roles where rolname = 'conn_user') then "
                    "create role conn_user login password 'benar'; end if; end $$");
    Connection c;
    const QString conninfo =
        QString::fromStdString(sDatabase->conninfoAs("conn_user", "salah")) + " host=127.0.0.1";
    try {
        c.open(conninfo);
        // A cluster that trusts local connections lets any password in; nothing to check then.
        GTEST_SKIP() << "the server does not check passwords";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    // After a failed open the connection stays closed and refuses statements with DbError.
    EXPECT_FALSE(c.isOpen());
    EXPECT_THROW(c.exec("select 1"), DbError);
}

// A clerk who reaches a supervisor's statement reads why in one Indonesian sentence; the server's words are
// the detail, for the administrator.
TEST_F(ConnectionTest, RefusedPrivilegeSaysSoInIndonesian) {
    Connection clerk;
    // The operator role is expected to lack update rights on tutup_buku.
    clerk.open(QString::fromStdString(sDatabase->conninfoAs("operator", "operator")));
    try {
        clerk.exec("update orvena_db3.tutup_buku set transaksi = null");
        FAIL() << "the operator changed the lock date";
    } catch (const DbError &e) {
        // 42501 is insufficient privilege: userText is the fixed sentence, and technicalText keeps
        // the server's message.
        EXPECT_EQ(e.sqlState(), "42501");
        EXPECT_EQ(e.userText(), "Maaf, anda tidak berhak melakukan ini !");
        EXPECT_TRUE(e.technicalText().startsWith("permission denied")) << e.technicalText().toStdString();
    }
}

// A clerk whose statement waits too long for a row another session holds reads why in one Indonesian
// sentence, the server's words in the detail; the connection goes on.
TEST_F(ConnectionTest, AWaitThatTimesOutSaysSoInIndonesian) {
    Connection holder;
    holder.open(QString::fromStdString(sDatabase->conninfo()));
    // holder's open transaction keeps row A01 locked until its rollback.
    holder.begin();
    holder.exec("select kd_warna from orvena_db3.warna_baru where kd_warna = 'A01' for update");
    Connection clerk;
    clerk.open(QString::fromStdString(sDatabase->conninfoAs("operator", "operator")));
    // The logins' own bound is ten seconds; shorter here.
    clerk.exec("set lock_timeout = '300ms'");
    try {
        clerk.exec("update orvena_db3.warna_baru set warna = warna where kd_warna = 'A01'");
        FAIL() << "the clerk did not wait for the row";
    } catch (const DbError &e) {
        // 55P03 is raised when lock_timeout expires while waiting for the row.
        EXPECT_EQ(e.sqlState(), "55P03");
        EXPECT_EQ(e.userText(), "Maaf, data sedang dipakai user lain, silahkan coba lagi !");
        EXPECT_TRUE(e.technicalText().startsWith("canceling statement due to lock timeout"))
            << e.technicalText().toStdString();
    }
    // Once the lock is released, the same clerk session updates the row, so the error left it
    // usable; warna = warna changes nothing but still counts one affected row.
    holder.rollback();
    EXPECT_EQ(clerk.exec("update orvena_db3.warna_baru set warna = warna where kd_warna = 'A01'").affectedRows, 1);
}

TEST_F(ConnectionTest, ReportsUserAndDatabase) {
    // The names come from the session; the user name must match the server's current_user.
    EXPECT_EQ(mConnection.databaseName(), QString::fromStdString(sDatabase->name()));
    EXPECT_EQ(mConnection.userName(), mConnection.scalar("select current_user").toString());
}

} // namespace
