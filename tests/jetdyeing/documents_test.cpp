/*
 * Drives the jet-dyeing screens 810 to 814 through the JetDyeingTest fixture. The screens are
 * opened with the fixture's open8xx members and filled through newDocument, choose and the QDetail
 * fields, then saved with saveLine and posted. Results are checked on the screens and with SQL
 * against the database. The prompt collects every message a screen shows, so a test calls
 * clearShown before an action and compares messages() afterwards. postJet seeds posted or unposted
 * documents directly, so a case starts from a known balance. Printing is caught by swapping the
 * report presenter for one that writes a PDF, which pdftotext turns into text; the previous
 * presenter is restored afterwards.
 */
#include "jetdyeing_fixture.h"

#include "core/report/reportrenderer.h"
#include "widgets/datepicker.h"
#include "widgets/reportpreview.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// The jet-dyeing documents: an order received, dyed and sent out through the screens; the balance checks of
// 811 and 812; the header checks in their order; the period totals over posted documents; the number search
// by the screen's own code; the input-hours rule of 810-812; the printed documents.
class JetDocumentsTest : public JetDyeingTest {
public:
    // The suite builds its database under its own name, "jetdyeing_documents".
    static void SetUpTestSuite() { createJetDatabase("jetdyeing_documents"); }
};

