// Saving and posting on the document screen, over the document's life (DocumentLife): "&Baru", "&Simpan",
// "Ba&tal", "&Hapus", the header's save rules and numbering, posting, and leaving or closing a document.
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

bool DocumentScreen::headerIsPosted() const
{
    if (!mMaster->isOpen() || mMaster->isEmpty() || mMaster->state() == Dataset::State::Insert)
        return false;
    const Field *ispost = mMaster->findField(QStringLiteral("ispost"));
    const QVariant stored = ispost ? mMaster->valueAt(mMaster->currentRow(), ispost->index()) : QVariant();
    return stored.toString().trimmed() == QLatin1String("1");
}

bool DocumentScreen::isOwnDocument() const
{
    if (!mMaster->isOpen() || mMaster->isEmpty() || mMaster->state() == Dataset::State::Insert)
        return false;
    const Field &ibukti = mMaster->field(QStringLiteral("ibukti"));
    return mOwnDocuments.contains(mMaster->valueAt(mMaster->currentRow(), ibukti.index()).toLongLong()) &&
           !headerIsPosted();
}

bool DocumentScreen::leaveDocument(const QString &question, Prompt::Buttons buttons, bool askForUnposted,
                                   bool keepOwnDocument, bool closing)
{
    if (!mMaster->isOpen())
        return true;
    const bool inserting = mMaster->state() == Dataset::State::Insert;
    const bool stored = !inserting && !mMaster->isEmpty();
    const bool input = mMaster->isEditing() || (mDetail->isEditing() && mDetail->isModified());
    const bool own = isOwnDocument();
    const bool unposted = stored && !headerIsPosted();
    if (!input && !own && !(askForUnposted && unposted))
        return true;
    const bool yes = Prompt::instance().ask(question, buttons) ==
                     (buttons == Prompt::Buttons::YesNo ? Prompt::Answer::Yes : Prompt::Answer::Ok);
    if (!yes)
        return false;
    if (mDetail->isEditing())
        mDetail->cancel();
    if (mMaster->isEditing())
        mMaster->cancel();
    if (!own || keepOwnDocument)
        return true;
    if (deleteStoredHeader())
        return true;
    // The server kept the document: it stays stored, and a closing screen still closes.
    return closing;
}

void DocumentScreen::BtnBaruClick()
{
    if (mMaster->isReadOnly())
        return;
    // Only a document this screen created is deleted; one opened from the list stays stored.
    if (!leaveDocument(kNotPostedCancel, Prompt::Buttons::YesNo, true, mDeclaration.newKeepsUnposted, false))
        return;
    try {
        if (!mMaster->isOpen()) {
            mMaster->setParam(QStringLiteral("myparam1"), -1);
            mMaster->setParam(QStringLiteral("myparam2"), QVariant());
            mMaster->open();
        }
        mMaster->append();
    } catch (const Abort &refusal) {
        if (!refusal.message().isEmpty())
            showMessage(refusal.message(), Prompt::Icon::Warning);
        return;
    } catch (const DbError &error) {
        showError(error);
        return;
    }
    mPages->setCurrentIndex(InputPage);
    if (QWidget *reference = headerEditor(mDeclaration.referenceField))
        reference->setFocus();
}

bool DocumentScreen::deleteStoredHeader()
{
    try {
        Transaction transaction(mSession.connection());
        mSession.connection().exec(
            QStringLiteral("delete from %1 where ibukti = $1").arg(mDeclaration.family.lineTable),
            {mMaster->field(QStringLiteral("ibukti")).value()}, QStringLiteral("delete the document's lines"));
        mMaster->remove();
        transaction.commit();
        return true;
    } catch (const DbError &error) {
        showDatabaseError(error, Prompt::Icon::Warning);
    } catch (const std::exception &error) {
        // A refusal or a read-only header.
        const QString text = guardedMessage(error);
        if (!text.isEmpty())
            showMessage(text, Prompt::Icon::Warning);
    }
    // The lines are still there (the delete was rolled back); show them as they are.
    try {
        mDetail->refresh();
        wwDBGrid1UpdateFooter();
    } catch (const std::exception &) {
    }
    return false;
}

