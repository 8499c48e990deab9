#pragma once

#include "core/dataset.h"
#include "core/report/report.h"
#include "reports/periodinfochart.h"
#include "rights/screenform.h"
#include "widgets/browselist.h"
#include "widgets/datagrid.h"
#include "widgets/exportdialogue.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class BrowseList;
class Connection;
class Dataset;
class DatePicker;
class DocumentSession;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;
class PeriodInfoScreen;

namespace report {
class ReportLayoutStore;
struct ReportData;
} // namespace report

// ============================================================================================================
// The period information screen: the one frame of the information screens that show, for a date range, how
// much entered, left and remains per item ("Info WIP SoftCones", "Info WIP Celup", "Info WIP Pengeringan",
// "Info Mutasi Stok" ...). A member screen derives from PeriodInfoScreen, fills a PeriodInfoDeclaration in
// its constructor and hands it to declare(); everything else is the frame's:
//
//   header panel, item-kind line, filter panel ("Tgl. Awal", "Tgl. Akhir", the view choice "Jenis WIP" when
//   the member has two views, the row filter check box, "&Refresh", "&Mode Cari", "&Oke", "Spasi (%)" and the
//   row-height spin box 100..400 step 100), the record banner, the grid of the chosen view with its footer
//   totals, the navigator and the buttons "&Kartu Stok", "Design" (design right), "&Export" (export right),
//   "&Print Harian", "Print &Bulanan", "&Close". A print button that no view has a layout for, and "Design"
//   when no view has one, are not shown.
//
// How a member declares itself (see the softcone screen for a complete one):
//
//   PeriodInfoView view;
//   view.name = "Dalam Proses";                          // caption in "Jenis WIP" ("" for a single view)
//   view.table = "orvena_db3.finfo_soft0(:tgl_awal, :tgl_akhir)";   // the report, a function that only
//                                                        //   reads, read as select * from <table> :vfilter
//                                                        //   :vorder with the refreshed dates bound
//   view.params = [](PeriodInfoScreen &s) { ... };       // the member's own :parameters, if any
//   view.columns = {{"KD_ITEM", 10, "KODE"}, {"AWAL", 10, "KG", true, "AWAL"}, ...};
//   view.closings = {{"AKHIR", {"AWAL", "IN_BON_KG", ...}, {"OUT_HASIL_KG", ...}}};   // computed per row
//   view.footers = {{"AWAL", "#,0.00;-#,0.00;-"}, ...};  // totals under their columns (closings included)
//   view.filter = {{"AWAL", "AWAL2", ..., "AKHIR2"}, PeriodInfoFilter::Test::ExactZero};
//   view.exportTitle = "DALAM ZOROVERE SOFTCONES";      // the XLK export's fixed title
//   view.headerText = "Info WIP Softcones - LAPORAN ZOROVERE SOFTCONE"; // header when the view is chosen
//   view.monthly = {"InfoRealisasiPOFrm.bulanan0", [] { return layout(); }};    // "Print &Bulanan"
//   view.daily = {...};                                  // "&Print Harian" (empty: the button does nothing)
//   PeriodInfoDeclaration d;
//   d.componentName = "InfoRealisasiPOFrm"; d.reportCode = "L01"; d.views = {view, ...};
//   d.filterInitiallyOn = true; d.dateCheck = false; d.inputHoursRule = false;
//   declare(d);
//
// The member's own controls go into filterPanel() (after declare()); its own rules are the hooks of the
// declaration (beforeRefresh, stockCard, printParameters) or overrides of the virtual functions below.
//
// Refresh: the input-hours rule and the date check when the member asks for them; then the chosen view is
// read with the sort clause (the window keeps painting; after a short delay a progress box offers "Batal",
// which cancels the server statement), the closing columns are computed per row, and the totals go into the
// footer. A failing or cancelled read shows the database's message (nothing for "Batal") and leaves the
// previous result on show. Sorting, the row filter and search read the report again for the refreshed
// period; a view with a `fill` (a report view over rows a procedure stores first) runs the fill before.
//
// A click on a column title sorts by it and refreshes again; a closing column is refused with "Maaf, tidak
// bisa Urut menurut kolom <FIELD> !". The row filter hides, while its check box is ticked, the rows whose
// tested columns are all zero (exactly, or in their integer part). Identifiers reach SQL only from the
// member's declaration (quoted); values are bound; a typed sort text is accepted only as column names of the
// list (sortText()).
// ============================================================================================================

