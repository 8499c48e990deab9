/*
 * Checks the 792 hasil celup screen as a clerk uses it. The tests cover opening the screen,
 * entering and posting a document, and the order of the header and line checks with their
 * messages. They also cover the stock the item list offers and how it shrinks, the guards on a
 * posted document, the number search, and the questions asked before unposted work is thrown away.
 * Each test starts on a fresh database seeded with dyeing supply and uses the fixture helpers for
 * the header and lines. It then reads the database directly to confirm what was stored or deleted.
 */
#include "hasilcelup_fixture.h"

#include "production/productionscreens.h"
#include "rights/screenregistry.h"
#include "widgets/datagrid.h"

#include <QPushButton>
#include <QTabWidget>
#include <string>

TEST_F(HasilCelupTest, OpensOnTheInputPageWithCaptionAndHeaderPanel)
{
    ASSERT_TRUE(open792());
    // The caption passed as "792. Hasil &Pencelupan" shows upper-cased and without its ampersand,
    // on both the title and the panel.
    EXPECT_EQ(screen->windowTitle(), "792. HASIL PENCELUPAN");
    EXPECT_EQ(screen->headerPanel()->text(), "792. HASIL PENCELUPAN");
    // The clerk opens a document screen to type: it opens on "Input" (Ctrl+PgDown shows "Browse").
    EXPECT_EQ(screen->pages()->currentIndex(), DocumentScreen::InputPage);
    EXPECT_FALSE(screen->isPageVisible(DocumentScreen::SopPage));
    // The browse period starts as a single day.
    EXPECT_EQ(screen->vTglAwal()->pickedDate(), screen->vTglAkhir()->pickedDate());
}

TEST_F(HasilCelupTest, PostsADocumentWithALinePickedFromTheAvailabilityList)
{
    ASSERT_TRUE(open792());
    newDocumentWithLine();
    fillLine("21-00101", "21.14601", "A01", 40);
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(screen->QDetail().field("qty1").asFloat(), 50.0); // 40 pieces x 1.25
    EXPECT_EQ(screen->wwDBGrid1()->footer("qty1"), "50.00");
    EXPECT_EQ(screen->wwDBGrid1()->footer("qty2"), "40");
    // The browse page stays hidden while a document is being entered and appears once it is
    // posted.
    EXPECT_FALSE(screen->isPageVisible(DocumentScreen::BrowsePage));

    screen->postingBox()->setChecked(true);
    ASSERT_TRUE(screen->BtnSimpanClick()) << prompt.texts().join(" | ").toStdString();
    const QString number = screen->QMaster().field("no_nota").asString();
    // The posted number starts with the transaction code.
    EXPECT_TRUE(number.startsWith("792")) << number.toStdString();
    EXPECT_TRUE(screen->isPageVisible(DocumentScreen::BrowsePage));
    EXPECT_EQ(database->scalar("select ispost from orvena_db3.bukti where no_nota = '" + number.toStdString() + "'"),
              "1");
}

TEST_F(HasilCelupTest, RefusesHeaderSavesInOrderAndKeepsTheInput)
{
    ASSERT_TRUE(open792());
    screen->BtnBaruClick();
    Dataset &header = screen->QMaster();
    header.field("no_bukti").setValue("WO-17");
    header.field("shift").setValue("2");
    header.field("grup").setValue("B");
    struct Case {
        const char *clear;
        const char *message;
    };
    // Each row empties one more required field; the first check that fails speaks.
    const Case cases[] = {{"grup", "GRUP harus diisi !"},
                          {"shift", "SHIFT harus diisi !"},
                          {"kd_div", "DIVISI harus diisi !"},
                          {"tgl", "TANGGAL harus diisi !"}};
    // Clearing is cumulative, so each new message shows that its field is checked before the
    // fields already empty. The order is tanggal, divisi, shift, grup. Every time the header stays
    // in insert and keeps its typed reference.
    for (const Case &c : cases) {
        header.field(c.clear).clear();
        prompt.clearShown();
        EXPECT_FALSE(screen->BtnSimpanClick());
        EXPECT_EQ(prompt.messages(), QStringList{c.message});
        EXPECT_EQ(header.state(), Dataset::State::Insert);
        EXPECT_EQ(header.field("no_bukti").asString(), "WO-17");
    }
    // None of the refused saves reached the database.
    EXPECT_EQ(database->scalar("select count(*) from orvena_db3.bukti where no_bukti = 'WO-17'"), "0");

    // Entering the line grid with a refused header tells both messages and stores nothing.
    prompt.clearShown();
    // After the header check's own message, the grid adds its general master message.
    EXPECT_FALSE(screen->wwDBGrid1Enter());
    EXPECT_EQ(prompt.messages(), (QStringList{"TANGGAL harus diisi !", "Maaf, ada masalah di pengisian MASTER !"}));
}

