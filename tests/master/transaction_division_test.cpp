/*
 * Tests the transaction-type and division master screens on a database seeded with transaction
 * 901. The screens are opened through openTypes and openDivisions, and showCode finds a record by
 * its code on the input page. The tests cover captions, saving a checkbox and rich SOP text, and
 * refused deletes of codes still in use. They also cover grid settings taken from and written back
 * to the session, printing, and the division browse and input pages.
 */
#include "master_fixture.h"

#include "core/inifile.h"
#include "master/masterscreens.h"
#include "master/tjenistransaksifrm.h"
#include "master/torganisasifrm.h"
#include "widgets/browselist.h"
#include "widgets/datagrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

class TransactionDivisionTest : public MasterFixture {
public:
    // pheader starts at '1' and pline at '0', so a single tick shows as 11 only if pheader is left
    // alone.
    static void SetUpTestSuite() {
        createDatabase("master_transactions");
        database->exec(
            "insert into orvena_db3.transaksi (kd_transaksi, nama_transaksi, pheader, pline) values "
            "('901', 'PERCOBAAN', '1', '0')");
    }

protected:
    TJenisTransaksiFrm *openTypes() {
        return open<TJenisTransaksiFrm>(openJenisTransaksiFrm, QStringLiteral("JenisjenisTransaksiBukti1"),
                                        QStringLiteral("Jenis-jenis Transaksi/ Bukti"));
    }
    TOrganisasiFrm *openDivisions() {
        return open<TOrganisasiFrm>(openOrganisasiFrm, QStringLiteral("Divisi1"), QStringLiteral("&Divisi"));
    }
    // The code search runs on the input page, so the page is switched before the code is entered
    // and confirmed.
    void showCode(MasterScreen *screen, const QString &code) {
        screen->pages()->setCurrentIndex(MasterScreen::InputPage);
        screen->EditCari()->setText(code);
        screen->EditCariKeyDown();
    }
};

TEST_F(TransactionDivisionTest, CaptionsAndHeaders) {
    loginAs("admin");
    TJenisTransaksiFrm *types = openTypes();
    EXPECT_EQ(types->windowTitle(), "Jenis-jenis Transaksi/ Bukti");
    EXPECT_EQ(types->headerPanel()->text(), "MASTER JENIS-JENIS TRANSAKSI/ BUKTI");
    TOrganisasiFrm *divisions = openDivisions();
    EXPECT_EQ(divisions->windowTitle(), "Master Divisi");
    EXPECT_EQ(divisions->headerPanel()->text(), "MASTER DIVISI");
}

