/*
 * These tests drive the correction screens of kinds 799 and 804 through their own methods. Opening
 * helpers create a screen, newCorrection starts a header and its first line, choose picks an item
 * from a lookup, and saveLine stores the line. The fields, grid text, prompt messages and database
 * rows are then checked. The suite's database is built once in SetUpTestSuite and shared by every
 * test, with a posted dyeing stock of batch K-20 for the 804 tests. Before a later document is
 * started, several tests queue a Yes answer so that the previous unposted document is dropped.
 */
#include "stages_fixture.h"

#include "production/permintaankoreksicelupfrm.h"
#include "production/permintaankoreksifrm.h"
#include "widgets/datagrid.h"
#include "widgets/datepicker.h"
#include "widgets/lookuplist.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QTest>

// The corrections' own rules: 799 in its two modes (bales from kilograms, positive quantities whose kind
// gives the direction, the outgoing check against the captured balance, one item per document, one screen
// at a time) and 804/807 (signed quantities, the place by the kind, the bound filter, the 2017 views).
class CorrectionsTest : public StagesTest {
public:
    // Runs once for the whole class, so every test sees this stock and each other's committed
    // rows.
    static void SetUpTestSuite() {
        createDatabase("production_stages_corrections");
        // Dyeing stock of the test yarn: 20 cones / 25 kg of batch K-20, dyed from a dyeing supply made up by
        // a correction (no softcone results, so the grey yarn in process stays as issued).
        database->exec(
            "do $$ declare h integer; begin "
            "insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, status, no_resep) "
            "values ('804', localtimestamp(0) - interval '1 day', '1', 'A', '313', 'KOREKSI', 'KOREKSI1') "
            "returning ibukti into h; "
            "insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, qty4, qty5) "
            "values (h, '21.14699', '21-10000', 25, 20); "
            "update orvena_db3.bukti set ispost = '1' where ibukti = h; end $$;");
        postDocument("792", "localtimestamp(0) - interval '1 day'",
                     "('21.14699', '21-00000', null, 'A01', 'K-20', 25, 20, 0, 0, 1.25)");
    }

protected:
    // Any mode other than "DALAM_PROSES" opens the results variant; the mode also chooses the form
    // name and title and is passed as the fourth opening value.
    TPermintaanKoreksiFrm *open799(const char *mode) {
        const bool inProcess = QLatin1String(mode) == QLatin1String("DALAM_PROSES");
        return open<TPermintaanKoreksiFrm>(&openPermintaanKoreksiFrm, inProcess ? "Koreksi1" : "KoreksiHSC",
                                           inProcess ? "799. Koreksi Dalam Proses"
                                                     : "799. Koreksi Hasil Proses",
                                           {"799", "10", "10", QLatin1String(mode)});
    }
    // 804 is opened without a mode value.
    TPermintaanKoreksiCelupFrm *open804() {
        return open<TPermintaanKoreksiCelupFrm>(&openPermintaanKoreksiCelupFrm, "Koreksi2", "804. Koreksi",
                                                {"804", "21", "21"});
    }
    // A new document of `kind` with its first line started.
    void newCorrection(DocumentScreen &screen, const QString &kind) {
        // An ASSERT failing in this helper leaves only the helper, so the calling test goes on;
        // callers that need the line call ASSERT before using it.
        screen.BtnBaruClick();
        ASSERT_TRUE(screen.QMaster().isEditing());
        screen.QMaster().field("no_resep").setValue(kind);
        screen.QMaster().field("shift").setValue("2");
        screen.QMaster().field("grup").setValue("B");
        // The header fields were set directly on the dataset, so the binder is refreshed before
        // the grid is entered.
        screen.headerBinder()->refresh();
        ASSERT_TRUE(screen.wwDBGrid1Enter()) << prompt.texts().join(" | ").toStdString();
    }
};

