#include "stages_fixture.h"

#include "production/hasilcelupfrm.h"
#include "production/pindahlokasi2frm.h"
#include "support/qtprinters.h"
#include "widgets/datagrid.h"
#include "widgets/datepicker.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

// The line grid of a document screen as the clerk works it with the keyboard and the mouse: the item list
// opens when the item cell is entered, numbers, footers, ratios and the red notice show whole, group titles
// span their columns, typed dates read two-digit years, refused values name their column, and the posted
// mark of the hand-over list is a check box.
class LineGridTest : public StagesTest {
public:
    static void SetUpTestSuite() {
        createDatabase("production_stages_linegrid");
        // Dyeing stock of the test yarn with large figures: 1,320.5 kg in 3,640 cones.
        postTaking("792", "localtimestamp(0) - interval '1 day'",
                     "('21.14699', '21-00000', null, 'A01', 'R-3640', 1320.5, 3640, 0, 0, 1.25)");
    }

protected:
    TPindahLokasi2Frm *open795() {
        TPindahLokasi2Frm *screen =
            open<TPindahLokasi2Frm>(&openPindahLokasi2Frm, "SerahTerimaHasilCelup1",
                                    "795. Serah Terima Hasil Celup", {"795", "21", "21"});
        if (screen) {
            screen->resize(1200, 640);
            screen->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(screen));
            screen->activateWindow();
        }
        return screen;
    }
    static int column(DocumentScreen &screen, const char *field) {
        return screen.wwDBGrid1()->columnOfField(field);
    }
    static QTableView *view(DocumentScreen &screen) { return screen.wwDBGrid1()->view(); }
    // Types `text` into the current cell of the line grid and confirms it with Enter.
    static void type(DocumentScreen &screen, const QString &text) {
        QTableView *grid = view(screen);
        QTest::keyClicks(grid, text.left(1));
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
        ASSERT_TRUE(editor) << "no editor in the cell";
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Chooses the list row of the test yarn's batch with the keyboard: its name in the search line, Enter.
    static void chooseWithKeys(DocumentScreen &screen) {
        LookupList *list = screen.lookupList("kd_item");
        auto *search = list->findChild<QLineEdit *>("LookupSearch");
        QTest::keyClicks(search, "CL COTTON 30S/1 UJI");
        QTest::keyClick(search, Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(LineGridTest, TheItemListOpensWhenTheClerkEntersTheItemCellAndNotWhenTheProgramMovesThere) {
    TPindahLokasi2Frm *screen = open795();
    ASSERT_TRUE(screen);
    LookupList *list = screen->lookupList("kd_item");
    newDocument(*screen, prompt);
    QApplication::processEvents();
    EXPECT_FALSE(list->isOpen()) << "storing the header and starting the first line is the program's move";
    EXPECT_EQ(screen->wwDBGrid1()->currentColumn(), column(*screen, "kd_item"));

    // Shift+Tab from the pieces cell enters the item cell: the list opens; Enter in it chooses.
    screen->wwDBGrid1()->setCurrentCell(0, column(*screen, "qty7"));
    view(*screen)->setFocus();
    QTest::keyClick(view(*screen), Qt::Key_Backtab);
    QApplication::processEvents();
    ASSERT_TRUE(list->isOpen());
    chooseWithKeys(*screen);
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(screen->QDetail().field("no_batch").asString(), "R-3640");

    // The cursor is back in the grid: Tab and Enter move on from cell to cell, pieces, lot, and past the
    // end of the line the line is stored and the next one started, without the list popping up over it.
    EXPECT_EQ(QApplication::focusWidget(), view(*screen));
    QTest::keyClick(view(*screen), Qt::Key_Tab);
    EXPECT_EQ(screen->wwDBGrid1()->currentColumn(), column(*screen, "qty7"));
    type(*screen, "20");
    EXPECT_EQ(screen->wwDBGrid1()->currentColumn(), column(*screen, "kd_item2"));
    type(*screen, "LOT-1");
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(screen->QDetail().rowCount(), 2);
    EXPECT_EQ(screen->QDetail().state(), Dataset::State::Insert);
    EXPECT_EQ(screen->wwDBGrid1()->currentColumn(), column(*screen, "kd_item"));
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(database->scalar("select qty7::integer || ' ' || kd_item2 from orvena_db3.bukti_detail "
                               "where no_batch = 'R-3640' and qty7 = 20"),
              "20 LOT-1");

    // A double click on the item cell opens the list too; Escape closes it without a choice.
    QTest::mouseDClick(view(*screen)->viewport(), Qt::LeftButton, {},
                       view(*screen)->visualRect(view(*screen)->currentIndex()).center());
    QApplication::processEvents();
    ASSERT_TRUE(list->isOpen());
    QTest::keyClick(list->findChild<QLineEdit *>("LookupSearch"), Qt::Key_Escape);
    EXPECT_FALSE(list->isOpen());
    EXPECT_TRUE(screen->QDetail().field("kd_item").isNull());

    // Going back up from the new line nothing was typed into leaves it behind, without a refusal.
    prompt.clearShown();
    QTest::keyClick(view(*screen), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(screen->QDetail().state(), Dataset::State::Browse);
    EXPECT_EQ(screen->QDetail().rowCount(), 1);
    EXPECT_EQ(screen->QDetail().field("no_batch").asString(), "R-3640");
}

TEST_F(LineGridTest, NumbersRatiosFootersAndTheRedNoticeShowWhole) {
    TPindahLokasi2Frm *screen = open795();
    ASSERT_TRUE(screen);
    newDocument(*screen, prompt);
    ASSERT_TRUE(choose(*screen, "kd_item", "no_batch", "R-3640"));
    screen->QDetail().field("qty7").setValue(3640);
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    QApplication::processEvents();

    DataGrid *grid = screen->wwDBGrid1();
    const QFontMetrics metrics(grid->gridFont());
    auto whole = [&](const char *field, const QString &text) {
        const int c = grid->columnOfField(field);
        return grid->view()->columnWidth(c) >= metrics.horizontalAdvance(text) + 2 * DataGrid::kTextMargin;
    };
    const struct {
        const char *field;
        QString cell;
        QString footer;
    } cases[] = {
        {"qty1", "1,320.5000", "1,320.5000"},
        {"qty6", "3,640", "3,640"},
        {"qty2", "1,320.5000", "1,320.5000"},
        {"qty7", "3,640", "3,640"},
        {"rasio", "1.2500", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(grid->cellText(0, grid->columnOfField(c.field)), c.cell);
        EXPECT_TRUE(whole(c.field, c.cell));
        EXPECT_EQ(grid->footer(c.field), c.footer);
        if (!c.footer.isEmpty()) {
            EXPECT_TRUE(whole(c.field, c.footer));
        }
    }

    // The group titles span exactly their columns.
    auto *header = qobject_cast<GroupHeaderView *>(grid->view()->horizontalHeader());
    ASSERT_TRUE(header);
    for (const auto &[first, last] : {std::pair{"kd_warna", "warna"}, std::pair{"kd_sub_lokasi", "qty6"},
                                      std::pair{"kd_sub_lokasi2", "qty7"}}) {
        SCOPED_TRACE(first);
        const int from = grid->columnOfField(first);
        const int to = grid->columnOfField(last);
        const QRect band = header->groupRect(from);
        EXPECT_EQ(band, header->groupRect(to));
        EXPECT_EQ(band.left(), header->sectionViewportPosition(from));
        EXPECT_EQ(band.right() + 1, header->sectionViewportPosition(to) + header->sectionSize(to));
    }

    // The red notice is shown whole, also in a narrow window.
    screen->resize(640, 480);
    QApplication::processEvents();
    auto *notice = screen->findChild<QLabel *>("LabelNotice");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_GE(notice->width(), notice->fontMetrics().horizontalAdvance(notice->text()));
}

TEST_F(LineGridTest, ARefusedValueIsNamedByTheCaptionTheClerkReadsAndStaysForCorrection) {
    TPindahLokasi2Frm *screen = open795();
    ASSERT_TRUE(screen);
    // A header field under its caption.
    screen->BtnBaruClick();
    auto *reference = qobject_cast<QLineEdit *>(screen->headerEditor("no_bukti"));
    ASSERT_TRUE(reference);
    reference->setFocus();
    QTest::keyClicks(reference, QString(26, QLatin1Char('7')));
    QTest::keyClick(reference, Qt::Key_Return);
    EXPECT_EQ(prompt.messages(), QStringList{"Isian No. Bukti terlalu panjang: paling banyak 25 karakter."});
    EXPECT_EQ(reference->text(), QString(26, QLatin1Char('7')));
    QTest::keyClick(reference, Qt::Key_Backspace);
    QTest::keyClick(reference, Qt::Key_Return);
    EXPECT_EQ(screen->QMaster().field("no_bukti").asString(), QString(25, QLatin1Char('7')));
    screen->QMaster().cancel();
    prompt.clearShown();

    // A line cell under its column title.
    newDocument(*screen, prompt);
    ASSERT_TRUE(choose(*screen, "kd_item", "no_batch", "R-3640"));
    screen->wwDBGrid1()->setCurrentCell(0, column(*screen, "qty7"));
    view(*screen)->setFocus();
    QTest::keyClicks(view(*screen), "a");
    auto *editor = qobject_cast<QLineEdit *>(view(*screen)->indexWidget(view(*screen)->currentIndex()));
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "bc");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(prompt.messages(), QStringList{"Isian Pcs harus berupa angka: abc"});
    EXPECT_EQ(editor->text(), "abc");
    EXPECT_EQ(screen->QDetail().state(), Dataset::State::Insert);
}

TEST_F(LineGridTest, TheDocumentDateReadsATwoDigitYearWithTheWindowFrom1950) {
    TPindahLokasi2Frm *screen = open795();
    ASSERT_TRUE(screen);
    screen->BtnBaruClick();
    auto *date = qobject_cast<DatePicker *>(screen->headerEditor("tgl"));
    ASSERT_TRUE(date);
    ASSERT_TRUE(date->isEnabled());
    const QTime time = screen->QMaster().field("tgl").asDateTime().time();
    date->setFocus();
    date->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(date, "100224");
    QTest::keyClick(date, Qt::Key_Tab);
    // The picker shows hours and minutes.
    EXPECT_EQ(screen->QMaster().field("tgl").asDateTime(),
              QDateTime(QDate(2024, 2, 10), QTime(time.hour(), time.minute())));
    screen->QMaster().field("shift").setValue("1");
    screen->QMaster().field("grup").setValue("A");
    ASSERT_TRUE(screen->BtnSimpanClick()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(database->scalar("select to_char(tgl, 'YYYY-MM-DD') from orvena_db3.bukti where ibukti = " +
                               screen->QMaster().field("ibukti").asString().toStdString()),
              "2024-02-10");
}

TEST_F(LineGridTest, ThePostedMarkOfTheHandOverListIsACheckBox) {
    postDocument("795", "localtimestamp(0)",
                 "('21.14699', '21-00000', '22-10000', 'A01', 'R-3640', 12.5, 10, 12.5, 10, 1.25)");
    TPindahLokasi2Frm *screen = open795();
    ASSERT_TRUE(screen);
    screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
    screen->vTglAwal()->setPickedDate(QDate::currentDate());
    screen->BtnOkClick();
    DataGrid *list = screen->wwDBGrid2();
    ASSERT_GT(screen->QBrowse().rowCount(), 0);
    const int posted = list->columnOfField("ispost");
    EXPECT_TRUE(list->isCheckBoxColumn(posted));
    EXPECT_EQ(list->view()->model()->index(0, posted).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(list->toggleCheckBox(0, posted)) << "the list is read-only";
}
