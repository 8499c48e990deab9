/*
 * Drives the colour master screen through `MasterFixture` against a database that is created once
 * for the whole suite. The tests cover browse and editing modes, title-click sorting, the text
 * filter, incremental search, saving and its refusals, column layout kept in settings, and the
 * check-box columns. Each test opens the screen with `openColours`, then acts on its buttons, its
 * grid and its `Qmaster` dataset. It checks the outcome against direct SQL through `scalar`, or
 * against the messages and questions that the fixture's `prompt` records. The suite adds two
 * colours to the demo rows: the approved, lower-case "b07" and the unapproved "X90", which the
 * filter, search and check-box tests rely on.
 */
#include "master_fixture.h"

#include "master/masterscreens.h"
#include "master/tdaftarwarnafrm.h"
#include "widgets/datagrid.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

class ColourTest : public MasterFixture {
public:
    // Runs once before any test of the suite, so both added rows are seen by every test. "b07" has
    // `isfixed` '1' and a lower-case code, which tests that search ignores case. "X90" has
    // `isfixed` '0', so it is the row the filter must leave out.
    static void SetUpTestSuite() {
        createDatabase("master_colours");
        database->exec("insert into orvena_db3.warna_baru (kd_warna, warna, jns_warna, cw, isfixed) values "
                       "('b07', 'biru langit', 'BIRU', '0', '1'), ('X90', 'MERAH JAMBU', 'MERAH', '0', '0')");
    }

protected:
    // Opens the screen through the menu item "Warna1" with caption "&Warna". The result can be
    // null, which is why the first test asserts on it before use.
    TDaftarWarnaFrm *openColours() {
        auto *screen =
            open<TDaftarWarnaFrm>(openDaftarWarnaFrm, QStringLiteral("Warna1"), QStringLiteral("&Warna"));
        return screen;
    }
    // Collects one field from every row of `Qmaster` in the dataset's current order. Sort tests
    // can therefore read `first()` as the top row after a title click.
    QStringList column(TDaftarWarnaFrm *screen, const QString &field) const {
        QStringList values;
        const Dataset &list = screen->Qmaster();
        for (int row = 0; row < list.rowCount(); ++row)
            values << list.valueAt(row, list.field(field).index()).toString();
        return values;
    }
};

TEST_F(ColourTest, OpensMaximisedInBrowseModeWithEveryColour) {
    TDaftarWarnaFrm *screen = openColours();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "DaftarWarnaFrm");
    EXPECT_EQ(screen->headerPanel()->text(), "MASTER WARNA");
    EXPECT_TRUE(screen->isMaximized());
    EXPECT_TRUE(screen->BtnBrowse()->isChecked());
    EXPECT_FALSE(screen->BtnEditing()->isChecked());
    EXPECT_FALSE(screen->BtnSimpan()->isEnabled());
    EXPECT_TRUE(screen->wwDBGrid3()->isGridReadOnly());
    // Compares with the whole table, unapproved "X90" included. Browse mode lists every colour,
    // while the filter lists approved ones only.
    EXPECT_EQ(screen->Qmaster().rowCount(), scalar("select count(*) from orvena_db3.warna_baru").toInt());
    EXPECT_EQ(screen->wwDBGrid3()->titleOfColumn(0), "KODE");
    // The export button reads as on every other screen.
    auto *exportButton = screen->findChild<QPushButton *>(QStringLiteral("BtnExport"));
    ASSERT_TRUE(exportButton);
    EXPECT_EQ(exportButton->text(), "&Export");
}

