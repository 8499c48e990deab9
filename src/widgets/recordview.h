#pragma once

#include <QDialog>
#include <QVector>

class Dataset;
class FieldBinder;
class QPushButton;

// One field of a record view: field name, caption, width in characters, read-only.
struct RecordViewField {
    QString field;
    QString caption;
    int width = 20;
    bool readOnly = false;
};

// A dialog that shows one row of a dataset as captioned fields, with a navigator (first, previous, next,
// last, insert, delete, edit, save, cancel; each button can be left out) and "&Tutup". Saving posts the
// dataset; a refusal or database error is shown through the prompt service and the row stays in its editing
// state with the input. Closing ("&Tutup", Escape or the window's close box) discards a change not saved, so
// the dataset is never left half-edited behind the closed view.
class RecordView : public QDialog
{
    Q_OBJECT
public:
    enum Button { First = 1, Prior = 2, Next = 4, Last = 8, Insert = 16, Delete = 32, Edit = 64, Post = 128,
                  Cancel = 256, Navigation = First | Prior | Next | Last, All = 511 };

    RecordView(Dataset *dataset, const QVector<RecordViewField> &fields, int buttons = All,
               QWidget *parent = nullptr);

    FieldBinder *binder() const { return mBinder; }
    QPushButton *button(Button which) const;
    // Saves as the save button does; false when refused.
    bool save();
    // The "&Tutup" button.
    QPushButton *closeButton() const { return mClose; }

    void reject() override;

private:
    void updateButtons();
    Dataset *mDataset;
    FieldBinder *mBinder;
    QVector<QPair<Button, QPushButton *>> mButtons;
    QPushButton *mClose = nullptr;
};
