/*
 * Tests how TDMFrm, built on a temporary folder as its program folder, reads grid colours from
 * zorovere.ini, saves and restores each grid's font, text colour, row height and column layout
 * under a named section, and clears all of it on a reset. Each test builds a fresh module through
 * the Configuration fixture, so a file written before module() is what the constructor reads. A
 * module made inside a closed block is gone before the file is checked or a second module reopens
 * it. The grid checks run for both a plain QTableView and a DataGrid, whose font is reached
 * through gridFont rather than font.
 */
#include "session/gridsettings.h"
#include "session/tdmfrm.h"
#include "session/tmycolorfrm.h"
#include "support/scriptedprompt.h"
#include "util/tmykonversi.h"
#include "widgets/datagrid.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace {

// The default grid colours, which the tests pair with vclGridEdit, vclGridEditFont, vclGridRead
// and vclGridReadFont in that order: edited background, edited text, read-only background and
// read-only text.
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kBlack(0, 0, 0);
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
const QColor kMaroon(0x80, 0x00, 0x00);

// Writes the bytes as given, without text-mode newline translation, so the \r\n lines in the tests
// reach the file unchanged; a failed open ends only this helper, since ASSERT_TRUE in a void
// function returns from the function it is in, not from the test.
void writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Returns an empty array when the file cannot be opened, so comparing a missing file with expected
// content fails the check instead of stopping the test.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The grids whose settings are kept: a plain table and the application's data grid.
enum class GridKind { Table, DataGrid };

// Hands back either grid kind behind one QWidget pointer, so each grid test runs the same steps
// over both in one loop.
std::unique_ptr<QWidget> makeGrid(GridKind kind) {
    if (kind == GridKind::Table)
        return std::make_unique<QTableView>();
    return std::make_unique<DataGrid>();
}

// For a DataGrid the font under test is the one gridFont returns; any other grid is read through
// QWidget::font.
QFont fontOfGrid(QWidget *grid) {
    if (auto *dataGrid = qobject_cast<DataGrid *>(grid))
        return dataGrid->gridFont();
    return grid->font();
}

// Each test gets its own empty temporary folder, removed with the fixture, so files written by one
// test do not reach the next.
class Configuration : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Both settings files sit in the fixture's folder; the layout file's name differs only by the
    // trailing 2.
    QString ini() const { return folder.filePath(QStringLiteral("zorovere.ini")); }
    QString layoutIni() const { return folder.filePath(QStringLiteral("zorovere2.ini")); }
    // The tests read the colours straight after construction, so each test writes the settings
    // file first and calls this afterwards.
    std::unique_ptr<TDMFrm> module() {
        return std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere"));
    }
};

} // namespace

// A fresh module with nobody logged on points at the folder it was given, with a trailing slash,
// and starts with TVPROD as database and empty credentials.
TEST_F(Configuration, FilesSitBesideTheProgramNamedAfterIt) {
    auto dm = module();
    EXPECT_EQ(dm->applicationFolder(), folder.path() + QLatin1Char('/'));
    EXPECT_EQ(dm->configurationPath(), ini());
    EXPECT_EQ(dm->gridLayoutPath(), layoutIni());
    EXPECT_EQ(dm->logonDatabase, QStringLiteral("TVPROD"));
    EXPECT_TRUE(dm->logonUsername.isEmpty());
    EXPECT_TRUE(dm->logonPassword.isEmpty());
    EXPECT_FALSE(dm->isConnected());
}