TEST_F(ColourTest, TitleClicksSortAscendingThenDescendingWhicheverColumn) {
    TDaftarWarnaFrm *screen = openColours();
    // The first click on a column sorts it ascending and a second click on the same column flips
    // it to descending. Clicking a different column starts again at ascending, as the `kd_warna`
    // click shows.
    screen->wwDBGrid3TitleButtonClick("warna");
    EXPECT_EQ(screen->sortDirection(), " ASC");
    EXPECT_EQ(column(screen, "warna").first(),
              scalar("select warna from orvena_db3.warna_baru order by warna asc limit 1"));
    screen->wwDBGrid3TitleButtonClick("warna");
    EXPECT_EQ(screen->sortDirection(), " DESC");
    EXPECT_EQ(column(screen, "warna").first(),
              scalar("select warna from orvena_db3.warna_baru order by warna desc limit 1"));
    screen->wwDBGrid3TitleButtonClick("kd_warna");
    EXPECT_EQ(screen->sortDirection(), " ASC");
    EXPECT_EQ(column(screen, "kd_warna").first(),
              scalar("select kd_warna from orvena_db3.warna_baru order by kd_warna asc limit 1"));

    // The refusal leaves the last direction, " ASC" from the `kd_warna` click, in place.
    screen->wwDBGrid3TitleButtonClick("tgl_insert"); // stored, but not a column of the grid
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, tidak bisa diurutkan menurut tgl_insert !"});
    EXPECT_EQ(screen->sortDirection(), " ASC");
}

TEST_F(ColourTest, FilterListsApprovedColoursContainingTheTextAnywhereAndBindsIt) {
    TDaftarWarnaFrm *screen = openColours();
    // Each case pairs a search text with the approved codes it must list. The matches come from
    // the name, the kind or the user stamp, and a quote-laden text must simply match nothing.
    const struct {
        const char *text;
        QStringList codes;
    } cases[] = {
        {"MERAH", {"A01"}},                               // X90 "MERAH JAMBU" is not approved
        {"BIRU", {"B02", "b07"}},                         // in the name or the kind
        {"langit", {"b07"}},                              // anywhere in the text
        {"admin", {"A01", "B02", "C03", "D04", "Z01"}},   // the user stamp is a column too
        {"' or '1'='1", {}},                              // quotes are text, not SQL
        {"", {"A01", "B02", "C03", "D04", "Z01", "b07"}}, // every approved colour
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        screen->ECari2()->setText(c.text);
        // `BtnfilterClick` returns true once the list is reloaded with the text in `ECari2`. An
        // empty text lists every approved colour.
        EXPECT_TRUE(screen->BtnfilterClick());
        QStringList codes = column(screen, "kd_warna");
        // Ordered by the leftmost column.
        QStringList expectedOrder;
        // Takes every code in the server's own `kd_warna` order and keeps those the screen
        // returned. For "BIRU" this yields B02 then b07 in that collation, so the comparison
        // checks the order without the test assuming how the server sorts case.
        for (const QString &code :
             QString::fromStdString(database->scalar("select string_agg(kd_warna, ',' order by kd_warna) "
                                                     "from orvena_db3.warna_baru"))
                 .split(','))
            if (codes.contains(code))
                expectedOrder << code;
        EXPECT_EQ(codes, expectedOrder);
        // After the order check, both lists are sorted so that the set of codes can be compared
        // regardless of order.
        codes.sort();
        QStringList expected = c.codes;
        expected.sort();
        EXPECT_EQ(codes, expected);
    }
    // No case, the quoted one included, may raise a message.
    EXPECT_TRUE(prompt.messages().isEmpty());
}

