/*
 * Drives the 791 softcone machine result screen through its rules on new documents: defaults, the
 * machine-driven item list, the net weight and its refusals, the calculated columns, and the
 * browse list with its export. Lines are filled by choosing a machine and an item from their
 * lookups, then typing the gross weight, crates and pieces. The expected numbers follow from the
 * header crate weight of 1.8 kg and the demo machine 10-00101. The suite database adds one machine
 * without capacity, used for the case where efficiency stays empty.
 */
#include "stages_fixture.h"

#include "core/formats.h"
#include "production/hasilsoftconesfrm.h"
#include "widgets/datagrid.h"
#include "widgets/datepicker.h"
#include "widgets/exportdialogue.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

// 791: the softcone machine results' own rules: defaults, the raw-yarn list by the machine's yarn group,
// the net weight and the line refusals, the calculated columns, the browse list and its export.
class SoftconesTest : public StagesTest {
public:
    // One database for the whole suite; each test starts its own new document on it.
    static void SetUpTestSuite() {
        // Machine 10-00199 has kps and eff of 0, which the efficiency test reads as a machine
        // without capacity.
        createDatabase("production_stages_791");
        // A machine of group C30 without capacity.
        database->exec(
            "insert into orvena_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi, spesifikasi, kps, "
            "satuan, eff, jml, kd_benang) values ('10', '10-00199', 'MESIN', '900 RPM', 0, 'KG/SPINDLE', 0, "
            "60, 'C30')");
    }

protected:
    // The menu caption carries an "&", but the window title checked below drops it and is in upper
    // case.
    THasilSoftConesFrm *open791() {
        // Keeps the screen in the fixture, so fillLine can use it.
        screen = open<THasilSoftConesFrm>(&openHasilSoftConesFrm, "HasilMesin1", "791. Hasil &Mesin",
                                          {"791", "10", "10"});
        return screen;
    }
    // Machine and item chosen from their lists, then the scale's figures and the pieces typed.
    void fillLine(const char *machine, double gross, double crates, double pieces) {
        // A failed ASSERT here returns only from this helper, and the calling test goes on.
        ASSERT_TRUE(choose(*screen, "no_mesin", "kd_sub_lokasi", machine));
        ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "10.14699"));
        Dataset &line = screen->QDetail();
        line.field("qty6").setValue(gross);
        line.field("qty5").setValue(crates);
        line.field("qty2").setValue(pieces);
        line.field("kd_item2").setValue("LOT-791");
    }

    // Set by open791 and used by every helper.
    THasilSoftConesFrm *screen = nullptr;
};

TEST_F(SoftconesTest, OpensWithMonthDatesAndStartsDocumentsWithTheirDefaults) {
    ASSERT_TRUE(open791());
    EXPECT_EQ(screen->windowTitle(), "791. HASIL MESIN");
    EXPECT_EQ(screen->headerPanel()->text(), "791. HASIL MESIN SOFTCONE");
    EXPECT_FALSE(screen->isPageVisible(DocumentScreen::SopPage));
    // The browse range opens from today to the month's last day.
    EXPECT_EQ(screen->vTglAwal()->pickedDate(), QDate::currentDate());
    EXPECT_EQ(screen->vTglAkhir()->pickedDate(), lastDayOfMonth(QDate::currentDate()));

    newDocument(*screen, prompt);
    Dataset &header = screen->QMaster();
    EXPECT_EQ(header.field("kd_div").asString(), "311");
    // The crate weight is 1.8 kg, as in the net weight cases.
    EXPECT_DOUBLE_EQ(header.field("qty_resep").asFloat(), 1.8);
    EXPECT_EQ(header.field("status").asString(), "IN");
    Dataset &line = screen->QDetail();
    EXPECT_EQ(line.field("kd_sub_lokasi").asString(), "10-00000");
    EXPECT_EQ(screen->subLocationEditor()->text(), "10-00000");
    // The operator is taken from the logged-in user.
    EXPECT_EQ(line.field("opr_insert").asString(), "operator")
        << "the logged-in user until an operator is typed";

    // No yarn group before a machine is chosen, so no item; then only the machine's group.
    ASSERT_TRUE(screen->openLookup("kd_item"));
    // Zero rows, because the item list is filtered by a yarn group that only a chosen machine
    // supplies.
    EXPECT_EQ(screen->lookupList("kd_item")->rowCount(), 0);
    ASSERT_TRUE(choose(*screen, "no_mesin", "kd_sub_lokasi", "10-00101"));
    EXPECT_EQ(screen->currentYarnGroup(), "C30");
    // Choosing the machine also fills qty3 with 60 and qty4 with 6, the two factors of the
    // efficiency divisor in the next test.
    EXPECT_DOUBLE_EQ(line.field("qty3").asFloat(), 60);
    EXPECT_DOUBLE_EQ(line.field("qty4").asFloat(), 6);
    ASSERT_TRUE(screen->openLookup("kd_item"));
    Dataset &items = *screen->lookupList("kd_item")->dataset();
    EXPECT_TRUE(items.locate("kd_item", "10.14699"));
    EXPECT_TRUE(items.locate("kd_item", "10.14601"));
    EXPECT_FALSE(items.locate("kd_item", "10.14602")) << "a yarn of another group";
    ASSERT_TRUE(items.locate("kd_item", "10.14699"));
    EXPECT_DOUBLE_EQ(items.field("qty").asFloat(), 500);
    // Pieces are worked out as stock kg divided by kg per piece: 500 / 1.25 = 400.
    EXPECT_DOUBLE_EQ(items.field("qty2").asFloat(), 400) << "500 kg at 1.25 kg of yarn per piece";

    // Another place for the line from the band above the grid.
    ASSERT_TRUE(screen->openLookup("kd_sub_lokasi"));
    EXPECT_EQ(screen->lookupList("kd_sub_lokasi")->rowCount(), 1);
}