TEST_F(CorrectionsTest, InProcessCorrectionCountsBalesOf181Kilograms) {
    TPermintaanKoreksiFrm *screen = open799("DALAM_PROSES");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->headerPanel()->text(), "799. KOREKSI DALAM PROSES SOFTCONE");
    // In this mode the bales column is computed from the kilograms, so the clerk cannot edit it.
    EXPECT_EQ(screen->wwDBGrid1()->titleOfColumn(screen->wwDBGrid1()->columnOfField("qty5")), "Ball");
    EXPECT_TRUE(screen->wwDBGrid1()->isColumnReadOnly(screen->wwDBGrid1()->columnOfField("qty5")));

    screen->BtnBaruClick();
    Dataset &header = screen->QMaster();
    EXPECT_EQ(header.field("no_resep").asString(), "KOREKSI1_IN");
    EXPECT_EQ(header.field("status").asString(), "KOREKSI_IO");
    EXPECT_EQ(header.field("kd_div").asString(), "311");
    EXPECT_DOUBLE_EQ(header.field("qty_resep").asFloat(), 0);
    EXPECT_TRUE(screen->headerEditor("no_resep")->isEnabled());
    EXPECT_TRUE(screen->headerEditor("tgl")->isEnabled());
    screen->QMaster().field("shift").setValue("1");
    screen->QMaster().field("grup").setValue("A");
    screen->headerBinder()->refresh();
    ASSERT_TRUE(screen->wwDBGrid1Enter());
    EXPECT_FALSE(screen->headerEditor("no_resep")->isEnabled()) << "the kind is fixed once a line is started";
    EXPECT_FALSE(screen->headerEditor("tgl")->isEnabled());

    Dataset &line = screen->QDetail();
    // Picking the item fills the current figures and the ratio from the stock: 500 kg issued,
    // 2.7557 bales, 181.44 kg a bale.
    ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "10.14699"));
    EXPECT_DOUBLE_EQ(line.field("qty1").asFloat(), 500) << "the raw yarn issued to the department";
    EXPECT_DOUBLE_EQ(line.field("qty6").asFloat(), 2.7557);
    EXPECT_DOUBLE_EQ(line.field("rasio").asFloat(), 181.44);
    line.field("qty4").setValue(362.88);
    // The bales follow the kilograms: 362.88 / 181.44 = 2.
    EXPECT_DOUBLE_EQ(line.field("qty5").asFloat(), 2);
    line.field("kd_item2").setValue("LOT-799");
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    // An in-process correction adds to the captured figures: 500 + 362.88 = 862.88 kg and 2.7557 +
    // 2 = 4.7557 bales.
    EXPECT_DOUBLE_EQ(line.field("qty2").asFloat(), 862.88);
    EXPECT_DOUBLE_EQ(line.field("qty7").asFloat(), 4.7557);
    // The grid footer sums the bales with four decimals.
    EXPECT_EQ(screen->wwDBGrid1()->footer("qty5"), "2.0000");
}

TEST_F(CorrectionsTest, ResultCorrectionsMoveByTheirKindAndRefuseWhatTheStockCannotGive) {
    struct Case {
        const char *kind;
        double kg, pieces;
        bool saved;
        double afterKg, afterPieces;
        QString message;
    };
    // The captured balance is 10 kg in 8 pieces.
    const QString outTooMuch = QStringLiteral("QTY Koreksi OUT lebih dari QTY Stok !");
    const QString notPositive = QStringLiteral("QTY harus diisi NILAI Positif !");
    // An OUT of more kilograms than the captured 10 is refused even when the pieces (2 of 8) would
    // fit. An OUT of 2.5 kg and 2 pcs leaves 10 − 2.5 = 7.5 and 8 − 2 = 6, and an IN of 12.5 kg
    // and 10 pcs gives 22.5 and 18. A zero or a negative quantity is refused for any kind.
    const QVector<Case> cases = {
        {"KOREKSI2_OUT", 12.5, 10, false, 0, 0, outTooMuch},
        {"KOREKSI2_OUT", 12.5, 2, false, 0, 0, outTooMuch},
        {"KOREKSI2_OUT", 2.5, 2, true, 7.5, 6, {}},
        {"KOREKSI2_IN", 12.5, 10, true, 22.5, 18, {}},
        {"KOREKSI2_IN", 0, 10, false, 0, 0, notPositive},
        {"KOREKSI2_OUT", 2.5, 0, false, 0, 0, notPositive},
        {"KEMITRAAN_IN", -2.5, -2, false, 0, 0, notPositive},
    };
    TPermintaanKoreksiFrm *screen = open799("HASIL_PROSES");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->headerPanel()->text(), "799. KOREKSI HASIL PROSES SOFTCONE");
    EXPECT_EQ(screen->wwDBGrid1()->titleOfColumn(screen->wwDBGrid1()->columnOfField("qty5")), "Pcs");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.kg) + " kg " + std::to_string(c.pieces) +
                     " pcs");
        // The first case finds no open document, so no answer is queued for it.
        if (screen->QMaster().isOpen() && !screen->QMaster().isEmpty())
            prompt.answer(Prompt::Answer::Yes); // drop the previous, unposted document
        newCorrection(*screen, QString::fromLatin1(c.kind));
        Dataset &line = screen->QDetail();
        ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "10.14699"));
        // The balance is set by hand after choosing, so the outgoing check works against 10 kg and
        // 8 pcs, whatever the stock captured.
        line.field("qty1").setValue(10);
        line.field("qty6").setValue(8);
        line.field("qty4").setValue(c.kg);
        line.field("qty5").setValue(c.pieces);
        line.field("kd_item2").setValue("LOT-799");
        // Clearing the shown messages leaves only this save's messages for the comparison below.
        prompt.clearShown();
        EXPECT_EQ(screen->saveLine(), c.saved);
        if (c.saved) {
            EXPECT_DOUBLE_EQ(line.field("qty2").asFloat(), c.afterKg);
            EXPECT_DOUBLE_EQ(line.field("qty7").asFloat(), c.afterPieces);
            EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.messages().join(" | ").toStdString();
        } else {
            EXPECT_EQ(prompt.messages(), QStringList{c.message});
            // The refused line is cancelled before the next case starts its own document.
            line.cancel();
        }
    }

    // One line per item.
    prompt.answer(Prompt::Answer::Yes);
    newCorrection(*screen, QStringLiteral("KOREKSI2_IN"));
    Dataset &line = screen->QDetail();
    // The same item in a second line of the same document is refused, so only the first save
    // succeeds.
    for (int i = 0; i < 2; ++i) {
        if (i > 0) {
            ASSERT_TRUE(screen->appendLine());
        }
        ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "10.14699"));
        line.field("qty4").setValue(1.25);
        line.field("qty5").setValue(1);
        line.field("kd_item2").setValue("LOT-799");
        prompt.clearShown();
        EXPECT_EQ(screen->saveLine(), i == 0);
    }
    EXPECT_EQ(
        prompt.messages(),
        QStringList{"Kode Item SUDAH DI-PILIH, Silahkan PILIH Kode Item lainnya ! [ untuk menghapus sebaris, "
                    "tekan CTRL+DEL ]"});
}

