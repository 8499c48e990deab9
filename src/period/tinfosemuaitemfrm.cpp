/*
 * Shows item reference lists on four tabs and edits one table of item pairings. Four read-only
 * lists read views, and a column title click swaps their order through the :porder substitution.
 * The stage and purchasing lists open at construction; the pairing view and the recap open when
 * their tab is shown. The pairing page edits rows keyed by kd_item30: its two codes come from
 * lookup lists and its names are calculated from the session's item list. Saving a row reads the
 * pairing view beside it again. Database errors from these actions are shown through guarded.
 */
#include "tinfosemuaitemfrm.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "rights/screenopening.h"
#include "session/tdmfrm.h"
#include "widgets/datagrid.h"
#include "widgets/lookuplist.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A read-only list whose order is one of its grid's columns (":porder", from that fixed list).
Dataset *sortableList(Connection &connection, const QString &sql, const QVector<GridColumn> &columns,
                      const QString &initialOrder, QObject *parent) {
    auto *list = new Dataset(connection, parent);
    list->setSql(sql + QStringLiteral(" :porder"));
    // The allowed orders are the initial one followed by one per grid column; for the stage list
    // that is kode_10, then kode_10, kd_sub_kel_10 and so on. The list starts on the initial
    // order.
    QStringList orders{QStringLiteral("order by ") + initialOrder};
    for (const GridColumn &column : columns)
        orders << QStringLiteral("order by ") + column.field;
    list->allowSubstitution(QStringLiteral(":porder"), orders);
    list->setSubstitution(QStringLiteral(":porder"), orders.first());
    list->setReadOnly(true);
    return list;
}

// Grids built here only show a list: no footers and no editing.
DataGrid *listGrid(Dataset *list, const QVector<GridColumn> &columns, const QString &name, QWidget *parent) {
    auto *grid = new DataGrid(parent);
    grid->setObjectName(name);
    grid->setColumns(columns);
    grid->setDataset(list);
    grid->setFootersVisible(false);
    grid->setGridReadOnly(true);
    return grid;
}

QVector<GridColumn> stageColumns() {
    QVector<GridColumn> columns;
    // Each of the four stage codes gives three columns under its own header band, so "21" gives
    // kode_21, kd_sub_kel_21 and nama_item_21: twelve columns in all.
    const QPair<QString, QString> stages[] = {{QStringLiteral("10"), QStringLiteral("SOFTCONES")},
                                              {QStringLiteral("21"), QStringLiteral("CELUP")},
                                              {QStringLiteral("22"), QStringLiteral("PENGERINGAN")},
                                              {QStringLiteral("30"), QStringLiteral("GUDANG WARNA")}};
    for (const auto &[stage, group] : stages) {
        columns.append({QStringLiteral("kode_") + stage, 11, QStringLiteral("Kode"), true, group});
        columns.append({QStringLiteral("kd_sub_kel_") + stage, 12, QStringLiteral("Sub Kelompok"), true, group});
        columns.append({QStringLiteral("nama_item_") + stage, 30, QStringLiteral("Nama Item"), true, group});
    }
    return columns;
}

QVector<GridColumn> purchasingColumns() {
    const QString own = QStringLiteral("ZIRIDARU1");
    const QString purchasing = QStringLiteral("PURCHASING");
    QVector<GridColumn> columns = {{QStringLiteral("kd_item1"), 11, QStringLiteral("Kode Item"), true, own},
                                   {QStringLiteral("kd_sub_kel"), 11, QStringLiteral("Sub Kelompok"), true, own},
                                   {QStringLiteral("nama_item1"), 30, QStringLiteral("Nama Item"), true, own}};
    // Items 2 to 4 add three columns each, so n = 2 gives kd_item2, benang2 and nama_item2; with
    // the first three this makes twelve columns.
    for (int n = 2; n <= 4; ++n) {
        const QString i = QString::number(n);
        columns.append({QStringLiteral("kd_item") + i, 11, QStringLiteral("Kode Item") + i, true, purchasing});
        columns.append({QStringLiteral("benang") + i, 11, QStringLiteral("Benang") + i, true, purchasing});
        columns.append({QStringLiteral("nama_item") + i, 30, QStringLiteral("Nama Item") + i, true, purchasing});
    }
    return columns;
}

} // namespace

