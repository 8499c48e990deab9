/*
 * Exercises the number, decimal-text and date formatters and the typed-input parsers declared in
 * core/formats.h. Number cases are NumberCase rows in named parameterized suites, and each row is
 * run through formatNumber and compared as a std::string. The other tests are table-driven loops
 * that stream the failing input into the assertion message. Together they fix the picture rules:
 * up to three sections split at unquoted semicolons, rounding half away from zero on the decimal
 * form, and the zero section chosen after rounding.
 */
#include "core/formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One formatNumber case: the double to format, the picture text, and the exact output expected.
// Plain const char* members keep the rows brace-initializable inside ::testing::Values.
struct NumberCase {
    double value;
    const char *picture;
    const char *expected;
};

// Makes gtest print a failing parameter as its value and picture; the expected text is left out
// because EXPECT_EQ already reports both sides.
std::ostream &operator<<(std::ostream &os, const NumberCase &c) {
    return os << c.value << " with \"" << c.picture << "\"";
}

// Empty fixture; each INSTANTIATE_TEST_SUITE_P below adds a named group of rows to the single
// Formats test.
class NumberPicture : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberPicture, Formats) {
    const NumberCase &c = GetParam();
    // The picture goes in through QString::fromUtf8 and the result comes back through toStdString,
    // so the comparison and its failure message use plain strings.
    EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.picture)).toStdString(), c.expected);
}

// Three sections mean positive;negative;zero, and zero is judged after rounding to the picture's
// decimals: 0.004 becomes 0.00 and prints "-", and so does -0.004 instead of "-0.00". 2.675 is
// held in binary just below 2.675, yet it must give 2.68. 999.995 rounds up to 1000.00, which
// gains a separator.
INSTANTIATE_TEST_SUITE_P(
    Kilograms, NumberPicture,
    ::testing::Values(NumberCase{1234.5, "#,0.00;-#,0.00;-", "1,234.50"},
                      NumberCase{-1234.5, "#,0.00;-#,0.00;-", "-1,234.50"},
                      NumberCase{0, "#,0.00;-#,0.00;-", "-"},
                      NumberCase{0.004, "#,0.00;-#,0.00;-", "-"},    // zero at two decimals
                      NumberCase{-0.004, "#,0.00;-#,0.00;-", "-"},   // also for a negative value
                      NumberCase{0.005, "#,0.00;-#,0.00;-", "0.01"}, // half away from zero
                      NumberCase{-0.005, "#,0.00;-#,0.00;-", "-0.01"},
                      NumberCase{2.675, "#,0.00;-#,0.00;-", "2.68"}, // from the decimal form, not the binary
                      NumberCase{1.005, "#,0.00;-#,0.00;-", "1.01"},
                      NumberCase{999.995, "#,0.00;-#,0.00;-", "1,000.00"}, // carry into a new group
                      NumberCase{1234567.891, "#,0.00;-#,0.00;-", "1,234,567.89"},
                      NumberCase{0.5, "#,0.00;-#,0.00;-", "0.50"},
                      NumberCase{120.5, "#,0.0000;-#,0.0000;-", "120.5000"}));

// With no decimals, 0.4 rounds to 0 and takes the zero section, while 0.5 gives 1 and -2.5 gives
// -3 (half away from zero). In "(#,0)" the negative section supplies the sign form itself, so -7
// prints "(7)" with no minus.
INSTANTIATE_TEST_SUITE_P(
    Pieces, NumberPicture,
    ::testing::Values(NumberCase{1234, "#,0;-#,0;-", "1,234"}, NumberCase{-1234, "#,0;-#,0;-", "-1,234"},
                      NumberCase{0, "#,0;-#,0;-", "-"}, NumberCase{0.4, "#,0;-#,0;-", "-"},
                      NumberCase{0.5, "#,0;-#,0;-", "1"}, NumberCase{-2.5, "#,0;-#,0;-", "-3"},
                      NumberCase{1000000, "#,0;-#,0;-", "1,000,000"}, NumberCase{999, "#,0;-#,0;-", "999"},
                      NumberCase{7, "#,0;(#,0);-", "7"}, NumberCase{-7, "#,0;(#,0);-", "(7)"}));

