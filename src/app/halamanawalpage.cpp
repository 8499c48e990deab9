/*
 * Builds the start page as a scrollable column of wrapped push-button tiles. A background thread
 * runs one summary query over the page's own connection, and its rows come back on the page's
 * thread. start() creates the shared job, starts the timer and refreshes at once. refresh()
 * launches at most one worker at a time, and finished() accepts only the newest generation's
 * answer before rebuilding the tiles. stop() cancels the running statement, waits for the worker
 * and blanks the page. A status line shows loading, a failure together with the age of the figures
 * still shown, or the time of the last good refresh.
 */
#include "halamanawalpage.h"

#include "core/connection.h"
#include "core/dberror.h"
#include "core/formats.h"
#include "documents/documentsession.h"
#include "rights/dispatchtable.h"
#include "rights/menutree.h"

#include <QDeadlineTimer>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QPaintEvent>
#include <QScrollArea>
#include <QApplication>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <exception>

namespace {

// Patterns for formatNumber and formatDateTime: kilograms always show two decimals, pieces show up
// to two.
const QString kKg = QStringLiteral("#,##0.00");
const QString kPcs = QStringLiteral("#,##0.##");
const QString kWhen = QStringLiteral("dd/mm/yyyy hh:nn");

// The caption of a stage code on its tile; a code not listed here is shown as it stands.
QString stageName(const QString &stage) {
    if (stage == QLatin1String("10"))
        return QStringLiteral("10. SoftCone");
    if (stage == QLatin1String("21"))
        return QStringLiteral("21. Pencelupan");
    if (stage == QLatin1String("22"))
        return QStringLiteral("22. Pengeringan");
    if (stage == QLatin1String("30"))
        return QStringLiteral("30. Gudang Benang Warna");
    return stage;
}

// Stage 30 has only one side, its stock; in any other stage PROSES is the in-process side and
// every other side value is the process result.
QString sideName(const QString &stage, const QString &side) {
    if (stage == QLatin1String("30"))
        return QStringLiteral("Stok");
    return side == QLatin1String("PROSES") ? QStringLiteral("Dalam Proses") : QStringLiteral("Hasil Proses");
}

// Gives text of the form "<kg> Kg / <pcs> <unit>", with pieces as the unit unless the caller
// passes another.
QString quantities(double kg, double pcs, const QString &unit = QStringLiteral("Pcs")) {
    return formatNumber(kg, kKg) + QStringLiteral(" Kg / ") + formatNumber(pcs, kPcs) + QLatin1Char(' ') + unit;
}

// The softcone stage's grey yarn in process is counted in bales, every other figure in pieces.
QString unitOf(const QString &stage, const QString &side) {
    return stage == QLatin1String("10") && side == QLatin1String("PROSES") ? QStringLiteral("Ball")
                                                                            : QStringLiteral("Pcs");
}

// The column is looked up by name on every call, and a missing column gives an empty string
// instead of an out-of-range read; the caller must keep row below rowCount().
QString text(const QueryResult &result, int row, const char *column) {
    const int index = result.columnIndex(QLatin1String(column));
    return index < 0 ? QString() : result.rows[row][index].toString();
}

// The same flags measure the text in textHeight and draw it in paintEvent, so the measured height
// matches the drawn text.
const int kWrap = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

// A tile: a push button whose text is wrapped to the button's width, however long its lines (a place, an item,
// a colour and a batch below nothing), and which is as tall as its wrapped text needs.
class Tile : public QPushButton {
public:
    // Height-for-width lets the layout give a narrow tile more lines; the vertical Minimum policy
    // lets the tile grow but never shrink below its hint.
    Tile(const QString &text, QWidget *parent)
        : QPushButton(text, parent) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }

    // The style's frame and padding are measured as the difference between a very tall button and
    // its text area, and that difference is added to the wrapped text's height. Example: a text
    // area 12 px narrower and 10 px shorter gives, at width 300, the text height measured at 288
    // plus 10.
    int heightForWidth(int width) const override {
        const QRect whole(0, 0, width, 10000);
        const QRect area = textArea(whole);
        return textHeight(area.width()) + whole.height() - area.height();
    }

