#include "period_fixture.h"

#include "period/tdaftarunpostfrm.h"
#include "period/tpermintaanunpostfrm.h"
#include "period/tunpostfrm.h"
#include "widgets/datagrid.h"
#include "widgets/datepicker.h"
#include "widgets/recordview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

class UnpostTest : public PeriodFixture {
public:
    static void SetUpTestSuite() { createDatabase("period_unpost"); }

protected:
    // The newest posted document of a transaction code.
    QString postedDocument(const char *code, int skip = 0) const {
        return scalar(QStringLiteral("select no_nota from orvena_db3.bukti where kd_transaksi = '%1' and "
                                     "ispost = '1' order by tgl desc, no_nota desc offset %2 limit 1")
                          .arg(QLatin1String(code))
                          .arg(skip));
    }
    QStringList column(UnpostList *screen, const QString &field) const {
        QStringList values;
        const Dataset &list = screen->QMaster();
        for (int row = 0; row < list.rowCount(); ++row)
            values << list.valueAt(row, list.field(field).index()).toString();
        return values;
    }
    static QLineEdit *editor(RecordView *view, const char *field) {
        return view ? view->findChild<QLineEdit *>(QLatin1String(field)) : nullptr;
    }
    static QPushButton *saveButton(RecordView *view) { return view->button(RecordView::Post); }
};

// A request is filed by a clerk, released by a supervisor, and the database carries it through: the
// document is unposted, its stock leaves the stock views, and the request is final.
TEST_F(UnpostTest, FiledRequestReleasedBySupervisorUnpostsTheDocumentAndIsFinal) {
    // The newest softcone result: no hand-over has taken its yarn yet, so it can be unposted.
    const QString number = postedDocument("791");
    ASSERT_FALSE(number.isEmpty());
    ASSERT_NE(scalar("select count(*) from orvena_db3.vkartu_stok where no_nota = '" + number + "'"), "0");

    loginAs("operator");
    auto *request = openEntry<TPermintaanUnpostFrm>(QStringLiteral("PermintaanUnpost1"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->windowTitle(), "Permintaan Unpost Bukti");
    EXPECT_EQ(request->headerPanel()->text(), "PERMINTAAN UNPOST BUKTI");
    EXPECT_TRUE(request->cbTanggal()->isChecked());
    EXPECT_FALSE(request->cbTanggal()->isEnabled());

    click(request->BtnAdd()); // the list is not open yet
    EXPECT_EQ(prompt.messages(), QStringList{"Tabel belum Aktif !"});
    prompt.clearShown();

    request->cbJenis()->setCurrentText(QStringLiteral("CELUP"));
    click(request->BtnFilter());
    RecordView *form = request->BtnAddClick();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Record View");
    click(saveButton(form)); // no reason yet: refused, the row stays with the input
    EXPECT_EQ(prompt.messages(), QStringList{"Isian Alasan harus diisi."});
    type(editor(form, "no_nota"), number);
    type(editor(form, "alasan"), QStringLiteral("salah berat"));
    click(saveButton(form));
    EXPECT_EQ(prompt.messages().size(), 1) << prompt.texts().join(" | ").toStdString();
    const QString ticket =
        scalar("select no_tiket from orvena_db3.permintaan_unpost where no_nota = '" + number + "'");
    ASSERT_FALSE(ticket.isEmpty());
    EXPECT_EQ(scalar("select jenis || '|' || status || '|' || opr_insert from orvena_db3.permintaan_unpost "
                     "where no_tiket = " + ticket),
              "CELUP|BARU|operator");
    EXPECT_EQ(request->QMaster().field("no_nota").asString(), number);

    // A clerk cannot release it, not even through the execution screen.
    auto *clerkExecution = openEntry<TUnpostFrm>(QStringLiteral("EksekusiUnpost1"));
    click(clerkExecution->BtnFilter());
    ASSERT_TRUE(clerkExecution->QMaster().locate("no_tiket", ticket.toInt()));
    RecordView *refused = clerkExecution->BtnUnpostClick();
    ASSERT_TRUE(refused);
    // While the refusal is up, the list shows the request as it is stored, not as released.
    QString listedStatus;
    prompt.setObserver([&](const ScriptedPrompt::Shown &) {
        const Dataset &list = clerkExecution->QMaster();
        const int row = list.currentRow();
        QAbstractItemModel *model = clerkExecution->wwDBGrid1()->view()->model();
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->headerData(column, Qt::Horizontal).toString().compare(QLatin1String("status"), Qt::CaseInsensitive) == 0)
                listedStatus = model->index(row, column).data().toString();
    });
    click(saveButton(refused));
    prompt.setObserver({});
    EXPECT_EQ(listedStatus, "BARU");
    EXPECT_TRUE(prompt.lastText().startsWith("Maaf, anda tidak berhak melakukan ini !"))
        << prompt.lastText().toStdString();
    refused->reject();
    EXPECT_EQ(scalar("select status from orvena_db3.permintaan_unpost where no_tiket = " + ticket), "BARU");
    EXPECT_EQ(scalar("select ispost from orvena_db3.bukti where no_nota = '" + number + "'"), "1");

    loginAs("supervisor");
    prompt.clearShown();
    auto *execution = openEntry<TUnpostFrm>(QStringLiteral("EksekusiUnpost1"));
    ASSERT_TRUE(execution);
    EXPECT_EQ(execution->windowTitle(), "Eksekusi Unpost Bukti");
    EXPECT_EQ(execution->headerPanel()->text(), "UNPOST BUKTI");
    click(execution->BtnUnpost());
    EXPECT_EQ(prompt.messages(), QStringList{"Tabel belum Aktif !"});
    click(execution->BtnFilter());
    ASSERT_TRUE(execution->QMaster().locate("no_tiket", ticket.toInt()));
    RecordView *release = execution->BtnUnpostClick();
    ASSERT_TRUE(release);
    EXPECT_TRUE(editor(release, "no_nota")->isReadOnly());
    type(editor(release, "pesan_admin"), QStringLiteral("sudah dicek"));
    click(saveButton(release));

    EXPECT_EQ(scalar("select status || '|' || opr_update || '|' || pesan_admin || '|' || "
                     "(tgl_update is not null) from orvena_db3.permintaan_unpost where no_tiket = " + ticket),
              "SUKSES|supervisor|sudah dicek|true");
    EXPECT_EQ(scalar("select ispost from orvena_db3.bukti where no_nota = '" + number + "'"), "0");
    EXPECT_EQ(scalar("select count(*) from orvena_db3.vkartu_stok where no_nota = '" + number + "'"), "0");
    EXPECT_EQ(execution->QMaster().field("status").asString(), "SUKSES");
    EXPECT_EQ(execution->QMaster().field("keterangan").asString(), "salah berat-->sudah dicek");

    prompt.clearShown();
    EXPECT_EQ(execution->BtnUnpostClick(), nullptr);
    EXPECT_EQ(prompt.messages(), QStringList{"Status SUKSES tidak bisa dieksekusi lagi !"});
}

