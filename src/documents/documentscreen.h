#pragma once

#include "documentlife.h"
#include "widgets/browselist.h"
#include "widgets/datagrid.h"
#include "widgets/exportdialogue.h"
#include "widgets/lookuplist.h"
#include "core/prompt.h"
#include "rights/screenregistry.h"

#include <QDateTime>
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

// ---------------------------------------------------------------------------------------------------------
// What a member screen declares. A transaction screen is a DocumentScreen subclass whose constructor fills a
// DocumentDeclaration and hands it to declare(); it overrides nothing else unless its rules need code that a
// declaration cannot hold (then it uses the hooks below, which get the screen and the dataset concerned).
//
// Order of a member's life: the opening routine (openDocumentScreen) looks up the rights, creates the member
// (its constructor declares), shows the browse page, makes the data read-only without the input right, sets
// the caption and codes, opens the transaction type, restores the grid settings and shows the screen.
// ---------------------------------------------------------------------------------------------------------

// The tables and numbering of one document family.
struct DocumentFamily {
    QString headerTable;
    QString lineTable;
    // Register sequences for new headers and lines; empty where the database assigns the number on insert
    // (the row is read back).
    QString headerSequence;
    QString lineSequence;
    // "orvena_db3.fno_urut", or "orvena_db3.fno_urut2" for jet dyeing.
    QString numberingFunction = QStringLiteral("orvena_db3.fno_urut");

    static DocumentFamily production();  // bukti / bukti_detail, no_register for both
    static DocumentFamily tollDyeing();  // bukti_mkl / bukti_detail_mkl, ibukti_mkl and no_register
    static DocumentFamily warehouse();   // bukti4 / bukti_detail4, no_register for both
    static DocumentFamily jetDyeing();   // bukti2 / bukti_detail2, no_register4, fno_urut2
    static DocumentFamily archived();    // bukti_2017 / bukti_detail_2017, no_register
};

// A drop-down list bound to a field: the field's cell (or header editor) opens it, choosing a row sets the
// field to the row's key and runs `chosen` to copy further values. `sql` is the list's query with bound
// parameters only; `bind` sets them before every opening (the list is re-queried each time it opens).
struct LookupDeclaration {
    QString field;      // the field of the header or line that the list fills
    QString name;       // dataset name ("QItem", "QMesin", "QWarna", "QDivisi")
    QString sql;
    QVector<LookupColumn> columns;
    QString keyField;   // the list's column whose value goes into `field`
    bool filter = false; // offers "&Filter" (the text is kept while the screen is open)
    std::function<void(DocumentScreen &screen, Dataset &list, const QString &filter)> bind;
    // After the key was assigned; the target dataset is in edit or insert state.
    std::function<void(DocumentScreen &screen, const Dataset &list, Dataset &target)> chosen;
};

// A header field on the input page.
struct HeaderField {
    enum class Kind { Text, DateTime, Choice, Lookup, Memo };
    HeaderField(QString field = {}, QString caption = {}, Kind kind = Kind::Text, int width = 20,
                QStringList choices = {}, bool lockedOnceLines = false, bool readOnly = false)
        : field(std::move(field)), caption(std::move(caption)), kind(kind), width(width),
          choices(std::move(choices)), lockedOnceLines(lockedOnceLines), readOnly(readOnly)
    {
    }
    QString field;
    QString caption;
    Kind kind = Kind::Text;
    int width = 20;                // characters
    QStringList choices;           // Choice: the values offered
    bool lockedOnceLines = false;  // editable only while a new header has no line (date, process kind)
    bool readOnly = false;
};

// One rule of a save, run in the declared order. A rule applies when `when` returns true (always when it is
// unset). Refuse: shows `message`, runs `effect`, and refuses the save. Warn: shows `message`, runs
// `effect`, and the save goes on. Compute: runs `effect` and goes on (no message).
struct SaveRule {
    enum class Kind { Refuse, Warn, Compute };
    Kind kind = Kind::Refuse;
    QString message;
    std::function<bool(const Dataset &row)> when;
    std::function<void(Dataset &row)> effect;

    static SaveRule refuse(QString message, std::function<bool(const Dataset &)> when,
                           std::function<void(Dataset &)> effect = {});
    static SaveRule warn(QString message, std::function<bool(const Dataset &)> when,
                         std::function<void(Dataset &)> effect = {});
    static SaveRule compute(std::function<void(Dataset &)> effect);
    // Refuses with `message` when the field is empty (text) or null.
    static SaveRule requireFilled(const QString &field, QString message);
    // Refuses with `message` when the numeric field is 0 or null.
    static SaveRule requireNonZero(const QString &field, QString message);
};

// A footer that sums a column: `field` of the rows (browse) or of the totals query (line grid), shown under
// the grid column `underField` with the number picture `format`.
using FooterSum = BrowseFooter;

