/*
 * Gives the executor's view of unpost requests on top of UnpostList, using execution column widths
 * and no kind filter. The constructor installs three master hooks: inserts are always refused,
 * SUKSES rows cannot be edited, and every post stamps status OK and the executor. It also adds the
 * button row. BtnUnpostClick puts the current request into edit, then opens a record dialog whose
 * Post or Cancel ends it.
 */
#include "tunpostfrm.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "session/tdmfrm.h"
#include "widgets/recordview.h"

#include <QHBoxLayout>
#include <QPushButton>

TUnpostFrm::TUnpostFrm(TDMFrm &session, QWidget *parent)
    : UnpostList(session, QStringLiteral("UNPOST BUKTI"), listColumns(true), {}, parent) {
    setWindowTitle(QStringLiteral("Eksekusi Unpost Bukti"));
    Dataset &master = QMaster();
    // Throws on every insert, so no new request can start from this screen.
    master.beforeInsert = [](Dataset &) {
        throw Abort(QStringLiteral("Maaf, tidak bisa buat NO TIKET baru disini !"));
    };
    // Only the stored status is checked; any other status may be edited.
    master.beforeEdit = [](Dataset &row) {
        if (row.field(QStringLiteral("status")).asString() == QLatin1String("SUKSES"))
            throw Abort(QStringLiteral("Status SUKSES tidak bisa dieksekusi lagi !"));
    };
    // Runs before every post. The status becomes OK, and opr_update takes vuser only when a user
    // dataset exists and is open; otherwise the field keeps its value.
    master.beforePost = [this](Dataset &row) {
        row.field(QStringLiteral("status")).setValue(QStringLiteral("OK"));
        if (this->session().QUser && this->session().QUser->isOpen())
            row.field(QStringLiteral("opr_update"))
                .setValue(this->session().QUser->field(QStringLiteral("vuser")).value());
    };

    mUnpost = new QPushButton(QStringLiteral("&Unpost"), this);
    mUnpost->setObjectName(QStringLiteral("BtnUnpost"));
    mPrint = new QPushButton(QStringLiteral("&Print"), this);
    mPrint->setObjectName(QStringLiteral("BtnPrint"));
    mMemo = new QPushButton(QStringLiteral("Print &Memo"), this);
    mMemo->setObjectName(QStringLiteral("BtnPrintMemo"));
    auto *exportButton = new QPushButton(QStringLiteral("&Export To Excel"), this);
    exportButton->setObjectName(QStringLiteral("BtnExport"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    // Each button goes into the base's button bar with auto-default off, so Enter in the grid or
    // search box presses none of them.
    for (QPushButton *button : {mUnpost, mPrint, mMemo, exportButton, close}) {
        button->setAutoDefault(false);
        buttonBar()->addWidget(button);
    }
    // BtnUnpostClick is not wrapped in guarded here because it guards its own edit step; printing
    // is wrapped as a whole.
    connect(mUnpost, &QPushButton::clicked, this, [this] { BtnUnpostClick(); });
    connect(mPrint, &QPushButton::clicked, this, [this] { guarded([this] { printList(); }); });
    connect(mMemo, &QPushButton::clicked, this, [this] { guarded([this] { printList(true); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { BtnExportClick(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

RecordView *TUnpostFrm::BtnUnpostClick() {
    Dataset &master = QMaster();
    if (!master.isOpen()) {
        showMessage(QStringLiteral("Tabel belum Aktif !"), Prompt::Icon::Warning);
        return nullptr;
    }
    // An empty list gives nullptr silently. A refused edit, such as the SUKSES Abort from
    // beforeEdit, makes guarded return false and also gives nullptr.
    if (master.isEmpty() || !guarded([&master] { master.edit(); }))
        return nullptr;
    // no_nota is shown read-only at width 30; pesan_admin is editable at width 60. Only Post and
    // Cancel are offered, and either one ends the dialog.
    return openRecordDialog({{QStringLiteral("no_nota"), QStringLiteral("No. Nota"), 30, true},
                             {QStringLiteral("pesan_admin"), QStringLiteral("Pesan Admin"), 60, false}},
                            RecordView::Post | RecordView::Cancel);
}
