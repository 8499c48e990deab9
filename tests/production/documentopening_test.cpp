#include "hasilcelup_fixture.h"

#include "documents/documentscreen.h"
#include "widgets/datagrid.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

class DocumentOpeningTest : public HasilCelupTest {
protected:
    void SetUp() override { createDatabase(); }

    // What the session's hooks and the screen's creation saw; a member, so it outlives the screens the
    // fixture closes after the test.
    QStringList journal;
};

QString stateAtShow(QWidget *shown) {
    auto *s = static_cast<DocumentScreen *>(shown);
    return QStringList{QStringLiteral("show"),
                       s->windowTitle(),
                       s->headerPanel()->text(),
                       QString::number(s->pages()->currentIndex()),
                       s->QMaster().isReadOnly() ? QStringLiteral("read-only") : QStringLiteral("editable"),
                       s->transactionCode()}
        .join(QStringLiteral(" | "));
}

} // namespace

// The document opening routine: the rights of the menu item are looked up before the screen is created (its
// creation sees them), then input page, read-only data without the input right, caption, codes, header panel
// and the grid settings of caption + "1" / "2" are all in place before the screen is shown. Every call makes
// a new window; a window closed stores its grid settings under the same sections.
TEST_F(DocumentOpeningTest, RightsFirstThenEveryStepBeforeTheScreenIsShown) {
    database->exec("update orvena_db3.vuser_menu b set hak_input = '0', hak_export = '1', hak_design = '0' "
                   "from orvena_db3.menu_tipe_detail a where a.imenu = b.imenu and "
                   "a.nama_component = 'HasilPencelupan1' and b.vuser = 'operator'");
    loginAs("operator");
    session->readGridSettings = [&](const QString &section, DataGrid &) { journal << "read " + section; };
    session->writeGridSettings = [&](const QString &section, const DataGrid &) {
        journal << "write " + section;
    };
    session->showScreen = [&](QWidget *shown) {
        journal << stateAtShow(shown);
        shown->show();
    };
    const auto create = [&](DocumentSession &current) -> DocumentScreen * {
        journal << QStringLiteral("create input=%1 export=%2 design=%3")
                       .arg(int(current.inputRight))
                       .arg(int(current.exportRight))
                       .arg(int(current.designRight));
        return new THasilCelupFrm(current);
    };
    const QStringList codes{QStringLiteral("21"), QStringLiteral("21"), QStringLiteral("21")};
    screen = qobject_cast<THasilCelupFrm *>(
        openDocumentScreen(create, QStringLiteral("HasilPencelupan1"), QStringLiteral("792"),
                           QStringLiteral("792. Hasil &Pencelupan"), codes));
    ASSERT_TRUE(screen);
    const QString shown = QStringLiteral("show | 792. HASIL PENCELUPAN | 792. HASIL PENCELUPAN | ") +
                          QString::number(DocumentScreen::InputPage) + QStringLiteral(" | read-only | 792");
    EXPECT_EQ(journal, (QStringList{"create input=0 export=1 design=0", "read 792. HASIL PENCELUPAN1",
                                    "read 792. HASIL PENCELUPAN2", shown}));
    EXPECT_EQ(screen->stageCode(2), "21");
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(screen->exportButtons().isEmpty());
    for (QPushButton *button : screen->exportButtons())
        EXPECT_FALSE(button->isHidden());
    EXPECT_TRUE(screen->button("BtnDesign2")->isHidden());
    EXPECT_TRUE(screen->button("BtnHapus")->isHidden()) << "deleting a document needs the input right";

    QPointer<DocumentScreen> second =
        openDocumentScreen(create, QStringLiteral("HasilPencelupan1"), QStringLiteral("792"),
                           QStringLiteral("792. Hasil &Pencelupan"), codes);
    ASSERT_TRUE(second);
    EXPECT_NE(second.data(), static_cast<DocumentScreen *>(screen.data()));
    journal.clear();
    EXPECT_TRUE(second->close());
    EXPECT_EQ(journal, (QStringList{"write 792. HASIL PENCELUPAN1", "write 792. HASIL PENCELUPAN2"}));
    delete second.data();
}
