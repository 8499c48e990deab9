/*
 * Adapts a Dataset to Qt's table model. Rows come from the dataset's row count, and columns come
 * either from a chosen list of lowercased field names or from all of the dataset's fields in
 * order. The dataset's signals drive repaints: a row reset resets the whole model, and a changed
 * row or a state change repaints every column of that row. Reads turn a column into a Field
 * through fieldFor and show the field's buffered value on the row being edited. Writes move the
 * current row, open an edit if none is open, assign through the field, and report any thrown error
 * through the prompt service.
 */
#include "datasetmodel.h"

#include "prompt.h"

struct DatasetModel::Private {
    Dataset *dataset = nullptr;
    QStringList columns;
};

DatasetModel::DatasetModel(Dataset &dataset, QObject *parent)
    : QAbstractTableModel(parent)
    , d(std::make_unique<Private>()) {
    d->dataset = &dataset;
    // rowsReset says nothing about which rows changed, so an empty begin/end reset pair makes
    // views query every row and column again.
    connect(&dataset, &Dataset::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // Only a row inside the model with at least one column is repainted, across columns 0 to
    // columnCount()-1; a row such as -1 is ignored.
    connect(&dataset, &Dataset::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // stateChanged carries no row, so the current row is repainted: entering or leaving edit
    // switches data() between the buffered and the stored value for that row.
    connect(&dataset, &Dataset::stateChanged, this, [this] {
        const int row = d->dataset->currentRow();
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

DatasetModel::~DatasetModel() = default;

void DatasetModel::setColumns(const QStringList &fieldNames) {
    beginResetModel();
    d->columns.clear();
    // Names are stored lowercased; headerData uppercases them when no field of that name is found.
    for (const QString &name : fieldNames)
        d->columns << name.toLower();
    endResetModel();
}

QStringList DatasetModel::columns() const {
    // An empty list means all fields, so the dataset's own field names are returned in their
    // place.
    return d->columns.isEmpty() ? d->dataset->fieldNames() : d->columns;
}

// With no chosen columns the column goes to fieldAt as a field position; with chosen columns an
// out-of-range column throws DatasetError before the name is looked up.
Field &DatasetModel::fieldOfColumn(int column) const {
    if (d->columns.isEmpty())
        return d->dataset->fieldAt(column);
    if (column < 0 || column >= d->columns.size())
        throw DatasetError("grid column out of range: " + std::to_string(column));
    return d->dataset->field(d->columns[column]);
}

Dataset &DatasetModel::dataset() const {
    return *d->dataset;
}

int DatasetModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : d->dataset->rowCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    return d->columns.isEmpty() ? d->dataset->fieldCount() : int(d->columns.size());
}

namespace {

// Unlike fieldOfColumn this never throws for a bad column: an out-of-range column gives null, and
// a chosen name gives findField's result, which every caller checks for null.
Field *fieldFor(const Dataset &dataset, const QStringList &columns, int column) {
    if (columns.isEmpty())
        return column >= 0 && column < dataset.fieldCount() ? &dataset.fieldAt(column) : nullptr;
    return column >= 0 && column < columns.size() ? dataset.findField(columns[column]) : nullptr;
}

} // namespace

QVariant DatasetModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Field *f = fieldFor(*d->dataset, d->columns, index.column());
    if (!f)
        return {};
    // While editing, the current row shows the field's own pending value instead of the stored row
    // value that valueAt reads.
    const bool buffered = d->dataset->isEditing() && index.row() == d->dataset->currentRow();
    const QVariant value = buffered ? f->value() : d->dataset->valueAt(index.row(), f->index());
    switch (role) {
    case Qt::DisplayRole:
        return f->displayTextOf(value);
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole:
        // Integer and Numeric fields are right-aligned; every other type is left-aligned.
        if (f->type() == FieldType::Integer || f->type() == FieldType::Numeric)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (const Field *f = fieldFor(*d->dataset, d->columns, section))
        return f->label().isEmpty() ? f->name().toUpper() : f->label();
    // A chosen name that resolves to no field still gets a header, uppercased: "qty" shows as
    // "QTY".
    return section < d->columns.size() ? d->columns[section].toUpper() : QVariant();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Field *f = fieldFor(*d->dataset, d->columns, index.column());
    // A cell is editable only when its field resolves and neither the dataset nor the field is
    // read-only, and the field is not calculated.
    if (f && !d->dataset->isReadOnly() && !f->isReadOnly() && !f->isCalculated())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    Dataset &ds = *d->dataset;
    try {
        Field *f = fieldFor(ds, d->columns, index.column());
        if (!f)
            return false;
        // Dataset edits apply to the current row, so a cell on another row first moves the current
        // row there.
        if (index.row() != ds.currentRow())
            ds.setCurrentRow(index.row());
        // Records whether this call opened the edit, so a failure undoes only an edit it began
        // itself.
        const bool started = !ds.isEditing();
        if (started)
            ds.edit();
        try {
            f->setValue(value);
        } catch (...) {
            // An edit this call opened is cancelled only if nothing has been modified yet; the
            // exception is then rethrown to the handlers below.
            if (started && !ds.isModified())
                ds.cancel();
            throw;
        }
        return true;
    } catch (const Abort &e) {
        if (!e.message().isEmpty())
            showMessage(e.message(), Prompt::Icon::Warning);
    } catch (const DbError &e) {
        showDatabaseError(e);
    } catch (const std::exception &e) {
        showMessage(QString::fromUtf8(e.what()), Prompt::Icon::Error);
    }
    return false;
}
