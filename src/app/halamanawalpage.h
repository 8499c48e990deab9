#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QThread;

// One row of orvena_db3.fhalaman_awal(): what the start page's tiles show.
struct HalamanAwalRow {
    QString jenis; // MINUS, WIP, BELUM_POST, PERMINTAAN, KUNCI
    QString kode;  // stage or transaction code
    QString kdSubLokasi;
    QString kdItem;
    QString kdWarna;
    QString noBatch;
    double kg = 0;
    double pcs = 0;
    qint64 jumlah = 0;
    QString opr;
    QDateTime sejak;
    // The period in which the screen behind the figure lists what it counts (unposted documents by their
    // date, unpost requests by the day filed); invalid for the others.
    QDate tglAwal;
    QDate tglAkhir;
};

// The start page of a supervisor: tiles with the work in process of every stage, the documents left
// unposted for more than two days, the open unpost requests, the transaction lock date and, first and in
// red, any stock figure below nothing. Each tile shows its whole text, wrapped to the page's width. Each tile
// opens the screen behind it through the main window's menu entry (openRequested), so the user's rights
// apply as from the menu; the unposted documents' and the requests' tiles ask for the period that holds what
// they count. A red tile asks for the list of its stage's figures below nothing (belowNothingRequested), the
// rows it counts, with its first row to be shown current.
//
// The figures come from one server call on a connection of the page's own, run in a worker thread: the
// window stays responsive while it runs; a refresh asked for meanwhile is ignored; a failure (the server down
// among others) is written on the page, which keeps the last figures and says how old they are, minute by
// minute. Refreshed by its button, by F5 anywhere in the window that holds the page, and every few minutes.
class HalamanAwalPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultInterval = 5 * 60 * 1000; // five minutes

    explicit HalamanAwalPage(QWidget *parent = nullptr);
    ~HalamanAwalPage() override;

    // The connection string of the page's own connection (the logged-on user's); starts the periodic
    // refresh and refreshes at once. An empty string stops everything and empties the page.
    void start(const QString &conninfo);
    void stop();
    // Asks for the figures again; nothing when a refresh is running.
    void refresh();
    bool isRefreshing() const { return mRunning; }
    // Puts the keyboard on the page: on its first tile (the alarm, when there is one), else on its refresh
    // button; Tab goes on to the other tiles.
    void takeKeyboard();

    void setInterval(int milliseconds);
    int interval() const;

    QPushButton *refreshButton() const { return mBtnRefresh; }
    QLabel *statusLabel() const { return mStatus; }
    // The tiles in the order shown (each a button with the property "menuName").
    QVector<QPushButton *> tiles() const;
    QPushButton *tile(const QString &objectName) const;
    const QVector<HalamanAwalRow> &rows() const { return mRows; }

    // The menu entry a tile of `jenis` and `kode` opens ("" for none).
    static QString menuNameFor(const QString &jenis, const QString &kode);

    // The clock the page stamps its figures with and measures their age by (the workstation's by default).
    void setClock(std::function<QDateTime()> clock);
    // When the figures on show were read; invalid before the first good refresh.
    QDateTime lastRefreshed() const { return mLastRefreshed; }
    // "17 menit yang lalu": how long before `now` the moment `then` was.
    static QString ageText(const QDateTime &then, const QDateTime &now);

signals:
    // A tile was chosen: open what the menu entry `menuName` opens, for the period `from` .. `to` when both
    // are valid (what the tile counts lies in it).
    void openRequested(const QString &menuName, const QDate &from, const QDate &to);
    // A red tile was chosen: list the figures below nothing of `stage` with the row of `key` (place, item,
    // colour, batch; "" where the figure has none) current: the tile's first line.
    void belowNothingRequested(const QString &stage, const QStringList &key);
    // A refresh ended (figures shown or a failure written).
    void refreshed();

private:
    struct Job;
    void finished(quint64 generation, const QVector<HalamanAwalRow> &rows, const QString &error);
    void rebuildTiles();
    // A tile that emits openRequested for `menuName` (disabled without one) or, given `open`, runs that.
    QPushButton *addTile(const QString &objectName, const QString &menuName, const QString &text,
                         bool alarm = false, const QDate &from = {}, const QDate &to = {},
                         std::function<void()> open = {});
    void clearTiles();
    void waitForWorker();
    // Writes the status line from the state: loading, failed (with the age of the figures kept) or fresh.
    void showStatus();
    // Gives "&Refresh (F5)" its Alt+R while `focus` is outside the frame's child windows, takes it away
    // while a child window has the keyboard.
    void scopeKeys(QWidget *focus);

    QPushButton *mBtnRefresh;
    QLabel *mStatus;
    QWidget *mTileArea;
    QVBoxLayout *mTileLayout;
    QTimer *mTimer;
    QTimer *mAgeTimer;
    QVector<QPushButton *> mTiles;
    QVector<HalamanAwalRow> mRows;
    QString mConninfo;
    std::shared_ptr<Job> mJob;
    QThread *mWorker = nullptr;
    bool mRunning = false;
    quint64 mGeneration = 0;
    std::function<QDateTime()> mClock;
    QDateTime mLastRefreshed;
    QString mDataUpTo; // "data s/d ..." of the figures on show when read from a standby
    QString mError; // the last refresh's failure; "" after a good one
};
