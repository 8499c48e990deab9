#include "issues_fixture.h"

#include "widgets/lookuplist.h"

#include <QComboBox>

// The issue to preparation (681): the stock of the day filled by the server for the session, the kinds
// "KELUAR PROSES" and "TAMBAHAN", and one recipe per posted issue.
class PreparationTest : public IssuesTest {
public:
    static void SetUpTestSuite() {
        createIssuesDatabase("warehouse_issues_preparation");
        receive("30.14699", "A01", 100, 80);
    }

protected:
    // A new 681 issue of kind `kind` with one line of 2 cones of the test yarn for `recipe`; true when the
    // line was saved. `shown` gets the texts shown by the line save.
    bool issue(TPengeluaranPCSFrm &screen, const QString &kind, const QString &recipe, QStringList &shown) {
        screen.BtnBaruClick();
        screen.QMaster().field("shift").setValue("1");
        screen.QMaster().field("grup").setValue("A");
        screen.QMaster().field("no_resep").setValue(kind);
        screen.headerBinder()->refresh();
        EXPECT_TRUE(screen.wwDBGrid1Enter()) << prompt.texts().join(" | ").toStdString();
        Dataset &line = screen.QDetail();
        EXPECT_TRUE(pick(screen, "UJI", "MERAH"));
        line.field("qty8").setValue(2);
        line.field("status").setValue("LUSI");
        line.field("no_bukti").setValue(recipe);
        prompt.clearShown();
        const bool saved = screen.saveLine();
        shown = prompt.messages();
        return saved;
    }
};

TEST_F(PreparationTest, TheStockListIsTheServersFillOfTheDocumentsDay) {
    TPengeluaranPCSFrm *screen = openPreparation();
    ASSERT_TRUE(screen);
    newDocument(*screen, prompt);
    EXPECT_EQ(screen->QMaster().field("no_resep").asString(), "KELUAR PROSES");
    ASSERT_TRUE(pick(*screen, "UJI", "MERAH"));
    Dataset &line = screen->QDetail();
    EXPECT_DOUBLE_EQ(line.field("qty1").asFloat(), 100);
    EXPECT_DOUBLE_EQ(line.field("qty6").asFloat(), 80) << "kilograms over the ratio, rounded";
    EXPECT_EQ(line.field("kd_sub_lokasi2").asString(), "30-00000");
    EXPECT_EQ(line.field("jam1").asDateTime().date(), QDate::currentDate()) << "the date of the stock figure";
    // Two lines of one recipe in one issue are accepted.
    line.field("qty8").setValue(4);
    line.field("status").setValue("LUSI");
    line.field("no_bukti").setValue("RSP-0003");
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    ASSERT_TRUE(screen->appendLine());
    ASSERT_TRUE(pick(*screen, "UJI", "MERAH"));
    line.field("qty8").setValue(1);
    EXPECT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(line.field("no_bukti").asString(), "RSP-0003");
    // Without a recipe a "KELUAR PROSES" line is refused.
    ASSERT_TRUE(screen->appendLine());
    ASSERT_TRUE(pick(*screen, "UJI", "MERAH"));
    line.field("qty8").setValue(1);
    line.field("no_bukti").clear();
    prompt.clearShown();
    EXPECT_FALSE(screen->saveLine());
    EXPECT_EQ(prompt.messages(), QStringList{"NO RESEP harus diisi !"});
}

TEST_F(PreparationTest, ARecipeServesOnePostedIssueOnly) {
    TPengeluaranPCSFrm *screen = openPreparation();
    ASSERT_TRUE(screen);
    QStringList shown;
    // A first issue for RSP-0002, unposted: a second one may take the recipe too.
    ASSERT_TRUE(issue(*screen, "KELUAR PROSES", "RSP-0002", shown)) << shown.join(" | ").toStdString();
    const QString first = screen->QMaster().field("ibukti").asString();
    prompt.answer(Prompt::Answer::Yes); // "Data belum di-POSTING, batalkan ?": the first stays stored
    EXPECT_TRUE(issue(*screen, "KELUAR PROSES", "RSP-0002", shown)) << shown.join(" | ").toStdString();
    EXPECT_EQ(scalar("select count(*) from orvena_db3.bukti4 where ibukti = " + first.toStdString()), "1");
    const QString number = post(*screen, prompt);
    ASSERT_FALSE(number.isEmpty());

    // Once that one is posted, a third "KELUAR PROSES" issue is told where the recipe went and loses it.
    const QStringList expected = {">>> I N F O R M A S I <<<\n\nMAAF - NO.RESEP : RSP-0002\n\n"
                                  "Sudah dipakai di NO.NOTA : " + number +
                                  "\n\nSilahkan Anda Pilih NO.RESEP yang LAINNYA...\n\n"
                                  ">>> Terima Kasih Anda sudah membaca INFORMASI ini <<<"};
    EXPECT_FALSE(issue(*screen, "KELUAR PROSES", "RSP-0002", shown));
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(screen->QDetail().isEditing()) << "the line stays in edit";
    EXPECT_TRUE(screen->QDetail().field("no_bukti").isNull() ||
                screen->QDetail().field("no_bukti").asString().isEmpty());
    // "TAMBAHAN" takes it whatever.
    screen->QDetail().cancel();
    prompt.answer(Prompt::Answer::Yes);
    EXPECT_TRUE(issue(*screen, "TAMBAHAN", "RSP-0002", shown)) << shown.join(" | ").toStdString();
    post(*screen, prompt);

    // The first issue, still unposted, cannot be posted any more: the server refuses it.
    screen->EditCari()->setText(first);
    screen->loadDocument(first.toLongLong(), QString());
    ASSERT_EQ(screen->QMaster().field("ibukti").asString(), first);
    prompt.clearShown();
    screen->postingBox()->setChecked(true);
    EXPECT_FALSE(screen->BtnSimpanClick());
    EXPECT_TRUE(prompt.texts().join(" | ").contains("MAAF - NO.RESEP : RSP-0002 Sudah dipakai di NO.NOTA : " + number))
        << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(scalar("select ispost from orvena_db3.bukti4 where ibukti = " + first.toStdString()), "0");
}

TEST_F(PreparationTest, TheStockIsFilledAgainForEachDocumentsDate) {
    TPengeluaranPCSFrm *screen = openPreparation();
    ASSERT_TRUE(screen);
    // Dated before yesterday's receipt: the yarn has no stock yet.
    newDocument(*screen, prompt, {{"tgl", QDateTime(QDate::currentDate().addDays(-3), QTime(8, 0))}});
    EXPECT_FALSE(offered(*screen, "kd_item", "kd_item", "30.14699").has_value());
    const QString earlier = screen->QMaster().field("ibukti").asString();
    // Today's document reads today's stock.
    screen->QDetail().cancel();
    prompt.answer(Prompt::Answer::Yes);
    newDocument(*screen, prompt);
    const std::optional<Offer> today = offered(*screen, "kd_item", "kd_item", "30.14699");
    ASSERT_TRUE(today.has_value());
    EXPECT_GT(today->kg, 0);
    // The earlier document, loaded again, reads its own day again.
    screen->QDetail().cancel();
    prompt.answer(Prompt::Answer::Yes);
    screen->loadDocument(earlier.toLongLong(), QString());
    ASSERT_EQ(screen->QMaster().field("ibukti").asString(), earlier);
    EXPECT_FALSE(offered(*screen, "kd_item", "kd_item", "30.14699").has_value());
}
