#include "app/screenareas.h"
#include "core/connection.h"
#include "core/dataset.h"
#include "core/report/reportrenderer.h"
#include "documents/documentscreen.h"
#include "documents/documentsession.h"
#include "reports/periodinfoscreen.h"
#include "reports/tinfowipcelupfrm.h"
#include "reports/tkartustokbbfrm.h"
#include "reports/tlacakbatchfrm.h"
#include "rights/screenregistry.h"
#include "support/pdfcapture.h"
#include "support/loggedontest.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "support/tracefixture.h"
#include "rights/screenopening.h"
#include "widgets/datagrid.h"
#include "widgets/exportdialogue.h"
#include "widgets/reportpreview.h"

#include <QApplication>
#include <QRadioButton>
#include <QComboBox>
#include <QSet>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

// "Lacak Batch" as a clerk uses it: opened from its menu entry, the start point chosen and typed, Enter or
// "&Lacak", the tree read, a document line double-clicked (its document opens read-only on its own screen),
// printed and exported. Over the lot of support/tracefixture.h.
namespace {

class LacakBatchScreen : public LoggedOnTest<> {
public:
    static void SetUpTestSuite() {
        database = new TestDatabase("trace_screens");
        database->exec(kTraceFixtureSql);
        registerScreenAreas(ScreenRegistry::instance());
    }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }

protected:
    void SetUp() override {
        logOn(database->conninfoAs("operator", "operator"));
    }
    void TearDown() override {
        prompt.allowUnusedAnswers();
        QVector<QPointer<QWidget>> screens;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<DocumentScreen *>(w) || qobject_cast<TLacakBatchFrm *>(w))
                screens << w;
        for (const QPointer<QWidget> &w : screens)
            delete w.data();
        logOff();
    }

    TLacakBatchFrm *openEntry() {
        auto *screen = qobject_cast<TLacakBatchFrm *>(
            ScreenRegistry::instance().openEntry(QStringLiteral("LacakBatch1"), QStringLiteral("Lacak Batch")));
        if (screen) {
            screen->resize(1600, 800);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(screen));
        }
        return screen;
    }
    // Chooses the start kind with the keyboard and types the value, then Enter.
    static void typeStart(TLacakBatchFrm &screen, const QString &kind, const QString &value) {
        QComboBox *combo = screen.startKind();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count() && combo->currentText() != kind; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), kind);
        QLineEdit *edit = screen.startValue();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, value);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The tree as shown: each row indented by its depth, its description, and its Kg, Pcs, Sisa Kg and
    // Susut % cells where it has them.
    static QStringList shownTree(const TLacakBatchFrm &screen) {
        QStringList out;
        const QAbstractItemModel *model = screen.tree()->model();
        std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
            for (int r = 0; r < model->rowCount(parent); ++r) {
                QString line = QString(depth * 2, QLatin1Char(' ')) + model->index(r, 0, parent).data().toString();
                for (int c : {TLacakBatchFrm::Kg, TLacakBatchFrm::Pcs, TLacakBatchFrm::SisaKg, TLacakBatchFrm::SusutPersen}) {
                    const QString text = model->index(r, c, parent).data().toString();
                    if (!text.isEmpty())
                        line += QStringLiteral(" | ") + text;
                }
                out << line;
                walk(model->index(r, 0, parent), depth + 1);
            }
        };
        walk({}, 0);
        return out;
    }
    // The index of the first row whose description starts with `text`.
    static QModelIndex find(const TLacakBatchFrm &screen, const QString &text) {
        const QAbstractItemModel *model = screen.tree()->model();
        const QModelIndexList hits = model->match(model->index(0, 0), Qt::DisplayRole, text, 1,
                                                  Qt::MatchStartsWith | Qt::MatchRecursive);
        return hits.value(0);
    }
    static void doubleClick(TLacakBatchFrm &screen, const QModelIndex &index) {
        QTreeView *tree = screen.tree();
        tree->scrollTo(index);
        const QPoint at = tree->visualRect(index).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    // Whether the cell shows its whole text: the column is at least as wide as the text in the cell's font
    // with the cell's margins (the tree is scrolled sideways to reach it, never cut).
    static bool showsWhole(const TLacakBatchFrm &screen, const QModelIndex &index) {
        QTreeView *tree = screen.tree();
        const QVariant fontRole = index.data(Qt::FontRole);
        const QFontMetrics metrics(fontRole.isValid() ? fontRole.value<QFont>() : tree->font());
        const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        return metrics.horizontalAdvance(index.data().toString()) + 2 * margin <= tree->visualRect(index).width();
    }
    // Whether a note shows whole: its lines, broken at the column's width, fit its row, and the column fits
    // the tree's view, so that the whole note is seen at once.
    static bool noteShowsWhole(const TLacakBatchFrm &screen, const QModelIndex &index) {
        QTreeView *tree = screen.tree();
        const QRect rect = tree->visualRect(index);
        const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        const int lines = tree->fontMetrics()
                              .boundingRect(QRect(0, 0, rect.width() - 2 * margin, 100000), Qt::TextWordWrap,
                                            index.data().toString())
                              .height();
        return lines <= rect.height() && rect.width() <= tree->viewport()->width();
    }
    static DocumentScreen *openedDocument(const QString &code) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<DocumentScreen *>(w); d && d->transactionCode() == code && d->isVisible())
                return d;
        return nullptr;
    }
    std::string number(const std::string &table, const std::string &code, const std::string &when) {
        return database->scalar("select no_nota from orvena_db3." + table + " where kd_transaksi = '" + code +
                                "' and tgl = '" + when + "'");
    }

    static inline TestDatabase *database = nullptr;
    ScriptedPrompt prompt;
};


} // namespace

