#include "period_fixture.h"

#include <QFile>

// One truth: over the demo department, the fixture's yarn and a generated year, every fill's closing per
// row equals the stock view's balance of that stage and side at the end date and the closing of the row's
// stock card (its opening plus the card's lines), and one period's closing is the next period's opening.
class TruthTest : public PeriodTest {
public:
    static void SetUpTestSuite() {
        createDatabase("reports_truth");
        QFile generator(qEnvironmentVariable("ZOROVERE_SOURCE_DIR") + QStringLiteral("/bench/generate.sql"));
        ASSERT_TRUE(generator.open(QIODevice::ReadOnly));
        database->exec(generator.readAll().toStdString());
        database->exec("call bench.masters(4, 3)");
        // The generator commits month by month: a statement of its own.
        database->exec("call bench.generate(date '2024-01-01', 12, 2)");
        // Yarn sent to the doubling partner across month ends: 10 kg / 8 cones on 28 March 2024 (from a
        // receipt of the day before), 4 kg / 3 cones back on 10 May; the rest never comes back.
        database->exec(
            "do $$ declare h integer; begin "
            "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status) "
            "values ('882', '2024-03-27 08:00', '0', 'E', '220', 'IN') returning ibukti into h; "
            "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, no_batch, kd_sub_lokasi, qty1, qty6, "
            "  rasio) values (h, '30.14601', 'A01', '-', '30-00000', 20, 16, 1.25); "
            "update orvena_db3.bukti4 set ispost = '1' where ibukti = h; "
            "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status) "
            "values ('689', '2024-03-28 08:00', '0', 'E', '220', 'OUT') returning ibukti into h; "
            "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, no_batch, kd_sub_lokasi, "
            "  kd_sub_lokasi2, status, qty3, qty8, rasio) "
            "values (h, '30.14601', 'A01', '-', '41-00000', '30-00000', 'LAINNYA', 10, 8, 1.25); "
            "update orvena_db3.bukti4 set ispost = '1' where ibukti = h; "
            "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status) "
            "values ('885', '2024-05-10 08:00', '0', 'E', '220', 'IN') returning ibukti into h; "
            "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, no_batch, kd_sub_lokasi, qty1, qty6, "
            "  rasio) values (h, '30.14601', 'A01', '-', '30-00000', 4, 3, 1.25); "
            "update orvena_db3.bukti4 set ispost = '1' where ibukti = h; end $$;");
    }

protected:
    // A fill and how its rows close: the ledger rows whose balance the closing is (stage and side, or the
    // place), the row a ledger row counts for (the dyeing supply counts the dyed twin's rows for its softcone
    // item; the warehouse per item and colour).
    struct Fill {
        const char *name;
        const char *call;    // $1 start, $2 end
        const char *view;
        const char *opening; // SQL over the view's row
        const char *closing;
        const char *rows;      // SQL condition over a ledger row k
        const char *itemOfRow; // SQL over a ledger row k
        const char *keyOfRow = "kd_item"; // SQL over the view's row
        const char *rowsCompared = "true"; // SQL condition over the view's row
    };

    // Rows whose closing differs from the balance or from the card, or whose opening differs from the
    // previous period's closing; and the number of rows compared.
    std::pair<int, int> mismatches(const Fill &fill, const QDate &start, const QDate &end, QHash<QString, double> &carried) {
        connection->exec(QString::fromLatin1(fill.call), {start, end});
        const QString sql = QStringLiteral(
            "with r as (select %6 as kd_item, %1 as awal, %2 as akhir from %3 where %7), "
            "b as (select %4 as kd_item, sum(k.qty_in - k.qty_out) as saldo from orvena_db3.gd_stok k "
            "      where %5 and k.tgl < $2::date + 1 group by 1), "
            "c as (select %4 as kd_item, sum(k.qty_in - k.qty_out) as gerak from orvena_db3.vkartu_stok4 k "
            "      where %5 and k.tgl >= $1::date and k.tgl < $2::date + 1 "
            "      group by 1) "
            "select r.kd_item, r.awal, r.akhir, coalesce(b.saldo, 0) as saldo, r.awal + coalesce(c.gerak, 0) as kartu "
            "from r left join b on b.kd_item = r.kd_item left join c on c.kd_item = r.kd_item")
                                .arg(QLatin1String(fill.opening), QLatin1String(fill.closing),
                                     QLatin1String(fill.view), QLatin1String(fill.itemOfRow), QLatin1String(fill.rows),
                                     QLatin1String(fill.keyOfRow), QLatin1String(fill.rowsCompared));
        const QueryResult rows = connection->exec(sql, {start, end});
        int bad = 0;
        for (int i = 0; i < rows.rowCount(); ++i) {
            const QString item = rows.value("kd_item", i).toString();
            const double awal = rows.value("awal", i).toDouble();
            const double akhir = rows.value("akhir", i).toDouble();
            const bool wrong = std::abs(akhir - rows.value("saldo", i).toDouble()) > 5e-5 ||
                               std::abs(akhir - rows.value("kartu", i).toDouble()) > 5e-5 ||
                               (carried.contains(item) && std::abs(carried.value(item) - awal) > 5e-5);
            if (wrong) {
                ++bad;
                ADD_FAILURE() << fill.name << " " << item.toStdString() << " " << start.toString().toStdString()
                              << ": opening " << awal << " (carried " << carried.value(item) << "), closing " << akhir
                              << ", balance " << rows.value("saldo", i).toDouble() << ", card "
                              << rows.value("kartu", i).toDouble();
            }
            carried.insert(item, akhir);
        }
        return {bad, rows.rowCount()};
    }
};

