/*
 * A colour window built around one Dataset (mMaster) that a DataGrid shows and edits in place. The
 * rows load on the first show through reload(), which binds the filter flag and search text before
 * opening the query. Browse and editing modes only switch the grid's read-only and row-select
 * state and the two mode buttons. The enabled state of "&Simpan" serves as the pending-changes
 * flag. Dataset edits, posts and deletes set it, only a successful BtnSimpanClick clears it, and
 * leaving editing mode and filtering check it first. The header's column layout is read from
 * QSettings at construction and written back on every accepted close.
 */
#include "tdaftarwarnafrm.h"

#include "masterscreen.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "session/tdmfrm.h"
#include "widgets/datagrid.h"
#include "widgets/gridexport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSavePending = QStringLiteral("Simpan/ Posting Data Dulu !");
const QString kFilterPending =
    QStringLiteral("Mode CARI berfungsi jika perubahan data sudah di-POSTING/ SIMPAN !");
const QString kUnsaved = QStringLiteral("Data belum di-Simpan, batalkan perubahan ?");

const QString kSettingsApplication = QStringLiteral("DaftarWarnaFrm");
const QString kLayoutKey = QStringLiteral("wwDBGrid3/header");

// Picks the message by the exception's dynamic type. A DbError shows a detailed box with its
// technical text. An Abort shows its message as a warning, and an Abort with an empty message is a
// silent refusal. Anything else shows what(), decoded as local 8-bit text.
void showFailure(const std::exception &error) {
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        Prompt::instance().detailedMessage(MasterScreen::errorText(*db, QString()), db->technicalText(),
                                           Prompt::Icon::Error);
    else if (const auto *refusal = dynamic_cast<const Abort *>(&error)) {
        if (!refusal->message().isEmpty())
            showMessage(refusal->message(), Prompt::Icon::Warning);
    } else {
        showMessage(QString::fromLocal8Bit(error.what()), Prompt::Icon::Error);
    }
}

} // namespace