// A batch typed and Enter: the start, the way back to the lot and forward to the issues, with the kilograms,
// pieces and losses of each step; a double click on a hand-over line opens the hand-over on its screen,
// read-only, and so does one on the issue that is not posted yet (which the operator may otherwise edit).
TEST_F(LacakBatchScreen, BatchTreeAndDocumentsOpenedReadOnly) {
    TLacakBatchFrm *screen = openEntry();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "LACAK BATCH");
    typeStart(*screen, "No. Batch", "LB-1");
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" / ").toStdString();
    EXPECT_EQ(screen->headerPanel()->text(), "LACAK BATCH - No. Batch LB-1");
    const QString n792 = QString::fromStdString(number("bukti", "792", "2027-02-02 08:00"));
    const QString n795 = QString::fromStdString(number("bukti", "795", "2027-02-03 08:00"));
    const QStringList tree = shownTree(*screen);
    const QStringList head = tree.mid(0, 10);
    EXPECT_EQ(head, (QStringList{
                        "Titik awal",
                        "  Hasil Celup (792) | 125.00 | 100",
                        "    " + n792 + " | 125.00 | 100",
                        "Asal (mundur)",
                        "  Serah Terima ke Celup (794) | 250.00 | 200 | 0.00 | 0.00",
                        "    " + QString::fromStdString(number("bukti", "794", "2027-02-01 08:00")) +
                            " | 250.00 | 200",
                        "  Hasil Softcone (791) | 250.00 | 200",
                        "    " + QString::fromStdString(number("bukti", "791", "2027-02-01 07:00")) +
                            " | 250.00 | 200",
                        "  Bon barang benang grey tidak mencatat lot: asal sebelum hasil softcone tidak bisa dilacak",
                        "Tujuan (maju)",
                    }));
    // what is still at a stage is no loss: 1.25 kg stay in the dyed stock beside the 1.25 kg corrected away,
    // 2 cones (2.5 kg) wait at the dryer
    EXPECT_TRUE(tree.contains("  Serah Terima ke Pengering (795) | 122.50 | 98 | 1.25 | 1.00"));
    EXPECT_TRUE(tree.contains("  Hasil Pengeringan (793) | 120.00 | 96 | 2.50 | 0.00"));
    EXPECT_TRUE(tree.contains("  Pengeluaran Gudang Warna tanpa batch (kemungkinan) | 115.00 | 92"));
    // The longest step's name and its note show whole, also on a narrower screen (beside the start page).
    screen->resize(900, 700);
    QApplication::processEvents();
    const QModelIndex possible = find(*screen, "Pengeluaran Gudang Warna tanpa batch");
    ASSERT_TRUE(possible.isValid());
    EXPECT_TRUE(showsWhole(*screen, possible)) << screen->tree()->visualRect(possible).width();
    const QModelIndex note = possible.siblingAtColumn(TLacakBatchFrm::Keterangan);
    EXPECT_TRUE(note.data().toString().endsWith("belum tentu dari batch ini")) << note.data().toString().toStdString();
    EXPECT_TRUE(noteShowsWhole(*screen, note))
        << screen->tree()->visualRect(note).width() << "x" << screen->tree()->visualRect(note).height();

    const QModelIndex handOver = find(*screen, n795);
    ASSERT_TRUE(handOver.isValid());
    EXPECT_EQ(handOver.siblingAtColumn(TLacakBatchFrm::Posting).data().toString(), "Ya");
    EXPECT_EQ(handOver.siblingAtColumn(TLacakBatchFrm::Tempat).data().toString(), "21-00000 > 22-10000");
    doubleClick(*screen, handOver);
    DocumentScreen *opened = openedDocument("795");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->pages()->currentIndex(), DocumentScreen::InputPage);
    EXPECT_EQ(opened->QMaster().field("no_nota").asString(), n795);
    EXPECT_TRUE(opened->QMaster().isReadOnly());
    EXPECT_TRUE(opened->QDetail().isReadOnly());
    EXPECT_EQ(opened->QDetail().rowCount(), 2);

    // On the hand-over, the second line (batch LB-2) and "&Lacak": the way of that line alone.
    QTableView *lines = opened->wwDBGrid1()->view();
    const QModelIndex second = lines->model()->index(1, 0);
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualRect(second).center());
    ASSERT_EQ(opened->QDetail().currentRow(), 1);
    QPushButton *traceLine = opened->button(QStringLiteral("BtnLacak"));
    ASSERT_TRUE(traceLine && traceLine->isVisible());
    QTest::mouseClick(traceLine, Qt::LeftButton);
    TLacakBatchFrm *ofLine = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<TLacakBatchFrm *>(w); t && t != screen && t->isVisible())
            ofLine = t;
    ASSERT_TRUE(ofLine);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" / ").toStdString();
    EXPECT_EQ(ofLine->headerPanel()->text(), "LACAK BATCH - Baris dokumen " + n795);
    const QStringList lineTree = shownTree(*ofLine);
    EXPECT_EQ(lineTree.mid(0, 3), (QStringList{"Titik awal", "  Serah Terima ke Pengering (795) | 112.50 | 90 | 0.00 | 0.00",
                                               "    " + n795 + " | 112.50 | 90"}))
        << lineTree.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lineTree.contains("  Hasil Pengeringan (793) | 110.00 | 88 | 2.50 | 0.00"));
    // "Mulai dari" names the line's document; "&Lacak" traces the line again, not the whole document.
    EXPECT_EQ(ofLine->startKind()->currentText(), "Baris dokumen");
    {   // and shows it whole, though the box opened with the shorter kinds only
        QComboBox *kind = ofLine->startKind();
        QApplication::processEvents(); // laid out as the clerk sees it drawn
        QStyleOptionComboBox option;
        option.initFrom(kind);
        option.editable = kind->isEditable();
        option.currentText = kind->currentText();
        const QRect field = kind->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, kind);
        EXPECT_GE(field.width(), kind->fontMetrics().horizontalAdvance(kind->currentText())) << field.width();
    }
    EXPECT_EQ(ofLine->startValue()->text(), n795);
    EXPECT_TRUE(ofLine->startValue()->isReadOnly());
    QTest::mouseClick(ofLine->button(QStringLiteral("BtnLacak")), Qt::LeftButton);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(" / ").toStdString();
    EXPECT_EQ(shownTree(*ofLine), lineTree);
    // Another kind chosen: the line is no longer a choice, the number typed is traced as that kind.
    typeStart(*ofLine, "No. Nota", n795);
    EXPECT_EQ(ofLine->startKind()->count(), 3);
    EXPECT_EQ(ofLine->headerPanel()->text(), "LACAK BATCH - No. Nota " + n795);
    EXPECT_TRUE(shownTree(*ofLine).value(1).startsWith("  Serah Terima ke Pengering (795) | 235.00 | 188"))
        << shownTree(*ofLine).join(QLatin1Char('\n')).toStdString();
    opened->close();

    const QModelIndex draft = find(*screen, "Reg ");
    ASSERT_TRUE(draft.isValid());
    EXPECT_EQ(draft.siblingAtColumn(TLacakBatchFrm::Posting).data().toString(), "Belum");
    screen->tree()->setCurrentIndex(draft);
    screen->tree()->setFocus();
    QTest::keyClick(screen->tree(), Qt::Key_Return);
    DocumentScreen *issue = openedDocument("682");
    ASSERT_TRUE(issue);
    EXPECT_EQ(issue->QMaster().field("ispost").asString(), "0");
    EXPECT_TRUE(issue->QMaster().isReadOnly());
    EXPECT_TRUE(issue->QDetail().isReadOnly());
    EXPECT_EQ(issue->QDetail().field("qty3").value().toDouble(), 5);
}

