// The shared date picker as the clerk types into it: a date is taken as typed, with or without separators,
// or refused with a message that shows the text, and never replaced by another date; its date changes once,
// when the text is read, not on each keystroke.
#include "support/scriptedprompt.h"
#include "widgets/datepicker.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Each case of the main test runs once for every pairing of these three ways in and three ways
// out, nine runs per case.
enum class Enter { SelectAll, Tab, Click };
enum class Leave { Tab, Return, Click };

// Builds the other line, the picker and a second line in that order, so the focus chain runs from
// the other line through the picker to the second line.
struct Form {
    QWidget window;
    DatePicker *picker;
    QLineEdit *other;
    explicit Form(bool withTime) {
        auto *layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window);
        picker = new DatePicker(&window, withTime);
        auto *after = new QLineEdit(&window);
        layout->addWidget(other);
        layout->addWidget(picker);
        layout->addWidget(after);
        window.show();
        // Key and mouse events only reach an active window, so every later step depends on this
        // wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Puts the keyboard into the picker as the clerk does.
    void enter(Enter how) {
        QLineEdit *editor = picker->findChild<QLineEdit *>();
        switch (how) {
        case Enter::SelectAll:
            // Ctrl+A selects the whole text, so the typed date replaces it instead of being mixed
            // into it.
            picker->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
            break;
        case Enter::Tab:
            // Tab from the line created just before the picker moves focus into the picker.
            other->setFocus();
            QTest::keyClick(other, Qt::Key_Tab);
            break;
        case Enter::Click:
            // Clicks three pixels from the editor's left edge, at half its height, which lands
            // inside the text area.
            QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(3, editor->height() / 2));
            break;
        }
        // Without focus the keys typed next would go to another widget and every check would fail
        // for the wrong reason.
        ASSERT_TRUE(picker->hasFocus());
    }
    void leave(Leave how) {
        switch (how) {
        case Leave::Tab:
            QTest::keyClick(picker, Qt::Key_Tab);
            break;
        case Leave::Return:
            QTest::keyClick(picker, Qt::Key_Return);
            break;
        case Leave::Click:
            QTest::mouseClick(other, Qt::LeftButton);
            break;
        }
        // Lets the picker finish handling the focus change or Return before the results are
        // checked.
        QApplication::processEvents();
    }
};

} // namespace