// A closing column computed per row: the sum of `plus` less the sum of `minus` (nulls count as 0).
struct PeriodInfoClosing {
    QString field;
    QStringList plus;
    QStringList minus;
};

// The row filter of a view: while the check box is ticked, a row is hidden when every one of `fields`
// (stored or closing columns) is zero by `test`.
struct PeriodInfoFilter {
    enum class Test {
        ExactZero,      // the value equals 0 exactly
        IntegerPartZero // the value truncated toward zero is 0 (|value| < 1)
    };
    QStringList fields;
    Test test = Test::ExactZero;
};

// A text or number computed per row for the grid and the prints (not stored, not sortable).
struct PeriodInfoCalculated {
    QString field;
    std::function<QVariant(Dataset &row)> value;
    FieldType type = FieldType::Text;
};

// A footer total: the sum of `field` under its column through the number picture `format`.
struct PeriodInfoFooter {
    QString field;
    QString format;
};

// A print layout: its key in the layout store and its original as declared in code.
struct PeriodInfoLayout {
    QString key;
    std::function<report::Report()> original;
    bool isEmpty() const { return key.isEmpty() || !original; }
};

// The chart of a view, on the screen's page "Grafik", printed after the report and saved as a picture: its
// title and how its series are read for the refreshed period. A point's keys are values of `keyField` of the
// view's rows: a click on the point selects those rows on the grid page.
struct PeriodInfoChart {
    QString title;
    QString keyField = QStringLiteral("kd_item");
    std::function<QVector<PeriodChartSeries>(PeriodInfoScreen &screen, Connection &connection, const QDate &start,
                                             const QDate &end)>
        read;
    bool isEmpty() const { return !read; }
};

// Where "&Lacak" starts "Lacak Batch" from a row of a view: the row's field naming the start and the start's
// kind ("BATCH" a dyeing batch, "LOT" a softcone lot, "NOTA" a document number, "BARIS" a line's
// IBUKTI_DETAIL with its line `family`). `missing` is told when the current row has no such value (blank, "-"
// or "ALL", a row summed over many). Empty: the view's rows name nothing to trace and the button is hidden.
// A batch row names its item and colour too (`itemField`, `colourField`, the colour as the row shows it): the
// trace starts from that item and colour only, as the same batch number is used for other items and colours.
struct PeriodInfoTrace {
    QString field;
    QString kind;
    QString family;
    QString missing;
    QString itemField;
    QString colourField;
    bool isEmpty() const { return field.isEmpty() || kind.isEmpty(); }
};

// One view of a period information screen: the report rows it reads, how they are filled, and how they show.
struct PeriodInfoView {
    QString name;  // caption in "Jenis WIP"; "" when the screen has one view
    // What the rows are read from, as select * from <table>: a set-returning function of the period that
    // only reads, "orvena_db3.finfo_soft1(:tgl_awal, :tgl_akhir)" (the screen's dates of the refresh, and
    // the member's `params`), or a schema-qualified report view that `fill` fills first.
    QString table;
    // The member's own named parameters of `table`, taken at each refresh (bound as given).
    std::function<QVariantMap(PeriodInfoScreen &screen)> params;
    // Fills the report rows of a view for the screen's dates; throws DbError (or Abort) on failure. Unset for
    // a table that computes its rows when read.
    std::function<void(PeriodInfoScreen &screen, Connection &connection)> fill;
    QVector<GridColumn> columns;
    QVector<PeriodInfoClosing> closings;
    QVector<PeriodInfoCalculated> calculated;
    QVector<PeriodInfoFooter> footers;
    PeriodInfoFilter filter;
    // Display formats of the grid cells (field -> picture); the footers' formats when not given.
    QVector<QPair<QString, QString>> cellFormats;
    ExportDialogue::Variant exportVariant = ExportDialogue::Variant::Xlk;
    QString exportTitle;
    bool exportForcesHtml = false; // HTML under the XLK name (drying)
    QString headerText;            // the header panel when this view is chosen ("" keeps it)
    PeriodInfoLayout daily;
    PeriodInfoLayout monthly;
    PeriodInfoChart chart; // none when empty
    PeriodInfoTrace trace; // "&Lacak" from the current row; none when empty
};

