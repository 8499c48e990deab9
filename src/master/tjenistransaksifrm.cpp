/*
 * Transaction-type master screen on the shared MasterScreen base. The constructor first declares
 * the browse view, the single-row master query and the key. It then tunes the browse grid from the
 * session's admin values and an INI layout, and builds an edit form whose editors the binder ties
 * to fields. The SOP text edit is not bound. showSop() loads it from the "sinopsis" field,
 * sopEdited() starts editing the row on the first keystroke, and commitEditors() writes its HTML
 * back. The after-scroll, after-cancel and after-post hooks reload it so it always matches the
 * current row.
 */
#include "tjenistransaksifrm.h"

#include "masterprinting.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/inifile.h"
#include "core/prompt.h"
#include "core/report/reportbuilder.h"
#include "session/gridsettings.h"
#include "session/tdmfrm.h"
#include "widgets/fieldbinder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The INI section that holds the browse grid's column layout, read in the constructor and written
// in FormClose.
const QString kLayoutSection = QStringLiteral("JenisTransaksiFrm");

} // namespace

TJenisTransaksiFrm::TJenisTransaksiFrm(TDMFrm &session, QWidget *parent)
    : MasterScreen(session, parent) {
    MasterDeclaration d;
    d.componentName = QStringLiteral("JenisTransaksiFrm");
    d.browseSql = QStringLiteral("select * from orvena_db3.vtransaksi :porder");
    d.browseColumns = {
        {QStringLiteral("kd_transaksi"), 6, QStringLiteral("KODE")},
        {QStringLiteral("prefix"), 9, QStringLiteral("MODEL")},
        {QStringLiteral("nama_transaksi"), 40, QStringLiteral("NAMA TRANSAKSI/ BUKTI")},
        {QStringLiteral("pheader"), 8, QStringLiteral("HEADER")},
        {QStringLiteral("pline"), 6, QStringLiteral("LINE")},
        {QStringLiteral("distribusi"), 54, QStringLiteral("DISTRIBUSI")},
    };
    d.browseCodeField = QStringLiteral("kd_transaksi");
    d.browseSpinStep = 50;
    // The edit form loads a single row chosen by the bound kd_transaksi.
    d.masterSql = QStringLiteral("select a.* from orvena_db3.transaksi a where a.kd_transaksi=:kd_transaksi");
    d.updateTable = QStringLiteral("orvena_db3.transaksi");
    d.keyField = QStringLiteral("kd_transaksi");
    d.searchCaption = QStringLiteral("Kode");
    d.requiredFields = {QStringLiteral("kd_transaksi")};
    d.bandField = QStringLiteral("nama_transaksi");
    d.barcodeField = QStringLiteral("kd_transaksi");
    declare(std::move(d));
    QMaster().defineField(QStringLiteral("kd_transaksi")).setLabel(QStringLiteral("Kode"));

    // The font-size spin beside the row-height spin.
    mFontSize = new QSpinBox(this);
    mFontSize->setObjectName(QStringLiteral("SpinFontSize"));
    // Steps of 2 from 8 reach 8, 10 and 12 with the arrows.
    mFontSize->setRange(8, 12);
    mFontSize->setSingleStep(2);
    browseToolBar()->addWidget(mFontSize);
    // Only the point size changes, so a font family chosen through Label5Click stays.
    connect(mFontSize, &QSpinBox::valueChanged, this, [this](int size) {
        QFont font = wwDBGrid2()->gridFont();
        font.setPointSize(size);
        wwDBGrid2()->setGridFont(font);
    });

    // The session's administration values for the browse grid.
    DataGrid *grid = wwDBGrid2();
    QFont font = grid->gridFont();
    // Each admin value is applied only when set (a non-empty name, a size or height above 0, a
    // valid colour), so otherwise the grid keeps its default.
    if (!session.adminGridFontName.isEmpty())
        font.setFamily(session.adminGridFontName);
    if (session.adminGridFontSize > 0)
        font.setPointSize(session.adminGridFontSize);
    grid->setGridFont(font);
    if (session.adminGridFontColor.isValid())
        setGridFontColor(grid, session.adminGridFontColor);
    if (session.adminGridRowHeight > 0)
        grid->setRowHeightPercent(session.adminGridRowHeight);
    {
        const QSignalBlocker blockRows(wwDBSpinLine2());
        wwDBSpinLine2()->setValue(grid->rowHeightPercent());
        const QSignalBlocker blockSize(mFontSize);
        mFontSize->setValue(qBound(8, grid->gridFont().pointSize(), 12));
    }
    const IniFile layout(layoutFilePath());
    // The layout stored in the INI file is applied after the admin values.
    restoreGridLayout(layout, kLayoutSection, grid);
    connect(button(QStringLiteral("BtnClose2")), &QPushButton::clicked, this,
            &TJenisTransaksiFrm::BtnClose2Click);

    // The form.
    QWidget *area = inputArea();
    auto *form = new QGridLayout;
    // Each editor's object name is its field name; editor() finds them by the lower-cased field
    // name, so these names must stay lower case.
    auto addEdit = [this, area, form](const QString &field, const QString &caption, int row, int column) {
        auto *edit = new QLineEdit(area);
        edit->setObjectName(field);
        binder()->bindLineEdit(edit, field);
        form->addWidget(new QLabel(caption, area), row, column);
        form->addWidget(edit, row, column + 1);
    };
    addEdit(QStringLiteral("kd_transaksi"), QStringLiteral("Kode"), 0, 0);
    addEdit(QStringLiteral("prefix"), QStringLiteral("Model"), 0, 2);
    addEdit(QStringLiteral("nama_transaksi"), QStringLiteral("Nama"), 1, 0);
    addEdit(QStringLiteral("distribusi"), QStringLiteral("Distribusi Dokumen"), 2, 0);
    auto *printHeader = new QCheckBox(QStringLiteral("Print Header"), area);
    printHeader->setObjectName(QStringLiteral("pheader"));
    binder()->bindCheckBox(printHeader, QStringLiteral("pheader"));
    auto *printLine = new QCheckBox(QStringLiteral("Print Line"), area);
    printLine->setObjectName(QStringLiteral("pline"));
    binder()->bindCheckBox(printLine, QStringLiteral("pline"));
    form->addWidget(printHeader, 1, 2, 1, 2);
    form->addWidget(printLine, 2, 2, 1, 2);
    // Rows 3 to 6 hold one signer each, with the ttd, div and jab edits of number i side by side.
    for (int i = 1; i <= 4; ++i) {
        const QString n = QString::number(i);
        addEdit(QStringLiteral("ttd") + n, QStringLiteral("TTD") + n, 2 + i, 0);
        addEdit(QStringLiteral("div") + n, QStringLiteral("Bagian ") + n, 2 + i, 2);
        addEdit(QStringLiteral("jab") + n, QStringLiteral("Jabatan ") + n, 2 + i, 4);
    }

    // The SOP text, with the usual character styles.
    mSop = new QTextEdit(area);
    mSop->setObjectName(QStringLiteral("sinopsis"));
    mSop->setAcceptRichText(true);
    auto *styles = new QHBoxLayout;
    const QVector<QPair<QString, QString>> buttons = {{QStringLiteral("B"), QStringLiteral("BtnBold")},
                                                      {QStringLiteral("I"), QStringLiteral("BtnItalic")},
                                                      {QStringLiteral("U"), QStringLiteral("BtnUnderline")}};
    for (const auto &[caption, name] : buttons) {
        auto *style = new QToolButton(area);
        style->setText(caption);
        style->setObjectName(name);
        style->setCheckable(false);
        styles->addWidget(style);
        // name is copied into the capture because a structured binding cannot be captured directly
        // in a C++17 lambda.
        connect(style, &QToolButton::clicked, this, [this, name = name] {
            QTextCharFormat format;
            const QTextCharFormat current = mSop->currentCharFormat();
            // Each button flips the style of the cursor's current format: weight above Normal goes
            // back to Normal, otherwise to Bold, and italic and underline simply invert.
            if (name == QLatin1String("BtnBold"))
                format.setFontWeight(current.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
            else if (name == QLatin1String("BtnItalic"))
                format.setFontItalic(!current.fontItalic());
            else
                format.setFontUnderline(!current.fontUnderline());
            // Merging applies the change to the selection, or to the text typed next when nothing
            // is selected.
            mSop->mergeCurrentCharFormat(format);
            mSop->setFocus();
        });
    }
    styles->addStretch();
    auto *layoutBox = new QVBoxLayout(area);
    layoutBox->setContentsMargins(0, 0, 0, 0);
    layoutBox->addLayout(form);
    layoutBox->addWidget(new QLabel(QStringLiteral("SOP"), area));
    layoutBox->addLayout(styles);
    layoutBox->addWidget(mSop, 1);
    connect(mSop, &QTextEdit::textChanged, this, &TJenisTransaksiFrm::sopEdited);
}

TJenisTransaksiFrm::~TJenisTransaksiFrm() = default;

QWidget *TJenisTransaksiFrm::editor(const QString &field) const {
    // The lookup is by the lower-cased field name, because the form's editors are named in lower
    // case.
    return inputArea()->findChild<QWidget *>(field.toLower());
}

QString TJenisTransaksiFrm::layoutFilePath() const {
    return session().applicationFolder() + QStringLiteral("KorundalPurchasing.INI");
}

void TJenisTransaksiFrm::Label5Click() {
    // Without a font chooser in the session the click does nothing, and a cancelled choice
    // (nullopt) changes nothing either.
    if (!session().chooseFont)
        return;
    const std::optional<QFont> font = session().chooseFont(this, wwDBGrid2()->gridFont());
    if (!font)
        return;
    wwDBGrid2()->setGridFont(*font);
    // The chosen font and the grid's colour become the session's admin values, so later grids
    // built from them start the same way.
    session().adminGridFontName = font->family();
    session().adminGridFontSize = font->pointSize();
    session().adminGridFontColor = gridFontColor(wwDBGrid2());
    const QSignalBlocker block(mFontSize);
    mFontSize->setValue(qBound(8, font->pointSize(), 12));
}

void TJenisTransaksiFrm::BtnClose2Click() {
    // Keeps the current row height and font size for the session when the screen is closed.
    session().adminGridRowHeight = wwDBSpinLine2()->value();
    session().adminGridFontSize = mFontSize->value();
}

void TJenisTransaksiFrm::FormClose() {
    // Writes the current column layout back to the same INI section the constructor read.
    IniFile layout(layoutFilePath());
    storeGridLayout(layout, kLayoutSection, wwDBGrid2());
}

void TJenisTransaksiFrm::showSop() {
    // The flag makes sopEdited ignore the textChanged that setHtml/setPlainText emit here, which
    // would otherwise start editing the row.
    mShowingSop = true;
    const Dataset &master = QMaster();
    // Without a current row (closed, or empty and not inserting) the editor is cleared.
    const bool hasRow = master.isOpen() && (master.isEditing() || !master.isEmpty());
    const QString text = hasRow ? master.field(QStringLiteral("sinopsis")).asString() : QString();
    // Stored text that looks like rich text is shown as HTML; anything else is shown literally.
    if (Qt::mightBeRichText(text))
        mSop->setHtml(text);
    else
        mSop->setPlainText(text);
    // Users without input rights see the SOP read-only.
    mSop->setReadOnly(!hasInputRight());
    mSopChanged = false;
    mShowingSop = false;
}

void TJenisTransaksiFrm::sopEdited() {
    if (mShowingSop)
        return;
    Dataset &master = QMaster();
    if (!master.isOpen())
        return;
    // The first change puts the row into edit mode. When there is no row or edit() fails, the
    // editor is refilled from the field, undoing the keystroke.
    if (!master.isEditing()) {
        // The first keystroke starts editing the row, as the other editors do.
        if (master.isEmpty() || !guarded([&master] { master.edit(); })) {
            showSop();
            return;
        }
    }
    mSopChanged = true;
}

bool TJenisTransaksiFrm::commitEditors() {
    // Without a change since the last showSop, the field is left untouched.
    if (!mSopChanged)
        return true;
    return guarded([this] {
        Dataset &master = QMaster();
        if (!master.isEditing())
            master.edit();
        // The text is always stored as HTML, so a plain-text SOP becomes HTML the first time it is
        // saved from here.
        master.field(QStringLiteral("sinopsis")).setValue(mSop->toHtml());
        mSopChanged = false;
    });
}

void TJenisTransaksiFrm::inputLoaded() {
    showSop();
}

// Refilling after a scroll keeps the SOP on the row the grid now shows.
void TJenisTransaksiFrm::QMasterAfterScroll(Dataset &master) {
    Q_UNUSED(master)
    showSop();
}

// After a cancel, the refill drops any unsaved SOP text.
void TJenisTransaksiFrm::QMasterAfterCancel(Dataset &master) {
    Q_UNUSED(master)
    showSop();
}

// After a post, the refill shows the stored value and clears the change flag.
void TJenisTransaksiFrm::QMasterAfterPost(Dataset &master) {
    Q_UNUSED(master)
    showSop();
}

report::Report TJenisTransaksiFrm::browseReport() const {
    using namespace report::build;
    // The printed list puts the name before the model column, unlike the browse grid.
    return MasterPrinting::listLayout(
        QStringLiteral("Jenis Transaksi - Daftar"),
        {column(QStringLiteral("KD_TRANSAKSI"), QStringLiteral("KODE"), 14),
         column(QStringLiteral("NAMA_TRANSAKSI"), QStringLiteral("NAMA TRANSAKSI/ BUKTI"), 70),
         column(QStringLiteral("PREFIX"), QStringLiteral("PREFIX"), 18),
         column(QStringLiteral("DISTRIBUSI"), QStringLiteral("DISTRIBUSI"), 78)},
        true);
}
