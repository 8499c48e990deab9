/*
 * Traces a start point (a batch, a lot, a document number, or a line of a document) through the
 * server function flacak_batch and shows the rows it returns as a tree, each row placed under the
 * row its "induk" names. BtnLacakClick and setScreenCodes both lead to trace, which fills the
 * model, records the first and last document dates and holds the start point so "&Lacak" can
 * repeat it. Export and print read the same tree through flatNodes, indenting each description by
 * its depth, and take their columns from kColumns. Double-clicking or pressing Enter on a document
 * row opens that document read-only in its own screen, found through the dispatch table.
 */
#include "tlacakbatchfrm.h"

#include "core/connection.h"
#include "core/dberror.h"
#include "core/export/exportfile.h"
#include "core/formats.h"
#include "core/prompt.h"
#include "core/report/reportbuilder.h"
#include "core/report/reportlayoutstore.h"
#include "core/report/reportrenderer.h"
#include "core/report/rowsource.h"
#include "documents/documentscreen.h"
#include "documents/documentsession.h"
#include "rights/dispatchtable.h"
#include "rights/menutree.h"
#include "rights/screenopening.h"
#include "rights/screenregistry.h"
#include "widgets/exportdialogue.h"
#include "widgets/reportpreview.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Data roles on the first column's item: RoleJenis is set on every row, while the family, document
// id, number and transaction code are set only on DOKUMEN rows, which is what openDocument reads
// back.
constexpr int RoleJenis = Qt::UserRole + 1;
constexpr int RoleKeluarga = Qt::UserRole + 2;
constexpr int RoleIbukti = Qt::UserRole + 3;
constexpr int RoleNota = Qt::UserRole + 4;
constexpr int RoleKode = Qt::UserRole + 5;
constexpr int RoleValue = Qt::UserRole + 6; // the figure of a number cell, for export and print

// Three sections (positive;negative;zero), so a zero weight shows as "0.00" rather than blank.
const QString KgFormat = QStringLiteral("#,0.00;-#,0.00;0.00");
// Pieces as the issue screens show them: whole cones without decimals, a part of a cone (what a partner's
// issue takes by weight) with its decimals, never rounded to a whole cone.
const QString PcsFormat = QStringLiteral("#,0.####;-#,0.####;0");
// Shrinkage percent with two decimals; zero shows as "0.00".
const QString PercentFormat = QStringLiteral("0.00;-0.00;0.00");

// The kinds of the "Mulai dari" choice, in its order, as the server names them.
const char *const kKinds[] = {"BATCH", "LOT", "NOTA", "BARIS"};

// The caption of each kind in the "Mulai dari" box. Start::Line is appended to the box only after
// a line has been traced, so box indexes and Start values must stay in the same order.
QString kindLabel(TLacakBatchFrm::Start start) {
    switch (start) {
    case TLacakBatchFrm::Start::Batch:
        return QStringLiteral("No. Batch");
    case TLacakBatchFrm::Start::Lot:
        return QStringLiteral("No. Lot");
    case TLacakBatchFrm::Start::Nota:
        return QStringLiteral("No. Nota");
    case TLacakBatchFrm::Start::Line:
        return QStringLiteral("Baris dokumen");
    }
    return {};
}

// One screen, export and print column. kColumns[c] is read for column c, so its order must match
// the column constants Uraian through Keterangan.
struct ColumnSpec {
    const char *title;
    const char *field;    // the export's and print's column
    const char *format;   // number picture, or empty
    double printWidth;    // mm
};

// The number pictures here serve export and print, while the screen cells use KgFormat, PcsFormat
// and PercentFormat, so a picture changed in one place must be changed in the other as well.
const ColumnSpec kColumns[TLacakBatchFrm::ColumnCount] = {
    {"Uraian", "URAIAN", "", 44},          {"Tanggal", "TANGGAL", "", 18},
    {"Transaksi", "TRANSAKSI", "", 26},    {"Tempat/ Mesin", "TEMPAT", "", 22},
    {"Warna", "WARNA", "", 16},            {"No. Batch", "NO_BATCH", "", 14},
    {"No. Lot", "NO_LOT", "", 14},         {"Kg", "KG", "#,0.00;-#,0.00;0.00", 15},
    {"Pcs", "PCS", "#,0.####;-#,0.####;0", 11},      {"Posting", "POSTING", "", 10},
    {"Kg Masuk", "KG_MASUK", "#,0.00;-#,0.00;0.00", 15},
    // what of it is still at the stage (stock or cones waiting at the machine): not a loss
    {"Sisa Kg", "SISA_KG", "#,0.00;-#,0.00;0.00", 13},
    {"Susut Kg", "SUSUT_KG", "#,0.00;-#,0.00;0.00", 13},
    {"Susut %", "SUSUT_PERSEN", "0.00;-0.00;0.00", 10},
    {"Keterangan", "KETERANGAN", "", 40},
};

