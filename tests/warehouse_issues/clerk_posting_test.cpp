#include "issues_fixture.h"

#include "widgets/datagrid.h"
#include "widgets/lookuplist.h"

#include <QCheckBox>
#include <QLabel>

// Posting an issue as the clerk does it, with the mouse and the keys: "Posting" ticked and Alt+S. A posting
// follows only a document whose lines are all saved and that has lines; a refused posting leaves the screen
// as it was before it was tried (Posting unticked, the message shown once), and the clicks into the grid that
// follow store nothing and post nothing.
class ClerkPostingTest : public IssuesTest {
public:
    static void SetUpTestSuite() {
        createIssuesDatabase("warehouse_issues_clerk_posting");
        receive("30.14699", "A01", 10, 8); // 8 cones at 1.25 kg
    }

protected:
    TValidasiKeluarBBFrm *start() {
        TValidasiKeluarBBFrm *screen = openIssue();
        if (!screen)
            return nullptr;
        showOnScreen(*screen);
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen)) << "Alt+S reaches the buttons of the active window";
        screen->pages()->setCurrentIndex(DocumentScreen::InputPage);
        QTest::mouseClick(screen->button("BtnBaru"), Qt::LeftButton);
        QApplication::processEvents();
        return screen;
    }
    static void clickCell(DocumentScreen &screen, const char *field) {
        DataGrid *grid = screen.wwDBGrid1();
        QTableView *view = grid->view();
        const QModelIndex cell = view->model()->index(qMax(0, grid->currentRow()), grid->columnOfField(field));
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QApplication::processEvents();
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, key, modifiers);
        // A button's Alt key clicks it as a mouse click would, a moment later.
        if (modifiers & Qt::AltModifier)
            QTest::qWait(200);
        QApplication::processEvents();
    }
    static void tickPosting(DocumentScreen &screen) {
        QTest::mouseClick(screen.postingBox(), Qt::LeftButton, {}, QPoint(8, screen.postingBox()->height() / 2));
        QApplication::processEvents();
        ASSERT_TRUE(screen.postingBox()->isChecked());
    }
    // A line of the test yarn's A01 row with `pieces` taken, typed as the clerk does; not saved.
    void typeLine(TValidasiKeluarBBFrm &screen, const char *pieces) {
        clickCell(screen, "qty8"); // entering the grid stores the header and starts the first line
        ASSERT_EQ(screen.QDetail().state(), Dataset::State::Insert) << prompt.texts().join(" | ").toStdString();
        ASSERT_TRUE(pick(screen, "UJI", "MERAH"));
        typeInto(screen, "qty8", QLatin1String(pieces));
        clickCell(screen, "status");
        LookupList *directions = screen.lookupList("status");
        ASSERT_TRUE(directions && directions->isOpen());
        press(Qt::Key_Return);
        ASSERT_FALSE(screen.QDetail().field("status").asString().isEmpty());
    }
    std::string stored(DocumentScreen &screen) const {
        const std::string ibukti = screen.QMaster().field("ibukti").asString().toStdString();
        return scalar("select ispost || ' ' || coalesce(no_nota, '-') || ' ' || "
                      "(select count(*) from orvena_db3.bukti_detail4 d where d.ibukti = h.ibukti) "
                      "from orvena_db3.bukti4 h where ibukti = " + ibukti);
    }
};

