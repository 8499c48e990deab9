/*
 * Draws and times the splash window. The constructor fixes its size, centres it on the primary
 * screen and connects the 100 ms timer to the tick handler. showForAWhile then runs events until
 * that handler stops the timer on the thirtieth tick. paintEvent draws the gradient, the
 * application name and two lines of text.
 */
#include "tsplashfrm.h"

#include "core/version.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TSplashFrm::TSplashFrm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashFrm"));
    setFixedSize(420, 240);
    // Only done when a primary screen exists; e.g. a 420x240 window on a 1920x1040 area starting
    // at the origin moves to (750, 400).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    mTimer.setInterval(100);
    connect(&mTimer, &QTimer::timeout, this, &TSplashFrm::Timer1Timer);
}

void TSplashFrm::showForAWhile() {
    mTicks = 0;
    show();
    // Paints at once, so the picture is visible before the wait loop starts.
    repaint();
    mTimer.start();
    // The loop sleeps until an event arrives instead of spinning, and other events are handled
    // meanwhile.
    while (mTimer.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TSplashFrm::Timer1Timer() {
    // mTicks is reset in showForAWhile, so each showing lasts 30 × 100 ms.
    if (++mTicks >= 30)
        mTimer.stop();
}

void TSplashFrm::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, QColor(0x80, 0x00, 0x80));
    gradient.setColorAt(1, QColor(0x30, 0x00, 0x50));
    painter.fillRect(rect(), gradient);
    painter.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(28);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 50, width(), 60), Qt::AlignCenter, QString::fromLatin1(kApplicationName));
    QFont line = font();
    line.setPointSize(12);
    painter.setFont(line);
    painter.drawText(QRect(0, 115, width(), 30), Qt::AlignCenter,
                     QStringLiteral("Departemen Pencelupan Benang"));
    painter.drawText(QRect(0, 145, width(), 30), Qt::AlignCenter, QStringLiteral("PT. TAVOLEN"));
    painter.setPen(QColor(255, 255, 255, 160));
    // Shrunk by one pixel so the frame's right and bottom edges fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