TDaftarWarnaFrm::TDaftarWarnaFrm(TDMFrm &session, QWidget *parent)
    : QWidget(parent)
    , mSession(session) {
    // The window is destroyed once a close is accepted, so ignoring the close event in closeEvent
    // is the only thing that keeps it alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("DaftarWarnaFrm"));

    mMaster = new Dataset(session.connection(), this);
    mMaster->setObjectName(QStringLiteral("Qmaster"));
    // The condition and the search text are bound; the order is a column of the table.
    mMaster->setSql(
        QStringLiteral("select a.* from orvena_db3.warna_baru a "
                       "where (:pfilter = 0 or (a.isfixed = '1' and (a.warna like '%' || :cari || '%' "
                       "or a.kd_warna like '%' || :cari || '%' or a.jns_warna like '%' || :cari || '%' "
                       "or a.cw like '%' || :cari || '%' or a.isfixed like '%' || :cari || '%' "
                       "or to_char(a.tgl_insert, 'DD/MM/YYYY HH24:MI:SS') like '%' || :cari || '%' "
                       "or a.opr_insert like '%' || :cari || '%'))) :porder"));
    // The :porder placeholder starts with no sort field; title clicks and Filte&r replace it
    // later.
    mMaster->setOrderBy(QStringLiteral(":porder"), QString());
    // Stored rows are written to warna_baru and identified by kd_warna.
    mMaster->setUpdateTable(QStringLiteral("orvena_db3.warna_baru"), QStringLiteral("kd_warna"));
    mMaster->defineField(QStringLiteral("kd_warna")).setLabel(QStringLiteral("KODE")).setRequired(true);
    mMaster->defineField(QStringLiteral("isfixed")).setLabel(QStringLiteral("ISFIXED")).setRequired(true);
    // Runs before each row is posted, with the table and key column, so a row can be refused
    // before it reaches the database.
    mMaster->beforePost = [](Dataset &row) {
        MasterScreen::refuseExistingCode(row, QStringLiteral("orvena_db3.warna_baru"),
                                         QStringLiteral("kd_warna"));
    };
    // QmasterAfterEdit, QmasterAfterPost, QmasterAfterDelete: something is pending.
    mMaster->afterPost = [this](Dataset &) { mSave->setEnabled(true); };
    mMaster->afterDelete = [this](Dataset &) { mSave->setEnabled(true); };
    // Entering Edit or Insert also enables "&Simpan", even before any value changes.
    connect(mMaster, &Dataset::stateChanged, this, [this](Dataset::State state) {
        if (state == Dataset::State::Edit || state == Dataset::State::Insert)
            mSave->setEnabled(true);
    });
    connect(mMaster, &Dataset::rowsReset, this, &TDaftarWarnaFrm::updateCount);

    mHeaderPanel = new QLabel(QStringLiteral("MASTER WARNA"), this);
    mHeaderPanel->setObjectName(QStringLiteral("PanelHeader"));
    QFont panelFont = mHeaderPanel->font();
    panelFont.setBold(true);
    panelFont.setPointSize(panelFont.pointSize() + 2);
    mHeaderPanel->setFont(panelFont);

    auto *pages = new QTabWidget(this);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    pages->addTab(page, QStringLiteral("Input"));

    mBrowseButton = new QToolButton(page);
    mBrowseButton->setObjectName(QStringLiteral("BtnBrowse"));
    mBrowseButton->setText(QStringLiteral("Browse"));
    mBrowseButton->setCheckable(true);
    mBrowseButton->setChecked(true);
    mEditingButton = new QToolButton(page);
    mEditingButton->setObjectName(QStringLiteral("BtnEditing"));
    mEditingButton->setText(QStringLiteral("E&diting"));
    mEditingButton->setCheckable(true);
    mSearch = new QLineEdit(page);
    mSearch->setObjectName(QStringLiteral("ECari2"));
    mAutomatic = new QCheckBox(QStringLiteral("Otomatis"), page);
    mAutomatic->setObjectName(QStringLiteral("cbOtomatis2"));
    mFilter = new QPushButton(QStringLiteral("Filte&r"), page);
    mFilter->setObjectName(QStringLiteral("Btnfilter"));
    mFilter->setAutoDefault(false);
    auto *tools = new QHBoxLayout;
    tools->addWidget(mBrowseButton);
    tools->addWidget(mEditingButton);
    tools->addSpacing(12);
    tools->addWidget(new QLabel(QStringLiteral("Cari Data"), page));
    tools->addWidget(mSearch, 1);
    tools->addWidget(mAutomatic);
    tools->addWidget(mFilter);

    mGrid = new DataGrid(page);
    mGrid->setObjectName(QStringLiteral("wwDBGrid3"));
    mGrid->setColumns({{QStringLiteral("kd_warna"), 6, QStringLiteral("KODE")},
                       {QStringLiteral("warna"), 40, QStringLiteral("WARNA")},
                       {QStringLiteral("jns_warna"), 10, QStringLiteral("JENIS")},
                       GridColumn::checkBox(QStringLiteral("cw"), 3, QStringLiteral("CW")),
                       GridColumn::checkBox(QStringLiteral("isfixed"), 1, QStringLiteral("ISFIXED"))});
    mGrid->setDataset(mMaster);
    mGrid->setFootersVisible(false);
    mGrid->setGridReadOnly(true);
    mGrid->setRowSelect(true);
    // Movable sections make the visual order differ from the logical one. leftmostField()
    // therefore walks visual positions, and closeEvent saves the moved order.
    mGrid->view()->horizontalHeader()->setSectionsMovable(true);

    mCount = new QLabel(QStringLiteral("Jml. Record"), page);
    mCount->setObjectName(QStringLiteral("LabelJmlRecord"));
    auto *close = new QPushButton(QStringLiteral("&Close"), page);
    close->setObjectName(QStringLiteral("BtnClose"));
    close->setAutoDefault(false);
    auto *exportButton = new QPushButton(QStringLiteral("&Export"), page);
    exportButton->setObjectName(QStringLiteral("BtnExport"));
    exportButton->setAutoDefault(false);
    mSave = new QPushButton(QStringLiteral("&Simpan"), page);
    mSave->setObjectName(QStringLiteral("BtnSimpan"));
    mSave->setAutoDefault(false);
    mSave->setEnabled(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(mCount);
    bottom->addStretch();
    bottom->addWidget(exportButton);
    bottom->addWidget(close);
    bottom->addWidget(mSave);

    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(tools);
    pageLayout->addWidget(mGrid, 1);
    pageLayout->addLayout(bottom);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mHeaderPanel);
    layout->addWidget(pages, 1);

    connect(mEditingButton, &QToolButton::clicked, this, &TDaftarWarnaFrm::BtnEditingClick);
    connect(mBrowseButton, &QToolButton::clicked, this, &TDaftarWarnaFrm::BtnBrowseClick);
    connect(mSave, &QPushButton::clicked, this, &TDaftarWarnaFrm::BtnSimpanClick);
    connect(mFilter, &QPushButton::clicked, this, &TDaftarWarnaFrm::BtnfilterClick);
    connect(mAutomatic, &QCheckBox::clicked, this, &TDaftarWarnaFrm::cbOtomatis2Click);
    connect(mSearch, &QLineEdit::textChanged, this, &TDaftarWarnaFrm::ECari2Change);
    connect(mGrid, &DataGrid::titleClicked, this, &TDaftarWarnaFrm::wwDBGrid3TitleButtonClick);
    // Enter past the last row appends. insertRow() itself refuses in browse mode, so the grid
    // signal needs no mode check here.
    connect(mGrid, &DataGrid::endOfRows, this, [this] { insertRow(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(exportButton, &QPushButton::clicked, this, [this] { BtnExportClick(); });
    // Both shortcuts reach insertRow()/deleteRow(), which check editing mode, so in browse mode
    // the keys do nothing.
    auto *insert = new QShortcut(QKeySequence(Qt::Key_Insert), mGrid);
    connect(insert, &QShortcut::activated, this, [this] { insertRow(); });
    auto *remove = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), mGrid);
    connect(remove, &QShortcut::activated, this, [this] { deleteRow(); });

    // The column layout the user left last time.
    const QByteArray state =
        QSettings(SettingsOrganization, kSettingsApplication).value(kLayoutKey).toByteArray();
    // On a first run nothing is stored and the grid keeps the column order and widths set above.
    if (!state.isEmpty())
        mGrid->view()->horizontalHeader()->restoreState(state);
    resize(760, 520);
}

TDaftarWarnaFrm::~TDaftarWarnaFrm() {
    // The grid goes before the dataset it shows.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

void TDaftarWarnaFrm::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // mLoaded becomes true only after a successful open, so a load that failed is tried again on
    // the next show.
    if (!mLoaded)
        TabSheet3Show();
}

void TDaftarWarnaFrm::closeEvent(QCloseEvent *event) {
    // Asks only when the current row is being edited and has changes. An untouched edit is
    // cancelled without a question.
    if (mMaster->isEditing() && mMaster->isModified() && !askYesNo(kUnsaved)) {
        event->ignore();
        return;
    }
    if (mMaster->isEditing())
        mMaster->cancel();
    // The header state is saved on every accepted close, including after the user confirmed
    // dropping unsaved changes.
    QSettings(SettingsOrganization, kSettingsApplication)
        .setValue(kLayoutKey, mGrid->view()->horizontalHeader()->saveState());
    event->accept();
}

void TDaftarWarnaFrm::reload() {
    try {
        // Closing first lets the new parameter values take effect on open. On a DbError or Abort
        // the dataset may stay closed, and the count below then shows 0.
        mMaster->close();
        mMaster->setParam(QStringLiteral("pfilter"), mFiltered ? 1 : 0);
        mMaster->setParam(QStringLiteral("cari"), mFilterText);
        mMaster->open();
        mLoaded = true;
    } catch (const DbError &error) {
        showFailure(error);
    } catch (const Abort &refusal) {
        showFailure(refusal);
    }
    // Runs whether or not the open succeeded, so the label never shows a count from before the
    // failed load.
    updateCount();
}

void TDaftarWarnaFrm::updateCount() {
    mCount->setText(QStringLiteral("Jml. Record : ") +
                    QString::number(mMaster->isOpen() ? mMaster->rowCount() : 0));
}

void TDaftarWarnaFrm::TabSheet3Show() {
    reload();
}

// Returns the field of the first visible column in on-screen order. For example, if the user
// dragged "warna" to the front, logicalIndex(0) is 1 and the result is "warna". If every section
// is hidden, the result is an empty string.
QString TDaftarWarnaFrm::leftmostField() const {
    const QHeaderView *header = mGrid->view()->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            return mGrid->fieldOfColumn(logical);
    }
    return {};
}