TEST_F(CorrectionsTest, OnlyOneCorrectionScreenAtATime) {
    TPermintaanKoreksiFrm *first = open799("DALAM_PROSES");
    ASSERT_TRUE(first);
    // While one 799 screen is open, opening another returns nullptr in either mode.
    EXPECT_EQ(open799("HASIL_PROSES"), nullptr);
    EXPECT_EQ(open799("DALAM_PROSES"), nullptr);
    first->close();
    delete first;
    // Only after the first screen is closed and deleted can a new one open, and its mode follows
    // the opening value.
    TPermintaanKoreksiFrm *second = open799("HASIL_PROSES");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->mode(), TPermintaanKoreksiFrm::Mode::Results);
}

TEST_F(CorrectionsTest, DyeingCorrectionsAreSignedAndBookedToThePlaceOfTheirKind) {
    struct Case {
        const char *kind;
        double kg, pieces;
        const char *place;
        double afterKg, afterPieces;
    };
    // The kind chooses the sub-location: KOREKSI1 goes to 21-10000, KOREKSI3 to 22-10000, and
    // KOREKSI2 and PROSES ULANG to 21-00000. Each case starts from the same 25 kg / 20 pcs because
    // the earlier documents are dropped unposted; 25 − 6.25 = 18.75 and 20 − 5 = 15, while PROSES
    // ULANG's −25 / −20 leaves 0 / 0.
    const QVector<Case> cases = {
        {"KOREKSI1", -6.25, -5, "21-10000", 18.75, 15},
        {"KOREKSI3", 2.5, 2, "22-10000", 27.5, 22},
        {"KOREKSI2", -6.25, -5, "21-00000", 18.75, 15},
        {"PROSES ULANG", -25, -20, "21-00000", 0, 0},
    };
    TPermintaanKoreksiCelupFrm *screen = open804();
    ASSERT_TRUE(screen);
    EXPECT_EQ(
        screen->findChild<QLabel *>("LabelNotice")->text(),
        ">>> UNTUK PROSES ULANG DAN KELUAR PROSES (MENGURANGI STOK), INPUT QTY DIBERI TANDA MINUS ( - ) !!!");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        if (screen->QMaster().isOpen() && !screen->QMaster().isEmpty())
            prompt.answer(Prompt::Answer::Yes);
        newCorrection(*screen, QString::fromLatin1(c.kind));
        // Status and division are the same for every kind.
        EXPECT_EQ(screen->QMaster().field("status").asString(), "KOREKSI");
        EXPECT_EQ(screen->QMaster().field("kd_div").asString(), "313");
        Dataset &line = screen->QDetail();
        // Choosing by batch K-20 takes the stock seeded for the suite: 25 kg in 20 pcs, colour
        // MERAH MAROON.
        ASSERT_TRUE(choose(*screen, "kd_item", "no_batch", "K-20"));
        EXPECT_DOUBLE_EQ(line.field("qty1").asFloat(), 25);
        EXPECT_DOUBLE_EQ(line.field("qty6").asFloat(), 20);
        EXPECT_EQ(line.field("warna").asString(), "MERAH MAROON");
        EXPECT_EQ(line.field("kd_sub_lokasi").asString(), c.place);
        line.field("qty4").setValue(c.kg);
        line.field("qty5").setValue(c.pieces);
        line.field("kd_item2").setValue("LOT-804");
        ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
        EXPECT_DOUBLE_EQ(line.field("qty2").asFloat(), c.afterKg);
        EXPECT_DOUBLE_EQ(line.field("qty7").asFloat(), c.afterPieces);
        EXPECT_FALSE(line.field("ibukti_detail").isNull()) << "given by the database";
    }
}

