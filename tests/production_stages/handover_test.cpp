/*
 * Exercises the 794, 795 and 796 hand-over screens against stock seeded once for the suite: dyeing
 * and drying rows, each with a current batch and an older one. Each test opens a screen through
 * the fixture's open helper with its dispatch entry, caption and expected codes, then starts a
 * document. It picks rows through lookups with choose and offered, then checks computed
 * quantities, refusal messages, lookup contents, HTML export and which browse view is read. Lines
 * saved earlier in a test stay on the document, so later checks in that test see them.
 */
#include "stages_fixture.h"

#include "production/pindahlokasi2frm.h"
#include "production/pindahlokasifrm.h"
#include "widgets/datepicker.h"
#include "widgets/exportdialogue.h"

#include <QFile>
#include <QTemporaryDir>

// The hand-overs' own rules: 794 (softcones to dyeing: kilograms at the standard content per piece, the
// small tolerance over the source, one line per item) and 795/796 (coloured stock per colour and batch:
// kilograms at the row's own kilograms per piece, the 2017 and 2018 cut-offs, the open document's lines
// taken off on 796 only).
class HandOverTest : public StagesTest {
public:
    // Runs once, so every test in the suite reads the same seeded rows.
    static void SetUpTestSuite() {
        createDatabase("production_stages_handover");
        // Dyeing stock of the test yarn: 120.5 kg in 50 cones (batch R-120), and an old batch of 2017.
        postTaking("792", "localtimestamp(0) - interval '1 day'",
                     "('21.14699', '21-00000', null, 'A01', 'R-120', 120.5, 50, 0, 0, 1.25)");
        // The older dyeing batch: the cut-off test expects 795 not to offer it.
        postTaking("792", "timestamp '2017-06-01 08:00'",
                     "('21.14699', '21-00000', null, 'A01', 'OLD-17', 25, 20, 0, 0, 1.25)");
        // Drying stock: 40 cones / 50 kg of batch K-40, and one of 2017.
        postTaking("793", "localtimestamp(0) - interval '1 day'",
                     "('22.14699', '22-00000', null, 'B02', 'K-40', 50, 40, 0, 0, 1.25)");
        // The older drying batch: 796 still offers it in full, 25 kg in 20 pieces.
        postTaking("793", "timestamp '2017-06-01 08:00'",
                     "('22.14699', '22-00000', null, 'B02', 'OLD-17', 25, 20, 0, 0, 1.25)");
    }

protected:
    // The code list matches the transaction code followed by the stage codes that the dispatch
    // test expects for this entry.
    TPindahLokasiFrm *open794() {
        return open<TPindahLokasiFrm>(&openPindahLokasiFrm, "PindahLokasi32",
                                      "794. Serah Terima Hasil Softcones", {"794", "10", "10"});
    }
    TPindahLokasi2Frm *open795() {
        return open<TPindahLokasi2Frm>(&openPindahLokasi2Frm, "SerahTerimaHasilCelup1",
                                       "795. Serah Terima Hasil Celup", {"795", "21", "21"});
    }
    TPindahLokasi2Frm *open796() {
        return open<TPindahLokasi2Frm>(&openPindahLokasi2Frm, "PindahLokasi3",
                                       "796. Serah Terima Hasil Pengeringan", {"796", "22", "22"});
    }
};

