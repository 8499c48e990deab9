/*
 * Builds a three-dataset editing screen from a RightsDeclaration. A read-only list (QBrowse) has
 * its order text put in place of ":vorder"; one record (QMaster) is loaded by key and edited
 * through a FieldBinder; its detail rows (QDetail) follow the master's key and carry the
 * one-character right flags. Showing the Input page loads the master for the list's current row
 * and reopens the details, and the navigator buttons move, append, save, cancel or delete. Saving
 * posts the details before the master, and entering the rights grid saves the master first. Grid
 * row height and font size come from the session and return to it on Close.
 */
#include "rightsscreen.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "rights/screenopening.h"
#include "session/tdmfrm.h"
#include "widgets/fieldbinder.h"
#include "widgets/gridexport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Shown when saving the master before work on the rights rows fails for any reason other than a
// lost connection.
const QString kMasterProblem = QStringLiteral("Maaf, ada masalah di pengisian MASTER !");

QPushButton *makeButton(const QString &caption, const QString &name, QWidget *parent) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QSpinBox *makeSpin(const QString &name, int low, int high, int step, QWidget *parent) {
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(low, high);
    spin->setSingleStep(step);
    return spin;
}

// Follows a spin pair on a grid: row height in percent and font size in points.
void followSpins(DataGrid *grid, QSpinBox *rows, QSpinBox *font) {
    QObject::connect(rows, &QSpinBox::valueChanged, grid, &DataGrid::setRowHeightPercent);
    QObject::connect(font, &QSpinBox::valueChanged, grid, [grid](int size) {
        QFont f = grid->gridFont();
        f.setPointSize(size);
        grid->setGridFont(f);
    });
}

} // namespace

