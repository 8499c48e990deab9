/*
 * Tests of the 792 screen's browse page: refreshing a period with sums and banner, the input-hours
 * rule, sorting by a column title, search mode, both exports, and how the menu rights decide
 * input, export and design. Each browse test first posts a document of its own through
 * postDocument, so the period it lists holds at least that document, then drives the screen's
 * click handlers directly and reads what the fixture's prompt recorded. The rights suite writes
 * the flags into vuser_menu before loginAs, because the screen takes the rights when it opens.
 */
#include "hasilcelup_fixture.h"

#include "core/formats.h"
#include "widgets/datagrid.h"
#include "widgets/exportdialogue.h"

#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// Returns an empty string when the file cannot be opened, so a failed export only makes the
// content checks below fail.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

class HasilCelupBrowseTest : public HasilCelupTest
{
protected:
    // Posts one 792 document of 12 pieces and shows a period that holds every document.
    QString postDocument()
    {
        open792();
        newDocumentWithLine();
        fillLine("21-00101", "21.14601", "A01", 12, "LOT-B");
        EXPECT_TRUE(screen->saveLine());
        // Ticking the box only edits the header; the save that follows is what stores the document
        // as posted.
        screen->postingBox()->setChecked(true);
        EXPECT_TRUE(screen->BtnSimpanClick());
        screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
        // These dates also turn up in the name the export proposes, as "01-01-2000 sd 31-12-2099".
        screen->vTglAwal()->setPickedDate(QDate(2000, 1, 1));
        screen->vTglAkhir()->setPickedDate(QDate(2099, 12, 31));
        return screen->QMaster().field("no_nota").asString();
    }
    QString serverHhmm() const
    {
        // The server's clock as four digits, 14:07 giving "1407"; the windows below are drawn from
        // this time, not the test machine's.
        return QString::fromStdString(database->scalar("select to_char(localtimestamp,'hh24mi')"));
    }
    void setInputHours(const QString &from, const QString &to)
    {
        // No where clause, so every row of hak_jam gets the same window; the values are spliced in
        // as text and the tests pass only hhmm digits.
        database->exec("update orvena_db1.hak_jam set jam1 = '" + from.toStdString() + "', jam2 = '" +
                       to.toStdString() + "'");
    }
};

TEST_F(HasilCelupBrowseTest, RefreshListsThePeriodWithSumsAndBanner)
{
    const QString number = postDocument();
    screen->BtnOkClick();
    Dataset &browse = screen->QBrowse();
    ASSERT_TRUE(browse.isOpen());
    EXPECT_TRUE(browse.locate("no_nota", number));
    // The banner counts rows from 1, hence currentRow() + 1.
    EXPECT_EQ(screen->banner()->text(), QStringLiteral("Record ke %1 dari %2 Records")
                                            .arg(browse.currentRow() + 1)
                                            .arg(browse.rowCount()));
    // qty1 shows two decimals and qty2 none; the third section of each pattern is the text for
    // zero.
    EXPECT_EQ(screen->wwDBGrid2()->footer("qty1"), formatNumber(browse.sum("qty1"), "#,0.00;-#,0.00;-"));
    EXPECT_EQ(screen->wwDBGrid2()->footer("qty2"), formatNumber(browse.sum("qty2"), "#,0;-#,0;-"));

    // An end before the start is refused; equal dates are accepted.
    screen->vTglAkhir()->setPickedDate(QDate(1999, 1, 1));
    prompt.clearShown();
    screen->BtnOkClick();
    EXPECT_EQ(prompt.messages(), QStringList{"Tgl. Akhir harus lebih besar dari Tgl. Awal !"});

    // Double-click opens the document of the row on the input page, its number in "Cari Nota".
    screen->vTglAkhir()->setPickedDate(QDate(2099, 12, 31));
    screen->BtnOkClick();
    ASSERT_TRUE(browse.locate("no_nota", number));
    screen->wwDBGrid2DblClick();
    EXPECT_EQ(screen->pages()->currentIndex(), DocumentScreen::InputPage);
    EXPECT_EQ(screen->QMaster().field("no_nota").asString(), number);
    EXPECT_EQ(screen->EditCari()->text(), number);
}

