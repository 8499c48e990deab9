#pragma once

#include "connection.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <map>
#include <memory>

class Dataset;

// Kind of a field's value.
enum class FieldType { Text, Integer, Numeric, Date, DateTime, Time, Boolean };

// One column of a dataset: its definition and access to its value in the current row.
// Fields are created from the query's result columns when the dataset opens (type, size and scale from the
// server), or declared beforehand with Dataset::defineField to give labels, formats and flags, and to add
// calculated fields. Names are case-insensitive ("QTY1" and "qty1" are the same field).
class Field
{
public:
    const QString &name() const { return mName; }   // lower case
    int index() const { return mIndex; }             // position in the dataset's rows (Dataset::valueAt)
    Dataset *dataset() const { return mDataset; }    // the dataset the field belongs to (for field handlers)
    FieldType type() const { return mType; }
    int size() const { return mSize; }               // characters for text, 0 when unlimited
    int scale() const { return mScale; }             // decimals of a numeric column, -1 when free
    const QString &label() const { return mLabel; }  // display label / grid title
    const QString &displayFormat() const { return mDisplayFormat; } // number or date picture (core/formats.h)
    bool isRequired() const { return mRequired; }
    bool isReadOnly() const { return mReadOnly; }
    bool isCalculated() const { return mCalculated; }
    // True when the column comes from the dataset's update table, so it is written on post.
    bool isStored() const { return mStored; }

    Field &setLabel(const QString &label) { mLabel = label; return *this; }
    Field &setDisplayFormat(const QString &format) { mDisplayFormat = format; return *this; }
    Field &setRequired(bool on) { mRequired = on; return *this; }
    Field &setReadOnly(bool on) { mReadOnly = on; return *this; }
    Field &setSize(int size) { mSize = size; return *this; }

    // The value in the current row (the edit buffer while editing or inserting).
    QVariant value() const;
    bool isNull() const;
    // "" for NULL; numbers in plain form (numeric columns with their scale, "120.500"), dates "dd/MM/yyyy",
    // date-times "dd/MM/yyyy HH:mm:ss", booleans "True"/"False".
    QString asString() const;
    double asFloat() const;         // 0 for NULL
    qlonglong asInteger() const;    // 0 for NULL
    QDateTime asDateTime() const;
    QDate asDate() const;
    // The value through the display format (kilograms "#,0.00;-#,0.00;-", dates "dd mmm yyyy", ...).
    // A NULL shows as "". Without a display format numbers show plainly with the column's scale, dates as
    // "dd/mm/yyyy", date-times "dd/mm/yyyy hh:nn:ss" (without the time when it is midnight).
    QString displayText() const;
    // Any value of this field (another row's, for grids) through the same formatting.
    QString displayTextOf(const QVariant &value) const;

    // Assigns the value of the current row. Only in edit or insert state (DatasetError otherwise), and not
    // on a read-only field unless `force` (the program's own assignments to read-only columns).
    // Text longer than the field's size throws Abort with a message naming the field; text that is not a
    // number for a numeric field, or not a date for a date field, too; the value is then not stored.
    // Typed text is read with parseNumber / parseDate (core/formats.h); numbers are rounded to the field's
    // scale; empty text stores NULL (as the department's queries expect of an empty column). Every
    // assignment, also the program's own, fires the dataset's field-change handler for this field after the
    // value is stored; when that handler throws (Abort), the edit buffer is put back as it was before the
    // assignment and the exception goes on to the caller.
    void setValue(const QVariant &value, bool force = false);
    void clear(bool force = false) { setValue(QVariant(), force); }

private:
    friend class Dataset;
    Dataset *mDataset = nullptr;
    int mIndex = -1;
    QString mName;
    FieldType mType = FieldType::Text;
    int mSize = 0;
    int mScale = -1;
    QString mLabel;
    QString mDisplayFormat;
    bool mRequired = false;
    bool mReadOnly = false;
    bool mCalculated = false;
    bool mStored = false;
    bool mDeclared = false;   // declared by the program, kept across opens
    QString mTableColumn;     // the update table's column this field comes from ("" when none)
};

