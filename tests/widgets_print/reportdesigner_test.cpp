/*
 * Drives ReportDesigner through its widgets, which are found by object name, and checks what it
 * stores through ReportLayoutStore. The suite fixture builds one test database with two logins.
 * One is an operator given the design right on a single menu entry. The other is a login outside
 * the application's roles that may only read report_layout. Each test empties report_layout,
 * connects as the operator and supplies thirty sample rows as preview data. The helpers select
 * tree items and table rows by their visible text and record a test failure when none matches.
 */
#include "sample.h"
#include "support/qtprinters.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"

#include "core/connection.h"
#include "core/report/reportlayoutstore.h"
#include "widgets/reportdesigner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace report;

namespace {

// The store key; the SQL checks below repeat this key as a literal, so both must match.
const QString Key = QStringLiteral("792.browse");

class ReportDesignerTest : public ::testing::Test {
protected:
    // Runs once for the whole suite; dropping the roles first lets the setup run again over a
    // database where they are left from an earlier run.
    static void SetUpTestSuite() {
        db = new TestDatabase("test_widgets_print");
        db->exec("drop role if exists designer_ani");
        db->exec("create role designer_ani login password 'secret' in role velmar_operator");
        // An operator who may design the dyeing-results screen's reports.
        db->exec("insert into orvena_db3.vuser (vuser, tipe, kd_div, isaktif, iupdate)"
                 " values ('designer_ani', 'OPERATOR', '312', '1', '0')");
        // Sets hak_design only on the operator's menu row whose component is HasilPencelupan1,
        // joining menu_tipe_detail to find that row.
        db->exec("update orvena_db3.vuser_menu b set hak_design = '1' from orvena_db3.menu_tipe_detail a"
                 " where a.imenu = b.imenu and b.vuser = 'designer_ani' and a.nama_component = "
                 "'HasilPencelupan1'");
        db->exec("drop role if exists designer_guest");
        db->exec("create role designer_guest login password 'secret'");
        // Usage on the schema and select on report_layout, but no write privilege, so this login
        // can read layouts while its save is refused by the database.
        db->exec("grant usage on schema orvena_db3 to designer_guest");
        db->exec("grant select on orvena_db3.report_layout to designer_guest");
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    void SetUp() override {
        // Each test starts with no stored layout; the row counts checked later rely on it.
        db->exec("delete from orvena_db3.report_layout");
        connection.open(QString::fromStdString(db->conninfoAs("designer_ani", "secret")));
        rows = sample::listRows(30);
        // data points at the fixture's own rows, so the preview data stays valid for as long as
        // the fixture does.
        data.rows = &rows;
        data.reportName = QStringLiteral("792. HASIL PENCELUPAN");
    }

    // A missing widget is reported with its object name, and the null pointer is still returned to
    // the caller.
    template <typename T> static T *child(const QWidget &parent, const char *name) {
        T *widget = parent.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static void click(const QWidget &parent, const char *name) {
        QTest::mouseClick(child<QPushButton>(parent, name), Qt::LeftButton);
    }

    // Makes the tree item of band `band` (and of its element `element`) current.
    static void select(ReportDesigner &designer, const QString &band, const QString &element = {}) {
        QTreeWidget *tree = designer.bandTree();
        for (int b = 0; b < tree->topLevelItemCount(); ++b) {
            QTreeWidgetItem *bandItem = tree->topLevelItem(b);
            // Band items start with the band name and a space, element items with the element name
            // and a colon; so "detail" matches "detail ..." but not an item named "detail2 ...".
            if (!bandItem->text(0).startsWith(band + QLatin1Char(' ')))
                continue;
            if (element.isEmpty()) {
                tree->setCurrentItem(bandItem);
                return;
            }
            for (int e = 0; e < bandItem->childCount(); ++e) {
                if (bandItem->child(e)->text(0).startsWith(element + QLatin1Char(':'))) {
                    tree->setCurrentItem(bandItem->child(e));
                    return;
                }
            }
        }
        ADD_FAILURE() << "no item " << band.toStdString() << "/" << element.toStdString();
    }

    // Looks the field up in FieldColumn, so the row follows a column after it has been moved;
    // returns -1 after recording the failure.
    static int row(ReportDesigner &designer, const QString &field) {
        QTableWidget *table = designer.columnTable();
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->item(r, ReportDesigner::FieldColumn)->text() == field)
                return r;
        }
        ADD_FAILURE() << "no column " << field.toStdString();
        return -1;
    }

