/*
 * Edits a working copy of a report layout (mCurrent) next to the layout it started from
 * (mOriginal), with tabs for columns, for bands with their elements, and for the page, plus a live
 * print preview. Each editor widget writes straight into mCurrent and then calls changed(), which
 * asks the preview to repaint through paintPreview and report::render. The fill and showSelection
 * methods copy mCurrent into the widgets with mFilling set, so the widgets' change handlers ignore
 * those loads. design() runs the dialog, either modally or through a runner that can be replaced,
 * and returns the edited layout only when the dialog was accepted.
 */
#include "reportdesigner.h"

#include "core/dberror.h"
#include "core/prompt.h"
#include "core/report/reportlayoutstore.h"
#include "reportpreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {

// Each tree item stores its band index under BandRole and its element index under ElementRole;
// band rows store -1 as the element index.
constexpr int BandRole = Qt::UserRole;
constexpr int ElementRole = Qt::UserRole + 1;

// Spin box for lengths in millimetres: from 0 up to the given maximum, in 0.5 steps, shown with
// one decimal.
QDoubleSpinBox *millimetres(QWidget *parent, double maximum) {
    auto *spin = new QDoubleSpinBox(parent);
    spin->setRange(0, maximum);
    spin->setDecimals(1);
    spin->setSingleStep(0.5);
    spin->setSuffix(QStringLiteral(" mm"));
    return spin;
}

// Each entry stores its Qt horizontal alignment flag as int data, which selectAlignment and
// withHorizontal read back.
QComboBox *alignmentCombo(QWidget *parent) {
    auto *combo = new QComboBox(parent);
    combo->addItem(QStringLiteral("Kiri"), int(Qt::AlignLeft));
    combo->addItem(QStringLiteral("Tengah"), int(Qt::AlignHCenter));
    combo->addItem(QStringLiteral("Kanan"), int(Qt::AlignRight));
    return combo;
}

// Only the horizontal bits are compared, and no horizontal bit at all counts as left. A horizontal
// flag that is not in the combo makes findData return -1, which is clamped to index 0 (Kiri).
void selectAlignment(QComboBox *combo, Qt::Alignment alignment) {
    const int horizontal = int(alignment & Qt::AlignHorizontal_Mask);
    const int index = combo->findData(horizontal == int(Qt::AlignLeft) || horizontal == 0 ? int(Qt::AlignLeft)
                                                                                          : horizontal);
    combo->setCurrentIndex(std::max(index, 0));
}

// Replaces the horizontal bits and keeps all the others. For example, AlignRight | AlignVCenter
// with AlignHCenter gives AlignHCenter | AlignVCenter.
Qt::Alignment withHorizontal(Qt::Alignment alignment, int horizontal) {
    return (alignment & ~Qt::AlignHorizontal_Mask) | Qt::Alignment(horizontal);
}

// Tree caption in the form "name (kind)", with the kind given in Indonesian.
QString bandCaption(const Band &band) {
    QString kind;
    switch (band.kind) {
    case BandKind::Title:
        kind = QStringLiteral("Judul");
        break;
    case BandKind::PageHeader:
        kind = QStringLiteral("Kepala Halaman");
        break;
    case BandKind::ColumnHeader:
        kind = QStringLiteral("Judul Kolom");
        break;
    case BandKind::GroupHeader:
        kind = QStringLiteral("Kepala Grup");
        break;
    case BandKind::Detail:
        kind = QStringLiteral("Detail");
        break;
    case BandKind::GroupFooter:
        kind = QStringLiteral("Kaki Grup");
        break;
    case BandKind::Summary:
        kind = QStringLiteral("Ringkasan");
        break;
    case BandKind::PageFooter:
        kind = QStringLiteral("Kaki Halaman");
        break;
    }
    return QStringLiteral("%1 (%2)").arg(band.name, kind);
}