// A part of a cone is shown with its decimals, as the partner's issue (688) shows it, never rounded to a
// whole cone: in the issue's own row and in the sum of the possible issues.
TEST_F(LacakBatchScreen, PiecesKeepTheirDecimalsAsTheIssueShowsThem) {
    const std::string partnerLine =
        "(select d.ibukti_detail from orvena_db3.bukti_detail4 d join orvena_db3.bukti4 h using (ibukti) "
        "where h.kd_transaksi = '688' and h.tgl = '2027-02-08 08:00')";
    database->exec("begin; set local session_replication_role = replica; update orvena_db3.bukti_detail4 "
                   "set qty10 = 39.87 where ibukti_detail = " + partnerLine + "; commit");
    struct Restore {
        std::string line;
        ~Restore() {
            database->exec("begin; set local session_replication_role = replica; update orvena_db3.bukti_detail4 "
                           "set qty10 = 40 where ibukti_detail = " + line + "; commit");
        }
    } restore{partnerLine};
    TLacakBatchFrm *screen = openEntry();
    ASSERT_TRUE(screen);
    typeStart(*screen, "No. Batch", "LB-1");
    const QStringList tree = shownTree(*screen);
    EXPECT_TRUE(tree.contains("  Pengeluaran Gudang Warna tanpa batch (kemungkinan) | 115.00 | 91.87"))
        << tree.join(QLatin1Char('\n')).toStdString();
    const QString n688 = QString::fromStdString(number("bukti4", "688", "2027-02-08 08:00"));
    const QModelIndex issueRow = find(*screen, n688);
    ASSERT_TRUE(issueRow.isValid());
    EXPECT_EQ(issueRow.siblingAtColumn(TLacakBatchFrm::Pcs).data().toString(), "39.87");
    doubleClick(*screen, issueRow);
    DocumentScreen *issue = openedDocument("688");
    ASSERT_TRUE(issue);
    DataGrid *grid = issue->wwDBGrid1();
    const int pieces = grid->columnOfField(QStringLiteral("qty10"));
    ASSERT_GE(pieces, 0);
    EXPECT_EQ(grid->cellText(0, pieces), issueRow.siblingAtColumn(TLacakBatchFrm::Pcs).data().toString());
}

