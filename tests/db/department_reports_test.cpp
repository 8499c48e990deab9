#include "documents.h"
#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <fstream>
#include <sstream>
#include <stdexcept>

// The department's monthly report fills: which movement lands in which column, the period's edges, the
// rows left out of a list but kept in its totals, and one stock figure with the stock views.

namespace {

using Documents::Columns;

class DepartmentReports : public ::testing::Test {
protected:
    DepartmentReports() : db("test_db_department_reports"), s(db.conninfo()) {
        // Two yarns of their own at every stage, like the demo's COTTON 30S/1.
        for (const char *base : {"15101", "15102"})
            s.exec("insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, "
                   "kd_satuan, no_benang, rasio, rasio2) "
                   "select kd_jns_item || '.' || $1, kd_jns_item, replace(nama_item, 'COTTON 30S/1', 'UJI ' || $1), "
                   "kd_kel, kd_sub_kel, kd_satuan, no_benang, rasio, rasio2 "
                   "from orvena_db3.item where kd_item like '__.14601'",
                   {std::string(base)});
    }

    void production(const std::string &code, const std::string &tgl, const std::string &jenis, const Columns &line) {
        Documents::posted(s, "bukti", code, tgl, {{"jenis", jenis}}, {line});
    }
    void correction(const std::string &code, const std::string &tgl, const std::string &kind,
                    const std::string &item, const std::string &place, const std::string &kg) {
        Documents::posted(s, "bukti", code, tgl, {{"no_resep", kind}},
                          {{{"kd_item", item}, {"kd_sub_lokasi", place}, {"qty4", kg}, {"qty5", "0"}}});
    }
    void receipt(const std::string &code, const std::string &tgl, const std::string &kg) {
        Documents::posted(s, "bukti4", code, tgl, {},
                          {{{"kd_item", "30.15101"},
                            {"kd_warna", "A01"},
                            {"kd_sub_lokasi", "30-00000"},
                            {"qty1", kg},
                            {"qty6", "10"}}});
    }
    void issue(const std::string &code, const std::string &tgl, const std::string &kg, const std::string &pcs) {
        const bool partner = code == "688";
        Documents::posted(s, "bukti4", code, tgl, {},
                          {{{"kd_item", "30.15101"},
                            {"kd_warna", "A01"},
                            {"kd_sub_lokasi2", "30-00000"},
                            {"kd_sub_lokasi", "30-10000"},
                            {partner ? "qty9" : "qty3", kg},
                            {partner ? "qty10" : "qty8", pcs}}});
    }

    // One row of the session's lap_mut_stok_p1 as "column=value" of its non-zero quantities.
    std::string movements(PgSession &on, const std::string &construction) {
        return on.scalar(
            "select string_agg(k || '=' || v::float8, ' ' order by n) "
            "from orvena_db3.lap_mut_stok_p1 l, "
            "lateral (values (1, 'awal', l.qtyawal), (2, '1m', l.qty1m), (3, '2m', l.qty2m), (4, '3m', l.qty3m), "
            "(5, '4m', l.qty4m), (6, '5m', l.qty5m), (7, '6m', l.qty6m), (8, '7m', l.qty7m), (9, '1k', l.qty1k), "
            "(10, '2k', l.qty2k), (11, '3k', l.qty3k), (12, '4k', l.qty4k), (13, '5k', l.qty5k), "
            "(14, '6k', l.qty6k), (15, '7k', l.qty7k), (16, 'akhir', l.qtyakhir)) as q(n, k, v) "
            "where l.nama_konstruksi = $1 and v <> 0",
            {construction});
    }