// A picture of only "#" still prints "0" for zero when no zero section exists. A single section
// formats a negative value with a leading "-".
INSTANTIATE_TEST_SUITE_P(Counts, NumberPicture,
                         ::testing::Values(NumberCase{1234, "#,#", "1,234"},
                                           NumberCase{0, "#,#", "0"}, // never an empty count
                                           NumberCase{5, "#,#", "5"}, NumberCase{-1234, "#,#", "-1,234"},
                                           NumberCase{1234567, "#,#", "1,234,567"}, NumberCase{12, "#", "12"},
                                           NumberCase{0, "#", "0"}, NumberCase{0, "#,#;(#,#);-", "-"},
                                           NumberCase{-3, "#,#;(#,#);-", "(3)"}));

// With two sections zero falls back to the first, so -0.001, which rounds to zero, prints "0.00"
// and not "(0.00)". Optional "#" decimals drop trailing zeros and the point: 12 gives "12" and
// 12.345 gives "12.35". A third section that is empty yields "", which differs from having no
// third section. "#,##.##" has no 0 before the point, so -0.25 prints "(.25)".
INSTANTIATE_TEST_SUITE_P(
    Money, NumberPicture,
    ::testing::Values(NumberCase{1234.5, "#,##0.00;(#,##0.00)", "1,234.50"},
                      NumberCase{-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
                      NumberCase{0, "#,##0.00;(#,##0.00)", "0.00"},
                      NumberCase{-0.001, "#,##0.00;(#,##0.00)", "0.00"}, // no "(0.00)"
                      NumberCase{0.5, "#,##0.##;(#,##0.##);-", "0.5"},
                      NumberCase{12, "#,##0.##;(#,##0.##);-", "12"}, // no point without decimals
                      NumberCase{12.345, "#,##0.##;(#,##0.##);-", "12.35"},
                      NumberCase{0, "#,##0.##;(#,##0.##);-", "-"},
                      NumberCase{0, "#,##0.######;(#,##0.######);", ""}, // empty zero section
                      NumberCase{0, "#,##0.######;(#,##0.######); ", " "},
                      NumberCase{1.2345678, "#,##0.######;(#,##0.######);", "1.234568"},
                      NumberCase{-0.25, "#,##.##;(#,##.##)", "(.25)"}, // as the picture asks
                      NumberCase{1234, "#,##0;(#,##0)", "1,234"}, NumberCase{-5, "#,##0;(#,##0)", "(5)"}));

// A comma anywhere, even after the point, turns on grouping of the integer part and does not count
// as a decimal place. "0.0,0" gives two decimals, so 1,234.57. "0.00,0" gives three, so 1,234.500.
INSTANTIATE_TEST_SUITE_P(CommaAnywhere, NumberPicture,
                         ::testing::Values(NumberCase{1234.567, "0.0,0;(0.0,0);-", "1,234.57"},
                                           NumberCase{-1234.567, "0.0,0;(0.0,0);-", "(1,234.57)"},
                                           NumberCase{1234, "0,0;(0,0);-", "1,234"},
                                           NumberCase{0, "0,0;(0,0);-", "-"},
                                           NumberCase{1234.5, "0.00,0;(0.00,0);-", "1,234.500"},
                                           NumberCase{1234.5678, "0.0000,0;(0.0000,0)", "1,234.56780"},
                                           NumberCase{1234.5, "#.#,#;(#.#,#);-", "1,234.5"},
                                           NumberCase{3.14159, "0.000000;(0.000000)", "3.141590"},
                                           NumberCase{-3.5, "0.00;(0.00)", "(3.50)"}));

// Each 0 pads a digit ("000" turns 7 into "007"), but the integer part is never cut short.
// Unquoted text such as "Rp " and quoted text such as "kg" or 'a;b' is copied as written. An empty
// picture gives the shortest plain form with no grouping. 1e20 prints every integer digit rather
// than an exponent. An empty negative section falls back to the first section with a minus.
INSTANTIATE_TEST_SUITE_P(
    PlaceholdersAndLiterals, NumberPicture,
    ::testing::Values(NumberCase{7, "000", "007"},
                      NumberCase{1234, "00", "1234"}, // digits beyond the picture
                      NumberCase{5, "00000", "00005"}, NumberCase{0.5, "#.00", ".50"},
                      NumberCase{12.5, "0.00", "12.50"}, NumberCase{-12.5, "0.00", "-12.50"},
                      NumberCase{12, "Rp #,0", "Rp 12"}, NumberCase{12, "0 \"kg\"", "12 kg"},
                      NumberCase{12, "0 'a;b'", "12 a;b"}, // a quoted ";" is no section break
                      NumberCase{0.25, "0%", "0%"},        // no scaling: "%" is a literal
                      NumberCase{1234.5, "", "1234.5"},    // no picture: shortest plain form
                      NumberCase{-0.1, "", "-0.1"}, NumberCase{1e20, "#,0", "100,000,000,000,000,000,000"},
                      NumberCase{1e-10, "0.00", "0.00"},
                      NumberCase{-5, "#,0;;-", "-5"})); // empty negative section

// NaN and infinity give an empty QString whatever the picture.
TEST(NumberPicture, NotANumberPrintsNothing) {
    EXPECT_EQ(formatNumber(std::nan(""), "#,0.00"), QString());
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::infinity(), "#,0.00"), QString());
}

