#include "period_fixture.h"
#include "support/pdfcapture.h"

#include "core/report/reportrenderer.h"
#include "core/report/rowsource.h"
#include "reports/tinforealisasipofrm.h"
#include "reports/tinfowipcelupfrm.h"
#include "reports/tkartustokbbfrm.h"
#include "reports/tlacakbatchfrm.h"
#include "util/tkriteria_tanggal1_frm.h"
#include "widgets/reportpreview.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

// The printed reports read back from their PDF: every figure, title and caption is printed whole, whatever
// the widest values the data and the pictures give. The layouts are the ones the screens hand over when the
// clerk presses their print buttons, filled with rows of the widest values.
namespace {


// A printed word and where it stands on its page, in millimetres.
struct Word {
    int page;
    QString text;
    QRectF box;
};

// The words of a PDF with their boxes, as pdftotext -bbox gives them.
QVector<Word> pdfWords(const QString &path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression pattern(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QVector<Word> words;
    int page = 0;
    const double mm = 25.4 / 72;
    for (auto it = pattern.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        words.append({page, m.captured(5),
                      QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                             QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm))});
    }
    return words;
}

// Words that run into each other or past the margins: a text wider than its room.
QStringList crowdedWords(const QString &path, const report::PageSetup &page) {
    const QVector<Word> words = pdfWords(path);
    const QRectF area = page.printableRectMm().adjusted(-0.5, -0.5, 0.5, 0.5);
    QStringList found;
    for (int i = 0; i < words.size(); ++i) {
        const Word &a = words.at(i);
        // A run of "=" is a drawn line, cut at its box by design.
        if (a.text.count(QLatin1Char('=')) == a.text.size())
            continue;
        if (!area.contains(a.box))
            found << a.text + QStringLiteral(" past the margin");
        for (int j = i + 1; j < words.size(); ++j) {
            const Word &b = words.at(j);
            // A tenth of a millimetre of touching is the type's own side bearing.
            if (a.page == b.page &&
                a.box.adjusted(0.1, 0.1, -0.1, -0.1).intersects(b.box.adjusted(0.1, 0.1, -0.1, -0.1)))
                found << a.text + QStringLiteral(" over ") + b.text;
        }
    }
    return found;
}

bool isDatePicture(const QString &picture) {
    return picture.contains(QLatin1String("yy"), Qt::CaseInsensitive);
}

bool isNumberPicture(const QString &picture) {
    return !picture.isEmpty() && !isDatePicture(picture);
}

// Long texts of the department's widest kinds; other text columns get ten wide letters.
QString widestText(const QString &field) {
    static const QMap<QString, QString> texts = {
        {QStringLiteral("nama_item"), QStringLiteral("BENANG POLYESTER 30/1 SD RW MAROON TUA PEKAT SEKALI")},
        {QStringLiteral("benang"),
         QStringLiteral("BENANG POLYESTER 30/1 SD RW MERAH MAROON TUA B-2025-12-0001")},
        {QStringLiteral("warna"), QStringLiteral("MERAH MAROON TUA PEKAT")},
        {QStringLiteral("kd_item"), QStringLiteral("21.1469812345")},
        {QStringLiteral("no_nota"), QStringLiteral("792-25-12-00001")},
        {QStringLiteral("no_bukti"), QStringLiteral("792-25-12-00001")},
        {QStringLiteral("nama_transaksi"), QStringLiteral("HASIL PENGERINGAN")},
        // the batch trace's nodes: the longest step name, a move between places, a note of an issue
        {QStringLiteral("uraian"), QStringLiteral("Pengeluaran Gudang Warna tanpa batch (kemungkinan)")},
        {QStringLiteral("transaksi"), QStringLiteral("Retur dari Mitra Maklon Celup")},
        {QStringLiteral("tempat"), QStringLiteral("30-00001 > 68-00002")},
        {QStringLiteral("no_batch"), QStringLiteral("28/12/25-B")},
        {QStringLiteral("no_lot"), QStringLiteral("LOT-2025-12")},
        {QStringLiteral("posting"), QStringLiteral("Belum")},
        {QStringLiteral("keterangan"),
         QStringLiteral("Resep R-2025-12-0001, Mitra CV. SARUNG MAKMUR SEJAHTERA, Kirim ke Pekalongan")},
    };
    return texts.value(field.toLower(), QStringLiteral("WMWMWMWMWM"));
}

struct Printed {
    QString text;         // the PDF's text
    QStringList expected; // what must be in it
    QStringList crowded;  // words over each other or past the margins
};

