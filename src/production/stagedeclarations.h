#pragma once

#include "documents/documentscreen.h"

#include <QHash>
#include <QString>

class Connection;
class QBoxLayout;

// Pieces of declaration that the production stage screens share: number pictures, the header fields every
// stage document has, the division list, and small helpers for the line rules.
namespace Stage {

// Kilograms with two or four decimals, pieces as whole numbers; an empty zero section prints nothing.
inline const QString Kilograms = QStringLiteral("#,0.00;-#,0.00;-");
inline const QString Kilograms4 = QStringLiteral("#,0.0000;-#,0.0000;-");
inline const QString Pieces = QStringLiteral("#,0;-#,0;-");
inline const QString Percent = QStringLiteral("#,0.00;-#,0.00;");

// "0".."4" and "A".."G".
HeaderField shiftField();
HeaderField groupField();
// "Divisi": the division code, chosen from the division list (KODE 5, DIVISI 40).
HeaderField divisionField();
LookupDeclaration divisionLookup();
// The reference number (`NO_BUKTI`) under its caption ("No. Rencana Produksi", "No. Bukti").
HeaderField referenceField(const QString &caption);
// The document date, editable only while a new header has no line.
HeaderField dateField();
HeaderField remarkField();
// "Jenis Transaksi" over `JENIS`: "-" or "PROSES ULANG", locked once the document has a line.
HeaderField processKindField();

// The totals of a hand-over document: kilograms and pieces taken from the source (QTY1, QTY6) and put at
// the destination (QTY2, QTY7), under their line-grid columns.
void handOverTotals(DocumentDeclaration &declaration);
// The browse footers of a hand-over (the same four quantities summed over the listed lines) and the number
// pictures of its line quantities and ratio.
QVector<FooterSum> handOverBrowseFooters();
QVector<QPair<QString, QString>> handOverLineFormats();
// The browse columns of the dyed-yarn hand-overs and the toll documents: number, date, shift, group, goods,
// ratio, colour, the batch (`withBatch`), posted, the source and the destination with place, kilograms and
// pieces, and the lot.
QVector<GridColumn> dyedHandOverBrowseColumns(bool withBatch);

// A value rounded half away from zero to `decimals` places (quantities are stored with four).
double roundTo(double value, int decimals);

// The number of a field of the row (0 for NULL).
double number(const Dataset &row, const QString &field);
// Assigns a value to a field the user cannot type (read-only columns included).
void assign(Dataset &row, const QString &field, const QVariant &value);
// Sets each of the fields to 0.
void zero(Dataset &row, std::initializer_list<const char *> fields);
// Copies fields of the chosen list row into the line: pairs of (line field, list field).
void copyFromList(const Dataset &list, Dataset &line,
                  std::initializer_list<std::pair<const char *, const char *>> pairs);

// True when a stored line of document `ibukti` in `lineTable` has the item `item` (the duplicate-item check
// of the softcone hand-over and correction screens).
bool documentHasItem(Connection &connection, const QString &lineTable, const QVariant &ibukti,
                     const QString &item);

// "Kode Item SUDAH DI-PILIH, Silahkan PILIH Kode Item lainnya ! [ untuk menghapus sebaris, tekan CTRL+DEL ]"
extern const QString ItemAlreadyChosen;

// Values of a master table that a line grid shows beside its stored columns, by the code a line holds
// (colour names, a machine's speed, a yarn's content per piece). They are not read once per screen but
// when the lines need them: every reading of the lines reads the values of the codes on them anew (one
// query), a code not read then is read when a line first needs it, and a row chosen from a list brings its
// value with it (remember). A colour renamed or a machine changed on the master screens while the document
// screen is open therefore shows at the next reading of the lines or the next choice. A value that cannot be
// read (lost connection) stays empty and is read again at the next need.
class LineMasterValues {
public:
    // `table` (schema-qualified), `keyColumn` and `valueColumn` name the master table and its columns;
    // `lineColumn` the line column holding the code. All are constants of the program.
    LineMasterValues(QString table, QString keyColumn, QString valueColumn, QString lineColumn);

    // Reads the values of the document's codes anew whenever `screen` reads its lines; call it once the
    // screen is declared.
    void follow(DocumentScreen &screen);
    // The value of `code`; a null value for an empty or unknown code.
    QVariant value(const QString &code);
    // The value of `code` as a list row just showed it.
    void remember(const QString &code, const QVariant &value);

private:
    void readDocument(const QVariant &ibukti, const QString &lineTable);

    Connection *mConnection = nullptr;
    QString mTable, mKeyColumn, mValueColumn, mLineColumn;
    QHash<QString, QVariant> mValues; // code -> value; a null value: read, no such code
};

// The box layout, among those of `widget`'s parent, that holds `widget` directly; nullptr when none does.
// Members put their own controls beside the common ones with it.
QBoxLayout *boxHolding(QWidget *widget);

// Hides the paper choice ("Ukuran Ketas") of the input page: the screens whose document prints on a fixed
// half sheet.
void hidePaperChoice(DocumentScreen &screen);

} // namespace Stage
