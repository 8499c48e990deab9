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
    // A click lands in the editor, not in the picker.
    lineEdit()->installEventFilter(this);
}

void DatePicker::showMonthNames()
{
    // The Indonesian locale names the months as the program's date pictures do (Jan ... Mei ... Agu ... Des).
    setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    mMonthNames = true;
    useFormat(hasFocus());
}

void DatePicker::useFormat(bool typing)
{
    QString format = mMonthNames && !typing ? QStringLiteral("dd MMM yyyy") : QStringLiteral("dd/MM/yyyy");
    if (mWithTime)
        format += QStringLiteral(" HH:mm");
    if (format != displayFormat())
        setDisplayFormat(format);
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
    if (isEmpty())
        return QString();
    return formatDate(date(), mMonthNames ? QStringLiteral("dd mmm yyyy") : QStringLiteral("dd/mm/yyyy"));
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
    // The picker takes digits only into a selected section. A clerk who clicked into the date (a cursor, no
    // selection) or selected all of it types over the section the cursor stands in, or over the first.
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isDigit() && !(event->modifiers() & Qt::ControlModifier)) {
        QLineEdit *editor = lineEdit();
        if (editor->hasSelectedText() && editor->selectedText() == editor->text())
            setSelectedSection(sectionAt(0));
        else if (mClickedIn && !editor->hasSelectedText())
            setSelectedSection(currentSection());
    }
    mClickedIn = false;
    QDateTimeEdit::keyPressEvent(event);
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        mClickedIn = true;
    return QDateTimeEdit::eventFilter(watched, event);
}

void DatePicker::focusInEvent(QFocusEvent *event)
{
    if (mMonthNames)
        useFormat(true);
    QDateTimeEdit::focusInEvent(event);
}

void DatePicker::focusOutEvent(QFocusEvent *event)
{
    readTypedText();
    QDateTimeEdit::focusOutEvent(event);
    if (mMonthNames)
        useFormat(false);
}

bool DatePicker::focusNextPrevChild(bool next)
{
    // Tab moves between the picker's sections before it leaves the picker: the text is read first.
    readTypedText();
    return QDateTimeEdit::focusNextPrevChild(next);
}