// Prints `layout` over three rows of the widest values of each of its columns: a large quantity, the same
// negative (in parentheses where the picture says so) and the large one again, the last minute of a
// year-end day, and the long texts above.
Printed printWidest(const report::Report &layout, report::ReportData data, const QString &path) {
    report::VectorRowSource rows;
    QStringList names;
    for (const report::Column &column : layout.columns)
        if (column.source == report::ValueSource::Field)
            names << column.field;
    rows.setColumns(names);
    Printed printed;
    for (double sign : {1.0, -1.0, 1.0}) {
        QVariantMap row;
        for (const report::Column &column : layout.columns) {
            if (column.source != report::ValueSource::Field)
                continue;
            if (isDatePicture(column.format))
                row.insert(column.field, QDateTime(QDate(2025, 12, 28), QTime(23, 58)));
            else if (isNumberPicture(column.format))
                row.insert(column.field, sign * 4567890.125);
            else
                row.insert(column.field, widestText(column.field));
        }
        rows.addRow(row);
    }
    data.rows = &rows;
    report::writePdf(layout, data, path);
    printed.text = pdfText(path);
    printed.crowded = crowdedWords(path, layout.page);

    for (const report::Column &column : layout.columns) {
        if (!column.visible)
            continue;
        for (const QString &line : column.title.split(QLatin1Char('\n')))
            printed.expected << line;
        for (const QString &line : column.group.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            printed.expected << line;
        if (column.source != report::ValueSource::Field)
            continue;
        for (int row = 0; row < 2; ++row) {
            const QString value =
                report::formatValue(rows.value(row, column.field), column.format) + column.suffix;
            if (column.wordWrap)
                printed.expected << value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            else if (!value.isEmpty())
                printed.expected << value;
        }
        if (column.total == report::ValueSource::Sum)
            printed.expected << report::formatValue(4567890.125, column.format) + column.suffix;
        if (!column.totalText.isEmpty())
            printed.expected << column.totalText;
    }
    return printed;
}

} // namespace

class PrintsTest : public PeriodTest {
public:
    static void SetUpTestSuite() { createDatabase("reports_prints"); }

protected:
    void SetUp() override {
        PeriodTest::SetUp();
        database->exec("update orvena_db1.hak_jam set jam1 = '2400', jam2 = '2400'");
    }
    void TearDown() override {
        database->exec("update orvena_db1.hak_jam set jam1 = '2400', jam2 = '2400'");
        PeriodTest::TearDown();
    }
};

TEST_F(PrintsTest, EveryPrintedLayoutShowsItsWidestFiguresAndCaptionsWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *entry, *caption;
        int view;
        const char *grouping; // nullptr: as opened
        const char *button;
    };
    const Case cases[] = {
        {"InfoMutasiHasilZiridaru1", "Info WIP &SoftCones", 0, nullptr, "BtnPrintBulanan"},
        {"InfoMutasiHasilZiridaru1", "Info WIP &SoftCones", 1, nullptr, "BtnPrintBulanan"},
        {"InfoMutasiHasilZiridaru1", "Info WIP &SoftCones", 0, nullptr, "BtnPrintHarian"},
        {"InfoWIP2", "Info WIP &Celup", 0, nullptr, "BtnPrintHarian"},
        {"InfoWIP2", "Info WIP &Celup", 1, "PER BATCH", "BtnPrintBulanan"},
        {"InfoMutasiHasilProduksi2", "Info WIP &Pengeringan", 0, nullptr, "BtnPrintBulanan"},
        {"InfoMutasiHasilProduksi2", "Info WIP &Pengeringan", 1, nullptr, "BtnPrintBulanan"},
    };
    auto check = [&](const report::Report &layout, const report::ReportData &data, const QString &what) {
        SCOPED_TRACE(what.toStdString());
        const Printed printed = printWidest(layout, data, dir.filePath(QStringLiteral("cetak.pdf")));
        EXPECT_TRUE(printed.crowded.isEmpty()) << printed.crowded.join(QStringLiteral(" | ")).toStdString();
        for (const QString &expected : printed.expected)
            EXPECT_TRUE(printed.text.contains(expected)) << expected.toStdString() << " not in\n"
                                                         << printed.text.toStdString();
    };
    int presented = 0;
    report::Report layout;
    report::ReportData data;
    const auto previous = report::setReportPresenter(
        [&](const report::Report &l, const report::ReportData &d, report::Destination) {
            layout = l;
            data = d;
            ++presented;
        });
    for (const Case &c : cases) {
        auto *screen = openEntry<PeriodInfoScreen>(c.entry, c.caption);
        ASSERT_TRUE(screen) << c.caption;
        screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
        QTest::mouseClick(screen->viewButton(c.view), Qt::LeftButton);
        if (c.grouping)
            screen->findChild<QComboBox *>(QStringLiteral("CBGrup"))
                ->setCurrentText(QLatin1String(c.grouping));
        click(*screen, "BtnRefresh");
        const int before = presented;
        click(*screen, c.button);
        ASSERT_EQ(presented, before + 1)
            << c.caption << " " << c.button << " " << prompt.texts().join(" | ").toStdString();
        check(layout, data,
              QStringLiteral("%1 %2 %3")
                  .arg(QLatin1String(c.caption))
                  .arg(c.view)
                  .arg(QLatin1String(c.button)));
        // The stock card of the current row, printed from its own screen.
        if (QLatin1String(c.entry) == QLatin1String("InfoWIP2") && c.view == 0) {
            QSet<QWidget *> open;
            for (QWidget *widget : QApplication::topLevelWidgets())
                open.insert(widget);
            click(*screen, "BtnKartuStok");
            TKartuStokBBFrm *card = nullptr;
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *found = qobject_cast<TKartuStokBBFrm *>(widget); found && !open.contains(widget))
                    card = found;
            ASSERT_TRUE(card);
            screens.append(card);
            QTest::mouseClick(card->button(QStringLiteral("BtnPrint")), Qt::LeftButton);
            ASSERT_EQ(presented, before + 2);
            check(layout, data, QStringLiteral("kartu stok"));
        }
    }
    report::setReportPresenter(previous);
}