// formatDecimal applies the same picture rules to text rather than a double.
// "12345678901234567.125" has more significant digits than a double holds, yet all of them survive
// and .125 rounds up to .13. Surrounding spaces are trimmed, and unreadable or empty text gives
// "".
TEST(NumberPicture, DecimalTextKeepsEveryDigit) {
    const struct {
        const char *text;
        const char *picture;
        const char *expected;
    } cases[] = {
        {"120.500", "#,0.000;(#,0.000);-", "120.500"},
        {"12345678901234567.125", "#,0.00", "12,345,678,901,234,567.13"},
        {"-0.005", "#,0.00;-#,0.00;-", "-0.01"},
        {"0.000", "#,0.00;-#,0.00;-", "-"},
        {"  42 ", "#,0", "42"},
        {"abc", "#,0", ""},
        {"", "#,0", ""},
        {".5", "0.0", "0.5"},
    };
    // The row has no generated name, so its text and picture are streamed to identify a failure.
    for (const auto &c : cases)
        EXPECT_EQ(formatDecimal(c.text, c.picture).toStdString(), c.expected) << c.text << " " << c.picture;
}

// morning has single-digit parts to check zero padding, and evening is after noon to check 12-hour
// output. "mm" or "MM" right after an hour token means minutes, and "nn" is always minutes, while
// "mm" alone is the month and "mmm"/"mmmm"/"Mon"/"MMMM" give month names. am/pm, AM/PM and a/p
// switch to 12-hour with the marker's case, so 00:30 shows as 12:30 a. Quoted text and separators
// are copied as written.
TEST(DatePicture, Formats) {
    const QDateTime morning(QDate(2024, 3, 5), QTime(9, 7, 3));
    const QDateTime evening(QDate(2024, 8, 17), QTime(21, 45, 0));
    const struct {
        QDateTime value;
        const char *picture;
        const char *expected;
    } cases[] = {
        {morning, "dd mmmm yyyy HH:MM", "05 Maret 2024 09:07"}, // minutes after the hour
        {evening, "dd mmmm yyyy HH:MM", "17 Agustus 2024 21:45"},
        {morning, "dd mmm yyyy", "05 Mar 2024"},
        {evening, "dd mmm yyyy", "17 Agu 2024"},
        {morning, "dd mmm yyyy hh:mm", "05 Mar 2024 09:07"},
        {morning, "dd/mm/yy", "05/03/24"},
        {morning, "dd/mm/yy/", "05/03/24/"},
        {morning, "dd/mm/yyyy", "05/03/2024"},
        {morning, "dd-mm-yyyy", "05-03-2024"},
        {evening, "hh:mm", "21:45"},
        {morning, "hh:nn:ss", "09:07:03"},
        {morning, "dd Mon yyyy", "05 Mar 2024"},
        {QDateTime(QDate(2024, 12, 1), QTime(0, 0)), "dd Mon yyyy", "01 Des 2024"},
        {evening, "MMMM YYYY", "Agustus 2024"},
        {evening, "dd mmmm yyyy", "17 Agustus 2024"},
        {morning, "d/m/yyyy", "5/3/2024"},
        {morning, "dddd, d mmmm yyyy", "Selasa, 5 Maret 2024"},
        {evening, "ddd", "Sab"},
        {evening, "h:mm am/pm", "9:45 pm"},
        {morning, "hh:mm AM/PM", "09:07 AM"},
        {QDateTime(QDate(2024, 1, 1), QTime(0, 30)), "h:nn a/p", "12:30 a"},
        {morning, "\"Tgl \"dd", "Tgl 05"},
        {morning, "mm", "03"}, // no hour before: the month
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatDateTime(c.value, c.picture).toStdString(), c.expected) << c.picture;
}

