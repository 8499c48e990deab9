#pragma once

#include "core/connection.h"
#include "core/dataset.h"
#include "core/formats.h"
#include "documents/documentsession.h"
#include "reports/periodinfoscreen.h"
#include "rights/dispatchtable.h"
#include "rights/screenregistry.h"
#include "support/loggedontest.h"
#include "reports/reportsscreens.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "support/qtprinters.h"
#include "widgets/browselist.h"
#include "widgets/datagrid.h"
#include "widgets/datepicker.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

// A session whose input window and clock the test sets: the window's "now" as hhmm.
class ClockedSession : public DocumentSession {
public:
    using DocumentSession::DocumentSession;
    InputWindow inputWindow() const override {
        InputWindow window = DocumentSession::inputWindow();
        if (!now.isEmpty())
            window.now = now;
        return window;
    }
    QString now;
};

// A test database for one suite of the period screens, logged in as the demo operator, with a yarn of its
// own at every stage ("xx.14698", "UJI PERIODE") whose movements of March 2025 are known:
//
//   grey yarn: issue notes 400 kg (20 Feb), 181.44 kg (5 Mar) of its raw yarn "BG-UJI-098"
//   softcone:  791 100 kg / 2000 pcs (25 Feb), 50 kg / 1000 pcs (10 Mar), 7 kg / 140 pcs (2 Apr);
//              794 30 kg / 600 pcs (11 Mar, before the dyeing); 799 "KOREKSI2_OUT" 5 kg / 100 pcs (15 Mar), "PROSES ULANG"
//              2 kg / 40 pcs (16 Mar), "KOREKSI1_IN" 10 kg (17 Mar), "RETUR GD WARNA" -4 kg (18 Mar)
//   dyeing:    792 24 kg / 20 pcs colour A01 batch B-1 (11 Mar), 12 kg / 10 pcs colour B02 batch B-2
//              (31 Mar 23:59:58) and 6 kg / 5 pcs B02 B-2 at 31 Mar 23:59:59; 795 10 kg / 8 pcs A01 B-1
//              (20 Mar); 804 "PROSES ULANG" -1 kg / -1 pcs A01 B-1 (21 Mar)
//   drying:    793 9 kg / 7 pcs (22 Mar); 796 4 kg / 3 pcs (25 Mar)
//
// and a second yarn "xx.14697" whose only movement is 0.6 kg at the softcone and dyeing stock (1 Feb).
// The transaction lock is lifted.
class PeriodTest : public LoggedOnTest<ClockedSession> {
public:
    static void createDatabase(const std::string &name) {
        database = new TestDatabase(name);
        // The clerk of these tests is shown the entries the standard menu hides (jet dyeing, Order Celup,
        // Info Mutasi Stok 2, the stock-movement reports).
        database->exec("update orvena_db3.vuser_menu set hak_tampil = '1' where vuser = 'operator'");
        database->exec(
            "update orvena_db3.tutup_buku set transaksi = null, buku = null;"
            "insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_merk, kd_satuan, "
            "  no_benang, lead_time, min_stok, isfixed, isresep, isjasa, rasio, rasio2, rasio3, rasio_cones, "
            "  rasio_pallet, diskripsi) "
            "select s.kind || '.' || b.base, s.kind, b.name || ' ' || s.kind, '10', 'C30', 'INDORAMA', 'PC', 30, 1, "
            "  0, '0', '0', '0', 1.25, 1.25, 0, 1.25, 0, 'BENANG UJI' "
            "from (values ('10'), ('21'), ('22')) as s(kind) "
            "cross join (values ('14698', 'UJI PERIODE'), ('14697', 'UJI SISA')) as b(base, name);"
            "insert into orvena_db3.konversi_item_pgd (kd_item1, kd_item2) values ('10.14698', 'BG-UJI-098');"
            "insert into krdl02.bon_barang (no_bon, tgl, id_bag, id_sub_bag, kd_barang, nama_barang, qty, satuan) "
            "values ('BON-P-1', date '2025-02-20', 'H', 'A', 'BG-UJI-098', 'GREY UJI', 400, 'KG'), "
            "       ('BON-P-2', date '2025-03-05', 'H', 'A', 'BG-UJI-098', 'GREY UJI', 181.44, 'KG');");
        post("791", "2025-02-25 08:00", "", "('10.14698', '10-00000', null, null, null, 100, 2000, 0, 0, 0, 0)");
        post("791", "2025-03-10 08:00", "", "('10.14698', '10-00000', null, null, null, 50, 1000, 0, 0, 0, 0)");
        post("791", "2025-04-02 08:00", "", "('10.14698', '10-00000', null, null, null, 7, 140, 0, 0, 0, 0)");
        post("794", "2025-03-11 07:00", "",
             "('10.14698', '10-00000', '21-10000', null, null, 0, 30, 0, 0, 0, 600)");
        post("799", "2025-03-15 08:00", "KOREKSI2_OUT",
             "('10.14698', '10-00000', null, null, null, 0, 0, 5, 100, 0, 0)");
        post("799", "2025-03-16 08:00", "PROSES ULANG",
             "('10.14698', '10-00000', null, null, null, 0, 0, 2, 40, 0, 0)");
        post("799", "2025-03-17 08:00", "KOREKSI1_IN",
             "('10.14698', '10-00000', null, null, null, 0, 0, 10, 0, 0, 0)");
        post("799", "2025-03-18 08:00", "RETUR GD WARNA",
             "('10.14698', '10-00000', null, null, null, 0, 0, -4, 0, 0, 0)");
        post("792", "2025-03-11 08:00", "", "('21.14698', '21-00000', null, 'A01', 'B-1', 24, 20, 0, 0, 0, 0)");
        post("792", "2025-03-31 23:59:58", "",
             "('21.14698', '21-00000', null, 'B02', 'B-2', 12, 10, 0, 0, 0, 0)");
        post("792", "2025-03-31 23:59:59", "", "('21.14698', '21-00000', null, 'B02', 'B-2', 6, 5, 0, 0, 0, 0)");
        post("795", "2025-03-20 08:00", "",
             "('21.14698', '21-00000', '22-10000', 'A01', 'B-1', 0, 10, 0, 0, 0, 8)");
        post("804", "2025-03-21 08:00", "PROSES ULANG",
             "('21.14698', '21-00000', null, 'A01', 'B-1', 0, 0, -1, -1, 0, 0)");
        post("793", "2025-03-22 08:00", "", "('22.14698', '22-00000', null, 'A01', 'B-1', 9, 7, 0, 0, 0, 0)");
        post("796", "2025-03-25 08:00", "", "('22.14698', '22-00000', null, 'A01', 'B-1', 0, 4, 0, 0, 0, 3)");
        post("791", "2025-02-01 08:00", "", "('10.14697', '10-00000', null, null, null, 0.6, 0, 0, 0, 0, 0)");
        post("792", "2025-02-01 08:00", "", "('21.14697', '21-00000', null, 'A01', 'B-9', 0.6, 0, 0, 0, 0, 0)");
    }
    // Stores a posted production document of `code` at `time` with the correction kind `kind` (NO_RESEP), its
    // lines as SQL rows of (kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch, qty1, qty2, qty4, qty5,
    // qty6, qty7); posting writes its stock movements.
    static void post(const std::string &code, const std::string &time, const std::string &kind,
                     const std::string &lines) {
        database->exec("do $$ declare h integer; begin "
                       "insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, status, no_resep) "
                       "values ('" + code + "', timestamp '" + time + "', '1', 'A', '312', 'UJI', nullif('" + kind +
                       "', '')) returning ibukti into h; "
                       "insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, "
                       "  no_batch, qty1, qty2, qty4, qty5, qty6, qty7, rasio) "
                       "select h, v.*, 1.25 from (values " + lines +
                       ") as v(kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, no_batch, qty1, qty2, qty4, qty5, "
                       "  qty6, qty7); "
                       "update orvena_db3.bukti set ispost = '1', no_nota = orvena_db3.fno_urut(kd_transaksi, '-', tgl) "
                       "where ibukti = h; end $$;");
    }
    // The warehouse's yarn "30.14698" in colour A01 ("MERAH MAROON"): 881 100 kg / 80 pcs (10 Feb 2025), in
    // March 881 50 / 40 (5th), 682 20 / 16 (6th), 689 to doubling 10 / 8 (7th), 885 back from doubling 4 / 3
    // (20th), 881 6 / 5 at 31 March 23:59:59.
    static void addWarehouseMovements() {
        database->exec(
            "insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_merk, kd_satuan, "
            "  no_benang, lead_time, min_stok, isfixed, isresep, isjasa, rasio, rasio2, rasio3, rasio_cones, "
            "  rasio_pallet, diskripsi) "
            "values ('30.14698', '30', 'BW UJI PERIODE', '30', 'GW-COTTON', 'INDORAMA', 'PC', 30, 1, 0, '0', '0', "
            "  '1', 1.25, 1.25, 0, 1.25, 0, 'BENANG UJI')");
        post4("881", "2025-02-10 08:00", "('30.14698', '30-00000', null, 100, 80, 0, 0)");
        post4("881", "2025-03-05 08:00", "('30.14698', '30-00000', null, 50, 40, 0, 0)");
        post4("682", "2025-03-06 08:00", "('30.14698', '50-00000', '30-00000', 0, 0, 20, 16)");
        post4("689", "2025-03-07 08:00", "('30.14698', '41-00000', '30-00000', 0, 0, 10, 8)");
        post4("885", "2025-03-20 08:00", "('30.14698', '30-00000', null, 4, 3, 0, 0)");
        post4("881", "2025-03-31 23:59:59", "('30.14698', '30-00000', null, 6, 5, 0, 0)");
    }
    // A posted warehouse document of colour A01, batch W-1: lines (kd_item, kd_sub_lokasi, kd_sub_lokasi2,
    // qty1, qty6, qty3, qty8).
    static void post4(const std::string &code, const std::string &time, const std::string &lines) {
        database->exec("do $$ declare h integer; begin "
                       "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status) "
                       "values ('" + code + "', timestamp '" + time + "', '0', 'E', '220', 'UJI') returning ibukti "
                       "into h; "
                       "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, "
                       "  kd_warna, no_batch, qty1, qty6, qty3, qty8, rasio) "
                       "select h, v.kd_item, v.a, v.b, 'A01', 'W-1', v.q1, v.q6, v.q3, v.q8, 1.25 from (values " +
                       lines + ") as v(kd_item, a, b, q1, q6, q3, q8); "
                       "update orvena_db3.bukti4 set ispost = '1', no_nota = orvena_db3.fno_urut(kd_transaksi, '-', tgl) "
                       "where ibukti = h; end $$;");
    }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }

protected:
    void SetUp() override {
        logOn(database->conninfoAs("operator", "operator"));
        registerReportsScreens(registry);
    }
    void TearDown() override {
        prompt.allowUnusedAnswers();
        for (const QPointer<QWidget> &screen : std::as_const(screens))
            delete screen.data();
        logOff();
    }

    // Opens the screen of the dispatch entry `entry` as the menu does.
    template <class Screen = PeriodInfoScreen>
    Screen *openEntry(const char *entry, const char *caption) {
        QWidget *opened = registry.openEntry(QLatin1String(entry), QLatin1String(caption));
        screens.append(opened);
        return qobject_cast<Screen *>(opened);
    }

    // Picks a date as the calendar does.
    static void typeDate(DatePicker *picker, const QDate &date) { picker->setPickedDate(date); }

    static void click(PeriodInfoScreen &screen, const char *button) {
        QPushButton *found = screen.button(QLatin1String(button));
        ASSERT_TRUE(found) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }

    // The value of `field` in the row of `item` of the result on show; nothing when the row is not shown.
    static std::optional<double> value(PeriodInfoScreen &screen, const char *item, const char *field,
                                       const char *key = "kd_item") {
        Dataset &rows = screen.currentResult();
        if (!rows.isOpen() || !rows.locate(QLatin1String(key), QLatin1String(item)))
            return std::nullopt;
        return rows.field(QLatin1String(field)).asFloat();
    }

    static inline TestDatabase *database = nullptr;
    ScriptedPrompt prompt;
    ScreenRegistry registry;
    QVector<QPointer<QWidget>> screens;
};