// The batch trace's A4 print over nodes of the widest values: every column's caption and value whole.
TEST_F(PrintsTest, TheBatchTracePrintShowsItsWidestValuesWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto *screen = openEntry<TLacakBatchFrm>("LacakBatch1", "Lacak Batch");
    ASSERT_TRUE(screen);
    report::ReportData data;
    data.parameters.insert(QStringLiteral("MULAI"), QStringLiteral("No. Nota 881-2512-0001 (Penerimaan Gudang Warna)"));
    data.period = QStringLiteral("01 Des 2025 s/d 28 Des 2025");
    const Printed printed = printWidest(screen->printLayout(), data, dir.filePath(QStringLiteral("lacak.pdf")));
    EXPECT_TRUE(printed.crowded.isEmpty()) << printed.crowded.join(QStringLiteral(" | ")).toStdString();
    for (const QString &expected : printed.expected)
        EXPECT_TRUE(printed.text.contains(expected)) << expected.toStdString() << " not in\n"
                                                     << printed.text.toStdString();
    EXPECT_TRUE(printed.text.contains(QStringLiteral("LACAK BATCH")));
}

namespace {

// The figures printed at the end of the first line that holds `marker`, as numbers: "(1,500.00)" is
// negative and "-" is nothing.
QVector<double> figuresOnLine(const QString &text, const QString &marker) {
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.contains(marker))
            continue;
        QVector<double> figures;
        const QStringList tokens = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        static const QRegularExpression figure(QStringLiteral("^(\\(?)([0-9][0-9,]*(\\.[0-9]+)?)\\)?$"));
        for (auto it = tokens.crbegin(); it != tokens.crend(); ++it) {
            if (*it == QLatin1String("-")) {
                figures.prepend(0);
                continue;
            }
            const QRegularExpressionMatch match = figure.match(*it);
            if (!match.hasMatch())
                break;
            const double value = QString(match.captured(2)).remove(QLatin1Char(',')).toDouble();
            figures.prepend(match.captured(1).isEmpty() ? value : -value);
        }
        return figures;
    }
    return {};
}

} // namespace