// A dyeing correction booked to the drying supply ("KOREKSI3", 22-10000) draws on that supply: posting more
// than the dryers have of the batch is refused with the database's message, and the document stays unposted.
TEST_F(CorrectionsTest, ACorrectionOfTheDryingSupplyPostsOnlyWhatTheSupplyHolds) {
    TPermintaanKoreksiCelupFrm *screen = open804();
    ASSERT_TRUE(screen);
    if (screen->QMaster().isOpen() && !screen->QMaster().isEmpty())
        prompt.answer(Prompt::Answer::Yes);
    newCorrection(*screen, QStringLiteral("KOREKSI3"));
    Dataset &line = screen->QDetail();
    ASSERT_TRUE(choose(*screen, "kd_item", "no_batch", "K-20"));
    EXPECT_EQ(line.field("kd_sub_lokasi").asString(), "22-10000");
    line.field("qty4").setValue(-2.5);
    line.field("qty5").setValue(-2);
    line.field("kd_item2").setValue("LOT-804");
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    // The line saves, but posting with the box checked fails.
    screen->postingBox()->setChecked(true);
    EXPECT_FALSE(screen->BtnSimpanClick());
    // The refusal comes as the database's message mentioning the drying supply.
    EXPECT_TRUE(prompt.texts().join(" | ").contains("pasokan pengering")) << prompt.texts().join(" | ").toStdString();
    const std::string ibukti = screen->QMaster().field("ibukti").asString().toStdString();
    ASSERT_FALSE(ibukti.empty());
    // The document's header row exists but keeps ispost '0'.
    EXPECT_EQ(database->scalar("select ispost from orvena_db3.bukti where ibukti = " + ibukti), "0");
}

