// Datasets against a real server: binds and substitutions, states and events, keys from sequences, read-back,
// errors that keep the user's input, master-detail, query by example, the read-only switch, lost connections
// and the grid model.
#include "core/dataset.h"
#include "core/datasetmodel.h"
#include "support/qtprinters.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"

#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Builds the whole schema once per suite. The sequence starts at 1000, so keys drawn from it never
// collide with the fixed keys below 300 that SetUp inserts. The header trigger fills tgl_insert
// and opr_insert on insert, which lets read-back be tested. Line keys default to the same
// sequence. vheader adds the computed ket_besar, and vline exposes qty1 * 2 per line key, which
// gives columns that a dataset can show but must not write.
const char *kSchema = R"SQL(
create schema core_t;
create sequence core_t.no_register start 1000;
create table core_t.header (
    ibukti integer primary key,
    no_nota varchar(20),
    kd_transaksi varchar(3) not null,
    tgl timestamp(0),
    keterangan varchar(255),
    ispost varchar(1) default '0' check (ispost in ('0', '1')),
    tgl_insert timestamp(0),
    opr_insert varchar(30));
create function core_t.stamp() returns trigger language plpgsql as $$
begin
    new.tgl_insert := localtimestamp(0);
    new.opr_insert := current_user;
    return new;
end $$;
create trigger header_stamp before insert on core_t.header for each row execute function core_t.stamp();
create table core_t.line (
    ibukti_detail integer primary key default nextval('core_t.no_register'),
    ibukti integer not null references core_t.header on delete cascade,
    kd_item varchar(20) not null,
    keterangan varchar(255),
    qty1 numeric(12,2),
    qty2 numeric(12,0),
    tgl date);
create view core_t.vheader as select h.*, upper(h.keterangan) as ket_besar from core_t.header h;
create view core_t.vline as select l.ibukti_detail, l.qty1 * 2 as qty_double from core_t.line l;
)SQL";

// Shares one server database across the suite, while each test gets its own connection and freshly
// reset rows. There are three headers: two with code 792 and one with 793. There are three lines:
// two under header 1 and one under header 2.
class DatasetTest : public ::testing::Test {
protected:
    // Creates the schema only once, so a table that a test adds later has to use "if not exists"
    // and truncate its own rows.
    static void SetUpTestSuite() {
        sDatabase = new TestDatabase("core_dataset");
        sDatabase->exec(kSchema);
    }
    // Drops the shared database after the last test; the pointer is reset so a later suite run
    // does not reuse a deleted object.
    static void TearDownTestSuite() {
        delete sDatabase;
        sDatabase = nullptr;
    }
    void SetUp() override {
        // Truncate with cascade also empties core_t.line through its foreign key. The sequence is
        // not reset, so keys drawn from it keep growing from test to test, and tests compare
        // against currval instead of fixed numbers.
        mConnection.open(QString::fromStdString(sDatabase->conninfo()));
        mConnection.exec("truncate core_t.header cascade");
        // Header 3 falls on the same calendar day as header 1 but just before midnight, which is
        // why a date condition on tgl matches both.
        mConnection.exec("insert into core_t.header (ibukti, no_nota, kd_transaksi, tgl, keterangan) values "
                         "(1, '792-0001', '792', '2024-03-05 10:00', 'BENANG MERAH'), "
                         "(2, '792-0002', '792', '2024-03-06 08:30', 'benang biru'), "
                         "(3, '793-0001', '793', '2024-03-05 23:59:59', 'KAIN')");
        mConnection.exec(
            "insert into core_t.line (ibukti_detail, ibukti, kd_item, qty1, qty2, tgl) values "
            "(101, 1, '21.001', 10.5, 4, '2024-03-05'), (102, 1, '21.002', 2.25, 1, '2024-03-06'), "
            "(201, 2, '21.003', 7, 3, '2024-03-06')");
    }

    // The header list of one transaction code, in the shape of a document screen's browse dataset.
    std::unique_ptr<Dataset> headers(const QString &code = "792") {
        // Only rows of the requested code are selected. The :porder placeholder is an order-by
        // substitution that starts empty, so rows come unordered until a test sets a column.
        auto ds = std::make_unique<Dataset>(mConnection);
        ds->setSql("select a.* from core_t.header a where a.kd_transaksi = :kd_transaksi :porder");
        // The parameter name is given in upper case while the SQL uses lower case; the tests rely
        // on names matching regardless of case.
        ds->setParam(":KD_TRANSAKSI", code);
        ds->setOrderBy(":porder", "");
        ds->setUpdateTable("core_t.header", "ibukti");
        // With a key sequence, append draws ibukti at once, before newRecord runs, instead of
        // waiting for the insert.
        ds->setKeySequence("ibukti", "core_t.no_register");
        return ds;
    }

    // Lines of one header, joined to vline for a column that belongs to another relation. There is
    // no key sequence, so ibukti_detail comes from the column default and is read back after the
    // insert.
    std::unique_ptr<Dataset> lines() {
        auto ds = std::make_unique<Dataset>(mConnection);
        ds->setSql("select a.*, v.qty_double from core_t.line a "
                   "left join core_t.vline v on v.ibukti_detail = a.ibukti_detail "
                   "where a.ibukti = :ibukti order by a.ibukti_detail");
        ds->setUpdateTable("core_t.line", "ibukti_detail");
        return ds;
    }

