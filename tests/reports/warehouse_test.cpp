/*
 * Drives the warehouse stock-movement screens through their widgets against a database seeded with
 * known movements of one yarn, and checks the figures they show. Each test opens "Info Mutasi
 * Stok" (or its second variant) from its menu entry, sets a period, clicks the refresh button and
 * reads fields of one item's row through value. An absent value becomes a sentinel that fails the
 * comparison. The book figures leave out the doubling columns MASUK5 and KELUAR7, which move the
 * yarn held at the partner instead, and the physical stock is the book less that yarn. Other tests
 * cover each receipt and issue column, a refused sort, the colour page's history and the checks on
 * the end date.
 */
#include "period_fixture.h"

#include "reports/tinfomutasigwfrm.h"
#include "reports/tkartustokbbfrm.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>

// "Info Mutasi Stok" (both pages, the history) and "Info Mutasi Stok 2" over known warehouse movements of
// "30.14698" in colour A01 ("MERAH MAROON"): 881 100 kg / 80 pcs (10 Feb), in March 881 50 / 40 (5th), 682
// 20 / 16 (6th), 689 to doubling 10 / 8 (7th), 885 back from doubling 4 / 3 (20th), 881 6 / 5 at 31 March
// 23:59:59.
class WarehouseTest : public PeriodTest {
public:
    // The database and its movements are built once for the whole suite, so every test reads the
    // same March 2025 figures; a test that posts more (the May return, the June column yarn) uses
    // dates or an item that the March checks do not read.
    static void SetUpTestSuite() {
        createDatabase("reports_warehouse");
        addWarehouseMovements();
    }

protected:
    // Returns null when the entry did not open, which each caller stops on through ASSERT_TRUE;
    // otherwise the period is set to March 2025, the month of the class comment's movements.
    TInfoMutasiGWFrm *openScreen() {
        auto *screen = openEntry<TInfoMutasiGWFrm>("InfoMutasiStok1", "Info &Mutasi Stok");
        if (screen)
            screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
        return screen;
    }
};

// The March book traced: AWAL1 100 is the February receipt; MASUK1 56 is 50 plus the 6 received at
// 23:59:59 of the end date; AKHIR 136 = 100 + 56 - 20, leaving out the doubling columns;
// SISADOUBLING 6 = 10 sent - 4 back; FISIK 130 = 136 - 6.
TEST_F(WarehouseTest, ThePageOfConstructionsGivesReceiptsIssuesDoublingAndPhysicalStock) {
    TInfoMutasiGWFrm *screen = openScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->sortBox()->text(), QStringLiteral("nama_item, warna, no_batch"));
    click(*screen, "BtnRefresh");
    // Any prompt here means the refresh failed or warned, and its texts are printed to show why.
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
    ASSERT_TRUE(screen->currentResult().isOpen());
    struct Case {
        const char *field;
        double expected;
    };
    // value_or(-999) turns a missing row or field into a number that no expected value is near, so
    // the check fails instead of throwing.
    for (const Case &c : {Case{"AWAL1", 100}, Case{"AWAL2", 80}, Case{"MASUK1", 56}, Case{"KELUAR2", 20},
                          Case{"KELUAR7", 10}, Case{"MASUK5", 4}, Case{"AKHIR", 136}, Case{"SISADOUBLING", 6},
                          Case{"FISIK", 130}}) {
        SCOPED_TRACE(c.field);
        EXPECT_NEAR(value(*screen, "30.14698", c.field).value_or(-999), c.expected, 1e-9);
    }
    // The colour code A01 is shown by its name from the colour master.
    EXPECT_EQ(screen->currentResult().field(QStringLiteral("warna")).asString(), QStringLiteral("MERAH MAROON"));
    // The physical stock is the stock place's balance.
    EXPECT_EQ(database->scalar("select sum(qty_in - qty_out) from orvena_db3.gd_stok where kd_item = '30.14698' "
                               "and kd_sub_lokasi = '30-00000' and tgl < date '2025-04-01'"),
              "130.0000");
}

