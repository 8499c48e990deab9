#pragma once

#include "widgets/datagrid.h"

#include <QWidget>

class Dataset;
class DatePicker;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class RecordView;
class TDMFrm;

// The list of unpost requests that the request screen and the execution screen share: a header with the
// title, the page "&Daftar Permintaan UNPOST" with the filter panel ("Filter Tanggal", "S/D", the always
// checked "Ikutkan Filter &Tanggal", "Cari Data", "&Otomatis", "Filte&r") over the read-only grid, and a
// bottom panel with the record banner, the members' buttons and the "Spasi Tabel :" row-height box.
//
// The list stays empty until the first "Filte&r" or title click. "Filte&r" lists the requests filed within
// the date range (the end day up to its last second), of the kind when the screen has a kind box, in which
// any stored column contains the "Cari Data" text; the dates and the text are bound, never pasted into the
// query. The first Filter orders by ticket, newest first; later ones by the grid's leftmost column. A title
// click orders by that column, ascending and descending in turn, under the last Filter's condition (all
// requests before any Filter); a display-only column is refused with "Maaf, tidak bisa diurutkan menurut "
// + field + " !".
class UnpostList : public QWidget {
    Q_OBJECT
public:
    ~UnpostList() override;

    TDMFrm &session() const { return mSession; }
    Dataset &QMaster() const { return *mMaster; }
    DataGrid *wwDBGrid1() const { return mGrid; }
    QLabel *headerPanel() const { return mHeader; }
    DatePicker *dtpAwal() const { return mStart; }
    DatePicker *dtpAkhir() const { return mEnd; }
    QCheckBox *cbTanggal() const { return mDateFilter; }
    QLineEdit *ECari() const { return mSearch; }
    QCheckBox *cbOtomatis() const { return mAutomatic; }
    QPushButton *BtnFilter() const { return mFilter; }
    QLabel *LabelRecord() const { return mBanner; }
    QSpinBox *SpinSpasi() const { return mSpacing; }
    // The current sort direction: "", " ASC" or " DESC".
    const QString &sortDirection() const { return mDirection; }
    // The field of the grid's leftmost column.
    QString leftmostField() const;

    void TabSheet1Show();
    void dtpAwalChange();
    void dtpAkhirChange();
    void BtnFilterClick();
    void wwDBGrid1TitleButtonClick(const QString &field);
    void cbOtomatisClick();
    void ECariChange(const QString &text);
    // The record view of the current row (read-only, previous/next); nullptr without a row.
    RecordView *wwDBGrid1DblClick();
    // Returns the path written ("" when cancelled, refused or failed).
    QString BtnExportClick();

protected:
    // `title` the header's text; `columns` the grid's (stored columns and the display-only ones);
    // `kinds` the items of the kind box (none: no kind box).
    UnpostList(TDMFrm &session, const QString &title, const QVector<GridColumn> &columns,
               const QStringList &kinds, QWidget *parent = nullptr);

    // The grid's columns of the request screen (titles as "Tiket") or of the execution screen (titles as
    // "TIKET", with the display-only "KETERANGAN").
    static QVector<GridColumn> listColumns(bool execution);

    // The bottom panel's bar, where the members put their buttons.
    QHBoxLayout *buttonBar() const { return mButtons; }
    QComboBox *kindBox() const { return mKind; }
    // Shows what `action` throws (refusals, database errors); false when it threw.
    bool guarded(const std::function<void()> &action) const;
    // The print stamp of the session's clock, read afresh.
    QString printStamp() const;
    // "PERMINTAAN UNPOST BUKTI" over every request of the list (or only the current one, the memo), in a
    // preview (empty lists print too).
    void printList(bool currentOnly = false);
    // Opens the record dialog "Record View" over the current row with `fields`; the dialog stores the row
    // with its save button; closing it otherwise drops the change.
    RecordView *openRecordDialog(const QVector<struct RecordViewField> &fields, int buttons);

    void showEvent(QShowEvent *event) override;

private:
    void reload(const QString &order);
    void updateBanner();

    TDMFrm &mSession;
    Dataset *mMaster = nullptr;
    DataGrid *mGrid = nullptr;
    QLabel *mHeader = nullptr;
    DatePicker *mStart = nullptr;
    DatePicker *mEnd = nullptr;
    QCheckBox *mDateFilter = nullptr;
    QComboBox *mKind = nullptr;
    QLineEdit *mSearch = nullptr;
    QCheckBox *mAutomatic = nullptr;
    QPushButton *mFilter = nullptr;
    QLabel *mBanner = nullptr;
    QSpinBox *mSpacing = nullptr;
    QHBoxLayout *mButtons = nullptr;
    QStringList mStoredColumns;
    bool mFiltered = false;
    bool mOpenedOnce = false;
    bool mSettingDates = false;
    QString mDirection;
};