// A missing, empty or damaged file, or one whose values are not numbers, gives the default colours.
TEST_F(Configuration, MissingEmptyOrDamagedFileGivesDefaultColours) {
    // Every case must end with all four default colours; the not-numbers case mixes a word, an
    // empty value and a negative number, and the other-section case has a valid number outside
    // [Grid Default].
    const QVector<QPair<const char *, QByteArray>> cases = {
        {"missing", QByteArray()},
        {"empty", QByteArray("")},
        {"binary", QByteArray("\x00\xff\xfe[Grid\x01 Def\x00ault\n=\n\xff", 20)},
        {"not numbers",
         QByteArray("[Grid Default]\r\nvclGridEdit=kuning\r\nvclGridRead=\r\nvclGridReadFont=-5\r\n")},
        {"other section", QByteArray("[Lain]\nvclGridEdit=255\n")},
    };
    // SCOPED_TRACE adds the case name to any failure in this pass; the previous pass's file is
    // removed first, so the missing case really has no file.
    for (const auto &[name, content] : cases) {
        SCOPED_TRACE(name);
        QFile::remove(ini());
        // The empty case still writes a file, of zero bytes, which is what sets it apart from the
        // missing case.
        if (QByteArray(name) != "missing")
            writeFile(ini(), content);
        auto dm = module();
        EXPECT_EQ(dm->vclGridEdit, kYellow);
        EXPECT_EQ(dm->vclGridEditFont, kBlack);
        EXPECT_EQ(dm->vclGridRead, kSkyBlue);
        EXPECT_EQ(dm->vclGridReadFont, kMaroon);
    }
}

// Each colour is one integer with red in the lowest byte: 255 gives red, 65280 (0x00FF00) green,
// 16711680 (0xFF0000) blue and 16777215 white.
TEST_F(Configuration, GridColoursAreReadFromTheFile) {
    writeFile(ini(), "[Grid Default]\r\nvclGridEdit=255\r\nvclGridEditFont=16777215\r\nvclGridRead=65280\r\n"
                     "vclGridReadFont=16711680\r\n");
    auto dm = module();
    EXPECT_EQ(dm->vclGridEdit, QColor(Qt::red));
    EXPECT_EQ(dm->vclGridEditFont, QColor(Qt::white));
    EXPECT_EQ(dm->vclGridRead, QColor(Qt::green));
    EXPECT_EQ(dm->vclGridReadFont, QColor(Qt::blue));
    // Nothing in the session writes them back.
    EXPECT_EQ(readFile(ini()), QByteArray("[Grid Default]\r\nvclGridEdit=255\r\nvclGridEditFont=16777215\r\n"
                                          "vclGridRead=65280\r\nvclGridReadFont=16711680\r\n"));
}

// The file holds only a different section, so reading section ...2 finds nothing, and each grid
// must come out as Arial 8, not bold or italic, with 100 % rows and black text.
TEST_F(Configuration, GridWithoutSectionGetsArial8At100Percent) {
    writeFile(ini(), "[792. HASIL PENCELUPAN1]\nFontSize=12\n");
    auto dm = module();
    for (GridKind kind : {GridKind::Table, GridKind::DataGrid}) {
        auto grid = makeGrid(kind);
        // The bold set here must be gone after ProcReadIni, which shows the defaults are written
        // over what the grid had, not just left in place.
        QFont styled = fontOfGrid(grid.get());
        styled.setBold(true);
        grid->setFont(styled);
        dm->ProcReadIni(QString(), QStringLiteral("792. HASIL PENCELUPAN2"), grid.get());
        const QFont font = fontOfGrid(grid.get());
        EXPECT_EQ(font.family(), QStringLiteral("Arial"));
        EXPECT_EQ(font.pointSize(), 8);
        EXPECT_FALSE(font.bold());
        EXPECT_FALSE(font.italic());
        EXPECT_EQ(gridRowHeightPercent(grid.get()), 100);
        EXPECT_EQ(gridFontColor(grid.get()), kBlack);
    }
}