// The search looks for the text in every stored column of the requests of the date range (and kind on the
// request screen); the text and the dates are values, never SQL.
TEST_F(UnpostTest, SearchMatchesTheTextInAnyStoredColumnWithinTheRangeAndKind) {
    exec("insert into orvena_db3.permintaan_unpost (no_tiket, no_nota, alasan, jenis, opr_insert, tgl_insert) "
         "values (9101, '792-2412-0457', 'nota dobel', 'CELUP', 'budi', '2024-12-05 08:00'), "
         "       (9102, '792-2412-0001', 'berat 457 kg salah', 'CELUP', 'budi', '2024-12-06 09:00'), "
         "       (94573, '792-2412-0002', 'salah warna', 'CELUP', 'budi', '2024-12-07 10:00'), "
         "       (9104, '792-2412-0003', 'salah warna', 'CELUP', 'u457', '2024-12-08 11:00'), "
         "       (9105, '792-2412-0004', 'tanggal', 'CELUP', 'budi', '2024-12-04 15:45:57'), "
         "       (9106, '792-2412-0005', 'lain', 'CELUP', 'budi', '2024-12-09 12:00'), "
         "       (9107, '791-2412-0457', 'softcone', 'SOFTCONE', 'budi', '2024-12-05 08:00'), "
         "       (9108, '792-2411-0457', 'bulan lalu', 'CELUP', 'budi', '2024-11-30 23:59:59')");
    auto *screen = openEntry<TPermintaanUnpostFrm>(QStringLiteral("PermintaanUnpost1"));
    ASSERT_TRUE(screen);
    screen->dtpAwal()->setPickedDate(QDate(2024, 12, 1));
    EXPECT_EQ(screen->dtpAkhir()->pickedDate(), QDate(2024, 12, 31)); // the end of the start's month
    screen->cbJenis()->setCurrentText(QStringLiteral("CELUP"));

    const struct {
        const char *text;
        QStringList tickets; // newest ticket first on the first Filter
    } cases[] = {
        {"457", {"94573", "9104", "9102", "9101"}}, // number, reason, user, ticket
        {"2024-12-04", {"9105"}},                          // the filing time as the database writes it
        {"warna", {"94573", "9104"}},
        {"", {"94573", "9106", "9105", "9104", "9102", "9101"}},
        {"' or '1'='1", {}},
        {"%", {"94573", "9106", "9105", "9104", "9102", "9101"}},
    };
    bool first = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        type(screen->ECari(), QLatin1String(c.text));
        click(screen->BtnFilter());
        QStringList tickets = column(screen, "no_tiket");
        if (first) {
            EXPECT_EQ(tickets, c.tickets);
            first = false;
        } else {
            // Later Filters order by the leftmost column (the kind): the same rows.
            tickets.sort();
            QStringList expected = c.tickets;
            expected.sort();
            EXPECT_EQ(tickets, expected);
        }
    }
    EXPECT_TRUE(prompt.messages().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(screen->LabelRecord()->text(), "Data ke 1 dari 6 data");

    // An end before the start is put back to the start.
    screen->dtpAkhir()->setPickedDate(QDate(2024, 11, 20));
    EXPECT_EQ(prompt.messages(), QStringList{"Tanggal Akhir harus LEBIH BESAR dari Tanggal Awal !"});
    EXPECT_EQ(screen->dtpAkhir()->pickedDate(), QDate(2024, 12, 1));
}

