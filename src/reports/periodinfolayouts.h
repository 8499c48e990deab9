#pragma once

#include "core/report/report.h"

#include <QString>
#include <QVector>

// The printed layouts of the period information screens, as declared originals for the report designer.
// They print over the result on show (its columns by name) and the print data of the frame
// (PeriodInfoScreen::fillPrintData: PERUSAHAAN, DOC_ISO, PERIODE, TGL_AKHIR_PANJANG, USER, DIV1.., TTD1..,
// JAB1..).
namespace PeriodInfoLayouts {

// One printed pair of a period report: a caption over kilograms and pieces, under its side ("PEMASUKAN",
// "PENGELUARAN", or "" for the opening and closing pairs).
struct Pair {
    QString caption;
    QString kgField;
    QString pcsField;
    QString side;
};

// Signatures under a monthly report: "Mengetahui," over a fixed name and "Manager Produksi", "Dibuat Oleh,"
// over the printing user and "Admin MIS Dyeing" (Fixed); or the report code's signatories DIV2/TTD2/JAB2
// beside DIV1/the login name/JAB1 (ReportCode).
enum class Signatures { Fixed, ReportCode };

// The place printed before the end date under a report.
inline const QString PlaceName = QStringLiteral("Pekalongan");
// The production manager named under the fixed signatures.
inline const QString ManagerName = QStringLiteral("Ir. Hartono");

// A landscape monthly report: company name and "No. Doc :" at the top of every page, `title` and the period
// (start + " s/d " + end), a two-row column header ("KODE", "NAMA ITEM", then per pair its side and
// caption on two lines over the kilogram and piece columns), one line per row, "TOTAL" with the sums, the
// place and end date and the signatures, the print stamp and "Hal : " with the page number at the foot.
// `pieceTitle` heads the piece columns ("Pcs", "Ball", "Spring"); `numbered` starts the lines with "NO";
// `details` are further text columns after "NAMA ITEM" (field and title), such as the colour and batch of
// a row per colour.
report::Report monthly(const QString &name, const QString &title, const QVector<Pair> &pairs,
                       const QString &kgFormat, const QString &pcsFormat, Signatures signatures,
                       const QString &pieceTitle = QStringLiteral("Pcs"), bool numbered = false,
                       const QVector<std::pair<QString, QString>> &details = {});

// A portrait daily report: as monthly, with the end date ("dd mmmm yyyy") as the title's second line,
// "NO" and "BENANG" (item name, colour and batch of the row) and the "[ ......................... ]"
// signature lines over `leftTitle` and `rightTitle`.
report::Report daily(const QString &name, const QString &title, const QVector<Pair> &pairs,
                     const QString &kgFormat, const QString &pcsFormat, const QString &leftTitle,
                     const QString &rightTitle);

} // namespace PeriodInfoLayouts