    // The preferred width is the widest explicit line, unwrapped, plus the horizontal frame and
    // padding. The height then follows from heightForWidth at that width.
    QSize sizeHint() const override {
        ensurePolished();
        int widest = 0;
        for (const QString &line : text().split(QLatin1Char('\n')))
            widest = std::max(widest, fontMetrics().horizontalAdvance(line));
        const QRect whole(0, 0, 10000, 10000);
        const int width = widest + whole.width() - textArea(whole).width();
        return {width, heightForWidth(width)};
    }

    // The smallest size is about eight average characters wide and one text line high, plus frame
    // and padding. This lets the layout wrap long lines instead of widening the page.
    QSize minimumSizeHint() const override {
        const QRect whole(0, 0, 10000, 10000);
        const QRect area = textArea(whole);
        return {whole.width() - area.width() + fontMetrics().averageCharWidth() * 8,
                fontMetrics().height() + whole.height() - area.height()};
    }

protected:
    // The style draws the frame and background with the text removed, and the text is then drawn
    // wrapped into the content area; a stock push button draws its text without wrapping.
    void paintEvent(QPaintEvent *) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        style()->drawItemText(&painter, textArea(rect()), kWrap, palette(), isEnabled(), text(),
                              QPalette::ButtonText);
    }

private:
    // Where the text goes in a button of `whole`: inside the style's frame and padding.
    QRect textArea(const QRect &whole) const {
        // Polishing first makes the style sheet's padding count even before the tile is first
        // shown.
        ensurePolished();
        QStyleOptionButton option;
        initStyleOption(&option);
        option.rect = whole;
        return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    }
    int textHeight(int width) const {
        // A zero or negative width is raised to 1 before measuring, and the very tall rectangle
        // leaves room for any number of wrapped lines.
        return fontMetrics().boundingRect(QRect(0, 0, std::max(width, 1), 100000), kWrap, text()).height();
    }
};

} // namespace

// What a worker and the page share: the page's connection (used by one worker at a time) and the request to
// stop, which cancels the statement in progress.
struct HalamanAwalPage::Job {
    // Opened by the worker on its first run and kept open for later refreshes; waitForWorker
    // cancels through it from the page's thread.
    Connection connection;
    QString conninfo;
    // Set by waitForWorker; the worker checks it right after connecting, so a stop that arrives
    // during the connect skips the query.
    std::atomic_bool stopping = false;
    // "data s/d ..." of the last figures read from a standby; "" from the central server.
    QString dataUpTo;
};

HalamanAwalPage::HalamanAwalPage(QWidget *parent)
    : QWidget(parent)
    , mTimer(new QTimer(this))
    , mAgeTimer(new QTimer(this))
    , mClock([] { return QDateTime::currentDateTime(); }) {
    setObjectName(QStringLiteral("HalamanAwal"));
    auto *title = new QLabel(QStringLiteral("Halaman Awal"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    mBtnRefresh = new QPushButton(QStringLiteral("&Refresh (F5)"), this);
    mBtnRefresh->setObjectName(QStringLiteral("BtnRefresh"));
    mStatus = new QLabel(this);
    mStatus->setObjectName(QStringLiteral("LblStatus"));
    mStatus->setWordWrap(true);

    auto *head = new QHBoxLayout;
    head->addWidget(title, 1);
    head->addWidget(mBtnRefresh);

    // Tiles are inserted above this trailing stretch, which keeps them packed at the top of the
    // scroll area.
    mTileArea = new QWidget;
    mTileLayout = new QVBoxLayout(mTileArea);
    mTileLayout->setContentsMargins(0, 0, 0, 0);
    mTileLayout->setSpacing(6);
    mTileLayout->addStretch(1);
    // With horizontal scrolling off, the tiles take the page's width and wrap their text rather
    // than growing sideways.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(mTileArea);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(head);
    layout->addWidget(mStatus);
    layout->addWidget(scroll, 1);

    connect(mBtnRefresh, &QPushButton::clicked, this, &HalamanAwalPage::refresh);
    // "&Refresh (F5)"'s Alt+R is the page's only while no child window of the frame has the keyboard: the
    // page stands beside the frame in the same window, and a screen's own "&Refresh" (Info WIP Celup) is
    // the one its clerk means.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { scopeKeys(now); });
    // F5 anywhere in the window the page sits in (the main window, or its own window when the page floats),
    // whichever child window has the focus.
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setObjectName(QStringLiteral("ShortcutF5"));
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, &HalamanAwalPage::refresh);
    // While the figures are not fresh, their age on the page goes on by the minute.
    mAgeTimer->setObjectName(QStringLiteral("AgeTimer"));
    mAgeTimer->setInterval(60 * 1000);
    connect(mAgeTimer, &QTimer::timeout, this, &HalamanAwalPage::showStatus);
    mTimer->setObjectName(QStringLiteral("RefreshTimer"));
    mTimer->setInterval(kDefaultInterval);
    // A page the user closed is not refreshed in the background; showing it again refreshes it.
    connect(mTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            refresh();
    });
}

