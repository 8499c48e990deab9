/*
 * Drives the 688 partner issue screen against a database holding two coloured-yarn items, one at
 * 2.4 kg per piece and one with no ratio. openWithConsignment fills the header with a
 * consignment's gross weight and spring count, enters the line grid and sets the tare boxes; the
 * tests then pick stock rows, type cones and save lines. Each saved line is checked for its sent
 * weight, the pieces taken from stock and any refusal, and the posted document's browse list for
 * its totals. A refused line must stay in edit and write nothing.
 */
#include "issues_fixture.h"

#include "widgets/datagrid.h"

#include <QLabel>
#include <QLineEdit>

// The issue to partner firms (688): the sent weight from the consignment's gross weight less the tare of
// cones and sacks, what is taken from stock, and the partner's name.
class PartnerTest : public IssuesTest {
public:
    // Three receipts of yesterday; the ratio item gets two rows and the no-ratio item one.
    static void SetUpTestSuite() {
        createIssuesDatabase("warehouse_issues_partner");
        receive("30.14698", "C03", 200, 38);  // 2.4 kg per cone
        receive("30.14698", "D04", 200, 80);
        receive("30.14697", "A01", 200, 200); // no ratio
    }

protected:
    // A null `gross` or `springs` stays null in the header, which the invalid-weight cases rely
    // on.
    TValidasiKeluarKeMitraFrm *openWithConsignment(const QVariant &gross, const QVariant &springs) {
        TValidasiKeluarKeMitraFrm *screen = openPartner();
        if (!screen)
            return nullptr;
        screen->BtnBaruClick();
        screen->QMaster().field("shift").setValue("1");
        screen->QMaster().field("grup").setValue("A");
        screen->QMaster().field("qty_berat").setValue(gross);
        screen->QMaster().field("qty_spring").setValue(springs);
        // Runs after the header values are set, before the grid is entered.
        screen->headerBinder()->refresh();
        // The tare boxes are filled only after the grid is entered, so each case can still replace
        // the spring tare before saving a line.
        EXPECT_TRUE(screen->wwDBGrid1Enter()) << prompt.texts().join(" | ").toStdString();
        screen->springTare()->setText(QLocale().toString(0.12));
        screen->sackCount()->setText(QLocale().toString(2));
        screen->sackTare()->setText(QLocale().toString(0.12));
        return screen;
    }
};

TEST_F(PartnerTest, TheSentWeightIsTheConsignmentLessItsTareAndStockIsTakenAtTheRatio) {
    // The same figures the screen gets below: 40 cones, 250 kg gross, 100 springs, 0.12 kg spring
    // tare and two sacks of 0.12 kg.
    EXPECT_DOUBLE_EQ(WarehouseIssueScreen::sentKilograms(40, 250, 100, 0.12, 2, 0.12), 95.2);
    struct Case {
        const char *item;
        const char *colour;
        QString refusal;
        double stockPcs; // QTY10 taken from stock
    };
    // Pieces taken from stock are the sent weight over the item's ratio: 95.2 / 2.4 = 39.6667; the
    // item without a ratio takes the weight itself, 95.2.
    const QVector<Case> cases = {
        {"MITRA", "HITAM", "", 39.6667},
        {"MITRA", "HIJAU", "QTY PCS (Ambil Stok) Tidak boleh lebih dari Stok Gudang !", 39.6667},
        {"TANPA RASIO", "MERAH", "", 95.2},
    };
    TValidasiKeluarKeMitraFrm *screen = openWithConsignment(250, 100);
    ASSERT_TRUE(screen);
    // A new partner issue starts as "KELUAR PROSES".
    EXPECT_EQ(screen->QMaster().field("no_resep").asString(), "KELUAR PROSES");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.colour);
        Dataset &line = screen->QDetail();
        ASSERT_TRUE(pick(*screen, c.item, c.colour));
        line.field("qty8").setValue(40);
        EXPECT_DOUBLE_EQ(line.field("qty3").asFloat(), 0) << "typing cones does not change the weight";
        line.field("status").setValue("LAINNYA");
        prompt.clearShown();
        EXPECT_EQ(screen->saveLine(), c.refusal.isEmpty());
        EXPECT_EQ(prompt.messages(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        EXPECT_DOUBLE_EQ(line.field("qty3").asFloat(), 95.2);
        EXPECT_DOUBLE_EQ(line.field("qty9").asFloat(), 95.2);
        EXPECT_NEAR(line.field("qty10").asFloat(), c.stockPcs, 0.00005);
        // A refused line is dropped so appendLine can start the next case.
        if (!c.refusal.isEmpty())
            line.cancel();
        ASSERT_TRUE(screen->appendLine());
    }
    // Drops the empty line left by the last appendLine before posting.
    screen->QDetail().cancel();
    EXPECT_FALSE(post(*screen, prompt).isEmpty());
    // Only the two accepted lines are posted: 2 × 95.2 = 190.4; the pattern covers both test
    // items.
    EXPECT_EQ(scalar("select sum(qty9)::text from orvena_db3.bukti_detail4 d join orvena_db3.bukti4 h "
                     "using (ibukti) where h.kd_transaksi = '688' and h.ispost = '1' and d.kd_item like '3_.1469_'"),
              "190.4000");

    // The list's total label reads as the sums its footers show: pieces taken from stock with their
    // fraction, as under the column.
    screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
    QTest::mouseClick(screen->button("BtnOk"), Qt::LeftButton);
    ASSERT_GT(screen->QBrowse().rowCount(), 0) << prompt.texts().join(" | ").toStdString();
    const QString footer = screen->wwDBGrid2()->footer("qty10");
    // 39.6667 + 95.2 = 134.8667, shown with two decimals.
    EXPECT_EQ(footer, "134.87");
    const QString label = screen->totalLabel()->text();
    EXPECT_TRUE(label.endsWith("Total[Ambil Stok] :190.40 Kg," + footer + " Pcs")) << label.toStdString();
}

