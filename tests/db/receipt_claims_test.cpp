#include "documents.h"
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// A hand-over 796 reaches the coloured-yarn warehouse through one posted receipt 881 at most, whatever the
// order of fetches, reference edits, deletes, postings and unpostings, and whoever writes the claims.
namespace {

using Documents::Columns;

class ReceiptClaims : public ::testing::Test {
protected:
    ReceiptClaims()
        : db("test_db_receipt_claims")
        , super(db.conninfo())
        , op(db.conninfoAs("operator", "operator"))
        , sup(db.conninfoAs("supervisor", "supervisor")) {}

    // A posted hand-over of `pieces` cones of the cotton 30s at 1.25 kg, dried the day before; its number.
    std::string handOver(int pieces, const std::string &batch) {
        const std::string p = std::to_string(pieces);
        Documents::bringYarn(super, "793", "14601", "A01", batch, pieces, "2027-03-06");
        return Documents::posted(super, "bukti", "796", "2027-03-07 14:00", {{"jenis", "-"}},
                                 {{{"kd_item", "22.14601"},
                                   {"kd_warna", "A01"},
                                   {"no_batch", batch},
                                   {"kd_sub_lokasi", "22-00000"},
                                   {"kd_sub_lokasi2", "22-10000"},
                                   {"rasio", "1.25"},
                                   {"qty7", p},
                                   {"qty2", std::to_string(pieces * 1.25)}}});
    }
    // An unposted receipt 881 stored by the clerk with `reference` in NO_BUKTI; its register number.
    std::string receipt(const std::string &reference) {
        return op.scalar("insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, ispost, "
                         "no_bukti) values ('881', '2027-03-08 10:00', '0', 'E', '220', 'IN', '0', $1) "
                         "returning ibukti",
                         {reference});
    }
    // The clerk's fetch into receipt `r`: of the number it carries, or of `number` typed anew.
    std::string fetch(const std::string &r) {
        return op.scalar("select hasil from orvena_db3.fambil_terima($1)", {r});
    }
    std::string fetch(const std::string &r, const std::string &number) {
        return op.scalar("select hasil from orvena_db3.fambil_terima($1, $2)", {r, number});
    }
    // The clerk types a line himself: `pieces` cones of the cotton 30s of the batch.
    void typedLine(const std::string &r, int pieces, const std::string &batch) {
        op.exec("insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, no_batch, rasio, qty6, qty1, "
                "kd_sub_lokasi) values ($1, '30.14601', 'A01', $3, 1.25, $2, $2::numeric * 1.25, '30-00000')",
                {r, std::to_string(pieces), batch});
    }
    static std::string postSql(const std::string &r) {
        return "update orvena_db3.bukti4 set ispost = '1' where ibukti = " + r;
    }
    std::optional<PgSession::Failure> post(const std::string &r) { return op.attempt(postSql(r)); }
    // Pieces the warehouse received of the batch.
    std::string received(const std::string &batch) {
        return super.scalar("select coalesce(sum(qty_in2), 0)::numeric(18,0) from orvena_db3.kartu_stok "
                            "where kd_transaksi = '881' and no_batch = $1",
                            {batch});
    }
    std::string claims() {
        return super.scalar("select coalesce(string_agg(ibukti || ':' || sumber || ':' || no_nota, ',' "
                            "order by ibukti), '-') from orvena_db3.bukti4_ambil");
    }
    bool waitsForLock(PgSession &session) {
        for (int i = 0; i < 400; ++i) {
            if (super.scalar("select wait_event_type from pg_stat_activity where pid = " +
                             std::to_string(session.pid())) == "Lock")
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    TestDatabase db;
    PgSession super;
    PgSession op;
    PgSession sup;
};

void expectRefused(const std::optional<PgSession::Failure> &failure, const std::string &sqlstate,
                   const std::string &message) {
    ASSERT_TRUE(failure) << "accepted";
    EXPECT_EQ(failure->sqlstate, sqlstate) << failure->message;
    EXPECT_EQ(failure->message, message);
}

} // namespace

// A refused fetch keeps the claim of the hand-over the receipt holds, so another receipt cannot take that
// hand-over again. The reference of a receipt holding a claim changes only through the fetch; one changed
// otherwise (older data, a superuser's session) keeps the receipt from being posted.
TEST_F(ReceiptClaims, ARefusedFetchKeepsTheClaimAndAChangedReferenceCannotBePosted) {
    const std::string a = handOver(8, "K-A");
    const std::string b = handOver(4, "K-B");
    // Receipt 3 fetched b; its clerk cannot change the reference, a superuser's session did: b stays taken
    // by it.
    const std::string r3 = receipt(b);
    ASSERT_EQ(fetch(r3), "OK");
    const std::string toOther = "update orvena_db3.bukti4 set no_bukti = 'LAIN-01' where ibukti = " + r3;
    expectRefused(op.attempt(toOther), "ZV123",
                  "Maaf, No. Bukti hanya bisa diganti lewat Ambil Data ! (No. Bukti " + b + ", diketik LAIN-01)");
    super.exec(toOther);

    const std::string r1 = receipt(a);
    ASSERT_EQ(fetch(r1), "OK");
    // The reference is changed to b and the fetch of b refused: receipt 1 keeps a, another receipt cannot
    // take it again, and receipt 1 is not posted on b with a's lines.
    expectRefused(op.attempt("update orvena_db3.bukti4 set no_bukti = $1 where ibukti = " + r1, {b}), "ZV123",
                  "Maaf, No. Bukti hanya bisa diganti lewat Ambil Data ! (No. Bukti " + a + ", diketik " + b + ")");
    super.exec("update orvena_db3.bukti4 set no_bukti = $1 where ibukti = " + r1, {b});
    EXPECT_EQ(fetch(r1), "DUPLIKAT");
    EXPECT_EQ(claims(), r3 + ":796:" + b + "," + r1 + ":796:" + a);
    const std::string r2 = receipt(a);
    EXPECT_EQ(fetch(r2), "DUPLIKAT");
    EXPECT_EQ(super.scalar("select count(*) from orvena_db3.bukti_detail4 where ibukti = " + r2), "0");
    expectRefused(post(r1), "ZV121",
                  "Maaf, No. Bukti " + b + " bukan No Nota yang di-Ambil Data (" + a +
                      "), silahkan Ambil Data ulang !");

    // The number handed to the fetch becomes the reference only when the fetch succeeds.
    super.exec("update orvena_db3.bukti4 set no_bukti = $1 where ibukti = " + r1, {a});
    EXPECT_EQ(fetch(r1, b), "DUPLIKAT");
    EXPECT_EQ(fetch(r1, "796-0000-9999"), "TIDAK_ADA");
    EXPECT_EQ(super.scalar("select no_bukti || ' ' || keterangan from orvena_db3.bukti4 where ibukti = " + r1),
              a + " " + a);
    EXPECT_EQ(claims(), r3 + ":796:" + b + "," + r1 + ":796:" + a);
    EXPECT_FALSE(post(r1));
    expectRefused(post(r3), "ZV121",
                  "Maaf, No. Bukti LAIN-01 bukan No Nota yang di-Ambil Data (" + b +
                      "), silahkan Ambil Data ulang !");
    // Nor may a receipt with typed lines that names the hand-over another receipt holds.
    op.exec("update orvena_db3.bukti4 set no_bukti = $1 where ibukti = " + r2, {b});
    typedLine(r2, 4, "K-B");
    expectRefused(post(r2), "ZV121",
                  "Maaf, No Nota " + b + " sudah di-Ambil Data penerimaan lain, tidak bisa di-POST !");
    op.exec("delete from orvena_db3.bukti4 where ibukti = " + r2);
    EXPECT_EQ(received("K-A"), "8");
    EXPECT_EQ(received("K-B"), "0");

    // Fetched again under its own number, receipt 3 is posted.
    EXPECT_EQ(fetch(r3, b), "OK");
    EXPECT_FALSE(post(r3));
    EXPECT_EQ(received("K-B"), "4");
}

// Claims are written by the fetch only: an operator's own statements on them are refused and change nothing.
TEST_F(ReceiptClaims, OperatorsCannotWriteClaims) {
    const std::string a = handOver(5, "K-W");
    const std::string r1 = receipt(a);
    ASSERT_EQ(fetch(r1), "OK");
    const std::string r2 = receipt("");
    const std::string before = claims();
    for (const std::string &sql :
         {"delete from orvena_db3.bukti4_ambil where ibukti = " + r1,
          "insert into orvena_db3.bukti4_ambil (ibukti, sumber, no_nota) values (" + r2 + ", '796', 'X')",
          "update orvena_db3.bukti4_ambil set ibukti = " + r2 + " where ibukti = " + r1,
          std::string("truncate orvena_db3.bukti4_ambil")}) {
        SCOPED_TRACE(sql);
        const auto failure = op.attempt(sql);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->sqlstate, "42501") << failure->message;
    }
    EXPECT_EQ(claims(), before);
    op.exec("update orvena_db3.bukti4 set no_bukti = $1 where ibukti = " + r2, {a});
    EXPECT_EQ(fetch(r2), "DUPLIKAT");
    // Deleting the unposted receipt lets its claim go with it.
    op.exec("delete from orvena_db3.bukti4 where ibukti = " + r1);
    EXPECT_EQ(fetch(r2), "OK");
    EXPECT_EQ(claims(), r2 + ":796:" + a);
}

// Two clerks post at the same moment two receipts with typed lines that name one hand-over: the second
// posting waits for the first and is refused.
TEST_F(ReceiptClaims, TwoPostingsOfReceiptsOfOneHandOverTakeTurns) {
    const std::string a = handOver(6, "K-C");
    const std::string r1 = receipt(a);
    const std::string r2 = receipt(a);
    typedLine(r1, 6, "K-C");
    typedLine(r2, 6, "K-C");
    PgSession first(db.conninfoAs("operator", "operator"));
    PgSession second(db.conninfoAs("operator", "operator"));
    first.exec("begin");
    first.exec(postSql(r1));
    second.send(postSql(r2));
    EXPECT_TRUE(waitsForLock(second));
    first.exec("commit");
    const auto refused = second.finish();
    const std::string number = super.scalar("select no_nota from orvena_db3.bukti4 where ibukti = " + r1);
    expectRefused(refused, "ZV121",
                  "Maaf, No Nota " + a + " sudah diterima gudang di No Nota " + number +
                      ", tidak bisa di-POST lagi !");
    EXPECT_EQ(received("K-C"), "6");
}

// A hand-over a posted receipt took stays posted until that receipt is unposted; the receipt is posted
// again only while its hand-over is.
TEST_F(ReceiptClaims, AReceivedHandOverIsUnpostedOnlyAfterItsReceipt) {
    const std::string a = handOver(3, "K-U");
    const std::string typedFor = handOver(2, "K-T");
    const std::string r1 = receipt(a);
    ASSERT_EQ(fetch(r1), "OK");
    ASSERT_FALSE(post(r1));
    const std::string r2 = receipt(typedFor);
    typedLine(r2, 2, "K-T");
    ASSERT_FALSE(post(r2));
    const struct {
        std::string handOver;
        std::string receipt;
    } cases[] = {{a, r1}, {typedFor, r2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.handOver);
        const std::string number =
            super.scalar("select no_nota from orvena_db3.bukti4 where ibukti = " + c.receipt);
        expectRefused(sup.attempt("call orvena_db3.unpost($1)", {c.handOver}), "ZV122",
                      "Maaf, No Nota " + c.handOver + " sudah diterima gudang di No Nota " + number +
                          ", unpost penerimaan itu dulu !");
        EXPECT_EQ(super.scalar("select ispost from orvena_db3.bukti where no_nota = $1", {c.handOver}), "1");
        EXPECT_FALSE(sup.attempt("call orvena_db3.unpost($1)", {number}));
        EXPECT_FALSE(sup.attempt("call orvena_db3.unpost($1)", {c.handOver}));
        EXPECT_EQ(super.scalar("select ispost from orvena_db3.bukti where no_nota = $1", {c.handOver}), "0");
    }
    // The receipt still holds the claim of its unposted hand-over, but is not posted on it.
    expectRefused(post(r1), "ZV121",
                  "Maaf, No Nota " + a + " tidak ada atau belum di-POST, silahkan Ambil Data ulang !");
    super.exec("update orvena_db3.bukti set ispost = '1' where no_nota = '" + a + "'");
    EXPECT_FALSE(post(r1));
    EXPECT_EQ(received("K-U"), "3");
}

// A receipt whose reference names a hand-over that is not posted (unposted after it was stored, so the fetch
// finds nothing) cannot be posted with lines typed by the clerk; once the hand-over is posted again and
// fetched, it can. A reference that names no hand-over at all keeps the clerk's typed lines postable.
TEST_F(ReceiptClaims, AReceiptOfAnUnpostedHandOverIsNotPosted) {
    const std::string number = handOver(10, "U1");
    ASSERT_FALSE(sup.attempt("call orvena_db3.unpost($1)", {number}).has_value());
    const std::string r = receipt(number);
    EXPECT_EQ(fetch(r), "TIDAK_ADA");
    typedLine(r, 10, "U1");
    const auto refused = post(r);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->sqlstate, "ZV121");
    EXPECT_NE(refused->message.find("belum di-POST"), std::string::npos) << refused->message;
    EXPECT_EQ(received("U1"), "0");