// Walks from the focused widget up through its parents. Meeting a QMdiSubWindow means a child
// screen holds the keyboard, and the button's mnemonic is then removed; otherwise the mnemonic is
// restored from the caption.
void HalamanAwalPage::scopeKeys(QWidget *focus) {
    if (!focus)
        return; // the application lost the keyboard: nothing changes until it comes back
    bool inScreen = false;
    for (QWidget *up = focus; up && !inScreen; up = up->parentWidget())
        inScreen = qobject_cast<QMdiSubWindow *>(up) != nullptr;
    mBtnRefresh->setShortcut(inScreen ? QKeySequence() : QKeySequence::mnemonic(mBtnRefresh->text()));
}

// The worker is cancelled and joined before the page's members are destroyed.
HalamanAwalPage::~HalamanAwalPage() {
    stop();
}

void HalamanAwalPage::setInterval(int milliseconds) {
    mTimer->setInterval(milliseconds);
}

int HalamanAwalPage::interval() const {
    return mTimer->interval();
}

// A null clock falls back to the system time, so mClock is always callable.
void HalamanAwalPage::setClock(std::function<QDateTime()> clock) {
    mClock = clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); };
}

// Works in whole minutes, with seconds truncated and a negative span counted as zero. Example: 135
// minutes gives "2 jam 15 menit yang lalu", 120 gives "2 jam yang lalu", and 1500 gives "1 hari
// yang lalu" because 1500 / 1440 = 1.
QString HalamanAwalPage::ageText(const QDateTime &then, const QDateTime &now) {
    const qint64 minutes = std::max<qint64>(0, then.secsTo(now) / 60);
    if (minutes < 1)
        return QStringLiteral("kurang dari 1 menit yang lalu");
    if (minutes < 60)
        return QStringLiteral("%1 menit yang lalu").arg(minutes);
    if (minutes < 24 * 60) {
        const qint64 rest = minutes % 60;
        return rest == 0 ? QStringLiteral("%1 jam yang lalu").arg(minutes / 60)
                         : QStringLiteral("%1 jam %2 menit yang lalu").arg(minutes / 60).arg(rest);
    }
    return QStringLiteral("%1 hari yang lalu").arg(minutes / (24 * 60));
}

// The branches are checked in order: loading, failed, refreshed, empty. Loading after a failure
// keeps the age line under the loading text. A failure is shown in red with the age of the older
// figures, and a success shows its time plus the standby note when there is one.
void HalamanAwalPage::showStatus() {
    const QString stamp = QStringLiteral("dd/mm/yyyy hh:nn:ss");
    // The age of the figures on show, when they are not the ones just asked for.
    const QString age = !mLastRefreshed.isValid()
                            ? QStringLiteral("Belum ada data.")
                            : QStringLiteral("Data diperbarui ") + formatDateTime(mLastRefreshed, stamp) +
                                  QStringLiteral(" (") + ageText(mLastRefreshed, mClock()) + QLatin1Char(')');
    if (mRunning) {
        mStatus->setStyleSheet(QString());
        mStatus->setText(QStringLiteral("Memuat data ...") +
                         (mError.isEmpty() ? QString() : QLatin1Char('\n') + age));
    } else if (!mError.isEmpty()) {
        // The tiles of the last good refresh stay; the page says why these are not newer, and how old they are.
        mStatus->setStyleSheet(QStringLiteral("color: #b00000;"));
        mStatus->setText(QStringLiteral("Gagal memuat data: ") + mError + QLatin1Char('\n') + age);
    } else if (mLastRefreshed.isValid()) {
        mStatus->setStyleSheet(QString());
        mStatus->setText(QStringLiteral("Diperbarui ") + formatDateTime(mLastRefreshed, stamp) +
                         (mDataUpTo.isEmpty() ? QString() : QStringLiteral(", ") + mDataUpTo));
    } else {
        mStatus->setStyleSheet(QString());
        mStatus->clear();
    }
    // The minute timer runs whenever an error sits over existing figures, loading or not; these
    // are the states whose text carries the age.
    if (!mError.isEmpty() && mLastRefreshed.isValid())
        mAgeTimer->start();
    else
        mAgeTimer->stop();
}