TEST_F(UnpostTest, TitleClicksSortStoredColumnsInTurnAndRefuseTheDisplayOnlyOne) {
    auto *screen = openEntry<TUnpostFrm>(QStringLiteral("EksekusiUnpost1"));
    ASSERT_TRUE(screen);
    // Before any Filter a title click lists every request.
    screen->wwDBGrid1TitleButtonClick(QStringLiteral("no_tiket"));
    EXPECT_EQ(screen->sortDirection(), " ASC");
    EXPECT_EQ(screen->QMaster().rowCount(), scalar("select count(*) from orvena_db3.permintaan_unpost").toInt());
    EXPECT_EQ(column(screen, "no_tiket").first(), scalar("select min(no_tiket) from orvena_db3.permintaan_unpost"));
    screen->wwDBGrid1TitleButtonClick(QStringLiteral("no_tiket"));
    EXPECT_EQ(screen->sortDirection(), " DESC");
    EXPECT_EQ(column(screen, "no_tiket").first(), scalar("select max(no_tiket) from orvena_db3.permintaan_unpost"));
    screen->wwDBGrid1TitleButtonClick(QStringLiteral("keterangan"));
    EXPECT_EQ(prompt.messages(), QStringList{"Maaf, tidak bisa diurutkan menurut keterangan !"});
}

TEST_F(UnpostTest, RequestFormPrintsTheCurrentRequestWithTheFinanceSignatureWhenTicked) {
    exec("insert into orvena_db3.permintaan_unpost (no_tiket, no_nota, alasan, jenis, opr_insert, tgl_insert) "
         "values (9201, '793-2412-0042', 'qty salah', 'PENGERING', 'budi', localtimestamp(0))");
    auto *screen = openEntry<TPermintaanUnpostFrm>(QStringLiteral("PermintaanUnpost1"));
    screen->cbJenis()->setCurrentText(QStringLiteral("PENGERING"));
    click(screen->BtnFilter());
    ASSERT_TRUE(screen->QMaster().locate("no_tiket", 9201));
    for (bool finance : {false, true}) {
        SCOPED_TRACE(finance);
        shown.clear();
        screen->cbFinance()->setChecked(finance);
        click(screen->BtnPrint());
        ASSERT_EQ(shown.size(), 1);
        const QStringList texts = shown.first().texts();
        for (const char *expected : {"PERMINTAAN UNPOST BUKTI", "Kode : 000", "NO. TIKET", "9201", "793-2412-0042",
                                     "qty salah", "budi", "Mengetahui,", "Dept.Head / Sub.Dept.Head", "Dibuat,", "User"})
            EXPECT_TRUE(texts.contains(QLatin1String(expected))) << expected;
        EXPECT_EQ(texts.contains("Dept.Head F&A"), finance);
    }
    shown.clear();
    auto *execution = openEntry<TUnpostFrm>(QStringLiteral("EksekusiUnpost1"));
    click(execution->BtnFilter());
    ASSERT_GT(execution->QMaster().rowCount(), 1);
    ASSERT_TRUE(execution->QMaster().locate("no_tiket", 9201));
    click(execution->BtnPrintMemo()); // the memo: the current request only
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().texts().contains("793-2412-0042"));
    EXPECT_EQ(shown.first().texts().filter(QRegularExpression("^\\d{3}-\\d{4}-\\d{4}$")).size(), 1);
    shown.clear();
    screen->rbBrowseUnpost()->setChecked(true);
    click(screen->BtnPrint());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().texts().contains("** A K H I R **"));
    EXPECT_TRUE(shown.first().texts().contains("793-2412-0042"));
}