// A static text is shown in double quotes, a system value in angle brackets, and any other
// source's text in square brackets. The element's name, when set, goes in front with ": ". For
// example, name "total" with text "jumlah" gives `total: [jumlah]`. A line shows only its name, or
// "garis" when it has none.
QString elementCaption(const Element &element) {
    QString what;
    switch (element.kind) {
    case ElementKind::Line:
        return element.name.isEmpty() ? QStringLiteral("garis") : element.name;
    case ElementKind::Image:
        what = QStringLiteral("gambar");
        break;
    case ElementKind::Barcode:
        what = QStringLiteral("barcode ") + element.text;
        break;
    case ElementKind::Text:
        switch (element.source) {
        case ValueSource::Static:
            what = QLatin1Char('"') + element.text + QLatin1Char('"');
            break;
        case ValueSource::System:
            what = QLatin1Char('<') + toString(element.system) + QLatin1Char('>');
            break;
        default:
            what = QLatin1Char('[') + element.text + QLatin1Char(']');
            break;
        }
        break;
    }
    return element.name.isEmpty() ? what : element.name + QStringLiteral(": ") + what;
}

// A function-local static shared by design() and setRunner(). When it holds a callable, design()
// hands the dialog to it instead of maximizing the dialog and running exec().
ReportDesigner::Runner &designerRunner() {
    static ReportDesigner::Runner current;
    return current;
}

} // namespace

// original is the layout that reset goes back to, and current is the starting working copy. The
// widgets must exist (buildUi) before the fill methods load them, and the final changed() paints
// the first preview.
ReportDesigner::ReportDesigner(const Report &original, const Report &current, const ReportData &data,
                               QWidget *parent)
    : QDialog(parent)
    , mOriginal(original)
    , mCurrent(current)
    , mData(data)
    , mPreviewPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("ReportDesigner"));
    // The window title falls back to the data's report name when the original layout has no name.
    setWindowTitle(QStringLiteral("Design - ") + (original.name.isEmpty() ? data.reportName : original.name));
    buildUi();
    fillColumns();
    fillBands();
    fillPage();
    changed();
}

ReportDesigner::~ReportDesigner() = default;

void ReportDesigner::setStore(ReportLayoutStore *store, const QString &key) {
    mStore = store;
    mKey = key;
}

std::optional<Report> ReportDesigner::design(ReportLayoutStore &store, const QString &key,
                                             const Report &original, const ReportData &data,
                                             QWidget *parent) {
    ReportDesigner designer(original, store.layoutFor(key, original), data, parent);
    designer.setStore(&store, key);
    if (designerRunner()) {
        // The result is preset to Rejected, so a runner that neither accepts nor rejects leads to
        // std::nullopt.
        designer.setResult(QDialog::Rejected);
        designerRunner()(designer);
    } else {
        designer.setWindowState(designer.windowState() | Qt::WindowMaximized);
        designer.exec();
    }
    if (designer.result() != QDialog::Accepted)
        return std::nullopt;
    return designer.layout();
}

// Returns the runner it replaces, so the caller can put it back afterwards.
ReportDesigner::Runner ReportDesigner::setRunner(Runner runner) {
    Runner previous = std::move(designerRunner());
    designerRunner() = std::move(runner);
    return previous;
}