    // Reads one value through the test's connection. count(*) arrives as a 64-bit integer, which
    // is why the comparisons wrap their numbers in qlonglong.
    QVariant dbValue(const QString &sql, const QVariantList &params = {}) {
        return mConnection.scalar(sql, params);
    }

    static TestDatabase *sDatabase;
    Connection mConnection;
};

TestDatabase *DatasetTest::sDatabase = nullptr;

// The value contains a quote, a semicolon and a comment marker. A count of 4 proves it went in as
// data: exactly one row was added and none deleted. The second query finds the text unchanged.
TEST_F(DatasetTest, BindsCarryQuotesAndSemicolonsVerbatim) {
    const QString tricky = "x'; delete from core_t.header; --\"";
    auto ds = headers();
    ds->open();
    ds->append();
    ds->field("kd_transaksi").setValue("792");
    ds->field("keterangan").setValue(tricky);
    ds->post();
    EXPECT_EQ(dbValue("select count(*) from core_t.header"), QVariant(qlonglong(4)));

    Dataset found(mConnection);
    found.setSql("select * from core_t.header where keterangan = :ket");
    // The parameter name here has no leading colon, and it is still matched to :ket.
    found.setParam("ket", tricky);
    found.open();
    ASSERT_EQ(found.rowCount(), 1);
    EXPECT_EQ(found.field("KETERANGAN").asString(), tricky);
}

// A substitution may only take one of the texts allowed for it. The name matches regardless of
// case. A refused value or an undeclared name throws DatasetError and leaves the earlier accepted
// value in place.
TEST_F(DatasetTest, SubstitutionsOnlyFromTheirWhitelist) {
    Dataset ds(mConnection);
    ds.setSql("select a.* from :myparam where a.ibukti < 3 order by a.ibukti");
    ds.allowSubstitution(":myparam", {"core_t.header a", "core_t.vheader a"});
    ds.setSubstitution(":MYPARAM", "core_t.vheader a");
    EXPECT_THROW(ds.setSubstitution(":myparam", "core_t.header a; delete from core_t.header"), DatasetError);
    EXPECT_THROW(ds.setSubstitution(":other", "core_t.header a"), DatasetError);
    ds.open();
    EXPECT_EQ(ds.rowCount(), 2);
    EXPECT_NE(ds.findField("ket_besar"), nullptr); // the allowed value that was set stayed
    // Three rows still exist, so the refused text with its delete statement was never sent to the
    // server.
    EXPECT_EQ(dbValue("select count(*) from core_t.header"), QVariant(qlonglong(3)));
}

// Order-by values are checked against the query's own columns. A calculated field, an unknown
// name, or a name followed by extra SQL is refused with an Abort that quotes the rejected text.
TEST_F(DatasetTest, OrderByOnlyByColumnsOfTheQuery) {
    auto ds = headers();
    ds->defineField("nilai", FieldType::Numeric); // calculated: not a column of the query
    // Before the first open the dataset learns its columns from the server.
    ds->setOrderBy(":porder", "IBUKTI", true);
    // The true flag sorts descending. Of the two 792 headers, the first row is therefore ibukti 2.
    ds->open();
    ASSERT_EQ(ds->rowCount(), 2);
    EXPECT_EQ(ds->field("ibukti").asInteger(), 2);

    // After each refusal the previously accepted order remains, which the reopen below confirms.
    for (const QString &bad : {QString("nilai"), QString("no_such"), QString("ibukti; drop table x")}) {
        try {
            ds->setOrderBy(":porder", bad);
            ADD_FAILURE() << "order by accepted: " << bad.toStdString();
        } catch (const Abort &e) {
            EXPECT_EQ(e.message(), "Maaf, tidak bisa Urut menurut kolom " + bad + " !");
        }
    }
    ds->open(); // the previous order stays
    EXPECT_EQ(ds->field("ibukti").asInteger(), 2);
    // Without the flag the order is ascending. The expected first row depends on how the server
    // compares the two remarks that differ in case.
    ds->setOrderBy(":porder", "keterangan");
    ds->open();
    EXPECT_EQ(ds->field("keterangan").asString(), "BENANG MERAH");
}

