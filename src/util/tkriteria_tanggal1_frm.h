#pragma once

#include <QDate>
#include <QDialog>

class DatePicker;
class QDialogButtonBox;

// The period dialog "Periode Tanggal": a start and an end date with OK and Cancel. The application creates
// one at start-up and keeps it; its dates start at the session's server date and keep what was last chosen
// between showings. Choosing a start date in its drop-down calendar moves the end date to the last day of
// that month; typing a start date leaves the end date alone.
class TKriteria_Tanggal1_FRM : public QDialog {
    Q_OBJECT
public:
    // `serverDate` is the date part of the server time the session read last (QTime.JAM).
    explicit TKriteria_Tanggal1_FRM(const QDate &serverDate, QWidget *parent = nullptr);

    QDate startDate() const;
    QDate endDate() const;
    void setStartDate(const QDate &date);
    void setEndDate(const QDate &date);

    DatePicker *startPicker() const { return wwDBDateTimePicker1; }
    DatePicker *endPicker() const { return wwDBDateTimePicker2; }
    QDialogButtonBox *buttons() const { return mButtons; }

    // The start date's calendar closed: the end date becomes the last day of the start date's month.
    void wwDBDateTimePicker1CloseUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate(const QDate &serverDate);

    DatePicker *wwDBDateTimePicker1 = nullptr;
    DatePicker *wwDBDateTimePicker2 = nullptr;
    QDialogButtonBox *mButtons = nullptr;
    QWidget *mStartCalendar = nullptr; // the start date's drop-down window
};