// The balance after the correction (AKHIR) follows the signed correction as the clerk types it, cell by
// cell, before the line is saved; nothing is stored until then.
TEST_F(CorrectionsTest, DyeingCorrectionShowsTheBalanceAfterAsTheQuantitiesAreTyped) {
    TPermintaanKoreksiCelupFrm *screen = open804();
    ASSERT_TRUE(screen);
    // The window is shown and activated so that the key events reach the grid as they would for a
    // clerk.
    screen->resize(1300, 640);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    screen->activateWindow();
    newCorrection(*screen, "KOREKSI2");
    ASSERT_TRUE(choose(*screen, "kd_item", "no_batch", "K-20"));
    DataGrid *grid = screen->wwDBGrid1();
    QTableView *view = grid->view();
    const int row = grid->currentRow();
    const auto shown = [&](const char *field) { return grid->cellText(row, grid->columnOfField(field)); };
    EXPECT_EQ(shown("qty2"), "25.00");
    EXPECT_EQ(shown("qty7"), "20");
    const struct {
        const char *field;
        const char *typed;
        const char *kg, *pieces;
    } steps[] = {
        {"qty4", "-6.25", "18.75", "20"},
        {"qty5", "-5", "18.75", "15"},
        {"qty4", "2.5", "27.50", "15"},
        {"qty5", "0", "27.50", "20"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(std::string(step.field) + " " + step.typed);
        view->setFocus();
        grid->setCurrentCell(row, grid->columnOfField(step.field));
        // The first key opens the cell editor; the rest is typed into that editor, and Tab commits
        // the cell.
        QTest::keyClicks(view, QString::fromLatin1(step.typed).left(1));
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(view->currentIndex()));
        ASSERT_TRUE(editor) << "no editor in the cell";
        QTest::keyClicks(editor, QString::fromLatin1(step.typed).mid(1));
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(shown("qty2"), step.kg);
        EXPECT_EQ(shown("qty7"), step.pieces);
    }
    // The line is still being inserted and no detail row of this document is in the database.
    EXPECT_EQ(screen->QDetail().state(), Dataset::State::Insert);
    EXPECT_EQ(database->scalar("select count(*) from orvena_db3.bukti_detail where ibukti = " +
                               screen->QMaster().field("ibukti").asString().toStdString()),
              "0");
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

TEST_F(CorrectionsTest, DyeingCorrectionFilterIsAValueNotSql) {
    TPermintaanKoreksiCelupFrm *screen = open804();
    ASSERT_TRUE(screen);
    newDocument(*screen, prompt);
    ASSERT_TRUE(screen->openLookup("kd_item"));
    LookupList *list = screen->lookupList("kd_item");
    for (const auto &[text, rows] :
         {std::pair{"x') or ('1'='1", 0}, std::pair{"k-20", 1}, std::pair{"maroon", -1}}) {
        SCOPED_TRACE(text);
        prompt.type(QString::fromLatin1(text));
        prompt.clearShown();
        list->askFilter();
        // A database error would show up as a prompt message, so an empty list means the filter
        // text was taken as a value.
        EXPECT_EQ(prompt.messages(), QStringList{}) << "no database error";
        if (rows >= 0)
            EXPECT_EQ(list->rowCount(), rows);
        else
            EXPECT_GE(list->rowCount(), 1);
    }
}

// The 804 stock list after its Filter box, when the window system gives the focus to the screen's window as
// the box closes (it does under a window manager: the list is a window of its own): the list stays open
// with the keyboard, Down and Enter take its row into the line, the grid gets none of the keys.
TEST_F(CorrectionsTest, TheStockListKeepsTheKeyboardAfterItsFilter) {
    TPermintaanKoreksiCelupFrm *screen = open804();
    ASSERT_TRUE(screen);
    screen->resize(1280, 720);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    screen->activateWindow();
    newDocument(*screen, prompt);
    ASSERT_TRUE(screen->openLookup("kd_item"));
    LookupList *list = screen->lookupList("kd_item");
    QTableView *view = screen->wwDBGrid1()->view();
    // The prompt is told to move the focus to the screen's grid as its input box closes, as a
    // window manager does when the list is a separate window.
    prompt.focusAfterInput(screen, view);
    prompt.type(QStringLiteral("k-20"));
    QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("BtnFilter")), Qt::LeftButton);
    // The short waits let the queued focus and filter events run before the checks.
    for (int i = 0; i < 5; ++i)
        QTest::qWait(20);
    // The observer is cleared so later prompts move no focus.
    prompt.setObserver({});
    ASSERT_TRUE(list->isOpen()) << "the list closed after its filter";
    ASSERT_EQ(list->rowCount(), 1);
    QWidget *focus = QApplication::focusWidget();
    // The keyboard must be inside the list, not on the grid.
    ASSERT_TRUE(focus && list->isAncestorOf(focus));
    // Return takes the chosen row into the line and closes the list; a grid that got the key would
    // have left the insert state.
    QTest::keyClick(focus, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(list->isOpen());
    EXPECT_FALSE(screen->QDetail().field("kd_item").asString().isEmpty());
    EXPECT_EQ(screen->QDetail().state(), Dataset::State::Insert) << "the grid took the keys";
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

TEST_F(CorrectionsTest, CorrectionBrowseListsReadTheNewerViewsFrom2017WithoutSums) {
    TPermintaanKoreksiCelupFrm *screen = open804();
    ASSERT_TRUE(screen);
    // The browse grid shows no sums.
    EXPECT_FALSE(screen->wwDBGrid2()->footersVisible());
    screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
    // Starting dates before 2017 read the older view, and dates from 1 January 2017 read the 2017
    // view; BtnOkClick reopens the browse query for each date.
    for (const auto &[start, view] : {std::pair{QDate(2016, 12, 1), "vpermintaankoreksicelupfrm"},
                                      std::pair{QDate(2017, 1, 1), "vpermintaankoreksicelup2017"}}) {
        screen->vTglAwal()->setPickedDate(start);
        screen->BtnOkClick();
        EXPECT_TRUE(screen->QBrowse().sql().contains(QLatin1String(view)));
        EXPECT_TRUE(screen->QBrowse().isOpen());
    }
}
