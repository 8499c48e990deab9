#pragma once

#include "documents/documentscreen.h"

#include <QDate>
#include <QHash>

class QCheckBox;
class QLabel;
class QLineEdit;

// The issue screens of the coloured-yarn warehouse: the issue family (682-689, 672-675, 680), the issue to
// preparation (681), the issue to partner firms (688) and the dyeing order (687 from "Order Celup"). They
// share the warehouse stock list with its item and colour filters, picking a stock row, "Edit KG", the recipe
// and direction lists with the recipe and direction remembered for the next line, "Urut No. Resep", the
// destination place under the grid, the footers and the two total labels of the browse page. Each member
// declares what differs through its kind; the rules themselves are written once, here.
class WarehouseIssueScreen : public DocumentScreen
{
    Q_OBJECT
public:
    enum class Kind {
        Issue,       // ValidasiKeluarBBFrm
        Preparation, // PengeluaranPCSFrm (681)
        Partner,     // ValidasiKeluarKeMitraFrm (688)
        Order        // OrderCelupFrm (687 dyeing orders)
    };

    Kind kind() const { return mKind; }

    // Controls, for tests and screenshots.
    QCheckBox *editKg() const { return mEditKg; }
    QCheckBox *CheckBox1() const { return mRecipeOrder; }
    QLineEdit *LookLokasi() const { return mDestination; }
    QLabel *totalLabel() const { return mTotalLabel; }
    QLabel *recipeCountLabel() const { return mRecipeLabel; }
    // 688: "Berat Spring", "Jml Karung", "Berat karung" (screen values only).
    QLineEdit *springTare() const { return mSpringTare; }
    QLineEdit *sackCount() const { return mSackCount; }
    QLineEdit *sackTare() const { return mSackTare; }
    // The filter texts of the stock list.
    const QString &itemFilter() const { return mItemFilter; }
    const QString &colourFilter() const { return mColourFilter; }

    // "Filter &Item" and "Filter &Warna" of the stock list: ask for the text, keep it, read the list again.
    void LookItemUserButton1Click();
    void LookItemUserButton2Click();
    // "Urut No. Resep".
    void CheckBox1Click();

    // 688: the sent kilograms of `pieces` cones of a consignment of `gross` kg in `springs` springs, less the
    // tare of the cones (`springTare` each) and of `sacks` sacks (`sackTare` each), rounded to two decimals.
    static double sentKilograms(double pieces, double gross, double springs, double springTare, double sacks,
                                double sackTare);

protected:
    WarehouseIssueScreen(DocumentSession &session, Kind kind, QWidget *parent = nullptr);
    void showEvent(QShowEvent *event) override;

private:
    // Asks for one of the stock list's filter texts and reads the list again, the list kept open.
    void askStockFilter(const QString &caption, const QString &label, QString &filter);
    DocumentDeclaration declaration();
    LookupDeclaration stockList();
    LookupDeclaration recipeList();
    void addControls();
    void refreshBrowseLabels();
    void readLines(const QString &order);
    void runLineRules(Dataset &line);
    bool settleIssueLine(Dataset &line);
    bool settlePartnerLine(Dataset &line);
    bool settleOrderLine(Dataset &line);
    bool checkRecipe(Dataset &line);
    QString colourName(const QString &code);
    QString yarnGroup(const QString &item);
    QString issueKind() const;
    bool readScreenNumber(QLineEdit *editor, const QString &caption, double &value);
    void refuse(const QString &message);

    Kind mKind;
    QString mItemFilter, mColourFilter;
    QString mLastRecipe, mLastDirection;
    QString mLastShift, mLastGroup, mLastDivision; // the order screen's last attempted header save
    QVariant mLoadedDocument;
    QHash<QString, QString> mColourNames, mYarnGroups;
    QCheckBox *mEditKg = nullptr;
    QCheckBox *mRecipeOrder = nullptr;
    QLineEdit *mDestination = nullptr;
    QLabel *mTotalLabel = nullptr;
    QLabel *mRecipeLabel = nullptr;
    QLineEdit *mSpringTare = nullptr;
    QLineEdit *mSackCount = nullptr;
    QLineEdit *mSackTare = nullptr;
};
