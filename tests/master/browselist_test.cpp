/*
 * Exercises BrowseList over a table made once per suite. It has 25 generated rows, K001 to K025,
 * each with qty equal to its number and named "GENAP n" or "GANJIL n" by parity, plus one row
 * whose code and name hold a quote, with qty 0 and no date. SetUp gives each test a new
 * connection, Dataset and BrowseList, with bindParameters counting its calls. The tests drive
 * refresh, sorting, search by example, the navigator and export, then read back the dataset's
 * rows, the banner, the footer sums and the ScriptedPrompt's messages.
 */
#include "core/connection.h"
#include "core/dataset.h"
#include "support/qtprinters.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "widgets/browselist.h"
#include "widgets/exportdialogue.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

// The shared browse list over a list of 25 numbered rows with a quantity each (1 to 25 kg) and a calculated
// column, as the document and master screens use it.
class BrowseListTest : public ::testing::Test {
public:
    // This makes 26 rows in all. qty sums to 1 + 2 + … + 25 = 325 plus the quoted row's 0, which
    // is the footer the refresh test expects.
    static void SetUpTestSuite() {
        database = new TestDatabase("master_browselist");
        database->exec(
            "create table public.daftar (kode varchar(10) primary key, nama varchar(30), qty numeric(18,2), "
            "tgl timestamp(0));"
            "insert into public.daftar select 'K' || lpad(g::text, 3, '0'), "
            "case when g % 2 = 0 then 'GENAP ' else 'GANJIL ' end || g, g, "
            "timestamp '2026-03-01' + (g || ' hours')::interval from generate_series(1, 25) g;"
            "insert into public.daftar values ('K''Q', 'PAKAI '' KUTIP', 0, null);");
    }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }

protected:
    void SetUp() override {
        connection.open(QString::fromStdString(database->conninfo()));
        list = std::make_unique<Dataset>(connection);
        // bindParameters binds :minimum to 0, so the qty condition lets every row through.
        list->setSql("select * from public.daftar where qty >= :minimum :porder");
        list->defineField("qty", FieldType::Numeric).setDisplayFormat("#,0.00;-#,0.00;-");
        // label has no table column and is filled by calcFields from kode, which is why the tests
        // expect sorting on it to be refused.
        list->defineField("label"); // calculated
        list->calcFields = [](Dataset &row) {
            row.field("label").setValue(row.field("kode").asString(), true);
        };
        browse.setDataset(list.get());
        browse.setColumns({{"kode", 6, "KODE"},
                           {"nama", 20, "NAMA"},
                           {"qty", 10, "QTY"},
                           {"tgl", 12, "TANGGAL"},
                           {"label", 6, "LABEL"}});
        browse.setFooterSums({{"qty", "qty", "#,0.00;-#,0.00;-"}});
        // The count shows whether a refresh got as far as binding parameters.
        browse.bindParameters = [this](Dataset &dataset) {
            ++bindings;
            dataset.setParam("minimum", 0);
        };
    }

    // Reads kode by row index through valueAt, so collecting the codes does not move the current
    // row.
    QStringList codes() const {
        QStringList values;
        for (int row = 0; row < list->rowCount(); ++row)
            values << list->valueAt(row, list->field("kode").index()).toString();
        return values;
    }

    static inline TestDatabase *database = nullptr;
    Connection connection;
    std::unique_ptr<Dataset> list;
    BrowseList browse;
    ScriptedPrompt prompt;
    int bindings = 0;
};

TEST_F(BrowseListTest, RefreshLoadsWithBannerAndSumsAndScrollingShowsTheRow) {
    EXPECT_EQ(browse.banner()->text(), "");
    ASSERT_TRUE(browse.refresh());
    EXPECT_EQ(bindings, 1);
    EXPECT_EQ(list->rowCount(), 26);
    EXPECT_EQ(browse.banner()->text(), "Data : 26 Records");
    EXPECT_EQ(browse.grid()->footer("qty"), "325.00");
    EXPECT_DOUBLE_EQ(browse.sum("qty"), 325.0);
    // Row index 4 is the fifth record, hence "Record ke 5" in the banner.
    list->setCurrentRow(4);
    EXPECT_EQ(browse.banner()->text(), "Record ke 5 dari 26 Records");

    // A refusal before loading leaves the list as it was.
    browse.canRefresh = [] { return false; };
    // canRefresh is asked before any parameter binding, so bindings stays 1 and the current row
    // stays at 4.
    EXPECT_FALSE(browse.refresh());
    EXPECT_EQ(bindings, 1);
    EXPECT_EQ(list->currentRow(), 4);
}

TEST_F(BrowseListTest, SortingByAColumnAndTheRefusalForAComputedOne) {
    browse.refresh();
    ASSERT_TRUE(browse.sortBy("nama"));
    // Ordered as text, "GANJIL 1" comes first: GANJIL sorts before GENAP and PAKAI, and "GANJIL 1"
    // sorts before "GANJIL 11".
    EXPECT_EQ(browse.sortClause(), "order by nama");
    EXPECT_EQ(list->field("nama").asString(), "GANJIL 1");
    EXPECT_EQ(browse.banner()->text(), "Data : 26 Records");

    // The refusal keeps the previous order clause and the current row.
    EXPECT_FALSE(browse.sortBy("label"));
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, tidak bisa Urut menurut kolom label !"});
    EXPECT_EQ(browse.sortClause(), "order by nama");
    EXPECT_EQ(list->field("nama").asString(), "GANJIL 1");

    // A title click does the same.
    emit browse.grid()->titleClicked("qty");
    EXPECT_EQ(browse.sortClause(), "order by qty");
}

