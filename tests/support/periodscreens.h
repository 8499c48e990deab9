#pragma once

#include "core/dataset.h"
#include "reports/periodinfoscreen.h"

#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

// What the period screens' tests do as the clerk does, and read as the footer sums.

// Opens the screen's page titled `title` by a click on its tab.
inline void showTab(PeriodInfoScreen &screen, const QString &title) {
    ASSERT_TRUE(screen.pages());
    QTabBar *bar = screen.pages()->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == title)
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    ASSERT_EQ(screen.pages()->tabText(screen.pages()->currentIndex()), title);
}

// The sum of `field` (a stored or a computed field) over every row of `rows`; the cursor comes back to where
// it stood.
inline double columnTotal(Dataset &rows, const QString &field) {
    EXPECT_TRUE(rows.findField(field)) << field.toStdString();
    if (!rows.findField(field))
        return 0;
    const int current = rows.currentRow();
    double sum = 0;
    for (int row = 0; row < rows.rowCount(); ++row) {
        rows.setCurrentRow(row);
        sum += rows.field(field).asFloat();
    }
    if (current >= 0)
        rows.setCurrentRow(current);
    return sum;
}
