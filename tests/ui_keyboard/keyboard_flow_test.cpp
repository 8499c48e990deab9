#include "warehouse_receipts/receipts_fixture.h"

#include "app/screenareas.h"
#include "app/tpembelianfrm.h"
#include "session/tdmfrm.h"
#include "support/pdfcapture.h"
#include "support/qtprinters.h"
#include "widgets/lookuplist.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <iostream>

// A clerk who never reaches for the mouse: from the main window's menu to the posted, printed document by
// key events alone (sent where the keyboard is: the open menu, the list or the focused control), for an
// issue to weaving (682), a receipt that fetches a drying hand-over (881 from 796) and softcone machine
// results (791). Each path counts its keys; the database and the printed text are read afterwards.
class KeyboardFlow : public ReceiptsTest {
public:
    static void SetUpTestSuite() {
        createReceiptsDatabase("ui_keyboard_flow");
        // The test yarn's warehouse item in a yarn group of its own, so that its rows head the issue's list.
        database->exec("insert into orvena_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel) "
                       "values ('GW-AA-UJI', 'BENANG WARNA UJI', '30');"
                       "update orvena_db3.item set kd_sub_kel = 'GW-AA-UJI' where kd_item = '30.14699';"
                       // 8 cones of 1.25 kg in the warehouse's stock place, received yesterday.
                       "do $$ declare h integer; begin "
                       "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status) "
                       "values ('882', localtimestamp(0) - interval '1 day', '0', 'E', '220', 'IN') "
                       "returning ibukti into h; "
                       "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, kd_sub_lokasi, qty1, qty6, "
                       "  rasio, no_batch) values (h, '30.14699', 'A01', '30-00000', 10, 8, 1.25, '-'); "
                       "update orvena_db3.bukti4 set ispost = '1' where ibukti = h; end $$;");
    }

protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        registerScreenAreas(registry);
        dm = std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere"));
        TPembelianFrm::Options options;
        options.registry = &registry;
        options.logonDialog = [](TDMFrm &s, QWidget *) {
            s.logon(QStringLiteral("operator"), QStringLiteral("operator"),
                    QString::fromStdString(database->conninfoAs("operator", "operator")));
            return true;
        };
        window = std::make_unique<TPembelianFrm>(*dm, options);
        ASSERT_TRUE(dm->isConnected());
        window->resize(1400, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        prompt.allowUnusedAnswers();
        ScriptedPrompt closing;
        closing.allowUnusedAnswers();
        for (int i = 0; i < 10; ++i)
            closing.answer(Prompt::Answer::Ok);
        if (QMdiArea *area = window->findChild<QMdiArea *>())
            area->closeAllSubWindows();
        window.reset();
        dm.reset();
    }

