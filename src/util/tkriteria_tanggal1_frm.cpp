/*
 * Builds the modal period dialog, with two date pickers stacked above OK and Cancel, both seeded
 * with the server date passed in. A filter on the start picker's drop-down calendar window turns
 * that window's Hide event into wwDBDateTimePicker1CloseUp. That call moves the end date to the
 * last day of the start date's month, and only the calendar window hiding triggers it. The dates
 * live only in the pickers, so the same dialog keeps them between showings, and each showing
 * recentres it on its screen.
 */
#include "tkriteria_tanggal1_frm.h"

#include "core/formats.h"
#include "widgets/datepicker.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>

// The flags give a title bar and close button only; together with the fixed-size layout constraint
// the dialog cannot be resized.
TKriteria_Tanggal1_FRM::TKriteria_Tanggal1_FRM(const QDate &serverDate, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Kriteria_Tanggal1_FRM"));
    setWindowTitle(QStringLiteral("Periode Tanggal"));
    setModal(true);

    wwDBDateTimePicker1 = new DatePicker(this);
    wwDBDateTimePicker1->setObjectName(QStringLiteral("wwDBDateTimePicker1"));
    wwDBDateTimePicker2 = new DatePicker(this);
    wwDBDateTimePicker2->setObjectName(QStringLiteral("wwDBDateTimePicker2"));
    wwDBDateTimePicker1->showMonthNames();
    wwDBDateTimePicker2->showMonthNames();
    mButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(mButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(mButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(wwDBDateTimePicker1);
    layout->addWidget(wwDBDateTimePicker2);
    layout->addWidget(mButtons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border

    // The calendar of the start date is a window of its own; its closing is the close-up.
    if (QCalendarWidget *calendar = wwDBDateTimePicker1->calendarWidget()) {
        mStartCalendar = calendar->window();
        // The filter watches the calendar's top-level window, whose hiding marks the drop-down
        // closing. If the picker has no calendar widget, mStartCalendar stays null, the comparison
        // in eventFilter never matches, and no close-up ever runs.
        mStartCalendar->installEventFilter(this);
    }

    // Runs last, once both pickers exist, so both start at the server date.
    FormCreate(serverDate);
}

void TKriteria_Tanggal1_FRM::FormCreate(const QDate &serverDate) {
    wwDBDateTimePicker1->setPickedDate(serverDate);
    wwDBDateTimePicker2->setPickedDate(serverDate);
}

QDate TKriteria_Tanggal1_FRM::startDate() const {
    return wwDBDateTimePicker1->pickedDate();
}

QDate TKriteria_Tanggal1_FRM::endDate() const {
    return wwDBDateTimePicker2->pickedDate();
}

void TKriteria_Tanggal1_FRM::setStartDate(const QDate &date) {
    wwDBDateTimePicker1->setPickedDate(date);
}

void TKriteria_Tanggal1_FRM::setEndDate(const QDate &date) {
    wwDBDateTimePicker2->setPickedDate(date);
}

void TKriteria_Tanggal1_FRM::wwDBDateTimePicker1CloseUp() {
    const QDate start = wwDBDateTimePicker1->pickedDate();
    // An invalid start date leaves the end date untouched; a start in February of a leap year
    // moves the end to the 29th.
    if (start.isValid())
        wwDBDateTimePicker2->setPickedDate(lastDayOfMonth(start));
}

bool TKriteria_Tanggal1_FRM::eventFilter(QObject *watched, QEvent *event) {
    // Only the start calendar's Hide counts; every event is still handed on to
    // QDialog::eventFilter, so this filter consumes nothing itself.
    if (watched == mStartCalendar && event->type() == QEvent::Hide)
        wwDBDateTimePicker1CloseUp();
    return QDialog::eventFilter(watched, event);
}

void TKriteria_Tanggal1_FRM::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The frame rectangle, title bar included, is centred on the screen's available area; with no
    // screen the dialog stays where it was placed.
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}