struct PeriodInfoDeclaration {
    // Key prefix of the screen's layouts and its grid settings ("InfoRealisasiPOFrm").
    QString componentName;
    // The report code of the signatures in vtransaksi ("L01"); "" reads none.
    QString reportCode;
    QVector<PeriodInfoView> views;
    // "Yang ada transaksinya saja" (or the member's caption); its state at opening.
    QString filterCaption = QStringLiteral("Yang ada transaksinya saja");
    bool filterInitiallyOn = true;
    // Refresh refuses a start after the end with `dateCheckMessage`.
    bool dateCheck = false;
    QString dateCheckMessage = QStringLiteral("Tgl. Akhir harus lebih besar dari Tgl. Awal !");
    // Refresh is refused inside the input window of orvena_db1.hak_jam (JAM1 <= now <= JAM2, "hhmm").
    bool inputHoursRule = false;
    QString inputHoursMessage = QStringLiteral("Waktunya input data !!! Silahkan Browse lagi Setelah Jam ");
    // The header panel at opening; "%1" stands for the menu caption.
    QString openingHeader = QStringLiteral("%1");
    // Grid font and row height kept per user under the window caption (off on the drying screen).
    bool keepsGridSettings = true;
    // "&Export" shows whatever the user's export right (on WIP Jet Dyeing, whose export is not a right).
    bool exportAlways = false;
    // "Spasi (%)" and the row-height box act (off on the drying screen).
    bool fontAndHeightActive = true;
    // More refusals before the fill (after the common ones); false stops without filling.
    std::function<bool(PeriodInfoScreen &screen)> beforeRefresh;
    // "&Kartu Stok" and a double click on a row: the current row of the view on show. Unset: no action.
    std::function<void(PeriodInfoScreen &screen, Dataset &row)> stockCard;
    // More print parameters (beyond the common ones, see printData()).
    std::function<void(PeriodInfoScreen &screen, report::ReportData &data)> printParameters;
};

class PeriodInfoScreen : public QWidget, public ScreenForm {
    Q_OBJECT
public:
    explicit PeriodInfoScreen(DocumentSession &session, QWidget *parent = nullptr);
    ~PeriodInfoScreen() override;

    DocumentSession &session() const { return mSession; }
    const PeriodInfoDeclaration &declaration() const { return mDeclaration; }

    // --- the opening routine's hooks -----------------------------------------------------------------------
    // The stage code of the menu entry.
    void setScreenCodes(const QStringList &codes) override;
    const QString &stageCode() const { return mStageCode; }
    void setHeaderText(const QString &text) override;
    QString headerText() const;
    // Shows "&Export" and "Design" by the rights of the menu item.
    void applyRights(bool exportRight, bool designRight);
    // The menu caption (without hotkey marker) as given at opening.
    const QString &menuCaption() const { return mMenuCaption; }
    void setMenuCaption(const QString &caption) { mMenuCaption = caption; }
    QVector<ScreenGrid> screenGrids() const override;
    // Restores / stores the grid font and row height per view (when the member keeps them).
    void restoreGridSettings();
    void storeGridSettings();

