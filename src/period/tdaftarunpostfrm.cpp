#include "tdaftarunpostfrm.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "session/tdmfrm.h"
#include "widgets/datagrid.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDaftarUnpostFrm::TDaftarUnpostFrm(TDMFrm &session, QWidget *parent)
    : QDialog(parent)
    , mSession(session) {
    setWindowTitle(QStringLiteral("Unpost Nota"));
    mLog = new Dataset(session.connection(), this);
    mLog->setObjectName(QStringLiteral("QLog"));
    mLog->setSql(QStringLiteral("select a.* from orvena_db3.daftar_unpost a"));
    mLog->setUpdateTable(QStringLiteral("orvena_db3.daftar_unpost"), QStringLiteral("no_tiket"));
    mLog->setKeySequence(QStringLiteral("no_tiket"), QStringLiteral("orvena_db4.no_tkt_unpost"));
    mLog->defineField(QStringLiteral("no_tiket"), FieldType::Integer).setDisplayFormat(QStringLiteral("00000"));
    mLog->defineField(QStringLiteral("no_nota")).setLabel(QStringLiteral("NO NOTA")).setRequired(true);
    mLog->defineField(QStringLiteral("alasan")).setLabel(QStringLiteral("ALASAN")).setRequired(true);

    auto *header = new QLabel(QStringLiteral("DAFTAR UNPOST NOTA"), this);
    header->setObjectName(QStringLiteral("PanelHeader"));
    QFont headerFont = header->font();
    headerFont.setBold(true);
    headerFont.setPointSize(headerFont.pointSize() + 4);
    header->setFont(headerFont);
    header->setAlignment(Qt::AlignCenter);

    auto *entry = new QGroupBox(QStringLiteral("Input UnPost"), this);
    mNumber = new QLineEdit(entry);
    mNumber->setObjectName(QStringLiteral("ENoNota"));
    mNumber->setMaxLength(15);
    mReason = new QLineEdit(entry);
    mReason->setObjectName(QStringLiteral("EAlasan"));
    mAdd = new QPushButton(QStringLiteral("&Tambah"), entry);
    mAdd->setObjectName(QStringLiteral("BtnTambah"));
    mUnpost = new QPushButton(QStringLiteral("&UnPost"), entry);
    mUnpost->setObjectName(QStringLiteral("BtnUnPost"));
    auto *form = new QGridLayout(entry);
    form->addWidget(new QLabel(QStringLiteral("NO NOTA"), entry), 0, 0);
    form->addWidget(mNumber, 0, 1);
    form->addWidget(mAdd, 0, 2);
    form->addWidget(new QLabel(QStringLiteral("ALASAN"), entry), 1, 0);
    form->addWidget(mReason, 1, 1);
    form->addWidget(mUnpost, 1, 2);

    mGrid = new DataGrid(this);
    mGrid->setObjectName(QStringLiteral("wwDBGrid1"));
    mGrid->setColumns({{QStringLiteral("no_tiket"), 10, QStringLiteral("NO TIKET"), true},
                       {QStringLiteral("no_nota"), 20, QStringLiteral("NO NOTA"), true},
                       {QStringLiteral("opr_insert"), 18, QStringLiteral("OPR INSERT"), true},
                       {QStringLiteral("tgl_insert"), 18, QStringLiteral("TGL INSERT"), true},
                       {QStringLiteral("status"), 12, QStringLiteral("STATUS"), true}});
    mGrid->setDataset(mLog);
    mGrid->setFootersVisible(false);
    mGrid->setGridReadOnly(true);

    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    for (QPushButton *button : {mAdd, mUnpost, close})
        button->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(entry);
    layout->addWidget(mGrid, 1);
    layout->addLayout(bottom);

    connect(mAdd, &QPushButton::clicked, this, &TDaftarUnpostFrm::BtnTambahClick);
    connect(mUnpost, &QPushButton::clicked, this, [this] { BtnUnPostClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 480);
}

TDaftarUnpostFrm::~TDaftarUnpostFrm() {
    delete mGrid;
}

void TDaftarUnpostFrm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!mShown) {
        mShown = true;
        FormShow();
    }
}

void TDaftarUnpostFrm::setEntryOpen(bool open) {
    mNumber->setEnabled(open);
    mReason->setEnabled(open);
    mUnpost->setEnabled(open);
    mAdd->setEnabled(!open);
}

void TDaftarUnpostFrm::FormShow() {
    setEntryOpen(false);
    try {
        mLog->open();
    } catch (const DbError &error) {
        showDatabaseError(error);
    }
    BtnTambahClick();
}

void TDaftarUnpostFrm::BtnTambahClick() {
    setEntryOpen(true);
    mNumber->clear();
    mNumber->setFocus();
}

bool TDaftarUnpostFrm::BtnUnPostClick() {
    if (mNumber->text().isEmpty()) {
        showMessage(QStringLiteral("Silahkan Masukkan No.Nota Unpostnya..."));
        mNumber->setFocus();
        return false;
    }
    if (!mLog->isOpen()) {
        showMessage(QStringLiteral("Tabel belum Aktif !"), Prompt::Icon::Warning);
        return false;
    }
    const QString number = mNumber->text().trimmed();
    Connection &connection = mSession.connection();
    try {
        Transaction work(connection);
        mLog->checkBrowseMode();
        mLog->first();
        mLog->append();
        mLog->field(QStringLiteral("no_nota")).setValue(number);
        mLog->field(QStringLiteral("kd_transaksi")).setValue(number.left(3));
        mLog->field(QStringLiteral("alasan")).setValue(QStringLiteral("-"));
        mLog->field(QStringLiteral("opr_insert")).setValue(mSession.logonUsername.toUpper());
        mLog->field(QStringLiteral("status")).setValue(QStringLiteral("SUKSES"));
        mLog->post();
        connection.exec(QStringLiteral("call orvena_db3.unpost($1)"), {number}, QStringLiteral("Unpost nota"));
        work.commit();
    } catch (const std::exception &error) {
        if (mLog->isEditing())
            mLog->cancel();
        if (const auto *refusal = dynamic_cast<const Abort *>(&error))
            showMessage(refusal->message(), Prompt::Icon::Warning);
        else if (const auto *db = dynamic_cast<const DbError *>(&error))
            showDatabaseError(*db);
        else
            showMessage(QString::fromLocal8Bit(error.what()), Prompt::Icon::Error);
        // The log shows what the database kept.
        try {
            mLog->close();
            mLog->open();
        } catch (const DbError &) {
        }
        return false;
    }
    showMessage(QStringLiteral("UnPost NO.NOTA : ") + number + QStringLiteral(" SUKSES..."));
    setEntryOpen(false);
    return true;
}
