/*
 * Keeps the spelled amount in step with amount, language and currency: each setter stores its
 * value and calls recompute, which spells the amount anew through numberToWords and emits
 * HasilKonversiChanged only when the text differs.
 */
#include "tmykonversi.h"

TMyKonversi::TMyKonversi(QObject *parent)
    : QObject(parent) {
    recompute();
}

TMyKonversi::TMyKonversi(TBahasa bahasa, const QString &satuan, QObject *parent)
    : QObject(parent)
    , mBahasa(bahasa)
    , mSatuan(satuan) {
    recompute();
}

void TMyKonversi::setNilai(double nilai) {
    mNilai = nilai;
    recompute();
}

// The assigned text is discarded; recompute finds the spelled text unchanged, so no signal
// follows.
void TMyKonversi::setHasilKonversi(const QString &) {
    recompute();
}

void TMyKonversi::setBahasa(TBahasa bahasa) {
    mBahasa = bahasa;
    recompute();
}

void TMyKonversi::setSatuan(const QString &satuan) {
    mSatuan = satuan;
    recompute();
}

void TMyKonversi::recompute() {
    const QString result = numberToWords(mNilai, mBahasa, mSatuan);
    if (result == mHasilKonversi)
        return;
    mHasilKonversi = result;
    emit HasilKonversiChanged(mHasilKonversi);
}