// In editing mode the grid becomes writable and selects cells instead of whole rows, and focus
// moves to it so typing starts at once.
void TDaftarWarnaFrm::setEditingMode(bool on) {
    mEditingMode = on;
    mBrowseButton->setChecked(!on);
    mEditingButton->setChecked(on);
    mGrid->setGridReadOnly(!on);
    mGrid->setRowSelect(!on);
    if (on)
        mGrid->view()->setFocus();
}

void TDaftarWarnaFrm::BtnEditingClick() {
    setEditingMode(true);
}

bool TDaftarWarnaFrm::BtnBrowseClick() {
    // The checkable buttons have already toggled on this click, so re-applying the current mode
    // puts their checked states back as they were.
    if (mSave->isEnabled()) {
        showMessage(kSavePending, Prompt::Icon::Warning);
        setEditingMode(mEditingMode);
        return false;
    }
    setEditingMode(false);
    return true;
}

bool TDaftarWarnaFrm::BtnSimpanClick() {
    // An open cell editor is pushed into the dataset first. If it cannot be committed, nothing is
    // stored and "&Simpan" stays enabled.
    if (!mGrid->commitEditor())
        return false;
    try {
        // Only the row under edit is stamped and posted. When nothing is being edited, the click
        // just clears the pending flag and returns to browse mode.
        if (mMaster->isEditing()) {
            // The session's time dataset is opened on first use only; its jam and vuser fields
            // supply the stamp.
            if (!mSession.QTime->isOpen())
                mSession.QTime->open();
            mMaster->field(QStringLiteral("tgl_insert"))
                .setValue(mSession.QTime->field(QStringLiteral("jam")).value(), true);
            mMaster->field(QStringLiteral("opr_insert"))
                .setValue(mSession.QTime->field(QStringLiteral("vuser")).value(), true);
            mMaster->post();
        }
        // Rows left before were stored when the user left them.
    } catch (const DbError &error) {
        // The error text is built with the current row's kd_warna.
        showMessage(MasterScreen::errorText(error, mMaster->field(QStringLiteral("kd_warna")).asString()),
                    Prompt::Icon::Error);
        return false;
    } catch (const Abort &refusal) {
        showFailure(refusal);
        return false;
    }
    mSave->setEnabled(false);
    setEditingMode(false);
    return true;
}

