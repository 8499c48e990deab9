/*
 * Exercises the item master screen, opened for several item kinds, and the item-kind dialog
 * through `MasterFixture`. The screen has a browse page whose `QBrowse` list is filled by
 * `BtnOkClick`, and an input page whose `QMaster` record carries component rows in `QDetail`.
 * Helpers open the kind-21 screen, start a new record on the input page, fill the lookups through
 * `lookupList` `chooseWhere`, and then commit the field binder into the record. Outcomes are
 * compared with SQL through `scalar`, with what `prompt` recorded, and with what the fixture
 * captured from printing, export and design (`printed`, `chosenPath`, `proposedName`, `opened`,
 * `designedKey`). Tests that bend shared rows, such as codes, a broken code or user rights, put
 * them back before they end.
 */
#include "master_fixture.h"

#include "master/masterscreens.h"
#include "master/tjnsbarangfrm.h"
#include "master/torganisasiitemfrm.h"
#include "widgets/browselist.h"
#include "widgets/datagrid.h"
#include "widgets/fieldbinder.h"
#include "widgets/recordview.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

// The demo department plus groups of the dyeing kind, so the kind-21 screen has groups to offer.
class ItemTest : public MasterFixture {
public:
    // Runs once for the suite. Adds two kind-21 groups with one sub-group each; the sub-group test
    // relies on 21B having exactly one sub-group.
    static void SetUpTestSuite() {
        createDatabase("master_items");
        database->exec("insert into orvena_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) values "
                       "('21A', 'BENANG CELUP', '21'), ('21B', 'BENANG CELUP RAYON', '21');"
                       "insert into orvena_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel) values "
                       "('21A1', 'CELUP COTTON 30S', '21A'), ('21B1', 'CELUP RAYON 30S', '21B');");
    }

protected:
    // The default menu name is the one that opens kind 21, as the captions beginning "21." in the
    // tests show.
    TOrganisasiItemFrm *openKind(const QString &caption,
                                 const QString &menuName = QStringLiteral("SparepartdanPelumas1")) {
        return open<TOrganisasiItemFrm>(openOrganisasiItemFrm, menuName, caption);
    }
    TOrganisasiItemFrm *open21() { return openKind(QStringLiteral("21. WIP &Pencelupan")); }

    // The input page with a new item started.
    void startNewItem(TOrganisasiItemFrm *screen) {
        // The input page is made current first, because `newRecord` acts on the record of the
        // input page.
        screen->pages()->setCurrentIndex(MasterScreen::InputPage);
        ASSERT_TRUE(screen->newRecord()) << prompt.texts().join(" | ").toStdString();
        ASSERT_EQ(screen->QMaster().state(), Dataset::State::Insert);
    }

    // A failed `ASSERT` in a void helper ends only the helper, and the calling test carries on.
    // The failure message names the key or the value that was not offered.
    void choose(TOrganisasiItemFrm *screen, const QString &key, const QString &field, const QString &value) {
        ASSERT_TRUE(screen->openLookup(key)) << key.toStdString();
        ASSERT_TRUE(screen->lookupList(key)->chooseWhere(field, value))
            << value.toStdString() << " not offered";
    }

    // A complete new dyed item: group 21A, sub-group 21A1, brand INDORAMA, unit PC.
    void fillItem(TOrganisasiItemFrm *screen, const QString &name) {
        // The group is chosen before the sub-group because the sub-group lookup offers only the
        // sub-groups of the chosen group.
        choose(screen, "kd_kel", "kd_kel", "21A");
        choose(screen, "kd_sub_kel", "kd_sub_kel", "21A1");
        choose(screen, "kd_merk", "kd_merk", "INDORAMA");
        choose(screen, "kd_satuan", "kd_satuan", "PC");
        type(screen->editor("nama_item"), name);
        // `commit` pushes the typed name and the chosen codes into `QMaster`. The description is
        // assembled from these values.
        ASSERT_TRUE(screen->binder()->commit());
    }
};

