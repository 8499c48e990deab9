#include "datepicker.h"

DatePicker::DatePicker(QWidget *parent, bool withTime) : QDateTimeEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(withTime ? QStringLiteral("dd/MM/yyyy HH:mm") : QStringLiteral("dd/MM/yyyy"));
    setMinimumDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    setSpecialValueText(QStringLiteral(" "));
    setDateTime(minimumDateTime());
}

QDate DatePicker::pickedDate() const
{
    return isEmpty() ? QDate() : date();
}

void DatePicker::setPickedDate(const QDate &value)
{
    if (value.isValid())
        setDate(value);
    else
        clearDate();
}

void DatePicker::clearDate()
{
    setDateTime(minimumDateTime());
}

bool DatePicker::isEmpty() const
{
    return dateTime() == minimumDateTime();
}

QString DatePicker::shownText() const
{
    return isEmpty() ? QString() : date().toString(QStringLiteral("dd/MM/yyyy"));
}