// Makes a read-only cell. A null value leaves the cell empty and without RoleValue, so flatNodes
// falls back to its empty text. With a picture, for example 1234.5 under KgFormat, the cell shows
// "1,234.50", keeps 1234.5 under RoleValue and is right-aligned. A date-time shows as a date and
// keeps only its date under RoleValue, so export and print get no time part.
QStandardItem *cell(const QVariant &value, const QString &format = {}) {
    auto *item = new QStandardItem;
    item->setEditable(false);
    if (value.isNull())
        return item;
    if (!format.isEmpty()) {
        item->setText(formatNumber(value.toDouble(), format));
        item->setData(value.toDouble(), RoleValue);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else if (value.metaType().id() == QMetaType::QDateTime) {
        item->setText(formatDateTime(value.toDateTime(), QStringLiteral("dd/mm/yyyy")));
        item->setData(value.toDateTime().date(), RoleValue);
    } else {
        item->setText(value.toString());
    }
    return item;
}

// The notes of the Keterangan column break into lines at the column's width, and their row grows to hold
// them: a step's note runs to a hundred and fifty letters, wider than the screen beside the other columns.
// (A tree asks its delegate for row heights without the column's width, so the delegate reads it here.)
class NoteDelegate : public QStyledItemDelegate {
public:
    // The tree is the delegate's parent, so the delegate is deleted with it.
    NoteDelegate(QTreeView *tree) : QStyledItemDelegate(tree), mTree(tree) {}

    // Measures the wrapped height of the note at the column's current width, less a focus margin
    // on each side. The width is held at least 1 so a collapsed column never gives an empty
    // rectangle. The returned width stays the single-line hint. Example: a note wrapping to three
    // 15-pixel lines gives max(single height, 45 + 4) = 49.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        item.rect.setWidth(mTree->columnWidth(index.column()));
        const QSize single = QStyledItemDelegate::sizeHint(option, index);
        const int margin = mTree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, mTree) + 1;
        const int width = std::max(1, item.rect.width() - 2 * margin);
        const int height = QFontMetrics(item.font)
                               .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, item.text)
                               .height();
        return QSize(single.width(), std::max(single.height(), height + 4));
    }

protected:
    // Painting wraps the text as well, so it matches the height that sizeHint measured.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::WrapText;
    }

private:
    QTreeView *mTree;
};

// The widest the Keterangan column starts: its notes wrap within it, whole in one view.
constexpr int NoteWidth = 380;

} // namespace

