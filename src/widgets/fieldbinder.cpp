/*
 * Keeps plain Qt editors in step with the fields of one dataset. Each bind call records a Binding,
 * shows the current value and connects the editor's change signal, and the dataset's reset, row,
 * state and value signals call show again. A user's first change goes through startEditing, which
 * either puts the dataset into edit or puts the stored value back. assign then writes the editor's
 * value into the field and re-shows the other editors. mUpdating is raised around every change the
 * binder makes itself, so the editor and dataset signals it causes are ignored instead of feeding
 * back.
 */
#include "fieldbinder.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "datepicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

struct FieldBinder::Binding {
    // kind decides which widget class show and assign cast to, and checked and unchecked are used
    // only for Check. refused marks a value the field threw Abort on, and dirty marks typed text
    // not yet assigned. While either is set, refreshes caused by other changes leave that editor's
    // text alone.
    enum Kind { Line, Plain, DateTime, Check, Combo, Label, Display } kind;
    // A guarded pointer: once the editor is destroyed it reads as null, and show and assign skip
    // the binding.
    QPointer<QWidget> widget;
    QString field;
    QString checked, unchecked;
    bool refused = false;
    bool dirty = false;
};

FieldBinder::FieldBinder(Dataset *dataset, QObject *parent) : QObject(parent), mDataset(dataset)
{
    auto refreshAll = [this] {
        if (!mUpdating)
            refresh();
    };
    connect(dataset, &Dataset::rowsReset, this, refreshAll);
    connect(dataset, &Dataset::currentRowChanged, this, refreshAll);
    // Edit is left out so that entering edit on the first keystroke does not overwrite the text
    // being typed.
    connect(dataset, &Dataset::stateChanged, this, [this](Dataset::State state) {
        if (mUpdating)
            return;
        // A cancel or a post shows the stored row again; entering edit keeps what is being typed.
        if (state == Dataset::State::Browse || state == Dataset::State::Inactive || state == Dataset::State::Insert)
            refresh();
    });
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        // Only a change to the current row matters, since each editor shows that row.
        if (mUpdating || row != mDataset->currentRow())
            return;
        for (Binding *binding : std::as_const(mBindings)) {
            if (!binding->refused && !binding->dirty)
                show(*binding);
        }
    });
}

FieldBinder::~FieldBinder()
{
    // The bindings are owned here as raw pointers; the widgets are not.
    qDeleteAll(mBindings);
}

FieldBinder::Binding *FieldBinder::bindingOf(QObject *editor)
{
    for (Binding *binding : std::as_const(mBindings)) {
        if (binding->widget == editor)
            return binding;
    }
    return nullptr;
}

void FieldBinder::bindLineEdit(QLineEdit *editor, const QString &field)
{
    auto *binding = new Binding{Binding::Line, editor, field, {}, {}};
    mBindings << binding;
    // textEdited fires only on user typing, not on setText from show, so showing a value never
    // marks the editor dirty.
    connect(editor, &QLineEdit::textEdited, this, [this, binding] {
        if (mUpdating)
            return;
        if (!startEditing(*binding))
            return;
        binding->dirty = true;
    });
    // Leaving the editor or pressing Enter assigns only when something was typed; a refused text
    // is retried by commit.
    connect(editor, &QLineEdit::editingFinished, this, [this, binding] {
        if (!mUpdating && binding->dirty)
            assign(*binding);
    });
    show(*binding);
}

void FieldBinder::bindPlainText(QPlainTextEdit *editor, const QString &field)
{
    auto *binding = new Binding{Binding::Plain, editor, field, {}, {}};
    mBindings << binding;
    // Unlike a line editor, nothing assigns this text on leaving; it reaches the field only
    // through commit(). setPlainText in show also fires this signal, which mUpdating filters out.
    connect(editor, &QPlainTextEdit::textChanged, this, [this, binding] {
        if (mUpdating)
            return;
        if (startEditing(*binding))
            binding->dirty = true;
    });
    show(*binding);
}

void FieldBinder::bindDateTime(QDateTimeEdit *editor, const QString &field)
{
    auto *binding = new Binding{Binding::DateTime, editor, field, {}, {}};
    mBindings << binding;
    // Date, check and combo editors assign on every change, so they never stay dirty.
    connect(editor, &QDateTimeEdit::dateTimeChanged, this, [this, binding] {
        if (mUpdating)
            return;
        if (startEditing(*binding))
            assign(*binding);
    });
    show(*binding);
}