    super.exec("update orvena_db3.bukti set ispost = '1' where no_nota = $1", {number});
    EXPECT_EQ(fetch(r), "OK");
    EXPECT_FALSE(post(r).has_value());
    EXPECT_EQ(received("U1"), "10");

    // A reference that names no hand-over at all is refused too; typed lines without a reference post.
    const std::string typed = receipt("SJ-TANPA-SERAH-TERIMA");
    typedLine(typed, 4, "U2");
    const auto nothing = post(typed);
    ASSERT_TRUE(nothing.has_value());
    EXPECT_EQ(nothing->sqlstate, "ZV121");
    super.exec("update orvena_db3.bukti4 set no_bukti = null where ibukti = $1", {typed});
    EXPECT_FALSE(post(typed).has_value());
}

// A login's own trigger, on its own temporary table, is a trigger too, but it takes no posting key: only
// the database's own routines take them. A clerk who tries, and then keeps the transaction open, holds back
// neither the receipt of the hand-over nor an issue of a recipe.
TEST_F(ReceiptClaims, OnlyTheDatabasesOwnRoutinesTakePostingKeys) {
    const std::string a = handOver(7, "K-K");
    const std::string r = receipt(a);
    ASSERT_EQ(fetch(r), "OK");

    PgSession clerk(db.conninfoAs("operator", "operator"));
    clerk.exec("create temporary table antre (kunci text)");
    clerk.exec("create function pg_temp.ambil_kunci() returns trigger language plpgsql as "
               "$$ begin perform orvena_db3.kunci_posting(new.kunci); return new; end $$");
    clerk.exec("create trigger ambil_kunci before insert on pg_temp.antre "
               "for each row execute function pg_temp.ambil_kunci()");
    for (const std::string &key : {"terima|796|" + a, std::string("resep681|R-0001")}) {
        SCOPED_TRACE(key);
        clerk.exec("begin");
        expectRefused(clerk.attempt("insert into pg_temp.antre values ($1)", {key}), "42501",
                      "Maaf, kunci ini hanya untuk posting dokumen !");
        clerk.exec("rollback");
    }

    // Had a key been taken, the transaction left open would hold it: the receipt's posting goes on at once.
    clerk.exec("begin");
    clerk.attempt("insert into pg_temp.antre values ($1)", {"terima|796|" + a});
    PgSession poster(db.conninfoAs("operator", "operator"));
    poster.send(postSql(r));
    bool posted = false;
    for (int i = 0; i < 150 && !posted; ++i) {
        posted = !poster.busy();
        if (!posted)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    clerk.exec("rollback");
    const auto failure = poster.finish();
    EXPECT_TRUE(posted) << "the receipt's posting waited for the clerk's open transaction";
    EXPECT_FALSE(failure) << failure->message;
    EXPECT_EQ(received("K-K"), "7");
}