bool DocumentScreen::BtnSimpanClick()
{
    if (!mMaster->isOpen())
        return true;
    if (mMaster->isEditing()) {
        if (!mBinder->commit())
            return false;
        if (postingRequested())
            return postDocument();
        if (!saveHeader())
            return false;
    }
    // The line being typed is stored too, or refused with its reason: the grid shows only what is stored. A
    // new line nothing was typed into stays for the clerk to fill.
    if (mDetail->state() == Dataset::State::Insert && !mDetail->isModified() && !mLineGrid->isEditing())
        return true;
    const int row = mLineGrid->currentRow();
    const int column = mLineGrid->currentColumn();
    if (!saveTypedLine())
        return false;
    // The cursor stays on the line just stored, so the clerk goes on from there.
    if (mLineGrid->currentRow() < 0 && row >= 0 && row < mDetail->rowCount())
        mLineGrid->setCurrentCell(row, qMax(0, column));
    return true;
}

bool DocumentScreen::saveTypedLine()
{
    if (mDetail->state() == Dataset::State::Insert && !mDetail->isModified() && !mLineGrid->isEditing()) {
        // A new line nothing was typed into is dropped, so that it does not stay as an empty row.
        mDetail->cancel();
        return true;
    }
    if (!mDetail->isEditing() && !mLineGrid->isEditing())
        return true;
    return saveLine();
}

bool DocumentScreen::saveHeader()
{
    return changeOrTell([this] { mMaster->post(); });
}

bool DocumentScreen::changeOrTell(const std::function<void()> &change)
{
    try {
        change();
        return true;
    } catch (const Abort &refusal) {
        if (!refusal.message().isEmpty())
            showMessage(refusal.message(), Prompt::Icon::Warning);
    } catch (const DbError &error) {
        showError(error);
    }
    return false;
}

bool DocumentScreen::postingRequested() const
{
    return mMaster->isOpen() && mMaster->isEditing() &&
           mMaster->field(QStringLiteral("ispost")).asString() == QLatin1String("1") && !headerIsPosted();
}

bool DocumentScreen::headerHasInput() const
{
    if (!mMaster->isEditing())
        return false;
    if (mMaster->state() == Dataset::State::Insert)
        return true;
    const int row = mMaster->currentRow();
    for (int i = 0; i < mMaster->fieldCount(); ++i) {
        const Field &field = mMaster->fieldAt(i);
        if (!field.isStored() || field.name().compare(QLatin1String("ispost"), Qt::CaseInsensitive) == 0)
            continue;
        const QVariant stored = mMaster->valueAt(row, i);
        const QVariant typed = field.value();
        if (stored.isNull() != typed.isNull() || (!stored.isNull() && stored != typed))
            return true;
    }
    return false;
}

void DocumentScreen::untickPosting()
{
    if (!mMaster->isEditing())
        return;
    Field &ispost = mMaster->field(QStringLiteral("ispost"));
    const QString stored = mMaster->state() == Dataset::State::Insert
                               ? QStringLiteral("0")
                               : mMaster->valueAt(mMaster->currentRow(), ispost.index()).toString();
    if (ispost.asString() != stored)
        ispost.setValue(stored.isEmpty() ? QStringLiteral("0") : stored, true);
    mBinder->refresh();
}

void DocumentScreen::restoreHeader()
{
    mRestoringHeader = true;
    mMaster->cancel();
    mRestoringHeader = false;
    mBinder->refresh();
}

bool DocumentScreen::storeHeader()
{
    if (!mMaster->isOpen() || !mMaster->isEditing())
        return true;
    if (!mBinder->commit())
        return false;
    // Storing never posts: a ticked "Posting" waits for "&Simpan".
    untickPosting();
    if (!headerHasInput()) {
        restoreHeader();
        return true;
    }
    return saveHeader();
}