void ReportDesigner::buildUi() {
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("designerTabs"));

    // Columns: title, field, width, visibility, alignment; order with "Naik" and "Turun".
    auto *columnsPage = new QWidget(tabs);
    mColumnTable = new QTableWidget(0, 5, columnsPage);
    mColumnTable->setObjectName(QStringLiteral("columnTable"));
    mColumnTable->setHorizontalHeaderLabels({QStringLiteral("Judul"), QStringLiteral("Field"),
                                             QStringLiteral("Lebar"), QStringLiteral("Tampil"),
                                             QStringLiteral("Rata")});
    mColumnTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mColumnTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mColumnTable->horizontalHeader()->setSectionResizeMode(TitleColumn, QHeaderView::Stretch);
    connect(mColumnTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Only title edits are handled here; the field column is read-only, and the other cells
        // are widgets. mFilling skips the setItem calls made while fillColumns loads, and the row
        // check keeps the index inside mCurrent.columns.
        if (mFilling || item->column() != TitleColumn || item->row() >= mCurrent.columns.size())
            return;
        mCurrent.columns[item->row()].title = item->text();
        changed();
    });
    auto *up = new QPushButton(QStringLiteral("Naik"), columnsPage);
    up->setObjectName(QStringLiteral("upButton"));
    auto *down = new QPushButton(QStringLiteral("Turun"), columnsPage);
    down->setObjectName(QStringLiteral("downButton"));
    connect(up, &QPushButton::clicked, this, &ReportDesigner::moveColumnUp);
    connect(down, &QPushButton::clicked, this, &ReportDesigner::moveColumnDown);
    auto *orderButtons = new QHBoxLayout;
    orderButtons->addWidget(up);
    orderButtons->addWidget(down);
    orderButtons->addStretch();
    auto *columnsLayout = new QVBoxLayout(columnsPage);
    columnsLayout->addWidget(mColumnTable);
    columnsLayout->addLayout(orderButtons);
    tabs->addTab(columnsPage, QStringLiteral("Kolom"));

    // Bands and their elements, with the properties of the one selected.
    auto *bandsPage = new QWidget(tabs);
    mBandTree = new QTreeWidget(bandsPage);
    mBandTree->setObjectName(QStringLiteral("bandTree"));
    mBandTree->setHeaderHidden(true);
    connect(mBandTree, &QTreeWidget::currentItemChanged, this, [this] { showSelection(); });

    mProperties = new QStackedWidget(bandsPage);
    // Page order matters: showSelection switches to index 0 for nothing selected, 1 for a band and
    // 2 for an element.
    mProperties->addWidget(new QWidget(mProperties)); // nothing selected

    auto *bandPage = new QWidget(mProperties);
    auto *bandForm = new QFormLayout(bandPage);
    mBandHeight = millimetres(bandPage, 300);
    mBandHeight->setObjectName(QStringLiteral("bandHeight"));
    mBandVisible = new QCheckBox(bandPage);
    mBandVisible->setObjectName(QStringLiteral("bandVisible"));
    bandForm->addRow(QStringLiteral("Tinggi"), mBandHeight);
    bandForm->addRow(QStringLiteral("Tampil"), mBandVisible);
    mProperties->addWidget(bandPage);
    connect(mBandHeight, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        // The mFilling check keeps showSelection's setValue from writing the loaded value back and
        // repainting.
        if (Band *band = selectedBand(); band && !mFilling) {
            band->height = value;
            changed();
        }
    });
    connect(mBandVisible, &QCheckBox::toggled, this, [this](bool on) {
        if (Band *band = selectedBand(); band && !mFilling) {
            band->visible = on;
            changed();
        }
    });

    auto *elementPage = new QWidget(mProperties);
    auto *elementForm = new QFormLayout(elementPage);
    mElementText = new QLineEdit(elementPage);
    mElementText->setObjectName(QStringLiteral("elementText"));
    mElementFormat = new QLineEdit(elementPage);
    mElementFormat->setObjectName(QStringLiteral("elementFormat"));
    mElementX = millimetres(elementPage, 500);
    mElementX->setObjectName(QStringLiteral("elementX"));
    mElementY = millimetres(elementPage, 300);
    mElementY->setObjectName(QStringLiteral("elementY"));
    mElementWidth = millimetres(elementPage, 500);
    mElementWidth->setObjectName(QStringLiteral("elementWidth"));
    mElementHeight = millimetres(elementPage, 300);
    mElementHeight->setObjectName(QStringLiteral("elementHeight"));
    mElementAlign = alignmentCombo(elementPage);
    mElementAlign->setObjectName(QStringLiteral("elementAlign"));
    mElementVisible = new QCheckBox(elementPage);
    mElementVisible->setObjectName(QStringLiteral("elementVisible"));
    elementForm->addRow(QStringLiteral("Teks"), mElementText);
    elementForm->addRow(QStringLiteral("Format"), mElementFormat);
    elementForm->addRow(QStringLiteral("Kiri"), mElementX);
    elementForm->addRow(QStringLiteral("Atas"), mElementY);
    elementForm->addRow(QStringLiteral("Lebar"), mElementWidth);
    elementForm->addRow(QStringLiteral("Tinggi"), mElementHeight);
    elementForm->addRow(QStringLiteral("Rata"), mElementAlign);
    elementForm->addRow(QStringLiteral("Tampil"), mElementVisible);
    mProperties->addWidget(elementPage);
    // textEdited fires only on user input, not on setText, so showSelection's loads never come
    // back here; that is why this handler has no mFilling check.
    connect(mElementText, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (Element *element = selectedElement()) {
            // The text of a fixed text; before a value, the text printed in front of it ("Hal : ").
            (element->source == ValueSource::Static ? element->text : element->prefix) = text;
            // The tree caption is rebuilt because elementCaption shows the static text.
            if (QTreeWidgetItem *item = mBandTree->currentItem())
                item->setText(0, elementCaption(*element));
            changed();
        }
    });
    connect(mElementFormat, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (Element *element = selectedElement()) {
            element->format = text;
            changed();
        }
    });
    // Connects a size spin to a QRectF setter chosen by member pointer. setWidth and setHeight
    // keep the left and top edges.
    auto geometrySpin = [this](QDoubleSpinBox *spin, void (QRectF::*setter)(qreal)) {
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, setter](double value) {
            if (Element *element = selectedElement(); element && !mFilling) {
                (element->geometry.*setter)(value);
                changed();
            }
        });
    };
    // Moving keeps the size; the size spins change only width or height.
    connect(mElementX, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (Element *element = selectedElement(); element && !mFilling) {
            element->geometry.moveLeft(value);
            changed();
        }
    });
    connect(mElementY, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (Element *element = selectedElement(); element && !mFilling) {
            element->geometry.moveTop(value);
            changed();
        }
    });
    geometrySpin(mElementWidth, &QRectF::setWidth);
    geometrySpin(mElementHeight, &QRectF::setHeight);
    connect(mElementAlign, &QComboBox::currentIndexChanged, this, [this] {
        if (Element *element = selectedElement(); element && !mFilling) {
            // Only the horizontal bits change, so any vertical alignment already on the element is
            // kept.
            element->alignment = withHorizontal(element->alignment, mElementAlign->currentData().toInt());
            changed();
        }
    });
    connect(mElementVisible, &QCheckBox::toggled, this, [this](bool on) {
        if (Element *element = selectedElement(); element && !mFilling) {
            element->visible = on;
            changed();
        }
    });

    auto *fontBox = new QGroupBox(QStringLiteral("Font"), bandsPage);
    auto *fontForm = new QFormLayout(fontBox);
    mFontFamily = new QFontComboBox(fontBox);
    mFontFamily->setObjectName(QStringLiteral("fontFamily"));
    mFontSize = new QDoubleSpinBox(fontBox);
    mFontSize->setObjectName(QStringLiteral("fontSize"));
    mFontSize->setRange(4, 72);
    mFontSize->setDecimals(1);
    mFontSize->setSingleStep(0.5);
    mFontBold = new QCheckBox(QStringLiteral("Tebal"), fontBox);
    mFontBold->setObjectName(QStringLiteral("fontBold"));
    mFontItalic = new QCheckBox(QStringLiteral("Miring"), fontBox);
    mFontItalic->setObjectName(QStringLiteral("fontItalic"));
    mFontUnderline = new QCheckBox(QStringLiteral("Garis Bawah"), fontBox);
    mFontUnderline->setObjectName(QStringLiteral("fontUnderline"));
    auto *styles = new QHBoxLayout;
    styles->addWidget(mFontBold);
    styles->addWidget(mFontItalic);
    styles->addWidget(mFontUnderline);
    fontForm->addRow(QStringLiteral("Nama"), mFontFamily);
    fontForm->addRow(QStringLiteral("Ukuran"), mFontSize);
    fontForm->addRow(styles);
    // Starts from the selection's effective font, so any FontSpec member without a widget keeps
    // its value. Because applyFont writes to the element when one is selected, an element that
    // inherited its band's font gets its own copy.
    auto fontChanged = [this] {
        if (mFilling)
            return;
        FontSpec font = selectedFont();
        font.family = mFontFamily->currentFont().family();
        font.pointSize = mFontSize->value();
        font.bold = mFontBold->isChecked();
        font.italic = mFontItalic->isChecked();
        font.underline = mFontUnderline->isChecked();
        applyFont(font);
    };
    connect(mFontFamily, &QFontComboBox::currentFontChanged, this, fontChanged);
    connect(mFontSize, &QDoubleSpinBox::valueChanged, this, fontChanged);
    connect(mFontBold, &QCheckBox::toggled, this, fontChanged);
    connect(mFontItalic, &QCheckBox::toggled, this, fontChanged);
    connect(mFontUnderline, &QCheckBox::toggled, this, fontChanged);

    auto *bandsLayout = new QVBoxLayout(bandsPage);
    bandsLayout->addWidget(mBandTree, 1);
    bandsLayout->addWidget(mProperties);
    bandsLayout->addWidget(fontBox);
    tabs->addTab(bandsPage, QStringLiteral("Band"));

    // Paper and margins.
    auto *pagePage = new QWidget(tabs);
    auto *pageForm = new QFormLayout(pagePage);
    mPaper = new QComboBox(pagePage);
    mPaper->setObjectName(QStringLiteral("paper"));
    mPaper->addItems({QStringLiteral("A4"), QStringLiteral("A5")});
    mOrientation = new QComboBox(pagePage);
    mOrientation->setObjectName(QStringLiteral("orientation"));
    mOrientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    pageForm->addRow(QStringLiteral("Ukuran Kertas"), mPaper);
    pageForm->addRow(QStringLiteral("Orientasi"), mOrientation);
    const QString marginNames[4] = {QStringLiteral("Kiri"), QStringLiteral("Atas"), QStringLiteral("Kanan"),
                                    QStringLiteral("Bawah")};
    // The spins are indexed left, top, right, bottom, the same order that QMarginsF's constructor
    // and fillPage use.
    for (int i = 0; i < 4; ++i) {
        mMargins[i] = millimetres(pagePage, 100);
        mMargins[i]->setObjectName(QStringLiteral("margin%1").arg(i));
        pageForm->addRow(QStringLiteral("Margin ") + marginNames[i], mMargins[i]);
        connect(mMargins[i], &QDoubleSpinBox::valueChanged, this, [this] {
            if (mFilling)
                return;
            // Any one spin rebuilds all four margins from the current spin values.
            mCurrent.page.marginsMm = QMarginsF(mMargins[0]->value(), mMargins[1]->value(),
                                                mMargins[2]->value(), mMargins[3]->value());
            changed();
        });
    }
    connect(mPaper, &QComboBox::currentTextChanged, this, [this](const QString &paper) {
        // The preview is only repainted when setPaper returns true.
        if (!mFilling && mCurrent.page.setPaper(paper))
            changed();
    });
    connect(mOrientation, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (mFilling)
            return;
        // Index 1 is "Landscape" in the combo's item order.
        mCurrent.page.landscape = index == 1;
        changed();
    });
    tabs->addTab(pagePage, QStringLiteral("Halaman"));

    // The live preview.
    mPreview = new QPrintPreviewWidget(mPreviewPrinter.get(), this);
    mPreview->setObjectName(QStringLiteral("preview"));
    connect(mPreview, &QPrintPreviewWidget::paintRequested, this, &ReportDesigner::paintPreview);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tabs);
    splitter->addWidget(mPreview);
    // The preview takes all the extra width when the splitter grows.
    splitter->setStretchFactor(1, 1);
    tabs->setMinimumWidth(480);

    mSaveButton = new QPushButton(QStringLiteral("&Simpan"), this);
    mSaveButton->setObjectName(QStringLiteral("saveButton"));
    mResetButton = new QPushButton(QStringLiteral("&Reset"), this);
    mResetButton->setObjectName(QStringLiteral("resetButton"));
    mCancelButton = new QPushButton(QStringLiteral("&Batal"), this);
    mCancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(mSaveButton, &QPushButton::clicked, this, &ReportDesigner::save);
    connect(mResetButton, &QPushButton::clicked, this, &ReportDesigner::resetToOriginal);
    connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(mResetButton);
    buttons->addStretch();
    buttons->addWidget(mSaveButton);
    buttons->addWidget(mCancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(1100, 700);
}

