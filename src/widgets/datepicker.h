#pragma once

#include <QDateTimeEdit>

#include <optional>

// A date (or date-and-time) picker with a drop-down calendar, shown as "dd/MM/yyyy" (or
// "dd/MM/yyyy HH:mm"). An empty value shows as blank: the picker's minimum stands for "no date".
//
// Typing: the clerk types the date as text, with or without separators ("15/10/2026", "15-10-26",
// "15102026", "151026", "15 Okt 2026"), on a date-and-time picker optionally followed by the time
// ("15/10/2026 08:30"); a date alone keeps the hours and minutes shown, a time alone keeps the date. Two-digit
// years follow the program's one date rule (parseDate in core/formats.h: the century window from 1950).
// Typing replaces the selection: all of it after Tab or Ctrl+A, the part the cursor stands in after a click.
// The text is read when the clerk leaves the picker, presses Enter or Tab (or a save reads it, commitTyped):
// a date is taken exactly as typed; a text that is no date ("31/02/2026", letters, half a date) is refused
// with a message that shows it, and the picker keeps the date it had. The picker never turns a typed text into
// another date on its own, and its date changes (dateChanged) only when the text is read, never on each
// keystroke. Escape drops what was typed.
class DatePicker : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr, bool withTime = false);

    // Shows the date as "dd mmm yyyy" with the Indonesian short month name ("05 Agu 2025"). While the
    // clerk is in the picker it shows the digits ("05/08/2025"), so that the date is typed as everywhere
    // else; leaving it shows the month's name again.
    void showMonthNames();

    // Nothing when empty.
    QDate pickedDate() const;
    void setPickedDate(const QDate &date);
    void clearDate();
    bool isEmpty() const;
    // The date as the picker shows it ("05/03/2018", or "05 Mar 2018" with month names); "" when empty.
    QString shownText() const;
    // The text in the picker's editor as the user typed it.
    QString typedText() const;

    // Whether the clerk is typing a date that was not read yet.
    bool isTyping() const { return mTyping; }
    // Reads the text being typed as leaving the picker does; false when it was refused (the message was
    // shown and the picker keeps its date). True when nothing is being typed.
    bool commitTyped();

    // The message that refuses a typed text.
    static QString refusal(const QString &typed, bool withTime);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    // Starts typing over the selection (or the part the cursor stands in).
    void beginTyping();
    // Hands a key or mouse event to the text editor while typing, without the picker's section handling.
    void typeInto(QEvent *event);
    // Drops what was typed and shows the date the picker has.
    void showValue();
    // The value a typed text gives, nothing when it is no date.
    std::optional<QDateTime> read(const QString &text) const;
    // The display format: digits while typing, or the month's name when named and not being typed in.
    void useFormat(bool typing);

    bool mWithTime = false;
    bool mMonthNames = false;
    // A click put the cursor into the text and nothing was typed since.
    bool mClickedIn = false;
    // Typing: the text before it, and how much of it stays before and after what is typed.
    bool mTyping = false;
    bool mReading = false;
    QString mBefore;
    int mHead = 0;
    int mTail = 0;
};