// Restarts from nothing, dropping any previous job and its figures first. An empty conninfo leaves
// the page stopped, and the first refresh runs at once rather than at the first tick.
void HalamanAwalPage::start(const QString &conninfo) {
    stop();
    if (conninfo.isEmpty())
        return;
    mConninfo = conninfo;
    // The worker takes its own shared copy of the job, so the job stays alive until the worker
    // ends even after mJob is reset.
    mJob = std::make_shared<Job>();
    mJob->conninfo = conninfo;
    mTimer->start();
    refresh();
}

void HalamanAwalPage::waitForWorker() {
    if (!mWorker)
        return;
    // A cancel sent while the worker is still connecting finds no statement; it is sent again until the
    // worker has ended.
    if (mJob)
        mJob->stopping = true;
    // Waits in 100 ms slices and cancels again between them, so the page's thread blocks until the
    // worker thread has returned.
    do {
        if (mJob)
            mJob->connection.cancel();
    } while (!mWorker->wait(QDeadlineTimer(100)));
    delete mWorker;
    mWorker = nullptr;
}

// The timer is stopped before the worker is joined, so no tick starts a new refresh during the
// stop. All shown state is then cleared, leaving the page blank until the next start().
void HalamanAwalPage::stop() {
    mTimer->stop();
    ++mGeneration; // whatever a running worker still reports is dropped
    waitForWorker();
    mRunning = false;
    mJob.reset();
    mConninfo.clear();
    mRows.clear();
    mLastRefreshed = QDateTime();
    mDataUpTo.clear();
    mError.clear();
    mAgeTimer->stop();
    clearTiles();
    mStatus->clear();
}

// Ignored while a worker runs or before start(), so the button, F5 and the timer never overlap.
// mRunning is cleared only by finished() or stop().
void HalamanAwalPage::refresh() {
    if (mRunning || !mJob)
        return;
    if (mWorker) { // the previous worker has reported; let it go
        // The worker has already queued its result by now, so this wait ends as soon as its thread
        // function returns.
        mWorker->wait();
        delete mWorker;
        mWorker = nullptr;
    }
    mRunning = true;
    showStatus();
    // Each refresh raises the generation and the worker carries it back; finished() drops any
    // answer whose generation is no longer current.
    const quint64 generation = ++mGeneration;
    std::shared_ptr<Job> job = mJob;
    // The worker holds the page only through a QPointer, so a page deleted in the meantime is seen
    // as null instead of dangling.
    QPointer<HalamanAwalPage> page(this);
    // Runs on its own thread. It opens the job's connection on first use, copies the summary rows
    // into plain values, and turns database and standard errors into a text instead of letting
    // them leave the thread.
    mWorker = QThread::create([job, page, generation] {
        QVector<HalamanAwalRow> rows;
        QString error;
        try {
            if (!job->connection.isOpen())
                job->connection.open(job->conninfo);
            // A stop requested during the connect ends the thread here without reporting; stop()
            // has already reset the page's state.
            if (job->stopping)
                return;
            const QueryResult result =
                job->connection.exec(QStringLiteral("select * from orvena_db3.fhalaman_awal()"), {},
                                     QStringLiteral("Halaman Awal"));
            for (int i = 0; i < result.rowCount(); ++i) {
                HalamanAwalRow row;
                row.jenis = text(result, i, "jenis");
                row.kode = text(result, i, "kode");
                row.kdSubLokasi = text(result, i, "kd_sub_lokasi");
                row.kdItem = text(result, i, "kd_item");
                row.kdWarna = text(result, i, "kd_warna");
                row.noBatch = text(result, i, "no_batch");
                // Numbers and dates go through QVariant conversion, so a null kg or count becomes
                // 0 and a null date becomes invalid.
                row.kg = result.value(QStringLiteral("kg"), i).toDouble();
                row.pcs = result.value(QStringLiteral("pcs"), i).toDouble();
                row.jumlah = result.value(QStringLiteral("jumlah"), i).toLongLong();
                row.opr = text(result, i, "opr");
                row.sejak = result.value(QStringLiteral("sejak"), i).toDateTime();
                row.tglAwal = result.value(QStringLiteral("tgl_awal"), i).toDate();
                row.tglAkhir = result.value(QStringLiteral("tgl_akhir"), i).toDate();
                rows << row;
            }
            // Figures read from a standby say how current they are.
            job->dataUpTo = DocumentSession::dataUpTo(job->connection);
        } catch (const DbError &e) {
            error = e.userText();
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        }
        // Delivered on the page's thread; dropped with the page when it is gone by then.
        QMetaObject::invokeMethod(
            page.data(), [page, generation, rows, error] {
                if (page)
                    page->finished(generation, rows, error);
            },
            Qt::QueuedConnection);
    });
    mWorker->setObjectName(QStringLiteral("HalamanAwalWorker"));
    mWorker->start();
}