void FieldBinder::bindCheckBox(QCheckBox *editor, const QString &field, const QString &checked,
                               const QString &unchecked)
{
    auto *binding = new Binding{Binding::Check, editor, field, checked, unchecked};
    mBindings << binding;
    connect(editor, &QCheckBox::toggled, this, [this, binding] {
        if (mUpdating)
            return;
        if (startEditing(*binding))
            assign(*binding);
    });
    show(*binding);
}

void FieldBinder::bindComboBox(QComboBox *editor, const QString &field)
{
    auto *binding = new Binding{Binding::Combo, editor, field, {}, {}};
    mBindings << binding;
    connect(editor, &QComboBox::currentIndexChanged, this, [this, binding] {
        if (mUpdating)
            return;
        if (startEditing(*binding))
            assign(*binding);
    });
    show(*binding);
}

void FieldBinder::bindLabel(QLabel *label, const QString &field)
{
    mBindings << new Binding{Binding::Label, label, field, {}, {}};
    show(*mBindings.last());
}

void FieldBinder::bindDisplay(QLineEdit *editor, const QString &field)
{
    editor->setReadOnly(true);
    mBindings << new Binding{Binding::Display, editor, field, {}, {}};
    show(*mBindings.last());
}

bool FieldBinder::startEditing(Binding &binding)
{
    // Already editing: there is nothing to ask, and the change goes ahead.
    if (mDataset->isEditing())
        return true;
    // A closed, empty or read-only dataset refuses; canEdit is consulted only when all of these
    // allow editing.
    bool allowed = mDataset->isOpen() && !mDataset->isEmpty() && !mDataset->isReadOnly();
    if (allowed && canEdit)
        allowed = canEdit();
    if (allowed) {
        try {
            // Raised so the state and row signals that edit() emits do not re-show the editors in
            // the middle of typing.
            mUpdating = true;
            mDataset->edit();
            mUpdating = false;
            return true;
        } catch (const Abort &refusal) {
            mUpdating = false;
            if (!refusal.message().isEmpty())
                showMessage(refusal.message(), Prompt::Icon::Warning);
        } catch (const DbError &error) {
            mUpdating = false;
            showDatabaseError(error);
        } catch (const DatasetError &) {
            // A DatasetError refuses silently, without a message.
            mUpdating = false;
        }
    }
    // On any refusal the editor goes back to the stored value, undoing the keystroke or click that
    // started the edit.
    binding.dirty = false;
    show(binding);
    return false;
}

void FieldBinder::show(Binding &binding)
{
    QWidget *widget = binding.widget;
    if (!widget)
        return;
    Field *field = mDataset->isOpen() ? mDataset->findField(binding.field) : nullptr;
    // With no open dataset, no such field or no rows, every editor shows blank (a date editor
    // shows its minimum).
    const bool hasRow = field && !mDataset->isEmpty();
    // show clears refused and dirty, which is how refresh drops refused texts.
    mUpdating = true;
    binding.refused = false;
    binding.dirty = false;
    widget->setProperty("refusedValue", false);
    switch (binding.kind) {
    case Binding::Line:
        static_cast<QLineEdit *>(widget)->setText(hasRow ? field->asString() : QString());
        break;
    case Binding::Display:
        static_cast<QLineEdit *>(widget)->setText(hasRow ? field->displayText() : QString());
        break;
    case Binding::Plain:
        static_cast<QPlainTextEdit *>(widget)->setPlainText(hasRow ? field->asString() : QString());
        break;
    case Binding::Label:
        static_cast<QLabel *>(widget)->setText(hasRow ? field->displayText() : QString());
        break;
    case Binding::DateTime: {
        auto *edit = static_cast<QDateTimeEdit *>(widget);
        const QDateTime value = hasRow ? field->asDateTime() : QDateTime();
        if (value.isValid())
            edit->setDateTime(value);
        else
            edit->setDateTime(edit->minimumDateTime()); // shown as the editor's special (empty) text
        break;
    }
    case Binding::Check:
        static_cast<QCheckBox *>(widget)->setChecked(hasRow && field->asString() == binding.checked);
        break;
    case Binding::Combo: {
        auto *combo = static_cast<QComboBox *>(widget);
        const QString value = hasRow ? field->asString() : QString();
        // The stored value is matched against item data first, then item text. When neither
        // matches, index -1 leaves no item selected, which assign later turns into a null value.
        int index = combo->findData(value);
        if (index < 0)
            index = combo->findText(value);
        combo->setCurrentIndex(index);
        break;
    }
    }
    mUpdating = false;
}

