#pragma once

#include "rights/screenform.h"

#include <QWidget>

class DataGrid;
class Dataset;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TDMFrm;

// "Proses Awal Tahun": the year start and the transaction lock, each behind the period-control pass phrase
// ("Masukan kata kunci:"; a wrong one gives "Kata kunci salah!!" and changes nothing).
//
// "Awal Tahun": "P&roses" stores the closing balances of the year before the chosen one as that year's
// opening, for each ticked group in turn ("DP Softcone", "HP Softcone", "DP Pengering", "HP Pengering",
// "Gudang Warna"; the two dyeing groups take part in nothing). Each group is one unit of work in the
// database: it either replaces that year's balances of the group ("Sukses") or keeps the previous ones
// ("Gagal"), and the run goes on with the next group. Every run that passes the year and the pass phrase is
// logged with its outcome per group. An empty year gives "Tahun harus diisi!"; a year that is not a whole
// number ends the run with "Tahun <text> bukan angka !".
//
// "Kunci Transaksi": the lock date, read-only until "&Editing"; "&Simpan" stores the change after the pass
// phrase, "C&ari" and the browse button drop an unsaved change. The database refuses the change to anyone
// but supervisors, and refuses documents dated on or before the lock date.
class TProsesAwalTahunFrm : public QWidget, public ScreenForm {
    Q_OBJECT
public:
    explicit TProsesAwalTahunFrm(TDMFrm &session, QWidget *parent = nullptr);
    ~TProsesAwalTahunFrm() override;

    // The groups of the year start, in the order they run.
    enum Group { SoftconeProcess, SoftconeResult, DyeingProcess, DyeingResult, DryingProcess, DryingResult,
                 Warehouse, GroupCount };

    Dataset &QLog() const { return *mLog; }
    Dataset &QKunci() const { return *mLock; }
    QLabel *headerPanel() const { return mHeader; }
    QToolButton *BtnAwalTahun() const { return mYearPageButton; }
    QToolButton *BtnKunciTransaksi() const { return mLockPageButton; }
    QStackedWidget *pages() const { return mPages; }
    QComboBox *cbTahun() const { return mYear; }
    QPushButton *BtnProses() const { return mRun; }
    QCheckBox *groupBox(Group group) const { return mGroups[group]; }
    QLabel *resultLabel(Group group) const { return mResults[group]; }
    DataGrid *wwDBGrid1() const { return mLogGrid; }
    DataGrid *wwDBGrid2() const { return mLockGrid; }
    QToolButton *BtnEditing() const { return mEditing; }
    QToolButton *BtnBrowse() const { return mBrowse; }
    QLineEdit *ECari() const { return mSearch; }
    QPushButton *BtnCari() const { return mFind; }
    QPushButton *BtnSimpan() const { return mSave; }

    void TabAwalTahunShow();
    void TabKunciShow();
    void BtnProsesClick();
    void BtnEditingClick();
    void BtnBrowseClick();
    void BtnCariClick();
    // False when nothing was stored.
    bool BtnSimpanClick();

private:
    // Asks for the pass phrase; false (after "Kata kunci salah!!" or the database's refusal) unless right.
    bool passPhraseAccepted();
    void setEditing(bool on);

    TDMFrm &mSession;
    Dataset *mLog = nullptr;
    Dataset *mLock = nullptr;
    QLabel *mHeader = nullptr;
    QToolButton *mYearPageButton = nullptr;
    QToolButton *mLockPageButton = nullptr;
    QStackedWidget *mPages = nullptr;
    QComboBox *mYear = nullptr;
    QPushButton *mRun = nullptr;
    QCheckBox *mGroups[GroupCount] = {};
    QLabel *mResults[GroupCount] = {};
    DataGrid *mLogGrid = nullptr;
    DataGrid *mLockGrid = nullptr;
    QToolButton *mEditing = nullptr;
    QToolButton *mBrowse = nullptr;
    QLineEdit *mSearch = nullptr;
    QPushButton *mFind = nullptr;
    QPushButton *mSave = nullptr;
};