// Every case hands over 10 pieces, so the kilograms are always 12.5. Only the source amount
// varies: 12.4999 still saves, while 12.4998 and 12.4 are refused.
TEST_F(HandOverTest, SoftconesAreHandedOverAtTheStandardContentWithinTheSourceAndItsTolerance) {
    struct Case {
        double source;
        bool saved;
    };
    // 10 pieces of 1.25 kg are 12.5 kg.
    const QVector<Case> cases = {{12.5, true}, {12.4999, true}, {12.4998, false}, {12.4, false}};
    TPindahLokasiFrm *screen = open794();
    ASSERT_TRUE(screen);
    // A freshly opened 794 screen shows its SOP page and has preview ticked.
    EXPECT_TRUE(screen->isPageVisible(DocumentScreen::SopPage));
    EXPECT_TRUE(screen->previewBox()->isChecked());
    newDocument(*screen, prompt);
    EXPECT_EQ(screen->QMaster().field("kd_div").asString(), "311");
    EXPECT_EQ(screen->QMaster().field("status").asString(), "MUTASI");
    // All cases share one screen and one document. The line is either deleted or cancelled at the
    // end of each case, so the next case starts on a fresh appended line.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        Dataset &line = screen->QDetail();
        // The destination is filled in by default on each new line before any item is chosen.
        EXPECT_EQ(line.field("kd_sub_lokasi2").asString(), "21-10000");
        ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "10.14699"));
        EXPECT_EQ(line.field("kd_sub_lokasi").asString(), "10-00000");
        EXPECT_DOUBLE_EQ(line.field("rasio").asFloat(), 1.25) << "the item's yarn content per piece";
        line.field("qty1").setValue(c.source);
        line.field("qty7").setValue(10);
        line.field("kd_item2").setValue("LOT-794");
        prompt.clearShown();
        EXPECT_EQ(screen->saveLine(), c.saved);
        // Checked whether or not the save was refused: 10 × 1.25 = 12.5 is computed before the
        // source check rejects the line.
        EXPECT_DOUBLE_EQ(line.field("qty2").asFloat(), 12.5);
        if (c.saved) {
            ASSERT_TRUE(screen->deleteLine()) << "one line per item: the next case needs the item again";
            ASSERT_TRUE(screen->appendLine());
        } else {
            EXPECT_EQ(prompt.messages(), QStringList{"QTY dipindah tidak boleh lebih dari LOKASI ASAL !"});
            // Drops the refused edit so appendLine starts from a clean row.
            line.cancel();
            ASSERT_TRUE(screen->appendLine());
        }
    }
}

// Each case starts from a complete line with item 10.14601, a source of 100, 4 pieces and a lot.
// It breaks one thing and expects exactly one message, since the full message list is compared.
TEST_F(HandOverTest, SoftconeHandOverRefusesEachIncompleteLineWithItsMessage) {
    struct Case {
        const char *name;
        std::function<void(Dataset &)> change;
        QString message;
    };
    const QVector<Case> cases = {
        {"no item", [](Dataset &line) { line.field("kd_item").clear(); }, "BARANG harus diisi !"},
        {"no destination", [](Dataset &line) { line.field("kd_sub_lokasi2").clear(); },
         "LOKASI TUJUAN harus diisi !"},
        {"destination is the source",
         [](Dataset &line) { line.field("kd_sub_lokasi2").setValue("10-00000"); },
         "LOKASI TUJUAN harus berbeda !"},
        {"nothing handed over", [](Dataset &line) { line.field("qty7").setValue(0); },
         "QTY dipindah harus diisi !"},
        {"no source quantity",
         [](Dataset &line) {
             // With the source at 0, the 4 pieces would also exceed it and bring the over-source
             // message. Setting -1 keeps the expected list to the source message alone.
             line.field("qty1").setValue(0);
             line.field("qty7").setValue(-1);
         },
         "QTY Barang harus ada !"},
        {"no source place", [](Dataset &line) { line.field("kd_sub_lokasi").clear(); },
         "LOKASI harus diisi !"},
    };
    TPindahLokasiFrm *screen = open794();
    ASSERT_TRUE(screen);
    newDocument(*screen, prompt);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Dataset &line = screen->QDetail();
        ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "10.14601"));
        line.field("qty1").setValue(100);
        line.field("qty7").setValue(4);
        line.field("kd_item2").setValue("LOT-794");
        c.change(line);
        prompt.clearShown();
        EXPECT_FALSE(screen->saveLine());
        EXPECT_EQ(prompt.messages(), QStringList{c.message});
        // Cancel and append so the next case's choose works on a new, unsaved line.
        line.cancel();
        ASSERT_TRUE(screen->appendLine());
    }

    // An item already on the document, also the stored line itself when it is saved again.
    const QString duplicate = QStringLiteral("Kode Item SUDAH DI-PILIH, Silahkan PILIH Kode Item lainnya ! [ "
                                             "untuk menghapus sebaris, tekan CTRL+DEL ]");
    Dataset &line = screen->QDetail();
    ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "10.14601"));
    line.field("qty1").setValue(100);
    line.field("qty7").setValue(4);
    line.field("kd_item2").setValue("LOT-794");
    // This stored line makes 10.14601 a duplicate for every later line on the document.
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    ASSERT_TRUE(screen->appendLine());
    ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "10.14601"));
    line.field("qty7").setValue(2);
    line.field("kd_item2").setValue("LOT-794");
    prompt.clearShown();
    EXPECT_FALSE(screen->saveLine());
    EXPECT_EQ(prompt.messages(), QStringList{duplicate});
    line.cancel();
    // Moves back to the stored line and edits its quantity; saving it again still gives the
    // duplicate message.
    line.first();
    line.edit();
    line.field("qty7").setValue(3);
    prompt.clearShown();
    EXPECT_FALSE(screen->saveLine());
    EXPECT_EQ(prompt.messages(), QStringList{duplicate});
}

