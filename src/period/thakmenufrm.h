#pragma once

#include "rightsscreen.h"

#include <QHash>

class LookupList;
class QComboBox;
class QLineEdit;
class QToolButton;

// "Hak Menu": the application's users with their menu type and division, and each user's rights per menu
// item. A user's rights rows are made by the database from the menu type when the user is stored and again
// when the type changes; rights edited on a user's rows stay while the type stays. "&Buat Menu" reads the
// type's items and the user's rows again (after "Menu sudah ada !, Buat baru lagi ?" when there are rows).
// "Hak Divisi" is typed or chosen from the division list ("KODE", "DIVISI"), opened with F2 or Alt+Down in
// the field or with the button beside it; the division's name shows beside the field.
// "Buat &User" creates the user's database account through the database's account function: the user name
// is its first password and it gets the operator role; a name that cannot be an account, or one that
// exists, is refused with the database's message and nothing is created. Only administrators may change
// users and rights or create accounts; the database refuses everyone else.
class THakMenuFrm : public RightsScreen {
    Q_OBJECT
public:
    explicit THakMenuFrm(TDMFrm &session, QWidget *parent = nullptr);

    QLineEdit *EUser() const { return mUser; }
    QComboBox *cbTipe() const { return mType; }
    QLabel *LabelKeterangan() const { return mTypeDescription; }
    QLineEdit *EDivisi() const { return mDivision; }
    QLabel *LabelDivisi() const { return mDivisionName; }
    QPushButton *BtnBuatUser() const { return mCreateUser; }
    QToolButton *BtnDivisi() const { return mDivisionDrop; }
    LookupList *divisionList() const { return mDivisionList; }

    // Opens the division list under "Hak Divisi" with `typedText` in its search line.
    bool wwDBLookupComboDlg1Enter(const QString &typedText = {});

    // False when the account was not created (the reason shown).
    bool Button1Click();

protected:
    void BuatMenu() override;
    QPair<QString, int> menuOfRow(Dataset &detail) const override;
    void inputLoaded() override;
    void masterSaved() override;

private:
    void readTypes();
    void readItems();
    void showNames();

    Dataset *mTypes = nullptr;
    Dataset *mItems = nullptr;
    QHash<qlonglong, QPair<QString, int>> mMenus;
    QLineEdit *mUser = nullptr;
    QComboBox *mType = nullptr;
    QLabel *mTypeDescription = nullptr;
    QLineEdit *mDivision = nullptr;
    QLabel *mDivisionName = nullptr;
    QPushButton *mCreateUser = nullptr;
    QToolButton *mDivisionDrop = nullptr;
    LookupList *mDivisionList = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
