// The header form of the document screen: its editors and their locks, the document shown (opened from the
// list or by "Cari Nota"), a new header's defaults and the posted guard of the header.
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

// Shows the name of the header's division code, asking the database only when the code differs
// from the one last shown. A closed header, or an empty one that is not being edited, yields an
// empty code and clears the label.
void DocumentScreen::showDivisionName()
{
    const Dataset &header = *mMaster;
    const QString code = header.isOpen() && (header.isEditing() || !header.isEmpty())
                             ? header.field(QStringLiteral("kd_div")).asString().trimmed()
                             : QString();
    // The row signals connected in buildHeaderForm call this often, so an unchanged code skips the
    // query.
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

// Keys are lower-cased by lowerName both here and when buildHeaderForm inserts them, so the
// declared spelling's case does not matter. A field without an editor gives null, which callers
// check.
QWidget *DocumentScreen::headerEditor(const QString &field) const
{
    return mHeaderEditors.value(lowerName(field));
}

// Runs when the input page is shown. It opens the document of the browse list's current row unless
// a header is being entered, whose unsaved input would otherwise be replaced.
void DocumentScreen::TabSheet1Show()
{
    if (mMaster->isEditing())
        return; // the open document is being entered
    if (mBrowse->isOpen() && !mBrowse->isEmpty()) {
        const qlonglong ibukti = mBrowse->field(QStringLiteral("ibukti")).asInteger();
        const QString number = mBrowse->field(QStringLiteral("no_nota")).asString();
        loadDocument(ibukti, number);
        // An unnumbered row shows its ibukti instead, e.g. "1234" for ibukti 1234 with an empty
        // no_nota.
        mSearchEdit->setText(number.isEmpty() ? QString::number(ibukti) : number);
    }
    wwDBGrid1UpdateFooter();
}

void DocumentScreen::TabSheet1Exit()
{
    // The open lists are closed so that none stays up over another page.
    closeLists(mLookupLists);
    mSearchEdit->clear();
}

void DocumentScreen::loadDocument(qlonglong ibukti, const QString &number)
{
    closeLists(mLookupLists);
    // A database error is shown and the steps after the try block still run, so the locks and
    // labels follow whatever the header now holds.
    try {
        mMaster->close();
        mMaster->setParam(QStringLiteral("myparam1"), ibukti);
        mMaster->setParam(QStringLiteral("myparam2"), number.isEmpty() ? QVariant() : QVariant(number));
        mMaster->open();
    } catch (const DbError &error) {
        showError(error);
    }
    // A loaded document keeps its lockedOnceLines editors locked; only QMasterNewRecord unlocks
    // them.
    mHeaderLocked = true;
    updateHeaderLocks();
    updateDocumentNumber();
    updateInputState();
    wwDBGrid1UpdateFooter();
}

void DocumentScreen::EditCariKeyDown()
{
    const QString text = mSearchEdit->text().trimmed();
    // The first three characters of the typed text must equal the code. For example, "ABC123"
    // passes only when the code is "ABC". An empty code refuses every search, as happens when no
    // document is open and the screen's own code is not used.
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
    // A line being edited counts as input only once it is modified, so merely entering a cell does
    // not trigger the question.
    const bool input = mMaster->isEditing() || (mDetail->isEditing() && mDetail->isModified());
    if (sameDocument && !input) {
        loadDocument(0, text);
        return;
    }
    // Leaving unsaved input or this screen's own unposted document asks first, as "&Baru" does.
    if (!leaveDocument(kNotPostedCancel, Prompt::Buttons::YesNo, false,
                       mDeclaration.newKeepsUnposted || sameDocument, false)) {
        // After a refusal the box shows the open document again, not a number that was never
        // loaded.
        showSearchNumber();
        return;
    }
    loadDocument(0, text);
}

void DocumentScreen::showSearchNumber()
{
    QString number;
    // A header in Insert state has no stored number, so the box is cleared.
    if (mMaster->isOpen() && !mMaster->isEmpty() && mMaster->state() != Dataset::State::Insert) {
        number = mMaster->field(QStringLiteral("no_nota")).asString();
        if (number.isEmpty())
            number = mMaster->field(QStringLiteral("ibukti")).asString();
    }
    mSearchEdit->setText(number);
}

void DocumentScreen::QMasterNewRecord(Dataset &header)
{
    // Shift and group carry over from the values kept from earlier saves, when any are kept.
    if (!mLastShift.isEmpty())
        header.field(QStringLiteral("shift")).setValue(mLastShift, true);
    if (!mLastGroup.isEmpty())
        header.field(QStringLiteral("grup")).setValue(mLastGroup, true);
    header.field(QStringLiteral("kd_transaksi")).setValue(mTransactionCode, true);
    header.field(QStringLiteral("tgl")).setValue(mSession.serverNow(), true);
    header.field(QStringLiteral("ispost")).setValue(QStringLiteral("0"), true);
    // The signers ttd1 to ttd4 come from the transaction type's row, and only where the header has
    // such a field. An empty transaction type leaves them null.
    if (!mTransaksi->isOpen())
        mTransaksi->open();
    for (int i = 1; i <= 4; ++i) {
        const QString name = QStringLiteral("ttd%1").arg(i);
        if (header.findField(name))
            header.field(name).setValue(mTransaksi->isEmpty() ? QVariant() : mTransaksi->field(name).value(), true);
    }
    mLife.started();
    // The member's defaults run after the common ones, so they can overwrite any of them.
    if (mDeclaration.headerDefaults)
        mDeclaration.headerDefaults(*this, header);
    // A new header has no lines yet, so the lockedOnceLines editors are unlocked.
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
    // Only the value "1" blocks editing; any other value, null included, lets it through.
    if (header.field(QStringLiteral("ispost")).asString() == QLatin1String("1"))
        throw Abort(kPosted);
}

void DocumentScreen::QMasterBeforeDelete(Dataset &header)
{
    // Deleting is blocked by the same posted test as editing.
    if (header.field(QStringLiteral("ispost")).asString() == QLatin1String("1"))
        throw Abort(kPosted);
}

void DocumentScreen::updatePageVisibility()
{
    // The browse and SOP pages hide while an unposted document is open and show when there is none
    // or it is posted. The SOP page also needs sopPage.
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
        // With dateStaysEditable, DateTime editors stay enabled even when locked; other fields
        // follow mHeaderLocked.
        const bool stays = mDeclaration.dateStaysEditable && field.kind == HeaderField::Kind::DateTime;
        if (QWidget *editor = headerEditor(field.field))
            editor->setEnabled(stays || !mHeaderLocked);
    }
}