// Answers from a superseded refresh are ignored. On failure the previous rows, tiles and refresh
// time stay and only the error is recorded; on success the error is cleared, the time is taken
// from mClock and the tiles are rebuilt.
void HalamanAwalPage::finished(quint64 generation, const QVector<HalamanAwalRow> &rows, const QString &error) {
    if (generation != mGeneration)
        return;
    mRunning = false;
    mError = error;
    if (error.isEmpty()) {
        mRows = rows;
        mLastRefreshed = mClock();
        rebuildTiles();
        // Figures read from a standby say how current they are.
        mDataUpTo = mJob ? mJob->dataUpTo : QString();
    }
    showStatus();
    // Emitted after failures as well as successes.
    emit refreshed();
}

// Maps a summary row's kind and code to the menu entry its tile opens. An empty result leaves a
// tile without its own action disabled.
QString HalamanAwalPage::menuNameFor(const QString &jenis, const QString &kode) {
    if (jenis == QLatin1String("MINUS") || jenis == QLatin1String("WIP")) {
        if (kode == QLatin1String("10"))
            return QStringLiteral("InfoMutasiHasilZiridaru1");
        if (kode == QLatin1String("21"))
            return QStringLiteral("InfoWIP2");
        if (kode == QLatin1String("22"))
            return QStringLiteral("InfoMutasiHasilProduksi2");
        if (kode == QLatin1String("30"))
            return QStringLiteral("InfoMutasiStok1");
        return {};
    }
    if (jenis == QLatin1String("PERMINTAAN"))
        return QStringLiteral("EksekusiUnpost1");
    if (jenis == QLatin1String("KUNCI"))
        return QStringLiteral("ProsesAwalTahun1");
    if (jenis == QLatin1String("BELUM_POST")) {
        // The document screen of the code: its first visible menu entry, else its first entry at all.
        QString hidden;
        for (const DispatchEntry &entry : dispatchTable()) {
            // Entries are scanned in table order, and only those with at least three codes whose
            // first code equals the row's code are considered. Example: a hidden match followed by
            // a visible one returns the visible one.
            if (entry.codes.size() < 3 || entry.codes.first() != kode)
                continue;
            const MenuEntry *item = findMenuEntry(entry.name);
            if (item && item->visible)
                return entry.name;
            if (hidden.isEmpty())
                hidden = entry.name;
        }
        // Empty when no entry matches at all.
        return hidden;
    }
    return {};
}

void HalamanAwalPage::takeKeyboard() {
    // The first tile gets the focus only when tiles exist and no load is running; otherwise the
    // refresh button does.
    QPushButton *first = !mRunning && !mTiles.isEmpty() ? mTiles.first() : mBtnRefresh;
    first->show(); // a tile just made shows with the next turn of the event loop
    first->setFocus(Qt::OtherFocusReason);
}