// Builds the header, the start row (kind box, value field, narrowing label, buttons), the tree and
// the two status labels, and wires the handlers. Nothing is traced here; that is left to
// setScreenCodes or the user.
TLacakBatchFrm::TLacakBatchFrm(DocumentSession &session, QWidget *parent)
    : QWidget(parent), mSession(session),
      mLayoutStore(std::make_unique<report::ReportLayoutStore>(session.connection())) {
    setObjectName(QStringLiteral("TLacakBatchFrm"));
    setWindowTitle(QStringLiteral("LACAK BATCH"));
    auto *layout = new QVBoxLayout(this);
    mHeader = new QLabel(QStringLiteral("LACAK BATCH"), this);
    mHeader->setObjectName(QStringLiteral("PanelHeader"));
    QFont headerFont = mHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.4);
    mHeader->setFont(headerFont);
    layout->addWidget(mHeader);

    auto *row = new QHBoxLayout;
    auto *kindCaption = new QLabel(QStringLiteral("Mulai dari"), this);
    row->addWidget(kindCaption);
    mKind = new QComboBox(this);
    mKind->setObjectName(QStringLiteral("CbMulai"));
    // "Baris dokumen" joins the kinds later (a line traced from its document): the box grows to show it.
    mKind->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Only three kinds are offered at first; index 3 (Start::Line) is added by trace.
    for (Start s : {Start::Batch, Start::Lot, Start::Nota})
        mKind->addItem(kindLabel(s));
    kindCaption->setBuddy(mKind);
    row->addWidget(mKind);
    mValue = new QLineEdit(this);
    mValue->setObjectName(QStringLiteral("EditMulai"));
    mValue->setMaxLength(50);
    mValue->setMinimumWidth(220);
    row->addWidget(mValue);
    mNarrowing = new QLabel(this);
    mNarrowing->setObjectName(QStringLiteral("LabelBatasMulai"));
    mNarrowing->hide();
    row->addWidget(mNarrowing);
    auto addButton = [this, row](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    QPushButton *traceButton = addButton("BtnLacak", "&Lacak");
    row->addStretch(1);
    QPushButton *exportButton = addButton("BtnExport", "&Export");
    QPushButton *printButton = addButton("BtnPrint", "&Print");
    QPushButton *closeButton = addButton("BtnClose", "&Close");
    // Export is hidden without the export right. Export and Print both stay disabled until trace
    // has filled the tree and enables them.
    exportButton->setVisible(session.exportRight);
    exportButton->setEnabled(false);
    printButton->setEnabled(false);
    layout->addLayout(row);

    // The model has ColumnCount columns titled from kColumns; trace fills it.
    mModel = new QStandardItemModel(0, ColumnCount, this);
    QStringList titles;
    for (const ColumnSpec &c : kColumns)
        titles << QString::fromLatin1(c.title);
    mModel->setHorizontalHeaderLabels(titles);
    mTree = new QTreeView(this);
    mTree->setObjectName(QStringLiteral("TreeLacak"));
    mTree->setModel(mModel);
    mTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTree->setAlternatingRowColors(true);
    // A double-click opens the row's document instead of folding the row.
    mTree->setExpandsOnDoubleClick(false);
    // Every column as wide as what it holds (the notes are long): the tree scrolls sideways rather than cut.
    mTree->header()->setStretchLastSection(false);
    mTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only the note column wraps; the other columns size themselves to their contents in trace.
    mTree->setItemDelegateForColumn(Keterangan, new NoteDelegate(mTree));
    // A note column made wider or narrower by hand lays its lines out again.
    connect(mTree->header(), &QHeaderView::sectionResized, this, [this](int section) {
        if (section == Keterangan)
            mTree->doItemsLayout();
    });
    // Catches Enter on the tree so it opens the current document (see eventFilter).
    mTree->installEventFilter(this);
    layout->addWidget(mTree, 1);
    mStatus = new QLabel(this);
    mStatus->setObjectName(QStringLiteral("LabelKeterangan"));
    mStatus->setText(QStringLiteral("Klik ganda baris dokumen untuk membuka dokumennya (hanya baca)."));
    layout->addWidget(mStatus);
    // A trace read from a standby says how current its data is.
    mDataUpTo = new QLabel(this);
    mDataUpTo->setObjectName(QStringLiteral("LabelDataSd"));
    mDataUpTo->hide();
    layout->addWidget(mDataUpTo);

    // The button and Enter in the value field both run BtnLacakClick.
    connect(traceButton, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnLacakClick(); }); });
    connect(mValue, &QLineEdit::returnPressed, this, [this] { runGuarded([this] { BtnLacakClick(); }); });
    // activated fires only on the user's choice, not on setCurrentIndex from trace. Picking a kind
    // other than the held one drops the hold and clears the value. Picking the same kind keeps the
    // hold.
    connect(mKind, &QComboBox::activated, this, [this](int index) {
        if (mHolding && index != static_cast<int>(mHeld.kind))
            dropHeldStart(false);
    });
    // textEdited fires only on typing, not on setText from trace, so a trace never drops its own
    // hold. The typed text stays.
    connect(mValue, &QLineEdit::textEdited, this, [this] {
        if (mHolding)
            dropHeldStart(true);
    });
    connect(exportButton, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnExportClick(); }); });
    connect(printButton, &QPushButton::clicked, this, [this] { runGuarded([this] { BtnPrintClick(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(mTree, &QTreeView::doubleClicked, this,
            [this](const QModelIndex &index) { runGuarded([this, index] { openDocument(index); }); });
    resize(1200, 600);
    // The clerk types the start point as soon as the screen opens (the default kind is the batch).
    mValue->setFocus();
}

TLacakBatchFrm::~TLacakBatchFrm() = default;

QPushButton *TLacakBatchFrm::button(const QString &objectName) const {
    return findChild<QPushButton *>(objectName);
}

void TLacakBatchFrm::setHeaderText(const QString &text) {
    mHeader->setText(text);
}

// codes[0] is the kind, matched case-insensitively against kKinds. codes[1] is the value, codes[2]
// the line family, and for a batch with five or more codes, codes[3] and codes[4] are the item and
// colour it is narrowed to. An empty fifth code narrows to rows without a colour. Fewer than two
// codes, or an unknown kind, trace nothing. Example: {"batch", " B12 "} traces batch "B12".
void TLacakBatchFrm::setScreenCodes(const QStringList &codes) {
    if (codes.size() < 2)
        return;
    const QString kind = codes.value(0).toUpper();
    for (int i = 0; i < 4; ++i)
        if (kind == QLatin1String(kKinds[i])) {
            StartPoint point;
            point.kind = static_cast<Start>(i);
            point.value = codes.value(1).trimmed();
            point.lineFamily = codes.value(2);
            if (point.kind == Start::Batch && codes.size() >= 5) {
                point.item = codes.value(3).trimmed();
                point.colour = codes.value(4).trimmed();
            }
            // A line's value is not shown as typed; trace puts the document number in the box
            // instead.
            if (point.kind != Start::Line) {
                mKind->setCurrentIndex(i);
                mValue->setText(point.value);
            }
            trace(point);
            return;
        }
}

// Ends the hold. The narrowing label is hidden, read-only is lifted, and the "Baris dokumen"
// choice is removed if present, with Nota selected when it was current. The value is cleared only
// when keepValue is false and the line choice was in the box, that is, after a line trace.
void TLacakBatchFrm::dropHeldStart(bool keepValue) {
    mHolding = false;
    mHeld = {};
    mNarrowing->clear();
    mNarrowing->hide();
    // "Baris dokumen" is a choice only while a line's tree is on show: a line is traced from its document.
    const int line = static_cast<int>(Start::Line);
    if (mKind->count() > line) {
        if (mKind->currentIndex() == line)
            mKind->setCurrentIndex(static_cast<int>(Start::Nota));
        mKind->removeItem(line);
        if (!keepValue)
            mValue->clear();
    }
    mValue->setReadOnly(false);
}

// A negative box index (no choice) counts as Batch.
bool TLacakBatchFrm::BtnLacakClick() {
    const auto start = static_cast<Start>(std::max(0, mKind->currentIndex()));
    // The line on show (its value is its document's number, not what the server takes) or the batch of a
    // row narrowed to its item and colour: traced again as it was, while "Mulai dari" is unchanged.
    if (mHolding && start == mHeld.kind && (start == Start::Line || mValue->text().trimmed() == mHeld.value))
        return trace(StartPoint(mHeld));
    // An empty value warns, returns focus to the field and traces nothing.
    const QString value = mValue->text().trimmed();
    if (value.isEmpty()) {
        showMessage(kindLabel(start) + QStringLiteral(" harus diisi !"), Prompt::Icon::Warning);
        mValue->setFocus();
        return false;
    }
    return trace(start, value);
}

// A start without item or colour narrowing, for callers that have only a kind and a value.
bool TLacakBatchFrm::trace(Start start, const QString &value, const QString &lineFamily) {
    StartPoint point;
    point.kind = start;
    point.value = value.trimmed();
    point.lineFamily = lineFamily;
    return trace(point);
}

namespace {

// What a narrowed batch is narrowed to, as "Mulai dari" and the titles say it.
QString narrowingText(const TLacakBatchFrm::StartPoint &start) {
    // Example: item "A1" with an empty colour gives "barang A1, warna (tanpa warna)".
    return QStringLiteral("barang ") + start.item + QStringLiteral(", warna ") +
           (start.colour->isEmpty() ? QStringLiteral("(tanpa warna)") : *start.colour);
}

} // namespace

// Sends five parameters: the server's kind name, the trimmed value, the line family or null, and
// the item and colour, which are set only when the point is narrowed and null otherwise.
bool TLacakBatchFrm::trace(const StartPoint &point) {
    const Start start = point.kind;
    const QString value = point.value.trimmed();
    const bool narrowed = point.narrowed();
    const QueryResult result = mSession.reportConnection().exec(
        QStringLiteral("select * from orvena_db3.flacak_batch($1, $2, $3, $4, $5)"),
        {QString::fromLatin1(kKinds[static_cast<int>(start)]), value,
         point.lineFamily.isEmpty() ? QVariant() : QVariant(point.lineFamily),
         narrowed ? QVariant(point.item) : QVariant(), narrowed ? QVariant(*point.colour) : QVariant()},
        QStringLiteral("Lacak Batch"));
    const QString label = start == Start::Line ? QStringLiteral("Baris dokumen") : kindLabel(start);
    const QString named = label + QLatin1Char(' ') + value +
                          (narrowed ? QStringLiteral(" (") + narrowingText(point) + QLatin1Char(')') : QString());
    // When nothing is found, the warning names the start and the tree, header and hold are left as
    // they were, because clearing happens only after this check.
    if (result.rowCount() == 0) {
        showMessage(named + QStringLiteral(" tidak ditemukan !"), Prompt::Icon::Warning);
        return false;
    }

    // byId maps each row's id to its first-column item. A row whose "induk" is null, or not yet
    // seen, goes to the top level, so parents must come before their children in the result.
    mModel->removeRows(0, mModel->rowCount());
    QHash<qlonglong, QStandardItem *> byId;
    mFirstDay = {};
    mLastDay = {};
    QString startNumber;
    // Every row starts as ColumnCount empty cells; the cells its jenis carries are then replaced.
    for (int r = 0; r < result.rowCount(); ++r) {
        const auto v = [&](const char *name) { return result.value(QLatin1String(name), r); };
        const QString jenis = v("jenis").toString();
        QList<QStandardItem *> items;
        for (int c = 0; c < ColumnCount; ++c)
            items << cell(QVariant());
        QStandardItem *first = items[Uraian];
        first->setText(v("uraian").toString());
        first->setData(jenis, RoleJenis);
        // Direction and stage rows are bold; note rows are italic and later spanned across the
        // whole row.
        if (jenis == QLatin1String("ARAH") || jenis == QLatin1String("TAHAP")) {
            QFont bold = first->font();
            bold.setBold(true);
            first->setFont(bold);
        }
        if (jenis == QLatin1String("CATATAN")) {
            QFont italic = first->font();
            italic.setItalic(true);
            first->setFont(italic);
        }
        // Only document rows carry the keys openDocument needs, a date, a transaction and a place.
        if (jenis == QLatin1String("DOKUMEN")) {
            first->setData(v("keluarga"), RoleKeluarga);
            first->setData(v("ibukti"), RoleIbukti);
            first->setData(v("no_nota"), RoleNota);
            first->setData(v("kd_transaksi"), RoleKode);
            const QDateTime when = v("tgl").toDateTime();
            items[Tanggal] = cell(when);
            // Rows with an invalid date are skipped. Example: documents dated the 3rd and the 10th
            // leave mFirstDay on the 3rd and mLastDay on the 10th.
            if (when.isValid()) {
                if (!mFirstDay.isValid() || when.date() < mFirstDay)
                    mFirstDay = when.date();
                if (!mLastDay.isValid() || when.date() > mLastDay)
                    mLastDay = when.date();
            }
            // Shown as "<code>. <name>".
            items[Transaksi] = cell(v("kd_transaksi").toString() + QStringLiteral(". ") +
                                    v("nama_transaksi").toString());
            items[Tempat] = cell(v("tempat"));
            // A colour shows its code followed by its name, or the code alone when the name is
            // empty. Rows without a code get an empty cell.
            const QString colour = v("kd_warna").toString();
            items[Warna] = cell(colour.isEmpty() ? QVariant()
                                                 : QVariant(v("warna").toString().isEmpty()
                                                                ? colour
                                                                : colour + QStringLiteral(" ") + v("warna").toString()));
            items[Batch] = cell(v("no_batch"));
            items[Lot] = cell(v("no_lot"));
            // Only "1" reads as posted; any other value, null included, shows "Belum".
            items[Posting] = cell(v("ispost").toString() == QLatin1String("1") ? QStringLiteral("Ya")
                                                                                : QStringLiteral("Belum"));
            // The number of the first document whose "arah" is AWAL stands for a traced line in
            // the value box and the title.
            if (v("arah").toString() == QLatin1String("AWAL") && startNumber.isEmpty())
                startNumber = v("no_nota").toString();
        }
        // Figures are filled only for documents and stages; direction and note rows leave them
        // blank.
        if (jenis == QLatin1String("DOKUMEN") || jenis == QLatin1String("TAHAP")) {
            items[Kg] = cell(v("kg"), KgFormat);
            items[Pcs] = cell(v("pcs"), PcsFormat);
            items[KgMasuk] = cell(v("kg_masuk"), KgFormat);
            items[SisaKg] = cell(v("kg_sisa"), KgFormat);
            items[SusutKg] = cell(v("kg_susut"), KgFormat);
            items[SusutPersen] = cell(v("persen_susut"), PercentFormat);
        }
        // Every row may carry a note; the tooltip repeats the full text.
        items[Keterangan] = cell(v("catatan"));
        items[Keterangan]->setToolTip(items[Keterangan]->text());
        for (QStandardItem *item : items)
            item->setEditable(false);
        const QVariant parentId = v("induk");
        QStandardItem *parent = parentId.isNull() ? nullptr : byId.value(parentId.toLongLong());
        if (parent)
            parent->appendRow(items);
        else
            mModel->appendRow(items);
        byId.insert(v("id").toLongLong(), first);
    }
    mTraced = named;
    // A line's value is not a document number, so the title names the start document instead, when
    // one was found.
    if (start == Start::Line && !startNumber.isEmpty())
        mTraced = QStringLiteral("Baris dokumen ") + startNumber;
    mHeader->setText(QStringLiteral("LACAK BATCH - ") + mTraced);
    // "Mulai dari" shows what the tree was traced from, and "&Lacak" traces it again.
    mHeld = point;
    mHeld.value = value;
    mHolding = true;
    const int line = static_cast<int>(Start::Line);
    // For a line, the "Baris dokumen" choice is added if absent, and the field shows the document
    // number (or the raw value when there was no AWAL row). The field is read-only because that
    // text is not what the server takes.
    if (start == Start::Line) {
        if (mKind->count() <= line)
            mKind->addItem(kindLabel(Start::Line));
        mKind->setCurrentIndex(line);
        mValue->setText(startNumber.isEmpty() ? value : startNumber);
        mValue->setReadOnly(true);
    } else {
        if (mKind->count() > line)
            mKind->removeItem(line);
        mKind->setCurrentIndex(static_cast<int>(start));
        mValue->setText(value);
        mValue->setReadOnly(false);
    }
    mNarrowing->setText(narrowed ? narrowingText(point) : QString());
    mNarrowing->setVisible(narrowed);
    QString upTo;
    // If the standby's age cannot be read, the label stays hidden and the trace still shows.
    try {
        upTo = mSession.reportDataUpTo();
    } catch (const DbError &) {
        // The trace is on show; only its age is unknown.
    }
    mDataUpTo->setText(upTo);
    mDataUpTo->setVisible(!upTo.isEmpty());
    // Rows are expanded before sizing so that resizeColumnToContents measures nested rows too.
    mTree->expandAll();
    for (int c = 0; c < ColumnCount; ++c)
        mTree->resizeColumnToContents(c);
    // Notes run across the row and leave the description column alone: it is as wide as its directions,
    // steps and document numbers with their indentation, so that every step's name shows whole.
    int description = mTree->header()->sectionSizeHint(Uraian);
    const int rootIndent = mTree->rootIsDecorated() ? mTree->indentation() : 0;
    // Walks the whole tree. Note rows span all columns and are left out of the width. Every other
    // row needs its indentation plus its own width: with decorated roots, an indentation of 20 and
    // depth 2, a 150-pixel hint needs 20 + 40 + 150 = 210.
    std::function<void(const QModelIndex &, int)> span = [&](const QModelIndex &parent, int depth) {
        for (int r = 0; r < mModel->rowCount(parent); ++r) {
            const QModelIndex index = mModel->index(r, 0, parent);
            if (index.data(RoleJenis).toString() == QLatin1String("CATATAN"))
                mTree->setFirstColumnSpanned(r, parent, true);
            else
                description = std::max(description, rootIndent + depth * mTree->indentation() +
                                                        mTree->sizeHintForIndex(index).width());
            span(index, depth + 1);
        }
    };
    span({}, 0);
    // The measured width plus a focus margin on each side.
    mTree->setColumnWidth(Uraian, description + mTree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) * 2);
    // The note column is capped at NoteWidth; a narrower column keeps its own width.
    mTree->setColumnWidth(Keterangan, std::min(mTree->columnWidth(Keterangan), NoteWidth));
    // Lays rows out again so the note heights use the final width.
    mTree->doItemsLayout();
    button(QStringLiteral("BtnExport"))->setEnabled(true);
    button(QStringLiteral("BtnPrint"))->setEnabled(true);
    mTree->setFocus();
    // The first row is made current so Enter opens a document right away.
    mTree->setCurrentIndex(mModel->index(0, 0));
    return true;
}

// Accepts a click in any column of the row. Only DOKUMEN rows open; other rows return false with
// no message.
bool TLacakBatchFrm::openDocument(const QModelIndex &index) {
    const QModelIndex first = index.siblingAtColumn(Uraian);
    if (first.data(RoleJenis).toString() != QLatin1String("DOKUMEN"))
        return false;
    const QString code = first.data(RoleKode).toString();
    const QString number = first.data(RoleNota).toString();
    const qlonglong ibukti = first.data(RoleIbukti).toLongLong();
    // The first menu entry whose screen keeps documents of the code.
    const DispatchEntry *entry = nullptr;
    // Takes the first entry that has a screen class and whose first code equals the row's
    // transaction code; when there is none, the user is warned.
    for (const DispatchEntry &e : dispatchTable())
        if (!e.screenClass.isEmpty() && e.codes.value(0) == code) {
            entry = &e;
            break;
        }
    if (!entry) {
        showMessage(QStringLiteral("Maaf, tidak ada layar untuk transaksi ") + code + QStringLiteral(" !"),
                    Prompt::Icon::Warning);
        return false;
    }
    const MenuEntry *menu = findMenuEntry(entry->name);
    // The screen is captioned with the menu's caption, or with the transaction code when no menu
    // entry has that name. A screen that is not a DocumentScreen opens but is not loaded.
    QWidget *opened = ScreenRegistry::instance().openEntry(entry->name, menu ? menu->caption : code);
    auto *screen = qobject_cast<DocumentScreen *>(opened);
    if (!screen)
        return false;
    // Read-only whatever the user's input right on that screen: the trace only shows.
    screen->applyRights(false, mSession.exportRight, false);
    // Loads the document by its id and number and shows the input page.
    screen->loadDocument(ibukti, number);
    screen->pages()->setCurrentIndex(DocumentScreen::InputPage);
    return true;
}

// Flattens the tree depth-first with each parent before its children. Each cell gives its
// RoleValue (a double or a date) when set and its display text otherwise, so empty cells give "".
// The description is indented three spaces per level: a level-2 row gets six spaces.
QVector<TLacakBatchFrm::Node> TLacakBatchFrm::flatNodes() const {
    QVector<Node> nodes;
    std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int level) {
        for (int r = 0; r < mModel->rowCount(parent); ++r) {
            Node node;
            node.level = level;
            for (int c = 0; c < ColumnCount; ++c) {
                const QModelIndex index = mModel->index(r, c, parent);
                const QVariant figure = index.data(RoleValue);
                node.values << (figure.isValid() ? figure : QVariant(index.data().toString()));
            }
            node.values[Uraian] = QString(level * 3, QLatin1Char(' ')) + node.values[Uraian].toString();
            nodes << node;
            walk(mModel->index(r, 0, parent), level + 1);
        }
    };
    walk({}, 0);
    return nodes;
}

// Empty when no document carried a valid date.
QString TLacakBatchFrm::startText() const {
    return mFirstDay.isValid() ? formatDate(mFirstDay, QStringLiteral("dd/mm/yyyy")) : QString();
}

// Does nothing on an empty tree. The writer captures a copy of the flattened rows, so a later
// trace does not change what it writes.
void TLacakBatchFrm::BtnExportClick() {
    if (mModel->rowCount() == 0)
        return;
    ExportDialogue::Request request;
    request.variant = ExportDialogue::Variant::Html;
    request.headerText = QStringLiteral("LACAK BATCH ") + mTraced;
    request.startText = startText();
    request.endText = mLastDay.isValid() ? formatDate(mLastDay, QStringLiteral("dd/mm/yyyy")) : QString();
    const QVector<Node> nodes = flatNodes();
    request.write = [nodes](const QString &path, ExportDialogue::FileFormat format, const QString &title) {
        ExportTable table;
        table.title = title;
        for (const ColumnSpec &c : kColumns) {
            ExportColumn column;
            column.title = QString::fromLatin1(c.title);
            column.format = QString::fromLatin1(c.format);
            column.kind = column.format.isEmpty() ? ExportKind::Text : ExportKind::Number;
            table.columns << column;
        }
        table.columns[Tanggal].kind = ExportKind::Date;
        table.columns[Tanggal].format = QStringLiteral("dd/mm/yyyy");
        for (const Node &node : nodes) {
            QVector<QVariant> values = node.values;
            // Empty texts become null so the file gets blank cells. The description is kept even
            // when empty, since it carries the indentation.
            for (int c = 0; c < ColumnCount; ++c)
                if (values[c].toString().isEmpty() && c != Uraian)
                    values[c] = QVariant();
            table.rows << values;
        }
        const ExportFormat written = format == ExportDialogue::FileFormat::Sylk   ? ExportFormat::Sylk
                                     : format == ExportDialogue::FileFormat::Xlsx ? ExportFormat::Xlsx
                                                                                  : ExportFormat::Html;
        QString error;
        // A failed write is reported by throwing with the writer's message.
        if (!writeExport(table, path, written, &error))
            throw std::runtime_error(error.toStdString());
    };
    ExportDialogue::run(request);
}

// The built-in print layout: landscape A4 with 8 mm margins and one column per kColumns entry.
// Number columns align right and the five text columns wrap. The title, column-header, detail and
// page-footer bands use the table's total width to center and place their elements.
report::Report TLacakBatchFrm::printLayout() const {
    using namespace report::build;
    using report::Band;
    using report::BandKind;
    using report::ColumnRow;
    using report::SystemValue;
    report::Report r;
    r.name = QStringLiteral("Lacak Batch");
    r.page.setPaper(QStringLiteral("A4"));
    r.page.landscape = true;
    r.page.marginsMm = QMarginsF(8, 8, 8, 8);
    for (int c = 0; c < ColumnCount; ++c) {
        const ColumnSpec &spec = kColumns[c];
        // A column counts as a number when its picture is non-empty.
        const bool number = spec.format[0] != '\0';
        report::Column column = report::build::column(QLatin1String(spec.field), QLatin1String(spec.title), spec.printWidth,
                                              QLatin1String(spec.format),
                                              number ? Qt::AlignRight : Qt::AlignLeft);
        if (c == Tanggal)
            column.format = QStringLiteral("dd/mm/yyyy");
        column.wordWrap = c == Uraian || c == Transaksi || c == Tempat || c == Warna || c == Keterangan;
        r.columns << column;
    }
    const double width = r.tableWidth();
    Band title = band(QStringLiteral("judul"), BandKind::Title, 24, report::build::font(8));
    title.elements << parameter(QStringLiteral("perusahaan"), QStringLiteral("perusahaan"), QRectF(0, 0, 150, 5),
                                QString(), Qt::AlignLeft, report::build::font(10, true));
    title.elements << text(QStringLiteral("judul"), QStringLiteral("LACAK BATCH"), QRectF(0, 6, width, 6),
                           Qt::AlignHCenter, report::build::font(12, true));
    title.elements << parameter(QStringLiteral("mulai"), QStringLiteral("mulai"), QRectF(0, 12, width, 5), QString(),
                                Qt::AlignHCenter, report::build::font(9, true));
    title.elements << system(QStringLiteral("periode"), SystemValue::Period, QRectF(0, 17, width, 4), QString(),
                             Qt::AlignHCenter);
    r.bands << title;
    Band heads = band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 6, report::build::font(7, true), ColumnRow::Titles);
    heads.columnBorders = true;
    r.bands << heads;
    Band detail = band(QStringLiteral("rinci"), BandKind::Detail, 4.5, report::build::font(7), ColumnRow::Cells);
    detail.columnBorders = true;
    r.bands << detail;
    Band foot = band(QStringLiteral("kaki"), BandKind::PageFooter, 6, report::build::font(7));
    foot.elements << system(QStringLiteral("cetak"), SystemValue::PrintStamp, QRectF(0, 1, 120, 4));
    foot.elements << system(QStringLiteral("halaman"), SystemValue::PageNumber, QRectF(width - 40, 1, 40, 4),
                            QStringLiteral("Hal : "), Qt::AlignRight);
    r.bands << foot;
    return r;
}

void TLacakBatchFrm::BtnPrintClick() {
    if (mModel->rowCount() == 0)
        return;
    report::Report layout = printLayout();
    try {
        // A stored layout under this key replaces the built-in one. Any database error except a
        // lost connection falls back to the built-in layout; a lost connection is passed on.
        layout = mLayoutStore->layoutFor(QStringLiteral("LacakBatchFrm.print"), layout);
    } catch (const DbError &error) {
        if (error.isConnectionLost())
            throw;
    }
    QStringList columns;
    for (const ColumnSpec &c : kColumns)
        columns << QString::fromLatin1(c.field);
    report::VectorRowSource rows(columns);
    for (const Node &node : flatNodes()) {
        QVariantList values;
        // Empty values print as null, but the description is restored with its indentation.
        for (const QVariant &value : node.values)
            values << (value.toString().isEmpty() ? QVariant() : value);
        values[Uraian] = node.values[Uraian];
        rows.addRow(values);
    }
    report::ReportData data;
    data.rows = &rows;
    data.reportName = windowTitle();
    // The printed period names its months, as every printed period line does.
    data.period = mFirstDay.isValid() ? formatDate(mFirstDay, QStringLiteral("dd mmm yyyy")) + QStringLiteral(" s/d ") +
                                            formatDate(mLastDay, QStringLiteral("dd mmm yyyy"))
                                      : QString();
    data.printStamp = mSession.printStamp();
    // Each company header field becomes a parameter under its upper-cased name; with no header
    // callback, none are added.
    if (mSession.companyHeader) {
        const QVariantMap company = mSession.companyHeader();
        for (auto it = company.cbegin(); it != company.cend(); ++it)
            data.parameters.insert(it.key().toUpper(), it.value());
    }
    // The traced start, as shown in the screen's title, fills the layout's start line.
    data.parameters.insert(QStringLiteral("MULAI"), mTraced);
    report::previewReport(layout, data, this);
}

// Enter or Return on the tree opens the current row's document and is consumed. Every other key
// and object goes on to QWidget.
bool TLacakBatchFrm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == mTree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QModelIndex index = mTree->currentIndex();
            runGuarded([this, index] { openDocument(index); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Returns nullptr without a session. Without the entry's input right it throws Abort and makes no
// screen. The screen deletes itself on close.
QWidget *openLacakBatchFrm(const QString &menuItem, const QString &caption, const QStringList &codes) {
    DocumentSession *session = DocumentSession::current();
    if (!session)
        return nullptr;
    session->lookUpRights(menuItem);
    // The way through the department is for the users given the entry's input right; the screens that
    // offer "&Lacak" show it by the same rule.
    if (!session->inputRight)
        throw Abort(QStringLiteral("Maaf, anda tidak berhak membuka menu Lacak Batch !"));
    auto *screen = new TLacakBatchFrm(*session);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QString menuCaption = caption;
    // Only the first '&' is removed: "&Lacak Batch" becomes "LACAK BATCH".
    const int marker = menuCaption.indexOf(QLatin1Char('&'));
    if (marker >= 0)
        menuCaption.remove(marker, 1);
    screen->setWindowTitle(menuCaption.toUpper());
    if (session->showScreen)
        session->showScreen(screen);
    else
        screen->show();
    // The codes are applied after the screen is shown, so a trace, or its "tidak ditemukan"
    // warning, appears over an open screen.
    screen->setScreenCodes(codes);
    return screen;
}
