/*
 * Unposts a document by its number and logs each attempt in a ticketed table that is listed newest
 * first. The constructor builds the log dataset, the entry box and a read-only list, and the first
 * show opens the log and the entry. "&UnPost" runs the database's unpost call and the "SUKSES" row
 * in one transaction. When that throws, it writes a "GAGAL" row on its own instead. Either way it
 * reads the log again and points the list at its top row. setEntryOpen enables either "&Tambah" or
 * the entry with "&UnPost", so the two take turns.
 */
#include "tdaftarunpostfrm.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "session/tdmfrm.h"
#include "widgets/datagrid.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace {

// The status of a logged unposting that the database refused.
const QString kFailed = QStringLiteral("GAGAL");

} // namespace

TDaftarUnpostFrm::TDaftarUnpostFrm(TDMFrm &session, QWidget *parent)
    : QDialog(parent)
    , mSession(session) {
    setWindowTitle(QStringLiteral("Unpost Nota"));
    mLog = new Dataset(session.connection(), this);
    mLog->setObjectName(QStringLiteral("QLog"));
    // Newest first: a row the dialog adds stands at the top, where the list puts the cursor after it.
    mLog->setSql(QStringLiteral("select a.* from orvena_db3.daftar_unpost a order by a.no_tiket desc"));
    mLog->setUpdateTable(QStringLiteral("orvena_db3.daftar_unpost"), QStringLiteral("no_tiket"));
    mLog->setKeySequence(QStringLiteral("no_tiket"), QStringLiteral("orvena_db4.no_tkt_unpost"));
    mLog->defineField(QStringLiteral("no_tiket"), FieldType::Integer).setDisplayFormat(QStringLiteral("00000"));
    // Both entries are required; the number's label "NO NOTA" is the one the blanks-only refusal
    // in BtnUnPostClick quotes.
    mLog->defineField(QStringLiteral("no_nota")).setLabel(QStringLiteral("NO NOTA")).setRequired(true);
    mLog->defineField(QStringLiteral("alasan")).setLabel(QStringLiteral("ALASAN")).setRequired(true);

    auto *header = new QLabel(QStringLiteral("DAFTAR UNPOST NOTA"), this);
    header->setObjectName(QStringLiteral("PanelHeader"));
    QFont headerFont = header->font();
    headerFont.setBold(true);
    headerFont.setPointSize(headerFont.pointSize() + 4);
    header->setFont(headerFont);
    header->setAlignment(Qt::AlignCenter);

    auto *entry = new QGroupBox(QStringLiteral("Input UnPost"), this);
    mNumber = new QLineEdit(entry);
    mNumber->setObjectName(QStringLiteral("ENoNota"));
    mNumber->setMaxLength(15);
    mReason = new QLineEdit(entry);
    mReason->setObjectName(QStringLiteral("EAlasan"));
    mAdd = new QPushButton(QStringLiteral("&Tambah"), entry);
    mAdd->setObjectName(QStringLiteral("BtnTambah"));
    mUnpost = new QPushButton(QStringLiteral("&UnPost"), entry);
    mUnpost->setObjectName(QStringLiteral("BtnUnPost"));
    auto *form = new QGridLayout(entry);
    form->addWidget(new QLabel(QStringLiteral("NO NOTA"), entry), 0, 0);
    form->addWidget(mNumber, 0, 1);
    form->addWidget(mAdd, 0, 2);
    form->addWidget(new QLabel(QStringLiteral("ALASAN"), entry), 1, 0);
    form->addWidget(mReason, 1, 1);
    form->addWidget(mUnpost, 1, 2);

    mGrid = new DataGrid(this);
    mGrid->setObjectName(QStringLiteral("wwDBGrid1"));
    mGrid->setColumns({{QStringLiteral("no_tiket"), 10, QStringLiteral("NO TIKET"), true},
                       {QStringLiteral("no_nota"), 20, QStringLiteral("NO NOTA"), true},
                       {QStringLiteral("opr_insert"), 18, QStringLiteral("OPR INSERT"), true},
                       {QStringLiteral("tgl_insert"), 18, QStringLiteral("TGL INSERT"), true},
                       {QStringLiteral("status"), 12, QStringLiteral("STATUS"), true},
                       {QStringLiteral("pesan_admin"), 40, QStringLiteral("KETERANGAN"), true}});
    mGrid->setDataset(mLog);
    mGrid->setFootersVisible(false);
    mGrid->setGridReadOnly(true);

    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    // With auto-default off, pressing Enter in a line edit does not press one of these buttons in
    // the dialog.
    for (QPushButton *button : {mAdd, mUnpost, close})
        button->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(entry);
    layout->addWidget(mGrid, 1);
    layout->addLayout(bottom);

    connect(mAdd, &QPushButton::clicked, this, &TDaftarUnpostFrm::BtnTambahClick);
    connect(mUnpost, &QPushButton::clicked, this, [this] { BtnUnPostClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 480);
}

// Deleting the grid here removes it before QObject destroys the remaining children, so the grid
// goes while the log dataset it shows still exists.
TDaftarUnpostFrm::~TDaftarUnpostFrm() {
    delete mGrid;
}

void TDaftarUnpostFrm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // FormShow runs on the first show only; a later show after hiding keeps the entry and the list
    // as they were.
    if (!mShown) {
        mShown = true;
        FormShow();
    }
}

// "&Tambah" is enabled exactly when the entry is closed, so it and "&UnPost" are never enabled
// together.
void TDaftarUnpostFrm::setEntryOpen(bool open) {
    mNumber->setEnabled(open);
    mReason->setEnabled(open);
    mUnpost->setEnabled(open);
    mAdd->setEnabled(!open);
}

