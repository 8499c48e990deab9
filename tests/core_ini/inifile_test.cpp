/*
 * Tests for IniFile, a reader and writer of sectioned key=value text files, checked through the
 * bytes left on disk. Reads match section and key names without regard to case, and return names
 * as the file spells them. Writes change only the lines they touch, keeping comments, order, line
 * endings and encoding. Each write goes straight to the file, and a later read sees changes made
 * on disk by others. Refused or failed writes leave both the file and later reads as they were.
 */
#include "core/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fixture giving each test an empty folder of its own. Files are written and read back as raw
// bytes, so the tests see exactly what IniFile left on disk.
class IniFileTest : public ::testing::Test {
protected:
    // Joins a file name to the fixture's folder. The default name is the file most tests use.
    QString path(const QString &name = QStringLiteral("zorovere.ini")) const { return mDir.filePath(name); }

    void writeBytes(const QByteArray &bytes, const QString &name = QStringLiteral("zorovere.ini")) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Returns an empty array when the file cannot be opened, so a file that is missing compares
    // equal to an empty one.
    QByteArray readBytes(const QString &name = QStringLiteral("zorovere.ini")) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // QTemporaryDir makes a new folder when built and removes it, with its contents, when the
    // fixture is destroyed.
    QTemporaryDir mDir;
};

// CRLF endings, comments starting with ';' and '#', blank lines between sections, blanks around
// '=' and a quoted value: each is a form that the tests below read or must keep unchanged.
const QByteArray departmentFile = "; grid settings of the department\r\n"
                                  "[Grid Default]\r\n"
                                  "vclGridEdit=65535\r\n"
                                  "vclGridRead = 15780518 \r\n"
                                  "\r\n"
                                  "# browse grid of the dyeing results\r\n"
                                  "[792. HASIL PENCELUPAN2]\r\n"
                                  "FontSize=10\r\n"
                                  "FontName=Tahoma\r\n"
                                  "ReportPath=C:\\Data\\x.rpt\r\n"
                                  "Columns=NO_NOTA,TGL,QTY1\r\n"
                                  "Quoted=\"  padded  \"\r\n"
                                  "\r\n"
                                  "[Other]\r\n"
                                  "a=1\r\n";