TEST_F(HasilCelupBrowseTest, InputHoursRuleRefusesWithinTheWindowBothEndsIncluded)
{
    postDocument();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString now = serverHhmm();
        // "1407" gives 14 * 60 + 7 = 847 minutes.
        const int minutes = now.left(2).toInt() * 60 + now.right(2).toInt();
        // At minute 0 the minute before would be -1, and at 1439 the minute after would be 1440,
        // written "2400".
        if (minutes == 0 || minutes >= 23 * 60 + 59)
            continue; // the window around midnight cannot be drawn; wait for the next minute
        // For 847, before is 846 ("1406") and after is 848 ("1408").
        const QString before = QStringLiteral("%1%2").arg((minutes - 1) / 60, 2, 10, QChar('0')).arg((minutes - 1) % 60, 2, 10, QChar('0'));
        const QString after = QStringLiteral("%1%2").arg((minutes + 1) / 60, 2, 10, QChar('0')).arg((minutes + 1) % 60, 2, 10, QChar('0'));
        struct Case {
            QString from, to;
            bool refused;
        };
        // The first three windows hold now at one end or at both and must refuse; the last two end
        // a minute before now or start a minute after it and must let the list open.
        const Case cases[] = {{now, after, true}, {before, now, true}, {now, now, true}, {"0000", before, false},
                              {after, "2359", false}};
        bool sameMinute = true;
        for (const Case &c : cases) {
            setInputHours(c.from, c.to);
            prompt.clearShown();
            screen->BtnOkClick();
            // A minute change during a case voids the expectations; the set is retried, up to
            // three attempts, before the test is skipped.
            if (serverHhmm() != now) {
                sameMinute = false;
                break;
            }
            if (c.refused) {
                EXPECT_EQ(prompt.messages(),
                          QStringList{"Waktunya input data !!! Silahkan Browse lagi Setelah Jam " + c.to})
                    << c.from.toStdString() << "-" << c.to.toStdString();
                EXPECT_FALSE(screen->QBrowse().isOpen());
            } else {
                EXPECT_TRUE(prompt.messages().isEmpty()) << c.from.toStdString() << "-" << c.to.toStdString();
                EXPECT_TRUE(screen->QBrowse().isOpen());
            }
        }
        if (sameMinute)
            return;
    }
    GTEST_SKIP() << "the server clock kept crossing a minute";
}

TEST_F(HasilCelupBrowseTest, SortsByATitleAndRefusesAColumnOutsideTheView)
{
    postDocument();
    screen->wwDBGrid2TitleButtonClick("qty2");
    // After a click on the qty2 title the clause is "order by qty2", so the rows must rise by
    // numeric value.
    EXPECT_EQ(screen->sortClause(), "order by qty2");
    Dataset &browse = screen->QBrowse();
    ASSERT_GT(browse.rowCount(), 1);
    const int column = browse.fieldNames().indexOf("qty2");
    for (int row = 1; row < browse.rowCount(); ++row)
        EXPECT_LE(browse.valueAt(row - 1, column).toDouble(), browse.valueAt(row, column).toDouble());

    prompt.clearShown();
    // hitungan is not a column the list can be ordered by; the refusal leaves the previous clause
    // in place.
    screen->wwDBGrid2TitleButtonClick("hitungan");
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, tidak bisa Urut menurut kolom hitungan !"});
    EXPECT_EQ(screen->sortClause(), "order by qty2");
}

TEST_F(HasilCelupBrowseTest, SearchModeRunsTheListWithBoundConditions)
{
    const QString number = postDocument();
    screen->BtnOkClick();
    const int all = screen->QBrowse().rowCount();
    screen->BtnFindClick();
    ASSERT_TRUE(screen->isSearchMode());
    // The search row is a one-row table whose columns line up with the grid's, so the grid's
    // column index addresses the lot cell.
    const int lotColumn = screen->wwDBGrid2()->columnOfField("no_lot");
    screen->searchRow()->item(0, lotColumn)->setText("LOT-B");
    screen->BtnOk2Click();
    EXPECT_FALSE(screen->isSearchMode());
    ASSERT_GE(screen->QBrowse().rowCount(), 1);
    EXPECT_LT(screen->QBrowse().rowCount(), all);
    for (int row = 0; row < screen->QBrowse().rowCount(); ++row)
        EXPECT_EQ(screen->wwDBGrid2()->cellText(row, lotColumn), "LOT-B");
    // In search mode the banner gives the row count with grouping, e.g. "Data : 1 Records".
    EXPECT_EQ(screen->banner()->text(),
              "Data : " + formatNumber(screen->QBrowse().rowCount(), "#,#") + " Records");

    // A quote in a condition is a value: nothing matches, nothing breaks.
    screen->BtnFindClick();
    // The quote is matched as literal text: zero rows and no message show it was bound as a value
    // rather than joined into the query.
    screen->searchRow()->item(0, lotColumn)->setText("x' or '1'='1");
    prompt.clearShown();
    screen->BtnOk2Click();
    EXPECT_TRUE(prompt.messages().isEmpty());
    EXPECT_EQ(screen->QBrowse().rowCount(), 0);
    EXPECT_EQ(screen->banner()->text(), "Data : 0 Records");
}