// Yarn out at the doubling partner stays in the book until it comes back: of the 10 kg sent on 7 March only 4
// kg came back (20 March), so April opens with the 6 kg still at the partner in its book opening (AWAL) and in
// the doubling's own opening, the book closing of March is April's opening, and the physical stock (FISIK) of
// both months is the stock place's balance; the card of the row opens with that balance and closes at FISIK.
// In May, after the last 6 kg came back, nothing is out any more.
TEST_F(WarehouseTest, TheBookCarriesTheYarnAtTheDoublingPartnerUntilItComesBack) {
    TInfoMutasiGWFrm *screen = openScreen();
    ASSERT_TRUE(screen);
    click(*screen, "BtnRefresh");
    // The March book closing is kept so that April's AWAL1 can be checked against it rather than
    // against a fixed number.
    const double marchBook = value(*screen, "30.14698", "AKHIR").value_or(-999);
    EXPECT_NEAR(marchBook, 136, 1e-9);
    EXPECT_NEAR(value(*screen, "30.14698", "SISADOUBLING").value_or(-999), 6, 1e-9);

    screen->setPeriod(QDate(2025, 4, 1), QDate(2025, 4, 30));
    click(*screen, "BtnRefresh");
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
    struct Case {
        const char *field;
        double expected;
    };
    // April has no movements of this yarn: AWAL2 109 = 80 + 40 + 5 - 16 pieces; the doubling
    // openings 6 kg and 5 pieces are 10 - 4 and 8 - 3; AKHIR and FISIK carry March's 136 and 130.
    for (const Case &c : {Case{"AWAL1", marchBook}, Case{"AWAL2", 109}, Case{"AWAL_DOUBLING1", 6},
                          Case{"AWAL_DOUBLING2", 5}, Case{"KELUAR7", 0}, Case{"MASUK5", 0}, Case{"AKHIR", 136},
                          Case{"SISADOUBLING", 6}, Case{"FISIK", 130}}) {
        SCOPED_TRACE(c.field);
        EXPECT_NEAR(value(*screen, "30.14698", c.field).value_or(-999), c.expected, 1e-9);
    }
    EXPECT_EQ(database->scalar("select sum(qty_in - qty_out) from orvena_db3.gd_stok where kd_item = '30.14698' "
                               "and kd_lokasi = '30' and jns_lokasi = 'LOKASI' and tgl < date '2025-05-01'"),
              "130.0000");
    // The card opens for the current row, so the row of the yarn must be selected before the
    // button is clicked.
    ASSERT_TRUE(screen->currentResult().locate(QStringLiteral("kd_item"), QStringLiteral("30.14698")));
    // The top-level widgets are recorded before the click, so the card can be told apart from
    // windows that were already open.
    QSet<QWidget *> before;
    for (QWidget *widget : QApplication::topLevelWidgets())
        before.insert(widget);
    click(*screen, "BtnKartuStok");
    TKartuStokBBFrm *card = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *shown = qobject_cast<TKartuStokBBFrm *>(widget); shown && !before.contains(widget))
            card = shown;
    ASSERT_TRUE(card);
    screens.append(card);
    // The card's closing equals FISIK and not the book closing, and with no April lines the
    // closing is its opening balance.
    EXPECT_NEAR(card->closingKg(), 130, 1e-9);
    EXPECT_EQ(card->QKartu().rowCount(), 0);

    // Brings back the last 6 kg / 5 pieces from the partner on 10 May, so May's return clears the
    // yarn still out.
    post4("885", "2025-05-10 08:00", "('30.14698', '30-00000', null, 6, 5, 0, 0)");
    screen->setPeriod(QDate(2025, 5, 1), QDate(2025, 5, 31));
    click(*screen, "BtnRefresh");
    // In May the return lands in MASUK5 (6) but leaves the book closing at 136; SISADOUBLING = 6 +
    // 0 - 6 = 0, so FISIK becomes the full 136.
    for (const Case &c : {Case{"AWAL1", 136}, Case{"AWAL_DOUBLING1", 6}, Case{"MASUK5", 6}, Case{"AKHIR", 136},
                          Case{"SISADOUBLING", 0}, Case{"FISIK", 136}}) {
        SCOPED_TRACE(std::string("May ") + c.field);
        EXPECT_NEAR(value(*screen, "30.14698", c.field).value_or(-999), c.expected, 1e-9);
    }
    // June checks that the cleared doubling stays cleared: its opening at the partner is 0 and the
    // physical stock equals the book.
    screen->setPeriod(QDate(2025, 6, 1), QDate(2025, 6, 30));
    click(*screen, "BtnRefresh");
    EXPECT_NEAR(value(*screen, "30.14698", "AWAL1").value_or(-999), 136, 1e-9);
    EXPECT_NEAR(value(*screen, "30.14698", "AWAL_DOUBLING1").value_or(-999), 0, 1e-9);
    EXPECT_NEAR(value(*screen, "30.14698", "FISIK").value_or(-999), 136, 1e-9);
}

