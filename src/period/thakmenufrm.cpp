/*
 * Users' menu rights screen built on the shared rights screen: a user row (name, type, division)
 * with its rights rows. The declaration binds the user and the rights rows by :vuser. A cache of
 * the user type's menu items gives each rights row its name and level. Loading a row reads the
 * types, that cache and the labels beside the fields again; saving reads the cache again and
 * reopens the rights rows. The type and division labels follow the user row through its change
 * signals.
 */
#include "thakmenufrm.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "session/tdmfrm.h"
#include "widgets/fieldbinder.h"
#include "widgets/lookuplist.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The browse list joins each user to its division, so the division name shows and sorts as
// keterangan. nameField stays empty, so the key alone names a row in the delete question.
RightsDeclaration userDeclaration() {
    RightsDeclaration d;
    d.caption = QStringLiteral("Hak Menu");
    d.browseSql = QStringLiteral("select a.*, b.nama_divisi as keterangan from orvena_db3.vuser a, "
                                 "orvena_db3.divisi b where a.kd_div=b.kd_div :vorder");
    d.defaultOrder = QStringLiteral("order by a.vuser");
    d.sortFields = {QStringLiteral("vuser"), QStringLiteral("tipe"), QStringLiteral("keterangan")};
    d.browseColumns = {{QStringLiteral("vuser"), 16, QStringLiteral("USER")},
                       {QStringLiteral("tipe"), 16, QStringLiteral("TIPE")},
                       {QStringLiteral("keterangan"), 53, QStringLiteral("KETERANGAN")}};
    d.masterSql = QStringLiteral("select a.* from orvena_db3.vuser a where a.vuser=:vuser");
    d.masterTable = QStringLiteral("orvena_db3.vuser");
    d.keyField = QStringLiteral("vuser");
    d.detailSql = QStringLiteral("select a.* from orvena_db3.vuser_menu a where a.vuser=:vuser order by a.imenu");
    d.detailTable = QStringLiteral("orvena_db3.vuser_menu");
    d.detailKey = QStringLiteral("ivuser_menu");
    // Two blanks per level: a level-3 item is indented 6 blanks, and the 20-character cut is
    // reached at level 10.
    d.indentUnit = 2;
    d.nameWidth = 63;
    return d;
}

} // namespace