    // The constructions whose figures on the warehouse's stock-movement page differ from those of "Info Mutasi
    // Stok" for the same days, as "N of M" (M: the constructions compared): each column of the page is the sum
    // of the columns of "Info Mutasi Stok" it stands for, over the construction's items and colours, the
    // opening is the stock places' balance ("AWAL" less the yarn then at the doubling partner) and the closing
    // the physical stock ("FISIK").
    std::string warehouseMismatches(PgSession &on, const std::string &from, const std::string &to) {
        on.exec("call orvena_db3.proc_lap_mut_stok_p1_gw($1, $2)", {from, to});
        on.exec("call orvena_db3.proc_mutasigw_benang_info1_23($1, $2, 1, '30')", {from, to});
        return on.scalar(
            "with i as (select substr(kd_item, 4) as base, sum(awal1 - awal_doubling1) as awal, sum(masuk1) as m1, "
            "                  sum(masuk2 + masuk5) as m2, sum(masuk7) as m3, sum(masuk3) as m4, sum(masuk6) as m5, "
            "                  sum(masuk4) as m6, 0 as m7, sum(keluar1) as k1, sum(keluar2) as k2, "
            "                  sum(keluar8) as k3, sum(keluar4) as k4, sum(keluar3 + keluar7) as k5, "
            "                  sum(keluar9) as k6, sum(keluar5 + keluar6) as k7, "
            "                  sum(awal1 - awal_doubling1 + masuk1 + masuk2 + masuk3 + masuk4 + masuk5 + masuk6 "
            "                      + masuk7 - keluar1 - keluar2 - keluar3 - keluar4 - keluar5 - keluar6 - keluar7 "
            "                      - keluar8 - keluar9) as akhir "
            "           from orvena_db3.vinfomutasigw1_detail group by 1), "
            "r as (select substr(it.kd_item, 4) as base, l.qtyawal as awal, l.qty1m as m1, l.qty2m as m2, "
            "             l.qty3m as m3, l.qty4m as m4, l.qty5m as m5, l.qty6m as m6, l.qty7m as m7, l.qty1k as k1, "
            "             l.qty2k as k2, l.qty3k as k3, l.qty4k as k4, l.qty5k as k5, l.qty6k as k6, l.qty7k as k7, "
            "             l.qtyakhir as akhir "
            "      from orvena_db3.lap_mut_stok_p1 l join orvena_db3.item it on it.nama_item = l.nama_konstruksi "
            "                                                            and it.kd_jns_item = '30'), "
            "b as (select array[r.awal, r.m1, r.m2, r.m3, r.m4, r.m5, r.m6, r.m7, r.k1, r.k2, r.k3, r.k4, r.k5, "
            "                   r.k6, r.k7, r.akhir] as page, "
            "             array[i.awal, i.m1, i.m2, i.m3, i.m4, i.m5, i.m6, i.m7, i.k1, i.k2, i.k3, i.k4, i.k5, "
            "                   i.k6, i.k7, i.akhir] as info "
            "      from r full join i using (base)) "
            "select count(*) filter (where exists (select 1 from unnest(b.page, b.info) as x(p, q) "
            "                                      where coalesce(x.p, 0) <> coalesce(x.q, 0))) "
            "       || ' of ' || count(*) "
            "from b");
    }

    TestDatabase db;
    PgSession s;
};

} // namespace

