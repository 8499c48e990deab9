#pragma once

#include "production_stages/stages_fixture.h"

#include "rights/screenregistry.h"
#include "warehouse/receiptscreen.h"
#include "warehouse/warehousescreens.h"
#include "widgets/datagrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

// A test database for one suite of the warehouse receipts: the production stages' test yarn "xx.14699",
// booked in the warehouse under itself, and helpers that post hand-overs and work the screens as the clerk
// does (menu entry, "&Baru", typing "No. Bukti", "&Ambil Data", keys in the line grid).
class ReceiptsTest : public StagesTest {
public:
    static void createReceiptsDatabase(const std::string &name) {
        createDatabase(name);
        database->exec("insert into orvena_db3.konversi_kel_benang (kd_item30, kd_item_benang) "
                       "values ('30.14699', '30.14699')");
    }

    // Posts a drying hand-over 796 of the dried test yarn with lines of (pieces handed over, their
    // kilograms, ratio, colour, batch) as SQL value rows, after the documents that dried those pieces; its
    // number.
    static QString postHandOver(const std::string &lines, const std::string &item = "22.14699") {
        bring("796", "localtimestamp(0) - interval '1 hour'",
              "select substr('" + item + "', 4) as dasar, '22-00000' as tempat, v.kd_warna as warna, "
              "v.no_batch as batch, v.qty7 as pcs from (values " + lines +
                  ") as v(qty7, qty2, rasio, kd_warna, no_batch)");
        database->exec(
            "do $$ declare h integer; begin "
            "insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, status, jenis) "
            "values ('796', localtimestamp(0) - interval '1 hour', '1', 'A', '313', 'MUTASI', '-') "
            "returning ibukti into h; "
            "insert into orvena_db3.bukti_detail (ibukti, kd_item, keterangan, kd_sub_lokasi, kd_sub_lokasi2, "
            "  qty7, qty2, rasio, kd_warna, no_batch, qty1, qty6, kd_satuan) "
            "select h, '" + item + "', 'KR COTTON 30S/1 UJI', '22-00000', '22-10000', v.*, 0, 0, 'PC' "
            "from (values " + lines + ") as v(qty7, qty2, rasio, kd_warna, no_batch); "
            "update orvena_db3.bukti set ispost = '1' where ibukti = h; end $$;");
        return QString::fromStdString(database->scalar(
            "select no_nota from orvena_db3.bukti where ibukti = (select max(ibukti) from orvena_db3.bukti "
            "where kd_transaksi = '796')"));
    }

protected:
    // Opens a receipt screen through the screen registry as its menu entry does, shown and active.
    template <class Screen = ReceiptScreen>
    Screen *openEntry(const char *screenClass, const char *menuItem, const char *caption,
                      const QStringList &codes) {
        static const bool registered = [] {
            registerWarehouseScreens(ScreenRegistry::instance());
            return true;
        }();
        Q_UNUSED(registered)
        ScreenRequest request;
        request.menuName = QLatin1String(menuItem);
        request.caption = QLatin1String(caption);
        request.codes = codes;
        auto *screen = qobject_cast<DocumentScreen *>(
            ScreenRegistry::instance().open(QLatin1String(screenClass), request));
        if (!screen)
            return nullptr;
        screens.append(screen);
        screen->resize(1250, 700);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen));
        screen->activateWindow();
        return qobject_cast<Screen *>(screen);
    }
    ReceiptScreen *open881() {
        return openEntry("TPenerimaanHasilCelupFrm", "HasilProduksiCelup1", "881. Hasil Produksi Celup",
                         {"881", "30", "30"});
    }

    static void click(DocumentScreen &screen, const char *button) {
        QPushButton *b = screen.button(QLatin1String(button));
        ASSERT_TRUE(b) << button;
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // "&Baru", then `number` typed into "No. Bukti".
    static void startReceipt(DocumentScreen &screen, const QString &number) {
        screen.pages()->setCurrentIndex(DocumentScreen::InputPage); // the "Input" tab
        click(screen, "BtnBaru");
        auto *reference = qobject_cast<QLineEdit *>(screen.headerEditor("no_bukti"));
        ASSERT_TRUE(reference);
        reference->setFocus();
        QTest::keyClicks(reference, number);
    }
    // A new receipt that fetches `number` with "&Ambil Data".
    static void fetchInto(DocumentScreen &screen, const QString &number) {
        startReceipt(screen, number);
        click(screen, "BtnAmbilData");
    }
    // Retypes "No. Bukti" of the open receipt and fetches again.
    static void refetch(DocumentScreen &screen, const QString &number) {
        auto *reference = qobject_cast<QLineEdit *>(screen.headerEditor("no_bukti"));
        reference->setFocus();
        reference->selectAll();
        QTest::keyClicks(reference, number);
        click(screen, "BtnAmbilData");
    }

    // The stored lines of the open receipt as "item kg pcs place|...", in line order.
    std::string storedLines(DocumentScreen &screen) const {
        return database->scalar(
            "select string_agg(kd_item || ' ' || qty1::numeric(18,2) || ' ' || qty6::numeric(18,2) || ' ' || "
            "coalesce(kd_sub_lokasi, '-'), '|' order by ibukti_detail) from orvena_db3.bukti_detail4 "
            "where ibukti = " + screen.QMaster().field("ibukti").asString().toStdString());
    }

    static QTableView *grid(DocumentScreen &screen) { return screen.wwDBGrid1()->view(); }
    // Puts the cursor of the line grid on `field` of the current line.
    static void goTo(DocumentScreen &screen, const char *field) {
        screen.wwDBGrid1()->setCurrentCell(screen.wwDBGrid1()->currentRow(),
                                           screen.wwDBGrid1()->columnOfField(QLatin1String(field)));
        grid(screen)->setFocus();
    }
    // Types `text` into the current cell and confirms it with Enter.
    static void type(DocumentScreen &screen, const QString &text) {
        QTableView *view = grid(screen);
        QTest::keyClicks(view, text.left(1));
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(view->currentIndex()));
        ASSERT_TRUE(editor) << "no editor in the cell";
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
};
