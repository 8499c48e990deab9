#include "core/connection.h"
#include "core/dataset.h"
#include "core/report/reportrenderer.h"
#include "documents/documentsession.h"
#include "reports/lapscreen.h"
#include "reports/reportsscreens.h"
#include "rights/dispatchtable.h"
#include "rights/screenregistry.h"
#include "support/pdfcapture.h"
#include "support/loggedontest.h"
#include "support/qtprinters.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "widgets/browselist.h"
#include "widgets/datagrid.h"
#include "widgets/datepicker.h"
#include "widgets/exportdialogue.h"
#include "widgets/reportpreview.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "core/formats.h"

#include <gtest/gtest.h>

#include <memory>

// The department's monthly reports as a clerk uses them: opened from their menu entries, dates typed, "OK"
// clicked, pages chosen on their tabs, titles clicked, exported and printed, over a month of known movements
// in March 2020 (before the demo department's documents):
//   15101 (yarn count 30): 362.88 kg of softcone (2 bales), dyed, dried and handed to the warehouse, and
//         issued from the warehouse to each destination;
//   15102: reprocessing only (a dyeing result of a document marked "PROSES ULANG"), from a dyeing supply of
//         50 kg / 40 pcs made up by a correction in February;
//   15103: 100 kg of softcone;
//   15104: 0.4 kg of softcone stock from February and no movement.
class DepartmentReportsTest : public LoggedOnTest<> {
public:
    static void SetUpTestSuite() {
        database = new TestDatabase("department_reports_screens");
        // The clerk of these tests is shown the entries the standard menu hides (jet dyeing, Order Celup,
        // Info Mutasi Stok 2, the stock-movement reports).
        database->exec("update orvena_db3.vuser_menu set hak_tampil = '1' where vuser = 'operator'");
        database->exec(
            "update orvena_db3.tutup_buku set transaksi = null, buku = null;"
            "insert into orvena_db3.item (kd_item, kd_jns_item, nama_item, kd_kel, kd_sub_kel, kd_satuan, "
            "  no_benang, rasio, rasio2) "
            "select i.kd_jns_item || '.' || y.base, i.kd_jns_item, replace(i.nama_item, 'COTTON 30S/1', 'UJI ' || y.base), "
            "       i.kd_kel, i.kd_sub_kel, i.kd_satuan, i.no_benang, i.rasio, i.rasio2 "
            "from orvena_db3.item i cross join (values ('15101'), ('15102'), ('15103'), ('15104')) as y(base) "
            "where i.kd_item like '__.14601';");
        production("791", "2020-03-02 07:00", "-", "('10.15101', '10-00000', null, null, 362.88, 290, 0, 0)");
        production("791", "2020-03-02 08:00", "-", "('10.15103', '10-00000', null, null, 100, 80, 0, 0)");
        production("799", "2020-02-10 09:00", "KOREKSI2_IN", "('10.15104', '10-00000', null, null, 0, 0, 0, 0)",
                   "0.4");
        production("794", "2020-03-03 08:00", "-",
                   "('10.15101', '10-00000', '21-10000', null, 362.88, 362.88, 290, 290)");
        production("792", "2020-03-04 08:00", "-", "('21.15101', '21-00000', null, 'A01', 300, 240, 0, 0)");
        // the dyeing supply the reprocessing takes from, made up by a correction before the month
        database->exec("do $$ declare h integer; begin "
                       "insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, no_resep) "
                       "values ('804', '2020-02-21 08:00', '1', 'A', '313', 'KOREKSI1') returning ibukti into h; "
                       "insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, qty4, qty5) "
                       "values (h, '21.15102', '21-10000', 50, 40); "
                       "update orvena_db3.bukti set ispost = '1' where ibukti = h; end $$;");
        production("792", "2020-03-05 08:00", "PROSES ULANG", "('21.15102', '21-00000', null, 'A01', 50, 40, 0, 0)");
        production("795", "2020-03-06 08:00", "-", "('21.15101', '21-00000', '22-10000', 'A01', 300, 300, 240, 240)");
        production("793", "2020-03-07 08:00", "-", "('22.15101', '22-00000', null, 'A01', 300, 240, 0, 0)");
        production("796", "2020-03-08 08:00", "-", "('22.15101', '22-00000', '22-10000', 'A01', 300, 250, 240, 200)");
        database->exec(
            "do $$ declare h integer; begin "
            "insert into orvena_db3.bukti4 (kd_transaksi, tgl) values ('881', '2020-03-09 08:00') "
            "returning ibukti into h; "
            "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, kd_sub_lokasi, qty1, qty6) "
            "values (h, '30.15101', 'A01', '30-00000', 250, 200); "
            "update orvena_db3.bukti4 set ispost = '1' where ibukti = h; end $$;");
        for (const char *issue : {"('681', 10, 8)", "('682', 20, 16)", "('688', 30, 24)", "('683', 40, 32)"})
            database->exec(
                std::string("do $$ declare h integer; c record; begin "
                            "select * into c from (values ") +
                issue +
                ") as v(kode, kg, pcs); "
                "insert into orvena_db3.bukti4 (kd_transaksi, tgl) values (c.kode, '2020-03-10 08:00') "
                "returning ibukti into h; "
                "insert into orvena_db3.bukti_detail4 (ibukti, kd_item, kd_warna, kd_sub_lokasi2, kd_sub_lokasi, "
                "  qty3, qty8, qty9, qty10) "
                "values (h, '30.15101', 'A01', '30-00000', '30-10000', c.kg, c.pcs, c.kg, c.pcs); "
                "update orvena_db3.bukti4 set ispost = '1' where ibukti = h; end $$;");
    }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }

