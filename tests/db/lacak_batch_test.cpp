#include "pgsession.h"
#include "support/testdatabase.h"
#include "support/tracefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

// Batch tracing over one lot that passes every step, split into two batches at dyeing, merged again on one
// hand-over and one receipt, and issued by two issues without batch and one with it
// (support/tracefixture.h). The tree is read as the clerk's operator login reads it.
namespace {

class LacakBatch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new TestDatabase("test_db_lacak_batch");
        db->exec(kTraceFixtureSql);
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    LacakBatch() : op(db->conninfoAs("operator", "operator")) {}

    // The tree as text, one node a row in the order shown: a direction by its name, a step by its number,
    // kilograms/pieces and (where the step before it is on the way) what went in, what is still at the stage
    // and the loss, "[catatan]"
    // when it explains something; a line indented by its code, batch (or lot), kilograms/pieces and
    // "belum" when not posted; a note "catatan". Each node's parent is checked to come before it.
    std::vector<std::string> tree(const std::string &kind, const std::string &value, const char *family = nullptr) {
        const auto rows = op.rows(
            "select id, induk, case jenis "
            "  when 'ARAH' then arah "
            "  when 'TAHAP' then tahap || ' ' || trim_scale(kg) || '/' || trim_scale(pcs) "
            "       || coalesce(' masuk ' || trim_scale(kg_masuk) || ' sisa ' || trim_scale(kg_sisa) || ' susut ' "
            "                   || trim_scale(kg_susut) || ' ' || trim_scale(persen_susut) || '%', '') "
            "       || case when catatan is null then '' else ' [catatan]' end "
            "  when 'DOKUMEN' then '  ' || kd_transaksi || ' ' || coalesce(no_batch, no_lot, '') || ' ' "
            "       || trim_scale(kg) || '/' || trim_scale(pcs) || case when ispost = '1' then '' else ' belum' end "
            "  else '  catatan' end "
            "from orvena_db3.flacak_batch($1, $2, $3)",
            {kind, value, family ? std::optional<std::string>(family) : std::nullopt});
        std::vector<std::string> out;
        std::set<std::string> seen;
        for (const auto &row : rows) {
            EXPECT_TRUE(row[1].empty() || seen.count(row[1])) << "parent " << row[1] << " of " << row[2];
            EXPECT_TRUE(seen.insert(row[0]).second) << "id " << row[0] << " twice";
            out.push_back(row[2]);
        }
        return out;
    }
    std::string number(const std::string &table, const std::string &code, const std::string &day) {
        return op.scalar("select no_nota from orvena_db3." + table + " where kd_transaksi = $1 and tgl::date = $2",
                         {code, day});
    }

    static inline TestDatabase *db = nullptr;
    PgSession op;
};

