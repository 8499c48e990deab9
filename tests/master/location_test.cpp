/*
 * Exercises the location master screen for location code 21 against a database built once for the
 * suite, covering its caption, browse list, lookups, save and delete rules, export, printing,
 * sorting, search mode and saved grid heights. Each test opens the screen through the fixture's
 * open helper, and most press Ok first, because until then the browse query stays closed. Expected
 * counts are read from the database with scalar rather than written in. Dialogue answers,
 * messages, file choices and print runs all go through the fixture's scripted prompt and
 * recorders.
 */
#include "master_fixture.h"

#include "master/masterscreens.h"
#include "master/torganisasilokasifrm.h"
#include "widgets/browselist.h"
#include "widgets/datagrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

// The database is created once in SetUpTestSuite and deleted in the fixture's TearDownTestSuite,
// so every test here shares it and sees rows that earlier tests wrote, such as 21-00199.
class LocationTest : public MasterFixture {
public:
    static void SetUpTestSuite() { createDatabase("master_locations"); }

protected:
    // Opens the screen as the menu entry LokasiBahan1 does. The caption keeps its ampersand and
    // double space; the first test shows that the window title drops the ampersand and gains the
    // prefix "Master ".
    TOrganisasiLokasiFrm *open21() {
        return open<TOrganisasiLokasiFrm>(openOrganisasiLokasiFrm, QStringLiteral("LokasiBahan1"),
                                          QStringLiteral("21. Lokasi/ Proses/ Mesin di  &Pencelupan"));
    }
    // Switches to the input page before typing, then calls the key-down handler of the search
    // editor directly. The handler loads into QMaster only a sub-location of this location that
    // matches, which is zero or one row.
    void showCode(TOrganisasiLokasiFrm *screen, const QString &code) {
        screen->pages()->setCurrentIndex(MasterScreen::InputPage);
        screen->EditCari()->setText(code);
        screen->EditCariKeyDown();
    }
};

// The browse count and the banner are checked against the number of sub_lokasi rows with kd_lokasi
// 21. Neither is checked before BtnOkClick, because the list is not yet open then.
TEST_F(LocationTest, OpensWithTheCaptionAsTypedAndAnEmptyListUntilOk) {
    TOrganisasiLokasiFrm *screen = open21();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Master 21. Lokasi/ Proses/ Mesin di  Pencelupan");
    EXPECT_EQ(screen->headerPanel()->text(), "MASTER 21");
    EXPECT_EQ(screen->locationCode(), "21");
    EXPECT_EQ(screen->pages()->currentIndex(), MasterScreen::BrowsePage);
    EXPECT_FALSE(screen->QBrowse().isOpen());
    EXPECT_EQ(screen->pages()->tabText(MasterScreen::SopPage), "SOP");

    screen->BtnOkClick();
    const int places = scalar("select count(*) from orvena_db3.sub_lokasi where kd_lokasi = '21'").toInt();
    EXPECT_EQ(screen->QBrowse().rowCount(), places);
    EXPECT_EQ(screen->banner()->text(), QStringLiteral("Data : %1 Records").arg(places));
    EXPECT_EQ(screen->wwDBGrid2()->columns().at(3).group, "KHUSUS MESIN/ PROSES");
    // Export is there even without the right; design only with it.
    EXPECT_FALSE(screen->button("BtnExport")->isHidden());
    EXPECT_TRUE(screen->button("BtnDesign2")->isHidden());
}

