/*
 * Adapts a Dataset to the RowSource interface by reading values in place; a closed dataset has no
 * rows, and an unknown column or a row outside 0..rowCount()-1 gives an invalid QVariant.
 */
#include "datasetrowsource.h"

#include "core/dataset.h"

namespace report {

DatasetRowSource::DatasetRowSource(const Dataset &dataset)
    : mDataset(dataset) {}

// The asked name is lowercased and compared exactly, so "Qty" finds a field named "qty"; each
// lookup scans all fields.
int DatasetRowSource::fieldIndex(const QString &column) const {
    const QString wanted = column.toLower();
    for (int i = 0; i < mDataset.fieldCount(); ++i) {
        if (mDataset.fieldAt(i).name() == wanted)
            return i;
    }
    return -1;
}

int DatasetRowSource::rowCount() const {
    return mDataset.isOpen() ? mDataset.rowCount() : 0;
}

QVariant DatasetRowSource::value(int row, const QString &column) const {
    const int index = fieldIndex(column);
    if (index < 0 || row < 0 || row >= rowCount())
        return {};
    return mDataset.valueAt(row, index);
}

bool DatasetRowSource::hasColumn(const QString &column) const {
    return fieldIndex(column) >= 0;
}

QStringList DatasetRowSource::columnNames() const {
    return mDataset.fieldNames();
}

} // namespace report
