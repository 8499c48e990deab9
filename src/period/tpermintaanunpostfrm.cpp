/*
 * Builds the unpost request window on the shared unpost list. The master dataset takes its ticket
 * number from a database sequence and refuses every edit. Each new row is stamped "BARU" with the
 * logged-in user, and just before posting it also gets the kind box's text. Add opens the record
 * dialog on an appended row. Print, under the guarded wrapper, either lists the requests or builds
 * an A5 form of the current row with the report builder, with parameters read from the master's
 * fields. Ticking Finance adds a signature slot and pushes the head's slot to the right.
 */
#include "tpermintaanunpostfrm.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "core/report/reportbuilder.h"
#include "session/tdmfrm.h"
#include "widgets/recordview.h"
#include "widgets/reportpreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

TPermintaanUnpostFrm::TPermintaanUnpostFrm(TDMFrm &session, QWidget *parent)
    : UnpostList(session, QStringLiteral("PERMINTAAN UNPOST BUKTI"), listColumns(false),
                 {QStringLiteral("SOFTCONE"), QStringLiteral("CELUP"), QStringLiteral("PENGERING"),
                  QStringLiteral("GUDANG WARNA"), QStringLiteral("MAKLON")},
                 parent) {
    setWindowTitle(QStringLiteral("Permintaan Unpost Bukti"));
    Dataset &master = QMaster();
    // New rows take no_tiket from the named sequence, so the record dialog never asks for it.
    master.setKeySequence(QStringLiteral("no_tiket"), QStringLiteral("orvena_db4.no_tkt_unpost"));
    // Throwing Abort from beforeEdit refuses any change to a stored request, whichever control
    // starts it, so a correction needs a new ticket.
    master.beforeEdit = [](Dataset &) {
        throw Abort(QStringLiteral("Maaf, tidak bisa di-EDIT, buat NO TIKET baru saja !"));
    };
    // Runs when a row is appended. opr_insert is set only while the session's user dataset exists
    // and is open; otherwise it stays empty.
    master.newRecord = [this](Dataset &row) {
        row.field(QStringLiteral("status")).setValue(QStringLiteral("BARU"));
        if (this->session().QUser && this->session().QUser->isOpen())
            row.field(QStringLiteral("opr_insert"))
                .setValue(this->session().QUser->field(QStringLiteral("vuser")).value());
    };
    // jenis is read at post time, not at append time, so the kind selected when the dialog is
    // posted is the one stored.
    master.beforePost = [this](Dataset &row) {
        row.field(QStringLiteral("jenis")).setValue(kindBox()->currentText());
    };

    auto *choice = new QGroupBox(QStringLiteral("Pilih Print"), this);
    mPrintForm = new QRadioButton(QStringLiteral("Print Unpost"), choice);
    mPrintForm->setObjectName(QStringLiteral("rbPrintUnpost"));
    // Form printing is the default. The Finance box is read only by printForm.
    mPrintForm->setChecked(true);
    mPrintList = new QRadioButton(QStringLiteral("Browse Unpost"), choice);
    mPrintList->setObjectName(QStringLiteral("rbBrowseUnpost"));
    mFinance = new QCheckBox(QStringLiteral("Finance"), choice);
    mFinance->setObjectName(QStringLiteral("cbFinance"));
    auto *choiceRow = new QHBoxLayout(choice);
    choiceRow->addWidget(mPrintForm);
    choiceRow->addWidget(mPrintList);
    choiceRow->addWidget(mFinance);

    mAdd = new QPushButton(QStringLiteral("&Add"), this);
    mAdd->setObjectName(QStringLiteral("BtnAdd"));
    mPrint = new QPushButton(QStringLiteral("&Print"), this);
    mPrint->setObjectName(QStringLiteral("BtnPrint"));
    auto *exportButton = new QPushButton(QStringLiteral("&Export To Excel"), this);
    exportButton->setObjectName(QStringLiteral("BtnExport"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    // Turned off so that none of these buttons becomes the default button pressed by Enter.
    for (QPushButton *button : {mAdd, mPrint, exportButton, close})
        button->setAutoDefault(false);
    buttonBar()->addWidget(choice);
    buttonBar()->addWidget(mAdd);
    buttonBar()->addWidget(mPrint);
    buttonBar()->addWidget(exportButton);
    buttonBar()->addWidget(close);

    connect(mAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
    // Only Print runs under guarded, so the Abort that printForm throws on a closed or empty table
    // becomes a message instead of leaving the slot.
    connect(mPrint, &QPushButton::clicked, this, [this] { guarded([this] { BtnPrintClick(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { BtnExportClick(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

RecordView *TPermintaanUnpostFrm::BtnAddClick() {
    Dataset &master = QMaster();
    if (!master.isOpen()) {
        showMessage(QStringLiteral("Tabel belum Aktif !"), Prompt::Icon::Warning);
        return nullptr;
    }
    // The row is appended only after the browse-mode check and the move to the first row. If
    // guarded reports a failure, no dialog opens and nullptr is returned.
    if (!guarded([&master] {
            master.checkBrowseMode();
            master.first();
            master.append();
        }))
        return nullptr;
    // The dialog edits only no_nota (width 30) and alasan (width 60) of the appended row. Ticket,
    // status, operator and kind come from the hooks set in the constructor.
    return openRecordDialog({{QStringLiteral("no_nota"), QStringLiteral("No. Nota"), 30, false},
                             {QStringLiteral("alasan"), QStringLiteral("Alasan"), 60, false}},
                            RecordView::Post | RecordView::Cancel);
}

void TPermintaanUnpostFrm::BtnPrintClick() {
    if (mPrintList->isChecked())
        printList();
    else
        printForm();
}

void TPermintaanUnpostFrm::printForm() {
    using namespace report;
    using namespace report::build;
    // The stamp is taken once, before the table check, and passed to the report as
    // data.printStamp.
    const QString stamp = printStamp();
    Dataset &master = QMaster();
    // A closed or empty table raises Abort. When printing is started from the Print button, the
    // guarded wrapper shows it.
    if (!master.isOpen() || master.isEmpty())
        throw Abort(QStringLiteral("Tabel belum Aktif !"));

    Report layout;
    layout.name = QStringLiteral("PERMINTAAN UNPOST BUKTI");
    layout.page.setPaper(QStringLiteral("A5"));
    Band title = band(QStringLiteral("title"), BandKind::Title, 80, build::font(9));
    title.elements.append(text(QStringLiteral("judul"), QStringLiteral("PERMINTAAN UNPOST BUKTI"),
                               QRectF(0, 0, 190, 7), Qt::AlignHCenter, build::font(12, true)));
    title.elements.append(text(QStringLiteral("kode"), QStringLiteral("Kode : 000"), QRectF(0, 8, 190, 5),
                               Qt::AlignHCenter));
    // The five cells sit side by side: each x is the previous x plus its width (0, 20, 52, 77,
    // 112), and the widths add up to 190, the width of the title texts.
    const struct {
        const char *caption;
        const char *field;
        double x, width;
    } cells[] = {{"NO. TIKET", "no_tiket", 0, 20},
                 {"TANGGAL", "tgl_insert", 20, 32},
                 {"OPERATOR", "opr_insert", 52, 25},
                 {"NO. NOTA", "no_nota", 77, 35},
                 {"ALASAN", "alasan", 112, 78}};
    for (const auto &cell : cells) {
        const QString name = QLatin1String(cell.field);
        title.elements.append(text(name + QStringLiteral("Judul"), QLatin1String(cell.caption),
                                   QRectF(cell.x, 18, cell.width, 5), Qt::AlignLeft, build::font(8, true)));
        // Each caption at y 18 has its value at y 24, bound to a parameter of the same name. Only
        // tgl_insert gets a date format.
        title.elements.append(parameter(name, name, QRectF(cell.x, 24, cell.width, 10),
                                        name == QLatin1String("tgl_insert") ? QStringLiteral("dd mmm yyyy hh:mm")
                                                                            : QString()));
    }
    // Signatures: the acknowledging heads on the left, the requester on the right.
    double x = 0;
    // With Finance ticked, the F&A signature takes x 0 to 60 and the head's signature moves to x
    // 62. Without it, the head's signature starts at 0.
    if (mFinance->isChecked()) {
        title.elements.append(text(QStringLiteral("ttdFinance"), QStringLiteral("( .................................. )"),
                                   QRectF(x, 60, 60, 5), Qt::AlignHCenter));
        title.elements.append(text(QStringLiteral("jabFinance"), QStringLiteral("Dept.Head F&A"),
                                   QRectF(x, 66, 60, 5), Qt::AlignHCenter));
        x += 62;
    }
    // "Mengetahui," spans x 0 to 120, above whichever signature slots are used.
    title.elements.append(text(QStringLiteral("mengetahui"), QStringLiteral("Mengetahui,"), QRectF(0, 40, 120, 5)));
    title.elements.append(text(QStringLiteral("ttdHead"), QStringLiteral("( .................................. )"),
                               QRectF(x, 60, 60, 5), Qt::AlignHCenter));
    title.elements.append(text(QStringLiteral("jabHead"), QStringLiteral("Dept.Head / Sub.Dept.Head"),
                               QRectF(x, 66, 60, 5), Qt::AlignHCenter));
    title.elements.append(text(QStringLiteral("dibuat"), QStringLiteral("Dibuat,"), QRectF(130, 40, 60, 5),
                               Qt::AlignHCenter));
    // The requester's name is the opr_insert parameter, printed in the right-hand slot from x 130
    // to 190 under "Dibuat,".
    title.elements.append(parameter(QStringLiteral("pembuat"), QStringLiteral("opr_insert"),
                                    QRectF(130, 60, 60, 5), QString(), Qt::AlignHCenter));
    title.elements.append(text(QStringLiteral("user"), QStringLiteral("User"), QRectF(130, 66, 60, 5),
                               Qt::AlignHCenter));
    title.elements.append(system(QStringLiteral("cetak"), SystemValue::PrintStamp, QRectF(0, 74, 120, 4)));
    layout.bands.append(title);

    ReportData data;
    // Every parameter is read from the master's current row, so the form prints the row under the
    // cursor.
    for (const char *name : {"no_tiket", "tgl_insert", "opr_insert", "no_nota", "alasan"})
        data.parameters.insert(QLatin1String(name), master.field(QLatin1String(name)).value());
    data.reportName = layout.name;
    data.printStamp = stamp;
    previewReport(layout, data, this);
}