TEST_F(TruthTest, EveryClosingIsTheBalanceTheCardAndTheNextOpening) {
    const QVector<Fill> fills = {
        {"softcone results", "call orvena_db3.proc_temp_mutasi_softcone1($1, $2)", "orvena_db3.vmutasisoft1",
         "awal", "awal + in_hasil_kg + in_retur_kg + in_repro_kg + in_koreksi_kg - out_st_kg - out_proses_kg - "
         "out_koreksi_kg", "k.kd_lokasi = '10' and k.jns_lokasi = 'LOKASI'", "k.kd_item"},
        {"dyeing results", "call orvena_db3.proc_celup($1, $2, '21', 1)", "orvena_db3.vinfomutasicelup", "awal1",
         "awal1 + masuk1 + repro1 + koreksi1 - keluar1 + keluar5", "k.kd_lokasi = '21' and k.jns_lokasi = 'LOKASI'",
         "k.kd_item"},
        {"dyeing supply", "call orvena_db3.proc_celup2($1, $2, '21', '10', 1)", "orvena_db3.vinfomutasicelup",
         "awal1", "awal1 + masuk1 + repro1 + koreksi1 - keluar1 + keluar5",
         "k.kd_lokasi = '21' and k.jns_lokasi = 'PROSES'", "'10.' || substr(k.kd_item, 4)"},
        {"drying supply", "call orvena_db3.proc_temp_mutasi_pengering0($1, $2)", "orvena_db3.vmutasikering0",
         "awal_kg", "awal_kg + in_st_kg + in_repro_kg - out_hp_kg - out_koreksi_kg",
         "k.kd_lokasi = '22' and k.jns_lokasi = 'PROSES'", "k.kd_item"},
        {"drying results", "call orvena_db3.proc_temp_mutasi_pengering1($1, $2)", "orvena_db3.vmutasikering1",
         "awal_kg", "awal_kg + in_hp_kg + in_koreksi_kg - out_st_kg - out_repro_kg - out_koreksi_kg",
         "k.kd_lokasi = '22' and k.jns_lokasi = 'LOKASI'", "k.kd_item"},
        // Per colour and batch; the fixture's dyed yarn has a movement at 23:59:59 of a period's end date,
        // which these fills leave out of that period by design.
        {"dyeing results per batch",
         "insert into orvena_db3.vinfomutasicelup select * from orvena_db3.finfo_celup_warna($1, $2, '21', 1, true)",
         "orvena_db3.vinfomutasicelup", "awal1", "awal1 + masuk1 + repro1 + koreksi1 - keluar1 + keluar5",
         "k.kd_lokasi = '21' and k.jns_lokasi = 'LOKASI'",
         "k.kd_item || '/' || coalesce((select w.warna from orvena_db3.warna_baru w where w.kd_warna = k.kd_warna), "
         "k.kd_warna, '') || '/' || coalesce(k.no_batch, '')",
         "kd_item || '/' || coalesce(warna, '') || '/' || no_batch", "kd_item <> '21.14698'"},
        // The warehouse's physical stock per item and colour (FISIK: the book less the yarn at the doubling
        // partner, that of the opening included) is the balance of all its stock places.
        {"warehouse", "call orvena_db3.proc_mutasigw_benang_info1_23($1, $2, 1, '30')",
         "orvena_db3.vinfomutasigw1_detail", "awal1 - awal_doubling1",
         "awal1 - awal_doubling1 + masuk1 + masuk2 + masuk3 + masuk4 + masuk5 + masuk6 + masuk7 - keluar1 - "
         "keluar2 - keluar3 - keluar4 - keluar5 - keluar6 - keluar7 - keluar8 - keluar9",
         "k.kd_lokasi = '30' and k.jns_lokasi = 'LOKASI'",
         "k.kd_item || '/' || coalesce((select w.warna from orvena_db3.warna_baru w where w.kd_warna = k.kd_warna), "
         "k.kd_warna, '')",
         "kd_item || '/' || coalesce(warna, '')"},
    };
    // Consecutive periods over the generated year, the fixture's months and the demo's present.
    const QDate today = session->serverNow().date();
    const QVector<QPair<QDate, QDate>> periods = {
        {QDate(2024, 1, 1), QDate(2024, 1, 31)},   {QDate(2024, 2, 1), QDate(2024, 4, 15)},
        {QDate(2024, 4, 16), QDate(2024, 6, 30)},  {QDate(2024, 7, 1), QDate(2024, 12, 31)},
        {QDate(2025, 1, 1), QDate(2025, 2, 28)},   {QDate(2025, 3, 1), QDate(2025, 3, 31)},
        {QDate(2025, 4, 1), today.addDays(-20)},   {today.addDays(-19), today.addDays(1)}};
    int compared = 0;
    for (const Fill &fill : fills) {
        SCOPED_TRACE(fill.name);
        QHash<QString, double> carried;
        int rows = 0;
        for (const auto &[start, end] : periods) {
            const auto [bad, count] = mismatches(fill, start, end, carried);
            EXPECT_EQ(bad, 0);
            rows += count;
        }
        EXPECT_GT(rows, 0);
        compared += rows;
    }
    EXPECT_GT(compared, 100);
}

