/*
 * Runs the year-start screen (TProsesAwalTahunFrm) against a PostgreSQL database seeded once for
 * the whole suite with posted 2024 documents, and checks what it stores. Most tests tick group
 * boxes, type a year, queue a pass phrase on the fixture's prompt and press process. They then
 * compare three things with independent queries over the stock views and period reports: the
 * result labels shown, the newest row of proses_awal_tahun and the stored balance rows. Other
 * tests cover refusals, the lock-date grid, masked pass-phrase input, concurrent calls of
 * proc_saldo_awal_tahun from separate sessions, and a migration that keeps one copy of each
 * doubled balance.
 */
#include "period_fixture.h"

#include "db/pgsession.h"

#include "period/tprosesawaltahunfrm.h"
#include "widgets/datagrid.h"
#include "widgets/messageboxprompt.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Posted documents of 2024 and the first second of 2025, stored as the superuser with the lock lifted.
const char *const kDocuments2024 = R"sql(
update orvena_db3.tutup_buku set transaksi = null, buku = null;
-- the grey yarn the documents below wind, issued to the softcone section at the start of the year
insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, kd_barang, qty)
select 'BON-2024-' || g.kd_barang, '2024-01-02 07:00', 'H', 'A', g.kd_barang,
       case g.kd_item when '10.14601' then 1262.5 else 125 end
from orvena_db3.vitem_bon_grey g where g.kd_item in ('10.14601', '10.14602') and g.kd_barang is not null;
create temporary table dok (tabel text, kode text, tgl timestamp, kolom text);
do $$
declare
    h integer;
begin
    insert into orvena_db3.bukti (kd_transaksi, tgl) values ('791', '2024-03-02 07:00') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, qty1, qty2)
    values (h, '10.14601', '10-00000', 250, 200), (h, '10.14602', '10-00000', 125, 100);
    insert into orvena_db3.bukti (kd_transaksi, tgl) values ('791', '2024-12-31 23:59:59') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, qty1, qty2)
    values (h, '10.14601', '10-00000', 12.5, 10);
    insert into orvena_db3.bukti (kd_transaksi, tgl) values ('791', '2025-01-01 00:00') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, qty1, qty2)
    values (h, '10.14601', '10-00000', 1000, 800);
    insert into orvena_db3.bukti (kd_transaksi, tgl) values ('794', '2024-05-05 10:00') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, qty1, qty6, qty2, qty7)
    values (h, '10.14601', '10-00000', '21-10000', 250, 200, 100, 80);
    insert into orvena_db3.bukti (kd_transaksi, tgl) values ('792', '2024-06-01 08:00') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_warna, no_batch, qty1, qty2)
    values (h, '21.14601', '21-00000', 'A01', '01/06/24', 62.5, 50);
    insert into orvena_db3.bukti (kd_transaksi, tgl) values ('795', '2024-06-01 09:00') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch, qty2,
                                         qty7)
    values (h, '21.14601', '21-00000', '22-10000', 'A01', '01/06/24', 62.5, 50);
    insert into orvena_db3.bukti (kd_transaksi, tgl) values ('793', '2024-06-01 10:00') returning ibukti into h;
    insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_warna, no_batch, qty1, qty2)
    values (h, '22.14601', '22-00000', 'A01', '01/06/24', 50, 40);
    insert into orvena_db3.bukti4 (kd_transaksi, tgl) values ('881', '2024-07-01 10:00') returning ibukti into h;
    insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, no_batch, kd_sub_lokasi, qty1, qty6, rasio)
    values (h, '30.14601', 'A01', '01/07/24', '30-00000', 150, 120, 1.25),
           (h, '30.14601', 'B02', '01/07/24', '30-00000', 25, 20, 1.25),
           (h, '30.14602', 'A01', '01/07/24', '30-00000', 10, 8, 1.25);
end
$$;
update orvena_db3.bukti set ispost = '1', no_nota = orvena_db3.fno_urut(kd_transaksi, '-', tgl)
where ispost = '0' and tgl < '2025-01-02';
update orvena_db3.bukti4 set ispost = '1', no_nota = orvena_db3.fno_urut(kd_transaksi, '-', tgl)
where ispost = '0' and tgl < '2025-01-02';
)sql";

// The closing of 2024 per grouping as the stock views give it.
QString viewBalances(const char *stage, const char *side, bool colour) {
    // GW balances are keyed by item and colour joined with a slash; every other grouping uses the
    // item alone, the same key storedBalances builds.
    const QString key = colour ? QStringLiteral("kd_item || '/' || kd_warna") : QStringLiteral("kd_item");
    // Builds one string of "key=kg" pairs, or "key=kg/pcs" when not keyed by colour, sorted by key
    // and separated by spaces. It nets the movements dated before 2025-01-01 at the given
    // kd_lokasi and jns_lokasi. Groups whose net is zero are dropped: kg alone decides for colour,
    // kg or pcs otherwise. The coalesce turns no rows into an empty string. The numeric(18,4)
    // casts give four decimals, so the string compares as text with the stored balances. Example:
    // a net of 125 kg and 100 pcs for 10.14602 gives "10.14602=125.0000/100.0000".
    return QStringLiteral("select coalesce(string_agg(k || '=' || (kg)::numeric(18,4) %1, ' ' order by k), '') "
                          "from (select %2 as k, sum(qty_in - qty_out) as kg, sum(qty_in2 - qty_out2) as pcs "
                          "from orvena_db3.vkartu_stok where kd_lokasi = '%3' and jns_lokasi = '%4' "
                          "and tgl < '2025-01-01' group by 1 having sum(qty_in - qty_out) <> 0 %5) v")
        .arg(colour ? QString() : QStringLiteral("|| '/' || (pcs)::numeric(18,4)"), key, QLatin1String(stage),
             QLatin1String(side),
             colour ? QString() : QStringLiteral("or sum(qty_in2 - qty_out2) <> 0"));
}

