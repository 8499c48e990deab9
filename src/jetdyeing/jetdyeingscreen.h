#pragma once

#include "documents/documentscreen.h"

#include <QHash>

class QLabel;

// The documents of the jet-dyeing line over `bukti2` / `bukti_detail2` (datasets QMaster2 / QDetail2,
// register numbers from `no_register4`, document numbers from `fno_urut2`): 810 orders received, 811 dyed
// results, 812 results sent out, 813 incoming and 814 outgoing corrections. Cloth is counted per construction
// in its unit, metres ("METER") or pieces ("POTONG"); each code writes its own pair of line quantities, the
// first always 0, the second the quantity the clerk types (810 QTY1/QTY2 up to 814 QTY9/QTY10).
//
// The members differ in their header kinds (sending or receiving department, correction kind), their
// construction lists (the constructions, or the open order balances (811, 814) or result balances (812)
// read from the posting's balances), the 811 colour list and the 813 order list, the balance checks of 811
// and 812, and their printed documents. Under the browse list, "Total (Mtr) :" and "Total (Ptg) :" sum the
// member's quantity over the posted documents of the period.
class JetDyeingScreen : public DocumentScreen {
    Q_OBJECT
public:
    enum class Member { Order, Result, Issue, CorrectionIn, CorrectionOut };

    // Documents dated from this day on read the newer lists (colours of `warna_baru`, the ready-made 812
    // and 814 lists).
    static QDate newerListsSince() { return QDate(2017, 1, 1); }

    Member member() const { return mMember; }
    // The quantity columns of the member's pair ("qty3", "qty4" on 811).
    QString firstQuantity() const;
    QString secondQuantity() const;
    // The balance the last chosen construction row offered (0 before a row was chosen on this document).
    double pickedBalance() const { return mPickedBalance; }
    // The statement the 812 and 814 construction lists run next.
    QString constructionListSql() const { return mConstructionSql; }
    // "Total (Mtr) :" and "Total (Ptg) :" under the browse list.
    QLabel *totalMetres() const { return mTotalMetres; }
    QLabel *totalPieces() const { return mTotalPieces; }

protected:
    JetDyeingScreen(DocumentSession &session, Member member, QWidget *parent = nullptr);

private:
    // The period totals of the posted documents after every loading of the browse list.
    void updatePeriodTotals();
    // The balance a line may take: its own order's balance (construction, unit, order; on an issue also the
    // colour) less the stored lines of the open document that take from the same balance (the line itself
    // excepted), whatever row was chosen last on any line.
    double availableBalance(const Dataset &line) const;
    QString colourName(const QString &code);
    void printDocument();
    // The browse list printed to the preview, or its layout in the designer.
    void printList(bool design);

    Member mMember;
    double mPickedBalance = 0;
    QString mConstructionSql;
    QLabel *mTotalMetres = nullptr;
    QLabel *mTotalPieces = nullptr;
    QHash<QString, QString> mColourNames; // colour code -> name, as read for the lines
};