// The warehouse's book: per item and colour the book closing of "Info Mutasi Stok" (AKHIR, the yarn at the
// doubling partner counted) is the next period's opening (AWAL), and the yarn at the partner at its end
// (SISADOUBLING) is the next period's opening at the partner, over the generated year (with yarn sent to
// doubling in March and partly back in May) and the demo's present.
TEST_F(TruthTest, TheWarehouseBookClosingIsTheNextOpening) {
    const QDate today = session->serverNow().date();
    const QVector<QPair<QDate, QDate>> periods = {
        {QDate(2024, 1, 1), QDate(2024, 1, 31)}, {QDate(2024, 2, 1), QDate(2024, 4, 15)},
        {QDate(2024, 4, 16), QDate(2024, 6, 30)}, {QDate(2024, 7, 1), QDate(2024, 12, 31)},
        {QDate(2025, 1, 1), today.addDays(-20)}, {today.addDays(-19), today.addDays(1)}};
    QHash<QString, QPair<double, double>> carried;
    int compared = 0;
    int withDoubling = 0;
    for (const auto &[start, end] : periods) {
        SCOPED_TRACE(start.toString(Qt::ISODate).toStdString());
        connection->exec(QStringLiteral("call orvena_db3.proc_mutasigw_benang_info1_23($1, $2, 1, '30')"), {start, end});
        const QueryResult rows = connection->exec(QStringLiteral(
            "select kd_item || '/' || coalesce(warna, '') as kunci, awal1, awal_doubling1, "
            "       awal1 + masuk1 + masuk2 + masuk3 + masuk4 + masuk6 + masuk7 - keluar1 - keluar2 - keluar3 "
            "       - keluar4 - keluar5 - keluar6 - keluar8 - keluar9 as akhir, "
            "       awal_doubling1 + keluar7 - masuk5 as sisa "
            "from orvena_db3.vinfomutasigw1_detail"));
        QHash<QString, QPair<double, double>> next;
        for (int i = 0; i < rows.rowCount(); ++i) {
            const QString key = rows.value("kunci", i).toString();
            const QPair<double, double> opening{rows.value("awal1", i).toDouble(),
                                                rows.value("awal_doubling1", i).toDouble()};
            if (carried.contains(key) || opening.first != 0 || opening.second != 0) {
                const QPair<double, double> before = carried.value(key);
                EXPECT_NEAR(opening.first, before.first, 5e-5) << key.toStdString();
                EXPECT_NEAR(opening.second, before.second, 5e-5) << key.toStdString();
                ++compared;
            }
            if (opening.second != 0)
                ++withDoubling;
            next.insert(key, {rows.value("akhir", i).toDouble(), rows.value("sisa", i).toDouble()});
        }
        // A key no longer listed closed at nothing.
        for (auto it = carried.cbegin(); it != carried.cend(); ++it)
            if (!next.contains(it.key())) {
                EXPECT_NEAR(it.value().first, 0, 5e-5) << it.key().toStdString();
                EXPECT_NEAR(it.value().second, 0, 5e-5) << it.key().toStdString();
            }
        carried = next;
    }
    EXPECT_GT(compared, 10);
    EXPECT_GT(withDoubling, 0);
}