TEST_F(IniFileTest, ReadsNamesWithoutRegardToCaseAndValuesAsWindowsDoes) {
    writeBytes(departmentFile);
    IniFile ini(path());
    const struct {
        const char *section;
        const char *key;
        const char *expected;
    } cases[] = {
        {"Grid Default", "vclGridEdit", "65535"},
        {"GRID DEFAULT", "VCLGRIDEDIT", "65535"},
        {"grid default", "vclgridread", "15780518"}, // blanks around key and value trimmed
        {"792. hasil pencelupan2", "fontname", "Tahoma"},
        {"792. HASIL PENCELUPAN2", "ReportPath", "C:\\Data\\x.rpt"}, // no escaping
        {"792. HASIL PENCELUPAN2", "Columns", "NO_NOTA,TGL,QTY1"},   // no lists
        {"792. HASIL PENCELUPAN2", "Quoted", "  padded  "},          // one pair of quotes removed
        {"792. HASIL PENCELUPAN", "FontName", "<none>"},             // another section
        {"Other", "FontName", "<none>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "<none>").toStdString(), c.expected)
            << c.section << " / " << c.key;

    // Sections come back in file order, spelled as in the file and not as asked.
    EXPECT_EQ(ini.sections(), QStringList({"Grid Default", "792. HASIL PENCELUPAN2", "Other"}));
    // The section is asked for in mixed case; its keys come back in file order, spelled as
    // written.
    EXPECT_EQ(ini.keys("792. hasil PENCELUPAN2"),
              QStringList({"FontSize", "FontName", "ReportPath", "Columns", "Quoted"}));
    EXPECT_TRUE(ini.hasSection("other"));
    EXPECT_TRUE(ini.hasKey("OTHER", "A"));
    EXPECT_FALSE(ini.hasKey("Other", "b"));
    // A missing section has no keys and raises no error.
    EXPECT_TRUE(ini.keys("missing").isEmpty());
}

TEST_F(IniFileTest, WritingKeepsCommentsOrderAndCrLf) {
    writeBytes(departmentFile);
    IniFile ini(path());
    // The key is found whatever its case, and only the value is replaced, so the line stays
    // "FontSize=12".
    ASSERT_TRUE(ini.writeInteger("792. hasil pencelupan2", "FONTSIZE", 12)); // in place, name kept as written
    // A new key goes after the section's last key, "Quoted", and before the blank line that ends
    // the section.
    ASSERT_TRUE(ini.writeBool("792. HASIL PENCELUPAN2", "FontBold", true));  // after the section's last key
    ASSERT_TRUE(
        ini.writeString("791. HASIL MESIN SOFTCONES1", "FontName", "Arial")); // new section at the end
    // Rewriting a line drops the blanks that stood around '=' and the value: "vclGridRead =
    // 15780518 " becomes "vclGridRead=128".
    ASSERT_TRUE(ini.writeString("grid default", "vclGridRead", "128"));
    EXPECT_EQ(readBytes().toStdString(), "; grid settings of the department\r\n"
                                         "[Grid Default]\r\n"
                                         "vclGridEdit=65535\r\n"
                                         "vclGridRead=128\r\n"
                                         "\r\n"
                                         "# browse grid of the dyeing results\r\n"
                                         "[792. HASIL PENCELUPAN2]\r\n"
                                         "FontSize=12\r\n"
                                         "FontName=Tahoma\r\n"
                                         "ReportPath=C:\\Data\\x.rpt\r\n"
                                         "Columns=NO_NOTA,TGL,QTY1\r\n"
                                         "Quoted=\"  padded  \"\r\n"
                                         "FontBold=1\r\n"
                                         "\r\n"
                                         "[Other]\r\n"
                                         "a=1\r\n"
                                         "\r\n"
                                         "[791. HASIL MESIN SOFTCONES1]\r\n"
                                         "FontName=Arial\r\n");
    // A fresh reader sees the same.
    IniFile again(path());
    // A second IniFile on the same path reads the written file, so the values are on disk and not
    // only held in the first object.
    EXPECT_EQ(again.readInteger("792. HASIL PENCELUPAN2", "FontSize", 8), 12);
    EXPECT_EQ(again.readString("791. hasil mesin softcones1", "fontname"), "Arial");
}

// The writer follows the file's own LF endings and does not add a line end that the file lacked.
TEST_F(IniFileTest, WritingKeepsLfEndingsAndAMissingFinalLineEnd) {
    writeBytes("[A]\nx=1\n;note\n[B]\ny=2");
    IniFile ini(path());
    // "z" goes after "x=1" and before ";note". The comment stays where it was, above the "[B]"
    // header.
    ASSERT_TRUE(ini.writeString("a", "z", "3"));
    ASSERT_TRUE(ini.writeString("B", "Y", "4"));
    // "y=2" had no final line end, and "y=4" gets none either.
    EXPECT_EQ(readBytes().toStdString(), "[A]\nx=1\nz=3\n;note\n[B]\ny=4");
}

// A section with no keys gets its first key directly under its header, before the blank line.
TEST_F(IniFileTest, EmptySectionGetsItsFirstKeyUnderItsHeader) {
    writeBytes("[Empty]\n\n[Next]\nk=v\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString("Empty", "first", "1"));
    EXPECT_EQ(readBytes().toStdString(), "[Empty]\nfirst=1\n\n[Next]\nk=v\n");
}

// Integers are read in decimal and in both hex forms; a bool is an integer where only 0 is false.
// Colors are integers from 0 to 0xFFFFFF with red in the low byte.
TEST_F(IniFileTest, TypedGettersFallBackToDefaults) {
    writeBytes("[T]\n"
               "dec=12\n"
               "neg=-5\n"
               "hexd=$FF\n"
               "hexc=0x10\n"
               "junk=12abc\n"
               "empty=\n"
               "huge=99999999999\n"
               "zero=0\n"
               "one=1\n"
               "two=2\n"
               "yes=yes\n"
               "yellow=65535\n"
               "sky=15780518\n"
               "maroon=128\n"
               "system=-16777211\n"
               "toolarge=16777216\n");
    IniFile ini(path());
    const struct {
        const char *key;
        int integer;  // readInteger with default 7
        bool boolean; // readBool with default true
    } cases[] = {
        {"dec", 12, true}, {"neg", -5, true},  {"hexd", 255, true}, {"hexc", 16, true},
        {"junk", 7, true}, {"empty", 7, true}, {"huge", 7, true},   {"zero", 0, false},
        {"one", 1, true},  {"two", 2, true},   {"yes", 7, true},    {"missing", 7, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ini.readInteger("T", c.key, 7), c.integer) << c.key;
        EXPECT_EQ(ini.readBool("T", c.key, true), c.boolean) << c.key;
    }
    // Tried with default false as well, since every other bool case uses true as its default.
    EXPECT_FALSE(ini.readBool("T", "missing", false));

    const QColor fallback(1, 2, 3);
    // Worked number: 65535 is 0x00FFFF, so red 0xFF, green 0xFF and blue 0.
    EXPECT_EQ(ini.readColor("T", "yellow", fallback), QColor(255, 255, 0));
    EXPECT_EQ(ini.readColor("T", "sky", fallback), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(ini.readColor("T", "maroon", fallback), QColor(128, 0, 0));
    EXPECT_EQ(ini.readColor("T", "zero", fallback), QColor(0, 0, 0));
    // Negative values give the default color.
    EXPECT_EQ(ini.readColor("T", "system", fallback), fallback);
    // 16777216 is 0x1000000, one past the largest 24-bit color, so the default is used.
    EXPECT_EQ(ini.readColor("T", "toolarge", fallback), fallback);
    EXPECT_EQ(ini.readColor("T", "junk", fallback), fallback);
    EXPECT_EQ(ini.readColor("T", "missing", fallback), fallback);

    // Written back as red + green*256 + blue*65536: 0xA6 + 0xCA*256 + 0xF0*65536 = 166 + 51712 +
    // 15728640 = 15780518.
    ASSERT_TRUE(ini.writeColor("T", "written", QColor(0xA6, 0xCA, 0xF0)));
    EXPECT_EQ(ini.readString("T", "written"), "15780518");
}

// Lines that are not a header or a key=value pair are skipped when reading but stay in the file.
// "[unterminated" and "[]" are not headers, so "key" and "after" both belong to Good.
TEST_F(IniFileTest, DamagedLinesAreIgnoredAndKept) {
    // The length is given explicitly so that the bytes after the embedded NUL are kept in the
    // array.
    const QByteArray damaged = QByteArray("orphan=before any section\n"
                                          "[Good]\n"
                                          "no equals sign here\n"
                                          "=value without key\n"
                                          "[unterminated\n"
                                          "key=value\n"
                                          "\x01\x02\xff\xfe binary\0junk\n"
                                          "[]\n"
                                          "after=empty header\n",
                                          150);
    writeBytes(damaged);
    IniFile ini(path());
    EXPECT_EQ(ini.sections(), QStringList({"Good"}));
    EXPECT_EQ(ini.keys("Good"), QStringList({"key", "after"}));
    EXPECT_EQ(ini.readString("Good", "key"), "value");
    // A key standing before any header belongs to no section, not even to the one with an empty
    // name.
    EXPECT_EQ(ini.readString("", "orphan", "-"), "-");
    ASSERT_TRUE(ini.writeString("Good", "key", "changed"));
    QByteArray expected = damaged;
    expected.replace("key=value\n", "key=changed\n");
    // Only the changed line differs. The other bytes, including the ones that are not text, come
    // back as they were.
    EXPECT_EQ(readBytes(), expected); // everything else byte for byte, in its own encoding
}

// A file that is missing and a file with no bytes behave the same way. The first write creates the
// content with CRLF endings.
TEST_F(IniFileTest, MissingOrEmptyFileReadsAsDefaults) {
    for (const QString &name : {QStringLiteral("missing.ini"), QStringLiteral("empty.ini")}) {
        if (name == u"empty.ini")
            writeBytes(QByteArray(), name);
        IniFile ini(path(name));
        EXPECT_TRUE(ini.sections().isEmpty());
        EXPECT_EQ(ini.readInteger("Grid Default", "vclGridEdit", 65535), 65535);
        EXPECT_EQ(ini.readString("792. HASIL PENCELUPAN2", "FontName", "Arial"), "Arial");
        ASSERT_TRUE(ini.writeInteger("Grid Default", "vclGridEdit", 255)) << name.toStdString();
        EXPECT_EQ(readBytes(name).toStdString(), "[Grid Default]\r\nvclGridEdit=255\r\n");
    }
}

// The folder does not exist, so the write fails. The failure is reported by the return value and
// errorString, and nothing is kept in memory to be read back.
TEST_F(IniFileTest, AFailedWriteChangesNothing) {
    IniFile nowhere(mDir.filePath("no/such/folder/zorovere.ini"));
    EXPECT_FALSE(nowhere.writeString("A", "b", "c"));
    EXPECT_FALSE(nowhere.errorString().isEmpty());
    EXPECT_EQ(nowhere.readString("A", "b", "-"), "-");

    writeBytes("[A]\nb=1\n");
    IniFile ini(path());
    const struct {
        const char *section;
        const char *key;
        const char *value;
    } refused[] = {
        {"A", "b", "two\nlines"}, {"A", "b", "cr\r"}, {"", "b", "1"},   {"A", "", "1"},
        {"A]", "b", "1"},         {"A", "b=c", "1"},  {"  ", "b", "1"}, {"A\nB", "b", "1"},
    };
    // Refused: line breaks in a value or a section, an empty or blank-only section, an empty key,
    // ']' in a section and '=' in a key. After each refusal the old value still reads back.
    for (const auto &r : refused) {
        EXPECT_FALSE(ini.writeString(r.section, r.key, r.value)) << r.value;
        EXPECT_EQ(ini.readString("A", "b"), "1");
    }
    // No refusal left anything in the file.
    EXPECT_EQ(readBytes().toStdString(), "[A]\nb=1\n");
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
    writeBytes("[A]\na=1\n; about B\n[B]\nb=2\n; inside B\nc=3\n[a]\nagain=1\n[C]\nc=4\n");
    IniFile ini(path());
    // Both "[A]" and "[a]" go, each with every line up to the next header, so "; about B" goes
    // with them.
    ASSERT_TRUE(ini.eraseSection("a")); // every occurrence, with what lies in it
    EXPECT_EQ(readBytes().toStdString(), "[B]\nb=2\n; inside B\nc=3\n[C]\nc=4\n");
    EXPECT_FALSE(ini.hasSection("A"));
    // Arguments are section then key: this removes "c=3" from B, matching "C" without regard to
    // case.
    ASSERT_TRUE(ini.deleteKey("b", "C"));
    EXPECT_EQ(readBytes().toStdString(), "[B]\nb=2\n; inside B\n[C]\nc=4\n");
    EXPECT_EQ(ini.readString("C", "c"), "4");
    // Erasing or deleting something that is not there succeeds and leaves the file unchanged.
    EXPECT_TRUE(ini.eraseSection("nothing"));
    EXPECT_TRUE(ini.deleteKey("B", "nothing"));
    EXPECT_EQ(readBytes().toStdString(), "[B]\nb=2\n; inside B\n[C]\nc=4\n");
}

TEST_F(IniFileTest, ReplaceSectionWritesExactlyTheGivenKeysOnce) {
    writeBytes("[Layout]\nCount=3\nColumn3=old\n[Other]\nk=v\n");
    IniFile ini(path());
    // The old section is removed from its place and written again at the end, after a blank line,
    // using the name as given, "layout".
    ASSERT_TRUE(ini.replaceSection("layout", {{"Count", "2"}, {"Column1", "no_nota"}, {"Column2", "tgl"}}));
    EXPECT_EQ(readBytes().toStdString(), "[Other]\nk=v\n\n[layout]\nCount=2\nColumn1=no_nota\nColumn2=tgl\n");
    EXPECT_FALSE(ini.hasKey("Layout", "Column3"));
    // A key containing '=' refuses the whole replacement, so Count stays 2.
    EXPECT_FALSE(ini.replaceSection("Layout", {{"Count", "1"}, {"Bad=Key", "x"}}));
    EXPECT_EQ(ini.readInteger("Layout", "Count", 0), 2);
    // An empty list removes the section. The blank line written before it stays.
    ASSERT_TRUE(ini.replaceSection("Layout", {}));
    EXPECT_EQ(readBytes().toStdString(), "[Other]\nk=v\n\n");
}

TEST_F(IniFileTest, SeesTheFileChangedOrDeletedOutside) {
    writeBytes("[Grid Default]\nvclGridEdit=255\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readInteger("Grid Default", "vclGridEdit", 65535), 255);

    // The grid reset deletes the files; what follows reads the defaults and writes a fresh file.
    ASSERT_TRUE(QFile::remove(path()));
    // The file was deleted, so the read gives the default and not the value read earlier.
    EXPECT_EQ(ini.readInteger("Grid Default", "vclGridEdit", 65535), 65535);
    ASSERT_TRUE(ini.writeString("X", "k", "v"));
    EXPECT_EQ(readBytes().toStdString(), "[X]\r\nk=v\r\n");

    // Another program's change (different size) is seen, and kept by the next write.
    writeBytes("[X]\r\nk=v\r\nother=from elsewhere\r\n");
    // The file was changed outside this object and its new key is seen. The next write keeps that
    // key.
    EXPECT_EQ(ini.readString("x", "other"), "from elsewhere");
    ASSERT_TRUE(ini.writeString("X", "k", "w"));
    EXPECT_EQ(readBytes().toStdString(), "[X]\r\nk=w\r\nother=from elsewhere\r\n");
}

// The byte order mark and the UTF-8 text are kept, and so are the file's LF endings.
TEST_F(IniFileTest, KeepsTheEncodingOfTheFile) {
    writeBytes("\xEF\xBB\xBF[Warna]\nnama=Biru Tua \xC3\xA9\n"); // UTF-8 with a byte order mark
    {
        IniFile ini(path());
        EXPECT_EQ(ini.readString("warna", "nama"), QString::fromUtf8("Biru Tua \xC3\xA9"));
        ASSERT_TRUE(ini.writeString("Warna", "kode", "B01"));
        EXPECT_EQ(readBytes(), QByteArray("\xEF\xBB\xBF[Warna]\nnama=Biru Tua \xC3\xA9\nkode=B01\n"));
    }
    // A file that is not valid UTF-8 is read as Latin-1 and written back in the same bytes.
    writeBytes("[Warna]\r\nnama=Caf\xE9\r\n"); // Windows text, not UTF-8
    IniFile ini(path());
    EXPECT_EQ(ini.readString("Warna", "nama"), QString::fromLatin1("Caf\xE9"));
    ASSERT_TRUE(ini.writeString("Warna", "kode", "B01"));
    EXPECT_EQ(readBytes(), QByteArray("[Warna]\r\nnama=Caf\xE9\r\nkode=B01\r\n"));
}

TEST_F(IniFileTest, GridSettingsComeBackUnderTheCaptionSection) {
    const QString section = QStringLiteral("792. HASIL PENCELUPAN") + u'2';
    {
        IniFile ini(path());
        // writeValues writes all pairs to the section in the order given.
        ASSERT_TRUE(ini.writeValues(section, {{"FontSize", "10"},
                                              {"FontColor", "0"},
                                              {"FontName", "Tahoma"},
                                              {"FontBold", "1"},
                                              {"FontItalic", "1"},
                                              {"FontStrikeOut", "0"},
                                              {"FontUnderLine", "0"},
                                              {"GridLine", "120"}}));
        // A refused value in a batch writes none of it.
        EXPECT_FALSE(ini.writeValues(section, {{"FontSize", "12"}, {"GridLine", "1\n2"}}));
        // The refused batch left even its first pair, FontSize=12, unwritten.
        EXPECT_EQ(ini.readInteger(section, "FontSize", 8), 10);
    }
    IniFile ini(path());
    EXPECT_EQ(ini.sections(), QStringList({section}));
    EXPECT_EQ(ini.keys(section), QStringList({"FontSize", "FontColor", "FontName", "FontBold", "FontItalic",
                                              "FontStrikeOut", "FontUnderLine", "GridLine"}));
    EXPECT_EQ(ini.readInteger(section, "FontSize", 8), 10);
    EXPECT_EQ(ini.readString(section, "FontName", "Arial"), "Tahoma");
    EXPECT_TRUE(ini.readBool(section, "FontBold", false));
    EXPECT_TRUE(ini.readBool(section, "FontItalic", false));
    EXPECT_FALSE(ini.readBool(section, "FontStrikeOut", true));
    EXPECT_EQ(ini.readInteger(section, "GridLine", 100), 120);
    // A file that IniFile creates uses CRLF endings.
    EXPECT_TRUE(readBytes().contains("[792. HASIL PENCELUPAN2]\r\n"));
}

} // namespace
