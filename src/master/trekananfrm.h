#pragma once

#include "masterscreen.h"

class DatePicker;

// The outside firms of one kind ("SUPLIER" lists the suppliers, any other kind the customers), listed by
// their registration date: "Tgl. Awal Terdaftar" to "Tgl. Akhir" (the whole last day counts; changing the
// start moves the end to the end of the start's month; a start after the end is refused with "Tgl. Akhir
// harus lebih besar dari Tgl. Awal !"). A new partner shows its kind, the home province, "INDONESIA" and a
// credit limit of 200,000,000 at once and gets its code from the database when it is saved. "Cari Rekanan"
// takes a whole number; other text is refused with the conversion error.
class TRekananFrm : public MasterScreen {
    Q_OBJECT
public:
    TRekananFrm(TDMFrm &session, const QString &partnerKind, QWidget *parent = nullptr);

    // The province of new partners: the company's home province.
    static inline const QString HomeProvince = QStringLiteral("JAWA TENGAH");

    const QString &partnerKind() const { return mKind; }
    DatePicker *vTglAwal() const { return mStart; }
    DatePicker *vTglAkhir() const { return mEnd; }
    QWidget *editor(const QString &field) const;
    QVector<ScreenGrid> screenGrids() const override;

    void vTglAwalChange();

protected:
    bool canLoadBrowse() override;
    void bindBrowse(Dataset &list) override;
    void loadInput(const QString &searchText) override;
    void QMasterNewRecord(Dataset &master) override;
    report::Report browseReport() const override;

private:
    QString mKind;
    DatePicker *mStart = nullptr;
    DatePicker *mEnd = nullptr;
};
