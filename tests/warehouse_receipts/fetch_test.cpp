#include "receipts_fixture.h"

#include "core/dberror.h"
#include "widgets/datepicker.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <atomic>
#include <thread>

// "&Ambil Data" on the receipts that take their lines from a source document: what arrives, what is
// refused and that a refusal loses nothing, and that one hand-over reaches one receipt only.
class FetchTest : public ReceiptsTest {
public:
    static void SetUpTestSuite() {
        createReceiptsDatabase("warehouse_receipts_fetch");
        // A dried yarn whose warehouse item is booked under no yarn-group item.
        database->exec("insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, "
                       "  kd_satuan, rasio) "
                       "values ('22.14698', '22', 'KR TANPA KONVERSI', '10', 'C30', 'PC', 1.25), "
                       // its softcone and dyed forms, which the documents before the hand-over name
                       "       ('10.14698', '10', 'SC TANPA KONVERSI', '10', 'C30', 'PC', 1.25), "
                       "       ('21.14698', '21', 'CL TANPA KONVERSI', '10', 'C30', 'PC', 1.25), "
                       "       ('30.14698', '30', 'BW TANPA KONVERSI', '30', 'GW-COTTON', 'PC', 1.25), "
                       "       ('30.14697', '30', 'BW TANPA RASIO UJI', '30', 'GW-COTTON', 'PC', 0);"
                       // A cone-winding document of a yarn whose group item has no ratio yet.
                       "update orvena_db3.item set isjasa = '1' where kd_item = '30.14697';"
                       "insert into orvena_db3.konversi_kel_benang (kd_item30, kd_item_benang) "
                       "values ('30.14697', '30.14697');"
                       "insert into orvena_db4.kelos (no_reg, no_nota, kd_transaksi, ispost, keterangan, tgl) "
                       "values (10, '861-UJI-0010', '861', '1', 'GUDANG WARNA', current_date);"
                       "insert into orvena_db4.kelos_detail (no_reg, kd_konstruksi, kd_warna, kg) "
                       "values (10, '30.14697', 'A01', 25)");
    }

protected:
    // Types `text` at the end of the receipt's remark and saves: a later save numbers a fetched receipt.
    static void remarkAndSave(ReceiptScreen &screen, const QString &text) {
        auto *remark = qobject_cast<QPlainTextEdit *>(screen.headerEditor("keterangan"));
        ASSERT_TRUE(remark);
        remark->setFocus();
        QTest::keyClick(remark, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(remark, text);
        click(screen, "BtnSimpan");
    }
};

TEST_F(FetchTest, AHandOverArrivesAsItsPiecesAtTheLineRatioIsNumberedAtTheNextSaveAndFrozenWhenPosted) {
    const QString number = postHandOver("(10, 12.7, 1.25, 'A01', 'UJI-F1'), (4, 5, 1.25, 'B02', 'UJI-F2')");
    ReceiptScreen *screen = open881();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "881881. HASIL PRODUKSI CELUP");
    fetchInto(*screen, number);
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(storedLines(*screen), "30.14699 12.50 10.00 30-00000|30.14699 5.00 4.00 30-00000");
    EXPECT_EQ(database->scalar("select string_agg(no_bukti || ' ' || no_batch || ' ' || kd_warna || ' ' || "
                               "keterangan || ' ' || kd_satuan || ' ' || rasio::numeric(8,2), '|' "
                               "order by ibukti_detail) from orvena_db3.bukti_detail4 where ibukti = " +
                               screen->QMaster().field("ibukti").asString().toStdString()),
              "30.14699 UJI-F1 A01 BW COTTON 30S/1 UJI PC 1.25|30.14699 UJI-F2 B02 BW COTTON 30S/1 UJI PC 1.25");
    EXPECT_EQ(screen->QDetail().rowCount(), 2);
    EXPECT_EQ(screen->wwDBGrid1()->footer("qty1"), "17.50");
    EXPECT_EQ(screen->wwDBGrid1()->footer("qty6"), "14");
    EXPECT_EQ(screen->QMaster().field("keterangan").asString(), number);
    EXPECT_TRUE(screen->QMaster().field("no_nota").isNull()) << "the first storing of a header gives no number";

