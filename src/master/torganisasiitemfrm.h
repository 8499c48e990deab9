#pragma once

#include "masterscreen.h"

#include <QHash>
#include <QPair>

#include <memory>

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class RecordView;

namespace report {
class DatasetRowSource;
}

// The items of one item kind (the stage code "00", "10", "21", "22" or "30" from the menu caption): name,
// description, unit, lead time, part number, grouping (group, sub-group, brand), yarn count, the flags
// "Punya Resep", "Fixed (Stok Fisik Cocok)" and "AKTIF", the ratios, and for items with a recipe their
// components.
//
// Rules of the input page:
//  - A new item starts with the screen's kind, lead time 1, minimum stock 0, not fixed, no recipe and all
//    ratios 0. Saving it with the save button proposes the next code of the kind in the box "Kode"
//    ("Kode : "): the kind, "." and the number part of the kind's highest code plus one ("00000"), or
//    kind + ".00001" for the first item; the user may change it; cancelling the box leaves the item unsaved
//    and editable. A highest code whose number part is not a number refuses the save with the conversion
//    error ("'ABCDE' is not a valid integer value").
//  - The description is rebuilt as group, sub-group and brand name (each followed by a blank), the item
//    name, a blank and the unit name whenever the name changes or a group, sub-group, brand or unit is
//    chosen. Choosing another group empties the sub-group.
//  - On an item of any kind but softcone ("10"), "isi/Spring" (RASIO2) follows the ratio (RASIO); on a
//    softcone item, whose ratio is the spring's weight, a new ratio resets RASIO2 to 0 and the yarn content
//    is entered separately. The item's kind decides, whatever its group.
//  - Group, sub-group (of the chosen group), brand and unit come from their lists, or are typed as codes,
//    which must exist ("Maaf, kode <code> tidak ada di Master Kelompok !" and so on).
//  - The component grid is usable only while "Punya Resep" is ticked on a stored item.
class TOrganisasiItemFrm : public MasterScreen {
    Q_OBJECT
public:
    TOrganisasiItemFrm(TDMFrm &session, const QString &itemKind, QWidget *parent = nullptr);
    ~TOrganisasiItemFrm() override;

    const QString &itemKind() const { return mKind; }
    Dataset &QDetail() const { return *mDetail; }
    DataGrid *componentGrid() const { return mComponentGrid; }
    QCheckBox *barcodeBox() const { return mBarcodeBox; }
    QWidget *editor(const QString &field) const { return mEditors.value(field.toLower()); }
    // The names shown beside the group, sub-group, brand and unit.
    QString groupName() const { return mGroupName; }
    QString subGroupName() const { return mSubGroupName; }
    QString brandName() const { return mBrandName; }
    QString unitName() const { return mUnitName; }

    // The code proposed for a new item of the kind; throws Abort with the conversion error when the
    // highest code's number part is not a number.
    QString proposedCode() const;

    // Clicking "Kelompok", "Sub Kelompok", "Merk/ Pabrik" and "Satuan": a record view of the groups of the
    // kind, the sub-groups of the current group, the brands, or the units, with full navigation, insert,
    // delete, edit, save, cancel and refresh. Shown without blocking; freed when closed.
    RecordView *LabelKelompokClick();
    RecordView *LabelSubKelompokClick();
    RecordView *LabelMerkClick();
    RecordView *LabelSatuanClick();

    void makeReadOnly() override;
    QVector<ScreenGrid> screenGrids() const override;

protected:
    void bindBrowse(Dataset &list) override;
    void loadInput(const QString &searchText) override;
    void inputLoaded() override;
    void QMasterNewRecord(Dataset &master) override;
    void QMasterFieldChange(Field &field) override;
    void QMasterAfterPost(Dataset &master) override;
    void QMasterAfterScroll(Dataset &master) override;
    void QMasterAfterCancel(Dataset &master) override;
    bool beforeSave() override;
    bool commitEditors() override;
    report::Report browseReport() const override;
    void adjustReport(report::Report &layout, bool input) const override;
    void fillBrowseReportData(report::ReportData &data) const override;
    report::Report inputReport() const override;
    void fillInputReportData(report::ReportData &data) const override;
    void FormClose() override;

private:
    void buildInputForm();
    QWidget *lookupEditor(const QString &field, const QString &key, int width);
    RecordView *openRecordView(Dataset *dataset, const QString &caption,
                               const QVector<QPair<QString, QString>> &fields);
    void readNames();
    QString nameOf(const QString &table, const QString &keyField, const QString &nameField,
                   const QString &code, const QString &refusal, const QString &extraCondition = {},
                   const QVariant &extraValue = {}) const;
    void rebuildDescription();
    void updateComponents();
    void loadItemNames();

    QString mKind;
    Dataset *mDetail = nullptr;
    DataGrid *mComponentGrid = nullptr;
    QCheckBox *mBarcodeBox = nullptr;
    QHash<QString, QWidget *> mEditors;
    QHash<QString, QLabel *> mNameLabels;
    QString mGroupName, mSubGroupName, mBrandName, mUnitName;
    QHash<QString, QPair<QString, QString>> mItemNames; // code -> name, unit name
    std::unique_ptr<report::DatasetRowSource> mComponentRows;
    bool mReadingNames = false;
};
