#include "stages_fixture.h"

#include "production/hasilpengeringfrm.h"

// 793: what differs from the dyeing results: the drying supply per colour and batch (received by 795, less
// what was dried, less the open document), the three-step choice that clears what follows it, and the
// defaults.
class DryingTest : public StagesTest {
public:
    static void SetUpTestSuite() {
        createDatabase("production_stages_793");
        // Batch D-60: 60 cones / 75 kg received from dyeing, 20 / 25 kg of them dried. Batch D-KG: its
        // kilograms used up, 10 cones left.
        postTaking("795", "localtimestamp(0) - interval '1 day'",
                     "('21.14699', '21-00000', '22-10000', 'A01', 'D-60', 75, 75, 60, 60, 1.25),"
                     "('21.14699', '21-00000', '22-10000', 'C03', 'D-KG', 75, 75, 60, 60, 1.25)");
        postDocument("793", "localtimestamp(0) - interval '1 day'",
                     "('22.14699', '22-00000', null, 'A01', 'D-60', 25, 20, 0, 0, 1.25),"
                     "('22.14699', '22-00000', null, 'C03', 'D-KG', 75, 50, 0, 0, 1.25)");
    }

protected:
    THasilPengeringFrm *open793() {
        return open<THasilPengeringFrm>(&openHasilPengeringFrm, "HasilPengeringan1", "793. Hasil Pengeringan",
                                        {"793", "22", "22", "21"});
    }
};

TEST_F(DryingTest, SupplyIsWhatDyeingHandedOverLessWhatWasDriedAndTheOpenDocument) {
    THasilPengeringFrm *screen = open793();
    ASSERT_TRUE(screen);
    newDocument(*screen, prompt);
    EXPECT_EQ(screen->QMaster().field("kd_div").asString(), "313");
    Dataset &line = screen->QDetail();
    EXPECT_EQ(line.field("kd_sub_lokasi").asString(), "22-00000");
    EXPECT_TRUE(line.field("no_batch").isNull()) << "the batch comes from the supply";

    ASSERT_TRUE(choose(*screen, "no_mesin", "kd_sub_lokasi", "22-00101"));
    ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "22.14699"));
    EXPECT_EQ(offered(*screen, "kd_warna", "no_batch", "D-60"), (Offer{50, 40}));
    EXPECT_FALSE(offered(*screen, "kd_warna", "no_batch", "D-KG")) << "its kilograms are used up";
    ASSERT_TRUE(choose(*screen, "kd_warna", "no_batch", "D-60"));
    EXPECT_EQ(line.field("kd_warna").asString(), "A01");
    EXPECT_EQ(line.field("warna").asString(), "MERAH MAROON");
    EXPECT_DOUBLE_EQ(line.field("qty8").asFloat(), 40);
    EXPECT_DOUBLE_EQ(line.field("qty7").asFloat(), 50);
    line.field("qty2").setValue(10);
    line.field("kd_item2").setValue("LOT-793");
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(line.field("qty1").asFloat(), 12.5);
    EXPECT_NEAR(line.field("eff").asFloat(), 12.5 * 100 / 400, 1e-9);

    // Read again from the stored line and from a new one: the document's own line is taken off.
    EXPECT_EQ(offered(*screen, "kd_warna", "no_batch", "D-60"), (Offer{37.5, 30}));
    ASSERT_TRUE(screen->appendLine());
    ASSERT_TRUE(choose(*screen, "no_mesin", "kd_sub_lokasi", "22-00101"));
    ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "22.14699"));
    EXPECT_EQ(offered(*screen, "kd_warna", "no_batch", "D-60"), (Offer{37.5, 30}));

    // More pieces than the supply captured on the line.
    ASSERT_TRUE(choose(*screen, "kd_warna", "no_batch", "D-60"));
    line.field("qty2").setValue(31);
    line.field("kd_item2").setValue("LOT-793");
    prompt.clearShown();
    EXPECT_FALSE(screen->saveLine());
    EXPECT_EQ(prompt.messages(),
              (QStringList{"QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!", "QTY harus diisi !"}));
}

TEST_F(DryingTest, AnotherMachineOrItemClearsWhatWasChosenAfterIt) {
    THasilPengeringFrm *screen = open793();
    ASSERT_TRUE(screen);
    newDocument(*screen, prompt);
    Dataset &line = screen->QDetail();
    ASSERT_TRUE(choose(*screen, "no_mesin", "kd_sub_lokasi", "22-00101"));
    ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "22.14699"));
    ASSERT_TRUE(choose(*screen, "kd_warna", "no_batch", "D-60"));
    line.field("qty2").setValue(5);

    // Another item: colour, batch and quantities start again.
    ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "22.14601"));
    EXPECT_TRUE(line.field("kd_warna").isNull());
    EXPECT_TRUE(line.field("no_batch").isNull());
    for (const char *name : {"qty8", "qty7", "qty2", "qty1"})
        EXPECT_DOUBLE_EQ(line.field(name).asFloat(), 0) << name;

    // Another machine: the item too, and the item list follows the new machine's yarn group.
    ASSERT_TRUE(choose(*screen, "no_mesin", "kd_sub_lokasi", "22-00103"));
    EXPECT_EQ(screen->currentYarnGroup(), "R30");
    EXPECT_TRUE(line.field("kd_item").isNull());
    EXPECT_TRUE(line.field("keterangan").isNull());
    EXPECT_TRUE(line.field("rasio").isNull());
    EXPECT_DOUBLE_EQ(line.field("qty3").asFloat(), 240);
    EXPECT_FALSE(offered(*screen, "kd_item", "kd_item", "22.14699", "rasio", "rasio"));
    EXPECT_TRUE(offered(*screen, "kd_item", "kd_item", "22.14603", "rasio", "rasio"));
}