TInfoSemuaItemFrm::TInfoSemuaItemFrm(TDMFrm &session, QWidget *parent)
    : QWidget(parent)
    , mSession(session) {
    // The screen is deleted when it closes, and the destructor below runs then.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Info Semua Item"));
    Connection &connection = session.connection();

    const QVector<GridColumn> stages = stageColumns();
    mStages = sortableList(connection, QStringLiteral("select * from orvena_db3.vitem_produksi"), stages,
                           QStringLiteral("kode_10"), this);
    mStages->setObjectName(QStringLiteral("QItemProduksi"));
    const QVector<GridColumn> purchasing = purchasingColumns();
    mPurchasing = sortableList(connection, QStringLiteral("select * from orvena_db3.vkonversi_item_nama"),
                               purchasing, QStringLiteral("kd_item1"), this);
    mPurchasing->setObjectName(QStringLiteral("QKonversi"));

    mGrouping = new Dataset(connection, this);
    mGrouping->setObjectName(QStringLiteral("QKelompok"));
    mGrouping->setSql(QStringLiteral("select t.* from orvena_db3.konversi_kel_benang t order by t.kd_item30"));
    // Of the screen's datasets, only this one is given an update table, keyed by kd_item30.
    mGrouping->setUpdateTable(QStringLiteral("orvena_db3.konversi_kel_benang"), QStringLiteral("kd_item30"));
    mGrouping->defineField(QStringLiteral("kd_item30")).setLabel(QStringLiteral("KODE")).setRequired(true).setSize(20);
    mGrouping->defineField(QStringLiteral("kd_item_benang")).setSize(20);
    // The two name fields are 50-character text filled per row by calcFields and never edited.
    mGrouping->defineField(QStringLiteral("nm_item30"), FieldType::Text, 50).setReadOnly(true);
    mGrouping->defineField(QStringLiteral("nm_item_benang"), FieldType::Text, 50).setReadOnly(true);
    mGrouping->calcFields = [this](Dataset &row) {
        // The names from the session's item list.
        Dataset *items = mSession.QItemAll;
        // The lookup scans the session's item list row by row, opening it on first need. No list,
        // an empty code or an unknown code gives an empty name.
        auto nameOf = [items](const QString &code) -> QString {
            if (!items || code.isEmpty())
                return {};
            if (!items->isOpen())
                items->open();
            const Field &key = items->field(QStringLiteral("kd_item"));
            const Field &name = items->field(QStringLiteral("nama_item"));
            for (int r = 0; r < items->rowCount(); ++r)
                if (items->valueAt(r, key.index()).toString() == code)
                    return items->valueAt(r, name.index()).toString();
            return {};
        };
        row.field(QStringLiteral("nm_item30")).setValue(nameOf(row.field(QStringLiteral("kd_item30")).asString()));
        row.field(QStringLiteral("nm_item_benang"))
            .setValue(nameOf(row.field(QStringLiteral("kd_item_benang")).asString()));
    };
    // Saving a pairing reads the pairing view again, so it shows the saved pair.
    mGrouping->afterPost = [this](Dataset &) { reread(*mGroupingView); };

    const QVector<GridColumn> groupingViewColumns = {
        {QStringLiteral("kd_item"), 11, QStringLiteral("KD ITEM GW"), true},
        {QStringLiteral("kd_item30"), 10, QStringLiteral("KD ITEM"), true, QStringLiteral("ITEM BENANG")},
        {QStringLiteral("kd_sub_kel30"), 14, QStringLiteral("JENIS BENANG (KD SUB KEL)"), true, QStringLiteral("ITEM BENANG")},
        {QStringLiteral("nama_item30"), 30, QStringLiteral("NAMA"), true, QStringLiteral("ITEM BENANG")},
        {QStringLiteral("rasio30"), 7, QStringLiteral("RASIO"), true, QStringLiteral("ITEM BENANG")},
        {QStringLiteral("kd_item_benang"), 10, QStringLiteral("KD ITEM"), true, QStringLiteral("KELOMPOK BENANG")},
        {QStringLiteral("kd_sub_kel"), 14, QStringLiteral("JENIS BENANG (KD SUB KEL)"), true, QStringLiteral("KELOMPOK BENANG")},
        {QStringLiteral("nama_item"), 30, QStringLiteral("NAMA ITEM"), true, QStringLiteral("KELOMPOK BENANG")},
        {QStringLiteral("rasio"), 7, QStringLiteral("RASIO"), true, QStringLiteral("KELOMPOK BENANG")}};
    mGroupingView = sortableList(connection, QStringLiteral("select * from orvena_db3.vkonversi_item_benang30"),
                                 groupingViewColumns, QStringLiteral("kd_item"), this);
    mGroupingView->setObjectName(QStringLiteral("QKelompokView"));
    const QVector<GridColumn> groupColumns = {
        {QStringLiteral("kd_item_benang"), 15, QStringLiteral("KD ITEM BENANG"), true},
        {QStringLiteral("kd_sub_kel"), 17, QStringLiteral("JENIS BENANG (KD SUB KEL)"), true},
        {QStringLiteral("nama_item"), 35, QStringLiteral("NAMA ITEM"), true},
        {QStringLiteral("rasio"), 10, QStringLiteral("RASIO"), true}};
    mGroups = sortableList(connection, QStringLiteral("select * from orvena_db3.vkonversi_item_benang30_kel t"),
                           groupColumns, QStringLiteral("kd_sub_kel"), this);
    mGroups->setObjectName(QStringLiteral("QRekap"));

    auto *header = new QLabel(this);
    header->setObjectName(QStringLiteral("PanelHeader"));
    header->setAutoFillBackground(true);
    header->setMinimumHeight(12);
    mPages = new QTabWidget(this);

    // The pages are built without a parent; addTab below makes the tab widget their parent.
    auto *stagePage = new QWidget;
    mStageGrid = listGrid(mStages, stages, QStringLiteral("wwDBGrid1"), stagePage);
    (new QVBoxLayout(stagePage))->addWidget(mStageGrid);
    auto *purchasingPage = new QWidget;
    mPurchasingGrid = listGrid(mPurchasing, purchasing, QStringLiteral("wwDBGrid2"), purchasingPage);
    (new QVBoxLayout(purchasingPage))->addWidget(mPurchasingGrid);

    auto *groupingPage = new QWidget;
    mInsert = new QPushButton(QStringLiteral("+"), groupingPage);
    mInsert->setObjectName(QStringLiteral("BtnInsert"));
    mPost = new QPushButton(QStringLiteral("Simpan"), groupingPage);
    mPost->setObjectName(QStringLiteral("BtnPost"));
    mCancel = new QPushButton(QStringLiteral("Batal"), groupingPage);
    mCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto *navigator = new QHBoxLayout;
    for (QPushButton *button : {mCancel, mInsert, mPost}) {
        button->setAutoDefault(false);
        navigator->addWidget(button);
    }
    navigator->addStretch();
    mGroupingGrid = new DataGrid(groupingPage);
    mGroupingGrid->setObjectName(QStringLiteral("wwDBGrid3"));
    mGroupingGrid->setColumns(
        {{QStringLiteral("kd_item30"), 10, QStringLiteral("KODE"), false, QStringLiteral("ITEM BENANG")},
         {QStringLiteral("nm_item30"), 25, QStringLiteral("NAMA"), true, QStringLiteral("ITEM BENANG")},
         {QStringLiteral("kd_item_benang"), 10, QStringLiteral("KODE"), false, QStringLiteral("KELOMPOK BENANG")},
         {QStringLiteral("nm_item_benang"), 25, QStringLiteral("NAMA"), true, QStringLiteral("KELOMPOK BENANG")}});
    mGroupingGrid->setDataset(mGrouping);
    mGroupingGrid->setFootersVisible(false);
    // The code cells take their codes from lists, each re-read when it opens.
    auto codeList = [this, &connection](const QString &name, const QString &sql, const QString &field) {
        auto *items = new Dataset(connection, this);
        items->setObjectName(name);
        items->setSql(sql);
        auto *list = new LookupList(items, this);
        list->setObjectName(name + QStringLiteral("List"));
        list->setColumns({{QStringLiteral("nama_item"), 35, QStringLiteral("NAMA ITEM")},
                          {QStringLiteral("kd_item"), 10, QStringLiteral("KODE")},
                          {QStringLiteral("kd_sub_kel"), 12, QStringLiteral("JENIS BENANG")},
                          {QStringLiteral("rasio"), 10, QStringLiteral("RASIO")}});
        // A chosen item writes its kd_item into that cell's field. An empty table gets a new row;
        // otherwise the current row goes into edit first.
        list->chosen = [this, field](Dataset &row) {
            guarded([this, field, &row] {
                if (!mGrouping->isOpen())
                    mGrouping->open();
                if (mGrouping->isEmpty())
                    mGrouping->append();
                else if (!mGrouping->isEditing())
                    mGrouping->edit();
                mGrouping->field(field).setValue(row.field(QStringLiteral("kd_item")).value());
            });
        };
        // The list is anchored at the current cell in screen coordinates; with no current cell the
        // anchor is an empty rectangle.
        mGroupingGrid->setLookup(field, [this, list](const QString &typed) {
            QRect anchor;
            QTableView *view = mGroupingGrid->view();
            if (view->currentIndex().isValid()) {
                const QRect cell = view->visualRect(view->currentIndex());
                anchor = QRect(view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
            }
            list->open(typed, anchor);
        });
        return list;
    };
    // Both lists take items of kind '30'; the second keeps only those whose isjasa is '1'.
    const QString itemSql = QStringLiteral("select t.kd_item,t.kd_sub_kel,t.nama_item,t.rasio from orvena_db3.item t "
                                           "where t.kd_jns_item='30'");
    mItem30List = codeList(QStringLiteral("QItem30"), itemSql + QStringLiteral(" order by t.nama_item"),
                           QStringLiteral("kd_item30"));
    mGroupItemList = codeList(QStringLiteral("QItemBenang"),
                              itemSql + QStringLiteral(" and isjasa='1' order by t.nama_item"),
                              QStringLiteral("kd_item_benang"));
    mGroupingViewGrid = listGrid(mGroupingView, groupingViewColumns, QStringLiteral("wwDBGrid4"), groupingPage);
    auto *left = new QVBoxLayout;
    left->addLayout(navigator);
    left->addWidget(mGroupingGrid, 1);
    auto *groupingLayout = new QHBoxLayout(groupingPage);
    // The editing side takes two parts of the width and the pairing view three.
    groupingLayout->addLayout(left, 2);
    groupingLayout->addWidget(mGroupingViewGrid, 3);

    auto *groupsPage = new QWidget;
    mGroupsGrid = listGrid(mGroups, groupColumns, QStringLiteral("wwDBGrid5"), groupsPage);
    (new QVBoxLayout(groupsPage))->addWidget(mGroupsGrid);

    mPages->addTab(stagePage, QStringLiteral("Item Ziridaru1"));
    mPages->addTab(purchasingPage, QStringLiteral("Konversi Item"));
    mPages->addTab(groupingPage, QStringLiteral("Pengelompokan Item Benang"));
    mPages->addTab(groupsPage, QStringLiteral("Rekap Kelompok Benang"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    close->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(mPages, 1);
    layout->addWidget(close, 0, Qt::AlignRight);

    // Title clicks reorder the four read-only lists; the pairing grid keeps its fixed order.
    for (DataGrid *grid : {mStageGrid, mPurchasingGrid, mGroupingViewGrid, mGroupsGrid})
        connect(grid, &DataGrid::titleClicked, this,
                [this, grid](const QString &field) { TitleButtonClick(grid, field); });
    connect(mPages, &QTabWidget::currentChanged, this, &TInfoSemuaItemFrm::PageShow);
    connect(mInsert, &QPushButton::clicked, this, [this] { insertGrouping(); });
    connect(mPost, &QPushButton::clicked, this, [this] { postGrouping(); });
    connect(mCancel, &QPushButton::clicked, this, [this] { cancelGrouping(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // Only the first two lists are opened now; a failure is shown and the screen still opens.
    guarded([this] {
        mStages->open();
        mPurchasing->open();
    });
    resize(1000, 600);
}

TInfoSemuaItemFrm::~TInfoSemuaItemFrm() {
    // The direct child widgets, and the grids inside them, are deleted first, so they are gone
    // before QObject deletes the datasets they show.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

bool TInfoSemuaItemFrm::guarded(const std::function<void()> &action) {
    return runGuarded(action);
}

// Rereading closes and opens the list, so rows changed elsewhere show up; a failure is shown
// through guarded.
void TInfoSemuaItemFrm::reread(Dataset &list) {
    guarded([&list] {
        list.close();
        list.open();
    });
}

void TInfoSemuaItemFrm::PageShow(int page) {
    if (page == GroupingPage) {
        // An unsaved edit in the pairing table is kept: the table is reread only when not editing,
        // while the view beside it is always reread.
        if (!mGrouping->isEditing())
            reread(*mGrouping);
        reread(*mGroupingView);
    } else if (page == GroupsPage) {
        // The recap is reread on each visit to its tab.
        reread(*mGroups);
    }
}

void TInfoSemuaItemFrm::TitleButtonClick(DataGrid *grid, const QString &field) {
    Dataset *list = grid->dataset();
    if (!list)
        return;
    // Painting is held off while the list is closed and reopened, and it resumes even when the
    // reopen failed, since guarded catches the error.
    grid->setUpdatesEnabled(false);
    guarded([list, &field] {
        list->close();
        // The order is the clicked field in lower case, which has to be one of the orders allowed
        // in sortableList, that is, a column of the grid.
        list->setSubstitution(QStringLiteral(":porder"), QStringLiteral("order by ") + field.toLower());
        list->open();
    });
    grid->setUpdatesEnabled(true);
}

bool TInfoSemuaItemFrm::insertGrouping() {
    const bool done = guarded([this] {
        if (!mGrouping->isOpen())
            mGrouping->open();
        // Any edit in progress goes through checkBrowseMode before a new row is appended.
        mGrouping->checkBrowseMode();
        mGrouping->append();
    });
    // Focus moves to the first editable cell only when the new row exists.
    if (done)
        mGroupingGrid->focusFirstEditableCell();
    return done;
}

bool TInfoSemuaItemFrm::postGrouping() {
    // The cell editor's text is committed to the row first; when the editor refuses it, nothing is
    // saved and false is returned.
    if (!mGroupingGrid->commitEditor())
        return false;
    return guarded([this] {
        // With no edit in progress there is nothing to post, and the call returns true.
        if (mGrouping->isEditing())
            mGrouping->post();
    });
}

bool TInfoSemuaItemFrm::cancelGrouping() {
    return guarded([this] {
        // Cancelling drops the unsaved row or changes; with nothing in edit it does nothing and
        // returns true.
        if (mGrouping->isEditing())
            mGrouping->cancel();
    });
}
