#include "receipts_fixture.h"

#include "widgets/datepicker.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QLabel>

#include <functional>

// Lines typed on the receipts, with the keyboard: the quantity rules of each kind of receipt, the place a
// line needs, and the refusals that keep the typed line and write nothing.
class LinesTest : public ReceiptsTest {
public:
    static void SetUpTestSuite() {
        createReceiptsDatabase("warehouse_receipts_lines");
        // A coloured yarn whose master has no ratio yet.
        database->exec("insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, "
                       "  kd_satuan, rasio) "
                       "values ('30.14697', '30', 'BW TANPA RASIO UJI', '30', 'GW-COTTON', 'PC', 0)");
    }

protected:
    // Stores the header by clicking into the line grid, which starts the first line.
    static void enterGrid(DocumentScreen &screen) {
        QTableView *view = grid(screen);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QApplication::processEvents();
        ASSERT_EQ(screen.QDetail().state(), Dataset::State::Insert);
    }
    // F2 on the item cell opens the item list, where the item is chosen.
    static void chooseItem(DocumentScreen &screen, const QString &code) {
        goTo(screen, "kd_item");
        QTest::keyClick(grid(screen), Qt::Key_F2);
        LookupList *list = screen.lookupList("kd_item");
        ASSERT_TRUE(list->isOpen());
        ASSERT_TRUE(list->chooseWhere("kd_item", code));
        QApplication::processEvents();
        ASSERT_FALSE(list->isOpen());
    }
    // Enter past the last cell of the line stores it and starts the next one; a place list that opens on
    // the way is closed with Escape.
    void finishLine(DocumentScreen &screen) {
        goTo(screen, "kd_sub_lokasi");
        const int shown = prompt.shown().size();
        QTest::keyClick(grid(screen), Qt::Key_Return);
        QApplication::processEvents();
        if (LookupList *places = screen.lookupList("kd_sub_lokasi"); places->isOpen()) {
            QTest::keyClick(places->findChild<QLineEdit *>("LookupSearch"), Qt::Key_Escape);
            if (prompt.shown().size() == shown) {
                QTest::keyClick(grid(screen), Qt::Key_Return);
                QApplication::processEvents();
            }
        }
    }
    std::string storedCount(DocumentScreen &screen) const {
        return database->scalar("select count(*) from orvena_db3.bukti_detail4 where ibukti = " +
                                screen.QMaster().field("ibukti").asString().toStdString());
    }
};

// The typed receipts: kilograms typed, pieces from the item's ratio.
TEST_F(LinesTest, TypedReceiptsTakeThePiecesFromTheKilogramsAtTheItemRatio) {
    const struct {
        const char *item;
        const char *kg;
        QStringList messages;
        std::string stored; // "" when nothing may be stored
    } cases[] = {
        {"30.14699", "25", {}, "30.14699 25.00 20.00 30-00000"},
        {"30.14697", "25", {"CEK RASIO MASTER !"}, "30.14697 25.00 0.00 30-00000"},
        {"30.14699", "-5", {"Kg tidak boleh kurang dari 0 !"}, ""},
        {"30.14699", "5000000", {"Maaf, Kg terlalu besar (5,000,000.0000): paling banyak 1,000,000 per baris !"}, ""},
        {"", "25", {"BARANG harus diisi !"}, ""},
    };
    ReceiptScreen *screen = openEntry("TPenerimaanKGFrm", "HasilKelos1", "882. Gudang Benang Grey",
                                      {"882", "30", "30"});
    ASSERT_TRUE(screen);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.kg);
        startReceipt(*screen, "BPB-UJI");
        enterGrid(*screen);
        if (*c.item)
            chooseItem(*screen, QLatin1String(c.item));
        goTo(*screen, "qty1");
        type(*screen, QLatin1String(c.kg));
        prompt.clearShown();
        finishLine(*screen);
        EXPECT_EQ(prompt.messages(), c.messages);
        if (c.stored.empty()) {
            EXPECT_EQ(storedCount(*screen), "0");
            EXPECT_EQ(screen->QDetail().state(), Dataset::State::Insert) << "the typed line stays";
            EXPECT_EQ(screen->QDetail().field("qty1").asFloat(), QString(c.kg).toDouble());
        } else {
            EXPECT_EQ(storedLines(*screen), c.stored);
        }
        prompt.answer(Prompt::Answer::Yes);
        screen->pages()->setCurrentIndex(DocumentScreen::InputPage);
        prompt.clearShown();
    }
}