    // Where a key goes: the open menu, else the widget with the keyboard focus, else the active window.
    static QWidget *keyboard() {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup;
        if (QWidget *focus = QApplication::focusWidget())
            return focus;
        return QApplication::activeWindow();
    }
    // Lets queued work (a list opening after a move, a button's click after its Alt letter) happen.
    static void settle(int ms = 0) {
        QApplication::processEvents();
        QTest::qWait(ms);
        QApplication::processEvents();
    }
    // One key, counted.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget *target = keyboard();
        ASSERT_TRUE(target) << "no widget takes the keyboard";
        ++keys;
        QTest::keyClick(target, key, modifiers);
        // A button's Alt letter clicks it a moment later, as it does on screen.
        settle((modifiers & Qt::AltModifier) ? 200 : 0);
    }
    // Typed text, one key per character.
    void typeText(const QString &text) {
        for (const QChar c : text) {
            QWidget *target = keyboard();
            ASSERT_TRUE(target);
            ++keys;
            QTest::keyClick(target, c.toLatin1());
            settle();
        }
    }

    DocumentScreen *activeScreen() const {
        QMdiArea *area = window->findChild<QMdiArea *>();
        QMdiSubWindow *sub = area ? area->activeSubWindow() : nullptr;
        return sub ? qobject_cast<DocumentScreen *>(sub->widget()) : nullptr;
    }
    // Down in the open list until its row whose `field` is `value` is the current one (as the clerk reads
    // the list), then Return.
    void chooseInList(DocumentScreen &screen, const char *lookupField, const char *field, const QString &value) {
        LookupList *list = screen.lookupList(QLatin1String(lookupField));
        ASSERT_TRUE(list && list->isOpen()) << lookupField << " list is not open: " << failures();
        int row = -1;
        for (int i = 0; i < list->rowCount(); ++i) {
            if (list->text(i, QLatin1String(field)) == value) {
                row = i;
                break;
            }
        }
        ASSERT_GE(row, 0) << value.toStdString() << " not offered in " << lookupField;
        const int current = qMax(0, list->view()->currentIndex().row());
        for (int i = current; i < row; ++i)
            press(Qt::Key_Down);
        press(Qt::Key_Return);
        ASSERT_FALSE(list->isOpen());
    }
    std::string failures() const { return prompt.texts().join(QStringLiteral(" | ")).toStdString(); }
    static void report(const char *what, int count) {
        std::cout << "[ KEYS     ] " << what << ": " << count << " keys, no click" << std::endl;
        ::testing::Test::RecordProperty(what, count);
    }

    ScriptedPrompt prompt;
    QTemporaryDir folder;
    ScreenRegistry registry;
    std::unique_ptr<TDMFrm> dm;
    std::unique_ptr<TPembelianFrm> window;
    int keys = 0;
};

// The menu bar by keys: F10 and Alt alone open its first menu, Escape leaves it; every shown title and entry
// carries an Alt letter of its own among its siblings.
TEST_F(KeyboardFlow, TheMenuBarOpensByKeysAndEveryEntryHasItsLetter) {
    press(Qt::Key_F10);
    auto *first = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(first) << "F10 opens the first menu";
    EXPECT_EQ(first->objectName(), "File1Menu");
    press(Qt::Key_Escape);
    settle(50);
    if (QApplication::activePopupWidget())
        press(Qt::Key_Escape);
    EXPECT_FALSE(QApplication::activePopupWidget());
    press(Qt::Key_Alt);
    ASSERT_TRUE(qobject_cast<QMenu *>(QApplication::activePopupWidget())) << "Alt alone opens the first menu";
    press(Qt::Key_Escape);
    if (QApplication::activePopupWidget())
        press(Qt::Key_Escape);

    // Unique letters among shown siblings, at every level.
    std::function<void(const QList<QAction *> &)> check = [&](const QList<QAction *> &actions) {
        QStringList letters;
        for (QAction *action : actions) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QKeySequence letter = QKeySequence::mnemonic(action->text());
            EXPECT_FALSE(letter.isEmpty()) << action->text().toStdString();
            EXPECT_FALSE(letters.contains(letter.toString())) << action->text().toStdString();
            letters << letter.toString();
            if (action->menu())
                check(action->menu()->actions());
        }
    };
    check(window->menuBar()->actions());
    // Alt+L is the menu's ("&Laporan"), not the banner's "&Login".
    EXPECT_TRUE(window->loginButton()->shortcut().isEmpty());
}

