#pragma once

#include "warehousedocument.h"

#include "production/stagedeclarations.h"

#include <QStringList>

class QLabel;

class QPushButton;

// The receipts into the coloured-yarn warehouse (header STATUS "IN"): the browse list of receipt lines
// with the export "TRANSAKSI MASUK LAINNYA GW", the header with "No. Bukti", "Divisi", "Keterangan",
// "Tanggal", "Shift" ("0"), "Grup" ("E") and, for the codes that use it, "Jns Transaksi"; the line grid
// over the stage-30 item list, the colour list and the place list; the totals of kilograms and pieces; the
// fetch "&Ambil Data" for the members that take their lines from a source document; the printed receipt
// "Telah diterima barang-barang berikut :". Every existing header saved without number is numbered at that
// save. A member states its shape and its line rules.
class ReceiptScreen : public DocumentScreen {
    Q_OBJECT
public:
    // How the two quantities of a line follow each other.
    enum class Quantities {
        // Kg := Pcs x RASIO whenever Pcs changes; a line saved with Kg 0 gets that weight, a line with Kg
        // needs a place (881 and the validated receipts).
        KilogramsFromPieces,
        // Pcs := Kg / RASIO at every save ("CEK RASIO MASTER !" without a ratio); a line with Pcs needs a
        // place (882-884 and 886).
        PiecesFromKilograms
    };

    struct Shape {
        QString componentName;
        Quantities quantities = Quantities::KilogramsFromPieces;
        bool fetch = false;           // "&Ambil Data"
        bool piecesFirst = false;     // "Pcs" before "Kg", both editable (validated receipts)
        QString colourNameTitle;      // the title over the colour name column
        QString linePiecesFormat = WarehouseDocument::Pieces;
        QString browseKilogramsFormat = WarehouseDocument::Kilograms;
        QString browsePiecesFormat = WarehouseDocument::Pieces;
    };

    // The rules of a line save in order: the item, the place (required where the shape says so, and one
    // that exists), the quantity rule of the shape and no negative pieces.
    QVector<SaveRule> lineRules() const;

    // "&Ambil Data": saves a header being edited (the fetch goes on only when it was saved), then replaces
    // the receipt's lines by those of the source document whose number "No. Bukti" holds, in one unit of
    // work, and that number becomes the stored reference; a fetch that finds nothing or is refused leaves
    // the reference and the lines as they were, and the screen shows them so. Shows "No Nota tidak
    // ada !", the duplicate and the conversion messages, "CEK RASIO MASTER !" for lines without a ratio.
    void BtnAmbilDataClick();
    QPushButton *fetchButton() const { return mFetch; }

    // Called by the opening routine once the codes are known: the kinds of the code and the header band.
    virtual void codesKnown();

    // The kinds "Jns Transaksi" offers for the screen's code (none: the field is hidden) and the kind a new
    // receipt starts with.
    virtual QStringList kinds() const { return {}; }
    virtual QString defaultKind() const { return kinds().value(0); }

    static const QString ExportTitle;
    static const QString PeriodEndMessage;

protected:
    ReceiptScreen(DocumentSession &session, Shape shape, QWidget *parent = nullptr);
    // Members call this at the end of their constructor, after adjusting the declaration.
    void declareReceipt(DocumentDeclaration d);
    // The declaration of the shape, for the member to adjust.
    DocumentDeclaration receiptDeclaration();

    const Shape &shape() const { return mShape; }
    // Whether the line is one whose rules reduce to the item and the place (an 884 "KOREKSI").
    virtual bool onlyItemAndPlace() const { return false; }

private:
    void printReceipt(bool a4, bool preview);

    Shape mShape;
    QPushButton *mFetch = nullptr;
    Stage::LineMasterValues mColours{QStringLiteral("orvena_db3.warna_baru"), QStringLiteral("kd_warna"),
                                     QStringLiteral("warna"), QStringLiteral("kd_warna")};
    Stage::LineMasterValues mGroups{QStringLiteral("orvena_db3.item"), QStringLiteral("kd_item"),
                                    QStringLiteral("kd_sub_kel"), QStringLiteral("kd_item")};
};

// The opening routine of a receipt member: the warehouse caption, then the code's kinds and header band.
DocumentScreen *openReceiptScreen(const std::function<ReceiptScreen *(DocumentSession &)> &create,
                                  const QString &menuItem, const QString &transactionCode,
                                  const QString &caption, const QStringList &stageCodes);