// Production per yarn: softcone, dyeing, drying results and the hand-over to the warehouse of the range,
// with the dyeing results of reprocessing apart; the last second of the end day is inside, the next day
// outside. A yarn with reprocessing only is filled but not listed, so its figures are not in the list.
TEST_F(DepartmentReports, ProductionPerYarnAndDay) {
    // Before the month: the dyeing supply of both yarns, and dried yarn of 15101 at the drying stage's stock
    // place and in its drying supply for the month's hand-over and results.
    Documents::bringYarn(s, "795", "15101", "A01", "", 210, "2027-02-20");
    Documents::bringYarn(s, "793", "15101", "A01", "", 96, "2027-02-21");
    Documents::bringYarn(s, "794", "15101", "", "", 150, "2027-02-22");
    Documents::bringYarn(s, "794", "15102", "", "", 40, "2027-02-22");
    production("791", "2027-03-02 07:00", "-",
               {{"kd_item", "10.15101"}, {"kd_sub_lokasi", "10-00000"}, {"qty1", "362.88"}, {"qty2", "290"}});
    production("791", "2027-02-28 23:59:59", "-",
               {{"kd_item", "10.15101"}, {"kd_sub_lokasi", "10-00000"}, {"qty1", "10"}, {"qty2", "8"}});
    production("792", "2027-03-03 08:00", "-",
               {{"kd_item", "21.15101"}, {"kd_sub_lokasi", "21-00000"}, {"kd_warna", "A01"}, {"qty1", "187.5"},
                {"qty2", "150"}});
    production("792", "2027-03-04 08:00", "PROSES ULANG",
               {{"kd_item", "21.15102"}, {"kd_sub_lokasi", "21-00000"}, {"kd_warna", "A01"}, {"qty1", "50"},
                {"qty2", "40"}});
    production("793", "2027-03-31 23:59:59", "-",
               {{"kd_item", "22.15101"}, {"kd_sub_lokasi", "22-00000"}, {"kd_warna", "A01"}, {"qty1", "162.5"},
                {"qty2", "130"}});
    production("793", "2027-04-01 00:00", "-",
               {{"kd_item", "22.15101"}, {"kd_sub_lokasi", "22-00000"}, {"kd_warna", "A01"}, {"qty1", "100"},
                {"qty2", "80"}});
    production("796", "2027-03-20 14:00", "-",
               {{"kd_item", "22.15101"}, {"kd_sub_lokasi", "22-00000"}, {"kd_sub_lokasi2", "22-10000"},
                {"kd_warna", "A01"}, {"qty1", "162.5"}, {"qty6", "130"}, {"qty2", "120"}, {"qty7", "96"}});

    PgSession op(db.conninfoAs("operator", "operator"));
    op.exec("call orvena_db3.proc_lap_produksi($1, $2)", {"2027-03-01", "2027-03-31"});
    const std::string row = "select no_benang::float8 || ' ' || qty1::float8 || ' ' || qty2::float8 || ' ' || "
                            "qty3::float8 || ' ' || qty4::float8 || ' ' || qty5::float8 || ' ' || qty6::float8 || "
                            "' ' || qty7::float8 || ' ' || qty8::float8 || ' ' || qty9::float8 || ' ' || "
                            "qty10::float8 from orvena_db3.lap_produksi where nama_item = $1";
    EXPECT_EQ(op.scalar(row, {"SC UJI 15101"}), "30 362.88 290 187.5 150 162.5 130 120 96 0 0");
    EXPECT_EQ(op.scalar(row, {"SC UJI 15102"}), "30 0 0 0 0 0 0 0 0 50 40");
    const std::string listed =
        "select string_agg(nama_item, ',' order by nama_item) from orvena_db3.lap_produksi where (qty1 <> 0 or "
        "qty2 <> 0 or qty3 <> 0 or qty4 <> 0 or qty5 <> 0 or qty6 <> 0 or qty7 <> 0 or qty8 <> 0) "
        "and nama_item like '%UJI%'";
    EXPECT_EQ(op.scalar(listed), "SC UJI 15101");

    // The dated list over the same days: one row per day, item and process.
    EXPECT_EQ(op.scalar("select string_agg(tgl || ' ' || item || ' ' || proses || ' ' || qty1::float8 || ' ' || "
                        "qty2::float8, '; ' order by proses, tgl, item) "
                        "from orvena_db3.vlap_prod_dyeing where tgl between $1 and $2 and item like '%UJI%'",
                        {"2027-03-01", "2027-03-31"}),
              "2027-03-03 CL UJI 15101 CELUP 187.5 150; 2027-03-04 CL UJI 15102 CELUP REPROSES 50 40; "
              "2027-03-31 KR UJI 15101 PENGERINGAN 162.5 130; 2027-03-02 SC UJI 15101 SOFTCONE 362.88 290");
}