// 682: five lines of one yarn, one cone each, from the menu to the printed issue.
TEST_F(KeyboardFlow, AnIssueToWeavingOfFiveLinesIsPostedAndPrintedByKeys) {
    const QString pdf = folder.filePath(QStringLiteral("682.pdf"));
    PdfPresenter presenter(pdf);
    const int stockBefore = std::stoi(database->scalar(
        "select coalesce(sum(qty_in2 - qty_out2), 0)::int from orvena_db3.gd_stok4 "
        "where kd_item = '30.14699' and kd_warna = 'A01'"));

    // Transaksi > Gudang Warna > Pengeluaran > 682. Ke Tenun.
    press(Qt::Key_T, Qt::AltModifier);
    press(Qt::Key_G);
    press(Qt::Key_E);
    press(Qt::Key_2);
    const int menuKeys = keys;
    DocumentScreen *screen = activeScreen();
    ASSERT_TRUE(screen) << failures();
    EXPECT_EQ(screen->pages()->currentIndex(), DocumentScreen::InputPage) << "opens where the clerk types";
    EXPECT_TRUE(screen->isAncestorOf(QApplication::focusWidget())) << "the keyboard is in the screen";

    press(Qt::Key_B, Qt::AltModifier); // "&Baru": the cursor in "No. Bukti"
    ASSERT_EQ(screen->QMaster().state(), Dataset::State::Insert) << failures();
    typeText(QStringLiteral("SPB-K1"));
    press(Qt::Key_Return, Qt::ControlModifier); // into the grid: the header is stored, the item list opens
    ASSERT_EQ(screen->QDetail().state(), Dataset::State::Insert) << failures();
    for (int line = 1; line <= 5; ++line) {
        SCOPED_TRACE(line);
        ASSERT_NO_FATAL_FAILURE(chooseInList(*screen, "kd_item", "warna", QStringLiteral("MERAH MAROON")));
        press(Qt::Key_Return); // to Pcs
        typeText(QStringLiteral("1"));
        if (line == 5)
            break; // the last line is saved by "&Simpan"
        press(Qt::Key_Return); // to Kg (1 cone: 1.25 kg)
        press(Qt::Key_Return); // to ARAH: its list opens on the first line only
        if (line == 1)
            ASSERT_NO_FATAL_FAILURE(chooseInList(*screen, "status", "arah", QStringLiteral("LUSI")));
        press(Qt::Key_Return); // to NO RESEP, which this kind of issue may leave empty: passed
        press(Qt::Key_Return); // past the row: stored, the next line starts with its item list open
        ASSERT_EQ(screen->QDetail().rowCount(), line + 1) << failures();
    }
    press(Qt::Key_O, Qt::AltModifier); // "P&osting"
    ASSERT_TRUE(screen->postingBox()->isChecked());
    press(Qt::Key_S, Qt::AltModifier); // "&Simpan": the typed line is saved, then the document posted
    EXPECT_TRUE(prompt.messages().isEmpty()) << failures();
    const QString number = screen->QMaster().field("no_nota").asString();
    ASSERT_TRUE(number.startsWith("682-")) << number.toStdString() << " " << failures();
    press(Qt::Key_P, Qt::AltModifier); // "&Print" (no preview: to the printer, here a PDF)
    const int total = keys;
    report("682, 5 lines: menu to printed document", total);
    EXPECT_LE(total, 50) << "about 60 % of the 82 keys and 5 clicks it took";
    EXPECT_EQ(menuKeys, 4);

    const std::string ibukti = screen->QMaster().field("ibukti").asString().toStdString();
    EXPECT_EQ(database->scalar("select ispost || ' ' || no_nota || ' ' || no_bukti from orvena_db3.bukti4 "
                               "where ibukti = " + ibukti),
              "1 " + number.toStdString() + " SPB-K1");
    EXPECT_EQ(database->scalar("select count(*) || ' ' || sum(qty8)::int || ' ' || sum(qty3)::numeric(10,2) || ' ' "
                               "|| min(status) || ' ' || max(status) from orvena_db3.bukti_detail4 "
                               "where ibukti = " + ibukti),
              "5 5 6.25 LUSI LUSI");
    EXPECT_EQ(std::stoi(database->scalar("select coalesce(sum(qty_in2 - qty_out2), 0)::int from orvena_db3.gd_stok4 "
                                         "where kd_item = '30.14699' and kd_warna = 'A01'")),
              stockBefore - 5);
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(number)) << printed.toStdString();
}

