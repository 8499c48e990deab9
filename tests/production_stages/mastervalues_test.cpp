#include "stages_fixture.h"

#include "production/hasilcelupfrm.h"
#include "production/hasilpengeringfrm.h"
#include "production/hasilsoftconesfrm.h"
#include "production/pindahlokasi2frm.h"
#include "widgets/datepicker.h"

// The result screens show names and figures of the masters beside their lines (the machine's speed and
// the yarn's standard content on 791, colour names on 792, 793 and the hand-overs). A master row changed
// by another user while the screen stays open shows at the next reading of the lines and at the next
// choice of the machine, the item or the colour.
class MasterValuesTest : public StagesTest {
public:
    static void SetUpTestSuite() {
        createDatabase("production_stages_masters");
        // A stored 791 on machine 10-00101 (40 pieces of 10.14699) and a stored 792 in colour B02.
        // the dyeing supply the stored results take from
        bring("792", "localtimestamp(0) - interval '1 day'",
              "select '14699' as dasar, null as tempat, null as warna, null as batch, 10 as pcs");
        database->exec(
            "do $$ declare h integer; begin "
            "insert into orvena_db3.bukti (kd_transaksi, no_bukti, tgl, shift, grup, kd_div, status) "
            "values ('791', 'WO-MASTER', localtimestamp(0), '1', 'A', '311', 'IN') returning ibukti into h; "
            "insert into orvena_db3.bukti_detail (ibukti, no_mesin, kd_item, kd_sub_lokasi, qty1, qty2, "
            "qty3, "
            "  qty4, qty5, qty6, rasio, kd_item2) "
            "values (h, '10-00101', '10.14699', '10-00000', 50, 40, 60, 6, 1, 53.8, 0.05, 'LOT-1'); "
            "update orvena_db3.bukti set ispost = '1', no_nota = orvena_db3.fno_urut('791', '-', tgl) "
            "where ibukti = h; "
            "insert into orvena_db3.bukti (kd_transaksi, no_bukti, tgl, shift, grup, kd_div, status, jenis) "
            "values ('792', 'WO-MASTER', localtimestamp(0), '1', 'A', '312', 'IN', '-') returning ibukti "
            "into h; "
            "insert into orvena_db3.bukti_detail (ibukti, no_mesin, kd_item, kd_sub_lokasi, kd_warna, "
            "no_batch, "
            "  qty1, qty2, qty3, qty4, rasio, kd_item2) "
            "values (h, '21-00101', '21.14699', '21-00000', 'B02', 'M-1', 12.5, 10, 240, 300, 1.25, "
            "'LOT-2'); "
            "update orvena_db3.bukti set ispost = '1', no_nota = orvena_db3.fno_urut('792', '-', tgl) "
            "where ibukti = h; end $$;");
        // Batch M-3 of colour C03 handed over to drying.
        postTaking("795", "localtimestamp(0) - interval '1 day'",
                     "('21.14699', '21-00000', '22-10000', 'C03', 'M-3', 25, 25, 20, 20, 1.25)");
    }

protected:
    // Lists the documents around today and opens the stored one of `code` from the list by a double-click.
    static void openStored(DocumentScreen &screen, const char *code) {
        screen.vTglAwal()->setPickedDate(QDate::currentDate().addDays(-1));
        screen.vTglAkhir()->setPickedDate(QDate::currentDate().addDays(1));
        screen.BtnOkClick();
        const QString number = QString::fromStdString(
            database->scalar("select no_nota from orvena_db3.bukti where kd_transaksi = '" +
                             std::string(code) + "' and no_bukti = 'WO-MASTER'"));
        ASSERT_TRUE(screen.QBrowse().locate("no_nota", number)) << number.toStdString();
        screen.wwDBGrid2DblClick();
        ASSERT_EQ(screen.QMaster().field("no_nota").asString(), number);
        ASSERT_EQ(screen.QDetail().rowCount(), 1);
    }
};

