#pragma once

#include "rights/screenform.h"
#include "widgets/datagrid.h"

#include <QWidget>

class Dataset;
class Field;
class FieldBinder;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TDMFrm;

// What a rights-administration screen declares: its browse list (with the sort substitution :vorder, bound
// parameters only, and the fields it may be sorted by), the edited row and its key, the rights rows of that
// row, and the indentation of the menu names.
struct RightsDeclaration {
    QString caption;       // window caption ("Tipe Menu"); the header panel shows it in upper case
    QString browseSql;     // with :vorder
    QString defaultOrder;  // "order by tipe"
    QStringList sortFields; // the list columns that can be sorted by (stored columns)
    QVector<GridColumn> browseColumns;
    QString masterSql;     // one row, bound by :<keyField>
    QString masterTable;
    QString keyField;
    QString nameField;     // the row's name beside its key in the delete question ("" when the key is the name)
    QString detailSql;     // the rights rows, bound by :<keyField>, ordered by imenu
    QString detailTable;
    QString detailKey;
    int indentUnit = 3;    // blanks per level of the menu names
    int nameWidth = 62;    // width of "NAMA MENU"
};

// The common shape of the menu-type and user screens: a header panel, the current row's name in large
// letters and as a barcode, and two pages.
//
// "Browse" (shown first, empty until "&Refresh"): "Spasi (%)" with a row-height and a font-size spin, the
// banner ("Data : n Records", "Record ke i dari n Records"), the list (a title click orders it by that
// column; other columns are refused with "Maaf, tidak bisa Urut menurut kolom <field> !"), "&Close".
//
// "Input": the member's form over the row that was current in the list, the rights grid of its menu items
// ("NAMA MENU" indented by level, and under "HAK" the four rights "Lihat", "Input", "Export", "Design"
// and the fifth, "Tampil" (a menu entry the standard menu hides is shown and opened only with it), one
// character each; a row whose "Lihat" is "0" shows its rights cells red), "&Buat Menu", a navigator
// (previous, next, cancel, new, save, delete), "&Close". Entering the rights grid saves the row first
// ("Maaf, ada masalah di pengisian MASTER !" when it cannot be saved; it stays in edit).
//
// The four spins start from the session's administration row height and font size; "&Close" on a page
// stores that page's spins there (the transaction-type screen reads the same values).
class RightsScreen : public QWidget, public ScreenForm {
    Q_OBJECT
public:
    ~RightsScreen() override;

    TDMFrm &session() const { return mSession; }
    Dataset &QBrowse() const { return *mBrowse; }
    Dataset &QMaster() const { return *mMaster; }
    Dataset &QDetail() const { return *mDetail; }
    QTabWidget *pages() const { return mPages; }
    QLabel *headerPanel() const { return mHeader; }
    QLabel *nameBand() const { return mNameBand; }
    QLabel *banner() const { return mBanner; }
    DataGrid *wwDBGrid2() const { return mBrowseGrid; }
    DataGrid *wwDBGrid1() const { return mRightsGrid; }
    QSpinBox *wwDBSpinEdit1() const { return mBrowseRows; }
    QSpinBox *wwDBSpinEdit2() const { return mBrowseFont; }
    QSpinBox *wwDBSpinEdit4() const { return mInputRows; }
    QSpinBox *wwDBSpinEdit5() const { return mInputFont; }
    QPushButton *button(const QString &objectName) const;

    static constexpr int InputPage = 0;
    static constexpr int BrowsePage = 1;

    void showBrowsePage() override;
    QVector<ScreenGrid> screenGrids() const override;

    void BtnOkClick();
    void wwDBGrid2TitleButtonClick(const QString &field);
    void TabSheet1Show();
    // Saves the row when it is being edited or inserted; false (after "Maaf, ada masalah di pengisian
    // MASTER !") when it could not be saved.
    bool wwDBGrid1Enter();
    void BtnAmbilDataClick();
    // The navigator; each returns false when the action did not happen (the refusal shown).
    bool navigatePrior();
    bool navigateNext();
    bool cancelRecord();
    bool newRecord();
    bool saveRecord();
    bool deleteRecord();
    // "Hapus data ini (<key> - <name>) ?": the question that names the row "-" would delete.
    QString deleteQuestion() const;

    // The displayed menu name: `name` after `level` indentation units, the indentation cut at 20 characters.
    static QString indentedName(const QString &name, int level, int unit);

protected:
    RightsScreen(TDMFrm &session, RightsDeclaration declaration, QWidget *parent = nullptr);

    const RightsDeclaration &declaration() const { return mDeclaration; }
    // The input page's form (the member's fields) and its button bar.
    QGridLayout *form() const { return mForm; }
    QHBoxLayout *inputButtons() const { return mInputButtons; }
    // Binds the form's editors to the edited row.
    FieldBinder *binder() const { return mBinder; }
    // Runs `action` and shows what it throws; false when it threw.
    bool guarded(const std::function<void()> &action) const;
    // Saves the row when it is being edited; throws what the save throws.
    void saveMasterIfEditing();

    // The member's "&Buat Menu", after the row was saved.
    virtual void BuatMenu() = 0;
    // The menu name and level of a rights row (the member looks them up where they are kept).
    virtual QPair<QString, int> menuOfRow(Dataset &detail) const = 0;
    // After the row of the input page was read.
    virtual void inputLoaded() {}
    // After the row was saved.
    virtual void masterSaved() {}
    virtual void QMasterNewRecord(Dataset &master) { Q_UNUSED(master) }

private:
    void loadBrowse(const QString &order);
    void updateBanner();
    void updateBand();
    void storeSpins(QSpinBox *rows, QSpinBox *font);

    TDMFrm &mSession;
    RightsDeclaration mDeclaration;
    Dataset *mBrowse = nullptr;
    Dataset *mMaster = nullptr;
    Dataset *mDetail = nullptr;
    QString mOrder;
    QLabel *mHeader = nullptr;
    QLabel *mNameBand = nullptr;
    QLabel *mBarcode = nullptr;
    QLabel *mBanner = nullptr;
    QTabWidget *mPages = nullptr;
    DataGrid *mBrowseGrid = nullptr;
    DataGrid *mRightsGrid = nullptr;
    QSpinBox *mBrowseRows = nullptr;
    QSpinBox *mBrowseFont = nullptr;
    QSpinBox *mInputRows = nullptr;
    QSpinBox *mInputFont = nullptr;
    QGridLayout *mForm = nullptr;
    QHBoxLayout *mInputButtons = nullptr;
    FieldBinder *mBinder = nullptr;
};
