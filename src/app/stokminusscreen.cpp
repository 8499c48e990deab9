/*
 * Lists the stock rows of one stage whose figures are below zero, read only, from
 * orvena_db3.fstok_minus() filtered by stage code. A red heading names the stage and a bottom line
 * says when the rows were read and how many. showStage reopens the query for a stage, then makes
 * current the row matching a four-field key, or else the first row. refresh reads the same stage
 * again, keeping the current row's key so the selection survives the re-read. Escape and Close
 * both close the screen.
 */
#include "stokminusscreen.h"

#include "core/dataset.h"
#include "core/formats.h"
#include "rights/screenopening.h"
#include "session/tdmfrm.h"
#include "widgets/datagrid.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The formats of the start page's tile, so that a figure reads the same in both.
const QString kKg = QStringLiteral("#,##0.00");
const QString kPcs = QStringLiteral("#,##0.##");

// The order is the key's: locateKey compares key entry i with field i, and refresh builds its key
// from this same array.
const char *const kKeyFields[] = {"kd_sub_lokasi", "kd_item", "kd_warna", "no_batch"};

QString stageName(const QString &stage) {
    // A stage code without an entry here is shown as the bare code.
    if (stage == QLatin1String("10"))
        return QStringLiteral("10. SoftCone");
    if (stage == QLatin1String("21"))
        return QStringLiteral("21. Pencelupan");
    if (stage == QLatin1String("22"))
        return QStringLiteral("22. Pengeringan");
    if (stage == QLatin1String("30"))
        return QStringLiteral("30. Gudang Benang Warna");
    return stage;
}

} // namespace

StokMinusScreen::StokMinusScreen(TDMFrm &session, QWidget *parent)
    : QWidget(parent)
    , mSession(session) {
    setObjectName(QStringLiteral("StokMinusScreen"));
    setWindowTitle(QStringLiteral("Stok di Bawah Nol"));
    mRows = new Dataset(session.connection(), this);
    mRows->setObjectName(QStringLiteral("QStok"));
    mRows->setSql(QStringLiteral("select m.* from orvena_db3.fstok_minus() m where m.kode = :kode"));
    mRows->defineField(QStringLiteral("kg"), FieldType::Numeric).setDisplayFormat(kKg);
    mRows->defineField(QStringLiteral("pcs"), FieldType::Numeric).setDisplayFormat(kPcs);
    mRows->setReadOnly(true);

    mHeader = new QLabel(this);
    mHeader->setObjectName(QStringLiteral("PanelHeader"));
    QFont headerFont = mHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSize(headerFont.pointSize() + 4);
    mHeader->setFont(headerFont);
    mHeader->setAlignment(Qt::AlignCenter);
    mHeader->setStyleSheet(QStringLiteral("color: #c00000;"));
    mRead = new QLabel(this);
    mRead->setObjectName(QStringLiteral("LabelDibaca"));

    mGrid = new DataGrid(this);
    mGrid->setObjectName(QStringLiteral("GridStok"));
    mGrid->setColumns({{QStringLiteral("kd_sub_lokasi"), 10, QStringLiteral("LOKASI"), true},
                       {QStringLiteral("kd_item"), 10, QStringLiteral("KODE ITEM"), true},
                       {QStringLiteral("kd_warna"), 8, QStringLiteral("WARNA"), true},
                       {QStringLiteral("no_batch"), 14, QStringLiteral("NO BATCH"), true},
                       {QStringLiteral("kg"), 12, QStringLiteral("KG"), true},
                       {QStringLiteral("pcs"), 10, QStringLiteral("PCS"), true}});
    mGrid->setDataset(mRows);
    mGrid->setFootersVisible(false);
    mGrid->setGridReadOnly(true);
    mGrid->setRowSelect(true);

    auto *refresh = new QPushButton(QStringLiteral("&Refresh"), this);
    refresh->setObjectName(QStringLiteral("BtnRefresh"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    for (QPushButton *b : {refresh, close})
        b->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(mRead, 1);
    bottom->addWidget(refresh);
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mHeader);
    layout->addWidget(mGrid, 1);
    layout->addLayout(bottom);

    connect(refresh, &QPushButton::clicked, this, &StokMinusScreen::refresh);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape acts while the focus is anywhere inside this screen, the grid included, but not
    // elsewhere in the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    // Escape goes through the Close button's click, so both paths close the same way.
    connect(escape, &QShortcut::activated, close, &QPushButton::click);
    resize(720, 420);
}

StokMinusScreen::~StokMinusScreen() {
    // The grid goes before the rows it shows.
    delete mGrid;
}

QPushButton *StokMinusScreen::button(const QString &objectName) const {
    return findChild<QPushButton *>(objectName);
}

bool StokMinusScreen::locateKey(const QStringList &key) {
    for (int row = 0; row < mRows->rowCount(); ++row) {
        bool same = true;
        // Values are compared as strings, and a missing key entry counts as "", so a short or
        // empty key matches only rows whose remaining fields are empty; the first match wins.
        for (int i = 0; i < 4 && same; ++i)
            same = mRows->valueAt(row, mRows->field(QLatin1String(kKeyFields[i])).index()).toString() ==
                   key.value(i);
        if (same) {
            mRows->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

bool StokMinusScreen::showStage(const QString &stage, const QStringList &key) {
    mStage = stage;
    mHeader->setText(QStringLiteral("STOK DI BAWAH NOL ! ") + stageName(stage));
    const bool read = runGuarded([this] {
        mRows->close();
        mRows->setParam(QStringLiteral("kode"), mStage);
        mRows->open();
        mRead->setText(QStringLiteral("Dibaca ") +
                       formatDateTime(QDateTime::currentDateTime(), QStringLiteral("dd/mm/yyyy hh:nn:ss")) +
                       QStringLiteral(", %1 baris").arg(mRows->rowCount()));
    });
    // The key is searched only after a successful read; when nothing matches, the first row, if
    // any, becomes current.
    if (read && !locateKey(key) && mRows->rowCount() > 0)
        mRows->setCurrentRow(0);
    // A failed read can leave the dataset closed after the close() above, so the grid is
    // positioned only when it is open and has rows.
    if (mRows->isOpen() && mRows->rowCount() > 0) {
        mGrid->setCurrentCell(mRows->currentRow(), 0);
        mGrid->view()->scrollTo(mGrid->view()->currentIndex());
    }
    // The grid takes the focus even when it is empty, so Escape and the arrow keys work at once.
    mGrid->view()->setFocus();
    return read;
}

bool StokMinusScreen::refresh() {
    QStringList key;
    // Before the first read, or with no rows, the key stays empty and showStage falls back to the
    // first row.
    if (mRows->isOpen() && mRows->rowCount() > 0)
        for (const char *field : kKeyFields)
            key << mRows->field(QLatin1String(field)).asString();
    return showStage(mStage, key);
}
