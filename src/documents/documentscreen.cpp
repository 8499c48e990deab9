// The document screen itself: its creation from a member's declaration, the input page's layout, rights,
// codes, the SOP page, closing and the opening routine. Its parts live beside it: documentbrowsepage.cpp,
// documentheaderform.cpp, documentlinegrid.cpp, documentsaving.cpp and documentprinting.cpp.
#include "documentscreen.h"

#include "documentscreenparts.h"
#include "documentsession.h"
#include "widgets/gridexport.h"
#include "routines.h"
#include "rights/menutree.h"
#include "rights/screenopening.h"
#include "rights/screenregistry.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "core/formats.h"
#include "core/prompt.h"
#include "widgets/datepicker.h"
#include "widgets/fieldbinder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>


using namespace DocumentTexts;
using namespace DocumentParts;

namespace DocumentParts {

// Hides every lookup popup in the hash that is currently open and leaves closed ones alone;
// nothing is removed from the hash or deleted.
void closeLists(const QHash<QString, LookupList *> &lists)
{
    for (LookupList *list : lists) {
        if (list->isOpen())
            list->hide();
    }
}

} // namespace DocumentParts

// The page builders run before the last lines here because those lines use widgets they create,
// such as mStart.
DocumentScreen::DocumentScreen(DocumentSession &session, QWidget *parent) : QWidget(parent), mSession(session)
{
    // Once a close is accepted the screen deletes itself, so the destructor follows closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    Connection &connection = session.connection();
    // Each dataset shares the session's connection and has the screen as parent, so Qt deletes
    // them only after the destructor body has run.
    mBrowse = new Dataset(connection, this);
    mBrowse->setObjectName(QStringLiteral("QBrowse"));
    mMaster = new Dataset(connection, this);
    mDetail = new Dataset(connection, this);
    mTransaksi = new Dataset(connection, this);
    mTransaksi->setObjectName(QStringLiteral("QTransaksi"));
    mTotal = new Dataset(connection, this);
    mTotal->setObjectName(QStringLiteral("QTotal"));

    mHeaderPanel = new QLabel(this);
    mHeaderPanel->setObjectName(QStringLiteral("PanelHeader"));
    QFont panelFont = mHeaderPanel->font();
    panelFont.setBold(true);
    panelFont.setPointSize(panelFont.pointSize() + 2);
    mHeaderPanel->setFont(panelFont);
    mNumberLabel = new QLabel(this);
    mNumberLabel->setObjectName(QStringLiteral("LabelNoNota"));
    mNumberLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mBarcode = new QLabel(this);
    mBarcode->setObjectName(QStringLiteral("BarcodeNoNota"));
    mBarcode->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    mPages = new QTabWidget(this);
    mInputPage = new QWidget;
    mBrowsePage = new QWidget;
    mSopPage = new QWidget;
    // The order of addTab fixes each tab's index, which the page-change handler compares with
    // InputPage and SopPage.
    mPages->addTab(mInputPage, QStringLiteral("Input"));
    mPages->addTab(mBrowsePage, QStringLiteral("Browse"));
    mPages->addTab(mSopPage, QStringLiteral("SOP"));
    buildBrowsePage(mBrowsePage);
    buildInputPage(mInputPage);
    mSop = new QTextEdit(mSopPage);
    mSop->setReadOnly(true);
    auto *sopLayout = new QVBoxLayout(mSopPage);
    sopLayout->addWidget(mSop);

    auto *top = new QHBoxLayout;
    top->addWidget(mHeaderPanel, 1);
    auto *numberBox = new QVBoxLayout;
    numberBox->addWidget(mBarcode);
    numberBox->addWidget(mNumberLabel);
    top->addLayout(numberBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(mPages, 1);

    // The handler is connected after the tabs exist, so the first tab becoming current during
    // addTab raises no call. `previous` is set to the new tab before the guarded body runs, so the
    // next change sees the right tab even if this one fails. For example, going from the input
    // page to the SOP page calls TabSheet1Exit and then TabSheet3Show. Because `previous` starts
    // at -1, the very first change never calls TabSheet1Exit.
    connect(mPages, &QTabWidget::currentChanged, this, [this, previous = -1](int index) mutable {
        const int left = previous;
        previous = index;
        runGuarded([this, left, index] {
            if (left == InputPage && index != InputPage)
                TabSheet1Exit();
            if (index == InputPage)
                TabSheet1Show();
            else if (index == SopPage)
                TabSheet3Show();
        });
    });

    // The start date of the list defaults to today.
    mStart->setPickedDate(QDate::currentDate());
    resize(1000, 640);
}

// Tears down in a set order so that nothing calls back into a half-destroyed screen.
DocumentScreen::~DocumentScreen()
{
    // Removing the filter first stops the grid view from sending events to eventFilter while
    // members are being destroyed.
    mLineGrid->view()->removeEventFilter(this);
    // The grids and lists go before the datasets they show.
    qDeleteAll(mLookupLists);
    mLookupLists.clear();
    mLineGrid->setDataset(nullptr);
    mBrowseList->setDataset(nullptr);
    // Clearing the scroll callback keeps the browse dataset from calling into the screen as it is
    // torn down.
    mBrowse->afterScroll = nullptr;
    // The binder is deleted here rather than left to Qt, and the pointer is cleared.
    delete mBinder;
    mBinder = nullptr;
}

// Creates the input page's widgets, lays them out and connects their signals. The header box stays
// empty here.
void DocumentScreen::buildInputPage(QWidget *page)
{
    mLineGrid = new DataGrid(page);
    mLineGrid->setObjectName(QStringLiteral("wwDBGrid1"));
    mSearchEdit = new QLineEdit(page);
    mSearchEdit->setObjectName(QStringLiteral("EditCari"));
    mPosting = new QCheckBox(QStringLiteral("P&osting"), page);
    mPosting->setObjectName(QStringLiteral("CheckPosting"));
    mInputTime = new QLineEdit(page);
    mInputTime->setObjectName(QStringLiteral("EditTglInput"));
    // Room for the whole stamp "dd/mm/yyyy hh:nn:ss".
    mInputTime->setMinimumWidth(
        mInputTime->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 12);
    mOperator = new QLineEdit(page);
    mOperator->setObjectName(QStringLiteral("EditOperator"));
    // The spin holds the line grid's row height in percent: its arrows move in steps of 100,
    // between 100 and 400.
    mLineSpin = new QSpinBox(page);
    mLineSpin->setObjectName(QStringLiteral("wwDBSpinLine1"));
    mLineSpin->setRange(100, 400);
    mLineSpin->setSingleStep(100);
    mA4 = new QRadioButton(QStringLiteral("A4"), page);
    mA5 = new QRadioButton(QStringLiteral("A5"), page);
    // A5 is the paper size chosen by default.
    mA5->setChecked(true);
    mPreview = new QCheckBox(QStringLiteral("Preview"), page);
    mPreview->setObjectName(QStringLiteral("CheckPreview"));
    mNotice = new QLabel(page);
    mNotice->setObjectName(QStringLiteral("LabelNotice"));
    QPalette noticePalette = mNotice->palette();
    noticePalette.setColor(QPalette::WindowText, Qt::red);
    mNotice->setPalette(noticePalette);
    QFont noticeFont = mNotice->font();
    noticeFont.setBold(true);
    mNotice->setFont(noticeFont);

    auto *cancel = new QPushButton(QStringLiteral("Ba&tal"), page);
    cancel->setObjectName(QStringLiteral("BtnBatal"));
    auto *add = new QPushButton(QStringLiteral("&Baru"), page);
    add->setObjectName(QStringLiteral("BtnBaru"));
    auto *save = new QPushButton(QStringLiteral("&Simpan"), page);
    save->setObjectName(QStringLiteral("BtnSimpan"));
    auto *remove = new QPushButton(QStringLiteral("&Hapus"), page);
    remove->setObjectName(QStringLiteral("BtnHapus"));
    auto *spacing = new QPushButton(QStringLiteral("Spasi (%)"), page);
    spacing->setObjectName(QStringLiteral("Label14"));
    spacing->setFlat(true);
    auto *print = new QPushButton(QStringLiteral("&Print"), page);
    print->setObjectName(QStringLiteral("BtnPrintInput"));
    auto *close = new QPushButton(QStringLiteral("&Close"), page);
    close->setObjectName(QStringLiteral("BtnClose1"));
    auto *trace = new QPushButton(QStringLiteral("&Lacak"), page);
    trace->setObjectName(QStringLiteral("BtnLacak"));
    // None of these buttons becomes a default button that Enter would press, so Enter in the
    // search edit only runs the search.
    for (QPushButton *button : {cancel, add, save, remove, spacing, print, close, trace})
        button->setAutoDefault(false);

    auto *headerBox = new QGroupBox(page);
    headerBox->setObjectName(QStringLiteral("HeaderBox"));
    // The header box only gets an empty grid layout here; nothing in this method fills it.
    new QGridLayout(headerBox);

    auto *stamps = new QGridLayout;
    stamps->addWidget(mPosting, 0, 0, 1, 2);
    stamps->addWidget(new QLabel(QStringLiteral("Tanggal Input"), page), 1, 0);
    stamps->addWidget(mInputTime, 1, 1);
    stamps->addWidget(new QLabel(QStringLiteral("Operator"), page), 2, 0);
    stamps->addWidget(mOperator, 2, 1);
    stamps->addWidget(new QLabel(QStringLiteral("Cari Nota"), page), 3, 0);
    stamps->addWidget(mSearchEdit, 3, 1);

    auto *upper = new QHBoxLayout;
    upper->addWidget(headerBox, 1);
    upper->addLayout(stamps);

    auto *gridBar = new QHBoxLayout;
    gridBar->addWidget(mNotice, 1);
    gridBar->addWidget(spacing);
    gridBar->addWidget(mLineSpin);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cancel);
    bottom->addWidget(add);
    bottom->addWidget(save);
    bottom->addWidget(remove);
    bottom->addStretch();
    auto *paper = new QGroupBox(QStringLiteral("Ukuran Ketas"), page);
    paper->setObjectName(QStringLiteral("UkuranKetas"));
    auto *paperLayout = new QHBoxLayout(paper);
    paperLayout->addWidget(mA4);
    paperLayout->addWidget(mA5);
    bottom->addWidget(paper);
    bottom->addWidget(mPreview);
    bottom->addWidget(print);
    bottom->addWidget(trace);
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(upper);
    layout->addLayout(gridBar);
    layout->addWidget(mLineGrid, 1);
    layout->addLayout(bottom);

    // Most handlers go through connectGuarded; the close button and the spin box are connected
    // directly.
    connectGuarded(cancel, &QPushButton::clicked, &DocumentScreen::BtnBatalClick);
    connectGuarded(add, &QPushButton::clicked, &DocumentScreen::BtnBaruClick);
    connectGuarded(save, &QPushButton::clicked, &DocumentScreen::BtnSimpanClick);
    connectGuarded(remove, &QPushButton::clicked, &DocumentScreen::BtnHapusClick);
    connectGuarded(spacing, &QPushButton::clicked, &DocumentScreen::Label14Click);
    connectGuarded(print, &QPushButton::clicked, &DocumentScreen::BtnPrintInputClick);
    connectGuarded(trace, &QPushButton::clicked, &DocumentScreen::BtnLacakClick);
    // QWidget::close still passes through closeEvent, so the close query runs for this button too.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A change of the spin value is passed straight to the row-height handler.
    connect(mLineSpin, &QSpinBox::valueChanged, this, &DocumentScreen::wwDBSpinLine1Change);
    connectGuarded(mSearchEdit, &QLineEdit::returnPressed, &DocumentScreen::EditCariKeyDown);
    connectGuarded(mLineGrid, &DataGrid::entered, &DocumentScreen::wwDBGrid1Enter);
    connectGuarded(mLineGrid, &DataGrid::endOfRows, &DocumentScreen::startLineByUser);
    // A cancel request from the grid drops only a line that is being edited or inserted; otherwise
    // it does nothing.
    connect(mLineGrid, &DataGrid::cancelRequested, this, [this] {
        runGuarded([this] {
            if (mDetail->isEditing())
                mDetail->cancel();
        });
    });
    // A posted document's lines do not change: the clerk who types into one is told why.
    connect(mLineGrid, &DataGrid::editRefused, this, [this] {
        if (headerIsPosted())
            showMessage(kPosted, Prompt::Icon::Warning);
    });
    // Ctrl+Del deletes the current line.
    mLineGrid->view()->installEventFilter(this);
}