RightsScreen::RightsScreen(TDMFrm &session, RightsDeclaration declaration, QWidget *parent)
    : QWidget(parent)
    , mSession(session)
    , mDeclaration(std::move(declaration)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(mDeclaration.caption);

    mBrowse = new Dataset(session.connection(), this);
    mBrowse->setObjectName(QStringLiteral("QBrowse"));
    mBrowse->setSql(mDeclaration.browseSql);
    // The permitted replacements for ":vorder" are the default order plus "order by <field>" for
    // each sortable field; loadBrowse and the title click only ever supply texts from this list.
    QStringList orders{mDeclaration.defaultOrder};
    for (const QString &field : mDeclaration.sortFields)
        orders << QStringLiteral("order by ") + field;
    mBrowse->allowSubstitution(QStringLiteral(":vorder"), orders);
    mBrowse->setReadOnly(true);
    // The current order is remembered so that Refresh reloads the list in the order last chosen.
    mOrder = mDeclaration.defaultOrder;

    mMaster = new Dataset(session.connection(), this);
    mMaster->setObjectName(QStringLiteral("QMaster"));
    mMaster->setSql(mDeclaration.masterSql);
    mMaster->setUpdateTable(mDeclaration.masterTable, mDeclaration.keyField);
    // New master rows are filled by the QMasterNewRecord hook.
    mMaster->newRecord = [this](Dataset &row) { QMasterNewRecord(row); };
    mBinder = new FieldBinder(mMaster, this);

    mDetail = new Dataset(session.connection(), this);
    mDetail->setObjectName(QStringLiteral("QDetail"));
    mDetail->setSql(mDeclaration.detailSql);
    mDetail->setUpdateTable(mDeclaration.detailTable, mDeclaration.detailKey);
    // New detail rows draw their key from the orvena_db3.no_register sequence.
    mDetail->setKeySequence(mDeclaration.detailKey, QStringLiteral("orvena_db3.no_register"));
    // cnama_menu is a calculated, read-only column of up to 255 characters; it is not stored.
    mDetail->defineField(QStringLiteral("cnama_menu"), FieldType::Text, 255).setReadOnly(true);
    for (const char *right : {"hak_browse", "hak_input", "hak_export", "hak_design", "hak_tampil"})
        mDetail->defineField(QLatin1String(right)).setSize(1);
    // Each detail row's display name comes from menuOfRow's name and level, indented by the
    // declaration's indent unit.
    mDetail->calcFields = [this](Dataset &row) {
        const auto [name, level] = menuOfRow(row);
        row.field(QStringLiteral("cnama_menu")).setValue(indentedName(name, level, mDeclaration.indentUnit));
    };
    // The details are filtered by the master's key field, so they change whenever the master row
    // does.
    mDetail->setMaster(mMaster, mDeclaration.keyField, mDeclaration.keyField);

    mHeader = new QLabel(mDeclaration.caption.toUpper(), this);
    mHeader->setObjectName(QStringLiteral("PanelHeader"));
    QFont headerFont = mHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSize(headerFont.pointSize() + 4);
    mHeader->setFont(headerFont);
    mNameBand = new QLabel(this);
    mNameBand->setObjectName(QStringLiteral("LabelNama"));
    QFont bandFont = mNameBand->font();
    bandFont.setPointSize(bandFont.pointSize() + 10);
    bandFont.setBold(true);
    mNameBand->setFont(bandFont);
    mBarcode = new QLabel(this);
    mBarcode->setObjectName(QStringLiteral("LabelBarcode"));
    auto *band = new QHBoxLayout;
    band->addWidget(mNameBand, 1);
    band->addWidget(mBarcode);

    mPages = new QTabWidget(this);

    // Input page.
    auto *inputPage = new QWidget;
    inputPage->setObjectName(QStringLiteral("TabSheet1"));
    mForm = new QGridLayout;
    mInputRows = makeSpin(QStringLiteral("wwDBSpinEdit4"), 100, 400, 100, inputPage);
    mInputFont = makeSpin(QStringLiteral("wwDBSpinEdit5"), 8, 12, 2, inputPage);
    auto *makeMenu = makeButton(QStringLiteral("&Buat Menu"), QStringLiteral("BtnAmbilData"), inputPage);
    auto *inputTools = new QHBoxLayout;
    inputTools->addWidget(new QLabel(QStringLiteral("Spasi (%)"), inputPage));
    inputTools->addWidget(mInputRows);
    inputTools->addWidget(mInputFont);
    inputTools->addStretch();
    inputTools->addWidget(makeMenu);
    mRightsGrid = new DataGrid(inputPage);
    mRightsGrid->setObjectName(QStringLiteral("wwDBGrid1"));
    const QString rights = QStringLiteral("HAK");
    mRightsGrid->setColumns({{QStringLiteral("cnama_menu"), mDeclaration.nameWidth, QStringLiteral("NAMA MENU"), true},
                             {QStringLiteral("hak_browse"), 5, QStringLiteral("Lihat"), false, rights},
                             {QStringLiteral("hak_input"), 4, QStringLiteral("Input"), false, rights},
                             {QStringLiteral("hak_export"), 5, QStringLiteral("Export"), false, rights},
                             {QStringLiteral("hak_design"), 6, QStringLiteral("Design"), false, rights},
                             {QStringLiteral("hak_tampil"), 6, QStringLiteral("Tampil"), false, rights}});
    mRightsGrid->setDataset(mDetail);
    mRightsGrid->setFootersVisible(false);
    // A row whose "Lihat" is "0": red rights cells, the other cells in the dark shadow colour.
    mRightsGrid->setCellColourRule([this](int row, int column) -> QPair<QColor, QColor> {
        const Field *browse = mDetail->findField(QStringLiteral("hak_browse"));
        if (!browse || row < 0 || row >= mDetail->rowCount() ||
            mDetail->valueAt(row, browse->index()).toString() != QLatin1String("0"))
            return {};
        // Columns bound to fields whose names start with "hak_" count as rights cells.
        if (mRightsGrid->fieldOfColumn(column).startsWith(QLatin1String("hak_")))
            return {QColor(Qt::red), QColor(Qt::white)};
        return {palette().color(QPalette::Dark), palette().color(QPalette::Text)};
    });
    auto *navigator = new QHBoxLayout;
    const QVector<QPair<QString, QString>> navigation = {
        {QStringLiteral("<"), QStringLiteral("BtnPrior")},   {QStringLiteral(">"), QStringLiteral("BtnNext")},
        {QStringLiteral("Batal"), QStringLiteral("BtnCancel")}, {QStringLiteral("+"), QStringLiteral("BtnNew")},
        {QStringLiteral("Simpan"), QStringLiteral("BtnSave")}, {QStringLiteral("-"), QStringLiteral("BtnDelete")}};
    for (const auto &[caption, name] : navigation)
        navigator->addWidget(makeButton(caption, name, inputPage));
    navigator->addStretch();
    // This layout, placed before the Close button, is left empty here.
    mInputButtons = new QHBoxLayout;
    navigator->addLayout(mInputButtons);
    auto *closeInput = makeButton(QStringLiteral("&Close"), QStringLiteral("BtnClose1"), inputPage);
    navigator->addWidget(closeInput);
    auto *inputLayout = new QVBoxLayout(inputPage);
    inputLayout->addLayout(mForm);
    inputLayout->addLayout(inputTools);
    inputLayout->addWidget(mRightsGrid, 1);
    inputLayout->addLayout(navigator);

    // Browse page.
    auto *browsePage = new QWidget;
    browsePage->setObjectName(QStringLiteral("TabSheet2"));
    mBrowseRows = makeSpin(QStringLiteral("wwDBSpinEdit1"), 100, 400, 100, browsePage);
    mBrowseFont = makeSpin(QStringLiteral("wwDBSpinEdit2"), 8, 12, 2, browsePage);
    auto *refresh = makeButton(QStringLiteral("&Refresh"), QStringLiteral("BtnOk"), browsePage);
    mBanner = new QLabel(browsePage);
    mBanner->setObjectName(QStringLiteral("LabelBanner"));
    auto *browseTools = new QHBoxLayout;
    browseTools->addWidget(new QLabel(QStringLiteral("Spasi (%)"), browsePage));
    browseTools->addWidget(mBrowseRows);
    browseTools->addWidget(mBrowseFont);
    browseTools->addWidget(refresh);
    browseTools->addWidget(mBanner, 1);
    mBrowseGrid = new DataGrid(browsePage);
    mBrowseGrid->setObjectName(QStringLiteral("wwDBGrid2"));
    mBrowseGrid->setColumns(mDeclaration.browseColumns);
    mBrowseGrid->setDataset(mBrowse);
    mBrowseGrid->setFootersVisible(false);
    mBrowseGrid->setGridReadOnly(true);
    mBrowseGrid->setRowSelect(true);
    auto *closeBrowse = makeButton(QStringLiteral("&Close"), QStringLiteral("BtnClose2"), browsePage);
    auto *browseLayout = new QVBoxLayout(browsePage);
    browseLayout->addLayout(browseTools);
    browseLayout->addWidget(mBrowseGrid, 1);
    browseLayout->addWidget(closeBrowse, 0, Qt::AlignRight);

    mPages->addTab(inputPage, QStringLiteral("Input"));
    mPages->addTab(browsePage, QStringLiteral("Browse"));
    // The screen opens on the Browse page; the Input page is filled only when it is shown.
    mPages->setCurrentIndex(BrowsePage);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mHeader);
    layout->addLayout(band);
    layout->addWidget(mPages, 1);

    // The session's administration grid values on every grid.
    const int rowHeight = qBound(100, session.adminGridRowHeight > 0 ? session.adminGridRowHeight : 100, 400);
    // Likewise the font size falls back to 8 and is clamped to 8..12; a stored 14 becomes 12.
    const int fontSize = qBound(8, session.adminGridFontSize > 0 ? session.adminGridFontSize : 8, 12);
    // The spins are linked to the grids before their values are set, so later spin changes reach
    // the grids.
    followSpins(mBrowseGrid, mBrowseRows, mBrowseFont);
    followSpins(mRightsGrid, mInputRows, mInputFont);
    for (QSpinBox *spin : {mBrowseRows, mInputRows})
        spin->setValue(rowHeight);
    for (QSpinBox *spin : {mBrowseFont, mInputFont})
        spin->setValue(fontSize);
    // The grids are also set directly, because a spin already holding the value (100 after its
    // range is set) emits no valueChanged when set to 100 again.
    for (DataGrid *grid : {mBrowseGrid, mRightsGrid}) {
        grid->setRowHeightPercent(rowHeight);
        QFont f = grid->gridFont();
        f.setPointSize(fontSize);
        grid->setGridFont(f);
    }

    connect(refresh, &QPushButton::clicked, this, [this] { guarded([this] { BtnOkClick(); }); });
    connect(mBrowseGrid, &DataGrid::titleClicked, this,
            [this](const QString &field) { guarded([this, field] { wwDBGrid2TitleButtonClick(field); }); });
    // Switching to the Input page raises currentChanged, which loads the double-clicked row
    // through TabSheet1Show.
    connect(mBrowseGrid, &DataGrid::doubleClicked, this, [this] { mPages->setCurrentIndex(InputPage); });
    connect(mBrowse, &Dataset::currentRowChanged, this, &RightsScreen::updateBanner);
    connect(mMaster, &Dataset::currentRowChanged, this, &RightsScreen::updateBand);
    connect(mMaster, &Dataset::rowsReset, this, &RightsScreen::updateBand);
    connect(mPages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == InputPage)
            TabSheet1Show();
    });
    connect(mRightsGrid, &DataGrid::entered, this, [this] { wwDBGrid1Enter(); });
    connect(makeMenu, &QPushButton::clicked, this, [this] { BtnAmbilDataClick(); });
    connect(button(QStringLiteral("BtnPrior")), &QPushButton::clicked, this, [this] { navigatePrior(); });
    connect(button(QStringLiteral("BtnNext")), &QPushButton::clicked, this, [this] { navigateNext(); });
    connect(button(QStringLiteral("BtnCancel")), &QPushButton::clicked, this, [this] { cancelRecord(); });
    connect(button(QStringLiteral("BtnNew")), &QPushButton::clicked, this, [this] { newRecord(); });
    connect(button(QStringLiteral("BtnSave")), &QPushButton::clicked, this, [this] { saveRecord(); });
    connect(button(QStringLiteral("BtnDelete")), &QPushButton::clicked, this, [this] { deleteRecord(); });
    // Each Close button writes back the spins of its own page, so the page the user leaves from
    // decides the session's next values.
    connect(closeInput, &QPushButton::clicked, this, [this] {
        storeSpins(mInputRows, mInputFont);
        close();
    });
    connect(closeBrowse, &QPushButton::clicked, this, [this] {
        storeSpins(mBrowseRows, mBrowseFont);
        close();
    });
    resize(900, 600);
}

