#include "stages_fixture.h"

#include "production/permintaankoreksicelupfrm.h"
#include "production/pindahlokasi2frm.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Posting numbers a document (a first save with "Posting" ticked only stores it: it has no line yet), and
// the dyeing correction's stock list offers the stage's stock places only.
class PostingAndListsTest : public StagesTest {
public:
    static void SetUpTestSuite() {
        createDatabase("production_stages_posting_lists");
        // Dyeing stock of the test yarn, 20 cones / 25 kg of batch K-20, and a correction of its dyeing
        // supply (booked to the process place 21-10000) of -4 cones / -5 kg.
        postTaking("792", "localtimestamp(0) - interval '1 day'",
                     "('21.14699', '21-00000', null, 'A01', 'K-20', 25, 20, 0, 0, 1.25)");
        // the supply the correction takes back
        bring("792", "localtimestamp(0) - interval '1 day'",
              "select '14699' as dasar, null as tempat, null as warna, null as batch, 4 as pcs");
        database->exec(
            "do $$ declare h integer; begin "
            "insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, status, no_resep) "
            "values ('804', localtimestamp(0) - interval '1 day', '1', 'A', '313', 'KOREKSI', 'KOREKSI1') "
            "returning ibukti into h; "
            "insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_warna, no_batch, qty4, qty5, "
            "  kd_item2) values (h, '21.14699', '21-10000', 'A01', 'K-20', -5, -4, 'LOT-K1'); "
            "update orvena_db3.bukti set ispost = '1' where ibukti = h; end $$;");
    }

protected:
    TPindahLokasi2Frm *open795() {
        return open<TPindahLokasi2Frm>(&openPindahLokasi2Frm, "SerahTerimaHasilCelup1",
                                       "795. Serah Terima Hasil Celup", {"795", "21", "21"});
    }
    TPermintaanKoreksiCelupFrm *open804() {
        return open<TPermintaanKoreksiCelupFrm>(&openPermintaanKoreksiCelupFrm, "Koreksi2", "804. Koreksi",
                                                {"804", "21", "21"});
    }
    static void click(DocumentScreen &screen, const char *name) {
        QPushButton *button = screen.button(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Chooses `value` in a header drop-down by typing it, as a clerk does.
    static void typeChoice(DocumentScreen &screen, const char *field, const char *value) {
        auto *combo = qobject_cast<QComboBox *>(screen.headerEditor(QLatin1String(field)));
        ASSERT_TRUE(combo) << field;
        combo->setFocus();
        QTest::keyClicks(combo, QLatin1String(value));
        ASSERT_EQ(combo->currentText(), QLatin1String(value)) << field;
    }
};

// A new document saved for the first time with "Posting" ticked is stored but not posted: it has no line
// yet. Once it has a line, posting numbers it with its code and month.
TEST_F(PostingAndListsTest, PostingNumbersTheDocumentAndAFirstSaveWithoutLinesOnlyStoresIt) {
    TPindahLokasi2Frm *screen = open795();
    ASSERT_TRUE(screen);
    click(*screen, "BtnBaru");
    ASSERT_TRUE(screen->QMaster().isEditing());
    ASSERT_EQ(screen->QMaster().state(), Dataset::State::Insert);
    typeChoice(*screen, "shift", "1");
    typeChoice(*screen, "grup", "A");
    screen->postingBox()->setFocus();
    QTest::keyClick(screen->postingBox(), Qt::Key_Space);
    ASSERT_TRUE(screen->postingBox()->isChecked());
    prompt.clearShown();
    click(*screen, "BtnSimpan");
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, dokumen tanpa baris tidak bisa di-POST ! Isi barisnya dulu."});
    ASSERT_FALSE(screen->QMaster().isEditing()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(screen->QMaster().field("shift").asString(), QStringLiteral("1")) << "the header stays as typed";
    EXPECT_EQ(screen->QMaster().field("grup").asString(), QStringLiteral("A"));
    EXPECT_FALSE(screen->postingBox()->isChecked());
    const std::string ibukti = screen->QMaster().field("ibukti").asString().toStdString();
    EXPECT_EQ(database->scalar("select ispost || ' ' || coalesce(no_nota, '-') from orvena_db3.bukti "
                               "where ibukti = " + ibukti),
              "0 -");

    ASSERT_TRUE(screen->wwDBGrid1Enter());
    ASSERT_TRUE(choose(*screen, "kd_item", "no_batch", "K-20"));
    screen->QDetail().field("qty7").setValue(4);
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    prompt.clearShown();
    screen->postingBox()->setFocus();
    QTest::keyClick(screen->postingBox(), Qt::Key_Space);
    click(*screen, "BtnSimpan");
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    const QString number = screen->QMaster().field("no_nota").asString();
    const QDate day = screen->QMaster().field("tgl").asDateTime().date();
    EXPECT_TRUE(number.startsWith(QStringLiteral("795-") + day.toString(QStringLiteral("yyMM")) + "-"))
        << number.toStdString();
    EXPECT_EQ(screen->documentNumberLabel()->text(), number);
    EXPECT_EQ(database->scalar("select ispost || ' ' || no_nota from orvena_db3.bukti where ibukti = " + ibukti),
              "1 " + number.toStdString());
    // Numbered, the document can be unposted again (and then changed or deleted).
    database->exec("call orvena_db3.unpost('" + number.toStdString() + "')");
    EXPECT_EQ(database->scalar("select ispost from orvena_db3.bukti where ibukti = " + ibukti), "0");
}

TEST_F(PostingAndListsTest, CorrectionListOffersTheStockPlacesOnly) {
    TPermintaanKoreksiCelupFrm *screen = open804();
    ASSERT_TRUE(screen);
    newDocument(*screen, prompt, {{"no_resep", "KOREKSI2"}});
    EXPECT_EQ(offered(*screen, "kd_item", "no_batch", "K-20"), (Offer{25, 20}));
    EXPECT_EQ(offered(*screen, "kd_item", "kd_sub_lokasi", "21-10000"), std::nullopt)
        << "the process place's correction is not stock to correct";
}