void DocumentScreen::updateDocumentNumber()
{
    // A new header that is being edited shows its number too. With no document, the label and
    // barcode get an empty number.
    const QString number = mMaster->isOpen() && (!mMaster->isEmpty() || mMaster->isEditing())
                               ? mMaster->field(QStringLiteral("no_nota")).asString()
                               : QString();
    mNumberLabel->setText(number);
    mBarcode->setPixmap(GridExport::barcodePixmap(number, 12));
}

void DocumentScreen::updateInputState()
{
    const bool stored = mMaster->isOpen() && (!mMaster->isEmpty() || mMaster->isEditing());
    // Lines stay read-only without the input right, without a stored or edited header, or once the
    // header is posted.
    mLineGrid->setGridReadOnly(!mInputRight || !stored || headerIsPosted());
    for (const char *name : {"BtnBaru", "BtnSimpan", "BtnBatal"}) {
        // A button the screen lacks is skipped, and the buttons follow only the input right.
        if (QPushButton *b = button(QLatin1String(name)))
            b->setEnabled(mInputRight);
    }
}

// Lays the header editors out in two columns of label and editor pairs, creating each editor by
// its kind and binding it to its field through one FieldBinder.
void DocumentScreen::buildHeaderForm()
{
    const DocumentDeclaration &d = mDeclaration;
    // Header editors.
    auto *headerBox = findChild<QGroupBox *>(QStringLiteral("HeaderBox"));
    auto *grid = qobject_cast<QGridLayout *>(headerBox->layout());
    mBinder = new FieldBinder(mMaster, this);
    // The right is read at each check, so a later change of mInputRight takes effect without
    // rebinding.
    mBinder->canEdit = [this] { return mInputRight; };
    const int character = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    int row = 0;
    int column = 0;
    // This rounds up. For example, 5 fields give 3 per column: rows 0 to 2 fill grid columns 0 and
    // 1, and rows 0 to 1 fill grid columns 2 and 3.
    const int perColumn = (d.headerFields.size() + 1) / 2;
    for (const HeaderField &field : d.headerFields) {
        QWidget *editor = nullptr;
        switch (field.kind) {
        case HeaderField::Kind::Text:
        case HeaderField::Kind::Lookup: {
            auto *line = new QLineEdit(headerBox);
            // Width is capped at 40 characters, measured by the advance of '0', plus 12 pixels.
            // For example, width 20 with a 7-pixel '0' gives 152 pixels.
            line->setMinimumWidth(qMin(field.width, 40) * character + 12);
            mBinder->bindLineEdit(line, field.field);
            line->setReadOnly(field.readOnly);
            // A field nobody types in is no stop on the way through the header.
            if (field.readOnly)
                line->setFocusPolicy(Qt::ClickFocus);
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
            // Tab goes on to the next field, as in every other header field.
            memo->setTabChangesFocus(true);
            mBinder->bindPlainText(memo, field.field);
            editor = memo;
            break;
        }
        }
        editor->setObjectName(field.field);
        mBinder->setCaption(field.field, field.caption);
        mHeaderEditors.insert(lowerName(field.field), editor);
        QWidget *cell = editor;
        // A list field sits in its own cell with a drop arrow. The arrow's name ends in "Drop",
        // which setUpKeyboardFlow uses to take it out of the Tab order.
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
        // The cast succeeds only when kd_div is declared as a Lookup field, whose cell has a
        // horizontal layout. A plain editor's parent uses the grid layout, so no name label is
        // added.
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
    // These three are bound for every member, whatever its declaration.
    mBinder->bindCheckBox(mPosting, QStringLiteral("ispost"));
    mBinder->bindDisplay(mInputTime, QStringLiteral("tgl_insert"));
    mBinder->bindDisplay(mOperator, QStringLiteral("opr_insert"));
}
