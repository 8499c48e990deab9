/*
 * Formats numbers and dates through user pictures, and reads typed numbers, dates and times. A
 * number first becomes a Decimal, an exact string of digits taken from the double's shortest
 * round-trip form or from decimal text. formatWithPicture splits the picture into sections, picks
 * one by sign, rounds the digits at that section's decimals, and render walks the section's
 * placeholders to print them, so no floating arithmetic touches the printed digits. Dates are
 * printed in one pass over the picture that reads runs of the same letter. Parsing tries regular
 * expressions in a fixed order and lets QDate and QTime reject days and times that do not exist.
 */
#include "formats.h"

#include <QRegularExpression>
#include <QStringList>

#include <charconv>
#include <cmath>

namespace {

// A decimal number as its digits: no floating error in rounding or printing.
struct Decimal {
    bool negative = false;
    QString whole;    // integer digits without leading zeros; "" for zero
    QString fraction; // digits after the point, as many as known

    // A value whose digits are all zeros counts, as does a Decimal with both strings empty, so
    // "0.000", a default Decimal and a rounded-away value are all zero; callers use this to drop
    // the sign of -0.
    bool isZero() const {
        for (QChar c : whole + fraction) {
            if (c != u'0')
                return false;
        }
        return true;
    }
};

// All-zero input gives "", which keeps the Decimal rule that zero has no whole digits.
QString stripLeadingZeros(const QString &digits) {
    int i = 0;
    while (i < digits.size() && digits.at(i) == u'0')
        ++i;
    return digits.mid(i);
}

// The shortest decimal form that reads back as the same double.
Decimal decimalFromDouble(double value) {
    Decimal d;
    char buffer[64];
    // Scientific form gives one layout to take apart at any magnitude. If the conversion fails,
    // the default Decimal, which is zero, comes back.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc())
        return d;
    const QString text = QString::fromLatin1(buffer, int(end - buffer)); // "-1.2345e+03"
    int i = 0;
    if (text.startsWith(u'-')) {
        d.negative = true;
        i = 1;
    }
    const int e = text.indexOf(u'e');
    QString mantissa = text.mid(i, e - i);
    mantissa.remove(u'.');
    const int exponent = text.mid(e + 1).toInt();
    // mantissa = d.ddd, so the point sits after exponent + 1 digits.
    const int point = exponent + 1;
    // Examples: "1.2345e+03" gives mantissa 12345 and point 4, so whole "1234" and fraction "5".
    // "1.25e-03" gives point -2, so fraction "00125". "1.2e+03" pads to whole "1200". "0e+00"
    // gives whole "0", which is stripped to "".
    if (point <= 0) {
        d.fraction = QString(-point, u'0') + mantissa;
    } else if (point >= mantissa.size()) {
        d.whole = mantissa + QString(point - mantissa.size(), u'0');
    } else {
        d.whole = mantissa.left(point);
        d.fraction = mantissa.mid(point);
    }
    d.whole = stripLeadingZeros(d.whole);
    return d;
}

std::optional<Decimal> decimalFromText(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?\\s*$"));
    const auto match = pattern.match(text);
    // At least one digit is required on either side of the point, so "", "-" and "." are rejected.
    // Trailing fraction zeros are kept as typed; render and plain trim them.
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return std::nullopt;
    Decimal d;
    d.negative = match.captured(1) == u"-";
    d.whole = stripLeadingZeros(match.captured(2));
    d.fraction = match.captured(3);
    return d;
}

// Rounds half away from zero to `decimals` digits after the point.
Decimal rounded(Decimal d, int decimals) {
    // Already short enough: the digits are returned as they are. Padding to the picture's minimum
    // is left to render.
    if (d.fraction.size() <= decimals)
        return d;
    // Only the first dropped digit decides. The sign is held apart, so rounding the magnitude up
    // is half away from zero.
    const bool up = d.fraction.at(decimals) >= u'5';
    d.fraction.truncate(decimals);
    if (!up)
        return d;
    // The carry runs over whole and fraction joined. For 9.995 at 2 decimals, "999" becomes "000"
    // and a "1" is prepended, giving "1000": whole "10", fraction "00". For 0.5 at 0 decimals the
    // digits are empty and become "1".
    QString digits = d.whole + d.fraction;
    int i = digits.size() - 1;
    while (i >= 0 && digits.at(i) == u'9') {
        digits[i] = u'0';
        --i;
    }
    if (i >= 0)
        digits[i] = QChar(digits.at(i).unicode() + 1);
    else
        digits.prepend(u'1');
    d.whole = stripLeadingZeros(digits.left(digits.size() - decimals));
    d.fraction = digits.right(decimals);
    return d;
}

// One section of a number picture, with what its placeholders ask for.
struct Section {
    QString text;
    int integerPlaces = 0; // "0"/"#" before the decimal point
    int minInteger = 0;    // integer digits always shown (from the first "0")
    int decimalPlaces = 0; // "0"/"#" after the decimal point
    int minDecimals = 0;   // decimal digits always shown (up to the last "0")
    bool thousands = false;
};

// Calls `literal(QString)` for printed text and `token(QChar, bool afterPoint)` for "0", "#" and the first
// ".", skipping "," and the quotes around quoted text.
template <typename Literal, typename Token>
void walkSection(const QString &text, Literal literal, Token token) {
    bool afterPoint = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"' || c == u'\'') {
            const int close = text.indexOf(c, i + 1);
            const int stop = close < 0 ? text.size() : close;
            literal(text.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'0' || c == u'#') {
            token(c, afterPoint);
        } else if (c == u'.' && !afterPoint) {
            token(c, false);
            afterPoint = true;
        } else if (c == u',') {
            // switches separators on; never printed where it stands
        } else {
            literal(QString(c));
        }
    }
}

