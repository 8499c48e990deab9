/*
 * Runs the start-of-year balance process and edits the transaction lock dates, on two pages of a
 * stacked widget switched by checkable tool buttons. The year page re-reads the read-only process
 * log each time it is shown. A run asks for the period pass phrase, then calls the balance
 * procedure once for each ticked group that has a database grouping and marks each one Sukses or
 * Gagal. It then appends one log row with a 0/1 flag per group. The lock page re-reads the
 * tutup_buku rows and switches between browse and edit modes; it posts only after the pass phrase
 * is accepted again.
 */
#include "tprosesawaltahunfrm.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "rights/screenopening.h"
#include "session/tdmfrm.h"
#include "widgets/datagrid.h"
#include "widgets/messageboxprompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pairs each checkbox caption with the grouping name passed to the balance procedure.
struct GroupSpec {
    const char *caption;
    const char *grouping; // the grouping the database replaces; nullptr for the groups that take no part
};

// The years a run accepts, as the database does.
constexpr int kFirstYear = 1901;
constexpr int kLastYear = 9999;

// Index g is both the checkbox mGroups[g] and the flag slot flags[g] that BtnProsesClick writes to
// the log. DP Celup and HP Celup have no grouping, so their boxes are disabled and their flags
// always log as "0".
const GroupSpec kGroups[TProsesAwalTahunFrm::GroupCount] = {
    {"DP Softcone", "SOFTCONE0"},   {"HP Softcone", "SOFTCONE1"},   {"DP Celup", nullptr},
    {"HP Celup", nullptr},          {"DP Pengering", "PENGERING0"}, {"HP Pengering", "PENGERING1"},
    {"Gudang Warna", "GW"},
};

// Shows a refusal or a database error as the shell does.
void showError(const std::exception &error) {
    // Database errors get their own dialog. Anything else goes through guardedMessage: an empty
    // text shows nothing, and an Abort is shown as a warning rather than an error.
    if (const auto *db = dynamic_cast<const DbError *>(&error)) {
        showDatabaseError(*db);
        return;
    }
    const QString text = guardedMessage(error);
    if (!text.isEmpty())
        showMessage(text, dynamic_cast<const Abort *>(&error) ? Prompt::Icon::Warning : Prompt::Icon::Error);
}