// Drives one dataset through a table of steps, checking both the handler calls and the resulting
// state for each. next on the last row fires no afterScroll. append reports the key change before
// newRecord because the key comes from the sequence first. remove scrolls to another row. close
// fires nothing.
TEST_F(DatasetTest, EventsRunInOrder) {
    auto ds = headers();
    QStringList calls;
    QVariant keyAtNewRecord;
    // Builds a handler that only records its name. The name pointer is captured by value, while
    // the call list is captured by reference so every handler writes to the same list.
    auto record = [&calls](const char *name) { return [&calls, name](Dataset &) { calls << name; }; };
    ds->beforeOpen = record("beforeOpen");
    ds->afterOpen = record("afterOpen");
    ds->afterScroll = record("afterScroll");
    ds->beforeInsert = record("beforeInsert");
    // newRecord also assigns kd_transaksi, and that assignment shows up as its own change event.
    // This shows that fieldChange fires for handler assignments too. The key is captured here to
    // prove it already exists.
    ds->newRecord = [&](Dataset &d) {
        calls << "newRecord";
        keyAtNewRecord = d.field("ibukti").value();
        d.field("kd_transaksi").setValue("792");
    };
    ds->beforeEdit = record("beforeEdit");
    ds->beforePost = record("beforePost");
    ds->afterPost = record("afterPost");
    ds->afterCancel = record("afterCancel");
    ds->beforeDelete = record("beforeDelete");
    ds->afterDelete = record("afterDelete");
    ds->fieldChange = [&](Field &f) { calls << "change:" + f.name(); };

    struct Step {
        const char *name;
        std::function<void()> action;
        QStringList expected;
        Dataset::State state;
    };
    using S = Dataset::State;
    const std::vector<Step> steps = {
        {"open", [&] { ds->open(); }, {"beforeOpen", "afterOpen", "afterScroll"}, S::Browse},
        {"next", [&] { ds->next(); }, {"afterScroll"}, S::Browse},
        {"next on the last row", [&] { ds->next(); }, {}, S::Browse},
        {"first", [&] { ds->first(); }, {"afterScroll"}, S::Browse},
        {"append",
         [&] { ds->append(); },
         {"beforeInsert", "change:ibukti", "newRecord", "change:kd_transaksi"},
         S::Insert},
        {"assign", [&] { ds->field("keterangan").setValue("baru"); }, {"change:keterangan"}, S::Insert},
        {"post", [&] { ds->post(); }, {"beforePost", "afterPost"}, S::Browse},
        {"edit", [&] { ds->edit(); }, {"beforeEdit"}, S::Edit},
        {"assign", [&] { ds->field("keterangan").setValue("ubah"); }, {"change:keterangan"}, S::Edit},
        {"cancel", [&] { ds->cancel(); }, {"afterCancel"}, S::Browse},
        {"remove", [&] { ds->remove(); }, {"beforeDelete", "afterDelete", "afterScroll"}, S::Browse},
        {"close", [&] { ds->close(); }, {}, S::Inactive},
    };
    // The list is cleared before each step, so each expected list holds only the events caused by
    // that step.
    for (const Step &step : steps) {
        calls.clear();
        step.action();
        EXPECT_EQ(calls, step.expected) << step.name;
        // States are compared as text so a failing step prints readable names.
        EXPECT_EQ(toString(ds->state()), toString(step.state)) << step.name;
    }
    EXPECT_FALSE(keyAtNewRecord.isNull());
    // The cancelled edit wrote nothing; the removed row is gone.
    EXPECT_EQ(dbValue("select count(*) from core_t.header where keterangan in ('baru', 'ubah')"),
              QVariant(qlonglong(0)));
    // The count stays at three: one row was posted and one row was removed.
    EXPECT_EQ(dbValue("select count(*) from core_t.header"), QVariant(qlonglong(3)));
}

// Each handler throws only when refuse holds its own name. This lets one set of handlers refuse at
// a chosen point while the others pass.
TEST_F(DatasetTest, AbortFromAHandlerKeepsStateAndInput) {
    auto ds = headers();
    ds->setOrderBy(":porder", "ibukti");
    QString refuse;
    auto refuser = [&refuse](const char *name) {
        return [&refuse, name](Dataset &) {
            if (refuse == name)
                throw Abort(QString("tolak ") + name);
        };
    };
    ds->beforeInsert = refuser("beforeInsert");
    ds->newRecord = refuser("newRecord");
    ds->beforeEdit = refuser("beforeEdit");
    ds->beforePost = refuser("beforePost");
    ds->beforeDelete = refuser("beforeDelete");
    ds->open();
    // Two rows of code 792 are open, and the cursor sits on row index 1.
    ds->last();

    // A refusal in beforeInsert or in newRecord must leave no half-added row. The state stays
    // Browse, there are still two rows, and the cursor stays on row 1.
    for (const char *handler : {"beforeInsert", "newRecord"}) {
        refuse = handler;
        EXPECT_THROW(ds->append(), Abort) << handler;
        EXPECT_EQ(ds->state(), Dataset::State::Browse) << handler;
        EXPECT_EQ(ds->rowCount(), 2) << handler;
        EXPECT_EQ(ds->currentRow(), 1) << handler;
    }
    refuse = "beforeEdit";
    EXPECT_THROW(ds->edit(), Abort);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);

    refuse = "beforePost";
    ds->append();
    ds->field("kd_transaksi").setValue("792");
    ds->field("keterangan").setValue("isian pemakai");
    // A refused post keeps the Insert state and the user's typing, and nothing reaches the table
    // (the count is still 3).
    try {
        ds->post();
        FAIL() << "post not refused";
    } catch (const Abort &e) {
        EXPECT_EQ(e.message(), "tolak beforePost");
    }
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    EXPECT_EQ(ds->field("keterangan").asString(), "isian pemakai");
    EXPECT_EQ(dbValue("select count(*) from core_t.header"), QVariant(qlonglong(3)));

    // Required fields are checked after beforePost and refuse the same way.
    refuse.clear();
    // setRequired returns the field, so the label can be chained. The message uses the label
    // rather than the column name. This check runs after beforePost, which no longer refuses.
    ds->field("no_nota").setRequired(true).setLabel("No. Nota");
    try {
        ds->post();
        FAIL() << "post without a required field";
    } catch (const Abort &e) {
        EXPECT_EQ(e.message(), "Isian No. Nota harus diisi.");
    }
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    ds->field("no_nota").setValue("792-0003");
    ds->post();
    EXPECT_EQ(dbValue("select keterangan from core_t.header where no_nota = '792-0003'"),
              QVariant("isian pemakai"));

    // A field-change rule that refuses puts the buffer back as it was, other fields it assigned included.
    ds->fieldChange = [](Field &f) {
        if (f.name() == "keterangan") {
            f.dataset()->field("no_nota").setValue("diubah aturan");
            if (f.asString() == "salah")
                throw Abort("Keterangan salah !");
        }
    };
    ds->edit();
    EXPECT_THROW(ds->field("keterangan").setValue("salah"), Abort);
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(ds->field("keterangan").asString(), "isian pemakai");
    EXPECT_EQ(ds->field("no_nota").asString(), "792-0003");
    ds->cancel();

    refuse = "beforeDelete";
    // The refused delete keeps all three loaded rows and the four stored ones, counting the
    // 792-0003 row saved above.
    EXPECT_THROW(ds->remove(), Abort);
    EXPECT_EQ(ds->rowCount(), 3);
    EXPECT_EQ(dbValue("select count(*) from core_t.header"), QVariant(qlonglong(4)));
}