void TDaftarWarnaFrm::wwDBGrid3TitleButtonClick(const QString &field) {
    const Field *f = mMaster->findField(field);
    // Sorting is refused when the field has no grid column, is unknown to the dataset or is not
    // stored.
    if (mGrid->columnOfField(field) < 0 || !f || !f->isStored()) {
        showMessage(QStringLiteral("Maaf, tidak bisa diurutkan menurut ") + field + QStringLiteral(" !"),
                    Prompt::Icon::Warning);
        return;
    }
    // The direction alternates from the last applied one. Starting from "" or " DESC" it becomes "
    // ASC", and from " ASC" it becomes " DESC", so the first click on any column sorts ascending.
    const QString direction =
        mDirection == QLatin1String(" ASC") ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    try {
        mMaster->setOrderBy(QStringLiteral(":porder"), field, direction == QLatin1String(" DESC"));
    } catch (const Abort &) {
        showMessage(QStringLiteral("Maaf, tidak bisa diurutkan menurut ") + field + QStringLiteral(" !"),
                    Prompt::Icon::Warning);
        return;
    }
    // mDirection changes only after setOrderBy accepted the field, so a refused sort leaves the
    // next toggle where it was.
    mDirection = direction;
    reload();
}

bool TDaftarWarnaFrm::BtnfilterClick() {
    if (mSave->isEnabled()) {
        showMessage(kFilterPending, Prompt::Icon::Warning);
        return false;
    }
    // Nothing in this class sets mFiltered back to false, so later reloads, title clicks included,
    // keep the approved-only filter with the last search text.
    mFiltered = true;
    mFilterText = mSearch->text();
    try {
        // A refused order is reported, but the reload still runs with the previous order.
        mMaster->setOrderBy(QStringLiteral(":porder"), leftmostField());
    } catch (const Abort &refusal) {
        showFailure(refusal);
    }
    reload();
    return true;
}