TEST(DatePicker, ATypedDateIsTakenAsTypedOrRefusedWithTheText) {
    // The seconds show whether a time is kept: typing "15/10/2026" into a picker with time expects
    // 09:10, so 42 seconds are dropped.
    const QDateTime shown(QDate(2026, 12, 14), QTime(9, 10, 42));
    struct Case {
        const char *typed;
        bool withTime;
        QDateTime expected; // invalid: refused, the picker keeps `shown`
    };
    // A two-digit year such as "151026" reads as 2026, while a missing year, an impossible day or
    // hour, or a time typed without separators is refused.
    const Case cases[] = {
        {"15/10/2026", false, QDateTime(QDate(2026, 10, 15), shown.time())},
        {"15102026", false, QDateTime(QDate(2026, 10, 15), shown.time())},
        {"151026", false, QDateTime(QDate(2026, 10, 15), shown.time())},
        {"15-10-2026", false, QDateTime(QDate(2026, 10, 15), shown.time())},
        {"15 Okt 2026", false, QDateTime(QDate(2026, 10, 15), shown.time())},
        {"13/12/9999", false, QDateTime(QDate(9999, 12, 13), shown.time())},
        {"31/02/2026", false, {}},
        {"32122026", false, {}},
        {"15/10", false, {}},
        {"abc", false, {}},
        {"15/10/2026 08:30", true, QDateTime(QDate(2026, 10, 15), QTime(8, 30))},
        {"15/10/2026", true, QDateTime(QDate(2026, 10, 15), QTime(9, 10))},
        {"151020260830", true, {}},
        {"15102026 08:30", true, QDateTime(QDate(2026, 10, 15), QTime(8, 30))},
        {"13/12/9999", true, QDateTime(QDate(9999, 12, 13), QTime(9, 10))},
        {"31/02/2026 10:00", true, {}},
        {"15/10/2026 25:00", true, {}},
    };
    for (const Case &c : cases) {
        for (Enter how : {Enter::SelectAll, Enter::Tab, Enter::Click}) {
            for (Leave out : {Leave::Tab, Leave::Return, Leave::Click}) {
                SCOPED_TRACE(std::string(c.typed) + " entered " + std::to_string(int(how)) + " left " +
                             std::to_string(int(out)));
                // Each run gets a new form, prompt and spy, so nothing carries over: 17 cases give
                // 153 runs.
                Form form(c.withTime);
                form.picker->setDateTime(shown);
                ScriptedPrompt prompt;
                // The spy is attached after setDateTime(shown), so that call is not counted.
                QSignalSpy changed(form.picker, &QDateTimeEdit::dateTimeChanged);
                form.enter(how);
                QTest::keyClicks(form.picker, QLatin1String(c.typed));
                EXPECT_EQ(changed.count(), 0) << "nothing changes while the clerk types";
                EXPECT_TRUE(prompt.shown().isEmpty());
                form.leave(out);
                if (c.expected.isValid()) {
                    // A picker without time is compared on the date alone, since it keeps the
                    // shown time of day.
                    if (c.withTime)
                        EXPECT_EQ(form.picker->dateTime(), c.expected);
                    else
                        EXPECT_EQ(form.picker->pickedDate(), c.expected.date());
                    // Exactly one change, made when the text is read on leaving.
                    EXPECT_EQ(changed.count(), 1);
                    EXPECT_TRUE(prompt.shown().isEmpty()) << prompt.texts().join(" | ").toStdString();
                } else {
                    EXPECT_EQ(form.picker->dateTime(), shown) << "the picker keeps its date";
                    EXPECT_EQ(changed.count(), 0);
                    // The expected text comes from DatePicker::refusal for the same input, so the
                    // wording is not fixed here.
                    EXPECT_EQ(prompt.messages(),
                              QStringList{DatePicker::refusal(QLatin1String(c.typed), c.withTime)});
                }
            }
        }
    }
}

TEST(DatePicker, EscapeDropsTheTypingAndAnEmptyPickerTakesADate) {
    Form form(false);
    form.picker->setDate(QDate(2026, 12, 14));
    ScriptedPrompt prompt;
    form.enter(Enter::SelectAll);
    QTest::keyClicks(form.picker, "0101");
    // Escape drops "0101", so leaving with Tab keeps 14/12/2026.
    QTest::keyClick(form.picker, Qt::Key_Escape);
    EXPECT_FALSE(form.picker->isTyping());
    form.leave(Leave::Tab);
    EXPECT_EQ(form.picker->date(), QDate(2026, 12, 14));

    // An emptied picker still takes a full date typed after a click: "01/02/2027" gives 1 February
    // 2027.
    form.picker->clearDate();
    ASSERT_TRUE(form.picker->isEmpty());
    form.enter(Enter::Click);
    QTest::keyClicks(form.picker, "01/02/2027");
    form.leave(Leave::Return);
    EXPECT_EQ(form.picker->pickedDate(), QDate(2027, 2, 1));

    // A month typed over the month part, after a double click selects it.
    QLineEdit *editor = form.picker->findChild<QLineEdit *>();
    form.picker->setFocus();
    // Selecting the month section makes "03" replace only "02", so the day and year stay and the
    // date becomes 1 March 2027.
    form.picker->setSelectedSection(QDateTimeEdit::MonthSection);
    ASSERT_EQ(editor->selectedText(), "02");
    QTest::keyClicks(form.picker, "03");
    form.leave(Leave::Tab);
    EXPECT_EQ(form.picker->pickedDate(), QDate(2027, 3, 1));
    EXPECT_TRUE(prompt.shown().isEmpty()) << prompt.texts().join(" | ").toStdString();
}
