#include "jetdyeing_fixture.h"

#include "core/dberror.h"

// The balances the posting keeps for jet dyeing give what a sum over every jet-dyeing movement gives, after
// posting, unposting and for documents dated ahead; the work-in-process rows belong to the session that
// filled them, and a clerk reads them only through their view.
class JetBalancesTest : public JetDyeingTest {
public:
    static void SetUpTestSuite() { createJetDatabase("jetdyeing_balances"); }

protected:
    // The open balances as the lists read them, and as summed over the ledger up to now: "balance order
    // colour qty; ...".
    static std::string listed() {
        return database->scalar(
            "select string_agg(b, '; ' order by b) from (select s.saldo || ' ' || s.no_order || ' ' || "
            "coalesce(s.kd_warna, '-') || ' ' || s.qty::integer as b from ("
            "  select '810' as saldo, * from orvena_db3.fsaldo_jetdyeing('810') union all "
            "  select '811', * from orvena_db3.fsaldo_jetdyeing('811')) s where s.no_order like 'ORD-B%') x");
    }
    static std::string summed() {
        return database->scalar(
            "select string_agg(b, '; ' order by b) from (select left(coalesce(kd_item1, kd_item2), 3) || ' ' "
            "|| "
            "no_order || ' ' || coalesce(kd_warna, '-') || ' ' || sum(qty_in2 - qty_out2)::integer as b "
            "from orvena_db3.gd_stok2 where tgl <= localtimestamp(0) and no_order like 'ORD-B%' "
            "group by left(coalesce(kd_item1, kd_item2), 3), no_order, kd_warna "
            "having sum(qty_in2 - qty_out2) <> 0) x");
    }
};

TEST_F(JetBalancesTest, TheOpenBalancesFollowPostingUnpostingAndDocumentsDatedAhead) {
    // Unposts the posted document of `code` of the order ORD-B1.
    const auto unpostJet = [](const char *code) {
        database->exec(std::string("do $$ declare n varchar; begin select h.no_nota into n from orvena_db3.bukti2 h "
                                   "join orvena_db3.bukti_detail2 d using (ibukti) where h.kd_transaksi = '") +
                       code + "' and h.ispost = '1' and d.no_order = 'ORD-B1'; call orvena_db3.unpost(n); end $$");
    };
    struct Step {
        const char *name;
        std::function<void()> act;
        std::string expected;
    };
    const QVector<Step> steps = {
        {"an order received",
         [] { postJet("810", "localtimestamp(0) - interval '2 days'", "777", "ORD-B1", "null", 100); },
         "810 ORD-B1 - 100"},
        {"part of it dyed",
         [] {
             postJet("811", "localtimestamp(0) - interval '1 day'", "777", "ORD-B1", "'A01'", 40, "HASIL");
         },
         "810 ORD-B1 - 60; 811 ORD-B1 A01 40"},
        {"an issue dated tomorrow does not count yet",
         [] { postJet("812", "localtimestamp(0) + interval '1 day'", "777", "ORD-B1", "'A01'", 10, "OUT"); },
         "810 ORD-B1 - 60; 811 ORD-B1 A01 40"},
        {"the dyeing is not unposted while the issue dated tomorrow holds its cloth",
         [&] { EXPECT_ANY_THROW(unpostJet("811")); },
         "810 ORD-B1 - 60; 811 ORD-B1 A01 40"},
        {"the issue unposted, then the dyeing",
         [&] {
             unpostJet("812");
             unpostJet("811");
         },
         "810 ORD-B1 - 100"},
        {"the rest of the order corrected away",
         [] { postJet("814", "localtimestamp(0)", "777", "ORD-B1", "null", 100, "SISA ORDER"); }, ""},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(listed(), s.expected);
        EXPECT_EQ(summed(), s.expected);
    }
}

TEST_F(JetBalancesTest, WorkInProcessRowsBelongToTheSessionThatFilledThem) {
    // The clerk's own fill shows through the view; the raw table is not the clerk's to read.
    connection->exec(QStringLiteral("call orvena_db3.proc_wip_jetdyeing(current_date, current_date)"));
    EXPECT_GT(connection->scalar(QStringLiteral("select count(*) from orvena_db3.wip_jetdyeing")).toInt(), 0);
    try {
        connection->scalar(QStringLiteral("select count(*) from orvena_db3.wip_jetdyeing_isi"));
        ADD_FAILURE() << "the raw work table was readable";
    } catch (const DbError &error) {
        EXPECT_EQ(error.sqlState(), "42501");
    }
    // Another session sees none of these rows.
    EXPECT_EQ(database->scalar("select count(*) from orvena_db3.wip_jetdyeing"), "0");
}
