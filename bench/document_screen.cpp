// Timed scenarios of the dyeing-results screen (792) on a database of generated years (README.md): opening
// the item availability list, refreshing a month's browse list, and saving and posting a document of 20
// lines. The screen is the real one, offscreen, over one connection as the application holds it; every
// figure is the median of the timed runs after one warm-up run, in milliseconds.
//
//   bench_document_screen [CONNINFO [RUNS]]      (defaults "dbname=zorovere_bench" and 10)
//
// The save scenario posts RUNS + 1 documents of 20 lines dated today into the database.

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "documents/documentsession.h"
#include "production/hasilcelupfrm.h"
#include "widgets/datepicker.h"
#include "widgets/lookuplist.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Any message or question during a timed run means the screen refused something: the figures would not be
// those of the scenario, so the run stops with the text.
// The one question allowed is the discarding of the unposted document the item-list runs leave open.
class FailingPrompt : public Prompt {
public:
    bool discardAllowed = false;

    void message(const QString &text, Icon) override { throw std::runtime_error(text.toStdString()); }
    Answer ask(const QString &text, Buttons, Icon, Default) override {
        if (discardAllowed && text == QLatin1String("Data belum di-POSTING, batalkan ?"))
            return Answer::Yes;
        throw std::runtime_error(text.toStdString());
    }
    std::optional<QString> input(const QString &, const QString &label, const QString &) override {
        throw std::runtime_error(label.toStdString());
    }
};

struct Figures {
    double median = 0, min = 0, max = 0;
};

Figures figuresOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    Figures f;
    f.min = ms.front();
    f.max = ms.back();
    const size_t n = ms.size();
    f.median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    return f;
}

void report(const char *scenario, const std::vector<double> &ms, const QString &note) {
    const Figures f = figuresOf(ms);
    std::printf("%-44s %8.1f %8.1f %8.1f   %s\n", scenario, f.median, f.min, f.max,
                note.toUtf8().constData());
    std::fflush(stdout);
}

void require(bool ok, const char *what) {
    if (!ok)
        throw std::runtime_error(what);
}