// Locating 21-00000 in the browse list and double-clicking it moves to the input page with that
// single row loaded, and the name band and the barcode label both show its code.
TEST_F(LocationTest, DoubleClickAndCariLokasiShowExactlyOneSubLocationOfThisLocation) {
    TOrganisasiLokasiFrm *screen = open21();
    screen->BtnOkClick();
    ASSERT_TRUE(screen->QBrowse().locate("kd_sub_lokasi", "21-00000"));
    screen->wwDBGrid2DblClick();
    EXPECT_EQ(screen->pages()->currentIndex(), MasterScreen::InputPage);
    ASSERT_EQ(screen->QMaster().rowCount(), 1);
    EXPECT_EQ(screen->QMaster().field("kd_sub_lokasi").asString(), "21-00000");
    EXPECT_EQ(screen->nameBand()->text(), "21-00000");
    EXPECT_EQ(screen->barcodeLabel()->property("code").toString(), "21-00000");

    struct Case {
        const char *typed;
        int rows;
    };
    // 21-10000 is found. 10-00000 exists but belongs to location 10 (the duplicate test confirms
    // this), so it is not shown. 21-99999 does not exist, and an empty code loads nothing.
    const Case cases[] = {{"21-10000", 1}, {"10-00000", 0}, {"21-99999", 0}, {"", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        showCode(screen, c.typed);
        EXPECT_EQ(screen->QMaster().rowCount(), c.rows);
        if (c.rows) {
            EXPECT_EQ(screen->QMaster().field("kd_sub_lokasi").asString(), c.typed);
        }
    }
}

// A new row is prefilled with kd_lokasi 21 and kind LOKASI. Saving it without kd_sub_lokasi is
// refused and leaves the dataset in Insert state.
TEST_F(LocationTest, NewRowsBelongToTheLocationAndNeedCodeAndKind) {
    TOrganisasiLokasiFrm *screen = open21();
    screen->pages()->setCurrentIndex(MasterScreen::InputPage);
    EXPECT_EQ(screen->QMaster().rowCount(), 0);
    ASSERT_TRUE(screen->newRecord());
    EXPECT_EQ(screen->QMaster().field("kd_lokasi").asString(), "21");
    EXPECT_EQ(screen->QMaster().field("jns_lokasi").asString(), "LOKASI");

    // Without a code the row is refused and stays.
    EXPECT_FALSE(screen->saveRecord());
    EXPECT_EQ(prompt.messages(), QStringList{"Isian LOKASI/ MESIN harus diisi."});
    EXPECT_EQ(screen->QMaster().state(), Dataset::State::Insert);

    // A machine: kind from its list, yarn group from the yarn groups.
    screen->QMaster().field("kd_sub_lokasi").setValue("21-00199");
    screen->wwDBGrid1()->setCurrentCell(0, 1);
    ASSERT_TRUE(screen->openLookup("jns_lokasi"));
    // The kind lookup lists LOKASI, PROSES and MESIN in that order.
    EXPECT_EQ(screen->lookupList("jns_lokasi")->text(0, "jns_lokasi"), "LOKASI");
    EXPECT_EQ(screen->lookupList("jns_lokasi")->text(1, "jns_lokasi"), "PROSES");
    EXPECT_EQ(screen->lookupList("jns_lokasi")->text(2, "jns_lokasi"), "MESIN");
    ASSERT_TRUE(screen->lookupList("jns_lokasi")->chooseWhere("jns_lokasi", "MESIN"));
    ASSERT_TRUE(screen->openLookup("kd_benang"));
    // The yarn lookup must offer no row from sub-group GW-COTTON.
    for (int row = 0; row < screen->lookupList("kd_benang")->rowCount(); ++row)
        EXPECT_NE(screen->lookupList("kd_benang")->text(row, "kd_sub_kel"), "GW-COTTON");
    ASSERT_TRUE(screen->lookupList("kd_benang")->chooseWhere("kd_sub_kel", "C40"));
    screen->QMaster().field("kps").setValue(250);
    screen->QMaster().field("jml").setValue(200);
    prompt.clearShown();
    // If the save fails, the streamed prompt texts show why.
    ASSERT_TRUE(screen->saveRecord()) << prompt.texts().join(" | ").toStdString();
    // kps is cast to int so that the stored 250 reads as "250" in the joined string.
    EXPECT_EQ(scalar("select kd_lokasi || ' ' || jns_lokasi || ' ' || kd_benang || ' ' || kps::int "
                     "from orvena_db3.sub_lokasi where kd_sub_lokasi = '21-00199'"),
              "21 MESIN C40 250");
    // The view vlokasiall gives the code without its location prefix, so 21-00199 becomes 00199.
    EXPECT_EQ(scalar("select kode from orvena_db3.vlokasiall where kd_sub_lokasi = '21-00199'"), "00199");
}

// The duplicate check spans all locations. 10-00000 belongs to location 10, yet it is refused
// here, the typed row stays in Insert state, and the stored row still has kd_lokasi 10.
TEST_F(LocationTest, ACodeThatExistsAnywhereIsRefusedAndTheRowKept) {
    TOrganisasiLokasiFrm *screen = open21();
    screen->pages()->setCurrentIndex(MasterScreen::InputPage);
    ASSERT_TRUE(screen->newRecord());
    screen->QMaster().field("kd_sub_lokasi").setValue("10-00000"); // a place of the softcone stage
    EXPECT_FALSE(screen->saveRecord());
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, kode 10-00000 sudah ada !"});
    EXPECT_EQ(screen->QMaster().state(), Dataset::State::Insert);
    EXPECT_EQ(screen->QMaster().field("kd_sub_lokasi").asString(), "10-00000");
    EXPECT_EQ(scalar("select kd_lokasi from orvena_db3.sub_lokasi where kd_sub_lokasi = '10-00000'"), "10");
}

// 21-10000 is used by documents. Deletion is refused even after the Yes answer, and the row count
// stays 1.
TEST_F(LocationTest, APlaceUsedByDocumentsIsNeitherDeletedNorRenamed) {
    TOrganisasiLokasiFrm *screen = open21();
    showCode(screen, "21-10000");
    prompt.answer(Prompt::Answer::Yes);
    EXPECT_FALSE(screen->deleteRecord());
    EXPECT_EQ(prompt.messages(),
              QStringList{"Maaf, kode 21-10000 masih dipakai di dokumen, tidak bisa dihapus !"});
    EXPECT_EQ(scalar("select count(*) from orvena_db3.sub_lokasi where kd_sub_lokasi = '21-10000'"), "1");

    prompt.clearShown();
    screen->QMaster().edit();
    screen->QMaster().field("kd_sub_lokasi").setValue("21-10001");
    // Changing the code to 21-10001 is refused, and the message names the stored code 21-10000,
    // not the typed one. The dataset stays in Edit state until cancelRecord drops the change.
    EXPECT_FALSE(screen->saveRecord());
    EXPECT_EQ(prompt.messages(),
              QStringList{"Maaf, kode 21-10000 masih dipakai di dokumen, tidak bisa diubah !"});
    EXPECT_EQ(screen->QMaster().state(), Dataset::State::Edit);
    screen->cancelRecord();
    EXPECT_EQ(scalar("select count(*) from orvena_db3.sub_lokasi where kd_sub_lokasi = '21-10000'"), "1");
}

// Before Ok the export returns an empty path and reports that the table is not open. After Ok the
// name proposed to the fixture's chooser is "Master" plus the location number, and the file
// written at chosenPath holds an HTML table despite the XLK extension.
TEST_F(LocationTest, ExportProposesTheLocationsNameAndWritesAnHtmlTable) {
    const struct {
        const char *menu, *caption, *name;
    } cases[] = {{"LokasiBarang1", "10. Lokasi/ Proses/ Mesin di SoftCone", "Master 10"},
                 {"LokasiBahan1", "21. Lokasi/ Proses/ Mesin di  Pencelupan", "Master 21"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        auto *screen = open<TOrganisasiLokasiFrm>(openOrganisasiLokasiFrm, c.menu, c.caption);
        prompt.clearShown();
        EXPECT_EQ(screen->BtnExportClick(), "");
        EXPECT_EQ(prompt.messages(), QStringList{"Tabel belum di-OPEN !"});

        screen->BtnOkClick();
        chosenPath = folder.filePath(QStringLiteral("%1.XLK").arg(c.name));
        prompt.clearShown();
        EXPECT_EQ(screen->BtnExportClick(), chosenPath);
        EXPECT_EQ(proposedName, c.name);
        EXPECT_EQ(proposedExtension, "XLK");
        EXPECT_EQ(proposedFilter, "Excel files (*.XLK)|*.XLK");
        EXPECT_EQ(prompt.messages(), QStringList{"Simpan Sukses !"});
        const QString html = readFile(chosenPath);
        EXPECT_TRUE(html.contains("<table")) << html.left(200).toStdString();
        EXPECT_TRUE(html.contains(c.name));
    }

    // A file that cannot be written.
    auto *screen = open21();
    screen->BtnOkClick();
    // The folders in this path do not exist, so the write fails and the export returns an empty
    // path.
    chosenPath = folder.filePath("no/such/folder/x.XLK");
    prompt.clearShown();
    EXPECT_EQ(screen->BtnExportClick(), "");
    EXPECT_EQ(prompt.messages(), QStringList{"Simpan Gagal!!"});
}

// The fixture's presenter records exactly one report named MASTER 21. The first three detail texts
// on page one are the row number 1 and the code and kind of the first browse row.
TEST_F(LocationTest, ThePrintedListCarriesTheLocationAndNumbersItsRows) {
    TOrganisasiLokasiFrm *screen = open21();
    screen->BtnOkClick();
    screen->BtnPrintBrowseClick();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].reportName, "MASTER 21");
    const QStringList heads = printed[0].pages.pages.at(0).texts("judulKolom");
    EXPECT_EQ(heads, (QStringList{"NO", "LOKASI", "JENIS"}));
    const QStringList rows = printed[0].pages.pages.at(0).texts("detail");
    EXPECT_EQ(
        rows.mid(0, 3),
        (QStringList{
            "1", screen->QBrowse().valueAt(0, screen->QBrowse().field("kd_sub_lokasi").index()).toString(),
            screen->QBrowse().valueAt(0, screen->QBrowse().field("jns_lokasi").index()).toString()}));
}