// Reads back the balances stored for 2025 in the same string shape as viewBalances, so one string
// comparison covers every item of a grouping.
QString storedBalances(const char *grouping) {
    // GW rows live in item_saldo_gw, keyed by item and colour, and carry only b00, so there is no
    // pcs part.
    if (QLatin1String(grouping) == QLatin1String("GW"))
        return QStringLiteral("select coalesce(string_agg(kd_item || '/' || kd_warna || '=' || b00, ' ' "
                              "order by kd_item || '/' || kd_warna), '') from orvena_db3.item_saldo_gw "
                              "where tahun = 2025");
    // The other groupings share item_saldo_dyeing. They are told apart by pengelompokan, and only
    // the kd_warna 'ALL' rows are read, with b00 as kg and b01 as pcs.
    return QStringLiteral("select coalesce(string_agg(kd_item || '=' || b00 || '/' || b01, ' ' order by kd_item), "
                          "'') from orvena_db3.item_saldo_dyeing where tahun = 2025 and kd_warna = 'ALL' and "
                          "pengelompokan = '%1'")
        .arg(QLatin1String(grouping));
}

} // namespace

// Fixture steps that drive the screen the way a user would, plus readers for its result labels and
// the run log.
class YearStartTest : public PeriodFixture {
public:
    // Runs once before the suite's first test, so the database and the 2024 documents are shared
    // by every test in it.
    static void SetUpTestSuite() {
        createDatabase("period_year_start");
        // The script first clears the lock dates in tutup_buku so the 2024 dates are taken. It
        // then posts every unposted header dated before 2025-01-02, which includes the document of
        // 1 January 2025 that the balance checks must leave out.
        database->exec(kDocuments2024);
    }

protected:
    // Opens the screen from its menu entry and switches to the year-start page with BtnAwalTahun.
    // It returns null when the screen did not open, and callers that ASSERT on the result stop
    // there.
    TProsesAwalTahunFrm *openYearStart() {
        auto *screen = openEntry<TProsesAwalTahunFrm>(QStringLiteral("ProsesAwalTahun1"));
        if (screen)
            click(screen->BtnAwalTahun());
        return screen;
    }
    // Clears every group box first, so only the listed groups are ticked whatever the previous run
    // left checked. The listed groups are then ticked by mouse click, as a user would.
    void tick(TProsesAwalTahunFrm *screen, std::initializer_list<TProsesAwalTahunFrm::Group> groups) {
        for (int g = 0; g < TProsesAwalTahunFrm::GroupCount; ++g)
            screen->groupBox(TProsesAwalTahunFrm::Group(g))->setChecked(false);
        for (auto g : groups)
            click(screen->groupBox(g));
    }
    // Selecting all and pressing Delete clears the year left by an earlier run before the new one
    // is typed.
    void run(TProsesAwalTahunFrm *screen, const QString &year, const QString &phrase) {
        screen->cbTahun()->setFocus();
        screen->cbTahun()->lineEdit()->selectAll();
        QTest::keyClick(screen->cbTahun()->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(screen->cbTahun()->lineEdit(), year);
        // A null phrase queues no answer; this is used where the screen must refuse before it
        // asks. An empty but non-null phrase would still be queued.
        if (!phrase.isNull())
            prompt.type(phrase);
        click(screen->BtnProses());
    }
    // Returns one entry per group in Group order, empty where the label is hidden. A run then
    // reads as a fixed-size list such as "Sukses", "Gagal" or "".
    QStringList labels(TProsesAwalTahunFrm *screen) const {
        QStringList texts;
        for (int g = 0; g < TProsesAwalTahunFrm::GroupCount; ++g) {
            QLabel *label = screen->resultLabel(TProsesAwalTahunFrm::Group(g));
            texts << (label->isVisibleTo(screen) ? label->text() : QString());
        }
        return texts;
    }
    // Reads the newest log row by highest iproses as "year:flags:user:status". The seven flags
    // follow softcone0, softcone1, celup0, celup1, pengering0, pengering1 and gw0, for example
    // "2025:1100111:supervisor:CLOSED".
    QString lastLog() const {
        return scalar("select tahun || ':' || softcone0 || softcone1 || celup0 || celup1 || pengering0 || "
                      "pengering1 || gw0 || ':' || user_proses || ':' || status from orvena_db3.proses_awal_tahun "
                      "order by iproses desc limit 1");
    }
};

// Year 2025 stores the closing of 2024 of every group, equal to the stock views at the end of 31 December;
// a second run replaces the first instead of adding to it.
TEST_F(YearStartTest, YearStoresThePreviousYearsClosingOfEveryGroupAndRepeatsWithoutDuplicates) {
    auto *screen = openYearStart();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Proses Awal Tahun");
    // The dyeing-process group box is disabled when the screen opens.
    EXPECT_FALSE(screen->groupBox(TProsesAwalTahunFrm::DyeingProcess)->isEnabled());
    using G = TProsesAwalTahunFrm;
    // Pairs each stored grouping with the stage (kd_lokasi) and side (jns_lokasi) of the stock
    // view it must equal; only GW is keyed by colour.
    const struct {
        const char *grouping, *stage, *side;
        bool colour;
    } groups[] = {{"SOFTCONE1", "10", "LOKASI", false},
                  {"PENGERING0", "22", "PROSES", false},
                  {"PENGERING1", "22", "LOKASI", false},
                  {"GW", "30", "LOKASI", true}};
    // Two identical rounds. If the second run added to the first, items would appear twice in the
    // stored strings and no longer match the views.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Five of the seven groups are ticked, which is why positions 2 and 3 of the label list
        // stay empty.
        tick(screen, {G::SoftconeProcess, G::SoftconeResult, G::DryingProcess, G::DryingResult, G::Warehouse});
        run(screen, QStringLiteral("2025"), QStringLiteral("rahsia"));
        // The run must raise no question or message; on failure, every prompt text is printed
        // joined.
        EXPECT_EQ(prompt.questions().size() + prompt.messages().size(), 0) << prompt.texts().join(" | ").toStdString();
        EXPECT_EQ(labels(screen),
                  (QStringList{"Sukses", "Sukses", "", "", "Sukses", "Sukses", "Sukses"}));
        // Flags 1100111: softcone0 and softcone1 set, both celup flags clear, pengering0,
        // pengering1 and gw0 set, matching the ticked groups.
        EXPECT_EQ(lastLog(), "2025:1100111:supervisor:CLOSED");
        for (const auto &g : groups) {
            SCOPED_TRACE(g.grouping);
            EXPECT_EQ(scalar(storedBalances(g.grouping)), scalar(viewBalances(g.stage, g.side, g.colour)));
        }
    }
    // 10.14601 is 250 + 12.5 kg wound in 2024 less the 100 kg of the May transfer, which gives
    // 162.5 kg; pcs follow as 200 + 10 − 80 = 130. The 1000 kg of 1 January 2025 is not counted.
    EXPECT_EQ(scalar(storedBalances("SOFTCONE1")), "10.14601=162.5000/130.0000 10.14602=125.0000/100.0000");
    // The three bukti4 lines of July give 150, 25 and 10 kg. Colour B02 gets its own row next to
    // A01 of the same item.
    EXPECT_EQ(scalar(storedBalances("GW")), "30.14601/A01=150.0000 30.14601/B02=25.0000 30.14602/A01=10.0000");
    // Each round logs one row, so there are two log rows while the balances stay single.
    EXPECT_EQ(scalar("select count(*) from orvena_db3.proses_awal_tahun where tahun = 2025"), "2");
    // The log grid's current row is the newest run.
    EXPECT_EQ(screen->QLog().field("tahun").asString(), "2025"); // the log grid, newest first
}