// A spring count of zero or null, and a spring tare that is empty or not a number, are each named
// by their own message.
TEST_F(PartnerTest, AnInvalidWeightValueIsNamedAndNothingIsSaved) {
    struct Case {
        QVariant springs;
        QString springTare;
        QString message;
    };
    const QVector<Case> cases = {
        {0, QLocale().toString(0.12), "Total Jml Spring tidak valid !"},
        {QVariant(), QLocale().toString(0.12), "Total Jml Spring tidak valid !"},
        {100, "x", "Berat Spring tidak valid !"},
        {100, "", "Berat Spring tidak valid !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " / " + c.springTare.toStdString());
        TValidasiKeluarKeMitraFrm *screen = openWithConsignment(250, c.springs);
        ASSERT_TRUE(screen);
        screen->springTare()->setText(c.springTare);
        ASSERT_TRUE(pick(*screen, "MITRA", "HITAM"));
        Dataset &line = screen->QDetail();
        line.field("qty8").setValue(10);
        line.field("status").setValue("LUSI");
        prompt.clearShown();
        EXPECT_FALSE(screen->saveLine());
        EXPECT_EQ(prompt.messages(), QStringList{c.message});
        EXPECT_TRUE(line.isEditing()) << "the input stays";
        // No detail row exists for the document, so the refused line never reached the database.
        EXPECT_EQ(scalar("select count(*) from orvena_db3.bukti_detail4 where ibukti = " +
                         screen->QMaster().field("ibukti").asString().toStdString()),
                  "0");
        line.cancel();
        // Queues the answer to any question the close raises, so every case starts from a fresh
        // screen.
        prompt.answer(Prompt::Answer::Ok);
        screen->close();
    }
}

TEST_F(PartnerTest, APartnerNameIsCutToThirtyCharacters) {
    const std::string longName = "CV. MITRA TENUN SEJAHTERA ABADI SENTOSA JAYA"; // 44 characters
    // "on conflict do nothing" lets the insert run again when the partner row already exists.
    database->exec("insert into orvena_db3.pabrik_mitra (kd_mitra, nama_mitra) values ('UJI-40', '" + longName +
                   "') on conflict do nothing");
    TValidasiKeluarKeMitraFrm *screen = openPartner();
    ASSERT_TRUE(screen);
    screen->BtnBaruClick();
    screen->QMaster().field("shift").setValue("1");
    screen->QMaster().field("grup").setValue("A");
    // Chosen from the partner list.
    ASSERT_TRUE(screen->openLookup("ttd4"));
    ASSERT_TRUE(screen->lookupList("ttd4")->chooseWhere("kd_mitra", "UJI-40"));
    // Choosing from the lookup already shortens the 44 characters to the first 30, and saving
    // stores that shortened name.
    EXPECT_EQ(screen->QMaster().field("ttd4").asString().toStdString(), longName.substr(0, 30));
    EXPECT_TRUE(screen->BtnSimpanClick()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(scalar("select ttd4 from orvena_db3.bukti4 where ibukti = " +
                     screen->QMaster().field("ibukti").asString().toStdString()),
              longName.substr(0, 30));
    // Typed: the field takes no more than 30 characters.
    auto *typed = qobject_cast<QLineEdit *>(screen->headerEditor("ttd4"));
    ASSERT_TRUE(typed);
    typed->clear();
    // Typing the whole name leaves only 30 characters in the editor.
    QTest::keyClicks(typed, QString::fromStdString(longName));
    EXPECT_EQ(typed->text().toStdString(), longName.substr(0, 30));
}