TEST_F(SoftconesTest, NetWeightIsTheGrossLessCratesAndSpringsAndEveryRefusalHasItsMessage) {
    struct Case {
        const char *name;
        double gross, crates, pieces;
        // Exactly -1 leaves qty8 as the lookup filled it; any other value is written into qty8, as
        // -1.5 is for negative stock.
        double capturedPieces; // < 0: as the list gives it
        bool saved;
        double net;
        QStringList messages;
    };
    const QString noQuantity = QStringLiteral("QTY harus diisi !");
    // The net is the gross less crates × 1.8 and pieces × 0.05. For example, 7.4 − 5.4 − 2 gives
    // exactly 0 and is refused, while 5 − 7.4 = −2.4 is still saved.
    const QVector<Case> cases = {
        {"3 crates of 1.8 kg and 40 springs of 0.05 kg off 100 kg", 100, 3, 40, -1, true, 92.6, {}},
        {"tare above the gross", 5, 3, 40, -1, true, -2.4, {}},
        {"net of exactly 0", 7.4, 3, 40, -1, false, 0, {noQuantity}},
        {"no pieces", 100, 3, 0, -1, false, 0, {noQuantity}},
        {"pieces above the captured stock",
         100,
         3,
         1000,
         -1,
         false,
         0,
         {QStringLiteral("QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!"), noQuantity}},
        {"captured stock below 0",
         100,
         3,
         40,
         -1.5,
         false,
         0,
         {QStringLiteral("QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!")}},
    };
    ASSERT_TRUE(open791());
    newDocument(*screen, prompt);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A saved line leaves insert mode and a refused one is cancelled, so a new line has to be
        // appended before each case.
        if (screen->QDetail().state() != Dataset::State::Insert) {
            ASSERT_TRUE(screen->appendLine());
        }
        fillLine("10-00101", c.gross, c.crates, c.pieces);
        if (c.capturedPieces != -1)
            screen->QDetail().field("qty8").setValue(c.capturedPieces);
        prompt.clearShown();
        EXPECT_EQ(screen->saveLine(), c.saved);
        EXPECT_EQ(prompt.messages(), c.messages);
        // The net is worked out even for a refused line, which is why it is checked before the
        // cancel.
        EXPECT_DOUBLE_EQ(screen->QDetail().field("qty1").asFloat(), c.net);
        if (!c.saved) {
            EXPECT_EQ(screen->QDetail().state(), Dataset::State::Insert) << "the line stays in entry";
            // Over-stock and negative-stock refusals also clear the typed pieces to 0.
            if (c.messages.size() == 2 || c.capturedPieces != -1) {
                EXPECT_DOUBLE_EQ(screen->QDetail().field("qty2").asFloat(), 0);
            }
            screen->QDetail().cancel();
        }
    }
    // Only the two saved lines are counted: 40 + 40 pieces, 3 + 3 crates, and a gross of 100 + 5
    // kg.
    EXPECT_EQ(screen->wwDBGrid1()->footer("qty2"), "80");
    EXPECT_EQ(screen->wwDBGrid1()->footer("qty5"), "6");
    EXPECT_EQ(screen->wwDBGrid1()->footer("qty6"), "105.0000");
}