TEST_F(MasterValuesTest, SoftconeLinesShowTheMachineAndTheYarnContentAsTheMastersHaveThemNow) {
    database->exec(
        "update orvena_db3.sub_lokasi set spesifikasi = '1200 RPM' where kd_sub_lokasi = '10-00101';"
        "update orvena_db3.item set rasio2 = 1.25 where kd_item = '10.14699'");
    auto *screen = open<THasilSoftConesFrm>(&openHasilSoftConesFrm, "HasilMesin1", "791. Hasil &Mesin",
                                            {"791", "10", "10"});
    ASSERT_TRUE(screen);
    // Changed on the master screens while 791 stays open.
    database->exec(
        "update orvena_db3.sub_lokasi set spesifikasi = '1500 RPM' where kd_sub_lokasi = '10-00101';"
        "update orvena_db3.item set rasio2 = 1.5 where kd_item = '10.14699'");

    openStored(*screen, "791");
    Dataset &line = screen->QDetail();
    EXPECT_EQ(line.field("rpm").asString(), "1500 RPM");
    EXPECT_DOUBLE_EQ(line.field("rasio2").asFloat(), 1.5);
    EXPECT_DOUBLE_EQ(line.field("qty_standar").asFloat(), 60) << "40 pieces of 1.5 kg";

    // Changed again: a new line's machine and item bring the values of the moment.
    database->exec(
        "update orvena_db3.sub_lokasi set spesifikasi = '1800 RPM' where kd_sub_lokasi = '10-00101';"
        "update orvena_db3.item set rasio2 = 1.2 where kd_item = '10.14699'");
    newDocument(*screen, prompt);
    ASSERT_TRUE(choose(*screen, "no_mesin", "kd_sub_lokasi", "10-00101"));
    EXPECT_EQ(line.field("rpm").asString(), "1800 RPM");
    ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "10.14699"));
    line.field("qty2").setValue(10);
    EXPECT_DOUBLE_EQ(line.field("rasio2").asFloat(), 1.2);
    EXPECT_DOUBLE_EQ(line.field("qty_standar").asFloat(), 12);
}

TEST_F(MasterValuesTest, DyeingLinesShowTheColourNameOfTheMoment) {
    database->exec("update orvena_db3.warna_baru set warna = 'BIRU DONGKER' where kd_warna = 'B02'");
    auto *screen = open<THasilCelupFrm>(&openHasilCelupFrm, "HasilPencelupan1", "792. Hasil Pencelupan",
                                        {"792", "21", "21", "21"});
    ASSERT_TRUE(screen);
    database->exec("update orvena_db3.warna_baru set warna = 'BIRU LAUT' where kd_warna = 'B02'");

    openStored(*screen, "792");
    EXPECT_EQ(screen->QDetail().field("warna").asString(), "BIRU LAUT");

    // Renamed again: choosing the colour on a new line shows the new name, although a line shown before
    // had it under the old one.
    database->exec("update orvena_db3.warna_baru set warna = 'BIRU LANGIT' where kd_warna = 'B02'");
    newDocument(*screen, prompt);
    ASSERT_TRUE(choose(*screen, "kd_warna", "kd_warna", "B02"));
    EXPECT_EQ(screen->QDetail().field("warna").asString(), "BIRU LANGIT");
}

TEST_F(MasterValuesTest, DryingLinesShowTheColourNameOfTheMoment) {
    database->exec("update orvena_db3.warna_baru set warna = 'HIJAU BOTOL' where kd_warna = 'C03'");
    auto *screen = open<THasilPengeringFrm>(&openHasilPengeringFrm, "HasilPengeringan1",
                                            "793. Hasil Pengeringan", {"793", "22", "22", "21"});
    ASSERT_TRUE(screen);
    database->exec("update orvena_db3.warna_baru set warna = 'HIJAU DAUN' where kd_warna = 'C03'");

    newDocument(*screen, prompt);
    ASSERT_TRUE(choose(*screen, "no_mesin", "kd_sub_lokasi", "22-00101"));
    ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "22.14699"));
    ASSERT_TRUE(choose(*screen, "kd_warna", "no_batch", "M-3"));
    EXPECT_EQ(screen->QDetail().field("warna").asString(), "HIJAU DAUN");
}

TEST_F(MasterValuesTest, HandOverLinesShowTheColourNameOfTheMoment) {
    database->exec("update orvena_db3.warna_baru set warna = 'BIRU DONGKER' where kd_warna = 'B02'");
    auto *screen = open<TPindahLokasi2Frm>(&openPindahLokasi2Frm, "SerahTerimaHasilCelup1",
                                           "795. Serah Terima Hasil Celup", {"795", "21", "21"});
    ASSERT_TRUE(screen);
    database->exec("update orvena_db3.warna_baru set warna = 'BIRU MUDA' where kd_warna = 'B02'");

    newDocument(*screen, prompt);
    ASSERT_TRUE(choose(*screen, "kd_item", "no_batch", "M-1"));
    EXPECT_EQ(screen->QDetail().field("kd_warna").asString(), "B02");
    EXPECT_EQ(screen->QDetail().field("warna").asString(), "BIRU MUDA");
}
