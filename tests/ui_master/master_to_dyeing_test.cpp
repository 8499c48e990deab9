/*
 * Builds master data on the master screens as a user would: a softcone item in a new yarn group,
 * its dyed twin, a dyeing machine and two colours. It then writes a posted winding and a posted
 * hand-over straight into the database and checks that the dyeing-results screen offers the new
 * machine, item and approved colour and saves a line from them. Each test gets a main window
 * logged on as the operator over one database shared by the suite. The screens are reached through
 * `openMenu`, which returns the newest sub-window. A second test saves pictures of the item and
 * location screens only when asked to.
 */
#include "app/screenareas.h"
#include "app/tpembelianfrm.h"
#include "core/dataset.h"
#include "documents/documentscreen.h"
#include "master/tdaftarwarnafrm.h"
#include "master/torganisasiitemfrm.h"
#include "master/torganisasilokasifrm.h"
#include "production/hasilcelupfrm.h"
#include "rights/screenregistry.h"
#include "session/tdmfrm.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "widgets/datagrid.h"
#include "widgets/fieldbinder.h"
#include "widgets/lookuplist.h"
#include "widgets/recordview.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The main window on a fresh demo department, logged in as the operator, with every screen area's opening
// routines: master data is made on the master screens as the user does, then used on the dyeing results.
class MasterToDyeing : public ::testing::Test {
protected:
    // The logon lambda captures nothing, so it reaches the database through this static pointer,
    // which must exist before any SetUp runs.
    static void SetUpTestSuite() { database = new TestDatabase("ui_master_dyeing"); }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }

    void SetUp() override {
        // Points the user-scope native settings at the temporary folder, so whatever the window
        // stores there stays inside this test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        registerScreenAreas(registry);
        session = std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere"));
        TPembelianFrm::Options options;
        options.registry = &registry;
        // Stands in for the logon dialog. It connects as the operator and returns true, and the
        // next check confirms that the session really came up.
        options.logonDialog = [](TDMFrm &s, QWidget *) {
            s.logon(QStringLiteral("operator"), QStringLiteral("operator"),
                    QString::fromStdString(database->conninfoAs("operator", "operator")));
            return true;
        };
        window = std::make_unique<TPembelianFrm>(*session, options);
        ASSERT_TRUE(session->isConnected());
        window->resize(1280, 800);
        window->show();
    }

    // Any question raised while the sub-windows close is answered by up to ten scripted Oks, so
    // closing never waits on a dialog.
    void TearDown() override {
        prompt.allowUnusedAnswers();
        ScriptedPrompt closing;
        closing.allowUnusedAnswers();
        for (int i = 0; i < 10; ++i)
            closing.answer(Prompt::Answer::Ok);
        if (QMdiArea *area = window->findChild<QMdiArea *>())
            area->closeAllSubWindows();
        // The window is reset before the session because it was built on a reference to that
        // session.
        window.reset();
        session.reset();
    }

    // Opens a menu entry and returns the screen it put into the main frame.
    template <class Screen> Screen *openMenu(const QString &name) {
        window->menuItemClick(name);
        QMdiArea *area = window->findChild<QMdiArea *>();
        if (!area || area->subWindowList().isEmpty())
            return nullptr;
        return qobject_cast<Screen *>(area->subWindowList().constLast()->widget());
    }

    static void type(QWidget *editor, const QString &text) {
        auto *line = qobject_cast<QLineEdit *>(editor);
        ASSERT_TRUE(line);
        // Selects the editor's text first so that the typed text replaces it instead of being
        // appended. A failed ASSERT here returns only from this helper.
        line->selectAll();
        QTest::keyClicks(line, text);
    }

    static void choose(MasterScreen *screen, const QString &key, const QString &field, const QString &value) {
        // The list is opened by `key` but searched by `field`; they differ where the row shown is
        // not the code stored, as with `kd_benang` chosen by `kd_sub_kel`.
        ASSERT_TRUE(screen->openLookup(key)) << key.toStdString();
        ASSERT_TRUE(screen->lookupList(key)->chooseWhere(field, value))
            << value.toStdString() << " not offered";
    }

    // Joins every text the scripted prompt showed, so that a failed assertion says what the
    // application complained about.
    QString failures() const { return prompt.texts().join(QStringLiteral(" | ")); }

    static inline TestDatabase *database = nullptr;
    ScriptedPrompt prompt;
    QTemporaryDir folder;
    ScreenRegistry registry;
    std::unique_ptr<TDMFrm> session;
    std::unique_ptr<TPembelianFrm> window;
};