// Takes over the member's declaration and wires the datasets, grids, lookups and buttons to it. It
// relies on the constructor having built both pages. `d` refers to the stored copy, not to the
// moved-from argument.
void DocumentScreen::declare(DocumentDeclaration declaration)
{
    mDeclaration = std::move(declaration);
    DocumentDeclaration &d = mDeclaration;
    mMaster->setObjectName(d.headerDatasetName);
    mDetail->setObjectName(d.lineDatasetName);
    // Batch tracing knows the production, toll-dyeing and warehouse documents; it is offered to the users
    // who may open "Lacak Batch".
    const QString lines = d.family.lineTable;
    // For example, a line table ending in ".bukti_detail4" shows the button, while one ending in
    // ".bukti_detail2" matches none of the three suffixes and hides it. The session right is
    // required in every case.
    button(QStringLiteral("BtnLacak"))
        ->setVisible((lines.endsWith(QLatin1String(".bukti_detail")) || lines.endsWith(QLatin1String("_mkl")) ||
                      lines.endsWith(QLatin1String(".bukti_detail4"))) &&
                     mSession.mayOpen(QStringLiteral("LacakBatch1")));

    // Browse list.
    const QString view = d.browseView.isEmpty() ? QStringLiteral("orvena_db3.v") + lowerName(d.componentName)
                                                : d.browseView;
    mBrowse->setSql(browseSql(view));
    mBrowseList->setDataset(mBrowse, QStringLiteral(":porder"));
    mBrowseList->setColumns(d.browseColumns);
    mBrowseList->setFooterSums(d.browseFooters);
    mBrowseList->grid()->setFootersVisible(d.browseFootersShown);
    // These buttons are looked up by object name on the browse page and dereferenced at once, so
    // that page must have created them.
    findChild<QPushButton *>(QStringLiteral("BtnOk"))->setText(d.refreshCaption);
    findChild<QPushButton *>(QStringLiteral("BtnPrintBrowse"))->setVisible(d.browsePrintShown);

    // Export buttons, before "&Print".
    auto *navigator = findChild<QPushButton *>(QStringLiteral("BtnPrintBrowse"))->parentWidget();
    Q_UNUSED(navigator)
    auto *printButton = findChild<QPushButton *>(QStringLiteral("BtnPrintBrowse"));
    // The last item of the browse page's layout is taken as the button bar.
    auto *barLayout = qobject_cast<QBoxLayout *>(
        mBrowsePage->layout()->itemAt(mBrowsePage->layout()->count() - 1)->layout());
    // Each button is inserted at Print's current index, so the buttons keep their declaration
    // order, all to the left of Print. For example, with two exports, the second lands between the
    // first and Print.
    for (int i = 0; i < d.exports.size(); ++i) {
        // Each export button has a letter of its own: "&Export", then "E&xport".
        auto *button = new QPushButton(i == 0 ? QStringLiteral("&Export")
                                       : i == 1 ? QStringLiteral("E&xport")
                                                : QStringLiteral("Export"),
                                       mBrowsePage);
        // The names run BtnExport, BtnExport2, BtnExport3 and so on. Only the first two captions
        // carry a hotkey.
        button->setObjectName(i == 0 ? QStringLiteral("BtnExport") : QStringLiteral("BtnExport%1").arg(i + 1));
        barLayout->insertWidget(barLayout->indexOf(printButton), button);
        // `i` is captured by value. Each button therefore passes its own position, which also
        // indexes mExportButtons and mDeclaration.exports in applyRights.
        connect(button, &QPushButton::clicked, this,
                [this, i] { runGuarded([this, i] { BtnExportClick(i); }); });
        mExportButtons << button;
    }

    // Header.
    mMaster->setSql(QStringLiteral("select a.* from %1 a where (a.ibukti=:myparam1) or (a.no_nota=:myparam2)")
                        .arg(d.family.headerTable));
    mMaster->setUpdateTable(d.family.headerTable, QStringLiteral("ibukti"));
    // A key sequence is attached only when the family names one.
    if (!d.family.headerSequence.isEmpty())
        mMaster->setKeySequence(QStringLiteral("ibukti"), d.family.headerSequence);
    mMaster->newRecord = [this](Dataset &header) { QMasterNewRecord(header); };
    mMaster->beforeEdit = [this](Dataset &header) { QMasterBeforeEdit(header); };
    mMaster->beforeDelete = [this](Dataset &header) { QMasterBeforeDelete(header); };
    mMaster->beforePost = [this](Dataset &header) { QMasterBeforePost(header); };
    mMaster->afterPost = [this](Dataset &header) { QMasterAfterPost(header); };
    // After a delete, followOpenedHeader runs before QMasterAfterDelete.
    mMaster->afterDelete = [this](Dataset &header) {
        followOpenedHeader();
        QMasterAfterDelete(header);
    };
    // Every cancel is reported to mLife. Outside a restore, a cancelled header is handled like a
    // deleted one.
    mMaster->afterCancel = [this](Dataset &header) {
        mLife.headerCancelled();
        if (mRestoringHeader) {
            // Only a tick was dropped: the page stays as it was.
            updatePageVisibility();
            updateDocumentNumber();
            return;
        }
        QMasterAfterDelete(header);
    };
    // Each open of the header refreshes the opened-header state, the number shown and the input
    // state, in that order.
    mMaster->afterOpen = [this](Dataset &) {
        followOpenedHeader();
        updateDocumentNumber();
        updateInputState();
    };
    // The header typed into: the document has input not saved.
    connect(mMaster, &Dataset::stateChanged, this, [this](Dataset::State state) {
        if (state == Dataset::State::Edit)
            mLife.headerChanged();
    });
    // A line started or typed into, saved, dropped or deleted, or the lines read again.
    connect(mDetail, &Dataset::stateChanged, this, [this](Dataset::State state) {
        if (state == Dataset::State::Insert || state == Dataset::State::Edit)
            mLife.lineChanged();
        else if (state == Dataset::State::Browse)
            mLife.lineSettled(storedLineCount());
    });
    // Lines that are read again also report their count, unless a line is being edited at that
    // moment.
    connect(mDetail, &Dataset::rowsReset, this, [this] {
        if (!mDetail->isEditing())
            mLife.lineSettled(storedLineCount());
    });
    // Field changes reach the declaration only if it has a handler; an empty handler is skipped.
    mMaster->fieldChange = [this](Field &field) {
        if (mDeclaration.headerFieldChange)
            mDeclaration.headerFieldChange(*this, field);
    };

    // Lines.
    mDetail->setSql(QStringLiteral("select a.* from %1 a where ibukti = :ibukti order by a.ibukti_detail")
                        .arg(d.family.lineTable));
    mDetail->setUpdateTable(d.family.lineTable, QStringLiteral("ibukti_detail"));
    if (!d.family.lineSequence.isEmpty())
        mDetail->setKeySequence(QStringLiteral("ibukti_detail"), d.family.lineSequence);
    mDetail->setMaster(mMaster, QStringLiteral("ibukti"), QStringLiteral("ibukti"));
    // Extra fields are defined on the line dataset: calculated fields with their declared type,
    // and formatted fields as numeric with a display format.
    for (const auto &[name, type] : d.calculatedLineFields)
        mDetail->defineField(name, static_cast<FieldType>(type));
    for (const auto &[name, format] : d.lineFormats)
        mDetail->defineField(name, FieldType::Numeric).setDisplayFormat(format);
    // One check runs before a line is inserted, edited or deleted.
    mDetail->beforeInsert = [this](Dataset &line) { QDetailBeforeChange(line); };
    mDetail->beforeEdit = [this](Dataset &line) { QDetailBeforeChange(line); };
    mDetail->beforeDelete = [this](Dataset &line) { QDetailBeforeChange(line); };
    mDetail->newRecord = [this](Dataset &line) { QDetailNewRecord(line); };
    mDetail->beforePost = [this](Dataset &line) { QDetailBeforePost(line); };
    // The grid footer is recomputed after each saved or deleted line.
    mDetail->afterPost = [this](Dataset &) { wwDBGrid1UpdateFooter(); };
    mDetail->afterDelete = [this](Dataset &) { wwDBGrid1UpdateFooter(); };
    mDetail->fieldChange = [this](Field &field) {
        if (mDeclaration.lineFieldChange)
            mDeclaration.lineFieldChange(*this, field);
    };
    // Calculated fields get a handler only when the declaration gives one.
    if (d.lineCalcFields)
        mDetail->calcFields = [this](Dataset &line) { mDeclaration.lineCalcFields(*this, line); };
    mLineGrid->setColumns(d.lineColumns);
    mLineGrid->setDataset(mDetail);
    mLineGrid->setFootersVisible(d.lineFootersShown);
    mLineGrid->setCellColours(mSession.editBackground, mSession.editText, mSession.readBackground,
                              mSession.readText);
    mLineGrid->setCellColoursEnabled(d.cellColours);
    // A document printed straight to the preview offers no "Preview" box that would say otherwise.
    mPreview->setVisible(!d.printsStraightToPreview);
    mNotice->setText(d.notice);
    mNotice->setVisible(!d.notice.isEmpty());

    // Transaction type and totals.
    mTransaksi->setSql(QStringLiteral("select a.* from orvena_db3.vtransaksi a where a.kd_transaksi=:kd_transaksi"));
    mTransaksi->setReadOnly(true);
    mTransaksi->beforeOpen = [this](Dataset &transaksi) { QTransaksiBeforeOpen(transaksi); };
    // Totals are set up only when the declaration gives SQL for them.
    if (!d.totalsSql.isEmpty()) {
        mTotal->setSql(d.totalsSql);
        mTotal->setReadOnly(true);
    }

    buildHeaderForm();

    buildLookups();
    setUpKeyboardFlow();
    applyRights(mSession.inputRight, mSession.exportRight, mSession.designRight);
    updateHeaderLocks();
    updateInputState();
    updatePageVisibility();
}