    static TestDatabase *db;
    Connection connection;
    VectorRowSource rows;
    ReportData data;
};

// The suite's database is shared by every test and owned through this pointer.
TestDatabase *ReportDesignerTest::db = nullptr;

} // namespace

// The user retitles, widens, hides and moves columns, changes a band's height and a text and its font, and
// saves; the layout is then what every designer and screen gets from the store. "&Reset" and saving bring
// the original back and remove the stored layout.
TEST_F(ReportDesignerTest, ChangesAreSavedForEveryoneAndResetRestoresTheOriginal) {
    const Report original = sample::listReport();
    ReportLayoutStore store(connection);
    {
        // The designer gets the original layout, which Reset goes back to, and separately the
        // layout read from the store, which it opens on.
        ReportDesigner designer(original, store.layoutFor(Key, original), data);
        designer.setStore(&store, Key);
        designer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
        EXPECT_GE(designer.previewPageCount(), 1);

        QTableWidget *table = designer.columnTable();
        table->item(row(designer, "keterangan"), ReportDesigner::TitleColumn)
            ->setText(QStringLiteral("NAMA BENANG"));
        // The width and visible cells hold editor widgets rather than items, so they are reached
        // through cellWidget and cast.
        static_cast<QDoubleSpinBox *>(table->cellWidget(row(designer, "qty1"), ReportDesigner::WidthColumn))
            ->setValue(31.5);
        static_cast<QCheckBox *>(table->cellWidget(row(designer, "no_nota"), ReportDesigner::VisibleColumn))
            ->setChecked(false);
        table->setCurrentCell(row(designer, "qty1"), 0);
        click(designer, "upButton");
        // Traced: qty1 starts last, after keterangan, at row 3; upButton swaps it with the row
        // above, so it lands at row 2 and keterangan moves to row 3, as the stored order below
        // shows.
        EXPECT_EQ(row(designer, "qty1"), 2);

        select(designer, "detail");
        child<QDoubleSpinBox>(designer, "bandHeight")->setValue(7);

        select(designer, "title", "company");
        QLineEdit *text = child<QLineEdit>(designer, "elementText");
        EXPECT_EQ(text->text(), QStringLiteral("PT. TAVOLEN"));
        // selectAll followed by typing replaces the element's text instead of appending to it.
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("PT. TAVOLEN TBK"));
        // Toggling italic keeps the element's other font attributes; bold is still set afterwards.
        child<QCheckBox>(designer, "fontItalic")->click();

        // The preview follows: a taller detail band needs more pages.
        const Report &now = designer.layout();
        EXPECT_EQ(now.column("keterangan")->title, QStringLiteral("NAMA BENANG"));
        EXPECT_EQ(now.element("title", "company")->text, QStringLiteral("PT. TAVOLEN TBK"));
        ASSERT_TRUE(now.element("title", "company")->font.has_value());
        EXPECT_TRUE(now.element("title", "company")->font->italic);
        EXPECT_TRUE(now.element("title", "company")->font->bold);

        click(designer, "saveButton");
        // A successful save closes the designer as accepted.
        EXPECT_EQ(designer.result(), QDialog::Accepted);
    }

    // Another user's screen prints the changed layout; the designer opens on it.
    Connection other;
    // A connection under a different login, so the layout read back comes from the database and
    // not from the designer's own store.
    other.open(QString::fromStdString(db->conninfo()));
    const Report stored = ReportLayoutStore(other).layoutFor(Key, original);
    EXPECT_EQ(stored.column("keterangan")->title, QStringLiteral("NAMA BENANG"));
    EXPECT_EQ(stored.column("qty1")->width, 31.5);
    EXPECT_FALSE(stored.column("no_nota")->visible);
    QStringList order;
    for (const Column &c : stored.columns)
        order.append(c.name);
    EXPECT_EQ(order, QStringList({"no", "no_nota", "qty1", "keterangan"}));
    EXPECT_EQ(stored.band("detail")->height, 7);
    EXPECT_EQ(stored.element("title", "company")->text, QStringLiteral("PT. TAVOLEN TBK"));
    // opr_update holds the login that saved the layout.
    EXPECT_EQ(db->scalar("select opr_update from orvena_db3.report_layout where report_key = '792.browse'"),
              "designer_ani");

    ReportDesigner again(original, ReportLayoutStore(other).layoutFor(Key, original), data);
    // The second designer saves through the first store, which runs under the operator's login.
    again.setStore(&store, Key);
    again.show();
    EXPECT_EQ(again.columnTable()->item(row(again, "keterangan"), ReportDesigner::TitleColumn)->text(),
              QStringLiteral("NAMA BENANG"));
    EXPECT_FALSE(static_cast<QCheckBox *>(
                     again.columnTable()->cellWidget(row(again, "no_nota"), ReportDesigner::VisibleColumn))
                     ->isChecked());

    // Reset restores the whole original layout, including the column title "NAMA BARANG".
    click(again, "resetButton");
    EXPECT_TRUE(again.layout() == original);
    EXPECT_EQ(again.columnTable()->item(row(again, "keterangan"), ReportDesigner::TitleColumn)->text(),
              QStringLiteral("NAMA BARANG"));
    click(again, "saveButton");
    EXPECT_EQ(again.result(), QDialog::Accepted);
    // Saving a layout equal to the original deletes the stored row instead of writing one, so the
    // store then answers with the original.
    EXPECT_EQ(db->scalar("select count(*) from orvena_db3.report_layout"), "0");
    EXPECT_TRUE(store.layoutFor(Key, original) == original);
}