// Checks every month against both name lists. monthName and shortMonthName return empty for
// out-of-range numbers such as 0 and 13, and invalid QDate or QDateTime values format as empty.
TEST(DatePicture, MonthNamesAndInvalidDates) {
    const char *longNames[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                               "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    const char *shortNames[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(formatDate(QDate(2023, m, 1), "mmmm").toStdString(), longNames[m - 1]);
        EXPECT_EQ(formatDate(QDate(2023, m, 1), "mmm").toStdString(), shortNames[m - 1]);
    }
    EXPECT_EQ(monthName(0), QString());
    EXPECT_EQ(shortMonthName(13), QString());
    EXPECT_EQ(formatDateTime(QDateTime(), "dd mmm yyyy"), QString());
    EXPECT_EQ(formatDate(QDate(), "dd mmm yyyy"), QString());
}

// Grouping is accepted only in threes after the first group, so "1,2", "1,2345" and ",123" fail.
// Parentheses negate but cannot be combined with a sign, as "(-5)" shows. A trailing point is
// allowed, but a lone sign or point is not. Outer spaces are trimmed, while an inner space fails.
TEST(ParseNumber, AcceptsTypedQuantities) {
    const struct {
        const char *text;
        std::optional<double> expected;
    } cases[] = {
        {"1,234.50", 1234.5},
        {"1234.5", 1234.5},
        {" 12 ", 12.0},
        {"-12", -12.0},
        {"+3", 3.0},
        {"(1,234)", -1234.0},
        {".5", 0.5},
        {"0", 0.0},
        {"1,234,567", 1234567},
        {"12.", 12.0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1,2", std::nullopt},
        {"1,2345", std::nullopt},
        {"12a", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"(-5)", std::nullopt},
        {"1 234", std::nullopt},
        {",123", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseNumber(c.text), c.expected) << c.text;
}

// Dates are day first, and one separator kind (/, - or .) must be used throughout, so "05/03-2024"
// fails. Bare digits are read as ddmmyy at six and ddmmyyyy at eight; other lengths fail, and
// "300224" fails because 30 February does not exist. ISO yyyy-mm-dd, local month names, English
// abbreviations and any letter case are accepted.
TEST(ParseDate, AcceptsTypedDates) {
    const struct {
        const char *text;
        std::optional<QDate> expected;
    } cases[] = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {"5/3/2024", QDate(2024, 3, 5)},
        {"05-03-2024", QDate(2024, 3, 5)},
        {"05.03.2024", QDate(2024, 3, 5)},
        {"05/03/24", QDate(2024, 3, 5)},
        {"05/03/49", QDate(2049, 3, 5)},
        {"05/03/50", QDate(1950, 3, 5)}, // the century window starts at 1950
        {"05/03/00", QDate(2000, 3, 5)},
        {"05/03/99", QDate(1999, 3, 5)},
        {"100224", QDate(2024, 2, 10)}, // digits alone, as typed into a date cell
        {"100250", QDate(1950, 2, 10)},
        {"311249", QDate(2049, 12, 31)},
        {"10022024", QDate(2024, 2, 10)},
        {"10/2/24", QDate(2024, 2, 10)},
        {"300224", std::nullopt},
        {"10022", std::nullopt},
        {"1002245", std::nullopt},
        {"2024-03-05", QDate(2024, 3, 5)},
        {"17 Agu 2024", QDate(2024, 8, 17)},
        {"17 agustus 2024", QDate(2024, 8, 17)},
        {"17 Aug 2024", QDate(2024, 8, 17)},
        {"1 Des 2024", QDate(2024, 12, 1)},
        {"01-Okt-24", QDate(2024, 10, 1)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2023", std::nullopt}, // no such day
        {"32/01/2024", std::nullopt},
        {"05/03-2024", std::nullopt},
        {"17 Foo 2024", std::nullopt},
        {"", std::nullopt},
        {"tomorrow", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseDate(c.text), c.expected) << c.text;
}

// With two digits, 0–49 map to 2000–2049 and 50–99 to 1900–1999. With four digits the year is
// returned unchanged, so 24 stays year 24.
TEST(ParseDate, TwoDigitYearsFollowTheWindowFrom1950) {
    const struct {
        int year;
        int digits;
        int expected;
    } cases[] = {
        {0, 2, 2000}, {24, 2, 2024}, {49, 2, 2049}, {50, 2, 1950}, {99, 2, 1999},
        {2024, 4, 2024}, {1949, 4, 1949}, {24, 4, 24}, // four digits typed are taken as they stand
    };
    for (const auto &c : cases)
        EXPECT_EQ(windowedYear(c.year, c.digits), c.expected) << c.year << " in " << c.digits << " digits";
}

// A date without a time gets midnight. A time needs at least hours and minutes, so "8" alone
// fails, and hour 25 is rejected.
TEST(ParseDate, DatesWithTimes) {
    const struct {
        const char *text;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"10/02/24 08:30", QDateTime(QDate(2024, 2, 10), QTime(8, 30))},
        {"10/02/1999 23:59:59", QDateTime(QDate(1999, 2, 10), QTime(23, 59, 59))},
        {"100224 07:15", QDateTime(QDate(2024, 2, 10), QTime(7, 15))},
        {"10/02/60", QDateTime(QDate(1960, 2, 10), QTime(0, 0))},
        {"10/02/24 25:00", std::nullopt},
        {"10/02/24 8", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseDateTime(c.text), c.expected) << c.text;
}

// lastDayOfMonth keeps the year and month and moves to the month's final day, including 29
// February in leap years; an invalid date stays invalid. endOfDay returns 23:59:59 on the same
// date.
TEST(Periods, EndOfMonthAndEndOfDay) {
    EXPECT_EQ(lastDayOfMonth(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(lastDayOfMonth(QDate(2023, 2, 1)), QDate(2023, 2, 28));
    EXPECT_EQ(lastDayOfMonth(QDate(2024, 4, 10)), QDate(2024, 4, 30));
    EXPECT_EQ(lastDayOfMonth(QDate(2024, 12, 31)), QDate(2024, 12, 31));
    EXPECT_EQ(lastDayOfMonth(QDate()), QDate());
    EXPECT_EQ(endOfDay(QDate(2024, 3, 5)), QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
}

} // namespace