TEST_F(TransactionDivisionTest, TickingPrintLineChangesOnlyPline) {
    loginAs("admin");
    TJenisTransaksiFrm *screen = openTypes();
    showCode(screen, "901");
    ASSERT_EQ(screen->QMaster().field("nama_transaksi").asString(), "PERCOBAAN");
    EXPECT_EQ(screen->nameBand()->text(), "PERCOBAAN");
    // The click flips pline from '0' to '1'; the query then also expects pheader to still read
    // '1'.
    qobject_cast<QCheckBox *>(screen->editor("pline"))->click();
    ASSERT_TRUE(screen->saveRecord()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(scalar("select pheader || pline from orvena_db3.transaksi where kd_transaksi = '901'"), "11");
}

TEST_F(TransactionDivisionTest, TheSopTextIsKeptAsRichTextThatTheDocumentScreensShow) {
    loginAs("admin");
    TJenisTransaksiFrm *screen = openTypes();
    showCode(screen, "901");
    QTextEdit *sop = screen->sopEditor();
    EXPECT_EQ(sop->toPlainText(), "");
    // Plain text is set first and then the whole document is made bold through a cursor, so the
    // saved value has to carry formatting.
    sop->setPlainText("Periksa rasio sebelum posting.");
    QTextCursor cursor(sop->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    // Editing only the SOP editor already puts the input dataset into Edit state.
    EXPECT_EQ(screen->QMaster().state(), Dataset::State::Edit);
    ASSERT_TRUE(screen->saveRecord()) << prompt.texts().join(" | ").toStdString();

    // The text is read back through the vsop view. It must look like rich text, render to the same
    // words and keep bold on its first fragment.
    const QString stored = scalar("select sinopsis from orvena_db3.vsop where kd_transaksi = '901'");
    EXPECT_TRUE(Qt::mightBeRichText(stored));
    QTextEdit shown;
    shown.setHtml(stored);
    EXPECT_EQ(shown.toPlainText(), "Periksa rasio sebelum posting.");
    EXPECT_TRUE(shown.document()->begin().begin().fragment().charFormat().font().bold());

    // Reading it again shows it formatted, and a plain text of the demo shows as it is.
    showCode(screen, "901");
    EXPECT_EQ(sop->toPlainText(), "Periksa rasio sebelum posting.");
    // Code 792 is a demo record whose SOP is plain text and shows unchanged. Merely loading
    // records leaves the dataset in Browse state.
    showCode(screen, "792");
    EXPECT_TRUE(sop->toPlainText().startsWith("PROSEDUR HASIL PENCELUPAN\n1. Periksa"));
    EXPECT_EQ(screen->QMaster().state(), Dataset::State::Browse);
}

TEST_F(TransactionDivisionTest, ATransactionTypeWithDocumentsIsNotDeleted) {
    loginAs("admin");
    TJenisTransaksiFrm *screen = openTypes();
    showCode(screen, "792");
    // The delete confirmation is answered Yes, so the refusal comes from the in-use check and the
    // row count stays 1.
    prompt.answer(Prompt::Answer::Yes);
    EXPECT_FALSE(screen->deleteRecord());
    EXPECT_EQ(prompt.messages(),
              QStringList{"Maaf, kode 792 masih dipakai di dokumen, tidak bisa dihapus !"});
    EXPECT_EQ(scalar("select count(*) from orvena_db3.transaksi where kd_transaksi = '792'"), "1");
}

TEST_F(TransactionDivisionTest, TheBrowseGridTakesAndKeepsTheSessionsAdministrationValues) {
    loginAs("admin");
    // Administration values set on the session before opening become the grid's row height and
    // font size.
    session->adminGridRowHeight = 250;
    session->adminGridFontSize = 10;
    TJenisTransaksiFrm *screen = openTypes();
    EXPECT_EQ(screen->wwDBGrid2()->rowHeightPercent(), 250);
    EXPECT_EQ(screen->wwDBGrid2()->gridFont().pointSize(), 10);
    // The row-height spin steps by 50, and the font-size spin allows 8 to 12 in steps of 2.
    EXPECT_EQ(screen->wwDBSpinLine2()->singleStep(), 50);
    EXPECT_EQ(screen->fontSizeSpin()->minimum(), 8);
    EXPECT_EQ(screen->fontSizeSpin()->maximum(), 12);
    EXPECT_EQ(screen->fontSizeSpin()->singleStep(), 2);

    // The font dialog is replaced by a function that always answers with a fixed family at 12
    // points.
    session->chooseFont = [](QWidget *, const QFont &) -> std::optional<QFont> {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(12);
        return font;
    };
    // Label5Click stores the chosen family and size in the session at once.
    screen->Label5Click();
    EXPECT_EQ(session->adminGridFontName, "DejaVu Sans");
    EXPECT_EQ(session->adminGridFontSize, 12);
    screen->wwDBSpinLine2()->setValue(300);
    // Closing writes the spin's row height back to the session and keeps the font size. It also
    // saves a JenisTransaksiFrm section in the layout file.
    screen->button("BtnClose2")->click();
    EXPECT_EQ(session->adminGridRowHeight, 300);
    EXPECT_EQ(session->adminGridFontSize, 12);
    EXPECT_TRUE(IniFile(screen->layoutFilePath()).hasSection("JenisTransaksiFrm"));
}

TEST_F(TransactionDivisionTest, TheTransactionListPrintsWithTheCompanyHeader) {
    loginAs("admin");
    TJenisTransaksiFrm *screen = openTypes();
    screen->BtnOkClick();
    screen->wwDBGrid2TitleButtonClick("kd_transaksi");
    screen->BtnPrintBrowseClick();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].reportName, "JENIS-JENIS TRANSAKSI/ BUKTI");
    const QStringList title = printed[0].pages.pages.at(0).texts("title");
    EXPECT_TRUE(title.contains("PT. TAVOLEN"));
    // The title holds the company name and a rule of 100 equals signs.
    EXPECT_TRUE(title.contains(QString(100, QLatin1Char('='))));
    EXPECT_EQ(printed[0].pages.pages.at(0).texts("judulKolom"),
              (QStringList{"NO", "KODE", "NAMA TRANSAKSI/ BUKTI", "PREFIX", "DISTRIBUSI"}));
}