// A line "&Simpan" refuses (here without its ARAH) keeps its typed values and leaves the keyboard in the grid,
// so the clerk moves to the missing cell, fills it and saves again without the mouse.
TEST_F(KeyboardFlow, ARefusedLineKeepsTheKeyboardInTheGrid) {
    press(Qt::Key_T, Qt::AltModifier);
    press(Qt::Key_G);
    press(Qt::Key_E);
    press(Qt::Key_2);
    DocumentScreen *screen = activeScreen();
    ASSERT_TRUE(screen) << failures();
    press(Qt::Key_B, Qt::AltModifier);
    typeText(QStringLiteral("SPB-K2"));
    press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(chooseInList(*screen, "kd_item", "warna", QStringLiteral("MERAH MAROON")));
    press(Qt::Key_Return); // to Pcs
    typeText(QStringLiteral("2"));
    press(Qt::Key_S, Qt::AltModifier); // "&Simpan" with the line in entry and no ARAH
    EXPECT_EQ(prompt.messages(), QStringList{QStringLiteral("ARAH harus diisi !")});
    EXPECT_EQ(screen->QDetail().state(), Dataset::State::Insert) << "the line stays in entry";
    EXPECT_DOUBLE_EQ(screen->QDetail().field("qty8").asFloat(), 2) << "the typed pieces stay";
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus == screen->wwDBGrid1() || screen->wwDBGrid1()->isAncestorOf(focus))
        << "the keyboard is in " << (focus ? focus->metaObject()->className() : "nothing");

    // Return on to ARAH, whose list opens; then "&Simpan" stores the line.
    prompt.clearShown();
    const auto column = [&] {
        return screen->wwDBGrid1()->fieldOfColumn(screen->wwDBGrid1()->currentColumn()).toStdString();
    };
    EXPECT_EQ(column(), "qty8") << "the cell the clerk left";
    press(Qt::Key_Return); // to Kg
    press(Qt::Key_Return); // to ARAH
    EXPECT_EQ(column(), "status");
    ASSERT_NO_FATAL_FAILURE(chooseInList(*screen, "status", "arah", QStringLiteral("LUSI")));
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(prompt.messages().isEmpty()) << failures();
    const std::string ibukti = screen->QMaster().field("ibukti").asString().toStdString();
    EXPECT_EQ(database->scalar("select count(*) || ' ' || sum(qty8)::int || ' ' || min(status) "
                               "from orvena_db3.bukti_detail4 where ibukti = " + ibukti),
              "1 2 LUSI");
}

// 881: "&Baru", the hand-over's number, "&Ambil Data", posted and printed.
TEST_F(KeyboardFlow, AReceiptFetchedFromAHandOverIsPostedAndPrintedByKeys) {
    const QString handOver =
        postHandOver("(10, 12.5, 1.25, 'A01', 'UJI-K1'), (4, 5, 1.25, 'B02', 'UJI-K2'), (2, 2.5, 1.25, 'C03', 'UJI-K3')");
    const QString pdf = folder.filePath(QStringLiteral("881.pdf"));
    PdfPresenter presenter(pdf);

    // Transaksi > Gudang Warna > Penerimaan > 881. Hasil Produksi Celup.
    press(Qt::Key_T, Qt::AltModifier);
    press(Qt::Key_G);
    press(Qt::Key_P);
    press(Qt::Key_1);
    DocumentScreen *screen = activeScreen();
    ASSERT_TRUE(screen) << failures();
    press(Qt::Key_B, Qt::AltModifier);
    ASSERT_EQ(screen->QMaster().state(), Dataset::State::Insert) << failures();
    typeText(handOver);
    press(Qt::Key_A, Qt::AltModifier); // "&Ambil Data"
    ASSERT_EQ(screen->QDetail().rowCount(), 3) << failures();
    press(Qt::Key_O, Qt::AltModifier);
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(prompt.messages().isEmpty()) << failures();
    const QString number = screen->QMaster().field("no_nota").asString();
    ASSERT_TRUE(number.startsWith("881-")) << number.toStdString() << " " << failures();
    press(Qt::Key_P, Qt::AltModifier);
    report("881 from a 796 of 3 lines: menu to printed document", keys);
    EXPECT_LE(keys, 9 + handOver.size()) << "the hand-over's number and nine keys";

    const std::string ibukti = screen->QMaster().field("ibukti").asString().toStdString();
    EXPECT_EQ(database->scalar("select ispost || ' ' || no_nota from orvena_db3.bukti4 where ibukti = " + ibukti),
              "1 " + number.toStdString());
    EXPECT_EQ(storedLines(*screen), "30.14699 12.50 10.00 30-00000|30.14699 5.00 4.00 30-00000|"
                                    "30.14699 2.50 2.00 30-00000");
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(number)) << printed.toStdString();
}

