/*
 * Tests for the menu-type screen (TTipeMenuFrm) and the user-rights screen (THakMenuFrm), run
 * against a database that SetUpTestSuite creates once for the suite. Each test drives widgets
 * through the fixture's click and type helpers and answers questions ahead of time through the
 * scripted prompt. It then checks the result by reading the database with scalar and by inspecting
 * the screens' datasets, grids and printed output. The helpers openInput and typeCell bring a
 * screen to its input page and edit one grid cell with keys as a clerk would. The last tests log
 * in as other users and run statements directly, to show that the server enforces the same rights.
 */
#include "period_fixture.h"

#include "core/connection.h"
#include "core/dberror.h"
#include "period/thakmenufrm.h"
#include "period/ttipemenufrm.h"
#include "widgets/datagrid.h"
#include "widgets/lookuplist.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

// Fixture shared by the rights tests: database setup, an admin login and small helpers for opening
// screens, reading dataset columns and typing into grid cells.
class RightsTest : public PeriodFixture {
public:
    // Runs once for the whole suite, before any test's SetUp, so every test here works on the
    // database named "period_rights".
    static void SetUpTestSuite() { createDatabase("period_rights"); }

protected:
    // Each test starts logged in as admin, so the rights screens open with full rights. A test
    // that logs in as someone else need not switch back.
    void SetUp() override {
        PeriodFixture::SetUp();
        loginAs("admin");
    }
    // Opens a menu entry, refreshes its browse list and turns to the input page. It returns
    // nullptr when openEntry gives none, so callers can ASSERT_TRUE on the result.
    template <class Screen>
    Screen *openInput(const char *entry) {
        auto *screen = openEntry<Screen>(QLatin1String(entry));
        if (!screen)
            return nullptr;
        // The refresh loads the browse dataset before the page changes, so the input page has a
        // current row to show.
        click(screen->button(QStringLiteral("BtnOk"))); // "&Refresh"
        screen->pages()->setCurrentIndex(RightsScreen::InputPage);
        return screen;
    }
    // Reads one field of every row, in row order, as text. The field is looked up by name for each
    // row, and an empty dataset gives an empty list.
    static QStringList column(Dataset &rows, const char *field) {
        QStringList values;
        for (int row = 0; row < rows.rowCount(); ++row)
            values << rows.valueAt(row, rows.field(QLatin1String(field)).index()).toString();
        return values;
    }
    // Types into a cell of a grid as the clerk does: F2, the text, Enter.
    static void typeCell(DataGrid *grid, int row, const QString &field, const QString &text) {
        // The cell is made current before F2, because F2 opens the editor of the current cell
        // only.
        grid->setCurrentCell(row, grid->columnOfField(field));
        QTableView *view = grid->view();
        QTest::keyClick(view, Qt::Key_F2);
        // Several line edits can be children of the view. The loop keeps the last one visible to
        // the view, which is the editor F2 opened.
        QLineEdit *editor = nullptr; // the open editor, not one closed before and not yet freed
        for (QLineEdit *line : view->findChildren<QLineEdit *>())
            if (line->isVisibleTo(view))
                editor = line;
        // A failing ASSERT here returns from typeCell only; the calling test goes on with its next
        // line.
        ASSERT_TRUE(editor);
        // Selecting first makes the typed text replace the cell's value: typing "0" over "1" gives
        // "0", not "10".
        editor->selectAll();
        QTest::keyClicks(editor, text);
        // Return commits the editor, so the new value reaches the dataset before the caller saves.
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

// "&Buat Menu" on a new type saves it and lists every item of the main window's menu in menu order, each
// with all four rights, indented by level; No to the question leaves the items as they are.
TEST_F(RightsTest, BuatMenuListsTheMainMenuInOrderWithIndentationAndAsksBeforeReplacing) {
    auto *screen = openInput<TTipeMenuFrm>("ipeMenu1");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Tipe Menu");
    EXPECT_EQ(screen->headerPanel()->text(), "TIPE MENU");
    // New, then a type name, then BtnAmbilData: the type is saved and its items are built in one
    // click. No question is asked, because the type has no detail rows yet.
    click(screen->button(QStringLiteral("BtnNew")));
    type(screen->ETipe(), QStringLiteral("Gudang"));
    click(screen->button(QStringLiteral("BtnAmbilData")));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(scalar("select count(*) from orvena_db3.menu_tipe where tipe = 'Gudang'"), "1");
    EXPECT_EQ(screen->nameBand()->text(), "Gudang");

    Dataset &items = screen->QDetail();
    QStringList names, shownNames;
    // Builds the expected rows from the main menu: the component names in menu order, and captions
    // indented three blanks per groupIndex level. A level-1 item "Tipe Menu" becomes "   Tipe
    // Menu".
    for (const MenuEntry *entry : mainMenuItemsInOrder()) {
        names << entry->name;
        shownNames << QString(entry->groupIndex * 3, QLatin1Char(' ')) + captionWithoutHotkey(entry->caption);
    }
    EXPECT_EQ(column(items, "nama_component"), names);
    EXPECT_EQ(column(items, "cnama_menu"), shownNames);
    EXPECT_TRUE(column(items, "cnama_menu").contains("File"));            // a top-level menu, flush left
    EXPECT_TRUE(column(items, "cnama_menu").contains("   Tipe Menu"));    // its item, three blanks in
    // The four rights are concatenated per row, so a count of '1111' rows equal to the item count
    // means every item has all four rights.
    EXPECT_EQ(scalar("select count(*) from orvena_db3.menu_tipe_detail where tipe = 'Gudang' and "
                     "hak_browse || hak_input || hak_export || hak_design = '1111'"),
              QString::number(names.size()));
    // The imenu keys in order serve as a fingerprint: new keys mean the rows were deleted and made
    // again.
    const QString before = scalar("select string_agg(imenu::text, ',' order by imenu) from "
                                  "orvena_db3.menu_tipe_detail where tipe = 'Gudang'");

    // With No as the answer, the second click must ask exactly once and leave the keys as they
    // were.
    prompt.answer(Prompt::Answer::No);
    click(screen->button(QStringLiteral("BtnAmbilData")));
    ASSERT_EQ(prompt.questions().size(), 1);
    EXPECT_TRUE(prompt.questions().first().startsWith("Detail sudah ada, hapus dan buat lagi ?\n"));
    // The startsWith check pins the fixed first line; the full comparison checks that the rest is
    // what rebuildQuestion makes for this type.
    EXPECT_EQ(prompt.questions().first(), TTipeMenuFrm::rebuildQuestion(QStringLiteral("Gudang")));
    EXPECT_EQ(scalar("select string_agg(imenu::text, ',' order by imenu) from orvena_db3.menu_tipe_detail "
                     "where tipe = 'Gudang'"),
              before);

    // With Yes the rows are replaced. The key list differs from before but has one key per menu
    // item again.
    prompt.answer(Prompt::Answer::Yes);
    click(screen->button(QStringLiteral("BtnAmbilData")));
    const QString after = scalar("select string_agg(imenu::text, ',' order by imenu) from "
                                 "orvena_db3.menu_tipe_detail where tipe = 'Gudang'");
    EXPECT_NE(after, before);
    EXPECT_EQ(after.split(',').size(), names.size());

    // The printed list of the type.
    click(screen->button(QStringLiteral("BtnPrintBrowse")));
    // shown collects the report previews; the print must produce exactly one, listing the indented
    // item and the page footer.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().texts().contains("   Tipe Menu"));
    EXPECT_TRUE(shown.first().texts().contains("Hal : 1"));
}

// Making a type's items again keeps every user of the type at their own rights: narrowed rights stay
// narrowed, an item new to the type comes without rights, an item the menu no longer has goes; the question
// says so first. Making them again a second time changes nothing more. A right then taken from the type is
// taken from its users; giving it back does not give it back to them.
TEST_F(RightsTest, BuatMenuAgainNeverWidensTheRightsOfTheTypesUsers) {
    // Every item of a user as "name=bits", sorted by component. InfoSemuaItem1 and Kuno1 are left
    // out because the test adds and removes them, so the string can be compared before and after a
    // rebuild.
    const QString userRights = "select string_agg(d.nama_component || '=' || u.hak_browse || u.hak_input || "
                               "u.hak_export || u.hak_design, ',' order by d.nama_component) "
                               "from orvena_db3.vuser_menu u join orvena_db3.menu_tipe_detail d on d.imenu = u.imenu "
                               "where u.vuser = '%1' and d.nama_component not in ('InfoSemuaItem1', 'Kuno1')";
    // The four bits of one user's item, or an empty string when the user has no row for it.
    const QString oneRight = "select u.hak_browse || u.hak_input || u.hak_export || u.hak_design "
                             "from orvena_db3.vuser_menu u join orvena_db3.menu_tipe_detail d on d.imenu = u.imenu "
                             "where u.vuser = '%1' and d.nama_component = '%2'";
    // The operator's own narrowing, an item the type lacks and one the menu no longer has.
    exec("update orvena_db3.vuser_menu u set hak_input = '0', hak_design = '0' from orvena_db3.menu_tipe_detail d "
         "where d.imenu = u.imenu and u.vuser = 'operator' and d.nama_component in ('HasilMesin1', 'Divisi1'); "
         "delete from orvena_db3.menu_tipe_detail where tipe = 'OPERATOR' and nama_component = 'InfoSemuaItem1'; "
         "insert into orvena_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, hak_browse, hak_input, "
         "hak_export, hak_design) values ('OPERATOR', 'Kuno1', 'Menu Lama', 1, '1', '1', '1', '1')");
    // Snapshots taken after the setup: operator's narrowed rights, and supervisor's rights as a
    // user of another type.
    const QString operatorBefore = scalar(userRights.arg("operator"));
    const QString supervisorBefore = scalar(userRights.arg("supervisor"));
    // Narrowing input and design turns HasilMesin1 from 1111 into 1010; the later checks rest on
    // that value.
    ASSERT_TRUE(operatorBefore.contains("HasilMesin1=1010")) << operatorBefore.toStdString();
    ASSERT_EQ(scalar(oneRight.arg("operator", "Kuno1")), "1111");

    // The same steps as openInput, but OPERATOR is located in the browse list before the page
    // turns, so the input page edits that type.
    auto *screen = openEntry<TTipeMenuFrm>(QStringLiteral("ipeMenu1"));
    ASSERT_TRUE(screen);
    click(screen->button(QStringLiteral("BtnOk")));
    ASSERT_TRUE(screen->QBrowse().locate("tipe", QStringLiteral("OPERATOR")));
    screen->pages()->setCurrentIndex(RightsScreen::InputPage);
    QStringList names;
    for (const MenuEntry *entry : mainMenuItemsInOrder())
        names << entry->name;
    // Two rounds with the same expectations: a second rebuild must change nothing more than the
    // first one did.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Clears what the previous round showed, so the size checks count only this round's
        // question and messages.
        prompt.clearShown();
        prompt.answer(Prompt::Answer::Yes);
        click(screen->button(QStringLiteral("BtnAmbilData")));
        ASSERT_EQ(prompt.questions().size(), 1) << prompt.texts().join(" | ").toStdString();
        EXPECT_EQ(prompt.questions().first(),
                  "Detail sudah ada, hapus dan buat lagi ?\n\nMenu tipe OPERATOR dibuat lagi dari menu program, "
                  "semua hak \"1\". Hak user bertipe OPERATOR tidak berubah: menu yang baru masuk ke user tanpa "
                  "hak, menu yang sudah tidak ada di program dihapus dari user.");
        EXPECT_EQ(prompt.messages(), QStringList());
        // The type itself is rebuilt in full, in menu order, with all rights '1111'.
        EXPECT_EQ(column(screen->QDetail(), "nama_component"), names); // the type: the menu, in order
        EXPECT_EQ(scalar("select count(*) from orvena_db3.menu_tipe_detail where tipe = 'OPERATOR' and "
                         "hak_browse || hak_input || hak_export || hak_design = '1111'"),
                  QString::number(names.size()));
        // The user's rights, narrowings included, are unchanged for every item that both the type
        // and the menu still have.
        EXPECT_EQ(scalar(userRights.arg("operator")), operatorBefore);
        // InfoSemuaItem1, new to the type, reaches the user as 0000.
        EXPECT_EQ(scalar(oneRight.arg("operator", "InfoSemuaItem1")), "0000");
        // Kuno1, which the menu no longer has, is gone from the user, so oneRight finds no row.
        EXPECT_EQ(scalar(oneRight.arg("operator", "Kuno1")), "");
        // After the rebuild operator has exactly one rights row per menu item.
        EXPECT_EQ(scalar("select count(*) from orvena_db3.vuser_menu where vuser = 'operator'"),
                  QString::number(names.size()));
        // A user of another type is not touched by rebuilding OPERATOR.
        EXPECT_EQ(scalar(userRights.arg("supervisor")), supervisorBefore);
    }

    // A right taken from the type's item is taken from its users; given back, it stays taken from them.
    Dataset &items = screen->QDetail();
    // First "0" takes the export right from the type's item, then "1" gives it back. In both
    // passes the user's export bit, the third character, must be "0".
    for (const char *value : {"0", "1"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(items.locate("nama_component", QStringLiteral("HasilPencelupan1")));
        typeCell(screen->wwDBGrid1(), items.currentRow(), QStringLiteral("hak_export"), QLatin1String(value));
        click(screen->button(QStringLiteral("BtnSave")));
        EXPECT_EQ(prompt.messages(), QStringList());
        EXPECT_EQ(scalar("select hak_export from orvena_db3.menu_tipe_detail where tipe = 'OPERATOR' and "
                         "nama_component = 'HasilPencelupan1'"),
                  QLatin1String(value));
        EXPECT_EQ(scalar(oneRight.arg("operator", "HasilPencelupan1")).mid(2, 1), "0");
    }
    // An item whose type rights were not edited keeps the user's own narrowing, 1010.
    EXPECT_EQ(scalar(oneRight.arg("operator", "HasilMesin1")), "1010");
}

// "Hak Divisi" is chosen from the division list: F2 in the field (or the button beside it) opens it, the
// typed code finds the division, Enter takes it and its name shows; the user is stored with it.
TEST_F(RightsTest, HakDivisiIsChosenFromTheDivisionList) {
    auto *screen = openInput<THakMenuFrm>("OtoritasUser1");
    ASSERT_TRUE(screen);
    // Going through the browse page and then the input page shows the located user on the input
    // page.
    ASSERT_TRUE(screen->QBrowse().locate("vuser", QStringLiteral("operator")));
    screen->pages()->setCurrentIndex(RightsScreen::BrowsePage);
    screen->pages()->setCurrentIndex(RightsScreen::InputPage);
    // The screen is shown so that focus and key clicks reach its widgets.
    screen->show();
    auto *list = screen->findChild<LookupList *>(QStringLiteral("QDivisiList"));
    ASSERT_TRUE(list);
    const struct {
        const char *code;
        bool byButton;
    } cases[] = {{"311", false}, {"100", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        screen->EDivisi()->setFocus();
        if (c.byButton)
            click(screen->findChild<QToolButton *>(QStringLiteral("BtnDivisi")));
        else
            QTest::keyClick(screen->EDivisi(), Qt::Key_F2);
        ASSERT_TRUE(list->isOpen());
        // The list holds every division, not a filtered part.
        EXPECT_EQ(list->rowCount(), scalar("select count(*) from orvena_db3.divisi").toInt());
        auto *search = list->findChild<QLineEdit *>(QStringLiteral("LookupSearch"));
        ASSERT_TRUE(search);
        search->clear();
        QTest::keyClicks(search, QLatin1String(c.code));
        // Return takes the found row and closes the list; the code and the division's name then
        // show on the screen.
        QTest::keyClick(search, Qt::Key_Return);
        EXPECT_FALSE(list->isOpen());
        EXPECT_EQ(screen->EDivisi()->text(), QLatin1String(c.code));
        EXPECT_EQ(screen->LabelDivisi()->text(),
                  scalar(QStringLiteral("select nama_divisi from orvena_db3.divisi where kd_div = '%1'")
                             .arg(QLatin1String(c.code))));
        click(screen->button(QStringLiteral("BtnSave")));
        EXPECT_EQ(prompt.texts(), QStringList());
        EXPECT_EQ(scalar("select kd_div from orvena_db3.vuser where vuser = 'operator'"), QLatin1String(c.code));
    }
}

TEST_F(RightsTest, RowsWithoutTheBrowseRightShowRedRightsCells) {
    // Takes the browse right from one item of OPERATOR, so that item's row is the one expected in
    // red.
    exec("update orvena_db3.menu_tipe_detail set hak_browse = '0' where tipe = 'OPERATOR' and "
         "nama_component = 'HasilMesin1'");
    auto *screen = openEntry<TTipeMenuFrm>(QStringLiteral("ipeMenu1"));
    click(screen->button(QStringLiteral("BtnOk")));
    ASSERT_TRUE(screen->QBrowse().locate("tipe", QStringLiteral("OPERATOR")));
    screen->pages()->setCurrentIndex(RightsScreen::InputPage);
    Dataset &items = screen->QDetail();
    ASSERT_TRUE(items.locate("nama_component", QStringLiteral("HasilMesin1")));
    const int red = items.currentRow();
    // Moving the current row away keeps the selection highlight from hiding the cell colours.
    items.first(); // the highlight elsewhere
    DataGrid *grid = screen->wwDBGrid1();
    for (const char *field : {"hak_browse", "hak_input", "hak_export", "hak_design"})
        EXPECT_EQ(grid->cellColours(red, grid->columnOfField(QLatin1String(field))).first, QColor(Qt::red)) << field;
    // Only the rights cells are coloured; the caption cell of the same row is not red.
    EXPECT_NE(grid->cellColours(red, grid->columnOfField("cnama_menu")).first, QColor(Qt::red));
    // The next row keeps its browse right, so its cell has no colour set at all (an invalid
    // QColor).
    EXPECT_FALSE(grid->cellColours(red + 1, grid->columnOfField("hak_browse")).first.isValid());
}

// A new user gets the rights rows of their type, can log in with their name as password, and sees exactly
// those rights; rights edited on the user stay, a new type replaces them.
TEST_F(RightsTest, NewUserLogsInWithTheirNameAndHasTheirTypesRights) {
    auto *screen = openInput<THakMenuFrm>("OtoritasUser1");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->headerPanel()->text(), "HAK MENU");
    // A new user budi of type OPERATOR in division 312; saving copies the type's rights rows to
    // the user.
    click(screen->button(QStringLiteral("BtnNew")));
    type(screen->EUser(), QStringLiteral("budi"));
    screen->cbTipe()->setCurrentIndex(screen->cbTipe()->findData(QStringLiteral("OPERATOR")));
    type(screen->EDivisi(), QStringLiteral("312"));
    click(screen->button(QStringLiteral("BtnSave")));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
    // Both strings are ordered by imenu, so equality means the same items in the same order with
    // the same bits.
    const QString typeRights = "select string_agg(d.nama_component || '=' || d.hak_browse || d.hak_input || "
                               "d.hak_export || d.hak_design, ',' order by d.imenu) from orvena_db3.menu_tipe_detail d "
                               "where d.tipe = '%1'";
    const QString userRights = "select string_agg(d.nama_component || '=' || u.hak_browse || u.hak_input || "
                               "u.hak_export || u.hak_design, ',' order by d.imenu) from orvena_db3.vuser_menu u "
                               "join orvena_db3.menu_tipe_detail d on d.imenu = u.imenu where u.vuser = 'budi'";
    EXPECT_EQ(scalar(userRights), scalar(typeRights.arg("OPERATOR")));
    EXPECT_EQ(screen->QDetail().rowCount(), scalar("select count(*) from orvena_db3.menu_tipe_detail "
                                                   "where tipe = 'OPERATOR'").toInt());
    // On this screen the second row's caption carries two blanks; value(1) gives an empty string
    // if there are fewer rows.
    EXPECT_EQ(column(screen->QDetail(), "cnama_menu").value(1), "  Tipe Menu");

    // BtnBuatUser makes the database account. pg_has_role returns 't' when budi is a member of the
    // velmar_operator role.
    click(screen->BtnBuatUser());
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString(); // no message on success
    EXPECT_EQ(scalar("select pg_has_role('budi', 'velmar_operator', 'MEMBER')"), "t");

    // Rights edited on the user are the user's own and stay when the user is saved again.
    Dataset &rights = screen->QDetail();
    // The user's rows are found by the type row's imenu, since vuser_menu joins to
    // menu_tipe_detail on it.
    ASSERT_TRUE(rights.locate("imenu", scalar("select imenu from orvena_db3.menu_tipe_detail where tipe = "
                                              "'OPERATOR' and nama_component = 'HasilMesin1'").toInt()));
    typeCell(screen->wwDBGrid1(), rights.currentRow(), QStringLiteral("hak_input"), QStringLiteral("0"));
    click(screen->button(QStringLiteral("BtnSave")));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" | ").toStdString();
    // A save that changes only the division keeps the edited input right at "0".
    type(screen->EDivisi(), QStringLiteral("311"));
    click(screen->button(QStringLiteral("BtnSave")));
    EXPECT_EQ(scalar("select u.hak_input from orvena_db3.vuser_menu u join orvena_db3.menu_tipe_detail d on "
                     "d.imenu = u.imenu where u.vuser = 'budi' and d.nama_component = 'HasilMesin1'"),
              "0");

    // The new user logs in with their name and reads exactly their rights.
    QStringList expected = scalar(userRights).split(',');
    expected.sort();
    loginAs("budi");
    ASSERT_TRUE(session->isConnected());
    QStringList read;
    // The session's menu dataset is read row by row; setCurrentRow is needed because field() reads
    // the current row.
    Dataset &menu = *session->QMenuUser;
    for (int row = 0; row < menu.rowCount(); ++row) {
        menu.setCurrentRow(row);
        read << menu.field("nama_component").asString() + "=" + menu.field("hak_browse").asString() +
                    menu.field("hak_input").asString() + menu.field("hak_export").asString() +
                    menu.field("hak_design").asString();
    }
    read.sort();
    EXPECT_EQ(read, expected);

    // A new type replaces the rights with the new type's.
    loginAs("admin");
    screen = openInput<THakMenuFrm>("OtoritasUser1");
    ASSERT_TRUE(screen->QBrowse().locate("vuser", QStringLiteral("budi")));
    screen->pages()->setCurrentIndex(RightsScreen::BrowsePage);
    screen->pages()->setCurrentIndex(RightsScreen::InputPage);
    EXPECT_EQ(column(screen->QDetail(), "cnama_menu").value(1), "  Tipe Menu");
    EXPECT_EQ(screen->LabelDivisi()->text(), scalar("select nama_divisi from orvena_db3.divisi where kd_div = '311'"));
    // Saving with SUPERVISOR as the type replaces budi's rows with SUPERVISOR's, dropping the
    // earlier edited input right.
    screen->cbTipe()->setCurrentIndex(screen->cbTipe()->findData(QStringLiteral("SUPERVISOR")));
    click(screen->button(QStringLiteral("BtnSave")));
    EXPECT_EQ(scalar(userRights), scalar(typeRights.arg("SUPERVISOR")));
    // The grid shows as many rows as are stored for the user.
    EXPECT_EQ(screen->QDetail().rowCount(), scalar("select count(*) from orvena_db3.vuser_menu where vuser = 'budi'").toInt());
}

TEST_F(RightsTest, NameThatCannotBeAnAccountIsRefusedAndNothingIsCreated) {
    const struct {
        const char *name;
        const char *message;
    } cases[] = {
        {"Budi Santoso", "Nama user tidak sah: hanya huruf kecil, angka dan garis bawah, diawali huruf, paling "
                         "banyak 30 karakter !"},
        {"x;drop", "Nama user tidak sah: hanya huruf kecil, angka dan garis bawah, diawali huruf, paling banyak "
                   "30 karakter !"},
        {"select", "Nama user \"select\" adalah kata khusus database, pilih nama lain !"},
        {"operator", "User operator sudah ada !"},
    };
    // These users are inserted directly, so the check under test is the one BtnBuatUser makes.
    // "operator" already exists as an account.
    exec("insert into orvena_db3.vuser (vuser, tipe, kd_div) values ('Budi Santoso', 'OPERATOR', '312'), "
         "('x;drop', 'OPERATOR', '312'), ('select', 'OPERATOR', '312')");
    auto *screen = openInput<THakMenuFrm>("OtoritasUser1");
    // The role count taken before must still hold after each refusal: nothing is created.
    const QString roles = scalar("select count(*) from pg_roles");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prompt.clearShown();
        ASSERT_TRUE(screen->QBrowse().locate("vuser", QLatin1String(c.name)));
        screen->pages()->setCurrentIndex(RightsScreen::BrowsePage);
        screen->pages()->setCurrentIndex(RightsScreen::InputPage);
        EXPECT_EQ(screen->EUser()->text(), QLatin1String(c.name));
        click(screen->BtnBuatUser());
        // Exactly one message, the one expected for this name.
        EXPECT_EQ(prompt.messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(scalar("select count(*) from pg_roles"), roles);
    }
}

// What the menu rights keep from a user, the database refuses too: a clerk (or a supervisor, for the rights)
// who reaches the statement another way is refused by the server.
TEST_F(RightsTest, ServerRefusesProtectedActionsToUsersWithoutTheRole) {
    // A posted document number is needed for the unpost statements below.
    const QString number = scalar("select no_nota from orvena_db3.bukti where ispost = '1' limit 1");
    const struct {
        const char *user;
        QString statement;
    } cases[] = {
        {"operator", "call orvena_db3.unpost('" + number + "')"},
        {"operator", "insert into orvena_db3.daftar_unpost (no_nota, alasan) values ('" + number + "', '-')"},
        {"operator", "update orvena_db3.permintaan_unpost set status = 'OK'"},
        {"operator", "update orvena_db3.tutup_buku set transaksi = localtimestamp"},
        {"operator", "call orvena_db3.proc_saldo_awal_tahun(2025, 'GW')"},
        {"operator", "insert into orvena_db3.proses_awal_tahun (tahun) values (2025)"},
        {"operator", "select orvena_db3.fcek_kata_kunci('rahsia')"},
        {"operator", "select * from orvena_kunci.kata_kunci"},
        {"operator", "insert into orvena_db3.menu_tipe (tipe) values ('X')"},
        {"operator", "update orvena_db3.vuser_menu set hak_input = '1'"},
        {"operator", "select orvena_db3.buat_user('tamu')"},
        {"supervisor", "insert into orvena_db3.menu_tipe (tipe) values ('X')"},
        {"supervisor", "update orvena_db3.vuser set tipe = 'ADMINISTRATOR' where vuser = 'supervisor'"},
        {"supervisor", "select orvena_db3.buat_user('tamu')"},
        {"supervisor", "call orvena_db3.ganti_kata_kunci('rahsia', 'abcdef')"},
    };
    // Each statement runs on the session's own connection after logging in as that user, without
    // going through any screen.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.user) + ": " + c.statement.toStdString());
        loginAs(c.user);
        try {
            session->connection().exec(c.statement);
            // If the statement runs, ADD_FAILURE records it and the loop goes on to the next case.
            ADD_FAILURE() << "not refused";
        } catch (const DbError &error) {
            // 42501 is PostgreSQL's insufficient-privilege state, so the refusal must come from
            // the server's rights and not from some other error.
            EXPECT_EQ(error.sqlState(), "42501") << error.message().toStdString();
        }
    }
    // None of the refused statements left anything behind: no type X, and the document is still
    // posted.
    EXPECT_EQ(scalar("select count(*) from orvena_db3.menu_tipe where tipe = 'X'"), "0");
    EXPECT_EQ(scalar("select ispost from orvena_db3.bukti where no_nota = '" + number + "'"), "1");
}

