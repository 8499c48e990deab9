#pragma once

#include "core/report/report.h"
#include "core/report/reportrenderer.h"
#include "rights/screenform.h"
#include "widgets/datagrid.h"
#include "widgets/exportdialogue.h"
#include "widgets/lookuplist.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class BrowseList;
class Dataset;
class DbError;
class Field;
class FieldBinder;
class LookupList;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class TDMFrm;

namespace report {
class ReportLayoutStore;
class DatasetRowSource;
} // namespace report

// How "&Export" of a master list writes.
enum class MasterExportKind {
    // The session's save dialog proposes the header panel text + " .html"; the list is written with the
    // title "<font size=4>" + header + "</font><br><font size=1></font>"; then "Ekspor Data Sukses, Lihat
    // Hasil ?" (Yes opens the file); any failure "Ekspor Data Gagal !".
    Html,
    // "Tabel belum di-OPEN !" before the list is loaded; the save dialog proposes "Master " + the screen's
    // code with the extension "XLK"; the list is written as an HTML table titled the same; then "Simpan
    // Sukses !", or "Simpan Gagal!!" when writing fails.
    XlkMaster,
};

// A drop-down list of a master screen: its query (bound parameters only, set by `bind` before every
// opening, as the list is re-queried each time it opens), its columns, and what choosing a row does.
struct MasterLookup {
    QString name; // dataset name ("QKelompok", "QBenang")
    QString sql;
    QVector<LookupColumn> columns;
    std::function<void(Dataset &list)> bind;
    // A row was chosen; the list stands on it.
    std::function<void(Dataset &list)> chosen;
    // The editor under which the list opens (the input grid's current cell when unset).
    QPointer<QWidget> anchor;
};

// The HTML export of a master list: the save dialogue (the export dialogues' chooser) proposes `header` +
// " .html"; `write` writes the list with the title "<font size=4>" + header + "</font><br><font size=1>" +
// "</font>" (the header alone for a spreadsheet name); then "Ekspor Data Sukses, Lihat Hasil ?" (Yes opens
// the file); any failure shows "Ekspor Data Gagal !". Returns the path written, "" when cancelled or failed.
QString exportMasterHtml(const QString &header,
                         const std::function<void(const QString &path, ExportDialogue::FileFormat format,
                                                  const QString &title)> &write);

// What a master screen declares: its browse list, the dataset its input page edits, the search field, the
// band under the header, and its export and print. Members fill one in their constructor and hand it to
// MasterScreen::declare(); rules that need code are the virtual hooks of MasterScreen.
struct MasterDeclaration {
    // Key of the screen's layouts in the layout store ("OrganisasiItemFrm" -> "OrganisasiItemFrm.list").
    QString componentName;

    // Browse page: the list's query with the sort substitution :porder (bound parameters only), its grid
    // columns, and the list column whose value the input page opens.
    QString browseSql;
    QVector<GridColumn> browseColumns;
    QString browseCodeField;
    int browseSpinStep = 100;

    // Input page: the edited dataset (query with bound parameters), the table it writes and its key; the
    // key comes from `keySequence` when the database fills it (partners), otherwise the user gives it and
    // a key that exists already is refused with "Maaf, kode <code> sudah ada !".
    QString masterSql;
    QString updateTable;
    QString keyField;
    QString keySequence;
    // The database fills the key when the row is stored (partners); no duplicate check.
    bool keyFromDatabase = false;
    // The bound parameter that the search text fills (default: the key field).
    QString searchParameter;
    QString searchCaption;
    QString searchInitial;
    // Fields declared required ("Isian <label> harus diisi." when empty on saving).
    QStringList requiredFields;
    // An editable grid of the edited dataset on the input page (locations, divisions); empty: a form that
    // the member builds in inputArea().
    QVector<GridColumn> inputColumns;
    int inputSpinStep = 100;

    // The band under the header: a field in large letters and a field as a Code 128 barcode.
    QString bandField;
    QString barcodeField;

    MasterExportKind exportKind = MasterExportKind::Html;
    bool exportAlwaysShown = false; // shown also without the export right (locations)
    bool inputPrint = false;        // "Design" and "&Print" on the input page too (the item card)
};

// The common master-data screen: a header panel, a band with the current record's name in large letters and
// its code as a barcode, and the pages "Input", "Browse" (shown first; its list stays empty until "&Ok") and
// "SOP".
//
// Browse page: "&Ok" (load), "&Mode Cari" and "O&ke" (search by example, without recounting), "Spasi (%)"
// (grid font) and a row-height spin, the banner, the grid (sorting by title click), the page navigator,
// "Design" (design right), "&Export" (export right), "&Print", "&Close". A double click shows the input page.
//
// Input page: the search field ("Cari ..."): showing the page with an empty field takes the code of the
// current list row; Enter reads the typed code again; leaving the page empties it. A navigator with
// previous, next, cancel, new, save and delete; "&Close". Without the input right (makeReadOnly) nothing can
// be inserted, changed or deleted.
//
// Saving is one transaction; a refused or failed save keeps the row with the user's input. A duplicate key is
// refused with "Maaf, kode <code> sudah ada !"; a row still used elsewhere cannot be deleted (the database's
// message, e.g. "Maaf, kode 21.14601 masih dipakai di dokumen, tidak bisa dihapus !") and nothing is deleted.
class MasterScreen : public QWidget, public ScreenForm {
    Q_OBJECT
public:
    explicit MasterScreen(TDMFrm &session, QWidget *parent = nullptr);
    ~MasterScreen() override;

