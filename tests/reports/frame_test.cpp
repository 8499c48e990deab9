#include "period_fixture.h"

#include "core/report/reportrenderer.h"
#include "reports/tinforealisasipofrm.h"
#include "widgets/exportdialogue.h"
#include "widgets/reportpreview.h"

#include <QImage>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

// The frame's own behaviour, once: sorting and its refusal, the typed sort text, search by example, a
// failing and a cancelled fill that keep what is on show, the export's failure and the printed monthly
// report. A sample member fills the softcone results through a statement the test chooses.
class SampleFrm : public PeriodInfoScreen {
public:
    explicit SampleFrm(DocumentSession &session) : PeriodInfoScreen(session) {
        PeriodInfoView view;
        view.table = QStringLiteral("orvena_db3.vmutasisoft1");
        view.fill = [](PeriodInfoScreen &screen, Connection &connection) {
            if (!extraStatement.isEmpty())
                connection.exec(extraStatement);
            connection.call(QStringLiteral("orvena_db3.proc_temp_mutasi_softcone1"),
                            {screen.startDate(), screen.endDate()});
        };
        view.columns = {{QStringLiteral("KD_ITEM"), 10, QStringLiteral("KODE"), true},
                        {QStringLiteral("NAMA_ITEM"), 20, QStringLiteral("NAMA ITEM"), true},
                        {QStringLiteral("AWAL"), 10, QStringLiteral("KG"), true},
                        {QStringLiteral("IN_HASIL_KG"), 10, QStringLiteral("HASIL"), true},
                        {QStringLiteral("AKHIR"), 10, QStringLiteral("KG"), true}};
        view.closings = {{QStringLiteral("AKHIR"), {"AWAL", "IN_HASIL_KG"}, {}}};
        view.footers = {{QStringLiteral("AWAL"), QStringLiteral("#,0.00;-#,0.00;-")},
                        {QStringLiteral("AKHIR"), QStringLiteral("#,0.00;-#,0.00;-")}};
        view.filter = {{QStringLiteral("AWAL"), QStringLiteral("IN_HASIL_KG")}, PeriodInfoFilter::Test::ExactZero};
        view.exportTitle = QStringLiteral("CONTOH");
        // The same rows read straight from the report function, with two parameters of the member's own that
        // let the test slow the read down or make it fail.
        PeriodInfoView read = view;
        read.name = QStringLiteral("Dibaca");
        read.table = QStringLiteral("(select f.* from orvena_db3.finfo_soft1(:tgl_awal, :tgl_akhir) f "
                                    "where pg_sleep(:tidur) is not null and 1 / :pembagi = 1)");
        read.fill = nullptr;
        read.params = [](PeriodInfoScreen &) {
            return QVariantMap{{QStringLiteral("tidur"), sleepSeconds}, {QStringLiteral("pembagi"), divisor}};
        };
        view.name = QStringLiteral("Diisi");
        PeriodInfoDeclaration d;
        d.componentName = QStringLiteral("SampleFrm");
        d.views = {view, read};
        declare(d);
        setWindowTitle(QStringLiteral("Contoh"));
        setHeaderText(QStringLiteral("Contoh"));
    }
    // Run before the fill's procedure on the same connection.
    static inline QString extraStatement;
    // The read view's own parameters.
    static inline int sleepSeconds = 0;
    static inline int divisor = 1;
};

class FrameTest : public PeriodTest {
public:
    static void SetUpTestSuite() { createDatabase("reports_frame"); }

protected:
    void SetUp() override {
        PeriodTest::SetUp();
        SampleFrm::extraStatement.clear();
        sample = new SampleFrm(*session);
        screens.append(sample);
        sample->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
        sample->show();
    }
    void TearDown() override {
        SampleFrm::extraStatement.clear();
        SampleFrm::sleepSeconds = 0;
        SampleFrm::divisor = 1;
        PeriodInfoScreen::progressDelayMs = 700;
        PeriodTest::TearDown();
    }
    QStringList items() const {
        QStringList codes;
        Dataset &rows = sample->currentResult();
        for (int row = 0; row < rows.rowCount(); ++row)
            codes << rows.valueAt(row, rows.field(QStringLiteral("kd_item")).index()).toString();
        return codes;
    }
    SampleFrm *sample = nullptr;
};

TEST_F(FrameTest, ATitleClickSortsAndAClosingColumnIsRefused) {
    click(*sample, "BtnRefresh");
    DataGrid *grid = sample->grid(0);
    const QStringList before = items();
    ASSERT_GE(before.size(), 2);
    emit grid->titleClicked(QStringLiteral("AKHIR"));
    EXPECT_EQ(prompt.lastText(), QStringLiteral("Maaf, tidak bisa Urut menurut kolom AKHIR !"));
    EXPECT_EQ(sample->sortClause(), QString());
    EXPECT_EQ(items(), before);
    emit grid->titleClicked(QStringLiteral("KD_ITEM"));
    EXPECT_EQ(sample->sortClause(), QStringLiteral("order by kd_item"));
    QStringList sorted = before;
    sorted.sort();
    EXPECT_EQ(items(), sorted);
}