// Each kind of movement of a stage lands in its column; opening + in - out is the closing stock; a
// construction with 0.4 kg opening and no movement is filled (and so in the totals) but the softcone
// page's list leaves it out.
TEST_F(DepartmentReports, StockMovementsPerConstruction) {
    // Softcone stock of 15101: 50 kg before the month; in the month every kind once.
    production("791", "2027-02-10 07:00", "-",
               {{"kd_item", "10.15101"}, {"kd_sub_lokasi", "10-00000"}, {"qty1", "50"}, {"qty2", "40"}});
    production("791", "2027-03-02 07:00", "-",
               {{"kd_item", "10.15101"}, {"kd_sub_lokasi", "10-00000"}, {"qty1", "100"}, {"qty2", "80"}});
    correction("799", "2027-03-02 09:00", "KOREKSI2_IN", "10.15101", "10-00000", "5");
    correction("799", "2027-03-02 09:10", "KOREKSI2", "10.15101", "10-00000", "-2.5");
    correction("799", "2027-03-02 09:20", "PROSES_ULANG_IN", "10.15101", "10-00000", "3");
    correction("799", "2027-03-02 09:30", "RETUR_GD_WARNA2_IN", "10.15101", "10-00000", "4");
    correction("799", "2027-03-02 09:40", "KELUAR_PROSES_OUT", "10.15101", "10-00000", "2");
    correction("799", "2027-03-02 09:50", "KOREKSI2_OUT", "10.15101", "10-00000", "1");
    // Grey yarn in process is not the softcone stock.
    correction("799", "2027-03-02 10:00", "KOREKSI1_IN", "10.15101", "10-00000", "7");
    correction("799", "2027-02-11 09:00", "KOREKSI2_IN", "10.15102", "10-00000", "0.4");
    production("794", "2027-03-03 08:00", "-",
               {{"kd_item", "10.15101"}, {"kd_sub_lokasi", "10-00000"}, {"kd_sub_lokasi2", "21-10000"},
                {"qty1", "100"}, {"qty6", "80"}, {"qty2", "60"}, {"qty7", "48"}});
    // Dyeing: the 60 kg handed over, 50 dyed (a conversion inside the stage), corrections, 40 on to
    // drying, 5 to the toll dyer and back.
    production("792", "2027-03-04 08:00", "-",
               {{"kd_item", "21.15101"}, {"kd_sub_lokasi", "21-00000"}, {"kd_warna", "A01"}, {"qty1", "50"},
                {"qty2", "40"}});
    correction("804", "2027-03-05 09:00", "KOREKSI2", "21.15101", "21-00000", "2");
    correction("804", "2027-03-05 09:10", "KOREKSI2", "21.15101", "21-00000", "-0.5");
    correction("804", "2027-03-05 09:20", "PROSES ULANG", "21.15101", "21-00000", "-1.5");
    production("795", "2027-03-06 08:00", "-",
               {{"kd_item", "21.15101"}, {"kd_sub_lokasi", "21-00000"}, {"kd_sub_lokasi2", "22-10000"},
                {"kd_warna", "A01"}, {"qty1", "50"}, {"qty6", "40"}, {"qty2", "40"}, {"qty7", "32"}});
    Documents::posted(s, "bukti_mkl", "797", "2027-03-07 08:00", {},
                      {{{"kd_item", "21.15101"}, {"kd_sub_lokasi", "21-00000"}, {"kd_sub_lokasi2", "40-10000"},
                        {"kd_warna", "A01"}, {"qty2", "5"}, {"qty7", "4"}}});
    Documents::posted(s, "bukti_mkl", "798", "2027-03-08 08:00", {},
                      {{{"kd_item", "21.15101"}, {"kd_sub_lokasi", "40-10000"}, {"kd_sub_lokasi2", "21-00000"},
                        {"kd_warna", "A01"}, {"qty2", "5"}, {"qty7", "4"}}});
    // Warehouse: every receipt and issue kind once.
    receipt("881", "2027-02-20 10:00", "30");
    for (const auto &[code, kg] : std::vector<std::pair<const char *, const char *>>{
             {"881", "100"}, {"882", "20"}, {"885", "1"}, {"883", "3"}, {"886", "4"}, {"884", "1.5"}})
        receipt(code, "2027-03-10 10:00", kg);
    for (const auto &[code, kg] : std::vector<std::pair<const char *, const char *>>{
             {"681", "10"}, {"682", "11"}, {"688", "12"}, {"684", "2"}, {"683", "6"}, {"689", "0.5"},
             {"687", "7"}, {"686", "1"}})
        issue(code, "2027-03-11 10:00", kg, "1");

    PgSession op(db.conninfoAs("operator", "operator"));
    const struct {
        const char *procedure, *construction, *expected;
    } cases[] = {
        {"sc", "SC UJI 15101", "awal=50 1m=100 2m=5 3m=3 4m=4 1k=60 2k=2 3k=3.5 akhir=96.5"},
        {"sc", "SC UJI 15102", "awal=0.4 akhir=0.4"},
        {"cl", "CL UJI 15101", "1m=60 2m=5 5m=2 1k=40 2k=1.5 3k=5 5k=0.5 akhir=20"},
        {"gw", "BW UJI 15101",
         "awal=30 1m=100 2m=21 4m=3 5m=4 6m=1.5 1k=10 2k=11 3k=12 4k=2 5k=6.5 6k=7 7k=1 akhir=110"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.construction);
        op.exec(std::string("call orvena_db3.proc_lap_mut_stok_p1_") + c.procedure + "($1, $2)",
                {"2027-03-01", "2027-03-31"});
        EXPECT_EQ(movements(op, c.construction), c.expected);
    }

    // The softcone page lists by the integer part of the opening and closing; its totals read the table.
    op.exec("call orvena_db3.proc_lap_mut_stok_p1_sc($1, $2)", {"2027-03-01", "2027-03-31"});
    EXPECT_EQ(op.scalar("select count(*) from orvena_db3.lap_mut_stok_p1 where nama_konstruksi like '%UJI%' and "
                        "(trunc(qtyawal) <> 0 or qty1m <> 0 or qty2m <> 0 or qty3m <> 0 or qty4m <> 0 or "
                        "qty1k <> 0 or qty2k <> 0 or qty3k <> 0 or trunc(qtyakhir) <> 0)"),
              "1");
    EXPECT_EQ(op.scalar("select sum(qtyawal)::float8 from orvena_db3.lap_mut_stok_p1 "
                        "where nama_konstruksi like '%UJI%'"),
              "50.4");

    // Issues per destination, from the same documents.
    op.exec("call orvena_db3.proc_lap_keluargw($1, $2)", {"2027-03-01", "2027-03-31"});
    EXPECT_EQ(op.scalar("select qty1::float8 || ' ' || qty2::float8 || ' ' || qty3::float8 || ' ' || "
                        "qty4::float8 || ' ' || qty5::float8 || ' ' || qty6::float8 || ' ' || qty7::float8 || ' ' "
                        "|| qty8::float8 from orvena_db3.lap_keluargw where nama_item = 'BW UJI 15101'"),
              "10 1 11 1 12 1 6 1");
}