// Gives each declared lookup its own dataset and popup, header lookups first and then line
// lookups. Datasets are kept by lookup name, popups by lowerName of the target field. A later
// lookup on the same field replaces the earlier one in mLookupLists.
void DocumentScreen::buildLookups()
{
    auto build = [this](const LookupDeclaration &lookup, bool line) {
        auto *list = new Dataset(mSession.connection(), this);
        list->setObjectName(lookup.name);
        list->setSql(lookup.sql);
        mLookupDatasets.insert(lookup.name, list);
        auto *popup = new LookupList(list, this);
        popup->setObjectName(lookup.name + QStringLiteral("List"));
        popup->setColumns(lookup.columns);
        popup->setFilterEnabled(lookup.filter);
        // A requery closes the list, lets the declaration bind the typed filter if it has a
        // binder, and opens the list again.
        popup->requery = [this, lookup](Dataset &dataset, const QString &filter) {
            dataset.close();
            if (lookup.bind)
                lookup.bind(*this, dataset, filter);
            dataset.open();
        };
        // The chosen row's keyField value is written into the lookup's field on the header or the
        // current line. The target is first put into edit mode if it is not already editing. The
        // declaration's own hook runs after that.
        popup->chosen = [this, lookup, line](Dataset &chosenRow) {
            Dataset &target = line ? *mDetail : *mMaster;
            if (!target.isEditing())
                target.edit();
            target.field(lookup.field).setValue(chosenRow.field(lookup.keyField).value());
            if (lookup.chosen)
                lookup.chosen(*this, chosenRow, target);
            // Header widgets are refreshed by the binder so they show the new value; line values
            // appear through the grid.
            if (!line)
                mBinder->refresh();
        };
        mLookupLists.insert(lowerName(lookup.field), popup);
        // Only line lookups are wired into the grid. An empty opens-on-entry rule is passed on
        // empty.
        if (line) {
            DataGrid::LookupEntryRule opensOnEntry;
            if (lookup.opensOnEntry)
                opensOnEntry = [this, rule = lookup.opensOnEntry] { return rule(*this); };
            mLineGrid->setLookup(
                lookup.field,
                [this, field = lookup.field](const QString &typed) {
                    runGuarded([&] { openLookup(field, typed); });
                },
                opensOnEntry);
        }
    };
    for (const LookupDeclaration &lookup : std::as_const(mDeclaration.headerLookups))
        build(lookup, false);
    for (const LookupDeclaration &lookup : std::as_const(mDeclaration.lineLookups))
        build(lookup, true);
}

