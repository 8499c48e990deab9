#pragma once

#include "numbertowords.h"

#include <QObject>
#include <QString>

// The amount-in-words holder the session keeps: an amount, a language and a currency word, and the amount
// spelled from them (numbertowords.h). Setting any property spells the amount again, so a text assigned to
// HasilKonversi is replaced at once. The session holds one in Indonesian with "Rupiah" (MyKonversi1,
// "Nol Rupiah") and one in English with "Dollar" (MyKonversi2, "Null Dollar").
class TMyKonversi : public QObject {
    Q_OBJECT
public:
    explicit TMyKonversi(QObject *parent = nullptr);
    TMyKonversi(TBahasa bahasa, const QString &satuan, QObject *parent = nullptr);

    double Nilai() const { return mNilai; }
    const QString &HasilKonversi() const { return mHasilKonversi; }
    TBahasa Bahasa() const { return mBahasa; }
    const QString &Satuan() const { return mSatuan; }

    void setNilai(double nilai);
    // Whatever is assigned, the result is the spelled amount.
    void setHasilKonversi(const QString &hasilKonversi);
    void setBahasa(TBahasa bahasa);
    void setSatuan(const QString &satuan);

signals:
    void HasilKonversiChanged(const QString &hasilKonversi);

private:
    void recompute();

    double mNilai = 0;
    TBahasa mBahasa = TBahasa::Indonesia;
    QString mSatuan = QStringLiteral("Rupiah");
    QString mHasilKonversi;
};
