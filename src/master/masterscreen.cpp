/*
 * Runs a master screen with a browse page, an input page and an SOP page. The browse page lists
 * rows through a BrowseList over one dataset. The input page edits one row of a second dataset,
 * the master, through a field binder or an optional grid. declare() supplies the SQL, columns, key
 * rules and print options, and the rights read from the session in the constructor decide which
 * buttons show and whether the master can be written. Callbacks installed on the master keep the
 * name band, barcode and navigator buttons in step with its row and state before handing on to the
 * QMaster... hooks. Actions run inside guarded(), which turns refusals and database errors into
 * messages and reports success as a bool. Printing and designing go through MasterPrinting, with
 * layouts kept in a ReportLayoutStore on the session's connection.
 */
#include "masterscreen.h"

#include "masterprinting.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "core/report/datasetrowsource.h"
#include "core/report/reportlayoutstore.h"
#include "rights/screenopening.h"
#include "session/tdmfrm.h"
#include "widgets/browselist.h"
#include "widgets/exportdialogue.h"
#include "widgets/fieldbinder.h"
#include "widgets/gridexport.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Asked before a modified row would be thrown away, by the search box and on close; answering No
// keeps the row and stops that action.
const QString kUnsaved = QStringLiteral("Data belum di-Simpan, batalkan perubahan ?");
// "Hapus data ini ?" with the row it is about: its code, and its name where the screen shows one in its band.

QPushButton *makeButton(const QString &caption, const QString &name, QWidget *parent) {
    // The object name is how button() finds this button later, so names must be unique within the
    // screen.
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The save dialogue the export dialogues use, so that one chooser serves every screen.
ExportDialogue::SaveChooser currentSaveChooser() {
    // The setter hands back the previous chooser, so the current one is read by swapping in
    // nullptr and putting the same chooser straight back.
    ExportDialogue::SaveChooser current = ExportDialogue::setSaveChooser(nullptr);
    ExportDialogue::setSaveChooser(current);
    return current;
}


} // namespace

QString exportMasterHtml(
    const QString &header,
    const std::function<void(const QString &, ExportDialogue::FileFormat, const QString &)> &write) {
    // Offers "<header> .html" as the name; an empty path ends the export with nothing written and
    // an empty return.
    QString path =
        currentSaveChooser()(header + QStringLiteral(" .html"), QStringLiteral("Html"),
                             QStringLiteral("HTML File|*.HTML|Excel File|*.XLS|Excel Workbook|*.xlsx"));
    if (path.isEmpty())
        return {};
    // A name without a suffix gets ".Html" and so is written as HTML; "list" becomes "list.Html",
    // while "list.xlsx" keeps its suffix and formatForName judges the format from it.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".Html");
    const ExportDialogue::FileFormat format =
        ExportDialogue::formatForName(path, ExportDialogue::FileFormat::Html);
    // Only HTML output gets the header wrapped in font tags; the other formats take the plain
    // header as their title.
    const QString title = format == ExportDialogue::FileFormat::Html
                              ? QStringLiteral("<font size=4>") + header +
                                    QStringLiteral("</font><br><font size=1>") + QStringLiteral("</font>")
                              : header;
    // Any exception from the writer ends in the failure message and an empty return, so callers
    // only ever see a path or "".
    try {
        write(path, format, title);
    } catch (...) {
        showMessage(QStringLiteral("Ekspor Data Gagal !"), Prompt::Icon::Error);
        return {};
    }
    // The path is returned whether or not the user chooses to view the file.
    if (askHarmless(QStringLiteral("Ekspor Data Sukses, Lihat Hasil ?")))
        ExportDialogue::viewFile(path);
    return path;
}

