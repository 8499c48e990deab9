#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>

class Dataset;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Binds plain editors to the fields of a dataset, as data-aware controls: each editor shows its field's value
// in the current row and follows every change of row, state and value; typing into an editor first puts the
// dataset into edit (so the dataset's before-edit guard can refuse, and the editor goes back to the stored
// value), and the typed value is assigned to the field when the editor is left or Enter is pressed (check
// boxes, combo boxes and date editors assign at once). A value the field refuses (text too long, not a date,
// a rule of the screen) is shown through the prompt service and stays in the editor, marked, until it is
// corrected; commit() assigns every editor still pending and reports whether all were accepted.
class FieldBinder : public QObject
{
    Q_OBJECT
public:
    explicit FieldBinder(Dataset *dataset, QObject *parent = nullptr);
    ~FieldBinder() override;

    Dataset *dataset() const { return mDataset; }

    void bindLineEdit(QLineEdit *editor, const QString &field);
    void bindPlainText(QPlainTextEdit *editor, const QString &field);
    // A date-time field edited in a date or date-time editor.
    void bindDateTime(QDateTimeEdit *editor, const QString &field);
    // "1" when checked, "0" when not.
    void bindCheckBox(QCheckBox *editor, const QString &field, const QString &checked = QStringLiteral("1"),
                      const QString &unchecked = QStringLiteral("0"));
    // The combo box offers fixed values; the field gets the chosen item's data (or its text when it has none).
    void bindComboBox(QComboBox *editor, const QString &field);
    // A read-only display of the field's formatted value.
    void bindLabel(QLabel *label, const QString &field);
    // A read-only line editor showing the formatted value.
    void bindDisplay(QLineEdit *editor, const QString &field);
    // The caption the user reads beside the field's editor ("No. Bukti"): a field the screen gave no display
    // label takes it, so a refused value is named as the user knows it ("Isian No. Bukti terlalu panjang").
    void setCaption(const QString &field, const QString &caption);

    // Assigns every editor whose text differs from its field; false when a value was refused (its editor
    // keeps the text and the message was shown).
    bool commit();
    // Shows the current values again in every editor, dropping refused texts.
    void refresh();
    // Whether any editor holds a refused value.
    bool hasRefusedValue() const;

    // Runs before the first keystroke puts the dataset into edit; returning false keeps it from editing.
    std::function<bool()> canEdit;

private:
    struct Binding;
    void show(Binding &binding);
    bool assign(Binding &binding);
    bool startEditing(Binding &binding);
    Binding *bindingOf(QObject *editor);

    void applyCaptions();

    Dataset *mDataset;
    QVector<Binding *> mBindings;
    QHash<QString, QString> mCaptions; // by field (lower case)
    bool mUpdating = false;
};