QVector<QPushButton *> HalamanAwalPage::tiles() const {
    return mTiles;
}

QPushButton *HalamanAwalPage::tile(const QString &objectName) const {
    for (QPushButton *t : mTiles) {
        if (t->objectName() == objectName)
            return t;
    }
    return nullptr;
}

void HalamanAwalPage::clearTiles() {
    // Deleting a tile also removes it from the tile layout.
    for (QPushButton *t : std::as_const(mTiles))
        delete t;
    mTiles.clear();
}

// A tile with its own action is connected to that action; otherwise a click emits openRequested
// with the menu name and the period. The tile is enabled when it has either one.
QPushButton *HalamanAwalPage::addTile(const QString &objectName, const QString &menuName, const QString &caption,
                                      bool alarm, const QDate &from, const QDate &to, std::function<void()> open) {
    auto *t = new Tile(caption, mTileArea);
    t->setObjectName(objectName);
    t->setProperty("menuName", menuName);
    // Return on a tile reached by Tab opens it, as Space does.
    t->setAutoDefault(true);
    t->setStyleSheet(alarm ? QStringLiteral("QPushButton { text-align: left; padding: 6px; font-weight: bold; "
                                            "color: white; background: #c00000; }")
                           : QStringLiteral("QPushButton { text-align: left; padding: 6px; }"));
    t->setEnabled(!menuName.isEmpty() || open);
    if (open)
        connect(t, &QPushButton::clicked, this, std::move(open));
    else
        connect(t, &QPushButton::clicked, this,
                [this, menuName, from, to] { emit openRequested(menuName, from, to); });
    // Inserted just before the final stretch, so tiles keep the order they were added in, top to
    // bottom.
    mTileLayout->insertWidget(mTileLayout->count() - 1, t);
    mTiles << t;
    return t;
}

