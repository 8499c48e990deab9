/*
 * Builds a read-only dialog over the rows of orvena_db3.jns_item whose code is one of four fixed
 * values, shown in a single grid tab with a Close button. The dataset's beforeInsert, beforeEdit
 * and beforeDelete hooks all throw Abort, so the grid can show rows but no change is written to
 * the table. deleteRow, bound to Ctrl+Delete, turns the delete refusal into a warning message and
 * a database failure into the error dialog. The dataset opens at the end of the constructor, after
 * the grid has been attached to it.
 */
#include "tjnsbarangfrm.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "session/tdmfrm.h"
#include "widgets/datagrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

TJnsBarangFrm::TJnsBarangFrm(TDMFrm &session, QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("JenisBarangFrm"));
    mMaster = new Dataset(session.connection(), this);
    mMaster->setObjectName(QStringLiteral("QMaster"));
    mMaster->setSql(QStringLiteral("select a.* from orvena_db3.jns_item a "
                                   "where a.kd_jns_item in ('10','21','22','30') order by a.kd_jns_item"));
    mMaster->setUpdateTable(QStringLiteral("orvena_db3.jns_item"), QStringLiteral("kd_jns_item"));
    // The delete refusal carries a message for deleteRow to show; the insert and edit refusals
    // carry none.
    mMaster->beforeDelete = [](Dataset &) {
        throw Abort(QStringLiteral("Maaf, tidak diperkenankan menghapus data !"));
    };
    mMaster->beforeInsert = [](Dataset &) { throw Abort(); };
    mMaster->beforeEdit = [](Dataset &) { throw Abort(); };

    mHeaderPanel = new QLabel(QStringLiteral("JENIS BARANG"), this);
    mHeaderPanel->setObjectName(QStringLiteral("PanelHeader"));
    QFont panelFont = mHeaderPanel->font();
    panelFont.setBold(true);
    panelFont.setPointSize(panelFont.pointSize() + 2);
    mHeaderPanel->setFont(panelFont);

    auto *pages = new QTabWidget(this);
    auto *page = new QWidget;
    pages->addTab(page, QStringLiteral("Jenis Barang"));
    mGrid = new DataGrid(page);
    mGrid->setObjectName(QStringLiteral("wwDBGrid1"));
    mGrid->setColumns({{QStringLiteral("jns_brg"), 42, QStringLiteral("JENIS")},
                       {QStringLiteral("kd_jns_item"), 4, QStringLiteral("KODE")}});
    mGrid->setDataset(mMaster);
    mGrid->setGridReadOnly(true);
    mGrid->setRowSelect(true);
    mGrid->setFootersVisible(false);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(mGrid);

    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mHeaderPanel);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *remove = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), mGrid);
    connect(remove, &QShortcut::activated, this, [this] { deleteRow(); });

    // If opening fails, the error is shown but the dialog is still built; the grid stays empty,
    // and deleteRow returns false because the dataset is not open.
    try {
        mMaster->open();
    } catch (const DbError &error) {
        showDatabaseError(error);
    }
    resize(460, 300);
}

TJnsBarangFrm::~TJnsBarangFrm() {
    // The grid goes before the dataset it shows.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

bool TJnsBarangFrm::deleteRow() {
    // A closed or empty dataset returns false with no message. Otherwise remove() reaches the
    // beforeDelete hook, and its Abort lands in the first catch.
    if (!mMaster->isOpen() || mMaster->isEmpty())
        return false;
    try {
        mMaster->remove();
        return true;
    } catch (const Abort &refusal) {
        if (!refusal.message().isEmpty())
            showMessage(refusal.message(), Prompt::Icon::Warning);
    } catch (const DbError &error) {
        showDatabaseError(error);
    }
    return false;
}