// The dyeing screen's daily print carries every figure of the closing, so that each line adds up; its
// monthly print per colour and per batch names each line's colour (and batch).
TEST_F(PrintsTest, DyeingPrintsAddUpAndNameTheColour) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString path;
    const auto previous = report::setReportPresenter(
        [&](const report::Report &layout, const report::ReportData &data, report::Destination) {
            path = dir.filePath(QStringLiteral("celup%1.pdf").arg(QRandomGenerator::global()->generate()));
            report::writePdf(layout, data, path);
        });
    auto *screen = openEntry<TInfoWIPCelupFrm>("InfoWIP2", "Info WIP &Celup");
    ASSERT_TRUE(screen);
    screen->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));

    // Hasil Proses, per item: opening, in, reprocess, correction, out, out elsewhere and closing (kg and
    // pcs).
    QTest::mouseClick(screen->viewButton(TInfoWIPCelupFrm::HasilProses), Qt::LeftButton);
    click(*screen, "BtnRefresh");
    click(*screen, "BtnPrintHarian");
    ASSERT_FALSE(path.isEmpty());
    QString text = pdfText(path);
    const QVector<double> f = figuresOnLine(text, QStringLiteral("UJI PERIODE 21"));
    ASSERT_EQ(f.size(), 14) << text.toStdString();
    const double kg = f[0] + f[2] + f[4] + f[6] - f[8] + f[10];
    EXPECT_NEAR(kg, f[12], 0.006) << text.toStdString();
    EXPECT_NE(f[8], 0) << "the kilograms out are printed";
    EXPECT_NEAR(f[1] + f[3] + f[5] + f[7] - f[9] + f[11], f[13], 0.5) << text.toStdString();

    // Per colour and per batch, the monthly print names the colour (and the batch) on each item's line.
    for (const char *grouping : {"PER WARNA", "PER BATCH"}) {
        SCOPED_TRACE(grouping);
        screen->groupingBox()->setCurrentText(QLatin1String(grouping));
        click(*screen, "BtnRefresh");
        Dataset &rows = screen->currentResult();
        QStringList lines;
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (rows.valueAt(row, rows.field(QStringLiteral("kd_item")).index()).toString() !=
                QLatin1String("21.14698"))
                continue;
            QString line = rows.valueAt(row, rows.field(QStringLiteral("warna")).index()).toString();
            if (QLatin1String(grouping) == QLatin1String("PER BATCH"))
                line += QLatin1Char(' ') +
                        rows.valueAt(row, rows.field(QStringLiteral("no_batch")).index()).toString();
            lines << line;
        }
        ASSERT_EQ(lines.size(), 2);
        click(*screen, "BtnPrintBulanan");
        text = pdfText(path);
        for (const QString &line : lines) {
            bool found = false;
            for (const QString &printed : text.split(QLatin1Char('\n')))
                found = found || (printed.contains(QLatin1String("21.14698")) && printed.contains(line));
            EXPECT_TRUE(found) << line.toStdString() << " not in\n" << text.toStdString();
        }
    }
    report::setReportPresenter(previous);
}

// The period's pickers show their dates with the month's name, typed as the clerk types them, and the
// printed period line follows them; the date-range dialog's pickers too.
TEST_F(PrintsTest, PickersAndPrintedPeriodsNameTheMonth) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto *screen = openEntry<TInfoRealisasiPOFrm>("InfoMutasiHasilZiridaru1", "Info WIP &SoftCones");
    ASSERT_TRUE(screen);
    DatePicker *start = screen->dtpAwal();
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    QApplication::setActiveWindow(screen->window());
    start->setFocus();
    ASSERT_TRUE(start->hasFocus());
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("05082025"));
    QTest::keyClick(start, Qt::Key_Tab);
    EXPECT_EQ(screen->startDate(), QDate(2025, 8, 5));
    EXPECT_EQ(start->typedText(), QStringLiteral("05 Agu 2025"));
    // The end picker, where Tab went, shows the digits while the clerk is in it.
    EXPECT_EQ(screen->dtpAkhir()->typedText(), QStringLiteral("31/08/2025"));
    EXPECT_EQ(screen->dtpAkhir()->shownText(), QStringLiteral("31 Agu 2025"));

    QString path = dir.filePath(QStringLiteral("periode.pdf"));
    const auto previous =
        report::setReportPresenter([&](const report::Report &layout, const report::ReportData &data,
                                       report::Destination) { report::writePdf(layout, data, path); });
    click(*screen, "BtnRefresh");
    click(*screen, "BtnPrintBulanan");
    report::setReportPresenter(previous);
    EXPECT_TRUE(pdfText(path).contains(QLatin1String("05 Agu 2025 s/d 31 Agu 2025")))
        << pdfText(path).toStdString();

    TKriteria_Tanggal1_FRM dialog(QDate(2025, 5, 3));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *first = dialog.findChild<DatePicker *>(QStringLiteral("wwDBDateTimePicker1"));
    auto *second = dialog.findChild<DatePicker *>(QStringLiteral("wwDBDateTimePicker2"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->shownText(), QStringLiteral("03 Mei 2025"));
    EXPECT_EQ(second->typedText(), QStringLiteral("03 Mei 2025"));
    second->setFocus();
    second->selectAll();
    QTest::keyClicks(second, QStringLiteral("10122025"));
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_EQ(dialog.endDate(), QDate(2025, 12, 10));
    EXPECT_EQ(second->typedText(), QStringLiteral("10 Des 2025"));
}
