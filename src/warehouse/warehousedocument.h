#pragma once

#include "documents/documentscreen.h"

#include "core/report/report.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Connection;

// What every document screen of the coloured-yarn warehouse shares, receipts and issues alike: the
// warehouse document family (bukti4 / bukti_detail4), the browse view "v" + component name + "4" read by
// its TANGGAL column, the day-date period pickers with their message, the XLK export with the offer to
// view the file, the header fields and their new-document defaults, the division, colour and place lists,
// the opening routine with its caption, and the frame of the printed
// warehouse document. A member screen starts from `declaration()` and adds its own columns and rules.
namespace WarehouseDocument {

// Kilograms with two decimals, pieces whole; an empty zero section prints nothing.
inline const QString Kilograms = QStringLiteral("#,0.00;-#,0.00;-");
inline const QString Pieces = QStringLiteral("#,0;-#,0;-");

// The red notice of the input page.
inline const QString Notice = QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO ITEM DAN QTY SUDAH SESUAI !!!");

// The start of every warehouse declaration: the component name and its browse view, the family, the
// TANGGAL date column, day dates with `periodEndMessage` for an end before the start, one "&Export" with
// the XLK dialogue with viewing under `exportTitle`, the notice and the division list. The member gives
// its line columns, totals and footers. When `numberAnyUnnumbered`, an existing header saved without
// number gets its number at that save, posted or not; otherwise only posting numbers it.
DocumentDeclaration declaration(const QString &componentName, const QString &exportTitle,
                                const QString &periodEndMessage, bool numberAnyUnnumbered);

// The header fields in the order of the input page: "No. Bukti" (NO_BUKTI), "Divisi" (KD_DIV, from the
// division list), "Keterangan", "Tanggal" (editable only while a new header has
// no line), "Shift" and "Grup" with the given choices.
QVector<HeaderField> headerFields(const QStringList &shifts, const QStringList &groups);
// "Jns Transaksi" over NO_RESEP, editable only while a new header has no line. Members that use it for a
// few codes only hide it with showHeaderField and give the kinds of their code with setChoices.
HeaderField kindField(const QStringList &kinds = {});

// The values every new warehouse header gets besides the common ones: STATUS (`status`, "IN" or "OUT"),
// SHIFT "0", GRUP "E" and KD_DIV "220".
void newHeaderDefaults(Dataset &header, const QString &status);

// Shows or hides a header field together with its caption.
void showHeaderField(DocumentScreen &screen, const QString &field, bool shown);
// Replaces the values a choice field of the header offers.
void setChoices(DocumentScreen &screen, const QString &field, const QStringList &choices);

// The fixed colours (WARNA, KODE) for the line field KD_WARNA; `chosen` runs after a colour was chosen.
LookupDeclaration colourLookup(std::function<void(DocumentScreen &, const Dataset &, Dataset &)> chosen = {});
// The places ("LOKASI", "JENIS") of the screen's location stage for the line field `field`: rows of
// sub_lokasi whose KD_LOKASI is the location stage, with `storageOnly` only those of kind "LOKASI".
LookupDeclaration placeLookup(const QString &field = QStringLiteral("kd_sub_lokasi"), bool storageOnly = true);
// True when `place` is a place of sub_lokasi (a typed place that does not exist is refused by the lines).
bool placeExists(Connection &connection, const QString &place);

// The warehouse documents' opening routine: as the common one, with the window caption made of the
// transaction code followed by the menu caption without its hot-key marker, in upper case ("881881. HASIL
// PRODUKSI CELUP").
DocumentScreen *openScreen(const std::function<DocumentScreen *(DocumentSession &)> &create,
                           const QString &menuItem, const QString &transactionCode, const QString &caption,
                           const QStringList &stageCodes);

// The printed warehouse document, on paper 210 mm wide, A5 (140 mm) unless A4 is chosen. Title: the
// company, the transaction type's name underlined and large, "Model : " + PREFIX, "No. Nota", "No. Doc :"
// DOC_ISO, "No. Bukti", "Tanggal :" (dd mmm yyyy), "Divisi", "Shift/ Grup :" and `sentence`; then the
// column heads and the lines (`columns`, a running number restarting on every document); the page footer
// with DISTRIBUSI and the print stamp (and "Hal " with the page number when `pageNumbers`); the summary with
// the sums of the summed columns after "TOTAL", "Catatan :" with KETERANGAN, `summaryExtra` (elements of
// their own band, may be empty) and the three signature columns DIV / TTD of the document / JAB.
struct PrintedShape {
    QString name;       // the layout's name in the designer
    QString sentence;   // "Telah diterima barang-barang berikut :"
    QVector<report::Column> columns;
    QString totalUnder; // the column printing "TOTAL" in the totals row
    bool pageNumbers = false;
    QVector<report::Element> summaryExtra;
};
report::Report printedDocument(const PrintedShape &shape);
// The document's lines for printing: the line columns with the colour name (WARNA) and the division name,
// in line order.
QString printedLinesSql();
// Prints the open document of `screen` with `layout` (or the layout the designer stored for its code),
// re-reading header and lines.
void printDocument(DocumentScreen &screen, const report::Report &layout, bool a4, bool preview);

} // namespace WarehouseDocument
