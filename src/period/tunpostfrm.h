#pragma once

#include "unpostlist.h"

// "Eksekusi Unpost Bukti": the unpost requests of every family. "&Unpost" releases the current request with
// a message to the requester: the record dialog shows its number (read-only) and "Pesan Admin"; saving
// stores it "OK" with the executor, and the database then unposts the document and marks the request
// "SUKSES" (or refuses with its reason, and the request stays as it was). A "SUKSES" request is final
// ("Status SUKSES tidak bisa dieksekusi lagi !"); requests are not filed here ("Maaf, tidak bisa buat NO
// TIKET baru disini !"). "&Print" prints the list, "Print &Memo" the current request. The display-only "KETERANGAN" shows the reason with the executor's message.
class TUnpostFrm : public UnpostList {
    Q_OBJECT
public:
    explicit TUnpostFrm(TDMFrm &session, QWidget *parent = nullptr);

    QPushButton *BtnUnpost() const { return mUnpost; }
    QPushButton *BtnPrint() const { return mPrint; }
    QPushButton *BtnPrintMemo() const { return mMemo; }

    // The record dialog of the release; nullptr when refused.
    RecordView *BtnUnpostClick();

private:
    QPushButton *mUnpost = nullptr;
    QPushButton *mPrint = nullptr;
    QPushButton *mMemo = nullptr;
};