// The warehouse's page reads the one classification of the warehouse's movements that "Info Mutasi Stok"
// reads, over the warehouse's stock places only: a partner's return 884 "DARI MITRA" is "RETUR DARI MITRA" on
// both, a dyeing order (687 of the "Order Celup" screen) is no cone winding on either ("Koreksi" and "KOREKSI
// KELUAR"), and a receipt at the warehouse's process place 30-10000 (where the database still accepts one) is
// on neither. Yarn sent to doubling before the month is outside the stock places' opening and in the book's.
TEST_F(DepartmentReports, TheWarehousePageCountsEveryMovementAsInfoMutasiStok) {
    const auto warehouse = [&](const std::string &code, const std::string &tgl, const Columns &header,
                               const std::string &place, const std::string &kg, const std::string &pcs) {
        Columns line{{"kd_item", "30.15102"}, {"kd_warna", "A01"}, {"no_batch", "-"}};
        if (code[0] == '8') {
            line.insert(line.end(), {{"kd_sub_lokasi", place}, {"qty1", kg}, {"qty6", pcs}});
        } else {
            line.insert(line.end(), {{"kd_sub_lokasi", "30-10000"}, {"kd_sub_lokasi2", place}, {"status", "LAINNYA"},
                                     {"qty3", kg}, {"qty8", pcs}});
        }
        Documents::posted(s, "bukti4", code, tgl, header, {line});
    };
    warehouse("881", "2027-02-20 10:00", {}, "30-00000", "50", "40");
    warehouse("689", "2027-02-25 10:00", {}, "30-00000", "10", "8");
    warehouse("884", "2027-03-02 10:00", {{"no_resep", "DARI MITRA"}}, "30-00000", "2", "2");
    warehouse("884", "2027-03-02 11:00", {{"no_resep", "KOREKSI"}}, "30-00000", "1.5", "1");
    warehouse("885", "2027-03-03 10:00", {}, "30-00000", "4", "3");
    warehouse("687", "2027-03-04 10:00", {}, "30-00000", "3", "2");
    warehouse("687", "2027-03-04 11:00", {{"order_celup", "true"}}, "30-00000", "4", "3");
    warehouse("685", "2027-03-05 10:00", {}, "30-00000", "1", "1");
    // The rules of the ledger may refuse a receipt at a process place; if they do not, it counts nowhere.
    try {
        warehouse("881", "2027-03-06 10:00", {}, "30-10000", "10", "8");
    } catch (const std::runtime_error &) {
    }

    PgSession op(db.conninfoAs("operator", "operator"));
    op.exec("call orvena_db3.proc_lap_mut_stok_p1_gw($1, $2)", {"2027-03-01", "2027-03-31"});
    EXPECT_EQ(movements(op, "BW UJI 15102"), "awal=40 2m=4 3m=2 6m=1.5 6k=3 7k=5 akhir=39.5");
    op.exec("call orvena_db3.proc_mutasigw_benang_info1_23($1, $2, 1, '30')", {"2027-03-01", "2027-03-31"});
    EXPECT_EQ(op.scalar("select string_agg(k || '=' || v::float8, ' ' order by n) "
                        "from orvena_db3.vinfomutasigw1_detail l, "
                        "lateral (values (1, 'awal1', l.awal1), (2, 'masuk4', l.masuk4), (3, 'masuk5', l.masuk5), "
                        "(4, 'masuk7', l.masuk7), (5, 'keluar5', l.keluar5), (6, 'keluar6', l.keluar6), "
                        "(7, 'keluar9', l.keluar9), (8, 'masuk1', l.masuk1), (9, 'awal_doubling1', "
                        "l.awal_doubling1)) as q(n, k, v) "
                        "where l.kd_item = '30.15102' and v <> 0"),
              "awal1=50 masuk4=1.5 masuk5=4 masuk7=2 keluar5=1 keluar6=4 keluar9=3 awal_doubling1=10");
    const std::string mismatches = warehouseMismatches(op, "2027-03-01", "2027-03-31");
    EXPECT_EQ(mismatches.substr(0, mismatches.find(' ')), "0") << mismatches;
}

