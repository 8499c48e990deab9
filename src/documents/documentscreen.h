#pragma once

#include "documentdeclaration.h"
#include "documentlife.h"
#include "widgets/browselist.h"
#include "widgets/datagrid.h"
#include "widgets/exportdialogue.h"
#include "widgets/lookuplist.h"
#include "core/prompt.h"
#include "rights/screenregistry.h"

#include <QDateTime>
#include <functional>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

class Dataset;
class DatePicker;
class DocumentScreen;
class DocumentSession;
class Field;
class FieldBinder;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTextEdit;

// The common document screen: browse page, input page and SOP page, with the guards, posting, printing and
// export that all transaction screens share. Handler names are those of the department's screens, so a
// reader can go from a rule to its code in one search.
//
// All messages go through the prompt service. Every header save and every line save is one transaction; a
// refused or failed save leaves the dataset in its editing state with the user's input.
class DocumentScreen : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentScreen(DocumentSession &session, QWidget *parent = nullptr);
    ~DocumentScreen() override;

    // Set by the opening routine (steps 5 to 7): caption, codes, transaction type and header panel.
    void setCodes(const QString &transactionCode, const QStringList &stageCodes);
    const QString &transactionCode() const { return mTransactionCode; }
    QString stageCode(int index) const { return mStageCodes.value(index); }
    void setScreenCaption(const QString &caption);
    const QString &screenCaption() const { return mCaption; }
    void openTransactionType();
    void applyRights(bool input, bool exportList, bool design);
    void restoreGridSettings();

    DocumentSession &session() const { return mSession; }
    const DocumentDeclaration &declaration() const { return mDeclaration; }

    // Datasets.
    Dataset &QBrowse() const { return *mBrowse; }
    Dataset &QMaster() const { return *mMaster; }
    Dataset &QDetail() const { return *mDetail; }
    Dataset &QTransaksi() const { return *mTransaksi; }
    Dataset &QTotal() const { return *mTotal; }
    Dataset *lookupDataset(const QString &name) const;
    LookupList *lookupList(const QString &field) const;

    // Controls (for members, tests and screenshots).
    QTabWidget *pages() const { return mPages; }
    DataGrid *wwDBGrid1() const { return mLineGrid; }
    DataGrid *wwDBGrid2() const { return mBrowseList->grid(); }
    DatePicker *vTglAwal() const { return mStart; }
    DatePicker *vTglAkhir() const { return mEnd; }
    QLabel *banner() const { return mBrowseList->banner(); }
    QLabel *headerPanel() const { return mHeaderPanel; }
    QLabel *documentNumberLabel() const { return mNumberLabel; }
    QLineEdit *EditCari() const { return mSearchEdit; }
    QCheckBox *postingBox() const { return mPosting; }
    QWidget *headerEditor(const QString &field) const;
    // The name of the header's division, shown beside its code on every screen whose header has one (""
    // without a header or for an unknown code); nullptr without a division field.
    QLabel *divisionNameLabel() const { return mDivisionName; }
    FieldBinder *headerBinder() const { return mBinder; }
    QPushButton *button(const QString &objectName) const;
    QVector<QPushButton *> exportButtons() const { return mExportButtons; }
    QRadioButton *paperA4() const { return mA4; }
    QRadioButton *paperA5() const { return mA5; }
    QCheckBox *previewBox() const { return mPreview; }
    QSpinBox *wwDBSpinLine1() const { return mLineSpin; }
    QSpinBox *wwDBSpinLine2() const { return mBrowseSpin; }
    QTableWidget *searchRow() const { return mBrowseList->searchRow(); }
    // The browse page's list (banner, grid, search row, footers, sorting, navigator).
    BrowseList *browseList() const { return mBrowseList; }
    QTextEdit *sopText() const { return mSop; }
    bool isSearchMode() const { return mBrowseList->isSearchMode(); }
    bool isPageVisible(int index) const;
    // The current sort clause ("" or "order by <field>").
    QString sortClause() const { return mBrowseList->sortClause(); }
    // Browse sums as shown in the footers.
    double browseSum(const QString &field) const { return mBrowseList->sum(field); }
    // The life of the open document (new, typed, saved, posting, posted).
    const DocumentLife &life() const { return mLife; }
    // Shift and group remembered from the last header save.
    QString lastShift() const { return mLastShift; }
    QString lastGroup() const { return mLastGroup; }

    static constexpr int BrowsePage = 1;
    static constexpr int InputPage = 0;
    static constexpr int SopPage = 2;

    // --- browse page ------------------------------------------------------------------------------------
    void FormShow();
    void BtnOkClick();
    void BtnFindClick();
    void BtnOk2Click();
    void wwDBGrid2TitleButtonClick(const QString &field);
    void wwDBGrid2DblClick();
    void QBrowseAfterScroll();
    void vTglAwalChange();
    void vTglAkhirChange();
    void wwDBSpinLine2Change(int percent);
    void Label5Click();
    void BtnExportClick(int button = 0);
    void BtnPrintBrowseClick();
    void BtnDesign2Click();
    // --- input page -------------------------------------------------------------------------------------
    void TabSheet1Show();
    void TabSheet1Exit();
    // Number search ("Cari Nota", Enter): the transaction-code check, then leaving the open document as
    // "&Baru" does when that would lose something, then the document of the typed number.
    void EditCariKeyDown();
    // A new document. Over an unposted document it asks "Data belum di-POSTING, batalkan ?" first; Yes
    // deletes the open document only when this screen created it (see isOwnDocument).
    void BtnBaruClick();
    // Saves the header ("&Simpan"); false when refused or failed. With "Posting" ticked it posts the
    // document: what is typed (header, the line being entered) is saved first, unposted, and the posting
    // follows only when every line is saved and there is at least one; a refused posting shows its message
    // once and leaves "Posting" unticked and the document as stored.
    bool BtnSimpanClick();
    // Stores the header being entered or edited without posting it (a ticked "Posting" is dropped); a header
    // with nothing typed but the tick goes back to what is stored. False (with the message) when refused.
    bool storeHeader();
    // "&Hapus": deletes the open unposted document, this screen's own or a colleague's, with its lines after
    // a question that names it. Refused on a posted document.
    void BtnHapusClick();
    void BtnBatalClick();
    // Stores the header when the line grid is entered; false (with the message) when that fails.
    bool wwDBGrid1Enter();
    void wwDBGrid1UpdateFooter();
    // Starts a new line (after storing the current one); false when refused.
    bool appendLine();
    // Saves the current line; false when refused or failed (the line stays in its editing state).
    bool saveLine();
    // Deletes the current line after the guard (no question); an unsaved new line is dropped.
    bool deleteLine();
    // Ctrl+Del in the line grid: refused on a posted document; an untouched new line is dropped at once;
    // any other line is deleted after "Hapus baris ini ?" (the footers follow). False when nothing was
    // deleted.
    bool wwDBGrid1CtrlDelete();
    void wwDBSpinLine1Change(int percent);
    void Label14Click();
    void BtnPrintInputClick();
    // "&Lacak": the way of the current line's yarn ("Lacak Batch"), or of the document when it has no
    // stored line.
    void BtnLacakClick();
    // --- SOP page ---------------------------------------------------------------------------------------
    void TabSheet3Show();

    // Opens a document by register number or number (the header query with :myparam1 / :myparam2).
    void loadDocument(qlonglong ibukti, const QString &number);
    // Shows a lookup's list (as typing in its cell does); false when it could not open.
    bool openLookup(const QString &field, const QString &typedText = {});
    // The header date shown as the batch default and in the period texts.
    QString periodText(bool end) const;

