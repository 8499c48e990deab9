#pragma once

#include <QTimer>
#include <QWidget>

// The banner strip under the main menu: white bold text on purple that scrolls from right to left, or stands
// still at the left edge.
class ScrollingBanner : public QWidget {
    Q_OBJECT
public:
    explicit ScrollingBanner(QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return mText; }
    void setScrolling(bool on);
    bool isScrolling() const { return mScrolling; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void step();

    QString mText;
    bool mScrolling = false;
    int mOffset = 0;
    QTimer mTimer;
};
