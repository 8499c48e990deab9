#pragma once

#include "rightsscreen.h"

class QLineEdit;
class QPlainTextEdit;

// "Tipe Menu": the menu types, each a template of the four rights for every item of the main window's menu.
// "&Buat Menu" makes a type's item list from the main window's menu itself, depth first in menu order
// (separators and hidden entries too), every right "1", after asking "Detail sudah ada, hapus dan buat
// lagi ?" when the type has items already (No leaves them; the question says what happens to the users).
// The users of the type keep their own rights: an item new to the type comes to them without rights, an
// item the menu no longer has goes. A right taken from a type's item is taken from its users as well.
// "&Print" prints the items ("Tidak ada data!" without any). Only administrators may change types; the
// database refuses everyone else.
class TTipeMenuFrm : public RightsScreen {
    Q_OBJECT
public:
    explicit TTipeMenuFrm(TDMFrm &session, QWidget *parent = nullptr);

    QLineEdit *ETipe() const { return mType; }
    QPlainTextEdit *EKeterangan() const { return mDescription; }

    void BtnPrintBrowseClick();

    // The question before the items of `type` are made again.
    static QString rebuildQuestion(const QString &type);

protected:
    void BuatMenu() override;
    QPair<QString, int> menuOfRow(Dataset &detail) const override;

private:
    QLineEdit *mType = nullptr;
    QPlainTextEdit *mDescription = nullptr;
};