RightsScreen::~RightsScreen() {
    // The grids go before the datasets they show.
    delete mRightsGrid;
    delete mBrowseGrid;
}

QPushButton *RightsScreen::button(const QString &objectName) const {
    return findChild<QPushButton *>(objectName);
}

void RightsScreen::showBrowsePage() {
    mPages->setCurrentIndex(BrowsePage);
}

QVector<ScreenGrid> RightsScreen::screenGrids() const {
    return {};
}

QString RightsScreen::indentedName(const QString &name, int level, int unit) {
    // The indent is level times unit spaces, capped at 20; with a unit of 4, level 3 gives 12
    // spaces and level 6 gives 20 rather than 24. A negative level gives no indent.
    return QString(qMax(0, level) * unit, QLatin1Char(' ')).left(20) + name;
}

bool RightsScreen::guarded(const std::function<void()> &action) const {
    // The result is whatever runGuarded reports for the action; the navigator routines pass it on
    // as their own result.
    return runGuarded(action);
}

// The values go into the shared session, so the next screen built from it starts with these sizes.
void RightsScreen::storeSpins(QSpinBox *rows, QSpinBox *font) {
    mSession.adminGridRowHeight = rows->value();
    mSession.adminGridFontSize = font->value();
}

void RightsScreen::loadBrowse(const QString &order) {
    mBrowse->close();
    mBrowse->setSubstitution(QStringLiteral(":vorder"), order);
    mBrowse->open();
    mOrder = order;
    // The count uses English grouping, so 1234 rows read "Data : 1,234 Records".
    mBanner->setText(QStringLiteral("Data : ") + QLocale(QLocale::English).toString(mBrowse->rowCount()) +
                     QStringLiteral(" Records"));
}