// Groups the rows by kind and stage code. Tiles are then built in a fixed order: below-zero stock
// in red, work in progress, unposted documents, unpost requests, then the lock. QMap keeps each
// group sorted by code, so within one kind the tiles follow code order.
void HalamanAwalPage::rebuildTiles() {
    clearTiles();
    // Stock below nothing, per stage, first.
    QMap<QString, QStringList> minus;
    QMap<QString, QStringList> minusFirstKey; // the place, item, colour and batch of a red tile's first line
    QMap<QString, QStringList> wip;
    QMap<QString, QStringList> unposted;
    QMap<QString, qint64> unpostedCount;
    QMap<QString, std::pair<QDate, QDate>> unpostedPeriod;
    // These point into mRows, which is not changed while tiles are built. When several rows of one
    // of these kinds arrive, the last one wins.
    const HalamanAwalRow *requests = nullptr;
    const HalamanAwalRow *lock = nullptr;
    for (const HalamanAwalRow &row : std::as_const(mRows)) {
        if (row.jenis == QLatin1String("MINUS")) {
            QStringList where = {row.kdSubLokasi, row.kdItem};
            if (!row.kdWarna.isEmpty())
                where << QStringLiteral("warna ") + row.kdWarna;
            if (!row.noBatch.isEmpty())
                where << QStringLiteral("batch ") + row.noBatch;
            // Only the first row of each stage becomes the key passed to belowNothingRequested.
            if (!minusFirstKey.contains(row.kode))
                minusFirstKey.insert(row.kode, {row.kdSubLokasi, row.kdItem, row.kdWarna, row.noBatch});
            minus[row.kode] << where.join(QLatin1Char(' ')) + QStringLiteral(": ") + quantities(row.kg, row.pcs);
        } else if (row.jenis == QLatin1String("WIP")) {
            // "Dalam Proses" before "Hasil Proses"
            QStringList &lines = wip[row.kode];
            const QString line = sideName(row.kode, row.kdSubLokasi) + QStringLiteral(": ") +
                                 quantities(row.kg, row.pcs, unitOf(row.kode, row.kdSubLokasi));
            // Example: rows HASIL and then PROSES for one stage still list the PROSES line first.
            if (row.kdSubLokasi == QLatin1String("PROSES"))
                lines.prepend(line);
            else
                lines << line;
        } else if (row.jenis == QLatin1String("BELUM_POST")) {
            const QString who = row.opr.isEmpty() ? QStringLiteral("(tanpa operator)") : row.opr;
            unposted[row.kode] << QStringLiteral("%1: %2 dok. sejak %3")
                                      .arg(who)
                                      .arg(row.jumlah)
                                      .arg(formatDateTime(row.sejak, kWhen));
            // Counts add up across operators. The period widens to the earliest valid start and
            // the latest valid end; for example, periods 3–5 and 1–4 make 1–5.
            unpostedCount[row.kode] += row.jumlah;
            auto &[from, to] = unpostedPeriod[row.kode];
            if (row.tglAwal.isValid() && (!from.isValid() || row.tglAwal < from))
                from = row.tglAwal;
            if (row.tglAkhir.isValid() && (!to.isValid() || row.tglAkhir > to))
                to = row.tglAkhir;
        } else if (row.jenis == QLatin1String("PERMINTAAN")) {
            requests = &row;
        } else if (row.jenis == QLatin1String("KUNCI")) {
            lock = &row;
        }
    }
    for (auto it = minus.cbegin(); it != minus.cend(); ++it) {
        const QString stage = it.key();
        const QStringList key = minusFirstKey.value(stage);
        // Below-zero tiles open through their own signal with the stage and the first row's key;
        // their menu name serves only as the tile property and to decide enabling.
        addTile(QStringLiteral("TileMinus") + stage, menuNameFor(QStringLiteral("MINUS"), stage),
                QStringLiteral("STOK DI BAWAH NOL ! ") + stageName(stage) + QLatin1Char('\n') +
                    it.value().join(QLatin1Char('\n')),
                true, {}, {}, [this, stage, key] { emit belowNothingRequested(stage, key); });
    }
    // Work-in-progress tiles pass no period of their own.
    for (auto it = wip.cbegin(); it != wip.cend(); ++it) {
        addTile(QStringLiteral("TileWip") + it.key(), menuNameFor(QStringLiteral("WIP"), it.key()),
                stageName(it.key()) + QLatin1Char('\n') + it.value().join(QLatin1Char('\n')));
    }
    // Each code's lines start with the operator's name, so sorting them as text orders them by
    // operator.
    for (auto it = unposted.begin(); it != unposted.end(); ++it)
        it.value().sort();
    for (auto it = unposted.cbegin(); it != unposted.cend(); ++it) {
        // Either date stays invalid when no row of that code had one, and it is passed on as it
        // is.
        const auto [from, to] = unpostedPeriod.value(it.key());
        addTile(QStringLiteral("TileBelumPost") + it.key(), menuNameFor(QStringLiteral("BELUM_POST"), it.key()),
                QStringLiteral("%1: %2 dokumen belum di-POST > 2 hari")
                        .arg(it.key())
                        .arg(unpostedCount.value(it.key())) +
                    QLatin1Char('\n') + it.value().join(QLatin1Char('\n')),
                false, from, to);
    }
    if (requests) {
        QString caption = QStringLiteral("Permintaan Unpost: %1 belum dieksekusi").arg(requests->jumlah);
        // The "since" line is added only when requests are pending and their time is valid.
        if (requests->jumlah > 0 && requests->sejak.isValid())
            caption += QStringLiteral("\nsejak ") + formatDateTime(requests->sejak, kWhen);
        addTile(QStringLiteral("TilePermintaan"), menuNameFor(QStringLiteral("PERMINTAAN"), {}), caption, false,
                requests->tglAwal, requests->tglAkhir);
    }
    if (lock) {
        // An invalid time means no lock date, which is shown as not locked.
        QString caption = QStringLiteral("Kunci Transaksi s/d ") +
                          (lock->sejak.isValid() ? formatDateTime(lock->sejak, QStringLiteral("dd/mm/yyyy"))
                                                 : QStringLiteral("(tidak dikunci)"));
        if (!lock->opr.isEmpty())
            caption += QStringLiteral("\noleh ") + lock->opr;
        addTile(QStringLiteral("TileKunci"), menuNameFor(QStringLiteral("KUNCI"), {}), caption);
    }
}
