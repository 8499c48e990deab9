/*
 * Drives the 797 and 798 screens the way a clerk does, through the stage fixture's helpers:
 * newDocument fills the header, choose and offered work the lookups, saveLine saves a line and
 * post posts the document. The checks read the screens' datasets, the prompt's messages, the
 * gd_stok ledger rows and the text of the printed PDFs. The suite builds one database in
 * SetUpTestSuite, and every test in it shares that database, so documents posted by one test stay
 * for the next. openScreen lets each table of cases run on either screen through their common
 * DocumentScreen type.
 */
#include "production_stages/stages_fixture.h"

#include "core/report/reportrenderer.h"
#include "production/productionscreens.h"
#include "production/tsjmaklonfrm.h"
#include "production/tterimamaklonfrm.h"
#include "rights/dispatchtable.h"
#include "rights/screenregistry.h"
#include "widgets/datepicker.h"
#include "widgets/reportpreview.h"

#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Toll dyeing: 797 sends dyeing or drying items to the toll place "40-10000", 798 brings them back. The
// kilograms are the pieces at the item's ratio whatever was typed, the item list follows the process kind,
// incomplete lines are refused with their messages, and posted documents enter the stock at the toll place.
class TollDyeingTest : public StagesTest {
public:
    // Adds two yarns, '21.14698' and '22.14698', each with the ratio 1.2 that the tests' kilogram
    // figures rest on; the first can be dyed, the second dried.
    static void SetUpTestSuite() {
        createDatabase("tolldyeing");
        // A yarn of 1.2 kg per piece at the dyeing and drying stages.
        database->exec(
            "insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_merk, "
            "kd_satuan, "
            "  no_benang, lead_time, min_stok, isfixed, isresep, isjasa, rasio, rasio2, rasio3, rasio_cones, "
            "  rasio_pallet, diskripsi) "
            "select k || '.14698', k, 'MKL RAYON UJI ' || k, '10', 'C30', 'INDORAMA', 'PC', 30, 1, 0, '0', "
            "'0', "
            "  '0', 1.2, 1.2, 0, 1.2, 0, 'BENANG UJI' from (values ('21'), ('22')) as s(k);");
    }

protected:
    TSJMaklonFrm *open797() {
        // Opens the screen through its creator with the menu entry name and caption, as the menu
        // would.
        return open<TSJMaklonFrm>(&openSJMaklonFrm, "N797SJMaklon1", "797. SJ Maklon", {"797", "21", "21"});
    }
    TTerimaMaklonFrm *open798() {
        return open<TTerimaMaklonFrm>(&openTerimaMaklonFrm, "N798TerimaHasilMaklon1",
                                      "798. Terima Hasil Maklon", {"798", "40", "40"});
    }
    DocumentScreen *openScreen(bool receipt) {
        // The cast gives both branches of the conditional a common pointer type; the 797 pointer
        // then converts to it implicitly.
        return receipt ? static_cast<DocumentScreen *>(open798()) : open797();
    }
};

TEST_F(TollDyeingTest, PiecesAtTheItemsRatioGiveTheKilogramsAndThePostedDocumentMovesTheStock) {
    struct Case {
        bool receipt;
        // `source` and `target` are the places the line must show after the item is chosen;
        // `typedKg` is a kilogram figure typed before the save.
        const char *jenis, *item, *source, *target;
        double typedKg;
    };
    // 20 pieces of 1.2 kg are 24 kg on either screen; a figure typed on 798 is replaced.
    const QVector<Case> cases = {{false, "CELUP", "21.14698", "21-20000", "40-10000", 0},
                                 {true, "PENGERING", "22.14698", "40-10000", "22-00000", 99}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        DocumentScreen *screen = openScreen(c.receipt);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->isPageVisible(DocumentScreen::SopPage));
        EXPECT_TRUE(screen->previewBox()->isChecked());
        newDocument(*screen, prompt, {{"jenis", c.jenis}, {"kd_div", "313"}, {"no_bukti", "SJ-UJI"}});
        EXPECT_EQ(screen->QMaster().field("status").asString(), "MUTASI");
        Dataset &line = screen->QDetail();
        // Before any item is chosen, the destination already holds the screen's default: the toll
        // place on 797 and 22-00000 on 798.
        EXPECT_EQ(line.field("kd_sub_lokasi2").asString(), c.receipt ? "22-00000" : "40-10000");
        ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", c.item));
        ASSERT_TRUE(choose(*screen, "kd_warna", "kd_warna", "A01"));
        EXPECT_EQ(line.field("kd_sub_lokasi").asString(), c.source);
        EXPECT_EQ(line.field("kd_sub_lokasi2").asString(), c.target);
        EXPECT_DOUBLE_EQ(line.field("rasio").asFloat(), 1.2);
        EXPECT_FALSE(line.field("warna").asString().isEmpty()) << "the colour's name shows beside its code";
        line.field("qty7").setValue(20);
        line.field("qty2").setValue(c.typedKg);
        ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
        EXPECT_DOUBLE_EQ(line.field("qty2").asFloat(), 24);
        EXPECT_DOUBLE_EQ(line.field("qty1").asFloat(), 0) << "no stock is captured";
        const QString number = post(*screen, prompt);
        EXPECT_TRUE(number.startsWith(screen->transactionCode())) << number.toStdString();

        // The ledger: out of the source place, into the destination, 24 kg / 20 pieces each.
        const std::string rows = database->scalar(
            "select string_agg(kd_sub_lokasi || ' ' || (qty_in - qty_out)::numeric(9,2) || ' ' || "
            "(qty_in2 - qty_out2)::integer, ', ' order by qty_in - qty_out) from orvena_db3.gd_stok "
            "where no_nota = '" +
            number.toStdString() + "'");
        EXPECT_EQ(rows, std::string(c.source) + " -24.00 -20, " + c.target + " 24.00 20");
    }
}