// append takes the next sequence value. currval on the same session returns that value, which
// confirms where the key came from. The trigger-filled columns stay null until the post reads the
// row back.
TEST_F(DatasetTest, NewRowsTakeTheirKeyFromTheSequenceAndReadBackWhatTheDatabaseFilled) {
    auto ds = headers();
    ds->open();
    ds->append();
    const qlonglong key = ds->field("ibukti").asInteger();
    EXPECT_EQ(key, dbValue("select currval('core_t.no_register')").toLongLong());
    EXPECT_TRUE(ds->field("tgl_insert").isNull());
    ds->field("kd_transaksi").setValue("792");
    ds->post();
    EXPECT_EQ(ds->field("ibukti").asInteger(), key);
    EXPECT_FALSE(ds->field("tgl_insert").isNull());
    EXPECT_EQ(ds->field("opr_insert").asString(), mConnection.userName());
    // ispost was never assigned, so its value comes from the column default through the read-back.
    EXPECT_EQ(ds->field("ispost").asString(), "0"); // the column's default
    // valueAt reads the stored row buffer. This checks that the read-back reached the row buffer
    // as well as the current field.
    EXPECT_EQ(ds->valueAt(ds->currentRow(), ds->field("opr_insert").index()),
              QVariant(mConnection.userName()));

    // A line without a key sequence gets its key from the database, read back at once.
    auto line = lines();
    // The header's key is used as the line parameter, so the new line belongs to the header just
    // created.
    line->setParam("ibukti", key);
    line->open();
    line->append();
    line->field("ibukti").setValue(key);
    line->field("kd_item").setValue("21.005");
    line->field("qty1").setValue(1.5);
    line->post();
    EXPECT_FALSE(line->field("ibukti_detail").isNull());
    EXPECT_EQ(dbValue("select kd_item from core_t.line where ibukti_detail = $1",
                      {line->field("ibukti_detail").value()}),
              QVariant("21.005"));
}

// Updates go through a simple view. PostgreSQL writes the plain columns of such a view to
// core_t.header. ket_besar is computed, so it is marked not stored. Its assigned value is dropped,
// and the value re-read after the post shows the view's upper-case result.
TEST_F(DatasetTest, OnlyColumnsOfTheUpdateTableAreWritten) {
    Dataset ds(mConnection);
    ds.setSql("select * from core_t.vheader where ibukti = 1");
    ds.setUpdateTable("core_t.vheader", "ibukti");
    ds.open();
    EXPECT_TRUE(ds.field("keterangan").isStored());
    EXPECT_FALSE(ds.field("ket_besar").isStored()); // computed by the view
    ds.edit();
    ds.field("keterangan").setValue("benang hijau");
    ds.field("ket_besar").setValue("tidak disimpan");
    ds.post();
    EXPECT_EQ(ds.field("ket_besar").asString(), "BENANG HIJAU"); // read back from the view
    EXPECT_EQ(dbValue("select keterangan from core_t.header where ibukti = 1"), QVariant("benang hijau"));

    auto line = lines();
    line->setParam("ibukti", 1);
    line->open();
    EXPECT_TRUE(line->field("qty1").isStored());
    EXPECT_FALSE(line->field("qty_double").isStored()); // from another relation
    EXPECT_EQ(line->field("qty_double").asFloat(), 21.0);
    line->edit();
    line->field("qty_double").setValue(1);
    line->field("qty1").setValue(3);
    line->post();
    EXPECT_EQ(dbValue("select qty1::text from core_t.line where ibukti_detail = 101"), QVariant("3.00"));
}

