#pragma once

#include <QWidget>

class DataGrid;
class Dataset;
class LookupList;
class QPushButton;
class QTabWidget;
class TDMFrm;

// "Info Semua Item": how the department's items hang together, on four pages. "Item Ziridaru1" shows each
// softcone item with the same yarn's item at dyeing, drying and the coloured-yarn warehouse; "Konversi
// Item" each production item's purchasing counterparts; "Pengelompokan Item Benang" the grouping of
// coloured-yarn items under yarn-group items, the one thing that can be changed here (insert, change in
// place, store with post or by leaving the row; no deletion), with the grouping and its item details beside
// it, re-read after every stored row; the two code cells are chosen from lists (F2, Alt+Down, a double
// click or typing opens them): "KODE" of "ITEM BENANG" from the coloured-yarn items, "KODE" of "KELOMPOK
// BENANG" from the yarn-group items; the database refuses any other code. "Rekap Kelompok Benang" the yarn
// groups. A title click sorts the list
// of its own page by that column.
class TInfoSemuaItemFrm : public QWidget {
    Q_OBJECT
public:
    explicit TInfoSemuaItemFrm(TDMFrm &session, QWidget *parent = nullptr);
    ~TInfoSemuaItemFrm() override;

    Dataset &QItemProduksi() const { return *mStages; }
    Dataset &QKonversi() const { return *mPurchasing; }
    Dataset &QKelompok() const { return *mGrouping; }
    Dataset &QKelompokView() const { return *mGroupingView; }
    Dataset &QRekap() const { return *mGroups; }
    QTabWidget *pages() const { return mPages; }
    DataGrid *gridStages() const { return mStageGrid; }
    DataGrid *gridGrouping() const { return mGroupingGrid; }
    DataGrid *gridGroupingView() const { return mGroupingViewGrid; }
    QPushButton *BtnInsert() const { return mInsert; }
    QPushButton *BtnPost() const { return mPost; }
    QPushButton *BtnCancel() const { return mCancel; }
    // The lists of the grouping's code cells.
    LookupList *listItem30() const { return mItem30List; }
    LookupList *listItemBenang() const { return mGroupItemList; }

    static constexpr int StagePage = 0;
    static constexpr int PurchasingPage = 1;
    static constexpr int GroupingPage = 2;
    static constexpr int GroupsPage = 3;

    void PageShow(int page);
    // Sorts the list of `grid` by `field` (ascending).
    void TitleButtonClick(DataGrid *grid, const QString &field);
    bool insertGrouping();
    bool postGrouping();
    bool cancelGrouping();

private:
    bool guarded(const std::function<void()> &action);
    void reread(Dataset &list);

    TDMFrm &mSession;
    Dataset *mStages = nullptr;
    Dataset *mPurchasing = nullptr;
    Dataset *mGrouping = nullptr;
    Dataset *mGroupingView = nullptr;
    Dataset *mGroups = nullptr;
    QTabWidget *mPages = nullptr;
    DataGrid *mStageGrid = nullptr;
    DataGrid *mPurchasingGrid = nullptr;
    DataGrid *mGroupingGrid = nullptr;
    DataGrid *mGroupingViewGrid = nullptr;
    DataGrid *mGroupsGrid = nullptr;
    QPushButton *mInsert = nullptr;
    QPushButton *mPost = nullptr;
    QPushButton *mCancel = nullptr;
    LookupList *mItem30List = nullptr;
    LookupList *mGroupItemList = nullptr;
};