// Report rows belong to the filling session; the raw rows are the fills' alone.
TEST_F(DepartmentReports, RowsArePerSession) {
    PgSession a(db.conninfoAs("operator", "operator"));
    PgSession b(db.conninfoAs("operator", "operator"));
    for (const char *fill : {"proc_lap_produksi", "proc_lap_keluargw", "proc_lap_mut_stok_p1_cl"})
        a.exec(std::string("call orvena_db3.") + fill + "(current_date - 30, current_date)");
    for (const char *view : {"lap_produksi", "lap_keluargw", "lap_mut_stok_p1"}) {
        SCOPED_TRACE(view);
        EXPECT_NE(a.scalar(std::string("select count(*) from orvena_db3.") + view), "0");
        EXPECT_EQ(b.scalar(std::string("select count(*) from orvena_db3.") + view), "0");
        const auto refused = b.attempt(std::string("select * from orvena_db3.") + view + "_isi");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->sqlstate, "42501");
    }
}

// One stock figure: per construction, each stock-movement report's opening and closing equal the stock
// views' sums over the same stage up to the day before the start and up to the end of the last day, and
// the period screens' figures of the stage, on the demo department and on a generated year.
TEST_F(DepartmentReports, OpeningAndClosingEqualTheStockViews) {
    const struct {
        const char *procedure, *stage, *view;
    } reports[] = {
        {"sc", "10", "orvena_db3.vkartu_stok_p1 where jns_lokasi = 'LOKASI' and"},
        {"cl", "21", "orvena_db3.vkartu_stok_p1 where"},
        {"gw", "30", "orvena_db3.gd_stok4 where jns_lokasi = 'LOKASI' and"},
    };
    auto check = [&](const std::string &from, const std::string &to) {
        PgSession op(db.conninfoAs("operator", "operator"));
        for (const auto &r : reports) {
            SCOPED_TRACE(std::string(r.procedure) + " " + from + " " + to);
            op.exec(std::string("call orvena_db3.proc_lap_mut_stok_p1_") + r.procedure + "($1, $2)", {from, to});
            const std::string mismatches = op.scalar(
                std::string("with r as (select substr(i.kd_item, 4) as base, l.* "
                            "           from orvena_db3.lap_mut_stok_p1 l "
                            "           join orvena_db3.item i on i.nama_item = l.nama_konstruksi "
                            "                                 and i.kd_jns_item = $3), "
                            "v as (select substr(kd_item, 4) as base, "
                            "             sum(qty_in - qty_out) filter (where tgl < $1::date) as awal, "
                            "             sum(qty_in - qty_out) filter (where tgl < $2::date + 1) as akhir "
                            "      from ") +
                    r.view +
                    " kd_lokasi = $3 group by 1) "
                    "select count(*) || ' of ' || count(r.base) from r full join v using (base) "
                    "where coalesce(r.qtyawal, 0) <> coalesce(v.awal, 0) "
                    "   or coalesce(r.qtyakhir, 0) <> coalesce(v.akhir, 0) "
                    "   or r.qtyawal + r.qty1m + r.qty2m + r.qty3m + r.qty4m + r.qty5m + r.qty6m + r.qty7m "
                    "      - r.qty1k - r.qty2k - r.qty3k - r.qty4k - r.qty5k - r.qty6k - r.qty7k <> r.qtyakhir",
                {from, to, std::string(r.stage)});
            EXPECT_EQ(mismatches.substr(0, mismatches.find(' ')), "0") << mismatches;
            EXPECT_NE(op.scalar("select count(*) from orvena_db3.lap_mut_stok_p1"), "0");
        }
    };
    // The same figures as the period screens of the stages: the softcone stock as "Info WIP SoftCones"
    // (Hasil Proses) shows it, the dyeing stage as "Info WIP Celup" shows it in its two views together.
    auto perBase = [](PgSession &on, const std::string &sql) {
        std::map<std::string, std::pair<double, double>> figures;
        for (const auto &row : on.rows(sql)) {
            auto &f = figures[row.at(0)];
            f.first += num(row.at(1));
            f.second += num(row.at(2));
        }
        return figures;
    };
    auto samePeriodScreens = [&](const std::string &from, const std::string &to) {
        PgSession op(db.conninfoAs("operator", "operator"));
        op.exec("call orvena_db3.proc_lap_mut_stok_p1_sc($1, $2)", {from, to});
        const auto softcone = perBase(op, "select substr(i.kd_item, 4), l.qtyawal, l.qtyakhir from "
                                          "orvena_db3.lap_mut_stok_p1 l join orvena_db3.item i on "
                                          "i.nama_item = l.nama_konstruksi and i.kd_jns_item = '10'");
        op.exec("call orvena_db3.proc_temp_mutasi_softcone1($1, $2)", {from, to});
        const auto softconeScreen = perBase(
            op, "select substr(kd_item, 4), awal, awal + in_hasil_kg + in_retur_kg + in_repro_kg + in_koreksi_kg "
                "- out_st_kg - out_proses_kg - out_koreksi_kg from orvena_db3.vmutasisoft1");
        op.exec("call orvena_db3.proc_lap_mut_stok_p1_cl($1, $2)", {from, to});
        const auto dyeing = perBase(op, "select substr(i.kd_item, 4), l.qtyawal, l.qtyakhir from "
                                        "orvena_db3.lap_mut_stok_p1 l join orvena_db3.item i on "
                                        "i.nama_item = l.nama_konstruksi and i.kd_jns_item = '21'");
        const std::string celup = "select substr(kd_item, 4), awal1, awal1 + masuk1 + repro1 + koreksi1 - keluar1 "
                                  "+ keluar5 from orvena_db3.vinfomutasicelup";
        op.exec("call orvena_db3.proc_celup($1, $2, '21', 1)", {from, to});
        auto dyeingScreen = perBase(op, celup);
        op.exec("call orvena_db3.proc_celup2($1, $2, '21', '10', 1)", {from, to});
        for (const auto &[base, f] : perBase(op, celup)) {
            dyeingScreen[base].first += f.first;
            dyeingScreen[base].second += f.second;
        }
        using Figures = std::map<std::string, std::pair<double, double>>;
        const auto compare = [&](const char *name, const Figures &mine, const Figures &theirs) {
            Figures bases = mine;
            bases.insert(theirs.begin(), theirs.end());
            for (const auto &entry : bases) {
                const std::string &base = entry.first;
                SCOPED_TRACE(std::string(name) + " " + base + " " + from + " " + to);
                const auto a = mine.count(base) ? mine.at(base) : std::pair{0.0, 0.0};
                const auto b = theirs.count(base) ? theirs.at(base) : std::pair{0.0, 0.0};
                EXPECT_NEAR(a.first, b.first, 1e-6);
                EXPECT_NEAR(a.second, b.second, 1e-6);
            }
        };
        compare("softcone", softcone, softconeScreen);
        compare("dyeing", dyeing, dyeingScreen);
        EXPECT_FALSE(softcone.empty());
        EXPECT_FALSE(dyeing.empty());
        // The warehouse's page and "Info Mutasi Stok", column by column.
        const std::string warehouse = warehouseMismatches(op, from, to);
        EXPECT_EQ(warehouse.substr(0, warehouse.find(' ')), "0") << warehouse << " " << from << " " << to;
        EXPECT_NE(warehouse.substr(warehouse.rfind(' ') + 1), "0");
    };

    const std::string demoFrom = s.scalar("select current_date - 20");
    const std::string demoTo = s.scalar("select current_date - 6");
    check(demoFrom, demoTo);
    samePeriodScreens(demoFrom, demoTo);

    // A generated year of a department with its own yarns, lots every working day.
    const char *source = std::getenv("ZOROVERE_SOURCE_DIR");
    ASSERT_TRUE(source);
    std::ifstream file(std::string(source) + "/bench/generate.sql");
    std::stringstream sql;
    sql << file.rdbuf();
    db.exec(sql.str());
    db.exec("call bench.masters(6, 4)");
    db.exec("call bench.generate('2024-01-01', 12, 3)");
    check("2024-05-01", "2024-05-31");
    check("2024-11-15", "2024-12-31");
    samePeriodScreens("2024-05-01", "2024-05-31");
    samePeriodScreens("2024-11-15", "2024-12-31");
}
