/*
 * Shows one dataset row as a form of line edits that a FieldBinder ties to the named fields, with
 * a row of navigator buttons picked by a bit mask. Each button click calls the matching Dataset
 * operation. An Abort that carries a message is shown as a warning, and a DbError is shown as a
 * database error. After that the buttons' enabled states are refreshed, and the dataset's
 * stateChanged signal refreshes them too. Saving first commits the editors into the dataset and
 * then posts; closing cancels an edit still open.
 */
#include "recordview.h"

#include "fieldbinder.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RecordView::RecordView(Dataset *dataset, const QVector<RecordViewField> &fields, int buttons, QWidget *parent)
    : QDialog(parent), mDataset(dataset), mBinder(new FieldBinder(dataset, this))
{
    auto *form = new QFormLayout;
    const int character = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (const RecordViewField &field : fields) {
        auto *editor = new QLineEdit(this);
        editor->setObjectName(field.field);
        // The width is capped at 60 characters of the digit '0', plus 12 pixels. For example,
        // width 20 with a 7-pixel '0' gives 152 px, and width 100 gives 60 × 7 + 12 = 432 px.
        editor->setMinimumWidth(qMin(60, field.width) * character + 12);
        if (field.readOnly)
            mBinder->bindDisplay(editor, field.field);
        else
            mBinder->bindLineEdit(editor, field.field);
        mBinder->setCaption(field.field, field.caption);
        form->addRow(field.caption, editor);
    }
    auto *bar = new QHBoxLayout;
    const QVector<QPair<Button, QString>> captions = {
        {First, QStringLiteral("|<")},  {Prior, QStringLiteral("<")},      {Next, QStringLiteral(">")},
        {Last, QStringLiteral(">|")},   {Insert, QStringLiteral("+")},     {Delete, QStringLiteral("-")},
        {Edit, QStringLiteral("Edit")}, {Post, QStringLiteral("Simpan")}, {Cancel, QStringLiteral("Batal")}};
    for (const auto &[which, caption] : captions) {
        // Only kinds whose bit is set in the mask get a button. For example, buttons = Navigation
        // (15) makes just the four movement buttons, and mButtons keeps them in this table's
        // order.
        if (!(buttons & which))
            continue;
        auto *button = new QPushButton(caption, this);
        // Without this, pressing Enter in an editor inside a QDialog could fire a navigator
        // button.
        button->setAutoDefault(false);
        bar->addWidget(button);
        mButtons.append({which, button});
        // The init-capture copies the kind into the lambda, so each button keeps its own operation
        // after the loop moves on.
        connect(button, &QPushButton::clicked, this, [this, which = which] {
            try {
                switch (which) {
                case First: mDataset->first(); break;
                case Prior: mDataset->previous(); break;
                case Next: mDataset->next(); break;
                case Last: mDataset->last(); break;
                case Insert: mDataset->append(); break;
                case Delete: mDataset->remove(); break;
                case Edit: mDataset->edit(); break;
                case Post: save(); break;
                case Cancel: mDataset->cancel(); break;
                default: break;
                }
            } catch (const Abort &refusal) {
                // An Abort with an empty message is a silent refusal: nothing is shown, and the
                // row stays as the operation left it.
                if (!refusal.message().isEmpty())
                    showMessage(refusal.message(), Prompt::Icon::Warning);
            } catch (const DbError &error) {
                showDatabaseError(error);
            }
            // This runs on success and after either caught exception, so the enabled states always
            // follow the dataset's state after the attempt.
            updateButtons();
        });
    }
    bar->addStretch(1);
    mClose = new QPushButton(QStringLiteral("&Tutup"), this);
    mClose->setObjectName(QStringLiteral("BtnTutup"));
    mClose->setAutoDefault(false);
    bar->addWidget(mClose);
    connect(mClose, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(bar);
    connect(mDataset, &Dataset::stateChanged, this, &RecordView::updateButtons);
    updateButtons();
}

void RecordView::reject()
{
    // Only Abort is caught here. After a refusal the dialog still closes through QDialog::reject
    // below.
    if (mDataset->isEditing()) {
        try {
            mDataset->cancel();
        } catch (const Abort &refusal) {
            if (!refusal.message().isEmpty())
                showMessage(refusal.message(), Prompt::Icon::Warning);
        }
    }
    QDialog::reject();
}

QPushButton *RecordView::button(Button which) const
{
    for (const auto &[kind, button] : mButtons) {
        if (kind == which)
            return button;
    }
    return nullptr;
}

bool RecordView::save()
{
    // When no edit is open there is nothing to post, and that counts as a successful save.
    if (!mDataset->isEditing())
        return true;
    // The binder moves the editors' text into the dataset before posting. If it refuses, post is
    // not tried and false comes back.
    if (!mBinder->commit())
        return false;
    try {
        mDataset->post();
        return true;
    } catch (const Abort &refusal) {
        if (!refusal.message().isEmpty())
            showMessage(refusal.message(), Prompt::Icon::Warning);
    } catch (const DbError &error) {
        showDatabaseError(error);
    }
    // On a refusal or database error the dataset is not posted and stays in its editing state, so
    // the user's input is kept.
    return false;
}

void RecordView::updateButtons()
{
    const bool editing = mDataset->isEditing();
    const bool readOnly = mDataset->isReadOnly();
    for (const auto &[kind, button] : std::as_const(mButtons)) {
        switch (kind) {
        case Post:
        // Save and cancel are only enabled while a row is being edited.
        case Cancel: button->setEnabled(editing); break;
        case Insert:
        case Delete:
        // Insert, delete and edit need a dataset that is neither being edited nor read-only.
        case Edit: button->setEnabled(!editing && !readOnly); break;
        // The movement buttons are disabled while editing, so the user cannot navigate away from
        // an open edit.
        default: button->setEnabled(!editing); break;
        }
    }
}
