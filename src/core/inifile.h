#pragma once

#include <QColor>
#include <QDateTime>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// A sectioned key-value file in the Windows format, read and written the way the department's files expect:
//
//   [Grid Default]
//   vclGridEdit=65535
//   ; a comment
//   [792. HASIL PENCELUPAN2]
//   FontName=Tahoma
//
// Section and key names are matched without regard to case and kept as first written (blanks and dots
// included). Keys and values are trimmed of blanks and tabs, and one pair of matching quotes around a value
// is removed, as Windows does on reading. Nothing is escaped: backslashes, commas and "%" stay as they are.
// Writing keeps everything else of the file as it was: the order of sections and keys, comment lines
// (";" or "#"), blank lines, lines it cannot read, the line endings (CRLF or LF) and the text encoding
// (UTF-8, or Latin-1 for files that are not UTF-8).
//
// Every write goes to the file at once, replaced atomically (a failed write leaves the old file whole).
// The file is read again whenever it changed on disk since the last look, so a deleted file reads as empty
// and a change made by another program is seen, as with Windows' own routines. A missing, empty, unreadable
// or damaged file reads as empty: every getter then gives its default. When a name occurs twice, the first
// occurrence counts.
class IniFile {
public:
    explicit IniFile(const QString &path);

    const QString &path() const { return mPath; }

    // Section names in file order, each once, as written.
    QStringList sections() const;
    // Key names of a section in file order, each once, as written; empty for a missing section.
    QStringList keys(const QString &section) const;
    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // A decimal integer, or hexadecimal after "$" or "0x"; the default for anything else (also "12abc").
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // True for any non-zero integer ("1"), false for "0"; the default for anything that is not an integer.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    // A colour stored as the integer 0x00BBGGRR (65535 is yellow, 128 maroon); the default for anything else,
    // including the negative numbers that stand for system colours.
    QColor readColor(const QString &section, const QString &key, const QColor &defaultValue) const;

    // Each writer sets the key (updating its line where it is, or adding it at the end of its section, or
    // adding the section at the end of the file) and saves the file. A name that is empty, or a section
    // name with "]" or a key with "=", or any line break in names or value, is refused. Returns false when
    // refused or when the file cannot be written (errorString() says why); the file and what this object
    // reads then stay as they were.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value); // "1" / "0"
    bool writeColor(const QString &section, const QString &key, const QColor &value);
    // Sets several keys of one section with a single save (a grid's settings when its screen closes);
    // nothing is written when any name or value is refused.
    bool writeValues(const QString &section, const QVector<QPair<QString, QString>> &values);

    // Replaces a section by exactly these keys, with a single save (a grid's column layout); the section
    // moves to the end of the file. Nothing is written when any name or value is refused.
    bool replaceSection(const QString &section, const QVector<QPair<QString, QString>> &values);

    // Removes a section with its keys and the lines up to the next section (every occurrence of it).
    // Removing what is not there succeeds without touching the file.
    bool eraseSection(const QString &section);
    bool deleteKey(const QString &section, const QString &key);

    QString errorString() const { return mError; }

    // The Windows colour integer 0x00BBGGRR and back.
    static QColor colorFromWindows(qint64 value);
    static int windowsFromColor(const QColor &color);

private:
    enum class Kind { Blank, Comment, Section, Entry, Other };
    struct Line {
        QString text; // the line as in the file, without its line ending
        Kind kind = Kind::Other;
        QString name;  // section or key name, trimmed
        QString value; // an entry's value as read
    };

    void refresh() const;
    void load() const;
    static Line parseLine(const QString &text);
    const Line *findEntry(const QString &section, const QString &key) const;
    // Index of the first header line of `section` in `lines`, or -1.
    static int findSection(const QVector<Line> &lines, const QString &section);
    // One past the last line belonging to the section whose header is at `header`.
    static int sectionEnd(const QVector<Line> &lines, int header);
    bool validName(const QString &section, const QString &key, const QString &value);
    static QVector<Line> withoutSection(const QVector<Line> &lines, const QString &section);
    static void setEntry(QVector<Line> &lines, const QString &section, const QString &key,
                         const QString &value);
    bool save(const QVector<Line> &lines);

    QString mPath;
    mutable QVector<Line> mLines;
    mutable QString mLineEnd = QStringLiteral("\r\n");
    mutable bool mFinalLineEnd = true;
    mutable bool mLatin1 = false;
    mutable bool mByteOrderMark = false;
    // What the file looked like when last read or written, to notice outside changes.
    mutable bool mSeenExists = false;
    mutable QDateTime mSeenModified;
    mutable qint64 mSeenSize = -1;
    mutable bool mLoaded = false;
    QString mError;
};