// A group that fails keeps that year's previous balances and does not stop the others.
TEST_F(YearStartTest, FailedGroupKeepsItsPreviousBalancesAndTheOthersGoOn) {
    // An earlier 2026 SOFTCONE1 balance that the failing run must leave in place.
    exec("insert into orvena_db3.item_saldo_dyeing (kd_item, kd_warna, tahun, b00, b01, pengelompokan) "
         "values ('10.99999', 'ALL', 2026, 7, 7, 'SOFTCONE1')");
    // The trigger raises on every SOFTCONE1 insert into item_saldo_dyeing. Only that grouping
    // fails, while the drying result and the warehouse write other rows.
    exec("create or replace function public.gagal_softcone1() returns trigger language plpgsql as $$ begin "
         "if new.pengelompokan = 'SOFTCONE1' then raise exception 'disk penuh'; end if; return new; end $$; "
         "create trigger gagal before insert on orvena_db3.item_saldo_dyeing for each row "
         "execute function public.gagal_softcone1()");
    auto *screen = openYearStart();
    using G = TProsesAwalTahunFrm;
    tick(screen, {G::SoftconeResult, G::DryingResult, G::Warehouse});
    run(screen, QStringLiteral("2026"), QStringLiteral("rahsia"));
    // Removed straight after the run, before any check, so the trigger does not reach later tests.
    exec("drop trigger gagal on orvena_db3.item_saldo_dyeing; drop function public.gagal_softcone1()");
    // "Gagal" at SoftconeResult, and "Sukses" for the drying result and the warehouse.
    EXPECT_EQ(labels(screen), (QStringList{"", "Gagal", "", "", "", "Sukses", "Sukses"}));
    // The failure shows only in its label, with no message box.
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    // Flags 0000011: the softcone1 flag stays clear because that group failed. The run is still
    // logged as CLOSED.
    EXPECT_EQ(lastLog(), "2026:0000011:supervisor:CLOSED");
    // The 7 kg balance seeded above is still the only SOFTCONE1 row of 2026.
    EXPECT_EQ(scalar("select string_agg(kd_item || '=' || b00, ' ') from orvena_db3.item_saldo_dyeing "
                     "where tahun = 2026 and pengelompokan = 'SOFTCONE1'"),
              "10.99999=7.0000");
    // The warehouse group of 2026 was stored despite the failure before it.
    EXPECT_NE(scalar("select count(*) from orvena_db3.item_saldo_gw where tahun = 2026"), "0");
}

