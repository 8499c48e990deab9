#pragma once

#include <QDialog>

class Dataset;
class DataGrid;
class QLineEdit;
class QPushButton;
class TDMFrm;

// "Daftar Unpost Nota": unposts a document at once by its number and keeps a log of it. "&Tambah" opens
// the entry; "&UnPost" logs the number (blanks trimmed, its transaction code, the logon user in upper case,
// the server's time, "SUKSES") and unposts the document in one unit of work, so a refused unposting (unknown
// number, locked period, no supervisor) shows the database's reason and leaves neither the log row nor any
// change. An empty number gives "Silahkan Masukkan No.Nota Unpostnya..."; a number of blanks only is
// refused by the log's required number.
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

    TDMFrm &mSession;
    Dataset *mLog = nullptr;
    DataGrid *mGrid = nullptr;
    QLineEdit *mNumber = nullptr;
    QLineEdit *mReason = nullptr;
    QPushButton *mAdd = nullptr;
    QPushButton *mUnpost = nullptr;
    bool mShown = false;
};