// "-" on the input page asks about the row it would delete, by its type and description, with "Tidak" as the
// button a hasty Return presses: No keeps the type and its rights rows, Yes deletes both. Reached by keys: Tab
// to the button, Space.
TEST_F(RightsTest, DeleteQuestionNamesTheTypeAndDefaultsToNo) {
    // A type with one detail row under a fixed imenu gives the delete something whose counts are
    // easy to check.
    exec("insert into orvena_db3.menu_tipe (tipe, keterangan) values ('UJIHAPUS', 'tipe untuk dihapus');"
         "insert into orvena_db3.menu_tipe_detail (imenu, tipe, nama_component, nama_menu, lvl, hak_browse, "
         "hak_input, hak_export, hak_design) values (990001, 'UJIHAPUS', 'File1', 'File', 0, '1', '1', '1', '1')");
    auto *screen = openEntry<TTipeMenuFrm>(QStringLiteral("ipeMenu1"));
    ASSERT_TRUE(screen);
    click(screen->button(QStringLiteral("BtnOk"))); // "&Refresh"
    ASSERT_TRUE(screen->QBrowse().locate("tipe", QStringLiteral("UJIHAPUS")));
    screen->pages()->setCurrentIndex(RightsScreen::InputPage);
    ASSERT_EQ(screen->QMaster().field("tipe").asString(), "UJIHAPUS");
    QPushButton *minus = screen->button(QStringLiteral("BtnDelete"));
    ASSERT_TRUE(minus);
    // the clerk tabs from the button before it
    QApplication::setActiveWindow(screen->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    screen->button(QStringLiteral("BtnSave"))->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), screen->button(QStringLiteral("BtnSave")));
    // Tab from BtnSave must land on BtnDelete, so the button is reachable by keys in that order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), minus);

    const struct {
        Prompt::Answer answer;
        const char *left; // menu_tipe rows | menu_tipe_detail rows afterwards
    } cases[] = {{Prompt::Answer::No, "1|1"}, {Prompt::Answer::Yes, "0|0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left);
        prompt.clearShown();
        prompt.answer(c.answer);
        // Space presses the focused delete button.
        QTest::keyClick(minus, Qt::Key_Space);
        ASSERT_EQ(prompt.shown().size(), 1) << prompt.texts().join(" | ").toStdString();
        EXPECT_EQ(prompt.shown().first().text, "Hapus data ini (UJIHAPUS - tipe untuk dihapus) ?");
        // Decline as the preset means a Return on the question answers No.
        EXPECT_EQ(prompt.shown().first().preset, Prompt::Default::Decline);
        EXPECT_EQ(scalar("select (select count(*) from orvena_db3.menu_tipe where tipe = 'UJIHAPUS') || '|' || "
                         "(select count(*) from orvena_db3.menu_tipe_detail where tipe = 'UJIHAPUS')"),
                  QLatin1String(c.left));
    }
    // After the delete the master dataset no longer shows UJIHAPUS. A closed or empty dataset
    // gives an empty string instead of a field read.
    EXPECT_NE(screen->QMaster().isOpen() && !screen->QMaster().isEmpty()
                  ? screen->QMaster().field("tipe").asString()
                  : QString(),
              "UJIHAPUS");
}