TEST_F(TransactionDivisionTest, TheDivisionTitleSortsByTheDisplayName) {
    TOrganisasiFrm *screen = openDivisions();
    screen->BtnOkClick();
    // Column 1 shows the display name lnama_divisi, so its title button sorts by that name and the
    // lowest name comes first.
    screen->wwDBGrid2TitleButtonClick(screen->wwDBGrid2()->fieldOfColumn(1));
    EXPECT_EQ(screen->sortClause(), "order by lnama_divisi");
    EXPECT_EQ(screen->QBrowse().field("lnama_divisi").asString(),
              scalar("select lnama_divisi from orvena_db3.vdivisi order by lnama_divisi limit 1"));
}

TEST_F(TransactionDivisionTest, TheInputPageEditsAllDivisionsAndNeedsACode) {
    TOrganisasiFrm *screen = openDivisions();
    screen->BtnOkClick();
    ASSERT_TRUE(screen->QBrowse().locate("kd_div", "312"));
    // Double-clicking the browse row opens the input page with every division loaded and the
    // current row still on 312.
    screen->wwDBGrid2DblClick();
    EXPECT_EQ(screen->QMaster().rowCount(), scalar("select count(*) from orvena_db3.divisi").toInt());
    EXPECT_EQ(screen->QMaster().field("kd_div").asString(), "312");
    EXPECT_EQ(screen->nameBand()->text(), "PENCELUPAN");

    // A new division is refused first for a missing code and then for the existing code 312. It is
    // saved once given code 314, parent 310 and level 3.
    ASSERT_TRUE(screen->newRecord());
    screen->QMaster().field("nama_divisi").setValue("TANPA KODE");
    EXPECT_FALSE(screen->saveRecord());
    EXPECT_EQ(prompt.messages(), QStringList{"Isian KODE harus diisi."});
    prompt.clearShown();
    screen->QMaster().field("kd_div").setValue("312");
    EXPECT_FALSE(screen->saveRecord());
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, kode 312 sudah ada !"});
    screen->QMaster().field("kd_div").setValue("314");
    screen->QMaster().field("kd_parent").setValue("310");
    screen->QMaster().field("lvl").setValue(3);
    ASSERT_TRUE(screen->saveRecord()) << prompt.texts().join(" | ").toStdString();
    // The vdivisi view shows the level-3 name with four leading spaces.
    EXPECT_EQ(scalar("select lnama_divisi from orvena_db3.vdivisi where kd_div = '314'"), "    TANPA KODE");

    // A division with documents, users or sub-divisions stays.
    const struct {
        const char *code, *where;
    } used[] = {{"312", "dokumen"}, {"100", "data user"}, {"400", "divisi lain"}};
    // Each case is a division still in use: 312 by documents, 100 by user data and 400 by
    // sub-divisions. Each delete, confirmed with Yes, is refused naming that place, and the row
    // stays.
    for (const auto &u : used) {
        SCOPED_TRACE(u.code);
        ASSERT_TRUE(screen->QMaster().locate("kd_div", u.code));
        prompt.clearShown();
        prompt.answer(Prompt::Answer::Yes);
        EXPECT_FALSE(screen->deleteRecord());
        EXPECT_EQ(prompt.messages(),
                  QStringList{QStringLiteral("Maaf, kode %1 masih dipakai di %2, tidak bisa dihapus !")
                                  .arg(u.code, u.where)});
        EXPECT_EQ(
            scalar(QStringLiteral("select count(*) from orvena_db3.divisi where kd_div = '%1'").arg(u.code)),
            "1");
    }
}