// A grid closed with bold italic Tahoma 10 at 120 % reopens with exactly these settings, under its section.
TEST_F(Configuration, GridSettingsRoundTrip) {
    const QString section = QStringLiteral("792. HASIL PENCELUPAN2");
    for (GridKind kind : {GridKind::Table, GridKind::DataGrid}) {
        QFile::remove(ini());
        {
            auto dm = module();
            auto grid = makeGrid(kind);
            QFont font(QStringLiteral("Tahoma"));
            font.setPointSize(10);
            font.setBold(true);
            font.setItalic(true);
            // A DataGrid is given its font through setGridFont, the counterpart of the gridFont
            // read in fontOfGrid.
            if (auto *dataGrid = qobject_cast<DataGrid *>(grid.get()))
                dataGrid->setGridFont(font);
            else
                grid->setFont(font);
            setGridRowHeightPercent(grid.get(), 120);
            setGridFontColor(grid.get(), kMaroon);
            dm->ProcWtiteIni(QString(), section, grid.get());
        }
        // The first module is gone by now; the expected bytes fix the stored keys, their order and
        // the \r\n endings, and FontColor=128 is maroon, 0x80 in the red byte.
        EXPECT_EQ(readFile(ini()),
                  QByteArray("[792. HASIL PENCELUPAN2]\r\nFontSize=10\r\nFontColor=128\r\n"
                             "FontName=Tahoma\r\nFontBold=1\r\nFontItalic=1\r\nFontStrikeOut=0\r\n"
                             "FontUnderLine=0\r\nGridLine=120\r\n"));
        // A second module and a new grid read the section back, so every value checked below comes
        // from the file alone.
        auto dm = module();
        auto reopened = makeGrid(kind);
        dm->ProcReadIni(QString(), section, reopened.get());
        const QFont font = fontOfGrid(reopened.get());
        EXPECT_EQ(font.family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(font.pointSize(), 10);
        EXPECT_TRUE(font.bold());
        EXPECT_TRUE(font.italic());
        EXPECT_FALSE(font.strikeOut());
        EXPECT_FALSE(font.underline());
        EXPECT_EQ(gridRowHeightPercent(reopened.get()), 120);
        EXPECT_EQ(gridFontColor(reopened.get()), kMaroon);
    }
}

// Row height is a percentage of the height at 100: 200 doubles the default section size, and 900
// is held to 400, the value gridRowHeightPercent reports back.
TEST_F(Configuration, RowHeightFollowsThePercentOfTheFontHeight) {
    QTableView table;
    setGridRowHeightPercent(&table, 100);
    const int normal = table.verticalHeader()->defaultSectionSize();
    setGridRowHeightPercent(&table, 200);
    EXPECT_EQ(table.verticalHeader()->defaultSectionSize(), 2 * normal);
    setGridRowHeightPercent(&table, 900);
    EXPECT_EQ(gridRowHeightPercent(&table), 400);
}

// The column layout: order, widths, shown columns and titles come back under the same section.
TEST_F(Configuration, GridLayoutRoundTrip) {
    const QString section = QStringLiteral("Master Divisi2");
    auto makeTable = [](QStandardItemModel &model) {
        model.setColumnCount(4);
        model.setHorizontalHeaderLabels({"KODE", "DIVISI", "NAMA DIVISI", "LVL"});
        auto table = std::make_unique<QTableView>();
        table->setModel(&model);
        return table;
    };
    {
        auto dm = module();
        QStandardItemModel model;
        auto table = makeTable(model);
        QHeaderView *header = table->horizontalHeader();
        // Moving logical column 2 to the front gives the visual order 2, 0, 1, 3, which
        // logicalIndex(0) to logicalIndex(2) check after the restore.
        header->moveSection(2, 0); // NAMA DIVISI first
        // resizeSection takes a logical index, so the 173 width belongs to DIVISI wherever that
        // column is shown.
        header->resizeSection(1, 173);
        header->setSectionHidden(3, true);
        // A title changed on the model is part of the stored layout and must come back on a fresh
        // model that starts with KODE.
        model.setHeaderData(0, Qt::Horizontal, QStringLiteral("KD"));
        dm->storeGridLayout(section, table.get());
    }
    auto dm = module();
    QStandardItemModel model;
    auto table = makeTable(model);
    dm->restoreGridLayout(section, table.get());
    QHeaderView *header = table->horizontalHeader();
    EXPECT_EQ(header->logicalIndex(0), 2);
    EXPECT_EQ(header->logicalIndex(1), 0);
    EXPECT_EQ(header->logicalIndex(2), 1);
    EXPECT_EQ(header->sectionSize(1), 173);
    EXPECT_TRUE(header->isSectionHidden(3));
    EXPECT_FALSE(header->isSectionHidden(0));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("KD"));
    // An unknown section leaves the grid as it is.
    QStandardItemModel other;
    auto fresh = makeTable(other);
    dm->restoreGridLayout(QStringLiteral("Tidak Ada2"), fresh.get());
    EXPECT_EQ(fresh->horizontalHeader()->logicalIndex(0), 0);
}