void RightsScreen::BtnOkClick() {
    loadBrowse(mOrder);
}

void RightsScreen::wwDBGrid2TitleButtonClick(const QString &field) {
    // The clicked field is lowercased before the check and in the order text, so a title reported
    // as "NAMA" sorts by "order by nama" if "nama" is a sort field.
    if (!mDeclaration.sortFields.contains(field.toLower()))
        throw Abort(QStringLiteral("Maaf, tidak bisa Urut menurut kolom ") + field + QStringLiteral(" !"));
    loadBrowse(QStringLiteral("order by ") + field.toLower());
}

void RightsScreen::updateBanner() {
    // An unopened or empty list keeps the banner's last text.
    if (!mBrowse->isOpen() || mBrowse->isEmpty())
        return;
    // The current row is zero-based, so the fifth of ten rows reads "Record ke 5 dari 10 Records".
    mBanner->setText(QStringLiteral("Record ke ") + QString::number(mBrowse->currentRow() + 1) +
                     QStringLiteral(" dari ") + QString::number(mBrowse->rowCount()) + QStringLiteral(" Records"));
}

void RightsScreen::updateBand() {
    // The band and barcode show the master's key value; an unopened or empty master clears both.
    const QString name =
        mMaster->isOpen() && !mMaster->isEmpty() ? mMaster->field(mDeclaration.keyField).asString() : QString();
    mNameBand->setText(name);
    mBarcode->setPixmap(name.isEmpty() ? QPixmap() : GridExport::barcodePixmap(name, 12));
}