// The direct unpost unposts and logs "SUKSES" in one unit of work, shown once committed; a refused one
// changes nothing, and its row and its message say that it failed and why. What the list shows is read while
// each message is up.
TEST_F(UnpostTest, DirectUnpostLogsAndUnpostsTogetherOrNotAtAll) {
    const QString number = postedDocument("791", 1);
    // The oldest softcone result lies in a closed period.
    const QString locked = scalar(QStringLiteral("select no_nota from orvena_db3.bukti where kd_transaksi = '791' "
                                                 "and ispost = '1' order by tgl, no_nota limit 1"));
    ASSERT_FALSE(number.isEmpty());
    ASSERT_FALSE(locked.isEmpty());
    const QString lockBefore = scalar("select coalesce(transaksi::text, '') from orvena_db3.tutup_buku");
    exec("update orvena_db3.tutup_buku set transaksi = (select tgl from orvena_db3.bukti where no_nota = '" + locked +
         "')");
    ASSERT_EQ(scalar("select count(*) from orvena_db3.bukti b, orvena_db3.tutup_buku t where b.no_nota = '" + number +
                     "' and b.tgl > t.transaksi"),
              "1");
    const struct {
        QString typed;
        QString message; // the first line
        const char *status; // of the log row; nullptr: none
        bool reason;        // the message and the row give the database's reason
    } cases[] = {
        {QString(), QStringLiteral("Silahkan Masukkan No.Nota Unpostnya..."), nullptr, false},
        {QStringLiteral("   "), QStringLiteral("Isian NO NOTA harus diisi."), nullptr, false},
        {QStringLiteral("795-0000-9999"), QStringLiteral("UnPost NO.NOTA : 795-0000-9999 GAGAL !"), "GAGAL", true},
        {locked, QStringLiteral("UnPost NO.NOTA : ") + locked + QStringLiteral(" GAGAL !"), "GAGAL", true},
        {QStringLiteral("  ") + number + QStringLiteral(" "), QStringLiteral("UnPost NO.NOTA : ") + number +
                                                                  QStringLiteral(" SUKSES..."), "SUKSES", false},
    };
    TDaftarUnpostFrm *dialog = nullptr;
    QTimer::singleShot(0, [&] {
        dialog = qobject_cast<TDaftarUnpostFrm *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        EXPECT_FALSE(dialog->BtnTambah()->isEnabled()); // the entry is open at once
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            const QString typed = c.typed.trimmed();
            prompt.clearShown();
            // While the message is up: the statuses the list shows for the number, what the database holds.
            QStringList listed;
            QString stored, posted;
            bool currentIsNew = false, statusWhole = false;
            QString seenCurrent;
            prompt.setObserver([&](const ScriptedPrompt::Shown &) {
                const Dataset &log = dialog->QLog();
                auto *model = dialog->wwDBGrid1()->view()->model();
                for (int row = 0; row < model->rowCount(); ++row) {
                    if (log.valueAt(row, log.field("no_nota").index()).toString() == typed)
                        listed << model->index(row, 4).data().toString() + QLatin1Char('|') +
                                      model->index(row, 5).data().toString();
                }
                // the new row is the current one, in sight, its STATUS whole
                DataGrid *grid = dialog->wwDBGrid1();
                QTableView *view = grid->view();
                const int current = view->currentIndex().row();
                const QRect rowRect = current >= 0 ? view->visualRect(model->index(current, 0)) : QRect();
                seenCurrent = QString::number(current) + QLatin1Char(' ') +
                              (current >= 0 ? log.valueAt(current, log.field("no_nota").index()).toString() : QString()) +
                              QLatin1Char(' ') + QString::number(rowRect.top()) + QLatin1Char('/') +
                              QString::number(view->viewport()->height());
                currentIsNew = current >= 0 && log.valueAt(current, log.field("no_nota").index()).toString() == typed &&
                               rowRect.top() >= 0 && rowRect.bottom() <= view->viewport()->height();
                // whole in its column, and the column in sight beside the others (the dialog as wide as
                // its columns), not beyond the list's right edge
                statusWhole = true;
                for (int row = 0; row < model->rowCount(); ++row) {
                    const QRect cell = view->visualRect(model->index(row, 4));
                    statusWhole = statusWhole &&
                                  view->fontMetrics().horizontalAdvance(model->index(row, 4).data().toString()) + 4 <=
                                      view->columnWidth(4) &&
                                  cell.left() >= 0 && cell.right() < view->viewport()->width();
                }
                stored = scalar("select string_agg(status, ',') from orvena_db3.daftar_unpost where no_nota = '" +
                                typed + "'");
                posted = scalar("select string_agg(ispost, ',') from orvena_db3.bukti where no_nota = '" + typed + "'");
            });
            if (!dialog->BtnUnPost()->isEnabled())
                click(dialog->BtnTambah());
            type(dialog->ENoNota(), c.typed);
            click(dialog->BtnUnPost());
            prompt.setObserver({});
            // (no ASSERT in here: the dialog must be closed at the end whatever fails)
            EXPECT_EQ(prompt.messages().size(), 1) << prompt.texts().join(" | ").toStdString();
            if (prompt.messages().size() != 1)
                continue;
            const QStringList lines = prompt.messages().first().split(QLatin1Char('\n'));
            EXPECT_EQ(lines.first(), c.message);
            if (!c.status) {
                EXPECT_TRUE(listed.isEmpty());
                EXPECT_TRUE(stored.isEmpty());
                EXPECT_TRUE(dialog->BtnUnPost()->isEnabled());
                continue;
            }
            // The row the list shows is the one the database holds at that moment, and nothing else.
            EXPECT_EQ(listed.size(), 1) << listed.join(" ; ").toStdString();
            if (listed.size() != 1)
                continue;
            EXPECT_TRUE(listed.first().startsWith(QLatin1String(c.status) + QLatin1Char('|')))
                << listed.first().toStdString();
            EXPECT_EQ(stored, QLatin1String(c.status));
            EXPECT_TRUE(currentIsNew) << "the new log row is the current one, in sight: " << seenCurrent.toStdString();
            EXPECT_TRUE(statusWhole) << "STATUS is cut";
            if (c.reason) {
                // the reason, in the message beneath and in the row's KETERANGAN
                const QString reason = lines.mid(1).join(QLatin1Char('\n'));
                EXPECT_FALSE(reason.isEmpty()) << prompt.messages().first().toStdString();
                EXPECT_EQ(listed.first(), QLatin1String(c.status) + QLatin1Char('|') + reason);
                EXPECT_TRUE(dialog->BtnUnPost()->isEnabled()); // the entry stays open for another number
            } else {
                EXPECT_EQ(lines.size(), 1);
                EXPECT_FALSE(dialog->BtnUnPost()->isEnabled());
                EXPECT_TRUE(dialog->BtnTambah()->isEnabled());
            }
            // a refused document is still posted; the unposted one was already unposted when it said so
            if (typed == locked)
                EXPECT_EQ(posted, "1");
            if (typed == number)
                EXPECT_EQ(posted, "0");
        }
        dialog->reject();
    });
    openEntry<QWidget>(QStringLiteral("UnpostNota1"));
    ASSERT_TRUE(dialog) << "the dialog did not open";
    exec("update orvena_db3.tutup_buku set transaksi = " +
         (lockBefore.isEmpty() ? QStringLiteral("null") : QStringLiteral("'") + lockBefore + QStringLiteral("'")));
    EXPECT_EQ(scalar("select kd_transaksi || '|' || alasan || '|' || opr_insert || '|' || status from "
                     "orvena_db3.daftar_unpost where no_nota = '" + number + "'"),
              "791|-|supervisor|SUKSES");
    EXPECT_EQ(scalar("select ispost from orvena_db3.bukti where no_nota = '" + number + "'"), "0");
    EXPECT_EQ(scalar("select count(*) from orvena_db3.vkartu_stok where no_nota = '" + number + "'"), "0");
    EXPECT_EQ(scalar("select ispost from orvena_db3.bukti where no_nota = '" + locked + "'"), "1");
    EXPECT_NE(scalar("select count(*) from orvena_db3.vkartu_stok where no_nota = '" + locked + "'"), "0");
}

