#include "datepicker.h"

#include "core/formats.h"

#include <QKeyEvent>
#include <QLineEdit>

DatePicker::DatePicker(QWidget *parent, bool withTime) : QDateTimeEdit(parent), mWithTime(withTime)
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

QString DatePicker::typedText() const
{
    return lineEdit()->text();
}

bool DatePicker::readTypedText()
{
    QString text = lineEdit()->text();
    int position = lineEdit()->cursorPosition();
    if (text.trimmed().isEmpty() || QDateTimeEdit::validate(text, position) == QValidator::Acceptable)
        return false;
    std::optional<QDateTime> typed;
    if (mWithTime) {
        typed = parseDateTime(text);
    } else if (const auto day = parseDate(text)) {
        typed = QDateTime(*day, time());
    }
    if (!typed || *typed < minimumDateTime() || *typed > maximumDateTime())
        return false;
    setDateTime(*typed);
    return true;
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        readTypedText();
    QDateTimeEdit::keyPressEvent(event);
}

void DatePicker::focusOutEvent(QFocusEvent *event)
{
    readTypedText();
    QDateTimeEdit::focusOutEvent(event);
}

bool DatePicker::focusNextPrevChild(bool next)
{
    // Tab moves between the picker's sections before it leaves the picker: the text is read first.
    readTypedText();
    return QDateTimeEdit::focusNextPrevChild(next);
}