// The stand-in for the original datasets: an SQL query whose rows the user browses and edits one at a time.
//
// SQL text: named bind variables (:kd_transaksi) are always bound, never pasted. Substitution variables are
// spliced as text, but only from values the program controls: setSubstitution accepts only a value on the
// whitelist registered for that name, setOrderBy only a field of the dataset. Anything else throws
// DatasetError, and nothing is run.
//
// States: Inactive (closed), Browse, Edit, Insert. The event handlers run in this order:
//   open():    beforeOpen, [query], afterOpen, afterScroll
//   scroll:    afterScroll (after every change of the current row: first(), next(), setCurrentRow ...)
//   append():  beforeInsert, [state Insert, key from sequence, master link fields], newRecord
//   edit():    beforeEdit, [state Edit]
//   post():    beforePost, [required fields], [INSERT or UPDATE ... RETURNING * in one transaction,
//              row read back], [state Browse], afterPost
//   cancel():  [state Browse, buffer dropped], afterCancel
//   remove():  beforeDelete, [DELETE in one transaction], afterDelete, afterScroll
//   field:     fieldChange(field) after every assignment, also the program's own
//   calcFields: runs for every row read and after each assignment, to fill calculated fields
// A handler refuses by throwing Abort: the operation stops and the dataset stays in the state it had before
// the operation (a refused post keeps the edit buffer with the user's input). Abort propagates to the caller,
// which shows its message. A DbError during post or delete leaves the dataset in its editing state too.
class Dataset : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Handler = std::function<void(Dataset &)>;
    using FieldHandler = std::function<void(Field &)>;

    explicit Dataset(Connection &connection, QObject *parent = nullptr);
    ~Dataset() override;

    Connection &connection() const;

    // --- query -------------------------------------------------------------------------------------------
    void setSql(const QString &sql);
    const QString &sql() const;
    // Binds :name (case-insensitive); the value is sent as a parameter.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    // Registers the values a substitution variable may take (e.g. ":myparam" -> {"orvena_db3.warna_baru a"}).
    void allowSubstitution(const QString &name, const QStringList &allowedValues);
    // Sets a substitution variable; throws DatasetError when the value is not on its whitelist.
    void setSubstitution(const QString &name, const QString &value);
    // Sets the substitution `name` (e.g. ":porder") to "order by <field>", or "" for an empty field name.
    // Throws Abort("Maaf, tidak bisa Urut menurut kolom " + field + " !") when the field is not a column of
    // the query (a calculated or looked-up field, or unknown); the previous order stays.
    void setOrderBy(const QString &name, const QString &fieldName, bool descending = false);

    // Query by example: conditions per field, ANDed onto the query as bound parameters. Text fields match
    // with LIKE (the user may type % and _; a value without them matches as a prefix), numbers by equality,
    // dates by the whole day. An empty map removes the conditions. Applied at the next open().
    void setQueryConditions(const QVariantMap &conditionsByField);
    QVariantMap queryConditions() const;

    // --- update table ------------------------------------------------------------------------------------
    // The table that post() and remove() write (schema-qualified) and its key column. Columns of the result
    // that come from this table (by the server's column origin) are stored; the others are not written.
    void setUpdateTable(const QString &table, const QString &keyField);
    // New rows take `keyField` from `sequence` when they are created (append), before newRecord runs.
    void setKeySequence(const QString &keyField, const QString &sequence);
    // Makes the dataset refuse append, edit and remove (DatasetError), e.g. without the input right.
    void setReadOnly(bool on);
    bool isReadOnly() const;

    // --- fields ------------------------------------------------------------------------------------------
    // Declares a field before opening: its label, format and flags are kept when the query's columns arrive.
    // A declared field that the query does not return is a calculated field (filled by calcFields).
    Field &defineField(const QString &name, FieldType type = FieldType::Text, int size = 0);
    Field &field(const QString &name) const;       // DatasetError when unknown
    Field *findField(const QString &name) const;   // nullptr when unknown
    int fieldCount() const;
    Field &fieldAt(int index) const;
    QStringList fieldNames() const;

    // --- master-detail -----------------------------------------------------------------------------------
    // Makes this dataset the detail of `master`: the parameter :<detailField> is bound from the master's
    // field before every open, the detail reopens after the master opens, scrolls, posts or cancels when the
    // linked values changed, and a new detail row takes the linked values from the master.
    void setMaster(Dataset *master, const QString &masterField, const QString &detailField);

    // --- state and navigation ----------------------------------------------------------------------------
    void open();
    void close();
    void refresh();                 // reopens, keeping the current row by key when possible
    bool isOpen() const;
    bool isEmpty() const;
    State state() const;
    bool isEditing() const { return state() == State::Edit || state() == State::Insert; }
    // While inserting, the new row is already the last row (its values are the edit buffer until posted).
    int rowCount() const;
    int currentRow() const;         // -1 when empty
    void setCurrentRow(int row);
    void first();
    void next();
    void previous();
    void last();
    bool locate(const QString &fieldName, const QVariant &value); // moves to the first row with that value

    // Value of a field in any row (not the edit buffer), for grids and totals.
    QVariant valueAt(int row, int fieldIndex) const;
    // Sum of a numeric field over all rows.
    double sum(const QString &fieldName) const;

    // --- editing -----------------------------------------------------------------------------------------
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    // Leaves the editing state before something that needs browse state (moving to another row, a master's
    // change): posts when a field was assigned since edit/append (newRecord's own assignments do not count),
    // cancels otherwise. A refused or failed post throws, and the dataset stays as it was.
    void checkBrowseMode();
    // True when a field was assigned since the last edit() or after newRecord of the last append().
    bool isModified() const;

    // --- events (assign a handler; see the order above) -----------------------------------------------------
    Handler beforeOpen, afterOpen, afterScroll, newRecord, beforeInsert, beforeEdit, beforePost, afterPost,
        afterCancel, beforeDelete, afterDelete, calcFields;
    FieldHandler fieldChange;

signals:
    // For views: the rows were replaced or their number changed (open, close, refresh, append, cancel of a
    // new row, delete, post of a new row).
    void rowsReset();
    // A row's values changed (assignment, post, cancel).
    void rowChanged(int row);
    void currentRowChanged(int row);
    void stateChanged(Dataset::State state);

private:
    friend class Field;
    struct Private;
    std::unique_ptr<Private> d;
};

QString toString(Dataset::State state);
