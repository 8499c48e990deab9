/*
 * Keeps a sectioned key-value text file as a list of parsed lines, each holding its original text.
 * Every read first calls refresh(), which reloads the file when its existence, modification time
 * or size differs from what was last recorded. Writers validate names, edit a copy of the lines
 * with setEntry() or withoutSection() and pass it to save(). save() rebuilds the text from each
 * line's stored text with the encoding, byte-order mark and line-ending style found by load(), and
 * adopts the copy only after a successful write.
 */
#include "inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <limits>
#include <optional>

namespace {

bool sameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// An integer as Delphi's StrToInt reads it: optional sign, decimal digits or "$"/"0x" and hex digits.
std::optional<qint64> parseInteger(const QString &text) {
    // Example: "-$1F" sets negative, switches to base 16 and leaves "1F", which reads as 31 and
    // gives -31; "0X10" also gives 16, since the "0x" prefix is matched without regard to case.
    QString t = text;
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    // A second sign ("--5", "$-5") and nothing after the prefix ("$") give no number here rather
    // than reaching toLongLong.
    if (t.isEmpty() || t.startsWith(u'+') || t.startsWith(u'-'))
        return std::nullopt;
    bool ok = false;
    const qint64 value = t.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    return negative ? -value : value;
}

bool hasLineBreak(const QString &text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

} // namespace

// Loads at once; a missing or unreadable file leaves an empty line list with CRLF as the style for
// a first save.
IniFile::IniFile(const QString &path)
    : mPath(path) {
    refresh();
}

// The original text is kept in every case so save() can write untouched lines back unchanged.
// Example: "  Size = 'x' " becomes an Entry named "Size" with value x, while "[]" and "=5" have no
// name and stay Other.
IniFile::Line IniFile::parseLine(const QString &text) {
    Line line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        line.kind = Kind::Blank;
    } else if (trimmed.startsWith(u';') || trimmed.startsWith(u'#')) {
        line.kind = Kind::Comment;
    } else if (trimmed.startsWith(u'[')) {
        // Anything after the first "]" is ignored, so "[Grid] ; note" names the section "Grid"; a
        // "[" without "]" stays Other.
        const int close = trimmed.indexOf(u']');
        const QString name = close < 0 ? QString() : trimmed.mid(1, close - 1).trimmed();
        if (!name.isEmpty()) {
            line.kind = Kind::Section;
            line.name = name;
        }
    } else {
        const int equals = trimmed.indexOf(u'=');
        const QString key = equals < 0 ? QString() : trimmed.left(equals).trimmed();
        if (!key.isEmpty()) {
            line.kind = Kind::Entry;
            line.name = key;
            QString value = trimmed.mid(equals + 1).trimmed();
            // Only a value of two or more characters whose first and last characters are the same
            // quote loses them; a lone quote or mixed quotes stay.
            if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                value.back() == value.front())
                value = value.mid(1, value.size() - 2);
            line.value = value;
        }
    }
    return line;
}

// Reloads only when nothing was loaded yet, the file appeared or vanished, or an existing file's
// modification time or size differs from the stamp recorded by load() or save(); a file that stays
// missing is not read again.
void IniFile::refresh() const {
    const QFileInfo info(mPath);
    const bool exists = info.exists();
    if (mLoaded && exists == mSeenExists &&
        (!exists || (info.lastModified() == mSeenModified && info.size() == mSeenSize)))
        return;
    load();
}

// Every style setting is reset first, so a file that vanished or became empty is later written
// with CRLF endings, a final line ending, UTF-8 and no byte-order mark.
void IniFile::load() const {
    mLoaded = true;
    mLines.clear();
    mLineEnd = QStringLiteral("\r\n");
    mFinalLineEnd = true;
    mLatin1 = false;
    mByteOrderMark = false;

    const QFileInfo info(mPath);
    mSeenExists = info.exists();
    mSeenModified = info.lastModified();
    mSeenSize = info.size();

    QFile file(mPath);
    if (!mSeenExists || !file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        mByteOrderMark = true;
        bytes.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 are decoded again as Latin-1, which accepts every byte, so
    // such a file still loads.
    if (utf8.hasError()) {
        mLatin1 = true;
        text = QString::fromLatin1(bytes);
    }
    if (text.isEmpty())
        return;

    // The style comes from the first line break alone: CRLF if it follows a CR, otherwise LF;
    // save() then writes every line with that style.
    const int firstBreak = text.indexOf(u'\n');
    if (firstBreak >= 0)
        mLineEnd = (firstBreak > 0 && text.at(firstBreak - 1) == u'\r') ? QStringLiteral("\r\n")
                                                                        : QStringLiteral("\n");
    mFinalLineEnd = text.endsWith(u'\n');
    // Splitting "a\nb\n" gives "a", "b" and an empty piece that only stands for the final line
    // ending and is dropped; "a\nb" keeps both pieces and records that no final ending is written.
    QStringList rows = text.split(u'\n');
    if (mFinalLineEnd)
        rows.removeLast();
    mLines.reserve(rows.size());
    for (QString &row : rows) {
        if (row.endsWith(u'\r'))
            row.chop(1);
        mLines.append(parseLine(row));
    }
}

// Only the first matching header counts, so later repeats of a section are invisible to reads and
// updates.
int IniFile::findSection(const QVector<Line> &lines, const QString &section) {
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).kind == Kind::Section && sameName(lines.at(i).name, section))
            return i;
    }
    return -1;
}

