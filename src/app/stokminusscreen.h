#pragma once

#include <QStringList>
#include <QWidget>

class Dataset;
class DataGrid;
class QLabel;
class QPushButton;
class TDMFrm;

// "Stok di Bawah Nol": the stock figures of one stage that are below nothing, one row per place, item, colour
// and batch, with their kilograms and pieces. These are the very rows the start page's red tile of the stage
// counts (orvena_db3.fstok_minus, read by both), so the row behind the alarm is found here with the figure the
// tile shows; the stage's period screens fold such a place into its item's and colour's total.
//
// The red tile opens it on its stage with the tile's first row current. "&Refresh" reads the rows again and
// keeps the current one when it is still below nothing; "&Close" or Escape closes. A read the server refuses
// is told and leaves the list as it was.
class StokMinusScreen : public QWidget {
    Q_OBJECT
public:
    explicit StokMinusScreen(TDMFrm &session, QWidget *parent = nullptr);
    ~StokMinusScreen() override;

    // The stage shown ("30").
    QString stage() const { return mStage; }
    Dataset &QStok() const { return *mRows; }
    DataGrid *grid() const { return mGrid; }
    QLabel *headerPanel() const { return mHeader; }
    QPushButton *button(const QString &objectName) const;

    // Lists the stage's rows and makes the row of `key` (place, item, colour, batch; "" for none) current,
    // else the first. False when the rows could not be read (the reason told).
    bool showStage(const QString &stage, const QStringList &key);
    bool refresh();

private:
    // Moves to the row of `key`; false when the list holds none.
    bool locateKey(const QStringList &key);

    TDMFrm &mSession;
    Dataset *mRows = nullptr;
    DataGrid *mGrid = nullptr;
    QLabel *mHeader = nullptr;
    QLabel *mRead = nullptr;
    QString mStage;
};
