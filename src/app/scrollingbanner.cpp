/*
 * Draws one line of text on a fixed purple strip. While scrolling, the text moves left two pixels
 * on each 30 ms timer tick. step() advances the offset and wraps it once the text has fully left
 * the strip. paintEvent places the text at width minus offset, so each pass starts just beyond the
 * right edge. setText and setScrolling both start the pass again from the beginning.
 */
#include "scrollingbanner.h"

#include <QPainter>

namespace {
const QColor kBannerBackground(0x80, 0x00, 0x80); // purple
}

ScrollingBanner::ScrollingBanner(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("LMDScrollText1"));
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(qMax(bold.pointSize(), 10));
    setFont(bold);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    mTimer.setInterval(30);
    connect(&mTimer, &QTimer::timeout, this, &ScrollingBanner::step);
}

void ScrollingBanner::setText(const QString &text) {
    mText = text;
    mOffset = 0;
    update();
}

void ScrollingBanner::setScrolling(bool on) {
    mScrolling = on;
    mOffset = 0;
    if (on)
        mTimer.start();
    else
        mTimer.stop();
    update();
}

QSize ScrollingBanner::sizeHint() const {
    return {400, fontMetrics().height() + 10};
}

QSize ScrollingBanner::minimumSizeHint() const {
    return {50, fontMetrics().height() + 10};
}

void ScrollingBanner::step() {
    const int textWidth = fontMetrics().horizontalAdvance(mText);
    mOffset += 2;
    // With a width of 400 and text 200 wide, the offset wraps at 602, where x is -202, so the text
    // is gone before it reappears at x = 400.
    if (mOffset > width() + textWidth)
        mOffset = 0;
    update();
}

void ScrollingBanner::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), kBannerBackground);
    painter.setPen(Qt::white);
    painter.setFont(font());
    const int x = mScrolling ? width() - mOffset : 4;
    const QRect line(x, 0, fontMetrics().horizontalAdvance(mText) + 8, height());
    painter.drawText(line, Qt::AlignVCenter | Qt::AlignLeft, mText);
}