// Lines up to the next header of any name belong to the section; for the last section the result
// is lines.size().
int IniFile::sectionEnd(const QVector<Line> &lines, int header) {
    int i = header + 1;
    while (i < lines.size() && lines.at(i).kind != Kind::Section)
        ++i;
    return i;
}

// The returned pointer points into mLines and stays valid only until the next load or save
// replaces that list.
const IniFile::Line *IniFile::findEntry(const QString &section, const QString &key) const {
    refresh();
    const int header = findSection(mLines, section);
    if (header < 0)
        return nullptr;
    const int end = sectionEnd(mLines, header);
    for (int i = header + 1; i < end; ++i) {
        if (mLines.at(i).kind == Kind::Entry && sameName(mLines.at(i).name, key))
            return &mLines.at(i);
    }
    return nullptr;
}

QStringList IniFile::sections() const {
    refresh();
    QStringList names;
    for (const Line &line : std::as_const(mLines)) {
        if (line.kind == Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names << line.name;
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const {
    refresh();
    QStringList names;
    const int header = findSection(mLines, section);
    if (header < 0)
        return names;
    const int end = sectionEnd(mLines, header);
    for (int i = header + 1; i < end; ++i) {
        if (mLines.at(i).kind == Kind::Entry && !names.contains(mLines.at(i).name, Qt::CaseInsensitive))
            names << mLines.at(i).name;
    }
    return names;
}

bool IniFile::hasSection(const QString &section) const {
    refresh();
    return findSection(mLines, section) >= 0;
}

bool IniFile::hasKey(const QString &section, const QString &key) const {
    return findEntry(section, key) != nullptr;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const {
    const Line *entry = findEntry(section, key);
    return entry ? entry->value : defaultValue;
}

// Parsed as 64 bits first so that text such as 3000000000 is detected as out of range and gives
// the default instead of wrapping.
int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const {
    const Line *entry = findEntry(section, key);
    if (!entry)
        return defaultValue;
    const auto value = parseInteger(entry->value);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return defaultValue;
    return int(*value);
}

// Any integer counts: "-1" and "$10" are true, "0" is false, while "yes" gives the default.
bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const {
    const Line *entry = findEntry(section, key);
    if (!entry)
        return defaultValue;
    const auto value = parseInteger(entry->value);
    return value ? *value != 0 : defaultValue;
}

QColor IniFile::readColor(const QString &section, const QString &key, const QColor &defaultValue) const {
    const Line *entry = findEntry(section, key);
    if (!entry)
        return defaultValue;
    const auto value = parseInteger(entry->value);
    if (!value || *value < 0 || *value > 0xFFFFFF)
        return defaultValue;
    return colorFromWindows(*value);
}

// Red is the low byte: 0x0080FF gives red 255, green 128, blue 0.
QColor IniFile::colorFromWindows(qint64 value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Example: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
int IniFile::windowsFromColor(const QColor &color) {
    const QColor rgb = color.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

// Names are checked trimmed, as they will be written; the refusal text stays in mError until a
// later save succeeds.
bool IniFile::validName(const QString &section, const QString &key, const QString &value) {
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (sectionName.isEmpty() || keyName.isEmpty() || sectionName.contains(u']') || keyName.contains(u'=') ||
        hasLineBreak(sectionName) || hasLineBreak(keyName) || hasLineBreak(value)) {
        mError =
            QStringLiteral("Cannot store [%1] %2: invalid section name, key name or value").arg(section, key);
        return false;
    }
    return true;
}

// Edits `lines` only. A missing section is appended at the end after a blank separator (unless the
// list is empty or already ends blank). An existing key is rewritten in its old spelling, which
// drops that line's original spacing and quoting.
void IniFile::setEntry(QVector<Line> &lines, const QString &section, const QString &key,
                       const QString &value) {
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    const int header = findSection(lines, sectionName);
    if (header < 0) {
        if (!lines.isEmpty() && lines.last().kind != Kind::Blank)
            lines.append(parseLine(QString()));
        lines.append(parseLine(u'[' + sectionName + u']'));
        lines.append(parseLine(keyName + u'=' + value));
        return;
    }
    const int end = sectionEnd(lines, header);
    // A new key goes after the section's last entry, so trailing comments and blanks stay below
    // it. Example: header at 3, entries at 4 and 5, a comment at 6: the key is inserted at 6.
    int insertAt = header + 1;
    for (int i = header + 1; i < end; ++i) {
        if (lines.at(i).kind != Kind::Entry)
            continue;
        if (sameName(lines.at(i).name, keyName)) {
            lines[i] = parseLine(lines.at(i).name + u'=' + value);
            return;
        }
        insertAt = i + 1;
    }
    lines.insert(insertAt, parseLine(keyName + u'=' + value));
}

// The edit happens on a copy, so a refused name or a failed save leaves mLines as it was.
bool IniFile::writeString(const QString &section, const QString &key, const QString &value) {
    if (!validName(section, key, value))
        return false;
    refresh();
    QVector<Line> lines = mLines;
    setEntry(lines, section, key, value);
    return save(lines);
}

// All pairs are checked before anything changes; a key given twice ends with its last value,
// because the second setEntry updates the line the first made.
bool IniFile::writeValues(const QString &section, const QVector<QPair<QString, QString>> &values) {
    for (const auto &[key, value] : values) {
        if (!validName(section, key, value))
            return false;
    }
    refresh();
    QVector<Line> lines = mLines;
    for (const auto &[key, value] : values)
        setEntry(lines, section, key, value);
    return save(lines);
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::writeColor(const QString &section, const QString &key, const QColor &value) {
    return writeString(section, key, QString::number(windowsFromColor(value)));
}

// Lines before the first header are always kept, since inSection starts false.
QVector<IniFile::Line> IniFile::withoutSection(const QVector<Line> &lines, const QString &section) {
    QVector<Line> kept;
    bool inSection = false;
    for (const Line &line : lines) {
        if (line.kind == Kind::Section)
            inSection = sameName(line.name, section);
        if (!inSection)
            kept.append(line);
    }
    return kept;
}

// A change shows as a shorter list; when nothing was removed no file is written.
bool IniFile::eraseSection(const QString &section) {
    refresh();
    const QVector<Line> lines = withoutSection(mLines, section);
    return lines.size() != mLines.size() ? save(lines) : true;
}

// Every occurrence is removed first, so the first setEntry appends the section at the end and
// later keys follow in the given order.
bool IniFile::replaceSection(const QString &section, const QVector<QPair<QString, QString>> &values) {
    for (const auto &[key, value] : values) {
        if (!validName(section, key, value))
            return false;
    }
    if (values.isEmpty())
        return eraseSection(section);
    refresh();
    QVector<Line> lines = withoutSection(mLines, section);
    for (const auto &[key, value] : values)
        setEntry(lines, section, key, value);
    return save(lines);
}

// Only the first occurrence of the section is searched; walking backwards keeps unvisited indices
// valid after each removeAt.
bool IniFile::deleteKey(const QString &section, const QString &key) {
    refresh();
    const int header = findSection(mLines, section);
    if (header < 0)
        return true;
    QVector<Line> lines = mLines;
    bool changed = false;
    for (int i = sectionEnd(mLines, header) - 1; i > header; --i) {
        if (lines.at(i).kind == Kind::Entry && sameName(lines.at(i).name, key)) {
            lines.removeAt(i);
            changed = true;
        }
    }
    return changed ? save(lines) : true;
}

// An empty list writes an empty file; the last line gets an ending only when the file had one.
bool IniFile::save(const QVector<Line> &lines) {
    QString text;
    for (int i = 0; i < lines.size(); ++i) {
        text += lines.at(i).text;
        if (i + 1 < lines.size() || mFinalLineEnd)
            text += mLineEnd;
    }
    bool latin1 = mLatin1;
    // Latin-1 is kept only while every character fits in one byte; otherwise the file becomes
    // UTF-8, remembered after a successful write.
    if (latin1) {
        for (QChar c : std::as_const(text)) {
            if (c.unicode() > 0xFF) {
                latin1 = false; // the text no longer fits; keep every character
                break;
            }
        }
    }
    QByteArray bytes = latin1 ? text.toLatin1() : text.toUtf8();
    if (mByteOrderMark && !latin1)
        bytes.prepend("\xEF\xBB\xBF");

    QSaveFile file(mPath);
    // QSaveFile replaces the target only on commit, so any failure leaves the old file and mLines
    // as they were.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        mError = QStringLiteral("Cannot write %1: %2").arg(mPath, file.errorString());
        return false;
    }
    mError.clear();
    mLines = lines;
    mLatin1 = latin1;
    // Recording the new stamp keeps the next refresh from reading back the file just written.
    const QFileInfo info(mPath);
    mSeenExists = info.exists();
    mSeenModified = info.lastModified();
    mSeenSize = info.size();
    return true;
}