TEST_F(FrameTest, ATypedSortTextTakesOnlyColumnNames) {
    click(*sample, "BtnRefresh");
    struct Case {
        const char *text;
        const char *refusal; // nullptr: accepted
    };
    const QVector<Case> cases = {
        {"nama_item, kd_item desc", nullptr},
        {"AWAL asc", nullptr},
        {"kd_item; drop table orvena_db3.item", "Maaf, tidak bisa Urut menurut kd_item; drop table orvena_db3.item !"},
        {"nama_item, (select 1)", "Maaf, tidak bisa Urut menurut (select 1) !"},
        {"akhir", "Maaf, tidak bisa Urut menurut akhir !"},
        {"warna_tidak_ada", "Maaf, tidak bisa Urut menurut warna_tidak_ada !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedPrompt shown;
        const bool accepted = sample->setSortText(0, QLatin1String(c.text));
        EXPECT_EQ(accepted, c.refusal == nullptr);
        EXPECT_EQ(shown.texts(), c.refusal ? QStringList{QLatin1String(c.refusal)} : QStringList{});
    }
    EXPECT_TRUE(database->scalar("select count(*) from orvena_db3.item") != "0");
}

TEST_F(FrameTest, SearchModeFindsRowsAndRecountsTheFooter) {
    click(*sample, "BtnRefresh");
    const QString all = sample->grid(0)->footer(QStringLiteral("AWAL"));
    click(*sample, "BtnCari");
    ASSERT_TRUE(sample->isSearchMode());
    QTableWidget *row = sample->currentList()->searchRow();
    row->setItem(0, 0, new QTableWidgetItem(QStringLiteral("10.14698")));
    click(*sample, "BtnOke");
    EXPECT_FALSE(sample->isSearchMode());
    EXPECT_EQ(items(), QStringList{QStringLiteral("10.14698")});
    EXPECT_EQ(sample->grid(0)->footer(QStringLiteral("AWAL")), QStringLiteral("100.00"));
    EXPECT_EQ(sample->grid(0)->footer(QStringLiteral("AKHIR")), QStringLiteral("150.00"));
    EXPECT_NE(all, QStringLiteral("100.00"));
}

TEST_F(FrameTest, AFailedOrCancelledFillKeepsWhatIsOnShow) {
    click(*sample, "BtnRefresh");
    const QStringList before = items();
    ASSERT_FALSE(before.isEmpty());
    sample->setPeriod(QDate(2025, 2, 1), QDate(2025, 2, 28));
    SampleFrm::extraStatement = QStringLiteral("select 1/0");
    click(*sample, "BtnRefresh");
    EXPECT_EQ(prompt.lastText().left(22), QStringLiteral("division by zero").left(22));
    EXPECT_EQ(items(), before);

    // A fill that takes long shows the progress box; "Batal" cancels the statement, silently.
    ScriptedPrompt shown;
    PeriodInfoScreen::progressDelayMs = 50;
    SampleFrm::extraStatement = QStringLiteral("select pg_sleep(30)");
    bool sawBox = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QProgressDialog *>(sample->progressBox())) {
            sawBox = true;
            // "Batal" with its key, as every button of a dialog
            EXPECT_EQ(box->findChild<QPushButton *>()->text().remove(QLatin1Char('&')), QStringLiteral("Batal"));
            QTest::mouseClick(box->findChild<QPushButton *>(), Qt::LeftButton);
        }
    });
    poll.start(20);
    EXPECT_FALSE(sample->BtnRefreshClick());
    poll.stop();
    EXPECT_TRUE(sawBox);
    EXPECT_TRUE(shown.texts().isEmpty()) << shown.texts().join(" | ").toStdString();
    EXPECT_EQ(items(), before);
    EXPECT_FALSE(sample->progressBox());
    // The connection serves the next refresh.
    SampleFrm::extraStatement.clear();
    EXPECT_TRUE(sample->BtnRefreshClick());
}