TEST_F(ColourTest, OtomatisMovesToTheFirstRowBeginningWithTheTextIgnoringCase) {
    TDaftarWarnaFrm *screen = openColours();
    // Sorts by `kd_warna`, the leftmost column, because the automatic search looks only there, as
    // the hint shown on ticking says.
    screen->wwDBGrid3TitleButtonClick("kd_warna");
    screen->cbOtomatis2()->click();
    // Ticking "otomatis" shows this hint once. Afterwards every change of the text moves the
    // cursor.
    EXPECT_EQ(
        prompt.messages(),
        QStringList{
            "Mencari data pada kolom paling kiri.\nUrutkan data terlebih dahulu supaya mudah mencari !"});
    // "b" lands on B02, the first row beginning with b ignoring case, so B02 sorts ahead of b07
    // here.
    screen->ECari2()->setText("b");
    EXPECT_EQ(screen->Qmaster().field("kd_warna").asString(), "B02");
    screen->ECari2()->setText("b0");
    EXPECT_EQ(screen->Qmaster().field("kd_warna").asString(), "B02");
    // "B07" matches the lower-case "b07", which shows that the match ignores case.
    screen->ECari2()->setText("B07");
    EXPECT_EQ(screen->Qmaster().field("kd_warna").asString(), "b07");
    // A text no row begins with leaves the cursor on the last match.
    screen->ECari2()->setText("QQ");
    EXPECT_EQ(screen->Qmaster().field("kd_warna").asString(), "b07");

    // Unticked, typing does not move.
    screen->cbOtomatis2()->click();
    // With the box unticked, a text that would match "A01" leaves the cursor where it was.
    screen->ECari2()->setText("a");
    EXPECT_EQ(screen->Qmaster().field("kd_warna").asString(), "b07");
}

TEST_F(ColourTest, EditingStoresRowsAndSimpanStampsAndReturnsToBrowseMode) {
    TDaftarWarnaFrm *screen = openColours();
    // Editing mode makes the grid writable. `insertRow` then enables "&Simpan".
    screen->BtnEditingClick();
    EXPECT_FALSE(screen->wwDBGrid3()->isGridReadOnly());
    EXPECT_TRUE(screen->BtnEditing()->isChecked());
    ASSERT_TRUE(screen->insertRow());
    EXPECT_TRUE(screen->BtnSimpan()->isEnabled());
    Dataset &list = screen->Qmaster();
    list.field("kd_warna").setValue("N01");
    list.field("warna").setValue("NILA TUA");
    list.field("isfixed").setValue("1");

    // Back to browse mode and filtering wait for "&Simpan".
    EXPECT_FALSE(screen->BtnBrowseClick());
    // Leaving for browse mode and filtering are both refused while changes are unsaved. Their two
    // messages are recorded in this order.
    EXPECT_FALSE(screen->BtnfilterClick());
    EXPECT_EQ(prompt.messages(),
              (QStringList{"Simpan/ Posting Data Dulu !",
                           "Mode CARI berfungsi jika perubahan data sudah di-POSTING/ SIMPAN !"}));
    EXPECT_TRUE(screen->BtnEditing()->isChecked());

    // Saving stamps `opr_insert` with the logged-in user ("operator" in this fixture) and sets
    // `tgl_insert`, then returns to browse mode with a read-only grid.
    ASSERT_TRUE(screen->BtnSimpanClick()) << prompt.texts().join(" | ").toStdString();
    EXPECT_FALSE(screen->BtnSimpan()->isEnabled());
    EXPECT_TRUE(screen->BtnBrowse()->isChecked());
    EXPECT_TRUE(screen->wwDBGrid3()->isGridReadOnly());
    // The boolean `tgl_insert is not null` concatenates as "true" in PostgreSQL, so one string
    // checks the name, the stamp and the date at once.
    EXPECT_EQ(scalar("select warna || ' ' || opr_insert || ' ' || (tgl_insert is not null) "
                     "from orvena_db3.warna_baru where kd_warna = 'N01'"),
              "NILA TUA operator true");

    // "&Simpan" after the rows were stored on leaving them just finishes.
    screen->BtnEditingClick();
    // Second round: the row is posted directly on the dataset, yet "&Simpan" stays enabled until
    // clicked, and clicking it only finishes the editing.
    ASSERT_TRUE(list.locate("kd_warna", "N01"));
    list.edit();
    list.field("warna").setValue("NILA MUDA");
    list.post();
    EXPECT_TRUE(screen->BtnSimpan()->isEnabled());
    EXPECT_TRUE(screen->BtnSimpanClick());
    EXPECT_FALSE(screen->BtnSimpan()->isEnabled());
    EXPECT_EQ(scalar("select warna from orvena_db3.warna_baru where kd_warna = 'N01'"), "NILA MUDA");
}