TEST_F(MasterToDyeing, ANewYarnMachineAndColourAreUsableAtOnceOnTheDyeingResults) {
    // Softcone item 10.20001 in a new yarn group C60 of group "10".
    auto *softcone = openMenu<TOrganisasiItemFrm>(QStringLiteral("BahanBakuBenang2"));
    ASSERT_TRUE(softcone);
    EXPECT_EQ(softcone->windowTitle(), "Master 10. WIP SoftCone");
    softcone->pages()->setCurrentIndex(MasterScreen::InputPage);
    ASSERT_TRUE(softcone->newRecord()) << failures().toStdString();
    choose(softcone, "kd_kel", "kd_kel", "10");
    // The sub-group C60 is added and saved in its own record view before it is chosen, so that the
    // item screen's list can offer it.
    RecordView *subGroups = softcone->LabelSubKelompokClick();
    ASSERT_TRUE(subGroups);
    Dataset *subGroupRows = subGroups->binder()->dataset();
    subGroupRows->append();
    subGroupRows->field("kd_sub_kel").setValue("C60");
    subGroupRows->field("nama_sub_kelompok").setValue("COTTON 60S");
    ASSERT_TRUE(subGroups->save()) << failures().toStdString();
    subGroups->close();
    choose(softcone, "kd_sub_kel", "kd_sub_kel", "C60");
    choose(softcone, "kd_satuan", "kd_satuan", "PC");
    type(softcone->editor("nama_item"), "SC COTTON 60S/1");
    type(softcone->editor("rasio"), "0.05");
    ASSERT_TRUE(softcone->binder()->commit()) << failures().toStdString();
    type(softcone->editor("rasio2"), "1.25");
    // Queues 10.20001 as the answer to the code prompt that the save raises.
    prompt.type("10.20001");
    ASSERT_TRUE(softcone->saveRecord()) << failures().toStdString();

    // Its dyed twin 21.20001 in the same yarn group, typed as codes on the kind-21 screen.
    auto *dyed = openMenu<TOrganisasiItemFrm>(QStringLiteral("SparepartdanPelumas1"));
    ASSERT_TRUE(dyed);
    dyed->pages()->setCurrentIndex(MasterScreen::InputPage);
    ASSERT_TRUE(dyed->newRecord()) << failures().toStdString();
    // Here the codes are typed straight into the editors rather than picked from lists, and each
    // value is committed before the next one is typed.
    for (const auto &[field, text] :
         {std::pair{"kd_kel", "10"}, std::pair{"kd_sub_kel", "C60"}, std::pair{"kd_satuan", "PC"},
          std::pair{"nama_item", "CL COTTON 60S/1"}, std::pair{"rasio", "1.25"}}) {
        type(dyed->editor(field), text);
        ASSERT_TRUE(dyed->binder()->commit()) << failures().toStdString();
    }
    prompt.type("21.20001"); // the twin carries the softcone item's base number
    ASSERT_TRUE(dyed->saveRecord()) << failures().toStdString();

    // A dyeing machine for the new yarn group.
    auto *places = openMenu<TOrganisasiLokasiFrm>(QStringLiteral("LokasiBahan1"));
    ASSERT_TRUE(places);
    EXPECT_EQ(places->windowTitle(), "Master 21. Lokasi/ Proses/ Mesin di  Pencelupan");
    places->pages()->setCurrentIndex(MasterScreen::InputPage);
    ASSERT_TRUE(places->newRecord()) << failures().toStdString();
    places->QMaster().field("kd_sub_lokasi").setValue("21-00160");
    choose(places, "jns_lokasi", "jns_lokasi", "MESIN");
    choose(places, "kd_benang", "kd_sub_kel", "C60");
    places->QMaster().field("spesifikasi").setValue("CONE DYEING 60S");
    // The machine's `kps` of 300 is what the dyeing line later reads into `qty4` when this machine
    // is chosen.
    places->QMaster().field("kps").setValue(300);
    places->QMaster().field("jml").setValue(240);
    ASSERT_TRUE(places->saveRecord()) << failures().toStdString();

    // A colour for documents and one not approved.
    auto *colours = openMenu<TDaftarWarnaFrm>(QStringLiteral("Warna1"));
    ASSERT_TRUE(colours);
    colours->BtnEditingClick();
    // N60 is marked fixed ("1") and N61 is not ("0"); the dyeing screen must offer only N60.
    for (const auto &[code, name, fixed] :
         {std::tuple{"N60", "NILA SERIBU", "1"}, std::tuple{"N61", "NILA BELUM DISETUJUI", "0"}}) {
        ASSERT_TRUE(colours->insertRow());
        colours->Qmaster().field("kd_warna").setValue(code);
        colours->Qmaster().field("warna").setValue(name);
        colours->Qmaster().field("isfixed").setValue(fixed);
        colours->Qmaster().post();
    }
    // The inserted rows are written only when this save returns true.
    ASSERT_TRUE(colours->BtnSimpanClick()) << failures().toStdString();

    // Softcones of the new yarn wound, then handed over into dyeing.
    database->exec(
        "insert into orvena_db3.bukti (ibukti, kd_transaksi, tgl, ispost, shift, grup, kd_div, status) "
        "values (910003, '791', localtimestamp(0) - interval '2 days', '0', '1', 'A', '311', 'IN');"
        "insert into orvena_db3.bukti_detail (ibukti_detail, ibukti, kd_item, keterangan, kd_sub_lokasi, "
        "rasio, qty1, qty2) values "
        "(910004, 910003, '10.20001', 'SC COTTON 60S/1', '10-00000', 1.25, 100, 80);"
        "update orvena_db3.bukti set ispost = '1', no_nota = '791-C60' where ibukti = 910003;"
        "insert into orvena_db3.bukti (ibukti, kd_transaksi, tgl, ispost, shift, grup, kd_div, status) "
        "values (910001, '794', localtimestamp(0) - interval '1 day', '0', '1', 'A', '311', 'MUTASI');"
        "insert into orvena_db3.bukti_detail (ibukti_detail, ibukti, kd_item, keterangan, kd_sub_lokasi, "
        "kd_sub_lokasi2, rasio, qty1, qty2, qty6, qty7) values "
        "(910002, 910001, '10.20001', 'SC COTTON 60S/1', '10-00000', '21-10000', 1.25, 100, 100, 80, 80);"
        "update orvena_db3.bukti set ispost = '1', no_nota = '794-C60' where ibukti = 910001;");

    // The dyeing results.
    auto *results = openMenu<THasilCelupFrm>(QStringLiteral("HasilPencelupan1"));
    ASSERT_TRUE(results);
    results->BtnBaruClick();
    ASSERT_TRUE(results->QMaster().isEditing());
    // Shift and group are set on the dataset directly. The binder refresh then brings them into
    // the header editors before the grid is entered.
    results->QMaster().field("shift").setValue("1");
    results->QMaster().field("grup").setValue("A");
    results->headerBinder()->refresh();
    ASSERT_TRUE(results->wwDBGrid1Enter()) << failures().toStdString();
    ASSERT_TRUE(results->openLookup("no_mesin"));
    ASSERT_TRUE(results->lookupList("no_mesin")->chooseWhere("kd_sub_lokasi", "21-00160"))
        << "machine not offered";
    // Choosing machine 21-00160 fills `qty4` with its capacity of 300 typed on the location
    // screen.
    EXPECT_EQ(results->QDetail().field("qty4").asFloat(), 300);
    ASSERT_TRUE(results->openLookup("kd_item"));
    ASSERT_TRUE(results->lookupList("kd_item")->chooseWhere("kd_item", "21.20001")) << "item not offered";
    ASSERT_TRUE(results->openLookup("kd_warna"));
    // The not-approved colour N61 must not be found in the list. N60 is then chosen from the same
    // open list.
    EXPECT_FALSE(results->lookupList("kd_warna")->chooseWhere("kd_warna", "N61"))
        << "colour not approved offered";
    ASSERT_TRUE(results->lookupList("kd_warna")->chooseWhere("kd_warna", "N60")) << "colour not offered";
    results->QDetail().field("qty2").setValue(40);
    results->QDetail().field("kd_item2").setValue("LOT-C60");
    ASSERT_TRUE(results->saveLine()) << failures().toStdString();
    // `saveLine` derives the weight from the pieces and the dyed item's `rasio`: 40 × 1.25 = 50.0.
    // It also fills the colour name from the chosen code.
    EXPECT_DOUBLE_EQ(results->QDetail().field("qty1").asFloat(), 50.0); // 40 pieces x 1.25
    EXPECT_EQ(results->QDetail().field("warna").asString(), "NILA SERIBU");
}