// A start point that names nothing, or none typed, is told and leaves the tree on show as it was; the next
// start point typed replaces it (a lot: forward through both batches).
TEST_F(LacakBatchScreen, RefusedStartPointsKeepTheTree) {
    TLacakBatchFrm *screen = openEntry();
    ASSERT_TRUE(screen);
    // Opened, the screen takes the batch as it is typed: the keys go to the start point at once.
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    ASSERT_EQ(QApplication::focusWidget(), screen->startValue());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("LB-2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QStringList first = shownTree(*screen);
    ASSERT_FALSE(first.isEmpty());

    typeStart(*screen, "No. Batch", "LB-9");
    typeStart(*screen, "No. Nota", "");
    QTest::mouseClick(screen->button(QStringLiteral("BtnLacak")), Qt::LeftButton);
    EXPECT_EQ(prompt.messages(), (QStringList{"No. Batch LB-9 tidak ditemukan !", "No. Nota harus diisi !",
                                              "No. Nota harus diisi !"}));
    EXPECT_EQ(shownTree(*screen), first);
    EXPECT_EQ(screen->headerPanel()->text(), "LACAK BATCH - No. Batch LB-2");

    typeStart(*screen, "No. Lot", "  LOT-LB ");
    const QStringList lot = shownTree(*screen);
    EXPECT_EQ(lot.value(1), "  Hasil Softcone (791) | 250.00 | 200");
    EXPECT_TRUE(lot.contains("  Hasil Celup (792) | 237.50 | 190 | 12.50 | 0.00"));
    EXPECT_TRUE(lot.contains("  Penerimaan Gudang Warna | 230.00 | 184 | 0.00 | 0.00"));
    EXPECT_EQ(screen->headerPanel()->text(), "LACAK BATCH - No. Lot LOT-LB");
}

namespace {

// The Lacak Batch screen shown that was not among `before`.
TLacakBatchFrm *newLacak(const QSet<QWidget *> &before) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<TLacakBatchFrm *>(w); t && t->isVisible() && !before.contains(w))
            return t;
    return nullptr;
}