// Clicking the code column sets the sort clause and moves to 21-00000, the lowest code. The list
// has no nama_mesin column, so clicking it is refused and the previous clause stays.
TEST_F(LocationTest, SortingFollowsTheClickedColumnAndRefusesAColumnTheListDoesNotHave) {
    TOrganisasiLokasiFrm *screen = open21();
    screen->BtnOkClick();
    screen->wwDBGrid2TitleButtonClick("kd_sub_lokasi");
    EXPECT_EQ(screen->sortClause(), "order by kd_sub_lokasi");
    EXPECT_EQ(screen->QBrowse().field("kd_sub_lokasi").asString(), "21-00000");
    screen->wwDBGrid2TitleButtonClick("nama_mesin");
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, tidak bisa Urut menurut kolom nama_mesin !"});
    EXPECT_EQ(screen->sortClause(), "order by kd_sub_lokasi");
}

// BtnOk2 is enabled only in search mode. Typing MESIN into the first cell of the search row
// filters by example, and the banner switches from the "Data : N Records" form to "Record ke 1
// dari N Records". Pressing Ok lists every row of location 21 again.
TEST_F(LocationTest, SearchModeFiltersByExampleWithoutRecounting) {
    TOrganisasiLokasiFrm *screen = open21();
    screen->BtnOkClick();
    EXPECT_FALSE(screen->button("BtnOk2")->isEnabled());
    screen->BtnFindClick();
    EXPECT_TRUE(screen->isSearchMode());
    EXPECT_TRUE(screen->button("BtnOk2")->isEnabled());
    QTableWidget *row = screen->browseList()->searchRow();
    row->item(0, 0)->setText("MESIN");
    screen->BtnOk2Click();
    EXPECT_FALSE(screen->isSearchMode());
    const int machines =
        scalar("select count(*) from orvena_db3.sub_lokasi where kd_lokasi = '21' and jns_lokasi = 'MESIN'")
            .toInt();
    EXPECT_EQ(screen->QBrowse().rowCount(), machines);
    EXPECT_EQ(screen->banner()->text(), QStringLiteral("Record ke 1 dari %1 Records").arg(machines));
    // "&Ok" lists everything again.
    screen->BtnOkClick();
    EXPECT_EQ(screen->QBrowse().rowCount(),
              scalar("select count(*) from orvena_db3.sub_lokasi where kd_lokasi = '21'").toInt());
}

// Each grid's row-height percent is saved on close in zorovere.ini, inside the temporary folder
// the session was given. The sections are named after the window caption with the grid number
// appended, and reopening the screen restores both spin values and the grid height.
TEST_F(LocationTest, BothGridsKeepTheirRowHeightUnderTheWindowCaption) {
    TOrganisasiLokasiFrm *screen = open21();
    screen->wwDBSpinLine2()->setValue(300);
    screen->wwDBSpinLine1()->setValue(200);
    EXPECT_EQ(screen->wwDBGrid2()->rowHeightPercent(), 300);
    screen->close();
    const QString ini = readFile(folder.filePath("zorovere.ini"));
    EXPECT_TRUE(ini.contains("[Master 21. Lokasi/ Proses/ Mesin di  Pencelupan2]")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("[Master 21. Lokasi/ Proses/ Mesin di  Pencelupan1]"));

    TOrganisasiLokasiFrm *again = open21();
    EXPECT_EQ(again->wwDBGrid2()->rowHeightPercent(), 300);
    EXPECT_EQ(again->wwDBSpinLine2()->value(), 300);
    EXPECT_EQ(again->wwDBSpinLine1()->value(), 200);
}