// "&Reset Grid": default colours in the session, both files gone, the message, then the main window's Login.
TEST_F(Configuration, ResetGridRestoresDefaultsAndDeletesTheFiles) {
    // Both files carry values so the reset has something to remove; vclGridEdit=255 makes the
    // session's edited colour red before the dialog opens.
    writeFile(ini(),
              "[Grid Default]\nvclGridEdit=255\nvclGridRead=255\n[792. HASIL PENCELUPAN2]\nFontSize=12\n");
    writeFile(layoutIni(), "[792. HASIL PENCELUPAN2]\nCount=1\n");
    auto dm = module();
    ASSERT_EQ(dm->vclGridEdit, QColor(Qt::red));

    // The scripted prompt records the message BtnResetClick shows instead of opening a box, and is
    // created before the dialog can show any prompt.
    ScriptedPrompt prompt;
    TMyColorFrm dialog(*dm);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Reset Grid"));
    EXPECT_EQ(dialog.editedSample()->text(), QStringLiteral("Tes Hasil"));
    EXPECT_EQ(TMyColorFrm::backgroundOf(dialog.editedSample()), kYellow);
    EXPECT_EQ(TMyColorFrm::textOf(dialog.readOnlySample()), kMaroon);

    // chooseColor is replaced by a function that always returns green, so both buttons change
    // their samples without a colour dialog.
    dialog.chooseColor = [](const QColor &) { return std::optional<QColor>(QColor(Qt::green)); };
    dialog.BtnEditedColorClick();
    dialog.BtnReadOnlyFontClick();
    EXPECT_EQ(TMyColorFrm::backgroundOf(dialog.editedSample()), QColor(Qt::green));
    EXPECT_EQ(TMyColorFrm::textOf(dialog.readOnlySample()), QColor(Qt::green));

    // The spy is attached before the reset so that the single loginRequested emission is counted.
    QSignalSpy login(&dialog, &TMyColorFrm::loginRequested);
    dialog.BtnResetClick();
    EXPECT_EQ(TMyColorFrm::backgroundOf(dialog.editedSample()), kYellow);
    EXPECT_EQ(TMyColorFrm::textOf(dialog.readOnlySample()), kMaroon);
    EXPECT_EQ(dm->vclGridEdit, kYellow);
    EXPECT_EQ(dm->vclGridEditFont, kBlack);
    EXPECT_EQ(dm->vclGridRead, kSkyBlue);
    EXPECT_EQ(dm->vclGridReadFont, kMaroon);
    EXPECT_FALSE(QFile::exists(ini()));
    EXPECT_FALSE(QFile::exists(layoutIni()));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.messages(),
              QStringList{"Reset Selesai, Silahkan Login Ulang Aplikasi Ziridaru1 - PT. Tavolen"});
    EXPECT_EQ(login.count(), 1);

    // Every grid opens with the defaults again.
    QTableView grid;
    // With the settings file deleted, a grid read after the reset gets the 8 point default instead
    // of the 12 stored before.
    dm->ProcReadIni(QString(), QStringLiteral("792. HASIL PENCELUPAN2"), &grid);
    EXPECT_EQ(grid.font().pointSize(), 8);
}

// The session holds two converters that spell an amount in words, one in rupiah and one in
// dollars; both start at zero, and setting 1000 changes the first one's text.
TEST_F(Configuration, SessionHoldsTheAmountInWordsConverters) {
    auto dm = module();
    ASSERT_NE(dm->MyKonversi1, nullptr);
    ASSERT_NE(dm->MyKonversi2, nullptr);
    EXPECT_EQ(dm->MyKonversi1->HasilKonversi(), QStringLiteral("Nol Rupiah"));
    EXPECT_EQ(dm->MyKonversi2->HasilKonversi(), QStringLiteral("Null Dollar"));
    dm->MyKonversi1->setNilai(1000);
    EXPECT_EQ(dm->MyKonversi1->HasilKonversi(), QStringLiteral("Seribu Rupiah"));
}
