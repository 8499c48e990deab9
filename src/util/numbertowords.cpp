/*
 * Spells an amount in Indonesian or English words, followed by the caller's currency word. Both
 * converters return numberToWordsOverflow for non-finite values and for magnitudes of 1e15 or
 * more. Otherwise they format the absolute value with two decimals and split the whole part into
 * five three-digit groups. wholeWords joins the groups, read by a language-specific hundreds
 * reader, with that language's scale words. Indonesian reads every decimal digit after "Koma";
 * English reads up to three decimals as one number after "Point". A negative amount gets a sign
 * word in front.
 */
#include "numbertowords.h"

#include "core/formats.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

// Indexed by digit. Entry 0 is empty, so a zero digit adds nothing. Each word ends in a space, so
// words can be concatenated directly.
const std::array<const char *, 10> indonesianDigits = {"",      "Satu ", "Dua ",   "Tiga ",    "Empat ",
                                                       "Lima ", "Enam ", "Tujuh ", "Delapan ", "Sembilan "};
const std::array<const char *, 10> englishDigits = {"",      "One ", "Two ",   "Three ", "Four ",
                                                    "Five ", "Six ", "Seven ", "Eight ", "Nine "};
// Indexed by the unit digit when the tens digit is 1.
const std::array<const char *, 10> englishTeens = {"Ten ",      "Eleven ",   "Twelve ",  "Therteen ",
                                                   "Fourteen ", "Fiveteen ", "Sixteen ", "Seventeen ",
                                                   "Eighteen ", "Nineteen "};

// The five groups of three digits (trillions, billions, millions, thousands, units) of a whole part of up
// to fifteen digits; a group left of the number's first digit is empty (nullopt).
std::optional<std::array<std::optional<int>, 5>> groupsOf(const QString &whole) {
    // Example: "1234567" is padded to eight spaces plus seven digits. This gives groups empty,
    // empty, 1, 234 and 567. A group written "000" is present as 0.
    if (whole.size() > 15)
        return std::nullopt;
    const QString padded = whole.rightJustified(15, u' ');
    std::array<std::optional<int>, 5> groups;
    for (int g = 0; g < 5; ++g) {
        const QString part = padded.mid(g * 3, 3).trimmed();
        if (!part.isEmpty())
            groups[g] = part.toInt();
    }
    return groups;
}

// Example: 215 gives "Dua Ratus " then "Lima Belas "; 100 gives "Seratus ". 0 gives an empty
// string.
QString indonesianHundreds(int n) {
    QString words;
    const int h = n / 100;
    const int t = (n % 100) / 10;
    const int u = n % 10;
    if (h == 1)
        words += QLatin1String("Seratus ");
    else if (h >= 2)
        words += QLatin1String(indonesianDigits[h]) + QLatin1String("Ratus ");
    // 11 and 10 have their own words. For other teens the unit word comes before "Belas".
    if (t == 1 && u == 1)
        words += QLatin1String("Sebelas ");
    else if (t == 1 && u == 0)
        words += QLatin1String("Sepuluh ");
    else if (t == 1)
        words += QLatin1String(indonesianDigits[u]) + QLatin1String("Belas ");
    else if (t >= 2)
        words += QLatin1String(indonesianDigits[t]) + QLatin1String("Puluh ");
    // The unit is added separately only outside the teens, which already include it. For example,
    // 45 gives "Empat Puluh Lima ".
    if (t != 1 && u != 0)
        words += QLatin1String(indonesianDigits[u]);
    return words;
}

// Example: 560 gives "Five Hundred and " then "Sixty ", which is "Five Hundred and Sixty ".
QString englishHundreds(int n) {
    QString words;
    const int h = n / 100;
    const int t = (n % 100) / 10;
    const int u = n % 10;
    // "and" follows only when the last two digits are not zero. So 300 gives "Three Hundred " and
    // 305 gives "Three Hundred and Five ".
    if (h != 0)
        words += QLatin1String(englishDigits[h]) +
                 (n % 100 != 0 ? QLatin1String("Hundred and ") : QLatin1String("Hundred "));
    // Tens 2, 3 and 8 have words of their own. Other tens from 4 up take the trimmed digit word
    // with "ty" appended, for example 6 gives "Sixty ".
    if (t == 1) {
        words += QLatin1String(englishTeens[u]);
    } else if (t == 2 || t == 3) {
        words += t == 2 ? QLatin1String("Tweenty ") : QLatin1String("Thirty ");
        if (u != 0)
            words += QLatin1String(englishDigits[u]);
    } else if (t == 8) {
        words += QLatin1String("Eighty ");
    } else if (t >= 4) {
        words += QString::fromLatin1(englishDigits[t]).trimmed() + QLatin1String("ty ");
    }
    // Tens 1 already included the unit as a teen word, and tens 2 and 3 added it above. Only the
    // remaining cases add it here.
    if ((t == 0 || t >= 4) && u != 0)
        words += QLatin1String(englishDigits[u]);
    return words;
}

// Indonesian reads 1000 as "Seribu " rather than "Satu Ribu ". The special case applies only to
// the thousands group; a million group of 1 still reads "Satu Juta ".
struct Scales {
    const char *one;      // the thousands group reading exactly the digit word of one
    const char *oneWord;  // that digit word
    const char *thousand; // the scale words, thousands to trillions
    const char *million;
    const char *billion;
    const char *trillion;
};

