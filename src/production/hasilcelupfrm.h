#pragma once

#include "documents/documentscreen.h"
#include "production/stagedeclarations.h"

#include <QHash>

// 792 "Hasil Celup": what the dyeing machines produced in one shift. Each line names the machine, the dyed
// item (kind 21) chosen from the availability list (softcones handed over into dyeing by 794, plus and minus
// the 804 corrections, less what 792 already dyed and less this document's own lines), colour, batch,
// pieces and lot; kilograms are pieces times the item's ratio. Opened with the codes "792", "21", "21",
// "21": stock-card location of the supply, location of the machines and result places, item kind.
class THasilCelupFrm : public DocumentScreen
{
    Q_OBJECT
public:
    explicit THasilCelupFrm(DocumentSession &session, QWidget *parent = nullptr);

    // The yarn group of the last machine chosen: the item list offers only its items.
    const QString &currentYarnGroup() const { return mYarnGroup; }

    // The item availability list's query (bound :pjns, :plokasi, :pkel, :pfilter, :psysdate, :ibukti).
    static QString itemListSql();
    // The browse list of the dyeing results; the drying results show the same columns.
    static QVector<GridColumn> browseColumns();

    // "&Print" on the browse page (after the date check): the list of the browse rows as they stand, with
    // the company lines, the caption, the period, a fresh print stamp and the transaction type's
    // signatories, in the layout kept in the database (else the original), to the screen preview.
    void printList();
    // "&Print" on the input page: the open document read again from the database (a document not stored
    // yet prints nothing), on A4 (297 mm) or A5 (140 mm), to the preview or straight to the printer.
    void printDocument(bool a4, bool preview);
    // "Design": the report designer on the list, previewing the current browse rows; a saved layout is
    // kept in the database for every user, a reset one removes it.
    void designList();

private:
    QString mYarnGroup;
    // The colour name of each line, read from the colour table when the lines need it.
    Stage::LineMasterValues mColourNames{QStringLiteral("orvena_db3.warna_baru"), QStringLiteral("kd_warna"),
                                         QStringLiteral("warna"), QStringLiteral("kd_warna")};
};

// The opening routine of the menu entry "792. Hasil Pencelupan" (HasilPencelupan1).
DocumentScreen *openHasilCelupFrm(const QString &menuItem, const QString &transactionCode, const QString &caption,
                                  const QStringList &stageCodes);