// Returns null for a name that no lookup declared.
Dataset *DocumentScreen::lookupDataset(const QString &name) const
{
    return mLookupDatasets.value(name);
}

LookupList *DocumentScreen::lookupList(const QString &field) const
{
    // The field is matched through lowerName, the same way buildLookups stored it. An unknown
    // field gives null.
    return mLookupLists.value(lowerName(field));
}

QPushButton *DocumentScreen::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

bool DocumentScreen::isPageVisible(int index) const
{
    return mPages->isTabVisible(index);
}

// Stores the input right and shows or hides the controls that depend on the rights, then refreshes
// the input state.
void DocumentScreen::applyRights(bool input, bool exportList, bool design)
{
    mInputRight = input;
    for (int i = 0; i < mExportButtons.size(); ++i)
        mExportButtons.at(i)->setVisible(exportList || mDeclaration.exports.value(i).ignoresRight);
    if (QPushButton *designButton = button(QStringLiteral("BtnDesign2")))
        designButton->setVisible(design);
    // Without the input right, the header and lines cannot be changed and the delete button is
    // hidden.
    mMaster->setReadOnly(!input);
    mDetail->setReadOnly(!input);
    if (QPushButton *remove = button(QStringLiteral("BtnHapus")))
        remove->setVisible(input);
    updateInputState();
}