TEST_F(BrowseListTest, SearchByExampleBindsTheTypedValues) {
    browse.refresh();
    browse.startSearch();
    ASSERT_TRUE(browse.isSearchMode());
    QTableWidget *row = browse.searchRow();
    ASSERT_EQ(row->columnCount(), 5);
    EXPECT_EQ(row->horizontalHeaderItem(2)->text(), "QTY");

    // Text columns match by prefix, so "GENAP 1" finds 10 to 18, and the user's "_" stays a
    // one-character wildcard, finding 20, 22 and 24. The numeric column matches by equality, so 7
    // finds K007 and not K017. The dates lie 1 to 25 hours after midnight of the typed day, so
    // hours 1 to 23 fall on it.
    const struct {
        int column;
        const char *typed;
        QStringList codes;
    } cases[] = {
        {1, "GENAP 1", {"K010", "K012", "K014", "K016", "K018"}}, // a prefix
        {2, "7", {"K007"}},                                       // a number by equality
        {0, "K'Q", {"K'Q"}},                                      // a quote is a character
        {1, "GENAP 2_", {"K020", "K022", "K024"}},                // the user's own pattern
        {3, "01/03/2026", {}},                                    // a day: the first 23 hours
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        browse.startSearch();
        if (!browse.isSearchMode())
            browse.startSearch();
        // Each case expects its own condition alone, so starting a search must clear what earlier
        // cases typed in other columns.
        row->item(0, c.column)->setText(c.typed);
        ASSERT_TRUE(browse.runSearch()) << prompt.texts().join(" | ").toStdString();
        EXPECT_FALSE(browse.isSearchMode());
        QStringList found = codes();
        found.sort();
        // For the day, only the count is checked.
        if (c.column == 3)
            EXPECT_EQ(found.size(), 23);
        else
            EXPECT_EQ(found, c.codes);
    }
    // Recounted as a refresh does.
    EXPECT_EQ(browse.banner()->text(), "Data : 23 Records");

    // A value that does not fit its column keeps search mode.
    browse.startSearch();
    row->item(0, 2)->setText("tujuh");
    EXPECT_FALSE(browse.runSearch());
    EXPECT_EQ(prompt.messages(), QStringList{"Isian kolom QTY bukan angka : tujuh"});
    EXPECT_TRUE(browse.isSearchMode());

    // A refresh drops the conditions.
    browse.refresh();
    // The list is back to 26 rows because the refresh reloads without the search conditions.
    EXPECT_EQ(list->rowCount(), 26);
}

TEST_F(BrowseListTest, WithoutRecountingTheBannerFollowsTheRowOnly) {
    // Without recounting, the banner reports the current row among the 12 even rows, and the
    // footer keeps the 325.00 of the full list.
    browse.setRecountAfterSearch(false);
    browse.refresh();
    browse.startSearch();
    browse.searchRow()->item(0, 1)->setText("GENAP");
    ASSERT_TRUE(browse.runSearch());
    EXPECT_EQ(list->rowCount(), 12);
    EXPECT_EQ(browse.banner()->text(), "Record ke 1 dari 12 Records");
    EXPECT_EQ(browse.grid()->footer("qty"), "325.00");
}

TEST_F(BrowseListTest, TheNavigatorPagesByTenAndKeepsOneBookmark) {
    // Sorted by kode, a page is 10 rows and stops at the ends: 0 → 10 → 20 → 25 (the last row),
    // and prior from 0 stays at 0.
    browse.refresh();
    browse.sortBy("kode");
    QToolButton *next = browse.navigatorButton("NavNextPage");
    QToolButton *prior = browse.navigatorButton("NavPriorPage");
    next->click();
    EXPECT_EQ(list->currentRow(), 10);
    next->click();
    next->click();
    EXPECT_EQ(list->currentRow(), 25);
    // The bookmark is taken at row 25 and outlasts the later moves until NavGotoBookmark returns
    // there.
    browse.navigatorButton("NavBookmark")->click();
    prior->click();
    EXPECT_EQ(list->currentRow(), 15);
    browse.navigatorButton("NavFirst")->click();
    EXPECT_EQ(list->currentRow(), 0);
    prior->click();
    EXPECT_EQ(list->currentRow(), 0);
    browse.navigatorButton("NavGotoBookmark")->click();
    EXPECT_EQ(list->currentRow(), 25);
    browse.navigatorButton("NavLast")->click();
    EXPECT_EQ(list->currentRow(), 25);
}

TEST_F(BrowseListTest, ExportWritesWhatTheGridShowsAndRefusesAnUnloadedList) {
    QTemporaryDir folder;
    const QString path = folder.filePath("daftar.html");
    // The chooser returns the temporary path without asking, and the previous chooser it returns
    // is put back at the end.
    const auto previous = ExportDialogue::setSaveChooser(
        [&](const QString &, const QString &, const QString &) { return path; });
    ExportDialogue::Request request;
    request.variant = ExportDialogue::Variant::Xlk;
    request.title = "DAFTAR";
    // Before any refresh the list is not open, so exportList returns an empty path and shows the
    // message.
    EXPECT_EQ(browse.exportList(request), "");
    EXPECT_EQ(prompt.messages(), QStringList{"Tabel belum di-OPEN !"});

    browse.refresh();
    // Clears the earlier message so the next check sees only the success message.
    prompt.clearShown();
    EXPECT_EQ(browse.exportList(request), path);
    EXPECT_EQ(prompt.messages(), QStringList{"Simpan Sukses !"});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // The file holds the request's title and the list's rows, down to the last generated one.
    EXPECT_TRUE(html.contains("DAFTAR"));
    EXPECT_TRUE(html.contains("GANJIL 25"));
    ExportDialogue::setSaveChooser(previous);
}