TEST_F(HasilCelupBrowseTest, BothExportsWriteTheListAndReadBack)
{
    const QString number = postDocument();
    QTemporaryDir folder;
    QString proposed;
    QString chosen;
    // The chooser records the name the screen proposes and returns chosen as the picked path; the
    // previous chooser is kept so it can be restored.
    auto previous = ExportDialogue::setSaveChooser([&](const QString &name, const QString &, const QString &) {
        proposed = name;
        return chosen;
    });
    int opened = 0;
    // Counts requests to open the exported file instead of opening it.
    auto previousOpener = ExportDialogue::setFileOpener([&](const QString &) { ++opened; });

    // The XLK export refuses a list that was never opened.
    prompt.clearShown();
    // Index 1 is the XLK export and 0 the HTML one, as the file names below show.
    screen->BtnExportClick(1);
    EXPECT_EQ(prompt.messages(), QStringList{"Tabel belum di-OPEN !"});

    screen->BtnOkClick();
    chosen = folder.filePath("hasil.html");
    // Yes answers the "view result" question, so the opener runs once.
    prompt.answer(Prompt::Answer::Yes);
    screen->BtnExportClick(0);
    EXPECT_EQ(proposed, "792. HASIL PENCELUPAN 01-01-2000 sd 31-12-2099.html");
    EXPECT_EQ(prompt.questions(), QStringList{"Ekspor Data Sukses, Lihat Hasil ?"});
    EXPECT_EQ(opened, 1);
    const QString html = readAll(chosen);
    EXPECT_TRUE(html.contains("<font size=4>792. HASIL PENCELUPAN</font><br><font size=1>01/01/2000 sd 31/12/2099</font>"));
    EXPECT_TRUE(html.contains("Nomer"));
    EXPECT_TRUE(html.contains("MESIN") || html.contains("Mesin"));
    EXPECT_TRUE(html.contains(number));
    EXPECT_TRUE(html.contains(screen->wwDBGrid2()->footer("qty1")));

    chosen = folder.filePath("hasil.xlK");
    prompt.clearShown();
    screen->BtnExportClick(1);
    EXPECT_EQ(proposed, "792. HASIL PENCELUPAN 01-01-2000 sd 31-12-2099.xlK");
    EXPECT_EQ(prompt.messages(), QStringList{"Simpan Sukses !"});
    const QString sylk = readAll(chosen);
    // A SYLK file begins with an "ID;" record.
    EXPECT_TRUE(sylk.startsWith("ID;"));
    EXPECT_TRUE(sylk.contains("HASIL CELUP"));
    EXPECT_TRUE(sylk.contains(number));

    // A file that cannot be written.
    chosen = folder.filePath("no/such/folder/x.xlK");
    prompt.clearShown();
    screen->BtnExportClick(1);
    EXPECT_EQ(prompt.messages(), QStringList{"Simpan Gagal !"});

    // Puts the previous hooks back so later tests are not left with this test's lambdas.
    ExportDialogue::setSaveChooser(previous);
    ExportDialogue::setFileOpener(previousOpener);
}

// Each field is the flag text written as-is into the vuser_menu columns.
struct RightsCase {
    const char *user;
    const char *input, *exportList, *design;
};

class HasilCelupRightsTest : public HasilCelupTest, public ::testing::WithParamInterface<RightsCase>
{
protected:
    // Only the database is created here; the test writes the rights and logs in itself, in that
    // order.
    void SetUp() override { createDatabase(); }
};

TEST_P(HasilCelupRightsTest, RightsDecideInputExportAndDesign)
{
    const RightsCase c = GetParam();
    database->exec(std::string("update orvena_db3.vuser_menu b set hak_input = '") + c.input + "', hak_export = '" +
                   c.exportList + "', hak_design = '" + c.design +
                   "' from orvena_db3.menu_tipe_detail a where a.imenu = b.imenu and "
                   "a.nama_component = 'HasilPencelupan1' and b.vuser = '" + c.user + "'");
    loginAs(c.user);
    ASSERT_TRUE(open792());
    // Only "1" counts as granted, so the supervisor case with "Y" and "T" expects no input and no
    // export.
    const bool input = std::string(c.input) == "1";
    EXPECT_EQ(screen->QMaster().isReadOnly(), !input);
    EXPECT_EQ(screen->QDetail().isReadOnly(), !input);
    for (QPushButton *button : screen->exportButtons())
        EXPECT_EQ(!button->isHidden(), std::string(c.exportList) == "1");
    EXPECT_EQ(!screen->button("BtnDesign2")->isHidden(), std::string(c.design) == "1");
    // With the input right "&Baru" leaves the header in Insert; without it the state stays
    // otherwise.
    screen->BtnBaruClick();
    EXPECT_EQ(screen->QMaster().state() == Dataset::State::Insert, input);
}

// operator appears twice with opposite flags, so one user is checked both with and without each
// right.
INSTANTIATE_TEST_SUITE_P(Users, HasilCelupRightsTest,
                         ::testing::Values(RightsCase{"operator", "1", "0", "1"}, RightsCase{"operator", "0", "1", "0"},
                                           RightsCase{"supervisor", "Y", "T", "1"},
                                           RightsCase{"admin", "1", "1", "1"}));