bool DocumentScreen::postDocument()
{
    closeLists(mLookupLists);
    // What is typed is saved first, unposted: the header, then the line being entered (a new line nothing
    // was typed into is dropped, so that it does not stay as an empty row). A refusal on the way shows its
    // message and leaves "Posting" unticked.
    if (!storeHeader())
        return false;
    if (!saveTypedLine())
        return false;
    switch (mLife.checkPost()) {
    case DocumentLife::PostCheck::Ready:
        break;
    case DocumentLife::PostCheck::NoLines:
    case DocumentLife::PostCheck::NotStored:
        showMessage(kNoLines, Prompt::Icon::Warning);
        return false;
    case DocumentLife::PostCheck::Posted:
        return true;
    default:
        showMessage(kLinesFirst, Prompt::Icon::Warning);
        return false;
    }
    mLife.beginPost();
    QString refusal;
    QString detail;
    Prompt::Icon icon = Prompt::Icon::Warning;
    try {
        mMaster->edit();
        mMaster->field(QStringLiteral("ispost")).setValue(QStringLiteral("1"));
        mMaster->post();
        return true;
    } catch (const Abort &refused) {
        refusal = refused.message();
    } catch (const DbError &error) {
        refusal = error.userText();
        detail = error.technicalText();
        icon = Prompt::Icon::Error;
    }
    // Refused: the document stays as stored, "Posting" unticked; the message is shown once.
    if (mMaster->isEditing())
        restoreHeader();
    mLife.postRefused(refusal);
    updatePageVisibility();
    updateInputState();
    if (!refusal.isEmpty())
        Prompt::instance().detailedMessage(refusal, detail, icon);
    return false;
}

int DocumentScreen::storedLineCount() const
{
    if (!mDetail->isOpen())
        return 0;
    return mDetail->rowCount() - (mDetail->state() == Dataset::State::Insert ? 1 : 0);
}

void DocumentScreen::followOpenedHeader()
{
    if (!mMaster->isOpen() || mMaster->isEmpty() || mMaster->state() == Dataset::State::Insert)
        mLife.closed();
    else
        mLife.opened(headerIsPosted(), storedLineCount());
}

QString DocumentScreen::documentName() const
{
    const auto text = [this](const char *field) {
        const Field *f = mMaster->findField(QLatin1String(field));
        return f ? mMaster->valueAt(mMaster->currentRow(), f->index()).toString().trimmed() : QString();
    };
    QString name = text("kd_transaksi") + QStringLiteral(" No. Reg ") + text("ibukti");
    if (const QString number = text("no_nota"); !number.isEmpty())
        name += QStringLiteral(", No. Nota ") + number;
    const Field *date = mMaster->findField(QStringLiteral("tgl"));
    const QDateTime when = date ? mMaster->valueAt(mMaster->currentRow(), date->index()).toDateTime() : QDateTime();
    if (when.isValid())
        name += QStringLiteral(" tanggal ") + formatDate(when.date(), QStringLiteral("dd/mm/yyyy"));
    name += QStringLiteral(" (%1 baris").arg(storedLineCount());
    if (const QString who = text("opr_insert"); !who.isEmpty())
        name += QStringLiteral(", input oleh ") + who;
    return name + QLatin1Char(')');
}

void DocumentScreen::BtnHapusClick()
{
    if (!mInputRight || mMaster->isReadOnly() || !mLife.isStored())
        return;
    if (mLife.isPosted()) {
        showMessage(kPosted, Prompt::Icon::Warning);
        return;
    }
    if (!askYesNo(QStringLiteral("Hapus dokumen %1 ?").arg(documentName())))
        return;
    const qlonglong ibukti = mMaster->valueAt(mMaster->currentRow(), mMaster->field(QStringLiteral("ibukti")).index())
                                 .toLongLong();
    if (mDetail->isEditing())
        mDetail->cancel();
    if (mMaster->isEditing())
        restoreHeader();
    if (deleteStoredHeader())
        mOwnDocuments.remove(ibukti);
}

void DocumentScreen::BtnBatalClick()
{
    const bool newHeader = mMaster->state() == Dataset::State::Insert;
    if (mDetail->isEditing())
        mDetail->cancel();
    if (mMaster->isEditing())
        mMaster->cancel();
    mBinder->refresh();
    // A new document given up: the screen goes back to the document it showed before, read again as it is
    // stored with its lines, so that its life (post it, delete it, add lines) goes on; or to no document.
    if (newHeader && mMaster->isOpen() && !mMaster->isEmpty()) {
        const qlonglong ibukti = mMaster->field(QStringLiteral("ibukti")).asInteger();
        loadDocument(ibukti, QString());
        showSearchNumber();
    }
}

