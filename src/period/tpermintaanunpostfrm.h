#pragma once

#include "unpostlist.h"

class QRadioButton;

// "Permintaan Unpost Bukti": the unpost requests of one document family. "&Add" files a new request (ticket
// from the sequence, "BARU", the logged-in user; the kind box's text as its family) through the record
// dialog with the document number and the reason; a request cannot be changed afterwards ("Maaf, tidak bisa
// di-EDIT, buat NO TIKET baru saja !"): a wrong one is corrected by filing a new one. "&Print" shows the
// request form of the current row ("Print Unpost", with the second signature "Dept.Head F&A" when "Finance"
// is ticked) or the list ("Browse Unpost").
class TPermintaanUnpostFrm : public UnpostList {
    Q_OBJECT
public:
    explicit TPermintaanUnpostFrm(TDMFrm &session, QWidget *parent = nullptr);

    QComboBox *cbJenis() const { return kindBox(); }
    QPushButton *BtnAdd() const { return mAdd; }
    QPushButton *BtnPrint() const { return mPrint; }
    QRadioButton *rbPrintUnpost() const { return mPrintForm; }
    QRadioButton *rbBrowseUnpost() const { return mPrintList; }
    QCheckBox *cbFinance() const { return mFinance; }

    // The record dialog of the new request; nullptr when refused.
    RecordView *BtnAddClick();
    void BtnPrintClick();

private:
    void printForm();

    QPushButton *mAdd = nullptr;
    QPushButton *mPrint = nullptr;
    QRadioButton *mPrintForm = nullptr;
    QRadioButton *mPrintList = nullptr;
    QCheckBox *mFinance = nullptr;
};
