#include "issues_fixture.h"

#include "core/formats.h"
#include "widgets/buttonpictures.h"
#include "widgets/datagrid.h"
#include "widgets/lookuplist.h"


#include <QCheckBox>
#include <QLabel>
#include <QSet>

// The issue family (682-689): the stock list with its two filters, picking a row, the taken quantities,
// the line checks with the "Edit KG" and "Z01" exceptions, and the browse totals.
class IssueTest : public IssuesTest {
public:
    static void SetUpTestSuite() {
        createIssuesDatabase("warehouse_issues_family");
        receive("30.14699", "A01", 12.5, 10);  // 1.25 kg per cone
        receive("30.14699", "B02", 8.5, 0);    // weight only
        receive("30.14699", "Z01", 5, 4);      // undyed
    }
};

TEST_F(IssueTest, TakenPiecesGiveTheWeightAndTheLineIsCheckedAgainstThePickedStock) {
    struct Case {
        const char *name;
        QString pieces;  // typed into "Pcs" (DIAMBIL); empty: not typed
        QString kg;      // typed into "Kg" (DIAMBIL) after the pieces; empty: not typed
        QString direction;
        QString refusal; // empty: saved
        double savedKg;
        double savedPcs;
    };
    const QVector<Case> cases = {
        {"8 cones", "8", "", "LUSI", "", 10, 8},
        {"12 cones at 1.25 kg are 15 kg, above the 10 cones in stock", "12", "", "PAKAN",
         "Tidak boleh lebih dari Stok Gudang !", 15, 12},
        {"weight typed without cones: the cones of that weight", "", "10", "LUSI", "", 10, 8},
        {"cones decide when both are typed", "4", "9", "LUSI", "", 5, 4},
        {"nothing taken", "", "", "LUSI", "QTY harus diisi !", 0, 0},
        {"no direction", "2", "", "", "ARAH harus diisi !", 2.5, 2},
    };
    TValidasiKeluarBBFrm *screen = openIssue();
    ASSERT_TRUE(screen);
    showOnScreen(*screen);
    newDocument(*screen, prompt);
    EXPECT_EQ(screen->QMaster().field("status").asString(), "OUT");
    EXPECT_EQ(screen->QMaster().field("kd_div").asString(), "220");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Dataset &line = screen->QDetail();
        EXPECT_EQ(line.field("kd_sub_lokasi").asString(), "30-10000");
        ASSERT_TRUE(pick(*screen, "UJI", "MERAH"));
        EXPECT_EQ(line.field("kd_item").asString(), "30.14699");
        EXPECT_DOUBLE_EQ(line.field("qty1").asFloat(), 12.5);
        EXPECT_DOUBLE_EQ(line.field("qty6").asFloat(), 10);
        EXPECT_EQ(line.field("kd_sub_lokasi2").asString(), "30-00000");
        EXPECT_EQ(line.field("no_batch").asString(), "-");
        if (!c.pieces.isEmpty()) {
            typeInto(*screen, "qty8", c.pieces);
            EXPECT_DOUBLE_EQ(line.field("qty3").asFloat(), c.pieces.toDouble() * 1.25)
                << "the weight follows the typed cones at once";
        }
        if (!c.kg.isEmpty())
            typeInto(*screen, "qty3", c.kg);
        line.field("status").setValue(c.direction);
        prompt.clearShown();
        EXPECT_EQ(screen->saveLine(), c.refusal.isEmpty());
        EXPECT_EQ(prompt.messages(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        EXPECT_DOUBLE_EQ(line.field("qty3").asFloat(), c.savedKg);
        EXPECT_DOUBLE_EQ(line.field("qty8").asFloat(), c.savedPcs);
        if (c.refusal.isEmpty())
            ASSERT_TRUE(screen->deleteLine());
        else
            line.cancel();
        ASSERT_TRUE(screen->appendLine());
    }
}

TEST_F(IssueTest, WeightOnlyStockLeavesOnlyWithEditKgAndUndyedYarnMayExceedItsStock) {
    TValidasiKeluarBBFrm *screen = openIssue();
    ASSERT_TRUE(screen);
    newDocument(*screen, prompt);
    Dataset &line = screen->QDetail();

    // 8.5 kg without cones: 4 kg typed is refused, since the cones (0) decide.
    ASSERT_TRUE(pick(*screen, "UJI", "BIRU"));
    line.field("qty3").setValue(4);
    line.field("status").setValue("LUSI");
    prompt.clearShown();
    EXPECT_FALSE(screen->saveLine());
    EXPECT_EQ(prompt.messages(), QStringList{"QTY harus diisi !"});
    // With "Edit KG" the typed weight stays.
    QTest::mouseClick(screen->editKg(), Qt::LeftButton, {}, QPoint(4, screen->editKg()->height() / 2));
    ASSERT_TRUE(screen->editKg()->isChecked());
    line.field("qty3").setValue(4);
    EXPECT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(line.field("qty3").asFloat(), 4);
    EXPECT_DOUBLE_EQ(line.field("qty8").asFloat(), 0);
    // With "Edit KG" even a line of 0 kg without direction is saved.
    ASSERT_TRUE(screen->appendLine());
    ASSERT_TRUE(pick(*screen, "UJI", "BIRU"));
    line.field("status").clear();
    EXPECT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    screen->editKg()->setChecked(false);

    // "Z01" may take more than its 4 cones on this screen.
    ASSERT_TRUE(screen->appendLine());
    ASSERT_TRUE(pick(*screen, "UJI", "PUTIH"));
    line.field("qty8").setValue(6);
    line.field("status").setValue("PAKAN");
    EXPECT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(line.field("qty3").asFloat(), 7.5);
    // The 0-kg line goes; the rest posts, "Z01" above its stock included.
    screen->wwDBGrid1()->view()->setCurrentIndex(screen->wwDBGrid1()->view()->model()->index(1, 0));
    ASSERT_EQ(line.field("qty3").asFloat(), 0);
    ASSERT_TRUE(screen->deleteLine());
    const QString number = post(*screen, prompt);
    EXPECT_TRUE(number.startsWith("682-")) << number.toStdString();
}

TEST_F(IssueTest, StockListFiltersAreSearchedForAsTheyAreTyped) {
    struct Case {
        const char *name;
        QString item;
        QString colour;
        int rows; // rows of the test yarn (30.14699) left
    };
    const QVector<Case> cases = {
        {"item name", "COTTON 30S/1 UJI", "", 3},
        {"item and colour", "UJI", "BIRU", 1},
        {"yarn group", "GW-COTTON", "PUTIH", 1},
        {"a quote", "UJI'", "", 0},
        {"a percent sign", "%", "", 0},
        {"an underscore", "U_I", "", 0},
        {"SQL text", "' or '1'='1", "') or (1=1", 0},
    };
    TValidasiKeluarBBFrm *screen = openIssue();
    ASSERT_TRUE(screen);
    newDocument(*screen, prompt);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(screen->openLookup("kd_item"));
        LookupList *list = screen->lookupList("kd_item");
        prompt.clearShown();
        prompt.type(c.item).type(c.colour);
        QTest::mouseClick(list->findChild<QPushButton *>("LookItemUserButton1"), Qt::LeftButton);
        QTest::mouseClick(list->findChild<QPushButton *>("LookItemUserButton2"), Qt::LeftButton);
        EXPECT_EQ(prompt.texts(), (QStringList{"Item : ", "Warna : "})) << "no error, only the two boxes";
        int rows = 0;
        for (int row = 0; row < list->rowCount(); ++row)
            rows += list->text(row, "kd_item") == QLatin1String("30.14699");
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(screen->itemFilter(), c.item) << "the texts are kept for the next reading";
        list->hide();
    }
}

