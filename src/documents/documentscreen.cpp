#include "documentscreen.h"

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

namespace {

const QString kPosted = QStringLiteral("Maaf, sudah di-POST !, tidak bisa diubah...");
const QString kMasterProblem = QStringLiteral("Maaf, ada masalah di pengisian MASTER !");
const QString kPeriodWrong = QStringLiteral("Tgl. Akhir harus lebih besar dari Tgl. Awal !");
const QString kNotPostedCancel = QStringLiteral("Data belum di-POSTING, batalkan ?");
const QString kNotPostedClose = QStringLiteral("Data belum di POSTING/ Disimpan akan terhapus !");
const QString kWrongCode = QStringLiteral("Kode transaksi tidak sesuai");
const QString kDeleteLine = QStringLiteral("Hapus baris ini ?");
const QString kNoLines = QStringLiteral("Maaf, dokumen tanpa baris tidak bisa di-POST ! Isi barisnya dulu.");
const QString kLinesFirst = QStringLiteral("Simpan dulu semua barisnya, baru di-POSTING !");

bool isBlank(const Dataset &row, const QString &field)
{
    Field *f = row.findField(field);
    return !f || f->isNull() || f->asString().trimmed().isEmpty();
}

QString lowerName(const QString &text)
{
    return text.toLower();
}

// Closes the drop-down lists of the screen: the document they were opened for was stored, posted, left or
// replaced, and no list stays drawn over it.
void closeLists(const QHash<QString, LookupList *> &lists)
{
    for (LookupList *list : lists) {
        if (list->isOpen())
            list->hide();
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Declarations

DocumentFamily DocumentFamily::production()
{
    return {QStringLiteral("orvena_db3.bukti"), QStringLiteral("orvena_db3.bukti_detail"),
            QStringLiteral("orvena_db3.no_register"), QStringLiteral("orvena_db3.no_register"),
            QStringLiteral("orvena_db3.fno_urut")};
}

DocumentFamily DocumentFamily::tollDyeing()
{
    return {QStringLiteral("orvena_db3.bukti_mkl"), QStringLiteral("orvena_db3.bukti_detail_mkl"),
            QStringLiteral("orvena_db3.ibukti_mkl"), QStringLiteral("orvena_db3.no_register"),
            QStringLiteral("orvena_db3.fno_urut")};
}

DocumentFamily DocumentFamily::warehouse()
{
    return {QStringLiteral("orvena_db3.bukti4"), QStringLiteral("orvena_db3.bukti_detail4"),
            QStringLiteral("orvena_db3.no_register"), QStringLiteral("orvena_db3.no_register"),
            QStringLiteral("orvena_db3.fno_urut")};
}

DocumentFamily DocumentFamily::jetDyeing()
{
    return {QStringLiteral("orvena_db3.bukti2"), QStringLiteral("orvena_db3.bukti_detail2"),
            QStringLiteral("orvena_db3.no_register4"), QStringLiteral("orvena_db3.no_register4"),
            QStringLiteral("orvena_db3.fno_urut2")};
}

DocumentFamily DocumentFamily::archived()
{
    return {QStringLiteral("orvena_db3.bukti_2017"), QStringLiteral("orvena_db3.bukti_detail_2017"),
            QStringLiteral("orvena_db3.no_register"), QStringLiteral("orvena_db3.no_register"),
            QStringLiteral("orvena_db3.fno_urut")};
}

SaveRule SaveRule::refuse(QString message, std::function<bool(const Dataset &)> when,
                          std::function<void(Dataset &)> effect)
{
    return {Kind::Refuse, std::move(message), std::move(when), std::move(effect)};
}

SaveRule SaveRule::warn(QString message, std::function<bool(const Dataset &)> when,
                        std::function<void(Dataset &)> effect)
{
    return {Kind::Warn, std::move(message), std::move(when), std::move(effect)};
}

SaveRule SaveRule::compute(std::function<void(Dataset &)> effect)
{
    return {Kind::Compute, {}, {}, std::move(effect)};
}

SaveRule SaveRule::requireFilled(const QString &field, QString message)
{
    return refuse(std::move(message), [field](const Dataset &row) { return isBlank(row, field); });
}

SaveRule SaveRule::requireNonZero(const QString &field, QString message)
{
    return refuse(std::move(message), [field](const Dataset &row) {
        Field *f = row.findField(field);
        return !f || f->isNull() || f->asFloat() == 0;
    });
}

// ---------------------------------------------------------------------------------------------------------
// Creation

template <typename Sender, typename Signal, typename Handler>
void DocumentScreen::connectGuarded(Sender *sender, Signal signal, Handler handler)
{
    connect(sender, signal, this,
            [this, handler] { runGuarded([this, handler] { std::invoke(handler, this); }); });
}

DocumentScreen::DocumentScreen(DocumentSession &session, QWidget *parent) : QWidget(parent), mSession(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Connection &connection = session.connection();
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

    mStart->setPickedDate(QDate::currentDate());
    resize(1000, 640);
}

DocumentScreen::~DocumentScreen()
{
    mLineGrid->view()->removeEventFilter(this);
    // The grids and lists go before the datasets they show.
    qDeleteAll(mLookupLists);
    mLookupLists.clear();
    mLineGrid->setDataset(nullptr);
    mBrowseList->setDataset(nullptr);
    mBrowse->afterScroll = nullptr;
    delete mBinder;
    mBinder = nullptr;
}

void DocumentScreen::buildBrowsePage(QWidget *page)
{
    mStart = new DatePicker(page);
    mStart->setObjectName(QStringLiteral("vTglAwal"));
    mEnd = new DatePicker(page);
    mEnd->setObjectName(QStringLiteral("vTglAkhir"));
    auto *ok = new QPushButton(QStringLiteral("Oke"), page);
    ok->setObjectName(QStringLiteral("BtnOk"));
    auto *find = new QPushButton(QStringLiteral("Mode &Cari"), page);
    find->setObjectName(QStringLiteral("BtnFind"));
    auto *ok2 = new QPushButton(QStringLiteral("&Oke"), page);
    ok2->setObjectName(QStringLiteral("BtnOk2"));
    ok2->setEnabled(false);
    auto *spacing = new QPushButton(QStringLiteral("Spasi (%)"), page);
    spacing->setObjectName(QStringLiteral("Label5"));
    spacing->setFlat(true);
    mBrowseSpin = new QSpinBox(page);
    mBrowseSpin->setObjectName(QStringLiteral("wwDBSpinLine2"));
    mBrowseSpin->setRange(100, 400);
    mBrowseSpin->setSingleStep(100);
    mBrowseList = new BrowseList(page);
    mBrowseList->setSearchClearsFooter(QStringLiteral("nilai"));
    // The document lists show their sums as the rows above them are shown.
    mBrowseList->setFootersInColumnPictures(true);

    // The list's navigator moves into the button bar, before the screen's own buttons.
    auto *navigator = new QHBoxLayout;
    navigator->addWidget(mBrowseList->navigator());
    navigator->addStretch();
    auto *design = new QPushButton(QStringLiteral("Design"), page);
    design->setObjectName(QStringLiteral("BtnDesign2"));
    auto *print = new QPushButton(QStringLiteral("&Print"), page);
    print->setObjectName(QStringLiteral("BtnPrintBrowse"));
    auto *close = new QPushButton(QStringLiteral("&Close"), page);
    close->setObjectName(QStringLiteral("BtnClose2"));
    navigator->addWidget(design);
    mExportButtons.clear();
    navigator->addWidget(print);
    navigator->addWidget(close);

    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Tgl. Awal"), page));
    period->addWidget(mStart);
    period->addWidget(new QLabel(QStringLiteral("S/D"), page));
    period->addWidget(mEnd);
    period->addWidget(new QLabel(QStringLiteral("Tgl. Akhir"), page));
    period->addWidget(ok);
    period->addSpacing(12);
    period->addWidget(find);
    period->addWidget(ok2);
    period->addStretch();
    period->addWidget(spacing);
    period->addWidget(mBrowseSpin);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(period);
    layout->addWidget(mBrowseList, 1);
    layout->addLayout(navigator);

    connectGuarded(ok, &QPushButton::clicked, &DocumentScreen::BtnOkClick);
    connectGuarded(find, &QPushButton::clicked, &DocumentScreen::BtnFindClick);
    connectGuarded(ok2, &QPushButton::clicked, &DocumentScreen::BtnOk2Click);
    connectGuarded(spacing, &QPushButton::clicked, &DocumentScreen::Label5Click);
    connect(mBrowseSpin, &QSpinBox::valueChanged, this, &DocumentScreen::wwDBSpinLine2Change);
    connectGuarded(design, &QPushButton::clicked, &DocumentScreen::BtnDesign2Click);
    connectGuarded(print, &QPushButton::clicked, &DocumentScreen::BtnPrintBrowseClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connectGuarded(mBrowseList, &BrowseList::rowActivated, &DocumentScreen::wwDBGrid2DblClick);
    connect(mBrowseList, &BrowseList::searchModeChanged, ok2, &QPushButton::setEnabled);
    connectGuarded(mStart, &QDateTimeEdit::dateChanged, &DocumentScreen::vTglAwalChange);
    connectGuarded(mEnd, &QDateTimeEdit::dateChanged, &DocumentScreen::vTglAkhirChange);

    // Refresh and search: the input-hours rule first, then the period.
    mBrowseList->canRefresh = [this] {
        if (mDeclaration.inputHoursRule && inputHoursRefuse())
            return false;
        if (!periodValid()) {
            showMessage(kPeriodWrong, Prompt::Icon::Warning);
            return false;
        }
        return true;
    };
    mBrowseList->canSearch = [this] {
        if (!periodValid()) {
            showMessage(kPeriodWrong, Prompt::Icon::Warning);
            return false;
        }
        return true;
    };
    mBrowseList->bindParameters = [this](Dataset &list) {
        if (mDeclaration.browseViewFor)
            list.setSql(browseSql(mDeclaration.browseViewFor(mStart->pickedDate())));
        list.setParam(QStringLiteral("pawal"), QDateTime(mStart->pickedDate(), QTime(0, 0)));
        list.setParam(QStringLiteral("pakhir"), endOfDay(mEnd->pickedDate()));
        list.setParam(QStringLiteral("kd_transaksi"), mTransactionCode);
    };
}

void DocumentScreen::buildInputPage(QWidget *page)
{
    mLineGrid = new DataGrid(page);
    mLineGrid->setObjectName(QStringLiteral("wwDBGrid1"));
    mSearchEdit = new QLineEdit(page);
    mSearchEdit->setObjectName(QStringLiteral("EditCari"));
    mPosting = new QCheckBox(QStringLiteral("Posting"), page);
    mPosting->setObjectName(QStringLiteral("CheckPosting"));
    mInputTime = new QLineEdit(page);
    mInputTime->setObjectName(QStringLiteral("EditTglInput"));
    // Room for the whole stamp "dd/mm/yyyy hh:nn:ss".
    mInputTime->setMinimumWidth(
        mInputTime->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 12);
    mOperator = new QLineEdit(page);
    mOperator->setObjectName(QStringLiteral("EditOperator"));
    mLineSpin = new QSpinBox(page);
    mLineSpin->setObjectName(QStringLiteral("wwDBSpinLine1"));
    mLineSpin->setRange(100, 400);
    mLineSpin->setSingleStep(100);
    mA4 = new QRadioButton(QStringLiteral("A4"), page);
    mA5 = new QRadioButton(QStringLiteral("A5"), page);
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
    for (QPushButton *button : {cancel, add, save, remove, spacing, print, close, trace})
        button->setAutoDefault(false);

    auto *headerBox = new QGroupBox(page);
    headerBox->setObjectName(QStringLiteral("HeaderBox"));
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

    connectGuarded(cancel, &QPushButton::clicked, &DocumentScreen::BtnBatalClick);
    connectGuarded(add, &QPushButton::clicked, &DocumentScreen::BtnBaruClick);
    connectGuarded(save, &QPushButton::clicked, &DocumentScreen::BtnSimpanClick);
    connectGuarded(remove, &QPushButton::clicked, &DocumentScreen::BtnHapusClick);
    connectGuarded(spacing, &QPushButton::clicked, &DocumentScreen::Label14Click);
    connectGuarded(print, &QPushButton::clicked, &DocumentScreen::BtnPrintInputClick);
    connectGuarded(trace, &QPushButton::clicked, &DocumentScreen::BtnLacakClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(mLineSpin, &QSpinBox::valueChanged, this, &DocumentScreen::wwDBSpinLine1Change);
    connectGuarded(mSearchEdit, &QLineEdit::returnPressed, &DocumentScreen::EditCariKeyDown);
    connectGuarded(mLineGrid, &DataGrid::entered, &DocumentScreen::wwDBGrid1Enter);
    connectGuarded(mLineGrid, &DataGrid::endOfRows, &DocumentScreen::appendLine);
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

void DocumentScreen::declare(DocumentDeclaration declaration)
{
    mDeclaration = std::move(declaration);
    DocumentDeclaration &d = mDeclaration;
    mMaster->setObjectName(d.headerDatasetName);
    mDetail->setObjectName(d.lineDatasetName);
    // Batch tracing knows the production, toll-dyeing and warehouse documents; it is offered to the users
    // who may open "Lacak Batch".
    const QString lines = d.family.lineTable;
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
    findChild<QPushButton *>(QStringLiteral("BtnOk"))->setText(d.refreshCaption);
    findChild<QPushButton *>(QStringLiteral("BtnPrintBrowse"))->setVisible(d.browsePrintShown);

    // Export buttons, before "&Print".
    auto *navigator = findChild<QPushButton *>(QStringLiteral("BtnPrintBrowse"))->parentWidget();
    Q_UNUSED(navigator)
    auto *printButton = findChild<QPushButton *>(QStringLiteral("BtnPrintBrowse"));
    auto *barLayout = qobject_cast<QBoxLayout *>(
        mBrowsePage->layout()->itemAt(mBrowsePage->layout()->count() - 1)->layout());
    for (int i = 0; i < d.exports.size(); ++i) {
        auto *button = new QPushButton(QStringLiteral("&Export"), mBrowsePage);
        button->setObjectName(i == 0 ? QStringLiteral("BtnExport") : QStringLiteral("BtnExport%1").arg(i + 1));
        barLayout->insertWidget(barLayout->indexOf(printButton), button);
        connect(button, &QPushButton::clicked, this,
                [this, i] { runGuarded([this, i] { BtnExportClick(i); }); });
        mExportButtons << button;
    }

    // Header.
    mMaster->setSql(QStringLiteral("select a.* from %1 a where (a.ibukti=:myparam1) or (a.no_nota=:myparam2)")
                        .arg(d.family.headerTable));
    mMaster->setUpdateTable(d.family.headerTable, QStringLiteral("ibukti"));
    if (!d.family.headerSequence.isEmpty())
        mMaster->setKeySequence(QStringLiteral("ibukti"), d.family.headerSequence);
    mMaster->newRecord = [this](Dataset &header) { QMasterNewRecord(header); };
    mMaster->beforeEdit = [this](Dataset &header) { QMasterBeforeEdit(header); };
    mMaster->beforeDelete = [this](Dataset &header) { QMasterBeforeDelete(header); };
    mMaster->beforePost = [this](Dataset &header) { QMasterBeforePost(header); };
    mMaster->afterPost = [this](Dataset &header) { QMasterAfterPost(header); };
    mMaster->afterDelete = [this](Dataset &header) {
        followOpenedHeader();
        QMasterAfterDelete(header);
    };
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
    connect(mDetail, &Dataset::rowsReset, this, [this] {
        if (!mDetail->isEditing())
            mLife.lineSettled(storedLineCount());
    });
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
    for (const auto &[name, type] : d.calculatedLineFields)
        mDetail->defineField(name, static_cast<FieldType>(type));
    for (const auto &[name, format] : d.lineFormats)
        mDetail->defineField(name, FieldType::Numeric).setDisplayFormat(format);
    mDetail->beforeInsert = [this](Dataset &line) { QDetailBeforeChange(line); };
    mDetail->beforeEdit = [this](Dataset &line) { QDetailBeforeChange(line); };
    mDetail->beforeDelete = [this](Dataset &line) { QDetailBeforeChange(line); };
    mDetail->newRecord = [this](Dataset &line) { QDetailNewRecord(line); };
    mDetail->beforePost = [this](Dataset &line) { QDetailBeforePost(line); };
    mDetail->afterPost = [this](Dataset &) { wwDBGrid1UpdateFooter(); };
    mDetail->afterDelete = [this](Dataset &) { wwDBGrid1UpdateFooter(); };
    mDetail->fieldChange = [this](Field &field) {
        if (mDeclaration.lineFieldChange)
            mDeclaration.lineFieldChange(*this, field);
    };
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
    if (!d.totalsSql.isEmpty()) {
        mTotal->setSql(d.totalsSql);
        mTotal->setReadOnly(true);
    }

    // Header editors.
    auto *headerBox = findChild<QGroupBox *>(QStringLiteral("HeaderBox"));
    auto *grid = qobject_cast<QGridLayout *>(headerBox->layout());
    mBinder = new FieldBinder(mMaster, this);
    mBinder->canEdit = [this] { return mInputRight; };
    const int character = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    int row = 0;
    int column = 0;
    const int perColumn = (d.headerFields.size() + 1) / 2;
    for (const HeaderField &field : d.headerFields) {
        QWidget *editor = nullptr;
        switch (field.kind) {
        case HeaderField::Kind::Text:
        case HeaderField::Kind::Lookup: {
            auto *line = new QLineEdit(headerBox);
            line->setMinimumWidth(qMin(field.width, 40) * character + 12);
            mBinder->bindLineEdit(line, field.field);
            line->setReadOnly(field.readOnly);
            editor = line;
            break;
        }
        case HeaderField::Kind::DateTime: {
            auto *date = new DatePicker(headerBox, true);
            mBinder->bindDateTime(date, field.field);
            editor = date;
            break;
        }
        case HeaderField::Kind::Choice: {
            auto *combo = new QComboBox(headerBox);
            for (const QString &choice : field.choices)
                combo->addItem(choice, choice);
            mBinder->bindComboBox(combo, field.field);
            editor = combo;
            break;
        }
        case HeaderField::Kind::Memo: {
            auto *memo = new QPlainTextEdit(headerBox);
            memo->setMaximumHeight(3 * fontMetrics().height() + 12);
            mBinder->bindPlainText(memo, field.field);
            editor = memo;
            break;
        }
        }
        editor->setObjectName(field.field);
        mBinder->setCaption(field.field, field.caption);
        mHeaderEditors.insert(lowerName(field.field), editor);
        QWidget *cell = editor;
        if (field.kind == HeaderField::Kind::Lookup) {
            cell = new QWidget(headerBox);
            auto *cellLayout = new QHBoxLayout(cell);
            cellLayout->setContentsMargins(0, 0, 0, 0);
            cellLayout->setSpacing(1);
            cellLayout->addWidget(editor, 1);
            auto *drop = new QToolButton(cell);
            drop->setArrowType(Qt::DownArrow);
            drop->setObjectName(field.field + QStringLiteral("Drop"));
            cellLayout->addWidget(drop);
            connect(drop, &QToolButton::clicked, this,
                    [this, name = field.field] { runGuarded([this, &name] { openLookup(name); }); });
        }
        grid->addWidget(new QLabel(field.caption, headerBox), row, column * 2);
        grid->addWidget(cell, row, column * 2 + 1);
        if (++row >= perColumn) {
            row = 0;
            ++column;
        }
    }
    // The division's name beside its code, following the header shown and every change of the code.
    if (QWidget *code = headerEditor(QStringLiteral("kd_div"))) {
        if (auto *cell = qobject_cast<QHBoxLayout *>(code->parentWidget()->layout())) {
            mDivisionName = new QLabel(code->parentWidget());
            mDivisionName->setObjectName(QStringLiteral("LabelNamaDivisi"));
            cell->addWidget(mDivisionName);
            const auto follow = [this] { runGuarded([this] { showDivisionName(); }); };
            connect(mMaster, &Dataset::rowChanged, this, follow);
            connect(mMaster, &Dataset::currentRowChanged, this, follow);
            connect(mMaster, &Dataset::rowsReset, this, follow);
        }
    }
    mBinder->bindCheckBox(mPosting, QStringLiteral("ispost"));
    mBinder->bindDisplay(mInputTime, QStringLiteral("tgl_insert"));
    mBinder->bindDisplay(mOperator, QStringLiteral("opr_insert"));

    buildLookups();
    applyRights(mSession.inputRight, mSession.exportRight, mSession.designRight);
    updateHeaderLocks();
    updateInputState();
    updatePageVisibility();
}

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
        popup->requery = [this, lookup](Dataset &dataset, const QString &filter) {
            dataset.close();
            if (lookup.bind)
                lookup.bind(*this, dataset, filter);
            dataset.open();
        };
        popup->chosen = [this, lookup, line](Dataset &chosenRow) {
            Dataset &target = line ? *mDetail : *mMaster;
            if (!target.isEditing())
                target.edit();
            target.field(lookup.field).setValue(chosenRow.field(lookup.keyField).value());
            if (lookup.chosen)
                lookup.chosen(*this, chosenRow, target);
            if (!line)
                mBinder->refresh();
        };
        mLookupLists.insert(lowerName(lookup.field), popup);
        if (line)
            mLineGrid->setLookup(lookup.field, [this, field = lookup.field](const QString &typed) {
                runGuarded([&] { openLookup(field, typed); });
            });
    };
    for (const LookupDeclaration &lookup : std::as_const(mDeclaration.headerLookups))
        build(lookup, false);
    for (const LookupDeclaration &lookup : std::as_const(mDeclaration.lineLookups))
        build(lookup, true);
}

Dataset *DocumentScreen::lookupDataset(const QString &name) const
{
    return mLookupDatasets.value(name);
}

LookupList *DocumentScreen::lookupList(const QString &field) const
{
    return mLookupLists.value(lowerName(field));
}

void DocumentScreen::showDivisionName()
{
    const Dataset &header = *mMaster;
    const QString code = header.isOpen() && (header.isEditing() || !header.isEmpty())
                             ? header.field(QStringLiteral("kd_div")).asString().trimmed()
                             : QString();
    if (code == mShownDivision)
        return;
    mShownDivision = code;
    mDivisionName->setText(
        code.isEmpty() ? QString()
                       : mSession.connection()
                             .scalar(QStringLiteral("select nama_divisi from orvena_db3.divisi where kd_div = $1"),
                                     {code}, QStringLiteral("division name"))
                             .toString());
}

QWidget *DocumentScreen::headerEditor(const QString &field) const
{
    return mHeaderEditors.value(lowerName(field));
}

QPushButton *DocumentScreen::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

bool DocumentScreen::isPageVisible(int index) const
{
    return mPages->isTabVisible(index);
}

void DocumentScreen::applyRights(bool input, bool exportList, bool design)
{
    mInputRight = input;
    for (int i = 0; i < mExportButtons.size(); ++i)
        mExportButtons.at(i)->setVisible(exportList || mDeclaration.exports.value(i).ignoresRight);
    if (QPushButton *designButton = button(QStringLiteral("BtnDesign2")))
        designButton->setVisible(design);
    mMaster->setReadOnly(!input);
    mDetail->setReadOnly(!input);
    if (QPushButton *remove = button(QStringLiteral("BtnHapus")))
        remove->setVisible(input);
    updateInputState();
}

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

void DocumentScreen::restoreGridSettings()
{
    if (mSession.readGridSettings) {
        mSession.readGridSettings(mCaption + QStringLiteral("1"), *mLineGrid);
        mSession.readGridSettings(mCaption + QStringLiteral("2"), *mBrowseList->grid());
    }
    QSignalBlocker b1(mLineSpin), b2(mBrowseSpin);
    mLineSpin->setValue(mLineGrid->rowHeightPercent());
    mBrowseSpin->setValue(mBrowseList->grid()->rowHeightPercent());
}

// ---------------------------------------------------------------------------------------------------------
// Browse page

void DocumentScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mShownOnce) {
        mShownOnce = true;
        runGuarded([this] { FormShow(); });
    }
}

void DocumentScreen::FormShow()
{
    QSignalBlocker blockStart(mStart), blockEnd(mEnd);
    switch (mDeclaration.periodRule) {
    case PeriodRule::ServerDates: {
        QDate today;
        try {
            today = mSession.serverNow().date();
        } catch (const DbError &) {
            today = QDate::currentDate();
        }
        mStart->setPickedDate(today);
        mEnd->setPickedDate(today);
        break;
    }
    case PeriodRule::MonthDates:
        mStart->setPickedDate(QDate::currentDate());
        mEnd->setPickedDate(lastDayOfMonth(QDate::currentDate()));
        break;
    case PeriodRule::DayDates:
        mStart->setPickedDate(QDate::currentDate());
        mEnd->setPickedDate(QDate::currentDate());
        break;
    }
}

void DocumentScreen::vTglAwalChange()
{
    if (!mShownOnce)
        return;
    QSignalBlocker block(mEnd);
    if (mDeclaration.periodRule == PeriodRule::DayDates)
        mEnd->setPickedDate(mStart->pickedDate());
    else
        mEnd->setPickedDate(lastDayOfMonth(mStart->pickedDate()));
}

void DocumentScreen::vTglAkhirChange()
{
    if (mDeclaration.periodRule != PeriodRule::DayDates || !mShownOnce)
        return;
    if (mEnd->pickedDate() < mStart->pickedDate()) {
        if (!mDeclaration.periodEndMessage.isEmpty())
            showMessage(mDeclaration.periodEndMessage, Prompt::Icon::Warning);
        QSignalBlocker block(mEnd);
        mEnd->setPickedDate(mStart->pickedDate());
    }
}

QString DocumentScreen::periodText(bool end) const
{
    return (end ? mEnd : mStart)->shownText();
}

bool DocumentScreen::periodValid() const
{
    return mStart->pickedDate() <= mEnd->pickedDate();
}

bool DocumentScreen::inputHoursRefuse()
{
    DocumentSession::InputWindow window;
    try {
        window = mSession.inputWindow();
    } catch (const DbError &error) {
        showError(error);
        return true;
    }
    if (window.from.isEmpty() || window.to.isEmpty())
        return false;
    bool okNow = false, okFrom = false, okTo = false;
    const int now = window.now.toInt(&okNow);
    const int from = window.from.trimmed().toInt(&okFrom);
    const int to = window.to.trimmed().toInt(&okTo);
    if (!okNow || !okFrom || !okTo)
        return false;
    if (from <= now && now <= to) {
        showMessage(mDeclaration.inputHoursMessage +
                        (mDeclaration.inputHoursMessageNamesEnd ? window.to : QString()),
                    Prompt::Icon::Warning);
        // The list closes; search mode, if on, stays.
        mBrowse->close();
        mBrowseList->updateSummary();
        return true;
    }
    return false;
}

void DocumentScreen::BtnOkClick()
{
    mBrowseList->refresh();
}

QString DocumentScreen::browseSql(const QString &view) const
{
    return QStringLiteral("select * from %1 where %2>=:pawal and %2<=:pakhir and kd_transaksi=:kd_transaksi :porder")
        .arg(view, mDeclaration.browseDateField);
}

void DocumentScreen::QBrowseAfterScroll()
{
    mBrowseList->QBrowseAfterScroll();
}

void DocumentScreen::wwDBGrid2TitleButtonClick(const QString &field)
{
    mBrowseList->sortBy(field);
}

void DocumentScreen::BtnFindClick()
{
    mBrowseList->startSearch();
}

void DocumentScreen::BtnOk2Click()
{
    mBrowseList->runSearch();
}

void DocumentScreen::wwDBGrid2DblClick()
{
    mPages->setCurrentIndex(InputPage);
}

void DocumentScreen::wwDBSpinLine2Change(int percent)
{
    mBrowseList->grid()->setRowHeightPercent(percent);
}

static void chooseGridFont(DocumentSession &session, DataGrid *grid)
{
    std::optional<QFont> font;
    if (session.chooseFont) {
        font = session.chooseFont(grid->gridFont());
    } else {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, grid->gridFont(), grid);
        if (ok)
            font = chosen;
    }
    if (font)
        grid->setGridFont(*font);
}

void DocumentScreen::Label5Click()
{
    chooseGridFont(mSession, mBrowseList->grid());
}

void DocumentScreen::Label14Click()
{
    chooseGridFont(mSession, mLineGrid);
}

void DocumentScreen::BtnExportClick(int index)
{
    if (index < 0 || index >= mDeclaration.exports.size())
        return;
    const ExportButton &button = mDeclaration.exports.at(index);
    ExportDialogue::Request request;
    request.variant = button.variant;
    request.headerText = mHeaderPanel->text();
    request.startText = periodText(false);
    request.endText = periodText(true);
    request.title = button.title;
    request.forceFormat = button.forceFormat;
    request.forcedFormat = button.format;
    mBrowseList->exportList(request);
}

void DocumentScreen::BtnPrintBrowseClick()
{
    if (!periodValid()) {
        showMessage(kPeriodWrong, Prompt::Icon::Warning);
        return;
    }
    if (mDeclaration.printBrowse) {
        try {
            mDeclaration.printBrowse(*this);
        } catch (const DbError &error) {
            showError(error);
        }
    }
}

void DocumentScreen::BtnDesign2Click()
{
    if (mDeclaration.designBrowse)
        mDeclaration.designBrowse(*this);
}

// ---------------------------------------------------------------------------------------------------------
// Input page

void DocumentScreen::TabSheet1Show()
{
    if (mMaster->isEditing())
        return; // the open document is being entered
    if (mBrowse->isOpen() && !mBrowse->isEmpty()) {
        const qlonglong ibukti = mBrowse->field(QStringLiteral("ibukti")).asInteger();
        const QString number = mBrowse->field(QStringLiteral("no_nota")).asString();
        loadDocument(ibukti, number);
        mSearchEdit->setText(number.isEmpty() ? QString::number(ibukti) : number);
    }
    wwDBGrid1UpdateFooter();
}

void DocumentScreen::TabSheet1Exit()
{
    closeLists(mLookupLists);
    mSearchEdit->clear();
}

void DocumentScreen::loadDocument(qlonglong ibukti, const QString &number)
{
    closeLists(mLookupLists);
    try {
        mMaster->close();
        mMaster->setParam(QStringLiteral("myparam1"), ibukti);
        mMaster->setParam(QStringLiteral("myparam2"), number.isEmpty() ? QVariant() : QVariant(number));
        mMaster->open();
    } catch (const DbError &error) {
        showError(error);
    }
    mHeaderLocked = true;
    updateHeaderLocks();
    updateDocumentNumber();
    updateInputState();
    wwDBGrid1UpdateFooter();
}

void DocumentScreen::EditCariKeyDown()
{
    const QString text = mSearchEdit->text().trimmed();
    if (mDeclaration.numberSearchChecksCode) {
        const QString openCode = mDeclaration.numberSearchChecksScreenCode ? mTransactionCode
                                 : mMaster->isOpen() && !mMaster->isEmpty()
                                     ? mMaster->field(QStringLiteral("kd_transaksi")).asString()
                                     : QString();
        if (text.left(3) != openCode || openCode.isEmpty()) {
            showMessage(kWrongCode, Prompt::Icon::Warning);
            return;
        }
    }
    // The open document's own number shows it again: only unsaved input is given up (after asking), the
    // stored document is never cancelled on the way to itself.
    const bool sameDocument = !text.isEmpty() && mMaster->isOpen() && !mMaster->isEmpty() &&
                              mMaster->state() != Dataset::State::Insert &&
                              mMaster->field(QStringLiteral("no_nota")).asString().trimmed() == text;
    const bool input = mMaster->isEditing() || (mDetail->isEditing() && mDetail->isModified());
    if (sameDocument && !input) {
        loadDocument(0, text);
        return;
    }
    // Leaving unsaved input or this screen's own unposted document asks first, as "&Baru" does.
    if (!leaveDocument(kNotPostedCancel, Prompt::Buttons::YesNo, false,
                       mDeclaration.newKeepsUnposted || sameDocument, false)) {
        showSearchNumber();
        return;
    }
    loadDocument(0, text);
}

void DocumentScreen::showSearchNumber()
{
    QString number;
    if (mMaster->isOpen() && !mMaster->isEmpty() && mMaster->state() != Dataset::State::Insert) {
        number = mMaster->field(QStringLiteral("no_nota")).asString();
        if (number.isEmpty())
            number = mMaster->field(QStringLiteral("ibukti")).asString();
    }
    mSearchEdit->setText(number);
}

bool DocumentScreen::headerIsPosted() const
{
    if (!mMaster->isOpen() || mMaster->isEmpty() || mMaster->state() == Dataset::State::Insert)
        return false;
    const Field *ispost = mMaster->findField(QStringLiteral("ispost"));
    const QVariant stored = ispost ? mMaster->valueAt(mMaster->currentRow(), ispost->index()) : QVariant();
    return stored.toString().trimmed() == QLatin1String("1");
}

bool DocumentScreen::isOwnDocument() const
{
    if (!mMaster->isOpen() || mMaster->isEmpty() || mMaster->state() == Dataset::State::Insert)
        return false;
    const Field &ibukti = mMaster->field(QStringLiteral("ibukti"));
    return mOwnDocuments.contains(mMaster->valueAt(mMaster->currentRow(), ibukti.index()).toLongLong()) &&
           !headerIsPosted();
}

bool DocumentScreen::leaveDocument(const QString &question, Prompt::Buttons buttons, bool askForUnposted,
                                   bool keepOwnDocument, bool closing)
{
    if (!mMaster->isOpen())
        return true;
    const bool inserting = mMaster->state() == Dataset::State::Insert;
    const bool stored = !inserting && !mMaster->isEmpty();
    const bool input = mMaster->isEditing() || (mDetail->isEditing() && mDetail->isModified());
    const bool own = isOwnDocument();
    const bool unposted = stored && !headerIsPosted();
    if (!input && !own && !(askForUnposted && unposted))
        return true;
    const bool yes = Prompt::instance().ask(question, buttons) ==
                     (buttons == Prompt::Buttons::YesNo ? Prompt::Answer::Yes : Prompt::Answer::Ok);
    if (!yes)
        return false;
    if (mDetail->isEditing())
        mDetail->cancel();
    if (mMaster->isEditing())
        mMaster->cancel();
    if (!own || keepOwnDocument)
        return true;
    if (deleteStoredHeader())
        return true;
    // The server kept the document: it stays stored, and a closing screen still closes.
    return closing;
}

void DocumentScreen::BtnBaruClick()
{
    if (mMaster->isReadOnly())
        return;
    // Only a document this screen created is deleted; one opened from the list stays stored.
    if (!leaveDocument(kNotPostedCancel, Prompt::Buttons::YesNo, true, mDeclaration.newKeepsUnposted, false))
        return;
    try {
        if (!mMaster->isOpen()) {
            mMaster->setParam(QStringLiteral("myparam1"), -1);
            mMaster->setParam(QStringLiteral("myparam2"), QVariant());
            mMaster->open();
        }
        mMaster->append();
    } catch (const Abort &refusal) {
        if (!refusal.message().isEmpty())
            showMessage(refusal.message(), Prompt::Icon::Warning);
        return;
    } catch (const DbError &error) {
        showError(error);
        return;
    }
    mPages->setCurrentIndex(InputPage);
    if (QWidget *reference = headerEditor(mDeclaration.referenceField))
        reference->setFocus();
}

bool DocumentScreen::deleteStoredHeader()
{
    try {
        Transaction transaction(mSession.connection());
        mSession.connection().exec(
            QStringLiteral("delete from %1 where ibukti = $1").arg(mDeclaration.family.lineTable),
            {mMaster->field(QStringLiteral("ibukti")).value()}, QStringLiteral("delete the document's lines"));
        mMaster->remove();
        transaction.commit();
        return true;
    } catch (const DbError &error) {
        showDatabaseError(error, Prompt::Icon::Warning);
    } catch (const std::exception &error) {
        // A refusal or a read-only header.
        const QString text = guardedMessage(error);
        if (!text.isEmpty())
            showMessage(text, Prompt::Icon::Warning);
    }
    // The lines are still there (the delete was rolled back); show them as they are.
    try {
        mDetail->refresh();
        wwDBGrid1UpdateFooter();
    } catch (const std::exception &) {
    }
    return false;
}

bool DocumentScreen::BtnSimpanClick()
{
    if (!mMaster->isOpen() || !mMaster->isEditing())
        return true;
    if (!mBinder->commit())
        return false;
    if (postingRequested())
        return postDocument();
    return saveHeader();
}

bool DocumentScreen::saveHeader()
{
    try {
        mMaster->post();
        return true;
    } catch (const Abort &refusal) {
        if (!refusal.message().isEmpty())
            showMessage(refusal.message(), Prompt::Icon::Warning);
    } catch (const DbError &error) {
        showError(error);
    }
    return false;
}

bool DocumentScreen::postingRequested() const
{
    return mMaster->isOpen() && mMaster->isEditing() &&
           mMaster->field(QStringLiteral("ispost")).asString() == QLatin1String("1") && !headerIsPosted();
}

bool DocumentScreen::headerHasInput() const
{
    if (!mMaster->isEditing())
        return false;
    if (mMaster->state() == Dataset::State::Insert)
        return true;
    const int row = mMaster->currentRow();
    for (int i = 0; i < mMaster->fieldCount(); ++i) {
        const Field &field = mMaster->fieldAt(i);
        if (!field.isStored() || field.name().compare(QLatin1String("ispost"), Qt::CaseInsensitive) == 0)
            continue;
        const QVariant stored = mMaster->valueAt(row, i);
        const QVariant typed = field.value();
        if (stored.isNull() != typed.isNull() || (!stored.isNull() && stored != typed))
            return true;
    }
    return false;
}

void DocumentScreen::untickPosting()
{
    if (!mMaster->isEditing())
        return;
    Field &ispost = mMaster->field(QStringLiteral("ispost"));
    const QString stored = mMaster->state() == Dataset::State::Insert
                               ? QStringLiteral("0")
                               : mMaster->valueAt(mMaster->currentRow(), ispost.index()).toString();
    if (ispost.asString() != stored)
        ispost.setValue(stored.isEmpty() ? QStringLiteral("0") : stored, true);
    mBinder->refresh();
}

void DocumentScreen::restoreHeader()
{
    mRestoringHeader = true;
    mMaster->cancel();
    mRestoringHeader = false;
    mBinder->refresh();
}

bool DocumentScreen::storeHeader()
{
    if (!mMaster->isOpen() || !mMaster->isEditing())
        return true;
    if (!mBinder->commit())
        return false;
    // Storing never posts: a ticked "Posting" waits for "&Simpan".
    untickPosting();
    if (!headerHasInput()) {
        restoreHeader();
        return true;
    }
    return saveHeader();
}

bool DocumentScreen::postDocument()
{
    closeLists(mLookupLists);
    // What is typed is saved first, unposted: the header, then the line being entered (a new line nothing
    // was typed into is dropped, so that it does not stay as an empty row). A refusal on the way shows its
    // message and leaves "Posting" unticked.
    if (!storeHeader())
        return false;
    if (mDetail->state() == Dataset::State::Insert && !mDetail->isModified() && !mLineGrid->isEditing())
        mDetail->cancel();
    else if (mDetail->isEditing() && !saveLine())
        return false;
    switch (mLife.checkPost()) {
    case DocumentLife::PostCheck::Ready:
        break;
    case DocumentLife::PostCheck::NoLines:
    case DocumentLife::PostCheck::NotStored:
        showMessage(kNoLines, Prompt::Icon::Warning);
        return false;
    case DocumentLife::PostCheck::Posted:
        return true;
    default:
        showMessage(kLinesFirst, Prompt::Icon::Warning);
        return false;
    }
    mLife.beginPost();
    QString refusal;
    QString detail;
    Prompt::Icon icon = Prompt::Icon::Warning;
    try {
        mMaster->edit();
        mMaster->field(QStringLiteral("ispost")).setValue(QStringLiteral("1"));
        mMaster->post();
        return true;
    } catch (const Abort &refused) {
        refusal = refused.message();
    } catch (const DbError &error) {
        refusal = error.userText();
        detail = error.technicalText();
        icon = Prompt::Icon::Error;
    }
    // Refused: the document stays as stored, "Posting" unticked; the message is shown once.
    if (mMaster->isEditing())
        restoreHeader();
    mLife.postRefused(refusal);
    updatePageVisibility();
    updateInputState();
    if (!refusal.isEmpty())
        Prompt::instance().detailedMessage(refusal, detail, icon);
    return false;
}

int DocumentScreen::storedLineCount() const
{
    if (!mDetail->isOpen())
        return 0;
    return mDetail->rowCount() - (mDetail->state() == Dataset::State::Insert ? 1 : 0);
}

void DocumentScreen::followOpenedHeader()
{
    if (!mMaster->isOpen() || mMaster->isEmpty() || mMaster->state() == Dataset::State::Insert)
        mLife.closed();
    else
        mLife.opened(headerIsPosted(), storedLineCount());
}

QString DocumentScreen::documentName() const
{
    const auto text = [this](const char *field) {
        const Field *f = mMaster->findField(QLatin1String(field));
        return f ? mMaster->valueAt(mMaster->currentRow(), f->index()).toString().trimmed() : QString();
    };
    QString name = text("kd_transaksi") + QStringLiteral(" No. Reg ") + text("ibukti");
    if (const QString number = text("no_nota"); !number.isEmpty())
        name += QStringLiteral(", No. Nota ") + number;
    const Field *date = mMaster->findField(QStringLiteral("tgl"));
    const QDateTime when = date ? mMaster->valueAt(mMaster->currentRow(), date->index()).toDateTime() : QDateTime();
    if (when.isValid())
        name += QStringLiteral(" tanggal ") + formatDate(when.date(), QStringLiteral("dd/mm/yyyy"));
    name += QStringLiteral(" (%1 baris").arg(storedLineCount());
    if (const QString who = text("opr_insert"); !who.isEmpty())
        name += QStringLiteral(", input oleh ") + who;
    return name + QLatin1Char(')');
}

void DocumentScreen::BtnHapusClick()
{
    if (!mInputRight || mMaster->isReadOnly() || !mLife.isStored())
        return;
    if (mLife.isPosted()) {
        showMessage(kPosted, Prompt::Icon::Warning);
        return;
    }
    if (!askYesNo(QStringLiteral("Hapus dokumen %1 ?").arg(documentName())))
        return;
    const qlonglong ibukti = mMaster->valueAt(mMaster->currentRow(), mMaster->field(QStringLiteral("ibukti")).index())
                                 .toLongLong();
    if (mDetail->isEditing())
        mDetail->cancel();
    if (mMaster->isEditing())
        restoreHeader();
    if (deleteStoredHeader())
        mOwnDocuments.remove(ibukti);
}

void DocumentScreen::BtnBatalClick()
{
    if (mDetail->isEditing())
        mDetail->cancel();
    if (mMaster->isEditing())
        mMaster->cancel();
    mBinder->refresh();
}

void DocumentScreen::QMasterNewRecord(Dataset &header)
{
    if (!mLastShift.isEmpty())
        header.field(QStringLiteral("shift")).setValue(mLastShift, true);
    if (!mLastGroup.isEmpty())
        header.field(QStringLiteral("grup")).setValue(mLastGroup, true);
    header.field(QStringLiteral("kd_transaksi")).setValue(mTransactionCode, true);
    header.field(QStringLiteral("tgl")).setValue(mSession.serverNow(), true);
    header.field(QStringLiteral("ispost")).setValue(QStringLiteral("0"), true);
    if (!mTransaksi->isOpen())
        mTransaksi->open();
    for (int i = 1; i <= 4; ++i) {
        const QString name = QStringLiteral("ttd%1").arg(i);
        if (header.findField(name))
            header.field(name).setValue(mTransaksi->isEmpty() ? QVariant() : mTransaksi->field(name).value(), true);
    }
    mLife.started();
    if (mDeclaration.headerDefaults)
        mDeclaration.headerDefaults(*this, header);
    mHeaderLocked = false;
    updateHeaderLocks();
    updateDocumentNumber();
    updateInputState();
    // Nothing of the previous document stays on the page.
    mSearchEdit->clear();
    wwDBGrid1UpdateFooter();
}

void DocumentScreen::QMasterBeforeEdit(Dataset &header)
{
    if (header.field(QStringLiteral("ispost")).asString() == QLatin1String("1"))
        throw Abort(kPosted);
}

void DocumentScreen::QMasterBeforeDelete(Dataset &header)
{
    if (header.field(QStringLiteral("ispost")).asString() == QLatin1String("1"))
        throw Abort(kPosted);
}

void DocumentScreen::QMasterBeforePost(Dataset &header)
{
    mSavingNewHeader = header.state() == Dataset::State::Insert;
    // Every attempt remembers shift and group for the next new header.
    mLastShift = header.field(QStringLiteral("shift")).asString();
    mLastGroup = header.field(QStringLiteral("grup")).asString();
    if (header.field(QStringLiteral("tgl")).isNull())
        throw Abort(QStringLiteral("TANGGAL harus diisi !"));
    if (isBlank(header, QStringLiteral("kd_div")))
        throw Abort(QStringLiteral("DIVISI harus diisi !"));
    if (isBlank(header, QStringLiteral("shift")))
        throw Abort(QStringLiteral("SHIFT harus diisi !"));
    runRules(mDeclaration.headerRulesBeforeGroup, header);
    if (isBlank(header, QStringLiteral("grup")))
        throw Abort(QStringLiteral("GRUP harus diisi !"));
    runRules(mDeclaration.headerRules, header);

    // A header is stored posted only by the posting, which follows a document whose lines are all saved.
    if (header.field(QStringLiteral("ispost")).asString() == QLatin1String("1") && !headerIsPosted() &&
        mLife.state() != DocumentLife::State::Posting)
        throw Abort(mLife.checkPost() == DocumentLife::PostCheck::NoLines ||
                            mLife.checkPost() == DocumentLife::PostCheck::NotStored
                        ? kNoLines
                        : kLinesFirst);

    // Numbering: the database numbers a header in the statement that stores it posted. The receipts also
    // have an existing unposted header without number numbered by the server, here, in the transaction that
    // saves it, once it has lines; the save then sends the number back unchanged.
    if (header.state() == Dataset::State::Edit && isBlank(header, QStringLiteral("no_nota")) &&
        header.field(QStringLiteral("ispost")).asString() != QLatin1String("1") &&
        mDeclaration.numberAnyUnnumbered && mLife.mayNumber()) {
        const QString number = Routines::numberUnpostedReceipt(
            mSession.connection(), header.field(QStringLiteral("ibukti")).asInteger());
        header.field(QStringLiteral("no_nota")).setValue(number, true);
    }
}

void DocumentScreen::QMasterAfterPost(Dataset &header)
{
    if (mLife.state() == DocumentLife::State::Posting)
        mLife.postDone();
    else
        mLife.headerSaved();
    if (header.field(QStringLiteral("ispost")).asString() == QLatin1String("1"))
        closeLists(mLookupLists);
    const qlonglong ibukti = header.field(QStringLiteral("ibukti")).asInteger();
    if (mSavingNewHeader)
        mOwnDocuments.insert(ibukti);
    mSavingNewHeader = false;
    if (header.field(QStringLiteral("ispost")).asString() == QLatin1String("1"))
        mOwnDocuments.remove(ibukti); // posted: from now on only the unpost workflow changes it
    if (mPages->currentIndex() == InputPage)
        showSearchNumber();
    updatePageVisibility();
    updateDocumentNumber();
    updateInputState();
    mBinder->refresh();
    if (mDeclaration.afterPostingProcedure &&
        header.field(QStringLiteral("ispost")).asString() == QLatin1String("1")) {
        try {
            Routines::updateProductionOrder(mSession.connection(),
                                            header.field(QStringLiteral("no_bukti")).asString());
        } catch (const DbError &error) {
            showError(error);
        }
    }
}

void DocumentScreen::QMasterAfterDelete(Dataset &)
{
    closeLists(mLookupLists);
    // Also after a cancel: the box shows the document that stays open, if any.
    if (mPages->currentIndex() == InputPage)
        showSearchNumber();
    else
        mSearchEdit->clear();
    mHeaderLocked = true;
    updateHeaderLocks();
    updatePageVisibility();
    updateDocumentNumber();
    updateInputState();
    wwDBGrid1UpdateFooter();
}

void DocumentScreen::updatePageVisibility()
{
    const bool visible = !mMaster->isOpen() || mMaster->isEmpty() ||
                         mMaster->field(QStringLiteral("ispost")).asString() == QLatin1String("1");
    mPages->setTabVisible(BrowsePage, visible);
    mPages->setTabVisible(SopPage, visible && mDeclaration.sopPage);
}

void DocumentScreen::updateHeaderLocks()
{
    for (const HeaderField &field : std::as_const(mDeclaration.headerFields)) {
        if (!field.lockedOnceLines)
            continue;
        const bool stays = mDeclaration.dateStaysEditable && field.kind == HeaderField::Kind::DateTime;
        if (QWidget *editor = headerEditor(field.field))
            editor->setEnabled(stays || !mHeaderLocked);
    }
}

void DocumentScreen::updateDocumentNumber()
{
    const QString number = mMaster->isOpen() && (!mMaster->isEmpty() || mMaster->isEditing())
                               ? mMaster->field(QStringLiteral("no_nota")).asString()
                               : QString();
    mNumberLabel->setText(number);
    mBarcode->setPixmap(GridExport::barcodePixmap(number, 12));
}

void DocumentScreen::updateInputState()
{
    const bool stored = mMaster->isOpen() && (!mMaster->isEmpty() || mMaster->isEditing());
    mLineGrid->setGridReadOnly(!mInputRight || !stored || headerIsPosted());
    for (const char *name : {"BtnBaru", "BtnSimpan", "BtnBatal"}) {
        if (QPushButton *b = button(QLatin1String(name)))
            b->setEnabled(mInputRight);
    }
}

void DocumentScreen::runRules(const QVector<SaveRule> &rules, Dataset &row)
{
    for (const SaveRule &rule : rules) {
        if (rule.when && !rule.when(row))
            continue;
        switch (rule.kind) {
        case SaveRule::Kind::Refuse:
            if (rule.effect)
                rule.effect(row);
            throw Abort(rule.message);
        case SaveRule::Kind::Warn:
            showMessage(rule.message, Prompt::Icon::Warning);
            if (rule.effect)
                rule.effect(row);
            break;
        case SaveRule::Kind::Compute:
            if (rule.effect)
                rule.effect(row);
            break;
        }
    }
}

bool DocumentScreen::wwDBGrid1Enter()
{
    if (!mMaster->isOpen())
        return false;
    // The header is stored as it stands, never posted: the lines are being worked on.
    if (mMaster->isEditing()) {
        if (!storeHeader()) {
            showMessage(kMasterProblem, Prompt::Icon::Warning);
            if (QWidget *reference = headerEditor(mDeclaration.referenceField))
                reference->setFocus();
            return false;
        }
    }
    if (!mDetail->isEditing() && mDetail->isOpen() && mDetail->rowCount() == 0 && !mDetail->isReadOnly() &&
        !headerIsPosted() && !mMaster->isEmpty())
        appendLine();
    return true;
}

bool DocumentScreen::appendLine()
{
    if (mDetail->isEditing() && !saveLine())
        return false;
    try {
        mDetail->append();
    } catch (const Abort &refusal) {
        if (!refusal.message().isEmpty())
            showMessage(refusal.message(), Prompt::Icon::Warning);
        return false;
    } catch (const DbError &error) {
        showError(error);
        return false;
    } catch (const DatasetError &) {
        return false; // read-only
    }
    mLineGrid->focusFirstEditableCell();
    return true;
}

bool DocumentScreen::saveLine()
{
    if (!mLineGrid->commitEditor())
        return false;
    if (!mDetail->isEditing())
        return true;
    try {
        mDetail->post();
        return true;
    } catch (const Abort &refusal) {
        if (!refusal.message().isEmpty())
            showMessage(refusal.message(), Prompt::Icon::Warning);
    } catch (const DbError &error) {
        showError(error);
    }
    return false;
}

bool DocumentScreen::deleteLine()
{
    if (!mDetail->isOpen() || mDetail->isEmpty())
        return false;
    try {
        if (mDetail->state() == Dataset::State::Insert) {
            mDetail->cancel();
            wwDBGrid1UpdateFooter();
            return true;
        }
        if (mDetail->isEditing())
            mDetail->cancel();
        mDetail->remove();
        return true;
    } catch (const Abort &refusal) {
        if (!refusal.message().isEmpty())
            showMessage(refusal.message(), Prompt::Icon::Warning);
    } catch (const DbError &error) {
        showError(error);
    }
    return false;
}

bool DocumentScreen::wwDBGrid1CtrlDelete()
{
    if (!mDetail->isOpen() || mDetail->isEmpty() || mDetail->isReadOnly() || !mInputRight)
        return false;
    if (headerIsPosted()) {
        showMessage(kPosted, Prompt::Icon::Warning);
        return false;
    }
    const bool untouched = mDetail->state() == Dataset::State::Insert && !mDetail->isModified() &&
                           !mLineGrid->isEditing();
    if (!untouched && !askYesNo(kDeleteLine))
        return false;
    return deleteLine();
}

bool DocumentScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mLineGrid->view() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            runGuarded([this] { wwDBGrid1CtrlDelete(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentScreen::QDetailBeforeChange(Dataset &)
{
    if (headerIsPosted())
        throw Abort(kPosted);
}

void DocumentScreen::QDetailNewRecord(Dataset &line)
{
    if (Field *ibukti = line.findField(QStringLiteral("ibukti")); ibukti && ibukti->isNull())
        ibukti->setValue(mMaster->field(QStringLiteral("ibukti")).value(), true);
    if (line.findField(QStringLiteral("kd_sub_lokasi")))
        line.field(QStringLiteral("kd_sub_lokasi"))
            .setValue(stageCode(mDeclaration.lineLocationStage) + QStringLiteral("-00000"), true);
    if (mDeclaration.lineDefaults)
        mDeclaration.lineDefaults(*this, line);
    mHeaderLocked = true;
    updateHeaderLocks();
}

void DocumentScreen::QDetailBeforePost(Dataset &line)
{
    runRules(mDeclaration.lineRules, line);
}

void DocumentScreen::wwDBGrid1UpdateFooter()
{
    mLineGrid->clearFooters();
    if (mDeclaration.totalsSql.isEmpty() || !mMaster->isOpen() || mMaster->isEmpty() ||
        mMaster->state() == Dataset::State::Insert)
        return;
    try {
        mTotal->close();
        mTotal->setParam(QStringLiteral("ibukti"), mMaster->field(QStringLiteral("ibukti")).value());
        mTotal->open();
    } catch (const DbError &error) {
        showError(error);
        return;
    }
    for (const FooterSum &sum : std::as_const(mDeclaration.lineFooters)) {
        const double value = mTotal->isEmpty() ? 0 : mTotal->field(sum.field).asFloat();
        mLineGrid->setFooter(sum.underField, formatNumber(value, sum.format));
    }
}

void DocumentScreen::wwDBSpinLine1Change(int percent)
{
    mLineGrid->setRowHeightPercent(percent);
}

void DocumentScreen::BtnLacakClick()
{
    ScreenRequest request;
    request.menuName = QStringLiteral("LacakBatch1");
    request.caption = QStringLiteral("Lacak Batch");
    const QVariant line = mDetail->isOpen() && mDetail->currentRow() >= 0 && mDetail->state() == Dataset::State::Browse
                              ? mDetail->field(QStringLiteral("ibukti_detail")).value()
                              : QVariant();
    const QString number = mMaster->isOpen() && mMaster->currentRow() >= 0
                               ? mMaster->field(QStringLiteral("no_nota")).asString().trimmed()
                               : QString();
    if (!line.isNull())
        request.codes = {QStringLiteral("BARIS"), line.toString(), mDeclaration.family.headerTable.section(u'.', -1)};
    else if (!number.isEmpty())
        request.codes = {QStringLiteral("NOTA"), number};
    else {
        showMessage(QStringLiteral("Simpan dulu baris dokumen yang akan dilacak !"), Prompt::Icon::Warning);
        return;
    }
    ScreenRegistry::instance().open(QStringLiteral("TLacakBatchFrm"), request);
}

void DocumentScreen::BtnPrintInputClick()
{
    if (!mDeclaration.printDocument || !mMaster->isOpen() || mMaster->isEmpty())
        return;
    try {
        mDeclaration.printDocument(*this, mA4->isChecked(),
                                   mDeclaration.printsStraightToPreview || mPreview->isChecked());
    } catch (const DbError &error) {
        showError(error);
    }
}

bool DocumentScreen::openLookup(const QString &field, const QString &typedText)
{
    LookupList *list = lookupList(field);
    if (!list)
        return false;
    QRect anchor;
    const int column = mLineGrid->columnOfField(field);
    if (column >= 0 && mLineGrid->currentRow() >= 0) {
        QTableView *view = mLineGrid->view();
        const QRect cell = view->visualRect(view->currentIndex());
        anchor = QRect(view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    } else if (QWidget *editor = headerEditor(field)) {
        anchor = QRect(editor->mapToGlobal(QPoint(0, 0)), editor->size());
    }
    return list->open(typedText, anchor);
}

// ---------------------------------------------------------------------------------------------------------
// SOP page and closing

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

bool DocumentScreen::FormCloseQuery()
{
    // Asks when unsaved input would be lost or this screen's own unposted document deleted; a document
    // opened from the list (a colleague's, or one unposted for correction) stays stored.
    return leaveDocument(kNotPostedClose, Prompt::Buttons::OkCancel, false, false, true);
}

void DocumentScreen::FormClose()
{
    if (mSession.writeGridSettings) {
        mSession.writeGridSettings(mCaption + QStringLiteral("1"), *mLineGrid);
        mSession.writeGridSettings(mCaption + QStringLiteral("2"), *mBrowseList->grid());
    }
}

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
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        showDatabaseError(*db);
    else
        showMessage(QString::fromLocal8Bit(error.what()), Prompt::Icon::Error);
}

// ---------------------------------------------------------------------------------------------------------
// Opening routine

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
        screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
        screen->applyRights(session->inputRight, session->exportRight, session->designRight);
        screen->setScreenCaption(captionWithoutHotkey(caption).toUpper());
        screen->setCodes(transactionCode, stageCodes);
        try {
            screen->openTransactionType();
        } catch (const DbError &error) {
            // Without the server the screen could do nothing: it is not opened, and the caller says why.
            if (error.isConnectionLost())
                throw;
            showDatabaseError(error);
        }
        screen->restoreGridSettings();
    } catch (...) {
        // Not shown yet: a screen that could not be prepared goes, and the caller tells why.
        delete screen;
        throw;
    }
    if (session->showScreen)
        session->showScreen(screen);
    else
        screen->show();
    return screen;
}

OpenRoutine documentRoutine(DocumentOpener open) {
    return [open](const ScreenRequest &request) -> QWidget * {
        return open(request.menuName, request.codes.value(0), request.caption, request.codes.mid(1));
    };
}