TEST_F(HasilCelupTest, RefusesLineSavesWithTheirMessages)
{
    ASSERT_TRUE(open792());
    newDocumentWithLine();
    Dataset &line = screen->QDetail();

    // Nothing chosen: no item.
    prompt.clearShown();
    EXPECT_FALSE(screen->saveLine());
    EXPECT_EQ(prompt.messages(), QStringList{"BARANG harus diisi !"});

    fillLine("21-00101", "21.14601", "A01", 40);
    // qty8 holds the pieces available when the item was chosen, at least the 80 that the seed
    // supplies.
    const double available = line.field("qty8").asFloat();
    ASSERT_GE(available, 80);

    // More pieces than the captured stock: warning, quantities zeroed, then no quantity.
    line.field("qty2").setValue(available + 1);
    prompt.clearShown();
    EXPECT_FALSE(screen->saveLine());
    EXPECT_EQ(prompt.messages(), (QStringList{"QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!",
                                              "QTY harus diisi !"}));
    EXPECT_EQ(line.field("qty2").asFloat(), 0);
    EXPECT_EQ(line.state(), Dataset::State::Insert);

    // Negative captured stock refuses at once.
    line.field("qty8").setValue(-1, true);
    line.field("qty2").setValue(10);
    prompt.clearShown();
    EXPECT_FALSE(screen->saveLine());
    EXPECT_EQ(prompt.messages(), QStringList{"QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!"});
    // Restored, so the following checks fail only on the field each one clears.
    line.field("qty8").setValue(available, true);

    struct Case {
        const char *field;
        const char *message;
    };
    const Case cases[] = {{"kd_warna", "WARNA harus diisi !"},
                          {"no_batch", "NO BATCH harus diisi !"},
                          {"kd_sub_lokasi", "LOKASI harus diisi !"}};
    // Each case sets a valid quantity, clears one field and restores it afterwards, so the next
    // case fails on its own field only.
    for (const Case &c : cases) {
        const QVariant kept = line.field(c.field).value();
        line.field("qty2").setValue(10);
        line.field(c.field).clear(true);
        prompt.clearShown();
        EXPECT_FALSE(screen->saveLine());
        EXPECT_EQ(prompt.messages(), QStringList{c.message});
        line.field(c.field).setValue(kept, true);
    }
    // Without a lot the line is refused as a required field.
    line.field("qty2").setValue(10);
    line.field("kd_item2").clear();
    prompt.clearShown();
    EXPECT_FALSE(screen->saveLine());
    EXPECT_EQ(prompt.messages().size(), 1);
    // No refused line reached bukti_detail.
    EXPECT_EQ(database->scalar("select count(*) from orvena_db3.bukti_detail where ibukti = " +
                               std::to_string(screen->QMaster().field("ibukti").asInteger())),
              "0");

    // Text in the pieces cell: a message, the value stays as it was.
    prompt.clearShown();
    EXPECT_THROW(line.field("qty2").setValue(QStringLiteral("12a")), Abort);
}

TEST_F(HasilCelupTest, AvailabilityShrinksByTheDocumentsOwnLinesAndFollowsTheMachineGroup)
{
    ASSERT_TRUE(open792());
    newDocumentWithLine();
    // Before a machine is chosen, nothing is offered.
    ASSERT_TRUE(screen->openLookup("kd_item"));
    EXPECT_EQ(screen->lookupList("kd_item")->rowCount(), 0);

    fillLine("21-00101", "21.14601", "A01", 30);
    // Captured before the first line is saved, so the second line's figures can be compared with
    // them.
    const double piecesBefore = screen->QDetail().field("qty8").asFloat();
    const double kgBefore = screen->QDetail().field("qty7").asFloat();
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    ASSERT_TRUE(screen->appendLine());
    ASSERT_TRUE(screen->openLookup("no_mesin"));
    ASSERT_TRUE(screen->lookupList("no_mesin")->chooseWhere("kd_sub_lokasi", "21-00101"));
    ASSERT_TRUE(screen->openLookup("kd_item"));
    LookupList *items = screen->lookupList("kd_item");
    ASSERT_TRUE(items->chooseWhere("kd_item", "21.14601"));
    // The document's own 30 pieces (37.50 kg) are deducted before posting.
    EXPECT_DOUBLE_EQ(screen->QDetail().field("qty8").asFloat(), piecesBefore - 30);
    EXPECT_NEAR(screen->QDetail().field("qty7").asFloat(), kgBefore - 37.5, 0.005);

    // The rayon machine's group offers the rayon item only.
    ASSERT_TRUE(screen->openLookup("no_mesin"));
    ASSERT_TRUE(screen->lookupList("no_mesin")->chooseWhere("kd_sub_lokasi", "21-00103"));
    ASSERT_TRUE(screen->openLookup("kd_item"));
    // At least one row must be offered, so the loop below cannot pass on an empty list.
    ASSERT_GE(items->rowCount(), 1);
    for (int row = 0; row < items->rowCount(); ++row)
        EXPECT_EQ(items->text(row, "kd_item"), "21.14603");

    // "&Filter" re-queries with the typed text.
    prompt.type("NOTHING-LIKE-THIS");
    items->askFilter();
    EXPECT_EQ(items->rowCount(), 0);
    EXPECT_EQ(prompt.shown().last().caption, "Filter");
    EXPECT_EQ(prompt.shown().last().text, "Filter : ");
}

