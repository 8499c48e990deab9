#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

class QueryResult;

namespace report {

// The rows a report prints: a table of values read by column name (case-insensitive, "QTY1" and "qty1" are
// the same column). A column the source does not have reads as a null value, so a layout that names a
// column the data lacks prints an empty cell instead of failing.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, const QString &column) const = 0;
    // True when the source has the column (for the designer's field lists and for checks).
    virtual bool hasColumn(const QString &column) const = 0;
    virtual QStringList columnNames() const = 0;
};

// Rows held by value: a fixed list of columns and one vector of values per row. Feeds reports from plain
// vectors, from the lines a screen collected, and from tests.
class VectorRowSource : public RowSource {
public:
    VectorRowSource() = default;
    explicit VectorRowSource(const QStringList &columns);

    void setColumns(const QStringList &columns);
    // Appends a row; values beyond the columns are ignored, missing ones are null.
    void addRow(const QVariantList &values);
    // Appends a row given by column name; names that are not columns are ignored.
    void addRow(const QVariantMap &valuesByColumn);
    void clear();

    int rowCount() const override { return mRows.size(); }
    QVariant value(int row, const QString &column) const override;
    bool hasColumn(const QString &column) const override;
    QStringList columnNames() const override { return mColumns; }

private:
    QStringList mColumns;
    QHash<QString, int> mIndex; // lower-case name -> position
    QVector<QVariantList> mRows;
};

// The rows of a query result, read in place (the result must outlive the source).
class QueryResultRowSource : public RowSource {
public:
    explicit QueryResultRowSource(const QueryResult &result);

    int rowCount() const override;
    QVariant value(int row, const QString &column) const override;
    bool hasColumn(const QString &column) const override;
    QStringList columnNames() const override;

private:
    const QueryResult &mResult;
};

} // namespace report