TEST_F(ItemTest, OpensOnAnEmptyBrowsePageWithCaptionHeaderAndRatioTitlesOfItsKind) {
    struct Case {
        const char *menu, *caption, *title, *header;
        QStringList ratioTitles;
    };
    // The softcone kind shows two ratio columns, "Spring" and "isi/Spring", while kind 21 shows
    // only "isi/Spring". The window title drops the "&" and the header is the title in capitals.
    const Case cases[] = {
        {"BahanBakuBenang2",
         "10. WIP SoftCone",
         "Master 10. WIP SoftCone",
         "MASTER 10. WIP SOFTCONE",
         {"Spring", "isi/Spring"}},
        {"SparepartdanPelumas1",
         "21. WIP &Pencelupan",
         "Master 21. WIP Pencelupan",
         "MASTER 21. WIP PENCELUPAN",
         {"isi/Spring"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        TOrganisasiItemFrm *screen = openKind(c.caption, c.menu);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->windowTitle(), c.title);
        EXPECT_EQ(screen->headerPanel()->text(), c.header);
        EXPECT_EQ(screen->pages()->currentIndex(), MasterScreen::BrowsePage);
        // The list stays closed and the banner empty until "Ok" is clicked.
        EXPECT_FALSE(screen->QBrowse().isOpen());
        EXPECT_EQ(screen->banner()->text(), "");
        QStringList ratioTitles;
        // Only columns in the "RASIO" group are collected, in grid order, so the comparison also
        // checks the order of their titles.
        for (int column = 0; column < screen->wwDBGrid2()->columns().size(); ++column)
            if (screen->wwDBGrid2()->columns().at(column).group == "RASIO")
                ratioTitles << screen->wwDBGrid2()->titleOfColumn(column);
        EXPECT_EQ(ratioTitles, c.ratioTitles);
    }
}

TEST_F(ItemTest, OkListsTheItemsOfTheKindWithBannerAndRecordPosition) {
    TOrganisasiItemFrm *screen = open21();
    screen->BtnOkClick();
    ASSERT_TRUE(screen->QBrowse().isOpen());
    const int items = scalar("select count(*) from orvena_db3.item where kd_jns_item = '21'").toInt();
    EXPECT_EQ(screen->QBrowse().rowCount(), items);
    // The banner counts the listed rows, which are only the items whose code starts with "21.".
    EXPECT_EQ(screen->banner()->text(), QStringLiteral("Data : %1 Records").arg(items));
    for (int row = 0; row < screen->QBrowse().rowCount(); ++row)
        EXPECT_TRUE(screen->QBrowse()
                        .valueAt(row, screen->QBrowse().field("kd_item").index())
                        .toString()
                        .startsWith("21."));
    // Row index 1 shows as "Record ke 2", so the banner counts from one.
    screen->QBrowse().setCurrentRow(1);
    EXPECT_EQ(screen->banner()->text(), QStringLiteral("Record ke 2 dari %1 Records").arg(items));

    // A title click sorts by that column.
    screen->wwDBGrid2TitleButtonClick("nama_item");
    EXPECT_EQ(screen->sortClause(), "order by nama_item");
    EXPECT_EQ(screen->QBrowse().field("nama_item").asString(),
              scalar("select min(nama_item) from orvena_db3.item where kd_jns_item = '21'"));
}

TEST_F(ItemTest, DoubleClickShowsTheItemWithItsNamesAndLeavingEmptiesTheSearch) {
    TOrganisasiItemFrm *screen = open21();
    screen->BtnOkClick();
    ASSERT_TRUE(screen->QBrowse().locate("kd_item", "21.14603"));
    // Double-clicking the listed row opens it on the input page and copies its code into
    // `EditCari`. It also loads the names of its group, sub-group, brand and unit.
    screen->wwDBGrid2DblClick();
    EXPECT_EQ(screen->pages()->currentIndex(), MasterScreen::InputPage);
    EXPECT_EQ(screen->EditCari()->text(), "21.14603");
    EXPECT_EQ(screen->QMaster().field("kd_item").asString(), "21.14603");
    EXPECT_EQ(screen->groupName(), "BENANG PRODUKSI");
    EXPECT_EQ(screen->subGroupName(), "RAYON 30S");
    EXPECT_EQ(screen->brandName(), "SRITEX");
    EXPECT_EQ(screen->unitName(), "PCS");
    EXPECT_EQ(screen->nameBand()->text(), "21.14603");

    // "Cari Barang" + Enter opens the typed code, with its own names.
    screen->EditCari()->setText("21.14601");
    // `EditCariKeyDown` stands for Enter in `EditCari`: it loads the typed code and refreshes the
    // names from that item.
    screen->EditCariKeyDown();
    EXPECT_EQ(screen->QMaster().field("kd_item").asString(), "21.14601");
    EXPECT_EQ(screen->subGroupName(), "COTTON 30S");

    // Returning to the browse page empties the search box.
    screen->pages()->setCurrentIndex(MasterScreen::BrowsePage);
    EXPECT_EQ(screen->EditCari()->text(), "");
}

TEST_F(ItemTest, ANewItemStartsWithItsDefaultsAndEmptyNames) {
    TOrganisasiItemFrm *screen = open21();
    startNewItem(screen);
    const Dataset &item = screen->QMaster();
    // A new record takes the screen's kind "21", a lead time of 1, `isfixed` and `isresep` of "0",
    // and zero in every ratio. It has no sub-group, no looked-up names and a locked component
    // grid.
    EXPECT_EQ(item.field("kd_jns_item").asString(), "21");
    EXPECT_EQ(item.field("lead_time").asInteger(), 1);
    EXPECT_EQ(item.field("min_stok").asFloat(), 0);
    EXPECT_EQ(item.field("isfixed").asString(), "0");
    EXPECT_EQ(item.field("isresep").asString(), "0");
    for (const char *ratio : {"rasio", "rasio2", "rasio3", "rasio_cones", "rasio_pallet"})
        EXPECT_EQ(item.field(ratio).asFloat(), 0) << ratio;
    EXPECT_TRUE(item.field("kd_sub_kel").isNull());
    EXPECT_EQ(screen->groupName(), "");
    EXPECT_FALSE(screen->componentGrid()->isEnabled());
}

// The code proposed for a new item of the kind: the number part of the kind's highest code plus one.
TEST_F(ItemTest, SavingANewItemProposesTheNextCodeOfTheKind) {
    // `existing` holds the only codes of the kind while a case runs. `expected` is the highest
    // number plus one, kept five digits wide: 00203 becomes 21.00204, 00099 becomes 30.00100, and
    // a kind with no items starts at 00.00001.
    struct Case {
        const char *kind, *menu, *caption;
        QStringList existing;
        const char *expected;
    };
    const Case cases[] = {
        {"21", "SparepartdanPelumas1", "21. WIP &Pencelupan", {"21.00017", "21.00203"}, "21.00204"},
        {"30", "BengkeldanPeralatan1", "30. Benang Warna", {"30.00099"}, "30.00100"},
        {"00", "N00KonstruksiSarung1", "00. Konstruksi Sarung", {}, "00.00001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // Only the listed codes belong to the kind while the case runs (the kind's items step aside, past the
        // guard that keeps codes used by documents).
        exec(QStringLiteral(
                 "set session_replication_role = replica; update orvena_db3.item "
                 "set kd_item = 'X' || kd_item, kd_jns_item = 'X' || kd_jns_item where kd_jns_item = '%1'")
                 .arg(c.kind));
        // These rows use group "10" and sub-group "C30" only to fill the required columns.
        for (const QString &code : c.existing)
            exec(QStringLiteral(
                     "insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, "
                     "kd_satuan, min_stok, isfixed) values ('%1', '%2', 'LAMA', '10', 'C30', 'PC', 0, '0')")
                     .arg(code, c.kind));
        TOrganisasiItemFrm *screen = openKind(c.caption, c.menu);
        // The proposal is visible before any save, straight after opening.
        EXPECT_EQ(screen->proposedCode(), c.expected);

        startNewItem(screen);
        choose(screen, "kd_satuan", "kd_satuan", "PC");
        screen->QMaster().field("nama_item").setValue("BARU");
        screen->QMaster().field("kd_kel").setValue("10");
        screen->QMaster().field("kd_sub_kel").setValue("C30");
        prompt.clearShown();
        // Answering Ok to the input box keeps the proposed code as the item's code.
        prompt.answer(Prompt::Answer::Ok); // keeps the proposal
        EXPECT_TRUE(screen->saveRecord()) << prompt.texts().join(" | ").toStdString();
        // The first thing shown while saving must be the "Kode" input box, so the code is asked
        // for on save and not on insert.
        ASSERT_FALSE(prompt.shown().isEmpty());
        EXPECT_EQ(prompt.shown().first().kind, ScriptedPrompt::Kind::Input);
        EXPECT_EQ(prompt.shown().first().caption, "Kode");
        EXPECT_EQ(prompt.shown().first().text, "Kode : ");
        EXPECT_EQ(
            scalar(
                QStringLiteral("select nama_item from orvena_db3.item where kd_item = '%1'").arg(c.expected)),
            "BARU");

        // Clean-up: removes the case's rows, then strips the "X" with `substr(..., 2)` to give the
        // set-aside rows back their kind and code.
        exec(QStringLiteral("delete from orvena_db3.item where kd_jns_item = '%1'").arg(c.kind));
        exec(QStringLiteral("set session_replication_role = replica; update orvena_db3.item "
                            "set kd_item = substr(kd_item, 2), kd_jns_item = substr(kd_jns_item, 2) "
                            "where kd_jns_item = 'X%1'")
                 .arg(c.kind));
    }
}

TEST_F(ItemTest, RefusedCodesLeaveTheNewItemUnsavedWithTheUsersInput) {
    TOrganisasiItemFrm *screen = open21();
    startNewItem(screen);
    fillItem(screen, "CL PERCOBAAN");

    // Cancelling the "Kode" box.
    prompt.cancelInput();
    // Cancelling the box refuses the save but keeps the record in Insert state with its name.
    EXPECT_FALSE(screen->saveRecord());
    EXPECT_EQ(screen->QMaster().state(), Dataset::State::Insert);
    EXPECT_EQ(screen->QMaster().field("nama_item").asString(), "CL PERCOBAAN");

    // A code that exists.
    prompt.clearShown();
    // An existing code is refused, the typed input stays, and the stored item of that code is not
    // overwritten.
    prompt.type("21.14601");
    EXPECT_FALSE(screen->saveRecord());
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, kode 21.14601 sudah ada !"});
    EXPECT_EQ(screen->QMaster().state(), Dataset::State::Insert);
    EXPECT_EQ(screen->QMaster().field("nama_item").asString(), "CL PERCOBAAN");
    EXPECT_EQ(scalar("select nama_item from orvena_db3.item where kd_item = '21.14601'"), "CL COTTON 30S/1");

    // A free code saves the same input.
    prompt.clearShown();
    // The same pending record then saves with a free code and stores every looked-up code.
    prompt.type("21.90001");
    EXPECT_TRUE(screen->saveRecord()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(scalar("select kd_kel || '/' || kd_sub_kel || '/' || kd_merk || '/' || kd_satuan "
                     "from orvena_db3.item where kd_item = '21.90001'"),
              "21A/21A1/INDORAMA/PC");
}

TEST_F(ItemTest, AHighestCodeThatIsNotANumberRefusesTheSave) {
    // The highest code of the kind (max over the codes as text) is one that is not a number.
    exec("insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_satuan, "
         "min_stok, isfixed) values ('22.ABCDE', '22', 'RUSAK', '10', 'C30', 'PC', 0, '0')");
    // Kind 22 is used so that the broken code affects no other test; the row is removed at the
    // end.
    TOrganisasiItemFrm *screen = openKind("22. WIP Pengeringan", "N22WIPPengeringan1");
    startNewItem(screen);
    screen->QMaster().field("nama_item").setValue("KR BARU");
    EXPECT_FALSE(screen->saveRecord());
    // The message is the text of the failed integer conversion of the part after "22.", and the
    // record stays in Insert state.
    EXPECT_EQ(prompt.messages(), QStringList{"'ABCDE' is not a valid integer value"});
    EXPECT_EQ(screen->QMaster().state(), Dataset::State::Insert);
    exec("delete from orvena_db3.item where kd_item = '22.ABCDE'");
}

TEST_F(ItemTest, TheDescriptionFollowsTheNameAndTheGroupingAndAnotherGroupEmptiesTheSubGroup) {
    TOrganisasiItemFrm *screen = open21();
    startNewItem(screen);
    fillItem(screen, "CL TEST");
    // The description joins the group name, sub-group name, brand, item name and unit name with
    // single spaces. Unit code PC shows here as its name "PCS".
    EXPECT_EQ(screen->QMaster().field("diskripsi").asString(),
              "BENANG CELUP CELUP COTTON 30S INDORAMA CL TEST PCS");
    EXPECT_EQ(qobject_cast<QPlainTextEdit *>(screen->editor("diskripsi"))->toPlainText(),
              "BENANG CELUP CELUP COTTON 30S INDORAMA CL TEST PCS");

    choose(screen, "kd_kel", "kd_kel", "21B");
    EXPECT_TRUE(screen->QMaster().field("kd_sub_kel").isNull());
    EXPECT_EQ(screen->subGroupName(), "");
    EXPECT_EQ(qobject_cast<QLineEdit *>(screen->editor("kd_sub_kel"))->text(), "");
    // With the sub-group emptied, its name is empty, which leaves two spaces between "RAYON" and
    // "INDORAMA".
    EXPECT_EQ(screen->QMaster().field("diskripsi").asString(), "BENANG CELUP RAYON  INDORAMA CL TEST PCS");

    // The sub-group list offers the sub-groups of the chosen group only.
    ASSERT_TRUE(screen->openLookup("kd_sub_kel"));
    // Only 21B1, the single sub-group of 21B, is offered.
    EXPECT_EQ(screen->lookupList("kd_sub_kel")->rowCount(), 1);
    EXPECT_EQ(screen->lookupList("kd_sub_kel")->text(0, "kd_sub_kel"), "21B1");
    screen->lookupList("kd_sub_kel")->hide();

    // A typed code must exist.
    prompt.clearShown();
    // A code typed directly is checked against the group master on commit. The refused code leaves
    // the field at its last valid value, "21B".
    type(screen->editor("kd_kel"), "ZZ");
    EXPECT_FALSE(screen->binder()->commit());
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, kode ZZ tidak ada di Master Kelompok !"});
    EXPECT_EQ(screen->QMaster().field("kd_kel").asString(), "21B");
}

// On a dyed item the second ratio follows the first, whatever its group (the softcone group "10" included).
TEST_F(ItemTest, TheSecondRatioFollowsTheFirstOnADyedItemOfAnyGroup) {
    struct Case {
        const char *group, *subGroup;
        const char *typed;
        double expectedSecond;
    };
    // Group "10" belongs to the softcone kind, yet on a kind-21 item `rasio2` still follows
    // `rasio`.
    const Case cases[] = {{"21A", "21A1", "0.5", 0.5}, {"10", "C30", "0.5", 0.5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.group);
        TOrganisasiItemFrm *screen = open21();
        startNewItem(screen);
        // A different starting `rasio2` makes it visible that typing `rasio` overwrote it.
        screen->QMaster().field("rasio2").setValue(0.75);
        // Typed one after the other, as the user leaves each field.
        for (const auto &[field, text] : {std::pair{"kd_kel", c.group}, std::pair{"kd_sub_kel", c.subGroup},
                                          std::pair{"rasio", c.typed}}) {
            // Each field is committed on its own, so the sub-group is checked against the group
            // that was committed just before it.
            type(screen->editor(field), text);
            ASSERT_TRUE(screen->binder()->commit()) << prompt.texts().join(" | ").toStdString();
        }
        EXPECT_EQ(screen->QMaster().field("kd_sub_kel").asString(), c.subGroup);
        EXPECT_DOUBLE_EQ(screen->QMaster().field("rasio").asFloat(), 0.5);
        EXPECT_DOUBLE_EQ(screen->QMaster().field("rasio2").asFloat(), c.expectedSecond);
        // Discards the pending record so the next case starts a fresh one.
        screen->cancelRecord();
    }
}

TEST_F(ItemTest, ComponentsAreEnteredOnlyOnAStoredItemWithARecipe) {
    TOrganisasiItemFrm *screen = open21();
    startNewItem(screen);
    fillItem(screen, "CL RESEP");
    auto *recipe = qobject_cast<QCheckBox *>(screen->editor("isresep"));
    recipe->click();
    EXPECT_EQ(screen->QMaster().field("isresep").asString(), "1");
    // Even with a recipe ticked, components stay locked until the item itself is stored.
    EXPECT_FALSE(screen->componentGrid()->isEnabled()); // not stored yet
    // Supplies the code the "Kode" box will ask for on save.
    prompt.type("21.90101");
    ASSERT_TRUE(screen->saveRecord()) << prompt.texts().join(" | ").toStdString();
    EXPECT_TRUE(screen->componentGrid()->isEnabled());

    screen->QDetail().append();
    ASSERT_EQ(screen->QDetail().state(), Dataset::State::Insert);
    // The lookup key is `kd_item2`, while the lookup list's own column is `kd_item`. Choosing also
    // fills the component's name.
    choose(screen, "kd_item2", "kd_item", "21.14601");
    screen->QDetail().field("qty").setValue(2.5);
    EXPECT_EQ(screen->QDetail().field("nama_item").asString(), "CL COTTON 30S/1");
    ASSERT_TRUE(screen->saveRecord()) << prompt.texts().join(" | ").toStdString();
    // The cast to `numeric(8,2)` fixes the text of `qty` as "2.50".
    EXPECT_EQ(scalar("select kd_item2 || ' ' || qty::numeric(8,2) from orvena_db3.item_detail where kd_item "
                     "= '21.90101'"),
              "21.14601 2.50");

    // The same component twice is refused and the row stays.
    screen->QDetail().append();
    // A component already stored on this item is refused with the duplicate-code message, and the
    // row stays in Insert state.
    screen->QDetail().field("kd_item2").setValue("21.14601");
    prompt.clearShown();
    EXPECT_FALSE(screen->saveRecord());
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, kode 21.14601 sudah ada !"});
    EXPECT_EQ(screen->QDetail().state(), Dataset::State::Insert);
    screen->QDetail().cancel();

    // Unticking "Punya Resep" locks the grid at once.
    recipe->click();
    // Unticking disables the grid without a save.
    EXPECT_FALSE(screen->componentGrid()->isEnabled());
}

TEST_F(ItemTest, AnItemUsedByDocumentsIsNotDeletedAndAnUnusedOneIs) {
    TOrganisasiItemFrm *screen = open21();
    screen->pages()->setCurrentIndex(MasterScreen::InputPage);
    screen->EditCari()->setText("21.14601");
    screen->EditCariKeyDown();
    ASSERT_EQ(screen->QMaster().rowCount(), 1);
    // Answers Yes in advance so that the refusal comes from the item being used by documents.
    prompt.answer(Prompt::Answer::Yes);
    EXPECT_FALSE(screen->deleteRecord());
    EXPECT_EQ(prompt.messages(),
              QStringList{"Maaf, kode 21.14601 masih dipakai di dokumen, tidak bisa dihapus !"});
    EXPECT_EQ(scalar("select count(*) from orvena_db3.item where kd_item = '21.14601'"), "1");
    EXPECT_EQ(screen->QMaster().field("kd_item").asString(), "21.14601");

    // An item used by no document, with one component row, so that deleting it can be checked to
    // take its components too.
    exec("insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_satuan, "
         "min_stok, "
         "isfixed) values ('21.95000', '21', 'HAPUS SAYA', '21A', '21A1', 'PC', 0, '0');"
         "insert into orvena_db3.item_detail (kd_item, kd_item2, qty) values ('21.95000', '21.14602', 1)");
    screen->EditCari()->setText("21.95000");
    screen->EditCariKeyDown();
    prompt.clearShown();
    // The question names the row, and waits on "Tidak": a hasty Return deletes nothing.
    prompt.answer(Prompt::Answer::No);
    // The click answers "Tidak", which must leave the row. The question's preset is Decline.
    QTest::mouseClick(screen->button(QStringLiteral("NavDelete")), Qt::LeftButton);
    ASSERT_EQ(prompt.shown().size(), 1);
    EXPECT_EQ(prompt.shown().first().text, "Hapus data ini (21.95000 - HAPUS SAYA) ?");
    EXPECT_EQ(prompt.shown().first().preset, Prompt::Default::Decline);
    EXPECT_EQ(scalar("select count(*) from orvena_db3.item where kd_item = '21.95000'"), "1");
    prompt.clearShown();
    prompt.answer(Prompt::Answer::Yes);
    // With Yes, both the item and its `item_detail` rows are gone.
    QTest::mouseClick(screen->button(QStringLiteral("NavDelete")), Qt::LeftButton);
    EXPECT_EQ(prompt.questions(), QStringList{"Hapus data ini (21.95000 - HAPUS SAYA) ?"});
    EXPECT_EQ(scalar("select count(*) from orvena_db3.item where kd_item = '21.95000'"), "0");
    EXPECT_EQ(scalar("select count(*) from orvena_db3.item_detail where kd_item = '21.95000'"), "0");
}

TEST_F(ItemTest, GroupSubGroupAndBrandRecordViewsAddRowsOfTheirKindAndRefuseDuplicates) {
    TOrganisasiItemFrm *screen = open21();
    // The group record view lists only the groups of kind 21, the two added by the suite. A new
    // row is stamped with kind "21".
    RecordView *groups = screen->LabelKelompokClick();
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->windowTitle(), "Master Kelompok");
    EXPECT_TRUE(groups->button(RecordView::Insert)->isEnabled());
    Dataset *rows = groups->binder()->dataset();
    EXPECT_EQ(rows->rowCount(), 2); // the groups of kind 21
    rows->append();
    rows->field("kd_kel").setValue("21C");
    rows->field("nama_kelompok").setValue("BENANG CELUP POLY");
    EXPECT_TRUE(groups->save()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(scalar("select kd_jns_item from orvena_db3.kelompok where kd_kel = '21C'"), "21");
    rows->append();
    // A duplicate code is refused and the row stays for correction.
    rows->field("kd_kel").setValue("21A");
    rows->field("nama_kelompok").setValue("DUA KALI");
    prompt.clearShown();
    EXPECT_FALSE(groups->save());
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, kode 21A sudah ada !"});
    EXPECT_EQ(rows->state(), Dataset::State::Insert);
    rows->cancel();
    groups->close();

    // Sub-groups of the open item's group.
    screen->pages()->setCurrentIndex(MasterScreen::InputPage);
    // A fresh item with group 21C chosen opens sub-groups of 21C only, of which there are none
    // yet. New sub-groups are saved under 21C.
    startNewItem(screen);
    choose(screen, "kd_kel", "kd_kel", "21C");
    RecordView *subGroups = screen->LabelSubKelompokClick();
    ASSERT_TRUE(subGroups);
    EXPECT_EQ(subGroups->windowTitle(), "Master Kelompok");
    Dataset *subRows = subGroups->binder()->dataset();
    EXPECT_EQ(subRows->rowCount(), 0);
    subRows->append();
    subRows->field("kd_sub_kel").setValue("21C1");
    subRows->field("nama_sub_kelompok").setValue("CELUP POLY 150D");
    EXPECT_TRUE(subGroups->save()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(scalar("select kd_kel from orvena_db3.sub_kelompok where kd_sub_kel = '21C1'"), "21C");
    subGroups->close();

    // New brands are also stamped with the screen's kind.
    RecordView *brands = screen->LabelMerkClick();
    ASSERT_TRUE(brands);
    EXPECT_EQ(brands->windowTitle(), "Master Merk");
    Dataset *brandRows = brands->binder()->dataset();
    brandRows->append();
    brandRows->field("kd_merk").setValue("ASIA");
    brandRows->field("nama_merk").setValue("ASIA PACIFIC");
    EXPECT_TRUE(brands->save());
    EXPECT_EQ(scalar("select kd_jns_item from orvena_db3.merk where kd_merk = 'ASIA'"), "21");
    brands->close();

    // A group still used by items is not deleted.
    RecordView *again = screen->LabelKelompokClick();
    // 21C now has the sub-group 21C1, which is what blocks the delete.
    Dataset *groupRows = again->binder()->dataset();
    ASSERT_TRUE(groupRows->locate("kd_kel", "21C"));
    prompt.clearShown();
    again->button(RecordView::Delete)->click();
    EXPECT_EQ(prompt.messages(),
              QStringList{"Maaf, kode 21C masih dipakai di sub kelompok, tidak bisa dihapus !"});
    EXPECT_EQ(scalar("select count(*) from orvena_db3.kelompok where kd_kel = '21C'"), "1");
    again->close();
}

TEST_F(ItemTest, ThePrintedListNumbersItsRowsAndCarriesBarcodesWhenAskedFor) {
    TOrganisasiItemFrm *screen = open21();
    screen->BtnOkClick();
    QStringList codes;
    for (int row = 0; row < screen->QBrowse().rowCount(); ++row)
        codes << screen->QBrowse().valueAt(row, screen->QBrowse().field("kd_item").index()).toString();
    // At least three rows are needed so that row numbering and order are checked on more than a
    // trivial list.
    ASSERT_GE(codes.size(), 3);

    screen->BtnPrintBrowseClick();
    // `printed` collects each print job. The report name and the title equal the header, and the
    // stamp starts with the user name.
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].reportName, "MASTER 21. WIP PENCELUPAN");
    EXPECT_TRUE(printed[0].printStamp.startsWith("operator, ")) << printed[0].printStamp.toStdString();
    const QStringList title = printed[0].pages.pages.at(0).texts("title");
    EXPECT_TRUE(title.contains("MASTER 21. WIP PENCELUPAN"));
    const QStringList rows = printed[0].pages.pages.at(0).texts("detail");
    // Each listed row appears with its number, counted from one, and its code.
    for (int i = 0; i < codes.size(); ++i) {
        EXPECT_TRUE(rows.contains(QString::number(i + 1)));
        EXPECT_TRUE(rows.contains(codes[i]));
    }
    EXPECT_TRUE(printed[0].barcodes().isEmpty());
    EXPECT_TRUE(printed[0].texts().contains("Hal : 1"));

    // With the barcode box ticked, the job carries one barcode for each listed code, in list
    // order.
    screen->barcodeBox()->setChecked(true);
    screen->BtnPrintBrowseClick();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[1].barcodes(), codes);
}

TEST_F(ItemTest, TheItemCardPrintsTheItemWithItsComponents) {
    // Gives 21.14602 a component so the card can show the component's code and name next to the
    // item.
    exec("insert into orvena_db3.item_detail (kd_item, kd_item2, qty) values ('21.14602', '21.14601', 3)");
    TOrganisasiItemFrm *screen = open21();
    screen->pages()->setCurrentIndex(MasterScreen::InputPage);
    screen->EditCari()->setText("21.14602");
    screen->EditCariKeyDown();
    screen->BtnPrintInputClick();
    ASSERT_EQ(printed.size(), 1);
    const QStringList texts = printed[0].texts();
    EXPECT_TRUE(texts.contains("CL COTTON 40S/1"));
    EXPECT_TRUE(texts.contains("21.14601"));
    EXPECT_TRUE(texts.contains("CL COTTON 30S/1"));
    // The card carries only the item's own code as a barcode.
    EXPECT_EQ(printed[0].barcodes(), QStringList{"21.14602"});
}

TEST_F(ItemTest, ExportWritesTheListUnderTheHeaderName) {
    TOrganisasiItemFrm *screen = open21();
    screen->BtnOkClick();
    // Stands for the path the save dialog returns. The proposed file name is the header followed
    // by " .html".
    chosenPath = folder.filePath("items.html");
    // Declines viewing the result, so nothing is opened.
    prompt.answer(Prompt::Answer::No);
    EXPECT_EQ(screen->BtnExportClick(), chosenPath);
    EXPECT_EQ(proposedName, "MASTER 21. WIP PENCELUPAN .html");
    EXPECT_EQ(prompt.questions(), QStringList{"Ekspor Data Sukses, Lihat Hasil ?"});
    const QString html = readFile(chosenPath);
    EXPECT_TRUE(html.contains("<font size=4>MASTER 21. WIP PENCELUPAN</font><br><font size=1></font>"));
    EXPECT_TRUE(html.contains("21.14603"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ItemTest, RightsDecideEditingExportAndDesign) {
    // The operator may input and export, not design.
    TOrganisasiItemFrm *screen = open21();
    EXPECT_TRUE(screen->hasInputRight());
    EXPECT_FALSE(screen->button("BtnExport")->isHidden());
    EXPECT_TRUE(screen->button("BtnDesign2")->isHidden());

    // Takes input and export rights from the operator and grants design rights for this menu item.
    // `loginAs` then reloads them.
    exec("update orvena_db3.vuser_menu m set hak_input = '0', hak_export = '0', hak_design = '1' "
         "from orvena_db3.menu_tipe_detail d where d.imenu = m.imenu and m.vuser = 'operator' "
         "and d.nama_component = 'SparepartdanPelumas1'");
    loginAs("operator");
    screen = open21();
    EXPECT_FALSE(screen->hasInputRight());
    // Without input rights the screen stays on the browse page, export is hidden and design is
    // shown.
    EXPECT_EQ(screen->pages()->currentIndex(), MasterScreen::BrowsePage);
    EXPECT_TRUE(screen->button("BtnExport")->isHidden());
    EXPECT_FALSE(screen->button("BtnDesign2")->isHidden());
    screen->pages()->setCurrentIndex(MasterScreen::InputPage);
    // Neither a new record nor any edit is possible: both datasets are read-only.
    EXPECT_FALSE(screen->newRecord());
    EXPECT_FALSE(screen->button("NavInsert")->isEnabled());
    EXPECT_TRUE(screen->QMaster().isReadOnly());
    EXPECT_TRUE(screen->QDetail().isReadOnly());

    // Design opens under the key "OrganisasiItemFrm.list".
    screen->BtnDesign2Click();
    EXPECT_EQ(designedKey, "OrganisasiItemFrm.list");
    // Puts the operator's rights back for the later tests.
    exec("update orvena_db3.vuser_menu m set hak_input = '1', hak_export = '1', hak_design = '0' "
         "from orvena_db3.menu_tipe_detail d where d.imenu = m.imenu and m.vuser = 'operator' "
         "and d.nama_component = 'SparepartdanPelumas1'");
}

TEST_F(ItemTest, ClosingTheScreenClosesTheSharedItemList) {
    // The shared item list is opened first so that its closing can be seen.
    session->QItemAll->open();
    TOrganisasiItemFrm *screen = open21();
    screen->close();
    EXPECT_FALSE(session->QItemAll->isOpen());
}

TEST_F(ItemTest, TheItemKindDialogShowsFourKindsAndRefusesDeleting) {
    // Built directly on the stack with the session, not through a menu.
    TJnsBarangFrm dialog(*session);
    EXPECT_EQ(dialog.windowTitle(), "JenisBarangFrm");
    EXPECT_EQ(dialog.headerPanel()->text(), "JENIS BARANG");
    // Four kinds are listed, in code order, while the table holds five rows.
    ASSERT_EQ(dialog.QMaster().rowCount(), 4);
    QStringList kinds;
    for (int row = 0; row < 4; ++row)
        kinds << dialog.grid()->cellText(row, 1);
    EXPECT_EQ(kinds, (QStringList{"10", "21", "22", "30"}));
    EXPECT_EQ(dialog.grid()->titleOfColumn(0), "JENIS");
    // Deleting is refused outright with a message, and the table keeps all five rows.
    EXPECT_FALSE(dialog.deleteRow());
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, tidak diperkenankan menghapus data !"});
    EXPECT_EQ(scalar("select count(*) from orvena_db3.jns_item"), "5");
}