// Each production grouping stores, per item, the closing its period report shows for 31 December: the report's
// fill for that day (the one the screen calls) and the screen's closing columns. The grey yarn in process
// is the issue notes, returns and corrections less the wound yarn, not a position of the stage.
TEST_F(YearStartTest, BalancesAreTheReportsClosingOnTheLastDayOfTheYear) {
    // Adds a 2000 kg issue note in February for the code that vkonversi_item_pgd maps 10.14601 to.
    // It feeds the SOFTCONE0 in-process balance that the final expectation checks.
    exec("insert into krdl02.bon_barang (no_bon, kd_barang, tgl, qty, id_bag, id_sub_bag) "
         "select 'UJI-2024', kd_item2, timestamp '2024-02-01 08:00', 2000, 'H', 'A' from orvena_db3.vkonversi_item_pgd "
         "where kd_item1 = '10.14601'");
    auto *screen = openYearStart();
    ASSERT_TRUE(screen);
    using G = TProsesAwalTahunFrm;
    // Each row names a report's fill procedure, the table it fills, and the kg and pcs closing
    // formulas over that table's columns. The stored balance per item must equal what the formulas
    // give.
    const struct {
        const char *grouping, *fill, *view, *kg, *pcs;
    } reports[] = {
        {"SOFTCONE0", "proc_temp_mutasi_softcone0", "vmutasisoft0",
         "awal + in_bon_kg + in_retur_kg + in_koreksi_kg - out_hasil_kg - out_retur_kg - out_koreksi_kg",
         "awal2 + in_bon_ball + in_retur_ball + in_koreksi_ball - out_hasil_ball - out_retur_ball - out_koreksi_ball"},
        {"SOFTCONE1", "proc_temp_mutasi_softcone1", "vmutasisoft1",
         "awal + in_hasil_kg + in_retur_kg + in_repro_kg + in_koreksi_kg - out_st_kg - out_proses_kg - out_koreksi_kg",
         "awal2 + in_hasil_pcs + in_retur_pcs + in_repro_pcs + in_koreksi_pcs - out_st_pcs - out_proses_pcs - "
         "out_koreksi_pcs"},
        {"PENGERING0", "proc_temp_mutasi_pengering0", "vmutasikering0",
         "awal_kg + in_st_kg + in_repro_kg - out_hp_kg - out_koreksi_kg",
         "awal_pcs + in_st_pcs + in_repro_pcs - out_hp_pcs - out_koreksi_pcs"},
        {"PENGERING1", "proc_temp_mutasi_pengering1", "vmutasikering1",
         "awal_kg + in_hp_kg + in_koreksi_kg - out_st_kg - out_repro_kg - out_koreksi_kg",
         "awal_pcs + in_hp_pcs + in_koreksi_pcs - out_st_pcs - out_repro_pcs - out_koreksi_pcs"},
    };
    // Run, then a correction backdated to the last second of the year, then run again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Round 1 posts a 30 kg correction for 10.14602 at 23:59:59 on 31 December. The second run
        // must take in a document on the year's last second and replace round 0's balances instead
        // of adding to them.
        if (round == 1)
            exec("do $$ declare h integer; begin "
                 "insert into orvena_db3.bukti (kd_transaksi, tgl, no_resep) values ('799', '2024-12-31 23:59:59', "
                 "'KOREKSI1_IN') returning ibukti into h; "
                 "insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, qty4, qty5) "
                 "values (h, '10.14602', '10-10000', 30, 0); "
                 "update orvena_db3.bukti set ispost = '1', no_nota = orvena_db3.fno_urut(kd_transaksi, '-', tgl) "
                 "where ibukti = h; end $$");
        // The warehouse is left unticked, so the last label below is empty.
        tick(screen, {G::SoftconeProcess, G::SoftconeResult, G::DryingProcess, G::DryingResult});
        run(screen, QStringLiteral("2025"), QStringLiteral("rahsia"));
        ASSERT_EQ(labels(screen), (QStringList{"Sukses", "Sukses", "", "", "Sukses", "Sukses", ""}));
        for (const auto &r : reports) {
            SCOPED_TRACE(r.grouping);
            // Fills the report for the single day 2024-12-31, then joins the per-item closing in
            // the same "item=kg/pcs" shape as storedBalances, dropping items where both are zero.
            // Both statements go in one scalar call, whose value is the select's.
            const QString closing =
                scalar(QStringLiteral("call orvena_db3.%1('2024-12-31', '2024-12-31'); "
                                      "select coalesce(string_agg(kd_item || '=' || kg || '/' || pcs, ' ' order by kd_item), "
                                      "'') from (select kd_item, (%3)::numeric(18,4) as kg, (%4)::numeric(18,4) as pcs "
                                      "from orvena_db3.%2) r where kg <> 0 or pcs <> 0")
                           .arg(QLatin1String(r.fill), QLatin1String(r.view), QLatin1String(r.kg), QLatin1String(r.pcs)));
            // Stops an empty stored set from passing against an empty report.
            EXPECT_FALSE(closing.isEmpty());
            EXPECT_EQ(scalar(storedBalances(r.grouping)), closing);
        }
    }
    // 10.14601: 1262.5 + 2000 kg issued, 250 wound in March and 12.5 on 31 December; 10.14602: 125 kg issued
    // and wound, the backdated correction added 30 kg.
    EXPECT_EQ(scalar("select string_agg(kd_item || '=' || b00, ' ' order by kd_item) from orvena_db3.item_saldo_dyeing "
                     "where tahun = 2025 and pengelompokan = 'SOFTCONE0' and kd_item in ('10.14601', '10.14602')"),
              "10.14601=3000.0000 10.14602=30.0000");
}