TEST_F(SoftconesTest, ShowsRatioStandardDeviationAndEfficiencyAndCarriesTheOperator) {
    ASSERT_TRUE(open791());
    newDocument(*screen, prompt);
    fillLine("10-00101", 100, 3, 40);
    screen->QDetail().field("opr_insert").setValue("BUDI");
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    const Dataset &line = screen->QDetail();
    EXPECT_EQ(line.field("rpm").asString(), "1200 RPM");
    // rasio3 is the net per piece, 92.6 / 40 = 2.315.
    EXPECT_DOUBLE_EQ(line.field("rasio2").asFloat(), 1.25);
    EXPECT_NEAR(line.field("rasio3").asFloat(), 2.315, 1e-9);
    EXPECT_DOUBLE_EQ(line.field("qty_standar").asFloat(), 50);
    EXPECT_NEAR(line.field("std_psn").asFloat(), 85.2, 1e-9);
    // Efficiency is the net × 100 / (qty4 × qty3) = 9260 / 360, which is shown rounded to two
    // decimals as 25.72.
    EXPECT_NEAR(line.field("eff").asFloat(), 92.6 * 100 / (6 * 60), 1e-9);
    EXPECT_EQ(line.field("eff").displayText(), "25.72");

    ASSERT_TRUE(screen->appendLine());
    // The operator typed on the previous line carries over to the new line.
    EXPECT_EQ(screen->QDetail().field("opr_insert").asString(), "BUDI");
    fillLine("10-00199", 100, 3, 40);
    // With machine 10-00199's capacity of 0 there is no divisor, so eff stays null and the line
    // still saves.
    EXPECT_TRUE(screen->QDetail().field("eff").isNull()) << "a machine without capacity";
    EXPECT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
}

TEST_F(SoftconesTest, PostedResultsAreListedOnTheBrowsePageAndExportedUnderTheirTitle) {
    ASSERT_TRUE(open791());
    newDocument(*screen, prompt);
    fillLine("10-00101", 100, 3, 40);
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    const QString number = post(*screen, prompt);
    ASSERT_TRUE(number.startsWith("791"));

    screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
    // The browse list only holds rows after OK loads it for the current date range.
    screen->BtnOkClick();
    Dataset &list = screen->QBrowse();
    ASSERT_TRUE(list.locate("no_nota", number));
    EXPECT_NEAR(list.field("rasio3").asFloat(), 2.315, 1e-9);
    EXPECT_EQ(list.field("opr_insert").asString(), "operator");
    EXPECT_EQ(list.field("shiftgrup").asString(), "1/A");
    // The footer uses the same format as formatNumber with "#,0.0000;-#,0.0000;-" applied to the
    // column sum.
    EXPECT_EQ(screen->wwDBGrid2()->footer("qty1"), formatNumber(list.sum("qty1"), "#,0.0000;-#,0.0000;-"));

    QTemporaryDir folder;
    // The save chooser returns this path, whatever name it was offered.
    const QString path = folder.filePath("hasil.xlK");
    QString proposed;
    // The file chooser is replaced so that no dialog opens; it checks the offered extension and
    // keeps the proposed name.
    auto previous =
        ExportDialogue::setSaveChooser([&](const QString &name, const QString &extension, const QString &) {
            proposed = name;
            EXPECT_EQ(extension, "XLK");
            return path;
        });
    prompt.clearShown();
    screen->BtnExportClick(0);
    // The previous chooser is restored straight after the export, before any check can stop the
    // test.
    ExportDialogue::setSaveChooser(previous);
    EXPECT_EQ(prompt.messages(), QStringList{"Simpan Sukses !"});
    EXPECT_TRUE(proposed.startsWith("791. HASIL MESIN SOFTCONE ")) << proposed.toStdString();
    EXPECT_TRUE(proposed.endsWith(".xlK"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString sylk = QString::fromLatin1(file.readAll());
    // The export is a SYLK file, whose first record starts with "ID;".
    EXPECT_TRUE(sylk.startsWith("ID;"));
    EXPECT_TRUE(sylk.contains("HASIL MESIN SOFTCONES"));
    EXPECT_TRUE(sylk.contains(number));
}