MasterScreen::MasterScreen(TDMFrm &session, QWidget *parent)
    : QWidget(parent)
    , mSession(session)
    , mLayoutStore(std::make_unique<report::ReportLayoutStore>(session.connection())) {
    // Closing the screen deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    // The opening routine sets the rights flags just before the screen is created.
    mInputRight = session.rights().inputRight;
    mExportRight = session.rights().exportRight;
    mDesignRight = session.rights().designRight;

    // QBrowse feeds the browse list and QMaster the input page; both share the session's
    // connection.
    mBrowse = new Dataset(session.connection(), this);
    mBrowse->setObjectName(QStringLiteral("QBrowse"));
    mMaster = new Dataset(session.connection(), this);
    mMaster->setObjectName(QStringLiteral("QMaster"));

    mHeaderPanel = new QLabel(this);
    mHeaderPanel->setObjectName(QStringLiteral("PanelHeader"));
    QFont panelFont = mHeaderPanel->font();
    panelFont.setBold(true);
    panelFont.setPointSize(panelFont.pointSize() + 2);
    mHeaderPanel->setFont(panelFont);

    // The band shows the declared band field of the current master row in a large bold font;
    // updateBand fills it.
    mNameBand = new QLabel(this);
    mNameBand->setObjectName(QStringLiteral("PanelNama"));
    QFont bandFont = mNameBand->font();
    bandFont.setBold(true);
    bandFont.setPointSize(bandFont.pointSize() + 8);
    mNameBand->setFont(bandFont);
    mBarcode = new QLabel(this);
    mBarcode->setObjectName(QStringLiteral("BarcodeKode"));
    mBarcode->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The order of addTab fixes each page's index, which the InputPage and BrowsePage comparisons
    // and setCurrentIndex calls rely on.
    mPages = new QTabWidget(this);
    mInputPage = new QWidget;
    mBrowsePage = new QWidget;
    mSopPage = new QWidget;
    mInputPage->setObjectName(QStringLiteral("TabSheet1"));
    mBrowsePage->setObjectName(QStringLiteral("TabSheet2"));
    mSopPage->setObjectName(QStringLiteral("TabSheet3"));
    mPages->addTab(mInputPage, QStringLiteral("Input"));
    mPages->addTab(mBrowsePage, QStringLiteral("Browse"));
    mPages->addTab(mSopPage, QStringLiteral("SOP"));
    // Both pages must exist before declare() or updateNavigator() run, since those look their
    // buttons up by object name.
    buildBrowsePage();
    buildInputPage();

    auto *band = new QHBoxLayout;
    band->addWidget(mNameBand, 1);
    band->addWidget(mBarcode);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mHeaderPanel);
    layout->addLayout(band);
    layout->addWidget(mPages, 1);

    // The input page is left only once it has been shown (the screen is created on it and opens on the list).
    connect(mPages, &QTabWidget::currentChanged, this, [this, previous = -1](int index) mutable {
        // previous starts at -1, so the first switch never counts as leaving the input page. Going
        // from Input to Browse clears the search box, and going from Browse to Input loads a row.
        if (previous == InputPage && index != InputPage)
            TabSheet1Exit();
        previous = index;
        if (index == InputPage)
            TabSheet1Show();
    });

    // Each master callback first brings the band and navigator up to date, then hands over to the
    // screen's own hook.
    mMaster->afterScroll = [this](Dataset &master) {
        updateBand();
        updateNavigator();
        QMasterAfterScroll(master);
    };
    mMaster->newRecord = [this](Dataset &master) { QMasterNewRecord(master); };
    // The screen's own checks run first; refuseDuplicateKey then throws Abort when the typed code
    // is already taken, which stops the post.
    mMaster->beforePost = [this](Dataset &master) {
        QMasterBeforePost(master);
        refuseDuplicateKey(master);
    };
    mMaster->afterPost = [this](Dataset &master) {
        updateBand();
        QMasterAfterPost(master);
    };
    mMaster->fieldChange = [this](Field &field) { QMasterFieldChange(field); };
    mMaster->afterCancel = [this](Dataset &master) {
        updateBand();
        QMasterAfterCancel(master);
    };
    // A state change or a reset of the rows can change whether there is a row or an edit, so the
    // navigator follows them as well; a plain row change only needs the band.
    connect(mMaster, &Dataset::stateChanged, this, [this] {
        updateBand();
        updateNavigator();
    });
    connect(mMaster, &Dataset::rowChanged, this, [this] { updateBand(); });
    connect(mMaster, &Dataset::rowsReset, this, [this] {
        updateBand();
        updateNavigator();
    });

    resize(1000, 640);
}