    // --- controls ------------------------------------------------------------------------------------------
    QLabel *headerPanel() const { return mHeaderPanel; }
    QLabel *itemKindLabel() const { return mItemKind; }
    DatePicker *dtpAwal() const { return mStart; }
    DatePicker *dtpAkhir() const { return mEnd; }
    QDate startDate() const;
    QDate endDate() const;
    void setPeriod(const QDate &start, const QDate &end);
    QCheckBox *filterBox() const { return mFilterBox; }
    // The view choice "Jenis WIP" (nullptr with one view).
    QRadioButton *viewButton(int view) const;
    int currentView() const { return mCurrentView; }
    void setCurrentView(int view);
    // The member's own controls go here (beside the filter controls).
    QHBoxLayout *filterPanel() const { return mMemberPanel; }
    QSpinBox *rowHeightBox() const { return mRowHeight; }
    // The row of the grid: a member adds a pane beside the grid here (a history pane).
    QHBoxLayout *resultRow() const { return mResultRow; }
    // Makes the screen's filter panel, grid and buttons the first page ("firstTitle") of a page control and
    // adds `page` after it; a page is usually another period information screen without its own header.
    void addPage(QWidget *page, const QString &title, const QString &firstTitle);
    class QTabWidget *pages() const { return mPages; }
    QLabel *fontLabel() const { return mFontLabel; }
    QPushButton *button(const QString &objectName) const;
    BrowseList *list(int view) const;
    BrowseList *currentList() const { return list(mCurrentView); }
    DataGrid *grid(int view) const;
    Dataset &result(int view) const;
    Dataset &currentResult() const { return result(mCurrentView); }
    // The named parameters the view's rows are read with: the dates of its last refresh (tgl_awal, tgl_akhir)
    // and the member's own `params`; empty before the first refresh. A pane that reads more of the same
    // report (a row's history) binds them too, so that it shows the period on show.
    QVariantMap readParameters(int view) const;
    // The signature row of the report code (TTD1..TTD4, DIV1..DIV4, JAB1..JAB4, DOC_ISO).
    Dataset &QTransaksi() const { return *mTransaksi; }
    bool isSearchMode() const;
    // "" or "order by <field>".
    QString sortClause() const;

    // --- actions (the buttons call these) ------------------------------------------------------------------
    // "&Refresh": false when refused, failed or cancelled (the previous result stays).
    bool BtnRefreshClick();
    void BtnCariClick();
    bool BtnOkeClick();
    // A click on a column title of the view on show.
    bool TitleClick(const QString &field);
    void FilterClick();
    void FontLabelClick();
    void RowHeightChange(int percent);
    // Returns the path written, "" when cancelled or failed.
    QString BtnExportClick();
    void BtnPrintHarianClick();
    void BtnPrintBulananClick();
    void BtnDesignClick();
    void BtnKartuStokClick();
    // "&Lacak": opens "Lacak Batch" started from the current row of the view on show (its trace); a row
    // without the value is told what is missing. Shown only on views with a trace, to users who may open
    // "Lacak Batch".
    void BtnLacakClick();
    void StartDateChange();

    // A typed sort text ("nama_item, warna desc"): each comma-separated part must be a column of the view's
    // result, optionally followed by ASC or DESC; gives "order by ..." with quoted names. Throws Abort with
    // "Maaf, tidak bisa Urut menurut " + the part + " !" for anything else; nothing is run.
    QString sortText(int view, const QString &text) const;
    // Sets the order of a view from a typed sort text (see sortText); false (with the message shown) when
    // refused; the previous order stays.
    bool setSortText(int view, const QString &text);

    // --- fills ---------------------------------------------------------------------------------------------
    // A fill that calls a procedure with the screen's start and end dates (and `more` after them).
    static std::function<void(PeriodInfoScreen &, Connection &)> procedureFill(const QString &procedure,
                                                                              const QVariantList &more = {});
    // Runs `work` on the session's connection (or `on`) as a long fill: the window keeps painting, a progress
    // box with "Batal" shows after `delayMs`; "Batal" cancels the statement (DbError 57014 reaches the caller).
    void runLongFill(const std::function<void(Connection &)> &work, Connection *on = nullptr);
    // "data s/d 10:42:13" while the reports are read from a standby (hidden otherwise), after each read.
    QLabel *dataUpToLabel() const { return mDataUpTo; }
    // Delay before the progress box shows (tests shorten it).
    static int progressDelayMs;
    // The progress box while a fill runs (nullptr otherwise).
    QWidget *progressBox() const { return mProgress; }