void ReportDesigner::fillColumns() {
    mFilling = true;
    // The current row is remembered so that the selection survives the rebuild.
    const int current = mColumnTable->currentRow();
    mColumnTable->setRowCount(int(mCurrent.columns.size()));
    for (int row = 0; row < mCurrent.columns.size(); ++row) {
        const Column &column = mCurrent.columns.at(row);
        auto *title = new QTableWidgetItem(column.title);
        mColumnTable->setItem(row, TitleColumn, title);
        // Columns fed by a system value show "<no. urut>" in place of a field name, and the field
        // cell cannot be edited.
        auto *field = new QTableWidgetItem(column.source == ValueSource::System ? QStringLiteral("<no. urut>")
                                                                                : column.field);
        field->setFlags(field->flags() & ~Qt::ItemIsEditable);
        mColumnTable->setItem(row, FieldColumn, field);

        auto *width = millimetres(mColumnTable, 300);
        width->setValue(column.width);
        // The handler captures the row index by value, so after columns are reordered the table
        // must be filled again for the widgets to point at the right columns.
        connect(width, &QDoubleSpinBox::valueChanged, this, [this, row](double value) {
            if (mFilling)
                return;
            mCurrent.columns[row].width = value;
            changed();
        });
        mColumnTable->setCellWidget(row, WidthColumn, width);

        auto *visible = new QCheckBox(mColumnTable);
        visible->setChecked(column.visible);
        connect(visible, &QCheckBox::toggled, this, [this, row](bool on) {
            if (mFilling)
                return;
            mCurrent.columns[row].visible = on;
            changed();
        });
        mColumnTable->setCellWidget(row, VisibleColumn, visible);

        auto *align = alignmentCombo(mColumnTable);
        selectAlignment(align, column.alignment);
        connect(align, &QComboBox::currentIndexChanged, this, [this, row, align] {
            if (mFilling)
                return;
            mCurrent.columns[row].alignment =
                withHorizontal(mCurrent.columns[row].alignment, align->currentData().toInt());
            changed();
        });
        mColumnTable->setCellWidget(row, AlignColumn, align);
    }
    if (current >= 0 && current < mColumnTable->rowCount())
        mColumnTable->setCurrentCell(current, TitleColumn);
    mFilling = false;
}