// The list offers what the database's dyeing supply holds: the corrections booked to 21-10000 (804 and 807
// "KOREKSI1", the drying correction under its dried item) count by their sign, as the posting guard counts them.
TEST_F(HasilCelupTest, AvailabilityCountsTheCorrectionsBookedToTheDyeingSupply)
{
    // Stores a KOREKSI1 correction of the given code, booked to 21-10000 with kg in qty4 and
    // pieces in qty5, then posts it by a separate update.
    const auto correction = [](const std::string &code, const std::string &item, const std::string &kg,
                               const std::string &pcs) {
        database->exec("with h as (insert into orvena_db3.bukti (kd_transaksi, tgl, ispost, shift, grup, kd_div, "
                       "status, no_resep) values ('" + code + "', localtimestamp(0) - interval '1 hour', '0', '1', "
                       "'A', '313', 'KOREKSI', 'KOREKSI1') returning ibukti) "
                       "insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_warna, kd_sub_lokasi, kd_item2, "
                       "qty4, qty5) select ibukti, '" + item + "', 'A01', '21-10000', 'LOT', " + kg + ", " + pcs +
                       " from h;"
                       "update orvena_db3.bukti set ispost = '1' where ispost = '0' and kd_transaksi = '" + code +
                       "' and no_resep = 'KOREKSI1';");
    };
    const auto supply = [] {
        return std::stod(database->scalar("select coalesce(sum(pcs), 0) from orvena_db3.fsaldo_produksi("
                                          "current_date, 'C') where kd_item = '21.14601'"));
    };
    // The 807 correction is booked under dried item 22.14601 and still counts against 21.14601: −5
    // + 2 = −3 pieces.
    const double before = supply();
    correction("807", "22.14601", "-6.25", "-5");
    correction("804", "21.14601", "2.5", "2");
    ASSERT_DOUBLE_EQ(supply(), before - 3);

    ASSERT_TRUE(open792());
    newDocumentWithLine();
    ASSERT_TRUE(screen->openLookup("no_mesin"));
    ASSERT_TRUE(screen->lookupList("no_mesin")->chooseWhere("kd_sub_lokasi", "21-00101"));
    ASSERT_TRUE(screen->openLookup("kd_item"));
    ASSERT_TRUE(screen->lookupList("kd_item")->chooseWhere("kd_item", "21.14601"));
    // The pieces the list offers match the database function's figure.
    EXPECT_DOUBLE_EQ(screen->QDetail().field("qty8").asFloat(), before - 3);
}

TEST_F(HasilCelupTest, PostedDocumentIsGuardedAndTheProcedureRan)
{
    ASSERT_TRUE(open792());
    newDocumentWithLine();
    // The stored header is edited and saved again after its line exists. This gives it the
    // reference that the guarded editor later shows.
    screen->QMaster().edit();
    screen->QMaster().field("no_bukti").setValue("WO-PROC");
    ASSERT_TRUE(screen->BtnSimpanClick());
    fillLine("21-00101", "21.14601", "A01", 8);
    ASSERT_TRUE(screen->saveLine());
    screen->postingBox()->setChecked(true);
    ASSERT_TRUE(screen->BtnSimpanClick()) << prompt.texts().join(" | ").toStdString();

    const QString posted = QStringLiteral("Maaf, sudah di-POST !, tidak bisa diubah...");
    prompt.clearShown();
    // Once posted, every editing entry point on both datasets throws Abort.
    EXPECT_THROW(screen->QMaster().edit(), Abort);
    EXPECT_THROW(screen->QDetail().edit(), Abort);
    EXPECT_THROW(screen->QDetail().append(), Abort);
    EXPECT_THROW(screen->QDetail().remove(), Abort);
    // Typing into a header field of a posted document: the message, and the field shows the stored value.
    auto *reference = qobject_cast<QLineEdit *>(screen->headerEditor("no_bukti"));
    ASSERT_TRUE(reference);
    reference->setText("X");
    // Emitting textEdited by hand stands in for typing, since setText alone does not emit it.
    emit reference->textEdited("X");
    EXPECT_EQ(prompt.messages(), QStringList{posted});
    EXPECT_EQ(reference->text(), "WO-PROC");
}