// Refusals before anything runs: no balances change and no log row is written.
TEST_F(YearStartTest, EmptyYearWrongPassPhraseAndYearThatIsNoNumberChangeNothing) {
    // This test opens the screen straight on the year-start page.
    auto *screen = openYearStart();
    using G = TProsesAwalTahunFrm;
    tick(screen, {G::Warehouse});
    // A successful warehouse run comes first, so result labels are visible that every refusal
    // below must hide.
    run(screen, QStringLiteral("2027"), QStringLiteral("rahsia"));
    // The label list is indexed by the Group value.
    ASSERT_EQ(labels(screen).value(G::Warehouse), "Sukses");
    // The log count before the refusals; every case must leave it unchanged.
    const QString logs = scalar("select count(*) from orvena_db3.proses_awal_tahun");
    // Each case gives the year typed, the phrase queued and the prompt texts expected in order,
    // the question first.
    const struct {
        const char *year;
        QString phrase; // null: not asked
        QStringList texts;
    } cases[] = {
        {"", QString(), {"Tahun harus diisi!"}},
        {"2027", QStringLiteral("RAHSIA"), {"Masukan kata kunci:", "Kata kunci salah!!"}},
        {"2027", QStringLiteral("rahsia "), {"Masukan kata kunci:", "Kata kunci salah!!"}},
        {"20x7", QStringLiteral("rahsia"), {"Masukan kata kunci:", "Tahun 20x7 bukan angka !"}},
        {"0", QStringLiteral("rahsia"), {"Masukan kata kunci:", "Tahun 0 tidak sah, isi tahun 1901 sampai 9999 !"}},
        {"10000", QStringLiteral("rahsia"),
         {"Masukan kata kunci:", "Tahun 10000 tidak sah, isi tahun 1901 sampai 9999 !"}},
        {"1900", QStringLiteral("rahsia"),
         {"Masukan kata kunci:", "Tahun 1900 tidak sah, isi tahun 1901 sampai 9999 !"}},
    };
    // An empty year is refused before the phrase is asked. "RAHSIA" and a trailing space are both
    // wrong, so the phrase is compared exactly. The year is checked only after the phrase is
    // accepted: "20x7" is not a number, and 0, 10000 and 1900 fall outside 1901 to 9999.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.year);
        // Clears the texts shown so far, so each case sees only its own.
        prompt.clearShown();
        run(screen, QLatin1String(c.year), c.phrase);
        EXPECT_EQ(prompt.texts(), c.texts);
        // Seven empty strings: a refusal hides every result label of the previous run.
        EXPECT_EQ(labels(screen), QStringList(G::GroupCount, QString())); // the last run's labels are hidden
        EXPECT_EQ(scalar("select count(*) from orvena_db3.proses_awal_tahun"), logs);
    }
    // The database logs no run of such a year either.
    for (const char *year : {"0", "10000"}) {
        SCOPED_TRACE(year);
        // A separate session logged in as supervisor, bypassing the screen.
        PgSession supervisor(database->conninfoAs("supervisor", "supervisor"));
        // attempt returns the error, or nothing when the statement succeeds.
        const auto refused = supervisor.attempt(
            std::string("insert into orvena_db3.proses_awal_tahun (tahun, softcone0, softcone1, celup0, celup1, "
                        "pengering0, pengering1, gw0, no_reg, status) values (") +
            year + ", '0', '0', '0', '0', '0', '0', '0', 1, 'CLOSED')");
        ASSERT_TRUE(refused);
        // The refusal carries sqlstate ZV022 and a message with the same "tidak sah" wording as
        // the screen.
        EXPECT_EQ(refused->sqlstate, "ZV022");
        EXPECT_NE(refused->message.find("tidak sah"), std::string::npos) << refused->message;
    }
    // Neither the screen nor the direct inserts wrote a log row.
    EXPECT_EQ(scalar("select count(*) from orvena_db3.proses_awal_tahun"), logs);
    // The pass phrase lives in the database as a salted hash only.
    EXPECT_EQ(scalar("select count(*) from orvena_kunci.kata_kunci where hash <> encode(sha256('rahsia'), 'hex') "
                     "and length(garam) = 32"),
              "1");
}