TEST_F(IssueTest, BrowseShowsTheTakenQuantitiesByDirectionWithTotalsAndTheRecipeCount) {
    TValidasiKeluarBBFrm *screen = openIssue("683");
    ASSERT_TRUE(screen);
    newDocument(*screen, prompt);
    Dataset &line = screen->QDetail();
    const struct {
        const char *direction;
        int pieces;
        const char *recipe;
    } lines[] = {{"LUSI", 2, "RSP-0001"}, {"PAKAN", 3, "RSP-0001"}, {"LAINNYA", 1, "RSP-0002"}};
    for (const auto &l : lines) {
        ASSERT_TRUE(pick(*screen, "UJI", "MERAH"));
        line.field("qty8").setValue(l.pieces);
        line.field("status").setValue(l.direction);
        line.field("no_bukti").setValue(l.recipe);
        ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
        ASSERT_TRUE(screen->appendLine());
        EXPECT_EQ(line.field("no_bukti").asString(), l.recipe) << "the next line takes the recipe";
        EXPECT_EQ(line.field("status").asString(), l.direction) << "and the direction";
    }
    line.cancel();
    post(*screen, prompt);
    screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
    QTest::mouseClick(screen->button("BtnOk"), Qt::LeftButton);
    EXPECT_EQ(screen->QBrowse().rowCount(), 3);
    EXPECT_DOUBLE_EQ(screen->browseSum("qty1"), 2.5);
    EXPECT_DOUBLE_EQ(screen->browseSum("qty7"), 3);
    EXPECT_DOUBLE_EQ(screen->browseSum("qty3"), 1.25);
    EXPECT_EQ(screen->totalLabel()->text(), "Total : 7.50 Kg,   6 Pcs");
    EXPECT_EQ(screen->recipeCountLabel()->text(), "2  Resep");
}