// The start points and the trees they give.
TEST_F(LacakBatch, TreeOfEachStartPoint) {
    const std::string receipt = number("bukti4", "881", "2027-02-06");
    const std::string handOver = number("bukti", "796", "2027-02-05");
    ASSERT_FALSE(receipt.empty());
    struct Case {
        std::string kind, value;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> issues = {
        "80 10/8",
        "  686 LB-1 10/8",
        "81 115/92 [catatan]",
        "  682 - 60/48",
        "  688 - 50/40",
        "  682 - 5/4 belum",
    };
    const auto with = [](std::vector<std::string> head, const std::vector<std::string> &tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::vector<Case> cases = {
        // A batch: its dyeing result; back to its lot (which was dyed into another batch too, so the dyeing
        // loss is not the batch's); forward through drying to the receipt, the issue that carries the batch
        // and the issues of the item and colour that may have taken it.
        {"BATCH", "LB-1",
         with({"AWAL", "30 125/100 [catatan]", "  792 LB-1 125/100",
               "MUNDUR", "20 250/200 masuk 250 sisa 0 susut 0 0%", "  794 LOT-LB 250/200",
               "10 250/200", "  791 LOT-LB 250/200", "  catatan",
               "MAJU", "35 -1.25/-1", "  804 LB-1 -1.25/-1",
               "40 122.5/98 masuk 125 sisa 1.25 susut 1.25 1%", "  795 LB-1 122.5/98",
               "50 120/96 masuk 122.5 sisa 2.5 susut 0 0%", "  793 LB-1 120/96",
               "60 120/96 masuk 120 sisa 0 susut 0 0%", "  796 LB-1 120/96",
               "70 120/96 masuk 120 sisa 0 susut 0 0%", "  881 LB-1 120/96"},
              issues)},
        // A lot: forward into both batches, each step with both of them and the loss of the whole lot.
        {"LOT", "LOT-LB",
         with({"AWAL", "10 250/200", "  791 LOT-LB 250/200",
               "MUNDUR", "  catatan",
               "MAJU", "20 250/200 masuk 250 sisa 0 susut 0 0%", "  794 LOT-LB 250/200",
               "30 237.5/190 masuk 250 sisa 12.5 susut 0 0%", "  792 LB-1 125/100", "  792 LB-2 112.5/90",
               "35 -1.25/-1", "  804 LB-1 -1.25/-1",
               "40 235/188 masuk 237.5 sisa 1.25 susut 1.25 0.53%", "  795 LB-1 122.5/98", "  795 LB-2 112.5/90",
               "50 230/184 masuk 235 sisa 5 susut 0 0%", "  793 LB-1 120/96", "  793 LB-2 110/88",
               "60 230/184 masuk 230 sisa 0 susut 0 0%", "  796 LB-1 120/96", "  796 LB-2 110/88",
               "70 230/184 masuk 230 sisa 0 susut 0 0%", "  881 LB-1 120/96", "  881 LB-2 110/88"},
              issues)},
        // The receipt that took both batches: back to the lot, the nearest step first.
        {"NOTA", receipt,
         with({"AWAL", "70 230/184 masuk 230 sisa 0 susut 0 0%", "  881 LB-1 120/96", "  881 LB-2 110/88",
               "MUNDUR", "60 230/184 masuk 230 sisa 0 susut 0 0%", "  796 LB-1 120/96", "  796 LB-2 110/88",
               "50 230/184 masuk 235 sisa 5 susut 0 0%", "  793 LB-1 120/96", "  793 LB-2 110/88",
               "40 235/188 masuk 237.5 sisa 1.25 susut 1.25 0.53%", "  795 LB-1 122.5/98", "  795 LB-2 112.5/90",
               "35 -1.25/-1", "  804 LB-1 -1.25/-1",
               "30 237.5/190 masuk 250 sisa 12.5 susut 0 0%", "  792 LB-1 125/100", "  792 LB-2 112.5/90",
               "20 250/200 masuk 250 sisa 0 susut 0 0%", "  794 LOT-LB 250/200",
               "10 250/200", "  791 LOT-LB 250/200", "  catatan",
               "MAJU"},
              issues)},
        // The hand-over with its blanks trimmed off the typed number.
        {"NOTA", "  " + handOver + " ",
         with({"AWAL", "60 230/184 masuk 230 sisa 0 susut 0 0%", "  796 LB-1 120/96", "  796 LB-2 110/88",
               "MUNDUR", "50 230/184 masuk 235 sisa 5 susut 0 0%", "  793 LB-1 120/96", "  793 LB-2 110/88",
               "40 235/188 masuk 237.5 sisa 1.25 susut 1.25 0.53%", "  795 LB-1 122.5/98", "  795 LB-2 112.5/90",
               "35 -1.25/-1", "  804 LB-1 -1.25/-1",
               "30 237.5/190 masuk 250 sisa 12.5 susut 0 0%", "  792 LB-1 125/100", "  792 LB-2 112.5/90",
               "20 250/200 masuk 250 sisa 0 susut 0 0%", "  794 LOT-LB 250/200",
               "10 250/200", "  791 LOT-LB 250/200", "  catatan",
               "MAJU", "70 230/184 masuk 230 sisa 0 susut 0 0%", "  881 LB-1 120/96", "  881 LB-2 110/88"},
              issues)},
        // Names that name nothing.
        {"BATCH", "TIDAK-ADA", {}},
        {"BATCH", "-", {}},
        {"LOT", "", {}},
        {"NOTA", "999-0000-0000", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tree(c.kind, c.value), c.expected) << c.kind << " " << c.value;
}

// An issue line without batch: the receipts of its item and colour at its stock place up to its date are
// shown as possible sources only (the latest first, lines of one receipt in their order), and nothing is traced beyond them; the issue line that
// carries the batch is traced back through the batch.
TEST_F(LacakBatch, IssueLines) {
    const std::string issue = op.scalar(
        "select d.ibukti_detail from orvena_db3.bukti_detail4 d join orvena_db3.bukti4 h using (ibukti) "
        "where h.kd_transaksi = '682' and h.tgl = '2027-02-07 08:00'");
    const auto withoutBatch = tree("BARIS", issue, "bukti4");
    ASSERT_GE(withoutBatch.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(withoutBatch.begin(), withoutBatch.begin() + 4),
              (std::vector<std::string>{"AWAL", "80 60/48", "  682 - 60/48", "MUNDUR"}));
    EXPECT_EQ(withoutBatch[4].substr(0, 3), "69 ");
    EXPECT_NE(withoutBatch[4].find("[catatan]"), std::string::npos);
    EXPECT_EQ(withoutBatch[5], "  881 LB-1 120/96");
    EXPECT_EQ(withoutBatch[6], "  881 LB-2 110/88");
    EXPECT_EQ(std::count(withoutBatch.begin(), withoutBatch.end(), "MAJU"), 0);
    for (const std::string &node : withoutBatch)
        EXPECT_EQ(node.find("  79"), std::string::npos) << node;

    const std::string carrying = op.scalar(
        "select d.ibukti_detail from orvena_db3.bukti_detail4 d join orvena_db3.bukti4 h using (ibukti) "
        "where h.kd_transaksi = '686' and h.tgl = '2027-02-09 08:00'");
    EXPECT_EQ(tree("BARIS", carrying, "bukti4"),
              (std::vector<std::string>{"AWAL", "80 10/8", "  686 LB-1 10/8",
                                        "MUNDUR", "70 120/96 masuk 120 sisa 0 susut 0 0%", "  881 LB-1 120/96",
                                        "60 120/96 masuk 120 sisa 0 susut 0 0%", "  796 LB-1 120/96",
                                        "50 120/96 masuk 122.5 sisa 2.5 susut 0 0%", "  793 LB-1 120/96",
                                        "40 122.5/98 masuk 125 sisa 1.25 susut 1.25 1%", "  795 LB-1 122.5/98",
                                        "35 -1.25/-1", "  804 LB-1 -1.25/-1",
                                        "30 125/100 [catatan]", "  792 LB-1 125/100",
                                        "20 250/200 masuk 250 sisa 0 susut 0 0%", "  794 LOT-LB 250/200",
                                        "10 250/200", "  791 LOT-LB 250/200", "  catatan"}));
    // a line of another family, or a register number that is not one, names nothing
    EXPECT_TRUE(tree("BARIS", carrying, "bukti").empty());
    EXPECT_TRUE(tree("BARIS", "12x", "bukti4").empty());
}

// Backward stops at the records: a dyeing result without lot says its softcone cannot be traced; an unknown
// start kind is refused. A document unposted after a first trace shows as not posted in the next one.
TEST_F(LacakBatch, UnlinkedStepsAndSequences) {
    db->exec("do $$ declare h integer; begin "
             "insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, jenis) "
             "values ('792', '2027-02-11 08:00', '1', 'A', '312', '-') returning ibukti into h; "
             "insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_warna, no_batch, rasio, qty1, "
             "  qty2) values (h, '21.14601', '21-00000', 'A01', 'TANPA-LOT', 1.25, 12.5, 10); end $$;");
    EXPECT_EQ(tree("BATCH", "TANPA-LOT"),
              (std::vector<std::string>{"AWAL", "30 12.5/10", "  792 TANPA-LOT 12.5/10 belum", "MUNDUR",
                                        "  catatan"}));
    EXPECT_EQ(op.scalar("select uraian from orvena_db3.flacak_batch('BATCH', 'TANPA-LOT') where jenis = 'CATATAN'"),
              "Hasil celup tidak mencatat NO LOT: asal softcone tidak bisa dilacak");

    const auto refused = op.attempt("select * from orvena_db3.flacak_batch('WARNA', 'A01')");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->sqlstate, "ZV280");
    EXPECT_NE(refused->message.find("Maaf, titik awal \"WARNA\" tidak dikenal !"), std::string::npos);

    // Without the input right of "Lacak Batch" the tree is refused however it is asked for; with it back it
    // answers again.
    db->exec("update orvena_db3.vuser_menu m set hak_input = '0' from orvena_db3.menu_tipe_detail d "
             "where d.imenu = m.imenu and m.vuser = 'operator' and d.nama_component = 'LacakBatch1'");
    const auto noRight = op.attempt("select * from orvena_db3.flacak_batch('BATCH', 'LB-1')");
    db->exec("update orvena_db3.vuser_menu m set hak_input = '1' from orvena_db3.menu_tipe_detail d "
             "where d.imenu = m.imenu and m.vuser = 'operator' and d.nama_component = 'LacakBatch1'");
    ASSERT_TRUE(noRight);
    EXPECT_EQ(noRight->sqlstate, "42501");
    EXPECT_EQ(noRight->message, "Maaf, anda tidak berhak membuka menu Lacak Batch !");
    EXPECT_FALSE(tree("BATCH", "LB-1").empty());

    const std::string correction = op.scalar(
        "select no_nota from orvena_db3.bukti4 where kd_transaksi = '686' and tgl = '2027-02-09 08:00'");
    const auto before = tree("BATCH", "LB-2");
    PgSession sup(db->conninfoAs("supervisor", "supervisor"));
    sup.exec("call orvena_db3.unpost($1)", {correction});
    const auto after = tree("BATCH", "LB-1");
    EXPECT_NE(std::find(after.begin(), after.end(), "  686 LB-1 10/8 belum"), after.end());
    EXPECT_EQ(tree("BATCH", "LB-2"), before);
    sup.exec("update orvena_db3.bukti4 set ispost = '1' where no_nota = $1", {correction});
}

} // namespace

namespace {

// A lot of a yarn of its own (base 15201) through the department, with yarn still at every stage and two real
// losses: 100 kg / 80 cones wound; 60 / 48 handed to dyeing (40 kg stay in the softcone stock); all 48 cones
// dyed into batch "SS-1" weighing 57 kg (3 kg lost in the dyeing); 38 / 32 handed to drying (19 kg stay in
// the dyed stock); 24 of the 32 cones dried into 27 kg (8 cones wait at the dryer: they came in at 38 / 32 kg
// a cone, so 9.5 kg; the 24 cones dried came in as 28.5 kg, so 1.5 kg were lost); 12 / 10 and 8 / 8 handed to
// the warehouse on two hand-overs (7 kg stay in the dried stock), of which the warehouse has received the
// first.
class LacakSusut : public LacakBatch {
protected:
    static void SetUpTestSuite() {
        LacakBatch::SetUpTestSuite();
        db->exec(R"SQL(
insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_satuan, no_benang, rasio, rasio2,
                             isjasa)
select kd_jns_item || '.15201', kd_jns_item, replace(nama_item, 'COTTON 30S/1', 'SUSUT 15201'), kd_kel, kd_sub_kel,
       kd_satuan, no_benang, rasio, rasio2, isjasa
from orvena_db3.item where kd_item like '__.14601';
insert into orvena_db3.konversi_kel_benang (kd_item30, kd_item_benang) values ('30.15201', '30.15201');
do $$
declare
    h integer;
    v_796 varchar;
    v_hasil varchar;
begin
    insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div) values ('791', '2027-03-01 07:00', '1', 'A', '312')
    returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, no_mesin, kd_item2, rasio, qty1, qty2)
    values (h, '10.15201', '10-00000', '10-00101', 'LOT-SS', 1.25, 100, 80);
    update orvena_db3.bukti set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div) values ('794', '2027-03-01 08:00', '1', 'A', '312')
    returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_item2, rasio, qty1, qty6,
                                         qty2, qty7)
    values (h, '10.15201', '10-00000', '21-10000', 'LOT-SS', 1.25, 100, 80, 60, 48);
    update orvena_db3.bukti set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, jenis)
    values ('792', '2027-03-02 08:00', '1', 'A', '312', '-') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, no_mesin, kd_warna, no_batch, kd_item2, rasio,
                                         qty1, qty2)
    values (h, '21.15201', '21-00000', '21-00101', 'A01', 'SS-1', 'LOT-SS', 1.1875, 57, 48);
    update orvena_db3.bukti set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, jenis)
    values ('795', '2027-03-03 08:00', '1', 'A', '312', '-') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch, rasio,
                                         qty2, qty7)
    values (h, '21.15201', '21-00000', '22-10000', 'A01', 'SS-1', 1.1875, 38, 32);
    update orvena_db3.bukti set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, jenis)
    values ('793', '2027-03-04 08:00', '1', 'A', '313', '-') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, no_mesin, kd_warna, no_batch, kd_item2, rasio,
                                         qty1, qty2)
    values (h, '22.15201', '22-00000', '22-00101', 'A01', 'SS-1', 'LOT-SS', 1.125, 27, 24);
    update orvena_db3.bukti set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, jenis)
    values ('796', '2027-03-05 08:00', '1', 'A', '313', '-') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch, rasio,
                                         qty2, qty7)
    values (h, '22.15201', '22-00000', '22-10000', 'A01', 'SS-1', 1.2, 12, 10);
    update orvena_db3.bukti set ispost = '1' where ibukti = h returning no_nota into v_796;

    insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, jenis)
    values ('796', '2027-03-05 09:00', '1', 'A', '313', '-') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch, rasio,
                                         qty2, qty7)
    values (h, '22.15201', '22-00000', '22-10000', 'A01', 'SS-1', 1.125, 8, 8);
    update orvena_db3.bukti set ispost = '1' where ibukti = h;

    insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, no_bukti)
    values ('881', '2027-03-06 08:00', '0', 'E', '220', 'IN', v_796) returning ibukti into h;
    select hasil into v_hasil from orvena_db3.fambil_terima(h);
    if v_hasil <> 'OK' then
        raise exception 'fetch of % gave %', v_796, v_hasil;
    end if;
    update orvena_db3.bukti4 set ispost = '1' where ibukti = h;
