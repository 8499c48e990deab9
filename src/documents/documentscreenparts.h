#pragma once

// What the parts of the document screen share (documentscreen.cpp and the files of its browse page, header
// form, line grid, saving and printing): the messages they show and a few small helpers. Only those files
// include it.

#include "documentscreen.h"

#include "core/dataset.h"
#include "core/prompt.h"

#include <QHash>
#include <QString>

namespace DocumentTexts {
inline const QString kPosted = QStringLiteral("Maaf, sudah di-POST !, tidak bisa diubah...");
inline const QString kMasterProblem = QStringLiteral("Maaf, ada masalah di pengisian MASTER !");
inline const QString kPeriodWrong = QStringLiteral("Tgl. Akhir harus lebih besar dari Tgl. Awal !");
inline const QString kNotPostedCancel = QStringLiteral("Data belum di-POSTING, batalkan ?");
inline const QString kNotPostedClose = QStringLiteral("Data belum di POSTING/ Disimpan akan terhapus !");
inline const QString kWrongCode = QStringLiteral("Kode transaksi tidak sesuai");
inline const QString kDeleteLine = QStringLiteral("Hapus baris ini ?");
inline const QString kNoLines = QStringLiteral("Maaf, dokumen tanpa baris tidak bisa di-POST ! Isi barisnya dulu.");
inline const QString kLinesFirst = QStringLiteral("Simpan dulu semua barisnya, baru di-POSTING !");
inline const QString kPostingAfterLines =
    QStringLiteral("Centang Posting dilepas: isi dan simpan barisnya dulu, lalu centang Posting dan Simpan !");
} // namespace DocumentTexts

namespace DocumentParts {

// Whether the field is missing, null or blank text.
inline bool isBlank(const Dataset &row, const QString &field)
{
    Field *f = row.findField(field);
    return !f || f->isNull() || f->asString().trimmed().isEmpty();
}

inline QString lowerName(const QString &text)
{
    return text.toLower();
}

// Closes the drop-down lists of the screen: the document they were opened for was stored, posted, left or
// replaced, and no list stays drawn over it.
void closeLists(const QHash<QString, LookupList *> &lists);

// "Spasi (%)": the font dialog of the session (or Qt's) for a grid of the screen.
void chooseGridFont(DocumentSession &session, DataGrid *grid);

} // namespace DocumentParts

template <typename Sender, typename Signal, typename Handler>
void DocumentScreen::connectGuarded(Sender *sender, Signal signal, Handler handler)
{
    connect(sender, signal, this,
            [this, handler] { runGuarded([this, handler] { std::invoke(handler, this); }); });
}