TEST_F(LinesTest, AQuantityThatIsNotANumberIsRefusedInItsCell) {
    ReceiptScreen *screen = openEntry("TPenerimaanKGFrm", "HasilKelos1", "882. Gudang Benang Grey",
                                      {"882", "30", "30"});
    ASSERT_TRUE(screen);
    startReceipt(*screen, "BPB-UJI-2");
    enterGrid(*screen);
    chooseItem(*screen, "30.14699");
    goTo(*screen, "qty1");
    type(*screen, "dua");
    EXPECT_EQ(prompt.messages(), QStringList{"Isian Kg harus berupa angka: dua"});
    EXPECT_EQ(storedCount(*screen), "0");
    // A decimal comma is refused with the way to type it.
    prompt.clearShown();
    QTableView *view = grid(*screen);
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(view->currentIndex()));
    ASSERT_TRUE(editor) << "the refused text stays in its cell";
    editor->selectAll();
    QTest::keyClicks(editor, "1,5");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(prompt.messages(), QStringList{"Isian Kg harus berupa angka: 1,5 (desimal ditulis dengan titik: 1.5)"});
    EXPECT_EQ(storedCount(*screen), "0");
}

// The hand-over receipt: the kilograms decide whether the line needs a place, and a place must exist.
TEST_F(LinesTest, TheHandOverReceiptNeedsAPlaceForKilogramsAndAPlaceThatExists) {
    ReceiptScreen *screen = open881();
    ASSERT_TRUE(screen);
    const struct {
        const char *kg;
        const char *place;
        QStringList messages;
        std::string stored;
    } cases[] = {
        {"0", "", {}, "30.14699 0.00 0.00 -"},
        {"3", "", {"LOKASI harus diisi !"}, ""},
        {"3", "30-99999", {"LOKASI tidak ada !"}, ""},
        {"3", "30-00001", {}, "30.14699 3.00 0.00 30-00001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kg) + " " + c.place);
        startReceipt(*screen, "UJI-TANPA-SUMBER");
        enterGrid(*screen);
        chooseItem(*screen, "30.14699");
        goTo(*screen, "qty1");
        type(*screen, QLatin1String(c.kg));
        // The place as the line holds it (cleared, or one that has since left the master).
        screen->QDetail().field("kd_sub_lokasi").setValue(*c.place ? QVariant(QLatin1String(c.place)) : QVariant());
        prompt.clearShown();
        finishLine(*screen);
        EXPECT_EQ(prompt.messages(), c.messages);
        if (c.stored.empty())
            EXPECT_EQ(storedCount(*screen), "0");
        else
            EXPECT_EQ(storedLines(*screen), c.stored);
        prompt.answer(Prompt::Answer::Yes);
    }
}

TEST_F(LinesTest, AnOtherCorrectionLineNeedsOnlyItsItemAndPlace) {
    ReceiptScreen *screen = openEntry("TValidasiPenyerahanBBFrm", "Lainnya1", "884. Lainnya/ Koreksi",
                                      {"884", "30", "30"});
    ASSERT_TRUE(screen);
    startReceipt(*screen, "KRK-UJI");
    auto *kind = qobject_cast<QComboBox *>(screen->headerEditor("no_resep"));
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->currentText(), "KELUAR PROSES");
    kind->setCurrentText("KOREKSI");
    enterGrid(*screen);
    chooseItem(*screen, "30.14699");
    // Pieces change the kilograms at once, also on a correction.
    goTo(*screen, "qty6");
    type(*screen, "4");
    EXPECT_DOUBLE_EQ(screen->QDetail().field("qty1").asFloat(), 5);
    type(*screen, "0");
    finishLine(*screen);
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(storedLines(*screen), "30.14699 0.00 4.00 30-00000");
    EXPECT_EQ(database->scalar("select no_resep from orvena_db3.bukti4 where ibukti = " +
                               screen->QMaster().field("ibukti").asString().toStdString()),
              "KOREKSI");
}

