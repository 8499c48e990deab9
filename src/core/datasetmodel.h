#pragma once

#include "dataset.h"

#include <QAbstractTableModel>

// A Qt item model over a dataset, for grids. Columns are chosen by field name (in the grid's order);
// DisplayRole gives Field::displayText formatting, EditRole the raw value; setData on the current row puts
// the dataset into edit (or keeps insert) and assigns the field, so every field rule runs. Rows follow the
// dataset's rows; while inserting, the new row shows as the last row. Grids never talk SQL.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DatasetModel(Dataset &dataset, QObject *parent = nullptr);
    ~DatasetModel() override;

    // The columns shown, by field name. Empty: all fields in query order.
    void setColumns(const QStringList &fieldNames);
    QStringList columns() const;
    Field &fieldOfColumn(int column) const;
    Dataset &dataset() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A refusal (Abort) or database error is shown through the prompt service and setData returns false with
    // the dataset unchanged; the grid's delegate then keeps the editor open with the user's text.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