// Two datasets edit the same row in different columns. Because each update sets only the columns
// it changed, b does not overwrite a's remark with the stale one it had read, and both changes
// survive.
TEST_F(DatasetTest, UpdateWritesOnlyChangedColumnsWhereTheOldKeyIs) {
    auto a = headers();
    auto b = headers();
    a->open();
    b->open();
    a->edit();
    a->field("keterangan").setValue("dari a");
    b->edit();
    b->field("no_nota").setValue("792-0099");
    a->post();
    b->post(); // does not put back the old remark that b read
    EXPECT_EQ(dbValue("select keterangan || '/' || no_nota from core_t.header where ibukti = 1"),
              QVariant("dari a/792-0099"));

    // Changing the key itself works because the update finds the row by the key it was read with
    // (3) and sets it to 50.
    auto c = headers("793");
    c->open();
    c->edit();
    c->field("ibukti").setValue(50);
    c->post();
    EXPECT_EQ(dbValue("select string_agg(ibukti::text, ',' order by ibukti) from core_t.header"),
              QVariant("1,2,50"));
}

// 23502 is PostgreSQL's not-null violation. After it, the row is still in Insert with its input,
// the unsaved row still counts in rowCount (2 + 1), and no transaction is left open.
TEST_F(DatasetTest, DatabaseErrorLeavesTheEditStateAndTheInput) {
    auto ds = headers();
    ds->open();
    ds->append();
    ds->field("keterangan").setValue("belum ada kode");
    try {
        ds->post();
        FAIL() << "row without kd_transaksi stored";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), "23502");
    }
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    EXPECT_EQ(ds->field("keterangan").asString(), "belum ada kode");
    EXPECT_EQ(ds->rowCount(), 3);
    EXPECT_EQ(mConnection.transactionDepth(), 0);
    EXPECT_EQ(dbValue("select count(*) from core_t.header"), QVariant(qlonglong(3)));
    ds->field("kd_transaksi").setValue("792");
    ds->post();
    EXPECT_EQ(dbValue("select count(*) from core_t.header"), QVariant(qlonglong(4)));

    // ispost '2' breaks the table's check constraint. The edit and the typed remark survive, and
    // the stored row keeps its original remark.
    ds->first();
    ds->edit();
    ds->field("ispost").setValue("2");
    ds->field("keterangan").setValue("tetap");
    EXPECT_THROW(ds->post(), DbError);
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(ds->field("keterangan").asString(), "tetap");
    EXPECT_EQ(dbValue("select keterangan from core_t.header where ibukti = 1"), QVariant("BENANG MERAH"));
}

// A number drawn in beforePost (as document numbering does) is rolled back with a failed write, and the row
// gets it back only when a later save commits: the counter never skips and no uncommitted number is kept.
TEST_F(DatasetTest, FailedWriteRollsBackWhatBeforePostDrewFromTheDatabase) {
    // The table is created here rather than in the schema. "if not exists" and truncate make the
    // test repeatable within the suite.
    mConnection.exec("create table if not exists core_t.counter (n integer not null)");
    mConnection.exec("truncate core_t.counter");
    mConnection.exec("insert into core_t.counter values (0)");
    auto ds = headers();
    // A number is drawn only while no_nota is empty, so a retry after a failure draws again. The
    // second argument to setValue marks the assignment as the program's own, as the read-only case
    // below does.
    ds->beforePost = [this](Dataset &row) {
        if (!row.field("no_nota").isNull())
            return;
        const QVariant n = mConnection.scalar("update core_t.counter set n = n + 1 returning n");
        row.field("no_nota").setValue("792-" + n.toString(), true);
    };
    ds->open();
    ds->first();
    ds->edit();
    ds->field("no_nota").clear();
    ds->field("ispost").setValue("2"); // refused by the table's check
    ds->field("keterangan").setValue("diketik");
    // The failed post undoes the counter update made in beforePost. That can only happen if
    // beforePost ran inside the same transaction as the write. The field is also reset to null, so
    // the retry draws again.
    EXPECT_THROW(ds->post(), DbError);
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_TRUE(ds->field("no_nota").isNull());
    EXPECT_EQ(ds->field("keterangan").asString(), "diketik");
    EXPECT_EQ(dbValue("select n from core_t.counter"), QVariant(qlonglong(0)));
    EXPECT_EQ(mConnection.transactionDepth(), 0);

    ds->field("ispost").setValue("1");
    ds->post();
    // The successful retry draws 1 from a counter that is still 0 and commits it, giving "792-1"
    // with no gap.
    EXPECT_EQ(ds->field("no_nota").asString(), "792-1");
    EXPECT_EQ(dbValue("select no_nota from core_t.header where ibukti = 1"), QVariant("792-1"));
    EXPECT_EQ(dbValue("select n from core_t.counter"), QVariant(qlonglong(1)));
}

