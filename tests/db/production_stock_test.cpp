#include "documents.h"
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// The production stages' stock figures (softcone results, dyeing supply, drying supply, the coloured stock
// places of dyeing and drying) never go below nothing: a posting that takes more than a figure holds on its
// day or any later day is refused, and so is unposting a document whose yarn a later document already took.
// Every case works on yarn numbers of its own that the demo department never moved (items the fixture adds),
// dated in the last days.
namespace {

struct Doc {
    std::string table; // header table
    std::string code;
    int daysBack;
    std::string kind; // the header's NO_RESEP (correction kind), may be empty
    Documents::Columns line;
};

// A line of yarn base `base` (five digits) in colour A01, batch B1.
Documents::Columns yarn(const std::string &stage, const std::string &base, Documents::Columns rest) {
    Documents::Columns c{{"kd_item", stage + "." + base}};
    if (stage != "10") {
        c.push_back({"kd_warna", "A01"});
        c.push_back({"no_batch", "B1"});
    }
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

Doc result(const std::string &code, const std::string &base, int daysBack, const std::string &pcs) {
    const std::string stage = code == "791" ? "10" : code == "792" ? "21" : "22";
    const std::string kg = std::to_string(std::stod(pcs) * 1.25);
    return {"bukti", code, daysBack, "",
            yarn(stage, base, {{"kd_sub_lokasi", stage + "-00000"}, {"qty1", kg}, {"qty2", pcs}})};
}

Doc handOver(const std::string &code, const std::string &base, int daysBack, const std::string &pcs) {
    const std::string stage = code == "794" ? "10" : code == "795" ? "21" : "22";
    const std::string to = code == "794" ? "21-10000" : code == "795" ? "22-10000" : "30-00000";
    const std::string kg = std::to_string(std::stod(pcs) * 1.25);
    return {"bukti", code, daysBack, "",
            yarn(stage, base,
                 {{"kd_sub_lokasi", stage + "-00000"}, {"kd_sub_lokasi2", to}, {"qty2", kg}, {"qty7", pcs}})};
}

Doc toll(const std::string &code, const std::string &base, int daysBack, const std::string &pcs) {
    const std::string from = code == "797" ? "21-00000" : "40-10000";
    const std::string to = code == "797" ? "40-10000" : "21-00000";
    const std::string kg = std::to_string(std::stod(pcs) * 1.25);
    return {"bukti_mkl", code, daysBack, "",
            yarn("21", base, {{"kd_sub_lokasi", from}, {"kd_sub_lokasi2", to}, {"qty2", kg}, {"qty7", pcs}})};
}

Doc correction(const std::string &code, const std::string &kind, const std::string &stage, const std::string &place,
               const std::string &base, int daysBack, const std::string &pcs) {
    const std::string kg = std::to_string(std::stod(pcs) * 1.25);
    return {"bukti", code, daysBack, kind,
            yarn(stage, base, {{"kd_sub_lokasi", place}, {"qty4", kg}, {"qty5", pcs}})};
}

// The documents that bring `pcs` pieces of yarn `base` through the stages up to the given code, the last one
// dated `daysBack`, each earlier one a day before the next.
std::vector<Doc> upTo(const std::string &code, const std::string &base, int daysBack, const std::string &pcs) {
    const std::vector<std::string> flow = {"791", "794", "792", "795", "793"};
    std::vector<Doc> docs;
    int last = 0;
    while (flow[last] != code)
        ++last;
    for (int i = 0; i <= last; ++i) {
        const int back = daysBack + last - i;
        const std::string &c = flow[i];
        docs.push_back(c == "794" || c == "795" ? handOver(c, base, back, pcs) : result(c, base, back, pcs));
    }
    return docs;
}

std::vector<Doc> then(std::vector<Doc> docs, const Doc &next) {
    docs.push_back(next);
    return docs;
}

class ProductionStock : public ::testing::Test {
protected:
    ProductionStock() : db("test_db_production_stock"), super(db.conninfo()) {
        // The cases' yarns in the item master (of every stage), as every line names items of the master.
        super.exec("insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_satuan, "
                   "min_stok, isfixed, rasio, rasio2) "
                   "select s || '.' || b, s, 'BENANG UJI ' || b, i.kd_kel, i.kd_sub_kel, i.kd_satuan, 0, '0', "
                   "i.rasio, i.rasio2 "
                   "from generate_series(77700, 77799) b cross join unnest(array['10', '21', '22', '30']) s "
                   "join orvena_db3.item i on i.kd_item = s || '.14601'");
    }

    std::string day(int days) {
        return super.scalar("select (current_date - $1::int)::text", {std::to_string(days)}) + " 10:00";
    }

    int create(const Doc &d) {
        Documents::Columns header;
        if (!d.kind.empty())
            header.push_back({"no_resep", d.kind});
        return Documents::create(super, d.table, d.code, day(d.daysBack), header, {d.line});
    }

    // Posts like the screens do: the refusal (SQLSTATE and message), or nothing when it posted.
    std::optional<PgSession::Failure> tryPost(const Doc &d, int ibukti) {
        super.exec("begin");
        const auto refused = super.attempt("update orvena_db3." + d.table +
                                               " set ispost = '1', no_nota = orvena_db3.fno_urut(kd_transaksi, '-', tgl) "
                                               "where ibukti = $1",
                                           {std::to_string(ibukti)});
        super.exec(refused ? "rollback" : "commit");
        return refused;
    }

    std::string posted(const Doc &d) {
        const int ibukti = create(d);
        if (const auto refused = tryPost(d, ibukti))
            ADD_FAILURE() << d.code << " refused: " << refused->message;
        return number(d, ibukti);
    }

    std::string number(const Doc &d, int ibukti) {
        return super.scalar("select no_nota from orvena_db3." + d.table + " where ibukti = $1",
                            {std::to_string(ibukti)});
    }

    std::string isPost(const std::string &noNota) {
        return super.scalar("select ispost from orvena_db3.bukti where no_nota = $1 union all "
                            "select ispost from orvena_db3.bukti_mkl where no_nota = $1",
                            {noNota});
    }

    long ledgerRows(const std::string &noNota) {
        return std::stol(super.scalar("select count(*) from orvena_db3.kartu_stok where no_nota = $1", {noNota}));
    }

    TestDatabase db;
    PgSession super;
};

} // namespace

// Yarn brought in, then taken onward by a later document: the bringing document cannot be unposted while the
// taking one stands (the message names the taker and asks to unpost it first); after the taker is unposted it
// can. One case per stage figure, every stage of the flow and the toll receipt.
TEST_F(ProductionStock, UnpostingYarnThatALaterDocumentTookIsRefusedUntilTheTakerIsUnposted) {
    struct Case {
        const char *name;
        std::vector<Doc> before; // posted first, stay posted
        Doc bring;
        Doc take;
        const char *figure; // in the refusal
    };
    const std::vector<Case> cases = {
        {"791 results handed over by 794", {}, result("791", "77701", 6, "10"), handOver("794", "77701", 3, "8"),
         "hasil softcone 10.77701"},
        {"794 into the dyeing supply dyed by 792", upTo("791", "77702", 7, "10"), handOver("794", "77702", 6, "10"),
         result("792", "77702", 3, "10"), "pasokan celup 21.77702"},
        {"804 KOREKSI1 making up the dyeing supply, dyed by 792", {},
         correction("804", "KOREKSI1", "21", "21-10000", "77703", 6, "10"), result("792", "77703", 3, "4"),
         "pasokan celup 21.77703"},
        {"792 results handed over by 795", upTo("794", "77704", 7, "10"), result("792", "77704", 6, "10"), handOver("795", "77704", 3, "10"),
         "21.77704 warna A01 batch B1 di lokasi 21-00000"},
        {"795 into the drying supply dried by 793", upTo("792", "77705", 7, "10"),
         handOver("795", "77705", 6, "10"), result("793", "77705", 3, "6"), "pasokan pengering 22.77705"},
        {"793 results handed over to the warehouse by 796",
         upTo("795", "77706", 7, "10"), result("793", "77706", 6, "10"),
         handOver("796", "77706", 3, "10"), "22.77706 warna A01 batch B1 di lokasi 22-00000"},
        {"798 toll receipt handed over by 795", {}, toll("798", "77707", 6, "10"), handOver("795", "77707", 3, "1"),
         "21.77707 warna A01 batch B1 di lokasi 21-00000"},
    };
    PgSession supervisor(db.conninfoAs("supervisor", "supervisor"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const Doc &d : c.before)
            posted(d);
        const std::string bring = posted(c.bring);
        const std::string take = posted(c.take);
        const long bringRows = ledgerRows(bring);

        const auto refused = supervisor.attempt("call orvena_db3.unpost($1)", {bring});
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->sqlstate, "ZV241");
        EXPECT_NE(refused->message.find(c.figure), std::string::npos) << refused->message;
        EXPECT_NE(refused->message.find("sudah diambil oleh " + take), std::string::npos) << refused->message;
        EXPECT_NE(refused->message.find("Batalkan (unpost) dulu " + take), std::string::npos) << refused->message;
        EXPECT_EQ(isPost(bring), "1");
        EXPECT_EQ(ledgerRows(bring), bringRows);

        EXPECT_FALSE(supervisor.attempt("call orvena_db3.unpost($1)", {take}).has_value());
        EXPECT_FALSE(supervisor.attempt("call orvena_db3.unpost($1)", {bring}).has_value());
        EXPECT_EQ(isPost(bring), "0");
        EXPECT_EQ(ledgerRows(bring), 0);
    }
}