// 791: three machine results from the menu to the printed document.
TEST_F(KeyboardFlow, SoftconeMachineResultsOfThreeLinesArePostedAndPrintedByKeys) {
    const QString pdf = folder.filePath(QStringLiteral("791.pdf"));
    PdfPresenter presenter(pdf);

    // Transaksi > SoftCone > 791. Hasil Mesin.
    press(Qt::Key_T, Qt::AltModifier);
    press(Qt::Key_S);
    press(Qt::Key_1);
    DocumentScreen *screen = activeScreen();
    ASSERT_TRUE(screen) << failures();
    press(Qt::Key_B, Qt::AltModifier); // the cursor in "No. Rencana Produksi", which may stay empty
    ASSERT_EQ(screen->QMaster().state(), Dataset::State::Insert) << failures();
    press(Qt::Key_Tab); // "Tanggal"
    press(Qt::Key_Tab); // "Shift"
    typeText(QStringLiteral("1"));
    press(Qt::Key_Tab); // "Grup"
    typeText(QStringLiteral("A"));
    press(Qt::Key_Return, Qt::ControlModifier); // into the grid: the machine list opens
    ASSERT_EQ(screen->QDetail().state(), Dataset::State::Insert) << failures();
    for (int line = 1; line <= 3; ++line) {
        SCOPED_TRACE(line);
        ASSERT_NO_FATAL_FAILURE(chooseInList(*screen, "no_mesin", "kd_sub_lokasi", QStringLiteral("10-00101")));
        press(Qt::Key_Return); // to KODE: its list opens
        ASSERT_NO_FATAL_FAILURE(chooseInList(*screen, "kd_item", "kd_item", QStringLiteral("10.14699")));
        press(Qt::Key_Return); // to Krat (none)
        press(Qt::Key_Return); // to Bruto
        typeText(QStringLiteral("20"));
        press(Qt::Key_Return); // to Pcs
        typeText(QStringLiteral("10"));
        press(Qt::Key_Return); // to OPERATOR (kept)
        press(Qt::Key_Return); // to NO LOT
        typeText(QStringLiteral("L%1").arg(line));
        if (line == 3)
            break; // the last line is saved by "&Simpan"
        press(Qt::Key_Return); // past the row: stored, the next line opens the machine list
        ASSERT_EQ(screen->QDetail().rowCount(), line + 1) << failures();
    }
    press(Qt::Key_O, Qt::AltModifier);
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(prompt.messages().isEmpty()) << failures();
    const QString number = screen->QMaster().field("no_nota").asString();
    ASSERT_TRUE(number.startsWith("791-")) << number.toStdString() << " " << failures();
    press(Qt::Key_P, Qt::AltModifier);
    report("791, 3 lines: menu to printed document", keys);
    EXPECT_LE(keys, 62) << "60 % of the 98 keys and 6 clicks it took";

    const std::string ibukti = screen->QMaster().field("ibukti").asString().toStdString();
    // Net of each line: 20 kg gross less 10 springs of 0.05 kg.
    EXPECT_EQ(database->scalar("select h.ispost || ' ' || h.shift || h.grup || ' ' || count(*) || ' ' || "
                               "sum(d.qty2)::int || ' ' || sum(d.qty1)::numeric(10,2) "
                               "from orvena_db3.bukti h join orvena_db3.bukti_detail d on d.ibukti = h.ibukti "
                               "where h.ibukti = " + ibukti + " group by h.ispost, h.shift, h.grup"),
              "1 1A 3 30 58.50");
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(number)) << printed.toStdString();
}

