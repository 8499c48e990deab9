#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// The main window's inactivity timer: once started it reports timedOut() when the interval has passed since
// the last mouse movement or key press anywhere in the application. Watching the application's input, it
// restarts on every mouse move and key press; clicks without movement and system keys (with Alt held) do
// not count. The clock (milliseconds, monotonic) can be replaced so tests need not wait; check() then
// decides at once.
class InactivityMonitor : public QObject {
    Q_OBJECT
public:
    explicit InactivityMonitor(QObject *parent = nullptr);
    ~InactivityMonitor() override;

    void setInterval(qint64 milliseconds);
    qint64 interval() const { return mInterval; }
    void setClock(std::function<qint64()> clock);

    // Starts (or restarts) counting and watches the application's input.
    void start();
    void stop();
    bool isActive() const { return mActive; }
    // Counts again from now.
    void restart();
    // Milliseconds until the timeout, as the clock sees it.
    qint64 remaining() const;
    // Reports timedOut() when the interval has passed; otherwise waits for the rest. Returns whether it
    // fired.
    bool check();

signals:
    void timedOut();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arm();

    qint64 mInterval = 3600000;
    qint64 mDeadline = 0;
    bool mActive = false;
    bool mWatching = false;
    std::function<qint64()> mClock;
    QTimer mTimer;
};
