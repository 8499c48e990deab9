// The data grid over a real dataset, driven with keys and clicks: date cells read two-digit years with the
// window from 1950, check-box cells store only "1" and "0", number columns and footers show every digit,
// group titles span exactly their columns, lookup lists open when the user enters their cell, and a value
// the dataset refuses is named by the column's caption.
#include "core/connection.h"
#include "core/dataset.h"
#include "support/qtprinters.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "widgets/datagrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const char *kSchema = R"SQL(
create schema widgets_t;
create table widgets_t.line (
    id integer primary key,
    kd_item varchar(20),
    qty7 numeric(18, 0),
    qty1 numeric(18, 4),
    rasio numeric(18, 6),
    tgl date,
    cw varchar(1),
    isfixed varchar(1) not null default '1');
)SQL";

class DataGridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sDatabase = new TestDatabase("widgets_datagrid");
        sDatabase->exec(kSchema);
    }
    static void TearDownTestSuite() {
        delete sDatabase;
        sDatabase = nullptr;
    }

    void SetUp() override {
        mConnection.open(QString::fromStdString(sDatabase->conninfo()));
        mConnection.exec("truncate widgets_t.line");
        mConnection.exec(
            "insert into widgets_t.line (id, kd_item, qty7, qty1, rasio, tgl, cw, isfixed) values "
            "(1, '21.14699', 3640, 1320.5, 1.25, '2024-03-05', '1', '1'), "
            "(2, '21.14700', 20, 187.5, 0.75, '2024-03-06', '0', '0')");
        mDataset = new Dataset(mConnection, &mWindow);
        mDataset->setSql("select a.* from widgets_t.line a order by a.id");
        mDataset->setUpdateTable("widgets_t.line", "id");
        mDataset->defineField("qty1", FieldType::Numeric).setDisplayFormat("#,0.0000;-#,0.0000;-");
        mDataset->defineField("qty7", FieldType::Numeric).setDisplayFormat("#,0;-#,0;-");

        mGrid = new DataGrid(&mWindow);
        auto *layout = new QVBoxLayout(&mWindow);
        layout->addWidget(mGrid);
        mGrid->setColumns({
            {"kd_item", 10, "KODE"},
            {"qty7", 3, "Pcs", false, "TUJUAN"},
            {"qty1", 5, "Kg", false, "TUJUAN"},
            {"rasio", 4, "RASIO"},
            {"tgl", 10, "Tanggal"},
            GridColumn::checkBox("cw", 3, "CW"),
            GridColumn::checkBox("isfixed", 1, "ISFIXED"),
        });
        mGrid->setDataset(mDataset);
        mGrid->setLookup("kd_item", [this](const QString &typed) { mOpened << typed; });
        mDataset->open();
        mWindow.resize(900, 300);
        mWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mWindow));
        mWindow.activateWindow();
        mGrid->view()->setFocus();
        QApplication::processEvents();
        mOpened.clear();
    }

    void TearDown() override { mGrid->setDataset(nullptr); }

    int column(const char *field) const { return mGrid->columnOfField(field); }
    QTableView *view() const { return mGrid->view(); }
    QPoint cellCentre(int row, int column) const {
        return view()->visualRect(view()->model()->index(row, column)).center();
    }
    // Types `text` into a cell as the user does (the first key opens its editor) and confirms with Enter.
    void typeInto(int row, int column, const QString &text) {
        mGrid->setCurrentCell(row, column);
        QTest::keyClicks(view(), text.left(1));
        QLineEdit *editor = openEditor();
        ASSERT_TRUE(editor) << "no editor opened";
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // The editor open on the current cell.
    QLineEdit *openEditor() const {
        return qobject_cast<QLineEdit *>(view()->indexWidget(view()->currentIndex()));
    }
    QString stored(const char *sql) const { return QString::fromStdString(sDatabase->scalar(sql)); }

    static inline TestDatabase *sDatabase = nullptr;
    Connection mConnection;
    QWidget mWindow;
    Dataset *mDataset = nullptr;
    DataGrid *mGrid = nullptr;
    QStringList mOpened; // the texts the lookup list was opened with
    ScriptedPrompt mPrompt;
};