    // --- chart ---------------------------------------------------------------------------------------------
    // A stage's closing stock at the end of every day (orvena_db3.fgrafik_tahap, `code` "SOFT0", "SOFT1",
    // "CELUP0", "CELUP1", "KERING0", "KERING1"): kilograms against the left scale and `pieceName` against the
    // right one.
    static PeriodInfoChart stageChart(const QString &code, const QString &title,
                                      const QString &pieceName = QStringLiteral("Pcs"));
    // The page "Grafik" (nullptr when no view has a chart).
    PeriodChartPage *chartPage() const { return mChartPage; }
    // Reads the chart of the view on show for the period of its last refresh, when not read since. A period
    // longer than the server lets a chart cover (366 days) is said on the page instead, with no message box.
    void loadChart();
    // "Simpan &PNG" of the chart page.
    QString BtnSimpanPngClick();
    // Selects, on the grid page, the rows of the view on show whose key is one of `keys`.
    void selectRows(const QStringList &keys);

    // --- printing ------------------------------------------------------------------------------------------
    // The print data of the view on show: rows, company lines (PERUSAHAAN, ALAMAT1, TELEPON1), the
    // signature row (TTD1.., DIV1.., JAB1.., DOC_ISO), TGL_AWAL and TGL_AKHIR ("dd/MM/yyyy" as shown),
    // TGL_AKHIR_PANJANG ("dd mmmm yyyy", Indonesian), PERIODE (start + " s/d " + end), USER (the login name),
    // HEADER, the print stamp; then the member's printParameters.
    void fillPrintData(report::ReportData &data);

signals:
    // A refresh finished and the result is on show.
    void refreshed();

protected:
    void declare(const PeriodInfoDeclaration &declaration);
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The view was chosen (the header follows the view's headerText); members add their own rule.
    virtual void viewChosen(int view);

private:
    struct ViewState;
    void buildView(int index);
    QString filterClause(int view) const;
    QString closingExpression(const PeriodInfoView &view, const QString &field) const;
    bool inputHoursRefuse();
    bool fillCurrent();
    void applyFilter(int view);
    void print(const PeriodInfoLayout &layout);
    QString currentHeader() const;
    void showTraceButton();

    DocumentSession &mSession;
    PeriodInfoDeclaration mDeclaration;
    std::vector<std::unique_ptr<ViewState>> mViews;
    std::unique_ptr<Dataset> mTransaksi;
    std::unique_ptr<report::ReportLayoutStore> mLayoutStore;
    QString mStageCode;
    QString mMenuCaption;
    int mCurrentView = 0;
    bool mFilling = false;
    QPointer<QWidget> mProgress;
    PeriodChartPage *mChartPage = nullptr;
    // The period each view was last refreshed for, and which view's chart is on the page.
    QVector<QPair<QDate, QDate>> mFilledPeriods;
    int mChartView = -1;
    bool mTraceAllowed = false;

    QLabel *mHeaderPanel = nullptr;
    QLabel *mItemKind = nullptr;
    DatePicker *mStart = nullptr;
    DatePicker *mEnd = nullptr;
    QWidget *mViewChoice = nullptr;
    QCheckBox *mFilterBox = nullptr;
    QHBoxLayout *mMemberPanel = nullptr;
    QLabel *mFontLabel = nullptr;
    QLabel *mDataUpTo = nullptr;
    bool mHasLayouts = true; // some view of the declaration has a print layout
    QSpinBox *mRowHeight = nullptr;
    QStackedWidget *mStack = nullptr;
    QHBoxLayout *mButtons = nullptr;
    QHBoxLayout *mResultRow = nullptr;
    QWidget *mBody = nullptr;
    class QTabWidget *mPages = nullptr;
};

// Opens a period information screen as the menu does: looks up the rights of `menuItem`, creates the screen
// with `create`, hands over the stage code (codes[0]), sets the menu caption (without its first "&"), the
// window caption and header (the member's), restores the grid settings, shows it. nullptr when no session.
PeriodInfoScreen *openPeriodInfoScreen(const std::function<PeriodInfoScreen *(DocumentSession &)> &create,
                                       const QString &menuItem, const QString &caption,
                                       const QStringList &codes);