// The lock date is edited in the grid and stored behind the pass phrase; from then on the database refuses
// documents dated on the lock date in every family, and takes those of the next day.
TEST_F(YearStartTest, LockDateStoredFromTheScreenRefusesDocumentsOnThatDateInEveryFamily) {
    // Opened without BtnAwalTahun, so the screen shows its default page.
    auto *screen = openEntry<TProsesAwalTahunFrm>(QStringLiteral("ProsesAwalTahun1"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->pages()->currentIndex(), 1); // opens on "Kunci Transaksi"
    // Saving is off and the grid is read-only until BtnEditing is pressed.
    EXPECT_FALSE(screen->BtnSimpan()->isEnabled());
    EXPECT_TRUE(screen->wwDBGrid2()->isGridReadOnly());

    // The lock date is taken relative to today, so it is always ten days in the past.
    const QDate lockDate = QDate::currentDate().addDays(-10);
    // Presses BtnEditing, opens cell (0,0) with F2, types the date as dd/MM/yyyy and commits with
    // Return. An ASSERT inside returns from the lambda only.
    auto typeLockDate = [&](const QDate &date) {
        click(screen->BtnEditing());
        EXPECT_TRUE(screen->BtnSimpan()->isEnabled());
        QTableView *view = screen->wwDBGrid2()->view();
        screen->wwDBGrid2()->setCurrentCell(0, 0);
        QTest::keyClick(view, Qt::Key_F2);
        QWidget *editor = view->findChild<QLineEdit *>();
        ASSERT_TRUE(qobject_cast<QLineEdit *>(editor));
        type(editor, date.toString(QStringLiteral("dd/MM/yyyy")));
        QTest::keyClick(editor, Qt::Key_Return);
    };
    typeLockDate(lockDate);
    // A wrong phrase gives "Kata kunci salah!!", keeps saving enabled and leaves the stored date
    // unchanged.
    prompt.type(QStringLiteral("salah1"));
    click(screen->BtnSimpan());
    EXPECT_EQ(prompt.messages(), QStringList{"Kata kunci salah!!"});
    EXPECT_TRUE(screen->BtnSimpan()->isEnabled()); // still editing, nothing stored
    EXPECT_NE(scalar("select transaksi::date from orvena_db3.tutup_buku"), lockDate.toString(Qt::ISODate));

    prompt.clearShown();
    prompt.type(QStringLiteral("rahsia"));
    click(screen->BtnSimpan());
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_FALSE(screen->BtnSimpan()->isEnabled());
    EXPECT_TRUE(screen->wwDBGrid2()->isGridReadOnly());
    // Stored as the end of the lock day, 23:59:59, with supervisor as the operator.
    EXPECT_EQ(scalar("select transaksi || '|' || opr_update from orvena_db3.tutup_buku"),
              lockDate.toString(Qt::ISODate) + " 23:59:59|supervisor");

    // Each entry is a table and a kd_transaksi joined by a colon, one for each document family.
    for (const char *family : {"bukti:792", "bukti_mkl:797", "bukti4:881", "bukti2:811", "bukti_2017:331"}) {
        const QStringList parts = QString::fromLatin1(family).split(':');
        SCOPED_TRACE(family);
        // Only %1 and %2 are filled here; %3 stays open for the date of each insert.
        const QString insert = QStringLiteral("insert into orvena_db3.%1 (kd_transaksi, tgl) values ('%2', '%3')")
                                   .arg(parts[0], parts[1]);
        try {
            // 16:00 on the lock date lies before 23:59:59 and must be refused with "sudah
            // dikunci".
            exec(insert.arg(lockDate.toString(Qt::ISODate) + QStringLiteral(" 16:00")));
            ADD_FAILURE() << "a document on the lock date was stored";
        } catch (const std::runtime_error &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains("sudah dikunci")) << error.what();
        }
        // The next day at midnight is past the lock and must be stored.
        EXPECT_NO_THROW(exec(insert.arg(lockDate.addDays(1).toString(Qt::ISODate))));
    }

    // "C&ari" drops an edit that was not stored.
    typeLockDate(lockDate.addDays(-30));
    // Cari reloads: the stored lock date is shown again and editing ends.
    click(screen->BtnCari());
    EXPECT_EQ(screen->QKunci().field("transaksi").asDateTime().date(), lockDate);
    EXPECT_FALSE(screen->BtnSimpan()->isEnabled());
}