TEST_F(HandOverTest, SoftconeListOffersEveryItemLargestFirstAndExportsAsHtml) {
    TPindahLokasiFrm *screen = open794();
    ASSERT_TRUE(screen);
    newDocument(*screen, prompt);
    // The item lookup is opened on a new document, so none of the document's own lines affect the
    // list.
    ASSERT_TRUE(screen->openLookup("kd_item"));
    Dataset &items = *screen->lookupList("kd_item")->dataset();
    EXPECT_EQ(items.rowCount(), 4) << "the three demo yarns and the test yarn, zero balances included";
    // Compares each row's qty with the row before it, so the list must never rise from top to
    // bottom.
    for (int row = 1; row < items.rowCount(); ++row)
        EXPECT_GE(items.valueAt(row - 1, items.field("qty").index()).toDouble(),
                  items.valueAt(row, items.field("qty").index()).toDouble());
    // The test yarn has no seeded stock at this stage, yet it is listed with a qty of 0 under
    // source place 10-00000.
    ASSERT_TRUE(items.locate("kd_item", "10.14699"));
    EXPECT_DOUBLE_EQ(items.field("qty").asFloat(), 0);
    EXPECT_EQ(items.field("kd_sub_lokasi").asString(), "10-00000");

    // "&Export" writes the list as HTML under the proposed XLK name.
    screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
    // A 40-day range ending today; the browse must return rows, or the export would have nothing
    // to write.
    screen->vTglAwal()->setPickedDate(QDate::currentDate().addDays(-40));
    screen->vTglAkhir()->setPickedDate(QDate::currentDate());
    screen->BtnOkClick();
    ASSERT_GT(screen->QBrowse().rowCount(), 0) << "the demo hand-overs";
    QTemporaryDir folder;
    const QString path = folder.filePath("serah.xlK");
    // Replaces the save dialogue with a function that returns a path in the temporary folder. The
    // previous chooser is put back right after the export, so later tests see the one they had.
    auto previous = ExportDialogue::setSaveChooser(
        [&](const QString &, const QString &, const QString &) { return path; });
    prompt.clearShown();
    screen->BtnExportClick(0);
    ExportDialogue::setSaveChooser(previous);
    // The success prompt is the only message, so nothing else was shown during the export.
    EXPECT_EQ(prompt.messages(), QStringList{"Simpan Sukses !"});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains("<table", Qt::CaseInsensitive));
    EXPECT_TRUE(html.contains("SERAH TERIMA"));
    EXPECT_TRUE(html.contains("RASIO ISI"));
}

// 795 converts pieces to kilograms with the chosen row's own kilograms per piece. It falls back to
// the item's ratio when the row has no pieces, and refuses more pieces than the row holds.
TEST_F(HandOverTest, ColouredStockIsHandedOverAtTheRowsOwnKilogramsPerPiece) {
    TPindahLokasi2Frm *screen = open795();
    ASSERT_TRUE(screen);
    newDocument(*screen, prompt);
    Dataset &header = screen->QMaster();
    EXPECT_FALSE(header.field("ibukti").isNull()) << "given by the database and read back";
    EXPECT_EQ(header.field("kd_div").asString(), "310");
    EXPECT_EQ(header.field("jenis").asString(), "-");
    Dataset &line = screen->QDetail();
    EXPECT_EQ(line.field("kd_sub_lokasi2").asString(), "22-10000");
    // A new line's batch defaults to the header date as dd/MM/yy followed by a slash.
    EXPECT_EQ(line.field("no_batch").asString(),
              header.field("tgl").asDateTime().date().toString("dd/MM/yy") + "/");

    // Choosing batch R-120 copies its stock into the line: 120.5 kg as qty1 and 50 pieces as qty6,
    // with colour, unit and source place.
    ASSERT_TRUE(choose(*screen, "kd_item", "no_batch", "R-120"));
    EXPECT_DOUBLE_EQ(line.field("qty1").asFloat(), 120.5);
    EXPECT_DOUBLE_EQ(line.field("qty6").asFloat(), 50);
    EXPECT_EQ(line.field("kd_warna").asString(), "A01");
    EXPECT_EQ(line.field("warna").asString(), "MERAH MAROON");
    EXPECT_EQ(line.field("kd_satuan").asString(), "PC");
    EXPECT_EQ(line.field("kd_sub_lokasi").asString(), "21-00000");
    line.field("qty7").setValue(20);
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    // 120.5 kg / 50 pieces = 2.41 kg per piece, and 20 × 2.41 = 48.2.
    EXPECT_DOUBLE_EQ(line.field("qty2").asFloat(), 48.2);
    EXPECT_FALSE(line.field("ibukti_detail").isNull());
    // 795 does not take the open document's lines off its list.
    EXPECT_EQ(offered(*screen, "kd_item", "no_batch", "R-120"), (Offer{120.5, 50}));

    // A row without pieces: the kilograms follow from the item's ratio.
    ASSERT_TRUE(screen->appendLine());
    ASSERT_TRUE(choose(*screen, "kd_item", "no_batch", "R-120"));
    // With no pieces on the row, the per-piece kilograms cannot come from the row.
    line.field("qty6").setValue(0);
    line.field("qty7").setValue(4);
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    // 4 pieces × the item's 1.25 = 5 kg.
    EXPECT_DOUBLE_EQ(line.field("qty2").asFloat(), 5);

    // More than the row holds.
    ASSERT_TRUE(screen->appendLine());
    ASSERT_TRUE(choose(*screen, "kd_item", "no_batch", "R-120"));
    // 51 pieces against the row's 50.
    line.field("qty7").setValue(51);
    prompt.clearShown();
    EXPECT_FALSE(screen->saveLine());
    EXPECT_EQ(prompt.messages(), QStringList{"QTY dipindah tidak boleh lebih dari LOKASI ASAL !"});
}

