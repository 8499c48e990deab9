/*
 * Two RowSource implementations. VectorRowSource keeps its own copy of the rows, and setColumns
 * builds a lower-case name index so lookups ignore case. QueryResultRowSource reads a QueryResult
 * by reference and leaves name matching to the result's columnIndex. Both return a null QVariant
 * for an unknown column or a row out of range.
 */
#include "rowsource.h"

#include "core/connection.h"

namespace report {

VectorRowSource::VectorRowSource(const QStringList &columns) {
    setColumns(columns);
}

// Setting columns also drops every row, because rows stored under the old column list would no
// longer line up with the new positions; a name given twice maps to its last position.
void VectorRowSource::setColumns(const QStringList &columns) {
    mColumns = columns;
    mIndex.clear();
    for (int i = 0; i < columns.size(); ++i)
        mIndex.insert(columns.at(i).toLower(), i);
    mRows.clear();
}

void VectorRowSource::addRow(const QVariantList &values) {
    // Rows are padded or cut to the column count: with three columns, {1,2,3,4} keeps 1,2,3 and
    // {1} becomes {1,null,null}.
    QVariantList row = values.mid(0, mColumns.size());
    while (row.size() < mColumns.size())
        row.append(QVariant());
    mRows.append(row);
}

void VectorRowSource::addRow(const QVariantMap &valuesByColumn) {
    QVariantList row(mColumns.size());
    for (auto it = valuesByColumn.cbegin(); it != valuesByColumn.cend(); ++it) {
        // Keys are lower-cased, so "QTY" and "qty" in one map hit the same cell; the map's key
        // order puts "qty" last, so its value wins.
        const int index = mIndex.value(it.key().toLower(), -1);
        if (index >= 0)
            row[index] = it.value();
    }
    mRows.append(row);
}

void VectorRowSource::clear() {
    mRows.clear();
}

QVariant VectorRowSource::value(int row, const QString &column) const {
    const int index = mIndex.value(column.toLower(), -1);
    if (index < 0 || row < 0 || row >= mRows.size())
        return {};
    return mRows.at(row).at(index);
}

bool VectorRowSource::hasColumn(const QString &column) const {
    return mIndex.contains(column.toLower());
}

QueryResultRowSource::QueryResultRowSource(const QueryResult &result)
    : mResult(result) {}

int QueryResultRowSource::rowCount() const {
    return mResult.rowCount();
}

QVariant QueryResultRowSource::value(int row, const QString &column) const {
    const int index = mResult.columnIndex(column);
    if (index < 0 || row < 0 || row >= mResult.rows.size())
        return {};
    return mResult.rows.at(row).value(index);
}

bool QueryResultRowSource::hasColumn(const QString &column) const {
    return mResult.columnIndex(column) >= 0;
}

QStringList QueryResultRowSource::columnNames() const {
    QStringList names;
    for (const ResultColumn &column : mResult.columns)
        names.append(column.name);
    return names;
}

} // namespace report