// The detail reloads from the master's current key. Link names match regardless of case. It stays
// put when the link value does not change, takes its link value on append, saves a pending edit
// before the master moves, shows nothing for an unsaved master row, and closes with the master.
TEST_F(DatasetTest, DetailFollowsItsMaster) {
    auto master = headers();
    master->setOrderBy(":porder", "ibukti");
    auto detail = lines();
    detail->setMaster(master.get(), "IBUKTI", "ibukti");
    int detailOpens = 0;
    detail->afterOpen = [&](Dataset &) { ++detailOpens; };

    master->open();
    EXPECT_TRUE(detail->isOpen());
    EXPECT_EQ(detail->rowCount(), 2);
    master->next();
    EXPECT_EQ(detail->rowCount(), 1);
    EXPECT_EQ(detail->field("ibukti_detail").asInteger(), 201);
    // The counter is reset so that only reloads caused by the following next, edit and post are
    // counted.
    detailOpens = 0;
    master->next(); // still on the last header: no reload
    master->edit();
    master->field("keterangan").setValue("x");
    master->post(); // the link did not change
    EXPECT_EQ(detailOpens, 0);

    detail->append();
    EXPECT_EQ(detail->field("ibukti").asInteger(), 2);
    detail->field("kd_item").setValue("21.009");
    detail->post();
    EXPECT_EQ(dbValue("select ibukti from core_t.line where kd_item = '21.009'"), QVariant(qlonglong(2)));

    // A pending change of a line is saved before the header moves.
    detail->edit();
    detail->field("qty1").setValue(99);
    // Moving the master posts the detail's pending qty1 first, then loads header 1's two lines.
    master->first();
    EXPECT_EQ(dbValue("select qty1::text from core_t.line where kd_item = '21.009'"), QVariant("99.00"));
    EXPECT_EQ(detail->rowCount(), 2);

    // The new master row has a key of its own but no lines yet, so the detail is empty. cancel
    // brings back header 1 and its two lines.
    master->append();
    EXPECT_EQ(detail->rowCount(), 0);
    master->cancel();
    EXPECT_EQ(detail->rowCount(), 2);
    master->close();
    EXPECT_FALSE(detail->isOpen());
}

// Each case sets conditions and reopens, then lists keys in descending order. Plain text matches
// case-sensitively ("BENANG" finds only 1, "%ang%" only 2), and LIKE wildcards work. Field names
// match regardless of case. Empty text adds no condition. Numbers may come as text. A date matches
// the whole day of a timestamp, so 3 joins 1.
TEST_F(DatasetTest, QueryByExampleBindsItsConditions) {
    Dataset ds(mConnection);
    ds.setSql("select a.* from core_t.header a :porder");
    ds.setOrderBy(":porder", "ibukti", true);
    struct Case {
        QVariantMap conditions;
        QString expected;
    };
    const Case cases[] = {
        {{}, "3,2,1"},
        {{{"keterangan", "BENANG"}}, "1"},
        {{{"KETERANGAN", "%ang%"}}, "2"},
        {{{"keterangan", "_ENANG%"}}, "1"},
        {{{"keterangan", ""}}, "3,2,1"},
        {{{"keterangan", "x' or '1'='1"}}, ""},
        {{{"ibukti", 2}}, "2"},
        {{{"ibukti", "3"}}, "3"},
        {{{"tgl", QDate(2024, 3, 5)}}, "3,1"},
        {{{"tgl", "05/03/2024"}, {"kd_transaksi", "792"}}, "1"},
    };
    for (const Case &c : cases) {
        ds.setQueryConditions(c.conditions);
        ds.open();
        QStringList keys;
        for (int row = 0; row < ds.rowCount(); ++row)
            keys << ds.valueAt(row, ds.field("ibukti").index()).toString();
        EXPECT_EQ(keys.join(","), c.expected) << QVariant(c.conditions).toString().toStdString();
    }
    // Text that is not a number is refused when the query opens. The message names the column in
    // upper case. An unknown column throws DatasetError instead.
    ds.setQueryConditions({{"ibukti", "abc"}});
    try {
        ds.open();
        FAIL() << "a number condition took text";
    } catch (const Abort &e) {
        EXPECT_EQ(e.message(), "Isian IBUKTI harus berupa angka: abc");
    }
    ds.setQueryConditions({{"no_such", "1"}});
    EXPECT_THROW(ds.open(), DatasetError);
}

TEST_F(DatasetTest, ReadOnlySwitchRefusesChanges) {
    auto ds = headers();
    ds->open();
    DatasetModel model(*ds);
    // The model is built before the switch, and its flags follow the switch without being rebuilt.
    // The refused calls leave both state and rows untouched.
    ds->setReadOnly(true);
    EXPECT_THROW(ds->append(), DatasetError);
    EXPECT_THROW(ds->edit(), DatasetError);
    EXPECT_THROW(ds->remove(), DatasetError);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_EQ(ds->rowCount(), 2);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    ds->setReadOnly(false);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    ds->edit();
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
}

// A connection the server ended while the user was typing is opened again by the post itself: the input is
// written once, without a message.
TEST_F(DatasetTest, APostAfterTheConnectionEndedWhileIdleReconnectsAndWritesTheInput) {
    auto ds = headers();
    ds->open();
    ds->edit();
    ds->field("keterangan").setValue("simpan nanti");
    Connection other;
    other.open(QString::fromStdString(sDatabase->conninfo()));
    // pg_terminate_backend ends the test connection's server process. The short sleep gives the
    // server time to close it before the post.
    other.exec("select pg_terminate_backend($1)", {mConnection.scalar("select pg_backend_pid()")});
    QThread::msleep(100);
    EXPECT_NO_THROW(ds->post());
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    // No row was lost or duplicated in the buffer by the reconnect.
    EXPECT_EQ(ds->rowCount(), 2);
    EXPECT_EQ(other.scalar("select keterangan from core_t.header where ibukti = 1"),
              QVariant("simpan nanti"));
}