void TDaftarUnpostFrm::FormShow() {
    setEntryOpen(false);
    // A log that fails to open shows the error, but the entry still opens; BtnUnPostClick then
    // refuses with "Tabel belum Aktif !".
    try {
        mLog->open();
    } catch (const DbError &error) {
        showDatabaseError(error);
    }
    fitToColumns();
    BtnTambahClick();
}

void TDaftarUnpostFrm::fitToColumns() {
    QTableView *view = mGrid->view();
    QScrollBar *upDown = view->verticalScrollBar();
    // Chrome is everything around the viewport, plus a scroll bar's width when none is shown, so
    // the columns still fit once a bar appears. Example: dialog 620, viewport 580, hidden bar 16
    // gives chrome 56; columns 700 wide then ask for 756.
    const int chrome = width() - view->viewport()->width() + (upDown->isVisible() ? 0 : upDown->sizeHint().width());
    int wanted = view->horizontalHeader()->length() + chrome;
    if (const QScreen *shown = screen()) {
        const QRect room = shown->availableGeometry();
        // The frame's extra width is taken off the screen's free width, so the whole window,
        // border included, fits on the screen.
        wanted = qMin(wanted, room.width() - (frameGeometry().width() - width()));
        // The dialog is only ever widened here, never narrowed.
        if (wanted > width()) {
            resize(wanted, height());
            // and on the screen as a whole
            if (isVisible() && frameGeometry().right() > room.right())
                move(qMax(room.left(), room.right() - frameGeometry().width() + 1), y());
        }
    }
}

void TDaftarUnpostFrm::BtnTambahClick() {
    // Opening the entry clears only the number; the reason keeps its last text.
    setEntryOpen(true);
    mNumber->clear();
    mNumber->setFocus();
}

bool TDaftarUnpostFrm::BtnUnPostClick() {
    // The raw text is tested first, so a number of blanks only passes here and is caught after
    // trimming by the required-field message below.
    if (mNumber->text().isEmpty()) {
        showMessage(QStringLiteral("Silahkan Masukkan No.Nota Unpostnya..."));
        mNumber->setFocus();
        return false;
    }
    if (!mLog->isOpen()) {
        showMessage(QStringLiteral("Tabel belum Aktif !"), Prompt::Icon::Warning);
        return false;
    }
    const QString number = mNumber->text().trimmed();
    if (number.isEmpty()) {
        showMessage(QStringLiteral("Isian ") + mLog->field(QStringLiteral("no_nota")).label() +
                        QStringLiteral(" harus diisi."),
                    Prompt::Icon::Warning);
        mNumber->setFocus();
        return false;
    }
    Connection &connection = mSession.connection();
    // The unposting and its "SUKSES" row are one unit of work, written apart from the list on show: the
    // list shows the row only once both are committed.
    std::optional<DbError> refused;
    try {
        // If either the unpost call or the success row throws, commit is never reached. The
        // DbError is copied out so the failure is handled after the transaction object is gone.
        Transaction work(connection);
        connection.exec(QStringLiteral("call orvena_db3.unpost($1)"), {number}, QStringLiteral("Unpost nota"));
        writeLogRow(number, QStringLiteral("SUKSES"), QString());
        work.commit();
    } catch (const DbError &error) {
        refused = error;
    }
    if (refused) {
        // Nothing was unposted; the attempt is logged as failed with the reason, in a unit of its own (when
        // the server takes it at all), and the list shows that before the message does.
        if (!refused->isConnectionLost()) {
            // A lost connection skips the failure row. The server's text is cut to 255 characters
            // for the row, and a log row the server refuses is dropped silently, so the reason
            // still reaches the message.
            try {
                writeLogRow(number, kFailed, refused->userText().left(255));
            } catch (const DbError &) {
            }
        }
        reloadLog();
        // the number stays for another try, marked so that typing another replaces it
        mNumber->selectAll();
        Prompt::instance().detailedMessage(QStringLiteral("UnPost NO.NOTA : ") + number +
                                               QStringLiteral(" GAGAL !\n") + refused->userText(),
                                           refused->technicalText(), Prompt::Icon::Error);
        mNumber->setFocus();
        mNumber->selectAll();
        return false;
    }
    // On success the committed row is read into the list, then the entry closes, leaving only
    // "&Tambah" for the next number.
    reloadLog();
    showMessage(QStringLiteral("UnPost NO.NOTA : ") + number + QStringLiteral(" SUKSES..."));
    setEntryOpen(false);
    return true;
}

// The transaction code is the number's first three characters ("ABC123" gives "ABC") and the user
// is upper-cased. nullif turns an empty reason into NULL, so success rows have no KETERANGAN.
void TDaftarUnpostFrm::writeLogRow(const QString &number, const QString &status, const QString &reason) {
    // The ticket, the time and the user are stamped by the database.
    mSession.connection().exec(
        QStringLiteral("insert into orvena_db3.daftar_unpost (no_nota, kd_transaksi, alasan, opr_insert, status, "
                       "pesan_admin) values ($1, $2, '-', $3, $4, nullif($5, ''))"),
        {number, number.left(3), mSession.logonUsername.toUpper(), status, reason},
        QStringLiteral("Log unpost nota"));
}

void TDaftarUnpostFrm::reloadLog() {
    try {
        mLog->refresh();
        mLog->first();
        // The list read again keeps no cursor of its own: it goes to the new row, in sight.
        if (QTableView *view = mGrid->view(); view->model() && view->model()->rowCount() > 0) {
            mGrid->setCurrentCell(0, qMax(0, view->currentIndex().column()));
            view->scrollTo(view->model()->index(0, 0));
        }
        fitToColumns();
    } catch (const DbError &) {
        // A log that cannot be read again keeps what it showed; the message says what happened.
    }
}
