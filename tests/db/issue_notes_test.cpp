#include "pgsession.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

// The grey yarn issued by the purchasing warehouse's notes, read from the notes' totals less the notes after a
// day, equals the notes themselves summed, whatever notes were written, changed or removed, for any range.
TEST(IssueNotes, TotalsLessLaterNotesEqualTheNotes) {
    TestDatabase db("test_db_issue_notes");
    PgSession s(db.conninfo());
    s.exec("insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, kd_barang, qty) "
           "select 'T' || i, current_date - i, case when i % 5 = 0 then 'G' else 'H' end, 'A', "
           "'GREY-' || (i % 3), 10 + i from generate_series(0, 40) i");
    s.exec("update krdl02.bon_barang set qty = qty * 2, kd_barang = 'GREY-9' where no_bon in ('T4', 'T7')");
    s.exec("delete from krdl02.bon_barang where no_bon in ('T1', 'T13')");

    const char *const differences = R"(
        with f as (select * from orvena_db3.fbon_barang('H', 'A', current_date - $1::int, current_date - $2::int)),
             n as (select kd_barang, coalesce(sum(qty) filter (where tgl < current_date - $1::int), 0) as awal,
                          coalesce(sum(qty) filter (where tgl >= current_date - $1::int
                                                      and tgl < current_date - $2::int + 1), 0) as masuk
                   from krdl02.bon_barang where id_bag = 'H' and id_sub_bag = 'A' group by 1)
        select count(*) from f full join n using (kd_barang)
        where coalesce(f.awal, 0) <> coalesce(n.awal, 0) or coalesce(f.masuk, 0) <> coalesce(n.masuk, 0))";
    for (const auto &[from, to] : {std::pair{30, 20}, {40, 0}, {7, 7}, {0, 0}, {50, 45}})
        EXPECT_EQ(s.scalar(differences, {std::to_string(from), std::to_string(to)}), "0") << from << ".." << to;
}