// mFilling is held during clear and repopulation, so currentItemChanged does not reach
// showSelection for each intermediate state. showSelection then runs once at the end, after the
// flag is cleared.
void ReportDesigner::fillBands() {
    mFilling = true;
    mBandTree->clear();
    for (int b = 0; b < mCurrent.bands.size(); ++b) {
        const Band &band = mCurrent.bands.at(b);
        auto *bandItem = new QTreeWidgetItem(mBandTree, {bandCaption(band)});
        bandItem->setData(0, BandRole, b);
        bandItem->setData(0, ElementRole, -1);
        for (int e = 0; e < band.elements.size(); ++e) {
            auto *elementItem = new QTreeWidgetItem(bandItem, {elementCaption(band.elements.at(e))});
            elementItem->setData(0, BandRole, b);
            elementItem->setData(0, ElementRole, e);
        }
    }
    mBandTree->expandAll();
    mFilling = false;
    showSelection();
}

void ReportDesigner::fillPage() {
    mFilling = true;
    // Any paper other than "A5" is shown as A4, index 0.
    mPaper->setCurrentIndex(mCurrent.page.paper == QLatin1String("A5") ? 1 : 0);
    mOrientation->setCurrentIndex(mCurrent.page.landscape ? 1 : 0);
    const QMarginsF &m = mCurrent.page.marginsMm;
    const double values[4] = {m.left(), m.top(), m.right(), m.bottom()};
    for (int i = 0; i < 4; ++i)
        mMargins[i]->setValue(values[i]);
    mFilling = false;
}