// Every receipt and issue kind of the warehouse lands in the column titled for it: one posted document of each
// kind in June 2025 for a yarn of its own, each with its own quantity. The code 884 serves two receipts,
// told apart by their kind: "Lainnya/ Koreksi" and "Retur Dari Mitra".
TEST_F(WarehouseTest, EachReceiptAndIssueKindLandsInItsOwnColumn) {
    struct Case {
        const char *code;
        const char *kind; // NO_RESEP of the header
        int kg;
        const char *field;
    };
    // Each kind has its own quantity, so a document counted in the wrong column shows up as a
    // wrong number. KELUAR8 goes with 688 and KELUAR9 with 687, and 884 lands in MASUK4 or MASUK7
    // according to its kind.
    const Case cases[] = {
        {"881", "", 100, "MASUK1"},           {"882", "", 200, "MASUK2"},
        {"883", "DARI PERSIAPAN", 300, "MASUK3"}, {"884", "KOREKSI", 400, "MASUK4"},
        {"885", "", 500, "MASUK5"},           {"886", "", 600, "MASUK6"},
        {"884", "DARI MITRA", 700, "MASUK7"}, {"681", "", 1, "KELUAR1"},
        {"682", "", 2, "KELUAR2"},            {"683", "", 3, "KELUAR3"},
        {"684", "", 4, "KELUAR4"},            {"685", "", 5, "KELUAR5"},
        {"686", "", 6, "KELUAR6"},            {"689", "", 7, "KELUAR7"},
        {"688", "", 8, "KELUAR8"},            {"687", "", 9, "KELUAR9"},
    };
    // A yarn of its own keeps these June documents out of the figures of 30.14698 that the other
    // tests check.
    database->exec(
        "insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_merk, kd_satuan, "
        "  no_benang, lead_time, min_stok, isfixed, isresep, isjasa, rasio, rasio2, rasio3, rasio_cones, "
        "  rasio_pallet, diskripsi) "
        "values ('30.14690', '30', 'BW UJI KOLOM', '30', 'GW-COTTON', 'INDORAMA', 'PC', 30, 1, 0, '0', '0', "
        "  '1', 1.25, 1.25, 0, 1.25, 0, 'BENANG UJI')");
    for (const Case &c : cases) {
        const std::string code = c.code;
        const std::string kg = std::to_string(c.kg);
        // Codes beginning with 8 are receipts: they go into 30-00000 on 2 June with qty1/qty6.
        // Issues go out of 30-00000 to 50-00000 on 10 June with qty3, qty8, qty9 and qty10, after
        // every receipt.
        const bool receipt = code[0] == '8';
        // An empty kind is stored as null through nullif. Each document is posted by setting
        // ispost and numbering no_nota after its lines are inserted.
        database->exec("do $$ declare h integer; begin "
                       "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, no_resep) "
                       "values ('" + code + "', timestamp '2025-06-" + (receipt ? "02" : "10") +
                       " 08:00', '0', 'E', '220', 'UJI', nullif('" + c.kind + "', '')) returning ibukti into h; "
                       "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, "
                       "  kd_warna, no_batch, qty1, qty6, qty3, qty8, qty9, qty10, rasio) values (h, '30.14690', " +
                       (receipt ? "'30-00000', null, 'A01', 'W-1', " + kg + ", " + kg + ", 0, 0, 0, 0"
                                : "'50-00000', '30-00000', 'A01', 'W-1', 0, 0, " + kg + ", " + kg + ", " + kg + ", " +
                                      kg) +
                       ", 1.25); "
                       "update orvena_db3.bukti4 set ispost = '1', "
                       "  no_nota = orvena_db3.fno_urut(kd_transaksi, '-', tgl) where ibukti = h; end $$;");
    }

    auto *screen = openEntry<TInfoMutasiGWFrm>("InfoMutasiStok1", "Info &Mutasi Stok");
    ASSERT_TRUE(screen);
    screen->setPeriod(QDate(2025, 6, 1), QDate(2025, 6, 30));
    click(*screen, "BtnRefresh");
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
    ASSERT_TRUE(screen->currentResult().isOpen());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.kind + " -> " + c.field);
        EXPECT_NEAR(value(*screen, "30.14690", c.field).value_or(-999), c.kg, 1e-9);
    }
}

