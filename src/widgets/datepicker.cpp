#include "datepicker.h"

#include "core/formats.h"
#include "core/prompt.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

DatePicker::DatePicker(QWidget *parent, bool withTime) : QDateTimeEdit(parent), mWithTime(withTime)
{
    setCalendarPopup(true);
    setDisplayFormat(withTime ? QStringLiteral("dd/MM/yyyy HH:mm") : QStringLiteral("dd/MM/yyyy"));
    setMinimumDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    setSpecialValueText(QStringLiteral(" "));
    setDateTime(minimumDateTime());
    // A click lands in the editor, not in the picker.
    lineEdit()->installEventFilter(this);
    // A date chosen in the calendar or set by the program ends any typing.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!mReading)
            mTyping = false;
    });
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

QString DatePicker::refusal(const QString &typed, bool withTime)
{
    return QStringLiteral("Maaf, tanggal \"%1\" tidak sah !, ketik tanggal seperti %2")
        .arg(typed, withTime ? QStringLiteral("15/10/2026 08:30") : QStringLiteral("15/10/2026"));
}

QValidator::State DatePicker::validate(QString &input, int &pos) const
{
    // While the clerk types, the text is the clerk's: nothing completes or corrects it.
    if (mTyping)
        return QValidator::Intermediate;
    return QDateTimeEdit::validate(input, pos);
}

void DatePicker::fixup(QString &input) const
{
    if (!mTyping)
        QDateTimeEdit::fixup(input);
}

std::optional<QDateTime> DatePicker::read(const QString &text) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The hours and minutes shown stay with a date typed alone; the date shown with a time typed alone.
    const QTime shownTime = isEmpty() ? QTime(0, 0) : QTime(time().hour(), time().minute());
    if (const auto day = parseDate(t))
        return QDateTime(*day, mWithTime ? shownTime : time());
    if (!mWithTime)
        return std::nullopt;
    if (const auto clock = parseTime(t); clock && !isEmpty())
        return QDateTime(date(), *clock);
    return parseDateTime(t);
}

void DatePicker::showValue()
{
    // Setting the date it has again makes the picker draw it afresh, sections and all.
    const QDateTime value = dateTime();
    const QSignalBlocker blocker(this);
    setDateTime(value == minimumDateTime() ? maximumDateTime() : minimumDateTime());
    setDateTime(value);
}

void DatePicker::beginTyping()
{
    QLineEdit *editor = lineEdit();
    // A cursor put in by a click (no selection) types over the part of the date it stands in.
    if (!editor->hasSelectedText() && mClickedIn && !isEmpty())
        setSelectedSection(currentSection());
    mBefore = editor->text();
    if (editor->hasSelectedText()) {
        mHead = editor->selectionStart();
        mTail = int(mBefore.size()) - mHead - int(editor->selectedText().size());
    } else if (isEmpty()) {
        // Nothing shown (the blank of no date): the typed text is all.
        editor->selectAll();
        mHead = 0;
        mTail = 0;
    } else {
        mHead = editor->cursorPosition();
        mTail = int(mBefore.size()) - mHead;
    }
    mTyping = true;
}

void DatePicker::typeInto(QEvent *event)
{
    // The picker follows the editor's cursor and text to work its sections; while the clerk types, it does
    // not look.
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->event(event);
}

bool DatePicker::commitTyped()
{
    if (!mTyping)
        return true;
    mTyping = false;
    const QString whole = lineEdit()->text();
    const QString typed = whole.mid(mHead, qMax(0, int(whole.size()) - mHead - mTail));
    if (whole.trimmed().isEmpty() || whole == mBefore) {
        showValue(); // nothing typed: the date stays
        return true;
    }
    // What was typed is the date when it is one ("10022024" over the day part); otherwise the text as a whole
    // (a month typed over the month part).
    std::optional<QDateTime> value = read(typed);
    if (!value && (mHead > 0 || mTail > 0))
        value = read(whole);
    if (!value || *value <= minimumDateTime() || *value > maximumDateTime()) {
        showValue();
        // A few digits typed into a part of the date are shown with the rest of it; anything else as typed.
        static const QRegularExpression part(QStringLiteral("^\\d{1,4}$"));
        const bool intoPart = (mHead > 0 || mTail > 0) && part.match(typed.trimmed()).hasMatch();
        showMessage(refusal((intoPart ? whole : typed).trimmed(), mWithTime), Prompt::Icon::Warning);
        return false;
    }
    mReading = true;
    if (*value == dateTime())
        showValue();
    else
        setDateTime(*value);
    mReading = false;
    return true;
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter reads the text; the date changes only when the text gives another one (the picker's own
        // Enter would report the date as changed in any case). The key goes on to the window's default
        // button.
        commitTyped();
        selectAll();
        event->ignore();
        emit editingFinished();
        return;
    }
    if (mTyping && key == Qt::Key_Escape) {
        mTyping = false;
        showValue();
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool printable = plain && !text.isEmpty() && text.at(0).isPrint();
    const bool erasing = plain && (key == Qt::Key_Backspace || key == Qt::Key_Delete);
    const bool moving = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
    if (printable || erasing || (mTyping && moving)) {
        if (!mTyping)
            beginTyping();
        mClickedIn = false;
        typeInto(event);
        return;
    }
    if (mTyping && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        // Stepping starts from the typed date.
        if (!commitTyped()) {
            event->accept();
            return;
        }
    }
    mClickedIn = false;
    QDateTimeEdit::keyPressEvent(event);
}

void DatePicker::mousePressEvent(QMouseEvent *event)
{
    // The calendar button: the typed text is read first, the calendar opens on its date.
    commitTyped();
    QDateTimeEdit::mousePressEvent(event);
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            if (mTyping) {
                // A click into the text being typed moves the cursor in it.
                typeInto(event);
                return true;
            }
            if (event->type() == QEvent::MouseButtonPress)
                mClickedIn = true;
            break;
        default:
            break;
        }
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void DatePicker::focusInEvent(QFocusEvent *event)
{
    if (mMonthNames)
        useFormat(true);
    QDateTimeEdit::focusInEvent(event);
    // Coming in with the keyboard, the whole date is selected: what the clerk types replaces it.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::ShortcutFocusReason)
        lineEdit()->selectAll();
}

void DatePicker::focusOutEvent(QFocusEvent *event)
{
    commitTyped();
    QDateTimeEdit::focusOutEvent(event);
    if (mMonthNames)
        useFormat(false);
}

bool DatePicker::focusNextPrevChild(bool next)
{
    // Tab after typing reads the date and leaves the picker; without typing it moves between the picker's
    // parts before it leaves.
    if (mTyping) {
        if (!commitTyped())
            return true;
        return QWidget::focusNextPrevChild(next);
    }
    return QDateTimeEdit::focusNextPrevChild(next);
}