    TDMFrm &session() const { return mSession; }
    const MasterDeclaration &declaration() const { return mDeclaration; }

    // --- the opening routine's hooks
    // ------------------------------------------------------------------------
    void showBrowsePage() override;
    void makeReadOnly() override;
    // The header panel: "MASTER " + `text` unless a member says otherwise.
    void setHeaderText(const QString &text) override;
    QVector<ScreenGrid> screenGrids() const override;
    void gridSettingsRestored() override;
    bool hasInputRight() const { return mInputRight; }

    // --- datasets and controls
    // --------------------------------------------------------------------------------
    Dataset &QBrowse() const { return *mBrowse; }
    Dataset &QMaster() const { return *mMaster; }
    BrowseList *browseList() const { return mBrowseList; }
    DataGrid *wwDBGrid2() const;
    DataGrid *wwDBGrid1() const { return mInputGrid; }
    FieldBinder *binder() const { return mBinder; }
    QTabWidget *pages() const { return mPages; }
    QLabel *headerPanel() const { return mHeaderPanel; }
    QLabel *nameBand() const { return mNameBand; }
    QLabel *barcodeLabel() const { return mBarcode; }
    QLabel *banner() const;
    QLineEdit *EditCari() const { return mSearchEdit; }
    QSpinBox *wwDBSpinLine1() const { return mInputSpin; }
    QSpinBox *wwDBSpinLine2() const { return mBrowseSpin; }
    QPushButton *button(const QString &objectName) const;
    bool isSearchMode() const;
    QString sortClause() const;

    static constexpr int InputPage = 0;
    static constexpr int BrowsePage = 1;
    static constexpr int SopPage = 2;

    // --- browse page
    // ----------------------------------------------------------------------------------------
    void BtnOkClick();
    void BtnFindClick();
    void BtnOk2Click();
    void wwDBGrid2TitleButtonClick(const QString &field);
    void wwDBGrid2DblClick();
    void wwDBSpinLine2Change(int percent);
    virtual void Label5Click();
    // Returns the path written ("" when cancelled, refused or failed).
    QString BtnExportClick();
    void BtnPrintBrowseClick();
    void BtnDesign2Click();

    // --- input page
    // -----------------------------------------------------------------------------------------
    void TabSheet1Show();
    void TabSheet1Exit();
    void EditCariKeyDown();
    void wwDBSpinLine1Change(int percent);
    void Label14Click();
    void BtnPrintInputClick();
    void BtnDesign1Click();
    // The navigator. Each shows its refusal or error and returns false when the action did not happen.
    bool navigatePrior();
    bool navigateNext();
    bool cancelRecord();
    bool newRecord();
    bool saveRecord();
    bool deleteRecord();

    // Opens the drop-down list registered under `key` with the typed text; false when it could not open.
    bool openLookup(const QString &key, const QString &typedText = {});
    LookupList *lookupList(const QString &key) const { return mLookups.value(key.toLower()); }

    // The text shown for a database error while saving or deleting `code`: a duplicate key (SQLSTATE
    // 23505) gives "Maaf, kode <code> sudah ada !", a refused deletion (23503) the database's own message,
    // anything else the error's text.
    static QString errorText(const DbError &error, const QString &code);
    // Refuses (Abort "Maaf, kode <code> sudah ada !") to store `row` when another row of `table` has its
    // `keyField` value: on insert any row, on a change a row other than the one being edited. An empty key
    // is left to the required-field check.
    static void refuseExistingCode(Dataset &row, const QString &table, const QString &keyField);

protected:
    // Members call this once from their constructor.
    void declare(MasterDeclaration declaration);
    void closeEvent(QCloseEvent *event) override;