QSet<QWidget *> shownNow() {
    QSet<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        shown.insert(w);
    return shown;
}

// Clicks the cell of `row` in the first column of `grid`, as a clerk chooses a row.
void chooseRow(DataGrid *grid, int row) {
    QTableView *view = grid->view();
    const QModelIndex cell = view->model()->index(row, 0);
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

// The row of `rows` whose `field` reads `value`, -1 when none.
int rowOf(Dataset &rows, const char *field, const QString &value) {
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.valueAt(r, rows.fieldNames().indexOf(QLatin1String(field))).toString().trimmed() == value)
            return r;
    return -1;
}

} // namespace

// "&Lacak" on Info WIP Celup, "Hasil Proses" per batch: the current row's batch traced, the row's dyeing
// result equal to the tree's start; a row per colour names no batch and is told so; the view per item has no
// button. On the row's stock card, "&Lacak" traces the document of the chosen line.
TEST_F(LacakBatchScreen, LacakFromThePeriodScreenAndItsStockCard) {
    database->exec("update orvena_db1.hak_jam set jam1 = '2400', jam2 = '2400'");
    auto *screen = qobject_cast<PeriodInfoScreen *>(
        ScreenRegistry::instance().openEntry(QStringLiteral("InfoWIP2"), QStringLiteral("Info WIP &Celup")));
    ASSERT_TRUE(screen);
    std::unique_ptr<QWidget> owner(screen);
    screen->resize(1600, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    screen->setPeriod(QDate(2027, 2, 1), QDate(2027, 2, 28));
    QPushButton *lacak = screen->button(QStringLiteral("BtnLacak"));
    ASSERT_TRUE(lacak);
    EXPECT_FALSE(lacak->isVisible()); // "Dalam Proses": rows per item
    QTest::mouseClick(screen->viewButton(TInfoWIPCelupFrm::HasilProses), Qt::LeftButton);
    EXPECT_TRUE(lacak->isVisible());
    auto *grouping = screen->findChild<QComboBox *>(QStringLiteral("CBGrup"));
    ASSERT_TRUE(grouping);

    // Before any refresh, then per colour: nothing opens, the clerk is told why.
    const QSet<QWidget *> before = shownNow();
    QTest::mouseClick(lacak, Qt::LeftButton);
    grouping->setCurrentText(QStringLiteral("PER WARNA"));
    QTest::mouseClick(screen->button(QStringLiteral("BtnRefresh")), Qt::LeftButton);
    Dataset &rows = screen->currentResult();
    ASSERT_GT(rows.rowCount(), 0);
    chooseRow(screen->grid(TInfoWIPCelupFrm::HasilProses), 0);
    QTest::mouseClick(lacak, Qt::LeftButton);
    EXPECT_EQ(prompt.messages(), (QStringList{"Tidak ada baris yang akan dilacak, Refresh dulu !",
                                              "Baris ini tidak mencatat NO BATCH: pilih PER BATCH untuk melacak batch !"}));
    EXPECT_FALSE(newLacak(before));

    // Per batch, the second batch's row: its way.
    grouping->setCurrentText(QStringLiteral("PER BATCH"));
    QTest::mouseClick(screen->button(QStringLiteral("BtnRefresh")), Qt::LeftButton);
    const int row = rowOf(screen->currentResult(), "no_batch", QStringLiteral("LB-2"));
    ASSERT_GE(row, 0);
    chooseRow(screen->grid(TInfoWIPCelupFrm::HasilProses), row);
    ASSERT_EQ(screen->currentResult().currentRow(), row);
    const double dyed = screen->currentResult().field(QStringLiteral("masuk1")).asFloat();
    const double dyedPcs = screen->currentResult().field(QStringLiteral("masuk2")).asFloat();
    EXPECT_EQ(dyed, 112.5);
    // The batch number is used again for another colour and another yarn (dyeing results not posted yet, so
    // the period screen's rows stay as they were): the row's trace starts from its own item and colour only.
    database->exec("do $$ declare h integer; begin "
                   "insert into orvena_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi) "
                   "values ('21', '21-00104', 'MESIN') on conflict do nothing; "
                   "insert into orvena_db3.bukti (kd_transaksi, tgl, shift, grup, kd_div, no_bukti, jenis) "
                   "values ('792', '2027-02-02 10:00', '1', 'A', '312', 'WO-LAIN', '-') returning ibukti into h; "
                   "insert into orvena_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, no_mesin, kd_warna, no_batch, "
                   "  rasio, qty1, qty2) values "
                   "(h, '21.14601', '21-00000', '21-00103', 'B02', 'LB-2', 1.25, 7, 5), "
                   "(h, '21.14602', '21-00000', '21-00104', 'A01', 'LB-2', 1.25, 9, 7); end $$");
    struct Cleanup {
        ~Cleanup() {
            database->exec("delete from orvena_db3.bukti where kd_transaksi = '792' and no_bukti = 'WO-LAIN'");
            database->exec("delete from orvena_db3.sub_lokasi where kd_sub_lokasi = '21-00104'");
        }
    } cleanup;
    QTest::mouseClick(lacak, Qt::LeftButton);
    TLacakBatchFrm *byBatch = newLacak(before);
    ASSERT_TRUE(byBatch) << prompt.texts().join(" / ").toStdString();
    std::unique_ptr<QWidget> batchOwner(byBatch);
    const QString narrowed = QStringLiteral("barang 21.14601, warna MERAH MAROON");
    EXPECT_EQ(byBatch->headerPanel()->text(), "LACAK BATCH - No. Batch LB-2 (" + narrowed + ")");
    EXPECT_EQ(byBatch->startKind()->currentText(), "No. Batch");
    EXPECT_EQ(byBatch->startValue()->text(), "LB-2");
    EXPECT_TRUE(byBatch->startNarrowing()->isVisible());
    EXPECT_EQ(byBatch->startNarrowing()->text(), narrowed);
    const QStringList tree = shownTree(*byBatch);
    const QString dyedStep = QStringLiteral("  Hasil Celup (792) | %1 | %2")
                                 .arg(QString::number(dyed, 'f', 2), QString::number(dyedPcs, 'f', 0));
    EXPECT_EQ(tree.value(1), dyedStep) << tree.join(QLatin1Char('\n')).toStdString();
    const auto otherColourOrYarn = [](const TLacakBatchFrm &screen) {
        QStringList found;
        const QAbstractItemModel *model = screen.tree()->model();
        for (const QModelIndex &hit : model->match(model->index(0, TLacakBatchFrm::Batch), Qt::DisplayRole,
                                                   QStringLiteral("LB-2"), -1, Qt::MatchExactly | Qt::MatchRecursive)) {
            const QString colour = hit.siblingAtColumn(TLacakBatchFrm::Warna).data().toString();
            if (!colour.startsWith(QStringLiteral("A01")) || hit.siblingAtColumn(TLacakBatchFrm::Tempat).data().toString() == "21-00104")
                found << colour;
        }
        return found;
    };
    EXPECT_TRUE(otherColourOrYarn(*byBatch).isEmpty()) << otherColourOrYarn(*byBatch).join(" / ").toStdString();
    // "&Lacak" again traces the same narrowed batch; the batch typed anew is every item and colour of it.
    QTest::mouseClick(byBatch->button(QStringLiteral("BtnLacak")), Qt::LeftButton);
    EXPECT_EQ(shownTree(*byBatch), tree);
    typeStart(*byBatch, "No. Batch", "LB-2");
    EXPECT_FALSE(byBatch->startNarrowing()->isVisible());
    EXPECT_EQ(byBatch->headerPanel()->text(), "LACAK BATCH - No. Batch LB-2");
    EXPECT_EQ(shownTree(*byBatch).value(1), QStringLiteral("  Hasil Celup (792) | %1 | %2")
                                               .arg(QString::number(dyed + 16, 'f', 2), QString::number(dyedPcs + 12, 'f', 0)));
    EXPECT_EQ(otherColourOrYarn(*byBatch).size(), 2) << otherColourOrYarn(*byBatch).join(" / ").toStdString();

    // The row's card: the hand-over line of the batch, traced by its document.
    const QSet<QWidget *> beforeCard = shownNow();
    QTest::mouseClick(screen->button(QStringLiteral("BtnKartuStok")), Qt::LeftButton);
    TKartuStokBBFrm *card = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<TKartuStokBBFrm *>(w); c && c->isVisible() && !beforeCard.contains(w))
            card = c;
    ASSERT_TRUE(card);
    std::unique_ptr<QWidget> cardOwner(card);
    const QString n795 = QString::fromStdString(number("bukti", "795", "2027-02-03 08:00"));
    const int line = rowOf(card->QKartu(), "no_nota", n795);
    ASSERT_GE(line, 0);
    chooseRow(card->grid(), line);
    ASSERT_EQ(card->QKartu().currentRow(), line);
    const double handedOver = card->QKartu().field(QStringLiteral("qty_out")).asFloat();
    QPushButton *cardLacak = card->button(QStringLiteral("BtnLacak"));
    ASSERT_TRUE(cardLacak && cardLacak->isVisible());
    const QSet<QWidget *> beforeNota = shownNow();
    QTest::mouseClick(cardLacak, Qt::LeftButton);
    TLacakBatchFrm *byNota = newLacak(beforeNota);
    ASSERT_TRUE(byNota) << prompt.texts().join(" / ").toStdString();
    std::unique_ptr<QWidget> notaOwner(byNota);
    EXPECT_EQ(byNota->headerPanel()->text(), "LACAK BATCH - No. Nota " + n795);
    const QStringList notaTree = shownTree(*byNota);
    EXPECT_EQ(notaTree.value(0), QStringLiteral("Titik awal"));
    EXPECT_TRUE(notaTree.value(1).startsWith(QStringLiteral("  Serah Terima ke Pengering (795) | ")));
    EXPECT_TRUE(notaTree.contains("    " + n795 + " | " + QString::number(handedOver, 'f', 2) + " | 90"))
        << notaTree.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompt.messages().size(), 2) << prompt.texts().join(" / ").toStdString();
}