// Returns {-1, -1} when no item is current, and {band, -1} for a band row.
std::pair<int, int> ReportDesigner::selection() const {
    const QTreeWidgetItem *item = mBandTree->currentItem();
    if (!item)
        return {-1, -1};
    return {item->data(0, BandRole).toInt(), item->data(0, ElementRole).toInt()};
}

Band *ReportDesigner::selectedBand() {
    const auto [band, element] = selection();
    if (band < 0 || band >= mCurrent.bands.size())
        return nullptr;
    return &mCurrent.bands[band];
}

// An element is only returned when its band index is valid too; a band row's -1 fails the element
// check.
Element *ReportDesigner::selectedElement() {
    const auto [band, element] = selection();
    Band *b = selectedBand();
    if (!b || element < 0 || element >= b->elements.size())
        return nullptr;
    return &b->elements[element];
}

// An element without its own font uses its band's font; selectedBand cannot be null there because
// selectedElement found the band. const_cast lets this const method reuse the non-const selectors.
FontSpec ReportDesigner::selectedFont() const {
    auto *self = const_cast<ReportDesigner *>(this);
    if (const Element *element = self->selectedElement())
        return element->font.value_or(self->selectedBand()->font);
    if (const Band *band = self->selectedBand())
        return band->font;
    return FontSpec();
}