// One available item of the list, as the line captures it when the user picks it.
struct Available {
    QVariant kdItem, name, unit, pieces, kilograms, ratio;
};

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString conninfo =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("dbname=zorovere_bench");
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 10;

    FailingPrompt prompt;
    Prompt::install(&prompt);
    try {
        Connection connection;
        connection.open(conninfo);
        DocumentSession session(connection);
        DocumentSession::setCurrent(&session);

        const QString lines =
            connection.scalar(QStringLiteral("select count(*) from orvena_db3.bukti_detail")).toString();
        const QString ledger =
            connection.scalar(QStringLiteral("select count(*) from orvena_db3.kartu_stok")).toString();
        std::printf("database: %s document lines (production family), %s ledger rows; %d timed runs each\n\n",
                    lines.toUtf8().constData(), ledger.toUtf8().constData(), runs);
        std::printf("%-44s %8s %8s %8s\n", "scenario (ms)", "median", "min", "max");

        // The screen as its opening routine sets it up, with every right.
        auto *screen = new THasilCelupFrm(session);
        screen->setCodes(QStringLiteral("792"),
                         {QStringLiteral("21"), QStringLiteral("21"), QStringLiteral("21")});
        screen->setScreenCaption(QStringLiteral("792. HASIL PENCELUPAN"));
        screen->openTransactionType();
        screen->applyRights(true, true, true);
        screen->resize(1280, 700);
        screen->show();
        QApplication::processEvents();

        // A month's browse list: the last whole month of the data.
        const QDate month =
            connection
                .scalar(QStringLiteral("select date_trunc('month', max(tgl)) - interval '1 month' "
                                       "from orvena_db3.bukti where kd_transaksi = '792'"))
                .toDateTime()
                .date();
        screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
        screen->vTglAwal()->setPickedDate(month);
        screen->vTglAkhir()->setPickedDate(month.addMonths(1).addDays(-1));
        std::vector<double> refresh;
        for (int run = 0; run <= runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            screen->BtnOkClick();
            QApplication::processEvents();
            if (run > 0)
                refresh.push_back(timer.nsecsElapsed() / 1e6);
        }
        require(screen->QBrowse().isOpen(), "the browse list did not open");
        report(
            "refresh a month's browse list", refresh,
            QStringLiteral("%1 rows, %2").arg(screen->QBrowse().rowCount()).arg(month.toString("MM/yyyy")));

        // A new document stored by entering the line grid, a machine chosen; then the item list as the
        // item cell opens it, re-queried every time.
        auto startDocument = [&] {
            screen->BtnBaruClick();
            Dataset &header = screen->QMaster();
            header.field(QStringLiteral("no_bukti")).setValue(QStringLiteral("WO-BENCH"));
            header.field(QStringLiteral("shift")).setValue(QStringLiteral("1"));
            header.field(QStringLiteral("grup")).setValue(QStringLiteral("A"));
        };
        auto chooseMachine = [&] {
            require(screen->openLookup(QStringLiteral("no_mesin")), "the machine list did not open");
            require(screen->lookupList(QStringLiteral("no_mesin"))
                        ->chooseWhere(QStringLiteral("kd_sub_lokasi"), QStringLiteral("21-00101")),
                    "machine 21-00101 is not listed");
        };
        startDocument();
        require(screen->wwDBGrid1Enter(), "the header was not stored");
        chooseMachine();
        std::vector<double> itemList;
        LookupList *items = screen->lookupList(QStringLiteral("kd_item"));
        for (int run = 0; run <= runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            require(screen->openLookup(QStringLiteral("kd_item")), "the item list did not open");
            QApplication::processEvents();
            if (run > 0)
                itemList.push_back(timer.nsecsElapsed() / 1e6);
            items->hide();
        }
        Dataset &list = *items->dataset();
        require(list.rowCount() > 0, "the item list is empty");
        report(
            "open the item list (availability)", itemList,
            QStringLiteral("%1 items of yarn group %2").arg(list.rowCount()).arg(screen->currentYarnGroup()));
        std::vector<Available> available;
        for (int row = 0; row < list.rowCount(); ++row) {
            list.setCurrentRow(row);
            available.push_back(
                {list.field(QStringLiteral("kd_item")).value(),
                 list.field(QStringLiteral("nama_item")).value(),
                 list.field(QStringLiteral("kd_satuan")).value(), list.field(QStringLiteral("qty2")).value(),
                 list.field(QStringLiteral("qty")).value(), list.field(QStringLiteral("rasio")).value()});
        }
        // The open document goes (the first saving run's "&Baru" removes it); the saving runs start their
        // own.
        screen->QDetail().cancel();
        prompt.discardAllowed = true;

        // Saving and posting 20 lines: entering the grid stores the header, each next line stores the one
        // before, the last is saved, and "&Simpan" with "Posting" ticked numbers and posts the document.
        // The user's typing (field values) is not timed.
        std::vector<double> lineSaves, posting, total;
        auto fillLine = [&](int n) {
            Dataset &line = screen->QDetail();
            const Available &item = available[size_t(n) % available.size()];
            line.field(QStringLiteral("no_mesin")).setValue(QStringLiteral("21-00101"));
            line.field(QStringLiteral("qty3")).setValue(240, true);
            line.field(QStringLiteral("qty4")).setValue(300, true);
            line.field(QStringLiteral("kd_item")).setValue(item.kdItem);
            line.field(QStringLiteral("keterangan")).setValue(item.name, true);
            line.field(QStringLiteral("kd_satuan")).setValue(item.unit, true);
            line.field(QStringLiteral("qty8")).setValue(item.pieces, true);
            line.field(QStringLiteral("qty7")).setValue(item.kilograms, true);
            line.field(QStringLiteral("rasio")).setValue(item.ratio, true);
            line.field(QStringLiteral("kd_warna"))
                .setValue(QStringLiteral("W%1").arg(1 + n % 60, 2, 10, QChar('0')));
            line.field(QStringLiteral("qty2")).setValue(1);
            line.field(QStringLiteral("kd_item2")).setValue(QStringLiteral("LOT-BENCH-%1").arg(n + 1));
        };
        for (int run = 0; run <= runs; ++run) {
            startDocument();
            prompt.discardAllowed = false;
            QElapsedTimer timer;
            double saving = 0;
            timer.start();
            require(screen->wwDBGrid1Enter(), "the header was not stored");
            saving += timer.nsecsElapsed() / 1e6;
            for (int n = 0; n < 20; ++n) {
                fillLine(n);
                timer.restart();
                require(n < 19 ? screen->appendLine() : screen->saveLine(), "a line was not saved");
                saving += timer.nsecsElapsed() / 1e6;
            }
            screen->postingBox()->setChecked(true);
            timer.restart();
            require(screen->BtnSimpanClick(), "the document was not posted");
            QApplication::processEvents();
            const double post = timer.nsecsElapsed() / 1e6;
            require(screen->QMaster().field(QStringLiteral("ispost")).asString() == QLatin1String("1") &&
                        !screen->QMaster().field(QStringLiteral("no_nota")).asString().isEmpty(),
                    "the document has no number");
            if (run > 0) {
                lineSaves.push_back(saving);
                posting.push_back(post);
                total.push_back(saving + post);
            }
        }
        report("save a 20-line document (header, 20 lines)", lineSaves,
               QStringLiteral("one transaction a save"));
        report("post it (numbering, ledger, work order)", posting,
               QStringLiteral("\"&Simpan\" with \"Posting\""));
        report("save and post, together", total, QString());

        delete screen;
        DocumentSession::setCurrent(nullptr);
    } catch (const DbError &error) {
        std::fprintf(stderr, "database: %s\n", error.userText().toUtf8().constData());
        return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "stopped: %s\n", error.what());
        return 1;
    }
    Prompt::install(nullptr);
    return 0;
}