protected:
    // Members call this once from their constructor.
    void declare(DocumentDeclaration declaration);
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // Dataset events (installed by declare()).
    void QMasterNewRecord(Dataset &header);
    void QMasterBeforeEdit(Dataset &header);
    void QMasterBeforeDelete(Dataset &header);
    void QMasterBeforePost(Dataset &header);
    void QMasterAfterPost(Dataset &header);
    void QMasterAfterDelete(Dataset &header);
    void QDetailBeforeChange(Dataset &line);
    void QDetailNewRecord(Dataset &line);
    void QDetailBeforePost(Dataset &line);
    void QTransaksiBeforeOpen(Dataset &transaksi);
    // Closing: asks "Data belum di POSTING/ Disimpan akan terhapus !" over unsaved input or the screen's own
    // unposted document (OK deletes that document; a refused delete is told and the screen closes); a
    // document opened from the list stays stored. False keeps the screen open.
    bool FormCloseQuery();
    void FormClose();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showDivisionName();
    QLabel *mDivisionName = nullptr;
    QString mShownDivision; // the code whose name the label holds
    // Connects `signal` of `sender` to a handler of this screen that runs guarded: whatever the handler
    // throws is shown as a message (runGuarded) and never leaves the event loop.
    template <typename Sender, typename Signal, typename Handler>
    void connectGuarded(Sender *sender, Signal signal, Handler handler);
    void buildBrowsePage(QWidget *page);
    void buildInputPage(QWidget *page);
    // The header's editors as the member declares them, the "Posting" box and the input stamps.
    void buildHeaderForm();
    void buildLookups();
    // The keyboard flow every document screen shares (documentkeys.cpp): the order in which Tab walks the
    // header into the line grid and on to "Posting" and "&Simpan", Ctrl+Return into the grid, the page keys
    // (Ctrl+PgUp / Ctrl+PgDown switch pages, also from a date field), the first control of a page, and the
    // item list of a new line.
    void setUpKeyboardFlow();
    // Ctrl+PgUp / Ctrl+PgDown in a date field: the page keys, not a step of the date. True when taken.
    bool pageKeyFilter(QObject *watched, QEvent *event);
    // Shows the next (`step` 1) or previous (-1) visible page.
    void switchPage(int step);
    // Puts the focus where a clerk types on the page shown: "&Baru" or the document's first field on the
    // input page, "Tgl. Awal" on the browse page.
    void focusPage();
    // Enter past the last line: the line is stored and the next one starts with its item list open.
    void startLineByUser();
    // The line being typed is stored (an untouched new line is dropped); false with the reason shown.
    bool saveTypedLine();
    void updatePageVisibility();
    void updateHeaderLocks();
    void updateDocumentNumber();
    void updateInputState();
    // Whether the open header is posted as stored (the "Posting" box of an unsaved header does not count).
    bool headerIsPosted() const;
    // Whether "Posting" is ticked on a header not stored posted: the save is to post the document.
    bool postingRequested() const;
    // Whether the header being edited differs from what is stored in anything but "Posting".
    bool headerHasInput() const;
    // Sets "Posting" of the header being entered back to what is stored.
    void untickPosting();
    // Drops the edit of a stored header that holds nothing but a ticked "Posting", without locking fields.
    void restoreHeader();
    // Saves the header as it is; false (with the message) when refused.
    bool saveHeader();
    // Runs a change of the datasets; a refusal or a database error is shown (a refusal without a message
    // was already explained) and gives false.
    bool changeOrTell(const std::function<void()> &change);
    // The posting of BtnSimpanClick.
    bool postDocument();
    // The lines stored for the open document (a line being inserted does not count).
    int storedLineCount() const;
    // The life follows the header just opened or deleted.
    void followOpenedHeader();
    // "No. Reg 1234, No. Nota ... tanggal ... (n baris, input oleh ...)": the open document as the clerk
    // knows it.
    QString documentName() const;
    // Whether the open document was inserted by this screen and is still unposted: the only document the
    // screen deletes when the user abandons it.
    bool isOwnDocument() const;
    // Leaving the open document for another (new document, number search) or for closing. Asks `question`
    // when something would be lost (unsaved input, or a document of this screen), or, with
    // `askForUnposted`, whenever the open document is unposted; a No / Cancel keeps everything and gives
    // false. Otherwise unsaved input is dropped and a document of this screen is deleted, unless
    // `keepOwnDocument`. A refused delete shows its message and gives `closing` (a closing screen closes and
    // leaves the document stored).
    bool leaveDocument(const QString &question, Prompt::Buttons buttons, bool askForUnposted,
                       bool keepOwnDocument, bool closing);
    // Puts the open document's number (or register number) into "Cari Nota"; empty for a new document.
    void showSearchNumber();
    bool deleteStoredHeader();
    void runRules(const QVector<SaveRule> &rules, Dataset &row);
    bool inputHoursRefuse();
    bool periodValid() const;
    QString browseSql(const QString &view) const;
    void showError(const std::exception &error) const;

    DocumentSession &mSession;
    DocumentDeclaration mDeclaration;
    QString mTransactionCode;
    QStringList mStageCodes;
    QString mCaption;
    QString mLastShift, mLastGroup;
    bool mInputRight = true;
    bool mShownOnce = false;
    bool mClosingConfirmed = false;
    bool mHeaderLocked = true;
    bool mSavingNewHeader = false;
    bool mRestoringHeader = false; // restoreHeader() is dropping a tick
    DocumentLife mLife;
    // Register numbers of the headers this screen inserted (see isOwnDocument).
    QSet<qlonglong> mOwnDocuments;

    Dataset *mBrowse = nullptr;
    Dataset *mMaster = nullptr;
    Dataset *mDetail = nullptr;
    Dataset *mTransaksi = nullptr;
    Dataset *mTotal = nullptr;
    QHash<QString, Dataset *> mLookupDatasets;
    QHash<QString, LookupList *> mLookupLists; // by field (lower case)
    QHash<QString, QWidget *> mHeaderEditors;  // by field (lower case)

    QLabel *mHeaderPanel = nullptr;
    QLabel *mNumberLabel = nullptr;
    QLabel *mBarcode = nullptr;
    QTabWidget *mPages = nullptr;
    QWidget *mBrowsePage = nullptr;
    QWidget *mInputPage = nullptr;
    QWidget *mSopPage = nullptr;
    DatePicker *mStart = nullptr;
    DatePicker *mEnd = nullptr;
    BrowseList *mBrowseList = nullptr;
    QSpinBox *mBrowseSpin = nullptr;
    QVector<QPushButton *> mExportButtons;
    DataGrid *mLineGrid = nullptr;
    FieldBinder *mBinder = nullptr;
    QLineEdit *mSearchEdit = nullptr;
    QCheckBox *mPosting = nullptr;
    QLineEdit *mInputTime = nullptr;
    QLineEdit *mOperator = nullptr;
    QSpinBox *mLineSpin = nullptr;
    QRadioButton *mA4 = nullptr;
    QRadioButton *mA5 = nullptr;
    QCheckBox *mPreview = nullptr;
    QLabel *mNotice = nullptr;
    QTextEdit *mSop = nullptr;
};

// The document screens' opening routine: rights lookup (input, design, export of the menu item), creation
// of the member by `create` (its creation shows "&Export" and "Design" by the rights), the input page, the
// read-only switch without the input right, the caption (menu caption without its first "&", upper case),
// the codes, the transaction type and header panel, the grid settings of sections caption + "1" / "2",
// and show. Returns the screen (owned by the parent the session's showScreen gives it, or top-level).
DocumentScreen *openDocumentScreen(const std::function<DocumentScreen *(DocumentSession &)> &create,
                                   const QString &menuItem, const QString &transactionCode,
                                   const QString &caption, const QStringList &stageCodes);

// A member's opening routine, as each screen area exports it: menu item, transaction code, caption and the
// stage codes (after the stage codes some members take a mode).
using DocumentOpener = DocumentScreen *(*)(const QString &menuItem, const QString &transactionCode,
                                           const QString &caption, const QStringList &stageCodes);
// The dispatch routine of a document screen: the entry's codes are the transaction code followed by the
// stage codes (and a member's mode).
OpenRoutine documentRoutine(DocumentOpener open);
