#pragma once

#include "periodinfoscreen.h"

class QLabel;
class QLineEdit;
class QComboBox;

// "Info Mutasi Stok": the coloured-yarn warehouse's stock place for a period. Page "Mutasi Per Konstruksi"
// per item and colour: the book opening (the stock places and the yarn then at the doubling partner), every
// kind of receipt and issue, the book closing (AKHIR), the yarn at the doubling partner (opening, sent,
// received, SISADOUBLING) and the physical stock (FISIK), sorted by the columns typed in "Urut menurut :". Page "Mutasi Per Warna" per construction and colour with the movement history of the row.
class TInfoMutasiGWWarnaPage;
class TInfoMutasiGWFrm : public PeriodInfoScreen {
    Q_OBJECT
public:
    explicit TInfoMutasiGWFrm(DocumentSession &session, QWidget *parent = nullptr);

    QLineEdit *sortBox() const { return mSort; }
    TInfoMutasiGWWarnaPage *colourPage() const { return mColourPage; }
    void setScreenCodes(const QStringList &codes) override;
    void applyPageRights(bool exportRight, bool designRight);

private:
    QLineEdit *mSort = nullptr;
    TInfoMutasiGWWarnaPage *mColourPage = nullptr;
};

// The page "Mutasi Per Warna" of "Info Mutasi Stok".
class TInfoMutasiGWWarnaPage : public PeriodInfoScreen {
    Q_OBJECT
public:
    explicit TInfoMutasiGWWarnaPage(DocumentSession &session, QWidget *parent = nullptr);
    ~TInfoMutasiGWWarnaPage() override;

    QCheckBox *historyBox() const { return mShowHistory; }
    QWidget *historyPane() const { return mHistoryPane; }
    QLabel *historyHeading() const { return mHistoryHeading; }
    Dataset &QRiwayat() const { return *mHistory; }
    DataGrid *historyGrid() const { return mHistoryGrid; }
    // Reloads the history of the current row.
    void loadHistory();

private:
    std::unique_ptr<Dataset> mHistory;
    QCheckBox *mShowHistory = nullptr;
    QWidget *mHistoryPane = nullptr;
    QLabel *mHistoryHeading = nullptr;
    DataGrid *mHistoryGrid = nullptr;
};

// "Info Mutasi Stok 2": per item ("PER KONSTRUKSI") or per item and colour ("PER WARNA") in and out of the
// warehouse's stock, read from `finfo_mutasigw`.
class TInfoMutasiGW2Frm : public PeriodInfoScreen {
    Q_OBJECT
public:
    explicit TInfoMutasiGW2Frm(DocumentSession &session, QWidget *parent = nullptr);
    QComboBox *groupingBox() const { return mGrouping; }
    QLineEdit *sortBox() const { return mSort; }

private:
    QComboBox *mGrouping = nullptr;
    QLineEdit *mSort = nullptr;
};

PeriodInfoScreen *openInfoMutasiGWFrm(const QString &menuItem, const QString &caption, const QStringList &codes);
PeriodInfoScreen *openInfoMutasiGW2Frm(const QString &menuItem, const QString &caption, const QStringList &codes);