void RightsScreen::TabSheet1Show() {
    guarded([this] {
        // A master being edited is left as it is, so switching pages does not discard unsaved
        // typing.
        if (mMaster->isEditing())
            return;
        // With no list row the key stays null, and the master opens with a null key parameter.
        QVariant key;
        if (mBrowse->isOpen() && !mBrowse->isEmpty())
            key = mBrowse->field(mDeclaration.keyField).value();
        mMaster->close();
        mMaster->setParam(mDeclaration.keyField, key);
        mMaster->open();
        // The inputLoaded hook runs after the master is open and before the details are reopened,
        // since the details' calculated names depend on it.
        inputLoaded();
        // The rows again, now that the member has what their names come from.
        mDetail->close();
        mDetail->open();
    });
    updateBand();
}

void RightsScreen::saveMasterIfEditing() {
    // The binder first pushes the edits into the master; if it refuses, the save stops before
    // anything is posted.
    if (!mBinder->commit())
        throw Abort();
    // A master that is not being edited has nothing to post, and masterSaved is then not called.
    if (!mMaster->isEditing())
        return;
    mMaster->post();
    masterSaved();
}

// Entering the rights grid saves the master first, so the detail rows have a stored master to hang
// from. Aborts and database errors become a warning and a false result; only a lost connection is
// rethrown.
bool RightsScreen::wwDBGrid1Enter() {
    try {
        saveMasterIfEditing();
        return true;
    } catch (const Abort &) {
    } catch (const DbError &error) {
        if (error.isConnectionLost())
            throw;
    }
    showMessage(kMasterProblem, Prompt::Icon::Warning);
    return false;
}

