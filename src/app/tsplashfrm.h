#pragma once

#include <QTimer>
#include <QWidget>

// The splash window: a borderless picture centred on the screen. Its timer ticks every 100 ms and stops
// itself after 30 ticks, so the start-up shows it for about three seconds.
class TSplashFrm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashFrm(QWidget *parent = nullptr);

    // True while the timer runs.
    bool isRunning() const { return mTimer.isActive(); }
    int ticks() const { return mTicks; }

    // Shows the splash and processes the application's events until the timer has stopped.
    void showForAWhile();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Timer1Timer();

    QTimer mTimer;
    int mTicks = 0;
};