TEST_F(JetDocumentsTest, AnOrderIsReceivedDyedAndSentOutThroughTheScreens) {
    // 810: 120 metres received from finishing under order ORD-UJI-1.
    DocumentScreen *order = open810();
    ASSERT_TRUE(order);
    // These checks show that open810 gave the 810 screen with its own captions and that QMaster2
    // backs its header.
    EXPECT_STREQ(order->metaObject()->className(), "TOrderJetDyeingFrm");
    EXPECT_EQ(order->windowTitle(), "810. TERIMA ORDER");
    EXPECT_EQ(order->headerPanel()->text(), "810. Terima Order Jet Dyeing");
    EXPECT_EQ(order->QMaster().objectName(), "QMaster2");
    EXPECT_EQ(order->button("BtnOk")->text(), "&Ok");
    // Only division, sender and reference are passed. The IN status checked next is filled by the
    // screen itself.
    newDocument(*order, prompt, {{"kd_div", "313"}, {"no_resep", "FINISHING"}, {"no_bukti", "SJ-FIN-1"}});
    EXPECT_EQ(order->QMaster().field("status").asString(), "IN");
    ASSERT_TRUE(choose(*order, "kd_konstruksi", "kd_konstruksi", "777"));
    Dataset &orderLine = order->QDetail();
    EXPECT_EQ(orderLine.field("nama_konstruksi").asString(), "UJI POLOS 777");
    EXPECT_EQ(orderLine.field("satuan").asString(), "METER");
    // A freshly chosen line starts with every quantity at zero, so qty2, set below, is the only
    // quantity on the line.
    for (const char *zero : {"qty1", "qty2", "qty4", "qty5", "qty6", "qty7"})
        EXPECT_DOUBLE_EQ(orderLine.field(zero).asFloat(), 0) << zero;
    orderLine.field("qty2").setValue(120);
    orderLine.field("no_order").setValue("ORD-UJI-1");
    // On failure, the joined prompt texts show whatever the screen said when it refused the line.
    ASSERT_TRUE(order->saveLine()) << prompt.texts().join(" | ").toStdString();
    // With the posting box checked, BtnSimpan saves and posts at once. The query below expects
    // ispost 1 and exactly one kartu_stok row for the header.
    order->postingBox()->setChecked(true);
    click(*order, "BtnSimpan");
    const QString orderNumber = order->QMaster().field("no_nota").asString();
    // The number is checked to start with the screen's code, 810.
    ASSERT_TRUE(orderNumber.startsWith("810")) << prompt.texts().join(" | ").toStdString();
    ASSERT_EQ(database->scalar("select ispost || ' ' || (select count(*) from orvena_db3.kartu_stok k where "
                               "k.ibukti = h.ibukti) from orvena_db3.bukti2 h where no_nota = '" +
                               orderNumber.toStdString() + "'"),
              "1 1");

    // 811: the order's balance is offered; 120 metres dyed in colour A01.
    DocumentScreen *result = open811();
    ASSERT_TRUE(result);
    newDocument(*result, prompt, {{"kd_div", "313"}});
    EXPECT_EQ(result->QMaster().field("status").asString(), "HASIL");
    // offered reads the lookup row of ORD-UJI-1. Both quantities at 120 show that the whole
    // received order is open for dyeing.
    EXPECT_EQ(offered(*result, "kd_konstruksi", "no_order", "ORD-UJI-1", "qty", "qty"), (Offer{120, 120}));
    ASSERT_TRUE(choose(*result, "kd_konstruksi", "no_order", "ORD-UJI-1"));
    prompt.clearShown();
    ASSERT_TRUE(choose(*result, "kd_warna", "kd_warna", "A01"));
    // clearShown just above keeps earlier messages out, so choosing the colour shows exactly this
    // one message.
    EXPECT_EQ(prompt.messages(), QStringList{"Tabel baru"});
    result->QDetail().field("qty4").setValue(120);
    ASSERT_TRUE(result->saveLine()) << prompt.texts().join(" | ").toStdString();
    EXPECT_FALSE(result->QDetail().field("warna").asString().isEmpty());
    click(*result, "BtnBatal"); // leaves the empty new line
    result->postingBox()->setChecked(true);
    // BtnSimpanClick returns whether the save and post succeeded, which click does not report.
    ASSERT_TRUE(result->BtnSimpanClick()) << prompt.texts().join(" | ").toStdString();
    keepPicture(*result, QStringLiteral("811-input"));

    // 812: 50 metres of the dyed results go to the garment department; the list's statement is shown.
    DocumentScreen *issue = open812();
    ASSERT_TRUE(issue);
    newDocument(*issue, prompt, {{"kd_div", "313"}, {"no_resep", "GARMENT"}});
    prompt.clearShown();
    ASSERT_TRUE(choose(*issue, "kd_konstruksi", "no_order", "ORD-UJI-1"));
    // The lookup's statement comes back as a message, naming vlook_keluar_jetdyeing as the view
    // behind the 812 list.
    EXPECT_EQ(prompt.messages(), QStringList{"select * from orvena_db3.vlook_keluar_jetdyeing"});
    // Choosing the order fills the colour from its dyed result, A01.
    EXPECT_EQ(issue->QDetail().field("kd_warna").asString(), "A01");
    issue->QDetail().field("qty6").setValue(50);
    ASSERT_TRUE(issue->saveLine()) << prompt.texts().join(" | ").toStdString();
    post(*issue, prompt);

    // The balances: the order is dyed whole, 70 metres of results remain.
    EXPECT_EQ(database->scalar(
                  "select count(*) from orvena_db3.fsaldo_jetdyeing('810') where no_order = 'ORD-UJI-1'"),
              "0");
    // 120 dyed less 50 issued leaves 70 in the issue lookup. The 810 balance of the order is gone
    // because all 120 metres were dyed.
    EXPECT_EQ(database->scalar(
                  "select qty::integer from orvena_db3.vlook_keluar_jetdyeing where no_order = 'ORD-UJI-1'"),
              "70");
    // The work in process of the day shows the order received and the cloth sent out.
    TWIP_JetDyeingFrm *wip = openWip();
    ASSERT_TRUE(wip);
    // The period is the result document's own date, so the work in process covers the day these
    // documents were posted.
    const QDate today = result->QMaster().field("tgl").asDateTime().date();
    wip->setPeriod(today, today);
    QTest::mouseClick(wip->button("BtnRefresh"), Qt::LeftButton);
    // locate moves the result to the row of construction 777; without it, the fields read below
    // would belong to whatever row is current.
    ASSERT_TRUE(wip->currentResult().locate("kd_konstruksi", "777"))
        << prompt.texts().join(" | ").toStdString();
    Dataset &row = wip->currentResult();
    EXPECT_DOUBLE_EQ(row.field("qty2").asFloat(), 120);
    EXPECT_DOUBLE_EQ(row.field("qty6").asFloat(), 50);
    // The day's net is 120 in less 50 out, so the closing qty_akhir2 is the opening plus 70,
    // whatever the opening holds.
    EXPECT_DOUBLE_EQ(row.field("qty_akhir2").asFloat(), row.field("qty_awl2").asFloat() + 70);
    EXPECT_DOUBLE_EQ(row.field("kg1").asFloat(), 60) << "120 m at 0.5 kg";
    keepPicture(*wip, QStringLiteral("wip-jet-dyeing"));
}