protected:
    // A posted production document with one line (kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, qty1,
    // qty2, qty6, qty7); a correction puts `correction` kilograms into qty4.
    static void production(const std::string &code, const std::string &tgl, const std::string &kind,
                           const std::string &line, const std::string &correction = "0") {
        const bool isCorrection = code == "799";
        database->exec("do $$ declare h integer; begin "
                       "insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, jenis, no_resep) "
                       "values ('" + code + "', '" + tgl + "', '1', 'A', '312', '" + (isCorrection ? "-" : kind) +
                       "', " + (isCorrection ? "'" + kind + "'" : "null") +
                       ") returning ibukti into h; "
                       "insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, kd_sub_lokasi2, "
                       "  kd_warna, qty1, qty2, qty6, qty7, qty4, qty5) "
                       "select h, v.*, " + correction + ", 0 from (values " + line +
                       ") as v(kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna, qty1, qty2, qty6, qty7); "
                       "update orvena_db3.bukti set ispost = '1' where ibukti = h; end $$;");
    }

    void SetUp() override {
        logOn(database->conninfoAs("operator", "operator"));
        registerReportsScreens(registry);
    }
    void TearDown() override {
        prompt.allowUnusedAnswers();
        for (const QPointer<QWidget> &screen : std::as_const(screens))
            delete screen.data();
        logOff();
    }

    // Opens a menu entry's screen through the dispatch, as the main window does.
    LapScreen *openEntry(const char *name, const char *caption) {
        QWidget *opened = registry.openEntry(QLatin1String(name), QLatin1String(caption));
        screens.append(opened);
        if (opened) {
            opened->resize(1800, 900);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(opened));
        }
        return qobject_cast<LapScreen *>(opened);
    }

    // Types "dd/mm/yyyy" into the start date as a clerk does (the end date follows to the month's end).
    static void typeStart(LapScreen &screen, const char *date) {
        DatePicker *picker = screen.dtpAwal();
        QLineEdit *editor = picker->findChild<QLineEdit *>();
        ASSERT_TRUE(editor);
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(3, editor->height() / 2));
        QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(picker, QString::fromLatin1(date).remove(QLatin1Char('/')));
        QTest::keyClick(picker, Qt::Key_Tab);
    }
    static void click(QAbstractButton *button) {
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static void clickOk(LapScreen &screen) { click(screen.button(QStringLiteral("BtnRefresh"))); }
    static void clickTab(QTabBar *bar, const QString &text) {
        ASSERT_TRUE(bar && bar->isVisible());
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == text) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                return;
            }
        FAIL() << "no tab " << text.toStdString();
    }
    // Clicks the title of the column showing `field` on the page on show.
    static void clickTitle(LapScreen &screen, const QString &field) {
        DataGrid *grid = screen.grid(screen.currentView());
        const int column = grid->columnOfField(field);
        ASSERT_GE(column, 0) << field.toStdString();
        QHeaderView *header = grid->view()->horizontalHeader();
        grid->view()->scrollTo(grid->view()->model()->index(0, column));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() - 3));
    }
    // The cells of `field` on the page on show, as shown, top to bottom.
    static QStringList cells(LapScreen &screen, const QString &field) {
        DataGrid *grid = screen.grid(screen.currentView());
        QAbstractItemModel *model = grid->view()->model();
        const int column = grid->columnOfField(field);
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }
    static QString footer(LapScreen &screen, const QString &field) {
        return screen.grid(screen.currentView())->footer(field);
    }

    static inline TestDatabase *database = nullptr;
    ScriptedPrompt prompt;
    ScreenRegistry registry;
    QVector<QPointer<QWidget>> screens;
};


