#pragma once

#include "documents/documentscreen.h"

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

private:
    void loadColourNames();
    QString mYarnGroup;
    QHash<QString, QString> mColourNames;
};

// The opening routine of the menu entry "792. Hasil Pencelupan" (HasilPencelupan1).
DocumentScreen *openHasilCelupFrm(const QString &menuItem, const QString &transactionCode, const QString &caption,
                                  const QStringList &stageCodes);
