#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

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
};

// The start page of a supervisor: tiles with the work in process of every stage, the documents left
// unposted for more than two days, the open unpost requests, the transaction lock date and, first and in
// red, any stock figure below nothing. Each tile opens the screen behind it through the main window's menu
// entry (openRequested), so the user's rights apply as from the menu.
//
// The figures come from one server call on a connection of the page's own, run in a worker thread: the
// window stays responsive while it runs; a refresh asked for meanwhile is ignored; a failure is written on
// the page. Refreshed by its button, by F5 and every few minutes.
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

signals:
    // A tile was chosen: open what the menu entry `menuName` opens.
    void openRequested(const QString &menuName);
    // A refresh ended (figures shown or a failure written).
    void refreshed();

private:
    struct Job;
    void finished(quint64 generation, const QVector<HalamanAwalRow> &rows, const QString &error);
    void rebuildTiles();
    QPushButton *addTile(const QString &objectName, const QString &menuName, const QString &text,
                         bool alarm = false);
    void clearTiles();
    void waitForWorker();

    QPushButton *mBtnRefresh;
    QLabel *mStatus;
    QWidget *mTileArea;
    QVBoxLayout *mTileLayout;
    QTimer *mTimer;
    QVector<QPushButton *> mTiles;
    QVector<HalamanAwalRow> mRows;
    QString mConninfo;
    std::shared_ptr<Job> mJob;
    QThread *mWorker = nullptr;
    bool mRunning = false;
    quint64 mGeneration = 0;
};