void RightsScreen::BtnAmbilDataClick() {
    wwDBGrid1Enter(); // the steps go on after a failed save
    guarded([this] {
        mRightsGrid->commitEditor();
        // Any pending detail edit is settled before BuatMenu runs.
        mDetail->checkBrowseMode();
        BuatMenu();
    });
}

bool RightsScreen::navigatePrior() {
    return guarded([this] {
        mMaster->checkBrowseMode();
        // The list moves only when there is a row before the current one, so on the first row
        // Prior does nothing.
        if (mBrowse->isOpen() && mBrowse->currentRow() > 0) {
            mBrowse->previous();
            TabSheet1Show();
        }
    });
}

bool RightsScreen::navigateNext() {
    return guarded([this] {
        mMaster->checkBrowseMode();
        // Next stops on the last row, since the following index would equal the row count.
        if (mBrowse->isOpen() && mBrowse->currentRow() + 1 < mBrowse->rowCount()) {
            mBrowse->next();
            TabSheet1Show();
        }
    });
}

bool RightsScreen::cancelRecord() {
    return guarded([this] {
        // The details are cancelled before the master so that no unposted detail row is left
        // behind.
        if (mDetail->isEditing())
            mDetail->cancel();
        if (mMaster->isEditing())
            mMaster->cancel();
    });
}

bool RightsScreen::newRecord() {
    return guarded([this] {
        // Both datasets are settled before appending, so pending edits are handled before the new
        // row starts.
        mDetail->checkBrowseMode();
        mMaster->checkBrowseMode();
        // A master that was never opened is opened with a null key so that there is a dataset to
        // append to.
        if (!mMaster->isOpen()) {
            mMaster->setParam(mDeclaration.keyField, QVariant());
            mMaster->open();
        }
        mMaster->append();
    });
}

bool RightsScreen::saveRecord() {
    return guarded([this] {
        // The grid's open editor is committed and the details are posted before the master, in
        // that order.
        mRightsGrid->commitEditor();
        if (mDetail->isEditing())
            mDetail->post();
        saveMasterIfEditing();
    });
}

QString RightsScreen::deleteQuestion() const {
    // The question names the record by its trimmed key and name; key "ADMIN" with name
    // "Administrator" gives "Hapus data ini (ADMIN - Administrator) ?", and with neither the plain
    // question is used.
    QString row = mMaster->isOpen() && !mMaster->isEmpty() ? mMaster->field(mDeclaration.keyField).asString().trimmed()
                                                           : QString();
    if (const Field *name = mDeclaration.nameField.isEmpty() ? nullptr : mMaster->findField(mDeclaration.nameField)) {
        const QString text = name->asString().trimmed();
        if (!text.isEmpty())
            row = row.isEmpty() ? text : row + QStringLiteral(" - ") + text;
    }
    return row.isEmpty() ? QStringLiteral("Hapus data ini ?")
                         : QStringLiteral("Hapus data ini (") + row + QStringLiteral(") ?");
}

bool RightsScreen::deleteRecord() {
    // With nothing loaded, or when the user answers no, nothing is deleted and the result is
    // false.
    if (!mMaster->isOpen() || mMaster->isEmpty() || !askYesNo(deleteQuestion()))
        return false;
    return guarded([this] {
        // A row still being inserted was never stored, so cancelling it is the whole deletion.
        if (mMaster->state() == Dataset::State::Insert) {
            mMaster->cancel();
            return;
        }
        // An edited stored row has its changes dropped before it is removed.
        if (mMaster->isEditing())
            mMaster->cancel();
        mMaster->remove();
    });
}