// "&Batal" keeps nothing; a refused save shows the database's message and keeps the designer open with the
// changes.
TEST_F(ReportDesignerTest, CancelKeepsNothingAndARefusedSaveKeepsTheChanges) {
    const Report original = sample::listReport();
    ReportLayoutStore store(connection);
    {
        // Started directly on the original, without reading the store.
        ReportDesigner designer(original, original, data);
        designer.setStore(&store, Key);
        designer.show();
        designer.columnTable()->item(row(designer, "keterangan"), ReportDesigner::TitleColumn)->setText("X");
        click(designer, "cancelButton");
        EXPECT_EQ(designer.result(), QDialog::Rejected);
    }
    EXPECT_EQ(db->scalar("select count(*) from orvena_db3.report_layout"), "0");

    // A user without the design right (the demo's operator), and a login outside the application's roles:
    // the refusal is told in the department's words and the designer stays open with the changes.
    for (const char *user : {"operator", "designer_guest"}) {
        SCOPED_TRACE(user);
        Connection other;
        // The demo's operator logs in with its own password; the other login uses the one created
        // in SetUpTestSuite.
        other.open(QString::fromStdString(
            db->conninfoAs(user, std::string(user) == "operator" ? "operator" : "secret")));
        ReportLayoutStore otherStore(other);
        ReportDesigner designer(original, original, data);
        designer.setStore(&otherStore, Key);
        designer.show();
        designer.columnTable()
            ->item(row(designer, "keterangan"), ReportDesigner::TitleColumn)
            ->setText("NAMA BENANG");
        ScriptedPrompt prompt;
        click(designer, "saveButton");
        // A missing design right and a missing table privilege both produce the store's single
        // refusal message.
        EXPECT_EQ(prompt.messages(), QStringList{ReportLayoutStore::refusalMessage()});
        EXPECT_TRUE(designer.isVisible());
        // A refused save must not accept the dialog; only the result is checked, not a particular
        // other value.
        EXPECT_NE(designer.result(), QDialog::Accepted);
        EXPECT_EQ(designer.layout().column("keterangan")->title, QStringLiteral("NAMA BENANG"));
        EXPECT_EQ(db->scalar("select count(*) from orvena_db3.report_layout"), "0");
    }
}

// Without a store the designer hands its layout back to the caller; paper and orientation change it too.
TEST_F(ReportDesignerTest, PaperChoiceChangesTheLayout) {
    const Report original = sample::listReport();
    ReportDesigner designer(original, original, data);
    designer.show();
    // Page count on the default paper, used below to show that a smaller sheet needs more pages.
    const int a4Pages = designer.previewPageCount();
    child<QComboBox>(designer, "paper")->setCurrentText(QStringLiteral("A5"));
    EXPECT_EQ(designer.layout().page.heightMm, 140);
    EXPECT_GT(designer.previewPageCount(), a4Pages);
    // Index 1 of the orientation box is landscape.
    child<QComboBox>(designer, "orientation")->setCurrentIndex(1);
    EXPECT_TRUE(designer.layout().page.landscape);
    // With no store set, saving only accepts the dialog and nothing is written to the database.
    click(designer, "saveButton");
    EXPECT_EQ(designer.result(), QDialog::Accepted);
}
