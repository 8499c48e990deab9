#pragma once

#include "rowsource.h"

class Dataset;

namespace report {

// The rows of an open dataset (a browse list, a document's lines), read in place: the dataset must stay
// open and unchanged while the report is laid out. Calculated and looked-up fields read like the others.
class DatasetRowSource : public RowSource {
public:
    explicit DatasetRowSource(const Dataset &dataset);

    int rowCount() const override;
    QVariant value(int row, const QString &column) const override;
    bool hasColumn(const QString &column) const override;
    QStringList columnNames() const override;

private:
    int fieldIndex(const QString &column) const;

    const Dataset &mDataset;
};

} // namespace report