void DocumentScreen::QMasterBeforePost(Dataset &header)
{
    mSavingNewHeader = header.state() == Dataset::State::Insert;
    // Every attempt remembers shift and group for the next new header.
    mLastShift = header.field(QStringLiteral("shift")).asString();
    mLastGroup = header.field(QStringLiteral("grup")).asString();
    if (header.field(QStringLiteral("tgl")).isNull())
        throw Abort(QStringLiteral("TANGGAL harus diisi !"));
    if (isBlank(header, QStringLiteral("kd_div")))
        throw Abort(QStringLiteral("DIVISI harus diisi !"));
    if (isBlank(header, QStringLiteral("shift")))
        throw Abort(QStringLiteral("SHIFT harus diisi !"));
    runRules(mDeclaration.headerRulesBeforeGroup, header);
    if (isBlank(header, QStringLiteral("grup")))
        throw Abort(QStringLiteral("GRUP harus diisi !"));
    runRules(mDeclaration.headerRules, header);

    // A header is stored posted only by the posting, which follows a document whose lines are all saved.
    if (header.field(QStringLiteral("ispost")).asString() == QLatin1String("1") && !headerIsPosted() &&
        mLife.state() != DocumentLife::State::Posting)
        throw Abort(mLife.checkPost() == DocumentLife::PostCheck::NoLines ||
                            mLife.checkPost() == DocumentLife::PostCheck::NotStored
                        ? kNoLines
                        : kLinesFirst);

    // Numbering: the database numbers a header in the statement that stores it posted. The receipts also
    // have an existing unposted header without number numbered by the server, here, in the transaction that
    // saves it, once it has lines; the save then sends the number back unchanged.
    if (header.state() == Dataset::State::Edit && isBlank(header, QStringLiteral("no_nota")) &&
        header.field(QStringLiteral("ispost")).asString() != QLatin1String("1") &&
        mDeclaration.numberAnyUnnumbered && mLife.mayNumber()) {
        const QString number = Routines::numberUnpostedReceipt(
            mSession.connection(), header.field(QStringLiteral("ibukti")).asInteger());
        header.field(QStringLiteral("no_nota")).setValue(number, true);
    }
}

void DocumentScreen::QMasterAfterPost(Dataset &header)
{
    if (mLife.state() == DocumentLife::State::Posting)
        mLife.postDone();
    else
        mLife.headerSaved();
    if (header.field(QStringLiteral("ispost")).asString() == QLatin1String("1"))
        closeLists(mLookupLists);
    const qlonglong ibukti = header.field(QStringLiteral("ibukti")).asInteger();
    if (mSavingNewHeader)
        mOwnDocuments.insert(ibukti);
    mSavingNewHeader = false;
    if (header.field(QStringLiteral("ispost")).asString() == QLatin1String("1"))
        mOwnDocuments.remove(ibukti); // posted: from now on only the unpost workflow changes it
    if (mPages->currentIndex() == InputPage)
        showSearchNumber();
    updatePageVisibility();
    updateDocumentNumber();
    updateInputState();
    mBinder->refresh();
    if (mDeclaration.afterPostingProcedure &&
        header.field(QStringLiteral("ispost")).asString() == QLatin1String("1")) {
        try {
            Routines::updateProductionOrder(mSession.connection(),
                                            header.field(QStringLiteral("no_bukti")).asString());
        } catch (const DbError &error) {
            showError(error);
        }
    }
}

void DocumentScreen::QMasterAfterDelete(Dataset &)
{
    closeLists(mLookupLists);
    // Also after a cancel: the box shows the document that stays open, if any.
    if (mPages->currentIndex() == InputPage)
        showSearchNumber();
    else
        mSearchEdit->clear();
    mHeaderLocked = true;
    updateHeaderLocks();
    updatePageVisibility();
    updateDocumentNumber();
    updateInputState();
    wwDBGrid1UpdateFooter();
}

void DocumentScreen::runRules(const QVector<SaveRule> &rules, Dataset &row)
{
    for (const SaveRule &rule : rules) {
        if (rule.when && !rule.when(row))
            continue;
        switch (rule.kind) {
        case SaveRule::Kind::Refuse:
            if (rule.effect)
                rule.effect(row);
            throw Abort(rule.message);
        case SaveRule::Kind::Warn:
            showMessage(rule.message, Prompt::Icon::Warning);
            if (rule.effect)
                rule.effect(row);
            break;
        case SaveRule::Kind::Compute:
            if (rule.effect)
                rule.effect(row);
            break;
        }
    }
}

bool DocumentScreen::FormCloseQuery()
{
    // Asks when unsaved input would be lost or this screen's own unposted document deleted; a document
    // opened from the list (a colleague's, or one unposted for correction) stays stored.
    return leaveDocument(kNotPostedClose, Prompt::Buttons::OkCancel, false, false, true);
}