MasterScreen::~MasterScreen() {
    // Grids and lists go before the datasets they show.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

void MasterScreen::buildBrowsePage() {
    QWidget *page = mBrowsePage;
    auto *ok = makeButton(QStringLiteral("&Ok"), QStringLiteral("BtnOk"), page);
    auto *find = makeButton(QStringLiteral("&Mode Cari"), QStringLiteral("BtnFind"), page);
    auto *ok2 = makeButton(QStringLiteral("O&ke"), QStringLiteral("BtnOk2"), page);
    // "Oke" runs a search, so it starts disabled and is switched by the list's searchModeChanged
    // signal.
    ok2->setEnabled(false);
    // The flat "Spasi (%)" button opens the font chooser for the list's grid (Label5Click); the
    // spin box beside it sets the row height.
    auto *spacing = makeButton(QStringLiteral("Spasi (%)"), QStringLiteral("Label5"), page);
    spacing->setFlat(true);
    mBrowseSpin = new QSpinBox(page);
    mBrowseSpin->setObjectName(QStringLiteral("wwDBSpinLine2"));
    // Row height runs from 100 to 400 percent, stepping by 100 until declare() sets the declared
    // step.
    mBrowseSpin->setRange(100, 400);
    mBrowseSpin->setSingleStep(100);

    mBrowseList = new BrowseList(page);
    mBrowseList->setObjectName(QStringLiteral("BrowseList"));
    // Before each refresh the list asks canLoadBrowse, and it lets the screen bind the query's
    // parameters through bindBrowse.
    mBrowseList->setRecountAfterSearch(false);
    mBrowseList->setDataset(mBrowse);
    mBrowseList->canRefresh = [this] { return canLoadBrowse(); };
    mBrowseList->bindParameters = [this](Dataset &list) { bindBrowse(list); };

    auto *design = makeButton(QStringLiteral("Design"), QStringLiteral("BtnDesign2"), page);
    auto *exportButton = makeButton(QStringLiteral("&Export"), QStringLiteral("BtnExport"), page);
    auto *print = makeButton(QStringLiteral("&Print"), QStringLiteral("BtnPrintBrowse"), page);
    auto *close = makeButton(QStringLiteral("&Close"), QStringLiteral("BtnClose2"), page);

    mBrowseTools = new QHBoxLayout;
    mBrowseTools->addWidget(ok);
    mBrowseTools->addSpacing(12);
    mBrowseTools->addWidget(find);
    mBrowseTools->addWidget(ok2);
    mBrowseTools->addStretch();
    mBrowseTools->addWidget(spacing);
    mBrowseTools->addWidget(mBrowseSpin);

    mBrowseButtons = new QHBoxLayout;
    mBrowseButtons->addWidget(mBrowseList->navigator());
    mBrowseButtons->addStretch();
    mBrowseButtons->addWidget(design);
    mBrowseButtons->addWidget(exportButton);
    mBrowseButtons->addWidget(print);
    mBrowseButtons->addWidget(close);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(mBrowseTools);
    layout->addWidget(mBrowseList, 1);
    layout->addLayout(mBrowseButtons);

    connect(ok, &QPushButton::clicked, this, &MasterScreen::BtnOkClick);
    connect(find, &QPushButton::clicked, this, &MasterScreen::BtnFindClick);
    connect(ok2, &QPushButton::clicked, this, &MasterScreen::BtnOk2Click);
    connect(spacing, &QPushButton::clicked, this, &MasterScreen::Label5Click);
    connect(mBrowseSpin, &QSpinBox::valueChanged, this, &MasterScreen::wwDBSpinLine2Change);
    connect(design, &QPushButton::clicked, this, &MasterScreen::BtnDesign2Click);
    connect(exportButton, &QPushButton::clicked, this, [this] { BtnExportClick(); });
    connect(print, &QPushButton::clicked, this, &MasterScreen::BtnPrintBrowseClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(mBrowseList, &BrowseList::rowActivated, this, &MasterScreen::wwDBGrid2DblClick);
    // Enables "Oke" exactly while the list is in search mode.
    connect(mBrowseList, &BrowseList::searchModeChanged, ok2, &QPushButton::setEnabled);
}

void MasterScreen::buildInputPage() {
    QWidget *page = mInputPage;
    mSearchLabel = new QLabel(page);
    mSearchEdit = new QLineEdit(page);
    mSearchEdit->setObjectName(QStringLiteral("EditCari"));
    auto *spacing = makeButton(QStringLiteral("Spasi (%)"), QStringLiteral("Label14"), page);
    spacing->setFlat(true);
    mInputSpin = new QSpinBox(page);
    mInputSpin->setObjectName(QStringLiteral("wwDBSpinLine1"));
    mInputSpin->setRange(100, 400);
    mInputSpin->setSingleStep(100);
    mInputArea = new QWidget(page);
    mInputArea->setObjectName(QStringLiteral("InputArea"));

    mInputTools = new QHBoxLayout;
    mInputTools->addWidget(mSearchLabel);
    mInputTools->addWidget(mSearchEdit);
    mInputTools->addStretch();
    mInputTools->addWidget(spacing);
    mInputTools->addWidget(mInputSpin);

    mInputButtons = new QHBoxLayout;
    // These object names are what updateNavigator and the click connections below look up, so a
    // caption may change but a name must stay in step everywhere.
    const QVector<QPair<QString, QString>> navigator = {
        {QStringLiteral("<"), QStringLiteral("NavPrior")},
        {QStringLiteral(">"), QStringLiteral("NavNext")},
        {QStringLiteral("Batal"), QStringLiteral("NavCancel")},
        {QStringLiteral("Baru"), QStringLiteral("NavInsert")},
        {QStringLiteral("Simpan"), QStringLiteral("NavPost")},
        {QStringLiteral("Hapus"), QStringLiteral("NavDelete")}};
    for (const auto &[caption, name] : navigator)
        mInputButtons->addWidget(makeButton(caption, name, page));
    mInputButtons->addStretch();
    auto *design = makeButton(QStringLiteral("Design"), QStringLiteral("BtnDesign1"), page);
    auto *print = makeButton(QStringLiteral("&Print"), QStringLiteral("BtnPrintInput"), page);
    auto *close = makeButton(QStringLiteral("&Close"), QStringLiteral("BtnClose1"), page);
    mInputButtons->addWidget(design);
    mInputButtons->addWidget(print);
    mInputButtons->addWidget(close);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(mInputTools);
    layout->addWidget(mInputArea, 1);
    layout->addLayout(mInputButtons);

    // The binder edits the master only while mInputRight holds, and makeReadOnly can clear it
    // later.
    mBinder = new FieldBinder(mMaster, this);
    mBinder->canEdit = [this] { return mInputRight; };

    connect(mSearchEdit, &QLineEdit::returnPressed, this, &MasterScreen::EditCariKeyDown);
    connect(spacing, &QPushButton::clicked, this, &MasterScreen::Label14Click);
    connect(mInputSpin, &QSpinBox::valueChanged, this, &MasterScreen::wwDBSpinLine1Change);
    connect(button(QStringLiteral("NavPrior")), &QPushButton::clicked, this, [this] { navigatePrior(); });
    connect(button(QStringLiteral("NavNext")), &QPushButton::clicked, this, [this] { navigateNext(); });
    connect(button(QStringLiteral("NavCancel")), &QPushButton::clicked, this, [this] { cancelRecord(); });
    connect(button(QStringLiteral("NavInsert")), &QPushButton::clicked, this, [this] { newRecord(); });
    connect(button(QStringLiteral("NavPost")), &QPushButton::clicked, this, [this] { saveRecord(); });
    connect(button(QStringLiteral("NavDelete")), &QPushButton::clicked, this, [this] { deleteRecord(); });
    connect(design, &QPushButton::clicked, this, &MasterScreen::BtnDesign1Click);
    connect(print, &QPushButton::clicked, this, &MasterScreen::BtnPrintInputClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void MasterScreen::declare(MasterDeclaration declaration) {
    // Replaces the whole declaration and reconfigures both datasets and the controls from it.
    mDeclaration = std::move(declaration);
    const MasterDeclaration &d = mDeclaration;

    mBrowse->setSql(d.browseSql);
    mBrowseList->setDataset(mBrowse);
    mBrowseList->setColumns(d.browseColumns);
    mBrowseList->grid()->setFootersVisible(false);
    mBrowseSpin->setSingleStep(d.browseSpinStep);

    mMaster->setSql(d.masterSql);
    mMaster->setUpdateTable(d.updateTable, d.keyField);
    // With a key sequence the key is filled from the sequence, and refuseDuplicateKey then skips
    // its own check.
    if (!d.keySequence.isEmpty())
        mMaster->setKeySequence(d.keyField, d.keySequence);
    for (const QString &field : d.requiredFields)
        mMaster->defineField(field).setRequired(true);
    // Without the input right the master is read-only from the start; makeReadOnly does the same
    // when the right is withdrawn later.
    if (!mInputRight)
        mMaster->setReadOnly(true);

    mSearchLabel->setText(d.searchCaption);
    mSearchEdit->setText(d.searchInitial);

    // A non-empty list of input columns puts a grid over the master on the input page with its own
    // font button (Label14) and row-height spin; without columns both controls are hidden.
    const bool grid = !d.inputColumns.isEmpty();
    button(QStringLiteral("Label14"))->setVisible(grid);
    mInputSpin->setVisible(grid);
    mInputSpin->setSingleStep(d.inputSpinStep);
    if (grid) {
        mInputGrid = new DataGrid(mInputArea);
        mInputGrid->setObjectName(QStringLiteral("wwDBGrid1"));
        mInputGrid->setColumns(d.inputColumns);
        mInputGrid->setDataset(mMaster);
        mInputGrid->setGridReadOnly(!mInputRight);
        mInputGrid->setCellColours(mSession.vclGridEdit, mSession.vclGridEditFont, mSession.vclGridRead,
                                   mSession.vclGridReadFont);
        mInputGrid->setFootersVisible(false);
        auto *areaLayout = new QVBoxLayout(mInputArea);
        areaLayout->setContentsMargins(0, 0, 0, 0);
        areaLayout->addWidget(mInputGrid);
    }

    // Export shows with the export right or when the declaration always shows it; the card's
    // Design button needs both the design right and an input print.
    button(QStringLiteral("BtnExport"))->setVisible(mExportRight || d.exportAlwaysShown);
    button(QStringLiteral("BtnDesign2"))->setVisible(mDesignRight);
    button(QStringLiteral("BtnDesign1"))->setVisible(mDesignRight && d.inputPrint);
    button(QStringLiteral("BtnPrintInput"))->setVisible(d.inputPrint);
    updateNavigator();
}

// --- the opening routine's hooks --------------------------------------------------------------------------

void MasterScreen::showBrowsePage() {
    mPages->setCurrentIndex(BrowsePage);
}

void MasterScreen::makeReadOnly() {
    // Drops a pending edit without asking and returns to the list, so a screen that loses the
    // input right holds no half-entered row.
    mInputRight = false;
    if (mMaster->isEditing())
        mMaster->cancel();
    mMaster->setReadOnly(true);
    if (mInputGrid)
        mInputGrid->setGridReadOnly(true);
    updateNavigator();
    showBrowsePage();
}

void MasterScreen::setHeaderText(const QString &text) {
    // Only the header panel gets "MASTER " in front; reportName() reads the window title instead.
    mHeaderPanel->setText(QStringLiteral("MASTER ") + text);
}

QVector<ScreenGrid> MasterScreen::screenGrids() const {
    // The input grid, when there is one, is tagged "1" and the browse grid always "2"; the tags
    // pair each grid with its restored settings.
    QVector<ScreenGrid> grids;
    if (mInputGrid)
        grids.append({mInputGrid, QStringLiteral("1")});
    grids.append({mBrowseList->grid(), QStringLiteral("2")});
    return grids;
}

void MasterScreen::gridSettingsRestored() {
    {
        // The spins take the restored row heights with their signals blocked, so setting them does
        // not write the heights back to the grids.
        const QSignalBlocker block(mBrowseSpin);
        mBrowseSpin->setValue(mBrowseList->grid()->rowHeightPercent());
    }
    if (mInputGrid) {
        const QSignalBlocker block(mInputSpin);
        mInputSpin->setValue(mInputGrid->rowHeightPercent());
    }
}

// --- controls
// -------------------------------------------------------------------------------------------------

DataGrid *MasterScreen::wwDBGrid2() const {
    return mBrowseList->grid();
}

QLabel *MasterScreen::banner() const {
    return mBrowseList->banner();
}

QPushButton *MasterScreen::button(const QString &objectName) const {
    // Searches all descendants by object name and gives nullptr when no button has that name.
    return findChild<QPushButton *>(objectName);
}

bool MasterScreen::isSearchMode() const {
    return mBrowseList->isSearchMode();
}

QString MasterScreen::sortClause() const {
    return mBrowseList->sortClause();
}

void MasterScreen::showError(const std::exception &error, const QString &code) const {
    // A DbError shows its user text with the technical detail underneath; an Abort with an empty
    // message shows nothing, so a bare Abort simply stops an action; anything else shows what().
    if (const auto *db = dynamic_cast<const DbError *>(&error)) {
        Prompt::instance().detailedMessage(errorText(*db, code), db->technicalText(), Prompt::Icon::Error);
    } else if (const auto *refusal = dynamic_cast<const Abort *>(&error)) {
        if (!refusal->message().isEmpty())
            showMessage(refusal->message(), Prompt::Icon::Warning);
    } else {
        showMessage(QString::fromLocal8Bit(error.what()), Prompt::Icon::Error);
    }
}

// Catches only Abort, DbError and DatasetError, and any other exception passes on to the caller.
// Returns true only when the action ran to its end.
bool MasterScreen::guarded(const std::function<void()> &action, const QString &code) const {
    try {
        action();
        return true;
    } catch (const Abort &refusal) {
        showError(refusal, code);
    } catch (const DbError &error) {
        showError(error, code);
    } catch (const DatasetError &fault) {
        showError(fault, code);
    }
    return false;
}

QString MasterScreen::errorText(const DbError &error, const QString &code) {
    // For state 23505 the message names the code passed in, e.g. code "A01" gives "Maaf, kode A01
    // sudah ada !". For 23503 the server's own message is shown, and any other state gives the
    // error's user text.
    if (error.sqlState() == QLatin1String("23505"))
        return QStringLiteral("Maaf, kode ") + code + QStringLiteral(" sudah ada !");
    if (error.sqlState() == QLatin1String("23503"))
        return error.message();
    return error.userText();
}

QString MasterScreen::currentCode() const {
    const Field *key = mMaster->findField(mDeclaration.keyField);
    // Empty when there is no key field, the master is closed, or it has no row and is not being
    // edited; a row being inserted already gives its typed code.
    return key && mMaster->isOpen() && (mMaster->isEditing() || !mMaster->isEmpty())
               ? key->asString().trimmed()
               : QString();
}

void MasterScreen::refuseDuplicateKey(Dataset &master) {
    // Only a code the user types is checked; a sequence, the database or a screen without a key
    // field supplies or needs none.
    if (!mDeclaration.keySequence.isEmpty() || mDeclaration.keyFromDatabase ||
        mDeclaration.keyField.isEmpty())
        return;
    refuseExistingCode(master, mDeclaration.updateTable, mDeclaration.keyField);
}

void MasterScreen::refuseExistingCode(Dataset &row, const QString &table, const QString &keyField) {
    const Field *key = row.findField(keyField);
    // A null or blank code is not looked up.
    if (!key || key->isNull() || key->asString().trimmed().isEmpty())
        return;
    if (row.state() == Dataset::State::Edit && row.valueAt(row.currentRow(), key->index()) == key->value())
        return; // the row keeps its own code
    // The key column is quoted as an identifier and the code is bound as $1; any count above zero
    // throws Abort, which stops the post with that message.
    const QString sql = QStringLiteral("select count(*) from %1 where %2 = $1")
                            .arg(table, SqlText::quoteIdentifier(key->name()));
    if (row.connection().scalar(sql, {key->value()}, QStringLiteral("existing code")).toLongLong() > 0)
        throw Abort(QStringLiteral("Maaf, kode ") + key->asString() + QStringLiteral(" sudah ada !"));
}

void MasterScreen::updateBand() {
    // An empty field name, a missing field or no row all give empty text, so the band and barcode
    // clear instead of keeping the last row's values.
    const bool hasRow = mMaster->isOpen() && (mMaster->isEditing() || !mMaster->isEmpty());
    auto value = [&](const QString &field) {
        const Field *f = hasRow && !field.isEmpty() ? mMaster->findField(field) : nullptr;
        return f ? f->displayText() : QString();
    };
    mNameBand->setText(value(mDeclaration.bandField));
    const QString code = value(mDeclaration.barcodeField);
    mBarcode->setToolTip(code);
    mBarcode->setProperty("code", code);
    // The code is also kept as the label's tooltip and its "code" property.
    mBarcode->setPixmap(GridExport::barcodePixmap(code, 12));
}

void MasterScreen::updateNavigator() {
    // Prior and Next need a row, and Cancel and Save need an edit in progress. New needs write
    // access and an open master, and Delete also needs a row. An open but empty table with the
    // input right enables only New.
    const bool open = mMaster->isOpen();
    const bool editing = mMaster->isEditing();
    const bool hasRow = open && !mMaster->isEmpty();
    const bool writable = mInputRight && !mMaster->isReadOnly();
    button(QStringLiteral("NavPrior"))->setEnabled(hasRow);
    button(QStringLiteral("NavNext"))->setEnabled(hasRow);
    button(QStringLiteral("NavCancel"))->setEnabled(editing);
    button(QStringLiteral("NavPost"))->setEnabled(editing);
    button(QStringLiteral("NavInsert"))->setEnabled(writable && open);
    button(QStringLiteral("NavDelete"))->setEnabled(writable && hasRow);
}

// --- browse page
// ----------------------------------------------------------------------------------------------

void MasterScreen::BtnOkClick() {
    mBrowseList->refresh();
}

void MasterScreen::BtnFindClick() {
    mBrowseList->startSearch();
}

void MasterScreen::BtnOk2Click() {
    mBrowseList->runSearch();
}

void MasterScreen::wwDBGrid2TitleButtonClick(const QString &field) {
    mBrowseList->sortBy(field);
}

void MasterScreen::wwDBGrid2DblClick() {
    // Switching to the input page loads the list's current row through TabSheet1Show.
    mPages->setCurrentIndex(InputPage);
}

void MasterScreen::wwDBSpinLine2Change(int percent) {
    mBrowseList->grid()->setRowHeightPercent(percent);
}

void MasterScreen::wwDBSpinLine1Change(int percent) {
    if (mInputGrid)
        mInputGrid->setRowHeightPercent(percent);
}

static void chooseGridFont(TDMFrm &session, DataGrid *grid, QWidget *parent) {
    // Does nothing without a grid or a font chooser on the session; a cancelled chooser (empty
    // optional) leaves the font unchanged.
    if (!grid || !session.chooseFont)
        return;
    if (const std::optional<QFont> font = session.chooseFont(parent, grid->gridFont()))
        grid->setGridFont(*font);
}

void MasterScreen::Label5Click() {
    chooseGridFont(mSession, mBrowseList->grid(), this);
}

void MasterScreen::Label14Click() {
    chooseGridFont(mSession, mInputGrid, this);
}

QString MasterScreen::BtnExportClick() {
    const QString header = mHeaderPanel->text();
    // HTML-kind screens go through exportMasterHtml. The other kind writes the list in HTML form
    // to an .XLK file named "Master <screen code>" and reports success or failure itself.
    if (mDeclaration.exportKind == MasterExportKind::Html) {
        return exportMasterHtml(
            header, [this](const QString &path, ExportDialogue::FileFormat format, const QString &title) {
                mBrowseList->writeList(path, format, title);
            });
    }

    // This path needs the browse query already open and refuses otherwise.
    if (!mBrowse->isOpen()) {
        showMessage(QStringLiteral("Tabel belum di-OPEN !"), Prompt::Icon::Warning);
        return {};
    }
    const QString name = QStringLiteral("Master ") + screenCode();
    QString path =
        currentSaveChooser()(name, QStringLiteral("XLK"), QStringLiteral("Excel files (*.XLK)|*.XLK"));
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".XLK");
    try {
        mBrowseList->writeList(path, ExportDialogue::FileFormat::Html, name);
    } catch (...) {
        showMessage(QStringLiteral("Simpan Gagal!!"), Prompt::Icon::Error);
        return {};
    }
    showMessage(QStringLiteral("Simpan Sukses !"));
    return path;
}

QString MasterScreen::reportName() const {
    return windowTitle().toUpper();
}

report::Report MasterScreen::browseReport() const {
    // Returns an empty layout, which print() treats as nothing to print.
    return {};
}

void MasterScreen::print(const report::Report &original, const QString &key, bool input) {
    // A layout without bands prints nothing.
    if (original.bands.isEmpty())
        return;
    report::Report layout = original;
    try {
        // A layout stored under the key takes the place of the declared one.
        layout = mLayoutStore->layoutFor(key, original);
    } catch (const DbError &) {
        // The declared layout prints when the stored ones cannot be read.
    }
    // adjustReport runs on the stored and the declared layout alike, so its changes reach designed
    // layouts too.
    adjustReport(layout, input);
    // A card prints the master's rows and a list prints the browse rows.
    report::DatasetRowSource rows(input ? *mMaster : *mBrowse);
    report::ReportData data;
    data.rows = &rows;
    data.reportName = reportName();
    // Stamp and company header are each guarded on their own, so a failure in either shows a
    // message and printing goes on without that part.
    guarded([&] { data.printStamp = MasterPrinting::printStamp(mSession); });
    guarded([&] { MasterPrinting::addCompany(mSession, data); });
    if (input)
        fillInputReportData(data);
    else
        fillBrowseReportData(data);
    MasterPrinting::present(layout, data, this);
}

void MasterScreen::BtnPrintBrowseClick() {
    // The list prints only when the browse list may be loaded. Layouts are keyed by component name
    // plus ".list" or ".card", and the designer buttons use the same keys.
    if (!canLoadBrowse())
        return;
    print(browseReport(), mDeclaration.componentName + QStringLiteral(".list"), false);
}

void MasterScreen::BtnPrintInputClick() {
    print(inputReport(), mDeclaration.componentName + QStringLiteral(".card"), true);
}

void MasterScreen::BtnDesign2Click() {
    // The data is built as for printing, except that there is no print stamp.
    const report::Report original = browseReport();
    report::DatasetRowSource rows(*mBrowse);
    report::ReportData data;
    data.rows = &rows;
    data.reportName = reportName();
    guarded([&] { MasterPrinting::addCompany(mSession, data); });
    fillBrowseReportData(data);
    MasterPrinting::design(*mLayoutStore, mDeclaration.componentName + QStringLiteral(".list"), original,
                           data, this);
}

void MasterScreen::BtnDesign1Click() {
    const report::Report original = inputReport();
    if (original.bands.isEmpty())
        return;
    report::DatasetRowSource rows(*mMaster);
    report::ReportData data;
    data.rows = &rows;
    data.reportName = reportName();
    guarded([&] { MasterPrinting::addCompany(mSession, data); });
    fillInputReportData(data);
    MasterPrinting::design(*mLayoutStore, mDeclaration.componentName + QStringLiteral(".card"), original,
                           data, this);
}

// --- input page
// -------------------------------------------------------------------------------------------------

void MasterScreen::loadInput(const QString &searchText) {
    // Reopens the master with one parameter: the declared search parameter, or the key field when
    // none is declared. Searching "A01" with key "kode" sets "kode" to "A01".
    const QString parameter =
        mDeclaration.searchParameter.isEmpty() ? mDeclaration.keyField : mDeclaration.searchParameter;
    mMaster->close();
    mMaster->setParam(parameter, searchText);
    mMaster->open();
}

void MasterScreen::TabSheet1Show() {
    if (mMaster->isEditing())
        return; // the row being entered stays until it is saved or cancelled
    // An empty search box takes the code of the list's current row, which is how a double-click on
    // a list row opens that row.
    if (mSearchEdit->text().trimmed().isEmpty() && mBrowse->isOpen() && !mBrowse->isEmpty() &&
        !mDeclaration.browseCodeField.isEmpty()) {
        mSearchEdit->setText(mBrowse->field(mDeclaration.browseCodeField).asString());
    }
    // inputLoaded runs only after a successful load; the binder, band and navigator refresh either
    // way.
    if (guarded([this] { loadInput(mSearchEdit->text().trimmed()); }))
        inputLoaded();
    mBinder->refresh();
    updateBand();
    updateNavigator();
}

void MasterScreen::TabSheet1Exit() {
    // Clearing the box lets the next visit take the list's current row again.
    mSearchEdit->clear();
}

void MasterScreen::EditCariKeyDown() {
    // Return in the search box: an unmodified edit is cancelled silently, a modified one only
    // after the user agrees.
    if (mMaster->isEditing()) {
        if (mMaster->isModified() && !askYesNo(kUnsaved))
            return;
        mMaster->cancel();
    }
    if (guarded([this] { loadInput(mSearchEdit->text().trimmed()); }))
        inputLoaded();
    mBinder->refresh();
    updateBand();
    updateNavigator();
}

bool MasterScreen::navigatePrior() {
    return guarded(
        [this] {
            // Open editors, bound fields and the grid's cell editor are committed first, and any
            // of them refusing throws a silent Abort. checkBrowseMode settles the row being edited
            // before the move.
            if (!commitEditors() || !mBinder->commit() || (mInputGrid && !mInputGrid->commitEditor()))
                throw Abort();
            mMaster->checkBrowseMode();
            mMaster->previous();
        },
        currentCode());
}

bool MasterScreen::navigateNext() {
    return guarded(
        [this] {
            if (!commitEditors() || !mBinder->commit() || (mInputGrid && !mInputGrid->commitEditor()))
                throw Abort();
            mMaster->checkBrowseMode();
            mMaster->next();
        },
        currentCode());
}

bool MasterScreen::cancelRecord() {
    // The binder refreshes even when cancelling failed, so the fields show what the master now
    // holds.
    const bool done = guarded([this] { mMaster->cancel(); });
    mBinder->refresh();
    return done;
}

bool MasterScreen::newRecord() {
    if (!mInputRight)
        return false;
    // A closed master is opened first with the search text, so New works before any search has
    // run.
    if (!mMaster->isOpen() && !guarded([this] { loadInput(mSearchEdit->text().trimmed()); }))
        return false;
    const bool done = guarded(
        [this] {
            if (!commitEditors() || !mBinder->commit() || (mInputGrid && !mInputGrid->commitEditor()))
                throw Abort();
            mMaster->checkBrowseMode();
            mMaster->append();
        },
        currentCode());
    mBinder->refresh();
    // With a grid, focus goes to the first editable cell of the new row.
    if (done && mInputGrid)
        mInputGrid->focusFirstEditableCell();
    return done;
}

bool MasterScreen::saveRecord() {
    // Editors are committed before the state is checked; when nothing is being edited afterwards,
    // Save succeeds without posting.
    if (mInputGrid && !mInputGrid->commitEditor())
        return false;
    if (!commitEditors() || !mBinder->commit())
        return false;
    if (!mMaster->isEditing())
        return true;
    // beforeSave can refuse the save before any post is tried.
    if (!beforeSave())
        return false;
    const bool done = guarded([this] { mMaster->post(); }, currentCode());
    mBinder->refresh();
    return done;
}

QString MasterScreen::deleteQuestion() const {
    QString row = currentCode();
    // The row's name: the band's field when it is not the code, else the first name column ("nama_...").
    QString nameField = mDeclaration.bandField.compare(mDeclaration.keyField, Qt::CaseInsensitive) != 0
                            ? mDeclaration.bandField
                            : QString();
    // When the band field is the key or is missing from the master, the first field whose name
    // starts with "nama" is used.
    if (nameField.isEmpty() || !mMaster->findField(nameField)) {
        nameField.clear();
        for (const QString &field : mMaster->fieldNames()) {
            if (field.startsWith(QLatin1String("nama"), Qt::CaseInsensitive)) {
                nameField = field;
                break;
            }
        }
    }
    if (const Field *name = nameField.isEmpty() ? nullptr : mMaster->findField(nameField)) {
        const QString text = name->asString().trimmed();
        // Code "A01" with name "Kain" gives "Hapus data ini (A01 - Kain) ?". A name alone stands
        // in for the code, and neither gives the plain question.
        if (!text.isEmpty())
            row = row.isEmpty() ? text : row + QStringLiteral(" - ") + text;
    }
    return row.isEmpty() ? QStringLiteral("Hapus data ini ?")
                         : QStringLiteral("Hapus data ini (") + row + QStringLiteral(") ?");
}

bool MasterScreen::deleteRecord() {
    // A row being inserted is just cancelled with no question; an empty master has nothing to
    // delete.
    if (!mInputRight || !mMaster->isOpen())
        return false;
    if (mMaster->state() == Dataset::State::Insert)
        return cancelRecord();
    if (mMaster->isEmpty())
        return false;
    // The code is read before the question and the cancel, so an error message still names the
    // row.
    const QString code = currentCode();
    if (!askYesNo(deleteQuestion()))
        return false;
    const bool done = guarded(
        [this] {
            if (mMaster->isEditing())
                mMaster->cancel();
            mMaster->remove();
        },
        code);
    mBinder->refresh();
    return done;
}

void MasterScreen::closeEvent(QCloseEvent *event) {
    // Whatever fails while closing is told, and the screen still closes.
    bool closes = true;
    runGuarded([&] {
        // A modified edit asks first, and No leaves the screen open; an unmodified edit is dropped
        // silently.
        if (mMaster->isEditing() && mMaster->isModified() && !askYesNo(kUnsaved)) {
            closes = false;
            return;
        }
        if (mMaster->isEditing())
            mMaster->cancel();
        // FormClose runs only when the screen is really closing.
        FormClose();
    });
    if (!closes) {
        event->ignore();
        return;
    }
    event->accept();
}

// --- drop-down lists
// ------------------------------------------------------------------------------------------

LookupList *MasterScreen::addLookup(const QString &key, MasterLookup lookup) {
    // Each lookup gets its own dataset and popup, registered under the key in lower case so
    // openLookup can be called in any case.
    auto *list = new Dataset(mSession.connection(), this);
    list->setObjectName(lookup.name);
    list->setSql(lookup.sql);
    auto *popup = new LookupList(list, this);
    popup->setObjectName(lookup.name + QStringLiteral("List"));
    popup->setColumns(lookup.columns);
    // Every requery closes the list, lets the lookup bind its parameters and reopens it; the typed
    // text is not used here.
    popup->requery = [bind = lookup.bind](Dataset &dataset, const QString &) {
        dataset.close();
        if (bind)
            bind(dataset);
        dataset.open();
    };
    // After the lookup's own handler fills in the choice, the binder refreshes so the new values
    // show.
    popup->chosen = [this, chosen = lookup.chosen](Dataset &row) {
        if (chosen)
            chosen(row);
        mBinder->refresh();
    };
    mLookups.insert(key.toLower(), popup);
    mLookupAnchors.insert(key.toLower(), lookup.anchor);
    return popup;
}

bool MasterScreen::openLookup(const QString &key, const QString &typedText) {
    LookupList *popup = lookupList(key);
    if (!popup)
        return false;
    QRect anchor;
    // The popup opens under the lookup's anchor editor, else over the input grid's current cell,
    // else with an empty rectangle.
    if (QWidget *editor = mLookupAnchors.value(key.toLower())) {
        anchor = QRect(editor->mapToGlobal(QPoint(0, 0)), editor->size());
    } else if (mInputGrid && mInputGrid->view()->currentIndex().isValid()) {
        QTableView *view = mInputGrid->view();
        const QRect cell = view->visualRect(view->currentIndex());
        anchor = QRect(view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    return popup->open(typedText, anchor);
}

bool MasterScreen::assign(Dataset &target, const QString &field, const QVariant &value) {
    // Puts the target into edit when needed before setting the field; any caught failure is shown
    // and gives false.
    return guarded([&] {
        if (!target.isEditing())
            target.edit();
        target.field(field).setValue(value);
    });
}

void MasterScreen::useInputGrid(DataGrid *grid) {
    // A grid built by the screen itself takes the input grid's place for settings, row heights and
    // lookup placement, and it gets the session's cell colours; the font and spin controls are
    // shown for it.
    mInputGrid = grid;
    button(QStringLiteral("Label14"))->setVisible(true);
    mInputSpin->setVisible(true);
    grid->setCellColours(mSession.vclGridEdit, mSession.vclGridEditFont, mSession.vclGridRead,
                         mSession.vclGridReadFont);
    if (!mInputRight)
        grid->setGridReadOnly(true);
}