// Each case either stores a value or is refused with a message naming the label (PCS for qty2) or
// the upper-case column name. Refusals keep the previous value. Limits come from the column: 20
// characters for kd_item, 2 decimals for qty1, whole numbers for qty2, real calendar dates for
// tgl.
TEST_F(DatasetTest, FieldAssignmentsAreCheckedAgainstTheColumn) {
    auto ds = lines();
    ds->setParam("ibukti", 1);
    ds->open();
    ds->edit();
    ds->field("qty2").setLabel("PCS");
    struct Case {
        const char *field;
        QVariant input;
        QVariant stored; // when accepted
        QString refusal; // when refused
    };
    // "1,234.560" is accepted because its third decimal is zero, giving 1234.56. "1,234.567" would
    // lose a digit, so it is refused. Empty text becomes a null string.
    const Case cases[] = {
        {"kd_item", "123456789012345678901", {}, "Isian KD_ITEM terlalu panjang: paling banyak 20 karakter."},
        {"kd_item", "12345678901234567890", "12345678901234567890", {}},
        {"qty1", "abc", {}, "Isian QTY1 harus berupa angka: abc"},
        {"qty1", "1,234.567", {}, "Isian QTY1 paling banyak 2 angka di belakang titik: 1,234.567"},
        {"qty1", "1,234.560", 1234.56, {}},
        {"qty1", 2.675, 2.68, {}}, // the program's own figures are rounded to the column
        {"qty2", "2.5", {}, "Isian PCS harus bilangan bulat: 2.5"},
        {"qty2", "3.0", 3.0, {}},
        {"qty2", "x", {}, "Isian PCS harus berupa angka: x"},
        {"tgl", "31/02/2024", {}, "Isian TGL bukan tanggal yang benar: 31/02/2024"},
        {"tgl", "29/02/2024", QDate(2024, 2, 29), {}},
        {"ibukti", "1.5", {}, "Isian IBUKTI harus bilangan bulat: 1.5"},
        {"keterangan", "", QVariant(QMetaType(QMetaType::QString)), {}},
    };
    for (const Case &c : cases) {
        Field &f = ds->field(c.field);
        const QVariant before = f.value();
        if (c.refusal.isEmpty()) {
            f.setValue(c.input);
            EXPECT_EQ(f.value(), c.stored) << c.field << " " << c.input.toString().toStdString();
            // Nullness is checked separately because the empty-text case must store a null value,
            // not an empty one.
            EXPECT_EQ(f.value().isNull(), c.stored.isNull()) << c.field;
        } else {
            try {
                f.setValue(c.input);
                ADD_FAILURE() << c.field << " took " << c.input.toString().toStdString();
            } catch (const Abort &e) {
                EXPECT_EQ(e.message(), c.refusal);
            }
            EXPECT_EQ(f.value(), before) << c.field;
        }
    }
    // The stored row holds the last accepted value of each field: qty1 2.68, qty2 3 and the
    // leap-day date.
    ds->post();
    EXPECT_EQ(dbValue("select qty1::text || ' ' || qty2::text || ' ' || tgl::text from core_t.line "
                      "where ibukti_detail = 101"),
              QVariant("2.68 3 2024-02-29"));
    // Outside Edit or Insert any assignment is refused. A read-only field refuses user assignments
    // but takes the program's own when the flag is passed.
    EXPECT_THROW(ds->field("qty1").setValue(1), DatasetError); // browsing
    ds->edit();
    ds->field("kd_item").setReadOnly(true);
    EXPECT_THROW(ds->field("kd_item").setValue("x"), DatasetError);
    ds->field("kd_item").setValue("21.077", true); // the program's own assignment
    EXPECT_EQ(ds->field("kd_item").asString(), "21.077");
}

// Without a format, numbers show the column's scale (120.500, 1234.50). A three-part format covers
// positive, negative and zero, so zero shows "-" and null shows nothing. Timestamps show
// day/month/year with the time, and drop the time at midnight.
TEST_F(DatasetTest, DisplayTextFollowsTheFormatAndTheColumnScale) {
    Dataset ds(mConnection);
    ds.setSql("select 120.5::numeric(12,3) as kg3, 1234.5::numeric(12,2) as kg, 0::numeric(12,2) as nol, "
              "-7::numeric(12,0) as pcs, null::numeric(12,2) as kosong, 4::int as jumlah, "
              "'2024-03-05'::date as tgl, '2024-03-05 14:07:00'::timestamp as jam, "
              "'2024-03-05'::timestamp as tengah_malam");
    ds.open();
    EXPECT_EQ(ds.field("kg3").displayText(), "120.500");
    EXPECT_EQ(ds.field("kg3").asString(), "120.500");
    EXPECT_EQ(ds.field("kg").displayText(), "1234.50");
    ds.field("kg").setDisplayFormat("#,0.00;-#,0.00;-");
    ds.field("nol").setDisplayFormat("#,0.00;-#,0.00;-");
    ds.field("pcs").setDisplayFormat("#,0;-#,0;-");
    ds.field("kosong").setDisplayFormat("#,0.00;-#,0.00;-");
    ds.field("tgl").setDisplayFormat("dd mmm yyyy");
    EXPECT_EQ(ds.field("kg").displayText(), "1,234.50");
    EXPECT_EQ(ds.field("nol").displayText(), "-");
    EXPECT_EQ(ds.field("pcs").displayText(), "-7");
    EXPECT_EQ(ds.field("kosong").displayText(), "");
    EXPECT_EQ(ds.field("jumlah").displayText(), "4");
    EXPECT_EQ(ds.field("tgl").displayText(), "05 Mar 2024");
    EXPECT_EQ(ds.field("jam").displayText(), "05/03/2024 14:07:00");
    EXPECT_EQ(ds.field("tengah_malam").displayText(), "05/03/2024");
}