// Text typed into the sort box must name columns; anything else is refused with a message, and the
// query does not run.
TEST_F(WarehouseTest, ATypedSortThatIsNotAColumnIsRefusedWithoutRunning) {
    TInfoMutasiGWFrm *screen = openScreen();
    ASSERT_TRUE(screen);
    click(*screen, "BtnRefresh");
    ASSERT_TRUE(screen->currentResult().isOpen());
    screen->sortBox()->setText(QStringLiteral("nama_item; delete from orvena_db3.item"));
    ScriptedPrompt shown;
    click(*screen, "BtnRefresh");
    EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("Maaf, tidak bisa Urut menurut nama_item; delete from "
                                                        "orvena_db3.item !")});
    // The refused sort leaves the earlier result open rather than closing it.
    EXPECT_TRUE(screen->currentResult().isOpen());
    // A valid sort of columns with a direction runs without a message, so the prompt count stays
    // at the one refusal.
    screen->sortBox()->setText(QStringLiteral("warna desc, kd_item"));
    click(*screen, "BtnRefresh");
    EXPECT_EQ(shown.texts().size(), 1);
}

TEST_F(WarehouseTest, ThePageOfColoursShowsTheHistoryOfItsRow) {
    TInfoMutasiGWFrm *screen = openScreen();
    ASSERT_TRUE(screen);
    // The colour page takes its period from the screen, here March 2025 as set by openScreen.
    screen->pages()->setCurrentIndex(1);
    TInfoMutasiGWWarnaPage *page = screen->colourPage();
    EXPECT_EQ(page->startDate(), QDate(2025, 3, 1));
    EXPECT_EQ(page->endDate(), QDate(2025, 3, 31));
    // Ticking the history box shows the pane, and the history is filled for the selected row after
    // the refresh.
    QTest::mouseClick(page->historyBox(), Qt::LeftButton);
    EXPECT_TRUE(page->historyPane()->isVisible());
    click(*page, "BtnRefresh");
    ASSERT_TRUE(page->currentResult().locate(QStringLiteral("kd_item"), QStringLiteral("30.14698")));
    // Per colour, March's receipts are 50 + 6 + 4 = 60 and the issues are 20 + 10 = 30, giving 100
    // + 60 - 30 = 130.
    for (const auto &[field, expected] : {std::pair{"AWAL", 100.0}, std::pair{"QTY_IN", 60.0},
                                          std::pair{"QTY_OUT", 30.0}, std::pair{"CQTY_AKHIR", 130.0}}) {
        SCOPED_TRACE(field);
        EXPECT_NEAR(page->currentResult().field(QLatin1String(field)).asFloat(), expected, 1e-9);
    }
    EXPECT_EQ(page->historyHeading()->text(), QStringLiteral("BW UJI PERIODE - MERAH MAROON"));
    // The five rows are the five March movements of the class comment, and the footers sum them to
    // the 60 in and 30 out above.
    EXPECT_EQ(page->QRiwayat().rowCount(), 5);
    EXPECT_EQ(page->historyGrid()->footer(QStringLiteral("QTY_IN")), QStringLiteral("60"));
    EXPECT_EQ(page->historyGrid()->footer(QStringLiteral("QTY_OUT")), QStringLiteral("30"));
}

