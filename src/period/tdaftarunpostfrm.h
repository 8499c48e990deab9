#pragma once

#include <QDialog>

class Dataset;
class DataGrid;
class QLineEdit;
class QPushButton;
class TDMFrm;

// "Daftar Unpost Nota": unposts a document at once by its number and keeps a log of it. "&Tambah" opens
// the entry; "&UnPost" unposts the document and logs the number (blanks trimmed, its transaction code, the
// logon user in upper case, the server's time, "SUKSES") in one unit of work; the list shows the row once
// that is committed. A refused unposting (unknown number, locked period) changes nothing; it is logged
// "GAGAL" with the database's reason under "KETERANGAN" (when the server takes the row at all) and the
// message "UnPost NO.NOTA : <number> GAGAL !" gives the reason too. An empty number gives "Silahkan Masukkan
// No.Nota Unpostnya..."; a number of blanks only is refused as the log's required number.
class TDaftarUnpostFrm : public QDialog {
    Q_OBJECT
public:
    explicit TDaftarUnpostFrm(TDMFrm &session, QWidget *parent = nullptr);
    ~TDaftarUnpostFrm() override;

    Dataset &QLog() const { return *mLog; }
    DataGrid *wwDBGrid1() const { return mGrid; }
    QLineEdit *ENoNota() const { return mNumber; }
    QLineEdit *EAlasan() const { return mReason; }
    QPushButton *BtnTambah() const { return mAdd; }
    QPushButton *BtnUnPost() const { return mUnpost; }

    void FormShow();
    void BtnTambahClick();
    // False when refused or failed.
    bool BtnUnPostClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setEntryOpen(bool open);
    // Stores a log row of `number` with `status` and `reason` (its "KETERANGAN"); throws DbError.
    void writeLogRow(const QString &number, const QString &status, const QString &reason);
    // Reads the log again; keeps what it showed when it cannot.
    void reloadLog();
    // Widens the dialog (within the screen) so that the list's columns are in sight side by side: a list
    // narrower than its columns hides STATUS at its right edge.
    void fitToColumns();

    TDMFrm &mSession;
    Dataset *mLog = nullptr;
    DataGrid *mGrid = nullptr;
    QLineEdit *mNumber = nullptr;
    QLineEdit *mReason = nullptr;
    QPushButton *mAdd = nullptr;
    QPushButton *mUnpost = nullptr;
    bool mShown = false;
};