// Only stores the codes; nothing is reopened here.
void DocumentScreen::setCodes(const QString &transactionCode, const QStringList &stageCodes)
{
    mTransactionCode = transactionCode;
    mStageCodes = stageCodes;
}

void DocumentScreen::setScreenCaption(const QString &caption)
{
    mCaption = caption;
    setWindowTitle(caption);
}

void DocumentScreen::QTransaksiBeforeOpen(Dataset &transaksi)
{
    transaksi.setParam(QStringLiteral("kd_transaksi"), mTransactionCode);
}

// Closing before opening makes beforeOpen read the current transaction code again. A fixed panel
// text takes precedence. Otherwise the panel shows the code, ". " and the transaction name: code
// "01" with name "Penjualan" gives "01. Penjualan", and with no row it gives "01. ".
void DocumentScreen::openTransactionType()
{
    mTransaksi->close();
    mTransaksi->open();
    if (!mDeclaration.fixedHeaderPanelText.isEmpty())
        mHeaderPanel->setText(mDeclaration.fixedHeaderPanelText);
    else
        mHeaderPanel->setText(mTransactionCode + QStringLiteral(". ") +
                              (mTransaksi->isEmpty() ? QString()
                                                     : mTransaksi->field(QStringLiteral("nama_transaksi")).asString()));
}

