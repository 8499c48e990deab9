#pragma once

#include "core/report/report.h"
#include "core/report/reportrenderer.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class ReportLayoutStore;

// "Design": the designer of a screen's report. The user changes column titles, widths, order, alignment
// and visibility, the texts, fonts, places and visibility of the bands' elements, band heights, and the
// paper; the preview beside the controls shows every change at once on the screen's current data. "&Reset"
// puts the original layout back in the designer.
//
// "&Simpan" keeps the layout for every user in the layout store under the report's key (a layout equal to
// the original removes the stored one, so later changes to the original reach the users) and closes the
// designer; a database failure is shown and the designer stays open with the changes. Without a store,
// "&Simpan" only closes the designer and layout() gives the result. "&Batal" closes without keeping
// anything.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    // `original` is the screen's declared layout, `current` the one in use (the stored one or the
    // original). The rows of `data` must outlive the designer.
    ReportDesigner(const Report &original, const Report &current, const ReportData &data,
                   QWidget *parent = nullptr);
    ~ReportDesigner() override;

    // Keeps saved layouts in `store` under `key` (the store must outlive the designer).
    void setStore(ReportLayoutStore *store, const QString &key);

    // The layout as the designer holds it now.
    const Report &layout() const { return mCurrent; }
    const Report &original() const { return mOriginal; }

    // Opens the designer on the layout in use for `key` (stored, else `original`), modally. Returns the
    // layout saved, or nothing when the user cancelled.
    static std::optional<Report> design(ReportLayoutStore &store, const QString &key, const Report &original,
                                        const ReportData &data, QWidget *parent = nullptr);

    // How design() runs the designer it built: the default shows it modally (exec). Tests and scripted
    // runs install their own, which works the designer's controls and ends with save() or reject(); the
    // designer's result decides what design() returns. Returns the previous runner; an empty one restores
    // the default.
    using Runner = std::function<void(ReportDesigner &designer)>;
    static Runner setRunner(Runner runner);

    // The controls, for the keyboard and for tests.
    QTableWidget *columnTable() const { return mColumnTable; }
    QTreeWidget *bandTree() const { return mBandTree; }
    QPrintPreviewWidget *preview() const { return mPreview; }
    // Pages the preview drew last.
    int previewPageCount() const { return mPreviewPages; }

    // Column table columns.
    enum ColumnTableColumn { TitleColumn, FieldColumn, WidthColumn, VisibleColumn, AlignColumn };

    // "&Simpan", "&Reset", and the column order buttons "Naik" and "Turun" (the selected column).
    void save();
    void resetToOriginal();
    void moveColumnUp();
    void moveColumnDown();

private:
    void buildUi();
    void fillColumns();
    void fillBands();
    void fillPage();
    void showSelection();
    void changed();
    void paintPreview(QPrinter *printer);
    void moveColumn(int delta);
    // The band and element (-1 for the band itself) of the tree's current item; band -1 when none.
    std::pair<int, int> selection() const;
    Element *selectedElement();
    Band *selectedBand();
    FontSpec selectedFont() const;
    void applyFont(const FontSpec &font);

    Report mOriginal;
    Report mCurrent;
    ReportData mData;
    ReportLayoutStore *mStore = nullptr;
    QString mKey;
    bool mFilling = false;
    int mPreviewPages = 0;

    QTableWidget *mColumnTable = nullptr;
    QTreeWidget *mBandTree = nullptr;
    QStackedWidget *mProperties = nullptr;
    // band properties
    QDoubleSpinBox *mBandHeight = nullptr;
    QCheckBox *mBandVisible = nullptr;
    // element properties
    QLineEdit *mElementText = nullptr;
    QLineEdit *mElementFormat = nullptr;
    QDoubleSpinBox *mElementX = nullptr;
    QDoubleSpinBox *mElementY = nullptr;
    QDoubleSpinBox *mElementWidth = nullptr;
    QDoubleSpinBox *mElementHeight = nullptr;
    QComboBox *mElementAlign = nullptr;
    QCheckBox *mElementVisible = nullptr;
    // font of the selected band or element
    QFontComboBox *mFontFamily = nullptr;
    QDoubleSpinBox *mFontSize = nullptr;
    QCheckBox *mFontBold = nullptr;
    QCheckBox *mFontItalic = nullptr;
    QCheckBox *mFontUnderline = nullptr;
    // paper
    QComboBox *mPaper = nullptr;
    QComboBox *mOrientation = nullptr;
    QDoubleSpinBox *mMargins[4] = {};

    QPrintPreviewWidget *mPreview = nullptr;
    std::unique_ptr<QPrinter> mPreviewPrinter;
    QPushButton *mSaveButton = nullptr;
    QPushButton *mResetButton = nullptr;
    QPushButton *mCancelButton = nullptr;
};

} // namespace report