    // Any later save of the unnumbered header numbers it, posted or not.
    remarkAndSave(*screen, " diterima");
    const QString receipt = screen->QMaster().field("no_nota").asString();
    EXPECT_TRUE(receipt.startsWith("881-")) << receipt.toStdString();
    EXPECT_EQ(screen->documentNumberLabel()->text(), receipt);
    EXPECT_EQ(database->scalar("select no_nota || ' ' || ispost from orvena_db3.bukti4 where ibukti = " +
                               screen->QMaster().field("ibukti").asString().toStdString()),
              receipt.toStdString() + " 0");

    // Posted, the receipt keeps its lines: a further fetch is refused.
    screen->postingBox()->setChecked(true);
    click(*screen, "BtnSimpan");
    prompt.clearShown();
    click(*screen, "BtnAmbilData");
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, sudah di-POST !, tidak bisa diubah..."});
    EXPECT_EQ(storedLines(*screen), "30.14699 12.50 10.00 30-00000|30.14699 5.00 4.00 30-00000");
}

// A refused fetch leaves the receipt as it was: its lines, the hand-over it holds and the reference that
// names that hand-over, which the screen shows again at once. The hand-over stays the receipt's, so another
// clerk cannot fetch it, and the receipt is posted on it.
TEST_F(FetchTest, ARefusedFetchLeavesTheReceiptWithItsReferenceLinesAndHandOver) {
    const QString first = postHandOver("(8, 10, 1.25, 'A01', 'UJI-R1')");
    const QString taken = postHandOver("(2, 2.5, 1.25, 'A01', 'UJI-R2')");
    database->exec("insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, ispost, "
                   "no_bukti) values ('682', localtimestamp(0), '0', 'E', '220', 'OUT', '0', '" +
                   taken.toStdString() + "')");
    const QString unconverted = postHandOver("(3, 3.75, 1.25, 'A01', 'UJI-R3')", "22.14698");
    database->exec("call orvena_db3.unpost('" + first.toStdString() + "')");
    const QString unposted = first;
    // A hand-over another receipt fetched before its clerk changed that receipt's reference.
    const QString held = postHandOver("(1, 1.25, 1.25, 'A01', 'UJI-R5')");
    database->exec("do $$ declare r integer; begin "
                   "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, ispost, "
                   "no_bukti) values ('881', localtimestamp(0), '0', 'E', '220', 'IN', '0', '" +
                   held.toStdString() + "') returning ibukti into r; "
                   "perform orvena_db3.fambil_terima(r); "
                   "update orvena_db3.bukti4 set no_bukti = 'LAIN-01' where ibukti = r; end $$");
    const QString good = postHandOver("(6, 7.5, 1.25, 'C03', 'UJI-R4')");

    ReceiptScreen *screen = open881();
    ASSERT_TRUE(screen);
    fetchInto(*screen, good);
    const std::string before = storedLines(*screen);
    ASSERT_EQ(before, "30.14699 7.50 6.00 30-00000");
    const std::string ibukti = screen->QMaster().field("ibukti").asString().toStdString();

    const QString notFound = QStringLiteral("No Nota tidak ada !");
    const QString takenMessage =
        QStringLiteral("No Nota Sudah di-Ambil Data !!, Silahkan masukkan No Nota lainnya !!");
    const struct {
        QString number;
        QString message;
    } cases[] = {
        {held, takenMessage},
        {QStringLiteral("796-0000-9999"), notFound},
        {unposted, notFound},
        {taken, takenMessage},
        {unconverted, QStringLiteral("Masih ada Master Item yang belum di-Set Item Kelompoknya !, Silahkan Hub. "
                                     "Bag. PPC !, Setelah di-Set Silahkan Anda Ambil Data Ulang !")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        prompt.clearShown();
        refetch(*screen, c.number);
        EXPECT_EQ(prompt.messages(), QStringList{c.message});
        EXPECT_EQ(storedLines(*screen), before);
        EXPECT_EQ(screen->QDetail().rowCount(), 1);
        EXPECT_EQ(screen->QMaster().field("no_bukti").asString(), good) << "the reference names the lines' source";
        EXPECT_EQ(qobject_cast<QLineEdit *>(screen->headerEditor("no_bukti"))->text(), good);
        EXPECT_EQ(database->scalar("select no_bukti || ' ' || keterangan from orvena_db3.bukti4 where ibukti = " +
                                   ibukti),
                  (good + " " + good).toStdString());
    }

    // Another clerk cannot take the hand-over the receipt holds.
    ReceiptScreen *other = open881();
    ASSERT_TRUE(other);
    prompt.clearShown();
    fetchInto(*other, good);
    EXPECT_EQ(prompt.messages(), QStringList{takenMessage});
    EXPECT_EQ(other->QDetail().rowCount(), 0);

    // The same hand-over fetched again replaces the lines by the same lines; the receipt is posted on it.
    prompt.clearShown();
    refetch(*screen, good);
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(storedLines(*screen), before);
    screen->postingBox()->setChecked(true);
    click(*screen, "BtnSimpan");
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(database->scalar("select ispost || ' ' || no_bukti from orvena_db3.bukti4 where ibukti = " + ibukti),
              "1 " + good.toStdString());
}

TEST_F(FetchTest, AHandOverReachesOneReceiptAndDeletingTheUnpostedReceiptFreesIt) {
    const QString number = postHandOver("(12, 15, 1.25, 'D04', 'UJI-D1')");
    ReceiptScreen *first = open881();
    ReceiptScreen *second = open881();
    ASSERT_TRUE(first && second);
    fetchInto(*first, number);
    ASSERT_EQ(storedLines(*first), "30.14699 15.00 12.00 30-00000");

    fetchInto(*second, number);
    EXPECT_EQ(prompt.messages(),
              QStringList{"No Nota Sudah di-Ambil Data !!, Silahkan masukkan No Nota lainnya !!"});
    EXPECT_EQ(second->QDetail().rowCount(), 0);

    // The first clerk closes the screen and lets the unposted receipt go.
    prompt.answer(Prompt::Answer::Ok);
    first->close();
    EXPECT_EQ(prompt.questions(), QStringList{"Data belum di POSTING/ Disimpan akan terhapus !"});
    // The refused receipt kept no reference; its clerk types the number again.
    EXPECT_EQ(qobject_cast<QLineEdit *>(second->headerEditor("no_bukti"))->text(), "");
    prompt.clearShown();
    refetch(*second, number);
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(storedLines(*second), "30.14699 15.00 12.00 30-00000");
}

// Two clerks fetch one hand-over at the same moment: the first stores its receipt and fetches in one unit of
// work that is not yet committed; the second, on another connection, cannot see that receipt yet, and the
// database makes it wait and then refuses it.
TEST_F(FetchTest, TwoConnectionsFetchingOneHandOverAtOnceGiveItToOneReceipt) {
    const QString number = postHandOver("(5, 6.25, 1.25, 'A01', 'UJI-C1')");
    const auto receipt = [&](Connection &c) {
        return c.scalar("insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, "
                        "ispost, no_bukti) values ('881', localtimestamp(0), '0', 'E', '220', 'IN', '0', $1) "
                        "returning ibukti",
                        {number})
            .toLongLong();
    };
    Connection a, b;
    a.open(QString::fromStdString(database->conninfoAs("operator", "operator")));
    b.open(QString::fromStdString(database->conninfoAs("operator", "operator")));
    a.begin();
    const qlonglong first = receipt(a);
    EXPECT_EQ(a.scalar("select hasil from orvena_db3.fambil_terima($1)", {first}).toString(), "OK");

    const qlonglong second = receipt(b);
    std::atomic<bool> done = false;
    QString secondResult;
    std::thread clerk([&] {
        secondResult = b.scalar("select hasil from orvena_db3.fambil_terima($1)", {second}).toString();
        done = true;
    });
    // Wait until the second fetch waits for the first.
    bool waiting = false;
    for (int i = 0; i < 2000 && !waiting && !done; ++i) {
        waiting = database->scalar("select count(*) from pg_stat_activity where wait_event_type = 'Lock' "
                                   "and datname = current_database()") == "1";
        if (!waiting)
            QTest::qWait(5);
    }
    EXPECT_TRUE(waiting);
    a.commit();
    clerk.join();
    EXPECT_EQ(secondResult, "DUPLIKAT");
    EXPECT_EQ(database->scalar("select count(*) from orvena_db3.bukti_detail4 where ibukti = " +
                               std::to_string(second)),
              "0");
    EXPECT_EQ(database->scalar("select count(*) from orvena_db3.bukti_detail4 where ibukti = " +
                               std::to_string(first)),
              "1");
}

TEST_F(FetchTest, TheConeWindingReceiptFetchesPostedDocumentsForTheWarehouseOnly) {
    ReceiptScreen *screen = openEntry("TPenerimaan_JasaKelosFrm", "PenerimaanJasaKelos",
                                      "886. Penerimaan Jasa Kelos", {"886", "30", "30"});
    ASSERT_TRUE(screen);
    const QString notFound = QStringLiteral("No Nota tidak ada !");
    const struct {
        const char *number;
        QString message;
        std::string lines;
    } cases[] = {
        {"861-DEMO-0003", notFound, ""},  // not posted
        {"861-DEMO-0004", notFound, ""},  // for another destination
        {"861-DEMO-0001", QStringLiteral("No Nota Sudah di-Ambil Data !!, Silahkan masukkan No Nota lainnya !!"),
         ""}, // received already
        {"861-UJI-0010", QStringLiteral("CEK RASIO MASTER !"), "30.14697 25.00 0.00 30-00000"},
        {"861-DEMO-0002", QString(), "30.14601 50.00 40.00 30-00000|30.14603 37.50 30.00 30-00000"},
    };
    startReceipt(*screen, "");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        prompt.clearShown();
        refetch(*screen, QLatin1String(c.number));
        EXPECT_EQ(prompt.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(storedLines(*screen), c.lines);
    }
    EXPECT_EQ(screen->wwDBGrid1()->footer("qty6"), "70");
    // The cone-winding department's documents are read, never written, by this application's users.
    Connection clerk;
    clerk.open(QString::fromStdString(database->conninfoAs("operator", "operator")));
    EXPECT_THROW(clerk.exec("update orvena_db4.kelos set ispost = '1' where no_reg = 3"), DbError);
}

TEST_F(FetchTest, TheValidatedReceiptTakesAnyProductionDocumentAndACorrectionsOwnQuantities) {
    const QString handOver = postHandOver("(10, 12.7, 1.25, 'A01', 'UJI-V1')");
    database->exec(
        "insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, status, no_nota, ispost) values "
        "('804', localtimestamp(0), '1', 'A', '313', 'KOREKSI', '804-UJI-0001', '0');"
        "insert into orvena_db3.bukti_detail (ibukti, kd_item, keterangan, rasio, kd_warna, no_batch, "
        "  kd_sub_lokasi, qty1, qty6, qty2, qty7, qty4, qty5) "
        "select ibukti, '22.14699', 'KR COTTON 30S/1 UJI', 1.25, 'A01', 'UJI-V2', '22-00000', 0, 0, 0, 0, 6, 4 "
        "from orvena_db3.bukti where no_nota = '804-UJI-0001'");
    ReceiptScreen *first = openEntry("TValidasiPenyerahanBBFrm", "erimaHasilDoubling1",
                                     "885. Terima Hasil Doubling", {"885", "30", "30"});
    ReceiptScreen *second = openEntry("TValidasiPenyerahanBBFrm", "Lainnya1", "884. Lainnya/ Koreksi",
                                      {"884", "30", "30"});
    ASSERT_TRUE(first && second);
    fetchInto(*first, handOver);
    EXPECT_EQ(storedLines(*first), "30.14699 12.50 10.00 30-00000");
    // The same number may be fetched into several receipts; an unposted correction numbered 804 gives its
    // own pieces (QTY5), whose kilograms follow at the ratio.
    fetchInto(*second, handOver);
    EXPECT_EQ(storedLines(*second), "30.14699 12.50 10.00 30-00000");
    refetch(*second, "804-UJI-0001");
    EXPECT_EQ(storedLines(*second), "30.14699 5.00 4.00 30-00000");
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(second->QMaster().field("no_resep").asString(), "KELUAR PROSES");
}

// The fetch writes with the clerk's own rights: without the input right of the receipt's menu entry the
// server refuses it, whoever calls it, and the receipt stays as it was.
TEST_F(FetchTest, TheServerRefusesTheFetchToAClerkWithoutTheInputRightOfTheReceipt) {
    const QString number = postHandOver("(4, 5, 1.25, 'A01', 'UJI-H1')");
    const std::string ibukti = database->scalar(
        "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, ispost, no_bukti) "
        "values ('881', localtimestamp(0), '0', 'E', '220', 'IN', '0', '" + number.toStdString() +
        "') returning ibukti");
    const std::string right = "update orvena_db3.vuser_menu set hak_input = '%' where vuser = 'operator' and "
                              "imenu in (select imenu from orvena_db3.menu_tipe_detail "
                              "where nama_component = 'HasilProduksiCelup1')";
    database->exec(QString::fromStdString(right).replace('%', '0').toStdString());
    Connection clerk;
    clerk.open(QString::fromStdString(database->conninfoAs("operator", "operator")));
    try {
        clerk.exec("select * from orvena_db3.fambil_terima($1)", {QString::fromStdString(ibukti)});
        ADD_FAILURE() << "the fetch went through";
    } catch (const DbError &error) {
        EXPECT_EQ(error.sqlState(), "42501");
        EXPECT_EQ(error.message(), "Maaf, anda tidak punya hak input di transaksi 881 !");
    }
    database->exec(QString::fromStdString(right).replace('%', '1').toStdString());
    EXPECT_EQ(database->scalar("select count(*) from orvena_db3.bukti_detail4 where ibukti = " + ibukti), "0");
    EXPECT_EQ(database->scalar("select coalesce(keterangan, '-') from orvena_db3.bukti4 where ibukti = " + ibukti),
              "-");
}

// What the clerk sees after a refused fetch is what is stored: the reference names the hand-over whose lines
// the receipt holds, through a later save and when the receipt is opened again from the list. A new receipt
// whose first fetch is refused is stored without reference and without lines.
TEST_F(FetchTest, AfterARefusedFetchTheSavedAndReopenedReceiptNamesTheHandOverOfItsLines) {
    const QString first = postHandOver("(4, 5, 1.25, 'A01', 'UJI-Q1')");
    const QString second = postHandOver("(3, 3.75, 1.25, 'B02', 'UJI-Q2')");
    ReceiptScreen *elsewhere = open881();
    ASSERT_TRUE(elsewhere);
    fetchInto(*elsewhere, second);
    ASSERT_EQ(storedLines(*elsewhere), "30.14699 3.75 3.00 30-00000");

    ReceiptScreen *screen = open881();
    ASSERT_TRUE(screen);
    // A first fetch that is refused leaves nothing named.
    prompt.clearShown();
    fetchInto(*screen, second);
    EXPECT_EQ(prompt.messages(),
              QStringList{"No Nota Sudah di-Ambil Data !!, Silahkan masukkan No Nota lainnya !!"});
    const std::string ibukti = screen->QMaster().field("ibukti").asString().toStdString();
    ASSERT_FALSE(ibukti.empty());
    EXPECT_EQ(database->scalar("select coalesce(no_bukti, '') || '|' || coalesce(keterangan, '') || '|' || "
                               "(select count(*) from orvena_db3.bukti_detail4 d where d.ibukti = h.ibukti) "
                               "from orvena_db3.bukti4 h where ibukti = " + ibukti),
              "||0");
    EXPECT_EQ(qobject_cast<QLineEdit *>(screen->headerEditor("no_bukti"))->text(), "");

    // Fetch the first hand-over, then the taken one; save and open the receipt again.
    prompt.clearShown();
    refetch(*screen, first);
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    const std::string lines = storedLines(*screen);
    ASSERT_EQ(lines, "30.14699 5.00 4.00 30-00000");
    refetch(*screen, second);
    EXPECT_EQ(prompt.messages(),
              QStringList{"No Nota Sudah di-Ambil Data !!, Silahkan masukkan No Nota lainnya !!"});
    auto *remark = qobject_cast<QPlainTextEdit *>(screen->headerEditor("keterangan"));
    ASSERT_TRUE(remark);
    remark->setFocus();
    QTest::keyClick(remark, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(remark, " cek");
    click(*screen, "BtnSimpan");
    const QString receipt = screen->QMaster().field("no_nota").asString();
    ASSERT_FALSE(receipt.isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(database->scalar("select no_bukti from orvena_db3.bukti4 where ibukti = " + ibukti),
              first.toStdString());

    // Opened again from the list of another screen: reference and lines of the first hand-over.
    ReceiptScreen *reader = open881();
    ASSERT_TRUE(reader);
    reader->pages()->setCurrentIndex(DocumentScreen::BrowsePage); // the screen opens on "Input"
    reader->vTglAwal()->setPickedDate(QDate::currentDate());
    click(*reader, "BtnOk");
    ASSERT_TRUE(reader->QBrowse().locate("no_nota", receipt)) << receipt.toStdString();
    QTableView *list = reader->wwDBGrid2()->view();
    const QRect row = list->visualRect(list->model()->index(reader->QBrowse().currentRow(), 0));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QApplication::processEvents();
    ASSERT_EQ(reader->pages()->currentIndex(), DocumentScreen::InputPage);
    EXPECT_EQ(reader->QMaster().field("no_nota").asString(), receipt);
    EXPECT_EQ(qobject_cast<QLineEdit *>(reader->headerEditor("no_bukti"))->text(), first);
    EXPECT_EQ(reader->QDetail().rowCount(), 1);
    EXPECT_EQ(storedLines(*reader), lines);
    // Posting it takes the first hand-over.
    prompt.clearShown();
    screen->postingBox()->setChecked(true);
    click(*screen, "BtnSimpan");
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(database->scalar("select ispost || ' ' || no_bukti from orvena_db3.bukti4 where ibukti = " + ibukti),
              "1 " + first.toStdString());
}

// "Cari Nota" with the open receipt's own number shows it again. Without that the question whether to
// cancel the unposted receipt came first, and Yes deleted the receipt the clerk was asking for, with the
// hand-over it held.
TEST_F(FetchTest, SearchingTheOpenReceiptsOwnNumberShowsItAgainAndNeverCancelsIt) {
    const QString handOver = postHandOver("(6, 7.5, 1.25, 'A01', 'UJI-C1')");
    ReceiptScreen *screen = open881();
    ASSERT_TRUE(screen);
    fetchInto(*screen, handOver);
    remarkAndSave(*screen, " diterima");
    const QString receipt = screen->QMaster().field("no_nota").asString();
    ASSERT_TRUE(receipt.startsWith("881-")) << receipt.toStdString();
    const std::string ibukti = screen->QMaster().field("ibukti").asString().toStdString();
    const std::string lines = storedLines(*screen);
    QLineEdit *search = screen->EditCari();
    ASSERT_EQ(search->text(), receipt);

    // Nothing typed since the save: Enter shows it again without a question.
    prompt.clearShown();
    prompt.answer(Prompt::Answer::Yes);
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_TRUE(prompt.shown().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(screen->QMaster().field("ibukti").asString().toStdString(), ibukti);
    EXPECT_EQ(screen->QDetail().rowCount(), 1);

    // Over unsaved input the question is about the input: Yes gives up the typing, the receipt stays.
    auto *remark = qobject_cast<QPlainTextEdit *>(screen->headerEditor("keterangan"));
    ASSERT_TRUE(remark);
    remark->setFocus();
    QTest::keyClicks(remark, " lagi");
    ASSERT_EQ(screen->QMaster().state(), Dataset::State::Edit);
    search->setFocus();
    search->selectAll();
    QTest::keyClicks(search, receipt);
    prompt.clearShown();
    prompt.answer(Prompt::Answer::Yes);
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(prompt.questions(), QStringList{"Data belum di-POSTING, batalkan ?"});
    EXPECT_EQ(database->scalar("select count(*) from orvena_db3.bukti4 where ibukti = " + ibukti), "1");
    EXPECT_EQ(storedLines(*screen), lines);
    EXPECT_EQ(screen->QMaster().field("ibukti").asString().toStdString(), ibukti);
    EXPECT_FALSE(screen->QMaster().field("keterangan").asString().contains("lagi"));
    EXPECT_EQ(screen->QDetail().rowCount(), 1);
    EXPECT_EQ(search->text(), receipt);

    // The hand-over is still the receipt's: another receipt cannot take it.
    ReceiptScreen *other = open881();
    ASSERT_TRUE(other);
    prompt.clearShown();
    fetchInto(*other, handOver);
    EXPECT_EQ(prompt.messages(),
              QStringList{"No Nota Sudah di-Ambil Data !!, Silahkan masukkan No Nota lainnya !!"});
}

// A receipt that fetched one hand-over keeps that hand-over's number as its reference: the other number typed
// into "No. Bukti" is refused by "&Simpan" and by entering the grid (the clerk's text stays to be fetched),
// "&Ambil Data" of it is refused as taken, and the server refuses the same change made by a plain statement.
TEST_F(FetchTest, TheReferenceOfAFetchedReceiptChangesOnlyThroughTheFetch) {
    const QString mine = postHandOver("(5, 6.25, 1.25, 'A01', 'UJI-N1')");
    const QString theirs = postHandOver("(3, 3.75, 1.25, 'B02', 'UJI-N2')");
    // Another receipt received the second hand-over.
    database->exec("do $$ declare r integer; begin "
                   "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status, ispost, "
                   "no_bukti) values ('881', localtimestamp(0), '0', 'E', '220', 'IN', '0', '" +
                   theirs.toStdString() + "') returning ibukti into r; "
                   "perform orvena_db3.fambil_terima(r); "
                   "update orvena_db3.bukti4 set ispost = '1' where ibukti = r; end $$");
    ReceiptScreen *screen = open881();
    ASSERT_TRUE(screen);
    fetchInto(*screen, mine);
    const std::string lines = storedLines(*screen);
    ASSERT_EQ(lines, "30.14699 6.25 5.00 30-00000");
    const std::string ibukti = screen->QMaster().field("ibukti").asString().toStdString();
    const std::string stored = "select no_bukti from orvena_db3.bukti4 where ibukti = " + ibukti;
    const QString refusal = QStringLiteral("Maaf, No. Bukti hanya bisa diganti lewat Ambil Data ! (No. Bukti %1, "
                                           "diketik %2)")
                                .arg(mine, theirs);
    auto *reference = qobject_cast<QLineEdit *>(screen->headerEditor("no_bukti"));
    ASSERT_TRUE(reference);

    reference->setFocus();
    reference->selectAll();
    QTest::keyClicks(reference, theirs);
    prompt.clearShown();
    click(*screen, "BtnSimpan");
    EXPECT_EQ(prompt.messages(), QStringList{refusal});
    EXPECT_EQ(database->scalar(stored), mine.toStdString());
    EXPECT_EQ(storedLines(*screen), lines);
    EXPECT_EQ(reference->text(), theirs) << "the typed number stays for the fetch";

    prompt.clearShown();
    goTo(*screen, "qty6");
    EXPECT_EQ(prompt.messages(), (QStringList{refusal, "Maaf, ada masalah di pengisian MASTER !"}));
    EXPECT_EQ(database->scalar(stored), mine.toStdString());

    prompt.clearShown();
    click(*screen, "BtnAmbilData");
    EXPECT_EQ(prompt.messages(),
              QStringList{"No Nota Sudah di-Ambil Data !!, Silahkan masukkan No Nota lainnya !!"});
    EXPECT_EQ(database->scalar(stored), mine.toStdString());
    EXPECT_EQ(storedLines(*screen), lines);
    EXPECT_EQ(reference->text(), mine) << "the screen shows the reference of the lines again";

    // The same change by a plain statement of the clerk's session is refused by the server.
    try {
        connection->exec(QStringLiteral("update orvena_db3.bukti4 set no_bukti = $1 where ibukti = $2"),
                         {theirs, QString::fromStdString(ibukti)});
        ADD_FAILURE() << "the server took the change";
    } catch (const DbError &error) {
        EXPECT_EQ(error.sqlState(), "ZV123");
        EXPECT_EQ(error.message(), refusal);
    }
    EXPECT_EQ(database->scalar(stored), mine.toStdString());
}