// Starts from the units and prepends each higher group with its scale word. An absent group or a
// group of 0 reads empty and adds no scale word. Example for Indonesian groups empty, empty, 1,
// 234, 567: "Satu Juta Dua Ratus Tiga Puluh Empat Ribu Lima Ratus Enam Puluh Tujuh ".
template <typename Hundreds>
QString wholeWords(const std::array<std::optional<int>, 5> &groups, Hundreds hundreds, const Scales &scales) {
    auto words = [&](int g) { return groups[g] ? hundreds(*groups[g]) : QString(); };
    QString out = words(4);
    const QString thousands = words(3);
    if (!thousands.isEmpty())
        out.prepend(thousands == QLatin1String(scales.oneWord) ? QString::fromLatin1(scales.one)
                                                               : thousands + QLatin1String(scales.thousand));
    if (const QString w = words(2); !w.isEmpty())
        out.prepend(w + QLatin1String(scales.million));
    if (const QString w = words(1); !w.isEmpty())
        out.prepend(w + QLatin1String(scales.billion));
    if (const QString w = words(0); !w.isEmpty())
        out.prepend(w + QLatin1String(scales.trillion));
    return out;
}

const Scales indonesianScales{"Seribu ", "Satu ", "Ribu ", "Juta ", "Miliyar ", "Triliyun "};
const Scales englishScales{"One Thousand ", "One ", "Thousand ", "Million ", "Billion ", "Trilion "};

// Amounts this large would need sixteen whole digits. groupsOf also rejects a value that gains a
// sixteenth digit by rounding when formatted.
bool overflows(double amount) {
    return !std::isfinite(amount) || amount <= -1e15 || amount >= 1e15;
}

} // namespace

QString numberToWordsIndonesian(double amount, const QString &currency) {
    if (overflows(amount))
        return QString::fromLatin1(numberToWordsOverflow);
    // The code takes everything before the '.' of the formatted text as the whole part and the two
    // characters after it as decimals.
    const double absolute = std::fabs(amount);
    const QString formatted = formatNumber(absolute, QStringLiteral("0.00"));
    const int point = formatted.indexOf(u'.');
    const auto groups = groupsOf(formatted.left(point));
    if (!groups)
        return QString::fromLatin1(numberToWordsOverflow);

    QString out = amount < 0 ? QStringLiteral("Negatif ") : QString();
    // Below one, the whole-part groups read empty, so "Nol " is written instead.
    out += absolute < 1 ? QStringLiteral("Nol ") : wholeWords(*groups, indonesianHundreds, indonesianScales);
    const QString decimals = formatted.mid(point + 1);
    // Both decimal digits are read one by one. For example, 12.05 with "Rupiah" gives "Dua Belas
    // Koma Nol Lima Rupiah", and .50 reads "Lima Nol ".
    if (decimals != u"00") {
        out += QLatin1String("Koma ");
        for (QChar digit : decimals) {
            const int d = digit.digitValue();
            out += d == 0 ? QStringLiteral("Nol ") : QString::fromLatin1(indonesianDigits[d]);
        }
    }
    return out + currency;
}

QString numberToWordsEnglish(double amount, const QString &currency) {
    if (overflows(amount))
        return QString::fromLatin1(numberToWordsOverflow);
    const double absolute = std::fabs(amount);
    const QString formatted = formatNumber(absolute, QStringLiteral("0.00"));
    const auto groups = groupsOf(formatted.left(formatted.indexOf(u'.')));
    if (!groups)
        return QString::fromLatin1(numberToWordsOverflow);

    QString out = amount < 0 ? QStringLiteral("Negative ") : QString();
    out += absolute < 1 ? QStringLiteral("Null ") : wholeWords(*groups, englishHundreds, englishScales);

    // The decimals: three places, trailing zeros dropped, leading zeros read as "Null ".
    const QString three = formatNumber(absolute, QStringLiteral("0.000"));
    QString decimals = three.mid(three.indexOf(u'.') + 1);
    // At least one digit is kept, so "000" becomes "0". That gives number 0 and an ending without
    // "Point".
    while (decimals.size() > 1 && decimals.endsWith(u'0'))
        decimals.chop(1);
    // Example: 0.05 gives "050", then "05", so number is 5. The output is "Null Point Null Five "
    // followed by the currency; 3.5 gives "Three Point Five ".
    const int number = decimals.toInt();
    if (number < 1)
        return out + currency;
    out += QLatin1String("Point ");
    // The loop stops before the last digit, which is never zero after the trailing zeros are
    // chopped.
    for (int i = 0; i + 1 < decimals.size() && decimals.at(i) == u'0'; ++i)
        out += QLatin1String("Null ");
    // The decimals, at most 999, are read through the units group only, so no scale word is added.
    std::array<std::optional<int>, 5> decimalGroups;
    decimalGroups[4] = number;
    return out + wholeWords(decimalGroups, englishHundreds, englishScales) + currency;
}

// Any language other than Inggris is spelled in Indonesian.
QString numberToWords(double amount, TBahasa language, const QString &currency) {
    return language == TBahasa::Inggris ? numberToWordsEnglish(amount, currency)
                                        : numberToWordsIndonesian(amount, currency);
}