TEST_F(DatasetTest, CalculatedFieldsAreFilledForEveryRowAndAfterEachAssignment) {
    auto ds = lines();
    ds->defineField("kg_per_pcs", FieldType::Numeric).setLabel("KG/PCS");
    ds->calcFields = [](Dataset &d) {
        const double pcs = d.field("qty2").asFloat();
        d.field("kg_per_pcs").setValue(pcs ? QVariant(d.field("qty1").asFloat() / pcs) : QVariant());
    };
    ds->setParam("ibukti", 1);
    ds->open();
    Field &calc = ds->field("kg_per_pcs");
    EXPECT_TRUE(calc.isCalculated());
    EXPECT_FALSE(calc.isStored());
    EXPECT_EQ(calc.label(), "KG/PCS");
    EXPECT_DOUBLE_EQ(calc.asFloat(), 2.625);
    EXPECT_DOUBLE_EQ(ds->valueAt(1, calc.index()).toDouble(), 2.25);
    ds->edit();
    ds->field("qty2").setValue(2);
    EXPECT_DOUBLE_EQ(calc.asFloat(), 5.25);
    ds->post();
    // After the post the recalculated value is in the row buffer. After refresh it is computed
    // again from the stored qty2 of 2.
    EXPECT_DOUBLE_EQ(ds->valueAt(0, calc.index()).toDouble(), 5.25);
    ds->refresh();
    EXPECT_DOUBLE_EQ(calc.asFloat(), 5.25);
}

// The row added with key 0 sorts first. Refresh follows key 2 from index 1 to index 2 rather than
// keeping the index. locate matches names regardless of case, and a failed locate leaves the
// cursor in place.
TEST_F(DatasetTest, RefreshKeepsTheCurrentRowByKey) {
    auto ds = headers();
    ds->setOrderBy(":porder", "ibukti");
    ds->open();
    ds->last();
    EXPECT_EQ(ds->field("ibukti").asInteger(), 2);
    mConnection.exec("insert into core_t.header (ibukti, kd_transaksi) values (0, '792')");
    ds->refresh();
    EXPECT_EQ(ds->rowCount(), 3);
    EXPECT_EQ(ds->currentRow(), 2);
    EXPECT_EQ(ds->field("ibukti").asInteger(), 2);
    EXPECT_TRUE(ds->locate("IBUKTI", 0));
    EXPECT_EQ(ds->currentRow(), 0);
    EXPECT_FALSE(ds->locate("ibukti", 99));
    EXPECT_EQ(ds->currentRow(), 0);
}

// ScriptedPrompt collects the messages that would otherwise be shown to the user. Model columns
// are picked by name in any case. The header shows the label where one is set. Display text
// follows the field format, while the edit role gives the raw number.
TEST_F(DatasetTest, GridModelShowsFormattedValuesAndAssignsThroughTheFieldRules) {
    ScriptedPrompt prompt;
    auto ds = lines();
    ds->setParam("ibukti", 1);
    ds->open();
    ds->field("qty1").setLabel("KG").setDisplayFormat("#,0.00;-#,0.00;-");
    DatasetModel model(*ds);
    model.setColumns({"KD_ITEM", "qty1", "qty_double"});
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal), QVariant("KD_ITEM"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal), QVariant("KG"));
    EXPECT_EQ(model.data(model.index(0, 1)), QVariant("10.50"));
    EXPECT_EQ(model.data(model.index(0, 1), Qt::EditRole), QVariant(10.5));

    // A refused cell returns false, reports the field's message and stays in Browse. The cursor
    // has still moved to the edited row.
    EXPECT_FALSE(model.setData(model.index(1, 1), "abc"));
    EXPECT_EQ(prompt.messages(), QStringList{"Isian KG harus berupa angka: abc"});
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_EQ(ds->currentRow(), 1);

    // The accepted edit lives in the field buffer. The model shows it formatted, but the row
    // buffer keeps 2.25 until the post.
    EXPECT_TRUE(model.setData(model.index(1, 1), "1,003.5"));
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(model.data(model.index(1, 1)), QVariant("1,003.50"));
    EXPECT_EQ(ds->valueAt(1, ds->field("qty1").index()), QVariant(2.25)); // not saved yet
    // Moving to another row saves the pending change.
    EXPECT_TRUE(model.setData(model.index(0, 0), "21.111"));
    EXPECT_EQ(dbValue("select qty1::text from core_t.line where ibukti_detail = 102"), QVariant("1003.50"));
    // cancel drops the pending kd_item change on row 0, which is not saved.
    ds->cancel();

    // The per-field read-only flag shows in the flags of its column only.
    ds->field("kd_item").setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);

    resets.clear();
    // Appending grows the model by one row and resets it at least once. cancel removes the row
    // again.
    ds->append();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_GE(resets.count(), 1);
    ds->cancel();
    EXPECT_EQ(model.rowCount(), 2);
}

} // namespace
