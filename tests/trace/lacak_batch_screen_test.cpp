#include "app/screenareas.h"
#include "core/connection.h"
#include "core/dataset.h"
#include "core/report/reportrenderer.h"
#include "documents/documentscreen.h"
#include "documents/documentsession.h"
#include "reports/tlacakbatchfrm.h"
#include "rights/screenregistry.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "support/tracefixture.h"
#include "widgets/datagrid.h"
#include "widgets/exportdialogue.h"
#include "widgets/reportpreview.h"

#include <QApplication>
#include <QComboBox>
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

class LacakBatchScreen : public ::testing::Test {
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
        connection = std::make_unique<Connection>();
        connection->open(QString::fromStdString(database->conninfoAs("operator", "operator")));
        session = std::make_unique<DocumentSession>(*connection);
        session->companyHeader = [] {
            return QVariantMap{{QStringLiteral("PERUSAHAAN"), QStringLiteral("PT. TAVOLEN")}};
        };
        previous = DocumentSession::setCurrent(session.get());
    }
    void TearDown() override {
        prompt.allowUnusedAnswers();
        QVector<QPointer<QWidget>> screens;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<DocumentScreen *>(w) || qobject_cast<TLacakBatchFrm *>(w))
                screens << w;
        for (const QPointer<QWidget> &w : screens)
            delete w.data();
        DocumentSession::setCurrent(previous);
        session.reset();
        connection.reset();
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
    // The tree as shown: each row indented by its depth, its description, and its Kg, Pcs and Susut %
    // cells where it has them.
    static QStringList shownTree(const TLacakBatchFrm &screen) {
        QStringList out;
        const QAbstractItemModel *model = screen.tree()->model();
        std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
            for (int r = 0; r < model->rowCount(parent); ++r) {
                QString line = QString(depth * 2, QLatin1Char(' ')) + model->index(r, 0, parent).data().toString();
                for (int c : {TLacakBatchFrm::Kg, TLacakBatchFrm::Pcs, TLacakBatchFrm::SusutPersen}) {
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
    std::unique_ptr<Connection> connection;
    std::unique_ptr<DocumentSession> session;
    DocumentSession *previous = nullptr;
};

QString pdfText(const QString &path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput())
        .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

struct PdfPresenter {
    explicit PdfPresenter(const QString &path) {
        previous = report::setReportPresenter(
            [path](const report::Report &r, const report::ReportData &data, report::Destination) {
                report::writePdf(r, data, path);
            });
    }
    ~PdfPresenter() { report::setReportPresenter(previous); }
    report::ReportPresenter previous;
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
                        "  Serah Terima ke Celup (794) | 250.00 | 200 | 0.00",
                        "    " + QString::fromStdString(number("bukti", "794", "2027-02-01 08:00")) +
                            " | 250.00 | 200",
                        "  Hasil Softcone (791) | 250.00 | 200",
                        "    " + QString::fromStdString(number("bukti", "791", "2027-02-01 07:00")) +
                            " | 250.00 | 200",
                        "  Bon barang benang grey tidak mencatat lot: asal sebelum hasil softcone tidak bisa dilacak",
                        "Tujuan (maju)",
                    }));
    EXPECT_TRUE(tree.contains("  Serah Terima ke Pengering (795) | 122.50 | 98 | 2.00"));
    EXPECT_TRUE(tree.contains("  Hasil Pengeringan (793) | 120.00 | 96 | 2.04"));
    EXPECT_TRUE(tree.contains("  Pengeluaran Gudang Warna tanpa batch (kemungkinan) | 115.00 | 92"));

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
    EXPECT_EQ(lineTree.mid(0, 3), (QStringList{"Titik awal", "  Serah Terima ke Pengering (795) | 112.50 | 90 | 0.00",
                                               "    " + n795 + " | 112.50 | 90"}))
        << lineTree.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lineTree.contains("  Hasil Pengeringan (793) | 110.00 | 88 | 2.22"));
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

// A start point that names nothing, or none typed, is told and leaves the tree on show as it was; the next
// start point typed replaces it (a lot: forward through both batches).
TEST_F(LacakBatchScreen, RefusedStartPointsKeepTheTree) {
    TLacakBatchFrm *screen = openEntry();
    ASSERT_TRUE(screen);
    typeStart(*screen, "No. Batch", "LB-2");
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
    EXPECT_TRUE(lot.contains("  Hasil Celup (792) | 237.50 | 190 | 5.00"));
    EXPECT_TRUE(lot.contains("  Penerimaan Gudang Warna | 230.00 | 184 | 0.00"));
    EXPECT_EQ(screen->headerPanel()->text(), "LACAK BATCH - No. Lot LOT-LB");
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
          QStringLiteral("01/02/2027 s/d 10/02/2027"), QStringLiteral("Titik awal"),
          QStringLiteral("Penerimaan Gudang Warna"), QStringLiteral("Asal (mundur)"),
          QStringLiteral("Hasil Celup (792)"), QStringLiteral("237.50"), QStringLiteral("12.50"),
          QStringLiteral("5.00"), QStringLiteral("Pengeluaran Gudang Warna tanpa"), QStringLiteral("(kemungkinan)"),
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