// Checkable, auto-raised tool buttons serve as page tabs and mode switches. Their callers set the
// checked states themselves so that only one button of each pair stays checked.
QToolButton *flatButton(const QString &caption, const QString &name, QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TProsesAwalTahunFrm::TProsesAwalTahunFrm(TDMFrm &session, QWidget *parent)
    : QWidget(parent)
    , mSession(session) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Proses Awal Tahun"));

    // Both datasets are children of the window and are created before any page; the destructor
    // depends on this.
    mLog = new Dataset(session.connection(), this);
    mLog->setObjectName(QStringLiteral("QLog"));
    // Newest run first. The log is only read here; its rows come from the insert in
    // BtnProsesClick.
    mLog->setSql(QStringLiteral("select * from orvena_db3.proses_awal_tahun order by tgl_proses desc, iproses desc"));
    mLog->setReadOnly(true);
    mLog->defineField(QStringLiteral("tgl_proses"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn:ss"));

    mLock = new Dataset(session.connection(), this);
    mLock->setObjectName(QStringLiteral("QKunci"));
    mLock->setSql(QStringLiteral("select t.* from orvena_db3.tutup_buku t"));
    // Posts are written back to tutup_buku, keyed by id.
    mLock->setUpdateTable(QStringLiteral("orvena_db3.tutup_buku"), QStringLiteral("id"));
    mLock->defineField(QStringLiteral("transaksi"), FieldType::DateTime)
        .setLabel(QStringLiteral("TRANSAKSI"))
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    mLock->defineField(QStringLiteral("tgl_update"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn:ss"));

    mHeader = new QLabel(QStringLiteral("PROSES AWAL TAHUN"), this);
    mHeader->setObjectName(QStringLiteral("PanelHeader"));
    QFont headerFont = mHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSize(headerFont.pointSize() + 4);
    mHeader->setFont(headerFont);
    mHeader->setAlignment(Qt::AlignCenter);

    mYearPageButton = flatButton(QStringLiteral("Awal Tahun"), QStringLiteral("BtnAwalTahun"), this);
    mLockPageButton = flatButton(QStringLiteral("Kunci Transaksi"), QStringLiteral("BtnKunciTransaksi"), this);
    auto *pageButtons = new QHBoxLayout;
    pageButtons->addWidget(mYearPageButton);
    pageButtons->addWidget(mLockPageButton);
    pageButtons->addStretch();

    // "Awal Tahun"
    auto *yearPage = new QWidget;
    yearPage->setObjectName(QStringLiteral("TabAwalTahun"));
    mYear = new QComboBox(yearPage);
    mYear->setObjectName(QStringLiteral("cbTahun"));
    mYear->setEditable(true);
    // The list only suggests 2022 to 2030. The box is editable and starts blank, so any text can
    // be typed, and BtnProsesClick validates it.
    for (int year = 2022; year <= 2030; ++year)
        mYear->addItem(QString::number(year));
    mYear->setCurrentIndex(-1);
    mYear->setEditText(QString());
    mRun = new QPushButton(QStringLiteral("P&roses"), yearPage);
    mRun->setObjectName(QStringLiteral("BtnProses"));
    auto *groups = new QGridLayout;
    groups->addWidget(new QLabel(QStringLiteral("Proses Awal Tahun"), yearPage), 0, 0);
    groups->addWidget(mYear, 0, 1);
    groups->addWidget(mRun, 0, 2);
    for (int g = 0; g < GroupCount; ++g) {
        mGroups[g] = new QCheckBox(QLatin1String(kGroups[g].caption), yearPage);
        // Object names drop the spaces: "DP Softcone" gives cbDPSoftcone here and lblDPSoftcone
        // for its label.
        mGroups[g]->setObjectName(QStringLiteral("cb") + QString(QLatin1String(kGroups[g].caption)).remove(' '));
        mGroups[g]->setEnabled(kGroups[g].grouping != nullptr);
        mResults[g] = new QLabel(yearPage);
        mResults[g]->setObjectName(QStringLiteral("lbl") + QString(QLatin1String(kGroups[g].caption)).remove(' '));
        // A result label stays hidden until a run reports on its group.
        mResults[g]->hide();
        groups->addWidget(mGroups[g], g + 1, 0);
        groups->addWidget(mResults[g], g + 1, 1);
    }
    mLogGrid = new DataGrid(yearPage);
    mLogGrid->setObjectName(QStringLiteral("wwDBGrid1"));
    mLogGrid->setColumns({{QStringLiteral("tahun"), 6, QStringLiteral("TAHUN"), true},
                          {QStringLiteral("softcone0"), 7, QStringLiteral("SOFT0"), true},
                          {QStringLiteral("softcone1"), 7, QStringLiteral("SOFT1"), true},
                          {QStringLiteral("celup0"), 7, QStringLiteral("CELUP0"), true},
                          {QStringLiteral("celup1"), 7, QStringLiteral("CELUP1"), true},
                          {QStringLiteral("pengering0"), 7, QStringLiteral("KERING0"), true},
                          {QStringLiteral("pengering1"), 7, QStringLiteral("KERING1"), true},
                          {QStringLiteral("gw0"), 7, QStringLiteral("GW0"), true},
                          {QStringLiteral("user_proses"), 12, QStringLiteral("USER"), true},
                          {QStringLiteral("tgl_proses"), 20, QStringLiteral("TGL PROSES"), true}});
    mLogGrid->setDataset(mLog);
    mLogGrid->setFootersVisible(false);
    mLogGrid->setGridReadOnly(true);
    auto *closeYear = new QPushButton(QStringLiteral("&Close"), yearPage);
    closeYear->setObjectName(QStringLiteral("BtnClose1"));
    auto *yearLayout = new QVBoxLayout(yearPage);
    yearLayout->addLayout(groups);
    yearLayout->addWidget(mLogGrid, 1);
    yearLayout->addWidget(closeYear, 0, Qt::AlignRight);

    // "Kunci Transaksi"
    auto *lockPage = new QWidget;
    lockPage->setObjectName(QStringLiteral("TabKunciTransaksi"));
    mEditing = flatButton(QStringLiteral("&Editing"), QStringLiteral("BtnEditing"), lockPage);
    mBrowse = flatButton(QStringLiteral("&Browse"), QStringLiteral("BtnBrowse"), lockPage);
    mBrowse->setChecked(true);
    mSearch = new QLineEdit(lockPage);
    mSearch->setObjectName(QStringLiteral("ECari"));
    mFind = new QPushButton(QStringLiteral("C&ari"), lockPage);
    mFind->setObjectName(QStringLiteral("BtnCari"));
    auto *lockTools = new QHBoxLayout;
    lockTools->addWidget(mEditing);
    lockTools->addWidget(mBrowse);
    lockTools->addSpacing(12);
    lockTools->addWidget(new QLabel(QStringLiteral("Cari Data"), lockPage));
    lockTools->addWidget(mSearch, 1);
    lockTools->addWidget(mFind);
    mLockGrid = new DataGrid(lockPage);
    mLockGrid->setObjectName(QStringLiteral("wwDBGrid2"));
    mLockGrid->setColumns({{QStringLiteral("transaksi"), 18, QStringLiteral("TRANSAKSI"), false,
                            QStringLiteral("KUNCI TGL")},
                           {QStringLiteral("opr_update"), 20, QStringLiteral("LOG USER"), true},
                           {QStringLiteral("tgl_update"), 20, QStringLiteral("LOG TGL"), true}});
    mLockGrid->setDataset(mLock);
    mLockGrid->setFootersVisible(false);
    // The lock grid starts read-only; setEditing lifts this in editing mode.
    mLockGrid->setGridReadOnly(true);
    mSave = new QPushButton(QStringLiteral("&Simpan"), lockPage);
    mSave->setObjectName(QStringLiteral("BtnSimpan"));
    // Simpan is enabled only in editing mode.
    mSave->setEnabled(false);
    auto *closeLock = new QPushButton(QStringLiteral("&Close"), lockPage);
    closeLock->setObjectName(QStringLiteral("BtnClose2"));
    auto *lockButtons = new QHBoxLayout;
    lockButtons->addStretch();
    lockButtons->addWidget(mSave);
    lockButtons->addWidget(closeLock);
    auto *lockLayout = new QVBoxLayout(lockPage);
    lockLayout->addLayout(lockTools);
    lockLayout->addWidget(mLockGrid, 1);
    lockLayout->addLayout(lockButtons);

    mPages = new QStackedWidget(this);
    mPages->addWidget(yearPage);
    mPages->addWidget(lockPage);
    for (QPushButton *button : {mRun, closeYear, mFind, mSave, closeLock})
        button->setAutoDefault(false);

    // The main panel centred between two side panels.
    auto *centre = new QWidget(this);
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->addLayout(pageButtons);
    centreLayout->addWidget(mPages, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(centre, 4);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mHeader);
    layout->addLayout(row, 1);

    connect(mYearPageButton, &QToolButton::clicked, this, [this] {
        mPages->setCurrentIndex(0);
        TabAwalTahunShow();
    });
    connect(mLockPageButton, &QToolButton::clicked, this, [this] {
        mPages->setCurrentIndex(1);
        TabKunciShow();
    });
    connect(mRun, &QPushButton::clicked, this, &TProsesAwalTahunFrm::BtnProsesClick);
    connect(mEditing, &QToolButton::clicked, this, &TProsesAwalTahunFrm::BtnEditingClick);
    connect(mBrowse, &QToolButton::clicked, this, &TProsesAwalTahunFrm::BtnBrowseClick);
    connect(mFind, &QPushButton::clicked, this, &TProsesAwalTahunFrm::BtnCariClick);
    connect(mSave, &QPushButton::clicked, this, [this] { BtnSimpanClick(); });
    connect(closeYear, &QPushButton::clicked, this, &QWidget::close);
    connect(closeLock, &QPushButton::clicked, this, &QWidget::close);

    // The window opens on the lock page, whose show routine loads the lock rows. The log is first
    // read when the year page is chosen.
    mPages->setCurrentIndex(1);
    mLockPageButton->setChecked(true);
    TabKunciShow();
    resize(900, 600);
}

// Qt deletes children in the order they were added, and the datasets were added first. Deleting
// the grids here keeps them from outliving the datasets they show.
TProsesAwalTahunFrm::~TProsesAwalTahunFrm() {
    // The grids go before the datasets they show.
    delete mLogGrid;
    delete mLockGrid;
}

void TProsesAwalTahunFrm::TabAwalTahunShow() {
    // Both page buttons are checkable, so a click on the already checked one would uncheck it.
    // Setting both states here keeps exactly one checked.
    mYearPageButton->setChecked(true);
    mLockPageButton->setChecked(false);
    try {
        // Closing and reopening re-reads the log, so a run that was just logged appears at the
        // top.
        mLog->close();
        mLog->open();
    } catch (const std::exception &error) {
        showError(error);
    }
}

void TProsesAwalTahunFrm::TabKunciShow() {
    mYearPageButton->setChecked(false);
    mLockPageButton->setChecked(true);
    BtnCariClick();
}

// Returns true only when a pass phrase was given and fcek_kata_kunci answers true. A dismissed
// prompt and a false answer both end in "Kata kunci salah!!". A failed query shows its error
// instead and returns false.
bool TProsesAwalTahunFrm::passPhraseAccepted() {
    const std::optional<QString> answer =
        askSecret(QStringLiteral("Input Required"), QStringLiteral("Masukan kata kunci:"));
    try {
        if (answer &&
            mSession.connection()
                .scalar(QStringLiteral("select orvena_db3.fcek_kata_kunci($1)"), {*answer},
                        QStringLiteral("Kata kunci periode"))
                .toBool())
            return true;
    } catch (const std::exception &error) {
        showError(error);
        return false;
    }
    showMessage(QStringLiteral("Kata kunci salah!!"), Prompt::Icon::Warning);
    return false;
}

void TProsesAwalTahunFrm::BtnProsesClick() {
    // Every flag starts as "0" and every result label is hidden, so a group not run this time logs
    // 0 and shows nothing.
    QString flags[GroupCount];
    for (int g = 0; g < GroupCount; ++g) {
        mResults[g]->hide();
        flags[g] = QStringLiteral("0");
    }
    const QString yearText = mYear->currentText().trimmed();
    // An empty year is refused before the pass phrase is asked. A non-numeric or out-of-range year
    // is refused only after the pass phrase is accepted.
    if (yearText.isEmpty()) {
        showMessage(QStringLiteral("Tahun harus diisi!"), Prompt::Icon::Warning);
        return;
    }
    if (!passPhraseAccepted())
        return;
    bool isNumber = false;
    // toInt rejects text such as "20a5", which reports "Tahun 20a5 bukan angka !".
    const int year = yearText.toInt(&isNumber);
    if (!isNumber) {
        showMessage(QStringLiteral("Tahun ") + yearText + QStringLiteral(" bukan angka !"), Prompt::Icon::Warning);
        return;
    }
    // The balances of a year are those of the year before: a year without a calendar year before it, or
    // beyond four digits, has none, and nothing runs or is logged for it (the database refuses it too).
    if (year < kFirstYear || year > kLastYear) {
        showMessage(QStringLiteral("Tahun %1 tidak sah, isi tahun %2 sampai %3 !")
                        .arg(yearText)
                        .arg(kFirstYear)
                        .arg(kLastYear),
                    Prompt::Icon::Warning);
        return;
    }

    Connection &connection = mSession.connection();
    for (int g = 0; g < GroupCount; ++g) {
        // Skips groups without a grouping as well as unticked ones.
        if (!kGroups[g].grouping || !mGroups[g]->isChecked())
            continue;
        bool done = false;
        try {
            // One statement: the group's balances are replaced entirely or not at all.
            connection.exec(QStringLiteral("call orvena_db3.proc_saldo_awal_tahun($1, $2)"),
                            {year, QLatin1String(kGroups[g].grouping)}, QStringLiteral("Saldo awal tahun"));
            done = true;
        } catch (const DbError &error) {
            if (error.isConnectionLost())
                throw;
        }
        // Example: with DP Softcone and Gudang Warna ticked and only the first call succeeding,
        // the log gets softcone0 "1" and gw0 "0", and the labels read Sukses and Gagal.
        flags[g] = done ? QStringLiteral("1") : QStringLiteral("0");
        mResults[g]->setText(done ? QStringLiteral("Sukses") : QStringLiteral("Gagal"));
        mResults[g]->show();
    }

    // A log row is written for every run that passes the checks, even when no group was ticked and
    // every flag is "0". no_reg is 1 and status is 'CLOSED' each time.
    try {
        connection.exec(QStringLiteral("insert into orvena_db3.proses_awal_tahun (tahun, softcone0, softcone1, "
                                       "celup0, celup1, pengering0, pengering1, gw0, no_reg, status) "
                                       "values ($1, $2, $3, $4, $5, $6, $7, $8, 1, 'CLOSED')"),
                        {year, flags[SoftconeProcess], flags[SoftconeResult], flags[DyeingProcess],
                         flags[DyeingResult], flags[DryingProcess], flags[DryingResult], flags[Warehouse]},
                        QStringLiteral("Log proses awal tahun"));
    } catch (const std::exception &error) {
        showError(error);
    }
    // Re-reads the log whether or not the insert succeeded.
    TabAwalTahunShow();
}

// Keeps the two mode buttons mutually exclusive and ties the grid's editability and Simpan's state
// to the mode.
void TProsesAwalTahunFrm::setEditing(bool on) {
    mEditing->setChecked(on);
    mBrowse->setChecked(!on);
    mLockGrid->setGridReadOnly(!on);
    mSave->setEnabled(on);
}

void TProsesAwalTahunFrm::BtnEditingClick() {
    try {
        if (!mLock->isOpen())
            mLock->open();
        // An empty table gets one appended row to fill in. Otherwise the current row is put into
        // edit, unless it is already being edited.
        if (mLock->isEmpty())
            mLock->append();
        else if (!mLock->isEditing())
            mLock->edit();
    } catch (const std::exception &error) {
        showError(error);
        // On failure the form falls back to browse mode.
        setEditing(false);
        return;
    }
    setEditing(true);
    mLockGrid->setCurrentCell(0, 0);
    // Focus goes to cell (0, 0), the transaksi column, ready for the lock date.
    mLockGrid->view()->setFocus();
}

void TProsesAwalTahunFrm::BtnBrowseClick() {
    // Only the controls change. The dataset's edit state is left as it is; Cari is what cancels
    // it.
    setEditing(false);
}

void TProsesAwalTahunFrm::BtnCariClick() {
    try {
        // A pending edit is cancelled before the re-read, so any unsaved lock date is dropped. The
        // form returns to browse mode even if the re-read fails.
        if (mLock->isEditing())
            mLock->cancel();
        mLock->close();
        mLock->open();
    } catch (const std::exception &error) {
        showError(error);
    }
    setEditing(false);
}

bool TProsesAwalTahunFrm::BtnSimpanClick() {
    // The grid's open editor is committed first so that a typed date reaches the dataset. If it
    // cannot be committed, nothing is asked and nothing is posted.
    if (!mLockGrid->commitEditor())
        return false;
    if (!passPhraseAccepted())
        return false;
    try {
        // Posts only while the dataset reports editing. A failed post leaves editing mode on and
        // returns false.
        if (mLock->isEditing())
            mLock->post();
    } catch (const std::exception &error) {
        showError(error);
        return false;
    }
    setEditing(false);
    return true;
}