// The print preview prints by keys: a receipt posted by keys, "Preview" ticked (Space on the box unless it is
// already), "&Print"
// opens the preview, Ctrl+P there its print dialog, and Return in that dialog prints, here on the PDF printer
// the test puts in the preview. The printed text is the document's.
TEST_F(KeyboardFlow, ThePrintPreviewPrintsOnCtrlP) {
    const QString handOver = postHandOver("(6, 7.5, 1.25, 'A01', 'UJI-P1')");
    const QString pdf = folder.filePath(QStringLiteral("preview.pdf"));

    press(Qt::Key_T, Qt::AltModifier); // Transaksi > Gudang Warna > Penerimaan > 881. Hasil Produksi Celup
    press(Qt::Key_G);
    press(Qt::Key_P);
    press(Qt::Key_1);
    DocumentScreen *screen = activeScreen();
    ASSERT_TRUE(screen) << failures();
    press(Qt::Key_B, Qt::AltModifier);
    typeText(handOver);
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(screen->QDetail().rowCount(), 1) << failures();
    press(Qt::Key_O, Qt::AltModifier);
    press(Qt::Key_S, Qt::AltModifier);
    const QString number = screen->QMaster().field("no_nota").asString();
    ASSERT_TRUE(number.startsWith("881-")) << number.toStdString() << " " << failures();
    auto *previewBox = screen->findChild<QCheckBox *>(QStringLiteral("CheckPreview"));
    ASSERT_TRUE(previewBox && previewBox->isVisible());
    previewBox->setFocus();
    ASSERT_EQ(keyboard(), previewBox);
    if (!previewBox->isChecked())
        press(Qt::Key_Space);
    ASSERT_TRUE(previewBox->isChecked());

    // What the clerk meets, in turn: the preview (Ctrl+P), then its print dialog (Return).
    QString previewTitle, printDialogTitle;
    bool previewStillOpen = false;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *preview = qobject_cast<report::ReportPreviewDialog *>(QApplication::activeModalWidget());
        if (!preview || !previewTitle.isEmpty())
            return;
        previewTitle = preview->windowTitle();
        // the window manager gives the new dialog the keyboard (the offscreen platform does not by itself)
        QApplication::setActiveWindow(preview);
        QTest::qWaitForWindowActive(preview);
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(pdf);
        QTimer confirm;
        confirm.setInterval(50);
        int tries = 0;
        QObject::connect(&confirm, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            printDialogTitle = dialog->windowTitle();
            QApplication::setActiveWindow(dialog);
            QTest::qWaitForWindowActive(dialog);
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_Return);
            if (++tries > 5)
                dialog->reject(); // Return did not print: the test goes on to say so
        });
        confirm.start();
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && preview->isAncestorOf(focus) ? focus : preview, Qt::Key_P, Qt::ControlModifier);
        confirm.stop();
        QApplication::processEvents();
        previewStillOpen = preview->isVisible();
        if (previewStillOpen)
            preview->reject();
    });
    watch.start();
    press(Qt::Key_P, Qt::AltModifier); // "&Print": the preview
    settle(300);
    watch.stop();
    EXPECT_FALSE(previewTitle.isEmpty()) << "no preview opened " << failures();
    EXPECT_FALSE(printDialogTitle.isEmpty()) << "Ctrl+P opened no print dialog";
    EXPECT_FALSE(previewStillOpen) << "the preview stays open: nothing was printed";
    ASSERT_TRUE(QFileInfo::exists(pdf)) << "nothing was printed";
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(number)) << printed.toStdString();
}