bool FieldBinder::assign(Binding &binding)
{
    QWidget *widget = binding.widget;
    // Having nothing to write counts as accepted: the editor is gone or the dataset has left edit.
    if (!widget || !mDataset->isEditing())
        return true;
    Field &field = mDataset->field(binding.field);
    QVariant value;
    switch (binding.kind) {
    case Binding::Line: {
        const QString text = static_cast<QLineEdit *>(widget)->text();
        // An empty text is stored as null, not as an empty string.
        value = text.isEmpty() ? QVariant() : QVariant(text);
        break;
    }
    case Binding::Plain: {
        const QString text = static_cast<QPlainTextEdit *>(widget)->toPlainText();
        value = text.isEmpty() ? QVariant() : QVariant(text);
        break;
    }
    case Binding::DateTime: {
        auto *edit = static_cast<QDateTimeEdit *>(widget);
        // The minimum is the empty value, so it leaves value null. A Date field takes only the
        // date part; other field types take the whole date-time.
        if (edit->dateTime() != edit->minimumDateTime())
            value = field.type() == FieldType::Date ? QVariant(edit->date()) : QVariant(edit->dateTime());
        break;
    }
    case Binding::Check:
        value = static_cast<QCheckBox *>(widget)->isChecked() ? binding.checked : binding.unchecked;
        break;
    case Binding::Combo: {
        auto *combo = static_cast<QComboBox *>(widget);
        if (combo->currentIndex() >= 0) {
            const QVariant data = combo->currentData();
            value = data.isValid() ? data : QVariant(combo->currentText());
        }
        break;
    }
    case Binding::Label:
    case Binding::Display:
        return true;
    }
    try {
        mUpdating = true;
        field.setValue(value);
        mUpdating = false;
    } catch (const Abort &refusal) {
        mUpdating = false;
        binding.refused = true;
        widget->setProperty("refusedValue", true);
        if (!refusal.message().isEmpty())
            showMessage(refusal.message(), Prompt::Icon::Warning);
        return false;
    }
    binding.refused = false;
    binding.dirty = false;
    widget->setProperty("refusedValue", false);
    // Other editors may show fields that the change rules assigned.
    for (Binding *other : std::as_const(mBindings)) {
        if (other != &binding && !other->refused && !other->dirty)
            show(*other);
    }
    return true;
}

bool FieldBinder::commit()
{
    bool accepted = true;
    // A date still being typed is read first (a save by its Alt key leaves the picker where it is).
    for (Binding *binding : std::as_const(mBindings)) {
        // Read before the assign pass, since a picker's typed text becomes its value only here.
        // The dateTimeChanged that follows then assigns it through bindDateTime's connection.
        if (auto *picker = qobject_cast<DatePicker *>(binding->widget.data()); picker && !picker->commitTyped())
            accepted = false;
    }
    for (Binding *binding : std::as_const(mBindings)) {
        // Refused bindings are retried as well as dirty ones. Every binding is tried even after a
        // failure, so each refusal shows its message.
        if ((binding->dirty || binding->refused) && !assign(*binding))
            accepted = false;
    }
    return accepted;
}

void FieldBinder::refresh()
{
    applyCaptions();
    for (Binding *binding : std::as_const(mBindings))
        show(*binding);
}

void FieldBinder::setCaption(const QString &field, const QString &caption)
{
    // Keyed by the lower-cased name, so a later call for the same field in another case replaces
    // the earlier caption.
    mCaptions.insert(field.toLower(), caption.trimmed());
    applyCaptions();
}

void FieldBinder::applyCaptions()
{
    // Also run on every refresh, so fields that appear when the dataset opens get their caption
    // too; a label a field already has is never replaced.
    for (auto it = mCaptions.cbegin(); it != mCaptions.cend(); ++it) {
        Field *field = mDataset->findField(it.key());
        if (field && field->label().isEmpty() && !it.value().isEmpty())
            field->setLabel(it.value());
    }
}

bool FieldBinder::hasRefusedValue() const
{
    for (const Binding *binding : mBindings) {
        if (binding->refused)
            return true;
    }
    return false;
}
