#pragma once

#include "production_stages/stages_fixture.h"

#include "warehouse/pengeluaranpcsfrm.h"
#include "warehouse/tordercelupfrm.h"
#include "warehouse/validasikeluarbbfrm.h"
#include "warehouse/validasikeluarkemitrafrm.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

// A test database for one suite of the warehouse issue screens: besides the stage fixture's yarn, the
// coloured-yarn items "30.14698" (2.4 kg per piece) and "30.14697" (no ratio), and receipts posted
// yesterday into the warehouse place 30-00000 that each suite chooses (stock rows of item, colour, kg and
// pieces).
class IssuesTest : public StagesTest {
public:
    static void createIssuesDatabase(const std::string &name) {
        createDatabase(name);
        database->exec(
            "insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_merk, kd_satuan, "
            "  no_benang, lead_time, min_stok, isfixed, isresep, isjasa, rasio, rasio2, rasio3, rasio_cones, "
            "  rasio_pallet, diskripsi) "
            "select v.kode, kd_jns_item, v.nama, kd_kel, kd_sub_kel, kd_merk, kd_satuan, no_benang, lead_time, "
            "       min_stok, isfixed, isresep, isjasa, v.rasio, rasio2, rasio3, rasio_cones, rasio_pallet, diskripsi "
            "from orvena_db3.item, (values ('30.14698', 'BW MITRA 24 UJI', 2.4), ('30.14697', 'BW TANPA RASIO UJI', 0)) "
            "  as v(kode, nama, rasio) "
            "where kd_item = '30.14699';");
    }
    // Posts a receipt (882) of yesterday putting `kg` and `pcs` of `item` in `colour` at 30-00000.
    static void receive(const std::string &item, const std::string &colour, double kg, double pcs) {
        database->exec(
            "do $$ declare h integer; begin "
            "insert into orvena_db3.bukti4 (kd_transaksi, tgl, shift, grup, kd_div, status) "
            "values ('882', localtimestamp(0) - interval '1 day', '0', 'E', '220', 'IN') returning ibukti into h; "
            "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, kd_sub_lokasi, qty1, qty6, rasio, "
            "  no_batch) values (h, '" + item + "', '" + colour + "', '30-00000', " + std::to_string(kg) + ", " +
            std::to_string(pcs) + ", 1.25, '-'); "
            "update orvena_db3.bukti4 set ispost = '1' where ibukti = h; end $$;");
    }

protected:
    TValidasiKeluarBBFrm *openIssue(const char *code = "682") {
        const QString menu = QStringLiteral("%1. Issue").arg(QLatin1String(code));
        const QByteArray caption = menu.toLatin1();
        return open<TValidasiKeluarBBFrm>(&openValidasiKeluarBBFrm, code == std::string("686") ? "Lainnya2" : "KeTenun1",
                                          caption.constData(), {code, "30", "30"});
    }
    TPengeluaranPCSFrm *openPreparation() {
        return open<TPengeluaranPCSFrm>(&openPengeluaranPCSFrm, "KePersiapan1", "681. Ke Persiapan",
                                        {"681", "30", "30"});
    }
    TValidasiKeluarKeMitraFrm *openPartner() {
        return open<TValidasiKeluarKeMitraFrm>(&openValidasiKeluarKeMitraFrm, "N688KeMitra1", "688. Ke Mitra",
                                               {"688", "30", "30"});
    }
    TOrderCelupFrm *openOrder() {
        return open<TOrderCelupFrm>(&openOrderCelupFrm, "OrderCelup1", "Order Celup", {"687", "30", "30"});
    }

    // Opens the stock list on the current line, narrows it with "Filter &Item" and "Filter &Warna" (the
    // clerk types the texts into their boxes) and chooses the first row left.
    ::testing::AssertionResult pick(WarehouseIssueScreen &screen, const QString &item, const QString &colour) {
        if (!screen.openLookup(QStringLiteral("kd_item")))
            return ::testing::AssertionFailure() << "the stock list did not open";
        LookupList *list = screen.lookupList(QStringLiteral("kd_item"));
        prompt.type(item).type(colour);
        QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("LookItemUserButton1")), Qt::LeftButton);
        QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("LookItemUserButton2")), Qt::LeftButton);
        if (list->rowCount() == 0)
            return ::testing::AssertionFailure() << "no stock row for " << item.toStdString() << " / "
                                                 << colour.toStdString();
        if (!list->choose(0))
            return ::testing::AssertionFailure() << "the row was not taken";
        return ::testing::AssertionSuccess();
    }

    // Shows the screen as a clerk sees it, so that keys reach its grid.
    static void showOnScreen(DocumentScreen &screen) {
        screen.resize(1280, 720);
        screen.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
        screen.activateWindow();
    }
    // Types `text` into the line grid's cell of `field` and confirms it with Enter.
    static void typeInto(DocumentScreen &screen, const char *field, const QString &text) {
        QTableView *grid = screen.wwDBGrid1()->view();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(),
                                                   screen.wwDBGrid1()->columnOfField(QLatin1String(field))));
        QTest::keyClicks(grid, text.left(1));
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
        ASSERT_TRUE(editor) << "no editor in the cell " << field;
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    std::string scalar(const std::string &sql) const { return database->scalar(sql); }
};