THakMenuFrm::THakMenuFrm(TDMFrm &session, QWidget *parent)
    : RightsScreen(session, userDeclaration(), parent) {
    mTypes = new Dataset(session.connection(), this);
    mTypes->setObjectName(QStringLiteral("QTipe"));
    mTypes->setSql(QStringLiteral("select a.tipe, a.keterangan from orvena_db3.menu_tipe a order by a.tipe"));
    mItems = new Dataset(session.connection(), this);
    mItems->setObjectName(QStringLiteral("QItem"));
    mItems->setSql(QStringLiteral("select a.* from orvena_db3.menu_tipe_detail a where a.tipe=:tipe"));

    // Only the user name is required; the type and the division may be left empty.
    QMaster().defineField(QStringLiteral("vuser")).setLabel(QStringLiteral("Nama User")).setRequired(true).setSize(30);
    QMaster().defineField(QStringLiteral("tipe")).setLabel(QStringLiteral("Tipe")).setSize(16);
    QMaster().defineField(QStringLiteral("kd_div")).setLabel(QStringLiteral("Hak Divisi")).setSize(5);

    mUser = new QLineEdit(this);
    mUser->setObjectName(QStringLiteral("EUser"));
    mUser->setMaxLength(30);
    mType = new QComboBox(this);
    mType->setObjectName(QStringLiteral("cbTipe"));
    mTypeDescription = new QLabel(this);
    mTypeDescription->setObjectName(QStringLiteral("LabelKeterangan"));
    mDivision = new QLineEdit(this);
    mDivision->setObjectName(QStringLiteral("EDivisi"));
    mDivision->setMaxLength(5);
    mDivisionName = new QLabel(this);
    mDivisionName->setObjectName(QStringLiteral("LabelDivisi"));
    binder()->bindLineEdit(mUser, QStringLiteral("vuser"));
    binder()->bindComboBox(mType, QStringLiteral("tipe"));
    binder()->bindLineEdit(mDivision, QStringLiteral("kd_div"));
    form()->addWidget(new QLabel(QStringLiteral("Nama User"), this), 0, 0);
    form()->addWidget(mUser, 0, 1);
    form()->addWidget(new QLabel(QStringLiteral("Tipe"), this), 1, 0);
    form()->addWidget(mType, 1, 1);
    form()->addWidget(new QLabel(QStringLiteral("Keterangan"), this), 1, 2);
    form()->addWidget(mTypeDescription, 1, 3);
    form()->addWidget(new QLabel(QStringLiteral("Hak Divisi"), this), 2, 0);
    mDivisionDrop = new QToolButton(this);
    mDivisionDrop->setObjectName(QStringLiteral("BtnDivisi"));
    mDivisionDrop->setArrowType(Qt::DownArrow);
    mDivisionDrop->setFocusPolicy(Qt::NoFocus);
    auto *divisionCell = new QHBoxLayout;
    divisionCell->setContentsMargins(0, 0, 0, 0);
    divisionCell->setSpacing(1);
    divisionCell->addWidget(mDivision, 1);
    divisionCell->addWidget(mDivisionDrop);
    form()->addLayout(divisionCell, 2, 1);
    form()->addWidget(mDivisionName, 2, 2, 1, 2);

    mCreateUser = new QPushButton(QStringLiteral("Buat &User"), this);
    mCreateUser->setObjectName(QStringLiteral("Button1"));
    mCreateUser->setAutoDefault(false);
    inputButtons()->addWidget(mCreateUser);
    connect(mCreateUser, &QPushButton::clicked, this, [this] { Button1Click(); });

    auto *divisions = new Dataset(session.connection(), this);
    divisions->setObjectName(QStringLiteral("QDivisi"));
    divisions->setSql(QStringLiteral("select a.kd_div, a.nama_divisi as lnama_divisi from orvena_db3.divisi a "
                                     "order by a.kd_div"));
    mDivisionList = new LookupList(divisions, this);
    mDivisionList->setObjectName(QStringLiteral("QDivisiList"));
    mDivisionList->setColumns({{QStringLiteral("kd_div"), 5, QStringLiteral("KODE")},
                               {QStringLiteral("lnama_divisi"), 40, QStringLiteral("DIVISI")}});
    // A chosen division puts the row into edit if needed and writes its code; with no open row
    // nothing is written. The editors and labels are refreshed even when the write threw.
    mDivisionList->chosen = [this](Dataset &row) {
        guarded([this, &row] {
            Dataset &master = QMaster();
            if (!master.isOpen())
                return;
            if (!master.isEditing())
                master.edit();
            master.field(QStringLiteral("kd_div")).setValue(row.field(QStringLiteral("kd_div")).value());
        });
        binder()->refresh();
        showNames();
    };
    connect(mDivisionDrop, &QToolButton::clicked, this, [this] { wwDBLookupComboDlg1Enter(); });
    mDivision->installEventFilter(this);
    // Both signals keep the type description and the division name in step with the row shown,
    // whether it was moved to or read again.
    connect(&QMaster(), &Dataset::rowChanged, this, &THakMenuFrm::showNames);
    connect(&QMaster(), &Dataset::rowsReset, this, &THakMenuFrm::showNames);
    // Types are read once here so the combo has entries before any row loads.
    readTypes();
}

void THakMenuFrm::readTypes() {
    guarded([this] {
        mTypes->close();
        mTypes->open();
        // Signals are blocked while the combo is rebuilt, so clearing and refilling it reports no
        // change of the current type.
        const QSignalBlocker block(mType);
        const QString current = mType->currentData().toString();
        mType->clear();
        for (int row = 0; row < mTypes->rowCount(); ++row) {
            const QString type = mTypes->valueAt(row, mTypes->field(QStringLiteral("tipe")).index()).toString();
            mType->addItem(type, type);
        }
        // The previous type is selected again by its data; a type no longer listed gives index -1,
        // an empty selection.
        mType->setCurrentIndex(mType->findData(current));
    });
}