// The pictures of the item and location screens in docs/: taken only when ZOROVERE_MASTER_SCREENSHOTS names
// the folder to write them to (offscreen, QWidget::grab).
TEST_F(MasterToDyeing, Screenshots) {
    const QString target = qEnvironmentVariable("ZOROVERE_MASTER_SCREENSHOTS");
    // Without the variable the test is skipped, not failed, so that normal runs write no files.
    if (target.isEmpty())
        GTEST_SKIP() << "set ZOROVERE_MASTER_SCREENSHOTS to the folder to write";

    auto *items = openMenu<TOrganisasiItemFrm>(QStringLiteral("SparepartdanPelumas1"));
    ASSERT_TRUE(items);
    items->BtnOkClick();
    // Item 21.14601 must exist in the browse list before the double-click opens it on the input
    // page.
    ASSERT_TRUE(items->QBrowse().locate("kd_item", "21.14601"));
    items->wwDBGrid2DblClick();
    // The sub-window frame, not the screen alone, is resized and grabbed, so each picture includes
    // the window frame.
    QWidget *frame = items->parentWidget();
    frame->resize(1180, 700);
    items->show();
    QTest::qWait(50);
    // Each short wait lets the resize and page change be laid out before the grab. The save must
    // succeed, so a folder that cannot be written fails the test.
    ASSERT_TRUE(frame->grab().save(target + QStringLiteral("/master-item.png")));
    items->pages()->setCurrentIndex(MasterScreen::BrowsePage);
    QTest::qWait(50);
    ASSERT_TRUE(frame->grab().save(target + QStringLiteral("/master-item-list.png")));

    auto *places = openMenu<TOrganisasiLokasiFrm>(QStringLiteral("LokasiBahan1"));
    ASSERT_TRUE(places);
    places->BtnOkClick();
    // The location list is put into a known column order and row before the grab, so the picture
    // does not depend on the list's default order.
    places->wwDBGrid2TitleButtonClick("kd_sub_lokasi");
    places->QBrowse().setCurrentRow(3);
    QWidget *placesFrame = places->parentWidget();
    placesFrame->resize(1180, 600);
    QTest::qWait(50);
    ASSERT_TRUE(placesFrame->grab().save(target + QStringLiteral("/master-location.png")));
}

} // namespace