TEST_F(IssueTest, ACorrectionOn686KeepsTheTypedWeightAndStillRespectsTheStock) {
    TValidasiKeluarBBFrm *screen = openIssue("686");
    ASSERT_TRUE(screen);
    DataGrid *grid = screen->wwDBGrid1();
    newDocument(*screen, prompt, {{"no_resep", "KOREKSI"}});
    EXPECT_FALSE(grid->isColumnReadOnly(grid->columnOfField("qty3"))) << "kilograms are typed on a correction";
    Dataset &line = screen->QDetail();
    const struct {
        double kg;
        const char *direction;
        QString refusal;
    } cases[] = {{3, "LUSI", ""}, {3, "", "ARAH harus diisi !"}, {13, "LUSI", "Tidak boleh lebih dari Stok Gudang !"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kg);
        ASSERT_TRUE(pick(*screen, "UJI", "MERAH"));
        line.field("qty3").setValue(c.kg);
        line.field("status").setValue(c.direction);
        prompt.clearShown();
        EXPECT_EQ(screen->saveLine(), c.refusal.isEmpty());
        EXPECT_EQ(prompt.messages(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        EXPECT_DOUBLE_EQ(line.field("qty3").asFloat(), c.kg) << "no quantity is completed";
        EXPECT_DOUBLE_EQ(line.field("qty8").asFloat(), 0);
        if (!c.refusal.isEmpty())
            line.cancel();
        ASSERT_TRUE(screen->appendLine());
    }
    // Any other kind: the weight follows the pieces and its cell is read-only.
    line.cancel();
    prompt.answer(Prompt::Answer::Yes);
    screen->BtnBaruClick();
    EXPECT_EQ(screen->QMaster().field("no_resep").asString(), "KELUAR PROSES");
    EXPECT_TRUE(grid->isColumnReadOnly(grid->columnOfField("qty3")));
}

// The lists of the line cells as the clerk works them with the mouse and the keys: a click into the cell
// opens the list, also on the cell the cursor stands on; a click elsewhere, Escape and posting close it; after
// the recipe list's filter, Down and Enter choose from the rows found.
// Under a window manager the Filter box's closing gives the focus to the screen's window, not to the
// frameless list it was asked from (as the window system does: the list is its own window). The list stays
// open and takes the keyboard back, so Down and Enter choose a recipe instead of acting on the grid, on the
// recipe lists of 681 and 682, whether the filter was typed or cancelled.
TEST_F(IssueTest, AListKeepsTheKeyboardAfterItsFilterWhenTheWindowGoesToTheScreen) {
    const struct {
        const char *code;
        bool cancel;
    } cases[] = {{"682", false}, {"681", false}, {"682", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.cancel ? " cancelled" : " typed"));
        WarehouseIssueScreen *screen = QByteArray(c.code) == "681"
                                           ? static_cast<WarehouseIssueScreen *>(openPreparation())
                                           : openIssue(c.code);
        ASSERT_TRUE(screen);
        // Each case's screen goes as the clerk leaves it, its open document dropped.
        struct Leave {
            DocumentScreen *screen;
            ~Leave() {
                ScriptedPrompt closing;
                closing.allowUnusedAnswers();
                closing.answer(Prompt::Answer::Ok);
                screen->close();
                delete screen;
            }
        } leave{screen};
        showOnScreen(*screen);
        newDocument(*screen, prompt);
        ASSERT_TRUE(pick(*screen, "UJI", "MERAH"));
        typeInto(*screen, "qty8", "2");
        DataGrid *grid = screen->wwDBGrid1();
        QTableView *view = grid->view();
        LookupList *recipes = screen->lookupList("no_bukti");
        ASSERT_TRUE(recipes);
        const QModelIndex cell = view->model()->index(grid->currentRow(), grid->columnOfField("no_bukti"));
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QApplication::processEvents();
        ASSERT_TRUE(recipes->isOpen());
        if (!c.cancel)
            recipes->setFilterText(QString());

        // The window system's choice as the box closes: the screen's window, its grid cell.
        prompt.focusAfterInput(screen, view);
        if (c.cancel)
            prompt.cancelInput();
        else
            prompt.type("RSP-000");
        QTest::mouseClick(recipes->findChild<QPushButton *>("BtnFilter"), Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            QTest::qWait(20);
        prompt.setObserver({});
        EXPECT_TRUE(recipes->isOpen()) << "the list closed after its filter";
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_TRUE(recipes->isAncestorOf(focus)) << focus->metaObject()->className();
        if (c.cancel) {
            QTest::keyClick(focus, Qt::Key_Escape);
            EXPECT_FALSE(recipes->isOpen());
            EXPECT_TRUE(screen->QDetail().field("no_bukti").asString().isEmpty());
            continue;
        }
        ASSERT_EQ(recipes->rowCount(), 3);
        QTest::keyClick(focus, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(recipes->isOpen());
        EXPECT_EQ(screen->QDetail().field("no_bukti").asString(), "RSP-0002");
        EXPECT_TRUE(screen->QDetail().isEditing()) << "the keys went to the grid and saved the line";
        EXPECT_EQ(grid->currentColumn(), grid->columnOfField("no_bukti"));
    }

    // The stock list's own filter boxes ("Filter &Item", "Filter &Warna") likewise.
    WarehouseIssueScreen *screen = openIssue("682");
    ASSERT_TRUE(screen);
    showOnScreen(*screen);
    newDocument(*screen, prompt);
    ASSERT_TRUE(screen->openLookup(QStringLiteral("kd_item")));
    LookupList *stock = screen->lookupList("kd_item");
    QTableView *view = screen->wwDBGrid1()->view();
    prompt.focusAfterInput(screen, view);
    for (const char *button : {"LookItemUserButton1", "LookItemUserButton2"}) {
        SCOPED_TRACE(button);
        prompt.type(QByteArray(button).endsWith('1') ? "UJI" : "MERAH");
        QTest::mouseClick(stock->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            QTest::qWait(20);
        ASSERT_TRUE(stock->isOpen()) << "the stock list closed after its filter";
        ASSERT_TRUE(QApplication::focusWidget() && stock->isAncestorOf(QApplication::focusWidget()));
    }
    prompt.setObserver({});
    ASSERT_GE(stock->rowCount(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(stock->isOpen());
    EXPECT_FALSE(screen->QDetail().field("kd_item").asString().isEmpty());
    EXPECT_TRUE(screen->QDetail().isEditing());
}

TEST_F(IssueTest, LineListsOpenOnAClickIntoTheirCellAndCloseWhenTheClerkLeavesThem) {
    TValidasiKeluarBBFrm *screen = openIssue("686");
    ASSERT_TRUE(screen);
    showOnScreen(*screen);
    newDocument(*screen, prompt);
    ASSERT_TRUE(pick(*screen, "UJI", "MERAH"));
    typeInto(*screen, "qty8", "2");
    DataGrid *grid = screen->wwDBGrid1();
    QTableView *view = grid->view();
    LookupList *directions = screen->lookupList("status");
    LookupList *recipes = screen->lookupList("no_bukti");
    ASSERT_TRUE(directions && recipes);
    const auto clickCell = [&](const char *field) {
        const QModelIndex cell = view->model()->index(grid->currentRow(), grid->columnOfField(field));
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QApplication::processEvents();
    };
    const auto press = [&](Qt::Key key) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, key);
        QApplication::processEvents();
    };

    clickCell("status");
    ASSERT_TRUE(directions->isOpen());
    clickCell("qty8");
    EXPECT_FALSE(directions->isOpen()) << "a click elsewhere in the grid closes the list";
    clickCell("status");
    ASSERT_TRUE(directions->isOpen());
    press(Qt::Key_Escape);
    EXPECT_FALSE(directions->isOpen());
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(grid->currentColumn(), grid->columnOfField("status"));
    EXPECT_TRUE(screen->QDetail().isEditing()) << "Escape closed the list, not the line";

    // A click into the cell the cursor stands on opens the list again; Down and Enter choose.
    clickCell("status");
    ASSERT_TRUE(directions->isOpen());
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_FALSE(directions->isOpen());
    EXPECT_EQ(screen->QDetail().field("status").asString(), "PAKAN");

    // The recipe list starts empty; its filter finds the recipes, and the keys go on in the list.
    clickCell("no_bukti");
    ASSERT_TRUE(recipes->isOpen());
    EXPECT_EQ(recipes->rowCount(), 0);
    prompt.type("RSP-000");
    QTest::mouseClick(recipes->findChild<QPushButton *>("BtnFilter"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(recipes->rowCount(), 3);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_FALSE(recipes->isOpen());
    EXPECT_EQ(screen->QDetail().field("no_bukti").asString(), "RSP-0002");

    // Posting with a list open closes it.
    clickCell("status");
    ASSERT_TRUE(directions->isOpen());
    QTest::mouseClick(screen->postingBox(), Qt::LeftButton, {}, QPoint(8, screen->postingBox()->height() / 2));
    ASSERT_TRUE(screen->postingBox()->isChecked());
    QTest::mouseClick(screen->button("BtnSimpan"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(screen->QMaster().field("ispost").asString(), "1") << prompt.texts().join(" | ").toStdString();
    EXPECT_FALSE(directions->isOpen());
    EXPECT_FALSE(recipes->isOpen());
}

// Each footer of the line grid is the sum of the cells it stands under, written in its column's format
// (pieces "3", never "03"); a footer that summed another column (the stock pieces under the taken ones)
// would differ here, since the two lines take other quantities than their picked rows hold.
TEST_F(IssueTest, EachLineFooterIsTheSumOfTheCellsAboveItInTheirFormat) {
    TValidasiKeluarBBFrm *screen = openIssue();
    ASSERT_TRUE(screen);
    showOnScreen(*screen);
    newDocument(*screen, prompt);
    for (const QString &pieces : {QStringLiteral("2"), QStringLiteral("1")}) {
        ASSERT_TRUE(pick(*screen, "UJI", "MERAH"));
        typeInto(*screen, "qty8", pieces);
        screen->QDetail().field("status").setValue(QStringLiteral("LUSI"));
        prompt.clearShown();
        ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
        ASSERT_TRUE(screen->appendLine());
    }
    screen->QDetail().cancel();
    DataGrid *grid = screen->wwDBGrid1();
    Dataset &lines = screen->QDetail();
    ASSERT_EQ(lines.rowCount(), 2);
    // the cells' formats: pieces "#,#;(#,#);-", kilograms "#,##0.######;(#,##0.######); "
    const QString pieces = QStringLiteral("#,#;(#,#);-");
    const QString kilograms = QStringLiteral("#,##0.######;(#,##0.######); ");
    const struct {
        const char *field;
        QString format;
        const char *shown; // what the footer reads, when the test knows it beforehand
    } footers[] = {{"qty8", pieces, "3"}, {"qty3", kilograms, "3.75"}, {"qty6", pieces, nullptr},
                   {"qty1", kilograms, nullptr}};
    for (const auto &f : footers) {
        SCOPED_TRACE(f.field);
        const int column = grid->columnOfField(QLatin1String(f.field));
        ASSERT_GE(column, 0);
        const int index = lines.field(QLatin1String(f.field)).index();
        double sum = 0;
        for (int row = 0; row < lines.rowCount(); ++row) {
            sum += lines.valueAt(row, index).toDouble();
            EXPECT_FALSE(grid->cellText(row, column).isEmpty());
        }
        EXPECT_EQ(grid->footer(QLatin1String(f.field)), formatNumber(sum, f.format));
        EXPECT_EQ(grid->cellText(0, column), formatNumber(lines.valueAt(0, index).toDouble(), f.format));
        if (f.shown) {
            EXPECT_EQ(grid->footer(QLatin1String(f.field)), QLatin1String(f.shown));
        }
    }
}

// The recipe list's "&Refresh" reads the recipes again with the filter kept: a recipe the recipe office
// added while the list was open is offered at once, and the keys stay with the list.
TEST_F(IssueTest, TheRecipeListRefreshesWithItsFilter) {
    TValidasiKeluarBBFrm *screen = openIssue();
    ASSERT_TRUE(screen);
    showOnScreen(*screen);
    newDocument(*screen, prompt);
    ASSERT_TRUE(pick(*screen, "UJI", "MERAH"));
    typeInto(*screen, "qty8", "1");
    DataGrid *grid = screen->wwDBGrid1();
    QTableView *view = grid->view();
    LookupList *recipes = screen->lookupList("no_bukti");
    ASSERT_TRUE(recipes);
    const QModelIndex cell = view->model()->index(grid->currentRow(), grid->columnOfField("no_bukti"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    QApplication::processEvents();
    ASSERT_TRUE(recipes->isOpen());
    recipes->setFilterText(QString());
    prompt.focusAfterInput(screen, view);
    prompt.type("RSP-00");
    QTest::mouseClick(recipes->findChild<QPushButton *>("BtnFilter"), Qt::LeftButton);
    for (int i = 0; i < 5; ++i)
        QTest::qWait(20);
    prompt.setObserver({});
    const int before = recipes->rowCount();
    ASSERT_GT(before, 0);
    auto *refresh = recipes->findChild<QPushButton *>("BtnRefresh");
    ASSERT_TRUE(refresh && refresh->isVisible());
    EXPECT_EQ(refresh->text(), "&Refresh");
    database->exec("insert into orvena_db3.resep (no_resep, versi, no_desain) values ('RSP-0099', 'V1', 99)");
    struct Forget {
        ~Forget() { database->exec("delete from orvena_db3.resep where no_resep = 'RSP-0099'"); }
    } forget;
    EXPECT_EQ(recipes->rowCount(), before) << "nothing read before Refresh";
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_TRUE(recipes->isOpen());
    EXPECT_EQ(recipes->rowCount(), before + 1);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(recipes->isAncestorOf(focus));
    EXPECT_TRUE(recipes->search("RSP-0099"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(screen->QDetail().field("no_bukti").asString(), "RSP-0099");
    screen->QDetail().cancel();
}

// The document screen's buttons carry the desktop theme's pictures beside their captions: print, close, the
// check on "Oke", find on "Mode &Cari", export; every button whose caption names an action has its picture.
TEST_F(IssueTest, TheDocumentScreensButtonsCarryTheThemesPictures) {
    TValidasiKeluarBBFrm *screen = openIssue();
    ASSERT_TRUE(screen);
    showOnScreen(*screen);
    QSet<QString> shown;
    for (QPushButton *button : screen->findChildren<QPushButton *>()) {
        const QString expected = pictureNameFor(button->text());
        if (expected.isEmpty())
            continue;
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(button->icon().name(), expected);
        EXPECT_FALSE(button->icon().pixmap(16, 16).isNull());
        shown << expected;
    }
    for (const char *picture : {"document-print", "window-close", "emblem-default", "edit-find"})
        EXPECT_TRUE(shown.contains(QLatin1String(picture))) << picture;
}