// The pass phrase typed into the box of "&Simpan" and of "P&roses" shows as dots, never as its letters;
// the phrase typed is what is checked.
TEST_F(YearStartTest, PassPhraseIsMaskedWhileTyped) {
    // Real modal boxes take the place of the fixture's queued answers, so the masking of the
    // actual input box can be observed. The previous prompt is restored at the end.
    MessageBoxPrompt boxes;
    Prompt *previous = Prompt::install(&boxes);
    auto *screen = openEntry<TProsesAwalTahunFrm>(QStringLiteral("ProsesAwalTahun1"));
    ASSERT_TRUE(screen);
    screen->show();
    // Types `phrase` into the input box that `press` brings up and confirms it; what the box showed.
    auto typeInto = [&](QWidget *press, const QString &phrase) {
        // Records whether an input box appeared, its echo mode and the text it displayed.
        struct Seen {
            bool found = false;
            int echo = -1;
            QString shown;
        };
        // Shared so the timer callback can write results that the lambda reads after the click
        // returns.
        auto seen = std::make_shared<Seen>();
        // The callback holds itself only weakly; a strong capture of its own shared_ptr would form
        // a reference cycle and never be freed.
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [seen, phrase, weak = std::weak_ptr<std::function<void()>>(poll)] {
            QWidget *box = QApplication::activeModalWidget();
            QLineEdit *edit = box ? box->findChild<QLineEdit *>() : nullptr;
            // A modal without a line edit is a message box. It is noted and closed with Escape, so
            // the check of what was shown fails instead of the test hanging.
            if (box && !edit) { // a message instead of the input box: noted and closed
                seen->shown = QStringLiteral("(message)");
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            // No modal yet: polls again in 10 ms for as long as the callback still exists.
            if (!edit) {
                if (auto again = weak.lock())
                    QTimer::singleShot(10, *again);
                return;
            }
            seen->found = true;
            // Types the phrase and records the echo mode and displayed text before Return closes
            // the box.
            QTest::keyClicks(edit, phrase);
            seen->echo = edit->echoMode();
            seen->shown = edit->displayText();
            QTest::keyClick(edit, Qt::Key_Return);
        };
        // Queued before the click, because the click does not return until the modal box closes;
        // the timer fires inside the box's own event loop.
        QTimer::singleShot(0, *poll);
        QTest::mouseClick(press, Qt::LeftButton);
        EXPECT_TRUE(seen->found);
        EXPECT_EQ(seen->echo, QLineEdit::Password);
        EXPECT_FALSE(seen->shown.contains(phrase)) << seen->shown.toStdString();
        // Same length but none of the letters: one mask character for each typed one.
        EXPECT_EQ(seen->shown.size(), phrase.size());
    };

    // Twenty days back.
    const QDate lockDate = QDate::currentDate().addDays(-20);
    click(screen->BtnEditing());
    screen->wwDBGrid2()->setCurrentCell(0, 0);
    QTest::keyClick(screen->wwDBGrid2()->view(), Qt::Key_F2);
    QWidget *editor = screen->wwDBGrid2()->view()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    type(editor, lockDate.toString(QStringLiteral("dd/MM/yyyy")));
    QTest::keyClick(editor, Qt::Key_Return);
    typeInto(screen->BtnSimpan(), QStringLiteral("rahsia"));
    // The date typed above was stored after the phrase was entered through the masked box.
    EXPECT_EQ(scalar("select transaksi::date from orvena_db3.tutup_buku"), lockDate.toString(Qt::ISODate));

    // Switches to the year-start page; the year 2033 is typed without ticking any group.
    click(screen->BtnAwalTahun());
    const QString logs = scalar("select count(*) from orvena_db3.proses_awal_tahun");
    screen->cbTahun()->setFocus();
    QTest::keyClicks(screen->cbTahun()->lineEdit(), QStringLiteral("2033"));
    typeInto(screen->BtnProses(), QStringLiteral("rahsia"));
    // One new log row shows the phrase typed through the masked box was accepted.
    EXPECT_EQ(scalar("select count(*) from orvena_db3.proses_awal_tahun"), QString::number(logs.toInt() + 1));
    Prompt::install(previous);
}

// Two supervisors running the same year and grouping at the same moment: the second run waits for the
// first and replaces its balances, so every grouping keeps one row per item (and colour); a year or
// grouping of its own does not wait. Balances stored twice before the key existed cannot be stored again.
TEST_F(YearStartTest, RunsOfOneYearAtOnceTakeTurnsAndStoreEachBalanceOnce) {
    // Every session below logs in as supervisor.
    const std::string conninfo = database->conninfoAs("supervisor", "supervisor");
    for (const char *grouping : {"SOFTCONE1", "PENGERING1", "GW"}) {
        SCOPED_TRACE(grouping);
        const std::string call = std::string("call orvena_db3.proc_saldo_awal_tahun(2028, '") + grouping + "')";
        // first holds the lock, second runs the same year and grouping, and other runs another
        // year.
        PgSession first(conninfo), second(conninfo), other(conninfo);
        // An open transaction keeps whatever the first call holds until the commit below.
        first.exec("begin");
        first.exec(call);
        // Sent without waiting for the result, so the test can watch it block.
        second.send(call);
        // Gives the second call 300 ms to reach the point where it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(second.busy()); // waits for the first run's transaction
        // Another year of the same grouping runs meanwhile.
        EXPECT_FALSE(other.attempt(std::string("call orvena_db3.proc_saldo_awal_tahun(2029, '") + grouping + "')"));
        first.exec("commit");
        // After the commit, the waiting call finishes without error and replaces the first run's
        // rows.
        EXPECT_FALSE(second.finish());
        const QString table = QLatin1String(grouping) == QLatin1String("GW")
                                  ? QStringLiteral("item_saldo_gw where tahun = 2028")
                                  : QStringLiteral("item_saldo_dyeing where tahun = 2028 and pengelompokan = '%1'")
                                        .arg(QLatin1String(grouping));
        EXPECT_NE(scalar("select count(*) from orvena_db3." + table), "0");
        // The row count equals the count of distinct item and colour pairs, so no balance is
        // stored twice.
        EXPECT_EQ(scalar("select count(*) from orvena_db3." + table),
                  scalar("select count(distinct (kd_item, kd_warna)) from orvena_db3." + table));
    }
    // 2028 and 2029 are built from the same stock, so GW gets the same number of rows in both.
    EXPECT_EQ(scalar("select count(*) from orvena_db3.item_saldo_gw where tahun = 2028"),
              scalar("select count(*) from orvena_db3.item_saldo_gw where tahun = 2029"));

    // Copying an existing 2028 row must break the unique key, giving PostgreSQL's unique-violation
    // sqlstate 23505.
    for (const char *insert :
         {"insert into orvena_db3.item_saldo_dyeing (kd_item, kd_warna, tahun, b00, b01, pengelompokan) "
          "select kd_item, kd_warna, tahun, b00, b01, pengelompokan from orvena_db3.item_saldo_dyeing "
          "where tahun = 2028 limit 1",
          "insert into orvena_db3.item_saldo_gw (kd_item, kd_warna, tahun, b00) "
          "select kd_item, kd_warna, tahun, b00 from orvena_db3.item_saldo_gw where tahun = 2028 limit 1"}) {
        SCOPED_TRACE(insert);
        PgSession supervisor(conninfo);
        const auto refused = supervisor.attempt(insert);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->sqlstate, "23505");
    }
}

