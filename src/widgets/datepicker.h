#pragma once

#include <QDateTimeEdit>

// A date (or date-and-time) picker with a drop-down calendar, shown as "dd/MM/yyyy" (or
// "dd/MM/yyyy HH:mm"). An empty value shows as blank: the picker's minimum stands for "no date".
//
// Typed dates follow the program's one date rule (parseDate / parseDateTime in core/formats.h): a year typed
// with two digits is read with the century window from 1950 ("10/02/24" is 10 February 2024, "10/02/60"
// is 1960), where the picker's own sections would fall back to the previous year. The typed text is read
// when the user leaves the picker, presses Enter, or moves on with Tab.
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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Reads text the picker's sections cannot take (a two-digit year) with the date rule and shows the
    // value it gives; false when the text is the picker's own or not a date at all.
    bool readTypedText();
    // The display format: digits while typing, or the month's name when named and not being typed in.
    void useFormat(bool typing);

    bool mWithTime = false;
    bool mMonthNames = false;
    // A click put the cursor into the text and nothing was typed since.
    bool mClickedIn = false;
};