TEST_F(DataGridTest, DateCellsReadTwoDigitYearsWithTheWindowFrom1950) {
    const struct {
        const char *typed;
        QDate expected;
    } cases[] = {
        {"100224", QDate(2024, 2, 10)},  {"10/02/24", QDate(2024, 2, 10)}, {"31/12/49", QDate(2049, 12, 31)},
        {"01/01/50", QDate(1950, 1, 1)}, {"150699", QDate(1999, 6, 15)},   {"10-2-2031", QDate(2031, 2, 10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(0, column("tgl"), c.typed);
        EXPECT_TRUE(mPrompt.messages().isEmpty()) << mPrompt.texts().join(" | ").toStdString();
        EXPECT_EQ(mDataset->field("tgl").asDate(), c.expected);
        mDataset->post();
        EXPECT_EQ(stored("select to_char(tgl, 'YYYY-MM-DD') from widgets_t.line where id = 1"),
                  c.expected.toString(Qt::ISODate));
    }
}

TEST_F(DataGridTest, ARefusedValueIsNamedByTheColumnsCaptionAndStaysInTheCell) {
    mGrid->setCurrentCell(0, column("qty7"));
    QTest::keyClicks(view(), "a");
    QLineEdit *editor = openEditor();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "bc");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(mPrompt.messages(), QStringList{"Isian Pcs harus berupa angka: abc"});
    EXPECT_TRUE(mGrid->isEditing());
    EXPECT_EQ(editor->text(), "abc");
    EXPECT_EQ(mGrid->currentColumn(), column("qty7"));
}

TEST_F(DataGridTest, CheckBoxCellsAreTickedWithAClickOrTheSpaceBarAndStoreOnlyOneOrZero) {
    const int cw = column("cw");
    const int fixed = column("isfixed");
    EXPECT_TRUE(mGrid->isCheckBoxColumn(cw));
    EXPECT_EQ(view()->model()->index(0, cw).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(view()->model()->index(1, cw).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // A click on the box of the second row ticks it.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCentre(1, fixed));
    EXPECT_EQ(mDataset->currentRow(), 1);
    EXPECT_EQ(mDataset->field("isfixed").asString(), "1");
    // Typed characters do not go into a check box; the space bar unticks it.
    mGrid->setCurrentCell(1, fixed);
    QTest::keyClicks(view(), "y");
    EXPECT_FALSE(mGrid->isEditing());
    EXPECT_EQ(mDataset->field("isfixed").asString(), "1");
    QTest::keyClick(view(), Qt::Key_Space);
    EXPECT_EQ(mDataset->field("isfixed").asString(), "0");
    QTest::keyClick(view(), Qt::Key_Space);
    mDataset->post();
    EXPECT_EQ(stored("select isfixed from widgets_t.line where id = 2"), "1");

    // Whatever else reaches the column through the grid is refused and nothing changes.
    EXPECT_FALSE(view()->model()->setData(view()->model()->index(0, cw), "x", Qt::EditRole));
    EXPECT_EQ(mPrompt.messages(), QStringList{"Isian CW hanya bisa dicentang (1) atau tidak (0): x"});
    EXPECT_EQ(view()->model()->index(0, cw).data(Qt::EditRole).toString(), "1");

    // A read-only grid shows the boxes and keeps them as they are.
    mGrid->setGridReadOnly(true);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCentre(0, cw));
    EXPECT_EQ(mDataset->currentRow(), 0);
    EXPECT_EQ(mDataset->state(), Dataset::State::Browse);
    EXPECT_EQ(mDataset->field("cw").asString(), "1");
}

TEST_F(DataGridTest, NumberColumnsAreWideEnoughForEveryValueTheirFormatPrintsAndForTheirFooter) {
    QFont small(QApplication::font());
    small.setPointSize(7);
    mGrid->setGridFont(small);
    const QFontMetrics metrics(small);
    auto fits = [&](int c, const QString &text) {
        return view()->columnWidth(c) >= metrics.horizontalAdvance(text) + 2 * DataGrid::kTextMargin;
    };
    EXPECT_EQ(mGrid->cellText(0, column("qty1")), "1,320.5000");
    EXPECT_TRUE(fits(column("qty1"), "1,320.5000")) << view()->columnWidth(column("qty1"));
    EXPECT_TRUE(fits(column("qty7"), "3,640"));
    EXPECT_TRUE(fits(column("rasio"), "1.250000")) << "the ratio with the column's six decimals";

    // A value typed into a new row widens its column too.
    typeInto(1, column("qty1"), "-98765.4321");
    EXPECT_EQ(mGrid->cellText(1, column("qty1")), "-98,765.4321");
    EXPECT_TRUE(fits(column("qty1"), "-98,765.4321"));

    // The footer of a column is whole however narrow the column was declared.
    mGrid->setFooter("qty7", "3,660");
    mGrid->setFooter("rasio", "187.5000");
    EXPECT_TRUE(fits(column("rasio"), "187.5000"));
    // The user cannot narrow such a column below what it shows.
    view()->horizontalHeader()->resizeSection(column("rasio"), 10);
    QApplication::processEvents();
    EXPECT_TRUE(fits(column("rasio"), "187.5000"));
}

// The left and right edges of the dark pixels of `image` between the columns `left` and `right`.
static std::pair<int, int> inkSpan(const QImage &image, int left, int right) {
    int first = -1, last = -1;
    for (int x = qMax(0, left); x < qMin(right, image.width()); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 96) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// The width of the ink of `text` drawn whole in `font`, dark on the footer's background.
static int inkWidth(const QString &text, const QFont &font, const QPalette &palette) {
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(palette.button().color());
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(palette.color(QPalette::ButtonText));
        painter.drawText(QRect(0, 0, 400, 60), Qt::AlignCenter, text);
    }
    const auto [first, last] = inkSpan(image, 0, image.width());
    return last - first + 1;
}

// The ink of the footer under `column` as drawn on screen: its left and right edges (dark pixels).
static std::pair<int, int> footerInk(DataGrid *grid, int column) {
    QWidget *bar = grid->findChild<QWidget *>("FooterBar");
    if (!bar)
        return {-2, -2};
    const QImage image = bar->grab().toImage();
    QTableView *view = grid->view();
    const QPoint start(view->horizontalHeader()->sectionViewportPosition(column), 0);
    const int left = bar->mapFrom(grid, view->viewport()->mapTo(grid, start)).x();
    const int right = left + view->horizontalHeader()->sectionSize(column);
    return inkSpan(image.copy(0, 3, image.width(), image.height() - 6), left + 2, right - 2);
}

TEST_F(DataGridTest, FootersShowTheWholeNumberInTheGridsFont) {
    QFont small(QApplication::font());
    small.setPointSize(7);
    mGrid->setGridFont(small);
    mGrid->setFooter("rasio", "187.5000");
    mGrid->setFooter("qty7", "3,640");
    QApplication::processEvents();
    for (const auto &[field, text] :
         {std::pair{"rasio", QString("187.5000")}, std::pair{"qty7", QString("3,640")}}) {
        SCOPED_TRACE(field);
        const auto [first, last] = footerInk(mGrid, column(field));
        ASSERT_GE(first, 0) << "nothing drawn";
        const int expected = inkWidth(text, small, mGrid->findChild<QWidget *>("FooterBar")->palette());
        EXPECT_NEAR(last - first + 1, expected, 1) << "the footer is drawn whole, in the grid's font";
    }
}

TEST_F(DataGridTest, GroupTitlesSpanExactlyTheirColumns) {
    auto *header = qobject_cast<GroupHeaderView *>(view()->horizontalHeader());
    ASSERT_TRUE(header);
    const int pcs = column("qty7");
    const int kg = column("qty1");
    const QRect band = header->groupRect(pcs);
    EXPECT_EQ(band, header->groupRect(kg));
    EXPECT_EQ(band.left(), header->sectionViewportPosition(pcs));
    EXPECT_EQ(band.right() + 1, header->sectionViewportPosition(kg) + header->sectionSize(kg));
    EXPECT_TRUE(header->groupRect(column("kd_item")).isNull()) << "a column without group has no band";
    // Columns widened for their values widen their band with them.
    mGrid->setFooter("qty1", "1,234,567.0000");
    EXPECT_EQ(header->groupRect(pcs).right() + 1,
              header->sectionViewportPosition(kg) + header->sectionSize(kg));
}

// A text column is as wide as its longest value and a group title as wide as its text, however narrow the
// columns were declared; neither is narrowed below that by the user.
TEST_F(DataGridTest, TextValuesAndGroupTitlesAreReadWhole) {
    const QString longCode = "22.14699-PANJANG-XY";
    mConnection.exec("update widgets_t.line set kd_item = '" + longCode + "' where id = 2");
    mDataset->refresh();
    QApplication::processEvents();
    const int item = column("kd_item");
    const QFontMetrics metrics(mGrid->gridFont());
    const int needed = metrics.horizontalAdvance(longCode) + 2 * DataGrid::kTextMargin;
    EXPECT_GE(view()->columnWidth(item), needed);
    view()->horizontalHeader()->resizeSection(item, 10);
    QApplication::processEvents();
    EXPECT_GE(view()->columnWidth(item), needed);

    const QString group = "TUJUAN PENGIRIMAN BARANG JADI";
    mGrid->setColumns({
        {"kd_item", 10, "KODE"},
        {"qty7", 3, "Pcs", false, group},
        {"qty1", 5, "Kg", false, group},
    });
    QApplication::processEvents();
    auto *header = qobject_cast<GroupHeaderView *>(view()->horizontalHeader());
    ASSERT_TRUE(header);
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    EXPECT_GE(header->groupRect(column("qty7")).width(), header->fontMetrics().horizontalAdvance(group) + margin);
    EXPECT_EQ(header->groupRect(column("qty7")), header->groupRect(column("qty1")));
}

TEST_F(DataGridTest, ALookupListOpensWhenTheUserEntersItsCellNotWhenTheProgramMovesThere) {
    const int item = column("kd_item");
    // Empty item cells: the keys that enter one open its list (a filled one is passed, see below).
    mConnection.exec("update widgets_t.line set kd_item = null");
    mDataset->refresh();
    // The program's own moves open nothing.
    mGrid->setCurrentCell(1, item);
    mGrid->setCurrentCell(0, column("qty7"));
    mGrid->focusFirstEditableCell();
    QApplication::processEvents();
    EXPECT_TRUE(mOpened.isEmpty());

    // Shift+Tab from the next cell enters the item cell: its list opens.
    mGrid->setCurrentCell(0, column("qty7"));
    QTest::keyClick(view(), Qt::Key_Backtab);
    QApplication::processEvents();
    EXPECT_EQ(mGrid->currentColumn(), item);
    EXPECT_EQ(mOpened, QStringList{""});

    // Tab and Enter move on to the next cell, and from the last cell of a row into the next row's item cell.
    mOpened.clear();
    QTest::keyClick(view(), Qt::Key_Tab);
    EXPECT_EQ(mGrid->currentColumn(), column("qty7"));
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(mGrid->currentColumn(), column("qty1"));
    mGrid->setCurrentCell(0, column("tgl"));
    QTest::keyClick(view(), Qt::Key_Tab);
    QTest::keyClick(view(), Qt::Key_Tab);
    QTest::keyClick(view(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(mGrid->currentRow(), 1);
    EXPECT_EQ(mGrid->currentColumn(), item);
    EXPECT_EQ(mOpened, QStringList{""});

    // A click on the item cell of another row enters it; a double click on the cell the cursor stands on
    // opens the list; F2 and typing still open it.
    mOpened.clear();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCentre(0, item));
    QApplication::processEvents();
    EXPECT_EQ(mOpened, QStringList{""});
    mGrid->setCurrentCell(1, item);
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cellCentre(1, item));
    QApplication::processEvents();
    EXPECT_EQ(mOpened, (QStringList{"", ""}));
    QTest::keyClick(view(), Qt::Key_F2);
    QTest::keyClicks(view(), "2");
    EXPECT_EQ(mOpened, (QStringList{"", "", "", "2"}));

    // A filled item cell is passed by Enter and Tab without its list; F2 and a click still open it.
    mConnection.exec("update widgets_t.line set kd_item = '21.14699'");
    mDataset->refresh();
    mOpened.clear();
    mGrid->setCurrentCell(0, column("qty7"));
    QTest::keyClick(view(), Qt::Key_Backtab);
    QApplication::processEvents();
    EXPECT_EQ(mGrid->currentColumn(), item);
    EXPECT_TRUE(mOpened.isEmpty());
    QTest::keyClick(view(), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(mOpened, QStringList{""});
    mOpened.clear();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCentre(1, item));
    QApplication::processEvents();
    EXPECT_EQ(mOpened, QStringList{""});

    // A read-only grid opens no list.
    mOpened.clear();
    mGrid->setGridReadOnly(true);
    mGrid->setCurrentCell(0, column("qty7"));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellCentre(1, item));
    QTest::keyClick(view(), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_TRUE(mOpened.isEmpty());
}

} // namespace