end
$$;
)SQL");
    }

    // Each step that has what went in as "step in still-there loss percent", in the order of the steps.
    std::vector<std::string> steps(const std::string &kind, const std::string &value) {
        std::vector<std::string> out;
        for (const auto &row : op.rows("select tahap || ' ' || trim_scale(kg_masuk) || ' ' || trim_scale(kg_sisa) "
                                       "       || ' ' || trim_scale(kg_susut) || ' ' || trim_scale(persen_susut) "
                                       "from orvena_db3.flacak_batch($1, $2) "
                                       "where jenis = 'TAHAP' and kg_masuk is not null order by tahap",
                                       {kind, value}))
            out.push_back(row[0]);
        return out;
    }
    // Kilograms and pieces of an item at a stage and side, as the stock views (and the period screens, which
    // close at them) hold it.
    std::pair<double, double> stock(const std::string &item, const std::string &stage, const std::string &side) {
        const auto row = op.rows("select coalesce(sum(qty_in - qty_out), 0), coalesce(sum(qty_in2 - qty_out2), 0) "
                                 "from orvena_db3.gd_stok where kd_item = $1 and kd_lokasi = $2 and jns_lokasi = $3",
                                 {item, stage, side});
        return {num(row.at(0).at(0)), num(row.at(0).at(1))};
    }
};