TEST_F(TollDyeingTest, TheItemListFollowsTheProcessKind) {
    struct Case {
        bool receipt;
        const char *jenis, *offered, *notOffered, *place;
    };
    // On 797 the source place follows the kind: CELUP and CELUP + PENGERING take the dyeing item
    // from 21-20000, and PENGERING takes the drying item from 22-20000. On 798 CELUP + PENGERING
    // offers the dried item, and the null place means the source is the toll place "40-10000".
    // '21.14581' is never offered in any of the cases.
    const QVector<Case> cases = {
        {false, "CELUP", "21.14698", "22.14698", "21-20000"},
        {false, "PENGERING", "22.14698", "21.14698", "22-20000"},
        {false, "CELUP + PENGERING", "21.14698", "22.14698", "21-20000"},
        {true, "CELUP", "21.14698", "22.14698", nullptr},
        {true, "PENGERING", "22.14698", "21.14698", nullptr},
        {true, "CELUP + PENGERING", "22.14698", "21.14698", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.receipt ? "798 " : "797 ") + c.jenis);
        DocumentScreen *screen = openScreen(c.receipt);
        ASSERT_TRUE(screen);
        newDocument(*screen, prompt, {{"jenis", c.jenis}, {"kd_div", "313"}});
        EXPECT_TRUE(offered(*screen, "kd_item", "kd_item", c.offered, "rasio", "rasio"));
        EXPECT_FALSE(offered(*screen, "kd_item", "kd_item", c.notOffered, "rasio", "rasio"));
        EXPECT_FALSE(offered(*screen, "kd_item", "kd_item", "21.14581", "rasio", "rasio"));
        ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", c.offered));
        EXPECT_EQ(screen->QDetail().field("kd_sub_lokasi").asString(), c.place ? c.place : "40-10000");
        // Dropping the unsaved line leaves the next case a fresh document line.
        screen->QDetail().cancel();
    }
}

TEST_F(TollDyeingTest, IncompleteLinesAndHeadersAreRefusedWithTheirMessagesAndKeepTheInput) {
    struct Case {
        const char *name;
        std::function<void(Dataset &)> change;
        QString message;
    };
    // Each case starts from a valid line (item 22.14698, 5 pieces) and spoils one field, so
    // exactly one message is expected: the one for that field.
    const QVector<Case> cases = {
        {"no item", [](Dataset &line) { line.field("kd_item").clear(); }, "BARANG harus diisi !"},
        {"no destination", [](Dataset &line) { line.field("kd_sub_lokasi2").clear(); },
         "LOKASI TUJUAN harus diisi !"},
        {"destination is the source",
         [](Dataset &line) { line.field("kd_sub_lokasi2").setValue("40-10000"); },
         "LOKASI TUJUAN harus berbeda !"},
        {"no pieces", [](Dataset &line) { line.field("qty7").setValue(0); }, "QTY dipindah harus diisi !"},
        {"no source place", [](Dataset &line) { line.field("kd_sub_lokasi").clear(); },
         "LOKASI harus diisi !"},
    };
    TTerimaMaklonFrm *screen = open798();
    ASSERT_TRUE(screen);
    // The header: no division, no default.
    screen->BtnBaruClick();
    EXPECT_TRUE(screen->QMaster().field("kd_div").isNull());
    screen->QMaster().field("shift").setValue("1");
    screen->QMaster().field("grup").setValue("A");
    // The binder is refreshed so that the values set on the dataset are the ones the header's
    // widgets show before the save.
    screen->headerBinder()->refresh();
    prompt.clearShown();
    EXPECT_FALSE(screen->BtnSimpanClick());
    EXPECT_EQ(prompt.messages(), QStringList{"DIVISI harus diisi !"});
    EXPECT_EQ(screen->QMaster().field("shift").asString(), "1") << "the input stays";
    screen->QMaster().field("kd_div").setValue("313");
    // Entering the line grid needs a header that can be saved, which the division now completes.
    ASSERT_TRUE(screen->wwDBGrid1Enter()) << prompt.texts().join(" | ").toStdString();

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Dataset &line = screen->QDetail();
        ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "22.14698"));
        line.field("qty7").setValue(5);
        c.change(line);
        prompt.clearShown();
        EXPECT_FALSE(screen->saveLine());
        EXPECT_EQ(prompt.messages(), QStringList{c.message});
        // A refused save keeps the line in Insert, so it is cancelled and a new line appended
        // before the next case.
        EXPECT_EQ(line.state(), Dataset::State::Insert) << "the line stays in its editing state";
        line.cancel();
        ASSERT_TRUE(screen->appendLine());
    }
    // After all five refusals the header has no saved line in bukti_detail_mkl, which shows that
    // none of the refused lines reached the database.
    EXPECT_EQ(
        database->scalar("select count(*) from orvena_db3.bukti_detail_mkl d join orvena_db3.bukti_mkl h "
                         "using (ibukti) where h.ibukti = " +
                         screen->QMaster().field("ibukti").asString().toStdString()),
        "0");
}