// The kept figures equal the ledger's own sums on every day, after postings, refusals and unpostings.
TEST_F(ProductionStock, TheKeptFiguresEqualTheLedgerOnEveryDay) {
    posted(result("791", "77731", 9, "20"));
    posted(handOver("794", "77731", 8, "16"));
    posted(result("792", "77731", 7, "12"));
    posted(handOver("795", "77731", 6, "10"));
    const std::string dried = posted(result("793", "77731", 5, "6"));
    const std::string sent = posted(handOver("796", "77731", 2, "4"));
    PgSession supervisor(db.conninfoAs("supervisor", "supervisor"));
    ASSERT_FALSE(supervisor.attempt("call orvena_db3.unpost($1)", {sent}).has_value());
    ASSERT_FALSE(supervisor.attempt("call orvena_db3.unpost($1)", {dried}).has_value());
    posted(result("793", "77731", 3, "5"));

    for (int back : {10, 8, 6, 4, 3, 0}) {
        SCOPED_TRACE(back);
        const std::string differing = super.scalar(
            "with kept as (select * from orvena_db3.fsaldo_produksi($1::date, 'L') where kd_item like '%.77731' "
            "              union all select * from orvena_db3.fsaldo_produksi($1::date, 'K') "
            "                        where kd_item like '%.77731'), "
            "     ledger as (select coalesce(x.kd_sub_lokasi, '') as kd_sub_lokasi, x.kd_item, "
            "                       coalesce(x.kd_warna, '') as kd_warna, coalesce(x.no_batch, '') as no_batch, "
            "                       sum(x.qty_in - x.qty_out) as kg, sum(x.qty_in2 - x.qty_out2) as pcs "
            "                from orvena_db3.kartu_stok x "
            "                where x.kd_item like '%.77731' and x.kd_lokasi in ('21', '22') "
            "                  and x.jns_lokasi = 'LOKASI' and x.tgl < $1::date + 1 "
            "                group by 1, 2, 3, 4 having sum(x.qty_in - x.qty_out) <> 0 "
            "                                        or sum(x.qty_in2 - x.qty_out2) <> 0 "
            "                union all "
            "                select '22-10000', '22.' || substr(x.kd_item, 4, 5), x.kd_warna, x.no_batch, "
            "                       sum(case when x.kd_transaksi = '795' then x.qty_in else -x.qty_in end), "
            "                       sum(case when x.kd_transaksi = '795' then x.qty_in2 else -x.qty_in2 end) "
            "                from orvena_db3.kartu_stok x "
            "                where x.kd_item like '%.77731' and x.tgl < $1::date + 1 "
            "                  and ((x.kd_transaksi = '795' and x.kd_sub_lokasi = '22-10000') "
            "                       or (x.kd_transaksi = '793' and x.kd_sub_lokasi = '22-00000')) "
            "                group by 1, 2, 3, 4 having sum(case when x.kd_transaksi = '795' then x.qty_in "
            "                                                    else -x.qty_in end) <> 0) "
            "select count(*) from ((table kept except table ledger) union all (table ledger except table kept)) d",
            {day(back)});
        EXPECT_EQ(differing, "0");
    }
    EXPECT_EQ(super.scalar("select pcs from orvena_db3.fsaldo_produksi(current_date, 'K') where kd_item = '22.77731'"),
              "5.0000");
}

