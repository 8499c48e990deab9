// The common document screen as a clerk meets it on 792: deleting a line with Ctrl+Del, the posted guard
// that looks at what is stored, the footers of a new document, the number search over unsaved input, no
// empty line left after posting, and which document closing and "&Baru" may delete.
#include "hasilcelup_fixture.h"

#include "widgets/datagrid.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

const QString kPosted = QStringLiteral("Maaf, sudah di-POST !, tidak bisa diubah...");
const QString kDeleteLine = QStringLiteral("Hapus baris ini ?");
const QString kNewQuestion = QStringLiteral("Data belum di-POSTING, batalkan ?");
const QString kCloseQuestion = QStringLiteral("Data belum di POSTING/ Disimpan akan terhapus !");

} // namespace

class DocumentScreenTest : public HasilCelupTest {
protected:
    void click(const char *button) {
        QPushButton *b = screen->button(QLatin1String(button));
        ASSERT_TRUE(b) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    void ctrlDelete(int row) {
        screen->wwDBGrid1()->setCurrentCell(row, screen->wwDBGrid1()->columnOfField("qty2"));
        QTest::keyClick(screen->wwDBGrid1()->view(), Qt::Key_Delete, Qt::ControlModifier);
    }

    // A stored, unposted document with lines of `pieces` each (the last one saved; no new line pending).
    void documentWithLines(std::initializer_list<int> pieces) {
        newDocumentWithLine();
        bool first = true;
        for (int count : pieces) {
            if (!first) {
                ASSERT_TRUE(screen->appendLine());
            }
            first = false;
            fillLine("21-00101", "21.14601", "A01", count);
            ASSERT_TRUE(screen->saveLine()) << prompt.texts().join(" | ").toStdString();
        }
    }

    std::string ibuktiText() const { return std::to_string(screen->QMaster().field("ibukti").asInteger()); }

    std::string lineCount(const std::string &ibukti) const {
        return database->scalar("select count(*) from orvena_db3.bukti_detail where ibukti = " + ibukti);
    }
    std::string headerCount(const std::string &ibukti) const {
        return database->scalar("select count(*) from orvena_db3.bukti where ibukti = " + ibukti);
    }

    // A colleague's unposted 792 document of today with one line, stored by the server.
    std::string colleaguesDocument() {
        database->exec(
            "insert into orvena_db3.bukti (ibukti, kd_transaksi, tgl, ispost, shift, grup, kd_div, status, "
            "jenis) "
            "values (910001, '792', localtimestamp(0), '0', '2', 'B', '312', 'IN', '-');"
            "insert into orvena_db3.bukti_detail (ibukti_detail, ibukti, kd_item, keterangan, kd_sub_lokasi, "
            "kd_sub_lokasi2, no_mesin, kd_warna, rasio, qty1, qty2, kd_item2, no_batch) values "
            "(910002, 910001, '21.14601', 'COTTON 30S', '21-00000', '21-10000', '21-00101', 'A01', 1.25, 10, "
            "8, "
            "'LOT-C', 'B-1')");
        return "910001";
    }

    // Opens document `ibukti` from today's browse list, as a double click on its row does.
    void openFromList(qlonglong ibukti) {
        click("BtnOk");
        ASSERT_TRUE(screen->QBrowse().locate("ibukti", ibukti)) << "not listed: " << ibukti;
        screen->wwDBGrid2DblClick();
        ASSERT_EQ(screen->QMaster().field("ibukti").asInteger(), ibukti);
    }
};

TEST_F(DocumentScreenTest, CtrlDelDeletesTheCurrentLineAfterTheQuestionAndTheFootersFollow) {
    ASSERT_TRUE(open792());
    documentWithLines({40, 8});
    const std::string ibukti = ibuktiText();
    EXPECT_EQ(screen->wwDBGrid1()->footer("qty2"), "48");

    prompt.clearShown();
    prompt.answer(Prompt::Answer::No);
    ctrlDelete(0);
    EXPECT_EQ(prompt.questions(), QStringList{kDeleteLine});
    EXPECT_EQ(lineCount(ibukti), "2");

    prompt.answer(Prompt::Answer::Yes);
    ctrlDelete(0);
    EXPECT_EQ(lineCount(ibukti), "1");
    EXPECT_EQ(database->scalar("select qty2::int from orvena_db3.bukti_detail where ibukti = " + ibukti),
              "8");
    EXPECT_EQ(screen->wwDBGrid1()->footer("qty2"), "8");
    EXPECT_EQ(screen->wwDBGrid1()->footer("qty1"), "10.00");

    // A new line nothing was typed into goes without a question.
    ASSERT_TRUE(screen->appendLine());
    prompt.clearShown();
    ctrlDelete(1);
    EXPECT_TRUE(prompt.shown().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(screen->QDetail().rowCount(), 1);

    // Posted: refused with the guard's message, the line stays.
    screen->postingBox()->setChecked(true);
    click("BtnSimpan");
    ASSERT_EQ(database->scalar("select ispost from orvena_db3.bukti where ibukti = " + ibukti), "1");
    prompt.clearShown();
    ctrlDelete(0);
    EXPECT_EQ(prompt.messages(), QStringList{kPosted});
    EXPECT_TRUE(prompt.questions().isEmpty());
    EXPECT_EQ(lineCount(ibukti), "1");
}

TEST_F(DocumentScreenTest, PostingLeavesNoEmptyLineAndANewDocumentStartsWithoutTotals) {
    ASSERT_TRUE(open792());
    documentWithLines({40});
    // Enter at the end of the rows starts a new line; the clerk posts without typing into it.
    ASSERT_TRUE(screen->appendLine());
    ASSERT_EQ(screen->QDetail().rowCount(), 2);
    screen->postingBox()->setChecked(true);
    click("BtnSimpan");
    ASSERT_EQ(screen->QMaster().field("ispost").asString(), "1") << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(screen->QDetail().state(), Dataset::State::Browse);
    EXPECT_EQ(screen->QDetail().rowCount(), 1);
    EXPECT_EQ(screen->wwDBGrid1()->view()->model()->rowCount(), 1);
    EXPECT_EQ(screen->wwDBGrid1()->footer("qty2"), "40");
    EXPECT_EQ(screen->EditCari()->text(), screen->QMaster().field("no_nota").asString());

    // "&Baru": nothing of the posted document stays in the footers or the number box.
    click("BtnBaru");
    ASSERT_EQ(screen->QMaster().state(), Dataset::State::Insert);
    EXPECT_EQ(screen->wwDBGrid1()->footer("qty1"), "");
    EXPECT_EQ(screen->wwDBGrid1()->footer("qty2"), "");
    EXPECT_EQ(screen->EditCari()->text(), "");
}

TEST_F(DocumentScreenTest, LinesStayEditableUntilTheDocumentIsStoredPosted) {
    ASSERT_TRUE(open792());
    documentWithLines({40, 8});
    const std::string ibukti = ibuktiText();
    const QString number = screen->EditCari()->text();

    // Ticking "Posting" is not posting: the header is only being edited.
    screen->postingBox()->setChecked(true);
    ASSERT_EQ(screen->QMaster().state(), Dataset::State::Edit);
    prompt.clearShown();
    screen->QDetail().setCurrentRow(0);
    EXPECT_NO_THROW(screen->QDetail().edit());
    screen->QDetail().cancel();
    prompt.answer(Prompt::Answer::Yes);
    ctrlDelete(1);
    EXPECT_EQ(prompt.texts(), QStringList{kDeleteLine});
    EXPECT_EQ(lineCount(ibukti), "1");

    // The number search over the edited header asks as "&Baru" does; No keeps the input and shows the
    // open document's own number again.
    screen->EditCari()->setText("792-OTHER");
    prompt.clearShown();
    prompt.answer(Prompt::Answer::No);
    QTest::keyClick(screen->EditCari(), Qt::Key_Return);
    EXPECT_EQ(prompt.texts(), QStringList{kNewQuestion});
    EXPECT_EQ(screen->QMaster().state(), Dataset::State::Edit);
    EXPECT_TRUE(screen->postingBox()->isChecked());
    EXPECT_EQ(screen->EditCari()->text(), number);

    // "Ba&tal" drops the tick; the document and its number stay.
    click("BtnBatal");
    EXPECT_EQ(screen->QMaster().state(), Dataset::State::Browse);
    EXPECT_FALSE(screen->postingBox()->isChecked());
    EXPECT_EQ(screen->EditCari()->text(), number);

    // Ticked and saved it is posted; only then are the lines closed.
    screen->postingBox()->setChecked(true);
    click("BtnSimpan");
    ASSERT_EQ(database->scalar("select ispost from orvena_db3.bukti where ibukti = " + ibukti), "1");
    EXPECT_THROW(screen->QDetail().edit(), Abort);
}

TEST_F(DocumentScreenTest, AColleaguesUnpostedDocumentIsNeverDeletedByClosingOrNew) {
    const std::string theirs = colleaguesDocument();
    ASSERT_TRUE(open792());
    openFromList(std::stoll(theirs));

    // "&Baru" asks (the document is unposted), Yes starts a new one and leaves theirs stored.
    prompt.clearShown();
    prompt.answer(Prompt::Answer::Yes);
    click("BtnBaru");
    EXPECT_EQ(prompt.questions(), QStringList{kNewQuestion});
    EXPECT_EQ(screen->QMaster().state(), Dataset::State::Insert);
    EXPECT_EQ(headerCount(theirs), "1");
    EXPECT_EQ(lineCount(theirs), "1");
    screen->BtnBatalClick();

    // Closing over their document just closes.
    screen->pages()->setCurrentIndex(DocumentScreen::BrowsePage);
    openFromList(std::stoll(theirs));
    prompt.clearShown();
    EXPECT_TRUE(screen->close());
    EXPECT_TRUE(prompt.shown().isEmpty()) << prompt.texts().join(" | ").toStdString();
    EXPECT_EQ(headerCount(theirs), "1");
    EXPECT_EQ(lineCount(theirs), "1");
}

TEST_F(DocumentScreenTest, ARefusedDeleteOfTheScreensOwnDocumentLeavesTheScreenClosable) {
    ASSERT_TRUE(open792());
    documentWithLines({40});
    const std::string ibukti = ibuktiText();
    // A supervisor locks today's transactions: the server now refuses to delete the document.
    database->exec("update orvena_db3.tutup_buku set transaksi = localtimestamp(0) where id = 1");

    prompt.clearShown();
    prompt.answer(Prompt::Answer::Yes);
    click("BtnBaru");
    ASSERT_EQ(prompt.messages().size(), 1) << prompt.texts().join(" | ").toStdString();
    EXPECT_TRUE(prompt.messages().first().contains("sudah dikunci"))
        << prompt.messages().first().toStdString();
    EXPECT_EQ(screen->QMaster().field("ibukti").asString().toStdString(), ibukti) << "stays on the document";

    prompt.clearShown();
    prompt.answer(Prompt::Answer::Ok);
    EXPECT_TRUE(screen->close());
    EXPECT_EQ(prompt.questions(), QStringList{kCloseQuestion});
    ASSERT_EQ(prompt.messages().size(), 1);
    EXPECT_TRUE(prompt.messages().first().contains("sudah dikunci"));
    EXPECT_EQ(headerCount(ibukti), "1");
    database->exec("update orvena_db3.tutup_buku set transaksi = null where id = 1");
}

// "&Hapus" deletes the open unposted document, a colleague's as well as the screen's own, with its lines,
// after a question that names it; No keeps it. A posted document is refused with the posted guard's message.
TEST_F(DocumentScreenTest, AnyUnpostedDocumentIsDeletedFromItsScreenAfterAQuestionThatNamesIt) {
    const std::string theirs = colleaguesDocument();
    const QString question =
        QStringLiteral("Hapus dokumen 792 No. Reg 910001 tanggal %1 (1 baris, input oleh %2) ?")
            .arg(QString::fromStdString(database->scalar(
                     "select to_char(tgl, 'DD/MM/YYYY') from orvena_db3.bukti where ibukti = 910001")),
                 QString::fromStdString(
                     database->scalar("select opr_insert from orvena_db3.bukti where ibukti = 910001")));
    ASSERT_TRUE(open792());
    openFromList(std::stoll(theirs));
    ASSERT_TRUE(screen->button("BtnHapus")->isVisible());

    prompt.clearShown();
    prompt.answer(Prompt::Answer::No);
    click("BtnHapus");
    EXPECT_EQ(prompt.texts(), QStringList{question});
    EXPECT_EQ(headerCount(theirs), "1");
    EXPECT_EQ(lineCount(theirs), "1");

    prompt.clearShown();
    prompt.answer(Prompt::Answer::Yes);
    click("BtnHapus");
    EXPECT_EQ(prompt.texts(), QStringList{question});
    EXPECT_EQ(headerCount(theirs), "0");
    EXPECT_EQ(lineCount(theirs), "0");
    EXPECT_TRUE(screen->QMaster().isEmpty());
    EXPECT_TRUE(screen->isPageVisible(DocumentScreen::BrowsePage));

    // The screen's own document, once posted, is not deleted.
    documentWithLines({40});
    const std::string ibukti = ibuktiText();
    screen->postingBox()->setChecked(true);
    click("BtnSimpan");
    ASSERT_EQ(database->scalar("select ispost from orvena_db3.bukti where ibukti = " + ibukti), "1");
    prompt.clearShown();
    click("BtnHapus");
    EXPECT_EQ(prompt.texts(), QStringList{kPosted});
    EXPECT_EQ(headerCount(ibukti), "1");
}
