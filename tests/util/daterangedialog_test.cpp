/*
 * Tests the date range dialog built on a given server date through real keyboard and calendar
 * input: its starting dates, the end moving to the month's end when a start is picked in the
 * calendar, a typed start leaving the end alone, reading of two-digit years, and dates kept
 * between runs of exec. Each interactive test shows the dialog and waits until it is exposed, so
 * that focus, key and popup events reach the pickers.
 */
#include "util/tkriteria_tanggal1_frm.h"
#include "support/qtprinters.h"
#include "widgets/datepicker.h"
#include "core/formats.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Picks `date` in the start date's drop-down calendar, as the user does: the calendar opens, the date is
// chosen with the keyboard and Enter closes it.
void pickInCalendar(DatePicker *picker, const QDate &date) {
    QCalendarWidget *calendar = picker->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    // The popup is the calendar's top-level window. It is shown directly rather than through the
    // picker's drop-down button.
    QWidget *popup = calendar->window();
    popup->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    calendar->setSelectedDate(date);
    // The Return key goes to the calendar's focus proxy when it has one, since that inner view
    // takes the keys.
    QWidget *view = calendar->focusProxy() ? calendar->focusProxy() : calendar;
    QTest::keyClick(view, Qt::Key_Return);
    // Waits up to two seconds for the popup to close, since the pick counts only once Enter has
    // closed it.
    QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), 2000);
}

TEST(DateRangeDialog, StartsAtTheServerDate) {
    TKriteria_Tanggal1_FRM dialog(QDate(2024, 3, 5));
    EXPECT_EQ(dialog.windowTitle(), "Periode Tanggal");
    EXPECT_EQ(dialog.startDate(), QDate(2024, 3, 5));
    EXPECT_EQ(dialog.endDate(), QDate(2024, 3, 5));
    EXPECT_NE(dialog.buttons()->button(QDialogButtonBox::Ok), nullptr);
    EXPECT_NE(dialog.buttons()->button(QDialogButtonBox::Cancel), nullptr);
}

// The month end follows the calendar: February 2024 ends on the 29th, February 2023 on the 28th,
// April on the 30th. Picking 31 December leaves start and end on the same day.
TEST(DateRangeDialog, ChoosingAStartDateInTheCalendarMovesTheEndToTheMonthEnd) {
    const struct {
        QDate start;
        QDate end;
    } cases[] = {
        {QDate(2024, 2, 10), QDate(2024, 2, 29)},
        {QDate(2023, 2, 10), QDate(2023, 2, 28)},
        {QDate(2024, 4, 10), QDate(2024, 4, 30)},
        {QDate(2024, 12, 31), QDate(2024, 12, 31)},
    };
    TKriteria_Tanggal1_FRM dialog(QDate(2024, 3, 5));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // One dialog serves all cases, since each pick sets both dates again.
    for (const auto &c : cases) {
        pickInCalendar(dialog.startPicker(), c.start);
        EXPECT_EQ(dialog.startDate(), c.start);
        EXPECT_EQ(dialog.endDate(), c.end) << c.start.toString().toStdString();
    }
}

TEST(DateRangeDialog, TypingAStartDateLeavesTheEndDate) {
    TKriteria_Tanggal1_FRM dialog(QDate(2024, 3, 5));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    DatePicker *picker = dialog.startPicker();
    picker->setFocus();
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(picker, "10022024"); // each full section moves on to the next
    // Tab commits the typed date. The end keeps the server date, 5 March.
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_EQ(dialog.startDate(), QDate(2024, 2, 10));
    EXPECT_EQ(dialog.endDate(), QDate(2024, 3, 5));
}

// Years typed as 00 to 49 are read as 20xx, and 50 to 99 as 19xx: "49" gives 2049, "50" gives 1950
// and "60" gives 1960.
TEST(DateRangeDialog, TwoDigitYearsAreReadWithTheWindowFrom1950) {
    // The digits typed into the day section run on through month and year; the year typed with two digits
    // is read when the user leaves the date with Tab or confirms it with Enter.
    const struct {
        const char *typed;
        Qt::Key leaveWith;
        QDate expected;
    } cases[] = {
        {"100224", Qt::Key_Tab, QDate(2024, 2, 10)},   {"100224", Qt::Key_Return, QDate(2024, 2, 10)},
        {"311249", Qt::Key_Tab, QDate(2049, 12, 31)},  {"010150", Qt::Key_Return, QDate(1950, 1, 1)},
        {"150699", Qt::Key_Tab, QDate(1999, 6, 15)},   {"050360", Qt::Key_Return, QDate(1960, 3, 5)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case runs on both pickers, each in a fresh dialog, so no earlier input carries
        // over.
        for (bool start : {true, false}) {
            // The server date, 13 December 2026, lies far from every expected date, so a date that
            // was not read would show up.
            TKriteria_Tanggal1_FRM dialog(QDate(2026, 12, 13));
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            DatePicker *picker = start ? dialog.startPicker() : dialog.endPicker();
            picker->setFocus();
            picker->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(picker, c.typed);
            QTest::keyClick(picker, c.leaveWith);
            EXPECT_EQ(start ? dialog.startDate() : dialog.endDate(), c.expected);
            // The shown text must be the full date in "dd mmm yyyy", not the two-digit year as
            // typed.
            EXPECT_EQ(picker->shownText(), formatDate(c.expected, "dd mmm yyyy"));
        }
    }
}

TEST(DateRangeDialog, KeepsTheLastChosenDatesBetweenShowings) {
    TKriteria_Tanggal1_FRM dialog(QDate(2024, 3, 5));
    dialog.setStartDate(QDate(2024, 1, 1));
    dialog.setEndDate(QDate(2024, 1, 31));
    // exec blocks, so the button is clicked from a zero-delay timer once exec's event loop is
    // running.
    QTimer::singleShot(0, &dialog, [&] { dialog.buttons()->button(QDialogButtonBox::Ok)->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    QTimer::singleShot(0, &dialog, [&] { dialog.buttons()->button(QDialogButtonBox::Cancel)->click(); });
    // Cancelling the second run keeps the dates accepted in the first.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.startDate(), QDate(2024, 1, 1));
    EXPECT_EQ(dialog.endDate(), QDate(2024, 1, 31));
}

} // namespace

// A click leaves a cursor and Ctrl+A selects the whole text. Either way, "011126" typed from there
// must give 1 November 2026.
TEST(DateRangeDialog, AClerkTypesTheDateAfterClickingIntoItOrSelectingAllOfIt) {
    // The picker's sections take digits only when selected: a click leaves a cursor, Ctrl+A selects the
    // whole text. Either way the digits typed make the date.
    for (bool selectAll : {false, true}) {
        SCOPED_TRACE(selectAll ? "Ctrl+A" : "click");
        TKriteria_Tanggal1_FRM dialog(QDate(2026, 12, 13));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        DatePicker *picker = dialog.startPicker();
        QLineEdit *editor = picker->findChild<QLineEdit *>();
        ASSERT_TRUE(editor);
        // Clicking three pixels from the left edge, halfway down, places the cursor at the start
        // of the text, in the day section.
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(3, editor->height() / 2));
        if (selectAll)
            QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(picker, "011126");
        QTest::keyClick(picker, Qt::Key_Tab);
        EXPECT_EQ(dialog.startDate(), QDate(2026, 11, 1));
    }
}
