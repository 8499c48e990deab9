/*
 * Checks report::printStampText against a table of times and the stamps each should produce.
 */
#include "support/qtprinters.h"

#include "core/report/reportrenderer.h"

#include <gtest/gtest.h>

// The print stamp under printed documents and lists: user, day, Indonesian short month, year, time.
TEST(PrintStamp, NamesTheMonthInIndonesian) {
    const struct {
        QDateTime time;
        const char *expected;
    } cases[] = {
        {QDateTime(QDate(2024, 5, 3), QTime(7, 5)), "operator, 03 Mei 2024 07:05"},
        {QDateTime(QDate(2024, 8, 17), QTime(23, 59, 59)), "operator, 17 Agu 2024 23:59"},
        {QDateTime(QDate(2025, 10, 1), QTime(0, 0)), "operator, 01 Okt 2025 00:00"},
        {QDateTime(QDate(2026, 12, 31), QTime(12, 30)), "operator, 31 Des 2026 12:30"},
        {QDateTime(QDate(2026, 3, 9), QTime(9, 8)), "operator, 09 Mar 2026 09:08"},
    };
    // The 23:59:59 case shows that seconds are dropped; the 07:05 and 00:00 cases show that hours
    // and minutes are zero-padded.
    for (const auto &c : cases)
        EXPECT_EQ(report::printStampText(QStringLiteral("operator"), c.time),
                  QString::fromLatin1(c.expected));
}