TEST_F(WarehouseTest, InfoMutasiStok2CountsTheLastSecondPerItemButNotPerColour) {
    auto *screen = openEntry<TInfoMutasiGW2Frm>("InfoMutasiStok21", "Info Mutasi Stok &2");
    ASSERT_TRUE(screen);
    screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    struct Case {
        const char *grouping;
        double in, closing;
    };
    // Per construction the 23:59:59 receipt counts (60 in, closing 130); per colour it does not
    // (54 = 50 + 4 in, closing 124 = 100 + 54 - 30).
    for (const Case &c : {Case{"PER KONSTRUKSI", 60, 130}, Case{"PER WARNA", 54, 124}}) {
        SCOPED_TRACE(c.grouping);
        screen->groupingBox()->setCurrentText(QLatin1String(c.grouping));
        click(*screen, "BtnRefresh");
        EXPECT_NEAR(value(*screen, "30.14698", "MASUK1").value_or(-1), c.in, 1e-9);
        EXPECT_NEAR(value(*screen, "30.14698", "KELUAR1").value_or(-1), 30, 1e-9);
        EXPECT_NEAR(value(*screen, "30.14698", "AKHIR").value_or(-1), c.closing, 1e-9);
    }
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

TEST_F(WarehouseTest, AnEndBeforeTheStartIsSetBackToTheStart) {
    TInfoMutasiGWFrm *screen = openScreen();
    ASSERT_TRUE(screen);
    ScriptedPrompt shown;
    // Picking 1 February as the end, which is before the 1 March start, shows the message once and
    // resets the end to the start.
    screen->dtpAkhir()->setPickedDate(QDate(2025, 2, 1));
    EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("Tanggal Akhir harus LEBIH BESAR dari Tanggal Awal !")});
    EXPECT_EQ(screen->endDate(), QDate(2025, 3, 1));
}

// The clerk types the end date digit by digit: nothing is checked while typing (the first digits are no
// date before the start), the date is checked when the box is left: a later end is taken, an earlier one is
// refused once and set back to the start.
TEST_F(WarehouseTest, TheEndDateIsCheckedWhenTheBoxIsLeftNotOnEachKeystroke) {
    TInfoMutasiGWFrm *screen = openScreen();
    ASSERT_TRUE(screen);
    // Starting on 10 March lets a March end date (5 March) fall before the start while still being
    // a complete date.
    screen->setPeriod(QDate(2025, 3, 10), QDate(2025, 3, 31));
    screen->show();
    // The screen must be shown and active so that focus and key clicks reach the date picker.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    // The digits are read as day, month, year: 05042025 is 5 April 2025. Typing them with or
    // without slashes gives the same date.
    const struct {
        const char *typed;
        QStringList messages;
        QDate end;
    } cases[] = {
        {"05042025", {}, QDate(2025, 4, 5)},
        {"05/04/2025", {}, QDate(2025, 4, 5)},
        {"05032025", {QStringLiteral("Tanggal Akhir harus LEBIH BESAR dari Tanggal Awal !")}, QDate(2025, 3, 10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        DatePicker *end = screen->dtpAkhir();
        end->setFocus(Qt::TabFocusReason);
        // Ctrl+A selects the whole box, so the typed digits replace the previous end date instead
        // of being added to it.
        QTest::keyClick(end, Qt::Key_A, Qt::ControlModifier);
        // A fresh recorder for each case holds only the prompts caused by that case's typing and
        // leaving.
        ScriptedPrompt shown;
        const QString typed = QLatin1String(c.typed);
        // Part-typed dates must raise no prompt, and the box must keep the focus after every
        // keystroke.
        for (const QChar digit : typed) {
            QTest::keyClicks(end, QString(digit));
            EXPECT_TRUE(shown.texts().isEmpty()) << "after " << digit.toLatin1() << ": "
                                                 << shown.texts().join(" | ").toStdString();
            EXPECT_TRUE(end->hasFocus());
        }
        // Tab leaves the box, and only then is the date checked: a later end is kept, an earlier
        // one is refused with the message and reset to the start.
        QTest::keyClick(end, Qt::Key_Tab);
        EXPECT_EQ(shown.texts(), c.messages);
        EXPECT_EQ(screen->endDate(), c.end);
    }
}
