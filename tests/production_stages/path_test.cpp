#include "stages_fixture.h"

#include "production/hasilcelupfrm.h"
#include "production/hasilpengeringfrm.h"
#include "production/hasilsoftconesfrm.h"
#include "production/permintaankoreksicelupfrm.h"
#include "production/permintaankoreksifrm.h"
#include "production/pindahlokasi2frm.h"
#include "production/pindahlokasifrm.h"
#include "warehouse/penerimaanhasilcelupfrm.h"

#include <QPushButton>

// One yarn along the whole production path, through the screens as the department enters it: wound (791),
// handed to dyeing (794), dyed (792), handed to drying (795), dried (793) and handed to the coloured-yarn
// warehouse (796), where the receipt 881 takes it in. After every posting the next stage's list offers exactly what was booked; an unposted
// document offers nothing; a correction of each convention moves the balance its way.
class PathTest : public StagesTest {
public:
    static void SetUpTestSuite() {
        createDatabase("production_stages_path");
        // The warehouse books the coloured test yarn under itself.
        database->exec("insert into orvena_db3.konversi_kel_benang (kd_item30, kd_item_benang) "
                       "values ('30.14699', '30.14699')");
    }

protected:
    // Opens the screen of every stage once.
    void openScreens() {
        s791 = open<THasilSoftConesFrm>(&openHasilSoftConesFrm, "HasilMesin1", "791. Hasil Mesin",
                                        {"791", "10", "10"});
        s794 = open<TPindahLokasiFrm>(&openPindahLokasiFrm, "PindahLokasi32",
                                      "794. Serah Terima Hasil Softcones", {"794", "10", "10"});
        s799 = open<TPermintaanKoreksiFrm>(&openPermintaanKoreksiFrm, "KoreksiHSC",
                                           "799. Koreksi Hasil Proses", {"799", "10", "10", "HASIL_PROSES"});
        s792 = open<THasilCelupFrm>(&openHasilCelupFrm, "HasilPencelupan1", "792. Hasil Pencelupan",
                                    {"792", "21", "21", "21"});
        s804 = open<TPermintaanKoreksiCelupFrm>(&openPermintaanKoreksiCelupFrm, "Koreksi2", "804. Koreksi",
                                                {"804", "21", "21"});
        s795 = open<TPindahLokasi2Frm>(&openPindahLokasi2Frm, "SerahTerimaHasilCelup1",
                                       "795. Serah Terima Hasil Celup", {"795", "21", "21"});
        s793 = open<THasilPengeringFrm>(&openHasilPengeringFrm, "HasilPengeringan1", "793. Hasil Pengeringan",
                                        {"793", "22", "22", "21"});
        s796 = open<TPindahLokasi2Frm>(&openPindahLokasi2Frm, "PindahLokasi3",
                                       "796. Serah Terima Hasil Pengeringan", {"796", "22", "22"});
        for (DocumentScreen *screen :
             {static_cast<DocumentScreen *>(s791), static_cast<DocumentScreen *>(s794),
              static_cast<DocumentScreen *>(s799), static_cast<DocumentScreen *>(s792),
              static_cast<DocumentScreen *>(s804), static_cast<DocumentScreen *>(s795),
              static_cast<DocumentScreen *>(s793), static_cast<DocumentScreen *>(s796)})
            ASSERT_NE(screen, nullptr);
    }

    // What the softcone hand-over offers of the yarn (its list always holds every softcone item).
    Offer softconeStock() { return offered(*s794, "kd_item", "kd_item", "10.14699").value_or(Offer{-1, -1}); }
    // What the dyeing results offer of the dyed yarn, once machine 21-00101 (group C30) was chosen.
    std::optional<Offer> dyeingSupply() { return offered(*s792, "kd_item", "kd_item", "21.14699"); }
    std::optional<Offer> dyeingStock() { return offered(*s795, "kd_item", "no_batch", "UJI-B1"); }
    std::optional<Offer> dryingSupply() { return offered(*s793, "kd_warna", "no_batch", "UJI-B1"); }
    std::optional<Offer> dryingStock() { return offered(*s796, "kd_item", "no_batch", "UJI-B1"); }

