#pragma once

#include "documents/documentscreen.h"

// 799 softcone corrections, in one of two modes given by the menu entry:
//  - "DALAM_PROSES" ("KOREKSI DALAM PROSES SOFTCONE"): the raw yarn in process at the softcone stage, in
//    kilograms and bales of 181.44 kg (the bales follow from the kilograms);
//  - "HASIL_PROSES" ("KOREKSI HASIL PROSES SOFTCONE"): the wound softcone stock, kilograms and pieces.
// The header's correction kind ("Jenis Transaksi", NO_RESEP) ends in "_IN" (adds) or "_OUT" (takes away);
// quantities are always positive. Each line takes one item with its balance ("AWAL"), the correction and
// the balance after it ("AKHIR"); an item may be on a document only once. The kind and the date can be
// chosen only until the first line is started. Opened with "799", "10", "10" and the mode; one correction
// screen at a time.
class TPermintaanKoreksiFrm : public DocumentScreen {
    Q_OBJECT
public:
    enum class Mode { InProcess, Results };

    TPermintaanKoreksiFrm(DocumentSession &session, Mode mode, QWidget *parent = nullptr);

    Mode mode() const { return mMode; }
    // The mode of an opening code ("DALAM_PROSES" or "HASIL_PROSES"; anything else is the results mode).
    static Mode modeOf(const QString &code);
    // The kinds offered in a mode, the default first.
    static QStringList kinds(Mode mode);
    // "Print &Mitra": the partner print of the open document.
    void BtnPrintMitraClick();

private:
    void printDocument(bool partner);

    Mode mMode;
};

// The opening routine of the menu entries "799. Koreksi Dalam Proses" (Koreksi1) and "799. Koreksi Hasil
// Proses" (KoreksiHSC): the stage codes end with the mode. While a correction screen is open it does nothing
// and returns nullptr.
DocumentScreen *openPermintaanKoreksiFrm(const QString &menuItem, const QString &transactionCode,
                                         const QString &caption, const QStringList &stageCodes);