// A release that the database refuses (the document lies in a closed period) leaves the request as it is
// stored: while the refusal is up the form keeps the supervisor's message for another try, and once the
// form is closed the list's KETERANGAN and status are the stored ones (no message, so no KETERANGAN), never the
// message that was not saved.
TEST_F(UnpostTest, ARefusedReleaseShowsTheRequestAsStored) {
    const QString locked = scalar(QStringLiteral("select no_nota from orvena_db3.bukti where kd_transaksi = '791' "
                                                 "and ispost = '1' order by tgl, no_nota limit 1"));
    ASSERT_FALSE(locked.isEmpty());
    const QString lockBefore = scalar("select coalesce(transaksi::text, '') from orvena_db3.tutup_buku");
    exec("update orvena_db3.tutup_buku set transaksi = (select tgl from orvena_db3.bukti where no_nota = '" + locked +
         "')");
    struct Unlock {
        QString before;
        ~Unlock() {
            database->exec(("update orvena_db3.tutup_buku set transaksi = " +
                            (before.isEmpty() ? QStringLiteral("null") : QStringLiteral("'") + before + QStringLiteral("'")))
                               .toStdString());
        }
    } unlock{lockBefore};
    exec("insert into orvena_db3.permintaan_unpost (no_nota, alasan, jenis, opr_insert) values ('" + locked +
         "', 'salah warna', 'SOFTCONE', 'operator')");
    const QString ticket =
        scalar("select max(no_tiket) from orvena_db3.permintaan_unpost where no_nota = '" + locked + "'");

    loginAs("supervisor");
    auto *execution = openEntry<TUnpostFrm>(QStringLiteral("EksekusiUnpost1"));
    ASSERT_TRUE(execution);
    click(execution->BtnFilter());
    ASSERT_TRUE(execution->QMaster().locate("no_tiket", ticket.toInt()));
    RecordView *release = execution->BtnUnpostClick();
    ASSERT_TRUE(release);
    type(editor(release, "pesan_admin"), QStringLiteral("cek dulu"));
    QString typedWhileRefused, listedWhileRefused = QStringLiteral("(not read)");
    prompt.setObserver([&](const ScriptedPrompt::Shown &) {
        typedWhileRefused = editor(release, "pesan_admin")->text();
        // the list beneath shows the request as stored: no KETERANGAN made of the message not saved
        QAbstractItemModel *shown = execution->wwDBGrid1()->view()->model();
        for (int column = 0; column < shown->columnCount(); ++column)
            if (shown->headerData(column, Qt::Horizontal).toString().compare(QLatin1String("keterangan"),
                                                                             Qt::CaseInsensitive) == 0)
                listedWhileRefused =
                    shown->index(execution->QMaster().currentRow(), column).data().toString();
    });
    prompt.clearShown();
    click(saveButton(release));
    prompt.setObserver({});
    ASSERT_EQ(prompt.messages().size(), 1) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(typedWhileRefused, "cek dulu");
    EXPECT_EQ(listedWhileRefused, "");
    EXPECT_EQ(scalar("select status || '|' || coalesce(pesan_admin, '') from orvena_db3.permintaan_unpost "
                     "where no_tiket = " + ticket),
              "BARU|");
    release->reject();
    QApplication::processEvents();
    const Dataset &list = execution->QMaster();
    ASSERT_TRUE(execution->QMaster().locate("no_tiket", ticket.toInt()));
    EXPECT_EQ(list.field("status").asString(), "BARU");
    EXPECT_EQ(list.field("pesan_admin").asString(), "");
    EXPECT_EQ(list.field("keterangan").asString(), "");
    // and the grid shows the same
    QAbstractItemModel *model = execution->wwDBGrid1()->view()->model();
    const int row = list.currentRow();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        if (title.compare(QLatin1String("keterangan"), Qt::CaseInsensitive) == 0)
            EXPECT_EQ(model->index(row, column).data().toString(), "");
    }
    EXPECT_EQ(scalar("select ispost from orvena_db3.bukti where no_nota = '" + locked + "'"), "1");
}
