#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Number pictures, date pictures and the parsing of typed quantities and dates.
//
// A number picture has up to three sections separated by ";": positive values, negative values, zero.
//   "0"   a digit that is always shown (leading and trailing zeros are kept)
//   "#"   a digit shown only when significant
//   "."   the decimal point (the first one; it is left out when no decimal digit follows it)
//   ","   anywhere in a section switches thousands separators on ("0.0,0" is two decimals with separators)
//   text in '...' or "..." and every other character prints as it stands
// A negative value uses the negative section without a sign; with no negative section (or an empty one) it
// uses the positive section with a leading "-". A value that is zero at the section's decimals uses the zero
// section when the picture has one, so "#,0.00;-#,0.00;-" shows 0.001 as "-" and a present but empty zero
// section ("#,##0.##;(#,##0.##);") prints nothing; without a zero section it prints through the positive
// section without a sign. The value is rounded half away from zero at the section's decimals, from the
// shortest decimal form of the double (2.675 at two decimals gives "2.68").
// A value that would print no digit at all ("#,#" for 0) prints a single "0" where the first digit goes.
// An empty picture prints the value in its shortest plain form. NaN and infinities print nothing.
QString formatNumber(double value, const QString &picture);

// The same for a value given as decimal text ("1234.500", "-0.5", "12"), for numeric columns read as text
// so no digit is lost to a double. Text that is not a plain decimal number prints nothing.
QString formatDecimal(const QString &decimalText, const QString &picture);

// Date picture, letters in either case:
//   d dd          day of month without / with leading zero
//   ddd dddd      short / long day name (Min, Senin, ...)
//   m mm          month number without / with leading zero; minutes when it follows an hour
//                 ("dd mmmm yyyy HH:MM", "hh:mm")
//   mmm mmmm      short / long month name (Jan, Januari, ...); "Mon" is the short name too
//   yy yyyy       two-digit / four-digit year
//   h hh          hour without / with leading zero (0-23, or 1-12 when the picture has am/pm or a/p)
//   n nn          minutes; s ss seconds; z zzz milliseconds
//   am/pm a/p     the half of the day, in the case written
//   '...' "..."   text as it stands; every other character prints as it stands
// Month and day names are Indonesian. An invalid date-time prints nothing.
QString formatDateTime(const QDateTime &value, const QString &picture);
QString formatDate(const QDate &value, const QString &picture);

// Indonesian month names, month 1..12 ("Januari", "Jan"); an empty string outside that range.
QString monthName(int month);
QString shortMonthName(int month);

// Reads a typed quantity: optional sign or parentheses for a negative value, digits, "," thousands separators
// in groups of three before the decimal point, "." decimal point; blanks around are ignored.
// "1,234.50", "1234.5", "-12", "(1,234)" and ".5" are numbers; "", "1,2", "12a" and "1.2.3" are not.
std::optional<double> parseNumber(const QString &text);

// The century window of every date the user types: a two-digit year 00-49 is 2000-2049, 50-99 is
// 1950-1999. Other years are returned as they are.
int windowedYear(int year, int digitsTyped);

// Reads a typed date: "dd/mm/yyyy", "dd-mm-yyyy", "dd.mm.yyyy", the same with two-digit years, the digits
// alone ("100224" and "10022024" are 10 February 2024), "dd mmm yyyy" and "dd mmmm yyyy" with Indonesian or
// English month names in any case, and "yyyy-mm-dd". Two-digit years go through windowedYear. Nothing for
// anything else or a day that does not exist.
std::optional<QDate> parseDate(const QString &text);
// Reads a typed time "hh:mm" or "hh:mm:ss" (also with "." between the parts).
std::optional<QTime> parseTime(const QString &text);
// Reads a typed date with an optional time after a blank ("10/02/24 08:30", "10/02/2024 08:30:15"), or an
// ISO date-time; a date alone is midnight.
std::optional<QDateTime> parseDateTime(const QString &text);

// The last day of the month of `date` ("10 February 2024" gives 29 February 2024).
QDate lastDayOfMonth(const QDate &date);
// The last second of a day: the date plus one day minus one second, the end of a period.
QDateTime endOfDay(const QDate &date);