void THakMenuFrm::readItems() {
    // The cache is cleared before the read, so a failing open leaves no names from the previous
    // type.
    mMenus.clear();
    mItems->close();
    // With no open row the type parameter is a null value.
    mItems->setParam(QStringLiteral("tipe"), QMaster().isOpen() ? QMaster().field(QStringLiteral("tipe")).value()
                                                                : QVariant());
    mItems->open();
    const int imenu = mItems->field(QStringLiteral("imenu")).index();
    const int name = mItems->field(QStringLiteral("nama_menu")).index();
    const int level = mItems->field(QStringLiteral("lvl")).index();
    // The cache is keyed by imenu; a repeated imenu keeps the last row's name and level.
    for (int row = 0; row < mItems->rowCount(); ++row)
        mMenus.insert(mItems->valueAt(row, imenu).toLongLong(),
                      {mItems->valueAt(row, name).toString(), mItems->valueAt(row, level).toInt()});
}

void THakMenuFrm::showNames() {
    const Dataset &master = QMaster();
    const bool row = master.isOpen() && !master.isEmpty();
    const QString type = row ? master.field(QStringLiteral("tipe")).asString() : QString();
    const QString division = row ? master.field(QStringLiteral("kd_div")).asString() : QString();
    QString description;
    if (mTypes->isOpen() && mTypes->locate(QStringLiteral("tipe"), type))
        description = mTypes->field(QStringLiteral("keterangan")).asString();
    // An empty type shows no description, whatever the types list holds.
    mTypeDescription->setText(type.isEmpty() ? QString() : description);
    QString divisionName;
    // The division name comes from the session's division list. It is opened here on first need,
    // only while connected; a failed open is shown and leaves the name empty.
    if (Dataset *divisions = session().QDivisi) {
        if (!divisions->isOpen() && session().isConnected())
            guarded([divisions] { divisions->open(); });
        if (divisions->isOpen() && !division.isEmpty() && divisions->locate(QStringLiteral("kd_div"), division))
            divisionName = divisions->field(QStringLiteral("nama_divisi")).asString();
    }
    mDivisionName->setText(divisionName);
}

void THakMenuFrm::inputLoaded() {
    readTypes();
    readItems();
    showNames();
}

void THakMenuFrm::masterSaved() {
    // A new user, or a new type, has new rights rows.
    readItems();
    // Closing and reopening the rights reads the rows stored for the saved user.
    QDetail().close();
    QDetail().open();
}

QPair<QString, int> THakMenuFrm::menuOfRow(Dataset &detail) const {
    // A rights row whose imenu is not among the type's items gets an empty name at level 0.
    return mMenus.value(detail.field(QStringLiteral("imenu")).asInteger(), {QString(), 0});
}

void THakMenuFrm::BuatMenu() {
    Dataset &rights = QDetail();
    // The question is asked only when rows already exist; answering no leaves everything as it is.
    if (rights.isOpen() && !rights.isEmpty() &&
        !askYesNo(QStringLiteral("Menu sudah ada !, Buat baru lagi ?"), Prompt::Icon::Warning))
        return;
    readItems();
    rights.close();
    rights.open();
}

bool THakMenuFrm::Button1Click() {
    return guarded([this] {
        // The row is saved first so the account is made for the stored name. A failed save stops
        // before the account call, and the method returns false.
        saveMasterIfEditing();
        // With no open row the account function gets an empty name.
        const QString user = QMaster().isOpen() ? QMaster().field(QStringLiteral("vuser")).asString() : QString();
        session().connection().exec(QStringLiteral("select orvena_db3.buat_user($1)"), {user},
                                    QStringLiteral("Buat user"));
    });
}

bool THakMenuFrm::wwDBLookupComboDlg1Enter(const QString &typedText) {
    // No list opens without a current user row, so a division is never chosen into nothing.
    if (!QMaster().isOpen() || QMaster().isEmpty())
        return false;
    // The list opens against the field's rectangle in screen coordinates, with the typed text as
    // its search.
    return mDivisionList->open(typedText, QRect(mDivision->mapToGlobal(QPoint(0, 0)), mDivision->size()));
}

bool THakMenuFrm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == mDivision && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // F2, or Down with Alt held, opens the list with the field's text; the key is consumed, so
        // the line edit never sees it.
        if (key->key() == Qt::Key_F2 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
            wwDBLookupComboDlg1Enter(mDivision->text());
            return true;
        }
    }
    return RightsScreen::eventFilter(watched, event);
}