TEST_F(HandOverTest, ColouredStockListsKeepTheirCutOffsAndThe796ListTakesTheDocumentsLinesOff) {
    TPindahLokasi2Frm *dyeing = open795();
    ASSERT_TRUE(dyeing);
    // BtnBaruClick starts the document directly instead of going through newDocument, so the date
    // can be set before the lookup is opened.
    dyeing->BtnBaruClick();
    // Before 2017 the list is not filled.
    dyeing->QMaster().field("tgl").setValue(QDateTime(QDate(2016, 12, 31), QTime(10, 0)));
    ASSERT_TRUE(dyeing->openLookup("kd_item"));
    EXPECT_EQ(dyeing->lookupList("kd_item")->rowCount(), 0);
    // Moving the header date back to today fills the list again. From here only the batch's own
    // age decides whether it is offered.
    dyeing->QMaster().field("tgl").setValue(QDateTime::currentDateTime());
    EXPECT_TRUE(offered(*dyeing, "kd_item", "no_batch", "R-120"));
    EXPECT_FALSE(offered(*dyeing, "kd_item", "no_batch", "OLD-17")) << "dyeing stock moved before 2018";

    TPindahLokasi2Frm *drying = open796();
    ASSERT_TRUE(drying);
    newDocument(*drying, prompt);
    EXPECT_EQ(drying->QMaster().field("kd_div").asString(), "313");
    // The older drying batch is offered in full: 25 kg in 20 pieces.
    EXPECT_EQ(offered(*drying, "kd_item", "no_batch", "OLD-17"), (Offer{25, 20}));
    ASSERT_TRUE(choose(*drying, "kd_item", "no_batch", "K-40"));
    drying->QDetail().field("qty7").setValue(10);
    ASSERT_TRUE(drying->saveLine()) << prompt.texts().join(" | ").toStdString();
    // K-40 holds 50 kg in 40 pieces, so 10 pieces are 12.5 kg. The open document's line takes that
    // off: 50 − 12.5 = 37.5 kg and 40 − 10 = 30 pieces.
    EXPECT_EQ(offered(*drying, "kd_item", "no_batch", "K-40"), (Offer{37.5, 30}));
}

TEST_F(HandOverTest, ColouredHandOverBrowseReadsTheNewerViewFrom2017) {
    TPindahLokasi2Frm *screen = open796();
    ASSERT_TRUE(screen);
    screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
    // The first start date falls before the cut-off and the second on it. Each must put its own
    // view name into the browse SQL.
    for (const auto &[start, view] : {std::pair{QDate(2016, 12, 1), "vpindahlokasi2frm"},
                                      std::pair{QDate(2017, 1, 1), "vpindahlokasi217"}}) {
        screen->vTglAwal()->setPickedDate(start);
        screen->BtnOkClick();
        EXPECT_TRUE(screen->QBrowse().sql().contains(QLatin1String(view)))
            << screen->QBrowse().sql().toStdString();
        // Both views must also open without error, not only appear in the SQL.
        EXPECT_TRUE(screen->QBrowse().isOpen());
    }
}