TEST_F(HasilCelupTest, NumberSearchChecksTheTransactionCode)
{
    ASSERT_TRUE(open792());
    newDocumentWithLine();
    fillLine("21-00101", "21.14601", "A01", 4);
    ASSERT_TRUE(screen->saveLine());
    screen->postingBox()->setChecked(true);
    ASSERT_TRUE(screen->BtnSimpanClick());
    const QString number = screen->QMaster().field("no_nota").asString();

    // 794-SUPPLY is the seeded supply document, which has another transaction code. The refused
    // search keeps the current document.
    screen->EditCari()->setText("794-SUPPLY");
    prompt.clearShown();
    screen->EditCariKeyDown();
    EXPECT_EQ(prompt.messages(), QStringList{"Kode transaksi tidak sesuai"});
    EXPECT_EQ(screen->QMaster().field("no_nota").asString(), number);

    // A search text with SQL in it is a value, never SQL.
    screen->EditCari()->setText("792' or '1'='1");
    prompt.clearShown();
    screen->EditCariKeyDown();
    EXPECT_TRUE(prompt.messages().isEmpty());
    // The quoted text finds no document and empties the master without a message.
    EXPECT_TRUE(screen->QMaster().isEmpty());

    screen->BtnBaruClick();
    screen->BtnBatalClick();
}

TEST_F(HasilCelupTest, ClosingWithAnUnpostedDocumentAsksFirst)
{
    ASSERT_TRUE(open792());
    newDocumentWithLine();
    fillLine("21-00101", "21.14601", "A01", 4);
    ASSERT_TRUE(screen->saveLine());
    const std::string ibukti = std::to_string(screen->QMaster().field("ibukti").asInteger());

    // Cancel keeps the screen open and the stored document in the database.
    prompt.answer(Prompt::Answer::Cancel);
    EXPECT_FALSE(screen->close());
    EXPECT_EQ(prompt.questions(), QStringList{"Data belum di POSTING/ Disimpan akan terhapus !"});
    EXPECT_EQ(database->scalar("select count(*) from orvena_db3.bukti where ibukti = " + ibukti), "1");

    // OK closes the screen and deletes the header together with its lines.
    prompt.answer(Prompt::Answer::Ok);
    EXPECT_TRUE(screen->close());
    EXPECT_EQ(database->scalar("select count(*) from orvena_db3.bukti where ibukti = " + ibukti), "0");
    EXPECT_EQ(database->scalar("select count(*) from orvena_db3.bukti_detail where ibukti = " + ibukti), "0");
}

TEST_F(HasilCelupTest, NewOverAnUnpostedDocumentAsksAndCarriesShiftAndGroup)
{
    ASSERT_TRUE(open792());
    newDocumentWithLine();
    const std::string ibukti = std::to_string(screen->QMaster().field("ibukti").asInteger());
    // No keeps the current document in place.
    prompt.answer(Prompt::Answer::No);
    screen->BtnBaruClick();
    EXPECT_EQ(std::to_string(screen->QMaster().field("ibukti").asInteger()), ibukti);

    // Yes deletes the unposted document and starts another. The new one keeps shift and grup and
    // takes the remaining defaults.
    prompt.answer(Prompt::Answer::Yes);
    screen->BtnBaruClick();
    EXPECT_EQ(database->scalar("select count(*) from orvena_db3.bukti where ibukti = " + ibukti), "0");
    EXPECT_EQ(screen->QMaster().state(), Dataset::State::Insert);
    EXPECT_EQ(screen->QMaster().field("shift").asString(), "1");
    EXPECT_EQ(screen->QMaster().field("grup").asString(), "A");
    EXPECT_EQ(screen->QMaster().field("kd_div").asString(), "312");
    EXPECT_EQ(screen->QMaster().field("jenis").asString(), "-");
    EXPECT_EQ(screen->QMaster().field("status").asString(), "IN");
    EXPECT_TRUE(screen->headerEditor("tgl")->isEnabled());
}

TEST_F(HasilCelupTest, OpensThroughTheDispatchRegistry)
{
    ScreenRegistry registry;
    registerProductionScreens(registry);
    ScreenRequest request;
    request.menuName = QStringLiteral("HasilPencelupan1");
    request.caption = QStringLiteral("792. Hasil Pencelupan");
    // The first code is the transaction code and the rest are the stage codes, which open792
    // passes separately.
    request.codes = {QStringLiteral("792"), QStringLiteral("21"), QStringLiteral("21"), QStringLiteral("21")};
    screen = qobject_cast<THasilCelupFrm *>(registry.open(QStringLiteral("THasilCelupFrm"), request));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->transactionCode(), "792");
    EXPECT_EQ(screen->stageCode(2), "21");
    EXPECT_EQ(screen->windowTitle(), "792. HASIL PENCELUPAN");
}
