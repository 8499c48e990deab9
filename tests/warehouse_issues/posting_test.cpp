#include "issues_fixture.h"

#include "core/connection.h"
#include "core/dberror.h"

#include <QThread>

#include <atomic>
#include <thread>

// Posting checks the stock again, as it stands when the posting runs: two clerks' issues that each fit the
// stock they were picked from cannot both leave the last kilograms; postings of the same stock wait for each
// other.
class PostingTest : public IssuesTest {
public:
    static void SetUpTestSuite() {
        createIssuesDatabase("warehouse_issues_posting");
        receive("30.14699", "A01", 10, 8);
    }

protected:
    // An unposted 682 issue of `pieces` cones of the test yarn's A01 row, stored through the screen.
    QString storeIssue(int pieces) {
        TValidasiKeluarBBFrm *screen = openIssue();
        EXPECT_TRUE(screen);
        newDocument(*screen, prompt);
        EXPECT_TRUE(pick(*screen, "UJI", "MERAH"));
        screen->QDetail().field("qty8").setValue(pieces);
        screen->QDetail().field("status").setValue("LUSI");
        EXPECT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
        return screen->QMaster().field("ibukti").asString();
    }
};

TEST_F(PostingTest, TwoClerksCannotBothTakeTheLastKilograms) {
    const QString first = storeIssue(8);
    const QString second = storeIssue(8);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());

    // Clerk one posts and has not committed yet; clerk two's posting waits for it.
    Connection one;
    one.open(QString::fromStdString(database->conninfoAs("operator", "operator")));
    one.exec(QStringLiteral("begin"));
    one.exec(QStringLiteral("update orvena_db3.bukti4 set ispost = '1' where ibukti = $1"), {first.toInt()});
    std::atomic<bool> done{false};
    QString refusal;
    std::thread two([&] {
        Connection connection;
        connection.open(QString::fromStdString(database->conninfoAs("operator", "operator")));
        try {
            connection.exec(QStringLiteral("update orvena_db3.bukti4 set ispost = '1' where ibukti = $1"),
                            {second.toInt()});
        } catch (const DbError &error) {
            refusal = error.message();
        }
        done = true;
    });
    // Wait until the second posting is blocked on the first (a lock the first holds; it waits at most the
    // logins' ten seconds).
    for (int i = 0; i < 500 && scalar("select count(*) from pg_locks where not granted") == "0"; ++i)
        QThread::msleep(10);
    EXPECT_FALSE(done) << "the second posting did not wait";
    one.exec(QStringLiteral("commit"));
    two.join();
    EXPECT_TRUE(refusal.startsWith("Tidak boleh lebih dari Stok Gudang ! (30.14699, warna A01, lokasi 30-00000: "
                                   "stok 0 Kg / 0 Pcs, diambil 10 Kg / 8 Pcs)"))
        << refusal.toStdString();
    EXPECT_EQ(scalar("select string_agg(ispost, ',' order by ibukti) from orvena_db3.bukti4 where ibukti in (" +
                     first.toStdString() + ", " + second.toStdString() + ")"),
              "1,0");
    EXPECT_EQ(scalar("select (sum(qty_in - qty_out))::text from orvena_db3.gd_stok4 "
                     "where kd_item = '30.14699' and kd_warna = 'A01'"),
              "0.0000");
}

TEST_F(PostingTest, TheScreenShowsTheRefusalAndTheDocumentStaysUnposted) {
    receive("30.14699", "A01", 10, 8);
    const QString over = storeIssue(2); // fits the row when picked; the stock is gone by the posting
    TValidasiKeluarBBFrm *screen = qobject_cast<TValidasiKeluarBBFrm *>(screens.last().data());
    ASSERT_TRUE(screen);
    database->exec("do $$ declare h integer; begin "
                   "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status) "
                   "values ('686', localtimestamp(0), '0', 'E', '220', 'OUT') returning ibukti into h; "
                   "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, kd_sub_lokasi, kd_sub_lokasi2, "
                   "  qty3, qty8, status) "
                   "select h, '30.14699', 'A01', '30-10000', '30-00000', sum(qty_in - qty_out), "
                   "       sum(qty_in2 - qty_out2), 'LUSI' "
                   "from orvena_db3.gd_stok4 where kd_item = '30.14699' and kd_warna = 'A01'; "
                   "update orvena_db3.bukti4 set ispost = '1' where ibukti = h; end $$;");
    prompt.clearShown();
    screen->postingBox()->setChecked(true);
    EXPECT_FALSE(screen->BtnSimpanClick());
    EXPECT_TRUE(prompt.texts().join(" | ").contains("Tidak boleh lebih dari Stok Gudang !"))
        << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(scalar("select ispost || coalesce(no_nota, '-') from orvena_db3.bukti4 where ibukti = " +
                     over.toStdString()),
              "0-");
}