TEST_F(ColourTest, RefusedRowsStayForCorrection) {
    TDaftarWarnaFrm *screen = openColours();
    screen->BtnEditingClick();
    ASSERT_TRUE(screen->insertRow());
    Dataset &list = screen->Qmaster();
    list.field("kd_warna").setValue("A01");
    list.field("warna").setValue("MERAH LAGI");
    list.field("isfixed").setValue("1");
    // A code that already exists is refused. The inserted row keeps its input and stays in Insert
    // state, so the user can correct it.
    EXPECT_FALSE(screen->BtnSimpanClick());
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, kode A01 sudah ada !"});
    EXPECT_EQ(list.state(), Dataset::State::Insert);
    EXPECT_EQ(list.field("warna").asString(), "MERAH LAGI");
    EXPECT_TRUE(screen->BtnSimpan()->isEnabled());

    // Clears the recorded prompts so the next assertion sees only the new message.
    prompt.clearShown();
    // An emptied `isfixed` is refused as a required field, even with a free code "N02".
    list.field("isfixed").clear();
    list.field("kd_warna").setValue("N02");
    EXPECT_FALSE(screen->BtnSimpanClick());
    EXPECT_EQ(prompt.messages(), QStringList{"Isian ISFIXED harus diisi."});
    // Discards the pending insert before moving to another row.
    list.cancel();

    // A colour on documents is not deleted.
    ASSERT_TRUE(list.locate("kd_warna", "A01"));
    // Answers Yes in advance, so the refusal below comes from the document check and not from the
    // user declining.
    prompt.clearShown();
    prompt.answer(Prompt::Answer::Yes);
    EXPECT_FALSE(screen->deleteRow());
    // The question names the code and the stored name of the row. The name is read from the
    // database so the test does not depend on the demo text.
    EXPECT_EQ(prompt.questions(),
              QStringList{"Hapus data ini (A01 - " +
                          scalar("select warna from orvena_db3.warna_baru where kd_warna = 'A01'") + ") ?"});
    EXPECT_EQ(prompt.messages(),
              QStringList{"Maaf, kode A01 masih dipakai di dokumen, tidak bisa dihapus !"});
    EXPECT_EQ(scalar("select count(*) from orvena_db3.warna_baru where kd_warna = 'A01'"), "1");
}

TEST_F(ColourTest, AColourNotApprovedLeavesTheSessionsColourListButStaysHere) {
    // Opens the session's shared colour list before the change. It lists approved colours, C03
    // among them.
    session->QWarna->open();
    const int offered = session->QWarna->rowCount();
    EXPECT_TRUE(session->QWarna->locate("kd_warna", "C03"));

    TDaftarWarnaFrm *screen = openColours();
    screen->BtnEditingClick();
    Dataset &list = screen->Qmaster();
    ASSERT_TRUE(list.locate("kd_warna", "C03"));
    list.edit();
    // Un-approving C03 and saving must remove it from the shared list once that list is refreshed.
    list.field("isfixed").setValue("0");
    ASSERT_TRUE(screen->BtnSimpanClick()) << prompt.texts().join(" | ").toStdString();

    session->QWarna->refresh();
    EXPECT_EQ(session->QWarna->rowCount(), offered - 1);
    EXPECT_FALSE(session->QWarna->locate("kd_warna", "C03"));
    // The screen's own list still holds C03 after the tab is shown again, because browse mode
    // lists every colour.
    screen->TabSheet3Show();
    EXPECT_TRUE(list.locate("kd_warna", "C03"));
}