// The line takes more than the stock: Alt+S shows the stock message once, "Posting" is unticked and the
// document stays unposted without number; clicking back into the grid to correct the line stores nothing
// and posts nothing. Corrected, the document is posted with its line.
TEST_F(ClerkPostingTest, ARefusedLineKeepsTheDocumentUnpostedAndTheClerkCorrectsIt) {
    TValidasiKeluarBBFrm *screen = start();
    ASSERT_TRUE(screen);
    ASSERT_NO_FATAL_FAILURE(typeLine(*screen, "9"));
    tickPosting(*screen);
    prompt.clearShown();
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(prompt.messages(), QStringList{"Tidak boleh lebih dari Stok Gudang !"});
    EXPECT_FALSE(screen->postingBox()->isChecked()) << "a refused posting unticks Posting";
    EXPECT_EQ(stored(*screen), "0 - 0");
    EXPECT_TRUE(screen->isPageVisible(DocumentScreen::BrowsePage) == false) << "still an unposted document";

    prompt.clearShown();
    clickCell(*screen, "qty8");
    EXPECT_TRUE(prompt.shown().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(stored(*screen), "0 - 0") << "entering the grid neither posts nor numbers";
    EXPECT_EQ(screen->QDetail().state(), Dataset::State::Insert) << "the line is still there to correct";
    EXPECT_DOUBLE_EQ(screen->QDetail().field("qty8").asFloat(), 9);

    // "Posting" ticked and the grid entered without Alt+S: the header is stored unposted, and the clerk is
    // told that the tick was dropped (the box never shows a posting that is not stored).
    tickPosting(*screen);
    clickCell(*screen, "qty8");
    EXPECT_EQ(prompt.messages(), QStringList{"Centang Posting dilepas: isi dan simpan barisnya dulu, lalu centang "
                                             "Posting dan Simpan !"});
    EXPECT_EQ(stored(*screen), "0 - 0");
    EXPECT_FALSE(screen->postingBox()->isChecked());
    prompt.clearShown();

    typeInto(*screen, "qty8", "8");
    tickPosting(*screen);
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    const QString number = screen->QMaster().field("no_nota").asString();
    EXPECT_TRUE(number.startsWith("682-")) << number.toStdString();
    EXPECT_EQ(stored(*screen), "1 " + number.toStdString() + " 1");
}

// The server refuses the posting (the stock went to another issue meanwhile): the message once, Posting
// unticked, and the clicks into the grid that follow try nothing again.
TEST_F(ClerkPostingTest, APostingTheServerRefusesIsNotTriedAgainOnEveryClick) {
    receive("30.14699", "A01", 2.5, 2);
    TValidasiKeluarBBFrm *screen = start();
    ASSERT_TRUE(screen);
    ASSERT_NO_FATAL_FAILURE(typeLine(*screen, "2"));
    ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
    ASSERT_EQ(stored(*screen), "0 - 1") << prompt.texts().join(" | ").toStdString();
    // Another issue takes the whole stock of the row and is posted.
    database->exec("do $$ declare h integer; begin "
                   "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status) "
                   "values ('686', localtimestamp(0), '0', 'E', '220', 'OUT') returning ibukti into h; "
                   "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, kd_sub_lokasi, kd_sub_lokasi2, "
                   "  qty3, qty8, status) "
                   "select h, '30.14699', 'A01', '30-10000', '30-00000', sum(qty_in - qty_out), "
                   "       sum(qty_in2 - qty_out2), 'LUSI' "
                   "from orvena_db3.gd_stok4 where kd_item = '30.14699' and kd_warna = 'A01'; "
                   "update orvena_db3.bukti4 set ispost = '1' where ibukti = h; end $$;");
    tickPosting(*screen);
    prompt.clearShown();
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(prompt.messages().size(), 1) << prompt.texts().join(" | ").toStdString();
    EXPECT_TRUE(prompt.messages().first().startsWith("Tidak boleh lebih dari Stok Gudang !"))
        << prompt.messages().first().toStdString();
    EXPECT_FALSE(screen->postingBox()->isChecked());
    EXPECT_EQ(screen->QMaster().state(), Dataset::State::Browse) << "nothing but the tick was typed";
    EXPECT_EQ(stored(*screen), "0 - 1");

    prompt.clearShown();
    for (const char *cell : {"qty8", "status", "qty8"})
        clickCell(*screen, cell);
    EXPECT_TRUE(prompt.shown().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(stored(*screen), "0 - 1");
}

// The only line cancelled with Escape: the document has no line and its posting is refused with a message;
// it is neither posted nor numbered.
TEST_F(ClerkPostingTest, AnIssueWithoutLinesIsNotPosted) {
    TValidasiKeluarBBFrm *screen = start();
    ASSERT_TRUE(screen);
    clickCell(*screen, "qty8");
    ASSERT_EQ(screen->QDetail().state(), Dataset::State::Insert);
    press(Qt::Key_Escape);
    ASSERT_EQ(screen->QDetail().rowCount(), 0);
    tickPosting(*screen);
    prompt.clearShown();
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, dokumen tanpa baris tidak bisa di-POST ! Isi barisnya dulu."});
    EXPECT_FALSE(screen->postingBox()->isChecked());
    EXPECT_EQ(stored(*screen), "0 - 0");

    // A new document ticked before its first save is stored, not posted.
    prompt.answer(Prompt::Answer::Yes);
    QTest::mouseClick(screen->button("BtnBaru"), Qt::LeftButton);
    ASSERT_EQ(screen->QMaster().state(), Dataset::State::Insert);
    tickPosting(*screen);
    prompt.clearShown();
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, dokumen tanpa baris tidak bisa di-POST ! Isi barisnya dulu."});
    EXPECT_EQ(stored(*screen), "0 - 0");
}