// Example "#,##0.0#": integerPlaces 4, the first "0" is at index 3 so minInteger is 1,
// decimalPlaces 2, minDecimals 1, thousands on.
Section parseSection(const QString &text) {
    Section s;
    s.text = text;
    int firstZero = -1;
    walkSection(
        text, [](const QString &) {},
        [&](QChar c, bool afterPoint) {
            if (c == u'.')
                return;
            if (afterPoint) {
                ++s.decimalPlaces;
                if (c == u'0')
                    s.minDecimals = s.decimalPlaces;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = s.integerPlaces;
                ++s.integerPlaces;
            }
        });
    s.minInteger = firstZero < 0 ? 0 : s.integerPlaces - firstZero;
    // "," outside quotes anywhere switches the separators on.
    bool quoted = false;
    QChar quote;
    // A comma inside quoted text does not count. Once a quote opens, the state stays quoted until
    // the same quote character comes again.
    for (QChar c : text) {
        if (quoted) {
            quoted = c != quote;
        } else if (c == u'"' || c == u'\'') {
            quoted = true;
            quote = c;
        } else if (c == u',') {
            s.thousands = true;
        }
    }
    return s;
}

// Splits a picture at ";" outside quotes.
QStringList splitSections(const QString &picture) {
    // Quote characters stay in each section's text so walkSection can still recognise the quoted
    // text later. A trailing ";" yields an empty last section, which formatWithPicture reads as a
    // zero section that prints nothing.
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

// Prints the magnitude of `d` (already rounded to the section's decimals) through `s`.
QString render(const Section &s, const Decimal &d) {
    // The whole digits are padded on the left to minInteger, so every "0" placeholder finds a
    // digit: 5 through "000" becomes "005".
    const int length = std::max<int>(d.whole.size(), s.minInteger);
    const QString whole = QString(length - d.whole.size(), u'0') + d.whole;
    QString fraction = d.fraction.left(s.decimalPlaces);
    // The fraction is padded to minDecimals, then zeros beyond that are trimmed. Through "0.0#",
    // "5" stays "5" and "50" becomes "5"; through "0.00", "5" becomes "50".
    fraction += QString(s.minDecimals - std::min<int>(fraction.size(), s.minDecimals), u'0');
    while (fraction.size() > s.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    const bool noDigits = length == 0 && fraction.isEmpty();

    QString out;
    bool started = false; // the integer digits beyond the placeholders have been printed
    int integerIndex = 0;
    int decimalIndex = 0;
    // A separator follows positions 4, 7 and so on, so "1234567" prints as 1,234,567.
    auto digitAt = [&](int position) { // position counted from the point, 1 = units
        out += whole.at(length - position);
        if (s.thousands && position > 1 && (position - 1) % 3 == 0)
            out += u',';
    };
    // Runs once, at the first placeholder, and prints the digits that have no placeholder of their
    // own. "0.00" with 1234.5 prints "123" here and "4" at the "0". Literals before the first
    // placeholder therefore come before every digit.
    auto start = [&] {
        if (started)
            return;
        started = true;
        if (noDigits) {
            out += u'0';
            return;
        }
        for (int position = length; position > s.integerPlaces; --position)
            digitAt(position);
    };
    walkSection(
        s.text, [&](const QString &text) { out += text; },
        [&](QChar c, bool afterPoint) {
            start();
            if (c == u'.') {
                // The point is left out when no decimal digit remains, so "#.##" prints 3 as "3".
                if (!fraction.isEmpty())
                    out += u'.';
            } else if (afterPoint) {
                if (decimalIndex < fraction.size())
                    out += fraction.at(decimalIndex);
                ++decimalIndex;
            } else {
                // Positions are counted from the point. A "#" beyond the number's digits prints
                // nothing, and once noDigits is set the single "0" from start stands alone.
                const int position = s.integerPlaces - integerIndex;
                if (position <= length && !noDigits)
                    digitAt(position);
                ++integerIndex;
            }
        });
    return out;
}

// Shortest form for an empty picture: "" becomes "0", trailing fraction zeros go, and there is no
// "-" on zero ("-0.50" prints "-0.5").
QString plain(const Decimal &d) {
    QString fraction = d.fraction;
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString out = d.whole.isEmpty() ? QStringLiteral("0") : d.whole;
    if (!fraction.isEmpty())
        out += u'.' + fraction;
    if (d.negative && !d.isZero())
        out.prepend(u'-');
    return out;
}

QString formatWithPicture(const Decimal &value, const QString &picture) {
    if (picture.isEmpty())
        return plain(value);
    const QStringList texts = splitSections(picture);
    // An empty second section counts as no negative section, so "0;" prints negatives with "-". A
    // third section counts even when it is empty.
    const bool hasNegative = texts.size() >= 2 && !texts.at(1).isEmpty();
    const bool hasZero = texts.size() >= 3;

    const bool negative = value.negative && !value.isZero();
    const Section section = parseSection(negative && hasNegative ? texts.at(1) : texts.at(0));
    // Rounding uses the chosen section's decimals, so with "0.00;(0.0)" a negative value is
    // rounded to one decimal.
    Decimal magnitude = rounded(value, section.decimalPlaces);
    magnitude.negative = false;
    // The zero test comes after rounding. With "0.00;(0.00)", -0.001 rounds to zero and prints
    // through the positive section as "0.00", with no sign and no parentheses.
    if (magnitude.isZero()) {
        if (hasZero)
            return texts.at(2).isEmpty() ? QString() : render(parseSection(texts.at(2)), Decimal());
        return render(parseSection(texts.at(0)), magnitude);
    }
    QString out = render(section, magnitude);
    if (negative && !hasNegative)
        out.prepend(u'-');
    return out;
}

const char *const longMonths[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                  "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
const char *const shortMonths[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                   "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
// Monday first, as QDate::dayOfWeek counts.
const char *const longDays[] = {"Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu", "Minggu"};
const char *const shortDays[] = {"Sen", "Sel", "Rab", "Kam", "Jum", "Sab", "Min"};

// Pads to at least two digits (5 gives "05"). Wider numbers keep their width.
QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Letters compare case-insensitively, so "Dd" is a run of two. `from` must be inside `text`.
int runLength(const QString &text, int from) {
    const QChar c = text.at(from).toLower();
    int n = 1;
    while (from + n < text.size() && text.at(from + n).toLower() == c)
        ++n;
    return n;
}

bool startsWithAt(const QString &text, int at, const QString &what) {
    return QStringView(text).mid(at).startsWith(what, Qt::CaseInsensitive);
}

} // namespace

QString formatNumber(double value, const QString &picture) {
    if (!std::isfinite(value))
        return {};
    return formatWithPicture(decimalFromDouble(value), picture);
}

QString formatDecimal(const QString &decimalText, const QString &picture) {
    const auto value = decimalFromText(decimalText);
    return value ? formatWithPicture(*value, picture) : QString();
}

QString monthName(int month) {
    return month >= 1 && month <= 12 ? QString::fromLatin1(longMonths[month - 1]) : QString();
}

QString shortMonthName(int month) {
    return month >= 1 && month <= 12 ? QString::fromLatin1(shortMonths[month - 1]) : QString();
}

QString formatDateTime(const QDateTime &value, const QString &picture) {
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();

    // With an am/pm marker hours run 1..12.
    const bool twelveHours = picture.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                             picture.contains(QLatin1String("a/p"), Qt::CaseInsensitive);

    QString out;
    bool afterHour = false; // an "m" that follows an hour means minutes
    for (int i = 0; i < picture.size();) {
        const QChar c = picture.at(i);
        const QChar lower = c.toLower();
        // The closing quote is skipped. An unclosed quote takes the rest of the picture as text.
        // Quoted text leaves afterHour as it was.
        if (c == u'"' || c == u'\'') {
            const int close = picture.indexOf(c, i + 1);
            const int stop = close < 0 ? picture.size() : close;
            out += picture.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const int n = runLength(picture, i);
        if (lower == u'd') {
            // Any run of four or more "d" gives the long day name. dayOfWeek runs 1..7 from
            // Monday, which matches the array order.
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += twoDigits(date.day());
            else if (n == 3)
                out += QString::fromLatin1(shortDays[date.dayOfWeek() - 1]);
            else
                out += QString::fromLatin1(longDays[date.dayOfWeek() - 1]);
            i += n;
            afterHour = false;
        } else if (lower == u'm') {
            // "Mon" uses three characters, even though its own run of "m" is one.
            if (n == 1 && startsWithAt(picture, i, QStringLiteral("mon"))) {
                out += shortMonthName(date.month());
                i += 3;
            } else {
                // Only tokens reset afterHour; literals and quoted text keep it. In "dd/mm hh:mm",
                // the first "mm" follows a day and is the month, and the second follows the hour
                // across ":" and is minutes.
                if (afterHour && n <= 2)
                    out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
                else if (n == 1)
                    out += QString::number(date.month());
                else if (n == 2)
                    out += twoDigits(date.month());
                else if (n == 3)
                    out += shortMonthName(date.month());
                else
                    out += monthName(date.month());
                i += n;
            }
            afterHour = false;
        } else if (lower == u'y') {
            // "y" and "yy" give the last two digits (2024 gives "24"). Three or more give four
            // digits, zero-padded.
            out += n <= 2 ? twoDigits(date.year() % 100)
                          : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            i += n;
            afterHour = false;
        } else if (lower == u'h') {
            int hour = time.hour();
            // Example: 0 prints as 12 and 13 prints as 1.
            if (twelveHours) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += n == 1 ? QString::number(hour) : twoDigits(hour);
            i += n;
            afterHour = true;
        } else if (lower == u'n') {
            out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            i += n;
            afterHour = false;
        } else if (lower == u's') {
            out += n == 1 ? QString::number(time.second()) : twoDigits(time.second());
            i += n;
            afterHour = false;
        } else if (lower == u'z') {
            out += n == 1 ? QString::number(time.msec())
                          : QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
            i += n;
            afterHour = false;
        } else if (lower == u'a' && startsWithAt(picture, i, QStringLiteral("am/pm"))) {
            const QString marker = picture.mid(i, 5);
            out += time.hour() < 12 ? marker.left(2) : marker.right(2);
            i += 5;
            afterHour = false;
        } else if (lower == u'a' && startsWithAt(picture, i, QStringLiteral("a/p"))) {
            const QString marker = picture.mid(i, 3);
            out += time.hour() < 12 ? marker.left(1) : marker.right(1);
            i += 3;
            afterHour = false;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString formatDate(const QDate &value, const QString &picture) {
    // At midnight, so hour, minute and second tokens print zeros.
    return value.isValid() ? formatDateTime(QDateTime(value, QTime(0, 0)), picture) : QString();
}

std::optional<double> parseNumber(const QString &text) {
    QString t = text.trimmed();
    bool negative = false;
    // Parentheses mean negative. A sign inside them is rejected below.
    if (t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    static const QRegularExpression pattern(
        QStringLiteral("^([+-]?)(\\d{1,3}(?:,\\d{3})+|\\d*)(?:\\.(\\d*))?$"));
    const auto match = pattern.match(t);
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return std::nullopt;
    if (negative && !match.captured(1).isEmpty())
        return std::nullopt;
    // Commas are dropped before conversion: "(1,234.5)" becomes "1234.5", then -1234.5.
    QString digits = match.captured(2).remove(u',');
    if (!match.captured(3).isEmpty())
        digits += u'.' + match.captured(3);
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return (negative || match.captured(1) == u"-") ? -value : value;
}

namespace {

int monthFromName(const QString &name) {
    static const char *const english[] = {"january",   "february", "march",    "april",
                                          "may",       "june",     "july",     "august",
                                          "september", "october",  "november", "december"};
    static const char *const englishShort[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                               "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString n = name.toLower();
    // Indonesian long and short names and English long and short names are all accepted. "Mei" and
    // "may" both give 5.
    for (int m = 1; m <= 12; ++m) {
        if (n == monthName(m).toLower() || n == shortMonthName(m).toLower() ||
            n == QLatin1String(english[m - 1]) || n == QLatin1String(englishShort[m - 1]))
            return m;
    }
    // Other common Indonesian spellings.
    if (n == u"agt" || n == u"agus")
        return 8;
    if (n == u"sept")
        return 9;
    if (n == u"nop" || n == u"nopember")
        return 11;
    return 0;
}

// The typed length decides windowing, so only a two-character year is changed: "24" becomes 2024,
// while "0024" stays year 24.
int fullYear(const QString &year) {
    return windowedYear(year.toInt(), int(year.size()));
}

std::optional<QDate> validDate(int year, int month, int day) {
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

// Examples: 24 becomes 2024, 49 becomes 2049, 50 becomes 1950.
int windowedYear(int year, int digitsTyped) {
    if (digitsTyped != 2 || year < 0 || year > 99)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

std::optional<QDate> parseDate(const QString &text) {
    const QString t = text.trimmed();
    static const QRegularExpression compact(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4}|\\d{2})$"));
    static const QRegularExpression numeric(
        QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4}|\\d{2})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression named(
        QStringLiteral("^(\\d{1,2})[ -]+([A-Za-z]+)\\.?[ -]+(\\d{4}|\\d{2})$"));
    // Day first, then month: "10/02/24" is 10 February 2024.
    if (const auto m = numeric.match(t); m.hasMatch())
        return validDate(fullYear(m.captured(4)), m.captured(3).toInt(), m.captured(1).toInt());
    // Exactly six or eight digits, read as day, month and year. "20240210" therefore means day 20,
    // month 24, which validDate rejects.
    if (const auto m = compact.match(t); m.hasMatch())
        return validDate(fullYear(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    if (const auto m = iso.match(t); m.hasMatch())
        return validDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (const auto m = named.match(t); m.hasMatch()) {
        const int month = monthFromName(m.captured(2));
        // An unknown month name rejects the text; no other pattern is tried after it.
        if (month == 0)
            return std::nullopt;
        return validDate(fullYear(m.captured(3)), month, m.captured(1).toInt());
    }
    return std::nullopt;
}

// The separators may differ ("08:30.15" is accepted). Out-of-range values such as 24:00 or 08:60
// fail QTime's validity check.
std::optional<QTime> parseTime(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})[:.](\\d{2})(?:[:.](\\d{2}))?$"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).isEmpty() ? 0 : match.captured(3).toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<QDateTime> parseDateTime(const QString &text) {
    const QString t = text.trimmed();
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    if (iso.isValid())
        return iso;
    // The last blank is used so a date with blanks still splits: "10 Feb 2024 08:30" gives "10 Feb
    // 2024" and "08:30".
    const int space = t.lastIndexOf(QLatin1Char(' '));
    if (space > 0) {
        const QString timePart = t.mid(space + 1);
        // A time part is assumed only when it has ":". From then on, both parts must parse, with
        // no fallback to reading the whole text as a date. "10/02/2024 08.30" is not split and
        // fails as a date.
        if (timePart.contains(QLatin1Char(':'))) {
            const auto date = parseDate(t.left(space));
            const auto time = parseTime(timePart);
            if (date && time)
                return QDateTime(*date, *time);
            return std::nullopt;
        }
    }
    if (const auto date = parseDate(t))
        return QDateTime(*date, QTime(0, 0));
    return std::nullopt;
}

// Goes through the first of the month, so the 31st of any month adds one month without clamping.
// February 2024 gives 1 March minus one day, which is 29 February.
QDate lastDayOfMonth(const QDate &date) {
    if (!date.isValid())
        return {};
    return QDate(date.year(), date.month(), 1).addMonths(1).addDays(-1);
}

// The milliseconds are zero, so the time is exactly 23:59:59.000.
QDateTime endOfDay(const QDate &date) {
    if (!date.isValid())
        return {};
    return QDateTime(date, QTime(23, 59, 59));
}