// Format 1: a yarn with reprocessing only is neither listed nor in the footer; the bale figures of 362.88 kg
// at yarn count 30 are 2 bales, 9,216 and 18,432 metres; the list keeps its order when a stored title is
// clicked, and a computed title is refused; both prints carry the month, the period and the figures; the
// two inner pages show the period last refreshed on either.
TEST_F(DepartmentReportsTest, ProductionReportFormat1) {
    LapScreen *screen = openEntry("LaporanZiridaru1", "Laporan Produksi Dept Dyeing");
    ASSERT_TRUE(screen);
    EXPECT_STREQ(screen->metaObject()->className(), "TLapProduksiFrm");
    typeStart(*screen, "01/03/2020");
    EXPECT_EQ(screen->endDate(), QDate(2020, 3, 31));
    clickOk(*screen);
    EXPECT_EQ(cells(*screen, "NAMA_ITEM"), (QStringList{"SC UJI 15101", "SC UJI 15103"}));
    const struct {
        const char *field, *footer;
    } footers[] = {{"QTY1", "462.8800"}, {"QTY2", "370"},    {"QTY3", "300.0000"}, {"QTY4", "240"},
                   {"QTY5", "300.0000"}, {"QTY7", "250.0000"}, {"QTY8", "200"},    {"QTY9", "-"},
                   {"QTY10", "-"}};
    for (const auto &f : footers) {
        EXPECT_EQ(footer(*screen, f.field), f.footer) << f.field;
        // the footer is the sum of the cells above it, written as they are ("-" is nothing)
        double sum = 0;
        for (const QString &cell : cells(*screen, f.field))
            sum += cell == QLatin1String("-") ? 0 : parseNumber(cell).value_or(qQNaN());
        const bool kilograms = QByteArray(f.field).mid(3).toInt() % 2 == 1;
        EXPECT_EQ(footer(*screen, f.field),
                  formatNumber(sum, kilograms ? QStringLiteral("#,0.0000;(#,0.0000);-") : QStringLiteral("#,0;(#,0);-")))
            << f.field;
    }
    EXPECT_EQ(cells(*screen, "QTY1").value(0), "362.8800");

    // A stored title fills again in the list's own order; a computed one is refused.
    clickTitle(*screen, "QTY1");
    EXPECT_EQ(cells(*screen, "NAMA_ITEM"), (QStringList{"SC UJI 15101", "SC UJI 15103"}));
    clickTab(screen->innerPageBar(), "BOP Softcone");
    EXPECT_EQ(cells(*screen, "sc_bale").value(0), "2.0000");
    EXPECT_EQ(cells(*screen, "sc_bale_mtr").value(0), "9,216.00");
    EXPECT_EQ(cells(*screen, "sc_prod_bale_mtr").value(0), "18,432.000");
    EXPECT_EQ(footer(*screen, "QTY1"), "462.8800");
    prompt.clearShown();
    clickTitle(*screen, "sc_bale");
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, tidak bisa Urut menurut kolom sc_bale !"});
    EXPECT_EQ(cells(*screen, "NAMA_ITEM"), (QStringList{"SC UJI 15101", "SC UJI 15103"}));

    QTemporaryDir folder;
    const QString pdf = folder.filePath("produksi.pdf");
    {
        PdfPresenter presenter(pdf);
        click(screen->button("BtnPrintHarian"));
    }
    EXPECT_EQ(screen->button("BtnPrintHarian")->text(), "&Print");
    QString text = pdfText(pdf);
    for (const char *expected : {"LAPORAN PRODUKSI", "Bulan Maret 2020", "(Per : 01 Mar 2020 s/d 31 Mar 2020)",
                                 "I. SOFTCONE", "II. CELUP", "Jumlah", "SC UJI 15101", "362.88", "Sub Dept Head Dyeing",
                                 "Administrasi", "operator"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    {
        PdfPresenter presenter(pdf);
        click(screen->button("BtnPrintBulanan"));
    }
    text = pdfText(pdf);
    for (const char *expected : {"PT. TAVOLEN", "LAPORAN ZOROVERE DEPT DYEING", "HASIL SOFTCONE", "HASIL MESIN CELUP",
                                 "HASIL MESIN PENGERING", "HASIL DEPT DYEING", "Serah Terima", "Ke Gudang Warna", "TOTAL", "462.88",
                                 "Dibuat Oleh,"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();

    // OK on one inner page is the other's too, for the period refreshed: February (nothing produced) on "BOP
    // Softcone", then March typed without OK, and "Lap Produksi" shows February; its OK reads March for both.
    prompt.clearShown();
    typeStart(*screen, "01/02/2020");
    clickOk(*screen);
    EXPECT_TRUE(cells(*screen, "NAMA_ITEM").isEmpty());
    EXPECT_EQ(footer(*screen, "QTY1"), "-");
    typeStart(*screen, "01/03/2020");
    clickTab(screen->innerPageBar(), "Lap Produksi");
    EXPECT_TRUE(cells(*screen, "NAMA_ITEM").isEmpty());
    EXPECT_EQ(footer(*screen, "QTY1"), "-");
    clickOk(*screen);
    EXPECT_EQ(cells(*screen, "NAMA_ITEM"), (QStringList{"SC UJI 15101", "SC UJI 15103"}));
    clickTab(screen->innerPageBar(), "BOP Softcone");
    EXPECT_EQ(cells(*screen, "NAMA_ITEM"), (QStringList{"SC UJI 15101", "SC UJI 15103"}));
    EXPECT_EQ(footer(*screen, "QTY1"), "462.8800");
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

// Format 2 lists the results per process, day and item for dates of its own, set to the server's day when
// the page is shown; Format 1 gets its own dates back.
TEST_F(DepartmentReportsTest, ProductionReportFormat2) {
    LapScreen *screen = openEntry("LaporanZiridaru1", "Laporan Produksi Dept Dyeing");
    ASSERT_TRUE(screen);
    typeStart(*screen, "01/03/2020");
    clickTab(screen->pageBar(), "Format 2");
    const QDate today = session->serverNow().date();
    EXPECT_EQ(screen->startDate(), today);
    EXPECT_FALSE(screen->innerPageBar()->isVisible());
    EXPECT_FALSE(screen->button("BtnPrintHarian")->isVisible());
    typeStart(*screen, "01/03/2020");
    clickOk(*screen);
    EXPECT_EQ(cells(*screen, "PROSES"), (QStringList{"CELUP", "CELUP REPROSES", "PENGERINGAN", "SOFTCONE", "SOFTCONE"}));
    EXPECT_EQ(cells(*screen, "ITEM"),
              (QStringList{"CL UJI 15101", "CL UJI 15102", "KR UJI 15101", "SC UJI 15101", "SC UJI 15103"}));
    clickTab(screen->pageBar(), "Format 1");
    EXPECT_EQ(screen->startDate(), QDate(2020, 3, 1));
    EXPECT_EQ(screen->endDate(), QDate(2020, 3, 31));
}

// The softcone page leaves out the construction with 0.4 kg opening and no movement but counts it in the
// "AWAL" total, also when it lists nothing; the CELUP page reads the dyeing stage; each row adds up.
TEST_F(DepartmentReportsTest, StockMovementReportPages) {
    LapScreen *screen = openEntry("LaporanMutasiStokDeptDyeing1", "Laporan Mutasi Stok Dept Dyeing");
    ASSERT_TRUE(screen);
    EXPECT_STREQ(screen->metaObject()->className(), "TLapMutStokDyeingFrm");
    EXPECT_FALSE(screen->button("BtnCari")->isVisible());
    EXPECT_FALSE(screen->filterBox()->isVisible());
    typeStart(*screen, "01/03/2020");
    clickOk(*screen);
    EXPECT_EQ(cells(*screen, "NAMA_KONSTRUKSI"), (QStringList{"SC UJI 15101", "SC UJI 15103"}));
    EXPECT_EQ(cells(*screen, "QTY1M"), (QStringList{"362.88", "100.00"}));
    EXPECT_EQ(cells(*screen, "QTY1K"), (QStringList{"362.88", "-"}));
    EXPECT_EQ(cells(*screen, "QTYAKHIR"), (QStringList{"-", "100.00"}));
    EXPECT_EQ(footer(*screen, "QTYAWAL"), "0.40");
    EXPECT_EQ(footer(*screen, "QTYAKHIR"), "100.40");

    clickTab(screen->pageBar(), "Laporan Mutasi Stok CELUP");
    clickOk(*screen);
    // 15102's supply from February stays on the page: its reprocessing is no outgoing movement there.
    EXPECT_EQ(cells(*screen, "NAMA_KONSTRUKSI"), (QStringList{"CL UJI 15101", "CL UJI 15102"}));
    EXPECT_EQ(cells(*screen, "QTY1M"), (QStringList{"362.88", "-"}));
    EXPECT_EQ(cells(*screen, "QTY1K"), (QStringList{"300.00", "-"}));
    EXPECT_EQ(cells(*screen, "QTYAKHIR"), (QStringList{"62.88", "50.00"}));
    EXPECT_EQ(footer(*screen, "QTY1K"), "300.00");

    // The warehouse report's first page.
    LapScreen *warehouse = openEntry("LaporanMutasiStokGudangWarna1", "Laporan Mutasi Stok Gudang Warna");
    ASSERT_TRUE(warehouse);
    typeStart(*warehouse, "01/03/2020");
    clickOk(*warehouse);
    EXPECT_EQ(cells(*warehouse, "NAMA_KONSTRUKSI"), (QStringList{"BW UJI 15101"}));
    for (const auto &[field, value] : std::vector<std::pair<const char *, const char *>>{
             {"QTY1M", "250.00"}, {"QTY1K", "10.00"}, {"QTY2K", "20.00"}, {"QTY3K", "30.00"}, {"QTY5K", "40.00"},
             {"QTYAKHIR", "150.00"}})
        EXPECT_EQ(cells(*warehouse, field), QStringList{value}) << field;

    // The softcone page after 15104's 0.4 kg came in and before anything else: nothing listed, and the totals
    // still count it.
    clickTab(screen->pageBar(), "Laporan Mutasi Stok SOFTCONE");
    prompt.clearShown();
    typeStart(*screen, "11/02/2020");
    clickOk(*screen);
    EXPECT_TRUE(cells(*screen, "NAMA_KONSTRUKSI").isEmpty());
    EXPECT_EQ(footer(*screen, "QTYAWAL"), "0.40");
    EXPECT_EQ(footer(*screen, "QTY1M"), "-");
    EXPECT_EQ(footer(*screen, "QTYAKHIR"), "0.40");
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
}

// The warehouse issue report: refused inside the input hours with the fixed "Jam 11" message whatever the
// window's end; outside them each destination and their sum under "TOTAL"; a failing read keeps the rows
// on show; an export that cannot be written says "Simpan Gagal !".
TEST_F(DepartmentReportsTest, WarehouseIssueReport) {
    LapScreen *screen = openEntry("LapKeluarGWFrm", "Laporan Pengeluaran Gudang Warna");
    ASSERT_TRUE(screen);
    typeStart(*screen, "01/03/2020");
    database->exec("update orvena_db1.hak_jam set jam1 = '0000', jam2 = '2359'");
    clickOk(*screen);
    database->exec("update orvena_db1.hak_jam set jam1 = '2400', jam2 = '2400'");
    EXPECT_EQ(prompt.messages(), QStringList{"Waktunya input data !!! Silahkan Browse lagi Setelah Jam 11"});
    EXPECT_FALSE(screen->currentResult().isOpen());

    prompt.clearShown();
    clickOk(*screen);
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(cells(*screen, "NAMA_ITEM"), QStringList{"BW UJI 15101"});
    const struct {
        const char *field, *cell, *footer;
    } columns[] = {{"QTY1", "10.00", "10.000"},    {"QTY2", "8", "08"},         {"QTY3", "20.00", "20.000"},
                   {"QTY5", "30.00", "30.000"},    {"QTY7", "40.00", "40.000"}, {"tot_kg", "100.00", "100.000"},
                   {"tot_pcs", "80", "80"}};
    for (const auto &c : columns) {
        EXPECT_EQ(cells(*screen, c.field), QStringList{c.cell}) << c.field;
        EXPECT_EQ(footer(*screen, c.field), c.footer) << c.field;
    }

    // The database refuses the report: one Indonesian sentence (the server's English words are not shown
    // there), and the rows stay.
    database->exec("revoke execute on function orvena_db3.flap_keluargw(date, date) from velmar_operator");
    prompt.clearShown();
    clickOk(*screen);
    database->exec("grant execute on function orvena_db3.flap_keluargw(date, date) to velmar_operator");
    ASSERT_EQ(prompt.messages().size(), 1);
    EXPECT_EQ(prompt.messages().first(), QStringLiteral("Maaf, anda tidak berhak melakukan ini !"));
    // The server's own words stay reachable for the administrator, under the box's "Detail".
    EXPECT_TRUE(prompt.details().first().contains(QStringLiteral("permission denied for function flap_keluargw")))
        << prompt.details().first().toStdString();
    EXPECT_EQ(cells(*screen, "NAMA_ITEM"), QStringList{"BW UJI 15101"});

    // The input hours cannot be read: the same sentence with the server's words under "Detail", and the
    // report is not run.
    database->exec("revoke select on orvena_db1.hak_jam from velmar_operator");
    prompt.clearShown();
    clickOk(*screen);
    database->exec("grant select on orvena_db1.hak_jam to velmar_operator");
    ASSERT_EQ(prompt.messages().size(), 1);
    EXPECT_EQ(prompt.messages().first(), QStringLiteral("Maaf, anda tidak berhak melakukan ini !"));
    EXPECT_TRUE(prompt.details().first().contains(QStringLiteral("permission denied for table hak_jam")))
        << prompt.details().first().toStdString();
    EXPECT_EQ(cells(*screen, "NAMA_ITEM"), QStringList{"BW UJI 15101"});

    QTemporaryDir folder;
    for (const auto &[path, message] : std::vector<std::pair<QString, QString>>{
             {folder.filePath("keluar.xlK"), "Simpan Sukses !"},
             {folder.filePath("no-such-folder/keluar.xlK"), "Simpan Gagal !"}}) {
        QString proposed;
        const auto previousChooser = ExportDialogue::setSaveChooser(
            [&, path = path](const QString &name, const QString &, const QString &) {
                proposed = name;
                return path;
            });
        prompt.clearShown();
        click(screen->button("BtnExport"));
        ExportDialogue::setSaveChooser(previousChooser);
        EXPECT_EQ(prompt.messages(), QStringList{message});
        EXPECT_TRUE(proposed == "LAPORAN PENGELUARAN GUDANG WARNA 01 Mar 2020 sd 31 Mar 2020.xlK") << proposed.toStdString();
    }
}

// The pictures of the README: the printed production report and the stock-movement report of the dyeing
// department on screen. Taken only when ZOROVERE_SCREENSHOTS names the folder to write them to (offscreen
// grab; the print through pdftoppm at 80 dpi).
TEST_F(DepartmentReportsTest, Screenshots) {
    const QString target = qEnvironmentVariable("ZOROVERE_SCREENSHOTS");
    if (target.isEmpty())
        GTEST_SKIP() << "set ZOROVERE_SCREENSHOTS to the folder to write the pictures to";
    ASSERT_TRUE(QDir().mkpath(target));

    LapScreen *production = openEntry("LaporanZiridaru1", "Laporan Produksi Dept Dyeing");
    ASSERT_TRUE(production);
    typeStart(*production, "01/03/2020");
    clickOk(*production);
    QTemporaryDir folder;
    const QString pdf = folder.filePath("produksi.pdf");
    {
        PdfPresenter presenter(pdf);
        click(production->button("BtnPrintHarian"));
    }
    const QString stem = QDir(target).filePath("laporan-produksi");
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                   QStringLiteral("-singlefile"), pdf, stem});
    EXPECT_TRUE(QFile::exists(stem + QStringLiteral(".png")));

    LapScreen *stock = openEntry("LaporanMutasiStokDeptDyeing1", "Laporan Mutasi Stok Dept Dyeing");
    ASSERT_TRUE(stock);
    stock->resize(1500, 420);
    typeStart(*stock, "01/03/2020");
    clickTab(stock->pageBar(), "Laporan Mutasi Stok CELUP");
    clickOk(*stock);
    QApplication::processEvents();
    ASSERT_TRUE(stock->grab().save(QDir(target).filePath("laporan-mutasi-stok.png")));
}