// "&Lacak" is offered only to users who may open "Lacak Batch" (its input right): on a document screen, on
// the period screen and on its stock card; without the right the menu entry's opening refuses too.
TEST_F(LacakBatchScreen, LacakOnlyForUsersWithTheRight) {
    database->exec("update orvena_db1.hak_jam set jam1 = '2400', jam2 = '2400'");
    const auto setRight = [](const char *value) {
        database->exec(std::string("update orvena_db3.vuser_menu m set hak_input = '") + value +
                       "' from orvena_db3.menu_tipe_detail d where d.imenu = m.imenu and m.vuser = 'operator' "
                       "and d.nama_component = 'LacakBatch1'");
    };
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "with the right" : "without the right");
        setRight(right ? "1" : "0");
        // rights are read at logon: log on again
        logOff();
        logOn(database->conninfoAs("operator", "operator"));

        std::unique_ptr<QWidget> document(ScreenRegistry::instance().openEntry(
            QStringLiteral("SerahTerimaHasilCelup1"), QStringLiteral("795. Serah Terima Hasil Celup")));
        auto *handOver = qobject_cast<DocumentScreen *>(document.get());
        ASSERT_TRUE(handOver);
        handOver->pages()->setCurrentIndex(DocumentScreen::InputPage);
        EXPECT_EQ(handOver->button(QStringLiteral("BtnLacak"))->isVisible(), right);

        std::unique_ptr<QWidget> period(
            ScreenRegistry::instance().openEntry(QStringLiteral("InfoWIP2"), QStringLiteral("Info WIP &Celup")));
        auto *screen = qobject_cast<PeriodInfoScreen *>(period.get());
        ASSERT_TRUE(screen);
        screen->setPeriod(QDate(2027, 2, 1), QDate(2027, 2, 28));
        QTest::mouseClick(screen->viewButton(TInfoWIPCelupFrm::HasilProses), Qt::LeftButton);
        EXPECT_EQ(screen->button(QStringLiteral("BtnLacak"))->isVisible(), right);
        screen->findChild<QComboBox *>(QStringLiteral("CBGrup"))->setCurrentText(QStringLiteral("PER BATCH"));
        QTest::mouseClick(screen->button(QStringLiteral("BtnRefresh")), Qt::LeftButton);
        ASSERT_GT(screen->currentResult().rowCount(), 0);
        const QSet<QWidget *> before = shownNow();
        QTest::mouseClick(screen->button(QStringLiteral("BtnKartuStok")), Qt::LeftButton);
        TKartuStokBBFrm *card = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<TKartuStokBBFrm *>(w); c && c->isVisible() && !before.contains(w))
                card = c;
        ASSERT_TRUE(card);
        std::unique_ptr<QWidget> cardOwner(card);
        EXPECT_EQ(card->button(QStringLiteral("BtnLacak"))->isVisible(), right);

        // the menu entry itself
        QWidget *lacakScreen = nullptr;
        runGuarded([&] { lacakScreen = openEntry(); });
        std::unique_ptr<QWidget> opened(lacakScreen);
        EXPECT_EQ(opened != nullptr, right);
        EXPECT_EQ(prompt.messages(),
                  right ? QStringList{} : QStringList{"Maaf, anda tidak berhak membuka menu Lacak Batch !"});
        prompt.clearShown();
    }
}