// Grid settings are read under the caption followed by "1" for the line grid and "2" for the
// browse grid, the same keys FormClose writes. For example, caption "PENJUALAN" gives "PENJUALAN1"
// and "PENJUALAN2".
void DocumentScreen::restoreGridSettings()
{
    if (mSession.readGridSettings) {
        mSession.readGridSettings(mCaption + QStringLiteral("1"), *mLineGrid);
        mSession.readGridSettings(mCaption + QStringLiteral("2"), *mBrowseList->grid());
    }
    // The blockers keep the spins from raising their change handlers while they take over the
    // grids' restored row heights.
    QSignalBlocker b1(mLineSpin), b2(mBrowseSpin);
    mLineSpin->setValue(mLineGrid->rowHeightPercent());
    mBrowseSpin->setValue(mBrowseList->grid()->rowHeightPercent());
}

// Reads the SOP each time its tab is shown. Text that looks like rich text is shown as HTML,
// anything else as plain text. A database error is shown, and the page keeps its previous text.
void DocumentScreen::TabSheet3Show()
{
    try {
        const QVariant text = mSession.connection().scalar(
            QStringLiteral("select sinopsis from orvena_db3.vsop where kd_transaksi=$1"), {mTransactionCode},
            QStringLiteral("standard operating procedure"));
        const QString sop = text.toString();
        if (Qt::mightBeRichText(sop))
            mSop->setHtml(sop);
        else
            mSop->setPlainText(sop);
    } catch (const DbError &error) {
        showError(error);
    }
}