TEST_F(ColourTest, TheColumnLayoutIsKeptInTheUsersSettings) {
    TDaftarWarnaFrm *screen = openColours();
    QHeaderView *header = screen->wwDBGrid3()->view()->horizontalHeader();
    // Moves logical column 1 (WARNA) to the visual first place. `leftmostField` follows the visual
    // order and reports "warna".
    header->moveSection(1, 0); // WARNA first
    // The width is set on logical section 1, which keeps the same index after the move.
    header->resizeSection(1, 333);
    EXPECT_EQ(screen->leftmostField(), "warna");
    // Closing writes the header state into `QSettings` under the organisation
    // `SettingsOrganization`, the application "DaftarWarnaFrm" and the key "wwDBGrid3/header".
    screen->close();
    EXPECT_TRUE(
        QSettings(TDaftarWarnaFrm::SettingsOrganization, "DaftarWarnaFrm").contains("wwDBGrid3/header"));

    // A new screen restores both the moved column and the 333-pixel width.
    TDaftarWarnaFrm *again = openColours();
    EXPECT_EQ(again->leftmostField(), "warna");
    EXPECT_EQ(again->wwDBGrid3()->view()->horizontalHeader()->sectionSize(1), 333);
}

TEST_F(ColourTest, ApprovalAndCwAreCheckBoxesThatStoreOnlyOneOrZero) {
    TDaftarWarnaFrm *screen = openColours();
    ASSERT_TRUE(screen);
    // The window is shown and waited for so that `visualRect` and the simulated clicks use real
    // geometry.
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    DataGrid *grid = screen->wwDBGrid3();
    QTableView *view = grid->view();
    const int cw = grid->columnOfField("cw");
    const int fixed = grid->columnOfField("isfixed");
    EXPECT_TRUE(grid->isCheckBoxColumn(cw));
    EXPECT_TRUE(grid->isCheckBoxColumn(fixed));
    // The `isfixed` column must be at least as wide as the check box needs, and that need must be
    // above zero.
    EXPECT_GE(view->columnWidth(fixed), grid->requiredColumnWidth(fixed));
    EXPECT_GT(grid->requiredColumnWidth(fixed), 0) << "room for the box";

    // Browse mode: a click changes nothing.
    Dataset &list = screen->Qmaster();
    // "X90" is seeded with `cw` '0' and `isfixed` '0', so every tick below is a visible change.
    ASSERT_TRUE(list.locate("kd_warna", "X90"));
    const int row = list.currentRow();
    // Gives the centre of the cell in the X90 row of a column, where a mouse click lands on the
    // check box.
    auto centre = [&](int column) { return view->visualRect(view->model()->index(row, column)).center(); };
    // In browse mode the click must leave the dataset in Browse state, so nothing is edited.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(fixed));
    EXPECT_EQ(list.state(), Dataset::State::Browse);

    // Editing mode: a click on the box approves the colour, the space bar ticks CW; a typed character goes
    // nowhere, so no colour is hidden from the documents by a slip of the finger.
    screen->BtnEditingClick();
    // A click toggles `isfixed` from "0" to "1".
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(fixed));
    EXPECT_EQ(list.field("isfixed").asString(), "1");
    grid->setCurrentCell(row, cw);
    // The space bar on the `cw` cell toggles it from "0" to "1".
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(list.field("cw").asString(), "1");
    grid->setCurrentCell(row, fixed);
    // A printable key must open no editor and must leave "1" untouched.
    QTest::keyClicks(view, "y");
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(list.field("isfixed").asString(), "1");
    ASSERT_TRUE(screen->BtnSimpanClick()) << prompt.texts().join(" | ").toStdString();
    // `cw || isfixed` gives "11" once both are ticked and saved.
    EXPECT_EQ(scalar("select cw || isfixed from orvena_db3.warna_baru where kd_warna = 'X90'"), "11");

    // Unticking stores "0".
    screen->BtnEditingClick();
    ASSERT_TRUE(list.locate("kd_warna", "X90"));
    grid->setCurrentCell(list.currentRow(), cw);
    // A second space toggles `cw` back, so the stored pair becomes "01".
    QTest::keyClick(view, Qt::Key_Space);
    ASSERT_TRUE(screen->BtnSimpanClick()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(scalar("select cw || isfixed from orvena_db3.warna_baru where kd_warna = 'X90'"), "01");
}