TEST_F(JetDocumentsTest, ResultsAndIssuesMayTakeTheBalanceAndNoMore) {
    // 40 are received and 25 dyed for ORD-BAL, so 811 may still dye 15 and 812 may issue at most
    // 25.
    postJet("810", "localtimestamp(0) - interval '2 days'", "778", "ORD-BAL", "null", 40);
    postJet("811", "localtimestamp(0) - interval '1 day'", "778", "ORD-BAL", "'B02'", 25, "HASIL");
    struct Case {
        const char *name;
        // A member pointer to one of the fixture's openers, called through this inside the loop.
        DocumentScreen *(JetDocumentsTest::*open)();
        const char *quantity;
        double balance;
        QString refusal;
    };
    const QVector<Case> cases = {
        {"811", &JetDocumentsTest::open811, "qty4", 15, "Hasil tidak boleh lebih besar penerimaan !"},
        {"812", &JetDocumentsTest::open812, "qty6", 25, "Pengeluaran tidak boleh lebih besar dari Hasil !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentScreen *screen = (this->*c.open)();
        ASSERT_TRUE(screen);
        newDocument(*screen, prompt, {{"kd_div", "313"}, {"no_resep", "QA"}});
        Dataset &line = screen->QDetail();
        // No row chosen yet on this document: the balance counts as 0.
        line.field("kd_konstruksi").setValue("778");
        line.field("satuan").setValue("POTONG");
        line.field(c.quantity).setValue(1);
        prompt.clearShown();
        EXPECT_FALSE(screen->saveLine());
        EXPECT_EQ(prompt.messages(), QStringList{c.refusal});
        // The refused line is cancelled and a new one appended, so the order below comes only from
        // the lookup.
        line.cancel();
        ASSERT_TRUE(screen->appendLine());

        // One more than the balance is refused, the balance itself accepted.
        ASSERT_TRUE(choose(*screen, "kd_konstruksi", "no_order", "ORD-BAL"));
        // For 811 this is 16 refused, then 15 accepted; for 812, 26 refused, then 25 accepted.
        line.field(c.quantity).setValue(c.balance + 1);
        prompt.clearShown();
        EXPECT_FALSE(screen->saveLine());
        EXPECT_EQ(prompt.messages(), QStringList{c.refusal});
        // A refused line stays in Insert, so the typed values remain on screen to be corrected.
        EXPECT_EQ(line.state(), Dataset::State::Insert);
        line.field(c.quantity).setValue(c.balance);
        EXPECT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();

        // A second line of the same document cannot take the same balance again.
        ASSERT_TRUE(screen->appendLine());
        ASSERT_TRUE(choose(*screen, "kd_konstruksi", "no_order", "ORD-BAL"));
        line.field(c.quantity).setValue(1);
        prompt.clearShown();
        // The first line already holds the whole balance, so even 1 more is refused.
        EXPECT_FALSE(screen->saveLine());
        EXPECT_EQ(prompt.messages(), QStringList{c.refusal});
        line.cancel();
    }
}

// A line is checked against its own order's balance, not against the row chosen last on another line: a
// line of the small order edited after a line of the large one was chosen still may not exceed its order.
TEST_F(JetDocumentsTest, ALineIsCheckedAgainstItsOwnOrder) {
    // Orders of 10 and 400: 30 fits the large order's balance but not the small one's.
    postJet("810", "localtimestamp(0) - interval '2 days'", "778", "ORD-KECIL", "null", 10);
    postJet("810", "localtimestamp(0) - interval '2 days'", "778", "ORD-BESAR", "null", 400);
    DocumentScreen *result = open811();
    ASSERT_TRUE(result);
    newDocument(*result, prompt, {{"kd_div", "313"}, {"no_resep", "QA"}});
    Dataset &line = result->QDetail();
    ASSERT_TRUE(choose(*result, "kd_konstruksi", "no_order", "ORD-KECIL"));
    ASSERT_TRUE(choose(*result, "kd_warna", "kd_warna", "A01"));
    line.field("qty4").setValue(10);
    ASSERT_TRUE(result->saveLine()) << prompt.texts().join(" | ").toStdString();
    ASSERT_TRUE(result->appendLine());
    ASSERT_TRUE(choose(*result, "kd_konstruksi", "no_order", "ORD-BESAR"));
    ASSERT_TRUE(choose(*result, "kd_warna", "kd_warna", "A01"));
    // 300 on the large order stays within its 400, so this save succeeds and leaves ORD-BESAR as
    // the row chosen last.
    line.field("qty4").setValue(300);
    ASSERT_TRUE(result->saveLine()) << prompt.texts().join(" | ").toStdString();

    // The edit goes back to the small order's line after the large order's row was chosen.
    ASSERT_TRUE(line.locate("no_order", "ORD-KECIL"));
    line.edit();
    line.field("qty4").setValue(30);
    prompt.clearShown();
    EXPECT_FALSE(result->saveLine());
    EXPECT_EQ(prompt.messages(), QStringList{"Hasil tidak boleh lebih besar penerimaan !"});
    line.cancel();
    // The refused edit left this document's stored quantity for ORD-KECIL at 10.
    EXPECT_DOUBLE_EQ(std::stod(database->scalar("select sum(qty4) from orvena_db3.bukti_detail2 "
                                                "where no_order = 'ORD-KECIL' and ibukti = " +
                                                result->QMaster().field("ibukti").asString().toStdString())),
                     10);
}

TEST_F(JetDocumentsTest, HeadersAreCheckedInTheirOrder) {
    struct Case {
        const char *name;
        DocumentScreen *(JetDocumentsTest::*open)();
        QVariantMap header;
        QString message;
    };
    // Each case leaves out fields so that only the first failing check speaks. 812 without
    // destination reports the destination; once no_resep is given, the group is reported instead.
    const QVector<Case> cases = {
        {"812 without destination nor group",
         &JetDocumentsTest::open812,
         {{"kd_div", "313"}},
         "Tujuan harus diisi !"},
        {"812 without group",
         &JetDocumentsTest::open812,
         {{"kd_div", "313"}, {"no_resep", "QA"}},
         "GRUP harus diisi !"},
        {"813 without kind nor group", &JetDocumentsTest::open813, {{"kd_div", "313"}}, "GRUP harus diisi !"},
        {"813 without kind",
         &JetDocumentsTest::open813,
         {{"kd_div", "313"}, {"grup", "B"}},
         "Jenis Koreksi harus diisi !"},
        {"814 without kind",
         &JetDocumentsTest::open814,
         {{"kd_div", "313"}, {"grup", "B"}},
         "Jenis Koreksi harus diisi !"},
        {"810 without division", &JetDocumentsTest::open810, {{"grup", "B"}}, "DIVISI harus diisi !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentScreen *screen = (this->*c.open)();
        ASSERT_TRUE(screen);
        click(*screen, "BtnBaru");
        Dataset &header = screen->QMaster();
        // A shift is typed in every case, so the check after the refusal shows the input is kept.
        header.field("shift").setValue("2");
        for (auto it = c.header.cbegin(); it != c.header.cend(); ++it)
            header.field(it.key()).setValue(it.value());
        // The fields were set on the dataset directly, so the header binder is refreshed before
        // the save click.
        screen->headerBinder()->refresh();
        prompt.clearShown();
        click(*screen, "BtnSimpan");
        EXPECT_EQ(prompt.messages(), QStringList{c.message});
        EXPECT_TRUE(header.isEditing()) << "the input stays";
        EXPECT_EQ(header.field("shift").asString(), "2");
        // The half-filled header is cancelled, so the next case's BtnBaru starts anew.
        header.cancel();
    }
}

TEST_F(JetDocumentsTest, PeriodTotalsCountPostedDocumentsOnlyAndTheSearchKeepsToTheScreensCode) {
    // Today gets 30 metres and 7 pieces posted, and 50 metres left unposted by the last postJet
    // argument.
    postJet("813", "localtimestamp(0)", "777", "ORD-TOT", "null", 30, "SISA ORDER");
    postJet("813", "localtimestamp(0)", "778", "ORD-TOT", "null", 7, "STOK OPNAME");
    postJet("813", "localtimestamp(0)", "777", "ORD-TOT", "null", 50, "SISA ORDER", false);
    DocumentScreen *screen = open813();
    ASSERT_TRUE(screen);
    screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
    click(*screen, "BtnOk");
    const QString lines =
        database
            ->scalar("select count(*) from orvena_db3.bukti_detail2 d join orvena_db3.bukti2 h "
                     "using (ibukti) where h.kd_transaksi = '813' and h.tgl >= current_date")
            .c_str();
    // The browse lists every one of today's 813 lines, posted or not; the totals below count
    // posted lines only.
    EXPECT_EQ(screen->QBrowse().rowCount(), lines.toInt()) << "unposted documents are listed too";
    EXPECT_TRUE(screen->QBrowse().locate("qty8", 50));
    auto *metres = screen->findChild<QLabel *>("LabelTotalMeter");
    auto *pieces = screen->findChild<QLabel *>("LabelTotalPotong");
    ASSERT_TRUE(metres && pieces);
    // The expected total is read from the database because other tests may also post 813 metres
    // today, so only 30 is a lower bound.
    const double postedMetres =
        std::stod(database->scalar("select coalesce(sum(d.qty8), 0) from orvena_db3.bukti_detail2 d join "
                                   "orvena_db3.bukti2 h using (ibukti) "
                                   "where h.kd_transaksi = '813' and h.ispost = '1' and d.satuan = 'METER' "
                                   "and h.tgl >= current_date"));
    EXPECT_GE(postedMetres, 30);
    // The label shows the total with no decimals and no group separators.
    EXPECT_EQ(metres->text(), "Total (Mtr) : " + QLocale::c().toString(postedMetres, 'f', 0).remove(','))
        << "the unposted 50 metres do not count";
    EXPECT_EQ(pieces->text().left(14), "Total (Ptg) : ");
    EXPECT_TRUE(pieces->text().endsWith("7")) << pieces->text().toStdString();

    // The browse list prints to the preview with the member's title and the quantity's total; a period that
    // ends before it starts is refused.
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath("list.pdf");
        // The swapped presenter writes every print to the PDF; previous is put back at the end of
        // the block.
        const report::ReportPresenter previous =
            report::setReportPresenter([&](const report::Report &report, const report::ReportData &data,
                                           report::Destination) { report::writePdf(report, data, pdf); });
        click(*screen, "BtnPrintBrowse");
        QProcess process;
        // -layout keeps each row on one line. Runs of spaces and tabs are then collapsed, so the
        // phrases match whatever the column spacing.
        process.start("pdftotext", {"-layout", pdf, "-"});
        process.waitForFinished(30000);
        const QString list =
            QString::fromUtf8(process.readAllStandardOutput()).replace(QRegularExpression("[ \\t]+"), " ");
        for (const QString &e :
             {QStringLiteral("KOREKSI MASUK JET DYEING"), QStringLiteral("NO. NOTA TANGGAL KODE"),
              QStringLiteral("UJI SARUNG 778 POTONG 7 ORD-TOT"), QStringLiteral("TOTAL")})
            EXPECT_TRUE(list.contains(e)) << e.toStdString() << "\n" << list.toStdString();
        // The end date is set one day before the start to trigger the period check.
        screen->vTglAkhir()->setPickedDate(screen->vTglAwal()->pickedDate().addDays(-1));
        prompt.clearShown();
        click(*screen, "BtnPrintBrowse");
        EXPECT_EQ(prompt.messages(), QStringList{"Tgl. Akhir harus lebih besar dari Tgl. Awal !"});
        report::setReportPresenter(previous);
    }

    // "Cari Nota" with another code's number is refused; a number of the screen's own code opens its
    // document, with no document open before.
    const QString own =
        QString::fromStdString(database->scalar("select no_nota from orvena_db3.bukti2 where kd_transaksi = "
                                                "'813' and ispost = '1' order by ibukti limit 1"));
    screen->pages()->setCurrentIndex(DocumentScreen::InputPage);
    // The header is closed first, so the search must open the document with nothing open.
    screen->QMaster().close();
    struct Search {
        QString typed;
        bool opens;
    };
    // An 810 number is refused with the code message; the screen's own posted 813 number opens
    // with no message.
    for (const Search &s : {Search{QStringLiteral("810-2501-0001"), false}, Search{own, true}}) {
        SCOPED_TRACE(s.typed.toStdString());
        screen->EditCari()->setText(s.typed);
        prompt.clearShown();
        QTest::keyClick(screen->EditCari(), Qt::Key_Return);
        if (s.opens) {
            EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
            EXPECT_EQ(screen->QMaster().field("no_nota").asString(), own);
        } else {
            EXPECT_EQ(prompt.messages(), QStringList{"Kode transaksi tidak sesuai"});
        }
    }
}

TEST_F(JetDocumentsTest, OrdersResultsAndIssuesKeepTheInputHoursWithTheirOwnMessage) {
    // The hours are set to the whole day. With them, 810 and 812 refuse to open their browse and
    // 814 opens it.
    database->exec("update orvena_db1.hak_jam set jam1 = '0000', jam2 = '2359'");
    struct Case {
        DocumentScreen *(JetDocumentsTest::*open)();
        bool refused;
    };
    for (const Case &c : {Case{&JetDocumentsTest::open810, true}, Case{&JetDocumentsTest::open812, true},
                          Case{&JetDocumentsTest::open814, false}}) {
        DocumentScreen *screen = (this->*c.open)();
        ASSERT_TRUE(screen);
        SCOPED_TRACE(screen->transactionCode().toStdString());
        screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
        prompt.clearShown();
        click(*screen, "BtnOk");
        EXPECT_EQ(prompt.messages(),
                  c.refused ? QStringList{"Silahkan buka browse setelah pukul 11:59"} : QStringList{});
        EXPECT_EQ(screen->QBrowse().isOpen(), !c.refused);
    }
    // The hours go back to 2400, the values later tests in the suite run with.
    database->exec("update orvena_db1.hak_jam set jam1 = '2400', jam2 = '2400'");
}

TEST_F(JetDocumentsTest, EachMemberPrintsItsDocumentStraightToThePreview) {
    // 80 are received and 20 dyed for ORD-PRN, enough for the 5 units each case uses.
    postJet("810", "localtimestamp(0) - interval '1 hour'", "777", "ORD-PRN", "null", 80);
    postJet("811", "localtimestamp(0) - interval '1 hour'", "777", "ORD-PRN", "'A01'", 20, "HASIL");
    QTemporaryDir folder;
    const QString pdf = folder.filePath("print.pdf");
    bool preview = false;
    const report::ReportPresenter previous = report::setReportPresenter(
        [&](const report::Report &report, const report::ReportData &data, report::Destination to) {
            // The flag records whether this print went to the preview. The PDF is rewritten on
            // each print, so it always holds the latest document.
            preview = to == report::Destination::Preview;
            report::writePdf(report, data, pdf);
        });
    struct Case {
        DocumentScreen *(JetDocumentsTest::*open)();
        QVariantMap header;
        const char *quantity;
        QStringList expected;
    };
    const QVector<Case> cases = {
        {&JetDocumentsTest::open810,
         {{"no_resep", "PRINTING"}},
         "qty2",
         {"TERIMA ORDER JET DYEING", "Kode : 810", "Pengirim PRINTING",
          "Telah diterima barang-barang berikut :", "NO ITEM SATUAN Qty NO ORDER", "Disetujui,", "1. Arsip"}},
        {&JetDocumentsTest::open811,
         {},
         "qty4",
         {"HASIL JET DYEING", "Kode : 811", "NO ITEM SATUAN NO ORDER Qty WARNA", "Administrasi",
          "Sub Dept Head"}},
        {&JetDocumentsTest::open812,
         {{"no_resep", "FINISHING"}},
         "qty6",
         {"PENGELUARAN HASIL JET DYEING", "Telah dikirim barang-barang berikut :", "Penerima,",
          "1. Finishing 2. Arsip"}},
        {&JetDocumentsTest::open814,
         {{"status", "SISA ORDER"}},
         "qty10",
         {"KOREKSI KELUAR JET DYEING", "Jns Koreksi SISA ORDER", "Mengetahui,"}},
    };
    for (const Case &c : cases) {
        DocumentScreen *screen = (this->*c.open)();
        ASSERT_TRUE(screen);
        SCOPED_TRACE(screen->transactionCode().toStdString());
        QVariantMap header = c.header;
        // Every header gets division 313 and a note; the note must appear after "Catatan :" in the
        // print.
        header.insert("kd_div", "313");
        header.insert("keterangan", "Catatan uji");
        newDocument(*screen, prompt, header);
        // 810 starts a new order, ORD-PRN-2, from the construction list; the other screens take
        // ORD-PRN's balance.
        if (screen->transactionCode() == "810") {
            ASSERT_TRUE(choose(*screen, "kd_konstruksi", "kd_konstruksi", "777"));
            screen->QDetail().field("no_order").setValue("ORD-PRN-2");
        } else {
            ASSERT_TRUE(choose(*screen, "kd_konstruksi", "no_order", "ORD-PRN"));
        }
        if (screen->transactionCode() == "811")
            ASSERT_TRUE(choose(*screen, "kd_warna", "kd_warna", "A01"));
        screen->QDetail().field(c.quantity).setValue(5);
        ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
        const QString number = post(*screen, prompt);
        // The flag is reset, so each case proves that its own print reached the preview.
        preview = false;
        click(*screen, "BtnPrintInput");
        EXPECT_TRUE(preview);
        QProcess process;
        process.start("pdftotext", {"-layout", pdf, "-"});
        process.waitForFinished(30000);
        const QString text =
            QString::fromUtf8(process.readAllStandardOutput()).replace(QRegularExpression("[ \\t]+"), " ");
        QStringList expected = c.expected;
        // The posted number, the heading and the shift/group line are expected on every screen's
        // print, along with the case's own phrases.
        expected << number << "PT. TAVOLEN"
                 << "Catatan : Catatan uji"
                 << "Shift/ Grup 1/A";
        for (const QString &e : expected)
            EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
        const QString docs = qEnvironmentVariable("ZOROVERE_DOCS_DIR");
        // When the documents folder variable is set, the first page of the 811 print is kept there
        // as a PNG at 110 dpi.
        if (!docs.isEmpty() && screen->transactionCode() == "811")
            QProcess::execute("pdftoppm", {"-png", "-r", "110", "-f", "1", "-l", "1", "-singlefile", pdf,
                                           docs + QStringLiteral("/811-document")});
    }
    // The presenter is put back, so later tests print as before.
    report::setReportPresenter(previous);
}