// With nothing selected nothing changes and the preview is not repainted.
void ReportDesigner::applyFont(const FontSpec &font) {
    if (Element *element = selectedElement())
        element->font = font;
    else if (Band *band = selectedBand())
        band->font = font;
    else
        return;
    changed();
}

void ReportDesigner::showSelection() {
    if (mFilling)
        return;
    // While set, every widget handler skips its write, so loading values changes neither mCurrent
    // nor the preview.
    mFilling = true;
    const Band *band = selectedBand();
    const Element *element = selectedElement();
    if (element) {
        mProperties->setCurrentIndex(2);
        mElementText->setText(element->source == ValueSource::Static ? element->text : element->prefix);
        mElementFormat->setText(element->format);
        // Format is only editable for elements that print a value, not for fixed text.
        mElementFormat->setEnabled(element->source != ValueSource::Static);
        mElementX->setValue(element->geometry.x());
        mElementY->setValue(element->geometry.y());
        mElementWidth->setValue(element->geometry.width());
        mElementHeight->setValue(element->geometry.height());
        selectAlignment(mElementAlign, element->alignment);
        mElementVisible->setChecked(element->visible);
    } else if (band) {
        mProperties->setCurrentIndex(1);
        mBandHeight->setValue(band->height);
        mBandVisible->setChecked(band->visible);
    } else {
        mProperties->setCurrentIndex(0);
    }
    const FontSpec font = selectedFont();
    mFontFamily->setCurrentFont(font.toFont());
    mFontSize->setValue(font.pointSize);
    mFontBold->setChecked(font.bold);
    mFontItalic->setChecked(font.italic);
    mFontUnderline->setChecked(font.underline);
    // The font controls are disabled when nothing is selected, because applyFont would have no
    // target.
    for (QWidget *w :
         std::initializer_list<QWidget *>{mFontFamily, mFontSize, mFontBold, mFontItalic, mFontUnderline})
        w->setEnabled(band != nullptr);
    mFilling = false;
}

void ReportDesigner::changed() {
    // Every edit repaints the whole preview from mCurrent.
    mPreview->updatePreview();
}

void ReportDesigner::paintPreview(QPrinter *printer) {
    setUpPrinter(*printer, mCurrent.page);
    try {
        mPreviewPages = report::render(mCurrent, mData, *printer);
    } catch (const ReportError &) {
        // A layout that cannot be rendered leaves an empty preview instead of throwing out of the
        // paint handler.
        mPreviewPages = 0;
    }
}

void ReportDesigner::moveColumn(int delta) {
    const int row = mColumnTable->currentRow();
    const int target = row + delta;
    // Moves outside the table are ignored. For example, "Naik" on row 0 gives target -1 and does
    // nothing.
    if (row < 0 || target < 0 || target >= mCurrent.columns.size())
        return;
    mCurrent.columns.swapItemsAt(row, target);
    // The refill rebinds the per-row widgets' captured row indices after the swap, and the moved
    // row is then selected at its new place.
    fillColumns();
    mColumnTable->setCurrentCell(target, TitleColumn);
    changed();
}

void ReportDesigner::moveColumnUp() {
    moveColumn(-1);
}

void ReportDesigner::moveColumnDown() {
    moveColumn(1);
}

void ReportDesigner::resetToOriginal() {
    // This only restores the working copy and the widgets; nothing is saved until "&Simpan" is
    // pressed.
    mCurrent = mOriginal;
    fillColumns();
    fillBands();
    fillPage();
    changed();
}

void ReportDesigner::save() {
    if (mStore) {
        try {
            // A layout equal to the original removes the stored entry instead of saving a copy of
            // it.
            if (mCurrent == mOriginal)
                mStore->remove(mKey);
            else
                mStore->save(mKey, mCurrent);
        } catch (const DbError &error) {
            showDatabaseError(error);
            // The dialog stays open after a database error, so the edits are not lost.
            return;
        }
    }
    accept();
}

} // namespace report
