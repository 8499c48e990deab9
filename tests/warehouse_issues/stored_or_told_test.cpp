#include "issues_fixture.h"

#include "widgets/datagrid.h"
#include "widgets/datepicker.h"
#include "widgets/lookuplist.h"

#include <QCheckBox>

// What the issue screen shows is what is stored, or the screen says why not: "&Simpan" stores the line being
// typed (or refuses it with its reason), "Ba&tal" after "&Baru" goes back to a document its life can go on
// with, typed figures are kept as typed or refused with the reason, and the page keys never change a date.
class StoredOrToldTest : public IssuesTest {
public:
    static void SetUpTestSuite() {
        createIssuesDatabase("warehouse_issues_stored_or_told");
        receive("30.14699", "A01", 10, 8); // 8 cones at 1.25 kg
    }

protected:
    TValidasiKeluarBBFrm *start() {
        TValidasiKeluarBBFrm *screen = openIssue();
        if (!screen)
            return nullptr;
        showOnScreen(*screen);
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
        EXPECT_EQ(screen->pages()->currentIndex(), DocumentScreen::InputPage) << "opens on the input page";
        press(Qt::Key_B, Qt::AltModifier);
        return screen;
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, key, modifiers);
        if (modifiers & Qt::AltModifier)
            QTest::qWait(200);
        QApplication::processEvents();
    }
    // A line of the test yarn's A01 row taking `pieces`, typed and left in the grid unsaved.
    void typeLine(TValidasiKeluarBBFrm &screen, const char *pieces) {
        press(Qt::Key_Return, Qt::ControlModifier); // into the grid
        ASSERT_EQ(screen.QDetail().state(), Dataset::State::Insert) << prompt.texts().join(" | ").toStdString();
        if (LookupList *items = screen.lookupList("kd_item"); items && items->isOpen())
            items->hide();
        ASSERT_TRUE(pick(screen, "UJI", "MERAH"));
        screen.QDetail().field("status").setValue("LUSI");
        typeInto(screen, "qty8", QLatin1String(pieces));
    }
    std::string storedLines(DocumentScreen &screen) const {
        return scalar("select coalesce(string_agg(qty8::numeric(10,2)::text, ' ' order by ibukti_detail), '-') "
                      "from orvena_db3.bukti_detail4 where ibukti = " +
                      screen.QMaster().field("ibukti").asString().toStdString());
    }
};

// Alt+S with a line in the grid stores it; a refused line keeps its input and says why, and the database
// keeps the line as it was stored.
TEST_F(StoredOrToldTest, SimpanStoresTheLineBeingTypedOrSaysWhyNot) {
    TValidasiKeluarBBFrm *screen = start();
    ASSERT_TRUE(screen);
    ASSERT_NO_FATAL_FAILURE(typeLine(*screen, "2"));
    prompt.clearShown();
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(storedLines(*screen), "2.00");
    EXPECT_EQ(screen->QDetail().state(), Dataset::State::Browse);
    EXPECT_EQ(screen->wwDBGrid1()->currentRow(), 0) << "the cursor stays on the stored line";

    // Too many cones: refused with the reason, the input stays, the stored line does not change.
    typeInto(*screen, "qty8", "9");
    prompt.clearShown();
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(prompt.messages(), QStringList{"Tidak boleh lebih dari Stok Gudang !"});
    EXPECT_EQ(storedLines(*screen), "2.00");
    EXPECT_EQ(screen->QDetail().state(), Dataset::State::Edit) << "the typed line stays to be corrected";
    EXPECT_DOUBLE_EQ(screen->QDetail().field("qty8").asFloat(), 9);

    // Corrected, Alt+S stores it.
    typeInto(*screen, "qty8", "3");
    prompt.clearShown();
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(storedLines(*screen), "3.00");
}