// The loss of a step is what went in less what the step put out less what is still at the stage: the yarn
// left in a stock is the stock the stock views show, the cones still waiting at a machine are the supply's
// pieces, a hand-over no receipt has taken is still on its way; only the dyeing's and the drying's weight is
// lost. The same from the lot, from the batch and from a document on the way.
TEST_F(LacakSusut, TheLossLeavesWhatIsStillThereOut) {
    const std::vector<std::string> expected = {"20 100 40 0 0",       "30 60 0 3 5", "40 57 19 0 0",
                                               "50 38 9.5 1.5 3.95", "60 27 7 0 0", "70 20 8 0 0"};
    EXPECT_EQ(steps("LOT", "LOT-SS"), expected);
    EXPECT_EQ(steps("BATCH", "SS-1"), expected);
    EXPECT_EQ(steps("NOTA", op.scalar("select no_nota from orvena_db3.bukti where kd_transaksi = '793' "
                                      "and tgl = '2027-03-04 08:00'")),
              expected);

    // What is still there is the stock of the stages: the softcone stock of the yarn (its only lot), the dyed
    // and the dried stock of the batch (its only one), in kilograms; at the machines the cones still waiting,
    // and the supply's kilograms beside them are what waits and what was lost.
    EXPECT_EQ(stock("10.15201", "10", "LOKASI"), std::make_pair(40.0, 32.0));
    EXPECT_EQ(stock("21.15201", "21", "LOKASI"), std::make_pair(19.0, 16.0));
    EXPECT_EQ(stock("22.15201", "22", "LOKASI"), std::make_pair(7.0, 6.0));
    EXPECT_EQ(stock("10.15201", "21", "PROSES"), std::make_pair(3.0, 0.0));  // no cone: the 3 kg are the loss
    EXPECT_EQ(stock("21.15201", "22", "PROSES"), std::make_pair(11.0, 8.0)); // 8 cones are 9.5 kg, 1.5 kg lost
}

// Once the warehouse receives the second hand-over nothing is on its way any more; a receipt that weighs less
// than was handed over shows the difference as the loss.
TEST_F(LacakSusut, AHandOverReceivedIsNoLongerOnItsWay) {
    const std::string second =
        op.scalar("select no_nota from orvena_db3.bukti where kd_transaksi = '796' and tgl = '2027-03-05 09:00'");
    db->exec("do $$ declare h integer; begin "
             "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, no_bukti) "
             "values ('881', '2027-03-06 09:00', '0', 'E', '220', 'IN', '" + second + "') returning ibukti into h; "
             "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, no_batch, kd_sub_lokasi, rasio, qty1, "
             "  qty6) values (h, '30.15201', 'A01', 'SS-1', '30-00000', 1.125, 7.5, 8); "
             "update orvena_db3.bukti4 set ispost = '1' where ibukti = h; end $$;");
    const auto received = steps("LOT", "LOT-SS");
    ASSERT_FALSE(received.empty());
    // 20 kg handed over, 19.5 received
    EXPECT_EQ(received.back(), "70 20 0 0.5 2.5");
}

} // namespace