    // A new unposted document on each of the next screens, with its first line started, so their lists can
    // be read as the user sees them.
    void startReadingDocuments() {
        for (DocumentScreen *screen :
             {static_cast<DocumentScreen *>(s794), static_cast<DocumentScreen *>(s792),
              static_cast<DocumentScreen *>(s795), static_cast<DocumentScreen *>(s793),
              static_cast<DocumentScreen *>(s796)})
            newDocument(*screen, prompt);
        ASSERT_TRUE(choose(*s792, "no_mesin", "kd_sub_lokasi", "21-00101"));
        ASSERT_TRUE(choose(*s793, "no_mesin", "kd_sub_lokasi", "22-00101"));
        ASSERT_TRUE(choose(*s793, "kd_item", "kd_item", "22.14699"));
    }

    THasilSoftConesFrm *s791 = nullptr;
    TPindahLokasiFrm *s794 = nullptr;
    TPermintaanKoreksiFrm *s799 = nullptr;
    THasilCelupFrm *s792 = nullptr;
    TPermintaanKoreksiCelupFrm *s804 = nullptr;
    TPindahLokasi2Frm *s795 = nullptr;
    THasilPengeringFrm *s793 = nullptr;
    TPindahLokasi2Frm *s796 = nullptr;
};

TEST_F(PathTest, OneYarnFromWindingToTheWarehouse) {
    openScreens();
    startReadingDocuments();
    EXPECT_EQ(softconeStock(), (Offer{0, 0}));
    EXPECT_FALSE(dyeingSupply());

    // 791: 40 springs wound; 100 kg gross, 3 crates of 1.8 kg, springs of 0.05 kg: 92.6 kg net.
    newDocument(*s791, prompt);
    ASSERT_TRUE(choose(*s791, "no_mesin", "kd_sub_lokasi", "10-00101"));
    ASSERT_EQ(offered(*s791, "kd_item", "kd_item", "10.14699"), (Offer{500, 400}));
    ASSERT_TRUE(choose(*s791, "kd_item", "kd_item", "10.14699"));
    Dataset &wound = s791->QDetail();
    wound.field("qty5").setValue(3);
    wound.field("qty6").setValue(100);
    wound.field("qty2").setValue(40);
    wound.field("kd_item2").setValue("LOT-UJI");
    ASSERT_TRUE(s791->saveLine()) << prompt.texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(wound.field("qty1").asFloat(), 92.6);
    // Unposted: nothing reaches the softcone stock yet, but the raw yarn is taken at once on this document.
    EXPECT_EQ(softconeStock(), (Offer{0, 0}));
    EXPECT_EQ(offered(*s791, "kd_item", "kd_item", "10.14699"), (Offer{407.4, 360}));
    EXPECT_TRUE(post(*s791, prompt).startsWith("791"));
    EXPECT_EQ(softconeStock(), (Offer{92.6, 40}));

    // 799, new convention: 10 pieces / 12.5 kg in, then 4 pieces / 5 kg out of the softcone stock.
    for (const auto &[kind, kg, pcs, after] : {std::tuple{"KOREKSI2_IN", 12.5, 10, Offer{105.1, 50}},
                                               std::tuple{"KOREKSI2_OUT", 5.0, 4, Offer{100.1, 46}}}) {
        SCOPED_TRACE(kind);
        const Offer before = softconeStock();
        s799->BtnBaruClick();
        s799->QMaster().field("no_resep").setValue(QString::fromLatin1(kind));
        s799->QMaster().field("shift").setValue("1");
        s799->QMaster().field("grup").setValue("A");
        s799->headerBinder()->refresh();
        ASSERT_TRUE(s799->wwDBGrid1Enter()) << prompt.texts().join(" | ").toStdString();
        ASSERT_TRUE(choose(*s799, "kd_item", "kd_item", "10.14699"));
        s799->QDetail().field("qty4").setValue(kg);
        s799->QDetail().field("qty5").setValue(pcs);
        s799->QDetail().field("kd_item2").setValue("LOT-UJI");
        ASSERT_TRUE(s799->saveLine()) << prompt.texts().join(" | ").toStdString();
        EXPECT_EQ(softconeStock(), before) << "an unposted correction moves nothing";
        post(*s799, prompt);
        EXPECT_EQ(softconeStock(), after);
    }

    // 794: 40 pieces handed into dyeing at 1.25 kg each.
    ASSERT_TRUE(choose(*s794, "kd_item", "kd_item", "10.14699"));
    EXPECT_DOUBLE_EQ(s794->QDetail().field("qty1").asFloat(), 100.1);
    EXPECT_EQ(s794->QDetail().field("kd_sub_lokasi2").asString(), "21-10000");
    s794->QDetail().field("qty7").setValue(40);
    s794->QDetail().field("kd_item2").setValue("LOT-UJI");
    ASSERT_TRUE(s794->saveLine()) << prompt.texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(s794->QDetail().field("qty2").asFloat(), 50);
    EXPECT_FALSE(dyeingSupply()) << "an unposted hand-over offers nothing to dyeing";
    post(*s794, prompt);
    EXPECT_EQ(dyeingSupply(), (Offer{50, 40}));
    EXPECT_EQ(softconeStock(), (Offer{50.1, 6}));

    // 792: 30 cones dyed maroon in batch UJI-B1.
    ASSERT_TRUE(choose(*s792, "kd_item", "kd_item", "21.14699"));
    ASSERT_TRUE(choose(*s792, "kd_warna", "kd_warna", "A01"));
    s792->QDetail().field("no_batch").setValue("UJI-B1");
    s792->QDetail().field("qty2").setValue(30);
    s792->QDetail().field("kd_item2").setValue("LOT-UJI");
    ASSERT_TRUE(s792->saveLine()) << prompt.texts().join(" | ").toStdString();
    EXPECT_FALSE(dyeingStock()) << "an unposted dyeing result offers nothing to the hand-over";
    post(*s792, prompt);
    EXPECT_EQ(dyeingStock(), (Offer{37.5, 30}));

    // 804, the signed convention: 2 pieces / 2.5 kg less of the softcones handed into dyeing. The dyeing
    // supply is read on a new 792 document.
    newDocument(*s792, prompt);
    ASSERT_TRUE(choose(*s792, "no_mesin", "kd_sub_lokasi", "21-00101"));
    EXPECT_EQ(dyeingSupply(), (Offer{12.5, 10}));
    newDocument(*s804, prompt);
    ASSERT_TRUE(choose(*s804, "kd_item", "no_batch", "UJI-B1"));
    EXPECT_EQ(s804->QDetail().field("kd_sub_lokasi").asString(), "21-10000");
    s804->QDetail().field("qty4").setValue(-2.5);
    s804->QDetail().field("qty5").setValue(-2);
    s804->QDetail().field("kd_item2").setValue("LOT-UJI");
    ASSERT_TRUE(s804->saveLine()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(dyeingSupply(), (Offer{12.5, 10}));
    post(*s804, prompt);
    EXPECT_EQ(dyeingSupply(), (Offer{10, 8}));
    EXPECT_EQ(dyeingStock(), (Offer{37.5, 30})) << "the correction went to the process place";

    // 795: all 30 cones to drying.
    ASSERT_TRUE(choose(*s795, "kd_item", "no_batch", "UJI-B1"));
    s795->QDetail().field("qty7").setValue(30);
    ASSERT_TRUE(s795->saveLine()) << prompt.texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(s795->QDetail().field("qty2").asFloat(), 37.5);
    EXPECT_FALSE(dryingSupply()) << "an unposted hand-over offers nothing to drying";
    post(*s795, prompt);
    EXPECT_EQ(dryingSupply(), (Offer{37.5, 30}));
    EXPECT_FALSE(dyeingStock());

    // 793: the 30 cones dried.
    ASSERT_TRUE(choose(*s793, "kd_warna", "no_batch", "UJI-B1"));
    s793->QDetail().field("qty2").setValue(30);
    s793->QDetail().field("kd_item2").setValue("LOT-UJI");
    ASSERT_TRUE(s793->saveLine()) << prompt.texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(s793->QDetail().field("qty1").asFloat(), 37.5);
    EXPECT_FALSE(dryingStock()) << "an unposted drying result offers nothing to the hand-over";
    post(*s793, prompt);
    EXPECT_EQ(dryingStock(), (Offer{37.5, 30}));

    // 796: to the coloured-yarn warehouse; the posted lines carry what the warehouse receipt reads.
    ASSERT_TRUE(choose(*s796, "kd_item", "no_batch", "UJI-B1"));
    s796->QDetail().field("qty7").setValue(30);
    ASSERT_TRUE(s796->saveLine()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(dryingStock(), (Offer{0, 0})) << "the open document's own lines are taken off";
    const QString number = post(*s796, prompt);
    EXPECT_TRUE(number.startsWith("796"));
    EXPECT_FALSE(dryingStock());
    EXPECT_EQ(database->scalar(
                  "select d.keterangan || '|' || d.rasio || '|' || d.kd_satuan || '|' || d.no_batch || '|' "
                  "|| d.kd_warna || '|' || d.qty2 || '|' || d.qty7 "
                  "from orvena_db3.bukti_detail d join orvena_db3.bukti h on h.ibukti = d.ibukti "
                  "where h.no_nota = '" +
                  number.toStdString() + "'"),
              "KR COTTON 30S/1 UJI|1.250000|PC|UJI-B1|A01|37.5000|30.0000");

    // 881: the warehouse fetches the hand-over by its number and posts the receipt; only then does the
    // warehouse stock show the 30 cones at the line's 1.25 kg, on the card with the receipt's number.
    const auto warehouseStock = [] {
        return database->scalar("select coalesce(sum(qty_in - qty_out), 0)::numeric(18,2) || ' / ' || "
                                "coalesce(sum(qty_in2 - qty_out2), 0)::numeric(18,0) from orvena_db3.gd_stok4 "
                                "where kd_item = '30.14699' and kd_sub_lokasi = '30-00000' and kd_warna = 'A01' "
                                "and no_batch = 'UJI-B1'");
    };
    auto *s881 = openPenerimaanHasilCelupFrm("HasilProduksiCelup1", "881", "881. Hasil Produksi Celup",
                                             {"30", "30"});
    ASSERT_NE(s881, nullptr);
    screens.append(s881);
    newDocument(*s881, prompt, {{"no_bukti", number}});
    s881->button("BtnAmbilData")->click();
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    ASSERT_EQ(s881->QDetail().rowCount(), 1);
    EXPECT_EQ(warehouseStock(), "0.00 / 0") << "an unposted receipt moves nothing";
    const QString receipt = post(*s881, prompt);
    EXPECT_TRUE(receipt.startsWith("881"));
    EXPECT_EQ(warehouseStock(), "37.50 / 30");
    EXPECT_EQ(database->scalar("select string_agg(no_nota || ' ' || qty_in::numeric(18,2) || ' ' || "
                               "qty_in2::numeric(18,0), '|') from orvena_db3.vkartu_stok4 "
                               "where kd_item = '30.14699' and kd_sub_lokasi = '30-00000'"),
              receipt.toStdString() + " 37.50 30");
}