// Saves both grids' settings under the keys that restoreGridSettings reads.
void DocumentScreen::FormClose()
{
    if (mSession.writeGridSettings) {
        mSession.writeGridSettings(mCaption + QStringLiteral("1"), *mLineGrid);
        mSession.writeGridSettings(mCaption + QStringLiteral("2"), *mBrowseList->grid());
    }
}

// If the close query refuses, the event is ignored and the screen stays open. Otherwise grid
// settings are saved and the close is accepted, which then deletes the screen.
void DocumentScreen::closeEvent(QCloseEvent *event)
{
    bool closes = true;
    runGuarded([&] { closes = FormCloseQuery(); });
    if (!closes) {
        event->ignore();
        return;
    }
    runGuarded([this] { FormClose(); });
    event->accept();
}

void DocumentScreen::showError(const std::exception &error) const
{
    // Database errors get their own display; any other exception shows its what() text, decoded as
    // local 8-bit.
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        showDatabaseError(*db);
    else
        showMessage(QString::fromLocal8Bit(error.what()), Prompt::Icon::Error);
}

// Creates, prepares and shows a document screen for the current session. It returns null without
// creating anything when there is no session. Rights are looked up before the screen is created,
// so the session's rights match the menu item.
DocumentScreen *openDocumentScreen(const std::function<DocumentScreen *(DocumentSession &)> &create,
                                   const QString &menuItem, const QString &transactionCode,
                                   const QString &caption, const QStringList &stageCodes)
{
    DocumentSession *session = DocumentSession::current();
    if (!session)
        return nullptr;
    session->lookUpRights(menuItem);
    DocumentScreen *screen = create(*session);
    try {
        // A clerk opens a document screen to type: it opens on the input page (Ctrl+PgDown shows the list).
        screen->pages()->setCurrentIndex(DocumentScreen::InputPage);
        screen->applyRights(session->inputRight, session->exportRight, session->designRight);
        screen->setScreenCaption(captionWithoutHotkey(caption).toUpper());
        screen->setCodes(transactionCode, stageCodes);
        // Any other database error is shown and preparation goes on, leaving the header panel as
        // it was.
        try {
            screen->openTransactionType();
        } catch (const DbError &error) {
            // Without the server the screen could do nothing: it is not opened, and the caller says why.
            if (error.isConnectionLost())
                throw;
            showDatabaseError(error);
        }
        // Runs after setScreenCaption because the saved settings are keyed by the caption.
        screen->restoreGridSettings();
    } catch (...) {
        // Not shown yet: a screen that could not be prepared goes, and the caller tells why.
        delete screen;
        throw;
    }
    // The session may show the screen its own way; otherwise it becomes a window of its own.
    if (session->showScreen)
        session->showScreen(screen);
    else
        screen->show();
    return screen;
}

// The first code of the request is the transaction code and the rest are stage codes. For example,
// codes {"A","B","C"} give transaction "A" and stages {"B","C"}, while an empty list gives an
// empty code and no stages.
OpenRoutine documentRoutine(DocumentOpener open) {
    return [open](const ScreenRequest &request) -> QWidget * {
        return open(request.menuName, request.codes.value(0), request.caption, request.codes.mid(1));
    };
}