// A view read straight from its report function: the read is the fill, so a failing read tells why and a
// slow one can be stopped, and both leave the last rows on show. Sorting, the row filter and search read the
// report again for the period of the last refresh, not for dates typed since.
TEST_F(FrameTest, AReadViewKeepsWhatIsOnShowAndReadsTheRefreshedPeriod) {
    sample->setCurrentView(1);
    click(*sample, "BtnRefresh");
    const QStringList march = items();
    ASSERT_GE(march.size(), 2);
    const QString marchTotal = sample->grid(1)->footer(QStringLiteral("AWAL"));

    sample->setPeriod(QDate(2025, 2, 1), QDate(2025, 2, 28));
    SampleFrm::divisor = 0;
    click(*sample, "BtnRefresh");
    EXPECT_EQ(prompt.lastText().left(16), QStringLiteral("division by zero"));
    EXPECT_EQ(items(), march);
    EXPECT_EQ(sample->grid(1)->footer(QStringLiteral("AWAL")), marchTotal);

    SampleFrm::divisor = 1;
    SampleFrm::sleepSeconds = 30;
    PeriodInfoScreen::progressDelayMs = 50;
    ScriptedPrompt shown;
    bool sawBox = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QProgressDialog *>(sample->progressBox())) {
            sawBox = true;
            QTest::mouseClick(box->findChild<QPushButton *>(), Qt::LeftButton);
        }
    });
    poll.start(20);
    EXPECT_FALSE(sample->BtnRefreshClick());
    poll.stop();
    EXPECT_TRUE(sawBox);
    EXPECT_TRUE(shown.texts().isEmpty()) << shown.texts().join(" | ").toStdString();
    EXPECT_EQ(items(), march);

    // A refresh of March again, then other dates typed without a refresh: the row filter reads March.
    const std::string stored = database->scalar("select count(*) from orvena_db3.vmutasisoft1_isi");
    SampleFrm::sleepSeconds = 0;
    sample->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    click(*sample, "BtnRefresh");
    sample->setPeriod(QDate(2024, 1, 1), QDate(2024, 1, 31));
    sample->filterBox()->click(); // off: March's rows without movement show too
    EXPECT_GT(items().size(), march.size());
    sample->filterBox()->click();
    EXPECT_EQ(items(), march);
    EXPECT_EQ(sample->grid(1)->footer(QStringLiteral("AWAL")), marchTotal);
    // Nothing of the reads was stored.
    EXPECT_EQ(database->scalar("select count(*) from orvena_db3.vmutasisoft1_isi"), stored);
}

TEST_F(FrameTest, ExportSaysWhetherItWrote) {
    ExportDialogue::Request dummy;
    QTemporaryDir folder;
    QString chosen;
    const auto previous = ExportDialogue::setSaveChooser(
        [&](const QString &proposed, const QString &, const QString &) {
            EXPECT_EQ(proposed, QStringLiteral("CONTOH 01 Mar 2025 sd 31 Mar 2025.xlK"));
            return chosen;
        });
    {
        ScriptedPrompt shown;
        sample->BtnExportClick();
        EXPECT_EQ(shown.texts(), QStringList{QStringLiteral("Tabel belum di-OPEN !")});
    }
    click(*sample, "BtnRefresh");
    struct Case {
        QString path;
        const char *message;
    };
    for (const Case &c : {Case{folder.filePath(QStringLiteral("contoh.xlk")), "Simpan Sukses !"},
                          Case{folder.filePath(QStringLiteral("tidak/ada/contoh.xlk")), "Simpan Gagal !"}}) {
        SCOPED_TRACE(c.message);
        chosen = c.path;
        ScriptedPrompt shown;
        sample->BtnExportClick();
        EXPECT_EQ(shown.texts(), QStringList{QLatin1String(c.message)});
    }
    ExportDialogue::setSaveChooser(previous);
}

TEST_F(FrameTest, TheMonthlyReportPrintsTheResultWithItsTotal) {
    auto *screen = openEntry<TInfoRealisasiPOFrm>("InfoMutasiHasilZiridaru1", "Info WIP &SoftCones");
    ASSERT_TRUE(screen);
    screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    QTest::mouseClick(screen->viewButton(TInfoRealisasiPOFrm::HasilProses), Qt::LeftButton);
    click(*screen, "BtnRefresh");
    QStringList texts;
    const auto previous = report::setReportPresenter(
        [&](const report::Report &layout, const report::ReportData &data, report::Destination) {
            QPdfWriter writer(QDir::temp().filePath(QStringLiteral("zorovere-period-print.pdf")));
            report::applyPageSetup(layout.page, writer);
            const report::LaidOutReport laid = report::layOut(layout, data, writer);
            for (const report::PlacedPage &page : laid.pages)
                texts += page.texts();
        });
    click(*screen, "BtnPrintBulanan");
    report::setReportPresenter(previous);
    for (const char *expected : {"LAPORAN STOCK SOFTCONE", "01 Mar 2025 s/d 31 Mar 2025", "PEMASUKAN\nPROD SOFTCONE",
                                 "117.00", "PENGELUARAN\nPROSES CELUP", "TOTAL", "Pekalongan, 31 Maret 2025", "Mengetahui,",
                                 "Manager Produksi", "Dibuat Oleh,", "operator", "Admin MIS Dyeing", "10.14698",
                                 "No. Doc : "}) {
        EXPECT_TRUE(texts.contains(QLatin1String(expected)) ||
                    std::any_of(texts.cbegin(), texts.cend(),
                                [&](const QString &t) { return t.startsWith(QLatin1String(expected)); }))
            << expected << " in " << texts.join(" | ").toStdString();
    }
}
