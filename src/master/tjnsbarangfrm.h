#pragma once

#include <QDialog>

class Dataset;
class DataGrid;
class QLabel;
class TDMFrm;

// "Jenis Barang": the four item kinds of the department (softcone, dyeing, drying, coloured-yarn warehouse)
// with their names, read-only. Deleting a kind is refused with "Maaf, tidak diperkenankan menghapus data !"
// (Ctrl+Delete in the grid). The general-ledger accounts of the kinds are not shown.
class TJnsBarangFrm : public QDialog {
    Q_OBJECT
public:
    explicit TJnsBarangFrm(TDMFrm &session, QWidget *parent = nullptr);
    ~TJnsBarangFrm() override;

    Dataset &QMaster() const { return *mMaster; }
    DataGrid *grid() const { return mGrid; }
    QLabel *headerPanel() const { return mHeaderPanel; }
    // Ctrl+Delete in the grid; false (with the message) when refused.
    bool deleteRow();

private:
    Dataset *mMaster = nullptr;
    DataGrid *mGrid = nullptr;
    QLabel *mHeaderPanel = nullptr;
};