void TDaftarWarnaFrm::cbOtomatis2Click() {
    if (mAutomatic->isChecked()) {
        showMessage(QStringLiteral("Mencari data pada kolom paling kiri.") + QLatin1Char('\n') +
                    QStringLiteral("Urutkan data terlebih dahulu supaya mudah mencari !"));
        mSearch->setFocus();
    }
}

void TDaftarWarnaFrm::ECari2Change(const QString &text) {
    // Skipped while a row is being edited, because moving the current row would leave that edit.
    // Also skipped for empty text or a closed dataset.
    if (!mAutomatic->isChecked() || !mMaster->isOpen() || text.isEmpty() || mMaster->isEditing())
        return;
    const Field *field = mMaster->findField(leftmostField());
    if (!field)
        return;
    // A linear scan in the dataset's current order compares each row's display text. For example,
    // with rows "BIRU", "BATU", typing "ba" lands on the second row.
    for (int row = 0; row < mMaster->rowCount(); ++row) {
        if (field->displayTextOf(mMaster->valueAt(row, field->index()))
                .startsWith(text, Qt::CaseInsensitive)) {
            mMaster->setCurrentRow(row);
            return;
        }
    }
}

bool TDaftarWarnaFrm::insertRow() {
    if (!mEditingMode || !mMaster->isOpen())
        return false;
    try {
        // checkBrowseMode runs before the append, so the row being edited is settled before a new
        // one starts. A failure there aborts the insert with the error shown.
        mMaster->checkBrowseMode();
        mMaster->append();
    } catch (const DbError &error) {
        showMessage(MasterScreen::errorText(error, mMaster->field(QStringLiteral("kd_warna")).asString()),
                    Prompt::Icon::Error);
        return false;
    } catch (const Abort &refusal) {
        showFailure(refusal);
        return false;
    }
    // Focus goes to the new row's first editable cell so the user can type the code directly.
    mGrid->focusFirstEditableCell();
    return true;
}

bool TDaftarWarnaFrm::deleteRow() {
    // Refuses outside editing mode, on a closed dataset, or when there are no rows and none is
    // being entered.
    if (!mEditingMode || !mMaster->isOpen() || (mMaster->isEmpty() && !mMaster->isEditing()))
        return false;
    // A new row that was never posted is simply discarded, without the question or a delete.
    if (mMaster->state() == Dataset::State::Insert) {
        mMaster->cancel();
        return true;
    }
    // The question names the row it would delete, as the other master screens' do.
    const QString code = mMaster->field(QStringLiteral("kd_warna")).asString();
    const QString name = mMaster->field(QStringLiteral("warna")).asString().trimmed();
    // For example, code "A01" with name "BIRU" gives "Hapus data ini (A01 - BIRU) ?". An empty
    // name leaves only the code, and when both are empty the question names no row.
    const QString row = name.isEmpty() ? code.trimmed() : code.trimmed() + QStringLiteral(" - ") + name;
    if (!askYesNo(row.isEmpty() ? QStringLiteral("Hapus data ini ?")
                                : QStringLiteral("Hapus data ini (") + row + QStringLiteral(") ?")))
        return false;
    try {
        // Pending edits are dropped before the delete; the code captured above still names the row
        // in any error.
        if (mMaster->isEditing())
            mMaster->cancel();
        mMaster->remove();
    } catch (const DbError &error) {
        showMessage(MasterScreen::errorText(error, code), Prompt::Icon::Error);
        return false;
    } catch (const Abort &refusal) {
        showFailure(refusal);
        return false;
    }
    return true;
}

QString TDaftarWarnaFrm::BtnExportClick() {
    // The header panel's text is the export title. The writer refuses with "Tabel belum di-OPEN !"
    // when the dataset is closed, and the result of exportMasterHtml is passed back to the caller.
    return exportMasterHtml(
        mHeaderPanel->text(),
        [this](const QString &path, ExportDialogue::FileFormat format, const QString &title) {
            if (!mMaster->isOpen())
                throw Abort(QStringLiteral("Tabel belum di-OPEN !"));
            GridExport::write(*mGrid, path, format, title);
        });
}