// "&Print" renders the tree on A4 with its title, start point, period and every node; "&Export" writes it.
TEST_F(LacakBatchScreen, PrintAndExport) {
    TLacakBatchFrm *screen = openEntry();
    ASSERT_TRUE(screen);
    const QString receipt = QString::fromStdString(number("bukti4", "881", "2027-02-06 08:00"));
    typeStart(*screen, "No. Nota", receipt);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lacak.pdf"));
    {
        PdfPresenter presenter(pdf);
        QTest::mouseClick(screen->button(QStringLiteral("BtnPrint")), Qt::LeftButton);
    }
    const QString text = pdfText(pdf);
    for (const QString &expected :
         {QStringLiteral("PT. TAVOLEN"), QStringLiteral("LACAK BATCH"), QStringLiteral("No. Nota ") + receipt,
          QStringLiteral("01 Feb 2027 s/d 10 Feb 2027"), QStringLiteral("Titik awal"),
          QStringLiteral("Penerimaan Gudang Warna"), QStringLiteral("Asal (mundur)"),
          QStringLiteral("Hasil Celup (792)"), QStringLiteral("237.50"), QStringLiteral("Sisa Kg"),
          QStringLiteral("12.50"), QStringLiteral("0.53"), QStringLiteral("tanpa batch"), QStringLiteral("(kemungkinan)"),
          QStringLiteral("Mitra CV."), QStringLiteral("Belum")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(30000);
    const QString pages = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(pages.contains(QStringLiteral("(A4)")) && pages.contains(QStringLiteral("landscape")) ||
                pages.contains(QStringLiteral("842 x 595")) || pages.contains(QStringLiteral("841.89 x 595.276")))
        << pages.toStdString();

    const QString file = dir.filePath(QStringLiteral("lacak.html"));
    const auto chooser = ExportDialogue::setSaveChooser([&](const QString &, const QString &, const QString &) {
        return file;
    });
    const auto opener = ExportDialogue::setFileOpener([](const QString &) {});
    prompt.answer(Prompt::Answer::No);
    QTest::mouseClick(screen->button(QStringLiteral("BtnExport")), Qt::LeftButton);
    ExportDialogue::setSaveChooser(chooser);
    ExportDialogue::setFileOpener(opener);
    EXPECT_EQ(prompt.questions(), QStringList{"Ekspor Data Sukses, Lihat Hasil ?"});
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("LACAK BATCH No. Nota ") + receipt));
    EXPECT_TRUE(html.contains(QStringLiteral("Serah Terima ke Pengering (795)")));
    EXPECT_TRUE(html.contains(QStringLiteral("237.50")));
}

// The picture of the screen in the README: the lot of the fixture traced from its batch. Taken only when
// ZOROVERE_SCREENSHOTS names the folder to write (offscreen, QWidget::grab).
TEST_F(LacakBatchScreen, Screenshot) {
    const QString folder = qEnvironmentVariable("ZOROVERE_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set ZOROVERE_SCREENSHOTS to the folder to write";
    TLacakBatchFrm *screen = openEntry();
    ASSERT_TRUE(screen);
    screen->resize(1500, 760);
    typeStart(*screen, "No. Batch", "LB-1");
    screen->tree()->setCurrentIndex(find(*screen, QString::fromStdString(number("bukti", "795", "2027-02-03 08:00"))));
    QTest::qWait(50);
    EXPECT_TRUE(screen->grab().save(folder + QStringLiteral("/lacak-batch.png")));
}
