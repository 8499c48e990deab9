// The line grid of the document screen and its editor: entering the grid (which stores the header), new,
// saved and deleted lines, their defaults and rules, the lookup lists of the cells and the footers.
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

void DocumentScreen::Label14Click()
{
    chooseGridFont(mSession, mLineGrid);
}

// Entering the grid first stores the header through storeHeader(). If that fails, the clerk is
// warned, focus returns to the reference editor and the entry is refused. Then, for an open,
// writable, still empty line set under a stored unposted header with no line already in entry, a
// first line is appended so typing can begin at once.
bool DocumentScreen::wwDBGrid1Enter()
{
    if (!mMaster->isOpen())
        return false;
    // The header is stored as it stands, never posted: the lines are being worked on.
    if (mMaster->isEditing()) {
        // A "Posting" ticked before the lines are in is not kept silently: the header is stored unposted and
        // the clerk is told to tick it again when the lines are saved.
        const bool tickDropped = postingRequested();
        if (!storeHeader()) {
            showMessage(kMasterProblem, Prompt::Icon::Warning);
            if (QWidget *reference = headerEditor(mDeclaration.referenceField))
                reference->setFocus();
            return false;
        }
        if (tickDropped)
            showMessage(kPostingAfterLines, Prompt::Icon::Information);
    }
    // A line already in entry, or any existing row, means no extra line is appended.
    if (!mDetail->isEditing() && mDetail->isOpen() && mDetail->rowCount() == 0 && !mDetail->isReadOnly() &&
        !headerIsPosted() && !mMaster->isEmpty())
        appendLine();
    return true;
}

bool DocumentScreen::appendLine()
{
    // A line in entry is saved first; if that save is refused, it stays in entry and no new line
    // is added.
    if (mDetail->isEditing() && !saveLine())
        return false;
    try {
        // An Abort with an empty message is dropped silently; a DatasetError is taken as a
        // read-only line set and shows nothing.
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
    // The open cell editor is committed into the dataset first; if its text is rejected, nothing
    // is posted.
    if (!mLineGrid->commitEditor())
        return false;
    // With no line in entry, there is nothing left to store and the save counts as done.
    if (!mDetail->isEditing())
        return true;
    // post() runs QDetailBeforePost and its line rules; any Abort or database error is shown by
    // changeOrTell.
    if (changeOrTell([this] { mDetail->post(); }))
        return true;
    // The line stays in entry; the keyboard goes back to it (not to the button that saved, nor wherever the
    // closed message leaves it), so the clerk corrects it without the mouse.
    mLineGrid->view()->setFocus(Qt::OtherFocusReason);
    return false;
}

bool DocumentScreen::deleteLine()
{
    if (!mDetail->isOpen() || mDetail->isEmpty())
        return false;
    return changeOrTell([this] {
        // A line that is not stored yet only needs cancelling, and the footer is recomputed for
        // the remaining rows.
        if (mDetail->state() == Dataset::State::Insert) {
            mDetail->cancel();
            wwDBGrid1UpdateFooter();
            return;
        }
        // An edited stored line is cancelled before remove(), so the stored row is deleted rather
        // than the pending edit.
        if (mDetail->isEditing())
            mDetail->cancel();
        mDetail->remove();
    });
}

bool DocumentScreen::wwDBGrid1CtrlDelete()
{
    if (!mDetail->isOpen() || mDetail->isEmpty() || mDetail->isReadOnly() || !mInputRight)
        return false;
    if (headerIsPosted()) {
        showMessage(kPosted, Prompt::Icon::Warning);
        return false;
    }
    // A new line that nothing was typed into (unmodified, no cell editor open) is deleted without
    // asking.
    const bool untouched = mDetail->state() == Dataset::State::Insert && !mDetail->isModified() &&
                           !mLineGrid->isEditing();
    if (!untouched && !askYesNo(kDeleteLine))
        return false;
    return deleteLine();
}

bool DocumentScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (pageKeyFilter(watched, event))
        return true;
    if (watched == mLineGrid->view() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+Delete on the grid view is handled here and always consumed, even when the delete
        // is refused, so the view never gets the key itself.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            runGuarded([this] { wwDBGrid1CtrlDelete(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentScreen::QDetailBeforeChange(Dataset &)
{
    // Every change to a line of a posted header is aborted with kPosted; the caller's catch shows
    // that message.
    if (headerIsPosted())
        throw Abort(kPosted);
}

void DocumentScreen::QDetailNewRecord(Dataset &line)
{
    // The line takes the header's ibukti only when its own is still null, so an existing value is
    // never overwritten.
    if (Field *ibukti = line.findField(QStringLiteral("ibukti")); ibukti && ibukti->isNull())
        ibukti->setValue(mMaster->field(QStringLiteral("ibukti")).value(), true);
    // The sub-location starts as the stage code followed by "-00000"; for a stage code S this
    // gives "S-00000".
    if (line.findField(QStringLiteral("kd_sub_lokasi")))
        line.field(QStringLiteral("kd_sub_lokasi"))
            .setValue(stageCode(mDeclaration.lineLocationStage) + QStringLiteral("-00000"), true);
    if (mDeclaration.lineDefaults)
        mDeclaration.lineDefaults(*this, line);
    // Once a line has been started, the header is locked.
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
    // Footers are cleared first, so they stay empty when there is no totals SQL, no header, or
    // only a new header with no stored ibukti to sum over.
    if (mDeclaration.totalsSql.isEmpty() || !mMaster->isOpen() || mMaster->isEmpty() ||
        mMaster->state() == Dataset::State::Insert)
        return;
    try {
        // The query is closed before the parameter is set, so it runs again for the current
        // header.
        mTotal->close();
        mTotal->setParam(QStringLiteral("ibukti"), mMaster->field(QStringLiteral("ibukti")).value());
        mTotal->open();
    } catch (const DbError &error) {
        showError(error);
        return;
    }
    for (const FooterSum &sum : std::as_const(mDeclaration.lineFooters)) {
        // An empty totals result shows 0 under every footer field.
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
    // A line id is taken only from a line in Browse state; a line still in entry is skipped in
    // favour of the note number.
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

bool DocumentScreen::openLookup(const QString &field, const QString &typedText)
{
    LookupList *list = lookupList(field);
    if (!list)
        return false;
    // The list is anchored to the current grid cell when the field is a grid column with a current
    // row, otherwise to the header editor, otherwise to an empty rectangle.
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