// Postings that take from a figure: refused when the figure would end below nothing on the document's day
// or a later day, with nothing written; the same document posts once the yarn is there. The takings that fit
// exactly post. A backdated taking cannot take what later documents already took.
TEST_F(ProductionStock, PostingThatTakesMoreThanTheStockHoldsIsRefused) {
    struct Case {
        const char *name;
        std::vector<Doc> before; // posted first
        Doc take;
        const char *figure;    // in the refusal; nullptr: the taking posts
        int shortDaysBack;     // the day the figure would go below nothing
        const char *shortBy;   // the figure on that day, with its unit
        std::vector<int> takers; // indexes into `before` of the later documents the refusal names
    };
    const std::vector<Case> cases = {
        {"794 hands over more softcone results than there are", {result("791", "77741", 6, "10")},
         handOver("794", "77741", 3, "12"), "stok hasil softcone 10.77741 di lokasi 10-00000", 3, "-2.5 Kg", {}},
        {"794 hands over exactly the softcone results", {result("791", "77742", 6, "10")},
         handOver("794", "77742", 3, "10"), nullptr, 0, "", {}},
        {"799 KOREKSI2_OUT takes more softcone results than there are", {result("791", "77743", 6, "10")},
         correction("799", "KOREKSI2_OUT", "10", "10-00000", "77743", 3, "11"),
         "stok hasil softcone 10.77743 di lokasi 10-00000", 3, "-1.25 Kg", {}},
        {"792 dyes more than the dyeing supply", upTo("794", "77744", 6, "10"), result("792", "77744", 3, "12"),
         "stok pasokan celup 21.77744 di lokasi 21-10000", 3, "-2 Pcs", {}},
        {"804 KOREKSI1 lowers the dyeing supply below nothing", upTo("794", "77745", 6, "10"),
         correction("804", "KOREKSI1", "21", "21-10000", "77745", 3, "-11"),
         "stok pasokan celup 21.77745 di lokasi 21-10000", 3, "-1 Pcs", {}},
        {"795 hands over more dyed yarn than the place holds", upTo("792", "77746", 6, "10"),
         handOver("795", "77746", 3, "11"), "stok 21.77746 warna A01 batch B1 di lokasi 21-00000", 3, "-1 Pcs", {}},
        {"797 sends more dyed yarn to toll dyeing than the place holds", upTo("792", "77747", 6, "10"),
         toll("797", "77747", 3, "15"), "stok 21.77747 warna A01 batch B1 di lokasi 21-00000", 3, "-5 Pcs", {}},
        {"804 KELUAR PROSES takes more dyed yarn than the place holds", upTo("792", "77748", 6, "10"),
         correction("804", "KELUAR PROSES", "21", "21-00000", "77748", 3, "-12"),
         "stok 21.77748 warna A01 batch B1 di lokasi 21-00000", 3, "-2 Pcs", {}},
        {"793 dries more than the drying supply", upTo("795", "77749", 6, "10"), result("793", "77749", 3, "14"),
         "stok pasokan pengering 22.77749 warna A01 batch B1 di lokasi 22-10000", 3, "-4 Pcs", {}},
        {"796 hands over more dried yarn than the place holds", upTo("793", "77750", 6, "10"),
         handOver("796", "77750", 3, "10.5"), "stok 22.77750 warna A01 batch B1 di lokasi 22-00000", 3, "-0.5 Pcs",
         {}},
        {"792 dated before the supply arrived", upTo("794", "77751", 3, "10"), result("792", "77751", 5, "4"),
         "stok pasokan celup 21.77751 di lokasi 21-10000", 5, "-4 Pcs", {}},
        {"backdated 795 takes what a later 795 already took",
         then(upTo("792", "77752", 8, "10"), handOver("795", "77752", 2, "8")), handOver("795", "77752", 5, "4"),
         "stok 21.77752 warna A01 batch B1 di lokasi 21-00000", 2, "-2 Pcs", {3}},
        {"backdated 795 takes what is left after the later 795",
         then(upTo("792", "77753", 8, "10"), handOver("795", "77753", 2, "8")), handOver("795", "77753", 5, "2"),
         nullptr, 0, "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> before;
        for (const Doc &d : c.before)
            before.push_back(posted(d));
        const std::string base = c.take.line.front().second.substr(3);
        const std::string movementsBefore =
            super.scalar("select count(*) from orvena_db3.kartu_stok where kd_item like $1", {"%." + base});
        const std::string figuresBefore = super.scalar(
            "select string_agg(concat_ws(' ', jenis, kd_sub_lokasi, kd_item, kg, pcs), ', ' order by 1) "
            "from orvena_db3.stok_produksi where kd_item like $1",
            {"%." + base});

        const int ibukti = create(c.take);
        const auto refused = tryPost(c.take, ibukti);
        if (!c.figure) {
            EXPECT_FALSE(refused.has_value()) << refused->message;
            continue;
        }
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->sqlstate, "ZV240");
        const std::string onDay =
            super.scalar("select to_char(current_date - $1::int, 'DD/MM/YYYY')", {std::to_string(c.shortDaysBack)});
        EXPECT_NE(refused->message.find(std::string("Maaf, ") + c.figure + " tidak cukup: "), std::string::npos)
            << refused->message;
        EXPECT_NE(refused->message.find("dengan dokumen ini stok tanggal " + onDay + " menjadi " + c.shortBy +
                                        " ! Tidak bisa di-POST."),
                  std::string::npos)
            << refused->message;
        const bool later = refused->message.find("sudah diambil dokumen sesudahnya") != std::string::npos;
        EXPECT_EQ(later, !c.takers.empty()) << refused->message;
        for (int taker : c.takers)
            EXPECT_NE(refused->message.find(before[taker]), std::string::npos) << refused->message;
        EXPECT_EQ(super.scalar("select ispost from orvena_db3." + c.take.table + " where ibukti = $1",
                               {std::to_string(ibukti)}),
                  "0");
        EXPECT_EQ(super.scalar("select count(*) from orvena_db3.kartu_stok where kd_item like $1", {"%." + base}),
                  movementsBefore);
        EXPECT_EQ(super.scalar("select string_agg(concat_ws(' ', jenis, kd_sub_lokasi, kd_item, kg, pcs), ', ' "
                               "order by 1) from orvena_db3.stok_produksi where kd_item like $1",
                               {"%." + base}),
                  figuresBefore);
    }
}

// A refused posting posts once the department brought the yarn it lacked (a second batch through the stages
// before), and then the yarn it took is gone for the next taker.
TEST_F(ProductionStock, ARefusedPostingPostsOnceTheYarnIsThere) {
    for (const Doc &d : upTo("792", "77761", 6, "10"))
        posted(d);
    const Doc take = handOver("795", "77761", 2, "14");
    const int ibukti = create(take);
    const auto first = tryPost(take, ibukti);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->sqlstate, "ZV240");

    for (const Doc &d : upTo("792", "77761", 4, "4"))
        posted(d);
    const auto second = tryPost(take, ibukti);
    EXPECT_FALSE(second.has_value()) << second->message;
    EXPECT_EQ(super.scalar("select pcs from orvena_db3.stok_produksi where jenis = 'L' and kd_item = '21.77761' "
                           "and kd_sub_lokasi = '21-00000'"),
              "0.0000");

    const Doc more = handOver("795", "77761", 1, "1");
    const auto third = tryPost(more, create(more));
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->sqlstate, "ZV240");
}
