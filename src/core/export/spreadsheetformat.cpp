/*
 * Translates this program's number and date pictures into spreadsheet format codes. A number
 * picture is split into its ';' sections outside quotes, and each of the first three sections is
 * rebuilt from its digit placeholders. The integer part becomes required zeros and optional '#',
 * with a thousands group when the section had any ','. The fraction becomes required then optional
 * decimals, and the text before and after the digits is kept as literals. A date picture is read
 * run by run: each letter run maps to a spreadsheet code and everything else is gathered as
 * literal text. Both public functions remember their results per thread.
 */
#include "spreadsheetformat.h"

#include <QHash>
#include <QStringList>
#include <QVector>

namespace {

// Text that spreadsheet codes print as it stands without quotes.
QString literal(const QString &text) {
    // An empty text gives nothing at all, so a missing prefix or suffix adds no empty quotes.
    if (text.isEmpty())
        return {};
    // Characters from this set print as they stand in spreadsheet codes; any other character
    // quotes the whole text, so "." becomes "\".\"" while "-" stays bare.
    static const QString plain = QStringLiteral(" -()+/:$");
    bool needsQuotes = false;
    for (QChar c : text) {
        if (!plain.contains(c))
            needsQuotes = true;
    }
    if (!needsQuotes)
        return text;
    // Double quotes inside are dropped so they cannot end the quoted text early.
    QString cleaned = text;
    cleaned.remove(u'"');
    return u'"' + cleaned + u'"';
}

// Splits at ';' outside single or double quotes, keeping the quotes in the sections:
// "#,0.00;-#,0.00;-" gives "#,0.00", "-#,0.00" and "-"; a picture without ';' gives one section.
QStringList splitSections(const QString &picture) {
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// Rebuilds one number section in two passes. The first pass turns it into tokens: quoted text,
// single characters, digit placeholders marked as before or after the first '.', and that point.
// It also notes whether a ',' occurred anywhere. The second pass counts the placeholders and
// writes a normalised code.
QString numberSection(const QString &section) {
    if (section.isEmpty())
        return {};
    struct Token {
        enum Kind { Text, Digit, Point } kind;
        QString text;
        bool afterPoint = false;
    };
    QVector<Token> tokens;
    bool afterPoint = false;
    bool thousands = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        // Quoted text becomes one text token without its quotes; an unclosed quote takes the rest
        // of the section.
        if (c == u'"' || c == u'\'') {
            const int close = section.indexOf(c, i + 1);
            const int stop = close < 0 ? section.size() : close;
            tokens.append({Token::Text, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'0' || c == u'#') {
            tokens.append({Token::Digit, QString(c), afterPoint});
        } else if (c == u'.' && !afterPoint) {
            tokens.append({Token::Point, QString(c)});
            afterPoint = true;
        } else if (c == u',') {
            thousands = true;
        } else {
            tokens.append({Token::Text, QString(c)});
        }
    }
    // first and last are the token indexes of the outermost placeholder or point; text tokens
    // between them are dropped below. firstZero is the integer-place index of the first '0',
    // minDecimals the place of the last '0' after the point.
    int first = -1;
    int last = -1;
    int integerPlaces = 0;
    int firstZero = -1;
    int decimalPlaces = 0;
    int minDecimals = 0;
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens.at(i);
        if (t.kind == Token::Text)
            continue;
        if (first < 0)
            first = i;
        last = i;
        if (t.kind != Token::Digit)
            continue;
        if (t.afterPoint) {
            ++decimalPlaces;
            if (t.text == u"0")
                minDecimals = decimalPlaces;
        } else {
            if (t.text == u"0" && firstZero < 0)
                firstZero = integerPlaces;
            ++integerPlaces;
        }
    }
    QString prefix;
    QString suffix;
    for (int i = 0; i < tokens.size(); ++i) {
        if (tokens.at(i).kind != Token::Text)
            continue;
        if (first < 0 || i < first)
            prefix += tokens.at(i).text;
        else if (i > last)
            suffix += tokens.at(i).text;
    }
    if (first < 0) // no digits: the section is text only
        return literal(prefix);

    // Integer places from the first '0' on are required, at least one. For "#,0.00": integerPlaces
    // 2, firstZero 1, so minInteger 1; with thousands the loop runs positions 4 to 1 writing
    // "#,##0", then ".00" follows, giving "#,##0.00".
    const int minInteger = std::max(1, firstZero < 0 ? 0 : integerPlaces - firstZero);
    QString integer;
    const int places = thousands ? std::max(minInteger, 4) : minInteger;
    for (int position = places; position >= 1; --position) {
        integer += position <= minInteger ? u'0' : u'#';
        if (thousands && position == 4)
            integer += u',';
    }
    QString fraction;
    if (decimalPlaces > 0)
        fraction = u'.' + QString(minDecimals, u'0') + QString(decimalPlaces - minDecimals, u'#');
    return literal(prefix) + integer + fraction + literal(suffix);
}

// Length of the run of the same letter, ignoring case, starting at from, which must lie inside
// text.
int runLength(const QString &text, int from) {
    const QChar c = text.at(from).toLower();
    int n = 1;
    while (from + n < text.size() && text.at(from + n).toLower() == c)
        ++n;
    return n;
}

// Exports ask for the same few pictures once per cell: translations are remembered.
template <typename Translate>
QString remembered(QHash<QString, QString> &memory, const QString &picture, Translate translate) {
    auto it = memory.constFind(picture);
    if (it != memory.constEnd())
        return *it;
    // Once more than 256 pictures are held the memory is emptied and starts again, which bounds
    // its size.
    if (memory.size() > 256)
        memory.clear();
    const QString code = translate(picture);
    memory.insert(picture, code);
    return code;
}

// At most three sections are translated and joined by ';'; a fourth is dropped.
QString numberFormat(const QString &picture) {
    if (picture.isEmpty())
        return QStringLiteral("General");
    QStringList out;
    const QStringList sections = splitSections(picture);
    for (int i = 0; i < sections.size() && i < 3; ++i)
        out << numberSection(sections.at(i));
    return out.join(u';');
}

// Literal characters collect in pending and go through literal() before the next code, so each run
// is quoted as one piece: "dd.mm.yyyy" gives dd"."mm"."yyyy.
QString dateFormat(const QString &picture) {
    if (picture.isEmpty())
        return QStringLiteral("dd mmm yyyy");
    QString out;
    QString pending; // literal text waiting to be written
    auto flush = [&] {
        out += literal(pending);
        pending.clear();
    };
    auto token = [&](const QString &code) {
        flush();
        out += code;
    };
    // afterHour is set by an hour code and cleared by every other date or time code, but literals
    // between keep it, so the "MM" of "HH:MM" still counts as after the hour.
    bool afterHour = false;
    for (int i = 0; i < picture.size();) {
        const QChar c = picture.at(i);
        const QChar lower = c.toLower();
        if (c == u'"' || c == u'\'') {
            const int close = picture.indexOf(c, i + 1);
            const int stop = close < 0 ? picture.size() : close;
            pending += picture.mid(i + 1, stop - i - 1);
            // Continues past the closing quote; an unclosed quote ends the picture.
            i = stop + 1;
            continue;
        }
        const int n = runLength(picture, i);
        const QStringView rest = QStringView(picture).mid(i);
        if (lower == u'd') {
            token(QString(std::min(n, 4), u'd'));
            afterHour = false;
            i += n;
        } else if (lower == u'm' && n == 1 && rest.startsWith(QLatin1String("mon"), Qt::CaseInsensitive)) {
            token(QStringLiteral("mmm"));
            afterHour = false;
            i += 3;
        } else if (lower == u'm') {
            // Minutes after an hour read the same way in spreadsheet codes.
            token(afterHour && n <= 2 ? QString(n, u'm') : QString(std::min(n, 4), u'm'));
            afterHour = false;
            i += n;
        } else if (lower == u'y') {
            // One or two y give a two-digit year, three or more a four-digit one.
            token(n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"));
            afterHour = false;
            i += n;
        } else if (lower == u'h') {
            token(n == 1 ? QStringLiteral("h") : QStringLiteral("hh"));
            afterHour = true;
            i += n;
        } else if (lower == u'n') {
            // 'n' is the picture's minute letter, written as the spreadsheet's "m" or "mm".
            token(n == 1 ? QStringLiteral("m") : QStringLiteral("mm"));
            afterHour = false;
            i += n;
        } else if (lower == u's') {
            token(n == 1 ? QStringLiteral("s") : QStringLiteral("ss"));
            afterHour = false;
            i += n;
        } else if (lower == u'z') {
            // Any run of z becomes three decimal places of seconds.
            token(QStringLiteral(".000"));
            afterHour = false;
            i += n;
        } else if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
            // AM/PM markers match in any case and leave afterHour as it is.
            token(QStringLiteral("AM/PM"));
            i += 5;
        } else if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
            token(QStringLiteral("A/P"));
            i += 3;
        } else {
            pending += c;
            ++i;
        }
    }
    flush();
    return out;
}

} // namespace

QString spreadsheetNumberFormat(const QString &picture) {
    // thread_local gives each thread its own memory, so no map is shared between threads.
    thread_local QHash<QString, QString> memory;
    return remembered(memory, picture, numberFormat);
}

QString spreadsheetDateFormat(const QString &picture) {
    thread_local QHash<QString, QString> memory;
    return remembered(memory, picture, dateFormat);
}
