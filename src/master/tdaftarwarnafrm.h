#pragma once

#include <QWidget>

class DataGrid;
class Dataset;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDMFrm;

// "Warna": every colour of the colour table in one grid, edited in place. Approved colours (ISFIXED "1") are
// the ones the document screens offer; unticking the mark takes a colour out of their lists at their next
// refresh while it stays here.
//
// Browse mode shows the list read-only; "E&diting" lets the user change, insert (Insert, or Enter past the
// last row) and delete (Ctrl+Delete) rows, each row stored when the user leaves it; "&Simpan" stamps the row
// being edited with the server's time and user, stores it and returns to browse mode. Back to browse mode
// and filtering are refused while "&Simpan" is pending ("Simpan/ Posting Data Dulu !", "Mode CARI berfungsi
// jika perubahan data sudah di-POSTING/ SIMPAN !").
//
// "Filte&r" lists the approved colours in which any column contains the "Cari Data" text (bound, never pasted
// into the query), ordered by the grid's leftmost column. A title click sorts by that column, ascending and
// descending in turn; a column that is not stored is refused with "Maaf, tidak bisa diurutkan menurut " +
// field + " !". With "Otomatis" ticked, typing moves to the first row whose leftmost column begins with the
// text, ignoring case. The grid's column layout is kept in the user's settings under "Korundal Master".
class TDaftarWarnaFrm : public QWidget {
    Q_OBJECT
public:
    explicit TDaftarWarnaFrm(TDMFrm &session, QWidget *parent = nullptr);
    ~TDaftarWarnaFrm() override;

    Dataset &Qmaster() const { return *mMaster; }
    DataGrid *wwDBGrid3() const { return mGrid; }
    QLabel *headerPanel() const { return mHeaderPanel; }
    QLineEdit *ECari2() const { return mSearch; }
    QCheckBox *cbOtomatis2() const { return mAutomatic; }
    QPushButton *BtnSimpan() const { return mSave; }
    QToolButton *BtnBrowse() const { return mBrowseButton; }
    QToolButton *BtnEditing() const { return mEditingButton; }
    QLabel *recordCount() const { return mCount; }
    bool isEditingMode() const { return mEditingMode; }
    // The current sort direction: "", " ASC" or " DESC".
    const QString &sortDirection() const { return mDirection; }
    // The field of the grid's leftmost column.
    QString leftmostField() const;

    // The settings group that keeps the grid's column layout.
    static inline const QString SettingsOrganization = QStringLiteral("Korundal Master");

    void TabSheet3Show();
    void BtnEditingClick();
    // False when refused.
    bool BtnBrowseClick();
    // False when storing failed ("&Simpan" stays enabled).
    bool BtnSimpanClick();
    void wwDBGrid3TitleButtonClick(const QString &field);
    void cbOtomatis2Click();
    void ECari2Change(const QString &text);
    // False when refused.
    bool BtnfilterClick();
    // Editing mode: a new row, and deleting the current row (after "Hapus data ini ?").
    bool insertRow();
    bool deleteRow();
    QString BtnExportClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void reload();
    void setEditingMode(bool on);
    void updateCount();

    TDMFrm &mSession;
    Dataset *mMaster = nullptr;
    DataGrid *mGrid = nullptr;
    QLabel *mHeaderPanel = nullptr;
    QToolButton *mBrowseButton = nullptr;
    QToolButton *mEditingButton = nullptr;
    QLineEdit *mSearch = nullptr;
    QCheckBox *mAutomatic = nullptr;
    QPushButton *mFilter = nullptr;
    QPushButton *mSave = nullptr;
    QLabel *mCount = nullptr;
    bool mEditingMode = false;
    bool mLoaded = false;
    bool mFiltered = false;
    QString mFilterText;
    QString mDirection;
};
