/*
 * Keeps an inactivity deadline on a replaceable millisecond clock and emits timedOut() once it has
 * passed. start() installs an application-wide event filter, only once, and sets the deadline.
 * Each input event that counts moves the deadline on through restart(). The single-shot timer only
 * wakes check(), which compares the clock with the deadline and either waits again or stops and
 * emits. The filter stays installed after stop() and is removed only in the destructor. Events are
 * never consumed.
 */
#include "inactivitymonitor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

InactivityMonitor::InactivityMonitor(QObject *parent)
    : QObject(parent) {
    mTimer.setSingleShot(true);
    mTimer.setTimerType(Qt::CoarseTimer);
    connect(&mTimer, &QTimer::timeout, this, [this] { check(); });
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    // The default clock counts from construction; the lambda keeps the shared QElapsedTimer alive,
    // and only differences between readings are used.
    mClock = [elapsed] { return elapsed->elapsed(); };
}

InactivityMonitor::~InactivityMonitor() {
    if (mWatching && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void InactivityMonitor::setInterval(qint64 milliseconds) {
    mInterval = milliseconds;
}

void InactivityMonitor::setClock(std::function<qint64()> clock) {
    mClock = std::move(clock);
}

void InactivityMonitor::start() {
    if (!mWatching) {
        QCoreApplication::instance()->installEventFilter(this);
        mWatching = true;
    }
    mActive = true;
    restart();
}

void InactivityMonitor::stop() {
    mActive = false;
    mTimer.stop();
}

void InactivityMonitor::restart() {
    if (!mActive)
        return;
    mDeadline = mClock() + mInterval;
    arm();
}

qint64 InactivityMonitor::remaining() const {
    return mActive ? qMax<qint64>(0, mDeadline - mClock()) : 0;
}

void InactivityMonitor::arm() {
    // QTimer takes an int; a long interval is waited for in parts.
    mTimer.start(int(qMin<qint64>(remaining(), 24 * 3600 * 1000)));
}

bool InactivityMonitor::check() {
    if (!mActive)
        return false;
    // The timer can wake before the deadline when input has moved the deadline later, or when a
    // wait longer than a day is split into parts; it then waits again for what is left.
    if (mClock() < mDeadline) {
        arm();
        return false;
    }
    stop();
    emit timedOut();
    return true;
}

bool InactivityMonitor::eventFilter(QObject *watched, QEvent *event) {
    if (mActive) {
        if (event->type() == QEvent::MouseMove) {
            restart();
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (!(key->modifiers() & Qt::AltModifier) && key->key() != Qt::Key_Alt)
                restart();
        }
    }
    return QObject::eventFilter(watched, event);
}