// A posted receipt's lines do not change, and the clerk who tries is told so once per try: typing a figure,
// Backspace, F2 or a double click on a list cell. A column nobody types in stays silent, and nothing opens
// or is stored.
TEST_F(LinesTest, TryingToChangeAPostedLineSaysItIsPosted) {
    const QString number = postHandOver("(4, 5, 1.25, 'A01', 'UJI-P1')");
    ReceiptScreen *screen = open881();
    ASSERT_TRUE(screen);
    fetchInto(*screen, number);
    screen->postingBox()->setChecked(true);
    click(*screen, "BtnSimpan");
    ASSERT_EQ(screen->QMaster().field("ispost").asString(), "1") << prompt.texts().join(" | ").toStdString();
    const std::string lines = storedLines(*screen);
    ASSERT_EQ(lines, "30.14699 5.00 4.00 30-00000");

    DataGrid *lineGrid = screen->wwDBGrid1();
    QTableView *view = grid(*screen);
    const auto cell = [&](const char *field) {
        return view->visualRect(view->model()->index(0, lineGrid->columnOfField(QLatin1String(field)))).center();
    };
    const QString posted = QStringLiteral("Maaf, sudah di-POST !, tidak bisa diubah...");
    const struct {
        const char *what;
        std::function<void()> attempt;
        QStringList told;
    } cases[] = {
        {"a figure typed into Kg", [&] { goTo(*screen, "qty1"); QTest::keyClicks(view, "7"); }, {posted}},
        {"Backspace on Kg", [&] { goTo(*screen, "qty1"); QTest::keyClick(view, Qt::Key_Backspace); }, {posted}},
        {"F2 on the item", [&] { goTo(*screen, "kd_item"); QTest::keyClick(view, Qt::Key_F2); }, {posted}},
        {"a letter typed into the item", [&] { goTo(*screen, "kd_item"); QTest::keyClicks(view, "b"); }, {posted}},
        {"a double click on the colour",
         [&] { QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell("kd_warna")); }, {posted}},
        {"a figure typed into the ratio, which nobody types in",
         [&] { goTo(*screen, "rasio"); QTest::keyClicks(view, "2"); }, {}},
        {"moving along the line", [&] { goTo(*screen, "qty1"); QTest::keyClick(view, Qt::Key_Right); }, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prompt.clearShown();
        c.attempt();
        QApplication::processEvents();
        EXPECT_EQ(prompt.messages(), c.told);
        EXPECT_FALSE(lineGrid->isEditing());
        for (const char *list : {"kd_item", "kd_warna", "kd_sub_lokasi"})
            EXPECT_FALSE(screen->lookupList(QLatin1String(list))->isOpen()) << list;
        EXPECT_FALSE(screen->QDetail().isEditing());
    }
    EXPECT_EQ(storedLines(*screen), lines);
}