// Balances stored twice by overlapping runs before the key existed: installing the key keeps the copy
// written last of each item and colour and leaves single balances alone.
TEST_F(YearStartTest, InstallingTheKeyKeepsTheLastCopyOfEachDoubledBalance) {
    // Reads the migration script from the source directory named by the environment variable.
    QFile file(qEnvironmentVariable("ZOROVERE_SOURCE_DIR") + "/db/schema/0230_saldo_awal_tahun_unik.sql");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString migration = QString::fromUtf8(file.readAll());
    // Drops both unique indexes so duplicates can be seeded. The seeds are SOFTCONE1 10.14601
    // twice (5/4, then 6/5), SOFTCONE0 once, a null-colour pair, GW A01 twice in 2031, and a
    // single B02 and a 2032 row.
    exec("drop index orvena_db3.item_saldo_dyeing_kunci; drop index orvena_db3.item_saldo_gw_kunci; "
         "insert into orvena_db3.item_saldo_dyeing (kd_item, kd_warna, tahun, b00, b01, pengelompokan) values "
         "('10.14601', 'ALL', 2031, 5, 4, 'SOFTCONE1'), ('10.14601', 'ALL', 2031, 6, 5, 'SOFTCONE1'), "
         "('10.14601', 'ALL', 2031, 9, 9, 'SOFTCONE0'), ('10.14602', null, 2031, 1, 1, 'SOFTCONE1'), "
         "('10.14602', null, 2031, 2, 2, 'SOFTCONE1'); "
         "insert into orvena_db3.item_saldo_gw (kd_item, kd_warna, tahun, b00) values "
         "('30.14601', 'A01', 2031, 3), ('30.14601', 'A01', 2031, 4), ('30.14601', 'B02', 2031, 3), "
         "('30.14601', 'A01', 2032, 3)");
    // Runs the migration that removes the duplicates and creates the indexes again.
    exec(migration);
    // The later copies 6/5 and 2/2 are kept, a null colour counts as one key, and the single
    // SOFTCONE0 row is untouched.
    EXPECT_EQ(scalar("select string_agg(pengelompokan || ':' || kd_item || '/' || coalesce(kd_warna, '-') || '=' || "
                     "b00 || '/' || b01, ' ' order by pengelompokan, kd_item) from orvena_db3.item_saldo_dyeing "
                     "where tahun = 2031"),
              "SOFTCONE0:10.14601/ALL=9.0000/9.0000 SOFTCONE1:10.14601/ALL=6.0000/5.0000 "
              "SOFTCONE1:10.14602/-=2.0000/2.0000");
    // GW A01 keeps 4, the later insert; B02 and the 2032 row are left alone.
    EXPECT_EQ(scalar("select string_agg(tahun || ':' || kd_item || '/' || kd_warna || '=' || b00, ' ' "
                     "order by tahun, kd_item, kd_warna) from orvena_db3.item_saldo_gw where tahun >= 2031"),
              "2031:30.14601/A01=4.0000 2031:30.14601/B02=3.0000 2032:30.14601/A01=3.0000");
    // Both unique indexes exist again after the migration.
    EXPECT_EQ(scalar("select count(*) from pg_indexes where indexname in ('item_saldo_dyeing_kunci', "
                     "'item_saldo_gw_kunci')"),
              "2");
}