// "&Baru" over the stored unposted issue, Yes (the issue stays stored), then "Ba&tal": the stored issue is
// back as stored and can be posted; another time, deleted.
TEST_F(StoredOrToldTest, BatalAfterBaruGoesBackToTheStoredDocumentWhichCanBePostedOrDeleted) {
    for (const bool post : {true, false}) {
        SCOPED_TRACE(post ? "posted" : "deleted");
        TValidasiKeluarBBFrm *screen = start();
        ASSERT_TRUE(screen);
        ASSERT_NO_FATAL_FAILURE(typeLine(*screen, "1"));
        ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
        const QString ibukti = screen->QMaster().field("ibukti").asString();

        prompt.answer(Prompt::Answer::Yes);
        press(Qt::Key_B, Qt::AltModifier);
        EXPECT_EQ(prompt.questions(), QStringList{"Data belum di-POSTING, batalkan ?"});
        ASSERT_EQ(screen->QMaster().state(), Dataset::State::Insert);
        press(Qt::Key_T, Qt::AltModifier);
        EXPECT_EQ(screen->QMaster().state(), Dataset::State::Browse);
        EXPECT_EQ(screen->QMaster().field("ibukti").asString(), ibukti) << "the stored issue is shown again";
        EXPECT_EQ(screen->QDetail().rowCount(), 1);
        EXPECT_EQ(screen->life().state(), DocumentLife::State::Saved);
        EXPECT_EQ(screen->EditCari()->text(), ibukti);

        prompt.clearShown();
        if (post) {
            press(Qt::Key_O, Qt::AltModifier);
            press(Qt::Key_S, Qt::AltModifier);
            EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
            EXPECT_EQ(scalar("select ispost || ' ' || left(no_nota, 4) from orvena_db3.bukti4 where ibukti = " +
                             ibukti.toStdString()),
                      "1 682-");
        } else {
            prompt.answer(Prompt::Answer::Yes);
            press(Qt::Key_H, Qt::AltModifier);
            EXPECT_EQ(scalar("select count(*) from orvena_db3.bukti4 where ibukti = " + ibukti.toStdString()), "0");
            EXPECT_EQ(screen->life().state(), DocumentLife::State::None);
        }
        prompt.allowUnusedAnswers();
        ScriptedPrompt closing;
        closing.allowUnusedAnswers();
        closing.answer(Prompt::Answer::Ok);
        screen->close();
    }
}

// A figure with more decimals than its column keeps is refused with the column and its decimals, never
// stored rounded; the refused text changes nothing.
TEST_F(StoredOrToldTest, TypedFiguresAreKeptAsTypedOrRefusedWithTheReason) {
    TValidasiKeluarBBFrm *screen = start();
    ASSERT_TRUE(screen);
    ASSERT_NO_FATAL_FAILURE(typeLine(*screen, "2"));
    prompt.clearShown();
    typeInto(*screen, "qty3", "1.123456");
    ASSERT_EQ(prompt.messages().size(), 1) << prompt.texts().join(" | ").toStdString();
    EXPECT_TRUE(prompt.messages().first().startsWith("Isian "));
    EXPECT_TRUE(prompt.messages().first().endsWith(" paling banyak 4 angka di belakang titik: 1.123456"))
        << prompt.messages().first().toStdString();
    EXPECT_DOUBLE_EQ(screen->QDetail().field("qty3").asFloat(), 2.5) << "the refused text changed nothing";
    QApplication::processEvents();
    QTableView *grid = screen->wwDBGrid1()->view();
    if (auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex())))
        QTest::keyClick(editor, Qt::Key_Escape);
    prompt.clearShown();
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(scalar("select qty8::numeric(10,2) || ' ' || qty3::numeric(10,2) from orvena_db3.bukti_detail4 "
                     "where ibukti = " + screen->QMaster().field("ibukti").asString().toStdString()),
              "2.00 2.50");
}

// Ctrl+PgDown and Ctrl+PgUp switch the pages, also from a date field of the browse page, whose date stays.
TEST_F(StoredOrToldTest, PageKeysSwitchPagesAndNeverChangeADate) {
    TValidasiKeluarBBFrm *screen = openIssue();
    ASSERT_TRUE(screen);
    showOnScreen(*screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    QApplication::processEvents();
    ASSERT_EQ(screen->pages()->currentIndex(), DocumentScreen::InputPage);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(screen->pages()->currentIndex(), DocumentScreen::BrowsePage);
    EXPECT_EQ(QApplication::focusWidget() == screen->vTglAwal() ||
                  screen->vTglAwal()->isAncestorOf(QApplication::focusWidget()),
              true)
        << "the browse page starts in Tgl. Awal";
    const QDate start = screen->vTglAwal()->pickedDate();
    const QDate end = screen->vTglAkhir()->pickedDate();
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(screen->pages()->currentIndex(), DocumentScreen::InputPage);
    EXPECT_EQ(screen->vTglAwal()->pickedDate(), start);
    EXPECT_EQ(screen->vTglAkhir()->pickedDate(), end);
}