// The receipt's date is taken as the clerk types it: a day that does not exist is refused with the text typed
// and the save stops (nothing stored); a date the server finds implausible is refused by the server with that
// date; a date typed without separators is stored as typed.
TEST_F(LinesTest, TheDocumentDateIsTakenAsTypedOrRefusedWithTheText) {
    ReceiptScreen *screen = openEntry("TPenerimaanKGFrm", "HasilKelos1", "882. Gudang Benang Grey",
                                      {"882", "30", "30"});
    ASSERT_TRUE(screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen)) << "Alt+S reaches the buttons of the active window";
    screen->pages()->setCurrentIndex(DocumentScreen::InputPage);
    click(*screen, "BtnBaru");
    auto *date = qobject_cast<DatePicker *>(screen->headerEditor("tgl"));
    ASSERT_TRUE(date);
    const QDateTime now = screen->QMaster().field("tgl").asDateTime();
    const QTime shownTime(now.time().hour(), now.time().minute());
    const auto typeDate = [&](const char *text) {
        date->setFocus(Qt::TabFocusReason);
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(date, QLatin1String(text));
    };
    const auto altS = [&] {
        QTest::keyClick(date, Qt::Key_S, Qt::AltModifier);
        QTest::qWait(200); // a button's Alt key clicks it a moment later
        QApplication::processEvents();
    };
    const std::string count = "select count(*) from orvena_db3.bukti4 where kd_transaksi = '882' and "
                              "opr_insert = 'operator' and ispost = '0'";
    const std::string before = database->scalar(count);

    prompt.clearShown();
    typeDate("31/02/2026 10:00");
    altS();
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, tanggal \"31/02/2026 10:00\" tidak sah !, ketik tanggal seperti "
                                             "15/10/2026 08:30"});
    EXPECT_EQ(screen->QMaster().field("tgl").asDateTime(), now) << "the date is not replaced by another";
    EXPECT_EQ(screen->QMaster().state(), Dataset::State::Insert);
    EXPECT_EQ(database->scalar(count), before);

    prompt.clearShown();
    typeDate("13/12/9999");
    altS();
    ASSERT_EQ(prompt.messages().size(), 1) << prompt.texts().join(" | ").toStdString();
    EXPECT_TRUE(prompt.messages().first().contains("13/12/9999")) << prompt.messages().first().toStdString();
    EXPECT_EQ(screen->QMaster().field("tgl").asDateTime(), QDateTime(QDate(9999, 12, 13), shownTime));
    EXPECT_EQ(database->scalar(count), before);

    prompt.clearShown();
    const QDate yesterday = now.date().addDays(-1);
    typeDate(yesterday.toString("ddMMyyyy").toLatin1().constData());
    altS();
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(database->scalar("select to_char(tgl, 'YYYY-MM-DD HH24:MI') from orvena_db3.bukti4 where ibukti = " +
                               screen->QMaster().field("ibukti").asString().toStdString()),
              QDateTime(yesterday, shownTime).toString("yyyy-MM-dd HH:mm").toStdString());
}

// A receipt gets its number at a later save only once it has a line: an empty receipt is never numbered.
TEST_F(LinesTest, AReceiptIsNumberedOnlyOnceItHasALine) {
    ReceiptScreen *screen = openEntry("TPenerimaanKGFrm", "HasilKelos1", "882. Gudang Benang Grey",
                                      {"882", "30", "30"});
    ASSERT_TRUE(screen);
    startReceipt(*screen, "BPB-UJI-N");
    enterGrid(*screen);
    // Escape closes the item list that dropped down on entering the line, Escape again drops the line.
    QTest::qWait(50);
    if (LookupList *items = screen->lookupList("kd_item"); items->isOpen())
        QTest::keyClick(items->findChild<QLineEdit *>("LookupSearch"), Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_TRUE(grid(*screen)->hasFocus());
    QTest::keyClick(grid(*screen), Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(screen->QDetail().rowCount(), 0);
    const std::string number = "select coalesce(no_nota, '-') from orvena_db3.bukti4 where ibukti = " +
                               screen->QMaster().field("ibukti").asString().toStdString();
    const auto remarkAndSave = [&](const QString &text) {
        auto *remark = qobject_cast<QPlainTextEdit *>(screen->headerEditor("keterangan"));
        ASSERT_TRUE(remark);
        remark->setFocus();
        QTest::keyClicks(remark, text);
        click(*screen, "BtnSimpan");
    };
    remarkAndSave("kosong");
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(database->scalar(number), "-");

    enterGrid(*screen);
    chooseItem(*screen, "30.14699");
    goTo(*screen, "qty1");
    type(*screen, "25");
    finishLine(*screen);
    ASSERT_EQ(storedCount(*screen), "1");
    remarkAndSave(" berisi");
    EXPECT_TRUE(QString::fromStdString(database->scalar(number)).startsWith("882-")) << database->scalar(number);
}