    // The browse and input pages' bars, where members add their own controls.
    QHBoxLayout *browseToolBar() const { return mBrowseTools; }
    QHBoxLayout *browseButtonBar() const { return mBrowseButtons; }
    QHBoxLayout *inputToolBar() const { return mInputTools; }
    QHBoxLayout *inputButtonBar() const { return mInputButtons; }
    // The input page's content area (a form member puts its form here).
    QWidget *inputArea() const { return mInputArea; }
    QLabel *searchLabel() const { return mSearchLabel; }
    // Makes `grid` the input page's grid (a detail grid of a form member): its font and row height follow
    // "Spasi (%)" and the row-height spin, its settings are kept under section "1", and it turns read-only
    // without the input right.
    void useInputGrid(DataGrid *grid);
    // Registers a drop-down list under `key` (a field name, usually).
    LookupList *addLookup(const QString &key, MasterLookup lookup);
    // Puts `target` into edit when it is not and assigns `value` to `field` (refusals and errors shown);
    // false when the row could not take it.
    bool assign(Dataset &target, const QString &field, const QVariant &value);
    // Makes the band show the current row again (after a member changed a field shown in it).
    void updateBand();

    // --- hooks
    // ---------------------------------------------------------------------------------------------- Refusals
    // before the list is loaded (a period check); false stops.
    virtual bool canLoadBrowse() { return true; }
    // Sets further bound parameters of the list.
    virtual void bindBrowse(Dataset &list) { Q_UNUSED(list) }
    // Reads the input page's dataset for the search text. The default binds the search parameter and
    // opens. A refusal throws Abort (its message is shown and the page stays as it was).
    virtual void loadInput(const QString &searchText);
    // After the input page's dataset was read.
    virtual void inputLoaded() {}
    // Dataset events of the edited dataset.
    virtual void QMasterNewRecord(Dataset &master) { Q_UNUSED(master) }
    virtual void QMasterBeforePost(Dataset &master) { Q_UNUSED(master) }
    virtual void QMasterAfterPost(Dataset &master) { Q_UNUSED(master) }
    virtual void QMasterFieldChange(Field &field) { Q_UNUSED(field) }
    virtual void QMasterAfterScroll(Dataset &master) { Q_UNUSED(master) }
    virtual void QMasterAfterCancel(Dataset &master) { Q_UNUSED(master) }
    // Runs before a save posts (the save button only); false keeps the row unsaved and editable.
    virtual bool beforeSave() { return true; }
    // Finishes editors that are not bound through the binder before a save; false refuses.
    virtual bool commitEditors() { return true; }
    // The printed list of the browse page (the original layout) and its data.
    virtual report::Report browseReport() const;
    virtual void fillBrowseReportData(report::ReportData &data) const { Q_UNUSED(data) }
    // Adjusts the layout in use (stored or declared) just before it prints, e.g. to switch an element on.
    virtual void adjustReport(report::Report &layout, bool input) const {
        Q_UNUSED(layout)
        Q_UNUSED(input)
    }
    // The printed card of the input page.
    virtual report::Report inputReport() const { return {}; }
    virtual void fillInputReportData(report::ReportData &data) const { Q_UNUSED(data) }
    // When the screen's close is accepted, before it is freed.
    virtual void FormClose() {}
    // The code the export and the location's header use ("" for screens without one).
    virtual QString screenCode() const { return {}; }
    // The report name of the printed list.
    virtual QString reportName() const;

    // Shows an error or refusal through the prompt service.
    void showError(const std::exception &error, const QString &code = {}) const;
    // Runs `action` and shows what it throws (Abort, DbError); false when it threw.
    bool guarded(const std::function<void()> &action, const QString &code = {}) const;

private:
    void buildBrowsePage();
    void buildInputPage();
    void updateNavigator();
    void print(const report::Report &original, const QString &key, bool input);
    void refuseDuplicateKey(Dataset &master);
    QString currentCode() const;
    // "Hapus data ini (<code> - <name>) ?": the delete question names the row it would delete.
    QString deleteQuestion() const;

    TDMFrm &mSession;
    MasterDeclaration mDeclaration;
    bool mInputRight = true;
    bool mExportRight = false;
    bool mDesignRight = false;
    std::unique_ptr<report::ReportLayoutStore> mLayoutStore;

    Dataset *mBrowse = nullptr;
    Dataset *mMaster = nullptr;

    QLabel *mHeaderPanel = nullptr;
    QLabel *mNameBand = nullptr;
    QLabel *mBarcode = nullptr;
    QTabWidget *mPages = nullptr;
    QWidget *mBrowsePage = nullptr;
    QWidget *mInputPage = nullptr;
    QWidget *mSopPage = nullptr;
    BrowseList *mBrowseList = nullptr;
    QSpinBox *mBrowseSpin = nullptr;
    QHBoxLayout *mBrowseTools = nullptr;
    QHBoxLayout *mBrowseButtons = nullptr;

    QLabel *mSearchLabel = nullptr;
    QLineEdit *mSearchEdit = nullptr;
    QSpinBox *mInputSpin = nullptr;
    QWidget *mInputArea = nullptr;
    DataGrid *mInputGrid = nullptr;
    FieldBinder *mBinder = nullptr;
    QHash<QString, LookupList *> mLookups;
    QHash<QString, QPointer<QWidget>> mLookupAnchors;
    QHBoxLayout *mInputTools = nullptr;
    QHBoxLayout *mInputButtons = nullptr;
};
