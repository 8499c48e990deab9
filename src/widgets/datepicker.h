#pragma once

#include <QDateTimeEdit>

// A date (or date-and-time) picker with a drop-down calendar, shown as "dd/MM/yyyy" (or
// "dd/MM/yyyy HH:mm"). An empty value shows as blank: the picker's minimum stands for "no date".
class DatePicker : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr, bool withTime = false);

    // Nothing when empty.
    QDate pickedDate() const;
    void setPickedDate(const QDate &date);
    void clearDate();
    bool isEmpty() const;
    // The date as the picker shows it ("05/03/2018"); "" when empty.
    QString shownText() const;
};