TEST_F(TollDyeingTest, BothEntriesOpenTheirScreensAndPrintTheirDocumentAndList) {
    ScreenRegistry registry;
    registerProductionScreens(registry);
    QTemporaryDir folder;
    const QString pdf = folder.filePath("print.pdf");
    // Prints go to a PDF in the temporary folder instead of the preview; the presenter that was
    // set before is put back once the loop is done.
    const report::ReportPresenter previous =
        report::setReportPresenter([&](const report::Report &report, const report::ReportData &data,
                                       report::Destination) { report::writePdf(report, data, pdf); });
    // pdftotext -layout keeps the columns, and collapsing runs of spaces and tabs to one space
    // lets the expected strings match whatever the column widths.
    const auto printed = [&pdf] {
        QProcess process;
        process.start("pdftotext", {"-layout", pdf, "-"});
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput()).replace(QRegularExpression("[ \\t]+"), " ");
    };
    struct Case {
        const char *entry, *caption, *screenClass, *jenis, *heading, *kind;
    };
    // The 798 case leaves the kind empty and still expects its print to read "CELUP + PENGERING".
    const QVector<Case> cases = {
        {"N797SJMaklon1", "797. SJ Maklon", "TSJMaklonFrm", "PENGERING", "SURAT JALAN MAKLON", "PENGERING"},
        {"N798TerimaHasilMaklon1", "798. Terima Hasil Maklon", "TTerimaMaklonFrm", "", "TERIMA HASIL MAKLON",
         "CELUP + PENGERING"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        auto *screen =
            qobject_cast<DocumentScreen *>(registry.openEntry(QLatin1String(c.entry), QLatin1String(c.caption)));
        ASSERT_TRUE(screen);
        screens.append(screen);
        // The registry must open each entry on its own screen class, not on a generic document
        // screen.
        EXPECT_STREQ(screen->metaObject()->className(), c.screenClass);

        newDocument(*screen, prompt,
                    {{"jenis", c.jenis}, {"kd_div", "313"}, {"keterangan", "Kirim ke mitra"}});
        ASSERT_TRUE(choose(*screen, "kd_item", "kd_item", "22.14698"));
        ASSERT_TRUE(choose(*screen, "kd_warna", "kd_warna", "B02"));
        // 15 pieces at 1.2 kg give the 18 kg that the browse list must show.
        screen->QDetail().field("qty7").setValue(15);
        ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
        const QString number = post(*screen, prompt);

        QTest::mouseClick(screen->button("BtnPrintInput"), Qt::LeftButton);
        const QString document = printed();
        for (const QString &expected :
             {QString::fromLatin1(c.kind), number, QStringLiteral("Telah diserahkan barang-barang berikut :"),
              QStringLiteral("NO ITEM WARNA SATUAN JUMLAH LOKASI"),
              QStringLiteral("Catatan : Kirim ke mitra")})
            EXPECT_TRUE(document.contains(expected)) << expected.toStdString() << "\n"
                                                     << document.toStdString();

        // The browse list of the month shows the line; its printed list carries the screen's heading.
        screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
        // BtnOk loads the month's browse list, where the posted number must then be found.
        QTest::mouseClick(screen->button("BtnOk"), Qt::LeftButton);
        ASSERT_TRUE(screen->QBrowse().locate("no_nota", number));
        EXPECT_DOUBLE_EQ(screen->QBrowse().field("qty2").asFloat(), 18);
        QTest::mouseClick(screen->button("BtnPrintBrowse"), Qt::LeftButton);
        const QString list = printed();
        EXPECT_TRUE(list.contains(QLatin1String(c.heading))) << list.toStdString();
        EXPECT_TRUE(list.contains(number)) << list.toStdString();
    }
    report::setReportPresenter(previous);
}