// One export button of the browse page ("&Export").
struct ExportButton {
    ExportButton(ExportDialogue::Variant variant = ExportDialogue::Variant::Html, QString title = {})
        : variant(variant), title(std::move(title))
    {
    }
    ExportDialogue::Variant variant = ExportDialogue::Variant::Html;
    QString title;                 // the fixed title of the XLK variants ("HASIL CELUP")
    bool forceFormat = false;      // write `format` whatever the chosen name (794 writes HTML as XLK)
    ExportDialogue::FileFormat format = ExportDialogue::FileFormat::Html;
    bool ignoresRight = false;     // shown also without the export right (688)
};

// How the browse period starts and moves.
enum class PeriodRule {
    ServerDates, // both start at the server date; a new start moves the end to the end of its month
    MonthDates,  // start at the workstation date, end at the end of that month; a new start moves the end
    DayDates     // both at the workstation date; a new start sets the end to it; an earlier end is reset
};

struct DocumentDeclaration {
    // Browse: the view "orvena_db3.v" + component name (lower case) unless `browseView` is given, its date
    // column, its columns and footers.
    QString componentName;
    QString browseView;
    // When set, the view the list reads for a refresh that starts on `start` (members whose list switches
    // to newer views for periods from a given date); it must have the columns of the browse view.
    std::function<QString(const QDate &start)> browseViewFor;
    QString browseDateField = QStringLiteral("tgl");
    QVector<GridColumn> browseColumns;
    QVector<FooterSum> browseFooters;
    bool browseFootersShown = true;

    DocumentFamily family = DocumentFamily::production();
    QString headerDatasetName = QStringLiteral("QMaster");
    QString lineDatasetName = QStringLiteral("QDetail");

    // Input page.
    QVector<HeaderField> headerFields;
    QString referenceField = QStringLiteral("no_bukti"); // the cursor goes here on a new document
    QVector<GridColumn> lineColumns;
    // Calculated line fields (not stored), filled by `lineCalcFields`.
    QVector<QPair<QString, int>> calculatedLineFields; // name, FieldType as int
    std::function<void(DocumentScreen &screen, Dataset &line)> lineCalcFields;
    // Display formats of line fields ("#,0.00;-#,0.00;-").
    QVector<QPair<QString, QString>> lineFormats;
    QVector<LookupDeclaration> headerLookups;
    QVector<LookupDeclaration> lineLookups;
    // Totals of the open document: the query (bound :ibukti) and its footers.
    QString totalsSql;
    QVector<FooterSum> lineFooters;
    bool lineFootersShown = true;
    QString notice; // the red notice on the input page

    // Defaults and rules, after the common ones.
    std::function<void(DocumentScreen &screen, Dataset &header)> headerDefaults;
    std::function<void(DocumentScreen &screen, Dataset &line)> lineDefaults;
    QVector<SaveRule> headerRules; // after the four common header checks
    QVector<SaveRule> headerRulesBeforeGroup; // between the shift check and the group check
    QVector<SaveRule> lineRules;
    std::function<void(DocumentScreen &screen, Field &field)> headerFieldChange;
    std::function<void(DocumentScreen &screen, Field &field)> lineFieldChange;
    // The stage code whose "-00000" place a new line takes (index into the screen's stage codes).
    int lineLocationStage = 1;

    // Departures from the common behaviour.
    PeriodRule periodRule = PeriodRule::ServerDates;
    QString periodEndMessage;          // DayDates: shown when the end is set before the start
    bool afterPostingProcedure = false; // "Proc": proc_update_po(no_bukti) after posting
    bool sopPage = true;
    bool inputHoursRule = true;
    QString inputHoursMessage = QStringLiteral("Waktunya input data !!! Silahkan Browse lagi Setelah Jam ");
    bool inputHoursMessageNamesEnd = true; // the message is followed by the end of the input hours
    bool numberSearchChecksCode = true;
    // The number search compares with the screen's own transaction code (also with no document open)
    // instead of the open document's.
    bool numberSearchChecksScreenCode = false;
    bool cellColours = true;
    bool newKeepsUnposted = false;      // Yes to "Data belum di-POSTING, batalkan ?" leaves it stored
    bool numberAnyUnnumbered = false;   // number every existing unnumbered header, posted or not
    bool dateStaysEditable = false;
    bool printsStraightToPreview = false;
    QString fixedHeaderPanelText;       // the header panel keeps this text instead of code + name
    QString refreshCaption = QStringLiteral("Oke");
    QVector<ExportButton> exports{ExportButton{}};
    bool browsePrintShown = true;

    // Printing: the browse report, the document report (A4 / A5, preview or printer) and the designer.
    std::function<void(DocumentScreen &screen)> printBrowse;
    std::function<void(DocumentScreen &screen, bool a4, bool preview)> printDocument;
    std::function<void(DocumentScreen &screen)> designBrowse;
};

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
    void buildLookups();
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
// of the member by `create` (its creation shows "&Export" and "Design" by the rights), the browse page, the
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
